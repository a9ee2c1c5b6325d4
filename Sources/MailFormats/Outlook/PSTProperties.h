#pragma once
// The MAPI properties of one Outlook object (message store, folder, message, attachment),
// keyed by 16-bit property ID: read from a property context on a heap-on-node, or filled
// directly by readers of other Outlook formats. Only single-valued properties of nine
// types are kept; every other type (floating point, GUID, multi-valued, ...) is dropped.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>

#include "Foundation/Bytes.h"
#include "Foundation/Date.h"

namespace vb {

struct PSTHeap;

struct PSTProperties {
  struct Text {
    std::string value;
    friend bool operator==(const Text&, const Text&) = default;
  };
  struct Binary {
    Bytes value;
    friend bool operator==(const Binary&, const Binary&) = default;
  };
  struct Object {
    std::uint32_t nid = 0;  // the subnode that holds the object
    friend bool operator==(const Object&, const Object&) = default;
  };

  // integer (16-, 32- and 64-bit, signed), boolean, time, text, binary, object.
  struct Value {
    std::variant<std::int64_t, bool, Date, Text, Binary, Object> content;

    const std::int64_t* integer() const { return std::get_if<std::int64_t>(&content); }
    const bool* boolean() const { return std::get_if<bool>(&content); }
    const Date* time() const { return std::get_if<Date>(&content); }
    const std::string* text() const;
    const Bytes* binary() const;
    const Object* object() const { return std::get_if<Object>(&content); }
    // The text with U+0000 trimmed from both ends; nothing when not text or empty after.
    std::optional<std::string> textValue() const;

    // A value of a MAPI type from its bytes (the 4-byte field for 16-bit, 32-bit and
    // Boolean values; the fetched bytes otherwise); nothing for a type not kept or bytes
    // that cannot hold it (too short; a FILETIME of 0).
    static std::optional<Value> decode(std::uint16_t type, ByteView bytes);
    friend bool operator==(const Value&, const Value&) = default;
  };

  // Returns the assembled data of a subnode of the object; empty when it has no such one.
  using SubnodeData = std::function<Bytes(std::uint32_t)>;

  std::map<std::uint16_t, Value> values;

  PSTProperties() = default;
  explicit PSTProperties(std::map<std::uint16_t, Value> values) : values(std::move(values)) {}
  // Reads a property context. Throws PSTFile::Failure::damaged("not a property context")
  // for a heap of another client, and passes on what the heap and the callback throw.
  PSTProperties(const PSTHeap& heap, const SubnodeData& subnode);

  std::optional<std::int64_t> integer(std::uint16_t id) const;
  // Text with U+0000 trimmed at both ends; nothing when absent, not text, or empty.
  std::optional<std::string> text(std::uint16_t id) const;
  // Bytes holding at least one byte; nothing otherwise.
  std::optional<Bytes> binary(std::uint16_t id) const;
  const Value* value(std::uint16_t id) const;

  // Fetches the bytes an HNID names: empty for 0, a heap allocation for a HID, otherwise
  // the subnode's data.
  static Bytes fetch(std::uint32_t hnid, const PSTHeap& heap, const SubnodeData& subnode);
  // UTF-16LE text; unpaired surrogates and an odd last byte become U+FFFD.
  static std::string utf16(ByteView bytes);
  // A FILETIME (100 ns since 1601) as a date.
  static Date fromFileTime(std::uint64_t fileTime);
};

}  // namespace vb
