#pragma once
// An account's saved connection and collection scope: the JSON text in the `settings`
// column of its catalog row, which lets the account be collected later without asking
// the user anything. Only what an unattended run needs is here: reading the text,
// writing it (for callers that record an account) and the server it names.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Foundation/Date.h"
#include "IMAPKit/IMAPValues.h"

namespace vb {

struct SyncSettings {
  std::string host;
  std::uint16_t port = 993;
  bool useTLS = true;
  std::string username;
  std::vector<std::string> includeFolders;
  std::vector<std::string> excludeFolders;
  bool sinceEnabled = false;
  std::optional<Date> since;
  bool beforeEnabled = false;
  std::optional<Date> before;
  std::vector<std::string> exactFolders;

  // Sorted keys, no white space, dates as seconds since 1970, absent dates left out.
  std::string encoded() const;
  // Nothing for a text that is not that form: a required key missing, a port outside
  // 0–65535 or written as text, a value of the wrong type. Extra keys are ignored.
  static std::optional<SyncSettings> decode(std::string_view json);

  // Where to connect: never an untrusted certificate, 60 seconds of patience.
  IMAPServer server() const;
  // The date bounds a collection applies: each only while its switch is on.
  std::optional<Date> effectiveSince() const { return sinceEnabled ? since : std::nullopt; }
  std::optional<Date> effectiveBefore() const { return beforeEnabled ? before : std::nullopt; }
  // Move tracking is reliable only over the whole mailbox, so only without date bounds.
  bool trackMailboxMoves() const { return !effectiveSince() && !effectiveBefore(); }
};

}  // namespace vb
