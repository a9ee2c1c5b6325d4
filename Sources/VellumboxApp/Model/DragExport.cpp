#include "VellumboxApp/Model/DragExport.h"

#include <QFileInfo>

#include "ArchiveStore/Core/MailArchive.h"
#include "VellumboxApp/Model/EmlFiles.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Support/DragFileNames.h"

namespace vb {

DragExport::DragExport(QObject* parent) : QObject(parent) {}

std::optional<QString> DragExport::file(MailArchive& archive, const QString& archivePath, const MessageRow& row) {
  if (row.erased) return std::nullopt;
  const auto key = std::make_pair(archivePath, row.id);
  if (const auto known = written_.find(key); known != written_.end()) {
    if (QFileInfo::exists(known->second)) return known->second;
    written_.erase(known);
  }
  if (!folder_.make()) return std::nullopt;
  Bytes bytes;
  try {
    bytes = archive.rawMessage(row);
  } catch (const std::exception&) {
    return std::nullopt;
  }
  const QString path = folder_.freePath(dragFileName(row.subject));
  if (!writeEmlFile(path, bytes, row.sentAt)) return std::nullopt;
  written_[key] = path;
  return path;
}

}  // namespace vb
