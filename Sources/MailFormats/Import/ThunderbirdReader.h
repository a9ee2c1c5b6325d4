#pragma once
// Reads the local mailboxes of a Thunderbird profile: the mbox files below its "Mail" and
// "ImapMail" folders, where a mailbox's subfolders live in a sibling "<name>.sbd" folder.
// Files that are not mailboxes (summaries ".msf", ".dat" settings, filter logs, session
// files) are left out; a mailbox file that cannot be read is reported by name and the
// rest of the profile is still read.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "MailFormats/Import/MboxFolderReader.h"

namespace vb {

class ThunderbirdReader final : public MessageImporter {
 public:
  explicit ThunderbirdReader(std::filesystem::path profile);

  const std::filesystem::path& profile() const { return profile_; }

  // "Thunderbird: " and the profile folder's last path component.
  std::string displayName() const override;
  std::int64_t estimatedCount() const override { return -1; }
  void forEachMessage(const Body& body) const override;
  // Reports a mailbox file that cannot be read as "<path>: <reason>" and goes on. Fails
  // with ImportError::unsupported when the profile holds no mailbox file.
  void forEachMessage(const Body& body, const Unreadable& unreadable) const override;

  // The mailbox files: those of "Mail" first, then those of "ImapMail", each tree in
  // depth-first name order (a mailbox before its ".sbd" folder). The mailbox path is the
  // file's path below the mail root with every ".sbd" removed ("Local Folders/Inbox").
  std::vector<MboxFolderReader::MboxFile> mboxFiles() const;
  std::optional<std::vector<std::filesystem::path>> claimedFiles() const override {
    std::vector<std::filesystem::path> files;
    for (const auto& file : mboxFiles()) files.push_back(file.path);
    return files;
  }

 private:
  std::filesystem::path profile_;
};

}  // namespace vb
