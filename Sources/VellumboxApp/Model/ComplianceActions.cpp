/*
 * Maps a compliance check to a button title and a deferred step on the model. The steps mostly
 * steer the window, by changing its sidebar selection or opening a sheet, while the others call
 * the model directly. Nothing happens until the caller runs `perform` with a model.
 */
#include "VellumboxApp/Model/ComplianceActions.h"

#include "VellumboxApp/Model/ComplianceModel.h"
#include "VellumboxApp/Model/QtText.h"

namespace vb::complianceactions {

namespace {

// The tab is captured by value because the step runs long after this call has returned.
std::function<void(ComplianceModel&)> openPolicyOn(PolicySheetTab tab) {
  return [tab](ComplianceModel& model) {
    // The sheet takes the tab when it loads, so the tab goes first.
    model.window().setPolicySheetTab(tab);
    model.window().setSheet(AppSheet::policy);
  };
}

}  // namespace

// The names must match the report's wording letter for letter; a check renamed there silently
// loses its action.
std::optional<ComplianceAction> actionFor(const ComplianceReport::Check& check) {
  const std::string& name = check.name();
  if (name == "Continuous capture")
    return ComplianceAction{filledText(VB_TRANSLATE("Vellumbox", "Set up automatic collection")), [](ComplianceModel& model) {
                              model.window().setSelection(SidebarSelection::plain(SidebarSelection::Kind::accounts));
                            }};
  if (name == "Second copy recorded" || name == "Verfahrensdokumentation")
    return ComplianceAction{filledText(VB_TRANSLATE("Vellumbox", "Record it in the policy")),
                            openPolicyOn(PolicySheetTab::organisation)};
  if (name == "Duplicate copy (SEC 17a-4(f)(3)(iii))")
    return ComplianceAction{filledText(VB_TRANSLATE("Vellumbox", "Record it in the policy")),
                            openPolicyOn(PolicySheetTab::regimes)};
  // Here alone the result matters: once this check has passed, it falls through to no action. For
  // the other names the caller decides whether to offer the step.
  if (name == "Journalled retention policy" && !check.passed())
    return ComplianceAction{filledText(VB_TRANSLATE("Vellumbox", "Check the Retention Policy…")),
                            [](ComplianceModel& model) { model.openPolicyCheck(); }};
  if (name == "Periodic control")
    return ComplianceAction{filledText(VB_TRANSLATE("Vellumbox", "Run a control now")),
                            [](ComplianceModel& model) { model.window().setSheet(AppSheet::controlReport); }};
  if (name == "Seal currency")
    return ComplianceAction{filledText(VB_TRANSLATE("Vellumbox", "Seal now")), [](ComplianceModel& model) { model.sealNow(); }};
  return std::nullopt;
}

}  // namespace vb::complianceactions
