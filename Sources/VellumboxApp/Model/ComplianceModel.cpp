// The compliance screens' state, and controlling and repairing the open archive from the
// window: the control report, the integrity verification, the rebuilt search index,
// sealing now and adopting keys kept outside the archive. The archive does the work and
// journals it.
#include "VellumboxApp/Model/ComplianceModel.h"
#include "VellumboxApp/Model/MainThread.h"

#include <QDateTime>
#include <QTimeZone>
#include <utility>

#include "ArchiveStore/Catalog/Catalog.h"
#include "ArchiveStore/Compliance/ControlRecords.h"
#include "ArchiveStore/Compliance/IntegrityVerifier.h"
#include "ArchiveStore/Search/ArchiveBrowsing.h"
#include "VellumboxApp/Model/ArchiveSession.h"
#include "VellumboxApp/Model/SessionCompliance.h"
#include "VellumboxApp/Model/ArchiveWork.h"
#include "VellumboxApp/Model/ComplianceJob.h"
#include "VellumboxApp/Model/InterfaceLanguage.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Support/Formatting.h"
#include "VellumboxApp/Support/ProgressPhrase.h"

namespace vb {

namespace {

// The step an integrity report names, in the interface language, or `fallback` between steps.
std::string phaseTitle(const IntegrityPhase& phase, const char* fallback) {
  // `fallback` is the untranslated source text and is looked up here, so callers pass the marked
  // literal and not text already translated.
  return phase.empty() ? translated(fallback) : ProgressPhrase::localised(phase.text());
}

// A failed check outranks open requirements: when allPassed() is false the outstanding ones are
// not mentioned, however many there are. Otherwise their number picks the sentence: 0 says
// everything is satisfied, 1 has a wording of its own, and 3 fills the placeholder of the last
// one.
QString verificationStatus(const ComplianceReport& report) {
  if (!report.allPassed()) return qtext(translated(VB_TRANSLATE("Vellumbox", "Integrity check found problems")));
  const std::size_t outstanding = report.outstanding().size();
  if (outstanding == 0) return qtext(translated(VB_TRANSLATE("Vellumbox", "Everything checked is satisfied")));
  if (outstanding == 1)
    return qtext(translated(VB_TRANSLATE("Vellumbox", "Technically sound — one requirement still outstanding")));
  return qtext(LocalizedMessage::fill(
      translated(VB_TRANSLATE("Vellumbox", "Technically sound — %@ requirements still outstanding")),
      {FormatterCache::shared().count(static_cast<std::int64_t>(outstanding))}));
}

}  // namespace

// The window is held by reference and must outlive this object. Qt runs slots in the order they
// were connected, so the old archive's results are dropped before the new session is followed.
// Nothing is followed until the first archiveChanged, as the constructor does not call
// followSession() itself.
ComplianceModel::ComplianceModel(WindowContext& window)
    : window_(window) {
  connect(&window_, &WindowContext::archiveChanged, this, &ComplianceModel::forgetArchiveResults);
  connect(&window_, &WindowContext::archiveChanged, this, &ComplianceModel::followSession);
}

// A review, report or check of the archive shown before says nothing about the next one:
// a disposal or erasure would act on its message ids in the wrong archive. Work still
// running for the old archive hands nothing back, so its busy flags are let down here.
void ComplianceModel::forgetArchiveResults() {
  setReport(std::nullopt);
  // Must come with the lowering of the flag below: a load that has been invalidated no longer
  // delivers, so nothing else would end the loading state.
  auditLoads_.invalidate();
  if (loadingAuditLog_) {
    loadingAuditLog_ = false;
    emit loadingAuditLogChanged();
  }
  setAuditEntries({});
  setSelectedAuditEntry(std::nullopt);
  setRetentionPreview(std::nullopt);
  setReviewingRetention(false);
  setRetentionReviewNote(std::nullopt);
  // No signal goes with this one, since the erasure sheet takes the address as it opens. An
  // address left here would start the sheet of the next archive with a person looked up in the
  // former one.
  erasureParticipant_.clear();
  // Also drops a review still running and lowers reviewingErasure_, which is why that flag has no
  // line of its own here.
  setErasureReview(std::nullopt);
  setGapReport(std::nullopt);
  setFindingGaps(false);
}

// Returns a reference, so the case without a session needs a list that outlives the call: the
// static empty one.
const std::vector<LegalHold>& ComplianceModel::holds() const {
  static const std::vector<LegalHold> none;
  return followed_ ? followed_->holds() : none;
}

// Moves the connections from the former session to the one the window shows now, or to none when
// the archive was closed.
void ComplianceModel::followSession() {
  // A session can live on in another view of the same archive, and its signals would still reach
  // this window if they were not disconnected. If the session is already gone, the QPointer is
  // null and Qt has removed the connections itself.
  if (followed_) disconnect(followed_, nullptr, this, nullptr);
  followed_ = window_.session() ? &window_.session()->compliance() : nullptr;
  // Lengths of two journals cannot be compared. If 500 were kept from the former archive, a new
  // journal of 40 entries would not be reloaded on growth until it passed 500; from 0, its first
  // growth counts as news.
  shownJournalLength_ = 0;
  if (followed_) {
    connect(followed_, &SessionCompliance::holdsChanged, this, &ComplianceModel::holdsChanged);
    connect(followed_, &SessionCompliance::journalGrew, this, [this] {
      // Reloads only when a log was loaded before, with the same limit, and only for entries not
      // yet shown: with 120 shown, a journal of 120 loads nothing and one of 121 does.
      if (auditLimit_ && followed_->journalLength() > shownJournalLength_) loadAuditLog(*auditLimit_);
    });
  }
  // Sent without a session too, so that readers replace the former archive's holds with the empty
  // list.
  emit holdsChanged();
}

// Stores first and signals afterwards, so a slot that calls report() reads the new value. There is
// no comparison with the old value: setting the same report again signals again.
void ComplianceModel::setReport(std::optional<ComplianceReport> value) {
  expectMainThread(*this);
  report_ = std::move(value);
  emit reportChanged();
}

void ComplianceModel::setAuditEntries(std::vector<AuditEntry> value) {
  expectMainThread(*this);
  auditEntries_ = std::move(value);
  emit auditEntriesChanged();
}

// The selection is a copy of the entry, not a position in auditEntries_. Replacing the list
// therefore leaves it standing, and whoever wants it gone has to clear it, as
// forgetArchiveResults() does.
void ComplianceModel::setSelectedAuditEntry(std::optional<AuditEntry> value) {
  expectMainThread(*this);
  selectedAuditEntry_ = std::move(value);
  emit selectedAuditEntryChanged();
}

// Starts no load itself: the entries already held stay as they are until a load brings others.
void ComplianceModel::setAuditFilter(AuditFilter value) {
  expectMainThread(*this);
  auditFilter_ = std::move(value);
  emit auditFilterChanged();
}

// Leaves the reviewing flag and the review note alone; the three are set separately, and
// forgetArchiveResults() clears each of them.
void ComplianceModel::setRetentionPreview(std::optional<RetentionOutcome> value) {
  expectMainThread(*this);
  retentionPreview_ = std::move(value);
  emit retentionPreviewChanged();
}

void ComplianceModel::setReviewingRetention(bool value) {
  expectMainThread(*this);
  reviewingRetention_ = value;
  emit reviewingRetentionChanged();
}

void ComplianceModel::setRetentionReviewNote(std::optional<QString> value) {
  expectMainThread(*this);
  retentionReviewNote_ = std::move(value);
  emit retentionReviewNoteChanged();
}

// Ends the review state as a whole, whether a result arrives or the old one is cleared. Code that
// clears the old review before starting a new one has to raise the reviewing flag after this call,
// because the call lowers it.
void ComplianceModel::setErasureReview(std::optional<ErasureReview> value) {
  expectMainThread(*this);
  // A review still running would replace what is set here.
  erasureReviews_.invalidate();
  erasureReview_ = std::move(value);
  emit erasureReviewChanged();
  // Lowered last, so a reader told that reviewing is over already finds the result in place.
  setReviewingErasure(false);
}

void ComplianceModel::setReviewingErasure(bool value) {
  // Signals on a real change only, unlike the public setters: setErasureReview() calls this each
  // time, often with the flag already down.
  if (reviewingErasure_ == value) return;
  reviewingErasure_ = value;
  emit reviewingErasureChanged();
}

void ComplianceModel::setGapReport(std::optional<GapReport> value) {
  expectMainThread(*this);
  gapReport_ = std::move(value);
  emit gapReportChanged();
}

void ComplianceModel::setFindingGaps(bool value) {
  expectMainThread(*this);
  findingGaps_ = value;
  emit findingGapsChanged();
}

QString ComplianceModel::controlReportFileName(Date now) {
  // Dated in UTC, so the same instant gives the same name in any local time zone: 86400 seconds
  // become 86400000 ms and the name "control-1970-01-02.pdf".
  const QDateTime utc = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(now.secondsSince1970 * 1000), QTimeZone::utc());
  return QStringLiteral("control-") + utc.date().toString(Qt::ISODate) + QStringLiteral(".pdf");
}

