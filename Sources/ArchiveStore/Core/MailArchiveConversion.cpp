// Converting an archive to another compression effort: records already in the packs keep
// the effort they were written with, so the conversion writes a new archive and merges
// this one into it. This archive is only read, apart from one journal entry.
#include <system_error>

#include "ArchiveStore/Core/MailArchive.h"
#include "Compliance/Journal/AuditJournal.h"
#include "Foundation/FileIO.h"
#include "Foundation/Log.h"
#include "Foundation/TestPoint.h"
#include "Foundation/Unicode.h"

namespace vb {

namespace fs = std::filesystem;

ConversionError ConversionError::destinationExists(const std::string& name) {
  return ConversionError(Kind::destinationExists,
                         LocalizedMessage("%@ already exists. A conversion writes a new archive and never writes into "
                                          "one that is already there.",
                                          unicode::repairUTF8(name)));
}

namespace {

// The folder's own name, also for a path written with a trailing slash.
std::string lastComponent(const fs::path& path) {
  fs::path trimmed = path;
  while (!trimmed.empty() && trimmed.filename().empty() && trimmed != trimmed.root_path())
    trimmed = trimmed.parent_path();
  return trimmed.filename().string();
}

// Conversion never writes into something already there.
void requireFreeDestination(const fs::path& to) {
  std::error_code ec;
  if (fs::symlink_status(to, ec).type() != fs::file_type::not_found && !ec)
    throw ConversionError::destinationExists(lastComponent(to));
}

}  // namespace

MailArchive::ConversionOutcome MailArchive::convert(const fs::path& to, CompressionEffort effort,
                                                    const std::optional<std::string>& name, const std::string& by,
                                                    const std::function<void(std::int64_t, std::int64_t)>& progress,
                                                    const CancellationToken& cancel) {
  requireFreeDestination(to);
  const ArchiveManifest mine = manifest();
  // The new archive is built, merged, journalled and sealed under a hidden name, and
  // appears at the destination only complete: a conversion that fails or is killed leaves
  // no half archive there, and a new attempt to the same destination works.
  CreationFolder building(to);
  // Listed in this archive's catalog while it exists: a crash leaves the folder, which
  // holds this archive's keys and mail, for this archive's next opening to remove.
  struct Listed {
    MailArchive& archive;
    fs::path folder;
    void note(bool running) {
      try {
        WriterMutex::Guard writer(archive.writerMutex_);
        archive.noteRunningConversionLocked(folder, running);
      } catch (const std::exception& e) {
        log::warning("convert", std::string("the conversion folder could not be listed: ") + e.what());
      }
    }
    ~Listed() { note(false); }
  } listed{*this, fs::absolute(building.path())};
  listed.note(true);
  // The policy in force is the one the journal records: an archive.json put back from a
  // backup does not pass its older policy on.
  RetentionPolicy policy = mine.policy;
  {
    WriterMutex::Guard writer(writerMutex_);
    if (policyUnjournalled_) policy = policyUnjournalled_->journalled;
  }
  std::unique_ptr<MailArchive> converted = buildNew(building.path(), name.value_or(mine.name), policy, effort);

  testpoint::reach("convert.built");
  ConversionOutcome outcome;
  outcome.destination = to;
  const MergeOutcome merged = converted->merge(*this, by, progress, cancel);
  testpoint::reach("convert.merged");
  // Only part of this archive is in it: the hidden folder goes with `building`, and
  // nothing appears at the destination.
  if (merged.cancelled) {
    converted.reset();
    cancel.throwIfCancelled();
  }
  outcome.messages = merged.messages;
  outcome.duplicates = merged.duplicates;
  outcome.failed = merged.failed;
  outcome.failedMessages = merged.failedMessages;
  outcome.tags = merged.tags;
  outcome.notes = merged.notes;
  outcome.holds = merged.holds;
  outcome.notCarried = merged.notCarried;
  outcome.notCarriedItems = merged.notCarriedItems;
  outcome.sourceArchiveID = merged.sourceArchiveID;
  outcome.sourceChainHead = merged.sourceChainHead;
  outcome.sourceJournalFoundCut = merged.sourceJournalFoundCut;
  if (merged.evidencePath) outcome.evidencePath = to / merged.evidencePath->lexically_relative(building.path());

  const std::string newID = converted->manifest().archiveID;
  AuditEntry::Details conversion{{"action", "converted"},
                                 {"from_archive", mine.archiveID},
                                 {"from_name", mine.name},
                                 {"from_head", journal().head()},
                                 {"from_compression", std::string(rawValue(mine.compressionEffort))},
                                 {"to_compression", std::string(rawValue(effort))},
                                 {"messages", std::to_string(merged.messages)},
                                 {"by", by}};
  // What the new archive lacks is said in both journals; the new one names each item.
  const auto countLacks = [&](AuditEntry::Details& details) {
    if (merged.failed > 0) details["failed"] = std::to_string(merged.failed);
    if (merged.notCarried > 0) details["not_carried"] = std::to_string(merged.notCarried);
    // The head recorded is then not the end of this archive's record.
    if (merged.sourceJournalFoundCut) details["from_journal"] = "found " + *merged.sourceJournalFoundCut;
  };
  countLacks(conversion);
  converted->recordComplianceFacts({}, AuditAction::policyChanged, newID, conversion);
  converted->sealNow();
  converted->close();
  converted.reset();
  testpoint::reach("convert.sealed");
  try {
    building.moveTo(to, false);
  } catch (const ArchiveError& e) {
    if (e.kind() == ArchiveError::Kind::destinationNotEmpty) throw ConversionError::destinationExists(lastComponent(to));
    throw;
  }

  if (!isReadOnly()) {
    try {
      AuditEntry::Details exported{{"action", "converted"},
                                   {"to_archive", newID},
                                   {"to_compression", std::string(rawValue(effort))},
                                   {"messages", std::to_string(merged.messages)},
                                   {"by", by}};
      countLacks(exported);
      recordComplianceFacts({}, AuditAction::messageExported, mine.archiveID, exported);
    } catch (const std::exception& e) {
      log::warning("convert", std::string("the conversion was not journalled in the converted archive: ") + e.what());
    }
  }
  return outcome;
}

}  // namespace vb
