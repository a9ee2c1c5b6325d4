#include "VellumboxApp/Support/HexBytes.h"

namespace vb {

std::vector<std::string> hexByteTexts(ByteView bytes) {
  static constexpr char digits[] = "0123456789abcdef";
  std::vector<std::string> texts;
  texts.reserve(bytes.size());
  for (unsigned char byte : bytes) texts.push_back({digits[byte >> 4], digits[byte & 0x0F]});
  return texts;
}

}  // namespace vb
