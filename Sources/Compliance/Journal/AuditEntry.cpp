#include "Compliance/Journal/AuditEntry.h"

#include <algorithm>
#include <charconv>
#include <vector>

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

}  // namespace vb
