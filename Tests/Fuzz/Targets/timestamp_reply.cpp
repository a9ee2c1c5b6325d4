// A time-stamp authority's reply: the first 32 bytes are the digest that was sent.
#include "Compliance/Journal/Timestamp.h"
#include "Fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 32) return 0;
  const vb::ByteView input = vb::fuzz::text(data, size);
  try {
    vb::TimestampAuthority::readReply(input.substr(32), input.substr(0, 32), "https://tsa.invalid", std::nullopt);
  } catch (const vb::TimestampError&) {
  }
  return 0;
}
