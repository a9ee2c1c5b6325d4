// The compliance screens: the words an audit entry is shown in (every action, five
// languages), the audit log, the legal holds, the retention review with its disposal
// approval, the compliance status with its remedies and the context pane — each driven
// through its controls on real archives made by the engine.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include "ArchiveStoreTests/MailArchiveTestSupport.h"
#include "ModelDrain.h"
#include "Support/ScratchFolder.h"
#include "VellumboxApp/Model/AppModel.h"
#include "VellumboxApp/Model/ComplianceModel.h"
#include "VellumboxApp/Model/ComplianceActions.h"
#include "VellumboxApp/Model/ComplianceDrafts.h"
#include "VellumboxApp/Model/InterfaceLanguage.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Support/AppLanguage.h"
#include "VellumboxApp/Support/AuditActionPresentation.h"
#include "VellumboxApp/Support/ComplianceTexts.h"
#include "VellumboxApp/Support/Formatting.h"
#include "VellumboxApp/Views/Compliance/AuditEntryDetail.h"
#include "VellumboxApp/Views/Compliance/AuditLogView.h"
#include "VellumboxApp/Views/Compliance/ComplianceView.h"
#include "VellumboxApp/Views/Reading/ContextDetailView.h"
#include "VellumboxApp/Views/Compliance/DisposalSheet.h"
#include "VellumboxApp/Views/Compliance/HoldsView.h"
#include "VellumboxApp/Views/Compliance/RetentionView.h"
#include "VellumboxApp/Views/Window/WindowColumns.h"

