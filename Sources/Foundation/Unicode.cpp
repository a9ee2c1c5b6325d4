#include "Foundation/Unicode.h"

#include <unicode/brkiter.h>
#include <unicode/casemap.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>
#include <unicode/utext.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

namespace vb::unicode {

namespace {

icu::UnicodeString toICU(std::string_view utf8) {
  return icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
}

std::string fromICU(const icu::UnicodeString& s) {
  std::string out;
  s.toUTF8String(out);
  return out;
}

// Calls f(cluster) for every grapheme cluster until f returns false.
template <typename F>
void forEachGrapheme(std::string_view utf8, F&& f) {
  if (utf8.empty()) return;
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::BreakIterator> it(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
  icu::UnicodeString text = toICU(utf8);
  if (U_FAILURE(status) || !it) {
    f(std::string(utf8));
    return;
  }
  it->setText(text);
  int32_t start = it->first();
  for (int32_t end = it->next(); end != icu::BreakIterator::DONE; start = end, end = it->next()) {
    std::string cluster;
    text.tempSubStringBetween(start, end).toUTF8String(cluster);
    if (!f(cluster)) return;
  }
}

}  // namespace

bool isValidUTF8(std::string_view bytes) {
  int32_t i = 0;
  const auto* s = reinterpret_cast<const uint8_t*>(bytes.data());
  const auto length = static_cast<int32_t>(bytes.size());
  if (bytes.size() > static_cast<std::size_t>(INT32_MAX)) return false;
  while (i < length) {
    // Runs of ASCII, most of any mail text, eight bytes at a time.
    while (length - i >= 8) {
      std::uint64_t word;
      std::memcpy(&word, s + i, 8);
      if (word & 0x8080808080808080ull) break;
      i += 8;
    }
    if (i == length) break;
    UChar32 c;
    U8_NEXT(s, i, length, c);
    if (c < 0) return false;
  }
  return true;
}

std::string repairUTF8(std::string_view bytes) {
  if (isValidUTF8(bytes)) return std::string(bytes);
  std::string out;
  out.reserve(bytes.size() + 8);
  std::size_t i = 0;
  const auto* s = reinterpret_cast<const uint8_t*>(bytes.data());
  while (i < bytes.size()) {
    int32_t pos = 0;
    UChar32 c;
    // Decode one sequence at a time so inputs beyond 2 GiB never overflow ICU's int32 index.
    const int32_t window = static_cast<int32_t>(std::min<std::size_t>(4, bytes.size() - i));
    U8_NEXT(s + i, pos, window, c);
    if (c < 0) {
      out += "\xEF\xBF\xBD";
    } else {
      out.append(bytes.data() + i, static_cast<std::size_t>(pos));
    }
    i += static_cast<std::size_t>(pos);
  }
  return out;
}

std::string_view prefixAtSequenceBoundary(std::string_view utf8, std::size_t maxBytes) {
  if (utf8.size() <= maxBytes) return utf8;
  std::size_t end = maxBytes;
  // Step back over continuation bytes to the lead byte of the cut sequence.
  std::size_t back = end;
  while (back > 0 && (static_cast<unsigned char>(utf8[back]) & 0xC0) == 0x80 && end - back < 4) --back;
  if ((static_cast<unsigned char>(utf8[back]) & 0xC0) != 0x80) end = back;
  return utf8.substr(0, end);
}

std::string encodeUTF8(char32_t cp) {
  if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) cp = 0xFFFD;
  std::string out;
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
  return out;
}

namespace {

// Walks UTF-16LE code units; a unit that cannot form a scalar is reported as U+FFFD
// with `bad` set.
std::string utf16LE(std::string_view bytes, bool& bad) {
  auto unit = [&](std::size_t i) {
    return static_cast<char16_t>(static_cast<uint8_t>(bytes[i]) | (static_cast<uint8_t>(bytes[i + 1]) << 8));
  };
  std::string out;
  out.reserve(bytes.size());
  const std::size_t whole = bytes.size() & ~static_cast<std::size_t>(1);
  bad = whole != bytes.size();
  for (std::size_t i = 0; i < whole; i += 2) {
    char32_t c = unit(i);
    if (c >= 0xD800 && c <= 0xDBFF && i + 2 < whole) {
      char32_t low = unit(i + 2);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        out += encodeUTF8(0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00));
        i += 2;
        continue;
      }
    }
    if (c >= 0xD800 && c <= 0xDFFF) {
      bad = true;
      c = 0xFFFD;
    }
    out += encodeUTF8(c);
  }
  if (whole != bytes.size()) out += encodeUTF8(0xFFFD);
  return out;
}

}  // namespace

