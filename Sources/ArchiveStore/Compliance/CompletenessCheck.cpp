/*
 * Runs a series of queries over the catalog and gathers their findings into one GapReport.
 * findGaps drives them: coverage decides whether there is anything to examine, uidGaps and
 * danglingReferences find holes that stored numbers and references show directly, and the
 * remaining passes turn dates into counts per day or month for the gapstats functions to judge.
 * One calendar, built from options.timeZone, is handed to the passes that count by day or month,
 * so that the counts and the baselines agree on where a day begins. The object keeps nothing
 * between passes but its reference to the catalog.
 */
#include "ArchiveStore/Compliance/CompletenessCheck.h"

#include <algorithm>
#include <map>
#include <optional>
#include <unordered_map>

#include "ArchiveStore/Catalog/Catalog.h"
#include "Foundation/Unicode.h"

namespace vb {

// The calendar is built before the first query, so an unknown time zone fails before anything is
// read. An archive without a dated, unerased message gets a report with nothing but its coverage
// filled in. The day counts and their weekday baseline are computed once and shared by quietRuns
// and volumeAnomalies, which must see the same figures.
GapReport CompletenessCheck::findGaps(const GapOptions& options) {
  GapReport report;
  ZonedCalendar calendar(options.timeZone);
  report.coverage = coverage(calendar);
  if (report.coverage.messages < 1) return report;
  report.uidGaps = uidGaps(options.maximumFindings);
  report.danglingReferences = danglingReferences(options.maximumFindings);
  gapstats::DayCounts days = messagesPerDay(calendar);
  gapstats::WeekdayBaseline baseline = gapstats::weekdayBaseline(days, calendar);
  report.quietRuns = gapstats::quietRuns(days, baseline, calendar, options);
  report.volumeAnomalies = gapstats::volumeAnomalies(days, baseline, calendar, options);
  report.accountSilences = accountSilences(calendar, options);
  std::tie(report.direction, report.directionAnomalies) = directionFindings(calendar);
  return report;
}

GapReport::Coverage CompletenessCheck::coverage(const ZonedCalendar& calendar) {
  GapReport::Coverage coverage;
  std::vector<Row> rows = catalog_.select(
      "SELECT MIN(sent_at) AS first, MAX(sent_at) AS last, COUNT(*) AS n FROM message "
      "WHERE erased = 0 AND sent_at IS NOT NULL");
  if (rows.empty()) return coverage;
  coverage.messages = rows[0].integer("n").value_or(0);
  coverage.firstMessage = rows[0].date("first");
  coverage.lastMessage = rows[0].date("last");
  // Both ends count: a first and last message on the same day cover one day, not zero.
  if (coverage.firstMessage && coverage.lastMessage)
    coverage.daysCovered = calendar.daysBetween(*coverage.firstMessage, *coverage.lastMessage) + 1;
  coverage.daysWithMail = catalog_
                              .selectValue("SELECT COUNT(*) FROM ( SELECT DISTINCT date(sent_at, 'unixepoch') FROM message "
                                      "WHERE erased = 0 AND sent_at IS NOT NULL )")
                              .intValue()
                              .value_or(0);
  return coverage;
}

// Finds jumps in the UIDs of each folder with a single pass over the sorted rows, comparing each
// row with the one before it. The ORDER BY is essential: without it, neighbouring rows would not
// be neighbouring UIDs and the comparison would report holes that do not exist. The names are
// loaded into a map beforehand, so that the long scan need not join two more tables.
std::vector<GapReport::UIDGap> CompletenessCheck::uidGaps(std::int64_t limit) {
  std::unordered_map<std::int64_t, std::pair<std::string, std::string>> mailboxes;
  for (const Row& row : catalog_.select(
           "SELECT f.id AS folder_id, f.path AS path, a.name AS account FROM folder f JOIN account a ON a.id = f.account_id")) {
    std::optional<std::int64_t> id = row.integer("folder_id");
    if (id) mailboxes[*id] = {row.string("account").value_or(""), row.string("path").value_or("")};
  }
  std::vector<GapReport::UIDGap> gaps;
  std::int64_t currentMailbox = -1, previousUID = -1;
  std::optional<Date> previousDate;
  catalog_.forEachSelected(
      "SELECT mf.folder_id AS folder_id, mf.uid AS uid, m.sent_at AS sent_at FROM message_folder mf "
      "JOIN message m ON m.id = mf.message_id WHERE mf.uid IS NOT NULL AND m.erased = 0 ORDER BY mf.folder_id, mf.uid",
      {}, [&](const Row& row) {
        std::optional<std::int64_t> mailbox = row.integer("folder_id"), uid = row.integer("uid");
        if (!mailbox || !uid) return true;
        std::optional<Date> date = row.date("sent_at");
        bool goOn = true;
        // UID 9 after UID 5 in one folder gives the gap 6 to 8. The first row of a folder only
        // sets the starting point, so UIDs missing before it are not reported, and a repeated UID
        // is no gap.
        if (*mailbox == currentMailbox && *uid > previousUID + 1) {
          // The scan ends at the first gap beyond the limit, not when the limit is reached; a
          // limit of 0 therefore returns no gaps.
          if (static_cast<std::int64_t>(gaps.size()) >= limit) {
            goOn = false;
          } else {
            auto known = mailboxes.find(*mailbox);
            GapReport::UIDGap gap;
            if (known != mailboxes.end()) std::tie(gap.account, gap.folder) = known->second;
            gap.from = previousUID + 1;
            gap.to = *uid - 1;
            gap.previousDate = previousDate;
            gap.nextDate = date;
            gaps.push_back(std::move(gap));
          }
        }
        currentMailbox = *mailbox;
        previousUID = *uid;
        previousDate = date;
        return goOn;
      });
  return gaps;
}

// Lists replies whose parent is not in the archive. An erased parent counts as absent, because the
// inner query accepts only unerased messages. The newest replies come first, so the limit cuts off
// the oldest, and replies without a date sort last.
std::vector<GapReport::DanglingReference> CompletenessCheck::danglingReferences(std::int64_t limit) {
  std::vector<GapReport::DanglingReference> references;
  for (const Row& row : catalog_.select(
           "SELECT m.id AS id, m.subject AS subject, m.sent_at AS sent_at, m.in_reply_to AS parent FROM message m "
           "WHERE m.erased = 0 AND m.in_reply_to IS NOT NULL AND m.in_reply_to <> '' AND NOT EXISTS "
           "( SELECT 1 FROM message p WHERE p.message_id = m.in_reply_to AND p.erased = 0 ) "
           "ORDER BY m.sent_at DESC LIMIT ?",
           {limit})) {
    references.push_back({row.string("parent").value_or(""), row.integer("id").value_or(0),
                          row.string("subject").value_or(""), row.date("sent_at")});
  }
  return references;
}

// Keys are the start of the day in the calendar's time zone, in seconds since 1970. A day without
// mail has no entry rather than a zero, so code that looks for quiet days has to walk the calendar
// and not this map.
gapstats::DayCounts CompletenessCheck::messagesPerDay(const ZonedCalendar& calendar) {
  gapstats::DayCounts days;
  catalog_.forEachSelected("SELECT sent_at FROM message WHERE erased = 0 AND sent_at IS NOT NULL", {},
                           [&](const Row& row) {
                             if (std::optional<Date> date = row.date("sent_at"))
                               days[calendar.startOfDay(*date).secondsSince1970] += 1;
                             return true;
                           });
  return days;
}

// Collects addresses from two sources: the accounts' user names and names, and the senders found
// in folders for sent mail. The set removes duplicates between them. directionFindings relies on
// it to tell outgoing mail from incoming.
std::set<std::string> CompletenessCheck::ownAddresses() {
  std::set<std::string> own;
  for (const AccountRow& account : catalog_.accounts()) {
    if (account.username) {
      std::string username = unicode::lowercased(*account.username);
      if (username.find('@') != std::string::npos) own.insert(username);
    }
    std::string name = unicode::lowercased(account.name);
    const std::u32string characters = unicode::decodeUTF8(name);
    // An account name is free text, so one with white space, such as Office @ Home, is not taken
    // for an address.
    const bool blank = std::any_of(characters.begin(), characters.end(), unicode::isWhiteSpace);
    if (name.find('@') != std::string::npos && !blank) own.insert(name);
  }
  // A sender who wrote most of a sent mailbox's messages is the archive's own address.
  catalog_.forEachSelected(
      "SELECT LOWER(m.from_addr) AS addr, COUNT(*) AS n, (SELECT COUNT(*) FROM message_folder mf2 "
      "JOIN folder f2 ON f2.id = mf2.folder_id WHERE mf2.folder_id = f.id) AS total FROM message m "
      "JOIN message_folder mf ON mf.message_id = m.id JOIN folder f ON f.id = mf.folder_id "
      "WHERE m.erased = 0 AND m.from_addr IS NOT NULL AND (LOWER(f.path) LIKE '%sent%' OR "
      "LOWER(f.path) LIKE '%gesendet%' OR LOWER(f.path) LIKE '%envoy%' OR LOWER(f.path) LIKE '%inviat%' OR "
      "LOWER(f.path) LIKE '%enviad%') GROUP BY f.id, addr",
      {}, [&](const Row& row) {
        std::optional<std::string> address = row.string("addr");
        std::int64_t n = row.integer("n").value_or(0), total = row.integer("total").value_or(0);
        // 7 of 10 messages make a sender an own address, 5 of 10 do not. As the threshold is above
        // one half, a folder can contribute one address at most. The total counts all entries of
        // the folder, those without a sender included.
        if (address && total >= 1 && static_cast<double>(n) / static_cast<double>(total) >= 0.6)
          own.insert(*address);
        return true;
      });
  return own;
}

std::pair<GapReport::DirectionSummary, std::vector<GapReport::DirectionAnomaly>>
CompletenessCheck::directionFindings(const ZonedCalendar& calendar) {
  using Direction = GapReport::DirectionAnomaly::Direction;
  GapReport::DirectionSummary summary;
  std::set<std::string> own = ownAddresses();
  summary.ownAddresses.assign(own.begin(), own.end());
  // With no own address every message would look incoming and the outgoing side would seem to have
  // collapsed, so the messages are counted as undetermined and no anomaly is reported.
  if (own.empty()) {
    summary.undetermined = catalog_.selectValue("SELECT COUNT(*) FROM message WHERE erased = 0").intValue().value_or(0);
    return {summary, {}};
  }
  gapstats::MonthCounts outgoing, incoming;
  catalog_.forEachSelected("SELECT LOWER(from_addr) AS addr, sent_at FROM message WHERE erased = 0 AND sent_at IS NOT NULL",
                           {}, [&](const Row& row) {
                             std::optional<Date> date = row.date("sent_at");
                             if (!date) return true;
                             std::optional<std::string> address = row.string("addr");
                             if (!address) {
                               summary.undetermined += 1;
                             } else if (own.count(*address)) {
                               outgoing[calendar.yearMonth(*date)] += 1;
                               summary.outgoing += 1;
                             } else {
                               incoming[calendar.yearMonth(*date)] += 1;
                               summary.incoming += 1;
                             }
                             return true;
                           });
  // The same test runs twice with the roles swapped, so that each direction is judged with the
  // other one beside it.
  std::vector<GapReport::DirectionAnomaly> anomalies = gapstats::collapses(outgoing, incoming, Direction::outgoing);
  std::vector<GapReport::DirectionAnomaly> incomingCollapses = gapstats::collapses(incoming, outgoing, Direction::incoming);
  anomalies.insert(anomalies.end(), incomingCollapses.begin(), incomingCollapses.end());
  // The stable sort keeps the outgoing finding ahead of the incoming one when both fall in the
  // same month.
  std::stable_sort(anomalies.begin(), anomalies.end(), [](const auto& a, const auto& b) { return a.month < b.month; });
  return {summary, anomalies};
}

// Looks for stretches in which one account falls silent while mail still arrives elsewhere, which
// is why it needs at least two accounts. Counting goes through message_folder, so a message filed
// in two folders counts twice here, unlike in messagesPerDay.
std::vector<GapReport::AccountSilence> CompletenessCheck::accountSilences(const ZonedCalendar& calendar,
                                                                         const GapOptions& options) {
  std::vector<AccountRow> accounts = catalog_.accounts();
  if (accounts.size() < 2) return {};
  std::map<std::int64_t, gapstats::DayCounts> byAccount;
  gapstats::DayCounts allAccounts;
  catalog_.forEachSelected(
      "SELECT f.account_id AS account_id, m.sent_at AS sent_at FROM message m JOIN message_folder mf "
      "ON mf.message_id = m.id JOIN folder f ON f.id = mf.folder_id WHERE m.erased = 0 AND m.sent_at IS NOT NULL",
      {}, [&](const Row& row) {
        std::optional<std::int64_t> account = row.integer("account_id");
        std::optional<Date> date = row.date("sent_at");
        if (!account || !date) return true;
        double day = calendar.startOfDay(*date).secondsSince1970;
        byAccount[*account][day] += 1;
        // This sum includes the account under examination as well as the others.
        allAccounts[day] += 1;
        return true;
      });
  std::vector<GapReport::AccountSilence> silences;
  for (const AccountRow& account : accounts) {
    auto own = byAccount.find(account.id);
    // An account without dated mail has no usual rhythm to fall silent from, so it is passed over.
    if (own == byAccount.end()) continue;
    gapstats::WeekdayBaseline baseline = gapstats::weekdayBaseline(own->second, calendar);
    gapstats::walkWorkingDays(own->second, baseline, calendar, options.skipWeekends, &allAccounts,
                              [&](const gapstats::QuietStretch& run) {
                                // A stretch in which no other mail was counted is not this
                                // account's silence but a quiet time of the whole archive, which
                                // quietRuns looks for.
                                if (gapstats::worthReporting(run, options) && run.othersSum >= 1)
                                  silences.push_back({account.name, run.start, run.end, run.workingDays, run.othersSum});
                              });
  }
  return silences;
}

}  // namespace vb
