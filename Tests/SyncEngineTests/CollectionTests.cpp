// Collection runs against a real Dovecot: first and incremental runs, messages that left a
// mailbox (duplicate copies included), a UIDVALIDITY change, interruptions (dropped
// connection, a server stopped and started again, killed process, cancellation) and UIDs
// that the server listed but never sent.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>
#include <set>

#include "CollectionFixture.h"
#include "FakeIMAPServer.h"
#include "IMAPKit/IMAPConnectionReport.h"
#include "ArchiveStore/Search/AccountManagement.h"
#include "PrivateDovecot.h"
#include "SyncEngine/SyncSettings.h"

namespace vb::collectiontest {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

SyncScope inboxOnly(std::size_t batchSize) {
  return SyncScope({}, {}, std::nullopt, std::nullopt, true, batchSize, std::nullopt, true, {"INBOX"});
}

// Every note the run reported, in order, each once.
struct Notes {
  std::vector<std::string> seen;
  IMAPArchiveSync::ProgressHandler handler() {
    return [this](const SyncProgress& p) {
      if (!p.note.empty() && (seen.empty() || seen.back() != p.note.text())) seen.push_back(p.note.text());
    };
  }
};

class FirstAndLaterRuns : public CollectionTest {
 protected:
  FirstAndLaterRuns() : CollectionTest("collect1") {}
};

TEST_F(FirstAndLaterRuns, CollectEverythingOnceAndResumeFromTheFloorWithoutTouchingTheServer) {
  createMailbox("Projects");
  deliver("INBOX", "Inbox", 3);
  deliver("Projects", "Project", 2);
  const auto before = messageFiles();

  std::vector<double> fractions;
  SyncProgress first = collect(SyncScope({}, {}, std::nullopt, std::nullopt, true, 25),
                               [&](const SyncProgress& p) { fractions.push_back(p.fraction()); });
  // From one mailbox to the next the fraction only grows.
  EXPECT_TRUE(std::is_sorted(fractions.begin(), fractions.end())) << ::testing::PrintToString(fractions);
  EXPECT_EQ(first.stored, 5);
  EXPECT_EQ(first.failed, 0);
  EXPECT_EQ(first.foldersTotal, 4);  // INBOX, Projects, Sent, Trash
  EXPECT_EQ(first.foldersDone, 4);
  EXPECT_EQ(first.fraction(), 1.0);
  EXPECT_GT(first.bytesOut, 0);
  EXPECT_THAT(listing("INBOX"), ElementsAre("1 Inbox 1", "2 Inbox 2", "3 Inbox 3"));
  EXPECT_THAT(listing("Projects"), ElementsAre("1 Project 1", "2 Project 2"));
  // EXAMINE and BODY.PEEK only: not one file, flag or byte of the server's mail changed.
  EXPECT_EQ(messageFiles(), before);

  const auto started = entries(AuditAction::syncStarted);
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0].subject, "Work");
  EXPECT_EQ(started[0].details.at("user"), "collect1");
  EXPECT_EQ(started[0].details.at("tls"), "yes");
  EXPECT_EQ(started[0].details.at("access_mode"), "read-only (EXAMINE + BODY.PEEK)");
  const auto finished = entries(AuditAction::syncFinished);
  ASSERT_EQ(finished.size(), 1u);
  EXPECT_EQ(finished[0].details, (AuditEntry::Details{{"folders", "4"}, {"stored", "5"}, {"duplicates", "0"},
                                                      {"failed", "0"}, {"bytes_in", std::to_string(first.bytesIn)}}));
  EXPECT_EQ(archivetest::journalActions(*archive_).back(), "chain.sealed");
  EXPECT_TRUE(archive_->catalog().selectValue("SELECT last_sync_at FROM account WHERE name = 'Work'").intValue());
  auto settings = SyncSettings::load(*archive_, "Work");
  ASSERT_TRUE(settings);
  EXPECT_EQ(settings->username, "collect1");
  EXPECT_EQ(settings->port, server().port);

  deliver("INBOX", "Later", 2);
  const auto beforeSecond = messageFiles();
  Notes notes;
  SyncProgress second = collect(SyncScope({}, {}, std::nullopt, std::nullopt, true, 25), notes.handler());
  EXPECT_EQ(second.stored, 2);
  EXPECT_EQ(second.failed, 0);
  EXPECT_THAT(notes.seen, Contains("INBOX: resuming at UID 4"));
  EXPECT_THAT(listing("INBOX"), ElementsAre("1 Inbox 1", "2 Inbox 2", "3 Inbox 3", "4 Later 1", "5 Later 2"));

  // Nothing new: the server answers the floor with its highest UID, which is already held
  // and is not downloaded again.
  SyncProgress third = collect();
  EXPECT_EQ(third.stored, 0);
  EXPECT_EQ(third.duplicates, 0);
  EXPECT_EQ(messageCount(), 7);
  EXPECT_EQ(messageFiles(), beforeSecond);
}

// A mailbox found as the last whole collection left it is passed over on the server's
// STATUS, and its memberships are still stamped as seen. Whatever that STATUS cannot vouch
// for takes the usual way: a run limited to dates left older messages out, a message was
// expunged, a run without move tracking left a departure unrecorded.
TEST_F(FirstAndLaterRuns, AMailboxLeftAsItWasIsPassedOverAndNothingElseIs) {
  deliver("INBOX", "Old", 3);
  const SyncScope wholeInbox = inboxOnly(25);
  SyncScope longAgo = wholeInbox;
  longAgo.before = Date::fromSecondsSince1970(86400);
  ASSERT_EQ(collect(longAgo).stored, 0);
  EXPECT_EQ(collect(wholeInbox).stored, 3) << "the messages the run limited to dates left out";

  const auto stamp = [&] {
    return archive_->catalog()
        .selectValue("SELECT MIN(last_seen_at) FROM message_folder WHERE removed_at IS NULL")
        .doubleValue()
        .value_or(0);
  };
  const double seenBefore = stamp();
  Notes notes;
  const SyncProgress unchanged = collect(wholeInbox, notes.handler());
  EXPECT_EQ(unchanged.stored + unchanged.duplicates + unchanged.failed, 0);
  EXPECT_THAT(notes.seen, Contains("INBOX: resuming at UID 4"));
  EXPECT_GT(stamp(), seenBefore) << "memberships of a mailbox passed over are stamped as seen";

  expunge("INBOX", "uid 2");
  EXPECT_EQ(collect(wholeInbox).departed, 1);
  EXPECT_THAT(listing("INBOX"), ElementsAre("1 Old 1", "3 Old 3"));

  SyncScope untracked = wholeInbox;
  untracked.trackMailboxMoves = false;
  expunge("INBOX", "uid 3");
  EXPECT_EQ(collect(untracked).departed, 0);
  EXPECT_EQ(collect(wholeInbox).departed, 1) << "the departure the untracked run did not record";
  EXPECT_THAT(listing("INBOX"), ElementsAre("1 Old 1"));
  EXPECT_EQ(messageCount(), 3);
}

class MessagesThatLeft : public CollectionTest {
 protected:
  MessagesThatLeft() : CollectionTest("collect2") {}
};

TEST_F(MessagesThatLeft, StayInTheArchiveAndOnlyTheirListingChanges) {
  deliver("INBOX", "Note", 4);
  ASSERT_EQ(collect().stored, 4);
  expunge("INBOX", "uid 1");
  move("INBOX", "Trash", "uid 2");

  Notes notes;
  SyncProgress run = collect(SyncScope({}, {}, std::nullopt, std::nullopt, true, 25), notes.handler());
  EXPECT_EQ(run.stored, 0);
  // The moved message found again in Trash; INBOX's highest UID, which the server gives
  // for a floor above all its UIDs, is not fetched again.
  EXPECT_EQ(run.duplicates, 1);
  EXPECT_EQ(run.departed, 2);
  EXPECT_EQ(run.returned, 0);
  EXPECT_THAT(notes.seen, Contains("INBOX: 2 no longer here"));
  EXPECT_EQ(messageCount(), 4);
  EXPECT_THAT(listing("INBOX"), ElementsAre("3 Note 3", "4 Note 4"));
  EXPECT_THAT(listing("Trash"), ElementsAre("1 Note 2"));
  const auto changed = entries(AuditAction::mailboxMembershipChanged);
  ASSERT_EQ(changed.size(), 1u);
  EXPECT_EQ(changed[0].subject, "INBOX");
  EXPECT_EQ(changed[0].details.at("departed"), "2");
  EXPECT_EQ(changed[0].details.at("returned"), "0");
  EXPECT_EQ(changed[0].details.at("stillPresent"), "2");

  // With a date bound the mailbox is not seen whole: nothing is reconciled.
  expunge("INBOX", "uid 3");
  SyncProgress bounded =
      collect(SyncScope({}, {}, Date::fromSecondsSince1970(0), std::nullopt, true, 25));
  EXPECT_EQ(bounded.departed, 0);
  EXPECT_EQ(listing("INBOX").size(), 2u);
}

