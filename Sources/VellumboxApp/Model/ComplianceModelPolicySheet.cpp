// The retention policy sheet's reading and writing of the open archive: the policy from
// the manifest, the three locations from the catalog's settings, and saving them back.
#include "ArchiveStore/Core/MailArchive.h"
#include "VellumboxApp/Model/AppModel.h"
#include "VellumboxApp/Model/ComplianceModel.h"
#include "VellumboxApp/Model/ArchiveWork.h"
#include "VellumboxApp/Model/PolicyDraft.h"
#include "VellumboxApp/Model/QtText.h"

namespace vb {

void ComplianceModel::loadPolicyDraft(PolicyDraft& draft) {
  if (app_.policySheetTab()) {
    draft.tab = *app_.policySheetTab();
    app_.setPolicySheetTab(std::nullopt);
  }
  if (draft.loaded || !app_.archive()) return;
  draft.policy = app_.archive()->manifest().policy;
  const auto setting = [this](const char* key) { return qtext(app_.archive()->catalog().metaValue(key).value_or("")); };
  draft.duplicatePath = setting("duplicate_copy_path");
  draft.secondCopy = setting("second_copy_location");
  draft.procedure = setting("verfahrensdokumentation");
  draft.recordedSecondCopy = draft.secondCopy;
  draft.recordedProcedure = draft.procedure;
  draft.loaded = true;
}

void ComplianceModel::savePolicyDraft(const PolicyDraft& draft) {
  updatePolicy(draft.policy, draft.reason);
  // A failure needs no alert: the compliance report asks for the location until it is stored.
  writeToArchive(
      app_, filledText(VB_TRANSLATE("Vellumbox", "Changing the retention policy…")),
      [path = draft.duplicateCopyPath()](MailArchive& archive, const ArchiveReader&) { archive.setDuplicateCopyPath(path); },
      [](const BackgroundOutcome<void>&) {});
  const auto [secondCopy, procedure] = draft.changedFacts();
  recordOrganisationalFacts(secondCopy, procedure);
}

}  // namespace vb
