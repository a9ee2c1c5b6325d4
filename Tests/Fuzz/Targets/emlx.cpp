// One Apple Mail message file (count line, message, property list in XML or binary
// form), and the same bytes read as a property list alone.
#include "Fuzz/FuzzTarget.h"
#include "MailFormats/Import/EMLX.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = vb::fuzz::text(data, size);
  vb::WorkMeter file("the message file", size);
  if (auto parsed = vb::EMLX::parse(bytes, file)) {
    if (parsed->message.size() > bytes.size()) __builtin_trap();
  }
  // The property list alone, as it would follow any message.
  vb::WorkMeter list("the property list", size);
  try {
    (void)vb::EMLX::readPropertyList(bytes, list);
  } catch (const vb::WorkMeter::Exhausted&) {
  }
  return 0;
}
