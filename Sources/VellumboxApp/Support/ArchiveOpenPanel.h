#pragma once
// Which items the open dialog lets the user choose when asked for an archive or for mail
// to import: archives, folders, files with a known mail extension, and files whose content
// is recognised as mail. The cheap tests come first, so only unknown files are read.
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace vb::ArchiveOpenPanel {

// "mbox", "mbx", "eml", "emlx", "olm", "pst", "ost", "msg", "mh", "maildir".
const std::set<std::string>& mailExtensions();
bool shouldEnable(const std::filesystem::path& item);

// What choosing an item in the panel does: open it as an archive, take it as mail to
// import (the import sheet opens with it), or what the panel itself does (enter a folder).
// An item is chosen with the panel's button, or `opened` by a double click, which enters
// every folder but archives and the mailbox folders nobody browses (Maildir, MH, Apple
// Mail packages).
enum class Choice { archive, mail, panel };
Choice choiceFor(const std::filesystem::path& item, bool opened);

// Where the panel starts: the folder of the most recent archive while it exists, else the
// Documents folder, else the home folder; never the working directory.
std::filesystem::path startFolder(const std::vector<std::string>& recentArchives,
                                  const std::filesystem::path& documents, const std::filesystem::path& home);

}  // namespace vb::ArchiveOpenPanel
