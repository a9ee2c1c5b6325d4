#include "MailCore/ParsedMessage.h"

#include <algorithm>
#include <array>
#include <deque>
#include <limits>

#include "MailCore/DateParser.h"
#include "MailCore/HTMLText.h"
#include "MailCore/MIMEParser.h"
#include "Foundation/HeapCost.h"
#include "Foundation/SHA256.h"
#include "Foundation/Unicode.h"

namespace vb {

namespace {

// Trims every "<" and ">" at both ends: characters, so that a bracket with a combining mark
// stays. Only the characters at the ends are looked at, however long the text.
std::string withoutAngleBrackets(std::string_view text) {
  auto isBracket = [](std::string_view c) { return c == "<" || c == ">"; };
  auto isASCII = [&](std::size_t i) { return static_cast<unsigned char>(text[i]) < 0x80; };
  unicode::CharacterReader front(text);
  std::size_t begin = 0;
  for (std::string_view c = front.next(); isBracket(c); c = front.next()) begin = front.offset();
  std::size_t end = text.size();
  while (end > begin) {
    // The last character, read from the last place where one surely begins: after an
    // ASCII character that is followed by another (but for CR LF).
    std::size_t from = begin;
    for (std::size_t p = end - 1; p > begin; --p)
      if (isASCII(p - 1) && isASCII(p) && !(text[p - 1] == '\r' && text[p] == '\n')) {
        from = p;
        break;
      }
    unicode::CharacterReader tail(text.substr(from, end - from));
    std::string_view last;
    for (std::string_view c = tail.next(); !c.empty(); c = tail.next()) last = c;
    if (!isBracket(last)) break;
    end -= last.size();
  }
  return std::string(text.substr(begin, end - begin));
}

// HTML's visible text, the text it makes charged to the meter.
std::string strippedHTML(std::string_view html, WorkMeter& meter) {
  std::string text = HTMLText::strip(html, meter);
  meter.charge(text.size());
  return text;
}

// The first maxCharacters characters of a text longer than that, read from a start of it
// as long as they need: a start that holds them and a whole code point after them has the
// same first characters as the text. Megabytes of text are not converted for a page.
std::string prefixOfLongText(const std::string& text, std::size_t maxCharacters) {
  // A break between characters depends on what lies before it and on the one code point
  // after it, of at most four bytes.
  constexpr std::size_t longestCodePoint = 4;
  for (std::size_t bytes = longestCodePoint * maxCharacters + 16; bytes < text.size(); bytes *= 2) {
    std::string start = unicode::prefixCharacters(text.substr(0, bytes), maxCharacters);
    if (start.size() + longestCodePoint <= bytes) return start;
  }
  return unicode::prefixCharacters(text, maxCharacters);
}

const MIMEPart* firstShownPartOfType(const MIMEPart& root, std::string_view value) {
  const MIMEPart* found = nullptr;
  root.walk([&](const MIMEPart& part) {
    if (!found && part.contentType().value == value && !part.isAttachment()) found = &part;
  });
  return found;
}

}  // namespace

ParsedMessage::ParsedMessage(Bytes raw, WorkMeter& meter) : raw_(std::make_shared<const Bytes>(std::move(raw))) {
  parseTree(meter);
}

ParsedMessage::ParsedMessage(std::shared_ptr<const Bytes> raw, WorkMeter& meter) : raw_(std::move(raw)) {
  parseTree(meter);
}

ParsedMessage::ParsedMessage(Bytes raw) : raw_(std::make_shared<const Bytes>(std::move(raw))) {
  WorkMeter meter = defaultMeter();
  parseTree(meter);
}

void ParsedMessage::parseTree(WorkMeter& meter) {
  MIMEParser::Tree tree = MIMEParser::parseTree(*raw_, meter);
  root_ = std::move(tree.root);
  unlistedParts_ = tree.unlistedParts;
  unlistedHeaderFields_ = tree.unlistedHeaderFields;
}

std::string ParsedMessage::subject() const { return headers().decoded("subject").value_or(""); }

std::vector<MailAddress> ParsedMessage::addresses(std::string_view field) const {
  const auto value = headers()[field];
  return AddressParser::parseList(value ? std::optional<std::string_view>(*value) : std::nullopt);
}

std::optional<ByteView> ParsedMessage::wholeValue(std::string_view field) const {
  const auto cut = headers().cutValueRange(field);
  const ByteRange header = root_->headerRange();
  if (!cut || header.lowerBound + cut->upperBound > raw_->size()) return std::nullopt;
  return ByteView(*raw_).substr(header.lowerBound + cut->lowerBound, cut->size());
}

AddressParser::Listed ParsedMessage::listedAddresses(std::string_view field, WorkMeter& meter,
                                                     std::size_t maxListed) const {
  // A value the header keeps cut is read whole where it lies: every address past the cut
  // is listed or counted, and none is kept cut.
  if (const auto whole = wholeValue(field)) return AddressParser::parseListedFolded(*whole, meter, maxListed);
  const auto value = headers()[field];
  return AddressParser::parseListed(value ? std::optional<std::string_view>(*value) : std::nullopt, meter, maxListed);
}

void ParsedMessage::forEachAddress(std::string_view field, WorkMeter& meter,
                                   const std::function<void(MailAddress&&)>& each) const {
  if (const auto whole = wholeValue(field)) return AddressParser::forEachInFolded(*whole, meter, each);
  const auto value = headers()[field];
  AddressParser::forEachIn(value ? std::optional<std::string_view>(*value) : std::nullopt, meter, each);
}

AddressParser::Head ParsedMessage::addressHead(std::string_view field, std::size_t limit) const {
  if (const auto whole = wholeValue(field)) return AddressParser::parseHeadFolded(*whole, limit);
  return AddressParser::parseHead(headers()[field], limit);
}

std::uint64_t AttachmentRef::heldBytes() const {
  const auto optional = [](const std::optional<std::string>& text) { return text ? heapcost::of(*text) : 0; };
  return sizeof(AttachmentRef) + optional(filename) + heapcost::of(mimeType) + heapcost::of(section) +
         optional(contentID) + heapcost::of(contentHash) + heapcost::of(encodedHash);
}

std::vector<MailAddress> ParsedMessage::from() const { return addresses("from"); }
std::vector<MailAddress> ParsedMessage::sender() const { return addresses("sender"); }
std::vector<MailAddress> ParsedMessage::replyTo() const { return addresses("reply-to"); }
std::vector<MailAddress> ParsedMessage::to() const { return addresses("to"); }
std::vector<MailAddress> ParsedMessage::cc() const { return addresses("cc"); }
std::vector<MailAddress> ParsedMessage::bcc() const { return addresses("bcc"); }

std::optional<Date> ParsedMessage::date() const {
  const auto value = headers()["date"];
  return MailDate::parse(value ? std::optional<std::string_view>(*value) : std::nullopt);
}

std::optional<std::string> ParsedMessage::identifier(std::string_view field) const {
  const auto value = headers()[field];
  if (!value) return std::nullopt;
  std::string id = withoutAngleBrackets(unicode::trimmed(*value));
  if (id.empty()) return std::nullopt;
  return id;
}

std::optional<std::string> ParsedMessage::messageID() const { return identifier("message-id"); }
std::optional<std::string> ParsedMessage::inReplyTo() const { return identifier("in-reply-to"); }

std::vector<std::string> ParsedMessage::references() const {
  const std::string value = headers()["references"].value_or("");
  std::vector<std::string> out;
  std::string piece;
  auto finish = [&] {
    if (!piece.empty()) {
      std::string id = withoutAngleBrackets(piece);
      if (!id.empty()) out.push_back(std::move(id));
    }
    piece.clear();
  };
  unicode::forEachCharacterView(value, [&](std::string_view c) {
    if (c == " " || c == "\t" || c == "\r" || c == "\n" || c == "\r\n")
      finish();
    else
      piece += c;
    return true;
  });
  finish();
  return out;
}

namespace {

// The characters of a text from a place on, found only as far as they are looked at: a
// subject of millions of characters is not held as a list of them.
class CharacterWindow {
 public:
  CharacterWindow(std::string_view text, std::size_t offset)
      : text_(text), offset_(offset), reader_(std::make_unique<unicode::CharacterReader>(text.substr(offset))) {}

