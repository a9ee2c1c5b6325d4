/*
 * Checks how OutlookMessageFile turns an Outlook message file into mail text and how it treats
 * damaged, deeply nested or sector-sharing input. Tests describe a message with MsgProps and
 * MsgAttachment, let writeMsg lay it out as a compound file, pass the bytes to parse() and search
 * the raw text or read it back with ParsedMessage. Some then overwrite directory entries, using
 * the positions the returned layout reports. Attachments that cannot be carried are expected as
 * X-Vellumbox-Missing-Attachment headers, while a broken container or a spent budget makes parse()
 * throw.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "MailFormats/Import/EMLReader.h"
#include "MailFormats/Outlook/OutlookMessageFile.h"
#include "MailCore/ParsedMessage.h"
#include "MsgWriter.h"
#include "RtfStreams.h"
#include "Support/RunCommand.h"
#include "Support/ScratchFolder.h"

namespace vb {
namespace {

using testing::MsgAttachment;
using testing::MsgMessage;
using testing::MsgProps;

// These are property IDs without their type. Stream names need both: substreamName(attachData,
// 0x0102) names the binary form, and 3701000D in a storage name is the same ID with type 0x000D,
// an embedded message.
constexpr std::uint16_t subject = 0x0037, body = 0x1000, html = 0x1013, rtfCompressed = 0x1009, senderName = 0x0C1A, senderSMTP = 0x5D01,
                        deliveryTime = 0x0E06, messageFlags = 0x0E07, messageCodepage = 0x3FFD,
                        internetCodepage = 0x3FDE;
constexpr std::uint16_t recipientType = 0x0C15, displayName = 0x3001, emailAddress = 0x3003,
                        smtpAddress = 0x39FE;
constexpr std::uint16_t attachData = 0x3701, attachFilename = 0x3704, attachMethod = 0x3705,
                        attachLongFilename = 0x3707, attachLongPathname = 0x370D, attachMimeTag = 0x370E;

// 2024-03-05 14:07:09 UTC as a FILETIME.
constexpr std::uint64_t marchFifth = (1709647629ull + 11644473600ull) * 10000000ull;

// The search resumes one character after each hit, so overlapping matches would be counted too.
std::size_t count(const std::string& haystack, const std::string& needle) {
  std::size_t n = 0;
  for (std::size_t at = haystack.find(needle); at != std::string::npos; at = haystack.find(needle, at + 1)) ++n;
  return n;
}

MsgMessage sampleMessage(const Bytes& attachment = "a,b\r\n1,2\r\n") {
  MsgMessage m;
  m.props.unicode(subject, u"Quarterly figures \u00E9")
      .unicode(body, u"See attached.")
      .unicode(senderName, u"Ann Example")
      .unicode(senderSMTP, u"ann@example.com")
      .time(deliveryTime, marchFifth)
      .int32(messageFlags, 1);
  // Without a recipientType, Bob is still expected under To.
  m.recipients.push_back(MsgProps().unicode(displayName, u"Bob").unicode(smtpAddress, u"bob@example.com"));
  // Type 2 puts Cara under Cc. She has no smtpAddress, so the address has to come from
  // emailAddress, which works only because it is an Internet address; the directory path of the
  // next recipient is no substitute.
  m.recipients.push_back(MsgProps().int32(recipientType, 2).unicode(displayName, u"Cara").unicode(
      emailAddress, u"cara@example.com"));
  m.recipients.push_back(MsgProps().unicode(emailAddress, u"/O=EXCHANGE/CN=NOBODY"));  // dropped
  MsgAttachment file;
  file.props.int32(attachMethod, 1)
      .unicode(attachLongFilename, u"figures.csv")
      .unicode(attachMimeTag, u"text/csv")
      .binary(attachData, attachment);
  m.attachments.push_back(file);
  return m;
}

TEST(OutlookMessageFile, RebuildsMessageRecipientsAndAttachments) {
  const auto parsed = OutlookMessageFile::parse(testing::writeMsg(sampleMessage()).bytes);
  EXPECT_TRUE(parsed.isRead);
  // ASSERT rather than EXPECT, because the next line dereferences the optional.
  ASSERT_TRUE(parsed.received);
  EXPECT_EQ(parsed.received->secondsSince1970, 1709647629);
  const std::string& raw = parsed.raw;
  EXPECT_NE(raw.find("From: Ann Example <ann@example.com>\r\n"), std::string::npos) << raw;
  EXPECT_NE(raw.find("To: Bob <bob@example.com>\r\n"), std::string::npos) << raw;
  EXPECT_NE(raw.find("Cc: Cara <cara@example.com>\r\n"), std::string::npos) << raw;
  EXPECT_EQ(raw.find("NOBODY"), std::string::npos);
  EXPECT_NE(raw.find("Subject: =?UTF-8?B?"), std::string::npos);
  EXPECT_NE(raw.find("Content-Type: text/csv; name=\"figures.csv\""), std::string::npos) << raw;
  // Deterministic: the same file gives the same bytes.
  EXPECT_EQ(OutlookMessageFile::parse(testing::writeMsg(sampleMessage()).bytes).raw, raw);
}

TEST(OutlookMessageFile, BodiesKeptOnlyAsCompressedRTF) {
  // The message gets neither a body nor an html property, so whatever body the parsed result has
  // must come out of the RTF stream.
  const auto rebuild = [](const std::string& rtf) {
    MsgMessage m;
    m.props.unicode(subject, u"Rich").binary(rtfCompressed, testing::lzfuLiterals(rtf));
    return ParsedMessage(OutlookMessageFile::parse(testing::writeMsg(m).bytes).raw);
  };
  const ParsedMessage fromHTML = rebuild(testing::rtfWithHTML);
  EXPECT_EQ(fromHTML.htmlBody(), "<p>Hi</p>");
  EXPECT_EQ(fromHTML.raw().find("text/plain"), std::string::npos);
  const ParsedMessage fromText = rebuild(testing::rtfWithText);
  EXPECT_EQ(fromText.htmlBody(), std::nullopt);
  EXPECT_EQ(fromText.plainTextBody(), "Hello\r\n\r\nWorld");
}

TEST(OutlookMessageFile, PropertyValuesAndCodePages) {
  struct Case {
    // This text also selects the extra checks in the loop below: "stay bytes" and "time" are
    // searched for in it. Rewording such a case drops its check without a failure, and using
    // either phrase in another case adds one.
    const char* what;
    MsgProps props;
    std::uint16_t id;
    std::optional<std::string> text;
  };
  // An expected nullopt means that text() has nothing to give. In the first case the bytes CF F0
  // E8 become three Cyrillic letters through code page 1251; in the second, E9 still reads as an
  // accented e with no code page set, and the two trailing zeros are cut.
  const std::vector<Case> cases = {
      {"8-bit text in the message code page", MsgProps().int32(messageCodepage, 1251).string8(subject, "\xCF\xF0\xE8"),
       subject, "\xD0\x9F\xD1\x80\xD0\xB8"},
      {"8-bit text without code page, trailing zeros", MsgProps().string8(subject, Bytes("caf\xE9\0\0", 6)), subject,
       "caf\xC3\xA9"},
      {"the later of two entries wins", MsgProps().string8(subject, "eight").unicode(subject, u"sixteen"), subject,
       "sixteen"},
      {"a value stream without a fixed entry",
       MsgProps().streamOnly(subject, 0x001F, Bytes("h\0i\0", 4)), subject, "hi"},
      {"HTML bytes in the internet code page", MsgProps().int32(internetCodepage, 1252).binary(html, "<p>\xE9</p>"), html,
       "<p>\xC3\xA9</p>"},
      {"HTML bytes without code page stay bytes", MsgProps().binary(html, "<p>x</p>"), html, std::nullopt},
      {"a time of 0 is no property", MsgProps().time(deliveryTime, 0), deliveryTime, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CompoundFile file(testing::writeCompoundFile(c.props.nodes(32)).bytes);
    WorkMeter meter("test file", 1 << 20);
    // The 32 is the length of the header ahead of the entries in a top-level message's property
    // stream. It must equal the value given to nodes() above, or the entries would be read from
    // the wrong offset.
    const PSTProperties props = OutlookMessageFile::properties(file, 0, 32, std::nullopt, meter);
    EXPECT_EQ(props.text(c.id), c.text);
    if (std::string(c.what).find("stay bytes") != std::string::npos) {
      EXPECT_EQ(props.binary(html), "<p>x</p>");
    }
    if (std::string(c.what).find("time") != std::string::npos) {
      EXPECT_FALSE(props.value(deliveryTime));
    }
  }
}

TEST(OutlookMessageFile, AttachmentsThatCannotBeCarriedAreNamed) {
  MsgMessage m;
  m.props.unicode(subject, u"Attachments");
  MsgAttachment noData, byReference, oleObject, embedded, nameless;
  // Method 1 promises data in the file, but no attachData is set. With no long name either, the
  // report has to use attachFilename.
  noData.props.int32(attachMethod, 1).unicode(attachFilename, u"lost.bin");
  byReference.props.int32(attachMethod, 4)
      .unicode(attachLongFilename, u"plan.docx")
      .unicode(attachLongPathname, u"\\\\server\\share\\plan.docx");
  oleObject.props.int32(attachMethod, 6).unicode(attachLongFilename, u"chart");
  // The inner message's subject takes precedence over this name: the part is expected as "Visible
  // subject.eml".
  embedded.props.int32(attachMethod, 5).unicode(attachLongFilename, u"ignored.msg");
  MsgMessage inner;
  // The two leading control characters belong to the stored subject but must not reach the file
  // name.
  inner.props.unicode(subject, u"\u0001\u0002Visible subject").unicode(body, u"inner body");
  embedded.embedded.push_back(inner);
  // With neither a name nor an inner subject, the file name falls back to "attachment.eml".
  nameless.props.int32(attachMethod, 5);
  nameless.embedded.push_back(MsgMessage{});
  m.attachments = {noData, byReference, oleObject, embedded, nameless};

  const std::string raw = OutlookMessageFile::parse(testing::writeMsg(m).bytes).raw;
  EXPECT_NE(raw.find("X-Vellumbox-Missing-Attachment: \"lost.bin\"; could not be read from the source\r\n"),
            std::string::npos)
      << raw;
  EXPECT_NE(raw.find("\"plan.docx\"; attached by reference, not stored in the source: \\\\server\\share\\plan.docx"),
            std::string::npos);
  EXPECT_NE(raw.find("\"chart\"; an embedded OLE object, not converted"), std::string::npos);
  EXPECT_NE(raw.find("filename=\"Visible subject.eml\""), std::string::npos) << raw;
  EXPECT_NE(raw.find("filename=\"attachment.eml\""), std::string::npos) << raw;
  EXPECT_NE(raw.find("inner body"), std::string::npos);
}

// A chain of messages embedded in one another, each with a subject naming its level.
MsgMessage chain(int levels, int level = 0) {
  MsgMessage m;
  std::string name = "Level " + std::to_string(level);
  m.props.unicode(subject, std::u16string(name.begin(), name.end()));
  // The innermost message gets no attachment, which ends the recursion: chain(7) yields Level 0 to
  // Level 6.
  if (level + 1 < levels) {
    MsgAttachment a;
    a.props.int32(attachMethod, 5);
    a.embedded.push_back(chain(levels, level + 1));
    m.attachments.push_back(a);
  }
  return m;
}

TEST(OutlookMessageFile, EmbeddingDepthAndMessageBudgetHold) {
  // Levels 0 to 4 are rebuilt, that is the outer message and four below it. Level 6 disappears
  // together with Level 5, so only one missing attachment is reported. The subjects can be
  // searched for here because embedded messages stand in the outer text unencoded.
  const std::string deep = OutlookMessageFile::parse(testing::writeMsg(chain(7)).bytes).raw;
  EXPECT_NE(deep.find("Level 4"), std::string::npos);
  EXPECT_EQ(deep.find("Level 5"), std::string::npos);
  // The fifth level is not rebuilt, but the fourth names what it left out.
  EXPECT_EQ(count(deep, "X-Vellumbox-Missing-Attachment: \"attachment\"; could not be read from the source"), 1u);

  MsgMessage wide;
  wide.props.unicode(subject, u"Many");
  for (int i = 0; i < 300; ++i) {
    MsgAttachment a;
    a.props.int32(attachMethod, 5);
    a.embedded.push_back(MsgMessage{});
    wide.attachments.push_back(a);
  }
  const std::string raw = OutlookMessageFile::parse(testing::writeMsg(wide).bytes).raw;
  // 255 embedded messages and the outer one make 256. The other 45 of the 300 must each be
  // reported, so that none is lost without a trace.
  EXPECT_EQ(count(raw, "Content-Type: message/rfc822"), 255u);
  EXPECT_EQ(count(raw, "X-Vellumbox-Missing-Attachment: \"attachment\"; could not be read from the source"), 45u);
}

// Gives the exception text, or "no failure" when parse() returns, so that tests can compare
// outcomes as strings. The parse() overload used here takes no WorkMeter from the caller.
std::string failureOf(ByteView bytes) {
  try {
    OutlookMessageFile::parse(bytes);
  } catch (const std::exception& e) {
    return e.what();
  }
  return "no failure";
}

TEST(OutlookMessageFile, DamagedAndForeignFiles) {
  // The signature alone satisfies looksLikeMSG, so a true result does not promise that parse()
  // will succeed. Here parse() meets zeros where the header keeps its sector size exponent and
  // stops at 2^0.
  Bytes signatureOnly = testing::writeMsg(sampleMessage()).bytes.substr(0, 8) + Bytes(592, '\0');
  EXPECT_TRUE(OutlookMessageFile::looksLikeMSG(signatureOnly));
  EXPECT_EQ(failureOf(signatureOnly), "damaged: sector size 2^0");
  EXPECT_EQ(failureOf(testing::writeCompoundFile({testing::CFNode::stream("WordDocument", "x")}).bytes),
            "a compound file, but not an Outlook message");
  // The stream name is matched without regard to case. Its 32 zero bytes are a header with no
  // entries behind it, and even such an empty message is accepted.
  auto upper = testing::writeCompoundFile({testing::CFNode::stream("__PROPERTIES_VERSION1.0", Bytes(32, '\0'))});
  EXPECT_EQ(failureOf(upper.bytes), "no failure");

  // An attachment whose data stream leads outside the file is named, the rest is kept.
  MsgMessage m = sampleMessage(Bytes(5000, 'z'));
  auto layout = testing::writeMsg(m);
  const std::string path = "__attach_version1.0_#00000000/" + MsgProps::substreamName(attachData, 0x0102);
  // Offset 116 of a compound file directory entry holds the stream's start sector, and 120, used
  // in the tests below, its size. The new sector number lies far beyond the end of this small
  // file.
  layout.setEntry32(layout.entryNumber.at(path), 116, 0x00FFFFF0);
  const std::string raw = OutlookMessageFile::parse(layout.bytes).raw;
  EXPECT_NE(raw.find("\"figures.csv\"; could not be read from the source"), std::string::npos) << raw;
  EXPECT_NE(raw.find("Bob"), std::string::npos);

  // A cut file fails as damaged.
  EXPECT_NE(failureOf(layout.bytes.substr(0, 1024)).find("damaged"), std::string::npos);
}

TEST(OutlookMessageFile, StreamsSharingSectorsCannotMultiplyTheMessage) {
  MsgMessage m;
  m.props.unicode(subject, u"Shared");
  for (int i = 0; i < 10; ++i) {
    MsgAttachment a;
    // Only the first attachment has real bulk. The others are written with one byte and redirected
    // afterwards, so the file stays small while it claims ten times 20000 bytes.
    a.props.int32(attachMethod, 1).binary(attachData, i == 0 ? Bytes(20000, 'a') : Bytes("b"));
    m.attachments.push_back(a);
  }
  auto layout = testing::writeMsg(m);
  // Every other data stream claims the first one's size and sectors.
  const auto dataName = MsgProps::substreamName(attachData, 0x0102);
  const std::uint32_t first = layout.startSector.at("__attach_version1.0_#00000000/" + dataName);
  for (int i = 1; i < 10; ++i) {
    char storage[40];
    // Attachment storages are numbered with eight uppercase hex digits, and the result must match
    // the layout's key exactly, since at() throws on an unknown path.
    std::snprintf(storage, sizeof storage, "__attach_version1.0_#%08X/", i);
    layout.setEntry32(layout.entryNumber.at(storage + dataName), 116, first);
    layout.setEntry32(layout.entryNumber.at(storage + dataName), 120, 20000);
  }
  const std::string raw = OutlookMessageFile::parse(layout.bytes).raw;
  // Ten full copies would take more than 266,000 base64 characters (200,000 * 4 / 3). The bound is
  // tied to the file size, so shared sectors must not be paid out again for each stream.
  EXPECT_LT(raw.size(), 2 * layout.bytes.size());
  EXPECT_GE(count(raw, "X-Vellumbox-Missing-Attachment"), 8u);
}

// Streams of one file that all name the first body's sectors: as property substreams of
// the message, or as the bodies of embedded messages. Read once each, they fit; named
// sixteen times over, the file's work budget runs out.
TEST(OutlookMessageFile, EveryStreamReadIsChargedToTheFilesBudget) {
  const Bytes text(60000, 'x');
  const auto sharing = [&](bool embedded, int copies) {
    MsgMessage m;
    m.props.binary(body, text);
    for (int i = 0; i < copies; ++i) {
      if (!embedded) {
        // IDs from 0x8000 up collide with none of the constants above, so each copy becomes a
        // stream of its own.
        m.props.streamOnly(static_cast<std::uint16_t>(0x8000 + i), 0x0102, "b");
        continue;
      }
      MsgAttachment a;
      a.props.int32(attachMethod, 5);
      MsgMessage inner;
      inner.props.binary(body, "b");
      a.embedded.push_back(inner);
      m.attachments.push_back(a);
    }
    auto layout = testing::writeMsg(m);
    const std::string bodyName = MsgProps::substreamName(body, 0x0102);
    for (int i = 0; i < copies; ++i) {
      char path[80];
      if (embedded)
        std::snprintf(path, sizeof path, "__attach_version1.0_#%08X/__substg1.0_3701000D/%s", i, bodyName.c_str());
      else
        std::snprintf(path, sizeof path, "%s", MsgProps::substreamName(static_cast<std::uint16_t>(0x8000 + i), 0x0102).c_str());
      // Both fields have to change: the start sector alone would leave the size at one byte, and
      // hardly anything would be read from the shared sectors.
      layout.setEntry32(layout.entryNumber.at(path), 116, layout.startSector.at(bodyName));
      layout.setEntry32(layout.entryNumber.at(path), 120, static_cast<std::uint32_t>(text.size()));
    }
    return layout.bytes;
  };
  for (const bool embedded : {false, true}) {
    SCOPED_TRACE(embedded ? "embedded bodies" : "property substreams");
    // Sharing sectors is not an error in itself; nine reads of 60000 bytes stay within the default
    // budget.
    EXPECT_EQ(failureOf(sharing(embedded, 8)), "no failure");
    // 200 copies and the original ask for 201 * 60000 bytes, about 12 MB. The count stays below
    // the 255 embedded messages accepted in the test above, so it is the read budget that has to
    // stop the embedded case.
    const Bytes hostile = sharing(embedded, 200);
    // With an allowance of 0 the budget depends on the file size alone.
    WorkMeter meter("shared.msg", hostile.size(), {.factor = 16, .allowance = 0});
    try {
      OutlookMessageFile::parse(hostile, meter);
      // Reached only if parse() returns. The try block is used because the exception's input and
      // text are checked as well as its type.
      ADD_FAILURE() << "read whole";
    } catch (const WorkMeter::Exhausted& e) {
      EXPECT_EQ(e.input, "shared.msg");
      EXPECT_TRUE(std::string(e.what()).starts_with("shared.msg: stopped reading")) << e.what();
    }
    // The overload without a meter has to enforce a budget too, and its error names the input "the
    // message file" because it is given no file name.
    EXPECT_NE(failureOf(hostile).find("the message file: stopped reading"), std::string::npos);
  }
}

TEST(OutlookMessageFile, EMLReaderImportsMsgFilesByDefault) {
  testing::ScratchFolder dir;
  dir.write("mail/a.eml", "Subject: plain\r\n\r\nx\r\n");
  dir.write("mail/b.msg", testing::writeMsg(sampleMessage()).bytes);
  std::vector<SourceMessage> messages;
  std::vector<std::string> unreadable;
  EMLReader(dir / "mail", true, EMLReader::messageFileExtensions())
      .forEachMessage(
          [&](SourceMessage&& m) {
            messages.push_back(std::move(m));
            return true;
          },
          [&](const std::string& text) { unreadable.push_back(text); });
  EXPECT_TRUE(unreadable.empty());
  ASSERT_EQ(messages.size(), 2u);
  // The second message is the one from b.msg. Its seen flag comes from messageFlags 1 and its date
  // from deliveryTime, so both must pass from the parsed file into the SourceMessage.
  EXPECT_EQ(messages[1].origin, MessageOrigin::reconstructed);
  EXPECT_EQ(messages[1].reconstructedFrom, "msg");
  EXPECT_EQ(messages[1].flags, MessageFlagSet{MessageFlag::seen});
  EXPECT_EQ(messages[1].internalDate->secondsSince1970, 1709647629);
  EXPECT_NE(messages[1].raw.find("figures.csv"), std::string::npos);
}

// Independent tools: a message laid out as a folder of streams and packed by
// "gsf createole" is read by us; the file our writer makes is read by "msgconvert".
TEST(OutlookMessageFile, IndependentToolsAgree) {
  testing::ScratchFolder dir;
  // A lambda cannot refer to itself by name, so it receives itself as the first argument. Storages
  // become directories and streams become files, the shape gsf packs from.
  auto writeTree = [&](auto& self, const std::vector<testing::CFNode>& nodes, const std::filesystem::path& at) -> void {
    std::filesystem::create_directories(at);
    for (const auto& n : nodes) {
      if (n.storage)
        self(self, n.children, at / n.name);
      else
        std::ofstream(at / n.name, std::ios::binary) << n.data;
    }
  };
  const auto nodes = sampleMessage().nodes(32);
  writeTree(writeTree, nodes, dir / "tree");
  std::string command = "cd '" + (dir / "tree").string() + "' && gsf createole '" + (dir / "gsf.msg").string() + "'";
  // Only the top-level names are listed; the attachment and recipient folders bring their contents
  // along.
  for (const auto& n : nodes) command += " '" + n.name + "'";
  std::string output;
  // A non-zero exit fails the test instead of skipping it, so gsf and msgconvert have to be
  // installed. Their error output is captured for the failure message.
  ASSERT_EQ(testing::runCommand(command + " 2>&1", &output), 0) << output;
  std::ifstream in(dir / "gsf.msg", std::ios::binary);
  const Bytes packed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto ours = OutlookMessageFile::parse(testing::writeMsg(sampleMessage()).bytes);
  // The two containers come from different writers, so equal text shows that the result depends on
  // the streams and not on how one writer arranges them.
  EXPECT_EQ(OutlookMessageFile::parse(packed).raw, ours.raw);

  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before msgconvert opens it.
  std::ofstream(dir / "ours.msg", std::ios::binary) << testing::writeMsg(sampleMessage()).bytes;
  ASSERT_EQ(testing::runCommand("cd '" + dir.path().string() + "' && msgconvert ours.msg 2>&1", &output), 0)
      << output;
  // msgconvert writes its result into the working directory, which is why the command changes to
  // the scratch folder first.
  const std::string converted = testing::readText(dir / "ours.eml");
  EXPECT_NE(converted.find("figures.csv"), std::string::npos) << converted;
  EXPECT_NE(converted.find("From: Ann Example"), std::string::npos) << converted;
  EXPECT_NE(converted.find("See attached."), std::string::npos) << converted;
}

}  // namespace
}  // namespace vb
