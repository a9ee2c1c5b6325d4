/*
 * Checks two readers that search a folder tree for mbox files, turn each file's path into a
 * mailbox path and read the messages in listing order. MboxFolderReader goes by the ".mbox"
 * ending, ThunderbirdReader by the layout of a profile. They differ when a file cannot be opened:
 * the first throws and ends the walk, the second reports the file and goes on. The helpers write
 * one-message mailboxes and boil listings and results down to short strings that can be compared
 * whole.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "ImportTestSupport.h"
#include "MailFormats/Import/MboxFolderReader.h"
#include "MailFormats/Import/ThunderbirdReader.h"
#include "UnprivilegedRun.h"

namespace vb {
namespace {

namespace fs = std::filesystem;
using testing::ScratchFolder;
using testing::walk;

// One message with its separator line before it and a blank line after it. Subjects in these tests
// are two characters long, because subjectsAndFolders shows just that many.
std::string mbox(const std::string& subject) {
  return "From a@example.com Thu Jan  1 00:00:00 2020\nSubject: " + subject + "\n\nbody\n\n";
}

// Paths are made relative to the root, so expectations do not depend on where the scratch folder
// lies.
std::vector<std::string> listed(const std::vector<MboxFolderReader::MboxFile>& files, const fs::path& root) {
  std::vector<std::string> out;
  for (const auto& f : files) out.push_back(fs::relative(f.path, root).string() + " -> " + f.folder);
  return out;
}

std::vector<std::string> subjectsAndFolders(const std::vector<SourceMessage>& messages) {
  std::vector<std::string> out;
  // 9 is the length of "Subject: ", so the two characters after it are taken. It relies on the
  // message having such a line.
  for (const auto& m : messages) out.push_back(m.folderPath + ": " + m.raw.substr(m.raw.find("Subject: ") + 9, 2));
  return out;
}

TEST(MboxFolderReader, ListsMboxFilesByMailboxPath) {
  ScratchFolder folder("mboxfolder");
  folder.write("b.mbox", mbox("b1"));
  folder.write("a/z.mbox", mbox("z1"));
  folder.write("x.y.mbox", mbox("xy"));
  folder.write("x/y.mbox", mbox("x/"));
  folder.write("ARCHIVE.MBOX", mbox("AR"));
  folder.write("Sent.mbox", mbox("se"));
  folder.write("Inbox.mbox/mbox", mbox("ap"));  // an Apple Mail package is a folder, never taken
  folder.write(".hidden/Old.mbox", mbox("h1"));
  folder.write(".Old.mbox", mbox("h2"));
  folder.write("notes.txt", "x");
  folder.write("a/letter.EML", "Subject: l\r\n\r\n");
  folder.write("a/.hidden.eml", "Subject: h\r\n\r\n");
  folder.write("x/old.emlx", "3\nabc");
  folder.write("x/picture.jpg", "\xFF\xD8");

  // The ending counts in any case, and dots left in the name divide levels like folders do, so
  // "x.y.mbox" and "x/y.mbox" both map to "x/y" and both are kept. Capitals sort first. "x/y.mbox"
  // comes before "x.y.mbox", although a plain byte comparison of the two paths would put '.'
  // before '/'.
  EXPECT_EQ(listed(MboxFolderReader::files(folder.path()), folder.path()),
            (std::vector<std::string>{"ARCHIVE.MBOX -> ARCHIVE", "Sent.mbox -> Sent", "a/z.mbox -> a/z",
                                      "b.mbox -> b", "x/y.mbox -> x/y", "x.y.mbox -> x/y"}));
  MboxFolderReader reader(folder.path());
  EXPECT_EQ(reader.estimatedCount(), -1);
  EXPECT_EQ(reader.displayName(), "mbox files: " + folder.path().filename().string());
  EXPECT_EQ(subjectsAndFolders(walk(reader).messages),
            (std::vector<std::string>{"ARCHIVE: AR", "Sent: se", "a/z: z1", "b: b1", "x/y: x/", "x/y: xy"}));
  // Stopping inside the second file reads no further file.
  EXPECT_EQ(walk(reader, 2).messages.size(), 2u);
  // It claims the mbox files alone; a folder import accounts for the others.
  EXPECT_EQ(reader.claimedFiles()->size(), 6u);
  EXPECT_EQ(walk(reader).unreadable, std::vector<std::string>{});
}

TEST(MboxFolderReader, NothingToReadOrAnUnreadableFileEndsTheWalk) {
  ScratchFolder folder("mboxfolder-errors");
  // The folder is not empty but holds no mbox file, which is enough for the walk to call it
  // unsupported.
  folder.write("Only.msf", "x");
  try {
    walk(MboxFolderReader(folder.path()));
    FAIL() << "expected ImportError";
  } catch (const ImportError& error) {
    EXPECT_EQ(error.kind, ImportError::Kind::unsupported);
    EXPECT_EQ(std::string(error.what()), "Unsupported mail source at " + folder.path().string());
  }

  // A file that cannot be read ends the walk after the messages of the files before it.
  folder.write("a.mbox", mbox("a1"));
  // The unreadable file stands between two good ones, so the result shows both that "a" was
  // delivered and that "c" was not reached.
  folder.write("b.mbox", mbox("b1"));
  folder.write("c.mbox", mbox("c1"));
  // Comes before the chmod, so that mode 0 has the last word on "b.mbox".
  testing::openScratchToOthers(folder.path());
  ::chmod((folder / "b.mbox").c_str(), 0);
  // Root can read a file of mode 0, so the walk has to run without privileges for the failure to
  // occur. What happened there is gathered in a string and checked out here.
  auto text = testing::runUnprivileged([&] {
    std::string out;
    try {
      MboxFolderReader(folder.path()).forEachMessage([&](SourceMessage&& m) {
        out += m.folderPath + " ";
        return true;
      });
    } catch (const ImportError& error) {
      out += error.what();
    }
    return out;
  });
  // "a " was added by the callback, the rest is the error's own text; no "c" stands between them.
  EXPECT_EQ(text, "a Cannot read " + (folder / "b.mbox").string());
}

// A profile as Thunderbird leaves it: mailboxes with their summaries, subfolders in
// ".sbd" folders, and files that are no mailboxes at all.
struct Profile {
  // Constructed before the constructor's body runs, so the writes below already have their folder.
  ScratchFolder folder{"thunderbird"};
  Profile() {
    folder.write("prefs.js", "user_pref(\"x\", 1);\n");
    folder.write("Mail/Local Folders/Inbox", mbox("in"));
    folder.write("Mail/Local Folders/Inbox.msf", "// <!-- <mdb:mork:z v=\"1.4\"/> -->");
    // A subfolder's file lies in a folder named after its parent mailbox plus ".sbd"; the ending
    // is dropped, which gives "Inbox/Projects".
    folder.write("Mail/Local Folders/Inbox.sbd/Projects", mbox("pr"));
    folder.write("Mail/Local Folders/Drafts", "\r\n" + mbox("dr"));  // edited by hand, a blank line first
    // An empty file still counts as a mailbox: it is listed but yields no message.
    folder.write("Mail/Local Folders/Trash", "");
    folder.write("Mail/Local Folders/filterlog.html", "<html><body></body></html>");
    folder.write("Mail/Local Folders/msgFilterRules.dat", "version=\"9\"\n");
    folder.write("Mail/Local Folders/.hidden", mbox("hi"));
    folder.write("Mail/Local Folders/session.json", "{\"x\":1}");
    folder.write("ImapMail/imap.example.com/INBOX", mbox("im"));
    folder.write("ImapMail/imap.example.com/Archives", "\xEF\xBB\xBF" + mbox("ar"));  // with a byte-order mark
    folder.write("ImapMail/imap.example.com/INBOX.sbd/Sent", mbox("se"));
    folder.write("ImapMail/imap.example.com/popstate.dat", "x");
  }
};

TEST(ThunderbirdReader, ReadsTheMailboxesOfAProfile) {
  Profile profile;
  // A mailbox hard-linked under a second name is read under each.
  fs::create_hard_link(profile.folder / "Mail/Local Folders/Drafts", profile.folder / "Mail/Local Folders/Copy");
  ThunderbirdReader reader(profile.folder.path());
  EXPECT_EQ(reader.displayName(), "Thunderbird: " + profile.folder.path().filename().string());
  // "Mail" is listed before "ImapMail", so the two are not sorted by name, whereas the mailboxes
  // within an account are. The top folder is left out of the mailbox path and the account's folder
  // name begins it.
  EXPECT_EQ(listed(reader.mboxFiles(), profile.folder.path()),
            (std::vector<std::string>{"Mail/Local Folders/Copy -> Local Folders/Copy",
                                      "Mail/Local Folders/Drafts -> Local Folders/Drafts",
                                      "Mail/Local Folders/Inbox -> Local Folders/Inbox",
                                      "Mail/Local Folders/Inbox.sbd/Projects -> Local Folders/Inbox/Projects",
                                      "Mail/Local Folders/Trash -> Local Folders/Trash",
                                      "ImapMail/imap.example.com/Archives -> imap.example.com/Archives",
                                      "ImapMail/imap.example.com/INBOX -> imap.example.com/INBOX",
                                      "ImapMail/imap.example.com/INBOX.sbd/Sent -> imap.example.com/INBOX/Sent"}));
  auto result = walk(reader);
  EXPECT_TRUE(result.unreadable.empty());
  // Eight files are listed but seven messages come back, as "Trash" is empty. Drafts and Archives
  // show that a blank line or a byte-order mark before the first separator does no harm.
  EXPECT_EQ(subjectsAndFolders(result.messages),
            (std::vector<std::string>{"Local Folders/Copy: dr", "Local Folders/Drafts: dr", "Local Folders/Inbox: in",
                                      "Local Folders/Inbox/Projects: pr", "imap.example.com/Archives: ar",
                                      "imap.example.com/INBOX: im", "imap.example.com/INBOX/Sent: se"}));
}

TEST(ThunderbirdReader, AProfileWithoutMailboxesIsUnsupported) {
  ScratchFolder folder("thunderbird-empty");
  folder.write("prefs.js", "");
  // A summary without the mailbox it belongs to does not count as a mailbox, so the walk finds
  // nothing to read.
  folder.write("Mail/Local Folders/Inbox.msf", "x");
  try {
    walk(ThunderbirdReader(folder.path()));
    FAIL() << "expected ImportError";
  } catch (const ImportError& error) {
    EXPECT_EQ(std::string(error.what()), "Unsupported mail source at " + folder.path().string());
  }
}

TEST(ThunderbirdReader, AnUnreadableMailboxIsNamedAndTheRestIsRead) {
  Profile profile;
  testing::openScratchToOthers(profile.folder.path());
  // A mailbox in the middle of the listing, so that messages both before and after it show the
  // walk going on.
  const fs::path locked = profile.folder / "Mail/Local Folders/Inbox.sbd/Projects";
  ::chmod(locked.c_str(), 0);
  auto text = testing::runUnprivileged([&] {
    auto result = walk(ThunderbirdReader(profile.folder.path()));
    std::string out;
    for (const auto& line : subjectsAndFolders(result.messages)) out += line + "\n";
    // Reports follow the messages because walk collects them in a list of their own; their place
    // here says nothing about when they came.
    for (const auto& line : result.unreadable) out += "unreadable " + line + "\n";
    return out;
  });
  // The result can be empty, so it is checked before the string in it is read.
  ASSERT_TRUE(text);
  EXPECT_EQ(*text, "Local Folders/Drafts: dr\nLocal Folders/Inbox: in\nimap.example.com/Archives: ar\n"
                   "imap.example.com/INBOX: im\nimap.example.com/INBOX/Sent: se\n"
                   "unreadable " + locked.string() + ": Permission denied\n");
}

}  // namespace
}  // namespace vb
