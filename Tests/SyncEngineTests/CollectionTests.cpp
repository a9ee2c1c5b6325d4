// Collection runs against a real Dovecot: first and incremental runs, messages that left a
// mailbox, a UIDVALIDITY change, interruptions (dropped connection, killed process,
// cancellation) and UIDs that the server listed but never sent.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>

#include <algorithm>

#include "CollectionFixture.h"
#include "SyncEngine/SyncSettings.h"

namespace vb::collectiontest {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

SyncScope inboxOnly(std::size_t batchSize) {
  return SyncScope({}, {}, std::nullopt, std::nullopt, true, batchSize, std::nullopt, true, {"INBOX"});
}

// Every note the run reported, in order, each once.
struct Notes {
  std::vector<std::string> seen;
  IMAPArchiveSync::ProgressHandler handler() {
    return [this](const SyncProgress& p) {
      if (!p.note.empty() && (seen.empty() || seen.back() != p.note)) seen.push_back(p.note);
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

  SyncProgress first = collect();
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

  // Nothing new: the server answers the floor with its highest UID, which is already held.
  SyncProgress third = collect();
  EXPECT_EQ(third.stored, 0);
  EXPECT_EQ(messageCount(), 7);
  EXPECT_EQ(messageFiles(), beforeSecond);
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
  // The moved message found again in Trash, and INBOX's highest UID, which the server
  // gives for a floor above all its UIDs.
  EXPECT_EQ(run.duplicates, 2);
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

TEST_F(DroppedConnection, KeepsWhatArrivedAndTheNextRunFetchesTheRest) {
  deliver("INBOX", "Mail", 6);
  bool kicked = false;
  SyncProgress cut = collect(inboxOnly(2), [&](const SyncProgress& p) {
    if (p.messagesInFolder == 2 && !kicked) kicked = doveadm("kick collect4") == 0;
  });
  ASSERT_TRUE(kicked);
  EXPECT_EQ(cut.stored, 2);
  EXPECT_EQ(cut.failed, 1);  // the mailbox
  EXPECT_EQ(cut.foldersDone, 1);
  EXPECT_THAT(cut.note, ::testing::StartsWith("INBOX: "));
  // The mailbox counts as not collected: its sync state stays as it was.
  EXPECT_FALSE(archive_->catalog().folderSyncState(folderID("INBOX")).uidValidity);
  EXPECT_EQ(entries(AuditAction::syncFinished).size(), 1u);

  SyncProgress rest = collect(inboxOnly(2));
  EXPECT_EQ(rest.stored, 4);
  EXPECT_EQ(rest.failed, 0);
  EXPECT_EQ(messageCount(), 6);
  EXPECT_EQ(listing("INBOX").size(), 6u);
}

class KilledProcess : public CollectionTest {
 protected:
  KilledProcess() : CollectionTest("collect5") {}
};

TEST_F(KilledProcess, LosesNothingCommittedAndResumesWithoutDuplicates) {
  deliver("INBOX", "Mail", 7);
  archive_.reset();  // the child opens its own; no SQLite connection crosses the fork

  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    try {
      archive_ = std::make_unique<MailArchive>(archiveURL_);
      collect(inboxOnly(2), [](const SyncProgress& p) {
        if (p.stored == 4) ::raise(SIGKILL);  // two batches committed, mid-mailbox
      });
    } catch (...) {
    }
    ::_exit(3);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;

  archive_ = std::make_unique<MailArchive>(archiveURL_);
  EXPECT_EQ(messageCount(), 4);
  SyncProgress resumed = collect(inboxOnly(2));
  EXPECT_EQ(resumed.stored, 3);
  EXPECT_EQ(resumed.failed, 0);
  EXPECT_EQ(messageCount(), 7);
  EXPECT_EQ(archive_->catalog().selectValue("SELECT COUNT(DISTINCT sha256) FROM message").intValue(), 7);
  EXPECT_EQ(listing("INBOX").size(), 7u);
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
  EXPECT_FALSE(archive_->catalog().folderSyncState(folderID("INBOX")).uidValidity);
  EXPECT_EQ(entries(AuditAction::syncFinished).size(), 1u);
  EXPECT_EQ(archivetest::journalActions(*archive_).back(), "chain.sealed");

  // Cancelled before the first mailbox: nothing fetched, the run still ends properly.
  CancellationToken cancelled;
  cancelled.cancel();
  SyncProgress early = collect(inboxOnly(2), {}, cancelled);
  EXPECT_EQ(early.note, "cancelled");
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
  EXPECT_FALSE(archive_->catalog().folderSyncState(folderID("INBOX")).uidValidity);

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

  Notes notes;
  SyncProgress last = collect(inboxOnly(25), notes.handler());
  EXPECT_THAT(notes.seen, Contains("INBOX: asking again for 1 message(s) the server did not send"));
  EXPECT_THAT(notes.seen,
              Contains("INBOX: 1 message(s) the server listed but did not send \u2014 asking again next time"));
  EXPECT_EQ(last.failed, 0);
  const auto incomplete = entries(AuditAction::syncIncomplete);
  ASSERT_FALSE(incomplete.empty());
  EXPECT_EQ(incomplete.back().details, (AuditEntry::Details{{"missing", "1"}, {"uids", "999"}}));

  Notes after;
  collect(inboxOnly(25), after.handler());
  EXPECT_THAT(after.seen, Not(Contains(HasSubstr("asking again"))));
}

class UnsentMessage : public CollectionTest {
 protected:
  UnsentMessage() : CollectionTest("collect9") {}
};

// Dovecot lists a message without bytes but sends nothing for it. When the run breaks off
// after a higher UID was stored (here in the middle of the fetch, or at the search that
// follows it), the next run resumes above that UID; the unsent one must not be passed over.
TEST_F(UnsentMessage, IsAskedForAgainEvenWhenTheRunBreaksOffAfterHigherUIDsWereStored) {
  for (std::int64_t kickAfter : {1, 2}) {
    SCOPED_TRACE(kickAfter);
    startOver();
    deliver("INBOX", "Mail", 1);
    ASSERT_EQ(collect(inboxOnly(2)).stored, 1);
    ASSERT_EQ(doveadm("save -u collect9 -m INBOX < /dev/null"), 0);  // UID 2
    deliver("INBOX", "Later", 3);                                      // UIDs 3 to 5

    bool kicked = false;
    SyncProgress cut = collect(inboxOnly(2), [&](const SyncProgress& p) {
      if (p.messagesInFolder == kickAfter && !kicked) kicked = doveadm("kick collect9") == 0;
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

}  // namespace
}  // namespace vb::collectiontest
