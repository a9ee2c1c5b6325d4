#pragma once
// Reads every mbox file whose name ends with ".mbox" (any case) below a folder, as one
// stream: the files in order of the mailbox path each stands for (Work/Projects.mbox and
// Work.Projects.mbox both give Work/Projects). Apple Mail's ".mbox" folders are not files
// and are never taken; hidden files and folders are left out. The other files below the
// folder are not read here: a folder import names or hands on each of them.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "MailFormats/Import/MessageImporter.h"

namespace vb {

class MboxFolderReader final : public MessageImporter {
 public:
  struct MboxFile {
    std::filesystem::path path;
    std::string folder;  // mailbox path, "/" between levels
    friend bool operator==(const MboxFile&, const MboxFile&) = default;
  };

  explicit MboxFolderReader(std::filesystem::path root);

  const std::filesystem::path& root() const { return root_; }

  // "mbox files: " and the root's last path component.
  std::string displayName() const override;
  std::int64_t estimatedCount() const override { return -1; }
  // Fails with ImportError::unsupported when no mbox file lies below the root, and with
  // the mbox reader's ImportError::unreadable for the first file that cannot be read
  // (the messages of earlier files have been delivered by then).
  void forEachMessage(const Body& body) const override;
  // The same walk; messages too large to hand on are reported through `unreadable`.
  void forEachMessage(const Body& body, const Unreadable& unreadable) const override;
  std::optional<std::vector<std::filesystem::path>> claimedFiles() const override;

  // The mbox files below `folder`, sorted by mailbox path (NFC, code point order; equal
  // paths keep their walk order). Never fails: what cannot be listed contributes nothing.
  // With `messageFiles`, the message files met on the way are added to it, in walk order.
  static std::vector<MboxFile> files(const std::filesystem::path& folder,
                                     std::vector<std::filesystem::path>* messageFiles = nullptr);

  // Walks each listed file with the mbox reader and hands its messages to `body`; a
  // message larger than `largestMessage` goes to `refused`, named. A file that cannot be
  // read ends the walk with the reader's ImportError, unless `unreadable` is given: then
  // it is reported as "<path>: <reason>" and the walk goes on.
  static void readFiles(const std::vector<MboxFile>& listing, const Body& body, const Unreadable* unreadable,
                        const Unreadable& refused, std::int64_t largestMessage);

 private:
  std::filesystem::path root_;
};

}  // namespace vb
