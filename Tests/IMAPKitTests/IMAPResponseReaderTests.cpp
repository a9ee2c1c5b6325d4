/*
 * Checks how bytes from a server become one IMAPResponse. Each test plays a fixed byte string
 * through ScriptedSource, from which IMAPResponseReader takes lines and literal bytes in turn. A
 * line ending in a marker such as {5} makes the reader fetch that many bytes and then join the
 * following line to the same response. The results are checked as tokens, status, response code
 * and raw text, and oversized input must end in an IMAPError. Every read is given a WorkMeter
 * built with the client's command budget.
 */
#include <gtest/gtest.h>

#include <deque>

#include "IMAPKit/IMAPClient.h"
#include "IMAPKit/IMAPResponse.h"
#include "IMAPKit/IMAPValues.h"

namespace vb {
namespace {

// An in-memory stream cut into lines the way the transport cuts them; it counts how many
// literal bytes were asked for so a test can see a refusal happens before the read.
class ScriptedSource : public IMAPByteSource {
 public:
  explicit ScriptedSource(Bytes bytes) : bytes_(std::move(bytes)) {}
  Bytes readLine() override {
    std::size_t lf = bytes_.find('\n', position_);
    // Bytes without a final LF are not handed out as a short line. They end in the same error as
    // an exhausted script, like a connection that closes halfway.
    if (lf == Bytes::npos) throw IMAPError::connectionFailed("server closed the connection");
    Bytes line = bytes_.substr(position_, lf - position_);
    // At most one CR is removed and none is required, so scripts may end their lines in a bare LF.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    position_ = lf + 1;
    return line;
  }
  Bytes readBytes(std::size_t n) override {
    // Counted before either way out below, so the total covers requests that fail or return
    // nothing.
    literalBytesRequested += n;
    // The position does not move, so the script continues with the line after the marker and need
    // not contain the announced bytes. The reader gets an empty value for them.
    if (n >= hugeLiteral) return {};  // stands in for a huge literal without holding it
    // The subtraction cannot wrap: position_ only moves past bytes that were found, so it never
    // exceeds the size.
    if (bytes_.size() - position_ < n) throw IMAPError::connectionFailed("server closed the connection");
    Bytes out = bytes_.substr(position_, n);
    position_ += n;
    return out;
  }
  std::size_t literalBytesRequested = 0;
  static constexpr std::size_t hugeLiteral = 1 << 20;

