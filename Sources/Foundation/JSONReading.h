#pragma once
// Strict readers for the stored forms of this module (used by its .cpp files only).
// Every reader names the key path in the error it throws.
#include <cstdint>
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
