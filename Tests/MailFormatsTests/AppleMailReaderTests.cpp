/*
 * Checks how Apple Mail message files are parsed and how a folder of them is walked. The EMLX
 * tests build a count line, a message and a property list in memory and pass them through
 * parsedEMLX. The list comes as XML, as binary converted by the external plistutil program, or as
 * binary put together byte by byte in bplist when it has to be malformed. The AppleMailReader
 * tests write files into scratch folders of their own, run walk over a reader, and compare folder
 * paths, flags, dates and the list of unreadable files.
 */
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "ImportTestSupport.h"
#include "MailFormats/Import/AppleMailReader.h"
#include "MailFormats/Import/EMLX.h"
#include "MailFormats/Import/SourceDetector.h"

extern char** environ;

namespace vb {
namespace {

namespace fs = std::filesystem;
using F = MessageFlag;
using testing::ScratchFolder;
using testing::walk;

// A fresh meter sized to the data for every call, so no case uses up work that the next one needs.
std::optional<EMLX::Parsed> parsedEMLX(ByteView data) {
  WorkMeter meter("a.emlx", data.size());
  return EMLX::parse(data, meter);
}

// The members go into the top-level dict as they are. Nothing is escaped, so a caller writes &lt;
// for an angle bracket inside a string.
std::string xmlPlist(const std::string& members) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
         "<plist version=\"1.0\">\n<dict>\n" +
         members + "</dict>\n</plist>\n";
}

// The same property list in Apple's binary form, written by plistutil.
std::string binaryPlist(const std::string& xml) {
  // Any failure gives an empty string, which the caller has to check for, as no assertion is made
  // in here.
  ScratchFolder folder("plist");
  const fs::path in = folder.write("in.plist", xml), out = folder / "out.plist";
  // argv points into these strings, so args must not grow or go away before the child is started.
  std::vector<std::string> args{"plistutil", "-i", in.string(), "-o", out.string(), "-f", "bin"};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  // posix_spawnp finds the end of the arguments by this null pointer.
  argv.push_back(nullptr);
  pid_t pid = 0;
  // The result is an error number, so anything but 0 means there is no child to wait for.
  if (::posix_spawnp(&pid, "plistutil", nullptr, nullptr, argv.data(), environ) != 0) return {};
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A child ended by a signal has no exit status, hence WIFEXITED comes before WEXITSTATUS.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
  return testing::readText(out);
}

// The count covers the message's bytes only, not the list behind it: kMessage is 22 bytes long and
// gets the line "22".
std::string emlx(const std::string& message, const std::string& plist) {
  return std::to_string(message.size()) + "\n" + message + plist;
}

const std::string kMessage = "Subject: hi\r\n\r\nHello\r\n";

TEST(EMLX, CountLine) {
  struct Case {
    std::string data;
    std::optional<std::string> message;  // nothing: no result
  };
  // Spaces around the number, a plus sign and a carriage return before the line feed are accepted.
  // A minus sign, other characters, a number beyond 64 bits or a missing line feed gives no result
  // at all. A count of 0 is different: it gives a result whose message is empty. In "+12" the
  // bytes after the twelfth, "tail", belong to neither the message nor a readable list.
  const std::vector<Case> cases{
      {"5\nHello", "Hello"},
      {" 12 \r\nHello world!", "Hello world!"},
      {"+12\nHello world!tail", "Hello world!"},
      {"0\n", ""},
      {"1000\n" + std::string(400, 'x'), std::string(400, 'x')},  // cut short: runs to the end
      {"-1\nHello", std::nullopt},
      {"12a\nHello", std::nullopt},
      {"+-1\nHello", std::nullopt},
      {"99999999999999999999\nHello", std::nullopt},
      {"5 Hello", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    auto parsed = parsedEMLX(c.data);
    // Must stop the test on a mismatch, since the lines below dereference both optionals. The data
    // is shortened because one case is 400 letters long.
    ASSERT_EQ(parsed.has_value(), c.message.has_value()) << c.data.substr(0, 24);
    if (!parsed) continue;
    EXPECT_EQ(parsed->message, *c.message);
    EXPECT_TRUE(parsed->plist.empty());
    EXPECT_TRUE(parsed->flags.empty());
    EXPECT_FALSE(parsed->dateReceived);
    EXPECT_FALSE(parsed->remoteID);
  }
}

TEST(EMLX, PropertyListInXMLAndBinaryForm) {
  // 65 is 64 + 1, which must come out as draft and seen together.
  const std::string xml = xmlPlist(
      "<key>flags</key><integer>65</integer>\n"
      "<key>date-received</key><real>1600000000.5</real>\n"
      "<key>remote-id</key><string>4711</string>\n"
      "<key>conversation-id</key><integer>3</integer>\n"
      "<key>nested</key><array><data>AAE=</data><true/></array>\n");
  const std::string binary = binaryPlist(xml);
  // Without this check a missing or failing plistutil would show up further down as a parser that
  // reads no flags.
  ASSERT_EQ(binary.substr(0, 6), "bplist") << "plistutil did not write a binary property list";
  for (const std::string& plist : {xml, binary}) {
    auto parsed = parsedEMLX(emlx(kMessage, plist));
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->message, kMessage);
    EXPECT_EQ(parsed->flags, (MessageFlagSet{F::seen, F::draft}));
    // Half a second has an exact binary form, so the two dates can be compared for plain equality.
    EXPECT_EQ(parsed->dateReceived, Date{1600000000.5});
    EXPECT_EQ(parsed->remoteID, "4711");
    // All five pairs stay in the list, including the three that were also read into fields of
    // their own.
    EXPECT_EQ(parsed->plist.size(), 5u);
    EXPECT_EQ(parsed->plist.at("conversation-id").value, (PropertyListValue{std::int64_t{3}}.value));
    const auto& nested = std::get<PropertyListValue::Array>(parsed->plist.at("nested").value);
    ASSERT_EQ(nested.size(), 2u);
    // The length is given because the first byte is a NUL, which would otherwise end the literal
    // at once.
    EXPECT_EQ(std::get<PropertyListValue::Data>(nested[0].value).bytes, std::string("\0\1", 2));
  }
}

TEST(EMLX, FlagsDatesAndIdentifiers) {
  struct Case {
    std::string members;
    MessageFlagSet flags;
    std::optional<Date> date;
    std::optional<std::string> id;
  };
  // Flag bits add up: 12 is 8 + 4 and sets two flags, while 16 sets none. A value of the wrong
  // type is passed over, as is a date of zero or below. The identifier is remote-id if that is a
  // string, else message-id, whichever of the two comes first in the list.
  const std::vector<Case> cases{
      {"<key>flags</key><integer>2</integer>", {F::answered}, {}, {}},
      {"<key>flags</key><integer>12</integer>", {F::flagged, F::deleted}, {}, {}},
      {"<key>flags</key><integer>16</integer>", {}, {}, {}},
      {"<key>flags</key><string>1</string>", {}, {}, {}},
      {"<key>date-received</key><integer>1234</integer>", {}, Date{1234}, {}},
      {"<key>date-received</key><integer>0</integer>", {}, {}, {}},
      {"<key>date-received</key><integer>-5</integer>", {}, {}, {}},
      {"<key>date-received</key><string>1234</string>", {}, {}, {}},
      {"<key>remote-id</key><integer>4711</integer><key>message-id</key><string>&lt;a@b&gt;</string>", {}, {}, "<a@b>"},
      {"<key>message-id</key><string>m</string><key>remote-id</key><string>r</string>", {}, {}, "r"},
  };
  for (const Case& c : cases) {
    auto parsed = parsedEMLX(emlx(kMessage, xmlPlist(c.members)));
    ASSERT_TRUE(parsed) << c.members;
    EXPECT_EQ(parsed->flags, c.flags) << c.members;
    EXPECT_EQ(parsed->dateReceived, c.date) << c.members;
    EXPECT_EQ(parsed->remoteID, c.id) << c.members;
  }
}

TEST(EMLX, DamagedOrForeignPropertyListsReadAsEmpty) {
  std::string deep;
  for (int i = 0; i < 200; ++i) deep += "<array>";
  for (int i = 0; i < 200; ++i) deep += "</array>";
  // Plain text, XML cut off before its dict opens, an array at the top, 200 nested arrays, and a
  // binary header with two bytes behind it. The nested list also holds a valid flags key, yet that
  // must not be kept: a list is taken whole or not at all, and the message survives either way.
  for (const std::string& plist :
       {std::string("not a property list"), xmlPlist("<key>flags</key><integer>1</integer>").substr(0, 150),
        std::string("<plist version=\"1.0\"><array><integer>1</integer></array></plist>"),
        xmlPlist("<key>x</key>" + deep + "<key>flags</key><integer>1</integer>"), std::string("bplist00\xff\xff", 10)}) {
    auto parsed = parsedEMLX(emlx(kMessage, plist));
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->message, kMessage);
    EXPECT_TRUE(parsed->plist.empty());
    EXPECT_TRUE(parsed->flags.empty());
  }
}

