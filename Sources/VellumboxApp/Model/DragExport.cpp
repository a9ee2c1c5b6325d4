#include "VellumboxApp/Model/DragExport.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>

#include "ArchiveStore/Core/MailArchive.h"
#include "Foundation/FileIO.h"
#include "VellumboxApp/Model/EmlFiles.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Support/DragFileNames.h"

namespace vb {

DragExport::DragExport(QObject* parent) : QObject(parent) {}

DragExport& DragExport::of(QObject* window) {
  auto* exporter = window->findChild<DragExport*>(QString(), Qt::FindDirectChildrenOnly);
  if (!exporter) exporter = new DragExport(window);
  return *exporter;
}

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

std::optional<QString> DragExport::file(MailArchive& archive, const QString& archivePath, const AttachmentRow& attachment) {
  const auto key = std::make_pair(archivePath, attachment.id);
  if (const auto known = writtenAttachments_.find(key); known != writtenAttachments_.end()) {
    if (QFileInfo::exists(known->second)) return known->second;
    writtenAttachments_.erase(known);
  }
  if (!folder_.make()) return std::nullopt;
  try {
    const Bytes bytes = archive.attachmentData(attachment);
    if (bytes.empty()) return std::nullopt;
    const QString suffix = QMimeDatabase().mimeTypeForName(qtext(attachment.mimeType)).preferredSuffix();
    const QString path = folder_.freePath(
        attachmentFileName(attachment.displayName(), utf8(suffix), 0));
    fileio::writeFileAtomically(std::filesystem::path(QFile::encodeName(path).toStdString()), bytes);
    writtenAttachments_[key] = path;
    return path;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::optional<QString> DragExport::file(const std::string& id, const std::string& filename, const Bytes& data) {
  if (const auto known = writtenEmbedded_.find(id); known != writtenEmbedded_.end()) {
    if (QFileInfo::exists(known->second)) return known->second;
    writtenEmbedded_.erase(known);
  }
  if (!folder_.make()) return std::nullopt;
  // Equal names from two containers get two files: the second is numbered.
  const QString path = folder_.freePath(attachmentFileName(filename, "", 0));
  try {
    fileio::writeFileAtomically(std::filesystem::path(QFile::encodeName(path).toStdString()), data);
  } catch (const std::exception&) {
    return std::nullopt;
  }
  writtenEmbedded_[id] = path;
  return path;
}

}  // namespace vb
