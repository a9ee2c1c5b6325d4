// Rebuilding the catalog from the packs: messages, mailboxes, holds and notes come back
// as they were; damaged lines are skipped; a crash during an import loses nothing that
// was acknowledged.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <cmath>
#include <future>
#include <set>
#include <thread>

#include <nlohmann/json.hpp>

#include "ArchiveStore/Compliance/ControlRecords.h"
#include "ArchiveStore/Compliance/IntegrityVerifier.h"
#include "ArchiveStore/Core/CatalogRebuildError.h"
#include "ArchiveStore/Core/MessageTranslations.h"
#include "ArchiveStore/Storage/ContentKeyStore.h"
#include "ArchiveStore/Storage/PackStore.h"
#include "ArchiveStore/Storage/RecoveryIndex.h"
#include "Compliance/CheckNames.h"
#include "Foundation/FileIO.h"
#include "Foundation/ISO8601.h"
#include "Foundation/TestPoint.h"
#include "MailArchiveTestSupport.h"

namespace vb {
namespace {

namespace fs = std::filesystem;
using namespace archivetest;

// Everything the rebuild must give back for one message.
struct MessageState {
  std::int64_t id = 0;
  std::string hash;
  std::string bytesDigest;
  std::optional<std::string> snippet;
  std::vector<std::tuple<std::string, std::string, std::string, std::optional<std::int64_t>>> mailboxes;
  std::vector<std::string> holds;
  std::vector<std::pair<std::string, std::string>> notes;
  std::int64_t attachmentRows = 0;
  std::int64_t blobAttachments = 0;
  friend bool operator==(const MessageState&, const MessageState&) = default;
  friend void PrintTo(const MessageState& s, std::ostream* os) {
    *os << "{id " << s.id << ", bytes " << s.bytesDigest.substr(0, 12) << ", snippet "
        << ::testing::PrintToString(s.snippet) << ", mailboxes "
        << ::testing::PrintToString(s.mailboxes) << ", holds " << ::testing::PrintToString(s.holds) << ", notes "
        << ::testing::PrintToString(s.notes) << ", attachments " << s.attachmentRows << "/" << s.blobAttachments << "}";
  }
};

std::map<std::string, MessageState> stateOf(MailArchive& archive) {
  std::map<std::string, MessageState> out;
  for (const Row& row : archive.catalog().select("SELECT id, sha256, snippet FROM message ORDER BY id")) {
    MessageState s;
    s.id = *row.integer("id");
    s.hash = *row.string("sha256");
    s.snippet = row.string("snippet");
    s.bytesDigest = sha256Hex(archive.rawMessage(s.id));
    for (const Catalog::Membership& m : archive.catalog().membership(s.id, true))
      s.mailboxes.emplace_back(m.account, m.folder, m.flags, m.uid);
    s.holds = archive.catalog().holdIDs(s.id);
    std::sort(s.holds.begin(), s.holds.end());
    for (const MessageNote& n : archive.catalog().notes(s.id)) s.notes.emplace_back(n.body, n.author);
    for (const AttachmentRow& a : archive.catalog().attachments(s.id)) {
      ++s.attachmentRows;
      if (a.blobHash) ++s.blobAttachments;
    }
    out[s.hash] = s;
  }
  return out;
}

// A hold as its owner places it: rows in the catalog and an entry in the journal.
void placeHold(std::unique_ptr<MailArchive>& archive, const std::string& id, const std::string& name,
               const HoldCriteria& criteria, const std::vector<std::int64_t>& messages) {
  reopenAfter(archive, [&](const fs::path& folder) {
    LegalHold hold{id, name, "litigation", "Legal", Date::now(), std::nullopt, criteria};
    changeCatalogFile(folder, [&](Catalog& catalog) {
      catalog.saveHold(hold);
      catalog.applyHold(id, messages);
    });
    appendToJournalFile(folder, AuditAction::legalHoldPlaced, id,
                        {{"name", name},
                         {"reason", "litigation"},
                         {"custodian", "Legal"},
                         {"criteria", criteria.toJSON(JSONDateForm::secondsSince1970).dump()}});
  });
}

std::vector<std::string> brokenCatalogs(const fs::path& archive) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(archive))
    if (e.path().filename().string().rfind("catalog.sqlite.broken-", 0) == 0) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

struct Shape {
  const char* name;
  CompressionEffort effort;
  bool crypto;
};

class RebuildRoundTrip : public ::testing::TestWithParam<Shape> {};

// Builds an archive with plain messages, shared attachment blobs, one message in two
// mailboxes, holds and (where notes exist) notes; loses the catalog; rebuilds; compares.
TEST_P(RebuildRoundTrip, EveryMessageComesBackWithItsMailboxesHoldsAndNotes) {
  ScratchFolder scratch;
  const Shape shape = GetParam();
  std::map<std::string, MessageState> before;
  {
    auto archive = createArchive(scratch.archive(), shape.effort, shape.crypto);
    const std::int64_t inbox = makeFolder(*archive, "INBOX");
    const std::int64_t saved = makeFolder(*archive, "Archive/2023");
    const std::string shared = base64Body(9000, 7);
    std::vector<std::int64_t> ids;
    for (int i = 0; i < 6; ++i) {
      SourceMessage m = source(plainMessage("Plain " + std::to_string(i)), std::to_string(100 + i));
      IngestOutcome o = archive->ingest(m, i % 2 ? saved : inbox);
      ASSERT_EQ(o.kind, IngestOutcome::Kind::stored) << o.error;
      ids.push_back(o.id);
    }
    for (int i = 0; i < 3; ++i) {
      IngestOutcome o = archive->ingest(source(multipartMessage("Report " + std::to_string(i), shared), "7"), inbox);
      ASSERT_EQ(o.kind, IngestOutcome::Kind::stored) << o.error;
      ids.push_back(o.id);
    }
    IngestOutcome own = archive->ingest(source(multipartMessage("Own", base64Body(6000, 9), "own.bin")), inbox);
    ASSERT_EQ(own.kind, IngestOutcome::Kind::stored);
    ids.push_back(own.id);
    // A second mailbox of a message: one more recovery line, no more message.
    ASSERT_EQ(archive->ingest(source(plainMessage("Plain 0"), "300"), saved).kind, IngestOutcome::Kind::duplicate);
    archive->flushSolidBlock();
    MessageNote note = archive->addNote(ids[1], "Call the client", "anna");
    archive->editNote(note, "Called the client on Monday");
    archive->addNote(ids[1], "Second thought", "bob");
    MessageNote dropped = archive->addNote(ids[2], "Wrong message", "anna");
    archive->removeNote(dropped);

    HoldCriteria pinned;
    pinned.pinnedMessageHashes = {archive->catalog().message(ids[3])->sha256};
    placeHold(archive, "H-PIN", "Pinned", pinned, {ids[3]});
    HoldCriteria reports;
    reports.searchTerms = {"Report"};
    placeHold(archive, "H-REP", "Reports", reports, {ids[6], ids[7], ids[8]});

    before = stateOf(*archive);
    ASSERT_EQ(before.size(), 10u);
    archive->close();
  }

  for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(scratch.archive() / (std::string("catalog.sqlite") + suffix));
  {
    // Without its catalog the archive does not open; the repair rebuilds it from the folder.
    EXPECT_THROW(MailArchive(scratch.archive()), ArchiveError);
    std::vector<MailArchive::RebuildProgress> seen;
    MailArchive::RebuildProgress result = MailArchive::rebuildCatalogOf(
        scratch.archive(), [&](const MailArchive::RebuildProgress& p) { seen.push_back(p); });
    auto archive = std::make_unique<MailArchive>(scratch.archive());
    EXPECT_EQ(result.messages, 10);
    EXPECT_EQ(result.skipped, 0) << result.note;
    EXPECT_EQ(result.blobs, 2);
    EXPECT_EQ(result.holds, 2);
    EXPECT_EQ(result.notes, 2);
    // Listed packs first, then the dictionaries, then one report per pack of the second pass.
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen[0].packsTotal, 1);
    EXPECT_EQ(seen[0].note.text(), "");
    // The bootstrap dictionary; the catalog-less open took it up again instead of storing another.
    EXPECT_EQ(seen[1].note.text(), "1 dictionaries restored");
    EXPECT_EQ(messagetranslations::localised(seen[1].note.message, ReportLanguage::german),
              "1 W\u00f6rterb\u00fccher wiederhergestellt");
    EXPECT_EQ(seen.back().packsDone, seen.back().packsTotal);
    EXPECT_EQ(seen.back().messages, 10);
    // Progress and result count the catalog's attachment rows, not the blobs stored apart.
    std::int64_t attachmentRows = 0;
    for (const auto& [hash, state] : before) attachmentRows += state.attachmentRows;
    EXPECT_EQ(result.attachments, attachmentRows);
    EXPECT_EQ(seen.back().attachments, attachmentRows);
    const std::vector<AuditEntry> entries = journalEntries(*archive);
    const auto finished = std::find_if(entries.rbegin(), entries.rend(), [](const AuditEntry& e) {
      return e.details.count("action") && e.details.at("action") == "rebuild finished";
    });
    ASSERT_NE(finished, entries.rend());
    EXPECT_EQ(finished->details.at("messages"), "10");

    std::map<std::string, MessageState> after = stateOf(*archive);
    EXPECT_EQ(after, before);
    // The shared blob is cited by three attachment rows.
    EXPECT_EQ(archive->catalog().selectValue("SELECT MAX(refcount) FROM blob").intValue(), 3);
    // New messages go on after the rebuilt ones.
    IngestOutcome later = archive->ingest(source(plainMessage("After")), makeFolder(*archive, "INBOX"));
    ASSERT_EQ(later.kind, IngestOutcome::Kind::stored) << later.error;
    EXPECT_EQ(later.id, 11);
    EXPECT_EQ(archive->rawMessage(later.id), plainMessage("After"));
    archive->close();
  }
  // The rebuilt catalog survives reopening.
  MailArchive reopened(scratch.archive());
  EXPECT_EQ(reopened.catalog().stats().messages, 11);
  EXPECT_EQ(reopened.rawMessage(11), plainMessage("After"));
}

