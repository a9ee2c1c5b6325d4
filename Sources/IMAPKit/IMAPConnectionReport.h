#pragma once
// What the connection test learned: reached, encrypted, signed in, which mailboxes with
// how many messages, warnings, and the diagnosis of the step that failed.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "IMAPKit/IMAPValues.h"

namespace vb {

struct IMAPConnectionReport {
  bool succeeded = false;
  std::string greeting;
  std::vector<std::string> capabilities;  // sorted
  bool usesTLS = false;
  std::string host;
  std::uint16_t port = 0;
  std::vector<IMAPFolder> folders;  // the selectable mailboxes, in listed order
  std::map<std::string, std::int64_t> messageCounts;
  std::map<std::string, std::int64_t> unseenCounts;
  std::optional<std::int64_t> inboxMessages;
  std::optional<std::int64_t> inboxUnseen;
  std::optional<std::int64_t> totalMessages;
  std::vector<std::string> warnings;
  std::optional<std::string> acceptedUsername;
  std::optional<std::string> failure;
  std::optional<IMAPDiagnostic> diagnostic;
  bool reachedServer = false;
  bool completedTLS = false;
  bool authenticated = false;
  IMAPAccessMode accessMode = IMAPAccessMode::readOnly;

  // Most mailboxes whose STATUS is asked and answered in one test.
  static constexpr std::size_t maximumStatusAnswers = 200;

  // "Signed in to host. N mailboxes, opened read-only." or the failure.
  std::string summary() const;
};

}  // namespace vb
