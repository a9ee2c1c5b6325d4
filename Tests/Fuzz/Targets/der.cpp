// The DER reader: every element, child and value the time-stamp code asks for.
#include "Foundation/DER.h"
#include "Fuzz/FuzzTarget.h"

namespace {

void walk(const vb::DER::Element& element, vb::ByteView data, int depth) {
  vb::DER::body(element, data);
  vb::DER::integerValue(element, data);
  vb::DER::generalizedTime(element, data);
  if (!element.isConstructed() || depth > 16) return;
  for (const vb::DER::Element& child : vb::DER::children(element, data)) walk(child, data, depth + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const vb::ByteView bytes = vb::fuzz::text(data, size);
  if (auto root = vb::DER::element(bytes, 0)) walk(*root, bytes, 0);
  vb::DER::firstElement(bytes, 0x04, 0, std::nullopt, 8);
  return 0;
}
