// The merge of another archive: what is carried over and how it is counted. Every write
// goes through the archive's MergeWriter.
#include "ArchiveStore/Core/ArchiveMerge.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <set>
#include <vector>

#include <nlohmann/json.hpp>

#include "ArchiveStore/Catalog/Catalog.h"
#include "ArchiveStore/Core/MailArchiveInternals.h"
#include "Compliance/Journal/AuditJournal.h"
#include "ArchiveStore/Search/HoldCoverage.h"
#include "Compliance/LegalHold.h"
#include "Foundation/FileIO.h"
#include "Foundation/Log.h"
#include "Foundation/TestPoint.h"
#include "Foundation/Unicode.h"

namespace vb {

MergeError MergeError::sameArchive() {
  return MergeError(Kind::sameArchive, LocalizedMessage("That is the same archive. Merging an archive into itself "
                                                        "would double every message it holds."));
}

MergeError MergeError::invalidArchiveID(const std::string& archiveID) {
  return MergeError(Kind::invalidArchiveID,
                    LocalizedMessage("The other archive’s ID “%@” is not a valid archive ID, so its evidence cannot "
                                     "be filed safely. Nothing was changed in either archive; check the other "
                                     "archive’s archive.json.",
                                     unicode::repairUTF8(archiveID)));
}

MergeError MergeError::holdNotCarried(const std::string& holdID, const std::string& why) {
  return MergeError(Kind::holdNotCarried,
                    LocalizedMessage("A legal hold of the other archive (%@) could not be carried over: %@. The merge "
                                     "stopped, so that no message arrives here without the hold that keeps it; "
                                     "nothing of the other archive was changed. Repair the other archive (rebuild "
                                     "its catalog: Rebuild Catalog from Pack Files in its window, or "
                                     "\u201Cvellumbox rebuild\u201D) and merge again.",
                                     holdID.empty() ? std::string("unknown") : unicode::repairUTF8(holdID),
                                     unicode::repairUTF8(why)));
}

namespace {

namespace fs = std::filesystem;

// What the merge carried with one message, or with the messages not committed yet.
struct UnitCounts {
  std::int64_t messages = 0;
  std::int64_t duplicates = 0;
  std::int64_t tags = 0;
  std::int64_t notes = 0;
  std::vector<std::pair<std::string, std::int64_t>> held;  // (hold id, message id here)
  // The rows of the other archive's messages these units carried, to name them should the
  // units be undone.
  std::vector<std::int64_t> carried;

  void add(const UnitCounts& unit) {
    messages += unit.messages;
    duplicates += unit.duplicates;
    tags += unit.tags;
    notes += unit.notes;
    held.insert(held.end(), unit.held.begin(), unit.held.end());
    carried.insert(carried.end(), unit.carried.begin(), unit.carried.end());
  }
};

// The characters of a subject that name a message not carried over.
constexpr std::size_t maxNamedSubject = 200;

// 8-4-4-4-12 hexadecimal digits: the only form of ID allowed to name a folder.
bool isCanonicalUUID(const std::string& text) {
  if (text.size() != 36) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (i == 8 || i == 13 || i == 18 || i == 23) {
      if (c != '-') return false;
    } else if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) {
      return false;
    }
  }
  return true;
}

[[noreturn]] void throwIO(const std::string& what, const fs::path& path, int error) {
  throw fileio::IOError(what + " " + path.string() + ": " + std::strerror(error));
}

// Copies one regular file without following a symbolic link, into a new file, and
// synchronises it.
void copyRegularFile(const fs::path& from, const fs::path& to) {
  fileio::FileDescriptor in(::open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  if (!in) throwIO("cannot open", from, errno);
  fileio::FileDescriptor out(::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, fileio::privateFileMode));
  if (!out) throwIO("cannot create", to, errno);
  std::vector<char> buffer(1 << 20);
  for (;;) {
    ssize_t n = ::read(in.get(), buffer.data(), buffer.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      throwIO("cannot read", from, errno);
    }
    if (n == 0) break;
    fileio::writeAll(out.get(), ByteView(buffer.data(), static_cast<std::size_t>(n)), to.string());
  }
  if (::fsync(out.get()) != 0) throwIO("cannot synchronise", to, errno);
}