INSTANTIATE_TEST_SUITE_P(Shapes, RebuildRoundTrip,
                         ::testing::Values(Shape{"balanced", CompressionEffort::balanced, false},
                                           Shape{"solidBlocks", CompressionEffort::smallest, false},
                                           Shape{"encrypted", CompressionEffort::balanced, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MailArchiveRecovery, AnOpenDamagedCatalogIsMovedAsideWithItsSideFilesAndReplaced) {
  ScratchFolder scratch;
  auto archive = createArchive(scratch.archive());
  const std::int64_t inbox = makeFolder(*archive);
  for (int i = 0; i < 3; ++i) ASSERT_EQ(archive->ingest(source(plainMessage("M" + std::to_string(i))), inbox).kind,
                                        IngestOutcome::Kind::stored);
  const auto before = stateOf(*archive);
  // Damage: rows lost from the open catalog.
  changeCatalogFile(scratch.archive(), [](Catalog& catalog) {
    catalog.db().run("DELETE FROM message WHERE id = 2");
    catalog.db().run("UPDATE message SET pack_offset = 999999 WHERE id = 3");
  });

  MailArchive::RebuildProgress first = archive->rebuildCatalog();
  EXPECT_EQ(first.messages, 3);
  EXPECT_EQ(stateOf(*archive), before);
  EXPECT_EQ(archive->catalog().metaValue("active_dictionary"), "1");
  EXPECT_TRUE(archive->catalog().metaValue("rebuilt_at").has_value());
  EXPECT_EQ(first.note.text(), "1 dictionaries restored");

  // A second rebuild within the same second keeps both old catalogs.
  archive->rebuildCatalog();
  const std::vector<std::string> broken = brokenCatalogs(scratch.archive());
  std::set<std::string> mains;
  for (const std::string& name : broken)
    if (name.size() == std::string("catalog.sqlite.broken-2026-03-05T14-07-09Z").size()) mains.insert(name);
  EXPECT_EQ(mains.size(), 2u) << ::testing::PrintToString(broken);
  EXPECT_EQ(stateOf(*archive), before);

  // The journal records start and end.
  std::vector<std::string> actions;
  for (const AuditEntry& e : journalEntries(*archive))
    if (e.action == AuditAction::policyChanged && e.subject == "catalog") actions.push_back(e.details.at("action"));
  EXPECT_EQ(actions, (std::vector<std::string>{"rebuild started", "rebuild finished", "rebuild started",
                                               "rebuild finished"}));
}

TEST(MailArchiveRecovery, ARebuildReplacesAContentStoringSearchIndexWithTheContentlessOne) {
  ScratchFolder scratch;
  auto archive = createArchive(scratch.archive());
  const std::int64_t inbox = makeFolder(*archive);
  const IngestOutcome stored = archive->ingest(source(plainMessage("Quarterly", "Revenue rose sharply.\r\n")), inbox);
  ASSERT_EQ(stored.kind, IngestOutcome::Kind::stored);
  // The index as an SQLite without the contentless definitions left it.
  changeCatalogFile(scratch.archive(), [&](Catalog& catalog) {
    catalog.db().execute("DROP TABLE message_fts");
    catalog.db().execute("CREATE VIRTUAL TABLE message_fts USING fts5(subject, participants, body, attachments, "
                         "tokenize='unicode61 remove_diacritics 2')");
    catalog.indexText(stored.id, "Quarterly", "", "Revenue rose sharply.", "");
  });
  ASSERT_FALSE(archive->catalog().select("SELECT 1 FROM sqlite_master WHERE name = 'message_fts_content'").empty());

  archive->rebuildCatalog();
  const Catalog& rebuilt = archive->catalog();
  EXPECT_TRUE(rebuilt.contentlessDelete());
  EXPECT_TRUE(rebuilt.select("SELECT 1 FROM sqlite_master WHERE name = 'message_fts_content'").empty());
  EXPECT_EQ(rebuilt.selectValue("SELECT rowid FROM message_fts WHERE message_fts MATCH 'revenue'").intValue(),
            stored.id);
}

std::string corporateMessage(int n) {
  std::string raw;
  for (int h = 0; h < 40; ++h)
    raw += "X-Corporate-Policy-" + std::to_string(h) +
           ": This message and any attachments are confidential and intended solely for the addressee\r\n";
  return raw + "From: desk@example.org\r\nTo: client@example.com\r\nSubject: Statement " + std::to_string(n) +
         "\r\n\r\nYour statement number " + std::to_string(n) + " is ready.\r\n";
}

// Records cite their dictionary by the number in its file name; a gap in the numbering
// must not shift the numbers of the files after it.
TEST(MailArchiveRecovery, DictionariesKeepTheNumbersOfTheirFileNames) {
  ScratchFolder scratch;
  { auto created = createArchive(scratch.archive(), CompressionEffort::fast); }
  setManifestValue(scratch.archive(), "dictionaryTrainingSample", 5);
  // A file left by a rolled-back batch takes number 2, so training stores number 3.
  fileio::writeFileAtomically(scratch.archive() / "dict/00002.dict", "left behind");
  std::vector<std::pair<std::int64_t, std::string>> stored;
  {
    MailArchive archive(scratch.archive());
    const std::int64_t inbox = makeFolder(archive);
    for (int i = 0; i < 8; ++i) {
      IngestOutcome o = archive.ingest(source(corporateMessage(i)), inbox);
      ASSERT_EQ(o.kind, IngestOutcome::Kind::stored) << o.error;
      stored.emplace_back(o.id, corporateMessage(i));
    }
    ASSERT_EQ(archive.activeDictionaryID(), 3);
    ASSERT_EQ(archive.catalog().message(stored.back().first)->dictionaryID, 3);
    archive.close();
  }
  fs::remove(scratch.archive() / "dict/00002.dict");
  for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(scratch.archive() / (std::string("catalog.sqlite") + suffix));

  MailArchive::RebuildProgress p = MailArchive::rebuildCatalogOf(scratch.archive());
  MailArchive archive(scratch.archive());
  EXPECT_EQ(p.skipped, 0) << p.note;
  for (const auto& [id, raw] : stored) EXPECT_EQ(archive.rawMessage(id), raw) << id;
  std::vector<std::int64_t> numbers;
  for (const Row& row : archive.catalog().select("SELECT id FROM dictionary ORDER BY id"))
    numbers.push_back(*row.integer("id"));
  // 1 (bootstrap) and 3 (trained); the catalog-less open stored no new one, and the
  // trained dictionary is active again.
  EXPECT_EQ(numbers, (std::vector<std::int64_t>{1, 3}));
  EXPECT_EQ(archive.catalog().metaValue("active_dictionary"), "3");
  EXPECT_EQ(archive.activeDictionaryID(), 3);
}

// Messages still waiting in the solid-block queue are written out before the rebuild.
TEST(MailArchiveRecovery, QueuedSolidBlockMembersSurviveARebuild) {
  ScratchFolder scratch;
  auto archive = createArchive(scratch.archive(), CompressionEffort::smallest);
  const std::int64_t inbox = makeFolder(*archive);
  IngestOutcome a = archive->ingest(source(plainMessage("Queued A")), inbox);
  IngestOutcome b = archive->ingest(source(plainMessage("Queued B")), inbox);
  ASSERT_TRUE(a.pendingSolidBlock);
  ASSERT_TRUE(b.pendingSolidBlock);
  MailArchive::RebuildProgress p = archive->rebuildCatalog();
  EXPECT_EQ(p.messages, 2);
  EXPECT_EQ(archive->pendingSolidMemberCount(), 0u);
  EXPECT_EQ(archive->rawMessage(a.id), plainMessage("Queued A"));
  EXPECT_EQ(archive->rawMessage(b.id), plainMessage("Queued B"));
  EXPECT_EQ(archive->catalog().message(b.id)->blockMember, 1);
}

TEST(MailArchiveRecovery, ReadOnlyArchiveRefusesAndChangesNothing) {
  ScratchFolder scratch;
  {
    auto archive = createArchive(scratch.archive());
    archive->ingest(source(plainMessage("x")), makeFolder(*archive));
    archive->close();
  }
  const auto files = snapshot(scratch.archive());
  MailArchive archive(scratch.archive(), true);
  try {
    archive.rebuildCatalog();
    FAIL() << "a read-only archive was rebuilt";
  } catch (const ArchiveError& e) {
    EXPECT_EQ(e.kind(), ArchiveError::Kind::readOnly);
    EXPECT_STREQ(e.what(), "The archive is open read-only");
  }
  EXPECT_EQ(snapshot(scratch.archive()), files);
}

// An archive folder where nothing can be renamed: the rebuild stops before it touches
// anything and the archive keeps working on its catalog.
TEST(MailArchiveRecovery, AFolderThatRefusesRenamesStopsTheRebuildWithTheCatalogKept) {
  ScratchFolder scratch;
  auto archive = createArchive(scratch.archive());
  IngestOutcome o = archive->ingest(source(plainMessage("kept")), makeFolder(*archive));
  ASSERT_EQ(o.kind, IngestOutcome::Kind::stored);
  if (!setImmutableFlag(scratch.archive(), true)) GTEST_SKIP() << "no immutable flag on this file system";
  struct Unlock {
    fs::path path;
    ~Unlock() { setImmutableFlag(path, false); }
  } unlock{scratch.archive()};
  try {
    archive->rebuildCatalog();
    FAIL() << "rebuilt in a folder that refuses renames";
  } catch (const CatalogRebuildError& e) {
    EXPECT_EQ(e.kind(), CatalogRebuildError::Kind::oldCatalogNotMoved);
  }
  setImmutableFlag(scratch.archive(), false);
  EXPECT_TRUE(brokenCatalogs(scratch.archive()).empty());
  EXPECT_EQ(archive->rawMessage(o.id), plainMessage("kept"));
  EXPECT_EQ(archive->ingest(source(plainMessage("after")), makeFolder(*archive)).kind, IngestOutcome::Kind::stored);
}

// An import keeps what it took from the catalog until it has ended, between its batches
// too: a rebuild asked for while the import is held at its finishing step (its batch
// committed, its checkpointer still working on the catalog) waits for the import to end
// and then finds every message of it. Repeated, since a fault here shows only as a use
// of a freed connection that the sanitizers catch.
TEST(MailArchiveRecovery, ARebuildAskedForDuringAnImportWaitsUntilTheImportHasEnded) {
  struct HandlerRemoved {
    ~HandlerRemoved() { testpoint::setHandler({}); }
  } handlerRemoved;
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    ScratchFolder scratch;
    auto archive = createArchive(scratch.archive());
    archive->ingest(source(plainMessage("x")), makeFolder(*archive));

    std::promise<void> finishing;
    std::promise<void> rebuildWaits;
    std::shared_future<void> rebuildWaiting = rebuildWaits.get_future().share();
    testpoint::setHandler([&](std::string_view point) {
      if (point == "import.finishing") {
        finishing.set_value();
        // Held here until the rebuild is waiting (or, were it not to wait, has finished).
        rebuildWaiting.wait_for(std::chrono::seconds(30));
      } else if (point == "rebuild.waiting-for-imports") {
        rebuildWaits.set_value();
      }
    });
    std::thread importer([&] {
      archive->ingestAll(MessageList({source(plainMessage("Imported 0")), source(plainMessage("Imported 1")),
                                      source(plainMessage("Imported 2"))}),
                         MailArchive::IngestOptions("Old", "mbox", std::nullopt, std::nullopt, std::nullopt,
                                                    std::nullopt));
    });
    finishing.get_future().wait();
    MailArchive::RebuildProgress progress;
    EXPECT_NO_THROW(progress = archive->rebuildCatalog());
    importer.join();
    testpoint::setHandler({});
    ASSERT_EQ(rebuildWaiting.wait_for(std::chrono::seconds(0)), std::future_status::ready)
        << "the rebuild did not wait for the import";
    EXPECT_EQ(progress.messages, 4);
    EXPECT_EQ(archive->catalog().stats().messages, 4);
    for (int i = 0; i < 3; ++i) {
      const std::string raw = plainMessage("Imported " + std::to_string(i));
      auto id = archive->catalog().messageID(sha256Hex(raw));
      ASSERT_TRUE(id) << i;
      EXPECT_EQ(archive->rawMessage(*id), raw);
    }
    // The import's end is in the journal before the rebuild's start.
    std::vector<std::string> order;
    for (const AuditEntry& e : journalEntries(*archive)) {
      if (e.action == AuditAction::importFinished) order.push_back("import finished");
      if (e.action == AuditAction::policyChanged && e.details.count("action")) order.push_back(e.details.at("action"));
    }
    EXPECT_EQ(order, (std::vector<std::string>{"import finished", "rebuild started", "rebuild finished"}));
  }
}

// The schedule and the last scheduled failure are read from other threads (a window, the
// scheduled collection) while rebuilds replace the catalog under them.
TEST(MailArchiveRecovery, TheScheduleCanBeReadWhileRebuildsReplaceTheCatalog) {
  ScratchFolder scratch;
  auto archive = createArchive(scratch.archive());
  archive->ingest(source(plainMessage("x")), makeFolder(*archive));
  archive->recordScheduledRun(false, 0, std::string("refused"));
  std::atomic<bool> rebuilding = true;
  std::atomic<int> reads = 0;
  std::thread reader([&] {
    while (rebuilding) {
      const SyncSchedule schedule = archive->syncSchedule();
      const std::optional<std::string> failure = archive->lastScheduledFailure();
      if (failure) {
        EXPECT_EQ(*failure, "refused");
      }
      EXPECT_GE(schedule.hour, 0);
      ++reads;
    }
  });
  for (int round = 0; round < 3; ++round) EXPECT_EQ(archive->rebuildCatalog().messages, 1);
  rebuilding = false;
  reader.join();
  EXPECT_GT(reads, 0);
}

std::vector<std::optional<std::string>> scheduleMeta(const Catalog& catalog) {
  std::vector<std::optional<std::string>> values;
  for (const char* key : {"sync_schedule", "last_scheduled_run", "last_scheduled_success", "last_scheduled_failure"})
    values.push_back(catalog.metaValue(key));
  return values;
}

// An unattended collection must not stop because the catalog was rebuilt: the journal
// brings the schedule and the run record back exactly, whatever became of the old catalog.
TEST(MailArchiveRecovery, TheScheduleAndTheRecordOfItsRunsSurviveARebuild) {
  enum class OldCatalog { kept, deleted, damaged };
  for (OldCatalog old : {OldCatalog::kept, OldCatalog::deleted, OldCatalog::damaged}) {
    SCOPED_TRACE(static_cast<int>(old));
    ScratchFolder scratch;
    auto archive = createArchive(scratch.archive());
    archive->ingest(source(plainMessage("x")), makeFolder(*archive));
    const SyncSchedule weekly{true, SyncSchedule::Interval::weekly, 7, 5, 5};
    archive->setSyncSchedule({true, SyncSchedule::Interval::hourly, 0, 40, 2}, "anna");
    archive->setSyncSchedule(weekly, "anna");
    archive->recordScheduledRun(true, 4, std::nullopt);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    archive->recordScheduledRun(false, 0, std::string("the server refused the password"));
    const auto before = scheduleMeta(archive->catalog());
    ASSERT_NE(before[1], before[2]);

    if (old == OldCatalog::kept) {
      archive->rebuildCatalog();
    } else {
      archive->close();
      archive.reset();
      for (const char* suffix : {"-wal", "-shm"}) fs::remove(scratch.archive() / (std::string("catalog.sqlite") + suffix));
      if (old == OldCatalog::deleted)
        fs::remove(scratch.archive() / "catalog.sqlite");
      else
        fileio::writeFileAtomically(scratch.archive() / "catalog.sqlite", Bytes(8192, 0x5a));
      MailArchive::rebuildCatalogOf(scratch.archive());
      archive = std::make_unique<MailArchive>(scratch.archive());
    }
    EXPECT_EQ(archive->syncSchedule(), weekly);
    EXPECT_EQ(scheduleMeta(archive->catalog()), before);
    EXPECT_EQ(archive->lastScheduledFailure(), "the server refused the password");
  }
}

// Entries written before they carried the schedule and the run's exact time: the old
// catalog's values serve where it can be read and tell of the same runs; otherwise a run
// keeps its entry's time and the schedule stays off rather than guessed from its summary.
TEST(MailArchiveRecovery, OldScheduleEntriesFallBackToTheOldCatalogOrToWhatTheyCarry) {
  enum class OldCatalog { readable, older, gone };
  for (OldCatalog old : {OldCatalog::readable, OldCatalog::older, OldCatalog::gone}) {
    SCOPED_TRACE(static_cast<int>(old));
    ScratchFolder scratch;
    auto archive = createArchive(scratch.archive());
    archive->ingest(source(plainMessage("x")), makeFolder(*archive));
    archive->close();
    archive.reset();
    const SyncSchedule daily{true, SyncSchedule::Interval::daily, 4, 45, 2};
    AuditEntry success, failure;
    {
      AuditJournal journal(scratch.archive() / "chain" / "journal.jsonl");
      journal.append(AuditAction::policyChanged, std::string("sync-schedule"),
                     {{"action", "enabled"}, {"schedule", daily.summary()}, {"by", "anna"}});
      success = journal.append(AuditAction::scheduledSync, std::string("scheduled"),
                               {{"result", "ok"}, {"messages", "3"}, {"detail", ""}});
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      failure = journal.append(AuditAction::scheduledSync, std::string("scheduled"),
                               {{"result", "failed"}, {"messages", "0"}, {"detail", ""}});
    }
    // As earlier versions wrote them: in whole seconds, a moment before the entries.
    // A catalog restored from an older backup tells of a run a day before, and of the
    // schedule that was set before.
    auto wholeSeconds = [&](const AuditEntry& entry) {
      const double shift = old == OldCatalog::older ? 86400 : 0;
      return iso8601::formatWholeSeconds(Date{std::floor(entry.timestamp.secondsSince1970) - shift});
    };
    if (old != OldCatalog::gone) {
      changeCatalogFile(scratch.archive(), [&](Catalog& catalog) {
        const SyncSchedule hourly{true, SyncSchedule::Interval::hourly, 0, 10, 2};
        catalog.setMeta("sync_schedule", (old == OldCatalog::older ? hourly : daily).encoded());
        catalog.setMeta("last_scheduled_run", wholeSeconds(failure));
        catalog.setMeta("last_scheduled_success", wholeSeconds(success));
        catalog.setMeta("last_scheduled_failure", "unknown");
      });
    } else {
      for (const char* suffix : {"", "-wal", "-shm"})
        fs::remove(scratch.archive() / (std::string("catalog.sqlite") + suffix));
    }

    MailArchive::rebuildCatalogOf(scratch.archive());
    MailArchive reopened(scratch.archive());
    EXPECT_EQ(reopened.lastScheduledFailure(), "unknown");
    EXPECT_EQ(reopened.syncSchedule(), old == OldCatalog::readable ? daily : SyncSchedule::defaultSchedule());
    if (old == OldCatalog::readable) {
      EXPECT_EQ(reopened.catalog().metaValue("last_scheduled_run"), wholeSeconds(failure));
      EXPECT_EQ(reopened.catalog().metaValue("last_scheduled_success"), wholeSeconds(success));
    } else {
      ASSERT_TRUE(reopened.lastScheduledRun() && reopened.lastScheduledSuccess());
      EXPECT_NEAR(reopened.lastScheduledRun()->secondsSince1970, failure.timestamp.secondsSince1970, 0.001);
      EXPECT_NEAR(reopened.lastScheduledSuccess()->secondsSince1970, success.timestamp.secondsSince1970, 0.001);
    }
  }
}

// Settings a person recorded live in the meta table too: their journal entries bring them
// back without the old catalog, and a path that was cleared stays cleared.
TEST(MailArchiveRecovery, RecordedSettingsSurviveARebuildWithoutTheOldCatalog) {
  ScratchFolder scratch;
  auto archive = createArchive(scratch.archive());
  archive->ingest(source(plainMessage("x")), makeFolder(*archive));
  ControlRecords records(*archive);
  records.recordOrganisationalFact("Safe at the notary", "VD 2025, shelf 3", std::nullopt, "Anna");
  records.recordOrganisationalFact("Bank vault", std::nullopt, "https://tsa.example.org/tsr", "Anna");
  records.recordControl("Anna Muster", std::nullopt);
  archive->setDuplicateCopyPath("/mnt/copy");
  archive->setDuplicateCopyPath(std::nullopt);
  archive->setSenderImagePolicy(false, true, false, true, false, std::nullopt, std::nullopt);
  const std::vector<const char*> keys{"second_copy_location", "verfahrensdokumentation", "timestamp_authority",
                                      "last_control_at",      "last_control_by",         "duplicate_copy_path",
                                      "sender_image_policy"};
  auto settings = [&](const MailArchive& of) {
    std::map<std::string, std::optional<std::string>> values;
    for (const char* key : keys) values[key] = of.catalog().metaValue(key);
    return values;
  };
  const auto before = settings(*archive);
  EXPECT_EQ(before.at("second_copy_location"), "Bank vault");
  EXPECT_FALSE(before.at("duplicate_copy_path"));
  const SenderImagePolicy policy = archive->senderImagePolicy();
  archive->close();
  archive.reset();
  for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(scratch.archive() / (std::string("catalog.sqlite") + suffix));

  MailArchive::rebuildCatalogOf(scratch.archive());
  MailArchive reopened(scratch.archive());
  EXPECT_EQ(settings(reopened), before);
  EXPECT_EQ(reopened.senderImagePolicy(), policy);
}

TEST(MailArchiveRecovery, DamagedLinesAreSkippedWithTheirReasonAndTheRestComesBack) {
  ScratchFolder scratch;
  auto archive = createArchive(scratch.archive());
  const std::int64_t inbox = makeFolder(*archive);
  ASSERT_EQ(archive->ingest(source(plainMessage("good")), inbox).kind, IngestOutcome::Kind::stored);
  const MessageRow good = *archive->catalog().message(1);
  archive->close();

  const fs::path pack = archive->packs().packPath(1);
  {
    // A line whose digest names another message, and one past the end of the pack.
    RecoveryIndex index(pack);
    index.appendMessage(*good.packOffset, std::string(64, 'a'), "INBOX", "work", 9, "", std::nullopt, "x",
                        std::nullopt);
    index.appendBlob(99999999, std::string(64, 'b'), std::nullopt, 10, std::nullopt);
    index.close();
  }
  // A pack without an index contributes its pack row only.
  fs::copy_file(pack, pack.parent_path() / "00000007.pack");

  MailArchive::RebuildProgress p = archive->rebuildCatalog();
  EXPECT_EQ(p.packsTotal, 2);
  EXPECT_EQ(p.messages, 1);
  EXPECT_EQ(p.skipped, 2);
  EXPECT_EQ(p.note.text(), "Corrupt pack record: digest mismatch at offset " + std::to_string(*good.packOffset));
  EXPECT_EQ(archive->catalog().stats().messages, 1);
  EXPECT_FALSE(archive->catalog().messageID(std::string(64, 'a')));
  EXPECT_EQ(archive->catalog().currentPackID(), 7);
  EXPECT_EQ(archive->catalog().packs().size(), 2u);

  const AuditEntry last = journalEntries(*archive).back();
  EXPECT_EQ(last.action, AuditAction::policyChanged);
  EXPECT_EQ(last.details, (AuditEntry::Details{{"action", "rebuild finished"},
                                               {"messages", "1"},
                                               {"blobs", "0"},
                                               {"skipped", "2"},
                                               {"unreadable_lines", "0"},
                                               {"recovered_without_line", "0"},
                                               {"recovered_to", "Recovered"},
                                               {"dictionaries_repaired", "0"},
                                               {"dictionaries_damaged", "0"},
                                               {"smartFolders", "0"},
                                               {"tags", "0"},
                                               {"attachments", "0"}}));
}

// Single-byte changes of the archive's last recovery line of `kind` ("m" or "b"), one at
// a time, each followed by a rebuild that must give back the one message `raw` from its
// intact pack records: of every byte, or (sampled) of the first and middle byte of each
// field and each tab. A digest is always sampled (a rebuild for each of its 64 digits would
// only add time), with the first digit whose change is no hex digit at all.
void expectEveryChangeOfTheLineRecovers(MailArchive& archive, const std::string& kind, const std::string& raw,
                                        bool everyByte) {
  const fs::path index = RecoveryIndex::indexPath(archive.packs().packPath(1));
  const std::string original = fileio::readFile(index);
  std::size_t lineStart = original.rfind("\n" + kind + "\t");
  lineStart = lineStart != std::string::npos ? lineStart + 1 : original.rfind(kind + "\t", 0);
  ASSERT_NE(lineStart, std::string::npos);
  const std::size_t lineEnd = original.find('\n', lineStart);
  std::set<std::size_t> positions;
  for (std::size_t field = lineStart; field < lineEnd;) {
    const std::size_t tab = std::min(original.find('\t', field), lineEnd);
    const bool digest = tab - field == 64;
    bool unreadableDigest = false;
    for (std::size_t at = field; at <= tab && at < lineEnd; ++at) {
      const bool makesItUnreadable = digest && !unreadableDigest && at < tab &&
                                     !std::isxdigit(static_cast<unsigned char>(original[at] ^ 0x01));
      unreadableDigest = unreadableDigest || makesItUnreadable;
      if ((everyByte && !digest) || makesItUnreadable || at == field || at == (field + tab) / 2 || at == tab)
        positions.insert(at);
    }
    field = tab + 1;
  }
  for (std::size_t at : positions) {
    const char replacement = static_cast<char>(original[at] ^ 0x01);
    std::string damaged = original;
    damaged[at] = replacement;
    fileio::writeFileAtomically(index, damaged);
    const MailArchive::RebuildProgress p = archive.rebuildCatalog();
    const auto id = archive.catalog().messageID(sha256Hex(raw));
    ASSERT_TRUE(id) << "byte " << at - lineStart << " of the line as '" << replacement << "': " << p.note;
    EXPECT_EQ(archive.rawMessage(*id), raw) << at - lineStart;
    EXPECT_EQ(archive.catalog().stats().messages, 1) << at - lineStart;
  }
}

// Whatever a damaged message line then says (another digest, offset, member, id or
// mailbox, or nothing readable), the rebuild gives back the message from its record.
TEST(MailArchiveRecovery, AMessageWhoseRecoveryLineIsDamagedComesBackFromItsRecord) {
  ScratchFolder scratch;
  auto archive = createArchive(scratch.archive());
  const std::string raw = plainMessage("Damaged line");
  ASSERT_EQ(archive->ingest(source(raw, "7"), makeFolder(*archive)).kind, IngestOutcome::Kind::stored);
  archive->close();
  expectEveryChangeOfTheLineRecovers(*archive, "m", raw, true);
}

// The same for the line of an attachment the message cites, stored apart as a blob, also
// encrypted under its own key: the rebuild finds the blob's record by walking the pack.
TEST(MailArchiveRecovery, AnAttachmentWhoseRecoveryLineIsDamagedComesBackFromItsRecord) {
  for (bool encrypted : {false, true}) {
    SCOPED_TRACE(encrypted ? "encrypted" : "plain");
    ScratchFolder scratch;
    auto archive = createArchive(scratch.archive(), CompressionEffort::balanced, encrypted);
    const std::string raw = multipartMessage("Damaged blob line", base64Body(12000, 5));
    ASSERT_EQ(archive->ingest(source(raw, "7"), makeFolder(*archive)).kind, IngestOutcome::Kind::stored);
    ASSERT_EQ(archive->catalog().stats().blobs, 1);
    archive->close();
    expectEveryChangeOfTheLineRecovers(*archive, "b", raw, false);
  }
}

// A second line of a message (its duplicate in another mailbox) only adds that mailbox,
// with its own UID and flags, and reads no record. The catalog is lost: with it, lines
// naming mailboxes it never had the message in would be taken for damaged ones.
TEST(MailArchiveRecovery, ASecondLineOfAMessageAddsItsMailbox) {
  ScratchFolder scratch;
  auto archive = createArchive(scratch.archive());
  IngestOutcome o = archive->ingest(source(plainMessage("Twice"), "4"), makeFolder(*archive));
  ASSERT_EQ(o.kind, IngestOutcome::Kind::stored);
  const std::string hash = archive->catalog().message(o.id)->sha256;
  const fs::path pack = archive->packs().packPath(1);
  archive.reset();
  {
    RecoveryIndex index(pack);
    index.appendMessage(99999999, hash, "Archive", "work", 9, "\\Seen  \\Flagged $Forwarded", std::nullopt, "business",
                        std::nullopt, o.id);
    index.appendMessage(99999999, hash, "Sent", "work", std::nullopt, "", std::nullopt, "business", std::nullopt);
    index.close();
  }
  for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(scratch.archive() / (std::string("catalog.sqlite") + suffix));
  MailArchive::RebuildProgress p = MailArchive::rebuildCatalogOf(scratch.archive());
  archive = std::make_unique<MailArchive>(scratch.archive());
  // Three lines, one message.
  EXPECT_EQ(p.messages, 1);
  EXPECT_EQ(p.skipped, 0) << p.note;
  std::vector<std::tuple<std::string, std::string, std::optional<std::int64_t>>> links;
  for (const Catalog::Membership& m : archive->catalog().membership(o.id, true)) links.emplace_back(m.folder, m.flags, m.uid);
  std::sort(links.begin(), links.end());
  using Link = std::tuple<std::string, std::string, std::optional<std::int64_t>>;
  EXPECT_EQ(links, (std::vector<Link>{Link{"Archive", "\\Flagged \\Seen", 9}, Link{"INBOX", "\\Seen", 4},
                                      Link{"Sent", "", std::nullopt}}));
  std::vector<AccountRow> accounts = archive->catalog().accounts();
  ASSERT_EQ(accounts.size(), 1u);
  EXPECT_EQ(accounts[0].kind, "recovered");
  EXPECT_EQ(archive->catalog().folders(std::nullopt).size(), 3u);
}

// Messages keep their ids, so an encrypted message finds its content key even when an id
// was skipped before it.
TEST(MailArchiveRecovery, EncryptedMessagesKeepTheirKeysAcrossAnIdGap) {
  ScratchFolder scratch;
  std::string hashC;
  std::int64_t idC = 0;
  {
    auto archive = createArchive(scratch.archive(), CompressionEffort::balanced, true);
    const std::int64_t inbox = makeFolder(*archive);
    ASSERT_EQ(archive->ingest(source(plainMessage("A")), inbox).id, 1);
    // A reservation that was later given up leaves id 2 unused.
    changeCatalogFile(scratch.archive(), [](Catalog& catalog) {
      catalog.db().run("INSERT INTO message(id, sha256, ingested_at, size) VALUES(2, 'gone', 0, 0)");
    });
    IngestOutcome c = archive->ingest(source(plainMessage("C")), inbox);
    ASSERT_EQ(c.kind, IngestOutcome::Kind::stored);
    changeCatalogFile(scratch.archive(), [](Catalog& catalog) { catalog.db().run("DELETE FROM message WHERE id = 2"); });
    idC = c.id;
    hashC = archive->catalog().message(idC)->sha256;
    archive->close();
  }
  ASSERT_EQ(idC, 3);
  fs::remove(scratch.archive() / "catalog.sqlite");
  fs::remove(scratch.archive() / "catalog.sqlite-wal");
  fs::remove(scratch.archive() / "catalog.sqlite-shm");
  MailArchive::RebuildProgress p = MailArchive::rebuildCatalogOf(scratch.archive());
  MailArchive archive(scratch.archive());
  EXPECT_EQ(p.skipped, 0) << p.note;
  EXPECT_EQ(archive.catalog().messageID(hashC), 3);
  EXPECT_EQ(archive.rawMessage(3), plainMessage("C"));
}

// The erasure register is what makes a row erased: a rebuild gives an erased message its
// row back, erased, with the register's time and reason, and never its content.
TEST(MailArchiveRecovery, AShreddedMessageComesBackAsAnErasedRow) {
  ScratchFolder scratch;
  auto archive = createArchive(scratch.archive(), CompressionEffort::balanced, true);
  const std::int64_t inbox = makeFolder(*archive);
  archive->ingest(source(plainMessage("keep")), inbox);
  const std::string erased = plainMessage("erase");
  IngestOutcome gone = archive->ingest(source(erased), inbox);
  changeKeyFile(*archive, [&](ContentKeyStore& keys) { keys.shred(gone.id, std::string("request"), std::nullopt); });
  const Date erasedAt = archive->keys().erasures().front().at;
  MailArchive::RebuildProgress p = archive->rebuildCatalog();
  EXPECT_EQ(p.messages, 2);
  EXPECT_EQ(p.skipped, 0) << p.note;
  const std::optional<MessageRow> row = archive->catalog().message(gone.id);
  ASSERT_TRUE(row);
  EXPECT_EQ(row->sha256, sha256Hex(erased));
  EXPECT_TRUE(row->erased);
  EXPECT_EQ(row->erasedAt, erasedAt);
  EXPECT_EQ(row->erasureReason, "request");
  EXPECT_EQ(row->subject, "[erased]");
  EXPECT_EQ(archive->catalog().membership(gone.id, false).size(), 1u);
  EXPECT_THROW(archive->rawMessage(gone.id), std::exception);
  EXPECT_EQ(archive->catalog().stats().messages, 2);
}

TEST(MailArchiveRecovery, HoldsAreReplayedFromTheJournal) {
  ScratchFolder scratch;
  auto archive = createArchive(scratch.archive());
  const std::int64_t inbox = makeFolder(*archive);
  IngestOutcome a = archive->ingest(source(plainMessage("Alpha")), inbox);
  IngestOutcome b = archive->ingest(source(plainMessage("Beta")), inbox);
  const std::string hashA = archive->catalog().message(a.id)->sha256;
  const std::string hashB = archive->catalog().message(b.id)->sha256;
  archive->close();
  archive.reset();
  {
    AuditJournal journal(scratch.archive() / "chain" / "journal.jsonl");
    auto criteriaPinning = [](const std::string& hash) {
      HoldCriteria c;
      c.pinnedMessageHashes = {hash};
      return c.toJSON(JSONDateForm::secondsSince1970).dump();
    };
    // Placed, released: stored released, not counted.
    journal.append(AuditAction::legalHoldPlaced, std::string("released"), {{"name", "Old"}, {"criteria", criteriaPinning(hashA)}});
    journal.append(AuditAction::legalHoldReleased, std::string("released"));
    // Placed, released, placed again with other criteria: active on B only.
    journal.append(AuditAction::legalHoldPlaced, std::string("again"), {{"name", "First"}, {"criteria", criteriaPinning(hashA)}});
    journal.append(AuditAction::legalHoldReleased, std::string("again"));
    journal.append(AuditAction::legalHoldPlaced, std::string("again"), {{"name", "Second"}, {"criteria", criteriaPinning(hashB)}});
    // No criteria, and criteria that do not decode: active, unanchored, named in order.
    journal.append(AuditAction::legalHoldPlaced, std::string("bare"), {{"name", "A"}});
    journal.append(AuditAction::legalHoldPlaced, std::string("broken"), {{"name", "B"}, {"criteria", "{not json"}});
    // Without details at all; a release of a hold never placed; a placement without subject.
    journal.append(AuditAction::legalHoldPlaced, std::string("nameless"));
    journal.append(AuditAction::legalHoldReleased, std::string("never-placed"));
    journal.append(AuditAction::legalHoldPlaced, std::nullopt, {{"name", "subjectless"}});
    // Participants: both messages name anna@example.org.
    HoldCriteria people;
    people.participants = {"ANNA@example.org"};
    journal.append(AuditAction::legalHoldPlaced, std::string("people"),
                   {{"name", "People"}, {"criteria", people.toJSON(JSONDateForm::secondsSince1970).dump()}});
  }
  archive = std::make_unique<MailArchive>(scratch.archive());

  MailArchive::RebuildProgress p = archive->rebuildCatalog();
  EXPECT_EQ(p.holds, 5);  // again, bare, broken, nameless, people
  const Catalog& c = archive->catalog();
  std::map<std::string, LegalHold> byID;
  for (const LegalHold& h : c.holds(false)) byID[h.id] = h;
  ASSERT_EQ(byID.size(), 6u);
  EXPECT_TRUE(byID["released"].releasedAt.has_value());
  EXPECT_EQ(byID["again"].name, "Second");
  EXPECT_FALSE(byID["again"].releasedAt.has_value());
  EXPECT_EQ(byID["nameless"].name, "Recovered hold");
  EXPECT_EQ(byID["nameless"].reason, "recovered from the audit journal");
  EXPECT_EQ(byID["nameless"].custodian, "unknown");
  auto sorted = [](std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
  };
  EXPECT_EQ(sorted(c.holdIDs(c.messageID(hashA).value())), (std::vector<std::string>{"people"}));
  EXPECT_EQ(sorted(c.holdIDs(c.messageID(hashB).value())), (std::vector<std::string>{"again", "people"}));

  std::vector<AuditEntry> failed;
  for (const AuditEntry& e : journalEntries(*archive))
    if (e.action == AuditAction::integrityFailed && e.subject == "legal-holds") failed.push_back(e);
  ASSERT_EQ(failed.size(), 1u);
  EXPECT_EQ(failed[0].details.at("holds"), "A, B, Recovered hold");
  EXPECT_EQ(failed[0].details.at("problem"), "holds restored without criteria, so they cover no messages");
  EXPECT_EQ(failed[0].details.at("action"), "re-place these holds before relying on them");
}

// A hold whose entries were cut from the journal is not dropped by a rebuild: it is kept as
// the catalog had it, journalled again and named (the command then exits with 1).
TEST(MailArchiveRecovery, AHoldTheJournalLostIsKeptJournalledAgainAndNamed) {
  ScratchFolder scratch;
  auto archive = createArchive(scratch.archive());
  const std::int64_t inbox = makeFolder(*archive);
  std::vector<std::int64_t> held;
  for (const char* subject : {"Alpha", "Beta"}) held.push_back(archive->ingest(source(plainMessage(subject)), inbox).id);
  const fs::path journal = scratch.archive() / "chain" / "journal.jsonl";
  const std::uintmax_t beforeTheHold = fs::file_size(journal);
  HoldCriteria people;
  people.participants = {"anna@example.org"};
  archive->placeHold(LegalHold{"H", "Matter", "litigation", "legal", Date::now(), std::nullopt, people});
  // Sealed at once, as an erasure is.
  EXPECT_EQ(journalActions(*archive).back(), "chain.sealed");
  archive->close();
  archive.reset();
  fs::resize_file(journal, beforeTheHold);

  archive = std::make_unique<MailArchive>(scratch.archive());
  const MailArchive::RebuildProgress rebuilt = archive->rebuildCatalog();
  EXPECT_EQ(rebuilt.holds, 1);
  EXPECT_EQ(rebuilt.holdsNotJournalled, 1);
  EXPECT_NE(joinedTexts(rebuilt.remarks).find("legal holds of the replaced catalog: \u201CMatter\u201D"),
            std::string::npos)
      << joinedTexts(rebuilt.remarks);
  for (std::int64_t id : held) EXPECT_EQ(archive->catalog().holdIDs(id), std::vector<std::string>{"H"}) << id;
  // Journalled again, the next rebuild finds it there.
  const MailArchive::RebuildProgress again = archive->rebuildCatalog();
  EXPECT_EQ(again.holdsNotJournalled, 0);
  EXPECT_EQ(again.holds, 1);
}

TEST(MailArchiveRecovery, RecoveryLinesCarryTheMessageIdAsAnExtraField) {
  ScratchFolder scratch;
  const fs::path pack = scratch.path() / "00000001.pack";
  {
    RecoveryIndex index(pack);
    index.appendMessage(16, "h1", "INBOX", "a", 5, "\\Seen", std::nullopt, "r", std::nullopt, 42);
    index.appendMessage(32, "h2", "INBOX", "a", std::nullopt, "", std::nullopt, "r", 3, 43);
    index.appendMessage(48, "h3", "INBOX", "a", std::nullopt, "", std::nullopt, "r", std::nullopt);
  }
  std::vector<RecoveryIndex::Entry> entries;
  RecoveryIndex::read(pack, [&](const RecoveryIndex::Entry& e) { entries.push_back(e); });
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].messageID, 42);
  EXPECT_FALSE(entries[0].blockMember);
  EXPECT_EQ(entries[1].messageID, 43);
  EXPECT_EQ(entries[1].blockMember, 3);
  EXPECT_FALSE(entries[2].messageID);
  // The line of ten fields stays as older writers wrote it.
  const std::string text = fileio::readFile(RecoveryIndex::indexPath(pack));
  EXPECT_NE(text.find("m\t48\th3\tINBOX\ta\t\t\t\tr\t\n"), std::string::npos);
  EXPECT_NE(text.find("m\t16\th1\tINBOX\ta\t5\t\\\\Seen\t\tr\t\t42\n"), std::string::npos);
}

