// Changing how hard the open archive compresses the mail it stores: in place for mail
// collected from now on, or by writing a converted copy of the whole archive.
#include <QFileInfo>

#include "ArchiveStore/Core/MailArchive.h"
#include "Foundation/ProgressThrottle.h"
#include "MailCore/LocalHostName.h"
#include "VellumboxApp/Model/ArchiveSession.h"
#include "VellumboxApp/Model/ArchiveSetupModel.h"
#include "VellumboxApp/Model/ArchiveWork.h"
#include "VellumboxApp/Model/ComplianceJob.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Support/Formatting.h"
#include "VellumboxApp/Support/Localisation.h"

namespace vb {

void ArchiveSetupModel::setCompressionEffort(CompressionEffort effort) {
  const std::shared_ptr<ArchiveSession>& session = window_.session();
  if (!session || session->settings().manifest.compressionEffort == effort) return;
  writeToArchive(
      window_, filledText(VB_TRANSLATE("Vellumbox", "Changing the compression effort…")),
      [effort, reason = translated(VB_TRANSLATE("Vellumbox", "Changed in the archive summary"))](
          MailArchive& archive, const ArchiveReader&) { archive.setCompressionEffort(effort, reason); },
      [this, effort](const BackgroundOutcome<void>& outcome) {
        if (alertedFailure(window_, outcome)) return;
        window_.refreshAll();
        window_.setStatusLine(qtext(LocalizedMessage::fill(
            translated(VB_TRANSLATE("Vellumbox", "Mail collected from now on uses %@")), {localised(message(effort))})));
      });
}

void ArchiveSetupModel::convertArchive(const QString& destination, CompressionEffort effort, const QString& name) {
  const std::shared_ptr<MailArchive> archive = window_.archive();
  if (!archive) return;
  window_.beginActivity(qtext(translated(VB_TRANSLATE("Vellumbox", "Converting the archive"))), false,
                        filledText(VB_TRANSLATE("Vellumbox", "The archive could not be converted")));
  const ActivityProgress progress(window_, window_.activity()->id);
  const std::optional<std::string> newName = name.isEmpty() ? std::nullopt : std::optional(utf8(name));
  const std::string to = utf8(destination);
  const CancellationToken cancel = window_.cancelFlag();
  // The conversion journals itself in this archive: a window closed meanwhile leaves its
  // end to be announced to the archive's other windows.
  runArchiveJob(
      window_,
      [=] {
        ProgressThrottle throttle;
        return archive->convert(to, effort, newName, currentUserName(),
                                [&](std::int64_t done, std::int64_t total) {
                                  if (!throttle.due() && done < total) return;
                                  const double fraction = total < 1 ? 0 : static_cast<double>(done) / total;
                                  progress.post([fraction](ActivityState& state) { state.fraction = fraction; });
                                },
                                cancel);
      },
      [this, destination](const BackgroundOutcome<MailArchive::ConversionOutcome>& outcome) {
        try {
          const MailArchive::ConversionOutcome& converted = outcome.get();
          window_.endActivity(countedFilledText("%@ message written to %@",
                                                VB_TRANSLATE_N("Vellumbox", "%@ messages written to %@"),
                                                converted.messages,
                                                {FormatterCache::shared().count(converted.messages),
                                                 utf8(QFileInfo(destination).fileName())}),
                              std::nullopt);
        } catch (const OperationCancelled& cancelled) {
          if (cancelled.kind != OperationCancelled::Kind::cancelled) {
            window_.endActivity(std::nullopt, qtext(localised(cancelled)));
            return;
          }
          // Asked for by the user: not a failure to alert about; the copy was never put in place.
          window_.endActivity(
              qtext(translated(VB_TRANSLATE("Vellumbox", "The conversion was cancelled; nothing was written"))),
              std::nullopt);
        } catch (const std::exception& error) {
          window_.endActivity(std::nullopt, qtext(localised(error)));
        }
      });
}

}  // namespace vb
