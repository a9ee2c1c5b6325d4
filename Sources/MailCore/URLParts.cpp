#include "MailCore/URLParts.h"

#include "Foundation/Unicode.h"

namespace vb {
namespace {

bool isAlpha(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHex(char c) { return isDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }
bool isUnreserved(char c) { return isAlpha(c) || isDigit(c) || c == '-' || c == '.' || c == '_' || c == '~'; }
bool isSubDelim(char c) {
  switch (c) {
    case '!': case '$': case '&': case '\'': case '(': case ')':
    case '*': case '+': case ',': case ';': case '=':
      return true;
    default:
      return false;
  }
}

// True when every character is unreserved, a sub-delimiter, one of `extra`, or part
// of a complete "%XX" escape.
bool consistsOf(std::string_view text, std::string_view extra) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '%') {
      if (i + 2 >= text.size() || !isHex(text[i + 1]) || !isHex(text[i + 2])) return false;
      i += 2;
      continue;
    }
    if (isUnreserved(c) || isSubDelim(c) || extra.find(c) != std::string_view::npos) continue;
    return false;
  }
  return true;
}

bool isValidScheme(std::string_view s) {
  if (s.empty() || !isAlpha(s[0])) return false;
  for (char c : s)
    if (!(isAlpha(c) || isDigit(c) || c == '+' || c == '-' || c == '.')) return false;
  return true;
}

bool isValidIPLiteral(std::string_view inside) {
  if (inside.empty()) return false;
  if (inside[0] == 'v' || inside[0] == 'V') {  // IPvFuture: "v" 1*HEXDIG "." 1*( unreserved / sub-delims / ":" )
    std::size_t i = 1;
    while (i < inside.size() && isHex(inside[i])) ++i;
    if (i == 1 || i >= inside.size() || inside[i] != '.' || i + 1 == inside.size()) return false;
    for (std::size_t j = i + 1; j < inside.size(); ++j) {
      const char c = inside[j];
      if (!(isUnreserved(c) || isSubDelim(c) || c == ':')) return false;
    }
    return true;
  }
  bool colon = false;
  for (char c : inside) {
    if (c == ':') colon = true;
    else if (!(isHex(c) || c == '.')) return false;
  }
  return colon;
}

}  // namespace

std::optional<URLParts> URLParts::parse(std::string_view text) {
  URLParts parts;
  parts.text = std::string(text);
  std::string_view rest = text;

  // A scheme is the text before the first ":" when that ":" comes before any "/", "?" or "#".
  const std::size_t firstDelimiter = rest.find_first_of(":/?#");
  if (firstDelimiter != std::string_view::npos && rest[firstDelimiter] == ':') {
    const std::string_view scheme = rest.substr(0, firstDelimiter);
    // A relative reference may not have ":" in its first segment, so a bad scheme is an error.
    if (!isValidScheme(scheme)) return std::nullopt;
    parts.scheme = std::string(scheme);
    rest.remove_prefix(firstDelimiter + 1);
  }

  const std::size_t hash = rest.find('#');
  if (hash != std::string_view::npos) {
    const std::string_view fragment = rest.substr(hash + 1);
    if (!consistsOf(fragment, ":@/?")) return std::nullopt;
    parts.fragment = std::string(fragment);
    rest = rest.substr(0, hash);
  }
  const std::size_t question = rest.find('?');
  if (question != std::string_view::npos) {
    const std::string_view query = rest.substr(question + 1);
    if (!consistsOf(query, ":@/?")) return std::nullopt;
    parts.query = std::string(query);
    rest = rest.substr(0, question);
  }

  if (rest.size() >= 2 && rest[0] == '/' && rest[1] == '/') {
    rest.remove_prefix(2);
    const std::size_t slash = rest.find('/');
    std::string_view authority = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash);

    const std::size_t at = authority.rfind('@');
    if (at != std::string_view::npos) {
      const std::string_view userInfo = authority.substr(0, at);
      if (!consistsOf(userInfo, ":")) return std::nullopt;
      parts.userInfo = std::string(userInfo);
      authority.remove_prefix(at + 1);
    }
    std::string_view hostText = authority;
    std::string_view portText;
    bool hasPort = false;
    if (!authority.empty() && authority[0] == '[') {
      const std::size_t close = authority.find(']');
      if (close == std::string_view::npos) return std::nullopt;
      hostText = authority.substr(1, close - 1);
      if (!isValidIPLiteral(hostText)) return std::nullopt;
      const std::string_view after = authority.substr(close + 1);
      if (!after.empty()) {
        if (after[0] != ':') return std::nullopt;
        hasPort = true;
        portText = after.substr(1);
      }
    } else {
      const std::size_t colon = authority.rfind(':');
      if (colon != std::string_view::npos) {
        hasPort = true;
        portText = authority.substr(colon + 1);
        hostText = authority.substr(0, colon);
      }
      if (!consistsOf(hostText, "")) return std::nullopt;
    }
    if (hasPort) {
      for (char c : portText)
        if (!isDigit(c)) return std::nullopt;
      parts.port = std::string(portText);
    }
    parts.host = std::string(hostText);
  } else if (!parts.scheme) {
    // path-noscheme: the first segment of a relative path has no ":".
    const std::string_view firstSegment = rest.substr(0, rest.find('/'));
    if (firstSegment.find(':') != std::string_view::npos) return std::nullopt;
  }

  if (!consistsOf(rest, ":@/")) return std::nullopt;
  parts.path = std::string(rest);
  return parts;
}

std::optional<std::string> URLParts::decodedHost() const {
  if (!host || host->empty()) return std::nullopt;
  if (host->find('%') == std::string::npos) return host;
  auto decoded = url::percentDecoded(*host);
  if (decoded && !decoded->empty() && unicode::isValidUTF8(*decoded)) return decoded;
  return host;
}

namespace url {

std::string percentEncoded(std::string_view text, std::string_view allowed) {
  static constexpr char digits[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (allowed.find(c) != std::string_view::npos) {
      out += c;
    } else {
      const auto b = static_cast<unsigned char>(c);
      out += '%';
      out += digits[b >> 4];
      out += digits[b & 0x0F];
    }
  }
  return out;
}

std::optional<std::string> percentDecoded(std::string_view text) {
  auto hexValue = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    if (i + 2 >= text.size()) return std::nullopt;
    const int high = hexValue(text[i + 1]), low = hexValue(text[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    out += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return out;
}

}  // namespace url
}  // namespace vb
