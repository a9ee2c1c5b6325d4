#include "IMAPKit/IMAPResponse.h"

#include <algorithm>

#include "Foundation/StrictNumber.h"
#include "Foundation/Unicode.h"
#include "IMAPKit/IMAPValues.h"

namespace vb {

namespace {

constexpr std::string_view literalMarker("\0", 1);

std::string asciiUppercased(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

// The user-perceived characters of `text`; a byte that is not part of well-formed UTF-8
// stands alone. ASCII without a CR LF, as nearly every response is, has one in every byte,
// which needs no segmentation.
std::vector<std::string_view> characterViewsOf(std::string_view text) {
  const bool ascii = std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (!ascii || text.find("\r\n") != std::string_view::npos) return unicode::characterViews(text);
  std::vector<std::string_view> characters;
  characters.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) characters.push_back(text.substr(i, 1));
  return characters;
}

// Walks the response text by user-perceived characters, so that a quote or bracket
// followed by a combining mark is not taken for the sign alone.
class Tokenizer {
 public:
  Tokenizer(std::string_view text, std::vector<Bytes> literals, WorkMeter& meter)
      : characters_(charged(text, meter)), literals_(std::move(literals)), meter_(meter) {}

  std::optional<IMAPToken> next(std::size_t depth = 0) {
    if (depth > IMAPResponse::maximumNestingDepth)
      throw IMAPError::protocolViolation("the server nested lists deeper than a mail server does");
    // Each token is paid for as it is begun; the text it holds was paid for as received.
    meter_.charge(sizeof(IMAPToken));
    for (;;) {
      skipBlanks();
      if (atEnd()) return std::nullopt;
      std::string_view c = current();
      if (c == ")" || c == "]") {
        ++position_;
        continue;
      }
      if (c == "(") return readList(depth);
      if (c == "\"") return readQuoted();
      if (c == literalMarker) {
        ++position_;
        if (literalIndex_ < literals_.size()) return IMAPToken::literal(std::move(literals_[literalIndex_++]));
        return IMAPToken::literal({});
      }
      std::string atom = readAtom();
      if (unicode::asciiEqualsIgnoringCase(atom, "NIL")) return IMAPToken::nilValue();
      return IMAPToken::atom(std::move(atom));
    }
  }

 private:
  static std::vector<std::string_view> charged(std::string_view text, WorkMeter& meter) {
    meter.charge(text.size() * sizeof(std::string_view));
    return characterViewsOf(text);
  }

  bool atEnd() const { return position_ >= characters_.size(); }
  std::string_view current() const { return characters_[position_]; }
  void skipBlanks() {
    while (!atEnd() && (current() == " " || current() == "\t")) ++position_;
  }

  IMAPToken readList(std::size_t depth) {
    ++position_;
    std::vector<IMAPToken> items;
    for (;;) {
      skipBlanks();
      if (atEnd()) break;  // an unclosed list ends with the text
      if (current() == ")") {
        ++position_;
        break;
      }
      auto item = next(depth + 1);
      if (!item) break;
      items.push_back(std::move(*item));
    }
    return IMAPToken::list(std::move(items));
  }

  IMAPToken readQuoted() {
    ++position_;
    std::string text;
    while (!atEnd()) {
      std::string_view c = current();
      if (c == "\\" && position_ + 1 < characters_.size()) {
        text += characters_[position_ + 1];
        position_ += 2;
      } else if (c == "\"") {
        ++position_;
        break;
      } else {
        text += c;
        ++position_;
      }
    }
    return IMAPToken::quoted(std::move(text));
  }

  // Inside brackets blanks and parentheses belong to the atom, so BODY[HEADER.FIELDS (X)]
  // and [UIDVALIDITY 42] are one atom each.
  std::string readAtom() {
    std::string text;
    int depth = 0;
    while (!atEnd()) {
      std::string_view c = current();
      if (depth == 0 && (c == " " || c == "\t" || c == "(" || c == ")" || c == "\"" || c == literalMarker)) break;
      if (c == "]") {
        if (depth == 0) break;
        --depth;
      } else if (c == "[") {
        ++depth;
      }
      text += c;
      ++position_;
    }
    return text;
  }

