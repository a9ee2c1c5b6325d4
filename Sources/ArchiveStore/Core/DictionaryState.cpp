#include "ArchiveStore/Core/DictionaryState.h"

#include <cstdio>
#include <system_error>

#include "ArchiveStore/Catalog/Catalog.h"
#include "Foundation/Date.h"
#include "Foundation/FileIO.h"
#include "Foundation/Log.h"
#include "Foundation/SHA256.h"
#include "Foundation/SQLiteDatabase.h"
#include "Foundation/StrictNumber.h"

namespace vb {

namespace fs = std::filesystem;

namespace {

// A dictionary number from its meta text: 1 … 65,535, else nothing.
std::optional<std::uint16_t> dictionaryNumber(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  auto value = parseInteger<std::int64_t>(*text);
  if (!value || *value < 1 || *value > 65535) return std::nullopt;
  return static_cast<std::uint16_t>(*value);
}

// The number of a file named "NNNNN.dict", when it has one.
std::optional<std::int64_t> fileNumber(const fs::path& file) {
  const std::string name = file.filename().string();
  if (name.size() != 10 || name.substr(5) != ".dict") return std::nullopt;
  return parseInteger<std::int64_t>(name.substr(0, 5));
}

// The highest number that has a file "NNNNN.dict" in the folder; 0 when none.
std::int64_t highestDictionaryFile(const fs::path& folder) {
  std::int64_t highest = 0;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (auto n = fileNumber(it->path()); n && *n > highest) highest = *n;
  return highest;
}

std::optional<Bytes> readDictionaryFile(const fs::path& path) {
  try {
    return fileio::readFileIfExists(path);
  } catch (const std::exception& e) {
    // Taken as missing, which the record that needs it reports; the cause is only here.
    log::warning("archive", "the dictionary file " + path.string() + " could not be read: " + e.what());
    return std::nullopt;
  }
}

std::int64_t trainedCountOf(const Catalog& catalog) {
  if (auto trained = catalog.metaValue("trained_messages")) return parseInteger<std::int64_t>(*trained).value_or(0);
  return 0;
}

}  // namespace

DictionaryState::DictionaryState(fs::path folder) : folder_(std::move(folder)) {}

fs::path DictionaryState::path(std::uint16_t id) const {
  char name[16];
  std::snprintf(name, sizeof name, "%05u.dict", static_cast<unsigned>(id));
  return folder_ / name;
}

std::optional<DictionaryState::Stored> DictionaryState::prepare(Catalog& catalog, std::int64_t trainingSample) {
  fs::create_directories(folder_);
  {
    std::lock_guard guard(mutex_);
    trainedMessageCount_ = trainedCountOf(catalog);
  }
  const std::optional<std::string> named = catalog.metaValue("active_dictionary");
  if (auto number = dictionaryNumber(named)) {
    std::optional<Bytes> bytes = catalog.dictionary(*number);
    if (!bytes) bytes = readDictionaryFile(path(*number));
    std::lock_guard guard(mutex_);
    activeID_ = *number;
    pendingActive_ = nullptr;
    active_ = std::move(bytes);
    return std::nullopt;
  }
  // A catalog without any dictionary beside dictionary files: the catalog was lost. The
  // dictionary the writer had active is taken up again instead of a new bootstrap one.
  const bool catalogLost =
      !named && catalog.db().scalar("SELECT COUNT(*) FROM dictionary").intValue().value_or(0) == 0;
  if (catalogLost) {
    if (std::optional<FileChoice> choice = activeFromFiles()) {
      adopt(catalog, std::move(*choice), trainingSample);
      return std::nullopt;
    }
  }
  Bytes bootstrap = DictionaryTrainer::bootstrapDictionary();
  const Stored stored = store(catalog, bootstrap, 0);
  std::lock_guard guard(mutex_);
  activeID_ = stored.id;
  pendingActive_ = nullptr;
  active_ = std::move(bootstrap);
  return stored;
}

void DictionaryState::loadReadOnly(const Catalog& catalog) {
  // A value outside 1 … 65,535 names no dictionary: the archive reads without one.
  auto number = dictionaryNumber(catalog.metaValue("active_dictionary"));
  const std::int64_t trained = trainedCountOf(catalog);
  // Its bytes are read now, as a writable open reads them: a catalog that cannot give them
  // fails the open, rather than every message read after it. A catalog without the row
  // leaves the file of that number, as it leaves it to a writable open.
  std::optional<Bytes> bytes;
  if (number) {
    bytes = catalog.dictionary(*number);
    if (!bytes) bytes = readDictionaryFile(path(*number));
  }
  std::lock_guard guard(mutex_);
  activeID_ = number.value_or(0);
  active_ = std::move(bytes);
  pendingActive_ = nullptr;
  trainedMessageCount_ = trained;
}

void DictionaryState::loadPendingActive(std::uint16_t id) const {
  const Catalog* catalog = nullptr;
  {
    std::lock_guard guard(mutex_);
    if (!pendingActive_ || id != activeID_) return;
    catalog = pendingActive_;
  }
  // Read outside the lock: the catalog takes its own.
  std::optional<Bytes> bytes = catalog->dictionary(id);
  std::lock_guard guard(mutex_);
  if (pendingActive_ != catalog || activeID_ != id) return;
  active_ = std::move(bytes);
  pendingActive_ = nullptr;
}

DictionaryState::Stored DictionaryState::store(Catalog& catalog, const Bytes& bytes, std::int64_t samples) {
  fs::create_directories(folder_);
  // The number is above every catalog row and every file: a file left by a transaction
  // that was rolled back keeps its number, so records compressed with it stay readable.
  std::int64_t highestRow = catalog.db().scalar("SELECT COALESCE(MAX(id),0) FROM dictionary").intValue().value_or(0);
  std::int64_t number = std::max(highestRow, highestDictionaryFile(folder_)) + 1;
  while (true) {
    if (number > 65535) throw CatalogError::dictionaryNumbersExhausted();
    // The file first, created exclusively (temporary file, fsync, link, fsync of the
    // folder): it is the durable copy and never replaces another dictionary.
    if (fileio::createFileExclusively(path(static_cast<std::uint16_t>(number)), bytes, fileio::privateFileMode)) break;
    ++number;
  }
  const std::string digest = sha256Hex(bytes);
  catalog.db().run("INSERT INTO dictionary(id, created_at, bytes, samples, sha256) VALUES(?, ?, ?, ?, ?)",
                   {number, Date::now().secondsSince1970, SQLValue::blob(bytes), samples, digest});
  catalog.setMeta("active_dictionary", std::to_string(number));
  return Stored{static_cast<std::uint16_t>(number), digest};
}

bool DictionaryState::noteForTraining(ByteView raw, std::int64_t trainingSample) noexcept {
  std::lock_guard guard(mutex_);
  if (trainedMessageCount_ >= trainingSample) return false;
  trainer_.add(raw);
  ++trainedMessageCount_;
  return trainedMessageCount_ == trainingSample && trainer_.sampleCount() > 0;
}

std::optional<DictionaryState::Stored> DictionaryState::retrain(Catalog& catalog) {
  Bytes built;
  std::int64_t samples = 0;
  {
    std::lock_guard guard(mutex_);
    built = trainer_.build();
    samples = static_cast<std::int64_t>(trainer_.sampleCount());
    trainer_ = DictionaryTrainer(trainerTargetSize);
  }
  if (built.size() < minimumTrainedSize) return std::nullopt;
  const Stored stored = store(catalog, built, samples);
  std::int64_t trained = 0;
  {
    std::lock_guard guard(mutex_);
    activeID_ = stored.id;
    pendingActive_ = nullptr;
    active_ = std::move(built);
    trained = trainedMessageCount_;
  }
  catalog.setMeta("trained_messages", std::to_string(trained));
  return stored;
}

std::optional<Bytes> DictionaryState::bytes(std::uint16_t id, const Catalog& catalog) {
  loadPendingActive(id);
  {
    std::lock_guard guard(mutex_);
    if (id == activeID_) return active_;
    if (auto it = cache_.find(id); it != cache_.end()) return it->second;
  }
  if (id == 0) return std::nullopt;
  std::optional<Bytes> found = catalog.dictionary(id);
  if (!found) found = readDictionaryFile(path(id));
  if (!found) return std::nullopt;
  std::lock_guard guard(mutex_);
  cache_.emplace(id, *found);
  return found;
}

std::uint16_t DictionaryState::activeID() const {
  std::lock_guard guard(mutex_);
  return activeID_;
}

std::pair<std::uint16_t, std::optional<Bytes>> DictionaryState::activeSnapshot() const {
  loadPendingActive(activeID());
  std::lock_guard guard(mutex_);
  return {activeID_, active_};
}

std::int64_t DictionaryState::trainedMessageCount() const {
  std::lock_guard guard(mutex_);
  return trainedMessageCount_;
}

std::optional<DictionaryState::FileChoice> DictionaryState::activeFromFiles() const {
  std::optional<FileChoice> newestTrained, newestBootstrap;
  const Bytes bootstrap = DictionaryTrainer::bootstrapDictionary();
  std::error_code ec;
  for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
    auto number = fileNumber(it->path());
    if (!number || *number < 1 || *number > 65535) continue;
    std::optional<Bytes> found = readDictionaryFile(it->path());
    if (!found) continue;
    const bool trained = *found != bootstrap;
    std::optional<FileChoice>& slot = trained ? newestTrained : newestBootstrap;
    if (!slot || slot->id < *number) slot = FileChoice{static_cast<std::uint16_t>(*number), std::move(*found), trained};
  }
  return newestTrained ? newestTrained : newestBootstrap;
}

void DictionaryState::adopt(Catalog& catalog, FileChoice choice, std::int64_t trainingSample) {
  catalog.setMeta("active_dictionary", std::to_string(choice.id));
  std::int64_t trained = 0;
  {
    std::lock_guard guard(mutex_);
    // Training happens once, when the sample is complete; a trained dictionary means
    // the sample was taken.
    if (choice.trained) trainedMessageCount_ = std::max(trainedMessageCount_, trainingSample);
    trained = trainedMessageCount_;
    activeID_ = choice.id;
    pendingActive_ = nullptr;
    active_ = std::move(choice.bytes);
  }
  if (trained > 0) catalog.setMeta("trained_messages", std::to_string(trained));
}

void DictionaryState::forgetCache() {
  std::lock_guard guard(mutex_);
  cache_.clear();
}

}  // namespace vb
