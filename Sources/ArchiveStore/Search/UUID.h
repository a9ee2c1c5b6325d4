#pragma once
// A 128-bit identifier of a filter group, a rule or a smart folder, written as 36
// characters: 32 upper-case hexadecimal digits in groups of 8, 4, 4, 4 and 12.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vb {

class UUID {
 public:
  // A fresh random (version 4) identifier.
  static UUID random();
  // The 8-4-4-4-12 text in either letter case; nothing for any other text.
  static std::optional<UUID> fromString(std::string_view text);

  std::string uuidString() const;  // upper case
  const std::array<std::uint8_t, 16>& bytes() const { return bytes_; }

  friend bool operator==(const UUID&, const UUID&) = default;

 private:
  std::array<std::uint8_t, 16> bytes_{};
};

}  // namespace vb

template <>
struct std::hash<vb::UUID> {
  std::size_t operator()(const vb::UUID& id) const noexcept;
};
