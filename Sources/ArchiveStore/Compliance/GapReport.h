#pragma once
// The result of an archive's completeness check: how much time the archived mail covers,
// the places where mail is proven missing (UID gaps, replies whose parent is absent) and
// the places that only look thin and are worth explaining (quiet runs, improbably thin
// days, silent accounts, collapsed directions). A report lives only in memory.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Foundation/Date.h"

namespace vb {

struct GapReport {
  struct Coverage {
    std::optional<Date> firstMessage;
    std::optional<Date> lastMessage;
    std::int64_t daysCovered = 0;   // calendar days from first to last, both counted
    std::int64_t daysWithMail = 0;  // distinct UTC dates with live mail
    std::int64_t messages = 0;      // live messages with a sending date
    // daysWithMail ÷ daysCovered; 0 when nothing is covered.
    double density() const;
  };

  struct UIDGap {
    std::string account;  // empty when the catalog lists no such mailbox
    std::string folder;
    std::int64_t from = 0;
    std::int64_t to = 0;
    std::optional<Date> previousDate;
    std::optional<Date> nextDate;
    std::int64_t count() const { return to - from + 1; }
    std::string id() const;
  };

  struct DanglingReference {
    std::string messageID;  // the missing parent's Message-ID
    std::int64_t referencedBy = 0;
    std::string referencedBySubject;
    std::optional<Date> referencedByDate;
    std::string id() const { return messageID; }
  };

  struct QuietRun {
    Date start;
    Date end;
    std::int64_t workingDays = 0;
    double expectedPerDay = 0;
    std::string id() const;
  };

  struct VolumeAnomaly {
    Date day;
    std::int64_t observed = 0;
    double expected = 0;
    double probability = 0;
    std::string id() const;
  };

  struct AccountSilence {
    std::string account;
    Date start;
    Date end;
    std::int64_t workingDays = 0;
    std::int64_t otherAccountsMessages = 0;  // counted per mailbox link
    std::string id() const;
  };

  struct DirectionAnomaly {
    enum class Direction { incoming, outgoing };
    static constexpr std::array allDirections{Direction::incoming, Direction::outgoing};
    static std::string_view rawValue(Direction direction);
    static std::optional<Direction> fromRaw(std::string_view raw);

    std::string month;  // "yyyy-MM"
    Direction direction = Direction::incoming;
    std::int64_t observed = 0;
    double expected = 0;
    std::int64_t otherDirection = 0;
    std::string id() const;
  };

  struct DirectionSummary {
    std::int64_t incoming = 0;
    std::int64_t outgoing = 0;
    std::int64_t undetermined = 0;
    std::vector<std::string> ownAddresses;  // lower case, sorted
    // outgoing ÷ (incoming + outgoing); 0 without either.
    double outgoingShare() const;
  };

  Coverage coverage;
  std::vector<UIDGap> uidGaps;
  std::vector<DanglingReference> danglingReferences;
  std::vector<QuietRun> quietRuns;
  std::vector<VolumeAnomaly> volumeAnomalies;
  std::vector<AccountSilence> accountSilences;
  std::vector<DirectionAnomaly> directionAnomalies;
  DirectionSummary direction;

  // Proven losses: UID gaps or dangling references.
  bool hasDeterministicFindings() const { return !uidGaps.empty() || !danglingReferences.empty(); }
  std::int64_t missingByUID() const;
};

// The thresholds of the completeness check.
struct GapOptions {
  std::int64_t minimumQuietWorkingDays = 3;
  double minimumExpectedPerDay = 1.0;
  double anomalyThreshold = 0.001;
  std::int64_t maximumFindings = 500;  // caps UID gaps and dangling references
  bool skipWeekends = true;
  // IANA zone of every day and month boundary (except daysWithMail, counted in UTC dates);
  // empty means the system's current zone.
  std::string timeZone;
};

}  // namespace vb
