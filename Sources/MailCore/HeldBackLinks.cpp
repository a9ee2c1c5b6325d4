/*
 * Rewrites HTML so that web and relative link addresses are replaced by a prefix and a number,
 * while the real addresses are kept in a list at that number. Writer walks the document once from
 * construct to construct, copying everything but the held-back values and defusing link tags that
 * stand inside comments, text elements or other tags. HeldBackLinks::tag is the tag reader it
 * relies on for attribute positions. Later, destination() turns a rewritten address back into the
 * listed one, and url() parses such an address.
 */
#include "MailCore/HeldBackLinks.h"

#include <algorithm>
#include <array>

#include "MailCore/RemoteContent.h"
#include "Foundation/StrictNumber.h"
#include "Foundation/Unicode.h"

namespace vb {
namespace {

constexpr std::size_t npos = std::string_view::npos;
constexpr std::string_view heldBackPrefix = "vellumbox-link:";

// Elements whose content is text up to their own closing tag, so that a tag written inside them is
// not a tag. "plaintext" is treated apart in run(), because nothing closes it.
constexpr std::array<std::string_view, 8> textElements{"script",   "style",    "xmp",      "iframe",
                                                       "noembed",  "noframes", "textarea", "title"};

bool isAsciiSpace(char c) { return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' '; }
bool isTagTerminator(char c) { return isAsciiSpace(c) || c == '/' || c == '>'; }
bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
// "<" followed by the name in any letter case and then a tag terminator or the end.
bool startsNamedTag(std::string_view text, std::size_t at, std::string_view name) {
  // The character after the name decides: "<a>" and "<a/" are tags named a, "<abbr>" is not.
  if (!unicode::asciiMatchesAt(text, at + 1, name)) return false;
  const std::size_t after = at + 1 + name.size();
  return after == text.size() || isTagTerminator(text[after]);
}

bool startsLinkTag(std::string_view text, std::size_t at) {
  return text[at] == '<' && (startsNamedTag(text, at, "a") || startsNamedTag(text, at, "area"));
}

// The destination a link value stands for: references decoded, tabs and line breaks
// dropped, controls and spaces trimmed from both ends.
std::string address(std::string_view value) {
  // References are decoded before line breaks are dropped, so a break written as a reference goes
  // too: "htt&#10;ps:" is read as "https:", and the scheme test sees the address in that form.
  std::string decoded = RemoteContentScanner::decodingCharacterReferences(value);
  std::string out;
  out.reserve(decoded.size());
  for (char c : decoded)
    if (c != '\t' && c != '\n' && c != '\r') out += c;
  // The cast keeps bytes from 0x80 up, parts of UTF-8 characters, from counting as negative and
  // being trimmed.
  auto isEdge = [](char c) { return static_cast<unsigned char>(c) <= 0x20; };
  std::size_t start = 0, end = out.size();
  while (start < end && isEdge(out[start])) ++start;
  while (end > start && isEdge(out[end - 1])) --end;
  return out.substr(start, end - start);
}

class Writer {
 public:
  // The whole document is searched for a base element before anything is written, since one may
  // stand after the first anchor link. Only the first letters are compared, so "<basefont" counts
  // as well; the effect is that "#" links are held back too.
  explicit Writer(std::string_view source) : src_(source) {
    out_.reserve(source.size() + source.size() / 8);
    for (std::size_t at = source.find('<'); at != npos; at = source.find('<', at + 1))
      if (unicode::asciiMatchesAt(source, at + 1, "base")) {
        hasBase_ = true;
        break;
      }
  }

