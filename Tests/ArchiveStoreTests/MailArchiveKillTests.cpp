// Operations that replace or create whole stores, killed with SIGKILL at named points in a
// child process: the catalog rebuild at each of its stages, a creation and a conversion
// before their rename. Reopened afterwards, the archive holds every acknowledged message
// once, catalog, key store and journal agree, and a rerun works.
#include <gtest/gtest.h>

#include "MailArchiveTestSupport.h"

namespace vb {
namespace {

namespace fs = std::filesystem;
using namespace archivetest;

std::vector<fs::path> leftovers(const fs::path& folder, const std::string& prefix) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().filename().string().rfind(prefix, 0) == 0) found.push_back(entry.path());
  return found;
}

// An encrypted archive with three live messages and one erased one.
struct Stored {
  std::map<std::string, std::int64_t> live;  // digest -> id
  std::int64_t erased = 0;
};

Stored fill(const fs::path& folder) {
  auto archive = createArchive(folder, CompressionEffort::balanced, true);
  const std::int64_t inbox = makeFolder(*archive);
  Stored stored;
  for (int i = 0; i < 4; ++i) {
    const std::string raw = plainMessage("Kept " + std::to_string(i));
    IngestOutcome o = archive->ingest(source(raw, std::to_string(i + 1)), inbox);
    EXPECT_EQ(o.kind, IngestOutcome::Kind::stored);
    if (i == 3) {
      archive->eraseMessage(o.id, "request", "clerk");
      stored.erased = o.id;
    } else {
      stored.live[sha256Hex(raw)] = o.id;
    }
  }
  archive->close();
  return stored;
}

void expectIntact(MailArchive& archive, const Stored& stored) {
  for (const auto& [hash, id] : stored.live) {
    EXPECT_EQ(archive.catalog().messageID(hash), id);
    EXPECT_EQ(sha256Hex(archive.rawMessage(id)), hash);
  }
  // Nothing resurrected: the erased message at most keeps its erased row.
  EXPECT_LE(archive.catalog().stats().messages, static_cast<std::int64_t>(stored.live.size()) + 1);
  EXPECT_TRUE(archive.keys().isErased(stored.erased));
  EXPECT_THROW(archive.rawMessage(stored.erased), std::exception);
}

// The "catalog" actions of the journal, in order.
std::vector<std::string> catalogActions(MailArchive& archive) {
  std::vector<std::string> out;
  for (const AuditEntry& e : journalEntries(archive))
    if (e.action == AuditAction::policyChanged && e.subject == std::string("catalog")) out.push_back(e.details.at("action"));
  return out;
}

TEST(MailArchiveKill, ARebuildKilledAtAnyStageLeavesAWholeCatalogAndIsSettledOnOpen) {
  struct Case {
    const char* point;
    bool newCatalogInPlace;
  };
  for (const Case& c : {Case{"rebuild.started", false}, Case{"rebuild.pack-restored", false},
                        Case{"rebuild.built", true}, Case{"rebuild.old-catalog-aside", true},
                        Case{"rebuild.swapped", true}}) {
    SCOPED_TRACE(c.point);
    ScratchFolder scratch;
    const Stored stored = fill(scratch.archive());
    ASSERT_TRUE(killedAt(c.point, [&] { MailArchive(scratch.archive()).rebuildCatalog(); }));

    MailArchive archive(scratch.archive());
    expectIntact(archive, stored);
    EXPECT_EQ(archive.interruptedOperationNotices().size(), 1u);
    const std::vector<std::string> actions = catalogActions(archive);
    EXPECT_EQ(actions, (std::vector<std::string>{"rebuild started",
                                                 c.newCatalogInPlace ? "rebuild finished" : "rebuild interrupted"}));
    EXPECT_TRUE(leftovers(scratch.archive(), "catalog.sqlite.rebuil").empty());
    // Settled once: the next open has nothing to say, and a rebuild runs to its end.
    archive.rebuildCatalog();
    expectIntact(archive, stored);
  }
}

