#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Foundation/FileIO.h"
#include "Foundation/Unicode.h"
#include "Foundation/WorkMeter.h"
#include "MailCore/TransferEncoding.h"
#include "MailCore/ParsedMessage.h"

using namespace vb;

namespace {
ParsedMessage fixture(const char* name) {
  return ParsedMessage(fileio::readFile(std::filesystem::path(VB_FIXTURES_DIR) / "parsed" / name));
}

bool isLowerHex64(const std::string& text) {
  return text.size() == 64 && text.find_first_not_of("0123456789abcdef") == std::string::npos;
}
}  // namespace

TEST(ParsedMessage, ReadsHeaderValuesOfARealMessage) {
  const ParsedMessage m = fixture("alternative.eml");
  EXPECT_EQ(m.subject(), "Re: AW: [team] RE:  Plan f\u00FCr morgen");
  EXPECT_EQ(m.normalizedSubject(), "Plan f\u00FCr morgen");
  EXPECT_EQ(m.from(), (std::vector<MailAddress>{MailAddress("B\u00FCro Z\u00FCrich", "office@site")}));
  EXPECT_EQ(m.sender(), (std::vector<MailAddress>{MailAddress("Sales Desk", "desk@site")}));
  EXPECT_EQ(m.replyTo(), (std::vector<MailAddress>{MailAddress("Desk, Sales", "desk@site")}));
  EXPECT_EQ(m.to(), (std::vector<MailAddress>{MailAddress(std::nullopt, "a@site", "Team"),
                                              MailAddress("B", "b@site", "Team"), MailAddress(std::nullopt, "c@host")}));
  EXPECT_TRUE(m.cc().empty());
  EXPECT_TRUE(m.bcc().empty());
  ASSERT_TRUE(m.date().has_value());
  EXPECT_EQ(m.date()->secondsSince1970, 1583413629.0);  // 2020-03-05 13:07:09 UTC
  EXPECT_EQ(m.messageID(), "id.77.host");
  EXPECT_EQ(m.inReplyTo(), "one.1> <two.2");
  EXPECT_EQ(m.references(), (std::vector<std::string>{"r.1", "r.2", "r.3"}));
  EXPECT_EQ(m.size(), 815u);
  EXPECT_EQ(m.sha256(), "b9eac26dc4656f3663006f329e945caa260cb7d7b26168910106542a151262d5");
}

// Headers as sending programs write them: names with a comma in an encoded word, a
// character split between two encoded words or two continuations of a file name, quoted
// local parts. Each fixture with its reading written out.
TEST(ParsedMessage, ReadsHeadersAsTheirSendersMeantThem) {
  struct Case {
    const char* fixture;
    std::string subject;
    std::vector<MailAddress> from, to;
    std::vector<std::optional<std::string>> attachmentNames;
  };
  const Case cases[] = {
      {"encoded-comma.eml",
       "Termin",
       {MailAddress("M\u00FCller, J\u00FCrgen", "j@example.de")},
       {MailAddress("Desk, Sales", "desk@site"), MailAddress(std::nullopt, "info@host")},
       {}},
      {"split-character.eml",
       "Gr\u00FC\u00DFe aus M\u00FCnchen",
       {MailAddress("J\u00FCrgen M\u00FCller", "j@example.de")},
       {MailAddress(std::nullopt, "desk@site")},
       {"Gr\u00FC\u00DFe.pdf", "M\u00FCnchen.pdf"}},
      {"quoted-local-part.eml",
       "Quoted",
       {MailAddress("John Smith", "\"John Smith\"@example.com")},
       {MailAddress(std::nullopt, "\"j.smith\"@example.com"), MailAddress(std::nullopt, "desk@site")},
       {}},
  };
  for (const Case& c : cases) {
    const ParsedMessage m(fileio::readFile(std::filesystem::path(VB_FIXTURES_DIR) / "headers" / c.fixture));
    EXPECT_EQ(m.subject(), c.subject) << c.fixture;
    EXPECT_EQ(m.from(), c.from) << c.fixture;
    EXPECT_EQ(m.to(), c.to) << c.fixture;
    std::vector<std::optional<std::string>> names;
    for (const auto& a : m.attachments()) names.push_back(a.filename);
    EXPECT_EQ(names, c.attachmentNames) << c.fixture;
  }
}

