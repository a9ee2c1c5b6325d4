// The Swiss organisational checks, periodic controls with their records and journal
// entries, and the control report PDF read back with poppler's pdfinfo and pdftotext.
#include <cairo-pdf.h>
#include <cairo.h>
#include <gtest/gtest.h>

#include "ArchiveStore/Compliance/ControlRecords.h"
#include "ArchiveStore/Compliance/ControlReport.h"
#include "ArchiveStore/Compliance/OrganisationalChecks.h"
#include "Compliance/CheckNames.h"
#include "Foundation/ISO8601.h"
#include "Foundation/Unicode.h"
#include "Foundation/SQLiteDatabase.h"
#include "MailArchiveTestSupport.h"
#include "ComplianceTests/JournalTestSupport.h"
#include "Support/PopplerTools.h"

// fontconfig keeps its font lists for the life of the process and never frees them; the
// leak checker would otherwise report them at exit of every run that typesets a PDF.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace vb {
namespace {

using namespace archivetest;
namespace fs = std::filesystem;
using Outcome = ComplianceReport::Check::Outcome;

// Seconds in a day, as a double so it can be subtracted from Date::secondsSince1970 without
// conversion.
constexpr double day = 86400;

// Goes through a catalog reached by the archive's folder, not through archive.catalog(), while the
// archive itself stays open. The cases below therefore also rely on the open archive seeing values
// written after it was created.
void setMeta(MailArchive& archive, const std::string& key, const std::string& value) {
  archivetest::changeCatalogFile(archive.folder(), [&](Catalog& catalog) { catalog.setMeta(key, value); });
}

// Returns a copy, so callers may pass a temporary vector. A missing name records a failure and
// yields the first check instead of stopping, so the caller's next expectations may fail as well.
// The list must not be empty, because front() would then have nothing to return.
ComplianceReport::Check checkNamed(const std::vector<ComplianceReport::Check>& checks, std::string_view name) {
  for (const auto& check : checks)
    if (check.name() == name) return check;
  ADD_FAILURE() << "no check " << name;
  return checks.front();
}

TEST(OrganisationalChecks, AFreshArchiveHasSixChecksAndOnlyOutstandingOnes) {
  ScratchFolder scratch;
  auto archive = createArchive(scratch.archive());
  const auto checks = OrganisationalChecks(*archive).swissOrganisationalChecks();
  std::vector<std::string> names;
  for (const auto& check : checks) {
    names.push_back(check.name());
    EXPECT_EQ(check.outcome(), Outcome::outstanding) << check.name();
    EXPECT_TRUE(check.remedy()) << check.name();
    EXPECT_TRUE(check.authority()) << check.name();
  }
  // Comparing whole vectors pins the number and the order of the checks as well as their names: a
  // new check, or a reordering, has to be reflected here.
  EXPECT_EQ(names, (std::vector<std::string>{"Trusted timestamps on seals", "Continuous capture", "Publisher identity",
                                             "Second copy recorded", "Verfahrensdokumentation", "Periodic control"}));
  // The creation seal was made without an authority.
  EXPECT_EQ(checkNamed(checks, checkName::trustedTimestamps).finding(),
            Finding::timestampsMissing(1, 1, std::nullopt));
}

TEST(OrganisationalChecks, UnstampedSealsNameTheAuthorityInTheReportsLanguage) {
  // Nothing listens on the discard port: the creation seal cannot be stamped.
  ScratchFolder scratch;
  // Set before create(), because creation itself writes the first seal and asks for its timestamp
  // then. The setting is static and would outlast this test's archive, hence the
  // disableTimestamps() straight after creation.
  TimestampDefaults::setAuthorities({"http://127.0.0.1:9/tsr"});
  auto archive = MailArchive::create(scratch.archive(), "Test", policy(), CompressionEffort::fast);
  disableTimestamps();
  const auto check =
      checkNamed(OrganisationalChecks(*archive).swissOrganisationalChecks(), checkName::trustedTimestamps);
  EXPECT_EQ(check.outcome(), Outcome::outstanding);
  // Both languages are asked of one check object, so a check must keep what it found in a form
  // that can still be worded later, not as finished English text. Even the placeholder in the
  // command is translated.
  EXPECT_EQ(check.remedy(ReportLanguage::english),
            "The authority at http://127.0.0.1:9/tsr could not be reached when these seals were written. Seal again "
            "once it is: vellumbox seal <archive>");
  EXPECT_EQ(check.remedy(ReportLanguage::german),
            "Die Zeitstempelstelle http://127.0.0.1:9/tsr war nicht erreichbar, als diese Siegel geschrieben wurden. "
            "Erneut siegeln, sobald sie es ist: vellumbox seal <archiv>");
}

// Each row stores some metadata in a new archive and names the one check it should affect, with
// the expected outcome and finding. The rows sit close to the age limits, so a changed limit or
// comparison shows up here.
TEST(OrganisationalChecks, RecordedFactsAndTheirAges) {
  // A fixed time handed to OrganisationalChecks in place of the real clock, so ages are exact and
  // the dates in the findings can be written out literally.
  const Date now = iso8601::parseWholeSeconds("2025-06-30T12:00:00Z").value();
  // Formats a moment the given number of seconds before `now`. For 364 * day that is
  // 2024-07-01T12:00:00Z, and for 365 * day it is 2024-06-30T12:00:00Z, which gives the dates in
  // the first two findings.
  auto ago = [&](double seconds) { return iso8601::formatWholeSeconds(Date{now.secondsSince1970 - seconds}); };
  struct Case {
    std::vector<std::pair<std::string, std::string>> meta;
    std::string_view check;
    Outcome outcome;
    Finding finding;
  };
  // A control 364 days old passes and one of 365 days is overdue; an hourly schedule passes two
  // hours after its last success and is stale after three. Unusable values count as absent: the
  // date "yesterday" means never controlled, an empty location means no second copy, and a
  // schedule that is not JSON means manual capture only. A control without a name shows a dash in
  // its place.
  const std::vector<Case> cases = {
      {{{"last_control_at", ago(364 * day)}, {"last_control_by", "Anna"}},
       checkName::periodicControl, Outcome::passed, Finding::lastControl("2024-07-01", "Anna")},
      {{{"last_control_at", ago(365 * day)}}, checkName::periodicControl, Outcome::outstanding,
       Finding::controlOverdue("2024-06-30", "\u2014")},
      {{{"last_control_at", "yesterday"}}, checkName::periodicControl, Outcome::outstanding, Finding::neverControlled()},
      {{{"second_copy_location", ""}}, checkName::secondCopy, Outcome::outstanding, Finding::secondCopyMissing()},
      {{{"second_copy_location", "Safe at the bank"}}, checkName::secondCopy, Outcome::passed,
       Finding::secondCopyRecorded("Safe at the bank")},
      {{{"verfahrensdokumentation", "VD-2025.pdf"}}, checkName::procedure, Outcome::passed,
       Finding::procedureRecorded("VD-2025.pdf")},
      {{{"sync_schedule", R"({"enabled":true,"interval":"hourly","hour":3,"minute":0,"weekday":2})"},
        {"last_scheduled_success", ago(2 * 3600)}},
       checkName::continuousCapture, Outcome::passed, Finding::captureScheduled("every hour", "2025-06-30")},
      {{{"sync_schedule", R"({"enabled":true,"interval":"hourly","hour":3,"minute":0,"weekday":2})"},
        {"last_scheduled_success", ago(3 * 3600)}},
       checkName::continuousCapture, Outcome::failed,
       Finding::captureScheduledButStale("every hour", "2025-06-30", std::nullopt)},
      {{{"sync_schedule", R"({"enabled":true,"interval":"daily","hour":3,"minute":0,"weekday":2})"},
        {"last_scheduled_failure", "server refused the login"}},
       checkName::continuousCapture, Outcome::failed,
       Finding::captureScheduledButStale("every day at 03:00", std::nullopt, "server refused the login")},
      {{{"sync_schedule", "not json"}}, checkName::continuousCapture, Outcome::outstanding,
       Finding::captureManualOnly()},
  };
  // A new archive for each row keeps metadata from one case out of the next; a leftover schedule
  // or control date would change the later results.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.finding.english());
    ScratchFolder scratch;
    auto archive = createArchive(scratch.archive());
    for (const auto& [key, value] : c.meta) setMeta(*archive, key, value);
    const auto check = checkNamed(OrganisationalChecks(*archive, now).swissOrganisationalChecks(), c.check);
    EXPECT_EQ(check.outcome(), c.outcome);
    EXPECT_EQ(check.finding(), c.finding);
    // A remedy is present exactly when the check did not pass, so outstanding and failed checks
    // both have to tell the reader what to do.
    EXPECT_EQ(check.remedy().has_value(), c.outcome != Outcome::passed);
  }
}

