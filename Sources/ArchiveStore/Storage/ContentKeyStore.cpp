#include "ArchiveStore/Storage/ContentKeyStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <map>

#include "Foundation/CryptoLibrary.h"
#include "Foundation/FileIO.h"
#include "Foundation/Log.h"
#include "Foundation/SQLiteDatabase.h"
#include "Foundation/WipeSecret.h"
#include "Foundation/WriteAheadLog.h"

namespace vb {
namespace fs = std::filesystem;

namespace {

const char* const writableSchema =
    "CREATE TABLE IF NOT EXISTS content_key (\n"
    "    message_id INTEGER PRIMARY KEY,\n"
    "    wrapped    BLOB NOT NULL,\n"
    "    created_at REAL NOT NULL,\n"
    "    sha256     TEXT\n"
    ");\n"
    "CREATE TABLE IF NOT EXISTS blob_key (\n"
    "    hash       TEXT PRIMARY KEY,\n"
    "    wrapped    BLOB NOT NULL,\n"
    "    created_at REAL NOT NULL\n"
    ");\n"
    "CREATE TABLE IF NOT EXISTS erasure (\n"
    "    message_id INTEGER PRIMARY KEY,\n"
    "    erased_at  REAL NOT NULL,\n"
    "    reason     TEXT,\n"
    "    requester  TEXT\n"
    ");\n"
    "CREATE TABLE IF NOT EXISTS key_store_identity (\n"
    "    id         INTEGER PRIMARY KEY CHECK (id = 1),\n"
    "    archive_id TEXT NOT NULL,\n"
    "    key_check  BLOB NOT NULL,\n"
    "    written_at REAL NOT NULL\n"
    ");";

const char* const compactSchema =
    "CREATE TABLE content_key (message_id INTEGER PRIMARY KEY, wrapped BLOB NOT NULL, created_at "
    "REAL NOT NULL, sha256 TEXT);\n"
    "CREATE TABLE blob_key (hash TEXT PRIMARY KEY, wrapped BLOB NOT NULL, created_at REAL NOT "
    "NULL);\n"
    "CREATE TABLE erasure (message_id INTEGER PRIMARY KEY, erased_at REAL NOT NULL, reason TEXT, "
    "requester TEXT);\n"
    "CREATE TABLE key_store_identity (id INTEGER PRIMARY KEY CHECK (id = 1), archive_id TEXT NOT NULL, "
    "key_check BLOB NOT NULL, written_at REAL NOT NULL);";

// Associated data of the identity's check: the archive ID sealed under the master key.
constexpr std::string_view identityCheckAAD = "vellumbox key store identity";

bool hasColumn(SQLiteDatabase& db, const char* table, const char* column) {
  return !db.scalar("SELECT 1 FROM pragma_table_info(?) WHERE name = ?", {std::string(table), std::string(column)})
              .isNull();
}

bool hasTable(SQLiteDatabase& db, const char* table) {
  return !db.scalar("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?", {std::string(table)}).isNull();
}

const char* const countAllKeys =
    "SELECT (SELECT COUNT(*) FROM content_key) + (SELECT COUNT(*) FROM blob_key)";

struct CipherContext {
  const CryptoLibrary& crypto = CryptoLibrary::load();
  EVP_CIPHER_CTX* ctx = crypto.EVP_CIPHER_CTX_new();
  ~CipherContext() { crypto.EVP_CIPHER_CTX_free(ctx); }
};

std::int64_t countOrZero(SQLiteDatabase& db, const char* sql) {
  try {
    return db.scalar(sql).intValue().value_or(0);
  } catch (const SQLiteError&) {
    return 0;
  }
}

std::optional<SymmetricKey> readKeyFile(const fs::path& path) {
  try {
    std::optional<Bytes> bytes = fileio::readFileIfExists(path);
    if (!bytes || bytes->size() != 32) return std::nullopt;
    SymmetricKey key;
    std::memcpy(key.data(), bytes->data(), 32);
    wipeSecret(bytes->data(), bytes->size());
    return key;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

void writeKeyFile(const fs::path& path, const SymmetricKey& key) {
  fs::create_directories(path.parent_path());
  // 0600 from the first byte: the temporary file is created with that mode.
  fileio::writeFileAtomically(path, ByteView(reinterpret_cast<const char*>(key.data()), key.size()),
                              0600);
  ::chmod(path.c_str(), 0600);
}

// This platform has no keychain items of older archives.
std::optional<SymmetricKey> keychainKey(const std::string& /*archiveID*/) { return std::nullopt; }

std::string decimal(std::int64_t id) { return std::to_string(id); }

ByteView view(const SymmetricKey& key) {
  return ByteView(reinterpret_cast<const char*>(key.data()), key.size());
}

void restrictDatabaseFiles(const fs::path& path) {
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
    fs::path p = path;
    p += suffix;
    ::chmod(p.c_str(), 0600);  // a failure (missing file) is of no consequence
  }
}

}  // namespace

ContentKeyStore::KeyError ContentKeyStore::KeyError::masterKeyMissing(std::string path) {
  KeyError e(Kind::masterKeyMissing,
             LocalizedMessage("The archive\u2019s master key is missing (%@) but its messages are "
                              "encrypted with it. Restore keys/master.key from your backup. Without "
                              "that key the message bodies cannot be read.",
                              path));
  e.path = std::move(path);
  return e;
}

ContentKeyStore::KeyError ContentKeyStore::KeyError::wrapFailed() {
  return KeyError(Kind::wrapFailed, LocalizedMessage("Could not wrap the content key"));
}

ContentKeyStore::KeyError ContentKeyStore::KeyError::shredded() {
  return KeyError(Kind::shredded,
                  LocalizedMessage("This message was erased; its content key no longer exists"));
}

ContentKeyStore::KeyError ContentKeyStore::KeyError::masterKeyMismatch() {
  return KeyError(Kind::masterKeyMismatch,
                  LocalizedMessage("The archive\u2019s master key does not match the keys its "
                                   "messages were encrypted with. This happens when keys/master.key "
                                   "was replaced. Restore the original key file from backup."));
}

ContentKeyStore::KeyError ContentKeyStore::KeyError::storeDamaged() {
  return KeyError(Kind::storeDamaged,
                  LocalizedMessage("The content-key store keys/content-keys.sqlite turned out to be damaged, so no new "
                                   "key is written into it and nothing more is stored for now. Close the archive and "
                                   "open it again: opening it repairs the key store into a new file, keeps the damaged "
                                   "one beside it in the folder keys and names any message whose key it lacks."));
}

ContentKeyStore::KeyError ContentKeyStore::KeyError::keyBytesRemain(Holdup holdup, const std::string& why) {
  KeyError e(Kind::keyBytesRemain,
             LocalizedMessage("The content keys were deleted and their erasure recorded, but their bytes are still in "
                              "the files of the key store keys/content-keys.sqlite (%@).",
                              why));
  e.holdup = holdup;
  e.why = why;
  return e;
}

ContentKeyStore::ContentKeyStore(const fs::path& path, std::string archiveID,
                                 const fs::path& masterKeyPath, bool useKeychain, bool archiveHoldsEncryptedMail) {
  fs::create_directories(path.parent_path());
  {
    // Create the database file with mode 0600 before SQLite opens it: SQLite gives its
    // WAL and shared-memory files the mode of the database file.
    fileio::FileDescriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (fd) fileio::fsyncDirectory(path.parent_path());
    else if (errno != EEXIST)
      throw fileio::IOError("cannot create " + path.string() + ": " + std::strerror(errno));
  }
  db_ = std::make_unique<SQLiteDatabase>(path.string(), false, false, "vellumbox.keys");
  db_->execute("PRAGMA secure_delete=ON");
  db_->execute(writableSchema);
  // A store made by an earlier version gains the column of the messages' digests; its
  // rows keep NULL there.
  if (!hasColumn(*db_, "content_key", "sha256")) db_->execute("ALTER TABLE content_key ADD COLUMN sha256 TEXT");
  // Every wrapped key, of messages and of blobs, depends on the master key: a new master
  // key may only be made while there is none, here or in a backup of the store that the
  // archive's encrypted messages still need.
  const bool refuseToCreate = archiveHoldsEncryptedMail || countOrZero(*db_, countAllKeys) > 0;

  if (auto fromFile = readKeyFile(masterKeyPath)) {
    masterKey_ = *fromFile;
    keyLocationDescription_ = locationKeyFile;
  } else if (auto fromKeychain = useKeychain ? keychainKey(archiveID) : std::nullopt) {
    masterKey_ = *fromKeychain;
    keyLocationDescription_ = locationKeychain;
  } else if (!refuseToCreate) {
    masterKey_ = randomKey();
    writeKeyFile(masterKeyPath, masterKey_);
    keyLocationDescription_ = locationKeyFile;
  } else if (auto copied = keychainKey(archiveID)) {
    masterKey_ = *copied;
    try {
      writeKeyFile(masterKeyPath, masterKey_);
    } catch (const std::exception&) {
      // The key stays in the keychain, and the next open copies it again.
    }
    keyLocationDescription_ = locationKeychainCopied;
  } else {
    throw KeyError::masterKeyMissing(masterKeyPath.string());
  }
  restrictDatabaseFiles(path);
  writesAlone_ = true;
}

ContentKeyStore::ContentKeyStore(ReadingFrom, const fs::path& readingFrom, std::string archiveID,
                                 const fs::path& masterKeyPath, bool mediumIsReadOnly) {
  auto openDatabase = [readingFrom, mediumIsReadOnly]() -> std::unique_ptr<SQLiteDatabase> {
    if (fs::exists(readingFrom)) return SQLiteDatabase::reading(readingFrom.string(), "vellumbox.keys", mediumIsReadOnly);
    auto db = std::make_unique<SQLiteDatabase>(":memory:", false, false, "vellumbox.keys");
    db->execute(compactSchema);
    return db;
  };
  if (auto fromFile = readKeyFile(masterKeyPath)) {
    masterKey_ = *fromFile;
    keyLocationDescription_ = locationKeyFile;
    openDatabase_ = std::move(openDatabase);
    return;
  }
  db_ = openDatabase();
  if (countOrZero(*db_, countAllKeys) == 0) {
    masterKey_ = randomKey();  // stored nowhere: nothing is encrypted with it
    keyLocationDescription_ = locationNoneNeeded;
  } else if (auto fromKeychain = keychainKey(archiveID)) {
    masterKey_ = *fromKeychain;
    keyLocationDescription_ = locationKeychain;
  } else {
    throw KeyError::masterKeyMissing(masterKeyPath.string());
  }
}

ContentKeyStore::~ContentKeyStore() { wipeSecret(masterKey_.data(), masterKey_.size()); }

SQLiteDatabase& ContentKeyStore::database() const {
  // A failed open leaves the flag unset: the next use tries again.
  std::call_once(databaseOpened_, [this] {
    if (!db_) db_ = openDatabase_();
  });
  return *db_;
}

bool ContentKeyStore::migrateKeychainKeyToFile(const std::string& archiveID,
                                               const fs::path& keyFile) {
  if (fs::exists(keyFile)) return false;
  std::optional<SymmetricKey> key = keychainKey(archiveID);
  if (!key) return false;
  try {
    writeKeyFile(keyFile, *key);
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

SymmetricKey ContentKeyStore::randomKey() {
  SymmetricKey key;
  if (CryptoLibrary::load().RAND_bytes(key.data(), static_cast<int>(key.size())) != 1)
    throw CryptoError(CryptoError::Kind::internal, "the random generator failed");
  return key;
}

Bytes ContentKeyStore::seal(ByteView data, const SymmetricKey& key, ByteView aad) {
  if (data.size() > 0x7FFFFFF0 || aad.size() > 0x7FFFFFF0) throw KeyError::wrapFailed();
  unsigned char nonce[nonceSize];
  CipherContext c;
  if (c.crypto.RAND_bytes(nonce, nonceSize) != 1) throw KeyError::wrapFailed();
  Bytes out(nonceSize + data.size() + tagSize, '\0');
  std::memcpy(out.data(), nonce, nonceSize);
  auto* cipher = reinterpret_cast<unsigned char*>(out.data()) + nonceSize;
  int len = 0;
  if (!c.ctx || c.crypto.EVP_EncryptInit_ex(c.ctx, c.crypto.EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
      c.crypto.EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_IVLEN, nonceSize, nullptr) != 1 ||
      c.crypto.EVP_EncryptInit_ex(c.ctx, nullptr, nullptr, key.data(), nonce) != 1 ||
      (!aad.empty() &&
       c.crypto.EVP_EncryptUpdate(c.ctx, nullptr, &len, reinterpret_cast<const unsigned char*>(aad.data()),
                                  static_cast<int>(aad.size())) != 1) ||
      c.crypto.EVP_EncryptUpdate(c.ctx, cipher, &len, reinterpret_cast<const unsigned char*>(data.data()),
                                 static_cast<int>(data.size())) != 1 ||
      c.crypto.EVP_EncryptFinal_ex(c.ctx, cipher + len, &len) != 1 ||
      c.crypto.EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_GET_TAG, tagSize, cipher + data.size()) != 1)
    throw KeyError::wrapFailed();
  return out;
}

Bytes ContentKeyStore::open(ByteView combined, const SymmetricKey& key, ByteView aad) {
  if (combined.size() < nonceSize + tagSize)
    throw CryptoError(CryptoError::Kind::incorrectParameterSize,
                      "sealed data shorter than its nonce and tag");
  if (combined.size() > 0x7FFFFFF0 || aad.size() > 0x7FFFFFF0)
    throw CryptoError(CryptoError::Kind::incorrectParameterSize, "sealed data too large");
  const auto* in = reinterpret_cast<const unsigned char*>(combined.data());
  const std::size_t n = combined.size() - nonceSize - tagSize;
  unsigned char tag[tagSize];
  std::memcpy(tag, in + nonceSize + n, tagSize);
  CipherContext c;
  Bytes out(n, '\0');
  int len = 0;
  auto* plain = reinterpret_cast<unsigned char*>(out.data());
  if (!c.ctx || c.crypto.EVP_DecryptInit_ex(c.ctx, c.crypto.EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
      c.crypto.EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_IVLEN, nonceSize, nullptr) != 1 ||
      c.crypto.EVP_DecryptInit_ex(c.ctx, nullptr, nullptr, key.data(), in) != 1 ||
      (!aad.empty() &&
       c.crypto.EVP_DecryptUpdate(c.ctx, nullptr, &len, reinterpret_cast<const unsigned char*>(aad.data()),
                                  static_cast<int>(aad.size())) != 1) ||
      c.crypto.EVP_DecryptUpdate(c.ctx, plain, &len, in + nonceSize, static_cast<int>(n)) != 1 ||
      c.crypto.EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_TAG, tagSize, tag) != 1 ||
      c.crypto.EVP_DecryptFinal_ex(c.ctx, plain + len, &len) != 1) {
    wipeSecret(out.data(), out.size());
    throw CryptoError(CryptoError::Kind::authenticationFailure,
                      "sealed data did not authenticate");
  }
  return out;
}

std::optional<SymmetricKey> ContentKeyStore::unwrap(ByteView wrapped, ByteView aad, const std::string& owner) const {
  // Which key failed is what a user needs to find the damage: the texts name it.
  const std::string where = "the content key of " + owner + " in keys/content-keys.sqlite";
  Bytes plain;
  try {
    plain = open(wrapped, masterKey_, aad);
  } catch (const CryptoError& e) {
    throw CryptoError(e.kind, where + " is damaged or was not made with this master key (" + e.what() + ")");
  }
  if (plain.size() != 32) {
    wipeSecret(plain.data(), plain.size());
    throw CryptoError(CryptoError::Kind::incorrectParameterSize, where + " is damaged (it is not 32 bytes long)");
  }
  SymmetricKey key;
  std::memcpy(key.data(), plain.data(), 32);
  wipeSecret(plain.data(), plain.size());
  return key;
}

void ContentKeyStore::noteDamage(const SQLiteError& error) const {
  if (!error.damagedFile() || knownDamaged_.exchange(true)) return;
  log::error("keys", "keys/content-keys.sqlite is damaged; no new key is written into it: " + std::string(error.what()));
}

void ContentKeyStore::refuseWritesIfDamaged() const {
  if (knownDamaged_) throw KeyError::storeDamaged();
}

SymmetricKey ContentKeyStore::newKey(std::int64_t messageID, const std::string& sha256) {
  std::lock_guard guard(lock_);
  refuseWritesIfDamaged();
  SymmetricKey key = randomKey();
  Bytes wrapped = seal(view(key), masterKey_, decimal(messageID));
  try {
    database().run(
        "INSERT OR REPLACE INTO content_key(message_id, wrapped, created_at, sha256) VALUES(?, ?, ?, ?)",
        {messageID, SQLValue::blob(std::move(wrapped)), Date::now(), sha256});
  } catch (const SQLiteError& e) {
    noteDamage(e);
    throw;
  }
  noteMessageIDLocked(messageID);
  return key;
}

std::optional<SymmetricKey> ContentKeyStore::key(std::int64_t messageID) {
  std::lock_guard guard(lock_);
  SQLValue v;
  try {
    v = database().scalar("SELECT wrapped FROM content_key WHERE message_id = ?", {messageID});
  } catch (const SQLiteError& e) {
    noteDamage(e);
    throw;
  }
  if (v.kind() != SQLValue::Kind::blob) return std::nullopt;
  return unwrap(v.bytesPayload(), decimal(messageID), "message " + decimal(messageID));
}

std::optional<SymmetricKey> ContentKeyStore::blobKey(const std::string& hash, bool createIfMissing) {
  std::lock_guard guard(lock_);
  const std::string owner = "attachment " + hash.substr(0, 12);
  SQLValue v;
  std::exception_ptr indexFailure;
  try {
    v = database().scalar("SELECT wrapped FROM blob_key WHERE hash = ?", {hash});
  } catch (const SQLiteError& e) {
    noteDamage(e);
    indexFailure = std::current_exception();
  }
  if (v.kind() == SQLValue::Kind::blob) {
    try {
      return unwrap(v.bytesPayload(), hash, owner);
    } catch (const CryptoError&) {
      // An index entry that points at another attachment's row gives that row's key, which
      // does not authenticate under this hash: the table itself holds the right one.
      SQLValue scanned;
      try {
        scanned = database().scalar("SELECT wrapped FROM blob_key NOT INDEXED WHERE hash = ?", {hash});
      } catch (const SQLiteError&) {
      }
      if (scanned.kind() != SQLValue::Kind::blob || scanned.bytesPayload() == v.bytesPayload()) throw;
      knownDamaged_ = true;
      log::error("keys", "the index over the attachment keys in keys/content-keys.sqlite is damaged: it led the key of " +
                             owner + " to another row");
      return unwrap(scanned.bytesPayload(), hash, owner);
    }
  }
  if (!createIfMissing) {
    // One damaged page of the index over the hashes hides keys that are there: the table
    // itself is read before a key counts as missing.
    SQLValue scanned;
    try {
      scanned = database().scalar("SELECT wrapped FROM blob_key NOT INDEXED WHERE hash = ?", {hash});
    } catch (const SQLiteError&) {
      if (indexFailure) std::rethrow_exception(indexFailure);
      throw;
    }
    if (indexFailure && scanned.kind() != SQLValue::Kind::blob) std::rethrow_exception(indexFailure);
    if (scanned.kind() != SQLValue::Kind::blob) return std::nullopt;
    knownDamaged_ = true;
    log::error("keys", "the index over the attachment keys in keys/content-keys.sqlite is damaged: the key of " + owner +
                           " was found only by reading the whole table");
    return unwrap(scanned.bytesPayload(), hash, owner);
  }
  if (indexFailure) std::rethrow_exception(indexFailure);
  refuseWritesIfDamaged();
  SymmetricKey key = randomKey();
  Bytes wrapped = seal(view(key), masterKey_, hash);
  try {
    database().run("INSERT OR REPLACE INTO blob_key(hash, wrapped, created_at) VALUES(?, ?, ?)",
                   {hash, SQLValue::blob(std::move(wrapped)), Date::now()});
  } catch (const SQLiteError& e) {
    noteDamage(e);
    throw;
  }
  return key;
}

void ContentKeyStore::removeDeletedKeyBytes(ReaderWait readerWait) {
  std::lock_guard guard(lock_);
  removeDeletedKeyBytesLocked(readerWait);
}

void ContentKeyStore::removeDeletedKeyBytesLocked(ReaderWait readerWait) {
  // VACUUM rebuilds the file without the freed pages; in WAL mode the old pages live on
  // in the database file and the WAL until the log is emptied.
  SQLiteDatabase& db = database();
  try {
    db.execute("VACUUM");
  } catch (const SQLiteError& e) {
    log::error("keys", "keys/content-keys.sqlite could not be rebuilt without deleted keys: " + std::string(e.what()));
    if (e.damagedFile()) throw KeyError::keyBytesRemain(KeyError::Holdup::damagedStore, "the key store is damaged");
    if (e.diskFull()) throw KeyError::keyBytesRemain(KeyError::Holdup::failedRebuild, "the disk is full");
    throw KeyError::keyBytesRemain(KeyError::Holdup::failedRebuild,
                                   "the key store could not be rebuilt: " + e.sqliteMessage);
  }
  std::string failure;
  const bool truncated = emptyWriteAheadLog(db, readerWait.value_or(readerWait_), failure);
  if (!truncated) throw KeyError::keyBytesRemain(KeyError::Holdup::readers, failure);
}

void ContentKeyStore::shred(std::int64_t messageID, const std::optional<std::string>& reason,
                            const std::optional<std::string>& requester) {
  shred(std::vector<std::int64_t>{messageID}, reason, requester);
}

void ContentKeyStore::shred(const std::vector<std::int64_t>& messageIDs, const std::optional<std::string>& reason,
                            const std::optional<std::string>& requester, ReaderWait readerWait) {
  std::lock_guard guard(lock_);
  const Date now = Date::now();
  database().transaction([&] {
    for (std::int64_t messageID : messageIDs) {
      database().run("DELETE FROM content_key WHERE message_id = ?", {messageID});
      database().run(
          "INSERT OR REPLACE INTO erasure(message_id, erased_at, reason, requester) VALUES(?, ?, ?, ?)",
          {messageID, now, reason, requester});
    }
  });
  for (std::int64_t messageID : messageIDs) noteMessageIDLocked(messageID);
  removeDeletedKeyBytesLocked(readerWait);
}

void ContentKeyStore::shredBlobKey(const std::string& hash) { shredBlobKeys({hash}); }

std::int64_t ContentKeyStore::shredBlobKeys(const std::vector<std::string>& hashes, ReaderWait readerWait) {
  std::lock_guard guard(lock_);
  std::int64_t deleted = 0;
  // The table itself is searched, so that a damaged index over the hashes cannot leave a
  // key behind. Deleting through a damaged index fails; the index is then built anew from
  // the table and the deletion tried again.
  auto deleteKeys = [&] {
    deleted = 0;
    database().transaction([&] {
      for (const std::string& hash : hashes)
        deleted += database().run("DELETE FROM blob_key NOT INDEXED WHERE hash = ?", {hash});
    });
  };
  try {
    deleteKeys();
  } catch (const SQLiteError& e) {
    log::error("keys", "the attachment keys could not be deleted (" + e.sqliteMessage +
                           "); the index over them in keys/content-keys.sqlite is rebuilt");
    database().execute("REINDEX blob_key");
    deleteKeys();
  }
  if (deleted > 0) removeDeletedKeyBytesLocked(readerWait);
  return deleted;
}

std::vector<Bytes> ContentKeyStore::wrappedForms(const std::vector<std::int64_t>& messageIDs,
                                                 const std::vector<std::string>& blobHashes) const {
  std::lock_guard guard(lock_);
  std::vector<Bytes> forms;
  auto add = [&](const char* sql, const SQLBindable& key) {
    try {
      if (std::optional<Bytes> wrapped = database().scalar(sql, {key}).dataValue()) forms.push_back(std::move(*wrapped));
    } catch (const SQLiteError&) {
      // Copies are still cleared of the rows found by their layout.
    }
  };
  for (std::int64_t id : messageIDs) add("SELECT wrapped FROM content_key WHERE message_id = ?", id);
  for (const std::string& hash : blobHashes) add("SELECT wrapped FROM blob_key NOT INDEXED WHERE hash = ?", hash);
  return forms;
}

bool ContentKeyStore::isErased(std::int64_t messageID) const {
  try {
    return database().scalar("SELECT 1 FROM erasure WHERE message_id = ?", {messageID}).kind() ==
           SQLValue::Kind::integer;
  } catch (const SQLiteError&) {
    return false;
  }
}

bool ContentKeyStore::erasureRegisterIsWhole() const {
  std::lock_guard guard(lock_);
  return database().tableIsWhole("erasure");
}

std::int64_t ContentKeyStore::rebuildErasureRegister(const std::vector<Erasure>& recorded) {
  std::lock_guard guard(lock_);
  SQLiteDatabase& db = database();
  // What can be read, from either end of the damage; the register's own rows come first.
  std::map<std::int64_t, Erasure> entries;
  for (const char* order : {"ASC", "DESC"}) {
    try {
      db.forEachRow(std::string("SELECT message_id, erased_at, reason, requester FROM erasure NOT INDEXED ORDER BY "
                                "message_id ") + order,
                    {}, [&](const Row& row) {
                      const std::int64_t id = row.integer("message_id").value_or(0);
                      entries.emplace(id, Erasure{id, row.date("erased_at").value_or(Date::now()), row.string("reason"),
                                                  row.string("requester")});
                      return true;
                    });
      break;
    } catch (const SQLiteError& e) {
      log::warning("keys", std::string("the erasure register cannot be read whole: ") + e.what());
    }
  }
  for (const Erasure& erasure : recorded) entries.emplace(erasure.messageID, erasure);
  db.forgetDamagedTable("erasure");
  db.transaction([&] {
    db.execute(writableSchema);
    for (const auto& [id, erasure] : entries)
      db.run("INSERT INTO erasure(message_id, erased_at, reason, requester) VALUES(?, ?, ?, ?)",
             {id, erasure.at, erasure.reason, erasure.requester});
  });
  for (const auto& [id, erasure] : entries) noteMessageIDLocked(id);
  try {
    // The damaged pages are unused now; the file is rebuilt without them.
    removeDeletedKeyBytesLocked(std::nullopt);
  } catch (const KeyError& e) {
    log::warning("keys", std::string("the damaged register's pages stay unused in the file until its next rebuild: ") +
                             e.what());
  }
  return static_cast<std::int64_t>(entries.size());
}

std::optional<Date> ContentKeyStore::keyCreatedAt(std::int64_t messageID) const {
  std::lock_guard guard(lock_);
  const std::vector<Row> rows = database().query("SELECT created_at FROM content_key WHERE message_id = ?", {messageID});
  return rows.empty() ? std::nullopt : rows.front().date("created_at");
}

std::int64_t ContentKeyStore::highestMessageID() const {
  std::lock_guard guard(lock_);
  if (highestMessageID_) return *highestMessageID_;
  const std::int64_t highest = database()
                                   .scalar("SELECT MAX(m) FROM (SELECT MAX(message_id) AS m FROM content_key "
                                           "UNION ALL SELECT MAX(message_id) FROM erasure)")
                                   .intValue()
                                   .value_or(0);
  // The archive's writer asks for every message it stores. Only it adds keys and erasure
  // entries (it holds the archive), so it keeps the answer up to date itself; a reader's
  // store sees another process's additions and asks each time.
  if (writesAlone_) highestMessageID_ = highest;
  return highest;
}

void ContentKeyStore::noteMessageIDLocked(std::int64_t messageID) const {
  if (highestMessageID_) highestMessageID_ = std::max(*highestMessageID_, messageID);
}

std::int64_t ContentKeyStore::erasureCount() {
  try {
    SQLValue v = database().scalar("SELECT COUNT(*) FROM erasure");
    return v.kind() == SQLValue::Kind::integer ? v.integerPayload() : 0;
  } catch (const SQLiteError&) {
    return 0;
  }
}

std::vector<ContentKeyStore::Erasure> ContentKeyStore::erasures() const {
  std::vector<Erasure> out;
  try {
    for (const Row& row : database().query("SELECT * FROM erasure ORDER BY erased_at DESC")) {
      Erasure e;
      e.messageID = row.integer("message_id").value_or(0);
      e.at = row.date("erased_at").value_or(Date::now());
      e.reason = row.string("reason");
      e.requester = row.string("requester");
      out.push_back(std::move(e));
    }
  } catch (const SQLiteError&) {
    return {};
  }
  return out;
}

bool ContentKeyStore::verifyMasterKey() {
  std::lock_guard guard(lock_);
  std::vector<Row> rows;
  try {
    rows = database().query("SELECT message_id, wrapped FROM content_key LIMIT 1");
  } catch (const SQLiteError&) {
    return true;
  }
  if (rows.empty()) return true;
  const SQLValue& id = rows[0]["message_id"];
  const SQLValue& wrapped = rows[0]["wrapped"];
  if (id.isNull() || wrapped.isNull()) return true;
  try {
    const std::string messageID = decimal(id.intValue().value_or(0));
    unwrap(wrapped.bytesPayload(), messageID, "message " + messageID);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// The store's archive and the digests its keys belong to.

std::optional<ContentKeyStore::Identity> ContentKeyStore::identity() const {
  std::lock_guard guard(lock_);
  SQLiteDatabase& db = database();
  try {
    if (!hasTable(db, "key_store_identity")) return std::nullopt;
    const std::vector<Row> rows = db.query("SELECT archive_id, key_check FROM key_store_identity WHERE id = 1");
    if (rows.empty()) return std::nullopt;
    Identity identity;
    identity.archiveID = rows.front().string("archive_id").value_or("");
    if (std::optional<Bytes> check = rows.front()["key_check"].dataValue()) {
      try {
        identity.masterKeyOpens = open(*check, masterKey_, identityCheckAAD) == identity.archiveID;
      } catch (const CryptoError&) {
        identity.masterKeyOpens = false;
      }
    }
    return identity;
  } catch (const SQLiteError& e) {
    noteDamage(e);
    throw;
  }
}

void ContentKeyStore::writeIdentity(const std::string& archiveID) {
  std::lock_guard guard(lock_);
  refuseWritesIfDamaged();
  try {
    database().run("INSERT OR REPLACE INTO key_store_identity(id, archive_id, key_check, written_at) VALUES(1, ?, ?, ?)",
                   {archiveID, SQLValue::blob(seal(archiveID, masterKey_, identityCheckAAD)), Date::now()});
  } catch (const SQLiteError& e) {
    noteDamage(e);
    throw;
  }
}

bool ContentKeyStore::holdsWrappedKeys() const {
  std::lock_guard guard(lock_);
  return database().scalar("SELECT EXISTS(SELECT 1 FROM content_key) OR EXISTS(SELECT 1 FROM blob_key)").intValue().value_or(0) != 0;
}

std::vector<std::pair<std::int64_t, std::string>> ContentKeyStore::recordedDigests(std::int64_t atMost,
                                                                                   std::size_t limit) const {
  std::lock_guard guard(lock_);
  std::vector<std::pair<std::int64_t, std::string>> digests;
  SQLiteDatabase& db = database();
  if (!hasColumn(db, "content_key", "sha256")) return digests;
  db.forEachRow(
      "SELECT message_id, sha256 FROM content_key WHERE message_id <= ? AND sha256 IS NOT NULL ORDER BY message_id DESC "
      "LIMIT ?",
      {atMost, static_cast<std::int64_t>(limit)}, [&](const Row& row) {
        digests.emplace_back(row.integer("message_id").value_or(0), row.string("sha256").value_or(""));
        return true;
      });
  return digests;
}

std::vector<std::int64_t> ContentKeyStore::newestKeyIDs(std::int64_t atMost, std::size_t limit) const {
  std::lock_guard guard(lock_);
  std::vector<std::int64_t> ids;
  database().forEachRow("SELECT message_id FROM content_key WHERE message_id <= ? ORDER BY message_id DESC LIMIT ?",
                        {atMost, static_cast<std::int64_t>(limit)}, [&](const Row& row) {
                          ids.push_back(row.integer("message_id").value_or(0));
                          return true;
                        });
  return ids;
}

std::vector<std::int64_t> ContentKeyStore::newestKeyIDsWithoutDigest(std::int64_t atMost, std::size_t limit) const {
  std::lock_guard guard(lock_);
  SQLiteDatabase& db = database();
  // A store of an earlier version has no digest column: none of its keys records one.
  const std::string withoutDigest = hasColumn(db, "content_key", "sha256") ? " AND sha256 IS NULL" : "";
  std::vector<std::int64_t> ids;
  db.forEachRow("SELECT message_id FROM content_key WHERE message_id <= ?" + withoutDigest +
                    " ORDER BY message_id DESC LIMIT ?",
                {atMost, static_cast<std::int64_t>(limit)}, [&](const Row& row) {
                  ids.push_back(row.integer("message_id").value_or(0));
                  return true;
                });
  return ids;
}

std::vector<std::int64_t> ContentKeyStore::withoutKey(const std::vector<std::int64_t>& messageIDs) const {
  std::lock_guard guard(lock_);
  std::vector<std::int64_t> lacking;
  for (std::int64_t id : messageIDs)
    if (database()
            .scalar("SELECT EXISTS(SELECT 1 FROM content_key WHERE message_id = ?1) OR "
                    "EXISTS(SELECT 1 FROM erasure WHERE message_id = ?1)",
                    {id})
            .intValue()
            .value_or(0) == 0)
      lacking.push_back(id);
  return lacking;
}

bool ContentKeyStore::opens(const WrappedKey& key) const {
  try {
    Bytes plain = open(key.wrapped, masterKey_, key.messageID ? decimal(*key.messageID) : key.blobHash);
    const bool whole = plain.size() == 32;
    wipeSecret(plain.data(), plain.size());
    return whole;
  } catch (const CryptoError&) {
    return false;
  }
}

SymmetricKey ContentKeyStore::unwrapped(const WrappedKey& key) const {
  const std::string aad = key.messageID ? decimal(*key.messageID) : key.blobHash;
  return *unwrap(key.wrapped, aad, key.messageID ? "message " + aad : "attachment " + aad.substr(0, 12));
}

bool ContentKeyStore::hasKeyRow(const WrappedKey& key) const {
  std::lock_guard guard(lock_);
  return key.messageID
             ? !database().scalar("SELECT 1 FROM content_key WHERE message_id = ?", {*key.messageID}).isNull()
             : !database().scalar("SELECT 1 FROM blob_key NOT INDEXED WHERE hash = ?", {key.blobHash}).isNull();
}

std::int64_t ContentKeyStore::addKeys(const std::vector<WrappedKey>& keys) {
  std::lock_guard guard(lock_);
  refuseWritesIfDamaged();
  std::int64_t added = 0;
  try {
    database().transaction([&] {
      for (const WrappedKey& key : keys) {
        if (key.messageID) {
          added += database().run(
              "INSERT OR IGNORE INTO content_key(message_id, wrapped, created_at, sha256) VALUES(?, ?, ?, ?)",
              {*key.messageID, SQLValue::blob(key.wrapped), key.createdAt, key.sha256});
          noteMessageIDLocked(*key.messageID);
        } else {
          added += database().run("INSERT OR IGNORE INTO blob_key(hash, wrapped, created_at) VALUES(?, ?, ?)",
                                  {key.blobHash, SQLValue::blob(key.wrapped), key.createdAt});
        }
      }
    });
  } catch (const SQLiteError& e) {
    noteDamage(e);
    throw;
  }
  return added;
}

// Salvaging a damaged key database: every row that can still be read is copied as
// stored (still wrapped by the master key) into a new database.

namespace {

// Copies the rows of one table in key order, then, past a damaged page, from the other
// end back towards it; the number of rows copied. The first read error is kept, in words
// (SQLite's own text and code go to the log).
std::int64_t copyReadableRows(SQLiteDatabase& from, SQLiteDatabase& into, const std::string& table,
                              const std::vector<std::string>& columns, const std::string& key,
                              std::optional<std::string>& error) {
  std::int64_t copied = 0;
  std::string list;
  std::string places;
  for (const std::string& column : columns) {
    list += (list.empty() ? "" : ", ") + column;
    places += places.empty() ? "?" : ", ?";
  }
  const std::string insert = "INSERT OR IGNORE INTO " + table + "(" + list + ") VALUES(" + places + ")";
  auto copy = [&](const Row& row) {
    into.run(insert, SQLParameters(row.values().begin(), row.values().end()));
    ++copied;
    return true;
  };
  for (const char* order : {" ASC", " DESC"}) {
    try {
      // The table itself, never an index over it that damage may have cut short.
      from.forEachRow("SELECT " + list + " FROM " + table + " NOT INDEXED ORDER BY " + key + order, {}, copy);
      return copied;  // the whole table was read
    } catch (const std::exception& e) {
      log::warning("keys", "a damaged key store's table " + table + " could not be read whole: " + e.what());
      if (!error) error = "some rows of its table " + table + " lie on damaged pages";
    }
  }
  return copied;
}

constexpr std::size_t wrappedSize = 60;
constexpr std::uint64_t wrappedSerialType = wrappedSize * 2 + 12;  // a BLOB of 60 bytes
constexpr std::size_t digestSize = 64;                             // a SHA-256 in hex
constexpr std::uint64_t digestSerialType = digestSize * 2 + 13;    // a TEXT of 64 bytes

// Every row of content_key and blob_key whose record lies in a file's bytes: see below.
using KeyRecordVisitor =
    std::function<bool(std::optional<std::int64_t> messageID, const std::string& blobHash, std::size_t wrappedAt,
                       double createdAt, const std::optional<std::string>& sha256)>;
void forEachKeyRecord(const Bytes& data, const KeyRecordVisitor& visit);

// Keys whose pages SQLite cannot reach any more (a store cut short, a damaged interior
// page), found by their records' layout in the file and its log, newest log frames last:
// added where the readable rows left a gap, never for a message the register lists as
// erased. The numbers of message and attachment keys added.
std::pair<std::int64_t, std::int64_t> copyKeysByLayout(const fs::path& damaged, SQLiteDatabase& into) {
  std::set<std::int64_t> erased;
  into.forEachRow("SELECT message_id FROM erasure", {}, [&](const Row& row) {
    if (std::optional<std::int64_t> id = row.integer("message_id")) erased.insert(*id);
    return true;
  });
  std::int64_t messages = 0;
  std::int64_t blobs = 0;
  for (const char* suffix : {"", "-wal"}) {
    std::optional<Bytes> data;
    try {
      data = fileio::readFileIfExists(damaged.string() + suffix);
    } catch (const std::exception& e) {
      log::warning("keys", std::string("a damaged key store's file could not be read: ") + e.what());
    }
    if (!data) continue;
    forEachKeyRecord(*data, [&](std::optional<std::int64_t> messageID, const std::string& blobHash, std::size_t at,
                                double createdAt, const std::optional<std::string>& sha256) {
      const SQLValue wrapped = SQLValue::blob(data->substr(at, wrappedSize));
      if (messageID) {
        if (*messageID > 0 && !erased.count(*messageID))
          messages += into.run(
              "INSERT OR IGNORE INTO content_key(message_id, wrapped, created_at, sha256) VALUES(?, ?, ?, ?)",
              {*messageID, wrapped, createdAt, sha256});
      } else if (blobHash.size() == 64) {
        blobs += into.run("INSERT OR IGNORE INTO blob_key(hash, wrapped, created_at) VALUES(?, ?, ?)",
                          {blobHash, wrapped, createdAt});
      }
      return true;
    });
  }
  return {messages, blobs};
}

bool hasWriteAheadLog(const fs::path& database) {
  std::error_code ec;
  return fs::exists(database.string() + "-wal", ec);
}

// Every row of a key database that can still be read, copied into `out` (which has the
// writable schema): the readable rows of each table, then, past damage, the keys found by
// their layout.
ContentKeyStore::Salvage salvageInto(const fs::path& damaged, SQLiteDatabase& out) {
  ContentKeyStore::Salvage result;
  std::unique_ptr<SQLiteDatabase> in;
  try {
    // With its log where it has one: a copy's newest keys may be there.
    in = SQLiteDatabase::reading(damaged.string(), "vellumbox.keysalvage", !hasWriteAheadLog(damaged));
  } catch (const std::exception& e) {
    log::warning("keys", "a damaged key store could not be opened: " + std::string(e.what()));
    result.firstError = "it no longer opens as a database";
  }
  out.transaction([&] {
    if (in) {
      std::vector<std::string> keyColumns{"message_id", "wrapped", "created_at"};
      bool digests = false;
      try {
        digests = hasColumn(*in, "content_key", "sha256");
      } catch (const SQLiteError&) {
        // An unreadable schema leaves the digests out; the keys are still read.
      }
      if (digests) keyColumns.push_back("sha256");
      result.contentKeys = copyReadableRows(*in, out, "content_key", keyColumns, "message_id", result.firstError);
      result.blobKeys =
          copyReadableRows(*in, out, "blob_key", {"hash", "wrapped", "created_at"}, "hash", result.firstError);
      result.erasures = copyReadableRows(*in, out, "erasure", {"message_id", "erased_at", "reason", "requester"},
                                         "message_id", result.firstError);
      try {
        if (hasTable(*in, "key_store_identity"))
          copyReadableRows(*in, out, "key_store_identity", {"id", "archive_id", "key_check", "written_at"}, "id",
                           result.firstError);
      } catch (const SQLiteError&) {
        if (!result.firstError) result.firstError = "its record of the archive it belongs to lies on a damaged page";
      }
    }
    if (result.firstError) {
      const auto [messages, blobs] = copyKeysByLayout(damaged, out);
      result.contentKeys += messages;
      result.blobKeys += blobs;
    }
  });
  return result;
}

}  // namespace

ContentKeyStore::Salvage ContentKeyStore::salvage(const fs::path& damaged, const fs::path& into) {
  {
    fileio::FileDescriptor fd(::open(into.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (!fd) throw fileio::IOError("cannot create " + into.string() + ": " + std::strerror(errno));
  }
  SQLiteDatabase out(into.string(), false, false, "vellumbox.keys");
  out.execute("PRAGMA secure_delete=ON");
  out.execute(writableSchema);
  Salvage result = salvageInto(damaged, out);
  fileio::fsyncDirectory(into.parent_path());
  return result;
}

ContentKeyStore::CopyOfStore ContentKeyStore::readCopy(const fs::path& file) {
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) throw fileio::IOError("cannot read " + file.string() + ": it is no file");
  // Read as a damaged store is: whatever of the copy can be read counts.
  SQLiteDatabase rows(":memory:", false, false, "vellumbox.keycopy");
  rows.execute(writableSchema);
  CopyOfStore copy;
  copy.unreadable = salvageInto(file, rows).firstError;
  rows.forEachRow("SELECT message_id, wrapped, created_at, sha256 FROM content_key", {}, [&](const Row& row) {
    copy.keys.push_back({row.integer("message_id"), std::string(), row["wrapped"].dataValue().value_or(""),
                         row.real("created_at").value_or(0), row.string("sha256")});
    return true;
  });
  rows.forEachRow("SELECT hash, wrapped, created_at FROM blob_key", {}, [&](const Row& row) {
    copy.keys.push_back({std::nullopt, row.string("hash").value_or(""), row["wrapped"].dataValue().value_or(""),
                         row.real("created_at").value_or(0), std::nullopt});
    return true;
  });
  const std::vector<Row> identity = rows.query("SELECT archive_id, key_check FROM key_store_identity");
  if (!identity.empty()) {
    copy.archiveID = identity.front().string("archive_id");
    copy.identityCheck = identity.front()["key_check"].dataValue();
  }
  return copy;
}

bool ContentKeyStore::checksIdentity(const CopyOfStore& copy) const {
  if (!copy.archiveID || !copy.identityCheck) return false;
  try {
    return open(*copy.identityCheck, masterKey_, identityCheckAAD) == *copy.archiveID;
  } catch (const CryptoError&) {
    return false;
  }
}

// Clearing a copy of a key database of destroyed keys, byte by byte: the copy may be too
// damaged for SQLite to read, while its rows' records are still where they were.

namespace {

// An SQLite variable-length integer at `at`; its length, 0 when none ends before `end`.
std::size_t readVarint(const Bytes& data, std::size_t at, std::size_t end, std::uint64_t& value) {
  value = 0;
  for (std::size_t i = 0; i < 9 && at + i < end; ++i) {
    const auto byte = static_cast<std::uint8_t>(data[at + i]);
    if (i == 8) {
      value = (value << 8) | byte;
      return 9;
    }
    value = (value << 7) | (byte & 0x7F);
    if ((byte & 0x80) == 0) return i + 1;
  }
  return 0;
}

// The stored size of a NOT NULL REAL column: a real, or an integer SQLite stored for it.
std::optional<std::size_t> numberSize(std::uint64_t serialType) {
  static constexpr std::size_t sizes[] = {0, 1, 2, 3, 4, 6, 8, 8, 0, 0};
  if (serialType < 1 || serialType > 9) return std::nullopt;
  return sizes[serialType];
}

// The rowid of the table-leaf cell whose record starts at `record`: the cell is the payload
// size, the rowid and the record, each a variable-length integer before it.
std::optional<std::int64_t> rowidBefore(const Bytes& data, std::size_t record, std::uint64_t payloadSize) {
  for (std::size_t length = 1; length <= 8 && length < record; ++length) {
    std::uint64_t rowid = 0;
    if (readVarint(data, record - length, record, rowid) != length) continue;
    // The payload's size takes one byte below 128, two above (a record with its digest).
    for (std::size_t back = 1; back <= 2 && back <= record - length; ++back) {
      std::uint64_t payload = 0;
      if (readVarint(data, record - length - back, record - length, payload) == back && payload == payloadSize)
        return static_cast<std::int64_t>(rowid);
    }
  }
  return std::nullopt;
}

// Every row of content_key and blob_key whose record lies in `data` (a key database's
// file or side file, readable pages or not), in file order: the message id (a rowid) or
// the blob's hash, and where its wrapped key begins. `visit` returns false to stop.
// A row's record: the header's size, the serial types of its columns, then their values.
// content_key(message_id, wrapped, created_at[, sha256]) stores the id as the rowid (its
// column is NULL) and, in rows written since the digest column exists, the message's
// SHA-256 as text (or NULL); blob_key(hash, wrapped, created_at) stores the hash as text.
void forEachKeyRecord(const Bytes& data, const KeyRecordVisitor& visit) {
  for (std::size_t at = 0; at + 4 < data.size(); ++at) {
    std::uint64_t headerSize = 0;
    std::size_t pos = at + readVarint(data, at, data.size(), headerSize);
    if (pos == at || headerSize < 4 || headerSize > 12 || at + headerSize + wrappedSize > data.size()) continue;
    const std::size_t body = at + headerSize;
    std::uint64_t types[4];
    std::size_t count = 0;
    while (pos < body && count < 4) {
      const std::size_t length = readVarint(data, pos, body, types[count]);
      if (length == 0) break;
      pos += length;
      ++count;
    }
    if (count < 3 || pos != body || types[1] != wrappedSerialType) continue;
    const bool withDigest = count == 4;
    if (withDigest && (types[0] != 0 || (types[3] != 0 && types[3] != digestSerialType))) continue;
    const std::optional<std::size_t> createdAt = numberSize(types[2]);
    if (!createdAt) continue;
    const std::size_t digestLength = withDigest && types[3] == digestSerialType ? digestSize : 0;
    // The key's time, as SQLite stores a number: a big-endian integer of 1 to 8 bytes, a
    // double, or the constants 0 and 1.
    const auto madeAt = [&](std::size_t wrappedAt) {
      const std::size_t start = wrappedAt + wrappedSize;
      if (start + *createdAt > data.size()) return 0.0;
      std::uint64_t bits = 0;
      for (std::size_t i = 0; i < *createdAt; ++i) bits = (bits << 8) | static_cast<std::uint8_t>(data[start + i]);
      if (types[2] == 7) {
        double value = 0;
        std::memcpy(&value, &bits, sizeof value);
        return std::isfinite(value) ? value : 0.0;
      }
      if (types[2] == 9) return 1.0;
      if (*createdAt > 0 && *createdAt < 8 && (bits >> (*createdAt * 8 - 1)) != 0) bits |= ~std::uint64_t{0} << (*createdAt * 8);
      return static_cast<double>(static_cast<std::int64_t>(bits));
    };
    if (types[0] == 0) {
      const std::size_t digestAt = body + wrappedSize + *createdAt;
      if (digestAt + digestLength > data.size()) continue;
      std::optional<std::string> sha256;
      if (digestLength > 0) sha256 = data.substr(digestAt, digestLength);
      if (const std::optional<std::int64_t> rowid =
              rowidBefore(data, at, headerSize + wrappedSize + *createdAt + digestLength))
        if (!visit(rowid, std::string(), body, madeAt(body), sha256)) return;
    } else if (types[0] >= 13 && types[0] % 2 == 1 && !withDigest) {
      const std::size_t hashSize = (types[0] - 13) / 2;
      if (body + hashSize + wrappedSize > data.size()) continue;
      if (!visit(std::nullopt, data.substr(body, hashSize), body + hashSize, madeAt(body + hashSize), std::nullopt))
        return;
    }
  }
}

}  // namespace

bool ContentKeyStore::isCopyOfThisStore(const fs::path& file) const {
  const Bytes data = fileio::readFile(file);
  bool found = false;
  forEachKeyRecord(data, [&](std::optional<std::int64_t> messageID, const std::string& blobHash, std::size_t at, double,
                             const std::optional<std::string>&) {
    const ByteView wrapped(data.data() + at, wrappedSize);
    try {
      Bytes plain = open(wrapped, masterKey_, messageID ? decimal(*messageID) : blobHash);
      wipeSecret(plain.data(), plain.size());
      found = true;
    } catch (const CryptoError&) {
    }
    return !found;
  });
  return found;
}

std::int64_t ContentKeyStore::clearKeysFromCopy(const fs::path& file, const std::set<std::int64_t>& messageIDs,
                                                const std::set<std::string>& blobHashes,
                                                const std::vector<Bytes>& wrappedForms) {
  const Bytes data = fileio::readFile(file);
  std::set<std::size_t> offsets;  // where a wrapped key to be cleared begins
  for (const Bytes& form : wrappedForms)
    for (std::size_t at = form.empty() ? Bytes::npos : data.find(form); at != Bytes::npos; at = data.find(form, at + 1))
      offsets.insert(at);
  forEachKeyRecord(data, [&](std::optional<std::int64_t> messageID, const std::string& blobHash, std::size_t at, double,
                             const std::optional<std::string>&) {
    if (messageID ? messageIDs.count(*messageID) > 0 : blobHashes.count(blobHash) > 0) offsets.insert(at);
    return true;
  });
  if (offsets.empty()) return 0;

  fileio::FileDescriptor fd(::open(file.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC));
  if (!fd) throw fileio::IOError("cannot open " + file.string() + ": " + std::strerror(errno), errno);
  const Bytes zeros(wrappedSize, '\0');
  for (std::size_t offset : offsets)
    if (::pwrite(fd.get(), zeros.data(), std::min(wrappedSize, data.size() - offset), static_cast<off_t>(offset)) < 0)
      throw fileio::IOError("cannot write " + file.string() + ": " + std::strerror(errno), errno);
  if (::fsync(fd.get()) != 0) throw fileio::IOError("cannot synchronise " + file.string() + ": " + std::strerror(errno), errno);
  return static_cast<std::int64_t>(offsets.size());
}

}  // namespace vb
