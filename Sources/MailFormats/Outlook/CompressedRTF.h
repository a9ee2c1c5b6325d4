#pragma once
// The rich-text body of Outlook items (PidTagRtfCompressed) back as RTF text, and RTF as
// plain text.
//
// Compressed RTF (MS-OXRTFCP): a 16-byte header of little-endian 32-bit fields, then
// the payload.
//
//   0   COMPSIZE   not read: the end of the given bytes bounds the payload
//   4   RAWSIZE    the size of the RTF
//   8   COMPTYPE   "LZFu" (0x75465A4C, compressed) or "MELA" (0x414C454D, stored)
//   12  CRC        not checked: a damaged stream shows in its size and end marker
//
// LZFu payload: a control byte, then for each of its bits (lowest first) a literal byte
// (bit 0) or a big-endian 16-bit reference (bit 1): a 12-bit offset into a 4096-byte
// circular dictionary that starts with a fixed 207-byte text, and a 4-bit length + 2. A
// reference to the current write position marks the end.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "Foundation/Bytes.h"
#include "Foundation/WorkMeter.h"

namespace vb {

namespace CompressedRTF {

inline constexpr std::string_view initialDictionary =
    "{\\rtf1\\ansi\\mac\\deff0\\deftab720{\\fonttbl;}{\\f0\\fnil \\froman \\fswiss \\fmodern \\fscript "
    "\\fdecor MS Sans SerifSymbolArialTimes New RomanCourier{\\colortbl\\red0\\green0\\blue0\r\n\\par "
    "\\pard\\plain\\f0\\fs20\\b\\i\\u\\tab\\tx";

// The RTF text, or nullopt: for fewer than 16 bytes, an unknown COMPTYPE, and when
// nothing was produced. A stream that ends before RAWSIZE bytes and its end marker gives
// the text made so far. Decompression stops once RAWSIZE bytes are made; the reference
// that reaches it is copied whole, so up to 16 bytes may lie beyond. A stored payload is
// cut to RAWSIZE. Bytes are read as UTF-8, else Windows-1252. Every byte made and the text
// are charged to the meter; throws only WorkMeter::Exhausted, and gives no text then.
std::optional<std::string> decompress(ByteView data, WorkMeter& meter);

}  // namespace CompressedRTF

namespace RTFText {

// The visible text of RTF: paragraphs as lines, every line trimmed (no-break spaces
// read as blanks), runs of empty lines shortened to one, none at either end. Never fails.
std::string strip(std::string_view rtf);

}  // namespace RTFText

}  // namespace vb
