// The restore sheet and the schedule screen over a real archive in a window model: what
// they show in each state of the model, and what their controls hand to it.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTimeEdit>

#include "ArchiveStore/Search/AccountManagement.h"
#include "ArchiveStoreTests/MailArchiveTestSupport.h"
#include "VellumboxApp/Model/AccountsModel.h"
#include "VellumboxApp/Model/AppModel.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Support/Formatting.h"
#include "VellumboxApp/Views/Accounts/AccountsView.h"
#include "VellumboxAppTests/ModelDrain.h"
#include "VellumboxApp/Views/Sheets/RestoreSheet.h"
#include "VellumboxApp/Views/Accounts/SyncScheduleView.h"
#include "VellumboxApp/Views/Window/HelpWindow.h"

namespace vb {
namespace {

// Drives the restore sheet and the schedule screen against an archive written to disk and opened
// in a window model. A test of this fixture first calls open, which fills and closes the archive,
// opens it in a new model and waits for the pending work. From there checks run both ways: a test
// sets state on the model and reads widgets found by object name, or works the widgets and reads
// the model or the archive. Results that arrive later are awaited by processing events, the others
// are checked straight after the call. The wording test at the end needs neither archive nor
// widgets.
class AccountsViews : public ::testing::Test {
 protected:
  // The formatter cache is shared by the whole process, so the locale is set before each test. The
  // grouping in "1,234" depends on it.
  void SetUp() override { FormatterCache::shared().setLocale("en_US"); }
  // Returns void because the ASSERT macros can only be used in a function without a return value.
  void open(const std::function<void(MailArchive&)>& fill) {
    {
      // The inner block ends the archive's life before the model opens the same folder, so the
      // model sees only what reached the disk.
      auto archive = archivetest::createArchive(scratch.archive(), CompressionEffort::balanced, false);
      fill(*archive);
      archive->close();
    }
    model = std::make_unique<AppModel>(preferences);
    testing::openAndWait(*model, qtext(scratch.archive().string()));
    ASSERT_TRUE(model->archive());
    ASSERT_TRUE(testing::drain(*model));
  }
  template <class Widget>
  static Widget* child(QWidget& parent, const char* name) {
    // findChild searches all descendants and gives null when either the name or the widget type
    // differs. EXPECT prints the name looked for, and unlike ASSERT it works in a function that
    // returns a value.
    auto* found = parent.findChild<Widget*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
  }

