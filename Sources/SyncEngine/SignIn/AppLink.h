#pragma once
// The program's own URL scheme and its one link, the focus link, which brings the
// running application forward. The sign-in page links to it; the application checks
// every URL the desktop hands it with isFocus() and then raises its window.
#include <string_view>

namespace vb::AppLink {

inline constexpr std::string_view scheme = "vellumbox";
inline constexpr std::string_view focus = "vellumbox://focus";

// The scheme is exactly "vellumbox" and the host exactly "focus" (a missing host counts
// as empty); path, query and fragment do not matter.
bool isFocus(std::string_view url);

}  // namespace vb::AppLink
