// Accounts, mailboxes with their sync state, mailbox labels and the by-mailbox breakdown,
// on a real catalog.
#include <type_traits>

#include "CatalogQueryFixture.h"

namespace vb {
namespace {

using catalogquery::CatalogQueryTest;

// Reads the account table with plain SQL, so the tests see what was really written and not what
// the catalog's own listing makes of it.
class CatalogAccountsTest : public CatalogQueryTest {
 protected:
  Row accountRow(std::int64_t id) { return db().query("SELECT * FROM account WHERE id = ?", {id}).at(0); }
  std::int64_t accountCount() { return *db().scalar("SELECT COUNT(*) FROM account").intValue(); }
};

// An account is recognised by host and user name together. The host is trimmed and put in lower
// case before it is stored; the user name is trimmed but keeps its capitals, and case is ignored
// when comparing it.
TEST_F(CatalogAccountsTest, HostAndUserAreNormalisedAndFindTheAccountAgain) {
  std::int64_t id = catalog->upsertAccount("Work", "imap", " \tMail.Example.ORG\t ", "  Anna.Muster ", std::nullopt);
  Row row = accountRow(id);
  EXPECT_EQ(row.string("host"), "mail.example.org");
  EXPECT_EQ(row.string("username"), "Anna.Muster");
  EXPECT_TRUE(row["source_path"].isNull());

  // Other capitals in host and (ASCII) user name, requested under the same name: same account.
  EXPECT_EQ(catalog->upsertAccount("Work", "imap", "MAIL.example.org", "ANNA.muster", "/src"), id);
  EXPECT_EQ(accountCount(), 1);
  // The first call left the source path null; a match fills it in when a path is given.
  EXPECT_EQ(accountRow(id).string("source_path"), "/src");
  // A matched account keeps its source path when none is passed.
  EXPECT_EQ(catalog->upsertAccount("Work", "imap", "mail.example.org", "anna.muster", std::nullopt), id);
  EXPECT_EQ(accountRow(id).string("source_path"), "/src");

  // Non-ASCII capitals are not folded by NOCASE: a new account.
  std::int64_t umlaut = catalog->upsertAccount("Ä", "imap", "mail.example.org", "\xC3\x84rger", std::nullopt);
  // The two user names differ only in the capital umlaut, written as UTF-8 bytes. The account
  // names differ in the same way, so neither user nor name may bring the two together.
  std::int64_t other = catalog->upsertAccount("ä", "imap", "mail.example.org", "\xC3\xA4rger", std::nullopt);
  EXPECT_NE(umlaut, other);
  EXPECT_EQ(accountCount(), 3);
}

TEST_F(CatalogAccountsTest, MatchedAccountTakesTheRequestedNameOnlyWhenItIsFree) {
  std::int64_t id = catalog->upsertAccount("Old", "imap", "imap.example.org", "bob", std::nullopt);
  // Host and user match, so the id stays the same although the name is new, and the free name is
  // taken over.
  EXPECT_EQ(catalog->upsertAccount("New", "imap", "imap.example.org", "bob", std::nullopt), id);
  EXPECT_EQ(accountRow(id).string("name"), "New");

  // Occupies the name the next call asks for.
  std::int64_t third = addAccount("Taken");
  // Host and user point to one account, the requested name to another. The match wins, but the
  // name is left alone, so two accounts never end up sharing "Taken" here.
  EXPECT_EQ(catalog->upsertAccount("Taken", "imap2", "imap.example.org", "bob", std::nullopt), id);
  EXPECT_EQ(accountRow(id).string("name"), "New");
  EXPECT_EQ(accountRow(id).string("kind"), "imap2");  // still updated
  // The account that merely owns the name is not touched: its kind must not become imap2.
  EXPECT_EQ(accountRow(third).string("kind"), "imap");
}

TEST_F(CatalogAccountsTest, WithoutHostOrUserTheNameDecides) {
  std::int64_t id = catalog->upsertAccount("Files", "mbox", "host.example.org", "carol", "/a.mbox");
  double created = *accountRow(id).real("created_at");
  // Only a host, only a user, or a blank host: no matching, the name decides.
  EXPECT_EQ(catalog->upsertAccount("Files", "maildir", "other.example.org", std::nullopt, std::nullopt), id);
  Row row = accountRow(id);
  EXPECT_EQ(row.string("kind"), "maildir");
  EXPECT_EQ(row.string("host"), "other.example.org");
  EXPECT_TRUE(row["username"].isNull());
  EXPECT_TRUE(row["source_path"].isNull());  // taken over by name: an absent path clears it
  // The takeover updates the row in place, so the creation time survives.
  EXPECT_EQ(*row.real("created_at"), created);

  // A host of blanks is trimmed to an empty string, not stored as null, and counts as no host when
  // matching.
  std::int64_t blank = catalog->upsertAccount("Blank", "imap", "   ", "carol", std::nullopt);
  EXPECT_EQ(accountRow(blank).string("host"), "");
  // Same user and again a blank host: if empty hosts were compared, this would find "Blank"
  // instead of adding an account.
  EXPECT_NE(catalog->upsertAccount("Blank2", "imap", " ", "carol", std::nullopt), blank);
  EXPECT_NE(catalog->upsertAccount("UserOnly", "imap", std::nullopt, "carol", std::nullopt), blank);
}

TEST_F(CatalogAccountsTest, SettingsAreStoredAsGivenAndListedAccountsAreOrderedByLastCollection) {
  // Added in reverse alphabetical order, so the order expected below can't come from the order of
  // insertion.
  addAccount("B-never");
  addAccount("A-never");
  std::int64_t week = addAccount("Week");
  std::int64_t yesterday = addAccount("Yesterday");
  // Fixed times written directly, so the order of the two collected accounts doesn't hang on the
  // clock.
  db().run("UPDATE account SET last_sync_at = ? WHERE id = ?", {Date{1000}, week});
  db().run("UPDATE account SET last_sync_at = ? WHERE id = ?", {Date{2000}, yesterday});

  // The key b stands before a on purpose: parsing and writing the JSON anew could reorder the
  // keys, and the comparison below would notice.
  catalog->saveAccountSettings("Week", R"({"b":1,"a":"x"})");
  // Settings for an unknown name are dropped without an error and create no account, hence four
  // rows below and not five.
  catalog->saveAccountSettings("Nobody", "{}");
  EXPECT_EQ(catalog->accountSettings("Week"), R"({"b":1,"a":"x"})");
  EXPECT_EQ(catalog->accountSettings("Yesterday"), std::nullopt);
  EXPECT_EQ(catalog->accountSettings("Nobody"), std::nullopt);

  // Latest collection first, then the accounts never collected, by name: 2000, 1000, A, B.
  std::vector<AccountRow> rows = catalog->accounts();
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].name, "Yesterday");
  EXPECT_EQ(rows[1].name, "Week");
  EXPECT_EQ(rows[1].settings, R"({"b":1,"a":"x"})");
  EXPECT_EQ(rows[1].lastSync, Date{1000});
  EXPECT_EQ(rows[2].name, "A-never");
  EXPECT_EQ(rows[3].name, "B-never");
  EXPECT_EQ(rows[3].kind, "imap");
}