// A child process imports messages and reports each acknowledged one; it is killed in
// the middle. The rebuilt catalog holds every acknowledged message byte for byte.
TEST(MailArchiveRecovery, ACrashDuringAnImportLosesNoAcknowledgedMessage) {
  ScratchFolder scratch;
  {
    auto archive = createArchive(scratch.archive());
    makeFolder(*archive);
    archive->close();
  }
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(fds[0]);
    try {
      MailArchive archive(scratch.archive());
      const std::int64_t inbox = archive.upsertFolder(
          archive.upsertAccount("work", "imap", "imap.example.org", "anna", std::nullopt), "INBOX", "/");
      for (int i = 0;; ++i) {
        std::string raw = i % 3 ? plainMessage("Crash " + std::to_string(i))
                                : multipartMessage("Crash " + std::to_string(i), base64Body(5000, 100 + i));
        IngestOutcome o = archive.ingest(source(raw, std::to_string(i)), inbox);
        if (o.kind != IngestOutcome::Kind::stored || o.pendingSolidBlock) continue;
        std::string line = sha256Hex(raw) + "\n";
        if (::write(fds[1], line.data(), line.size()) != static_cast<ssize_t>(line.size())) ::_exit(3);
      }
    } catch (...) {
    }
    ::_exit(2);
  }
  ::close(fds[1]);
  std::vector<std::string> acknowledged;
  std::string buffer;
  char chunk[4096];
  while (acknowledged.size() < 40) {
    ssize_t n = ::read(fds[0], chunk, sizeof chunk);
    if (n <= 0) break;
    buffer.append(chunk, static_cast<std::size_t>(n));
    for (std::size_t lf; (lf = buffer.find('\n')) != std::string::npos; buffer.erase(0, lf + 1))
      acknowledged.push_back(buffer.substr(0, lf));
  }
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  ::close(fds[0]);
  ASSERT_GE(acknowledged.size(), 40u);
  ASSERT_TRUE(WIFSIGNALED(status));

  // The catalog is lost as well: only packs, indexes, dictionaries and journal remain.
  for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(scratch.archive() / (std::string("catalog.sqlite") + suffix));
  MailArchive::RebuildProgress p = MailArchive::rebuildCatalogOf(scratch.archive());
  MailArchive archive(scratch.archive());
  for (const std::string& hash : acknowledged) {
    std::optional<std::int64_t> id = archive.catalog().messageID(hash);
    ASSERT_TRUE(id) << hash << " was acknowledged but is gone";
    EXPECT_EQ(sha256Hex(archive.rawMessage(*id)), hash);
  }
  EXPECT_GE(p.messages, static_cast<std::int64_t>(acknowledged.size()));
}

