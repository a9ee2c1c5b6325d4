#pragma once
// Messages dragged out of a window become real .eml files that any drop target can take;
// attachments become files of their decoded content under their own names.
// Each window has one private drag folder, made at the first drag and removed with
// everything in it when the window goes. A message is written once and its file reused while it
// exists; erased messages, messages that cannot be read and empty attachments give no file.
#include <QObject>
#include <QString>
#include <map>
#include <optional>
#include <utility>

#include "ArchiveStore/Catalog/CatalogRows.h"
#include "VellumboxApp/Model/PrivateFolder.h"

namespace vb {

class MailArchive;

class DragExport final : public QObject {
  Q_OBJECT

 public:
  explicit DragExport(QObject* parent = nullptr);
  // The exporter of the window `window`, made at first use and removed with it.
  static DragExport& of(QObject* window);

  // The file with the message's archived bytes, written first when needed; none for an
  // erased message or when the message cannot be read or written.
  std::optional<QString> file(MailArchive& archive, const QString& archivePath, const MessageRow& row);
  // The file with the attachment's decoded content, under its display name (given the
  // extension of its MIME type when it has none); none when it cannot be read or written or
  // is empty.
  std::optional<QString> file(MailArchive& archive, const QString& archivePath, const AttachmentRow& attachment);
  // The file of a file unpacked from a container (a TNEF attachment), known by its `id`
  // within the shown message; written once while it exists. None when it cannot be written.
  std::optional<QString> file(const std::string& id, const std::string& filename, const Bytes& data);
  // The drag folder; empty until the first file was asked for or when it could not be made.
  const QString& folder() const { return folder_.path(); }

 private:
  PrivateFolder folder_{QStringLiteral("Vellumbox-Drag")};
  // Written files by archive folder and message id.
  std::map<std::pair<QString, std::int64_t>, QString> written_;
  // Written attachment files by archive folder and attachment id.
  std::map<std::pair<QString, std::int64_t>, QString> writtenAttachments_;
  // Written unpacked files by their id.
  std::map<std::string, QString> writtenEmbedded_;
};

}  // namespace vb
