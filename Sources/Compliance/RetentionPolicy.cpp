/*
 * Turns an archive's regimes, retention classes and classification rules into decisions: which
 * class a message falls in, how many years it is kept, and the wording shown to people. A
 * message's participants, folder and subject go into classify, which tries the rules in order;
 * each rule folds its patterns and the text to one form before searching. The class found goes to
 * years, which raises it to the minimum drawn from the regimes and the default class. The
 * per-regime facts also supply the constructor's defaults for crypto-shredding and WORM
 * enforcement. Equality and hashing cover the same fields and have to be changed together.
 */
#include "Compliance/RetentionPolicy.h"

#include <unicode/unistr.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <cstdlib>

#include "Compliance/CanonicalText.h"
#include "Compliance/ComplianceJSON.h"
#include "Foundation/Unicode.h"

namespace vb {

// ---------------------------------------------------------------------------------------
// Regimes

std::string_view rawValue(ComplianceRegime regime) {
  switch (regime) {
    case ComplianceRegime::swissGeBueV: return "ch-gebuev";
    case ComplianceRegime::germanGoBD: return "de-gobd";
    case ComplianceRegime::euGDPR: return "eu-gdpr";
    case ComplianceRegime::secRule17a4: return "us-sec-17a4";
  }
  // Reached only by a value that is none of the enumerators, such as one cast from a bad integer;
  // the switch has no default, so compilers can warn when a new regime is left out.
  return "ch-gebuev";
}

// Searches the output of rawValue instead of keeping a second table, so writing and reading cannot
// drift apart. The comparison is by exact bytes: "de-gobd" is found, "DE-GOBD" gives nullopt.
template <>
std::optional<ComplianceRegime> fromRaw<ComplianceRegime>(std::string_view text) {
  for (ComplianceRegime r : allComplianceRegimes)
    if (rawValue(r) == text) return r;
  return std::nullopt;
}

std::int64_t minimumRetentionYears(ComplianceRegime regime) {
  // Indexed by the enumerator's position, so the order must follow the enum: GeBüV 10, GoBD 10,
  // GDPR 0, SEC 6. A regime added or moved in the enum needs the same change here, or it reads
  // another regime's years or runs past the end.
  static constexpr std::int64_t table[] = {10, 10, 0, 6};
  return table[static_cast<int>(regime)];
}

// The direction of these four tests decides what a newly added regime gets: WORM and
// machine-readable export apply to everything except GDPR, while erasure and the duplicate copy
// apply only to the one regime named.
bool requiresWORM(ComplianceRegime regime) { return regime != ComplianceRegime::euGDPR; }
bool requiresErasure(ComplianceRegime regime) { return regime == ComplianceRegime::euGDPR; }
bool requiresDuplicateCopy(ComplianceRegime regime) { return regime == ComplianceRegime::secRule17a4; }
bool requiresMachineReadableExport(ComplianceRegime regime) { return regime != ComplianceRegime::euGDPR; }

// The strings in each list run English, German, French, Italian, Spanish, and a new entry has to
// keep that order. The legal references after the dash are the same in every language.
std::string label(ComplianceRegime regime, ReportLanguage language) {
  using reportLanguage::pick;
  switch (regime) {
    case ComplianceRegime::swissGeBueV:
      return pick(language, {"Switzerland", "Schweiz", "Suisse", "Svizzera", "Suiza"}) +
             " \u2014 GeB\u00fcV / OR 957\u2013958f";
    case ComplianceRegime::germanGoBD:
      return pick(language, {"Germany", "Deutschland", "Allemagne", "Germania", "Alemania"}) +
             " \u2014 GoBD / HGB \u00a7257 / AO \u00a7147";
    case ComplianceRegime::euGDPR:
      return pick(language, {"EU", "EU", "UE", "UE", "UE"}) + " \u2014 " +
             pick(language, {"GDPR", "DSGVO", "RGPD", "GDPR", "RGPD"}) + " (Art. 17 " +
             pick(language, {"erasure", "L\u00f6schung", "effacement", "cancellazione", "supresi\u00f3n"}) + ")";
    case ComplianceRegime::secRule17a4:
      return pick(language, {"USA", "USA", "\u00c9tats-Unis", "Stati Uniti", "EE. UU."}) +
             " \u2014 SEC Rule 17a-4 / FINRA 4511";
  }
  return {};
}

// The view points at string literals, so it stays valid for the whole run and callers need not
// copy it.
std::string_view notes(ComplianceRegime regime) {
  switch (regime) {
    case ComplianceRegime::swissGeBueV:
      return "Unver\u00e4nderbarkeit, Integrit\u00e4tsnachweis und Lesbarkeit \u00fcber 10 Jahre; Aufbewahrung auf "
             "unver\u00e4nderbaren Datentr\u00e4gern oder mit gleichwertigem technischem Schutz (GeB\u00fcV Art. 9).";
    case ComplianceRegime::germanGoBD:
      return "Nachvollziehbarkeit, Vollst\u00e4ndigkeit, Unver\u00e4nderbarkeit und maschinelle Auswertbarkeit; "
             "Verfahrensdokumentation erforderlich.";
    case ComplianceRegime::euGDPR:
      return "Selective erasure of personal data must remain possible without destroying the integrity of the "
             "remaining record set.";
    case ComplianceRegime::secRule17a4:
      return "WORM storage, duplicate copy stored separately, downloadable index, and access for the designated "
             "examining authority.";
  }
  return {};
}

// Anything other than reportOnly is written as "manualApproval", so a third policy would need its
// own branch here before fromRaw could tell it apart.
std::string_view rawValue(DisposalPolicy policy) {
  return policy == DisposalPolicy::reportOnly ? "reportOnly" : "manualApproval";
}

template <>
std::optional<DisposalPolicy> fromRaw<DisposalPolicy>(std::string_view text) {
  for (DisposalPolicy p : allDisposalPolicies)
    if (rawValue(p) == text) return p;
  return std::nullopt;
}

std::string_view label(DisposalPolicy policy) {
  return policy == DisposalPolicy::reportOnly ? "Report only \u2014 never delete anything"
                                              : "Allow manual disposal after review";
}

std::string_view explanation(DisposalPolicy policy) {
  return policy == DisposalPolicy::reportOnly
             ? "Expired messages are listed so you can see what is past its period. Nothing is ever deleted, by this "
               "app or on a schedule."
             : "Expired messages can be disposed of, but only by a person who reviews the list and types a "
               "confirmation. There is no scheduled or automatic disposal in any configuration.";
}

// ---------------------------------------------------------------------------------------
// Classes

namespace {
using canonicaltext::textsEqual;
}  // namespace

// Built on first use rather than at program start, so these classes can serve as default arguments
// of the RetentionPolicy constructor even while other static objects are being initialized. C++
// makes this first construction thread-safe, and the reference stays valid afterwards.
const RetentionClass& RetentionClass::businessCorrespondence() {
  static const RetentionClass c{"business", "Business correspondence", 10, true};
  return c;
}
const RetentionClass& RetentionClass::accountingRecord() {
  static const RetentionClass c{"accounting", "Accounting voucher", 10, true};
  return c;
}
const RetentionClass& RetentionClass::contract() {
  static const RetentionClass c{"contract", "Contract", 10, true};
  return c;
}
const RetentionClass& RetentionClass::personnel() {
  static const RetentionClass c{"personnel", "Personnel record", 10, true};
  return c;
}
// The only built-in class that is not counted from the end of the business year, and the one whose
// identifier years() exempts from the minimum; changing the identifier here would end that
// exemption.
const RetentionClass& RetentionClass::transient() {
  static const RetentionClass c{"transient", "Transient / no statutory duty", 1, false};
  return c;
}
// Holds copies of the five classes, in the order that retentionClass searches when a policy uses
// this list.
const std::vector<RetentionClass>& RetentionClass::builtIn() {
  static const std::vector<RetentionClass> all{businessCorrespondence(), accountingRecord(), contract(), personnel(),
                                               transient()};
  return all;
}

bool operator==(const RetentionClass& a, const RetentionClass& b) {
  return unicode::canonicallyEqual(a.identifier, b.identifier) && unicode::canonicallyEqual(a.label, b.label) &&
         a.years == b.years && a.fromEndOfBusinessYear == b.fromEndOfBusinessYear;
}

// ---------------------------------------------------------------------------------------
// Rules

namespace {

// Turkish and Azeri dotted/dotless i, when the user's locale is one of them.
bool turkicLocale() {
  // The first variable that is set and not empty decides alone, in the POSIX order of precedence:
  // with LC_ALL=en_US and LANG=tr_TR the answer is false.
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* v = std::getenv(name);
    if (v && *v) {
      // Two letters are enough for the language: "tr_TR.UTF-8" becomes "tr". A shorter value such
      // as "C" is harmless, because substr stops at the end of the text.
      std::string prefix = unicode::asciiLowercased(std::string_view(v).substr(0, 2));
      return prefix == "tr" || prefix == "az";
    }
  }
  return false;
}

// Case folded and composed, so that letter case is ignored and diacritics still count.
std::string foldedForSearch(std::string_view text, bool turkic) {
  icu::UnicodeString s = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  // The default folding turns "I" into "i"; the Turkic one turns "I" into dotless "ı" and "İ" into
  // "i". Both are full foldings that can lengthen the text: "ß" becomes "ss", so "STRASSE" finds
  // "Straße".
  s.foldCase(turkic ? U_FOLD_CASE_EXCLUDE_SPECIAL_I : U_FOLD_CASE_DEFAULT);
  std::string out;
  s.toUTF8String(out);
  // Composed after folding, so that "u" plus a combining diaeresis and the single character "ü"
  // give the same bytes and a plain byte search can compare them.
  return unicode::nfc(out);
}

// True as soon as one pattern is found. The value is folded once and each pattern when its turn
// comes, both with the same turkic flag, since mixing the two foldings would lose matches on the
// letter i.
bool anyFound(const std::vector<std::string>& patterns, std::string_view value, bool turkic) {
  const std::string haystack = foldedForSearch(value, turkic);
  for (const std::string& p : patterns) {
    // A search for an empty string succeeds at position 0, so without this skip a blank pattern
    // would match every message.
    if (p.empty()) continue;
    const std::string needle = foldedForSearch(p, turkic);
    if (needle.empty()) continue;
    std::size_t pos = haystack.find(needle);
    while (pos != std::string::npos) {
      // A match must not end just before a combining mark that belongs to its last letter
      // ("u" is not found in "u\u0308"), so diacritics stay significant.
      std::size_t end = pos + needle.size();
      // Looks at the one character after the match; four bytes are enough for the longest UTF-8
      // sequence. U'\0' stands for the end of the text, which also keeps front() from being asked
      // of an empty remainder.
      char32_t next = end < haystack.size() ? unicode::decodeUTF8(unicode::prefixAtSequenceBoundary(
                                                  std::string_view(haystack).substr(end), 4))
                                                  .front()
                                            : U'\0';
      // Class 0 means that the next character is not a reordering mark attached to the match.
      // Composition already hides "u" inside "ü"; this test covers pairs that have no single
      // character, such as "q" plus U+0308.
      if (next == U'\0' || u_getCombiningClass(static_cast<UChar32>(next)) == 0) return true;
      pos = haystack.find(needle, pos + 1);
    }
  }
  return false;
}

std::string joinedWith(const std::vector<std::string>& items, std::string_view separator) {
  std::string out;
  for (std::size_t i = 0; i < items.size(); ++i) {
    // Tests the index, not whether out is empty, so an empty first item still gets its separator:
    // "" and "a" joined with "," give ",a".
    if (i) out += separator;
    out += items[i];
  }
  return out;
}

}  // namespace

