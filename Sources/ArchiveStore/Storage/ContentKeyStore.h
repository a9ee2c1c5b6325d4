#pragma once
// Content keys for crypto-shredding: one AES-256 key per message and per blob, kept only
// wrapped (AES-256-GCM) under the archive's master key in keys/content-keys.sqlite,
// together with the erasure register. Erasing a message destroys its key.
//
// The store records the archive it belongs to (key_store_identity: the archive ID and a
// check the master key opens) and, with each message key, the SHA-256 of its message:
// a store of another archive, or of a copy of this one that went on by itself, is told
// apart before a key is written into it. Stores made by earlier versions have neither
// until the archive adopts them (MailArchive's open decides).

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "Foundation/Bytes.h"
#include "Foundation/Date.h"
#include "Foundation/LocalizedMessage.h"

namespace vb {

class SQLiteDatabase;
class SQLiteError;

using SymmetricKey = std::array<std::uint8_t, 32>;

class ContentKeyStore {
 public:
  class KeyError : public TranslatableError {
   public:
    enum class Kind { masterKeyMissing, wrapFailed, shredded, masterKeyMismatch, keyBytesRemain, storeDamaged };
    // What kept deleted keys' bytes in the key store's files.
    enum class Holdup { readers, damagedStore, failedRebuild };
    static KeyError masterKeyMissing(std::string path);
    static KeyError wrapFailed();
    static KeyError shredded();
    static KeyError masterKeyMismatch();
    // Deleted keys whose bytes are still in the key store's files: `why` says what kept them.
    static KeyError keyBytesRemain(Holdup holdup, const std::string& why);
    // The store met a damaged page: no key is written into it any more (the next open
    // repairs it).
    static KeyError storeDamaged();
    Kind kind;
    std::string path;                  // masterKeyMissing
    Holdup holdup = Holdup::readers;   // keyBytesRemain
    std::string why;                   // keyBytesRemain

   private:
    KeyError(Kind k, LocalizedMessage m) : TranslatableError(std::move(m)), kind(k) {}
  };

  // AES-GCM failures: a sealed form too short to hold nonce and tag, or one that does not
  // authenticate under the key and associated data.
  class CryptoError : public std::runtime_error {
   public:
    enum class Kind { incorrectParameterSize, authenticationFailure, internal };
    CryptoError(Kind k, const std::string& what) : std::runtime_error(what), kind(k) {}
    Kind kind;
  };

  struct Erasure {
    std::int64_t messageID = 0;
    Date at;
    std::optional<std::string> reason;
    std::optional<std::string> requester;
  };

  static constexpr std::size_t nonceSize = 12;
  static constexpr std::size_t tagSize = 16;

  // Location texts of the master key.
  static constexpr const char* locationKeyFile = "key file in the archive";
  static constexpr const char* locationKeychain = "login keychain";
  static constexpr const char* locationKeychainCopied = "login keychain, copied into the archive";
  static constexpr const char* locationNoneNeeded = "none needed: nothing in this archive is encrypted";

  // Writable store: opens or creates the key database (mode 0600 from its first byte),
  // adds the digest column to a store of an earlier version, and loads keys/master.key. A
  // new master key is made only while no wrapped key of any kind exists and the archive
  // holds no encrypted message (whose keys a backup of the store may hold); otherwise a
  // missing or damaged key file is masterKeyMissing. useKeychain is accepted for older
  // archives; this platform has no keychain items of theirs, so every keychain lookup misses.
  ContentKeyStore(const std::filesystem::path& path, std::string archiveID,
                  const std::filesystem::path& masterKeyPath, bool useKeychain,
                  bool archiveHoldsEncryptedMail = false);

  struct ReadingFrom {};
  // Read-only store: an in-memory empty database when the file is missing; a throw-away
  // key when nothing is encrypted and no key file is there. With the key file there, the
  // database is opened when first needed: reading an archive without encrypted messages,
  // or only its catalog, then costs no second connection.
  ContentKeyStore(ReadingFrom, const std::filesystem::path& readingFrom, std::string archiveID,
                  const std::filesystem::path& masterKeyPath, bool mediumIsReadOnly);
  ~ContentKeyStore();
  ContentKeyStore(const ContentKeyStore&) = delete;
  ContentKeyStore& operator=(const ContentKeyStore&) = delete;

  // Copies an older archive's master key from the keychain into the file; false here,
  // where no such keychain exists.
  static bool migrateKeychainKeyToFile(const std::string& archiveID,
                                       const std::filesystem::path& keyFile);