std::optional<std::string> decodeUTF16LE(std::string_view bytes) {
  bool bad = false;
  std::string text = utf16LE(bytes, bad);
  if (bad) return std::nullopt;
  return text;
}

std::string repairUTF16LE(std::string_view bytes) {
  bool bad = false;
  return utf16LE(bytes, bad);
}

std::u32string decodeUTF8(std::string_view utf8) {
  std::u32string out;
  out.reserve(utf8.size());
  std::size_t i = 0;
  const auto* s = reinterpret_cast<const uint8_t*>(utf8.data());
  while (i < utf8.size()) {
    int32_t pos = 0;
    UChar32 c;
    const int32_t window = static_cast<int32_t>(std::min<std::size_t>(4, utf8.size() - i));
    U8_NEXT(s + i, pos, window, c);
    out.push_back(c < 0 ? U'\uFFFD' : static_cast<char32_t>(c));
    i += static_cast<std::size_t>(pos);
  }
  return out;
}

std::vector<std::string> graphemes(std::string_view utf8) {
  std::vector<std::string> out;
  forEachGrapheme(utf8, [&](const std::string& cluster) {
    out.push_back(cluster);
    return true;
  });
  return out;
}

std::size_t graphemeCount(std::string_view utf8) {
  std::size_t n = 0;
  forEachGrapheme(utf8, [&](const std::string&) {
    ++n;
    return true;
  });
  return n;
}

std::string prefixGraphemes(std::string_view utf8, std::size_t n) {
  std::string out;
  std::size_t taken = 0;
  if (n == 0) return out;
  forEachGrapheme(utf8, [&](const std::string& cluster) {
    out += cluster;
    return ++taken < n;
  });
  return out;
}

std::string prefixCharacters(const std::string& text, std::size_t limit) {
  if (text.size() <= limit) return text;
  return prefixGraphemes(text, limit);
}

void forEachCharacterView(std::string_view utf8, const std::function<bool(std::string_view)>& f) {
  if (utf8.empty()) return;
  bool ascii = true;
  for (char c : utf8)
    if (static_cast<unsigned char>(c) >= 0x80) {
      ascii = false;
      break;
    }
  if (ascii) {
    // In ASCII text every byte is a cluster of its own, except CR LF.
    for (std::size_t i = 0; i < utf8.size();) {
      std::size_t n = (utf8[i] == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n') ? 2 : 1;
      if (!f(utf8.substr(i, n))) return;
      i += n;
    }
    return;
  }
  static const icu::BreakIterator* prototype = [] {
    UErrorCode status = U_ZERO_ERROR;
    icu::BreakIterator* it = icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status);
    if (U_FAILURE(status)) {
      delete it;
      return static_cast<icu::BreakIterator*>(nullptr);
    }
    return it;
  }();
  // Boundaries come back as int32_t; longer texts are handed over whole.
  const bool fits = utf8.size() <= static_cast<std::size_t>(INT32_MAX);
  std::unique_ptr<icu::BreakIterator> it(prototype && fits ? prototype->clone() : nullptr);
  UErrorCode status = U_ZERO_ERROR;
  // Owned by a guard: f may throw (a search text with too many words does).
  std::unique_ptr<UText, decltype(&utext_close)> text(
      it ? utext_openUTF8(nullptr, utf8.data(), static_cast<int64_t>(utf8.size()), &status) : nullptr, &utext_close);
  if (text && U_SUCCESS(status)) it->setText(text.get(), status);
  if (!it || !text || U_FAILURE(status)) {
    f(utf8);
    return;
  }
  std::size_t start = 0;
  // UText over UTF-8 reports boundaries as byte offsets into utf8.
  for (int32_t end = it->following(0); end != icu::BreakIterator::DONE; end = it->next()) {
    const auto stop = static_cast<std::size_t>(end);
    if (stop <= start || stop > utf8.size()) break;
    if (!f(utf8.substr(start, stop - start))) {
      start = utf8.size();
      break;
    }
    start = stop;
  }
  if (start < utf8.size()) f(utf8.substr(start));
}

struct CharacterReader::Boundaries {
  std::unique_ptr<UText, decltype(&utext_close)> text{nullptr, &utext_close};
  std::unique_ptr<icu::BreakIterator> iterator;  // over `text`: let go of first
};

CharacterReader::CharacterReader(std::string_view utf8) : text_(utf8) {}

CharacterReader::~CharacterReader() = default;