TEST(ParsedMessage, AlternativeBodiesAndIndexText) {
  const ParsedMessage m = fixture("alternative.eml");
  EXPECT_EQ(m.plainTextBody(), "Gr\u00FC\u00DFe aus Z\u00FCrich");
  ASSERT_TRUE(m.htmlBody().has_value());
  EXPECT_NE(m.htmlBody()->find("<p>Gr\u00FC\u00DFe</p>"), std::string::npos);  // read as ISO-8859-1
  EXPECT_EQ(m.allTextForIndexing(), "Gr\u00FC\u00DFe aus Z\u00FCrich\nGr\u00FC\u00DFe\naus & Z\u00FCrich");
  EXPECT_FALSE(m.hasAttachments());
}

// A reader's meter that carries a cancelled token stops the parse and every body read: the
// parser keeps none of it to itself.
TEST(ParsedMessage, AMeterWithACancelledTokenStopsParsingAndDecoding) {
  const Bytes raw = fileio::readFile(std::filesystem::path(VB_FIXTURES_DIR) / "parsed" / "alternative.eml");
  CancellationToken cancel;
  WorkMeter meter("message", 0, {.factor = 0, .allowance = UINT64_MAX});
  meter.stopWhen(cancel);
  const ParsedMessage parsed(raw, meter);
  cancel.cancel();
  EXPECT_THROW(parsed.htmlBody(meter), OperationCancelled);
  EXPECT_THROW(parsed.plainTextBody(meter, 10), OperationCancelled);
  EXPECT_THROW(ParsedMessage(raw, meter), OperationCancelled);
}

TEST(ParsedMessage, AttachmentsWithSectionsInlineFlagsAndHashes) {
  const ParsedMessage m = fixture("related.eml");
  const auto list = m.attachments();
  ASSERT_EQ(list.size(), 3u);
  EXPECT_TRUE(m.hasAttachments());

  const std::string pngHash = "f3a25aa93aa2fbba28d79260535bbd6a5eb0fc1c24a8b0f04e12b484c1dfe363";
  // Image inside multipart/related: Content-ID, no disposition.
  EXPECT_EQ(list[0].section, "1.2");
  EXPECT_EQ(list[0].mimeType, "image/png");
  EXPECT_EQ(list[0].filename, std::nullopt);
  EXPECT_EQ(list[0].contentID, "img1@site");
  EXPECT_TRUE(list[0].isInline);
  EXPECT_EQ(list[0].transferEncoding, TransferEncoding::base64);
  EXPECT_EQ(list[0].decodedSize, 768u);
  EXPECT_EQ(list[0].encodedSize, list[0].encodedRange.size());
  EXPECT_GT(list[0].encodedSize, 1024u);  // base64 with its line ends
  EXPECT_EQ(list[0].contentHash, pngHash);
  EXPECT_NE(list[0].encodedHash, list[0].contentHash);
  EXPECT_EQ(m.raw().substr(list[0].encodedRange.lowerBound, 8), "AAECAwQF");

  // Same image as an attachment with a Content-ID: still inline.
  EXPECT_EQ(list[1].section, "2");
  EXPECT_EQ(list[1].filename, "copy.png");
  EXPECT_TRUE(list[1].isInline);
  EXPECT_EQ(list[1].contentHash, pngHash);

  EXPECT_EQ(list[2].section, "3");
  EXPECT_EQ(list[2].mimeType, "application/pdf");
  EXPECT_EQ(list[2].filename, "Bericht f\u00FCr Q1.pdf");
  EXPECT_FALSE(list[2].isInline);
  EXPECT_EQ(list[2].decodedSize, 215u);
  EXPECT_EQ(list[2].contentHash, "47b2c08852545cbf7de7ebd7d653201c52959c23fbfdf96b62b3a00bb166ad69");

  for (const auto& a : list) {
    EXPECT_TRUE(isLowerHex64(a.contentHash));
    EXPECT_TRUE(isLowerHex64(a.encodedHash));
  }
  EXPECT_TRUE(isLowerHex64(m.sha256()));

  EXPECT_EQ(m.plainTextBody(), "Second text part");
  EXPECT_EQ(m.htmlBody(), "<p>See <img src=\"cid:img1@site\"></p>");
  EXPECT_EQ(m.allTextForIndexing(), "See\nSecond text part");
}

