#pragma once
// The progress of a collection run while it goes, and its result.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ArchiveStore/Core/ThroughputMeter.h"
#include "Foundation/Notice.h"

namespace vb {

// A remark of a collection run for the user.
enum class SyncNoteKind {
  none,                // nothing to say yet
  cancelled,           // the run was cancelled
  folderFailed,        // a mailbox could not be collected (the server's or archive's reason)
  reconnecting,        // the connection was lost; signing in again
  uidValidityChanged,  // the server renumbered a mailbox; it is enumerated again
  resuming,            // collection goes on from the first UID not yet archived
  askingAgain,         // messages the server did not send last time are asked for again
  askingAgainRefused,  // messages that came last time and were not archived are asked for again
  fetchingLate,        // messages below the floor that no run took (an interrupted one, or a restore) are fetched
  notSent,             // messages the server listed but did not send
  expunged,            // messages deleted on the server before they were collected
  nothingListed,       // the server listed no messages; the mailbox is left as it is
  membershipsChanged,  // messages gone from or back in a mailbox of the server
  mailboxGone,         // the server no longer lists a mailbox the archive collected
  messageRefused,      // a message was not stored: the archive's or the client's refusal
  messageStalled,      // a message came too slowly; the run went on without it
  partlyListed,        // a message stored whole with its parts or some addresses not in the catalog
};
using SyncNote = Notice<SyncNoteKind>;

namespace syncnote {
SyncNote cancelled();
SyncNote folderFailed(const std::string& folder, const std::string& reason);
SyncNote reconnecting(const std::string& folder, const std::string& host, std::int64_t attempt, std::int64_t attempts);
SyncNote uidValidityChanged(const std::string& folder, std::int64_t from, std::int64_t to);
// `fromArchiveOnly`: the server reports no UIDNEXT, the archive's highest UID decided.
SyncNote resuming(const std::string& folder, std::int64_t uid, bool fromArchiveOnly);
SyncNote askingAgain(const std::string& folder, std::int64_t messages);
SyncNote askingAgainRefused(const std::string& folder, std::int64_t messages);
SyncNote fetchingLate(const std::string& folder, std::int64_t messages);
SyncNote notSent(const std::string& folder, std::int64_t messages);
SyncNote expunged(const std::string& folder, std::int64_t messages);
SyncNote nothingListed(const std::string& folder);
SyncNote membershipsChanged(const std::string& folder, std::int64_t departed, std::int64_t returned);
SyncNote mailboxGone(const std::string& folder, std::int64_t departed);
SyncNote messageRefused(const std::string& why);
SyncNote messageStalled(const std::string& why);
// A message whose fetch ended the session, also when it was asked for alone on a new one.
SyncNote messageEndsSession(const std::string& folder, std::int64_t uid);
SyncNote partlyListed(const std::string& folder, std::int64_t uid, std::int64_t unlistedParts,
                      std::int64_t unlistedAddresses, std::int64_t unlistedHeaderFields);
}  // namespace syncnote

// "NOT ARCHIVED INBOX/2: why": the one line that names a message a run did not store, in
// its mailbox (control characters shown escaped) and its UID or place there.
std::string notArchivedLine(std::string_view folder, std::string_view message, std::string_view why);

// A message the server listed and the archive does not hold after the run: the archive
// refused it, or the client refused the server's answer for it.
struct NotArchivedMessage {
  std::string folder;
  std::int64_t uid = 0;
  std::string reason;
  // Missed as often as a UID is asked for: later runs no longer ask for it.
  bool givenUp = false;
  // notArchivedLine, and for one given up the words that say so.
  std::string line() const;
  friend bool operator==(const NotArchivedMessage&, const NotArchivedMessage&) = default;
};

// A message of a mailbox that the archive did not hold below where the run resumed (an
// interrupted run had stored messages above it) and that this run collected.
struct CollectedLate {
  std::string folder;
  std::int64_t uid = 0;
  friend bool operator==(const CollectedLate&, const CollectedLate&) = default;
};

// "INBOX/2": a message named by its mailbox (control characters shown escaped) and UID.
std::string messageName(std::string_view folder, std::int64_t uid);
// The first 20 names joined by ", ", and ", … and N more" when there were more: how a
// journal entry or a report line names messages, never hiding how many there were.
std::string firstNames(const std::vector<std::string>& names);

struct SyncProgress {
  std::string folder;                     // path of the mailbox being collected
  std::int64_t foldersDone = 0;           // mailboxes finished, failed and cancelled ones included
  std::int64_t foldersTotal = 0;          // mailboxes chosen for the run
  std::int64_t messagesInFolder = 0;      // messages of the current mailbox handed to the archive
  std::int64_t messagesTotalInFolder = 0; // UIDs to fetch in the current mailbox
  std::int64_t stored = 0;                // messages stored as new
  std::int64_t duplicates = 0;            // messages the archive already held
  std::int64_t failed = 0;                // messages the archive refused, plus one per failed mailbox
  std::int64_t partlyListed = 0;          // of the stored: with parts or addresses left out of the catalog
  std::int64_t bytesIn = 0;               // raw size of the messages stored as new
  std::int64_t bytesOut = 0;              // bytes written to the pack files during the run
  SyncNote note;                          // the latest remark for the user
  std::int64_t departed = 0;              // memberships found gone from the server's mailboxes
  std::int64_t returned = 0;              // memberships found back
  std::vector<std::string> failedFolders; // "path: reason" of each mailbox that failed, in order
  std::vector<NotArchivedMessage> notArchived;  // each message not stored, in the order met
  std::vector<CollectedLate> fetchedLate;       // each message collected late, in the order stored
  ThroughputMeter throughput = ThroughputMeter(Date::now());  // started when the value is made

  double messagesPerSecond() const { return throughput.messagesPerSecond(); }
  double bytesPerSecond() const { return throughput.bytesPerSecond(); }
  // Mailboxes done plus the share of the current one, over the mailboxes chosen; 0 before
  // the list is known, never above 1.
  double fraction() const;
  // Counts the current mailbox as done: its share is in foldersDone from now on, so that
  // the fraction never goes back when the next mailbox starts.
  void mailboxDone();
};

}  // namespace vb
