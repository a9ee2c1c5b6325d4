#include "SyncEngine/Transfer/TransferFingerprint.h"

#include <algorithm>

namespace vb::transfer {

std::string fingerprint(const std::optional<std::string>& messageID, std::int64_t size) {
  if (messageID && !messageID->empty()) return "id:" + *messageID;
  return "size:" + std::to_string(size);
}

bool DestinationLedger::alreadyThere(const std::string& print) {
  auto found = unmatched_.find(print);
  if (found == unmatched_.end() || found->second < 1) return false;
  --found->second;
  return true;
}

bool DestinationLedger::landed(const std::string& print, const Fingerprints& now) {
  const auto there = now.find(print);
  std::int64_t& known = held_[print];
  if (there == now.end() || there->second <= known) return false;
  ++known;
  return true;
}

Fingerprints fingerprintsOf(IMAPClient& client, const std::vector<std::int64_t>& uids) {
  constexpr std::size_t round = 500, batch = 200;
  Fingerprints fingerprints;
  for (std::size_t start = 0; start < uids.size(); start += round) {
    std::vector<std::int64_t> chunk(uids.begin() + static_cast<std::ptrdiff_t>(start),
                                    uids.begin() + static_cast<std::ptrdiff_t>(std::min(uids.size(), start + round)));
    std::vector<IMAPClient::Envelope> envelopes = client.fetchEnvelopes(chunk, batch);
    std::map<std::int64_t, std::string> messageIDs = client.fetchMessageIDs(chunk, batch);
    for (const IMAPClient::Envelope& envelope : envelopes) {
      auto found = messageIDs.find(envelope.uid);
      ++fingerprints[fingerprint(found == messageIDs.end() ? std::nullopt : std::optional(found->second),
                                 envelope.size)];
    }
  }
  return fingerprints;
}

Fingerprints fingerprintsInMailbox(IMAPClient& client, const IMAPFolder& mailbox) {
  std::optional<IMAPMailboxStatus> status;
  try {
    status = client.select(mailbox, true);
  } catch (const IMAPError& error) {
    if (IMAPError::isCancellation(error) || client.connectionLost()) throw;
  }
  if (!status || status->messages == 0) return {};
  return fingerprintsOf(client, client.searchUIDs(std::nullopt, std::nullopt, std::nullopt));
}

std::string hierarchyDelimiter(IMAPClient& client) {
  try {
    for (const IMAPFolder& root : client.listFolders("", ""))
      if (!root.delimiter.empty()) return root.delimiter.substr(0, 1);
  } catch (const IMAPError& error) {
    if (IMAPError::isCancellation(error) || client.connectionLost()) throw;
  }
  return "/";
}

std::string withDelimiter(std::string path, char from, char to) {
  // Both are ASCII: neither occurs inside a UTF-8 sequence or a modified UTF-7 run.
  if (from != to) std::replace(path.begin(), path.end(), from, to);
  return path;
}

Fingerprints fingerprintsInDestination(IMAPClient& client, const IMAPFolder& mailbox) {
  client.createFolder(mailbox);
  return fingerprintsInMailbox(client, mailbox);
}

}  // namespace vb::transfer
