#include "MailCore/ByteScanner.h"

#include <unicode/brkiter.h>
#include <unicode/utext.h>

#include <cstring>
#include <memory>

#include "Foundation/Unicode.h"

namespace vb {

std::optional<ByteRange> firstRange(ByteView bytes, ByteView pattern, std::size_t from) {
  if (pattern.empty() || pattern.size() > bytes.size()) return std::nullopt;
  const std::size_t lastStart = bytes.size() - pattern.size();
  if (from > lastStart) return std::nullopt;
  // glibc's memmem is the two-way algorithm: linear time, constant space.
  const void* hit = memmem(bytes.data() + from, bytes.size() - from, pattern.data(), pattern.size());
  if (!hit) return std::nullopt;
  const auto start = static_cast<std::size_t>(static_cast<const char*>(hit) - bytes.data());
  return ByteRange{start, start + pattern.size()};
}

std::optional<HeaderAndBody> splitHeaderAndBody(ByteView bytes) {
  std::size_t separatorLength = 4;
  auto hit = firstRange(bytes, "\r\n\r\n");
  if (!hit) {
    hit = firstRange(bytes, "\n\n");
    separatorLength = 2;
  }
  if (!hit) return std::nullopt;
  HeaderAndBody result;
  result.header = bytes.substr(0, hit->lowerBound);
  result.bodyStart = hit->lowerBound + separatorLength;
  result.body = bytes.substr(result.bodyStart);
  return result;
}

std::string asciiScalarString(ByteView bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 4);
  for (unsigned char b : bytes) {
    if (b < 0x80) {
      out.push_back(static_cast<char>(b));
    } else {
      out.push_back(static_cast<char>(0xC0 | (b >> 6)));
      out.push_back(static_cast<char>(0x80 | (b & 0x3F)));
    }
  }
  return out;
}

std::string latin1String(ByteView bytes) { return asciiScalarString(bytes); }

Bytes latin1Bytes(std::string_view text) {
  Bytes out;
  out.reserve(text.size());
  for (char32_t c : unicode::decodeUTF8(text)) out.push_back(c < 256 ? static_cast<char>(c) : '?');
  return out;
}

std::string trimmedWhitespace(std::string_view text) { return unicode::trimmed(text); }

namespace {

char32_t firstCodePoint(std::string_view cluster) {
  std::u32string points = unicode::decodeUTF8(cluster.substr(0, std::min<std::size_t>(cluster.size(), 4)));
  return points.empty() ? U'\0' : points.front();
}

bool isLineBreak(char32_t c) {
  return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

// Calls f(cluster) for each grapheme cluster of UTF-8 text until f returns false. Reads
// the text in place, so a long body costs nothing beyond the characters looked at.
template <typename F>
void forEachCharacter(std::string_view utf8, F&& f) {
  if (utf8.empty()) return;
  // The iterator counts in int32_t; nobody previews beyond the first gigabyte.
  constexpr std::size_t maxBytes = 1u << 30;
  if (utf8.size() > maxBytes) utf8 = unicode::prefixAtSequenceBoundary(utf8, maxBytes);
  UErrorCode status = U_ZERO_ERROR;
  UText* ut = utext_openUTF8(nullptr, utf8.data(), static_cast<int64_t>(utf8.size()), &status);
  std::unique_ptr<UText, decltype(&utext_close)> guard(ut, &utext_close);
  std::unique_ptr<icu::BreakIterator> it(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
  if (U_FAILURE(status) || !it) {
    for (const std::string& c : unicode::graphemes(utf8))
      if (!f(std::string_view(c))) return;
    return;
  }
  it->setText(ut, status);
  if (U_FAILURE(status)) return;
  // With a UTF-8 UText the boundaries are byte offsets into utf8.
  int32_t start = it->first();
  for (int32_t end = it->next(); end != icu::BreakIterator::DONE; start = end, end = it->next()) {
    if (!f(utf8.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)))) return;
  }
}

}  // namespace

std::string collapsedForPreview(std::string_view text, std::size_t limit) {
  // Ill-formed bytes would make the byte offsets of the iterator disagree with the text.
  std::string repaired;
  if (!unicode::isValidUTF8(text)) {
    repaired = unicode::repairUTF8(text);
    text = repaired;
  }
  std::string out;
  std::size_t outCount = 0;  // user-perceived characters in `out`
  bool pendingSpace = false;
  bool atLineStart = true;
  forEachCharacter(text, [&](std::string_view character) {
    const char32_t first = firstCodePoint(character);
    if (isLineBreak(first)) {
      if (!out.empty()) pendingSpace = true;
      atLineStart = true;
      return true;
    }
    // A soft hyphen or word joiner shows nothing here and would split its word for a search
    // of the preview; joiners inside a character (an emoji's ZWJ) stay with it.
    if (unicode::isInvisibleInWord(first)) return true;
    const bool white = unicode::isWhiteSpace(first);
    if (atLineStart && !white) {
      if (character == ">") return false;  // the snippet stops before the first quoted line
      atLineStart = false;
    }
    if (white) {
      if (!out.empty()) pendingSpace = true;
      return true;
    }
    if (outCount + (pendingSpace ? 1 : 0) >= limit) return false;
    if (pendingSpace) {
      out.push_back(' ');
      ++outCount;
      pendingSpace = false;
    }
    out += character;
    ++outCount;
    return true;
  });
  if (auto cut = out.find(" --"); cut != std::string::npos) out.resize(cut);
  return unicode::trimmed(out);
}

}  // namespace vb
