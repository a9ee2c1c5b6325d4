/*
 * Finds what an HTML message would load from the network and takes out the parts that open
 * connections on their own. For the first job, scan has the HTML split into tags, draws candidate
 * addresses of a kind from each tag, normalizes them to http or https with a host, drops repeats
 * and marks images that look like trackers. For the second, ping attributes and link elements are
 * cut out by PCRE2 patterns that run under limits; when a pattern fails, the work starts again
 * from the original text with plain scans that need no pattern. The compiled patterns and the
 * match context are function-local statics, built on first use and shared by later calls.
 */
#include "MailCore/RemoteContent.h"

// Has to come before the include: pcre2.h maps its generic names, such as pcre2_match, to the
// functions for this code unit width, here single bytes.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

#include "Foundation/StrictNumber.h"
#include "MailCore/URLParts.h"
#include "Foundation/Unicode.h"

namespace vb {

// ---------------------------------------------------------------------------------------
// Kinds and summary

std::string_view rawValue(RemoteReference::Kind kind) {
  // These texts are read back by remoteReferenceKindFromRaw and are part of the key by which scan
  // drops repeats, so they must stay different for each kind.
  switch (kind) {
    case RemoteReference::Kind::image: return "image";
    case RemoteReference::Kind::style: return "style";
    case RemoteReference::Kind::font: return "font";
    case RemoteReference::Kind::script: return "script";
    case RemoteReference::Kind::frame: return "frame";
    case RemoteReference::Kind::other: return "other";
  }
  return "other";
}

// The inverse of rawValue, found by trying the kinds in allKinds. The comparison is exact, so
// "Image" or a text from label such as "stylesheet" gives nullopt.
std::optional<RemoteReference::Kind> remoteReferenceKindFromRaw(std::string_view text) {
  for (auto kind : RemoteReference::allKinds)
    if (rawValue(kind) == text) return kind;
  return std::nullopt;
}

// Wording apart from rawValue: style reads "stylesheet" and other reads "resource" here, so a
// label cannot be turned back into a kind.
std::string_view label(RemoteReference::Kind kind) {
  switch (kind) {
    case RemoteReference::Kind::image: return "image";
    case RemoteReference::Kind::style: return "stylesheet";
    case RemoteReference::Kind::font: return "font";
    case RemoteReference::Kind::script: return "script";
    case RemoteReference::Kind::frame: return "frame";
    case RemoteReference::Kind::other: return "resource";
  }
  return "resource";
}

std::size_t RemoteReferenceHash::operator()(const RemoteReference& r) const {
  std::size_t h = std::hash<std::string>{}(r.url);
  // Folds a value into the running hash, whose earlier state is shifted in as well, so the order
  // of the calls below is part of the result.
  auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
  mix(std::hash<std::string>{}(r.host));
  mix(static_cast<std::size_t>(r.kind));
  mix(r.looksLikeTracker ? 1 : 0);
  return h;
}

std::ptrdiff_t RemoteContentSummary::trackerCount() const {
  return std::count_if(references.begin(), references.end(),
                       [](const RemoteReference& r) { return r.looksLikeTracker; });
}

// Trackers are left out, so a reference counted by trackerCount is not counted here a second time.
std::ptrdiff_t RemoteContentSummary::imageCount() const {
  return std::count_if(references.begin(), references.end(), [](const RemoteReference& r) {
    return r.kind == RemoteReference::Kind::image && !r.looksLikeTracker;
  });
}

// Distinct hosts, the most used first. With b twice and c and a once each the result is b, a, c.
// References without a host do not count.
std::vector<std::string> RemoteContentSummary::hosts() const {
  std::unordered_map<std::string, std::size_t> counts;
  for (const auto& r : references)
    if (!r.host.empty()) ++counts[r.host];
  // Copied out of the map because map keys are const: the sort has to swap the names and the loop
  // at the end moves them out.
  std::vector<std::pair<std::string, std::size_t>> ordered(counts.begin(), counts.end());
  // Byte order of UTF-8 is code-point order.
  std::sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) {
    if (a.second != b.second) return a.second > b.second;
    // The map's order is unspecified, so ties need a rule of their own for the same message to
    // list its hosts the same way each time.
    return a.first < b.first;
  });
  std::vector<std::string> result;
  result.reserve(ordered.size());
  for (auto& entry : ordered) result.push_back(std::move(entry.first));
  return result;
}

// ---------------------------------------------------------------------------------------
// Small text helpers