// A binary property list of the given objects (each a marker and its bytes), with
// two-byte offsets and one-byte references; object 0 is the top.
std::string bplist(const std::vector<std::string>& objects, std::uint64_t top = 0, std::uint64_t objectCount = 0) {
  std::string out = "bplist00";
  std::vector<std::size_t> offsets;
  for (const auto& object : objects) {
    // Offsets count from the start of the data, so the first object lies at 8, just behind the
    // header.
    offsets.push_back(out.size());
    out += object;
  }
  const std::size_t table = out.size();
  // High byte first. Two bytes reach 65,535, so every object has to start below that; a very long
  // one belongs at the end.
  for (std::size_t offset : offsets) {
    out += static_cast<char>(offset >> 8);
    out += static_cast<char>(offset & 0xFF);
  }
  // The trailer is 32 bytes: six unused ones, the two sizes, then three 64-bit numbers for object
  // count, top object and table position.
  out += std::string(6, '\0');
  out += '\x02';  // offset size
  out += '\x01';  // reference size
  const auto big64 = [&](std::uint64_t v) {
    for (int i = 7; i >= 0; --i) out += static_cast<char>(v >> (8 * i));
  };
  // An objectCount of 0 means the true count. Another number makes the trailer disagree with the
  // table, as 400 does in a case below.
  big64(objectCount ? objectCount : objects.size());
  big64(top);
  big64(table);
  return out;
}

