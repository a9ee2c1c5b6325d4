// The retention policy sheet's reading and writing of the open archive: the policy from
// the manifest, the three locations from the catalog's settings, and saving them back.
#include "ArchiveStore/Core/MailArchive.h"
#include "VellumboxApp/Model/ArchiveSession.h"
#include "VellumboxApp/Model/ComplianceModel.h"
#include "VellumboxApp/Model/ArchiveWork.h"
#include "VellumboxApp/Model/PolicyDraft.h"
#include "VellumboxApp/Model/QtText.h"

namespace vb {

void ComplianceModel::loadPolicyDraft(PolicyDraft& draft) {
  if (window_.policySheetTab()) {
    draft.tab = *window_.policySheetTab();
    window_.setPolicySheetTab(std::nullopt);
  }
  if (draft.loaded || !window_.session()) return;
  const ArchiveSession::Settings& settings = window_.session()->settings();
  draft.policy = settings.manifest.policy;
  draft.duplicatePath = settings.duplicateCopyPath;
  draft.secondCopy = settings.secondCopyLocation;
  draft.procedure = settings.procedureDocument;
  draft.recordedSecondCopy = draft.secondCopy;
  draft.recordedProcedure = draft.procedure;
  draft.journalledPolicy = settings.journalledPolicy;
  draft.loaded = true;
}

bool ComplianceModel::policyAwaitsCheck() const {
  return window_.session() && window_.session()->settings().journalledPolicy && !window_.openedReadOnly();
}

void ComplianceModel::openPolicyCheck() {
  // The sheet takes the tab when it loads, so the tab goes first.
  window_.setPolicySheetTab(PolicySheetTab::classes);
  window_.setSheet(AppSheet::policy);
}

void ComplianceModel::savePolicyDraft(const PolicyDraft& draft) {
  updatePolicy(draft.policy, draft.reason);
  // A failure goes to the alert like the policy's own. The sheet closes either way, and the
  // location is stored with its journal entry or not at all: unreported, a changed location
  // would quietly stay the old one, which the compliance report (it asks only while none is
  // stored) would never point out.
  writeToArchive(
      window_, filledText(VB_TRANSLATE("Vellumbox", "Changing the retention policy…")),
      [path = draft.duplicateCopyPath()](MailArchive& archive, const ArchiveReader&) { archive.setDuplicateCopyPath(path); },
      [this](const BackgroundOutcome<void>& outcome) {
        alertedFailure(window_, outcome);
        window_.reloadSettings();
      });
  const auto [secondCopy, procedure] = draft.changedFacts();
  recordOrganisationalFacts(secondCopy, procedure);
}

}  // namespace vb
