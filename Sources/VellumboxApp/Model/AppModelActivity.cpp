// The window's one long job at a time: its activity banner, its cancel request and how its
// end is reported.
#include "ArchiveStore/Search/UUID.h"
#include "VellumboxApp/Model/AppModel.h"
#include "VellumboxApp/Model/ArchiveWork.h"
#include "VellumboxApp/Model/BackgroundWork.h"
#include "VellumboxApp/Model/JobNotifier.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Support/Localisation.h"

namespace vb {

QString waitingForImportStatus(const QString& what) {
  return filledText(VB_TRANSLATE("Vellumbox", "%@ — waiting for the running import"), {utf8(what)});
}

QString cancelledWriteStatus(const QString& what) {
  return filledText(VB_TRANSLATE("Vellumbox", "%@ — cancelled; nothing was changed"), {utf8(what)});
}

void AppModel::beginActivity(const QString& title, bool indeterminate, const QString& failureTitle) {
  // A fresh token: work of an earlier job keeps its own, cancelled or not.
  cancelFlag_ = applicationQuits().child();
  activityOutlivesWindow_ = false;
  ++keptStatuses_;
  ActivityState state;
  state.id = UUID::random().uuidString();
  state.startedAt = Date::now();
  state.title = utf8(title);
  state.failureTitle = utf8(failureTitle);
  state.isIndeterminate = indeterminate;
  state.canCancel = true;
  setActivity(state);
}

void AppModel::letActivityOutliveWindow() { activityOutlivesWindow_ = true; }

void AppModel::updateActivity(const std::string& activityID, double fraction, const std::optional<QString>& detail) {
  if (!activity_ || activity_->id != activityID) return;
  activity_->fraction = fraction;
  if (detail) activity_->detail = utf8(*detail);
  emit activityChanged();
}

void AppModel::cancelActivity() {
  // A write's waiting banner stops the waiting writes, never a job that runs without one.
  if (!activity_ || !activity_->isWaitingWrite) cancelFlag_.cancel();
  waitingWrites_.cancel();
  waitingWrites_ = CancellationToken();
}

void AppModel::endActivity(const std::optional<QString>& summary, const std::optional<QString>& failure) {
  finishActivity(summary, failure, summary);
}

void AppModel::endActivityNoting(const QString& summary, const std::optional<QString>& notice) {
  finishActivity(summary, std::nullopt, notice);
}

void AppModel::finishActivity(const std::optional<QString>& summary, const std::optional<QString>& failure,
                              const std::optional<QString>& notice) {
  const QString title = activity_ ? qtext(activity_->title) : QStringLiteral("Vellumbox");
  const QString failedTitle = activity_ && !activity_->failureTitle.empty()
                                  ? qtext(activity_->failureTitle)
                                  : filledText(VB_TRANSLATE("Vellumbox", "The job failed"));
  const double elapsed = activity_ ? Date::now().secondsSince(activity_->startedAt) : 0;
  setActivity(std::nullopt);
  if (failure) {
    setErrorTitle(failedTitle);
    setErrorMessage(*failure);
  }
  const bool active = isApplicationActive && isApplicationActive();
  if (failure)
    JobNotifier::shared().finished(failedTitle, *failure, elapsed, true, active);
  else
    JobNotifier::shared().finished(title, notice.value_or(filledText(VB_TRANSLATE("Vellumbox", "Finished"))), elapsed,
                                   false, active);
  // A job may have written anything: the other windows of the archive reload what they show.
  if (session_) session_->announce(ArchiveChange::everything());
  if (summary)
    refreshAllKeepingStatus(*summary);
  else
    refreshAll();
}

}  // namespace vb
