/*
 * Decides what the open dialog enables, what choosing an item does and where the dialog starts. An
 * item is judged by its extension first, then by its file status, and by SourceDetector last;
 * choiceFor() hands whatever is not a folder to shouldEnable().
 */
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
  // extension() keeps the dot, which the set's entries lack: ".EML" becomes "eml".
  if (!extension.empty()) extension.erase(0, 1);
  extension = unicode::asciiLowercased(extension);
  // Settled by the name alone, without touching the file system.
  if (extension == "vellumbox" || mailExtensions().count(extension) != 0) return true;
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(item, error);
  // An item that cannot be examined, such as a broken link, is disabled before its content is
  // looked at.
  if (error || !std::filesystem::exists(status)) return false;
  if (std::filesystem::is_directory(status)) return true;
  return SourceDetector::detect(item) != MailSourceKind::unknown;
}

Choice choiceFor(const std::filesystem::path& item, bool opened) {
  std::error_code error;
  if (unicode::asciiLowercased(item.extension().string()) == ".vellumbox") return Choice::archive;
  // With the error argument a failed query gives false instead of throwing, so a missing item is
  // treated as a file.
  if (!std::filesystem::is_directory(item, error)) return shouldEnable(item) ? Choice::mail : Choice::panel;
  const MailSourceKind kind = SourceDetector::detect(item);
  if (kind == MailSourceKind::unknown) return Choice::panel;
  if (!opened) return Choice::mail;
  // A double click on a Maildir gives mail, while a recognised folder of another kind is entered.
  const bool browsedByNobody =
      kind == MailSourceKind::maildir || kind == MailSourceKind::mhFolder || kind == MailSourceKind::appleMailPackage;
  return browsedByNobody ? Choice::mail : Choice::panel;
}

std::filesystem::path startFolder(const std::vector<std::string>& recentArchives,
                                  const std::filesystem::path& documents, const std::filesystem::path& home) {
  std::error_code error;
  if (!recentArchives.empty()) {
    const std::filesystem::path parent = std::filesystem::path(recentArchives.front()).parent_path();
    // A bare file name has an empty parent and falls through to the documents folder.
    if (!parent.empty() && std::filesystem::is_directory(parent, error)) return parent;
  }
  if (!documents.empty() && std::filesystem::is_directory(documents, error)) return documents;
  return home;
}

}  // namespace vb::ArchiveOpenPanel
