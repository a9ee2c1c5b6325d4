/*
 * Makes a private folder on first use, writes new files into it and removes it on destruction.
 * path_ is set only once the folder exists, so every method can take a non-empty path_ as proof of
 * it.
 */
#include "VellumboxApp/Model/PrivateFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Support/DragFileNames.h"

namespace vb {

PrivateFolder::PrivateFolder(QString prefix) : prefix_(std::move(prefix)) {}

PrivateFolder::~PrivateFolder() {
  // The check matters: QDir with an empty path means the working directory, which would then be
  // the one removed.
  if (!path_.isEmpty()) QDir(path_).removeRecursively();
}

bool PrivateFolder::make() {
  if (!path_.isEmpty()) return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  QString base = runtime != nullptr && *runtime != '\0' ? QString::fromLocal8Bit(runtime) : QDir::tempPath();
  // mkdtemp makes a new folder of its own, readable by the user alone, or fails: never one
  // that somebody prepared.
  QByteArray pattern = QFile::encodeName(QDir(base).filePath(prefix_ + QStringLiteral("-XXXXXX")));
  // The six X are replaced in place, so from here on pattern holds the folder's real name.
  if (mkdtemp(pattern.data()) == nullptr) return false;
  ::chmod(pattern.constData(), S_IRWXU);
  path_ = QFile::decodeName(pattern);
  return true;
}

QString PrivateFolder::freePath(const std::string& name, const std::set<QString>& taken) const {
  const QDir folder(path_);
  QString path = folder.filePath(qtext(name));
  // If "photo.jpg" and "photo 2.jpg" exist, the result is "photo 3.jpg".
  for (int number = 2; QFileInfo::exists(path) || taken.contains(path); ++number)
    path = folder.filePath(qtext(numberedFileName(name, number)));
  return path;
}

QString PrivateFolder::writeFile(const std::string& name, std::string_view bytes) {
  if (!make()) return {};
  const QString path = freePath(name);
  const QByteArray local = QFile::encodeName(path);
  // O_EXCL: a file that appeared meanwhile is never overwritten or followed.
  const int file = ::open(local.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, S_IRUSR | S_IWUSR);
  if (file < 0) return {};
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t step = ::write(file, bytes.data() + written, bytes.size() - written);
    // A write may store only part of the bytes, so the loop continues from `written`; an
    // interrupted call is simply repeated.
    if (step < 0 && errno == EINTR) continue;
    if (step <= 0) break;
    written += static_cast<std::size_t>(step);
  }
  // Closing can report a write error that came late, so its result counts as well.
  const bool closed = ::close(file) == 0;
  if (written != bytes.size() || !closed) {
    ::unlink(local.constData());
    return {};
  }
  return path;
}

}  // namespace vb