// The texts are converted to UTF-8 and moved into the job before it starts, so the work off the
// main thread touches neither the caller's strings nor this object.
void ComplianceModel::writeControlReport(const QString& path, const QString& by, const std::optional<QString>& role,
                                  const std::optional<QString>& note) {
  // Keeps an absent role or note absent instead of turning it into an empty text.
  const auto optionalText = [](const std::optional<QString>& text) {
    return text ? std::optional(utf8(*text)) : std::nullopt;
  };
  // Kept untranslated because it serves twice: translated at once as the activity's title, and
  // passed to phaseTitle() as the fallback for each progress report.
  const char* title = VB_TRANSLATE("Vellumbox", "Control report");
  // The window may be closed before the report is written; the QPointer then reads null, and the
  // finishing step skips the reveal.
  QPointer<WindowContext> model(&window_);
  runComplianceJob(
      window_, qtext(translated(title)), filledText(VB_TRANSLATE("Vellumbox", "The control report could not be written")), true,
      [to = utf8(path), by = utf8(by), role = optionalText(role), note = optionalText(note), title](
          MailArchive& archive, const ActivityProgress& progress, const CancellationToken& cancel) {
        return ControlRecords(archive).writeControlReport(
            to, by, role, note, systemReportLanguage(), [&](const IntegrityProgress& report) {
              // The posted change takes copies of the report and the title, as it may run after
              // this callback has returned.
              progress.post([report, title](ActivityState& state) {
                state.title = phaseTitle(report.phase, title);
                // Guards the division while no total is known. With a total, 30 of 120 gives 0.25;
                // without the cast, whole-number division could give 0 until the end.
                state.fraction = report.total < 1 ? 0 : static_cast<double>(report.checked) / report.total;
                state.isIndeterminate = report.total == 0;
              });
            },
            nullptr, cancel);
      },
      [model](const std::filesystem::path& written) {
        // revealWrittenFile is optional and may be unset. The closing text is returned either way,
        // since the file has been written.
        if (model && model->revealWrittenFile) model->revealWrittenFile(qtext(written.string()));
        return filledText(VB_TRANSLATE("Vellumbox", "Control report written — sign the printed copy"));
      });
}

