// What the compliance and policy sheets let a person confirm, and what confirming hands
// on, as tables over the drafts; and the policy sheet's loading and saving on a real
// archive.
#include <QUuid>

#include "VellumboxApp/Model/ComplianceModel.h"
#include "ArchiveStoreTests/MailArchiveTestSupport.h"
#include "VellumboxApp/Model/ComplianceDrafts.h"
#include "VellumboxApp/Model/PolicyDraft.h"
#include "VellumboxApp/Support/Formatting.h"
#include "VellumboxModelTests/ModelTestSupport.h"

namespace vb::testing {
namespace {

using Entries = std::vector<std::string>;

// An entry is what stands between two commas, trimmed; blank entries vanish, while order and
// duplicates stay. So " alpha , , beta,, " gives alpha and beta, and "tax,tax" gives tax twice. A
// line feed is not trimmed, which is why "line\n" keeps its end.
TEST(ComplianceDrafts, ListsAndBlanks) {
  const std::pair<QString, Entries> lists[] = {
      {QStringLiteral(" alpha , , beta,, "), {"alpha", "beta"}},
      {QString(), {}},
      {QStringLiteral(" , ,, "), {}},
      {QStringLiteral("Bank"), {"Bank"}},
      {QStringLiteral("tax,tax"), {"tax", "tax"}},
      {QStringLiteral("\tTab\t,\u00a0nbsp\u2003"), {"Tab", "nbsp"}},
      {QStringLiteral("line\n, x"), {"line\n", "x"}},
  };
  for (const auto& [text, entries] : lists) EXPECT_EQ(splitList(text), entries) << text.toStdString();
  EXPECT_EQ(joinedList({"a", "b"}), QStringLiteral("a, b"));
  // Trimming takes Unicode spaces such as U+2009 and tabs from both ends, leaves the inner space,
  // and does not touch line feeds.
  EXPECT_EQ(trimmedOfSpaces(QStringLiteral("\u2009 x y\t")), QStringLiteral("x y"));
  EXPECT_EQ(trimmedOfSpaces(QStringLiteral("\nx\n")), QStringLiteral("\nx\n"));
  // The test is for emptiness, not blankness: two spaces are still a value and come back
  // unchanged.
  EXPECT_EQ(unlessEmpty(QString()), std::nullopt);
  EXPECT_EQ(unlessEmpty(QStringLiteral("  ")), QStringLiteral("  "));
}

// A control report needs a name that is more than spaces. An erasure needs four things at once: a
// review with something erasable, an approver, a reason and the typed confirmation word.
TEST(ComplianceDrafts, WhatEnablesAControlReportAndAnErasure) {
  for (const auto& [name, disabled] : {std::pair{"", true}, std::pair{" \t ", true}, std::pair{" Dora ", false}}) {
    ControlReportDraft draft;
    draft.name = QString::fromUtf8(name);
    EXPECT_EQ(draft.confirmDisabled(), disabled) << name;
  }

  ErasureReview something;
  something.erasableCount = 1;
  // Four held-back messages and none erasable: having a review is not enough, its erasable count
  // must be above zero.
  ErasureReview nothingErasable;
  nothingErasable.heldBackCount = 4;
  struct Case {
    std::optional<ErasureReview> review;
    const char* approver;
    const char* reason;
    const char* confirmation;
    bool canErase;
  };
  // Each refused row spoils one condition only, so a failure points at the check that broke. The
  // confirmation is trimmed before it is compared, but its case must match.
  const Case cases[] = {
      {something, "anna", "GDPR", "DISPOSE", true},       {something, "anna", "GDPR", " DISPOSE\t", true},
      {something, "anna", "GDPR", "dispose", false},      {something, "anna", "GDPR", "Dispose", false},
      {something, "  ", "GDPR", "DISPOSE", false},        {something, "anna", " ", "DISPOSE", false},
      {nothingErasable, "anna", "GDPR", "DISPOSE", false}, {std::nullopt, "anna", "GDPR", "DISPOSE", false},
  };
  for (const Case& test : cases) {
    ErasureDraft draft;
    draft.approvedBy = QString::fromUtf8(test.approver);
    draft.reason = QString::fromUtf8(test.reason);
    draft.confirmation = QString::fromUtf8(test.confirmation);
    EXPECT_EQ(draft.canErase(test.review), test.canErase) << test.approver << "/" << test.reason << "/"
                                                          << test.confirmation;
  }
  // A new draft already carries an approver and a reason, yet it cannot be reviewed as it stands.
  ErasureDraft fresh;
  EXPECT_TRUE(fresh.reviewDisabled());
  EXPECT_EQ(fresh.reason, QStringLiteral("Erasure request under GDPR Art. 17"));
  EXPECT_FALSE(fresh.approvedBy.isEmpty());
}

TEST(ComplianceDrafts, AHoldCarriesItsScopeAndOnlyAChosenDateRange) {
  const Date created = Date::fromSecondsSince1970(1765000000);  // 2025-12-06
  HoldDraft draft(created);
  EXPECT_TRUE(draft.confirmDisabled());
  EXPECT_EQ(draft.to.secondsSince1970, created.secondsSince1970);
  // Three years back from 2025-12-06 is 2022-12-06, 1096 days with 29 February 2024 among them.
  // The tolerance of one day absorbs a clock change in the local time zone.
  EXPECT_NEAR(draft.to.secondsSince(draft.from) / 86400, 3 * 365 + 1, 1);
  // One space is enough here, unlike the name of a control report: only an empty name blocks a
  // hold, and the space is passed on untrimmed.
  draft.name = QStringLiteral(" ");
  EXPECT_FALSE(draft.confirmDisabled());
  draft.custodian.clear();
  draft.participants = QStringLiteral("bank.example, anna@example.org,");
  draft.terms = QStringLiteral("Orchard");
  // Set while the date range is still switched off, so the first hold shows that the draft's dates
  // are ignored until the switch is on.
  draft.from = Date::fromSecondsSince1970(1000);

  const LegalHold off = draft.hold(created);
  EXPECT_EQ(off.name, " ");
  EXPECT_EQ(off.custodian, "");
  EXPECT_EQ(off.criteria.participants, (Entries{"bank.example", "anna@example.org"}));
  EXPECT_TRUE(off.criteria.folders.empty());
  EXPECT_EQ(off.criteria.searchTerms, Entries{"Orchard"});
  EXPECT_FALSE(off.criteria.dateFrom || off.criteria.dateTo);
  EXPECT_EQ(off.createdAt.secondsSince1970, created.secondsSince1970);
  // 36 characters is a UUID written without braces: 32 hexadecimal digits and four hyphens, here
  // in upper case.
  EXPECT_EQ(off.id.size(), 36u);
  EXPECT_EQ(QString::fromStdString(off.id), QString::fromStdString(off.id).toUpper());

  draft.useDateRange = true;
  const LegalHold on = draft.hold(created);
  // Each call to hold makes a new identifier, so calling it twice on one draft describes two
  // different holds. Call it once for each hold to be placed.
  EXPECT_NE(on.id, off.id);
  ASSERT_TRUE(on.criteria.dateFrom && on.criteria.dateTo);
  EXPECT_EQ(on.criteria.dateFrom->secondsSince1970, 1000);
  EXPECT_EQ(on.criteria.dateTo->secondsSince1970, created.secondsSince1970);
}

TEST(ComplianceDrafts, TheClassEditorTrimsTheIdentifierOnly) {
  EXPECT_EQ(ClassDraft(RetentionClass{}).title(), QStringLiteral("New Class"));
  // The title depends on whether the identifier is empty, not on whether it is blank: two spaces
  // already count as an existing class.
  EXPECT_EQ(ClassDraft(RetentionClass{"  ", "", 1, true}).title(), QStringLiteral("Edit Class"));
  struct Case {
    const char* identifier;
    const char* label;
    bool disabled;
    std::string savedIdentifier;
    std::string savedLabel;
  };
  // Saving is blocked when nothing is left of the identifier after trimming. The label plays no
  // part in that and keeps its spaces, so " deal " is saved as identifier "deal" with label " deal
  // ".
  for (const Case& test : {Case{"", "", true, "", ""}, Case{" \t", "x", true, "", "x"},
                           Case{" deal ", "", false, "deal", " deal "}, Case{"deal", "   ", false, "deal", "   "}}) {
    ClassDraft draft(RetentionClass::contract());
    draft.identifier = QString::fromUtf8(test.identifier);
    draft.label = QString::fromUtf8(test.label);
    EXPECT_EQ(draft.saveDisabled(), test.disabled) << test.identifier;
    // The saved values of the disabled rows are not compared, as result is only asked for when
    // saving is allowed.
    if (test.disabled) continue;
    EXPECT_EQ(draft.result().identifier, test.savedIdentifier);
    EXPECT_EQ(draft.result().label, test.savedLabel);
  }
  // Zero years is accepted and passed on as zero, not raised to a minimum.
  ClassDraft zero(RetentionClass::contract());
  zero.years = 0;
  zero.fromYearEnd = false;
  EXPECT_EQ(zero.result().years, 0);
  EXPECT_FALSE(zero.result().fromEndOfBusinessYear);
  EXPECT_EQ(zero.explanation(), QStringLiteral("The clock starts on the message's own date."));
}

TEST(ComplianceDrafts, TheRuleEditorRebuildsListsAndKeepsIdentity) {
  const std::vector<RetentionClass> classes{RetentionClass::accountingRecord(), RetentionClass::contract()};
  RetentionRule blank;
  blank.id = "R1";
  RuleDraft fresh(blank, classes);
  EXPECT_EQ(fresh.title(), QStringLiteral("New Rule"));
  // A rule without a class takes the first class offered, here accounting; with no classes to
  // offer it stays empty.
  EXPECT_EQ(fresh.rule.classIdentifier, "accounting");
  EXPECT_TRUE(fresh.saveDisabled());
  EXPECT_EQ(RuleDraft(blank, {}).rule.classIdentifier, "");

  RetentionRule existing{"R2", " ", "gone", false, {"Bank"}, {"Finance", "Tax"}, {}, true};
  RuleDraft edit(existing, classes);
  EXPECT_EQ(edit.title(), QStringLiteral("Edit Rule"));
  // A class that is no longer in the list is kept as it is, so opening the editor does not
  // silently move the rule to another class.
  EXPECT_EQ(edit.rule.classIdentifier, "gone");
  EXPECT_EQ(edit.folders, QStringLiteral("Finance, Tax"));
  // The name is a single space, which blocks saving a rule although it would pass for a hold.
  EXPECT_TRUE(edit.saveDisabled());
  edit.rule.name = " Invoices ";
  edit.subjects = QStringLiteral(" Invoice , ,Rechnung,, QR-bill,");
  edit.participants.clear();
  // The lists are edited as text and split again by result. The folders were not touched and
  // survive the trip through "Finance, Tax"; the emptied participants become an empty list;
  // identity and the switched-off state come from the rule that was opened.
  const RetentionRule saved = edit.result();
  EXPECT_EQ(saved.id, "R2");
  EXPECT_FALSE(saved.enabled);
  EXPECT_EQ(saved.name, " Invoices ");
  EXPECT_EQ(saved.subjectContains, (Entries{"Invoice", "Rechnung", "QR-bill"}));
  EXPECT_TRUE(saved.participants.empty());
  EXPECT_EQ(saved.folders, (Entries{"Finance", "Tax"}));
}

TEST(ComplianceDrafts, ComputedGapTexts) {
  // The two numbers are the first and last missing ones, both counted: 47 to 47 is one message,
  // 100 to 102 is three.
  EXPECT_EQ(gapTexts::countPhrase({"a", "INBOX", 47, 47, {}, {}}), "message");
  EXPECT_EQ(gapTexts::countPhrase({"a", "INBOX", 100, 102, {}, {}}), "3 messages");
  // The share keeps its point where the interface's locale writes a comma.
  const std::string locale = FormatterCache::shared().localeID();
  // The formatter cache is shared by the whole process, so the old locale is put back below. The
  // checks in between are all EXPECT, which do not leave the test early and skip that.
  FormatterCache::shared().setLocale("de_DE");
  GapReport::DirectionSummary split;
  // With no messages in either direction the share is zero, not a division by zero.
  EXPECT_EQ(gapTexts::outgoingShare(split), QStringLiteral("0.0 %"));
  split.incoming = 3;
  split.outgoing = 1;
  // The share is outgoing over both directions: 1 of 4 is 25.0, and 1 of 3 below is 33.3.
  EXPECT_EQ(gapTexts::outgoingShare(split), QStringLiteral("25.0 %"));
  split.incoming = 2;
  EXPECT_EQ(gapTexts::outgoingShare(split), QStringLiteral("33.3 %"));
  // The comma shows that the German locale really is in force, so the points above are not an
  // accident of the setting.
  EXPECT_EQ(Format::percent(25), "25,0 %");
  FormatterCache::shared().setLocale(locale);
  // A half goes up, so 2.5 becomes 3 and not the even neighbour 2.
  EXPECT_EQ(gapTexts::rounded(2.5), 3);
  EXPECT_EQ(gapTexts::rounded(0.4), 0);
}

TEST(PolicyDrafts, RegimesSetWormAndNeverTurnShreddingOff) {
  PolicyDraft draft;
  EXPECT_TRUE(draft.saveDisabled());
  draft.reason = QStringLiteral(" \t");
  EXPECT_TRUE(draft.saveDisabled());
  // Write-once enforcement follows the regimes: it is off without swissGeBueV, stays off when
  // euGDPR joins, and comes on with secRule17a4. Shredding is only ever switched on by a regime;
  // taking euGDPR away again leaves it on.
  draft.setRegime(ComplianceRegime::swissGeBueV, false);
  EXPECT_FALSE(draft.policy.wormEnforcement);
  draft.setRegime(ComplianceRegime::euGDPR, true);
  EXPECT_FALSE(draft.policy.wormEnforcement);
  EXPECT_TRUE(draft.policy.cryptoShreddingEnabled);
  draft.setRegime(ComplianceRegime::euGDPR, false);
  EXPECT_TRUE(draft.policy.cryptoShreddingEnabled);
  draft.setRegime(ComplianceRegime::secRule17a4, true);
  EXPECT_TRUE(draft.policy.wormEnforcement);
}

TEST(PolicyDrafts, SavedClassesKeepTheLongestFirstAndTakeRulesAlong) {
  const auto identifiers = [](const PolicyDraft& draft) {
    Entries shown;
    for (const RetentionClass& c : draft.policy.classes) shown.push_back(c.identifier);
    return shown;
  };
  PolicyDraft draft;
  // Rules 1 and 3 name the class that is renamed below, rule 2 the one that is removed, so each
  // change can be seen to reach its own rules and no others.
  draft.policy.rules = {{"1", "a", "business", true, {}, {"x"}, {}, false},
                        {"2", "b", "contract", true, {}, {"y"}, {}, false},
                        {"3", "c", "business", true, {}, {"z"}, {}, false}};
  const RetentionClass fresh = draft.newClass();
  EXPECT_EQ(fresh.identifier, "");
  EXPECT_EQ(fresh.years, 10);
  EXPECT_TRUE(fresh.fromEndOfBusinessYear);

  // Saving a class unchanged still sorts the list by years.
  draft.saveClass(RetentionClass::businessCorrespondence(), RetentionClass::businessCorrespondence());
  EXPECT_EQ(identifiers(draft), (Entries{"accounting", "contract", "personnel", "business", "transient"}));
  // The first argument is the class as it was before editing. The new class has an empty
  // identifier that matches nothing, so the result is added: 12 years goes to the front, 1 year to
  // the end.
  draft.saveClass(fresh, RetentionClass{"tax", "Tax", 12, true});
  draft.saveClass(fresh, RetentionClass{"chat", "", 1, false});
  EXPECT_EQ(identifiers(draft), (Entries{"tax", "accounting", "contract", "personnel", "business", "transient", "chat"}));

  // A changed identifier must be carried to everything that refers to it, here the default class
  // and rules 1 and 3; otherwise they would name a class that no longer exists.
  draft.saveClass(RetentionClass::businessCorrespondence(), RetentionClass{"letters", "Letters", 10, true});
  EXPECT_EQ(draft.policy.defaultClass.identifier, "letters");
  EXPECT_EQ(draft.policy.rules[0].classIdentifier, "letters");
  EXPECT_EQ(draft.policy.rules[2].classIdentifier, "letters");
  EXPECT_FALSE(draft.policy.retentionClass("business"));

  // Saving under another class's identifier replaces that class.
  draft.saveClass(*draft.policy.retentionClass("personnel"), RetentionClass{"contract", "Deals", 10, true});
  EXPECT_EQ(draft.policy.retentionClass("contract")->label, "Deals");
  EXPECT_FALSE(draft.policy.retentionClass("personnel"));
  // Rule 2 already named contract, so it now follows the class that took over that identifier.
  EXPECT_EQ(draft.policy.rules[1].classIdentifier, "contract");

  // Removing a class also removes the rules that sort into it. Rule 2 goes, and the others keep
  // their order.
  draft.removeClass(*draft.policy.retentionClass("contract"));
  EXPECT_FALSE(draft.policy.retentionClass("contract"));
  ASSERT_EQ(draft.policy.rules.size(), 2u);
  EXPECT_EQ(draft.policy.rules[0].id, "1");
  EXPECT_EQ(draft.policy.rules[1].id, "3");
  draft.makeDefault(RetentionClass::transient());
  EXPECT_TRUE(draft.isDefault(RetentionClass::transient()));
}

TEST(PolicyDrafts, RulesAreSavedInPlaceSwitchedMovedAndRemoved) {
  const auto order = [](const PolicyDraft& draft) {
    std::string ids;
    for (const RetentionRule& rule : draft.policy.rules) ids += rule.id;
    return ids;
  };
  PolicyDraft draft;
  RetentionRule fresh = draft.newRule();
  EXPECT_EQ(fresh.classIdentifier, "business");
  EXPECT_TRUE(fresh.enabled);
  EXPECT_FALSE(QUuid::fromString(QString::fromStdString(fresh.id)).isNull());
  // A rule is found by its identifier: an unknown one is appended, a known one is replaced where
  // it stands. Place matters, so editing "b" must leave the order at "abc".
  for (const char* id : {"a", "b", "c"}) draft.saveRule(RetentionRule{id, id, "business", true, {}, {}, {}, false});
  draft.saveRule(RetentionRule{"b", "changed", "contract", true, {}, {}, {}, false});
  EXPECT_EQ(order(draft), "abc");
  EXPECT_EQ(draft.policy.rules[1].name, "changed");

  draft.setRuleEnabled("b", false);
  EXPECT_FALSE(draft.ruleEnabled("b"));
  // An unknown identifier reads as switched off, and switching it on adds no rule.
  EXPECT_FALSE(draft.ruleEnabled("nobody"));
  draft.setRuleEnabled("nobody", true);
  EXPECT_EQ(order(draft), "abc");

  // The target is a gap in the list as it was before the move, so 3 means after the last of three
  // rules. Moving 0 and 1 there gives "cab": the moved rules keep their order among themselves.
  const std::pair<std::pair<std::set<int>, int>, std::string> moves[] = {
      {{{2}, 0}, "cab"}, {{{0}, 3}, "bca"}, {{{0, 1}, 3}, "cab"}, {{{1}, 1}, "abc"}};
  for (const auto& [move, expected] : moves) {
    // Each move works on a copy, so every row starts from "abc".
    PolicyDraft moved = draft;
    moved.moveRules(move.first, move.second);
    EXPECT_EQ(order(moved), expected);
  }
  draft.removeRule("a");
  EXPECT_EQ(order(draft), "bc");
}

TEST(PolicyDrafts, OnlyChangedFactsAreRecorded) {
  struct Case {
    const char* recorded;
    const char* typed;
    std::optional<QString> recordedAs;
  };
  // Nothing means unchanged, while an empty string means the fact was cleared, and the two must
  // stay apart. Typed text is trimmed, line feeds included, before comparing. The last row writes
  // the same accented letter as one character and as letter plus accent, which is not a change.
  for (const Case& test : {Case{"", "", std::nullopt}, Case{"NAS", "  NAS \n", std::nullopt},
                           Case{"NAS", " NAS 2 ", QStringLiteral("NAS 2")}, Case{"NAS", "", QString()},
                           Case{"Caf\u00e9", "Cafe\u0301", std::nullopt}}) {
    PolicyDraft draft;
    draft.recordedSecondCopy = draft.recordedProcedure = QString::fromUtf8(test.recorded);
    draft.secondCopy = draft.procedure = QString::fromUtf8(test.typed);
    const auto [secondCopy, procedure] = draft.changedFacts();
    EXPECT_EQ(secondCopy, test.recordedAs) << test.typed;
    EXPECT_EQ(procedure, test.recordedAs) << test.typed;
  }
  PolicyDraft draft;
  EXPECT_EQ(draft.duplicateCopyPath(), std::nullopt);
  draft.duplicatePath = QStringLiteral("  ");
  // Only an empty path counts as none; blanks are passed on as typed.
  EXPECT_EQ(draft.duplicateCopyPath(), "  ");
  draft.rememberTemplateAt(QStringLiteral("/tmp/V.md"));
  EXPECT_EQ(draft.procedure, QStringLiteral("/tmp/V.md"));
  // A template's path fills the procedure only while that is empty, so the second call changes
  // nothing.
  draft.rememberTemplateAt(QStringLiteral("/tmp/other.md"));
  EXPECT_EQ(draft.procedure, QStringLiteral("/tmp/V.md"));
}

class PolicySaving : public ModelTest {};

TEST_F(PolicySaving, LoadsOnceAndSavesPolicyLocationsAndChangedFacts) {
  const std::filesystem::path folder = makeArchive("Policy");
  auto model = makeModel();
  testing::openAndWait(*model, qpath(folder));
  ASSERT_TRUE(model->archive());
  model->setPolicySheetTab(PolicySheetTab::organisation);

  PolicyDraft draft;
  model->compliance().loadPolicyDraft(draft);
  EXPECT_EQ(draft.tab, PolicySheetTab::organisation);
  // Loading takes the requested tab over into the draft and clears it in the model, so the request
  // serves one sheet only.
  EXPECT_FALSE(model->policySheetTab());
  ASSERT_TRUE(draft.loaded);
  EXPECT_EQ(draft.policy.regimes, std::set{ComplianceRegime::swissGeBueV});
  draft.policy.disposalPolicy = DisposalPolicy::manualApproval;
  draft.setRegime(ComplianceRegime::secRule17a4, true);
  draft.duplicatePath = QStringLiteral("/mnt/mirror");
  draft.secondCopy = QStringLiteral(" Office NAS ");
  draft.reason = QStringLiteral(" yearly review");
  model->compliance().loadPolicyDraft(draft);  // an editor closing over the sheet loses nothing
  EXPECT_EQ(draft.policy.disposalPolicy, DisposalPolicy::manualApproval);
  model->compliance().savePolicyDraft(draft);
  drain(*model);

  // The outcome is read after drain, so that the save's queued work is done before the archive is
  // examined.
  EXPECT_FALSE(model->errorMessage()) << model->errorMessage().value_or(QString()).toStdString();
  const ArchiveManifest manifest = model->archive()->manifest();
  EXPECT_EQ(manifest.policy.disposalPolicy, DisposalPolicy::manualApproval);
  EXPECT_TRUE(manifest.policy.has(ComplianceRegime::secRule17a4));
  const Catalog& catalog = model->archive()->catalog();
  EXPECT_EQ(catalog.metaValue("duplicate_copy_path"), "/mnt/mirror");
  EXPECT_EQ(catalog.metaValue("second_copy_location"), "Office NAS");
  // The procedure was never typed, so it is not recorded, not even as an empty value; the second
  // copy above was trimmed first.
  EXPECT_FALSE(catalog.metaValue("verfahrensdokumentation"));
  const std::vector<std::string> actions = archivetest::journalActions(*model->archive());
  // One save writes more than one such entry, as the policy is not the only thing changed; the
  // exact number is left open.
  EXPECT_GE(std::count(actions.begin(), actions.end(), "policy.changed"), 2);

  // A new sheet loads what was saved; emptying the duplicate path clears it.
  PolicyDraft again;
  model->compliance().loadPolicyDraft(again);
  // No tab was requested this time, so the draft has its default one.
  EXPECT_EQ(again.tab, PolicySheetTab::disposal);
  EXPECT_EQ(again.duplicatePath, QStringLiteral("/mnt/mirror"));
  // The stored text becomes the value the next save compares against to decide whether the fact
  // changed.
  EXPECT_EQ(again.recordedSecondCopy, QStringLiteral("Office NAS"));
  again.duplicatePath.clear();
  again.reason = QStringLiteral("mirror retired");
  model->compliance().savePolicyDraft(again);
  drain(*model);
  // The entry is gone altogether, not kept as an empty string.
  EXPECT_FALSE(model->archive()->catalog().metaValue("duplicate_copy_path"));
  model->close();
}

}  // namespace
}  // namespace vb::testing
