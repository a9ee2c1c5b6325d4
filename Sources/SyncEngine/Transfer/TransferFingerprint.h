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

// Creates the destination mailbox when it is missing and gives the fingerprints of what it
// holds; both commands name it as the mailbox's commandName(). A mailbox that cannot be opened counts as empty: what is copied into it is not
// tested for duplicates. A cancel of the client's token is thrown on (IMAPError::cancelled).
std::set<std::string> fingerprintsInDestination(IMAPClient& client, const IMAPFolder& mailbox);

}  // namespace vb::transfer