TEST(OrganisationalChecks, RecoveryIndexCoverageWantsAnIndexBesideEveryPack) {
  ScratchFolder scratch;
  const fs::path packs = scratch.path() / "packs";
  fs::create_directories(packs);
  // A folder without packs counts as covered, since no pack lacks its index.
  EXPECT_TRUE(OrganisationalChecks::recoveryIndexCoverage(packs));
  fileio::writeFileAtomically(packs / "00000001.pack", Bytes("x"));
  EXPECT_FALSE(OrganisationalChecks::recoveryIndexCoverage(packs));
  // The index is found by the pack's base name, 00000001. Both files hold a single byte, so
  // coverage speaks for the presence of an index and not for its contents.
  fileio::writeFileAtomically(packs / "00000001.idx", Bytes("x"));
  EXPECT_TRUE(OrganisationalChecks::recoveryIndexCoverage(packs));
}

// Follows one control through its three traces: the returned report, the catalog metadata and the
// journal entry, which have to agree with each other.
TEST(ControlRecords, AControlIsRecordedTrimmedAndJournalled) {
  ScratchFolder scratch;
  auto archive = createArchive(scratch.archive());
  ControlRecords records(*archive);
  const auto before = archive->journal().count();
  // A name of nothing but whitespace is empty once trimmed and is refused before anything is
  // written: the journal count stays the same and no control date appears in the catalog.
  EXPECT_THROW(records.recordControl(" \n ", std::nullopt), ControlError);
  EXPECT_EQ(archive->journal().count(), before);
  EXPECT_FALSE(archive->catalog().metaValue("last_control_at"));

  const ComplianceReport report = records.recordControl("  Anna Muster ", std::nullopt);
  EXPECT_EQ(archive->catalog().metaValue("last_control_by"), "Anna Muster");
  const auto at = archive->catalog().metaValue("last_control_at");
  ASSERT_TRUE(at && iso8601::parseWholeSeconds(*at));
  // recent() lists the newest entry first, so at(0) is the entry the control has just added.
  const AuditEntry entry = archive->journal().recent(1).at(0);
  EXPECT_EQ(entry.action, AuditAction::integrityVerified);
  EXPECT_EQ(entry.subject, "periodic-control");
  EXPECT_EQ(entry.details.at("by"), "Anna Muster");
  // The journal and the catalog must carry the same time string, so the moment has to be taken
  // once and used for both; two readings of the clock could differ by a second.
  EXPECT_EQ(entry.details.at("at"), *at);
  EXPECT_EQ(entry.details.at("checks"), std::to_string(report.checks().size()));
  // Outstanding checks are counted under their own key and do not turn the result into a failure;
  // only the failed count bears on this text.
  EXPECT_EQ(entry.details.at("result"), "no failures");
  EXPECT_EQ(entry.details.at("failed"), "0");
  EXPECT_EQ(entry.details.at("outstanding"), std::to_string(report.outstanding().size()));
  // The key is present even when no note was given. Leaving it out would make at() throw here.
  EXPECT_EQ(entry.details.at("note"), "");
  // The control it just recorded counts for the next verification.
  EXPECT_EQ(checkNamed(OrganisationalChecks(*archive).swissOrganisationalChecks(), checkName::periodicControl).outcome(),
            Outcome::passed);
}