TEST_F(CatalogAccountsTest, FoldersCountCurrentUnerasedMessages) {
  std::int64_t work = addAccount("Work");
  std::int64_t home = addAccount("Home");
  std::int64_t inbox = catalog->upsertFolder(work, "INBOX", ".");
  EXPECT_EQ(catalog->upsertFolder(work, "INBOX", "/"), inbox);  // keeps its delimiter
  std::int64_t archive = catalog->upsertFolder(work, "INBOX.Archive", ".");
  std::int64_t homeInbox = catalog->upsertFolder(home, "Alpha", "/");

  std::int64_t m1 = addMessage("1"), m2 = addMessage("2"), m3 = addMessage("3"), m4 = addMessage("4");
  for (std::int64_t m : {m1, m2, m3}) catalog->linkMessage(m, inbox, std::nullopt, {}, std::nullopt);
  // m1 now lies in two mailboxes of the same account, which separates counting messages from
  // counting memberships.
  catalog->linkMessage(m1, archive, 5, {}, std::nullopt);
  catalog->linkMessage(m4, archive, 6, {}, std::nullopt);
  catalog->reconcileMembership(archive, {5}, Date{10});  // m4 leaves the archive mailbox
  catalog->linkMessage(m1, homeInbox, std::nullopt, {}, std::nullopt);

  // Without an account the mailboxes of both are listed by path, so "Alpha" comes first although
  // it was created last.
  std::vector<FolderRow> all = catalog->folders(std::nullopt);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].path, "Alpha");
  EXPECT_EQ(all[1].path, "INBOX");
  EXPECT_EQ(all[1].delimiter, ".");
  EXPECT_EQ(all[1].messageCount, 3);
  EXPECT_EQ(all[2].messageCount, 1);  // the departed membership does not count
  // The account has four current memberships but three messages: m1 is counted once, and m4 has
  // left its only mailbox.
  EXPECT_EQ(catalog->messageCount(work), 3);

  // Erasing m3 takes one from the inbox (3 to 2) and one from the account (3 to 2); the archive
  // mailbox keeps its m1.
  catalog->markErased(m3, "test");
  std::vector<FolderRow> mine = catalog->folders(work);
  ASSERT_EQ(mine.size(), 2u);
  EXPECT_EQ(mine[0].path, "INBOX");
  EXPECT_EQ(mine[0].messageCount, 2);
  EXPECT_EQ(mine[0].accountID, work);
  EXPECT_EQ(mine[1].messageCount, 1);
  EXPECT_EQ(catalog->messageCount(work), 2);
  EXPECT_EQ(catalog->messageCount(home), 1);
  EXPECT_EQ(catalog->folderTree(work), mine);
}

