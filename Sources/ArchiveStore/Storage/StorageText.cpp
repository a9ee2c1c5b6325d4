/*
 * Splits byte buffers and converts single-byte text. The two splitters return views into the
 * caller's buffer, which must outlive them; latin1ToUTF8 builds a new string.
 */
#include "ArchiveStore/Storage/StorageText.h"

namespace vb::storage_text {

std::vector<ByteView> splitLines(ByteView bytes) {
  std::vector<ByteView> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t lf = bytes.find('\n', start);
    std::size_t end = lf == ByteView::npos ? bytes.size() : lf;
    ByteView line = bytes.substr(start, end - start);
    // Removes a single CR, so a line ending in CR CR LF keeps one.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (lf == ByteView::npos) break;
    start = lf + 1;
  }
  return lines;
}

std::optional<std::pair<ByteView, ByteView>> splitHeaderAndBody(ByteView bytes) {
  // The whole buffer is searched for this form first, so it wins even over an earlier LF LF.
  std::size_t at = bytes.find("\r\n\r\n");
  if (at != ByteView::npos) return std::make_pair(bytes.substr(0, at), bytes.substr(at + 4));
  at = bytes.find("\n\n");
  if (at != ByteView::npos) return std::make_pair(bytes.substr(0, at), bytes.substr(at + 2));
  return std::nullopt;
}

std::string latin1ToUTF8(ByteView bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char ch : bytes) {
    const auto c = static_cast<std::uint8_t>(ch);
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else {
      // Values from 0x80 up need two bytes: 0xE9 becomes 0xC3 0xA9.
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

}  // namespace vb::storage_text