// An absent argument and an empty string mean different things here: std::nullopt leaves a fact
// untouched, while "" is stored as its new value.
TEST(ControlRecords, OrganisationalFactsAreStoredAsGivenAndJournalledAsUnverifiable) {
  ScratchFolder scratch;
  auto archive = createArchive(scratch.archive());
  ControlRecords records(*archive);
  EXPECT_FALSE(records.timestampAuthority());
  const auto before = archive->journal().count();
  // With all three facts absent there is nothing to record, so no journal entry is made even
  // though a name is given.
  records.recordOrganisationalFact(std::nullopt, std::nullopt, std::nullopt, "Anna");
  EXPECT_EQ(archive->journal().count(), before);

  records.recordOrganisationalFact(std::nullopt, "VD 2025, shelf 3", std::nullopt, "Anna");
  EXPECT_EQ(archive->catalog().metaValue("verfahrensdokumentation"), "VD 2025, shelf 3");
  EXPECT_FALSE(archive->catalog().metaValue("second_copy_location"));
  const AuditEntry entry = archive->journal().recent(1).at(0);
  EXPECT_EQ(entry.action, AuditAction::policyChanged);
  EXPECT_EQ(entry.subject, "organisational");
  // The whole map is compared, so a fact that was not given must have no key at all, unlike the
  // empty note that a control records.
  EXPECT_EQ(entry.details, (AuditEntry::Details{{"by", "Anna"},
                                                {"procedure", "VD 2025, shelf 3"},
                                                {"note", "recorded by a person; the software cannot verify these"}}));

  // The empty location is stored, which lets a person withdraw an earlier one; the checks treat it
  // as a missing second copy. The malformed authority raises no error, but timestampAuthority()
  // gives nothing for it.
  records.recordOrganisationalFact("", std::nullopt, "not a url", "Anna");
  EXPECT_EQ(archive->catalog().metaValue("second_copy_location"), "");
  EXPECT_FALSE(records.timestampAuthority());
  records.recordOrganisationalFact(std::nullopt, std::nullopt, "https://tsa.example.org/tsr", "Anna");
  EXPECT_EQ(records.timestampAuthority(), "https://tsa.example.org/tsr");
}