// The low four bits of the marker hold the length in UTF-16 units, so text must stay below 15
// units. Six units give 0x66 and twelve bytes, high byte first.
std::string utf16Object(const std::u16string& text) {
  std::string out(1, static_cast<char>(0x60 | text.size()));
  for (char16_t c : text) out += {static_cast<char>(c >> 8), static_cast<char>(c & 0xFF)};
  return out;
}

TEST(EMLX, HostileBinaryPropertyListsNeverAbort) {
  // A UTF-16 key and a value holding U+0000 once made the old reader abort the process.
  const std::string nulInKeyAndValue = bplist({
      "\xD3\x01\x02\x03\x04\x05\x06",  // {key 1: 4, key 2: 5, key 3: 6}
      utf16Object(std::u16string(u"fl\0ags", 6)), "\x55" "flags", "\x59remote-id", "\x10\x01", "\x10\x41",
      utf16Object(std::u16string(u"a\0\u00e9", 3)),
  });
  auto parsed = parsedEMLX(emlx(kMessage, nulInKeyAndValue));
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->message, kMessage);
  // The flags key is object 2 and its value object 5, 0x41 or 65. The key with the NUL inside has
  // the value 1 and must not be mistaken for it.
  EXPECT_EQ(parsed->flags, (MessageFlagSet{F::seen, F::draft}));
  // Three UTF-16 units become four bytes, as U+00E9 takes two in UTF-8.
  EXPECT_EQ(parsed->remoteID, std::string("a\0\xC3\xA9", 4));
  EXPECT_EQ(parsed->plist.count(std::string("fl\0ags", 6)), 1u);

  // One string of 60,000 bytes named 250 times would unpack to 15 MB.
  std::string sharing("\xAF\x11\x00\xFA", 4);  // an array of 250 references
  // Each reference names object 3, the long string placed last in the list built below.
  sharing += std::string(250, '\x03');
  // 0x5F says that the length follows as an integer, and 0x11 that this integer has two bytes:
  // 0xEA60 is 60,000.
  const std::string shared = "\x5F\x11\xEA\x60" + std::string(60000, 's');
  std::string oneString = bplist({"\xD1\x01\x02", "\x55" "flags", "\x10\x01"});

  struct Case {
    const char* what;
    std::string plist;
  };
  // Every list here must read as empty without costing the message. The array inside itself is
  // object 2 with a single reference to object 2, and the overlong string announces 0x7FFF, or
  // 32,767, bytes. Several cases hold a good flags pair next to the damage, so a parser that kept
  // what it had read so far would fail.
  const std::vector<Case> unreadable{
      {"key that is no string", bplist({"\xD1\x01\x02", "\x10\x01", "\x10\x02"})},
      {"array inside itself", bplist({"\xD1\x01\x02", "\x55" "flags", "\xA1\x02"})},
      {"reference past the objects", bplist({"\xD1\x01\x05", "\x55" "flags"})},
      {"more objects than the table holds", bplist({"\xD1\x01\x02", "\x55" "flags", "\x10\x01"}, 0, 400)},
      {"top object past the objects", bplist({"\xD1\x01\x02", "\x55" "flags", "\x10\x01"}, 7)},
      {"string longer than the data", bplist({"\xD1\x01\x02", "\x5F\x11\x7F\xFF", "\x10\x01"})},
      {"UID and null markers", bplist({"\xD2\x01\x02\x03\x04", "\x51x", "\x51y", "\x80\x01", std::string(1, '\0')})},
      {"one string shared 250 times", bplist({"\xD1\x01\x02", "\x55" "flags", sharing, shared})},
      {"cut short", oneString.substr(0, oneString.size() - 1)},
      {"XML declaring an entity",
       "<?xml version=\"1.0\"?><!DOCTYPE plist [<!ENTITY a \"aaaa\">]><plist><dict><key>flags</key>"
       "<integer>1</integer></dict></plist>"},
      {"XML with a key but no value", xmlPlist("<key>flags</key><integer>1</integer><key>x</key>")},
  };
  for (const Case& c : unreadable) {
    auto result = parsedEMLX(emlx(kMessage, c.plist));
    ASSERT_TRUE(result) << c.what;
    EXPECT_EQ(result->message, kMessage) << c.what;
    EXPECT_TRUE(result->plist.empty()) << c.what;
    EXPECT_TRUE(result->flags.empty()) << c.what;
  }
  // The same builder's undamaged list does read, so the empty results above come from the damage
  // and not from bplist.
  auto plain = parsedEMLX(emlx(kMessage, oneString));
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->flags, MessageFlagSet{F::seen});
}

