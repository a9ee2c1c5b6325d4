// Data-subject erasure from the window: the review of everything held about one person,
// the approved erasure of what the review found, and the erasure of the shown message.
// Erasure destroys content keys; the archive refuses held and erased messages, journals
// and seals.
#include "VellumboxApp/Model/AppModel.h"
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

void AppModel::reviewErasure(const QString& participant) {
  // Only whether anything is left decides; the search gets the text as typed.
  if (!archive_ || blankForErasure(participant)) {
    setErasureReview(std::nullopt);
    return;
  }
  SearchQuery query;
  query.participant = utf8(participant);
  query.limit = 1000000;
  try {
    setErasureReview(archive_->reviewErasure(query, Date::now()));
  } catch (const std::exception&) {
    setErasureReview(std::nullopt);
  }
}

void AppModel::eraseReviewed(const QString& approvedBy, const QString& reason, const QString& confirmation) {
  if (!archive_ || !erasureReview_) return;
  const DisposalApproval approval = approvalAsTyped(erasureReview_->erasableIDs, approvedBy, reason, confirmation);
  DisposalResult result;
  try {
    result = archive_->eraseApproved(approval);
  } catch (const std::exception& error) {
    // The review stays, so that the approval can be corrected and tried again.
    setErrorMessage(qtext(localised(error)));
    return;
  }
  FormatterCache& format = FormatterCache::shared();
  QString status = countedFilledText("Erased %@ message", VB_TRANSLATE_N("Vellumbox", "Erased %@ messages"), result.erased,
                                     {format.count(result.erased)});
  if (result.skippedOnHold >= 1)
    status += filledText(VB_TRANSLATE("Vellumbox", ", %@ kept under legal hold"), {format.count(result.skippedOnHold)});
  setStatusLine(status);
  setErasureReview(std::nullopt);
  refreshAll();
}

}  // namespace vb