// A mailbox the server no longer lists is left as a message that left one is: its
// memberships are marked removed and journalled, and after a rename only the new name's
// are current. One deleted while it has a sub-mailbox, which the server keeps listing as
// the sub-mailbox's parent and refuses to open, fails with the server's words in each run
// while it is listed; it is not said to be no longer listed. The messages stay in the
// archive.
TEST_F(MessagesThatLeft, AMailboxRenamedOrDeletedOnTheServerIsNoLongerCurrent) {
  createMailbox("Projects");
  createMailbox("Old");
  createMailbox("Parent");
  createMailbox("Parent/Child");
  deliver("Projects", "Project", 3);
  deliver("Old", "Old", 2);
  deliver("Parent", "Parent", 1);
  ASSERT_EQ(collect().stored, 6);
  ASSERT_EQ(doveadm("mailbox rename -u collect2 Projects Renamed"), 0);
  ASSERT_EQ(doveadm("mailbox delete -u collect2 Old"), 0);
  ASSERT_EQ(doveadm("mailbox delete -u collect2 Parent"), 0);

  Notes notes;
  SyncProgress run = collect(SyncScope({}, {}, std::nullopt, std::nullopt, true, 25), notes.handler());
  EXPECT_EQ(run.departed, 5);
  EXPECT_EQ(run.duplicates, 3);  // found again under the new name
  EXPECT_EQ(run.failed, 1);
  ASSERT_EQ(run.failedFolders.size(), 1u);
  EXPECT_THAT(run.failedFolders[0], StartsWith("Parent: "));
  EXPECT_THAT(run.failedFolders[0], HasSubstr("Mailbox doesn't exist"));
  EXPECT_THAT(notes.seen, Contains("Old: the server no longer lists this mailbox \u2014 2 no longer here"));
  EXPECT_THAT(notes.seen, Contains("Projects: the server no longer lists this mailbox \u2014 3 no longer here"));
  EXPECT_THAT(notes.seen, Not(Contains(StartsWith("Parent: the server no longer lists"))));
  EXPECT_TRUE(listing("Projects").empty());
  EXPECT_TRUE(listing("Old").empty());
  EXPECT_THAT(listing("Parent"), ElementsAre("1 Parent 1"));
  EXPECT_THAT(listing("Renamed"), ElementsAre("1 Project 1", "2 Project 2", "3 Project 3"));
  EXPECT_EQ(messageCount(), 6);
  std::map<std::string, std::string> departed;
  for (const AuditEntry& e : entries(AuditAction::mailboxMembershipChanged)) {
    EXPECT_EQ(e.details.at("reason"), "the server no longer lists this mailbox");
    departed[e.subject.value_or("")] = e.details.at("departed");
  }
  EXPECT_EQ(departed, (std::map<std::string, std::string>{{"Old", "2"}, {"Projects", "3"}}));

  const SyncProgress later = collect();
  EXPECT_EQ(later.departed, 0);  // marked once
  EXPECT_EQ(later.failedFolders, run.failedFolders);
}

class ChangedUIDValidity : public CollectionTest {
 protected:
  ChangedUIDValidity() : CollectionTest("collect3") {}
};

TEST_F(ChangedUIDValidity, ForgetsTheOldUIDsAndEnumeratesAgainWithoutStoringTwice) {
  deliver("INBOX", "Mail", 3);
  ASSERT_EQ(collect(inboxOnly(25)).stored, 3);
  const std::int64_t inbox = folderID("INBOX");
  const std::int64_t old = archive_->catalog().folderSyncState(inbox).uidValidity.value_or(0);
  const std::int64_t fresh = old + 1000;
  ASSERT_EQ(doveadm("mailbox update --uid-validity " + std::to_string(fresh) + " -u collect3 INBOX"), 0);

  Notes notes;
  SyncProgress run = collect(inboxOnly(25), notes.handler());
  EXPECT_EQ(run.stored, 0);
  EXPECT_EQ(run.duplicates, 3);
  EXPECT_EQ(run.departed, 0);
  EXPECT_THAT(notes.seen, Contains("INBOX: UIDVALIDITY changed (" + std::to_string(old) + " \u2192 " +
                                   std::to_string(fresh) + "), re-enumerating"));
  EXPECT_EQ(archive_->catalog().folderSyncState(inbox).uidValidity, fresh);
  EXPECT_THAT(listing("INBOX"), ElementsAre("1 Mail 1", "2 Mail 2", "3 Mail 3"));
  EXPECT_TRUE(entries(AuditAction::mailboxMembershipChanged).empty());
}

class DroppedConnection : public CollectionTest {
 protected:
  DroppedConnection() : CollectionTest("collect4") {}
};

// Dovecot lists INBOX last: the mailbox cut off ("Big") has one after it.
// Big holds more than the download fetches ahead of the store, so that the connection
// drops while messages are still to come.
TEST_F(DroppedConnection, SignsInAgainAndCollectsTheRestOrFailsEachMailboxLeftWithOnePlainReason) {
  constexpr int big = 24;
  const SyncScope both({}, {}, std::nullopt, std::nullopt, true, 2, std::nullopt, true, {"Big", "INBOX"});
  auto fill = [this] {
    createMailbox("Big");
    deliver("Big", "Big", big);
    deliver("INBOX", "Mail", 2);
  };
  bool kicked = false;
  auto kickInBig = [&](const SyncProgress& p) {
    if (p.folder == "Big" && p.messagesInFolder == 2 && !kicked) kicked = kick("collect4");
  };

  fill();
  Notes notes;
  SyncProgress resumed = collect(both, [&](const SyncProgress& p) {
    kickInBig(p);
    notes.handler()(p);
  });
  ASSERT_TRUE(kicked);
  EXPECT_THAT(notes.seen, Contains("Big: the connection to localhost was lost \u2014 reconnecting (attempt 1 of 2)"));
  EXPECT_THAT(notes.seen, Contains(StartsWith("Big: resuming at UID ")));
  EXPECT_EQ(resumed.stored, big + 2);
  EXPECT_EQ(resumed.duplicates, 0);  // nothing fetched twice
  EXPECT_EQ(resumed.failed, 0);
  EXPECT_EQ(resumed.foldersDone, 2);
  EXPECT_TRUE(resumed.failedFolders.empty());
  EXPECT_EQ(archive_->catalog().folderSyncState(folderID("Big")).uidNext, big + 1);

  // Without attempts left, the mailbox cut off and every one after it fail with one plain
  // reason, and the next run fetches only what is missing.
  startOver();
  fill();
  reconnectPolicy_.attempts = 0;
  kicked = false;
  SyncProgress cut = collect(both, kickInBig);
  ASSERT_TRUE(kicked);
  EXPECT_GE(cut.stored, 2);  // what arrived before the connection dropped
  EXPECT_LT(cut.stored, big);
  EXPECT_EQ(cut.failed, 2);
  EXPECT_EQ(cut.foldersDone, 2);
  EXPECT_THAT(cut.failedFolders, ElementsAre("Big: The connection to localhost was lost",
                                             "INBOX: The connection to localhost was lost"));
  EXPECT_EQ(entries(AuditAction::syncFinished).size(), 1u);

  SyncProgress rest = collect(both);
  EXPECT_EQ(rest.stored, big + 2 - cut.stored);
  EXPECT_EQ(rest.duplicates, 0);
  EXPECT_EQ(rest.failed, 0);
  EXPECT_EQ(messageCount(), big + 2);
}