bool RetentionRule::isEmpty() const {
  return participants.empty() && folders.empty() && subjectContains.empty() && !requiresAttachment;
}

bool RetentionRule::matches(std::string_view participantsText, std::string_view folder, std::string_view subject,
                            bool hasAttachment) const {
  // A rule without criteria would pass all the tests below and claim every message, so it is
  // turned away first, together with disabled rules.
  if (isEmpty() || !enabled) return false;
  if (requiresAttachment && !hasAttachment) return false;
  // Read once per call, so that all three lists are folded under the same locale.
  const bool turkic = turkicLocale();
  // An empty list sets no condition and is skipped. A list holding only blank patterns is a
  // condition that can never be met, so such a rule matches nothing.
  if (!folders.empty() && !anyFound(folders, folder, turkic)) return false;
  if (!participants.empty() && !anyFound(participants, participantsText, turkic)) return false;
  if (!subjectContains.empty() && !anyFound(subjectContains, subject, turkic)) return false;
  return true;
}

std::string RetentionRule::summary() const {
  std::vector<std::string> parts;
  if (!folders.empty()) parts.push_back("mailbox contains " + joinedWith(folders, " or "));
  if (!participants.empty()) parts.push_back("anyone matching " + joinedWith(participants, " or "));
  if (!subjectContains.empty()) parts.push_back("subject contains " + joinedWith(subjectContains, " or "));
  if (requiresAttachment) parts.push_back("has an attachment");
  if (parts.empty()) return "no criteria \u2014 matches nothing";
  return joinedWith(parts, ", ");
}

