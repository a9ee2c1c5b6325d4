#include <gtest/gtest.h>

#include "MailFormats/Export/MIMEBuilder.h"
#include "MailFormats/Outlook/PSTFile.h"
#include "MailFormats/Outlook/PSTHeap.h"
#include "MailFormats/Outlook/PSTMessage.h"
#include "MailFormats/Outlook/PSTProperties.h"
#include "MailFormats/Outlook/PSTTable.h"
#include "MailCore/ParsedMessage.h"
#include "PstFixtureWriter.h"
#include "RtfStreams.h"

namespace vb {
namespace {

using namespace pstfixture;

std::string failureOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const PSTFile::Failure& failure) {
    return failure.what();
  }
  return "";
}

PSTProperties readContext(const PropertyMap& map) {
  SubnodeList subnodes;
  std::uint32_t next = 0x1001F;
  const PSTHeap heap({propertyContext(map, subnodes, next)}, false);
  return PSTProperties(heap, [](std::uint32_t) { return Bytes(); });
}

TEST(PstLayerTests, HeapRefusesDamageAndSplitsIDsByPageSize) {
  const Bytes one = heapBlock(0xBC, 0x20, {"abc", "de"});
  Bytes wrongSignature = one;
  wrongSignature[2] = static_cast<char>(0xEB);
  Bytes reversed = one;  // rgibAlloc 12, 15, 17 becomes 15, 12, 17
  const std::size_t map = PSTFile::read16(one, 0);
  reversed[map + 4] = 15;
  reversed[map + 6] = 12;
  const struct {
    std::vector<Bytes> blocks;
    const char* failure;
  } cases[] = {
      {{}, "damaged: a heap with no header"},
      {{Bytes(11, '\0')}, "damaged: a heap with no header"},
      {{wrongSignature}, "damaged: not a heap node"},
      {{reversed}, "damaged: heap allocation 0 runs past its block"},
      {{one, Bytes("\xFF\x00\x00\x00", 4)}, "damaged: heap block 1 has no page map"},
  };
  for (const auto& c : cases) EXPECT_EQ(failureOf([&] { PSTHeap(c.blocks, false); }), c.failure);

  const PSTHeap narrow({one, one}, false);
  EXPECT_EQ(narrow.item(0), "");
  EXPECT_EQ(narrow.item(0x20), "abc");
  EXPECT_EQ(narrow.item(0x10040), "de");  // allocation 2 of block 1
  EXPECT_EQ(failureOf([&] { narrow.item(0x21); }), "damaged: 33 is not a heap id");
  EXPECT_EQ(failureOf([&] { narrow.item(0x60); }), "damaged: heap id 96 points at nothing");
  const PSTHeap wide({one, one}, true);
  EXPECT_EQ(wide.item(0x80040), "de");  // allocation 2 of block 1
  EXPECT_EQ(failureOf([&] { wide.item(0x10020); }), "damaged: heap id 65568 points at nothing");
}

TEST(PstLayerTests, BTHIndexThatNamesOneChildManyTimesIsReadOnce) {
  // Header: 2-byte keys, 6-byte values, one index level; the index lists leaf 0x60 three times.
  Bytes header{static_cast<char>(0xB5), 2, 6, 1, 0x40, 0, 0, 0};
  Bytes index;
  for (int i = 0; i < 3; ++i) index += Bytes("\x01\x00\x60\x00\x00\x00", 6);
  const Bytes leaf = Bytes("\x01\x00\x03\x00\x07\x00\x00\x00", 8) + "tail";
  const PSTHeap heap({heapBlock(0xBC, 0x20, {header, index, leaf})}, false);
  const auto records = heap.tree(0x20);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(PSTProperties(heap, [](std::uint32_t) { return Bytes(); }).integer(1), 7);
}

