// The account list, the account detail pane, the mailbox picker and the connection report
// over real archives with several accounts, and the report of every diagnosis the IMAP
// client makes against the Dovecot of Tests/Integration.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

#include "ArchiveStore/Search/AccountManagement.h"
#include "ArchiveStoreTests/MailArchiveTestSupport.h"
#include "IMAPKitTests/DovecotSupport.h"
#include "VellumboxApp/Model/AccountDraft.h"
#include "VellumboxApp/Model/AccountsModel.h"
#include "VellumboxApp/Model/AppModel.h"
#include "VellumboxApp/Model/OrganisationModel.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Support/Formatting.h"
#include "VellumboxAppTests/ModelDrain.h"
#include "VellumboxApp/Views/Accounts/AccountDetailView.h"
#include "VellumboxApp/Views/Accounts/AccountsView.h"
#include "VellumboxApp/Views/Accounts/ConnectionReport.h"
#include "VellumboxApp/Views/Accounts/MailboxPicker.h"
#include "VellumboxApp/Views/Sheets/SheetForms.h"
#include "VellumboxApp/Model/SessionOrganisation.h"

namespace vb {
namespace {

// The search covers the whole widget tree under the parent, by type and object name. A miss is
// recorded as a failure with the name that was not found, but the test runs on and gets null, so
// callers that need the widget assert on it or fail at its first use. Checks that a widget is
// absent call findChild directly, because this helper would count the absence as a failure.
template <class Widget>
Widget* child(const QWidget& parent, const QString& name) {
  auto* found = parent.findChild<Widget*>(name);
  EXPECT_NE(found, nullptr) << name.toStdString();
  return found;
}

// A shortened label's whole text.
QString textOf(const QWidget& parent, const char* name) {
  // The label is looked up as a plain QLabel and then tried as an ElidedLabel, whose text() holds
  // only the shortened form on screen. Comparing that would make a test depend on the width of the
  // widget. A label that was not found stays null through the cast and gives an empty string.
  const auto* label = child<QLabel>(parent, QString::fromLatin1(name));
  if (const auto* elided = dynamic_cast<const ElidedLabel*>(label)) return elided->fullText();
  return label ? label->text() : QString();
}

// Fixture for the tests that need an archive in a window model. A test calls open() first, since
// account() and the views read from the model it makes. The model is declared last and so
// destroyed first, while the preferences it was built with and the scratch folder still exist.
class AccountPages : public ::testing::Test {
 protected:
  // The tests compare whole formatted texts such as "12,345", so the locale of the shared
  // formatter is fixed before each of them instead of taken from the machine.
  void SetUp() override { FormatterCache::shared().setLocale("en_US"); }
  // An archive with the accounts `fill` makes, open in a window model.
  void open(const std::function<void(MailArchive&)>& fill) {
    {
      // The archive is filled and closed inside this block, so its handle is gone before the model
      // opens the same path.
      auto archive = archivetest::createArchive(scratch.archive(), CompressionEffort::balanced, false);
      fill(*archive);
      archive->close();
    }
    model = std::make_unique<AppModel>(preferences);
    testing::openAndWait(*model, qtext(scratch.archive().string()));
    // A fatal assertion in a helper leaves only the helper: the calling test goes on after a
    // failed open, with the failure already recorded.
    ASSERT_TRUE(model->archive());
    settle();
  }
  void settle() { testing::drain(*model); }
  AccountRow account(const std::string& name) const {
    // Returns a copy, so a row fetched before an edit can be compared with one fetched after it.
    // An unknown name is reported as a failure and gives a default row, not a crash. With two
    // accounts of the same name the first one listed is returned.
    for (const AccountRow& row : model->accounts().accounts())
      if (row.name == name) return row;
    ADD_FAILURE() << "no account " << name;
    return {};
  }

 public:
  // An IMAP account with a server and user name, collected once when asked.
  static std::int64_t imap(MailArchive& archive, const std::string& name, std::optional<std::string> host,
                           std::optional<std::string> user, bool collected) {
    // Static and public because severalAccounts, a free function, calls it without a fixture
    // object. The connection is written in a second step, as the insert is given no host or user
    // name. Finishing an empty collection is enough to give the account a last-collected date;
    // without it the account counts as never collected.
    const std::int64_t id = archive.upsertAccount(name, "imap", std::nullopt, std::nullopt, std::nullopt);
    AccountManagement(archive).updateAccountConnection(id, host, user, std::nullopt);
    if (collected) archive.finishCollection(id, name, {});
    return id;
  }