 private:
  Bytes bytes_;
  std::size_t position_ = 0;
};

WorkMeter commandMeter() { return WorkMeter("imap.example.com, FETCH", 0, IMAPClient::commandBudget); }

// Reads a single response from a fresh source; anything in wire after it stays unread.
IMAPResponse readOne(const Bytes& wire) {
  ScriptedSource source(wire);
  WorkMeter meter = commandMeter();
  return IMAPResponseReader(source).read(meter);
}

IMAPToken atom(std::string t) { return IMAPToken::atom(std::move(t)); }

TEST(IMAPResponseReader, FetchWithLiteralIsOneUntaggedResponse) {
  auto r = readOne("* 3 FETCH (UID 7 BODY[] {5}\r\nHello)\r\n");
  EXPECT_EQ(r.kind, IMAPResponse::Kind::untagged);
  ASSERT_EQ(r.tokens.size(), 3u);
  EXPECT_EQ(r.tokens[0], atom("3"));
  EXPECT_EQ(r.tokens[1], atom("FETCH"));
  EXPECT_EQ(r.tokens[2], IMAPToken::list({atom("UID"), atom("7"), atom("BODY[]"), IMAPToken::literal("Hello")}));
  // A NUL stands where the literal was, so the raw text shows its place without its content. The
  // length of 26 is given because a C string would end at that NUL.
  EXPECT_EQ(r.rawText, std::string("* 3 FETCH (UID 7 BODY[] \0)", 26));
  // For numbered data the status is the number, not FETCH, because it is taken from the first
  // token.
  EXPECT_EQ(r.status(), "3");
}

TEST(IMAPResponseReader, KindsTagsStatusesAndCodes) {
  struct Case {
    std::string line;
    IMAPResponse::Kind kind;
    std::string tag;
    std::optional<std::string> status;
    std::optional<std::string> code;
    std::size_t tokenCount;
  };
  using K = IMAPResponse::Kind;
  // The count includes the tag and the "+", but not the "*" of an untagged response: "*FOO bar"
  // has 2 tokens and "* 12 EXISTS" also has 2. Without a blank after the star, "*FOO" is an
  // ordinary tag. A bracketed code is one token however many blanks it holds, so the
  // PERMANENTFLAGS line has 3. Statuses come out in upper case, as "ok" shows.
  std::vector<Case> cases{
      {"+ go ahead", K::continuation, "", "+", std::nullopt, 3},
      {"+", K::continuation, "", "+", std::nullopt, 1},
      {"*", K::untagged, "", std::nullopt, std::nullopt, 0},
      {"*FOO bar", K::tagged, "*FOO", "BAR", std::nullopt, 2},
      {"M0004 ok done", K::tagged, "M0004", "OK", std::nullopt, 3},
      {"M0001 NO [ALERT] failed", K::tagged, "M0001", "NO", "ALERT", 4},
      {"* OK [PERMANENTFLAGS (\\Deleted \\Seen \\*)] Limited", K::untagged, "", "OK",
       "PERMANENTFLAGS (\\Deleted \\Seen \\*)", 3},
      {"* 12 EXISTS", K::untagged, "", "12", std::nullopt, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    auto r = readOne(c.line + "\r\n");
    EXPECT_EQ(r.kind, c.kind);
    EXPECT_EQ(r.tag, c.tag);
    EXPECT_EQ(r.status(), c.status);
    EXPECT_EQ(r.responseCode(), c.code);
    EXPECT_EQ(r.tokens.size(), c.tokenCount);
  }
}

TEST(IMAPResponseReader, ResponseCodeValues) {
  auto r = readOne("* OK [UIDVALIDITY 42] ok\n");
  EXPECT_EQ(r.responseCodeValue("uidvalidity"), "42");
  EXPECT_EQ(r.responseCodeValue("UIDNEXT"), std::nullopt);
  // A code without a value gives the same nullopt as a code that is not there, so this call cannot
  // tell whether READ-ONLY was sent.
  EXPECT_EQ(readOne("* OK [READ-ONLY] x\n").responseCodeValue("READ-ONLY"), std::nullopt);
  // The value is everything after the name, inner blanks and parentheses included.
  EXPECT_EQ(readOne("* OK [PERMANENTFLAGS (\\Seen \\*)] x\n").responseCodeValue("PERMANENTFLAGS"), "(\\Seen \\*)");
}

TEST(IMAPResponseReader, TokensOfQuotedNilAndBrokenInput) {
  auto r = readOne("* X \"a\\\"b\\\\c\" nil Nil NIL \"NIL\" BODY[HEADER.FIELDS (MESSAGE-ID)] (a (b\n");
  ASSERT_EQ(r.tokens.size(), 8u);
  EXPECT_EQ(r.tokens[1], IMAPToken::quoted("a\"b\\c"));
  EXPECT_EQ(r.tokens[2].kind, IMAPToken::Kind::nilValue);
  EXPECT_EQ(r.tokens[3].kind, IMAPToken::Kind::nilValue);
  EXPECT_EQ(r.tokens[4].kind, IMAPToken::Kind::nilValue);
  // Quotes make NIL an ordinary string; only the bare word, in any letter case, means no value.
  EXPECT_EQ(r.tokens[5], IMAPToken::quoted("NIL"));
  // Blanks and parentheses inside square brackets do not split an atom, so the item name stays in
  // one piece.
  EXPECT_EQ(r.tokens[6], atom("BODY[HEADER.FIELDS (MESSAGE-ID)]"));
  // Unclosed lists end with the text.
  EXPECT_EQ(r.tokens[7], IMAPToken::list({atom("a"), IMAPToken::list({atom("b")})}));

  // A stray "]" inside a list is skipped, and so is a ")" right after it.
  auto stray = readOne("* X (a ]) b) c\n");
  // The ")" after b closes the list, which leaves c outside it as the third token.
  ASSERT_EQ(stray.tokens.size(), 3u);
  EXPECT_EQ(stray.tokens[1], IMAPToken::list({atom("a"), atom("b")}));
  // An unclosed quoted string runs to the end; a trailing backslash stays.
  EXPECT_EQ(readOne("* \"abc\\\n").tokens[0], IMAPToken::quoted("abc\\"));
}

// Names that are not UTF-8 keep their bytes in every form; only their text and the
// response's raw text are made UTF-8. A byte that is not UTF-8 does not swallow the quote
// or blank after it.
TEST(IMAPResponseReader, TokensKeepTheServersBytes) {
  using namespace std::string_literals;
  // The s suffix keeps the embedded NUL, which would otherwise cut the script short.
  auto r = readOne("* LIST (\\X\xFF) \"/\" \"caf\xE9\" \xE9t\xE9 \"nul\0bye \\\"q\\\\\" {2}\r\n\xC3(\r\n"s);
  ASSERT_EQ(r.tokens.size(), 7u);
  // Each token is paired with its readable text. 0xC3 opens a two-byte sequence but "(" cannot
  // continue it, so the first byte alone becomes U+FFFD and the "(" survives.
  const std::pair<IMAPToken, std::string> expected[] = {
      {IMAPToken::quoted("caf\xE9"), "caf\uFFFD"},
      {atom("\xE9t\xE9"), "\uFFFDt\uFFFD"},
      {IMAPToken::quoted("nul\0bye \"q\\"s), "nul\0bye \"q\\"s},
      {IMAPToken::literal("\xC3("), "\uFFFD("},
  };
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    // The offset of 3 skips LIST, the flag list and the delimiter.
    EXPECT_EQ(r.tokens[3 + i], expected[i].first) << i;
    EXPECT_EQ(r.tokens[3 + i].dataValue(), expected[i].first.text) << i;
    EXPECT_EQ(r.tokens[3 + i].stringValue(), expected[i].second) << i;
  }
  EXPECT_EQ(*r.tokens[1].listValue(), std::vector{atom("\\X\xFF")});
  EXPECT_EQ(r.status(), "LIST");
  // Escapes stay as they were sent in the raw text. The first NUL came from the quoted name
  // itself, and the last one marks the literal.
  EXPECT_EQ(r.rawText, "* LIST (\\X\uFFFD) \"/\" \"caf\uFFFD\" \uFFFDt\uFFFD \"nul\0bye \\\"q\\\\\" \0"s);
}

TEST(IMAPResponseReader, LiteralMarkersInBracketsAndNulBytes) {
  // The marker inside brackets is part of the atom, so later markers take the literal
  // before their own and the last literal is never handed out.
  auto r = readOne("* 1 FETCH (BODY[{1}\r\nA] {1}\r\nB)\r\n");
  ASSERT_EQ(r.tokens.size(), 3u);
  const auto& items = *r.tokens[2].listValue();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0], atom(std::string("BODY[\0]", 7)));
  EXPECT_EQ(items[1], IMAPToken::literal("A"));
  // A NUL byte in a line with no literal left reads as an empty literal.
  auto nul = readOne(std::string("* a\0b\n", 6));
  // The NUL also ends the atom before it, so "a" and "b" become separate tokens around the empty
  // literal.
  ASSERT_EQ(nul.tokens.size(), 3u);
  EXPECT_EQ(nul.tokens[1], IMAPToken::literal(""));
}

