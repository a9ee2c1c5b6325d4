#include "MailCore/ContentType.h"

#include "MailCore/Charset.h"
#include "MailCore/RFC2047.h"
#include "Foundation/StrictNumber.h"
#include "Foundation/Unicode.h"

namespace vb {

namespace {

int hexValue(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

Bytes percentDecoded(std::string_view text) {
  Bytes out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == '%' && i + 2 < text.size() &&
        hexValue(static_cast<unsigned char>(text[i + 1])) >= 0 &&
        hexValue(static_cast<unsigned char>(text[i + 2])) >= 0) {
      out.push_back(static_cast<char>(16 * hexValue(static_cast<unsigned char>(text[i + 1])) +
                                      hexValue(static_cast<unsigned char>(text[i + 2]))));
      i += 3;
    } else {
      out.push_back(text[i]);
      ++i;
    }
  }
  return out;
}

// A piece number: decimal digits with an optional sign, leading zeros allowed.
std::optional<long long> pieceNumber(std::string_view text) {
  if (!text.empty() && text[0] == '+') {
    text.remove_prefix(1);
    if (text.empty() || text[0] == '-') return std::nullopt;
  }
  return parseInteger<long long>(text);
}

}  // namespace

std::vector<std::string> ParameterizedHeader::splitSemicolons(std::string_view text) {
  std::vector<std::string> segments;
  std::string current;
  bool quoted = false;
  bool escaped = false;
  for (char c : text) {
    if (escaped) {
      current.push_back(c);
      escaped = false;
    } else if (c == '"') {
      quoted = !quoted;
      current.push_back(c);
    } else if (c == '\\' && quoted) {
      current.push_back(c);
      escaped = true;
    } else if (c == ';' && !quoted) {
      segments.push_back(std::move(current));
      current.clear();
    } else {
      current.push_back(c);
    }
  }
  segments.push_back(std::move(current));
  std::vector<std::string> kept;
  for (std::string& s : segments)
    if (!unicode::trimmed(s).empty()) kept.push_back(std::move(s));
  return kept;
}

std::string ParameterizedHeader::unquote(std::string_view text) {
  if (text.size() < 2 || text.front() != '"' || text.back() != '"') return std::string(text);
  const std::string_view inner = text.substr(1, text.size() - 2);
  std::string out;
  out.reserve(inner.size());
  for (std::size_t i = 0; i < inner.size(); ++i) {
    if (inner[i] == '\\') {
      if (i + 1 < inner.size()) out.push_back(inner[++i]);
      // a backslash just before the closing quote is dropped
    } else {
      out.push_back(inner[i]);
    }
  }
  return out;
}

namespace {

// An RFC 2231 value taken apart: the charset it names, and its text, which is
// percent-encoded when `percent` is set and literal otherwise.
struct ExtendedValue {
  std::optional<std::string> charset;
  std::string_view text;
  bool percent = false;
};

ExtendedValue splitExtended(std::string_view text, bool alreadyPercent) {
  std::vector<std::string_view> parts;
  for (std::size_t start = 0;;) {
    const std::size_t apostrophe = text.find('\'', start);
    parts.push_back(text.substr(start, apostrophe == std::string_view::npos ? apostrophe : apostrophe - start));
    if (apostrophe == std::string_view::npos) break;
    start = apostrophe + 1;
  }
  if (parts.size() < 3) return {std::nullopt, text, alreadyPercent};
  std::optional<std::string> charset;
  if (!parts[0].empty()) charset = std::string(parts[0]);
  // Text after the second apostrophe, later apostrophes included.
  const std::string_view encoded = text.substr(parts[0].size() + 1 + parts[1].size() + 1);
  const bool percent = charset || alreadyPercent;
  return {std::move(charset), encoded, percent};
}

// One numbered piece of a continued parameter, kept as bytes until all pieces are in.
struct ContinuationPiece {
  Charset::Piece piece;
  bool percent = false;  // percent-encoded, so read in the charset the value names
};

ContinuationPiece continuationPiece(std::string_view rawValue, bool extended, long long number) {
  if (!extended && number != 0) return {Charset::Piece{Bytes(rawValue), std::nullopt}, false};
  ExtendedValue split = splitExtended(rawValue, extended);
  if (!split.percent) return {Charset::Piece{Bytes(split.text), std::nullopt}, false};
  return {Charset::Piece{percentDecoded(split.text), std::move(split.charset)}, true};
}

// The pieces in number order, joined before they are read: the charset the value names
// (normally in piece 0 only) reads every percent-encoded piece after it, and a character
// a sender split between two pieces comes out whole.
std::string joinedContinuation(std::map<long long, ContinuationPiece>& numbered) {
  std::vector<Charset::Piece> pieces;
  std::optional<std::string> named;
  for (auto& [number, continuation] : numbered) {
    if (continuation.percent) {
      if (continuation.piece.label)
        named = continuation.piece.label;
      else
        continuation.piece.label = named;
    }
    pieces.push_back(std::move(continuation.piece));
  }
  return Charset::decodeJoined(pieces);
}

}  // namespace

