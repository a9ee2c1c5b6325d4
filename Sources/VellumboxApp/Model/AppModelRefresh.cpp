// Reloading what the window shows of its archive. The quick catalog reads run here on the
// main thread so that the sidebar is filled at the first paint; a read that fails leaves
// its list empty. The slow figures come from background work started at the end.
#include <algorithm>

#include "ArchiveStore/Core/MailArchive.h"
#include "ArchiveStore/Search/AccountManagement.h"
#include "Foundation/Log.h"
#include "VellumboxApp/Model/AppModel.h"
#include "VellumboxApp/Support/BootTiming.h"

namespace vb {

namespace {

template <class Value, class Read>
Value readOrEmpty(const char* timingName, Read read) {
  try {
    return BootTiming::measure(timingName, read);
  } catch (const std::exception& error) {
    log::error("app", std::string("Reading ") + timingName + " failed: " + error.what());
    return Value{};
  }
}

}  // namespace

void AppModel::refreshAll() { refreshAllThen({}); }

void AppModel::refreshAllThen(std::function<void()> then) {
  if (!archive_) return;
  const Catalog& catalog = reader_->catalog();
  MailArchive& archive = *archive_;
  setFolders(readOrEmpty<std::vector<FolderRow>>("folders", [&] { return catalog.folders(std::nullopt); }));
  setAccounts(readOrEmpty<std::vector<AccountRow>>("accounts", [&] { return catalog.accounts(); }));
  setHolds(readOrEmpty<std::vector<LegalHold>>("holds", [&] { return catalog.holds(false); }));
  setSmartFolders(readOrEmpty<std::vector<SmartFolder>>("smartFolders", [&] { return catalog.smartFolders(); }));
  setDuplicateAccountGroups(readOrEmpty<std::vector<std::vector<AccountRow>>>(
      "duplicateAccounts", [&] { return AccountManagement(archive).duplicateAccounts(); }));
  setTags(readOrEmpty<std::vector<ArchiveTag>>("tags", [&] { return catalog.tags(); }));
  setHeaderNames(readOrEmpty<std::vector<std::string>>("headerNames", [&] { return catalog.headerNames(300); }));
  const bool accountStillThere =
      selectedAccountID_ && std::any_of(accounts_.begin(), accounts_.end(),
                                        [&](const AccountRow& account) { return account.id == *selectedAccountID_; });
  if (!accountStillThere)
    setSelectedAccountID(accounts_.empty() ? std::nullopt : std::optional<std::int64_t>(accounts_.front().id));
  checkProviderSignIns();
  refreshLists(std::move(then));
  BootTiming::mark("refreshAll done");
}

}  // namespace vb
