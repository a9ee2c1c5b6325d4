#pragma once
// A user-visible text: an English format string ("%@", "%1$@", "%%") with its arguments.
// The format is also the key of the interface's translation table.
#include <concepts>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "Foundation/StrictNumber.h"

namespace vb {

namespace detail {
inline std::string describe(std::string_view s) { return std::string(s); }
inline std::string describe(const char* s) { return std::string(s); }
inline std::string describe(const std::string& s) { return s; }
inline std::string describe(bool b) { return b ? "true" : "false"; }
template <std::integral T>
  requires(!std::same_as<T, bool> && !std::same_as<T, char>)
std::string describe(T value) {
  return std::to_string(value);
}
// Doubles as shortest round-trip text; whole numbers keep one decimal ("3.0").
std::string describe(double value);
}  // namespace detail

class LocalizedMessage {
 public:
  LocalizedMessage() = default;
  // Each value is stored as its text at construction time.
  template <typename... Values>
  explicit LocalizedMessage(std::string format, const Values&... values)
      : format_(std::move(format)), arguments_{detail::describe(values)...} {}
  static LocalizedMessage withArguments(std::string format, std::vector<std::string> arguments) {
    LocalizedMessage m;
    m.format_ = std::move(format);
    m.arguments_ = std::move(arguments);
    return m;
  }

  const std::string& format() const { return format_; }
  const std::vector<std::string>& arguments() const { return arguments_; }

  // The English text. Without arguments the format is returned unchanged.
  std::string text() const;
  // The same filling applied to another format (a translation of this one).
  static std::string fill(std::string_view format, const std::vector<std::string>& arguments);

  friend bool operator==(const LocalizedMessage&, const LocalizedMessage&) = default;

 private:
  std::string format_;
  std::vector<std::string> arguments_;
};

// Base of every user-facing error of the engines. what() is the English text.
class TranslatableError : public std::runtime_error {
 public:
  explicit TranslatableError(LocalizedMessage message)
      : std::runtime_error(message.text()), message_(std::move(message)) {}
  const LocalizedMessage& message() const noexcept { return message_; }
  std::string errorDescription() const { return message_.text(); }

 private:
  LocalizedMessage message_;
};

}  // namespace vb

template <>
struct std::hash<vb::LocalizedMessage> {
  std::size_t operator()(const vb::LocalizedMessage& m) const noexcept;
};
