// Message rows (a placeholder reserved first, completed later), the header index, attachment
// rows, the full-text row, erasure marks, and the look-ups over them.
#include <algorithm>
#include <unordered_map>

#include "ArchiveStore/Catalog/CatalogMessages.h"
#include "ArchiveStore/Catalog/CatalogChecks.h"
#include "ArchiveStore/Catalog/CJKBigrams.h"
#include "ArchiveStore/Catalog/WordRule.h"
#include "Foundation/Unicode.h"

namespace vb {

namespace {

using catalogcheck::requireAtLeast;
using catalogcheck::requireLocation;

void requireCounts(const CatalogMessages::MessageInsert& m) {
  requireAtLeast("size", m.size, 0);
  requireAtLeast("stored_size", m.storedSize, 0);
  requireAtLeast("attachment_count", m.attachmentCount, 0);
  requireAtLeast("unlisted_parts", m.unlistedParts, 0);
  requireAtLeast("unlisted_addresses", m.unlistedAddresses, 0);
  if (m.location) requireLocation(*m.location);
}

// Text taken from mail for the catalog, an index over the packs: ill-formed UTF-8 is
// repaired (U+FFFD) rather than failing the store; the raw message keeps every byte.
std::string mailText(const std::string& text) {
  return unicode::isValidUTF8(text) ? text : unicode::repairUTF8(text);
}

SQLBindable mailText(const std::optional<std::string>& text) {
  if (!text) return SQLValue::null();
  return mailText(*text);
}

// The same as a statement parameter: well-formed text is bound where it lies, so it must
// outlive the statement's run; only repaired text is a copy.
SQLBindable mailTextParameter(const std::string& text) {
  return unicode::isValidUTF8(text) ? SQLBindable::borrowingWellFormed(text) : SQLBindable(unicode::repairUTF8(text));
}

SQLBindable mailTextParameter(const std::optional<std::string>& text) {
  if (!text) return SQLValue::null();
  return mailTextParameter(*text);
}

SQLBindable optionalDate(const std::optional<Date>& date) {
  if (!date) return SQLValue::null();
  return *date;
}

std::string_view originText(MessageOrigin origin) {
  return origin == MessageOrigin::reconstructed ? "reconstructed" : "received";
}

// The values a message row takes from its insert, from message_id to origin_source in the
// order the statements that complete and insert message rows name those columns.
SQLParameters messageValues(const CatalogMessages::MessageInsert& m) {
  return {mailTextParameter(m.messageID),
          mailTextParameter(m.threadKey),
          mailTextParameter(m.subject),
          mailTextParameter(m.subjectNormalized),
          mailTextParameter(m.fromName),
          mailTextParameter(m.fromAddress),
          mailTextParameter(m.fromDomain),
          mailTextParameter(m.toAddresses),
          mailTextParameter(m.ccAddresses),
          mailTextParameter(m.participants),
          optionalDate(m.sentAt),
          optionalDate(m.internalAt),
          m.size,
          m.storedSize,
          m.attachmentCount > 0,
          m.attachmentCount,
          m.location ? SQLBindable(m.location->packID) : SQLBindable(SQLValue::null()),
          m.location ? SQLBindable(m.location->offset) : SQLBindable(SQLValue::null()),
          m.recordFlags,
          m.dictionaryID,
          m.retentionClass,
          optionalDate(m.expiresAt),
          mailTextParameter(m.inReplyTo),
          mailTextParameter(m.references),
          mailTextParameter(m.snippet),
          originText(m.origin),
          m.originSource,
          m.unlistedParts,
          m.unlistedAddresses};
}

// The first `limit` characters; text of at most `limit` bytes has no more characters than that.
std::string firstCharacters(std::string text, int limit) {
  if (text.size() <= static_cast<std::size_t>(limit)) return text;
  return unicode::prefixGraphemes(text, static_cast<std::size_t>(limit));
}

// Each full-text column holds its text in NFC with runs of Chinese, Japanese, Korean, Thai
// and the other scripts written without spaces cut into pairs of characters; the index's
// tokenizer keeps each word under all its spellings at its own place
// (Catalog::teachSpelling). The text is made well-formed here, so that binding the column
// need not check it again.
std::string widened(const std::string& text) { return CJKBigrams::spacedPieces(WordRule::normalForm(text)); }

// A header name as the index keeps it and a header filter asks for it: lower-cased as the
// filter lower-cases what a user typed, so that a name with letters beyond ASCII
// ("X-Prüfung") is found in either spelling. Most names are ASCII and take the quick way.
std::string headerNameKey(const std::string& name) {
  const bool ascii = std::all_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  return ascii ? unicode::asciiLowercased(name) : unicode::lowercased(name);
}

}  // namespace

bool CatalogMessages::isSignatureHeader(std::string_view name) {
  static constexpr std::string_view names[] = {"dkim-signature",         "domainkey-signature",
                                               "x-google-dkim-signature", "arc-seal",
                                               "arc-message-signature",
                                               "x-ms-exchange-crosstenant-originalarrivaltime"};
  for (std::string_view n : names)
    if (n == name) return true;
  return false;
}

// Writing message rows

void CatalogMessages::reserveMessage(std::int64_t id, const std::string& sha256, Date ingestedAt) {
  db_->run("INSERT INTO message(id, sha256, ingested_at, size) VALUES(?, ?, ?, 0)", {id, sha256, ingestedAt});
}

std::int64_t CatalogMessages::completeMessage(std::int64_t id, const MessageInsert& m) {
  requireCounts(m);
  SQLParameters values = messageValues(m);
  values.push_back(id);
  db_->run(
      "UPDATE message SET message_id = ?, thread_key = ?, subject = ?, subject_norm = ?, from_name = ?, "
      "from_addr = ?, from_domain = ?, to_addrs = ?, cc_addrs = ?, participants = ?, sent_at = ?, "
      "internal_at = ?, size = ?, stored_size = ?, has_attachments = ?, attachment_count = ?, pack_id = ?, "
      "pack_offset = ?, record_flags = ?, dictionary_id = ?, retention_class = ?, expires_at = ?, "
      "in_reply_to = ?, reference_ids = ?, snippet = ?, origin = ?, origin_source = ?, unlisted_parts = ?, "
      "unlisted_addresses = ? WHERE id = ?",
      values);
  indexFields(id);
  return id;
}

std::int64_t CatalogMessages::insertMessage(const MessageInsert& m) {
  return insertMessageRow(SQLValue::null(), m, Date::now());
}

void CatalogMessages::insertMessage(std::int64_t id, const MessageInsert& m, Date ingestedAt) {
  insertMessageRow(id, m, ingestedAt);
}

std::int64_t CatalogMessages::insertMessageRow(SQLBindable id, const MessageInsert& m, Date ingestedAt) {
  requireCounts(m);
  SQLParameters values{std::move(id), m.sha256, ingestedAt};
  SQLParameters fields = messageValues(m);
  values.insert(values.end(), std::make_move_iterator(fields.begin()), std::make_move_iterator(fields.end()));
  // A NULL id lets SQLite choose the next one.
  db_->run(
      "INSERT INTO message(id, sha256, ingested_at, message_id, thread_key, subject, subject_norm, from_name, "
      "from_addr, from_domain, to_addrs, cc_addrs, participants, sent_at, internal_at, size, stored_size, "
      "has_attachments, attachment_count, pack_id, pack_offset, record_flags, dictionary_id, retention_class, "
      "expires_at, in_reply_to, reference_ids, snippet, origin, origin_source, unlisted_parts, unlisted_addresses) "
      "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
      values);
  const std::int64_t inserted = db_->lastInsertRowID();
  indexFields(inserted);
  return inserted;
}

void CatalogMessages::attachSolidRecord(std::int64_t messageID, const PackLocation& location, std::int64_t member,
                                std::int64_t storedSize, std::uint16_t flags, std::uint16_t dictionaryID) {
  requireLocation(location);
  requireAtLeast("block_member", member, 0);
  requireAtLeast("stored_size", storedSize, 0);
  db_->run(
      "UPDATE message SET pack_id = ?, pack_offset = ?, block_member = ?, stored_size = ?, record_flags = ?, "
      "dictionary_id = ? WHERE id = ?",
      {location.packID, location.offset, member, storedSize, flags, dictionaryID, messageID});
}

void CatalogMessages::discardReservation(std::int64_t id) {
  db_->run("DELETE FROM message WHERE id = ? AND pack_id IS NULL", {id});
}

std::int64_t CatalogMessages::sweepIncompleteMessages() { return db_->run("DELETE FROM message WHERE pack_id IS NULL"); }

// Headers, attachments, full text

void CatalogMessages::insertHeaders(const std::vector<std::pair<std::string, std::string>>& headers,
                            std::int64_t messageID) {
  insertHeaderRows(headerRows(headers), messageID);
}

CatalogMessages::HeaderRows CatalogMessages::headerRows(
    const std::vector<std::pair<std::string, std::string>>& headers) {
  HeaderRows made;
  std::vector<std::pair<std::string, std::string>>& rows = made.rows_;
  std::unordered_map<std::string, int> repeats;
  for (const auto& [rawName, rawValue] : headers) {
    if (rows.size() >= static_cast<std::size_t>(maximumIndexedHeaders)) break;
    std::string name = firstCharacters(headerNameKey(mailText(rawName)), maximumHeaderNameLength);
    if (name.empty()) continue;
    int& seen = repeats[name];
    if (seen++ >= maximumRepeatsOfAHeader) continue;
    std::string value =
        isSignatureHeader(name) ? std::string() : firstCharacters(mailText(rawValue), maximumHeaderValueLength);
    rows.emplace_back(std::move(name), std::move(value));
  }
  return made;
}

void CatalogMessages::insertHeaderRows(const HeaderRows& rows, std::int64_t messageID) {
  // One row per statement: an INSERT of several rows needs a statement journal, and
  // opening one makes the full-text index write out all the words it holds in memory,
  // which an import wants to do once per batch, not once per message.
  for (const auto& [name, value] : rows.rows())
    db_->run("INSERT INTO message_header(message_id, name, value) VALUES(?, ?, ?)",
             {messageID, SQLBindable::borrowingWellFormed(name), SQLBindable::borrowingWellFormed(value)});
}

std::int64_t CatalogMessages::insertAttachment(std::int64_t messageID, std::optional<std::int64_t> blobID,
                                       const std::optional<std::string>& filename, const std::string& mimeType,
                                       const std::string& section, std::int64_t sizeEncoded,
                                       std::int64_t sizeDecoded, const std::optional<std::string>& contentHash,
                                       bool isInline, const std::string& transferEncoding) {
  requireAtLeast("size_encoded", sizeEncoded, 0);
  requireAtLeast("size_decoded", sizeDecoded, 0);
  db_->run(
      "INSERT INTO attachment(message_id, blob_id, filename, mime_type, section, size_encoded, size_decoded, "
      "content_hash, is_inline, transfer_encoding) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
      {messageID, blobID, mailText(filename), mailText(mimeType), mailText(section), sizeEncoded, sizeDecoded,
       contentHash, isInline, mailText(transferEncoding)});
  return db_->lastInsertRowID();
}

std::vector<CatalogMessages::BlobReference> CatalogMessages::blobReferences(std::int64_t messageID) const {
  std::vector<BlobReference> result;
  for (const Row& row : db_->query("SELECT b.id AS id, b.hash AS hash, b.refcount AS refcount FROM attachment a "
                                   "JOIN blob b ON b.id = a.blob_id WHERE a.message_id = ?",
                                   {messageID}))
    result.push_back({row.integer("id").value_or(0), row.string("hash").value_or(""),
                      row.integer("refcount").value_or(0)});
  return result;
}

void CatalogMessages::indexText(std::int64_t messageID, const std::string& subject, const std::string& participants,
                        const std::string& body, const std::string& attachments) {
  if (!supportsFTS_) return;
  indexText(messageID, indexedText(subject, participants, body, attachments));
}

CatalogMessages::IndexedText CatalogMessages::indexedText(const std::string& subject,
                                                          const std::string& participants, const std::string& body,
                                                          const std::string& attachments) {
  IndexedText text;
  text.subject_ = widened(subject);
  text.participants_ = widened(participants);
  text.body_ = widened(body);
  text.attachments_ = widened(attachments);
  return text;
}

namespace {

// The text (up to a megabyte of body) is bound where it lies: a copy would cost the
// thread that commits an import.
SQLParameters indexValues(std::int64_t messageID, const CatalogMessages::IndexedText& text) {
  SQLParameters values;
  values.reserve(5);
  values.emplace_back(messageID);
  for (const std::string* column : {&text.subject(), &text.participants(), &text.body(), &text.attachments()})
    values.push_back(SQLBindable::borrowingWellFormed(*column));
  return values;
}

}  // namespace

void CatalogMessages::indexText(std::int64_t messageID, const IndexedText& text) {
  if (!supportsFTS_) return;
  db_->run(
      "INSERT OR REPLACE INTO message_fts(rowid, subject, participants, body, attachments) VALUES(?, ?, ?, ?, ?)",
      indexValues(messageID, text));
}

void CatalogMessages::indexAlone(std::int64_t messageID, const IndexedText& text) {
  if (!supportsFTS_) return;
  // Asked for each time: a transaction that rolls back takes a table made in it along.
  db_->execute(
      "CREATE VIRTUAL TABLE IF NOT EXISTS temp.message_alone_fts USING fts5("
      "subject, participants, body, attachments, content='', tokenize='spelled words')");
  db_->run("INSERT INTO message_alone_fts(message_alone_fts) VALUES('delete-all')");
  db_->run("INSERT INTO message_alone_fts(rowid, subject, participants, body, attachments) VALUES(?, ?, ?, ?, ?)",
           indexValues(messageID, text));
}

// Erasure

void CatalogMessages::markErased(std::int64_t messageID, const std::optional<std::string>& reason) {
  bumpMutationGeneration();
  // A message without message ids is threaded by its subject, which its thread key spells.
  db_->run(
      "UPDATE message SET erased = 1, erased_at = ?, erasure_reason = ?, subject = '[erased]', subject_norm = '', "
      "from_name = NULL, to_addrs = '', cc_addrs = '', participants = '', snippet = NULL, "
      "thread_key = CASE WHEN thread_key LIKE 'subj:%' THEN 'unthreaded' ELSE thread_key END WHERE id = ?",
      {Date::now(), reason, messageID});
  indexFields(messageID);
  db_->run("DELETE FROM message_header WHERE message_id = ?", {messageID});
  if (searchIndexUnusable_) {
    // The index this SQLite cannot open would keep the erased message's words: it goes.
    discardUnusableSearchIndex();
  } else {
    removeFromIndex(messageID);
  }
}

// Look-ups and reports

void CatalogMessages::forEachMessage(const std::function<bool(const MessageRow&)>& body) const {
  db_->forEachRow("SELECT * FROM message WHERE erased = 0 ORDER BY id", {},
                  [&](const Row& row) { return body(MessageRow(row)); });
}

std::optional<std::int64_t> CatalogMessages::messageID(const std::string& forHash) const {
  SQLValue id = db_->scalar("SELECT id FROM message WHERE sha256 = ?", {forHash});
  if (id.kind() != SQLValue::Kind::integer) return std::nullopt;
  return id.integerPayload();
}

std::optional<MessageRow> CatalogMessages::message(std::int64_t id) const {
  std::vector<Row> rows = db_->query("SELECT * FROM message WHERE id = ?", {id});
  if (rows.empty()) return std::nullopt;
  return MessageRow(rows.front());
}

std::optional<MessageRow> CatalogMessages::message(const std::string& hash) const {
  std::vector<Row> rows = db_->query("SELECT * FROM message WHERE sha256 = ?", {hash});
  if (rows.empty()) return std::nullopt;
  return MessageRow(rows.front());
}

std::vector<AttachmentRow> CatalogMessages::attachments(std::int64_t messageID) const {
  std::vector<AttachmentRow> result;
  for (const Row& row : db_->query(
           "SELECT a.*, b.pack_id AS blob_pack, b.pack_offset AS blob_offset, b.stored_size AS blob_stored, "
           "b.orig_size AS blob_orig, b.record_flags AS blob_flags, b.dictionary_id AS blob_dict, "
           "b.recipe AS blob_recipe, b.hash AS blob_hash "
           "FROM attachment a LEFT JOIN blob b ON b.id = a.blob_id WHERE a.message_id = ? ORDER BY a.id",
           {messageID}))
    result.emplace_back(row);
  return result;
}

std::vector<CatalogMessages::SharedAttachment> CatalogMessages::messagesSharingAttachment(const std::string& contentHash,
                                                                          std::int64_t excludingMessage,
                                                                          std::int64_t limit) const {
  std::vector<SharedAttachment> result;
  for (const Row& row : db_->query("SELECT m.*, a.filename AS shared_filename FROM attachment a "
                                   "JOIN message m ON m.id = a.message_id "
                                   "WHERE a.content_hash = ? AND a.message_id != ? AND m.erased = 0 "
                                   "ORDER BY m.sent_at DESC LIMIT ?",
                                   {contentHash, excludingMessage, limit}))
    result.push_back({MessageRow(row), row.string("shared_filename")});
  return result;
}

std::int64_t CatalogMessages::sharedAttachmentCount(const std::string& contentHash) const {
  SQLValue count = db_->scalar(
      "SELECT COUNT(DISTINCT a.message_id) FROM attachment a JOIN message m ON m.id = a.message_id "
      "WHERE a.content_hash = ? AND m.erased = 0",
      {contentHash});
  return count.kind() == SQLValue::Kind::integer ? count.integerPayload() : 0;
}

std::vector<std::string> CatalogMessages::headerNames(std::int64_t limit) const {
  std::vector<std::string> names;
  for (const Row& row : db_->query(
           "SELECT name, COUNT(*) AS n FROM message_header GROUP BY name ORDER BY n DESC, name LIMIT ?", {limit}))
    if (auto name = row.string("name")) names.push_back(*name);
  return names;
}

}  // namespace vb
