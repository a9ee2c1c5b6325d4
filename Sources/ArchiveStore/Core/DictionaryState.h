#pragma once
// The archive's compression dictionaries: which one new records use, the sample that
// trains a better one, storing a dictionary under a number that is never used twice,
// and the bytes of any dictionary for reading.
//
// A dictionary is kept twice: the file "dict/NNNNN.dict" (written first, the durable
// copy a rebuild starts from) and a row of the catalog's dictionary table, which also
// records the SHA-256 of its bytes so that a damaged file can be told from an intact one.
//
// Threads: the active dictionary, the sample and the cache are guarded by the state's own
// mutex (below the archive's manifest mutex in the lock order). The calls that write
// (prepare, store, retrain, adopt) run under the archive's writer lock; the catalog they
// are handed is the archive's current one.
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "ArchiveStore/Storage/DictionaryTrainer.h"
#include "Foundation/Bytes.h"

namespace vb {

class Catalog;

class DictionaryState {
 public:
  static constexpr std::size_t minimumTrainedSize = 1024;
  static constexpr std::size_t trainerTargetSize = 32768;

  // A dictionary file, with its number and whether it is a trained one.
  struct FileChoice {
    std::uint16_t id = 0;
    Bytes bytes;
    bool trained = false;
  };
  // A dictionary just stored: its number and the SHA-256 of its bytes (lower-case hex).
  struct Stored {
    std::uint16_t id = 0;
    std::string sha256;
  };

  explicit DictionaryState(std::filesystem::path folder);

  const std::filesystem::path& folder() const { return folder_; }
  // "dict/%05d.dict".
  std::filesystem::path path(std::uint16_t id) const;

  // Opening for writing: takes up the dictionary the catalog names; after a lost catalog
  // the one its files show was active; else stores the bootstrap dictionary, whose number
  // and digest are then returned. Throws the catalog's errors and those of writing the file.
  std::optional<Stored> prepare(Catalog& catalog, std::int64_t trainingSample);
  // Opening read-only: the dictionary the catalog names (none for a number outside
  // 1 … 65,535), its bytes and the trained-message count. Never writes. Throws when the
  // catalog's lookup fails.
  void loadReadOnly(const Catalog& catalog);

  // Counts one new message towards training; true when the sample is now complete and a
  // dictionary should be trained. Never throws.
  bool noteForTraining(ByteView raw, std::int64_t trainingSample) noexcept;
  // Builds a dictionary from the sample, stores and activates it; nothing when too small.
  std::optional<Stored> retrain(Catalog& catalog);
  // Stores bytes under the next free number (file first, then the row with its digest)
  // and names it active in the catalog. Throws CatalogError::dictionaryNumbersExhausted
  // and the errors of the file or the catalog.
  Stored store(Catalog& catalog, const Bytes& bytes, std::int64_t samples);

  // The bytes of dictionary `id` (catalog row first, then the file), or nothing.
  std::optional<Bytes> bytes(std::uint16_t id, const Catalog& catalog);
  std::uint16_t activeID() const;
  // The active number and bytes, read together.
  std::pair<std::uint16_t, std::optional<Bytes>> activeSnapshot() const;
  std::int64_t trainedMessageCount() const;

  // The dictionary to make active when the catalog names none: the newest trained
  // dictionary file, else the newest bootstrap one; nothing without readable files.
  std::optional<FileChoice> activeFromFiles() const;
  // Names the choice active in the catalog and in memory, with its trained-message count.
  void adopt(Catalog& catalog, FileChoice choice, std::int64_t trainingSample);
  // Forgets cached dictionaries (their catalog went away).
  void forgetCache();

 private:
  std::filesystem::path folder_;
  mutable std::mutex mutex_;
  DictionaryTrainer trainer_{trainerTargetSize};
  // Reads the active bytes from the catalog of a read-only opening, when `id` is active and
  // they were not read yet.
  void loadPendingActive(std::uint16_t id) const;

  std::uint16_t activeID_ = 0;
  mutable std::optional<Bytes> active_;
  // The catalog whose active dictionary is still to be read (a read-only opening), or null.
  mutable const Catalog* pendingActive_ = nullptr;
  std::map<std::uint16_t, Bytes> cache_;
  std::int64_t trainedMessageCount_ = 0;
};

}  // namespace vb
