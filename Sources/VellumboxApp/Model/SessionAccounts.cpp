// The archive's accounts as the views of it share them.
#include "VellumboxApp/Model/SessionAccounts.h"

#include <utility>

#include "ArchiveStore/Core/ArchiveReader.h"
#include "ArchiveStore/Core/MailArchive.h"
#include "ArchiveStore/Search/AccountManagement.h"
#include "VellumboxApp/Model/MainThread.h"
#include "VellumboxApp/Support/BootTiming.h"

namespace vb {

namespace {

// Each list carries its own generation and failure, so the two land separately.
struct AccountLists {
  Stamped<std::vector<AccountRow>> accounts;
  Stamped<std::vector<std::vector<AccountRow>>> duplicateGroups;
};

}  // namespace

SessionAccounts::SessionAccounts(ArchiveSession& session) : session_(session) {}

void SessionAccounts::setAccounts(std::vector<AccountRow> accounts, std::optional<std::uint64_t> generation) {
  expectMainThread(*this);
  // orNext() supplies a generation when the caller names none; the signal goes out only when
  // land() takes the value.
  if (accounts_.land(std::move(accounts), session_.generations()->orNext(generation))) emit accountsChanged();
}

void SessionAccounts::setDuplicateGroups(std::vector<std::vector<AccountRow>> groups, std::optional<std::uint64_t> generation) {
  expectMainThread(*this);
  if (duplicateGroups_.land(std::move(groups), session_.generations()->orNext(generation))) emit duplicateGroupsChanged();
}

void SessionAccounts::reload() {
  runOnSession(
      session_, this,
      [generations = session_.generations()](MailArchive&, const ArchiveReader& reader) {
        AccountLists lists;
        lists.accounts =
            stampedRead(*generations, [&] { return BootTiming::measure("accounts", [&] { return reader.catalog().accounts(); }); });
        // Without accounts there is nothing to compare, so the second step is skipped.
        if (!lists.accounts.failure)
          lists.duplicateGroups = stampedRead(*generations, [&] {
            // Works on the rows just read, not on a second read of the accounts, so the groups
            // match the list they are landed with.
            return BootTiming::measure("duplicateAccounts",
                                       [&] { return AccountManagement::duplicateAccounts(lists.accounts.value); });
          });
        return lists;
      },
      [this](BackgroundOutcome<AccountLists> outcome) {
        // The task as a whole failed: both lists stay as they are.
        if (!outcome.succeeded()) return;
        AccountLists& lists = *outcome.value;
        // Noted before landLoaded() gets the accounts. If that read failed, the groups in lists
        // are only a default-made empty value, and landing them could wipe the groups on screen.
        const bool read = !lists.accounts.failure;
        landLoaded(session_, lists.accounts,
                   [this](std::vector<AccountRow> value, std::uint64_t at) { setAccounts(std::move(value), at); });
        if (read)
          landLoaded(session_, lists.duplicateGroups, [this](auto value, std::uint64_t at) {
            setDuplicateGroups(std::move(value), at);
          });
      });
}

}  // namespace vb
