/*
 * Checks the compliance report from its verdicts through its JSON form to the printed text, and
 * then the translation of check names and remedies. A builder with default values makes the
 * reports, so a test states just the parts it is about. Stored reports are read back with the same
 * date form they were written in and compared by JSON, text and parts. The text tests compare
 * whole reports, which makes line order, spacing and the closing verdict part of the contract.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "Compliance/CheckNames.h"
#include "Compliance/ComplianceReport.h"
#include "Foundation/ISO8601.h"

using namespace vb;
using json = nlohmann::ordered_json;
using Check = ComplianceReport::Check;
using Outcome = ComplianceReport::Check::Outcome;

namespace {

// The parser's result has to be unwrapped, so a mistyped date in a test stops it here instead of
// producing a wrong report.
Date utc(const char* text) { return iso8601::parseWholeSeconds(text).value(); }

// Passing a plain string as the detail makes a check without a finding, so its text is the same in
// each language.
Check passedCheck(const char* name) { return Check(name, Outcome::passed, std::string("fine"), std::nullopt, std::nullopt); }
Check failedCheck(const char* name) { return Check(name, Outcome::failed, std::string("broken"), std::nullopt, std::nullopt); }
// An absent remedy and an empty one are different inputs, and the text tests pass both.
Check openCheck(const char* name, std::optional<std::string> remedy = std::nullopt) {
  return Check(name, Outcome::outstanding, std::string("open"), std::nullopt, std::move(remedy));
}

// The default sizes are 5 MB stored of 20 MB original, a ratio of 5242880 / 20971520 = 0.25. The
// seal, fingerprint and holds default to absent or empty.
ComplianceReport report(std::vector<Check> checks, std::int64_t original = 20971520, std::int64_t stored = 5242880,
                        std::optional<ChainSeal> seal = std::nullopt, std::optional<std::string> fingerprint = std::nullopt,
                        std::vector<std::string> regimes = {"Switzerland — GeBüV / OR 957–958f"},
                        std::vector<LegalHold> holds = {}) {
  // The extra 0.75 s shows where fractions survive: the JSON form keeps them, while the printed
  // text shows 09:15:00 without rounding up.
  return ComplianceReport("Muster AG", "A1B2C3", utc("2025-03-04T09:15:00Z").addingSeconds(0.75), std::move(regimes),
                          1204, 37, original, stored, std::move(checks), "9f86d081884c7d65", std::move(seal),
                          std::move(fingerprint), std::move(holds), 3);
}

ChainSeal sampleSeal() {
  ChainSeal seal;
  seal.sealNumber = 12;
  seal.createdAt = utc("2025-03-01T18:00:00Z");
  seal.chainHead = "9f86d081884c7d65";
  seal.entryCount = 1200;
  seal.messageCount = 1204;
  // 43 characters plus one pad make 44, the base64 length of 32 bytes; the signature's 86 plus two
  // make 88, the length of 64 bytes.
  seal.publicKey = std::string(43, 'A') + "=";
  seal.signature = std::string(86, 'B') + "==";
  return seal;
}

LegalHold sampleHold() {
  // Most of the optional and list fields stay empty, so comparing a hold after a round trip also
  // shows that empty values come back empty.
  return LegalHold{"H1", "Alpine", "Litigation", "Legal", utc("2025-01-01T00:00:00Z"), std::nullopt,
                   HoldCriteria{{"a@example.ch"}, {}, std::nullopt, std::nullopt, {}, {}}};
}

}  // namespace

TEST(ComplianceReport, Verdicts) {
  struct Case {
    std::vector<Check> checks;
    // True as long as no check failed. Open checks do not count against it, and a report without
    // checks passes.
    bool allPassed;
    std::size_t outstanding;
    // The stricter verdict: nothing failed and nothing is outstanding.
    bool fullySatisfied;
  };
  const Case cases[] = {
      {{}, true, 0, true},
      {{passedCheck("a"), openCheck("b"), passedCheck("c")}, true, 1, false},
      {{openCheck("a"), failedCheck("b")}, false, 1, false},
      {{passedCheck("a"), passedCheck("b")}, true, 0, true},
  };
  for (const Case& c : cases) {
    ComplianceReport r = report(c.checks);
    EXPECT_EQ(r.allPassed(), c.allPassed);
    EXPECT_EQ(r.outstanding().size(), c.outstanding);
    EXPECT_EQ(r.fullySatisfied(), c.fullySatisfied);
  }
  // An original size of zero or less gives the ratio 1.0 instead of a division by zero or a
  // negative ratio.
  EXPECT_EQ(report({}, 0, 500).compressionRatio(), 1.0);
  EXPECT_EQ(report({}, -5, 500).compressionRatio(), 1.0);
  EXPECT_EQ(report({}, 1000, 250).compressionRatio(), 0.25);
  EXPECT_EQ(report({}, 1000, 0).compressionRatio(), 0.0);
}

TEST(ComplianceReport, ChecksFromFindingsAndTexts) {
  // With a finding, false becomes the outcome `failed` and the detail text is made from the
  // finding, in English unless a language is given.
  Check fromFinding("Audit chain", false, Finding::chainBreak(7), "GeBüV Art. 10 Abs. 1", std::nullopt);
  EXPECT_EQ(fromFinding.outcome(), Outcome::failed);
  EXPECT_FALSE(fromFinding.passed());
  EXPECT_EQ(fromFinding.detail(), "Chain break at entry 7");
  EXPECT_EQ(fromFinding.detail(ReportLanguage::german), Finding::chainBreak(7).text(ReportLanguage::german));
  Check fromText("Custom", true, "as written", std::nullopt, std::nullopt);
  EXPECT_EQ(Check("Custom", Outcome::outstanding, "open", std::nullopt, std::nullopt).finding(), std::nullopt);
  // Free text has no translation, so each language gets it exactly as written.
  for (ReportLanguage l : allReportLanguages) EXPECT_EQ(fromText.detail(l), "as written");
  // An open check is neither passed nor failed.
  EXPECT_FALSE(openCheck("x").passed());
  EXPECT_TRUE(passedCheck("x").passed());
}

TEST(ComplianceReport, StoredFormRoundTrips) {
  ComplianceReport r = report({Check("Audit chain", true, Finding::chainIntact(1200), "GeBüV Art. 10", std::nullopt),
                               openCheck("Periodic control", std::string(checkRemedy::periodicControl))},
                              20971520, 5242880, sampleSeal(), std::string(64, 'f'), {"a", "b"}, {sampleHold()});
  // The identifiers are not a constructor argument. They start empty and are assigned afterwards,
  // so the same report covers both states.
  EXPECT_TRUE(r.regimeIdentifiers.empty());
  json empty = r.toJSON(JSONDateForm::secondsSinceReferenceDate);
  ASSERT_TRUE(empty.contains("regimeIdentifiers"));
  // An empty list is written as an empty array, not left out. Reading depends on that, since a
  // missing key is rejected further down.
  EXPECT_EQ(empty["regimeIdentifiers"], json::array());
  EXPECT_EQ(empty.begin().key(), "regimeIdentifiers");  // keys in field order
  // Exact equality of doubles works here because 0.75 has an exact binary representation.
  EXPECT_EQ(empty["generatedAt"].get<double>(), utc("2025-03-04T09:15:00Z").secondsSinceReferenceDate() + 0.75);
  EXPECT_EQ(empty["latestSeal"]["createdAt"].get<double>(), utc("2025-03-01T18:00:00Z").secondsSinceReferenceDate());

  r.regimeIdentifiers = {"ch-gebuev", "de-gobd"};
  // The stored number does not say which epoch it counts from, so writer and reader must be given
  // the same form.
  for (JSONDateForm form : {JSONDateForm::secondsSinceReferenceDate, JSONDateForm::secondsSince1970}) {
    json stored = json::parse(r.toJSON(form).dump(2));
    ComplianceReport back = ComplianceReport::fromJSON(stored, form);
    // The report is compared through its JSON and text, and after that by the parts where a loss
    // could go unnoticed.
    EXPECT_EQ(back.toJSON(form), r.toJSON(form));
    EXPECT_EQ(back.plainText(), r.plainText());
    EXPECT_EQ(back.regimeIdentifiers, r.regimeIdentifiers);
    ASSERT_TRUE(back.latestSeal());
    EXPECT_EQ(*back.latestSeal(), *r.latestSeal());
    ASSERT_EQ(back.activeHolds().size(), 1u);
    EXPECT_EQ(back.activeHolds()[0], sampleHold());
    ASSERT_TRUE(back.checks()[0].finding());
    EXPECT_EQ(*back.checks()[0].finding(), Finding::chainIntact(1200));
    EXPECT_EQ(back.checks()[0].authority(), "GeBüV Art. 10");
  }

  json bare = report({}).toJSON(JSONDateForm::secondsSinceReferenceDate);
  EXPECT_FALSE(bare.contains("latestSeal"));
  EXPECT_FALSE(bare.contains("publicKeyFingerprint"));
  // Keys that the writer leaves out may also arrive as explicit nulls, and both are read as
  // absent.
  json nulls = bare;
  nulls["latestSeal"] = nullptr;
  nulls["publicKeyFingerprint"] = nullptr;
  EXPECT_FALSE(ComplianceReport::fromJSON(nulls, JSONDateForm::secondsSinceReferenceDate).latestSeal());

  // A stored detail is kept as stored, not derived again from the finding.
  json edited = r.toJSON(JSONDateForm::secondsSince1970);
  edited["checks"][0]["detail"] = "edited";
  EXPECT_EQ(ComplianceReport::fromJSON(edited, JSONDateForm::secondsSince1970).checks()[0].detail(), "edited");

  struct Bad {
    const char* what;
    // Damages one place in an otherwise valid stored report, so the exception can be traced to
    // that change.
    std::function<void(json&)> change;
  };
  // Required keys may be neither missing nor null, and types are strict: the string "1204" is not
  // turned into a number. Damage inside a check, finding, seal or hold rejects the whole report.
  const Bad bad[] = {
      {"no regimeIdentifiers", [](json& j) { j.erase("regimeIdentifiers"); }},
      {"null chainHead", [](json& j) { j["chainHead"] = nullptr; }},
      {"string count", [](json& j) { j["messageCount"] = "1204"; }},
      {"unknown outcome", [](json& j) { j["checks"][0]["outcome"] = "skipped"; }},
      {"bad finding", [](json& j) { j["checks"][0]["finding"] = json::object(); }},
      {"bad seal", [](json& j) { j["latestSeal"].erase("signature"); }},
      {"bad hold", [](json& j) { j["activeHolds"][0].erase("criteria"); }},
      {"check without detail", [](json& j) { j["checks"][1].erase("detail"); }},
  };
  for (const Bad& b : bad) {
    // A fresh copy for each case; otherwise the damage would add up and a later case could pass
    // because of an earlier change.
    json j = r.toJSON(JSONDateForm::secondsSince1970);
    b.change(j);
    EXPECT_THROW(ComplianceReport::fromJSON(j, JSONDateForm::secondsSince1970), DecodingError) << b.what;
  }
}

TEST(ComplianceReport, PlainTextWithSealFingerprintAndEveryOutcome) {
  // Remedies are printed for open checks only: the ones on the passed and the failed check must
  // not appear. The empty remedy of the second open check must not leave a line with a bare arrow.
  ComplianceReport r = report(
      {Check("Audit chain", true, Finding::chainIntact(1200), std::nullopt, std::string("never shown")),
       Check("Periodic control", Outcome::outstanding, Finding::neverControlled(), std::nullopt,
             std::string(checkRemedy::periodicControl)),
       Check("Second copy recorded", Outcome::outstanding, Finding::secondCopyMissing(), std::nullopt, std::string()),
       Check("Sealed pack digests", false, Finding::packDigestFailures("00000001.pack: differs"), std::nullopt,
             std::string("restore the pack"))},
      20971520, 5242880, sampleSeal(), std::string(64, 'f'),
      {"Germany — GoBD / HGB §257 / AO §147", "Switzerland — GeBüV / OR 957–958f"}, {sampleHold()});
  // The sizes are divided by 1048576, so 5242880 prints as 5.0 MB and 20971520 as 20.0 MB. Regimes
  // keep the order given. One failed check decides the closing line, although two others are open.
  const std::string expected =
      "Vellumbox compliance report\n"
      "============================================================\n"
      "Archive:        Muster AG  [A1B2C3]\n"
      "Generated:      2025-03-04T09:15:00Z\n"
      "Regimes:        Germany — GoBD / HGB §257 / AO §147, Switzerland — GeBüV / OR 957–958f\n"
      "Messages:       1204\n"
      "Attachments:    37\n"
      "Stored size:    5.0 MB of 20.0 MB original (25.0%)\n"
      "Chain head:     9f86d081884c7d65\n"
      "Latest seal:    #12 at 2025-03-01T18:00:00Z, 1200 entries\n"
      "Signing key:    SHA-256 ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff\n"
      "Active holds:   1\n"
      "Expiring ≤90d:  3\n"
      "\n"
      "Checks\n"
      "------------------------------------------------------------\n"
      "[PASS] Audit chain\n"
      "       Chain intact across 1200 entries\n"
      "[OPEN] Periodic control\n"
      "       No control has ever been recorded for this archive.\n"
      "       → Run and record one: vellumbox control <archive> --by <name>\n"
      "[OPEN] Second copy recorded\n"
      "       No second copy is recorded. An archive on one disk is one disk failure away from not existing.\n"
      "[FAIL] Sealed pack digests\n"
      "       00000001.pack: differs\n"
      "\n"
      "RESULT: at least one check failed — see above.";
  EXPECT_EQ(r.plainText(), expected);
}

TEST(ComplianceReport, PlainTextEmptyAndOutstandingForms) {
  // With an original size of 0 the size line says that nothing is stored, even though 500 stored
  // bytes were passed. The signing key line disappears without a fingerprint, while the seal line
  // stays and says "none".
  const std::string expectedEmpty =
      "Vellumbox compliance report\n"
      "============================================================\n"
      "Archive:        Muster AG  [A1B2C3]\n"
      "Generated:      2025-03-04T09:15:00Z\n"
      "Regimes:        \n"
      "Messages:       1204\n"
      "Attachments:    37\n"
      "Stored size:    nothing stored yet\n"
      "Chain head:     9f86d081884c7d65\n"
      "Latest seal:    none\n"
      "Active holds:   0\n"
      "Expiring ≤90d:  3\n"
      "\n"
      "Checks\n"
      "------------------------------------------------------------\n"
      "\n"
      "RESULT: all checks passed.";
  EXPECT_EQ(report({}, 0, 500, std::nullopt, std::nullopt, {}).plainText(), expectedEmpty);

  // A stored size of 0 with a positive original is a normal ratio, 0.0%, and not the "nothing
  // stored" case. The empty remedy of "b" again prints no arrow.
  std::string two = report({openCheck("a"), openCheck("b", std::string()), passedCheck("c")}, 1048576, 0).plainText();
  EXPECT_NE(two.find("Stored size:    0.0 MB of 1.0 MB original (0.0%)\n"), std::string::npos);
  EXPECT_TRUE(two.ends_with("[OPEN] a\n       open\n[OPEN] b\n       open\n[PASS] c\n       fine\n\n"
                            "RESULT: technically sound; 2 requirements outstanding — see OPEN above."));
  // The singular form of the closing line, used for exactly one open check.
  std::string one = report({openCheck("a")}).plainText();
  EXPECT_TRUE(one.ends_with("RESULT: technically sound; 1 requirement outstanding — see OPEN above."));
  // A detail with line feeds is inserted unchanged; rounding follows printf's "%.1f".
  Check multi("m", true, std::string("line 1\nline 2"), std::nullopt, std::nullopt);
  // One third, 33.33… percent, prints as 33.3. Later lines of a detail are not indented, because
  // the text goes in as it is.
  std::string text = report({multi}, 3 * 1048576, 1048576).plainText();
  EXPECT_NE(text.find("[PASS] m\n       line 1\nline 2\n"), std::string::npos);
  EXPECT_NE(text.find("Stored size:    1.0 MB of 3.0 MB original (33.3%)"), std::string::npos);
  EXPECT_EQ(text.find('\r'), std::string::npos);
  // The report ends without a line feed, so a caller that wants one has to add it.
  EXPECT_FALSE(text.ends_with("\n"));
}

TEST(CheckNames, NamesAndRemediesInFiveLanguages) {
  using L = ReportLanguage;
  EXPECT_EQ(Check::localisedName("Audit chain", L::german), "Protokollkette");
  for (L l : allReportLanguages) {
    // Names are looked up exactly. A different case or a trailing blank makes the name unknown,
    // and unknown names come back unchanged.
    EXPECT_EQ(Check::localisedName("audit chain", l), "audit chain");
    EXPECT_EQ(Check::localisedName("Audit chain ", l), "Audit chain ");
    EXPECT_EQ(Check::localisedName("Made up", l), "Made up");
    // A remedy that is not recognised for the check is returned as given, which keeps free text
    // usable.
    EXPECT_EQ(Check::localisedRemedy("Audit chain", "anything", l), "anything");
  }
  // This name is German to begin with, so English adds an explanation in brackets and German
  // leaves it alone.
  EXPECT_EQ(Check::localisedName("Verfahrensdokumentation", L::english), "Verfahrensdokumentation (procedural documentation)");
  EXPECT_EQ(Check::localisedName("Verfahrensdokumentation", L::german), "Verfahrensdokumentation");
  EXPECT_EQ(Check::localisedName("Duplicate copy (SEC 17a-4(f)(3)(iii))", L::spanish), "Copia duplicada (SEC 17a-4(f)(3)(iii))");

  // Every name is translated in every other language, except where the German name is the original.
  for (std::string_view name : Check::checkNames()) {
    // Skipped because its German form equals the name and its English form does not, which is the
    // reverse of what the loop expects.
    if (name == "Verfahrensdokumentation") continue;
    EXPECT_EQ(Check::localisedName(name, L::english), name);
    for (L l : {L::german, L::french, L::italian, L::spanish}) EXPECT_NE(Check::localisedName(name, l), name) << name;
  }

  const std::string capture(checkRemedy::continuousCapture);
  // The placeholder in angle brackets is translated as well, while the command and its options
  // stay as they must be typed.
  EXPECT_EQ(Check::localisedRemedy("Continuous capture", capture, L::german),
            "Die automatische Sammlung einschalten: vellumbox schedule <archiv> --every daily --at 03:00");
  EXPECT_EQ(Check::localisedRemedy("Continuous capture", "The collection keeps failing", L::german),
            "The collection keeps failing");
  // The remedies a check gives in a particular case are translated too, with the case's value.
  const std::string unreachable =
      checkRemedy::withValue(checkRemedy::authorityUnreachable, "https://tsa.example/%1?q=1");
  // The address contains "%1" on purpose: an inserted value must come out as it went in and not be
  // treated as a place to fill.
  EXPECT_EQ(unreachable, "The authority at https://tsa.example/%1?q=1 could not be reached when these seals were "
                         "written. Seal again once it is: vellumbox seal <archive>");
  // Only the finished English sentence is passed in, so the address has to be recovered from it
  // before it can go into the German one.
  EXPECT_EQ(Check::localisedRemedy("Trusted timestamps on seals", unreachable, L::german),
            "Die Zeitstempelstelle https://tsa.example/%1?q=1 war nicht erreichbar, als diese Siegel geschrieben "
            "wurden. Erneut siegeln, sobald sie es ist: vellumbox seal <archiv>");
  EXPECT_EQ(Check::localisedRemedy("Trusted timestamps on seals", unreachable, L::english), unreachable);
  // Remedies belong to a check name. The same sentence under another check is not recognised and
  // stays English.
  EXPECT_EQ(Check::localisedRemedy("Continuous capture", unreachable, L::german), unreachable);
  EXPECT_EQ(Check::localisedRemedy("Continuous capture", std::string(checkRemedy::captureFailing), L::spanish),
            "Compruebe por qu\u00e9 falla la ejecuci\u00f3n: vellumbox schedule <archivo> --status");
  // One extra full stop is enough to break the match, so changing an English remedy without its
  // lookup leaves it untranslated.
  EXPECT_EQ(Check::localisedRemedy("Continuous capture", std::string(checkRemedy::captureFailing) + ".", L::spanish),
            std::string(checkRemedy::captureFailing) + ".");
  int translated = 0;
  for (std::string_view name : Check::checkNames()) {
    auto standard = Check::standardRemedy(name);
    // Not each check has a standard remedy; those without one are skipped and not counted.
    if (!standard) continue;
    ++translated;
    EXPECT_EQ(Check::localisedRemedy(name, *standard, L::english), *standard);
    for (L l : {L::german, L::french, L::italian, L::spanish}) {
      std::string t = Check::localisedRemedy(name, *standard, l);
      EXPECT_NE(t, *standard) << name;
      // Texts shown by this build must not mention another platform's mechanisms in any of the
      // four translations.
      for (const char* foreign : {"Apple", "notari", "Developer ID", "macOS"})
        EXPECT_EQ(t.find(foreign), std::string::npos) << name;
    }
  }
  // Guards against an empty loop: if no standard remedies were found, the checks above would pass
  // without testing anything. Adding or removing one means changing this number.
  EXPECT_EQ(translated, 6);

  Check noRemedy("Periodic control", Outcome::outstanding, Finding::neverControlled(), std::nullopt, std::nullopt);
  // A missing remedy stays missing, even though this check has a standard one that could have been
  // used.
  for (L l : allReportLanguages) EXPECT_EQ(noRemedy.remedy(l), std::nullopt);
  Check withRemedy("Periodic control", Outcome::outstanding, Finding::neverControlled(), std::nullopt,
                   std::string(checkRemedy::periodicControl));
  // Here the check passes its own name and stored English text to the lookup, so callers just
  // choose the language.
  EXPECT_EQ(withRemedy.remedy(L::italian), "Eseguire un controllo e registrarlo: vellumbox control <archivio> --by <nome>");
  EXPECT_EQ(withRemedy.name(L::french), "Contrôle périodique");
}
