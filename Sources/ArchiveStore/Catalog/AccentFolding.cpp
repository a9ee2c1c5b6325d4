/*
 * Answers lookups from one table, built on the first lookup beyond ASCII and never changed
 * afterwards. Fixed entries cover ligatures, combining marks and invisible characters; ICU's
 * canonical decompositions supply the accented letters of the listed blocks. A character without
 * an entry reads as itself, so leaving one out of the table is how it is kept.
 */
#include "ArchiveStore/Catalog/AccentFolding.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <unordered_map>

#include "Foundation/Unicode.h"

namespace vb::AccentFolding {

namespace {

constexpr char32_t combiningDiaeresis = 0x308, combiningRing = 0x30A;

// The blocks of the scripts whose marks are accents, where letters with marks stand.
constexpr std::pair<char32_t, char32_t> accentedBlocks[] = {
    {0x00C0, 0x024F},  // Latin-1 letters, Latin Extended-A and -B
    {0x0370, 0x03FF},  // Greek
    {0x0400, 0x052F},  // Cyrillic and its supplement
    {0x1E00, 0x1EFF},  // Latin Extended Additional
    {0x1F00, 0x1FFF},  // Greek Extended (polytonic)
};

// The ring counts only over a, and the diaeresis only over a, o and u: ů still reads as u, and ë
// as e.
bool spelledByGermanFolding(char32_t base, char32_t mark) {
  return (mark == combiningDiaeresis && (base == U'a' || base == U'o' || base == U'u' || base == U'A' ||
                                         base == U'O' || base == U'U')) ||
         (mark == combiningRing && (base == U'a' || base == U'A'));
}

using Table = std::unordered_map<char32_t, std::u32string>;

Table makeTable() {
  Table table;
  for (char32_t c : unicode::invisibleInWord) table[c] = U"";
  for (char32_t mark = 0x300; mark <= 0x36F; ++mark)
    if (mark != combiningDiaeresis && mark != combiningRing) table[mark] = U"";
  table[0xFB00] = U"ff";
  table[0xFB01] = U"fi";
  table[0xFB02] = U"fl";
  table[0xFB03] = U"ffi";
  table[0xFB04] = U"ffl";
  table[0xFB05] = U"st";  // ſt
  table[0xFB06] = U"st";
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
  // Without ICU's data the entries made so far still serve, and precomposed accented letters read
  // as themselves.
  if (U_FAILURE(status)) return table;
  for (const auto& [first, last] : accentedBlocks)
    for (char32_t c = first; c <= last; ++c) {
      const auto scalar = static_cast<UChar32>(c);
      if (!u_isalpha(scalar)) continue;
      icu::UnicodeString decomposed;
      if (!nfd->getDecomposition(scalar, decomposed) || decomposed.countChar32() < 2) continue;
      const UChar32 base = decomposed.char32At(0);
      if (!u_isalpha(base)) continue;
      bool marksOnly = true;
      // The index counts UTF-16 units, so it advances by each character's length.
      for (int32_t i = U16_LENGTH(base); i < decomposed.length() && marksOnly;) {
        const UChar32 mark = decomposed.char32At(i);
        marksOnly = u_charType(mark) == U_NON_SPACING_MARK;
        i += U16_LENGTH(mark);
      }
      if (!marksOnly) continue;
      // Only a lone diaeresis or ring keeps the letter: ü (u, diaeresis) gets no entry, but ǖ (u,
      // diaeresis, macron) has three characters and reads as u.
      if (decomposed.countChar32() == 2 &&
          spelledByGermanFolding(static_cast<char32_t>(base), static_cast<char32_t>(decomposed.char32At(1))))
        continue;
      // Case is kept: É becomes E, not e.
      table[c] = std::u32string(1, static_cast<char32_t>(base));
    }
  return table;
}

}  // namespace

const std::u32string* readingOf(char32_t c) {
  if (c < 0x80) return nullptr;
  // A function-local static is initialised once even when threads race here, and the returned
  // pointers into it stay valid between calls.
  static const Table table = makeTable();
  const auto it = table.find(c);
  return it == table.end() ? nullptr : &it->second;
}

}  // namespace vb::AccentFolding
