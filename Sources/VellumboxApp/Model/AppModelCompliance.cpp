// Controlling and repairing the open archive from the window: the control report, the
// integrity verification, the rebuilt search index and catalog, sealing now and adopting
// keys kept outside the archive. The archive does the work and journals it.
#include <QDateTime>
#include <QTimeZone>

#include "ArchiveStore/Compliance/ControlRecords.h"
#include "ArchiveStore/Compliance/IntegrityVerifier.h"
#include "ArchiveStore/Search/ArchiveBrowsing.h"
#include "VellumboxApp/Model/AppModel.h"
#include "VellumboxApp/Model/ArchiveWork.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Model/ComplianceJob.h"
#include "VellumboxApp/Support/Formatting.h"

namespace vb {

namespace {

// The step an integrity report names, in the interface language, or `fallback` between steps.
std::string phaseTitle(const IntegrityPhase& phase, const char* fallback) {
  return phase.empty() ? translated(fallback) : localised(phase.message);
}

QString verificationStatus(const ComplianceReport& report) {
  if (!report.allPassed()) return qtext(translated(VB_TRANSLATE("Vellumbox", "Integrity check found problems")));
  const std::size_t outstanding = report.outstanding().size();
  if (outstanding == 0) return qtext(translated(VB_TRANSLATE("Vellumbox", "Everything checked is satisfied")));
  if (outstanding == 1)
    return qtext(translated(VB_TRANSLATE("Vellumbox", "Technically sound — one requirement still outstanding")));
  return qtext(LocalizedMessage::fill(
      translated(VB_TRANSLATE("Vellumbox", "Technically sound — %@ requirements still outstanding")),
      {FormatterCache::shared().count(static_cast<std::int64_t>(outstanding))}));
}

}  // namespace

QString cancelledJobStatus(const std::string& title) {
  return qtext(
      LocalizedMessage::fill(translated(VB_TRANSLATE("Vellumbox", "%@ was cancelled; nothing was changed")), {title}));
}

QString AppModel::controlReportFileName(Date now) {
  const QDateTime utc = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(now.secondsSince1970 * 1000), QTimeZone::utc());
  return QStringLiteral("control-") + utc.date().toString(Qt::ISODate) + QStringLiteral(".pdf");
}

void AppModel::writeControlReport(const QString& path, const QString& by, const std::optional<QString>& role,
                                  const std::optional<QString>& note) {
  const auto optionalText = [](const std::optional<QString>& text) {
    return text ? std::optional(utf8(*text)) : std::nullopt;
  };
  const char* title = VB_TRANSLATE("Vellumbox", "Control report");
  QPointer<AppModel> model(this);
  runComplianceJob(
      *this, qtext(translated(title)), true,
      [to = utf8(path), by = utf8(by), role = optionalText(role), note = optionalText(note), title](
          MailArchive& archive, const ActivityProgress& progress, const CancellationToken&) {
        return ControlRecords(archive).writeControlReport(
            to, by, role, note, reportLanguage::current(), [&](const IntegrityProgress& report) {
              progress.post([report, title](ActivityState& state) {
                state.title = phaseTitle(report.phase, title);
                state.fraction = report.total < 1 ? 0 : static_cast<double>(report.checked) / report.total;
                state.isIndeterminate = report.total == 0;
              });
            });
      },
      [model](const std::filesystem::path& written) {
        if (model && model->revealWrittenFile) model->revealWrittenFile(qtext(written.string()));
        return filledText(VB_TRANSLATE("Vellumbox", "Control report written — sign the printed copy"));
      });
}

void AppModel::runVerification(bool deep) {
  const char* title = deep ? VB_TRANSLATE("Vellumbox", "Deep integrity check") : VB_TRANSLATE("Vellumbox", "Integrity check");
  runComplianceJob(
      *this, qtext(translated(title)), !deep,
      [deep](MailArchive& archive, const ActivityProgress& progress, const CancellationToken& cancel) {
        return IntegrityVerifier(archive).verifyIntegrity(
            deep,
            [&](const IntegrityProgress& report) {
              progress.post([report](ActivityState& state) {
                state.title = phaseTitle(report.phase, VB_TRANSLATE("Vellumbox", "Integrity check"));
                if (report.total < 1) {
                  state.detail.clear();
                  state.isIndeterminate = true;
                  return;
                }
                FormatterCache& format = FormatterCache::shared();
                state.detail = LocalizedMessage::fill(
                    translated(report.failures >= 1 ? VB_TRANSLATE("Vellumbox", "%@ of %@ — %@ failed")
                                                    : VB_TRANSLATE("Vellumbox", "%@ of %@")),
                    {format.count(report.checked), format.count(report.total), format.count(report.failures)});
                state.fraction = static_cast<double>(report.checked) / report.total;
                state.isIndeterminate = false;
              });
            },
            cancel);
      },
      [this](const ComplianceReport& report) {
        setReport(report);
        setSelection(SidebarSelection::plain(SidebarSelection::Kind::compliance));
        return verificationStatus(report);
      });
}