namespace vb {
namespace {

using archivetest::makeFolder;
using archivetest::plainMessage;
using archivetest::source;

// A label counts when it would be visible if the parent were shown, because isVisibleTo ignores
// whether the parent itself is on screen. That lets the tests read a widget they build without
// calling show(), as the entry detail tests do. Labels are found at any depth, and hidden or empty
// ones are left out.
QStringList labelTexts(const QWidget* parent) {
  // Widgets added to a shown parent appear once the event loop turns.
  QCoreApplication::processEvents();
  QStringList shown;
  for (const QLabel* label : parent->findChildren<QLabel*>())
    if (label->isVisibleTo(parent) && !label->text().isEmpty()) shown << label->text();
  return shown;
}

// The whole text of one label must match; a label that merely contains the words does not count.
bool shows(const QWidget* parent, const QString& text) { return labelTexts(parent).contains(text); }

// Builds an entry without an archive or journal. Everything but action, subject and details is
// fixed, and the tests on plain text rely on those values: "#42", "dora@office" and the digest of
// 64 letters b.
AuditEntry entryOf(AuditAction action, std::optional<std::string> subject = std::nullopt,
                   AuditEntry::Details details = {}) {
  AuditEntry entry;
  entry.seq = 42;
  entry.timestamp = Date::fromSecondsSince1970(1700000000);
  entry.action = action;
  entry.actor = "dora@office";
  entry.subject = std::move(subject);
  entry.details = std::move(details);
  // The two hashes use different letters so that printing the previous hash where the entry's own
  // belongs makes the digest check fail.
  entry.previousHash = std::string(64, 'a');
  entry.entryHash = std::string(64, 'b');
  return entry;
}

// ---- Texts without widgets

// Counts with the grouping of an English locale.
class ComplianceTexts : public ::testing::Test {
 protected:
  // The formatter cache is shared by the whole process, so the locale is set before each test
  // rather than taken from whatever ran earlier. Without it "1,234" could come out with another
  // separator or none.
  void SetUp() override { FormatterCache::shared().setLocale("en_US"); }
};

// In the first case name and reason lead, the unknown keys alpha and zeta follow in alphabetical
// order, and definition and criteria close the list in that order, although the alphabet would
// swap them.
TEST_F(ComplianceTexts, DetailsAreOrderedByMatterThenAlphabeticallyThenStructure) {
  struct Case {
    std::vector<std::string> keys;
    std::vector<std::string> expected;
  };
  // Unknown keys compare by character code, so "Beta" comes before "alpha": capital letters
  // precede small ones. The case with summary, approved_by, messages and erased shows that known
  // keys keep a fixed order of their own.
  const std::vector<Case> cases = {
      {{"criteria", "reason", "name", "definition", "zeta", "alpha"},
       {"name", "reason", "alpha", "zeta", "definition", "criteria"}},
      {{"zulu", "Beta", "alpha"}, {"Beta", "alpha", "zulu"}},
      {{"encoded", "schedule", "action", "by"}, {"action", "by", "encoded", "schedule"}},
      {{"erased", "approved_by", "summary", "messages"}, {"summary", "approved_by", "messages", "erased"}},
      {{}, {}},
  };
  for (const Case& c : cases) {
    AuditEntry::Details details;
    // Each value carries its key, so a sort that moved keys without their values would be caught
    // below.
    for (const std::string& key : c.keys) details[key] = "v-" + key;
    std::vector<std::string> keys;
    for (const auto& [key, value] : auditentrytext::ordered(details)) {
      EXPECT_EQ(value, "v-" + key);
      keys.push_back(key);
    }
    EXPECT_EQ(keys, c.expected);
  }
}

TEST_F(ComplianceTexts, OnlyJSONObjectsAndArraysAreLaidOut) {
  struct Case {
    std::string stored;
    std::string shown;
  };
  // Laid-out JSON has its keys sorted, an indent of two spaces and slashes written as \/, and it
  // drops blanks around the value. Text that does not parse comes back untouched, leading blank
  // included. So do 42 and "quoted", which are valid JSON but neither object nor array.
  const std::vector<Case> cases = {
      {R"({"b":1,"a":[true,null]})", "{\n  \"a\": [\n    true,\n    null\n  ],\n  \"b\": 1\n}"},
      {"  \n[1,2] ", "[\n  1,\n  2\n]"},
      {" {not json ", " {not json "},
      {"42", "42"},
      {"\"quoted\"", "\"quoted\""},
      {"", ""},
      {"plain words", "plain words"},
      {R"({"path":"a/b"})", "{\n  \"path\": \"a\\/b\"\n}"},
      {R"({"dateFrom":1700000000.5})", "{\n  \"dateFrom\": 1700000000.5\n}"},
  };
  for (const Case& c : cases) EXPECT_EQ(auditentrytext::readable(c.stored), c.shown) << c.stored;
}

TEST_F(ComplianceTexts, PlainTextAlignsItsValuesAndSummaryJoinsDetails) {
  // With no subject and no details the text has six lines. Values start at column 11: "Entry"
  // takes five characters and six blanks, "Action" six and five.
  const AuditEntry bare = entryOf(AuditAction::legalHoldPlaced);
  const std::string text = auditentrytext::plainText(bare);
  const QStringList lines = qtext(text).split(QLatin1Char('\n'));
  ASSERT_EQ(lines.size(), 6);
  EXPECT_EQ(lines[0], QStringLiteral("Entry      #42"));
  EXPECT_EQ(lines[1], QStringLiteral("Action     Legal hold placed (hold.placed)"));
  EXPECT_EQ(lines[3], QStringLiteral("Who        dora@office"));
  EXPECT_EQ(lines[5], QStringLiteral("Digest     ") + QString(64, QLatin1Char('b')));
  EXPECT_FALSE(text.ends_with('\n'));

  const AuditEntry full = entryOf(AuditAction::messageErased, "INBOX/42",
                                  {{"tenletters", "x"}, {"twelveletter", "y"}, {"a", "{\"k\":1}"}});
  const QStringList fullLines = qtext(auditentrytext::plainText(full)).split(QLatin1Char('\n'));
  ASSERT_EQ(fullLines.size(), 10);
  EXPECT_EQ(fullLines[4], QStringLiteral("Subject    INBOX/42"));
  EXPECT_EQ(fullLines[5], QStringLiteral("a          {\"k\":1}"));
  // "tenletters" has ten characters and gets one blank, so its value still starts at column 11,
  // under the "#" of the first line.
  EXPECT_EQ(fullLines[6].indexOf(QLatin1Char('x')), fullLines[0].indexOf(QLatin1Char('#')));
  // A key of twelve characters is wider than the column. It is not cut; one blank separates it
  // from its value, which then starts at column 13.
  EXPECT_EQ(fullLines[7], QStringLiteral("twelveletter y"));
  // The summary stays on one line: pairs are written key=value with two blanks between them, and
  // JSON keeps its stored compact form, as it does in the plain text.
  EXPECT_EQ(auditentrytext::summary(full.details), "a={\"k\":1}  tenletters=x  twelveletter=y");
  // An empty subject is no subject.
  EXPECT_EQ(qtext(auditentrytext::plainText(entryOf(AuditAction::tagApplied, ""))).count(QLatin1Char('\n')), 5);
}

TEST_F(ComplianceTexts, RegimeRequirementsReadInTheInterfaceLanguage) {
  // The policy keeps the Swiss and German requirements in German; English screens say them in English.
  for (ComplianceRegime regime : allComplianceRegimes) {
    const std::string text = regimeNotesText(regime);
    EXPECT_FALSE(text.empty());
    // "barkeit" is an ending of German nouns, so finding it means that a requirement reached the
    // English screen in German.
    EXPECT_EQ(text.find("barkeit"), std::string::npos) << text;
  }
}

TEST_F(ComplianceTexts, TintsMarkSealsWarningsAndFailures) {
  // The loop takes in every action, so a new one must be secondary or be named in the expected
  // values here.
  for (AuditAction action : auditaction::allCases) {
    const std::string_view raw = rawValue(action);
    const AuditTint expected = raw == "pack.sealed" || raw == "integrity.verified" || raw == "chain.sealed"
                                   ? AuditTint::green
                               : raw == "message.erased" || raw == "hold.placed" ? AuditTint::orange
                               : raw == "integrity.failed"                       ? AuditTint::red
                                                                                 : AuditTint::secondary;
    EXPECT_EQ(tint(action), expected) << raw;
  }
}

TEST_F(ComplianceTexts, HoldReasonsAndCriteriaReadAsSentences) {
  // Blanks around the reason are trimmed before the comparison, so "  not stated " counts as no
  // reason just as an empty string does.
  for (const char* none : {"", "  \n", "not stated", "  not stated "})
    EXPECT_EQ(holdReasonText(none), "No reason was given") << none;
  // The comparison is case-sensitive: "Not stated" with a capital is taken as a reason someone
  // wrote and is shown as it stands.
  EXPECT_EQ(holdReasonText("Not stated"), "Not stated");
  EXPECT_EQ(holdReasonText(" Subpoena "), "Subpoena");

  // The same criteria object is filled step by step. Parts without a value leave no trace, and the
  // parts keep a fixed order however they were set: participants, mailboxes, terms, from, to,
  // pinned messages.
  HoldCriteria criteria;
  EXPECT_EQ(holdCriteriaSummary(criteria), "no criteria");
  criteria.pinnedMessageHashes = {"d1"};
  EXPECT_EQ(holdCriteriaSummary(criteria), "one pinned message");
  // The count is the number of stored hashes, not of different ones: 1234 copies of "d" read as
  // 1,234 pinned messages.
  criteria.pinnedMessageHashes.assign(1234, "d");
  EXPECT_EQ(holdCriteriaSummary(criteria), "1,234 pinned messages");
  criteria.participants = {"anna@example.org", "bob@example.com"};
  criteria.folders = {"INBOX"};
  criteria.searchTerms = {"orchard", "lease"};
  criteria.dateFrom = Date::fromSecondsSince1970(1600000000);
  criteria.dateTo = Date::fromSecondsSince1970(1650000000);
  // The dates in the expected text come from the same formatter, so the test does not depend on
  // the time zone or the date pattern of the machine.
  EXPECT_EQ(holdCriteriaSummary(criteria),
            "participants: anna@example.org, bob@example.com · mailboxes: INBOX · terms: orchard, lease · from " +
                Format::shortDate(criteria.dateFrom) + " · to " + Format::shortDate(criteria.dateTo) +
                " · 1,234 pinned messages");
}

TEST_F(ComplianceTexts, RetentionVerdictNamesWhatTheReviewFound) {
  // The fields of one outcome change between the checks, and what was set earlier stays set. The
  // third check depends on that.
  RetentionOutcome outcome;
  outcome.examinedCount = 12345;
  // With nothing expired and no next expiry, the sentence says outright that no expiry date
  // exists, and the zero for held messages is left out.
  EXPECT_EQ(retentionVerdictDetail(outcome), "12,345 messages examined · nothing in the archive has an expiry date yet");
  outcome.heldBackCount = 2;
  outcome.nextExpiry = Date::fromSecondsSince1970(1798675200);
  outcome.expiringSoonCount = 40;
  EXPECT_EQ(retentionVerdictDetail(outcome),
            "12,345 messages examined · 2 held back by a legal hold · next reaches the end of its period on " +
                Format::dateOnly(outcome.nextExpiry) + " · 40 within 90 days");
  // Once messages have expired, the text about the next expiry is gone, and so is "40 within 90
  // days", although expiringSoonCount is still 40. What remains is the number examined and the
  // number held back.
  outcome.nextExpiry.reset();
  outcome.expiredCount = 3;
  EXPECT_EQ(retentionVerdictDetail(outcome), "12,345 messages examined · 2 held back by a legal hold");
  EXPECT_EQ(disposalLabel(DisposalPolicy::reportOnly), "Report only \u2014 never delete anything");
}

// ---- Every journal action in every interface language

class EntryTexts : public ::testing::Test {
 protected:
  // The installed language and the formatter's locale outlive the fixture. Both are put back here,
  // or tests that run later in the same process would meet the last language chosen.
  void TearDown() override {
    removeInterfaceLanguage();
    FormatterCache::shared().setLocale("en_US");
  }
  MemoryPreferenceStore store;
};

TEST_F(EntryTexts, EveryActionIsShownInPlainWordsInEachLanguage) {
  // A null chainHeading marks a language whose wording is not spelled out here. For those the test
  // checks that the text differs from the English, so a translation can be reworded without
  // touching this table.
  struct Language {
    AppLanguage language;
    const char* chainHeading;  // "Place in the chain"
    const char* who;           // "Who"
  };
  const std::vector<Language> languages = {
      {AppLanguage::english, "Place in the chain", "Who"},
      {AppLanguage::german, nullptr, nullptr},
      {AppLanguage::french, nullptr, nullptr},
      {AppLanguage::italian, nullptr, nullptr},
      {AppLanguage::spanish, nullptr, nullptr},
  };
  for (const Language& l : languages) {
    SCOPED_TRACE(std::string(rawValue(l.language)));
    // The choice goes into the store before the install, which is handed that store. In the
    // opposite order each round would run in the language of the round before.
    chooseAppLanguage(store, l.language);
    installInterfaceLanguage(store, {});
    for (AuditAction action : auditaction::allCases) {
      SCOPED_TRACE(std::string(rawValue(action)));
      // The value is JSON on purpose: the detail has to show it laid out over three lines, in
      // every language.
      const AuditEntry entry = entryOf(action, "subject", {{"reason", "{\"b\":1}"}});
      // A new widget is built for each entry after the language has been switched, so its labels
      // are made in the language under test. It is not shown, which labelTexts allows for.
      AuditEntryDetail detail(entry, nullptr);
      const QStringList texts = labelTexts(&detail);
      EXPECT_EQ(detail.findChild<QLabel*>(QStringLiteral("actionLabel"))->text(), qtext(label(action)));
      // The stored name of the action, such as hold.placed, appears beside the translated label
      // and is the same in all languages.
      EXPECT_TRUE(texts.contains(qtext(rawValue(action))));
      EXPECT_TRUE(texts.contains(QStringLiteral("{\n  \"b\": 1\n}")));
      // The plain text keeps its English labels around the translated action.
      const std::string plain = auditentrytext::plainText(entry);
      EXPECT_NE(plain.find("Action     " + label(action) + " (" + std::string(rawValue(action)) + ")"),
                std::string::npos);
      if (l.chainHeading) {
        EXPECT_TRUE(texts.contains(QString::fromUtf8(l.chainHeading)));
        EXPECT_TRUE(texts.contains(QString::fromUtf8(l.who)));
      } else {
        // An action without a translation of its own reads the same as the English label and fails
        // here. So would a translation that happens to be spelled like the English.
        EXPECT_NE(qtext(label(action)), qtext(englishLabel(action)));
        for (const char* english : {"Place in the chain", "Who", "Recorded with the entry", "Digest of this entry"})
          EXPECT_FALSE(texts.contains(QString::fromUtf8(english))) << english;
      }
    }
    // countText needs no view, so the wording of the count can be checked once per language
    // without opening an archive.
    if (!l.chainHeading) {
      EXPECT_NE(AuditLogView::countText(2), QStringLiteral("2 entries"));
    }
  }
}

// A class's label is a value the archive stores: the rule editor offers it as it is stored,
// whatever the interface language.
TEST_F(EntryTexts, ClassLabelsAreOfferedAsStored) {
  chooseAppLanguage(store, AppLanguage::german);
  installInterfaceLanguage(store, {});
  // The row has two parts with different rules: the stored label stays English, while the period
  // after the dash follows the interface language. German is used because "Jahr" makes the
  // difference visible.
  const QString row = RuleDraft::classRowText(RetentionClass::transient());
  EXPECT_TRUE(row.startsWith(QStringLiteral("Transient / no statutory duty \u2014 "))) << utf8(row);
  EXPECT_TRUE(row.endsWith(QStringLiteral(" Jahr"))) << utf8(row);
}

// What the journal recorded is shown as recorded in every language: keys, values (the
// archive's own words, a fetch's English reason inside JSON) and the subject alike.
TEST_F(EntryTexts, RecordedKeysValuesAndSubjectsAreShownAsStored) {
  chooseAppLanguage(store, AppLanguage::german);
  installInterfaceLanguage(store, {});
  const std::string failed =
      R"([{"address":"http://pictures.example/a.png","message":"ab12","reason":"Maximum (5) redirects followed"}])";
  // The subject and several values are ordinary words that could be mistaken for interface text,
  // such as "printed" and "yes". Translating any of them would change what the journal says was
  // recorded.
  const AuditEntry entry = entryOf(AuditAction::messageExported, "printed",
                                   {{"username", "yes"},
                                    {"reason", "index rules changed"},
                                    {"folder", "INBOX"},
                                    {"criteria", "{\"a\":1}"},
                                    {"linked_pictures_failed", failed}});
  AuditEntryDetail detail(entry, nullptr);
  const QStringList texts = labelTexts(&detail);
  for (const char* stored : {"username", "yes", "reason", "index rules changed", "folder", "INBOX", "criteria",
                             "linked_pictures_failed", "printed"})
    EXPECT_TRUE(texts.contains(QString::fromUtf8(stored))) << stored;
  // Laying out the JSON changes spacing and escapes but not the words, so the English reason
  // inside it is still found below.
  EXPECT_TRUE(texts.contains(qtext(auditentrytext::readable(failed))));
  EXPECT_NE(auditentrytext::readable(failed).find("\"reason\": \"Maximum (5) redirects followed\""), std::string::npos);
  // The summary sorts by the alphabet alone: criteria, folder, reason. The detail order tested
  // above differs from it, with reason near the front and criteria at the end.
  EXPECT_EQ(auditentrytext::summary({{"reason", "x y"}, {"folder", "INBOX"}, {"criteria", "{\"a\":1}"}}),
            "criteria={\"a\":1}  folder=INBOX  reason=x y");
}

// ---- Screens on real archives

class ComplianceScreens : public ::testing::Test {
 protected:
  void SetUp() override { archivetest::disableTimestamps(); }
  // Work still queued on the model may use the archive, so it is drained before the archive is
  // closed.
  void TearDown() override {
    testing::drain(*model);
    model->close();
  }

