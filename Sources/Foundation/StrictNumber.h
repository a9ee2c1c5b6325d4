#pragma once
// Strict parsing of numbers from outside input: the whole text must be the number.
// No leading or trailing space, no "+", no "0x", no locale; out of range is a failure,
// never a clamp or a wrap.
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace vb {

// Decimal digits with an optional leading "-" for signed types.
template <typename T>
std::optional<T> parseInteger(std::string_view text) {
  static_assert(std::is_integral_v<T> && !std::is_same_v<T, bool>);
  if (text.empty()) return std::nullopt;
  std::size_t digitsStart = (text[0] == '-') ? 1 : 0;
  if (digitsStart == 1 && !std::is_signed_v<T>) return std::nullopt;
  if (digitsStart == text.size()) return std::nullopt;
  for (std::size_t i = digitsStart; i < text.size(); ++i)
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
  T value{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
  if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// A double from outside input turned toward zero into T: nothing for NaN, an infinity or a
// value whose whole part T cannot hold (where a plain cast would be undefined).
template <typename T>
std::optional<T> truncatedInteger(double value) {
  static_assert(std::is_integral_v<T> && !std::is_same_v<T, bool>);
  const double end = std::ldexp(1.0, std::numeric_limits<T>::digits);  // one past the largest
  const double start = std::is_signed_v<T> ? -end : -1.0;              // the smallest, or one before 0
  if (!std::isfinite(value) || value >= end || (std::is_signed_v<T> ? value < start : value <= start))
    return std::nullopt;
  return static_cast<T>(value);
}

// The same for a value that must be whole: nothing for a fraction too.
template <typename T>
std::optional<T> wholeInteger(double value) {
  if (value != std::trunc(value)) return std::nullopt;
  return truncatedInteger<T>(value);
}

// A finite decimal number ("-1.5", "2e3"); nan, inf and hex floats are refused.
std::optional<double> parseFiniteDouble(std::string_view text);

// Shortest text that reads back as the same double, independent of the process locale.
std::string formatDouble(double value);
// Fixed-point with the given number of decimals ("%.6f" without the locale).
std::string formatFixed(double value, int decimals);

}  // namespace vb
