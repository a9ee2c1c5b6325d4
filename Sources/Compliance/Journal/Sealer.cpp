#include "Compliance/Journal/Sealer.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <set>
#include <stdexcept>

#include "Compliance/Journal/Timestamp.h"
#include "Foundation/CryptoLibrary.h"
#include "Foundation/FileIO.h"
#include "Foundation/Log.h"
#include "Foundation/SHA256.h"
#include "Foundation/StrictBase64.h"
#include "Foundation/StrictNumber.h"
#include "Foundation/WipeSecret.h"

namespace vb {

namespace {

constexpr std::size_t keySize = 32;
constexpr std::size_t signatureSize = 64;
constexpr int sealAttempts = 16;
const std::string sealSuffix = ".seal.json";

struct PKeyDeleter {
  void operator()(EVP_PKEY* key) const { CryptoLibrary::load().EVP_PKEY_free(key); }
};
struct MDContextDeleter {
  void operator()(EVP_MD_CTX* ctx) const { CryptoLibrary::load().EVP_MD_CTX_free(ctx); }
};
using PKey = std::unique_ptr<EVP_PKEY, PKeyDeleter>;
using MDContext = std::unique_ptr<EVP_MD_CTX, MDContextDeleter>;

PKey privateKeyFromSeed(ByteView seed) {
  return PKey(CryptoLibrary::load().EVP_PKEY_new_raw_private_key(
      EVP_PKEY_ED25519, nullptr, reinterpret_cast<const unsigned char*>(seed.data()), seed.size()));
}

std::optional<Bytes> publicKeyOf(EVP_PKEY* key) {
  Bytes out(keySize, '\0');
  std::size_t length = out.size();
  const CryptoLibrary& crypto = CryptoLibrary::load();
  if (crypto.EVP_PKEY_get_raw_public_key(key, reinterpret_cast<unsigned char*>(out.data()), &length) != 1 ||
      length != keySize)
    return std::nullopt;
  return out;
}

std::string sealFileName(std::int64_t number) {
  char buffer[24];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, number);
  (void)ec;
  std::string digits(buffer, end);
  bool negative = !digits.empty() && digits[0] == '-';
  if (negative) digits.erase(0, 1);
  if (digits.size() < 8) digits.insert(0, 8 - digits.size() - (negative ? 1 : 0), '0');
  return (negative ? "-" : "") + digits + sealSuffix;
}

// Best effort: the file system's immutable flag, else read-only mode bits.
void markImmutable(const std::filesystem::path& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  bool flagged = false;
  if (fd >= 0) {
    int flags = 0;
    if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
      flags |= FS_IMMUTABLE_FL;
      flagged = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    if (!flagged) fileio::removeWritePermission(fd);
    ::close(fd);
  }
}

std::optional<std::int64_t> sealNumberOfName(std::string name) {
  for (std::size_t at; (at = name.find(sealSuffix)) != std::string::npos;) name.erase(at, sealSuffix.size());
  std::string_view text(name);
  if (!text.empty() && text[0] == '+') {
    text.remove_prefix(1);
    if (!text.empty() && text[0] == '-') return std::nullopt;
  }
  return parseInteger<std::int64_t>(text);
}

// The number a seal file is named with, when its name is the one sealFileName gives it.
std::optional<std::int64_t> sealFileNumber(const std::filesystem::path& file) {
  const std::string name = file.filename().string();
  const std::optional<std::int64_t> number = sealNumberOfName(name);
  if (!number || sealFileName(*number) != name) return std::nullopt;
  return number;
}

std::vector<std::filesystem::path> directoryEntries(const std::filesystem::path& directory) {
  std::vector<std::filesystem::path> entries;
  std::error_code ec;
  std::filesystem::directory_iterator it(directory, ec);
  if (ec) return entries;
  for (; it != std::filesystem::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    entries.push_back(it->path());
  }
  return entries;
}

}  // namespace

// ---- errors ----------------------------------------------------------------------

