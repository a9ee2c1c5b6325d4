/*
 * Exercises AccountManagement on a real archive in a scratch folder: renaming, connection changes,
 * removal, finding duplicates and merging. The tests set up accounts, mailboxes and messages
 * through the fixture, make the edit, and then compare the catalog's rows and the journal's
 * account entries with what is expected. States that the archive's own calls would not produce are
 * written straight into the catalog with changeCatalogFile. The last two tests cover edits that
 * fail half way and edits on an archive opened read-only.
 */
#include <gtest/gtest.h>

#include "ArchiveStore/Search/AccountManagement.h"
#include "MailArchiveTestSupport.h"

using namespace vb;
using namespace vb::archivetest;

namespace {

using Removal = AccountManagement::AccountRemoval;

// Each test gets a new fixture object, so ids, journal entries and files do not carry over from
// one test to the next.
class AccountManagementTest : public ::testing::Test {
 protected:
  void SetUp() override { archive = createArchive(folder.archive()); }

  // Passing no host makes an "mbox" account instead of an "imap" one. The user name defaults to
  // the account's name, so account("Work") and account("Private") share a host but are different
  // logins.
  std::int64_t account(const std::string& name, const std::optional<std::string>& host = "imap.example.org",
                       const std::optional<std::string>& user = std::nullopt) {
    return archive->upsertAccount(name, host ? "imap" : "mbox", host, user ? user : std::optional<std::string>(name),
                                  std::nullopt);
  }

  // Only a failed ingest is reported. A message the archive already holds is accepted and gives
  // back its existing id, which the merge test needs to put one message into two accounts.
  std::int64_t store(const std::string& subject, std::int64_t folderID, std::optional<std::string> uid = std::nullopt) {
    IngestOutcome outcome = archive->ingest(source(plainMessage(subject), std::move(uid)), folderID);
    EXPECT_NE(outcome.kind, IngestOutcome::Kind::failed) << outcome.error;
    return outcome.id;
  }

  // Reads the accounts anew on each call, so a test sees the state after its last edit. An empty
  // result means the account's row is gone.
  std::optional<AccountRow> row(std::int64_t id) {
    for (const AccountRow& a : archive->catalog().accounts())
      if (a.id == id) return a;
    return std::nullopt;
  }

  // The journal's account entries, details only.
  std::vector<AuditEntry::Details> accountEntries() {
    // Creating an account or saving its settings adds nothing to this list, so a test can expect
    // it to be empty until its first edit. The entries keep the journal's order.
    std::vector<AuditEntry::Details> found;
    for (const AuditEntry& e : journalEntries(*archive))
      if (e.action == AuditAction::policyChanged && e.subject == "account") found.push_back(e.details);
    return found;
  }

  // Returns the first value of any query, not just a count; some tests select an id with it. A
  // result that is no integer gives -1, which cannot be mistaken for a count of 0.
  std::int64_t count(const std::string& sql, const SQLParameters& parameters = {}) {
    return archive->catalog().selectValue(sql, parameters).intValue().value_or(-1);
  }

