#include "SyncEngine/Transfer/TransferFingerprint.h"

#include <algorithm>

namespace vb::transfer {

std::string fingerprint(const std::optional<std::string>& messageID, std::int64_t size) {
  if (messageID && !messageID->empty()) return "id:" + *messageID;
  return "size:" + std::to_string(size);
}

std::int64_t countedSize(ByteView message) {
  std::int64_t size = static_cast<std::int64_t>(message.size());
  for (std::size_t i = message.find('\n'); i != ByteView::npos; i = message.find('\n', i + 1))
    if (i == 0 || message[i - 1] != '\r') ++size;
  return size;
}

std::string fingerprint(const std::optional<std::string>& messageID, ByteView message) {
  return fingerprint(messageID, countedSize(message));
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

std::vector<std::int64_t> messagesIn(IMAPClient& client, std::optional<Date> since, std::optional<Date> before) {
  std::vector<std::int64_t> uids = client.searchUIDs(since, before, std::nullopt);
  uids.erase(std::unique(uids.begin(), uids.end()), uids.end());
  return uids;
}

Fingerprints fingerprintsOf(IMAPClient& client, const std::vector<std::int64_t>& uids, LookUp lookUp) {
  constexpr std::size_t batch = 200;
  const std::size_t round = lookUp == LookUp::inRounds ? 500 : std::max<std::size_t>(uids.size(), 1);
  Fingerprints fingerprints;
  for (std::size_t start = 0; start < uids.size(); start += round) {
    std::vector<std::int64_t> chunk(uids.begin() + static_cast<std::ptrdiff_t>(start),
                                    uids.begin() + static_cast<std::ptrdiff_t>(std::min(uids.size(), start + round)));
    std::map<std::int64_t, std::string> messageIDs;
    if (lookUp == LookUp::messageIDsFirst) messageIDs = client.fetchMessageIDs(chunk, batch);
    std::vector<IMAPClient::Envelope> envelopes = client.fetchEnvelopes(chunk, batch);
    if (lookUp == LookUp::inRounds) messageIDs = client.fetchMessageIDs(chunk, batch);
    for (const IMAPClient::Envelope& envelope : envelopes) {
      auto found = messageIDs.find(envelope.uid);
      ++fingerprints[fingerprint(found == messageIDs.end() ? std::nullopt : std::optional(found->second),
                                 envelope.size)];
    }
  }
  return fingerprints;
}

namespace {

// The mailbox opened read-only, or nothing when the server refuses it.
std::optional<IMAPMailboxStatus> opened(IMAPClient& client, const IMAPFolder& mailbox) {
  try {
    return client.select(mailbox, true);
  } catch (const IMAPError& error) {
    if (IMAPError::isCancellation(error) || client.connectionLost()) throw;
  }
  return std::nullopt;
}

Fingerprints heldIn(IMAPClient& client, const std::optional<IMAPMailboxStatus>& status, LookUp lookUp) {
  if (!status || status->messages == 0) return {};
  return fingerprintsOf(client, messagesIn(client), lookUp);
}

}  // namespace

Fingerprints fingerprintsInMailbox(IMAPClient& client, const IMAPFolder& mailbox, LookUp lookUp) {
  return heldIn(client, opened(client, mailbox), lookUp);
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

std::optional<std::string> separatorAdvice(const std::string& typed, char delimiter) {
  if (delimiter == '/' || typed.find('/') == std::string::npos) return std::nullopt;
  return std::string("this server separates levels with '") + delimiter + "': write " +
         withDelimiter(typed, '/', delimiter);
}

Fingerprints fingerprintsInDestination(IMAPClient& client, const IMAPFolder& mailbox, const std::string& typed,
                                       char delimiter, LookUp lookUp) {
  client.createFolder(mailbox);
  const std::optional<IMAPMailboxStatus> status = opened(client, mailbox);
  if (!status)
    if (std::optional<std::string> advice = separatorAdvice(typed, delimiter)) throw DestinationRefused(*advice);
  return heldIn(client, status, lookUp);
}

}  // namespace vb::transfer
