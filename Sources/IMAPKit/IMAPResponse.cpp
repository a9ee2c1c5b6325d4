#include "IMAPKit/IMAPResponse.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "Foundation/StrictNumber.h"
#include "Foundation/TemporaryFolder.h"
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

// Whether every character of `text` is one byte: ASCII without a CR LF, as nearly every
// response is, needs no segmentation.
bool isSingleByteText(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }) &&
         text.find("\r\n") == std::string_view::npos;
}

// Walks the response text by user-perceived characters, so that a quote or bracket
// followed by a combining mark is not taken for the sign alone.
class Tokenizer {
 public:
  Tokenizer(std::string_view text, std::vector<Bytes> literals,
            std::map<std::size_t, std::shared_ptr<const SpilledLiteral>> spilled, WorkMeter& meter)
      : text_(text),
        singleBytes_(isSingleByteText(text)),
        literals_(std::move(literals)),
        spilled_(std::move(spilled)),
        meter_(meter) {
    if (!singleBytes_) {
      meter.charge(text.size() * sizeof(std::string_view));
      characters_ = unicode::characterViews(text);
    }
  }

  std::optional<IMAPToken> next(std::size_t depth = 0) {
    if (depth > IMAPResponse::maximumNestingDepth)
      throw IMAPError::protocolViolation("the server nested lists deeper than a mail server does");
    // Each token is paid for as it is begun, with the room the list it goes into may hold
    // beside it (a list grows to up to twice its items); the text it holds was paid for as
    // received.
    meter_.charge(2 * sizeof(IMAPToken));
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
        if (literalIndex_ >= literals_.size()) return IMAPToken::literal(Bytes());
        const std::size_t index = literalIndex_++;
        if (auto file = spilled_.find(index); file != spilled_.end()) return IMAPToken::literal(file->second);
        return IMAPToken::literal(std::move(literals_[index]));
      }
      std::string atom = readAtom();
      if (unicode::asciiEqualsIgnoringCase(atom, "NIL")) return IMAPToken::nilValue();
      return IMAPToken::atom(std::move(atom));
    }
  }

 private:
  std::size_t characterCount() const { return singleBytes_ ? text_.size() : characters_.size(); }
  std::string_view characterAt(std::size_t at) const { return singleBytes_ ? text_.substr(at, 1) : characters_[at]; }
  bool atEnd() const { return position_ >= characterCount(); }
  std::string_view current() const { return characterAt(position_); }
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
      if (c == "\\" && position_ + 1 < characterCount()) {
        text += characterAt(position_ + 1);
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

  std::string_view text_;
  const bool singleBytes_;
  std::vector<std::string_view> characters_;  // only for text that is not single bytes
  std::vector<Bytes> literals_;
  std::map<std::size_t, std::shared_ptr<const SpilledLiteral>> spilled_;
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

namespace {

// What the allocator adds to each block it hands out.
constexpr std::uint64_t blockOverhead = 16;

std::uint64_t heapCost(const std::string& text) {
  static const std::size_t inPlace = std::string().capacity();
  return text.capacity() > inPlace ? text.capacity() + 1 + blockOverhead : 0;
}

// A token's strings and lists beyond the token itself.
std::uint64_t heapCost(const IMAPToken& token) {
  std::uint64_t cost = heapCost(token.text);
  if (token.items.capacity() > 0) cost += token.items.capacity() * sizeof(IMAPToken) + blockOverhead;
  for (const IMAPToken& item : token.items) cost += heapCost(item);
  return cost;
}

}  // namespace

std::uint64_t IMAPResponse::memoryCost() const {
  std::uint64_t cost = sizeof(IMAPResponse) + heapCost(tag) + heapCost(rawText);
  if (tokens.capacity() > 0) cost += tokens.capacity() * sizeof(IMAPToken) + blockOverhead;
  for (const IMAPToken& token : tokens) cost += heapCost(token);
  return cost;
}

IMAPResponse IMAPResponse::parse(std::string_view text, std::vector<Bytes> literals, WorkMeter& meter,
                                 std::map<std::size_t, std::shared_ptr<const SpilledLiteral>> spilled) {
  IMAPResponse response;
  Tokenizer tokenizer(text, std::move(literals), std::move(spilled), meter);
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

void IMAPByteSource::readBytes(std::uint64_t n, const std::function<void(ByteView)>& piece) {
  constexpr std::uint64_t step = 1 << 20;
  for (std::uint64_t left = n; left > 0;) {
    const Bytes bytes = readBytes(static_cast<std::size_t>(std::min(left, step)));
    piece(bytes);
    left -= bytes.size();
  }
}

SpilledLiteral::SpilledLiteral() : file_(fileio::createUnnamedPrivateFile("literal")) {}

void SpilledLiteral::append(ByteView bytes) {
  for (std::size_t written = 0; written < bytes.size();) {
    const ssize_t step = ::write(file_.get(), bytes.data() + written, bytes.size() - written);
    if (step < 0 && errno == EINTR) continue;
    if (step <= 0)
      throw fileio::IOError::fromErrno("cannot keep a large message in a temporary file in " +
                                       fileio::temporaryFolder().string());
    written += static_cast<std::size_t>(step);
  }
  size_ += bytes.size();
}

Bytes SpilledLiteral::bytes() const {
  Bytes out;
  out.reserve(static_cast<std::size_t>(size_));
  constexpr std::size_t step = 1 << 20;
  while (out.size() < size_) {
    const Bytes piece = fileio::readAt(file_.get(), static_cast<std::int64_t>(out.size()),
                                       static_cast<std::size_t>(std::min<std::uint64_t>(step, size_ - out.size())),
                                       "a large message in a temporary file");
    if (piece.empty()) throw fileio::IOError("a large message in a temporary file ended early");
    out += piece;
  }
  return out;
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
  if (!size && line.ends_with('}')) {
    // Digits that 64 bits cannot hold announce a literal too, one no limit admits.
    std::string_view digits = line.substr(line.rfind('{') + 1);
    digits.remove_suffix(digits.ends_with("+}") ? 2 : 1);
    if (digits.starts_with('+')) digits.remove_prefix(1);
    if (!digits.empty() && digits.find_first_not_of("0123456789") == std::string_view::npos)
      throw IMAPError::protocolViolation("the server announced " + IMAPError::shownServerText(digits) +
                                         " bytes in one piece");
  }
  return size;
}

IMAPResponse IMAPResponseReader::read(WorkMeter& meter, bool messageBodies) {
  unfinished_.clear();
  // Each charge counts against the command's meter and against this response's own bound.
  WorkMeter response(meter.input(), 0, {.factor = 0, .allowance = maximumResponseCharge}, meter);
  std::string text;
  std::vector<Bytes> literals;
  std::map<std::size_t, std::shared_ptr<const SpilledLiteral>> spilled;
  std::uint64_t literalTotal = 0;
  Bytes line;
  try {
    for (;;) {
      line = source_->readLine();
      response.charge(line.size());
      if (text.size() + line.size() > maximumResponseTextBytes)
        throw IMAPError::protocolViolation("the server sent a response longer than a mail server sends");
      const std::optional<std::uint64_t> size = trailingLiteralSize(line);
      if (!size) {
        announcedLiteralSize(line);  // refuses a size too large for 64 bits
        text += line;
        return IMAPResponse::parse(text, std::move(literals), response, std::move(spilled));
      }
      if (literals.size() >= maximumLiteralsPerResponse)
        throw IMAPError::protocolViolation("the server announced more data in one response than a mail server sends");
      const bool toFile = messageBodies && *size > limits_.heldInMemory;
      if (toFile) {
        if (*size > limits_.largestMessage) throw IMAPError::messageTooLarge(*size, limits_.largestMessage);
        if (!spilled.empty())
          throw IMAPError::protocolViolation("the server announced more data in one response than a mail server sends");
        // Received, not held: only the command's meter pays for it.
        meter.charge(*size);
      } else {
        response.charge(*size);
        if (*size > limits_.heldInMemory)
          throw IMAPError::protocolViolation("the server announced " + std::to_string(*size) + " bytes in one piece");
        if (literalTotal + *size > limits_.heldInMemory)
          throw IMAPError::protocolViolation("the server announced more data in one response than a mail server sends");
      }
      text.append(line, 0, line.rfind('{'));
      text += literalMarker;
      if (toFile) {
        auto file = std::make_shared<SpilledLiteral>();
        source_->readBytes(*size, [&](ByteView piece) { file->append(piece); });
        spilled.emplace(literals.size(), std::move(file));
        literals.emplace_back();
      } else {
        literals.push_back(source_->readBytes(static_cast<std::size_t>(*size)));
        literalTotal += *size;
      }
      line.clear();
    }
  } catch (...) {
    unfinished_.assign(text, 0, std::min(text.size(), unfinishedTextBytes));
    unfinished_.append(line, 0, std::min(line.size(), unfinishedTextBytes - unfinished_.size()));
    throw;
  }
}

}  // namespace vb
