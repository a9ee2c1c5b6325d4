// Rebuilding the open archive's catalog from its pack files, merging a backup of its key
// store, and what the compliance jobs of a window share: their cancelled status and a
// rebuild's progress and summary.
#include "Foundation/Log.h"
#include "VellumboxApp/Model/AppModel.h"
#include "VellumboxApp/Model/ArchiveSession.h"
#include "VellumboxApp/Model/ArchiveWork.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Model/ComplianceJob.h"
#include "VellumboxApp/Support/Formatting.h"

namespace vb {

namespace {

// New readers with the archive they read through, which they must not outlive.
struct ReadersOfArchive {
  std::shared_ptr<MailArchive> archive;
  ArchiveSession::Readers readers;
};

// A rebuild's figures: the catalog's attachment rows, not the blobs stored apart.
std::string countedMessages(std::int64_t count) {
  return countedFill("%@ message", VB_TRANSLATE_N("Vellumbox", "%@ messages"), count,
                     {FormatterCache::shared().count(count)});
}

std::string countedAttachments(std::int64_t count) {
  return countedFill("%@ attachment", VB_TRANSLATE_N("Vellumbox", "%@ attachments"), count,
                     {FormatterCache::shared().count(count)});
}

// After a rebuild, on the job's thread: new readers for every view of the archive, posted
// before the job's own result, so that the window reloads from the new catalog.
void renewReadersAfterRebuild(const QPointer<ArchiveSession>& session, const std::shared_ptr<MailArchive>& shared,
                              MailArchive& archive) {
  try {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [session, renewal = std::make_shared<ReadersOfArchive>(
                      ReadersOfArchive{shared, ArchiveSession::Readers::of(archive)})] {
          if (session && session->archive() == renewal->archive) session->renewReaders(renewal->readers);
        },
        Qt::QueuedConnection);
  } catch (const std::exception& error) {
    // The rebuild stands; the views read the catalog moved aside until they reopen it.
    log::error("app", std::string("The rebuilt catalog could not be opened for reading: ") + error.what());
  }
}

}  // namespace

QString keptUnencryptedStatus(std::int64_t count) {
  if (count < 1) return {};
  return filledText(VB_TRANSLATE("Vellumbox", ", %@ kept: stored unencrypted, with no key to destroy"),
                    {FormatterCache::shared().count(count)});
}

QString cancelledJobStatus(const std::string& title) {
  return qtext(
      LocalizedMessage::fill(translated(VB_TRANSLATE("Vellumbox", "%@ was cancelled; nothing was changed")), {title}));
}

void AppModel::rebuildCatalog() {
  if (!session_) return;
  // The readers are renewed for every view of the archive, whether or not this window is
  // still there to see the result; a reader made before goes on reading the catalog that
  // was moved aside. Cancel keeps the old catalog: the rebuild removes its unfinished one
  // and journals that.
  runComplianceJob(
      *this, qtext(translated(VB_TRANSLATE("Vellumbox", "Rebuilding the catalog from the pack files"))),
      filledText(VB_TRANSLATE("Vellumbox", "The catalog could not be rebuilt from the pack files")), false,
      [session = QPointer<ArchiveSession>(session_.get()), shared = archive_](
          MailArchive& archive, const ActivityProgress& progress, const CancellationToken& cancel) {
        const MailArchive::RebuildProgress result = archive.rebuildCatalog(
            [&](const MailArchive::RebuildProgress& report) { showRebuildProgress(progress, report); }, cancel);
        renewReadersAfterRebuild(session, shared, archive);
        return result;
      },
      rebuildSummary);
}

void AppModel::mergeKeyStoreBackup(const QString& backup) {
  if (!session_) return;
  runComplianceJob(
      *this, qtext(translated(VB_TRANSLATE("Vellumbox", "Merging the key store backup"))),
      filledText(VB_TRANSLATE("Vellumbox", "The key store backup could not be merged")), true,
      [session = QPointer<ArchiveSession>(session_.get()), shared = archive_, backup = utf8(backup)](
          MailArchive& archive, const ActivityProgress& progress, const CancellationToken& cancel) {
        MailArchive::KeyStoreMerge merged = archive.mergeKeyStoreBackup(
            backup, [&](const MailArchive::RebuildProgress& report) { showRebuildProgress(progress, report); }, cancel);
        if (merged.rebuilt) renewReadersAfterRebuild(session, shared, archive);
        return merged;
      },
      [](const MailArchive::KeyStoreMerge& merged) {
        FormatterCache& format = FormatterCache::shared();
        const std::int64_t added = merged.messageKeys + merged.attachmentKeys;
        const std::string keys = countedFill("%@ key", VB_TRANSLATE_N("Vellumbox", "%@ keys"), added, {format.count(added)});
        const auto readable = static_cast<std::int64_t>(merged.readableAgain.size());
        if (readable < 1)
          return filledText(VB_TRANSLATE("Vellumbox", "Key store backup merged: %@ added, none replaced"), {keys});
        return filledText(VB_TRANSLATE("Vellumbox", "Key store backup merged: %@ added, none replaced; %@ can be read again"),
                          {keys, countedMessages(readable)});
      });
}

void showRebuildProgress(const ActivityProgress& progress, const MailArchive::RebuildProgress& report) {
  progress.post([report](ActivityState& state) {
    FormatterCache& format = FormatterCache::shared();
    state.detail = LocalizedMessage::fill(translated(VB_TRANSLATE("Vellumbox", "pack %@ of %@ — %@, %@")),
                                          {format.count(report.packsDone), format.count(report.packsTotal),
                                           countedMessages(report.messages), countedAttachments(report.attachments)});
    state.fraction = report.packsTotal < 1 ? 0 : static_cast<double>(report.packsDone) / report.packsTotal;
  });
}

QString rebuildSummary(const MailArchive::RebuildProgress& result) {
  FormatterCache& format = FormatterCache::shared();
  std::vector<std::string> figures{
      countedMessages(result.messages), countedAttachments(result.attachments),
      countedFill("%@ legal hold", VB_TRANSLATE_N("Vellumbox", "%@ legal holds"), result.holds,
                  {format.count(result.holds)})};
  QString summary;
  if (result.skipped < 1) {
    summary = filledText(VB_TRANSLATE("Vellumbox", "Rebuilt: %@, %@ and %@ restored"), figures);
  } else {
    figures.push_back(format.count(result.skipped));
    summary = filledText(VB_TRANSLATE("Vellumbox", "Rebuilt: %@, %@ and %@ restored, %@ skipped"), figures);
  }
  // What it kept against journal entries it set aside is not left to the remarks alone.
  if (result.keptAgainstEntriesSetAside > 0)
    summary += QStringLiteral("; ") +
               filledText(VB_TRANSLATE("Vellumbox", "%@ kept that only journal entries set aside would let go"),
                          {format.count(result.keptAgainstEntriesSetAside)});
  return summary;
}

}  // namespace vb
