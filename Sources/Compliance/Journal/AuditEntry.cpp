#include "Compliance/Journal/AuditEntry.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include <nlohmann/json.hpp>

#include "Foundation/JSONReading.h"
#include "Foundation/SHA256.h"
#include "Foundation/StrictNumber.h"
#include "Foundation/Unicode.h"

namespace vb {

namespace {

std::string escaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '=': out += "\\u003d"; break;
      default: out.push_back(c);
    }
  }
  return out;
}

std::string decimal(std::int64_t value) {
  char buffer[24];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  (void)ec;
  return std::string(buffer, end);
}

std::optional<std::int64_t> integerValue(const nlohmann::json& v) {
  if (v.is_number_unsigned()) {
    auto u = v.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(INT64_MAX)) return std::nullopt;
    return static_cast<std::int64_t>(u);
  }
  if (v.is_number_integer()) return v.get<std::int64_t>();
  return std::nullopt;
}

}  // namespace

Bytes AuditEntry::canonicalPayload(std::int64_t seq, Date timestamp, AuditAction action, std::string_view actor,
                                   const std::optional<std::string>& subject, const Details& details,
                                   std::string_view previousHash) {
  std::string text;
  text += "seq=" + decimal(seq);
  text += "\nts=" + formatFixed(timestamp.secondsSince1970, 6);
  text += "\naction=";
  text += rawValue(action);
  text += "\nactor=" + escaped(actor);
  text += "\nsubject=" + (subject ? escaped(*subject) : std::string());

  // Keys are ordered by their canonically composed forms, scalar by scalar (byte order
  // of UTF-8 is scalar order); equal forms fall back to the raw bytes so that the
  // order never depends on the map's.
  std::vector<std::pair<std::string, const Details::value_type*>> keyed;
  keyed.reserve(details.size());
  for (const auto& item : details) keyed.emplace_back(unicode::nfc(item.first), &item);
  std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
    if (a.first != b.first) return a.first < b.first;
    return a.second->first < b.second->first;
  });
  for (const auto& [normalized, item] : keyed) {
    (void)normalized;
    text += "\nd." + escaped(item->first) + "=" + escaped(item->second);
  }
  text += "\nprev=";
  text += previousHash;
  return text;
}

std::string AuditEntry::entryHashFor(std::string_view previousHash, ByteView payload) {
  SHA256Hasher hasher;
  hasher.update(previousHash);
  hasher.update(payload);
  return digestHex(hasher.finish());
}

std::string AuditEntry::computedHash() const {
  return entryHashFor(previousHash,
                      canonicalPayload(seq, timestamp, action, actor, subject, details, previousHash));
}

std::string AuditEntry::jsonLine() const {
  // nlohmann::json keeps object members in a std::map, so keys come out in byte order.
  nlohmann::json j = nlohmann::json::object();
  j["action"] = std::string(rawValue(action));
  j["actor"] = actor;
  nlohmann::json d = nlohmann::json::object();
  for (const auto& [key, value] : details) d[key] = value;
  j["details"] = std::move(d);
  j["entryHash"] = entryHash;
  j["previousHash"] = previousHash;
  j["seq"] = seq;
  if (subject) j["subject"] = *subject;
  // Shortest text that reads back as the same double; written without the locale.
  j["timestamp"] = timestamp.secondsSince1970;
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::strict);
}

std::optional<AuditEntry> AuditEntry::fromJSONLine(std::string_view line) {
  // Readers walk every line of a damaged journal: a line that cannot hold an object
  // is turned away before the parser builds an error for it.
  const std::size_t first = line.find_first_not_of(" \t\r");
  if (first == std::string_view::npos || line[first] != '{') return std::nullopt;
  nlohmann::json j;
  try {
    j = jsonread::parse<nlohmann::json>(line);
  } catch (const DecodingError&) {
    return std::nullopt;
  }
  if (!j.is_object()) return std::nullopt;
  auto text = [&](const char* key) -> const std::string* {
    auto it = j.find(key);
    if (it == j.end() || !it->is_string()) return nullptr;
    return it->get_ptr<const std::string*>();
  };
  AuditEntry e;
  const std::string* action = text("action");
  const std::string* actor = text("actor");
  const std::string* entryHash = text("entryHash");
  const std::string* previousHash = text("previousHash");
  if (!action || !actor || !entryHash || !previousHash) return std::nullopt;
  auto parsedAction = auditActionFromRaw(*action);
  if (!parsedAction) return std::nullopt;
  e.action = *parsedAction;
  e.actor = *actor;
  e.entryHash = *entryHash;
  e.previousHash = *previousHash;

  auto seq = j.find("seq");
  if (seq == j.end()) return std::nullopt;
  auto seqValue = integerValue(*seq);
  if (!seqValue) return std::nullopt;
  e.seq = *seqValue;

  auto ts = j.find("timestamp");
  if (ts == j.end() || !ts->is_number()) return std::nullopt;
  double seconds = ts->get<double>();
  if (!std::isfinite(seconds)) return std::nullopt;
  e.timestamp = Date{seconds};

  auto details = j.find("details");
  if (details == j.end() || !details->is_object()) return std::nullopt;
  for (const auto& [key, value] : details->items()) {
    if (!value.is_string()) return std::nullopt;
    e.details.emplace(key, value.get<std::string>());
  }

  if (auto subject = j.find("subject"); subject != j.end() && !subject->is_null()) {
    if (!subject->is_string()) return std::nullopt;
    e.subject = subject->get<std::string>();
  }
  return e;
}

}  // namespace vb
