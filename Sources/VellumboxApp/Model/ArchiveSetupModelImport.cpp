// Importing a local mailbox file or folder into the window's archive as the window's activity.
#include <cstdio>
#include <memory>

#include "ArchiveStore/Core/MailArchive.h"
#include "MailFormats/Import/SourceDetector.h"
#include "VellumboxApp/Model/ArchiveSetupModel.h"
#include "VellumboxApp/Model/ArchiveWork.h"
#include "VellumboxApp/Model/ComplianceJob.h"
#include "VellumboxApp/Model/ImportSources.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Support/Formatting.h"
#include "VellumboxApp/Support/Localisation.h"

namespace vb {

namespace {

// How many notes of each kind the alert lists before it stops with "…".
constexpr std::size_t listedNotes = 5;

// The separator depends on the text so far being non-empty, not on the position, so empty parts at
// the front vanish without leaving a stray separator. No parts give an empty string.
std::string joined(const std::vector<std::string>& parts, const char* separator) {
  std::string text;
  for (const std::string& part : parts) {
    if (!text.empty()) text += separator;
    text += part;
  }
  return text;
}

// "120 stored · 3 already held · 1 failed · 4 MB read → 1.9 MB stored · 85 msg/s · 2.1 MB/s · INBOX"
QString progressDetail(const ImportActivity& activity) {
  FormatterCache& format = FormatterCache::shared();
  const auto part = [](const char* english, const std::string& figure) {
    return LocalizedMessage::fill(translated(english), {figure});
  };
  // The stored figure is listed even at zero, while the other counts appear from one upwards. The
  // list is therefore never empty, and the folder added at the end has something to follow.
  std::vector<std::string> parts{part(VB_TRANSLATE("Vellumbox", "%@ stored"), format.count(activity.added))};
  if (activity.duplicates >= 1)
    parts.push_back(part(VB_TRANSLATE("Vellumbox", "%@ already held"), format.count(activity.duplicates)));
  if (activity.failed >= 1) parts.push_back(part(VB_TRANSLATE("Vellumbox", "%@ failed"), std::to_string(activity.failed)));
  if (activity.notMail >= 1)
    parts.push_back(part(VB_TRANSLATE("Vellumbox", "%@ not mail"), std::to_string(activity.notMail)));
  if (activity.leftOut >= 1)
    parts.push_back(part(VB_TRANSLATE("Vellumbox", "%@ left out"), std::to_string(activity.leftOut)));
  if (activity.bytesIn >= 1)
    parts.push_back(LocalizedMessage::fill(translated(VB_TRANSLATE("Vellumbox", "%1$@ read \u2192 %2$@ stored")),
                                           {format.bytes(activity.bytesIn), format.bytes(activity.bytesOut)}));
  // The rate is optional: when the throughput has none to describe, its part is dropped. The
  // formatter is passed in so that sizes here read like the ones in the part before.
  if (const auto rate = activity.throughput.describe([&](std::int64_t bytes) { return format.bytes(bytes); }))
    parts.push_back(*rate);
  std::string detail = joined(parts, " \u00b7 ");
  if (!activity.folder.empty()) detail += " \u00b7 " + activity.folder;
  return qtext(detail);
}

// Picks one of three sentences, and their order matters. An import stopped after 40 duplicates
// with nothing stored would also meet the second condition, and would then claim that all messages
// of the source are already held; testing for cancellation first prevents that.
QString summaryLine(const IngestSummary& summary) {
  FormatterCache& format = FormatterCache::shared();
  // Stopped: how far it came, and that what it stored stays.
  if (summary.cancelled)
    return countedFilledText("Import cancelled after %@ message — %@ stored, %@ already held; they stay in the archive",
                             VB_TRANSLATE_N("Vellumbox", "Import cancelled after %@ messages — %@ stored, %@ already "
                                                         "held; they stay in the archive"),
                             summary.processed(),
                             {format.count(summary.processed()), format.count(summary.added), format.count(summary.duplicates)});
  // Imported again: nothing was read into the archive, so sizes and rates would say nothing.
  if (summary.added == 0 && summary.duplicates >= 1 && summary.failed == 0 && summary.notMail == 0 &&
      summary.leftOut == 0)
    return countedFilledText("Its one message is already in the archive; nothing new was stored.",
                             VB_TRANSLATE_N("Vellumbox",
                                            "All %@ of its messages are already in the archive; nothing new was stored."),
                             summary.duplicates, {format.count(summary.duplicates)});
  // Singular or plural goes by the newly stored messages alone; the duplicates are only filled in.
  // The clauses that follow are added just for counts of one or more, so an import without
  // incidents stays short.
  std::string line = countedFill("Imported %@ message, %@ already held",
                                 VB_TRANSLATE_N("Vellumbox", "Imported %@ messages, %@ already held"), summary.added,
                                 {format.count(summary.added), format.count(summary.duplicates)});
  if (summary.notMail >= 1)
    line += LocalizedMessage::fill(translated(VB_TRANSLATE("Vellumbox", ", %@ not mail (see Settings ▸ General)")),
                                   {format.count(summary.notMail)});
  if (summary.leftOut >= 1)
    line += LocalizedMessage::fill(
        translated(VB_TRANSLATE("Vellumbox", ", %@ left out (each file named in the import's report)")),
        {format.count(summary.leftOut)});
  if (summary.partlyListed >= 1)
    line += LocalizedMessage::fill(
        translated(VB_TRANSLATE("Vellumbox", ", %@ stored without all their parts or addresses listed")),
        {format.count(summary.partlyListed)});
  if (summary.attachmentsLeftOut >= 1)
    line += LocalizedMessage::fill(translated(VB_TRANSLATE("Vellumbox", ", %@ attachments left out")),
                                   {format.count(summary.attachmentsLeftOut)});
  if (summary.failed >= 1)
    line += LocalizedMessage::fill(translated(VB_TRANSLATE("Vellumbox", ", %@ not imported")),
                                   {format.count(summary.failed)});
  // Nothing read (an empty source) counts as kept whole.
  const auto percent = summary.bytesIn < 1 ? std::int64_t{100}
                                           : static_cast<std::int64_t>(static_cast<double>(summary.bytesOut) * 100.0 /
                                                                       static_cast<double>(summary.bytesIn));
  // The percentage is what was stored against what was read, cut to a whole number: 4,000,000
  // bytes read and 1,900,000 stored give 47.5, shown as 47. It can pass 100 when storing took more
  // than was read. The product is formed in floating point, so large byte counts can't overflow an
  // integer.
  line += LocalizedMessage::fill(translated(VB_TRANSLATE("Vellumbox", " — %@ read, stored as %@ (%@%)")),
                                 {format.bytes(summary.bytesIn), format.bytes(summary.bytesOut), format.count(percent)});
  const double elapsed = summary.throughput.elapsed();
  // An elapsed time of zero gives rates of zero. Without the test the division would yield
  // infinity or NaN, and converting that to an integer for the byte rate is undefined.
  const double messageRate = elapsed > 0 ? static_cast<double>(summary.throughput.totalMessages()) / elapsed : 0;
  const auto byteRate =
      elapsed > 0 ? static_cast<std::int64_t>(static_cast<double>(summary.throughput.totalBytes()) / elapsed) : 0;
  char rate[64];
  // The message rate is rounded to a whole number, so 84.6 shows as 85. The buffer size is passed
  // along, so an absurdly large rate would be cut short instead of written past the end.
  std::snprintf(rate, sizeof rate, " \u00b7 %.0f msg/s, ", messageRate);
  line += rate + format.bytes(byteRate) + "/s";
  return qtext(line);
}

// The import's report for its alert: what was not imported, what was set aside as no
// mail and what was stored without an attachment it names, each with its first notes; the
// details name every one the summary kept. Nothing when the import left nothing behind.
struct ImportReport {
  QString title;
  QString message;
  QString details;
};

std::optional<ImportReport> importReport(const IngestSummary& summary) {
  FormatterCache& format = FormatterCache::shared();
  std::vector<ImportNote> leftOut;
  // Failed messages, files set aside and files left out have lists of their own in the summary;
  // notes on attachments have to be picked out of its errors by kind. This local list holds
  // attachment notes, whereas summary.leftOut counts files.
  for (const ImportNote& note : summary.errors)
    if (note.kind == ImportNoteKind::attachmentLeftOut) leftOut.push_back(note);
  std::string message, details;
  // Adds one section to both texts, which all four calls below share. The count decides whether
  // the section appears, the notes only supply its lines, so a count without notes still gives its
  // heading. With 7 notes the message lists 5 and then "…", while the details get all 7; with
  // exactly 5 there is no "…".
  const auto section = [&](std::int64_t count, const std::string& heading, const std::vector<ImportNote>& notes) {
    if (count < 1) return;
    if (!message.empty()) message += "\n\n";
    message += heading;
    // This break and the one in front of each note together leave a blank line between heading and
    // list.
    message += "\n";
    for (std::size_t index = 0; index < notes.size(); ++index) {
      const std::string text = localised(notes[index].message);
      if (index < listedNotes) message += "\n" + text;
      // The details carry no headings: the notes of all sections run on as one list, a line each,
      // in the order of the calls.
      details += (details.empty() ? "" : "\n") + text;
    }
    if (notes.size() > listedNotes) message += "\n\u2026";
  };
  // The calls run in the order the sections appear in the alert, which is also the order in which
  // the title is chosen. Each heading is built before the call, even for a count of zero, and is
  // then dropped.
  section(summary.failed,
          countedFill("%@ could not be read or stored and is not in the archive. The import is recorded in the audit "
                      "journal with it counted as failed.",
                      VB_TRANSLATE_N("Vellumbox", "%@ could not be read or stored and are not in the archive. The "
                                                  "import is recorded in the audit journal with them counted as "
                                                  "failed."),
                      summary.failed, {format.count(summary.failed)}),
          summary.failures);
  const auto filled = [&](const char* english, std::int64_t count) {
    return LocalizedMessage::fill(translated(english), {format.count(count)});
  };
  section(summary.notMail,
          filled(VB_TRANSLATE("Vellumbox", "Files set aside as not mail: %@. They are not in the archive; to archive "
                                           "them as they are, turn on \u201cArchive files that are not mail\u201d in "
                                           "Settings \u25b8 General and import the source again."),
                 summary.notMail),
          summary.setAside);
  section(summary.leftOut,
          filled(VB_TRANSLATE("Vellumbox", "Files left out, not read: %@. Each is named with why; mail among them "
                                           "belongs to a source of another kind, to be imported on its own."),
                 summary.leftOut),
          summary.leftOutFiles);
  section(summary.attachmentsLeftOut,
          filled(VB_TRANSLATE("Vellumbox", "Attachments left out of stored messages: %@. Each message names the ones "
                                           "it lacks in an X-Vellumbox-Missing-Attachment header field."),
                 summary.attachmentsLeftOut),
          leftOut);
  // Empty only when all four counts are below one, since a section that is shown adds at least its
  // heading. Messages stored with parts or addresses unlisted raise no report; they are mentioned
  // in the summary line alone.
  if (message.empty()) return std::nullopt;
  // The first kind present names the alert, even if others follow in its text: 1 failed message
  // and 30 files set aside are titled by the failure. The last title needs no test, because the
  // return above has ruled out that all counts are zero.
  const char* title = summary.failed >= 1    ? VB_TRANSLATE("Vellumbox", "Some messages were not imported")
                      : summary.notMail >= 1 ? VB_TRANSLATE("Vellumbox", "Some files were set aside")
                      : summary.leftOut >= 1 ? VB_TRANSLATE("Vellumbox", "Some files were left out")
                                             : VB_TRANSLATE("Vellumbox", "Some attachments were left out");
  return ImportReport{qtext(translated(title)), qtext(message), qtext(details)};
}

}  // namespace

void ArchiveSetupModel::importSource(const QString& path, MailSourceKind kind, const QString& accountName,
                                     const std::optional<RetentionClass>& retentionClass) {
  // A shared pointer of its own, copied into the job below, keeps the archive alive until the
  // import is done, even if the window lets go of it meanwhile.
  const std::shared_ptr<MailArchive> archive = window_.archive();
  if (!archive || !window_.allowsWriting()) return;
  const std::filesystem::path source(utf8(path));
  window_.beginActivity(qtext(LocalizedMessage::fill(translated(VB_TRANSLATE("Vellumbox", "Importing %@")),
                                                     {utf8(importSourceLabel(kind))})),
                        false,
                        filledText(VB_TRANSLATE("Vellumbox", "%@ could not be imported"), {utf8(importSourceLabel(kind))}));
  // Needs the id of the activity just begun, so beginActivity has to come first.
  const ActivityProgress progress(window_, window_.activity()->id);
  MailArchive::IngestOptions options(utf8(accountName), std::string(rawValue(kind)), std::nullopt, std::nullopt,
                                     source.string(), retentionClass);
  options.reindexDuplicates = true;
  // The preference is read once, before the job starts, and travels in the copied options;
  // changing it during an import affects the next one only.
  options.archivesFilesThatAreNotMail = readBool(window_.preferences(), prefkey::archivesFilesThatAreNotMail);
  const CancellationToken cancel = window_.cancelFlag();
  // The first function does the work and captures copies of locals, not the model; the second
  // receives the outcome and is the one that touches the window.
  runArchiveJob(
      window_,
      [=] {
        const std::unique_ptr<MessageImporter> importer = SourceDetector::importer(source, kind);
        const std::int64_t estimate = importer->estimatedCount();
        return archive->ingestAll(*importer, options, cancel, [&](const ImportActivity& activity) {
          // Messages read but not yet committed are not done.
          const auto done = activity.processed() - activity.awaitingCommit;
          // With an estimate of 200, 60 messages processed and 10 of them awaiting commit, the
          // fraction is 50 / 200 = 0.25. The estimate may be too low, so the result is capped at
          // 1. Without an estimate it stays 0 and the progress is marked indeterminate instead.
          const double fraction =
              estimate < 1 ? 0 : std::min(1.0, static_cast<double>(done) / static_cast<double>(estimate));
          // The posted function carries finished values, with the detail text already built, so it
          // doesn't refer back to the activity lent to this callback.
          progress.post([fraction, detail = utf8(progressDetail(activity)), indeterminate = estimate < 1](
                            ActivityState& state) {
            state.isIndeterminate = indeterminate;
            state.fraction = fraction;
            state.detail = detail;
          });
        });
      },
      [this](const BackgroundOutcome<IngestSummary>& outcome) {
        try {
          // Throws if the job failed. A cancelled import arrives here as an ordinary summary with
          // its flag set, so it can still raise the report for messages that failed before the
          // stop, and summaryLine words its ending.
          const IngestSummary& summary = outcome.get();
          if (const std::optional<ImportReport> report = importReport(summary)) {
            window_.setErrorTitle(report->title);
            window_.setErrorDetails(report->details);
            window_.setErrorMessage(report->message);
          }
          window_.endActivity(summaryLine(summary), std::nullopt);
        } catch (const std::exception& error) {
          // The activity is ended on both paths, with either a summary or an error text and never
          // both.
          window_.endActivity(std::nullopt, qtext(localised(error)));
        }
      });
}

}  // namespace vb
