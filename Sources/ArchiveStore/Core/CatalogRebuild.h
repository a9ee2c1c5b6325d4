#pragma once
// Rebuilding an archive's catalog from what outlives it: the pack files and their
// recovery indexes, the dictionary files, the content-key store and the audit journal
// (legal holds, notes, smart folders, tags and tag rules are replayed from it).
//
// A concern of the archive with invariants of its own: messages keep the ids they had,
// so that content keys and the erasure register still belong to them; dictionaries keep
// the numbers their records cite; the new catalog is built beside the old one, which
// serves until the new one is complete and then stays beside it, never overwritten.
// It runs under the archive's writer lock and replaces the archive's catalog, which is
// why it works on the archive's components directly rather than through its operations.
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "ArchiveStore/Catalog/Catalog.h"
#include "ArchiveStore/Core/MailArchive.h"
#include "ArchiveStore/Core/MailArchiveInternals.h"
#include "ArchiveStore/Core/MessageRows.h"
#include "ArchiveStore/Storage/ContentKeyStore.h"
#include "ArchiveStore/Storage/RecoveryIndex.h"
#include "Foundation/Bytes.h"
#include "Foundation/Date.h"

namespace vb {

class CatalogRebuild {
 public:
  using Progress = MailArchive::RebuildProgress;
  using ProgressCallback = MailArchive::RebuildProgressCallback;

  explicit CatalogRebuild(MailArchive& archive) : archive_(archive) {}

  // The meta key under which a rebuilt catalog keeps when it was rebuilt.
  static constexpr const char* rebuiltAtKey = "rebuilt_at";
  // The meta key of the names (one a line) of the collected accounts a rebuild recovered
  // without their server and user name: a scheduled collection names those not set up
  // again yet.
  static constexpr const char* accountsToSetUpAgainKey = "accounts_to_set_up_again";
  // A time stamp ("2026-03-05T14-07-09Z") for a file set aside in `folder` as `prefix` +
  // stamp, which names no file there yet, with or without "-wal" or "-shm" (within one
  // second the next second is taken).
  static std::string freeStamp(const std::filesystem::path& folder, const std::string& prefix, Date at);

  // MailArchive::rebuildCatalog: builds a new catalog from the pack files, their recovery
  // indexes and the dictionary files beside the old one ("catalog.sqlite.rebuilding"),
  // replays what only the journal knows, and swaps it in once complete. The old catalog
  // files are kept as "catalog.sqlite.broken-<stamp>" (plus "-wal", "-shm"). Throws
  // ArchiveError::readOnly, CatalogRebuildError, and the errors of the journal or the new
  // catalog; whatever fails before the swap leaves the archive with its old catalog.
  // `cancel` is polled between packs and every few hundred lines: a cancelled rebuild
  // journals "rebuild cancelled" (once it has started), removes its unfinished catalog,
  // keeps the old one and throws OperationCancelled.
  Progress run(const ProgressCallback& callback, const CancellationToken& cancel = {});
  // MailArchive::rebuildCatalogOf: for a catalog that cannot even be opened, opens the
  // archive with an empty catalog in memory and rebuilds; the catalog files stay in place
  // unopened until the swap.
  static Progress ofFolder(const std::filesystem::path& folder, const ProgressCallback& callback,
                           const CancellationToken& cancel = {});

  // What a writable open found of a rebuild that a kill interrupted.
  enum class Interrupted {
    none,
    completed,  // its new catalog was complete: it was put in place
    undone      // its new catalog was unfinished: it was removed, the old one stays
  };
  // Before a writable open opens the catalog, under the archive's lock: puts a complete
  // new catalog in place, or removes an unfinished one. Throws CatalogRebuildError when
  // the files cannot be moved or removed.
  static Interrupted settleInterrupted(const std::filesystem::path& folder);
  // Once the archive is open: journals what settleInterrupted did, and the end of a rebuild
  // whose catalog was put in place but whose end was never journalled. A line for the
  // user, or nothing. Throws the journal's and the catalog's errors.
  std::optional<std::string> journalInterrupted(Interrupted settled);
  // Journals that a rebuild failed and the old catalog stays; a journal that cannot be
  // written leaves it to the next open.
  void journalFailure(const std::string& why) noexcept;

