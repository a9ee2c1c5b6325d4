/*
 * Turns the outcomes of an import into notes for the user, each a kind that code can test plus a
 * translatable message. Texts that come from a reader or from the archive are passed through as
 * they are, while failures of a file or disk get a fixed explanation with advice. A caller that
 * caught an exception can classify it with fileFailureOf and hand the result to notStored, which
 * picks the wording. Nothing here counts or keeps notes.
 */
#include "ArchiveStore/Core/IngestSummary.h"

#include "Foundation/Log.h"
#include "Foundation/SQLiteDatabase.h"

namespace vb::importnote {

namespace {
ImportNote note(ImportNoteKind kind, LocalizedMessage message) { return ImportNote{kind, std::move(message)}; }
}  // namespace

ImportNote notMail(const std::string& item) {
  return note(ImportNoteKind::notMail, LocalizedMessage("%@: not a mail message", item));
}

// The text goes in as an argument of "%@" rather than as the format itself, so a percent sign in a
// file name is not taken for a placeholder.
ImportNote unreadable(const std::string& readersText) {
  return note(ImportNoteKind::unreadable, LocalizedMessage("%@", readersText));
}

ImportNote unreadable(const MessageImporter::Unread& item) {
  return item.said ? note(ImportNoteKind::unreadable, *item.said) : unreadable(item.report);
}

// Has the same fallback from said to report as unreadable, but cannot call it, since that would
// give the note the wrong kind.
ImportNote leftOut(const MessageImporter::Unread& item) {
  return note(ImportNoteKind::leftOut, item.said ? *item.said : LocalizedMessage("%@", item.report));
}

ImportNote emptyMessage(const std::string& item) {
  return note(ImportNoteKind::emptyMessage, LocalizedMessage("%@: empty or unreadable message", item));
}

ImportNote notStored(const std::string& item, const std::string& why, fileio::IOError::Kind failure) {
  using Kind = fileio::IOError::Kind;
  // The notes for the specific kinds leave `why` out, so the log is the one place here that keeps
  // the technical cause. For Kind::other the note itself carries it and nothing is logged.
  if (failure != Kind::other) log::error("import", item + " was not stored: " + why);
  switch (failure) {
    case Kind::noSpace:
      return note(ImportNoteKind::noSpace,
                  LocalizedMessage("%@ was not stored: the disk is full. Everything stored before it is intact; "
                                   "free some space and import again.",
                                   item));
    case Kind::noPermission:
      return note(ImportNoteKind::noPermission,
                  LocalizedMessage("%@ was not stored: the archive's files may not be written (no permission). "
                                   "Everything stored before it is intact; check the permissions of the archive "
                                   "folder.",
                                   item));
    case Kind::notFound:
      return note(ImportNoteKind::notFound,
                  LocalizedMessage("%@ was not stored: a file of the archive is missing. Everything stored before "
                                   "it is intact; check that the archive's disk is still attached.",
                                   item));
    case Kind::readOnlyFileSystem:
      return note(ImportNoteKind::readOnlyFileSystem,
                  LocalizedMessage("%@ was not stored: the archive's disk is read-only. Everything stored before it "
                                   "is intact; open the archive from a writable disk.",
                                   item));
    // Leaves the switch for the general note below. With no default label, a compiler that checks
    // switches over enums can point out a newly added Kind; until it gets a case, it too ends in
    // the general note.
    case Kind::other: break;
  }
  // Shows `why` alone, without `item`, so the text passed in has to identify the message itself.
  return note(ImportNoteKind::notStored, LocalizedMessage("%@", why));
}

ImportNote batchNotCommitted(std::int64_t lost, const std::string& why) {
  return note(ImportNoteKind::batchNotCommitted,
              LocalizedMessage("%1$@ messages were not stored: the catalog did not commit their batch (%2$@)", lost,
                               why));
}

// Expects at least one count above zero: the caller decides whether a note is due, and this only
// chooses its wording.
ImportNote partlyListed(const std::string& item, std::int64_t unlistedParts, std::int64_t unlistedAddresses,
                        std::int64_t unlistedHeaderFields) {
  // Has to be tested first, because the branches below look at parts and addresses only. With 2
  // parts, 0 addresses and 5 header fields, the next branch would report the 2 parts and lose the
  // 5 fields. Here all three counts are given, zeros included.
  if (unlistedHeaderFields > 0)
    return note(ImportNoteKind::partlyListed,
                LocalizedMessage("%1$@: stored whole; beyond what the archive lists of one message, %2$@ parts, %3$@ "
                                 "addresses and %4$@ header fields are not listed",
                                 item, unlistedParts, unlistedAddresses, unlistedHeaderFields));
  // From here on there are no header fields to report: 3 parts and 0 addresses end here, 0 and 7
  // in the next branch, and 3 and 7 in the last note, which names both.
  if (unlistedAddresses == 0)
    return note(ImportNoteKind::partlyListed,
                LocalizedMessage("%1$@: stored without %2$@ of its parts listed, more than the archive lists of one "
                                 "message; the text of those parts is not searched",
                                 item, unlistedParts));
  if (unlistedParts == 0)
    return note(ImportNoteKind::partlyListed,
                LocalizedMessage("%1$@: stored without %2$@ of its addresses listed, more than the archive lists of "
                                 "one message",
                                 item, unlistedAddresses));
  return note(ImportNoteKind::partlyListed,
              LocalizedMessage("%1$@: stored without %2$@ of its parts and %3$@ of its addresses listed, more than "
                               "the archive lists of one message; the text of those parts is not searched",
                               item, unlistedParts, unlistedAddresses));
}

ImportNote attachmentLeftOut(const std::string& readersText) {
  return note(ImportNoteKind::attachmentLeftOut, LocalizedMessage("%@", readersText));
}

std::string partlyListedCount(std::int64_t messages) {
  return std::to_string(messages) + " stored without all their parts or addresses listed";
}

// Tests the dynamic type, so pass the exception as caught by reference; a copy sliced to
// std::exception would always give other. The pointer form of dynamic_cast yields null on a
// mismatch instead of throwing.
fileio::IOError::Kind fileFailureOf(const std::exception& error) {
  if (const auto* file = dynamic_cast<const fileio::IOError*>(&error)) return file->kind();
  // Only a full disk is singled out among SQLite errors. Any other one becomes Kind::other, and
  // notStored then shows the error's own text instead of advice about the disk.
  if (const auto* sqlite = dynamic_cast<const SQLiteError*>(&error); sqlite && sqlite->diskFull())
    return fileio::IOError::Kind::noSpace;
  return fileio::IOError::Kind::other;
}

}  // namespace vb::importnote