 protected:
  archivetest::ScratchFolder scratch;
  MemoryPreferenceStore preferences;
  std::unique_ptr<AppModel> model;
};

// Several accounts of every kind, given to the archive imported first.
void severalAccounts(MailArchive& archive) {
  // The order of these calls matters: the accounts are numbered as they are added, and the test
  // with two archives relies on "Work" being number 2.
  archive.upsertAccount("Old mbox", "mbox", std::nullopt, std::nullopt, std::string("/home/anna/Old.mbox"));
  AccountPages::imap(archive, "Work", "imap.work.example", "anna@work.example", true);
  // The kind is spelled in capitals on purpose for the tests: only the exact "imap" counts as a
  // collected account, so this one is shown as imported from a file.
  archive.upsertAccount("Shouting", "IMAP", std::nullopt, std::nullopt, std::nullopt);
  AccountPages::imap(archive, "Fresh", "imap.fresh.example", "anna@fresh.example", false);
  // Nothing here makes the sign-in expired. A test does that by passing this user name to
  // setExpiredSignIns; until then the account is an ordinary online one.
  AccountPages::imap(archive, "Expired", "imap.gone.example", "anna@gone.example", true);
}

TEST_F(AccountPages, AnAccountsStateFollowsItsKindSignInAndLastCollection) {
  // The archive can stay empty, since the rows under test are built by hand. The model is needed
  // only for its list of expired sign-ins, which state() consults.
  open([](MailArchive&) {});
  model->accounts().setExpiredSignIns({"anna@example.org"});
  using Kind = AccountsView::AccountState::Kind;
  const Date today = Date::now();
  struct Case {
    const char* kind;
    std::optional<std::string> username;
    std::optional<std::string> host;
    std::optional<Date> lastSync;
    Kind expected;
    std::string label;
  };
  // The cases also fix which rule wins. The mbox row carries the expired user name and is still
  // "Imported", so the kind is decided first. The third row was collected today and is still
  // "Sign-in expired", so an expired sign-in outranks the last collection. A missing user name or
  // a missing host does not stop an account from being online.
  const Case cases[] = {
      {"mbox", "anna@example.org", std::nullopt, today, Kind::imported, "Imported"},
      {"IMAP", std::nullopt, "imap.example.org", today, Kind::imported, "Imported"},
      {"imap", "anna@example.org", "imap.example.org", today, Kind::expired, "Sign-in expired"},
      {"imap", std::nullopt, "imap.example.org", today, Kind::online, "Online"},
      {"imap", "bob@example.org", std::nullopt, today, Kind::online, "Online"},
      {"imap", "bob@example.org", "imap.example.org", std::nullopt, Kind::neverCollected, "Never collected"},
  };
  for (const Case& c : cases) {
    AccountRow row;
    row.kind = c.kind;
    row.username = c.username;
    row.host = c.host;
    row.lastSync = c.lastSync;
    const AccountsView::AccountState state = AccountsView::state(row, model->accounts());
    EXPECT_EQ(state.kind, c.expected) << c.kind << " " << c.username.value_or("-");
    EXPECT_EQ(state.label.text(), c.label);
  }
  // Online without a host: the line starts with the separator; today shows the time only.
  AccountRow hostless;
  hostless.kind = "imap";
  hostless.lastSync = today;
  EXPECT_EQ(AccountsView::state(hostless, model->accounts()).detail.text(),
            " · last collected " + Format::shortDate(today));
}

TEST_F(AccountPages, TheListShowsCollectedAccountsFirstWithTheirStateAndCount) {
  open(severalAccounts);
  model->accounts().setExpiredSignIns({"anna@gone.example"});
  // Three situations for the count: Work has a number, Fresh has an explicit 0 and Old mbox has no
  // entry at all. The last two must look the same in the list, with no count label.
  model->session()->organisation().setCounters({0, 0, {{account("Work").id, 12345}, {account("Fresh").id, 0}}});
  AccountsView view(model->accounts(), model->organisation(), nullptr);

  std::vector<std::string> shown;
  for (const AccountRow& row : view.shownAccounts()) shown.push_back(row.name);
  // The expected order is derived from the model: first the IMAP accounts in the model's order,
  // then the others in theirs. The test therefore fixes the grouping without fixing the order
  // inside each group.
  std::vector<std::string> imapFirst;
  for (const AccountRow& row : model->accounts().imapAccounts()) imapFirst.push_back(row.name);
  for (const AccountRow& row : model->accounts().accounts())
    if (row.kind != "imap") imapFirst.push_back(row.name);
  EXPECT_EQ(shown, imapFirst);
  // Fatal, because the check below steps two places back from the end of the list.
  ASSERT_EQ(shown.size(), 5u);
  for (const char* imported : {"Old mbox", "Shouting"})
    EXPECT_NE(std::find(shown.end() - 2, shown.end(), imported), shown.end()) << imported;

  // The row is looked up by account id on every call and not kept, because a change in the model
  // redraws the list and may replace the frame a kept pointer refers to.
  const auto row = [&](const std::string& name) {
    return child<QFrame>(view, QStringLiteral("account-%1").arg(account(name).id));
  };
  EXPECT_EQ(textOf(*row("Work"), "name"), QStringLiteral("Work"));
  EXPECT_EQ(textOf(*row("Work"), "detail"),
            QStringLiteral("imap.work.example · last collected ") + qtext(Format::shortDate(account("Work").lastSync)));
  EXPECT_EQ(textOf(*row("Work"), "count"), QStringLiteral("12,345"));
  EXPECT_EQ(row("Fresh")->findChild<QLabel*>(QStringLiteral("count")), nullptr);  // 0 shows no number
  EXPECT_EQ(row("Old mbox")->findChild<QLabel*>(QStringLiteral("count")), nullptr);
  EXPECT_EQ(textOf(*row("Fresh"), "detail"), QStringLiteral("Never collected"));
  EXPECT_EQ(textOf(*row("Expired"), "detail"), QStringLiteral("The saved sign-in has stopped working"));
  EXPECT_EQ(textOf(*row("Shouting"), "detail"), QStringLiteral("Imported from a file, not collected"));
  // The view is never shown in this test, so isVisible() would be false for every child.
  // isVisibleTo() tells whether the widget would appear if the view did.
  EXPECT_FALSE(child<QWidget>(view, QStringLiteral("noAccounts"))->isVisibleTo(&view));

  // A sign-in renewed elsewhere redraws the row.
  model->accounts().setExpiredSignIns({});
  EXPECT_NE(textOf(*row("Expired"), "detail").indexOf(QStringLiteral("last collected")), -1);
}

TEST_F(AccountPages, TheBarAndMenusActOnTheSelectedAccountOnly) {
  open(severalAccounts);
  AccountsView view(model->accounts(), model->organisation(), nullptr);
  auto* remove = child<QToolButton>(view, QStringLiteral("removeAccount"));
  auto* collect = child<QToolButton>(view, QStringLiteral("collectAccount"));
  model->accounts().setSelectedAccountID(std::nullopt);
  EXPECT_FALSE(remove->isEnabled() || collect->isEnabled());
  // A selection can outlive its account. An id that matches no row has to disable the buttons just
  // as an empty selection does.
  model->accounts().setSelectedAccountID(987654);  // an account removed meanwhile
  EXPECT_FALSE(remove->isEnabled() || collect->isEnabled());

  // A click on a row selects its account.
  QFrame* mbox = child<QFrame>(view, QStringLiteral("account-%1").arg(account("Old mbox").id));
  QTest::mouseClick(mbox, Qt::LeftButton);
  EXPECT_EQ(model->accounts().selectedAccountID(), account("Old mbox").id);
  EXPECT_TRUE(remove->isEnabled() && collect->isEnabled());
  remove->click();
  // The request to remove may arrive after the click has returned, so the test keeps the event
  // loop running until it does. The assertion is fatal because the next line reads the optional.
  ASSERT_TRUE(QTest::qWaitFor([&] { return model->accounts().removingAccount().has_value(); }));
  EXPECT_EQ(model->accounts().removingAccount()->name, "Old mbox");
  model->accounts().setRemovingAccount(std::nullopt);

  // An imported account's menu offers the same four items as any other.
  std::unique_ptr<QMenu> menu(view.menuFor(account("Old mbox"), nullptr));
  QStringList items;
  for (QAction* action : menu->actions()) items << (action->isSeparator() ? QStringLiteral("-") : action->text());
  EXPECT_EQ(items, (QStringList{QStringLiteral("Collect Now"), QStringLiteral("Edit Connection…"),
                                QStringLiteral("Rename…"), QStringLiteral("-"), QStringLiteral("Remove…")}));
  // The separator counts as an action too. The indexes follow the list above: 0 is Collect Now, 1
  // is Edit Connection…, 2 is Rename…, 3 is the separator and 4 is Remove….
  menu->actions()[2]->trigger();
  EXPECT_EQ(model->accounts().renamingAccount()->name, "Old mbox");
  menu->actions()[1]->trigger();
  EXPECT_EQ(model->sheet(), AppSheet::sync);
  EXPECT_EQ(model->accounts().editingAccountName(), QStringLiteral("Old mbox"));
}

// A right click opens the clicked row's menu and selects nothing; a state line too long for
// the list shows two whole lines from the top, the second cut with "…".
TEST_F(AccountPages, ARowsMenuLeavesTheSelectionAndItsStateLineKeepsToTwoLines) {
  open([](MailArchive& archive) {
    AccountPages::imap(archive, "Work", "imap.work.example", "anna@work.example", true);
    AccountPages::imap(archive, "Far", "imap.a-very-long-host-name.of-a-department.of-a-firm.example", "anna@far.example",
                       true);
  });
  AccountsView view(model->accounts(), model->organisation(), nullptr);
  // The narrow width is what makes Far's long host name overflow its two lines. The view must
  // really be on screen, since the test waits for a visible menu and measures a laid-out label.
  view.resize(260, 400);
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  model->accounts().setSelectedAccountID(account("Work").id);
  QFrame* far = child<QFrame>(view, QStringLiteral("account-%1").arg(account("Far").id));
  // The press and the menu request a right click makes.
  QTest::mouseClick(far, Qt::RightButton, {}, QPoint(20, 8));
  QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(20, 8), far->mapToGlobal(QPoint(20, 8)));
  QApplication::sendEvent(far, &request);
  QMenu* menu = nullptr;
  // The menu is searched for by name and visibility, as menus that are not open could also be
  // children of the view. This only works if the view opens its menu without blocking: a menu run
  // with exec() would keep sendEvent above from returning.
  ASSERT_TRUE(QTest::qWaitFor([&] {
    for (QMenu* shown : view.findChildren<QMenu*>(QStringLiteral("accountMenu")))
      if (shown->isVisible()) menu = shown;
    return menu != nullptr;
  }));
  // Work is still selected although Far was clicked, and yet Rename below names Far. The menu
  // therefore has to carry the clicked row's account and must not read the selection when an item
  // is chosen.
  EXPECT_EQ(model->accounts().selectedAccountID(), account("Work").id);
  EXPECT_FALSE(far->property("selected").toBool());
  menu->actions()[2]->trigger();
  ASSERT_TRUE(model->accounts().renamingAccount());
  EXPECT_EQ(model->accounts().renamingAccount()->name, "Far");
  // Triggering an action from code does not close the open menu, so it is closed here before the
  // layout checks.
  menu->close();

