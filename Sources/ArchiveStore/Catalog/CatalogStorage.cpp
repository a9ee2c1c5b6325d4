// The ledger of the archive's physical storage: packs, trained dictionaries, deduplicated
// attachment blobs and the pack that receives new records.
#include "ArchiveStore/Catalog/Catalog.h"
#include "ArchiveStore/Catalog/CatalogChecks.h"

namespace vb {

namespace {

using catalogcheck::requireAtLeast;
using catalogcheck::requireLocation;

// NULL reads as 0. Going through unsigned first keeps the mask well defined for negative values;
// bits above the low 16 are dropped, so 65537 gives 1.
std::uint16_t low16(const std::optional<std::int64_t>& value) {
  return static_cast<std::uint16_t>(static_cast<std::uint64_t>(value.value_or(0)) & 0xFFFFu);
}

}  // namespace

// Pads to at least eight digits and keeps longer numbers whole: 42 becomes "00000042.pack". The
// sign goes before the padding, so -7 becomes "-00000007.pack".
std::string Catalog::packFileName(std::int64_t id) {
  std::string digits = std::to_string(id < 0 ? -id : id);
  if (digits.size() < 8) digits.insert(0, 8 - digits.size(), '0');
  return (id < 0 ? "-" : "") + digits + ".pack";
}

// Can be repeated for the same id: OR IGNORE leaves an existing row with its first name and
// creation time, and the id is returned either way.
std::int64_t Catalog::registerPack(std::int64_t id) {
  requireAtLeast("pack id", id, 1);
  db_->run("INSERT OR IGNORE INTO pack(id, name, created_at) VALUES(?, ?, ?)", {id, packFileName(id), Date::now()});
  return id;
}

// Only updates, so the pack must have been registered before; for an unknown id no row changes and
// nothing is reported. A second call overwrites the seal time, hash and size.
void Catalog::markPackSealed(std::int64_t id, const std::string& sha256, std::int64_t bytes, bool immutable) {
  requireAtLeast("pack bytes", bytes, 0);
  db_->run("UPDATE pack SET sealed_at = ?, sha256 = ?, bytes = ?, immutable = ? WHERE id = ?",
           {Date::now(), sha256, bytes, immutable ? 1 : 0, id});
}

std::vector<Catalog::PackEntry> Catalog::packs() const {
  std::vector<PackEntry> result;
  for (const Row& row : db_->query("SELECT * FROM pack ORDER BY id")) {
    PackEntry entry;
    entry.id = row.integer("id").value_or(0);
    entry.name = row.string("name").value_or("");
    entry.sha256 = row.string("sha256");
    // registerPack() fills only id, name and created_at, so a size or immutable flag that is still
    // NULL reads as 0 or false.
    entry.bytes = row.integer("bytes").value_or(0);
    entry.sealed = row.date("sealed_at");
    entry.immutable = row.integer("immutable").value_or(0) != 0;
    result.push_back(std::move(entry));
  }
  return result;
}

std::int64_t Catalog::currentPackID() const {
  // Pack 1 is the answer both when no value was saved and when the saved text is not a number.
  return parseStoredInteger(metaValue("current_pack").value_or("1")).value_or(1);
}

// Saves the number as text, which currentPackID() parses back. It does not create the pack's row;
// that takes registerPack().
void Catalog::setCurrentPack(std::int64_t id) {
  requireAtLeast("current_pack", id, 1);
  db_->run("INSERT OR REPLACE INTO meta(key, value) VALUES(?, ?)", {"current_pack", std::to_string(id)});
}

std::uint16_t Catalog::storeDictionary(const Bytes& bytes, std::int64_t samples) {
  requireAtLeast("dictionary samples", samples, 0);
  // Checked before any write; a dictionary of exactly the maximum size is accepted.
  if (bytes.size() > maximumDictionarySize)
    throw CatalogError::invalidValue("dictionary bytes", static_cast<std::int64_t>(bytes.size()));
  // The new number is one above the highest in the table, so gaps below it are not refilled. An
  // empty table gives 0 and the first dictionary gets 1; after 65534 comes 65535, the last one
  // possible.
  SQLValue largest = db_->scalar("SELECT COALESCE(MAX(id),0) FROM dictionary");
  std::int64_t id = (largest.kind() == SQLValue::Kind::integer ? largest.integerPayload() : 0);
  // Records name their dictionary in 16 bits: a larger number would wrap to another
  // dictionary's number (or to 0, "none") and make records undecodable.
  if (id < 0 || id >= 65535) throw CatalogError::dictionaryNumbersExhausted();
  id += 1;
  db_->run("INSERT INTO dictionary(id, created_at, bytes, samples) VALUES(?, ?, ?, ?)",
           {id, Date::now(), SQLValue::blob(bytes), samples});
  return static_cast<std::uint16_t>(id);
}

std::optional<Bytes> Catalog::dictionary(std::uint16_t id) const {
  // storeDictionary() starts at 1, so 0 can't name a row and needs no query.
  if (id == 0) return std::nullopt;
  return db_->scalar("SELECT bytes FROM dictionary WHERE id = ?", {static_cast<std::int64_t>(id)}).dataValue();
}

std::int64_t Catalog::dictionaryCount() const {
  SQLValue count = db_->scalar("SELECT COUNT(*) FROM dictionary");
  return count.kind() == SQLValue::Kind::integer ? count.integerPayload() : 0;
}

std::optional<Catalog::BlobEntry> Catalog::blob(const std::string& hash) const {
  std::vector<Row> rows = db_->query("SELECT * FROM blob WHERE hash = ?", {hash});
  if (rows.empty()) return std::nullopt;
  const Row& row = rows.front();
  BlobEntry entry;
  entry.id = row.integer("id").value_or(0);
  entry.location = PackLocation{row.integer("pack_id").value_or(0), row.integer("pack_offset").value_or(0),
                                row.integer("stored_size").value_or(0), row.integer("orig_size").value_or(0)};
  // The columns hold wider integers than the entry's 16-bit fields; insertBlob() writes them from
  // 16-bit values, so nothing is lost for its rows.
  entry.flags = low16(row.integer("record_flags"));
  entry.dictID = low16(row.integer("dictionary_id"));
  entry.recipe = row.string("recipe");
  return entry;
}

// A new blob starts with a reference count of 0: inserting it does not count as a use, so each use
// has to be recorded with retainBlob().
std::int64_t Catalog::insertBlob(const std::string& hash, const std::optional<std::string>& contentHash,
                                 const PackLocation& location, std::uint16_t flags, std::uint16_t dictionaryID,
                                 const std::optional<std::string>& recipe, std::int64_t encodedSize) {
  requireLocation(location);
  requireAtLeast("encoded_size", encodedSize, 0);
  db_->run(
      "INSERT INTO blob(hash, content_hash, pack_id, pack_offset, stored_size, orig_size, record_flags, "
      "dictionary_id, recipe, encoded_size, refcount) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)",
      {hash, contentHash, location.packID, location.offset, location.storedLength, location.originalLength, flags,
       dictionaryID, recipe, encodedSize});
  // Has to follow the insert directly, since another insert on this connection would change the
  // answer.
  return db_->lastInsertRowID();
}

// The database does the addition, so no count read earlier can be written back stale.
void Catalog::retainBlob(std::int64_t id) { db_->run("UPDATE blob SET refcount = refcount + 1 WHERE id = ?", {id}); }

void Catalog::releaseBlob(std::int64_t id) {
  // The count stops at 0, so a surplus release can't make it negative and swallow a later retain.
  // The row stays at 0; nothing is deleted here.
  db_->run("UPDATE blob SET refcount = MAX(0, refcount - 1) WHERE id = ?", {id});
}

}  // namespace vb
