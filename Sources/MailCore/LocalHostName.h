#pragma once
#include <string>

namespace vb {

// The computer's host name for lock records, journal entries and reports; read once
// per process. "unknown" when the system gives none.
struct LocalHostName {
  static const std::string& current();
  // The rule applied to what gethostname returned (exposed for tests).
  static std::string fromSystemAnswer(bool succeeded, const char* buffer, std::size_t capacity);
};

// The login user name of the effective user ("unknown" when there is none); looked up once
// per effective user.
std::string currentUserName();

}  // namespace vb
