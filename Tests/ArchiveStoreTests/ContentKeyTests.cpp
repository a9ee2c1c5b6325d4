#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "ArchiveStore/Storage/ContentKeyStore.h"
#include "Foundation/SQLiteDatabase.h"
#include "Foundation/FileIO.h"
#include "Foundation/SHA256.h"
#include "Support/ScratchFolder.h"

namespace vb {
namespace fs = std::filesystem;

namespace {

class ContentKeyStoreTest : public ::testing::Test {
 protected:
  fs::path db() const { return dir / "keys" / "content-keys.sqlite"; }
  fs::path master() const { return dir / "keys" / "master.key"; }
  std::unique_ptr<ContentKeyStore> writable() const {
    return std::make_unique<ContentKeyStore>(db(), "ARCHIVE-ID", master(), false);
  }
  std::unique_ptr<ContentKeyStore> readOnly() const {
    return std::make_unique<ContentKeyStore>(ContentKeyStore::ReadingFrom{}, db(), "ARCHIVE-ID",
                                             master(), false);
  }
  static mode_t modeOf(const fs::path& p) {
    struct stat st {};
    EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
    return st.st_mode & 0777;
  }
  Bytes allDatabaseBytes() const {
    Bytes all;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
      fs::path p = db();
      p += suffix;
      if (auto b = fileio::readFileIfExists(p)) all += *b;
    }
    return all;
  }

  vb::testing::ScratchFolder scratch{"keys"};
  fs::path dir = scratch.path();
};

// A message's digest, as the catalog row of message `id` would hold it.
std::string digest(std::int64_t id) { return sha256Hex(std::to_string(id)); }

ContentKeyStore::KeyError::Kind keyErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const ContentKeyStore::KeyError& e) {
    return e.kind;
  }
  ADD_FAILURE() << "no KeyError";
  return ContentKeyStore::KeyError::Kind::wrapFailed;
}

}  // namespace

TEST_F(ContentKeyStoreTest, NewStoreMakesAPrivateMasterKeyAndReopeningKeepsIt) {
  const mode_t oldMask = ::umask(0);  // the modes must not depend on the umask
  Bytes first;
  {
    auto store = writable();
    EXPECT_EQ(store->keyLocationDescription(), "key file in the archive");
    first = fileio::readFile(master());
    EXPECT_EQ(first.size(), 32u);
    EXPECT_EQ(modeOf(master()), 0600u);
    EXPECT_EQ(modeOf(db()), 0600u);
    store->newKey(1, digest(1));
    fs::path wal = db();
    wal += "-wal";
    if (fs::exists(wal)) {
      EXPECT_EQ(modeOf(wal), 0600u);
    }
    SQLiteDatabase probe(db().string(), true, false, "test");
    EXPECT_EQ(probe.query("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name").size(), 4u);
  }
  ::umask(oldMask);
  struct stat before {};
  ::stat(master().c_str(), &before);
  auto again = writable();
  EXPECT_EQ(fileio::readFile(master()), first);
  struct stat after {};
  ::stat(master().c_str(), &after);
  EXPECT_EQ(before.st_ino, after.st_ino);  // not rewritten
  EXPECT_TRUE(again->key(1));
  EXPECT_TRUE(again->verifyMasterKey());
}

TEST_F(ContentKeyStoreTest, MessageKeysRoundTripAndAreBoundToTheirID) {
  auto store = writable();
  SymmetricKey k7 = store->newKey(7, digest(7));
  EXPECT_EQ(store->key(7), k7);
  EXPECT_FALSE(store->key(8));
  SymmetricKey replaced = store->newKey(7, digest(7));
  EXPECT_NE(replaced, k7);
  EXPECT_EQ(store->key(7), replaced);

  // Move the wrapped key of 7 to id 8: the associated data no longer matches.
  SQLiteDatabase raw(db().string(), false, false, "test");
  raw.run("INSERT INTO content_key(message_id, wrapped, created_at) SELECT 8, wrapped, created_at FROM content_key "
          "WHERE message_id = 7");
  EXPECT_THROW(store->key(8), ContentKeyStore::CryptoError);
  raw.run("UPDATE content_key SET wrapped = zeroblob(27) WHERE message_id = 8");
  try {
    store->key(8);
    ADD_FAILURE();
  } catch (const ContentKeyStore::CryptoError& e) {
    EXPECT_EQ(e.kind, ContentKeyStore::CryptoError::Kind::incorrectParameterSize);
  }
}