  // Each branch moves pos_ forward past what it has copied, which is what ends the loop.
  void run() {
    const std::size_t n = src_.size();
    while (pos_ < n) {
      if (src_[pos_] != '<') {
        const std::size_t next = std::min(src_.find('<', pos_), n);
        // Text outside any construct holds no "<" here, so it needs no escaping.
        out_.append(src_.substr(pos_, next - pos_));
        pos_ = next;
        continue;
      }
      if (pos_ + 1 >= n) {
        out_ += '<';
        ++pos_;
        continue;
      }
      const char next = src_[pos_ + 1];
      if (next == '?') {
        copyConstruct(firstEnd(pos_ + 1));
      } else if (next == '!') {
        copyConstruct(endOfMarkupDeclaration());
      } else if (next == '/') {
        // A closing tag is read like an opening one, so that a ">" within a quoted attribute does
        // not end it early. "</" before anything but a letter runs to the first ">".
        if (pos_ + 2 < n && isAsciiLetter(src_[pos_ + 2]))
          copyConstruct(HeldBackLinks::tag(src_, pos_ + 2).end);
        else
          copyConstruct(firstEnd(pos_ + 2));
      } else if (isAsciiLetter(next)) {
        const HeldBackLinks::Tag tag = HeldBackLinks::tag(src_, pos_ + 1);
        // Both calls leave pos_ just after the tag, which is where the text copied below begins.
        if (tag.name == "a" || tag.name == "area") writeLink(tag);
        else copyConstruct(tag.end);
        if (tag.name == "plaintext") {
          copyText(n);
        } else if (std::find(textElements.begin(), textElements.end(), tag.name) != textElements.end()) {
          // Stops at the "<" of the closing tag, which the next round then copies as a construct
          // of its own.
          copyText(closingTag(tag.name));
        }
      } else {
        out_ += '<';
        ++pos_;
      }
    }
  }

  // This and destinations() each move out a different member, so both may be called on the same
  // finished writer.
  std::string output() && { return std::move(out_); }
  std::vector<std::string> destinations() && { return std::move(destinations_); }

 private:
  // Just after the first ">" from `from` on, or the end.
  std::size_t firstEnd(std::size_t from) const {
    const std::size_t gt = src_.find('>', from);
    return gt == npos ? src_.size() : gt + 1;
  }

  // At "<!": where the comment or declaration ends.
  std::size_t endOfMarkupDeclaration() const {
    // The short forms "<!-->" and "<!--->" are complete comments and are tested first; the search
    // below starts after the opening dashes and would run past them.
    const std::size_t n = src_.size();
    if (!unicode::asciiMatchesAt(src_, pos_, "<!--")) return firstEnd(pos_ + 1);
    if (pos_ + 4 < n && src_[pos_ + 4] == '>') return pos_ + 5;
    if (pos_ + 5 < n && src_[pos_ + 4] == '-' && src_[pos_ + 5] == '>') return pos_ + 6;
    // The shortest remaining comment, "<!---->", has 7 characters; with fewer left, the comment is
    // open and takes the rest.
    if (n - pos_ < 7) return n;
    std::size_t from = pos_ + 4;
    while (true) {
      const std::size_t dashes = src_.find("--", from);
      if (dashes == npos) return n;
      if (dashes + 2 < n && src_[dashes + 2] == '>') return dashes + 3;
      if (dashes + 3 < n && src_[dashes + 2] == '!' && src_[dashes + 3] == '>') return dashes + 4;
      // Advances by one dash, not two, because pairs can overlap: in "<!--a--->" the pair at 5 is
      // followed by "-", and the pair at 6 by the ">" that ends the comment.
      from = dashes + 1;
    }
  }

  // The "<" of "</name" (any letter case) followed by a tag terminator or the end; else the end.
  std::size_t closingTag(std::string_view name) const {
    // The "/" is passed where startsNamedTag expects the "<", so the name is compared right after
    // it. "</scripted>" does not close "script".
    for (std::size_t at = src_.find('<', pos_); at != npos; at = src_.find('<', at + 1)) {
      if (at + 1 < src_.size() && src_[at + 1] == '/' && startsNamedTag(src_, at + 1, name)) return at;
    }
    return src_.size();
  }

  // Copies [from, to), writing every "<" that opens a link tag as "&lt;".
  void copyEscaping(std::size_t from, std::size_t to) {
    // A reader that ends a comment or text element sooner than this scan would otherwise meet a
    // link tag whose address was never replaced.
    while (from < to) {
      const std::size_t lt = std::min(src_.find('<', from), to);
      out_.append(src_.substr(from, lt - from));
      if (lt >= to) break;
      if (startsLinkTag(src_, lt)) out_ += "&lt;";
      else out_ += '<';
      from = lt + 1;
    }
  }

