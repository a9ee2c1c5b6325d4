/*
 * Finds message files below a root folder and turns each into a SourceMessage for the caller's
 * body. One sorted listing serves the count, the claimed files and the reading loop, and it is
 * made afresh on each call, so an estimate can differ from a later read. In the loop a file is
 * opened, read whole, parsed as EMLX and given a mailbox path taken from its folders. A separate
 * static part picks the store folder from the home directory and needs no reader object.
 */
#include "MailFormats/Import/AppleMailReader.h"

#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <utility>

#include "Foundation/FileIO.h"
#include "MailFormats/Import/EMLX.h"
#include "MailFormats/Import/FolderWalk.h"
#include "MailFormats/Import/ImportSupport.h"

namespace vb {

namespace fs = std::filesystem;

namespace {

// The size test comes first because the subtraction is unsigned and would wrap for a text shorter
// than the suffix. Case counts.
bool endsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The entry names of one folder in listing order; nothing when it cannot be listed.
std::optional<std::vector<std::string>> entryNames(const fs::path& folder) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return std::nullopt;
  std::vector<std::string> names;
  while (dirent* entry = ::readdir(dir)) {
    std::string name = entry->d_name;
    // Without this test an empty folder would yield two names, and locateMailStore could not tell
    // that it is empty.
    if (name != "." && name != "..") names.push_back(std::move(name));
  }
  ::closedir(dir);
  return names;
}

}  // namespace

// "V10" gives 10; "V" alone and "MailData" give nothing.
std::optional<std::int64_t> mailStoreVersion(std::string_view name) {
  if (name.size() < 2 || name.front() != 'V') return std::nullopt;
  return importsupport::wholeDecimalNumber(name.substr(1));
}

AppleMailReader::AppleMailReader(fs::path root, bool includePartial)
    : root_(std::move(root)), includePartial_(includePartial) {}

std::string AppleMailReader::displayName() const {
  auto parts = importsupport::pathComponents(root_);
  return "Apple Mail: " + (parts.empty() ? root_.string() : parts.back());
}

std::vector<fs::path> AppleMailReader::emlxFiles() const {
  std::vector<fs::path> files;
  FolderWalk(root_, true, FolderWalk::HardLinks::everyName).run([&](const FolderWalk::Item& item) {
    // A name ending in ".partial.emlx" also ends in ".emlx", so the first test alone would let
    // partial files through.
    if (endsWith(item.name, ".emlx") && (includePartial_ || !endsWith(item.name, ".partial.emlx")))
      files.push_back(item.path);
    return true;
  });
  // Compares path text, not numbers: "10.emlx" comes before "9.emlx" in the same folder.
  std::stable_sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) { return a.native() < b.native(); });
  return files;
}

std::int64_t AppleMailReader::estimatedCount() const { return static_cast<std::int64_t>(emlxFiles().size()); }

// With root /Mail/V10, the file /Mail/V10/X/Work.mbox/Old.mbox/Messages/7.emlx gives "Work/Old";
// folders without the ending add nothing. Only the number of root components is used, not their
// text, so the file must lie below the root.
std::string AppleMailReader::folderPath(const fs::path& file, const fs::path& root) {
  const auto rootParts = importsupport::pathComponents(root);
  const auto fileParts = importsupport::pathComponents(file);
  std::string path;
  for (std::size_t i = std::min(rootParts.size(), fileParts.size()); i < fileParts.size(); ++i) {
    if (!endsWith(fileParts[i], ".mbox")) continue;
    if (!path.empty()) path += "/";
    // 5 is the length of ".mbox".
    path += fileParts[i].substr(0, fileParts[i].size() - 5);
  }
  if (!path.empty()) return path;
  // Reached also when the root itself is the ".mbox" folder or lies inside one, since components
  // of the root are not searched.
  return fileParts.size() >= 2 ? fileParts[fileParts.size() - 2] : std::string();
}

void AppleMailReader::forEachMessage(const Body& body) const {
  forEachMessage(body, [](const std::string&) {});
}

void AppleMailReader::forEachMessage(const Body& body, const Unreadable& unreadable) const {
  const auto files = emlxFiles();
  // Thrown before the first call of body, so an empty tree is an error and not an import of zero
  // messages.
  if (files.empty()) throw ImportError::unsupported(root_.string());
  auto report = [&](const fs::path& file, const std::string& reason) {
    if (unreadable) unreadable(file.string() + ": " + reason);
  };
  for (const fs::path& file : files) {
    Bytes bytes;
    struct stat status {};
    int rawFd = -1;
    if (auto failure = importsupport::openRegularFile(file, true, rawFd, status)) {
      report(file, *failure);
      continue;
    }
    // Owns the descriptor from here on, so the early continue below cannot leak it.
    fileio::FileDescriptor fd(rawFd);
    if (auto problem = importsupport::readMessageFile(fd.get(), status, largestMessage(), file.string(), bytes)) {
      // An .emlx file is a message by its name: too large, it is never set aside as no mail.
      if (unreadable) unreadable(problem->report);
      continue;
    }
    // The bytes are in memory, so the file need not stay open while body runs.
    fd.reset();
    WorkMeter reading(file.string(), bytes.size());
    auto parsed = EMLX::parse(bytes, reading);
    if (!parsed) {
      report(file, "not a message Apple Mail wrote");
      continue;
    }
    std::optional<std::string> identifier = parsed->remoteID;
    // Only the last extension goes: "7.emlx" gives "7", "7.partial.emlx" gives "7.partial".
    if (!identifier) identifier = file.filename().replace_extension().string();
    SourceMessage message(std::move(parsed->message), folderPath(file, root_), std::move(parsed->flags),
                          parsed->dateReceived, std::move(identifier), file.string(), MessageOrigin::received,
                          std::nullopt);
    // A false result from body ends the whole run, not just this file.
    if (!body(std::move(message))) return;
  }
}

fs::path AppleMailReader::mailLibraryURL() {
  std::string home;
  // An empty HOME counts as unset and the user database is asked instead. If that has no answer
  // either, home stays empty and the result is a relative path.
  if (const char* variable = std::getenv("HOME"); variable && *variable) {
    home = variable;
  } else if (const passwd* user = ::getpwuid(::geteuid()); user && user->pw_dir) {
    home = user->pw_dir;
  }
  return fs::path(home) / "Library" / "Mail";
}

AppleMailReader::MailStoreStatus AppleMailReader::locateMailStore(const fs::path& mailLibrary) {
  struct stat status {};
  if (::lstat(mailLibrary.c_str(), &status) != 0) return {MailStoreStatus::Kind::noMailStore, {}};
  auto names = entryNames(mailLibrary);
  // The folder exists, as lstat has just shown, so a failed listing is reported as denied access
  // and not as a missing store.
  if (!names) return {MailStoreStatus::Kind::accessDenied, mailLibrary};
  std::vector<std::pair<std::int64_t, std::string>> versions;
  for (const std::string& name : *names)
    if (auto version = mailStoreVersion(name)) versions.emplace_back(*version, name);
  if (versions.empty()) return {MailStoreStatus::Kind::noMailStore, {}};
  // Sorted by number, highest first: as text, "V9" would beat "V10".
  std::stable_sort(versions.begin(), versions.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  const fs::path newest = mailLibrary / versions.front().second;
  auto inside = entryNames(newest);
  // An empty version folder is treated like one that cannot be listed; older versions are not
  // tried in its place.
  if (!inside || inside->empty()) return {MailStoreStatus::Kind::accessDenied, newest};
  return {MailStoreStatus::Kind::found, newest};
}

}  // namespace vb
