// The texts a portable export's viewer takes from messages: the words of its index, the
// script strings its data files hold, and the file names of saved attachments.
#include "ArchiveStore/Export/PortableExport.h"
#include "Fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(vb::fuzz::text(data, size));
  (void)vb::PortableExport::tokens(text);
  // Nothing may end the script string or the script element it stands in.
  const std::string escaped = vb::PortableExport::escapeJS(text);
  if (escaped.find_first_of("<>&\r\n") != std::string::npos) __builtin_trap();
  for (std::size_t at = escaped.find('"'); at != std::string::npos; at = escaped.find('"', at + 1)) {
    std::size_t backslashes = 0;
    while (backslashes < at && escaped[at - 1 - backslashes] == '\\') ++backslashes;
    if (backslashes % 2 == 0) __builtin_trap();
  }
  const std::string name = vb::PortableExport::safeFileName(text);
  if (name.empty() || name.size() > 200 || name.find('/') != std::string::npos || name.front() == '.' ||
      name.find("..") != std::string::npos)
    __builtin_trap();
  return 0;
}
