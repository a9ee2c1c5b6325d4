#include "MailFormats/Import/MaildirReader.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <set>
#include <utility>

#include "Foundation/FileIO.h"
#include "Foundation/StrictNumber.h"
#include "MailFormats/Import/ImportSupport.h"

namespace vb {

namespace {

namespace fs = std::filesystem;

const char* const linkOutsideText = "a symbolic link that leads outside the folder being read";

struct DirectoryItem {
  std::string name;
  unsigned char type;  // d_type, DT_UNKNOWN resolved through lstat
};

// Lists a folder without following symbolic links inside it; "." and ".." left out.
// nullopt with `error` set when the folder cannot be listed.
std::optional<std::vector<DirectoryItem>> listFolder(const fs::path& folder, int& error) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) {
    error = errno;
    return std::nullopt;
  }
  std::vector<DirectoryItem> items;
  errno = 0;
  while (dirent* e = ::readdir(dir)) {
    std::string_view name = e->d_name;
    if (name == "." || name == "..") continue;
    unsigned char type = e->d_type;
    if (type == DT_UNKNOWN) {
      struct stat st {};
      if (::lstat((folder / e->d_name).c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) type = DT_DIR;
        else if (S_ISLNK(st.st_mode)) type = DT_LNK;
        else if (S_ISREG(st.st_mode)) type = DT_REG;
      }
    }
    items.push_back({std::string(name), type});
    errno = 0;
  }
  int readError = errno;
  ::closedir(dir);
  if (readError != 0) {
    error = readError;
    return std::nullopt;
  }
  return items;
}

bool isDirectory(const fs::path& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

using Visited = std::set<std::pair<dev_t, ino_t>>;

// Marks a folder as entered; false when it was entered before (a mount or link loop).
bool enter(const fs::path& folder, Visited& visited) {
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0) return false;
  return visited.insert({st.st_dev, st.st_ino}).second;
}

// `problems`, when given, collects the folders that could not be listed, so that the
// walk can name them: Maildirs below such a folder would otherwise be missed in silence.
void search(const fs::path& folder, bool recursive, Visited& visited, std::vector<MaildirReader::Entry>& out,
            std::vector<std::string>* problems) {
  if (!enter(folder, visited)) return;
  if (MaildirReader::isMaildir(folder)) out.push_back({folder, "INBOX"});
  if (!recursive) return;
  int error = 0;
  auto items = listFolder(folder, error);
  if (!items) {
    if (problems) problems->push_back(folder.string() + ": " + importsupport::errnoText(error));
    return;
  }
  // Mailboxes come in the order the folder lists them; only the message files of each are
  // read in name order.
  for (const auto& item : *items) {
    // Symbolic links are not folders here: the search never follows them.
    if (item.type != DT_DIR) continue;
    if (item.name == "cur" || item.name == "new" || item.name == "tmp") continue;
    fs::path child = folder / item.name;
    if (item.name.front() == '.') {
      if (!MaildirReader::isMaildir(child)) continue;
      std::string mailbox = item.name.substr(1);
      std::replace(mailbox.begin(), mailbox.end(), '.', '/');
      out.push_back({child, mailbox});
      continue;
    }
    std::vector<MaildirReader::Entry> below;
    search(child, true, visited, below, problems);
    bool childIsMaildir = MaildirReader::isMaildir(child);
    for (auto& entry : below) {
      if (childIsMaildir && entry.folder == "INBOX") entry.folder = item.name;
      else entry.folder = item.name + "/" + entry.folder;
      out.push_back(std::move(entry));
    }
  }
}

}  // namespace

MaildirReader::MaildirReader(fs::path root, bool recursive) : root_(std::move(root)), recursive_(recursive) {}

std::string MaildirReader::displayName() const {
  fs::path name = root_.filename();
  if (name.empty()) name = root_.parent_path().filename();
  return "Maildir: " + name.string();
}

bool MaildirReader::isMaildir(const fs::path& folder) {
  return isDirectory(folder / "cur") && isDirectory(folder / "new");
}

std::vector<MaildirReader::Entry> MaildirReader::maildirs() const {
  std::vector<Entry> out;
  Visited visited;
  search(root_, recursive_, visited, out, nullptr);
  return out;
}

std::optional<Date> MaildirReader::timestamp(std::string_view fileName) {
  std::size_t start = 0;
  while (start < fileName.size() && fileName[start] == '.') ++start;
  if (start == fileName.size()) return std::nullopt;
  std::size_t end = fileName.find('.', start);
  std::string_view piece = fileName.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
  auto seconds = parseFiniteDouble(piece);
  if (!seconds) return std::nullopt;
  return Date{*seconds};
}