TEST_F(CatalogAccountsTest, SyncStateKeepsWhatIsNotGiven) {
  std::int64_t folder = catalog->upsertFolder(addAccount("Work"), "INBOX", "/");
  // A mailbox never synchronised and an id that doesn't exist both give the default state, so a
  // caller can't tell them apart by this.
  EXPECT_EQ(catalog->folderSyncState(folder), Catalog::FolderSyncState{});
  EXPECT_EQ(catalog->folderSyncState(9999), Catalog::FolderSyncState{});

  catalog->updateFolderSyncState(folder, 7, 100, 55);
  // Sets the time far back, so the refresh by the next update shows without waiting.
  db().run("UPDATE folder SET last_sync_at = 1 WHERE id = ?", {folder});
  // An absent value means keep, not clear: 7 and 100 stay, and just 55 becomes 60.
  catalog->updateFolderSyncState(folder, std::nullopt, std::nullopt, 60);
  EXPECT_EQ(catalog->folderSyncState(folder), (Catalog::FolderSyncState{7, 100, 60}));
  EXPECT_GT(*db().scalar("SELECT last_sync_at FROM folder WHERE id = ?", {folder}).doubleValue(), 1.0);
  catalog->updateFolderSyncState(9999, 1, 2, 3);  // nothing, no error

  // Before any message is linked there is no highest UID, which is not the same as 0.
  EXPECT_EQ(catalog->highestUID(folder), std::nullopt);
  std::int64_t a = addMessage("a"), b = addMessage("b");
  catalog->linkMessage(a, folder, 12, {}, std::nullopt);
  catalog->linkMessage(b, folder, 30, {}, std::nullopt);
  catalog->reconcileMembership(folder, {12}, Date{5});  // UID 30 departs but still counts
  EXPECT_EQ(catalog->highestUID(folder), 30);
}

TEST_F(CatalogAccountsTest, MailboxLabelsNameTheFirstPathAndJoinTheFlags) {
  EXPECT_TRUE(catalog->mailboxes({}).empty());
  std::int64_t account = addAccount("Work");
  std::int64_t inbox = catalog->upsertFolder(account, "INBOX", "/");
  std::int64_t archive = catalog->upsertFolder(account, "Archive", "/");
  // Sorts before "Archive", so it would become the label if departed memberships still counted,
  // and its draft flag would turn up in the list.
  std::int64_t gone = catalog->upsertFolder(account, "0-Gone", "/");

  std::int64_t message = addMessage("m");
  catalog->linkMessage(message, inbox, 1, {MessageFlag::seen, MessageFlag::flagged}, std::nullopt);
  catalog->linkMessage(message, archive, 2, {MessageFlag::seen}, std::nullopt);
  catalog->linkMessage(message, gone, 3, {MessageFlag::draft}, std::nullopt);
  catalog->reconcileMembership(gone, {}, Date{1});
  // Doubled and trailing blanks in the stored text must not yield empty flags. \Seen is also set
  // in the inbox and must appear once in the joined list.
  db().run("UPDATE message_folder SET flags = '\\Seen  \\Answered ' WHERE folder_id = ?", {archive});

  // More than one statement's worth of ids: the labelled message comes last.
  std::vector<std::int64_t> ids;
  for (std::int64_t i = 0; i < 400; ++i) ids.push_back(100000 + i);
  // A message that exists but lies in no mailbox gets no entry, just like the 400 unknown ids, so
  // the result holds a single label.
  std::int64_t unfiled = addMessage("unfiled");
  ids.push_back(unfiled);
  ids.push_back(message);

  auto labels = catalog->mailboxes(ids);
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_EQ(labels.at(message),
            (Catalog::Filing{"Archive", 1, {"\\Answered", "\\Flagged", "\\Seen"}}));
}

