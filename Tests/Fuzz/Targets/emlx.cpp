// One Apple Mail message file (count line, message, property list in XML or binary
// form), and the same bytes read as a property list alone.
#include "Fuzz/FuzzTarget.h"
#include "MailFormats/Import/EMLX.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = vb::fuzz::text(data, size);
  if (auto parsed = vb::EMLX::parse(bytes)) {
    if (parsed->message.size() > bytes.size()) __builtin_trap();
  }
  // The property list alone, as it would follow any message.
  (void)vb::EMLX::readPropertyList(bytes);
  return 0;
}