TEST_F(ContentKeyStoreTest, TheHighestMessageIDFollowsKeysAndErasuresAsTheyAreWritten) {
  auto store = writable();
  auto reader = readOnly();
  EXPECT_EQ(store->highestMessageID(), 0);
  EXPECT_EQ(reader->highestMessageID(), 0);
  // Each step writes through the writer after its answer was first asked for.
  const struct {
    std::function<void(ContentKeyStore&)> write;
    std::int64_t highest;
  } steps[] = {
      {[](ContentKeyStore& s) { s.newKey(5, digest(5)); }, 5},
      {[](ContentKeyStore& s) { s.shred(std::vector<std::int64_t>{3, 9}, std::nullopt, std::nullopt); }, 9},
      {[](ContentKeyStore& s) { s.newKey(7, digest(7)); }, 9},
      {[](ContentKeyStore& s) { s.newKey(12, digest(12)); }, 12},
  };
  for (const auto& step : steps) {
    step.write(*store);
    EXPECT_EQ(store->highestMessageID(), step.highest);
    EXPECT_EQ(reader->highestMessageID(), step.highest);
  }
  store.reset();
  EXPECT_EQ(writable()->highestMessageID(), 12);
}

TEST_F(ContentKeyStoreTest, SealAndOpen) {
  SymmetricKey key = ContentKeyStore::randomKey();
  const Bytes payload = "compressed record payload";
  const Bytes sealed = ContentKeyStore::seal(payload, key, "aad-hash");
  EXPECT_EQ(sealed.size(), 12 + payload.size() + 16);
  EXPECT_NE(ContentKeyStore::seal(payload, key, "aad-hash"), sealed);  // fresh nonce
  EXPECT_EQ(ContentKeyStore::open(sealed, key, "aad-hash"), payload);
  EXPECT_EQ(ContentKeyStore::open(ContentKeyStore::seal("", key, ""), key, ""), "");
  EXPECT_THROW(ContentKeyStore::open(sealed, key, "other-hash"), ContentKeyStore::CryptoError);
  EXPECT_THROW(ContentKeyStore::open(sealed, ContentKeyStore::randomKey(), "aad-hash"),
               ContentKeyStore::CryptoError);
  for (std::size_t at : {std::size_t{0}, std::size_t{15}, sealed.size() - 1}) {
    Bytes changed = sealed;
    changed[at] ^= 1;
    EXPECT_THROW(ContentKeyStore::open(changed, key, "aad-hash"), ContentKeyStore::CryptoError) << at;
  }
  EXPECT_THROW(ContentKeyStore::open(sealed.substr(0, 27), key, "aad-hash"), ContentKeyStore::CryptoError);
}

TEST_F(ContentKeyStoreTest, BlobKeys) {
  auto store = writable();
  EXPECT_FALSE(store->blobKey("abc", false));
  SQLiteDatabase raw(db().string(), true, false, "test");
  EXPECT_EQ(raw.scalar("SELECT COUNT(*) FROM blob_key").intValue(), 0);
  auto created = store->blobKey("abc", true);
  ASSERT_TRUE(created);
  EXPECT_EQ(store->blobKey("abc", true), created);
  EXPECT_EQ(store->blobKey("abc", false), created);
  store->shredBlobKey("abc");
  EXPECT_FALSE(store->blobKey("abc", false));
}