  const auto* detail = child<ElidedLabel>(*far, QStringLiteral("detail"));
  // text() is what is drawn, with a line break between the two lines, while fullText() is the
  // whole state line. The first line must be an unchanged beginning of the whole text; only the
  // second may end in the ellipsis.
  const QStringList lines = detail->text().split(QLatin1Char('\n'));
  ASSERT_EQ(lines.size(), 2) << detail->text().toStdString();
  EXPECT_TRUE(lines[1].endsWith(QChar(0x2026))) << detail->text().toStdString();
  EXPECT_TRUE(detail->fullText().startsWith(lines[0])) << detail->text().toStdString();
  EXPECT_TRUE(detail->alignment() & Qt::AlignTop);
  // Two lines of text in a label lower than two line spacings would be cut off at the bottom even
  // though the string is right.
  EXPECT_GE(detail->height(), 2 * detail->fontMetrics().lineSpacing());
}

TEST_F(AccountPages, AnArchiveWithoutAccountsInvitesTheFirst) {
  open([](MailArchive&) {});
  AccountsView view(model->accounts(), model->organisation(), nullptr);
  EXPECT_TRUE(child<QWidget>(view, QStringLiteral("noAccounts"))->isVisibleTo(&view));
  EXPECT_TRUE(child<QWidget>(view, QStringLiteral("SyncScheduleView"))->isVisibleTo(&view));
  EXPECT_FALSE(child<QToolButton>(view, QStringLiteral("removeAccount"))->isEnabled());
  EXPECT_FALSE(child<QToolButton>(view, QStringLiteral("collectAccount"))->isEnabled());
  // Accented, and still not the default button.
  const auto* first = child<QPushButton>(view, QStringLiteral("addFirstAccount"));
  EXPECT_EQ(first->palette().color(QPalette::Button), first->palette().color(QPalette::Highlight));
  EXPECT_FALSE(first->isDefault());
  // Both buttons start a new account, so each must open the sheet and clear the name of the
  // account being edited. The leftover name and the closed sheet are set again in each round;
  // otherwise the second button would pass on what the first one did.
  for (const char* button : {"addFirstAccount", "addAccount"}) {
    model->accounts().setEditingAccountName(QStringLiteral("left over"));
    model->setSheet(std::nullopt);
    // Looked up by the common base class, so the loop does not depend on which kind of button each
    // one is.
    child<QAbstractButton>(view, QString::fromLatin1(button))->click();
    EXPECT_EQ(model->sheet(), AppSheet::sync) << button;
    EXPECT_FALSE(model->accounts().editingAccountName()) << button;
  }
}

// Adds a live detail pane to the fixture. The order is open(), makePane(), then show(), because
// the pane is built on the model and show() finds the account there. The pane belongs to the
// derived class and is therefore destroyed before the model it was given.
class AccountDetail : public AccountPages {
 protected:
  void show(const std::string& name) {
    // Selecting only starts the change. Draining the model afterwards lets the work it queued
    // finish before the fields are read.
    model->accounts().setSelectedAccountID(account(name).id);
    settle();
  }
  QLineEdit* field(const char* name) { return child<QLineEdit>(*pane, QString::fromLatin1(name)); }
  // Types into a field as the user does: focus, text, then the focus elsewhere.
  void type(const char* name, const QString& text) {
    // Selecting everything first makes the typed text replace the old value instead of adding to
    // it. No Return is sent and the focus stays in this field, so the last edit is still pending
    // when the test moves on. The mid-edit tests depend on that.
    QLineEdit* edit = field(name);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
  }
  void makePane() {
    pane = std::make_unique<AccountDetailView>(model->accounts(), model->organisation(), nullptr);
    pane->resize(700, 600);
    pane->show();
    // Focus changes reach the fields only while their window is active, and the pane saves edits
    // when a field loses the focus. Without an active window the tests would type into fields that
    // never take or lose it.
    QApplication::setActiveWindow(pane.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(pane.get()));
  }

