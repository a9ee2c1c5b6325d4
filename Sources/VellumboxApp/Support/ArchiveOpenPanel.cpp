#include "VellumboxApp/Support/ArchiveOpenPanel.h"

#include <system_error>

#include "Foundation/Unicode.h"
#include "MailFormats/Import/SourceDetector.h"

namespace vb::ArchiveOpenPanel {

const std::set<std::string>& mailExtensions() {
  static const std::set<std::string> extensions{"mbox", "mbx", "eml", "emlx", "olm",
                                                "pst",  "ost", "msg", "mh",   "maildir"};
  return extensions;
}

bool shouldEnable(const std::filesystem::path& item) {
  std::string extension = item.extension().string();
  if (!extension.empty()) extension.erase(0, 1);
  extension = unicode::asciiLowercased(extension);
  if (extension == "vellumbox" || mailExtensions().count(extension) != 0) return true;
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(item, error);
  if (error || !std::filesystem::exists(status)) return false;
  if (std::filesystem::is_directory(status)) return true;
  return SourceDetector::detect(item) != MailSourceKind::unknown;
}

}  // namespace vb::ArchiveOpenPanel
