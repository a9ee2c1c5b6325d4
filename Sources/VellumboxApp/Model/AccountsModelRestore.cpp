// Restoring archived messages to a mailbox on one of the archive's IMAP accounts: the
// restore sheet's state, the listing of the server's mailboxes and the restore itself as
// the window's activity. The appending, the catalog links and the journal entries are
// MessageRestore's; the archived messages never change.
#include "ArchiveStore/Core/MailArchive.h"
#include "SyncEngine/Transfer/MessageRestore.h"
#include "VellumboxApp/Model/AccountTexts.h"
#include "VellumboxApp/Model/AccountsModel.h"
#include "VellumboxApp/Model/ArchiveWork.h"
#include "VellumboxApp/Model/CollectionServices.h"
#include "VellumboxApp/Model/ComplianceJob.h"
#include "VellumboxApp/Model/MainThread.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Support/Formatting.h"
#include "VellumboxApp/Support/Localisation.h"

namespace vb {

namespace {

// Copies of all the background job needs to reach the server, gathered beforehand, so the job does
// not read the model's account list from another thread.
struct RestoreTarget {
  IMAPServer server;
  SyncSettings settings;
  AccountRow account;
};

// The chosen IMAP account (else the first), when its saved settings name a server.
std::optional<RestoreTarget> restoreTarget(const std::vector<AccountRow>& imapAccounts, const std::string& chosen) {
  // Gives nothing when there is no IMAP account, or when the account has no settings, settings
  // that do not decode or an empty host. Both callers then return without a message.
  if (imapAccounts.empty()) return std::nullopt;
  auto account = std::find_if(imapAccounts.begin(), imapAccounts.end(),
                              [&](const AccountRow& row) { return row.name == chosen; });
  // A name that matches no row, an empty one included, falls back to the first account, the same
  // one beginRestore preselects.
  if (account == imapAccounts.end()) account = imapAccounts.begin();
  if (!account->settings) return std::nullopt;
  std::optional<SyncSettings> settings = SyncSettings::decoded(*account->settings);
  if (!settings || settings->host.empty()) return std::nullopt;
  return RestoreTarget{settings->server(), *settings, *account};
}

// The saved sign-in for the settings: OAuth tokens when saved, else the password; none
// when neither can be had (a failed token refresh included). The keyring may ask.
std::optional<IMAPCredentials> restoreCredentials(CollectionServices& services, const SyncSettings& settings) {
  if (services.oauth().isSignedIn(settings.username, true)) {
    try {
      return services.oauth().credentials(settings.username, true);
    } catch (const std::exception&) {
      // A failed OAuth sign-in does not fall back to a password. The reason is dropped here, and
      // the callers report it as a missing sign-in.
      return std::nullopt;
    }
  }
  if (const auto password = services.secrets().password(settings.host, settings.username, true))
    return IMAPCredentials::password(settings.username, *password);
  return std::nullopt;
}

QString noSignIn() { return filledText(VB_TRANSLATE("Vellumbox", "No saved sign-in for this account.")); }

}  // namespace

// This setter and the ones below share one pattern: main thread only, store, then signal. The
// signal is sent even when the value is unchanged, and it comes after the store so that a listener
// reads the new value.
void AccountsModel::setRestoringMessages(std::vector<MessageRow> value) {
  expectMainThread(*this);
  restoringMessages_ = std::move(value);
  emit restoringMessagesChanged();
}

void AccountsModel::setRestoreMailboxes(std::vector<std::string> value) {
  expectMainThread(*this);
  restoreMailboxes_ = std::move(value);
  emit restoreMailboxesChanged();
}

void AccountsModel::setRestoreMailbox(QString value) {
  expectMainThread(*this);
  restoreMailbox_ = std::move(value);
  emit restoreMailboxChanged();
}

void AccountsModel::setRestoreAccountName(QString value) {
  expectMainThread(*this);
  restoreAccountName_ = std::move(value);
  emit restoreAccountNameChanged();
}

// Set to true once a listing is sure to start and back to false by the handler of the current
// listing, so an outdated one does not end the busy state early.
void AccountsModel::setIsListingRestoreMailboxes(bool value) {
  expectMainThread(*this);
  isListingRestoreMailboxes_ = value;
  emit isListingRestoreMailboxesChanged();
}

// Fills the sheet's state and then opens it, so the sheet does not show the rows, mailboxes or
// choice of an earlier restore. An empty selection changes nothing and opens nothing.
void AccountsModel::beginRestore(const std::vector<MessageRow>& rows) {
  if (rows.empty()) return;
  setRestoringMessages(rows);
  setRestoreMailboxes({});
  // Left empty on purpose: loadRestoreMailboxes puts its own suggestion only into an empty choice.
  setRestoreMailbox(QString());
  const std::vector<AccountRow> imap = imapAccounts();
  setRestoreAccountName(imap.empty() ? QString() : qtext(imap.front().name));
  window_.setSheet(AppSheet::restore);
}

// Signs in and lists the mailboxes in the background, then offers them in the sheet. Both early
// returns come before the busy flag is set, so the flag cannot stay on without a job to clear it.
void AccountsModel::loadRestoreMailboxes() {
  const std::shared_ptr<MailArchive> archive = window_.archive();
  if (!archive) return;
  const std::optional<RestoreTarget> target = restoreTarget(imapAccounts(), utf8(restoreAccountName_));
  if (!target) return;
  setIsListingRestoreMailboxes(true);
  // Numbers this listing, so that the answer for an account chosen earlier cannot replace the one
  // for the account chosen last.
  const auto listing = restoreListings_.next();
  const std::shared_ptr<CollectionServices> services = CollectionServices::shared();
  runInBackground(
      window_.threadPool(), this,
      [services, archive, target = *target]() -> std::optional<std::vector<std::string>> {
        const std::optional<IMAPCredentials> credentials = restoreCredentials(*services, target.settings);
        // No value means no sign-in, which the handler reports as an error; an empty list means
        // that the server was asked and named no mailbox.
        if (!credentials) return std::nullopt;
        return MessageRestore(*archive, target.server, *credentials, &services->logouts()).mailboxes();
      },
      [this, listing](const BackgroundOutcome<std::optional<std::vector<std::string>>>& outcome) {
        // An outdated listing leaves the busy flag alone too. If listing 2 starts while 1 is
        // running, the end of 1 changes nothing and the end of 2 clears the flag.
        if (!restoreListings_.isCurrent(listing)) return;
        try {
          const std::optional<std::vector<std::string>>& listed = outcome.get();
          if (!listed) {
            window_.setErrorMessage(noSignIn());
          } else {
            setRestoreMailboxes(*listed);
            // A mailbox chosen or typed while the listing ran is kept. Otherwise the first one
            // listed is suggested, or INBOX, the name IMAP reserves for the primary mailbox, when
            // the list is empty.
            if (restoreMailbox_.isEmpty())
              setRestoreMailbox(listed->empty() ? QStringLiteral("INBOX") : qtext(listed->front()));
          }
        } catch (const std::exception& error) {
          window_.setErrorMessage(failureText(error));
        }
        // Reached after a listing, a missing sign-in and an error alike, so none of them leaves
        // the sheet busy.
        setIsListingRestoreMailboxes(false);
      });
}

// Checks the choice, closes the sheet and restores in the background as an activity. The account,
// rows and mailbox are copied into the job, so later changes in the sheet do not reach a restore
// under way.
void AccountsModel::commitRestore() {
  const std::shared_ptr<MailArchive> archive = window_.archive();
  if (!archive || restoringMessages_.empty()) return;
  const std::optional<RestoreTarget> target = restoreTarget(imapAccounts(), utf8(restoreAccountName_));
  if (!target) return;
  const std::string mailbox = restoreMailbox_.isEmpty() ? std::string("INBOX") : utf8(restoreMailbox_);
  // Closed only after the checks above, so a choice that cannot be used leaves the sheet open with
  // its state.
  window_.setSheet(std::nullopt);
  window_.beginActivity(filledText(VB_TRANSLATE("Vellumbox", "Restoring to %@"), {target->account.name}), false,
                        filledText(VB_TRANSLATE("Vellumbox", "The messages could not be restored to %@"), {target->account.name}));
  // Bound to the id of the activity just begun, so it must be made after beginActivity.
  const ActivityProgress progress(window_, window_.activity()->id);
  const std::shared_ptr<CollectionServices> services = CollectionServices::shared();
  runArchiveJob(
      window_,
      [services, archive, target = *target, rows = restoringMessages_, mailbox, progress,
       cancel = window_.cancelFlag()]() -> std::optional<MessageRestore::Outcome> {
        // The sign-in is looked up afresh rather than kept from the listing, so a restore also
        // works when no listing was made.
        const std::optional<IMAPCredentials> credentials = restoreCredentials(*services, target.settings);
        if (!credentials) return std::nullopt;
        const auto report = [&progress](std::int64_t done, std::int64_t total) {
          progress.post([done, total](ActivityState& state) {
            // A total below 1 gives 0 instead of a division by zero. The casts keep the fraction
            // from being cut to a whole number: 3 of 4 gives 0.75, not 0.
            state.fraction = total < 1 ? 0 : static_cast<double>(done) / static_cast<double>(total);
          });
        };
        return MessageRestore(*archive, target.server, *credentials, &services->logouts())
            .restore(rows, mailbox, target.account.id, report, cancel);
      },
      [this, mailbox](const BackgroundOutcome<std::optional<MessageRestore::Outcome>>& outcome) {
        try {
          const std::optional<MessageRestore::Outcome>& restored = outcome.get();
          if (!restored) {
            // Nothing was tried: the messages stay chosen for another attempt.
            window_.endActivity(std::nullopt, noSignIn());
            return;
          }
          FormatterCache& format = FormatterCache::shared();
          const std::string count = format.count(restored->restored);
          const std::string there = format.count(restored->skipped);
          const std::string failed = format.count(restored->failed);
          // Chooses one of four whole sentences, so that each can be translated as a unit and
          // counts of zero are not mentioned. With 5 restored, 2 skipped and none failed it reads
          // "Restored 5 to INBOX, 2 already there".
          const QString summary =
              restored->skipped == 0
                  ? (restored->failed == 0
                         ? filledText(VB_TRANSLATE("Vellumbox", "Restored %@ to %@"), {count, mailbox})
                         : filledText(VB_TRANSLATE("Vellumbox", "Restored %@ to %@, %@ failed"), {count, mailbox, failed}))
                  : (restored->failed == 0
                         ? filledText(VB_TRANSLATE("Vellumbox", "Restored %@ to %@, %@ already there"),
                                      {count, mailbox, there})
                         : filledText(VB_TRANSLATE("Vellumbox", "Restored %@ to %@, %@ already there, %@ failed"),
                                      {count, mailbox, there, failed}));
          // The notice of the finished job tells the first failure; the status line the counts.
          const std::optional<QString> firstFailure =
              restored->failures.empty() ? std::nullopt : std::optional(qtext(restored->failures.front()));
          window_.endActivityNoting(summary, firstFailure);
          if (firstFailure) window_.setErrorMessage(*firstFailure);
        } catch (const std::exception& error) {
          // An exception ends the activity without a summary, then goes on to the line below the
          // catch.
          window_.endActivity(std::nullopt, failureText(error));
        }
        // Clears the chosen rows after a finished restore and after an exception. Only the return
        // for a missing sign-in skips this.
        setRestoringMessages({});
      });
}

}  // namespace vb