  // Declared before the archive because members are destroyed in reverse order: the archive goes
  // first, while its folder still exists.
  ScratchFolder folder;
  std::unique_ptr<MailArchive> archive;
};

TEST_F(AccountManagementTest, RenamingTrimsRefusesTakenNamesAndJournalsOnlyRealChanges) {
  const std::int64_t work = account("Work");
  account("Private");
  AccountManagement accounts(*archive);

  // " Work\n" trims to the name the account already has, so the call succeeds but leaves no
  // journal entry.
  EXPECT_EQ(accounts.renameAccount(work, " Work\n"), "Work");
  EXPECT_TRUE(accountEntries().empty());
  // A change of case alone is a real change. The account's own old name must not count as taken
  // here, although names are compared without regard to case.
  EXPECT_EQ(accounts.renameAccount(work, "WORK"), "WORK");
  EXPECT_EQ(row(work)->name, "WORK");
  ASSERT_EQ(accountEntries().size(), 1u);
  EXPECT_EQ(accountEntries()[0], (AuditEntry::Details{{"action", "renamed"},
                                                      {"from", "Work"},
                                                      {"to", "WORK"},
                                                      {"note", "label only \u2014 no message, mailbox or history was changed"}}));

  struct Case {
    std::int64_t id;
    std::string name;
    AccountError::Kind kind;
    std::string text;
  };
  // "  private " is trimmed and then collides with "Private" regardless of case; the message
  // quotes the trimmed input, not the stored name. Blanks alone count as no name. The last id,
  // work + 100, belongs to no account.
  const Case refused[] = {
      {work, "  private ", AccountError::Kind::nameInUse, "Another account is already called \u201Cprivate\u201D."},
      {work, " \t\n", AccountError::Kind::nameRequired, "An account needs a name."},
      {work + 100, "Elsewhere", AccountError::Kind::notFound, "That account is no longer in the archive."},
  };
  for (const Case& c : refused) {
    try {
      accounts.renameAccount(c.id, c.name);
      // Reached only if the rename was accepted. It records a failure without leaving the loop, so
      // the remaining cases still run.
      ADD_FAILURE() << c.name;
    } catch (const AccountError& e) {
      EXPECT_EQ(e.kind(), c.kind);
      EXPECT_EQ(e.message().text(), c.text);
    }
  }
  // None of the three refusals touched the name or added to the one entry from the earlier rename.
  EXPECT_EQ(row(work)->name, "WORK");
  EXPECT_EQ(accountEntries().size(), 1u);
}

TEST_F(AccountManagementTest, AConnectionChangeJournalsWhatChangedButNeverTheSettings) {
  const std::int64_t files = account("Files", std::nullopt);
  archive->saveAccountSettings("Files", R"({"password-hint":"x"})");
  AccountManagement accounts(*archive);
  // A copy taken before any edit, so the later comparisons are not affected by the update.
  const AccountRow before = *row(files);

  // An empty optional means "leave this as it is". With all three empty the row comes back
  // unchanged and nothing is journaled.
  EXPECT_EQ(accounts.updateAccountConnection(files, std::nullopt, std::nullopt, std::nullopt), before);
  EXPECT_TRUE(accountEntries().empty());

  // The host is trimmed before it is stored, and the user name, passed as empty, keeps its old
  // value.
  const AccountRow after = accounts.updateAccountConnection(files, " mail.example.net ", std::nullopt, R"({"tls":true})");
  EXPECT_EQ(after.host, "mail.example.net");
  EXPECT_EQ(after.settings, R"({"tls":true})");
  EXPECT_EQ(after.username, before.username);
  ASSERT_EQ(accountEntries().size(), 1u);
  // The host is recorded with its old and new value, a dash standing for the host this account did
  // not have. For the settings the journal says only that they changed, because their text may
  // hold login details.
  EXPECT_EQ(accountEntries()[0], (AuditEntry::Details{{"host", "\u2014 \u2192 mail.example.net"},
                                                      {"settings", "changed"},
                                                      {"action", "connection changed"},
                                                      {"account", "Files"},
                                                      {"note", "connection only \u2014 no message, mailbox or history was changed"}}));
  EXPECT_THROW(accounts.updateAccountConnection(files + 100, "x", std::nullopt, std::nullopt), AccountError);
}

TEST_F(AccountManagementTest, RemovingAnAccountKeepsTheMailboxHistoryOfEveryUnerasedMessage) {
  // Its only message has left the server's mailbox: the membership is history, not gone.
  const std::int64_t departed = account("Departed");
  // The uid given as "7" is checked below as the number 7, to show that the server's numbering
  // survives the removal.
  const std::int64_t departedInbox = archive->upsertFolder(departed, "INBOX", "/");
  const std::int64_t kept = store("kept", departedInbox, "7");
  archive->saveAccountSettings("Departed", "{}");
  // Marks the membership as ended without deleting it. The message itself stays in the archive, so
  // the account still has something to keep.
  changeCatalogFile(archive->folder(), [&](Catalog& catalog) {
    catalog.db().run("UPDATE message_folder SET removed_at = 1700000000 WHERE message_id = ?", {kept});
  });
  // Its only message was erased.
  const std::int64_t erasedOnly = account("Erased");
  const std::int64_t erasedInbox = archive->upsertFolder(erasedOnly, "INBOX", "/");
  // A second, empty mailbox: removing the account has to delete this one too, not just the INBOX
  // that held the erased message.
  archive->upsertFolder(erasedOnly, "Sent", "/");
  const std::int64_t erased = store("erased", erasedInbox);
  changeCatalogFile(archive->folder(), [&](Catalog& catalog) {
    catalog.inTransaction([&] { catalog.markErased(erased, "request"); });
  });

  AccountManagement accounts(*archive);
  // Asking for the effect changes nothing; the same answers are expected from the removals below.
  // One unerased message is enough to keep the account's row, while an erased one does not count.
  EXPECT_EQ(accounts.removalEffect(departed), Removal::keepsMessages(1));
  EXPECT_EQ(accounts.removalEffect(erasedOnly), Removal::deletesTheRow());

  EXPECT_EQ(accounts.removeAccount(departed, "anna"), Removal::keepsMessages(1));
  // The row has to stay because the message's history still refers to it. Only the connection
  // settings are cleared.
  ASSERT_TRUE(row(departed));
  EXPECT_EQ(row(departed)->settings, std::nullopt);
  // With true, the result includes the membership that has ended.
  const auto history = archive->catalog().membership(kept, true);
  ASSERT_EQ(history.size(), 1u);
  EXPECT_EQ(history[0].folder, "INBOX");
  EXPECT_EQ(history[0].uid, 7);
  EXPECT_TRUE(history[0].removedAt);

  EXPECT_EQ(accounts.removeAccount(erasedOnly, "anna"), Removal::deletesTheRow());
  EXPECT_FALSE(row(erasedOnly));
  // Both mailboxes, INBOX and Sent, went with the account.
  EXPECT_EQ(count("SELECT COUNT(*) FROM folder WHERE account_id = ?", {erasedOnly}), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM message WHERE id = ?", {erased}), 1);  // the message row stays

  const auto entries = accountEntries();
  // The two removals give one entry each, and the removalEffect calls none. The entry's wording
  // follows the effect: "stopped collecting" with a count of kept messages, or "removed" without
  // one.
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0], (AuditEntry::Details{{"action", "stopped collecting"},
                                             {"name", "Departed"},
                                             {"messages_kept", "1"},
                                             {"note",
                                              "connection settings and credentials removed; every message it "
                                              "collected stays, with its mailboxes and history"},
                                             {"by", "anna"}}));
  EXPECT_EQ(entries[1], (AuditEntry::Details{{"action", "removed"},
                                             {"name", "Erased"},
                                             {"note", "nothing had been collected under it"},
                                             {"by", "anna"}}));
  // The row is already gone, so a second removal is refused instead of passing silently.
  EXPECT_THROW(accounts.removeAccount(erasedOnly, "anna"), AccountError);
}

