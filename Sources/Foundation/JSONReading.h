#pragma once
// Strict readers for the stored forms of this module (used by its .cpp files only).
// Every reader names the key path in the error it throws.
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Foundation/JSONCoding.h"
#include "Foundation/Date.h"

namespace vb::jsonread {

using json = nlohmann::ordered_json;

std::string path(std::string_view parent, std::string_view key);
std::string path(std::string_view parent, std::size_t index);

[[noreturn]] void fail(DecodingError::Kind kind, const std::string& codingPath, std::string description);

// What a reader accepts of JSON from a file, a peer or a user. The caps keep a hostile
// text from exhausting the stack (nesting), the processor (keys) or memory (size of the
// text, and of the values built from it: a text of empty lists or of one-digit numbers
// builds a value of dozens of bytes from every two bytes); the defaults lie far above
// anything this program writes.
struct Limits {
  std::size_t maxBytes = std::size_t{16} << 20;
  std::size_t maxDepth = 64;   // arrays and objects inside one another
  std::size_t maxKeys = 1000;  // members of one object, repeated keys counted
  std::size_t maxHeapBytes = std::size_t{256} << 20;  // the blocks the values built take
};


// The value of a JSON text, read in time linear in its length without recursion; an
// ordered_json keeps the text's key order. A key given twice keeps its first place and
// its last value. Throws DecodingError(dataCorrupted) when the text is no single JSON
// value, is longer than limits.maxBytes, nests deeper than limits.maxDepth, holds an
// object with more than limits.maxKeys members or builds values of more than
// limits.maxHeapBytes; the coding path says where.
template <class JSON = json>
JSON parse(std::string_view text, const Limits& limits = {});
extern template json parse<json>(std::string_view, const Limits&);
extern template nlohmann::json parse<nlohmann::json>(std::string_view, const Limits&);

// One array member of the top-level object whose elements are handed over one at a time
// as they are read, never kept: a list of hundreds of thousands of entries then costs one
// entry's value at a time, not the value of the whole list. `each` receives the element
// and its place in the list; a DecodingError it throws ends the read.
struct StreamedMember {
  std::string_view member;
  std::function<void(json&& element, std::size_t index)> each;
};
// The same read, with the elements of `streamed` handed over rather than built; in the
// value returned that member is an empty array. The member given twice is refused.
json parse(std::string_view text, const Limits& limits, const StreamedMember& streamed);

// The value must be a JSON object.
const json& object(const json& value, const std::string& codingPath, std::string_view what);
// A required member: missing → keyNotFound, null → valueNotFound.
const json& required(const json& object, std::string_view key, const std::string& parentPath);
// An optional member: missing or null → nullptr.
const json* optional(const json& object, std::string_view key);

std::string string(const json& value, const std::string& codingPath);
// Integral JSON numbers that fit a signed 64-bit integer (an integral float such as 10.0 too).
std::int64_t int64(const json& value, const std::string& codingPath);
bool boolean(const json& value, const std::string& codingPath);
std::vector<std::string> stringArray(const json& value, const std::string& codingPath);

Date date(const json& value, JSONDateForm form, const std::string& codingPath);
json date(Date date, JSONDateForm form);

// Shorthands for a member of an object.
inline std::string requiredString(const json& o, std::string_view key, const std::string& parent) {
  return string(required(o, key, parent), path(parent, key));
}
inline std::int64_t requiredInt64(const json& o, std::string_view key, const std::string& parent) {
  return int64(required(o, key, parent), path(parent, key));
}
inline bool requiredBool(const json& o, std::string_view key, const std::string& parent) {
  return boolean(required(o, key, parent), path(parent, key));
}
inline std::vector<std::string> requiredStrings(const json& o, std::string_view key, const std::string& parent) {
  return stringArray(required(o, key, parent), path(parent, key));
}
inline Date requiredDate(const json& o, std::string_view key, JSONDateForm form, const std::string& parent) {
  return date(required(o, key, parent), form, path(parent, key));
}
inline std::optional<std::string> optionalString(const json& o, std::string_view key, const std::string& parent) {
  const json* v = optional(o, key);
  if (!v) return std::nullopt;
  return string(*v, path(parent, key));
}
inline std::optional<Date> optionalDate(const json& o, std::string_view key, JSONDateForm form,
                                        const std::string& parent) {
  const json* v = optional(o, key);
  if (!v) return std::nullopt;
  return date(*v, form, path(parent, key));
}

}  // namespace vb::jsonread
