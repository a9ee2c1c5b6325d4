/*
 * Splits bytes into separate hex strings by encoding one-byte slices; empty input gives an empty
 * list.
 */
#include "VellumboxApp/Support/HexBytes.h"

namespace vb {

std::vector<std::string> hexByteTexts(ByteView bytes) {
  std::vector<std::string> texts;
  texts.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) texts.push_back(hexEncode(bytes.substr(i, 1)));
  return texts;
}

}  // namespace vb
