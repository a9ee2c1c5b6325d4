/*
 * Fixes the bytes MIMEBuilder writes for bodies, headers and attachments, and reads some results
 * back through ParsedMessage. Tests of whole messages fill the builder's public fields and call
 * build(), while the static helpers are tested directly. Setting boundarySeed makes the delimiter
 * lines predictable, which the exact comparisons and the boundary clash case rely on.
 */
#include <gtest/gtest.h>

#include <string>

#include "MailCore/ParsedMessage.h"
#include "MailFormats/Export/MIMEBuilder.h"

namespace vb {
namespace {

TEST(MIMEBuilder, EmptyBuilderIsOnePlainPart) {
  EXPECT_EQ(MIMEBuilder().build(),
            "MIME-Version: 1.0\r\nContent-Type: text/plain; charset=utf-8\r\n"
            "Content-Transfer-Encoding: quoted-printable\r\n\r\n");
}

// Two bodies give multipart/alternative with the plain part first. A delimiter line is two hyphens
// plus the boundary, and two more hyphens at its end close the multipart.
TEST(MIMEBuilder, BodiesChooseTheirStructure) {
  MIMEBuilder both;
  both.plainBody = "plain";
  both.htmlBody = "<p>html</p>";
  both.boundarySeed = "s1";
  EXPECT_EQ(both.build(),
            "MIME-Version: 1.0\r\n"
            "Content-Type: multipart/alternative; boundary=\"----=_Vellumbox_s1_alt\"\r\n\r\n"
            "------=_Vellumbox_s1_alt\r\nContent-Type: text/plain; charset=utf-8\r\n"
            "Content-Transfer-Encoding: quoted-printable\r\n\r\nplain\r\n"
            "------=_Vellumbox_s1_alt\r\nContent-Type: text/html; charset=utf-8\r\n"
            "Content-Transfer-Encoding: quoted-printable\r\n\r\n<p>html</p>\r\n"
            "------=_Vellumbox_s1_alt--\r\n");

  // An empty string counts as no body, so no empty alternative is written beside the HTML.
  MIMEBuilder htmlOnly;
  htmlOnly.plainBody = "";
  htmlOnly.htmlBody = "<b>x</b>";
  EXPECT_NE(htmlOnly.build().find("Content-Type: text/html; charset=utf-8\r\n"), std::string::npos);
  EXPECT_EQ(htmlOnly.build().find("multipart"), std::string::npos);

  MIMEBuilder emptyHTML;
  emptyHTML.plainBody = "p";
  emptyHTML.htmlBody = "";
  EXPECT_NE(emptyHTML.build().find("text/plain"), std::string::npos);
  EXPECT_EQ(emptyHTML.build().find("text/html"), std::string::npos);
}

TEST(MIMEBuilder, HeadersAreEncodedAndUnsafeFieldsLeftOut) {
  MIMEBuilder builder;
  // Five of these eight are dropped: the empty value, and the names that are empty or hold a
  // space, a colon or a control character. X-Line stays, but its CR and LF each turn into a space,
  // so the value cannot start a Bcc field.
  builder.headers = {{"Subject", "Gr\u00FC\u00DFe"},   {"X-Empty", ""},     {"X-Line", "a\r\nBcc: evil@example.org"},
                     {"Bad Name", "v"},                {"Bad:Name", "v"},   {"", "v"},
                     {"X-Ctl\x01", "v"},               {"From", "a@example.org"}};
  auto message = builder.build();
  // rfind at position 0 matches only a prefix, so the kept fields must follow one another
  // directly.
  EXPECT_EQ(message.rfind("Subject: =?UTF-8?B?R3LDvMOfZQ==?=\r\n"
                          "X-Line: a  Bcc: evil@example.org\r\n"
                          "From: a@example.org\r\nMIME-Version: 1.0\r\n",
                          0),
            0u);
  EXPECT_EQ(MIMEBuilder::encodeHeader("plain ascii"), "plain ascii");
}

TEST(MIMEBuilder, QuotedPrintable) {
  // 80 letters break after 74 plus the soft-break "=", 75 characters in all. An escape is not
  // split: after 73 letters =3D no longer fits and moves whole to the next line. A bare LF becomes
  // CRLF, whereas a CR without LF is data and comes out as =0D.
  const std::pair<std::string, std::string> cases[] = {
      {std::string(80, 'a'), std::string(74, 'a') + "=\r\n" + std::string(6, 'a')},
      {"a=b", "a=3Db"},
      {"\t", "=09"},
      {"\u00E9", "=C3=A9"},
      {"x \n", "x \r\n"},
      {"a\r\nb\rc", "a\r\nb=0Dc"},
      {std::string(73, 'a') + "=", std::string(73, 'a') + "=\r\n=3D"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(MIMEBuilder::quotedPrintable(text), expected) << text;
}

TEST(MIMEBuilder, EmbeddedMessagesAndTheirFallback) {
  // The result is the transfer encoding under which a message can go in unchanged, or nullopt if
  // it cannot. That takes CRLF line ends, no NUL and at most 998 bytes per line before the CRLF;
  // bytes above 0x7F turn 7bit into 8bit. The explicit length 3 keeps the NUL in its string.
  const std::pair<std::string, std::optional<std::string>> cases[] = {
      {"", "7bit"},
      {"Subject: x\r\n\r\nbody\r\n", "7bit"},
      {"Subject: \xC3\xA9\r\n\r\n", "8bit"},
      {"Subject: x\n\nbody\n", std::nullopt},
      {"a\rb", std::nullopt},
      {"a\r", std::nullopt},
      {std::string("a\0b", 3), std::nullopt},
      {std::string(999, 'x') + "\r\n", std::nullopt},
      {std::string(998, 'x') + "\r\n", "7bit"},
  };
  for (const auto& [data, expected] : cases) EXPECT_EQ(MIMEBuilder::embeddable(data), expected) << data.size();

  MIMEBuilder builder;
  builder.boundarySeed = "seed";
  // Only the first is embedded as it stands; its type is matched without regard to case but
  // written as given. The second has bare LFs and the third contains the seeded delimiter text,
  // which could be taken for a part boundary, so both fall back to application/octet-stream.
  builder.attachments = {{"fwd.eml", "Message/RFC822", std::nullopt, false, "Subject: inner\r\n\r\nhi"},
                         {"lf.eml", "message/rfc822", std::nullopt, false, "Subject: inner\n\nhi\n"},
                         {"b.eml", "message/rfc822", std::nullopt, false, "x: ------=_Vellumbox_seed\r\n\r\n"}};
  auto message = builder.build();
  EXPECT_NE(message.find("Content-Type: Message/RFC822; name=\"fwd.eml\"\r\nContent-Transfer-Encoding: 7bit\r\n"
                         "Content-Disposition: attachment; filename=\"fwd.eml\"\r\n\r\nSubject: inner\r\n\r\nhi\r\n"),
            std::string::npos);
  EXPECT_NE(message.find("Content-Type: application/octet-stream; name=\"lf.eml\"\r\n"
                         "Content-Transfer-Encoding: base64\r\n"),
            std::string::npos);
  EXPECT_NE(message.find("Content-Type: application/octet-stream; name=\"b.eml\""), std::string::npos);
}

// Types and content IDs come from the files being read; line breaks in them must not make
// header lines or parts of their own.
TEST(MIMEBuilder, ReadTypesAndIDsStayInTheirLine) {
  MIMEBuilder builder;
  builder.boundarySeed = "seed";
  builder.plainBody = "body";
  // A type with line breaks is replaced as a whole, as is an empty one. Content IDs lose only CR,
  // LF and angle brackets, which leaves "xBcc: e@xy"; when nothing remains, as for b.txt, the
  // header is omitted.
  builder.attachments = {
      {"a.txt", "text/plain\r\n\r\n------=_Vellumbox_seed_mix\r\nContent-Type: text/html", "x\r\nBcc: e@x>y", true,
       "payload"},
      {"b.txt", "", "\r\n<>", false, "b"}};
  auto message = builder.build();
  EXPECT_NE(message.find("Content-Type: application/octet-stream; name=\"a.txt\"\r\n"), std::string::npos);
  EXPECT_NE(message.find("Content-ID: <xBcc: e@xy>\r\n"), std::string::npos);
  EXPECT_NE(message.find("Content-Type: application/octet-stream; name=\"b.txt\"\r\n"), std::string::npos);
  EXPECT_EQ(message.find("Content-ID: <>"), std::string::npos);
  EXPECT_EQ(message.find("text/html"), std::string::npos);

  ParsedMessage parsed(message);
  EXPECT_EQ(parsed.plainTextBody(), "body");
  auto attachments = parsed.attachments();
  ASSERT_EQ(attachments.size(), 2u);
  EXPECT_EQ(attachments[0].filename, "a.txt");
  EXPECT_EQ(attachments[0].decodedSize, 7u);
}

TEST(MIMEBuilder, AttachmentsReadBackThroughTheMailModel) {
  MIMEBuilder builder;
  builder.headers = {{"From", "a@example.org"}, {"Subject", "Bericht \u00FCber Q1"}};
  builder.plainBody = "Hallo \u00C4nne,\r\nsiehe Anhang = wichtig.\r\n" + std::string(120, 'z');
  builder.htmlBody = "<p>Hallo</p>";
  builder.boundarySeed = MIMEBuilder::stableSeed({"item", "42"});
  std::string binary;
  // The values wrap modulo 256, so the data includes NUL (i = 0), LF (i = 38, 266) and CR (i = 75,
  // 525), which must survive the transfer encoding.
  for (int i = 0; i < 100; ++i) binary.push_back(static_cast<char>(i * 7));
  builder.attachments = {{"b\u00E4r \"x\".bin", "application/octet-stream", "img1", true, binary},
                         {"empty.txt", "text/plain", "", false, ""}};
  auto message = builder.build();
  // A second build() must match, so building may neither alter the builder nor mix in time or
  // chance.
  EXPECT_EQ(message, builder.build());
  EXPECT_NE(message.find("Content-ID: <img1>\r\n"), std::string::npos);
  EXPECT_EQ(message.find("Content-ID: <>"), std::string::npos);
  // 100 bytes are 136 base64 characters: one line of 76 and one of 60.
  auto body = message.find("\r\n\r\n", message.find("Content-ID: <img1>")) + 4;
  EXPECT_EQ(message.find("\r\n", body) - body, 76u);

  ParsedMessage parsed(message);
  EXPECT_EQ(parsed.subject(), "Bericht \u00FCber Q1");
  EXPECT_EQ(parsed.plainTextBody(), "Hallo \u00C4nne,\r\nsiehe Anhang = wichtig.\r\n" + std::string(120, 'z'));
  auto attachments = parsed.attachments();
  ASSERT_EQ(attachments.size(), 2u);
  EXPECT_EQ(attachments[0].filename, "b\u00E4r \"x\".bin");
  EXPECT_EQ(attachments[0].decodedSize, 100u);
  EXPECT_EQ(attachments[0].contentID, "img1");
  EXPECT_EQ(attachments[1].decodedSize, 0u);
}

TEST(MIMEBuilder, StableSeed) {
  // These are the 64-bit FNV-1a values of no input and of the letter a, so a single part is hashed
  // without extra bytes. With several parts the split counts too: "a", "bc" must differ from
  // "abc".
  EXPECT_EQ(MIMEBuilder::stableSeed({}), "cbf29ce484222325");
  EXPECT_EQ(MIMEBuilder::stableSeed({"a"}), "af63dc4c8601ec8c");
  EXPECT_NE(MIMEBuilder::stableSeed({"a", "bc"}), MIMEBuilder::stableSeed({"abc"}));
  EXPECT_EQ(MIMEBuilder::stableSeed({"a", "bc"}), MIMEBuilder::stableSeed({"a", "bc"}));
}

}  // namespace
}  // namespace vb
