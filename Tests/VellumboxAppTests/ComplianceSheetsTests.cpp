// The compliance and policy sheets driven through their controls on real archives: the
// hold placed, the messages erased, the control report written, the gaps shown and the
// policy saved, each checked in the archive afterwards.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <fstream>
#include <map>

#include "ArchiveStoreTests/MailArchiveTestSupport.h"
#include "ModelDrain.h"
#include "Support/ScratchFolder.h"
#include "VellumboxApp/Model/AppModel.h"
#include "VellumboxApp/Model/ComplianceModel.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Model/SearchModel.h"
#include "VellumboxApp/Views/Compliance/ControlReportSheet.h"
#include "VellumboxApp/Views/Compliance/ErasureRequestSheet.h"
#include "VellumboxApp/Views/Compliance/GapsSheet.h"
#include "VellumboxApp/Views/Compliance/NewHoldSheet.h"
#include "VellumboxApp/Views/Compliance/PolicySheet.h"

namespace vb {
namespace {

namespace fs = std::filesystem;
using archivetest::makeFolder;
using archivetest::plainMessage;
using archivetest::source;

// Members are destroyed in reverse order of declaration: the model goes first, then the preference
// store it was constructed with, then the scratch folder holding the archive. Keep that order when
// adding members, so that nothing the model uses disappears before it does.
class ComplianceSheets : public ::testing::Test {
 protected:
  // GoogleTest runs this before the test body, so the setting is in force before a test creates
  // its first archive.
  void SetUp() override { archivetest::disableTimestamps(); }
  // The sheets are locals of the test bodies and are gone by now, but work they started may still
  // be running. It is drained before the archive is closed under it.
  void TearDown() override {
    testing::drain(*model);
    model->close();
  }

  // Subjects filed in INBOX under the given UIDs (none: no UID), in an archive with
  // crypto-shredding as asked.
  void openArchive(const std::vector<std::pair<std::string, std::optional<int>>>& messages, bool shredding) {
    {
      // The archive is filled through the store itself, then closed and released at the end of
      // this block, so that the model opens a finished archive from disk and not one still held
      // here.
      auto archive = archivetest::createArchive(scratch.archive(), CompressionEffort::balanced, shredding);
      const std::int64_t inbox = makeFolder(*archive);
      // A UID is handed over as decimal text, so {"One", 3} is filed with "3"; a message without
      // one is ingested with no UID at all, which is not the same as an empty string.
      for (const auto& [subject, uid] : messages)
        archive->ingest(source(plainMessage(subject), uid ? std::optional(std::to_string(*uid)) : std::nullopt),
                        inbox);
      archive->close();
    }
    testing::openAndWait(*model, qtext(scratch.archive().string()));
    // A failed ASSERT leaves this helper but not the test that called it, and it needs a function
    // returning void, so openArchive cannot simply be changed to return something.
    ASSERT_TRUE(model->archive());
    // Opening may set off further work in the model. It is finished here, so that what a test
    // later sees running was started by the test.
    testing::drain(*model);
  }

