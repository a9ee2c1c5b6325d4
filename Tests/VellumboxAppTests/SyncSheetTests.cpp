// The account sheet on screen: which sections each step shows, the buttons of the frame,
// typing that keeps its field while the form changes shape, and the password that leaves
// with the sheet.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "ArchiveStoreTests/MailArchiveTestSupport.h"
#include "VellumboxApp/Model/AccountsModel.h"
#include "VellumboxApp/Model/AppModel.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Views/Accounts/MailboxPicker.h"
#include "VellumboxApp/Views/Accounts/SyncSheet.h"
#include "VellumboxAppTests/ModelDrain.h"

namespace vb {
namespace {

using Step = SyncSheetState::Step;

// Fixture with a real sheet over a model whose scratch archive is open. Tests act on widgets found
// by object name, call settle, and then read the widgets or the sheet's state.
class SyncSheetView : public ::testing::Test {
 protected:
  // The client ID variable is cleared first, so that a value set on the machine running the tests
  // cannot influence them.
  void SetUp() override {
    ::unsetenv("VELLUMBOX_GOOGLE_CLIENT_ID");
    // Closed at once, because the model opens the archive itself two lines further down.
    archivetest::createArchive(scratch.archive(), CompressionEffort::balanced, false)->close();
    model = std::make_unique<AppModel>(preferences);
    testing::openAndWait(*model, qtext(scratch.archive().string()));
    // A failed assertion here skips the test body, but TearDown still runs: the sheet is null by
    // then and the model exists.
    ASSERT_TRUE(model->archive());
    SyncSheetState::Options quiet;
    // Name lookups go to a loopback address and the wait for MX records is short, so the tests
    // depend on no outside server.
    quiet.dns.servers = "127.0.0.1:9";
    quiet.mxTimeout = 0.3;
    sheet = std::make_unique<SyncSheet>(model->accounts(), nullptr, quiet);
    sheet->openLink = [this](const QString& url) { opened << url; };
    sheet->show();
    settle();
  }
  void TearDown() override {
    // The sheet works on the model's accounts and therefore goes first. What is still pending is
    // then drained while the model exists.
    sheet.reset();
    testing::drain(*model);
  }
  // The model is drained before the Qt events are processed, so that events posted by finished
  // work are handled in the same call.
  void settle() {
    testing::drain(*model);
    QApplication::processEvents();
  }
  template <class Widget>
  Widget* find(const char* name) const {
    // Searched anew at every call, since the form may be rebuilt between two steps. Gives null
    // when the name is absent or belongs to another widget type.
    return sheet->findChild<Widget*>(QString::fromLatin1(name));
  }
  bool shown(const char* name) const {
    auto* widget = find<QWidget>(name);
    // Asks about visibility relative to the sheet, whatever the state of the window itself. A
    // widget that does not exist counts as not shown.
    return widget != nullptr && widget->isVisibleTo(sheet.get());
  }
  QPushButton* confirm() const { return find<QPushButton>("confirm"); }

