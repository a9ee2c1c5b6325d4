// The archive's writes for a collection from a mail server: a batch of collected messages,
// and what one mailbox's collection leaves behind.
#include <gtest/gtest.h>

#include "MailArchiveTestSupport.h"

namespace vb {
namespace {

using namespace archivetest;

// Writes to an archive the way a collection from a mail server does: SetUp() begins one for an
// account and gets its INBOX, ingestCollected() stores a batch into that folder, and
// finishCollectedFolder() then settles which UIDs are missing, which have arrived and which are
// still on the server. The folder's id in inbox_ ties these calls together, and it can be had only
// after the account's. Results are read back from the returned values, the catalog and the
// journal.
class CollectionWrites : public ::testing::Test {
 protected:
  void SetUp() override {
    archive_ = createArchive(folder_.archive());
    account_ = archive_->beginCollection("Work", "imap.example.org", "anna", {{"host", "imap.example.org"}});
    inbox_ = archive_->collectionFolder(account_, "INBOX", "/");
  }
  SourceMessage collected(const std::string& raw, std::int64_t uid) {
    return SourceMessage(raw, "INBOX", {}, std::nullopt, std::to_string(uid), std::nullopt, MessageOrigin::received,
                         std::nullopt);
  }
  // Gives the waiting UIDs of the inbox with their attempts, so UID 124 after one attempt reads
  // "124x1".
  std::vector<std::string> pending() {
    std::vector<std::string> rows;
    for (const Row& row : archive_->catalog().select(
             "SELECT uid, attempts FROM pending_fetch WHERE folder_id = ? ORDER BY uid", {inbox_}))
      rows.push_back(row.string("uid").value_or("") + "x" + row.string("attempts").value_or(""));
    return rows;
  }

  ScratchFolder folder_;
  std::unique_ptr<MailArchive> archive_;
  std::int64_t account_ = 0;
  std::int64_t inbox_ = 0;
};

TEST_F(CollectionWrites, ABatchGivesOneOutcomePerMessageInOrder) {
  // UID 14 repeats the message of UID 11, and UID 12 has no content. The empty message must fail
  // by itself, without stopping the two behind it.
  const auto outcomes = archive_->ingestCollected(
      {collected(plainMessage("One"), 11), collected("", 12), collected(plainMessage("Two"), 13),
       collected(plainMessage("One"), 14)},
      inbox_, std::nullopt);
  ASSERT_EQ(outcomes.size(), 4u);
  EXPECT_EQ(outcomes[0].kind, IngestOutcome::Kind::stored);
  EXPECT_EQ(outcomes[1].kind, IngestOutcome::Kind::failed);
  EXPECT_EQ(outcomes[1].error, "empty message");
  EXPECT_EQ(outcomes[2].kind, IngestOutcome::Kind::stored);
  EXPECT_EQ(outcomes[3].kind, IngestOutcome::Kind::duplicate);
  EXPECT_EQ(outcomes[3].id, outcomes[0].id);
  // The duplicate still counts towards the highest UID: 14 belongs to the message that was not
  // stored again.
  EXPECT_EQ(archive_->catalog().highestUID(inbox_), 14);
  EXPECT_EQ(archive_->catalog().currentMembershipCount(inbox_), 2);  // one message, one UID per mailbox
}

TEST_F(CollectionWrites, AFinishedMailboxRecordsMissedUIDsReconcilesAndStoresItsStateAsOneUnit) {
  ASSERT_EQ(archive_->ingestCollected({collected(plainMessage("Kept"), 1), collected(plainMessage("Gone"), 2)},
                                      inbox_, std::nullopt)
                .size(),
            2u);
  // This first run sets neither liveUIDs nor syncState. Both stored messages must stay members, as
  // the second run still finds one departed and one confirmed.
  MailArchive::CollectedFolder folder;
  folder.folderID = inbox_;
  folder.path = "INBOX";
  folder.uidValidity = 7;
  for (std::int64_t uid = 100; uid < 125; ++uid) folder.missing.insert(uid);
  archive_->finishCollectedFolder(folder);
  EXPECT_EQ(pending().size(), 25u);

  const AuditEntry incomplete = journalEntries(*archive_).back();
  EXPECT_EQ(incomplete.action, AuditAction::syncIncomplete);
  EXPECT_EQ(incomplete.subject, "INBOX");
  // All 25 are counted, but the list of UIDs stops after the first 20, 100 to 119.
  EXPECT_EQ(incomplete.details.at("missing"), "25");
  EXPECT_EQ(incomplete.details.at("uids"),
            "100 101 102 103 104 105 106 107 108 109 110 111 112 113 114 115 116 117 118 119");

  MailArchive::CollectedFolder next;
  next.folderID = inbox_;
  next.path = "INBOX";
  next.uidValidity = 7;
  // 24 of the 25 missing UIDs arrive, 100 to 123, which leaves 124 waiting with the one attempt
  // from the first run.
  for (std::int64_t uid = 100; uid < 124; ++uid) next.arrived.insert(uid);
  // The server now lists UID 1 alone, so "Gone" with UID 2 has departed and "Kept" is confirmed.
  next.liveUIDs = std::set<std::int64_t>{1};
  next.syncState = MailArchive::CollectedFolder::SyncState{7, 125, std::nullopt};
  const auto reconciliation = archive_->finishCollectedFolder(next);
  EXPECT_EQ(reconciliation.departed, 1);
  EXPECT_EQ(reconciliation.confirmed, 1);
  EXPECT_EQ(pending(), std::vector<std::string>{"124x1"});
  EXPECT_EQ(archive_->catalog().folderSyncState(inbox_), (Catalog::FolderSyncState{7, 125, std::nullopt}));
  const AuditEntry membership = journalEntries(*archive_).back();
  EXPECT_EQ(membership.action, AuditAction::mailboxMembershipChanged);
  EXPECT_EQ(membership.details.at("departed"), "1");
  EXPECT_EQ(membership.details.at("stillPresent"), "1");
}

TEST_F(CollectionWrites, AreRefusedOnAReadOnlyArchive) {
  // The writing archive is let go before the same folder is opened read-only. archive_ is null
  // from here on, so pending() cannot be used in this test.
  archive_.reset();
  MailArchive readOnly(folder_.archive(), true);
  const std::int64_t entries = readOnly.journal().count();
  auto isReadOnly = [](const ArchiveError& e) { return e.kind() == ArchiveError::Kind::readOnly; };
  try {
    readOnly.beginCollection("Work", "h", "u", {});
    FAIL();
  } catch (const ArchiveError& e) {
    EXPECT_TRUE(isReadOnly(e));
  }
  try {
    readOnly.finishCollection(1, "Work", {});
    FAIL();
  } catch (const ArchiveError& e) {
    EXPECT_TRUE(isReadOnly(e));
  }
  // Unlike the calls above, a batch does not throw: the refusal comes back as a failed outcome for
  // the message.
  const auto outcomes = readOnly.ingestCollected({collected(plainMessage("X"), 1)}, 1, std::nullopt);
  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_EQ(outcomes[0].kind, IngestOutcome::Kind::failed);
  EXPECT_EQ(readOnly.journal().count(), entries);
}

}  // namespace
}  // namespace vb
