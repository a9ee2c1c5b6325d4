#pragma once
// How a copy already in a destination mailbox is recognised when messages are uploaded,
// migrated or restored: by its Message-ID, or by its size when it has none. Two different
// messages can share a fingerprint, so a mailbox's fingerprints are counted, not merely
// collected.
#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Foundation/Bytes.h"
#include "IMAPKit/IMAPClient.h"

namespace vb::transfer {

// "id:" + the Message-ID when a non-empty one is known, else "size:" + the size in bytes.
std::string fingerprint(const std::optional<std::string>& messageID, std::int64_t size);
// The fingerprint of a message about to be sent, its size counted as a server counts it
// (RFC822.SIZE, every line ending CR LF): a message of bare LF line ends is recognised in a
// mailbox that holds it, and not appended again on every rerun.
std::string fingerprint(const std::optional<std::string>& messageID, ByteView message);
// The size a server gives a message of these bytes: a bare LF counts as CR LF.
std::int64_t countedSize(ByteView message);

// How many messages of each fingerprint a mailbox holds.
using Fingerprints = std::map<std::string, std::int64_t>;

// What a destination mailbox held before a transfer, and what the transfer put there. A
// message is left out only for a copy the mailbox held before the run: of the messages
// that share a fingerprint, as many are taken for already there as the mailbox held
// copies of it, and the rest are copied. A rerun after an interruption thus copies what
// the first run did not, and two different messages are never taken for one.
class DestinationLedger {
 public:
  explicit DestinationLedger(Fingerprints before = {}) : unmatched_(before), held_(std::move(before)) {}
  // True when a copy the mailbox held before the run, not yet matched by an earlier
  // message, stands for this one; that copy is then used up.
  bool alreadyThere(const std::string& print);
  // The transfer put one message with this fingerprint there.
  void appended(const std::string& print) { ++held_[print]; }
  // After the server cut the session while a message with this fingerprint was being
  // appended: whether the mailbox, looked at again (`now`), holds one more of it than the
  // ledger knows of. That copy is then the message's, and counted as appended.
  bool landed(const std::string& print, const Fingerprints& now);

 private:
  Fingerprints unmatched_;  // copies held before the run that no message stood for yet
  Fingerprints held_;       // copies held before the run, and those the run put there
};

// The UIDs of the selected mailbox's messages within the dates, ascending and each once: a
// server that names a UID twice does not have its message copied or counted twice.
std::vector<std::int64_t> messagesIn(IMAPClient& client, std::optional<Date> since = std::nullopt,
                                     std::optional<Date> before = std::nullopt);

// How a mailbox's fingerprints are asked for: in rounds of at most 500 UIDs, envelopes and
// then Message-IDs in each (a migration); or every Message-ID and then every envelope (an
// upload). The fingerprints are the same either way.
enum class LookUp { inRounds, messageIDsFirst };

// The fingerprints of the messages with these UIDs in the mailbox selected on `client`:
// envelopes and Message-IDs only, never bodies, in batches of 200.
Fingerprints fingerprintsOf(IMAPClient& client, const std::vector<std::int64_t>& uids,
                            LookUp lookUp = LookUp::inRounds);

// The fingerprints of what the mailbox holds, named as its commandName(). A mailbox that
// cannot be opened counts as empty: what is copied into it is not tested for duplicates. A
// cancel of the client's token is thrown on (IMAPError::cancelled), and so is the loss of
// the connection.
Fingerprints fingerprintsInMailbox(IMAPClient& client, const IMAPFolder& mailbox, LookUp lookUp = LookUp::inRounds);

// The server's hierarchy delimiter (a plain LIST "" ""), or "/" when it names none. Throws
// IMAPError::cancelled and the loss of the connection; other refusals give "/".
std::string hierarchyDelimiter(IMAPClient& client);

// `path`, its levels separated by `from`, with `to` between them instead. A level that holds
// `to` itself becomes two levels: IMAP has no way to keep it whole.
std::string withDelimiter(std::string path, char from, char to);

// The words for a mailbox name the server refused because it holds "/" where the server
// separates levels with another character: "this server separates levels with '.': write
// Old.2025" for the name `typed` as the user wrote it. Nothing when the delimiter is "/" or
// `typed` has no "/".
std::optional<std::string> separatorAdvice(const std::string& typed, char delimiter);

// A destination mailbox that cannot be had; what() says why.
class DestinationRefused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Creates the destination mailbox when it is missing and gives fingerprintsInMailbox. When
// it can be neither created nor opened and separatorAdvice(typed, delimiter) explains why,
// throws DestinationRefused with that advice.
Fingerprints fingerprintsInDestination(IMAPClient& client, const IMAPFolder& mailbox, const std::string& typed = {},
                                       char delimiter = '/', LookUp lookUp = LookUp::inRounds);

}  // namespace vb::transfer
