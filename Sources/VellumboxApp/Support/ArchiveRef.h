#pragma once
// The value that keys an archive window (which archive, and whether it is the archive's
// main window or a further view of it).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "VellumboxApp/Support/Preferences.h"

namespace vb {

struct ArchiveRef {
  std::string url;        // the archive folder as a file URL ("file:///home/…/Mail.vellumbox")
  std::int64_t view = 0;  // 0: the main window; 1 and up: further views

  // The URL's path, "#" and the view number.
  std::string id() const;
  // {"url": …, "view": …}; fromJSON throws nlohmann::json::exception when either key is
  // missing or of another type.
  nlohmann::json toJSON() const;
  static ArchiveRef fromJSON(const nlohmann::json& value);

  friend bool operator==(const ArchiveRef&, const ArchiveRef&) = default;
};

}  // namespace vb

template <>
struct std::hash<vb::ArchiveRef> {
  std::size_t operator()(const vb::ArchiveRef& ref) const noexcept;
};
