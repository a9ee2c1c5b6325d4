/*
 * Turns query rows into message and attachment values, derives the display names, folder depth and
 * pack location shown or used for them, and hashes the catalog's value types. The row constructors
 * copy cells by column name and replace absent ones with defaults, so the helpers work on the
 * filled fields alone and never go back to the database. Folder names and depths both come from
 * one path splitter, which keeps them in agreement. The hash functions feed their fields through
 * one shared mixer, where equal values give equal hashes.
 */
#include "ArchiveStore/Catalog/CatalogRows.h"

#include "ArchiveStore/Catalog/SmartFolder.h"
#include "ArchiveStore/Search/TagRule.h"

#include "Foundation/SQLiteDatabase.h"
#include "Foundation/Unicode.h"

namespace vb {

namespace {

// An absent value counts as 0. Going through an unsigned type before masking gives negative
// numbers a defined result: 65537 becomes 1 and -1 becomes 65535.
std::uint16_t low16(const std::optional<std::int64_t>& value) {
  return static_cast<std::uint16_t>(static_cast<std::uint64_t>(value.value_or(0)) & 0xFFFFu);
}

}  // namespace

// MessageRow

MessageRow::MessageRow(const Row& row) {
  id = row.integer("id").value_or(0);
  sha256 = row.string("sha256").value_or("");
  messageID = row.string("message_id");
  threadKey = row.string("thread_key");
  subject = row.string("subject").value_or("");
  fromName = row.string("from_name");
  fromAddress = row.string("from_addr");
  fromDomain = row.string("from_domain");
  toAddresses = row.string("to_addrs");
  ccAddresses = row.string("cc_addrs");
  participants = row.string("participants").value_or("");
  sentAt = row.date("sent_at");
  internalAt = row.date("internal_at");
  ingestedAt = row.date("ingested_at").value_or(Date{0});
  size = row.integer("size").value_or(0);
  storedSize = row.integer("stored_size").value_or(0);
  hasAttachments = row.boolean("has_attachments");
  attachmentCount = row.integer("attachment_count").value_or(0);
  packID = row.integer("pack_id");
  packOffset = row.integer("pack_offset");
  blockMember = row.integer("block_member");
  // Only the exact text "reconstructed" selects that origin. NULL, which rows have when the
  // upgrade adds the column to an existing table, and any other text read as received.
  origin = row.string("origin") == "reconstructed" ? MessageOrigin::reconstructed : MessageOrigin::received;
  originSource = row.string("origin_source");
  recordFlags = low16(row.integer("record_flags"));
  dictionaryID = low16(row.integer("dictionary_id"));
  retentionClass = row.string("retention_class").value_or("business");
  expiresAt = row.date("expires_at");
  erased = row.boolean("erased");
  erasedAt = row.date("erased_at");
  erasureReason = row.string("erasure_reason");
  snippet = row.string("snippet");
  // A catalog opened read-only is not upgraded and may lack these two columns, so an absent count
  // reads as 0.
  unlistedParts = row.integer("unlisted_parts").value_or(0);
  unlistedAddresses = row.integer("unlisted_addresses").value_or(0);
}

std::string MessageRow::displayFrom() const {
  if (fromName && !fromName->empty()) return *fromName;
  if (fromAddress) return *fromAddress;
  return "(unknown sender)";
}

// Both optionals must be tested before they are dereferenced. The two sizes are passed on as they
// stand, including a 0 that came from an absent cell.
std::optional<PackLocation> MessageRow::location() const {
  if (!packID || !packOffset) return std::nullopt;
  return PackLocation{*packID, *packOffset, storedSize, size};
}

// AttachmentRow

AttachmentRow::AttachmentRow(const Row& row) {
  id = row.integer("id").value_or(0);
  messageID = row.integer("message_id").value_or(0);
  blobID = row.integer("blob_id");
  filename = row.string("filename");
  mimeType = row.string("mime_type").value_or("application/octet-stream");
  section = row.string("section").value_or("");
  sizeEncoded = row.integer("size_encoded").value_or(0);
  sizeDecoded = row.integer("size_decoded").value_or(0);
  contentHash = row.string("content_hash");
  isInline = row.boolean("is_inline");
  transferEncoding = row.string("transfer_encoding").value_or("base64");
  auto pack = row.integer("blob_pack");
  auto offset = row.integer("blob_offset");
  // Pack and offset are needed together, since either alone cannot locate a record. The lengths
  // are not required: a NULL length still gives a location, with 0 in its place.
  if (pack && offset)
    blobLocation = PackLocation{*pack, *offset, row.integer("blob_stored").value_or(0),
                                row.integer("blob_orig").value_or(0)};
  blobFlags = low16(row.integer("blob_flags"));
  blobDictionaryID = low16(row.integer("blob_dict"));
  blobRecipe = row.string("blob_recipe");
  blobHash = row.string("blob_hash");
}

std::string AttachmentRow::displayName() const {
  if (filename) return *filename;
  return "part-" + section + ".bin";
}

// FolderRow

namespace {

// Empty pieces are dropped, so leading, trailing and doubled separators add nothing:
// "/INBOX//Work/" with "/" gives "INBOX" and "Work".
std::vector<std::string> folderPieces(const std::string& path, const std::string& delimiter) {
  // The separator is the delimiter's first character (not byte), "/" when it is empty.
  std::string separator = "/";
  if (!delimiter.empty()) {
    std::vector<std::string> characters = unicode::graphemes(delimiter);
    if (!characters.empty()) separator = characters.front();
  }
  std::vector<std::string> pieces;
  std::size_t start = 0;
  // The bound includes path.size() because a trailing separator leaves start exactly there; the
  // search then finds nothing and the loop ends without adding a piece. The separator must not be
  // empty, or start would stop advancing.
  while (start <= path.size()) {
    std::size_t found = path.find(separator, start);
    std::size_t end = found == std::string::npos ? path.size() : found;
    if (end > start) pieces.push_back(path.substr(start, end - start));
    if (found == std::string::npos) break;
    start = found + separator.size();
  }
  return pieces;
}

}  // namespace

// A path made only of separators, such as "/", has no pieces and is shown unchanged.
std::string FolderRow::displayName() const {
  std::vector<std::string> pieces = folderPieces(path, delimiter);
  return pieces.empty() ? path : pieces.back();
}

// "INBOX/Work/2024" has three pieces and so depth 2. The empty case is handled apart because
// subtracting one would give -1.
std::int64_t FolderRow::depth() const {
  std::vector<std::string> pieces = folderPieces(path, delimiter);
  return pieces.empty() ? 0 : static_cast<std::int64_t>(pieces.size()) - 1;
}

}  // namespace vb

