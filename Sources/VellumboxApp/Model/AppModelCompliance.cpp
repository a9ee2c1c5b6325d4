// Rebuilding the open archive's catalog from its pack files, and what the compliance
// jobs of a window share: their cancelled status and a rebuild's progress and summary.
#include "VellumboxApp/Model/AppModel.h"
#include "VellumboxApp/Model/ArchiveWork.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Model/ComplianceJob.h"
#include "VellumboxApp/Support/Formatting.h"

namespace vb {

QString cancelledJobStatus(const std::string& title) {
  return qtext(
      LocalizedMessage::fill(translated(VB_TRANSLATE("Vellumbox", "%@ was cancelled; nothing was changed")), {title}));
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

}  // namespace vb