class ServerRestart : public CollectionTest {
 protected:
  ServerRestart() : CollectionTest("collect17") {}
  void SetUp() override {
    CollectionTest::SetUp();
    if (IsSkipped()) return;
    own_ = std::make_unique<PrivateDovecot>(dovecot_, folder_ / "dovecot");
    ASSERT_TRUE(own_->start());
  }
  IMAPServer server() const override { return {"localhost", own_->port(), true, false, 30}; }
  std::unique_ptr<PrivateDovecot> own_;
};

TEST_F(ServerRestart, MidRunIsBridgedByReconnectingAndAServerThatStaysDownFailsTheRestPlainly) {
  createMailbox("Big");
  deliver("Big", "Big", 6);
  deliver("INBOX", "Mail", 2);
  const SyncScope both({}, {}, std::nullopt, std::nullopt, true, 2, std::nullopt, true, {"Big", "INBOX"});
  reconnectPolicy_.attempts = 3;
  bool stopped = false;
  auto stopInBig = [&](const SyncProgress& p) {
    if (p.folder == "Big" && p.messagesInFolder == 2 && !stopped) {
      own_->stop();
      stopped = true;
    }
  };

  // Stopped after the first batch; back only for the second attempt to sign in again.
  bool restarted = false;
  Notes notes;
  SyncProgress run = collect(both, [&](const SyncProgress& p) {
    notes.handler()(p);
    stopInBig(p);
    if (stopped && !restarted && p.note.text().ends_with("(attempt 2 of 3)")) restarted = own_->start();
  });
  ASSERT_TRUE(restarted);
  EXPECT_THAT(notes.seen, Contains(HasSubstr("(attempt 1 of 3)")));
  EXPECT_EQ(run.stored, 8);
  EXPECT_EQ(run.duplicates, 0);
  EXPECT_EQ(run.failed, 0);
  EXPECT_EQ(messageCount(), 8);

  // A server that stays down: every attempt is used, then both mailboxes fail plainly. More
  // arrive than the download fetches ahead of the store, so that some are still to come.
  constexpr int later = 24;
  deliver("Big", "Later", later);
  deliver("INBOX", "After", 1);
  stopped = false;
  Notes down;
  SyncProgress cut = collect(both, [&](const SyncProgress& p) {
    down.handler()(p);
    stopInBig(p);
  });
  ASSERT_TRUE(stopped);
  EXPECT_THAT(down.seen, Contains(HasSubstr("(attempt 3 of 3)")));
  EXPECT_THAT(cut.failedFolders, ElementsAre("Big: The connection to localhost was lost",
                                             "INBOX: The connection to localhost was lost"));
  EXPECT_THAT(down.seen, Not(Contains(HasSubstr("error:"))));
  EXPECT_THAT(down.seen, Not(Contains(HasSubstr("SSL"))));

  EXPECT_GE(cut.stored, 2);
  EXPECT_LT(cut.stored, later);

  ASSERT_TRUE(own_->start());
  SyncProgress rest = collect(both);
  EXPECT_EQ(rest.stored, later + 1 - cut.stored);
  EXPECT_EQ(rest.duplicates, 0);
  EXPECT_EQ(messageCount(), 8 + later + 1);
}

class KilledProcess : public CollectionTest {
 protected:
  KilledProcess() : CollectionTest("collect5") {}
};

TEST_F(KilledProcess, LosesNothingCommittedAndResumesWithoutDuplicates) {
  deliver("INBOX", "Mail", 7);
  ASSERT_TRUE(collectInAChildKilled(inboxOnly(2), [](const SyncProgress& p) {
    if (p.stored == 4) ::raise(SIGKILL);  // two batches committed, mid-mailbox
  }));

  EXPECT_EQ(messageCount(), 4);
  // The first collection never finished, but its UIDVALIDITY was recorded when it started.
  EXPECT_TRUE(archive_->catalog().folderSyncState(folderID("INBOX")).uidValidity);
  EXPECT_FALSE(archive_->catalog().folderSyncState(folderID("INBOX")).uidNext);
  Notes notes;
  SyncProgress resumed = collect(inboxOnly(2), notes.handler());
  EXPECT_THAT(notes.seen, Contains("INBOX: resuming at UID 5"));
  EXPECT_EQ(resumed.messagesTotalInFolder, 3);  // only what is missing is fetched
  EXPECT_EQ(resumed.stored, 3);
  EXPECT_EQ(resumed.duplicates, 0);
  EXPECT_EQ(resumed.failed, 0);
  EXPECT_EQ(messageCount(), 7);
  EXPECT_EQ(archive_->catalog().selectValue("SELECT COUNT(DISTINCT sha256) FROM message").intValue(), 7);
  EXPECT_EQ(listing("INBOX").size(), 7u);
}

// With the smallest effort a commit's rows wait for their solid block, which a kill loses,
// while a duplicate committed after them keeps its UID: the next run resumes above a hole.
// Wherever the run is killed, the run after it stores every message of the server and
// names those it fetched below its floor.
TEST_F(KilledProcess, AtAnyCommitLeavesNoMessageOutForGood) {
  const SyncScope old({}, {}, std::nullopt, std::nullopt, true, 2, std::nullopt, true, {"Old"});
  createMailbox("Old");
  deliver("Old", "Copy", 1);
  deliver("INBOX", "Mail", 4);
  deliver("INBOX", "Copy", 1);  // UID 5, the same bytes as Old's message
  deliver("INBOX", "Later", 4);
  const std::filesystem::path holdingOld = folder_ / "HoldingOld.vellumbox";
  archive_ = archivetest::createArchive(holdingOld, CompressionEffort::smallest);
  ASSERT_EQ(collect(old).stored, 1);
  archive_.reset();
  for (int commit = 1; commit <= 5; ++commit) {  // commits of UIDs 1-2, 3-4, 5-6, 7-8 and 9
    SCOPED_TRACE(commit);
    archiveURL_ = folder_ / ("Killed" + std::to_string(commit) + ".vellumbox");
    std::filesystem::copy(holdingOld, archiveURL_, std::filesystem::copy_options::recursive);
    ASSERT_TRUE(archivetest::killedAt("collection.committed:" + std::to_string(commit), [&] {
      archive_ = std::make_unique<MailArchive>(archiveURL_);
      collect(inboxOnly(2));
    }));

    archive_ = std::make_unique<MailArchive>(archiveURL_);
    SyncProgress resumed = collect(inboxOnly(2));
    EXPECT_EQ(listing("INBOX").size(), 9u);
    EXPECT_EQ(messageCount(), 9);
    EXPECT_EQ(resumed.failed, 0);
    if (commit >= 3) {  // UID 5 survived the kill; 1 to 4 did not
      EXPECT_EQ(resumed.fetchedLate,
                (std::vector<CollectedLate>{{"INBOX", 1}, {"INBOX", 2}, {"INBOX", 3}, {"INBOX", 4}}));
      EXPECT_EQ(entries(AuditAction::syncFinished).back().details.at("fetched_late"),
                "INBOX/1, INBOX/2, INBOX/3, INBOX/4");
    }
  }
}

class Cancellation : public CollectionTest {
 protected:
  Cancellation() : CollectionTest("collect6") {}
};

