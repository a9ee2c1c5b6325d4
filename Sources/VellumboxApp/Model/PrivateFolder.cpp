#include "VellumboxApp/Model/PrivateFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Support/DragFileNames.h"

namespace vb {

PrivateFolder::PrivateFolder(QString prefix) : prefix_(std::move(prefix)) {}

PrivateFolder::~PrivateFolder() {
  if (!path_.isEmpty()) QDir(path_).removeRecursively();
}

bool PrivateFolder::make() {
  if (!path_.isEmpty()) return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  QString base = runtime != nullptr && *runtime != '\0' ? QString::fromLocal8Bit(runtime) : QDir::tempPath();
  // mkdtemp makes a new folder of its own, readable by the user alone, or fails: never one
  // that somebody prepared.
  QByteArray pattern = QFile::encodeName(QDir(base).filePath(prefix_ + QStringLiteral("-XXXXXX")));
  if (mkdtemp(pattern.data()) == nullptr) return false;
  ::chmod(pattern.constData(), S_IRWXU);
  path_ = QFile::decodeName(pattern);
  return true;
}

QString PrivateFolder::freePath(const std::string& name) const {
  const QDir folder(path_);
  QString path = folder.filePath(qtext(name));
  for (int number = 2; QFileInfo::exists(path); ++number) path = folder.filePath(qtext(numberedFileName(name, number)));
  return path;
}

}  // namespace vb
