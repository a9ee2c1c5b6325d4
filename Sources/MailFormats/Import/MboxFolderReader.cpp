#include "MailFormats/Import/MboxFolderReader.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <utility>

#include "Foundation/Unicode.h"
#include "Foundation/WorkMeter.h"
#include "MailFormats/Import/EMLReader.h"
#include "MailFormats/Import/FolderWalk.h"
#include "MailFormats/Import/ImportSupport.h"
#include "MailFormats/Import/MboxReader.h"

namespace vb {

namespace fs = std::filesystem;

MboxFolderReader::MboxFolderReader(fs::path root) : root_(std::move(root)) {}

std::string MboxFolderReader::displayName() const {
  auto parts = importsupport::pathComponents(root_);
  return "mbox files: " + (parts.empty() ? root_.string() : parts.back());
}

namespace {

// A file named as the readers of message files take them: by the message-file reader's
// extensions, or as an Apple Mail message file.
bool isMessageFile(const std::string& name) {
  return EMLReader::hasMessageFileExtension(name) || EMLReader::extensionOf(name) == "emlx";
}

}  // namespace

std::vector<MboxFolderReader::MboxFile> MboxFolderReader::files(const fs::path& folder,
                                                                std::vector<fs::path>* messageFiles) {
  struct Keyed {
    std::string key;
    MboxFile file;
  };
  std::vector<Keyed> found;
  // A mailbox file hard-linked under two names is read under each, so that its messages are
  // filed in both mailboxes.
  FolderWalk(folder, true, FolderWalk::HardLinks::everyName).run([&](const FolderWalk::Item& item) {
    constexpr std::string_view suffix = ".mbox";
    if (messageFiles && item.isRegularFile && isMessageFile(item.name)) messageFiles->push_back(item.path);
    if (!item.isRegularFile || item.relative.size() < suffix.size()) return true;
    std::string mailbox = item.relative.substr(0, item.relative.size() - suffix.size());
    if (unicode::asciiLowercased(std::string_view(item.relative).substr(mailbox.size())) != suffix) return true;
    std::replace(mailbox.begin(), mailbox.end(), '.', '/');
    // UTF-8 in byte order is code point order.
    found.push_back({unicode::nfc(mailbox), {item.path, std::move(mailbox)}});
    return true;
  });
  std::stable_sort(found.begin(), found.end(), [](const Keyed& a, const Keyed& b) { return a.key < b.key; });
  std::vector<MboxFile> listing;
  listing.reserve(found.size());
  for (Keyed& keyed : found) listing.push_back(std::move(keyed.file));
  return listing;
}

void MboxFolderReader::readFiles(const std::vector<MboxFile>& listing, const Body& body, const Unreadable* unreadable,
                                 const Unreadable& refused, std::int64_t largestMessage) {
  for (const MboxFile& file : listing) {
    bool stop = false, bodyFailed = false;
    try {
      MboxReader reader(file.path, file.folder, MboxReader::Variant::automatic);
      reader.setLargestMessage(largestMessage);
      reader.forEachMessage(
          [&](SourceMessage&& message) {
            try {
              stop = !body(std::move(message));
            } catch (...) {
              bodyFailed = true;
              throw;
            }
            return !stop;
          },
          refused);
    } catch (const ImportError&) {
      if (bodyFailed || !unreadable) throw;
      int fd = -1;
      struct stat status {};
      auto reason = importsupport::openRegularFile(file.path, true, fd, status);
      if (fd >= 0) ::close(fd);
      if (*unreadable) (*unreadable)(file.path.string() + ": " + reason.value_or("could not be read as an mbox file"));
    } catch (const WorkMeter::Exhausted& exhausted) {
      // The meter's text names the file already.
      if (bodyFailed || !unreadable) throw;
      if (*unreadable) (*unreadable)(exhausted.what());
    }
    if (stop) return;
  }
}

std::optional<std::vector<fs::path>> MboxFolderReader::claimedFiles() const {
  std::vector<fs::path> claimed;
  for (const MboxFile& file : files(root_)) claimed.push_back(file.path);
  return claimed;
}

void MboxFolderReader::forEachMessage(const Body& body) const { forEachMessage(body, [](const std::string&) {}); }

void MboxFolderReader::forEachMessage(const Body& body, const Unreadable& unreadable) const {
  auto listing = files(root_);
  if (listing.empty()) throw ImportError::unsupported(root_.string());
  readFiles(listing, body, nullptr, unreadable, largestMessage());
}

}  // namespace vb
