// Support/ texts without Qt: localised() filling, audit-action labels, person display,
// progress phrases, the small window-model values and the printed start of an HTML body. The translation table here is a
// plain lookup; the compiled translations are tested in the application tests.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <stdexcept>

#include "ArchiveStore/Search/SearchTokens.h"
#include "ArchiveStore/Search/SearchQueryParser.h"
#include "Foundation/Bytes.h"
#include "VellumboxApp/Support/ArchiveRef.h"
#include "VellumboxApp/Support/AuditActionPresentation.h"
#include "VellumboxApp/Support/Branding.h"
#include "VellumboxApp/Support/ExportReport.h"
#include "VellumboxApp/Support/FilterTexts.h"
#include "VellumboxApp/Support/Formatting.h"
#include "VellumboxApp/Support/HexBytes.h"
#include "VellumboxApp/Support/Localisation.h"
#include "VellumboxApp/Support/PersonDisplay.h"
#include "VellumboxApp/Support/PrintedHtml.h"
#include "VellumboxApp/Support/ProgressPhrase.h"
#include "VellumboxApp/Support/WindowModelHelpers.h"

#include <nlohmann/json.hpp>

namespace vb {
namespace {

// Checks the texts the application shows or prints, comparing whole strings so that wording,
// separators and plurals are all fixed. Tests that need translations derive from this fixture,
// which installs a small table as the process-wide lookup and removes it after each test; the
// others call the formatting functions directly. Small values such as filters, selections and
// archive references are checked for equality, exact raw names and coding. The last tests cover
// text that must survive a parser: HTML cut short for printing, and search terms read back by the
// search field's own parser.
class WithTable : public ::testing::Test {
 protected:
  void install(std::map<std::string, std::string> table) {
    setTranslationLookup([table = std::move(table)](const std::string& english) {
      auto found = table.find(english);
      // An empty string means there is no entry; localised() then falls back to the English text.
      return found == table.end() ? std::string() : found->second;
    });
  }
  void TearDown() override { setTranslationLookup(nullptr); }
};

using Localised = WithTable;

// The table is keyed by the English pattern with its placeholders, so the lookup comes before the
// filling. Numbered placeholders let a translation change the order: “%2$@” takes "no access" and
// “%1$@” takes "Mail.mbox".
TEST_F(Localised, FillsByPositionAndNeverFormatsLikePrintf) {
  install({{"Could not open “%@”: %@", "“%2$@” konnte nicht geöffnet werden: %1$@ %s %n %d"},
           {"Saved 100%", "100% gesichert"}});
  // A translation with printf directives shows them as written; arguments go by position.
  EXPECT_EQ(localised(LocalizedMessage("Could not open “%@”: %@", "Mail.mbox", "no access")),
            "“no access” konnte nicht geöffnet werden: Mail.mbox %s %n %d");
  // Without arguments the text is never filled: its percent signs stay.
  EXPECT_EQ(localised(LocalizedMessage("Saved 100%")), "100% gesichert");
  EXPECT_EQ(localised(LocalizedMessage("Left %@ of %d")), "Left %@ of %d");
  // No entry: English, filled.
  EXPECT_EQ(localised(LocalizedMessage("%@ messages", 12)), "12 messages");
}

TEST_F(Localised, ErrorsShowTheirMessageOrTheirOwnDescription) {
  install({{"The archive “%@” is locked.", "Das Archiv „%@“ ist gesperrt."}});
  // Only a TranslatableError carries a pattern that can be looked up, and its argument is filled
  // in afterwards. Other exceptions show their what() text unchanged.
  EXPECT_EQ(localised(TranslatableError(LocalizedMessage("The archive “%@” is locked.", "Büro"))),
            "Das Archiv „Büro“ ist gesperrt.");
  EXPECT_EQ(localised(std::runtime_error("disk full")), "disk full");
}

TEST(AuditActionPresentation, CategoriesPartitionEveryActionInDeclarationOrder) {
  // Compared as a list, not a set, because the order within a category counts too.
  EXPECT_EQ(actions(AuditActionCategory::integrity),
            (std::vector<AuditAction>{AuditAction::packSealed, AuditAction::integrityVerified,
                                      AuditAction::integrityFailed, AuditAction::chainSealed}));
  std::map<AuditActionCategory, std::size_t> sizes;
  std::set<AuditAction> seen;
  for (AuditActionCategory c : auditactioncategory::allCases)
    for (AuditAction a : actions(c)) {
      // The insertion fails if an action turns up in two categories. Together with the size check
      // after the loop, this proves that each action belongs to exactly one.
      EXPECT_TRUE(seen.insert(a).second);
      ++sizes[c];
    }
  EXPECT_EQ(seen.size(), auditaction::allCases.size());
  // An action added to one of these categories, or moved between them, needs its count changed
  // here.
  EXPECT_EQ(sizes[AuditActionCategory::mail], 12u);
  EXPECT_EQ(sizes[AuditActionCategory::compliance], 4u);
  EXPECT_EQ(sizes[AuditActionCategory::organisation], 10u);
  EXPECT_EQ(auditActionCategoryFromRaw("Integrity"), AuditActionCategory::integrity);
  // Raw category names are matched with their capital letter, so "mail" is not recognised.
  EXPECT_EQ(auditActionCategoryFromRaw("mail"), std::nullopt);
}

TEST(AuditActionPresentation, LabelsAndSharedSymbols) {
  EXPECT_EQ(label(AuditAction::messageIngested), "Message archived");
  EXPECT_EQ(label(AuditAction::messageRead), "Message opened");
  EXPECT_EQ(label(AuditAction::retentionApplied), "Retention reviewed");
  EXPECT_EQ(label(AuditAction::scheduledSync), "Scheduled collection");
  EXPECT_EQ(label(AuditAction::syncIncomplete), "Messages not delivered by the server");
  std::map<std::string_view, std::vector<AuditAction>> bySymbol;
  for (AuditAction a : auditaction::allCases) bySymbol[symbol(a)].push_back(a);
  // These symbols may stand for several actions, with the exact number for each. A symbol not
  // listed here must belong to a single action, so a new action that reuses one fails until it is
  // entered.
  const std::map<std::string_view, std::size_t> shared{{"tag", 3},
                                                        {"note.text", 3},
                                                        {"gearshape.2", 2},
                                                        {"arrow.triangle.2.circlepath", 2},
                                                        {"square.and.arrow.down", 2}};
  for (const auto& [name, users] : bySymbol) {
    auto found = shared.find(name);
    EXPECT_EQ(users.size(), found == shared.end() ? 1u : found->second) << name;
  }
}

TEST(PersonDisplay, FormatsEachCombination) {
  using P = PersonDisplay;
  struct Case {
    P display;
    std::optional<std::string_view> name;
    std::optional<std::string_view> address;
    const char* expected;
  };
  // Name and address are trimmed first, and a blank one counts as missing, so the other takes its
  // place. When both are wanted but the name merely repeats the address in other letter case, the
  // address appears once. With neither left, the unknown-sender text is shown.
  const Case cases[] = {
      {P::name, " Anna Muster ", "anna@firma.example", "Anna Muster"},
      {P::name, "   ", "anna@firma.example", "anna@firma.example"},
      {P::address, "Anna", "anna@firma.example", "anna@firma.example"},
      {P::address, "Anna", std::nullopt, "Anna"},
      {P::nameAndAddress, "Anna", " anna@firma.example\n", "Anna <anna@firma.example>"},
      {P::nameAndAddress, "ANNA@Firma.example", "anna@firma.example", "anna@firma.example"},
      {P::nameAndAddress, "Anna", "", "Anna"},
      {P::nameAndAddress, std::nullopt, "anna@firma.example", "anna@firma.example"},
      {P::name, std::nullopt, std::nullopt, "(unknown sender)"},
      {P::address, " ", "\t", "(unknown sender)"},
      {P::nameAndAddress, "", "", "(unknown sender)"},
  };
  for (const Case& c : cases) EXPECT_EQ(format(c.display, c.name, c.address), c.expected);
}

TEST(PersonDisplay, StoredChoiceIsExact) {
  MemoryPreferenceStore store;
  EXPECT_EQ(currentPersonDisplay(store), PersonDisplay::name);
  store.setValue("personDisplay", std::string("address"));
  EXPECT_EQ(currentPersonDisplay(store), PersonDisplay::address);
  // Letter case matters: "Address" is not a known value, so the default, name, applies.
  store.setValue("personDisplay", std::string("Address"));
  EXPECT_EQ(currentPersonDisplay(store), PersonDisplay::name);
  EXPECT_EQ(label(PersonDisplay::nameAndAddress), "Name and address");
}

using ProgressPhrases = WithTable;

TEST_F(ProgressPhrases, TranslateTheTitleAndKeepTheDetails) {
  install({{"Checking the seals", "Siegel werden geprüft"},
           {"Re-hashing pack files", "Prüfsummen der Paketdateien werden neu berechnet"}});
  EXPECT_EQ(ProgressPhrase::localised("Checking the seals"), "Siegel werden geprüft");
  // Only the part before the first spaced dash is looked up. The file name and the count after it
  // are carried over as they are.
  EXPECT_EQ(ProgressPhrase::localised("Re-hashing pack files \u2014 00000003.pack \u2014 12 of 40"),
            "Prüfsummen der Paketdateien werden neu berechnet \u2014 00000003.pack \u2014 12 of 40");
  EXPECT_EQ(ProgressPhrase::localised("checking the seals"), "checking the seals");
  // The title here is "Copying", which has no entry. The second part does have one, but it is a
  // detail and stays in English.
  EXPECT_EQ(ProgressPhrase::localised("Copying \u2014 Checking the seals"), "Copying \u2014 Checking the seals");
  EXPECT_EQ(ProgressPhrase::localised(""), "");
}

TEST(WindowModelValues, RawValuesAreExact) {
  EXPECT_EQ(appSheetFromRaw("controlReport"), AppSheet::controlReport);
  EXPECT_EQ(appSheetFromRaw("ControlReport"), std::nullopt);
  // The raw value differs from the enumerator's name, so renaming the enumerator must leave
  // "export" alone, and the name itself is no substitute for it.
  EXPECT_EQ(rawValue(AppSheet::exportMessages), "export");
  EXPECT_EQ(appSheetFromRaw("export"), AppSheet::exportMessages);
  EXPECT_EQ(exportScopeFromRaw("currentView"), ExportScope::currentView);
  EXPECT_EQ(exportScopeFromRaw("all"), std::nullopt);
}

TEST(WindowModelValues, AuditFilterAndSelection) {
  // A filter holds one of three things: everything, a whole category or a single action. The
  // category admits its members, while the single action refuses even others of its own category,
  // as packSealed shows.
  const AuditFilter everything{AuditFilter::Everything{}};
  const AuditFilter integrity{AuditActionCategory::integrity};
  const AuditFilter sealed{AuditAction::chainSealed};
  EXPECT_TRUE(everything.admits(AuditAction::messageRead));
  EXPECT_TRUE(integrity.admits(AuditAction::packSealed));
  EXPECT_FALSE(integrity.admits(AuditAction::tagApplied));
  EXPECT_TRUE(sealed.admits(AuditAction::chainSealed));
  EXPECT_FALSE(sealed.admits(AuditAction::packSealed));
  EXPECT_EQ(everything, AuditFilter{AuditFilter::Everything{}});
  EXPECT_NE(integrity, AuditFilter{AuditActionCategory::mail});

  struct Row {
    std::int64_t id;
  };
  const std::vector<Row> rows{{1}, {2}, {3}, {4}, {5}};
  // Id 9 has no row. A selection can outlive the rows it was made in, so unknown ids are skipped
  // rather than treated as an error.
  const std::set<std::int64_t> selected{9, 2};
  const std::vector<Row> chosen = selectedRows(rows, selected);
  ASSERT_EQ(chosen.size(), 1u);
  EXPECT_EQ(chosen[0].id, 2);
  // Where selectedRows returns the rows, this returns the ids that still have one: once only row 4
  // is left, id 2 drops out of the selection.
  EXPECT_EQ(keptSelection(rows, std::set<std::int64_t>{2, 4}), (std::set<std::int64_t>{2, 4}));
  EXPECT_EQ(keptSelection(std::vector<Row>{{4}}, std::set<std::int64_t>{2, 4}), (std::set<std::int64_t>{4}));
}

TEST(WindowModelValues, ExportDetailAndDisplayPath) {
  // Grouping and decimal signs follow the shared formatter's locale, so it is fixed before any
  // text is compared.
  FormatterCache::shared().setLocale("en_US");
  // The arguments are messages done, messages in all, bytes written, messages per second and bytes
  // per second. The text puts both rates before the total size, and 12.5 is rounded to 13.
  EXPECT_EQ(exportDetail(1234, 5000, 40'000'000, 12.5, 2'000'000),
            "1,234 of 5,000 \u00B7 13 msg/s \u00B7 2 MB/s \u00B7 40 MB");
  // Rates and sizes of zero are left out together with their separators, so an export that has
  // just begun shows only its count.
  EXPECT_EQ(exportDetail(0, 10, 0, 0, 0), "0 of 10");
  EXPECT_EQ(displayPath("/home/office/Archives/Mail", "/home/office"), "~/Archives/Mail");
  EXPECT_EQ(displayPath("/home/office", "/home/office"), "~");
  // The home folder must match up to a path separator. "/home/officeshared" merely begins with the
  // same letters and stays unshortened.
  EXPECT_EQ(displayPath("/home/officeshared/Mail", "/home/office"), "/home/officeshared/Mail");
  EXPECT_EQ(displayPath("/media/backup/Mail", "/home/office"), "/media/backup/Mail");
}

TEST(ArchiveRefValue, IdentityAndCoding) {
  const ArchiveRef main{"file:///home/office/Mail.vellumbox", 0};
  const ArchiveRef second{"file:///home/office/Mail.vellumbox", 1};
  // The view number is part of the identity, so two views of one archive are different values.
  EXPECT_NE(main, second);
  EXPECT_EQ(main, (ArchiveRef{"file:///home/office/Mail.vellumbox", 0}));
  // The id is built from the plain path without the scheme, followed by "#" and the view number.
  EXPECT_EQ(second.id(), "/home/office/Mail.vellumbox#1");
  EXPECT_EQ(ArchiveRef::fromJSON(second.toJSON()), second);
  // Decoding is strict: a missing view throws, and so does a view given as text, instead of
  // becoming 0 or being converted.
  EXPECT_THROW(ArchiveRef::fromJSON(nlohmann::json{{"url", main.url}}), nlohmann::json::exception);
  EXPECT_THROW(ArchiveRef::fromJSON(nlohmann::json{{"url", main.url}, {"view", "1"}}), nlohmann::json::exception);
}

TEST(HexBytes, OneLowerCaseEntryPerByte) {
  EXPECT_TRUE(hexByteTexts({}).empty());
  // The values cover the edges: 00 and 0f need their leading zero, and ff must stay two digits
  // even where char is signed.
  const Bytes bytes{'\x00', '\x0f', '\x10', '\xff'};
  EXPECT_EQ(hexByteTexts(bytes), (std::vector<std::string>{"00", "0f", "10", "ff"}));
  // A view into the middle of the bytes gives just its own two entries, without their neighbours.
  EXPECT_EQ(hexByteTexts(ByteView(bytes).substr(1, 2)), (std::vector<std::string>{"0f", "10"}));
}

TEST(Branding, AboutTexts) {
  // A missing version falls back to a fixed number, a missing build to a dash.
  EXPECT_EQ(Branding::versionOr(std::nullopt), "1.0.0");
  EXPECT_EQ(Branding::versionOr("2.3.1"), "2.3.1");
  EXPECT_EQ(Branding::buildOr(std::nullopt), "\u2014");
  EXPECT_EQ(Branding::copyright(Date::fromSecondsSince1970(1773479107)), "\u00A9 2026 Brackenfield AG");
  // 1893456000 is midnight UTC on 1 January 2030. The extra day keeps the year at 2030 in every
  // time zone.
  EXPECT_EQ(Branding::copyright(Date::fromSecondsSince1970(1893456000 + 86400)), "\u00A9 2030 Brackenfield AG");
  EXPECT_EQ(Branding::credits(),
            "Mail archiving that satisfies Swiss GeB\u00FCV/OR, German GoBD, EU GDPR and SEC 17a-4 at the same "
            "time.\n\nBrackenfield AG \u00B7 brackenfield.ch");
  // The link and the address shown are separate constants, and this keeps them in step.
  EXPECT_EQ(std::string(Branding::websiteURL), std::string("https://") + Branding::website);
}

// The end of an export names every figure the engine returned, each only when it applies.
TEST(ExportReport, TheStatusLineNamesEveryFigureTheExportReturned) {
  EvidenceExport::Summary summary;
  summary.written = 3;
  // Only the written count is set, so the untouched fields must add nothing. That includes
  // recordedInJournal, which has to start as true or its note would appear.
  EXPECT_EQ(exportreport::evidenceLine(summary, "Out"), "Exported 3 messages to Out");
  summary.skipped = 1;
  summary.pagesSetPlainly = 2;
  summary.recordedInJournal = false;
  summary.attachmentsEmbedded = 4;
  summary.pdfsWithoutAttachments = 1;
  // The order of the notes is fixed as well. Counts choose between singular and plural on their
  // own: "4 attachments" but "1 PDF".
  EXPECT_EQ(exportreport::evidenceLine(summary, "Out"),
            "Exported 3 messages to Out, 1 could not be exported \u00B7 2 messages could not be drawn and were set "
            "plainly \u00B7 "
            "not recorded in the archive's journal: the archive is open read-only \u00B7 4 attachments "
            "embedded \u00B7 1 PDF written without its attachments: it could not be embedded");
  // Starts afresh, since the figures set above would otherwise show up in the line for the stopped
  // export.
  summary = EvidenceExport::Summary();
  summary.written = 1;
  summary.cancelled = true;
  EXPECT_EQ(exportreport::evidenceLine(summary, "Out"), "Export stopped after 1 message \u2014 what was written is in Out");

  PortableExport::Result result;
  result.messages = 5;
  result.attachments = 2;
  EXPECT_EQ(exportreport::portableLine(result, std::nullopt), "Portable export: 5 messages, 2 attachments");
  // Messages and attachments each count for themselves.
  PortableExport::Result single;
  single.messages = 2;
  single.attachments = 1;
  EXPECT_EQ(exportreport::portableLine(single, std::nullopt), "Portable export: 2 messages, 1 attachment");
  // This figure follows its label instead of preceding it, so the wording needs no separate
  // singular.
  single.unreadableAttachments = 1;
  EXPECT_EQ(exportreport::portableLine(single, std::nullopt),
            "Portable export: 2 messages, 1 attachment, attachment files that could not be read: 1");
  EXPECT_EQ(exportreport::portableCancelledLine(1, "Mail portable"),
            "The export was cancelled after 1 message: Mail portable holds what was written and is marked incomplete");
  // The earlier result is reused, so its 5 messages and 2 attachments appear again, now followed
  // by the note on shortened bodies.
  result.truncated = true;
  TransportArchive::Result zip;
  // Only the last part of this path reaches the text.
  zip.url = "/exports/Mail portable.zip";
  // Sizes are decimal, so 2000 bytes are 2 kB, and 2000 of 8000 bytes make 25.0 %.
  zip.bytes = 2000;
  zip.originalBytes = 8000;
  EXPECT_EQ(exportreport::portableLine(result, zip),
            "Portable export: 5 messages, 2 attachments \u2014 some bodies are only in the .eml files, raise the inline "
            "budget to include them \u00B7 Mail portable.zip is 2 kB (25.0 % of the folder)");
}

// What a menu writes into the search field searches the address, name or file name it was
// given, read by the search field's own parser: one participant rule, no free words.
// A printed HTML body stops where a plain one would, between tags, with its open elements
// closed and the sentence that says the rest is not printed.
TEST(PrintedHtml, CutsAfterTheLimitOfTextNeverInsideMarkup) {
  struct Case {
    const char* what;
    std::string html;
    // The first limit counts visible characters, the second the bytes of the HTML with its markup.
    // Whichever is reached first ends the body.
    std::size_t characters, bytes;
    std::string printed;
  };
  // The sentence is passed in as plain text, so its & has to come out escaped, and it forms a
  // paragraph of its own.
  const std::string rest = "<p>\u2014 rest &amp; more</p>";
  // With a limit of 5, "abcdef" is cut after e, then b and div are closed from the inside out
  // before the sentence follows. White space after the limit is still copied and does not by
  // itself bring on the sentence. A br needs no end tag, so none is added. In the reference case,
  // two references and "abc" make five characters. The picture case stops at the bytes: two
  // characters are far below 10, but the whole tag would exceed 20 bytes.
  const Case cases[] = {
      {"text of exactly the limit", "<p>abcde</p>", 5, 100, "<p>abcde</p>"},
      {"white space after the limit", "<b>abcde</b>\n\n", 5, 100, "<b>abcde</b>\n\n"},
      {"one character more", "<div><b>abcdef</b></div>", 5, 100, "<div><b>abcde</b></div>" + rest},
      {"tags, comments, style and script count nothing",
       "<style>p{}</style><!-- x --><script>1<2</script><i>ab</i>cd<br>ef", 5, 200,
       "<style>p{}</style><!-- x --><script>1<2</script><i>ab</i>cd<br>e" + rest},
      {"a character reference is one character", "&amp;&#233;abcdef", 5, 100, "&amp;&#233;abc" + rest},
      {"a run of white space is one character", "a  \n  b c", 3, 100, "a  \n  b " + rest},
      {"UTF-8 is cut between characters", "\u00e9\u00e9\u00e9\u00e9", 2, 100, "\u00e9\u00e9" + rest},
      {"a quoted > stays inside its tag", "<a title=\"a>b\" href=x>abc</a>", 2, 100, "<a title=\"a>b\" href=x>ab</a>" + rest},
      {"an open paragraph is closed by the sentence", "<p>abc<p>def", 4, 100, "<p>abc<p>d" + rest},
      {"a tag that never ends is left out", "ab<img src=\"x", 10, 100, "ab" + rest},
      {"a picture beyond the bytes is left out whole", "ab<img src=\"data:image/png;base64,AAAA\">cd", 10, 20, "ab" + rest},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(printedHtml(c.html, c.characters, c.bytes, "\u2014 rest & more"), c.printed);
  }
}

TEST(SearchTerms, TheSearchFieldReadsBackTheValue) {
  // Gives back the value a term searches for, or nothing if the parser understood it as anything
  // but one participant rule.
  const auto participantOf = [](const std::string& term) -> std::optional<std::string> {
    const SearchQuery query = SearchQueryParser::parse(term);
    // Free text means that part of the value slipped out of the rule, for example at an unquoted
    // blank.
    if (query.text) return std::nullopt;
    // Without a filter tree, the parser may still have put the value in the query's own
    // participant field.
    if (!query.filter) return query.participant ? std::optional(searchtokens::unquote(*query.participant)) : std::nullopt;
    const FilterNode* node = &*query.filter;
    while (node->group() && node->group()->children.size() == 1) node = &node->group()->children.front();
    // Groups with a single child were stepped through above. A group with several children ends
    // that walk and is no rule, so a value split into two conditions is refused here.
    if (!node->rule() || node->rule()->field != FilterField::participant) return std::nullopt;
    // A value typed in quotes keeps them in the rule, which then also matches its words
    // side by side; what it looks for is the value inside.
    return searchtokens::unquote(node->rule()->value);
  };
  // Quotes are added where a blank or bracket would otherwise end or change the term. They are not
  // needed when the value's own quotes already cover the blank, as in "ann smith"@example.org, or
  // when a lone quote comes before it, as in a"b c. A value that is quoted as a whole gets a
  // second pair, because unquoting removes one and must leave its own.
  const struct {
    std::string value;
    std::string term;
  } cases[] = {
      {"anna@example.org", "participant:anna@example.org"},
      {"Quarterly report.pdf", "participant:\"Quarterly report.pdf\""},
      {"M\xC3\xBCller (Legal)", "participant:\"M\xC3\xBCller (Legal)\""},
      {"(legal)@example.org", "participant:\"(legal)@example.org\""},
      {"\"ann smith\"@example.org", "participant:\"ann smith\"@example.org"},
      {"Anna \"Ann\" Smith", "participant:\"Anna \"Ann\" Smith\""},
      {"\"quoted\"", "participant:\"\"quoted\"\""},
      {"a\"b c", "participant:a\"b c"},
  };
  for (const auto& c : cases) {
    const std::string term = filtertext::searchTerm("participant", c.value);
    EXPECT_EQ(term, c.term) << c.value;
    // The exact term alone would not show that the parser agrees with it, so the value is also
    // read back and must match to the letter.
    EXPECT_EQ(participantOf(term), c.value) << term;
  }
  // Blanks on both sides of a lone quote cannot be written whole: a piece of the value is
  // searched, which still finds every message holding it.
  const std::string term = filtertext::searchTerm("participant", "a b\"c d");
  EXPECT_EQ(participantOf(term), "a b") << term;
}

}  // namespace
}  // namespace vb
