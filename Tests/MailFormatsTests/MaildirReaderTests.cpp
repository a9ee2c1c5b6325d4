/*
 * Checks how MaildirReader finds the mailboxes of a Maildir tree, reads their messages and reports
 * what it cannot read. One test compares against the checked-in fixture tree; the others build
 * scratch folders with makeMaildir and write files into them. Messages and unreadable reports
 * mostly come back through walk, which runs the reader to its end or to a limit. The last test
 * calls the name parsers timestamp and flags directly, with no folder behind them.
 */
#include <gtest/gtest.h>
#include <dirent.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

#include "ImportTestSupport.h"
#include "MailFormats/Import/MaildirReader.h"

namespace vb {
namespace {

namespace fs = std::filesystem;
using F = MessageFlag;
using testing::importFixture;
using testing::ScratchFolder;
using testing::walk;

// Keeps just the mailbox paths, in the entries' order, so that a comparison checks the order as
// well as the names.
std::vector<std::string> folders(const std::vector<MaildirReader::Entry>& entries) {
  std::vector<std::string> out;
  for (const auto& e : entries) out.push_back(e.folder);
  return out;
}

// Makes both subfolders because the reader wants both: a folder with "cur" alone is no Maildir, as
// NoMaildirIsUnsupported shows. Missing parents are created too, so "Locked/Inner" works in one
// call.
void makeMaildir(const fs::path& dir) {
  fs::create_directories(dir / "cur");
  fs::create_directories(dir / "new");
}

// The mailboxes below the fixture's root, in the order its folder listing gives them.
std::vector<std::string> mailboxesInListingOrder(const fs::path& root) {
  // Maps a directory name to the mailboxes it brings. A leading dot is dropped and further dots
  // divide levels, so ".Work.Projects" becomes "Work/Projects". "Archive" is a Maildir with
  // another below it, while "Old" is none itself and merely leads to "Old/Mail".
  const std::map<std::string, std::vector<std::string>> mailboxesOf = {{".Sent", {"Sent"}},
                                                                      {".Work.Projects", {"Work/Projects"}},
                                                                      {"Archive", {"Archive", "Archive/2019"}},
                                                                      {"Old", {"Old/Mail"}}};
  // The root's own mailbox comes first whatever the listing order is.
  std::vector<std::string> out{"INBOX"};
  DIR* dir = ::opendir(root.c_str());
  // If opendir fails, entry is null at once and the result is "INBOX" alone, which then fails the
  // comparison in the test. Names not in the map, such as "cur" or "..", are passed over.
  while (dirent* entry = dir ? ::readdir(dir) : nullptr)
    if (auto found = mailboxesOf.find(entry->d_name); found != mailboxesOf.end())
      out.insert(out.end(), found->second.begin(), found->second.end());
  if (dir) ::closedir(dir);
  return out;
}

TEST(MaildirReader, MaildirPlusPlusTree) {
  MaildirReader reader(importFixture("maildir"), true);
  EXPECT_EQ(reader.displayName(), "Maildir: maildir");
  // Mailboxes are taken as the folder lists them, not sorted; a folder's own Maildirs follow it.
  const std::vector<std::string> mailboxes = mailboxesInListingOrder(importFixture("maildir"));
  EXPECT_EQ(folders(reader.maildirs()), mailboxes);
  // Three files in INBOX and two in each of the five other mailboxes: 3 + 5 * 2 = 13.
  EXPECT_EQ(reader.estimatedCount(), 13);

  auto result = walk(reader);
  EXPECT_TRUE(result.unreadable.empty());
  std::vector<std::string> order;
  for (const auto& m : result.messages) order.push_back(m.folderPath + " " + *m.sourceIdentifier);
  // Within a mailbox, "cur" then "new", each in name order.
  const std::map<std::string, std::vector<std::string>> filesOf = {
      {"INBOX", {"1000000000.M1P1.host:2,RS", "1000000001.M2P1.host:2,PFSSF", "1000000002.M3P1.host"}},
      {"Sent", {"1000000003.M4P1.host:2,S", "1000000004.M5P1.host"}},
      {"Work/Projects", {"1000000005.M6P1.host:2,DT", "1000000006.M7P1.host"}},
      {"Archive", {"1000000010.M10P1.host:2,", "1000000011.M11P1.host"}},
      {"Archive/2019", {"1000000012.M12P1.host:2,S", "1000000013.M13P1.host"}},
      {"Old/Mail", {"1000000014.M14P1.host:2,R", "1000000015.M15P1.host"}}};
  std::vector<std::string> expected;
  // The expected order is put together from the live listing, since readdir promises no order and
  // it can differ between file systems. A mailbox missing from filesOf makes at() throw.
  for (const std::string& mailbox : mailboxes)
    for (const std::string& file : filesOf.at(mailbox)) expected.push_back(mailbox + " " + file);
  EXPECT_EQ(order, expected);
  // Stops here on a wrong count, because the lines below index into the list. INBOX comes first,
  // so indices 0 to 2 are fixed; messages of other mailboxes have to be looked up by name.
  ASSERT_EQ(result.messages.size(), 13u);
  EXPECT_EQ(result.messages[0].flags, (MessageFlagSet{F::answered, F::seen}));
  // From the suffix "PFSSF": repeated letters count once and P sets no flag, which leaves F and S.
  EXPECT_EQ(result.messages[1].flags, (MessageFlagSet{F::flagged, F::seen}));
  // This file lies in "new" and has no suffix; its place alone makes it recent.
  EXPECT_EQ(result.messages[2].flags, MessageFlagSet{F::recent});
  const auto named = [&](const std::string& id) {
    for (const auto& m : result.messages)
      if (m.sourceIdentifier == id) return m.flags;
    // The failure has to be recorded here, as the empty set returned next is also the right answer
    // for the name that ends in "2,".
    ADD_FAILURE() << id << " not read";
    return MessageFlagSet{};
  };
  EXPECT_EQ(named("1000000005.M6P1.host:2,DT"), (MessageFlagSet{F::draft, F::deleted}));
  EXPECT_EQ(named("1000000010.M10P1.host:2,"), MessageFlagSet{});
  EXPECT_EQ(result.messages[0].raw, "Subject: inbox one\n\n1\n");
  EXPECT_EQ(result.messages[0].originPath, (importFixture("maildir") / "cur" / "1000000000.M1P1.host:2,RS").string());
  EXPECT_EQ(result.messages[0].origin, MessageOrigin::received);

  // Without recursion just the root's own three messages remain.
  MaildirReader flat(importFixture("maildir"), false);
  EXPECT_EQ(folders(flat.maildirs()), std::vector<std::string>{"INBOX"});
  EXPECT_EQ(walk(flat).messages.size(), 3u);
}

TEST(MaildirReader, NoMaildirIsUnsupported) {
  ScratchFolder dir;
  // The scratch root has neither subfolder and "only-cur" lacks "new", so there is no Maildir with
  // or without recursion. The estimate answers 0 quietly; it is the walk that throws.
  fs::create_directories(dir / "only-cur/cur");
  for (bool recursive : {true, false}) {
    MaildirReader reader(dir.path(), recursive);
    EXPECT_EQ(reader.estimatedCount(), 0);
    try {
      walk(reader);
      FAIL();
    } catch (const ImportError& e) {
      EXPECT_EQ(e.kind, ImportError::Kind::unsupported);
      EXPECT_EQ(std::string(e.what()), "Unsupported mail source at " + dir.path().string());
    }
  }
}

TEST(MaildirReader, BadItemsAreReportedAndTheWalkGoesOn) {
  ScratchFolder dir;
  makeMaildir(dir.path());
  dir.write("cur/1.a:2,S", "Subject: a\n\na\n");
  fs::create_directories(dir / "cur/2.folder");            // a folder where a file belongs
  ASSERT_EQ(::mkfifo((dir / "cur/3.fifo").c_str(), 0600), 0);  // never blocks the walk
  dir.write("cur/4.empty", "");                             // handed on, for the import to name it
  dir.write("cur/.DS_Store", "junk");                       // hidden: skipped, still counted
  dir.write("new/5.b", "Subject: b\n\nb\n");
  MaildirReader reader(dir.path(), true);
  // The estimate counts names without judging them: five in "cur" and one in "new". Of these six,
  // three are delivered, two are reported and the hidden one is passed over without a report.
  EXPECT_EQ(reader.estimatedCount(), 6);
  auto result = walk(reader);
  ASSERT_EQ(result.messages.size(), 3u);
  EXPECT_EQ(result.messages[0].sourceIdentifier, "1.a:2,S");
  EXPECT_EQ(result.messages[1].sourceIdentifier, "4.empty");
  EXPECT_EQ(result.messages[2].sourceIdentifier, "5.b");
  EXPECT_EQ(result.unreadable, (std::vector<std::string>{(dir / "cur/2.folder").string() + ": Is a directory",
                                                         (dir / "cur/3.fifo").string() + ": not a regular file"}));
  // The form without reports delivers the same messages.
  int count = 0;
  // The condition holds on each call, so the callback never ends the walk early.
  reader.forEachMessage([&](SourceMessage&&) { return ++count > 0; });
  EXPECT_EQ(count, 3);
}

TEST(MaildirReader, SymbolicLinksAreNotFollowedOutOrAround) {
  // A scratch folder of its own, so that nothing in it lies below the root being read.
  ScratchFolder outside;
  makeMaildir(outside / "Other");
  outside.write("Other/cur/9.x", "Subject: outside\n\nx\n");
  outside.write("secret.txt", "Subject: secret\n\nx\n");

  ScratchFolder dir;
  makeMaildir(dir / "root");
  fs::path root = dir / "root";
  dir.write("root/cur/1.a", "Subject: a\n\na\n");
  makeMaildir(root / "Sub");
  dir.write("root/Sub/cur/1.s", "Subject: s\n\ns\n");
  fs::create_directory_symlink(root, root / "Sub/Loop");         // a loop back to the root
  fs::create_directory_symlink(root / "..", root / "Up");          // another way round
  fs::create_directory_symlink(outside / "Other", root / "Other");  // a Maildir outside
  fs::create_directory_symlink(outside / "Other", root / ".Linked");
  fs::create_symlink(outside / "secret.txt", root / "cur/2.link-out");
  fs::create_symlink(root / "cur/1.a", root / "cur/3.link-in");

  MaildirReader reader(root, true);
  // "Sub" is the one real mailbox below the root, so the order is certain here without consulting
  // the listing.
  EXPECT_EQ(folders(reader.maildirs()), (std::vector<std::string>{"INBOX", "Sub"}));
  auto result = walk(reader);
  std::vector<std::string> ids;
  for (const auto& m : result.messages) ids.push_back(m.folderPath + " " + *m.sourceIdentifier);
  // The link inside is a listed name of its own, read as every listed file is.
  EXPECT_EQ(ids, (std::vector<std::string>{"INBOX 1.a", "INBOX 3.link-in", "Sub 1.s"}));
  // Links to folders are left out without a report; the link in "cur" that leads outside is the
  // one item named.
  ASSERT_EQ(result.unreadable.size(), 1u);
  EXPECT_EQ(result.unreadable[0],
            (root / "cur/2.link-out").string() + ": a symbolic link that leads outside the folder being read");
}

// A folder the search cannot list is named, so that Maildirs below it are not missed in
// silence. Needs a user whom permissions stop (root reads every folder).
TEST(MaildirReader, UnlistableFolderIsNamed) {
  ScratchFolder dir;
  makeMaildir(dir.path());
  dir.write("cur/1.a", "Subject: a\n\na\n");
  makeMaildir(dir / "Locked/Inner");
  ASSERT_EQ(::chmod((dir / "Locked").c_str(), 0), 0);
  // Gives the mode back on each way out, including the early returns of GTEST_SKIP and the ASSERT
  // macros. Declared after dir, it is destroyed before it, so the folder can be listed again by
  // the time dir goes.
  struct Restore {
    fs::path p;
    ~Restore() { ::chmod(p.c_str(), 0700); }
  } restore{dir / "Locked"};
  // Trying to open the folder answers the question directly, whatever gives the user the right to
  // list it.
  if (DIR* probe = ::opendir((dir / "Locked").c_str())) {
    ::closedir(probe);
    GTEST_SKIP() << "this user can list a folder with mode 000; nothing to check";
  }
  auto result = walk(MaildirReader(dir.path(), true));
  EXPECT_EQ(result.messages.size(), 1u);
  ASSERT_EQ(result.unreadable.size(), 1u);
  EXPECT_EQ(result.unreadable[0], (dir / "Locked").string() + ": Permission denied");
}

TEST(MaildirReader, InternalDateFromModificationTimeAndStop) {
  ScratchFolder dir;
  makeMaildir(dir.path());
  auto file = dir.write("cur/900.M1P2.host:2,S", "Subject: a\n\na\n");
  dir.write("cur/901.M1P2.host:2,S", "Subject: b\n\nb\n");
  struct timeval times[2] = {{981173106, 0}, {981173106, 0}};  // 2001-02-03 04:05:06 UTC
  ASSERT_EQ(::utimes(file.c_str(), times), 0);
  // The file's name begins with 900 but its modification time is 981173106, so the check below
  // tells which of the two becomes the internal date. The second file is there so that a walk
  // ignoring the limit of 1 would return two messages.
  auto result = walk(MaildirReader(dir.path(), false), 1);
  ASSERT_EQ(result.messages.size(), 1u);  // the callback's false ends the walk
  ASSERT_TRUE(result.messages[0].internalDate);
  EXPECT_EQ(result.messages[0].internalDate->secondsSince1970, 981173106);
}

TEST(MaildirReader, NamesGiveTimesAndFlags) {
  // The time is the first dot-separated part of the name that is not empty, so "..900.x" gives
  // 900. That part has to be digits throughout: "900_1" gives nothing, not 900.
  EXPECT_EQ(MaildirReader::timestamp("900.M1P2.host:2,S")->secondsSince1970, 900);
  EXPECT_EQ(MaildirReader::timestamp("..900.x")->secondsSince1970, 900);
  EXPECT_FALSE(MaildirReader::timestamp("abc.host"));
  EXPECT_FALSE(MaildirReader::timestamp("900_1.host"));
  EXPECT_FALSE(MaildirReader::timestamp("..."));

  struct Case {
    std::string name;
    bool isNew;
    MessageFlagSet flags;
  };
  // Letters count in any order, repeats once, and P or lower-case letters set nothing. With '!' in
  // place of ':' the S is not taken as a flag. The names marked as new come out as recent alone.
  const Case cases[] = {
      {"1.a:2,FRS", false, {F::flagged, F::answered, F::seen}},
      {"1.a:2,SSPRP", false, {F::seen, F::answered}},
      {"1.a:2,TD", false, {F::deleted, F::draft}},
      {"1.a:2,srf", false, {}},
      {"1.a!2,S", false, {}},
      {"1.a;2,S", true, {F::recent}},
      {"1.a:2,", true, {F::recent}},
  };
  for (const auto& c : cases) EXPECT_EQ(MaildirReader::flags(c.name, c.isNew), c.flags) << c.name;
}

}  // namespace
}  // namespace vb
