#include <gtest/gtest.h>

#include <map>

#include "MailFormats/Outlook/PSTReader.h"
#include "MailCore/ParsedMessage.h"
#include "PstFixtureWriter.h"
#include "RtfStreams.h"
#include "Support/ScratchFolder.h"

namespace vb {
namespace {

using namespace pstfixture;

Store sampleStore(Format format, std::uint8_t encoding) {
  Message hello;
  hello.subject = "Hello";
  hello.body = "First line\nSecond line";
  hello.senderName = "Alice Example";
  hello.senderAddress = "alice@example.com";
  hello.messageID = "<hello.1@example.com>";
  hello.delivered = 1709647629;  // Tue, 5 Mar 2024 14:07:09
  hello.read = true;
  hello.recipients = {{1, "Bob", "bob@example.com"}, {2, "Carol", "carol@example.com"}, {3, "Dan", "dan@example.com"}};
  hello.attachments.push_back({"report.pdf", "", Bytes("%PDF-1.4 tiny"), std::nullopt, 1, nullptr, false});
  hello.attachments.push_back({"logo.png", "image/png", Bytes("\x89PNG", 4), std::string("logo@x"), 1, nullptr, false});
  Bytes big;
  for (int i = 0; i < 20000; ++i) big += static_cast<char>('a' + i % 26);
  hello.attachments.push_back({"big.txt", "", big, std::nullopt, 1, nullptr, true});
  auto inner = std::make_shared<Message>();
  inner->subject = "Quarterly report";
  inner->body = "Inner body";
  inner->senderAddress = "eve@example.com";
  hello.attachments.push_back({"fwd", "", {}, std::nullopt, 5, inner, false});
  hello.attachments.push_back({"linked.doc", "", {}, std::nullopt, 2, nullptr, false});

  Message plain;
  plain.subject = "Caf\xC3\xA9 \xE2\x82\xAC";  // "Café €"
  plain.body = "Body";
  plain.transportHeaders = "Subject: a\r\n\tb\r\nContent-Type: text/plain\r\nX-Test: yes\r\n\r\nbody";

  Store store;
  store.format = format;
  store.encoding = encoding;
  Folder inbox{"Inbox", {hello}, {Folder{"Projects", {plain}, {}}}};
  store.folders = {inbox, Folder{"Sent", {Message{"Sent one", "x", "", "", "", "", std::nullopt, false, {}, {}, {}}}, {}}};
  return store;
}

struct Read {
  std::vector<SourceMessage> messages;
  std::vector<std::string> reports;
};

Read readAll(const std::filesystem::path& path) {
  Read out;
  PSTReader reader(path);
  reader.forEachMessage(
      [&](SourceMessage&& m) {
        out.messages.push_back(std::move(m));
        return true;
      },
      [&](const std::string& line) { out.reports.push_back(line); });
  return out;
}

class PstReaderTests : public ::testing::Test {
 protected:
  std::filesystem::path write(const Bytes& bytes, const std::string& name = "store.pst") {
    return scratch.write(name, bytes);
  }
  testing::ScratchFolder scratch{"pst"};
};

TEST_F(PstReaderTests, ReadsFoldersMessagesRecipientsAndAttachmentsInEveryLayout) {
  struct Layout {
    Format format;
    std::uint8_t encoding;
  };
  for (const Layout l : {Layout{Format::unicode, 0}, Layout{Format::unicode, 1}, Layout{Format::unicode, 2},
                         Layout{Format::ansi, 1}, Layout{Format::ansi, 2}}) {
    SCOPED_TRACE(std::to_string(static_cast<int>(l.format)) + "/" + std::to_string(l.encoding));
    const auto path = write(writePstStore(sampleStore(l.format, l.encoding)));
    const PSTReader reader(path);
    EXPECT_EQ(reader.file().isANSI(), l.format == Format::ansi);
    EXPECT_EQ(reader.estimatedCount(), 3);
    const Read read = readAll(path);
    ASSERT_EQ(read.messages.size(), 3u);
    EXPECT_TRUE(read.reports.empty()) << read.reports.front();

    const SourceMessage& hello = read.messages[0];
    EXPECT_EQ(hello.folderPath, "Inbox");
    EXPECT_EQ(hello.flags, MessageFlagSet{MessageFlag::seen});
    ASSERT_TRUE(hello.internalDate);
    EXPECT_EQ(hello.internalDate->secondsSince1970, 1709647629);
    EXPECT_EQ(hello.origin, MessageOrigin::reconstructed);
    EXPECT_EQ(hello.reconstructedFrom, "pst");
    EXPECT_EQ(hello.originPath, "pst://store.pst/" + *hello.sourceIdentifier);
    const std::string& raw = hello.raw;
    for (const char* expected :
         {"From: Alice Example <alice@example.com>\r\n", "To: Bob <bob@example.com>\r\n",
          "Cc: Carol <carol@example.com>\r\n", "Bcc: Dan <dan@example.com>\r\n", "Subject: Hello\r\n",
          "Date: Tue, 5 Mar 2024 14:07:09 +0000\r\n", "Message-ID: <hello.1@example.com>\r\n",
          "X-Vellumbox-Origin: reconstructed from an Outlook store (no original headers kept)\r\n",
          "X-Vellumbox-Missing-Attachment: \"linked.doc\"; attached by reference",
          "boundary=\"----=_Vellumbox_hello1examplecom_mix\"",
          "Content-Type: application/pdf; name=\"report.pdf\"", "Content-Type: image/png; name=\"logo.png\"",
          "Content-Disposition: inline; filename=\"logo.png\"\r\nContent-ID: <logo@x>",
          "Content-Type: text/plain; name=\"big.txt\"", "Content-Type: message/rfc822; name=\"Quarterly report.eml\"",
          "Subject: Quarterly report\r\n", "From: eve@example.com\r\n", "First line\r\nSecond line"}) {
      EXPECT_NE(raw.find(expected), std::string::npos) << expected;
    }
    // The 20000-byte attachment spans three blocks behind an XBLOCK and arrives whole.
    EXPECT_NE(raw.find("YWJjZGVmZ2hpamtsbW5vcHFyc3R1dnd4eXph"), std::string::npos);

    EXPECT_EQ(read.messages[1].folderPath, "Inbox/Projects");
    const std::string& plain = read.messages[1].raw;
    EXPECT_EQ(plain.find("Subject: a b\r\nX-Test: yes\r\nX-Vellumbox-Origin: rebuilt from an Outlook store; headers as "
                         "received\r\nMIME-Version: 1.0\r\n"),
              0u)
        << plain;
    EXPECT_EQ(read.messages[2].folderPath, "Sent");
    EXPECT_TRUE(read.messages[2].flags.empty());
  }
}

TEST_F(PstReaderTests, BodiesKeptOnlyAsCompressedRTF) {
  Message fromHTML;
  fromHTML.subject = "Rich HTML";
  fromHTML.rtfCompressed = testing::lzfuLiterals(testing::rtfWithHTML);
  Message fromText = fromHTML;
  fromText.subject = "Rich text";
  fromText.rtfCompressed = testing::lzfuLiterals(testing::rtfWithText);
  Store store;
  store.folders = {Folder{"Inbox", {fromHTML, fromText}, {}}};
  const Read read = readAll(write(writePstStore(store)));
  ASSERT_EQ(read.messages.size(), 2u);

  const ParsedMessage html(read.messages[0].raw);
  EXPECT_EQ(html.htmlBody(), "<p>Hi</p>");
  EXPECT_EQ(html.raw().find("text/plain"), std::string::npos);
  const ParsedMessage text(read.messages[1].raw);
  EXPECT_EQ(text.htmlBody(), std::nullopt);
  EXPECT_EQ(text.plainTextBody(), "Hello\r\n\r\nWorld");
}

}  // namespace
}  // namespace vb