std::string_view CharacterReader::next() {
  if (at_ >= text_.size()) return {};
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text_[i]); };
  // ASCII before ASCII (or the end) is a cluster of its own, except CR LF: as in
  // forEachCharacterView, nothing outside ASCII can join them.
  if (byte(at_) < 0x80 && (at_ + 1 == text_.size() || byte(at_ + 1) < 0x80)) {
    const std::size_t length = text_[at_] == '\r' && at_ + 1 < text_.size() && text_[at_ + 1] == '\n' ? 2 : 1;
    at_ += length;
    return text_.substr(at_ - length, length);
  }
  if (!boundaries_) {
    boundaries_ = std::make_unique<Boundaries>();
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> it(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_SUCCESS(status) && it && text_.size() <= static_cast<std::size_t>(INT32_MAX)) {
      boundaries_->text.reset(utext_openUTF8(nullptr, text_.data(), static_cast<int64_t>(text_.size()), &status));
      if (boundaries_->text && U_SUCCESS(status)) it->setText(boundaries_->text.get(), status);
      if (U_SUCCESS(status)) boundaries_->iterator = std::move(it);
    }
  }
  std::size_t end = text_.size();
  if (boundaries_->iterator) {
    const int32_t found = boundaries_->iterator->following(static_cast<int32_t>(at_));
    if (found != icu::BreakIterator::DONE && static_cast<std::size_t>(found) > at_)
      end = std::min(static_cast<std::size_t>(found), text_.size());
  }
  const std::string_view character = text_.substr(at_, end - at_);
  at_ = end;
  return character;
}

std::vector<std::string_view> characterViews(std::string_view utf8) {
  std::vector<std::string_view> out;
  forEachCharacterView(utf8, [&](std::string_view c) {
    out.push_back(c);
    return true;
  });
  return out;
}

namespace {

using CaseMapping = int32_t (*)(const char*, uint32_t, const char16_t*, int32_t, char16_t*, int32_t, icu::Edits*,
                                UErrorCode&);

// The root locale's mapping, named by its ID: a Locale object would build ICU's locale
// cache on its first use, which costs a fresh process more than the mapping itself.
std::string caseMapped(std::string_view utf8, CaseMapping mapping) {
  const icu::UnicodeString source = toICU(utf8);
  icu::UnicodeString mapped;
  int32_t capacity = source.length() + 8;
  for (;;) {
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length =
        mapping("", 0, source.getBuffer(), source.length(), mapped.getBuffer(capacity), capacity, nullptr, status);
    mapped.releaseBuffer(U_SUCCESS(status) ? length : 0);
    if (status != U_BUFFER_OVERFLOW_ERROR) break;
    capacity = length;
  }
  return fromICU(mapped);
}

}  // namespace

std::string lowercased(std::string_view utf8) {
  // ASCII maps byte for byte, without ICU's copies in UTF-16.
  if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
    return asciiLowercased(utf8);
  // A long text is mapped piece by piece, each ending after an ASCII blank or line end
  // where it has one: no mapping looks across those (final sigma asks for letters on both
  // sides), and the text is not held three more times over in UTF-16.
  constexpr std::size_t pieceBytes = std::size_t{1} << 20;
  if (utf8.size() <= pieceBytes) return caseMapped(utf8, icu::CaseMap::toLower);
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t at = 0; at < utf8.size();) {
    std::size_t end = utf8.size();
    if (utf8.size() - at > pieceBytes) {
      const std::string_view piece = prefixAtSequenceBoundary(utf8.substr(at), pieceBytes);
      const std::size_t blank = piece.find_last_of(" \t\r\n");
      end = at + (blank != std::string_view::npos && blank > 0 ? blank + 1 : std::max<std::size_t>(piece.size(), 1));
    }
    out += caseMapped(utf8.substr(at, end - at), icu::CaseMap::toLower);
    at = end;
  }
  return out;
}

std::string uppercased(std::string_view utf8) { return caseMapped(utf8, icu::CaseMap::toUpper); }

std::string caseFolded(std::string_view utf8) {
  icu::UnicodeString s = toICU(utf8);
  s.foldCase(U_FOLD_CASE_DEFAULT);
  return fromICU(s);
}

std::string nfc(std::string_view utf8) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* n = icu::Normalizer2::getNFCInstance(status);
  if (U_FAILURE(status)) return std::string(utf8);
  icu::UnicodeString result = n->normalize(toICU(utf8), status);
  if (U_FAILURE(status)) return std::string(utf8);
  return fromICU(result);
}

bool canonicallyEqual(std::string_view a, std::string_view b) {
  if (a == b) return true;
  return nfc(a) == nfc(b);
}

bool isTrimmableSpace(char32_t c) {
  if (c >= 0x09 && c <= 0x0D) return true;
  if (c == 0x85 || c == 0x2028 || c == 0x2029) return true;
  return u_charType(static_cast<UChar32>(c)) == U_SPACE_SEPARATOR;
}