TEST(PstLayerTests, PropertyValuesDecodeByType) {
  const PSTProperties p = readContext({
      {0x0001, Property{0x0002, Bytes("\xFF\xFF\x00\x00", 4)}},
      {0x0002, int32(-1)},
      {0x0003, Property{0x000B, Bytes("\x00\x01\x00\x00", 4)}},
      {0x0004, fileTime(116444736000000000ULL)},
      {0x0005, fileTime(0)},
      {0x0006, ansiText("\xE9")},
      {0x0007, Property{0x001F, Bytes("A\0\0\0", 4)}},
      {0x0008, binary("")},
      {0x0009, Property{0x101F, Bytes("xxxx")}},
      {0x000A, Property{0x0048, Bytes(16, 'g')}},
      {0x000B, Property{0x001F, Bytes("\x00\xD8", 2)}},  // a lone surrogate
      // Bytes Windows-1252 leaves unassigned: UTF-8, or U+FFFD where that fails too.
      {0x000C, ansiText("\xC3\x81 \xC3\x8D \xC3\x8F \xC3\x90 \xC3\x9D")},
      {0x000D, ansiText("\x81")},
      {0x000E, ansiText("\xC3\xA9 \x80")},
  });
  EXPECT_EQ(p.integer(1), -1);
  EXPECT_EQ(p.integer(2), -1);
  ASSERT_TRUE(p.value(3) && p.value(3)->boolean());
  EXPECT_FALSE(*p.value(3)->boolean());
  ASSERT_TRUE(p.value(4) && p.value(4)->time());
  EXPECT_EQ(p.value(4)->time()->secondsSince1970, 0);
  EXPECT_EQ(p.value(5), nullptr);
  EXPECT_EQ(p.text(6), "é");
  EXPECT_EQ(*p.value(7)->text(), std::string("A\0", 2));
  EXPECT_EQ(p.text(7), "A");
  ASSERT_TRUE(p.value(8) && p.value(8)->binary());
  EXPECT_EQ(p.binary(8), std::nullopt);
  EXPECT_EQ(p.value(9), nullptr);
  EXPECT_EQ(p.value(10), nullptr);
  EXPECT_EQ(p.text(11), "\xEF\xBF\xBD");
  EXPECT_EQ(p.text(12), "\u00C1 \u00CD \u00CF \u00D0 \u00DD");
  EXPECT_EQ(p.text(13), "\uFFFD");
  EXPECT_EQ(p.text(14), "\u00C3\u00A9 \u20AC");  // valid Windows-1252 stays Windows-1252

  SubnodeList none;
  std::uint32_t next = 0x1001F;
  const PSTHeap table({tableContext({0x0C150003}, {})}, false);
  EXPECT_EQ(failureOf([&] { PSTProperties(table, [](std::uint32_t) { return Bytes(); }); }),
            "damaged: not a property context");
  const PSTHeap context({propertyContext({}, none, next)}, false);
  EXPECT_EQ(failureOf([&] { PSTTable(context, nullptr, nullptr); }), "damaged: not a table context");
}

TEST(PstLayerTests, TableRowsAndRecipients) {
  const PSTHeap heap({tableContext({0x0C150003, 0x3001001F, 0x3003001F, 0x39FE001F},
                                   {{1, {{0x0C15, int32(2)}, {0x3001, unicodeText("Carol")}}},
                                    {2, {{0x0C15, int32(1)}, {0x3003, unicodeText("EX:/o=x")}}},
                                    {3, {{0x0C15, int32(0x10000002)}, {0x39FE, unicodeText("z@x.org")}}},
                                    {4, {{0x0C15, int32(3)}, {0x3003, unicodeText("b@x.org")}}}})},
                     false);
  const PSTTable table(heap, nullptr, [](std::uint32_t) { return Bytes(); });
  ASSERT_EQ(table.rows.size(), 4u);
  EXPECT_EQ(PSTRecipient::read(table),
            (std::vector<PSTRecipient>{{PSTRecipient::Kind::cc, "Carol", std::nullopt},
                                       {PSTRecipient::Kind::to, std::nullopt, "z@x.org"},
                                       {PSTRecipient::Kind::bcc, std::nullopt, "b@x.org"}}));
}