  std::unique_ptr<AccountDetailView> pane;
};

TEST_F(AccountDetail, ShowsTheSelectedAccountInItsTabs) {
  open(severalAccounts);
  makePane();
  model->accounts().setSelectedAccountID(std::nullopt);
  auto* stack = pane->findChild<QStackedWidget*>();
  EXPECT_EQ(stack->currentWidget()->objectName(), QStringLiteral("noAccountSelected"));

  show("Work");
  EXPECT_EQ(stack->currentWidget()->objectName(), QStringLiteral("accountPane"));
  EXPECT_EQ(textOf(*pane, "status"), QStringLiteral("Online"));
  EXPECT_EQ(field("label")->text(), QStringLiteral("Work"));
  EXPECT_EQ(field("address")->text(), QStringLiteral("anna@work.example"));
  // The account was made without a port, so the 993 and the ticked TLS box are what the pane fills
  // in for an account with no saved settings.
  EXPECT_EQ(field("port")->text(), QStringLiteral("993"));
  EXPECT_TRUE(child<QCheckBox>(*pane, QStringLiteral("useTLS"))->isChecked());
  // A server whose service is not known is its own provider.
  EXPECT_EQ(textOf(*pane, "provider"), QStringLiteral("imap.work.example"));
  // isHidden() asks whether the widget itself was hidden. isVisible() would also be false for a
  // widget that merely sits on a tab not in front.
  EXPECT_TRUE(child<QWidget>(*pane, QStringLiteral("importedFrom"))->isHidden());
  EXPECT_EQ(textOf(*pane, "messageCount"), QStringLiteral("0"));
  EXPECT_EQ(textOf(*pane, "lastCollected"), qtext(Format::fullDate(account("Work").lastSync)));
  // A password account: the keyring note and the way to the account sheet.
  EXPECT_FALSE(child<QWidget>(*pane, QStringLiteral("editConnection"))->isHidden());
  EXPECT_TRUE(child<QWidget>(*pane, QStringLiteral("signInAgain"))->isHidden());

  pane->setTab(AccountDetailView::Tab::history);
  show("Old mbox");
  EXPECT_EQ(pane->tab(), AccountDetailView::Tab::history);  // kept across accounts
  EXPECT_EQ(textOf(*pane, "status"), QStringLiteral("Imported"));
  EXPECT_EQ(textOf(*pane, "lastCollected"), QStringLiteral("never"));
  EXPECT_TRUE(child<QWidget>(*pane, QStringLiteral("provider"))->isHidden());
  EXPECT_FALSE(child<QWidget>(*pane, QStringLiteral("importedFrom"))->isHidden());

  child<QPushButton>(*pane, QStringLiteral("showInJournal"))->click();
  EXPECT_EQ(model->selection().kind, SidebarSelection::Kind::auditLog);

  // A message every collection failed to store stays in view until it is asked for again.
  EXPECT_TRUE(child<QWidget>(*pane, QStringLiteral("givenUp"))->isHidden());
  // Stands in for collections that could not store message 7 of the inbox. Every pass reports the
  // same missing UID under the same UIDVALIDITY, so the attempts add up for one message. After
  // maximumFetchAttempts passes it is listed as given up.
  MailArchive::CollectedFolder missed;
  missed.folderID = model->archive()->upsertFolder(account("Work").id, "INBOX", "/");
  missed.path = "INBOX";
  missed.missing = {7};
  missed.uidValidity = 1;
  for (std::int64_t attempt = 0; attempt < Catalog::maximumFetchAttempts; ++attempt)
    model->archive()->finishCollectedFolder(missed);
  // The pane was showing Old mbox while the attempts were recorded, so selecting Work makes it
  // load the account afresh. The list may arrive later than the selection, hence the wait.
  show("Work");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !child<QWidget>(*pane, QStringLiteral("givenUp"))->isHidden(); }, 10000));
  EXPECT_TRUE(textOf(*pane, "givenUpList").contains(QStringLiteral("\nINBOX, UID 7 \u2014 last tried ")))
      << textOf(*pane, "givenUpList").toStdString();
  child<QPushButton>(*pane, QStringLiteral("askAgain"))->click();
  ASSERT_TRUE(QTest::qWaitFor([&] { return child<QWidget>(*pane, QStringLiteral("givenUp"))->isHidden(); }, 10000));
  // Checks the stored counter as well as the pane: the box could disappear while the attempts
  // stayed at the limit, and the message would then not be fetched again.
  EXPECT_EQ(model->archive()->catalog().fetchAttempts(missed.folderID, 7), 0);

  // The selected account removed: only the empty state.
  model->accounts().setSelectedAccountID(987654);
  EXPECT_EQ(stack->currentWidget()->objectName(), QStringLiteral("noAccountSelected"));
}

