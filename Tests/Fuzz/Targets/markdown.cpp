// A Markdown attachment turned into its preview page, and its raw HTML filtered alone.
#include "Fuzz/FuzzTarget.h"
#include "MailFormats/Preview/MarkdownHTML.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = vb::fuzz::text(data, size);
  (void)vb::MarkdownHTML::page(vb::MarkdownHTML::text(bytes, size % 2 == 1));
  (void)vb::MarkdownHTML::formatting(bytes);
  return 0;
}