TEST_F(Cancellation, InsideAMailboxEndsTheRunNormallyWithoutStoringItsState) {
  deliver("INBOX", "Mail", 4);
  CancellationToken cancel;
  SyncProgress run = collect(
      inboxOnly(2), [&](const SyncProgress& p) { if (p.messagesInFolder >= 2) cancel.cancel(); }, cancel);
  EXPECT_EQ(run.stored, 2);
  EXPECT_EQ(run.foldersDone, 1);
  EXPECT_EQ(run.failed, 0);
  EXPECT_FALSE(archive_->catalog().folderSyncState(folderID("INBOX")).uidNext);
  EXPECT_EQ(entries(AuditAction::syncFinished).size(), 1u);
  EXPECT_EQ(archivetest::journalActions(*archive_).back(), "chain.sealed");

  // Cancelled before the first mailbox: nothing fetched, the run still ends properly.
  CancellationToken cancelled;
  cancelled.cancel();
  SyncProgress early = collect(inboxOnly(2), {}, cancelled);
  EXPECT_EQ(early.note.kind, SyncNoteKind::cancelled);
  EXPECT_EQ(early.foldersDone, 0);
  EXPECT_EQ(entries(AuditAction::syncFinished).size(), 2u);

  // Cancelled once the mailbox is listed: the session itself stops at its next wait on
  // the server, which cuts the mailbox short without counting it as failed.
  CancellationToken listed;
  SyncProgress atFetch = collect(
      inboxOnly(2), [&](const SyncProgress& p) { if (p.messagesTotalInFolder > 0) listed.cancel(); }, listed);
  EXPECT_EQ(atFetch.stored, 0);
  EXPECT_EQ(atFetch.failed, 0);
  EXPECT_EQ(atFetch.foldersDone, 1);
  EXPECT_EQ(entries(AuditAction::syncFinished).size(), 3u);
  // The UIDVALIDITY recorded when the first collection started stays; no UIDNEXT yet.
  EXPECT_TRUE(archive_->catalog().folderSyncState(folderID("INBOX")).uidValidity);
  EXPECT_FALSE(archive_->catalog().folderSyncState(folderID("INBOX")).uidNext);

  EXPECT_EQ(collect(inboxOnly(2)).stored, 2);
  EXPECT_EQ(messageCount(), 4);
}

class MissedUIDs : public CollectionTest {
 protected:
  MissedUIDs() : CollectionTest("collect7") {}
};

TEST_F(MissedUIDs, AreAskedForAgainUntilTheAttemptLimit) {
  deliver("INBOX", "Mail", 1);
  ASSERT_EQ(collect(inboxOnly(25)).stored, 1);
  const std::int64_t inbox = folderID("INBOX");
  // UID 999 was listed and never sent, one attempt short of the limit.
  MailArchive::CollectedFolder missed;
  missed.folderID = inbox;
  missed.path = "INBOX";
  missed.missing = {999};
  missed.uidValidity = archive_->catalog().folderSyncState(inbox).uidValidity;
  for (std::int64_t attempt = 1; attempt < Catalog::maximumFetchAttempts; ++attempt)
    archive_->finishCollectedFolder(missed);

  const std::size_t journalled = entries(AuditAction::syncIncomplete).size();
  Notes notes;
  SyncProgress last = collect(inboxOnly(25), notes.handler());
  EXPECT_THAT(notes.seen, Contains("INBOX: asking again for 1 message(s) the server did not send"));
  // The server holds no UID 999 (deleted before its turn): it leaves the waiting list, said
  // once, and is no missing mail.
  EXPECT_THAT(notes.seen, Contains("INBOX: 1 message(s) deleted on the server before they were collected \u2014 no "
                                   "longer asked for"));
  EXPECT_THAT(notes.seen, Not(Contains(HasSubstr("listed but did not send"))));
  EXPECT_EQ(last.failed, 0);
  EXPECT_TRUE(last.notArchived.empty());
  EXPECT_EQ(entries(AuditAction::syncIncomplete).size(), journalled);

  Notes after;
  collect(inboxOnly(25), after.handler());
  EXPECT_THAT(after.seen, Not(Contains(HasSubstr("asking again"))));
}

class ExpungedElsewhere : public CollectionTest {
 protected:
  ExpungedElsewhere() : CollectionTest("collect27") {}
};

// Another client deletes messages during a first collection, once they were listed and
// before their turn: they are no missing mail. Nothing is journalled as incomplete,
// nothing waits for the next run, and the next run asks for nothing again.
TEST_F(ExpungedElsewhere, DuringAFirstCollectionIsNoMissingMail) {
  deliver("INBOX", "Mail", 30);
  bool expunged = false;
  Notes notes;
  const SyncProgress first = collect(inboxOnly(5), [&](const SyncProgress& p) {
    notes.handler()(p);
    if (p.folder == "INBOX" && p.messagesTotalInFolder == 30 && !expunged) {
      expunged = true;
      expunge("INBOX", "uid 21:30");
    }
  });
  ASSERT_TRUE(expunged);
  EXPECT_EQ(first.stored, 20);
  EXPECT_EQ(first.failed, 0);
  EXPECT_TRUE(first.notArchived.empty());
  EXPECT_THAT(notes.seen, Contains("INBOX: 10 message(s) deleted on the server before they were collected \u2014 no "
                                   "longer asked for"));
  EXPECT_THAT(notes.seen, Not(Contains(HasSubstr("listed but did not send"))));
  EXPECT_TRUE(entries(AuditAction::syncIncomplete).empty());
  EXPECT_EQ(archive_->catalog().selectValue("SELECT COUNT(*) FROM pending_fetch").intValue(), 0);

  Notes again;
  const SyncProgress second = collect(inboxOnly(5), again.handler());
  EXPECT_EQ(second.failed, 0);
  EXPECT_THAT(again.seen, Not(Contains(HasSubstr("asking again"))));
  EXPECT_EQ(messageCount(), 20);
}

class UnsentMessage : public CollectionTest {
 protected:
  UnsentMessage() : CollectionTest("collect9") {}
};

// Dovecot lists a message without bytes but sends nothing for it. When the run breaks off
// after a higher UID was stored (here in the middle of the fetch, or at the search that
// follows it), the next run resumes above that UID; the unsent one must not be passed over.
TEST_F(UnsentMessage, IsAskedForAgainEvenWhenTheRunBreaksOffAfterHigherUIDsWereStored) {
  reconnectPolicy_.attempts = 0;  // the run breaks off where the connection is lost
  for (std::int64_t kickAfter : {1, 2}) {
    SCOPED_TRACE(kickAfter);
    startOver();
    deliver("INBOX", "Mail", 1);
    ASSERT_EQ(collect(inboxOnly(2)).stored, 1);
    ASSERT_EQ(doveadm("save -u collect9 -m INBOX < /dev/null"), 0);  // UID 2
    deliver("INBOX", "Later", 3);                                      // UIDs 3 to 5

    bool kicked = false;
    SyncProgress cut = collect(inboxOnly(2), [&](const SyncProgress& p) {
      if (p.messagesInFolder == kickAfter && !kicked) kicked = kick("collect9");
    });
    ASSERT_TRUE(kicked);
    EXPECT_EQ(cut.failed, 1);  // the mailbox
    const auto incomplete = entries(AuditAction::syncIncomplete);
    ASSERT_EQ(incomplete.size(), 1u);
    EXPECT_EQ(incomplete[0].details.at("uids"), "2");

    Notes notes;
    SyncProgress resumed = collect(inboxOnly(2), notes.handler());
    EXPECT_THAT(notes.seen, Contains("INBOX: asking again for 1 message(s) the server did not send"));
    EXPECT_EQ(resumed.failed, 0);
    EXPECT_EQ(messageCount(), 4);
  }
}

