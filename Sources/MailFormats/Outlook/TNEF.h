#pragma once
// What readers need of a TNEF stream (MS-OXTNEF), the "winmail.dat" attachment that
// Outlook and Exchange send: the files inside it with their names and types, the
// plain-text and RTF bodies, the subject and the message class. Never writes TNEF.
//
// Layout (little-endian): signature 0x223E9F78 (4), legacy key (2), then attributes
// back to back, each: level (1: 1 message, 2 attachment), attribute ID (2, the low word
// of the identifier), attribute type (2, ignored), length (4), data, checksum (2,
// ignored). MAPI property blocks (attMsgProps, attAttachment): a count (4), then per
// property its type (2) and identifier (2), for identifiers from 0x8000 a GUID (16), a
// kind (4) and a number (kind 0, 4 bytes) or a UTF-16LE name (4-byte length, padded to
// 4), then the value: strings and binaries as a value count and per value a length and
// the bytes padded to 4; fixed-width values of 4, 8 or 16 bytes.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Foundation/Bytes.h"
#include "Foundation/WorkMeter.h"

namespace vb::TNEF {

inline constexpr std::uint32_t signature = 0x223E9F78;

struct Attachment {
  std::string filename;  // long name, else title, else "attachment-N.bin"
  std::string mimeType;  // lower case when taken from the stream
  Bytes data;
  bool hasLongName = false;  // the name came from PidTagAttachLongFilename
  friend bool operator==(const Attachment&, const Attachment&) = default;
};

struct Content {
  std::vector<Attachment> attachments;  // in stream order
  std::optional<std::string> textBody;
  std::optional<std::string> rtfBody;  // decompressed PidTagRtfCompressed
  std::optional<std::string> subject;
  std::optional<std::string> messageClass;

  // No attachment and no body (subject and class do not count).
  bool isEmpty() const { return attachments.empty() && !textBody && !rtfBody; }
};

// At least four bytes that begin with the signature.
bool looksLikeTNEF(ByteView data);

// "application/ms-tnef" or "application/vnd.ms-tnef" (whole text, any case), else a file
// named "winmail.dat" in any case.
bool isTNEFPart(std::string_view mimeType, const std::optional<std::string>& filename);

// The content of a TNEF part's decoded bytes; nothing when they are not TNEF or hold no
// attachment and no body. A damaged or cut stream ends the reading early and gives what
// was read before. Every attribute and property value read, and every byte kept or
// decoded (texts, files, the RTF body), is charged to the meter; throws only
// WorkMeter::Exhausted, and gives nothing then.
std::optional<Content> parse(ByteView data, WorkMeter& meter);

// The media type of a file name's extension ("application/octet-stream" when unknown).
std::string mimeType(std::string_view fileName);

}  // namespace vb::TNEF
