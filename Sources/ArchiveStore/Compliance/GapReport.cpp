/*
 * Derives figures and identifiers from a finished completeness report. The ratios return 0 where
 * the divisor would be zero, and the identifiers are built from a finding's own fields, so equal
 * findings get equal ids.
 */
#include "ArchiveStore/Compliance/GapReport.h"

#include "Foundation/ISO8601.h"

namespace vb {

double GapReport::Coverage::density() const {
  if (daysCovered < 1) return 0;
  return static_cast<double>(daysWithMail) / static_cast<double>(daysCovered);
}

std::string GapReport::UIDGap::id() const { return account + "/" + folder + "/" + std::to_string(from); }

std::string GapReport::QuietRun::id() const { return iso8601::formatWholeSeconds(start); }

std::string GapReport::VolumeAnomaly::id() const { return iso8601::formatWholeSeconds(day); }

std::string GapReport::AccountSilence::id() const {
  return account + "-" + iso8601::formatWholeSeconds(start);
}

std::string_view GapReport::DirectionAnomaly::rawValue(Direction direction) {
  return direction == Direction::incoming ? "incoming" : "outgoing";
}

// Inverse of rawValue, found by trying each listed direction; matching is exact, so "Incoming"
// gives nullopt.
std::optional<GapReport::DirectionAnomaly::Direction> GapReport::DirectionAnomaly::fromRaw(std::string_view raw) {
  for (Direction direction : allDirections)
    if (rawValue(direction) == raw) return direction;
  return std::nullopt;
}

std::string GapReport::DirectionAnomaly::id() const { return std::string(rawValue(direction)) + "-" + month; }

// Undetermined messages stay out of the divisor: 30 outgoing and 70 incoming give 0.3, however
// many are undetermined.
double GapReport::DirectionSummary::outgoingShare() const {
  std::int64_t total = incoming + outgoing;
  if (total < 1) return 0;
  return static_cast<double>(outgoing) / static_cast<double>(total);
}

// Both ends of a gap are missing, so one from 5 to 7 adds 3.
std::int64_t GapReport::missingByUID() const {
  std::int64_t sum = 0;
  for (const UIDGap& gap : uidGaps) sum += gap.count();
  return sum;
}

}  // namespace vb
