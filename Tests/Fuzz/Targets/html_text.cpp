// HTML to plain text for the index and the text view.
#include "Fuzz/FuzzTarget.h"
#include "MailCore/HTMLText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view html = vb::fuzz::text(data, size);
  vb::HTMLText::strip(html);
  vb::HTMLText::decodeEntities(html);
  vb::HTMLText::collapse(html);
  return 0;
}