  // Looks through all descendants for both the type and the object name. A missing control is
  // reported by name and returned as null, so this helper suits controls that must exist; tests
  // for absence call findChild directly.
  template <class Widget>
  static Widget* child(QWidget* parent, const char* name) {
    auto* found = parent->findChild<Widget*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
  static QPushButton* button(QWidget* parent, const char* name) { return child<QPushButton>(parent, name); }
  // The editor open over the sheet (a closed one may still wait for its deletion).
  static QDialog* shownEditor(QWidget* sheet, const char* name) {
    // isVisible works here although the sheet itself is not shown, because an editor is a dialog
    // with a window of its own. For controls inside the sheet it would be false, hence isVisibleTo
    // elsewhere.
    for (QDialog* editor : sheet->findChildren<QDialog*>(QString::fromLatin1(name)))
      if (editor->isVisible()) return editor;
    // The failure does not stop the test, so callers assert that the result is not null before
    // they use it.
    ADD_FAILURE() << "no " << name;
    return nullptr;
  }
  // Collects the labels that would be seen if the parent were on screen. isVisibleTo ignores that
  // the parent is not shown, but still leaves out labels hidden by themselves or by a container in
  // between.
  static QStringList texts(QWidget* parent) {
    QStringList shown;
    for (QLabel* label : parent->findChildren<QLabel*>())
      if (label->isVisibleTo(parent)) shown << label->text();
    return shown;
  }

  archivetest::ScratchFolder scratch;
  MemoryPreferenceStore preferences;
  std::unique_ptr<AppModel> model = std::make_unique<AppModel>(preferences);
};

TEST_F(ComplianceSheets, NewHoldSheetPlacesTheHoldOverItsScope) {
  openArchive({{"Orchard lease", std::nullopt}, {"Orchard rent", std::nullopt}, {"Lunch", std::nullopt}}, false);
  NewHoldSheet sheet(model->compliance(), nullptr);
  QPushButton* confirm = button(&sheet, "confirm");
  // The name is what the button waits for: it is enabled on the next lines while reason, terms and
  // dates are still untouched.
  EXPECT_FALSE(confirm->isEnabled());
  child<QLineEdit>(&sheet, "name")->setText(QStringLiteral("Orchard matter"));
  EXPECT_TRUE(confirm->isEnabled());
  child<QLineEdit>(&sheet, "reason")->setText(QStringLiteral("Preservation notice"));
  // The terms are split at commas, trimmed, and empty pieces dropped, so " Orchard ," must become
  // the single term "Orchard" and not a second, blank one.
  child<QLineEdit>(&sheet, "terms")->setText(QStringLiteral(" Orchard ,"));
  QDateEdit* from = child<QDateEdit>(&sheet, "from");
  EXPECT_FALSE(from->isVisibleTo(&sheet));
  child<QCheckBox>(&sheet, "useDateRange")->setChecked(true);
  EXPECT_TRUE(from->isVisibleTo(&sheet));
  from->setDate(QDate(2020, 1, 1));
  confirm->click();
  // The click only starts the work. The hold can be read from the model once the drain has let it
  // finish.
  testing::drain(*model);

  ASSERT_EQ(model->compliance().holds().size(), 1u);
  const LegalHold& hold = model->compliance().holds().front();
  EXPECT_EQ(hold.name, "Orchard matter");
  EXPECT_EQ(hold.criteria.searchTerms, std::vector<std::string>{"Orchard"});
  ASSERT_TRUE(hold.criteria.dateFrom);
  // The stored value is seconds since 1970, and fromSecsSinceEpoch gives local time, so the check
  // is that the hold begins on the chosen day in the time zone of the machine.
  EXPECT_EQ(QDateTime::fromSecsSinceEpoch(static_cast<qint64>(hold.criteria.dateFrom->secondsSince1970)).date(),
            QDate(2020, 1, 1));
  // Of the three messages two have "Orchard" in the subject, and both are late enough for the date
  // range; "Lunch" lacks the term, so the count is 2.
  EXPECT_EQ(model->statusLine(), QStringLiteral("Hold \"Orchard matter\" covers 2 messages"));
}

// A search term written as a field of the search box would hold nothing: the sheet says so
// under the terms while it is typed, naming Participants and Mailboxes, and waits.
TEST_F(ComplianceSheets, NewHoldSheetSaysATermWrittenAsAFieldHoldsNothing) {
  openArchive({{"Orchard lease", std::nullopt}}, false);
  NewHoldSheet sheet(model->compliance(), nullptr);
  QPushButton* confirm = button(&sheet, "confirm");
  QLabel* problem = child<QLabel>(&sheet, "termsProblem");
  child<QLineEdit>(&sheet, "name")->setText(QStringLiteral("Orchard matter"));
  EXPECT_FALSE(problem->isVisibleTo(&sheet));
  child<QLineEdit>(&sheet, "terms")->setText(QStringLiteral("Orchard, from:dora@example.org lease"));
  EXPECT_FALSE(confirm->isEnabled());
  EXPECT_TRUE(problem->isVisibleTo(&sheet));
  EXPECT_TRUE(problem->text().contains(QStringLiteral("\u201Cfrom:dora@example.org lease\u201D"))) << utf8(problem->text());
  EXPECT_TRUE(problem->text().contains(QStringLiteral("Participants")));
  EXPECT_TRUE(problem->text().contains(QStringLiteral("Mailboxes")));
  // The check runs again on each change of the text, so correcting the term clears the message and
  // frees the button without the name being touched.
  child<QLineEdit>(&sheet, "terms")->setText(QStringLiteral("Orchard, lease"));
  EXPECT_TRUE(confirm->isEnabled());
  EXPECT_FALSE(problem->isVisibleTo(&sheet));
}

TEST_F(ComplianceSheets, AHoldStartedOnMessagesPinsThemAndNamesTheParticipant) {
  openArchive({{"Orchard lease", std::nullopt}, {"Orchard rent", std::nullopt}, {"Lunch", std::nullopt}}, false);
  testing::drain(*model);
  HoldCriteria start;
  // The rows come from the search model with no query entered, so all three messages are listed;
  // leaving out "Lunch" pins two, which the next assertion makes sure of before the sheet is
  // built.
  for (const MessageRow& row : model->search().messages())
    if (row.subject != "Lunch") start.pinnedMessageHashes.push_back(row.sha256);
  ASSERT_EQ(start.pinnedMessageHashes.size(), 2u);
  start.participants.push_back("dora@example.org");
  // The start is left in the model for the next sheet, which picks it up in its constructor. It
  // must therefore be set before the sheet is made.
  model->compliance().setHoldStart(start);
  NewHoldSheet sheet(model->compliance(), nullptr);
  EXPECT_EQ(child<QLabel>(&sheet, "pinnedMessages")->text(), QStringLiteral("2 chosen messages, held by name"));
  EXPECT_EQ(child<QLineEdit>(&sheet, "participants")->text(), QStringLiteral("dora@example.org"));
  // The comparison covers the hashes and their order: the sheet shows just a count, but the hold
  // it would place must name exactly these messages.
  EXPECT_EQ(sheet.draft().hold().criteria.pinnedMessageHashes, start.pinnedMessageHashes);
  // Built while the first sheet still exists, which shows that the start is used up when a sheet
  // takes it and not when that sheet closes.
  NewHoldSheet later(model->compliance(), nullptr);
  EXPECT_TRUE(later.draft().pinnedMessageHashes.empty()) << "taken once, by the sheet it was started for";
}

TEST_F(ComplianceSheets, ErasureSheetReviewsAndErasesWithTheConfirmationWord) {
  openArchive({{"Invoice", std::nullopt}, {"Reminder", std::nullopt}}, true);
  {
    ErasureRequestSheet sheet(model->compliance(), nullptr);
    QPushButton* review = button(&sheet, "review");
    QPushButton* erase = button(&sheet, "erase");
    EXPECT_FALSE(review->isEnabled());
    QLineEdit* participant = child<QLineEdit>(&sheet, "participant");
    // A review that matched nothing shows its zeros and the approval fields, with nothing to
    // erase; a blank one, run by Return, leaves no review: "Nothing found".
    participant->setText(QStringLiteral("nobody@example.org"));
    review->click();
    testing::drain(*model);
    ASSERT_TRUE(model->compliance().erasureReview());
    EXPECT_NE(sheet.findChild<QWidget*>(QStringLiteral("summary")), nullptr);
    // findChild is called directly wherever a widget has to be absent, since the child helper
    // would record the missing widget as a failure.
    EXPECT_EQ(sheet.findChild<QWidget*>(QStringLiteral("nothingFound")), nullptr);
    EXPECT_EQ(sheet.findChild<QListWidget*>(QStringLiteral("erasable")), nullptr);
    child<QLineEdit>(&sheet, "confirmation")->setText(QStringLiteral("DISPOSE"));
    // The right word does not enable the button by itself: this review has nothing erasable.
    EXPECT_FALSE(erase->isEnabled());
    participant->setText(QStringLiteral(" "));
    EXPECT_FALSE(review->isEnabled());
    // The button is disabled for a blank participant, so click() would do nothing. Emitting the
    // signal takes the other way in, the Return key, which must drop the earlier review rather
    // than leave its result on show.
    emit participant->returnPressed();
    testing::drain(*model);
    EXPECT_FALSE(model->compliance().erasureReview());
    EXPECT_NE(sheet.findChild<QWidget*>(QStringLiteral("nothingFound")), nullptr);
    EXPECT_EQ(sheet.findChild<QWidget*>(QStringLiteral("summary")), nullptr);

    participant->setText(QStringLiteral("anna@example.org"));
    review->click();
    testing::drain(*model);
    ASSERT_TRUE(model->compliance().erasureReview());
    // Both messages involve this address, and the archive was created with crypto-shredding, so
    // both can be erased and no warning about missing encryption appears.
    EXPECT_EQ(model->compliance().erasureReview()->erasableCount, 2);
    EXPECT_EQ(child<QListWidget>(&sheet, "erasable")->count(), 2);
    EXPECT_EQ(child<QListWidget>(&sheet, "erasable")->height(), 220);
    EXPECT_EQ(sheet.findChild<QWidget*>(QStringLiteral("unencryptedWarning")), nullptr);
    EXPECT_FALSE(erase->isEnabled());
    // The word is compared with regard to case, but spaces around it are ignored: "dispose" is
    // refused and " DISPOSE " accepted.
    child<QLineEdit>(&sheet, "confirmation")->setText(QStringLiteral("dispose"));
    EXPECT_FALSE(erase->isEnabled());
    child<QLineEdit>(&sheet, "confirmation")->setText(QStringLiteral(" DISPOSE "));
    EXPECT_TRUE(erase->isEnabled());
    // A new review asks for the word again, and leaves nothing to erase while it runs.
    review->click();
    // Checked before the drain, because this state exists only while the review runs: the old list
    // must be gone at once, or messages from the previous review could still be erased.
    EXPECT_NE(sheet.findChild<QWidget*>(QStringLiteral("reviewing")), nullptr);
    EXPECT_EQ(sheet.findChild<QListWidget*>(QStringLiteral("erasable")), nullptr);
    EXPECT_FALSE(erase->isEnabled());
    testing::drain(*model);
    // The field is looked up anew after each review, so the test does not depend on the same
    // widget surviving when the sheet redraws its result.
    EXPECT_TRUE(child<QLineEdit>(&sheet, "confirmation")->text().isEmpty());
    EXPECT_FALSE(erase->isEnabled());
    child<QLineEdit>(&sheet, "confirmation")->setText(QStringLiteral("DISPOSE"));
    erase->click();
    // The sheet is accepted as soon as the erasure is started. The block then destroys it, and the
    // erasure has to finish in the model without it.
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
  }
  QStringList shown;
  // The status lines are collected as they change, because a later one may replace the erasure's
  // before the drain returns. The connection is made before the drain for the same reason.
  QObject::connect(model.get(), &AppModel::statusLineChanged, model.get(), [&] { shown << model->statusLine(); });
  testing::drain(*model);
  EXPECT_FALSE(model->errorMessage()) << model->errorMessage().value_or(QString()).toStdString();
  EXPECT_TRUE(shown.contains(QStringLiteral("Erased 2 messages"))) << shown.join(u'|').toStdString();
  EXPECT_FALSE(model->compliance().erasureReview());
  // A fresh review asks the archive itself whether anything erasable is left for the address;
  // having no review and having a count of zero both pass as 0.
  model->compliance().reviewErasure(QStringLiteral("anna@example.org"));
  testing::drain(*model);
  EXPECT_EQ(model->compliance().erasureReview() ? model->compliance().erasureReview()->erasableCount : 0, 0);
}

TEST_F(ComplianceSheets, ErasureSheetWarnsOfAnUnencryptedArchiveAndForgetsTheReview) {
  openArchive({{"Invoice", std::nullopt}}, false);
  // This review is made on the model before there is a sheet, to show that a new sheet does not
  // fill in its participant and that closing it drops a review it did not start.
  model->compliance().reviewErasure(QStringLiteral("anna@example.org"));
  testing::drain(*model);
  ASSERT_TRUE(model->compliance().erasureReview());
  {
    ErasureRequestSheet sheet(model->compliance(), nullptr);
    EXPECT_TRUE(child<QLineEdit>(&sheet, "participant")->text().isEmpty());
    EXPECT_NE(sheet.findChild<QWidget*>(QStringLiteral("unencryptedWarning")), nullptr);
    // Nothing is offered for erasure that has no key to destroy.
    EXPECT_EQ(sheet.findChild<QListWidget*>(QStringLiteral("erasable")), nullptr);
  }
  // The sheet was destroyed at the end of the block above, and that alone clears the review; no
  // button was pressed.
  EXPECT_FALSE(model->compliance().erasureReview());
}

TEST_F(ComplianceSheets, ControlReportSheetWritesTheReportWhereThePersonChose) {
  openArchive({{"Invoice", std::nullopt}}, false);
  ControlReportSheet sheet(model->compliance(), nullptr);
  QPushButton* confirm = button(&sheet, "confirm");
  QLineEdit* name = child<QLineEdit>(&sheet, "name");
  // A name of nothing but white space counts as no name, while the space before "Dora" further
  // down does no harm.
  name->setText(QStringLiteral(" \t"));
  EXPECT_FALSE(confirm->isEnabled());
  name->setText(QStringLiteral(" Dora Auditor"));
  EXPECT_TRUE(confirm->isEnabled());
  QString proposed;
  // Takes the place of the save dialog, so the test runs unattended. It receives the proposed file
  // name and returns the chosen path, or nullopt for a cancelled dialog, after which no activity
  // may have begun.
  sheet.chooseDestination = [&](const QString& name) -> std::optional<QString> {
    proposed = name;
    return std::nullopt;
  };
  confirm->click();
  EXPECT_TRUE(proposed.startsWith(QStringLiteral("control-")) && proposed.endsWith(QStringLiteral(".pdf")));
  EXPECT_FALSE(model->activity());

  ControlReportSheet again(model->compliance(), nullptr);
  EXPECT_TRUE(again.draft().role.isEmpty());
  const fs::path pdf = scratch.path() / "control.pdf";
  again.chooseDestination = [&](const QString&) -> std::optional<QString> { return qtext(pdf.string()); };
  // Only the role is typed into the second sheet, yet its button works, so the sheet must open
  // with a usable name already in place.
  child<QLineEdit>(&again, "role")->setText(QStringLiteral("Controller"));
  button(&again, "confirm")->click();
  // The activity is there directly after the click, but the file is looked for only after the
  // drain, because the report is written in between.
  EXPECT_TRUE(model->activity());
  testing::drain(*model);
  EXPECT_FALSE(model->errorMessage()) << model->errorMessage().value_or(QString()).toStdString();
  EXPECT_TRUE(fs::exists(pdf));
  EXPECT_EQ(model->statusLine(), QStringLiteral("Control report written — sign the printed copy"));
}

TEST_F(ComplianceSheets, GapsSheetChecksOnceAndShowsProvenGaps) {
  openArchive({{"One", 3}, {"Two", 4}, {"Three", 9}, {"Four", 10}, {"Five", 12}}, false);
  // Constructing the sheet is enough to start the check, so the running state can be seen until
  // the drain.
  auto sheet = std::make_unique<GapsSheet>(model->compliance(), nullptr);
  EXPECT_TRUE(model->compliance().findingGaps());
  EXPECT_NE(sheet->findChild<QWidget*>(QStringLiteral("checking")), nullptr);
  EXPECT_FALSE(button(sheet.get(), "checkAgain")->isEnabled());
  testing::drain(*model);
  ASSERT_TRUE(model->compliance().gapReport());
  // The UIDs present are 3, 4, 9, 10 and 12. Between them 5 to 8 and 11 are missing, 4 + 1 = 5 in
  // two gaps; the numbers below 3 are not counted, as no earlier message proves them.
  EXPECT_EQ(model->compliance().gapReport()->missingByUID(), 5);
  EXPECT_EQ(child<QLabel>(sheet.get(), "missingHeadline")->text(),
            QStringLiteral("5 messages the server had and this archive does not"));
  const QStringList shown = texts(sheet.get());
  EXPECT_EQ(sheet->findChildren<QLabel*>(QStringLiteral("uidGap")).size(), 2);
  EXPECT_TRUE(shown.contains(QStringLiteral("work › INBOX")));
  EXPECT_TRUE(std::any_of(shown.begin(), shown.end(),
                          [](const QString& t) { return t.startsWith(QStringLiteral("4 messages numbered 5–8, between ")); }));
  // A gap of one drops the leading count and uses the singular, but keeps the form of a range,
  // here 11–11.
  EXPECT_TRUE(std::any_of(shown.begin(), shown.end(),
                          [](const QString& t) { return t.startsWith(QStringLiteral("message numbered 11–11, between ")); }));
  EXPECT_EQ(child<QLabel>(sheet.get(), "coverage1")->text(), QStringLiteral("5"));
  EXPECT_NE(sheet->findChild<QLabel*>(QStringLiteral("cannotSay")), nullptr);

  // Opening it again shows the report without a new check.
  sheet = std::make_unique<GapsSheet>(model->compliance(), nullptr);
  // make_unique builds the second sheet before the assignment destroys the first, so the report
  // has to live in the model and outlast the sheet that asked for it.
  EXPECT_FALSE(model->compliance().findingGaps());
  EXPECT_NE(sheet->findChild<QWidget*>(QStringLiteral("report")), nullptr);
  button(sheet.get(), "checkAgain")->click();
  EXPECT_TRUE(model->compliance().findingGaps());
  // The old report leaves the sheet as soon as a new check starts, so that outdated numbers are
  // not read as its result.
  EXPECT_EQ(sheet->findChild<QWidget*>(QStringLiteral("report")), nullptr);
  testing::drain(*model);
  EXPECT_NE(sheet->findChild<QWidget*>(QStringLiteral("report")), nullptr);
}

TEST_F(ComplianceSheets, GapsSheetWithoutArchiveStaysUnchecked) {
  GapsSheet sheet(model->compliance(), nullptr);
  EXPECT_NE(sheet.findChild<QWidget*>(QStringLiteral("notChecked")), nullptr);
  // With no archive open the button may be pressed, but it must not start a check that has nothing
  // to read and would leave the sheet waiting.
  button(&sheet, "checkAgain")->click();
  EXPECT_FALSE(model->compliance().findingGaps());
  EXPECT_NE(sheet.findChild<QWidget*>(QStringLiteral("notChecked")), nullptr);
}

TEST_F(ComplianceSheets, PolicySheetEditsClassesRulesAndRegimesAndSavesWithAReason) {
  openArchive({{"Invoice", std::nullopt}}, false);
  // The wanted tab is left in the model and taken by the sheet's constructor, which clears it, so
  // the next sheet does not open there by accident. The rules tab has index 2.
  model->setPolicySheetTab(PolicySheetTab::rules);
  PolicySheet sheet(model->compliance(), nullptr);
  EXPECT_EQ(child<QTabWidget>(&sheet, "tabs")->currentIndex(), 2);
  EXPECT_FALSE(model->policySheetTab());
  QPushButton* save = button(&sheet, "save");
  EXPECT_FALSE(save->isEnabled());

  // Manual disposal without crypto-shredding is announced until GDPR erasure is chosen.
  QWidget* warning = child<QWidget>(&sheet, "unencryptedWarning");
  // isHidden reads the widget's own flag, so it gives an answer although the sheet is not on
  // screen.
  EXPECT_TRUE(warning->isHidden());
  child<QRadioButton>(&sheet, "manualApproval")->click();
  EXPECT_FALSE(warning->isHidden());
  EXPECT_TRUE(child<QGroupBox>(&sheet, "duplicateCopy")->isHidden());
  // This regime brings up the fields for a duplicate copy, which stay hidden without it. The path
  // typed there is checked in the catalog after the save.
  child<QCheckBox>(&sheet, "us-sec-17a4")->click();
  EXPECT_FALSE(child<QGroupBox>(&sheet, "duplicateCopy")->isHidden());
  child<QLineEdit>(&sheet, "duplicatePath")->setText(QStringLiteral("/mnt/mirror"));
  // The archive was created without crypto-shredding. Choosing this regime turns it on in the
  // draft, so the warning goes away, and the saved policy below has it enabled.
  child<QCheckBox>(&sheet, "eu-gdpr")->click();
  EXPECT_TRUE(warning->isHidden());

  // A new class through its editor; cancelling another leaves the list alone.
  button(&sheet, "addClass")->click();
  QDialog* classEditor = shownEditor(&sheet, "RetentionClassEditor");
  ASSERT_NE(classEditor, nullptr);
  EXPECT_EQ(child<QLabel>(classEditor, "editorTitle")->text(), QStringLiteral("New Class"));
  EXPECT_FALSE(button(classEditor, "save")->isEnabled());
  // The identifier is trimmed to "tax" because rules refer to it. No label is entered, so the
  // label takes the text as typed, spaces included.
  child<QLineEdit>(classEditor, "identifier")->setText(QStringLiteral(" tax "));
  child<QSpinBox>(classEditor, "years")->setValue(12);
  button(classEditor, "save")->click();
  ASSERT_EQ(sheet.draft().policy.classes.front().identifier, "tax");
  EXPECT_EQ(sheet.draft().policy.classes.front().label, " tax ");
  button(&sheet, "addClass")->click();
  // The editor is looked up again because each press of the button opens a new one, and the first
  // may still be among the sheet's children.
  classEditor = shownEditor(&sheet, "RetentionClassEditor");
  ASSERT_NE(classEditor, nullptr);
  child<QLineEdit>(classEditor, "identifier")->setText(QStringLiteral("nope"));
  button(classEditor, "cancel")->click();
  EXPECT_FALSE(sheet.draft().policy.retentionClass("nope"));

  // A rule assigning the new class. Rules name classes by identifier, never by label.
  EXPECT_NE(child<QWidget>(&sheet, "noRules"), nullptr);
  EXPECT_EQ(child<QLabel>(&sheet, "noRulesText")->text(), QStringLiteral("Every message gets the default class, business."));
  EXPECT_EQ(child<QLabel>(&sheet, "rulesNote")->text(),
            QStringLiteral("Rules are checked in order and the first match wins. Anything that matches nothing gets business."));
  button(&sheet, "addRule")->click();
  QDialog* ruleEditor = shownEditor(&sheet, "RetentionRuleEditor");
  ASSERT_NE(ruleEditor, nullptr);
  child<QLineEdit>(ruleEditor, "name")->setText(QStringLiteral("Tax office"));
  QComboBox* classes = child<QComboBox>(ruleEditor, "retentionClass");
  // findData searches the identifier stored with each entry and not the text shown, so the choice
  // holds however the list words its entries.
  classes->setCurrentIndex(classes->findData(QStringLiteral("tax")));
  // The trailing comma and space must not yield an empty participant; the stored rule is checked
  // below for exactly one entry.
  child<QLineEdit>(ruleEditor, "participants")->setText(QStringLiteral("estv.admin.ch, "));
  button(ruleEditor, "save")->click();
  ASSERT_EQ(sheet.draft().policy.rules.size(), 1u);
  EXPECT_EQ(child<QLabel>(&sheet, "ruleTitle")->text(), QStringLiteral("Tax office → tax"));

  // The draft has plenty of changes by now, so what keeps the button disabled here is the blank
  // reason alone.
  child<QLineEdit>(&sheet, "reason")->setText(QStringLiteral("  "));
  EXPECT_FALSE(save->isEnabled());
  child<QLineEdit>(&sheet, "reason")->setText(QStringLiteral("Tax office asked"));
  save->click();
  testing::drain(*model);

  EXPECT_FALSE(model->errorMessage()) << model->errorMessage().value_or(QString()).toStdString();
  const RetentionPolicy stored = model->archive()->manifest().policy;
  EXPECT_EQ(stored.disposalPolicy, DisposalPolicy::manualApproval);
  EXPECT_TRUE(stored.cryptoShreddingEnabled);
  EXPECT_TRUE(stored.has(ComplianceRegime::secRule17a4));
  ASSERT_TRUE(stored.retentionClass("tax"));
  EXPECT_EQ(stored.retentionClass("tax")->years, 12);
  ASSERT_EQ(stored.rules.size(), 1u);
  EXPECT_EQ(stored.rules[0].participants, std::vector<std::string>{"estv.admin.ch"});
  // The duplicate path is not part of the policy: it is saved under its own key in the catalog.
  EXPECT_EQ(model->archive()->catalog().metaValue("duplicate_copy_path"), "/mnt/mirror");
  EXPECT_EQ(sheet.result(), QDialog::Accepted);
}

// An archive.json put back from before the periods were lengthened: the sheet shows the
// journal's policy beside it, marks what archive.json shortens, and takes the journal's on
// request, which then is what the save journals.
TEST_F(ComplianceSheets, PolicySheetShowsTheJournalsPolicyBesideARestoredOneAndCanTakeIt) {
  const fs::path restored = scratch.path() / "archive.json";
  RetentionPolicy lengthened;
  {
    auto archive = archivetest::createArchive(scratch.archive(), CompressionEffort::balanced, true);
    // The copy has to be taken before updatePolicy, while archive.json still holds the shorter
    // periods. Put back after the archive is closed, it says 10 years for the default class where
    // the journal says 30.
    fs::copy_file(scratch.archive() / "archive.json", restored);
    lengthened = archive->manifest().policy;
    lengthened.defaultClass.years = 30;
    for (RetentionClass& c : lengthened.classes) c.years = 30;
    archive->updatePolicy(lengthened, "everything for 30 years");
    archive->close();
  }
  fs::copy_file(restored, scratch.archive() / "archive.json", fs::copy_options::overwrite_existing);
  testing::openAndWait(*model, qtext(scratch.archive().string()));
  ASSERT_TRUE(model->archive());
  testing::drain(*model);
  // Opening the archive is what finds that the two policies differ; no sheet has been made yet.
  EXPECT_TRUE(model->compliance().policyAwaitsCheck());

  model->compliance().openPolicyCheck();
  EXPECT_EQ(model->sheet(), AppSheet::policy);
  PolicySheet sheet(model->compliance(), nullptr);
  EXPECT_EQ(child<QTabWidget>(&sheet, "tabs")->currentIndex(), static_cast<int>(PolicySheetTab::classes));
  QWidget* panel = child<QWidget>(&sheet, "journalledPolicy");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(child<QLabel>(panel, "differs-business")->text(), QStringLiteral("shorter"));
  EXPECT_TRUE(texts(panel).contains(QStringLiteral("30 years"))) << texts(panel).join(QStringLiteral("|")).toStdString();
  // Showing the journal's policy does not change the draft, which starts from archive.json with 10
  // years until the person takes the other one.
  EXPECT_EQ(sheet.draft().policy.defaultClass.years, 10);

  button(panel, "useJournalledPolicy")->click();
  // Comparing the JSON covers all that a policy writes out, not just the periods that were
  // changed.
  EXPECT_EQ(sheet.draft().policy.toJSON(), lengthened.toJSON());
  child<QLineEdit>(&sheet, "reason")->setText(QStringLiteral("as the journal records it"));
  button(&sheet, "save")->click();
  testing::drain(*model);
  EXPECT_FALSE(model->errorMessage()) << model->errorMessage().value_or(QString()).toStdString();
  EXPECT_EQ(model->archive()->manifest().policy.toJSON(), lengthened.toJSON());
  EXPECT_FALSE(model->archive()->policyDisagreement());
  // Asks for the newest policy change that records periods. The earlier lengthening is also in the
  // journal, but its default class went from 10 to 30, so finding 30 to 30 shows that this entry
  // belongs to the save and was measured against the journal's policy.
  const std::vector<AuditEntry> recent = model->archive()->journal().recent(1, [](const AuditEntry& entry) {
    return entry.action == AuditAction::policyChanged && entry.details.count("from_years") > 0;
  });
  ASSERT_EQ(recent.size(), 1u);
  EXPECT_EQ(recent[0].details.at("from_years"), "30");
  EXPECT_EQ(recent[0].details.at("to_years"), "30");
}

// Points HOME and the data folder, which holds the Trash, into the scratch folder while it
// lives. The data folder is not made: the program makes it before it moves a file to the Trash.
class ScratchHome {
 public:
  explicit ScratchHome(const fs::path& home) {
    // A variable that was not set gets no entry in kept_, which is how the destructor tells it
    // from one set to an empty value and removes it again instead of restoring it.
    for (const char* name : {"HOME", "XDG_DATA_HOME"})
      if (qEnvironmentVariableIsSet(name)) kept_[name] = qgetenv(name);
    // The environment belongs to the whole process, so an instance must exist before the code that
    // looks up the Trash runs, and other tests see the old values once it is gone.
    qputenv("HOME", QByteArray::fromStdString(home.string()));
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString((home / "data").string()));
  }
  ~ScratchHome() {
    for (const char* name : {"HOME", "XDG_DATA_HOME"})
      if (kept_.contains(name)) qputenv(name, kept_[name]);
      else qunsetenv(name);
  }