// A store as Apple Mail lays it out, below a version folder.
struct Store {
  // Has to be declared before v10, which is built from it.
  ScratchFolder folder{"applemail"};
  fs::path v10 = folder / "Mail" / "V10";

  fs::path add(const std::string& relative, const std::string& bytes) {
    return folder.write("Mail/V10/" + relative, bytes);
  }
};

// A folder path is made of the .mbox names without their ending, leaving out the account and
// Data/Messages: Work.mbox/Projects.mbox becomes "Work/Projects".
TEST(AppleMailReader, WalksTheStoreWithMailboxPathsFlagsAndIdentifiers) {
  Store store;
  const std::string account = "1A2B-ACCOUNT/";
  store.add(account + "INBOX.mbox/Data/Messages/9.emlx",
            emlx("Subject: nine\r\n\r\n9\r\n", xmlPlist("<key>flags</key><integer>1</integer>"
                                                       "<key>date-received</key><integer>1700000000</integer>")));
  store.add(account + "INBOX.mbox/Data/Messages/10.emlx", emlx("Subject: ten\r\n\r\n10\r\n", ""));
  store.add(account + "Work.mbox/Projects.mbox/Data/Messages/12.partial.emlx",
            emlx("Subject: partial\r\n\r\n", xmlPlist("<key>remote-id</key><string>77</string>")));
  store.add(account + "Work.mbox/Projects.mbox/Data/Messages/12.emlx", emlx("Subject: whole\r\n\r\n", ""));
  // Neither the upper-case ending nor the hidden file is counted or read.
  store.add(account + "INBOX.mbox/Data/Messages/5.EMLX", emlx("Subject: upper\r\n\r\n", ""));
  store.add(account + "INBOX.mbox/Data/Messages/.hidden.emlx", emlx("Subject: hidden\r\n\r\n", ""));
  store.add(account + "INBOX.mbox/Data/Messages/broken.emlx", "no count line");
  // A folder named like a message file is counted in the estimate, then reported as unreadable by
  // the walk.
  fs::create_directories(store.v10 / account / "INBOX.mbox/Data/Messages/folder.emlx");

  AppleMailReader reader(store.v10, true);
  EXPECT_EQ(reader.displayName(), "Apple Mail: V10");
  EXPECT_EQ(reader.estimatedCount(), 6);  // 10, 9, broken, folder.emlx, 12, 12.partial
  auto result = walk(reader);
  std::vector<std::string> seen;
  for (const auto& m : result.messages) seen.push_back(m.folderPath + " " + *m.sourceIdentifier);
  // Names are ordered as text, so 10 comes before 9. The identifier is the number in the file name
  // unless the list has its own, as 77 for 12.partial.emlx.
  EXPECT_EQ(seen, (std::vector<std::string>{"INBOX 10", "INBOX 9", "Work/Projects 12", "Work/Projects 77"}));
  ASSERT_EQ(result.messages.size(), 4u);
  EXPECT_EQ(result.messages[1].flags, MessageFlagSet{F::seen});
  EXPECT_EQ(result.messages[1].internalDate, Date{1700000000});
  EXPECT_FALSE(result.messages[0].internalDate);  // no fallback to the file's dates
  EXPECT_EQ(result.messages[0].raw, "Subject: ten\r\n\r\n10\r\n");
  EXPECT_EQ(result.messages[0].originPath, (store.v10 / account / "INBOX.mbox/Data/Messages/10.emlx").string());
  // A file that can't be read is listed with its path and a reason, and the walk goes on to the
  // others.
  ASSERT_EQ(result.unreadable.size(), 2u);
  EXPECT_EQ(result.unreadable[0], (store.v10 / account / "INBOX.mbox/Data/Messages/broken.emlx").string() +
                                      ": not a message Apple Mail wrote");
  EXPECT_NE(result.unreadable[1].find("folder.emlx: "), std::string::npos);

  // With false the .partial file is left out, which turns 6 into 5.
  AppleMailReader wholeOnly(store.v10, false);
  EXPECT_EQ(wholeOnly.estimatedCount(), 5);

  // A chosen .mbox folder gives its messages the name of their parent folder.
  auto chosen = walk(AppleMailReader(store.v10 / account / "INBOX.mbox", true));
  ASSERT_EQ(chosen.messages.size(), 2u);
  EXPECT_EQ(chosen.messages[0].folderPath, "Messages");

  // Stopping on the first message reads no further file.
  EXPECT_EQ(walk(reader, 1).messages.size(), 1u);
}

