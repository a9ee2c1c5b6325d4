#include "MailFormats/Import/FolderAccount.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <set>
#include <utility>

#include "MailFormats/Import/EMLReader.h"
#include "MailFormats/Import/FolderWalk.h"
#include "MailFormats/Import/ImportSupport.h"
#include "MailFormats/Import/PortableExportReader.h"

namespace vb {

namespace fs = std::filesystem;

namespace {

// The kinds of subfolder a reader of `kind` reads as part of its own source: any other
// mail source below the chosen folder is named, to be imported on its own.
bool readsAsItsOwn(MailSourceKind kind, MailSourceKind subfolder) {
  using K = MailSourceKind;
  switch (kind) {
    case K::emlDirectory:
    case K::emlFile:
    case K::mhFolder:
    case K::outlookMessage:
    case K::outlookMessageFolder:
      return subfolder == K::emlDirectory || subfolder == K::mhFolder || subfolder == K::outlookMessageFolder;
    case K::appleMail:
    case K::appleMailPackage:
      return subfolder == K::appleMail || subfolder == K::appleMailPackage;
    case K::thunderbirdProfile:
      return subfolder == K::mboxFolder;
    default:
      return subfolder == kind;
  }
}


std::string normalised(const fs::path& path) { return path.lexically_normal().native(); }

}  // namespace

LocalizedMessage FolderAccount::partOfAnotherSource(const std::string& file, const std::string& folder,
                                                    MailSourceKind kind) {
  const char* format = nullptr;
  switch (kind) {
    case MailSourceKind::maildir: format = "%1$@: part of %2$@, a Maildir; import that folder on its own"; break;
    case MailSourceKind::appleMail:
      format = "%1$@: part of %2$@, an Apple Mail store; import that folder on its own";
      break;
    case MailSourceKind::appleMailPackage:
      format = "%1$@: part of %2$@, an Apple Mail .mbox package; import that folder on its own";
      break;
    case MailSourceKind::mhFolder: format = "%1$@: part of %2$@, an MH folder; import that folder on its own"; break;
    case MailSourceKind::thunderbirdProfile:
      format = "%1$@: part of %2$@, a Thunderbird profile; import that folder on its own";
      break;
    case MailSourceKind::mboxFolder:
      format = "%1$@: part of %2$@, a folder of mbox files; import that folder on its own";
      break;
    case MailSourceKind::outlookMessageFolder:
      format = "%1$@: part of %2$@, a folder of Outlook messages; import that folder on its own";
      break;
    default: format = "%1$@: part of %2$@, a folder of messages; import that folder on its own"; break;
  }
  return LocalizedMessage(format, file, folder);
}

FolderAccount::FolderAccount(fs::path root, std::vector<fs::path> walked, MailSourceKind kind,
                             std::unique_ptr<MessageImporter> reader)
    : root_(std::move(root)), kind_(kind), reader_(std::move(reader)) {
  std::vector<std::string> exports;
  std::set<std::pair<dev_t, ino_t>> entered;
  struct Frame {
    fs::path path;
    bool hidden;
    fs::path foreignFolder;
    MailSourceKind foreignKind;
    std::vector<std::string> names;
    std::size_t next = 0;
  };
  std::vector<Frame> stack;
  auto enter = [&](const fs::path& path, const struct stat& status, bool hidden, const fs::path& foreignFolder,
                   MailSourceKind foreignKind) {
    if (!entered.insert({status.st_dev, status.st_ino}).second) return;
    Frame frame{path, hidden, foreignFolder, foreignKind, {}, 0};
    if (int error = FolderWalk::listNames(path, frame.names); error != 0) folderErrors_.emplace_back(path, error);
    if (!frame.names.empty()) stack.push_back(std::move(frame));
  };
  for (const fs::path& top : walked) {
    struct stat status {};
    if (::stat(top.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) continue;
    enter(top, status, false, fs::path(), MailSourceKind::unknown);
    while (!stack.empty()) {
      Frame& frame = stack.back();
      if (frame.next == frame.names.size()) {
        stack.pop_back();
        continue;
      }
      const std::string& name = frame.names[frame.next++];
      File file;
      file.path = frame.path / name;
      file.hidden = frame.hidden || name.front() == '.';
      file.foreignFolder = frame.foreignFolder;
      file.foreignKind = frame.foreignKind;
      struct stat entry {};
      if (::lstat(file.path.c_str(), &entry) != 0) continue;  // gone since the listing
      if (S_ISDIR(entry.st_mode)) {
        const fs::path folder = file.path;
        const bool hidden = file.hidden;
        fs::path foreignFolder = file.foreignFolder;
        MailSourceKind foreignKind = file.foreignKind;
        if (!hidden && PortableExportReader::holdsManifest(folder) && kind_ != MailSourceKind::portableExport)
          exports.push_back(folder.string());
        if (!hidden && foreignFolder.empty()) {
          const MailSourceKind found = SourceDetector::kindOfSubfolder(folder);
          if (found != MailSourceKind::unknown && !readsAsItsOwn(kind_, found)) {
            foreignFolder = folder;
            foreignKind = found;
          }
        }
        enter(folder, entry, hidden, foreignFolder, foreignKind);  // `frame` may dangle from here on
        continue;
      }
      file.isLink = S_ISLNK(entry.st_mode);
      // Sockets, pipes and devices hold no mail and are no files a person keeps mail in.
      if (!file.isLink && !S_ISREG(entry.st_mode)) continue;
      files_.push_back(std::move(file));
    }
  }
  if (!exports.empty()) throw ImportError::holdsPortableExports(root_.string(), std::move(exports));
  // A folder of message files reads every file below it: the sources of another kind among
  // them are named here instead.
  if (auto* messageFiles = dynamic_cast<EMLReader*>(reader_.get())) {
    std::vector<fs::path> foreign;
    for (const File& file : files_)
      if (!file.foreignFolder.empty() && (foreign.empty() || foreign.back() != file.foreignFolder))
        foreign.push_back(file.foreignFolder);
    messageFiles->leaveOutFolders(foreign);
  }
}

std::int64_t FolderAccount::estimatedCount() const {
  const std::int64_t estimate = reader_->estimatedCount();
  return estimate < 0 ? estimate : std::max<std::int64_t>(estimate, static_cast<std::int64_t>(files_.size()));
}

void FolderAccount::forEachMessage(const Body& body) const { forEachMessage(body, [](const Unread&) {}); }

void FolderAccount::forEachMessage(const Body& body, const Unreadable& unreadable) const {
  reader_->setLargestMessage(largestMessage());
  std::set<std::string> claimed;
  if (auto files = reader_->claimedFiles())
    for (const fs::path& file : *files) claimed.insert(normalised(file));

  // The reader's reports, so that a folder it names as unreadable is not named twice.
  std::set<std::string> reported;
  bool stopped = false;
  const Body passOn = [&](SourceMessage&& message) {
    if (!body(std::move(message))) stopped = true;
    return !stopped;
  };
  const Unreadable report = [&](const Unread& item) {
    reported.insert(item.report);
    if (unreadable) unreadable(item);
  };
  // A folder where the reader finds nothing of its own may still hold files to hand on.
  if (!claimed.empty() || files_.empty()) reader_->forEachMessage(passOn, report);
  if (stopped) return;

  for (const auto& [folder, error] : folderErrors_) {
    const std::string text = folder.string() + ": " + importsupport::errnoText(error);
    if (!reported.count(text) && unreadable) unreadable(text);
  }
  std::error_code ec;
  fs::path canonicalRoot = fs::canonical(root_, ec);
  if (ec) canonicalRoot = root_;
  const auto leftOut = [&](LocalizedMessage why) {
    if (unreadable) unreadable(Unread::leftOutFile(std::move(why)));
  };
  std::vector<fs::path> handedOn;
  for (const File& file : files_) {
    if (claimed.count(normalised(file.path))) continue;
    const std::string path = file.path.string();
    if (file.isLink) {
      if (!importsupport::resolvesInside(file.path, canonicalRoot))
        leftOut(LocalizedMessage("%@: a symbolic link that leads outside the folder being read", path));
      else
        leftOut(LocalizedMessage(
            "%@: a symbolic link within the folder, which is not followed; what it leads to is read where it lies",
            path));
    } else if (file.hidden) {
      if (file.path.filename().native().front() == '.')
        leftOut(LocalizedMessage("%@: a hidden file, not read", path));
      else
        leftOut(LocalizedMessage("%@: in a hidden folder, not read", path));
    } else if (!file.foreignFolder.empty()) {
      leftOut(partOfAnotherSource(path, file.foreignFolder.string(), file.foreignKind));
    } else if (kind_ == MailSourceKind::thunderbirdProfile &&
               !EMLReader::hasMessageFileExtension(file.path.filename().string())) {
      // What the profile's reader passes over beside the mailboxes: indexes, logs, filter
      // rules, session state. A message file put there is handed on all the same.
      leftOut(LocalizedMessage("%@: an index, log or settings file Thunderbird keeps beside its mailboxes, not mail",
                               path));
    } else if (kind_ == MailSourceKind::portableExport) {
      leftOut(LocalizedMessage("%@: a file of the portable export beside its messages (its viewer or a copy of an "
                               "attachment), not read",
                               path));
    } else {
      handedOn.push_back(file.path);
    }
  }
  if (handedOn.empty()) return;
  // Read as message files are: an mbox file among them is named, to be imported on its
  // own; anything else goes to the import, which stores it or sets it aside as no mail.
  EMLReader rest(root_, std::move(handedOn));
  rest.setLargestMessage(largestMessage());
  rest.forEachMessage(body, unreadable);
}

}  // namespace vb
