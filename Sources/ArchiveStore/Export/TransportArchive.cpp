/*
 * Packs a folder into a ZIP by running bsdtar as a child process, then hashes the finished file
 * and leaves the digest in a checksum file beside it. zip() drives everything and the order of its
 * steps matters: the old ZIP goes first, an empty owner-only file takes its place, the archiver
 * fills that file, and only then can it be hashed and measured. Three cases become a Failure with
 * a translatable message: no folder, an archiver that cannot start, and a nonzero exit status.
 * Trouble with the files themselves surfaces as fileio::IOError. No state is kept between calls.
 */
#include "ArchiveStore/Export/TransportArchive.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "ArchiveStore/Schedule/ProgramRunner.h"
#include "Foundation/FileIO.h"
#include "Foundation/SHA256.h"
#include "Foundation/Unicode.h"

namespace vb {

namespace fs = std::filesystem;

TransportArchive::Failure TransportArchive::Failure::toolFailed(int status, const std::string& text) {
  if (text.empty())
    return {Kind::toolFailed, LocalizedMessage("Could not write the .zip (bsdtar exited %@)", std::to_string(status))};
  return {Kind::toolFailed,
          LocalizedMessage("Could not write the .zip (bsdtar exited %1$@): %2$@", std::to_string(status), text)};
}

TransportArchive::Failure TransportArchive::Failure::notStarted(const std::string& reason) {
  return {Kind::notStarted, LocalizedMessage("Could not write the .zip (bsdtar could not be started): %@", reason)};
}

TransportArchive::Failure TransportArchive::Failure::notADirectory(const fs::path& url) {
  // A trailing slash survives normalisation and leaves the filename empty: "/a/mail/" becomes
  // "/a/mail" through parent_path, so the message names "mail" and not an empty string.
  fs::path normal = url.lexically_normal();
  if (normal.filename().empty()) normal = normal.parent_path();
  return {Kind::notADirectory,
          LocalizedMessage("%@ is not a folder, so there is nothing to wrap", normal.filename().string())};
}

std::int64_t TransportArchive::directorySize(const fs::path& folder) { return fileio::directorySize(folder); }

std::string TransportArchive::sha256(const fs::path& file) {
  fileio::FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd) {
    // errno is saved first, because building the message allocates and may overwrite it.
    const int error = errno;
    throw fileio::IOError("cannot open " + file.string() + ": " + std::strerror(error), error);
  }
  SHA256Hasher hasher;
  std::int64_t offset = 0;
  for (;;) {
    // The offset advances by what was really read, so a chunk shorter than 4 MiB does no harm;
    // only an empty one ends the loop. An empty file gives the digest of zero bytes.
    Bytes chunk = fileio::readAt(fd.get(), offset, 4 << 20, file.string());
    if (chunk.empty()) break;
    offset += static_cast<std::int64_t>(chunk.size());
    hasher.update(chunk);
  }
  return digestHex(hasher.finish());
}

TransportArchive::Result TransportArchive::zip(const fs::path& folder, const std::optional<fs::path>& to,
                                               const std::function<void(const std::string&)>& progress) {
  std::error_code ec;
  // With the error code overload, a path that is missing or cannot be examined is reported as not
  // a folder instead of throwing a filesystem_error.
  if (!fs::is_directory(folder, ec)) throw Failure::notADirectory(folder);
  // Without this step "/a/mail/" would give "/a/mail/.zip", inside the folder; with it the default
  // is "/a/mail.zip".
  fs::path source = folder.lexically_normal();
  if (source.filename().empty()) source = source.parent_path();
  const fs::path zipPath = to ? *to : fs::path(source.string() + ".zip");
  // A file left in place would make the exclusive creation below fail. The error code is ignored
  // here because that creation reports whatever could not be removed.
  fs::remove(zipPath, ec);

  Result result;
  result.url = zipPath;
  if (progress) progress("Measuring " + source.filename().string());
  result.originalBytes = directorySize(source);
  if (progress) progress("Writing " + zipPath.filename().string());

  // Run from the folder's parent so that the folder is the ZIP's top-level directory; a
  // name that starts with "-" is passed as a path so that it cannot read as an option.
  std::string name = source.filename().string();
  if (!name.empty() && name.front() == '-') name = "./" + name;
  // A bare relative name such as "mail" has no parent path, and -C needs a directory, so "."
  // stands in.
  const fs::path parent = source.has_parent_path() ? source.parent_path() : fs::path(".");
  // An archiver that is missing or may not be run never starts, so it has no exit status
  // to tell: said as such, before anything is written.
  if (::access(archiver, X_OK) != 0) {
    const int error = errno;
    throw Failure::notStarted(std::strerror(error));
  }
  // Made owner-only before the archiver writes into it, which keeps the file's mode.
  if (!fileio::createFileExclusively(zipPath, ByteView(), fileio::privateFileMode))
    throw fileio::IOError("cannot create " + zipPath.string() + ": it exists already", EEXIST);
  ProcessRunner runner;
  // The ZIP path is made absolute because -C changes the archiver's directory, against which a
  // relative path could be resolved.
  const ProgramResult run =
      runner.run(archiver, {"--format", "zip", "-c", "-f", fs::absolute(zipPath).string(), "-C", parent.string(), name});
  // Trimming turns output of mere white space into an empty text, which selects the message
  // without a trailing colon.
  if (run.status != 0) throw Failure::toolFailed(run.status, unicode::trimmed(run.output));

  if (progress) progress("Checksumming " + zipPath.filename().string());
  result.sha256 = sha256(zipPath);
  const auto size = fs::file_size(zipPath, ec);
  // A size that cannot be read is reported as 0 and does not fail the export, since the ZIP has
  // already been hashed.
  result.bytes = ec ? 0 : static_cast<std::int64_t>(size);
  // Only the file name is recorded, without its directory, so the pair can be moved together and
  // checked from wherever it lies.
  const std::string line = result.sha256 + "  " + zipPath.filename().string() + "\n";
  fileio::writeFileAtomically(fs::path(zipPath.string() + ".sha256"), line, fileio::privateFileMode);
  return result;
}

}  // namespace vb
