// A scheduled collection handed to the window that has the archive open.
#include <map>
#include <set>

#include "ArchiveStore/Core/MailArchive.h"
#include "VellumboxApp/Model/AccountsModel.h"
#include "VellumboxApp/Model/ArchiveWork.h"
#include "VellumboxApp/Model/CollectionRequests.h"
#include "VellumboxApp/Model/HeadlessCollection.h"
#include "VellumboxApp/Model/OpenArchives.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Support/Formatting.h"
#include "VellumboxApp/Support/Localisation.h"

namespace vb {

namespace {

// Counted from the start of the last run of the same archive. A new request after 40 s is ignored
// and one after 60 s runs, unless the user asked for it, which passes the guard.
constexpr double repeatGuard = 60.0;  // seconds

// Shared by all windows of the process; main thread only.
std::map<QString, Date>& lastScheduledCollection() {
  // Function-local statics are made on first use and last as long as the process, so windows on
  // the same archive see the same entries. The key is the archive's canonical path.
  static std::map<QString, Date> starts;
  return starts;
}
std::set<QString>& collectingScheduled() {
  static std::set<QString> running;
  return running;
}

QString filled(const char* english, std::vector<std::string> arguments) {
  return qtext(LocalizedMessage::fill(translated(english), arguments));
}

}  // namespace

void AccountsModel::collectScheduled() {
  // The schedule may have changed in another process: it is read afresh, off the main thread.
  runOnArchive(
      window_, [](MailArchive&, const ArchiveReader& reader) { return MailArchive::syncSchedule(reader.catalog()).enabled; },
      [this](const BackgroundOutcome<bool>& enabled) {
        // A schedule that is switched off and one that could not be read both start nothing.
        if (enabled.succeeded() && *enabled.value) collectScheduledNow();
      });
}

void AccountsModel::collectScheduledNow() {
  // Checked again, because the window may have closed its archive while the schedule was being
  // read.
  if (!window_.archive()) return;
  if (window_.openedReadOnly()) {
    window_.setStatusLine(qtext(translated(
        VB_TRANSLATE("Vellumbox", "A scheduled collection was asked for, but this archive is open for reading only"))));
    return;
  }
  const QString key = canonicalArchivePath(window_.archivePath());
  // Comes before the user's request is taken, so a call turned away here does not use that request
  // up.
  if (collectingScheduled().count(key) != 0) return;
  if (!CollectionRequests::takeUserRequest(key)) {
    const auto last = lastScheduledCollection().find(key);
    if (last != lastScheduledCollection().end() && Date::now().secondsSince(last->second) < repeatGuard) return;
  }
  // Noted at the start, so the length of the run counts towards the guard: after a run of 90 s the
  // next may begin at once.
  lastScheduledCollection()[key] = Date::now();
  collectingScheduled().insert(key);
  scheduledCollectionKey_ = key;
  window_.beginActivity(qtext(translated(VB_TRANSLATE("Vellumbox", "Scheduled collection"))), true,
                        filledText(VB_TRANSLATE("Vellumbox", "The scheduled collection failed")));
  const std::shared_ptr<MailArchive> archive = window_.archive();
  const CancellationToken cancel = window_.cancelFlag();
  // Read here, before the job starts, and copied into it, so the job does not touch the window's
  // preferences from another thread.
  const CollectionChoices choices = CollectionChoices::of(window_.preferences());
  runArchiveJob(
      window_, [archive, cancel, choices] { return HeadlessCollection::collectUnattended(*archive, cancel, choices); },
      [this, key](const BackgroundOutcome<ScheduledCollection::Outcome>& outcome) {
        QString summary;
        try {
          const ScheduledCollection::Outcome& collected = outcome.get();
          // A sign-in that an unattended run could not read shows on the schedule screen.
          if (!collected.failures.empty()) refreshCredentialReadability();
          FormatterCache& format = FormatterCache::shared();
          // The order of the cases matters: failed accounts are counted before the last branch
          // takes the failures that belong to no account.
          if (collected.failures.empty()) {
            summary = countedFilledText("Scheduled collection stored %@ new message",
                                        VB_TRANSLATE_N("Vellumbox", "Scheduled collection stored %@ new messages"),
                                        collected.stored, {format.count(collected.stored)});
          } else if (collected.failedAccounts > 0) {
            // Accounts, not lines: one account can fail in several mailboxes.
            summary = countedFilledText(
                "Scheduled collection: %@ of %@ account failed — see Accounts",
                VB_TRANSLATE_N("Vellumbox", "Scheduled collection: %@ of %@ accounts failed — see Accounts"),
                collected.accounts, {format.count(collected.failedAccounts), format.count(collected.accounts)});
          } else {
            // No account failed, the run did: no IMAP account, stopped, or not recorded.
            std::string lines;
            // The separator goes in front of each line but the first, so two failures read "a; b".
            for (const std::string& line : collected.failures) lines += (lines.empty() ? "" : "; ") + line;
            summary = filled(VB_TRANSLATE("Vellumbox", "Scheduled collection failed: %@"), {lines});
          }
        } catch (const std::exception& error) {
          summary = filled(VB_TRANSLATE("Vellumbox", "Scheduled collection failed: %@"), {localised(error)});
        }
        // Success and exception both come through here. A key left in the set would make each
        // later scheduled run of this archive return early for as long as the process lasts.
        scheduledCollectionKey_.reset();
        forgetScheduledCollection(key);
        // A failed run is told in the summary as well, with no separate failure text.
        window_.endActivity(summary, std::nullopt);
      });
}

// Erasing a key that is not in the set does nothing, so a second call does no harm.
void AccountsModel::forgetScheduledCollection(const QString& key) { collectingScheduled().erase(key); }

}  // namespace vb
