// Attachments of the shown message: saved where the user chose, copies written for the
// information panel, what a copy tells of itself, and the other messages that carry the
// same file. Only reads the archive.
#include <QFile>
#include <algorithm>

#include "ArchiveStore/Core/MailArchive.h"
#include "Foundation/FileIO.h"
#include "MailFormats/Preview/FileSymbol.h"
#include "VellumboxApp/Model/ArchiveWork.h"
#include "VellumboxApp/Model/DragExport.h"
#include "VellumboxApp/Model/FileFacts.h"
#include "VellumboxApp/Model/MessageDetail.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Model/ReadingModel.h"
#include "VellumboxApp/Support/ImageMetadata.h"
#include "VellumboxApp/Support/Localisation.h"

namespace vb {

// The row is captured by value and the path converted before the job is queued, so the job on the
// pool does not depend on the caller's references. The display name is taken at the same moment,
// for the status line.
void ReadingModel::saveAttachment(const AttachmentRow& attachment, const QString& path) {
  runOnArchive(
      window_,
      [attachment, to = localPath(path)](MailArchive& archive, const ArchiveReader&) {
        // The content is decoded in full before the write begins, so an attachment that cannot be
        // read throws while a file already at the chosen path is still untouched.
        fileio::writeFileAtomically(to, archive.attachmentData(attachment));
      },
      [this, name = attachment.displayName()](const BackgroundOutcome<void>& outcome) {
        if (alertedFailure(window_, outcome, filledText(VB_TRANSLATE("Vellumbox", "The attachment could not be saved"))))
          return;
        window_.setStatusLine(filledText(VB_TRANSLATE("Vellumbox", "Saved %@"), {name}));
      });
}

// Unlike saveAttachment, a failure here goes to `done` as text and not to the window's alert, so
// the caller decides how to show it. The job holds the archive by a shared pointer until the write
// ends; the result handler keeps only a weak one, to compare with what the window shows by then.
void ReadingModel::writeAttachmentCopy(const AttachmentRow& attachment, const QString& path, QObject* receiver,
                                       std::function<void(const QString& error)> done) {
  std::shared_ptr<MailArchive> archive = window_.archive();
  if (!archive) return;
  const std::filesystem::path file = localPath(path);
  runInBackground(
      window_.threadPool(), receiver,
      [archive, attachment, file] {
        // Owner-readable only: the copy may be personal data.
        fileio::writeFileAtomically(file, archive->attachmentData(attachment), 0600);
      },
      [this, shown = std::weak_ptr<MailArchive>(archive), done = std::move(done)](BackgroundOutcome<void> outcome) {
        // Tested before the outcome is looked at, so a failure is dropped here as well as a
        // success. The write has already run at this point: a caller that hears nothing may still
        // find a file at `path`.
        if (!stillShows(window_, shown)) return;
        try {
          // Called only for the exception it passes on from the job. The success call stands
          // outside the try block, so an exception thrown by `done` itself is not reported as a
          // failed write.
          outcome.get();
        } catch (const std::exception& error) {
          done(qtext(localised(error)));
          return;
        }
        done(QString());
      });
}

// Runs on the calling thread and needs no archive, because the unpacked bytes are already part of
// the shown detail. An id that matches none of its embedded files ends without an alert.
void ReadingModel::saveHeldFile(std::int64_t messageID, const std::string& fileID, const QString& path) {
  if (!detail_ || detail_->row.id != messageID) return;
  const auto& files = detail_->embeddedFiles;
  const auto file = std::find_if(files.begin(), files.end(), [&](const auto& held) { return held.id == fileID; });
  if (file == files.end()) return;
  try {
    fileio::writeFileAtomically(localPath(path), file->data);
  } catch (const std::exception& error) {
    window_.setErrorTitle(filledText(VB_TRANSLATE("Vellumbox", "The attachment could not be saved")));
    window_.setErrorMessage(qtext(localised(error)));
  }
}

void ReadingModel::readAttachmentFacts(const QString& file, const std::string& mimeType, QObject* receiver,
                                       std::function<void(const FileFacts&, const ImageMetadata&)> done) {
  runInBackground(
      window_.threadPool(), receiver,
      [file, mimeType] {
        FileFacts facts = FileFacts::read(file, mimeType);
        ImageMetadata image;
        // For a file that is not an image the metadata stays default-constructed, so `done`
        // receives both values either way and has to consult `isImage` to tell them apart.
        if (facts.isImage) image = ImageMetadata::read(localPath(file));
        return std::make_pair(std::move(facts), std::move(image));
      },
      [done = std::move(done)](BackgroundOutcome<std::pair<FileFacts, ImageMetadata>> outcome) {
        // A failed read is dropped without an alert, and `done` is then not called.
        if (outcome.succeeded()) done(outcome.value->first, outcome.value->second);
      });
}

void ReadingModel::messagesSharingAttachment(const AttachmentRow& attachment, std::int64_t carrier,
                                             std::int64_t limit, QObject* receiver,
                                             std::function<void(std::vector<Catalog::SharedAttachment>)> done) const {
  std::shared_ptr<const ArchiveReader> reader = window_.reader();
  // The content hash is what the catalog matches on, so an attachment without one has nothing to
  // look up and `done` is not called.
  if (!attachment.contentHash || !reader) return;
  runInBackground(
      window_.threadPool(), receiver,
      [reader, contentHash = *attachment.contentHash, carrier, limit] {
        return reader->catalog().messagesSharingAttachment(contentHash, carrier, limit);
      },
      [done = std::move(done)](BackgroundOutcome<std::vector<Catalog::SharedAttachment>> outcome) {
        if (outcome.succeeded()) done(std::move(*outcome.value));
      });
}

DraggedFiles* ReadingModel::dragData(DragExport& exporter, const AttachmentRow& attachment) const {
  return exporter.attachment(DragExport::sourceOf(window_), attachment);
}

std::string ReadingModel::fileSymbolName(const std::optional<std::string>& filename, std::string_view mimeType) {
  return FileSymbol::name(filename, std::string(mimeType));
}

}  // namespace vb
