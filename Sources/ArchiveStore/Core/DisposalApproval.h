#pragma once
// A person's approval of a reviewed list of messages to destroy, why such an approval is
// refused, and what the approved run did. Both the approved retention disposal and the
// approved erasure of a data subject's messages take these.
#include <cstdint>
#include <string>
#include <vector>

#include "Foundation/LocalizedMessage.h"

namespace vb {

struct DisposalApproval {
  // What the person has to type to confirm, compared after trimming, letter case kept.
  static constexpr const char* requiredPhrase = "DISPOSE";

  std::vector<std::int64_t> messageIDs;  // processed in this order
  std::string approvedBy;
  std::string reason;
  std::string confirmation;

  // Throws DisposalRefusal (confirmationMismatch, noApprover, noReason, nothingApproved,
  // in that order): the phrase compared after trimming, letter case kept; approver and
  // reason blank after trimming.
  void checkEntries() const;
};

// An approved run refused before it touched anything.
class DisposalRefusal : public TranslatableError {
 public:
  enum class Kind { notPermitted, confirmationMismatch, nothingApproved, noApprover, noReason, shreddingUnavailable };

  static DisposalRefusal notPermitted();
  // "Type DISPOSE exactly to confirm."
  static DisposalRefusal confirmationMismatch();
  static DisposalRefusal nothingApproved();
  static DisposalRefusal noApprover();
  static DisposalRefusal noReason();
  // The archive stores messages unencrypted. Removing their bytes would mean rewriting
  // write-once media where the policy keeps them so (`writeOnce`), else the pack files.
  static DisposalRefusal shreddingUnavailable(bool writeOnce);
  // One message was stored unencrypted, before crypto-shredding was turned on.
  static DisposalRefusal storedUnencrypted(std::int64_t messageID, bool writeOnce);

  Kind kind() const { return kind_; }
  friend bool operator==(const DisposalRefusal& a, const DisposalRefusal& b) { return a.kind_ == b.kind_; }

 private:
  DisposalRefusal(Kind kind, LocalizedMessage message) : TranslatableError(std::move(message)), kind_(kind) {}
  Kind kind_;
};

// Ids that no longer have a catalog row are counted nowhere, so the four counts can add
// up to less than the number approved.
struct DisposalResult {
  std::int64_t erased = 0;
  std::int64_t skippedOnHold = 0;
  std::int64_t skippedNoLongerExpired = 0;
  std::int64_t skippedAlreadyErased = 0;
  // Stored unencrypted (isShreddable): no key to destroy, so left as they are; named here
  // and in the run's closing journal entry.
  std::int64_t skippedUnencrypted = 0;
  std::vector<std::int64_t> unencryptedIDs;
  // Cancelled part-way: the approved messages not reached stay as they were.
  bool cancelled = false;
  std::int64_t notReached = 0;
  friend bool operator==(const DisposalResult&, const DisposalResult&) = default;
};

}  // namespace vb
