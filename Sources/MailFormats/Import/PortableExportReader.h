#pragma once
// Reads a portable export of this program again: "reimport-manifest.json" at the top of
// the export folder lists each message file with the mailbox, flags and internal date it
// had, and the messages are yielded in the manifest's order, one for every entry (an entry
// naming a file again yields it again). An entry can name only a file inside the export
// folder: absolute paths and a ".." that leaves the folder are refused, and symbolic links
// are resolved on both sides before that is checked.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Foundation/Date.h"
#include "MailFormats/Import/MessageImporter.h"

namespace vb {

class PortableExportReader final : public MessageImporter {
 public:
  static constexpr std::string_view manifestName = "reimport-manifest.json";
  // A manifest's text is read whole, and its entries are taken out as it is parsed,
  // without building it as a JSON value: a manifest of hundreds of thousands of messages
  // costs its text and its entries (a couple of hundred bytes each), within half a
  // gigabyte, and a longer text is refused before it is read.
  static constexpr std::size_t maximumManifestBytes = std::size_t{96} << 20;
  // What a reader that builds a manifest as a JSON value may build of it.
  static constexpr std::size_t maximumManifestHeapBytes = std::size_t{320} << 20;
  // The deepest nesting of arrays and objects a manifest may hold: the export writes four
  // levels; a text nested deeper is refused as it is parsed, before it costs memory by
  // its depth.
  static constexpr std::size_t maximumManifestDepth = 64;

  struct Manifest {
    struct Entry {
      std::string file;                 // relative to the export folder, "/" between components
      std::string folder;               // mailbox path; empty stands for INBOX
      std::vector<std::string> flags;   // "\Seen" and the like, as written
      std::optional<Date> internalDate;
      friend bool operator==(const Entry&, const Entry&) = default;
    };
    std::vector<Entry> messages;
  };

  explicit PortableExportReader(std::filesystem::path root);

  const std::filesystem::path& root() const { return root_; }

  // "Portable export: " and the folder's last path component.
  std::string displayName() const override;
  // The number of manifest entries (read anew each time); -1 when the manifest cannot be
  // read or decoded.
  std::int64_t estimatedCount() const override;
  // Fails with ImportError::damagedManifest when the manifest cannot be read or decoded
  // (see readManifest); with ImportError::unreadable naming the entry's "file" as listed when it
  // leads outside the folder, and naming the file's path when it cannot be read. Messages
  // before the failing entry have been delivered by then.
  void forEachMessage(const Body& body) const override;
  // The same walk, with a file larger than largestMessage() refused by its size and named
  // with its place through `unreadable`, and the walk going on. An entry that ends the
  // walk (a file missing, unreadable or outside the folder) is reported there too, with
  // where the walk stopped and how many entries it left unread, and the walk returns.
  void forEachMessage(const Body& body, const Unreadable& unreadable) const override;

  // The manifest of the export folder `root`. Throws ImportError::damagedManifest, naming
  // the manifest and its fault, when it is missing, no regular file, unreadable, larger
  // than maximumManifestBytes, nested deeper than maximumManifestDepth, or not a JSON
  // object whose "messages" entries each hold a text "file" and "folder", an optional list
  // of texts "flags" and an optional number "internalDate".
  static Manifest readManifest(const std::filesystem::path& root);
  // Whether anything named like a manifest lies in the folder: the folder is then a
  // portable export, read as one or refused, never taken for another kind of source.
  static bool holdsManifest(const std::filesystem::path& root);
  // The manifest and the message files it lists; nothing more when it cannot be read.
  std::optional<std::vector<std::filesystem::path>> claimedFiles() const override;

 private:
  void walk(const Body& body, const Unreadable& unreadable, bool reporting) const;

  std::filesystem::path root_;
};

}  // namespace vb
