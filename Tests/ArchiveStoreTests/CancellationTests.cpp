// Every long operation of the archive stopped with its cancellation token at a point the
// test chooses, and the archive looked at afterwards: what a cancelled operation keeps,
// journals and seals, and that the chain still verifies.
#include <gtest/gtest.h>

#include <filesystem>

#include "ArchiveStore/Compliance/IntegrityVerifier.h"
#include "ArchiveStore/Search/ArchiveSearch.h"
#include "Compliance/Journal/AuditJournal.h"
#include "Foundation/SHA256.h"
#include "RecordsManagementFixture.h"

namespace vb::archivetest {
namespace {

namespace fs = std::filesystem;

// Gives each test an archive of six messages whose ids are kept in storing order. Six is the total
// the tests measure against: a merge stopped at 3 is half done, and a full search or rebuild must
// report 6.
class CancellationTest : public RecordsManagementTest {
 protected:
  void SetUp() override {
    // The base fixture has to be set up first, since store() below already needs its archive.
    RecordsManagementTest::SetUp();
    for (int i = 0; i < 6; ++i) ids_.push_back(store(plainMessage("Cancel " + std::to_string(i))));
  }

  std::size_t journalSize() { return journalEntries(*archive_).size(); }
  // A token cancelled before the operation begins, for the cases where not even the first step may
  // happen.
  static CancellationToken cancelled() {
    CancellationToken token;
    token.cancel();
    return token;
  }