TEST(IMAPResponseReader, TrailingLiteralSizes) {
  // The size is read as a signed number: {-0} is 0 and {+5} is 5, but a negative or overflowing
  // one gives nullopt. One plus before the closing brace is accepted. The marker has to end the
  // line, and of two in a row the last counts.
  std::vector<std::pair<std::string, std::optional<std::uint64_t>>> cases{
      {"x {5}", 5}, {"x {5+}", 5}, {"x {}", std::nullopt}, {"x {x}", std::nullopt},
      {"x {-1}", std::nullopt}, {"x {5} y", std::nullopt}, {"x {-0}", 0}, {"x {+5}", 5},
      {"x {+-5}", std::nullopt}, {"x {99999999999999999999}", std::nullopt}, {"{3}{4}", 4}};
  for (const auto& [line, size] : cases) EXPECT_EQ(IMAPResponseReader::trailingLiteralSize(line), size) << line;
}

TEST(IMAPResponseReader, LiteralLimitsAreEnforcedBeforeReading) {
  // 268435456 bytes, or 256 MiB, is the largest literal allowed. The next case announces one byte
  // more.
  EXPECT_NO_THROW(IMAPResponseReader::announcedLiteralSize("x {268435456}"));
  ScriptedSource source("* 1 FETCH (BODY[] {268435457}\r\n");
  try {
    WorkMeter meter("imap.example.com, FETCH", 1 << 30, IMAPClient::commandBudget);
    IMAPResponseReader(source).read(meter);
    FAIL() << "no error";
  } catch (const IMAPError& e) {
    EXPECT_EQ(e.kind(), IMAPError::Kind::protocolViolation);
    EXPECT_EQ(e.text(), "the server announced 268435457 bytes in one piece");
  }
  EXPECT_EQ(source.literalBytesRequested, 0u);

  // Two literals that are each allowed but together exceed the total.
  ScriptedSource pair("* 1 X {200000000}\r\n {100000000}\r\n");
  try {
    WorkMeter meter("imap.example.com, FETCH", 1 << 30, IMAPClient::commandBudget);
    IMAPResponseReader(pair).read(meter);
    FAIL() << "no error";
  } catch (const IMAPError& e) {
    EXPECT_EQ(e.text(), "the server announced more data in one response than a mail server sends");
  }
  // The first literal was requested and the second was not. The source returned nothing for the
  // first, so the total of 300000000 must come from the announced sizes, not from bytes received.
  EXPECT_EQ(pair.literalBytesRequested, 200000000u);
}

