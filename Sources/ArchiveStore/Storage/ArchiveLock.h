#pragma once
// The archive's inter-process write lock: an exclusive, non-blocking flock on
// <archive>/lock, held while the archive is open for writing, with a small JSON record
// of the holder so that a refused opener can say who has the archive open.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "Foundation/Date.h"

namespace vb {

class ArchiveLock {
 public:
  struct Holder {
    std::int32_t processID = 0;
    std::string hostName;
    std::string userName;
    Date acquiredAt;
    std::string application;

    // "Archiver (process 4711) on studio, as clerk"
    std::string description() const;
    // Compact JSON, ISO 8601 date in whole seconds.
    std::string jsonText() const;
    static std::optional<Holder> fromJSONText(std::string_view text);

    friend bool operator==(const Holder&, const Holder&) = default;
  };

  // Takes the lock and writes this process's holder record. Throws
  // ArchiveError::lockedByAnother (with the holder's text when the record is readable)
  // or ArchiveError::lockUnavailable (the lock file cannot be opened or created).
  explicit ArchiveLock(const std::filesystem::path& archiveFolder);
  // Empties the record, releases the lock and closes the file.
  ~ArchiveLock();
  ArchiveLock(const ArchiveLock&) = delete;
  ArchiveLock& operator=(const ArchiveLock&) = delete;

  // True when the file system refused the lock for a reason other than another holder.
  bool unsupported() const { return unsupported_; }
  const std::optional<std::string>& unsupportedReason() const { return unsupportedReason_; }
  const std::filesystem::path& path() const { return path_; }

  // The record in a lock file; none when missing, unreadable, empty or not a record.
  static std::optional<Holder> readHolder(const std::filesystem::path& lockFile);

 private:
  void write(const Holder& holder);

  int descriptor_ = -1;
  std::filesystem::path path_;
  bool unsupported_ = false;
  std::optional<std::string> unsupportedReason_;
};

}  // namespace vb
