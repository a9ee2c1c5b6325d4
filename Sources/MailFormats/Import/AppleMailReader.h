#pragma once
// Reads an Apple Mail store (a version folder such as Mail/V10) or any folder below it:
// every ".emlx" file in the tree, in order of its full path, with the mailbox path taken
// from the ".mbox" folders it lies in. A file that cannot be read or is not in the EMLX
// layout is reported by name and the walk goes on.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "MailFormats/Import/MessageImporter.h"

namespace vb {

class AppleMailReader final : public MessageImporter {
 public:
  // Where the newest store version folder is, or why it cannot be read.
  struct MailStoreStatus {
    enum class Kind { found, accessDenied, noMailStore };
    Kind kind = Kind::noMailStore;
    std::filesystem::path location;  // the version folder (found) or the folder that cannot be listed

    // The version folder when found.
    std::optional<std::filesystem::path> folder() const {
      return kind == Kind::found ? std::optional(location) : std::nullopt;
    }
    friend bool operator==(const MailStoreStatus&, const MailStoreStatus&) = default;
  };

  AppleMailReader(std::filesystem::path root, bool includePartial);

  const std::filesystem::path& root() const { return root_; }
  bool includePartial() const { return includePartial_; }

  // "Apple Mail: " and the root's last path component.
  std::string displayName() const override;
  // The number of listed message files.
  std::int64_t estimatedCount() const override;
  void forEachMessage(const Body& body) const override;
  // Reports "<path>: <reason>" for a file that cannot be read or is no EMLX file and goes
  // on. Fails with ImportError::unsupported when no message file lies below the root.
  void forEachMessage(const Body& body, const Unreadable& unreadable) const override;

  // Every file below the root whose name ends with ".emlx" (".partial.emlx" only with
  // includePartial), hidden entries left out, sorted by full path text.
  std::vector<std::filesystem::path> emlxFiles() const;
  std::optional<std::vector<std::filesystem::path>> claimedFiles() const override { return emlxFiles(); }
  // The mailbox path of one message file: its ".mbox" folders below the root without that
  // ending, joined with "/"; the name of its parent folder when there are none.
  static std::string folderPath(const std::filesystem::path& file, const std::filesystem::path& root);

  // $HOME/Library/Mail, the place Apple Mail keeps its store.
  static std::filesystem::path mailLibraryURL();
  // The newest version folder ("V" and a number) in `mailLibrary`.
  static MailStoreStatus locateMailStore(const std::filesystem::path& mailLibrary = mailLibraryURL());
  static std::optional<std::filesystem::path> defaultMailRoot() { return locateMailStore().folder(); }

 private:
  std::filesystem::path root_;
  bool includePartial_;
};

// Whether `name` is "V" followed by a whole decimal number within 64 bits (sign allowed):
// the name of a store version folder. Returns that number.
std::optional<std::int64_t> mailStoreVersion(std::string_view name);

}  // namespace vb
