/*
 * Checks CodePage::decode against a table of bytes, code page numbers and expected UTF-8 text,
 * then decodes a plain letter under a list of code pages and looks up their labels. The table
 * covers the stated code page, the fallback to Windows-1252, UTF-8 found under a 1252 or zero code
 * page, and trailing zero bytes.
 */
#include <gtest/gtest.h>

#include "MailFormats/Outlook/CodePage.h"

namespace vb {
namespace {

struct CodePageCase {
  const char* what;
  // A std::string can hold zero bytes, but rows that contain them must pass a length, because a
  // bare literal would end at the first one.
  std::string bytes;
  std::uint32_t codepage;
  std::string text;
};

TEST(OutlookCodePageTests, DecodesByCodePageAndFallsBackToWindows1252) {
  const std::string cyrillic("\xCF\xF0\xE8\xE2\xE5\xF2", 6);  // "Привет" in Windows-1251
  // In the last row, 0x93 opens a two-byte character in 932 and nothing follows, so it is read as
  // 1252: a left double quotation mark.
  const CodePageCase cases[] = {
      {"Cyrillic in 1251", cyrillic, 1251, "Привет"},
      {"same bytes, code page 0", cyrillic, 0, "Ïðèâåò"},
      {"same bytes, unknown code page", cyrillic, 4711, "Ïðèâåò"},
      {"KOI8-R", std::string("\xF0\xD2\xC9", 3), 20866, "При"},
      {"Shift-JIS", std::string("\x93\xfa\x96\x7b", 4), 932, "日本"},
      {"GBK", std::string("\xd6\xd0\xce\xc4", 4), 936, "中文"},
      {"ISO-8859-15 euro", std::string("\xA4", 1), 28605, "€"},
      {"UTF-8 in 65001", "caf\xC3\xA9", 65001, "café"},
      {"invalid UTF-8 in 65001 reads as 1252", "caf\xE9", 65001, "café"},
      {"1252 unassigned byte alone", std::string("a\x81", 2), 1252, "a\uFFFD"},
      {"UTF-8 letters whose second bytes 1252 leaves unassigned", "\xC3\x81 \xC3\x9D", 1252, "\u00C1 \u00DD"},
      {"the same with code page 0", "\xC3\x8D\xC3\x90", 0, "\u00CD\u00D0"},
      {"trailing zeros dropped, inner kept", std::string("a\0b\0\0", 5), 1252, std::string("a\0b", 3)},
      {"empty", "", 1251, ""},
      {"only zeros", std::string("\0\0", 2), 65001, ""},
      {"invalid in its own code page", std::string("\x93", 1), 932, "\xE2\x80\x9C"},
  };
  for (const auto& c : cases) EXPECT_EQ(CodePage::decode(c.bytes, c.codepage), c.text) << c.what;
}

TEST(OutlookCodePageTests, EveryListedCodePageIsKnownToCharset) {
  for (std::uint32_t cp : {437u, 850u, 866u, 874u, 932u, 936u, 949u, 950u, 1250u, 1258u, 10000u, 20127u, 21866u,
                           28591u, 28599u, 28605u, 50220u, 51949u, 54936u, 65001u}) {
    // An "A" reads as "A" in every one of them: the label resolves to a real converter.
    EXPECT_EQ(CodePage::decode("A", cp), "A") << cp;
    EXPECT_TRUE(CodePage::label(cp).has_value()) << cp;
  }
}

}  // namespace
}  // namespace vb
