#pragma once
// A small ASN.1 DER writer and reader, just large enough for RFC 3161 time-stamp
// requests and replies: one-byte tags, definite lengths of up to four length bytes.
// The reader never throws; malformed input gives nothing.
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "Foundation/Bytes.h"
#include "Foundation/Date.h"

namespace vb::DER {

// The deepest nesting level firstElement searches.
inline constexpr int maximumDepth = 40;

struct Range {
  std::int64_t lowerBound = 0;
  std::int64_t upperBound = 0;
  std::int64_t count() const { return upperBound - lowerBound; }
  friend bool operator==(const Range&, const Range&) = default;
};

struct Element {
  std::uint8_t tag = 0;  // the whole identifier byte
  std::int64_t start = 0;
  Range contents;
  std::int64_t end = 0;

  bool isConstructed() const { return (tag & 0x20) != 0; }
  Range whole() const { return {start, end}; }
  friend bool operator==(const Element&, const Element&) = default;
};

// Writer
Bytes length(std::uint64_t contentLength);
Bytes encode(std::uint8_t tag, ByteView contents);
Bytes sequence(const std::vector<Bytes>& parts);
// Minimal two's-complement bytes of a value of 0 or more.
Bytes integer(std::uint64_t value);
// The bytes read as an unsigned big-endian magnitude (at least one byte); an empty
// magnitude is written as 0.
Bytes integerFromBytes(ByteView magnitude);
Bytes octetString(ByteView bytes);
Bytes boolean(bool value);
Bytes null();
// Dotted decimal ("2.16.840.1.101.3.4.2.1"); empty bytes for fewer than two arcs or a
// first byte that does not fit.
Bytes objectIdentifier(std::string_view dotted);

// Reader (offsets count from the first byte of `data`)
std::optional<Element> element(ByteView data, std::int64_t at);
std::vector<Element> children(const Element& parent, ByteView data);
std::optional<Element> firstElement(ByteView data, std::uint8_t tag, std::int64_t from,
                                    std::optional<std::int64_t> to, int depth,
                                    const std::function<bool(ByteView)>& where = {});
// Offsets are already the buffer's own indices here; kept for symmetry with callers
// that work with sub-buffers.
inline Range absolute(Range range, ByteView) { return range; }
Bytes body(const Element& element, ByteView data);
std::optional<std::int64_t> integerValue(const Element& element, ByteView data);
// "yyyyMMddHHmmssZ" with an optional fraction of one to three digits, UTC.
std::optional<Date> generalizedTime(const Element& element, ByteView data);

}  // namespace vb::DER
