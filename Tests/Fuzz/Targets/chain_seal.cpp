// A seal file of the journal's hash chain.
#include "Compliance/Journal/ChainSeal.h"
#include "Fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    vb::ChainSeal::fromFileText(vb::fuzz::text(data, size)).fileText();
  } catch (const vb::ChainSeal::DecodingError&) {
  }
  return 0;
}
