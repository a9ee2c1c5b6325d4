#pragma once
// The raw values of a small enumeration held in declaration order: the case whose raw
// value equals a text exactly (letter case included), or none.
#include <array>
#include <optional>
#include <string_view>

namespace vb {

template <class E, std::size_t N>
std::optional<E> caseForRawValue(const std::array<std::string_view, N>& rawValues, std::string_view text) {
  for (std::size_t i = 0; i < N; ++i)
    if (rawValues[i] == text) return static_cast<E>(i);
  return std::nullopt;
}

}  // namespace vb
