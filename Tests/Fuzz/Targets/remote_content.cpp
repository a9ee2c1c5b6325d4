// The scanner for remote references in HTML and the removal of connection hints.
#include "Fuzz/FuzzTarget.h"
#include "MailCore/RemoteContent.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view html = vb::fuzz::text(data, size);
  vb::RemoteContentScanner::scan(html);
  vb::RemoteContentScanner::withoutConnectionHints(html, true);
  vb::RemoteContentScanner::withoutConnectionHints(html, false);
  return 0;
}
