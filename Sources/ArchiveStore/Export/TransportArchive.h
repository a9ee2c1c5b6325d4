#pragma once
// A folder wrapped into one ZIP file for handing over, with a SHA-256 checksum file beside
// it ("<zip>.sha256", one line "<64 hex>  <zip file name>") that `sha256sum -c` reads.
// The ZIP keeps the folder itself as its top-level directory; it is written by bsdtar
// (libarchive) run as a child process with an argument vector.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "Foundation/LocalizedMessage.h"

namespace vb {

class TransportArchive {
 public:
  struct Result {
    std::filesystem::path url;
    std::int64_t bytes = 0;          // size of the ZIP, 0 when it cannot be read
    std::int64_t originalBytes = 0;  // the folder's regular files before wrapping
    std::string sha256;              // of the ZIP, 64 lower-case hex digits
    double ratio() const { return originalBytes > 0 ? static_cast<double>(bytes) / static_cast<double>(originalBytes) : 1.0; }
  };

  class Failure : public TranslatableError {
   public:
    enum class Kind { toolFailed, notStarted, notADirectory };
    // "Could not write the .zip (<tool> exited <status>): <text>", without ": <text>" when
    // the tool said nothing.
    static Failure toolFailed(int status, const std::string& text);
    // "Could not write the .zip (<tool> could not be started): <reason>": the archiver never ran,
    // so there is no exit status to tell.
    static Failure notStarted(const std::string& reason);
    // "<name> is not a folder, so there is nothing to wrap"
    static Failure notADirectory(const std::filesystem::path& url);
    Kind kind() const { return kind_; }

   private:
    Failure(Kind kind, LocalizedMessage message) : TranslatableError(std::move(message)), kind_(kind) {}
    Kind kind_;
  };

  static constexpr const char* archiver = "/usr/bin/bsdtar";

  // Wraps the folder into `to` (none: "<folder>.zip" beside it), replacing a file there,
  // then writes the checksum file atomically. `progress` receives status texts. Throws
  // Failure, or fileio::IOError for a checksum that cannot be read or written (the ZIP
  // then stays without checksum file).
  static Result zip(const std::filesystem::path& folder, const std::optional<std::filesystem::path>& to = std::nullopt,
                    const std::function<void(const std::string&)>& progress = {});

  // The logical sizes of the regular files below a folder (hidden ones included, links
  // not followed); 0 when it cannot be walked.
  static std::int64_t directorySize(const std::filesystem::path& folder);

  // The file's SHA-256 as 64 lower-case hex digits, read in 4 MiB chunks. Throws
  // fileio::IOError.
  static std::string sha256(const std::filesystem::path& file);
};

}  // namespace vb
