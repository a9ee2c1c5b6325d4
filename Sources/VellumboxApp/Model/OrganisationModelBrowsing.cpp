// The browsing screens' reads: attachment contents stored more than once and the messages
// that carry one, and the most frequent senders. Only reads, on the window's read
// connection; a failed read is told, never shown as an empty list.
#include <QPointer>

#include "VellumboxApp/Model/ArchiveWork.h"
#include "VellumboxApp/Model/OrganisationModel.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Support/Localisation.h"

namespace vb {

namespace {

// Hands the outcome of a read to `done` on the receiver's thread, while the receiver lives.
template <class Value, class Done>
auto handBack(QObject* receiver, Done done) {
  return [receiver = QPointer<QObject>(receiver), done = std::move(done)](BackgroundOutcome<Value> outcome) {
    if (!receiver) return;
    if (outcome.succeeded()) {
      done(std::move(*outcome.value), QString());
      return;
    }
    try {
      outcome.get();
    } catch (const std::exception& error) {
      done(Value{}, qtext(localised(error)));
    }
  };
}

}  // namespace

void OrganisationModel::loadDuplicateFiles(std::int64_t limit, QObject* receiver, DuplicateFilesDone done) {
  runOnArchive(
      window_,
      [limit](MailArchive&, const ArchiveReader& reader) { return reader.catalog().duplicateAttachments(2, limit); },
      handBack<std::vector<Catalog::DuplicateFile>>(receiver, std::move(done)), ReadConnection::figures);
}

void OrganisationModel::loadAttachmentCarriers(const std::string& contentHash, std::int64_t limit, QObject* receiver,
                                               CarriersDone done) {
  runOnArchive(
      window_,
      [contentHash, limit](MailArchive&, const ArchiveReader& reader) {
        return reader.catalog().messagesSharingAttachment(contentHash, -1, limit);
      },
      handBack<std::vector<Catalog::SharedAttachment>>(receiver, std::move(done)));
}

void OrganisationModel::loadTopSenders(std::int64_t limit, QObject* receiver, SendersDone done) {
  runOnArchive(
      window_,
      [limit](MailArchive& archive, const ArchiveReader& reader) {
        return ArchiveBrowsing(archive, reader.catalog()).topSenders(limit);
      },
      handBack<std::vector<ArchiveBrowsing::SenderCount>>(receiver, std::move(done)), ReadConnection::figures);
}

}  // namespace vb