// Covers a save that comes after the selection has moved on. The pane has to remember which
// account the typed values belong to; if it used the selected account at the moment of saving,
// Work's new host would be written to Fresh.
TEST_F(AccountDetail, AnEditIsSavedToItsOwnAccountWhenAnotherIsSelectedMidEdit) {
  open(severalAccounts);
  makePane();
  show("Work");
  pane->setTab(AccountDetailView::Tab::signIn);
  const AccountRow fresh = account("Fresh");
  type("host", QStringLiteral("mail.work.example"));
  // The blanks around the number are part of the test: the port has to be saved as 143.
  type("port", QStringLiteral(" 143 "));
  // The user picks another account while the port field still has the focus.
  model->accounts().setSelectedAccountID(fresh.id);
  // Checked before settle(): the fields must show the new account at once, without waiting for the
  // save of the old one.
  EXPECT_EQ(field("host")->text(), QStringLiteral("imap.fresh.example"));
  settle();
  ASSERT_TRUE(QTest::qWaitFor([&] { return account("Work").host == "mail.work.example"; }));
  EXPECT_EQ(AccountDraft::savedSettings(account("Work"))->port, 143);
  // Compares the whole row with the copy taken before the edit, so a stray write to any compared
  // field of Fresh is caught, not only one to the host.
  EXPECT_EQ(account("Fresh"), fresh);
  // The focus leaving a field of the newly shown account saves it only to itself.
  field("label")->setFocus();
  field("host")->setFocus();
  settle();
  EXPECT_EQ(account("Work").host, "mail.work.example");
  EXPECT_EQ(account("Fresh").host, "imap.fresh.example");
}

// Account ids are unique only inside one archive. A pending draft that knew just the number 2
// would be saved to whichever account has that number in the archive opened next.
TEST_F(AccountDetail, ADraftNeverReachesAnotherArchiveWhoseAccountHasTheSameID) {
  open(severalAccounts);
  const std::filesystem::path other = scratch / "Other.vellumbox";
  {
    auto archive = archivetest::createArchive(other, CompressionEffort::balanced, false);
    // The same ids as the first archive's first accounts.
    archive->upsertAccount("Elsewhere", "mbox", std::nullopt, std::nullopt, std::nullopt);
    imap(*archive, "Other work", "imap.other.example", "bob@other.example", false);
    archive->close();
  }
  makePane();
  show("Work");
  // The precondition of the whole test: with different ids in the two archives the checks below
  // would pass without proving anything.
  ASSERT_EQ(account("Work").id, 2);
  pane->setTab(AccountDetailView::Tab::signIn);
  type("host", QStringLiteral("typed.in.the.first.archive"));
  // Another archive opens in the window while the field still has the focus.
  testing::openAndWait(*model, qtext(other.string()));
  settle();
  model->accounts().setSelectedAccountID(2);
  settle();
  EXPECT_EQ(account("Other work").host, "imap.other.example");
  // No settings were saved for this account when it was made, so finding any here would mean the
  // draft had been written to it, even if the host looked right.
  EXPECT_FALSE(AccountDraft::savedSettings(account("Other work")));
  EXPECT_EQ(field("host")->text(), QStringLiteral("imap.other.example"));
  EXPECT_EQ(field("label")->text(), QStringLiteral("Other work"));
}

TEST_F(AccountDetail, MailboxListsAndDateBoundsSaveAsTheyChange) {
  open(severalAccounts);
  makePane();
  show("Fresh");
  pane->setTab(AccountDetailView::Tab::mailboxes);
  auto* add = child<QToolButton>(*pane, QStringLiteral("includeAdd"));
  // Two clicks give two empty entries, include0 and include1, and the newest takes the focus. Only
  // the second is filled in, which leaves a blank entry in front of a real one.
  add->click();
  add->click();
  QLineEdit* second = field("include1");
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(second->hasFocus());
  QTest::keyClicks(second, QStringLiteral(" INBOX "));
  QTest::keyClick(second, Qt::Key_Return);
  settle();
  // Of the entries "" and " INBOX " only "INBOX" is saved: the blank one is dropped and the spaces
  // are trimmed. A blank kept in the list would be a mailbox name that matches nothing the user
  // meant.
  EXPECT_EQ(AccountDraft::savedSettings(account("Fresh"))->includeFolders, std::vector<std::string>{"INBOX"});
  // The empty entry stays on screen until the account is shown again.
  EXPECT_NE(field("include0"), nullptr);

  // Removed from the end, so the name of the first entry cannot be affected by a renumbering of
  // the rows after it.
  child<QToolButton>(*pane, QStringLiteral("includeRemove1"))->click();
  child<QToolButton>(*pane, QStringLiteral("includeRemove0"))->click();
  settle();
  EXPECT_TRUE(AccountDraft::savedSettings(account("Fresh"))->includeFolders.empty());

  auto* since = child<QDateEdit>(*pane, QStringLiteral("since"));
  EXPECT_FALSE(since->isEnabled());
  // Ticking the box is the only action here; the date itself is never edited. The date already
  // shown must be saved together with the tick, or the bound would be switched on without a day.
  child<QCheckBox>(*pane, QStringLiteral("sinceEnabled"))->click();
  EXPECT_TRUE(since->isEnabled());
  settle();
  const std::optional<SyncSettings> saved = AccountDraft::savedSettings(account("Fresh"));
  ASSERT_TRUE(saved && saved->since);
  EXPECT_TRUE(saved->sinceEnabled);
  // The saved value is a moment in seconds and the editor holds a calendar day. The moment is
  // turned back into local time, so a save that shifted the day through the time zone would fail
  // here.
  EXPECT_EQ(QDateTime::fromSecsSinceEpoch(static_cast<qint64>(saved->since->secondsSince1970)).date(), since->date());
}

// Builds a server's mailbox list from pairs of path and use, all with "/" as the separator. A use
// becomes an attribute with a leading backslash, as IMAP writes them: "trash" gives "\trash". An
// empty use leaves the mailbox without attributes.
std::vector<IMAPFolder> folders(std::initializer_list<std::pair<std::string, std::string>> pathsAndUses) {
  std::vector<IMAPFolder> list;
  for (const auto& [path, use] : pathsAndUses) {
    IMAPFolder folder{path, "/", {}, {}};
    if (!use.empty()) folder.attributes.insert("\\" + use);
    list.push_back(folder);
  }
  return list;
}

