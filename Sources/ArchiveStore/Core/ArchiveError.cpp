/*
 * Builds the errors the archive reports: each factory pairs a Kind, which callers can branch on,
 * with a LocalizedMessage that says what happened and often what to do next. Nothing here examines
 * an archive; the caller has already found the cause and passes its facts, so the choice of
 * factory decides which advice the reader gets. Several factories share a Kind, and then only the
 * text tells their cases apart. A lone value fills %@, while several values fill %1$@, %2$@ and so
 * on, by their place after the format. lockedByAnother and erasureNotFinished also keep facts in
 * fields of the error.
 */
#include "ArchiveStore/Core/ArchiveError.h"

namespace vb {

namespace {
// Cuts a hash to its first 12 characters for display: "abcdef0123456789" becomes "abcdef012345". A
// shorter or empty hash comes back whole, since substr from position 0 does not throw. The cut
// form is for reading only; it is not enough to look a blob up by.
std::string shortHash(const std::string& hash) { return hash.substr(0, 12); }
}  // namespace

ArchiveError ArchiveError::notAnArchive(const std::string& path) {
  return {Kind::notAnArchive, LocalizedMessage("%@ is not a Vellumbox archive", path)};
}

// Worded for anything found at the path, a plain file as much as a filled folder, so callers can
// use it for either.
ArchiveError ArchiveError::destinationNotEmpty(const std::string& path) {
  return {Kind::destinationNotEmpty,
          LocalizedMessage("There is already something at %@. An archive is a folder of its own: choose a name that "
                           "is not in use, or move what is there out of the way first.",
                           path)};
}

// The three numbers keep the parameter order: with 9, 8 and 7 the text says format version 9,
// needs 8, this build understands 7. The comparison that leads here is the caller's; nothing
// checks that `needs` is above `have`.
ArchiveError ArchiveError::versionUnsupported(std::int64_t version, std::int64_t needs, std::int64_t have) {
  return {Kind::versionUnsupported,
          LocalizedMessage("This archive is in format version %1$@ and needs a build that understands version %2$@; "
                           "this one understands %3$@. Open it with a newer Vellumbox \u2014 the archive is intact, "
                           "this build simply cannot read it correctly and will not guess.",
                           version, needs, have)};
}

// `holder` says where the archive is open, when that is known. It reaches the caller twice: as a
// sentence inside the text and unchanged in holder_.
ArchiveError ArchiveError::lockedByAnother(const std::optional<std::string>& holder) {
  // The sentence carries its own leading space because the placeholder follows "writing."
  // directly. With no holder the value is empty and the text runs on as "writing. Close it there"
  // with a single space.
  std::string where = holder ? " It is open in " + *holder + "." : std::string();
  ArchiveError error{Kind::lockedByAnother,
                     LocalizedMessage("This archive is already open for writing.%@ Close it there, or open a "
                                      "read-only copy to look without changing anything.",
                                      where)};
  // Set after construction, since the braces above take just the Kind and the message; an unknown
  // holder stays nullopt here.
  error.holder_ = holder;
  return error;
}

// For a lock that failed for a technical cause, as opposed to lockedByAnother, where somebody else
// has it. `reason` is set between a colon and a full stop, so it reads best as a phrase without
// its own final stop.
ArchiveError ArchiveError::lockUnavailable(const std::string& reason) {
  return {Kind::lockUnavailable,
          LocalizedMessage("The archive could not be locked: %@. Archives on network shares often cannot be locked "
                           "reliably \u2014 keep the archive on a local disk.",
                           reason)};
}

// Means that the catalog has no such message. An erased message has an error of its own, so the
// two should not be interchanged.
ArchiveError ArchiveError::messageMissing(std::int64_t messageID) {
  return {Kind::messageMissing, LocalizedMessage("Message %@ is not in the catalog", messageID)};
}

// States that the content key is destroyed, which is final. A key that merely cannot be read
// belongs to keyUnreadable, whose text says the opposite: the message was not erased and a merge
// can bring the key back.
ArchiveError ArchiveError::erased(std::int64_t messageID) {
  return {Kind::erased, LocalizedMessage("Message %@ was erased; its content key has been destroyed", messageID)};
}

ArchiveError ArchiveError::onLegalHold(std::int64_t messageID) {
  return {Kind::onLegalHold, LocalizedMessage("Message %@ is under an active legal hold", messageID)};
}

// The blob's bytes are absent from the packs. When the bytes are there but the key is gone or
// damaged, blobErased or blobKeyUnreadable applies instead. The text shows the hash cut by
// shortHash, so a caller that needs the full one must keep it.
ArchiveError ArchiveError::blobMissing(const std::string& blobHash) {
  return {Kind::blobMissing, LocalizedMessage("Attachment blob %@ is missing from the pack files", shortHash(blobHash))};
}

ArchiveError ArchiveError::blobErased(const std::string& blobHash) {
  return {Kind::blobErased, LocalizedMessage("Attachment %@ was erased; its key no longer exists", shortHash(blobHash))};
}

// The text assures the reader that the message was not erased, so the caller must have ruled out
// an erasure first. It points to a merge because merging adds missing keys without replacing those
// already in the store.
ArchiveError ArchiveError::keyUnreadable(std::int64_t messageID) {
  return {Kind::keyUnreadable,
          LocalizedMessage("The content key of message %@ cannot be read from the key store keys/content-keys.sqlite, "
                           "which lacks it or holds it damaged. The message was not erased and its record is untouched: "
                           "merge a backup of this archive\u2019s key store into it to read it again (Archive \u25B8 "
                           "Merge Key Store Backup\u2026, or \u201Cvellumbox merge-keys\u201D). The merge adds the "
                           "keys the store lacks and replaces none.",
                           messageID)};
}

// Shares Kind::keyUnreadable with the message form above, so code that branches on the Kind
// handles both alike; only the text says that an attachment is meant. The hash is shortened,
// unlike the message number.
ArchiveError ArchiveError::blobKeyUnreadable(const std::string& blobHash) {
  return {Kind::keyUnreadable,
          LocalizedMessage("The content key of attachment %@ cannot be read from the key store "
                           "keys/content-keys.sqlite, which lacks it or holds it damaged. The attachment was not erased "
                           "and its record is untouched: merge a backup of this archive\u2019s key store into it to "
                           "read it again (Archive \u25B8 Merge Key Store Backup\u2026, or \u201Cvellumbox "
                           "merge-keys\u201D). The merge adds the keys the store lacks and replaces none.",
                           shortHash(blobHash))};
}

// For bytes that were read but do not hash to the message's SHA-256 digest. The text says nothing
// was shown in their place, so a caller must not hand out the mismatching bytes along with this
// error.
ArchiveError ArchiveError::contentMismatch(std::int64_t messageID) {
  return {Kind::contentMismatch,
          LocalizedMessage("Message %@ could not be read correctly: the bytes found do not match its SHA-256 digest, so "
                           "the catalog or the pack file is damaged. Nothing was shown in its place; rebuilding the "
                           "catalog from the packs (Rebuild Catalog from Pack Files in the window, or \u201Cvellumbox "
                           "rebuild\u201D) or restoring a backup repairs it.",
                           messageID)};
}

// A narrower case under the same Kind as contentMismatch: the record itself does not open. The
// text clears the master key by saying that it opened this message's key, so use this only after
// that key was unwrapped; `where` names the record's place.
ArchiveError ArchiveError::recordNotOpened(std::int64_t messageID, const std::string& where) {
  return {Kind::contentMismatch,
          LocalizedMessage("Message %1$@ could not be opened: its record (%2$@) does not open with the message\u2019s "
                           "own content key and the SHA-256 digest its catalog row names. The master key is intact (it "
                           "opened this message\u2019s key), so the catalog row or the pack file is damaged. Nothing was "
                           "shown in its place; rebuilding the catalog from the packs (Rebuild Catalog from Pack Files "
                           "in the window, or \u201Cvellumbox rebuild\u201D) or restoring a backup repairs it.",
                           messageID, where)};
}

// Covers damage that could not be repaired because no new file could be written in the folder
// keys. That is why the advice is to make room and check write access, and then to open again,
// which retries the repair, rather than to merge a backup.
ArchiveError ArchiveError::keyStoreDamaged(const std::string& path) {
  return {Kind::keyStoreDamaged,
          LocalizedMessage("The content-key store %@ is damaged and could not be repaired: no new file could be "
                           "written in the folder keys. Its keys are the only way to read the encrypted messages, so "
                           "nothing was changed. Make room on the disk and check that the folder keys can be written, "
                           "then open the archive again: opening it copies every key that can still be read into a new "
                           "store and keeps the damaged file beside it.",
                           path)};
}

// Has two texts under one Kind. `keptAside` lists the damaged stores that an interrupted repair
// moved away; they still hold keys, so when there are some, merging them comes before merging a
// backup.
ArchiveError ArchiveError::keyStoreLost(const std::string& path, const std::vector<std::string>& keptAside) {
  if (!keptAside.empty()) {
    std::string files;
    // Joins the names with ", " and no separator before the first: "a.sqlite" and "b.sqlite" give
    // "a.sqlite, b.sqlite".
    for (const std::string& file : keptAside) files += (files.empty() ? "" : ", ") + file;
    // The whole list goes to %2$@, but the merge command takes one file, so %3$@ names the first
    // of the list. front() is valid here because the list was found not to be empty.
    return {Kind::keyStoreLost,
            LocalizedMessage("The content-key store %1$@ is missing or empty, although the archive holds encrypted "
                             "messages that only its keys can open. A repair of the damaged store was stopped after "
                             "it set that store aside as %2$@, which still holds the keys. The archive was not opened "
                             "for writing and nothing was stored. Merge that file first: run \u201Cvellumbox "
                             "merge-keys\u201D with the archive\u2019s folder and the file %3$@ in it; then merge a backup of the key "
                             "store for any keys it could not give.",
                             path, files, keptAside.front())};
  }
  // No store was set aside, so a backup is the one source of keys left to suggest. The backup's
  // -wal file is mentioned because SQLite may hold recent changes there that have not yet reached
  // the main file.
  return {Kind::keyStoreLost,
          LocalizedMessage("The content-key store %@ is missing or empty, although the archive holds encrypted "
                           "messages that only its keys can open. The archive was not opened for writing and nothing "
                           "was stored. Merge a backup of this archive\u2019s key store: run \u201Cvellumbox "
                           "merge-keys\u201D with the archive\u2019s folder and the backup\u2019s file (its -wal "
                           "file beside it is read too). The merge makes a new store from the backup\u2019s keys, "
                           "after which the archive opens as before.",
                           path)};
}

namespace {

// The end of every refusal of a store that is not the archive's own: the store goes out of
// the way, and the archive's own keys come in by a merge.
constexpr const char* moveAsideThenMerge =
    " The archive was not opened for writing and nothing was stored. Move that file (with its -wal and -shm files) "
    "out of the folder keys, then merge a backup of this archive\u2019s own key store: run \u201Cvellumbox "
    "merge-keys\u201D with the archive\u2019s folder and the backup\u2019s file.";

}  // namespace

// For a store known to be foreign by its keys alone, with no archive ID to name. The shared ending
// is joined to the format itself, so it must stay free of placeholders: a % sign in it would be
// taken as part of the format. The std::string is needed because two C strings cannot be added.
ArchiveError ArchiveError::keyStoreNotOwn(const std::string& path) {
  return {Kind::keyStoreLost,
          LocalizedMessage("The content-key store %@ is not this archive\u2019s own: it holds none of the keys of the "
                           "archive\u2019s encrypted messages, or its keys do not open them (it belongs to another "
                           "archive, or was re-created empty)." + std::string(moveAsideThenMerge),
                           path)};
}

// As keyStoreNotOwn, but for a store whose archive is known, so the text can give that ID instead
// of the two possible causes.
ArchiveError ArchiveError::keyStoreOfAnotherArchive(const std::string& path, const std::string& archiveID) {
  return {Kind::keyStoreLost,
          LocalizedMessage("The content-key store %1$@ is not this archive\u2019s own: it belongs to another archive "
                           "(ID %2$@)." + std::string(moveAsideThenMerge),
                           path, archiveID)};
}

// Both files in the folder belong elsewhere, so the shared ending, which deals with the store
// alone, does not fit. The text puts the master key first: a backup is refused as another
// archive's when the master key opens none of its keys, so the right master key has to be back
// before the merge.
ArchiveError ArchiveError::keysOfAnotherArchive(const std::string& path, const std::string& masterKey,
                                                const std::string& archiveID) {
  return {Kind::keyStoreLost,
          LocalizedMessage("The content-key store %1$@ and the master key %2$@ are not this archive\u2019s own: "
                           "both belong to another archive (ID %3$@). The archive was not opened for writing and "
                           "nothing was stored. Put keys/master.key back from a backup of this archive (the master "
                           "key never changes, so any backup serves), move %1$@ (with its -wal and -shm files) out of "
                           "the folder keys, then merge a backup of this archive\u2019s own key store: run "
                           "\u201Cvellumbox merge-keys\u201D with the archive\u2019s folder and the backup\u2019s "
                           "file.",
                           path, masterKey, archiveID)};
}

// The store comes from a copy of this same archive that was used separately, so the same message
// number can stand for different messages in the two. `messageID` is one number where that was
// seen, or nullopt when no single message can be named.
ArchiveError ArchiveError::keyStoreDivergedCopy(const std::string& path, std::optional<std::int64_t> messageID) {
  // Both texts below end with this. It starts with a space because it is joined straight to a full
  // stop, and it becomes part of the format, so it must not hold placeholders.
  const std::string tail = " New keys written there would be lost." + std::string(moveAsideThenMerge);
  // Without a number the text speaks of the keys in general and has one placeholder, hence %@.
  if (!messageID)
    return {Kind::keyStoreLost,
            LocalizedMessage("The content-key store %@ is not this archive\u2019s own: it belongs to a copy of this "
                             "archive that went on by itself, and its keys belong to other messages than the ones "
                             "this archive holds under the same numbers." + tail,
                             path)};
  // The optional is dereferenced here, which the test above makes valid; this return must stay
  // behind it.
  return {Kind::keyStoreLost,
          LocalizedMessage("The content-key store %1$@ is not this archive\u2019s own: it belongs to a copy of this "
                           "archive that went on by itself, and its key of message %2$@ belongs to another message "
                           "than the one this archive holds under that number." + tail,
                           path, *messageID)};
}

// What `detail` holds depends on `problem`: an archive ID, or nothing, for anotherArchive; a
// message number for divergedCopy; the cause for unreadable. For isTheStore it is ignored. Each
// text says that nothing was merged or changed, so this must be raised before any key is written.
ArchiveError ArchiveError::keyBackupRefused(const std::string& path, KeyBackupProblem problem, const std::string& detail) {
  switch (problem) {
    case KeyBackupProblem::isTheStore:
      return {Kind::keyBackupRefused,
              LocalizedMessage("%@ is the archive\u2019s own key store, not a backup of it: choose the copy of "
                               "keys/content-keys.sqlite in a backup of the archive. Nothing was changed.",
                               path)};
    // An empty `detail` chooses the text that rests on the master key opening none of the backup's
    // keys. A filled one, say "A1", chooses the text that ends the first sentence with "another
    // archive (ID A1)".
    case KeyBackupProblem::anotherArchive:
      return {Kind::keyBackupRefused,
              detail.empty()
                  ? LocalizedMessage("%@ is not a backup of this archive\u2019s key store: the archive\u2019s master "
                                     "key opens none of its keys. Nothing was merged; choose the copy of "
                                     "keys/content-keys.sqlite in a backup of this archive.",
                                     path)
                  : LocalizedMessage("%1$@ is not a backup of this archive\u2019s key store: it belongs to another "
                                     "archive (ID %2$@). Nothing was merged; choose the copy of "
                                     "keys/content-keys.sqlite in a backup of this archive.",
                                     path, detail)};
    // Here `detail` goes in as a message number, so it must not be empty or the sentence loses its
    // subject.
    case KeyBackupProblem::divergedCopy:
      return {Kind::keyBackupRefused,
              LocalizedMessage("%1$@ is the key store of a copy of this archive that went on by itself: its key of "
                               "message %2$@ belongs to another message than the one this archive holds under that "
                               "number. Nothing was merged; choose a backup of this archive\u2019s own key store.",
                               path, detail)};
    // Leaves the switch for the return below it, which also serves as the result for a value
    // without a case, so that the function returns on every path.
    case KeyBackupProblem::unreadable:
      break;
  }
  return {Kind::keyBackupRefused,
          LocalizedMessage("%1$@ cannot be read as a key store (%2$@), and no key could be found in it. Nothing was "
                           "merged; choose the copy of keys/content-keys.sqlite in a backup of this archive.",
                           path, detail)};
}

// Blames the master key outright, so it is for callers who know the content-key store to be the
// archive's own. When it is unclear which of the two files is foreign, keysDoNotMatch is the one
// to use. The Kind is keyStoreLost even though the file at fault is the master key.
ArchiveError ArchiveError::masterKeyNotOwn(const std::string& path) {
  return {Kind::keyStoreLost,
          LocalizedMessage("The master key %@ is not this archive\u2019s own: it opens none of the content keys "
                           "in keys/content-keys.sqlite (it belongs to another archive). The archive was not opened "
                           "for writing and nothing was stored. Restore keys/master.key from a backup of this "
                           "archive, then open the archive again.",
                           path)};
}

// Only the mismatch is known, not which file is wrong, so the text gives two steps in order: put
// the master key back, and only if the archive is still refused, replace the store. The
// placeholders run against the argument order: %2$@, the master key, comes first in the sentence,
// and %1$@ is used twice.
ArchiveError ArchiveError::keysDoNotMatch(const std::string& keyStore, const std::string& masterKey) {
  return {Kind::keyStoreLost,
          LocalizedMessage("The master key %2$@ opens none of the content keys in %1$@: one of the two files belongs "
                           "to another archive. The archive was not opened for writing and nothing was stored. Put "
                           "keys/master.key back from a backup of this archive (the master key never changes, so any "
                           "backup serves) and open the archive again; if it is still refused, move %1$@ (with its "
                           "-wal and -shm files) out of the folder keys and merge a backup of this archive\u2019s "
                           "own key store: run \u201Cvellumbox merge-keys\u201D with the archive\u2019s folder and "
                           "the backup\u2019s file.",
                           keyStore, masterKey)};
}

// Adds to the text the facts that a program needs: the Kind is the same for every holdup, so
// erasureHoldup_ is what tells them apart. `messageIDs` is text already joined by the caller, such
// as "12, 15", and is shown as it stands.
ArchiveError ArchiveError::erasureNotFinished(const std::string& messageIDs, ErasureHoldup holdup,
                                              const std::string& what) {
  ArchiveError error = erasureNotFinishedText(messageIDs, holdup, what);
  error.erasureHoldup_ = holdup;
  // Kept for every holdup, including keyStoreDamaged, whose text does not show it.
  error.heldIn_ = what;
  return error;
}

// Chooses the wording only. An error taken directly from here has neither erasureHoldup_ nor
// heldIn_ filled in, which is why erasureNotFinished wraps it.
ArchiveError ArchiveError::erasureNotFinishedText(const std::string& messageIDs, ErasureHoldup holdup,
                                                  const std::string& what) {
  switch (holdup) {
    // `what` names the files that still hold the former bytes. The text offers no step to take
    // beyond ending the reading, since the erasure is completed at the next close, open or
    // erasure.
    case ErasureHoldup::readers:
      return {Kind::erasureNotFinished,
              LocalizedMessage("The erasure of message(s) %1$@ is not finished: they can no longer be read or found, "
                               "but their former bytes are still in %2$@, which another window or program kept "
                               "reading. The erasure is completed when nothing reads the archive any more: when it is "
                               "closed, next opened or erases again.",
                               messageIDs, what)};
    // Takes no `what`: the text names the key store itself. The remedy is to close and reopen,
    // because opening is what repairs the store and then completes the erasure.
    case ErasureHoldup::keyStoreDamaged:
      return {Kind::erasureNotFinished,
              LocalizedMessage("The erasure of message(s) %@ is not finished: they can no longer be read or found, but "
                               "the key store keys/content-keys.sqlite is damaged, so the bytes of their deleted keys "
                               "cannot be removed from its files. Close the archive and open it again: opening it "
                               "repairs the key store into a new file, keeps the damaged one beside it (every erasure "
                               "clears the erased keys from it) and completes the erasure.",
                               messageIDs)};
    // Differs from the other cases in that the archive itself is done and the remaining keys are
    // in copies it cannot find. Reopening alone would not help, so the text asks for the copies to
    // be moved into the folder keys or deleted; `what` is the place where they were left.
    case ErasureHoldup::copiesOutOfReach:
      return {Kind::erasureNotFinished,
              LocalizedMessage("The erasure of message(s) %1$@ is done in the archive, but not finished: an earlier "
                               "version of Vellumbox left copies of the key store beside the archive, in %2$@, which "
                               "is no longer there, and wherever those copies are now they still hold the erased "
                               "messages\u2019 keys. Move them into the archive\u2019s folder keys, where every "
                               "erasure clears them, or delete them.",
                               messageIDs, what)};
    // The general case, worded after the switch: the cause is not explained, only where the bytes
    // remain and when the erasure is tried again. A holdup without a case of its own would get
    // this text too.
    case ErasureHoldup::failed:
      break;
  }
  return {Kind::erasureNotFinished,
          LocalizedMessage("The erasure of message(s) %1$@ is not finished: they can no longer be read or found, but "
                           "their former bytes are still in %2$@. It is tried again when the archive is closed or next "
                           "opened.",
                           messageIDs, what)};
}

// Rests on the journal recording stored messages while the catalog is missing or empty; that is
// what tells a lost catalog from a new archive. Such an archive must not simply be given an empty
// catalog, which would hide the messages still in the packs.
ArchiveError ArchiveError::catalogLost(const std::string& path) {
  return {Kind::catalogLost,
          LocalizedMessage("The catalog of the archive %@ is missing or empty, although its journal records stored "
                           "messages. The messages are still in the pack files and nothing was changed. Rebuild the "
                           "catalog from the pack files to make them visible again: run \u201Cvellumbox rebuild\u201D "
                           "with the archive\u2019s folder.",
                           path)};
}

// The counterpart of catalogLost for a journal without stored messages: nothing is lost, but a
// read-only opening cannot create the catalog. Its Kind is therefore readOnly, and code that
// branches on the Kind treats it like readOnly() below.
ArchiveError ArchiveError::catalogMissingReadOnly(const std::string& path) {
  return {Kind::readOnly,
          LocalizedMessage("The archive %@ has no catalog, and opened read-only it cannot be given one. Its journal "
                           "records no stored message, so nothing is lost: opened where it can be written, the "
                           "archive gets a new, empty catalog.",
                           path)};
}

// The catalog exists but cannot be read, whereas catalogLost is for one that is missing or empty.
// Both lead to a rebuild from the pack files.
ArchiveError ArchiveError::catalogDamaged(const std::string& path) {
  return {Kind::catalogDamaged,
          LocalizedMessage("The catalog of the archive %@ is damaged and cannot be read. The messages are still in "
                           "the pack files and nothing was changed. Rebuild the catalog from the pack files to repair "
                           "it: Rebuild Catalog in the window, or \u201Cvellumbox rebuild\u201D with the archive\u2019s "
                           "folder.",
                           path)};
}

// Gives a clause, not a sentence: lower case, without a full stop, and with "it" for the archive,
// so the caller's sentence must have named the archive before.
std::string readOnlyReason(StorageAccess storage) {
  // When the storage could be written, the format version is taken as the reason for read-only;
  // any other StorageAccess value is put down to the storage. Call this only for an archive that
  // is in fact open read-only, because a writable one would also get the first answer.
  return storage == StorageAccess::writable ? "a newer version of Vellumbox wrote it"
                                            : "it is kept where nothing can be written";
}

ArchiveError ArchiveError::readOnly() { return {Kind::readOnly, LocalizedMessage("The archive is open read-only")}; }

// Refuses instead of placing a partial hold: a message the index cannot find would stay outside
// the hold and could still be erased. Holds that do not select by words are not what this text is
// about.
ArchiveError ArchiveError::holdNeedsWholeSearchIndex() {
  return {Kind::searchIndexIncomplete,
          LocalizedMessage("A legal hold that selects messages by words cannot be placed or applied while the search "
                           "index cannot find every message holding them (it lacks messages, was written by an earlier "
                           "version or cannot be used here): it would cover too few. Rebuild the search index first "
                           "(Archive \u25B8 Rebuild Search Index), then place the hold. Nothing was changed.")};
}

// The arguments are passed in the reverse of the parameter order, because the sentence names the
// journal's real end first. With recorded 120 and found 95 it says that the journal ends at entry
// 95 but was seen to reach entry 120.
ArchiveError ArchiveError::journalCut(std::int64_t recorded, std::int64_t found) {
  return {Kind::journalDisagrees,
          LocalizedMessage("The audit journal ends at entry %1$@, but the catalog has seen it reach entry %2$@: "
                           "entries were removed from its end. Nothing is erased, released, disposed of or sealed until the "
                           "journal (chain/journal.jsonl) is put back from a backup, or the catalog is rebuilt "
                           "(Archive \u25B8 Rebuild Catalog from Pack Files\u2026) to take the journal as it is.",
                           found, recorded)};
}

// For a journal that does reach the entry last seen, but with another entry in that place. A
// journal that ends before it is the case of journalCut.
ArchiveError ArchiveError::journalReplaced(std::int64_t at) {
  return {Kind::journalDisagrees,
          LocalizedMessage("The audit journal's entry %@ is not the one the catalog has seen there: the journal was "
                           "cut back and written on, or replaced. Nothing is erased, released, disposed of or sealed until the "
                           "journal (chain/journal.jsonl) is put back from a backup, or the catalog is rebuilt "
                           "(Archive \u25B8 Rebuild Catalog from Pack Files\u2026) to take the journal as it is.",
                           at)};
}

// Here the evidence comes from the seals, not from the catalog, so it can also be raised when the
// catalog has no record of the higher entry. %2$@ appears twice because a backup only helps if it
// reaches the sealed entry as well.
ArchiveError ArchiveError::journalBehindSeals(const std::string& seals, std::int64_t sealed, std::int64_t found) {
  return {Kind::journalDisagrees,
          LocalizedMessage("The seal(s) %1$@ sign the audit journal as reaching entry %2$@ with entries this journal "
                           "does not hold; it ends at entry %3$@: it was put back from an older copy, or cut, or "
                           "replaced. Nothing is erased, released, disposed of or sealed until the journal "
                           "(chain/journal.jsonl) is put back from a backup that reaches entry %2$@, or the catalog is "
                           "rebuilt (Archive \u25B8 Rebuild Catalog from Pack Files\u2026) to take the journal as it is.",
                           seals, sealed, found)};
}

// The entry last seen is still there, so neither journalCut nor journalReplaced fits; what fails
// is the chain. `seen` is that entry and `at` is the first one from which the chain does not
// verify.
ArchiveError ArchiveError::journalSpliced(std::int64_t seen, std::int64_t at) {
  return {Kind::journalDisagrees,
          LocalizedMessage("The audit journal holds entry %1$@, the last the catalog has seen, but its chain does not "
                           "verify from entry %2$@ on: entries from elsewhere were added to it. Nothing is erased, "
                           "released, disposed of or sealed until the journal (chain/journal.jsonl) is put back from a "
                           "backup, or the catalog is rebuilt (Archive \u25B8 Rebuild Catalog from Pack Files\u2026) "
                           "to take the journal as it is.",
                           seen, at)};
}

// Blocks erasure and disposal because a hold missing from the catalog could not protect its
// messages. Unlike the cases above, the journal itself is not in doubt, so opening the archive
// again may be enough.
ArchiveError ArchiveError::journalledHoldsNotApplied() {
  return {Kind::journalDisagrees,
          LocalizedMessage("The legal holds the journal records could not be brought into the catalog when the "
                           "archive was opened, so nothing is erased or disposed of. Open the archive again, or "
                           "rebuild the catalog (Archive \u25B8 Rebuild Catalog from Pack Files\u2026).")};
}

// Names disposal alone as stopped, since outdated retention dates bear on what may be disposed of.
// The cure is to recompute them, not to restore or rebuild anything.
ArchiveError ArchiveError::journalledRetentionNotApplied() {
  return {Kind::journalDisagrees,
          LocalizedMessage("The journal records retention classes or dates recomputed after the catalog last saw it "
                           "(a catalog restored from a backup), so nothing is disposed of until they are recomputed "
                           "again: Retention Policy \u25B8 Apply to Archived Messages\u2026")};
}

// `differences` is shown in brackets as the caller worded it. Saving the policy is the way out
// because saving journals it, after which archive.json and the journal agree again.
ArchiveError ArchiveError::policyNotJournalled(const std::string& differences) {
  return {Kind::journalDisagrees,
          LocalizedMessage("archive.json holds another retention policy than the one the journal last records (%@): "
                           "it was put back from a backup or changed by hand. Nothing is disposed of, and retention "
                           "classes and dates are not applied to archived messages, until the policy is checked and "
                           "saved again (Retention Policy \u25B8 Save), which journals it.",
                           differences)};
}

// The text promises that nothing was changed, so it fits only a task refused before it began, not
// one that stopped halfway.
ArchiveError ArchiveError::busy() {
  return {Kind::busy, LocalizedMessage("The archive is busy with another task. Nothing was changed; try again in a "
                                       "moment.")};
}

}  // namespace vb