  // The character `i` places on; empty past the end.
  std::string_view at(std::size_t i) {
    while (ahead_.size() <= i) {
      const std::string_view next = reader_->next();
      if (next.empty()) return {};
      ahead_.push_back(next);
    }
    return ahead_[i];
  }
  // Moves on by `n` characters (fewer at the end).
  void drop(std::size_t n) {
    for (; n > 0 && !at(0).empty(); --n) {
      offset_ += ahead_.front().size();
      ahead_.pop_front();
    }
  }
  // Where the window stands, in bytes from the start of the text; and where it would
  // stand `n` characters on.
  std::size_t offset() const { return offset_; }
  std::size_t offsetAfter(std::size_t n) {
    std::size_t at = offset_;
    for (std::size_t i = 0; i < n && !this->at(i).empty(); ++i) at += ahead_[i].size();
    return at;
  }

 private:
  std::string_view text_;
  std::size_t offset_;
  std::unique_ptr<unicode::CharacterReader> reader_;
  std::deque<std::string_view> ahead_;
};

}  // namespace

std::string ParsedMessage::normalizeSubject(std::string_view subject) {
  struct Prefix {
    std::string_view text;
    std::size_t characters;
  };
  static constexpr std::array<Prefix, 12> prefixes = {{{"re:", 3}, {"aw:", 3}, {"fwd:", 4}, {"fw:", 3},
                                                        {"wg:", 3}, {"tr:", 3}, {"rif:", 4}, {"sv:", 3},
                                                        {"vs:", 3}, {"antw:", 5}, {"res:", 4},
                                                        {"r\u00E9f:", 4}}};
  constexpr std::size_t maxTagEnd = 40;
  // Each pass moves the start forward over a few characters looked at from there: a
  // subject of thousands of prefixes costs time in proportion to its length, and memory
  // for no more characters than a pass looks at.
  const std::string text = unicode::trimmed(subject);
  auto isSpace = [](std::string_view c) {
    for (char32_t scalar : unicode::decodeUTF8(c))
      if (!unicode::isTrimmableSpace(scalar)) return false;
    return true;
  };
  auto skipSpace = [&](CharacterWindow& window) {
    while (!window.at(0).empty() && isSpace(window.at(0))) window.drop(1);
  };
  auto beginsWith = [&](CharacterWindow& window, const Prefix& prefix) {
    if (window.at(prefix.characters - 1).empty()) return false;
    // Cheap refusal before asking ICU: an ASCII first letter must match already.
    const std::string_view first = window.at(0);
    if (first.size() == 1 && static_cast<unsigned char>(first[0]) < 0x80) {
      char c = first[0];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      if (c != prefix.text[0]) return false;
    }
    std::string head;
    for (std::size_t i = 0; i < prefix.characters; ++i) head += window.at(i);
    return unicode::canonicallyEqual(unicode::lowercased(head), prefix.text);
  };
  CharacterWindow window(text, 0);
  for (;;) {
    bool removed = false;
    for (const auto& prefix : prefixes) {
      if (beginsWith(window, prefix)) {
        window.drop(prefix.characters);
        skipSpace(window);
        removed = true;
        break;
      }
    }
    // A list tag in front of a reply prefix goes too: «[team] Re: Plan» is «Plan».
    if (window.at(0) == "[") {
      std::optional<std::size_t> close;
      for (std::size_t i = 1; i < maxTagEnd && !window.at(i).empty(); ++i)
        if (window.at(i) == "]") {
          close = i;
          break;
        }
      if (close) {
        CharacterWindow rest(text, window.offsetAfter(*close + 1));
        skipSpace(rest);
        if (beginsWith(rest, prefixes[0])) {
          window = CharacterWindow(text, rest.offset());
          continue;
        }
      }
    }
    if (!removed) break;
  }
  return text.substr(window.offset());
}

std::string ParsedMessage::normalizedSubject() const { return normalizeSubject(subject()); }

std::vector<AttachmentRef> ParsedMessage::attachments() const {
  WorkMeter meter = defaultMeter();
  return attachments(meter);
}

std::vector<AttachmentRef> ParsedMessage::attachments(WorkMeter& meter) const {
  std::vector<AttachmentRef> out;
  const ByteView raw = *raw_;
  root_->walk([&](const MIMEPart& part) {
    const std::string mediaType = part.contentType().mediaType();
    if (mediaType == "multipart") return;
    // The body of a single-part text message is never an attachment.
    if (&part == root_.get() && mediaType == "text") return;
    if (!part.isAttachment()) return;
    const ByteView encoded = part.rawBody(raw);
    const TransferEncoding encoding = part.transferEncoding();
    // A body without a transfer encoding is its own decoded form: hashed where it lies. An
    // attached message holds the attachments below it, and copies made at each level would
    // cost the message again for every level of nesting.
    const Bytes decodedCopy = isTransferEncoded(encoding) ? part.decodedBody(raw, meter) : Bytes();
    const ByteView decoded = isTransferEncoded(encoding) ? ByteView(decodedCopy) : encoded;
    AttachmentRef ref;
    ref.filename = part.filename();
    ref.mimeType = part.contentType().value;
    ref.section = part.section();
    ref.encodedRange = part.bodyRange();
    ref.encodedSize = encoded.size();
    ref.decodedSize = decoded.size();
    ref.transferEncoding = encoding;
    ref.contentID = part.contentID();
    const auto& disposition = part.disposition();
    ref.isInline = (disposition && disposition->value == "inline") || ref.contentID.has_value();
    ref.contentHash = sha256Hex(decoded);
    ref.encodedHash = sha256Hex(encoded);
    meter.charge(heapcost::growth(out) + ref.heldBytes() - sizeof(AttachmentRef));
    out.push_back(std::move(ref));
  });
  return out;
}

bool ParsedMessage::hasAttachments() const { return !attachments().empty(); }

std::string ParsedMessage::sha256() const { return sha256Hex(*raw_); }

std::string ParsedMessage::hex(ByteView bytes) { return hexEncode(bytes); }

std::string ParsedMessage::plainTextBody() const {
  WorkMeter meter = defaultMeter();
  return plainTextBody(meter);
}

std::string ParsedMessage::plainTextBody(WorkMeter& meter) const {
  const ByteView raw = *raw_;
  if (const MIMEPart* plain = firstShownPartOfType(*root_, "text/plain"))
    return plain->textContent(raw, meter).value_or("");
  if (const MIMEPart* html = firstShownPartOfType(*root_, "text/html")) {
    if (auto text = html->textContent(raw, meter)) return strippedHTML(*text, meter);
  }
  if (root_->contentType().mediaType() == "text") return root_->textContent(raw, meter).value_or("");
  return {};
}

std::string ParsedMessage::plainTextBody(WorkMeter& meter, std::size_t maxCharacters) const {
  const ByteView raw = *raw_;
  if (const MIMEPart* plain = firstShownPartOfType(*root_, "text/plain"))
    return plain->textContent(raw, meter, maxCharacters).value_or("");
  // How much HTML makes the characters asked for is not known before it is stripped.
  if (const MIMEPart* html = firstShownPartOfType(*root_, "text/html")) {
    if (auto text = html->textContent(raw, meter)) {
      std::string stripped = strippedHTML(*text, meter);
      return stripped.size() > maxCharacters ? prefixOfLongText(stripped, maxCharacters) : stripped;
    }
  }
  if (root_->contentType().mediaType() == "text") return root_->textContent(raw, meter, maxCharacters).value_or("");
  return {};
}

std::optional<std::string> ParsedMessage::htmlBody() const {
  WorkMeter meter = defaultMeter();
  return htmlBody(meter);
}

std::optional<std::string> ParsedMessage::htmlBody(WorkMeter& meter) const {
  if (const MIMEPart* html = firstShownPartOfType(*root_, "text/html")) return html->textContent(*raw_, meter);
  return std::nullopt;
}

std::string ParsedMessage::allTextForIndexing() const {
  WorkMeter meter = defaultMeter();
  return allTextForIndexing(meter);
}

std::string ParsedMessage::allTextForIndexing(WorkMeter& meter) const {
  return allTextForIndexing(meter, std::numeric_limits<std::size_t>::max());
}

std::string ParsedMessage::allTextForIndexing(WorkMeter& meter, std::size_t maxCharacters) const {
  const ByteView raw = *raw_;
  std::vector<std::string> texts;
  const bool limited = maxCharacters != std::numeric_limits<std::size_t>::max();
  // What the texts taken so far, and the line breaks between them, leave of the characters
  // asked for.
  std::size_t left = maxCharacters;
  root_->walk([&](const MIMEPart& part) {
    if (part.contentType().mediaType() != "text" || part.isAttachment()) return;
    if (limited && !texts.empty()) {
      if (left == 0) return;
      --left;
    }
    std::string text;
    if (part.contentType().value == "text/html") {
      // How much HTML makes the characters left is not known before it is stripped.
      text = strippedHTML(part.textContent(raw, meter).value_or(""), meter);
      if (text.size() > left) text = unicode::prefixCharacters(text, left);
    } else {
      text = limited ? part.textContent(raw, meter, left).value_or("") : part.textContent(raw, meter).value_or("");
    }
    if (limited) left -= std::min(left, unicode::graphemeCount(text));
    texts.push_back(std::move(text));
  });
  if (texts.empty()) {
    // No shown text part: index the start of the root body when it reads as UTF-8. The
    // cut never splits a UTF-8 sequence, so a long body is not lost for one cut character.
    bool whole = false;
    const Bytes decoded = root_->decodedBodyStart(raw, meter, indexFallbackLimit + 4, whole);
    const std::string_view head = unicode::prefixAtSequenceBoundary(decoded, indexFallbackLimit);
    if (unicode::isValidUTF8(head)) texts.emplace_back(unicode::prefixCharacters(std::string(head), maxCharacters));
  }
  // One text (a plain message) is handed on as it is: joining it would copy it whole.
  if (texts.size() == 1) return std::move(texts.front());
  std::string out;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (i > 0) out.push_back('\n');
    out += texts[i];
  }
  return out;
}

}  // namespace vb