// Copies a file or a folder tree; symbolic links and other special files are left out,
// so nothing outside the other archive's folder is read.
void copyItem(const fs::path& from, const fs::path& to) {
  const fs::file_status status = fs::symlink_status(from);
  if (fs::is_regular_file(status)) {
    copyRegularFile(from, to);
    return;
  }
  if (!fs::is_directory(status)) return;
  fs::create_directory(to);
  for (const fs::directory_entry& entry : fs::directory_iterator(from)) copyItem(entry.path(), to / entry.path().filename());
  fileio::fsyncDirectory(to);
}

// The item goes in under a temporary name first, so that a copy cut short is never taken
// for a complete one by a later merge.
void copyEvidence(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(from, ec))) return;
  if (fs::exists(fs::symlink_status(to, ec))) return;
  fs::path partial = to;
  partial += ".partial";
  fs::remove_all(partial);
  copyItem(from, partial);
  fs::rename(partial, to);
  fileio::fsyncDirectory(to.parent_path());
}

fs::path makeEvidenceDirectory(const fs::path& archiveFolder, const std::string& otherID, const std::string& head) {
  const fs::path base = archiveFolder / "chain" / "imported";
  const fs::path candidate = base / otherID;
  if (auto text = fileio::readFileIfExists(candidate / "chain-head.txt")) {
    if (unicode::isValidUTF8(*text) && unicode::trimmed(*text) == head) return candidate;
  }
  fs::path directory = candidate;
  if (fs::exists(candidate)) directory = base / (otherID + "-" + head.substr(0, 12));
  fs::create_directories(directory);
  fileio::writeFileAtomically(directory / "chain-head.txt", head + "\n", fileio::privateFileMode);
  return directory;
}

// The classes of the other archive's live messages, each with the period it has there: its
// policy's, else the one its journal last gave the class (a class its policy dropped, or
// one a merge brought), else its policy's default period, as its own rebuild would give.
std::vector<RetentionClass> classesBrought(MailArchive& other) {
  std::vector<std::string> identifiers;
  for (const Row& row : other.catalog().select(
           "SELECT DISTINCT retention_class FROM message WHERE erased = 0 ORDER BY retention_class"))
    if (std::optional<std::string> identifier = row.string("retention_class"); identifier && !identifier->empty())
      identifiers.push_back(*identifier);
  const RetentionPolicy policy = other.manifest().policy;
  std::map<std::string, RetentionClass> journalled;
  bool journalRead = false;
  std::vector<RetentionClass> brought;
  for (const std::string& identifier : identifiers) {
    if (identifier == policy.defaultClass.identifier) {
      brought.push_back(policy.defaultClass);
      continue;
    }
    if (std::optional<RetentionClass> listed = policy.retentionClass(identifier)) {
      brought.push_back(*listed);
      continue;
    }
    if (!journalRead) {
      journalRead = true;
      other.journal().forEachEntry([&](const AuditEntry& entry) {
        if (const std::optional<RetentionPolicy> recorded = journalledretention::policy(entry)) {
          journalled[recorded->defaultClass.identifier] = recorded->defaultClass;
          for (const RetentionClass& c : recorded->classes) journalled[c.identifier] = c;
        }
        for (RetentionClass& c : journalledretention::mergedClasses(entry))
          journalled.try_emplace(c.identifier, std::move(c));
        return true;
      });
    }
    const auto found = journalled.find(identifier);
    brought.push_back(found != journalled.end() ? found->second : policy.namedClass(identifier));
  }
  return brought;
}

std::string uniqueAccountName(const Catalog& catalog, const std::string& name, const std::string& sourceName) {
  std::set<std::string> taken;
  for (const AccountRow& account : catalog.accounts()) taken.insert(account.name);
  if (!taken.count(name)) return name;
  const std::string withSource = name + " (" + sourceName + ")";
  if (!taken.count(withSource)) return withSource;
  for (std::int64_t counter = 2;; ++counter) {
    std::string candidate = withSource + " " + std::to_string(counter);
    if (!taken.count(candidate)) return candidate;
  }
}

}  // namespace