namespace {

constexpr std::size_t npos = std::string_view::npos;

// The range from tab to carriage return also takes in line feed, vertical tab and form feed. Bytes
// from 0x80 up are not spaces, whether char is signed or not.
bool isTagSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

bool isASCII(std::string_view s) {
  for (char c : s)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

// Unicode default lower-casing, without a trip through ICU for ASCII text.
std::string lower(std::string_view s) {
  if (isASCII(s)) return unicode::asciiLowercased(s);
  return unicode::lowercased(s);
}

// Trimmed of Unicode white space and line breaks. Only the trimmed ends are looked at:
// the rest, bytes that are not UTF-8 included, stays as it was.
std::string trim(std::string_view s) {
  // True when the bytes are exactly one well-formed character that may be trimmed. Malformed bytes
  // are tested first and count as text, which ends the trimming there.
  auto spaceAt = [&](std::size_t at, std::size_t length) {
    const std::string_view piece = s.substr(at, length);
    if (!unicode::isValidUTF8(piece)) return false;
    const std::u32string scalars = unicode::decodeUTF8(piece);
    return scalars.size() == 1 && unicode::isTrimmableSpace(scalars[0]);
  };
  std::size_t start = 0, end = s.size();
  while (start < end) {
    const auto lead = static_cast<unsigned char>(s[start]);
    // The length of a UTF-8 sequence by its lead byte: 110xxxxx shifted right by 5 is 6 and means
    // two bytes, 1110xxxx by 4 is 14, 11110xxx by 3 is 30. Zero stands for a byte that cannot
    // begin a character and stops the loop.
    const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
    if (length == 0 || start + length > end || !spaceAt(start, length)) break;
    start += length;
  }
  while (end > start) {
    // Walks back from the last byte over continuation bytes (10xxxxxx) to the lead byte, taking at
    // most four bytes, the longest a UTF-8 character can be.
    std::size_t first = end - 1;
    while (first > start && end - first < 4 && (static_cast<unsigned char>(s[first]) & 0xC0) == 0x80) --first;
    if (!spaceAt(first, end - first)) break;
    end = first;
  }
  return std::string(s.substr(start, end - start));
}

// Position of the first occurrence of lower-case ASCII `needle`, in any letter case.
std::size_t findNoCase(std::string_view text, std::string_view needle, std::size_t from = 0) {
  if (needle.empty()) return from <= text.size() ? from : npos;
  const char first = needle[0];
  const char firstUpper = (first >= 'a' && first <= 'z') ? static_cast<char>(first - 'a' + 'A') : first;
  // Written as a sum because text.size() minus the needle's size would wrap around for a text
  // shorter than the needle.
  for (std::size_t i = from; i + needle.size() <= text.size(); ++i) {
    // Comparing one byte first spares the full comparison at most positions.
    if (text[i] != first && text[i] != firstUpper) continue;
    if (unicode::asciiMatchesAt(text, i, needle)) return i;
  }
  return npos;
}

bool containsNoCase(std::string_view text, std::string_view needle) {
  return findNoCase(text, needle) != npos;
}

// One pass from left to right; what was put in is not searched again, so replacing "&amp;" by "&"
// turns "&amp;amp;" into "&amp;". The searched text must not be empty, since it would be found at
// the same place without end.
void replaceAll(std::string& text, std::string_view from, std::string_view to) {
  std::size_t at = text.find(from);
  if (at == std::string::npos) return;
  std::string out;
  out.reserve(text.size());
  std::size_t copied = 0;
  while (at != std::string::npos) {
    out.append(text, copied, at - copied);
    out.append(to);
    copied = at + from.size();
    at = text.find(from, copied);
  }
  out.append(text, copied, std::string::npos);
  text = std::move(out);
}

// A whole decimal number with an optional leading sign.
std::optional<long long> parseSignedWhole(std::string_view text) {
  if (!text.empty() && text[0] == '+') {
    text.remove_prefix(1);
    // With the plus sign gone, "+-5" would otherwise be handed on as "-5".
    if (!text.empty() && text[0] == '-') return std::nullopt;
  }
  return parseInteger<long long>(text);
}

// Null for a missing attribute and for an empty one alike. The pointer leads into the tag's own
// map and lasts only as long as that entry.
const std::string* nonEmptyAttribute(const RemoteContentScanner::Tag& tag, const char* name) {
  auto it = tag.attributes.find(name);
  if (it == tag.attributes.end() || it->second.empty()) return nullptr;
  return &it->second;
}

std::string_view attributeOrEmpty(const RemoteContentScanner::Tag& tag, const char* name) {
  auto it = tag.attributes.find(name);
  return it == tag.attributes.end() ? std::string_view{} : std::string_view(it->second);
}

// Looked for anywhere in the lower-cased address, so entries must be lower case. The array's count
// must match the list: a slot left over would hold an empty word, which is found in every address.
constexpr std::array<std::string_view, 21> trackerWords{
    "/open",   "open.aspx",  "/track", "tracking",   "/pixel",   "pixel.",    "beacon",
    "/wf/open", "/t.gif",    "/o.gif", "/p.gif",     "spacer.gif", "/imp?",   "/impression",
    "email-open", "mail_open", "/stat", "utm_",      "/collect", "sig.gif",   "clear.gif"};

// Compared with a style that factsOf has lower-cased and rid of spaces, so entries are written
// without any. "width: 10px" becomes "width:10px" and matches none of them.
constexpr std::array<std::string_view, 5> hidingDeclarations{
    "width:0", "height:0", "width:1px", "height:1px", "display:none"};

constexpr std::array<const char*, 2> sizeAttributes{"width", "height"};

// What the tracker test needs of a tag, worked out once per tag rather than per address.
struct TagFacts {
  // Both sides given and at most 2, or either side exactly 0.
  bool smallBySize = false;
  bool hiddenByStyle = false;
};

TagFacts factsOf(const RemoteContentScanner::Tag& tag) {
  TagFacts facts;
  // One slot per entry of sizeAttributes; a slot stays empty when the attribute is missing or is
  // not a whole number.
  std::optional<long long> numbers[2];
  for (std::size_t i = 0; i < sizeAttributes.size(); ++i) {
    auto it = tag.attributes.find(sizeAttributes[i]);
    if (it == tag.attributes.end()) continue;
    std::string_view v = it->second;
    // Units, quotation marks and spaces go from both ends, so "1px" reads as 1. A percentage is
    // read as its bare number: "100%" counts as 100.
    auto strip = [](char c) { return c == 'p' || c == 'x' || c == '%' || c == '\'' || c == '"' || c == ' '; };
    while (!v.empty() && strip(v.front())) v.remove_prefix(1);
    while (!v.empty() && strip(v.back())) v.remove_suffix(1);
    numbers[i] = parseSignedWhole(v);
  }
  // 1 by 2 is small and 1 by 600 is not. A single side of 1 proves nothing without the other,
  // since a dividing line looks the same.
  if (numbers[0] && numbers[1] && *numbers[0] <= 2 && *numbers[1] <= 2) facts.smallBySize = true;
  // A side of 0 is enough alone, because nothing can then be seen of the image: 0 by 600 counts as
  // small.
  for (const auto& n : numbers)
    if (n && *n == 0) facts.smallBySize = true;

  std::string style = lower(attributeOrEmpty(tag, "style"));
  // Removes spaces only, so that "display: none" and "display:none" compare equal; tabs and line
  // breaks stay.
  style.erase(std::remove(style.begin(), style.end(), ' '), style.end());
  for (auto declaration : hidingDeclarations)
    if (style.find(declaration) != std::string::npos) facts.hiddenByStyle = true;
  return facts;
}

bool isTrackerGiven(const TagFacts& facts, std::string_view url, RemoteReference::Kind kind) {
  // Only images can be trackers here; a script or frame never gets the mark, whatever its size or
  // address.
  if (kind != RemoteReference::Kind::image) return false;
  if (facts.smallBySize || facts.hiddenByStyle) return true;
  // The address is lower-cased only after the tag's facts have failed to decide, since those cost
  // nothing more.
  const std::string lowered = lower(url);
  for (auto word : trackerWords)
    if (lowered.find(word) != std::string::npos) return true;
  return false;
}

struct Candidate {
  std::string url;
  RemoteReference::Kind kind;
};

// The addresses of a srcset list: "a.png 1x, b.png 2x" gives a.png and b.png. A null value gives
// an empty list.
std::vector<std::string> srcsetURLs(const std::string* value) {
  std::vector<std::string> urls;
  if (!value) return urls;
  std::string_view rest = *value;
  while (true) {
    const std::size_t comma = rest.find(',');
    // Without a comma the count is npos, and substr then takes all that is left.
    const std::string_view piece = rest.substr(0, comma);
    const std::string trimmedPiece = trim(piece);
    // The address ends at the first space; a piece without a width or density has none and is
    // taken whole. Empty pieces, as after a trailing comma, are dropped.
    if (!trimmedPiece.empty()) urls.push_back(trimmedPiece.substr(0, trimmedPiece.find(' ')));
    if (comma == npos) break;
    rest.remove_prefix(comma + 1);
  }
  return urls;
}

std::vector<Candidate> references(const RemoteContentScanner::Tag& tag) {
  using Kind = RemoteReference::Kind;
  // Candidates keep the address as it stands in the attribute. Whether it is remote at all is
  // decided later by normalize.
  std::vector<Candidate> out;
  auto add = [&](const char* attribute, Kind kind) {
    if (const std::string* v = nonEmptyAttribute(tag, attribute)) out.push_back({*v, kind});
  };
  auto addSrcset = [&](Kind kind) {
    for (auto& url : srcsetURLs(nonEmptyAttribute(tag, "srcset"))) out.push_back({std::move(url), kind});
  };
  const std::string& name = tag.name;
  if (name == "img" || name == "image") {
    add("src", Kind::image);
    add("lowsrc", Kind::image);
    addSrcset(Kind::image);
  } else if (name == "source") {
    addSrcset(Kind::image);
    add("src", Kind::image);
  } else if (name == "input") {
    // Other input types do not draw their src, so it is not reported for them.
    if (lower(attributeOrEmpty(tag, "type")) == "image") add("src", Kind::image);
  } else if (name == "link") {
    const std::string rel = lower(attributeOrEmpty(tag, "rel"));
    // Tested before icon and preload, so a rel that names several of them counts as a style sheet.
    // The test is for a part of the text: "alternate stylesheet" matches as well.
    if (rel.find("stylesheet") != std::string::npos) add("href", Kind::style);
    else if (rel.find("icon") != std::string::npos || rel.find("preload") != std::string::npos)
      add("href", Kind::other);
  } else if (name == "script") {
    add("src", Kind::script);
  } else if (name == "iframe" || name == "frame" || name == "embed" || name == "object") {
    // Both attributes are tried on all four elements, which saves telling them apart: embed uses
    // src and object uses data.
    add("src", Kind::frame);
    add("data", Kind::frame);
  } else if (name == "video" || name == "audio") {
    add("src", Kind::other);
    add("poster", Kind::image);
  }
  // Outside the chain above, because the attribute is looked at whatever the tag's name is.
  add("background", Kind::image);
  const std::string_view style = attributeOrEmpty(tag, "style");
  if (!style.empty()) {
    // The kind is chosen once for the whole text: a single @font-face makes each url() in it a
    // font.
    const Kind kind = lower(style).find("@font-face") != std::string::npos ? Kind::font : Kind::image;
    for (auto& url : RemoteContentScanner::cssURLs(style)) out.push_back({std::move(url), kind});
  }
  return out;
}

std::optional<std::string> hostByHand(std::string_view address) {
  const std::size_t marker = address.find("://");
  if (marker == npos) return std::nullopt;
  std::string_view authority = address.substr(marker + 3);
  authority = authority.substr(0, authority.find_first_of("/?#"));

  // The last non-empty piece between "@"s, then the first non-empty piece between ":"s;
  // a split without pieces leaves the text as it was.
  auto pieces = [](std::string_view text, char separator) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    // The bound includes the text's size so that the piece behind the last separator is visited;
    // if it is empty, it is not kept.
    while (start <= text.size()) {
      const std::size_t end = std::min(text.find(separator, start), text.size());
      if (end > start) out.push_back(text.substr(start, end - start));
      start = end + 1;
    }
    return out;
  };
  auto afterAt = pieces(authority, '@');
  std::string_view hostPort = afterAt.empty() ? authority : afterAt.back();
  auto beforeColon = pieces(hostPort, ':');
  std::string_view host = beforeColon.empty() ? hostPort : beforeColon.front();
  if (host.empty()) return std::nullopt;
  return std::string(host);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Character references

std::string RemoteContentScanner::decodingCharacterReferences(std::string_view text) {
  if (text.find('&') == npos) return std::string(text);
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t amp = text.find('&', i);
    if (amp == npos) {
      out.append(text.substr(i));
      break;
    }
    out.append(text.substr(i, amp - i));
    // "&" and a name of at most 9 characters before ";". Only ASCII names can decode, so
    // looking at the next 10 bytes decides exactly what looking at 10 characters would.
    const std::string_view window = text.substr(amp + 1, 10);
    const std::size_t semicolon = window.find(';');
    std::optional<std::string> decoded;
    if (semicolon != npos) {
      // Lower-casing the name lets "&AMP;" and "&#X41;" decode like their lower-case forms.
      const std::string name = unicode::asciiLowercased(window.substr(0, semicolon));
      std::optional<unsigned long> codePoint;
      auto readNumber = [](std::string_view digits, int base) -> std::optional<unsigned long> {
        if (!digits.empty() && digits[0] == '+') digits.remove_prefix(1);
        if (digits.empty()) return std::nullopt;
        unsigned long value = 0;
        for (char c : digits) {
          int d;
          if (c >= '0' && c <= '9') d = c - '0';
          else if (base == 16 && c >= 'a' && c <= 'f') d = c - 'a' + 10;
          else return std::nullopt;
          // For "x41" the digits give 4, then 4 * 16 + 1 = 65, the letter A.
          value = value * static_cast<unsigned long>(base) + static_cast<unsigned long>(d);
          if (value > 0x10FFFF) return std::nullopt;  // at most 8 digits: no overflow first
        }
        return value;
      };
      // The hexadecimal form is tested first. A bare "#x" is too short for it, falls to the
      // decimal branch and fails there on the "x", so it stays as written.
      if (name.size() > 2 && name[0] == '#' && name[1] == 'x') {
        codePoint = readNumber(std::string_view(name).substr(2), 16);
      } else if (name.size() > 1 && name[0] == '#') {
        codePoint = readNumber(std::string_view(name).substr(1), 10);
      } else if (name == "amp") {
        decoded = "&";
      } else if (name == "lt") {
        decoded = "<";
      } else if (name == "gt") {
        decoded = ">";
      } else if (name == "quot") {
        decoded = "\"";
      } else if (name == "apos") {
        decoded = "'";
      }
      // Surrogate code points are not characters and have no UTF-8 form; such a reference stays as
      // written.
      if (codePoint && !(*codePoint >= 0xD800 && *codePoint <= 0xDFFF))
        decoded = unicode::encodeUTF8(static_cast<char32_t>(*codePoint));
    }
    if (decoded) {
      out += *decoded;
      // Reading goes on behind the semicolon, so decoded text is not decoded again: "&amp;lt;"
      // gives "&lt;".
      i = amp + 1 + semicolon + 1;
    } else {
      // Only the "&" is copied and reading resumes right behind it, so a reference that begins
      // inside the rejected stretch is still found: "&&lt;" gives "&<".
      out += '&';
      i = amp + 1;
    }
  }
  return out;
}

// ---------------------------------------------------------------------------------------
// Reading tags

std::vector<RemoteContentScanner::Tag> RemoteContentScanner::tags(std::string_view h) {
  std::vector<Tag> out;
  // The contents of style elements are held back and added after the tags. When an address stands
  // in both under one kind, scan meets the tag first and keeps that tag's verdict on it.
  std::vector<std::string_view> styleBlocks;
  const std::size_t n = h.size();
  std::size_t i = 0;
  while (true) {
    const std::size_t lt = h.find('<', i);
    if (lt == npos) break;
    std::size_t p = lt + 1;
    std::string_view name;
    bool nameRanToEnd = false;
    if (p >= n || isTagSpace(h[p]) || h[p] == '>') {
      // An empty tag name; attributes are read from here.
    } else if (h[p] == '!' || h[p] == '/') {
      // Comments, declarations and end tags end at their first ">"; without one, reading ends.
      const std::size_t gt = h.find('>', p + 1);
      if (gt == npos) break;
      // Only the stretch up to the first ">" is skipped. In "<!-- <b> <img src=x> -->" the img is
      // therefore read as a tag.
      i = gt + 1;
      continue;
    } else {
      std::size_t e = p;
      while (e < n && !isTagSpace(h[e]) && h[e] != '/' && h[e] != '>') ++e;
      name = h.substr(p, e - p);
      p = e;
      // The text ended within the name, so there are no attributes to read, but the tag is still
      // listed.
      nameRanToEnd = e >= n;
    }

    Tag tag;
    if (!nameRanToEnd) {
      // Each round moves p forward by at least one byte, by a name or by an equals sign, so the
      // loop ends on malformed input too.
      while (p < n && h[p] != '>') {
        while (p < n && (isTagSpace(h[p]) || h[p] == '/')) ++p;
        // A "<" where a name should begin ends this tag without being consumed; the outer loop
        // then reads it as the start of the next one.
        if (p >= n || h[p] == '<' || h[p] == '>') break;
        const std::size_t nameStart = p;
        // A stray "=" leaves the name empty. Its value is still read, to get past it, and is
        // dropped below.
        if (h[p] != '=')
          while (p < n && !isTagSpace(h[p]) && h[p] != '=' && h[p] != '>') ++p;
        const std::string_view attributeName = h.substr(nameStart, p - nameStart);
        std::string_view value;
        while (p < n && isTagSpace(h[p])) ++p;
        if (p < n && h[p] == '=') {
          ++p;
          while (p < n && isTagSpace(h[p])) ++p;
          if (p >= n || h[p] == '>') {
            // empty value
          } else if (h[p] == '"' || h[p] == '\'') {
            const char quote = h[p];
            std::size_t j = p + 1;
            while (j < n && h[j] != quote && h[j] != '<') ++j;
            if (j < n && h[j] == quote) {
              value = h.substr(p + 1, j - p - 1);
              p = j + 1;
            } else {
              // Not closed before the next "<": read again as an unquoted value.
              const std::size_t start = p + 1;
              std::size_t e = start;
              while (e < n && !isTagSpace(h[e]) && h[e] != '<' && h[e] != '>') ++e;
              value = h.substr(start, e - start);
              p = e;
            }
          } else {
            const std::size_t start = p;
            while (p < n && !isTagSpace(h[p]) && h[p] != '>') ++p;
            value = h.substr(start, p - start);
          }
        }
        // For a repeated attribute the last value wins. Names are lower-cased for the lookups by
        // name; values are copied with their character references undecoded.
        if (!attributeName.empty()) tag.attributes.insert_or_assign(lower(attributeName), std::string(value));
      }
      if (p < n && h[p] == '>') ++p;
    }

    tag.name = lower(name);
    // What stands inside a style element is text, not markup, so it is taken whole up to "</style"
    // or the end of the input and is not searched for tags.
    if (tag.name == "style") {
      std::size_t close = p;
      while (true) {
        close = h.find('<', close);
        if (close == npos || unicode::asciiMatchesAt(h, close, "</style")) break;
        ++close;
      }
      if (close == npos) close = n;
      styleBlocks.push_back(h.substr(p, close - p));
      // Stops in front of the end tag, which the next round skips like any other.
      p = close;
    }
    out.push_back(std::move(tag));
    i = p;
  }
  for (auto block : styleBlocks) {
    Tag tag;
    tag.name = "style";
    // Stored as a style attribute, so that references handles a whole block by the same path as an
    // inline style.
    tag.attributes.emplace("style", std::string(block));
    out.push_back(std::move(tag));
  }
  return out;
}

// Collects what stands between "url(" and the next ")", trimmed and without a matching pair of
// quotes: url( 'a.png' ) gives a.png. Empty addresses are left out.
std::vector<std::string> RemoteContentScanner::cssURLs(std::string_view style) {
  std::vector<std::string> urls;
  std::size_t from = 0;
  while (true) {
    const std::size_t start = findNoCase(style, "url(", from);
    if (start == npos) break;
    const std::size_t inner = start + 4;
    if (inner >= style.size()) break;
    const std::size_t close = style.find(')', inner);
    // No ")" follows this one, so none can follow a later "url(" either and the search is over.
    if (close == npos) break;
    std::string url = trim(style.substr(inner, close - inner));
    // The length test keeps a lone quotation mark from being taken for both ends of a pair.
    if (url.size() >= 2 && (url.front() == '"' || url.front() == '\'') && url.back() == url.front())
      url = url.substr(1, url.size() - 2);
    if (!url.empty()) urls.push_back(std::move(url));
    from = close;
  }
  return urls;
}

// Gives the address to load and its lower-case host, or nullopt when nothing would be fetched over
// http or https.
std::optional<std::pair<std::string, std::string>> RemoteContentScanner::normalize(std::string_view raw) {
  std::string address = trim(raw);
  // Attribute values arrive undecoded, so "?a=1&amp;b=2" has to become "?a=1&b=2" before it is
  // parsed and compared.
  replaceAll(address, "&amp;", "&");
  if (address.empty()) return std::nullopt;
  if (address.size() >= 2 && address[0] == '/' && address[1] == '/') {
    // An address without a scheme, such as "//h/x", is taken as https.
    address.insert(0, "https:");
  } else if (!unicode::asciiMatchesAt(address, 0, "http://") && !unicode::asciiMatchesAt(address, 0, "https://")) {
    // Relative addresses end here, as do schemes such as "cid:" and "data:", whose content comes
    // with the message.
    return std::nullopt;
  }
  std::optional<std::string> host;
  if (auto parsed = URLParts::parse(address)) host = parsed->decodedHost();
  if (!host) host = hostByHand(address);
  if (!host) return std::nullopt;
  // Only the host is lower-cased, since letter case does not matter there; in a path it can, so
  // the address keeps its own.
  return std::make_pair(std::move(address), lower(*host));
}

bool RemoteContentScanner::isTracker(const Tag& tag, std::string_view url, RemoteReference::Kind kind) {
  if (kind != RemoteReference::Kind::image) return false;
  return isTrackerGiven(factsOf(tag), url, kind);
}

RemoteContentSummary RemoteContentScanner::scan(std::string_view html) {
  std::vector<RemoteReference> found;
  std::unordered_set<std::string> seen;
  for (const Tag& tag : tags(html)) {
    // Worked out at the tag's first new image address and reused for its others; tags without one
    // skip the work.
    std::optional<TagFacts> facts;
    for (const Candidate& candidate : references(tag)) {
      auto normalized = normalize(candidate.url);
      if (!normalized) continue;
      // The kind is part of the key, so one address used as an image and as a frame gives two
      // references. The zero byte keeps the two parts from running together.
      std::string key = normalized->first;
      key += '\0';
      key += rawValue(candidate.kind);
      // The first occurrence is kept, and the tracker mark follows from the tag it stood in.
      if (!seen.insert(std::move(key)).second) continue;
      bool tracker = false;
      if (candidate.kind == RemoteReference::Kind::image) {
        if (!facts) facts = factsOf(tag);
        tracker = isTrackerGiven(*facts, normalized->first, candidate.kind);
      }
      // The strings are moved out last: the key was a copy, and the tracker test above still had
      // to read the address.
      found.emplace_back(std::move(normalized->first), std::move(normalized->second), candidate.kind, tracker);
    }
  }
  return RemoteContentSummary(std::move(found));
}

// ---------------------------------------------------------------------------------------
// Connection hints
//
// The three patterns are matched byte-wise (no UTF mode): "\s" and "\b" then mean what
// an HTML tokenizer means by white space and name ends, and text that is not well-formed
// UTF-8 cannot make a match fail. The element patterns use possessive repeats: their
// alternatives begin with different characters and none of them can begin with ">", so a
// match is the same as with plain repeats, but long tags cost no backtracking frames.
// Every match runs under limits; when one is exceeded the whole removal is done again by
// the plain scans further down, which remove at least as much.

namespace {

// Carries no detail, because the answer to any pattern trouble is the same: drop the attempt and
// use the plain way.
struct RegexFailure {};

pcre2_match_context* matchContext() {
  // A function-local static is initialized once even when threads race for it. It is only read
  // after that and is kept for the life of the process.
  static pcre2_match_context* const context = [] {
    pcre2_match_context* c = pcre2_match_context_create(nullptr);
    if (c) {
      pcre2_set_match_limit(c, 10'000'000);
      pcre2_set_depth_limit(c, 2'000'000);
      // 128 * 1024 KiB is 128 MiB.
      pcre2_set_heap_limit(c, 128 * 1024);  // KiB
    }
    return c;
  }();
  return context;
}

// Owns one compiled pattern and frees it; copying is ruled out because two owners would free it
// twice. A pattern that does not compile leaves a null code, which Matcher turns into
// RegexFailure.
class Pattern {
 public:
  explicit Pattern(const char* source) {
    int error = 0;
    PCRE2_SIZE offset = 0;
    code_ = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(source), PCRE2_ZERO_TERMINATED, PCRE2_CASELESS,
                          &error, &offset, nullptr);
  }
  ~Pattern() {
    if (code_) pcre2_code_free(code_);
  }
  Pattern(const Pattern&) = delete;
  Pattern& operator=(const Pattern&) = delete;
  const pcre2_code* code() const { return code_; }

