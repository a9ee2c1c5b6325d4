// Attachments of the shown message: copies written for the information panel, what a copy
// tells of itself, and the other messages that carry the same file. Only reads the archive.
#include <QFile>

#include "ArchiveStore/Core/MailArchive.h"
#include "Foundation/FileIO.h"
#include "VellumboxApp/Model/AppModel.h"
#include "VellumboxApp/Model/ArchiveWork.h"
#include "VellumboxApp/Model/FileFacts.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Support/ImageMetadata.h"
#include "VellumboxApp/Support/Localisation.h"

namespace vb {

// Writing a copy and reading its facts run on the thread pool and answer through a callback, while
// the search for other carriers answers directly on the calling thread. They treat failure
// differently: the write passes on an error text, the facts reader stays silent, and the search
// returns an empty list.
void AppModel::writeAttachmentCopy(const AttachmentRow& attachment, const QString& path, QObject* receiver,
                                   std::function<void(const QString& error)> done) {
  // The work shares ownership, so the archive stays alive until the copy is written even if the
  // window lets go of it. Without an archive, done is not called.
  std::shared_ptr<MailArchive> archive = archive_;
  if (!archive) return;
  const std::filesystem::path file(QFile::encodeName(path).toStdString());
  runInBackground(
      threadPool_, receiver,
      [archive, attachment, file] {
        // Owner-readable only: the copy may be personal data.
        fileio::writeFileAtomically(file, archive->attachmentData(attachment), 0600);
      },
      [this, shown = std::weak_ptr<MailArchive>(archive), done = std::move(done)](BackgroundOutcome<void> outcome) {
        // Drops the result if the window has closed or changed its archive. The null test is
        // needed because an expired weak pointer also locks to null and would match an empty
        // archive_.
        if (!archive_ || archive_ != shown.lock()) return;
        try {
          outcome.get();
        } catch (const std::exception& error) {
          done(qtext(localised(error)));
          return;
        }
        // An empty text reports success.
        done(QString());
      });
}

void AppModel::readAttachmentFacts(const QString& file, const std::string& mimeType, QObject* receiver,
                                   std::function<void(const FileFacts&, const ImageMetadata&)> done) {
  runInBackground(
      threadPool_, receiver,
      [file, mimeType] {
        FileFacts facts = FileFacts::read(file, mimeType);
        ImageMetadata image;
        // For other files the metadata stays as default-constructed.
        if (facts.isImage) image = ImageMetadata::read(std::filesystem::path(QFile::encodeName(file).toStdString()));
        return std::make_pair(std::move(facts), std::move(image));
      },
      [done = std::move(done)](BackgroundOutcome<std::pair<FileFacts, ImageMetadata>> outcome) {
        if (outcome.succeeded()) done(outcome.value->first, outcome.value->second);
      });
}

std::vector<Catalog::SharedAttachment> AppModel::messagesSharingAttachment(const AttachmentRow& attachment,
                                                                           std::int64_t carrier,
                                                                           std::int64_t limit) const {
  // Without a content hash there is nothing to match by.
  if (!attachment.contentHash || !reader_) return {};
  try {
    return reader_->catalog().messagesSharingAttachment(*attachment.contentHash, carrier, limit);
  } catch (const std::exception&) {
    return {};
  }
}

}  // namespace vb