SealError SealError::keyGeneration(const std::string& text) {
  return SealError(Kind::keyGeneration, LocalizedMessage("Cannot create signing key: %@", text));
}
SealError SealError::keyUnavailable() {
  return SealError(Kind::keyUnavailable, LocalizedMessage("The archive signing key is not available"));
}
SealError SealError::badSignature() {
  return SealError(Kind::badSignature, LocalizedMessage("Seal signature does not verify"));
}

// ---- key -------------------------------------------------------------------------

struct Sealer::Key {
  Bytes seed;
  Bytes publicKey;
  ~Key() { wipeSecret(seed.data(), seed.size()); }

  static std::unique_ptr<Key> fromSeed(ByteView seed) {
    if (seed.size() != keySize) return nullptr;
    PKey pkey = privateKeyFromSeed(seed);
    if (!pkey) return nullptr;
    auto pub = publicKeyOf(pkey.get());
    if (!pub) return nullptr;
    auto key = std::make_unique<Key>();
    key->seed = Bytes(seed);
    key->publicKey = *pub;
    return key;
  }

  Bytes sign(ByteView message) const {
    const CryptoLibrary& crypto = CryptoLibrary::load();
    PKey pkey = privateKeyFromSeed(seed);
    MDContext ctx(crypto.EVP_MD_CTX_new());
    Bytes signature(signatureSize, '\0');
    std::size_t length = signature.size();
    if (!pkey || !ctx || crypto.EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, pkey.get()) != 1 ||
        crypto.EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(signature.data()), &length,
                              reinterpret_cast<const unsigned char*>(message.data()), message.size()) != 1 ||
        length != signatureSize)
      throw SealError::keyGeneration("the seal could not be signed");
    return signature;
  }
};

const std::string Sealer::keyStoreService = "ch.vellumbox.archive-seal";

Sealer::Sealer(const std::string& archiveID, std::filesystem::path keyPath, std::filesystem::path sealsDirectory,
               bool useKeychain, std::shared_ptr<SealKeyStore> keyStore)
    : keyPath_(std::move(keyPath)),
      sealsDirectory_(std::move(sealsDirectory)),
      keychainAccount_("vellumbox.seal." + archiveID),
      useKeychain_(useKeychain),
      keyStore_(std::move(keyStore)) {
  setTimestampAuthorities(TimestampDefaults::authorities());
}

Sealer::~Sealer() = default;

const Sealer::Key& Sealer::privateKey() {
  std::lock_guard guard(lock_);
  if (cachedKey_) return *cachedKey_;

  std::optional<Bytes> stored;
  try {
    stored = fileio::readFileIfExists(keyPath_);
  } catch (const std::exception& e) {
    // A key file that exists but cannot be read is never replaced: a new key would
    // change the archive's signing identity.
    log::error("seal", std::string("the seal key file cannot be read: ") + e.what());
    throw SealError::keyUnavailable();
  }
  if (stored) {
    auto key = Key::fromSeed(*stored);
    wipeSecret(stored->data(), stored->size());
    if (!key) {
      log::error("seal", "the seal key file does not hold a 32-byte Ed25519 key: " + keyPath_.string());
      throw SealError::keyUnavailable();
    }
    cachedKey_ = std::move(key);
    keyLocationDescription_ = "key file in the archive";
    return *cachedKey_;
  }

  if (useKeychain_ && keyStore_) {
    if (auto data = keyStore_->read(keyStoreService, keychainAccount_)) {
      auto key = Key::fromSeed(*data);
      wipeSecret(data->data(), data->size());
      if (key) {
        cachedKey_ = std::move(key);
        keyLocationDescription_ = "login keychain";
        return *cachedKey_;
      }
    }
  }

  Bytes seed(keySize, '\0');
  const CryptoLibrary& crypto = CryptoLibrary::load();
  if (crypto.RAND_bytes(reinterpret_cast<unsigned char*>(seed.data()), static_cast<int>(seed.size())) != 1)
    throw SealError::keyGeneration("no random bytes");
  auto key = Key::fromSeed(seed);
  if (!key) {
    wipeSecret(seed.data(), seed.size());
    throw SealError::keyGeneration("Ed25519 is not available");
  }

  if (useKeychain_ && keyStore_ && keyStore_->store(keyStoreService, keychainAccount_, seed)) {
    wipeSecret(seed.data(), seed.size());
    cachedKey_ = std::move(key);
    keyLocationDescription_ = "login keychain";
    return *cachedKey_;
  }

  bool created;
  try {
    // Its folder only now, when a key is written: opening makes none (a reader, or an
    // archive refused for a key store that is gone, must find its folder as it was).
    if (keyPath_.has_parent_path()) std::filesystem::create_directories(keyPath_.parent_path());
    // Mode 0600 from the first byte; never replaces a key file that appeared meanwhile.
    created = fileio::createFileExclusively(keyPath_, seed, 0600);
  } catch (...) {
    wipeSecret(seed.data(), seed.size());
    throw;
  }
  wipeSecret(seed.data(), seed.size());
  if (!created) {
    // Another process created the key first: use that one.
    auto other = fileio::readFileIfExists(keyPath_);
    std::unique_ptr<Key> otherKey = other ? Key::fromSeed(*other) : nullptr;
    if (other) wipeSecret(other->data(), other->size());
    if (!otherKey) throw SealError::keyUnavailable();
    key = std::move(otherKey);
  }
  ::chmod(keyPath_.c_str(), 0600);
  cachedKey_ = std::move(key);
  keyLocationDescription_ = "key file in the archive";
  return *cachedKey_;
}