TEST(AppleMailReader, ASingleChosenFileKeepsOnlyItsMessage) {
  ScratchFolder folder("applemail-single");
  const fs::path chosen = folder.write("9.emlx", emlx(kMessage, xmlPlist("<key>flags</key><integer>1</integer>"
                                                                          "<key>date-received</key><integer>1700000000</integer>")));
  // A file named so that holds a plain message is taken as it is.
  const fs::path plain = folder.write("plain.emlx", kMessage);
  for (const auto& [file, flags, date] : {std::tuple{chosen, MessageFlagSet{F::seen}, std::optional(Date{1700000000})},
                                          std::tuple{plain, MessageFlagSet{}, std::optional<Date>()}}) {
    SCOPED_TRACE(file.string());
    // The importer is picked by SourceDetector from the path, so the choice of reader is tested
    // along with the reading.
    auto result = walk(*SourceDetector::importer(file));
    ASSERT_EQ(result.messages.size(), 1u);
    EXPECT_EQ(result.messages[0].raw, kMessage);
    EXPECT_EQ(result.messages[0].flags, flags);
    // No date is expected for the plain file, and whatever it reports is left unchecked.
    if (date) EXPECT_EQ(result.messages[0].internalDate, date);
    EXPECT_TRUE(result.unreadable.empty());
  }
}

