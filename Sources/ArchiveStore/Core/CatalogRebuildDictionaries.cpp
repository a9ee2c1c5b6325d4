// Dictionaries in a catalog rebuild. Every record compressed with a dictionary needs its
// exact bytes: one changed byte in a dictionary file would cost every such message. The
// file is therefore checked against the digest recorded when the dictionary was stored
// (journal, old catalog) and, when it differs or is missing, replaced by an intact copy.
#include <algorithm>
#include <set>
#include <system_error>

#include "ArchiveStore/Catalog/Catalog.h"
#include "ArchiveStore/Core/CatalogRebuild.h"
#include "ArchiveStore/Core/DictionaryState.h"
#include "ArchiveStore/Storage/DictionaryTrainer.h"
#include "Compliance/Journal/AuditJournal.h"
#include "Foundation/FileIO.h"
#include "Foundation/Log.h"
#include "Foundation/SHA256.h"
#include "Foundation/SQLiteDatabase.h"
#include "Foundation/StrictNumber.h"

namespace vb {

namespace fs = std::filesystem;

namespace {

std::optional<Bytes> readIfPossible(const fs::path& file) {
  try {
    return fileio::readFileIfExists(file);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::optional<std::int64_t> dictionaryNumberOf(const std::string& text) {
  auto id = parseInteger<std::int64_t>(text);
  if (!id || *id < 1 || *id > 65535) return std::nullopt;
  return id;
}

}  // namespace

void CatalogRebuild::saveDictionariesOf(const Catalog& old) noexcept {
  try {
    old.forEachSelected("SELECT id, bytes, sha256 FROM dictionary", {}, [&](const Row& row) {
      const std::optional<std::int64_t> id = row.integer("id");
      if (!id || oldDictionaries_.count(*id)) return true;
      oldDictionaries_[*id] = DictionaryCopy{row.data("bytes"), row.string("sha256")};
      return true;
    });
  } catch (const std::exception& e) {
    // A catalog from before dictionary digests has no sha256 column.
    try {
      old.forEachSelected("SELECT id, bytes FROM dictionary", {}, [&](const Row& row) {
        const std::optional<std::int64_t> id = row.integer("id");
        if (!id || oldDictionaries_.count(*id)) return true;
        oldDictionaries_[*id] = DictionaryCopy{row.data("bytes"), std::nullopt};
        return true;
      });
    } catch (const std::exception& again) {
      log::warning("archive", std::string("the old catalog's dictionaries cannot be read: ") + again.what());
    }
  }
}

std::map<std::int64_t, std::string> CatalogRebuild::recordedDictionaryDigests() const {
  std::map<std::int64_t, std::string> digests;
  auto record = [&](const AuditEntry& entry, const char* idKey, const char* digestKey) {
    auto id = entry.details.find(idKey);
    auto digest = entry.details.find(digestKey);
    if (id == entry.details.end() || digest == entry.details.end()) return;
    if (auto number = dictionaryNumberOf(id->second); number && digest->second.size() == 64)
      digests.emplace(*number, digest->second);
  };
  archive_.journal_->forEachEntry([&](const AuditEntry& entry) {
    if (entry.action == AuditAction::archiveCreated)
      record(entry, "dictionary", "dictionary_sha256");
    else if (entry.action == AuditAction::policyChanged && entry.subject == std::string("dictionary"))
      record(entry, "dictionary", "sha256");
    return true;
  });
  for (const auto& [id, copy] : oldDictionaries_)
    if (copy.sha256 && copy.sha256->size() == 64) digests.emplace(id, *copy.sha256);
  return digests;
}

std::int64_t CatalogRebuild::restoreDictionaryRows(Catalog& catalog, Progress& progress) {
  const std::map<std::int64_t, std::string> recorded = recordedDictionaryDigests();
  const DictionaryState& state = *archive_.dictionaries_;

  // Every dictionary there is: the files, sorted by name, and the old catalog's rows
  // whose file is gone.
  std::vector<fs::path> files;
  {
    std::error_code ec;
    for (fs::directory_iterator it(state.folder(), ec), end; !ec && it != end; it.increment(ec))
      if (it->path().extension() == ".dict") files.push_back(it->path());
    std::sort(files.begin(), files.end());
  }
  std::set<std::int64_t> numbered;
  for (const fs::path& file : files)
    if (auto id = dictionaryNumberOf(file.stem().string())) numbered.insert(*id);
  for (const auto& [id, copy] : oldDictionaries_)
    if (copy.bytes && !numbered.count(id) && id >= 1 && id <= 65535)
      files.push_back(state.path(static_cast<std::uint16_t>(id)));

  // An intact copy of dictionary `id`: the old catalog's bytes or the bootstrap
  // dictionary, when their digest is the recorded one.
  auto intactCopy = [&](std::int64_t id, const std::string& digest) -> std::optional<Bytes> {
    if (auto it = oldDictionaries_.find(id); it != oldDictionaries_.end() && it->second.bytes)
      if (sha256Hex(*it->second.bytes) == digest) return it->second.bytes;
    Bytes bootstrap = DictionaryTrainer::bootstrapDictionary();
    if (sha256Hex(bootstrap) == digest) return bootstrap;
    return std::nullopt;
  };

  std::int64_t count = 0;
  std::int64_t highest = 0;
  for (const fs::path& file : files) {
    std::optional<Bytes> bytes = readIfPossible(file);
    // Records cite their dictionary by the number the writer gave it, which is the
    // number in the file name. A name without a usable number takes the next free one.
    std::optional<std::int64_t> id = dictionaryNumberOf(file.stem().string());
    if (id && !catalog.db().scalar("SELECT id FROM dictionary WHERE id = ?", {*id}).isNull()) id.reset();

    if (id) {
      const auto digest = recorded.find(*id);
      const auto old = oldDictionaries_.find(*id);
      const bool damaged = digest != recorded.end() && (!bytes || sha256Hex(*bytes) != digest->second);
      std::optional<Bytes> replacement;
      if (damaged)
        replacement = intactCopy(*id, digest->second);
      else if (!bytes && old != oldDictionaries_.end())
        replacement = old->second.bytes;  // a missing file of an older archive: its only copy
      if (replacement) {
        bytes = std::move(replacement);
        try {
          fileio::writeFileAtomically(file, *bytes, fileio::privateFileMode);
        } catch (const std::exception& e) {
          log::warning("archive", "could not rewrite " + file.filename().string() + ": " + e.what());
        }
        ++progress.dictionariesRepaired;
        log::warning("archive", "dictionary file " + file.filename().string() + " was damaged or missing and was "
                                "replaced by its intact copy");
      } else if (damaged) {
        ++progress.dictionariesDamaged;
        log::error("archive", "dictionary file " + file.filename().string() +
                                  " does not match its recorded digest and no intact copy exists");
      }
    }
    if (!bytes) continue;
    if (!id) {
      id = catalog.db().scalar("SELECT COALESCE(MAX(id),0) FROM dictionary").intValue().value_or(0) + 1;
      if (*id > 65535) continue;
    }
    const auto digest = recorded.find(*id);
    const std::string sha256 = digest != recorded.end() ? digest->second : sha256Hex(*bytes);
    catalog.db().run("INSERT INTO dictionary(id, created_at, bytes, samples, sha256) VALUES(?, ?, ?, ?, ?)",
                     {*id, Date::now().secondsSince1970, SQLValue::blob(std::move(*bytes)), 0, sha256});
    ++count;
    highest = std::max(highest, *id);
  }

  if (count > 0) catalog.setMeta("active_dictionary", std::to_string(highest));
  return count;
}

void CatalogRebuild::activateRestoredDictionary() {
  if (std::optional<DictionaryState::FileChoice> choice = archive_.dictionaries_->activeFromFiles())
    archive_.dictionaries_->adopt(*archive_.catalog_, std::move(*choice), archive_.manifest().dictionaryTrainingSample);
  else
    archive_.prepareDictionary();
}

}  // namespace vb
