#include "ArchiveStore/Search/UUID.h"

#include <uuid/uuid.h>

#include <cstring>
#include <string_view>

namespace vb {

UUID UUID::random() {
  uuid_t raw;
  uuid_generate_random(raw);
  UUID id;
  std::memcpy(id.bytes_.data(), raw, id.bytes_.size());
  return id;
}

std::optional<UUID> UUID::fromString(std::string_view text) {
  if (text.size() != 36) return std::nullopt;
  UUID id;
  std::size_t byte = 0;
  for (std::size_t i = 0; i < text.size();) {
    if (i == 8 || i == 13 || i == 18 || i == 23) {
      if (text[i] != '-') return std::nullopt;
      ++i;
      continue;
    }
    int high = -1, low = -1;
    auto digit = [](char c) {
      if (c >= '0' && c <= '9') return c - '0';
      if (c >= 'a' && c <= 'f') return c - 'a' + 10;
      if (c >= 'A' && c <= 'F') return c - 'A' + 10;
      return -1;
    };
    high = digit(text[i]);
    low = digit(text[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    id.bytes_[byte++] = static_cast<std::uint8_t>(high * 16 + low);
    i += 2;
  }
  return id;
}

std::string UUID::uuidString() const {
  uuid_t raw;
  std::memcpy(raw, bytes_.data(), bytes_.size());
  char text[37];
  uuid_unparse_upper(raw, text);
  return text;
}

}  // namespace vb

std::size_t std::hash<vb::UUID>::operator()(const vb::UUID& id) const noexcept {
  return std::hash<std::string_view>{}(
      std::string_view(reinterpret_cast<const char*>(id.bytes().data()), id.bytes().size()));
}
