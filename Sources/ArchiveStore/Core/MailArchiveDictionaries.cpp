// The archive's compression dictionaries: the bootstrap dictionary, sampling and
// training, storing under a number that is never used twice, and lookup for reading.
#include <cstdio>
#include <system_error>

#include "ArchiveStore/Catalog/Catalog.h"
#include "ArchiveStore/Core/MailArchive.h"
#include "Foundation/SQLiteDatabase.h"
#include "Foundation/FileIO.h"
#include "Foundation/Log.h"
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

// The highest number that has a file "NNNNN.dict" in the folder; 0 when none.
std::int64_t highestDictionaryFile(const fs::path& folder) {
  std::int64_t highest = 0;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (name.size() != 10 || name.substr(5) != ".dict") continue;
    if (auto n = parseInteger<std::int64_t>(name.substr(0, 5)); n && *n > highest) highest = *n;
  }
  return highest;
}

std::optional<Bytes> readDictionaryFile(const fs::path& path) {
  try {
    return fileio::readFileIfExists(path);
  } catch (...) {
    return std::nullopt;
  }
}

}  // namespace

std::optional<MailArchive::DictionaryFileChoice> MailArchive::activeDictionaryFromFiles() const {
  std::optional<DictionaryFileChoice> newestTrained, newestBootstrap;
  const Bytes bootstrap = DictionaryTrainer::bootstrapDictionary();
  std::error_code ec;
  for (fs::directory_iterator it(folder_ / "dict", ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() != 10 || name.substr(5) != ".dict") continue;
    auto number = parseInteger<std::int64_t>(name.substr(0, 5));
    if (!number || *number < 1 || *number > 65535) continue;
    std::optional<Bytes> bytes = readDictionaryFile(it->path());
    if (!bytes) continue;
    const bool trained = *bytes != bootstrap;
    std::optional<DictionaryFileChoice>& slot = trained ? newestTrained : newestBootstrap;
    if (!slot || slot->id < *number)
      slot = DictionaryFileChoice{static_cast<std::uint16_t>(*number), std::move(*bytes), trained};
  }
  return newestTrained ? newestTrained : newestBootstrap;
}

void MailArchive::adoptDictionaryChoice(DictionaryFileChoice choice) {
  catalog_->setMeta("active_dictionary", std::to_string(choice.id));
  const std::int64_t sample = manifest().dictionaryTrainingSample;
  std::int64_t trained = 0;
  {
    std::lock_guard guard(dictionaryMutex_);
    // Training happens once, when the sample is complete; a trained dictionary means
    // the sample was taken.
    if (choice.trained) trainedMessageCount_ = std::max(trainedMessageCount_, sample);
    trained = trainedMessageCount_;
    activeDictionaryID_ = choice.id;
    activeDictionary_ = std::move(choice.bytes);
  }
  if (trained > 0) catalog_->setMeta("trained_messages", std::to_string(trained));
}

fs::path MailArchive::dictionaryPath(std::uint16_t id) const {
  char name[16];
  std::snprintf(name, sizeof name, "%05u.dict", static_cast<unsigned>(id));
  return folder_ / "dict" / name;
}

void MailArchive::prepareDictionary() {
  fs::create_directories(folder_ / "dict");
  const std::optional<std::string> named = catalog_->metaValue("active_dictionary");
  if (auto number = dictionaryNumber(named)) {
    std::optional<Bytes> bytes = catalog_->dictionary(*number);
    if (!bytes) bytes = readDictionaryFile(dictionaryPath(*number));
    std::lock_guard guard(dictionaryMutex_);
    activeDictionaryID_ = *number;
    activeDictionary_ = std::move(bytes);
    return;
  }
  // A catalog without any dictionary beside dictionary files: the catalog was lost. The
  // dictionary the writer had active is taken up again instead of a new bootstrap one.
  const bool catalogLost =
      !named && catalog_->db().scalar("SELECT COUNT(*) FROM dictionary").intValue().value_or(0) == 0;
  if (catalogLost) {
    if (std::optional<DictionaryFileChoice> choice = activeDictionaryFromFiles()) {
      adoptDictionaryChoice(std::move(*choice));
      return;
    }
  }
  Bytes bootstrap = DictionaryTrainer::bootstrapDictionary();
  std::uint16_t number = storeDictionary(bootstrap, 0);
  std::lock_guard guard(dictionaryMutex_);
  activeDictionaryID_ = number;
  activeDictionary_ = std::move(bootstrap);
}