// What a rebuild must keep of each message whatever became of its recovery line: its
// retention class and expiry, its mailboxes and its holds.
struct KeptFacts {
  std::string retentionClass;
  std::optional<Date> expiresAt;
  std::set<std::string> mailboxes;
  std::vector<std::string> holds;
  friend bool operator==(const KeptFacts&, const KeptFacts&) = default;
  friend void PrintTo(const KeptFacts& f, std::ostream* os) {
    *os << "{" << f.retentionClass << ", expires " << (f.expiresAt ? f.expiresAt->secondsSince1970 : 0) << ", "
        << ::testing::PrintToString(f.mailboxes) << ", holds " << ::testing::PrintToString(f.holds) << "}";
  }
};

std::map<std::string, KeptFacts> keptFacts(MailArchive& archive) {
  std::map<std::string, KeptFacts> out;
  for (const Row& row : archive.catalog().select("SELECT id, sha256 FROM message ORDER BY id")) {
    const MessageRow message = *archive.catalog().message(*row.integer("id"));
    KeptFacts& facts = out[message.sha256];
    facts.retentionClass = message.retentionClass;
    facts.expiresAt = message.expiresAt;
    for (const Catalog::Membership& m : archive.catalog().membership(message.id, false))
      facts.mailboxes.insert(m.account + "/" + m.folder);
    facts.holds = archive.catalog().holdIDs(message.id);
  }
  return out;
}

