#include "Foundation/JSONCoding.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "Foundation/JSONReading.h"
#include "Foundation/ISO8601.h"

namespace vb {

DecodingError::DecodingError(Kind k, std::string path, std::string description)
    : TranslatableError(LocalizedMessage("Stored data cannot be read at \"%@\": %@", path.empty() ? "(top level)" : path,
                                         description)),
      kind(k),
      codingPath(std::move(path)),
      debugDescription(std::move(description)) {}

namespace jsonread {

namespace {

const char* typeName(const json& v) {
  switch (v.type()) {
    case json::value_t::null: return "null";
    case json::value_t::object: return "an object";
    case json::value_t::array: return "an array";
    case json::value_t::string: return "a string";
    case json::value_t::boolean: return "a Boolean";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
    case json::value_t::number_float: return "a number";
    default: return "an unsupported value";
  }
}

[[noreturn]] void mismatch(const json& v, const std::string& codingPath, std::string_view expected) {
  if (v.is_null())
    fail(DecodingError::Kind::valueNotFound, codingPath, "Expected " + std::string(expected) + " but found null.");
  fail(DecodingError::Kind::typeMismatch, codingPath,
       "Expected " + std::string(expected) + " but found " + typeName(v) + ".");
}

}  // namespace

std::string path(std::string_view parent, std::string_view key) {
  if (parent.empty()) return std::string(key);
  return std::string(parent) + "." + std::string(key);
}

std::string path(std::string_view parent, std::size_t index) {
  return std::string(parent) + "[" + std::to_string(index) + "]";
}

void fail(DecodingError::Kind kind, const std::string& codingPath, std::string description) {
  throw DecodingError(kind, codingPath, std::move(description));
}

const json& object(const json& value, const std::string& codingPath, std::string_view what) {
  if (!value.is_object()) mismatch(value, codingPath, std::string(what) + " (a JSON object)");
  return value;
}

const json& required(const json& o, std::string_view key, const std::string& parentPath) {
  auto it = o.find(std::string(key));
  if (it == o.end())
    fail(DecodingError::Kind::keyNotFound, path(parentPath, key),
         "No value associated with key \"" + std::string(key) + "\".");
  if (it->is_null())
    fail(DecodingError::Kind::valueNotFound, path(parentPath, key),
         "Expected a value for key \"" + std::string(key) + "\" but found null.");
  return *it;
}

const json* optional(const json& o, std::string_view key) {
  auto it = o.find(std::string(key));
  if (it == o.end() || it->is_null()) return nullptr;
  return &*it;
}

std::string string(const json& value, const std::string& codingPath) {
  if (!value.is_string()) mismatch(value, codingPath, "a string");
  return value.get<std::string>();
}

std::int64_t int64(const json& value, const std::string& codingPath) {
  if (value.is_number_integer() && !value.is_number_unsigned()) return value.get<std::int64_t>();
  if (value.is_number_unsigned()) {
    auto u = value.get<std::uint64_t>();
    if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
      return static_cast<std::int64_t>(u);
    fail(DecodingError::Kind::dataCorrupted, codingPath, "The number does not fit a 64-bit signed integer.");
  }
  if (value.is_number_float()) {
    double d = value.get<double>();
    // 2^63 is exactly representable; the range is [-2^63, 2^63).
    if (std::isfinite(d) && d == std::trunc(d) && d >= -9223372036854775808.0 && d < 9223372036854775808.0)
      return static_cast<std::int64_t>(d);
    fail(DecodingError::Kind::dataCorrupted, codingPath, "The number is not a whole 64-bit signed integer.");
  }
  mismatch(value, codingPath, "an integer");
}

bool boolean(const json& value, const std::string& codingPath) {
  if (!value.is_boolean()) mismatch(value, codingPath, "a Boolean");
  return value.get<bool>();
}

std::vector<std::string> stringArray(const json& value, const std::string& codingPath) {
  if (!value.is_array()) mismatch(value, codingPath, "an array of strings");
  std::vector<std::string> out;
  out.reserve(value.size());
  for (std::size_t i = 0; i < value.size(); ++i) out.push_back(string(value[i], path(codingPath, i)));
  return out;
}

Date date(const json& value, JSONDateForm form, const std::string& codingPath) {
  switch (form) {
    case JSONDateForm::secondsSince1970:
    case JSONDateForm::secondsSinceReferenceDate: {
      if (!value.is_number()) mismatch(value, codingPath, "a date (a number of seconds)");
      double s = value.get<double>();
      if (!std::isfinite(s)) fail(DecodingError::Kind::dataCorrupted, codingPath, "The date is not a finite number.");
      return form == JSONDateForm::secondsSince1970 ? Date::fromSecondsSince1970(s) : Date::fromReferenceDate(s);
    }
    case JSONDateForm::iso8601: {
      if (!value.is_string()) mismatch(value, codingPath, "a date (an ISO 8601 string)");
      auto parsed = iso8601::parseWholeSeconds(value.get_ref<const std::string&>());
      if (!parsed) fail(DecodingError::Kind::dataCorrupted, codingPath, "Expected date string to be ISO8601-formatted.");
      return *parsed;
    }
  }
  fail(DecodingError::Kind::dataCorrupted, codingPath, "Unknown date form.");
}

json date(Date d, JSONDateForm form) {
  switch (form) {
    case JSONDateForm::secondsSince1970: return d.secondsSince1970;
    case JSONDateForm::secondsSinceReferenceDate: return d.secondsSinceReferenceDate();
    case JSONDateForm::iso8601: return iso8601::formatWholeSeconds(d);
  }
  return d.secondsSince1970;
}

}  // namespace jsonread
}  // namespace vb
