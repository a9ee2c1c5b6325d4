#include "ArchiveStore/Core/AttachmentTextSource.h"

#include "MailFormats/Attachments/AttachmentText.h"

namespace vb::attachment_text {

WorkMeter messageMeter(std::uint64_t messageSize) {
  return WorkMeter("the message's attachments", messageSize, AttachmentText::messageWorkBudget);
}

Result extractAttachmentText(ByteView decoded, const std::optional<std::string>& filename, const std::string& mimeType,
                             WorkMeter& meter) {
  auto extracted = AttachmentText::extract(decoded, filename, mimeType, meter);
  return {std::move(extracted.text), static_cast<Outcome>(extracted.outcome)};
}

}  // namespace vb::attachment_text
