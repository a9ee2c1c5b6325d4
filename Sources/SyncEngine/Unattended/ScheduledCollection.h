#pragma once
// One unattended collection of every IMAP account of an archive, as the per-archive timer
// starts it (or the running application, when the start hands the run over to it). It
// never asks anybody anything: credentials come only from what can be read without a
// prompt. Each account is collected with its saved settings; the run as a whole is
// recorded in the archive (MailArchive::recordScheduledRun), so that the compliance checks
// and the schedule screen can tell whether unattended collection works.
//
// Accounts are handled strictly one after another; a failing account never stops the run.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Foundation/CancellationToken.h"
#include "ArchiveStore/Core/MailArchive.h"
#include "Foundation/LocalizedMessage.h"
#include "IMAPKit/IMAPValues.h"
#include "SyncEngine/SyncSettings.h"

namespace vb {

// The collection of one account, as the collection engine carries it out.
class AccountCollection {
 public:
  struct Counts {
    std::int64_t stored = 0;
    std::int64_t duplicates = 0;
    std::int64_t partlyListed = 0;  // of the stored: with parts or addresses left out of the catalog
    std::int64_t failed = 0;  // messages that could not be stored, plus one per mailbox that failed
    std::vector<std::string> failedFolders;  // "path: reason" of each mailbox that failed; they fail the account
    // "NOT ARCHIVED path/UID: reason" of each message the archive does not hold; they fail
    // the account too.
    std::vector<std::string> notArchived;
    // "path/UID" of each message an interrupted run had left out below UIDs it stored, and
    // that this one collected.
    std::vector<std::string> fetchedLate;
    friend bool operator==(const Counts&, const Counts&) = default;
  };
  // Called after every message with the counts so far; must be safe from any thread.
  using Progress = std::function<void(const Counts&)>;

  virtual ~AccountCollection() = default;
  // Collects the account into the archive with the scope of its settings (their date bounds
  // and mailbox lists) from `server`, journals and seals as an interactive collection does.
  // A cancelled run ends normally with the counts so far. Throws connection, sign-in and
  // archive errors; what was stored before the error stays stored.
  virtual Counts collect(MailArchive& archive, const std::string& accountName, const IMAPServer& server,
                         const IMAPCredentials& credentials, const SyncSettings& settings,
                         const CancellationToken& cancel, const Progress& progress) = 0;
};

// Where the saved credentials of an account come from.
class UnattendedSignIn {
 public:
  virtual ~UnattendedSignIn() = default;
  // The credentials saved for the settings' user on their host. With `mayAsk` false nothing
  // may prompt. Throws ScheduledCollectionFailure when nothing can be had without asking,
  // or the sign-in's own error (its text is shown as it stands).
  virtual IMAPCredentials credentials(const SyncSettings& settings, bool mayAsk) = 0;
};

// Why no credentials could be had without asking.
class ScheduledCollectionFailure : public TranslatableError {
 public:
  enum class Kind { sealedPassword, noPassword, signInUnreadable, passwordUnreadable };

  // `method`: what seals the password (a fingerprint, a security key).
  static ScheduledCollectionFailure sealedPassword(const std::string& method);
  static ScheduledCollectionFailure noPassword();
  static ScheduledCollectionFailure signInUnreadable();
  static ScheduledCollectionFailure passwordUnreadable();

  Kind kind() const { return kind_; }

 private:
  ScheduledCollectionFailure(Kind kind, LocalizedMessage message)
      : TranslatableError(std::move(message)), kind_(kind) {}
  Kind kind_;
};

class ScheduledCollection {
 public:
  struct Outcome {
    std::int64_t stored = 0;            // messages newly stored over all accounts
    std::int64_t partlyListed = 0;      // of the stored: with parts or addresses left out of the catalog
    std::vector<std::string> failures;  // one line per failure of an account or of the run
    std::vector<std::string> report;    // one line per account, in the order handled, and its failures
    std::int64_t accounts = 0;          // accounts handled
    std::int64_t failedAccounts = 0;    // of those: with at least one failure
    bool succeeded() const { return failures.empty(); }
    friend bool operator==(const Outcome&, const Outcome&) = default;
  };

  static constexpr const char* noAccountLine = "no IMAP account is configured";
  // The failure line of an account a catalog rebuild recovered without its server and user
  // name, after the account's name.
  static constexpr const char* recoveredLine =
      "recovered by a catalog rebuild without its server and user name, so it cannot be collected \u2014 set the "
      "account up again in Vellumbox's Accounts to collect from it";
  // The failure line of a run stopped before it ended.
  static constexpr const char* stoppedLine =
      "the run was stopped before it ended (cancelled, or its time limit ran out)";
  // What the failure line of a run that could not be recorded begins with.
  static constexpr const char* recordFailureName = "the run could not be recorded";

  ScheduledCollection(AccountCollection& collection, UnattendedSignIn& signIn);

  // One unattended run over the archive's IMAP accounts (most recently collected first).
  // An account fails when it cannot be collected at all, when any of its mailboxes failed
  // (one line "account: path: reason" per mailbox) or when a message it was offered is not
  // in the archive (one line "account: NOT ARCHIVED path/UID: reason" per message).
  // An account that fails part-way counts what it stored until then, and its line says so.
  // With the schedule off it does nothing and records nothing. Throws when the account
  // list cannot be read (nothing recorded); single accounts, and a run that cannot be
  // recorded (a full disk), only ever become lines of the outcome, which still counts
  // every message stored. `cancel` is handed to each account's
  // collection and checked before each account; a cancelled run is still recorded, as
  // failed with stoppedLine.
  Outcome run(MailArchive& archive, const CancellationToken& cancel = {});

 private:
  AccountCollection& collection_;
  UnattendedSignIn& signIn_;
};

}  // namespace vb
