#include <gtest/gtest.h>

#include <thread>

#include "ArchiveStore/Schedule/SyncSchedule.h"
#include "Compliance/Journal/AuditJournal.h"
#include "Foundation/ISO8601.h"
#include "MailArchiveTestSupport.h"

namespace vb {
namespace {

using Interval = SyncSchedule::Interval;

TEST(SyncSchedule, SummaryNamesTheDayAndTimeTheWayTheScheduleViewShowsThem) {
  struct Case {
    SyncSchedule schedule;
    const char* summary;
  };
  const Case cases[] = {
      {{false, Interval::weekly, 7, 5, 1}, "off"},
      {{true, Interval::hourly, 7, 15, 1}, "every hour"},
      {{true, Interval::daily, 3, 30, 1}, "every day at 03:30"},
      {{true, Interval::weekly, 7, 5, 1}, "every Sunday at 07:05"},
      {{true, Interval::weekly, 7, 5, 0}, "every  at 07:05"},
      {{true, Interval::weekly, 7, 5, 9}, "every Monday at 07:05"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.schedule.summary(), c.summary);
  EXPECT_EQ((SyncSchedule{true, Interval::daily, 23, 0, 2}.staleAfter()), 259200);
}

TEST(SyncSchedule, StoredFormRoundTripsAndAnythingElseIsUnreadable) {
  const SyncSchedule weekly{true, Interval::weekly, 99, -4, 12};  // stored unchanged, not checked
  EXPECT_EQ(SyncSchedule::decode(weekly.encoded()), weekly);
  for (const char* text : {R"({"enabled":true,"interval":"monthly","hour":3,"minute":0,"weekday":2})",
                           R"({"enabled":true,"interval":"daily","hour":3,"minute":0})",
                           R"({"enabled":"yes","interval":"daily","hour":3,"minute":0,"weekday":2})",
                           R"({"enabled":true,"interval":"daily","hour":3.5,"minute":0,"weekday":2})",
                           R"({"enabled":true,"interval":"daily","hour":99999999999,"minute":0,"weekday":2})",
                           "[]", "{"})
    EXPECT_FALSE(SyncSchedule::decode(text)) << text;
}

class ScheduleRecord : public ::testing::Test {
 protected:
  archivetest::ScratchFolder folder;
  std::unique_ptr<MailArchive> archive = archivetest::createArchive(folder.archive());

  std::vector<AuditEntry> entries(AuditAction action) {
    std::vector<AuditEntry> found;
    archive->journal().forEachEntry([&](const AuditEntry& e) {
      if (e.action == action) found.push_back(e);
      return true;
    });
    return found;
  }
};

TEST_F(ScheduleRecord, AFreshArchiveIsOffAndAStoredScheduleIsJournalled) {
  EXPECT_EQ(archive->syncSchedule(), SyncSchedule::defaultSchedule());
  EXPECT_EQ(archive->syncSchedule().summary(), "off");

  const SyncSchedule daily{true, Interval::daily, 4, 45, 2};
  archive->setSyncSchedule(daily, "anna");
  EXPECT_EQ(archive->syncSchedule(), daily);
  auto changes = entries(AuditAction::policyChanged);
  ASSERT_FALSE(changes.empty());
  EXPECT_EQ(changes.back().subject, "sync-schedule");
  EXPECT_EQ(changes.back().details, (AuditEntry::Details{{"action", "enabled"},
                                                         {"schedule", "every day at 04:45"},
                                                         {"by", "anna"},
                                                         {"encoded", daily.encoded()}}));

  archivetest::changeCatalogFile(archive->folder(), [](Catalog& catalog) {
    catalog.setMeta("sync_schedule", R"({"enabled":true,"interval":"yearly","hour":1,"minute":0,"weekday":2})");
  });
  EXPECT_EQ(archive->syncSchedule(), SyncSchedule::defaultSchedule());
}

TEST_F(ScheduleRecord, FailureKeepsTheLastSuccessAndASuccessEmptiesTheFailure) {
  const Date before = Date::now();
  archive->recordScheduledRun(true, 5, std::nullopt);
  auto success = archive->lastScheduledSuccess();
  ASSERT_TRUE(success);
  EXPECT_GE(success->secondsSince1970 + 1, before.secondsSince1970);
  EXPECT_EQ(archive->lastScheduledRun(), success);
  EXPECT_EQ(archive->lastScheduledFailure(), "");

  archive->recordScheduledRun(false, 0, std::nullopt);
  EXPECT_EQ(archive->lastScheduledFailure(), "unknown");
  EXPECT_EQ(archive->lastScheduledSuccess(), success);

  // An empty failure text would read as a success.
  archive->recordScheduledRun(false, 0, std::string());
  EXPECT_EQ(archive->lastScheduledFailure(), "unknown");

  // Each entry carries the run's time as recorded, to the millisecond.
  const std::string successAt = archive->catalog().metaValue("last_scheduled_success").value_or("");
  const std::string lastAt = archive->catalog().metaValue("last_scheduled_run").value_or("");
  auto runs = entries(AuditAction::scheduledSync);
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0].subject, "scheduled");
  EXPECT_EQ(runs[0].details,
            (AuditEntry::Details{{"result", "ok"}, {"messages", "5"}, {"detail", ""}, {"at", successAt}}));
  EXPECT_EQ(runs[1].details.at("result"), "failed");
  EXPECT_EQ(runs[2].details,
            (AuditEntry::Details{{"result", "failed"}, {"messages", "0"}, {"detail", ""}, {"at", lastAt}}));

  archivetest::changeCatalogFile(archive->folder(), [](Catalog& catalog) { catalog.setMeta("last_scheduled_run", "yesterday"); });
  EXPECT_FALSE(archive->lastScheduledRun());
}

// Whoever waits for a run handed over compares the recorded times: two runs in the same
// second are two times, and a time recorded in whole seconds still reads.
TEST_F(ScheduleRecord, RunsInTheSameSecondAreToldApart) {
  archive->recordScheduledRun(true, 0, std::nullopt);
  const auto first = archive->lastScheduledRun();
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  archive->recordScheduledRun(true, 0, std::nullopt);
  ASSERT_TRUE(first);
  EXPECT_NE(archive->lastScheduledRun(), first);
  EXPECT_NEAR(archive->lastScheduledRun()->secondsSince1970, Date::now().secondsSince1970, 5);

  for (const auto& [written, expected] : std::vector<std::pair<std::string, std::optional<double>>>{
           {"2025-03-04T09:15:00Z", 1741079700},
           {"2025-03-04T09:15:00.250Z", 1741079700.25},
           {"2025-03-04T09:15:00.-25Z", std::nullopt},
           {"2025-03-04T09:15:00.250X", std::nullopt}}) {
    const std::string text = written;
    archivetest::changeCatalogFile(archive->folder(),
                                   [&text](Catalog& catalog) { catalog.setMeta("last_scheduled_run", text); });
    const auto read = archive->lastScheduledRun();
    EXPECT_EQ(read ? std::optional<double>(read->secondsSince1970) : std::nullopt, expected) << text;
  }
}

TEST_F(ScheduleRecord, AReadOnlyArchiveRecordsNothingAndRefusesASchedule) {
  archive->close();
  archive.reset();
  MailArchive readOnly(folder.archive(), true);
  readOnly.recordScheduledRun(true, 1, std::nullopt);
  EXPECT_FALSE(readOnly.lastScheduledRun());
  EXPECT_THROW(readOnly.setSyncSchedule({true, Interval::hourly, 0, 0, 2}, "anna"), ArchiveError);
}

}  // namespace
}  // namespace vb
