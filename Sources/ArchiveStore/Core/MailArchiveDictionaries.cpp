// The archive's side of its compression dictionaries: the writer lock around training
// and storing, and the journal entry that records each new dictionary's digest, which a
// rebuild and the integrity verification check the dictionary files against.
#include "ArchiveStore/Catalog/Catalog.h"
#include "ArchiveStore/Core/DictionaryState.h"
#include "ArchiveStore/Core/MailArchive.h"
#include "Compliance/Journal/AuditJournal.h"
#include "Foundation/Log.h"

namespace vb {

void MailArchive::prepareDictionary() {
  std::optional<DictionaryState::Stored> stored =
      dictionaries_->prepare(*catalog_, manifest().dictionaryTrainingSample);
  // A new archive's first dictionary is recorded by its "archive.created" entry.
  if (stored && journal_->count() > 0) journalDictionary(stored->id, stored->sha256);
}

void MailArchive::journalDictionary(std::uint16_t id, const std::string& sha256) {
  journal_->append(AuditAction::policyChanged, std::string("dictionary"),
                   {{"action", "dictionary stored"}, {"dictionary", std::to_string(id)}, {"sha256", sha256}});
}

void MailArchive::noteForDictionaryTrainingLocked(ByteView raw) noexcept {
  if (!dictionaries_->noteForTraining(raw, manifest().dictionaryTrainingSample)) return;
  try {
    retrainDictionaryLocked();
  } catch (const std::exception& e) {
    log::warning("archive", std::string("dictionary training failed: ") + e.what());
  }
}

void MailArchive::retrainDictionaryLocked() {
  if (std::optional<DictionaryState::Stored> stored = dictionaries_->retrain(*catalog_))
    journalDictionary(stored->id, stored->sha256);
}

std::optional<Bytes> MailArchive::dictionary(std::uint16_t id) { return dictionaries_->bytes(id, catalog()); }

std::uint16_t MailArchive::activeDictionaryID() const { return dictionaries_->activeID(); }

std::pair<std::uint16_t, std::optional<Bytes>> MailArchive::activeDictionarySnapshot() const {
  return dictionaries_->activeSnapshot();
}

std::int64_t MailArchive::trainedMessageCount() const { return dictionaries_->trainedMessageCount(); }

std::filesystem::path MailArchive::dictionaryPath(std::uint16_t id) const { return dictionaries_->path(id); }

}  // namespace vb