std::string Sealer::publicKeyBase64() { return strictbase64::encode(privateKey().publicKey); }

std::string Sealer::publicKeyFingerprint() { return sha256Hex(privateKey().publicKey); }

std::string Sealer::keyLocationDescription() const {
  std::lock_guard guard(lock_);
  return keyLocationDescription_;
}

// ---- numbering and sealing -------------------------------------------------------

std::int64_t Sealer::nextSealNumber() const {
  std::optional<std::int64_t> largest;
  for (const auto& entry : directoryEntries(sealsDirectory_)) {
    auto number = sealNumberOfName(entry.filename().string());
    if (number && (!largest || *number > *largest)) largest = number;
  }
  if (!largest) return 1;
  if (*largest == INT64_MAX) throw std::overflow_error("no seal number follows " + std::to_string(*largest));
  return std::max<std::int64_t>(*largest + 1, 1);
}

void Sealer::timestamp(ChainSeal& seal, ByteView signature) const {
  std::vector<TimestampAuthority> authorities;
  double timeout;
  {
    std::lock_guard guard(settingsMutex_);
    authorities = timestampAuthorities_;
    timeout = timestampTimeout_;
  }
  if (authorities.empty()) return;
  SHA256Digest digest = sha256(signature);
  Bytes digestBytes(reinterpret_cast<const char*>(digest.data()), digest.size());
  const std::shared_ptr<TimestampCredentialStore> credentials = TimestampDefaults::credentialStore();
  std::vector<std::string> failures;
  for (TimestampAuthority& authority : authorities) {
    const std::string& url = authority.url;
    if (!authority.userInfo && credentials) authority.userInfo = credentials->userInfo(url);
    authority.requestCertificate = true;
    authority.timeout = timeout;
    try {
      TimestampToken token = authority.stampSynchronously(digestBytes);
      seal.timestampToken = token.token;
      seal.timestampAuthority = token.authority;
      seal.timestampedAt = token.generatedAt;
      seal.timestampFailure.reset();
      return;
    } catch (const TimestampError& e) {
      failures.push_back(urlHost(url).value_or(url) + ": " + e.errorDescription());
    } catch (const std::exception& e) {
      failures.push_back(urlHost(url).value_or(url) + ": " + e.what());
    }
  }
  std::string joined;
  for (const auto& f : failures) joined += (joined.empty() ? "" : "; ") + f;
  seal.timestampFailure = joined;
}

