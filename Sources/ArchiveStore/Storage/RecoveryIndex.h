#pragma once
// The recovery index beside each pack ("%08d.idx"): one tab-separated UTF-8 line per
// record with what the catalog needs and the pack bytes do not hold. Lines are only
// appended; the reader skips what it cannot parse.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Foundation/Date.h"
#include "Foundation/FileIO.h"

namespace vb {

class RecoveryIndex {
 public:
  enum class Kind { message, blob };
  // "m" and "b"; any other text gives no kind.
  static std::string_view rawValue(Kind kind) { return kind == Kind::message ? "m" : "b"; }
  static std::optional<Kind> kindFromRaw(std::string_view raw) {
    if (raw == "m") return Kind::message;
    if (raw == "b") return Kind::blob;
    return std::nullopt;
  }

  struct Entry {
    Kind kind = Kind::message;
    std::int64_t offset = 0;
    std::string hash;
    std::string folder;
    std::string account;
    std::optional<std::int64_t> uid;
    std::string flags;
    std::optional<Date> internalDate;
    std::string retentionClass;
    std::optional<std::string> contentHash;
    std::int64_t encodedSize = 0;
    std::optional<std::string> recipe;
    std::optional<std::int64_t> blockMember;
    // The catalog id the message had when it was stored (an eleventh field of a message
    // line, which readers of ten fields ignore). A rebuild gives the message this id
    // again, so that its content key and erasure record, kept under that id, still
    // belong to it. Absent in lines written before the field existed.
    std::optional<std::int64_t> messageID;
    friend bool operator==(const Entry&, const Entry&) = default;
  };

  // A writer without a file: appends do nothing.
  RecoveryIndex() = default;
  // Opens (creating when missing) the index of the given pack for appending. A line
  // left half written by an earlier failure or crash is cut off first, so that new
  // lines never merge with it.
  explicit RecoveryIndex(const std::filesystem::path& packPath);

  static std::filesystem::path indexPath(const std::filesystem::path& packPath);
  const std::filesystem::path& path() const { return path_; }
  bool hasHandle() const { return handle_ != nullptr; }

  // One line each; a write that fails is cut back to the previous line end and thrown.
  void appendMessage(std::int64_t offset, std::string_view hash, std::string_view folder,
                     std::string_view account, std::optional<std::int64_t> uid,
                     std::string_view flags, std::optional<Date> internalDate,
                     std::string_view retentionClass, std::optional<std::int64_t> blockMember,
                     std::optional<std::int64_t> messageID = std::nullopt);
  void appendBlob(std::int64_t offset, std::string_view hash,
                  const std::optional<std::string>& contentHash, std::int64_t encodedSize,
                  const std::optional<std::string>& recipe);
  // fsync; errors ignored.
  void synchronize();
  // Closes the shared handle; errors ignored.
  void close();

  // Calls visit for every valid complete line in file order and returns the number of
  // complete lines that could not be read (damaged, not a torn last line, which a crash
  // leaves). A missing file, or one that cannot be opened, gives no entries; a read error
  // (logged) ends the read with the lines before it. Only the visitor's exception is thrown.
  static std::int64_t read(const std::filesystem::path& packPath,
                           const std::function<void(const Entry&)>& visit);

  static std::string escape(std::string_view text);
  static std::string unescape(std::string_view text);

 private:
  void appendLine(const std::string& line);

  std::filesystem::path path_;
  // Copies share the handle.
  std::shared_ptr<fileio::FileDescriptor> handle_;
};

}  // namespace vb