TEST(ParsedMessage, SinglePartMessages) {
  {
    const ParsedMessage m(Bytes("Content-Type: text/plain\r\nContent-Disposition: attachment; filename=a.txt\r\n\r\n"
                                "Just text"));
    EXPECT_TRUE(m.attachments().empty());
    EXPECT_EQ(m.plainTextBody(), "Just text");
    EXPECT_EQ(m.subject(), "");
    EXPECT_EQ(m.normalizedSubject(), "");
    EXPECT_EQ(m.messageID(), std::nullopt);
    EXPECT_TRUE(m.references().empty());
    EXPECT_EQ(m.date(), std::nullopt);
  }
  {
    const ParsedMessage m(Bytes("Content-Type: application/pdf\r\nMessage-ID: <>\r\n\r\n%PDF"));
    const auto list = m.attachments();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].section, "1");
    EXPECT_EQ(list[0].decodedSize, 4u);
    EXPECT_EQ(m.plainTextBody(), "");
    EXPECT_EQ(m.htmlBody(), std::nullopt);
    EXPECT_EQ(m.messageID(), std::nullopt);
  }
  {
    const ParsedMessage m(Bytes("Subject: x\r\nContent-Type: text/html; charset=utf-8\r\n\r\n<p>a</p><p>b &amp; c</p>"));
    EXPECT_EQ(m.plainTextBody(), "a\nb & c");
    EXPECT_EQ(m.htmlBody(), "<p>a</p><p>b &amp; c</p>");
  }
  {
    // text/enriched: neither plain nor HTML, but the root is text.
    const ParsedMessage m(Bytes("Content-Type: text/enriched\r\n\r\n<bold>hi</bold>"));
    EXPECT_EQ(m.plainTextBody(), "<bold>hi</bold>");
  }
  {
    // Damaged input parses and answers with empty values.
    const ParsedMessage m(Bytes("\x01\x02 no header at all"));
    EXPECT_EQ(m.subject(), "");
    EXPECT_TRUE(m.from().empty());
    EXPECT_EQ(m.size(), 19u);
  }
}

TEST(ParsedMessage, IdentifiersAndReferences) {
  struct Case { const char* header; std::optional<std::string> id; };
  const Case cases[] = {{"Message-ID:  <id.77.host> ", "id.77.host"},
                        {"Message-ID: <>", std::nullopt},
                        {"Message-ID:    ", std::nullopt},
                        {"Message-ID: <<a@b>>", "a@b"},
                        {"Message-ID: bare@host", "bare@host"}};
  for (const auto& c : cases) {
    const ParsedMessage m(Bytes(c.header) + "\r\n\r\n");
    EXPECT_EQ(m.messageID(), c.id) << c.header;
  }
  const ParsedMessage m(Bytes("References: <r.1>\t<r.2>  <r.3>\r\n <r.4> <> <<r.5>>\r\n\r\n"));
  EXPECT_EQ(m.references(), (std::vector<std::string>{"r.1", "r.2", "r.3", "r.4", "r.5"}));
}

