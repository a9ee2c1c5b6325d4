// The archive's accounts in the window: which are IMAP accounts, opening the account sheet,
// renaming, merging the accounts that are one mailbox, removing one with its saved
// sign-ins, and saving an edited connection. Every change is one archive operation, which
// journals it, run off the main thread; the window then reloads what it shows.
#include <algorithm>

#include "ArchiveStore/Search/AccountManagement.h"
#include "MailCore/LocalHostName.h"
#include "SyncEngine/SignIn/AccountCredentials.h"
#include "VellumboxApp/Model/AccountTexts.h"
#include "VellumboxApp/Model/AppModel.h"
#include "VellumboxApp/Model/ArchiveWork.h"
#include "VellumboxApp/Model/CollectionServices.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Support/Formatting.h"
#include "VellumboxApp/Support/Localisation.h"

namespace vb {

namespace {

// Each operation here hands runOnArchive two functions: the first works on the archive, the second
// receives the outcome and updates the window, where get() rethrows a failure for the error alert.
// A begin method only prepares what a sheet or question shows; the matching commit takes that
// state, clears it and starts the work. Rename and connection edits bring back a fresh account
// list, while merge and removal start a full refresh.
struct Renamed {
  std::string name;
  std::vector<AccountRow> accounts;
};

// Called after a write has succeeded, so a failed read of the list must not throw: the finished
// change would then be reported as failed. The caller gets the same empty list for a failed read
// as for an archive without accounts.
std::vector<AccountRow> accountsOrNone(const ArchiveReader& reader) {
  try {
    return reader.catalog().accounts();
  } catch (const std::exception&) {
    return {};
  }
}

// Cuts ASCII blanks from both ends and keeps inner ones: "  a b " gives "a b". The backward search
// stops at the first kept character, so for blank text both ends meet and the result is empty.
std::string trimmed(const std::string& text) {
  const auto blank = [](unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
  auto begin = std::find_if_not(text.begin(), text.end(), blank);
  auto end = std::find_if_not(text.rbegin(), std::string::const_reverse_iterator(begin), blank).base();
  return std::string(begin, end);
}

// How far a merge of duplicate accounts came.
struct MergeRun {
  // Accounts merged away, counted only for groups that were completed.
  std::int64_t merged = 0;
  // Set when a merge threw; the count is then not reported.
  std::optional<QString> failure;
};

// Renames the account in the archive (which trims the name and refuses a blank one or
// another account's) and reports in the status line or the error alert.
void startRename(AppModel& model, std::int64_t id, const std::string& name) {
  runOnArchive(
      model,
      [id, name](MailArchive& archive, const ArchiveReader& reader) {
        // The list is read after the rename so that it holds the new name. The name kept for the
        // status line is the one the archive returned, not the one typed.
        Renamed renamed{AccountManagement(archive).renameAccount(id, name), {}};
        renamed.accounts = accountsOrNone(reader);
        return renamed;
      },
      [&model](const BackgroundOutcome<Renamed>& outcome) {
        try {
          const Renamed& renamed = outcome.get();
          model.setAccounts(renamed.accounts);
          model.setStatusLine(filledText(VB_TRANSLATE("Vellumbox", "Renamed the account to “%@”"), {renamed.name}));
        } catch (const std::exception& error) {
          model.setErrorMessage(failureText(error));
        }
      });
}

}  // namespace

std::vector<AccountRow> AppModel::imapAccounts() const {
  std::vector<AccountRow> imap;
  std::copy_if(accounts_.begin(), accounts_.end(), std::back_inserter(imap),
               [](const AccountRow& account) { return account.kind == "imap"; });
  return imap;
}

void AppModel::beginAddAccount() {
  // The same sheet serves adding and editing; having no name here marks a new account. It also
  // clears the name left by an earlier edit.
  setEditingAccountName(std::nullopt);
  setSheet(AppSheet::sync);
}

void AppModel::beginEditAccount(const AccountRow& account) {
  setEditingAccountName(qtext(account.name));
  setSheet(AppSheet::sync);
}

void AppModel::beginRenameAccount(const AccountRow& account) {
  setRenameAccountText(qtext(account.name));
  setRenamingAccount(account);
}

void AppModel::commitRenameAccount() {
  if (!archive_ || !renamingAccount_) return;
  // The id is copied first, because clearing renamingAccount_ destroys the account it is read
  // from. Once cleared, a second commit finds nothing to do.
  const std::int64_t id = renamingAccount_->id;
  setRenamingAccount(std::nullopt);
  startRename(*this, id, utf8(renameAccountText_));
}

void AppModel::renameAccount(const AccountRow& account, const QString& name) {
  // Trimmed here as well, so that the comparison sees the name as it would be stored: "Work "
  // typed over "Work" starts no archive operation.
  const std::string wanted = trimmed(utf8(name));
  if (!archive_ || wanted.empty() || wanted == account.name) return;
  startRename(*this, account.id, wanted);
}

void AppModel::mergeDuplicateAccounts() {
  if (!archive_) return;
  runOnArchive(
      *this,
      [](MailArchive& archive, const ArchiveReader&) {
        AccountManagement accounts(archive);
        // A failing search is thrown: nothing was merged then.
        const std::vector<std::vector<AccountRow>> groups = accounts.duplicateAccounts();
        MergeRun run;
        for (const std::vector<AccountRow>& group : groups) {
          try {
            // The first account of a group absorbs the others: for A, B and C, B goes into A, then
            // C into A, and the group adds 2 to the count.
            for (std::size_t other = 1; other < group.size(); ++other)
              accounts.mergeAccount(group[other].id, group.front().id);
          } catch (const std::exception& error) {
            // Handed back as a value rather than thrown, which ends the run: later groups are not
            // tried.
            run.failure = failureText(error);
            return run;
          }
          run.merged += static_cast<std::int64_t>(group.size()) - 1;
        }
        return run;
      },
      [this](const BackgroundOutcome<MergeRun>& outcome) {
        try {
          const MergeRun& run = outcome.get();
          if (run.failure) {
            // The merges done so far stay; the window shows them at its next reload.
            setErrorMessage(*run.failure);
            return;
          }
          const QString summary =
              run.merged == 0 ? filledText(VB_TRANSLATE("Vellumbox", "No duplicate accounts found"))
              : run.merged == 1
                  ? filledText(VB_TRANSLATE("Vellumbox", "Merged one duplicate account — no message was changed"))
                  : filledText(VB_TRANSLATE("Vellumbox", "Merged %lld duplicate accounts — no message was changed"))
                        .replace(QStringLiteral("%lld"), QString::number(run.merged));
          // The summary is set at once, to be read while the refresh runs, and again when the
          // refresh calls back, so that it also stands afterwards.
          refreshAllThen([this, summary] { setStatusLine(summary); });
          setStatusLine(summary);
        } catch (const std::exception& error) {
          setErrorMessage(failureText(error));
        }
      });
}

void AppModel::beginRemoveAccount(const AccountRow& account) {
  if (!archive_) return;
  runOnArchive(
      *this, [id = account.id](MailArchive& archive, const ArchiveReader&) {
        return AccountManagement(archive).removalEffect(id);
      },
      [this, account](const BackgroundOutcome<AccountManagement::AccountRemoval>& outcome) {
        // The effect is worked out before the account is set, so the question can already say what
        // removal will do. If that lookup fails, the effect shown is deletion of the row.
        setRemovalEffect(outcome.succeeded() ? *outcome.value : AccountManagement::AccountRemoval::deletesTheRow());
        setRemovingAccount(account);
      });
}

void AppModel::commitRemoveAccount() {
  if (!archive_ || !removingAccount_) return;
  // A copy, since the next step empties removingAccount_ while the work and its report still need
  // the host, user name and name.
  const AccountRow account = *removingAccount_;
  setRemovingAccount(std::nullopt);
  setRemovalEffect(std::nullopt);
  const std::shared_ptr<CollectionServices> services = CollectionServices::shared();
  runOnArchive(
      *this,
      [account, services](MailArchive& archive, const ArchiveReader&) {
        // Sign-ins are forgotten before the account is removed, while its host and user name are
        // at hand; an exception here skips the removal.
        AccountCredentials(services->secrets(), services->oauth()).forget(account.host, account.username);
        return AccountManagement(archive).removeAccount(account.id, currentUserName());
      },
      [this, account](const BackgroundOutcome<AccountManagement::AccountRemoval>& outcome) {
        try {
          const AccountManagement::AccountRemoval& removal = outcome.get();
          // Worded from what the removal returned, not from the effect looked up earlier, which
          // may have changed in between.
          const QString summary =
              removal.kind == AccountManagement::AccountRemoval::Kind::deletesTheRow
                  ? filledText(VB_TRANSLATE("Vellumbox", "Removed the account “%@”"), {account.name})
                  : filledText(VB_TRANSLATE("Vellumbox", "No longer collecting “%@” — its %@ messages stay"),
                               {account.name, FormatterCache::shared().count(removal.messages)});
          refreshAllThen([this, summary] { setStatusLine(summary); });
          setStatusLine(summary);
        } catch (const std::exception& error) {
          setErrorMessage(failureText(error));
        }
      });
}

void AppModel::updateAccount(const AccountRow& account, const SyncSettings& settings) {
  if (!archive_) return;
  // Settings are encoded and trimmed before the work starts, so the background function holds its
  // own copies and does not depend on the caller's references.
  const std::string json = settings.encoded();
  const std::string username = trimmed(settings.username);
  const std::string host = trimmed(settings.host);
  const std::shared_ptr<CollectionServices> services = CollectionServices::shared();
  runOnArchive(
      *this,
      [account, json, username, host, services](MailArchive& archive, const ArchiveReader& reader) {
        // A changed user name keeps the account's OAuth sign-in: the tokens are filed under
        // the new form too, unless it has tokens of its own.
        if (account.username && !account.username->empty() && !username.empty() && username != *account.username &&
            services->oauth().isSignedIn(*account.username, true) && !services->oauth().isSignedIn(username, true))
          services->oauth().alsoFile(*account.username, username);
        // Runs after the tokens are filed, so an exception there leaves the connection as it was.
        // A host or user name that is blank after trimming is passed as no value, not as an empty
        // string.
        AccountManagement(archive).updateAccountConnection(
            account.id, host.empty() ? std::nullopt : std::optional<std::string>(host),
            username.empty() ? std::nullopt : std::optional<std::string>(username), json);
        return accountsOrNone(reader);
      },
      [this](const BackgroundOutcome<std::vector<AccountRow>>& outcome) {
        try {
          setAccounts(outcome.get());
        } catch (const std::exception& error) {
          setErrorMessage(failureText(error));
        }
      });
}

}  // namespace vb