 private:
  // The ids messages had before a rebuild: named by the recovery lines, or by the
  // journal's "message.ingested" entries for lines written without them.
  struct RebuildIDs {
    std::unordered_map<std::string, std::int64_t> journalled;  // digest -> id
    std::int64_t highest = 0;
  };

  // The meta key under which the new catalog keeps the details of the rebuild's end until
  // they are journalled.
  static constexpr const char* unjournalledEndKey = "rebuild_end_unjournalled";

  // The new catalog, built beside the old one under a name of its own. Throws
  // CatalogRebuildError (the folder refuses new files, the catalog cannot be created).
  std::unique_ptr<Catalog> createBuildingCatalog();
  // Everything restored into the new catalog; the details of the rebuild's end entry.
  AuditEntry::Details restoreInto(Catalog& catalog, const std::vector<std::filesystem::path>& packFiles,
                                  const std::vector<std::int64_t>& ids, Progress& progress,
                                  const std::function<void()>& report, const CancellationToken& cancel);
  // Closes the new catalog and marks it complete (by renaming it).
  void completeBuildingCatalog(std::unique_ptr<Catalog> building);
  // The swap: closes the old catalog, puts the complete new one in its place (the old one
  // stays beside it as "catalog.sqlite.broken-<stamp>") and makes the archive use it.
  // When the files cannot be swapped, the archive reopens its old catalog and the new
  // one is removed (CatalogRebuildError::oldCatalogNotMoved).
  void installRebuiltCatalog(Date startedAt);
  // After the swap: the dictionary state from the restored rows and files.
  void activateRestoredDictionary();

