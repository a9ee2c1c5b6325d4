#include <gtest/gtest.h>

#include <cstdio>

#include "ImportTestSupport.h"
#include "MailFormats/Outlook/OlmMessage.h"
#include "MailFormats/Outlook/OlmReader.h"
#include "Support/PeakHeap.h"
#include "Support/ScratchFolder.h"
#include "ZipTestSupport.h"

namespace vb {
namespace {

std::string messageXML(const std::string& inner) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<emails><email>" + inner + "</email></emails>";
}

const std::string projectMessage = messageXML(
    "<OPFMessageCopySubject>Budget 2020</OPFMessageCopySubject>"
    "<OPFMessageCopyFromAddresses>"
    "<emailAddress OPFContactEmailAddressName=\"Only Name\" OPFContactEmailAddressAddress=\"\"/>"
    "<emailAddress OPFContactEmailAddressName=\"Anna Muster\" OPFContactEmailAddressAddress=\"anna@example.ch\"/>"
    "<emailAddress OPFContactEmailAddressName=\"Second\" OPFContactEmailAddressAddress=\"second@example.ch\"/>"
    "</OPFMessageCopyFromAddresses>"
    "<OPFMessageCopyToAddresses>"
    "<emailAddress OPFContactEmailAddressName=\"J\xC3\xBCrg\" OPFContactEmailAddressAddress=\"juerg@example.ch\"/>"
    "<emailAddress OPFContactEmailAddressName=\"same@example.ch\" OPFContactEmailAddressAddress=\"same@example.ch\"/>"
    "<emailAddress/>"
    "</OPFMessageCopyToAddresses>"
    "<OPFMessageCopyCCAddresses><emailAddress/></OPFMessageCopyCCAddresses>"
    "<OPFMessageCopySentTime>2020-02-04T09:05:03+01:00</OPFMessageCopySentTime>"
    "<OPFMessageCopyMessageID> 1234.5678.ab@host </OPFMessageCopyMessageID>"
    "<OPFMessageCopyIsRead> 1 </OPFMessageCopyIsRead>"
    "<OPFMessageCopyBody>Plain &amp; simple</OPFMessageCopyBody>"
    "<OPFMessageCopyHTMLBody><![CDATA[<p>See <img src=\"cid:logo1\"> caf\xE9</p>]]></OPFMessageCopyHTMLBody>"
    "<OPFMessageCopyAttachmentList>"
    "<messageAttachment OPFAttachmentURL=\"com.microsoft.__Attachments/figures.pdf\" OPFAttachmentName=\"figures.pdf\"/>"
    "<messageAttachment OPFAttachmentURL=\"com.microsoft.__Attachments/logo.png\" OPFAttachmentContentID=\"logo1\"/>"
    "<messageAttachment OPFAttachmentURL=\"com.microsoft.__Attachments/figures.pdf\" OPFAttachmentName=\"copy.pdf\"/>"
    "<messageAttachment OPFAttachmentURL=\"com.microsoft.__Attachments/gone.doc\" OPFAttachmentName=\"   \"/>"
    "<messageAttachment OPFAttachmentName=\"nowhere.txt\"/>"
    "</OPFMessageCopyAttachmentList>");

class OlmReaderTests : public ::testing::Test {
 protected:
  // Two accounts, a message per account, one damaged XML file and the attachments, packed
  // with the zip tool as Outlook lays them out.
  std::filesystem::path buildArchive() {
    folder_.write("tree/Accounts/work/com.microsoft.__Messages/Inbox/Projects/message_00001.xml", projectMessage);
    folder_.write("tree/Accounts/home/com.microsoft.__Messages/message_00002.xml",
                  messageXML("<OPFMessageCopySubject>Hi</OPFMessageCopySubject>"
                             "<OPFMessageCopyReceivedTime>2021-05-06 07:08:09</OPFMessageCopyReceivedTime>"));
    folder_.write("tree/Accounts/home/com.microsoft.__Messages/Sent/message_00003.xml", "<email><unclosed>");
    folder_.write("tree/Accounts/work/com.microsoft.__Attachments/figures.pdf", "%PDF-1.4 figures");
    folder_.write("tree/Accounts/work/com.microsoft.__Attachments/logo.png", "\x89PNG logo");
    folder_.write("tree/Accounts/work/com.microsoft.__Attachments/message_00009.xml", "<not-a-message/>");
    const auto olm = folder_.file("Export.olm");
    testing::runTool("cd " + folder_.file("tree").string() + " && zip -q -r -X " + olm.string() + " Accounts");
    return olm;
  }
  testing::ScratchFolder folder_{"olm"};
};

TEST_F(OlmReaderTests, WalksAccountsMailboxesAndAttachments) {
  const auto olm = buildArchive();
  EXPECT_TRUE(OLMReader::looksLikeOLM(olm));
  OLMReader reader(olm);
  EXPECT_EQ(reader.displayName(), "Outlook for Mac archive");
  EXPECT_EQ(reader.estimatedCount(), 3);

  std::vector<SourceMessage> messages;
  std::vector<std::string> unreadable;
  reader.forEachMessage([&](SourceMessage&& m) { messages.push_back(std::move(m)); return true; },
                        [&](const std::string& line) { unreadable.push_back(line); });
  EXPECT_EQ(unreadable, std::vector<std::string>{
                            "Export.olm, Accounts/home/com.microsoft.__Messages/Sent/message_00003.xml: not a message this reads"});
  ASSERT_EQ(messages.size(), 2u);
  const SourceMessage* work = messages[0].folderPath == "work/Inbox/Projects" ? &messages[0] : &messages[1];
  const SourceMessage* home = work == &messages[0] ? &messages[1] : &messages[0];
  EXPECT_EQ(home->folderPath, "home");
  EXPECT_EQ(home->internalDate, Date::fromSecondsSince1970(1620284889));
  EXPECT_TRUE(home->flags.empty());

  EXPECT_EQ(work->flags, MessageFlagSet{MessageFlag::seen});
  EXPECT_EQ(work->internalDate, Date::fromSecondsSince1970(1580803503));
  EXPECT_EQ(work->origin, MessageOrigin::reconstructed);
  EXPECT_EQ(work->reconstructedFrom, "olm");
  EXPECT_EQ(work->sourceIdentifier, "Accounts/work/com.microsoft.__Messages/Inbox/Projects/message_00001.xml");
  EXPECT_EQ(work->originPath, "olm://Export.olm/Accounts/work/com.microsoft.__Messages/Inbox/Projects/message_00001.xml");

  const std::string& raw = work->raw;
  for (const char* expected : {
           "From: Anna Muster <anna@example.ch>\r\n",
           "To: =?UTF-8?B?SsO8cmc=?= <juerg@example.ch>, same@example.ch\r\n",
           "Subject: Budget 2020\r\nDate: Tue, 4 Feb 2020 08:05:03 +0000\r\nMessage-ID: <1234.5678.ab@host>\r\n",
           "X-Vellumbox-Origin: reconstructed from an Outlook for Mac archive (OLM)\r\n",
           "X-Vellumbox-Missing-Attachment: \"gone.doc\"; not found in the archive file\r\n",
           "X-Vellumbox-Missing-Attachment: \"nowhere.txt\"; not found in the archive file\r\n",
           "boundary=\"----=_Vellumbox_12345678abhost_mix\"",
           "Content-Type: application/pdf; name=\"figures.pdf\"",
           "Content-Type: application/pdf; name=\"copy.pdf\"",
           "Content-Type: image/png; name=\"logo.png\"\r\n",
           "Content-Disposition: inline; filename=\"logo.png\"\r\nContent-ID: <logo1>\r\n",
           "caf=EF=BF=BD",
       })
    EXPECT_NE(raw.find(expected), std::string::npos) << expected << "\n" << raw;
  EXPECT_EQ(raw.find("Cc:"), std::string::npos);
  // What the file should have held and did not is handed on for the import to name.
  EXPECT_EQ(work->leftOutAttachments,
            (std::vector<std::string>{
                "Export.olm, work/Inbox/Projects, the message \"Budget 2020\" of Tue, 4 Feb 2020 08:05:03 +0000: "
                "attachment \"gone.doc\"; not found in the archive file",
                "Export.olm, work/Inbox/Projects, the message \"Budget 2020\" of Tue, 4 Feb 2020 08:05:03 +0000: "
                "attachment \"nowhere.txt\"; not found in the archive file"}));
  EXPECT_TRUE(home->leftOutAttachments.empty());

  // The same archive gives the same bytes on every walk.
  std::vector<Bytes> again;
  reader.forEachMessage([&](SourceMessage&& m) { again.push_back(m.raw); return true; });
  ASSERT_EQ(again.size(), 2u);
  EXPECT_EQ(again[0], messages[0].raw);
  EXPECT_EQ(again[1], messages[1].raw);
}

TEST_F(OlmReaderTests, DamagedArchivesAndUnreadableFiles) {
  EXPECT_THROW(OLMReader(folder_.file("missing.olm")), ImportError);
  const auto notZip = folder_.write("plain.olm", "PK but nothing else");
  EXPECT_TRUE(OLMReader::looksLikeOLM(notZip));
  OLMReader reader(notZip);
  EXPECT_EQ(reader.estimatedCount(), 0);
  int calls = 0;
  reader.forEachMessage([&](SourceMessage&&) { return ++calls > 0; }, [&](const std::string&) { ++calls; });
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(OLMReader::looksLikeOLM(folder_.write("archive.zip", "PK\x03\x04")));
  EXPECT_FALSE(OLMReader::looksLikeOLM(folder_.write("short.OLM", "P")));

  // A message member whose CRC no longer matches is reported and skipped; a member too
  // large is named as such.
  const Bytes archive = testing::buildZip({
      {.name = "com.microsoft.__Messages/message_1.xml", .data = messageXML(""), .crc = 7},
      {.name = "com.microsoft.__Messages/message_2.xml", .data = messageXML(""), .claimedSize = 600'000'000},
      {.name = "com.microsoft.__Messages/message_3.xml", .data = messageXML("<OPFMessageCopySubject>ok</OPFMessageCopySubject>")},
  });
  OLMReader broken(folder_.write("broken.olm", archive));
  std::vector<std::string> lines;
  std::vector<std::string> folders;
  broken.forEachMessage([&](SourceMessage&& m) { folders.push_back(m.folderPath); return true; },
                        [&](const std::string& line) { lines.push_back(line); });
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "broken.olm, com.microsoft.__Messages/message_1.xml: damaged, or compressed in a way this does not read",
                       "broken.olm, com.microsoft.__Messages/message_2.xml: larger than 500 MB"}));
  EXPECT_EQ(folders, std::vector<std::string>{"Imported"});
}