  // A new key for the message, recorded with the message's SHA-256 (lower-case hex). Throws
  // KeyError::storeDamaged once the store met damage, and the database's errors.
  SymmetricKey newKey(std::int64_t messageID, const std::string& sha256);
  // Nothing when the message has no key (erased, or never encrypted).
  std::optional<SymmetricKey> key(std::int64_t messageID);
  std::optional<SymmetricKey> blobKey(const std::string& hash, bool createIfMissing);
  // How long removing deleted keys' bytes waits for readers of the key store to end their
  // read transactions (a window reading keys) before it gives up: `readerWait` where an
  // operation is given one, else the store's setting.
  static constexpr std::chrono::milliseconds defaultReaderWait{10000};
  void setReaderWait(std::chrono::milliseconds wait) { readerWait_ = wait; }
  using ReaderWait = std::optional<std::chrono::milliseconds>;

  // Deletes the key, records the erasure, and rebuilds the database files so that no
  // copy of the wrapped key remains in them. Throws KeyError::keyBytesRemain, with the key
  // deleted and the erasure recorded, when the files could not be rebuilt: a reader still
  // in a read transaction after the wait, a damaged store, or a rebuild that failed (a
  // full disk).
  void shred(std::int64_t messageID, const std::optional<std::string>& reason,
             const std::optional<std::string>& requester);
  // The same for several messages: every key deleted and every erasure recorded in one
  // transaction, so that no crash leaves a key gone without its erasure row (which reads
  // and rebuilds would take for a damaged key store) or the other way round; one rebuild
  // of the files at the end.
  void shred(const std::vector<std::int64_t>& messageIDs, const std::optional<std::string>& reason,
             const std::optional<std::string>& requester, ReaderWait readerWait = std::nullopt);
  void shredBlobKey(const std::string& hash);
  // Deletes the keys of the blobs in one transaction; the number of keys that existed.
  // Throws KeyError::keyBytesRemain as shred does.
  std::int64_t shredBlobKeys(const std::vector<std::string>& hashes, ReaderWait readerWait = std::nullopt);
  // Rebuilds the database files without the bytes of keys deleted earlier, for an erasure
  // whose shred threw KeyError::keyBytesRemain; throws it again when it still cannot.
  void removeDeletedKeyBytes(ReaderWait readerWait = std::nullopt);
  // The wrapped forms stored for these messages and blobs (those there are), so that a
  // copy of the store can be cleared of them once they are destroyed.
  std::vector<Bytes> wrappedForms(const std::vector<std::int64_t>& messageIDs,
                                  const std::vector<std::string>& blobHashes) const;
  // Overwrites with zeros, in a copy of a key database (a damaged store a repair set
  // aside, or one of its side files), the wrapped keys of these messages and blobs: found
  // by their rows' record layout, readable pages or not, and by the exact wrapped forms.
  // The number of keys overwritten. Throws fileio::IOError when the file cannot be read
  // or written.
  static std::int64_t clearKeysFromCopy(const std::filesystem::path& file, const std::set<std::int64_t>& messageIDs,
                                        const std::set<std::string>& blobHashes,
                                        const std::vector<Bytes>& wrappedForms);
  // Whether a file (a key store's copy or side file, damaged or not) holds a key that
  // unwraps under this store's master key: a copy of this archive's keys, wherever it
  // lies and whatever it is called. Throws fileio::IOError when it cannot be read.
  bool isCopyOfThisStore(const std::filesystem::path& file) const;
  bool isErased(std::int64_t messageID) const;
  // Whether SQLite finds the erasure register's pages whole.
  bool erasureRegisterIsWhole() const;
  // Builds the erasure register anew, for one whose pages are damaged: from the entries of
  // it that can still be read, and from `recorded` for the rest (the erasures the archive's
  // journal and catalog record; the register holds no key, nothing else is in it). The
  // number of entries it then holds. Throws SQLiteError when it cannot be written.
  std::int64_t rebuildErasureRegister(const std::vector<Erasure>& recorded);
  // When the message's key was made; nothing when the store has no key for it.
  std::optional<Date> keyCreatedAt(std::int64_t messageID) const;
  // The highest message id that ever received a key or an erasure entry; 0 for none.
  std::int64_t highestMessageID() const;
  std::int64_t erasureCount();
  std::vector<Erasure> erasures() const;
  // False when a stored message key does not unwrap under the master key.
  bool verifyMasterKey();

