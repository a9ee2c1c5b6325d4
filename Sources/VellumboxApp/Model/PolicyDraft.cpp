/*
 * Edits a retention policy in memory, ready to be saved later. The default class is held as a copy
 * beside the class list, and rules point to classes by identifier, so a change to a class has to
 * be carried through all three places. Rules are found by id, and their order in the list is kept
 * except when they are moved. The two organisational facts are compared with their recorded texts,
 * so that only real changes are reported.
 */
#include "VellumboxApp/Model/PolicyDraft.h"

#include <QUuid>
#include <algorithm>

#include "ArchiveStore/Export/ProcedureTemplate.h"
#include "Foundation/Unicode.h"
#include "VellumboxApp/Model/ComplianceDrafts.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Support/Localisation.h"

namespace vb {

namespace {

// Identifiers and recorded texts compare under canonical equivalence, letter case kept.
bool sameIdentifier(const std::string& a, const std::string& b) { return unicode::canonicallyEqual(a, b); }

}  // namespace

// A reason made up only of spaces counts as none.
bool PolicyDraft::saveDisabled() const { return trimmedOfSpaces(reason).isEmpty(); }

void PolicyDraft::setRegime(ComplianceRegime regime, bool on) {
  if (on)
    policy.regimes.insert(regime);
  else
    policy.regimes.erase(regime);
  // Worked out over the whole set, not from the regime just switched, so turning one off leaves
  // WORM on while another still needs it. With no regime left it becomes false.
  policy.wormEnforcement = std::any_of(policy.regimes.begin(), policy.regimes.end(),
                                       [](ComplianceRegime chosen) { return requiresWORM(chosen); });
  if (std::any_of(policy.regimes.begin(), policy.regimes.end(),
                  [](ComplianceRegime chosen) { return requiresErasure(chosen); }))
    policy.cryptoShreddingEnabled = true;
}

RetentionClass PolicyDraft::newClass() const { return RetentionClass{{}, {}, policy.minimumYears(), true}; }

// `opened` is the class before the edit and `saved` the class after it. Renaming A to an existing
// B erases both and adds the one saved B; rules naming A then name B. Both arguments are read
// again after the policy has changed, so pass copies, not references into the policy.
void PolicyDraft::saveClass(const RetentionClass& opened, const RetentionClass& saved) {
  std::erase_if(policy.classes, [&](const RetentionClass& c) {
    return sameIdentifier(c.identifier, opened.identifier) || sameIdentifier(c.identifier, saved.identifier);
  });
  policy.classes.push_back(saved);
  // The sort is stable, so the saved class, appended last, comes after others of equal length: 10,
  // 5 and a new 10 become 10, new 10, 5.
  std::stable_sort(policy.classes.begin(), policy.classes.end(),
                   [](const RetentionClass& a, const RetentionClass& b) { return a.years > b.years; });
  // The default is a separate copy and would otherwise keep the values from before the edit.
  if (sameIdentifier(policy.defaultClass.identifier, opened.identifier)) policy.defaultClass = saved;
  for (RetentionRule& rule : policy.rules)
    if (sameIdentifier(rule.classIdentifier, opened.identifier)) rule.classIdentifier = saved.identifier;
}

void PolicyDraft::removeClass(const RetentionClass& retentionClass) {
  const std::string identifier = retentionClass.identifier;  // may be one of the classes erased
  std::erase_if(policy.classes, [&](const RetentionClass& c) { return sameIdentifier(c.identifier, identifier); });
  std::erase_if(policy.rules,
                [&](const RetentionRule& rule) { return sameIdentifier(rule.classIdentifier, identifier); });
}

bool PolicyDraft::isDefault(const RetentionClass& retentionClass) const {
  return sameIdentifier(retentionClass.identifier, policy.defaultClass.identifier);
}

// The rule is only returned; it joins the policy when saveRule is called with it.
RetentionRule PolicyDraft::newRule() const {
  RetentionRule rule;
  rule.id = utf8(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
  rule.classIdentifier = policy.defaultClass.identifier;
  return rule;
}

// An existing rule is overwritten where it stands, so editing it does not change its position
// among the others.
void PolicyDraft::saveRule(const RetentionRule& rule) {
  const auto known =
      std::find_if(policy.rules.begin(), policy.rules.end(), [&](const RetentionRule& r) { return r.id == rule.id; });
  if (known == policy.rules.end())
    policy.rules.push_back(rule);
  else
    *known = rule;
}

void PolicyDraft::removeRule(const std::string& id) {
  const std::string removed = id;  // may be the id of a rule erased
  std::erase_if(policy.rules, [&](const RetentionRule& rule) { return rule.id == removed; });
}

bool PolicyDraft::ruleEnabled(const std::string& id) const {
  for (const RetentionRule& rule : policy.rules)
    if (rule.id == id) return rule.enabled;
  return false;
}

void PolicyDraft::setRuleEnabled(const std::string& id, bool enabled) {
  for (RetentionRule& rule : policy.rules)
    if (rule.id == id) {
      rule.enabled = enabled;
      return;
    }
}

// Indexes and destination refer to the list before the move. With A, B, C, D, sources {0, 2} and
// destination 3, A and C are taken out, B and D stay, and the result is B, A, C, D. Sources
// outside the list match nothing.
void PolicyDraft::moveRules(const std::set<int>& sources, int destination) {
  std::vector<RetentionRule> moved;
  std::vector<RetentionRule> staying;
  int before = 0;  // rules left in front of the destination
  for (int index = 0; index < static_cast<int>(policy.rules.size()); ++index) {
    if (sources.count(index) != 0) {
      moved.push_back(policy.rules[static_cast<std::size_t>(index)]);
    } else {
      staying.push_back(policy.rules[static_cast<std::size_t>(index)]);
      // Rules taken out from in front of the destination must not count, or the insertion point
      // would lie too far back. In the example only B counts, giving 1 instead of 3.
      if (index < destination) ++before;
    }
  }
  staying.insert(staying.begin() + before, moved.begin(), moved.end());
  policy.rules = std::move(staying);
}

std::optional<std::string> PolicyDraft::duplicateCopyPath() const {
  if (duplicatePath.isEmpty()) return std::nullopt;
  return utf8(duplicatePath);
}

// Returns the second copy first and the procedure second; an absent value means unchanged. A field
// the user emptied comes back as an empty text, not as absent, so clearing a recorded fact is a
// change too. “Vault ” against a recorded “Vault” is none, since the new text is trimmed before
// comparing.
std::pair<std::optional<QString>, std::optional<QString>> PolicyDraft::changedFacts() const {
  // Line breaks go as well: a location is one line.
  const QString second = secondCopy.trimmed();
  const QString where = procedure.trimmed();
  const auto changed = [](const QString& now, const QString& recorded) {
    return sameIdentifier(utf8(now), utf8(recorded)) ? std::nullopt : std::optional(now);
  };
  return {changed(second, recordedSecondCopy), changed(where, recordedProcedure)};
}

void PolicyDraft::rememberTemplateAt(const QString& path) {
  if (trimmedOfSpaces(procedure).isEmpty()) procedure = path;
}

QString procedureTemplateFileName() { return qtext(ProcedureTemplate::filename); }

std::optional<QString> writeProcedureTemplate(const QString& path) {
  try {
    ProcedureTemplate::write(utf8(path));
  } catch (const std::exception& error) {
    return qtext(localised(error));
  }
  return std::nullopt;
}

}  // namespace vb
