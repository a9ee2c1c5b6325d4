#pragma once
// Bytes with a MIME charset label to text. The one place where charset labels are
// interpreted; it never fails.
//
// Converters are strict: bytes that are not valid in a charset make the whole reading
// fail, and the next candidate re-reads the whole input; nothing is repaired character
// by character. The chain for a label L is: L's encoding (the alias table, else ICU's
// registry, else glibc iconv for the few code pages ICU lacks), the extra Chinese
// candidates (GBK and GB 18030 after GB 2312 labels, Big5-HKSCS after Big5), then UTF-8,
// then Windows-1252, then one character per byte.
//
// Windows-1252 and its five undefined bytes (0x81, 0x8D, 0x8F, 0x90, 0x9D): they decode
// to the code points of the same value (U+0081, U+008D, U+008F, U+0090, U+009D), as
// Windows itself and the WHATWG encoding standard do. So Windows-1252 decoding never
// fails, every byte stays recoverable from the text, and a stray undefined byte does
// not turn the rest of a value (its euro signs and curly quotes) into C1 controls. Every
// fallback in the mail model (header values, encoded words, part texts) relies on this.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Foundation/Bytes.h"
#include "Foundation/WorkMeter.h"

namespace vb {

struct Charset {
  // A resolved text encoding: the converter that reads it.
  struct Encoding {
    enum class Backend { utf8, windows1252, icu, iconv };
    Backend backend = Backend::utf8;
    std::string name;  // ICU or iconv converter name ("UTF-8", "windows-1252" for the built-ins)
    friend bool operator==(const Encoding&, const Encoding&) = default;
  };

  // Text from bytes and an optional label. Never fails.
  static std::string decode(ByteView bytes, const std::optional<std::string_view>& charset);
  static std::string decode(ByteView bytes) { return decode(bytes, std::nullopt); }
  // The same text, converted a slice of about a megabyte at a time, with a charge of
  // nothing to the meter between slices: that looks at its cancellation, and throws
  // OperationCancelled once it is cancelled (or Exhausted once it is spent).
  static std::string decode(ByteView bytes, const std::optional<std::string_view>& charset, WorkMeter& meter);
  // One text written in pieces, each with its own label (absent where a piece has none,
  // which is read as decode reads bytes without a label): a run of pieces under one label (compared as
  // normalizedLabel does) is read as one sequence of bytes when that label or UTF-8 reads
  // it, so that a character a sender split across two pieces comes out whole. A run that
  // neither reads is read a piece at a time, as decode reads each piece alone: one bad
  // piece does not send its neighbours to a fallback reading.
  struct Piece {
    Bytes bytes;
    std::optional<std::string> label;
  };
  static std::string decodeJoined(const std::vector<Piece>& pieces);

  // The text of the start of a longer text, for a reader that wants only its beginning:
  // the cut moves back by up to three bytes to end on a whole character, so that a
  // character it splits does not send the start to a fallback reading. With `whole` the
  // bytes are the entire text, read as decode reads them.
  static std::string decodeStart(ByteView start, bool whole, const std::optional<std::string_view>& charset);

  // The encoding a label names: the alias table first, else ICU's charset registry,
  // else glibc iconv; nullopt when nobody knows the name. The label is lower-cased and
  // trimmed, nothing else (quotes stay).
  static std::optional<Encoding> encoding(std::string_view label);

  // Strict decoding with one encoding; nullopt when the bytes are not valid in it. With a
  // meter, it is charged nothing between slices, as decode does.
  static std::optional<std::string> decodeStrictly(ByteView bytes, const Encoding& encoding,
                                                   WorkMeter* meter = nullptr);

  // Windows-1252 with the rule above; never fails but for the meter's charges.
  static std::string decodeWindows1252(ByteView bytes, WorkMeter* meter = nullptr);

  // Lower-cased (full Unicode mapping) and trimmed of white space and line ends.
  static std::string normalizedLabel(std::string_view label);

 private:
  // The label's readings in order; nullopt when none reads the bytes.
  static std::optional<std::string> decodeWithLabel(ByteView bytes, std::string_view label, WorkMeter* meter);
  // decode's reading short of its last resort (Windows-1252); nullopt when only that
  // would read the bytes.
  static std::optional<std::string> decodeReadably(ByteView bytes, const std::optional<std::string_view>& charset,
                                                   WorkMeter* meter);
  static std::string decodeLooking(ByteView bytes, const std::optional<std::string_view>& charset,
                                   WorkMeter* meter);
};

}  // namespace vb
