#include "ArchiveStore/Core/AttachmentTextSource.h"

#include "Foundation/Unicode.h"

namespace vb::attachment_text {

namespace {
constexpr std::size_t maximumInput = 16 * 1024 * 1024;
}

Result extractAttachmentText(ByteView decoded, const std::optional<std::string>&, const std::string& mimeType) {
  std::string type = unicode::asciiLowercased(mimeType);
  if (type.rfind("image/", 0) == 0) return {"", Outcome::noText};
  if (type.rfind("text/", 0) != 0) return {"", Outcome::unsupported};
  if (decoded.size() > maximumInput) return {"", Outcome::tooLarge};
  std::string text = unicode::repairUTF8(decoded);
  if (unicode::trimmed(text).empty()) return {"", Outcome::noText};
  return {std::move(text), Outcome::extracted};
}

}  // namespace vb::attachment_text
