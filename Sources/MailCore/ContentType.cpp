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

std::pair<std::optional<std::string>, std::string> ParameterizedHeader::decodeExtended(std::string_view text,
                                                                                       bool alreadyPercent) {
  std::vector<std::string_view> parts;
  for (std::size_t start = 0;;) {
    const std::size_t apostrophe = text.find('\'', start);
    parts.push_back(text.substr(start, apostrophe == std::string_view::npos ? apostrophe : apostrophe - start));
    if (apostrophe == std::string_view::npos) break;
    start = apostrophe + 1;
  }
  std::optional<std::string> charset;
  std::string_view encoded = text;
  if (parts.size() < 3) {
    if (!alreadyPercent) return {std::nullopt, std::string(text)};
  } else {
    if (!parts[0].empty()) charset = std::string(parts[0]);
    // Text after the second apostrophe, later apostrophes included.
    encoded = text.substr(parts[0].size() + 1 + parts[1].size() + 1);
    if (!charset && !alreadyPercent) return {std::nullopt, std::string(encoded)};
  }
  const Bytes bytes = percentDecoded(encoded);
  std::string decoded = charset ? Charset::decode(bytes, std::string_view(*charset)) : Charset::decode(bytes);
  return {charset, std::move(decoded)};
}

std::optional<ParameterizedHeader> ParameterizedHeader::parse(const std::optional<std::string_view>& header) {
  if (!header || unicode::trimmed(*header).empty()) return std::nullopt;
  std::vector<std::string> segments = splitSemicolons(*header);
  if (segments.empty()) return std::nullopt;

  ParameterizedHeader result;
  result.value = unicode::lowercased(unicode::trimmed(segments[0]));
  std::map<std::string, std::map<long long, std::string>> pieces;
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
        std::string text = (!extended && *number != 0) ? rawValue : decodeExtended(rawValue, extended).second;
        pieces[name.substr(0, star)][*number] = std::move(text);
        continue;
      }
    }
    result.parameters[name] = extended ? decodeExtended(rawValue, true).second : RFC2047::decode(rawValue);
  }
  // Continuations, joined in piece order, win over a plain parameter of the same name.
  for (auto& [base, numbered] : pieces) {
    std::string joined;
    for (auto& [number, text] : numbered) joined += text;
    result.parameters[base] = std::move(joined);
  }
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
