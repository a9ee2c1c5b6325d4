// The account detail pane's draft: filled from an account's row and saved settings, turned
// back into complete settings, and saved through the window model to the account it was
// loaded for, whatever the window shows meanwhile.
#include <gtest/gtest.h>

#include "ArchiveStore/Search/AccountManagement.h"
#include "VellumboxApp/Model/AccountDraft.h"
#include "VellumboxApp/Model/AccountsModel.h"
#include "VellumboxModelTests/ModelTestSupport.h"

namespace vb::testing {
namespace {

// The tests of the draft by itself hand this fixed instant to loaded() and show(), so a date that
// defaults to it can be compared for equality; the real clock would differ between load and check.
const Date now = Date::fromSecondsSince1970(1'700'000'000);
// A lower bound as the collection engine stores it: not at midnight.
const Date savedSince = Date::fromSecondsSince1970(1'690'000'123.5);

// Host and username are left unset, so a draft loaded from this row can take them only from the
// encoded settings. The session test relies on the id 7 being the same in each row made here and
// changes it to 8 for another account.
AccountRow rowWith(std::optional<SyncSettings> settings) {
  AccountRow row;
  row.id = 7;
  row.name = "Office";
  row.kind = "imap";
  if (settings) row.settings = settings->encoded();
  return row;
}

TEST(AccountDraft, LoadsFromTheRowFirstThenTheSavedSettingsThenDefaults) {
  const AccountDraft bare = AccountDraft::loaded(rowWith(std::nullopt), now);
  EXPECT_EQ(bare.port, "993");
  EXPECT_TRUE(bare.useTLS);
  EXPECT_TRUE(bare.include.empty() && bare.exclude.empty());
  EXPECT_FALSE(bare.sinceEnabled || bare.beforeEnabled);
  EXPECT_EQ(bare.since, now);
  EXPECT_EQ(bare.before, now);

  // Settings text that does not decode counts as no settings: the whole draft has to equal the
  // bare one, defaults included, instead of failing or coming out half filled.
  AccountRow unreadable = rowWith(std::nullopt);
  unreadable.settings = "{not json";
  EXPECT_EQ(AccountDraft::loaded(unreadable, now), bare);

  SyncSettings saved("saved.example.org", 143, false, "saved@example.org", {"INBOX"}, {"Junk"}, true, savedSince);
  AccountRow row = rowWith(saved);
  // The row has no host yet, so the one in the settings comes through. Once the row carries its
  // own host and username, the same settings lose to them, while port, TLS, folders and dates
  // still come from the settings.
  EXPECT_EQ(AccountDraft::loaded(row, now).host, "saved.example.org");
  row.host = "row.example.org";
  row.username = "row@example.org";
  const AccountDraft draft = AccountDraft::loaded(row, now);
  EXPECT_EQ(draft.label, "Office");
  EXPECT_EQ(draft.host, "row.example.org");
  EXPECT_EQ(draft.address, "row@example.org");
  EXPECT_EQ(draft.port, "143");
  EXPECT_FALSE(draft.useTLS);
  EXPECT_FALSE(draft.usesExactFolders);
  EXPECT_EQ(draft.include, std::vector<std::string>{"INBOX"});
  EXPECT_EQ(draft.exclude, std::vector<std::string>{"Junk"});
  EXPECT_TRUE(draft.sinceEnabled);
  // The saved bound ends in half a second, so rounding it to a whole second or a day would fail
  // here.
  EXPECT_EQ(draft.since, savedSince);
  // Unchanged, the draft saves back what was saved, the engine's lower bound included.
  EXPECT_EQ(draft.settings(row).encoded(),
            SyncSettings("row.example.org", 143, false, "row@example.org", {"INBOX"}, {"Junk"}, true, savedSince).encoded());
}

TEST(AccountDraft, ThePortKeepsItsSavedValueUnlessTypedAsANumberInRange) {
  // The saved port differs from the default 993, so a fallback to the saved value can be told from
  // a fallback to the default.
  const AccountRow row = rowWith(SyncSettings("h", 2993, true, "u", {}, {}, false));
  // Blanks around the number and a leading plus are accepted, and 0 and 65535 are the ends of the
  // range. Anything else keeps 2993: "1 43" is not joined to 143, and 70000 is not cut to 16 bits,
  // which would give 4464.
  const std::pair<std::string, std::uint16_t> cases[] = {
      {" 143 ", 143}, {"+25", 25}, {"0", 0}, {"65535", 65535}, {"imap", 2993}, {"70000", 2993},
      {"", 2993},     {"-1", 2993}, {"1 43", 2993}};
  for (const auto& [typed, port] : cases) {
    AccountDraft draft = AccountDraft::loaded(row, now);
    draft.port = typed;
    EXPECT_EQ(draft.settings(row).port, port) << "typed \"" << typed << "\"";
  }
  // With no saved settings to fall back on, unusable text gives the default port.
  AccountDraft fresh = AccountDraft::loaded(rowWith(std::nullopt), now);
  fresh.port = "nonsense";
  EXPECT_EQ(fresh.settings(rowWith(std::nullopt)).port, 993);
}

TEST(AccountDraft, MailboxListsAreCleanedAndGoToTheListTheyCameFrom) {
  // Each name is trimmed at both ends and blank ones are dropped, but order, inner spaces and
  // repeated names stay: "Sent" comes out twice.
  EXPECT_EQ(AccountDraft::names({" INBOX\t", "", "  ", "Sent", "Sent", "Work Stuff "}),
            (std::vector<std::string>{"INBOX", "Sent", "Sent", "Work Stuff"}));

  // Both lists are filled with different names, so the checks can tell which one the draft shows
  // and which one an edit is written to.
  SyncSettings exact("h", 993, true, "u", {"Included"}, {}, false);
  exact.exactFolders = {"INBOX", "Sent"};
  const AccountRow row = rowWith(exact);
  AccountDraft draft = AccountDraft::loaded(row, now);
  ASSERT_TRUE(draft.usesExactFolders);
  EXPECT_EQ(draft.include, (std::vector<std::string>{"INBOX", "Sent"}));
  // While usesExactFolders is set, the draft's include list stands for the exact list. The edit
  // therefore replaces exactFolders without its blank entry, and includeFolders is carried over
  // from the row.
  draft.include = {"Archive", ""};
  SyncSettings saved = draft.settings(row);
  EXPECT_EQ(saved.exactFolders, std::vector<std::string>{"Archive"});
  EXPECT_EQ(saved.includeFolders, std::vector<std::string>{"Included"});

  // An emptied exact list leaves the include list, which the next load shows.
  draft.include.clear();
  // The emptied draft is encoded into a copy of the row and loaded again, as it would be after a
  // save.
  AccountRow emptied = row;
  emptied.settings = draft.settings(row).encoded();
  const AccountDraft again = AccountDraft::loaded(emptied, now);
  EXPECT_FALSE(again.usesExactFolders);
  EXPECT_EQ(again.include, std::vector<std::string>{"Included"});
}

TEST(AccountDraft, DateBoundsAreSavedOnlyWhileSwitchedOn) {
  const AccountRow row = rowWith(SyncSettings("h", 993, true, "u", {}, {}, true, savedSince));
  AccountDraft draft = AccountDraft::loaded(row, now);
  draft.sinceEnabled = false;
  EXPECT_FALSE(draft.settings(row).since.has_value());
  EXPECT_FALSE(draft.settings(row).sinceEnabled);
  // Switching the bound off left the date in the draft, so switching it on again brings back
  // savedSince and not the default.
  draft.sinceEnabled = true;
  draft.beforeEnabled = true;
  const SyncSettings on = draft.settings(row);
  EXPECT_EQ(on.since, savedSince);
  EXPECT_EQ(on.before, now);  // the date the picker shows
}

TEST(AccountDraft, ASessionReloadsOnlyForAnotherAccount) {
  AccountDraftSession session;
  AccountRow office = rowWith(std::nullopt);
  EXPECT_TRUE(session.show(office, now));
  session.draft().host = "typed.example.org ";
  // The trailing space in the host and the empty folder entry are there on purpose: a reload that
  // cleaned the draft would remove them.
  session.draft().include = {"INBOX", ""};
  // The same account, reloaded after a save: the draft keeps exactly what was typed.
  office.host = "typed.example.org";
  // The id decides, not the content: the host has changed but the id is still 7, so show() returns
  // false and leaves the draft alone.
  EXPECT_FALSE(session.show(office, now));
  EXPECT_EQ(session.draft().host, "typed.example.org ");
  EXPECT_EQ(session.draft().include, (std::vector<std::string>{"INBOX", ""}));
  // The session still takes up the newer row, so a later save starts from the current account even
  // though the draft was not reloaded.
  EXPECT_EQ(session.account()->host, "typed.example.org");

  AccountRow home = rowWith(std::nullopt);
  home.id = 8;
  home.name = "Home";
  EXPECT_TRUE(session.show(home, now));
  EXPECT_EQ(session.draft().label, "Home");
  EXPECT_TRUE(session.draft().include.empty());
}

class AccountDraftSaving : public ModelTest {
 protected:
  void SetUp() override {
    const auto folder = makeArchive("Office");
    {
      // Both accounts are written through an archive of their own, closed before the model opens
      // the same folder.
      MailArchive archive(folder, false);
      for (const char* name : {"Work", "Home"}) {
        const std::int64_t id = archive.upsertAccount(name, "imap", std::nullopt, std::nullopt, std::nullopt);
        AccountManagement(archive).updateAccountConnection(
            id, std::string("imap.") + name + ".example", std::string("anna@") + name + ".example", std::nullopt);
      }
      archive.close();
    }
    model = makeModel();
    testing::openAndWait(*model, qpath(folder));
    ASSERT_TRUE(model->archive());
    // The account list arrives through the event loop after the archive is open, and the tests
    // look accounts up by name, so both have to be there first.
    ASSERT_TRUE(processEventsUntil([&] { return model->accounts().accounts().size() == 2u; }));
  }
  // Returns a default row when no account has the name. The wait for the renamed account counts on
  // its id being 0 until the new name appears.
  AccountRow account(const std::string& name) const {
    for (const AccountRow& row : model->accounts().accounts())
      if (row.name == name) return row;
    return {};
  }
  void drain() { vb::testing::drain(*model); }

  std::unique_ptr<AppModel> model;
};

TEST_F(AccountDraftSaving, AnEditIsSavedToTheAccountItWasMadeForAfterTheSelectionMoved) {
  AccountDraftSession session;
  // The new selection's message list reports its own status line, maybe after the rename's.
  const StatusLines statusLines(*model);
  model->accounts().setSelectedAccountID(account("Work").id);
  session.show(account("Work"));
  session.draft().label = " Office ";
  session.draft().host = "mail.work.example ";
  session.draft().port = "143";
  session.draft().exclude = {"Junk", ""};
  // Copied before the save and compared whole at the end, to show that the edit touched nothing of
  // the account now selected.
  const AccountRow home = account("Home");

  // The user picks another account while the edit is pending: the pane saves the draft
  // of the account it was loaded for, then loads the other one.
  model->accounts().setSelectedAccountID(home.id);
  // The account comes from the session, which still holds Work, and not from the selection, which
  // is already Home. Calling show() first would replace the draft and lose the edit.
  model->accounts().saveAccountDraft(*session.account(), session.draft());
  ASSERT_TRUE(session.show(home));
  drain();

  // The label was typed as " Office ", so finding the account under "Office" also shows that the
  // name is trimmed.
  ASSERT_TRUE(processEventsUntil([&] { return account("Office").id != 0; }));
  const AccountRow office = account("Office");
  EXPECT_EQ(office.host, "mail.work.example");
  const std::optional<SyncSettings> saved = AccountDraft::savedSettings(office);
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->port, 143);
  EXPECT_EQ(saved->host, "mail.work.example");
  EXPECT_EQ(saved->excludeFolders, std::vector<std::string>{"Junk"});
  EXPECT_TRUE(statusLines.shown(QStringLiteral("Renamed the account to “Office”"))) << statusLines.all().join(u" / ").toStdString();
  EXPECT_EQ(account("Home"), home);
  EXPECT_EQ(session.draft().host, "imap.Home.example");
}

TEST_F(AccountDraftSaving, AFailedRenameStillSavesTheConnectionAndSaysWhy) {
  AccountDraftSession session;
  session.show(account("Home"));
  // The name belongs to the other account, so the rename is refused; the changed TLS switch is the
  // part that still has to be saved.
  session.draft().label = "Work";
  session.draft().useTLS = false;
  model->accounts().saveAccountDraft(*session.account(), session.draft());
  drain();
  ASSERT_TRUE(processEventsUntil([&] { return model->errorMessage().has_value(); }));
  EXPECT_EQ(model->errorMessage(), QStringLiteral("Another account is already called “Work”."));
  // The lookup under "Home" works because the name did not change. The fixture stored no settings,
  // so those found here come from this save.
  const std::optional<SyncSettings> saved = AccountDraft::savedSettings(account("Home"));
  ASSERT_TRUE(saved);
  EXPECT_FALSE(saved->useTLS);
  // The draft keeps what the user typed.
  EXPECT_EQ(session.draft().label, "Work");

  // Discarding an edit is loading the account again: the saved values come back.
  model->dismissError();
  session.draft().host = "never.saved.example";
  AccountDraftSession reopened;
  reopened.show(account("Home"));
  EXPECT_EQ(reopened.draft().host, "imap.Home.example");
  EXPECT_EQ(reopened.draft().label, "Home");
}

}  // namespace
}  // namespace vb::testing