TEST(MailboxPickerRules, DepthSymbolAndEverythingTicked) {
  // Depth counts the separators inside the path, using the separator the server reported.
  // "Work/Clients/2024" gives 2 and "A.B" with "." gives 1. A leading separator does not count,
  // and a mailbox without a separator is at depth 0 whatever its path contains.
  const std::pair<IMAPFolder, int> depths[] = {{{"Work/Clients/2024", "/", {}, {}}, 2}, {{"/Work", "/", {}, {}}, 0},
                                               {{"Work/Clients", "", {}, {}}, 0},       {{"A.B", ".", {}, {}}, 1},
                                               {{"", "/", {}, {}}, 0}};
  for (const auto& [folder, depth] : depths) EXPECT_EQ(MailboxPicker::depth(folder), depth) << folder.path;

  // The names and uses are crossed deliberately. "Outbox" marked as sent gets the paper plane,
  // while "Sent" without an attribute is a plain folder, so the attribute decides and not the
  // name. The inbox is the exception: it is known by its name, in any case.
  const std::vector<IMAPFolder> list =
      folders({{"inbox", ""}, {"Outbox", "sent"}, {"Sent", ""}, {"Bin", "trash"}, {"Everything", "all"}, {"Parent", "noselect"}});
  const std::vector<std::string> symbols{"tray", "paperplane", "folder", "trash", "tray.2", "folder"};
  for (std::size_t index = 0; index < list.size(); ++index)
    EXPECT_EQ(MailboxPicker::symbolName(list[index]), symbols[index]) << list[index].path;

  // With nothing that can be ticked the answer is no, both for an empty list and for one holding
  // only an unselectable parent. In the last check "Parent" is not ticked and "Old" is not on the
  // server, and neither changes the yes.
  EXPECT_FALSE(MailboxPicker::everythingIsTicked({}, {}));
  EXPECT_FALSE(MailboxPicker::everythingIsTicked({}, folders({{"Parent", "noselect"}})));
  EXPECT_FALSE(MailboxPicker::everythingIsTicked({"inbox", "Outbox"}, list));
  EXPECT_TRUE(MailboxPicker::everythingIsTicked({"inbox", "Outbox", "Sent", "Bin", "Everything", "Old"}, list));
}

TEST(MailboxPickerView, FiltersTicksAndSumsTheChosenMailboxes) {
  MailboxPicker picker(folders({{"INBOX", ""}, {"Archive", "archive"}, {"Work/Archived", ""}, {"Drafts", "drafts"},
                                {"Parent", "noselect"}}),
                       {{"INBOX", 120}, {"Archive", 0}}, nullptr);
  std::set<std::string> told;
  picker.onSelectionChanged = [&](const std::set<std::string>& selected) { told = selected; };
  picker.setSelected({"INBOX", "Archive", "Gone from the server"});
  const auto summary = [&] { return textOf(picker, "summary"); };
  // The 3 includes the ticked mailbox that is gone from the server; the 4 leaves out "Parent",
  // which cannot be selected. Only INBOX adds messages: 120 + 0 for Archive, and nothing for the
  // mailbox without a count.
  EXPECT_EQ(summary(), QStringLiteral("3 of 4 · 120 messages"));

  auto* filter = child<QLineEdit>(picker, QStringLiteral("filter"));
  filter->setText(QStringLiteral("ARCH"));
  EXPECT_EQ(picker.visiblePaths(), (std::vector<std::string>{"Archive", "Work/Archived"}));
  // The button works on all selectable mailboxes and not just the two the filter shows: INBOX and
  // Drafts are ticked as well. It also drops the mailbox that is gone, so the summary reads 4 of
  // 4.
  child<QPushButton>(picker, QStringLiteral("all"))->click();
  EXPECT_EQ(told, (std::set<std::string>{"INBOX", "Archive", "Work/Archived", "Drafts"}));
  EXPECT_EQ(summary(), QStringLiteral("4 of 4 · 120 messages"));
  filter->setText(QStringLiteral("nothing like it"));
  EXPECT_TRUE(picker.visiblePaths().empty());
  EXPECT_EQ(textOf(picker, "noMatch"), QStringLiteral("No mailbox matches “nothing like it”"));
  EXPECT_EQ(child<QWidget>(picker, QStringLiteral("mailboxBox"))->height(), 34);
  // Clears the whole selection although the filter shows no row at all. With nothing ticked the
  // summary leaves out the message count.
  child<QPushButton>(picker, QStringLiteral("none"))->click();
  EXPECT_TRUE(told.empty());
  EXPECT_EQ(summary(), QStringLiteral("0 of 4"));

  // Ticking a row through its checkbox.
  filter->clear();
  auto* list = child<QListWidget>(picker, QStringLiteral("mailboxes"));
  ASSERT_EQ(list->count(), 4);
  // The rows keep the order of the given list without the unselectable parent, so index 2 is
  // "Work/Archived".
  list->item(2)->setCheckState(Qt::Checked);
  EXPECT_EQ(told, std::set<std::string>{"Work/Archived"});
}

// Up to twelve rows the list shows them all without a scroll bar; a path wider than the
// list is shortened rather than scrolled sideways.
TEST(MailboxPickerView, TheListGrowsToTwelveRowsThenScrolls) {
  // The heights follow 22 for each row plus 12 for the frame around them: 1 row gives 34, 7 give
  // 166 and 12 give 276. From 13 rows on the height stays at 276 and the list scrolls.
  for (const auto& [count, height] : {std::pair{1, 34}, {7, 166}, {11, 254}, {12, 276}, {13, 276}, {40, 276}}) {
    std::vector<IMAPFolder> many;
    for (int n = 0; n < count; ++n) many.push_back({"Box " + std::to_string(n), "/", {}, {}});
    many.front().path = "Projects/" + std::string(300, 'x');
    MailboxPicker picker(many, {}, nullptr);
    picker.resize(420, 400);
    picker.show();
    auto* list = child<QListWidget>(picker, QStringLiteral("mailboxes"));
    // Item layout is normally put off until later. Forcing it and then handling the pending events
    // brings the scroll bar's range up to date before it is read.
    list->doItemsLayout();
    QCoreApplication::processEvents();
    EXPECT_EQ(child<QWidget>(picker, QStringLiteral("mailboxBox"))->height(), height) << count;
    EXPECT_EQ(list->verticalScrollBar()->maximum() > 0, count > 12) << count;
    EXPECT_FALSE(list->horizontalScrollBar()->isVisible()) << count;
  }
}

