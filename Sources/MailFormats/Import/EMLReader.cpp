#include "MailFormats/Import/EMLReader.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <exception>
#include <set>
#include <utility>

#include "Foundation/FileIO.h"
#include "Foundation/WorkMeter.h"
#include "MailFormats/Import/EMLX.h"
#include "MailFormats/Import/ImportSupport.h"
#include "MailFormats/Import/MboxReader.h"
#include "MailFormats/Outlook/OutlookMessageFile.h"

namespace vb {

namespace {

namespace fs = std::filesystem;

std::string lowerASCII(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// An MH message file name: an optional sign and digits that fit a signed 64-bit integer.
bool isMessageNumber(std::string_view name) { return importsupport::wholeDecimalNumber(name).has_value(); }

bool accepted(const std::string& name, const std::set<std::string>& extensions) {
  const std::string extension = EMLReader::extensionOf(name);
  if (!extension.empty()) return extensions.count(extension) > 0;
  return isMessageNumber(name);
}

using Visited = std::set<std::pair<dev_t, ino_t>>;

// Hidden entries are skipped and hidden folders not entered; symbolic links and special
// files are left out; no folder is entered twice. A folder that cannot be listed is left
// out and, when `problems` is given, named there.
void collect(const fs::path& folder, bool recursive, const std::set<std::string>& extensions, bool otherFiles,
             const std::set<std::string>& foldersLeftOut, Visited& visited, std::vector<fs::path>& out,
             std::vector<std::string>* problems) {
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0 || !visited.insert({st.st_dev, st.st_ino}).second) return;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) {
    if (problems) problems->push_back(folder.string() + ": " + importsupport::errnoText(errno));
    return;
  }
  std::vector<fs::path> subfolders;
  while (dirent* e = ::readdir(dir)) {
    std::string name = e->d_name;
    if (name.empty() || name.front() == '.') continue;
    unsigned char type = e->d_type;
    fs::path child = folder / name;
    if (type == DT_UNKNOWN) {
      struct stat cst {};
      if (::lstat(child.c_str(), &cst) != 0) continue;
      type = S_ISDIR(cst.st_mode) ? DT_DIR : S_ISREG(cst.st_mode) ? DT_REG : DT_UNKNOWN;
    }
    if (type == DT_DIR) {
      if (recursive && !foldersLeftOut.count(child.lexically_normal().native())) subfolders.push_back(std::move(child));
    } else if (type == DT_REG && (otherFiles || accepted(name, extensions))) {
      out.push_back(std::move(child));
    }
  }
  ::closedir(dir);
  for (const auto& sub : subfolders)
    collect(sub, recursive, extensions, otherFiles, foldersLeftOut, visited, out, problems);
}

std::vector<fs::path> listMessageFiles(const fs::path& root, bool recursive, const std::set<std::string>& extensions,
                                       bool otherFiles, const std::set<std::string>& foldersLeftOut,
                                       std::vector<std::string>* problems) {
  struct stat st {};
  if (::stat(root.c_str(), &st) != 0) return {};
  if (!S_ISDIR(st.st_mode)) return {root};
  std::vector<fs::path> out;
  Visited visited;
  collect(root, recursive, extensions, otherFiles, foldersLeftOut, visited, out, problems);
  std::stable_sort(out.begin(), out.end(), [](const fs::path& a, const fs::path& b) { return a.native() < b.native(); });
  return out;
}

}  // namespace

const std::set<std::string>& EMLReader::messageFileExtensions() {
  static const std::set<std::string> extensions{"eml", "email", "mail", "rfc822", "mime", "txt", "msg"};
  return extensions;
}

std::string EMLReader::extensionOf(const std::string& name) {
  std::string extension = fs::path(name).extension().string();
  if (!extension.empty() && extension.front() == '.') extension.erase(0, 1);
  return lowerASCII(std::move(extension));
}

bool EMLReader::hasMessageFileExtension(const std::string& name) {
  return messageFileExtensions().count(extensionOf(name)) > 0;
}

