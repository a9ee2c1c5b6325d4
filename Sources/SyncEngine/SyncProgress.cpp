/*
 * Turns the counters of a collection run into a fraction and words its remarks, journal lines and
 * lists of names. The functions in syncnote each pair a kind with a localizable message, which
 * keeps text and arguments apart, while the "NOT ARCHIVED" lines are finished English strings.
 * Names in those lines pass through the log helpers first, so that each stays on one line. Apart
 * from mailboxDone(), which moves the counters on, nothing here changes a run's state.
 */
#include "SyncEngine/SyncProgress.h"

#include <algorithm>

#include "ArchiveStore/Catalog/Catalog.h"
#include "ArchiveStore/Core/IngestSummary.h"
#include "Foundation/Log.h"

namespace vb {

double SyncProgress::fraction() const {
  if (foldersTotal < 1) return 0;
  // An empty mailbox, or one whose total is not known yet, contributes nothing; this also avoids
  // dividing by zero.
  const double current = messagesTotalInFolder < 1 ? 0.0
                                                   : static_cast<double>(messagesInFolder) /
                                                         static_cast<double>(messagesTotalInFolder);
  // With 2 of 4 mailboxes done and 50 of 200 messages in the third, this is (2 + 0.25) / 4 =
  // 0.5625. The cap holds the result at 1 should the counters run past their totals.
  return std::min(1.0, (static_cast<double>(foldersDone) + current) / static_cast<double>(foldersTotal));
}

// Both steps belong together: if messagesInFolder kept its value, a finished mailbox would count
// twice. After the third of 4 mailboxes with 200 of 200 messages, the fraction would be (3 + 1) /
// 4 = 1 instead of 0.75.
void SyncProgress::mailboxDone() {
  ++foldersDone;
  messagesInFolder = 0;
}

std::string notArchivedLine(std::string_view folder, std::string_view message, std::string_view why) {
  return "NOT ARCHIVED " + log::oneLine(folder) + "/" + log::oneLine(message) + ": " + log::readableLine(why);
}

std::string messageName(std::string_view folder, std::int64_t uid) {
  return log::oneLine(folder) + "/" + std::to_string(uid);
}

// Exactly 20 names are listed without a tail; 23 names give the first 20 followed by ", … and 3
// more".
std::string firstNames(const std::vector<std::string>& names) {
  constexpr std::size_t named = 20;
  std::string text;
  for (std::size_t i = 0; i < names.size() && i < named; ++i) text += (i ? ", " : "") + names[i];
  return names.size() > named ? text + ", \u2026 and " + std::to_string(names.size() - named) + " more" : text;
}

std::string NotArchivedMessage::line() const {
  std::string text = notArchivedLine(folder, std::to_string(uid), reason);
  // The number of attempts comes from the catalog's own limit, so the sentence stays true when
  // that limit changes.
  if (givenUp)
    text += " \u2014 given up after " + std::to_string(Catalog::maximumFetchAttempts) +
            " attempts: no collection asks for it again until you ask for it again in the account's history";
  return text;
}

namespace syncnote {

namespace {
SyncNote note(SyncNoteKind kind, LocalizedMessage message) { return SyncNote{kind, std::move(message)}; }
}  // namespace

SyncNote cancelled() { return note(SyncNoteKind::cancelled, LocalizedMessage("cancelled")); }

SyncNote folderFailed(const std::string& folder, const std::string& reason) {
  return note(SyncNoteKind::folderFailed, LocalizedMessage("%1$@: %2$@", folder, reason));
}

SyncNote reconnecting(const std::string& folder, const std::string& host, std::int64_t attempt, std::int64_t attempts) {
  // The numbered placeholders refer to the arguments by position, so a translation may reorder
  // them; the arguments here must keep the order the numbers give.
  return note(SyncNoteKind::reconnecting,
              LocalizedMessage("%1$@: the connection to %2$@ was lost \u2014 reconnecting (attempt %3$@ of %4$@)",
                               folder, host, attempt, attempts));
}

SyncNote uidValidityChanged(const std::string& folder, std::int64_t from, std::int64_t to) {
  return note(SyncNoteKind::uidValidityChanged,
              LocalizedMessage("%1$@: UIDVALIDITY changed (%2$@ \u2192 %3$@), re-enumerating", folder, from, to));
}

SyncNote resuming(const std::string& folder, std::int64_t uid, bool fromArchiveOnly) {
  // The kind is the same in both cases; only the wording tells the user that the starting UID came
  // from the archive.
  if (fromArchiveOnly)
    return note(SyncNoteKind::resuming,
                LocalizedMessage("%1$@: resuming at UID %2$@ from the archive \u2014 this server does not report "
                                 "UIDNEXT",
                                 folder, uid));
  return note(SyncNoteKind::resuming, LocalizedMessage("%1$@: resuming at UID %2$@", folder, uid));
}

SyncNote askingAgain(const std::string& folder, std::int64_t messages) {
  return note(SyncNoteKind::askingAgain,
              LocalizedMessage("%1$@: asking again for %2$@ message(s) the server did not send", folder, messages));
}

SyncNote askingAgainRefused(const std::string& folder, std::int64_t messages) {
  return note(SyncNoteKind::askingAgainRefused,
              LocalizedMessage("%1$@: asking again for %2$@ message(s) that came but were not archived (refused or "
                               "too slow)",
                               folder, messages));
}

SyncNote fetchingLate(const std::string& folder, std::int64_t messages) {
  return note(SyncNoteKind::fetchingLate,
              LocalizedMessage("%1$@: fetching %2$@ message(s) below UIDs already archived that no collection "
                               "took (an interrupted one left them out, or newer ones were put into the mailbox "
                               "first, as a restore does)",
                               folder, messages));
}

SyncNote notSent(const std::string& folder, std::int64_t messages) {
  return note(SyncNoteKind::notSent,
              LocalizedMessage("%1$@: %2$@ message(s) the server listed but did not send \u2014 asking again next "
                               "time",
                               folder, messages));
}

SyncNote expunged(const std::string& folder, std::int64_t messages) {
  return note(SyncNoteKind::expunged,
              LocalizedMessage("%1$@: %2$@ message(s) deleted on the server before they were collected \u2014 no "
                               "longer asked for",
                               folder, messages));
}

SyncNote nothingListed(const std::string& folder) {
  return note(SyncNoteKind::nothingListed,
              LocalizedMessage("%@: server listed no messages, leaving the mailbox as it is", folder));
}

SyncNote membershipsChanged(const std::string& folder, std::int64_t departed, std::int64_t returned) {
  // The second count appears only when something came back: 3 departed and 0 returned gives "3 no
  // longer here", 0 and 2 gives "0 no longer here, 2 back".
  if (returned > 0)
    return note(SyncNoteKind::membershipsChanged,
                LocalizedMessage("%1$@: %2$@ no longer here, %3$@ back", folder, departed, returned));
  return note(SyncNoteKind::membershipsChanged, LocalizedMessage("%1$@: %2$@ no longer here", folder, departed));
}

SyncNote mailboxGone(const std::string& folder, std::int64_t departed) {
  return note(SyncNoteKind::mailboxGone,
              LocalizedMessage("%1$@: the server no longer lists this mailbox \u2014 %2$@ no longer here", folder,
                               departed));
}

// The reason is passed as an argument and not as the pattern, so a percent sign in it is not taken
// for a placeholder.
SyncNote messageRefused(const std::string& why) { return note(SyncNoteKind::messageRefused, LocalizedMessage("%@", why)); }

SyncNote messageStalled(const std::string& why) { return note(SyncNoteKind::messageStalled, LocalizedMessage("%@", why)); }

// Shares the kind messageRefused with the function of that name, so code that looks at the kind
// alone cannot tell the two apart.
SyncNote messageEndsSession(const std::string& folder, std::int64_t uid) {
  return note(SyncNoteKind::messageRefused,
              LocalizedMessage("%1$@, UID %2$@: the server ends the connection each time it is asked for it", folder,
                               uid));
}

// Only the message of the import's note is taken and given this module's kind. For UID 7 in INBOX
// the message is named "INBOX, UID 7".
SyncNote partlyListed(const std::string& folder, std::int64_t uid, std::int64_t unlistedParts,
                      std::int64_t unlistedAddresses, std::int64_t unlistedHeaderFields) {
  // The import's words, the message named by its mailbox and UID.
  return note(SyncNoteKind::partlyListed, importnote::partlyListed(folder + ", UID " + std::to_string(uid), unlistedParts,
                                                                   unlistedAddresses, unlistedHeaderFields)
                                              .message);
}

}  // namespace syncnote

}  // namespace vb
