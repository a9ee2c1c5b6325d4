// What the reading pane offers for the shown message, and the erasure it confirms.
#include "ArchiveStore/Core/MailArchive.h"
#include "VellumboxApp/Model/AppModel.h"
#include "VellumboxApp/Model/ArchiveWork.h"
#include "VellumboxApp/Model/MessageDetail.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Support/Localisation.h"

namespace vb {

bool AppModel::shownMessageHasHTML() const { return detail_ && detail_->html && !detail_->html->empty(); }

// Only a crypto-shredding archive can erase, and neither a held nor an erased message.
bool AppModel::shownMessageErasable() const {
  return detail_ && archive_ && !archive_->isReadOnly() && archive_->manifest().policy.cryptoShreddingEnabled &&
         !detail_->onHold && !detail_->row.erased;
}

void AppModel::eraseSelectedMessage(const QString& typedReason, const QString& typedRequester) {
  if (!archive_ || !selectedMessageID_) return;
  const std::int64_t id = *selectedMessageID_;
  const std::string reason = utf8(typedReason), requester = utf8(typedRequester);
  runOnArchive(
      *this,
      [id, reason, requester](MailArchive& archive, const ArchiveReader&) { archive.eraseMessage(id, reason, requester); },
      [this, id](const BackgroundOutcome<void>& outcome) {
        try {
          outcome.get();
        } catch (const std::exception& error) {
          setErrorMessage(qtext(localised(error)));
          return;
        }
        // Set once the refresh is done: the list's own status text would replace it.
        refreshAllThen([this, id] {
          setStatusLine(
              filledText(VB_TRANSLATE("Vellumbox", "Message %@ erased — content key destroyed, pack bytes and audit chain untouched"),
                         {std::to_string(id)}));
        });
      });
}

}  // namespace vb