// The recovery index of the first pack, line by line, changed by `change` (which sees each
// message line's tab-separated fields).
void changeIndexLines(const fs::path& archive, const std::function<void(std::vector<std::string>&)>& change) {
  const fs::path index = RecoveryIndex::indexPath(archive / "packs/00000001.pack");
  const std::string text = fileio::readFile(index);
  std::string out;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find('\n', start);
    std::string line = text.substr(start, end - start);
    start = end + 1;
    std::vector<std::string> fields;
    for (std::size_t from = 0;;) {
      const std::size_t tab = line.find('\t', from);
      fields.push_back(line.substr(from, tab == std::string::npos ? std::string::npos : tab - from));
      if (tab == std::string::npos) break;
      from = tab + 1;
    }
    if (fields[0] == "m") change(fields);
    std::string joined;
    for (const std::string& field : fields) joined += (joined.empty() ? "" : "\t") + field;
    out += joined + "\n";
  }
  fileio::writeFileAtomically(index, out, 0600);
}

// A damaged or missing recovery index, or keys lost while holds exist: Deep Verify fails,
// and the rebuild keeps every message once, in its class, its mailboxes and its holds,
// names what it mended (so the repair exits 1), and a held message cannot be erased.
TEST(RecoveryLines, ARebuildNeverShrinksAHoldOrARetentionPeriodWhateverTheIndexSays) {
  enum class Expect { keptAsBefore, keptWithoutText, heldBackInRecovered };
  struct Damage {
    const char* what;
    std::function<void(const fs::path&, const std::string& heldDigest)> apply;
    Expect expect;
    bool catalogLost = false;
  };
  // Each field of the first held message's line changed, one case each.
  const auto changeField = [](std::size_t field, std::function<std::string(std::string)> to) {
    return [field, to](const fs::path& archive, const std::string& held) {
      bool changed = false;
      changeIndexLines(archive, [&](std::vector<std::string>& f) {
        if (f[2] != held || changed) return;
        f[field] = to(f[field]);
        changed = true;
      });
    };
  };
  const std::vector<Damage> damages = {
      {"index removed",
       [](const fs::path& archive, const std::string&) {
         fs::remove(RecoveryIndex::indexPath(archive / "packs/00000001.pack"));
       },
       Expect::keptAsBefore},
      {"mailbox changed", changeField(3, [](std::string) { return std::string("Lefal"); }), Expect::keptAsBefore},
      {"class changed", changeField(8, [](std::string) { return std::string("transient"); }), Expect::keptAsBefore},
      {"digest digit changed",
       changeField(2,
                   [](std::string d) {
                     d[0] = d[0] == '0' ? '1' : '0';
                     return d;
                   }),
       Expect::keptAsBefore},
      {"offset changed", changeField(1, [](std::string) { return std::string("17"); }), Expect::keptAsBefore},
      {"id changed", changeField(10, [](std::string) { return std::string("999"); }), Expect::keptAsBefore},
      {"keys missing",
       [](const fs::path& archive, const std::string&) {
         SQLiteDatabase keys((archive / "keys/content-keys.sqlite").string(), false, false, "test");
         keys.run("DELETE FROM content_key WHERE message_id IN (SELECT message_id FROM content_key "
                  "ORDER BY message_id DESC LIMIT 3)");
       },
       Expect::keptWithoutText},
      {"index removed, catalog lost",
       [](const fs::path& archive, const std::string&) {
         fs::remove(RecoveryIndex::indexPath(archive / "packs/00000001.pack"));
       },
       Expect::heldBackInRecovered, true},
  };
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.what);
    ScratchFolder scratch;
    std::map<std::string, KeptFacts> before;
    std::vector<std::int64_t> heldIDs;
    std::string heldDigest;
    {
      auto archive = createArchive(scratch.archive(), CompressionEffort::balanced, true);
      const std::int64_t inbox = makeFolder(*archive, "INBOX");
      const std::int64_t legal = makeFolder(*archive, "Legal");
      for (int i = 0; i < 24; ++i) {
        const bool isLegal = i % 3 == 0;
        IngestOutcome o = archive->ingest(source(plainMessage("Matter " + std::to_string(i)), std::to_string(i)),
                                          isLegal ? legal : inbox,
                                          isLegal ? std::optional(RetentionClass::contract()) : std::nullopt);
        ASSERT_EQ(o.kind, IngestOutcome::Kind::stored) << o.error;
        if (isLegal) heldIDs.push_back(o.id);
      }
      HoldCriteria criteria;
      criteria.folders = {"Legal"};
      ASSERT_EQ(archive->placeHold(LegalHold{"H-LEGAL", "Legal matters", "litigation", "Legal", Date::now(),
                                             std::nullopt, criteria}),
                8);
      heldDigest = archive->catalog().message(heldIDs.front())->sha256;
      before = keptFacts(*archive);
      archive->close();
    }
    damage.apply(scratch.archive(), heldDigest);
    if (damage.expect != Expect::keptWithoutText) {
      MailArchive opened(scratch.archive());
      const ComplianceReport report = IntegrityVerifier(opened).verifyIntegrity(true);
      const auto rehash = std::find_if(report.checks().begin(), report.checks().end(), [](const auto& c) {
        return c.name() == checkName::messageContentHashes;
      });
      ASSERT_NE(rehash, report.checks().end());
      EXPECT_FALSE(rehash->passed());
      // The messages are intact: only the lines are said to be wrong.
      EXPECT_EQ(rehash->finding()->kind(), Finding::Kind::recoveryLinesDiffer) << rehash->detail();
    }

    MailArchive::RebuildProgress rebuilt;
    if (damage.catalogLost) {
      for (const char* suffix : {"", "-wal", "-shm"})
        fs::remove(scratch.archive() / (std::string("catalog.sqlite") + suffix));
      rebuilt = MailArchive::rebuildCatalogOf(scratch.archive());
    } else {
      MailArchive opened(scratch.archive());
      rebuilt = opened.rebuildCatalog();
    }
    MailArchive archive(scratch.archive());
    const std::map<std::string, KeptFacts> after = keptFacts(archive);
    ASSERT_EQ(after.size(), before.size()) << joinedTexts(rebuilt.remarks);
    switch (damage.expect) {
      case Expect::keptAsBefore:
        EXPECT_EQ(after, before) << joinedTexts(rebuilt.remarks);
        EXPECT_GT(rebuilt.linesMended, 0) << joinedTexts(rebuilt.remarks);
        // Records without a line went back to their own mailboxes, and the remarks say so.
        EXPECT_EQ(joinedTexts(rebuilt.remarks).find("\"Recovered\""), std::string::npos) << joinedTexts(rebuilt.remarks);
        for (const auto& [digest, facts] : before)
          EXPECT_EQ(sha256Hex(archive.rawMessage(*archive.catalog().messageID(digest))), digest);
        break;
      case Expect::keptWithoutText:
        EXPECT_EQ(rebuilt.keysUnreadable, 3) << joinedTexts(rebuilt.remarks);
        for (const auto& [digest, facts] : before) EXPECT_EQ(after.at(digest).holds, facts.holds);
        break;
      case Expect::heldBackInRecovered:
        // Neither the journal's mailbox numbers nor a catalog name their mailbox: they are
        // held back by the mailbox hold rather than set free.
        EXPECT_EQ(rebuilt.heldBack, 24) << joinedTexts(rebuilt.remarks);
        for (const auto& [digest, facts] : before) {
          EXPECT_EQ(after.at(digest).retentionClass, facts.retentionClass);
          EXPECT_EQ(after.at(digest).holds, std::vector<std::string>{"H-LEGAL"});
        }
        break;
    }
    // A held message is refused for erasure, singly.
    const std::int64_t held = *archive.catalog().messageID(heldDigest);
    EXPECT_THROW(archive.eraseMessage(held, "request", "dpo"), std::exception);
    EXPECT_TRUE(archive.catalog().message(held)->erased == false);
  }
}