// Hashing

namespace {

// Results are for use within the running process: std::hash may give other values in another run
// or library, so they must not be stored.
struct Hasher {
  std::size_t value = 0x9e3779b97f4a7c15ULL;
  // The running value is shifted into each step, so the order of fields matters and equal contents
  // in two swapped fields normally hash differently.
  void mix(std::size_t h) { value ^= h + 0x9e3779b97f4a7c15ULL + (value << 6) + (value >> 2); }
  template <typename T>
  Hasher& operator<<(const T& field) {
    mix(std::hash<T>{}(field));
    return *this;
  }
  // Dates and pack locations have their own overloads because the general template would ask for a
  // std::hash of those types.
  Hasher& operator<<(const vb::Date& date) { return *this << date.secondsSince1970; }
  Hasher& operator<<(const vb::PackLocation& l) {
    return *this << l.packID << l.offset << l.storedLength << l.originalLength;
  }
  // Presence is mixed in before the value, so an absent field and one holding 0 or an empty string
  // feed different sequences. The value then goes back through the overloads, which lets optional
  // dates and locations work.
  template <typename T>
  Hasher& operator<<(const std::optional<T>& field) {
    mix(field.has_value());
    if (field) *this << *field;
    return *this;
  }
};

}  // namespace

std::size_t std::hash<vb::MessageRow>::operator()(const vb::MessageRow& r) const noexcept {
  Hasher h;
  h << r.id << r.sha256 << r.messageID << r.threadKey << r.subject << r.fromName << r.fromAddress << r.fromDomain
    << r.toAddresses << r.ccAddresses << r.participants << r.sentAt << r.internalAt << r.ingestedAt << r.size
    << r.storedSize << r.hasAttachments << r.attachmentCount << r.packID << r.packOffset << r.blockMember
    << static_cast<int>(r.origin) << r.originSource << r.recordFlags << r.dictionaryID << r.retentionClass
    << r.expiresAt << r.erased << r.erasedAt << r.erasureReason << r.snippet;
  return h.value;
}

std::size_t std::hash<vb::AttachmentRow>::operator()(const vb::AttachmentRow& r) const noexcept {
  Hasher h;
  h << r.id << r.messageID << r.blobID << r.filename << r.mimeType << r.section << r.sizeEncoded << r.sizeDecoded
    << r.contentHash << r.isInline << r.transferEncoding << r.blobLocation << r.blobFlags << r.blobDictionaryID
    << r.blobRecipe << r.blobHash;
  return h.value;
}

std::size_t std::hash<vb::AccountRow>::operator()(const vb::AccountRow& r) const noexcept {
  Hasher h;
  h << r.id << r.name << r.kind << r.host << r.username << r.sourcePath << r.lastSync << r.settings;
  return h.value;
}

std::size_t std::hash<vb::FolderRow>::operator()(const vb::FolderRow& r) const noexcept {
  Hasher h;
  h << r.id << r.accountID << r.path << r.delimiter << r.messageCount << r.uidValidity << r.uidNext << r.lastSync;
  return h.value;
}

// The message count takes part, so tagging another message usually changes the hash of a freshly
// read tag; use the id to recognise the same tag over time.
std::size_t std::hash<vb::ArchiveTag>::operator()(const vb::ArchiveTag& t) const noexcept {
  Hasher h;
  h << t.id << t.name << t.colour << t.createdAt << t.messageCount;
  return h.value;
}

std::size_t std::hash<vb::MessageNote>::operator()(const vb::MessageNote& n) const noexcept {
  Hasher h;
  h << n.id << n.messageID << n.body << n.author << n.createdAt << n.updatedAt;
  return h.value;
}

// Over every field, as their equality compares them.
std::size_t std::hash<vb::SmartFolder>::operator()(const vb::SmartFolder& f) const noexcept {
  Hasher h;
  h << f.id << f.name << f.icon << f.filter << f.sort << f.position << f.createdAt << f.updatedAt;
  return h.value;
}

// Switching a rule off or moving it counts as a different value, as do its timestamps. A field
// mixed in here must also take part in equality, or equal rules could hash differently.
std::size_t std::hash<vb::TagRule>::operator()(const vb::TagRule& r) const noexcept {
  Hasher h;
  h << r.id << r.name << r.filter << r.tag << r.colour << r.enabled << r.position << r.createdAt << r.updatedAt;
  return h.value;
}