MessageFlagSet MaildirReader::flags(std::string_view fileName, bool isNew) {
  MessageFlagSet result;
  if (isNew) result.insert(MessageFlag::recent);
  std::size_t info = fileName.find(":2,");
  if (info == std::string_view::npos) return result;
  for (char c : fileName.substr(info + 3)) {
    switch (c) {
      case 'S': result.insert(MessageFlag::seen); break;
      case 'R': result.insert(MessageFlag::answered); break;
      case 'F': result.insert(MessageFlag::flagged); break;
      case 'T': result.insert(MessageFlag::deleted); break;
      case 'D': result.insert(MessageFlag::draft); break;
      default: break;
    }
  }
  return result;
}

std::optional<std::vector<fs::path>> MaildirReader::claimedFiles() const {
  std::vector<fs::path> files;
  for (const auto& entry : maildirs())
    for (const char* sub : {"cur", "new"}) {
      int error = 0;
      if (auto items = listFolder(entry.path / sub, error))
        for (const auto& item : *items)
          if (item.name.front() != '.' && item.type != DT_DIR) files.push_back(entry.path / sub / item.name);
    }
  return files;
}

std::int64_t MaildirReader::estimatedCount() const {
  std::int64_t count = 0;
  for (const auto& entry : maildirs()) {
    for (const char* sub : {"cur", "new"}) {
      int error = 0;
      if (auto items = listFolder(entry.path / sub, error)) count += static_cast<std::int64_t>(items->size());
    }
  }
  return count;
}

void MaildirReader::forEachMessage(const Body& body) const {
  forEachMessage(body, [](const std::string&) {});
}

void MaildirReader::forEachMessage(const Body& body, const Unreadable& unreadable) const {
  std::vector<Entry> entries;
  std::vector<std::string> problems;
  {
    Visited visited;
    search(root_, recursive_, visited, entries, &problems);
  }
  if (entries.empty()) throw ImportError::unsupported(root_.string());
  if (unreadable)
    for (const auto& problem : problems) unreadable(problem);
  std::error_code ec;
  fs::path canonicalRoot = fs::canonical(root_, ec);
  if (ec) canonicalRoot = root_;
  auto report = [&](const fs::path& path, const std::string& reason) {
    if (unreadable) unreadable(path.string() + ": " + reason);
  };

  Bytes raw;
  // A message file listed twice (a hard link in another folder) is read each time, so
  // that the message is filed in every mailbox that lists it.
  for (const auto& entry : entries) {
    for (const char* sub : {"cur", "new"}) {
      const bool isNew = std::string_view(sub) == "new";
      fs::path folder = entry.path / sub;
      struct stat st {};
      if (::lstat(folder.c_str(), &st) != 0) continue;  // gone since the search
      if (S_ISLNK(st.st_mode) && !importsupport::resolvesInside(folder, canonicalRoot)) {
        report(folder, linkOutsideText);
        continue;
      }
      int error = 0;
      auto items = listFolder(folder, error);
      if (!items) {
        report(folder, importsupport::errnoText(error));
        continue;
      }
      // Byte order of UTF-8 names is the order of their Unicode scalar values.
      std::sort(items->begin(), items->end(), [](const auto& a, const auto& b) { return a.name < b.name; });
      for (const auto& item : *items) {
        if (item.name.front() == '.') continue;
        fs::path file = folder / item.name;
        bool isLink = item.type == DT_LNK;
        if (isLink && !importsupport::resolvesInside(file, canonicalRoot)) {
          report(file, linkOutsideText);
          continue;
        }
        int rawFd = -1;
        struct stat fileStatus {};
        if (auto failure = importsupport::openRegularFile(file, isLink, rawFd, fileStatus)) {
          report(file, *failure);
          continue;
        }
        fileio::FileDescriptor fd(rawFd);
        raw.clear();
        if (auto problem = importsupport::readMessageFile(fd.get(), fileStatus, largestMessage(), file.string(), raw)) {
          if (unreadable) unreadable(*problem);
          continue;
        }
        // An empty file is handed on all the same, for the import to name it.
        std::optional<Date> date = importsupport::modificationDate(fileStatus);
        SourceMessage message(std::move(raw), entry.folder, flags(item.name, isNew), date, item.name, file.string(),
                              MessageOrigin::received, std::nullopt);
        raw = Bytes();
        if (!body(std::move(message))) return;
      }
    }
  }
}

}  // namespace vb
