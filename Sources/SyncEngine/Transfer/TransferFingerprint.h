#pragma once
// How a copy already in a destination mailbox is recognised when messages are uploaded or
// migrated: by its Message-ID, or by its size when it has none.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "IMAPKit/IMAPClient.h"

namespace vb::transfer {

// "id:" + the Message-ID when a non-empty one is known, else "size:" + the size in bytes.
std::string fingerprint(const std::optional<std::string>& messageID, std::int64_t size);

// The fingerprints of the messages with these UIDs in the mailbox selected on `client`:
// envelopes and Message-IDs only, never bodies, in batches of 200, at most 500 UIDs a round.
std::set<std::string> fingerprintsOf(IMAPClient& client, const std::vector<std::int64_t>& uids);

// The fingerprints of what the mailbox holds, named as its commandName(). A mailbox that
// cannot be opened counts as empty: what is copied into it is not tested for duplicates. A
// cancel of the client's token is thrown on (IMAPError::cancelled), and so is the loss of
// the connection.
std::set<std::string> fingerprintsInMailbox(IMAPClient& client, const IMAPFolder& mailbox);

// The server's hierarchy delimiter (LIST "" ""), or "/" when it names none. Throws
// IMAPError::cancelled and the loss of the connection; other refusals give "/".
std::string hierarchyDelimiter(IMAPClient& client);

// `path`, its levels separated by `from`, with `to` between them instead. A level that holds
// `to` itself becomes two levels: IMAP has no way to keep it whole.
std::string withDelimiter(std::string path, char from, char to);

// Creates the destination mailbox when it is missing and gives fingerprintsInMailbox.
std::set<std::string> fingerprintsInDestination(IMAPClient& client, const IMAPFolder& mailbox);

}  // namespace vb::transfer
