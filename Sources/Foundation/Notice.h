#pragma once
// A note or error that reaches a user: a kind that callers can act on without reading
// text, and the message that says it, which the interface shows in the user's language.
#include <ostream>
#include <string>

#include "Foundation/LocalizedMessage.h"

namespace vb {

template <typename Kind>
struct Notice {
  Kind kind{};
  LocalizedMessage message;

  // The English text.
  std::string text() const { return message.text(); }
  bool empty() const { return message.format().empty(); }
  friend bool operator==(const Notice&, const Notice&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Notice& notice) { return out << notice.text(); }
};

}  // namespace vb
