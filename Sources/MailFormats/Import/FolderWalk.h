#pragma once
// The one deep folder walk of the import readers and source checks. It is depth-first,
// lists each folder's entries in byte order of their names (so results never depend on
// the file system's order), holds its pending folders on the heap (a deep tree cannot
// exhaust the stack), follows a symbolic link only where it resolves inside the walked
// folder and enters no folder twice (a link or bind-mount loop ends). A file met again
// under another name (a hard link) is reported only the first time, unless the walk is
// asked for every name: a message file linked into two mailboxes is filed in both.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace vb {

class FolderWalk {
 public:
  struct Item {
    std::filesystem::path path;  // the root joined with `relative`
    std::string relative;        // path below the root, "/" between components
    std::string name;            // the last component
    bool isDirectory = false;    // after following an allowed link
    bool isRegularFile = false;  // after following an allowed link
  };
  // Returns false to end the walk at once.
  using Visit = std::function<bool(const Item&)>;
  // A folder below the root (or the root) that could not be listed, with the errno value.
  using FolderError = std::function<void(const std::filesystem::path&, int error)>;

  enum class HardLinks { firstName, everyName };

  // With skipHidden, entries whose names begin with "." are neither reported nor entered.
  explicit FolderWalk(std::filesystem::path root, bool skipHidden = true, HardLinks hardLinks = HardLinks::firstName)
      : root_(std::move(root)), skipHidden_(skipHidden), hardLinks_(hardLinks) {}

  // Visits every item below the root (not the root itself), a folder before what it holds.
  // Returns false when `visit` ended the walk. Never throws for file-system failures: an
  // entry that vanished is left out, a folder that cannot be listed goes to `folderError`.
  bool run(const Visit& visit, const FolderError& folderError = {}) const;

  // One folder's names without "." and "..", in byte order; the errno value when the folder
  // cannot be listed (what was listed before the failure stays in `names`), else 0.
  static int listNames(const std::filesystem::path& folder, std::vector<std::string>& names);

 private:
  std::filesystem::path root_;
  bool skipHidden_;
  HardLinks hardLinks_;
};

}  // namespace vb