EMLReader::EMLReader(fs::path root, bool recursive, std::set<std::string> extensions, OtherFiles otherFiles,
                     OutlookRebuilder rebuilder)
    : root_(std::move(root)),
      recursive_(recursive),
      extensions_(std::move(extensions)),
      otherFiles_(otherFiles),
      outlookRebuilder_(std::move(rebuilder)) {}

std::string EMLReader::displayName() const {
  auto parts = importsupport::pathComponents(root_);
  return "Messages: " + (parts.empty() ? root_.string() : parts.back());
}

bool EMLReader::looksLikeMSG(ByteView bytes) { return OutlookMessageFile::looksLikeMSG(bytes); }

std::optional<EMLReader::OutlookMessage> EMLReader::rebuildOutlookMessage(ByteView bytes) {
  try {
    auto parsed = OutlookMessageFile::parse(bytes);
    return OutlookMessage{std::move(parsed.raw), parsed.received, parsed.isRead};
  } catch (const OutlookMessageFile::Failure&) {
    return std::nullopt;
  }
}

EMLReader::EMLReader(fs::path root, std::vector<fs::path> listed)
    : EMLReader(std::move(root), true, messageFileExtensions(), OtherFiles::handedOn) {
  listed_ = std::move(listed);
}

void EMLReader::leaveOutFolders(const std::vector<fs::path>& folders) {
  for (const fs::path& folder : folders) foldersLeftOut_.insert(folder.lexically_normal().native());
}

std::vector<fs::path> EMLReader::files() const {
  if (listed_) return *listed_;
  return listMessageFiles(root_, recursive_, extensions_, otherFiles_ == OtherFiles::handedOn, foldersLeftOut_, nullptr);
}