TEST_F(ContentKeyStoreTest, ShreddingErasesTheKeyFromTheDatabaseFiles) {
  auto store = writable();
  store->newKey(41, digest(41));
  store->newKey(42, digest(42));
  SQLiteDatabase raw(db().string(), true, false, "test");
  const Bytes wrapped = *raw.scalar("SELECT wrapped FROM content_key WHERE message_id = 42").dataValue();
  ASSERT_EQ(wrapped.size(), 60u);
  ASSERT_NE(allDatabaseBytes().find(wrapped), std::string::npos);

  store->shred(42, std::string("GDPR Art. 17 request"), std::nullopt);
  EXPECT_FALSE(store->key(42));
  EXPECT_TRUE(store->key(41));
  EXPECT_TRUE(store->isErased(42));
  EXPECT_FALSE(store->isErased(41));
  EXPECT_EQ(allDatabaseBytes().find(wrapped), std::string::npos);

  // Erasure of a message that never had a key is still registered; repeating replaces.
  store->shred(5, std::nullopt, std::nullopt);
  store->shred(42, std::string("second"), std::string("DPO"));
  EXPECT_EQ(store->erasureCount(), 2);
  const auto list = store->erasures();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].messageID, 42);
  EXPECT_EQ(list[0].reason, "second");
  EXPECT_EQ(list[0].requester, "DPO");
  EXPECT_EQ(list[1].messageID, 5);
  EXPECT_FALSE(list[1].reason);
  EXPECT_FALSE(list[1].requester);
  EXPECT_GE(list[0].at, list[1].at);
}

// A reader inside a read transaction (another window or program reading keys) holds the
// checkpoint back. The shred waits for it and then leaves no byte of the key in any file;
// a reader that outlasts the wait makes it an error, never a success, and a later removal
// finishes the job.
TEST_F(ContentKeyStoreTest, ShreddingWaitsForReadersAndNeverClaimsBytesGoneThatAreNot) {
  auto store = writable();
  for (std::int64_t id : {41, 42, 43}) store->newKey(id, digest(id));
  Bytes wrapped42, wrapped43;
  {
    SQLiteDatabase raw(db().string(), true, false, "test");
    wrapped42 = *raw.scalar("SELECT wrapped FROM content_key WHERE message_id = 42").dataValue();
    wrapped43 = *raw.scalar("SELECT wrapped FROM content_key WHERE message_id = 43").dataValue();
  }
  // Long enough for the reader below to finish on any machine, however busy.
  store->setReaderWait(std::chrono::seconds(60));
  SQLiteDatabase reader(db().string(), true, false, "window");

  reader.execute("BEGIN");
  reader.scalar("SELECT COUNT(*) FROM content_key");
  std::thread finishing([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    reader.execute("COMMIT");
  });
  store->shred(42, std::nullopt, std::nullopt);
  finishing.join();
  EXPECT_EQ(allDatabaseBytes().find(wrapped42), std::string::npos);

  // This reader stays until after the shred: the wait runs out whatever it is.
  store->setReaderWait(std::chrono::milliseconds(400));
  reader.execute("BEGIN");
  reader.scalar("SELECT COUNT(*) FROM content_key");
  EXPECT_EQ(keyErrorOf([&] { store->shred(43, std::nullopt, std::nullopt); }),
            ContentKeyStore::KeyError::Kind::keyBytesRemain);
  EXPECT_TRUE(store->isErased(43));
  EXPECT_FALSE(store->key(43));
  reader.execute("COMMIT");
  store->removeDeletedKeyBytes();
  EXPECT_EQ(allDatabaseBytes().find(wrapped43), std::string::npos);
  EXPECT_TRUE(store->key(41));
}

