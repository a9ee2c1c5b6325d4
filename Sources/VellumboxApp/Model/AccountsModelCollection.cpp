// Collecting an IMAP account now, from a window: the guard against adding mail to an
// archive open for reading only, the saved sign-in of an account, and the run itself as the
// window's activity with live progress, its remarks, its result line and its failure.
#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <algorithm>
#include <cmath>
#include <limits>

#include "ArchiveStore/Core/MailArchive.h"
#include "ArchiveStore/Search/AccountManagement.h"
#include "Foundation/Unicode.h"
#include "SyncEngine/IMAPArchiveSync.h"
#include "VellumboxApp/Model/AccountTexts.h"
#include "VellumboxApp/Model/AccountsModel.h"
#include "VellumboxApp/Model/ArchiveWork.h"
#include "VellumboxApp/Model/CollectionServices.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Support/Formatting.h"
#include "VellumboxApp/Support/Localisation.h"
#include "VellumboxApp/Support/Preferences.h"

namespace vb {

namespace {

// What the saved sign-in of an account gave.
struct SavedSignIn {
  std::optional<IMAPCredentials> credentials;  // none: the account sheet is needed
  std::optional<QString> oauthFailure;         // the saved OAuth sign-in gave no credentials
};

// Gives one of three results: credentials, an OAuth failure, or neither. An account signed in with
// OAuth ends here even when its token fails, so a stored password is not tried in its place.
// Neither field set means that no OAuth sign-in and no password were found.
SavedSignIn lookUpSignIn(CollectionServices& services, const SyncSettings& settings) {
  SavedSignIn found;
  if (services.oauth().isSignedIn(settings.username, true)) {
    try {
      found.credentials = services.oauth().credentials(settings.username, true);
    } catch (const std::exception& error) {
      // Caught here rather than left to the outcome, so that the caller can tell a failed OAuth
      // sign-in, which it reports as expired, from any other failed lookup, which opens the
      // account sheet.
      found.oauthFailure = failureText(error);
    }
    return found;
  }
  if (const auto password = services.secrets().password(settings.host, settings.username, true))
    found.credentials = IMAPCredentials::password(settings.username, *password);
  return found;
}

// The stored count picks the singular or plural sentence. The six figures are numbered in the
// text, so a translation may put them in another order, but the list below must keep the order of
// the numbers.
std::string resultLine(const SyncProgress& result) {
  FormatterCache& format = FormatterCache::shared();
  const double elapsed = result.throughput.elapsed();
  // With no time elapsed both rates are 0, which avoids a division by zero. Otherwise the message
  // rate is rounded and the byte rate cut to whole bytes: 250 messages in 4 s make 62.5, shown as
  // 63, while 1,000,001 bytes in 2 s make 500,000.
  const double messageRate = elapsed > 0 ? static_cast<double>(result.throughput.totalMessages()) / elapsed : 0;
  const double byteRate = elapsed > 0 ? std::trunc(static_cast<double>(result.throughput.totalBytes()) / elapsed) : 0;
  return countedFill("Synced %1$@ new message from %2$@ folders \u2014 %3$@ downloaded, stored as %4$@ \u00B7 %5$@ "
                     "msg/s, %6$@/s",
                     VB_TRANSLATE_N("Vellumbox",
                                    "Synced %1$@ new messages from %2$@ folders \u2014 %3$@ downloaded, stored as %4$@ "
                                    "\u00B7 %5$@ msg/s, %6$@/s"),
                     result.stored,
                     {format.count(result.stored), format.count(result.foldersDone), format.bytes(result.bytesIn),
                      format.bytes(result.bytesOut), format.count(std::llround(messageRate)),
                      format.bytes(static_cast<std::int64_t>(byteRate))});
}

// A run that left messages out fails in the alert, one line for each with its mailbox,
// UID and reason; nothing when it stored everything it was offered.
std::optional<QString> notArchivedText(const SyncProgress& result) {
  if (result.notArchived.empty()) return std::nullopt;
  QString text = filledText(VB_TRANSLATE("Vellumbox", "Messages the server sent that are not in the archive:"));
  // The line break goes in front of each message, so the heading gets its own line and the text
  // does not end in an empty one.
  for (const NotArchivedMessage& message : result.notArchived) text += QLatin1Char('\n') + qtext(message.line());
  return text;
}

}  // namespace

// The stored count is shown even at zero; the other figures join only once there is something to
// tell. In English, 12 stored and 3 duplicates in INBOX, with nothing else to report, read "INBOX
// — 12 stored · 3 already held".
std::string collectionProgressText(const SyncProgress& progress) {
  FormatterCache& format = FormatterCache::shared();
  // Translates the phrase first and then fills in its one figure. The download phrase further down
  // has two figures and so calls fill itself.
  const auto part = [](const char* english, const std::string& figure) {
    return LocalizedMessage::fill(translated(english), {figure});
  };
  const std::string dot = " \u00B7 ";
  std::string parts = part(VB_TRANSLATE("Vellumbox", "%@ stored"), format.count(progress.stored));
  if (progress.duplicates >= 1)
    parts += dot + part(VB_TRANSLATE("Vellumbox", "%@ already held"), format.count(progress.duplicates));
  if (progress.failed >= 1) parts += dot + part(VB_TRANSLATE("Vellumbox", "%@ failed"), format.count(progress.failed));
  if (progress.bytesIn >= 1)
    parts += dot + LocalizedMessage::fill(translated(VB_TRANSLATE("Vellumbox", "%1$@ downloaded \u2192 %2$@ stored")),
                                          {format.bytes(progress.bytesIn), format.bytes(progress.bytesOut)});
  // The byte formatter is handed in so that the rate is written like the other sizes. A missing or
  // empty rate is left out together with its dot, which would otherwise end the line.
  if (const auto rate = progress.throughput.describe([&](std::int64_t bytes) { return format.bytes(bytes); });
      rate && !rate->empty())
    parts += dot + *rate;
  return progress.folder + " \u2014 " + parts;
}

// Starts a collection without asking when the account has usable settings and a saved sign-in, and
// opens the account sheet when either is lacking. The sign-in is looked up in the background, and
// the handler then goes on to syncIMAP.
void AccountsModel::collect(const AccountRow& account) {
  if (!window_.allowsWriting()) return;
  const std::optional<SyncSettings> settings =
      account.settings ? SyncSettings::decoded(*account.settings) : std::nullopt;
  // Settings that are absent, that do not decode or that name no host all end in the account
  // sheet, because without a server there is nothing to connect to.
  if (!settings || settings->host.empty()) {
    beginEditAccount(account);
    return;
  }
  const std::shared_ptr<CollectionServices> services = CollectionServices::shared();
  // The lookup can wait on a token or a password store, so it is kept off the window's thread.
  // Both closures hold copies of the settings and the handler a copy of the row, since the
  // caller's reference may be gone by the time they run.
  runInBackground(
      window_.threadPool(), this, [services, saved = *settings] { return lookUpSignIn(*services, saved); },
      [this, account, saved = *settings](const BackgroundOutcome<SavedSignIn>& outcome) {
        if (!outcome.succeeded()) {
          beginEditAccount(account);
          return;
        }
        const SavedSignIn& found = *outcome.value;
        if (found.oauthFailure) {
          // The account is marked as expired only under a username that is not empty, as the set
          // is keyed by username. The error is shown in either case.
          if (account.username && !account.username->empty()) {
            // The set is copied, extended and handed back whole, so the change passes through the
            // setter instead of altering the member behind it. A username already in the set
            // changes nothing.
            std::set<std::string> expired = expiredSignIns_;
            expired.insert(*account.username);
            setExpiredSignIns(std::move(expired));
          }
          window_.setErrorMessage(*found.oauthFailure);
          return;
        }
        if (!found.credentials) {
          beginEditAccount(account);
          return;
        }
        syncIMAP(saved.server(), *found.credentials, qtext(account.name), saved.scope(), saved);
      });
}

void AccountsModel::syncIMAP(const IMAPServer& server, const IMAPCredentials& credentials, const QString& accountName,
                             const SyncScope& saved, const std::optional<SyncSettings>&) {
  // Checked here as well as in collect, because the sign-in lookup ran in between and the window's
  // archive may have changed meanwhile.
  if (!window_.archive() || !window_.allowsWriting()) return;
  // The window's own choices are laid over the saved scope for this run; the saved scope itself is
  // const and stays as it was.
  const SyncScope scope = CollectionChoices::of(window_.preferences()).applied(saved);
  window_.beginActivity(filledText(VB_TRANSLATE("Vellumbox", "Syncing %@"), {utf8(accountName)}), true,
                        filledText(VB_TRANSLATE("Vellumbox", "%@ could not be collected"), {utf8(accountName)}));
  // Remarks of an earlier run would otherwise stand beside this one, and the last of them would be
  // appended to the new progress text.
  collectionNotes_.clear();
  emit collectionNotesChanged();
  // Taken after beginActivity, so it names the activity just begun. Each progress report carries
  // this id, and showCollectionProgress drops the reports whose id no longer matches.
  const std::string activityID = window_.activity()->id;
  const std::shared_ptr<MailArchive> archive = window_.archive();
  const CancellationToken cancel = window_.cancelFlag();
  const std::string name = utf8(accountName);
  runArchiveJob(
      window_,
      [model = QPointer<AccountsModel>(this), archive, server, credentials, name, scope, cancel, activityID] {
        GivenCredentials given(credentials);
        IMAPArchiveSync sync(*archive, server, given, name);
        // A collection can outlive its window, whose pool is let go of without waiting: the
        // reports are queued on the application and dropped once the model is gone.
        return sync.run(scope, cancel, [model, activityID](const SyncProgress& progress) {
          QMetaObject::invokeMethod(
              QCoreApplication::instance(),
              [model, activityID, progress] {
                // Tested when the queued call runs, not when it is queued: the model may be
                // destroyed between the two. The call runs on the application object's thread, so
                // the test does not race with the model's destruction there.
                if (model) model->showCollectionProgress(activityID, progress);
              },
              Qt::QueuedConnection);
        });
      },
      [this](const BackgroundOutcome<SyncProgress>& outcome) {
        // A failed job throws from get(), so the catch below handles errors of the connection and
        // of the run in one place.
        try {
          const SyncProgress& result = outcome.get();
          // Messages left out do not discard the result: the line with the figures and the list of
          // what is missing are handed over together, the list being absent when nothing was left
          // out.
          window_.endActivity(qtext(resultLine(result)), notArchivedText(result));
        } catch (const std::exception& error) {
          if (IMAPError::isCancellation(error)) {
            // Stopped before the sign-in completed: nothing was collected, nothing failed.
            window_.endActivity(filledText(VB_TRANSLATE("Vellumbox", "Collection cancelled before anything was collected")),
                             std::nullopt);
            return;
          }
          // Only an IMAPError can carry a diagnostic, and a diagnostic need not name an article,
          // so each step is tested before the next is read. Other errors are told by their text
          // alone.
          const auto* imap = dynamic_cast<const IMAPError*>(&error);
          if (imap != nullptr && imap->diagnostic() && imap->diagnostic()->helpArticle)
            window_.setErrorHelpArticle(qtext(*imap->diagnostic()->helpArticle));
          window_.endActivity(std::nullopt, failureText(error));
        }
      });
}

// Runs for each queued report and writes it into the window's activity. It works on a copy of the
// activity and puts that back at the end, so the text, fraction and indeterminate state change
// together.
void AccountsModel::showCollectionProgress(const std::string& activityID, const SyncProgress& progress) {
  std::optional<ActivityState> activity = window_.activity();
  // Reports are queued, so one can arrive after its run has ended or after another activity has
  // begun; it must not overwrite what the window shows by then.
  if (!activity || activity->id != activityID) return;
  if (!progress.note.empty()) {
    const QString note = qtext(localised(progress.note.message));
    // Only a repeat of the latest remark is dropped. The remarks A, A, B, A are kept as A, B, A,
    // so the list still tells that A came back.
    if (collectionNotes_.empty() || collectionNotes_.back() != note) {
      collectionNotes_.push_back(note);
      emit collectionNotesChanged();
    }
  }
  std::string detail = collectionProgressText(progress);
  // The latest remark stays below the figures even when the present report brings none, so it does
  // not vanish with the next report.
  if (!collectionNotes_.empty()) detail += "\n" + utf8(collectionNotes_.back());
  activity->detail = detail;
  activity->fraction = progress.fraction();
  // Until the number of folders is known there is nothing to measure the fraction against, so the
  // bar is shown as indeterminate.
  activity->isIndeterminate = progress.foldersTotal == 0;
  window_.setActivity(std::move(activity));
}

}  // namespace vb

