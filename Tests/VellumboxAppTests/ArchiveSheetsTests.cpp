// The new-archive, import, export and conversion sheets: their drafts and what enables
// confirming, as tables, and creating, importing and exporting end to end through the
// sheets on real archives and the engine's fixtures.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <cstdlib>
#include <fstream>

#include "ArchiveStore/Core/ArchiveReader.h"
#include "ArchiveStoreTests/MailArchiveTestSupport.h"
#include "ModelDrain.h"
#include "VellumboxApp/Model/AccountsModel.h"
#include "VellumboxApp/Model/AppModel.h"
#include "VellumboxApp/Model/OrganisationModel.h"
#include "VellumboxApp/Model/ArchiveSetupModel.h"
#include "VellumboxApp/Model/ExportModel.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Model/SearchModel.h"
#include "VellumboxApp/Support/Localisation.h"
#include "VellumboxApp/Views/Sheets/ConversionSheet.h"
#include "VellumboxApp/Views/Sheets/ExportFileNameSection.h"
#include "VellumboxApp/Views/Sheets/ExportSheet.h"
#include "VellumboxApp/Views/Sheets/ImportSheet.h"
#include "VellumboxApp/Views/Sheets/SheetForms.h"
#include "VellumboxApp/Support/ComplianceTexts.h"
#include "VellumboxApp/Views/Sheets/NewArchiveSheet.h"

namespace vb {
namespace {

namespace fs = std::filesystem;
using archivetest::createArchive;
using archivetest::makeFolder;
using archivetest::source;

// The import fixtures lie under a path the build defines. The tests import from them where they
// are, so a test that needs to write or change a source must make it in the scratch folder
// instead.
const fs::path fixtures = fs::path(VB_FIXTURES_DIR) / "import";

// Gives each test its own scratch folder, in-memory preferences and model, so nothing carries over
// from one test to the next and no stored user settings are read. A typical test sets preferences
// or opens an archive, builds a sheet on the model, drives it through its named child widgets,
// then drains the model before it looks at results.
class ArchiveSheets : public ::testing::Test {
 protected:
  void SetUp() override { archivetest::disableTimestamps(); }

  // Checks and imports do not finish inside the call that starts them. Whatever they deliver can
  // only be asserted after this has run, while state such as a running activity must be looked at
  // before it.
  void drain() { testing::drain(*model); }

  // Makes an archive holding the given number of messages, with subjects "Report 0", "Report 1"
  // and so on, and opens it in the model. Zero gives an archive with an inbox and no mail, which
  // is enough for the import tests.
  void openArchive(int messages) {
    {
      auto archive = createArchive(scratch.archive(), CompressionEffort::balanced, false);
      const std::int64_t inbox = makeFolder(*archive);
      for (int number = 0; number < messages; ++number)
        archive->ingest(source(archivetest::plainMessage("Report " + std::to_string(number))), inbox);
      // The writer is closed and released with this block, before the model opens the same archive
      // from disk.
      archive->close();
    }
    testing::openAndWait(*model, qtext(scratch.archive().string()));
    ASSERT_TRUE(model->archive());
    drain();
  }

