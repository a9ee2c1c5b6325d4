// The compliance screens over the sample archive: the audit log with an entry chosen and its
// detail beside it, the legal holds before and after holds are placed, the retention review
// with messages past their period and the disposal sheet, and the compliance status after a
// verification, each with the context pane the window shows beside it.
#include <QListView>

#include "ArchiveStore/Core/MailArchive.h"
#include "VellumboxApp/Model/AppModel.h"
#include "VellumboxApp/Model/ComplianceModel.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Model/SearchModel.h"
#include "VellumboxApp/Support/ComplianceTexts.h"
#include "VellumboxApp/Support/WindowModelHelpers.h"
#include "VellumboxApp/Tools/ScreenshotScenes.h"
#include "VellumboxApp/Views/Window/ArchiveWindow.h"
#include "VellumboxApp/Views/Compliance/AuditLogView.h"
#include "VellumboxApp/Views/Compliance/DisposalSheet.h"
#include "VellumboxApp/Views/Compliance/RetentionView.h"

namespace {

using Kind = vb::SidebarSelection::Kind;

bool showScreen(vb::ScreenshotSession& session, Kind kind, const QString& name,
                const std::function<bool()>& ready = {}) {
  vb::AppModel& model = session.window->model();
  model.setSelection(vb::SidebarSelection::plain(kind));
  vb::ScreenshotSession::settle(ready);
  vb::ScreenshotSession::settle();
  return session.write(session.window, name);
}

// What a review finds once a tenth of the sample has passed its period, two of them held.
vb::RetentionOutcome sampleReview(const std::vector<vb::MessageRow>& rows) {
  vb::RetentionOutcome outcome;
  outcome.reviewedAt = vb::Date::now();
  outcome.examinedCount = static_cast<std::int64_t>(rows.size());
  outcome.disposalPolicy = vb::DisposalPolicy::manualApproval;
  for (std::size_t i = 0; i < rows.size() && i < 30; ++i) {
    vb::MessageRow row = rows[i];
    row.expiresAt = vb::Date::now().addingSeconds(-86400.0 * static_cast<double>(40 + i));
    (i % 14 == 13 ? outcome.heldBack : outcome.expired).push_back(row);
    if (i % 14 != 13) outcome.eligibleIDs.push_back(row.id);
  }
  outcome.expiredCount = static_cast<std::int64_t>(outcome.expired.size());
  outcome.heldBackCount = static_cast<std::int64_t>(outcome.heldBack.size());
  outcome.nextExpiry = vb::Date::now().addingSeconds(86400.0 * 45);
  outcome.expiringSoonCount = 12;
  return outcome;
}

bool shootComplianceScreens(vb::ScreenshotSession& session) {
  vb::ArchiveWindow* window = session.window;
  vb::AppModel& model = window->model();
  const vb::SidebarSelection previous = model.selection();
  bool written = true;

  model.compliance().setSelectedAuditEntry(std::nullopt);
  written &= showScreen(session, Kind::auditLog, QStringLiteral("AuditLogView"),
                        [&] { return !model.compliance().loadingAuditLog() && !model.compliance().auditEntries().empty(); });
  if (auto* log = dynamic_cast<vb::AuditLogView*>(window->centreScreen()); log && log->rows()->rowCount() > 3) {
    log->list()->setCurrentIndex(log->rows()->index(3));
    vb::ScreenshotSession::settle();
    written &= session.write(window, QStringLiteral("AuditLogView-entry"));
    log->list()->clearSelection();
  }

  written &= showScreen(session, Kind::holds, QStringLiteral("HoldsView-empty"));
  if (model.compliance().holds().empty()) {
    vb::LegalHold tenancy{"S-1", "Orchard Street tenancy", "Preservation notice of 12 March", "anna.meier",
                          vb::Date::now().addingSeconds(-86400 * 20), std::nullopt, {}};
    tenancy.criteria.participants = {"orchard-estates.ch", "j.keller@example.ch"};
    tenancy.criteria.searchTerms = {"Orchard", "lease"};
    model.compliance().placeHold(tenancy);
    vb::LegalHold audit{"S-2", "Tax audit 2021", "", "finance", vb::Date::now().addingSeconds(-86400 * 400),
                        std::nullopt, {}};
    audit.criteria.folders = {"INBOX"};
    audit.criteria.dateFrom = vb::Date::fromSecondsSince1970(1609459200);
    audit.criteria.dateTo = vb::Date::fromSecondsSince1970(1640995199);
    model.compliance().placeHold(audit);
    vb::ScreenshotSession::settle([&] { return model.compliance().holds().size() == 2; });
    if (!model.compliance().holds().empty()) model.compliance().releaseHold(model.compliance().holds().back(), QStringLiteral("Audit closed"));
    vb::ScreenshotSession::settle([&] { return model.compliance().holds().size() == 2 && model.compliance().holds().back().releasedAt; });
  }
  written &= showScreen(session, Kind::holds, QStringLiteral("HoldsView"));

  // The review of the sample, and its policy opened for reviewed disposal for the time of
  // the pictures.
  const vb::RetentionPolicy kept = model.archive()->manifest().policy;
  vb::RetentionPolicy disposable = kept;
  disposable.disposalPolicy = vb::DisposalPolicy::manualApproval;
  model.compliance().updatePolicy(disposable, QStringLiteral("Screenshots"));
  vb::ScreenshotSession::settle([&] { return model.archive()->manifest().policy.disposalPolicy == disposable.disposalPolicy; });
  // The sidebar reviews the real archive when retention is chosen; the sample's review
  // takes its place once that is done.
  model.setSelection(vb::SidebarSelection::plain(Kind::retention));
  vb::ScreenshotSession::settle([&] { return !model.compliance().reviewingRetention() && model.compliance().retentionPreview().has_value(); });
  model.compliance().setRetentionPreview(sampleReview(model.search().messages()));
  model.compliance().setRetentionReviewNote(vb::qtext(vb::retentionReviewNote(28, 2)));
  // The status line says what the sample's review found, as it would after that review.
  model.setStatusLine(vb::qtext(vb::LocalizedMessage::fill(vb::translated(VB_TRANSLATE("Vellumbox", "Reviewed — %@")),
                                                           {vb::retentionReviewNote(28, 2)})));
  written &= showScreen(session, Kind::retention, QStringLiteral("RetentionView"));
  if (auto* retention = dynamic_cast<vb::RetentionView*>(window->centreScreen())) {
    retention->beginDisposal();
    if (vb::DisposalSheet* sheet = retention->disposalSheet()) {
      vb::ScreenshotSession::settle();
      written &= session.saveSheet(sheet, QStringLiteral("DisposalSheet"));
      sheet->reject();
    }
  }
  model.compliance().updatePolicy(kept, QStringLiteral("Screenshots"));
  vb::ScreenshotSession::settle([&] { return model.archive()->manifest().policy.disposalPolicy == kept.disposalPolicy; });
  model.compliance().setRetentionReviewNote(std::nullopt);
  written &= showScreen(session, Kind::retention, QStringLiteral("RetentionView-reportOnly"));

  model.compliance().setReport(std::nullopt);
  written &= showScreen(session, Kind::compliance, QStringLiteral("ComplianceView-empty"));
  model.compliance().runVerification(false);
  written &= showScreen(session, Kind::compliance, QStringLiteral("ComplianceView"),
                        [&] { return model.compliance().report().has_value() && !model.activity(); });
  // A deep check under way: its card stays clear of the screen's tools.
  vb::ActivityState checking;
  checking.title = vb::translated(VB_TRANSLATE("Vellumbox", "Deep integrity check"));
  checking.detail = vb::exportDetail(96, 293, 0, 0, 0);
  checking.isIndeterminate = false;
  checking.fraction = 0.33;
  checking.canCancel = true;
  model.setActivity(checking);
  written &= showScreen(session, Kind::compliance, QStringLiteral("ComplianceView-checking"));
  model.setActivity(std::nullopt);

  model.setSelection(previous);
  vb::ScreenshotSession::settle();
  return written;
}

const bool registered = vb::registerScreenshotScene("ComplianceScreens", shootComplianceScreens);

}  // namespace