MailArchive::MergeOutcome ArchiveMerge::merge(MailArchive& other, const std::string& by,
                                              const std::function<void(std::int64_t, std::int64_t)>& progress,
                                              const CancellationToken& cancel) {
  if (archive_.isReadOnly()) throw ArchiveError::readOnly();
  const ArchiveManifest mine = archive_.manifest();
  const ArchiveManifest theirs = other.manifest();
  if (mine.archiveID == theirs.archiveID) throw MergeError::sameArchive();
  if (!isCanonicalUUID(theirs.archiveID)) throw MergeError::invalidArchiveID(theirs.archiveID);
  // The whole merge is one writer: no commit, note or seal of another thread lands in the
  // middle of it. The other archive is only read (its reads take its own writer briefly).
  MailArchive::MergeWriter writer = MailArchiveInternals(archive_).beginMerge();

  // The other archive's holds are read before anything is written: a hold that cannot be
  // carried over stops the merge, since the messages it keeps would arrive unprotected.
  std::vector<LegalHold> holds;
  try {
    for (const Row& holdRow : other.catalog().select("SELECT id, payload FROM hold ORDER BY created_at")) {
      const std::string id = holdRow.string("id").value_or("");
      try {
        holds.push_back(LegalHold::fromPayload(holdRow.string("payload").value_or(""), JSONDateForm::secondsSince1970));
      } catch (const std::exception& e) {
        throw MergeError::holdNotCarried(id, e.what());
      }
    }
  } catch (const MergeError&) {
    throw;
  } catch (const std::exception& e) {
    throw MergeError::holdNotCarried("", e.what());
  }

  // A hold the other archive's journal records and its catalog does not show (a catalog
  // put back, opened read-only since) keeps its messages all the same: it comes over too,
  // with the messages its criteria select there.
  std::map<std::string, std::set<std::int64_t>> journalledOnly;
  for (LegalHold& hold : other.holdsOnlyTheJournalShows()) {
    try {
      const std::vector<std::int64_t> ids = holdcoverage::messageIDs(hold.criteria, other.catalog());
      journalledOnly[hold.id] = std::set<std::int64_t>(ids.begin(), ids.end());
    } catch (const std::exception& e) {
      throw MergeError::holdNotCarried(hold.id, e.what());
    }
    std::erase_if(holds, [&](const LegalHold& h) { return h.id == hold.id; });
    holds.push_back(std::move(hold));
  }

  MailArchive::MergeOutcome outcome;
  outcome.sourceArchiveID = theirs.archiveID;
  outcome.sourceChainHead = other.journal().head();
  outcome.sourceJournalFoundCut = other.journalFoundCut();
  const std::string& otherID = outcome.sourceArchiveID;
  const std::string& otherHead = outcome.sourceChainHead;
  const Catalog& source = other.catalog();
  const Catalog& here = archive_.catalog();

  // Evidence.
  const fs::path evidence = makeEvidenceDirectory(archive_.folder(), otherID, otherHead);
  copyEvidence(other.folder() / "chain" / "journal.jsonl", evidence / "journal.jsonl");
  copyEvidence(other.folder() / "chain" / "seals", evidence / "seals");
  copyEvidence(other.folder() / "archive.json", evidence / "archive.json");
  outcome.evidencePath = evidence;

  std::int64_t total = 0;
  try {
    total = source.stats().messages;
  } catch (const std::exception&) {
    total = 0;
  }

  AuditEntry::Details started{{"action", "started"},
                              {"source", otherID},
                              {"source_name", theirs.name},
                              {"source_head", otherHead},
                              {"source_messages", std::to_string(total)},
                              {"evidence", "chain/imported/" + otherID},
                              {"by", by}};
  // Its head is then not the end of its record: said beside it.
  if (outcome.sourceJournalFoundCut) started["source_journal"] = "found " + *outcome.sourceJournalFoundCut;
  // Each class the messages come in, with its period: this archive's policy may not list
  // it, and a rebuild of this catalog takes the period from here.
  for (const RetentionClass& c : classesBrought(other))
    started[journalledretention::mergedClassKey + c.identifier] = nlohmann::ordered_json(c.toJSON()).dump();
  writer.journal(AuditAction::policyChanged, "merge", started);
  writer.markRunning(otherID, theirs.name);

  // Accounts and mailboxes.
  std::map<std::int64_t, std::int64_t> folderMap;
  std::map<std::int64_t, std::string> accountNames;
  for (const AccountRow& account : source.accounts()) {
    accountNames[account.id] = account.name;
    const std::string name = uniqueAccountName(here, account.name, theirs.name);
    const std::int64_t accountID =
        writer.account(name, account.kind, account.host, account.username, account.sourcePath);
    ++outcome.accounts;
    for (const FolderRow& folder : source.folders(account.id))
      folderMap[folder.id] = writer.folder(accountID, folder.path);
  }
  const std::vector<FolderRow> sourceFolders = source.folders(std::nullopt);

  // Whatever of a message cannot be carried over is counted, named in the outcome and
  // journalled; nothing is dropped without a trace.
  auto notCarried = [&](const std::string& item, const std::string& why) {
    ++outcome.notCarried;
    outcome.notCarriedItems.push_back(item);
    log::warning("merge", item + " was not carried over: " + why);
    writer.journal(AuditAction::policyChanged, "merge",
                   {{"action", "not carried over"}, {"source", otherID}, {"item", item}, {"error", why}});
  };

  // The messages a hold keeps in the other archive, for its "hold.placed" entry here.
  auto sourceHeldCount = [&](const std::string& holdID) -> std::int64_t {
    if (const auto only = journalledOnly.find(holdID); only != journalledOnly.end())
      return static_cast<std::int64_t>(only->second.size());
    try {
      for (const Row& counted : source.select("SELECT COUNT(*) AS n FROM message_hold h JOIN message m "
                                              "ON m.id = h.message_id WHERE h.hold_id = ? AND m.erased = 0",
                                              {holdID}))
        return counted.integer("n").value_or(0);
    } catch (const std::exception& e) {
      log::warning("merge", "the messages of hold " + holdID + " could not be counted: " + e.what());
    }
    return 0;
  };

  // Messages. What a unit carried counts once its commit is made: a message waiting
  // for its solid block is not here yet.
  std::map<std::string, std::vector<std::int64_t>> heldMap;
  UnitCounts uncommitted;
  auto committed = [&] {
    outcome.messages += uncommitted.messages;
    outcome.duplicates += uncommitted.duplicates;
    outcome.tags += uncommitted.tags;
    outcome.notes += uncommitted.notes;
    for (const auto& [holdID, id] : uncommitted.held) heldMap[holdID].push_back(id);
    uncommitted = UnitCounts{};
  };
  auto keptWithUncommitted = [&] {
    return outcome.messages + outcome.duplicates + uncommitted.messages + uncommitted.duplicates;
  };
  // A message not stored here is named in the outcome and journalled by its digest and
  // its row in the other archive: the journal keeps no subject, which an erasure could not
  // take back out of it.
  auto messageNotStored = [&](MailArchive::MessageNotCarried message) {
    const std::string messageName = message.sha256.empty() ? "message " + std::to_string(message.sourceRowID)
                                                           : "message " + message.sha256.substr(0, 12);
    log::warning("merge", messageName + " of the other archive was not stored: " + message.reason);
    writer.journal(AuditAction::policyChanged, "merge",
                   {{"action", "message not stored"},
                    {"source", otherID},
                    {"item", messageName},
                    {"source_message", std::to_string(message.sourceRowID)},
                    {"error", message.reason}});
    ++outcome.failed;
    outcome.failedMessages.push_back(std::move(message));
  };
  // A subject can run to megabytes: the name keeps its start.
  auto named = [](const MessageRow& row, std::string reason) {
    return MailArchive::MessageNotCarried{row.id, row.sha256, row.messageID,
                                          unicode::prefixCharacters(row.subject, maxNamedSubject), std::move(reason)};
  };

  std::int64_t done = 0;
  source.forEachMessage([&](const MessageRow& row) {
    const std::string messageName = "message " + row.sha256.substr(0, 12);
    if (cancel.isCancelled()) {
      outcome.cancelled = true;
      return false;
    }
    ++done;
    if (progress) progress(done, total);

    // A held message that cannot be brought here cannot keep its hold: the merge stops.
    std::vector<std::string> holdIDs;
    try {
      holdIDs = source.holdIDs(row.id);
    } catch (const std::exception& e) {
      throw MergeError::holdNotCarried("", messageName + ": " + e.what());
    }
    for (const auto& [holdID, ids] : journalledOnly)
      if (ids.count(row.id) && std::find(holdIDs.begin(), holdIDs.end(), holdID) == holdIDs.end())
        holdIDs.push_back(holdID);

    // A message that cannot be brought here is counted as failed; a held one stops the merge.
    auto messageFailed = [&](const std::string& why) {
      if (!holdIDs.empty()) throw MergeError::holdNotCarried(holdIDs.front(), messageName + ": " + why);
      messageNotStored(named(row, why));
      return true;
    };

    Bytes raw;
    try {
      raw = other.rawMessage(row);
    } catch (const std::exception& e) {
      return messageFailed(std::string("unreadable: ") + e.what());
    }

    std::vector<std::int64_t> mapped;
    std::vector<std::string> mappedNames;
    std::vector<Catalog::Membership> memberships;
    try {
      memberships = source.membership(row.id, true);
    } catch (const std::exception& e) {
      notCarried("the mailboxes of " + messageName, e.what());
    }
    for (const Catalog::Membership& membership : memberships) {
      if (membership.removedAt) continue;
      const std::string mailbox = "mailbox " + membership.account + ":" + membership.folder + " of " + messageName;
      auto folder = std::find_if(sourceFolders.begin(), sourceFolders.end(), [&](const FolderRow& f) {
        return f.path == membership.folder && accountNames[f.accountID] == membership.account;
      });
      if (folder == sourceFolders.end()) {
        notCarried(mailbox, "the mailbox is not among the other archive's mailboxes");
        continue;
      }
      auto target = folderMap.find(folder->id);
      if (target == folderMap.end()) {
        notCarried(mailbox, "no mailbox was made for it here");
        continue;
      }
      mapped.push_back(target->second);
      mappedNames.push_back(mailbox);
    }

    std::int64_t targetFolder = 0;
    if (!mapped.empty()) {
      targetFolder = mapped.front();
    } else {
      try {
        std::int64_t accountID = writer.account(theirs.name, "merged", std::nullopt, std::nullopt, std::nullopt);
        targetFolder = writer.folder(accountID, "Imported");
      } catch (const std::exception& e) {
        return messageFailed(std::string("no mailbox for it: ") + e.what());
      }
    }
    if (targetFolder == 0) return messageFailed("no mailbox for it");

    // The message comes with what its row knows beyond its bytes: its mailbox's date, its
    // origin, when it was archived, and its retention class with its expiry (chosen at its
    // import or set since: this archive's rules could give it a shorter one). A conversion that set them to "received" and to the
    // time of the conversion would change the record of where and when mail came in.
    SourceMessage message(std::move(raw), std::string(), {}, row.internalAt, std::nullopt, std::nullopt, row.origin,
                          row.originSource);
    // The message with its holds, mailboxes, tags and notes is one unit: a crash keeps
    // all of them or none, and a rerun adds only what is missing.
    UnitCounts unit;
    try {
      writer.asOneUnit([&] {
        const IngestOutcome stored =
            writer.store(message, targetFolder, row.ingestedAt, mine.policy.namedClass(row.retentionClass),
                         row.expiresAt);
        if (stored.kind == IngestOutcome::Kind::failed) throw std::runtime_error(stored.error);

        const std::optional<std::int64_t> id = here.messageID(row.sha256);
        if (!id) throw std::runtime_error("stored, but not found here afterwards");
        for (const std::string& holdID : holdIDs) {
          auto hold = std::find_if(holds.begin(), holds.end(), [&](const LegalHold& h) { return h.id == holdID; });
          if (hold == holds.end()) throw MergeError::holdNotCarried(holdID, messageName + ": the hold is not listed");
          writer.carryHold(*hold, {*id}, "carried over with the merge from " + otherID, sourceHeldCount(holdID));
          unit.held.emplace_back(holdID, *id);
        }

        for (std::size_t i = 1; i < mapped.size(); ++i) {
          try {
            writer.addToFolder(*id, mapped[i], row.sentAt);
          } catch (const std::exception& e) {
            notCarried(mappedNames[i], e.what());
          }
        }

        std::vector<ArchiveTag> tags;
        try {
          auto byMessage = source.tags(std::vector<std::int64_t>{row.id});
          if (auto it = byMessage.find(row.id); it != byMessage.end()) tags = it->second;
        } catch (const std::exception& e) {
          notCarried("the tags of " + messageName, e.what());
        }
        for (const ArchiveTag& tag : tags) {
          try {
            if (writer.tag(tag.name, tag.colour, *id, by)) ++unit.tags;
          } catch (const std::exception& e) {
            notCarried("tag \u201C" + tag.name + "\u201D of " + messageName, e.what());
          }
        }

        std::vector<MessageNote> notes;
        try {
          notes = source.notes(row.id);
        } catch (const std::exception& e) {
          notCarried("the notes of " + messageName, e.what());
        }
        for (const MessageNote& note : notes) {
          try {
            if (writer.carryNote(*id, row.sha256, note, otherID)) ++unit.notes;
          } catch (const std::exception& e) {
            notCarried("a note by " + note.author + " on " + messageName, e.what());
          }
        }
        if (stored.kind == IngestOutcome::Kind::stored)
          ++unit.messages;
        else
          ++unit.duplicates;
        unit.carried.push_back(row.id);
      });
    } catch (const MergeError&) {
      throw;
    } catch (const std::exception& e) {
      // The units waiting with it for their commit went too: they are not here.
      if (!writer.holdsUnits()) {
        const std::string why = "undone with the failure of " + messageName + ": " + e.what();
        for (const std::int64_t lost : uncommitted.carried) {
          std::optional<MessageRow> lostRow;
          try {
            lostRow = source.message(lost);
          } catch (const std::exception& readError) {
            log::warning("merge", std::string("a message not carried over cannot be named: ") + readError.what());
          }
          MessageRow unnamed;
          unnamed.id = lost;
          messageNotStored(named(lostRow.value_or(unnamed), why));
        }
        uncommitted = UnitCounts{};
      }
      return messageFailed(e.what());
    }
    uncommitted.add(unit);
    if (writer.commitUnits(keptWithUncommitted())) committed();
    testpoint::reach("merge.message-handled");
    return true;
  });
  writer.commitAllUnits(keptWithUncommitted());
  committed();

  // Holds: every active one, whose criteria go on covering new messages here, and the
  // released ones that had messages. A failure here is thrown.
  for (const LegalHold& hold : holds) {
    auto linked = heldMap.find(hold.id);
    const bool hasMessages = linked != heldMap.end() && !linked->second.empty();
    if (!hold.isActive() && !hasMessages) continue;
    // Its messages brought it along with the first of them.
    if (!hasMessages) writer.carryHold(hold, {}, "carried over with the merge from " + otherID, sourceHeldCount(hold.id));
    ++outcome.holds;
    outcome.heldMessages += hasMessages ? static_cast<std::int64_t>(linked->second.size()) : 0;
    outcome.heldMessages += writer.linkCovered(hold);
  }

  AuditEntry::Details finished{{"action", "finished"},
                               {"source", otherID},
                               {"stored", std::to_string(outcome.messages)},
                               {"duplicates", std::to_string(outcome.duplicates)},
                               {"failed", std::to_string(outcome.failed)},
                               {"holds", std::to_string(outcome.holds)},
                               {"held_messages", std::to_string(outcome.heldMessages)},
                               {"tags", std::to_string(outcome.tags)},
                               {"notes", std::to_string(outcome.notes)},
                               {"cancelled", outcome.cancelled ? "yes" : "no"},
                               {"by", by}};
  if (outcome.notCarried > 0) finished["not_carried"] = std::to_string(outcome.notCarried);
  writer.finish(finished);
  writer.seal();
  return outcome;
}

}  // namespace vb