 private:
  std::map<std::string, QByteArray> kept_;
};

TEST_F(ComplianceSheets, PolicySheetSavesTheProcedureTemplateIntoAnEmptyLocationOnly) {
  openArchive({}, false);
  const ScratchHome home(scratch.path());
  PolicySheet sheet(model->compliance(), nullptr);
  const fs::path written = scratch.path() / "Verfahrensdokumentation.md";
  // An earlier file already lies at the destination, so the save has to move it to the Trash
  // before it writes the template.
  std::ofstream(written) << "old";
  QString revealed;
  // Replaces the step that would show the written file on the desktop, and keeps the path for the
  // check below.
  model->revealWrittenFile = [&](const QString& path) { revealed = path; };
  sheet.chooseTemplateDestination = [&](const QString& proposed) -> std::optional<QString> {
    EXPECT_EQ(proposed, QStringLiteral("Verfahrensdokumentation.md"));
    return qtext(written.string());
  };
  sheet.saveTemplate();
  EXPECT_FALSE(model->errorMessage()) << model->errorMessage().value_or(QString()).toStdString();
  // The procedure field was empty, so the save fills in the path of the template.
  EXPECT_EQ(child<QLineEdit>(&sheet, "procedure")->text(), qtext(written.string()));
  EXPECT_EQ(revealed, qtext(written.string()));
  EXPECT_NE(testing::readText(written), "old");
  // The Trash follows the freedesktop layout, with files under Trash/files in the data folder,
  // here redirected into the scratch folder.
  EXPECT_EQ(testing::readText(scratch.path() / "data" / "Trash" / "files" / "Verfahrensdokumentation.md"), "old");

  child<QLineEdit>(&sheet, "procedure")->setText(QStringLiteral("Finance folder"));
  // With the earlier file removed, this save has nothing to move and only has to leave the text
  // the person entered alone.
  fs::remove(written);
  sheet.saveTemplate();
  EXPECT_EQ(sheet.draft().procedure, QStringLiteral("Finance folder"));
  EXPECT_TRUE(fs::exists(written));

  // A Trash that cannot take the earlier file: it stays as it was, and the person reads why.
  fs::remove_all(scratch.path() / "data" / "Trash");
  fs::create_directories(scratch.path() / "data" / "Trash");
  // A plain file stands where the Trash needs a folder, so the move fails with the system's "Not a
  // directory", which the message passes on.
  std::ofstream(scratch.path() / "data" / "Trash" / "files") << "not a folder";
  std::ofstream(written, std::ios::trunc) << "old";
  sheet.saveTemplate();
  EXPECT_EQ(model->errorMessage(),
            qtext(written.string()) + QStringLiteral(" could not be moved to the Trash: Not a directory"));
  EXPECT_EQ(testing::readText(written), "old");

  // A data folder that cannot be made gives the file no error of its own: the plain sentence.
  fs::remove_all(scratch.path() / "data");
  // Here the obstacle lies one level higher: the data folder itself is a plain file, so its
  // creation fails first and the message ends without a reason.
  std::ofstream(scratch.path() / "data") << "not a folder";
  sheet.saveTemplate();
  EXPECT_EQ(model->errorMessage(), qtext(written.string()) + QStringLiteral(" could not be moved to the Trash."));
  EXPECT_EQ(testing::readText(written), "old");
}

}  // namespace
}  // namespace vb
