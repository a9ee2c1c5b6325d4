#pragma once
// What the two reviews a person approves from report: the messages whose retention has
// ended, and the messages a data subject's erasure request would reach. Lists of rows are
// capped for display; the counts and the id lists always cover everything found.
#include <cstdint>
#include <optional>
#include <vector>

#include "ArchiveStore/Catalog/CatalogRows.h"
#include "ArchiveStore/Storage/Codec.h"
#include "Compliance/RetentionPolicy.h"
#include "Foundation/Date.h"

namespace vb {

// Whether destroying the message's content key destroys its content. A record stored
// unencrypted (before crypto-shredding was turned on) stays readable in its pack whatever
// key is destroyed: no review offers it and no approved run erases it.
inline bool isShreddable(const MessageRow& row) { return (row.recordFlags & RecordFlags::encrypted) != 0; }

struct RetentionOutcome {
  static constexpr std::size_t listLimit = 5000;
  // Live messages expiring after the review date and at most this long after it.
  static constexpr double expiringSoonWindow = 90 * 86400.0;

  std::vector<MessageRow> expired;   // not held, earliest expiry first
  std::vector<MessageRow> heldBack;  // held by an active hold, same order
  std::int64_t expiredCount = 0;
  std::int64_t heldBackCount = 0;
  std::int64_t erased = 0;  // a review never erases
  DisposalPolicy disposalPolicy = DisposalPolicy::reportOnly;
  // Every expired message not held that a disposal can destroy: what an approval takes.
  std::vector<std::int64_t> eligibleIDs;
  // Of expiredCount, those stored unencrypted: left out of eligibleIDs, no key to destroy.
  std::int64_t unencryptedCount = 0;
  Date reviewedAt;
  std::optional<Date> nextExpiry;
  std::int64_t expiringSoonCount = 0;
  std::int64_t examinedCount = 0;  // live messages
  // Some are held back only because a hold selects by words the search index cannot find
  // in every message (MailArchive::holdsAwaitSearchIndex): a rebuild of it tells them apart.
  bool holdsAwaitSearchIndex = false;
};

struct ErasureReview {
  static constexpr std::size_t listLimit = 2000;

  std::vector<MessageRow> erasable;
  std::vector<MessageRow> heldBack;
  std::vector<MessageRow> alreadyErased;
  // Neither erased nor held, but stored unencrypted: no key to destroy, so not erasable.
  std::vector<MessageRow> unencrypted;
  std::int64_t erasableCount = 0;
  std::int64_t heldBackCount = 0;
  std::int64_t alreadyErasedCount = 0;
  std::int64_t unencryptedCount = 0;
  std::vector<std::int64_t> erasableIDs;  // never capped: what an approval takes
  // Erasable messages whose stored expiry lies after the review date.
  std::int64_t withinRetentionCount = 0;
  // As RetentionOutcome::holdsAwaitSearchIndex.
  bool holdsAwaitSearchIndex = false;
};

}  // namespace vb