void MailArchive::loadDictionaryReadOnly() {
  // A value outside 1 … 65,535 names no dictionary: the archive reads without one.
  auto number = dictionaryNumber(catalog_->metaValue("active_dictionary"));
  std::optional<Bytes> bytes = number ? catalog_->dictionary(*number) : std::nullopt;
  std::lock_guard guard(dictionaryMutex_);
  activeDictionaryID_ = number.value_or(0);
  activeDictionary_ = std::move(bytes);
}

std::uint16_t MailArchive::storeDictionary(const Bytes& bytes, std::int64_t samples) {
  fs::create_directories(folder_ / "dict");
  // The number is above every catalog row and every file: a file left by a transaction
  // that was rolled back keeps its number, so records compressed with it stay readable.
  std::int64_t highestRow =
      catalog_->db().scalar("SELECT COALESCE(MAX(id),0) FROM dictionary").intValue().value_or(0);
  std::int64_t number = std::max(highestRow, highestDictionaryFile(folder_ / "dict")) + 1;
  while (true) {
    if (number > 65535) throw CatalogError::dictionaryNumbersExhausted();
    // The file first, created exclusively (temporary file, fsync, link, fsync of the
    // folder): it is the durable copy and never replaces another dictionary.
    if (fileio::createFileExclusively(dictionaryPath(static_cast<std::uint16_t>(number)), bytes, 0644)) break;
    ++number;
  }
  catalog_->db().run("INSERT INTO dictionary(id, created_at, bytes, samples) VALUES(?, ?, ?, ?)",
                     {number, Date::now().secondsSince1970, SQLValue::blob(bytes), samples});
  catalog_->setMeta("active_dictionary", std::to_string(number));
  return static_cast<std::uint16_t>(number);
}

void MailArchive::noteForDictionaryTraining(ByteView raw) noexcept {
  std::lock_guard writer(writerMutex_);
  noteForDictionaryTrainingLocked(raw);
}

void MailArchive::noteForDictionaryTrainingLocked(ByteView raw) noexcept {
  bool train = false;
  const std::int64_t sample = manifest().dictionaryTrainingSample;
  {
    std::lock_guard guard(dictionaryMutex_);
    if (trainedMessageCount_ < sample) {
      trainer_.add(raw);
      ++trainedMessageCount_;
      if (trainedMessageCount_ == sample) train = trainer_.sampleCount() > 0;
    }
  }
  if (!train) return;
  try {
    retrainDictionaryLocked();
  } catch (const std::exception& e) {
    log::warning("archive", std::string("dictionary training failed: ") + e.what());
  }
}

void MailArchive::retrainDictionary() {
  std::lock_guard writer(writerMutex_);
  retrainDictionaryLocked();
}

void MailArchive::retrainDictionaryLocked() {
  Bytes built;
  std::int64_t samples = 0;
  {
    std::lock_guard guard(dictionaryMutex_);
    built = trainer_.build();
    samples = static_cast<std::int64_t>(trainer_.sampleCount());
    trainer_ = DictionaryTrainer(32768);
  }
  if (built.size() < minimumTrainedDictionarySize) return;
  std::uint16_t number = storeDictionary(built, samples);
  std::int64_t trained = 0;
  {
    std::lock_guard guard(dictionaryMutex_);
    activeDictionaryID_ = number;
    activeDictionary_ = built;
    trained = trainedMessageCount_;
  }
  catalog_->setMeta("trained_messages", std::to_string(trained));
}

std::optional<Bytes> MailArchive::dictionary(std::uint16_t id) {
  {
    std::lock_guard guard(dictionaryMutex_);
    if (id == activeDictionaryID_) return activeDictionary_;
    if (auto it = dictionaryCache_.find(id); it != dictionaryCache_.end()) return it->second;
  }
  if (id == 0) return std::nullopt;
  std::optional<Bytes> bytes = catalog_->dictionary(id);
  if (!bytes) bytes = readDictionaryFile(dictionaryPath(id));
  if (!bytes) return std::nullopt;
  std::lock_guard guard(dictionaryMutex_);
  dictionaryCache_.emplace(id, *bytes);
  return bytes;
}

std::uint16_t MailArchive::activeDictionaryID() const {
  std::lock_guard guard(dictionaryMutex_);
  return activeDictionaryID_;
}

std::pair<std::uint16_t, std::optional<Bytes>> MailArchive::activeDictionarySnapshot() const {
  std::lock_guard guard(dictionaryMutex_);
  return {activeDictionaryID_, activeDictionary_};
}

std::int64_t MailArchive::trainedMessageCount() const {
  std::lock_guard guard(dictionaryMutex_);
  return trainedMessageCount_;
}

}  // namespace vb
