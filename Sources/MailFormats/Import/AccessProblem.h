#pragma once
// A file or folder an import source holds that this program may not read, with what the
// user has to change. On Linux only file permissions and ownership stop a reader, so the
// check reports filePermissions; the remedies of the desktop platforms' privacy
// protection remain as values for callers that present a problem found elsewhere.
#include <array>
#include <optional>
#include <string>
#include <system_error>

namespace vb {

struct AccessProblem {
  enum class Remedy { fullDiskAccess, filesAndFolders, filePermissions };
  static constexpr std::array allRemedies{Remedy::fullDiskAccess, Remedy::filesAndFolders, Remedy::filePermissions};

  std::string path;  // absolute path of what cannot be read: the source or an item inside it
  Remedy remedy = Remedy::filePermissions;

  // The settings page that lifts the obstacle; nothing for filePermissions.
  std::optional<std::string> settingsURL() const;
  // An English sentence naming the path and the remedy.
  std::string explanation() const;

  // EACCES or EPERM.
  static bool isPermissionDenied(const std::error_code& error);
  static bool isPermissionDenied(int errnoValue) { return isPermissionDenied(std::error_code(errnoValue, std::generic_category())); }

  friend bool operator==(const AccessProblem&, const AccessProblem&) = default;
};

}  // namespace vb
