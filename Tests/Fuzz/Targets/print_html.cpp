// A message's HTML made ready for paper: the cleaning of remote references and pictures,
// and its own pictures carried in as data: URLs. The input is the raw message, and also
// the HTML (so that its cid: references can name the message's own parts).
#include "ArchiveStore/Export/MessageReport.h"
#include "Fuzz/FuzzTarget.h"
#include "MailCore/ParsedMessage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input = vb::fuzz::text(data, size);
  const std::string cleaned = vb::MessageReport::withoutRemoteReferences(input);
  (void)vb::MessageReport::withoutImages(input);
  try {
    const vb::ParsedMessage parsed{vb::Bytes(input)};
    // The copies of the pictures are bounded: what comes out stays within the HTML and them.
    constexpr std::int64_t budget = 64 * 1024;
    const std::string embedded = vb::MessageReport::embeddingInlineImages(cleaned, parsed, input, budget);
    if (embedded.size() > cleaned.size() + static_cast<std::size_t>(vb::MessageReport::inlineImageCopiesPerBudget * budget))
      __builtin_trap();
  } catch (const vb::WorkMeter::Exhausted&) {
    // A message that takes more than its size accounts for is not read: that is the meter's answer.
  }
  return 0;
}
