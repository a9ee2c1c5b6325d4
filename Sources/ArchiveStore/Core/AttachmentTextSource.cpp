#include "ArchiveStore/Core/AttachmentTextSource.h"

#include "MailFormats/Attachments/AttachmentText.h"

namespace vb::attachment_text {

Result extractAttachmentText(ByteView decoded, const std::optional<std::string>& filename, const std::string& mimeType) {
  auto extracted = AttachmentText::extract(decoded, filename, mimeType);
  return {std::move(extracted.text), static_cast<Outcome>(extracted.outcome)};
}

}  // namespace vb::attachment_text