  // Subjects of 2023 in INBOX of an archive with crypto-shredding, under `policy`; the hold,
  // when given, is placed before the window opens it.
  void openArchive(const std::vector<std::string>& subjects, RetentionPolicy policy,
                   const std::optional<LegalHold>& hold = std::nullopt) {
    {
      // The archive is made and closed in a scope of its own, so the engine has let go of it
      // before the model opens the same folder.
      auto archive = MailArchive::create(scratch.archive(), "Office", policy, CompressionEffort::balanced);
      const std::int64_t inbox = makeFolder(*archive);
      // Messages go in one after the other in the order given. The disposal test counts on this
      // and finds its three messages under the ids 1 to 3.
      for (const std::string& subject : subjects) archive->ingest(source(plainMessage(subject)), inbox);
      if (hold) archive->placeHold(*hold);
      archive->close();
    }
    testing::openAndWait(*model, qtext(scratch.archive().string()));
    ASSERT_TRUE(model->archive());
    testing::drain(*model);
  }
  // No disposal policy is set here, so the default applies, and under it the retention screen
  // reads "Report only". Tests that dispose of messages need expiringPolicy instead.
  static RetentionPolicy swissPolicy() {
    return RetentionPolicy({ComplianceRegime::swissGeBueV}, RetentionClass::businessCorrespondence(),
                           RetentionClass::builtIn(), true, false);
  }
  // Periods of one year, long over for mail of 2023, that may be disposed of after review.
  static RetentionPolicy expiringPolicy() {
    // The list of regimes is empty here, unlike in swissPolicy, and every period is then cut to
    // one year.
    RetentionPolicy policy({}, RetentionClass::businessCorrespondence(), RetentionClass::builtIn(), true, false);
    // The default class and the listed classes are separate copies. Both are shortened so that a
    // message expires whichever class it falls into.
    policy.defaultClass.years = 1;
    for (RetentionClass& kept : policy.classes) kept.years = 1;
    policy.disposalPolicy = DisposalPolicy::manualApproval;
    return policy;
  }
  // The hold covers what its single search term finds, so a test picks the protected messages
  // through their subjects. It is placed as of now and not yet released.
  static LegalHold hold(const std::string& name, const std::string& term) {
    LegalHold placed{"H-" + name, name, "Preservation notice", "legal", Date::now(), std::nullopt, {}};
    placed.criteria.searchTerms = {term};
    return placed;
  }
  // Waits up to 20 seconds. Each round first gives the worker threads up to 20 ms and then turns
  // the event loop for 10 ms, because results posted by a worker reach the model through that
  // loop. The condition is asked once more at the end, so one that came true in the last round
  // still counts.
  bool waitFor(const std::function<bool()>& done) {
    const QDeadlineTimer deadline(20000);
    while (!done() && !deadline.hasExpired()) {
      model->threadPool().waitForDone(20);
      QTest::qWait(10);
    }
    return done();
  }

