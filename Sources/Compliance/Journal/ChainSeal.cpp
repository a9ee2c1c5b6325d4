#include "Compliance/Journal/ChainSeal.h"

#include <charconv>
#include <cmath>

#include <nlohmann/json.hpp>

#include "Foundation/ISO8601.h"
#include "Foundation/JSONReading.h"

namespace vb {

namespace {

std::string decimal(std::int64_t value) {
  char buffer[24];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  (void)ec;
  return std::string(buffer, end);
}

// "%.0f" of a value already rounded down, without the locale.
std::string wholeSeconds(double seconds) {
  double floored = std::floor(seconds);
  if (!std::isfinite(floored)) return "0";
  char buffer[400];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, floored, std::chars_format::fixed, 0);
  if (ec != std::errc{}) return "0";
  return std::string(buffer, end);
}

const nlohmann::ordered_json& member(const nlohmann::ordered_json& json, const char* key) {
  auto it = json.find(key);
  if (it == json.end()) throw ChainSeal::DecodingError(std::string("seal member missing: ") + key);
  return *it;
}

std::int64_t integerMember(const nlohmann::ordered_json& json, const char* key) {
  const auto& v = member(json, key);
  if (v.is_number_integer()) {
    if (v.is_number_unsigned()) {
      auto u = v.get<std::uint64_t>();
      if (u > static_cast<std::uint64_t>(INT64_MAX))
        throw ChainSeal::DecodingError(std::string("seal member out of range: ") + key);
      return static_cast<std::int64_t>(u);
    }
    return v.get<std::int64_t>();
  }
  if (v.is_number_float()) {
    // JSON readers may hand whole numbers over as floats ("5.0").
    double d = v.get<double>();
    if (std::isfinite(d) && d == std::floor(d) && d >= -9.2e18 && d <= 9.2e18) return static_cast<std::int64_t>(d);
  }
  throw ChainSeal::DecodingError(std::string("seal member is not an integer: ") + key);
}

std::string stringMember(const nlohmann::ordered_json& json, const char* key) {
  const auto& v = member(json, key);
  if (!v.is_string()) throw ChainSeal::DecodingError(std::string("seal member is not text: ") + key);
  return v.get<std::string>();
}

std::optional<std::string> optionalString(const nlohmann::ordered_json& json, const char* key) {
  auto it = json.find(key);
  if (it == json.end() || it->is_null()) return std::nullopt;
  if (!it->is_string()) throw ChainSeal::DecodingError(std::string("seal member is not text: ") + key);
  return it->get<std::string>();
}

Date dateValue(const nlohmann::ordered_json& v, const ChainSeal::DateCoding& dates, const char* key) {
  auto d = dates.decode(v);
  if (!d) throw ChainSeal::DecodingError(std::string("seal member is not a date: ") + key);
  return *d;
}

std::optional<double> jsonNumber(const nlohmann::ordered_json& v) {
  if (!v.is_number()) return std::nullopt;
  double d = v.get<double>();
  if (!std::isfinite(d)) return std::nullopt;
  return d;
}

}  // namespace

Bytes ChainSeal::signedPayload() const {
  std::string text;
  text += "seal=" + decimal(sealNumber) + "\n";
  text += "ts=" + wholeSeconds(createdAt.secondsSince1970) + "\n";
  text += "head=" + chainHead + "\n";
  text += "entries=" + decimal(entryCount) + "\n";
  text += "messages=" + decimal(messageCount) + "\n";
  text += "alg=" + algorithm;
  return text;
}

ChainSeal::DateCoding ChainSeal::DateCoding::iso8601() {
  return {[](Date d) { return nlohmann::ordered_json(iso8601::formatWholeSeconds(d)); },
          [](const nlohmann::ordered_json& v) -> std::optional<Date> {
            if (!v.is_string()) return std::nullopt;
            return iso8601::parseWholeSeconds(v.get<std::string>());
          }};
}

ChainSeal::DateCoding ChainSeal::DateCoding::secondsSince1970() {
  return {[](Date d) { return nlohmann::ordered_json(d.secondsSince1970); },
          [](const nlohmann::ordered_json& v) -> std::optional<Date> {
            auto n = jsonNumber(v);
            if (!n) return std::nullopt;
            return Date{*n};
          }};
}

ChainSeal::DateCoding ChainSeal::DateCoding::secondsSinceReferenceDate() {
  return {[](Date d) { return nlohmann::ordered_json(d.secondsSinceReferenceDate()); },
          [](const nlohmann::ordered_json& v) -> std::optional<Date> {
            auto n = jsonNumber(v);
            if (!n) return std::nullopt;
            return Date::fromReferenceDate(*n);
          }};
}

nlohmann::ordered_json ChainSeal::toJSON(const DateCoding& dates) const {
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  j["sealNumber"] = sealNumber;
  j["createdAt"] = dates.encode(createdAt);
  j["chainHead"] = chainHead;
  j["entryCount"] = entryCount;
  j["messageCount"] = messageCount;
  j["publicKey"] = publicKey;
  j["signature"] = signature;
  j["algorithm"] = algorithm;
  if (timestampToken) j["timestampToken"] = *timestampToken;
  if (timestampAuthority) j["timestampAuthority"] = *timestampAuthority;
  if (timestampedAt) j["timestampedAt"] = dates.encode(*timestampedAt);
  if (timestampFailure) j["timestampFailure"] = *timestampFailure;
  return j;
}

ChainSeal ChainSeal::fromJSON(const nlohmann::ordered_json& j, const DateCoding& dates) {
  if (!j.is_object()) throw DecodingError("a seal is not a JSON object");
  ChainSeal s;
  s.sealNumber = integerMember(j, "sealNumber");
  s.createdAt = dateValue(member(j, "createdAt"), dates, "createdAt");
  s.chainHead = stringMember(j, "chainHead");
  s.entryCount = integerMember(j, "entryCount");
  s.messageCount = integerMember(j, "messageCount");
  s.publicKey = stringMember(j, "publicKey");
  s.signature = stringMember(j, "signature");
  s.algorithm = stringMember(j, "algorithm");
  s.timestampToken = optionalString(j, "timestampToken");
  s.timestampAuthority = optionalString(j, "timestampAuthority");
  if (auto it = j.find("timestampedAt"); it != j.end() && !it->is_null())
    s.timestampedAt = dateValue(*it, dates, "timestampedAt");
  s.timestampFailure = optionalString(j, "timestampFailure");
  return s;
}

std::string ChainSeal::fileText() const {
  // nlohmann::json keeps object members in a std::map: sorted by key (byte order).
  nlohmann::json sorted(toJSON(DateCoding::iso8601()));
  return sorted.dump(2) + "\n";
}

ChainSeal ChainSeal::fromFileText(std::string_view text) {
  nlohmann::ordered_json j;
  try {
    // The time-stamp token (a reply of at most 1 MiB, in Base64) is the largest member.
    j = jsonread::parse(text, {.maxBytes = std::size_t{4} << 20});
  } catch (const vb::DecodingError& e) {
    throw DecodingError(std::string("a seal file is not valid JSON: ") + e.debugDescription);
  }
  return fromJSON(j, DateCoding::iso8601());
}

}  // namespace vb
