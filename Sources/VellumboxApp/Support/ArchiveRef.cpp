#include "VellumboxApp/Support/ArchiveRef.h"

#include <array>
#include <nlohmann/json.hpp>

#include "VellumboxApp/Support/Localisation.h"
#include "VellumboxApp/Support/RawValueTable.h"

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
  if (!view.is_number_integer()) throw nlohmann::json::type_error::create(302, "\"view\" must be an integer", &view);
  ref.view = view.get<std::int64_t>();
  return ref;
}

namespace {
constexpr std::array<std::string_view, 3> tabRawValues{"system", "always", "never"};
}

std::string_view rawValue(ArchiveTabPreference preference) {
  return tabRawValues[static_cast<std::size_t>(preference)];
}

std::optional<ArchiveTabPreference> archiveTabPreferenceFromRaw(std::string_view text) {
  return caseForRawValue<ArchiveTabPreference>(tabRawValues, text);
}

std::string label(ArchiveTabPreference preference) {
  switch (preference) {
    case ArchiveTabPreference::system: return translated(VB_TRANSLATE("Vellumbox", "Follow the system setting"));
    case ArchiveTabPreference::always: return translated(VB_TRANSLATE("Vellumbox", "Add a tab"));
    case ArchiveTabPreference::never: return translated(VB_TRANSLATE("Vellumbox", "Open a new window"));
  }
  return {};
}

std::string explanation(ArchiveTabPreference preference) {
  switch (preference) {
    case ArchiveTabPreference::system:
      return translated(VB_TRANSLATE("Vellumbox",
                                     "Linux desktops have no system setting for tabs: each archive opens in a window of "
                                     "its own."));
    case ArchiveTabPreference::always:
      return translated(VB_TRANSLATE("Vellumbox",
                                     "Linux desktops do not group windows as tabs: each archive still opens in a window "
                                     "of its own."));
    case ArchiveTabPreference::never: return translated(VB_TRANSLATE("Vellumbox", "Each archive gets its own window."));
  }
  return {};
}

ArchiveTabPreference currentArchiveTabPreference(const PreferenceStore& store) {
  return archiveTabPreferenceFromRaw(readString(store, prefkey::archiveTabs)).value_or(ArchiveTabPreference::system);
}

}  // namespace vb

std::size_t std::hash<vb::ArchiveRef>::operator()(const vb::ArchiveRef& ref) const noexcept {
  const std::size_t h = std::hash<std::string>{}(ref.url);
  return h ^ (std::hash<std::int64_t>{}(ref.view) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2));
}