TEST(ControlRecords, AReadOnlyArchiveRecordsNothing) {
  ScratchFolder scratch;
  { createArchive(scratch.archive())->close(); }
  // The archive was created and closed first, because this constructor opens an existing folder;
  // `true` makes it read-only.
  MailArchive archive(scratch.archive(), true);
  ControlRecords records(archive);
  // The name is valid, so the refusal comes from the archive's state. That is why ArchiveError is
  // expected and not the ControlError that a blank name causes.
  EXPECT_THROW(records.recordControl("Anna", std::nullopt), ArchiveError);
  EXPECT_THROW(records.recordOrganisationalFact("vault", std::nullopt, std::nullopt, "Anna"), ArchiveError);
}

// ---- the PDF ---------------------------------------------------------------------------

using testing::hasPopplerTools;
using testing::pdfText;

using testing::pdfPageCount;

TEST(ControlReport, TheWrittenReportIsJournalledByItsDigestAndReadsInEachLanguage) {
  if (!hasPopplerTools()) GTEST_SKIP() << "pdfinfo and pdftotext (poppler-utils) are not installed";
  struct Expected {
    ReportLanguage language;
    std::vector<std::string> texts;
  };
  // The wanted texts mix fixed labels with outcome words such as "erfüllt" and "offen", so they
  // rely on a new archive having both passed and outstanding checks. Only the English row looks
  // for the name and role joined by a comma.
  const std::vector<Expected> languages = {
      {ReportLanguage::english, {"Control report", "Performed by", "Anna, Auditor", "passed", "Chain head", "Page 1",
                                 "Signature of the responsible person", "Audit chain", "Trusted timestamps on seals"}},
      {ReportLanguage::german, {"Kontrollbericht", "Durchgeführt von", "erfüllt", "Kettenkopf", "Seite 1",
                                "Unterschrift der verantwortlichen Person", "Protokollkette", "offen"}},
      {ReportLanguage::french, {"Rapport de contrôle", "Effectué par", "satisfait", "Tête de chaîne", "Page 1",
                                "Signature de la personne responsable", "Chaîne de journalisation", "en suspens"}},
      {ReportLanguage::italian, {"Rapporto di controllo", "Eseguito da", "soddisfatto", "Testa della catena",
                                 "Pagina 1", "Firma della persona responsabile", "Catena di registro", "in sospeso"}},
      {ReportLanguage::spanish, {"Informe de control", "Realizado por", "cumplido", "Cabecera de la cadena",
                                 "Página 1", "Firma de la persona responsable", "Cadena de registro", "pendiente"}},
  };
  for (const Expected& expected : languages) {
    SCOPED_TRACE(std::string(rawValue(expected.language)));
    ScratchFolder scratch;
    auto archive = createArchive(scratch.archive());
    // Given a folder, writeControlReport chooses the file name itself from the day, the first ten
    // characters of the timestamp, as in control-2025-06-30.pdf. A path ending in .pdf is used as
    // it stands, as the test with a real authority shows.
    const fs::path written = ControlRecords(*archive).writeControlReport(scratch.path(), "Anna", "Auditor",
                                                                          std::nullopt, expected.language);
    EXPECT_EQ(written, scratch.path() / ("control-" + iso8601::formatWholeSeconds(Date::now()).substr(0, 10) + ".pdf"));
    // The report describes the archive's state: its owner's alone.
    EXPECT_EQ(fs::status(written).permissions() & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);
    const AuditEntry entry = archive->journal().recent(1).at(0);
    EXPECT_EQ(entry.subject, "control-report");
    // The digest covers the bytes on disk, so the entry can only be written once the file is
    // final. The report therefore cannot contain its own journal entry, and the chain head it
    // prints is an earlier one.
    EXPECT_EQ(entry.details.at("sha256"), sha256Hex(fileio::readFile(written)));
    EXPECT_EQ(entry.details.at("file"), written.filename().string());
    EXPECT_EQ(entry.details.at("language"), rawValue(expected.language));

    // The chain head printed is the verification's own entry, before the control's two.
    const std::string head = archive->journal().recent(3).at(2).entryHash;
    const std::string text = pdfText(written);
    for (const std::string& wanted : expected.texts) EXPECT_NE(text.find(wanted), std::string::npos) << wanted;
    EXPECT_NE(text.find(head), std::string::npos);
    const int pages = pdfPageCount(written);
    // Fatal, because the page count is used next as the number of the last page to read.
    ASSERT_GE(pages, 1);
    // Read from the last page alone, so the footer with the archive's name and ID has to be there
    // too and not just on the first page.
    EXPECT_NE(pdfText(written, pages).find("Vellumbox \u00b7 Test \u00b7 " + archive->manifest().archiveID),
              std::string::npos);
  }
}

