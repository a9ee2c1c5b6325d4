#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Foundation/LocalizedMessage.h"

namespace vb {

// The archive-level errors, each with its user-facing text.
class ArchiveError : public TranslatableError {
 public:
  enum class Kind {
    notAnArchive,
    destinationNotEmpty,
    versionUnsupported,
    lockedByAnother,
    lockUnavailable,
    messageMissing,
    erased,
    onLegalHold,
    blobMissing,
    blobErased,
    readOnly,
    keyUnreadable,
    contentMismatch,
    keyStoreDamaged,
    busy,
    catalogLost,
    catalogDamaged,
    keyStoreLost,
    erasureNotFinished,
    searchIndexIncomplete,
    keyBackupRefused,
    journalDisagrees,
  };
  // What keeps an erasure from finishing.
  // In the order of weight; copiesOutOfReach leaves the erasure confirmed in the archive.
  enum class ErasureHoldup { copiesOutOfReach, readers, failed, keyStoreDamaged };
  // Why a backup of the key store is not merged.
  enum class KeyBackupProblem { isTheStore, anotherArchive, divergedCopy, unreadable };

  static ArchiveError notAnArchive(const std::string& path);
  static ArchiveError destinationNotEmpty(const std::string& path);
  static ArchiveError versionUnsupported(std::int64_t version, std::int64_t needs, std::int64_t have);
  static ArchiveError lockedByAnother(const std::optional<std::string>& holder);
  static ArchiveError lockUnavailable(const std::string& reason);
  static ArchiveError messageMissing(std::int64_t messageID);
  static ArchiveError erased(std::int64_t messageID);
  static ArchiveError onLegalHold(std::int64_t messageID);
  static ArchiveError blobMissing(const std::string& blobHash);
  static ArchiveError blobErased(const std::string& blobHash);
  static ArchiveError readOnly();
  // The message's content key is neither in the key store nor erased: the store is damaged.
  static ArchiveError keyUnreadable(std::int64_t messageID);
  // Kind keyUnreadable: an attachment's key is missing while a message not erased cites it.
  static ArchiveError blobKeyUnreadable(const std::string& blobHash);
  // The bytes read for a message do not have the digest its catalog row names.
  static ArchiveError contentMismatch(std::int64_t messageID);
  // Kind contentMismatch: the message's own key (which the master key unwrapped) does not
  // open the record its row points at with the digest the row names (`where` the record is).
  static ArchiveError recordNotOpened(std::int64_t messageID, const std::string& where);
  // The content-key store is damaged and no repair could be written (the folder keys
  // refuses a new file); the database's own error goes to the log only.
  static ArchiveError keyStoreDamaged(const std::string& path);
  // The content-key store is missing, or an empty file stands in its place, while the
  // catalog lists encrypted messages not erased: the repair is a backup merged into a new
  // store (MailArchive::mergeKeyStoreBackupOf). `keptAside` names the damaged stores a
  // repair set aside (one stopped before its new store was written leaves only those).
  static ArchiveError keyStoreLost(const std::string& path, const std::vector<std::string>& keptAside = {});
  // Kind keyStoreLost: the content-key store at `path`, made by an earlier version, cannot
  // be shown to be this archive's: it holds none of the keys of the catalog's messages, or
  // its keys do not open their records.
  static ArchiveError keyStoreNotOwn(const std::string& path);
  // Kind keyStoreLost: the content-key store at `path` records another archive (`archiveID`).
  static ArchiveError keyStoreOfAnotherArchive(const std::string& path, const std::string& archiveID);
  // Kind keyStoreLost: the same, with the master key at `masterKey` that archive's too (its
  // whole folder keys put in place of this archive's).
  static ArchiveError keysOfAnotherArchive(const std::string& path, const std::string& masterKey,
                                           const std::string& archiveID);
  // Kind keyStoreLost: the content-key store at `path` belongs to a copy of this archive
  // that went on by itself: its key of message `messageID` (when it is known) is another
  // message's than the one the catalog holds under that id.
  static ArchiveError keyStoreDivergedCopy(const std::string& path, std::optional<std::int64_t> messageID);
  // A backup of the key store at `path` that was not merged; `detail` is the other
  // archive's ID, the message id a diverged copy's key was made for, or what could not be
  // read. Nothing was added.
  static ArchiveError keyBackupRefused(const std::string& path, KeyBackupProblem problem, const std::string& detail);
  // Kind keyStoreLost: the master key at `path` opens none of the content keys (another
  // archive's key file).
  static ArchiveError masterKeyNotOwn(const std::string& path);
  // Kind keyStoreLost: the master key opens none of the store's keys, and which of the two
  // is another archive's cannot be told (a rebuilt catalog).
  static ArchiveError keysDoNotMatch(const std::string& keyStore, const std::string& masterKey);
  // The messages' keys are destroyed and their rows marked (they read as erased), but
  // their former bytes are still in `what` (files named for the person): the erasure stays
  // pending and is completed later.
  static ArchiveError erasureNotFinished(const std::string& messageIDs, ErasureHoldup holdup, const std::string& what);
  // A legal hold selects messages by words while the search index cannot find every
  // message holding them (SearchIndexGap): placed or applied now, it would cover too few.
  static ArchiveError holdNeedsWholeSearchIndex();
  // Another task (an import, a collection) is writing and the caller chose not to wait
  // for it (MailArchive::WaitAtMost); nothing was changed.
  static ArchiveError busy();
  // The catalog is missing or holds no message, while the journal records stored ones: it
  // was lost, and the archive must not pass for an empty one. The repair is a rebuild of
  // the catalog from the pack files (MailArchive::rebuildCatalogOf).
  static ArchiveError catalogLost(const std::string& path);
  // Kind readOnly: a read-only open found no catalog (no file, or one without tables) while
  // the journal records no stored message: nothing is lost, and a writable open makes a new
  // catalog.
  static ArchiveError catalogMissingReadOnly(const std::string& path);
  // The catalog file is there but SQLite finds it damaged (no database any more, malformed
  // pages). The repair is a rebuild of the catalog, as for catalogLost.
  static ArchiveError catalogDamaged(const std::string& path);