// A successful report to build on. TLS is not set here, which is why the view describes the server
// as having no encryption.
IMAPConnectionReport signedIn(std::vector<IMAPFolder> mailboxes) {
  IMAPConnectionReport report;
  report.succeeded = report.reachedServer = report.authenticated = true;
  report.host = "127.0.0.1";
  report.port = 143;
  report.folders = std::move(mailboxes);
  report.totalMessages = 12345;
  report.inboxMessages = 120;
  return report;
}

TEST(ConnectionReport, ASuccessShowsTheServerAndTheMailboxesInOrder) {
  FormatterCache::shared().setLocale("en_US");
  // The given order is deliberately not the expected one. The inbox comes first although it is
  // written in lower case, and numbers in names sort by value, so "Folder 2" stands before "Folder
  // 10".
  IMAPConnectionReport report = signedIn(folders({{"Sent", "sent"}, {"inbox", ""}, {"Archive", ""}, {"INBOX/Work", ""},
                                                  {"Folder 10", ""}, {"Folder 2", ""}}));
  report.warnings = {"first warning", "second warning"};
  ConnectionReportView view(report, nullptr);
  EXPECT_EQ(textOf(view, "title"), QStringLiteral("Signed in successfully"));
  EXPECT_EQ(view.findChild<QWidget*>(QStringLiteral("stages")), nullptr);
  EXPECT_EQ(textOf(view, "serverValue"), QStringLiteral("127.0.0.1:143 · no encryption"));
  EXPECT_EQ(textOf(view, "accessValue"),
            QStringLiteral("read-only — EXAMINE and BODY.PEEK only, nothing is marked as read"));
  EXPECT_EQ(textOf(view, "mailboxesValue"), QStringLiteral("6"));
  EXPECT_EQ(textOf(view, "messagesValue"), QStringLiteral("about 12,345 to archive"));
  EXPECT_EQ(textOf(view, "inboxValue"), QStringLiteral("120 messages"));
  QStringList paths;
  for (auto* path : view.findChildren<ElidedLabel*>(QStringLiteral("mailboxPath"))) paths << path->fullText();
  EXPECT_EQ(paths, (QStringList{QStringLiteral("inbox"), QStringLiteral("Archive"), QStringLiteral("Folder 2"),
                                QStringLiteral("Folder 10"), QStringLiteral("INBOX/Work"), QStringLiteral("Sent")}));
  QStringList warnings;
  for (auto* warning : view.findChildren<QLabel*>(QStringLiteral("warning"))) warnings << warning->text();
  EXPECT_EQ(warnings, (QStringList{QStringLiteral("first warning"), QStringLiteral("second warning")}));

  std::vector<IMAPFolder> many;
  for (int n = 0; n < 81; ++n) many.push_back({"Box " + std::to_string(n), "/", {}, {}});
  // Checks both sides of the limit of 80 rows: 80 mailboxes are all listed with no extra line, and
  // 81 give 80 rows and "… and 1 more". With no mailboxes there is nothing to unfold, so the
  // button is missing too.
  for (const auto& [mailboxes, rows, more] : {std::tuple{80, 80, false}, {81, 80, true}, {0, 0, false}}) {
    ConnectionReportView listed(signedIn(std::vector<IMAPFolder>(many.begin(), many.begin() + mailboxes)), nullptr);
    EXPECT_EQ(listed.findChildren<ElidedLabel*>(QStringLiteral("mailboxPath")).size(), rows);
    EXPECT_EQ(listed.findChild<QLabel*>(QStringLiteral("moreMailboxes")) != nullptr, more);
    if (more) {
      EXPECT_EQ(textOf(listed, "moreMailboxes"), QStringLiteral("… and 1 more"));
    }
    EXPECT_EQ(listed.findChild<QWidget*>(QStringLiteral("showMailboxes")) != nullptr, mailboxes > 0);
  }
}

TEST(ConnectionReport, AFailureShowsHowFarTheTestGotAndTheDiagnosisParts) {
  IMAPConnectionReport report;
  report.host = "imap.example.org";
  report.reachedServer = true;
  report.failure = "The server closed the connection.";
  // Without a diagnosis the view falls back to a general title and shows the failure text as it
  // came.
  ConnectionReportView plain(report, nullptr);
  EXPECT_EQ(textOf(plain, "title"), QStringLiteral("Could not sign in"));
  EXPECT_EQ(textOf(plain, "failure"), QStringLiteral("The server closed the connection."));
  const auto stages = plain.findChildren<QLabel*>(QStringLiteral("stage"));
  ASSERT_EQ(stages.size(), 2);  // no TLS step without TLS
  EXPECT_TRUE(stages[0]->property("reached").toBool());
  EXPECT_FALSE(stages[1]->property("reached").toBool());
  EXPECT_EQ(plain.findChild<QWidget*>(QStringLiteral("serverValue")), nullptr);

  // The same report, now with a diagnosis. Its summary takes over the title and the bare failure
  // text disappears, so the user does not read two explanations of one failure.
  report.diagnostic = IMAPDiagnostic{LocalizedMessage("Summary"), LocalizedMessage(""), {LocalizedMessage("Try this")},
                                     "", std::nullopt, std::string("https://example.org/setting"), std::nullopt};
  ConnectionReportView diagnosed(report, nullptr);
  QString opened;
  // The link goes through this callback, so the test can record the address without a browser
  // being opened.
  diagnosed.openLink = [&](const QString& url) { opened = url; };
  EXPECT_EQ(textOf(diagnosed, "title"), QStringLiteral("Summary"));
  EXPECT_EQ(diagnosed.findChild<QWidget*>(QStringLiteral("detail")), nullptr);
  EXPECT_EQ(diagnosed.findChild<QWidget*>(QStringLiteral("rawError")), nullptr);
  EXPECT_EQ(diagnosed.findChild<QWidget*>(QStringLiteral("failure")), nullptr);
  EXPECT_EQ(textOf(diagnosed, "hint"), QStringLiteral("Try this"));
  EXPECT_EQ(diagnosed.findChild<QWidget*>(QStringLiteral("whatThisMeans")), nullptr);
  auto* setting = child<QPushButton>(diagnosed, QStringLiteral("openSetting"));
  // Accented, never the default: Return stays with the sheet's own confirm button.
  EXPECT_FALSE(setting->isDefault());
  // Checked separately from isDefault(): in a dialog a push button with autoDefault becomes the
  // default as soon as it has the focus.
  EXPECT_FALSE(setting->autoDefault());
  setting->click();
  EXPECT_EQ(opened, QStringLiteral("https://example.org/setting"));
}