// A store whose attachment-key table is damaged still deletes a message key and records
// the erasure, but cannot be rebuilt without its bytes: the error says the store is
// damaged, not that a reader held it, since waiting would never finish it.
TEST_F(ContentKeyStoreTest, AStoreThatCannotBeRebuiltIsToldApartFromOneAReaderHolds) {
  std::int64_t pageSize = 0;
  std::int64_t blobPage = 0;
  {
    auto store = writable();
    store->newKey(1, digest(1));
    store->blobKey(std::string(64, 'a'), true);
    SQLiteDatabase raw(db().string(), true, false, "test");
    pageSize = raw.scalar("PRAGMA page_size").intValue().value();
    blobPage = raw.scalar("SELECT rootpage FROM sqlite_master WHERE name = 'blob_key'").intValue().value();
  }
  Bytes bytes = fileio::readFile(db());
  ASSERT_GE(bytes.size(), static_cast<std::size_t>(blobPage * pageSize));
  bytes[static_cast<std::size_t>((blobPage - 1) * pageSize)] = '\x00';  // no valid page type
  fileio::writeFileAtomically(db(), bytes, 0600);

  auto store = writable();
  try {
    store->shred(1, std::nullopt, std::nullopt);
    ADD_FAILURE() << "a damaged store was rebuilt";
  } catch (const ContentKeyStore::KeyError& e) {
    EXPECT_EQ(e.kind, ContentKeyStore::KeyError::Kind::keyBytesRemain);
    EXPECT_EQ(e.holdup, ContentKeyStore::KeyError::Holdup::damagedStore) << e.what();
  }
  EXPECT_TRUE(store->isErased(1));
}

// A copy of the store that SQLite can no longer read (its header overwritten) is cleared
// of the keys named, found by their rows' layout alone, and keeps every other key.
TEST_F(ContentKeyStoreTest, ACopyIsClearedOfTheNamedKeysEvenWhenItCannotBeOpened) {
  const std::string hash = std::string(64, 'a');
  Bytes wrapped41, wrapped42, wrappedBlob;
  {
    auto store = writable();
    for (std::int64_t id : {41, 42, 300000}) store->newKey(id, digest(id));
    store->blobKey(hash, true);
    store->blobKey(std::string(64, 'b'), true);
    const std::vector<Bytes> forms = store->wrappedForms({41, 42}, {hash});
    ASSERT_EQ(forms.size(), 3u);
    wrapped41 = forms[0];
    wrapped42 = forms[1];
    wrappedBlob = forms[2];
  }
  const fs::path copy = dir / "copy";
  Bytes bytes = fileio::readFile(db());
  std::fill(bytes.begin(), bytes.begin() + 16, 'X');
  fileio::writeFileAtomically(copy, bytes, 0600);

  EXPECT_EQ(ContentKeyStore::clearKeysFromCopy(copy, {42, 300000, 7}, {hash}, {}), 3);
  const Bytes cleared = fileio::readFile(copy);
  EXPECT_EQ(cleared.size(), bytes.size());
  EXPECT_EQ(cleared.find(wrapped42), std::string::npos);
  EXPECT_EQ(cleared.find(wrappedBlob), std::string::npos);
  EXPECT_NE(cleared.find(wrapped41), std::string::npos);
  EXPECT_EQ(ContentKeyStore::clearKeysFromCopy(copy, {}, {}, {wrapped41}), 1);
  EXPECT_EQ(fileio::readFile(copy).find(wrapped41), std::string::npos);
}

// A damaged wrapped key names its message or attachment, not only the cipher's complaint.
TEST_F(ContentKeyStoreTest, ADamagedKeyNamesWhatItBelongsTo) {
  auto store = writable();
  store->newKey(7, digest(7));
  store->blobKey("0123456789abcdef", true);
  {
    SQLiteDatabase raw(db().string(), false, false, "test");
    raw.execute("UPDATE content_key SET wrapped = zeroblob(60); UPDATE blob_key SET wrapped = zeroblob(60)");
  }
  const std::vector<std::pair<std::function<void()>, std::string>> reads{
      {[&] { store->key(7); }, "the content key of message 7 in keys/content-keys.sqlite is damaged"},
      {[&] { store->blobKey("0123456789abcdef", false); },
       "the content key of attachment 0123456789ab in keys/content-keys.sqlite is damaged"},
  };
  for (const auto& [read, named] : reads) {
    try {
      read();
      ADD_FAILURE() << named;
    } catch (const ContentKeyStore::CryptoError& e) {
      EXPECT_NE(std::string(e.what()).find(named), std::string::npos) << e.what();
    }
  }
}