  void copyConstruct(std::size_t end) {
    // The construct's own "<" is copied untouched; only those after it may be escaped.
    out_ += src_[pos_];
    copyEscaping(pos_ + 1, end);
    pos_ = end;
  }

  void copyText(std::size_t end) {
    copyEscaping(pos_, end);
    pos_ = end;
  }

  // First collects the values to replace, in document order, then copies the tag piecewise around
  // them. Attributes without a value, with an empty address or with a scheme other than http and
  // https are left as written. Every matching attribute gets its own number, even when an address
  // repeats.
  void writeLink(const HeldBackLinks::Tag& tag) {
    std::vector<std::pair<std::pair<std::size_t, std::size_t>, std::string>> replacements;
    for (const auto& attribute : tag.attributes) {
      if ((attribute.name != "href" && attribute.name != "xlink:href") || !attribute.valueRange) continue;
      std::string destination = address(attribute.value);
      if (destination.empty()) continue;
      // An anchor scrolls within the document, unless a base element sends it elsewhere.
      // Web and relative addresses are held back; other schemes stay as written.
      if (destination[0] == '#') {
        // With a base element, "#top" may lead to another document, so it is held back like any
        // relative address.
        if (!hasBase_) continue;
      } else if (const std::string scheme = HeldBackLinks::schemeOf(destination);
                 !scheme.empty() && scheme != "http" && scheme != "https") {
        continue;
      }
      // The range covers the original quotes, if any, so the replacement always brings its own: an
      // unquoted href=x becomes a quoted value.
      std::string replacement = "\"";
      replacement += heldBackPrefix;
      // The number is the list's size before the push below, hence the index the address will
      // have; the two must stay paired.
      replacement += std::to_string(destinations_.size());
      replacement += '"';
      replacements.emplace_back(*attribute.valueRange, std::move(replacement));
      destinations_.push_back(std::move(destination));
    }
    out_ += '<';
    std::size_t at = pos_ + 1;
    // The ranges ascend and do not overlap, because tag() lists attributes as they stand. The text
    // between them still goes through copyEscaping, as another attribute may contain "<a ".
    for (const auto& [range, replacement] : replacements) {
      copyEscaping(at, range.first);
      out_ += replacement;
      at = range.second;
    }
    copyEscaping(at, tag.end);
    pos_ = tag.end;
  }