// Mailboxes of different accounts with the same path form one row, and each row counts messages,
// not memberships.
TEST_F(CatalogAccountsTest, BreakdownMergesPathsAndFiltersByAccountAndMailboxTogether) {
  std::int64_t work = addAccount("Work");
  std::int64_t home = addAccount("Home");
  std::int64_t workInbox = catalog->upsertFolder(work, "INBOX", "/");
  std::int64_t homeInbox = catalog->upsertFolder(home, "INBOX", "/");
  std::int64_t workSent = catalog->upsertFolder(work, "Sent", "/");
  std::int64_t a = addMessage("a"), b = addMessage("b"), c = addMessage("c", [](auto& m) {
    m.fromAddress = "boss@example.org";
  });
  std::int64_t erased = addMessage("e");
  catalog->linkMessage(a, workInbox, 1, {}, std::nullopt);
  catalog->linkMessage(b, homeInbox, 1, {}, std::nullopt);
  catalog->linkMessage(a, homeInbox, 2, {}, std::nullopt);  // a counts once per path
  catalog->linkMessage(c, workSent, 1, {}, std::nullopt);
  catalog->linkMessage(erased, workSent, 2, {}, std::nullopt);
  catalog->markErased(erased, std::nullopt);

  auto everything = catalog->mailboxBreakdown(SQLCondition::always(), 10);
  ASSERT_EQ(everything.size(), 2u);
  // INBOX has three memberships but two messages, a and b. Sent counts c alone, as its other
  // message is erased.
  EXPECT_EQ(everything[0], (Catalog::MailboxCount{"INBOX", 2}));
  EXPECT_EQ(everything[1], (Catalog::MailboxCount{"Sent", 1}));
  // The limit cuts the list of paths; the negative one on the next line lifts it.
  EXPECT_EQ(catalog->mailboxBreakdown(SQLCondition::always(), 1).size(), 1u);
  EXPECT_EQ(catalog->mailboxBreakdown(SQLCondition::always(), -1).size(), 2u);

  // Account and mailbox at once.
  auto workInboxOnly = catalog->mailboxBreakdown(
      SQLCondition::all({SQLCondition("f.account_id = ?", {work}), SQLCondition("f.path = ?", {"INBOX"})}), 10);
  ASSERT_EQ(workInboxOnly.size(), 1u);
  EXPECT_EQ(workInboxOnly[0], (Catalog::MailboxCount{"INBOX", 1}));

  // An OR condition stays inside its parentheses: the erased message is never counted.
  auto either = catalog->mailboxBreakdown(
      SQLCondition::any({SQLCondition("m.from_addr = ?", {"boss@example.org"}),
                         SQLCondition::in("m.id", {erased})}),
      10);
  ASSERT_EQ(either.size(), 1u);
  EXPECT_EQ(either[0], (Catalog::MailboxCount{"Sent", 1}));
  // An empty list matches nothing; it must neither fail as SQL nor drop the condition and count
  // everything.
  EXPECT_TRUE(catalog->mailboxBreakdown(SQLCondition::in("m.id", {}), 10).empty());
  EXPECT_EQ(catalog->mailboxBreakdown(SQLCondition::negated(SQLCondition("f.path = ?", {"Sent"})), 10).size(), 1u);
}

TEST(SQLConditionTest, OnlyFixedTextWithMatchingValues) {
  // Checked at compile time: a string put together at run time can't become SQL text, so values
  // have to travel as bindings.
  static_assert(!std::is_constructible_v<SQLText, std::string>);
  // Two placeholders but one value. The mismatch is caught on construction, before any statement
  // is run.
  EXPECT_THROW(SQLCondition("m.id = ? AND m.size > ?", {1}), std::invalid_argument);
  // The question mark inside the SQL quotes is no placeholder, so one value is one too many; the
  // next line passes because it gives none.
  EXPECT_THROW(SQLCondition("m.subject = 'what?'", {1}), std::invalid_argument);
  EXPECT_NO_THROW(SQLCondition("m.subject = 'what?'"));
  // The column handed to in() must be free of placeholders, since in() adds its own, one for each
  // value.
  EXPECT_THROW(SQLCondition::in("m.id = ?", {1}), std::invalid_argument);
  SQLCondition c = SQLCondition::all({SQLCondition("m.size > ?", {5}), SQLCondition::in("m.id", {1, 2})});
  // Each part gets its own parentheses and the whole another pair, so the clause can be put into a
  // larger condition without changing its meaning. One value for the size and two for the ids make
  // the three bindings.
  EXPECT_EQ(c.clause(), "((m.size > ?) AND (m.id IN (?,?)))");
  EXPECT_EQ(c.bindings().size(), 3u);
}

}  // namespace
}  // namespace vb
