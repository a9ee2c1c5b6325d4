#include <gtest/gtest.h>

#include <string>

#include "MailCore/ByteScanner.h"

using namespace vb;

TEST(ByteScanner, FirstRangeFindsOccurrencesAtOrAfterStart) {
  const ByteView bytes = "abcabc";
  EXPECT_EQ(firstRange(bytes, "bc"), (ByteRange{1, 3}));
  EXPECT_EQ(firstRange(bytes, "bc", 2), (ByteRange{4, 6}));
  // Start exactly at the last possible match position: the match ends at the end.
  EXPECT_EQ(firstRange(bytes, "abc", 3), (ByteRange{3, 6}));
  EXPECT_EQ(firstRange(bytes, "abc", 4), std::nullopt);
  EXPECT_EQ(firstRange(bytes, ""), std::nullopt);
  EXPECT_EQ(firstRange(bytes, "abcabcx"), std::nullopt);
  EXPECT_EQ(firstRange(bytes, "x"), std::nullopt);
  EXPECT_EQ(firstRange(bytes, "a", 100), std::nullopt);
  // Binary bytes, NUL included.
  const std::string binary("\x00\xff\x00\xfe", 4);
  EXPECT_EQ(firstRange(binary, std::string("\x00\xfe", 2)), (ByteRange{2, 4}));
}

TEST(ByteScanner, FirstRangeStaysLinearOnAdversarialInput) {
  // A naive scan would compare ~n*m bytes here (n = 4 MB, m = 64 KB); the two-way
  // search finishes at once.
  const std::string haystack(4 << 20, 'a');
  std::string pattern(64 << 10, 'a');
  pattern.back() = 'b';
  EXPECT_EQ(firstRange(haystack, pattern), std::nullopt);
}

TEST(ByteScanner, SplitHeaderAndBody) {
  struct Case {
    std::string input;
    std::optional<std::pair<std::string, std::string>> expected;
  };
  const Case cases[] = {
      {"A: 1\r\n\r\nbody", {{"A: 1", "body"}}},
      {"A: 1\n\nbody", {{"A: 1", "body"}}},
      {"A: 1\nB: 2", std::nullopt},
      {"\r\n\r\nbody", {{"", "body"}}},
      // CR LF CR LF anywhere wins over an earlier LF LF.
      {"A: 1\n\nx\r\n\r\ny", {{"A: 1\n\nx", "y"}}},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    auto split = splitHeaderAndBody(c.input);
    ASSERT_EQ(split.has_value(), c.expected.has_value()) << c.input;
    if (!split) continue;
    EXPECT_EQ(split->header, c.expected->first) << c.input;
    EXPECT_EQ(split->body, c.expected->second) << c.input;
    EXPECT_EQ(split->body.data(), c.input.data() + split->bodyStart);
  }
}

TEST(ByteScanner, ByteForCodePointReadings) {
  EXPECT_EQ(asciiScalarString("\xC3\xBC"), "\u00C3\u00BC");
  EXPECT_EQ(latin1String("\xC3\xBC"), "\u00C3\u00BC");
  EXPECT_EQ(latin1String(""), "");
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  EXPECT_EQ(latin1Bytes(asciiScalarString(all)), all);  // round trip over every byte value

  EXPECT_EQ(latin1Bytes("Grüße"), "\x47\x72\xFC\xDF\x65");
  EXPECT_EQ(latin1Bytes("€"), "?");
  EXPECT_EQ(latin1Bytes("u\u0308"), "u?");  // a decomposed accent gives the base letter and "?"
  EXPECT_EQ(trimmedWhitespace(" \t\r\n x y \u2028"), "x y");
}

TEST(ByteScanner, CollapsedForPreview) {
  struct Case {
    std::string input;
    std::size_t limit;
    std::string expected;
  };
  const Case cases[] = {
      {"Hello\n\n  world", 400, "Hello world"},
      {"Thanks!\n> quoted\nmore", 400, "Thanks!"},
      {"Hi\n-- \nsig", 400, "Hi"},
      {"a -- b", 400, "a"},
      {"> x\ny", 400, ""},
      {"  > x", 400, ""},                 // blanks before ">" keep the line start
      {"a > b", 400, "a > b"},            // ">" inside a line is text
      {"abc def", 5, "abc d"},            // the inserted space counts
      {"abcdefgh", 5, "abcde"},
      {"a\r\nb", 400, "a b"},             // CR LF is one line break
      {"x\u2028y\u00A0\u00A0z", 400, "x y z"},
      {"e\u0301e\u0301e\u0301", 2, "e\u0301e\u0301"},  // characters, not scalars
      {"M\u00FCl\u00ADler\u2060s \U0001F468\u200D\U0001F469", 400, "M\u00FCllers \U0001F468\u200D\U0001F469"},
      {"", 400, ""},
      {"abc", 0, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(collapsedForPreview(c.input, c.limit), c.expected) << c.input;
  // Ill-formed UTF-8 does not upset the character walk.
  EXPECT_EQ(collapsedForPreview("a\xFF" "b", 400), "a\uFFFDb");
}