  std::vector<std::int64_t> ids_;
};

TEST_F(CancellationTest, RetentionRecomputationsStopBeforeTheirOneTransaction) {
  const std::string before = row(ids_[0]).retentionClass;
  // The emptied expiry is the probe: if it holds a date afterwards, a recomputation has written
  // despite being cancelled.
  setExpiry(ids_[0], std::nullopt);
  const std::size_t entries = journalSize();
  CancellationToken cancel;
  // Holds the token by reference, so after the reassignment below the same callback cancels the
  // new token.
  const auto cancelAtSecond = [&](std::int64_t done, std::int64_t) {
    if (done == 2) cancel.cancel();
  };
  EXPECT_THROW(archive_->reclassify(cancelAtSecond, cancel), OperationCancelled);
  // The first token stays cancelled and would stop the second run at once, before its callback
  // reached 2.
  cancel = CancellationToken();
  EXPECT_THROW(archive_->recomputeRetentionDates(cancelAtSecond, cancel), OperationCancelled);
  // Nothing rewritten, nothing journalled: a half run would mix two policies.
  EXPECT_EQ(row(ids_[0]).retentionClass, before);
  EXPECT_FALSE(row(ids_[0]).expiresAt);
  EXPECT_EQ(journalSize(), entries);
}

TEST_F(CancellationTest, HoldsCancelledStoreNothing) {
  const std::size_t entries = journalSize();
  EXPECT_THROW(archive_->placeHold(hold("h1", pinning(row(ids_[1]).sha256)), cancelled()), OperationCancelled);
  EXPECT_TRUE(archive_->holds(false).empty());
  EXPECT_EQ(journalSize(), entries);

  const LegalHold placed = hold("h2", pinning(row(ids_[1]).sha256));
  // Placed without a token, the hold pins one message. The cancelled reapplication below must
  // leave that message pinned.
  EXPECT_EQ(archive_->placeHold(placed), 1);
  EXPECT_THROW(archive_->reapplyHold(placed, cancelled()), OperationCancelled);
  EXPECT_TRUE(archive_->isUnderActiveHold(ids_[1]));
}

// Unlike the operations that throw OperationCancelled, an approved erasure returns a result, so
// the caller learns how far it came.
TEST_F(CancellationTest, CancelledApprovedRunsDestroyNothingMoreAndStillJournalTheirEnd) {
  const DisposalApproval approval{{ids_[0], ids_[1], ids_[2]}, "Anna", "Art. 17 request", "DISPOSE"};
  const DisposalResult result = archive_->eraseApproved(approval, cancelled());
  EXPECT_TRUE(result.cancelled);
  EXPECT_EQ(result.erased, 0);
  // Erased and not reached add up to the approval: 0 + 3 = 3 ids.
  EXPECT_EQ(result.notReached, 3);
  for (std::int64_t id : approval.messageIDs) EXPECT_FALSE(row(id).erased);
  const std::vector<AuditEntry> erasures = entries(AuditAction::messageErased);
  // Guards the index size() - 2 below, which would wrap around with fewer than two entries.
  ASSERT_GE(erasures.size(), 2u);
  EXPECT_EQ(erasures[erasures.size() - 2].details.at("action"), "erasure approved");
  EXPECT_EQ(erasures.back().details.at("action"), "erasure finished");
  // Journal details are text, so the three messages not reached appear as "3".
  EXPECT_EQ(erasures.back().details.at("cancelled_before"), "3");
  EXPECT_EQ(lastAction(), AuditAction::chainSealed);
  EXPECT_TRUE(archive_->journal().verify().ok);
}

TEST_F(CancellationTest, AMergeStopsAtTheChosenMessageAndAConversionLeavesNothing) {
  ScratchFolder other;
  auto destination = createArchive(other.archive());
  CancellationToken cancel;
  // Cancelling in the callback for message 3 keeps the three already merged: the outcome and the
  // destination's own catalog must both say 3, not 6 and not 0.
  const MailArchive::MergeOutcome merged =
      destination->merge(*archive_, "Anna", [&](std::int64_t done, std::int64_t) {
        if (done == 3) cancel.cancel();
      }, cancel);
  EXPECT_TRUE(merged.cancelled);
  EXPECT_EQ(merged.messages, 3);
  EXPECT_EQ(destination->catalog().stats().messages, 3);
  const std::vector<AuditEntry> entries = journalEntries(*destination);
  // The last entry is the seal, so the merge's own entry is the one before it.
  EXPECT_EQ(entries[entries.size() - 2].details.at("cancelled"), "yes");
  EXPECT_EQ(entries.back().action, AuditAction::chainSealed);
  EXPECT_TRUE(destination->journal().verify().ok);

  const fs::path converted = other.path() / "converted.vellumbox";
  const std::size_t before = journalSize();
  EXPECT_THROW(archive_->convert(converted, CompressionEffort::fast, std::nullopt, "Anna", {}, cancelled()),
               OperationCancelled);
  EXPECT_FALSE(fs::exists(converted));
  EXPECT_EQ(journalSize(), before);
}

TEST_F(CancellationTest, VerificationAndSearchStopWithoutARecord) {
  const std::size_t before = journalSize();
  CancellationToken cancel;
  EXPECT_THROW(IntegrityVerifier(*archive_).verifyIntegrity(
                   true,
                   [&](const IntegrityProgress& p) {
                     // Lets the verification run until it reports the seals phase, so the
                     // cancellation strikes midway and not at the start.
                     if (p.phase.kind == IntegrityPhaseKind::seals) cancel.cancel();
                   },
                   cancel),
               OperationCancelled);
  EXPECT_EQ(journalSize(), before);

  SearchQuery query;
  query.text = "Cancel";
  // With recording switched on, a search that got through would add an entry, which gives the
  // unchanged journal size below its meaning.
  query.recordInJournal = true;
  EXPECT_THROW(ArchiveSearch(*archive_).search(query, cancelled()), OperationCancelled);
  try {
    // No time at all is left, and no token is cancelled; the exception type is the same, so its
    // kind has to tell the two cases apart.
    ArchiveSearch(*archive_).search(query, {}, std::chrono::milliseconds(0));
    ADD_FAILURE() << "a search without time left ran";
  } catch (const OperationCancelled& e) {
    EXPECT_EQ(e.kind, OperationCancelled::Kind::timedOut);
  }
  EXPECT_EQ(journalSize(), before);
  EXPECT_EQ(ArchiveSearch(*archive_).search(query).totalMatches, 6);
}

TEST_F(CancellationTest, ARebuildCancelledBeforeItsFirstPackChangesNothingAndLaterIsJournalled) {
  // Counts by prefix, so a second catalog left beside the first, or a side file with a longer
  // name, changes the number.
  const auto catalogFiles = [&] {
    std::size_t n = 0;
    for (const auto& entry : fs::directory_iterator(archive_->folder()))
      n += entry.path().filename().string().starts_with("catalog.sqlite") ? 1 : 0;
    return n;
  };
  const std::size_t files = catalogFiles();
  const std::size_t before = journalSize();
  EXPECT_THROW(archive_->rebuildCatalog({}, cancelled()), OperationCancelled);
  EXPECT_EQ(catalogFiles(), files);
  EXPECT_EQ(journalSize(), before);
  EXPECT_EQ(archive_->catalog().stats().messages, 6);

  // Cancelled once the packs are listed: the partly built catalog is the journal's to tell.
  CancellationToken cancel;
  // From this note on, a cancellation is no longer silent: it still throws, but leaves "rebuild
  // cancelled" as the last journal entry, where the earlier one left the journal as it was.
  EXPECT_THROW(archive_->rebuildCatalog(
                   [&](const MailArchive::RebuildProgress& p) {
                     if (p.note.kind == MailArchive::RebuildProgress::NoteKind::dictionariesRestored) cancel.cancel();
                   },
                   cancel),
               OperationCancelled);
  const AuditEntry last = journalEntries(*archive_).back();
  EXPECT_EQ(last.details.at("action"), "rebuild cancelled");
  EXPECT_TRUE(archive_->journal().verify().ok);

  // The next rebuild brings everything back.
  EXPECT_EQ(archive_->rebuildCatalog().messages, 6);
  // The ids date from before both rebuilds, so each must again lead to a row whose digest matches
  // the stored bytes.
  for (std::int64_t id : ids_) EXPECT_EQ(sha256Hex(archive_->rawMessage(id)), row(id).sha256);
}

}  // namespace
}  // namespace vb::archivetest
