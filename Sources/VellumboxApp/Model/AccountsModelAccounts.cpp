// The archive's accounts in the window: which are IMAP accounts, opening the account sheet,
// renaming, merging the accounts that are one mailbox, removing one with its saved
// sign-ins, and saving an edited connection. Every change is one archive operation, which
// journals it, run off the main thread; the window then reloads what it shows.
#include <algorithm>
#include <condition_variable>
#include <mutex>

#include "ArchiveStore/Search/AccountManagement.h"
#include "MailCore/LocalHostName.h"
#include "SyncEngine/SignIn/AccountCredentials.h"
#include "VellumboxApp/Model/AccountDraft.h"
#include "VellumboxApp/Model/AccountTexts.h"
#include "VellumboxApp/Model/AccountsModel.h"
#include "VellumboxApp/Model/SessionAccounts.h"
#include "VellumboxApp/Model/ArchiveWork.h"
#include "VellumboxApp/Model/CollectionServices.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Support/Formatting.h"
#include "VellumboxApp/Support/Localisation.h"

namespace vb {

namespace {

struct Renamed {
  std::string name;
  Stamped<std::vector<AccountRow>> accounts;
};

Stamped<std::vector<AccountRow>> accountsOrNone(const ArchiveReader& reader, ArchiveSession::Generations& generations) {
  return stampedRead(generations, [&] { return reader.catalog().accounts(); });
}

void landAccounts(WindowContext& window, const Stamped<std::vector<AccountRow>>& accounts) {
  landRead(window, accounts, [&window](const auto& rows, std::uint64_t generation) {
    window.session()->accounts().setAccounts(rows, generation);
  });
}

std::string trimmed(const std::string& text) {
  const auto blank = [](unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
  auto begin = std::find_if_not(text.begin(), text.end(), blank);
  auto end = std::find_if_not(text.rbegin(), std::string::const_reverse_iterator(begin), blank).base();
  return std::string(begin, end);
}

// Stores edited settings as the account's connection with the trimmed host and user name
// (each left as the row has it when empty). A changed user name keeps the account's OAuth
// sign-in: the tokens are filed under the new form too, unless it has tokens of its own.
void storeConnection(MailArchive& archive, CollectionServices& services, const AccountRow& account,
                     const SyncSettings& settings) {
  const std::string username = trimmed(settings.username);
  const std::string host = trimmed(settings.host);
  if (account.username && !account.username->empty() && !username.empty() && username != *account.username &&
      services.oauth().isSignedIn(*account.username, true) && !services.oauth().isSignedIn(username, true))
    services.oauth().alsoFile(*account.username, username);
  AccountManagement(archive).updateAccountConnection(
      account.id, host.empty() ? std::nullopt : std::optional<std::string>(host),
      username.empty() ? std::nullopt : std::optional<std::string>(username), settings.encoded());
}

// Drafts are saved one after another in the order the pane made them, whichever worker
// runs them: an earlier save of an account must never land after a later one. A turn is
// handed out on the main thread just before its work is queued; the pool starts queued work
// in order, so the holder of the current turn is always running.
class DraftSaveOrder {
 public:
  static DraftSaveOrder& shared() {
    static DraftSaveOrder order;
    return order;
  }
  std::uint64_t nextTurn() {
    std::lock_guard lock(mutex_);
    return issued_++;
  }
  template <class Work>
  auto inTurn(std::uint64_t turn, Work work) {
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [&] { return serving_ == turn; });
    }
    struct Pass {
      DraftSaveOrder& order;
      ~Pass() {
        {
          std::lock_guard lock(order.mutex_);
          ++order.serving_;
        }
        order.changed_.notify_all();
      }
    } pass{*this};
    return work();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::uint64_t issued_ = 0;
  std::uint64_t serving_ = 0;
};

// What saving the detail pane's draft did.
struct DraftSaved {
  std::optional<std::string> renamedTo;
  std::optional<QString> failure;
  Stamped<std::vector<AccountRow>> accounts;
};

// What removing an account did, and why its saved sign-in could not be forgotten.
struct RemovedAccount {
  AccountManagement::AccountRemoval removal;
  std::optional<QString> forgetFailure;
};

// How far a merge of duplicate accounts came.
struct MergeRun {
  std::int64_t merged = 0;
  std::optional<QString> failure;
};

// Renames the account in the archive (which trims the name and refuses a blank one or
// another account's) and reports in the status line or the error alert.
void startRename(WindowContext& app, std::int64_t id, const std::string& name) {
  writeToArchive(
      app, filledText(VB_TRANSLATE("Vellumbox", "Renaming the account…")),
      [id, name, generations = sharedStateGenerations(app)](MailArchive& archive, const ArchiveReader& reader) {
        Renamed renamed{AccountManagement(archive).renameAccount(id, name), {}};
        renamed.accounts = accountsOrNone(reader, *generations);
        return renamed;
      },
      [&app](const BackgroundOutcome<Renamed>& outcome) {
        if (wasCancelled(outcome)) return;
        try {
          const Renamed& renamed = outcome.get();
          landAccounts(app, renamed.accounts);
          announceChange(app, ArchiveChange{{}, {}, false, true, false, false});
          app.setStatusLine(filledText(VB_TRANSLATE("Vellumbox", "Renamed the account to “%@”"), {renamed.name}));
        } catch (const std::exception& error) {
          app.setErrorMessage(failureText(error));
        }
      });
}

}  // namespace

void AccountsModel::beginAddAccount() {
  setEditingAccountName(std::nullopt);
  window_.setSheet(AppSheet::sync);
}

void AccountsModel::beginEditAccount(const AccountRow& account) {
  setEditingAccountName(qtext(account.name));
  window_.setSheet(AppSheet::sync);
}

void AccountsModel::beginRenameAccount(const AccountRow& account) {
  setRenameAccountText(qtext(account.name));
  setRenamingAccount(account);
}

void AccountsModel::commitRenameAccount() {
  if (!window_.archive() || !renamingAccount_) return;
  const std::int64_t id = renamingAccount_->id;
  setRenamingAccount(std::nullopt);
  startRename(window_, id, utf8(renameAccountText_));
}

void AccountsModel::renameAccount(const AccountRow& account, const QString& name) {
  const std::string wanted = trimmed(utf8(name));
  if (!window_.archive() || wanted.empty() || wanted == account.name) return;
  startRename(window_, account.id, wanted);
}

void AccountsModel::mergeDuplicateAccounts() {
  if (!window_.archive()) return;
  writeToArchive(
      window_, filledText(VB_TRANSLATE("Vellumbox", "Merging duplicate accounts…")),
      [](MailArchive& archive, const ArchiveReader&, PatientWrite& patient) {
        AccountManagement accounts(archive);
        // A failing search is thrown: nothing was merged then.
        const std::vector<std::vector<AccountRow>> groups = accounts.duplicateAccounts();
        MergeRun run;
        for (const std::vector<AccountRow>& group : groups) {
          try {
            for (std::size_t other = 1; other < group.size(); ++other)
              patient([&] { accounts.mergeAccount(group[other].id, group.front().id); });
          } catch (const OperationCancelled&) {
            // Cancelled before the first merge, nothing was changed; after it, the merges
            // done stay and are told as a failure.
            if (run.merged == 0) throw;
            run.failure = failureText(OperationCancelled(OperationCancelled::Kind::cancelled));
            return run;
          } catch (const std::exception& error) {
            run.failure = failureText(error);
            return run;
          }
          run.merged += static_cast<std::int64_t>(group.size()) - 1;
        }
        return run;
      },
      [this](const BackgroundOutcome<MergeRun>& outcome) {
        if (wasCancelled(outcome)) return;
        try {
          const MergeRun& run = outcome.get();
          if (run.failure) {
            // The merges done so far stay; the window shows them at its next reload.
            window_.setErrorMessage(*run.failure);
            return;
          }
          const QString summary =
              run.merged == 0 ? filledText(VB_TRANSLATE("Vellumbox", "No duplicate accounts found"))
              : run.merged == 1
                  ? filledText(VB_TRANSLATE("Vellumbox", "Merged one duplicate account — no message was changed"))
                  : filledText(VB_TRANSLATE("Vellumbox", "Merged %lld duplicate accounts — no message was changed"))
                        .replace(QStringLiteral("%lld"), QString::number(run.merged));
          announceChange(window_, ArchiveChange::everything());
          window_.refreshAllKeepingStatus(summary);
        } catch (const std::exception& error) {
          window_.setErrorMessage(failureText(error));
        }
      });
}

void AccountsModel::beginRemoveAccount(const AccountRow& account) {
  if (!window_.archive()) return;
  runOnArchive(
      window_, [id = account.id](MailArchive& archive, const ArchiveReader&) {
        return AccountManagement(archive).removalEffect(id);
      },
      [this, account](const BackgroundOutcome<AccountManagement::AccountRemoval>& outcome) {
        setRemovalEffect(outcome.succeeded() ? *outcome.value : AccountManagement::AccountRemoval::deletesTheRow());
        setRemovingAccount(account);
      });
}

void AccountsModel::commitRemoveAccount() {
  if (!window_.archive() || !removingAccount_) return;
  const AccountRow account = *removingAccount_;
  setRemovingAccount(std::nullopt);
  setRemovalEffect(std::nullopt);
  const std::shared_ptr<CollectionServices> services = CollectionServices::shared();
  writeToArchive(
      window_, filledText(VB_TRANSLATE("Vellumbox", "Removing the account “%@”…"), {account.name}),
      [account, services](MailArchive& archive, const ArchiveReader&, PatientWrite& patient) {
        // The sign-in is forgotten once the account is gone: a removal cancelled while it
        // waits leaves the account able to collect.
        RemovedAccount removed{patient([&] { return AccountManagement(archive).removeAccount(account.id, currentUserName()); }),
                               std::nullopt};
        try {
          AccountCredentials(services->secrets(), services->oauth()).forget(account.host, account.username);
        } catch (const std::exception& error) {
          removed.forgetFailure = failureText(error);
        }
        return removed;
      },
      [this, account](const BackgroundOutcome<RemovedAccount>& outcome) {
        if (wasCancelled(outcome)) return;
        try {
          const AccountManagement::AccountRemoval& removal = outcome.get().removal;
          const QString summary =
              removal.kind == AccountManagement::AccountRemoval::Kind::deletesTheRow
                  ? filledText(VB_TRANSLATE("Vellumbox", "Removed the account “%@”"), {account.name})
                  : countedFilledText("No longer collecting “%@” — its %@ message stays",
                                      VB_TRANSLATE_N("Vellumbox", "No longer collecting “%@” — its %@ messages stay"),
                                      removal.messages, {account.name, FormatterCache::shared().count(removal.messages)});
          announceChange(window_, ArchiveChange::everything());
          window_.refreshAllKeepingStatus(summary);
          if (outcome.value->forgetFailure) window_.setErrorMessage(*outcome.value->forgetFailure);
        } catch (const std::exception& error) {
          window_.setErrorMessage(failureText(error));
        }
      });
}

void AccountsModel::updateAccount(const AccountRow& account, const SyncSettings& settings) {
  if (!window_.archive()) return;
  const std::shared_ptr<CollectionServices> services = CollectionServices::shared();
  writeToArchive(
      window_, filledText(VB_TRANSLATE("Vellumbox", "Saving the account…")),
      [account, settings, services, generations = sharedStateGenerations(window_)](MailArchive& archive,
                                                                                   const ArchiveReader& reader) {
        storeConnection(archive, *services, account, settings);
        return accountsOrNone(reader, *generations);
      },
      [this](const BackgroundOutcome<Stamped<std::vector<AccountRow>>>& outcome) {
        if (wasCancelled(outcome)) return;
        try {
          landAccounts(window_, outcome.get());
        } catch (const std::exception& error) {
          window_.setErrorMessage(failureText(error));
        }
      });
}

void AccountsModel::saveAccountDraft(const AccountRow& account, const AccountDraft& draft) {
  // runOnArchive queues the work exactly when both are there, so every turn is served.
  if (!window_.archive() || !window_.reader()) return;
  const std::string label = trimmed(draft.label);
  const std::optional<std::string> newName =
      label.empty() || label == account.name ? std::nullopt : std::optional<std::string>(label);
  const SyncSettings settings = draft.settings(account);
  const std::shared_ptr<CollectionServices> services = CollectionServices::shared();
  // Each of the two writes waits its turn behind an import on its own, inside the draft's
  // turn among the saves.
  writeToArchive(
      window_, filledText(VB_TRANSLATE("Vellumbox", "Saving the account…")),
      [account, newName, settings, services, turn = DraftSaveOrder::shared().nextTurn(),
       generations = sharedStateGenerations(window_)](MailArchive& archive, const ArchiveReader& reader,
                                                      PatientWrite& patient) {
        return DraftSaveOrder::shared().inTurn(turn, [&] {
          // Both writes are tried, one after the other; when both fail, the later failure is told.
          DraftSaved saved;
          if (newName) {
            try {
              saved.renamedTo = patient([&] { return AccountManagement(archive).renameAccount(account.id, *newName); });
            } catch (const OperationCancelled&) {
              throw;  // nothing was changed
            } catch (const std::exception& error) {
              saved.failure = failureText(error);
            }
          }
          try {
            patient([&] { storeConnection(archive, *services, account, settings); });
          } catch (const OperationCancelled&) {
            if (!saved.renamedTo) throw;  // nothing was changed
            saved.failure = failureText(OperationCancelled(OperationCancelled::Kind::cancelled));
          } catch (const std::exception& error) {
            saved.failure = failureText(error);
          }
          saved.accounts = accountsOrNone(reader, *generations);
          return saved;
        });
      },
      [this](const BackgroundOutcome<DraftSaved>& outcome) {
        if (wasCancelled(outcome)) return;
        try {
          const DraftSaved& saved = outcome.get();
          landAccounts(window_, saved.accounts);
          if (saved.renamedTo) announceChange(window_, ArchiveChange{{}, {}, false, true, false, false});
          if (saved.renamedTo)
            window_.setStatusLine(
                filledText(VB_TRANSLATE("Vellumbox", "Renamed the account to “%@”"), {*saved.renamedTo}));
          if (saved.failure) window_.setErrorMessage(*saved.failure);
        } catch (const std::exception& error) {
          window_.setErrorMessage(failureText(error));
        }
      });
}

void AccountsModel::checkProviderSignIn(const AccountRow& account, QObject* receiver, std::function<void(bool)> done) {
  if (!account.username || account.username->empty()) {
    done(false);
    return;
  }
  const std::shared_ptr<CollectionServices> services = CollectionServices::shared();
  runInBackground(
      window_.threadPool(), receiver,
      [services, address = *account.username] {
        try {
          return services->oauth().isSignedIn(address, true);
        } catch (const std::exception&) {
          return false;
        }
      },
      [done = std::move(done)](const BackgroundOutcome<bool>& outcome) { done(outcome.succeeded() && *outcome.value); });
}

}  // namespace vb
