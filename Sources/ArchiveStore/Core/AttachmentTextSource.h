#pragma once
// The text of one attachment for the full-text index, as ingest asks for it: the
// attachment-text reader of MailFormats (text, HTML, PDF, office documents) with its caps,
// charged to the message's work meter (one for all of its attachments).
#include <optional>
#include <string>

#include "Foundation/Bytes.h"
#include "Foundation/WorkMeter.h"

namespace vb::attachment_text {

// In the order of AttachmentText::Outcome.
enum class Outcome { extracted, noText, unsupported, tooLarge, failed };

struct Result {
  std::string text;
  Outcome outcome = Outcome::unsupported;
};

// The meter all attachments of a message of `messageSize` bytes share.
WorkMeter messageMeter(std::uint64_t messageSize);

// Never fails; tooLarge once the meter is spent.
Result extractAttachmentText(ByteView decoded, const std::optional<std::string>& filename,
                             const std::string& mimeType, WorkMeter& meter);

}  // namespace vb::attachment_text
