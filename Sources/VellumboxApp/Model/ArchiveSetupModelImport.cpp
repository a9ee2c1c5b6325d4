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

// How many failures the alert lists before it stops with "…".
constexpr std::size_t listedFailures = 5;

std::string joined(const std::vector<std::string>& parts, const char* separator) {
  std::string text;
  for (const std::string& part : parts) {
    if (!text.empty()) text += separator;
    text += part;
  }
  return text;
}

// "120 stored · 3 already held · 1 failed · 4 MB read · 85 msg/s · INBOX"
QString progressDetail(const ImportActivity& activity) {
  FormatterCache& format = FormatterCache::shared();
  const auto part = [](const char* english, const std::string& figure) {
    return LocalizedMessage::fill(translated(english), {figure});
  };
  std::vector<std::string> parts{part(VB_TRANSLATE("Vellumbox", "%@ stored"), format.count(activity.added))};
  if (activity.duplicates >= 1)
    parts.push_back(part(VB_TRANSLATE("Vellumbox", "%@ already held"), format.count(activity.duplicates)));
  if (activity.failed >= 1) parts.push_back(part(VB_TRANSLATE("Vellumbox", "%@ failed"), format.count(activity.failed)));
  if (activity.notMail >= 1)
    parts.push_back(part(VB_TRANSLATE("Vellumbox", "%@ not mail"), format.count(activity.notMail)));
  if (activity.bytesIn >= 1) parts.push_back(part(VB_TRANSLATE("Vellumbox", "%@ read"), format.bytes(activity.bytesIn)));
  if (activity.messagesPerSecond > 0) {
    char rate[64];
    std::snprintf(rate, sizeof rate, "%.0f msg/s", activity.messagesPerSecond);
    parts.emplace_back(rate);
  }
  std::string detail = joined(parts, " \u00b7 ");
  if (!activity.folder.empty()) detail += " \u00b7 " + activity.folder;
  return qtext(detail);
}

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
  if (summary.added == 0 && summary.duplicates >= 1 && summary.failed == 0 && summary.notMail == 0)
    return countedFilledText("Its one message is already in the archive; nothing new was stored.",
                             VB_TRANSLATE_N("Vellumbox",
                                            "All %@ of its messages are already in the archive; nothing new was stored."),
                             summary.duplicates, {format.count(summary.duplicates)});
  std::string line = countedFill("Imported %@ message, %@ already held",
                                 VB_TRANSLATE_N("Vellumbox", "Imported %@ messages, %@ already held"), summary.added,
                                 {format.count(summary.added), format.count(summary.duplicates)});
  if (summary.notMail >= 1)
    line += LocalizedMessage::fill(translated(VB_TRANSLATE("Vellumbox", ", %@ not mail (see Settings ▸ General)")),
                                   {format.count(summary.notMail)});
  if (summary.partlyListed >= 1)
    line += LocalizedMessage::fill(
        translated(VB_TRANSLATE("Vellumbox", ", %@ stored without all their parts or addresses listed")),
        {format.count(summary.partlyListed)});
  if (summary.failed >= 1)
    line += LocalizedMessage::fill(translated(VB_TRANSLATE("Vellumbox", ", %@ not imported")),
                                   {format.count(summary.failed)});
  // Nothing read (an empty source): no sizes and rates, which would only say "Zero KB" and "100 %".
  if (summary.bytesIn < 1) return qtext(line);
  const auto percent = static_cast<std::int64_t>(static_cast<double>(summary.bytesOut) * 100.0 /
                                                 static_cast<double>(summary.bytesIn));
  line += LocalizedMessage::fill(translated(VB_TRANSLATE("Vellumbox", " — %@ read, stored as %@ (%@ %)")),
                                 {format.bytes(summary.bytesIn), format.bytes(summary.bytesOut), format.count(percent)});
  const double elapsed = summary.throughput.elapsed();
  const double messageRate = elapsed > 0 ? static_cast<double>(summary.throughput.totalMessages()) / elapsed : 0;
  const auto byteRate =
      elapsed > 0 ? static_cast<std::int64_t>(static_cast<double>(summary.throughput.totalBytes()) / elapsed) : 0;
  char rate[64];
  std::snprintf(rate, sizeof rate, " \u00b7 %.0f msg/s, ", messageRate);
  line += rate + format.bytes(byteRate) + "/s";
  return qtext(line);
}

QString failureList(const IngestSummary& summary) {
  std::string text = countedFill(
      "%@ could not be read or stored and is not in the archive. The import is recorded in the audit journal with it "
      "counted as failed.",
      VB_TRANSLATE_N("Vellumbox", "%@ could not be read or stored and are not in the archive. The import is "
                                  "recorded in the audit journal with them counted as failed."),
      summary.failed, {FormatterCache::shared().count(summary.failed)});
  text += "\n";
  for (std::size_t index = 0; index < summary.failures.size() && index < listedFailures; ++index)
    text += "\n" + localised(summary.failures[index].message);
  if (summary.failures.size() > listedFailures) text += "\n\u2026";
  return qtext(text);
}

}  // namespace

void ArchiveSetupModel::importSource(const QString& path, MailSourceKind kind, const QString& accountName,
                                     const std::optional<RetentionClass>& retentionClass) {
  const std::shared_ptr<MailArchive> archive = window_.archive();
  if (!archive) return;
  if (window_.openedReadOnly()) {
    window_.setErrorTitle(qtext(translated(VB_TRANSLATE("Vellumbox", "Archive is open read-only"))));
    window_.setErrorMessage(window_.readOnlyExplanation());
    return;
  }
  const std::filesystem::path source(utf8(path));
  window_.beginActivity(qtext(LocalizedMessage::fill(translated(VB_TRANSLATE("Vellumbox", "Importing %@")),
                                                     {utf8(importSourceLabel(kind))})),
                        false);
  const ActivityProgress progress(window_, window_.activity()->id);
  MailArchive::IngestOptions options(utf8(accountName), std::string(rawValue(kind)), std::nullopt, std::nullopt,
                                     source.string(), retentionClass);
  options.reindexDuplicates = true;
  options.archivesFilesThatAreNotMail = readBool(window_.preferences(), prefkey::archivesFilesThatAreNotMail);
  const CancellationToken cancel = window_.cancelFlag();
  runArchiveJob(
      window_,
      [=] {
        const std::unique_ptr<MessageImporter> importer = SourceDetector::importer(source, kind);
        const std::int64_t estimate = importer->estimatedCount();
        return archive->ingestAll(*importer, options, cancel, [&](const ImportActivity& activity) {
          const double fraction =
              estimate < 1 ? 0 : std::min(1.0, static_cast<double>(activity.processed()) / static_cast<double>(estimate));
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
          const IngestSummary& summary = outcome.get();
          if (summary.failed >= 1) {
            window_.setErrorTitle(qtext(translated(VB_TRANSLATE("Vellumbox", "Some messages were not imported"))));
            window_.setErrorMessage(failureList(summary));
          }
          window_.endActivity(summaryLine(summary), std::nullopt);
        } catch (const std::exception& error) {
          window_.endActivity(std::nullopt, qtext(localised(error)));
        }
      });
}

}  // namespace vb
