#pragma once
// The compliance screens of one archive window: the legal holds (the session's,
// SessionCompliance.h, forwarded here), the last compliance report, the audit log, the
// retention review and disposal, the erasure review, the completeness check, the control
// report and the policy sheet. The window's model owns it for the window's life; it
// reaches the open archive, the activity, the status line and the error alert through its
// WindowContext.
//
// Every property notifies its readers through its change signal on every write. Engine work
// runs on the window's thread pool and hands its result back to the main thread, where it
// is dropped when the window shows another archive by then.
//
// One class over several files, each with the operations of one concern:
//   state, controls and repairs                      ComplianceModel.cpp
//   erasure, audit log, retention, holds             ComplianceModelErasure.cpp,
//                                                    ComplianceModelAuditLog.cpp,
//                                                    ComplianceModelRetention.cpp,
//                                                    ComplianceModelHolds.cpp
//   the retention policy sheet                       ComplianceModelPolicySheet.cpp
#include <QObject>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ArchiveStore/Compliance/GapReport.h"
#include "ArchiveStore/Core/ComplianceReview.h"
#include "Compliance/ComplianceReport.h"
#include "Compliance/Journal/AuditEntry.h"
#include "Compliance/LegalHold.h"
#include "Compliance/RetentionPolicy.h"
#include "Foundation/Date.h"
#include "VellumboxApp/Model/BackgroundWork.h"
#include "VellumboxApp/Support/WindowModelHelpers.h"
#include "VellumboxApp/Model/WindowContext.h"

namespace vb {

// The retention policy sheet's working copy (PolicyDraft.h).
struct PolicyDraft;
class SessionCompliance;

class ComplianceModel final : public QObject {
  Q_OBJECT

  Q_PROPERTY(std::vector<LegalHold> holds READ holds NOTIFY holdsChanged)
  Q_PROPERTY(std::optional<ComplianceReport> report READ report WRITE setReport NOTIFY reportChanged)
  Q_PROPERTY(std::vector<AuditEntry> auditEntries READ auditEntries WRITE setAuditEntries NOTIFY auditEntriesChanged)
  Q_PROPERTY(std::optional<AuditEntry> selectedAuditEntry READ selectedAuditEntry WRITE setSelectedAuditEntry NOTIFY selectedAuditEntryChanged)
  Q_PROPERTY(AuditFilter auditFilter READ auditFilter WRITE setAuditFilter NOTIFY auditFilterChanged)
  Q_PROPERTY(QString auditSearchText READ auditSearchText WRITE setAuditSearchText NOTIFY auditSearchTextChanged)
  Q_PROPERTY(bool loadingAuditLog READ loadingAuditLog NOTIFY loadingAuditLogChanged)
  Q_PROPERTY(std::optional<RetentionOutcome> retentionPreview READ retentionPreview WRITE setRetentionPreview NOTIFY retentionPreviewChanged)
  Q_PROPERTY(bool reviewingRetention READ reviewingRetention WRITE setReviewingRetention NOTIFY reviewingRetentionChanged)
  Q_PROPERTY(std::optional<QString> retentionReviewNote READ retentionReviewNote WRITE setRetentionReviewNote NOTIFY retentionReviewNoteChanged)
  Q_PROPERTY(std::optional<ErasureReview> erasureReview READ erasureReview WRITE setErasureReview NOTIFY erasureReviewChanged)
  Q_PROPERTY(std::optional<GapReport> gapReport READ gapReport WRITE setGapReport NOTIFY gapReportChanged)
  Q_PROPERTY(bool findingGaps READ findingGaps WRITE setFindingGaps NOTIFY findingGapsChanged)

 public:
  // Needs the window's sidebar counts, which a placed or released hold changes.
  explicit ComplianceModel(WindowContext& window);
  ComplianceModel(const ComplianceModel&) = delete;
  ComplianceModel& operator=(const ComplianceModel&) = delete;

  // The window that shows this concern: its selection, status line, alert, sheets and activity.
  WindowContext& window() const { return window_; }