TEST(ParsedMessage, NormalisesReplyAndForwardPrefixes) {
  struct Case { const char* subject; const char* normalized; };
  const Case cases[] = {
      {"Re: AW: [team] RE: Plan", "Plan"},
      {"[team] Fwd: Plan", "[team] Fwd: Plan"},
      {"[team] Re: Plan", "Plan"},
      {"Sv: Vs: r\u00E9f: Thema", "Thema"},
      {"R\u00C9F: Thema", "Thema"},
      {"re\u0301f: Thema", "Thema"},  // decomposed é
      {"FWD: FW: WG: TR: RIF: ANTW: RES: Betreff", "Betreff"},
      {"  Re:   Re:Plan  ", "Plan"},
      {"Re:", ""},
      {"Re: [team]", "[team]"},
      {"Reply: x", "Reply: x"},
      {"[a-list-whose-tag-is-longer-than-forty-chars] Re: X", "[a-list-whose-tag-is-longer-than-forty-chars] Re: X"},
      {"[short-tag-ending-at-position-thirty-9] Re: X", "X"},
      {"[team] Re:", ""},
      {"Re: [a] Re: [b] Re: x", "x"},
      {"Plan", "Plan"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ParsedMessage::normalizeSubject(c.subject), c.normalized) << c.subject;
}

TEST(ParsedMessage, IndexTextFallbackCutsAtACompleteCharacter) {
  const std::string head =
      "Content-Type: multipart/mixed; boundary=b\r\n\r\n"
      "--b\r\nContent-Type: application/octet-stream\r\n\r\n";
  const std::size_t bodyStart = head.find("\r\n\r\n") + 4;
  const std::size_t bodyPrefix = head.size() - bodyStart;
  // A two-byte character straddles the 1,048,576-byte limit of the root body.
  std::string body = std::string(ParsedMessage::indexFallbackLimit - 1 - bodyPrefix, 'x') + "\u00E9" + "tail";
  const ParsedMessage m(head + body + "\r\n--b--\r\n");
  const std::string text = m.allTextForIndexing();
  ASSERT_EQ(text.size(), ParsedMessage::indexFallbackLimit - 1);
  EXPECT_EQ(text.substr(0, 4), "--b\r");
  EXPECT_EQ(text.back(), 'x');

  // Bytes that are not UTF-8 contribute nothing.
  const ParsedMessage invalid(head + "\xFF\xFE binary\r\n--b--\r\n");
  EXPECT_EQ(invalid.allTextForIndexing(), "");
  // A short valid body is taken whole, delimiters included.
  const ParsedMessage small(head + "abc\r\n--b--\r\n");
  EXPECT_EQ(small.allTextForIndexing(), "--b\r\nContent-Type: application/octet-stream\r\n\r\nabc\r\n--b--\r\n");
}

// The start of a text asked for by its length is the start of the whole text, whatever
// the transfer encoding and charset, and wherever the cut falls inside a character.
TEST(ParsedMessage, TheStartOfATextIsTheStartOfTheWholeText) {
  const auto repeated = [](const std::string& unit, std::size_t times) {
    std::string out;
    for (std::size_t i = 0; i < times; ++i) out += unit + (i % 9 == 8 ? "\r\n" : " ");
    return out;
  };
  const auto single = [](const std::string& type, const std::string& encoding, const std::string& body) {
    return "Subject: s\r\nContent-Type: " + type + "\r\nContent-Transfer-Encoding: " + encoding + "\r\n\r\n" + body;
  };
  const std::string japanese = repeated("\u65E5\u672C\u8A9E", 3000);
  // Four combining marks: characters of nine bytes, more than any charset's longest.
  const std::string marked = repeated("e\u0301\u0302\u0303\u0304", 3000);
  std::string utf16;
  for (char c : repeated("abc\u00E9", 2000)) utf16 += std::string{c, '\0'};
  struct Case {
    const char* name;
    std::string raw;
  };
  const std::vector<Case> cases{
      {"utf-8, 8bit", single("text/plain; charset=utf-8", "8bit", japanese)},
      {"utf-8, base64", single("text/plain; charset=utf-8", "base64",
                               ContentTransferDecoder::encodeBase64Wrapped(japanese, 76))},
      {"utf-8, quoted-printable", single("text/plain; charset=utf-8", "quoted-printable",
                                         repeated("gr=C3=BC=C3=9Fe=\r\n", 3000))},
      {"combining marks", single("text/plain; charset=utf-8", "8bit", marked)},
      {"iso-8859-1", single("text/plain; charset=iso-8859-1", "8bit", repeated("Gr\xFC\xDF" "e", 3000))},
      {"shift_jis", single("text/plain; charset=shift_jis", "8bit", repeated("\x93\xFA\x96\x7B", 3000))},
      {"no charset, not utf-8", single("text/plain", "8bit", repeated("caf\xE9", 3000))},
      {"utf-16le, base64", single("text/plain; charset=utf-16le", "base64",
                                  ContentTransferDecoder::encodeBase64Wrapped(utf16, 76))},
      {"plain and html",
       "Content-Type: multipart/alternative; boundary=b\r\n\r\n--b\r\nContent-Type: text/plain; charset=utf-8\r\n\r\n" +
           japanese + "\r\n--b\r\nContent-Type: text/html\r\n\r\n<p>" + repeated("Z&uuml;rich", 500) +
           "</p>\r\n--b--\r\n"},
      // Only HTML: the start of its long text is read from a start of that text, also where
      // a character of hundreds of code points meets the end of the first start read.
      {"html only, combining marks", single("text/html; charset=utf-8", "8bit", "<p>" + marked + "</p>")},
      {"html only, one long character",
       single("text/html; charset=utf-8", "8bit",
              "<p>" + repeated("ab ", 40) + "a" + repeated("\u0301", 400) + repeated("xyz ", 3000) + "</p>")},
      {"two texts", "Content-Type: multipart/mixed; boundary=b\r\n\r\n--b\r\nContent-Type: text/plain\r\n\r\n" +
                        repeated("first", 300) + "\r\n--b\r\nContent-Type: text/plain\r\n\r\n" + repeated("second", 300) +
                        "\r\n--b--\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ParsedMessage m(c.raw);
    const std::string plain = m.plainTextBody();
    const std::string indexed = m.allTextForIndexing();
    ASSERT_GT(unicode::graphemeCount(plain), 1000u);
    for (std::size_t limit :
         {std::size_t{1}, std::size_t{100}, std::size_t{777}, std::size_t{1801}, std::size_t{20000}, plain.size()}) {
      SCOPED_TRACE(limit);
      WorkMeter meter("test", c.raw.size());
      EXPECT_EQ(m.plainTextBody(meter, limit), unicode::prefixCharacters(plain, limit));
      EXPECT_EQ(m.allTextForIndexing(meter, limit), unicode::prefixCharacters(indexed, limit));
    }
  }
}

TEST(ParsedMessage, HexAndCopies) {
  EXPECT_EQ(ParsedMessage::hex(std::string("\x00\x0f\xa0\xff", 4)), "000fa0ff");
  EXPECT_EQ(ParsedMessage::hex(""), "");
  const ParsedMessage a(Bytes("Subject: s\r\n\r\nbody"));
  const ParsedMessage b = a;
  EXPECT_EQ(&a.root(), &b.root());
  EXPECT_EQ(b.subject(), "s");
}

TEST(ParsedMessage, ManyPrefixesNormaliseInOneSweep) {
  std::string subject;
  for (int i = 0; i < 20000; ++i) subject += (i % 3 == 0) ? "Re: " : (i % 3 == 1) ? "[list] Re: " : "AW:";
  subject += "Plan";
  EXPECT_EQ(ParsedMessage::normalizeSubject(subject), "Plan");
}

// A recipient list far longer than a header keeps of a field is read whole where it
// stands: every address is listed or counted, and none is kept cut.
TEST(ParsedMessage, ARecipientListPastTheCutOfItsFieldIsReadWhole) {
  std::string to = "To: ";
  int count = 0;
  for (; to.size() <= HeaderSet::maxValueBytes + (128 << 10); ++count)
    to += (count ? ",\r\n " : "") + std::string("person") + std::to_string(count) + "@example-company.com";
  const std::string raw = "From: a@example.org\r\n" + to + "\r\nCc: c@example.org\r\nSubject: all hands\r\n\r\nHi\r\n";
  WorkMeter meter("all hands", raw.size());
  const ParsedMessage parsed(raw, meter);
  ASSERT_EQ(parsed.headers().cutValueRange("to").has_value(), true);
  for (const std::size_t maxListed : {std::size_t{1'000}, std::size_t{1'000'000}}) {
    WorkMeter reading("all hands", raw.size());
    const AddressParser::Listed listed = parsed.listedAddresses("to", reading, maxListed);
    const std::size_t kept = std::min<std::size_t>(maxListed, count);
    ASSERT_EQ(listed.addresses.size(), kept);
    EXPECT_EQ(listed.unlisted, count - kept);
    EXPECT_EQ(listed.addresses.back().address, "person" + std::to_string(kept - 1) + "@example-company.com");
  }
  // What a screen shows of it counts the whole list too.
  const AddressParser::Head head = parsed.addressHead("to", 3);
  EXPECT_EQ(head.total, static_cast<std::size_t>(count));
  ASSERT_EQ(head.first.size(), 3u);
  EXPECT_EQ(head.first[2].address, "person2@example-company.com");
  // The fields around it are read as ever.
  WorkMeter reading("all hands", raw.size());
  EXPECT_EQ(parsed.listedAddresses("cc", reading, 10).addresses.front().address, "c@example.org");
  EXPECT_EQ(parsed.subject(), "all hands");
}
