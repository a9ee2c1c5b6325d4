/*
 * Builds the text identity, the JSON form and the hash of an archive window's key from its two
 * fields, URL and view number.
 */
#include "VellumboxApp/Support/ArchiveRef.h"

#include <nlohmann/json.hpp>

namespace vb {

namespace {
constexpr std::string_view filePrefix = "file://";
}

std::string ArchiveRef::id() const {
  std::string path = url.rfind(filePrefix, 0) == 0 ? url.substr(filePrefix.size()) : url;
  return path + "#" + std::to_string(view);
}

nlohmann::json ArchiveRef::toJSON() const { return nlohmann::json{{"url", url}, {"view", view}}; }

ArchiveRef ArchiveRef::fromJSON(const nlohmann::json& value) {
  ArchiveRef ref;
  ref.url = value.at("url").get<std::string>();
  const nlohmann::json& view = value.at("view");
  // get() would convert 1.5 to 1 without complaint, so other number types are refused first.
  if (!view.is_number_integer()) throw nlohmann::json::type_error::create(302, "\"view\" must be an integer", &view);
  ref.view = view.get<std::int64_t>();
  return ref;
}

}  // namespace vb

std::size_t std::hash<vb::ArchiveRef>::operator()(const vb::ArchiveRef& ref) const noexcept {
  const std::size_t h = std::hash<std::string>{}(ref.url);
  // Both fields enter the hash, in step with operator==.
  return h ^ (std::hash<std::int64_t>{}(ref.view) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2));
}
