// A window's reads on a connection of their own: they never wait for the writer, never see
// rows before they commit, and survive a catalog rebuild; a window's writes can choose to
// hear "busy" instead of waiting for an import batch.
#include <gtest/gtest.h>

#include <atomic>
#include <future>

#include "ArchiveStore/Core/ArchiveReader.h"
#include "ArchiveStore/Core/MailArchiveInternals.h"
#include "ArchiveStore/Core/PreparedMessage.h"
#include "Compliance/Journal/AuditJournal.h"
#include "MailArchiveTestSupport.h"

namespace vb::archivetest {
namespace {

class ArchiveReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    disableTimestamps();
    archive_ = createArchive(scratch_.archive());
    folder_ = makeFolder(*archive_);
    first_ = archive_->ingest(source(plainMessage("Committed first")), folder_).id;
  }

  static std::int64_t messages(const Catalog& catalog) { return catalog.stats().messages; }

  ScratchFolder scratch_;
  std::unique_ptr<MailArchive> archive_;
  std::int64_t folder_ = 0;
  std::int64_t first_ = 0;
};

TEST_F(ArchiveReaderTest, AReadDuringAnImportBatchSeesOnlyCommittedRowsAndAWindowWriteHearsBusy) {
  const ArchiveReader reader(*archive_);
  std::optional<PreparedMessage> prepared =
      MailArchiveInternals(*archive_).prepareOne(source(plainMessage("Not yet committed")));
  ASSERT_TRUE(prepared);
  {
    MailArchive::ImportBatch batch(*archive_);
    ASSERT_EQ(batch.commit(*prepared, folder_, std::nullopt).kind, IngestOutcome::Kind::stored);
    // The writer's own connection already holds the row; a reader, old or new, does not,
    // and answers while the batch still holds the writer lock (on this very thread).
    EXPECT_EQ(messages(archive_->catalog()), 2);
    EXPECT_EQ(messages(reader.catalog()), 1);
    EXPECT_EQ(messages(ArchiveReader(*archive_).catalog()), 1);
    SearchQuery query;
    query.text = "committed";
    query.recordInJournal = false;  // its entry would wait for the writer lock
    EXPECT_EQ(reader.search(query).totalMatches, 1);

    // A note from a window, which will not wait for the batch.
    auto note = std::async(std::launch::async, [&] {
      const MailArchive::WaitAtMost briefly(std::chrono::milliseconds(20));
      archive_->addNote(first_, "Checked", "Anna");
    });
    try {
      note.get();
      ADD_FAILURE() << "the note did not wait for the batch and did not hear busy";
    } catch (const ArchiveError& e) {
      EXPECT_EQ(e.kind(), ArchiveError::Kind::busy);
    }
    EXPECT_FALSE(batch.end().rolledBack());
  }
  EXPECT_EQ(messages(reader.catalog()), 2);
  EXPECT_TRUE(archive_->notes(first_).empty());
  const MailArchive::WaitAtMost briefly(std::chrono::milliseconds(20));
  EXPECT_NO_THROW(archive_->addNote(first_, "Checked", "Anna"));
}

TEST_F(ArchiveReaderTest, ARebuildLeavesAnOpenReaderReadingAndItsEndHarmsNothing) {
  auto reader = std::make_unique<ArchiveReader>(*archive_);
  const std::int64_t second = archive_->ingest(source(plainMessage("Second")), folder_).id;
  archive_->flushSolidBlock();
  EXPECT_EQ(archive_->rebuildCatalog().messages, 2);

  // The old reader reads the catalog that was moved aside, as it stood.
  EXPECT_EQ(messages(reader->catalog()), 2);
  EXPECT_TRUE(reader->catalog().message(first_));
  const ArchiveReader fresh(*archive_);
  EXPECT_TRUE(fresh.catalog().metaValue("rebuilt_at"));
  EXPECT_FALSE(reader->catalog().metaValue("rebuilt_at"));

  // Letting it go touches nothing of the new catalog, whose write-ahead log holds rows: a
  // copy taken right after, as a process stopped there leaves the folder, has them all.
  const std::int64_t third = archive_->ingest(source(plainMessage("Third")), folder_).id;
  reader.reset();
  ScratchFolder stopped;
  std::filesystem::copy(scratch_.archive(), stopped.archive(), std::filesystem::copy_options::recursive);
  MailArchive reopened(stopped.archive());
  EXPECT_EQ(messages(reopened.catalog()), 3);
  for (std::int64_t id : {first_, second, third}) EXPECT_TRUE(reopened.catalog().message(id)) << id;
  EXPECT_TRUE(reopened.journal().verify().ok);
}

// Reads that hold no lock (a window's detail, a long count holding the catalog) while a
// rebuild replaces the catalog: none fails, a catalog held from before keeps answering as
// it stood, and later reads see the new one. Run under ThreadSanitizer too.
TEST_F(ArchiveReaderTest, ReadsWithoutALockGoOnThroughARebuild) {
  archive_->flushSolidBlock();
  const Catalog& heldFromBefore = archive_->catalog();
  std::atomic<bool> rebuilding = true;
  std::atomic<int> reads = 0;
  auto reader = std::async(std::launch::async, [&] {
    std::vector<std::string> failures;
    while (rebuilding || reads < 3) {
      try {
        if (!archive_->catalog().message(first_)) failures.push_back("the message was missing");
        if (archive_->rawMessage(first_) != plainMessage("Committed first")) failures.push_back("other bytes");
        if (messages(heldFromBefore) != 1) failures.push_back("the held catalog changed");
        archive_->findGaps(GapOptions{});
      } catch (const std::exception& e) {
        failures.push_back(e.what());
      }
      ++reads;
    }
    return failures;
  });
  for (int round = 0; round < 3; ++round) EXPECT_EQ(archive_->rebuildCatalog().messages, 1);
  rebuilding = false;
  EXPECT_EQ(reader.get(), std::vector<std::string>{});

  EXPECT_FALSE(heldFromBefore.metaValue("rebuilt_at"));
  EXPECT_TRUE(archive_->catalog().metaValue("rebuilt_at"));
  const std::int64_t second = archive_->ingest(source(plainMessage("After the rebuilds")), folder_).id;
  archive_->close();
  archive_.reset();
  MailArchive reopened(scratch_.archive());
  EXPECT_EQ(messages(reopened.catalog()), 2);
  EXPECT_TRUE(reopened.catalog().message(second));
}

}  // namespace
}  // namespace vb::archivetest
