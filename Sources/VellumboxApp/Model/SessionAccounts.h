#pragma once
// The accounts of one archive, and those among them that are one mailbox, as every view of
// it shows them. The archive's session (ArchiveSession.h) owns it and reads them once for
// all views, on the session's pool; a write of a view lands the accounts it read back after
// writing. Lives on the main thread and is used there only.
#include <QObject>
#include <cstdint>
#include <optional>
#include <vector>

#include "ArchiveStore/Catalog/CatalogRows.h"
#include "VellumboxApp/Model/ArchiveSession.h"

namespace vb {

class SessionAccounts final : public QObject {
  Q_OBJECT

 public:
  explicit SessionAccounts(ArchiveSession& session);

  // Each setter takes what a read found under `generation` (SharedState::land), or without
  // one a value set without a read, and tells every view when it took it.
  const std::vector<AccountRow>& accounts() const { return accounts_.value(); }
  void setAccounts(std::vector<AccountRow> accounts, std::optional<std::uint64_t> generation = std::nullopt);
  const std::vector<std::vector<AccountRow>>& duplicateGroups() const { return duplicateGroups_.value(); }
  void setDuplicateGroups(std::vector<std::vector<AccountRow>> groups, std::optional<std::uint64_t> generation = std::nullopt);

  // Reads the accounts again, and finds those that are one mailbox; accounts that cannot
  // be read stay as they were and the session says why.
  void reload();

 signals:
  void accountsChanged();
  void duplicateGroupsChanged();

 private:
  ArchiveSession& session_;
  SharedState<std::vector<AccountRow>> accounts_;
  SharedState<std::vector<std::vector<AccountRow>>> duplicateGroups_;
};

}  // namespace vb
