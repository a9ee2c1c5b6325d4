/*
 * Works out which sequence numbers count as ground, from an optional end and a list of set-aside
 * ranges. The static of derives both from the facts, and holds and lastPolicy filter entries
 * through grounds. setAsideText writes the excluded ranges and rangesOf parses them in a later
 * reading, so the two must keep one format.
 */
#include "ArchiveStore/Core/JournalGround.h"

#include <algorithm>

#include "ArchiveStore/Core/MailArchiveInternals.h"
#include "Foundation/StrictNumber.h"

namespace vb {

JournalGround JournalGround::of(const JournalFacts& facts, bool disagrees, std::int64_t confirmed) {
  JournalGround ground;
  ground.lastSeq_ = facts.lastSeq;
  // A break at entry 120 gives the end 119; if the journal also disagrees and 90 is confirmed, the
  // end drops to 90.
  if (facts.brokenAt) ground.end_ = *facts.brokenAt - 1;
  if (disagrees) ground.end_ = std::min(ground.end_.value_or(confirmed), confirmed);
  // An end at or past the last entry excludes nothing, and is cleared so that whole() can hold.
  if (ground.end_ && *ground.end_ >= facts.lastSeq) ground.end_.reset();
  if (ground.end_ && *ground.end_ < 0) ground.end_ = 0;
  // A range reaches at most to the entry before the one recording it: "80-150" in entry 121
  // becomes 80-120. The recording entry need not ground itself, as it can only take ground away.
  for (const AuditEntry& entry : facts.entries)
    if (const auto aside = entry.details.find(setAsideKey); aside != entry.details.end())
      for (const auto& range : rangesOf(aside->second))
        if (range.first < entry.seq) ground.setAside_.emplace_back(range.first, std::min(range.second, entry.seq - 1));
  return ground;
}

bool JournalGround::grounds(std::int64_t seq) const {
  if (end_ && seq > *end_) return false;
  return std::none_of(setAside_.begin(), setAside_.end(),
                      [&](const auto& range) { return seq >= range.first && seq <= range.second; });
}

JournalledHolds JournalGround::holds(const std::vector<AuditEntry>& entries) const {
  JournalledHolds holds;
  for (const AuditEntry& entry : entries)
    if (entry.action != AuditAction::legalHoldReleased || grounds(entry)) holds.read(entry);
  return holds;
}

std::optional<RetentionPolicy> JournalGround::lastPolicy(const std::vector<AuditEntry>& entries) const {
  std::optional<RetentionPolicy> last;
  // An entry that yields no policy leaves the earlier one standing.
  for (const AuditEntry& entry : entries)
    if (grounds(entry))
      if (std::optional<RetentionPolicy> policy = journalledretention::policy(entry)) last = std::move(policy);
  return last;
}

std::optional<std::string> JournalGround::setAsideText() const {
  std::vector<std::pair<std::int64_t, std::int64_t>> ranges = setAside_;
  // Earlier ranges are carried along with the new tail: 40-50 set aside, end 119 and last entry
  // 150 give "40-50, 120-150". Overlaps are not merged.
  if (end_ && *end_ < lastSeq_) ranges.emplace_back(*end_ + 1, lastSeq_);
  if (ranges.empty()) return std::nullopt;
  std::sort(ranges.begin(), ranges.end());
  std::string text;
  for (const auto& [first, last] : ranges)
    text += (text.empty() ? "" : ", ") + std::to_string(first) + "-" + std::to_string(last);
  return text;
}

std::vector<std::pair<std::int64_t, std::int64_t>> JournalGround::rangesOf(const std::string& text) {
  std::vector<std::pair<std::int64_t, std::int64_t>> ranges;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t comma = text.find(", ", at);
    if (comma == std::string::npos) comma = text.size();
    const std::string item = text.substr(at, comma - at);
    const std::size_t dash = item.find('-');
    const auto first = parseInteger<std::int64_t>(item.substr(0, dash));
    // A lone number stands for itself, "7" being 7-7. A reversed or unreadable item is skipped and
    // the rest still count.
    const auto last = dash == std::string::npos ? first : parseInteger<std::int64_t>(item.substr(dash + 1));
    if (first && last && *first <= *last) ranges.emplace_back(*first, *last);
    at = comma + 2;
  }
  return ranges;
}

}  // namespace vb
