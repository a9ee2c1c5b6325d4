// Converting an archive to another compression effort: records already in the packs keep
// the effort they were written with, so the conversion writes a new archive and merges
// this one into it. This archive is only read, apart from one journal entry.
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "ArchiveStore/Core/MailArchive.h"
#include "Compliance/Journal/AuditJournal.h"
#include "Foundation/FileIO.h"
#include "Foundation/Log.h"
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

// Makes the destination folder itself, so that a folder appearing there between the check
// and the creation is never written into either.
void makeDestination(const fs::path& to) {
  std::error_code ec;
  if (fs::symlink_status(to, ec).type() != fs::file_type::not_found && !ec)
    throw ConversionError::destinationExists(lastComponent(to));
  if (::mkdir(to.c_str(), fileio::privateFolderMode) != 0) {
    if (errno == EEXIST) throw ConversionError::destinationExists(lastComponent(to));
    throw fileio::IOError("cannot create " + to.string() + ": " + std::strerror(errno));
  }
}

}  // namespace

MailArchive::ConversionOutcome MailArchive::convert(const fs::path& to, CompressionEffort effort,
                                                    const std::optional<std::string>& name, const std::string& by,
                                                    const std::function<void(std::int64_t, std::int64_t)>& progress,
                                                    const CancellationToken& cancel) {
  makeDestination(to);
  const ArchiveManifest mine = manifest();
  std::unique_ptr<MailArchive> converted;
  try {
    converted = create(to, name.value_or(mine.name), mine.policy, effort);
  } catch (...) {
    // Only the empty folder made above goes; whatever creation wrote stays for a look.
    std::error_code ignored;
    fs::remove(to, ignored);
    throw;
  }

  ConversionOutcome outcome;
  outcome.destination = to;
  const MergeOutcome merged = converted->merge(*this, by, progress, cancel);
  if (merged.cancelled) {
    // Only part of this archive is in it: kept, it would pass for a whole conversion.
    converted.reset();
    std::error_code ignored;
    fs::remove_all(to, ignored);
    cancel.throwIfCancelled();
  }
  outcome.messages = merged.messages;
  outcome.duplicates = merged.duplicates;
  outcome.failed = merged.failed;
  outcome.tags = merged.tags;
  outcome.notes = merged.notes;
  outcome.holds = merged.holds;
  outcome.sourceArchiveID = merged.sourceArchiveID;
  outcome.sourceChainHead = merged.sourceChainHead;
  outcome.evidencePath = merged.evidencePath;

  const std::string newID = converted->manifest().archiveID;
  converted->recordComplianceFacts({}, AuditAction::policyChanged, newID,
                                   {{"action", "converted"},
                                    {"from_archive", mine.archiveID},
                                    {"from_name", mine.name},
                                    {"from_head", journal().head()},
                                    {"from_compression", std::string(rawValue(mine.compressionEffort))},
                                    {"to_compression", std::string(rawValue(effort))},
                                    {"messages", std::to_string(merged.messages)},
                                    {"by", by}});
  converted->sealNow();
  converted->close();
  converted.reset();

  if (!isReadOnly()) {
    try {
      recordComplianceFacts({}, AuditAction::messageExported, mine.archiveID,
                            {{"action", "converted"},
                             {"to_archive", newID},
                             {"to_compression", std::string(rawValue(effort))},
                             {"messages", std::to_string(merged.messages)},
                             {"by", by}});
    } catch (const std::exception& e) {
      log::warning("convert", std::string("the conversion was not journalled in the converted archive: ") + e.what());
    }
  }
  return outcome;
}

}  // namespace vb
