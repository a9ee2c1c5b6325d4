#include "VellumboxApp/Model/DragExport.h"

#include <QDir>
#include <QFileInfo>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

#include "ArchiveStore/Core/MailArchive.h"
#include "VellumboxApp/Model/EmlFiles.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Support/DragFileNames.h"

namespace vb {

DragExport::DragExport(QObject* parent) : QObject(parent) {}

DragExport::~DragExport() {
  if (!folder_.isEmpty()) QDir(folder_).removeRecursively();
}

bool DragExport::makeFolder() {
  if (!folder_.isEmpty()) return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  QString base = runtime != nullptr && *runtime != '\0' ? QString::fromLocal8Bit(runtime) : QDir::tempPath();
  // mkdtemp makes a new folder of its own, readable by the user alone, or fails: never one
  // that somebody prepared.
  QByteArray pattern = QFile::encodeName(QDir(base).filePath(QStringLiteral("Vellumbox-Drag-XXXXXX")));
  if (mkdtemp(pattern.data()) == nullptr) return false;
  ::chmod(pattern.constData(), S_IRWXU);
  folder_ = QFile::decodeName(pattern);
  return true;
}

QString DragExport::freePath(const std::string& name) const {
  const QDir folder(folder_);
  QString path = folder.filePath(qtext(name));
  for (int number = 2; QFileInfo::exists(path); ++number) path = folder.filePath(qtext(numberedFileName(name, number)));
  return path;
}

std::optional<QString> DragExport::file(MailArchive& archive, const QString& archivePath, const MessageRow& row) {
  if (row.erased) return std::nullopt;
  const auto key = std::make_pair(archivePath, row.id);
  if (const auto known = written_.find(key); known != written_.end()) {
    if (QFileInfo::exists(known->second)) return known->second;
    written_.erase(known);
  }
  if (!makeFolder()) return std::nullopt;
  Bytes bytes;
  try {
    bytes = archive.rawMessage(row);
  } catch (const std::exception&) {
    return std::nullopt;
  }
  const QString path = freePath(dragFileName(row.subject));
  if (!writeEmlFile(path, bytes, row.sentAt)) return std::nullopt;
  written_[key] = path;
  return path;
}

}  // namespace vb
