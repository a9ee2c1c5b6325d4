#pragma once
// The base64 work that mail bodies, attachment blobs and stored keys share: writing the
// standard padded form into a buffer the caller owns, and the lenient decoding that mail
// bodies need. Both run a whole group of four characters at a time, since attachments
// make base64 one of the largest costs of an import.
#include <cstddef>

#include "Foundation/Bytes.h"

namespace vb::base64 {

// Characters of the standard padded encoding of n bytes.
constexpr std::size_t encodedLength(std::size_t n) { return (n + 2) / 3 * 4; }

// Writes exactly encodedLength(bytes.size()) characters of standard padded base64 to out.
void encodeInto(ByteView bytes, char* out);

enum class Alphabet {
  standard,              // A–Z a–z 0–9 + /
  standardAndURLSafe,    // also "-" for 62 and "_" for 63, mixed freely
};

// Skips every byte outside the alphabet, stops at the first "=", and turns a final group
// of 2 or 3 characters into 1 or 2 bytes (a single left-over character gives nothing).
// Never fails.
Bytes decodeLenient(ByteView text, Alphabet alphabet);

}  // namespace vb::base64
