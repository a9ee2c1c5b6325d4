/*
 * These tests fix the rules that decide how long a message is kept: report language, the duties of
 * each regime, rule matching, reading of stored policies and the date arithmetic. A rule assigns a
 * message to a class, the policy combines that class's years with the minimums of its regimes and
 * default class, and the period is added to a start date. That start is the message date or the
 * end of a business or calendar year, depending on class and regimes. Expected dates are written
 * as UTC text, so the helpers convert in both directions.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "Compliance/ReportLanguage.h"
#include "Compliance/RetentionPolicy.h"
#include "Foundation/ISO8601.h"

using namespace vb;
using json = nlohmann::ordered_json;

namespace {

// A bad literal is reported without ending the test; the fallback date avoids reading an empty
// optional.
Date utc(const char* text) {
  auto d = iso8601::parseWholeSeconds(text);
  EXPECT_TRUE(d.has_value()) << text;
  return d.value_or(Date{});
}
std::string text(Date d) { return iso8601::formatWholeSeconds(d); }

// The month is set directly on the field and not through fromJSON, so a value such as 0 reaches
// the policy without being replaced by 12 first.
RetentionPolicy policyWith(std::set<ComplianceRegime> regimes, std::int64_t endMonth = 12) {
  RetentionPolicy p(std::move(regimes));
  p.financialYearEndMonth = endMonth;
  return p;
}

constexpr auto CH = ComplianceRegime::swissGeBueV;
constexpr auto DE = ComplianceRegime::germanGoBD;
constexpr auto EU = ComplianceRegime::euGDPR;
constexpr auto US = ComplianceRegime::secRule17a4;

}  // namespace

TEST(ReportLanguage, MatchingPickAndRawValues) {
  const std::pair<const char*, ReportLanguage> codes[] = {
      {"de-CH", ReportLanguage::german}, {"FR", ReportLanguage::french},  {"es_419", ReportLanguage::spanish},
      {"it", ReportLanguage::italian},   {"en-GB", ReportLanguage::english}, {"d", ReportLanguage::english},
      {"", ReportLanguage::english},     {"pt-BR", ReportLanguage::english}, {"deu", ReportLanguage::german},
      {"de\xCC\x81", ReportLanguage::english}};  // a combining mark makes the second character another one
  // The first two characters decide, whatever their case: "deu" gives German and "es_419" Spanish.
  // A code that is too short, empty or of an unsupported language falls back to English.
  for (auto [code, expected] : codes) EXPECT_EQ(reportLanguage::matching(code), expected) << code;

  // Texts are picked by position, with English first and German second. When the list is too short
  // for the language, as with three texts for Spanish, the first text is used, and an empty list
  // gives an empty string.
  EXPECT_EQ(reportLanguage::pick(ReportLanguage::spanish, {"a", "b", "c"}), "a");
  EXPECT_EQ(reportLanguage::pick(ReportLanguage::german, {"a", "b"}), "b");
  EXPECT_EQ(reportLanguage::pick(ReportLanguage::english, {"a", "b", "c", "d", "e"}), "a");
  EXPECT_EQ(reportLanguage::pick(ReportLanguage::italian, {}), "");

  // Raw values must match exactly; neither another case nor a language code is accepted, in
  // contrast to matching().
  EXPECT_EQ(fromRaw<ReportLanguage>("italian"), ReportLanguage::italian);
  EXPECT_EQ(fromRaw<ReportLanguage>("German"), std::nullopt);
  EXPECT_EQ(fromRaw<ReportLanguage>("de"), std::nullopt);
  for (ReportLanguage l : allReportLanguages) EXPECT_EQ(fromRaw<ReportLanguage>(rawValue(l)), l);

  EXPECT_EQ(reportLanguage::fromJSON(json::parse(R"("italian")")), ReportLanguage::italian);
  EXPECT_EQ(reportLanguage::toJSON(ReportLanguage::french).dump(), R"("french")");
  for (const char* bad : {R"("it")", R"("Italian")", "3", "null"})
    EXPECT_THROW(reportLanguage::fromJSON(json::parse(bad)), DecodingError) << bad;
}

TEST(ReportLanguage, CurrentFollowsTheUsersFirstSupportedLanguage) {
  // A null pointer stands for a variable that is not set.
  struct Case {
    const char* language;
    const char* lcAll;
    const char* lang;
    ReportLanguage expected;
  };
  const Case cases[] = {
      {nullptr, nullptr, nullptr, ReportLanguage::english},
      {nullptr, nullptr, "C", ReportLanguage::english},
      {nullptr, nullptr, "de_CH.UTF-8", ReportLanguage::german},
      {"fr_CH:de", nullptr, "de_CH.UTF-8", ReportLanguage::french},
      {":it:de", nullptr, "de_CH.UTF-8", ReportLanguage::italian},  // empty entries are no preference
      {"pt:fr_CH:de", nullptr, "de_CH.UTF-8", ReportLanguage::french},  // the first language the program speaks
      {"pt:en:de", nullptr, "de_CH.UTF-8", ReportLanguage::english},
      {"fr", nullptr, "C", ReportLanguage::english},                 // LANGUAGE counts only under a locale
      {nullptr, "it_IT.UTF-8", "de_CH.UTF-8", ReportLanguage::italian},
      {nullptr, nullptr, "pt_BR.UTF-8", ReportLanguage::english},
  };
  // In the row "pt:fr_CH:de", pt is skipped as unsupported, fr_CH gives French and de is not
  // reached. "pt:en:de" stops at en, so English there is a real match and not the fallback. The
  // row with it_IT shows that lcAll outranks lang.
  for (const Case& c : cases)
    EXPECT_EQ(reportLanguage::fromEnvironment(c.language, c.lcAll, nullptr, c.lang), c.expected)
        << (c.language ? c.language : "-") << " " << (c.lcAll ? c.lcAll : "-") << " " << (c.lang ? c.lang : "-");
}

TEST(ComplianceRegime, FactsLabelsAndRawValues) {
  EXPECT_EQ(fromRaw<ComplianceRegime>("ch-gebuev"), CH);
  // Stored identifiers are compared without trimming, case folding or transliteration.
  for (const char* bad : {"CH-GEBUEV", " ch-gebuev", "ch-gebüv"}) EXPECT_EQ(fromRaw<ComplianceRegime>(bad), std::nullopt);
  EXPECT_EQ(minimumRetentionYears(CH), 10);
  EXPECT_EQ(minimumRetentionYears(DE), 10);
  EXPECT_EQ(minimumRetentionYears(EU), 0);
  EXPECT_EQ(minimumRetentionYears(US), 6);
  // GDPR is the odd one out: it alone asks for erasure and alone does without WORM and
  // machine-readable export. The defaults that fromJSON derives from the regimes depend on this
  // split.
  for (auto r : allComplianceRegimes) {
    EXPECT_EQ(requiresWORM(r), r != EU);
    EXPECT_EQ(requiresErasure(r), r == EU);
    EXPECT_EQ(requiresMachineReadableExport(r), r != EU);
    EXPECT_EQ(requiresDuplicateCopy(r), r == US);
    EXPECT_EQ(label(r), label(r, ReportLanguage::english));
  }
  EXPECT_EQ(label(US, ReportLanguage::spanish), "EE. UU. — SEC Rule 17a-4 / FINRA 4511");
  EXPECT_EQ(label(EU, ReportLanguage::italian), "UE — GDPR (Art. 17 cancellazione)");
  EXPECT_EQ(label(EU, ReportLanguage::german), "EU — DSGVO (Art. 17 Löschung)");
  EXPECT_EQ(label(CH, ReportLanguage::french), "Suisse — GeBüV / OR 957–958f");
  EXPECT_EQ(label(DE), "Germany — GoBD / HGB §257 / AO §147");
  EXPECT_EQ(label(US, ReportLanguage::french), "États-Unis — SEC Rule 17a-4 / FINRA 4511");
  EXPECT_TRUE(std::string(notes(CH)).starts_with("Unveränderbarkeit"));
  EXPECT_EQ(fromRaw<DisposalPolicy>("manualApproval"), DisposalPolicy::manualApproval);
  EXPECT_EQ(fromRaw<DisposalPolicy>("manualapproval"), std::nullopt);
  EXPECT_EQ(label(DisposalPolicy::reportOnly), "Report only — never delete anything");
}

TEST(RetentionRule, MatchingAndSummary) {
  // The three lists are people, folders and subject words, in that order. A rule without criteria
  // matches nothing, because otherwise an unfinished rule would claim every message.
  RetentionRule rule{"r1", "Finance", "accounting", true, {}, {}, {}, false};
  EXPECT_TRUE(rule.isEmpty());
  EXPECT_FALSE(rule.matches("a@b.ch", "INBOX", "x", true));
  EXPECT_EQ(rule.summary(), "no criteria — matches nothing");

  rule.requiresAttachment = true;
  EXPECT_TRUE(rule.matches("", "", "", true));
  EXPECT_FALSE(rule.matches("", "", "", false));
  EXPECT_EQ(rule.summary(), "has an attachment");
  // Switching a rule off stops it from matching but leaves its summary unchanged, so the summary
  // alone doesn't show whether the rule is in force.
  rule.enabled = false;
  EXPECT_FALSE(rule.matches("", "", "", true));
  EXPECT_EQ(rule.summary(), "has an attachment");

  RetentionRule folders{"r2", "HR", "personnel", true, {}, {"Legal", "HR"}, {}, false};
  EXPECT_TRUE(folders.matches("", "HR/2023", "Holiday", false));
  // Entries within a list are alternatives, while different criteria must all hold. "HR/2023"
  // satisfies the folder list through "HR", yet the message fails until its subject also contains
  // "contract", in any case.
  folders.subjectContains = {"contract"};
  EXPECT_FALSE(folders.matches("", "HR/2023", "Holiday", false));
  EXPECT_TRUE(folders.matches("", "HR/2023", "New CONTRACT draft", false));

  RetentionRule caseless{"r3", "", "c", true, {}, {"FINANCE"}, {}, false};
  EXPECT_TRUE(caseless.matches("", "INBOX/finance/2024", "", false));
  // Folder entries are found anywhere in the path, not only as whole path parts: "fin" matches
  // inside "finance".
  caseless.folders = {"fin"};
  EXPECT_TRUE(caseless.matches("", "INBOX/finance/2024", "", false));

  // Case is ignored but diacritics are not, so "Müller" does not find "muller".
  RetentionRule diacritics{"r4", "", "c", true, {"Müller"}, {}, {}, false};
  EXPECT_FALSE(diacritics.matches("hans.muller@example.ch", "", "", false));
  EXPECT_TRUE(diacritics.matches("HANS MÜLLER <h@example.ch>", "", "", false));
  EXPECT_TRUE(diacritics.matches("Hans Mu\u0308ller", "", "", false));  // decomposed ü
  // The text does begin with the code points M and u, but the u forms one character with the
  // following mark. The search must compare whole characters, or "Mu" would wrongly match "Mü".
  RetentionRule plainU{"r5", "", "c", true, {"Mu"}, {}, {}, false};
  EXPECT_FALSE(plainU.matches("Hans Mu\u0308ller", "", "", false));

  // A blank entry makes the rule non-empty but must never match. An ordinary substring search
  // finds an empty string everywhere, so it has to be excluded explicitly.
  RetentionRule onlyEmpty{"r6", "", "c", true, {""}, {}, {}, false};
  EXPECT_FALSE(onlyEmpty.isEmpty());
  EXPECT_FALSE(onlyEmpty.matches("anyone", "INBOX", "subject", true));

  // The summary names the folder first although people come first in the rule; alternatives are
  // joined with "or" and criteria with commas.
  RetentionRule described{"r7", "", "c", true, {"bank", "tax"}, {"Finance"}, {}, true};
  EXPECT_EQ(described.summary(), "mailbox contains Finance, anyone matching bank or tax, has an attachment");
}

TEST(RetentionClassAndRule, StoredFormsRequireEveryKey) {
  EXPECT_EQ(RetentionClass::businessCorrespondence().toJSON().dump(),
            R"({"identifier":"business","label":"Business correspondence","years":10,"fromEndOfBusinessYear":true})");
  const auto& builtIn = RetentionClass::builtIn();
  ASSERT_EQ(builtIn.size(), 5u);
  const char* ids[] = {"business", "accounting", "contract", "personnel", "transient"};
  // Only the last class, "transient", is short and counts from the message date; the other four
  // run ten years from a year end.
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(builtIn[i].identifier, ids[i]);
    EXPECT_EQ(builtIn[i].fromEndOfBusinessYear, i != 4);
    EXPECT_EQ(builtIn[i].years, i == 4 ? 1 : 10);
  }

  // Every list holds a different value and both flags are true, so swapped or dropped fields would
  // break the comparison.
  RetentionRule rule{"id", "n", "contract", true, {"a"}, {"b"}, {"c"}, true};
  EXPECT_EQ(RetentionRule::fromJSON(rule.toJSON()), rule);
  RetentionRule composed = rule;
  composed.name = "Caf\u00e9";
  RetentionRule decomposed = rule;
  decomposed.name = "Cafe\u0301";
  EXPECT_EQ(composed, decomposed);
  EXPECT_EQ(std::hash<RetentionRule>{}(composed), std::hash<RetentionRule>{}(decomposed));
  // These two classes share years and counting mode, so the hash has to include their text to tell
  // them apart.
  EXPECT_NE(std::hash<RetentionClass>{}(RetentionClass::contract()), std::hash<RetentionClass>{}(RetentionClass::personnel()));
  // Rules and classes have no defaults: a missing key is an error here, whereas a policy fills in
  // its own missing keys.
  json noAttachment = rule.toJSON();
  noAttachment.erase("requiresAttachment");
  EXPECT_THROW(RetentionRule::fromJSON(noAttachment), DecodingError);
  json cls = RetentionClass::transient().toJSON();
  cls.erase("fromEndOfBusinessYear");
  EXPECT_THROW(RetentionClass::fromJSON(cls), DecodingError);
  cls = RetentionClass::transient().toJSON();
  cls["years"] = nullptr;
  EXPECT_THROW(RetentionClass::fromJSON(cls), DecodingError);
}

TEST(RetentionPolicy, ReadsDefaultsFromPartialJSON) {
  // An empty object yields a complete policy, so each default is visible here.
  RetentionPolicy p = RetentionPolicy::fromJSON(json::object());
  EXPECT_EQ(p.regimes, std::set<ComplianceRegime>{CH});
  EXPECT_EQ(p.defaultClass, RetentionClass::businessCorrespondence());
  EXPECT_EQ(p.classes, RetentionClass::builtIn());
  EXPECT_FALSE(p.cryptoShreddingEnabled);
  EXPECT_TRUE(p.wormEnforcement);
  EXPECT_EQ(p.sealEveryEntries, 1000);
  EXPECT_EQ(p.disposalPolicy, DisposalPolicy::reportOnly);
  EXPECT_TRUE(p.rules.empty());
  EXPECT_TRUE(p.indexAttachmentText);
  EXPECT_EQ(p.financialYearEndMonth, 12);
  // The summary has six lines at minimum. The lines for classification rules and for the duplicate
  // copy are missing because there are no rules and the regime doesn't require a copy.
  EXPECT_EQ(p.summary(), (std::vector<std::string>{
                             "Regimes: Switzerland — GeBüV / OR 957–958f",
                             "Minimum retention: 10 years, counted from the end of the financial year (ends in December)",
                             "WORM enforcement: on",
                             "Crypto-shredding for erasure requests: off",
                             "Disposal: Report only — never delete anything",
                             "Nothing is ever deleted on a schedule — there is no automatic disposal in any setting.",
                         }));

  // Missing switches take their defaults from the regimes just read: GDPR requires erasure and no
  // WORM, so shredding is on and enforcement off. A value that is present overrides this, as the
  // explicit false shows.
  auto gdpr = RetentionPolicy::fromJSON(json::parse(R"({"regimes":["eu-gdpr"]})"));
  EXPECT_TRUE(gdpr.cryptoShreddingEnabled);
  EXPECT_FALSE(gdpr.wormEnforcement);
  EXPECT_FALSE(RetentionPolicy::fromJSON(json::parse(R"({"regimes":["eu-gdpr"],"cryptoShreddingEnabled":false})"))
                   .cryptoShreddingEnabled);
  // In a policy, null is treated like a missing key.
  auto nulls = RetentionPolicy::fromJSON(json::parse(R"({"regimes":null,"classes":null,"sealEveryEntries":null})"));
  EXPECT_EQ(nulls.regimes, std::set<ComplianceRegime>{CH});
  EXPECT_EQ(nulls.classes.size(), 5u);

  // Months outside 1 to 12 are replaced by 12 and not rejected; only a wrong JSON type, such as
  // the string "6" further down, is an error.
  const std::pair<const char*, std::int64_t> months[] = {{"0", 12}, {"13", 12}, {"-1", 12}, {"6", 6}, {"12", 12}, {"1", 1}};
  for (auto [stored, expected] : months)
    EXPECT_EQ(RetentionPolicy::fromJSON(json::parse(std::string(R"({"financialYearEndMonth":)") + stored + "}"))
                  .financialYearEndMonth,
              expected)
        << stored;

  // An empty list is a choice of its own and is kept, unlike null, which brings back the default
  // regimes or classes.
  auto empties = RetentionPolicy::fromJSON(json::parse(R"({"regimes":[],"classes":[],"sealEveryEntries":-5})"));
  EXPECT_TRUE(empties.regimes.empty());
  EXPECT_TRUE(empties.classes.empty());
  EXPECT_EQ(empties.sealEveryEntries, -5);  // kept as stored …
  EXPECT_EQ(empties.effectiveSealInterval(), 1);  // … and used as 1
  EXPECT_EQ(empties.summary().front(), "Regimes: none");

  // A single fault rejects the whole policy: a valid first regime doesn't rescue an unknown second
  // one, and a rule without its keys fails although the policy itself tolerates missing keys.
  for (const char* bad : {R"({"regimes":["ch-gebuev","xx"]})", R"({"regimes":"ch-gebuev"})",
                          R"({"disposalPolicy":"never"})", R"({"wormEnforcement":1})", R"({"rules":[{}]})",
                          R"({"financialYearEndMonth":"6"})", R"({"sealEveryEntries":1.5})", R"([])"})
    EXPECT_THROW(RetentionPolicy::fromJSON(json::parse(bad)), DecodingError) << bad;

  // The first faulty key in reading order is the one reported.
  try {
    // "rules" comes first in the text, but the policy reads "regimes" first, so the order of
    // reading decides which error is reported. An unknown name of the right JSON type counts as
    // corrupted data.
    RetentionPolicy::fromJSON(json::parse(R"({"rules":5,"regimes":["nope"]})"));
    FAIL();
  } catch (const DecodingError& e) {
    EXPECT_EQ(e.codingPath, "regimes[0]");
    EXPECT_EQ(e.kind, DecodingError::Kind::dataCorrupted);
  }

  RetentionPolicy full({CH, DE, EU, US});
  full.rules.push_back({"r", "n", "contract", true, {"x"}, {}, {}, false});
  full.financialYearEndMonth = 6;
  full.disposalPolicy = DisposalPolicy::manualApproval;
  // Going through text and back shows that the stored form survives serialisation, not just the
  // JSON object in memory.
  RetentionPolicy back = RetentionPolicy::fromJSON(json::parse(full.toJSON().dump()));
  EXPECT_EQ(back.regimes, full.regimes);
  EXPECT_EQ(back.rules, full.rules);
  EXPECT_EQ(back.financialYearEndMonth, 6);
  EXPECT_EQ(back.disposalPolicy, DisposalPolicy::manualApproval);
  EXPECT_EQ(back.summary(), full.summary());
  // The labels are listed alphabetically, not in the order given to the constructor. Indexes 6 and
  // 7 are the optional lines that follow the six fixed ones.
  auto lines = full.summary();
  EXPECT_EQ(lines[0], "Regimes: EU — GDPR (Art. 17 erasure), Germany — GoBD / HGB §257 / AO §147, "
                      "Switzerland — GeBüV / OR 957–958f, USA — SEC Rule 17a-4 / FINRA 4511");
  EXPECT_EQ(lines[6], "Classification rules: 1");
  EXPECT_EQ(lines[7], "SEC 17a-4 requires a duplicate copy on separate media — configure a mirror target.");
}

TEST(RetentionPolicy, YearsClassificationAndChanges) {
  // The minimum is the largest of the regimes' figures and the default class's years, and at least
  // 0. For US that is max(6, 10) = 10, for EU with the transient default max(0, 1) = 1, and for -3
  // without regimes 0.
  RetentionPolicy us({US});
  EXPECT_EQ(us.minimumYears(), 10);
  RetentionPolicy eu({EU}, RetentionClass::transient());
  EXPECT_EQ(eu.minimumYears(), 1);
  RetentionPolicy none({}, RetentionClass{"neg", "Negative", -3, true});
  EXPECT_EQ(none.minimumYears(), 0);
  EXPECT_EQ(none.years(), 0);

  // Each regime's minimum raises a short class (a 1-year default leaves the regime's figure).
  const std::pair<ComplianceRegime, std::int64_t> minimums[] = {{CH, 10}, {DE, 10}, {EU, 3}, {US, 6}};
  for (auto [regime, expected] : minimums) {
    // With a three-year class and a one-year default, US gives max(3, 6, 1) = 6, while EU gives
    // max(3, 0, 1) = 3, the class's own figure.
    RetentionPolicy p({regime}, RetentionClass::transient());
    EXPECT_EQ(p.years(RetentionClass{"memo", "Memo", 3, true}), expected) << rawValue(regime);
  }

  // The minimum of 10 raises the three-year class but leaves 30 alone. The identifier "transient"
  // is exempt from it, whatever the class's counting flag says, which is why 0 and even -4 come
  // back unchanged.
  RetentionPolicy ch({CH});
  EXPECT_EQ(ch.years(RetentionClass::transient()), 1);
  EXPECT_EQ(ch.years(RetentionClass{"memo", "Memo", 3, true}), 10);
  EXPECT_EQ(ch.years(RetentionClass{"legal", "Legal", 30, true}), 30);
  EXPECT_EQ(ch.years(RetentionClass{"transient", "T", 0, true}), 0);
  EXPECT_EQ(ch.years(RetentionClass{"transient", "T", -4, false}), -4);  // its own, as written

  // Both rules match INBOX, but the first names a class the policy doesn't have. It is passed
  // over, so the second decides; a message that no rule matches gets the default class.
  ch.rules = {{"a", "missing class", "nowhere", true, {}, {"INBOX"}, {}, false},
              {"b", "contracts", "contract", true, {}, {"INBOX"}, {}, false}};
  EXPECT_EQ(ch.classify("", "INBOX", "", false), RetentionClass::contract());
  EXPECT_EQ(ch.classify("", "Sent", "", false), RetentionClass::businessCorrespondence());
  EXPECT_EQ(ch.retentionClass("transient"), RetentionClass::transient());
  // Lookup searches the list of classes only, so a default class that is not in the list isn't
  // found by its identifier.
  RetentionPolicy custom({CH}, RetentionClass{"own", "Own", 12, true}, {});
  EXPECT_EQ(custom.retentionClass("own"), std::nullopt);

  // New rules and another seal interval don't count as moving dates. Classes are compared as a
  // whole, so even a changed label does, and so does an added regime.
  RetentionPolicy before({CH});
  RetentionPolicy after = before;
  after.rules.push_back({"x", "x", "contract", true, {"a"}, {}, {}, false});
  after.sealEveryEntries = 5;
  EXPECT_FALSE(after.movesRetentionDates(before));
  after.classes[1].label = "Renamed";
  EXPECT_TRUE(after.movesRetentionDates(before));
  RetentionPolicy withGoBD({CH, DE});
  EXPECT_TRUE(withGoBD.movesRetentionDates(before));

  // CH counts from the business year and DE from the calendar year. With both, the later end
  // applies; when both end in December the wording merges them. A month of 0 is read as December.
  EXPECT_EQ(policyWith({CH, DE}, 6).countingDescription(),
            "counted from the end of the financial year (ends in June) or of the calendar year, whichever is later");
  EXPECT_EQ(policyWith({CH, DE}, 12).countingDescription(),
            "counted from the end of the year (financial and calendar year both end in December)");
  EXPECT_EQ(policyWith({DE}, 6).countingDescription(), "counted from the end of the calendar year");
  EXPECT_EQ(policyWith({CH}, 0).countingDescription(), "counted from the end of the financial year (ends in December)");
}

TEST(RetentionPeriods, EndOfMonth) {
  // 2024 is a leap year but 2100 is not, because century years need to be divisible by 400. Month
  // 13 of 2020 carries over into January 2021.
  EXPECT_EQ(text(RetentionPolicy::endOfMonth(2, 2024)), "2024-02-29T23:59:59Z");
  EXPECT_EQ(text(RetentionPolicy::endOfMonth(2, 2023)), "2023-02-28T23:59:59Z");
  EXPECT_EQ(text(RetentionPolicy::endOfMonth(4, 2021)), "2021-04-30T23:59:59Z");
  EXPECT_EQ(text(RetentionPolicy::endOfMonth(12, 2020)), "2020-12-31T23:59:59Z");
  EXPECT_EQ(text(RetentionPolicy::endOfMonth(2, 2100)), "2100-02-28T23:59:59Z");
  EXPECT_EQ(text(RetentionPolicy::endOfMonth(13, 2020)), "2021-01-31T23:59:59Z");
  // The Gregorian calendar before its introduction too, far into the past.
  EXPECT_EQ(text(RetentionPolicy::endOfMonth(12, 1000)), "1000-12-31T23:59:59Z");
  // 1500 was a leap year in the Julian calendar, so 28 February shows that Gregorian rules are
  // applied throughout.
  EXPECT_EQ(text(RetentionPolicy::endOfMonth(2, 1500)), "1500-02-28T23:59:59Z");
  // Compared as seconds, which a double still holds exactly at this distance.
  EXPECT_EQ(RetentionPolicy::endOfMonth(12, -500000).secondsSince1970,
            static_cast<double>(*iso8601::secondsFromCivil(-500000, 12, 31, 23, 59, 59)));
}

TEST(RetentionPeriods, ExpiryTable) {
  const auto business = RetentionClass::businessCorrespondence();
  const auto transient = RetentionClass::transient();
  struct Case {
    std::set<ComplianceRegime> regimes;
    std::int64_t endMonth;
    const char* messageDate;
    // Without a class, the policy's default applies, which is ten years from the year end here.
    std::optional<RetentionClass> cls;
    const char* start;
    RetentionPolicy::PeriodBasis basis;
    const char* expiry;
  };
  using B = RetentionPolicy::PeriodBasis;
  // With a June year end, a message of 15 March 2020 belongs to the year ending 30 June 2020, one
  // of 15 September to the year ending 30 June 2021. Adding DE moves only the first, since 31
  // December 2020 is later than June 2020 but earlier than June 2021. The years are then added to
  // that start, and 29 February is pulled back to the 28th if the target year has no such day.
  const Case cases[] = {
      {{CH}, 12, "2020-03-15T10:00:00Z", business, "2020-12-31T23:59:59Z", B::financialYear, "2030-12-31T23:59:59Z"},
      {{CH}, 6, "2020-03-15T10:00:00Z", business, "2020-06-30T23:59:59Z", B::financialYear, "2030-06-30T23:59:59Z"},
      {{CH, DE}, 6, "2020-03-15T10:00:00Z", business, "2020-12-31T23:59:59Z", B::calendarYear, "2030-12-31T23:59:59Z"},
      {{CH}, 6, "2020-09-15T10:00:00Z", business, "2021-06-30T23:59:59Z", B::financialYear, "2031-06-30T23:59:59Z"},
      {{CH, DE}, 6, "2020-09-15T10:00:00Z", business, "2021-06-30T23:59:59Z", B::financialYear, "2031-06-30T23:59:59Z"},
      {{CH}, 12, "2020-03-15T10:00:00Z", transient, "2020-03-15T10:00:00Z", B::messageDate, "2021-03-15T10:00:00Z"},
      {{DE}, 12, "2020-03-15T10:00:00Z", std::nullopt, "2020-12-31T23:59:59Z", B::calendarYear, "2030-12-31T23:59:59Z"},
      // Business years ending in February.
      {{CH}, 2, "2020-01-10T12:00:00Z", business, "2020-02-29T23:59:59Z", B::financialYear, "2030-02-28T23:59:59Z"},
      {{CH}, 2, "2020-03-10T12:00:00Z", business, "2021-02-28T23:59:59Z", B::financialYear, "2031-02-28T23:59:59Z"},
      // 29 February counted from the message date.
      {{CH}, 12, "2020-02-29T12:00:00Z", transient, "2020-02-29T12:00:00Z", B::messageDate, "2021-02-28T12:00:00Z"},
      // Near midnight: Zurich is already in 2021, UTC still in 2020.
      {{CH}, 12, "2020-12-31T23:30:00Z", business, "2021-12-31T23:59:59Z", B::financialYear, "2031-12-31T23:59:59Z"},
      {{DE}, 12, "2020-12-31T23:30:00Z", business, "2021-12-31T23:59:59Z", B::calendarYear, "2031-12-31T23:59:59Z"},
      {{US}, 12, "2020-12-31T23:30:00Z", business, "2020-12-31T23:59:59Z", B::calendarYear, "2030-12-31T23:59:59Z"},
      // Summer time in Zurich: 30 June 22:30 UTC is already July there.
      {{CH}, 6, "2020-06-30T22:30:00Z", business, "2021-06-30T23:59:59Z", B::financialYear, "2031-06-30T23:59:59Z"},
      // No regimes: calendar year in UTC, no minimum beyond the class.
      {{}, 6, "2020-03-15T10:00:00Z", business, "2020-12-31T23:59:59Z", B::calendarYear, "2030-12-31T23:59:59Z"},
      // Both regimes, business year in December: basis financialYear, same instant as the calendar year.
      {{CH, DE}, 12, "2020-03-15T10:00:00Z", business, "2020-12-31T23:59:59Z", B::financialYear, "2030-12-31T23:59:59Z"},
      // A class named "transient" that counts from the year end keeps its own years.
      {{CH}, 12, "2020-03-15T10:00:00Z", RetentionClass{"transient", "T", 2, true}, "2020-12-31T23:59:59Z",
       B::financialYear, "2022-12-31T23:59:59Z"},
      // Each regime's minimum applies to a short class: GDPR has none.
      {{EU}, 12, "2020-03-15T10:00:00Z", RetentionClass{"memo", "M", 3, true}, "2020-12-31T23:59:59Z", B::calendarYear,
       "2030-12-31T23:59:59Z"},
  };
  for (const Case& c : cases) {
    RetentionPolicy p = policyWith(c.regimes, c.endMonth);
    Date d = utc(c.messageDate);
    // The regime's time zone decides which year a message falls into: 23:30 UTC on 31 December is
    // 00:30 on 1 January in Zurich. The end of the period is still expressed as 23:59:59 UTC.
    auto start = p.periodStart(d, c.cls);
    EXPECT_EQ(text(start.date), c.start) << c.messageDate << " month " << c.endMonth;
    EXPECT_EQ(start.basis, c.basis) << c.messageDate << " month " << c.endMonth;
    // Passing the message date as ingest date too keeps the ingest limit from affecting the table.
    EXPECT_EQ(text(p.expiryDate(d, d, c.cls)), c.expiry) << c.messageDate << " month " << c.endMonth;
  }

  // GDPR alone with a 3-year class under a 1-year default: no regime minimum.
  RetentionPolicy gdpr({EU}, RetentionClass::transient());
  EXPECT_EQ(text(gdpr.expiryDate(utc("2020-03-15T10:00:00Z"), utc("2020-03-15T10:00:00Z"),
                                 RetentionClass{"memo", "M", 3, true})),
            "2023-12-31T23:59:59Z");
  // US: the six-year minimum.
  RetentionPolicy us({US}, RetentionClass::transient());
  EXPECT_EQ(text(us.expiryDate(utc("2020-03-15T10:00:00Z"), utc("2020-03-15T10:00:00Z"),
                               RetentionClass{"memo", "M", 3, true})),
            "2026-12-31T23:59:59Z");
}

TEST(RetentionPeriods, CountingDateAndAbsurdValues) {
  RetentionPolicy p({CH});
  const auto transient = RetentionClass::transient();
  // A date after the ingest counts from the ingest; the fraction of a second survives.
  Date ingest = utc("2020-03-15T10:00:00Z").addingSeconds(0.25);
  EXPECT_EQ(p.expiryDate(utc("2024-01-01T00:00:00Z"), ingest, transient).secondsSince1970,
            utc("2021-03-15T10:00:00Z").secondsSince1970 + 0.25);
  // NaN compares false with everything, so an ordinary "later than ingest" check would let it
  // through; the ingest date must be used instead. The text form drops the fraction.
  EXPECT_EQ(text(p.expiryDate(Date{std::nan("")}, ingest, transient)), "2021-03-15T10:00:00Z");

  // Negative years are raised to the policy's minimum, except a transient class's own.
  RetentionPolicy none({}, RetentionClass{"neg", "N", -5, false}, {});
  Date d = utc("2020-03-15T10:00:00Z");
  EXPECT_EQ(none.expiryDate(d, d), d);
  EXPECT_EQ(text(none.expiryDate(d, d, RetentionClass{"transient", "T", -2, false})), "2018-03-15T10:00:00Z");

  // A date long before the common era is counted from as it stands.
  const Date ancient = Date::fromSecondsSince1970(static_cast<double>(*iso8601::secondsFromCivil(-3000, 6, 15, 10, 0, 0)));
  EXPECT_EQ(none.expiryDate(ancient, d, RetentionClass{"transient", "T", 2, false}).secondsSince1970,
            static_cast<double>(*iso8601::secondsFromCivil(-2998, 6, 15, 10, 0, 0)));

  // Absurd years are held at the end of year 9999 instead of wrapping.
  for (std::int64_t years : {std::int64_t{100000}, INT64_MAX}) {
    EXPECT_EQ(text(p.expiryDate(d, d, RetentionClass{"big", "B", years, true})), "9999-12-31T23:59:59Z");
    EXPECT_EQ(text(p.expiryDate(d, d, RetentionClass{"transient", "B", years, false})), "9999-03-15T10:00:00Z");
  }
  // Carrying the excess months into the year could overflow as well, so both arguments are tested
  // at their limit together.
  EXPECT_EQ(text(RetentionPolicy::endOfMonth(INT64_MAX, INT64_MAX)), "9999-12-31T23:59:59Z");
}
