#pragma once
// The text of one attachment for the full-text index, as ingest asks for it. This is the
// least the archive needs: text parts give their text, pictures give none, everything
// else is reported as not supported. A full extractor (PDF, office documents) replaces
// the body of extractAttachmentText without changing its callers.
#include <optional>
#include <string>

#include "Foundation/Bytes.h"

namespace vb::attachment_text {

enum class Outcome { extracted, noText, unsupported, tooLarge, failed };

struct Result {
  std::string text;
  Outcome outcome = Outcome::unsupported;
};

// Never fails.
Result extractAttachmentText(ByteView decoded, const std::optional<std::string>& filename,
                             const std::string& mimeType);

}  // namespace vb::attachment_text