TEST(IMAPResponseReader, LiteralCountLimit) {
  Bytes wire = "* 1 X";
  for (std::size_t i = 0; i < IMAPResponseReader::maximumLiteralsPerResponse; ++i) wire += " {1}\r\nz";
  // The 2 stands for the tokens "1" and "X". Exactly the maximum passes, and one literal more is
  // refused.
  EXPECT_EQ(readOne(wire + "\r\n").tokens.size(), 2 + IMAPResponseReader::maximumLiteralsPerResponse);
  EXPECT_THROW(readOne(wire + " {1}\r\nz\r\n"), IMAPError);
}

TEST(IMAPResponseReader, DeepNestingIsRefused) {
  // The limit itself is still accepted, and the missing closing parentheses are no error.
  EXPECT_NO_THROW(readOne("* " + std::string(IMAPResponse::maximumNestingDepth, '(') + "\n"));
  try {
    readOne("* " + std::string(100000, '(') + "\n");
    FAIL() << "no error";
  } catch (const IMAPError& e) {
    EXPECT_EQ(e.kind(), IMAPError::Kind::protocolViolation);
  }
}

TEST(IMAPResponseReader, TransportFailuresPassThrough) {
  try {
    // Five of ten announced bytes arrive. The source's own error must come through unchanged,
    // because a lost connection is not a server breaking the protocol.
    readOne("* 1 FETCH (BODY[] {10}\r\nshort");
    FAIL() << "no error";
  } catch (const IMAPError& e) {
    EXPECT_EQ(e.kind(), IMAPError::Kind::connectionFailed);
  }
}

TEST(IMAPToken, Accessors) {
  EXPECT_EQ(atom("+42").intValue(), 42);
  EXPECT_EQ(atom("-7").intValue(), -7);
  EXPECT_EQ(atom("4x").intValue(), std::nullopt);
  EXPECT_EQ(atom("").intValue(), std::nullopt);
  // One above the largest signed 64-bit value, so it gives nullopt and does not wrap to a negative
  // number.
  EXPECT_EQ(atom("9223372036854775808").intValue(), std::nullopt);
  EXPECT_EQ(IMAPToken::literal("17").intValue(), 17);
  EXPECT_EQ(IMAPToken::nilValue().intValue(), std::nullopt);
  EXPECT_EQ(IMAPToken::literal("a\xff").stringValue(), "a\xEF\xBF\xBD");
  EXPECT_EQ(IMAPToken::literal("a\xff").dataValue(), "a\xff");
  EXPECT_EQ(atom("fetch").keyword(), "FETCH");
  // Only an atom can be a keyword; a quoted word is data even when it spells a command.
  EXPECT_EQ(IMAPToken::quoted("fetch").keyword(), std::nullopt);
  EXPECT_EQ(IMAPToken::list({}).stringValue(), std::nullopt);
}

}  // namespace
}  // namespace vb