// Dovecot ends the session each time it is asked for a message whose file name gives a
// smaller size than the file has. That message is asked for alone once on a new session;
// when that one ends too, it is named and left out of the run, and the rest of the mailbox,
// the mail after it included, is collected in the same run. It waits like a refused message
// and is given up, said so, after its attempts.
TEST_F(UnsentMessage, ThatEndsTheSessionEachTimeIsNamedAndTheMailAfterItCollected) {
  deliver("INBOX", "Mail", 2);
  deliver("INBOX", "Broken", 1);
  ASSERT_TRUE(dovecot_.giveWrongSize("collect9", "Subject: Broken 1"));
  deliver("INBOX", "Later", 2);
  const std::string reason = "the server ends the connection each time it is asked for it";

  Notes notes;
  const SyncProgress first = collect(inboxOnly(25), notes.handler());
  EXPECT_EQ(first.stored, 4);
  EXPECT_EQ(first.failed, 1);
  EXPECT_EQ(first.foldersDone, 1);
  EXPECT_THAT(first.failedFolders, ::testing::IsEmpty());
  ASSERT_EQ(first.notArchived.size(), 1u);
  const std::int64_t broken = first.notArchived[0].uid;
  EXPECT_EQ(first.notArchived[0].line(), "NOT ARCHIVED INBOX/" + std::to_string(broken) + ": " + reason);
  EXPECT_THAT(notes.seen, Contains("INBOX, UID " + std::to_string(broken) + ": " + reason));
  EXPECT_THAT(notes.seen, Not(Contains(HasSubstr("did not send"))));
  EXPECT_EQ(messageCount(), 4);

  // Later runs ask for it again, after any new mail, until its attempts are used up.
  deliver("INBOX", "Newer", 1);
  Notes again;
  const SyncProgress second = collect(inboxOnly(25), again.handler());
  EXPECT_EQ(second.stored, 1);
  EXPECT_EQ(second.failed, 1);
  EXPECT_THAT(again.seen, Contains(HasSubstr("asking again for 1 message(s) that came but were not archived")));
  MailArchive::CollectedFolder missed;
  missed.folderID = folderID("INBOX");
  missed.path = "INBOX";
  missed.uidValidity = archive_->catalog().folderSyncState(missed.folderID).uidValidity;
  missed.refused = {{broken, reason}};
  for (std::int64_t attempt = 3; attempt < Catalog::maximumFetchAttempts; ++attempt)
    archive_->finishCollectedFolder(missed);
  const SyncProgress tenth = collect(inboxOnly(25));
  ASSERT_EQ(tenth.notArchived.size(), 1u);
  EXPECT_TRUE(tenth.notArchived[0].givenUp);
  EXPECT_THAT(tenth.failedFolders, ::testing::IsEmpty());
  const SyncProgress later = collect(inboxOnly(25));
  EXPECT_EQ(later.failed, 0);
  EXPECT_TRUE(later.notArchived.empty());
  EXPECT_EQ(messageCount(), 5);
}

class DuplicateCopies : public CollectionTest {
 protected:
  DuplicateCopies() : CollectionTest("collect19") {}
};

// Two byte-identical copies of one message in a mailbox (UIDs 2 and 3): the message stays
// listed there until both have left, whichever goes first.
TEST_F(DuplicateCopies, KeepTheMessageInItsMailboxUntilTheLastCopyLeaves) {
  for (const auto& [first, second] : {std::pair{"uid 2", "uid 3"}, std::pair{"uid 3", "uid 2"}}) {
    SCOPED_TRACE(first);
    startOver();
    deliver("INBOX", "Mail", 1);
    const std::filesystem::path copy = folder_ / "copy.eml";
    std::ofstream(copy, std::ios::binary | std::ios::trunc)
        << "From: anna@example.org\r\nSubject: Copy\r\nMessage-ID: <copy@example.org>\r\n\r\nTwice.\r\n";
    for (int n = 0; n < 2; ++n) ASSERT_EQ(doveadm("save -u collect19 -m INBOX < " + copy.string()), 0);
    deliver("INBOX", "Later", 1);  // UID 4
    SyncProgress all = collect(inboxOnly(25));
    ASSERT_EQ(all.stored, 3);
    ASSERT_EQ(all.duplicates, 1);

    expunge("INBOX", "uid 1," + std::string(first).substr(4));
    Notes notes;
    SyncProgress one = collect(inboxOnly(25), notes.handler());
    EXPECT_EQ(one.departed, 1);  // only "Mail 1"; the copy is still there
    EXPECT_THAT(notes.seen, Contains("INBOX: 1 no longer here"));
    const std::string remaining = std::string(second).substr(4);
    EXPECT_THAT(listing("INBOX"), ElementsAre(remaining + " Copy", "4 Later 1"));

    expunge("INBOX", second);
    SyncProgress last = collect(inboxOnly(25));
    EXPECT_EQ(last.departed, 1);
    EXPECT_THAT(listing("INBOX"), ElementsAre("4 Later 1"));
    EXPECT_EQ(messageCount(), 3);
  }
}

class SignIn : public CollectionTest {
 protected:
  SignIn() : CollectionTest("collect8") {}
};

TEST_F(SignIn, ARefusedPasswordEndsTheRunAfterTheAccountWasRecorded) {
  GivenCredentials wrong(IMAPCredentials::password("collect8", "wrong"));
  IMAPArchiveSync sync(*archive_, server(), wrong, "Work");
  try {
    sync.run(inboxOnly(25));
    FAIL() << "the sign-in was accepted";
  } catch (const IMAPError& e) {
    EXPECT_EQ(e.kind(), IMAPError::Kind::diagnosed);
  }
  EXPECT_EQ(entries(AuditAction::syncStarted).size(), 1u);
  EXPECT_TRUE(entries(AuditAction::syncFinished).empty());
  EXPECT_EQ(archive_->catalog().selectValue("SELECT kind FROM account WHERE name = 'Work'").stringValue(), "imap");
}

// Names no real server here holds, listed as literals or as quoted strings: collection
// examines each with the bytes the listing gave and files its messages under the name's
// text, and the connection test asks their status the same way. A name that cannot be sent
// fails alone, before a byte of it goes out; one whose text is that of a name collected
// before it fails without being opened, instead of sharing that mailbox's sync state.
TEST(CollectionOfOddNames, EveryCommandUsesTheListedBytes) {
  using namespace std::string_literals;
  const struct {
    std::string name;  // on the server
    bool listedQuoted;
    std::string sent;     // the mailbox argument of EXAMINE and STATUS; empty: never sent
    std::string path;     // in the archive and the connection report
    std::string failure;  // what the collection says of a mailbox it does not examine
  } names[] = {
      {"&bad-utf7&", true, "\"&bad-utf7&\"", "&bad-utf7&", ""},
      {"Entw&APw-rfe", false, "\"Entw&APw-rfe\"", "Entw\u00fcrfe", ""},
      {"caf\xE9", true, "{4}\r\ncaf\xE9", "caf\uFFFD", ""},
      {"caf\xFF", false, "{4}\r\ncaf\xFF", "caf\uFFFD",
       "caf\uFFFD: another mailbox of the account has a name that reads the same"},
      {"\xE9t\xE9", false, "{3}\r\n\xE9t\xE9", "\uFFFDt\uFFFD", ""},
      {"a\"b\\c", true, "\"a\\\"b\\\\c\"", "a\"b\\c", ""},
      {"nul\0bye"s, false, "", "nul\0bye"s, "the mailbox name \"nul\u2400bye\" holds a NUL character"},
  };
  testing::FakeIMAPServer::Mailboxes mailboxes;
  std::set<std::string> listedQuoted;
  for (std::size_t i = 0; i < std::size(names); ++i) {
    mailboxes[names[i].name] = {"Message-ID: <" + std::to_string(i) + "@example.org>\r\nSubject: Odd " +
                                std::to_string(i) + "\r\n\r\nbody\r\n"};
    if (names[i].listedQuoted) listedQuoted.insert(names[i].name);
  }
  testing::FakeIMAPServer server(mailboxes, listedQuoted);
  archivetest::ScratchFolder scratch;
  std::unique_ptr<MailArchive> archive = archivetest::createArchive(scratch.archive());
  GivenCredentials credentials(IMAPCredentials::password("anna", "secret"));
  const SyncProgress run = IMAPArchiveSync(*archive, server.server(), credentials, "Work")
                               .run(SyncScope({}, {}, std::nullopt, std::nullopt, true, 25));
  const IMAPConnectionReport report = IMAPClient::probe(server.server(), IMAPCredentials::password("anna", "secret"));
  EXPECT_TRUE(report.succeeded);

  EXPECT_EQ(run.stored, static_cast<std::int64_t>(std::size(names)) - 2);
  EXPECT_EQ(run.failed, 2);
  for (std::size_t i = 0; i < std::size(names); ++i) {
    const auto& name = names[i];
    SCOPED_TRACE(name.path);
    if (!name.sent.empty())
      EXPECT_THAT(server.received(), HasSubstr(" STATUS " + name.sent + " (MESSAGES UIDNEXT UIDVALIDITY UNSEEN)\r\n"));
    if (!name.failure.empty()) {
      EXPECT_THAT(run.failedFolders, Contains(HasSubstr(name.failure)));
      if (!name.sent.empty()) EXPECT_THAT(server.received(), Not(HasSubstr(" EXAMINE " + name.sent + "\r\n")));
      continue;
    }
    EXPECT_THAT(server.received(), HasSubstr(" EXAMINE " + name.sent + "\r\n"));
    EXPECT_EQ(archive->catalog()
                  .selectValue("SELECT m.subject FROM message m JOIN message_folder mf ON mf.message_id = m.id "
                               "JOIN folder f ON f.id = mf.folder_id WHERE f.path = ?",
                               {name.path})
                  .stringValue(),
              "Odd " + std::to_string(i));
    EXPECT_EQ(report.messageCounts.at(name.path), 1);
  }
  EXPECT_EQ(server.received().find("nul"), std::string::npos);
  EXPECT_EQ(archive->catalog().selectValue("SELECT COUNT(*) FROM folder WHERE path LIKE 'nul%'").intValue(), 0);
}

