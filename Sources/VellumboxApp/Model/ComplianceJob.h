#pragma once
// What the compliance commands of a window share. The long ones: one archive operation run on
// the window's pool as its one activity. Progress reaches the activity as one queued call
// per report, dropped when the window is gone or another job took the activity; the job
// ends the activity with the status its caller makes of the result, or with the failure.
#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "ArchiveStore/Core/ArchiveReader.h"
#include "ArchiveStore/Core/DisposalApproval.h"
#include "ArchiveStore/Core/MailArchive.h"
#include "Foundation/CancellationToken.h"
#include "VellumboxApp/Model/ArchiveWork.h"
#include "VellumboxApp/Model/BackgroundWork.h"
#include "VellumboxApp/Model/WindowContext.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Support/Localisation.h"

namespace vb {

// Hands progress of one job to its activity, from any thread.
class ActivityProgress {
 public:
  ActivityProgress(WindowContext& model, std::string activityID) : model_(&model), activityID_(std::move(activityID)) {}

  // `change` edits the activity on the main thread, while it is still this job's.
  void post(std::function<void(ActivityState&)> change) const {
    // Queued on the application object: the model may be gone by the time it runs.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [model = model_, id = activityID_, change = std::move(change)] {
          if (!model || !model->activity() || model->activity()->id != id) return;
          ActivityState state = *model->activity();
          change(state);
          model->setActivity(state);
        },
        Qt::QueuedConnection);
  }
  // The common form of a pair of counts: "1,200 of 5,630" and the fraction done.
  void counts(std::int64_t done, std::int64_t total) const {
    post([done, total](ActivityState& state) {
      FormatterCache& format = FormatterCache::shared();
      state.detail = LocalizedMessage::fill(translated(VB_TRANSLATE("Vellumbox", "%@ of %@")),
                                            {format.count(done), format.count(total)});
      state.fraction = total < 1 ? 0 : static_cast<double>(done) / static_cast<double>(total);
    });
  }

 private:
  QPointer<WindowContext> model_;
  std::string activityID_;
};

// What an approved erasure or disposal did, and which of its messages are erased now.
struct ApprovedErasure {
  DisposalResult result;
  std::set<std::int64_t> erased;
};
// Runs `erase(archive, approval)` and looks up which of the approved messages are erased
// since, for every window of the archive to let go of them. A message that cannot be looked
// up counts as erased, so that no window goes on showing it on a guess. On a pool.
template <class Erase>
ApprovedErasure eraseAndFind(MailArchive& archive, const ArchiveReader& reader, const DisposalApproval& approval,
                             Erase erase) {
  ApprovedErasure done{erase(archive, approval), {}};
  for (std::int64_t id : approval.messageIDs) {
    std::optional<MessageRow> row;
    try {
      row = reader.catalog().message(id);
    } catch (const std::exception&) {
      done.erased.insert(id);
      continue;
    }
    if (row && row->erased) done.erased.insert(id);
  }
  return done;
}

// Titles the alert of an approved erasure or disposal that failed, so that it says what
// happened: `refused` when the archive refused the approval before destroying anything,
// `unfinished` when the run failed part-way or ended with erasures held up. A run the user
// cancelled raises no alert and gets no title.
template <class Outcome>
void titleFailedApprovedRun(WindowContext& model, const Outcome& outcome, const char* refused, const char* unfinished) {
  if (outcome.succeeded() || wasCancelled(outcome)) return;
  bool beforeAnything = false;
  try {
    outcome.get();
  } catch (const DisposalRefusal&) {
    beforeAnything = true;
  } catch (const ArchiveError& error) {
    beforeAnything = error.kind() == ArchiveError::Kind::readOnly || error.kind() == ArchiveError::Kind::busy;
  } catch (...) {
  }
  model.setErrorTitle(qtext(translated(beforeAnything ? refused : unfinished)));
}

// ", <count> kept: stored unencrypted, with no key to destroy" for the messages a review or
// an approved run left as they were, in the interface language; empty for none.
QString keptUnencryptedStatus(std::int64_t count);

// "<title> was cancelled; nothing was changed", in the interface language.
QString cancelledJobStatus(const std::string& title);

// A catalog rebuild's progress report as its activity's detail and fraction.
void showRebuildProgress(const ActivityProgress& progress, const MailArchive::RebuildProgress& report);
// The status line of a finished catalog rebuild: what it restored and skipped.
QString rebuildSummary(const MailArchive::RebuildProgress& result);

// Ends the window's activity with the outcome of its job: the status `succeeded(value)`
// makes of it, a cancellation's status, or the failure for the error alert.
template <class Outcome, class Succeeded>
void endJob(WindowContext& model, const Outcome& outcome, Succeeded succeeded) {
  try {
    outcome.get();
  } catch (const OperationCancelled& cancelled) {
    if (cancelled.kind == OperationCancelled::Kind::cancelled) {
      model.endActivity(cancelledJobStatus(model.activity() ? model.activity()->title : std::string()), std::nullopt);
    } else {
      model.endActivity(std::nullopt, qtext(localised(cancelled)));
    }
    return;
  } catch (const std::exception& error) {
    model.endActivity(std::nullopt, qtext(localised(error)));
    return;
  }
  model.endActivity(succeeded(*outcome.value), std::nullopt);
}

// Nothing without an archive. `work(archive, progress, cancel)` runs on the pool;
// `succeeded(result)` runs on the main thread and gives the status line (an empty optional
// leaves it as it is). A job the user
// cancelled (where the operation honours the window's cancel request) ends with a status
// saying nothing changed, not with an alert.
template <class Work, class Succeeded>
void runComplianceJob(WindowContext& model, const QString& title, const QString& failureTitle, bool indeterminate,
                      Work work, Succeeded succeeded) {
  const std::shared_ptr<MailArchive> archive = model.archive();
  if (!archive) return;
  model.beginActivity(title, indeterminate, failureTitle);
  const ActivityProgress progress(model, model.activity()->id);
  const CancellationToken cancel = model.cancelFlag();
  runArchiveJob(
      model, [archive, progress, cancel, work = std::move(work)]() mutable { return work(*archive, progress, cancel); },
      [&model, succeeded = std::move(succeeded)](const auto& outcome) mutable {
        endJob(model, outcome, succeeded);
      });
}

// A person's approval of erasing or disposing of reviewed messages, as typed: the archive
// checks the phrase, the approver and the reason.
inline DisposalApproval approvalAsTyped(std::vector<std::int64_t> ids, const QString& approvedBy, const QString& reason,
                                        const QString& confirmation) {
  DisposalApproval approval;
  approval.messageIDs = std::move(ids);
  approval.approvedBy = utf8(approvedBy);
  approval.reason = utf8(reason);
  approval.confirmation = utf8(confirmation);
  return approval;
}

}  // namespace vb