// A message kept without its text, imported again: the copy is stored in a new record the
// row points at, counted as restored, and the row keeps its id, mailbox, hold and class.
TEST(RecoveryLines, AMessageKeptWithoutItsTextIsRestoredByAnotherCopy) {
  ScratchFolder scratch;
  std::vector<SourceMessage> sources;
  for (int i = 0; i < 20; ++i) sources.push_back(source(plainMessage("Copy " + std::to_string(i))));
  std::int64_t lost = 0;
  {
    auto archive = createArchive(scratch.archive(), CompressionEffort::balanced, true);
    const std::int64_t legal = makeFolder(*archive, "Legal");
    for (const SourceMessage& m : sources)
      ASSERT_EQ(archive->ingest(m, legal, RetentionClass::contract()).kind, IngestOutcome::Kind::stored);
    lost = *archive->catalog().messageID(sha256Hex(sources[4].raw));
    HoldCriteria criteria;
    criteria.folders = {"Legal"};
    archive->placeHold(LegalHold{"H", "Legal", "litigation", "Legal", Date::now(), std::nullopt, criteria});
    archive->close();
  }
  {
    SQLiteDatabase keys((scratch.archive() / "keys/content-keys.sqlite").string(), false, false, "test");
    keys.run("DELETE FROM content_key WHERE message_id = ?", {lost});
  }
  auto archive = std::make_unique<MailArchive>(scratch.archive());
  ASSERT_EQ(archive->rebuildCatalog().keysUnreadable, 1);
  EXPECT_THROW(archive->rawMessage(lost), std::exception);

  const IngestSummary again = archive->ingestAll(
      MessageList(sources), MailArchive::IngestOptions("work", "mbox", std::nullopt, std::nullopt, std::nullopt,
                                                       std::nullopt));
  EXPECT_EQ(again.added, 1);
  EXPECT_EQ(again.restored, 1);
  EXPECT_EQ(again.duplicates, 19);
  EXPECT_EQ(archive->rawMessage(lost), sources[4].raw);
  const MessageRow row = *archive->catalog().message(lost);
  EXPECT_EQ(row.retentionClass, "contract");
  EXPECT_EQ(archive->catalog().holdIDs(lost), std::vector<std::string>{"H"});
  EXPECT_EQ(archive->catalog().stats().messages, 20);

  // A second rebuild reads it from its new record, under its id.
  archive.reset();
  archive = std::make_unique<MailArchive>(scratch.archive());
  const MailArchive::RebuildProgress rebuilt = archive->rebuildCatalog();
  EXPECT_EQ(rebuilt.keysUnreadable, 0) << joinedTexts(rebuilt.remarks);
  EXPECT_EQ(archive->rawMessage(lost), sources[4].raw);
  EXPECT_EQ(archive->catalog().stats().messages, 20);
}

}  // namespace
}  // namespace vb