ChainSeal Sealer::seal(const std::string& chainHead, std::int64_t entryCount, std::int64_t messageCount) {
  std::lock_guard sealing(sealMutex_);
  const Key& key = privateKey();
  for (int attempt = 0; attempt < sealAttempts; ++attempt) {
    ChainSeal s;
    s.sealNumber = nextSealNumber();
    s.createdAt = Date{std::floor(Date::now().secondsSince1970)};
    s.chainHead = chainHead;
    s.entryCount = entryCount;
    s.messageCount = messageCount;
    s.publicKey = strictbase64::encode(key.publicKey);
    s.algorithm = "Ed25519";
    Bytes signature = key.sign(s.signedPayload());
    s.signature = strictbase64::encode(signature);
    timestamp(s, signature);

    std::string text = s.fileText();
    std::filesystem::create_directories(sealsDirectory_);
    auto path = sealsDirectory_ / sealFileName(s.sealNumber);
    // Created, never replaced: when another writer took this number meanwhile, the
    // seal is made again under the next one.
    if (fileio::createFileExclusively(path, text, fileio::privateFileMode)) {
      markImmutable(path);
      return s;
    }
    log::warning("seal", "seal number " + std::to_string(s.sealNumber) + " was taken meanwhile; trying the next");
  }
  throw fileio::IOError("no free seal number in " + sealsDirectory_.string());
}

// ---- reading and verifying -------------------------------------------------------

std::vector<std::filesystem::path> Sealer::sealFiles() const {
  // Sorted by names taken once: a folder holds thousands of seals.
  std::vector<std::pair<std::string, std::filesystem::path>> named;
  for (auto& entry : directoryEntries(sealsDirectory_)) {
    std::string name = entry.filename().string();
    if (name.ends_with(sealSuffix)) named.emplace_back(std::move(name), std::move(entry));
  }
  std::sort(named.begin(), named.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::filesystem::path> files;
  files.reserve(named.size());
  for (auto& file : named) files.push_back(std::move(file.second));
  return files;
}

std::vector<ChainSeal> Sealer::allSeals() const { return readSeals().seals; }

Sealer::SealReading Sealer::readSeals(const SealsByFile& known) const {
  const std::vector<std::filesystem::path> files = sealFiles();
  std::vector<std::optional<std::int64_t>> numbers;
  std::size_t knownThere = 0;
  for (const auto& file : files) {
    numbers.push_back(sealFileNumber(file));
    if (numbers.back() && known.count(*numbers.back())) ++knownThere;
  }
  const bool takeKnown = knownThere == known.size();
  SealReading reading;
  for (std::size_t i = 0; i < files.size(); ++i) {
    const std::optional<std::int64_t>& number = numbers[i];
    std::optional<ChainSeal> seal;
    if (const auto found = takeKnown && number ? known.find(*number) : known.end(); found != known.end()) {
      seal = found->second;
    } else {
      try {
        seal = ChainSeal::fromFileText(fileio::readFile(files[i]));
      } catch (const std::exception&) {
        // An unreadable seal file is left out here; checkSealFiles reports it.
        continue;
      }
    }
    if (number) reading.byFile.emplace(*number, *seal);
    reading.seals.push_back(std::move(*seal));
  }
  return reading;
}

Sealer::SealFileCheck Sealer::checkSealFiles() const {
  SealFileCheck check;
  std::set<std::int64_t> numbers;
  for (const auto& file : sealFiles()) {
    const std::string name = file.filename().string();
    // The number in the name counts even for a damaged file, so that it is not also a gap.
    const auto named = parseInteger<std::int64_t>(name.substr(0, name.size() - sealSuffix.size()));
    if (named) numbers.insert(*named);
    ChainSeal seal;
    try {
      seal = ChainSeal::fromFileText(fileio::readFile(file));
    } catch (const std::exception& e) {
      check.unreadable.push_back({name, e.what()});
      continue;
    }
    if (!named || *named != seal.sealNumber) check.misnumbered.push_back(name);
    if (!verify(seal)) check.badSignatures.push_back(seal.sealNumber);
    check.seals.push_back(std::move(seal));
  }
  if (!numbers.empty())
    for (std::int64_t n = 1; n < *numbers.rbegin(); ++n)
      if (!numbers.count(n)) check.missingNumbers.push_back(n);
  return check;
}

std::optional<ChainSeal> Sealer::latestSeal() const {
  auto seals = allSeals();
  if (seals.empty()) return std::nullopt;
  return seals.back();
}

std::vector<std::string> Sealer::signingKeyHistory() const {
  std::vector<std::string> history;
  for (const auto& s : allSeals())
    if (std::find(history.begin(), history.end(), s.publicKey) == history.end()) history.push_back(s.publicKey);
  return history;
}

bool Sealer::keyWasRotated() {
  std::string current;
  try {
    current = publicKeyBase64();
  } catch (const std::exception&) {
    return false;
  }
  auto history = signingKeyHistory();
  if (history.empty()) return false;
  return std::find(history.begin(), history.end(), current) == history.end();
}

bool Sealer::verify(const ChainSeal& seal, const std::optional<std::string>& expectedKey) {
  auto publicKey = strictbase64::decode(seal.publicKey);
  if (!publicKey) return false;
  auto signature = strictbase64::decode(seal.signature);
  if (!signature) return false;
  if (publicKey->size() != keySize) return false;
  const CryptoLibrary& crypto = CryptoLibrary::load();
  PKey pkey(crypto.EVP_PKEY_new_raw_public_key(
      EVP_PKEY_ED25519, nullptr, reinterpret_cast<const unsigned char*>(publicKey->data()), publicKey->size()));
  if (!pkey) return false;
  if (expectedKey && *expectedKey != seal.publicKey) return false;
  Bytes payload = seal.signedPayload();
  MDContext ctx(crypto.EVP_MD_CTX_new());
  if (!ctx || crypto.EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, pkey.get()) != 1) return false;
  return crypto.EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(signature->data()),
                                 signature->size(), reinterpret_cast<const unsigned char*>(payload.data()),
                                 payload.size()) == 1;
}

