/*
 * Checks how content transfer encodings are named, decoded and produced. Header values are first
 * mapped to an encoding, which ContentTransferDecoder::decode then uses to pick the base64 or
 * quoted-printable decoder or to hand the bytes back unchanged. The decoders are tested on small
 * malformed inputs, then on bodies longer than a slice, where the metered call must give the same
 * bytes as the plain one. Encoding is covered last by wrapping base64 into lines and decoding it
 * again.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "MailCore/TransferEncoding.h"

using namespace vb;

TEST(TransferEncoding, FromHeaderAndRawValues) {
  struct Case {
    // Optional so that an absent header can be told from an empty one; both come out as sevenBit,
    // as does one of only white space.
    std::optional<std::string_view> header;
    TransferEncoding expected;
  };
  const Case cases[] = {
      {" Base64\r\n", TransferEncoding::base64},
      {"QUOTED-PRINTABLE", TransferEncoding::quotedPrintable},
      {"7BIT", TransferEncoding::sevenBit},
      {"8bit", TransferEncoding::eightBit},
      {"Binary", TransferEncoding::binary},
      {"x-uuencode", TransferEncoding::unknown},
      {"x-unknown", TransferEncoding::unknown},
      {"", TransferEncoding::sevenBit},
      {" \t ", TransferEncoding::sevenBit},
      {std::nullopt, TransferEncoding::sevenBit},
  };
  for (const Case& c : cases)
    EXPECT_EQ(transferEncodingFromHeader(c.header), c.expected) << (c.header ? *c.header : "(absent)");

  // Stored names must survive the round trip for each encoding. Unlike header values, which are
  // trimmed and matched in any case, they are matched exactly, so "Base64" is not found.
  for (TransferEncoding e : transferencoding::allCases) EXPECT_EQ(fromRaw<TransferEncoding>(rawValue(e)), e);
  EXPECT_EQ(rawValue(TransferEncoding::quotedPrintable), "quoted-printable");
  EXPECT_EQ(rawValue(TransferEncoding::unknown), "x-unknown");
  EXPECT_EQ(transferEncodingFromRaw("Base64"), std::nullopt);
}

TEST(TransferEncoding, DecodeDispatch) {
  // Means something in both encodings, which shows the decoder that was picked: base64 stops at
  // "=" and gives "Man", quoted-printable turns "=3D" into "=". The other encodings return it
  // unchanged.
  const std::string looksEncoded = "TWFu=3D";
  for (auto e : {TransferEncoding::sevenBit, TransferEncoding::eightBit, TransferEncoding::binary,
                 TransferEncoding::unknown})
    EXPECT_EQ(ContentTransferDecoder::decode(looksEncoded, e), looksEncoded);
  EXPECT_EQ(ContentTransferDecoder::decode(looksEncoded, TransferEncoding::base64), "Man");
  EXPECT_EQ(ContentTransferDecoder::decode(looksEncoded, TransferEncoding::quotedPrintable), "TWFu=");
}

TEST(TransferEncoding, Base64Decoding) {
  // Decoding ends at the first "=", so text after a pad is dropped and a leading "=" gives
  // nothing. Other stray characters are skipped. Missing pads are tolerated, but a single digit
  // carries only 6 bits and gives no byte. The URL-safe "-_" equals "+/": the values 62 and 63
  // make 12 bits, whose first 8 are FB.
  const std::pair<std::string, std::string> cases[] = {
      {"TWFu", "Man"},       {"TWE=", "Ma"},          {"TWE", "Ma"},       {"TQ", "M"},
      {"T", ""},             {"TW\r\nFu", "Man"},     {"TW Fu", "Man"},    {"TWFu=TWFu", "Man"},
      {"=TWFu", ""},         {"-_", "\xFB"},          {"+/", "\xFB"},      {"", ""},
      {"T!W@F#u", "Man"},    {"TWFuTWFu", "ManMan"},  {"TW==", "M"},
  };
  for (const auto& [input, expected] : cases) EXPECT_EQ(ContentTransferDecoder::decodeBase64(input), expected) << input;
}

TEST(TransferEncoding, QuotedPrintableDecoding) {
  // Malformed escapes stay as written, and a space between "=" and the line break means there is
  // no soft break. An encoded CR directly before a hard break is dropped, so "=0D\r\n" does not
  // give two CRs, and soft breaks in between do not hide it. At the end of the input, or before an
  // encoded LF, the CR stays.
  const std::pair<std::string, std::string> cases[] = {
      {"a=3Db", "a=b"},
      {"a=3db", "a=b"},
      {"soft=\r\nbreak", "softbreak"},
      {"soft=\nbreak", "softbreak"},
      {"=", "="},
      {"=4", "=4"},
      {"=\r", "=\r"},
      {"=G1", "=G1"},
      {"=ZZ", "=ZZ"},
      {"= \r\nx", "= \r\nx"},
      {"line=0D\r\nnext", "line\r\nnext"},
      {"line=0D\nnext", "line\nnext"},
      {"=0D=0A", "\r\n"},
      {"x=0D", "x\r"},
      {"=0D=\r\n\r\n", "\r\n"},
      {"=0D=\n=\r\n\nx", "\nx"},  // soft breaks between the encoded CR and the hard break
      {"a \r\n", "a \r\n"},
      {"\xE4\xFF", "\xE4\xFF"},
      {"", ""},
  };
  for (const auto& [input, expected] : cases)
    EXPECT_EQ(ContentTransferDecoder::decodeQuotedPrintable(input), expected) << input;
}

// Bodies longer than a slice, with what a cut could split near every slice's end: escapes,
// soft breaks, an encoded CR before soft breaks and a hard break, base64 lines whose digits
// are no multiple of four, stray characters, a long line without a break, padding with
// text after it.
TEST(TransferEncoding, DecodingInSlicesGivesTheWholeDecodingAndStopsWithACancel) {
  // Repeats the unit until the text is at least 4096 characters longer than a slice, so decoding
  // has to cross a boundary.
  const auto repeated = [](std::string_view unit) {
    std::string out;
    while (out.size() < ContentTransferDecoder::sliceBytes + 4096) out += unit;
    return out;
  };
  // Puts the pad beyond the first slice's length. The text after it must stay undecoded, so the
  // end has to be remembered from one slice to the next.
  const std::string digits(ContentTransferDecoder::sliceBytes + 3, 'Q');
  const struct Case {
    const char* what;
    TransferEncoding encoding;
    std::string encoded;
  } cases[] = {
      {"escapes and breaks", TransferEncoding::quotedPrintable,
       repeated("ab=3D=0D=\r\n=\n\r\nx=0D\r\nsoft=\r\n=4\n=\r==41=0D\nline\r\n\n")},
      {"one long line", TransferEncoding::quotedPrintable, "a=3Db=0D=\r\n\r\n" + repeated("c=")},
      {"lines of odd length", TransferEncoding::base64, repeated("TWFuIGlz-_ IGRpc3Rpbmd1aXNoZW!Qs\r\nTWF\n")},
      {"padding with text after it", TransferEncoding::base64, digits + "==\r\nTWFu" + repeated("TWFu")},
      {"not encoded", TransferEncoding::eightBit, repeated("=0D=\r\n")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Uses the largest possible allowance, so that the work limit does not cut the comparison
    // short.
    WorkMeter meter("body", 0, {.factor = 0, .allowance = UINT64_MAX});
    const Bytes whole = ContentTransferDecoder::decode(c.encoded, c.encoding);
    // Comparing inside EXPECT_TRUE keeps a failure from printing two whole bodies; the trace above
    // names the case.
    EXPECT_TRUE(ContentTransferDecoder::decode(c.encoded, c.encoding, meter) == whole);
    // Work is charged for the unencoded case too.
    EXPECT_GT(meter.used(), 0u);
  }

  CancellationToken cancel;
  WorkMeter meter("body", 0, {.factor = 0, .allowance = UINT64_MAX});
  meter.stopWhen(cancel);
  // Cancelled before decoding begins, so the exception has to come from the decoder consulting its
  // meter.
  cancel.cancel();
  EXPECT_THROW(ContentTransferDecoder::decode(cases[0].encoded, TransferEncoding::quotedPrintable, meter),
               OperationCancelled);
}

TEST(TransferEncoding, WrappedBase64) {
  // The four digits "TWFu" are cut after two, and the last line gets its CRLF as well.
  EXPECT_EQ(ContentTransferDecoder::encodeBase64Wrapped("Man", 2), "TW\r\nFu\r\n");
  // 57 bytes make 76 digits, exactly one full line, which must not be followed by an empty one.
  const std::string line = ContentTransferDecoder::encodeBase64Wrapped(std::string(57, 'x'), 76);
  EXPECT_EQ(line.size(), 78u);
  EXPECT_EQ(line.substr(76), "\r\n");
  EXPECT_EQ(ContentTransferDecoder::encodeBase64Wrapped("", 76), "");
  EXPECT_EQ(ContentTransferDecoder::encodeBase64Wrapped("M", 76), "TQ==\r\n");
  EXPECT_THROW(ContentTransferDecoder::encodeBase64Wrapped("M", 0), std::invalid_argument);

  // Every byte value survives encoding and decoding.
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  // 37 leaves 1 when divided by 3, so the lengths 0, 37 and 74 end with no pad, two pads and one
  // pad in turn.
  for (std::size_t n = 0; n <= all.size(); n += 37)
    EXPECT_EQ(ContentTransferDecoder::decodeBase64(ContentTransferDecoder::encodeBase64Wrapped(all.substr(0, n), 76)),
              all.substr(0, n));
}
