// Saving stored messages and attachments as files, byte for byte as the archive keeps
// them, where the window's file dialogs chose. Nothing here is journalled.
#include <QDir>
#include <QFileInfo>

#include "ArchiveStore/Core/MailArchive.h"
#include "ArchiveStore/Export/PortableExport.h"
#include "Foundation/FileIO.h"
#include "VellumboxApp/Model/AppModel.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Support/Localisation.h"

namespace vb {

namespace {

std::string emlBaseName(const MessageRow& row) {
  return PortableExport::safeFileName(row.subject.empty() ? std::string("message") : row.subject);
}

std::filesystem::path localPath(const QString& path) { return std::filesystem::path(utf8(path)); }

}  // namespace

void AppModel::saveAttachment(const AttachmentRow& attachment, const QString& path) {
  if (!archive_) return;
  try {
    fileio::writeFileAtomically(localPath(path), archive_->attachmentData(attachment));
  } catch (const std::exception& error) {
    setErrorMessage(qtext(localised(error)));
    return;
  }
  setStatusLine(QStringLiteral("Saved ") + qtext(attachment.displayName()));
}

std::vector<MessageRow> AppModel::contextTargets(const MessageRow& row) const {
  if (selectedMessageIDs_.size() >= 2 && selectedMessageIDs_.count(row.id) != 0)
    return selectedRows(messages_, selectedMessageIDs_);
  return {row};
}

void AppModel::saveMessagesAsEML(const std::vector<MessageRow>& rows, const QString& folder) {
  if (!archive_ || rows.empty()) return;
  std::set<QString> used;
  std::int64_t saved = 0;
  std::int64_t failed = 0;
  for (const MessageRow& row : rows) {
    const QString base = qtext(emlBaseName(row));
    QString name = base + QStringLiteral(".eml");
    for (int n = 2; used.count(name.toLower()) != 0; ++n) name = base + QStringLiteral(" %1.eml").arg(n);
    used.insert(name.toLower());
    try {
      fileio::writeFileAtomically(localPath(QDir(folder).filePath(name)), archive_->rawMessage(row));
      ++saved;
    } catch (const std::exception&) {
      // An erased or unreadable message is counted; the rest of the batch is still saved.
      ++failed;
    }
  }
  if (failed > 0)
    setStatusLine(QStringLiteral("Saved %1 messages, %2 failed").arg(saved).arg(failed));
  else
    setStatusLine(QStringLiteral("Saved %1 messages to ").arg(saved) + QFileInfo(folder).fileName());
}

void AppModel::saveSelectedMessageAsEML(const QString& path) {
  if (!archive_ || !selectedMessageID_) return;
  std::optional<MessageRow> row;
  try {
    row = archive_->catalog().message(*selectedMessageID_);
  } catch (const std::exception&) {
    return;
  }
  if (!row) return;
  try {
    fileio::writeFileAtomically(localPath(path), archive_->rawMessage(*row));
  } catch (const std::exception& error) {
    setErrorMessage(qtext(localised(error)));
    return;
  }
  setStatusLine(QStringLiteral("Saved ") + QFileInfo(path).fileName());
}

void AppModel::exportMessages(const std::vector<MessageRow>& rows) {
  std::set<std::int64_t> ids;
  for (const MessageRow& row : rows) ids.insert(row.id);
  setSelectedMessageIDs(ids);
  setSheet(AppSheet::exportMessages);
}

}  // namespace vb
