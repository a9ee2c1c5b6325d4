// A CSV or tab-separated attachment.
#include "Fuzz/FuzzTarget.h"
#include "MailFormats/Preview/DelimitedText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vb::WorkMeter work("the table", size, vb::DelimitedText::workBudget);
  try {
    vb::DelimitedText::parse(vb::fuzz::text(data, size), std::nullopt, work);
  } catch (const vb::WorkMeter::Exhausted&) {
  }
  return 0;
}
