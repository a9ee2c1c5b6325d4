/*
 * Unpacks the compressed rich-text body of an Outlook item and reduces RTF to plain text.
 * decompress() checks the header, then either takes a stored payload as it is or replays literals
 * and dictionary references, and decodes the bytes to text at the end. The dictionary lives only
 * for one call, and work is charged to the caller's meter as output is made. strip() is
 * independent of it and leaves the RTF parsing to RTFEncapsulatedHTML::Reader.
 */
#include "MailFormats/Outlook/CompressedRTF.h"

#include <algorithm>

#include "Foundation/Unicode.h"
#include "MailCore/Charset.h"
#include "MailCore/HTMLText.h"
#include "MailFormats/Outlook/RTFEncapsulatedHTML.h"

namespace vb {

namespace {

constexpr std::uint32_t compressedType = 0x75465A4C;  // "LZFu"
constexpr std::uint32_t storedType = 0x414C454D;      // "MELA"
constexpr std::size_t headerSize = 16;
constexpr std::size_t dictionarySize = 4096;
// References count from the end of this text, so a dictionary of another length would shift each
// of them.
static_assert(CompressedRTF::initialDictionary.size() == 207);

std::uint32_t readUInt32(ByteView data, std::size_t offset) {
  if (offset > data.size() || data.size() - offset < 4) return 0;
  return readLE32(data.data() + offset);
}

std::optional<std::string> decodeRTFBytes(ByteView bytes, WorkMeter& meter) {
  // Empty output becomes nullopt, so callers never get an empty text.
  if (bytes.empty()) return std::nullopt;
  std::string text = Charset::decode(bytes);
  meter.charge(text.size());
  return text;
}

}  // namespace

std::optional<std::string> CompressedRTF::decompress(ByteView data, WorkMeter& meter) {
  if (data.size() < headerSize) return std::nullopt;
  const std::uint32_t rawSize = readUInt32(data, 4);
  const std::uint32_t type = readUInt32(data, 8);
  const ByteView payload = data.substr(headerSize);

  // A cut-short or damaged body still gives the RTF read so far: losing it all would hide the rest.
  if (type == storedType) return decodeRTFBytes(payload.substr(0, rawSize), meter);
  if (type != compressedType) return std::nullopt;

  std::array<char, dictionarySize> dictionary{};
  std::copy(initialDictionary.begin(), initialDictionary.end(), dictionary.begin());
  std::size_t write = initialDictionary.size();
  Bytes out;
  // RAWSIZE is only a claim, so the payload also limits the reservation. Eight is the greatest
  // growth: a control byte with eight references takes 17 bytes and makes at most 8 × 17 = 136.
  out.reserve(std::min<std::size_t>(std::max<std::size_t>(rawSize, 1024), 8 * payload.size() + 1024));

  // Output and dictionary must advance together, since later references point at bytes written
  // here.
  auto put = [&](char c) {
    out.push_back(c);
    dictionary[write] = c;
    write = (write + 1) % dictionarySize;
  };
  std::size_t in = 0;
  bool complete = false;  // the end marker or RAWSIZE reached
  while (!complete && in < payload.size() && out.size() < rawSize) {
    const auto control = static_cast<std::uint8_t>(payload[in++]);
    for (int bit = 0; bit < 8 && !complete; ++bit) {
      if (out.size() >= rawSize) {
        complete = true;
        break;
      }
      if ((control & (1u << bit)) == 0) {
        if (in >= payload.size()) break;
        meter.charge(1);
        put(payload[in++]);
        continue;
      }
      // A single leftover byte ends this group; the outer loop then takes it for a control byte,
      // finds nothing behind it and stops without output.
      if (payload.size() - in < 2) break;
      const unsigned token = (static_cast<std::uint8_t>(payload[in]) << 8) | static_cast<std::uint8_t>(payload[in + 1]);
      in += 2;
      // Token 0x0003 has offset 0 and length 3 + 2 = 5, which copies "{\rtf" from the initial
      // text. As the first token, 0x0CF0 would be the end mark: its offset 207 is the starting
      // write position.
      std::size_t offset = token >> 4;
      const std::size_t length = (token & 0x0F) + 2;
      if (offset == write) {
        complete = true;
        break;
      }
      meter.charge(length);
      // One byte at a time, so that a reference may overlap what it writes.
      for (std::size_t k = 0; k < length; ++k) {
        put(dictionary[offset]);
        offset = (offset + 1) % dictionarySize;
      }
    }
  }
  return decodeRTFBytes(out, meter);
}

std::string RTFText::strip(std::string_view rtf) {
  return HTMLText::collapse(
      RTFEncapsulatedHTML::Reader(unicode::decodeUTF8(rtf), RTFEncapsulatedHTML::Mode::text).run());
}

}  // namespace vb
