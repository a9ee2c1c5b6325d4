// A stored legal-hold payload.
#include <nlohmann/json.hpp>

#include "Compliance/LegalHold.h"
#include "Fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  for (auto dates : {vb::JSONDateForm::secondsSince1970, vb::JSONDateForm::iso8601}) {
    try {
      vb::LegalHold::fromPayload(vb::fuzz::text(data, size), dates).toJSON(dates).dump();
    } catch (const vb::DecodingError&) {
    }
  }
  return 0;
}
