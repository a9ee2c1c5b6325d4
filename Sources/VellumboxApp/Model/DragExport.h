#pragma once
// Messages dragged out of a window become real .eml files that any drop target can take.
// Each window has one private drag folder, made at the first drag and removed with
// everything in it when the window goes. A message is written once and its file reused while it
// exists; erased messages and messages that cannot be read give no file.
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

  // The file with the message's archived bytes, written first when needed; none for an
  // erased message or when the message cannot be read or written.
  std::optional<QString> file(MailArchive& archive, const QString& archivePath, const MessageRow& row);
  // The drag folder; empty until the first file was asked for or when it could not be made.
  const QString& folder() const { return folder_.path(); }

 private:
  PrivateFolder folder_{QStringLiteral("Vellumbox-Drag")};
  // Written files by archive folder and message id.
  std::map<std::pair<QString, std::int64_t>, QString> written_;
};

}  // namespace vb
