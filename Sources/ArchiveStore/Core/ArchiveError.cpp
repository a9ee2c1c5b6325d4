#include "ArchiveStore/Core/ArchiveError.h"

namespace vb {

namespace {
std::string shortHash(const std::string& hash) { return hash.substr(0, 12); }
}  // namespace

ArchiveError ArchiveError::notAnArchive(const std::string& path) {
  return {Kind::notAnArchive, LocalizedMessage("%@ is not a Vellumbox archive", path)};
}

ArchiveError ArchiveError::destinationNotEmpty(const std::string& path) {
  return {Kind::destinationNotEmpty,
          LocalizedMessage("There is already something at %@. An archive is a folder of its own: choose a name that "
                           "is not in use, or move what is there out of the way first.",
                           path)};
}

ArchiveError ArchiveError::versionUnsupported(std::int64_t version, std::int64_t needs, std::int64_t have) {
  return {Kind::versionUnsupported,
          LocalizedMessage("This archive is in format version %1$@ and needs a build that understands version %2$@; "
                           "this one understands %3$@. Open it with a newer Vellumbox \u2014 the archive is intact, "
                           "this build simply cannot read it correctly and will not guess.",
                           version, needs, have)};
}

ArchiveError ArchiveError::lockedByAnother(const std::optional<std::string>& holder) {
  std::string where = holder ? " It is open in " + *holder + "." : std::string();
  ArchiveError error{Kind::lockedByAnother,
                     LocalizedMessage("This archive is already open for writing.%@ Close it there, or open a "
                                      "read-only copy to look without changing anything.",
                                      where)};
  error.holder_ = holder;
  return error;
}

ArchiveError ArchiveError::lockUnavailable(const std::string& reason) {
  return {Kind::lockUnavailable,
          LocalizedMessage("The archive could not be locked: %@. Archives on network shares often cannot be locked "
                           "reliably \u2014 keep the archive on a local disk.",
                           reason)};
}

ArchiveError ArchiveError::messageMissing(std::int64_t messageID) {
  return {Kind::messageMissing, LocalizedMessage("Message %@ is not in the catalog", messageID)};
}

ArchiveError ArchiveError::erased(std::int64_t messageID) {
  return {Kind::erased, LocalizedMessage("Message %@ was erased; its content key has been destroyed", messageID)};
}

ArchiveError ArchiveError::onLegalHold(std::int64_t messageID) {
  return {Kind::onLegalHold, LocalizedMessage("Message %@ is under an active legal hold", messageID)};
}

ArchiveError ArchiveError::blobMissing(const std::string& blobHash) {
  return {Kind::blobMissing, LocalizedMessage("Attachment blob %@ is missing from the pack files", shortHash(blobHash))};
}

ArchiveError ArchiveError::blobErased(const std::string& blobHash) {
  return {Kind::blobErased, LocalizedMessage("Attachment %@ was erased; its key no longer exists", shortHash(blobHash))};
}

ArchiveError ArchiveError::keyUnreadable(std::int64_t messageID) {
  return {Kind::keyUnreadable,
          LocalizedMessage("The content key of message %@ cannot be read from the key store, which looks damaged. The "
                           "message was not erased and its record is untouched: restore keys/content-keys.sqlite from a "
                           "backup of this archive to read it again.",
                           messageID)};
}

ArchiveError ArchiveError::blobKeyUnreadable(const std::string& blobHash) {
  return {Kind::keyUnreadable,
          LocalizedMessage("The content key of attachment %@ cannot be read from the key store "
                           "keys/content-keys.sqlite, which looks damaged. The attachment was not erased and its record "
                           "is untouched: restore keys/content-keys.sqlite from a backup of this archive to read it again.",
                           shortHash(blobHash))};
}

ArchiveError ArchiveError::contentMismatch(std::int64_t messageID) {
  return {Kind::contentMismatch,
          LocalizedMessage("Message %@ could not be read correctly: the bytes found do not match its SHA-256 digest, so "
                           "the catalog or the pack file is damaged. Nothing was shown in its place; rebuilding the "
                           "catalog from the packs (Rebuild Catalog from Pack Files in the window, or \u201Cvellumbox "
                           "rebuild\u201D) or restoring a backup repairs it.",
                           messageID)};
}

ArchiveError ArchiveError::recordNotOpened(std::int64_t messageID, const std::string& where) {
  return {Kind::contentMismatch,
          LocalizedMessage("Message %1$@ could not be opened: its record (%2$@) does not open with the message\u2019s "
                           "own content key and the SHA-256 digest its catalog row names. The master key is intact (it "
                           "opened this message\u2019s key), so the catalog row or the pack file is damaged. Nothing was "
                           "shown in its place; rebuilding the catalog from the packs (Rebuild Catalog from Pack Files "
                           "in the window, or \u201Cvellumbox rebuild\u201D) or restoring a backup repairs it.",
                           messageID, where)};
}

ArchiveError ArchiveError::keyStoreDamaged(const std::string& path) {
  return {Kind::keyStoreDamaged,
          LocalizedMessage("The content-key store %@ is damaged and cannot be opened for writing. Its keys are the "
                           "only way to read the encrypted messages, so nothing was changed. Keep a copy of the archive "
                           "folder, then restore keys/content-keys.sqlite from a backup of this archive, or repair the "
                           "archive by rebuilding its catalog (Rebuild Catalog in the window, or \u201Cvellumbox "
                           "rebuild\u201D): the repair keeps every key that can still be read, keeps the damaged file "
                           "aside in the folder keys and reports the messages whose keys are lost.",
                           path)};
}

ArchiveError ArchiveError::keyStoreLost(const std::string& path) {
  return {Kind::keyStoreLost,
          LocalizedMessage("The content-key store %@ is missing or empty, although the archive holds encrypted "
                           "messages that only its keys can open. The archive was not opened "
                           "for writing and nothing was stored. Restore keys/content-keys.sqlite from a backup of this "
                           "archive (with its -wal file, if the backup has one), then open the archive again.",
                           path)};
}

ArchiveError ArchiveError::keyStoreNotOwn(const std::string& path) {
  return {Kind::keyStoreLost,
          LocalizedMessage("The content-key store %@ is not this archive\u2019s own: it lacks the keys of the "
                           "archive\u2019s encrypted messages, or its keys do not open them (it belongs to another "
                           "archive, or was re-created empty). The archive was not opened for writing and nothing was "
                           "stored. Restore keys/content-keys.sqlite from a backup of this archive (with its -wal "
                           "file, if the backup has one), then open the archive again.",
                           path)};
}

ArchiveError ArchiveError::masterKeyNotOwn(const std::string& path) {
  return {Kind::keyStoreLost,
          LocalizedMessage("The master key %@ is not this archive\u2019s own: it opens none of the content keys "
                           "in keys/content-keys.sqlite (it belongs to another archive). The archive was not opened "
                           "for writing and nothing was stored. Restore keys/master.key from a backup of this "
                           "archive, then open the archive again.",
                           path)};
}

ArchiveError ArchiveError::keysDoNotMatch(const std::string& keyStore, const std::string& masterKey) {
  return {Kind::keyStoreLost,
          LocalizedMessage("The master key %2$@ opens none of the content keys in %1$@: one of the two files belongs "
                           "to another archive. The archive was not opened for writing and nothing was stored. "
                           "Restore keys/content-keys.sqlite and keys/master.key from the same backup of this "
                           "archive, then open the archive again.",
                           keyStore, masterKey)};
}

ArchiveError ArchiveError::erasureNotFinished(const std::string& messageIDs, ErasureHoldup holdup,
                                              const std::string& what) {
  ArchiveError error = erasureNotFinishedText(messageIDs, holdup, what);
  error.erasureHoldup_ = holdup;
  error.heldIn_ = what;
  return error;
}

ArchiveError ArchiveError::erasureNotFinishedText(const std::string& messageIDs, ErasureHoldup holdup,
                                                  const std::string& what) {
  switch (holdup) {
    case ErasureHoldup::readers:
      return {Kind::erasureNotFinished,
              LocalizedMessage("The erasure of message(s) %1$@ is not finished: they can no longer be read or found, "
                               "but their former bytes are still in %2$@, which another window or program kept "
                               "reading. The erasure is completed when nothing reads the archive any more: when it is "
                               "closed, next opened or erases again.",
                               messageIDs, what)};
    case ErasureHoldup::keyStoreDamaged:
      return {Kind::erasureNotFinished,
              LocalizedMessage("The erasure of message(s) %@ is not finished: they can no longer be read or found, but "
                               "the key store keys/content-keys.sqlite is damaged, so the bytes of their deleted keys "
                               "cannot be removed from its files. Keep a copy of the archive folder, then restore "
                               "keys/content-keys.sqlite from a backup of this archive: the erasure is completed when "
                               "the archive is next opened.",
                               messageIDs)};
    case ErasureHoldup::failed:
      break;
  }
  return {Kind::erasureNotFinished,
          LocalizedMessage("The erasure of message(s) %1$@ is not finished: they can no longer be read or found, but "
                           "their former bytes are still in %2$@. It is tried again when the archive is closed or next "
                           "opened.",
                           messageIDs, what)};
}

ArchiveError ArchiveError::catalogLost(const std::string& path) {
  return {Kind::catalogLost,
          LocalizedMessage("The catalog of the archive %@ is missing or empty, although its journal records stored "
                           "messages. The messages are still in the pack files and nothing was changed. Rebuild the "
                           "catalog from the pack files to make them visible again: run \u201Cvellumbox rebuild\u201D "
                           "with the archive\u2019s folder.",
                           path)};
}

ArchiveError ArchiveError::catalogDamaged(const std::string& path) {
  return {Kind::catalogDamaged,
          LocalizedMessage("The catalog of the archive %@ is damaged and cannot be read. The messages are still in "
                           "the pack files and nothing was changed. Rebuild the catalog from the pack files to repair "
                           "it: Rebuild Catalog in the window, or \u201Cvellumbox rebuild\u201D with the archive\u2019s "
                           "folder.",
                           path)};
}

std::string readOnlyReason(StorageAccess storage) {
  return storage == StorageAccess::writable ? "a newer version of Vellumbox wrote it"
                                            : "it is kept where nothing can be written";
}

ArchiveError ArchiveError::readOnly() { return {Kind::readOnly, LocalizedMessage("The archive is open read-only")}; }

ArchiveError ArchiveError::holdNeedsWholeSearchIndex() {
  return {Kind::searchIndexIncomplete,
          LocalizedMessage("A legal hold that selects messages by words cannot be placed or applied while the search "
                           "index cannot find every message holding them (it lacks messages, was written by an earlier "
                           "version or cannot be used here): it would cover too few. Rebuild the search index first "
                           "(Archive \u25B8 Rebuild Search Index), then place the hold. Nothing was changed.")};
}

ArchiveError ArchiveError::busy() {
  return {Kind::busy, LocalizedMessage("The archive is busy with another task. Nothing was changed; try again in a "
                                       "moment.")};
}

}  // namespace vb