// Both depths share one path; `deep` changes the titles, the failure text, the flag given to the
// job and what the verifier is asked to do.
void ComplianceModel::runVerification(bool deep) {
  const char* title = deep ? VB_TRANSLATE("Vellumbox", "Deep integrity check") : VB_TRANSLATE("Vellumbox", "Integrity check");
  runComplianceJob(
      window_, qtext(translated(title)),
      filledText(deep ? VB_TRANSLATE("Vellumbox", "The deep integrity check could not be completed")
                      : VB_TRANSLATE("Vellumbox", "The integrity check could not be completed")),
      !deep,
      [deep](MailArchive& archive, const ActivityProgress& progress, const CancellationToken& cancel) {
        return IntegrityVerifier(archive).verifyIntegrity(
            deep,
            [&](const IntegrityProgress& report) {
              progress.post([report](ActivityState& state) {
                state.title = phaseTitle(report.phase, VB_TRANSLATE("Vellumbox", "Integrity check"));
                // A step without a total clears the counts of the step before, which would
                // otherwise stand beside the new title, and returns before the division below.
                if (report.total < 1) {
                  state.detail.clear();
                  state.isIndeterminate = true;
                  return;
                }
                FormatterCache& format = FormatterCache::shared();
                // Both wordings receive the same three values; the shorter has only two
                // placeholders and leaves out the failures. 40 of 200 with none failed reads "40
                // of 200", with 3 failed "40 of 200 — 3 failed".
                state.detail = LocalizedMessage::fill(
                    translated(report.failures >= 1 ? VB_TRANSLATE("Vellumbox", "%@ of %@ — %@ failed")
                                                    : VB_TRANSLATE("Vellumbox", "%@ of %@")),
                    {format.count(report.checked), format.count(report.total), format.count(report.failures)});
                state.fraction = static_cast<double>(report.checked) / report.total;
                state.isIndeterminate = false;
              });
            },
            cancel);
      },
      [this](const ComplianceReport& report) {
        // Stored before the selection changes, so the compliance screen opens on the new report. A
        // check that found problems also ends here: it ran to completion, and verificationStatus()
        // words its result.
        setReport(report);
        window_.setSelection(SidebarSelection::plain(SidebarSelection::Kind::compliance));
        return verificationStatus(report);
      });
}