TEST(AppleMailReader, NoMessageFilesIsUnsupported) {
  ScratchFolder folder("applemail-empty");
  AppleMailReader reader(folder.path(), true);
  // Asking for the estimate of an empty folder does not throw; the error comes from the walk.
  EXPECT_EQ(reader.estimatedCount(), 0);
  try {
    walk(reader);
    // Reached only if walk returns normally.
    FAIL() << "expected ImportError";
  } catch (const ImportError& error) {
    EXPECT_EQ(error.kind, ImportError::Kind::unsupported);
    EXPECT_EQ(error.path, folder.path().string());
  }
}

// A message file hard-linked into a second mailbox is read under each name, as a copy
// would be; links leading out of the store are not followed, nor loops.
TEST(AppleMailReader, HardLinksAreReadUnderEachNameAndLinksOutOfTheStoreNot) {
  Store store;
  ScratchFolder outside("applemail-outside");
  outside.write("Secret.mbox/1.emlx", emlx("Subject: outside\r\n\r\n", ""));
  const fs::path inside = store.add("A/INBOX.mbox/2.emlx", emlx("Subject: inside\r\n\r\n", ""));
  fs::create_directories(store.v10 / "A" / "Work.mbox");
  fs::create_hard_link(inside, store.v10 / "A" / "Work.mbox" / "2.emlx");
  // The message behind this link must not appear, which the count of 2 below confirms.
  fs::create_directory_symlink(outside.path(), store.v10 / "A" / "Elsewhere");
  fs::create_directory_symlink(store.v10, store.v10 / "A" / "INBOX.mbox" / "Loop");  // back up the tree
  const AppleMailReader reader(store.v10, true);
  // Two names of one file count as two messages, so files must not be merged by their identity on
  // disk.
  EXPECT_EQ(reader.estimatedCount(), 2);
  auto result = walk(reader);
  ASSERT_EQ(result.messages.size(), 2u);
  EXPECT_EQ(result.messages[0].folderPath, "INBOX");
  EXPECT_EQ(result.messages[1].folderPath, "Work");
  EXPECT_EQ(result.messages[1].raw, "Subject: inside\r\n\r\n");
}

TEST(AppleMailReader, LocatesTheNewestStoreVersion) {
  using Kind = AppleMailReader::MailStoreStatus::Kind;
  ScratchFolder home("applemail-home");
  const fs::path mail = home / "Library/Mail";
  EXPECT_EQ(AppleMailReader::locateMailStore(mail).kind, Kind::noMailStore);
  // Neither name has a number after the V, and both are plain files, so there is still no store.
  home.write("Library/Mail/Vx", "");
  home.write("Library/Mail/V", "");
  EXPECT_EQ(AppleMailReader::locateMailStore(mail).kind, Kind::noMailStore);
  // Versions are compared as numbers: as text, V9 would come after V10.
  for (const char* version : {"V2", "V10", "V9"}) home.write(std::string("Library/Mail/") + version + "/x", "");
  EXPECT_EQ(AppleMailReader::locateMailStore(mail), (AppleMailReader::MailStoreStatus{Kind::found, mail / "V10"}));
  // An empty V11 is still the newest version. It is reported as accessDenied, with no falling back
  // to the readable V10.
  fs::create_directories(mail / "V11");
  EXPECT_EQ(AppleMailReader::locateMailStore(mail),
            (AppleMailReader::MailStoreStatus{Kind::accessDenied, mail / "V11"}));
  EXPECT_FALSE(AppleMailReader::locateMailStore(mail).folder());
}

}  // namespace
}  // namespace vb
