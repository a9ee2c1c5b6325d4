/*
 * Compares parsed parts, not the whole text, so an unparsable URL gives false.
 */
#include "SyncEngine/SignIn/AppLink.h"

#include "MailCore/URLParts.h"

namespace vb::AppLink {

bool isFocus(std::string_view url) {
  auto parts = URLParts::parse(url);
  return parts && parts->scheme == scheme && parts->host.value_or("") == "focus";
}

}  // namespace vb::AppLink
