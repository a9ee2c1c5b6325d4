// Summary figures read from the catalog alone: totals and space saved, one message's
// footprint in the packs, attachment contents stored for several messages, what the
// archive holds for one correspondent, and messages past their retention date.
#include "ArchiveStore/Catalog/CatalogStats.h"
#include "Foundation/Unicode.h"

namespace vb {

namespace {

// A substring pattern for LIKE with "\" as the escape character: the address's own "\",
// "%" and "_" stand for themselves.
std::string containsPattern(const std::string& lowercasedAddress) {
  // The leading and trailing "%" let the address match anywhere inside the column. An empty
  // address gives "%%", which matches every value that is not NULL.
  std::string pattern = "%";
  for (char c : lowercasedAddress) {
    if (c == '\\' || c == '%' || c == '_') pattern += '\\';
    pattern += c;
  }
  pattern += '%';
  return pattern;
}

}  // namespace

// Below 1.0 means storage is smaller than the originals: 400 stored for 1000 original gives 0.4.
// With no original bytes it returns 1.0, which also avoids dividing by zero.
double CatalogStats::Stats::ratio() const {
  if (originalBytes < 1) return 1.0;
  return static_cast<double>(totalStored()) / static_cast<double>(originalBytes);
}

// Clamped at zero, because stored bytes can exceed the originals, for instance when little was
// archived and overhead dominates.
std::int64_t CatalogStats::Stats::savedBytes() const {
  std::int64_t saved = originalBytes - totalStored();
  return saved < 0 ? 0 : saved;
}

// One copy has to be kept, so only the others count as saved: 5 MB found in 4 messages gives 15
// MB. The guard keeps a count of 0 from producing a negative figure.
std::int64_t CatalogStats::DuplicateFile::savedBytes() const {
  if (messageCount < 1) return 0;
  return size * (messageCount - 1);
}

CatalogStats::Stats CatalogStats::stats() const {
  Stats stats;
  // An aggregate without GROUP BY returns one row even for an empty table. The sums are then NULL,
  // hence COALESCE, while oldest and newest stay NULL. Erased messages are included here, unlike
  // in the contact, duplicate and expiry queries.
  auto messages = db_->query(
      "SELECT COUNT(*) AS n, COALESCE(SUM(size),0) AS orig, COALESCE(SUM(stored_size),0) AS stored, "
      "COALESCE(SUM(erased),0) AS erased, MIN(sent_at) AS oldest, MAX(sent_at) AS newest, "
      "COALESCE(SUM(attachment_count),0) AS atts FROM message");
  auto blobs = db_->query(
      "SELECT COUNT(*) AS n, COALESCE(SUM(stored_size),0) AS stored, COALESCE(SUM(orig_size),0) AS orig FROM blob");
  std::int64_t packs = db_->scalar("SELECT COUNT(*) FROM pack").intValue().value_or(0);
  if (!messages.empty()) {
    const Row& row = messages.front();
    stats.messages = row.integer("n").value_or(0);
    stats.originalBytes = row.integer("orig").value_or(0);
    stats.storedBytes = row.integer("stored").value_or(0);
    stats.erased = row.integer("erased").value_or(0);
    stats.oldest = row.date("oldest");
    stats.newest = row.date("newest");
    stats.attachments = row.integer("atts").value_or(0);
  }
  if (!blobs.empty()) {
    const Row& row = blobs.front();
    stats.blobs = row.integer("n").value_or(0);
    stats.blobStoredBytes = row.integer("stored").value_or(0);
    stats.blobOriginalBytes = row.integer("orig").value_or(0);
  }
  stats.packs = packs;
  return stats;
}

// Counts the folder entries beyond each message's first: a message in 3 folders adds 2, a message
// in one folder adds nothing. If no message has several entries, the outer SUM is NULL and
// COALESCE makes it 0.
std::int64_t CatalogStats::deduplicatedMessageCount() const {
  return db_
      ->scalar(
          "SELECT COALESCE(SUM(cnt - 1), 0) FROM (SELECT COUNT(*) AS cnt FROM message_folder GROUP BY message_id "
          "HAVING cnt > 1)")
      .intValue()
      .value_or(0);
}

CatalogStats::StoredFootprint CatalogStats::storedFootprint(std::int64_t messageID) const {
  StoredFootprint footprint;
  footprint.record = db_->scalar("SELECT stored_size FROM message WHERE id = ?", {messageID}).intValue().value_or(0);
  // DISTINCT makes a blob attached twice to this message count once, so attachmentCount is a
  // number of blobs, not of attachment rows. Attachments without a matching blob drop out of the
  // join.
  for (const Row& row : db_->query(
           "SELECT DISTINCT b.id AS id, b.stored_size AS stored, b.refcount AS refcount FROM attachment a JOIN blob b "
           "ON b.id = a.blob_id WHERE a.message_id = ?",
           {messageID})) {
    std::int64_t stored = row.integer("stored").value_or(0);
    footprint.attachmentCount += 1;
    footprint.attachments += stored;
    // Shared bytes are a subset of the attachment bytes, not an addition. Blobs of 300 (refcount
    // 1) and 500 (refcount 2) give attachments 800 and sharedBytes 500.
    if (row.integer("refcount").value_or(0) > 1) {
      footprint.sharedCount += 1;
      footprint.sharedBytes += stored;
    }
  }
  return footprint;
}

// Groups by content hash, so the same file under different names is one entry; MAX picks name and
// type independently, possibly from different rows. A file repeated within one message counts
// once. The sort uses the same formula as DuplicateFile::savedBytes, so the limit keeps the
// largest savings.
std::vector<CatalogStats::DuplicateFile> CatalogStats::duplicateAttachments(std::int64_t minimumCopies, std::int64_t limit) const {
  std::vector<DuplicateFile> result;
  for (const Row& row : db_->query(
           "SELECT a.content_hash AS h, MAX(a.filename) AS name, MAX(a.mime_type) AS mime, "
           "MAX(a.size_decoded) AS size, COUNT(DISTINCT a.message_id) AS n "
           "FROM attachment a JOIN message m ON m.id = a.message_id "
           "WHERE a.content_hash IS NOT NULL AND m.erased = 0 "
           "GROUP BY a.content_hash HAVING n >= ? "
           "ORDER BY (MAX(a.size_decoded) * (n - 1)) DESC LIMIT ?",
           {minimumCopies, limit})) {
    DuplicateFile file;
    file.contentHash = row.string("h").value_or("");
    file.filename = row.string("name");
    file.mimeType = row.string("mime").value_or("application/octet-stream");
    file.size = row.integer("size").value_or(0);
    file.messageCount = row.integer("n").value_or(0);
    result.push_back(std::move(file));
  }
  return result;
}

CatalogStats::ContactSummary CatalogStats::contactSummary(const std::string& address) const {
  ContactSummary summary;
  // The "=" comparisons on from_addr are exact, so the address is lowercased before it is bound.
  summary.address = unicode::lowercased(address);
  const std::string& a = summary.address;
  std::string pattern = containsPattern(a);

  // Every match that is not from the address counts as to_them, including mail between others that
  // lists it as a participant. The IS NULL test is needed because NULL != ? is not true; with it,
  // from_them and to_them add up to total. The bound values follow the order of the placeholders:
  // three addresses, then the pattern.
  auto totals = db_->query(
      "SELECT COUNT(*) AS total, "
      "SUM(CASE WHEN from_addr = ? THEN 1 ELSE 0 END) AS from_them, "
      "SUM(CASE WHEN from_addr IS NULL OR from_addr != ? THEN 1 ELSE 0 END) AS to_them, "
      "SUM(has_attachments) AS with_attachments, "
      "COALESCE(SUM(size), 0) AS bytes, "
      "MIN(sent_at) AS first_seen, "
      "MAX(sent_at) AS last_seen, "
      "MAX(CASE WHEN from_addr = ? THEN from_name END) AS name "
      "FROM message WHERE erased = 0 AND participants LIKE ? ESCAPE '\\'",
      {a, a, a, pattern});
  if (!totals.empty()) {
    const Row& row = totals.front();
    // The CASE yields NULL for other senders and MAX skips NULL, so this is the name that sorts
    // last among those the address used, not the most recent one.
    summary.displayName = row.string("name");
    summary.total = row.integer("total").value_or(0);
    summary.fromThem = row.integer("from_them").value_or(0);
    summary.toThem = row.integer("to_them").value_or(0);
    summary.withAttachments = row.integer("with_attachments").value_or(0);
    summary.bytes = row.integer("bytes").value_or(0);
    summary.firstSeen = row.date("first_seen");
    summary.lastSeen = row.date("last_seen");
  }
  // These are the sender domains of all matching messages, so other participants' domains can
  // appear. The limit keeps the first ten in sort order, not the most frequent.
  for (const Row& row : db_->query(
           "SELECT DISTINCT from_domain AS d FROM message WHERE erased = 0 AND participants LIKE ? ESCAPE '\\' "
           "AND from_domain IS NOT NULL ORDER BY d LIMIT 10",
           {pattern}))
    if (std::optional<std::string> domain = row.string("d")) summary.domains.push_back(std::move(*domain));
  return summary;
}

// A message filed in two folders counts in both, so the counts can add up to more than
// ContactSummary::total. Messages without a folder entry are left out.
std::vector<CatalogStats::FolderCount> CatalogStats::contactFolders(const std::string& address, std::int64_t limit) const {
  std::string pattern = containsPattern(unicode::lowercased(address));
  std::vector<FolderCount> result;
  for (const Row& row : db_->query(
           "SELECT f.path AS path, COUNT(*) AS n FROM message m JOIN message_folder mf ON mf.message_id = m.id "
           "JOIN folder f ON f.id = mf.folder_id WHERE m.erased = 0 AND m.participants LIKE ? ESCAPE '\\' "
           "GROUP BY f.path ORDER BY n DESC LIMIT ?",
           {pattern, limit}))
    result.push_back(FolderCount{row.string("path").value_or(""), row.integer("n").value_or(0)});
  return result;
}

// The boundary is inclusive: a message expiring exactly at asOf counts. Messages without an expiry
// date never do.
std::int64_t CatalogStats::expiredMessageCount(Date asOf) const {
  return db_
      ->scalar("SELECT COUNT(*) FROM message WHERE erased = 0 AND expires_at IS NOT NULL AND expires_at <= ?",
               {asOf})
      .intValue()
      .value_or(0);
}

}  // namespace vb
