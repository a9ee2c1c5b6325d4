#include <gtest/gtest.h>

#include "Foundation/DER.h"
#include "Foundation/Bytes.h"

namespace vb {
namespace {

Bytes hex(std::string_view text) {
  std::string clean;
  for (char c : text)
    if (c != ' ') clean.push_back(c);
  Bytes out;
  EXPECT_TRUE(hexDecode(clean, out)) << text;
  return out;
}

TEST(DERTests, WriterEncodings) {
  struct Case {
    Bytes encoded;
    const char* expected;
  };
  const Case cases[] = {
      {DER::length(0), "00"},
      {DER::length(127), "7f"},
      {DER::length(128), "8180"},
      {DER::length(256), "820100"},
      {DER::length(65536), "83010000"},
      {DER::integer(0), "020100"},
      {DER::integer(127), "02017f"},
      {DER::integer(128), "02020080"},
      {DER::integer(256), "02020100"},
      {DER::integer(UINT64_MAX), "020900ffffffffffffffff"},
      {DER::integerFromBytes(hex("000005")), "020105"},
      {DER::integerFromBytes(hex("0080")), "02020080"},
      {DER::integerFromBytes(hex("80")), "02020080"},
      {DER::integerFromBytes(hex("ffff")), "020300ffff"},
      {DER::integerFromBytes(hex("00")), "020100"},
      {DER::integerFromBytes(hex("0000")), "020100"},
      {DER::boolean(true), "0101ff"},
      {DER::boolean(false), "010100"},
      {DER::null(), "0500"},
      {DER::sequence({}), "3000"},
      {DER::octetString(Bytes(200, 'a')).substr(0, 3), "0481c8"},
      {DER::objectIdentifier("2.16.840.1.101.3.4.2.1"), "06096086480165030402 01"},
      {DER::objectIdentifier("1.2"), "06012a"},
      {DER::objectIdentifier("1.2.x.3"), "06022a03"},
      {DER::objectIdentifier("5"), ""},
      {DER::objectIdentifier("7.1"), ""},  // first byte would not fit
  };
  for (const auto& c : cases) EXPECT_EQ(hexEncode(c.encoded), hexEncode(hex(c.expected))) << c.expected;
}

TEST(DERTests, IntegersRoundTripAtTheEdges) {
  for (std::uint64_t v : {0ull, 1ull, 127ull, 128ull, 255ull, 256ull, 32767ull, 32768ull, 65535ull, 65536ull,
                          0x7fffffffffffffffull}) {
    Bytes der = DER::integer(v);
    auto e = DER::element(der, 0);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->tag, 0x02);
    EXPECT_EQ(e->end, static_cast<std::int64_t>(der.size()));
    EXPECT_EQ(DER::integerValue(*e, der), static_cast<std::int64_t>(v)) << v;
    // Minimal: never a redundant leading byte.
    Bytes content = DER::body(*e, der);
    if (content.size() > 1) {
      EXPECT_FALSE(content[0] == '\0' && static_cast<unsigned char>(content[1]) < 0x80) << v;
    }
  }
  Bytes single80 = hex("020180");
  EXPECT_EQ(DER::integerValue(*DER::element(single80, 0), single80), 128);
  Bytes nine = hex("0209010203040506070809"), none = hex("0200");
  EXPECT_FALSE(DER::integerValue(*DER::element(nine, 0), nine));
  EXPECT_FALSE(DER::integerValue(*DER::element(none, 0), none));
}

TEST(DERTests, ReaderRefusesWhatItCannotRead) {
  EXPECT_FALSE(DER::element(hex("3080 0000"), 0));          // indefinite length
  EXPECT_FALSE(DER::element(hex("0485 0000000001 00"), 0));  // five length bytes
  EXPECT_FALSE(DER::element(hex("0405 0102"), 0));          // runs past the end
  EXPECT_FALSE(DER::element(hex("04"), 0));
  EXPECT_FALSE(DER::element(hex("0400"), -1));
  EXPECT_FALSE(DER::element(hex("0400"), 2));
  Bytes longForm = hex("048105 0102030405");
  auto e = DER::element(longForm, 0);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->contents, (DER::Range{3, 8}));
  EXPECT_EQ(DER::body(*e, longForm), hex("0102030405"));

  // A child that cannot be read ends the walk with the children found so far.
  Bytes cut = hex("3004 020101 05");
  EXPECT_EQ(DER::children(*DER::element(cut, 0), cut).size(), 1u);
  auto parent = DER::element(hex("3009 020101 0401ff 0101ff"), 0);
  ASSERT_TRUE(parent);
  auto kids = DER::children(*parent, hex("3009 020101 0401ff 0101ff"));
  ASSERT_EQ(kids.size(), 3u);
  EXPECT_EQ(kids[2].tag, 0x01);
}

TEST(DERTests, FirstElementSearchesDepthFirstWithinTheDepthLimit) {
  // [0] { SEQUENCE { OCTET STRING "a" } , OCTET STRING "b" }
  Bytes data = DER::encode(0xA0, DER::sequence({DER::octetString("a")}) + DER::octetString("b"));
  auto first = DER::firstElement(data, 0x04, 0, std::nullopt, 0);
  ASSERT_TRUE(first);
  EXPECT_EQ(DER::body(*first, data), "a");
  auto b = DER::firstElement(data, 0x04, 0, std::nullopt, 0, [](ByteView c) { return c == "b"; });
  ASSERT_TRUE(b);
  EXPECT_EQ(DER::body(*b, data), "b");
  EXPECT_FALSE(DER::firstElement(data, 0x04, 0, std::nullopt, 41));

  auto nested = [](int levels) {
    Bytes inner = DER::octetString("x");
    for (int i = 0; i < levels; ++i) inner = DER::sequence({inner});
    return inner;
  };
  Bytes deep40 = nested(40), deep41 = nested(41);
  EXPECT_TRUE(DER::firstElement(deep40, 0x04, 0, std::nullopt, 0));
  EXPECT_FALSE(DER::firstElement(deep41, 0x04, 0, std::nullopt, 0));
  // A primitive OCTET STRING is never searched into.
  Bytes wrapped = DER::octetString(DER::integer(5));
  EXPECT_FALSE(DER::firstElement(wrapped, 0x02, 0, std::nullopt, 0));
}

TEST(DERTests, GeneralizedTimePatterns) {
  auto parse = [](std::string text) {
    Bytes der = DER::encode(0x18, text);
    return DER::generalizedTime(*DER::element(der, 0), der);
  };
  EXPECT_EQ(parse("20231114221320Z"), Date{1700000000});
  EXPECT_EQ(parse("20231114221320.5Z"), Date{1700000000.5});
  EXPECT_EQ(parse("20231114221320.25Z"), Date{1700000000.25});
  EXPECT_NEAR(parse("20231114221320.125Z")->secondsSince1970, 1700000000.125, 1e-6);
  for (const char* bad : {"20231114221320.1234Z", "202311142213Z", "20231114221320+0100", "20231114221320",
                          "20231314221320Z", "20231114221360Z", "2023111422132xZ", "20231114221320.Z"})
    EXPECT_FALSE(parse(bad)) << bad;
}

}  // namespace
}  // namespace vb
