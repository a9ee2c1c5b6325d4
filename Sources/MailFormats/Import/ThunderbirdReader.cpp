/*
 * Finds the mbox files of a profile and passes them to MboxFolderReader for parsing. mboxFiles
 * walks the two mail roots, drops files by suffix and then by their first bytes, and derives a
 * mailbox path from each remaining file's place in the tree. The listing is made afresh on each
 * call, as the object stores only the profile path.
 */
#include "MailFormats/Import/ThunderbirdReader.h"

#include <sys/stat.h>
#include <unistd.h>

#include <utility>

#include "Foundation/FileIO.h"
#include "MailFormats/Import/FolderWalk.h"
#include "MailFormats/Import/ImportSupport.h"
#include "MailFormats/Import/MboxReader.h"

namespace vb {

namespace fs = std::filesystem;

namespace {

bool endsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Removes ".sbd" wherever it occurs, not just at the end: "Work.sbd" becomes "Work" and "a.sbdx"
// becomes "ax".
std::string withoutSbd(std::string component) {
  for (std::size_t at; (at = component.find(".sbd")) != std::string::npos;) component.erase(at, 4);
  return component;
}

// Thunderbird keeps logs, filter rules and session state beside its mailboxes, under any
// name. A mailbox file is empty or begins as the mbox reader reads one; a file that cannot
// be opened is kept, so that the walk names it.
bool mayBeMailbox(const fs::path& file) {
  int rawFd = -1;
  struct stat status {};
  // A true result from openRegularFile or readUpTo means failure, and either failure keeps the
  // file in the listing.
  if (importsupport::openRegularFile(file, true, rawFd, status)) return true;
  fileio::FileDescriptor fd(rawFd);
  Bytes head;
  if (importsupport::readUpTo(fd.get(), MboxReader::mailboxHeadSize, head)) return true;
  return head.empty() || MboxReader::beginsLikeMailbox(head);
}

}  // namespace

ThunderbirdReader::ThunderbirdReader(fs::path profile) : profile_(std::move(profile)) {}

std::string ThunderbirdReader::displayName() const {
  auto parts = importsupport::pathComponents(profile_);
  return "Thunderbird: " + (parts.empty() ? profile_.string() : parts.back());
}

std::vector<MboxFolderReader::MboxFile> ThunderbirdReader::mboxFiles() const {
  std::vector<MboxFolderReader::MboxFile> listing;
  for (const char* rootName : {"Mail", "ImapMail"}) {
    FolderWalk(profile_ / rootName, true, FolderWalk::HardLinks::everyName).run([&](const FolderWalk::Item& item) {
      // The suffix test comes first, so these files are not opened at all.
      if (!item.isRegularFile || endsWith(item.name, ".msf") || endsWith(item.name, ".dat")) return true;
      if (!mayBeMailbox(item.path)) return true;
      std::string mailbox;
      std::size_t start = 0;
      // "Local Folders/Work.sbd/Offers" becomes "Local Folders/Work/Offers". After the last
      // component `start` is one past the length, which ends the loop.
      while (start <= item.relative.size()) {
        std::size_t slash = item.relative.find('/', start);
        if (slash == std::string::npos) slash = item.relative.size();
        if (!mailbox.empty()) mailbox += "/";
        mailbox += withoutSbd(item.relative.substr(start, slash - start));
        start = slash + 1;
      }
      listing.push_back({item.path, std::move(mailbox)});
      return true;
    });
  }
  return listing;
}

void ThunderbirdReader::forEachMessage(const Body& body) const {
  forEachMessage(body, [](const std::string&) {});
}

void ThunderbirdReader::forEachMessage(const Body& body, const Unreadable& unreadable) const {
  auto listing = mboxFiles();
  // Thrown before any message is delivered, so a wrong folder does not pass for an empty import.
  if (listing.empty()) throw ImportError::unsupported(profile_.string());
  MboxFolderReader::readFiles(listing, body, &unreadable, unreadable, largestMessage());
}

}  // namespace vb