// A message's XML is read up to the size of a message the archive holds, not to a bound of
// its own (once 128 MB, which refused messages the archive holds): with the limit made
// small here, an XML under it is read and one over it named as larger, without being read.
TEST_F(OlmReaderTests, AMessageIsReadUpToTheSizeOfAMessageTheArchiveHolds) {
  const auto body = [](std::size_t size) {
    std::string text;
    while (text.size() < size) text += "a line of the long report\n";
    return messageXML("<OPFMessageCopySubject>report</OPFMessageCopySubject><OPFMessageCopyBody>" + text +
                      "</OPFMessageCopyBody>");
  };
  const std::int64_t limit = std::int64_t{24} << 20;
  OLMReader reader(folder_.write("long.olm", testing::buildZip({
                                                 {.name = "com.microsoft.__Messages/message_1.xml", .data = body(12 << 20)},
                                                 {.name = "com.microsoft.__Messages/message_2.xml", .data = body(30 << 20)},
                                             })));
  reader.setLargestMessage(limit);
  const auto result = testing::walk(reader);
  ASSERT_EQ(result.messages.size(), 1u);
  EXPECT_GT(result.messages[0].raw.size(), std::size_t{12} << 20);
  EXPECT_NE(result.messages[0].raw.find("Subject: report"), std::string::npos);
  EXPECT_EQ(result.unreadable, std::vector<std::string>{"long.olm, com.microsoft.__Messages/message_2.xml: larger than 24 MB"});
}