// The report the window's connection test makes of every failure the Dovecot fixture can
// show, as the account sheet would show it.
class ConnectionReportDiagnoses : public AccountPages {
 protected:
  void SetUp() override {
    AccountPages::SetUp();
    testing::findDovecot(dovecot);
    // A skip or a fatal failure inside findDovecot ends only that function. Without this check the
    // set-up would go on to read endpoints that were never filled in.
    if (IsSkipped() || HasFailure()) return;
    ::setenv("SSL_CERT_FILE", dovecot.endpoints.at("ca").c_str(), 1);
    // No archive is opened: testing a connection needs only the accounts model.
    model = std::make_unique<AppModel>(preferences);
  }
  // The environment belongs to the whole process, so the variable is removed before the next test.
  // This also runs after a skipped set-up, where removing an unset variable does nothing.
  void TearDown() override { ::unsetenv("SSL_CERT_FILE"); }
  IMAPConnectionReport test(const IMAPServer& server, const std::string& password = "secret") {
    // The test runs in the background, so the event loop is kept going until the model says it is
    // finished, for at most 30 seconds. If no report came, an empty one is returned and the
    // caller's own checks fail on it.
    model->accounts().testConnection(server, IMAPCredentials::password("alice", password));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !model->accounts().isTestingConnection(); }, 30000));
    return model->accounts().connectionReport().value_or(IMAPConnectionReport{});
  }

  testing::Dovecot dovecot;
};

TEST_F(ConnectionReportDiagnoses, EachFailureIsToldInPlainWordsWithTheStepsReached) {
  const std::uint16_t imaps = dovecot.port("imaps");
  const std::uint16_t starttls = dovecot.port("starttls");
  const std::uint16_t plain = dovecot.port("plain");
  struct Case {
    const char* what;
    IMAPServer server;
    std::string password;
    std::string titleStart;
    std::vector<bool> stages;  // reached server, (TLS,) signed in
    bool raw;                  // a raw-error line
  };
  // The stages list has three entries with TLS and two without, since the TLS step is then left
  // out. A wrong password gets past the server and TLS and fails at the last step. The certificate
  // case uses the same port as the first one; only the name it connects to differs, and that is
  // enough to stop it before the first step counts as reached.
  const Case cases[] = {
      {"wrong password", {"localhost", imaps, true, false, 20}, "wrong", "Wrong username or password", {true, true, false}, true},
      {"closed port", {"127.0.0.1", 1, true, false, 5}, "secret", "Nothing is listening on port 1", {false, false, false}, true},
      {"wrong host name", {"no-such-host.invalid", 993, true, false, 5}, "secret", "", {false, false, false}, true},
      {"STARTTLS only", {"127.0.0.1", starttls, false, false, 10}, "secret", "127.0.0.1 offers STARTTLS", {false, false}, true},
      {"certificate for another name", {"127.0.0.1", imaps, true, false, 10}, "secret", "TLS could not be established",
       {false, false, false}, true},
      {"TLS to a cleartext port", {"127.0.0.1", plain, true, false, 10}, "secret", "", {false, false, false}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const IMAPConnectionReport report = test(c.server, c.password);
    ASSERT_FALSE(report.succeeded);
    ASSERT_TRUE(report.diagnostic.has_value());
    ConnectionReportView view(report, nullptr);
    const QString title = textOf(view, "title");
    EXPECT_FALSE(title.isEmpty());
    // An empty titleStart matches every title, so for those cases the check above, that there is a
    // title at all, is the one that counts.
    EXPECT_TRUE(title.startsWith(qtext(c.titleStart))) << title.toStdString();
    std::vector<bool> reached;
    for (auto* stage : view.findChildren<QLabel*>(QStringLiteral("stage"))) reached.push_back(stage->property("reached").toBool());
    EXPECT_EQ(reached, c.stages);
    EXPECT_EQ(view.findChild<QLabel*>(QStringLiteral("rawError")) != nullptr, c.raw);
    EXPECT_EQ(view.findChild<QWidget*>(QStringLiteral("serverValue")), nullptr);
  }

  // Without the test CA the chain is refused: the diagnosis explains and gives two steps.
  ::setenv("SSL_CERT_FILE", "/nonexistent", 1);
  // The name, port and password are the ones that succeed further down. Only the certificate file
  // differs, so the refusal can come from nothing but the missing CA.
  const IMAPConnectionReport untrusted = test({"localhost", imaps, true, false, 10});
  ConnectionReportView view(untrusted, nullptr);
  EXPECT_NE(textOf(view, "detail").indexOf(QStringLiteral("was not accepted")), -1);
  EXPECT_EQ(view.findChildren<QLabel*>(QStringLiteral("hint")).size(), 2);

  // And a test that works: the facts, no diagnosis.
  ::setenv("SSL_CERT_FILE", dovecot.endpoints.at("ca").c_str(), 1);
  // Setting the CA again must be enough for the same model to connect, which shows that the
  // refusal just before left nothing behind.
  const IMAPConnectionReport works = test({"localhost", imaps, true, false, 20});
  ConnectionReportView success(works, nullptr);
  EXPECT_EQ(textOf(success, "title"), QStringLiteral("Signed in successfully"));
  EXPECT_EQ(textOf(success, "serverValue"), QStringLiteral("localhost:%1 · TLS").arg(imaps));
}

}  // namespace
}  // namespace vb