std::pair<std::optional<std::string>, std::string> ParameterizedHeader::decodeExtended(std::string_view text,
                                                                                       bool alreadyPercent) {
  ExtendedValue split = splitExtended(text, alreadyPercent);
  if (!split.percent) return {std::move(split.charset), std::string(split.text)};
  const Bytes bytes = percentDecoded(split.text);
  std::string decoded =
      split.charset ? Charset::decode(bytes, std::string_view(*split.charset)) : Charset::decode(bytes);
  return {std::move(split.charset), std::move(decoded)};
}

std::optional<ParameterizedHeader> ParameterizedHeader::parse(const std::optional<std::string_view>& header) {
  if (!header || unicode::trimmed(*header).empty()) return std::nullopt;
  std::vector<std::string> segments = splitSemicolons(*header);
  if (segments.empty()) return std::nullopt;

  ParameterizedHeader result;
  result.value = unicode::lowercased(unicode::trimmed(segments[0]));
  std::map<std::string, std::map<long long, ContinuationPiece>> pieces;
  for (std::size_t s = 1; s < segments.size(); ++s) {
    const std::string& segment = segments[s];
    const std::size_t equals = segment.find('=');
    if (equals == std::string::npos) continue;
    std::string name = unicode::lowercased(unicode::trimmed(std::string_view(segment).substr(0, equals)));
    const std::string rawValue = unquote(unicode::trimmed(std::string_view(segment).substr(equals + 1)));
    bool extended = false;
    if (!name.empty() && name.back() == '*') {
      name.pop_back();
      extended = true;
    }
    const std::size_t star = name.rfind('*');
    if (star != std::string::npos && star + 1 < name.size()) {
      if (auto number = pieceNumber(std::string_view(name).substr(star + 1))) {
        pieces[name.substr(0, star)][*number] = continuationPiece(rawValue, extended, *number);
        continue;
      }
    }
    result.parameters[name] = extended ? decodeExtended(rawValue, true).second : RFC2047::decode(rawValue);
  }
  // Continuations, joined in piece order, win over a plain parameter of the same name.
  for (auto& [base, numbered] : pieces) result.parameters[base] = joinedContinuation(numbered);
  return result;
}

std::optional<std::string> ParameterizedHeader::operator[](std::string_view name) const {
  auto it = parameters.find(unicode::lowercased(name));
  if (it == parameters.end()) return std::nullopt;
  return it->second;
}

namespace {
std::vector<std::string_view> slashPieces(std::string_view value) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  for (;;) {
    const std::size_t slash = value.find('/', start);
    const std::string_view piece = value.substr(start, slash == std::string_view::npos ? slash : slash - start);
    if (!piece.empty()) pieces.push_back(piece);
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return pieces;
}
}  // namespace

std::string ParameterizedHeader::mediaType() const {
  const auto pieces = slashPieces(value);
  return pieces.empty() ? value : std::string(pieces[0]);
}

std::string ParameterizedHeader::subtype() const {
  const auto pieces = slashPieces(value);
  return pieces.size() < 2 ? std::string() : std::string(pieces[1]);
}

std::optional<std::string> ParameterizedHeader::name() const {
  if (auto filename = (*this)["filename"]) return filename;
  return (*this)["name"];
}

}  // namespace vb
