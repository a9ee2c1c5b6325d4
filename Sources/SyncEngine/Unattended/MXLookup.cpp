/*
 * Finds the mail exchangers of a domain and tells from their names whether Microsoft or Google
 * runs its mail. The domain is trimmed and lower-cased, the raw reply is parsed by hand with every
 * read checked against its length, and the exchanger names are compared with known suffixes. Bad
 * input, errors and missing replies all end as an empty list, and so as no provider. A reply that
 * breaks off keeps the exchangers read up to that point.
 */
#include "SyncEngine/Unattended/MXLookup.h"

#include <arpa/nameser.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>

#include "SyncEngine/Unattended/DNSQuery.h"

namespace vb {

namespace {

// A DNS name holds at most 253 characters in text form.
constexpr std::size_t maximumDomainLength = 253;

constexpr std::array<std::string_view, 2> microsoftSuffixes{"mail.protection.outlook.com", "protection.outlook.com"};
constexpr std::array<std::string_view, 3> googleSuffixes{"google.com", "googlemail.com", "smtp.google.com"};

char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Suffix comparison is case-sensitive and anchored at the end, so both sides need this form:
// "MX.Google.COM." becomes "mx.google.com".
std::string normalizedName(std::string_view name) {
  std::string lower(name);
  std::transform(lower.begin(), lower.end(), lower.begin(), asciiLower);
  while (!lower.empty() && lower.back() == '.') lower.pop_back();
  return lower;
}

// On a label boundary: "notgoogle.com" is not under "google.com".
bool isUnder(std::string_view name, std::string_view suffix) {
  if (name == suffix) return true;
  // For "mx.google.com" (13) and "google.com" (10) the character at index 2 must be the dot.
  return name.size() > suffix.size() && name.ends_with(suffix) && name[name.size() - suffix.size() - 1] == '.';
}

template <std::size_t N>
bool isUnderAny(std::string_view name, const std::array<std::string_view, N>& suffixes) {
  return std::any_of(suffixes.begin(), suffixes.end(), [&](std::string_view s) { return isUnder(name, s); });
}

// Network byte order, high byte first: 0x01 0x2C reads as 300. The caller must have checked that
// both bytes exist.
std::size_t read16(const unsigned char* at) { return static_cast<std::size_t>(at[0]) << 8 | at[1]; }

// The domain name at `at` of the message, following compression pointers backwards only (so
// no loop), and where the name ends in place (`end`). Nothing for a name that runs past the
// message, points forwards, holds a reserved label type or a byte no host name has.
std::optional<std::string> nameAt(const unsigned char* message, std::size_t length, std::size_t at,
                                  std::size_t& end) {
  std::string name;
  std::optional<std::size_t> endInPlace;
  // Counts pointers as well as labels, at most 128 steps. This also ends a walk in which the
  // labels at a pointer's target lead on to the same pointer again.
  for (std::size_t labels = 0; labels <= 127; ++labels) {
    if (at >= length) return std::nullopt;
    const std::size_t size = message[at];
    if (size == 0) {
      end = endInPlace.value_or(at + 1);
      return name;
    }
    if ((size & 0xC0) == 0xC0) {
      if (at + 1 >= length) return std::nullopt;
      // The low 14 bits are an offset from the start of the message: 0xC0 0x0C points to 12, the
      // first byte after the header.
      const std::size_t target = read16(message + at) & 0x3FFF;
      if (target >= at) return std::nullopt;
      // Only the first pointer fixes where the name ends in place: one at 40 gives 42, wherever
      // the text continues.
      if (!endInPlace) endInPlace = at + 2;
      at = target;
      continue;
    }
    // Sizes 64 to 191 are the reserved label types; a label must also fit wholly within the given
    // length.
    if (size > 63 || at + 1 + size > length) return std::nullopt;
    for (std::size_t i = at + 1; i <= at + size; ++i)
      if (message[i] <= 0x20 || message[i] == '.' || message[i] >= 0x7F) return std::nullopt;
    if (!name.empty()) name += '.';
    name.append(reinterpret_cast<const char*>(message + at + 1), size);
    if (name.size() > maximumDomainLength) return std::nullopt;
    at += 1 + size;
  }
  return std::nullopt;
}

}  // namespace

std::vector<std::string> MXLookup::exchangers(std::string_view domain, double timeout, const Options& options) {
  while (!domain.empty() && (domain.front() == ' ' || domain.front() == '\t')) domain.remove_prefix(1);
  while (!domain.empty() && (domain.back() == ' ' || domain.back() == '\t')) domain.remove_suffix(1);
  const std::string name = normalizedName(domain);
  // An empty name has no dot and is refused by the first test, so front() is never called on it.
  // Single-label names are refused too.
  if (name.find('.') == std::string::npos || name.front() == '.' || name.size() > maximumDomainLength) return {};
  for (char c : name)
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) return {};