std::optional<std::vector<fs::path>> EMLReader::claimedFiles() const {
  struct stat st {};
  if (::stat(root_.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
  return files();
}

std::string EMLReader::folder(const fs::path& file) const {
  auto rootParts = importsupport::pathComponents(root_);
  auto parentParts = importsupport::pathComponents(file.parent_path());
  if (parentParts.size() > rootParts.size()) {
    std::string path;
    for (std::size_t i = rootParts.size(); i < parentParts.size(); ++i) {
      if (!path.empty()) path += "/";
      path += parentParts[i];
    }
    return path;
  }
  return rootParts.empty() ? std::string() : rootParts.back();
}

std::int64_t EMLReader::estimatedCount() const { return static_cast<std::int64_t>(files().size()); }

void EMLReader::forEachMessage(const Body& body) const {
  forEachMessage(body, [](const std::string&) {});
}

void EMLReader::forEachMessage(const Body& body, const Unreadable& unreadable) const {
  std::vector<std::string> problems;
  auto list = listed_ ? *listed_
                      : listMessageFiles(root_, recursive_, extensions_, otherFiles_ == OtherFiles::handedOn,
                                         foldersLeftOut_, &problems);
  if (list.empty()) {
    if (listed_) return;
    throw ImportError::unsupported(root_.string());
  }
  auto report = [&](const fs::path& path, const std::string& reason) {
    if (unreadable) unreadable(path.string() + ": " + reason);
  };
  if (unreadable)
    for (const auto& problem : problems) unreadable(problem);

  // A file listed twice under other names (hard links) is read each time, so that the
  // message is filed in every mailbox that lists it.
  for (const auto& file : list) {
    // Listed files are regular files; only a chosen single file may be reached by a link.
    const bool followLink = file == root_;
    int rawFd = -1;
    struct stat status {};
    if (auto failure = importsupport::openRegularFile(file, followLink, rawFd, status)) {
      report(file, *failure);
      continue;
    }
    fileio::FileDescriptor fd(rawFd);
    // Look at the first bytes before reading on: an mbox file is streamed by the mbox
    // reader, never read whole here.
    Bytes raw;
    if (auto failure = importsupport::readUpTo(fd.get(), MboxReader::mailboxHeadSize, raw)) {
      report(file, *failure);
      continue;
    }
    // An empty file is no message; it is handed on all the same, for the import to name it.
    const std::string folderPath = folder(file);
    const std::string fileName = file.filename().string();
    // A file of another kind (a picture, a document) is handed on as it is, for the
    // archive to keep or to name as no mail.
    const bool messageFile = file == root_ || accepted(fileName, extensions_);

    if (MboxReader::beginsLikeMailbox(raw)) {
      // A folder of message files names its message files; an mbox file among them
      // (old.mbox) is a mailbox of its own, imported as such, not from here.
      if (!messageFile) {
        if (unreadable)
          unreadable(Unread::leftOutFile(LocalizedMessage(
              "%@: an mbox file, which is not read with the folder's other mail; import it on its own", file.string())));
        continue;
      }
      fd.reset();
      MboxReader mbox(file, folderPath, MboxReader::Variant::automatic);
      mbox.setLargestMessage(largestMessage());
      bool stop = false, bodyFailed = false;
      try {
        mbox.forEachMessage(
            [&](SourceMessage&& message) {
              try {
                if (!body(std::move(message))) stop = true;
              } catch (...) {
                bodyFailed = true;
                throw;
              }
              return !stop;
            },
            [&](const std::string& text) {
              if (unreadable) unreadable(text);
            });
      } catch (const ImportError&) {
        if (bodyFailed) throw;
        // The file went away or became unreadable since it was listed: name it, go on.
        report(file, "could not be read as an mbox file");
      } catch (const WorkMeter::Exhausted& exhausted) {
        if (bodyFailed) throw;
        if (unreadable) unreadable(exhausted.what());  // it names the file already
      }
      if (stop) return;
      continue;
    }

    // Any file, a message file or another one the import keeps or names, is refused for its
    // size alone before it is read whole.
    if (auto problem = importsupport::readMessageFile(fd.get(), status, largestMessage(), file.string(), raw)) {
      if (unreadable) unreadable(*problem);
      continue;
    }
    fd.reset();
    std::optional<Date> modified = importsupport::modificationDate(status);

    if (messageFile && looksLikeMSG(raw)) {
      if (!outlookRebuilder_) {
        report(file, "an Outlook message file, which cannot be rebuilt without the Outlook reader");
        continue;
      }
      std::optional<OutlookMessage> rebuilt;
      try {
        rebuilt = outlookRebuilder_(raw);
      } catch (const WorkMeter::Exhausted& exhausted) {
        // Reading stopped at its bound; nothing says the file is damaged.
        report(file, exhausted.what());
        continue;
      } catch (const std::exception& error) {
        report(file, std::string("a damaged Outlook message (") + error.what() + ")");
        continue;
      }
      if (rebuilt) {
        MessageFlagSet flags;
        if (rebuilt->isRead) flags.insert(MessageFlag::seen);
        std::optional<Date> date = rebuilt->received ? rebuilt->received : modified;
        SourceMessage message(std::move(rebuilt->raw), folderPath, std::move(flags), date, fileName, file.string(),
                              MessageOrigin::reconstructed, std::string("msg"));
        if (!body(std::move(message))) return;
        continue;
      }
      // A compound file that holds no Outlook message: imported as it is.
    }

    if (lowerASCII(fileName).ends_with(".emlx")) {
      // An Apple Mail file chosen on its own: its count line and property list are no
      // part of the message. A file of that name in no such layout is taken as it is.
      WorkMeter reading(file.string(), raw.size());
      std::optional<EMLX::Parsed> parsed;
      try {
        parsed = EMLX::parse(raw, reading);
      } catch (const WorkMeter::Exhausted& exhausted) {
        if (unreadable) unreadable(exhausted.what());  // it names the file already
        continue;
      }
      if (parsed) {
        SourceMessage message(std::move(parsed->message), folderPath, std::move(parsed->flags),
                              parsed->dateReceived ? parsed->dateReceived : modified, fileName, file.string(),
                              MessageOrigin::received, std::nullopt);
        if (!body(std::move(message))) return;
        continue;
      }
    }

    SourceMessage message(std::move(raw), folderPath, {}, modified, fileName, file.string(), MessageOrigin::received,
                          std::nullopt);
    if (!body(std::move(message))) return;
  }
}

}  // namespace vb
