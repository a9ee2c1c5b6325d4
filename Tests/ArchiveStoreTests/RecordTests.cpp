/*
 * Checks two storage formats byte by byte. Message records go through encode and decode against
 * hand-built bytes, then against damaged input and sizes the fields cannot hold. Base64 recipes go
 * through analyze, which returns a layout together with a second value that the same recipe's
 * encode turns back into the body. The helpers make the input and judge the result: base64Body
 * builds wrapped base64 of a known shape, and decodeError turns a rejected record into its error
 * text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ArchiveStore/Storage/MessageRecord.h"
#include "ArchiveStore/Storage/PackError.h"
#include "ArchiveStore/Storage/StorageText.h"
#include "Foundation/StrictBase64.h"

namespace vb {
namespace {

const std::string hashA = "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff";

// Gives the detail of the PackError that decode throws, or "decoded" when it accepts the bytes, so
// a wrongly accepted record shows up as a text mismatch. Exceptions of other types pass through to
// the test.
std::string decodeError(const Bytes& bytes) {
  try {
    MessageRecord::decode(bytes);
  } catch (const PackError& e) {
    EXPECT_EQ(e.kind, PackError::Kind::corruptRecord);
    return e.detail;
  }
  return "decoded";
}

// Encodes a fixed byte pattern and cuts the text every lineLength characters. With 3000 bytes and
// 76 there are 4000 characters: 52 full lines and one of 48. Without trailing, the last line gets
// no eol.
Bytes base64Body(std::size_t decodedSize, std::size_t lineLength, const char* eol, bool trailing) {
  Bytes decoded;
  for (std::size_t i = 0; i < decodedSize; ++i) decoded.push_back(static_cast<char>(i * 7 + 3));
  std::string b64 = strictbase64::encode(decoded);
  Bytes body;
  for (std::size_t i = 0; i < b64.size(); i += lineLength) {
    body += b64.substr(i, lineLength);
    if (i + lineLength < b64.size() || trailing) body += eol;
  }
  return body;
}

}  // namespace

TEST(MessageRecord, EncodesTheDocumentedLayoutAndDecodesItBack) {
  MessageRecord r({MessageRecord::Segment::literal("ab"), MessageRecord::Segment::blob(hashA, 1000),
                   MessageRecord::Segment::literal("c")});
  // Version 1, then the segment count 3 as two bytes, low byte first. The explicit lengths are
  // needed because a plain C string would end at the first zero byte.
  Bytes expected("\x01\x03\x00", 3);
  expected += Bytes("\x00\x02\x00\x00\x00", 5);
  // Kind 1, then the size 1000 = 0x03E8 as E8 03 00 00; the 32 raw hash bytes follow.
  expected += Bytes("\x01\xE8\x03\x00\x00", 5);
  Bytes raw;
  ASSERT_TRUE(hexDecode(hashA, raw));
  expected += raw;
  expected += Bytes("\x00\x01\x00\x00\x00", 5);
  // Literal text sits after the whole segment table, run together, and decode splits it by the
  // lengths 2 and 1.
  expected += "abc";
  EXPECT_EQ(r.encode(), expected);
  EXPECT_EQ(r.encode().size(), 3u + 5 + 37 + 5 + 3);
  EXPECT_EQ(MessageRecord::decode(expected), r);

  MessageRecord twice({MessageRecord::Segment::blob(hashA, 5), MessageRecord::Segment::literal("x"),
                       MessageRecord::Segment::blob(hashA, 5)});
  EXPECT_EQ(twice.blobHashes(), (std::vector<std::string>{hashA, hashA}));
  EXPECT_EQ(MessageRecord::decode(twice.encode()), twice);
  MessageRecord empty({MessageRecord::Segment::literal("")});
  EXPECT_EQ(empty.encode().size(), 8u);
  EXPECT_EQ(MessageRecord::decode(empty.encode()), empty);
}

TEST(MessageRecord, HashTextIsReadAsPairsOfHexDigits) {
  // Upper case parses; a bad pair gives 0; short hashes are padded with zero bytes.
  MessageRecord upper({MessageRecord::Segment::blob("AB" + std::string(62, 'F'), 1)});
  EXPECT_EQ(MessageRecord::decode(upper.encode()).segments[0].hash, "ab" + std::string(62, 'f'));
  // The pair zz gives 00, 12 gives 12, and the lone f counts as a bad pair and gives 00.
  MessageRecord odd({MessageRecord::Segment::blob("zz12f", 1)});
  EXPECT_EQ(MessageRecord::decode(odd.encode()).segments[0].hash, "0012" + std::string(60, '0'));
}

TEST(MessageRecord, DecodeRejectsDamage) {
  EXPECT_TRUE(MessageRecord::decode(Bytes("\x01\x00\x00", 3)).segments.empty());
  EXPECT_TRUE(MessageRecord::decode(Bytes("\x01\x00\x00junk", 7)).segments.empty());
  struct Case {
    Bytes bytes;
    const char* error;
  };
  // One byte short in each: 31 of 32 hash bytes here, 9 of 10 announced characters below.
  Bytes blobShort("\x01\x01\x00\x01\x05\x00\x00\x00", 8);
  blobShort += Bytes(31, 'h');
  Bytes literalShort("\x01\x01\x00\x00\x0A\x00\x00\x00", 8);
  literalShort += "123456789";
  // Input under three bytes is reported as a version error, even with the right version byte. The
  // last row announces 4294967295 bytes and has none, so the length check must hold for the
  // largest value the field can carry.
  const Case cases[] = {
      {Bytes("\x02\x00\x00", 3), "unsupported message record version"},
      {Bytes("\x01\x00", 2), "unsupported message record version"},
      {Bytes(), "unsupported message record version"},
      {Bytes("\x01\x01\x00\x00\x01\x00\x00", 7), "truncated segment table"},
      {Bytes("\x01\xFF\xFF", 3), "truncated segment table"},
      {blobShort, "truncated blob hash"},
      {literalShort, "truncated literal run"},
      {Bytes("\x01\x01\x00\x00\xFF\xFF\xFF\xFF", 8), "truncated literal run"},
  };
  for (const Case& c : cases) EXPECT_EQ(decodeError(c.bytes), c.error);
  // Kind bytes other than 1 are literals.
  Bytes kind7("\x01\x01\x00\x07\x02\x00\x00\x00xy", 10);
  EXPECT_EQ(MessageRecord::decode(kind7).segments,
            std::vector<MessageRecord::Segment>{MessageRecord::Segment::literal("xy")});
}

TEST(MessageRecord, RefusesWhatTheFormatCannotHoldInsteadOfWrapping) {
  // The count field has two bytes: 65536 would wrap to 0, and 65535 is the largest that fits.
  std::vector<MessageRecord::Segment> many(65536, MessageRecord::Segment::literal("x"));
  MessageRecord tooMany(many);
  EXPECT_FALSE(tooMany.fitsFormat());
  EXPECT_THROW(tooMany.encode(), std::length_error);
  many.pop_back();
  EXPECT_TRUE(MessageRecord(many).fitsFormat());
  EXPECT_EQ(MessageRecord::decode(MessageRecord(many).encode()).segments.size(), 65535u);
  MessageRecord hugeBlob({MessageRecord::Segment::blob(hashA, 0x100000000LL)});
  EXPECT_THROW(hugeBlob.encode(), std::length_error);
  MessageRecord negative({MessageRecord::Segment::blob(hashA, -1)});
  EXPECT_THROW(negative.encode(), std::length_error);
}

TEST(Base64Recipe, AnalyzesRegularLayoutsAndReproducesThem) {
  const Bytes body = base64Body(3000, 76, "\r\n", true);
  auto r = Base64Recipe::analyze(body);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->first, (Base64Recipe{76, true, true, ""}));
  EXPECT_EQ(r->first.encode(r->second), body);

  auto lead = Base64Recipe::analyze("\r\n" + body);
  ASSERT_TRUE(lead);
  EXPECT_EQ(lead->first.leadingWhitespace, "\r\n");
  EXPECT_EQ(lead->first.encode(lead->second), "\r\n" + body);
  // One leading line end is recorded in the recipe; two are refused.
  EXPECT_FALSE(Base64Recipe::analyze("\r\n\r\n" + body));

  const Bytes lf = base64Body(1000, 64, "\n", false);
  auto r2 = Base64Recipe::analyze(lf);
  ASSERT_TRUE(r2);
  EXPECT_EQ(r2->first, (Base64Recipe{64, false, false, ""}));
  EXPECT_EQ(r2->first.encode(r2->second), lf);
}

TEST(Base64Recipe, RefusesIrregularBodies) {
  Bytes mixed = base64Body(3000, 76, "\n", true);
  mixed.insert(76, "\r");  // one CR LF among LF line ends
  const std::string b64 = strictbase64::encode(Bytes(117, 'q'));  // 156 characters
  const Bytes lastLonger = b64.substr(0, 76) + "\r\n" + b64.substr(76) + "\r\n";
  const Bytes cases[] = {
      base64Body(750, 1000, "\r\n", true),  // one line of 1,000 characters
      base64Body(3000, 75, "\r\n", true),   // lines of 75
      lastLonger,
      Bytes("QUJDREVG"),                    // valid but ...
      Bytes("QUJDREV"),                     // 7 bytes
      mixed,
      Bytes("=?utf-8?q?plain=20text?=\r\nmore text here\r\n"),
      Bytes("QUI=QUJD\r\n"),                // text after the padding
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    if (i == 3) {
      EXPECT_TRUE(Base64Recipe::analyze(cases[i]));  // a single short line is fine
      continue;
    }
    EXPECT_FALSE(Base64Recipe::analyze(cases[i])) << i;
  }
}

// A recipe is kept exactly when it rebuilds the body byte for byte; whatever else the
// body holds, the blob must not come back different.
TEST(Base64Recipe, KeepsARecipeOnlyWhenItRebuildsTheBody) {
  struct Case {
    Bytes body;
    bool kept;
  };
  std::vector<Case> cases;
  // The sizes sit around full lines and padding: at 76 characters a line, 57 bytes fill one
  // exactly, 56 fill it with one = at the end, and 58 spill into a second line.
  for (std::size_t size : {6, 56, 57, 58, 767, 768, 769, 5000})
    for (std::size_t lineLength : {4, 60, 76, 996})
      for (const char* eol : {"\r\n", "\n"})
        for (bool trailing : {true, false}) {
          const Bytes body = base64Body(size, lineLength, eol, trailing);
          if (body.size() < 8) continue;
          cases.push_back({body, true});
          cases.push_back({"\n" + body, true});  // a blank line first, whatever the line ends
        }
  const Bytes regular = base64Body(3000, 76, "\r\n", true);
  Bytes strayInLine = regular;
  strayInLine[10] = '.';
  Bytes lfAmongCRLF = regular;
  lfAmongCRLF.erase(76, 1);
  Bytes nonZeroPadBits = base64Body(100, 76, "\r\n", true);  // "...xQ==": bits left over
  // R is 010001. The last character before == carries only two data bits, so encoding again would
  // write Q (010000) and the body would differ.
  nonZeroPadBits[nonZeroPadBits.size() - 5] = 'R';
  // Despite the array's name the last two rows are kept: a leading CR LF and a missing final line
  // end both fit a recipe.
  const Case refused[] = {
      {strayInLine, false},
      {lfAmongCRLF, false},
      {nonZeroPadBits, false},
      {regular + "\r", false},                  // a CR with no LF after the last line
      {regular + "--boundary\r\n", false},     // trailing text
      {regular.substr(0, regular.size() - 4) + "=\r\n", false},
      {"\r\n" + regular, true},
      {regular.substr(0, regular.size() - 2), true},
  };
  cases.insert(cases.end(), std::begin(refused), std::end(refused));
  for (const Case& c : cases) {
    const auto r = Base64Recipe::analyze(c.body);
    EXPECT_EQ(r.has_value(), c.kept) << c.body.substr(0, 100);
    if (r) {
      EXPECT_EQ(r->first.encode(r->second), c.body);
    }
  }
}

TEST(Base64Recipe, EncodeEdgesAndJSON) {
  // An empty blob gives just the leading whitespace; no line end is added although trailingNewline
  // is set.
  EXPECT_EQ((Base64Recipe{76, false, true, "\n"}.encode("")), "\n");
  // A line length of 0 works as 1, so TQ== comes out one character per line.
  EXPECT_EQ((Base64Recipe{0, false, false, ""}.encode("M")), "T\nQ\n=\n=");
  Base64Recipe r{76, true, false, "\r\n"};
  EXPECT_EQ(Base64Recipe::fromJSON(r.toJSON()), r);
  EXPECT_EQ(Base64Recipe::fromJSON(
                R"({"lineLength":64,"usesCRLF":false,"trailingNewline":true,"leadingWhitespace":""})"),
            (Base64Recipe{64, false, true, ""}));
  // A missing key is refused rather than given a default, and so, below, is a line length given as
  // text.
  EXPECT_THROW(Base64Recipe::fromJSON(R"({"lineLength":64,"usesCRLF":false,"trailingNewline":true})"),
               std::invalid_argument);
  EXPECT_THROW(Base64Recipe::fromJSON(
                   R"({"lineLength":"64","usesCRLF":false,"trailingNewline":true,"leadingWhitespace":""})"),
               std::invalid_argument);
  EXPECT_THROW(Base64Recipe::fromJSON("not json"), std::invalid_argument);
}

}  // namespace vb