TEST_F(ContentKeyStoreTest, MissingOrWrongMasterKey) {
  {
    auto store = writable();
    EXPECT_TRUE(store->verifyMasterKey());  // nothing to disprove
  }
  // A damaged key file while nothing is encrypted is replaced.
  fileio::writeFileAtomically(master(), Bytes(31, 'k'), 0600);
  {
    auto store = writable();
    EXPECT_EQ(fileio::readFile(master()).size(), 32u);
    store->blobKey("only-a-blob-key", true);
  }
  // Once any wrapped key exists (a blob key is enough) a missing key is an error, never a
  // fresh key that would orphan the old ones.
  fs::remove(master());
  EXPECT_EQ(keyErrorOf([&] { writable(); }), ContentKeyStore::KeyError::Kind::masterKeyMissing);
  EXPECT_FALSE(fs::exists(master()));
  fileio::writeFileAtomically(master(), Bytes(31, 'k'), 0600);
  try {
    writable();
    ADD_FAILURE();
  } catch (const ContentKeyStore::KeyError& e) {
    EXPECT_EQ(e.path, master().string());
    EXPECT_NE(std::string(e.what()).find("master key is missing (" + master().string() + ")"),
              std::string::npos);
  }
  EXPECT_EQ(keyErrorOf([&] { readOnly(); }), ContentKeyStore::KeyError::Kind::masterKeyMissing);
  EXPECT_FALSE(ContentKeyStore::migrateKeychainKeyToFile("ARCHIVE-ID", master()));

  // Another 32-byte key opens, but cannot unwrap what the old one wrapped.
  fileio::writeFileAtomically(master(), Bytes(32, 'k'), 0600);
  auto store = writable();
  store->newKey(3, digest(3));
  EXPECT_TRUE(store->verifyMasterKey());
  fileio::writeFileAtomically(master(), Bytes(32, 'j'), 0600);
  auto other = writable();
  EXPECT_FALSE(other->verifyMasterKey());
  EXPECT_THROW(other->key(3), ContentKeyStore::CryptoError);
}

TEST_F(ContentKeyStoreTest, ReadOnlyStores) {
  {
    auto store = readOnly();  // no database file, no key file
    EXPECT_EQ(store->keyLocationDescription(), "none needed: nothing in this archive is encrypted");
    EXPECT_FALSE(store->key(1));
    EXPECT_FALSE(store->isErased(1));
    EXPECT_FALSE(fs::exists(db()));
    EXPECT_FALSE(fs::exists(master()));
  }
  SymmetricKey k;
  {
    auto store = writable();
    k = store->newKey(9, digest(9));
    store->shred(10, std::nullopt, std::nullopt);
  }
  auto store = readOnly();
  EXPECT_EQ(store->keyLocationDescription(), "key file in the archive");
  EXPECT_EQ(store->key(9), k);
  EXPECT_TRUE(store->isErased(10));
  EXPECT_EQ(store->erasureCount(), 1);

  // Beside its key file, the database is opened when first needed; an open that failed
  // is tried again at the next use.
  const Bytes stored = fileio::readFile(db());
  fileio::writeFileAtomically(db(), Bytes(8192, 'x'), 0600);
  auto later = readOnly();
  EXPECT_ANY_THROW(later->key(9));
  fileio::writeFileAtomically(db(), stored, 0600);
  EXPECT_EQ(later->key(9), k);
  EXPECT_TRUE(later->isErased(10));
}

TEST(ContentKeyErrors, Texts) {
  EXPECT_EQ(std::string(ContentKeyStore::KeyError::shredded().what()),
            "This message was erased; its content key no longer exists");
  EXPECT_EQ(std::string(ContentKeyStore::KeyError::masterKeyMismatch().what()).substr(0, 26),
            "The archive\xE2\x80\x99s master key");
  // Only the remedy that can work here: no keyring holds an earlier version's keys.
  EXPECT_EQ(std::string(ContentKeyStore::KeyError::masterKeyMissing("/x").what()),
            "The archive\xE2\x80\x99s master key is missing (/x) but its messages are encrypted with it. Restore "
            "keys/master.key from your backup. Without that key the message bodies cannot be read.");
}

}  // namespace vb
