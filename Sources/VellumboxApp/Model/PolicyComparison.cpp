/*
 * Builds a side-by-side view of two retention policies as plain values that keep no reference to
 * either. The class identifiers of both are gathered first, then each is looked up in both
 * policies to make one row. Settings outside the classes are compared as wholes and yield only a
 * label, and the remaining functions read or format the finished result.
 */
#include "VellumboxApp/Model/PolicyComparison.h"

#include <algorithm>
#include <string>

#include "VellumboxApp/Model/QtText.h"

namespace vb {

namespace {

// The default class sits in a field of its own, so it is tried before the list; where both hold
// the identifier, the default's copy wins.
std::optional<RetentionClass> classIn(const RetentionPolicy& policy, const std::string& identifier) {
  if (policy.defaultClass.identifier == identifier) return policy.defaultClass;
  return policy.retentionClass(identifier);
}

}  // namespace

PolicyComparison PolicyComparison::of(const RetentionPolicy& journalled, const RetentionPolicy& saved) {
  PolicyComparison comparison;
  std::vector<std::string> identifiers;
  const auto note = [&](const RetentionClass& c) {
    if (std::find(identifiers.begin(), identifiers.end(), c.identifier) == identifiers.end())
      identifiers.push_back(c.identifier);
  };
  // The visiting order fixes the row order, and a repeated identifier keeps its first place. A
  // journalled default A with classes A and B, against a saved default B with classes B and C,
  // gives A, B, C.
  for (const RetentionPolicy* policy : {&journalled, &saved}) {
    note(policy->defaultClass);
    for (const RetentionClass& c : policy->classes) note(c);
  }
  for (const std::string& identifier : identifiers) {
    const std::optional<RetentionClass> before = classIn(journalled, identifier), now = classIn(saved, identifier);
    ClassRow row;
    row.identifier = qtext(identifier);
    // The identifier came from one of the two policies, so where the journal lacks it, the saved
    // policy has it.
    row.label = qtext(before ? before->label : now->label);
    // The period each policy applies: a class's own years raised to the regimes' minimum.
    if (before) row.journalled = journalled.years(before);
    if (now) row.saved = saved.years(now);
    row.isDefault = journalled.defaultClass.identifier == identifier || saved.defaultClass.identifier == identifier;
    // An absent period never equals a present one, so a class in only one policy counts as
    // differing. It is not marked shorter, which needs both periods: 10 against none differs, 10
    // against 6 is also shorter.
    row.differs = row.journalled != row.saved ||
                  (before && now && before->fromEndOfBusinessYear != now->fromEndOfBusinessYear);
    row.shorter = row.journalled && row.saved && *row.saved < *row.journalled;
    comparison.classes.push_back(std::move(row));
  }
  if (journalled.regimes != saved.regimes)
    comparison.otherSettings << filledText(VB_TRANSLATE("Vellumbox", "Regimes"));
  if (journalled.disposalPolicy != saved.disposalPolicy)
    comparison.otherSettings << filledText(VB_TRANSLATE("Vellumbox", "Disposal"));
  if (journalled.rules != saved.rules) comparison.otherSettings << filledText(VB_TRANSLATE("Vellumbox", "Rules"));
  if (journalled.financialYearEndMonth != saved.financialYearEndMonth)
    comparison.otherSettings << filledText(VB_TRANSLATE("Vellumbox", "Financial year"));
  // These four share one label, which is added once however many of them differ.
  if (journalled.cryptoShreddingEnabled != saved.cryptoShreddingEnabled ||
      journalled.wormEnforcement != saved.wormEnforcement || journalled.indexAttachmentText != saved.indexAttachmentText ||
      journalled.sealEveryEntries != saved.sealEveryEntries)
    comparison.otherSettings << filledText(VB_TRANSLATE("Vellumbox", "Other settings"));
  return comparison;
}

bool PolicyComparison::anyShorter() const {
  return std::any_of(classes.begin(), classes.end(), [](const ClassRow& row) { return row.shorter; });
}

QString PolicyComparison::period(const std::optional<std::int64_t>& years) {
  if (!years) return QStringLiteral("\u2014");
  return qtext(translated(VB_TRANSLATE("Vellumbox", "%1 years"))).arg(*years);
}

}  // namespace vb