// Answers the client refuses end the session, but not the collection: a refused message
// fails alone in the refusal's words while the rest of its batch is stored on a session
// signed in at once, and the next run asks for it once more, without a loop; a refused
// search fails its mailbox in the refusal's words, not as a lost connection.
TEST(CollectionOfHostileAnswers, ARefusedAnswerFailsOnlyWhatItAnswered) {
  const auto message = [](int n) {
    return "Message-ID: <" + std::to_string(n) + "@example.org>\r\nSubject: Hostile " + std::to_string(n) +
           "\r\n\r\nbody\r\n";
  };
  const auto collect = [](MailArchive& archive, const testing::FakeIMAPServer& server, Notes& notes) {
    GivenCredentials credentials(IMAPCredentials::password("anna", "secret"));
    IMAPArchiveSync sync(archive, server.server(), credentials, "Work");
    sync.setReconnectPolicy({2, 0.01, 0.05});
    sync.setProgressInterval(std::chrono::milliseconds(0));
    return sync.run(SyncScope({}, {}, std::nullopt, std::nullopt, true, 25), {}, notes.handler());
  };
  const auto signIns = [](const testing::FakeIMAPServer& server) {
    std::size_t count = 0;
    for (std::size_t at = 0; (at = server.received().find(" LOGIN ", at)) != std::string::npos; ++at) ++count;
    return count;
  };
  const struct {
    std::string literal;
    std::string refusal;
  } cases[] = {
      {"{18446744073709551616}\r\n",
       "The server sent something unexpected: the server announced 18446744073709551616 bytes in one piece"},
      {"{9223372036854775807}\r\n",
       "the message is 9223372036854775807 bytes, more than the 500 MB a message of the archive can hold"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.literal);
    testing::FakeIMAPServer server({{"INBOX", {message(1), message(2), message(3)}}});
    server.answerBodyWith(2, c.literal);
    archivetest::ScratchFolder scratch;
    std::unique_ptr<MailArchive> archive = archivetest::createArchive(scratch.archive());
    Notes notes;
    const SyncProgress first = collect(*archive, server, notes);
    EXPECT_EQ(first.stored, 2);
    EXPECT_EQ(first.failed, 1);
    EXPECT_THAT(first.failedFolders, ::testing::IsEmpty());
    EXPECT_THAT(notes.seen, Contains("INBOX, UID 2: " + c.refusal));
    EXPECT_THAT(notes.seen, Not(Contains(HasSubstr("was lost"))));
    EXPECT_EQ(signIns(server), 2u);
    EXPECT_EQ(archive->catalog().selectValue("SELECT group_concat(subject, ',') FROM (SELECT subject FROM message ORDER BY id)").stringValue(),
              "Hostile 1,Hostile 3");

    // Asked for again, in words that say the server did send it, and never journalled as
    // one it did not send.
    Notes again;
    const SyncProgress second = collect(*archive, server, again);
    EXPECT_EQ(second.stored, 0);
    EXPECT_EQ(second.failed, 1);
    EXPECT_EQ(signIns(server), 4u);
    EXPECT_THAT(again.seen,
                Contains("INBOX: asking again for 1 message(s) that came but were not archived (refused or too slow)"));
    EXPECT_THAT(again.seen, Not(Contains(HasSubstr("did not send"))));
    for (const AuditEntry& e : archivetest::journalEntries(*archive)) EXPECT_NE(e.action, AuditAction::syncIncomplete);
  }

  testing::FakeIMAPServer server({{"INBOX", {message(1)}}, {"Other", {message(2)}}});
  server.answerSearchWith("* SEARCH {18446744073709551616}\r\n");
  archivetest::ScratchFolder scratch;
  std::unique_ptr<MailArchive> archive = archivetest::createArchive(scratch.archive());
  Notes notes;
  const SyncProgress run = collect(*archive, server, notes);
  EXPECT_EQ(run.stored, 1);
  EXPECT_THAT(run.failedFolders,
              ElementsAre("INBOX: The server sent something unexpected: the server announced 18446744073709551616 "
                          "bytes in one piece"));
  EXPECT_EQ(signIns(server), 2u);
}

SyncProgress collectFrom(MailArchive& archive, const IMAPServer& server, Notes& notes) {
  GivenCredentials credentials(IMAPCredentials::password("anna", "secret"));
  IMAPArchiveSync sync(archive, server, credentials, "Work");
  sync.setReconnectPolicy({2, 0.01, 0.05});
  sync.setProgressInterval(std::chrono::milliseconds(0));
  return sync.run(SyncScope({}, {}, std::nullopt, std::nullopt, true, 25), {}, notes.handler());
}

std::string plainMessage(int n) {
  return "Message-ID: <" + std::to_string(n) + "@example.org>\r\nSubject: Plain " + std::to_string(n) + "\r\n\r\nbody\r\n";
}

// A server without CONDSTORE is asked for all UIDs of a mailbox once per run: the one answer
// serves the new mail and the reconciliation alike.
TEST(CollectionWithoutCondstore, AsksForAllUIDsOncePerMailbox) {
  testing::FakeIMAPServer server({{"INBOX", {plainMessage(1), plainMessage(2)}}});
  archivetest::ScratchFolder scratch;
  std::unique_ptr<MailArchive> archive = archivetest::createArchive(scratch.archive());
  const auto searchesSince = [&](std::size_t from) {
    std::size_t count = 0;
    for (std::size_t at = server.received().find("UID SEARCH ALL", from); at != std::string::npos;
         at = server.received().find("UID SEARCH ALL", at + 1))
      ++count;
    return count;
  };
  Notes notes;
  EXPECT_EQ(collectFrom(*archive, server.server(), notes).stored, 2);
  EXPECT_EQ(searchesSince(0), 1u) << server.received();
  const std::size_t asked = server.received().size();
  const SyncProgress again = collectFrom(*archive, server.server(), notes);
  EXPECT_EQ(again.stored, 0);
  EXPECT_EQ(again.departed, 0);
  EXPECT_EQ(searchesSince(asked), 1u) << server.received().substr(asked);
}

// A server that refuses to say which of the messages it listed and did not send it still
// holds leaves none of them called missing: the run does not fail and journals nothing
// incomplete. The next run's comparison below its floor asks for any still there.
TEST(CollectionOfRefusedChecks, CallNoMessageMissing) {
  testing::FakeIMAPServer server({{"INBOX", {plainMessage(1), plainMessage(2)}}});
  server.answerSearchWith("* SEARCH 3\r\n");  // listed, and gone before its turn
  server.refuseCommands("UID SEARCH UID ");
  archivetest::ScratchFolder scratch;
  std::unique_ptr<MailArchive> archive = archivetest::createArchive(scratch.archive());
  Notes notes;
  const SyncProgress run = collectFrom(*archive, server.server(), notes);
  EXPECT_EQ(run.stored, 2);
  EXPECT_EQ(run.failed, 0);
  EXPECT_THAT(run.failedFolders, ::testing::IsEmpty());
  EXPECT_THAT(notes.seen, Not(Contains(HasSubstr("did not send"))));
  for (const AuditEntry& e : archivetest::journalEntries(*archive))
    EXPECT_NE(e.action, AuditAction::syncIncomplete);
  EXPECT_EQ(archive->catalog().selectValue("SELECT COUNT(*) FROM pending_fetch").intValue(), 0);
}

