// A CSV or tab-separated attachment.
#include "Fuzz/FuzzTarget.h"
#include "MailFormats/Preview/DelimitedText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vb::DelimitedText::parse(vb::fuzz::text(data, size), std::nullopt);
  return 0;
}