  // Finds a widget by object name and class; a widget of another class under the same name is not
  // found. The names are therefore a contract with the sheets: renaming one there breaks the tests
  // here. A missing widget is reported by name, and null is returned.
  template <class Widget>
  Widget* child(QWidget* sheet, const char* name) {
    auto* found = sheet->findChild<Widget*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
  static bool confirmEnabled(QWidget* sheet) {
    return sheet->findChild<QPushButton*>(QStringLiteral("confirm"))->isEnabled();
  }
  // Qt ignores click() on a disabled button, so confirming an incomplete sheet does nothing and
  // raises no error. That is why tests check confirmEnabled first or look at an effect that only a
  // real confirmation has.
  static void confirm(QWidget* sheet) { sheet->findChild<QPushButton*>(QStringLiteral("confirm"))->click(); }

  // The order of these three matters. Members are destroyed in reverse, so the model goes first,
  // while the preferences it was given and the folder with its open archive still exist.
  archivetest::ScratchFolder scratch;
  MemoryPreferenceStore preferences;
  std::unique_ptr<AppModel> model = std::make_unique<AppModel>(preferences);
};

TEST_F(ArchiveSheets, NewArchiveDraftNeedsALocationAndAName) {
  struct Case {
    QString name;
    std::optional<QString> location;
    bool disabled;
  };
  // Both parts are needed, but only an empty name counts as missing: three spaces still enable
  // confirming. The location is merely text in the draft, so /tmp/a need not exist.
  for (const Case& test : {Case{QStringLiteral("Mail Archive"), std::nullopt, true},
                           Case{QStringLiteral("Mail Archive"), QStringLiteral("/tmp/a"), false},
                           Case{QString(), QStringLiteral("/tmp/a"), true},
                           Case{QStringLiteral("   "), QStringLiteral("/tmp/a"), false}}) {
    NewArchiveSheet::Draft draft;
    draft.name = test.name;
    draft.location = test.location;
    EXPECT_EQ(draft.confirmDisabled(), test.disabled) << utf8(test.name);
  }
  // Each space turns into one hyphen and the ends are not trimmed, so " x/y " begins and ends with
  // a hyphen.
  for (const auto& [name, file] : {std::pair{"Mail Archive", "Mail-Archive.vellumbox"},
                                   std::pair{"Q1 2025 Archive", "Q1-2025-Archive.vellumbox"},
                                   std::pair{" x/y ", "-x/y-.vellumbox"}}) {
    NewArchiveSheet::Draft draft;
    draft.name = QString::fromUtf8(name);
    EXPECT_EQ(draft.proposedFileName(), QString::fromUtf8(file));
  }
  // Without regimes there is no effect to describe, and effect() is empty rather than an empty
  // text. An untouched draft has the Swiss regime ticked, so its text must equal the summary of a
  // policy made from that regime alone.
  NewArchiveSheet::Draft none;
  none.regimes.clear();
  EXPECT_FALSE(none.effect());
  NewArchiveSheet::Draft swiss;
  ASSERT_TRUE(swiss.effect());
  EXPECT_EQ(*swiss.effect(), policySummaryText(ArchiveSetupModel::newArchivePolicy({ComplianceRegime::swissGeBueV})));
}

TEST_F(ArchiveSheets, NewArchiveSheetCreatesTheArchiveItShows) {
  NewArchiveSheet sheet(model->setup(), nullptr);
  // No location has been chosen yet, and that alone keeps the button disabled.
  EXPECT_FALSE(confirmEnabled(&sheet));
  child<QLineEdit>(&sheet, "name")->setText(QStringLiteral("Büro 2026"));
  child<QCheckBox>(&sheet, "ch-gebuev")->setChecked(false);
  // Unticking the one regime that is on by default leaves none, and the effect box goes away. The
  // test asks isHidden() because the sheet itself is never shown: isVisible() would be false for
  // all its children, whatever the sheet had decided.
  EXPECT_TRUE(child<QGroupBox>(&sheet, "effect")->isHidden());
  child<QCheckBox>(&sheet, "eu-gdpr")->setChecked(true);
  EXPECT_FALSE(child<QGroupBox>(&sheet, "effect")->isHidden());
  QComboBox* effort = child<QComboBox>(&sheet, "compression");
  // The entry is looked up by its data and not by position, so reordering the list does not change
  // what is chosen.
  effort->setCurrentIndex(effort->findData(static_cast<int>(CompressionEffort::smallest)));
  EXPECT_EQ(child<QLabel>(&sheet, "effortExplanation")->text(),
            qtext(localised(explanation(CompressionEffort::smallest))));
  // The folder is deliberately named differently from the archive, so the manifest's name can only
  // have come from the name field.
  const fs::path folder = scratch.path() / "Buero.vellumbox";
  sheet.setLocation(qtext(folder.string()));
  ASSERT_TRUE(confirmEnabled(&sheet));
  // Collects each status line signalled from here on. Comparing only the final text would miss a
  // message count that appeared briefly and was then replaced.
  QStringList statuses;
  QObject::connect(model.get(), &AppModel::statusLineChanged, model.get(),
                   [&] { statuses << model->statusLine(); });
  confirm(&sheet);
  ASSERT_TRUE(testing::waitForOpening(*model));
  ASSERT_TRUE(model->archive());
  const ArchiveManifest manifest = model->archive()->manifest();
  EXPECT_EQ(manifest.name, "Büro 2026");
  EXPECT_EQ(manifest.compressionEffort, CompressionEffort::smallest);
  EXPECT_EQ(manifest.policy.regimes, std::set{ComplianceRegime::euGDPR});
  // Nothing in the sheet was set for this directly; it follows from ticking eu-gdpr.
  EXPECT_TRUE(manifest.policy.cryptoShreddingEnabled);
  EXPECT_TRUE(model->statusLine().startsWith(QStringLiteral("Created Büro 2026 — ")));
  drain();
  EXPECT_TRUE(model->statusLine().startsWith(QStringLiteral("Created Büro 2026 — ")))
      << "the new archive's first list loaded over it: " << utf8(model->statusLine());
  EXPECT_TRUE(statuses.filter(QStringLiteral("messages")).isEmpty())
      << "the list's count showed over the creation for a moment: " << utf8(statuses.join(QStringLiteral(" | ")));
}

// The settings for new archives: the regimes ticked, the minimum retention and the folder
// the archive goes into under its name.
TEST_F(ArchiveSheets, NewArchiveSheetStartsFromTheSettings) {
  // The settings must be stored before the sheet is built, since it fills its fields from them at
  // that point. The regimes are one comma-separated text of the same identifiers that name the
  // check boxes.
  preferences.setValue(prefkey::defaultRegimes, std::string("de-gobd,eu-gdpr"));
  preferences.setValue(prefkey::defaultRetentionYears, std::int64_t{11});
  preferences.setValue(prefkey::defaultArchiveFolder, scratch.path().string());
  NewArchiveSheet sheet(model->setup(), nullptr);
  // The stored list replaces the built-in default and is not added to it, so the Swiss box ends up
  // clear.
  EXPECT_FALSE(child<QCheckBox>(&sheet, "ch-gebuev")->isChecked());
  EXPECT_TRUE(child<QCheckBox>(&sheet, "de-gobd")->isChecked());
  EXPECT_TRUE(child<QCheckBox>(&sheet, "eu-gdpr")->isChecked());
  child<QLineEdit>(&sheet, "name")->setText(QStringLiteral("Q3 Mail"));
  // Nobody called setLocation: the default folder and the proposed file name make the location
  // together. "Q3 Mail" becomes Q3-Mail.vellumbox in that folder, which is already enough to
  // enable confirming.
  EXPECT_EQ(sheet.draft().location, qtext((scratch.path() / "Q3-Mail.vellumbox").string()));
  ASSERT_TRUE(confirmEnabled(&sheet));
  confirm(&sheet);
  ASSERT_TRUE(testing::waitForOpening(*model));
  ASSERT_TRUE(model->archive());
  EXPECT_EQ(model->archive()->manifest().policy.minimumYears(), 11);
  EXPECT_TRUE(fs::exists(scratch.path() / "Q3-Mail.vellumbox" / "archive.json"));
}

// Without a folder for new archives, the panel opens where the last panel chose, never in
// the program's working directory, and remembers the choice for the next panel.
TEST_F(ArchiveSheets, NewArchiveLocationPanelOpensInTheLastFolderUsed) {
  const fs::path last = scratch.path() / "Last";
  const fs::path other = scratch.path() / "Other";
  // Both folders must really exist, because the panel is to open in the first and accept a new
  // name in the second.
  fs::create_directories(last);
  fs::create_directories(other);
  preferences.setValue(prefkey::lastPanelFolder, last.string());
  NewArchiveSheet sheet(model->setup(), nullptr);
  QString opened;
  // The click below does not return until the modal panel closes. The timer is therefore set
  // beforehand and fires inside the panel's own event loop, where the lambda can find the panel,
  // fill it in and close it.
  QTimer::singleShot(0, [&] {
    auto* panel = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_TRUE(panel);
    opened = panel->directory().absolutePath();
    panel->selectFile(qtext((other / "Mine.vellumbox").string()));
    // accept() is protected in QFileDialog, so it is called by name through the meta-object
    // system.
    QMetaObject::invokeMethod(panel, "accept");
  });
  child<QPushButton>(&sheet, "choose")->click();
  EXPECT_EQ(opened, qtext(last.string()));
  EXPECT_EQ(sheet.draft().location, qtext((other / "Mine.vellumbox").string()));
  // What is remembered is the folder around the chosen archive, not the path of the archive
  // itself.
  EXPECT_EQ(readString(preferences, prefkey::lastPanelFolder), other.string());
}

TEST_F(ArchiveSheets, NewArchiveSheetRefusesAFolderInUse) {
  const fs::path taken = scratch.path() / "Taken";
  fs::create_directories(taken);
  // One foreign file is enough to make the folder count as in use.
  std::ofstream(taken / "notes.txt") << "mine";
  NewArchiveSheet sheet(model->setup(), nullptr);
  sheet.setLocation(qtext(taken.string()));
  confirm(&sheet);
  // The wait also ends when the attempt fails, so its success says only that the attempt is over.
  // The checks after it show the refusal: no archive is open, the foreign file is still there and
  // no archive.json was added.
  ASSERT_TRUE(testing::waitForOpening(*model));
  EXPECT_FALSE(model->archive());
  EXPECT_EQ(model->errorTitle(), QStringLiteral("There is already something there"));
  EXPECT_TRUE(fs::exists(taken / "notes.txt"));
  EXPECT_FALSE(fs::exists(taken / "archive.json"));
}

TEST_F(ArchiveSheets, ImportSuggestsAnAccountLabelFromTheSource) {
  struct Case {
    const char* path;
    MailSourceKind kind;
    const char* label;
  };
  // The label is normally the file name without its extension. Names that say nothing about the
  // owner, such as Inbox or Maildir, give way to the folder above: /srv/Sales/Maildir becomes
  // Sales. Apple Mail and Thunderbird get fixed labels whatever the path, and the root, which has
  // no name at all, becomes Import.
  for (const Case& test : {Case{"/home/a/Projekte.mbox", MailSourceKind::mbox, "Projekte"},
                           Case{"/home/a/Exports/Inbox.mbox", MailSourceKind::mbox, "Exports"},
                           Case{"/srv/Sales/Maildir", MailSourceKind::maildir, "Sales"},
                           Case{"/x/y/z/ab.mbx", MailSourceKind::mbox, "ab"},
                           Case{"/Users/a/Library/Mail/V10", MailSourceKind::appleMail, "Apple Mail"},
                           Case{"/home/a/.thunderbird/x.default", MailSourceKind::thunderbirdProfile, "Thunderbird"},
                           Case{"/mail", MailSourceKind::mboxFolder, "mail"},
                           Case{"/", MailSourceKind::mboxFolder, "Import"}})
    EXPECT_EQ(ImportSheet::suggestedName(QString::fromUtf8(test.path), test.kind), QString::fromUtf8(test.label))
        << test.path;
}

TEST_F(ArchiveSheets, ImportSheetChecksTheSourceBeforeItCanStart) {
  openArchive(0);
  ImportSheet sheet(model->setup(), nullptr);
  EXPECT_FALSE(confirmEnabled(&sheet));
  // apply() only notes the source and starts the check. Until the drain the sheet must say that it
  // is looking and keep confirming disabled, since the kind is not known yet.
  sheet.apply(qtext((fixtures / "maildir").string()));
  EXPECT_TRUE(sheet.state().counting) << "recognising a source may read a large file: not on the window's thread";
  EXPECT_EQ(child<QLabel>(&sheet, "detected")->text(), QStringLiteral("looking…"));
  EXPECT_FALSE(confirmEnabled(&sheet));
  drain();
  EXPECT_FALSE(sheet.state().counting);
  EXPECT_EQ(child<QLabel>(&sheet, "detected")->text(), QStringLiteral("Maildir"));
  EXPECT_GE(sheet.state().estimated, 1);
  EXPECT_TRUE(confirmEnabled(&sheet));
  EXPECT_EQ(sheet.state().accountName, QStringLiteral("import")) << "a folder named maildir says nothing";

  // A folder with nothing recognisable: named, but it cannot be imported.
  const fs::path odd = scratch.path() / "odd";
  fs::create_directories(odd);
  // The same sheet takes a second source, so the result of the first must be given up: confirming
  // was enabled a moment ago and has to be disabled again.
  sheet.apply(qtext(odd.string()));
  drain();
  EXPECT_EQ(sheet.state().kind, MailSourceKind::unknown);
  EXPECT_FALSE(child<QWidget>(&sheet, "unrecognised")->isHidden());
  EXPECT_FALSE(confirmEnabled(&sheet));
}

// A Maildir, an MH folder or a profile is a folder: the one panel must take the folder
// selected, not only enter it, as well as a mailbox file.
TEST_F(ArchiveSheets, ImportSheetChoosesAFolderAsWellAsAFile) {
  openArchive(0);
  ImportSheet sheet(model->setup(), nullptr);
  struct Case {
    const char* button;
    fs::path source;
    MailSourceKind kind;
  };
  // One sheet goes through both rows, so the mailbox file also has to replace the folder chosen
  // before it.
  for (const Case& test : {Case{"choose", fixtures / "maildir", MailSourceKind::maildir},
                           Case{"choose", fixtures / "mboxrd-crlf.mbox", MailSourceKind::mbox}}) {
    bool answered = false;
    // Set before the click because the panel blocks it, as in the location test. This time the
    // panel's own button is pressed instead of calling accept(), because whether that button is
    // enabled for a selected folder is the very thing tested.
    QTimer::singleShot(0, [&] {
      auto* panel = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      ASSERT_TRUE(panel);
      panel->selectFile(qtext(test.source.string()));
      QPushButton* select = panel->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Open);
      // If the button is missing or disabled the panel is rejected, so the modal loop ends and the
      // test fails with a message instead of hanging.
      answered = select && select->isEnabled();
      if (answered)
        select->click();
      else
        panel->reject();
    });
    child<QPushButton>(&sheet, test.button)->click();
    EXPECT_TRUE(answered) << test.button << ": the panel's Select button is disabled";
    // The path is there as soon as the panel closes; the kind comes from the check and needs the
    // drain.
    EXPECT_EQ(sheet.state().source, qtext(test.source.string())) << test.button;
    drain();
    EXPECT_EQ(sheet.state().kind, test.kind) << test.button;
    EXPECT_TRUE(confirmEnabled(&sheet)) << test.button;
  }
}

TEST_F(ArchiveSheets, TheAppleMailStoreIsTakenWhereOneIsFoundAndItsAbsenceNoted) {
  // Kept as a copy, because setenv replaces the environment's own string. The scratch folder then
  // serves as the home folder, so a mail store on the machine running the test plays no part, and
  // the old value is put back at the end for later tests in this process.
  const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
  ::setenv("HOME", scratch.path().c_str(), 1);
  {
    ImportSheet without(model->setup(), nullptr);
    child<QPushButton>(&without, "useAppleMail")->click();
    EXPECT_FALSE(without.state().source);
    // isVisibleTo() tells whether the note would show if the sheet did, which works although the
    // sheet is never opened.
    EXPECT_TRUE(child<QLabel>(&without, "accessNote")->isVisibleTo(&without));
    EXPECT_FALSE(confirmEnabled(&without));
  }
  // The smallest layout that is taken for a store. The source becomes the version folder V10, not
  // the Mail folder above it nor MailData inside it.
  fs::create_directories(scratch.path() / "Library" / "Mail" / "V10" / "MailData");
  {
    ImportSheet with(model->setup(), nullptr);
    child<QPushButton>(&with, "useAppleMail")->click();
    EXPECT_EQ(with.state().source, qtext((scratch.path() / "Library" / "Mail" / "V10").string()));
    EXPECT_FALSE(child<QLabel>(&with, "accessNote")->isVisibleTo(&with));
  }
  ::setenv("HOME", home.c_str(), 1);
}

TEST_F(ArchiveSheets, ALateCheckOfAnEarlierSourceIsDropped) {
  openArchive(0);
  ImportSheet sheet(model->setup(), nullptr);
  // There is no drain between the two calls, so the first check is still outstanding when the
  // second source replaces it, and its answer comes for a source no longer chosen.
  sheet.apply(qtext((fixtures / "maildir").string()));
  sheet.apply(qtext((fixtures / "mboxrd-crlf.mbox").string()));
  drain();
  EXPECT_EQ(sheet.state().source, qtext((fixtures / "mboxrd-crlf.mbox").string()));
  EXPECT_EQ(sheet.state().kind, MailSourceKind::mbox);
  // -1 stands for no estimate. The maildir's check yields at least 1, so a late answer taken by
  // mistake would show up here.
  EXPECT_EQ(sheet.state().estimated, -1) << "the mbox reader cannot estimate; the maildir's count is not taken";
  EXPECT_TRUE(confirmEnabled(&sheet));
}

TEST_F(ArchiveSheets, ImportingThroughTheSheetFilesTheMailUnderItsAccount) {
  openArchive(0);
  // The source has to be set before the sheet is built, because the constructor picks it up and
  // clears it. A sheet opened later then starts without one.
  model->setup().setPendingImportSource(qtext((fixtures / "mboxrd-crlf.mbox").string()));
  ImportSheet sheet(model->setup(), nullptr);
  EXPECT_FALSE(model->setup().pendingImportSource()) << "taken once, when the sheet is shown";
  // Confirming needs the finished check of the source, which this waits for.
  drain();
  child<QLineEdit>(&sheet, "accountName")->setText(QString());
  QComboBox* retention = child<QComboBox>(&sheet, "retentionClass");
  retention->setCurrentIndex(retention->findData(QStringLiteral("contract")));
  confirm(&sheet);
  // The activity is there as soon as confirming returns; after the drain it is gone again, so it
  // can only be seen between the two.
  ASSERT_TRUE(model->activity());
  EXPECT_EQ(qtext(model->activity()->title), QStringLiteral("Importing mbox file"));
  drain();

  EXPECT_FALSE(model->activity());
  EXPECT_TRUE(model->statusLine().startsWith(QStringLiteral("Imported 3 messages, 0 already held — ")))
      << utf8(model->statusLine());
  EXPECT_EQ(model->organisation().stats().messages, 3);
  // The account is found by its kind and not by name, since the name is what is being tested.
  const auto imported = std::find_if(model->accounts().accounts().begin(), model->accounts().accounts().end(),
                                    [](const AccountRow& account) { return account.kind == "mbox"; });
  ASSERT_NE(imported, model->accounts().accounts().end());
  EXPECT_EQ(imported->name, "mboxrd-crlf") << "the emptied label falls back to the suggestion";
  SearchQuery everything;
  // Keeps this search out of the archive's journal; it serves only to look at the retention class
  // of each message.
  everything.recordInJournal = false;
  for (const SearchHit& hit : model->reader()->search(everything).hits)
    EXPECT_EQ(hit.message.retentionClass, "contract");

  // The same file again: nothing is new, and the summary says so with the count.
  model->setup().importSource(qtext((fixtures / "mboxrd-crlf.mbox").string()), MailSourceKind::mbox,
                              QStringLiteral("mboxrd-crlf"), std::nullopt);
  drain();
  EXPECT_EQ(model->statusLine(),
            QStringLiteral("All 3 of its messages are already in the archive; nothing new was stored."));
  EXPECT_EQ(model->organisation().stats().messages, 3);

  // An empty mailbox: nothing was read, which counts as kept whole.
  const fs::path empty = scratch.path() / "Empty";
  // An empty Maildir still needs its three subfolders to be a Maildir.
  for (const char* part : {"cur", "new", "tmp"}) fs::create_directories(empty / part);
  model->setup().importSource(qtext(empty.string()), MailSourceKind::maildir, QStringLiteral("Empty"), std::nullopt);
  drain();
  EXPECT_TRUE(model->statusLine().startsWith(QStringLiteral("Imported 0 messages, 0 already held — ")))
      << utf8(model->statusLine());
  // With nothing read there is no amount to work a share or a rate out from, yet the summary must
  // still give readable figures.
  EXPECT_TRUE(model->statusLine().contains(QStringLiteral("(100%) · 0 msg/s"))) << utf8(model->statusLine());
}

TEST_F(ArchiveSheets, ImportIntoAReadOnlyArchiveStartsNothing) {
  openArchive(0);
  // The archive was opened writable and is only marked read-only now, so the refusal must come
  // from the model's flag. It comes at once: no activity starts and no drain is needed to see the
  // error.
  model->setOpenedReadOnly(true);
  model->setup().importSource(qtext((fixtures / "maildir").string()), MailSourceKind::maildir, QStringLiteral("x"),
                              std::nullopt);
  EXPECT_FALSE(model->activity());
  EXPECT_EQ(model->errorTitle(), QStringLiteral("Archive is open read-only"));
}

TEST_F(ArchiveSheets, FileNamePresetsAndTheirExample) {
  using Preset = ExportNamePreset;
  // A preset is recognised only by its exact pattern. One trailing space after {seq}-{id} already
  // makes it custom, and so does an empty pattern.
  for (const auto& [pattern, preset] : {std::pair{"{yyyy}-{MM}-{dd} - {subject}", Preset::date},
                                        std::pair{"{yyyy}-{MM}-{dd} {HH}.{mm}.{ss} - {subject}", Preset::dateTime},
                                        std::pair{"{seq}-{id}", Preset::sequence},
                                        std::pair{"{seq}-{id} ", Preset::custom}, std::pair{"", Preset::custom}})
    EXPECT_EQ(exportNamePresetFor(pattern), preset) << pattern;
  struct Case {
    const char* pattern;
    const char* extension;
    const char* timeZone;
    const char* example;
  };
  // Without a sample message a built-in example is used, dated 2026-09-10 00:26:40 in UTC. New
  // York is four hours behind in September, so there it is still 20:26 on the 9th, and the last
  // row shows that the date follows the given time zone.
  for (const Case& test :
       {Case{"{yyyy}-{MM}-{dd} - {subject}", "eml", "UTC", "2026-09-10 - Rechnung Q3.eml"},
        Case{"{yyyy}-{MM}-{dd} {HH}.{mm}.{ss} - {subject}", "pdf", "UTC", "2026-09-10 00.26.40 - Rechnung Q3.pdf"},
        Case{"{seq}-{id}", "pdf", "UTC", "1-a1b2c3d4e5f60718.pdf"},
        Case{"{yyyy}-{MM}-{dd}", "eml", "America/New_York", "2026-09-09.eml"}})
    EXPECT_EQ(exportExampleName(test.pattern, std::nullopt, test.extension, test.timeZone),
              test.example);
}

TEST_F(ArchiveSheets, FileNameSectionFollowsThePatternAndWarns) {
  ExportFileNameSection section(preferences, nullptr);
  auto* presets = child<QComboBox>(&section, "pattern");
  auto* field = child<QLineEdit>(&section, "patternField");
  auto* warning = child<QWidget>(&section, "sameNameWarning");
  EXPECT_EQ(presets->currentIndex(), 0);
  EXPECT_TRUE(field->isHidden());
  EXPECT_TRUE(warning->isHidden());
  // Qt emits activated only when a user picks an entry, not for setCurrentIndex, so the test sends
  // it by hand and then moves the box as a real pick would. Entry 3 is Custom, and its field
  // starts from the pattern in use until then.
  presets->activated(3);
  presets->setCurrentIndex(3);
  EXPECT_FALSE(field->isHidden());
  EXPECT_EQ(field->text(), QStringLiteral("{yyyy}-{MM}-{dd} - {subject}"));
  field->setText(QStringLiteral("{yyyy}-{MM}"));
  // setText does not emit textEdited, which stands for typing, so that signal is sent by hand too.
  // Each edit is stored at once.
  field->textEdited(field->text());
  EXPECT_EQ(readString(preferences, prefkey::exportNamePattern), "{yyyy}-{MM}");
  // Year and month alone give all messages of one month the same name, which is what the warning
  // is about.
  EXPECT_FALSE(warning->isHidden());
  field->setText(QStringLiteral("{seq}-{id}"));
  field->textEdited(field->text());
  EXPECT_EQ(presets->currentIndex(), 3) << "the open field keeps the picker on Custom…";
  // While the field is open the picker stays on Custom, or it would close under the user's hands
  // as soon as the text happened to match a preset. settle() ends that: {seq}-{id} is now
  // recognised as entry 2 and the field closes.
  section.settle();
  EXPECT_EQ(presets->currentIndex(), 2);
  EXPECT_TRUE(field->isHidden());

  // A long subject gives a long name: shortened in the middle to the section's width, its
  // start and its extension in view, the whole name kept.
  presets->activated(0);
  MessageRow sample;
  sample.subject = std::string(300, 's');
  section.setSample(sample, "eml");
  // A name of 300 letters must not make the section, and with it the sheet, demand that much
  // width.
  EXPECT_LT(section.minimumSizeHint().width(), 500);
  section.resize(360, section.heightForWidth(360));
  // The label shortens its text to the width it really has, so the section is shown and its events
  // are processed before the text is read.
  section.show();
  QCoreApplication::processEvents();
  auto* example = child<ElidedLabel>(&section, "example");
  EXPECT_NE(example->text(), example->fullText());
  EXPECT_TRUE(example->text().contains(QChar(0x2026))) << utf8(example->text());
  EXPECT_TRUE(example->text().endsWith(QStringLiteral("sss.eml"))) << utf8(example->text());
}

TEST_F(ArchiveSheets, ExportSheetStartsFromTheRememberedChoices) {
  openArchive(3);
  // Cleared explicitly, so that the scope box has no selection to offer.
  model->setSelectedMessageIDs({});
  {
    ExportSheet first(model->exports(), model->search(), model->organisation(), nullptr);
    EXPECT_EQ(first.choice(), ExportSheet::ExportChoice::portable);
    EXPECT_FALSE(first.destination());
    EXPECT_FALSE(confirmEnabled(&first));
    EXPECT_EQ(child<QLineEdit>(&first, "title")->text(), QStringLiteral("Mail Export"));
    EXPECT_EQ(child<QSpinBox>(&first, "inlineMB")->value(), 250);
    EXPECT_TRUE(child<QLabel>(&first, "zipNote")->isHidden());
    EXPECT_EQ(child<QComboBox>(&first, "scope")->count(), 2) << "nothing selected: no selection option";
    child<QComboBox>(&first, "format")->setCurrentIndex(4);
    EXPECT_FALSE(child<QGroupBox>(&first, "pictures")->isHidden());
    EXPECT_FALSE(child<QGroupBox>(&first, "fileNames")->isHidden());
    // The warning stands beside the one choice that reaches the network, and only there.
    EXPECT_TRUE(child<QRadioButton>(&first, "included")->isChecked());
    // The fetching option comes twice, so the warning must appear, go away and appear again. The
    // loop also ends on it, which leaves "omitted" as the last choice that may be stored.
    for (const char* option : {"includingLinked", "omitted", "includingLinked"}) {
      child<QRadioButton>(&first, option)->click();
      const bool fetches = std::string_view(option) == "includingLinked";
      EXPECT_EQ(child<QWidget>(&first, "fetchWarning")->isHidden(), !fetches) << option;
      EXPECT_EQ(child<QLabel>(&first, "noFetchNote")->isHidden(), fetches) << option;
    }
    // Fetching is never remembered: the next sheet offers the last of the other two.
    EXPECT_EQ(readString(preferences, prefkey::exportPDFImages), "omitted");
    child<QComboBox>(&first, "format")->setCurrentIndex(1);
    EXPECT_TRUE(child<QGroupBox>(&first, "pictures")->isHidden());
    EXPECT_FALSE(child<QGroupBox>(&first, "evidence")->isHidden());
    QSpinBox* inlineMB = child<QSpinBox>(&first, "inlineMB");
    // From 250 the steps go down by 50 as far as 50; the next stops at the lower limit of 10, and
    // a further step stays there.
    for (const int expected : {200, 150, 100, 50, 10, 10}) {
      inlineMB->stepDown();
      EXPECT_EQ(inlineMB->value(), expected);
    }
    // The sheet is never confirmed. Its choices are stored as they are made, which is how the
    // second sheet can start from them after this one is gone.
    first.setDestination(qtext(scratch.path().string()));
  }
  model->setSelectedMessageIDs({model->search().messages()[0].id, model->search().messages()[1].id});
  ExportSheet second(model->exports(), model->search(), model->organisation(), nullptr);
  EXPECT_EQ(second.choice(), ExportSheet::ExportChoice::mbox);
  EXPECT_EQ(second.destination(), qtext(scratch.path().string()));
  // With messages selected, the sheet offers them as the first scope and starts on it.
  EXPECT_EQ(second.scope(), ExportScope::selection);
  EXPECT_EQ(child<QComboBox>(&second, "scope")->itemText(0), QStringLiteral("The 2 selected"));
  EXPECT_TRUE(child<QRadioButton>(&second, "omitted")->isChecked());
  EXPECT_EQ(readInteger(preferences, prefkey::exportPortableInlineMB), 10);
  // A fetch an earlier version remembered is not taken over either.
  preferences.setValue(prefkey::exportPDFImages, std::string("includingLinked"));
  // The stored value was overwritten just now, so the earlier "omitted" is lost and the sheet
  // falls back to the pictures included in the message.
  ExportSheet third(model->exports(), model->search(), model->organisation(), nullptr);
  EXPECT_TRUE(child<QRadioButton>(&third, "included")->isChecked());
}

TEST_F(ArchiveSheets, ExportingTheSelectionAsEmlFilesThroughTheSheet) {
  openArchive(3);
  const fs::path into = scratch.path() / "out";
  fs::create_directories(into);
  preferences.setValue(prefkey::exportFormat, std::string("eml"));
  preferences.setValue(prefkey::exportNamePattern, std::string("{seq} {subject}"));
  // The first and third of three messages, so exporting everything or a continuous range would
  // give a different result.
  model->setSelectedMessageIDs({model->search().messages()[0].id, model->search().messages()[2].id});
  ExportSheet sheet(model->exports(), model->search(), model->organisation(), nullptr);
  sheet.setDestination(qtext(into.string()));
  QString revealed;
  // Takes the place of showing the file manager and keeps the path that would have been shown.
  model->revealWrittenFile = [&](const QString& path) { revealed = path; };
  confirm(&sheet);
  ASSERT_TRUE(model->activity());
  drain();
  EXPECT_FALSE(model->errorMessage()) << utf8(model->errorMessage().value_or(QString()));
  std::vector<fs::path> made(fs::directory_iterator(into), fs::directory_iterator{});
  ASSERT_EQ(made.size(), 1u);
  EXPECT_TRUE(made[0].filename().string().starts_with("Test ")) << made[0];
  EXPECT_TRUE(made[0].filename().string().ends_with(" eml")) << made[0];
  std::vector<std::string> files;
  // The search goes into subfolders, so the test does not depend on how the files are spread below
  // messages.
  for (const auto& entry : fs::recursive_directory_iterator(made[0] / "messages"))
    if (entry.is_regular_file()) files.push_back(entry.path().filename());
  // Directory iteration has no fixed order. Sorting puts the file numbered 1 first, since {seq}
  // begins at 1 and leads the pattern.
  std::sort(files.begin(), files.end());
  ASSERT_EQ(files.size(), 2u);
  EXPECT_TRUE(files[0].starts_with("1 Report ")) << files[0];
  EXPECT_TRUE(fs::exists(made[0] / "index.csv"));
  EXPECT_TRUE(fs::exists(made[0] / "README.txt"));
  EXPECT_TRUE(model->statusLine().startsWith(QStringLiteral("Exported 2 messages to "))) << utf8(model->statusLine());
  EXPECT_EQ(revealed, qtext(made[0].string())) << "the export folder is shown in the file manager";

  // A second export the same day goes into a folder of its own.
  model->exports().exportMessages(qtext(into.string()), ExportFormat::mboxrd, ExportScope::everything, false,
                        ExportNaming{"{seq}"}, MessageReport::ImageHandling::included, false);
  drain();
  // Two entries mean that the second export neither wrote into the first folder nor replaced it.
  EXPECT_EQ(std::distance(fs::directory_iterator(into), fs::directory_iterator{}), 2);
}

TEST_F(ArchiveSheets, APortableExportWritesItsViewerAndTheZip) {
  openArchive(2);
  const fs::path into = scratch.path() / "out";
  fs::create_directories(into);
  QString revealed;
  model->revealWrittenFile = [&](const QString& path) { revealed = path; };
  model->exports().exportPortable(qtext(into.string()), ExportScope::everything, QStringLiteral(" Title "), true, 10, true);
  drain();
  EXPECT_FALSE(model->errorMessage()) << utf8(model->errorMessage().value_or(QString()));
  std::vector<fs::path> made;
  // The zip and its checksum file lie beside the export folder, not in it, so only directories are
  // counted here.
  for (const auto& entry : fs::directory_iterator(into))
    if (entry.is_directory()) made.push_back(entry.path());
  ASSERT_EQ(made.size(), 1u);
  EXPECT_TRUE(made[0].filename().string().ends_with(" portable")) << made[0];
  EXPECT_TRUE(fs::exists(made[0] / "index.html"));
  EXPECT_TRUE(fs::exists(fs::path(made[0].string() + ".zip")));
  EXPECT_TRUE(fs::exists(fs::path(made[0].string() + ".zip.sha256")));
  // When a zip is written, it is what gets shown to the user, not the folder it was made from.
  EXPECT_EQ(revealed, qtext(made[0].string() + ".zip"));
  EXPECT_TRUE(model->statusLine().startsWith(QStringLiteral("Portable export: 2 messages, "))) << utf8(model->statusLine());
  EXPECT_TRUE(model->statusLine().contains(QStringLiteral(" portable.zip is "))) << utf8(model->statusLine());
}

TEST_F(ArchiveSheets, ConversionProposesACopyName) {
  // An empty name falls back to the archive's own. Spaces turn into hyphens before the suffix is
  // added, so " padded " becomes "-padded-" and, with "-kopie", has two hyphens in a row.
  for (const auto& [name, archive, file] :
       {std::tuple{"", "Mail Archive", "Mail-Archive-kopie.vellumbox"},
        std::tuple{"Q1 Copy", "Mail Archive", "Q1-Copy-kopie.vellumbox"},
        std::tuple{" padded ", "Mail Archive", "-padded--kopie.vellumbox"}})
    EXPECT_EQ(ConvertSheet::suggestedFileName(QString::fromUtf8(name), QString::fromUtf8(archive)),
              QString::fromUtf8(file));
}

TEST_F(ArchiveSheets, ConversionSheetWritesTheCopyWithTheChosenEffort) {
  openArchive(2);
  ConvertSheet sheet(model->setup(), nullptr);
  // The source archive was made with balanced effort, so finding smallest in the copy at the end
  // proves that the sheet's choice was applied and not the source's setting carried over.
  EXPECT_EQ(sheet.effort(), CompressionEffort::smallest);
  EXPECT_FALSE(confirmEnabled(&sheet));
  const fs::path copy = scratch.path() / "Copy.vellumbox";
  sheet.setDestination(qtext(copy.string()));
  confirm(&sheet);
  drain();
  EXPECT_FALSE(model->errorMessage()) << utf8(model->errorMessage().value_or(QString()));
  EXPECT_EQ(model->statusLine(), QStringLiteral("2 messages written to Copy.vellumbox"));
  // The copy is opened from disk, so the effort checked is the one really written to its manifest.
  MailArchive converted(copy, true);
  EXPECT_EQ(converted.manifest().compressionEffort, CompressionEffort::smallest);
}

}  // namespace
}  // namespace vb
