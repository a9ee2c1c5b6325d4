#pragma once
// The catalog's messages and full text: message rows, their header fields, attachments
// and full-text rows, written by the archive core and read by everyone.
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ArchiveStore/Catalog/CatalogConnection.h"
#include "ArchiveStore/Catalog/CatalogRows.h"
#include "ArchiveStore/Storage/PackError.h"  // PackLocation
#include "Foundation/Date.h"
#include "MailFormats/Import/SourceMessage.h"  // MessageOrigin

namespace vb {

class CatalogMessages : public virtual CatalogConnection {
 public:
  // Everything the catalog stores about a message apart from its id, its reception time
  // and its erasure marks. An aggregate: fill it with designated initializers.
  struct MessageInsert {
    std::string sha256{};
    std::optional<std::string> messageID{};
    std::optional<std::string> threadKey{};
    std::string subject{};
    std::string subjectNormalized{};
    std::optional<std::string> fromName{};
    std::optional<std::string> fromAddress{};
    std::optional<std::string> fromDomain{};
    std::string toAddresses{};
    std::string ccAddresses{};
    std::string participants{};
    std::optional<Date> sentAt{};
    std::optional<Date> internalAt{};
    std::int64_t size = 0;
    std::int64_t storedSize = 0;
    std::int64_t attachmentCount = 0;  // also sets has_attachments
    std::optional<PackLocation> location{};
    MessageOrigin origin = MessageOrigin::received;
    std::optional<std::string> originSource{};
    std::uint16_t recordFlags = 0;
    std::uint16_t dictionaryID = 0;
    std::string retentionClass = "business";
    std::optional<Date> expiresAt{};
    std::optional<std::string> inReplyTo{};
    std::optional<std::string> references{};
    std::string snippet{};
    // What the catalog left out of a message too large to take apart whole: the parts
    // below its top level (none of them listed) and the addresses beyond those kept.
    std::int64_t unlistedParts = 0;
    std::int64_t unlistedAddresses = 0;
  };

  struct BlobReference {
    std::int64_t id = 0;
    std::string hash;
    std::int64_t refcount = 0;
    friend bool operator==(const BlobReference&, const BlobReference&) = default;
  };

  struct SharedAttachment {
    MessageRow message;
    std::optional<std::string> filename;
  };

  // Limits of the header index (characters are grapheme clusters).
  static constexpr int maximumIndexedHeaders = 500;
  static constexpr int maximumHeaderNameLength = 200;
  static constexpr int maximumRepeatsOfAHeader = 50;
  static constexpr int maximumHeaderValueLength = 500;
  // Header names whose values are not indexed (kept with an empty value).
  static bool isSignatureHeader(std::string_view lowercasedName);

  // A placeholder row that holds a message's id until its record is found (a rebuild).
  void reserveMessage(std::int64_t id, const std::string& sha256, Date ingestedAt);
  // Fills a reserved row; gives the id it was given.
  std::int64_t completeMessage(std::int64_t id, const MessageInsert& message);
  std::int64_t insertMessage(const MessageInsert& message);
  // The complete row under an id the caller has chosen, taken into the archive at `ingestedAt`.
  void insertMessage(std::int64_t id, const MessageInsert& message, Date ingestedAt);
  void attachSolidRecord(std::int64_t messageID, const PackLocation& location, std::int64_t member,
                         std::int64_t storedSize, std::uint16_t flags, std::uint16_t dictionaryID);
  // Deletes the row only while it is a placeholder.
  void discardReservation(std::int64_t id);
  std::int64_t sweepIncompleteMessages();

  // Header fields of the message's top-level header in original order, values decoded.
  void insertHeaders(const std::vector<std::pair<std::string, std::string>>& headers, std::int64_t messageID);
  // The (name, value) rows insertHeaders writes for those fields: names lower-cased,
  // limits applied, signature values blanked. Needs no catalog, so any thread may make them.
  // Only headerRows makes them, so every name and value is well-formed UTF-8.
  class HeaderRows {
   public:
    HeaderRows() = default;
    const std::vector<std::pair<std::string, std::string>>& rows() const { return rows_; }

   private:
    friend class CatalogMessages;
    std::vector<std::pair<std::string, std::string>> rows_;
  };
  static HeaderRows headerRows(const std::vector<std::pair<std::string, std::string>>& headers);
  void insertHeaderRows(const HeaderRows& rows, std::int64_t messageID);
  std::int64_t insertAttachment(std::int64_t messageID, std::optional<std::int64_t> blobID,
                                const std::optional<std::string>& filename, const std::string& mimeType,
                                const std::string& section, std::int64_t sizeEncoded, std::int64_t sizeDecoded,
                                const std::optional<std::string>& contentHash, bool isInline,
                                const std::string& transferEncoding);
  std::vector<BlobReference> blobReferences(std::int64_t messageID) const;
  // The full-text row, its words kept under each of their spellings by the index's
  // tokenizer; nothing without full-text search.
  void indexText(std::int64_t messageID, const std::string& subject, const std::string& participants,
                 const std::string& body, const std::string& attachments);
  // The full-text row's columns as indexText stores them. Needs no catalog, so
  // any thread may make them. Only indexedText makes them, so each is well-formed UTF-8.
  class IndexedText {
   public:
    IndexedText() = default;
    const std::string& subject() const { return subject_; }
    const std::string& participants() const { return participants_; }
    const std::string& body() const { return body_; }
    const std::string& attachments() const { return attachments_; }

   private:
    friend class CatalogMessages;
    std::string subject_;
    std::string participants_;
    std::string body_;
    std::string attachments_;
  };
  static IndexedText indexedText(const std::string& subject, const std::string& participants,
                                 const std::string& body, const std::string& attachments);
  void indexText(std::int64_t messageID, const IndexedText& text);
  // The same words in an index of this connection's own (TEMP) that holds this message
  // alone, in place of the one it held before: a full-text condition asked of a new
  // message there (FilterCompiler::probingNewMessage) costs that message's words, where
  // the archive's index reads every hit of a prefix on each ask. Nothing without
  // full-text search.
  void indexAlone(std::int64_t messageID, const IndexedText& text);

  // Every unerased message row, lowest id first, streamed; body returns false to stop.
  void forEachMessage(const std::function<bool(const MessageRow&)>& body) const;

  // Bumps the generation, blanks the message's personal columns, deletes its header rows
  // and its full-text row.
  void markErased(std::int64_t messageID, const std::optional<std::string>& reason);

  std::optional<std::int64_t> messageID(const std::string& forHash) const;
  std::optional<MessageRow> message(std::int64_t id) const;
  std::optional<MessageRow> message(const std::string& hash) const;
  std::vector<AttachmentRow> attachments(std::int64_t messageID) const;
  std::vector<SharedAttachment> messagesSharingAttachment(const std::string& contentHash,
                                                          std::int64_t excludingMessage, std::int64_t limit) const;
  std::int64_t sharedAttachmentCount(const std::string& contentHash) const;
  std::vector<std::string> headerNames(std::int64_t limit) const;

 protected:
  CatalogMessages() = default;

 private:
  std::int64_t insertMessageRow(SQLBindable id, const MessageInsert& message, Date ingestedAt);
};

}  // namespace vb
