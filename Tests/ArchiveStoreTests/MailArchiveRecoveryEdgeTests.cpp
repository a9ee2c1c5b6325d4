// Rebuilding the catalog after the commits that are easy to get wrong: a message stored
// again in a second mailbox, and a commit that failed (or whose batch rolled back) after
// its record and recovery line were already written.
#include <gtest/gtest.h>

#include "ArchiveStore/Storage/ContentKeyStore.h"
#include "CatalogCommitRefusal.h"
#include "MailArchiveTestSupport.h"

namespace vb {
namespace {

namespace fs = std::filesystem;
using namespace archivetest;

using Link = std::tuple<std::string, std::string, std::optional<std::int64_t>>;  // account, folder, uid

std::vector<Link> linksOf(MailArchive& archive, std::int64_t id) {
  std::vector<Link> links;
  for (const Catalog::Membership& m : archive.catalog().membership(id, true)) links.emplace_back(m.account, m.folder, m.uid);
  std::sort(links.begin(), links.end());
  return links;
}

void loseCatalog(const fs::path& archive) {
  for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(archive / (std::string("catalog.sqlite") + suffix));
}

struct Shape {
  const char* name;
  CompressionEffort effort;
  bool crypto;
  bool inBatch;
  friend void PrintTo(const Shape& s, std::ostream* os) { *os << s.name; }
};

class DuplicateMailboxes : public ::testing::TestWithParam<Shape> {};

// The second mailbox of a message stored twice survives the loss of the catalog.
TEST_P(DuplicateMailboxes, BothMailboxesComeBackAfterARebuild) {
  const Shape shape = GetParam();
  ScratchFolder scratch;
  const std::string raw = plainMessage("Filed twice");
  const std::string other = multipartMessage("Filed once", base64Body(6000, 7));
  std::int64_t id = 0;
  {
    auto archive = createArchive(scratch.archive(), shape.effort, shape.crypto);
    const std::int64_t inbox = makeFolder(*archive, "INBOX");
    const std::int64_t filed = makeFolder(*archive, "Archive/2023");
    if (shape.inBatch) {
      // The three arrive in one import batch, so the duplicate's line is written inside it.
      SourceMessage filedCopy = source(raw, "12");
      filedCopy.folderPath = "Archive/2023";
      MessageList batch({source(raw, "7"), source(other, "8"), filedCopy});
      IngestSummary summary = archive->ingestAll(
          batch, MailArchive::IngestOptions("work", "imap", "imap.example.org", "anna", std::nullopt, std::nullopt));
      ASSERT_EQ(summary.added, 2) << ::testing::PrintToString(summary.errors);
      ASSERT_EQ(summary.duplicates, 1);
      id = *archive->catalog().messageID(sha256Hex(raw));
    } else {
      IngestOutcome first = archive->ingest(source(raw, "7"), inbox);
      ASSERT_EQ(first.kind, IngestOutcome::Kind::stored) << first.error;
      ASSERT_EQ(archive->ingest(source(other, "8"), inbox).kind, IngestOutcome::Kind::stored);
      IngestOutcome second = archive->ingest(source(raw, "12"), filed);
      ASSERT_EQ(second.kind, IngestOutcome::Kind::duplicate) << second.error;
      ASSERT_EQ(second.id, first.id);
      id = first.id;
    }
    ASSERT_EQ(linksOf(*archive, id), (std::vector<Link>{{"work", "Archive/2023", 12}, {"work", "INBOX", 7}}));
    archive->close();
  }
  loseCatalog(scratch.archive());
  MailArchive::RebuildProgress p = MailArchive::rebuildCatalogOf(scratch.archive());
  MailArchive archive(scratch.archive());
  EXPECT_EQ(p.skipped, 0) << p.note;
  ASSERT_EQ(archive.catalog().messageID(sha256Hex(raw)), id);
  EXPECT_EQ(archive.rawMessage(id), raw);
  EXPECT_EQ(linksOf(archive, id), (std::vector<Link>{{"work", "Archive/2023", 12}, {"work", "INBOX", 7}}));
  EXPECT_EQ(archive.rawMessage(*archive.catalog().messageID(sha256Hex(other))), other);
}

INSTANTIATE_TEST_SUITE_P(Shapes, DuplicateMailboxes,
                         ::testing::Values(Shape{"Plain", CompressionEffort::balanced, false, false},
                                           Shape{"Encrypted", CompressionEffort::balanced, true, false},
                                           Shape{"QueuedSolidMember", CompressionEffort::smallest, false, false},
                                           Shape{"InsideABatch", CompressionEffort::balanced, true, true}),
                         [](const ::testing::TestParamInfo<Shape>& info) { return std::string(info.param.name); });

class AbandonedIds : public ::testing::TestWithParam<Shape> {};

// A commit fails after its record, recovery line (and content key) are written; another
// commit's batch rolls back after the same. Neither may cost a message that was reported
// stored its id, its key or its bytes, before or after a rebuild.
TEST_P(AbandonedIds, EveryAcknowledgedMessageReadsBackUnderItsIdAfterARebuild) {
  const Shape shape = GetParam();
  ScratchFolder scratch;
  RefusingCatalogCommits refusing;
  const std::string doomed = plainMessage("Doomed");
  const std::string rolledBack = plainMessage("Rolled back");
  std::map<std::string, std::pair<std::int64_t, std::string>> acknowledged;  // digest -> id, bytes
  std::int64_t doomedID = 0;
  {
    auto archive = createArchive(scratch.archive(), shape.effort, shape.crypto);
    const std::int64_t inbox = makeFolder(*archive, "INBOX");
    const std::int64_t drafts = makeFolder(*archive, "Drafts");
    auto store = [&](const std::string& raw, std::int64_t folder) {
      IngestOutcome o = archive->ingest(source(raw, "5"), folder);
      EXPECT_EQ(o.kind, IngestOutcome::Kind::stored) << o.error;
      acknowledged[sha256Hex(raw)] = {o.id, raw};
      return o.id;
    };
    store(plainMessage("A"), inbox);

    // The catalog refuses the row after the record, its line and its key are stored.
    changeCatalogFile(scratch.archive(), [](Catalog& catalog) {
      catalog.db().execute(
          "CREATE TRIGGER doomed BEFORE INSERT ON message WHEN NEW.subject = 'Doomed' "
          "BEGIN SELECT RAISE(ABORT, 'injected failure'); END");
    });
    IngestOutcome failed = archive->ingest(source(doomed, "3"), drafts);
    ASSERT_EQ(failed.kind, IngestOutcome::Kind::failed);
    EXPECT_NE(failed.error.find("injected failure"), std::string::npos) << failed.error;
    changeCatalogFile(scratch.archive(), [](Catalog& catalog) { catalog.db().execute("DROP TRIGGER doomed"); });
    const std::int64_t b = store(plainMessage("B"), inbox);

    // An import batch whose commits all succeeded is rolled back when the catalog refuses
    // its COMMIT.
    IngestSummary lost = archive->ingestAll(
        MessageList({source(rolledBack, "4")}),
        MailArchive::IngestOptions("work", "imap", "imap.example.org", "anna", std::nullopt, std::nullopt), {},
        [armed = false](const ImportActivity&) mutable {
          if (!armed) refusedCatalogCommits = 1;  // inside the batch, before its commit
          armed = true;
        });
    ASSERT_EQ(lost.added, 0);
    ASSERT_EQ(lost.failed, 1);
    ASSERT_FALSE(archive->catalog().messageID(sha256Hex(rolledBack)));
    const std::int64_t c = store(plainMessage("C"), inbox);
    if (shape.crypto) {
      // An id that has had a content key is never handed out again.
      EXPECT_GT(c, b + 1);
      EXPECT_GT(b, 2);
      EXPECT_EQ(archive->keys().highestMessageID(), c);
    }

    // The failed message is stored again, in its own mailbox.
    doomedID = store(doomed, inbox);
    store(multipartMessage("D", base64Body(5000, 3)), inbox);
    for (const auto& [hash, expected] : acknowledged) EXPECT_EQ(archive->rawMessage(expected.first), expected.second);
    archive->close();
  }

  loseCatalog(scratch.archive());
  MailArchive::RebuildProgress p = MailArchive::rebuildCatalogOf(scratch.archive());
  MailArchive archive(scratch.archive());
  EXPECT_EQ(p.skipped, 0) << p.note;
  for (const auto& [hash, expected] : acknowledged) {
    std::optional<std::int64_t> id = archive.catalog().messageID(hash);
    ASSERT_TRUE(id) << expected.second.substr(0, 60) << " was acknowledged but is gone";
    EXPECT_EQ(*id, expected.first) << "wrong id for " << hash.substr(0, 12);
    EXPECT_EQ(archive.rawMessage(*id), expected.second);
  }
  // The failed attempt's record is passed over: the message is there once, only in the
  // mailbox of the commit that succeeded.
  EXPECT_EQ(archive.catalog().selectValue("SELECT COUNT(*) FROM message WHERE sha256 = ?", {sha256Hex(doomed)}).intValue(),
            1);
  EXPECT_EQ(linksOf(archive, doomedID), (std::vector<Link>{{"work", "INBOX", 5}}));
  // The rolled-back message's record is the only copy: it comes back, with its own key.
  std::optional<std::int64_t> restored = archive.catalog().messageID(sha256Hex(rolledBack));
  ASSERT_TRUE(restored);
  EXPECT_EQ(archive.rawMessage(*restored), rolledBack);

  // New messages after the rebuild take ids no line has used.
  IngestOutcome next = archive.ingest(source(plainMessage("After")), makeFolder(archive, "INBOX"));
  ASSERT_EQ(next.kind, IngestOutcome::Kind::stored) << next.error;
  for (const auto& [hash, expected] : acknowledged) EXPECT_NE(next.id, expected.first);
  EXPECT_NE(next.id, *restored);
  EXPECT_EQ(archive.rawMessage(next.id), plainMessage("After"));
}

INSTANTIATE_TEST_SUITE_P(Shapes, AbandonedIds,
                         ::testing::Values(Shape{"Plain", CompressionEffort::balanced, false, false},
                                           Shape{"Encrypted", CompressionEffort::balanced, true, false}),
                         [](const ::testing::TestParamInfo<Shape>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vb