  // The legal holds of the open archive, active and released: the session's, shared with
  // every view of the archive (none while no archive is open).
  const std::vector<LegalHold>& holds() const;
  // The window's last integrity verification.
  const std::optional<ComplianceReport>& report() const { return report_; }
  void setReport(std::optional<ComplianceReport> value);
  const std::vector<AuditEntry>& auditEntries() const { return auditEntries_; }
  void setAuditEntries(std::vector<AuditEntry> value);
  const std::optional<AuditEntry>& selectedAuditEntry() const { return selectedAuditEntry_; }
  void setSelectedAuditEntry(std::optional<AuditEntry> value);
  const AuditFilter& auditFilter() const { return auditFilter_; }
  void setAuditFilter(AuditFilter value);
  // Words an audit entry must contain (its action's label or dotted name, actor, subject,
  // a detail's key or value, or "#<seq>"), in any letter case; blank: every entry.
  const QString& auditSearchText() const { return auditSearchText_; }
  void setAuditSearchText(QString value);
  // True from an audit log load's start until its entries are shown.
  bool loadingAuditLog() const { return loadingAuditLog_; }
  const std::optional<RetentionOutcome>& retentionPreview() const { return retentionPreview_; }
  void setRetentionPreview(std::optional<RetentionOutcome> value);
  bool reviewingRetention() const { return reviewingRetention_; }
  void setReviewingRetention(bool value);
  const std::optional<QString>& retentionReviewNote() const { return retentionReviewNote_; }
  void setRetentionReviewNote(std::optional<QString> value);
  const std::optional<ErasureReview>& erasureReview() const { return erasureReview_; }
  void setErasureReview(std::optional<ErasureReview> value);
  // True from an erasure review's start until its result is shown; meanwhile no review is
  // held, so nothing can be erased on the strength of the one before.
  bool reviewingErasure() const { return reviewingErasure_; }
  const std::optional<GapReport>& gapReport() const { return gapReport_; }
  void setGapReport(std::optional<GapReport> value);
  bool findingGaps() const { return findingGaps_; }
  void setFindingGaps(bool value);

  // Long commands run as the window's activity; quick ones write on the pool and show a
  // refusal in the error alert; the archive journals them all.

  // Controls and repairs (ComplianceModel.cpp). A deep verification attributed to `by`,
  // its signed-on-paper report written at `path`; the window's revealWrittenFile shows it
  // afterwards.
  void writeControlReport(const QString& path, const QString& by, const std::optional<QString>& role,
                          const std::optional<QString>& note);
  // The proposed name of a control report written now: "control-<UTC date>.pdf".
  static QString controlReportFileName(Date now);
  // The integrity verification; its report becomes `report` and the window shows the
  // compliance screen.
  void runVerification(bool deep);
  void sealNow();
  // A window that cannot write to its archive refuses the rebuild with the read-only alert.
  void rebuildSearchIndex();
  // The window's running job is a search index rebuild: closing the window would stop it
  // and leave an index that lacks messages.
  bool rebuildingSearchIndex() const;
  void adoptKeychainKeys();

  // Erasure of what is held about one person (ComplianceModelErasure.cpp; the outcome
  // shows in the status line or the error alert).
  void reviewErasure(const QString& participant);
  // A data-subject request for one correspondent, asked for from an address: reviews
  // everything held about them and shows the review in the erasure sheet, which starts
  // with that address.
  void requestErasureFor(const QString& participant);
  // The address the erasure sheet starts with; the sheet takes it as it opens.
  QString takeErasureParticipant() { return std::exchange(erasureParticipant_, QString()); }
  void eraseReviewed(const QString& approvedBy, const QString& reason, const QString& confirmation);

