#pragma once
// Reads a Maildir, its Maildir++ sub-folders (".Work.Projects") and ordinary folders
// holding further Maildirs. One message file is held in memory at a time. Symbolic links
// are never followed out of the tree being read, and no folder is entered twice, so a
// link or mount loop cannot make the walk run forever.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Foundation/Date.h"
#include "MailFormats/Import/MessageImporter.h"

namespace vb {

class MaildirReader final : public MessageImporter {
 public:
  struct Entry {
    std::filesystem::path path;  // the folder holding "cur" and "new"
    std::string folder;         // mailbox path, "/" between levels
    friend bool operator==(const Entry&, const Entry&) = default;
  };

  MaildirReader(std::filesystem::path root, bool recursive);

  const std::filesystem::path& root() const { return root_; }
  bool recursive() const { return recursive_; }

  std::string displayName() const override;
  // Entries of every "cur" and "new" folder, hidden names included; never opens a file.
  std::int64_t estimatedCount() const override;
  void forEachMessage(const Body& body) const override;
  // Reports an unreadable folder or file as "<path>: <reason>" and goes on. Fails with
  // ImportError::unsupported when there is no Maildir under the root.
  void forEachMessage(const Body& body, const Unreadable& unreadable) const override;

  // The files of "cur" and "new" of every Maildir read, hidden ones but left out.
  std::optional<std::vector<std::filesystem::path>> claimedFiles() const override;

  // Holds both "cur" and "new" folders.
  static bool isMaildir(const std::filesystem::path& folder);
  // The Maildirs to read, in order: the root as "INBOX", then (when recursive) what lies below.
  std::vector<Entry> maildirs() const;
  // Seconds since 1970 from the first dot-separated piece of a name ("900.M1P2.host").
  static std::optional<Date> timestamp(std::string_view fileName);
  // Flag letters after ":2,"; recent for files in "new".
  static MessageFlagSet flags(std::string_view fileName, bool isNew);

 private:
  std::filesystem::path root_;
  bool recursive_;
};

}  // namespace vb