bool Sealer::migrateKeychainKeyToFile(const std::string& archiveID, const std::filesystem::path& keyPath,
                                      SealKeyStore* keyStore) {
  std::error_code ec;
  if (std::filesystem::exists(std::filesystem::symlink_status(keyPath, ec))) return false;
  if (!keyStore) return false;
  auto data = keyStore->read(keyStoreService, "vellumbox.seal." + archiveID);
  if (!data) return false;
  bool valid = Key::fromSeed(*data) != nullptr;
  if (!valid) {
    wipeSecret(data->data(), data->size());
    return false;
  }
  if (keyPath.has_parent_path()) std::filesystem::create_directories(keyPath.parent_path(), ec);
  bool created = false;
  try {
    created = fileio::createFileExclusively(keyPath, *data, 0600);
  } catch (const std::exception&) {
    created = false;
  }
  wipeSecret(data->data(), data->size());
  if (!created) return false;
  ::chmod(keyPath.c_str(), 0600);
  return true;
}

// ---- settings --------------------------------------------------------------------

std::vector<std::string> Sealer::timestampAuthorities() const {
  std::lock_guard guard(settingsMutex_);
  std::vector<std::string> urls;
  for (const TimestampAuthority& authority : timestampAuthorities_) urls.push_back(authority.url);
  return urls;
}

void Sealer::setTimestampAuthorities(std::vector<std::string> urls) {
  std::vector<TimestampAuthority> authorities;
  for (const std::string& url : urls) authorities.emplace_back(url);
  std::lock_guard guard(settingsMutex_);
  timestampAuthorities_ = std::move(authorities);
}

std::optional<std::string> Sealer::timestampAuthority() const {
  std::lock_guard guard(settingsMutex_);
  if (timestampAuthorities_.empty()) return std::nullopt;
  return timestampAuthorities_.front().url;
}

void Sealer::setTimestampAuthority(const std::optional<std::string>& url) {
  setTimestampAuthorities(url ? std::vector<std::string>{*url} : std::vector<std::string>{});
}

double Sealer::timestampTimeout() const {
  std::lock_guard guard(settingsMutex_);
  return timestampTimeout_;
}

void Sealer::setTimestampTimeout(double seconds) {
  std::lock_guard guard(settingsMutex_);
  timestampTimeout_ = seconds;
}

}  // namespace vb