  // The audit log (ComplianceModelAuditLog.cpp): the newest `limit` entries the filter and
  // the search text admit, read off the main thread (a journal may hold millions of
  // entries); only the newest load's result is shown. A category looks among the newest
  // four times `limit` only; a search among as many entries as the journal's recent()
  // examines. Once loaded, the log is loaded again whenever another view of the archive
  // read newer entries of the journal.
  void loadAuditLog(std::int64_t limit);
  static QString auditFilterLabel(const AuditFilter& filter);

  // Retention, disposal and policy (ComplianceModelRetention.cpp).
  void reviewRetention(bool automatic);
  void disposeReviewed(const QString& approvedBy, const QString& reason, const QString& confirmation);
  void updatePolicy(const RetentionPolicy& policy, const QString& reason);
  void recordOrganisationalFacts(const std::optional<QString>& secondCopy, const std::optional<QString>& procedure);
  void reclassify();
  // Only every 500th report of the recomputation, and its last, reaches the activity.
  static bool recomputeReportShown(std::int64_t done, std::int64_t total) { return done % 500 == 0 || done == total; }

  // Legal holds and the completeness check (ComplianceModelHolds.cpp).
  // What a hold started from messages or a correspondent covers at first (the messages it
  // pins, the participant); the hold sheet takes it when it opens.
  void setHoldStart(HoldCriteria criteria) { holdStart_ = std::move(criteria); }
  HoldCriteria takeHoldStart() { return std::exchange(holdStart_, {}); }
  void placeHold(const LegalHold& hold);
  void releaseHold(const LegalHold& hold, const QString& reason);
  void findGaps();

  // The retention policy sheet (ComplianceModelPolicySheet.cpp). Loading takes the tab
  // another screen asked for (and clears the request), then, once, the open archive's
  // policy, its duplicate-copy location and its organisational facts. Saving stores the
  // policy with the reason, records the duplicate-copy location again (a failure there is
  // not reported) and the organisational facts that changed.
  void loadPolicyDraft(PolicyDraft& draft);
  void savePolicyDraft(const PolicyDraft& draft);
  // True while archive.json holds another policy than the journal last records and the
  // window can save one; openPolicyCheck opens the sheet on its classes, showing both.
  bool policyAwaitsCheck() const;
  void openPolicyCheck();

 signals:
  void holdsChanged();
  void reportChanged();
  void auditEntriesChanged();
  void selectedAuditEntryChanged();
  void auditFilterChanged();
  void auditSearchTextChanged();
  void loadingAuditLogChanged();
  void retentionPreviewChanged();
  void reviewingRetentionChanged();
  void retentionReviewNoteChanged();
  void erasureReviewChanged();
  void reviewingErasureChanged();
  void gapReportChanged();
  void findingGapsChanged();

 private:
  // Follows the holds and the journal of the session the window now shows.
  void followSession();
  // Drops what was worked out about the archive the window showed before.
  void forgetArchiveResults();
  void setReviewingErasure(bool value);

  WindowContext& window_;
  QPointer<SessionCompliance> followed_;
  // The activity of the last search index rebuild this window started.
  std::string searchIndexRebuild_;

  std::optional<ComplianceReport> report_{};
  std::vector<AuditEntry> auditEntries_{};
  std::optional<AuditEntry> selectedAuditEntry_{};
  AuditFilter auditFilter_{};
  QString auditSearchText_;
  bool loadingAuditLog_ = false;
  // The limit of the last audit log load (none before the first), and the length of the
  // journal when the entries shown were read.
  std::optional<std::int64_t> auditLimit_;
  std::int64_t shownJournalLength_ = 0;
  std::optional<RetentionOutcome> retentionPreview_{};
  bool reviewingRetention_ = false;
  std::optional<QString> retentionReviewNote_{};
  std::optional<ErasureReview> erasureReview_{};
  bool reviewingErasure_ = false;
  QString erasureParticipant_;
  std::optional<GapReport> gapReport_{};
  HoldCriteria holdStart_;
  bool findingGaps_ = false;

  // Audit log loads and erasure reviews: only the newest one's result is shown.
  RequestGeneration auditLoads_;
  RequestGeneration erasureReviews_;
};

}  // namespace vb