TEST(ControlReport, LongTextsWrapOntoFurtherPagesEachWithItsFooter) {
  if (!hasPopplerTools()) GTEST_SKIP() << "pdfinfo and pdftotext (poppler-utils) are not installed";
  std::vector<ComplianceReport::Check> checks;
  std::string longDetail;
  // Numbered words make truncation visible: finding word39 later proves that the end of a detail
  // was printed, which repeated filler could not.
  for (int i = 0; i < 40; ++i) longDetail += "word" + std::to_string(i) + " ";
  for (int i = 0; i < 30; ++i)
    checks.emplace_back("Check " + std::to_string(i), Outcome::passed, longDetail, std::nullopt, std::nullopt);
  // A note and a detail each taller than a whole page go on over the following pages.
  std::string note, pageLongDetail;
  for (int i = 0; i < 1500; ++i) {
    note += "note" + std::to_string(i) + " ";
    pageLongDetail += "detail" + std::to_string(i) + " ";
  }
  checks.emplace_back("Long check", Outcome::failed, pageLongDetail, std::nullopt, std::nullopt);
  // Built by hand without an archive, which allows values a new archive would not have: a count of
  // 1234567 to show digit grouping, no seal and no regimes.
  ComplianceReport report("Test", "ID-1", Date{1700000000}, {}, 1234567, 0, 0, 0, checks, std::string(64, 'a'),
                          std::nullopt, std::nullopt, {}, 0);
  ScratchFolder scratch;
  const Bytes pdf = ControlReport::pdf(report, "/archives/Test.vellumbox", {"Anna", std::nullopt}, note,
                                       ReportLanguage::german, "Vellumbox \u00b7 Test \u00b7 ID-1");
  ASSERT_FALSE(pdf.empty());
  const fs::path file = scratch.path() / "report.pdf";
  fileio::writeFileAtomically(file, pdf);
  const int pages = pdfPageCount(file);
  ASSERT_GE(pages, 2);
  // Each page is extracted separately. In the text of the whole document "Seite 1" would also
  // match "Seite 10", and a page without its number could go unnoticed.
  for (int page = 1; page <= pages; ++page)
    EXPECT_NE(pdfText(file, page).find("Seite " + std::to_string(page)), std::string::npos) << page;
  const std::string text = pdfText(file);
  EXPECT_NE(text.find("1’234’567"), std::string::npos) << "Swiss German digit grouping";
  EXPECT_NE(text.find("Bemerkung"), std::string::npos);
  EXPECT_NE(text.find("word39"), std::string::npos) << "a detail is never cut";
  // These are the last words of the two texts taller than a page, and the parts of the report that
  // must survive them. Losing what is left over at a page break would drop one of them.
  for (const std::string& last : {"note1499", "detail1499", "Kettenkopf", "Unterschrift der verantwortlichen Person"})
    EXPECT_NE(text.find(last), std::string::npos) << last << " is cut off";
  // Holds because the checks above are only passed or failed. An outstanding one added to the list
  // would bring the section back.
  EXPECT_EQ(text.find("OFFENE ANFORDERUNGEN"), std::string::npos) << "no outstanding checks, no such section";
  EXPECT_EQ(text.find("Letztes Siegel"), std::string::npos) << "no seal, no seal rows";
  EXPECT_NE(text.find("\u2014"), std::string::npos) << "no regimes";
}