void ComplianceModel::rebuildSearchIndex() {
  // Refused here: the archive's own rebuild would change nothing on a read-only archive
  // and report an index rebuilt over no message.
  if (!window_.hasArchive() || !window_.allowsWriting()) return;
  runComplianceJob(
      window_, qtext(translated(VB_TRANSLATE("Vellumbox", "Rebuilding the search index"))),
      filledText(VB_TRANSLATE("Vellumbox", "The search index could not be rebuilt")), false,
      [](MailArchive& archive, const ActivityProgress& progress, const CancellationToken& cancel) {
        const std::int64_t indexed = ArchiveBrowsing(archive).rebuildSearchIndex(
            [&](std::int64_t done, std::int64_t total) { progress.counts(done, total); }, cancel);
        // What the rebuild left, not whether a cancel was asked for: one that came after the
        // last message stopped nothing.
        return std::pair(indexed, archive.catalog().searchIndexGap());
      },
      [](const std::pair<std::int64_t, SearchIndexGap>& rebuilt) {
        const auto [indexed, gap] = rebuilt;
        switch (gap) {
          case SearchIndexGap::none:
            // The number goes in twice: the plain value chooses between singular and plural, the
            // formatted one fills the placeholder.
            return countedFilledText("Search index rebuilt over %@ message",
                                     VB_TRANSLATE_N("Vellumbox", "Search index rebuilt over %@ messages"), indexed,
                                     {FormatterCache::shared().count(indexed)});
          // A cancelled rebuild keeps what it indexed so far: not "nothing was changed".
          case SearchIndexGap::partial:
            return filledText(VB_TRANSLATE("Vellumbox", "Search index rebuild cancelled — searches find only the "
                                                        "messages indexed so far until it is rebuilt"));
          // Both leave the switch for the closing text below, which claims no finished index.
          case SearchIndexGap::oldLayout:
          case SearchIndexGap::unusable: break;
        }
        return filledText(VB_TRANSLATE("Vellumbox", "The search index could not be completed: searches may miss "
                                                    "messages until it is rebuilt"));
      });
  // Read once the job has been started, when its activity is in the window;
  // rebuildingSearchIndex() recognises the rebuild by this id.
  if (window_.activity()) searchIndexRebuild_ = window_.activity()->id;
}

// The id is not cleared when the rebuild ends, so both other tests matter: a finished activity may
// still be held by the window, and a later job has another id.
bool ComplianceModel::rebuildingSearchIndex() const {
  const std::optional<ActivityState>& activity = window_.activity();
  return activity && !activity->finished && activity->id == searchIndexRebuild_;
}

void ComplianceModel::sealNow() {
  // Sealing may ask time-stamp authorities over the network.
  writeToArchive(
      window_, filledText(VB_TRANSLATE("Vellumbox", "Sealing the chain…")),
      [](MailArchive& archive, const ArchiveReader&) { return archive.sealNow(); },
      [this](const BackgroundOutcome<ChainSeal>& outcome) {
        // On failure the alert is shown and there is no seal to read, so `outcome.value` may be
        // dereferenced only after this check.
        if (alertedFailure(window_, outcome)) return;
        const ChainSeal& seal = *outcome.value;
        window_.setStatusLine(filledText(VB_TRANSLATE("Vellumbox", "Sealed chain at entry %@ (seal #%@)"),
                                 {std::to_string(seal.entryCount), std::to_string(seal.sealNumber)}));
      });
}

void ComplianceModel::adoptKeychainKeys() {
  writeToArchive(
      window_, filledText(VB_TRANSLATE("Vellumbox", "Looking for keys in the keyring…")),
      [](MailArchive& archive, const ArchiveReader&) { return archive.adoptKeychainKeys(); },
      [this](const BackgroundOutcome<std::vector<std::string>>& outcome) {
        if (alertedFailure(window_, outcome)) return;
        const std::vector<std::string>& moved = *outcome.value;
        // An empty list is a success with nothing to move, so it gets a status line and no alert.
        if (moved.empty()) {
          window_.setStatusLine(filledText(VB_TRANSLATE("Vellumbox", "No keyring keys found for this archive — it already carries its own.")));
          return;
        }
        QStringList names;
        for (const std::string& name : moved) names << qtext(name);
        // The sentence has one placeholder, so the names are joined into a single value: two names
        // read "a and b", three "a and b and c".
        const std::vector<std::string> adopted{utf8(names.join(filledText(VB_TRANSLATE("Vellumbox", " and "))))};
        // Chosen by the number of keys moved, because the joined value is always one element.
        window_.setStatusLine(moved.size() == 1
                          ? filledText(VB_TRANSLATE("Vellumbox", "Adopted the %@ key into the archive; the keyring is no "
                                                                 "longer needed."),
                                       adopted)
                          : filledText(VB_TRANSLATE("Vellumbox", "Adopted the %@ keys into the archive; the keyring is no "
                                                                 "longer needed."),
                                       adopted));
      });
}

}  // namespace vb
