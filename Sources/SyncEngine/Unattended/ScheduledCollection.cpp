/*
 * Runs one unattended collection over an archive and boils it down to an Outcome. The account rows
 * are first sorted into those that can be collected and those that can only be reported; each
 * collectable one then goes through settings, sign-in and collection in turn. Failures of single
 * accounts pass through two local helpers that share the outcome and the set of failed names, so
 * one account's error becomes text and the loop goes on. The record is written last, once the
 * outcome is settled.
 */
#include "ArchiveStore/Catalog/Catalog.h"
#include "SyncEngine/Unattended/ScheduledCollection.h"

#include <algorithm>
#include <atomic>
#include <set>

#include "ArchiveStore/Core/CatalogRebuild.h"
#include "ArchiveStore/Core/IngestSummary.h"
#include "Foundation/ErrorLine.h"
#include "Foundation/Log.h"
#include "SyncEngine/SyncProgress.h"

namespace vb {

// The method's name takes the place of %@, so "a security key" gives "the password is sealed
// behind a security key, which a scheduled run cannot unlock".
ScheduledCollectionFailure ScheduledCollectionFailure::sealedPassword(const std::string& method) {
  return ScheduledCollectionFailure(
      Kind::sealedPassword,
      LocalizedMessage("the password is sealed behind %@, which a scheduled run cannot unlock — save it without that "
                       "to collect automatically",
                       method));
}

ScheduledCollectionFailure ScheduledCollectionFailure::noPassword() {
  return ScheduledCollectionFailure(Kind::noPassword,
                                    LocalizedMessage("no password is saved in the keyring for this account"));
}

ScheduledCollectionFailure ScheduledCollectionFailure::signInUnreadable() {
  return ScheduledCollectionFailure(
      Kind::signInUnreadable,
      LocalizedMessage("the saved sign-in could not be read without asking. The keyring is most likely locked — open "
                       "Vellumbox and collect from this account once, unlocking the keyring when asked, and the "
                       "scheduled run works again."));
}

ScheduledCollectionFailure ScheduledCollectionFailure::passwordUnreadable() {
  return ScheduledCollectionFailure(
      Kind::passwordUnreadable,
      LocalizedMessage("the saved password is in the keyring but could not be read without asking. The keyring is "
                       "most likely locked — open Vellumbox and collect from this account once, unlocking the "
                       "keyring when asked, and the scheduled run works again."));
}

ScheduledCollection::ScheduledCollection(AccountCollection& collection, UnattendedSignIn& signIn)
    : collection_(collection), signIn_(signIn) {}

ScheduledCollection::Outcome ScheduledCollection::run(MailArchive& archive,
                                                      const CancellationToken& cancel) {
  Outcome outcome;
  // The untouched outcome holds no failures, so a schedule that is off counts as success.
  if (!archive.syncSchedule().enabled) return outcome;

  // Accounts a catalog rebuild recovered without their server and user name are named,
  // on every run until they are set up again: their mail is otherwise never collected.
  std::set<std::string> toSetUpAgain;
  // Splits the value at line breaks. For "A\nB" (size 3) the first pass takes "A" and moves to 2,
  // the second finds no break, takes "B" up to 3 and moves to 4, which ends the loop. The min()
  // turns npos into the end of the text.
  if (const std::optional<std::string> names = archive.catalog().metaValue(CatalogRebuild::accountsToSetUpAgainKey))
    for (std::size_t at = 0; at <= names->size();) {
      const std::size_t end = std::min(names->find('\n', at), names->size());
      toSetUpAgain.insert(names->substr(at, end - at));
      at = end + 1;
    }
  std::vector<AccountRow> accounts;
  std::vector<std::string> recovered;
  for (AccountRow& account : archive.catalog().accounts()) {
    // A recovered row is reported only while its name is still on the list; rows of other kinds
    // are passed over and not counted.
    if (account.kind == "imap") accounts.push_back(std::move(account));
    else if (account.kind == "recovered" && toSetUpAgain.contains(account.name)) recovered.push_back(account.name);
  }

  if (accounts.empty() && recovered.empty()) {
    archive.recordScheduledRun(false, 0, std::string(noAccountLine));
    // Goes into the failures but not the report; ScheduledStart::run prints the failures when the
    // report is empty.
    outcome.failures.push_back(noAccountLine);
    return outcome;
  }

  outcome.accounts = static_cast<std::int64_t>(accounts.size() + recovered.size());
  std::set<std::string> failedAccounts;
  // Each failure goes into both lists: failures decides succeeded(), report keeps the line in its
  // place among the account lines. Used directly for failures that belong to the run and not to an
  // account.
  auto note = [&](const std::string& line) {
    outcome.failures.push_back(line);
    outcome.report.push_back(line);
    log::warning("scheduled-collection", line);
  };
  // The set counts an account once however many lines it gets: two failed folders and one message
  // not archived add three lines but one to failedAccounts.
  auto fail = [&](const std::string& name, const std::string& why) {
    if (failedAccounts.insert(name).second) ++outcome.failedAccounts;
    note(log::oneLine(name + ": " + why));
  };
  for (const std::string& name : recovered) fail(name, recoveredLine);

  for (const AccountRow& account : accounts) {
    if (cancel.isCancelled()) break;
    const std::string& name = account.name;
    std::optional<SyncSettings> settings;
    if (account.settings) settings = SyncSettings::decoded(*account.settings);
    // Settings that are absent, cannot be decoded or name no host end the same way, before any
    // credentials are read.
    if (!settings || settings->host.empty()) {
      fail(name, "no saved connection settings");
      continue;
    }
    // What the account stored before a failure stays stored, and is told.
    std::atomic<std::int64_t> storedSoFar = 0;
    try {
      // Inside the try, so a sign-in that cannot be had without a prompt costs this account only.
      const IMAPCredentials credentials = signIn_.credentials(*settings, false);
      // The progress callback may come from any thread, hence the atomic. Its count is used only
      // if an error is thrown; after a normal return counts.stored is added instead, so no message
      // is counted twice.
      const AccountCollection::Counts counts =
          collection_.collect(archive, name, settings->server(), credentials, *settings, cancel,
                              [&storedSoFar](const AccountCollection::Counts& counts) { storedSoFar = counts.stored; });
      outcome.stored += counts.stored;
      std::string line = name + ": " + std::to_string(counts.stored) + " stored, " +
                         std::to_string(counts.duplicates) + " already held";
      if (counts.partlyListed > 0) {
        line += ", " + importnote::partlyListedCount(counts.partlyListed);
        outcome.partlyListed += counts.partlyListed;
      }
      if (!counts.notArchived.empty()) line += ", " + std::to_string(counts.notArchived.size()) + " not archived";
      if (!counts.fetchedLate.empty())
        line += ", " + std::to_string(counts.fetchedLate.size()) +
                " below messages already archived collected now (" + firstNames(counts.fetchedLate) + ")";
      outcome.report.push_back(line);
      // Added after the account's own line, so the report shows what was stored first and then
      // what went wrong. These failures do not undo the stored count.
      for (const std::string& folder : counts.failedFolders) fail(name, folder);
      for (const std::string& message : counts.notArchived) fail(name, message);
    } catch (const std::exception& error) {
      outcome.stored += storedSoFar;
      fail(name, errorLine(error) + (storedSoFar > 0 ? "; the " + std::to_string(storedSoFar) +
                                                           " messages stored before it stay in the archive"
                                                     : ""));
    }
  }

  // Stopped (by the user, or by the timer at its time limit): what it did not reach was
  // not collected, which is no success.
  if (cancel.isCancelled()) note(stoppedLine);
  // A failed run, or one that stored messages it could not list whole, keeps its lines in
  // the journal.
  std::optional<std::string> detail;
  if (!outcome.succeeded() || outcome.partlyListed > 0) {
    std::string joined;
    // Lines are joined as "A: 3 stored, 0 already held; B: no saved connection settings".
    for (const std::string& line : outcome.report) joined += (joined.empty() ? "" : "; ") + line;
    detail = joined;
  }
  // An error here is noted after detail was built, so the line reaches the caller and the log but
  // not the record, and it turns a run without failures into a failed one.
  try {
    archive.recordScheduledRun(outcome.succeeded(), outcome.stored, detail);
  } catch (const std::exception& error) {
    // The messages stored stay stored: the run still says what it kept.
    note(log::oneLine(std::string(recordFailureName) + ": " + errorLine(error)));
  }
  return outcome;
}

}  // namespace vb