  // Kind journalDisagrees: the journal ends at `found`, before entry `recorded` the catalog
  // saw; nothing is erased, released, disposed of or sealed.
  static ArchiveError journalCut(std::int64_t recorded, std::int64_t found);
  // Kind journalDisagrees: the journal's entry `at` is not the one the catalog saw there.
  static ArchiveError journalReplaced(std::int64_t at);
  // Kind journalDisagrees: seal files (`seals`, their numbers joined) sign the journal as
  // reaching entry `sealed` with entries it does not hold; it ends at `found`.
  static ArchiveError journalBehindSeals(const std::string& seals, std::int64_t sealed, std::int64_t found);
  // Kind journalDisagrees: after entry `seen`, the last the catalog saw, the chain does not
  // verify from entry `at` on: entries from elsewhere were added.
  static ArchiveError journalSpliced(std::int64_t seen, std::int64_t at);
  // Kind journalDisagrees: the opening could not bring the journal's holds into the catalog.
  static ArchiveError journalledHoldsNotApplied();
  // Kind journalDisagrees: the journal records retention classes or dates recomputed that
  // the catalog does not show; no disposal until they are recomputed.
  static ArchiveError journalledRetentionNotApplied();
  // Kind journalDisagrees: archive.json holds another retention policy than the journal last
  // records (the differences given); no disposal or recomputation until it is saved again.
  static ArchiveError policyNotJournalled(const std::string& differences);

  Kind kind() const { return kind_; }
  // lockedByAnother: who holds the archive open for writing, when the lock says.
  const std::optional<std::string>& holder() const { return holder_; }
  // erasureNotFinished: what holds it up and the files it names.
  ErasureHoldup erasureHoldup() const { return erasureHoldup_; }
  const std::string& heldIn() const { return heldIn_; }

 private:
  static ArchiveError erasureNotFinishedText(const std::string& messageIDs, ErasureHoldup holdup,
                                             const std::string& what);
  ArchiveError(Kind kind, LocalizedMessage message) : TranslatableError(std::move(message)), kind_(kind) {}
  Kind kind_;
  std::optional<std::string> holder_;
  ErasureHoldup erasureHoldup_ = ErasureHoldup::failed;
  std::string heldIn_;
};

// What the archive's volume allows.
enum class StorageAccess { writable, readOnlyMedium, notWritable };

// Why an archive opened read-only: on a writable volume only a newer format is the cause.
std::string readOnlyReason(StorageAccess storage);

}  // namespace vb
