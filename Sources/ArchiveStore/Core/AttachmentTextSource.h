#pragma once
// The text of one attachment for the full-text index, as ingest asks for it: the
// attachment-text reader of MailFormats (text, HTML, PDF, office documents) with its caps.
#include <optional>
#include <string>

#include "Foundation/Bytes.h"

namespace vb::attachment_text {

// In the order of AttachmentText::Outcome.
enum class Outcome { extracted, noText, unsupported, tooLarge, failed };

struct Result {
  std::string text;
  Outcome outcome = Outcome::unsupported;
};

// Never fails.
Result extractAttachmentText(ByteView decoded, const std::optional<std::string>& filename,
                             const std::string& mimeType);

}  // namespace vb::attachment_text
