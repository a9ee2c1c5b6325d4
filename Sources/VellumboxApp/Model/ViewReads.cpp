/*
 * Runs archive reads on the window's pool and passes their results back to a sheet or preview.
 * Each function gives runOnArchive two closures: the first does the engine work with what it
 * captured, the second takes the outcome and calls `done`. The receiver is held in a QPointer, so
 * a view destroyed while the read ran is skipped instead of called. A failed read reaches `done`
 * as an empty value.
 */
#include "VellumboxApp/Model/ViewReads.h"

#include <QPointer>
#include <set>

#include "ArchiveStore/Search/ArchiveOrganisation.h"
#include "ArchiveStore/Search/ArchiveSearch.h"
#include "ArchiveStore/Search/FilterNode.h"
#include "VellumboxApp/Model/ArchiveWork.h"
#include "VellumboxApp/Model/MessageFiles.h"
#include "VellumboxApp/Model/OrganisationModel.h"
#include "VellumboxApp/Model/PreviewSession.h"
#include "VellumboxApp/Model/ReadingModel.h"

namespace vb {

void previewSmartFolder(OrganisationModel& model, const FilterNode& filter, std::int64_t countCap, std::int64_t breakdownLimit,
                        QObject* receiver, std::function<void(std::optional<SmartFolderPreview>)> done) {
  runOnArchive(
      model.window(),
      [filter, countCap, breakdownLimit](MailArchive& archive, const ArchiveReader&) {
        // An exception from the count or from indexGap leaves this closure, so the caller gets no
        // preview at all; only the breakdown may fail by itself.
        const ArchiveOrganisation organisation(archive);
        SearchQuery query;
        query.filter = filter;
        SmartFolderPreview preview{organisation.smartFolderCount(filter, countCap), {},
                                   ArchiveSearch(archive).indexGap(query)};
        try {
          preview.breakdown = organisation.mailboxBreakdown(filter, breakdownLimit);
        } catch (const std::exception&) {
          // The count above stands; the breakdown by mailbox is only an aside to it.
        }
        return preview;
      },
      [receiver = QPointer<QObject>(receiver), done = std::move(done)](BackgroundOutcome<SmartFolderPreview> outcome) {
        if (receiver) done(std::move(outcome.value));
      });
}

void preparePreviewSession(ReadingModel& model, std::shared_ptr<PreviewSession> session,
                           std::vector<AttachmentRow> attachments, std::size_t first, const CancellationToken& cancel,
                           QObject* receiver, std::function<void(std::shared_ptr<PreviewSession>)> done) {
  // Gathered here because `attachments` is moved into the work closure below. The set folds
  // duplicates: two attachments of message 7 and one of message 9 give {7, 9}.
  std::set<std::int64_t> messages;
  for (const AttachmentRow& attachment : attachments) messages.insert(attachment.messageID);
  runOnArchive(
      model.window(),
      [session = std::move(session), attachments = std::move(attachments), first, cancel](MailArchive& archive,
                                                                                          const ArchiveReader&) {
        session->prepare(attachments, static_cast<std::ptrdiff_t>(first),
                         [&archive](const AttachmentRow& row) { return archive.attachmentData(row); }, cancel);
        // Handing the session back lets the completion register its directory.
        return session;
      },
      [receiver = QPointer<QObject>(receiver), archivePath = model.window().archivePath(), messages,
       done = std::move(done)](BackgroundOutcome<std::shared_ptr<PreviewSession>> outcome) {
        // The copies go as soon as their message is erased, in any window.
        if (outcome.succeeded()) MessageFiles::shared().add(archivePath, messages, (*outcome.value)->directory());
        // The receiver is checked only after the copies are registered, so they are tracked for
        // erasure even when the preview has closed meanwhile.
        if (receiver) done(outcome.value.value_or(nullptr));
      });
}

void readAttachmentContent(ReadingModel& model, const AttachmentRow& attachment, std::int64_t limit, QObject* receiver,
                           std::function<void(std::optional<Bytes>)> done) {
  runOnArchive(
      model.window(),
      [attachment, limit](MailArchive& archive, const ArchiveReader&) -> std::optional<Bytes> {
        // The limit is inclusive and tested on the recorded size before any content is read: with
        // a limit of 1000, 1000 bytes are read and 1001 are not.
        if (attachment.sizeDecoded > limit) return std::nullopt;
        return archive.attachmentData(attachment);
      },
      [receiver = QPointer<QObject>(receiver), done = std::move(done)](BackgroundOutcome<std::optional<Bytes>> outcome) {
        // The outcome wraps an optional in an optional; value_or flattens it, so a failed read and
        // an oversized attachment look the same to `done`.
        if (receiver) done(outcome.value.value_or(std::nullopt));
      });
}

}  // namespace vb