namespace vb {

// Control characters in the folder name are made visible, so that a name from the server cannot
// break or disguise the line. The UID is written as plain digits without grouping: 12345 stays
// 12345, as it is an identifier and not an amount.
QString AccountsModel::givenUpLine(const Catalog::GivenUpUID& message) {
  return filledText(VB_TRANSLATE("Vellumbox", "%1$@, UID %2$@ \u2014 last tried %3$@"),
                    {unicode::withVisibleControls(message.folder, false), std::to_string(message.uid),
                     Format::fullDate(message.missedAt)});
}

void AccountsModel::loadGivenUpMessages() {
  // Taken before the checks below, so that clearing the list also outdates a read still under way.
  // If read 5 is running when the account is deselected, this call becomes 6 and the answer to 5
  // is dropped.
  const unsigned long long generation = givenUpReads_.next();
  if (!window_.archive() || !selectedAccountID_) {
    // Without an archive or a selected account the list is emptied, but the setter is left alone
    // when it is empty already.
    if (!givenUpMessages_.empty()) setGivenUpMessages({});
    return;
  }
  runOnArchive(
      window_,
      [account = *selectedAccountID_](MailArchive&, const ArchiveReader& reader) {
        return reader.catalog().givenUpUIDs(account);
      },
      [this, generation](const BackgroundOutcome<std::vector<Catalog::GivenUpUID>>& outcome) {
        // A list that cannot be read keeps what the window showed.
        if (givenUpReads_.isCurrent(generation) && outcome.succeeded() && *outcome.value != givenUpMessages_)
          setGivenUpMessages(*outcome.value);
      });
}

// Writes to the archive only and contacts no server; the messages are asked for by the next
// collection, as the status line then says.
void AccountsModel::askAgainForGivenUp(const AccountRow& account) {
  if (!window_.archive() || !window_.allowsWriting()) return;
  writeToArchive(
      window_, filledText(VB_TRANSLATE("Vellumbox", "Asking again for the messages given up…")),
      [id = account.id](MailArchive& archive, const ArchiveReader&) {
        return AccountManagement(archive).askAgainForGivenUp(id);
      },
      [this](const BackgroundOutcome<std::int64_t>& outcome) {
        // Either test ends the handler before the value is read, because a cancelled or failed
        // write has no count to show.
        if (wasCancelled(outcome) || alertedFailure(window_, outcome)) return;
        window_.setStatusLine(countedFilledText(
            "The next collection asks the server again for %@ message",
            VB_TRANSLATE_N("Vellumbox", "The next collection asks the server again for %@ messages"), *outcome.value,
            {FormatterCache::shared().count(*outcome.value)}));
        // Read again after the write, so that the list shows what the archive now holds.
        loadGivenUpMessages();
      });
}

}  // namespace vb
