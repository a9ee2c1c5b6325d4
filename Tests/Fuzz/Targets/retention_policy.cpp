// A retention policy as the manifest and policy files hold it.
#include "Compliance/RetentionPolicy.h"
#include "Foundation/JSONReading.h"
#include "Fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    vb::RetentionPolicy::fromJSON(vb::jsonread::parse(vb::fuzz::text(data, size))).toJSON().dump();
  } catch (const vb::DecodingError&) {
  }
  return 0;
}
