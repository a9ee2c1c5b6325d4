#pragma once
// The one road from a message's bytes to its catalog rows. Every road that brings a
// message into a catalog reads it here, under the same meter: the import and the
// collection (and through them the merge, the conversion and the re-import of a portable
// export), the rebuild of the catalog from the packs, and the rebuild of the full-text
// index from the records. So a message gets the same rows whichever road it came by: the
// same parts and addresses listed and the rest counted, the same attachment rows, the same
// envelope, snippet, header rows and index text, and a rebuild answers a search as the
// import did.
//
// Reading needs no catalog and runs on any thread (the import reads a batch at once);
// writing runs on the one writer, inside the caller's transaction.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ArchiveStore/Catalog/Catalog.h"
#include "ArchiveStore/Core/MailArchive.h"
#include "ArchiveStore/Storage/PackError.h"
#include "ArchiveStore/Storage/Codec.h"
#include "Compliance/RetentionPolicy.h"
#include "Foundation/Date.h"
#include "Foundation/WorkMeter.h"
#include "MailCore/ParsedMessage.h"
#include "MailFormats/Import/SourceMessage.h"

namespace vb {

// The envelope columns of a message row.
struct EnvelopeFields {
  std::optional<std::string> messageID;
  std::string threadKey;
  std::string subject;
  std::string subjectNormalized;
  std::optional<std::string> fromName;
  std::optional<std::string> fromAddress;
  std::optional<std::string> fromDomain;
  std::string toAddresses;
  std::string ccAddresses;
  std::string participants;
  std::optional<Date> sentAt;
  // The date its Date header field gives; sentAt falls back to the mailbox's date without one.
  std::optional<Date> headerDate;
  std::optional<std::string> inReplyTo;
  // The thread's root: the first identifier of the References field.
  std::optional<std::string> references;
  std::string snippet;
};

struct ExtractedAttachmentText {
  std::string text;
  std::int64_t unreadable = 0;
  std::int64_t withoutText = 0;
};

// One attachment row to be written for a message.
struct MailArchive::StoredAttachment {
  std::optional<std::int64_t> blobID;  // absent: the attachment stays inside the message's record
  std::optional<std::string> filename;
  std::string mimeType;
  std::string section;
  std::int64_t encodedSize = 0;
  std::int64_t decodedSize = 0;
  std::string contentHash;
  bool isInline = false;
  std::string transferEncoding;
  friend bool operator==(const StoredAttachment&, const StoredAttachment&) = default;
};

// Where and how a message's record is stored.
struct MailArchive::StoredRecord {
  std::optional<PackLocation> location;  // absent for a solid-block member
  RecordFlags flags;
  std::uint16_t dictionaryID = 0;
  std::int64_t storedSize = 0;
  std::vector<StoredAttachment> attachments;
};

// An attachment whose encoded text was cut out of a message's record and stored as a
// blob: where the text lay in the message, and the blob's row.
struct CutBlob {
  ByteRange range;
  std::int64_t blobID = 0;
  std::string hash;  // of the encoded text
};

// What the catalog holds of a message that its bytes decide.
struct MessageRows {
  // Every attachment of the parse that is listed, in message order.
  std::vector<AttachmentRef> attachments;
  EnvelopeFields envelope;
  // The mailbox's date for the message, which its row keeps (and which stands in for a
  // missing Date field).
  std::optional<Date> internalDate;
  std::int64_t size = 0;  // of the raw message
  // Left out of the catalog: the parts below the top level that its tree does not list,
  // the addresses beyond those the catalog keeps, and the top-level header fields without
  // a row in the catalog's header index (of which the tree keeps only the first ones).
  std::size_t unlistedParts = 0;
  std::size_t unlistedAddresses = 0;
  std::size_t unlistedHeaderFields = 0;
  // The texts the index is made of, kept apart for the legal holds' criteria.
  std::string indexBody;
  std::string attachmentNames;
  ExtractedAttachmentText attachmentText;
  // The header rows and the full-text row as the catalog writes them.
  CatalogMessages::HeaderRows headerRows;
  CatalogMessages::IndexedText indexedText;