  // Dictionaries (CatalogRebuildDictionaries.cpp).
  // A dictionary as a catalog about to be replaced held it.
  struct DictionaryCopy {
    std::optional<Bytes> bytes;
    std::optional<std::string> sha256;
  };
  // Keeps the catalog's dictionary rows as copies; rows already kept stay. Never throws:
  // what cannot be read is left out.
  void saveDictionariesOf(const Catalog& old) noexcept;
  // The SHA-256 each dictionary had when it was stored, by number: the journal's record
  // first, then the old catalog's. Dictionaries of older archives have none.
  std::map<std::int64_t, std::string> recordedDictionaryDigests() const;
  // Checks every dictionary file against its recorded digest, puts an intact copy in place
  // of a damaged or missing file and writes the rows. The
  // number of dictionaries restored; repairs and damage are counted in the progress.
  std::int64_t restoreDictionaryRows(Catalog& catalog, Progress& progress);
  // Keeps the catalog's meta table, for settings whose journal entries are too old to carry
  // them; keys already kept stay. Never throws: what cannot be read is left out.
  void saveMetaOf(const Catalog& old) noexcept;
  // Keeps the catalog's legal holds and erased messages, to be held against what the
  // journal restores. Never throws: what cannot be read is left out.
  void saveStateOf(const Catalog& old) noexcept;
  // The holds of the replaced catalog the journal did not bring back are kept (and
  // journalled again); its erasures that nothing else records are named. Counted in the
  // progress.
  void keepUnjournalledState(Catalog& into, Progress& progress);
  // The settings a person recorded (organisational facts, the last periodic control, the
  // duplicate copy's path, the sender-picture policy), from the journal entries that carry
  // them; a setting no entry carries keeps the old catalog's value. Also the accounts the
  // journal says were collected from a mail server and that came back recovered, without
  // their server and user name: named in meta accountsToSetUpAgainKey and kept for the
  // result's note.
  void restoreRecordedSettings(Catalog& into);
  // Smart folders, tags and tag rules from the journal.
  void restoreOrganisation(Catalog& into, Progress& progress);
  // Replays "hold.placed" and "hold.released" into the catalog; the number of active holds.
  // A release is replayed only from an entry that grounds one (ground_).
  std::int64_t restoreHolds(Catalog& into);
  // Which of the journal's entries ground an erasure, a release or a shorter period: the
  // rebuild takes the journal as it is, but never lets mail go on entries the opening
  // refused (JournalGround.h). Why some do not, when some do not.
  JournalGround ground_;
  std::optional<std::string> setAsideBecause_;
  // Seal files signing entries the journal does not hold: what they signed is given up.
  std::vector<ChainSeal> sealsGivenUp_;
  // The journal's hold entries, as restoreHolds read them.
  std::vector<AuditEntry> holdEntries_;
  // Messages and holds that only entries set aside would have erased or released: kept,
  // and named in the result.
  std::vector<std::int64_t> keptMessages_;
  std::vector<std::string> keptHolds_;
  void keepAgainstEntriesSetAside(Catalog& catalog, Progress& progress);
  std::optional<Bytes> rebuildDictionary(std::uint16_t id, Catalog& catalog);
  Bytes rebuildBlobBytes(const Catalog::BlobEntry& row, const std::string& hash, Catalog& catalog);
  // A decoded message record with its attachment blobs spliced back: the message's bytes;
  // `cut`, when given, receives where each blob lies in them and its row. Throws
  // ArchiveError::blobMissing, and PackError for a record that does not decode.
  Bytes splicedMessage(const Bytes& plainRecord, Catalog& catalog,
                       std::vector<CutBlob>* cut = nullptr);
  std::int64_t reserveRestoredMessage(const std::string& hash, std::optional<std::int64_t> wanted, Catalog& catalog,
                                      RebuildIDs& known);
  // The row of a message whose content cannot be read, from its recovery line, in its
  // mailbox: when `erased` (the register lists it), marked erased with the erasure's time
  // and reason; otherwise a key the key store lost keeps it out of reach, and the row waits
  // without its text for the key store to be restored.
  // Why a row is restored without its text.
  enum class WithoutText { erased, keyLost, recordUnreadable };
  void restoreRowWithoutText(std::int64_t id, WithoutText why, const RecoveryIndex::Entry& entry,
                             const PackLocation& location, RecordFlags recordFlags, std::uint16_t dictionaryID,
                             std::int64_t folderID, const MessageFlagSet& flags, Catalog& catalog);
  // Whether the message counts as erased: the journal confirms its erasure, or the
  // erasure register lists it (false where the register cannot be read).
  bool registerListsErased(std::int64_t id);
  // The flag set of a recovery line or a membership: single-space separated words, exact
  // system flag names only; keywords are dropped.
  static MessageFlagSet flagSet(std::string_view text);
  // The catalog id of the line's mailbox, made (with its account) on first use.
  std::int64_t folderOf(const RecoveryIndex::Entry& entry, Catalog& catalog,
                        std::map<std::string, std::int64_t>& accountIDs, std::map<std::string, std::int64_t>& folderIDs);
  // A line whose record could not be read (a read error, a pack cut short or missing):
  // its row is kept without its text once the other lines are restored.
  struct UnreadableLine {
    RecoveryIndex::Entry entry;
    std::int64_t packID = 0;
    std::string cause;
  };
  // What keeps a record from being read, when it is a failure to read it at all rather
  // than a record or line that reads wrong.
  static std::optional<std::string> readFailure(const std::exception& error);
  // Rows without text for the unreadable lines whose message did not come back from
  // another line or record; counted by pack and cause in `progress`.
  void keepUnreadableRows(const std::vector<UnreadableLine>& lines, Catalog& catalog, Progress& progress,
                          std::map<std::string, std::int64_t>& accountIDs,
                          std::map<std::string, std::int64_t>& folderIDs, RebuildIDs& known);
  // A stored message as the journal's "message.ingested" entry records it.
  struct JournalledIngest {
    std::int64_t id = 0;
    std::array<char, 32> digest{};  // SHA-256, as bytes
    Date at;                        // when it was taken into the archive
    // The pack it went to: the entry's "pack", or for older entries the pack whose
    // "pack.sealed" came next (nothing when none did: the pack written last).
    std::optional<std::int64_t> packID;
    std::string hash() const { return hexEncode(ByteView(digest.data(), digest.size())); }
  };
  // Every message the journal records as stored, by id (the first entry of an id); those of
  // an import interrupted before its first commit (which were never stored) left out.
  std::vector<JournalledIngest> ingests_;
  // What the journal records of a message beyond its id, by digest: the retention class it
  // was stored in, and the mailbox numbers it was stored and found again in.
  struct JournalledFacts {
    std::string retentionClass;
    std::vector<std::int64_t> folderIDs;
    std::optional<std::int64_t> id;  // the latest it was stored under
  };
  std::unordered_map<std::string, JournalledFacts> journalledFacts_;
  // The class the archive last gave a message after storing it, by message id, as the
  // reclassification entries list it; none where an entry written before they listed the
  // messages came later (only the replaced catalog can then say).
  std::unordered_map<std::int64_t, std::optional<std::string>> reclassifiedTo_;
  void readReclassification(const AuditEntry& entry);
  // Every class the journalled policies defined, as the latest of them defined it: a class
  // the policy in force no longer lists keeps the period the journal last gave it.
  std::map<std::string, RetentionClass> journalledClasses_;
  RetentionClass classNamed(const RetentionPolicy& policy, const std::string& identifier) const;
  // The catalog the rebuild replaces: the archive's, or for a catalog the archive could not
  // open, what of it could still be read (none when nothing could).
  std::unique_ptr<Catalog> unopenedCatalog_;
  const Catalog* replacedCatalog() const;
  // The replaced catalog's row of the message; nothing when it has none or cannot say.
  std::optional<MessageRow> replacedRow(const std::string& hash) const;
  // A recovery line held against what the journal and the replaced catalog record of its
  // message: a line naming a mailbox or a retention class neither records keeps theirs,
  // and the message is named. Without a line (`fromLine` false: the record was found in
  // the pack), the message takes its class and mailbox from them where they have one. A
  // line naming another id than the journal gives the message takes the journal's.
  RecoveryIndex::Entry heldAgainstRecords(RecoveryIndex::Entry entry, bool fromLine);
  // Digests of the messages whose line was read but could not be restored from its record.
  std::set<std::string> linesFailed_;
  // Digests of the messages heldAgainstRecords mended.
  std::set<std::string> mended_;
  // Of them, those kept without a record (keepJournalledRows): they are named with the
  // cause that kept their record away, not as damaged lines.
  std::set<std::string> keptWithoutRecord_;
  // The mended messages are filed in every mailbox the replaced catalog had them in.
  void fileMendedMessages(Catalog& catalog, std::map<std::string, std::int64_t>& accountIDs,
                          std::map<std::string, std::int64_t>& folderIDs);
  // Fingerprints of every digest a "message.ingested" entry names, sorted.
  std::vector<std::uint64_t> journalledDigests_;
  void readJournalledIngests();
  // Whether a "message.ingested" entry names the digest: the message was acknowledged.
  bool journalRecordsStored(const std::string& hash) const;
  // A message the rebuild found in the packs that the journal never recorded as stored (a
  // commit that failed after its record was written) is taken into the archive now: its
  // "message.ingested" entry is written, so that the journal again records every message
  // the catalog holds. The number journalled.
  std::int64_t journalUnrecordedMessages(const Catalog& catalog);
  const JournalledIngest* journalledIngest(std::int64_t id) const;
  // When the message was taken into the archive, as the journal records it for the id it
  // had; now for a message the journal does not name under that id.
  Date archivedAt(std::optional<std::int64_t> originalID, const std::string& hash) const;
  // Rows without text for the messages the journal records as stored that neither a line
  // nor a record brought back (their pack, or its index, is missing): in the mailbox the
  // old catalog had them in, else in recoveredMailbox; counted by pack and cause.
  void keepJournalledRows(Catalog& catalog, Progress& progress, std::map<std::string, std::int64_t>& accountIDs,
                          std::map<std::string, std::int64_t>& folderIDs, RebuildIDs& known);
  // Marks the packs whose file is missing as sealed, so that no new record takes their number.
  void closeMissingPacks(Catalog& catalog);
  // Erasures the journal confirms, and the erased messages whose key the
  // key store holds again, to be destroyed again once the rows are back.
  MailArchive::JournalledErasures confirmedErasures_;
  std::vector<MailArchive::ReturnedKey> returnedKeys_;
  // Unreadable records kept as rows, by pack file name and cause.
  std::map<std::pair<std::string, std::string>, std::int64_t> unreadableRecords_;
  // Encrypted messages whose key opened them, and those kept without their text for want
  // of a key.
  std::int64_t messagesOpened_ = 0;
  std::int64_t messagesWithoutKey_ = 0;
  // Lines whose message's own key does not open their record under their digest.
  std::int64_t recordsNotOpened_ = 0;
  std::vector<std::int64_t> withoutKeyIDs_;  // their ids
  std::int64_t attachmentRows_ = 0;  // inserted so far, for the progress reports
  std::int64_t skippedBlobLines_ = 0;  // of progress.skipped: attachment records that could not be read
  std::optional<std::map<std::int64_t, ContentKeyStore::Erasure>> erasures_;
  // Restores one message line; true when it brought a message back, false when the line
  // only gave a message already back another mailbox.
  bool restore(const RecoveryIndex::Entry& entry, std::int64_t packID, Catalog& into,
               std::map<std::string, std::int64_t>& accountIDs, std::map<std::string, std::int64_t>& folderIDs,
               RebuildIDs& known);