TEST(MailArchiveKill, ACatalogLostOrEmptiedIsAnErrorNamingTheRebuildNeverAnEmptyArchive) {
  ScratchFolder scratch;
  const Stored stored = fill(scratch.archive());
  for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(scratch.archive() / (std::string("catalog.sqlite") + suffix));
  for (bool readOnly : {false, true}) {
    try {
      MailArchive archive(scratch.archive(), readOnly);
      FAIL() << "opened without its catalog";
    } catch (const ArchiveError& e) {
      EXPECT_EQ(e.kind(), ArchiveError::Kind::catalogLost);
      EXPECT_NE(std::string(e.what()).find("Rebuild the catalog"), std::string::npos) << e.what();
    }
  }
  EXPECT_FALSE(fs::exists(scratch.archive() / "catalog.sqlite"));
  // An empty catalog in its place is no better.
  { Catalog empty(scratch.archive() / "catalog.sqlite", false); }
  EXPECT_THROW(MailArchive archive(scratch.archive()), ArchiveError);

  MailArchive::rebuildCatalogOf(scratch.archive());
  MailArchive archive(scratch.archive());
  expectIntact(archive, stored);
}

TEST(MailArchiveKill, ACreationKilledBeforeItsRenameLeavesNothingVisibleAndIsCleanedUpByTheNext) {
  ScratchFolder scratch;
  disableTimestamps();
  ASSERT_TRUE(killedAt("create.built", [&] { createArchive(scratch.archive()); }));
  EXPECT_FALSE(fs::exists(scratch.archive()));
  ASSERT_EQ(leftovers(scratch.path(), ".Test.vellumbox.creating-").size(), 1u);
  // A folder of the same pattern without our marker is not ours.
  fs::create_directory(scratch.path() / ".Test.vellumbox.creating-foreign");

  auto archive = createArchive(scratch.archive());
  EXPECT_EQ(journalActions(*archive).front(), "archive.created");
  EXPECT_EQ(leftovers(scratch.path(), ".Test.vellumbox.creating-"),
            std::vector<fs::path>{scratch.path() / ".Test.vellumbox.creating-foreign"});
  EXPECT_FALSE(fs::exists(scratch.archive() / ".vellumbox-creating"));
}

TEST(MailArchiveKill, AConversionKilledMidRunLeavesNoDestinationAndARerunWorks) {
  ScratchFolder scratch;
  const Stored stored = fill(scratch.archive());
  const fs::path to = scratch.path() / "Smallest.vellumbox";
  for (const char* point : {"convert.merged", "convert.sealed"}) {
    SCOPED_TRACE(point);
    ASSERT_TRUE(killedAt(point, [&] {
      MailArchive(scratch.archive()).convert(to, CompressionEffort::smallest, std::nullopt, "clerk");
    }));
    EXPECT_FALSE(fs::exists(to));
    EXPECT_FALSE(leftovers(scratch.path(), ".Smallest.vellumbox.creating-").empty());
  }
  {
    MailArchive source(scratch.archive());
    for (const AuditEntry& e : journalEntries(source)) EXPECT_NE(e.action, AuditAction::messageExported);
    const MailArchive::ConversionOutcome outcome =
        source.convert(to, CompressionEffort::smallest, std::nullopt, "clerk");
    EXPECT_EQ(outcome.messages, static_cast<std::int64_t>(stored.live.size()));
    ASSERT_TRUE(outcome.evidencePath);
    EXPECT_TRUE(fs::exists(*outcome.evidencePath));
  }
  EXPECT_TRUE(leftovers(scratch.path(), ".Smallest.vellumbox.creating-").empty());
  MailArchive converted(to);
  for (const auto& [hash, id] : stored.live) {
    auto newID = converted.catalog().messageID(hash);
    ASSERT_TRUE(newID);
    EXPECT_EQ(sha256Hex(converted.rawMessage(*newID)), hash);
  }
}

}  // namespace
}  // namespace vb