  // The archive the store records as its own; nothing for a store of an earlier version.
  struct Identity {
    std::string archiveID;
    bool masterKeyOpens = false;  // whether this master key opens the recorded check
  };
  // Throws SQLiteError when the record cannot be read (a damaged page).
  std::optional<Identity> identity() const;
  // Records the archive as the store's own, with a check made with this master key.
  // Throws KeyError::storeDamaged and the database's errors.
  void writeIdentity(const std::string& archiveID);
  // Whether the store holds any wrapped key, of a message or an attachment.
  bool holdsWrappedKeys() const;
  // (message id, SHA-256) of the key rows that record their message's digest, ids up to
  // `atMost`, newest first, at most `limit`.
  std::vector<std::pair<std::int64_t, std::string>> recordedDigests(std::int64_t atMost, std::size_t limit) const;
  // The ids of the store's newest message keys, up to `atMost`, newest first, at most `limit`.
  std::vector<std::int64_t> newestKeyIDs(std::int64_t atMost, std::size_t limit) const;
  // The same for the keys that record no digest of their message (made by earlier versions).
  std::vector<std::int64_t> newestKeyIDsWithoutDigest(std::int64_t atMost, std::size_t limit) const;
  // The messages among `messageIDs` that have neither a key nor an erasure entry.
  std::vector<std::int64_t> withoutKey(const std::vector<std::int64_t>& messageIDs) const;
  // Whether the store met a damaged page since it was opened.
  bool knownDamaged() const { return knownDamaged_; }

  // One wrapped key as a store holds it: a message's (messageID, its digest where recorded)
  // or an attachment's (blobHash).
  struct WrappedKey {
    std::optional<std::int64_t> messageID;
    std::string blobHash;
    Bytes wrapped;
    double createdAt = 0;
    std::optional<std::string> sha256;
  };
  // What a copy of a key store (a backup) holds, read as a damaged store is read: every
  // row that can be read, and past damage the keys found by their layout.
  struct CopyOfStore {
    std::vector<WrappedKey> keys;
    std::optional<std::string> archiveID;  // its record of its archive, when it has one
    std::optional<Bytes> identityCheck;
    std::optional<std::string> unreadable;  // what could not be read, in words
  };
  // Throws fileio::IOError when the file is missing, and SQLiteError of the in-memory copy.
  static CopyOfStore readCopy(const std::filesystem::path& file);
  // Whether the copy's record of its archive was made with this store's master key.
  bool checksIdentity(const CopyOfStore& copy) const;
  // Whether the wrapped key unwraps under the master key with its id or hash.
  bool opens(const WrappedKey& key) const;
  // The key itself; throws CryptoError when it does not unwrap.
  SymmetricKey unwrapped(const WrappedKey& key) const;
  // Whether the store has a row for the key's message or attachment.
  bool hasKeyRow(const WrappedKey& key) const;
  // Adds the keys the store lacks (never replacing one), in one transaction; the number
  // added. Throws KeyError::storeDamaged and the database's errors.
  std::int64_t addKeys(const std::vector<WrappedKey>& keys);

  // What salvage() copied out of a damaged key database.
  struct Salvage {
    std::int64_t contentKeys = 0;
    std::int64_t blobKeys = 0;
    std::int64_t erasures = 0;
    std::optional<std::string> firstError;  // the first read that failed, if any
  };
  // Copies every row of the damaged key database that can still be read (wrapped keys as
  // stored, erasure entries) into `into`, which must not exist and is created with mode
  // 0600. Throws fileio::IOError and SQLiteError only for the new database; what cannot
  // be read is left out and named in firstError.
  // The rows keep their digests and the record of the store's archive where they can be
  // read.
  static Salvage salvage(const std::filesystem::path& damaged, const std::filesystem::path& into);

  // Combined form: nonce (12) ‖ ciphertext ‖ tag (16).
  static Bytes seal(ByteView data, const SymmetricKey& key, ByteView aad);
  static Bytes open(ByteView combined, const SymmetricKey& key, ByteView aad);
  static SymmetricKey randomKey();

  const std::string& keyLocationDescription() const { return keyLocationDescription_; }

 private:
  void removeDeletedKeyBytesLocked(ReaderWait readerWait);
  // Marks the store damaged when the error is a damaged page; logs it once.
  void noteDamage(const SQLiteError& error) const;
  // Throws KeyError::storeDamaged once the store met damage.
  void refuseWritesIfDamaged() const;
  // Keeps the remembered highest message id up to date with a key or erasure entry written.
  void noteMessageIDLocked(std::int64_t messageID) const;
  // `owner` names the key's message or attachment in the errors.
  std::optional<SymmetricKey> unwrap(ByteView wrapped, ByteView aad, const std::string& owner) const;

  SQLiteDatabase& database() const;

  mutable std::unique_ptr<SQLiteDatabase> db_;
  std::function<std::unique_ptr<SQLiteDatabase>()> openDatabase_;  // for a store opened later
  mutable std::once_flag databaseOpened_;
  SymmetricKey masterKey_{};
  mutable std::mutex lock_;
  // Set when this store is the archive writer's, the only one that adds to it.
  bool writesAlone_ = false;
  mutable std::atomic<bool> knownDamaged_{false};
  mutable std::optional<std::int64_t> highestMessageID_;
  std::string keyLocationDescription_;
  std::chrono::milliseconds readerWait_ = defaultReaderWait;
};

}  // namespace vb
