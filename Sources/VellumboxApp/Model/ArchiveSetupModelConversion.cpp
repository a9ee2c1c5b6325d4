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

namespace {

// How many of the messages not carried the alert lists before it stops with "…"; its
// details name every one.
constexpr std::size_t listedMessages = 5;

// "Message 42 “Invoice” <a1@example.org>: unreadable: …", by its number in this archive.
std::string describe(const MailArchive::MessageNotCarried& message) {
  const std::string subject =
      message.subject.empty() ? translated(VB_TRANSLATE("Vellumbox", "(no subject)")) : message.subject;
  const std::string number = std::to_string(message.sourceRowID);
  if (message.messageID)
    return LocalizedMessage::fill(translated(VB_TRANSLATE("Vellumbox", "Message %@ \u201c%@\u201d <%@>: %@")),
                                  {number, subject, *message.messageID, message.reason});
  return LocalizedMessage::fill(translated(VB_TRANSLATE("Vellumbox", "Message %@ \u201c%@\u201d: %@")),
                                {number, subject, message.reason});
}

// The alert for the messages a conversion could not carry into the new archive: how many,
// the first of them, and every one behind its details button.
void alertNotCarried(WindowContext& window, const MailArchive::ConversionOutcome& converted, const QString& copy) {
  const std::int64_t failed = converted.failed;
  std::string message = countedFill(
      "%@ message could not be read or stored and is not in %@. The conversion is recorded in the audit journals of "
      "both archives with it counted as failed.",
      VB_TRANSLATE_N("Vellumbox", "%@ messages could not be read or stored and are not in %@. The conversion is "
                                  "recorded in the audit journals of both archives with them counted as failed."),
      failed, {FormatterCache::shared().count(failed), utf8(copy)});
  message += "\n";
  std::string details;
  for (std::size_t index = 0; index < converted.failedMessages.size(); ++index) {
    const std::string line = describe(converted.failedMessages[index]);
    if (index < listedMessages) message += "\n" + line;
    details += (details.empty() ? "" : "\n") + line;
  }
  if (converted.failedMessages.size() > listedMessages) message += "\n\u2026";
  window.setErrorTitle(filledText(VB_TRANSLATE("Vellumbox", "Some messages could not be carried")));
  window.setErrorDetails(qtext(details));
  window.setErrorMessage(qtext(message));
}

}  // namespace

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
          const QString copy = QFileInfo(destination).fileName();
          QString summary = countedFilledText("%@ message written to %@",
                                              VB_TRANSLATE_N("Vellumbox", "%@ messages written to %@"),
                                              converted.messages,
                                              {FormatterCache::shared().count(converted.messages), utf8(copy)});
          if (converted.failed > 0) {
            summary += countedFilledText(", %@ could not be carried",
                                         VB_TRANSLATE_N("Vellumbox", ", %@ could not be carried"), converted.failed,
                                         {FormatterCache::shared().count(converted.failed)});
            alertNotCarried(window_, converted, copy);
          }
          // The copy stands on a record whose end was lost: said here, as both journals say it.
          if (converted.sourceJournalFoundCut)
            summary += filledText(VB_TRANSLATE("Vellumbox", "; this archive’s journal was found cut when it was "
                                                            "opened, which both journals record"));
          window_.endActivity(summary, std::nullopt);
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
