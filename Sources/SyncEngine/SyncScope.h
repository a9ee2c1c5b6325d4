#pragma once
// What one collection run takes: which mailboxes, which date range, how many messages
// per fetch, and whether mailbox membership is reconciled.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "Compliance/RetentionPolicy.h"
#include "Foundation/Date.h"
#include "IMAPKit/IMAPValues.h"

namespace vb {

struct SyncScope {
  // When non-empty, a mailbox is taken only if its path contains one of these texts.
  std::vector<std::string> includeFolders;
  // When non-empty, exactly the mailboxes with these paths are taken and the other three
  // mailbox rules do not apply.
  std::vector<std::string> exactFolders;
  // A mailbox whose path contains one of these texts is skipped.
  std::vector<std::string> excludeFolders;
  // Date bounds of the server search.
  std::optional<Date> since;
  std::optional<Date> before;
  // Skip the mailbox the server marks as holding all mail.
  bool skipVirtualFolders = true;
  // Messages per fetch command; below 1 counts as 1.
  std::size_t batchSize = 25;
  // Given to every message stored; absent lets the archive's policy classify.
  std::optional<RetentionClass> retentionClass;
  // Allows reconciling mailbox membership against the server's UID list.
  bool trackMailboxMoves = true;

  SyncScope() = default;
  SyncScope(std::vector<std::string> includeFolders, std::vector<std::string> excludeFolders,
            std::optional<Date> since, std::optional<Date> before, bool skipVirtualFolders, std::size_t batchSize,
            std::optional<RetentionClass> retentionClass = std::nullopt, bool trackMailboxMoves = true,
            std::vector<std::string> exactFolders = {})
      : includeFolders(std::move(includeFolders)),
        exactFolders(std::move(exactFolders)),
        excludeFolders(std::move(excludeFolders)),
        since(since),
        before(before),
        skipVirtualFolders(skipVirtualFolders),
        batchSize(batchSize),
        retentionClass(std::move(retentionClass)),
        trackMailboxMoves(trackMailboxMoves) {}

  // Whether a listed mailbox is collected. Never a non-selectable one; include and
  // exclude texts match anywhere in the path, without regard to case.
  bool takes(const IMAPFolder& folder) const;
  // Reconciliation runs only over the whole mailbox: with move tracking and no date bound.
  bool reconcilesMembership() const { return trackMailboxMoves && !since && !before; }
};

}  // namespace vb