std::string attachmentList(const std::vector<std::string>& paths) {
  std::string list = "<OPFMessageCopyAttachmentList>";
  for (const auto& path : paths) list += "<messageAttachment OPFAttachmentURL=\"" + path + "\"/>";
  return list + "</OPFMessageCopyAttachmentList>";
}

std::size_t occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = 0; (at = text.find(part, at)) != std::string::npos; at += part.size()) ++count;
  return count;
}

TEST_F(OlmReaderTests, AttachmentsBeyondTheWalksBoundAreNamedForWhatTheyAre) {
  // 1 MiB of zeros that four messages name: the first carries it whatever it unpacks to,
  // each further copy counts against a walk allowance of 2.5 MiB, so the second and third
  // carry it and the fourth names it as more than the archive accounts for; none is
  // dropped. A member listed above 1 GiB is too large as such, and never read.
  const std::string zeros = "com.microsoft.__Attachments/zeros.bin";
  const std::string larger = "com.microsoft.__Attachments/larger.bin";
  std::vector<testing::ZipMember> members{
      {.name = zeros, .data = Bytes(1 << 20, '\0')},
      {.name = larger, .data = "tiny", .claimedSize = 2'147'483'648},
  };
  for (int i = 1; i <= 4; ++i)
    members.push_back({.name = "com.microsoft.__Messages/message_" + std::to_string(i) + ".xml",
                       .data = messageXML(attachmentList(i == 1 ? std::vector{zeros, larger} : std::vector{zeros}))});
  const auto path = folder_.write("budget.olm", testing::buildZip(members));
  const auto raws = [&](OLMReader::ReadBudget budget) {
    std::vector<Bytes> out;
    OLMReader(path, budget).forEachMessage([&](SourceMessage&& m) { out.push_back(std::move(m.raw)); return true; });
    return out;
  };
  const std::string beyond = "; unpacks to more than the archive file's size can account for, not read";
  const auto walked = raws({.walkAllowance = 5 << 19, .walkFactor = 0});
  ASSERT_EQ(walked.size(), 4u);
  EXPECT_EQ(occurrences(walked[0], "\"larger.bin\"; larger than 1 GB, not read"), 1u);
  for (std::size_t i = 0; i < walked.size(); ++i) {
    EXPECT_EQ(occurrences(walked[i], "filename=\"zeros.bin\""), i < 3 ? 1u : 0u) << i;
    EXPECT_EQ(occurrences(walked[i], "\"zeros.bin\"" + beyond), i < 3 ? 0u : 1u) << i;
  }
  // One message naming the member three times pays for each copy after the first.
  members.push_back({.name = "com.microsoft.__Messages/message_5.xml",
                     .data = messageXML(attachmentList({zeros, zeros, zeros}))});
  testing::ScratchFolder again("olm-again");
  OLMReader thrice(again.write("thrice.olm", testing::buildZip({members[0], members.back()})),
                   {.walkAllowance = 3 << 19, .walkFactor = 0});
  std::vector<Bytes> out;
  thrice.forEachMessage([&](SourceMessage&& m) { out.push_back(std::move(m.raw)); return true; });
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(occurrences(out[0], "filename=\"zeros.bin\""), 2u);
  EXPECT_EQ(occurrences(out[0], "\"zeros.bin\"" + beyond), 1u);
}

TEST_F(OlmReaderTests, AttachmentsAreCarriedWhateverTheyUnpackToUpToWhatTheArchiveHolds) {
  // Deflated zeros: a 100 MiB page scan in an archive of about 100 KB is carried whole. A
  // message with a 600 MiB video, or with 200 MiB named three times, would be more than
  // the archive holds: it keeps its text and the attachments that fit, in order, and names
  // the rest as left out, as the PST reader does; none of them is refused.
  const std::string scan = "Accounts/a/com.microsoft.__Attachments/scan.tif";
  const std::string video = "Accounts/a/com.microsoft.__Attachments/video.mov";
  const std::string half = "Accounts/a/com.microsoft.__Attachments/half.bin";
  std::vector<testing::ZipMember> members;
  for (const auto& [name, size] : {std::pair{scan, 100ull << 20}, {video, 600ull << 20}, {half, 200ull << 20}}) {
    auto [stream, crc] = testing::deflatedZeros(size);
    members.push_back({.name = name, .data = std::move(stream), .crc = crc, .claimedSize = size, .alreadyDeflated = true});
  }
  const auto message = [](const std::string& subject, const std::vector<std::string>& attachments) {
    return messageXML("<OPFMessageCopySubject>" + subject + "</OPFMessageCopySubject>"
                      "<OPFMessageCopySentTime>2024-05-06T10:00:00Z</OPFMessageCopySentTime>"
                      "<OPFMessageCopyBody>The text stays.</OPFMessageCopyBody>" +
                      attachmentList(attachments));
  };
  const std::string messages = "Accounts/a/com.microsoft.__Messages/Scans/";
  members.push_back({.name = messages + "message_1.xml", .data = message("Video", {video})});
  members.push_back({.name = messages + "message_2.xml", .data = message("Halves", {half, half, half})});
  members.push_back({.name = messages + "message_3.xml", .data = message("Scan", {scan})});
  const Bytes archive = testing::buildZip(members);
  ASSERT_LT(archive.size(), 2'000'000u);
  const auto path = folder_.write("Scans.olm", archive);

  std::vector<std::string> reports;
  std::vector<std::string> subjects;
  std::vector<std::size_t> carried;
  std::vector<std::string> leftOut;
  std::size_t scanned = 0;
  const std::uint64_t peak = testing::peakMemoryOf([&] {
    OLMReader(path).forEachMessage(
        [&](SourceMessage&& m) {
          subjects.push_back(m.raw.substr(m.raw.find("Subject: ") + 9, 4));
          EXPECT_NE(m.raw.find("The text stays."), std::string::npos);
          carried.push_back(occurrences(m.raw, "Content-Disposition: attachment"));
          leftOut.insert(leftOut.end(), m.leftOutAttachments.begin(), m.leftOutAttachments.end());
          const std::string marker = "filename=\"scan.tif\"\r\n\r\n";
          const std::size_t start = m.raw.find(marker);
          if (start != std::string::npos) scanned = m.raw.find("\r\n--", start) - start - marker.size();
          return true;
        },
        [&](const std::string& line) { reports.push_back(line); });
  });
  EXPECT_TRUE(reports.empty()) << reports.front();
  EXPECT_EQ(subjects, (std::vector<std::string>{"Vide", "Halv", "Scan"}));
  EXPECT_EQ(carried, (std::vector<std::size_t>{0, 1, 1}));
  EXPECT_EQ(scanned, MIMEBuilder::encodedLength(100u << 20));
  const std::string of = "Scans.olm, Scans, the message ";
  const std::string date = " of Mon, 6 May 2024 10:00:00 +0000: attachment ";
  ASSERT_EQ(leftOut.size(), 3u);
  EXPECT_TRUE(leftOut[0].starts_with(of + "\"Video\"" + date + "\"video.mov\"")) << leftOut[0];
  EXPECT_TRUE(leftOut[1].starts_with(of + "\"Halves\"" + date + "\"half.bin\"")) << leftOut[1];
  EXPECT_EQ(leftOut[2], leftOut[1]);
  for (const std::string& text : leftOut)
    EXPECT_TRUE(text.ends_with("larger than the 500 MB the archive holds, not carried")) << text;
  // The largest message carried, its attachment before and after its encoding, and little
  // else: never the attachments left out.
  std::printf("peak %.1f MB\n", static_cast<double>(peak) / 1e6);
  EXPECT_LT(peak, 3 * MIMEBuilder::encodedLength(200u << 20));
}

TEST_F(OlmReaderTests, AnAttachmentOfHundredsOfMegabytesIsCarriedWhole) {
  // 200 MiB of zeros, stored: the archive is written sparse, so it costs no disk. Such an
  // attachment was once named as larger than 1 GB and left out.
  constexpr std::size_t size = std::size_t{200} << 20;
  const std::string big = "com.microsoft.__Attachments/big.bin";
  std::uint32_t crc = crc32(0, nullptr, 0);
  const Bytes megabyte(1 << 20, '\0');
  for (std::size_t i = 0; i < size / megabyte.size(); ++i)
    crc = static_cast<std::uint32_t>(crc32(crc, reinterpret_cast<const Bytef*>(megabyte.data()), megabyte.size()));
  // The member's data left out, and put back as a hole before the central directory.
  const Bytes zip = testing::buildZip(
      {{.name = "com.microsoft.__Messages/message_1.xml", .data = messageXML(attachmentList({big}))},
       {.name = big, .method = 0, .crc = crc, .claimedSize = size, .claimedCompressed = size}});
  const std::size_t end = zip.size() - 22;
  const std::uint32_t directory = static_cast<std::uint32_t>(static_cast<unsigned char>(zip[end + 16])) |
                                  static_cast<std::uint32_t>(static_cast<unsigned char>(zip[end + 17])) << 8 |
                                  static_cast<std::uint32_t>(static_cast<unsigned char>(zip[end + 18])) << 16 |
                                  static_cast<std::uint32_t>(static_cast<unsigned char>(zip[end + 19])) << 24;
  Bytes rest = zip.substr(directory);
  const std::uint32_t moved = directory + static_cast<std::uint32_t>(size);
  for (int i = 0; i < 4; ++i) rest[rest.size() - 22 + 16 + i] = static_cast<char>(moved >> (8 * i));
  const auto path = folder_.path() / "large.olm";
  std::FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_TRUE(file);
  std::fwrite(zip.data(), 1, directory, file);
  std::fseek(file, static_cast<long>(size), SEEK_CUR);
  std::fwrite(rest.data(), 1, rest.size(), file);
  std::fclose(file);

  std::vector<Bytes> raws;
  std::vector<std::string> reports;
  OLMReader(path).forEachMessage([&](SourceMessage&& m) { raws.push_back(std::move(m.raw)); return true; },
                                 [&](const std::string& line) { reports.push_back(line); });
  EXPECT_TRUE(reports.empty());
  ASSERT_EQ(raws.size(), 1u);
  const Bytes& raw = raws[0];
  EXPECT_EQ(raw.find("X-Vellumbox-Missing-Attachment"), std::string::npos);
  const std::size_t body = raw.find("filename=\"big.bin\"\r\n\r\n");
  ASSERT_NE(body, std::string::npos);
  const std::size_t start = body + std::string("filename=\"big.bin\"\r\n\r\n").size();
  const std::size_t stop = raw.find("\r\n--", start);
  // Every byte there: 76 characters of base64 a line, the last ending in the one "="
  // that 200 MiB (two bytes past a multiple of three) leaves.
  const std::size_t lines = (size + 56) / 57;
  EXPECT_EQ(stop - start, (size + 2) / 3 * 4 + 2 * lines);
  EXPECT_EQ(raw.find_first_not_of("A\r\n", start), stop - 3);
  EXPECT_EQ(raw.substr(stop - 3, 3), "=\r\n");
}

TEST_F(OlmReaderTests, MessageTextsAreReadOnceAndCountAgainstTheWalk) {
  // Two messages whose texts unpack to 1 MiB each from about a kilobyte, and twenty more
  // directory entries at the first one's data: each entry once gave the whole message
  // again, and message texts cost the walk nothing.
  const auto text = [](char c) {
    return messageXML("<OPFMessageCopySubject>" + std::string(1, c) + "</OPFMessageCopySubject><OPFMessageCopyBody>" +
                      std::string(1 << 20, c) + "</OPFMessageCopyBody>");
  };
  const std::string first = "com.microsoft.__Messages/message_1.xml";
  std::vector<testing::ZipMember> members{{.name = first, .data = text('a')},
                                          {.name = "com.microsoft.__Messages/message_2.xml", .data = text('b')}};
  for (int i = 0; i < 20; ++i) members.push_back({.name = first, .sharingDataOf = 0});
  const Bytes archive = testing::buildZip(members);
  ASSERT_LT(archive.size(), 8000u);
  const auto path = folder_.write("shared.olm", archive);
  const auto walk = [&](OLMReader::ReadBudget budget, std::vector<std::string>& reports) {
    std::int64_t handedOn = 0, count = 0;
    OLMReader(path, budget).forEachMessage(
        [&](SourceMessage&& m) {
          handedOn += static_cast<std::int64_t>(m.raw.size());
          ++count;
          return true;
        },
        [&](const std::string& line) { reports.push_back(line); });
    return std::make_pair(count, handedOn);
  };

  std::vector<std::string> reports;
  EXPECT_EQ(walk({}, reports).first, 2);
  EXPECT_EQ(reports, std::vector<std::string>(20, "shared.olm, " + first + ": shares its data with another member"));

  // With room for one text, the second is reported; what is handed on stays within the budget.
  reports.clear();
  const OLMReader::ReadBudget one{.walkAllowance = 3 << 19, .walkFactor = 0};
  const auto [count, handedOn] = walk(one, reports);
  EXPECT_EQ(count, 1);
  EXPECT_LT(handedOn, one.walkAllowance);
  ASSERT_EQ(reports.size(), 21u);
  EXPECT_EQ(reports.front(),
            "shared.olm, com.microsoft.__Messages/message_2.xml: more than the archive's size can account for");
}

TEST_F(OlmReaderTests, ManyAttachmentReferencesResolveByTheirEndings) {
  // Thousands of references that match no member once cost a scan of every name each.
  std::vector<testing::ZipMember> members;
  for (int i = 0; i < 4000; ++i)
    members.push_back({.name = "Accounts/a/com.microsoft.__Attachments/f" + std::to_string(i), .data = "x", .method = 0});
  members.push_back({.name = "Accounts/a/com.microsoft.__Attachments/Attachments/report.pdf", .data = "%PDF", .method = 0});
  members.push_back({.name = "Accounts/a/myreport.txt", .data = "my", .method = 0});
  std::vector<std::string> paths{"Attachments/report.pdf", "report.txt", "f17", "a/com.microsoft.__Attachments/f3999"};
  for (int i = 0; i < 4000; ++i) paths.push_back("gone/" + std::to_string(i));
  members.push_back({.name = "com.microsoft.__Messages/message_1.xml", .data = messageXML(attachmentList(paths))});
  OLMReader reader(folder_.write("references.olm", testing::buildZip(members)));
  std::vector<Bytes> raws;
  reader.forEachMessage([&](SourceMessage&& m) { raws.push_back(std::move(m.raw)); return true; });
  ASSERT_EQ(raws.size(), 1u);
  for (const char* carried : {"filename=\"report.pdf\"", "filename=\"f17\"", "filename=\"f3999\""})
    EXPECT_EQ(occurrences(raws[0], carried), 1u) << carried;
  EXPECT_EQ(occurrences(raws[0], "; not found in the archive file"), 4001u);
  EXPECT_EQ(occurrences(raws[0], "\"report.txt\"; not found in the archive file"), 1u);
}

TEST(OlmLayoutTests, MessagesAccountsMailboxesAndMediaTypes) {
  const std::string deep = "Accounts/work/com.microsoft.__Messages/Inbox/Projects/message_00042.xml";
  EXPECT_TRUE(OLMReader::isMessage(deep));
  EXPECT_FALSE(OLMReader::isMessage("Accounts/work/com.microsoft.__Attachments/com.microsoft.__Messages/message_1.xml"));
  EXPECT_FALSE(OLMReader::isMessage("Accounts/work/com.microsoft.__Messages/Message_1.xml"));
  EXPECT_FALSE(OLMReader::isMessage("Accounts/work/Inbox/message_1.xml"));
  EXPECT_EQ(OLMReader::account(deep), "work");
  EXPECT_EQ(OLMReader::account("com.microsoft.__Messages/message_1.xml"), std::nullopt);
  EXPECT_EQ(OLMReader::mailbox(deep, false), "Inbox/Projects");
  EXPECT_EQ(OLMReader::mailbox(deep, true), "work/Inbox/Projects");
  EXPECT_EQ(OLMReader::mailbox("a//com.microsoft.__Messages/message_1.xml", false), "Imported");
  EXPECT_EQ(OLMReader::mailbox("a/com.microsoft.__Messages/message_1.xml", true), "a");

  EXPECT_EQ(OLMReader::mimeType("Report.PDF"), "application/pdf");
  EXPECT_EQ(OLMReader::mimeType("archive.tar.gz"), "application/octet-stream");
  EXPECT_EQ(OLMReader::mimeType("README"), "application/octet-stream");
  EXPECT_EQ(OLMReader::mimeType("mail.eml"), "message/rfc822");
}

TEST(OlmMessageTests, DatesReadFlagsAndSeeds) {
  const std::vector<std::pair<std::string, std::optional<double>>> dates{
      {"2020-02-04T09:05:03Z", 1580807103},       {"2020-02-04T09:05:03+01:00", 1580803503},
      {" 2020-02-04 09:05:03\n", 1580807103},     {"2020-02-04T09:05:03.250", 1580807103.25},
      {"04.02.2020 09:05", std::nullopt},         {"2020-02-04T09:05:03.250Z", std::nullopt},
      {"2020-13-04T09:05:03Z", std::nullopt},
  };
  for (const auto& [text, seconds] : dates) {
    auto d = OLMMessage::date(text);
    EXPECT_EQ(d.has_value(), seconds.has_value()) << text;
    if (d && seconds) {
      EXPECT_EQ(d->secondsSince1970, *seconds) << text;
    }
  }

  for (const auto& [text, read] : std::vector<std::pair<std::string, bool>>{{" 1 ", true}, {"true", false}, {"1\n", false}}) {
    auto m = OLMMessage::parse(messageXML("<OPFMessageCopyIsRead>" + text + "</OPFMessageCopyIsRead>"));
    ASSERT_TRUE(m);
    EXPECT_EQ(m->isRead, read) << text;
  }

  auto sender = OLMMessage::parse(messageXML(
      "<OPFMessageCopySenderAddress><emailAddress OPFContactEmailAddressAddress=\"s@x.ch\"/></OPFMessageCopySenderAddress>"
      "<OPFMessageCopySubject>No id</OPFMessageCopySubject><OPFMessageCopySentTime>2020-02-04T09:05:03Z</OPFMessageCopySentTime>"));
  ASSERT_TRUE(sender);
  const Bytes rebuilt = sender->message({}, {});
  EXPECT_EQ(rebuilt, sender->message({}, {}));
  EXPECT_EQ(rebuilt.rfind("From: s@x.ch\r\nSubject: No id\r\nDate: Tue, 4 Feb 2020 09:05:03 +0000\r\nX-Vellumbox-Origin", 0), 0u);
  EXPECT_NE(rebuilt.find("Content-Type: text/plain; charset=utf-8"), std::string::npos);
  EXPECT_EQ(MIMEBuilder::stableSeed({"No id", "1580807103", "s@x.ch"}).size(), 16u);

  EXPECT_FALSE(OLMMessage::parse(messageXML("<a>") + "</b>"));
  // An external entity is never loaded.
  auto external = OLMMessage::parse(
      "<!DOCTYPE e [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><email><OPFMessageCopySubject>&x;</OPFMessageCopySubject></email>");
  if (external) {
    EXPECT_EQ(external->subject, "");
  }
}

}  // namespace
}  // namespace vb