TEST_F(AccountManagementTest, DuplicatesAreTheSameLoginUnderTwoNames) {
  // Host and user name are compared without regard to case or surrounding blanks, so
  // "IMAP.Example.org" with "anna" matches "imap.example.ORG" with " Anna".
  const std::int64_t first = account("One", "IMAP.Example.org", "anna");
  archive->saveAccountSettings("One", "{}");
  // upsertAccount would fold these into "One"; written directly, as older releases did.
  changeCatalogFile(archive->folder(), [](Catalog& catalog) {
    const char* insert = "INSERT INTO account(name, kind, host, username, created_at) VALUES(?, 'imap', ?, ?, 0)";
    catalog.db().run(insert, {"Two", "imap.example.ORG", " Anna"});
    // An empty SQLValue stores NULL. Without a user name there is no login to compare, so "Three"
    // joins no group although its host matches.
    catalog.db().run(insert, {"Three", "imap.example.org", SQLValue()});
    catalog.db().run(insert, {"Four", "other.example.org", "anna"});
  });
  const auto groups = AccountManagement(*archive).duplicateAccounts();
  // Accounts without a partner are left out: "Three" and "Four" do not form groups of one.
  ASSERT_EQ(groups.size(), 1u);
  ASSERT_EQ(groups[0].size(), 2u);
  EXPECT_EQ(groups[0][0].id, first);
  EXPECT_EQ(groups[0][1].name, "Two");
}

