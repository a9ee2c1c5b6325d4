// Data-subject erasure from the window: the review of everything held about one person,
// the approved erasure of what the review found, and the erasure of the shown message.
// Erasure destroys content keys; the archive refuses held and erased messages, journals
// and seals.
#include "VellumboxApp/Model/ComplianceModel.h"
#include "VellumboxApp/Model/ArchiveWork.h"
#include "VellumboxApp/Model/ComplianceJob.h"
#include "VellumboxApp/Model/MessageDetail.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Support/Formatting.h"
#include "VellumboxApp/Support/Localisation.h"

namespace vb {

namespace {

bool blankForErasure(const QString& text) {
  for (const QChar c : text)
    if (c != QLatin1Char('\t') && c.category() != QChar::Separator_Space) return false;
  return true;
}

}  // namespace

void ComplianceModel::reviewErasure(const QString& participant) {
  // The review of someone else stays neither on screen nor erasable while this one runs.
  setErasureReview(std::nullopt);
  // Only whether anything is left decides; the search gets the text as typed.
  if (!window_.archive() || blankForErasure(participant)) return;
  const unsigned long long generation = erasureReviews_.next();
  setReviewingErasure(true);
  SearchQuery query;
  query.participant = utf8(participant);
  query.limit = 1000000;
  runOnArchive(
      window_, [query](MailArchive& archive, const ArchiveReader&) { return archive.reviewErasure(query, Date::now()); },
      [this, generation](const BackgroundOutcome<ErasureReview>& outcome) {
        if (!erasureReviews_.isCurrent(generation)) return;
        try {
          setErasureReview(outcome.get());
        } catch (const std::exception& error) {
          setErasureReview(std::nullopt);
          window_.setErrorMessage(qtext(localised(error)));
        }
      });
}

void ComplianceModel::requestErasureFor(const QString& participant) {
  erasureParticipant_ = participant;
  reviewErasure(participant);
  window_.setSheet(AppSheet::erasureRequest);
}

void ComplianceModel::eraseReviewed(const QString& approvedBy, const QString& reason, const QString& confirmation) {
  if (!window_.archive() || !erasureReview_) return;
  const DisposalApproval approval = approvalAsTyped(erasureReview_->erasableIDs, approvedBy, reason, confirmation);
  writeToArchive(
      window_, filledText(VB_TRANSLATE("Vellumbox", "Erasing the reviewed messages…")),
      [approval](MailArchive& archive, const ArchiveReader& reader) {
        return eraseAndFind(archive, reader, approval,
                            [](MailArchive& into, const DisposalApproval& approved) { return into.eraseApproved(approved); });
      },
      [this, heldAtReview = erasureReview_->heldBackCount,
       unencryptedAtReview = erasureReview_->unencryptedCount](const BackgroundOutcome<ApprovedErasure>& outcome) {
        titleFailedApprovedRun(window_, outcome, VB_TRANSLATE("Vellumbox", "Nothing was erased"),
                               VB_TRANSLATE("Vellumbox", "The erasure did not finish"));
        // A refused approval leaves the review, so that it can be corrected and tried again.
        if (alertedFailure(window_, outcome)) return;
        announceChange(window_, ArchiveChange{{}, outcome.value->erased, false, false, true, false});
        const DisposalResult& result = outcome.value->result;
        FormatterCache& format = FormatterCache::shared();
        QString status = countedFilledText("Erased %@ message", VB_TRANSLATE_N("Vellumbox", "Erased %@ messages"),
                                           result.erased, {format.count(result.erased)});
        // What the person asked about is accounted for whole: the review already kept back
        // what a hold covered or what has no key, and the run skipped what changed since.
        if (const std::int64_t held = heldAtReview + result.skippedOnHold; held >= 1)
          status += filledText(VB_TRANSLATE("Vellumbox", ", %@ kept under legal hold"), {format.count(held)});
        status += keptUnencryptedStatus(unencryptedAtReview + result.skippedUnencrypted);
        setErasureReview(std::nullopt);
        // The result stays in the status line: the reloaded list does not put its count there.
        window_.refreshAllKeepingStatus(status);
      });
}

}  // namespace vb