  archivetest::ScratchFolder scratch;
  MemoryPreferenceStore preferences;
  std::unique_ptr<AppModel> model;
  // Declared after the model, so it is destroyed before it even when TearDown did not reset it.
  std::unique_ptr<SyncSheet> sheet;
  QStringList opened;
};

TEST_F(SyncSheetView, WalksTheThreeStepsWithTheSectionsOfEach) {
  // Address: no back button, no connection panel, confirm only for a plausible address.
  EXPECT_FALSE(shown("back"));
  EXPECT_FALSE(shown("connectionPanel"));
  EXPECT_FALSE(confirm()->isEnabled());
  EXPECT_FALSE(find<QWidget>("step1")->isEnabled());
  auto* address = find<QLineEdit>("address");
  address->setFocus();
  // Each letter may rebuild the form; the typing goes on in the address field throughout.
  QTest::keyClicks(address, QStringLiteral("anna@bluewin.ch"));
  settle();
  EXPECT_EQ(find<QLineEdit>("address")->text(), QStringLiteral("anna@bluewin.ch"));
  EXPECT_EQ(sheet->state().username, QStringLiteral("anna@bluewin.ch"));
  EXPECT_EQ(find<QLabel>("recognition")->text(), QStringLiteral("Recognised from the address. Choose another if it is wrong."));
  EXPECT_TRUE(find<QWidget>("step1")->isEnabled());
  ASSERT_TRUE(confirm()->isEnabled());
  confirm()->click();
  settle();

  // Sign-in by hand: the server filled in from the provider, a password, the test first.
  EXPECT_EQ(sheet->state().currentStep, Step::signIn);
  EXPECT_TRUE(shown("back"));
  EXPECT_TRUE(shown("connectionPanel"));
  EXPECT_EQ(find<QLineEdit>("host")->text(), QStringLiteral("imaps.bluewin.ch"));
  EXPECT_EQ(confirm()->text(), QStringLiteral("Check the Sign-In"));
  EXPECT_FALSE(confirm()->isEnabled());
  EXPECT_FALSE(find<QPushButton>("testConnection")->isEnabled());
  QTest::keyClicks(find<QLineEdit>("password"), QStringLiteral("pw"));
  settle();
  EXPECT_TRUE(confirm()->isEnabled());
  EXPECT_TRUE(find<QPushButton>("testConnection")->isEnabled());
  // The box starts ticked, so this click turns TLS off, and the port follows to 143, the standard
  // one for IMAP without implicit TLS.
  find<QCheckBox>("tls")->click();
  settle();
  EXPECT_EQ(find<QLineEdit>("port")->text(), QStringLiteral("143"));

  // The report is handed straight to the accounts model, as though a connection test had ended, so
  // no server is needed.
  IMAPConnectionReport refused;
  refused.failure = "Authentication failed.";
  model->accounts().setConnectionReport(refused);
  settle();
  EXPECT_TRUE(shown("reportScroll"));
  EXPECT_EQ(confirm()->text(), QStringLiteral("Continue Anyway"));
  confirm()->click();
  settle();

  // Mailboxes after a failed test: the notice, and mailboxes typed by name.
  EXPECT_EQ(sheet->state().currentStep, Step::mailboxes);
  EXPECT_TRUE(shown("failedCheckNotice"));
  EXPECT_TRUE(shown("excludeFilter"));
  EXPECT_EQ(confirm()->text(), QStringLiteral("Add Without Collecting"));

  // A successful report arriving while the mailboxes step is open replaces the notice with the
  // picker, where both listed folders start ticked.
  IMAPConnectionReport listed;
  listed.succeeded = true;
  listed.folders = {IMAPFolder{"INBOX", "/", {}, {}}, IMAPFolder{"Sent", "/", {}, {}}};
  model->accounts().setConnectionReport(listed);
  settle();
  EXPECT_FALSE(shown("failedCheckNotice"));
  auto* picker = find<MailboxPicker>("MailboxPicker");
  ASSERT_NE(picker, nullptr);
  EXPECT_EQ(picker->selected(), (std::set<std::string>{"INBOX", "Sent"}));
  EXPECT_EQ(confirm()->text(), QStringLiteral("Start Sync"));
  EXPECT_TRUE(confirm()->isEnabled());
  // Calls the picker's callback with an empty set, which stands for unticking both mailboxes.
  picker->onSelectionChanged({});
  settle();
  EXPECT_FALSE(confirm()->isEnabled()) << "nothing ticked, nothing to collect";
  EXPECT_TRUE(find<QLabel>("scopeExplanation")->text().startsWith(QStringLiteral("Only the ticked mailboxes")));

  find<QWidget>("step0")->setFocus();
  QTest::mouseClick(find<QWidget>("step0"), Qt::LeftButton);
  settle();
  EXPECT_EQ(sheet->state().currentStep, Step::address);
}

TEST_F(SyncSheetView, ThePasswordLeavesWithTheSheet) {
  // Sets the address through the state instead of typing it, because this test is about the
  // sign-in step, where the password field is.
  sheet->state().addressChanged(QStringLiteral("anna@firm.example"));
  sheet->state().advance();
  settle();
  QTest::keyClicks(find<QLineEdit>("password"), QStringLiteral("correct horse"));
  settle();
  // Fetched after settle, since the typing may have rebuilt the form. No settle follows reject, so
  // the field and the state must both be empty by the time it returns.
  auto* password = find<QLineEdit>("password");
  EXPECT_EQ(password->echoMode(), QLineEdit::Password);
  EXPECT_FALSE(sheet->windowTitle().contains(QStringLiteral("horse")));
  sheet->reject();
  EXPECT_TRUE(password->text().isEmpty());
  EXPECT_TRUE(sheet->state().password.isEmpty());
}

}  // namespace
}  // namespace vb
