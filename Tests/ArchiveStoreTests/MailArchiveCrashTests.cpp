// Erasure, disposal and legal holds killed between their writes: a child process dies with
// SIGKILL at a named point, the archive is opened again, and catalog, key store and
// journal must tell the same story. Nothing acknowledged is lost, nothing erased comes
// back, and no journal entry claims what the archive does not hold.
#include <gtest/gtest.h>

#include "ArchiveStore/Storage/ContentKeyStore.h"
#include "Foundation/ISO8601.h"
#include "Foundation/SQLiteDatabase.h"
#include "RecordsManagementFixture.h"

namespace vb {
namespace {

using namespace archivetest;
namespace fs = std::filesystem;

class CrashTest : public RecordsManagementTest {
 protected:
  // Closes the archive so that a child can open it.
  void closeArchive() {
    archive_->close();
    archive_.reset();
  }

  void reopen() { archive_ = std::make_unique<MailArchive>(scratch_.archive()); }

  bool hasContentKey(std::int64_t id) {
    SQLiteDatabase db((scratch_.archive() / "keys" / "content-keys.sqlite").string(), true, false, "test");
    return !db.scalar("SELECT 1 FROM content_key WHERE message_id = ?", {id}).isNull();
  }

  bool hasBlobKey(const std::string& hash) {
    SQLiteDatabase db((scratch_.archive() / "keys" / "content-keys.sqlite").string(), true, false, "test");
    return !db.scalar("SELECT 1 FROM blob_key WHERE hash = ?", {hash}).isNull();
  }

  // The entries of the run's action whose "action" detail is `step`.
  std::vector<AuditEntry> steps(AuditAction action, const std::string& step) {
    std::vector<AuditEntry> out;
    for (const AuditEntry& e : entries(action))
      if (e.details.count("action") && e.details.at("action") == step) out.push_back(e);
    return out;
  }

