#pragma once
// The completeness check of an archive: reads the catalog and reports where mail is
// missing or looks missing. It only reads — no lock, no journal entry, no seal — and
// works the same on an archive opened read-only. Statements run one after another without
// a transaction, so mail collected meanwhile may appear in some passes and not in others.
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ArchiveStore/Compliance/GapReport.h"
#include "ArchiveStore/Compliance/GapStatistics.h"

namespace vb {

class Catalog;

class CompletenessCheck {
 public:
  explicit CompletenessCheck(const Catalog& catalog) : catalog_(catalog) {}

  // Throws TimeZoneError for an unknown options.timeZone and the database layer's
  // errors (SQLiteError) unchanged; a failed check returns no partial report.
  GapReport findGaps(const GapOptions& options);

 private:
  GapReport::Coverage coverage(const ZonedCalendar& calendar);
  std::vector<GapReport::UIDGap> uidGaps(std::int64_t limit);
  std::vector<GapReport::DanglingReference> danglingReferences(std::int64_t limit);
  gapstats::DayCounts messagesPerDay(const ZonedCalendar& calendar);
  std::set<std::string> ownAddresses();
  std::pair<GapReport::DirectionSummary, std::vector<GapReport::DirectionAnomaly>> directionFindings(
      const ZonedCalendar& calendar);
  std::vector<GapReport::AccountSilence> accountSilences(const ZonedCalendar& calendar, const GapOptions& options);

  const Catalog& catalog_;
};

}  // namespace vb