  std::vector<std::string_view> characters_;
  std::vector<Bytes> literals_;
  WorkMeter& meter_;
  std::size_t position_ = 0;
  std::size_t literalIndex_ = 0;
};

}  // namespace

std::optional<std::string> IMAPToken::stringValue() const {
  switch (kind) {
    case Kind::atom:
    case Kind::quoted:
    case Kind::literal:
      return unicode::repairUTF8(text);
    case Kind::list:
    case Kind::nilValue:
      break;
  }
  return std::nullopt;
}

std::optional<std::string> IMAPToken::keyword() const {
  if (kind != Kind::atom) return std::nullopt;
  return asciiUppercased(text);
}

// Read from the bytes themselves: a number is ASCII, so nothing needs decoding first.
std::optional<std::int64_t> IMAPToken::intValue() const {
  if (kind == Kind::list || kind == Kind::nilValue) return std::nullopt;
  std::string_view digits = text;
  if (!digits.empty() && digits[0] == '+') {
    digits.remove_prefix(1);
    if (!digits.empty() && digits[0] == '-') return std::nullopt;
  }
  return parseInteger<std::int64_t>(digits);
}

std::optional<Bytes> IMAPToken::dataValue() const {
  if (kind == Kind::atom || kind == Kind::quoted || kind == Kind::literal) return text;
  return std::nullopt;
}

std::optional<std::string> IMAPResponse::status() const {
  if (kind == Kind::continuation) return std::string("+");
  std::size_t index = kind == Kind::tagged ? 1 : 0;
  if (tokens.size() <= index) return std::nullopt;
  return tokens[index].keyword();
}

std::optional<std::string> IMAPResponse::responseCode() const {
  for (const auto& token : tokens) {
    if (token.kind == IMAPToken::Kind::atom && token.text.size() >= 2 && token.text.front() == '[' &&
        token.text.back() == ']')
      return unicode::repairUTF8(std::string_view(token.text).substr(1, token.text.size() - 2));
  }
  return std::nullopt;
}

std::optional<std::string> IMAPResponse::responseCodeValue(std::string_view name) const {
  auto code = responseCode();
  if (!code) return std::nullopt;
  std::string_view text = *code;
  std::size_t start = text.find_first_not_of(' ');
  if (start == std::string_view::npos) return std::nullopt;
  text.remove_prefix(start);
  std::size_t space = text.find(' ');
  if (space == std::string_view::npos) return std::nullopt;
  std::string_view word = text.substr(0, space);
  std::string_view rest = text.substr(space + 1);
  if (rest.empty() || !unicode::asciiEqualsIgnoringCase(word, name)) return std::nullopt;
  return std::string(rest);
}

IMAPResponse IMAPResponse::parse(std::string_view text, std::vector<Bytes> literals, WorkMeter& meter) {
  IMAPResponse response;
  Tokenizer tokenizer(text, std::move(literals), meter);
  while (auto token = tokenizer.next()) response.tokens.push_back(std::move(*token));
  if (text.starts_with("+")) {
    response.kind = Kind::continuation;
  } else if (text == "*" || text.starts_with("* ")) {
    response.kind = Kind::untagged;
    if (!response.tokens.empty()) response.tokens.erase(response.tokens.begin());
  } else {
    response.kind = Kind::tagged;
    if (!response.tokens.empty()) response.tag = response.tokens.front().stringValue().value_or("");
  }
  response.rawText = unicode::repairUTF8(text);
  return response;
}

std::optional<std::uint64_t> IMAPResponseReader::trailingLiteralSize(std::string_view line) {
  if (!line.ends_with('}')) return std::nullopt;
  std::size_t open = line.rfind('{');
  if (open == std::string_view::npos) return std::nullopt;
  std::string_view inside = line.substr(open + 1, line.size() - open - 2);
  if (inside.ends_with('+')) inside.remove_suffix(1);
  if (inside.empty()) return std::nullopt;
  if (inside[0] == '+') {
    inside.remove_prefix(1);
    if (!inside.empty() && inside[0] == '-') return std::nullopt;
  }
  auto value = parseInteger<std::int64_t>(inside);
  if (!value || *value < 0) return std::nullopt;
  return static_cast<std::uint64_t>(*value);
}

std::optional<std::uint64_t> IMAPResponseReader::announcedLiteralSize(std::string_view line) {
  auto size = trailingLiteralSize(line);
  if (size && *size > maximumLiteralBytes)
    throw IMAPError::protocolViolation("the server announced " + std::to_string(*size) + " bytes in one piece");
  return size;
}

IMAPResponse IMAPResponseReader::read(WorkMeter& meter) {
  std::string text;
  std::vector<Bytes> literals;
  std::size_t literalTotal = 0;
  for (;;) {
    const Bytes line = source_->readLine();
    meter.charge(line.size());
    if (text.size() + line.size() > maximumResponseTextBytes)
      throw IMAPError::protocolViolation("the server sent a response longer than a mail server sends");
    if (auto announced = trailingLiteralSize(line)) meter.charge(*announced);
    auto size = announcedLiteralSize(line);
    if (!size) {
      text += line;
      return IMAPResponse::parse(text, std::move(literals), meter);
    }
    if (literals.size() >= maximumLiteralsPerResponse || literalTotal + *size > maximumLiteralBytes)
      throw IMAPError::protocolViolation("the server announced more data in one response than a mail server sends");
    text.append(line, 0, line.rfind('{'));
    text += literalMarker;
    literals.push_back(source_->readBytes(static_cast<std::size_t>(*size)));
    literalTotal += static_cast<std::size_t>(*size);
  }
}

}  // namespace vb