void AppModel::rebuildSearchIndex() {
  runComplianceJob(
      *this, qtext(translated(VB_TRANSLATE("Vellumbox", "Rebuilding the search index"))), false,
      [](MailArchive& archive, const ActivityProgress& progress, const CancellationToken&) {
        return ArchiveBrowsing(archive).rebuildSearchIndex(
            [&](std::int64_t done, std::int64_t total) { progress.counts(done, total); });
      },
      [](std::int64_t indexed) {
        return countedFilledText("Search index rebuilt over %@ message",
                                 VB_TRANSLATE_N("Vellumbox", "Search index rebuilt over %@ messages"), indexed,
                                 {FormatterCache::shared().count(indexed)});
      });
}

void AppModel::rebuildCatalog() {
  // What the window reads from when the rebuild has ended: a reader made before goes on
  // reading the catalog that was moved aside.
  struct Rebuilt {
    MailArchive::RebuildProgress progress;
    std::shared_ptr<const ArchiveReader> reader;
  };
  // Runs to its end once started: a half-built catalog is not worth stopping for.
  runComplianceJob(
      *this, qtext(translated(VB_TRANSLATE("Vellumbox", "Rebuilding the catalog from the pack files"))), false,
      [](MailArchive& archive, const ActivityProgress& progress, const CancellationToken&) {
        Rebuilt rebuilt;
        rebuilt.progress = archive.rebuildCatalog(
            [&](const MailArchive::RebuildProgress& report) { showRebuildProgress(progress, report); });
        rebuilt.reader = std::make_shared<const ArchiveReader>(archive);
        return rebuilt;
      },
      [this, rebuiltArchive = std::weak_ptr<MailArchive>(archive_)](const Rebuilt& rebuilt) {
        if (archive_ && archive_ == rebuiltArchive.lock()) renewReader(rebuilt.reader);
        return rebuildSummary(rebuilt.progress);
      });
}

void showRebuildProgress(const ActivityProgress& progress, const MailArchive::RebuildProgress& report) {
  progress.post([report](ActivityState& state) {
    FormatterCache& format = FormatterCache::shared();
    state.detail = LocalizedMessage::fill(
        translated(VB_TRANSLATE("Vellumbox", "pack %@ of %@ — %@ messages, %@ attachments")),
        {format.count(report.packsDone), format.count(report.packsTotal), format.count(report.messages),
         format.count(report.blobs)});
    state.fraction = report.packsTotal < 1 ? 0 : static_cast<double>(report.packsDone) / report.packsTotal;
  });
}

QString rebuildSummary(const MailArchive::RebuildProgress& result) {
  FormatterCache& format = FormatterCache::shared();
  std::vector<std::string> figures{format.count(result.messages), format.count(result.blobs),
                                   format.count(result.holds)};
  if (result.skipped < 1)
    return filledText(VB_TRANSLATE("Vellumbox", "Rebuilt: %@ messages, %@ attachments, %@ legal holds restored"),
                      figures);
  figures.push_back(format.count(result.skipped));
  return filledText(
      VB_TRANSLATE("Vellumbox", "Rebuilt: %@ messages, %@ attachments, %@ legal holds restored, %@ skipped"), figures);
}

void AppModel::sealNow() {
  // Sealing may ask time-stamp authorities over the network.
  writeToArchive(
      *this, filledText(VB_TRANSLATE("Vellumbox", "Sealing the chain…")),
      [](MailArchive& archive, const ArchiveReader&) { return archive.sealNow(); },
      [this](const BackgroundOutcome<ChainSeal>& outcome) {
        if (alertedFailure(*this, outcome)) return;
        const ChainSeal& seal = *outcome.value;
        setStatusLine(filledText(VB_TRANSLATE("Vellumbox", "Sealed chain at entry %@ (seal #%@)"),
                                 {std::to_string(seal.entryCount), std::to_string(seal.sealNumber)}));
      });
}

void AppModel::adoptKeychainKeys() {
  writeToArchive(
      *this, filledText(VB_TRANSLATE("Vellumbox", "Looking for keys in the keyring…")),
      [](MailArchive& archive, const ArchiveReader&) { return archive.adoptKeychainKeys(); },
      [this](const BackgroundOutcome<std::vector<std::string>>& outcome) {
        if (alertedFailure(*this, outcome)) return;
        const std::vector<std::string>& moved = *outcome.value;
        if (moved.empty()) {
          setStatusLine(filledText(VB_TRANSLATE("Vellumbox", "No keyring keys found for this archive — it already carries its own.")));
          return;
        }
        QStringList names;
        for (const std::string& name : moved) names << qtext(name);
        const std::vector<std::string> adopted{utf8(names.join(filledText(VB_TRANSLATE("Vellumbox", " and "))))};
        setStatusLine(moved.size() == 1
                          ? filledText(VB_TRANSLATE("Vellumbox", "Adopted the %@ key into the archive; the keyring is no "
                                                                 "longer needed."),
                                       adopted)
                          : filledText(VB_TRANSLATE("Vellumbox", "Adopted the %@ keys into the archive; the keyring is no "
                                                                 "longer needed."),
                                       adopted));
      });
}

}  // namespace vb
