#pragma once
// The retention policy sheet's working copy: the policy with its classes, rules and
// regimes, the duplicate-copy location and the two organisational facts, as loaded from
// the open archive. Every edit stays here; only saving (AppModel::savePolicyDraft) writes
// the archive, with the reason typed for the audit chain.
#include <QString>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "Compliance/RetentionPolicy.h"
#include "VellumboxApp/Support/WindowState.h"

namespace vb {

struct PolicyDraft {
  // Shown until an archive's policy is loaded, and kept when none is open.
  RetentionPolicy policy{{ComplianceRegime::swissGeBueV}};
  QString reason;
  QString duplicatePath;
  QString secondCopy;
  QString procedure;
  // The organisational facts as loaded; saving records only what differs from them.
  QString recordedSecondCopy;
  QString recordedProcedure;
  PolicySheetTab tab = PolicySheetTab::disposal;
  bool loaded = false;
  // The policy the journal last records, when archive.json (loaded above) holds another:
  // the sheet shows the two side by side, and can take the journal's.
  std::optional<RetentionPolicy> journalledPolicy;

  bool saveDisabled() const;

  // Regimes: WORM follows whether any chosen regime needs it; a regime that needs erasure
  // turns crypto-shredding on, and nothing turns it off again.
  void setRegime(ComplianceRegime regime, bool on);

  // Classes, by identifier. A new class has an empty identifier and the policy's minimum
  // years, counted from the end of the year.
  RetentionClass newClass() const;
  // Puts `saved` in place of `opened` (and of any class already named like it), keeps the
  // list longest period first, and moves the default class and the rules along.
  void saveClass(const RetentionClass& opened, const RetentionClass& saved);
  // Removes the class and every rule that assigns it.
  void removeClass(const RetentionClass& retentionClass);
  void makeDefault(const RetentionClass& retentionClass) { policy.defaultClass = retentionClass; }
  bool isDefault(const RetentionClass& retentionClass) const;

  // Rules, by id. A new rule has a fresh id, no name and the default class.
  RetentionRule newRule() const;
  // Replaces the rule with the same id in its place, or appends a new one.
  void saveRule(const RetentionRule& rule);
  void removeRule(const std::string& id);
  // False for a rule that is not there; switching one that is not there does nothing.
  bool ruleEnabled(const std::string& id) const;
  void setRuleEnabled(const std::string& id, bool enabled);
  // Moves the rules at `sources` before the rule at `destination` (the end when it equals
  // the number of rules), keeping their order.
  void moveRules(const std::set<int>& sources, int destination);

  // What saving records: the duplicate-copy location (none clears it) and each
  // organisational fact, trimmed, when it differs from what was loaded.
  std::optional<std::string> duplicateCopyPath() const;
  std::pair<std::optional<QString>, std::optional<QString>> changedFacts() const;
  // Where the template was written goes into an empty procedure field only.
  void rememberTemplateAt(const QString& path);
};

// The file name the written-procedure template is offered under.
QString procedureTemplateFileName();
// Writes the written-procedure template to `path`; why it could not, in the interface
// language, or nothing when it was written.
std::optional<QString> writeProcedureTemplate(const QString& path);

}  // namespace vb