TEST_F(AccountManagementTest, MergingCombinesMailboxesOfOnePathAndMovesTheOthers) {
  const std::int64_t target = account("Target");
  const std::int64_t source = account("Source", "imap.example.net");
  // INBOX exists on both sides and must be combined; Archive exists only in the source and can
  // move as it is.
  const std::int64_t targetInbox = archive->upsertFolder(target, "INBOX", "/");
  const std::int64_t sourceInbox = archive->upsertFolder(source, "INBOX", "/");
  const std::int64_t sourceArchive = archive->upsertFolder(source, "Archive", "/");
  const std::int64_t both = store("both", targetInbox, "1");
  // The archive recognises the same message and returns the id it already has. The message now has
  // two memberships, uid 1 in the target and uid 50 in the source.
  EXPECT_EQ(store("both", sourceInbox, "50"), both);
  const std::int64_t onlySource = store("only-source", sourceInbox, "51");
  const std::int64_t filed = store("filed", sourceArchive, "3");

  AccountManagement accounts(*archive);
  // Merging an account into itself is refused before anything is written, so the journal stays
  // empty.
  EXPECT_THROW(accounts.mergeAccount(source, source), AccountError);
  EXPECT_TRUE(accountEntries().empty());

  EXPECT_EQ(accounts.mergeAccount(source, target), (AccountManagement::AccountMerge{1, 1, 1}));
  EXPECT_FALSE(row(source));
  // The target keeps its own connection; the source's host, imap.example.net, is not taken over.
  EXPECT_EQ(row(target)->host, "imap.example.org");
  // The message in both INBOXes keeps one membership: the target's.
  const auto bothHistory = archive->catalog().membership(both, true);
  ASSERT_EQ(bothHistory.size(), 1u);
  EXPECT_EQ(bothHistory[0].account, "Target");
  EXPECT_EQ(bothHistory[0].uid, 1);
  // This message was only in the source's INBOX, so its membership is carried over to the target's
  // INBOX.
  EXPECT_EQ(archive->catalog().membership(onlySource, true).at(0).folder, "INBOX");
  EXPECT_EQ(archive->catalog().membership(filed, true).at(0).account, "Target");
  // The query selects the folder's id, not a count: the mailbox moved by changing its account and
  // kept its id, so memberships that refer to it still hold.
  EXPECT_EQ(count("SELECT id FROM folder WHERE account_id = ? AND path = 'Archive'", {target}), sourceArchive);

  ASSERT_EQ(accountEntries().size(), 1u);
  EXPECT_EQ(accountEntries()[0], (AuditEntry::Details{{"action", "merged"},
                                                      {"from", "Source"},
                                                      {"into", "Target"},
                                                      {"folders_moved", "1"},
                                                      {"folders_combined", "1"},
                                                      {"note", "listing only \u2014 no message was added, removed or altered"}}));
  // The source no longer exists after the first merge, so repeating it is refused.
  EXPECT_THROW(accounts.mergeAccount(source, target), AccountError);
}

TEST_F(AccountManagementTest, AMergeOrRemovalThatFailsPartWayChangesNothingAndJournalsNothing) {
  const std::int64_t target = account("Target");
  const std::int64_t source = account("Source", "imap.example.net");
  const std::int64_t moved = archive->upsertFolder(source, "Archive", "/");
  changeCatalogFile(archive->folder(), [](Catalog& catalog) {
    // The trigger refuses to delete any account row, which both a merge and a removal must do.
    // ABORT undoes only the failing statement in SQLite, so mailbox changes made earlier in the
    // same edit disappear only if the whole edit is one transaction that is rolled back.
    catalog.db().execute("CREATE TRIGGER refuse BEFORE DELETE ON account BEGIN SELECT RAISE(ABORT, 'refused'); END");
  });
  AccountManagement accounts(*archive);
  EXPECT_THROW(accounts.mergeAccount(source, target), SQLiteError);
  // Selects the mailbox's owner: it must still be the source, not the target.
  EXPECT_EQ(count("SELECT account_id FROM folder WHERE id = ?", {moved}), source);
  EXPECT_THROW(accounts.removeAccount(source, "anna"), SQLiteError);
  EXPECT_EQ(count("SELECT COUNT(*) FROM folder WHERE account_id = ?", {source}), 1);
  EXPECT_TRUE(accountEntries().empty());
}

TEST_F(AccountManagementTest, EveryEditIsRefusedOnAReadOnlyArchive) {
  const std::int64_t work = account("Work");
  const std::int64_t other = account("Other", "imap.example.net");
  // The writable archive is closed and released before the same folder is opened again; the second
  // constructor argument makes the new one read-only.
  archive->close();
  archive.reset();
  archive = std::make_unique<MailArchive>(folder.archive(), true);
  AccountManagement accounts(*archive);
  EXPECT_THROW(accounts.renameAccount(work, "New"), ArchiveError);
  EXPECT_THROW(accounts.updateAccountConnection(work, "h", std::nullopt, std::nullopt), ArchiveError);
  EXPECT_THROW(accounts.removeAccount(work, "anna"), ArchiveError);
  EXPECT_THROW(accounts.mergeAccount(other, work), ArchiveError);
  // Working out the effect only reads, so it still answers here. "Work" never received a message,
  // hence its row could be deleted.
  EXPECT_EQ(accounts.removalEffect(work), Removal::deletesTheRow());
}

}  // namespace
