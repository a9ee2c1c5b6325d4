/*
 * Asks the operating system for the host name and the effective user's name, with "unknown" for a
 * failed lookup; successful answers stay in function-local statics.
 */
#include "MailCore/LocalHostName.h"

#include <pwd.h>
#include <unistd.h>

#include <cstring>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "Foundation/Unicode.h"

namespace vb {

std::string LocalHostName::fromSystemAnswer(bool succeeded, const char* buffer, std::size_t capacity) {
  if (!succeeded) return "unknown";
  // A truncated host name may lack its terminating null, so the scan stops at capacity.
  std::size_t length = strnlen(buffer, capacity);
  std::string name = unicode::repairUTF8(std::string_view(buffer, length));
  return name.empty() ? "unknown" : name;
}

const std::string& LocalHostName::current() {
  static const std::string name = [] {
    std::vector<char> buffer(1025, '\0');
    bool ok = gethostname(buffer.data(), buffer.size()) == 0;
    return fromSystemAnswer(ok, buffer.data(), buffer.size());
  }();
  return name;
}

std::string currentUserName() {
  // Every journal entry names its actor: the user database is asked once per effective
  // user, not once per entry.
  static std::mutex mutex;
  static std::optional<std::pair<uid_t, std::string>> known;
  const uid_t user = geteuid();
  std::lock_guard lock(mutex);
  if (known && known->first == user) return known->second;
  struct passwd entry {};
  struct passwd* result = nullptr;
  std::vector<char> buffer(16384);
  // A user without an entry gives 0 with a null result. This "unknown" is not kept: the next call
  // asks again.
  if (getpwuid_r(user, &entry, buffer.data(), buffer.size(), &result) != 0 || !result || !result->pw_name)
    return "unknown";
  // Copies the name out of the local buffer, replacing any previous user's entry.
  known.emplace(user, result->pw_name);
  return known->second;
}

}  // namespace vb
