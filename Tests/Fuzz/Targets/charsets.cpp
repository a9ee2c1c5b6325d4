// Text in a declared charset: the first line is the label, the rest the bytes.
#include "Fuzz/FuzzTarget.h"
#include "MailCore/Charset.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto [label, bytes] = vb::fuzz::splitFirstLine(vb::fuzz::text(data, size));
  vb::Charset::decode(bytes, label);
  return 0;
}
