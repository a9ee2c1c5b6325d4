// Retention from the window: the review of what has passed its period, the approved
// disposal of what the review found, policy changes with the keep-until dates they move,
// re-applying the classification rules and recording organisational facts. Nothing is
// deleted without a named person's approval; the archive journals and seals.
#include <algorithm>

#include "ArchiveStore/Compliance/ControlRecords.h"
#include "ArchiveStore/Core/DisposalApproval.h"
#include "VellumboxApp/Model/ComplianceModel.h"
#include "VellumboxApp/Model/ArchiveWork.h"
#include "VellumboxApp/Model/ComplianceDrafts.h"
#include "VellumboxApp/Model/ComplianceJob.h"
#include "VellumboxApp/Support/ComplianceTexts.h"
#include "VellumboxApp/Support/Formatting.h"

namespace vb {

// An automatic run refreshes the preview and reports a failure, nothing more. A run someone asked
// for also shows itself as busy, clears the note of the run before and ends with a new note and
// status line.
void ComplianceModel::reviewRetention(bool automatic) {
  if (!window_.archive()) return;
  if (!automatic) {
    setReviewingRetention(true);
    setRetentionReviewNote(std::nullopt);
  }
  // Only a review a person asked for is journalled.
  runOnArchive(
      window_, [automatic](MailArchive& archive, const ArchiveReader&) { return archive.reviewRetention(Date::now(), !automatic); },
      [this, automatic](const BackgroundOutcome<RetentionOutcome>& outcome) {
        // Both counts are declared outside the try block because the note below is made from them.
        // outcome.get() throws when the background run failed, so a failed review goes to the
        // catch before setRetentionPreview and the preview shown so far stays.
        std::int64_t expired = 0;
        std::int64_t heldBack = 0;
        try {
          expired = outcome.get().expiredCount;
          heldBack = outcome.get().heldBackCount;
          setRetentionPreview(outcome.get());
        } catch (const std::exception& error) {
          // The busy state has to end on this path too, or the window would go on showing a review
          // that is over.
          setReviewingRetention(false);
          window_.setErrorMessage(qtext(LocalizedMessage::fill(translated(VB_TRANSLATE("Vellumbox", "The retention review failed: %@")),
                                                       {localised(error)})));
          return;
        }
        setReviewingRetention(false);
        // The note and the status line belong to a review someone asked for; an automatic one that
        // succeeds leaves both as they are.
        if (automatic) return;
        const std::string note = vb::retentionReviewNote(expired, heldBack);
        setRetentionReviewNote(qtext(note));
        window_.setStatusLine(qtext(LocalizedMessage::fill(translated(VB_TRANSLATE("Vellumbox", "Reviewed — %@")), {note})));
      });
}

void ComplianceModel::disposeReviewed(const QString& approvedBy, const QString& reason, const QString& confirmation) {
  if (!window_.archive() || !retentionPreview_) return;
  // The approval is built from the preview's eligible IDs before the write is started, and the
  // write carries its own copy. A preview replaced in the meantime therefore does not change which
  // messages are named in it.
  const DisposalApproval approval = approvalAsTyped(retentionPreview_->eligibleIDs, approvedBy, reason, confirmation);
  writeToArchive(
      window_, filledText(VB_TRANSLATE("Vellumbox", "Disposing of the reviewed messages…")),
      [approval](MailArchive& archive, const ArchiveReader& reader) {
        // The date handed over is that of the moment the write runs, not that of the review. What
        // the run left out comes back in the skipped counts read below.
        return eraseAndFind(archive, reader, approval, [](MailArchive& into, const DisposalApproval& approved) {
          return into.disposeApproved(approved, Date::now());
        });
      },
      [this](const BackgroundOutcome<ApprovedErasure>& outcome) {
        titleFailedApprovedRun(window_, outcome, VB_TRANSLATE("Vellumbox", "Nothing was disposed of"),
                               VB_TRANSLATE("Vellumbox", "The disposal did not finish"));
        // On failure the preview stays set, so the same reviewed messages can be approved again.
        if (alertedFailure(window_, outcome)) return;
        announceChange(window_, ArchiveChange{{}, outcome.value->erased, false, false, true, false});
        const DisposalResult& result = outcome.value->result;
        FormatterCache& format = FormatterCache::shared();
        // The status is put together clause by clause, and a hold or expiry count of zero adds
        // none. With 12 erased, 2 on hold and 0 no longer expired it begins "Disposed of 12
        // messages, 2 kept under legal hold".
        QString status = countedFilledText("Disposed of %@ message",
                                           VB_TRANSLATE_N("Vellumbox", "Disposed of %@ messages"), result.erased,
                                           {format.count(result.erased)});
        if (result.skippedOnHold >= 1)
          status += filledText(VB_TRANSLATE("Vellumbox", ", %@ kept under legal hold"), {format.count(result.skippedOnHold)});
        if (result.skippedNoLongerExpired >= 1)
          status += filledText(VB_TRANSLATE("Vellumbox", ", %@ no longer expired"),
                               {format.count(result.skippedNoLongerExpired)});
        status += keptUnencryptedStatus(result.skippedUnencrypted);
        window_.setStatusLine(status);
        // The review follows the reloaded list, so that its status is the one left standing.
        window_.refreshAllThen([this] { reviewRetention(false); });
      });
}

// Without a manifest there is no policy to compare with, and nothing is written. Otherwise the
// policy is stored first, and what follows depends on whether it moves retention dates: if not,
// the windows are refreshed at once; if so, a second job works the dates out again.
void ComplianceModel::updatePolicy(const RetentionPolicy& policy, const QString& reason) {
  const std::optional<ArchiveManifest> manifest = window_.manifest();
  if (!manifest) return;
  // Compared before the write, while the manifest still holds the old policy. Afterwards old and
  // new could be the same, and no move would be seen.
  const bool moves = policy.movesRetentionDates(manifest->policy);
  writeToArchive(
      window_, filledText(VB_TRANSLATE("Vellumbox", "Changing the retention policy…")),
      [policy, reason = utf8(reason)](MailArchive& archive, const ArchiveReader&) { archive.updatePolicy(policy, reason); },
      [this, moves, disposal = policy.disposalPolicy](const BackgroundOutcome<void>& outcome) {
        // A policy that was not stored must not set off the recomputation below.
        if (alertedFailure(window_, outcome)) return;
        window_.setStatusLine(filledText(VB_TRANSLATE("Vellumbox", "Retention policy updated — %@"), {disposalLabel(disposal)}));
        // Moved dates are worked out as a job, whose end reloads everything.
        if (!moves) {
          announceChange(window_, ArchiveChange{{}, {}, true, false, true, false});
          window_.refreshAll();
          return;
        }
        // Started from the write's completion, so that the job works with the policy already
        // stored.
        runComplianceJob(
            window_, qtext(translated(VB_TRANSLATE("Vellumbox", "Working out keep-until dates"))),
            filledText(VB_TRANSLATE("Vellumbox", "The keep-until dates could not be worked out")), false,
            [](MailArchive& archive, const ActivityProgress& progress, const CancellationToken& cancel) {
              return archive.recomputeRetentionDates(
                  [&](std::int64_t done, std::int64_t total) {
                    // recomputeReportShown picks the steps that reach the progress display;
                    // reclassify below passes every step on.
                    if (recomputeReportShown(done, total)) progress.counts(done, total);
                  },
                  cancel);
            },
            [](std::int64_t moved) {
              return qtext(LocalizedMessage::fill(
                  translated(VB_TRANSLATE("Vellumbox", "Keep-until dates worked out again: %@ moved. Nothing was deleted.")),
                  {FormatterCache::shared().count(moved)}));
            });
      });
}

// An absent value means that fact is not to be recorded, and with both absent no write is started.
// An empty text is a value like any other and is passed on.
void ComplianceModel::recordOrganisationalFacts(const std::optional<QString>& secondCopy,
                                         const std::optional<QString>& procedure) {
  if (!window_.archive() || (!secondCopy && !procedure)) return;
  const auto optionalText = [](const std::optional<QString>& text) {
    return text ? std::optional(utf8(*text)) : std::nullopt;
  };
  // The texts and the user's name are converted while the captures are built, so the work on the
  // archive holds plain copies and does not touch the caller's strings.
  writeToArchive(
      window_, filledText(VB_TRANSLATE("Vellumbox", "Recording the organisational facts…")),
      [secondCopy = optionalText(secondCopy), procedure = optionalText(procedure), by = utf8(fullUserName())](
          MailArchive& archive, const ArchiveReader&) {
        ControlRecords(archive).recordOrganisationalFact(secondCopy, procedure, std::nullopt, by);
      },
      [this](const BackgroundOutcome<void>& outcome) {
        if (alertedFailure(window_, outcome)) return;
        window_.refreshAll();
      });
}

// The job hands its per-class counts on as one finished text, and its end leads into a fresh
// review, since new classes can change what has passed its period.
void ComplianceModel::reclassify() {
  runComplianceJob(
      window_, qtext(translated(VB_TRANSLATE("Vellumbox", "Re-applying retention rules"))),
      filledText(VB_TRANSLATE("Vellumbox", "The retention rules could not be re-applied")), false,
      [](MailArchive& archive, const ActivityProgress& progress, const CancellationToken& cancel) {
        // The map's order is the class names' byte order, which for UTF-8 is Unicode order.
        const std::map<std::string, std::int64_t> perClass = archive.reclassify(
            [&](std::int64_t done, std::int64_t total) { progress.counts(done, total); }, cancel);
        // The separator goes before each item but the first: counts of 3 for "Contract" and 12 for
        // "Invoice" become "3 Contract, 12 Invoice".
        std::string joined;
        for (const auto& [name, count] : perClass)
          joined += (joined.empty() ? "" : ", ") + std::to_string(count) + " " + name;
        return joined;
      },
      [this](const std::string& joined) {
        // The review that follows puts its own status in place of this one when it ends.
        QMetaObject::invokeMethod(this, [this] { reviewRetention(false); }, Qt::QueuedConnection);
        // The queued call above waits for the event loop, so this text is returned before the
        // review begins.
        return filledText(VB_TRANSLATE("Vellumbox", "Reclassified: %@. Nothing was deleted."), {joined});
      });
}

}  // namespace vb
