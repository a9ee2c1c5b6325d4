#pragma once
// Keeps an archive's Ed25519 signing key (keys/seal.key), numbers and writes seal files
// (chain/seals/%08d.seal.json) over the journal's head, asks time-stamp authorities to
// stamp each signature, reads seals back and verifies them.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Compliance/Journal/ChainSeal.h"
#include "Compliance/Journal/Timestamp.h"
#include "Foundation/Bytes.h"
#include "Foundation/LocalizedMessage.h"

namespace vb {

class SealError : public TranslatableError {
 public:
  enum class Kind { keyGeneration, keyUnavailable, badSignature };
  static SealError keyGeneration(const std::string& text);
  static SealError keyUnavailable();
  static SealError badSignature();
  Kind kind() const { return kind_; }

 private:
  SealError(Kind kind, LocalizedMessage message) : TranslatableError(std::move(message)), kind_(kind) {}
  Kind kind_;
};

// Where older archives kept their seal key (a secret store item holding the 32 raw
// bytes). The engine has no store of its own; the application may hand one in.
class SealKeyStore {
 public:
  virtual ~SealKeyStore() = default;
  // The item's data; none when there is no item or the store cannot be searched.
  virtual std::optional<Bytes> read(const std::string& service, const std::string& account) = 0;
  // Replaces any item of that service and account; false when that failed.
  virtual bool store(const std::string& service, const std::string& account, ByteView data) = 0;
};

class Sealer {
 public:
  // The service name of seal-key items in the secret store.
  static const std::string keyStoreService;

  // Creates the seals directory and the key file's directory. Throws
  // std::filesystem::filesystem_error when they cannot be created.
  Sealer(const std::string& archiveID, std::filesystem::path keyPath, std::filesystem::path sealsDirectory,
         bool useKeychain = false, std::shared_ptr<SealKeyStore> keyStore = nullptr);
  ~Sealer();
  Sealer(const Sealer&) = delete;
  Sealer& operator=(const Sealer&) = delete;

  // Base64 of the 32-byte public key. Throws when the key cannot be loaded or created.
  std::string publicKeyBase64();
  // Lower-case hex SHA-256 of the 32 raw public-key bytes.
  std::string publicKeyFingerprint();

  // Signs and writes the next seal file and returns the seal as written. A thrown error
  // means no seal file exists for the attempt. Seals of one sealer are serialised; a
  // seal number is never taken twice (the file is created, never replaced).
  ChainSeal seal(const std::string& chainHead, std::int64_t entryCount, std::int64_t messageCount);
  std::int64_t nextSealNumber() const;

  // The seals that can be read, oldest first; an unreadable file is left out (use
  // checkSealFiles to learn of it).
  std::vector<ChainSeal> allSeals() const;

  // Readable seals by the number their file is named with, for files named as this sealer
  // names them.
  using SealsByFile = std::map<std::int64_t, ChainSeal>;
  struct SealReading {
    std::vector<ChainSeal> seals;  // as allSeals() gives them
    SealsByFile byFile;
  };
  // allSeals(), taking the seals of an earlier reading's `known` instead of reading their
  // files again when the folder still has a file of every number there: only the other
  // files are read. A number of `known` without its file has every file read. A seal file
  // is created and never replaced, so one that is still there is the one that was read.
  SealReading readSeals(const SealsByFile& known = {}) const;

  // Every seal file examined: what a seal check must report besides the seals themselves.
  struct SealFileCheck {
    std::vector<ChainSeal> seals;  // readable, oldest first
    struct Unreadable {
      std::string fileName;
      std::string reason;
    };
    std::vector<Unreadable> unreadable;
    // Seal numbers below the highest one that have no file, and files whose seal names
    // another number than the file.
    std::vector<std::int64_t> missingNumbers;
    std::vector<std::string> misnumbered;
    std::vector<std::int64_t> badSignatures;  // readable seals whose signature does not verify
    bool clean() const { return unreadable.empty() && missingNumbers.empty() && misnumbered.empty() && badSignatures.empty(); }
  };
  SealFileCheck checkSealFiles() const;
  std::optional<ChainSeal> latestSeal() const;
  std::vector<std::string> signingKeyHistory() const;
  bool keyWasRotated();

  static bool verify(const ChainSeal& seal, const std::optional<std::string>& expectedKey = std::nullopt);
  // Copies an older archive's key out of the secret store into keyPath; false when a
  // key file exists already, no store or item is there, or writing fails.
  static bool migrateKeychainKeyToFile(const std::string& archiveID, const std::filesystem::path& keyPath,
                                       SealKeyStore* keyStore);

  // The addresses without any user and password they were given with; those are kept
  // for the requests alone.
  std::vector<std::string> timestampAuthorities() const;
  void setTimestampAuthorities(std::vector<std::string> urls);
  std::optional<std::string> timestampAuthority() const;
  void setTimestampAuthority(const std::optional<std::string>& url);
  double timestampTimeout() const;
  void setTimestampTimeout(double seconds);
  std::string keyLocationDescription() const;

  const std::filesystem::path& keyPath() const { return keyPath_; }
  const std::filesystem::path& sealsDirectory() const { return sealsDirectory_; }

 private:
  struct Key;
  const Key& privateKey();
  // The seal files of the folder, sorted by name.
  std::vector<std::filesystem::path> sealFiles() const;
  void timestamp(ChainSeal& seal, ByteView signature) const;

  std::filesystem::path keyPath_;
  std::filesystem::path sealsDirectory_;
  std::string keychainAccount_;
  std::unique_ptr<Key> cachedKey_;
  mutable std::mutex lock_;
  bool useKeychain_;
  std::shared_ptr<SealKeyStore> keyStore_;
  std::string keyLocationDescription_ = "key file in the archive";
  // Addresses as recorded; a user and password written into a setting's address stay here
  // only, to be sent.
  std::vector<TimestampAuthority> timestampAuthorities_;
  double timestampTimeout_ = 10;
  mutable std::mutex settingsMutex_;
  std::mutex sealMutex_;
};

}  // namespace vb
