// Saving stored messages and attachments as files, byte for byte as the archive keeps
// them, where the window's file dialogs chose. Nothing here is journalled.
#include <QDir>
#include <QFileInfo>

#include "ArchiveStore/Core/MailArchive.h"
#include "Foundation/FileIO.h"
#include "VellumboxApp/Model/AppModel.h"
#include "VellumboxApp/Model/ArchiveWork.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Support/Localisation.h"

namespace vb {

namespace {

std::filesystem::path localPath(const QString& path) { return std::filesystem::path(utf8(path)); }

}  // namespace

void AppModel::saveAttachment(const AttachmentRow& attachment, const QString& path) {
  runOnArchive(
      *this,
      [attachment, to = localPath(path)](MailArchive& archive, const ArchiveReader&) {
        fileio::writeFileAtomically(to, archive.attachmentData(attachment));
      },
      [this, name = attachment.displayName()](const BackgroundOutcome<void>& outcome) {
        if (alertedFailure(*this, outcome)) return;
        setStatusLine(filledText(VB_TRANSLATE("Vellumbox", "Saved %@"), {name}));
      });
}

void AppModel::saveSelectedMessageAsEML(const QString& path) {
  if (!selectedMessageID_) return;
  // A message that cannot be read says so (it is missing, erased or damaged): saving it
  // must never end in silence.
  runOnArchive(
      *this,
      [id = *selectedMessageID_, to = localPath(path)](MailArchive& archive, const ArchiveReader&) {
        fileio::writeFileAtomically(to, archive.rawMessage(id));
      },
      [this, name = utf8(QFileInfo(path).fileName())](const BackgroundOutcome<void>& outcome) {
        if (alertedFailure(*this, outcome)) return;
        setStatusLine(filledText(VB_TRANSLATE("Vellumbox", "Saved %@"), {name}));
      });
}

}  // namespace vb