  std::vector<std::string> names;
  DNSQuery::ask(name, ns_t_mx, timeout, options.servers,
                [&](const unsigned char* answer, int length) { names = exchangersInReply(answer, length); });
  return names;
}

std::vector<std::string> MXLookup::exchangersInReply(const unsigned char* answer, int length) {
  std::vector<std::string> names;
  constexpr std::size_t headerSize = 12, recordHeaderSize = 10;
  if (!answer || length < static_cast<int>(headerSize)) return names;
  const auto size = static_cast<std::size_t>(length);
  // The low four bits of the fourth byte are the response code; 0 means no error.
  if ((answer[3] & 0x0F) != 0) return names;  // the server answered with an error
  std::size_t at = headerSize, end = 0;
  for (std::size_t question = read16(answer + 4); question > 0; --question) {
    // Each question's name is followed by two bytes of type and two of class.
    if (!nameAt(answer, size, at, end) || end + 4 > size) return names;
    at = end + 4;
  }
  for (std::size_t record = read16(answer + 6); record > 0; --record) {
    if (!nameAt(answer, size, at, end) || end + recordHeaderSize > size) return names;
    const unsigned char* header = answer + end;
    // The fixed part after the name is type (2), class (2), time to live (4) and data length (2),
    // so the length sits at offset 8.
    const std::size_t dataStart = end + recordHeaderSize, dataLength = read16(header + 8);
    if (dataStart + dataLength > size) return names;
    // Two bytes of preference and at least one of name make three.
    if (read16(header) == ns_t_mx && read16(header + 2) == ns_c_in && dataLength >= 3) {
      std::size_t exchangerEnd = 0;
      // The record's end is passed as the limit, so the name cannot run into the next record,
      // while pointers back into the message still work. A root name comes out empty and is not
      // listed.
      const std::optional<std::string> exchanger = nameAt(answer, dataStart + dataLength, dataStart + 2, exchangerEnd);
      if (exchanger && !exchanger->empty()) names.push_back(normalizedName(*exchanger));
    }
    // Moves on by the declared length, not by what was parsed, so other record types and
    // unreadable exchangers are stepped over.
    at = dataStart + dataLength;
  }
  return names;
}

std::optional<MXLookup::Provider> MXLookup::provider(const std::vector<std::string>& exchangers) {
  // The first exchanger recognised decides, in the order given; preference values are not kept.
  // Names under neither list are passed over.
  for (const std::string& exchanger : exchangers) {
    const std::string name = normalizedName(exchanger);
    if (isUnderAny(name, microsoftSuffixes)) return Provider::microsoft;
    if (isUnderAny(name, googleSuffixes)) return Provider::google;
  }
  return std::nullopt;
}

std::optional<MXLookup::Provider> MXLookup::provider(std::string_view domain, double timeout, const Options& options) {
  return provider(exchangers(domain, timeout, options));
}

}  // namespace vb