bool operator==(const RetentionRule& a, const RetentionRule& b) {
  return unicode::canonicallyEqual(a.id, b.id) && unicode::canonicallyEqual(a.name, b.name) &&
         unicode::canonicallyEqual(a.classIdentifier, b.classIdentifier) && a.enabled == b.enabled &&
         textsEqual(a.participants, b.participants) && textsEqual(a.folders, b.folders) &&
         textsEqual(a.subjectContains, b.subjectContains) && a.requiresAttachment == b.requiresAttachment;
}

// ---------------------------------------------------------------------------------------
// Policy

bool anyRequiresErasure(const std::set<ComplianceRegime>& regimes) {
  // False for an empty set, so a policy without regimes starts with crypto-shredding off; the WORM
  // test below works the same way.
  return std::any_of(regimes.begin(), regimes.end(), [](ComplianceRegime r) { return requiresErasure(r); });
}
bool anyRequiresWORM(const std::set<ComplianceRegime>& regimes) {
  return std::any_of(regimes.begin(), regimes.end(), [](ComplianceRegime r) { return requiresWORM(r); });
}

namespace {

bool classesEqual(const std::vector<RetentionClass>& a, const std::vector<RetentionClass>& b) {
  // The sizes must be compared first, because std::equal with three iterators reads as many
  // elements from b as a has.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

}  // namespace

// Members without a parameter here, indexAttachmentText and financialYearEndMonth, keep the values
// given in their declarations (true and 12).
RetentionPolicy::RetentionPolicy(std::set<ComplianceRegime> regimes_, RetentionClass defaultClass_,
                                 std::vector<RetentionClass> classes_, std::optional<bool> cryptoShreddingEnabled_,
                                 std::optional<bool> wormEnforcement_, std::int64_t sealEveryEntries_,
                                 DisposalPolicy disposalPolicy_, std::vector<RetentionRule> rules_)
    : regimes(std::move(regimes_)),
      defaultClass(std::move(defaultClass_)),
      classes(std::move(classes_)),
      sealEveryEntries(sealEveryEntries_),
      disposalPolicy(disposalPolicy_),
      rules(std::move(rules_)) {
  // Reads the member regimes, since the parameter has been moved from by now. An explicit choice
  // wins, even false; otherwise GeBüV alone gives shredding off and WORM on, GDPR alone the
  // reverse, and both together turn both on.
  cryptoShreddingEnabled = cryptoShreddingEnabled_.value_or(anyRequiresErasure(regimes));
  wormEnforcement = wormEnforcement_.value_or(anyRequiresWORM(regimes));
}

RetentionClass RetentionPolicy::classify(std::string_view participants, std::string_view folder,
                                         std::string_view subject, bool hasAttachment) const {
  for (const RetentionRule& rule : rules) {
    if (!rule.matches(participants, folder, subject, hasAttachment)) continue;
    // A matching rule whose class is not in the list does not stop the search; later rules still
    // get their chance. Removing a class from the policy thus disables its rules without an error.
    if (auto found = retentionClass(rule.classIdentifier)) return *found;
  }
  return defaultClass;
}

// With duplicate identifiers the first class wins. The result is a copy, so changing it leaves the
// policy untouched.
std::optional<RetentionClass> RetentionPolicy::retentionClass(std::string_view identifier) const {
  for (const RetentionClass& c : classes)
    if (unicode::canonicallyEqual(c.identifier, identifier)) return c;
  return std::nullopt;
}

RetentionClass RetentionPolicy::namedClass(std::string_view identifier) const {
  if (std::optional<RetentionClass> listed = retentionClass(identifier)) return *listed;
  // Starts from the default class to inherit its years and its counting start: "legacy" under the
  // standard default becomes a class with identifier and label "legacy", 10 years, counted from
  // the end of the business year.
  RetentionClass unlisted = defaultClass;
  unlisted.identifier = std::string(identifier);
  unlisted.label = std::string(identifier);
  return unlisted;
}

std::string RetentionPolicy::regimeNames() const {
  std::vector<std::string> names;
  for (ComplianceRegime r : regimes) names.emplace_back(rawValue(r));
  // The set is ordered by enumerator, which happens to be alphabetical today; sorting keeps the
  // joined text stable if the enum is reordered.
  std::sort(names.begin(), names.end());
  std::string out;
  for (const std::string& name : names) out += (out.empty() ? "" : ",") + name;
  return out;
}

// The default class raises the floor for other classes too. GDPR and SEC give max(0, 6) = 6; a
// default class of 10 years makes it 10, one of 1 year leaves it at 6.
std::int64_t RetentionPolicy::minimumYears() const {
  std::int64_t minimum = 0;
  for (ComplianceRegime r : regimes) minimum = std::max(minimum, minimumRetentionYears(r));
  return std::max(minimum, defaultClass.years);
}

std::int64_t RetentionPolicy::years(const std::optional<RetentionClass>& retentionClass) const {
  const RetentionClass& c = retentionClass ? *retentionClass : defaultClass;
  // Applies to the default class as well. Under GeBüV a 1-year transient class stays at 1, while
  // any other 1-year class is raised to 10.
  if (c.identifier == "transient") return c.years;
  return std::max(c.years, minimumYears());
}

std::int64_t RetentionPolicy::effectiveFinancialYearEndMonth() const {
  return financialYearEndMonth >= 1 && financialYearEndMonth <= 12 ? financialYearEndMonth : 12;
}

// The template argument is spelled out because the literal 1 is an int, and std::max cannot deduce
// one type from two different ones.
std::int64_t RetentionPolicy::effectiveSealInterval() const { return std::max<std::int64_t>(sealEveryEntries, 1); }

// Compares the stored settings rather than computed dates, so it can answer true when no date
// moves, for example after a class is relabelled or the class list reordered. Rules are not
// compared.
bool RetentionPolicy::movesRetentionDates(const RetentionPolicy& previous) const {
  return regimes != previous.regimes || !(defaultClass == previous.defaultClass) ||
         !classesEqual(classes, previous.classes) || financialYearEndMonth != previous.financialYearEndMonth;
}

std::string RetentionPolicy::countingDescription() const {
  static constexpr const char* months[] = {"January", "February", "March",     "April",   "May",      "June",
                                           "July",    "August",   "September", "October", "November", "December"};
  const std::int64_t m = effectiveFinancialYearEndMonth();
  // Safe to index because the effective month is always 1 to 12; the raw financialYearEndMonth
  // could fall outside the array.
  const std::string monthName = months[m - 1];
  // The financial year counts only with GeBüV. GeBüV with GoBD or SEC takes the later of the two
  // year ends, and GeBüV alone or with GDPR the financial year. With GeBüV, GoBD and month 6, the
  // text names June or the calendar year, whichever is later.
  if (!has(ComplianceRegime::swissGeBueV)) return "counted from the end of the calendar year";
  if (has(ComplianceRegime::germanGoBD) || has(ComplianceRegime::secRule17a4)) {
    if (m == 12) return "counted from the end of the year (financial and calendar year both end in December)";
    return "counted from the end of the financial year (ends in " + monthName +
           ") or of the calendar year, whichever is later";
  }
  return "counted from the end of the financial year (ends in " + monthName + ")";
}

std::vector<std::string> RetentionPolicy::summary() const {
  std::vector<std::string> lines;
  std::vector<std::string> labels;
  for (ComplianceRegime r : regimes) labels.push_back(label(r));
  // Sorted by label rather than by enumerator, so "Germany" comes before "Switzerland" although
  // GeBüV is first in the set.
  std::sort(labels.begin(), labels.end());  // plain comparison of the UTF-8 bytes
  lines.push_back("Regimes: " + (labels.empty() ? std::string("none") : joinedWith(labels, ", ")));
  lines.push_back("Minimum retention: " + std::to_string(minimumYears()) + " years, " + countingDescription());
  lines.push_back(std::string("WORM enforcement: ") + (wormEnforcement ? "on" : "off"));
  lines.push_back(std::string("Crypto-shredding for erasure requests: ") + (cryptoShreddingEnabled ? "on" : "off"));
  lines.push_back("Disposal: " + std::string(label(disposalPolicy)));
  lines.push_back("Nothing is ever deleted on a schedule \u2014 there is no automatic disposal in any setting.");
  if (!rules.empty()) lines.push_back("Classification rules: " + std::to_string(rules.size()));
  if (has(ComplianceRegime::secRule17a4))
    lines.push_back("SEC 17a-4 requires a duplicate copy on separate media \u2014 configure a mirror target.");
  return lines;
}

}  // namespace vb

namespace {

using vb::canonicaltext::combine;
using vb::canonicaltext::combineText;
using vb::canonicaltext::combineTexts;

}  // namespace

// Equal classes must hash equally, so only fields compared by operator== may go in, and texts that
// are canonically equivalent must contribute the same value.
std::size_t std::hash<vb::RetentionClass>::operator()(const vb::RetentionClass& c) const noexcept {
  std::size_t seed = 0;
  combineText(seed, c.identifier);
  combineText(seed, c.label);
  combine(seed, std::hash<std::int64_t>{}(c.years));
  combine(seed, c.fromEndOfBusinessYear);
  return seed;
}

// Bound to the rule's operator== in the same way: a field hashed here but not compared there would
// make equal rules land in different buckets of an unordered container.
std::size_t std::hash<vb::RetentionRule>::operator()(const vb::RetentionRule& r) const noexcept {
  std::size_t seed = 0;
  combineText(seed, r.id);
  combineText(seed, r.name);
  combineText(seed, r.classIdentifier);
  combine(seed, r.enabled);
  combineTexts(seed, r.participants);
  combineTexts(seed, r.folders);
  combineTexts(seed, r.subjectContains);
  combine(seed, r.requiresAttachment);
  return seed;
}
