#include <gtest/gtest.h>

#include "Foundation/Unicode.h"
#include "MailFormats/Outlook/CompressedRTF.h"
#include "MailFormats/Outlook/RTFEncapsulatedHTML.h"
#include "RtfStreams.h"

namespace vb {
namespace {

using testing::lzfuLiterals;
using testing::rtfHeader;

std::optional<std::string> decompressed(ByteView data) {
  WorkMeter meter("the RTF body", data.size());
  return CompressedRTF::decompress(data, meter);
}

Bytes fromHex(std::string_view hex) {
  Bytes out;
  std::string compact;
  for (char c : hex)
    if (c != ' ') compact.push_back(c);
  EXPECT_TRUE(hexDecode(compact, out));
  return out;
}

TEST(CompressedRTF, DecompressesTheStandardsExamples) {
  // A stream of literals and a stream whose reference overlaps what it writes.
  EXPECT_EQ(decompressed(
                fromHex("2d0000002b0000004c5a4675f1c5c7a703000a0072637067313235423 20af32068656c090020627705b06c647d0a800fa0")),
            "{\\rtf1\\ansi\\ansicpg1252\\pard hello world}\r\n");
  EXPECT_EQ(decompressed(fromHex("1a0000001c0000004c5a4675e2d44b51410004205758595a0d6e7d010eb0")),
            "{\\rtf1 WXYZWXYZWXYZWXYZWXYZ}");
}

TEST(CompressedRTF, HeaderTypesSizesAndDamage) {
  const std::string rtf = "{\\rtf1 caf\xC3\xA9}";
  Bytes wrongCRC = lzfuLiterals(rtf);
  wrongCRC[12] ^= 0x55;
  Bytes truncated = lzfuLiterals(rtf);
  truncated.resize(truncated.size() - 7);  // the end marker and the second run of literals
  Bytes hugeSize = lzfuLiterals(rtf, /*endMarker=*/false);
  hugeSize[4] = hugeSize[5] = hugeSize[6] = hugeSize[7] = '\xFF';

  struct Case {
    const char* what;
    Bytes data;
    std::optional<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"stored, cut to its size", rtfHeader(6, "MELA") + "{\\rtf1}trailing", "{\\rtf1"},
      {"stored, shorter than its size", rtfHeader(60, "MELA") + "{\\rtf1}", "{\\rtf1}"},
      {"stored, nothing after the header", rtfHeader(60, "MELA"), std::nullopt},
      {"unknown type", rtfHeader(6, std::string(4, '\0')) + "{\\rtf1}", std::nullopt},
      {"fifteen bytes", Bytes(15, 'L'), std::nullopt},
      {"wrong CRC", wrongCRC, rtf},
      {"raw size 0", rtfHeader(0, "LZFu") + Bytes(1, '\0') + "abcdefgh", std::nullopt},
      {"cut short: what was made so far", truncated, rtf.substr(0, 8)},
      {"cut before any byte", rtfHeader(40, "LZFu") + Bytes(1, '\x01') + Bytes(1, '\x00'), std::nullopt},
      {"size far beyond the input", hugeSize, rtf},
      {"not UTF-8: Windows-1252", lzfuLiterals("{\\f0 \xE9}"), "{\\f0 \xC3\xA9}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(decompressed(c.data), c.expected);
  }
}

TEST(CompressedRTF, EndMarkerEndsTheOutputBeforeItsSize) {
  Bytes stream = lzfuLiterals("{\\rtf1 abc}");
  stream[4] = 100;  // RAWSIZE larger than what comes before the marker
  EXPECT_EQ(decompressed(stream), "{\\rtf1 abc}");
}

TEST(CompressedRTF, RunPastTheSizeIsCopiedWholeAndEndsTheOutput) {
  // One reference of 17 bytes into the initial dictionary, for a size of 14, then literals.
  Bytes stream = rtfHeader(14, "LZFu") + Bytes(1, '\x01') + Bytes("\x00\x0F", 2) + "more";
  EXPECT_EQ(decompressed(stream), "{\\rtf1\\ansi\\mac\\d");
}

TEST(RTFText, StripKeepsParagraphsAndTrimsLines) {
  EXPECT_EQ(RTFText::strip("{\\rtf1 Hello\\par\\par\\par World}"), "Hello\n\nWorld");
  EXPECT_EQ(RTFText::strip("{\\rtf1\\par\\par   Hello  \\par\\tab World\\par\\par}"), "Hello\nWorld");
}

TEST(RTFEncapsulatedHTML, RecognisesFromHTMLOnlyEarlyInTheHeader) {
  struct Case {
    std::string rtf;
    bool expected;
  };
  const std::vector<Case> cases = {
      {"{\\rtf1\\ansi\\ansicpg1252\\fromhtml1 \\deff0", true},
      {"{\\rtf1\\a\\b\\c\\d\\e\\f\\g\\h\\fromhtml1", true},
      {"{\\rtf1\\a\\b\\c\\d\\e\\f\\g\\h\\i\\fromhtml1", false},
      {"{\\rtf1\\ansi{\\fonttbl}\\fromhtml1", false},
      {"{\\rtf1\\ansi\\fromhtml0", false},
      {"{\\rtf1\\*\\fromhtml1", true},
  };
  for (const Case& c : cases) EXPECT_EQ(RTFEncapsulatedHTML::carriesHTML(c.rtf), c.expected) << c.rtf;
}

std::string read(const std::string& rtf, RTFEncapsulatedHTML::Mode mode) {
  return RTFEncapsulatedHTML::Reader(unicode::decodeUTF8(rtf), mode).run();
}

TEST(RTFEncapsulatedHTML, HTMLModeKeepsTagsAndDropsRTFOnlyText) {
  using RTFEncapsulatedHTML::Mode;
  const std::string rtf =
      "{\\rtf1\\ansi\\ansicpg1252\\fromhtml1 {\\fonttbl{\\f0\\fswiss Arial;}}"
      "{\\*\\htmltag64 <p>}\\htmlrtf {\\f0 only rtf}\\htmlrtf0 Visible\\par"
      "{\\*\\htmltag72 </p>}{\\*\\generator Writer;}{\\*\\unknown gone}}";
  EXPECT_EQ(read(rtf, Mode::html), "<p>Visible\r\n</p>");
  EXPECT_EQ(read(rtf, Mode::text), "only rtfVisible\n");
}

TEST(RTFEncapsulatedHTML, BytesFollowTheFontsCharsetAndFallBackToWindows1252) {
  using RTFEncapsulatedHTML::Mode;
  const std::string fonts =
      "{\\fonttbl{\\f0\\fcharset0 Times;}{\\f1\\fcharset238 Arial CE;}{\\f2\\fcharset204 Arial Cyr;}"
      "{\\f3\\fcharset3 Odd;}{\\f4\\cpg1253 Greek;}}";
  struct Case {
    const char* what;
    std::string body;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"Central European font", "{\\f1 \\'e8}", "\xC4\x8D"},                  // č
      {"Cyrillic font, run of two", "{\\f2 \\'e9\\'e0}", "\xD0\xB9\xD0\xB0"},  // йа
      {"code page named by cpg", "{\\f4 \\'e1}", "\xCE\xB1"},                 // α
      {"charset without code page: ansicpg", "{\\f3 \\'e8}", "\xC3\xA8"},    // è
      {"8-bit character in the font", "{\\f2 \xC3\xA9}", "\xD0\xB9"},
      {"htmltag uses ansicpg", "{\\f2 {\\*\\htmltag0 \\'e9}}", "\xC3\xA9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(read("{\\rtf1\\ansi\\ansicpg1252\\deff0" + fonts + c.body + "}", Mode::html), c.expected);
  }
  // An unknown default code page reads as Windows-1252.
  EXPECT_EQ(read("{\\rtf1\\ansicpg99999 \\'e8}", Mode::text), "\xC3\xA8");
  EXPECT_EQ(read("{\\rtf1\\ansicpg1251 \\'e8}", Mode::text), "\xD0\xB8");
}

TEST(RTFEncapsulatedHTML, UnicodeEscapesFallbacksBinaryAndLineBreaks) {
  using RTFEncapsulatedHTML::Mode;
  struct Case {
    std::string rtf;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"{\\u8364?}", "\xE2\x82\xAC"},
      {"{\\uc0\\u8364?}", "\xE2\x82\xAC?"},
      {"{\\uc2\\u8364\\'80?x}", "\xE2\x82\xACx"},
      {"{\\u-10179?\\u-8704?}", "\xF0\x9F\x98\x80"},
      {"{\\u-8704?a}", "a"},  // a lone low surrogate
      {"{a\\bin5 {}\\}xb}", "ab"},
      {"{\\lquote x\\rquote\\emdash\\bullet\\~\\_}", "\xE2\x80\x98x\xE2\x80\x99\xE2\x80\x94\xE2\x80\xA2\xC2\xA0\xE2\x80\x91"},
      {"{a\\\\b\\{c\\}}", "a\\b{c}"},
  };
  for (const Case& c : cases) EXPECT_EQ(read(c.rtf, Mode::text), c.expected) << c.rtf;
  EXPECT_EQ(read("{a\\par b\\line c}", Mode::html), "a\r\nb\r\nc");
  EXPECT_EQ(read("{a\\par b\\line c}", Mode::text), "a\nb\nc");
}

}  // namespace
}  // namespace vb