  // Members are destroyed in reverse order: the model goes first, then the preferences it was
  // built with, then the folder. Keep the model last.
  archivetest::ScratchFolder scratch;
  MemoryPreferenceStore preferences;
  std::unique_ptr<AppModel> model;
};

TEST_F(AccountsViews, TheRestoreSheetShowsTheModelsChoiceAndOffersRestoreOnlyWithAMailbox) {
  open([](MailArchive& archive) {
    archive.upsertAccount("Work", "imap", std::nullopt, std::nullopt, std::nullopt);
    archive.upsertAccount("Old mbox", "mbox", std::nullopt, std::nullopt, std::nullopt);
  });
  // The rows are empty because only their number matters here. Four digits are needed for the
  // thousands separator to show.
  model->accounts().beginRestore(std::vector<MessageRow>(1234));
  // The first choice already skips the account that cannot receive messages.
  EXPECT_EQ(model->accounts().restoreAccountName(), QStringLiteral("Work"));
  RestoreSheet sheet(model->accounts(), nullptr);
  EXPECT_EQ(child<QLabel>(sheet, "messageCount")->text(), QStringLiteral("1,234"));
  QComboBox* account = child<QComboBox>(sheet, "account");
  ASSERT_EQ(account->count(), 1);  // the mbox account receives nothing
  EXPECT_EQ(account->currentText(), QStringLiteral("Work"));
  auto* state = child<QStackedWidget>(sheet, "mailboxState");
  QPushButton* restore = child<QPushButton>(sheet, "confirm");
  // Without saved settings there is no server to ask: the sheet says so and offers nothing.
  EXPECT_EQ(state->currentWidget()->objectName(), QStringLiteral("noMailboxes"));
  EXPECT_FALSE(restore->isEnabled());

  // From here on the sheet has to follow each setter at once, as no events are processed between
  // the call and the check.
  model->accounts().setIsListingRestoreMailboxes(true);
  EXPECT_EQ(state->currentWidget()->objectName(), QStringLiteral("listing"));
  // A listing in progress outranks the names already there: with two mailboxes set, the page stays
  // on "listing" until the flag falls.
  model->accounts().setRestoreMailboxes({"Archive", "INBOX"});
  EXPECT_EQ(state->currentWidget()->objectName(), QStringLiteral("listing"));
  EXPECT_TRUE(restore->isEnabled());  // the rule looks at the two lists only
  model->accounts().setIsListingRestoreMailboxes(false);
  // INBOX is the second entry, so choosing index 0 below is a real change.
  model->accounts().setRestoreMailbox(QStringLiteral("INBOX"));
  QComboBox* mailbox = child<QComboBox>(sheet, "mailbox");
  // The page with the picker is recognised as the parent of the combo box.
  EXPECT_EQ(state->currentWidget(), mailbox->parentWidget());
  EXPECT_EQ(mailbox->currentText(), QStringLiteral("INBOX"));
  mailbox->setCurrentIndex(0);
  // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the test
  // emits it itself to stand for the click.
  emit mailbox->activated(0);
  EXPECT_EQ(model->accounts().restoreMailbox(), QStringLiteral("Archive"));

  model->accounts().setRestoreAccountName(QStringLiteral("Gone"));
  // A name that is not in the list clears the selection instead of leaving another account on
  // show.
  EXPECT_EQ(account->currentIndex(), -1);
  // The mailbox list still holds two names, so the empty message list alone must switch the button
  // off.
  model->accounts().setRestoringMessages({});
  EXPECT_FALSE(restore->isEnabled());
}

TEST_F(AccountsViews, TheScheduleScreenLoadsTheSavedScheduleAndMarksEdits) {
  open([](MailArchive& archive) {
    // The interval keeps its default, which the check for "Day" below shows to be daily.
    SyncSchedule daily;
    daily.enabled = true;
    daily.hour = 7;
    daily.minute = 30;
    archive.setSyncSchedule(daily, "test");
  });
  AccountsView accounts(model->accounts(), model->organisation(), nullptr);
  SyncScheduleView& view = *accounts.scheduleView();
  // The saved schedule reaches the model through the event loop after the view is built. Checked
  // earlier, the controls would not yet hold it.
  ASSERT_TRUE(testing::processEventsUntil([&] { return model->accounts().scheduleRecord().has_value(); }));
  EXPECT_EQ(child<QLabel>(accounts, "automaticCollectionHeading")->text(), QStringLiteral("Automatic collection"));
  // isVisible is true only when every ancestor is shown too, so the visibility checks need the
  // whole view on screen.
  accounts.show();
  EXPECT_TRUE(child<QCheckBox>(view, "enabled")->isChecked());
  EXPECT_EQ(child<QComboBox>(view, "interval")->currentText(), QStringLiteral("Day"));
  EXPECT_EQ(child<QTimeEdit>(view, "time")->time(), QTime(7, 30));
  EXPECT_TRUE(child<QTimeEdit>(view, "time")->isVisible());
  EXPECT_FALSE(child<QComboBox>(view, "weekday")->isVisible());
  EXPECT_FALSE(child<QLabel>(view, "notApplied")->isVisible());
  // Without an edit there is nothing to apply and a run may start. A pending edit turns both
  // buttons the other way round.
  EXPECT_FALSE(child<QPushButton>(view, "apply")->isEnabled());
  EXPECT_TRUE(child<QPushButton>(view, "runNow")->isEnabled());
  EXPECT_TRUE(child<QLabel>(view, "hasNotRun")->isVisible());

  // The help link shows the article on scheduled collection.
  QPushButton* help = child<QPushButton>(view, "howThisWorks");
  ASSERT_TRUE(help->isVisible());
  help->click();
  // The check on the selection holds only if this call hands back the window the click opened,
  // with its article still chosen.
  HelpWindow* helpWindow = HelpWindow::open(QString());
  EXPECT_EQ(helpWindow->selection(), QStringLiteral("scheduled-collection"));
  helpWindow->close();

  // Hourly hides the time but keeps it in the draft; an edit is pending until applied.
  child<QComboBox>(view, "interval")->setCurrentIndex(0);
  EXPECT_FALSE(child<QTimeEdit>(view, "time")->isVisible());
  EXPECT_EQ(view.draft().hour, 7);
  EXPECT_EQ(view.draft().interval, SyncSchedule::Interval::hourly);
  EXPECT_TRUE(child<QLabel>(view, "notApplied")->isVisible());
  EXPECT_TRUE(child<QPushButton>(view, "apply")->isEnabled());
  EXPECT_FALSE(child<QPushButton>(view, "runNow")->isEnabled());
  // The entries run hourly, daily, weekly as 0, 1, 2, and only the weekly one shows the weekday.
  child<QComboBox>(view, "interval")->setCurrentIndex(2);
  EXPECT_TRUE(child<QComboBox>(view, "weekday")->isVisible());
  EXPECT_EQ(child<QComboBox>(view, "weekday")->count(), 7);
  child<QComboBox>(view, "interval")->setCurrentIndex(1);
  // Going back to daily makes the draft equal to the saved schedule again. What counts is the
  // comparison of values, not that something was touched.
  EXPECT_FALSE(view.changed());

  // The timer's state arrives later and names the saved schedule.
  model->accounts().setAgentStatus(JobScheduler::Status{true, true, {}, std::nullopt});
  EXPECT_TRUE(child<QLabel>(view, "jobLine")->isVisible());
  // The clock time is padded and in 24-hour form even under en_US. Only the end of the line is
  // compared, so what stands before it is left open.
  EXPECT_TRUE(child<QLabel>(view, "jobLine")->text().endsWith(QStringLiteral("Scheduled on this computer — every day at 07:30")));
  model->accounts().setAgentCollectsAnotherCopy(QStringLiteral("/media/anna/Backup/Mail.vellumbox"));
  EXPECT_TRUE(child<QLabel>(view, "jobLine")->text().contains(QStringLiteral("/media/anna/Backup/Mail.vellumbox")));
  // No edit is pending here, so it is the other copy that keeps the run button off.
  EXPECT_FALSE(child<QPushButton>(view, "runNow")->isEnabled());

  // A read-only archive still shows the edit as pending, but the apply button stays off, where the
  // same edit would otherwise enable it.
  model->setOpenedReadOnly(true);
  child<QCheckBox>(view, "enabled")->setChecked(false);
  EXPECT_TRUE(child<QLabel>(view, "readOnlyNotice")->isVisible());
  EXPECT_TRUE(child<QLabel>(view, "notApplied")->isVisible());
  EXPECT_FALSE(child<QPushButton>(view, "apply")->isEnabled());
}

TEST_F(AccountsViews, ReturnAppliesAnEditedScheduleAsTheScreensDefaultButton) {
  open([](MailArchive&) {});
  AccountsView accounts(model->accounts(), model->organisation(), nullptr);
  SyncScheduleView& view = *accounts.scheduleView();
  ASSERT_TRUE(testing::processEventsUntil([&] { return model->accounts().scheduleRecord().has_value(); }));
  accounts.show();
  QCheckBox* enabled = child<QCheckBox>(view, "enabled");
  // The hidden time picker still makes the draft; Return in any control applies it.
  child<QTimeEdit>(view, "time")->setTime(QTime(5, 15));
  ASSERT_TRUE(child<QPushButton>(view, "apply")->isEnabled());
  // The key goes to the check box, not to the button, so the schedule is saved only if Return is
  // passed on to the default button.
  QTest::keyClick(enabled, Qt::Key_Return);
  ASSERT_TRUE(testing::processEventsUntil([&] { return model->archive()->syncSchedule().hour == 5; }));
  EXPECT_EQ(model->archive()->syncSchedule().minute, 15);
  EXPECT_FALSE(model->archive()->syncSchedule().enabled);
  // A second wait is needed because the archive can hold the new hour before the saved record has
  // come back to the view.
  ASSERT_TRUE(testing::processEventsUntil([&] { return !view.changed(); }));
  EXPECT_FALSE(child<QPushButton>(view, "apply")->isEnabled());
}

TEST_F(AccountsViews, TheScheduleScreenShowsARunThatFailedOnceTheStatusLineTellsOfIt) {
  open([](MailArchive& archive) {
    SyncSchedule hourly;
    hourly.enabled = true;
    hourly.interval = SyncSchedule::Interval::hourly;
    archive.setSyncSchedule(hourly, "test");
  });
  AccountsView accounts(model->accounts(), model->organisation(), nullptr);
  SyncScheduleView& view = *accounts.scheduleView();
  accounts.show();
  // Waiting for this label proves that the record was loaded while no run existed, so the failure
  // below is a real change.
  ASSERT_TRUE(testing::processEventsUntil([&] { return child<QLabel>(view, "hasNotRun")->isVisible(); }));
  EXPECT_FALSE(child<QLabel>(view, "runLine")->isVisible());

  // A run outside the window records its failure in the archive; the window learns of it
  // from its status line.
  model->archive()->recordScheduledRun(false, 0, std::string("Work: the server refused the sign-in"));
  model->setStatusLine(QStringLiteral("Scheduled collection: 1 of 1 account failed — see Accounts"));
  ASSERT_TRUE(testing::processEventsUntil([&] { return child<QLabel>(view, "runFailure")->isVisible(); }));
  EXPECT_EQ(child<QLabel>(view, "runFailure")->text(), QStringLiteral("Work: the server refused the sign-in"));
  EXPECT_TRUE(child<QLabel>(view, "runLine")->text().endsWith(QStringLiteral("— failed")));
  EXPECT_FALSE(child<QLabel>(view, "hasNotRun")->isVisible());
  // A success older than the last run leaves that run failed.
  AccountsModel::ScheduleRecord afterSuccess = *model->accounts().scheduleRecord();
  // The success is dated three days, 3 × 86400 seconds, before the last run. The line must compare
  // the two times, as the mere presence of a success would hide the failure.
  afterSuccess.lastSuccess = afterSuccess.lastRun->addingSeconds(-3 * 86400);
  model->accounts().setScheduleRecord(afterSuccess);
  EXPECT_TRUE(child<QLabel>(view, "runLine")->text().endsWith(QStringLiteral("— failed")));
  // Without an archive there is nothing to tell.
  model->close();
  // The record is cleared through the event loop after the close, so the labels are checked only
  // once it is gone.
  ASSERT_TRUE(testing::processEventsUntil([&] { return !model->accounts().scheduleRecord(); }));
  EXPECT_FALSE(child<QLabel>(view, "runLine")->isVisible());
  EXPECT_FALSE(child<QLabel>(view, "runFailure")->isVisible());
}

TEST(ScheduleWording, NamesTheIntervalWeekdayAndClockTime) {
  SyncSchedule weekly;
  weekly.interval = SyncSchedule::Interval::weekly;
  weekly.weekday = 2;
  // Weekdays count from 1 for Sunday, so 2 is Monday. The hour was not set, which makes 03:00 the
  // default time.
  EXPECT_EQ(SyncScheduleView::summaryText(weekly), QStringLiteral("every Monday at 03:00"));
  // Values outside 1 to 7 are held at the nearest end: 9 becomes 7, Saturday, and 0 becomes 1,
  // Sunday. Wrapping round would give Monday and Saturday instead.
  weekly.weekday = 9;
  EXPECT_EQ(SyncScheduleView::summaryText(weekly), QStringLiteral("every Saturday at 03:00"));
  weekly.weekday = 0;
  EXPECT_EQ(SyncScheduleView::summaryText(weekly), QStringLiteral("every Sunday at 03:00"));
  // An hourly schedule names neither weekday nor time, although both are still set.
  weekly.interval = SyncSchedule::Interval::hourly;
  EXPECT_EQ(SyncScheduleView::summaryText(weekly), QStringLiteral("every hour"));
}

}  // namespace
}  // namespace vb