TEST(PstLayerTests, ItemRebuildHeadersSubjectAndSeed) {
  const auto build = [](PSTProperties::Value subject, std::optional<std::string> messageID) {
    std::map<std::uint16_t, PSTProperties::Value> values{{0x0037, std::move(subject)},
                                                         {0x0C1A, {PSTProperties::Text{"a@x.org"}}},
                                                         {0x5D01, {PSTProperties::Text{"a@x.org"}}}};
    if (messageID) values[0x1035] = {PSTProperties::Text{*messageID}};
    return PSTMessage{PSTProperties(values), {{PSTRecipient::Kind::to, std::nullopt, std::nullopt}}}.build({}, {});
  };
  const Bytes marked = build({PSTProperties::Text{"\x01\x04RE: Hello"}}, "<abc.123@host>");
  EXPECT_NE(marked.find("Subject: RE: Hello\r\n"), std::string::npos);
  EXPECT_NE(marked.find("From: a@x.org\r\n"), std::string::npos);
  EXPECT_EQ(marked.find("To:"), std::string::npos);
  EXPECT_NE(marked.find("Message-ID: <abc.123@host>\r\n"), std::string::npos);
  EXPECT_EQ(build({PSTProperties::Text{"\x01x"}}, std::nullopt).find("Subject:"), std::string::npos);
  // Without a Message-ID the seed comes from subject, time and sender: stable across builds.
  const Bytes a = build({PSTProperties::Text{"S"}}, std::nullopt);
  EXPECT_EQ(a, build({PSTProperties::Text{"S"}}, std::nullopt));

  EXPECT_EQ(PSTMessage::headers("Subject: a\r\n\tb\r\nContent-Type: x\r\nName : v\r\n\r\nBody: no"),
            (std::vector<std::pair<std::string, std::string>>{{"Subject", "a b"}, {"Name ", "v"}}));
  EXPECT_TRUE(PSTMessage::headers("\r\nSubject: late").empty());
  EXPECT_EQ(PSTMessage::rfc2822(Date{1709647629.9}), "Tue, 5 Mar 2024 14:07:09 +0000");
  EXPECT_EQ(PSTMessage::address("Zoë", "z@x"), "=?UTF-8?B?Wm/Dqw==?= <z@x>");
  EXPECT_EQ(MIMEBuilder::stableSeed({}), "cbf29ce484222325");
}

TEST(PstLayerTests, ItemRebuildTakesBodiesFromCompressedRTF) {
  using Value = PSTProperties::Value;
  struct Case {
    const char* what;
    std::map<std::uint16_t, Value> values;
    std::optional<std::string> html;   // the text/html part, when one is expected
    std::optional<std::string> plain;  // the text/plain part, when one is expected
  };
  const auto binary = [](Bytes bytes) { return Value{PSTProperties::Binary{std::move(bytes)}}; };
  const Value htmlRTF = binary(testing::lzfuLiterals(testing::rtfWithHTML));
  const Value textRTF = binary(testing::lzfuLiterals(testing::rtfWithText));
  const Value emptyText{PSTProperties::Text{""}};
  const std::vector<Case> cases = {
      {"encapsulated HTML, trimmed", {{0x1009, htmlRTF}}, "<p>Hi</p>", std::nullopt},
      {"encapsulated HTML behind an empty PidTagHtml; the plain body stays empty",
       {{0x1009, htmlRTF}, {0x1013, emptyText}, {0x1000, emptyText}}, "<p>Hi</p>", std::nullopt},
      {"PidTagHtml wins over the RTF", {{0x1009, htmlRTF}, {0x1013, binary("<b>x</b>")}}, "<b>x</b>",
       std::nullopt},
      {"plain RTF fills an empty plain body", {{0x1009, textRTF}, {0x1000, emptyText}}, std::nullopt,
       "Hello\r\n\r\nWorld"},
      {"plain RTF leaves a plain body as it is", {{0x1009, textRTF}, {0x1000, Value{PSTProperties::Text{"Typed"}}}},
       std::nullopt, "Typed"},
      {"encapsulated HTML that holds nothing gives the RTF text",
       {{0x1009, binary(testing::lzfuLiterals("{\\rtf1\\ansi\\fromhtml1 \\htmlrtf Only RTF\\htmlrtf0 }"))}},
       std::nullopt, "Only RTF"},
      {"RTF that does not decompress is ignored", {{0x1009, binary(testing::rtfHeader(40, "ZZZZ"))}}, std::nullopt, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ParsedMessage parsed(PSTMessage{PSTProperties(c.values), {}}.build({}, {}));
    EXPECT_EQ(parsed.htmlBody(), c.html);
    const bool hasPlainPart = parsed.raw().find("Content-Type: text/plain") != std::string::npos;
    EXPECT_EQ(hasPlainPart, c.plain.has_value()) << parsed.raw();
    if (c.plain) {
      EXPECT_EQ(parsed.plainTextBody(), *c.plain);
    }
  }
}

}  // namespace
}  // namespace vb
