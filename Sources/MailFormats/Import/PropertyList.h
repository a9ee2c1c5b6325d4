#pragma once
// A reader of property lists in Apple's XML form and binary form ("bplist00"), written
// for the few hundred bytes Apple Mail appends to each message file. It reads every kind
// of value the two forms carry except UIDs and sets, and never trusts the file: offsets,
// counts and sizes are checked before use, nesting is bounded, and objects that the
// binary form shares between containers are charged to the caller's work meter each
// time they are copied out, so a small list cannot expand into a large one.
//
// Binary form, as read:
//
//   | where              | content                                                    |
//   |--------------------|------------------------------------------------------------|
//   | bytes 0-7          | "bplist00"                                                 |
//   | objects            | a marker byte each: type in the high nibble, a small count  |
//   |                    | or size in the low one (15: an integer object follows)     |
//   | offset table       | one big-endian offset per object                           |
//   | last 32 bytes      | 6 unused, offset size, reference size, object count (8),   |
//   |                    | top object (8), offset table start (8), all big-endian     |
//
// Markers: 0x08/0x09 false/true, 0x1n integer of 2^n bytes, 0x2n real of 2^n bytes,
// 0x33 date (seconds since 2001 as a double), 0x4n data, 0x5n string of bytes read as
// Latin-1, 0x6n UTF-16BE string, 0xAn array, 0xDn dictionary (n key references, then n
// value references).
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "Foundation/Bytes.h"
#include "Foundation/Date.h"
#include "Foundation/WorkMeter.h"

namespace vb {

// One value of a property list. Integers keep the bits the list stores: a negative number
// is its two's complement.
struct PropertyListValue {
  struct Data {
    Bytes bytes;
    friend bool operator==(const Data&, const Data&) = default;
  };
  using Array = std::vector<PropertyListValue>;
  using Dictionary = std::map<std::string, PropertyListValue>;
  std::variant<bool, std::int64_t, double, std::string, Data, Date, Array, Dictionary> value;

  friend bool operator==(const PropertyListValue&, const PropertyListValue&) = default;
};

namespace PropertyList {

// The top-level value of a property list in XML or binary form; nothing when the bytes are
// neither form, are damaged anywhere, nest containers deeper than maximumDepth, hold a
// dictionary key that is not a string. Texts are UTF-8 (ill-formed UTF-16 repaired with
// U+FFFD); a key or string may hold U+0000. Throws only WorkMeter::Exhausted, when the
// values would take more than the meter allows.
std::optional<PropertyListValue> read(ByteView data, int maximumDepth, WorkMeter& meter);

}  // namespace PropertyList

}  // namespace vb
