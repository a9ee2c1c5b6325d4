#pragma once
// The product's and its maker's identity, held in this one place: the About box, the
// settings' About pane, the help window and the Help menu read it from here.
#include <optional>
#include <string>

#include "Foundation/Date.h"

namespace vb::Branding {

inline constexpr const char* productName = "Vellumbox";
inline constexpr const char* vendor = "Brackenfield AG";
inline constexpr const char* website = "brackenfield.ch";
inline constexpr const char* websiteURL = "https://brackenfield.ch";
inline constexpr const char* supportURL = websiteURL;
inline constexpr const char* supportEmail = "support@brackenfield.ch";
inline constexpr const char* bundleIdentifier = "ch.brackenfield.vellumbox";

// The marketing version the build stamped in, or "1.0.0" when it stamped none.
std::string version();
// The build number the build stamped in, or "—" when it stamped none.
std::string build();
std::string versionOr(const std::optional<std::string>& stamped);
std::string buildOr(const std::optional<std::string>& stamped);
// "© 2026 Brackenfield AG": the year of `now` in the local time zone, plain digits.
std::string copyright(Date now = Date::now());
// The claim (the same in every interface language), two line feeds, the maker and its web domain.
std::string credits();

}  // namespace vb::Branding