// A message the server sent and the run refused (here its answer) is named with its
// mailbox, UID and reason, in the run's figures and in "sync.finished", never as one the
// server did not send. The run that uses up its last attempt says it gives up; later runs
// no longer ask, the account still lists it as given up, and asking again brings it back.
TEST(CollectionOfRefusedMessages, AreNamedAndTheLastAttemptSaysItGivesUp) {
  testing::FakeIMAPServer server({{"INBOX", {plainMessage(1), plainMessage(2), plainMessage(3)}}});
  server.answerBodyWith(2, "{18446744073709551616}\r\n");
  const std::string reason =
      "The server sent something unexpected: the server announced 18446744073709551616 bytes in one piece";
  archivetest::ScratchFolder scratch;
  std::unique_ptr<MailArchive> archive = archivetest::createArchive(scratch.archive());
  const auto finished = [&] {
    std::string named = "-";
    for (const AuditEntry& e : archivetest::journalEntries(*archive))
      if (e.action == AuditAction::syncFinished)
        named = e.details.contains("not_archived") ? e.details.at("not_archived") : "";
    return named;
  };

  Notes notes;
  const SyncProgress first = collectFrom(*archive, server.server(), notes);
  EXPECT_EQ(first.stored, 2);
  EXPECT_EQ(first.failed, 1);
  EXPECT_EQ(first.notArchived, (std::vector<NotArchivedMessage>{{"INBOX", 2, reason, false}}));
  EXPECT_EQ(first.notArchived.at(0).line(), "NOT ARCHIVED INBOX/2: " + reason);
  EXPECT_THAT(notes.seen, Not(Contains(HasSubstr("did not send"))));
  EXPECT_EQ(finished(), "INBOX/2");

  const std::int64_t inbox =
      archive->catalog().selectValue("SELECT id FROM folder WHERE path = 'INBOX'").intValue().value_or(-1);
  const std::int64_t account =
      archive->catalog().selectValue("SELECT id FROM account WHERE name = 'Work'").intValue().value_or(-1);
  MailArchive::CollectedFolder missed;
  missed.folderID = inbox;
  missed.path = "INBOX";
  missed.missing = {2};
  missed.uidValidity = 7;
  for (std::int64_t attempt = 2; attempt < Catalog::maximumFetchAttempts; ++attempt)
    archive->finishCollectedFolder(missed);
  const SyncProgress last = collectFrom(*archive, server.server(), notes);
  ASSERT_EQ(last.notArchived.size(), 1u);
  EXPECT_TRUE(last.notArchived[0].givenUp);
  EXPECT_THAT(last.notArchived[0].line(), StartsWith("NOT ARCHIVED INBOX/2: " + reason + " \u2014 given up after 10"));
  EXPECT_EQ(finished(), "INBOX/2 (given up)");

  const SyncProgress later = collectFrom(*archive, server.server(), notes);
  EXPECT_TRUE(later.notArchived.empty());
  EXPECT_EQ(later.failed, 0);
  EXPECT_EQ(archive->catalog().givenUpUIDs(account).size(), 1u);
  EXPECT_EQ(archive->catalog().givenUpUIDs(account)[0].uid, 2);

  EXPECT_EQ(AccountManagement(*archive).askAgainForGivenUp(account), 1);
  EXPECT_TRUE(archive->catalog().givenUpUIDs(account).empty());
  const SyncProgress again = collectFrom(*archive, server.server(), notes);
  EXPECT_EQ(again.notArchived, (std::vector<NotArchivedMessage>{{"INBOX", 2, reason, false}}));
}

// A server that trickles a message a byte at a time never falls silent long enough for a
// wait to run out. That message is one attempt, as a refused one is: the run drops the
// connection, signs in again and goes on with the mailbox's other messages and the other
// mailboxes (none of which it reports failed); the message is asked for again by later runs
// and given up, said so, after its attempts.
TEST(CollectionOfHostileAnswers, AMessageThatComesTooSlowlyIsOneAttempt) {
  testing::FakeIMAPServer server({{"A", {plainMessage(1), "Subject: slow\r\n\r\n" + std::string(4000, 'x') + "\r\n",
                                         plainMessage(3)}},
                                  {"B", {plainMessage(4)}}});
  server.trickleBody(2, std::chrono::milliseconds(20));
  IMAPServer slow = server.server();
  slow.timeout = 1;
  archivetest::ScratchFolder scratch;
  std::unique_ptr<MailArchive> archive = archivetest::createArchive(scratch.archive());
  Notes notes;
  const SyncProgress first = collectFrom(*archive, slow, notes);
  EXPECT_EQ(first.stored, 3);
  EXPECT_EQ(first.failed, 1);
  EXPECT_EQ(first.foldersDone, 2);
  EXPECT_THAT(first.failedFolders, ::testing::IsEmpty());
  ASSERT_EQ(first.notArchived.size(), 1u);
  EXPECT_EQ(first.notArchived[0].folder, "A");
  EXPECT_EQ(first.notArchived[0].uid, 2);
  EXPECT_THAT(first.notArchived[0].reason, StartsWith("Timed out waiting for 127.0.0.1, which sent "));
  EXPECT_THAT(notes.seen, Contains(StartsWith("A, UID 2: Timed out waiting for 127.0.0.1")));
  EXPECT_THAT(notes.seen, Not(Contains(HasSubstr("did not send"))));
  EXPECT_EQ(archive->catalog().selectValue("SELECT COUNT(*) FROM message").intValue(), 3);

  const std::int64_t a = archive->catalog().selectValue("SELECT id FROM folder WHERE path = 'A'").intValue().value_or(-1);
  MailArchive::CollectedFolder missed;
  missed.folderID = a;
  missed.path = "A";
  missed.refused = {{2, first.notArchived[0].reason}};
  missed.uidValidity = 7;
  for (std::int64_t attempt = 2; attempt < Catalog::maximumFetchAttempts; ++attempt)
    archive->finishCollectedFolder(missed);
  Notes last;
  const SyncProgress tenth = collectFrom(*archive, slow, last);
  EXPECT_THAT(last.seen,
              Contains("A: asking again for 1 message(s) that came but were not archived (refused or too slow)"));
  ASSERT_EQ(tenth.notArchived.size(), 1u);
  EXPECT_TRUE(tenth.notArchived[0].givenUp);
  EXPECT_THAT(tenth.notArchived[0].line(), HasSubstr(" \u2014 given up after 10 attempts"));
  EXPECT_THAT(tenth.failedFolders, ::testing::IsEmpty());

  const SyncProgress later = collectFrom(*archive, slow, notes);
  EXPECT_TRUE(later.notArchived.empty());
  EXPECT_EQ(later.failed, 0);
}

// Messages that come too slowly one after another hold up no new mail of their mailbox: a
// later run asks for them after the rest. Once given up, no run asks for them again, also
// in a mailbox that never finished (no floor to keep them below).
TEST(CollectionOfHostileAnswers, SlowMessagesInARowHoldUpNoNewMailAndOnceGivenUpAreNotAskedFor) {
  const std::string slowMessage = "Subject: slow\r\n\r\n" + std::string(4000, 'x') + "\r\n";
  testing::FakeIMAPServer server({{"A", {slowMessage, slowMessage, slowMessage}}});
  for (std::size_t uid : {1, 2, 3}) server.trickleBody(uid, std::chrono::milliseconds(20));
  IMAPServer slow = server.server();
  slow.timeout = 0.3;
  archivetest::ScratchFolder scratch;
  std::unique_ptr<MailArchive> archive = archivetest::createArchive(scratch.archive());
  Notes notes;
  const SyncProgress first = collectFrom(*archive, slow, notes);
  EXPECT_EQ(first.stored, 0);
  EXPECT_EQ(first.notArchived.size(), 3u);
  ASSERT_EQ(first.failedFolders.size(), 1u) << "the rest of A waits for the next run";
  EXPECT_THAT(first.failedFolders[0], HasSubstr("3 messages in a row came too slowly, and the rest of the mailbox "
                                                "waits for the next run"));

  // New mail arrives, and the slow ones have one attempt left each.
  IMAPClient client(server.server(), IMAPAccessMode::readWrite);
  client.connect();
  client.login(IMAPCredentials::password("anna", "secret"));
  client.append(plainMessage(4), "A", {}, std::nullopt);
  client.logout();
  const std::int64_t a = archive->catalog().selectValue("SELECT id FROM folder WHERE path = 'A'").intValue().value_or(-1);
  MailArchive::CollectedFolder missed;
  missed.folderID = a;
  missed.path = "A";
  missed.uidValidity = 7;
  missed.refused = {{1, "slow"}, {2, "slow"}, {3, "slow"}};
  for (std::int64_t attempt = 2; attempt < Catalog::maximumFetchAttempts; ++attempt) archive->finishCollectedFolder(missed);

  const SyncProgress second = collectFrom(*archive, slow, notes);
  EXPECT_EQ(second.stored, 1) << "the new message comes before the slow ones";
  ASSERT_EQ(second.notArchived.size(), 3u);
  for (const NotArchivedMessage& message : second.notArchived) EXPECT_TRUE(message.givenUp) << message.line();

  const std::size_t asked = server.received().size();
  const SyncProgress third = collectFrom(*archive, slow, notes);
  EXPECT_EQ(third.failed, 0);
  EXPECT_TRUE(third.notArchived.empty());
  EXPECT_EQ(server.received().find("BODY.PEEK[]", asked), std::string::npos) << server.received().substr(asked);
}