 private:
  pcre2_code* code_ = nullptr;
};

const Pattern& anchorElementPattern() {
  // The word boundary keeps "<abbr" out. Quoted values are taken whole, so a ">" inside one does
  // not end the element. The closing ">" is required, which is why a match can fail.
  static const Pattern p(R"re(<(?:a|area)\b(?:[^>"']++|"[^"]*+"|'[^']*+')*+>)re");
  return p;
}
const Pattern& pingAttributePattern() {
  // The white space in front is required and is part of the match, so "shipping=" is left alone
  // and the attribute goes together with its separator.
  static const Pattern p(R"re(\sping\s*=\s*("[^"]*"|'[^']*'|[^\s>"']+))re");
  return p;
}
const Pattern& linkElementPattern() {
  // The closing ">" is optional, so an unclosed link element also matches, as far as its text can
  // be read.
  static const Pattern p(R"re(<link\b(?:[^>"']++|"[^"]*+"|'[^']*+')*+>?)re");
  return p;
}
const Pattern& relAttributePattern() {
  // A quotation mark or slash may stand directly in front of rel, as in href="x"rel="y". Groups 2,
  // 3 and 4 hold the value for double quotes, single quotes and none; isStyleSheetByPattern relies
  // on these numbers.
  static const Pattern p(R"re([\s/"']rel\s*=\s*("([^"]*)"|'([^']*)'|([^\s>"']+)))re");
  return p;
}

// One match at a time of one pattern; throws RegexFailure on anything but match/no match.
class Matcher {
 public:
  explicit Matcher(const Pattern& pattern) : code_(pattern.code()) {
    // The compile and the context report failure by null. Throwing here brings the callers to the
    // plain scans by the same way as an exceeded limit.
    if (!code_ || !matchContext()) throw RegexFailure{};
    data_ = pcre2_match_data_create_from_pattern(code_, nullptr);
    if (!data_) throw RegexFailure{};
  }
  ~Matcher() { pcre2_match_data_free(data_); }
  Matcher(const Matcher&) = delete;
  Matcher& operator=(const Matcher&) = delete;

  bool match(std::string_view subject, std::size_t offset, bool anchored) {
    // An empty view may carry a null data pointer, so it is answered without calling the library.
    if (subject.empty()) return false;
    // The whole subject goes in together with an offset, so the reported positions count from its
    // beginning and "\b" can see the byte in front.
    const int rc = pcre2_match(code_, reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(), offset,
                               anchored ? PCRE2_ANCHORED : 0, data_, matchContext());
    if (rc == PCRE2_ERROR_NOMATCH) return false;
    // Negative codes other than no match include the exceeded limits; they must not pass for no
    // match, or an element would be left in place.
    if (rc <= 0) throw RegexFailure{};
    return true;
  }
  // Tells an alternative that took no part from one that matched an empty text. Like start and
  // end, it speaks of the latest successful match and is overwritten by the next.
  bool took(int group) const { return pcre2_get_ovector_pointer(data_)[2 * group] != PCRE2_UNSET; }
  std::size_t start(int group = 0) const { return pcre2_get_ovector_pointer(data_)[2 * group]; }
  std::size_t end(int group = 0) const { return pcre2_get_ovector_pointer(data_)[2 * group + 1]; }

 private:
  const pcre2_code* code_;
  pcre2_match_data* data_ = nullptr;
};

// The same bytes that "\b" takes for a word in the patterns, so both ways agree on where a name
// ends: "<a-x" begins an anchor for them and "<a1" does not.
bool isWordByte(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// "<" + lower-case ASCII name in any letter case + a word boundary, at `at`.
bool startsElement(std::string_view text, std::size_t at, std::string_view name) {
  if (at >= text.size() || text[at] != '<' || !unicode::asciiMatchesAt(text, at + 1, name)) return false;
  const std::size_t after = at + 1 + name.size();
  // The end of the text counts as a boundary, so a trailing "<a" is an element start too.
  return after >= text.size() || !isWordByte(text[after]);
}

bool startsAnchorElement(std::string_view text, std::size_t at) {
  return startsElement(text, at, "a") || startsElement(text, at, "area");
}
bool startsLinkElement(std::string_view text, std::size_t at) { return startsElement(text, at, "link"); }

// The next position from `from` on at which `starts` holds.
template <typename Predicate>
std::size_t nextElement(std::string_view text, std::size_t from, Predicate starts) {
  while (true) {
    const std::size_t lt = text.find('<', from);
    if (lt == npos || starts(text, lt)) return lt;
    from = lt + 1;
  }
}

// A failed anchored attempt can read to the end of the text; a text that makes many of
// them (thousands of "<a" without a ">") would take quadratic time. Past this budget the
// plain scan takes over.
std::size_t failureBudget(std::size_t textSize) { return 4 * textSize + (std::size_t{1} << 20); }

// Works on one element at a time, so "ping=" in running text stays. `<a href=x ping="u">` comes
// out as `<a href=x>`.
std::string pingsRemovedByPattern(std::string_view html) {
  Matcher element(anchorElementPattern());
  Matcher ping(pingAttributePattern());
  std::string out;
  // Throughout, html before copied has already been dealt with in out, and from is where the
  // search resumes.
  std::size_t copied = 0, from = 0, budget = failureBudget(html.size());
  while (true) {
    const std::size_t s = nextElement(html, from, startsAnchorElement);
    if (s == npos) break;
    if (!element.match(html, s, true)) {
      // Charged as if the attempt had read to the end. For 1,000,000 bytes the budget is
      // 5,048,576, so five failures near the beginning fit and a sixth gives up.
      const std::size_t cost = html.size() - s;
      if (cost > budget) throw RegexFailure{};
      budget -= cost;
      from = s + 1;
      continue;
    }
    const std::size_t e = element.end();
    const std::string_view text = html.substr(s, e - s);
    std::string changed;
    std::size_t kept = 0, at = 0;
    // Goes on behind each removed attribute, so several pings in one element are all cut.
    while (at < text.size() && ping.match(text, at, false)) {
      changed.append(text.substr(kept, ping.start() - kept));
      kept = at = ping.end();
    }
    // A match has a length, so kept is still 0 only if nothing was cut. Such an element is not
    // copied here but goes along with the next stretch.
    if (kept > 0) {
      changed.append(text.substr(kept));
      out.append(html.substr(copied, s - copied));
      out += changed;
      copied = e;
    }
    from = e;
  }
  if (copied == 0) return std::string(html);
  out.append(html.substr(copied));
  return out;
}

// isStyleSheet with pattern errors thrown.
bool isStyleSheetByPattern(std::string_view element, Matcher& rel) {
  // An element without a readable rel is not a style sheet.
  if (!rel.match(element, 0, false)) return false;
  std::string_view value;
  for (int group : {2, 3, 4})
    if (rel.took(group)) {
      value = element.substr(rel.start(group), rel.end(group) - rel.start(group));
      break;
    }
  // This search overwrites the positions of the first, so the value had to be taken before it.
  // With two rel attributes it is unclear which one a reader of the HTML obeys, so the element
  // does not pass.
  if (rel.end() < element.size() && rel.match(element, rel.end(), false)) return false;  // two rel attributes
  // Character references are decoded first, because "style&#115;heet" means "stylesheet" to an
  // HTML reader.
  const std::string words = lower(RemoteContentScanner::decodingCharacterReferences(value));
  bool any = false;
  const std::u32string scalars = unicode::decodeUTF8(words);
  std::u32string piece;
  // Judges the word collected so far and clears it. Runs of white space leave an empty word, which
  // is passed over without counting.
  auto finish = [&]() -> bool {
    if (piece.empty()) return true;
    any = true;
    const bool ok = piece == U"stylesheet" || piece == U"alternate";
    piece.clear();
    return ok;
  };
  for (char32_t c : scalars) {
    if (unicode::isWhiteSpace(c)) {
      if (!finish()) return false;
    } else {
      piece += c;
    }
  }
  // The last word has no white space behind it and is judged here.
  if (!finish()) return false;
  // False for a value without any word. "alternate stylesheet" passes, while "stylesheet preload"
  // has already failed on its second word.
  return any;
}

std::string linksRemovedByPattern(std::string_view html, bool keepingStyleSheets, std::string_view replacement) {
  if (!containsNoCase(html, "<link")) return std::string(html);
  Matcher element(linkElementPattern());
  Matcher rel(relAttributePattern());
  std::string out;
  out.reserve(html.size());
  std::size_t copied = 0, from = 0;
  while (true) {
    const std::size_t s = nextElement(html, from, startsLinkElement);
    if (s == npos) break;
    if (!element.match(html, s, true)) {  // cannot happen: everything after "<link\b" is optional
      from = s + 1;
      continue;
    }
    const std::size_t e = element.end();
    const std::string_view text = html.substr(s, e - s);
    // A further "<" inside the element means that its end is in doubt and that another tag may be
    // hidden in it, so it is not kept whatever its rel says. The search begins at 1 to pass its
    // own "<".
    const bool keep = keepingStyleSheets && text.find('<', 1) == npos && isStyleSheetByPattern(text, rel);
    if (!keep) {
      out.append(html.substr(copied, s - copied));
      out += replacement;
      copied = e;
    }
    // Also moves past a kept element. As copied stays behind, its text is written with the next
    // stretch or at the end.
    from = e;
  }
  out.append(html.substr(copied));
  return out;
}

// --- The plain scans: no pattern engine, linear time, and never less removed than above.

// Where an element that starts at `s` (its name already checked) ends: after its ">",
// skipping closed quoted values; an unclosed quotation mark lets it run to the next ">",
// and without any ">" it runs to the end of the text.
std::size_t plainElementEnd(std::string_view text, std::size_t s, std::size_t nameLength) {
  std::size_t i = s + 1 + nameLength;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '>') return i + 1;
    if (c == '"' || c == '\'') {
      const std::size_t close = text.find(c, i + 1);
      if (close == npos) {
        const std::size_t gt = text.find('>', i + 1);
        return gt == npos ? text.size() : gt + 1;
      }
      // A closed quoted value is jumped over whole, so in `<a title="x>y">` the first ">" does not
      // end the element.
      i = close + 1;
      continue;
    }
    ++i;
  }
  return text.size();
}

std::string plainWithoutPingAttributes(std::string_view element) {
  std::string out;
  std::size_t copied = 0, i = 0;
  // The index of the element's own ">", which a cut must not reach; without one, the element's
  // length.
  const std::size_t closing = (!element.empty() && element.back() == '>') ? element.size() - 1 : element.size();
  // Five bytes are one white space and "ping", the least that has to be there.
  while (i + 5 <= element.size()) {
    if (!isTagSpace(element[i]) || !unicode::asciiMatchesAt(element, i + 1, "ping")) {
      ++i;
      continue;
    }
    std::size_t j = i + 5;
    while (j < element.size() && isTagSpace(element[j])) ++j;
    if (j >= element.size() || element[j] != '=') {
      i = j;
      continue;
    }
    ++j;
    while (j < element.size() && isTagSpace(element[j])) ++j;
    std::size_t end;
    if (j < element.size() && (element[j] == '"' || element[j] == '\'')) {
      const std::size_t close = element.find(element[j], j + 1);
      // A value whose quotation mark is not closed within the element is cut up to the closing
      // ">".
      end = (close == npos || close >= closing) ? closing : close + 1;
    } else {
      end = j;
      while (end < closing && !isTagSpace(element[end]) && element[end] != '"' && element[end] != '\'') ++end;
    }
    end = std::max(end, std::min(j, closing));
    out.append(element.substr(copied, i - copied));
    copied = i = end;
  }
  if (copied == 0) return std::string(element);
  out.append(element.substr(copied));
  return out;
}

std::string plainWithoutPings(std::string_view html) {
  std::string out;
  out.reserve(html.size());
  std::size_t copied = 0, from = 0;
  while (true) {
    const std::size_t s = nextElement(html, from, startsAnchorElement);
    if (s == npos) break;
    // "<area" does not pass for "a", because the "r" behind it is a word byte, so 4 is right for
    // whatever else starts here.
    const std::size_t nameLength = startsElement(html, s, "a") ? 1 : 4;
    const std::size_t e = plainElementEnd(html, s, nameLength);
    out.append(html.substr(copied, s - copied));
    out += plainWithoutPingAttributes(html.substr(s, e - s));
    copied = from = e;
  }
  out.append(html.substr(copied));
  return out;
}

std::string plainWithoutLinks(std::string_view html, std::string_view replacement) {
  std::string out;
  out.reserve(html.size());
  std::size_t copied = 0, from = 0;
  while (true) {
    const std::size_t s = nextElement(html, from, startsLinkElement);
    if (s == npos) break;
    // 4 is the length of "link".
    const std::size_t e = plainElementEnd(html, s, 4);
    out.append(html.substr(copied, s - copied));
    out += replacement;
    copied = from = e;
  }
  out.append(html.substr(copied));
  return out;
}

// Link elements go in passes: removing one can join the text on both sides into a new
// one. The last pass leaves a space in place of each element, which cannot join anything.
template <typename RemovePass>
std::string removeLinksInPasses(std::string text, RemovePass removePass) {
  for (int pass = 1; pass <= 8; ++pass) {
    // In "<li<link>nk rel=x>" the first pass takes out the inner element and leaves "<link
    // rel=x>", which the second removes.
    std::string next = removePass(text, pass == 8 ? std::string_view(" ") : std::string_view());
    // A pass that changes nothing has found nothing left to remove, so further ones would not
    // either.
    if (next == text) return next;
    text = std::move(next);
  }
  return text;
}

}  // namespace

std::string RemoteContentScanner::withoutPings(std::string_view html) {
  // Most texts have no ping at all and need neither pattern nor scan.
  if (!containsNoCase(html, "ping")) return std::string(html);
  try {
    return pingsRemovedByPattern(html);
  } catch (const RegexFailure&) {
    // Starts from the untouched input; what the failed attempt had built is lost with the
    // exception.
    return plainWithoutPings(html);
  }
}

bool RemoteContentScanner::isStyleSheet(std::string_view linkElement) {
  try {
    // Constructed inside the try block because the constructor can throw as well.
    Matcher rel(relAttributePattern());
    return isStyleSheetByPattern(linkElement, rel);
  } catch (const RegexFailure&) {
    // An element the pattern could not judge is not vouched for as a style sheet.
    return false;
  }
}

std::string RemoteContentScanner::withoutConnectionHints(std::string_view html, bool keepingStyleSheets) {
  try {
    // Pings go first and in a single run; the passes after it deal with link elements only.
    std::string text = containsNoCase(html, "ping") ? pingsRemovedByPattern(html) : std::string(html);
    return removeLinksInPasses(std::move(text), [&](const std::string& t, std::string_view replacement) {
      return linksRemovedByPattern(t, keepingStyleSheets, replacement);
    });
  } catch (const RegexFailure&) {
    // Fail closed: every ping and every link element goes, style sheets included.
    std::string text = containsNoCase(html, "ping") ? plainWithoutPings(html) : std::string(html);
    // Tested again on the new text, so that a message without links is returned without another
    // copy.
    if (!containsNoCase(text, "<link")) return text;
    return removeLinksInPasses(std::move(text), [](const std::string& t, std::string_view replacement) {
      return plainWithoutLinks(t, replacement);
    });
  }
}

}  // namespace vb
