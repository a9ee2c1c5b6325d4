#pragma once
// Which items the open dialog lets the user choose when asked for an archive or for mail
// to import: archives, folders, files with a known mail extension, and files whose content
// is recognised as mail. The cheap tests come first, so only unknown files are read.
#include <filesystem>
#include <set>
#include <string>

namespace vb::ArchiveOpenPanel {

// "mbox", "mbx", "eml", "emlx", "olm", "pst", "ost", "msg", "mh", "maildir".
const std::set<std::string>& mailExtensions();
bool shouldEnable(const std::filesystem::path& item);

}  // namespace vb::ArchiveOpenPanel
