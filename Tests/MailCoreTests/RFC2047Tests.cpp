#include <gtest/gtest.h>

#include <string>

#include "MailCore/RFC2047.h"

using namespace vb;

TEST(RFC2047, DecodesEncodedWords) {
  const std::string charset80(80, 'u');
  const std::string charset81(81, 'u');
  const std::pair<std::string, std::string> cases[] = {
      {"=?UTF-8?Q?Gr=C3=BC=C3=9Fe?=", "Grüße"},
      {"=?utf-8?q?a_b?=", "a b"},
      {"=?ISO-8859-1?Q?a?= =?ISO-8859-1?Q?b?=", "ab"},
      {"=?ISO-8859-1?Q?a?=\r\n\t=?ISO-8859-1?Q?b?=", "ab"},  // folded between words
      {"=?ISO-8859-1?Q?a?= b", "a b"},
      {"x =?ISO-8859-1?Q?a?=", "x a"},
      {"ab=?UTF-8?Q?c?=d", "abcd"},
      {"=?UTF-8*de?B?w6Q=?=", "ä"},
      {"=?UTF-8?B?w6Q?=", "ä"},  // padding missing
      {"=?UTF-8?B?w6\r\n Q=?=", "ä"},
      {"=?UTF-8?X?abc?=", "=?UTF-8?X?abc?="},
      {"=?" "?Q?a?=", "=?" "?Q?a?="},
      {"=?UTF-8?Q?abc", "=?UTF-8?Q?abc"},
      {"=?" + charset81 + "?Q?a?=", "=?" + charset81 + "?Q?a?="},
      {"=?" + charset80 + "?Q?a?=", "a"},  // unknown charset, still decoded
      {"=?UTF-8?Q?a=3?=", "a=3"},
      {"=?UTF-8?Q?=E4?=", "ä"},  // not UTF-8: the Windows-1252 fallback
      {"=?*?Q?a?=", "a"},
      {"=?UTF-8?Q?" "?=", ""},
      {"  plain text  ", "plain text"},
      {"", ""},
      // White space after a malformed word stays even when a good word follows.
      {"=?x?Y?z?= =?UTF-8?Q?a?=", "=?x?Y?z?= a"},
      {"=?UTF-8?Q?a?= =?x?Y?z?= =?UTF-8?Q?b?=", "a =?x?Y?z?= b"},
      {"=?UTF-8?Q?a?= , =?UTF-8?Q?b?=", "a , b"},
      // A character split across adjacent words of one charset is read whole, whatever
      // the words' encodings; a word that will not join keeps its own reading.
      {"=?utf-8?q?Gr=C3?= =?utf-8?q?=BC=C3=9Fe_aus_M=C3=BCnchen?=", "Grüße aus München"},
      {"=?UTF-8?Q?Gr=C3?=\r\n =?utf-8?B?vMOfZQ==?=", "Grüße"},
      {"=?UTF-8?Q?=C3=BC?= =?UTF-8?Q?=E4?=", "üä"},
      {"=?ISO-8859-1?Q?=E4?= =?UTF-8?Q?=C3=BC?=", "äü"},
      {"=?UTF-8?Q?=C3?= x =?UTF-8?Q?=BC?=", "Ã x ¼"},  // not adjacent: each word alone
      {"=?UTF-8?Q?=C3?= =?x?Y?z?= =?UTF-8?Q?=BC?=", "Ã =?x?Y?z?= ¼"},
  };
  for (const auto& [input, expected] : cases) EXPECT_EQ(RFC2047::decode(input), expected) << input;
}

TEST(RFC2047, FailedBase64WordsStayAsWritten) {
  // A failed B word: after removing white space and supplying a missing pad, the
  // characters of the standard alphabet and "=" must form whole groups of four, with "="
  // only as the one or two last characters.
  const std::pair<std::string, std::string> cases[] = {
      {"=?UTF-8?B?w6Q=w6Q=?=", "=?UTF-8?B?w6Q=w6Q=?="},  // "=" before the end
      {"=?UTF-8?B?w===?=", "=?UTF-8?B?w===?="},          // three pads
      {"=?UTF-8?B?w6!Q?=", "=?UTF-8?B?w6!Q?="},          // 3 digits left after skipping "!"
      {"=?UTF-8?B?w6Q=!!!!?=", "ä"},                     // skipped characters after the pad
      {"=?UTF-8?B?w6QAx?=", std::string("ä\0", 3)},                   // a fifth stray character is dropped
      {"=?UTF-8?B?" "?=", ""},
  };
  for (const auto& [input, expected] : cases) EXPECT_EQ(RFC2047::decode(input), expected) << input;

  Bytes out;
  EXPECT_TRUE(RFC2047::decodeBEncoding("TWFu", out));
  EXPECT_EQ(out, "Man");
  EXPECT_FALSE(RFC2047::decodeBEncoding("TW=u", out));
  EXPECT_FALSE(RFC2047::decodeBEncoding("T-_u", out));  // URL-safe letters are not B encoding
}

TEST(RFC2047, CraftedValuesStayLinear) {
  // Many well-started words without any closing "?=": a search for the close from every
  // "=?" would take hours on these 2 MB; each must be copied through as written.
  std::string value;
  while (value.size() < (2u << 20)) value += "=?a?Q?x";
  EXPECT_EQ(RFC2047::decode(value), value);
  std::string charsets;
  while (charsets.size() < (2u << 20)) charsets += "=?abc";
  EXPECT_EQ(RFC2047::decode(charsets), charsets);
}

TEST(RFC2047, QDecodingAndEncoding) {
  EXPECT_EQ(RFC2047::decodeQEncoding("a_b=3D=3d=4=ZZ="), "a b===4=ZZ=");
  EXPECT_EQ(RFC2047::decodeQEncoding("=E4"), "\xE4");

  EXPECT_EQ(RFC2047::encodeIfNeeded("Hello"), "Hello");
  EXPECT_EQ(RFC2047::encodeIfNeeded("Grüße"), "=?UTF-8?B?R3LDvMOfZQ==?=");
  EXPECT_EQ(RFC2047::encodeIfNeeded("a\tb"), "=?UTF-8?B?YQli?=");
  EXPECT_EQ(RFC2047::encodeIfNeeded("del\x7F"), "del\x7F");
  EXPECT_EQ(RFC2047::encodeIfNeeded("=?x?="), "=?x?=");
  for (std::string text : {"Grüße", "a\r\nb", "日本語のテキスト"})
    EXPECT_EQ(RFC2047::decode(RFC2047::encodeIfNeeded(text)), text);
}
