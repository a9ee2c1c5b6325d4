/*
 * Turns one search text into the spellings under which the full-text index may hold it, varying
 * only the marks on Greek and Cyrillic letters. readings() returns early with just the text when
 * it holds no such letter; otherwise it cuts the text into words and separators, gives each word
 * its own readings from the table that letters() builds once, and multiplies these into whole
 * texts. Too large a product falls back to the text without marks. The typed text stays first in
 * the result.
 */
#include "ArchiveStore/Catalog/MarkedReadings.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <unordered_map>

#include "Foundation/Unicode.h"

namespace vb::MarkedReadings {

namespace {

// Greek and the Cyrillic letters of the languages written in it most (Russian, Ukrainian,
// Belarusian, Serbian, Macedonian, Bulgarian); polytonic Greek is left as it is.
bool keepsMarksInIndex(char32_t c) { return (c >= 0x370 && c <= 0x3FF) || (c >= 0x400 && c <= 0x45F); }

struct Letters {
  std::unordered_map<char32_t, char32_t> baseOf;                // a marked lower-case letter → its letter
  std::unordered_map<char32_t, std::vector<char32_t>> marked;  // a letter → its marked lower-case forms
};

const Letters& letters() {
  static const Letters table = [] {
    Letters t;
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
    if (U_FAILURE(status)) return t;
    // Keeps the lower-case letters that decompose into a base within the same two ranges plus at
    // least one mark. The decomposition is full, so ΐ leads straight to ι, not to ϊ, and counts as
    // one marked form of ι.
    for (char32_t c = 0x370; c <= 0x45F; ++c) {
      const auto scalar = static_cast<UChar32>(c);
      if (!keepsMarksInIndex(c) || !u_isalpha(scalar) || u_tolower(scalar) != scalar) continue;
      icu::UnicodeString decomposed;
      if (!nfd->getDecomposition(scalar, decomposed) || decomposed.countChar32() < 2) continue;
      const auto base = static_cast<char32_t>(decomposed.char32At(0));
      if (!keepsMarksInIndex(base)) continue;
      t.baseOf[c] = base;
      t.marked[base].push_back(c);
    }
    return t;
  }();
  return table;
}

bool isLetterOrMark(char32_t c) {
  return (U_GET_GC_MASK(static_cast<UChar32>(c)) & (U_GC_L_MASK | U_GC_M_MASK | U_GC_N_MASK)) != 0;
}

std::string utf8(const std::u32string& scalars) {
  std::string out;
  for (char32_t c : scalars) out += unicode::encodeUTF8(c);
  return out;
}

}  // namespace

std::vector<std::string> readings(std::string_view text) {
  std::vector<std::string> out{std::string(text)};
  // Plain ASCII has one reading, without loading the normalisation data.
  if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) return out;
  if (!unicode::isValidUTF8(text)) return out;
  // NFC comes first, so that a letter typed as base plus combining mark becomes the single
  // character by which the table is keyed.
  const std::u32string typed = unicode::decodeUTF8(unicode::nfc(text));
  if (std::none_of(typed.begin(), typed.end(), [](char32_t c) { return keepsMarksInIndex(c); })) return out;

  const Letters& table = letters();
  // The text cut into words and what stands between them, each with its readings (the
  // first lower-cased as typed, the second without marks).
  struct Part {
    std::u32string lowered, stripped;
    std::vector<std::u32string> readings;
  };
  std::vector<Part> parts;
  Part word;
  const auto finishWord = [&] {
    if (word.lowered.empty()) return;
    word.readings = {word.lowered};
    const auto add = [&](std::u32string reading) {
      if (std::find(word.readings.begin(), word.readings.end(), reading) == word.readings.end())
        word.readings.push_back(std::move(reading));
    };
    add(word.stripped);
    // One marked letter at a time, set into the bare word: "мой" ends with the readings мой, мои
    // and моѝ, since add() drops the second мой. A word typed with marks on two letters keeps both
    // only in its lowered reading.
    for (std::size_t i = 0; i < word.stripped.size(); ++i) {
      const auto forms = table.marked.find(word.stripped[i]);
      if (forms == table.marked.end()) continue;
      for (char32_t form : forms->second) {
        std::u32string reading = word.stripped;
        reading[i] = form;
        add(std::move(reading));
      }
    }
    parts.push_back(std::move(word));
    word = Part();
  };
  for (char32_t c : typed) {
    if (!isLetterOrMark(c)) {
      finishWord();
      const std::u32string between(1, c);
      // A separator is a part with a single reading, so it keeps its place in the text without
      // enlarging the product.
      parts.push_back({between, between, {between}});
      continue;
    }
    const auto lower = static_cast<char32_t>(u_tolower(static_cast<UChar32>(c)));
    word.lowered += lower;
    const auto base = table.baseOf.find(lower);
    word.stripped += base == table.baseOf.end() ? lower : base->second;
  }
  finishWord();

  std::size_t count = 1;
  // Capped at each step, so the product cannot overflow: three words of 4 readings give 4, 16,
  // then 33 instead of 64, which is over the limit of 32.
  for (const Part& part : parts) count = std::min(count * part.readings.size(), maximumReadings + 1);
  std::u32string lowered, stripped;
  for (const Part& part : parts) {
    lowered += part.lowered;
    stripped += part.stripped;
  }
  std::vector<std::u32string> combined{U""};
  if (count > maximumReadings) {
    combined = {stripped};
  } else {
    for (const Part& part : parts) {
      std::vector<std::u32string> next;
      for (const std::u32string& front : combined)
        for (const std::u32string& reading : part.readings) next.push_back(front + reading);
      combined = std::move(next);
    }
  }
  const std::string typedLower = utf8(lowered);
  for (const std::u32string& reading : combined) {
    std::string candidate = utf8(reading);
    // The lower-cased typed text is left out, because the result already begins with the text as
    // typed.
    if (candidate != typedLower && std::find(out.begin(), out.end(), candidate) == out.end())
      out.push_back(std::move(candidate));
  }
  return out;
}

}  // namespace vb::MarkedReadings