  std::string_view src_;
  std::string out_;
  std::vector<std::string> destinations_;
  bool hasBase_ = false;
  std::size_t pos_ = 0;
};

}  // namespace

// Reads from the first character of the name, not from the "<". Values are returned undecoded, and
// each range covers the quotes as well. The end lies just after the closing ">", or at the end of
// the document when there is none.
HeldBackLinks::Tag HeldBackLinks::tag(std::string_view doc, std::size_t nameStart) {
  Tag tag;
  const std::size_t n = doc.size();
  std::size_t i = std::min(nameStart, n);
  while (i < n && !isTagTerminator(doc[i])) ++i;
  tag.name = unicode::asciiLowercased(doc.substr(std::min(nameStart, n), i - std::min(nameStart, n)));
  while (i < n) {
    while (i < n && (isAsciiSpace(doc[i]) || doc[i] == '/')) ++i;
    if (i >= n) break;
    if (doc[i] == '>') {
      tag.end = i + 1;
      return tag;
    }
    // The name takes the current scalar, whatever it is ("=" included), and what follows
    // up to white space, "/", "=" or ">".
    const std::size_t nameBegin = i++;
    while (i < n && !isAsciiSpace(doc[i]) && doc[i] != '/' && doc[i] != '=' && doc[i] != '>') ++i;
    Attribute attribute;
    attribute.name = unicode::asciiLowercased(doc.substr(nameBegin, i - nameBegin));
    while (i < n && isAsciiSpace(doc[i])) ++i;
    // No "=" follows: the attribute has neither value nor range, and the character at hand starts
    // the next round.
    if (i >= n || doc[i] != '=') {
      tag.attributes.push_back(std::move(attribute));
      continue;
    }
    ++i;
    while (i < n && isAsciiSpace(doc[i])) ++i;
    if (i >= n) {
      attribute.valueRange = std::make_pair(n, n);
    } else if (doc[i] == '>') {
      // empty value without a range; the ">" ends the tag next round
    } else if (doc[i] == '"' || doc[i] == '\'') {
      // An unclosed quote takes the rest of the document as its value, and the tag then ends there
      // too.
      const std::size_t close = doc.find(doc[i], i + 1);
      const std::size_t valueEnd = close == npos ? n : close;
      attribute.value = std::string(doc.substr(i + 1, valueEnd - i - 1));
      const std::size_t rangeEnd = close == npos ? n : close + 1;
      attribute.valueRange = std::make_pair(i, rangeEnd);
      i = rangeEnd;
    } else {
      // An unquoted value ends only at white space or ">", so a slash belongs to it: href=a/b/>
      // gives "a/b/".
      const std::size_t start = i;
      while (i < n && !isAsciiSpace(doc[i]) && doc[i] != '>') ++i;
      attribute.value = std::string(doc.substr(start, i - start));
      attribute.valueRange = std::make_pair(start, i);
    }
    tag.attributes.push_back(std::move(attribute));
  }
  tag.end = n;
  return tag;
}

HeldBackLinks::HeldBackLinks(std::string_view html) {
  if (html.find('<') == npos) {
    html_ = std::string(html);
    return;
  }
  Writer writer(html);
  writer.run();
  html_ = std::move(writer).output();
  destinations_ = std::move(writer).destinations();
}

// Accepts the prefix followed by a whole number within the list and nothing else; otherwise
// nullopt.
std::optional<std::string> HeldBackLinks::destination(std::string_view url,
                                                      const std::vector<std::string>& destinations) {
  // The prefix is compared a character at a time after Unicode lower-casing (a "k" written
  // as U+212A KELVIN SIGN is a "k"), reading no further than the prefix can reach.
  unicode::CharacterReader characters(url);
  std::string prefix;
  while (prefix.size() < heldBackPrefix.size()) {
    const std::string_view character = characters.next();
    if (character.empty()) return std::nullopt;
    prefix += unicode::lowercased(character);
    // Gives up at the first character that departs from the prefix, so leaving the loop normally
    // means the whole prefix was matched.
    if (!heldBackPrefix.starts_with(prefix)) return std::nullopt;
  }
  // The offset counts the bytes actually read, which may exceed the prefix's length: a KELVIN SIGN
  // takes three bytes for one "k".
  std::string_view rest = url.substr(characters.offset());
  // One "+" is allowed before the number; "+-0" is refused here, since the remaining "-0" could
  // pass as zero.
  if (!rest.empty() && rest[0] == '+') {
    rest.remove_prefix(1);
    if (!rest.empty() && rest[0] == '-') return std::nullopt;
  }
  const auto number = parseInteger<long long>(rest);
  // With two addresses, 0 and 1 are found and 2 is not. The sign is tested before the cast to
  // unsigned.
  if (!number || *number < 0 || static_cast<unsigned long long>(*number) >= destinations.size())
    return std::nullopt;
  return destinations[static_cast<std::size_t>(*number)];
}

// A scheme starts with a letter and has only letters, digits, "+", "-" and "." up to the first
// colon. "MAILTO:x" gives "mailto", "a/b:c" gives nothing, and "host:80" gives "host".
std::string HeldBackLinks::schemeOf(std::string_view address) {
  const std::size_t colon = address.find(':');
  if (colon == std::string_view::npos || colon == 0) return {};
  for (std::size_t i = 0; i < colon; ++i) {
    const char c = address[i];
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!letter && (i == 0 || !((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'))) return {};
  }
  return unicode::asciiLowercased(address.substr(0, colon));
}

// The address is tried as written first and percent-encoded only if that fails, so one that
// already parses is not altered.
std::optional<URLParts> HeldBackLinks::url(std::string_view destination) {
  if (auto parsed = URLParts::parse(destination)) return parsed;
  return URLParts::parse(url::percentEncoded(destination, url::referenceCharacters));
}

}  // namespace vb