// A message larger than a literal held in memory arrives through a private temporary file
// and is stored byte for byte; one larger than the archive takes is refused in the archive's
// words, and the rest of the mailbox is collected. The limits are made small here.
TEST(CollectionOfLargeMessages, AreCollectedUpToTheArchivesLimit) {
  const std::string large = "Message-ID: <large@example.org>\r\nSubject: Large\r\n\r\n" + std::string(300, 'y') + "\r\n";
  const std::string tooLarge = "Subject: Too large\r\n\r\n" + std::string(2000, 'z') + "\r\n";
  testing::FakeIMAPServer server({{"INBOX", {plainMessage(1), large, tooLarge, plainMessage(4)}}});
  archivetest::ScratchFolder scratch;
  std::unique_ptr<MailArchive> archive = archivetest::createArchive(scratch.archive());
  GivenCredentials credentials(IMAPCredentials::password("anna", "secret"));
  IMAPArchiveSync sync(*archive, server.server(), credentials, "Work");
  sync.setReconnectPolicy({2, 0.01, 0.05});
  sync.setLiteralLimits({200, 1000});
  const SyncProgress run = sync.run(SyncScope({}, {}, std::nullopt, std::nullopt, true, 25));
  EXPECT_EQ(run.stored, 3);
  EXPECT_EQ(run.notArchived,
            (std::vector<NotArchivedMessage>{
                {"INBOX", 3,
                 "the message is " + std::to_string(tooLarge.size()) +
                     " bytes, more than the 1000 bytes a message of the archive can hold",
                 false}}));
  const std::int64_t id = archive->catalog().messageID(sha256Hex(large)).value_or(-1);
  EXPECT_EQ(archive->rawMessage(id), large);

  // A temporary folder that takes no file: the large message is one attempt, named with
  // the true reason, and the rest of the mailbox is collected.
  testing::FakeIMAPServer another({{"INBOX", {large + "\r\n", plainMessage(2)}}});
  const char* savedTemporary = std::getenv("TMPDIR");
  const std::string previous = savedTemporary ? savedTemporary : "";
  ::setenv("TMPDIR", "/proc", 1);
  GivenCredentials otherUser(IMAPCredentials::password("berta", "secret"));
  IMAPArchiveSync full(*archive, another.server(), otherUser, "Other");
  full.setReconnectPolicy({2, 0.01, 0.05});
  full.setLiteralLimits({200, 1000});
  const SyncProgress cut = full.run(SyncScope({}, {}, std::nullopt, std::nullopt, true, 25));
  if (savedTemporary)
    ::setenv("TMPDIR", previous.c_str(), 1);
  else
    ::unsetenv("TMPDIR");
  EXPECT_EQ(cut.stored, 1) << cut.note.text();
  EXPECT_THAT(cut.failedFolders, ::testing::IsEmpty());
  ASSERT_EQ(cut.notArchived.size(), 1u);
  EXPECT_EQ(cut.notArchived[0].uid, 1);
  EXPECT_THAT(cut.notArchived[0].reason, HasSubstr("temporary"));
  EXPECT_EQ(archive->catalog().fetchAttempts(
                archive->catalog().selectValue("SELECT f.id FROM folder f JOIN account a ON a.id = f.account_id "
                                               "WHERE a.name = 'Other'").intValue().value_or(-1), 1),
            1);
}

}  // namespace
}  // namespace vb::collectiontest

namespace vb::collectiontest {
namespace {

// Collections killed at random points while other sessions add and expunge mail, many of the
// mailboxes unchanged from one run to the next: after the next whole run every message the
// server holds is in the archive under its UID, and no membership stays current for a UID the
// server no longer lists (a mailbox the server lists empty is left as it was, by design).
class KilledAtRandom : public CollectionTest {
 protected:
  KilledAtRandom() : CollectionTest("collect29") {}

  std::set<std::int64_t> serverUIDs(const std::string& mailbox) const {
    std::set<std::int64_t> uids;
    const std::string command = dovecot_.endpoints.at("doveadm") + " -c " + dovecot_.endpoints.at("config") +
                                " search -u " + user_ + " mailbox '" + mailbox + "' all 2>/dev/null";
    if (FILE* out = ::popen(command.c_str(), "r")) {
      char line[256];
      while (std::fgets(line, sizeof line, out))  // "<guid> <uid>"
        if (const char* blank = std::strchr(line, ' ')) uids.insert(std::atoll(blank + 1));
      ::pclose(out);
    }
    return uids;
  }
  std::set<std::int64_t> currentUIDs(const std::string& mailbox) const {
    std::set<std::int64_t> uids;
    for (const std::string& row : listing(mailbox)) uids.insert(std::atoll(row.c_str()));
    return uids;
  }
  std::set<std::int64_t> everyUIDHeld(const std::string& mailbox) const {
    std::set<std::int64_t> uids = currentUIDs(mailbox);
    for (const Row& row : archive_->catalog().select("SELECT mfu.uid AS uid FROM message_folder_uid mfu "
                                                     "JOIN folder f ON f.id = mfu.folder_id WHERE f.path = ?",
                                                     {mailbox}))
      uids.insert(row.integer("uid").value_or(0));
    return uids;
  }
};

TEST_F(KilledAtRandom, TheNextRunLeavesNoHole) {
  std::mt19937 random(3);
  std::vector<std::string> mailboxes;
  for (int n = 0; n < 12; ++n) {
    mailboxes.push_back("Box" + std::to_string(n));
    createMailbox(mailboxes.back());
    deliver(mailboxes.back(), "First " + mailboxes.back(), 2);
  }
  collect();
  int kills = 0;
  for (int round = 1; round <= 30; ++round) {
    for (int change = 0; change < 3; ++change) {
      const std::string& mailbox = mailboxes[random() % mailboxes.size()];
      const std::set<std::int64_t> held = serverUIDs(mailbox);
      if (random() % 3 == 0 && !held.empty())
        expunge(mailbox, "uid " + std::to_string(*std::next(held.begin(), random() % held.size())));
      else
        deliver(mailbox, "Round " + std::to_string(round) + " " + mailbox, 1 + static_cast<int>(random() % 3));
    }
    const int killAt = 1 + static_cast<int>(random() % 90);
    int reports = 0;
    if (collectInAChildKilled(SyncScope({}, {}, std::nullopt, std::nullopt, true, 1), [&](const SyncProgress&) {
          if (++reports == killAt) ::raise(SIGKILL);
        }))
      ++kills;
    if (round % 2 != 0) continue;  // every other run is killed on top of the one before
    EXPECT_EQ(collect().failed, 0) << "round " << round;
    for (const std::string& mailbox : mailboxes) {
      const std::set<std::int64_t> server = serverUIDs(mailbox), held = everyUIDHeld(mailbox),
                                   current = currentUIDs(mailbox);
      EXPECT_TRUE(std::includes(held.begin(), held.end(), server.begin(), server.end()))
          << mailbox << ", round " << round;
      if (!server.empty())
        EXPECT_TRUE(std::includes(server.begin(), server.end(), current.begin(), current.end()))
            << mailbox << ", round " << round;
    }
  }
  EXPECT_GE(kills, 10) << "too few runs were killed to show anything";
}

}  // namespace
}  // namespace vb::collectiontest