bool isWhiteSpace(char32_t c) {
  // ASCII's white space is tab through carriage return and the space: asked of every letter
  // of a text, the property lookup would cost more than reading the text.
  if (c < 0x80) return c == ' ' || (c >= '\t' && c <= '\r');
  return u_isUWhiteSpace(static_cast<UChar32>(c));
}

bool isNumber(char32_t c) { return (U_GET_GC_MASK(static_cast<UChar32>(c)) & U_GC_N_MASK) != 0; }

std::string trimmed(std::string_view utf8) {
  // Well-formed text is cut in place: its characters encode back to the same bytes.
  if (isValidUTF8(utf8)) {
    const auto* s = reinterpret_cast<const uint8_t*>(utf8.data());
    const auto length = static_cast<int32_t>(utf8.size());
    int32_t start = 0;
    while (start < length) {
      int32_t next = start;
      UChar32 c;
      U8_NEXT_UNSAFE(s, next, c);
      if (!isTrimmableSpace(static_cast<char32_t>(c))) break;
      start = next;
    }
    int32_t end = length;
    while (end > start) {
      int32_t previous = end;
      UChar32 c;
      U8_PREV_UNSAFE(s, previous, c);
      if (!isTrimmableSpace(static_cast<char32_t>(c))) break;
      end = previous;
    }
    return std::string(utf8.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)));
  }
  // Otherwise each ill-formed sequence becomes U+FFFD.
  std::u32string cps = decodeUTF8(utf8);
  std::size_t start = 0, end = cps.size();
  while (start < end && isTrimmableSpace(cps[start])) ++start;
  while (end > start && isTrimmableSpace(cps[end - 1])) --end;
  std::string out;
  for (std::size_t i = start; i < end; ++i) out += encodeUTF8(cps[i]);
  return out;
}

std::string asciiLowercased(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = asciiLower(c);
  return out;
}

bool asciiMatchesAt(std::string_view text, std::size_t at, std::string_view lowercasedNeedle) {
  if (at > text.size() || text.size() - at < lowercasedNeedle.size()) return false;
  for (std::size_t i = 0; i < lowercasedNeedle.size(); ++i)
    if (asciiLower(text[at + i]) != lowercasedNeedle[i]) return false;
  return true;
}

bool asciiEqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (asciiLower(a[i]) != asciiLower(b[i])) return false;
  return true;
}

std::string_view asciiTrimmed(std::string_view text) {
  auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; };
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  return text;
}

std::string withVisibleControls(std::string_view field, bool keepsLineBreaks) {
  auto isHidden = [keepsLineBreaks](unsigned char c) {
    if (c == '\t' || ((c == '\n' || c == '\r') && keepsLineBreaks)) return false;
    return c < 0x20 || c == 0x7F;
  };
  // The UTF-8 length of a bidirectional control at `at`, 0 when there is none.
  auto bidiControlAt = [&field](std::size_t at) -> std::size_t {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(field[i]); };
    if (at + 1 < field.size() && byte(at) == 0xD8 && byte(at + 1) == 0x9C) return 2;  // U+061C
    if (at + 2 >= field.size() || byte(at) != 0xE2) return 0;
    const unsigned second = byte(at + 1), third = byte(at + 2);
    const bool marks = second == 0x80 && (third == 0x8E || third == 0x8F || (third >= 0xAA && third <= 0xAE));
    const bool isolates = second == 0x81 && third >= 0xA6 && third <= 0xA9;
    return marks || isolates ? 3 : 0;
  };
  std::string shown;
  for (std::size_t i = 0; i < field.size(); ++i) {
    const auto byte = static_cast<unsigned char>(field[i]);
    if (const std::size_t length = bidiControlAt(i)) {
      const unsigned scalar = length == 2 ? 0x061C
                                          : ((byte & 0x0Fu) << 12) | ((static_cast<unsigned char>(field[i + 1]) & 0x3Fu) << 6) |
                                                (static_cast<unsigned char>(field[i + 2]) & 0x3Fu);
      char name[16];
      std::snprintf(name, sizeof name, "<U+%04X>", scalar);
      shown += name;
      i += length - 1;
    } else if (isHidden(byte)) {
      const unsigned symbol = byte == 0x7F ? 0x2421 : 0x2400 + byte;
      shown += static_cast<char>(0xE0 | (symbol >> 12));
      shown += static_cast<char>(0x80 | ((symbol >> 6) & 0x3F));
      shown += static_cast<char>(0x80 | (symbol & 0x3F));
    } else {
      shown += field[i];
    }
  }
  return shown;
}

}  // namespace vb::unicode
