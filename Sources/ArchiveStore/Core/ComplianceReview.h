#pragma once
// What the two reviews a person approves from report: the messages whose retention has
// ended, and the messages a data subject's erasure request would reach. Lists of rows are
// capped for display; the counts and the id lists always cover everything found.
#include <cstdint>
#include <optional>
#include <vector>

#include "ArchiveStore/Catalog/CatalogRows.h"
#include "Compliance/RetentionPolicy.h"
#include "Foundation/Date.h"

namespace vb {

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
  std::vector<std::int64_t> eligibleIDs;  // every expired message not held: what an approval takes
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
  std::int64_t erasableCount = 0;
  std::int64_t heldBackCount = 0;
  std::int64_t alreadyErasedCount = 0;
  std::vector<std::int64_t> erasableIDs;  // never capped: what an approval takes
  // Erasable messages whose stored expiry lies after the review date.
  std::int64_t withinRetentionCount = 0;
  // As RetentionOutcome::holdsAwaitSearchIndex.
  bool holdsAwaitSearchIndex = false;
};

}  // namespace vb
