#pragma once
// Files that leave the archive for a moment — dragged out, previewed, handed to another
// program — are written into a folder of our own: made fresh and private (0700) under
// $XDG_RUNTIME_DIR (or the temporary folder when that is unset) when first needed, and
// removed with everything in it when its owner goes.
#include <QString>
#include <set>
#include <string>
#include <string_view>

namespace vb {

class PrivateFolder {
 public:
  // `prefix` names the folder, e.g. "Vellumbox-Drag" gives "Vellumbox-Drag-a1B2c3".
  explicit PrivateFolder(QString prefix);
  ~PrivateFolder();
  PrivateFolder(const PrivateFolder&) = delete;
  PrivateFolder& operator=(const PrivateFolder&) = delete;

  // Makes the folder unless it exists; false when it could not be made.
  bool make();
  // The folder; empty until made.
  const QString& path() const { return path_; }
  // A path in the folder not taken yet, neither by a file nor in `taken`, for the already
  // cleaned file name `name`: the name itself, or "name 2.ext", "name 3.ext", … Needs the
  // folder made.
  QString freePath(const std::string& name, const std::set<QString>& taken = {}) const;
  // Writes `bytes` as a new file under freePath(name), readable and writable by the user
  // alone (never executable), making the folder first; the file's path, or empty when it
  // could not be written (nothing is left behind then).
  QString writeFile(const std::string& name, std::string_view bytes);

 private:
  QString prefix_;
  QString path_;
};

}  // namespace vb
