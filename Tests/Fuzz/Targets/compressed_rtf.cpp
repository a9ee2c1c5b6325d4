// A compressed RTF body of an Outlook message, then its text and encapsulated HTML.
#include "Fuzz/FuzzTarget.h"
#include "MailFormats/Outlook/CompressedRTF.h"
#include "MailFormats/Outlook/RTFEncapsulatedHTML.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input = vb::fuzz::text(data, size);
  vb::WorkMeter meter("the RTF body", size);
  std::optional<std::string> rtf;
  try {
    rtf = vb::CompressedRTF::decompress(input, meter);
  } catch (const vb::WorkMeter::Exhausted&) {
  }
  // Plain RTF is a reader input of its own: take the raw bytes when they do not decompress.
  std::string text = rtf ? *rtf : std::string(input);
  vb::RTFText::strip(text);
  vb::RTFEncapsulatedHTML::carriesHTML(text);
  return 0;
}
