/*
 * Checks the gap statistics on hand-made day and month counts first, then the whole completeness
 * check on a scratch catalog file. The statistics tests pass a weekday baseline and counts
 * straight to the functions, so each threshold can be approached from both sides. The catalog
 * tests insert accounts, folders, messages and their links through the fixture's helpers, then
 * call check(), which builds one GapReport from the rows present at that moment. Rows therefore
 * have to be in place before check(), and a test that changes rows afterwards asks for a new
 * report. Nearly everything runs in UTC, so the expected days can be written as plain dates.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "ArchiveStore/Compliance/CompletenessCheck.h"
#include "ArchiveStore/Compliance/GapStatistics.h"
#include "CatalogTestSupport.h"
#include "Foundation/ISO8601.h"

namespace vb {
namespace {

using Direction = GapReport::DirectionAnomaly::Direction;

// The parse result is dereferenced unchecked, so the text must be a complete timestamp such as
// 2024-01-01T00:00:00Z.
Date at(const std::string& text) { return *iso8601::parseWholeSeconds(text); }
// Gives midnight UTC in seconds, the form in which the tests key their day counts. It matches a
// calendar day's start only while the calendar is in UTC too.
double day(const std::string& isoDate) { return at(isoDate + "T00:00:00Z").secondsSince1970; }

// Pins the zone so that day boundaries agree with day(); the other options keep their defaults,
// which the thresholds in these tests rely on.
GapOptions utcOptions() {
  GapOptions options;
  options.timeZone = "UTC";
  return options;
}

// Weekdays are numbered from Sunday as 1, so 2 is Monday and 3 is Tuesday. An even number of days
// averages the middle two: 2, 4, 6, 8 gives 5. For 2, 4, 9 the median is 4, where a mean would
// give 5. A weekday without any counted day gets no entry rather than a zero.
TEST(GapStatistics, WeekdayBaselineIsTheMedianOfDaysWithMail) {
  ZonedCalendar utc("UTC");
  // Mondays of January 2024: 1, 8, 15, 22; Tuesdays 2, 9, 16.
  gapstats::DayCounts days{{day("2024-01-01"), 2}, {day("2024-01-08"), 4}, {day("2024-01-15"), 6},
                           {day("2024-01-22"), 8}, {day("2024-01-02"), 2}, {day("2024-01-09"), 4},
                           {day("2024-01-16"), 9}};
  gapstats::WeekdayBaseline baseline = gapstats::weekdayBaseline(days, utc);
  EXPECT_EQ(baseline.at(2), 5.0);
  EXPECT_EQ(baseline.at(3), 4.0);
  EXPECT_FALSE(baseline.count(4));
}

// A run is bounded by days with mail and counts only working days, although the weekend inside it
// does not split it. From Friday 5 to Tuesday 9 that makes Friday, Monday and Tuesday, so 3.
TEST(GapStatistics, QuietRunsWalkWorkingDays) {
  ZonedCalendar utc("UTC");
  // Mail on Thursday 4 and Wednesday 10 January 2024; Friday to Tuesday without mail.
  gapstats::DayCounts days{{day("2024-01-04"), 5}, {day("2024-01-10"), 5}};
  // Saturday (7) and Sunday (1) have a baseline as well, so that they can count once weekends are
  // no longer skipped.
  gapstats::WeekdayBaseline baseline{{2, 4}, {3, 4}, {6, 4}, {1, 4}, {7, 4}};
  GapOptions options = utcOptions();
  auto runs = gapstats::quietRuns(days, baseline, utc, options);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].start.secondsSince1970, day("2024-01-05"));
  EXPECT_EQ(runs[0].end.secondsSince1970, day("2024-01-09"));
  EXPECT_EQ(runs[0].workingDays, 3);
  EXPECT_EQ(runs[0].expectedPerDay, 4.0);
  EXPECT_EQ(runs[0].id(), "2024-01-05T00:00:00Z");

  // The same gap now counts Saturday and Sunday too, which raises 3 days to 5.
  options.skipWeekends = false;
  runs = gapstats::quietRuns(days, baseline, utc, options);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].workingDays, 5);

  // Two quiet working days, or weekdays that usually see little mail, are never reported.
  options = utcOptions();
  // Only Friday 5 and Monday 8 are quiet working days here, one fewer than the reported run above.
  gapstats::DayCounts shortGap{{day("2024-01-04"), 5}, {day("2024-01-09"), 5}};
  EXPECT_TRUE(gapstats::quietRuns(shortGap, baseline, utc, options).empty());
  // Uses the same days as the reported run, so the low baseline of 0.5 is the only reason for the
  // empty result.
  gapstats::WeekdayBaseline thin{{2, 0.5}, {3, 0.5}, {6, 0.5}};
  EXPECT_TRUE(gapstats::quietRuns(days, thin, utc, options).empty());
}

TEST(GapStatistics, VolumeAnomaliesUsePoissonTails) {
  // The chance of at most 1 message where 10 are expected is e^-10 * (1 + 10), about 0.0005.
  // Allowing 2 adds 10^2/2 = 50 to the bracket, which gives about 0.0028.
  EXPECT_NEAR(gapstats::poissonAtMost(1, 10), 0.000499, 0.000001);
  EXPECT_NEAR(gapstats::poissonAtMost(2, 10), 0.00277, 0.00001);
  // The edges are fixed values: with a mean of 0 any count from 0 up is certain, and a negative
  // count is impossible.
  EXPECT_EQ(gapstats::poissonAtMost(3, 0), 1.0);
  EXPECT_EQ(gapstats::poissonAtMost(-1, 3), 0.0);

  ZonedCalendar utc("UTC");
  GapOptions options = utcOptions();
  // Mondays: 1 message where 10 are usual is reported, 2 are not, 12 never are.
  gapstats::WeekdayBaseline baseline{{2, 10.0}, {3, 4.5}};
  gapstats::DayCounts days{{day("2024-01-01"), 1}, {day("2024-01-08"), 2}, {day("2024-01-15"), 12},
                           {day("2024-01-02"), 1}};
  auto anomalies = gapstats::volumeAnomalies(days, baseline, utc, options);
  ASSERT_EQ(anomalies.size(), 1u);
  EXPECT_EQ(anomalies[0].day.secondsSince1970, day("2024-01-01"));
  EXPECT_EQ(anomalies[0].observed, 1);
  EXPECT_EQ(anomalies[0].expected, 10.0);
}

TEST(GapStatistics, DirectionCollapses) {
  gapstats::MonthCounts outgoing, incoming;
  for (int month = 1; month <= 12; ++month) {
    // The zero padding keeps the month keys in time order when they are compared as text.
    std::string text = "2023-" + std::string(month < 10 ? "0" : "") + std::to_string(month);
    outgoing[text] = 20;
  }
  // January 2024 drops to 1 where 20 are usual, while the other direction still has 10 messages.
  // That traffic is what tells a one-sided collapse from a month that was quiet altogether.
  outgoing["2024-01"] = 1;
  incoming["2024-01"] = 10;
  auto found = gapstats::collapses(outgoing, incoming, Direction::outgoing);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].month, "2024-01");
  EXPECT_EQ(found[0].observed, 1);
  EXPECT_EQ(found[0].expected, 20.0);
  EXPECT_EQ(found[0].otherDirection, 10);
  EXPECT_EQ(found[0].id(), "outgoing-2024-01");

  // One message less in the other direction, 9 instead of 10, is enough to suppress the finding.
  incoming["2024-01"] = 9;
  EXPECT_TRUE(gapstats::collapses(outgoing, incoming, Direction::outgoing).empty());
  outgoing.erase("2023-01");
  outgoing.erase("2023-02");
  // Goes back to the 10 that passed before, so only the shortened history can be the reason for
  // the empty result. Ten months of 2023 and January 2024 remain.
  incoming["2024-01"] = 10;
  EXPECT_TRUE(gapstats::collapses(outgoing, incoming, Direction::outgoing).empty()) << "11 months are too few";
}

TEST(GapReport, DerivedValues) {
  GapReport report;
  // An empty report must answer with zeros, although its density and share are ratios with nothing
  // to divide by.
  EXPECT_FALSE(report.hasDeterministicFindings());
  EXPECT_EQ(report.coverage.density(), 0.0);
  EXPECT_EQ(report.direction.outgoingShare(), 0.0);
  report.uidGaps = {{"", "", 5, 7, {}, {}}, {"a", "INBOX", 20, 21, {}, {}}};
  // Both ends of a gap belong to it: 5 to 7 is three UIDs and 20 to 21 is two, together 5.
  EXPECT_EQ(report.missingByUID(), 5);
  // The id joins account, folder and first missing UID with slashes, so empty names leave just the
  // slashes.
  EXPECT_EQ(report.uidGaps[0].id(), "//5");
  EXPECT_TRUE(report.hasDeterministicFindings());
  EXPECT_EQ(GapReport::DirectionAnomaly::fromRaw("incoming"), Direction::incoming);
  EXPECT_FALSE(GapReport::DirectionAnomaly::fromRaw("sideways"));
}

// A real catalog file with rows written the way ingest stores them.
class CompletenessCheckTest : public ::testing::Test {
 protected:
  // Has to stay above the catalog: members are built in this order and destroyed in reverse, so
  // the folder exists before the database opens in it and outlives it.
  catalogtest::ScratchFolder folder{"vb-gaps"};
  Catalog catalog{folder.path() / "catalog.sqlite", false};
  // Numbers every message so that its hash, subject and made-up Message-ID differ from those of
  // the others.
  int nextMessage = 1;

  std::int64_t account(const std::string& name, std::optional<std::string> username = {}) {
    catalog.db().run("INSERT INTO account(name, kind, username, created_at) VALUES(?, 'imap', ?, 0)",
                     {name, username ? SQLBindable(*username) : SQLBindable(std::nullopt)});
    // last_insert_rowid() belongs to the connection and changes with the next insert, so it is
    // read straight after this one.
    return catalog.db().scalar("SELECT last_insert_rowid()").intValue().value();
  }
  std::int64_t mailbox(std::int64_t accountID, const std::string& path) {
    catalog.db().run("INSERT INTO folder(account_id, path) VALUES(?, ?)", {accountID, path});
    return catalog.db().scalar("SELECT last_insert_rowid()").intValue().value();
  }
  // sent: ISO 8601 or none; an empty messageID makes one up.
  std::int64_t message(std::optional<std::string> sent, const std::string& from = "someone@example.org",
                       const std::string& messageID = "", const std::string& inReplyTo = "", bool erased = false) {
    int n = nextMessage++;
    catalog.db().run(
        "INSERT INTO message(sha256, message_id, subject, from_addr, sent_at, ingested_at, size, erased, in_reply_to) "
        "VALUES(?, ?, ?, ?, ?, 0, 1, ?, ?)",
        {std::to_string(n), messageID.empty() ? "<m" + std::to_string(n) + "@x>" : messageID,
         "subject " + std::to_string(n), from, sent ? SQLBindable(at(*sent).secondsSince1970) : SQLBindable(std::nullopt),
         std::int64_t{erased}, inReplyTo});
    return catalog.db().scalar("SELECT last_insert_rowid()").intValue().value();
  }
  // Links a message to a folder; without a UID the link stores NULL, which suits tests that are
  // not about UID gaps.
  void file(std::int64_t messageID, std::int64_t folderID, std::optional<std::int64_t> uid) {
    catalog.db().run("INSERT INTO message_folder(message_id, folder_id, uid, added_at) VALUES(?, ?, ?, 0)",
                     {messageID, folderID, uid ? SQLBindable(*uid) : SQLBindable(std::nullopt)});
  }
  GapReport check(GapOptions options = utcOptions()) { return CompletenessCheck(catalog).findGaps(options); }
};

// The only message is undated but replies to a missing one. With any dated message present that
// reply would be a finding, so the empty list shows that the check stops early.
TEST_F(CompletenessCheckTest, EmptyOrUndatedArchiveGivesOnlyAZeroCoverage) {
  message(std::nullopt, "someone@example.org", "", "<gone@x>");
  GapReport report = check();
  EXPECT_EQ(report.coverage.messages, 0);
  EXPECT_FALSE(report.coverage.firstMessage);
  EXPECT_TRUE(report.danglingReferences.empty());
  EXPECT_EQ(report.direction.undetermined, 0) << "nothing after the coverage is computed";
}

TEST_F(CompletenessCheckTest, UIDGapsLieBetweenArchivedUIDs) {
  std::int64_t work = account("work");
  std::int64_t inbox = mailbox(work, "INBOX");
  std::int64_t uid4 = 0, uid9 = 0;
  for (std::int64_t uid : {3, 4, 9, 12}) {
    // The formula gives 4, 5, 1 and 4 January for UIDs 3, 4, 9 and 12. Dates thus do not follow
    // the UIDs, and the gap's neighbours must be found by UID.
    std::int64_t id = message("2024-01-0" + std::to_string(uid % 9 + 1) + "T10:00:00Z");
    if (uid == 4) uid4 = id;
    if (uid == 9) uid9 = id;
    file(id, inbox, uid);
  }
  GapReport report = check();
  // UIDs 1 and 2, below the first archived one, are not reported. The gaps are 5 to 8 and 10 to
  // 11, so 4 + 2 = 6 are missing.
  ASSERT_EQ(report.uidGaps.size(), 2u);
  EXPECT_EQ(report.uidGaps[0].from, 5);
  EXPECT_EQ(report.uidGaps[0].to, 8);
  EXPECT_EQ(report.uidGaps[0].account, "work");
  EXPECT_EQ(report.uidGaps[0].folder, "INBOX");
  EXPECT_EQ(report.uidGaps[0].previousDate->secondsSince1970,
            catalog.db().scalar("SELECT sent_at FROM message WHERE id = ?", {uid4}).doubleValue());
  EXPECT_EQ(report.uidGaps[0].nextDate->secondsSince1970,
            catalog.db().scalar("SELECT sent_at FROM message WHERE id = ?", {uid9}).doubleValue());
  EXPECT_EQ(report.uidGaps[1].from, 10);
  EXPECT_EQ(report.uidGaps[1].to, 11);
  EXPECT_EQ(report.missingByUID(), 6);

  // Erasing the message with UID 9 merges both gaps into one.
  catalog.db().run("UPDATE message SET erased = 1 WHERE id = ?", {uid9});
  report = check();
  ASSERT_EQ(report.uidGaps.size(), 1u);
  EXPECT_EQ(report.uidGaps[0].from, 5);
  EXPECT_EQ(report.uidGaps[0].to, 11);
}

TEST_F(CompletenessCheckTest, FindingsStopAtTheLimit) {
  std::int64_t work = account("work");
  std::int64_t first = mailbox(work, "A"), second = mailbox(work, "B");
  for (std::int64_t uid : {1, 3, 5, 7}) file(message("2024-02-01T10:00:00Z"), first, uid);
  for (std::int64_t uid : {1, 3}) file(message("2024-02-01T10:00:00Z"), second, uid);
  GapOptions options = utcOptions();
  // Folder A alone has gaps at 2, 4 and 6, and B has one at 2. The limit covers all folders
  // together, so both findings come from A.
  options.maximumFindings = 2;
  GapReport report = check(options);
  ASSERT_EQ(report.uidGaps.size(), 2u);
  EXPECT_EQ(report.uidGaps[1].from, 4);
  EXPECT_EQ(report.uidGaps[1].folder, "A");
}

TEST_F(CompletenessCheckTest, DanglingReferences) {
  message("2024-03-01T10:00:00Z", "someone@example.org", "<present@x>");
  message("2024-03-02T10:00:00Z", "someone@example.org", "<erased@x>", "", true);
  message("2024-03-03T10:00:00Z", "someone@example.org", "", "<present@x>");
  message("2024-03-04T10:00:00Z", "someone@example.org", "", "");
  std::int64_t toErased = message("2024-03-05T10:00:00Z", "someone@example.org", "", "<erased@x>");
  std::int64_t undated = message(std::nullopt, "someone@example.org", "", "<lost@x>");
  std::int64_t toLost = message("2024-03-06T10:00:00Z", "someone@example.org", "", "<lost@x>");
  GapReport report = check();
  // Replies to an erased message count as dangling, while an empty reference does not. Each reply
  // is its own finding, even when two name the same lost message. Dated ones come newest first: 6
  // March before 5 March.
  ASSERT_EQ(report.danglingReferences.size(), 3u);
  EXPECT_EQ(report.danglingReferences[0].referencedBy, toLost);
  EXPECT_EQ(report.danglingReferences[0].id(), "<lost@x>");
  EXPECT_EQ(report.danglingReferences[1].referencedBy, toErased);
  EXPECT_EQ(report.danglingReferences[2].referencedBy, undated) << "undated replies come last";
  EXPECT_FALSE(report.danglingReferences[2].referencedByDate);
}

// Own addresses come from account names that look like an address, from usernames, and from the
// dominant sender of a sent folder; all are compared in lower case. A name containing blanks is
// rejected even if it has an @.
TEST_F(CompletenessCheckTest, OwnAddressesAndDirection) {
  account("Anna@Example.ORG");
  account("Work Mail", "Bob@Example.org");
  std::int64_t other = account("Some phrase with @ blanks");
  account("shared\u00A0box@example.org");  // a no-break space is a blank too
  std::int64_t sent = mailbox(other, "Sent Items");
  std::int64_t outbox = mailbox(other, "Postausgang");
  // 6 of the 10 links of the sent mailbox are Carol's: she is an own address; Dave's 4 are not.
  for (int i = 0; i < 6; ++i) file(message("2024-04-01T10:00:00Z", "Carol@x.org"), sent, {});
  for (int i = 0; i < 4; ++i) file(message("2024-04-01T10:00:00Z", "dave@x.org"), sent, {});
  for (int i = 0; i < 3; ++i) file(message("2024-04-01T10:00:00Z", "erin@x.org"), outbox, {});
  message("2024-04-02T10:00:00Z", "anna@example.org");
  // The helper always stores a sender, so the missing one is made by an update afterwards. This is
  // the single undetermined message.
  catalog.db().run("UPDATE message SET from_addr = NULL WHERE id = ?", {message("2024-04-02T10:00:00Z")});
  // Is from an own address but undated, and appears in none of the three totals.
  message(std::nullopt, "anna@example.org");

  GapReport report = check();
  EXPECT_EQ(report.direction.ownAddresses,
            (std::vector<std::string>{"anna@example.org", "bob@example.org", "carol@x.org"}));
  EXPECT_EQ(report.direction.outgoing, 7);   // Carol's six and Anna's dated one
  EXPECT_EQ(report.direction.incoming, 7);   // Dave's four, Erin's three
  EXPECT_EQ(report.direction.undetermined, 1);
  EXPECT_NEAR(report.direction.outgoingShare(), 0.5, 1e-12);
}

TEST_F(CompletenessCheckTest, WithoutOwnAddressesEverythingIsUndetermined) {
  message("2024-04-02T10:00:00Z");
  message(std::nullopt);
  GapReport report = check();
  // With no own address to compare against, the undated message is counted here as well.
  EXPECT_EQ(report.direction.undetermined, 2);
  EXPECT_EQ(report.direction.incoming, 0);
  EXPECT_TRUE(report.directionAnomalies.empty());
}

TEST_F(CompletenessCheckTest, CoverageCountsZoneDaysAndUTCDates) {
  // 22:30 and 23:30 UTC on 1 May are both 2 May in Zurich; 23:30 and 00:30 UTC span two UTC dates.
  message("2024-05-01T22:30:00Z");
  message("2024-05-02T00:30:00Z");
  GapOptions options = utcOptions();
  options.timeZone = "Europe/Zurich";
  GapReport report = check(options);
  EXPECT_EQ(report.coverage.messages, 2);
  EXPECT_EQ(report.coverage.daysCovered, 1);
  // In Zurich, two hours ahead of UTC in May, the messages fall at 00:30 and 02:30 on 2 May, so
  // one day is covered. Days with mail go by the UTC date, which gives 1 and 2 May.
  EXPECT_EQ(report.coverage.daysWithMail, 2);
  EXPECT_EQ(report.coverage.density(), 2.0);
}

TEST_F(CompletenessCheckTest, AccountSilenceNeedsOtherAccountsMail) {
  std::int64_t quiet = account("quiet"), busy = account("busy"), alone = account("alone");
  std::int64_t quietBox = mailbox(quiet, "INBOX"), busyBox = mailbox(busy, "INBOX"), aloneBox = mailbox(alone, "INBOX");
  // "busy" and "quiet" get two messages every working day of January 2024, except that
  // "quiet" gets none from Monday 15 to Wednesday 17. "alone" has mail only on the 2nd and
  // the 31st: its weekdays usually see too little mail for its long pause to count.
  ZonedCalendar utc("UTC");
  for (int d = 1; d <= 31; ++d) {
    std::string date = "2024-01-" + std::string(d < 10 ? "0" : "") + std::to_string(d);
    int weekday = utc.weekday(at(date + "T12:00:00Z"));
    // Leaves out Sunday (1) and Saturday (7).
    if (weekday == 1 || weekday == 7) continue;
    for (int i = 0; i < 2; ++i) {
      file(message(date + "T09:00:00Z"), busyBox, {});
      if (d < 15 || d > 17) file(message(date + "T10:00:00Z"), quietBox, {});
    }
  }
  file(message("2024-01-02T09:00:00Z"), aloneBox, {});
  file(message("2024-01-31T09:00:00Z"), aloneBox, {});

  GapReport report = check();
  ASSERT_EQ(report.accountSilences.size(), 1u);
  const auto& silence = report.accountSilences[0];
  EXPECT_EQ(silence.account, "quiet");
  EXPECT_EQ(silence.start.secondsSince1970, day("2024-01-15"));
  EXPECT_EQ(silence.end.secondsSince1970, day("2024-01-17"));
  EXPECT_EQ(silence.workingDays, 3);
  // Only "busy" wrote in those three days, two messages on each. Mail from "alone" lies outside
  // the silence and adds nothing.
  EXPECT_EQ(silence.otherAccountsMessages, 6);
  EXPECT_EQ(silence.id(), "quiet-2024-01-15T00:00:00Z");
  // The archive as a whole had mail on those days: no quiet run.
  EXPECT_TRUE(report.quietRuns.empty());
}

}  // namespace
}  // namespace vb