// A signed paper says the chain and the seals show the holdings unchanged only when their
// own checks on it passed.
TEST(ControlReport, SaysTheHoldingsAreUnchangedOnlyWhenTheChainAndTheSealsPassed) {
  if (!hasPopplerTools()) GTEST_SKIP() << "pdfinfo and pdftotext (poppler-utils) are not installed";
  struct Case {
    const char* what;
    Outcome chain, seals;
    bool unchanged;
  };
  // One failure at a time, so the sentence must depend on both checks; a report that looked at the
  // chain alone would pass the first two cases and fail the third.
  for (const Case& c : {Case{"both passed", Outcome::passed, Outcome::passed, true},
                        Case{"the chain failed", Outcome::failed, Outcome::passed, false},
                        Case{"the seals failed", Outcome::passed, Outcome::failed, false}}) {
    SCOPED_TRACE(c.what);
    const std::vector<ComplianceReport::Check> checks{
        {std::string(checkName::auditChain), c.chain, std::string("chain"), std::nullopt, std::nullopt},
        {std::string(checkName::chainSeals), c.seals, std::string("seals"), std::nullopt, std::nullopt}};
    const ComplianceReport report("Test", "ID-1", Date{1700000000}, {}, 1, 0, 0, 0, checks, std::string(64, 'a'),
                                  std::nullopt, std::nullopt, {}, 0);
    ScratchFolder scratch;
    const fs::path file = scratch.path() / "report.pdf";
    fileio::writeFileAtomically(file, ControlReport::pdf(report, "/archives/Test.vellumbox", {"Anna", std::nullopt},
                                                         std::nullopt, ReportLanguage::english, "Vellumbox"));
    std::string text = pdfText(file);
    // The sentences may wrap in the PDF, and pdftotext then puts a newline where the search text
    // has a space.
    std::replace(text.begin(), text.end(), '\n', ' ');
    EXPECT_EQ(text.find("The hash chain and the seals show that the holdings are unchanged") != std::string::npos,
              c.unchanged)
        << text;
    // Together with the expectation above, this requires exactly one of the two statements in each
    // case, so a failed check leads to an explicit denial and not merely to silence.
    EXPECT_EQ(text.find("does not show that the holdings are unchanged") != std::string::npos, !c.unchanged);
  }
}