  // Of the records restored without a line, those the journal or the replaced catalog
  // gave their own mailbox.
  std::int64_t recoveredToOwnMailbox_ = 0;

  // Records without a line (CatalogRebuildUnnamedRecords.cpp).
  // The account and the mailbox in it that take messages whose own mailbox is unknown.
  static constexpr const char* recoveredMailbox = "Recovered";

  // A record a recovery line names: (pack id, offset, member of a solid block or -1).
  using NamedRecord = std::tuple<std::int64_t, std::int64_t, std::int64_t>;
  // Walks every pack's record headers for message records and solid-block members that no
  // line names and restores each whose message is not back yet (an encrypted one only
  // when the journal names its digest and its key opens it), in the mailbox
  // recoveredMailbox; the number restored. A record that cannot be restored is logged.
  std::int64_t recoverUnnamedRecords(const std::vector<std::int64_t>& packIDs, const std::set<NamedRecord>& named,
                                     Catalog& catalog, std::map<std::string, std::int64_t>& accountIDs,
                                     std::map<std::string, std::int64_t>& folderIDs, RebuildIDs& known);

  // A blob a message record cites whose recovery line is damaged (no row, or one that
  // gives other bytes): the packs' record headers lead to the blob records, those no line
  // names first, and the one that re-creates the cited digest and length (with the base64
  // layout that does, when its bytes are decoded ones) gives the blob's row, written or
  // corrected. Nothing when none does. Only while restoreInto runs.
  std::optional<Catalog::BlobEntry> recoverBlob(const std::string& hash, std::int64_t encodedLength, Catalog& catalog);
  struct UnnamedBlobSearch {
    const std::vector<std::int64_t>* packIDs = nullptr;
    const std::set<NamedRecord>* named = nullptr;
    // Every blob record as (pack, offset), unnamed ones first; found once.
    std::optional<std::vector<std::pair<std::int64_t, std::int64_t>>> records;
  };
  UnnamedBlobSearch unnamedBlobs_;

