// Operations that replace or create whole stores, killed with SIGKILL at named points in a
// child process: the catalog rebuild at each of its stages, a creation and a conversion
// before their rename, a first import before its first commit, a merge between two
// messages. Reopened afterwards, the archive holds every acknowledged message once,
// catalog, key store and journal agree, and a rerun works.
#include <gtest/gtest.h>

#include <fstream>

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

// An archive that never stored a message has lost nothing with its catalog: a read-only open,
// which cannot make a new one, says just that, whether the file is gone or empty; a writable
// open makes it.
TEST(MailArchiveKill, ACatalogGoneFromAnArchiveWithoutMessagesIsNoLossReadOnly) {
  ScratchFolder scratch;
  createArchive(scratch.archive(), CompressionEffort::balanced, true);
  for (const bool emptyFile : {false, true}) {
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(scratch.archive() / (std::string("catalog.sqlite") + suffix));
    if (emptyFile) std::ofstream(scratch.archive() / "catalog.sqlite").flush();
    try {
      MailArchive archive(scratch.archive(), true);
      FAIL() << "opened read-only without a catalog";
    } catch (const ArchiveError& e) {
      EXPECT_EQ(e.kind(), ArchiveError::Kind::readOnly) << emptyFile;
      const std::string said = e.what();
      EXPECT_NE(said.find("has no catalog"), std::string::npos) << said;
      EXPECT_NE(said.find("records no stored message"), std::string::npos) << said;
      EXPECT_EQ(said.find("pack files"), std::string::npos) << said;
    }
  }
  MailArchive archive(scratch.archive());
  EXPECT_FALSE(archive.catalog().message(std::int64_t{1}));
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

std::int64_t entriesOf(MailArchive& archive, AuditAction action) {
  std::int64_t n = 0;
  for (const AuditEntry& e : journalEntries(archive)) n += e.action == action;
  return n;
}

TEST(MailArchiveKill, AFirstImportKilledBeforeItsFirstCommitOpensAsAnOrdinaryArchive) {
  std::vector<SourceMessage> messages;
  for (int i = 0; i < 3; ++i) messages.push_back(source(plainMessage("First " + std::to_string(i))));
  const MailArchive::IngestOptions options("mbox", "mbox", std::nullopt, std::nullopt, std::nullopt, std::nullopt);
  for (CompressionEffort effort : {CompressionEffort::balanced, CompressionEffort::smallest}) {
    SCOPED_TRACE(std::string(rawValue(effort)));
    ScratchFolder scratch;
    createArchive(scratch.archive(), effort).reset();
    ASSERT_TRUE(killedAt("import.batch-journalled",
                         [&] { MailArchive(scratch.archive()).ingestAll(MessageList(messages), options); }));
    {
      // Only records on disk are journalled (none of the solid block still in memory);
      // the entries of the batch that never committed are reconciled, once.
      MailArchive readOnly(scratch.archive(), true);
      EXPECT_EQ(entriesOf(readOnly, AuditAction::messageIngested), effort == CompressionEffort::balanced ? 3 : 0);
    }
    {
      MailArchive archive(scratch.archive());
      EXPECT_EQ(archive.catalog().stats().messages, 0);
      EXPECT_EQ(archive.interruptedOperationNotices().size(), effort == CompressionEffort::balanced ? 1u : 0u);
    }
    MailArchive archive(scratch.archive());
    EXPECT_TRUE(archive.interruptedOperationNotices().empty());
    EXPECT_EQ(archive.ingestAll(MessageList(messages), options).added, 3);
  }
}

// What an import's progress calls added is what a kill keeps: at the smallest effort the
// records wait in a solid block in memory after their batch commits, and are not added yet.
TEST(MailArchiveKill, AnImportsProgressCountsAsAddedOnlyWhatAKillKeeps) {
  std::vector<SourceMessage> messages;
  for (int i = 0; i < 700; ++i) messages.push_back(source(plainMessage("Counted " + std::to_string(i))));
  MailArchive::IngestOptions options("mbox", "mbox", std::nullopt, std::nullopt, std::nullopt, std::nullopt);
  options.progressInterval = std::chrono::milliseconds(0);
  for (CompressionEffort effort : {CompressionEffort::balanced, CompressionEffort::smallest}) {
    SCOPED_TRACE(std::string(rawValue(effort)));
    ScratchFolder scratch;
    createArchive(scratch.archive(), effort).reset();
    const fs::path told = scratch.path() / "added";
    ASSERT_TRUE(killedAt("import.finishing", [&] {
      MailArchive(scratch.archive()).ingestAll(MessageList(messages), options, {}, [&](const ImportActivity& now) {
        std::ofstream(told, std::ios::trunc) << now.added << ' ' << now.processed();
      });
    }));
    std::int64_t added = -1, processed = -1;
    std::ifstream(told) >> added >> processed;
    EXPECT_GT(processed, 500);
    if (effort == CompressionEffort::balanced) EXPECT_GT(added, 0);
    MailArchive archive(scratch.archive());
    EXPECT_LE(added, archive.catalog().stats().messages);
  }
}

// The bulk settings an import gives the full-text index are stored in it: an import killed
// before it could set the everyday ones back must not leave later writes never merging.
TEST(MailArchiveKill, AnImportKilledBeforeItsEndLeavesTheSearchIndexItsEverydaySettingsOnReopen) {
  std::vector<SourceMessage> messages;
  for (int i = 0; i < 3; ++i) messages.push_back(source(plainMessage("Bulk " + std::to_string(i))));
  const MailArchive::IngestOptions options("mbox", "mbox", std::nullopt, std::nullopt, std::nullopt, std::nullopt);
  ScratchFolder scratch;
  createArchive(scratch.archive()).reset();
  ASSERT_TRUE(killedAt("import.finishing",
                       [&] { MailArchive(scratch.archive()).ingestAll(MessageList(messages), options); }));
  const auto stored = [&](MailArchive& archive, const char* name) {
    return archive.catalog().selectValue("SELECT v FROM message_fts_config WHERE k = ?", {std::string(name)}).intValue();
  };
  {
    MailArchive readOnly(scratch.archive(), true);
    ASSERT_EQ(stored(readOnly, "automerge"), 0) << "the kill no longer comes while the bulk settings are stored";
  }
  MailArchive archive(scratch.archive());
  EXPECT_EQ(stored(archive, "automerge"), 8);
  EXPECT_EQ(stored(archive, "crisismerge"), 16);
  EXPECT_EQ(stored(archive, "hashsize"), 1 << 20);
  EXPECT_EQ(archive.catalog().stats().messages, 3);
}

// A merge killed after its second message, into a destination that writes records at once
// and into one that queues them for a solid block, and then run again twice.
TEST(MailArchiveKill, AMergeKilledAfterAHeldMessageCommitsKeepsItsHoldAndItsRerunsAddNothingTwice) {
  for (CompressionEffort effort : {CompressionEffort::balanced, CompressionEffort::smallest}) {
    SCOPED_TRACE(std::string(rawValue(effort)));
    ScratchFolder scratch;
    const fs::path from = scratch.path() / "Source.vellumbox", into = scratch.archive();
    std::vector<std::string> hashes;
    std::vector<std::int64_t> ids;
    {
      auto archive = createArchive(from);
      const std::int64_t inbox = makeFolder(*archive);
      for (int i = 0; i < 3; ++i) {
        const std::string raw = plainMessage("Held " + std::to_string(i));
        ids.push_back(archive->ingest(source(raw), inbox).id);
        hashes.push_back(sha256Hex(raw));
        archive->addNote(ids.back(), "Note " + std::to_string(i), "anna");
      }
    }
    changeCatalogFile(from, [&](Catalog& there) {
      there.saveHold(LegalHold{"H-1", "Audit", "tax audit", "Legal", Date{1700000000}, std::nullopt, HoldCriteria{}});
      there.applyHold("H-1", ids);
      there.applyTag(there.upsertTag("Important", "red", Date::now()), ids.front(), "anna", Date::now());
    });
    createArchive(into, effort).reset();
    ASSERT_TRUE(killedAt("merge.message-handled:2", [&] {
      MailArchive other(from, true);
      MailArchive(into).merge(other, "clerk");
    }));

    MailArchive other(from, true);
    MailArchive archive(into);
    EXPECT_EQ(archive.interruptedOperationNotices().size(), 1u);
    // Whatever arrived is held, and the journal tells of no message the catalog lacks.
    for (const std::string& hash : hashes)
      if (auto id = archive.catalog().messageID(hash))
        EXPECT_EQ(archive.catalog().holdIDs(*id), std::vector<std::string>{"H-1"});
    EXPECT_EQ(entriesOf(archive, AuditAction::messageIngested), archive.catalog().stats().messages);

    for (int run = 0; run < 2; ++run) {
      const MailArchive::MergeOutcome outcome = archive.merge(other, "clerk");
      EXPECT_EQ(outcome.messages + outcome.duplicates, 3);
      EXPECT_EQ(outcome.heldMessages, 3);
    }
    for (std::size_t i = 0; i < hashes.size(); ++i) {
      const auto id = archive.catalog().messageID(hashes[i]);
      ASSERT_TRUE(id);
      EXPECT_EQ(archive.catalog().holdIDs(*id), std::vector<std::string>{"H-1"});
      const std::vector<MessageNote> notes = archive.catalog().notes(*id);
      ASSERT_EQ(notes.size(), 1u);
      EXPECT_EQ(notes[0].body, "Note " + std::to_string(i));
      EXPECT_EQ(archive.catalog().tags(*id).size(), i == 0 ? 1u : 0u);
    }
    EXPECT_EQ(entriesOf(archive, AuditAction::legalHoldPlaced), 1);
    EXPECT_EQ(entriesOf(archive, AuditAction::messageIngested), 3);
    // The journal, replayed by a rebuild, gives each note once too.
    archive.rebuildCatalog();
    for (const std::string& hash : hashes) EXPECT_EQ(archive.catalog().notes(*archive.catalog().messageID(hash)).size(), 1u);
  }
}

// Fifty messages of about 95 KB: a solid block fills after some forty-five of them, so a
// merge into a "smallest" archive killed after its last message has committed a block's
// worth, and the rest still waited for the next block.
TEST(MailArchiveKill, AMergeIntoASmallestArchiveKilledMidwayKeepsWhatItCountsWithItsOrganisation) {
  ScratchFolder scratch;
  const fs::path from = scratch.path() / "Source.vellumbox", into = scratch.archive();
  constexpr int count = 50;
  std::vector<std::string> hashes;
  std::vector<std::int64_t> ids;
  {
    auto archive = createArchive(from, CompressionEffort::fast);
    const std::int64_t inbox = makeFolder(*archive);
    for (int i = 0; i < count; ++i) {
      std::string body;
      for (int line = 0; body.size() < 95000; ++line)
        body += "Message " + std::to_string(i) + ", line " + std::to_string(line) + " of the quarterly figures.\r\n";
      const std::string raw = plainMessage("Large " + std::to_string(i), body);
      ids.push_back(archive->ingest(source(raw), inbox).id);
      hashes.push_back(sha256Hex(raw));
      archive->addNote(ids.back(), "Note " + std::to_string(i), "anna");
    }
  }
  changeCatalogFile(from, [&](Catalog& there) {
    there.saveHold(LegalHold{"H-1", "Audit", "tax audit", "Legal", Date{1700000000}, std::nullopt, HoldCriteria{}});
    there.applyHold("H-1", ids);
    const std::int64_t tag = there.upsertTag("Important", "red", Date::now());
    for (std::int64_t id : ids) there.applyTag(tag, id, "anna", Date::now());
  });
  createArchive(into, CompressionEffort::smallest).reset();
  ASSERT_TRUE(killedAt("merge.message-handled:50", [&] {
    MailArchive other(from, true);
    MailArchive(into).merge(other, "clerk");
  }));

  MailArchive other(from, true);
  {
    MailArchive archive(into);
    const std::int64_t kept = archive.catalog().stats().messages;
    EXPECT_GT(kept, 0);
    EXPECT_LT(kept, 50);
    ASSERT_EQ(archive.interruptedOperationNotices().size(), 1u);
    EXPECT_NE(archive.interruptedOperationNotices()[0].find("carried over " + std::to_string(kept) + " messages"),
              std::string::npos)
        << archive.interruptedOperationNotices()[0];
    // Each message here reads back whole with its organisation, and the journal tells of
    // nothing that is not here.
    for (const std::string& hash : hashes) {
      const auto id = archive.catalog().messageID(hash);
      if (!id) continue;
      EXPECT_EQ(sha256Hex(archive.rawMessage(*id)), hash);
      EXPECT_EQ(archive.catalog().holdIDs(*id), std::vector<std::string>{"H-1"});
      EXPECT_EQ(archive.catalog().notes(*id).size(), 1u);
      EXPECT_EQ(archive.catalog().tags(*id).size(), 1u);
    }
    for (AuditAction action : {AuditAction::messageIngested, AuditAction::noteAdded, AuditAction::tagApplied})
      EXPECT_EQ(entriesOf(archive, action), kept) << rawValue(action);
    EXPECT_EQ(entriesOf(archive, AuditAction::legalHoldPlaced), 1);

    const MailArchive::MergeOutcome outcome = archive.merge(other, "clerk");
    EXPECT_EQ(outcome.messages, count - kept);
    EXPECT_EQ(outcome.duplicates, kept);
  }
  MailArchive archive(into);
  EXPECT_EQ(archive.catalog().stats().messages, count);
  for (const std::string& hash : hashes) {
    const auto id = archive.catalog().messageID(hash);
    ASSERT_TRUE(id);
    EXPECT_EQ(sha256Hex(archive.rawMessage(*id)), hash);
    EXPECT_EQ(archive.catalog().notes(*id).size(), 1u);
  }
  EXPECT_EQ(entriesOf(archive, AuditAction::noteAdded), count);
}

TEST(MailArchiveKill, LeftoversOfKilledWritesAndConversionsGoAtTheNextOpening) {
  ScratchFolder scratch;
  fill(scratch.archive());
  const fs::path to = scratch.path() / "Smallest.vellumbox";
  ASSERT_TRUE(killedAt("convert.merged", [&] {
    MailArchive(scratch.archive()).convert(to, CompressionEffort::smallest, std::nullopt, "clerk");
  }));
  ASSERT_EQ(leftovers(scratch.path(), ".Smallest.vellumbox.creating-").size(), 1u);
  const fs::path packTemporary = scratch.archive() / "packs" / "00000001.pack.tmp-0123456789abcdef";
  fileio::writeFileAtomically(packTemporary, std::string("half a pack"));

  MailArchive archive(scratch.archive());
  EXPECT_TRUE(leftovers(scratch.path(), ".Smallest.vellumbox.creating-").empty());
  EXPECT_FALSE(fs::exists(packTemporary));
  const AuditEntry removal = journalEntries(archive).back();
  EXPECT_EQ(removal.action, AuditAction::integrityVerified);
  EXPECT_NE(removal.details.at("removed_leftovers").find(".Smallest.vellumbox.creating-"), std::string::npos);
  EXPECT_NE(removal.details.at("removed_leftovers").find("1 temporary files"), std::string::npos);
}

}  // namespace
}  // namespace vb
