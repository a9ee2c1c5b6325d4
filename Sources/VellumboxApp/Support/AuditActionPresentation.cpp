/*
 * Answers how a journal action is shown and grouped from one constant table, with a row per action
 * that is found by the action's numeric value. Category names live in a second table and serve as
 * raw value and translation key at once. The label() functions translate on each call, whereas the
 * other text functions return views of the constants.
 */
#include "VellumboxApp/Support/AuditActionPresentation.h"

#include "VellumboxApp/Support/Localisation.h"
#include "VellumboxApp/Support/RawValueTable.h"

namespace vb {

namespace {

// One row of the table. The table takes its length from auditaction::allCases, so a surplus row
// does not compile, but a missing one does: the last row would then hold null texts and the
// category mail. A new action therefore needs its row at the same position as its enumerator.
struct Presentation {
  // Kept in English; label() translates it when asked.
  const char* label;
  // Not unique: the three tag actions share "tag", so a symbol does not identify an action.
  const char* symbol;
  // The single place that assigns an action to a group; category() and actions() both read it.
  AuditActionCategory category;
};

using C = AuditActionCategory;

// In the declaration order of AuditAction.
constexpr std::array<Presentation, auditaction::allCases.size()> presentations{{
    {VB_TRANSLATE("Vellumbox", "Archive created"), "archivebox", C::organisation},
    {VB_TRANSLATE("Vellumbox", "Policy changed"), "slider.horizontal.3", C::organisation},
    {VB_TRANSLATE("Vellumbox", "Message archived"), "tray.and.arrow.down", C::mail},
    {VB_TRANSLATE("Vellumbox", "Message already held"), "doc.on.doc", C::mail},
    {VB_TRANSLATE("Vellumbox", "Pack file sealed"), "lock.doc", C::integrity},
    {VB_TRANSLATE("Vellumbox", "Search performed"), "magnifyingglass", C::mail},
    {VB_TRANSLATE("Vellumbox", "Message opened"), "eye", C::mail},
    {VB_TRANSLATE("Vellumbox", "Message exported"), "square.and.arrow.up", C::mail},
    {VB_TRANSLATE("Vellumbox", "Message erased"), "trash", C::compliance},
    {VB_TRANSLATE("Vellumbox", "Retention reviewed"), "calendar.badge.clock", C::compliance},
    {VB_TRANSLATE("Vellumbox", "Tag applied"), "tag", C::organisation},
    {VB_TRANSLATE("Vellumbox", "Tag removed"), "tag", C::organisation},
    {VB_TRANSLATE("Vellumbox", "Tag deleted"), "tag", C::organisation},
    {VB_TRANSLATE("Vellumbox", "Note added"), "note.text", C::organisation},
    {VB_TRANSLATE("Vellumbox", "Note edited"), "note.text", C::organisation},
    {VB_TRANSLATE("Vellumbox", "Note removed"), "note.text", C::organisation},
    {VB_TRANSLATE("Vellumbox", "Mailbox contents changed"), "arrow.left.arrow.right", C::mail},
    {VB_TRANSLATE("Vellumbox", "Smart folder saved"), "gearshape.2", C::organisation},
    {VB_TRANSLATE("Vellumbox", "Smart folder deleted"), "gearshape.2", C::organisation},
    {VB_TRANSLATE("Vellumbox", "Legal hold placed"), "hand.raised.fill", C::compliance},
    {VB_TRANSLATE("Vellumbox", "Legal hold released"), "hand.raised.slash", C::compliance},
    {VB_TRANSLATE("Vellumbox", "Integrity verified"), "checkmark.seal", C::integrity},
    {VB_TRANSLATE("Vellumbox", "Integrity check failed"), "exclamationmark.triangle", C::integrity},
    {VB_TRANSLATE("Vellumbox", "Audit chain sealed"), "seal", C::integrity},
    {VB_TRANSLATE("Vellumbox", "Scheduled collection"), "clock.arrow.2.circlepath", C::mail},
    {VB_TRANSLATE("Vellumbox", "Messages not delivered by the server"), "exclamationmark.arrow.triangle.2.circlepath",
     C::mail},
    {VB_TRANSLATE("Vellumbox", "Sync started"), "arrow.triangle.2.circlepath", C::mail},
    {VB_TRANSLATE("Vellumbox", "Sync finished"), "arrow.triangle.2.circlepath", C::mail},
    {VB_TRANSLATE("Vellumbox", "Import started"), "square.and.arrow.down", C::mail},
    {VB_TRANSLATE("Vellumbox", "Import finished"), "square.and.arrow.down", C::mail},
}};

// The enumerator's value is the index, so the action must be a declared one and the rows must not
// be sorted otherwise.
const Presentation& presentation(AuditAction action) { return presentations[static_cast<std::size_t>(action)]; }

// In the order of AuditActionCategory, whose values index it. Rewording a name changes the raw
// value and the translation key together.
constexpr std::array<std::string_view, 4> categoryNames{VB_TRANSLATE("Vellumbox", "Mail"),
                                                   VB_TRANSLATE("Vellumbox", "Compliance"),
                                                   VB_TRANSLATE("Vellumbox", "Organisation"),
                                                   VB_TRANSLATE("Vellumbox", "Integrity")};

}  // namespace

std::string_view rawValue(AuditActionCategory category) { return categoryNames[static_cast<std::size_t>(category)]; }

// Matches the English names, so a translated label does not convert back to its category.
std::optional<AuditActionCategory> auditActionCategoryFromRaw(std::string_view text) {
  return caseForRawValue<AuditActionCategory>(categoryNames, text);
}

std::string label(AuditActionCategory category) { return translated(std::string(rawValue(category))); }

// Filters all actions by their row. Each has exactly one category, so the four results do not
// overlap and together hold every listed action. For integrity the result is pack file sealed,
// integrity verified, integrity check failed and audit chain sealed.
std::vector<AuditAction> actions(AuditActionCategory category) {
  std::vector<AuditAction> result;
  for (AuditAction action : auditaction::allCases)
    if (presentation(action).category == category) result.push_back(action);
  return result;
}

AuditActionCategory category(AuditAction action) { return presentation(action).category; }
// Points into a string literal, so the view stays valid for the whole run.
std::string_view englishLabel(AuditAction action) { return presentation(action).label; }
std::string label(AuditAction action) { return translated(presentation(action).label); }
std::string_view symbol(AuditAction action) { return presentation(action).symbol; }

}  // namespace vb
