// The compliance report of an evidence export, read back.
#include "Compliance/ComplianceReport.h"
#include "Foundation/JSONReading.h"
#include "Fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    vb::ComplianceReport::fromJSON(vb::jsonread::parse(vb::fuzz::text(data, size)),
                                   vb::JSONDateForm::secondsSinceReferenceDate);
  } catch (const vb::DecodingError&) {
  }
  return 0;
}
