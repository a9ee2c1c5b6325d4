#include "MailCore/ParsedMessage.h"

#include <algorithm>
#include <array>
#include <limits>

#include "MailCore/DateParser.h"
#include "MailCore/HTMLText.h"
#include "MailCore/MIMEParser.h"
#include "Foundation/HeapCost.h"
#include "Foundation/SHA256.h"
#include "Foundation/Unicode.h"

namespace vb {

namespace {

// Trims every "<" and ">" at both ends.
std::string withoutAngleBrackets(std::string_view text) {
  const auto chars = unicode::characterViews(text);
  std::size_t begin = 0, end = chars.size();
  auto isBracket = [](std::string_view c) { return c == "<" || c == ">"; };
  while (begin < end && isBracket(chars[begin])) ++begin;
  while (end > begin && isBracket(chars[end - 1])) --end;
  std::string out;
  for (std::size_t i = begin; i < end; ++i) out += chars[i];
  return out;
}

// The characters of text from index `from` on.
std::string suffixFrom(const std::vector<std::string_view>& chars, std::size_t from) {
  std::string out;
  for (std::size_t i = from; i < chars.size(); ++i) out += chars[i];
  return out;
}

// Whether the text begins, character for character and ignoring case, with the prefix
// (which is lower-case); compared under canonical equivalence, so a decomposed «é» counts.
bool beginsWithLowercased(const std::vector<std::string_view>& chars, std::string_view prefix,
                          std::size_t prefixLength) {
  if (chars.size() < prefixLength) return false;
  std::string head;
  for (std::size_t i = 0; i < prefixLength; ++i) head += chars[i];
  return unicode::canonicallyEqual(unicode::lowercased(head), prefix);
}

// HTML's visible text, the text it makes charged to the meter.
std::string strippedHTML(std::string_view html, WorkMeter& meter) {
  std::string text = HTMLText::strip(html);
  meter.charge(text.size());
  return text;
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
}

std::string ParsedMessage::subject() const { return headers().decoded("subject").value_or(""); }

std::vector<MailAddress> ParsedMessage::addresses(std::string_view field) const {
  const auto value = headers()[field];
  return AddressParser::parseList(value ? std::optional<std::string_view>(*value) : std::nullopt);
}

AddressParser::Listed ParsedMessage::listedAddresses(std::string_view field, WorkMeter& meter,
                                                     std::size_t maxListed) const {
  const auto value = headers()[field];
  return AddressParser::parseListed(value ? std::optional<std::string_view>(*value) : std::nullopt, meter, maxListed);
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
  // The subject is split into characters once; each pass moves the start forward, so a
  // subject of thousands of prefixes costs time in proportion to its length.
  const std::string text = unicode::trimmed(subject);
  const std::vector<std::string_view> all = unicode::characterViews(text);
  std::size_t begin = 0;
  const std::size_t end = all.size();
  auto isSpace = [](std::string_view c) {
    for (char32_t scalar : unicode::decodeUTF8(c))
      if (!unicode::isTrimmableSpace(scalar)) return false;
    return true;
  };
  auto skipSpace = [&](std::size_t from) {
    while (from < end && isSpace(all[from])) ++from;
    return from;
  };
  auto beginsWith = [&](std::size_t from, const Prefix& prefix) {
    if (end - from < prefix.characters) return false;
    // Cheap refusal before asking ICU: an ASCII first letter must match already.
    const std::string_view first = all[from];
    if (first.size() == 1 && static_cast<unsigned char>(first[0]) < 0x80) {
      char c = first[0];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      if (c != prefix.text[0]) return false;
    }
    const std::vector<std::string_view> head(all.begin() + static_cast<std::ptrdiff_t>(from),
                                             all.begin() + static_cast<std::ptrdiff_t>(from + prefix.characters));
    return beginsWithLowercased(head, prefix.text, prefix.characters);
  };
  for (;;) {
    bool removed = false;
    for (const auto& prefix : prefixes) {
      if (beginsWith(begin, prefix)) {
        begin = skipSpace(begin + prefix.characters);
        removed = true;
        break;
      }
    }
    // A list tag in front of a reply prefix goes too: «[team] Re: Plan» is «Plan».
    if (begin < end && all[begin] == "[") {
      std::optional<std::size_t> close;
      for (std::size_t i = begin + 1; i < end && i - begin < maxTagEnd; ++i)
        if (all[i] == "]") {
          close = i;
          break;
        }
      if (close) {
        const std::size_t rest = skipSpace(*close + 1);
        if (rest < end && beginsWith(rest, prefixes[0])) {
          begin = rest;
          continue;
        }
      }
    }
    if (!removed) break;
  }
  return suffixFrom(all, begin);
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
    const Bytes decoded = part.decodedBody(raw, meter);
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
      return stripped.size() > maxCharacters ? unicode::prefixCharacters(stripped, maxCharacters) : stripped;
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
