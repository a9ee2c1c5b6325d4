#pragma once
// Scanning raw mail bytes before their charset is known: pattern search, the split at
// the blank line that ends a header block, byte-for-code-point readings, and the
// one-line preview snippet of a message text.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "Foundation/Bytes.h"

namespace vb {

namespace ASCII {
inline constexpr char cr = 13;
inline constexpr char lf = 10;
inline constexpr char space = 32;
inline constexpr char tab = 9;
inline constexpr char colon = 58;
inline constexpr char hyphen = 45;
}  // namespace ASCII

// A half-open range of byte offsets [lowerBound, upperBound).
struct ByteRange {
  std::size_t lowerBound = 0;
  std::size_t upperBound = 0;

  std::size_t size() const { return upperBound > lowerBound ? upperBound - lowerBound : 0; }
  bool empty() const { return size() == 0; }
  friend bool operator==(const ByteRange&, const ByteRange&) = default;
};

// The first occurrence of `pattern` that begins at or after `from`, as offsets into
// `bytes`; nullopt for an empty pattern or when there is none. Linear in the input
// (memmem), so crafted input cannot make it quadratic.
std::optional<ByteRange> firstRange(ByteView bytes, ByteView pattern, std::size_t from = 0);

struct HeaderAndBody {
  ByteView header;  // the bytes before the blank line
  ByteView body;    // the bytes after it
  // Offset of the body's first byte in the scanned bytes (header.size() + 4 or + 2).
  std::size_t bodyStart = 0;
};

// Splits at the first CR LF CR LF anywhere in the bytes or, only when there is none, at
// the first LF LF. nullopt when neither occurs. The views point into `bytes`.
std::optional<HeaderAndBody> splitHeaderAndBody(ByteView bytes);

// Each byte as the code point of the same value (U+0000…U+00FF), as UTF-8 text.
std::string asciiScalarString(ByteView bytes);
// The ISO 8859-1 reading; the same characters as asciiScalarString.
std::string latin1String(ByteView bytes);

// Each code point of UTF-8 text as one byte when below 256, else "?" (0x3F).
// Ill-formed UTF-8 reads as U+FFFD and so becomes "?".
Bytes latin1Bytes(std::string_view text);

// The text without leading and trailing white space and line ends.
std::string trimmedWhitespace(std::string_view text);

// One-line preview of a message text, at most `limit` user-perceived characters: runs of
// white space and line breaks become one space, the text stops before the first quoted
// line (">") and before a " --" signature separator; soft hyphens and word joiners are
// left out. No ellipsis is added.
std::string collapsedForPreview(std::string_view text, std::size_t limit);

}  // namespace vb