  // After a rebuild from the packs, a message is either gone or still erased: never back.
  void expectNotResurrectedByARebuild(const std::string& digest) {
    archive_->rebuildCatalog();
    if (std::optional<std::int64_t> id = archive_->catalog().messageID(digest)) {
      EXPECT_TRUE(row(*id).erased);
      expectRefusal<ArchiveError>([&] { archive_->rawMessage(*id); }, ArchiveError::Kind::erased);
    }
  }
};

// Each point of an erasure on request, and whether the reopen completes it. Before its
// journal entry nothing is destroyed and the reopen drops it; from the entry on, the
// reopen completes it.
struct ErasurePoint {
  const char* point;
  bool completed;
};

class ErasureCrashTest : public CrashTest, public ::testing::WithParamInterface<ErasurePoint> {};

TEST_P(ErasureCrashTest, IsCompletedOrLeftUndoneOnReopen) {
  const std::string point = GetParam().point;
  const std::int64_t doomed = store(multipartMessage("Doomed", base64Body(9000, 21), "plan.pdf"));
  const std::int64_t kept = store(plainMessage("Kept"));
  const std::string digest = row(doomed).sha256;
  const std::string blob = archive_->catalog().blobReferences(doomed).at(0).hash;
  closeArchive();

  ASSERT_TRUE(killedAt(point, [&] {
    MailArchive archive(scratch_.archive());
    archive.eraseMessage(doomed, "GDPR Art. 17", "dpo");
  }));

  // A read between the key store and the catalog says "erased", never "damaged".
  if (point == "erasure.keys-destroyed") {
    MailArchive readOnly(scratch_.archive(), true);
    expectRefusal<ArchiveError>([&] { readOnly.rawMessage(doomed); }, ArchiveError::Kind::erased);
    ASSERT_EQ(readOnly.interruptedOperationNotices().size(), 1u);
    EXPECT_NE(readOnly.interruptedOperationNotices()[0].find("next opened for writing"), std::string::npos);
  }

  reopen();
  ASSERT_EQ(archive_->interruptedOperationNotices().size(), 1u);
  const std::string notice = archive_->interruptedOperationNotices()[0];
  EXPECT_FALSE(archive_->catalog().metaValue("pending_erasure"));
  EXPECT_EQ(archive_->rawMessage(kept), plainMessage("Kept"));
  const std::vector<AuditEntry> erasures = entries(AuditAction::messageErased);
  if (!GetParam().completed) {
    EXPECT_NE(notice.find("nothing was erased"), std::string::npos) << notice;
    EXPECT_FALSE(row(doomed).erased);
    EXPECT_TRUE(hasContentKey(doomed));
    EXPECT_FALSE(archive_->keys().isErased(doomed));
    EXPECT_TRUE(erasures.empty());
    EXPECT_EQ(sha256Hex(archive_->rawMessage(doomed)), digest);
    archive_->eraseMessage(doomed, "GDPR Art. 17", "dpo");  // nothing stands in the way now
    EXPECT_TRUE(row(doomed).erased);
    return;
  }
  EXPECT_NE(notice.find("has been completed"), std::string::npos) << notice;
  EXPECT_TRUE(row(doomed).erased);
  EXPECT_EQ(row(doomed).erasureReason, "GDPR Art. 17");
  EXPECT_FALSE(hasContentKey(doomed));
  EXPECT_FALSE(hasBlobKey(blob));
  EXPECT_TRUE(archive_->keys().isErased(doomed));
  expectRefusal<ArchiveError>([&] { archive_->rawMessage(doomed); }, ArchiveError::Kind::erased);
  // One entry naming the message before anything was destroyed, one confirming it.
  ASSERT_EQ(erasures.size(), 2u);
  EXPECT_EQ(erasures[0].subject, digest);
  EXPECT_EQ(erasures[0].details.at("action"), "erasure started");
  EXPECT_EQ(erasures[0].details.at("id"), std::to_string(doomed));
  EXPECT_EQ(erasures[1].subject, digest);
  EXPECT_EQ(erasures[1].details.at("intent_seq"), std::to_string(erasures[0].seq));
  EXPECT_EQ(erasures[1].details.at("attachments_erased"), "1");
  EXPECT_EQ(erasures[1].details.count("completed_after_interruption"), point == "erasure.confirmed" ? 0u : 1u);
  EXPECT_TRUE(archive_->journal().verify().ok);
  expectNotResurrectedByARebuild(digest);
  EXPECT_EQ(archive_->rawMessage(*archive_->catalog().messageID(sha256Hex(plainMessage("Kept")))),
            plainMessage("Kept"));
}

INSTANTIATE_TEST_SUITE_P(KillPoints, ErasureCrashTest,
                         ::testing::Values(ErasurePoint{"erasure.pending", false},
                                           ErasurePoint{"erasure.journalled", true},
                                           ErasurePoint{"erasure.keys-destroyed", true},
                                           ErasurePoint{"erasure.catalog-marked", true},
                                           ErasurePoint{"erasure.confirmed", true}),
                         [](const ::testing::TestParamInfo<ErasurePoint>& info) {
                           std::string name = info.param.point;
                           for (char& ch : name)
                             if (ch == '.' || ch == '-') ch = '_';
                           return name;
                         });

// An erasure killed after its journal entry, whose pending record is then lost with the
// catalog: the rebuild finds it in the journal and completes it before the message could
// be seen again.
TEST_F(CrashTest, AnErasureWhosePendingRecordWentWithTheCatalogIsCompletedByTheRebuild) {
  const std::int64_t doomed = store(multipartMessage("Doomed", base64Body(9000, 22), "plan.pdf"));
  const std::int64_t kept = store(plainMessage("Kept"));
  const std::string digest = row(doomed).sha256;
  const std::string blob = archive_->catalog().blobReferences(doomed).at(0).hash;
  closeArchive();
  ASSERT_TRUE(killedAt("erasure.journalled", [&] {
    MailArchive archive(scratch_.archive());
    archive.eraseMessage(doomed, "GDPR Art. 17", "dpo");
  }));
  for (const char* suffix : {"", "-wal", "-shm"})
    fs::remove(scratch_.archive() / (std::string("catalog.sqlite") + suffix));

  const MailArchive::RebuildProgress p = MailArchive::rebuildCatalogOf(scratch_.archive());
  EXPECT_NE(joinedTexts(p.remarks).find("has been completed: message(s) " + std::to_string(doomed) + " erased"),
            std::string::npos)
      << joinedTexts(p.remarks);
  reopen();
  EXPECT_TRUE(archive_->keys().isErased(doomed));
  EXPECT_FALSE(hasContentKey(doomed));
  EXPECT_FALSE(hasBlobKey(blob));
  if (std::optional<std::int64_t> id = archive_->catalog().messageID(digest)) {
    EXPECT_EQ(*id, doomed);
    EXPECT_TRUE(row(doomed).erased);
  }
  expectRefusal<ArchiveError>([&] { archive_->rawMessage(doomed); }, ArchiveError::Kind::erased);
  EXPECT_EQ(archive_->rawMessage(kept), plainMessage("Kept"));
  const std::vector<AuditEntry> erasures = entries(AuditAction::messageErased);
  ASSERT_EQ(erasures.size(), 2u);
  EXPECT_EQ(erasures[1].details.at("intent_seq"), std::to_string(erasures[0].seq));
  EXPECT_EQ(erasures[1].details.at("completed_by"), "catalog rebuild");
  EXPECT_TRUE(archive_->journal().verify().ok);
  // Confirmed now: a second rebuild completes nothing again.
  EXPECT_EQ(joinedTexts(archive_->rebuildCatalog().remarks).find("has been completed"), std::string::npos);
  EXPECT_EQ(entries(AuditAction::messageErased).size(), 2u);
}

TEST_F(CrashTest, ADisposalKilledMidRunNamesEveryMessageItDestroysAndIsCompletedOnReopen) {
  std::vector<std::int64_t> ids;
  for (int i = 0; i < 3; ++i) ids.push_back(store(plainMessage("Expired " + std::to_string(i))));
  const std::int64_t later = store(plainMessage("Later"));
  const Date asOf = row(ids[0]).expiresAt.value();
  setExpiry(later, asOf.addingSeconds(86400));
  std::vector<std::string> digests;
  for (std::int64_t id : ids) digests.push_back(row(id).sha256);
  closeArchive();

  ASSERT_TRUE(killedAt("erasure.keys-destroyed", [&] {
    MailArchive archive(scratch_.archive());
    archive.disposeApproved({{ids[0], ids[1], later, ids[2]}, "Anna", "period over", "DISPOSE"}, asOf);
  }));
  reopen();
  ASSERT_EQ(archive_->interruptedOperationNotices().size(), 1u);
  for (std::int64_t id : ids) {
    EXPECT_TRUE(row(id).erased);
    EXPECT_TRUE(archive_->keys().isErased(id));
    EXPECT_FALSE(hasContentKey(id));
  }
  EXPECT_FALSE(row(later).erased);

  // The journal alone says which messages were disposed of.
  const std::string subject = iso8601::formatWholeSeconds(asOf);
  const std::vector<AuditEntry> batches = steps(AuditAction::retentionApplied, "disposal batch");
  ASSERT_EQ(batches.size(), 1u);
  EXPECT_EQ(batches[0].subject, subject);
  EXPECT_EQ(batches[0].details.at("message_ids"),
            std::to_string(ids[0]) + "," + std::to_string(ids[1]) + "," + std::to_string(ids[2]));
  const std::vector<AuditEntry> done = steps(AuditAction::retentionApplied, "disposal batch finished");
  ASSERT_EQ(done.size(), 1u);
  EXPECT_EQ(done[0].details.at("intent_seq"), std::to_string(batches[0].seq));
  EXPECT_EQ(done[0].details.at("completed_after_interruption"), "true");
  EXPECT_TRUE(steps(AuditAction::retentionApplied, "disposal finished").empty());  // the run itself never ended

  for (const std::string& digest : digests) expectNotResurrectedByARebuild(digest);
  EXPECT_EQ(archive_->rawMessage(*archive_->catalog().messageID(sha256Hex(plainMessage("Later")))),
            plainMessage("Later"));
}

TEST_F(CrashTest, AHoldKilledBetweenItsJournalEntryAndTheCatalogIsPlacedOnReopen) {
  const std::int64_t held = store(plainMessage("Evidence"));
  const std::int64_t other = store(plainMessage("Other"));
  const LegalHold matter = hold("M-1", pinning(row(held).sha256));
  closeArchive();

  struct Case {
    const char* point;
    bool placed;
  };
  for (const Case& c : {Case{"hold.pending", false}, Case{"hold.journalled", true}}) {
    SCOPED_TRACE(c.point);
    ASSERT_TRUE(killedAt(c.point, [&] {
      MailArchive archive(scratch_.archive());
      archive.placeHold(matter);
    }));
    reopen();
    ASSERT_EQ(archive_->interruptedOperationNotices().size(), 1u);
    const std::string notice = archive_->interruptedOperationNotices()[0];
    EXPECT_FALSE(archive_->catalog().metaValue("pending_hold"));
    // The journal and the catalog agree on the hold.
    EXPECT_EQ(entries(AuditAction::legalHoldPlaced).size(), c.placed ? 1u : 0u);
    EXPECT_EQ(archive_->holds(true).size(), c.placed ? 1u : 0u);
    if (c.placed) {
      EXPECT_NE(notice.find("has been placed and covers 1 messages"), std::string::npos) << notice;
      EXPECT_EQ(archive_->catalog().holdIDs(held), std::vector<std::string>{"M-1"});
      expectRefusal<ArchiveError>([&] { archive_->eraseMessage(held, "r", "q"); }, ArchiveError::Kind::onLegalHold);
    } else {
      EXPECT_NE(notice.find("nothing changed"), std::string::npos) << notice;
    }
    closeArchive();
  }

  // A release killed the same way ends released, as its journal entry says.
  ASSERT_TRUE(killedAt("hold.journalled", [&] {
    MailArchive archive(scratch_.archive());
    archive.releaseHold("M-1", "matter closed");
  }));
  reopen();
  EXPECT_TRUE(archive_->holds(true).empty());
  EXPECT_EQ(entries(AuditAction::legalHoldReleased).size(), 1u);
  archive_->eraseMessage(held, "r", "q");
  EXPECT_FALSE(row(other).erased);
}

}  // namespace
}  // namespace vb