  MailArchive& archive_;
  std::map<std::int64_t, DictionaryCopy> oldDictionaries_;
  std::map<std::string, std::string> oldMeta_;
  std::vector<std::string> accountsToSetUpAgain_;  // for the result's note
  std::vector<LegalHold> oldHolds_;
  // The replaced catalog's hold links as (hold id, digest), less those it only held back.
  std::vector<std::pair<std::string, std::string>> oldHoldLinks_;
  // Every message the replaced catalog linked to a hold stays linked to it while the hold
  // is active; messages whose text or mailbox is unknown are held back by every active hold
  // whose criteria need them, unless the replaced catalog knew them. Counted in `progress`.
  void keepHoldLinks(Catalog& into, Progress& progress);
  std::vector<std::int64_t> heldBackIDs_;
  std::set<std::string> heldBackHolds_;  // their names
  std::map<std::int64_t, std::string> oldErased_;  // id -> digest
  std::vector<std::string> unjournalledHolds_;      // names, for the result's note
  std::vector<std::int64_t> unjournalledErasures_;
  // What a repair of the content-key store before the rebuild kept, for the result's note.
  std::optional<std::string> keyStoreNote_;
  // The entries of a damaged erasure register built anew before the rebuild.
  std::optional<std::int64_t> registerRebuilt_;
};

}  // namespace vb
