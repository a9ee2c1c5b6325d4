/*
 * Handles sender addresses and BIMI records purely as text. An address is normalised and hashed by
 * key, which gravatarPathAndQuery builds on; domain only cuts out a piece without judging it, so
 * isLookupDomain has to pass the result before it goes into a DNS question.
 */
#include "VellumboxApp/Support/SenderImageRules.h"

#include <vector>

#include "Foundation/SHA256.h"
#include "Foundation/Unicode.h"

namespace vb::senderimage {

namespace {

std::string_view trimmedSpacesAndTabs(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// The pieces are views into text and last only as long as it does. "a;;b" gives "a" and "b".
std::vector<std::string_view> nonEmptyPieces(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  std::size_t from = 0;
  while (from <= text.size()) {
    std::size_t end = text.find(separator, from);
    if (end == std::string_view::npos) end = text.size();
    if (end > from) pieces.push_back(text.substr(from, end - from));
    from = end + 1;
  }
  return pieces;
}

}  // namespace

std::string key(std::string_view address) { return sha256Hex(unicode::lowercased(trimmedSpacesAndTabs(address))); }

std::string gravatarPathAndQuery(std::string_view address) { return "/avatar/" + key(address) + "?s=128&d=404"; }

// "ann" without an "@" gives "ann" itself, which isLookupDomain then refuses for want of a dot.
std::optional<std::string> domain(std::string_view address) {
  const auto pieces = nonEmptyPieces(address, '@');
  if (pieces.empty()) return std::nullopt;
  return std::string(pieces.back());
}

bool isLookupDomain(std::string_view domain) {
  constexpr std::size_t maximumDomainLength = 253;
  if (domain.empty() || domain.size() > maximumDomainLength || domain.front() == '.') return false;
  if (domain.find('.') == std::string_view::npos) return false;
  // Without the cast, UTF-8 bytes from 0x80 up would be negative where char is signed and count as
  // control characters.
  for (char c : domain)
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) return false;
  return true;
}

std::optional<std::string> bimiLogoAddress(std::string_view record) {
  for (std::string_view piece : nonEmptyPieces(record, ';')) {
    piece = trimmedSpacesAndTabs(piece);
    if (piece.size() < 2 || unicode::asciiLower(piece[0]) != 'l' || piece[1] != '=') continue;
    const std::string_view address = piece.substr(2);
    constexpr std::string_view scheme = "https://";
    // The first "l=" tag decides: when its address fails a test, later tags are not tried. The
    // size test also makes the read of hostStart valid.
    if (!address.starts_with(scheme) || address.size() == scheme.size()) return std::nullopt;
    const char hostStart = address[scheme.size()];
    if (hostStart == '/' || hostStart == ' ' || hostStart == '?' || hostStart == '#') return std::nullopt;
    for (char c : address)
      if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) return std::nullopt;
    return std::string(address);
  }
  return std::nullopt;
}

}  // namespace vb::senderimage
