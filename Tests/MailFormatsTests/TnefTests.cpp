/*
 * Checks the reader for winmail.dat streams against streams built in memory by TnefWriter. Most
 * tests write attributes, take the finished bytes, parse them and compare the bodies, names, types
 * and data that come back. Damaged streams are made by appending to, patching or cutting such
 * bytes, to fix how much is still delivered and which name a file falls back to. The last test
 * hands the sample stream to two outside tools, so that writer and reader cannot merely agree on
 * the same mistake.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "MailFormats/Outlook/TNEF.h"
#include "RtfStreams.h"
#include "Support/RunCommand.h"
#include "Support/ScratchFolder.h"
#include "TnefWriter.h"

namespace vb {
namespace {

using testing::MapiProps;
using testing::TnefWriter;

// MAPI property ids. The first two go into the property list of an attachment, the third into that
// of the message.
constexpr std::uint16_t longFilename = 0x3707, mimeTag = 0x370E, rtfCompressed = 0x1009;

// Adds the closing zero that texts carry in the stream; the parsed texts are expected without it.
// It is appended as a character, since the string literal "\0" would add nothing.
Bytes withTitle(const std::string& title) { return title + '\0'; }

// Every call gets a new meter sized to its own input, so work counted for one stream does not
// carry over to the next.
std::optional<TNEF::Content> parsed(ByteView data) {
  WorkMeter meter("winmail.dat", data.size());
  return TNEF::parse(data, meter);
}

// A message with a subject, a class, a text body, an RTF body and two files: one named
// by its title only, one by a long name with a MIME type among other properties.
Bytes sampleStream() {
  TnefWriter w;
  w.message(TnefWriter::attMessageClass, withTitle("IPM.Microsoft Mail.Note"));
  w.message(TnefWriter::attSubject, withTitle("Quarterly r\xE9sum\xE9"));
  w.message(TnefWriter::attBody, withTitle("Plain body"));
  w.message(TnefWriter::attMsgProps, MapiProps()
                                         .int32(0x0E07, 1)
                                         .binary(rtfCompressed, testing::lzfuLiterals("{\\rtf1 Rich body}"))
                                         .bytes());
  // Attributes written after this belong to the newly begun attachment until the next
  // beginAttachment, so the order of these calls decides which file gets which title and data.
  w.beginAttachment();
  w.attachment(TnefWriter::attAttachTitle, withTitle("REPORT.PDF"));
  w.attachment(TnefWriter::attAttachData, "%PDF-1.4 first");
  w.beginAttachment();
  w.attachment(TnefWriter::attAttachTitle, withTitle("LONGNA~1.XLS"));
  w.attachment(TnefWriter::attAttachData, "second file");
  // The named and the multi-valued property stand before the long name on purpose: the parser must
  // step over both by their exact length to reach it.
  w.attachment(TnefWriter::attAttachment, MapiProps()
                                              .namedInt32(0x8005, u"Keywords", 7)
                                              .multiString8(0x3001, {"first", "second"})
                                              .unicode(longFilename, u"Long name \u00FC.xlsx")
                                              .string8(mimeTag, "Application/Vnd.Test")
                                              .bytes());
  return w.bytes();
}

TEST(TNEF, ReadsBodiesSubjectClassAndAttachments) {
  auto content = parsed(sampleStream());
  ASSERT_TRUE(content);
  // The subject was written with the single byte E9 for the accented letter and must come back as
  // UTF-8, C3 A9.
  EXPECT_EQ(content->subject, "Quarterly r\xC3\xA9sum\xC3\xA9");
  EXPECT_EQ(content->messageClass, "IPM.Microsoft Mail.Note");
  EXPECT_EQ(content->textBody, "Plain body");
  EXPECT_EQ(content->rtfBody, "{\\rtf1 Rich body}");
  ASSERT_EQ(content->attachments.size(), 2u);
  // No property list here, so the title names the file and its ending, in capitals, gives the
  // type.
  EXPECT_EQ(content->attachments[0], (TNEF::Attachment{"REPORT.PDF", "application/pdf", "%PDF-1.4 first", false}));
  // The long name wins over the title "LONGNA~1.XLS", and the stated MIME type comes back in lower
  // case.
  EXPECT_EQ(content->attachments[1],
            (TNEF::Attachment{"Long name \xC3\xBC.xlsx", "application/vnd.test", "second file", true}));
}

TEST(TNEF, NamelessAttachmentsAreNumbered) {
  TnefWriter w;
  w.beginAttachment().attachment(TnefWriter::attAttachData, "one");
  w.beginAttachment().attachment(TnefWriter::attAttachData, "two");
  auto content = parsed(w.bytes());
  ASSERT_TRUE(content);
  ASSERT_EQ(content->attachments.size(), 2u);
  EXPECT_EQ(content->attachments[0], (TNEF::Attachment{"attachment-1.bin", "application/octet-stream", "one", false}));
  EXPECT_EQ(content->attachments[1], (TNEF::Attachment{"attachment-2.bin", "application/octet-stream", "two", false}));
}

// A stream that gives no content yields an empty list, so the table below can compare names
// without a separate check.
std::vector<std::string> names(const std::optional<TNEF::Content>& content) {
  std::vector<std::string> out;
  if (content)
    for (const auto& a : content->attachments) out.push_back(a.filename);
  return out;
}

TEST(TNEF, DamagedAndUnusualStreams) {
  // An attribute claiming more bytes than follow ends the stream; the attachment whose
  // data came before it is still delivered.
  TnefWriter cut;
  cut.beginAttachment().attachment(TnefWriter::attAttachTitle, withTitle("a.txt"));
  cut.attachment(TnefWriter::attAttachData, "A");
  Bytes cutBytes = cut.bytes();
  // A level byte, a four-byte attribute id and the length 0x7FFFFFFF, lowest byte first, with just
  // the five bytes of "short" behind them. The count 9 is needed because the bytes contain a zero,
  // which would otherwise end the literal.
  cutBytes += Bytes("\x02\x10\x80\x01\x00\xFF\xFF\xFF\x7F", 9);
  cutBytes += "short";

  TnefWriter badChecksum;
  badChecksum.beginAttachment().attachment(TnefWriter::attAttachData, "data");
  Bytes badChecksumBytes = badChecksum.bytes();
  // The stream ends with the checksum of its last attribute, so flipping bits in the last byte
  // spoils the checksum and leaves the data whole.
  badChecksumBytes.back() ^= 0x7F;

  TnefWriter titleOnly;
  // This attachment gets no data and is dropped. The one after it is then named attachment-1.bin,
  // so numbers count the delivered files, not the ones begun.
  titleOnly.beginAttachment().attachment(TnefWriter::attAttachTitle, withTitle("lost.doc"));
  titleOnly.beginAttachment().attachment(TnefWriter::attAttachData, "kept");

  TnefWriter shortInteger;
  shortInteger.beginAttachment().attachment(TnefWriter::attAttachData, "x");
  // Reading the list stops at the 16-bit value, so the long name behind it is never reached and
  // the file gets a numbered name.
  shortInteger.attachment(TnefWriter::attAttachment,
                          MapiProps().int16(0x0001, 5).unicode(longFilename, u"unread.txt").bytes());

  // A property list whose property count or first value count is patched; past 9,999 the
  // list is damaged and the title names the file.
  auto patchedList = [](std::size_t at, std::uint32_t count) {
    // The property count is at offset 0. The first property's tag takes the four bytes at offset
    // 4, which puts its value count at offset 8.
    Bytes list = MapiProps().multiString8(0x3001, {"x"}).unicode(longFilename, u"long.txt").bytes();
    // Writes the count lowest byte first: 9,999 is 0x270F and becomes 0F 27 00 00.
    for (int i = 0; i < 4; ++i) list[at + i] = static_cast<char>((count >> (8 * i)) & 0xFF);
    TnefWriter w;
    w.beginAttachment().attachment(TnefWriter::attAttachTitle, withTitle("title.pdf"));
    w.attachment(TnefWriter::attAttachData, "%PDF");
    w.attachment(TnefWriter::attAttachment, list);
    return w.bytes();
  };
  // The last value's padding is cut off: the value does not fit, so the title names the file.
  TnefWriter unpadded;
  unpadded.beginAttachment().attachment(TnefWriter::attAttachTitle, withTitle("title.pdf"));
  unpadded.attachment(TnefWriter::attAttachData, "%PDF");
  Bytes unpaddedList = MapiProps().unicode(longFilename, u"long.txt").bytes();
  // Eight characters and a closing zero take 18 bytes in UTF-16, filled up to 20. Taking two off
  // leaves the text whole but its padding gone.
  unpaddedList.resize(unpaddedList.size() - 2);
  unpadded.attachment(TnefWriter::attAttachment, unpaddedList);

  struct Case {
    const char* what;
    Bytes data;
    std::vector<std::string> expected;
  };
  // With 9,999 properties claimed the list still holds two, yet the long name read before the
  // bytes run out is kept.
  const std::vector<Case> cases = {
      {"9,999 properties are read", patchedList(0, 9'999), {"long.txt"}},
      {"10,000 properties are no list", patchedList(0, 10'000), {"title.pdf"}},
      {"10,000 values end the list", patchedList(8, 10'000), {"title.pdf"}},
      {"length past the end", cutBytes, {"a.txt"}},
      {"wrong checksum", badChecksumBytes, {"attachment-1.bin"}},
      {"title without data", titleOnly.bytes(), {"attachment-1.bin"}},
      {"16-bit integer ends the property list", shortInteger.bytes(), {"attachment-1.bin"}},
      {"last value without its padding", unpadded.bytes(), {"title.pdf"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(names(parsed(c.data)), c.expected);
  }
}

TEST(TNEF, StreamsWithoutAttachmentOrBodyGiveNothing) {
  // The four signature bytes are enough to be recognised, but not to give any content.
  EXPECT_TRUE(TNEF::looksLikeTNEF(Bytes("\x78\x9F\x3E\x22", 4)));
  EXPECT_FALSE(parsed(Bytes("\x78\x9F\x3E\x22", 4)));
  EXPECT_FALSE(parsed("not tnef at all"));
  // A subject and a class alone do not count as content; that takes a body or an attachment.
  TnefWriter headersOnly;
  headersOnly.message(TnefWriter::attSubject, withTitle("s")).message(TnefWriter::attMessageClass, withTitle("c"));
  EXPECT_FALSE(parsed(headersOnly.bytes()));
  // Property blocks without compressed RTF, or with RTF that does not decompress.
  for (const Bytes& props : {MapiProps().int32(0x0E07, 1).bytes(),
                             MapiProps().binary(rtfCompressed, testing::rtfHeader(5, "XXXX") + "abcde").bytes()}) {
    TnefWriter w;
    // The text body keeps the result from being empty, so the check below sees that a missing or
    // broken RTF body is left out without losing the rest.
    w.message(TnefWriter::attMsgProps, props).message(TnefWriter::attBody, withTitle("b"));
    auto content = parsed(w.bytes());
    ASSERT_TRUE(content);
    EXPECT_FALSE(content->rtfBody);
  }
}

TEST(TNEF, PartsAndMediaTypesByName) {
  // Either TNEF type is enough by itself, in any case and under any file name. A generic type
  // needs the name winmail.dat, also in any case.
  EXPECT_TRUE(TNEF::isTNEFPart("APPLICATION/MS-TNEF", std::nullopt));
  EXPECT_TRUE(TNEF::isTNEFPart("application/vnd.ms-tnef", std::string("x.bin")));
  EXPECT_TRUE(TNEF::isTNEFPart("application/octet-stream", std::string("WinMail.DAT")));
  // The type is compared whole, so callers must pass it without parameters.
  EXPECT_FALSE(TNEF::isTNEFPart("application/ms-tnef; name=x", std::string("x.dat")));
  EXPECT_EQ(TNEF::mimeType("dir/Report.DOCX"),
            "application/vnd.openxmlformats-officedocument.wordprocessingml.document");
  EXPECT_EQ(TNEF::mimeType("invite.ics"), "text/calendar");
  // What follows the last dot decides, here "gz". An ending that is not known, or none as in
  // README, gives the generic type.
  EXPECT_EQ(TNEF::mimeType("archive.tar.gz"), "application/octet-stream");
  EXPECT_EQ(TNEF::mimeType("README"), "application/octet-stream");
}

// The Debian tools "tnef" and "ytnefprint" read what the writer makes as we do.
TEST(TNEF, IndependentReadersAgree) {
  testing::ScratchFolder dir;
  const auto file = dir.path() / "winmail.dat";
  {
    // The inner block closes the file, so its bytes are written out before the tools open it.
    std::ofstream out(file, std::ios::binary);
    const Bytes bytes = sampleStream();
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  std::string listing;
  // Error output joins the listing, so a failure shows what the tool complained about.
  ASSERT_EQ(testing::runCommand("tnef --list -f '" + file.string() + "' 2>&1", &listing), 0) << listing;
  EXPECT_NE(listing.find("REPORT.PDF"), std::string::npos) << listing;
  // The search text stops before the accented letter, so the check does not depend on how the tool
  // prints it; "Quarterly" below does the same.
  EXPECT_NE(listing.find("Long name"), std::string::npos) << listing;
  std::string printed;
  ASSERT_EQ(testing::runCommand("ytnefprint '" + file.string() + "' 2>&1", &printed), 0) << printed;
  EXPECT_NE(printed.find("REPORT.PDF"), std::string::npos) << printed;
  EXPECT_NE(printed.find("Quarterly"), std::string::npos) << printed;
}

}  // namespace
}  // namespace vb
