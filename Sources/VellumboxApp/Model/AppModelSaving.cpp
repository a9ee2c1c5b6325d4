// Saving stored messages and attachments as files, byte for byte as the archive keeps
// them, where the window's file dialogs chose. Nothing here is journalled.
#include <QDir>
#include <QFileInfo>

#include "ArchiveStore/Core/MailArchive.h"
#include "Foundation/FileIO.h"
#include "VellumboxApp/Model/AppModel.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Support/Localisation.h"

namespace vb {

namespace {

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
  setStatusLine(filledText(VB_TRANSLATE("Vellumbox", "Saved %@"), {attachment.displayName()}));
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
  setStatusLine(filledText(VB_TRANSLATE("Vellumbox", "Saved %@"), {utf8(QFileInfo(path).fileName())}));
}

}  // namespace vb
