/*
 * Finds out whether an import source is refused to this program and words the advice for the user.
 * SourceDetector::accessProblem() decides by opening and reading, not by looking at mode bits, and
 * samples only a part of a folder. Only denials count: a missing source or another error gives no
 * problem.
 */
#include "MailFormats/Import/AccessProblem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "Foundation/FileIO.h"
#include "MailFormats/Import/FolderWalk.h"
#include "MailFormats/Import/SourceDetector.h"

namespace vb {

namespace fs = std::filesystem;

std::optional<std::string> AccessProblem::settingsURL() const {
  switch (remedy) {
    case Remedy::fullDiskAccess:
      return "x-apple.systempreferences:com.apple.preference.security?Privacy_AllFiles";
    case Remedy::filesAndFolders:
      return "x-apple.systempreferences:com.apple.preference.security?Privacy_FilesAndFolders";
    case Remedy::filePermissions:
      break;
  }
  return std::nullopt;
}

std::string AccessProblem::explanation() const {
  switch (remedy) {
    case Remedy::fullDiskAccess:
      return "macOS does not let this program read " + path +
             ". Give the program that runs it Full Disk Access "
             "in System Settings > Privacy & Security > Full Disk Access, then run it again.";
    case Remedy::filesAndFolders:
      return "macOS does not let this program read " + path +
             ". Allow it in System Settings > Privacy & Security "
             "> Files and Folders, then run it again.";
    case Remedy::filePermissions:
      break;
  }
  return path + " cannot be read: its permissions do not allow it.";
}

bool AccessProblem::isPermissionDenied(const std::error_code& error) {
  // Comparing with std::errc matches by meaning, so codes of the system category are recognised as
  // well as generic ones.
  return error == std::errc::permission_denied || error == std::errc::operation_not_permitted;
}

namespace {

constexpr int maximumFilesProbed = 3;
constexpr int maximumItemsSeen = 2000;

// Opens the file and reads at most one byte; the errno value of a failure, else 0.
int probe(const fs::path& file) {
  // O_NONBLOCK keeps a named pipe without a writer from hanging the check, and O_NOCTTY keeps a
  // terminal from becoming the controlling one.
  fileio::FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (!fd) return errno;
  char byte;
  while (::read(fd.get(), &byte, 1) < 0) {
    // An interrupted read is tried again. EAGAIN means that no data is waiting, not that access is
    // refused, so it counts as readable, as does an empty file.
    if (errno != EINTR) return errno == EAGAIN ? 0 : errno;
  }
  return 0;
}

AccessProblem problemAt(const fs::path& path) {
  std::error_code ec;
  fs::path absolute = fs::absolute(path, ec);
  // Normalising works on the text alone, so it needs no access: "/a/./b/../c" becomes "/a/c". If
  // no absolute path can be formed, the given one is used.
  return AccessProblem{(ec ? path : absolute).lexically_normal().string(), AccessProblem::Remedy::filePermissions};
}

}  // namespace

std::optional<AccessProblem> SourceDetector::accessProblem(const fs::path& location) {
  struct stat status {};
  if (::stat(location.c_str(), &status) != 0) {
    // A folder on the way that may not be searched hides the source: that is a denial too.
    if (AccessProblem::isPermissionDenied(errno)) return problemAt(location);
    return std::nullopt;
  }
  if (!S_ISDIR(status.st_mode)) {
    if (AccessProblem::isPermissionDenied(probe(location))) return problemAt(location);
    return std::nullopt;
  }
  // Holds the first denial found, whether of a file or a folder; later ones do not replace it.
  std::optional<fs::path> denied;
  int filesProbed = 0, itemsSeen = 0;
  FolderWalk(location).run(
      [&](const FolderWalk::Item& item) {
        if (denied) return false;
        if (item.isRegularFile) {
          ++filesProbed;
          if (AccessProblem::isPermissionDenied(probe(item.path))) {
            denied = item.path;
            return false;
          }
          // After three files that raised no denial the answer is taken as good enough, which
          // keeps the check short on large sources.
          if (filesProbed == maximumFilesProbed) return false;
        }
        return ++itemsSeen < maximumItemsSeen;
      },
      [&](const fs::path& folder, int error) {
        // A folder that fails for another reason is passed over.
        if (!denied && AccessProblem::isPermissionDenied(error)) denied = folder;
      });
  if (denied) return problemAt(*denied);
  return std::nullopt;
}

}  // namespace vb