  // The meter every road reads a message under: its size decides what reading it may
  // take, and with it how many of its parts are listed. A record read back without one
  // would list a million parts where its import listed none.
  static WorkMeter meter(std::string name, std::uint64_t size);

  // Reads the rows of a parsed message. `internalDate` is the mailbox's date for it;
  // `indexAttachmentText` whether the texts of its attachments are indexed (the archive's
  // policy). Throws WorkMeter::Exhausted when reading takes more than the meter allows.
  static MessageRows read(const ParsedMessage& parsed, std::optional<Date> internalDate, bool indexAttachmentText,
                          WorkMeter& meter);

  // Reads the rows of a message stored in the archive, as its import read them; `cut` are
  // the blobs its record cites (see attachmentRows). A message that takes more reading than
  // its size allows, or that would list none of the attachments at some of its blobs (both
  // possible for one stored by an older version, which read more leniently), is read again
  // without a limit, so that it keeps its rows and its blobs their counts. Throws what
  // parsing throws besides that.
  static MessageRows readStored(std::shared_ptr<const Bytes> raw, const std::string& name,
                                std::optional<Date> internalDate, bool indexAttachmentText,
                                const std::vector<CutBlob>& cut = {});

  // The names of the attachments and of the files inside their TNEF parts, the index's
  // attachment text begins with; charged to the meter (WorkMeter::Exhausted).
  static std::string readAttachmentNames(const ParsedMessage& parsed, const std::vector<AttachmentRef>& attachments,
                                         WorkMeter& meter);

  // The attachment rows: first the cut blobs in their order, each the row of the attachment
  // whose encoded text it is, then every other listed attachment in message order. Those
  // include a file inside an attached message that was cut out as a whole: its row is how
  // it is listed and found by name. Every blob is counted by the rows that point at it, and
  // an erasure lets go of a blob no row counts: a blob no listed attachment lies at still
  // gets a row of its own.
  std::vector<MailArchive::StoredAttachment> attachmentRows(const std::vector<CutBlob>& cut) const;

  // What the road that brings a message knows of it besides its bytes and its record.
  struct Arrival {
    Date archivedAt;  // when the message was taken into the archive
    MessageOrigin origin = MessageOrigin::received;
    std::optional<std::string> originSource;
  };
  // The message row of the message stored as `record`, with its retention class and the
  // expiry the policy gives it, counted from its date and its archived date.
  Catalog::MessageInsert insert(const std::string& hash, const MailArchive::StoredRecord& record,
                                const Arrival& arrival, const RetentionClass& retentionClass,
                                const RetentionPolicy& policy) const;

  // What write() wrote of what a failed transaction may keep: the blobs whose reference
  // count it raised, and whether the full-text row went in.
  struct Written {
    std::vector<std::int64_t> retainedBlobs;
    bool indexed = false;
  };
  // Writes the message's rows under `id`: the message row (archived at `archivedAt`), its
  // header rows, its attachment rows (raising each blob's reference count) and its
  // full-text row. Runs inside the caller's transaction; throws the catalog's error.
  void write(Catalog& catalog, std::int64_t id, const Catalog::MessageInsert& insert,
             const std::vector<MailArchive::StoredAttachment>& attachments, Date archivedAt, Written& written) const;
  // The same over the row a message already has without its text (its record could not be
  // read): the row is filled in place, so that its id, archived date, mailboxes, holds,
  // notes and tags stay; the other rows are written as write() writes them.
  void writeOver(Catalog& catalog, std::int64_t id, const Catalog::MessageInsert& insert,
                 const std::vector<MailArchive::StoredAttachment>& attachments, Written& written) const;

 private:
  void writeParts(Catalog& catalog, std::int64_t id, const std::vector<MailArchive::StoredAttachment>& attachments,
                  Written& written) const;
};

}  // namespace vb
