// Changing how hard the open archive compresses the mail it stores: in place for mail
// collected from now on, or by writing a converted copy of the whole archive.
#include <QFileInfo>
#include <QMetaObject>
#include <QPointer>
#include <mutex>

#include "ArchiveStore/Core/MailArchive.h"
#include "Foundation/ProgressThrottle.h"
#include "MailCore/LocalHostName.h"
#include "VellumboxApp/Model/AppModel.h"
#include "VellumboxApp/Model/ArchiveWork.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Support/Formatting.h"
#include "VellumboxApp/Support/Localisation.h"

namespace vb {

// Changes how hard the open archive compresses its mail, either in place or by writing a converted
// copy. The in-place change goes through writeToArchive and does nothing when no session is open
// or the effort is already the stored one. The copy runs on the thread pool under an activity:
// progress comes back to the model as queued calls carrying the activity's id, and the completion
// handler ends that activity with a result, a cancellation notice or an error.
void AppModel::setCompressionEffort(CompressionEffort effort) {
  if (!session_ || session_->settings().manifest.compressionEffort == effort) return;
  writeToArchive(
      *this, filledText(VB_TRANSLATE("Vellumbox", "Changing the compression effort…")),
      [effort, reason = translated(VB_TRANSLATE("Vellumbox", "Changed in the archive summary"))](
          MailArchive& archive, const ArchiveReader&) { archive.setCompressionEffort(effort, reason); },
      [this, effort](const BackgroundOutcome<void>& outcome) {
        // A failed change stops here, so the refresh and the status line follow only a change that
        // was stored.
        if (alertedFailure(*this, outcome)) return;
        refreshAll();
        setStatusLine(qtext(LocalizedMessage::fill(translated(VB_TRANSLATE("Vellumbox", "Mail collected from now on uses %@")),
                                                   {localised(message(effort))})));
      });
}

void AppModel::convertArchive(const QString& destination, CompressionEffort effort, const QString& name) {
  if (!archive_) return;
  beginActivity(qtext(translated(VB_TRANSLATE("Vellumbox", "Converting the archive"))), false);
  // Ties the progress reports to this activity. It can be read only after beginActivity, which
  // sets activity_.
  const std::string activityID = activity_->id;
  // The job's own shared pointer keeps the archive alive until the conversion ends, even if the
  // window lets go of it first.
  const std::shared_ptr<MailArchive> archive = archive_;
  const std::optional<std::string> newName = name.isEmpty() ? std::nullopt : std::optional(utf8(name));
  const std::string to = utf8(destination);
  const CancellationToken cancel = cancelFlag_;
  // Turns null once the model is destroyed; the queued progress call tests it before using it.
  const QPointer<AppModel> model(this);
  runInBackground(
      *threadPool_, this,
      [=] {
        ProgressThrottle throttle;
        return archive->convert(to, effort, newName, currentUserName(),
                                [&](std::int64_t done, std::int64_t total) {
                                  // Drops reports that come too soon, but lets the final one
                                  // through whatever the throttle says: of 200 messages, report
                                  // 199 may be skipped while 200 goes out.
                                  if (!throttle.due() && done < total) return;
                                  // A total of 0 gives 0 instead of a division by zero. The cast
                                  // avoids integer division: 50 of 200 gives 0.25, not 0.
                                  const double fraction = total < 1 ? 0 : static_cast<double>(done) / total;
                                  QMetaObject::invokeMethod(
                                      model, [model, activityID, fraction] {
                                        if (model) model->updateActivity(activityID, fraction);
                                      },
                                      Qt::QueuedConnection);
                                },
                                cancel);
      },
      [this, destination](const BackgroundOutcome<MailArchive::ConversionOutcome>& outcome) {
        try {
          // Yields the result or throws what the job threw, which the handlers below sort into
          // cancellation and failure.
          const MailArchive::ConversionOutcome& converted = outcome.get();
          endActivity(countedFilledText("%@ message written to %@",
                                        VB_TRANSLATE_N("Vellumbox", "%@ messages written to %@"), converted.messages,
                                        {FormatterCache::shared().count(converted.messages),
                                         utf8(QFileInfo(destination).fileName())}),
                      std::nullopt);
        } catch (const OperationCancelled& cancelled) {
          // A cancellation of another kind ends the activity as an error with its own text.
          if (cancelled.kind != OperationCancelled::Kind::cancelled) {
            endActivity(std::nullopt, qtext(localised(cancelled)));
            return;
          }
          // Asked for by the user: not a failure to alert about; the copy was never put in place.
          endActivity(qtext(translated(VB_TRANSLATE("Vellumbox", "The conversion was cancelled; nothing was written"))),
                      std::nullopt);
        } catch (const std::exception& error) {
          endActivity(std::nullopt, qtext(localised(error)));
        }
      });
}

}  // namespace vb
