#pragma once
// Legal holds and what they cover. A hold freezes the messages its criteria cover: while
// it is active they are neither disposed of nor erased. Which messages a set of criteria
// covers is decided by the archive's compliance operations, not here.
#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "Foundation/JSONCoding.h"
#include "Foundation/Date.h"

namespace vb {

struct HoldCriteria {
  std::vector<std::string> participants;
  std::vector<std::string> folders;
  std::optional<Date> dateFrom;
  std::optional<Date> dateTo;
  std::vector<std::string> searchTerms;
  std::vector<std::string> pinnedMessageHashes;

  // No list holds an element and neither date is set (a list holding "" is not empty).
  bool isEmpty() const;
  // The criteria as every matcher applies them: participants, folders and search terms
  // trimmed, blank ones dropped (pinned digests as stored), so that a list of blanks
  // counts as not set in every path alike.
  HoldCriteria withoutBlankEntries() const;

  // Keys in field order; the two dates are left out when absent. On reading, every list is
  // required and a missing or null date is absent.
  nlohmann::ordered_json toJSON(JSONDateForm dates) const;
  static HoldCriteria fromJSON(const nlohmann::ordered_json& value, JSONDateForm dates,
                               const std::string& codingPath = {});

  // Field by field; texts under canonical equivalence, lists in order.
  friend bool operator==(const HoldCriteria& a, const HoldCriteria& b);
};

struct LegalHold {
  std::string id;
  std::string name;
  std::string reason;
  std::string custodian;
  Date createdAt;
  std::optional<Date> releasedAt;
  HoldCriteria criteria;

  // True exactly while no release time is set (a release time in the future counts too).
  bool isActive() const { return !releasedAt.has_value(); }

  nlohmann::ordered_json toJSON(JSONDateForm dates) const;
  static LegalHold fromJSON(const nlohmann::ordered_json& value, JSONDateForm dates,
                            const std::string& codingPath = {});
  // A stored payload (JSON text). Throws DecodingError, also for text that is not JSON.
  static LegalHold fromPayload(std::string_view payload, JSONDateForm dates);

  friend bool operator==(const LegalHold& a, const LegalHold& b);
};

// A stored hold whose payload could not be read. Nobody knows what it covers, so it is
// taken to cover everything.
struct UnreadableHold {
  std::string id;     // the identifier stored beside the payload, when the store has one
  std::string error;  // why the payload could not be read
};

// The holds of an archive as read from storage. It is the only way to ask whether holds
// stand in the way of disposing of or erasing a message, and it answers "held" while any
// stored hold is unreadable: an unreadable hold is never passed over.
class HoldSet {
 public:
  struct StoredHold {
    std::string id;
    std::string payload;
  };

  // Reads every stored payload; those that fail are kept as unreadable, never dropped.
  static HoldSet read(const std::vector<StoredHold>& stored, JSONDateForm dates);
  HoldSet(std::vector<LegalHold> readable, std::vector<UnreadableHold> unreadable);

  const std::vector<LegalHold>& readable() const { return readable_; }
  const std::vector<UnreadableHold>& unreadable() const { return unreadable_; }
  // True when every stored hold could be read.
  bool isComplete() const { return unreadable_.empty(); }
  // The readable holds in force, in stored order.
  std::vector<LegalHold> activeHolds() const;

  // Whether a message may not be disposed of or erased: true while any hold is unreadable,
  // otherwise true when `covers` says an active hold covers it.
  template <typename Covers>
  [[nodiscard]] bool holdsMessage(Covers&& covers) const {
    if (!isComplete()) return true;
    for (const LegalHold& hold : readable_)
      if (hold.isActive() && covers(hold)) return true;
    return false;
  }

 private:
  std::vector<LegalHold> readable_;
  std::vector<UnreadableHold> unreadable_;
};

}  // namespace vb

template <>
struct std::hash<vb::HoldCriteria> {
  std::size_t operator()(const vb::HoldCriteria& c) const noexcept;
};
template <>
struct std::hash<vb::LegalHold> {
  std::size_t operator()(const vb::LegalHold& h) const noexcept;
};