  // The order of these members matters: they are destroyed from the last to the first, so the
  // model goes before the preferences it was given and before the folder that holds its archive.
  archivetest::ScratchFolder scratch;
  MemoryPreferenceStore preferences;
  std::unique_ptr<AppModel> model = std::make_unique<AppModel>(preferences);
};

TEST_F(ComplianceScreens, AuditLogListsFiltersSearchesAndCopiesEntries) {
  openArchive({"Invoice", "Contract", "Lunch"}, swissPolicy());
  // Sealing makes the chain seal the newest entry and gives the filter below at least one match.
  model->compliance().sealNow();
  testing::drain(*model);
  AuditLogView view(model->compliance());
  view.resize(600, 700);
  view.show();
  // No load is requested here; the view starts it. Loading is also false before that load begins,
  // so the test waits for entries to be present as well.
  ASSERT_TRUE(waitFor([&] { return !model->compliance().loadingAuditLog() && !model->compliance().auditEntries().empty(); }));
  // Read straight from the journal, this list is the yardstick for everything the view shows
  // below: order, counts and sequence numbers.
  const std::vector<AuditEntry> all = model->archive()->journal().recent(500);
  EXPECT_EQ(model->compliance().auditEntries().size(), all.size());
  EXPECT_EQ(view.rows()->rowCount(), static_cast<int>(all.size()));
  QLabel* count = view.findChild<QLabel*>(QStringLiteral("count"));
  EXPECT_EQ(count->text(), QStringLiteral("%1 entries").arg(all.size()));
  EXPECT_EQ(all.front().action, AuditAction::chainSealed);  // newest first

  // Choosing a row shows its entry; choosing the filter already set reloads nothing.
  view.list()->setCurrentIndex(view.rows()->index(1));
  ASSERT_TRUE(model->compliance().selectedAuditEntry());
  EXPECT_EQ(model->compliance().selectedAuditEntry()->seq, all[1].seq);
  view.choose(AuditFilter{});
  EXPECT_FALSE(model->compliance().loadingAuditLog());

  // The filter menu, made when it first opens: "Everything", then each category with its
  // actions indented; opening it again adds nothing.
  auto* filter = view.findChild<QToolButton*>(QStringLiteral("filter"));
  QMenu* menu = filter->menu();
  EXPECT_TRUE(menu->isEmpty());
  for (int opening = 0; opening < 2; ++opening) {
    // popup returns at once, whereas exec would block the test until someone closed the menu.
    menu->popup(view.mapToGlobal(QPoint(10, 10)));
    menu->hide();
  }
  const QList<QAction*> items = menu->actions();
  // One item for "Everything", one more ahead of the categories, two for each category and one for
  // each action. With two categories and five actions that would be 1 + 1 + 4 + 5 = 11. Taking the
  // sizes from the lists keeps the test valid when an action is added.
  EXPECT_EQ(items.size(), 1 + 1 + static_cast<int>(std::size(auditactioncategory::allCases)) * 2 +
                              static_cast<int>(std::size(auditaction::allCases)));
  EXPECT_EQ(items.front()->text(), QStringLiteral("Everything"));
  QAction* integrity = nullptr;
  QAction* sealed = nullptr;
  for (QAction* item : items) {
    // Items are recognised by their text, so the four blanks that indent an action are part of the
    // comparison. The filter button shows the same label without them.
    if (item->text() == QStringLiteral("All Integrity")) integrity = item;
    if (item->text() == QStringLiteral("    Audit chain sealed")) sealed = item;
  }
  ASSERT_TRUE(integrity && sealed);
  sealed->trigger();
  EXPECT_EQ(filter->text(), QStringLiteral("Audit chain sealed"));
  ASSERT_TRUE(waitFor([&] { return !model->compliance().loadingAuditLog(); }));
  // The expected number is counted from the unfiltered list, since opening and sealing an archive
  // may write more than one seal.
  const auto seals = std::count_if(all.begin(), all.end(),
                                   [](const AuditEntry& e) { return e.action == AuditAction::chainSealed; });
  ASSERT_EQ(static_cast<long>(model->compliance().auditEntries().size()), seals);
  for (const AuditEntry& entry : model->compliance().auditEntries()) EXPECT_EQ(entry.action, AuditAction::chainSealed);
  EXPECT_EQ(count->text(), seals == 1 ? QStringLiteral("One entry") : QStringLiteral("%1 entries").arg(seals));
  // The detail keeps the entry chosen before the reload.
  EXPECT_EQ(model->compliance().selectedAuditEntry()->seq, all[1].seq);
  integrity->trigger();
  EXPECT_EQ(filter->text(), QStringLiteral("All Integrity"));
  ASSERT_TRUE(waitFor([&] { return !model->compliance().loadingAuditLog(); }));

  // The search field narrows the list as the user types.
  auto* search = view.findChild<QLineEdit*>(QStringLiteral("search"));
  // The filter goes back to "Everything" first, so that the empty result below is due to the
  // search words and not to the category.
  items.front()->trigger();
  QTest::keyClicks(search, QStringLiteral("no such words"));
  ASSERT_EQ(search->text(), QStringLiteral("no such words"));
  // The typed text reaches the model some time after the keys. Waiting for loading alone could
  // succeed before the search had begun and count the old rows.
  ASSERT_TRUE(waitFor([&] { return model->compliance().auditSearchText() == QStringLiteral("no such words"); }));
  ASSERT_TRUE(waitFor([&] { return !model->compliance().loadingAuditLog(); }));
  EXPECT_EQ(count->text(), QStringLiteral("0 entries"));
  search->clear();
  QTest::keyClick(search, Qt::Key_Return);
  // The size is part of the condition because loading is still false until the new load starts,
  // and the list then holds the empty result of the last search.
  ASSERT_TRUE(waitFor([&] { return !model->compliance().loadingAuditLog() && model->compliance().auditEntries().size() == all.size(); }));

  const AuditEntry& first = model->compliance().auditEntries().front();
  view.copyDigest(first);
  EXPECT_EQ(QApplication::clipboard()->text(), qtext(first.entryHash));
  EXPECT_EQ(model->statusLine(), QStringLiteral("Copied ") + qtext(first.entryHash));
  view.copyEntry(first);
  EXPECT_EQ(QApplication::clipboard()->text(), qtext(auditentrytext::plainText(first)));
  EXPECT_EQ(model->statusLine(), QStringLiteral("Copied entry #%1").arg(first.seq));
  // Opening details for an entry also selects its row, so the view and the model must name the
  // same sequence number afterwards.
  view.showDetails(model->compliance().auditEntries()[2]);
  EXPECT_EQ(model->compliance().selectedAuditEntry()->seq, model->compliance().auditEntries()[2].seq);
  EXPECT_EQ(view.selected(), model->compliance().auditEntries()[2].seq);
  // The link works both ways: clearing the selection in the list clears the entry in the model
  // too.
  view.list()->clearSelection();
  EXPECT_FALSE(model->compliance().selectedAuditEntry());
}

TEST_F(ComplianceScreens, HoldsScreenPlacesListsAndReleasesWithAReason) {
  openArchive({"Orchard lease", "Lunch"}, swissPolicy());
  HoldsView view(model->compliance());
  view.show();
  EXPECT_TRUE(view.findChild<QWidget*>(QStringLiteral("noHolds"))->isVisible());
  view.findChild<QPushButton*>(QStringLiteral("placeHold"))->click();
  EXPECT_EQ(model->sheet(), AppSheet::newHold);
  model->setSheet(std::nullopt);

  // This hold has neither reason nor criteria, so it covers both fallback texts on the screen and
  // later the warning in the context pane.
  LegalHold empty{"H-none", "Empty matter", "", "legal", Date::now(), std::nullopt, {}};
  model->compliance().placeHold(hold("Orchard", "Orchard"));
  model->compliance().placeHold(empty);
  testing::drain(*model);
  EXPECT_TRUE(view.findChild<QWidget*>(QStringLiteral("holdList"))->isVisible());
  QStringList reasons;
  for (QLabel* reason : view.findChildren<QLabel*>(QStringLiteral("reason"))) reasons << reason->text();
  // Sorted, so the check does not depend on the order in which the screen lists the holds.
  reasons.sort();
  EXPECT_EQ(reasons, QStringList({QStringLiteral("No reason was given"), QStringLiteral("Preservation notice")}));
  EXPECT_TRUE(shows(&view, QStringLiteral("terms: Orchard")));
  EXPECT_TRUE(shows(&view, QStringLiteral("no criteria")));

  // The hold is looked up anew at each call, because the list changes when a hold is released and
  // a kept reference could go stale. If it is missing, the exception ends the test, as there is
  // nothing valid to return.
  const auto orchard = [&]() -> const LegalHold& {
    for (const LegalHold& placed : model->compliance().holds())
      if (placed.name == "Orchard") return placed;
    throw std::runtime_error("no Orchard hold");
  };
  // Cancel keeps the reason typed for the next sheet; Release empties it.
  view.beginRelease(empty);
  ASSERT_TRUE(view.releaseSheet());
  view.releaseSheet()->findChild<QLineEdit*>(QStringLiteral("reason"))->setText(QStringLiteral("Matter closed"));
  view.releaseSheet()->findChild<QPushButton*>(QStringLiteral("cancel"))->click();
  QCoreApplication::processEvents();
  // Cancelling released neither hold, although a reason had been typed.
  for (const LegalHold& placed : model->compliance().holds()) EXPECT_EQ(placed.releasedAt, std::nullopt);
  view.beginRelease(orchard());
  EXPECT_EQ(view.releaseSheet()->findChild<QLineEdit*>(QStringLiteral("reason"))->text(), QStringLiteral("Matter closed"));
  view.releaseSheet()->findChild<QPushButton*>(QStringLiteral("confirm"))->click();
  EXPECT_TRUE(view.releaseReason().isEmpty());
  testing::drain(*model);
  ASSERT_TRUE(orchard().releasedAt);
  EXPECT_EQ(model->statusLine(), QStringLiteral("Released hold \"Orchard\""));
  const QList<QPushButton*> releases = view.findChildren<QPushButton*>(QStringLiteral("release"));
  // Two holds are listed but one of them is released, and a released hold has no release button.
  ASSERT_EQ(releases.size(), 1);
  // Drawn as a link: a button paints its text in ButtonText.
  EXPECT_EQ(releases[0]->palette().color(QPalette::ButtonText), view.palette().color(QPalette::Link));
  EXPECT_TRUE(shows(&view, QStringLiteral("released %1").arg(qtext(Format::shortDate(orchard().releasedAt)))));

  // The context pane beside it counts them and flags the hold that covers nothing.
  model->setSelection(SidebarSelection::plain(SidebarSelection::Kind::holds));
  ContextDetailView pane(model->compliance(), model->organisation());
  // Each value label carries the name of its row as its accessible name, and that is how it is
  // found. A row that does not exist gives an empty string.
  const auto value = [&](const QString& label) {
    for (QLabel* shown : pane.findChildren<QLabel*>(QStringLiteral("value")))
      if (shown->accessibleName() == label) return shown->text();
    return QString();
  };
  EXPECT_EQ(value(QStringLiteral("Active")), QStringLiteral("1"));
  EXPECT_EQ(value(QStringLiteral("Released")), QStringLiteral("1"));
  // With Orchard released, the hold without criteria is the active one left, so this line is about
  // that hold.
  EXPECT_EQ(pane.findChild<QLabel*>(QStringLiteral("holdLine"))->text(),
            QStringLiteral("covers nothing — no criteria recorded"));
}

TEST_F(ComplianceScreens, RetentionReviewDisposesOnlyWithACompleteApproval) {
  // The term "Orchard" matches one of the three subjects. That gives the numbers used throughout:
  // three examined, one held back, two to dispose of.
  openArchive({"Invoice", "Reminder", "Orchard lease"}, expiringPolicy(), hold("Orchard", "Orchard"));
  RetentionView view(messageActions(*model));
  view.show();  // no review held: one starts by itself
  ASSERT_TRUE(waitFor([&] { return model->compliance().retentionPreview().has_value(); }));
  EXPECT_FALSE(model->compliance().retentionReviewNote());
  EXPECT_EQ(view.findChild<QLabel*>(QStringLiteral("verdictTitle"))->text(),
            QStringLiteral("2 messages have passed their retention period"));
  // The beginning of the sentence is enough here; the rest of its wording is covered by the
  // verdict test above.
  EXPECT_TRUE(view.findChild<QLabel*>(QStringLiteral("verdictDetail"))
                  ->text()
                  .startsWith(QStringLiteral("3 messages examined · 1 held back by a legal hold")));
  QTreeWidget* lists = view.messages();
  ASSERT_EQ(lists->topLevelItemCount(), 2);
  EXPECT_EQ(lists->topLevelItem(0)->text(0), QStringLiteral("Past its period"));
  EXPECT_EQ(lists->topLevelItem(0)->childCount(), 2);
  EXPECT_EQ(lists->topLevelItem(1)->text(0), QStringLiteral("Kept under a legal hold"));
  EXPECT_EQ(lists->topLevelItem(1)->child(0)->text(0), QStringLiteral("Orchard lease"));

  // The disposal sheet: the approver stays, the rest starts empty, the word must match.
  view.beginDisposal();
  ASSERT_TRUE(view.disposalSheet());
  DisposalSheet* sheet = view.disposalSheet();
  EXPECT_TRUE(shows(sheet, QStringLiteral("Dispose of 2 messages")));
  auto* dispose = sheet->findChild<QPushButton*>(QStringLiteral("dispose"));
  auto* approver = sheet->findChild<QLineEdit*>(QStringLiteral("approvedBy"));
  auto* reason = sheet->findChild<QLineEdit*>(QStringLiteral("reason"));
  auto* confirmation = sheet->findChild<QLineEdit*>(QStringLiteral("confirmation"));
  approver->setText(QStringLiteral("Dora"));
  reason->setText(QStringLiteral("Annual disposal"));
  struct Case {
    QString approver, reason, confirmation;
    bool enabled;
  };
  // The word must be in capitals and complete: "DISPOSED" begins correctly and is still refused.
  // Blanks around it are trimmed, so " DISPOSE " passes, while an approver or reason made up of
  // blanks counts as empty.
  const std::vector<Case> cases = {
      {QStringLiteral("Dora"), QStringLiteral("Annual disposal"), QStringLiteral("dispose"), false},
      {QStringLiteral("Dora"), QStringLiteral("Annual disposal"), QStringLiteral("Dispose"), false},
      {QStringLiteral("Dora"), QStringLiteral("Annual disposal"), QStringLiteral("DISPOSED"), false},
      {QStringLiteral("  "), QStringLiteral("Annual disposal"), QStringLiteral("DISPOSE"), false},
      {QStringLiteral("Dora"), QStringLiteral("\t "), QStringLiteral("DISPOSE"), false},
      {QStringLiteral("Dora"), QStringLiteral("Annual disposal"), QStringLiteral(" DISPOSE "), true},
  };
  // The accepted case has to stay last. It leaves the button enabled, so the Return key pressed
  // next would have something to trigger if it were connected to it.
  for (const Case& c : cases) {
    approver->setText(c.approver);
    reason->setText(c.reason);
    confirmation->setText(c.confirmation);
    EXPECT_EQ(dispose->isEnabled(), c.enabled) << c.confirmation.toStdString();
  }
  // Return does not dispose.
  QTest::keyClick(confirmation, Qt::Key_Return);
  EXPECT_FALSE(model->archive()->catalog().message(1)->erased);
  sheet->findChild<QPushButton*>(QStringLiteral("cancel"))->click();
  QCoreApplication::processEvents();
  view.beginDisposal();
  // The sheet and its fields are fetched again, because the pointers from before belong to the
  // sheet that was cancelled.
  sheet = view.disposalSheet();
  EXPECT_EQ(sheet->findChild<QLineEdit*>(QStringLiteral("approvedBy"))->text(), QStringLiteral("Dora"));
  EXPECT_TRUE(sheet->findChild<QLineEdit*>(QStringLiteral("reason"))->text().isEmpty());
  EXPECT_TRUE(sheet->findChild<QLineEdit*>(QStringLiteral("confirmation"))->text().isEmpty());
  sheet->findChild<QLineEdit*>(QStringLiteral("reason"))->setText(QStringLiteral("Annual disposal"));
  sheet->findChild<QLineEdit*>(QStringLiteral("confirmation"))->setText(QStringLiteral("DISPOSE"));
  // Status lines are collected as they change. The review that follows the disposal can replace
  // the message before the test looks at it.
  QStringList shown;
  QObject::connect(model.get(), &AppModel::statusLineChanged, model.get(), [&] { shown << model->statusLine(); });
  sheet->findChild<QPushButton*>(QStringLiteral("dispose"))->click();
  // An error message also ends the wait, so a failed disposal is reported at once with its text
  // instead of after the full 20 seconds.
  ASSERT_TRUE(waitFor([&] { return shown.contains(QStringLiteral("Disposed of 2 messages")) || model->errorMessage(); }));
  EXPECT_FALSE(model->errorMessage()) << model->errorMessage().value_or(QString()).toStdString();
  int erased = 0;
  // Two of the three ids are erased; the message under the hold stays.
  for (std::int64_t id = 1; id <= 3; ++id) erased += model->archive()->catalog().message(id)->erased ? 1 : 0;
  EXPECT_EQ(erased, 2);
  // The review that follows finds nothing left past its period.
  ASSERT_TRUE(waitFor([&] {
    // The old preview still says two expired, and reviewing is false until the new review starts.
    // Only the count of zero shows that the new result has arrived.
    return !model->compliance().reviewingRetention() && model->compliance().retentionPreview() && model->compliance().retentionPreview()->expiredCount == 0;
  }));
  EXPECT_EQ(view.findChild<QLabel*>(QStringLiteral("verdictTitle"))->text(),
            QStringLiteral("Nothing has passed its retention period"));
}

TEST_F(ComplianceScreens, AReportOnlyArchiveOffersNoDisposal) {
  openArchive({"Invoice"}, swissPolicy());
  RetentionView view(messageActions(*model));
  view.show();
  // Showing it starts a retention review, whose result rebuilds the view.
  ASSERT_TRUE(testing::settle(model->threadPool(), {.deferredDeletes = true}));
  // Looked up after the pending work has settled, since a button found earlier could belong to the
  // view before it was rebuilt.
  auto* actions = view.findChild<QToolButton*>(QStringLiteral("actions"));
  // The menu does not grey out the disposal action but leaves it out, and puts a disabled entry
  // named disposalOff in its place.
  EXPECT_EQ(actions->menu()->findChild<QAction*>(QStringLiteral("dispose")), nullptr);
  QAction* off = actions->menu()->findChild<QAction*>(QStringLiteral("disposalOff"));
  ASSERT_TRUE(off);
  EXPECT_FALSE(off->isEnabled());
  EXPECT_TRUE(shows(&view, QStringLiteral("Report only — never delete anything")));
}

TEST_F(ComplianceScreens, ComplianceStatusShowsChecksAndRemediesClearTheirFindings) {
  openArchive({"Invoice", "Contract"}, swissPolicy());
  ComplianceView view(model->compliance(), model->organisation());
  view.show();
  EXPECT_NE(view.findChild<QWidget*>(QStringLiteral("noReport")), nullptr);
  EXPECT_EQ(view.findChild<QLabel*>(QStringLiteral("policyFacts"))->text(),
            QStringLiteral("Minimum retention 10 years · write protection off · erasure possible by crypto-shredding"));

  // Clicks the button as a user would and then waits until the model reports no activity. The
  // report is checked last, because the absence of activity alone does not prove that one was
  // made.
  const auto verify = [&] {
    view.findChild<QToolButton*>(QStringLiteral("verify"))->click();
    ASSERT_TRUE(waitFor([&] { return !model->activity(); }));
    ASSERT_TRUE(model->compliance().report());
  };
  // Null means that the row exists but offers no remedy; a missing row is recorded as a failure as
  // well. A test that expects null therefore also proves that the check is listed.
  const auto remedyOf = [&](const char* check) -> QPushButton* {
    for (QWidget* row : view.findChildren<QWidget*>(QStringLiteral("card")))
      if (row->property("check").toString() == QLatin1String(check))
        return row->findChild<QPushButton*>(QStringLiteral("remedyButton"));
    ADD_FAILURE() << "no row for " << check;
    return nullptr;
  };
  verify();
  EXPECT_EQ(view.findChild<QWidget*>(QStringLiteral("noReport")), nullptr);
  // The text after the dot is left open, as it depends on which checks are still unmet at this
  // point.
  EXPECT_TRUE(view.findChild<QLabel*>(QStringLiteral("verdictTitle"))
                  ->text()
                  .startsWith(QStringLiteral("Technically sound · ")));
  EXPECT_EQ(remedyOf("Audit chain"), nullptr);

  // "Record it in the policy" opens the policy on its organisation tab; what it records
  // there satisfies the check at the next verification.
  QPushButton* secondCopy = remedyOf("Second copy recorded");
  ASSERT_TRUE(secondCopy);
  EXPECT_EQ(secondCopy->text(), QStringLiteral("Record it in the policy"));
  secondCopy->click();
  EXPECT_EQ(model->sheet(), AppSheet::policy);
  EXPECT_EQ(model->policySheetTab(), PolicySheetTab::organisation);
  // The button just opens the sheet. The test closes it and records the fact through the model, so
  // the sheet's own fields are not part of this test.
  model->setSheet(std::nullopt);
  model->compliance().recordOrganisationalFacts(QStringLiteral("NAS in the second office"), std::nullopt);
  testing::drain(*model);
  // "Run a control now" opens the control report; the report written there satisfies it.
  QPushButton* control = remedyOf("Periodic control");
  ASSERT_TRUE(control);
  control->click();
  EXPECT_EQ(model->sheet(), AppSheet::controlReport);
  model->setSheet(std::nullopt);
  model->compliance().writeControlReport(qtext((scratch.path() / "control.pdf").string()), QStringLiteral("Dora"), std::nullopt,
                            std::nullopt);
  ASSERT_TRUE(waitFor([&] { return !model->activity(); }));
  // The rows reflect the last report, so the remedies stay on screen until the archive is verified
  // again.
  verify();
  EXPECT_EQ(remedyOf("Second copy recorded"), nullptr);
  EXPECT_EQ(remedyOf("Periodic control"), nullptr);
  // A row without a button could also be an unmet check for which no remedy exists, so the report
  // itself is asked whether both checks passed.
  for (const ComplianceReport::Check& check : model->compliance().report()->checks())
    if (check.name() == "Second copy recorded" || check.name() == "Periodic control") {
      EXPECT_TRUE(check.passed()) << check.name();
    }
}

TEST_F(ComplianceScreens, RemediesAreChosenByTheWholeCheckName) {
  // The check is built as failed, with placeholder details, so the name is the one thing that
  // differs from call to call. An empty result means that no remedy belongs to that name.
  const auto action = [](const char* name) {
    return complianceactions::actionFor(ComplianceReport::Check(name, false, std::string("detail"), std::nullopt,
                                                                std::nullopt));
  };
  EXPECT_EQ(action("Seal currency")->title, QStringLiteral("Seal now"));
  EXPECT_FALSE(action("seal currency"));
  EXPECT_FALSE(action("Audit chain"));
  // Two different checks may lead to the same remedy.
  EXPECT_EQ(action("Verfahrensdokumentation")->title, action("Second copy recorded")->title);
  // The name contains nested brackets and a clause number and must match as a whole. Its remedy
  // opens the policy on the regimes tab, not on the organisation tab.
  action("Duplicate copy (SEC 17a-4(f)(3)(iii))")->perform(model->compliance());
  EXPECT_EQ(model->policySheetTab(), PolicySheetTab::regimes);
  // The sheet is closed first, so that the last check shows that the next remedy opens none and
  // just moves the sidebar to the accounts.
  model->setSheet(std::nullopt);
  action("Continuous capture")->perform(model->compliance());
  EXPECT_EQ(model->selection().kind, SidebarSelection::Kind::accounts);
  EXPECT_FALSE(model->sheet());
}

TEST_F(ComplianceScreens, ContextPaneSumsUpTheAuditLogAndRetention) {
  openArchive({"Invoice", "Reminder"}, expiringPolicy());
  model->setSelection(SidebarSelection::plain(SidebarSelection::Kind::auditLog));
  ContextDetailView pane(model->compliance(), model->organisation());
  const auto value = [&](const QString& label) {
    for (QLabel* shown : pane.findChildren<QLabel*>(QStringLiteral("value")))
      if (shown->accessibleName() == label) return shown->text();
    return QString();
  };
  // An empty list gives a known starting point: the count reads 0 and there is no oldest entry to
  // name.
  model->compliance().setAuditEntries({});
  EXPECT_EQ(value(QStringLiteral("Entries shown")), QStringLiteral("0"));
  EXPECT_EQ(value(QStringLiteral("Oldest shown")), QString());
  model->compliance().loadAuditLog(500);
  ASSERT_TRUE(waitFor([&] { return !model->compliance().loadingAuditLog(); }));
  EXPECT_EQ(value(QStringLiteral("Entries shown")), QString::number(model->compliance().auditEntries().size()));
  EXPECT_FALSE(value(QStringLiteral("Newest shown")).isEmpty());
  model->compliance().setSelectedAuditEntry(model->compliance().auditEntries().front());
  EXPECT_NE(pane.findChild<QWidget*>(QStringLiteral("AuditEntryDetail")), nullptr);
  model->compliance().setSelectedAuditEntry(std::nullopt);
  // The pane gives up the detail through a deferred delete. Ordinary event processing may leave
  // that pending, so it is delivered here explicitly; without this the old widget could still be
  // found.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(pane.findChild<QWidget*>(QStringLiteral("AuditEntryDetail")), nullptr);

  model->setSelection(SidebarSelection::plain(SidebarSelection::Kind::retention));
  // Both values come from expiringPolicy, which asks for manual approval and sets every period to
  // one year.
  EXPECT_EQ(value(QStringLiteral("On expiry")), QStringLiteral("manual approval"));
  EXPECT_EQ(value(QStringLiteral("Minimum period")), QStringLiteral("1 years"));
  model->setSelection(SidebarSelection::plain(SidebarSelection::Kind::allMail));
  // For a selection outside the compliance screens the pane has no visible text left, including
  // the rows of the selection before.
  EXPECT_TRUE(labelTexts(&pane).isEmpty());
}

}  // namespace
}  // namespace vb