TEST(ControlReport, SealsStampedByARealAuthorityPassAndThePaperNamesIt) {
  auto folder = testing::servicesFolder("tsa");
  if (!folder) {
    // Under the test script the service is expected to be running, so its absence is a failure
    // there; a run started by hand only skips the test.
    if (testing::inTestScript()) FAIL() << "the time-stamp authority of scripts/test is not running";
    GTEST_SKIP() << "no test time-stamp authority: run through scripts/test (Tests/Integration/start-tsa.sh)";
  }
  if (!hasPopplerTools()) GTEST_SKIP() << "pdfinfo and pdftotext (poppler-utils) are not installed";
  // The port is read from a file in the service's folder and trimmed, since a trailing newline
  // would otherwise end up in the middle of the address.
  const std::string authority = "http://127.0.0.1:" + unicode::trimmed(fileio::readFile(*folder / "port")) + "/tsr";
  ScratchFolder scratch;
  TimestampDefaults::setAuthorities({authority});
  auto archive = MailArchive::create(scratch.archive(), "Test", policy(), CompressionEffort::fast);
  disableTimestamps();
  // The count is 1 because creating the archive wrote the only seal so far.
  EXPECT_EQ(checkNamed(OrganisationalChecks(*archive).swissOrganisationalChecks(), checkName::trustedTimestamps)
                .finding(),
            Finding::timestampsOnAllSeals(1, authority));

  const fs::path file = ControlRecords(*archive).writeControlReport(scratch.path() / "signed.pdf", "Anna",
                                                                    std::nullopt, std::nullopt, ReportLanguage::english);
  EXPECT_EQ(file, scratch.path() / "signed.pdf");
  std::string text = pdfText(file);
  // Newlines are removed here, not replaced by spaces as in the test before, so the pieces on
  // either side of a line end are joined directly.
  std::erase(text, '\n');
  // The search text stops after " at " because the time that follows comes from the authority and
  // differs from run to run.
  EXPECT_NE(text.find("RFC 3161, issued by " + authority + " at "), std::string::npos) << text;
  EXPECT_NE(text.find("This time is the authority's, not this machine's."), std::string::npos);
}

TEST(ControlReportPage, ABoxEndingExactlyAtTheLimitStaysAndALowerOneMovesToTheNextPage) {
  // The stream callback reports success and drops the bytes: the test needs a real drawing context
  // for the page but no PDF output.
  cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(
      [](void*, const unsigned char*, unsigned int) { return CAIRO_STATUS_SUCCESS; }, nullptr,
      ControlReportPage::pageWidth, ControlReportPage::pageHeight);
  cairo_t* context = cairo_create(surface);
  ControlReportPage page(context, ReportLanguage::german, "producer");
  // Leaves exactly 10 units above the limit. A box of 10 ends on the limit and stays on page 1;
  // one of 10.01 passes it by 0.01 and starts page 2, with y back at the top margin.
  page.y = ControlReportPage::breakLimit - 10;
  page.ensure(10);
  EXPECT_EQ(page.pageNumber, 1);
  page.ensure(10.01);
  EXPECT_EQ(page.pageNumber, 2);
  EXPECT_EQ(page.y, ControlReportPage::margin);
  // A box taller than the whole text area breaks even a fresh page.
  page.ensure(ControlReportPage::breakLimit);
  // The fresh page starts at the margin, so a box as tall as breakLimit ends one margin too low.
  // ensure() breaks once and returns; repeating until the box fitted would never end.
  EXPECT_EQ(page.pageNumber, 3);
  cairo_destroy(context);
  cairo_surface_destroy(surface);
}

TEST(ControlReport, TheTimestampSentence) {
  EXPECT_EQ(ControlReport::timestampPresent(ReportLanguage::english, "https://tsa.example", "1 May 2025 at 10:00"),
            "RFC 3161, issued by https://tsa.example at 1 May 2025 at 10:00. This time is the authority's, not this "
            "machine's.");
  // Without a known authority or time the sentence falls back to a general wording, and both the
  // time and the remark about whose clock it is are left out.
  EXPECT_EQ(ControlReport::timestampPresent(ReportLanguage::german, std::nullopt, std::nullopt),
            "RFC 3161, ausgestellt von einer Zeitstempelstelle");
}

}  // namespace
}  // namespace vb
