// Damage done to an archive's files, as a crash or an attacker would leave them: the
// archive still opens for writing, reads never return another message's bytes, and a
// damaged key store is not mistaken for an erasure.
#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>
#include <map>
#include <set>

#include "ArchiveStore/Storage/PackStore.h"
#include "ArchiveStore/Storage/RecoveryIndex.h"
#include "Foundation/SQLiteDatabase.h"
#include "MailArchiveTestSupport.h"

namespace vb {
namespace {

using namespace archivetest;
namespace fs = std::filesystem;

RetentionPolicy wormPolicy() {
  return RetentionPolicy({ComplianceRegime::swissGeBueV}, RetentionClass::businessCorrespondence(),
                         RetentionClass::builtIn(), false, true, 1000);
}

void runOnCatalog(const fs::path& archive, const std::string& statement) {
  SQLiteDatabase db((archive / "catalog.sqlite").string(), false, false, "test");
  db.run(statement);
}

// An archive with write-protected packs whose first pack was sealed by a rollover.
std::vector<std::pair<std::int64_t, std::string>> fillWormArchive(const fs::path& archiveFolder) {
  disableTimestamps();
  { auto created = MailArchive::create(archiveFolder, "Test", wormPolicy(), CompressionEffort::fast); }
  setManifestValue(archiveFolder, "maxPackBytes", 20000);
  MailArchive archive(archiveFolder);
  const std::int64_t folder = makeFolder(archive);
  std::vector<std::pair<std::int64_t, std::string>> stored;
  for (int i = 0; i < 3; ++i) {
    std::string raw = multipartMessage("worm-" + std::to_string(i), base64Body(12000, 80 + i));
    auto outcome = archive.ingest(source(raw), folder);
    EXPECT_EQ(outcome.kind, IngestOutcome::Kind::stored) << outcome.error;
    stored.emplace_back(outcome.id, raw);
  }
  EXPECT_GE(archive.catalog().currentPackID(), 2);
  archive.close();
  return stored;
}

TEST(DamagedArchive, AWriteProtectedArchiveOpensForWritingWhateverPackTheCatalogNames) {
  enum class Damage { currentPointsAtSealedPack, catalogLost };
  for (Damage damage : {Damage::currentPointsAtSealedPack, Damage::catalogLost}) {
    SCOPED_TRACE(static_cast<int>(damage));
    ScratchFolder scratch;
    auto stored = fillWormArchive(scratch.archive());
    ASSERT_TRUE(PackStore::isWriteProtected(scratch.archive() / "packs/00000001.pack"));
    if (damage == Damage::currentPointsAtSealedPack)
      runOnCatalog(scratch.archive(), "UPDATE meta SET value = '1' WHERE key = 'current_pack'");
    else
      for (const char* suffix : {"", "-wal", "-shm"})
        fs::remove(scratch.archive() / (std::string("catalog.sqlite") + suffix));

    if (damage == Damage::catalogLost) MailArchive::rebuildCatalogOf(scratch.archive());
    MailArchive archive(scratch.archive());
    ASSERT_FALSE(archive.isReadOnly());
    const std::int64_t current = archive.catalog().currentPackID();
    EXPECT_FALSE(PackStore::isWriteProtected(scratch.archive() / PackStore::packName(current)));
    const std::string raw = plainMessage("after-the-damage");
    auto outcome = archive.ingest(source(raw), makeFolder(archive));
    ASSERT_EQ(outcome.kind, IngestOutcome::Kind::stored) << outcome.error;
    EXPECT_EQ(archive.rawMessage(outcome.id), raw);
    for (const auto& [id, original] : stored) EXPECT_EQ(archive.rawMessage(id), original) << id;
  }
}

TEST(DamagedArchive, AReadNeverReturnsAnotherMessagesBytes) {
  for (CompressionEffort effort : {CompressionEffort::balanced, CompressionEffort::smallest}) {
    ScratchFolder scratch;
    std::vector<std::int64_t> ids;
    {
      auto archive = createArchive(scratch.archive(), effort);
      const std::int64_t folder = makeFolder(*archive);
      for (int i = 0; i < 3; ++i) ids.push_back(archive->ingest(source(plainMessage("m" + std::to_string(i))), folder).id);
      archive->close();
    }
    // Message 0 is pointed at message 1's record, the way one changed byte in the
    // offset or block-member column does.
    const std::string column = effort == CompressionEffort::smallest ? "block_member" : "pack_offset";
    runOnCatalog(scratch.archive(), "UPDATE message SET " + column + " = (SELECT " + column +
                                        " FROM message WHERE id = " + std::to_string(ids[1]) +
                                        ") WHERE id = " + std::to_string(ids[0]));
    MailArchive archive(scratch.archive(), true);
    try {
      archive.rawMessage(ids[0]);
      FAIL() << "another message's bytes were returned";
    } catch (const ArchiveError& e) {
      EXPECT_EQ(e.kind(), ArchiveError::Kind::contentMismatch);
      EXPECT_NE(std::string(e.what()).find("Message " + std::to_string(ids[0])), std::string::npos) << e.what();
    }
    EXPECT_EQ(archive.rawMessage(ids[1]), plainMessage("m1"));
  }
}

// A sealed pack loses its end while the archive has it mapped (a disk that drops pages, a
// truncation): the messages past the cut fail with a read error naming the pack, the
// program goes on, and the other messages still read.
TEST(DamagedArchive, APackCutShortUnderItsMappingFailsOnlyTheMessagesPastTheCut) {
  ScratchFolder scratch;
  const auto stored = fillWormArchive(scratch.archive());
  MailArchive archive(scratch.archive(), true);
  for (const auto& [id, original] : stored) ASSERT_EQ(archive.rawMessage(id), original) << id;
  const fs::path pack = scratch.archive() / "packs/00000001.pack";
  setImmutableFlag(pack, false);
  fs::permissions(pack, fs::perms::owner_write, fs::perm_options::add);
  fs::resize_file(pack, static_cast<std::uintmax_t>(::sysconf(_SC_PAGESIZE)));

  std::size_t unreadable = 0;
  for (const auto& [id, original] : stored) {
    try {
      EXPECT_EQ(archive.rawMessage(id), original) << id;
    } catch (const std::exception& e) {
      ++unreadable;
      EXPECT_EQ(std::string(e.what()), "cannot read " + pack.string() + ": Input/output error");
    }
  }
  EXPECT_GE(unreadable, 1u);
  EXPECT_LT(unreadable, stored.size());
}

// A rebuild that cannot read a pack (cut short, missing, or missing with its recovery
// index; a disk read error takes the same way) keeps a row for every message the journal
// records as stored, without the text and with the archived date the journal gives it,
// says how many in which pack and why, and a later rebuild with the pack whole again
// reads them.
TEST(DamagedArchive, ARebuildKeepsTheRowsOfMessagesItCannotRead) {
  struct Damage {
    const char* what;
    std::function<void(const fs::path&)> apply;
    std::string cause;
  };
  const std::vector<Damage> damages = {
      {"a pack cut short", [](const fs::path& pack) { fs::resize_file(pack, fs::file_size(pack) / 2); },
       "the pack file ends before the message"},
      {"a missing pack", [](const fs::path& pack) { fs::remove(pack); }, "the pack file is missing"},
      {"a missing pack and index",
       [](const fs::path& pack) {
         fs::remove(pack);
         fs::remove(RecoveryIndex::indexPath(pack));
       },
       "the pack file is missing"},
  };
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.what);
    ScratchFolder scratch;
    { auto created = createArchive(scratch.archive(), CompressionEffort::fast, true); }
    setManifestValue(scratch.archive(), "maxPackBytes", 20000);
    std::vector<std::pair<std::int64_t, std::string>> stored;
    {
      MailArchive archive(scratch.archive());
      const std::int64_t inbox = makeFolder(archive);
      for (int i = 0; i < 8; ++i) {
        const std::string raw = multipartMessage("part-" + std::to_string(i), base64Body(4000, 40 + i));
        stored.emplace_back(archive.ingest(source(raw), inbox).id, raw);
      }
      ASSERT_GE(archive.catalog().currentPackID(), 2) << "the first pack must be sealed";
      archive.close();
    }
    const fs::path pack = scratch.archive() / "packs/00000001.pack";
    const Bytes whole = fileio::readFile(pack);
    const Bytes index = fileio::readFile(RecoveryIndex::indexPath(pack));
    setImmutableFlag(pack, false);
    fs::permissions(pack, fs::perms::owner_write, fs::perm_options::add);
    damage.apply(pack);

    MailArchive archive(scratch.archive());
    std::map<std::int64_t, Date> archived;
    for (const AuditEntry& entry : journalEntries(archive))
      if (entry.action == AuditAction::messageIngested) archived[std::stoll(entry.details.at("id"))] = entry.timestamp;
    const auto expectArchivedDatesKept = [&] {
      for (const auto& [id, raw] : stored) {
        const std::optional<MessageRow> row = archive.catalog().message(id);
        ASSERT_TRUE(row) << id;
        EXPECT_EQ(row->ingestedAt.secondsSince1970, archived.at(id).secondsSince1970) << id;
      }
    };
    const MailArchive::RebuildProgress cut = archive.rebuildCatalog();
    EXPECT_GT(cut.recordsUnreadable, 0);
    EXPECT_LT(cut.recordsUnreadable, static_cast<std::int64_t>(stored.size()));
    EXPECT_EQ(archive.catalog().stats().messages, static_cast<std::int64_t>(stored.size()));
    const std::string counted = cut.recordsUnreadable == 1
                                    ? "1 message in packs/00000001.pack could not be read: "
                                    : std::to_string(cut.recordsUnreadable) +
                                          " messages in packs/00000001.pack could not be read: ";
    EXPECT_NE(joinedTexts(cut.remarks).find(counted + damage.cause), std::string::npos) << joinedTexts(cut.remarks);
    // Said once, with their cause: not as damaged recovery-index lines as well.
    EXPECT_EQ(cut.linesMended, 0) << joinedTexts(cut.remarks);
    expectArchivedDatesKept();
    archive.close();

    fileio::writeFileAtomically(pack, whole, 0600);
    fileio::writeFileAtomically(RecoveryIndex::indexPath(pack), index, 0600);
    const MailArchive::RebuildProgress restored = archive.rebuildCatalog();
    EXPECT_EQ(restored.recordsUnreadable, 0) << joinedTexts(restored.remarks);
    for (const auto& [id, raw] : stored) EXPECT_EQ(archive.rawMessage(id), raw) << id;
    expectArchivedDatesKept();
  }
}

// One changed digest in a catalog row: the message's own key opened under the master key,
// so the master key is not what the message is told to be wrong with.
TEST(DamagedArchive, AChangedDigestNamesTheMessageAndTheMismatchNotTheMasterKey) {
  ScratchFolder scratch;
  std::vector<std::int64_t> ids;
  {
    auto archive = createArchive(scratch.archive(), CompressionEffort::balanced, true);
    const std::int64_t folder = makeFolder(*archive);
    for (int i = 0; i < 3; ++i) ids.push_back(archive->ingest(source(plainMessage("m" + std::to_string(i))), folder).id);
    archive->close();
  }
  runOnCatalog(scratch.archive(), "UPDATE message SET sha256 = '" + std::string(64, 'a') + "' WHERE id = " +
                                      std::to_string(ids[0]));
  MailArchive archive(scratch.archive(), true);
  try {
    archive.rawMessage(ids[0]);
    FAIL() << "a record was read under another digest";
  } catch (const ArchiveError& e) {
    EXPECT_EQ(e.kind(), ArchiveError::Kind::contentMismatch);
    const std::string text = e.what();
    EXPECT_NE(text.find("Message " + std::to_string(ids[0]) + " could not be opened"), std::string::npos) << text;
    EXPECT_NE(text.find("00000001.pack"), std::string::npos) << text;
    EXPECT_EQ(text.find("does not match the keys"), std::string::npos) << text;
  }
  EXPECT_EQ(archive.rawMessage(ids[1]), plainMessage("m1"));
}

// A blob whose recipe cannot be read (a key missing or of the wrong type) fails every read
// with the recipe's fault, even where the attachment row expects no length to check against:
// the decoded bytes are never handed out as the encoded text.
TEST(DamagedArchive, AnUnreadableRecipeFailsTheReadNamingTheBlob) {
  struct Damage {
    const char* recipe;
    const char* fault;
  };
  for (const Damage& damage : {Damage{R"({"usesCRLF":true})", "recipe lacks lineLength"},
                               Damage{R"({"lineLength":"76","usesCRLF":true,"trailingNewline":true,)"
                                      R"("leadingWhitespace":""})",
                                      "lineLength is not a number"}}) {
    SCOPED_TRACE(damage.recipe);
    ScratchFolder scratch;
    const std::string raw = multipartMessage("recipe", base64Body(6000, 7));
    std::int64_t id = 0;
    {
      auto archive = createArchive(scratch.archive());
      id = archive->ingest(source(raw), makeFolder(*archive)).id;
      archive->close();
    }
    std::string hash;
    {
      SQLiteDatabase db((scratch.archive() / "catalog.sqlite").string(), false, false, "test");
      hash = db.scalar("SELECT hash FROM blob WHERE recipe IS NOT NULL").stringValue().value_or("");
      db.run("UPDATE blob SET recipe = ?", {std::string(damage.recipe)});
    }
    ASSERT_EQ(hash.size(), 64u) << "the attachment was stored with a recipe";
    MailArchive archive(scratch.archive(), true);
    const auto expectFault = [&](const std::function<Bytes()>& read, const std::string& what) {
      SCOPED_TRACE(what);
      try {
        read();
        FAIL() << "the blob was handed out without its recipe";
      } catch (const PackError& e) {
        EXPECT_EQ(e.kind, PackError::Kind::corruptRecord);
        const std::string text = e.what();
        EXPECT_NE(text.find("blob " + hash.substr(0, 12)), std::string::npos) << text;
        EXPECT_NE(text.find(damage.fault), std::string::npos) << text;
      }
    };
    AttachmentRow row = archive.catalog().attachments(id).at(0);
    expectFault([&] { return archive.rawMessage(id); }, "message");
    expectFault([&] { return archive.attachmentData(row); }, "attachment");
    row.sizeEncoded = 0;
    expectFault([&] { return archive.attachmentData(row); }, "attachment without an expected length");
  }
}

// A key row that is gone, or the page that holds it damaged: neither is called an
// erasure, and neither shows SQLite's words.
TEST(DamagedArchive, AMissingContentKeyIsNotCalledAnErasure) {
  for (const bool pageDamaged : {false, true}) {
    SCOPED_TRACE(pageDamaged ? "page damaged" : "row deleted");
    ScratchFolder scratch;
    std::int64_t id = 0;
    {
      auto archive = createArchive(scratch.archive(), CompressionEffort::balanced, true);
      id = archive->ingest(source(plainMessage("secret")), makeFolder(*archive)).id;
      archive->close();
    }
    const fs::path store = scratch.archive() / "keys/content-keys.sqlite";
    std::int64_t pageSize = 0;
    std::int64_t keyPage = 0;
    {
      SQLiteDatabase keys(store.string(), false, false, "test");
      if (!pageDamaged) keys.run("DELETE FROM content_key WHERE message_id = ?", {id});
      pageSize = keys.scalar("PRAGMA page_size").intValue().value();
      keyPage = keys.scalar("SELECT rootpage FROM sqlite_master WHERE name = 'content_key'").intValue().value();
    }
    if (pageDamaged) {
      Bytes bytes = fileio::readFile(store);
      bytes[static_cast<std::size_t>((keyPage - 1) * pageSize)] = '\x00';  // no valid page type
      fileio::writeFileAtomically(store, bytes, 0600);
    }
    // Read-only: a store without the newest message's key is not opened for writing.
    MailArchive archive(scratch.archive(), true);
    try {
      archive.rawMessage(id);
      FAIL() << "a message without its key was read";
    } catch (const ArchiveError& e) {
      EXPECT_EQ(e.kind(), ArchiveError::Kind::keyUnreadable);
      const std::string text = e.what();
      EXPECT_EQ(text.find("was erased"), std::string::npos) << text;
      EXPECT_EQ(text.find("SQL"), std::string::npos) << text;
    }
  }
}

// One flipped byte in the key store's index over the attachment keys hides a key that is
// there; a key row that is gone is damage too, since no erasure took it. Neither is called
// an erasure, and a rebuild loses neither message: the first comes back whole, the second
// as a row that waits for the key store to be restored.
TEST(DamagedArchive, AnAttachmentKeyTheIndexHidesOrTheStoreLostIsDamageAndARebuildKeepsTheMessage) {
  ScratchFolder scratch;
  const std::string raw = multipartMessage("Intact", base64Body(9000, 21), "plan.pdf");
  std::int64_t id = 0;
  std::string blobHash;
  {
    auto archive = createArchive(scratch.archive(), CompressionEffort::balanced, true);
    id = archive->ingest(source(raw), makeFolder(*archive)).id;
    blobHash = archive->catalog().blobReferences(id).at(0).hash;
    archive->close();
  }
  const fs::path store = scratch.archive() / "keys/content-keys.sqlite";
  {
    SQLiteDatabase keys(store.string(), false, false, "test");
    keys.execute("PRAGMA wal_checkpoint(TRUNCATE)");
    const std::int64_t pageSize = keys.scalar("PRAGMA page_size").intValue().value();
    const std::int64_t root =
        keys.scalar("SELECT rootpage FROM sqlite_master WHERE name = 'sqlite_autoindex_blob_key_1'").intValue().value();
    std::string bytes = fileio::readFile(store);
    const std::size_t inIndex = bytes.find(blobHash, static_cast<std::size_t>((root - 1) * pageSize));
    ASSERT_LT(inIndex, static_cast<std::size_t>(root * pageSize));
    bytes[inIndex + 10] ^= 0x01;
    fileio::writeFileAtomically(store, bytes, 0600);
  }
  {
    MailArchive archive(scratch.archive());
    EXPECT_EQ(archive.rawMessage(id), raw);
    const MailArchive::RebuildProgress p = archive.rebuildCatalog();
    EXPECT_EQ(p.messages, 1);
    EXPECT_EQ(p.skipped, 0) << p.note;
    EXPECT_EQ(archive.rawMessage(id), raw);
    EXPECT_FALSE(archive.attachmentData(archive.catalog().attachments(id).at(0)).empty());
  }

  {
    SQLiteDatabase keys(store.string(), false, false, "test");
    keys.execute("REINDEX blob_key");
    keys.run("DELETE FROM blob_key WHERE hash = ?", {blobHash});
  }
  MailArchive archive(scratch.archive());
  const auto expectDamageNamed = [&] {
    try {
      archive.rawMessage(id);
      FAIL() << "a message without its attachment's key was read";
    } catch (const ArchiveError& e) {
      EXPECT_EQ(e.kind(), ArchiveError::Kind::keyUnreadable);
      const std::string text = e.what();
      EXPECT_EQ(text.find("was erased"), std::string::npos) << text;
      EXPECT_NE(text.find("merge a backup of this archive\u2019s key store"), std::string::npos) << text;
    }
  };
  expectDamageNamed();
  const MailArchive::RebuildProgress p = archive.rebuildCatalog();
  EXPECT_EQ(p.messages, 1);
  EXPECT_EQ(p.keysUnreadable, 1);
  EXPECT_NE(joinedTexts(p.remarks).find("were not erased"), std::string::npos) << joinedTexts(p.remarks);
  const std::optional<MessageRow> kept = archive.catalog().message(id);
  ASSERT_TRUE(kept);
  EXPECT_FALSE(kept->erased);
  expectDamageNamed();
}

// Big-endian numbers of an SQLite page.
std::uint32_t bigEndian(const std::string& bytes, std::size_t at, int width) {
  std::uint32_t value = 0;
  for (int i = 0; i < width; ++i) value = value << 8 | static_cast<std::uint8_t>(bytes[at + i]);
  return value;
}

// A key store with a damaged page, and an index entry that leads to another row, is
// repaired by the next writable open into a new file (the damaged one stays beside it):
// no new key is written into the damaged file. The keys the page held are lost; the
// archive stays usable (it names them, takes new mail, and a rebuild keeps their rows
// without text), and a backup of the store merged into it brings every one of them back,
// with the messages stored since: nothing is lost by following the archive's advice.
TEST(DamagedArchive, ADamagedKeyPageIsRepairedAtOpenAndAMergedBackupLosesNothing) {
  ScratchFolder scratch;
  std::vector<std::pair<std::int64_t, std::string>> stored;
  std::vector<std::string> blobHashes;
  {
    auto archive = createArchive(scratch.archive(), CompressionEffort::fast, true);
    const std::int64_t folder = makeFolder(*archive);
    for (int i = 0; i < 3; ++i) {
      const std::string raw = multipartMessage("Attached " + std::to_string(i), base64Body(9000, 40 + i));
      stored.emplace_back(archive->ingest(source(raw), folder).id, raw);
      blobHashes.push_back(archive->catalog().blobReferences(stored.back().first).at(0).hash);
    }
    // Enough message keys for the table to span three pages.
    for (int i = 0; i < 110; ++i) {
      const std::string raw = plainMessage("m" + std::to_string(i));
      stored.emplace_back(archive->ingest(source(raw), folder).id, raw);
    }
    archive->close();
  }
  const fs::path store = scratch.archive() / "keys/content-keys.sqlite";
  const fs::path backup = scratch.path() / "content-keys.backup";
  std::int64_t pageSize = 0, keyRoot = 0, indexRoot = 0;
  {
    SQLiteDatabase keys(store.string(), false, false, "test");
    keys.execute("PRAGMA wal_checkpoint(TRUNCATE)");
    pageSize = keys.scalar("PRAGMA page_size").intValue().value();
    keyRoot = keys.scalar("SELECT rootpage FROM sqlite_master WHERE name = 'content_key'").intValue().value();
    indexRoot =
        keys.scalar("SELECT rootpage FROM sqlite_master WHERE name = 'sqlite_autoindex_blob_key_1'").intValue().value();
    ASSERT_EQ(keys.scalar("SELECT rowid FROM blob_key WHERE hash = ?", {blobHashes[1]}).intValue(), 2);
    ASSERT_EQ(keys.scalar("SELECT rowid FROM blob_key WHERE hash = ?", {blobHashes[2]}).intValue(), 3);
  }
  fs::copy_file(store, backup);
  {
    std::string bytes = fileio::readFile(store);
    // A leaf in the middle of the message keys' table, wiped.
    const std::size_t root = static_cast<std::size_t>((keyRoot - 1) * pageSize);
    ASSERT_EQ(bytes[root], 0x05) << "the table fits on one page";
    const std::uint32_t cells = bigEndian(bytes, root + 3, 2);
    const std::uint32_t cell = bigEndian(bytes, root + 12 + 2 * (cells / 2), 2);
    const std::uint32_t leaf = bigEndian(bytes, root + cell, 4);
    std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>((leaf - 1) * pageSize), pageSize, '\xff');
    // The index entry of the second attachment's key names the third one's row.
    const auto index = static_cast<std::size_t>((indexRoot - 1) * pageSize);
    const std::size_t entry = bytes.find(blobHashes[1], index);
    ASSERT_LT(entry, index + pageSize);
    ASSERT_EQ(bytes[entry + 64], 2);
    bytes[entry + 64] = 3;
    fileio::writeFileAtomically(store, bytes, 0600);
  }

  const auto readEvery = [&](MailArchive& archive) {
    std::set<std::int64_t> unreadable;
    for (const auto& [id, raw] : stored) {
      try {
        EXPECT_EQ(archive.rawMessage(id), raw) << id;
      } catch (const ArchiveError& e) {
        EXPECT_EQ(e.kind(), ArchiveError::Kind::keyUnreadable) << e.what();
        EXPECT_NE(std::string(e.what()).find("merge a backup of this archive\u2019s key store"), std::string::npos)
            << e.what();
        unreadable.insert(id);
      }
    }
    return unreadable;
  };
  MailArchive archive(scratch.archive());
  const std::string notices = joinedLines(archive.interruptedOperationNotices());
  EXPECT_NE(notices.find("has been repaired"), std::string::npos) << notices;
  EXPECT_NE(notices.find("Merge Key Store Backup"), std::string::npos) << notices;
  std::size_t keptAside = 0;
  for (const auto& entry : fs::directory_iterator(store.parent_path()))
    keptAside += entry.path().filename().string().starts_with("content-keys.sqlite.damaged-");
  EXPECT_EQ(keptAside, 1u);
  const std::set<std::int64_t> lost = readEvery(archive);
  ASSERT_GT(lost.size(), 20u);
  EXPECT_NE(notices.find("lacks the content keys of " + std::to_string(lost.size()) + " encrypted messages"),
            std::string::npos)
      << notices;

  // New mail goes on into the repaired store.
  const std::int64_t inbox = makeFolder(archive);
  for (int i = 0; i < 9; ++i) {
    const std::string raw = plainMessage("since " + std::to_string(i));
    const IngestOutcome outcome = archive.ingest(source(raw), inbox);
    ASSERT_EQ(outcome.kind, IngestOutcome::Kind::stored) << outcome.error;
    stored.emplace_back(outcome.id, raw);
  }
  const MailArchive::RebuildProgress p = archive.rebuildCatalog();
  EXPECT_EQ(archive.catalog().stats().messages, static_cast<std::int64_t>(stored.size()));
  EXPECT_EQ(p.skipped, 0) << p.note.text();
  EXPECT_EQ(p.keysUnreadable, static_cast<std::int64_t>(lost.size()));
  const std::string remarks = joinedTexts(p.remarks);
  EXPECT_NE(remarks.find("merge a backup of this archive\u2019s key store"), std::string::npos) << remarks;
  EXPECT_NE(remarks.find("damaged: " + std::to_string(*lost.begin()) + ", "), std::string::npos) << remarks;
  EXPECT_NE(remarks.find("(" + std::to_string(lost.size()) + " in all)"), std::string::npos) << remarks;
  EXPECT_EQ(remarks.find("malformed"), std::string::npos) << remarks;
  EXPECT_EQ(readEvery(archive), lost);

  const MailArchive::KeyStoreMerge merged = archive.mergeKeyStoreBackup(backup);
  EXPECT_EQ(merged.messageKeys, static_cast<std::int64_t>(lost.size()));
  EXPECT_EQ(std::set<std::int64_t>(merged.readableAgain.begin(), merged.readableAgain.end()), lost);
  ASSERT_TRUE(merged.rebuilt) << "the rows kept without their text get it back";
  EXPECT_EQ(merged.rebuilt->keysUnreadable, 0);
  EXPECT_TRUE(readEvery(archive).empty());
  EXPECT_EQ(archive.catalog().stats().messages, static_cast<std::int64_t>(stored.size()));
}

// Keys lost from the store, nothing erased: a rebuild keeps two messages without their
// text, one of them with its own attachment, whose key no row then needs. Merging a backup
// brings back every key a kept message needs, the attachment's too, and says exactly which
// messages can be read again; a backup without one of them says that one still cannot.
TEST(DamagedArchive, AKeyMergeAfterARebuildLeavesNoKeyOutThatAKeptMessageNeeds) {
  struct Backup {
    const char* what;
    bool lacksTheOwnersKey;  // the backup lacks the key of the message with its own attachment
  };
  for (const Backup& b : {Backup{"the backup holds every key", false}, Backup{"the backup lacks one message's key", true}}) {
    SCOPED_TRACE(b.what);
    ScratchFolder scratch;
    const std::string shared = base64Body(9000, 51);
    std::map<std::int64_t, std::string> raws;
    std::int64_t sharer = 0, owner = 0;
    std::string ownHash;
    {
      auto archive = createArchive(scratch.archive(), CompressionEffort::fast, true);
      const std::int64_t inbox = makeFolder(*archive);
      for (const std::string& raw : {multipartMessage("A", shared), multipartMessage("B", shared),
                                     multipartMessage("C", base64Body(9000, 52), "own.pdf")})
        raws[archive->ingest(source(raw), inbox).id] = raw;
      sharer = std::next(raws.begin())->first;
      owner = raws.rbegin()->first;
      ownHash = archive->catalog().blobReferences(owner).at(0).hash;
      archive->close();
    }
    const fs::path store = scratch.archive() / "keys/content-keys.sqlite";
    const fs::path backup = scratch.path() / "content-keys-backup.sqlite";
    fs::copy_file(store, backup);
    {
      SQLiteDatabase keys(store.string(), false, false, "test");
      keys.run("DELETE FROM content_key WHERE message_id IN (?, ?)", {sharer, owner});
      keys.run("DELETE FROM blob_key WHERE hash = ?", {ownHash});
    }
    if (b.lacksTheOwnersKey)
      SQLiteDatabase(backup.string(), false, false, "test").run("DELETE FROM content_key WHERE message_id = ?", {owner});
    MailArchive archive(scratch.archive());
    ASSERT_EQ(archive.rebuildCatalog().keysUnreadable, 2);

    const MailArchive::KeyStoreMerge merged = archive.mergeKeyStoreBackup(backup);
    EXPECT_EQ(merged.erasedLeftOut, 0);
    EXPECT_EQ(merged.attachmentKeysLeftOut, 0);
    EXPECT_EQ(merged.attachmentKeys, 1) << "the attachment's key of a message kept without its text";
    EXPECT_FALSE(archive.keys().wrappedForms({}, {ownHash}).empty());
    EXPECT_EQ(archive.rawMessage(sharer), raws[sharer]);
    if (b.lacksTheOwnersKey) {
      EXPECT_EQ(merged.messageKeys, 1);
      EXPECT_EQ(merged.readableAgain, std::vector<std::int64_t>{sharer});
      EXPECT_EQ(merged.stillWithoutText, std::vector<std::int64_t>{owner});
      expectRefusal<ArchiveError>([&] { archive.rawMessage(owner); }, ArchiveError::Kind::keyUnreadable);
    } else {
      EXPECT_EQ(merged.messageKeys, 2);
      EXPECT_EQ(merged.readableAgain, (std::vector<std::int64_t>{sharer, owner}));
      EXPECT_TRUE(merged.stillWithoutText.empty());
      EXPECT_EQ(archive.rawMessage(owner), raws[owner]);
      EXPECT_EQ(archive.attachmentData(archive.catalog().attachments(owner).at(0)).size(), 9000u);
    }
    // A second merge of the same backup adds nothing and still names what cannot be read.
    const MailArchive::KeyStoreMerge again = archive.mergeKeyStoreBackup(backup);
    EXPECT_EQ(again.messageKeys + again.attachmentKeys, 0);
    EXPECT_EQ(again.stillWithoutText, merged.stillWithoutText);
  }
}

// A key merge stopped during its rebuild has put the key in, and the row is still without
// its text: merging again finishes the rebuild rather than saying the key is missing.
TEST(DamagedArchive, AKeyMergeStoppedDuringItsRebuildIsFinishedByTheNextMerge) {
  ScratchFolder scratch;
  const std::string raw = plainMessage("Stopped merge");
  std::int64_t id = 0;
  {
    auto archive = createArchive(scratch.archive(), CompressionEffort::fast, true);
    const std::int64_t inbox = makeFolder(*archive);
    id = archive->ingest(source(raw), inbox).id;
    archive->ingest(source(plainMessage("Its key stays")), inbox);
    archive->close();
  }
  const fs::path store = scratch.archive() / "keys/content-keys.sqlite";
  const fs::path backup = scratch.path() / "content-keys-backup.sqlite";
  fs::copy_file(store, backup);
  SQLiteDatabase(store.string(), false, false, "test").run("DELETE FROM content_key WHERE message_id = ?", {id});
  ASSERT_EQ(MailArchive(scratch.archive()).rebuildCatalog().keysUnreadable, 1);
  {
    SQLiteDatabase keys(store.string(), false, false, "test");
    keys.run("ATTACH DATABASE ? AS backup", {backup.string()});
    keys.run("INSERT INTO content_key SELECT * FROM backup.content_key WHERE message_id = ?", {id});
  }
  MailArchive archive(scratch.archive());
  const MailArchive::KeyStoreMerge merged = archive.mergeKeyStoreBackup(backup);
  EXPECT_EQ(merged.messageKeys, 0);
  ASSERT_TRUE(merged.rebuilt);
  EXPECT_TRUE(merged.stillWithoutText.empty());
  EXPECT_EQ(archive.rawMessage(id), raw);
}

// Catalog and key store both lost: merged before the rebuild, the backup's attachment keys
// all come in, for no catalog can yet say which messages use them.
TEST(DamagedArchive, AKeyMergeWithoutTheCatalogKeepsEveryAttachmentKey) {
  ScratchFolder scratch;
  const std::string raw = multipartMessage("Both lost", base64Body(9000, 71));
  std::int64_t id = 0;
  {
    auto archive = createArchive(scratch.archive(), CompressionEffort::fast, true);
    id = archive->ingest(source(raw), makeFolder(*archive)).id;
    archive->close();
  }
  const fs::path backup = scratch.path() / "content-keys-backup.sqlite";
  fs::copy_file(scratch.archive() / "keys/content-keys.sqlite", backup);
  for (const char* name : {"catalog.sqlite", "keys/content-keys.sqlite"})
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(scratch.archive() / (std::string(name) + suffix));
  const MailArchive::KeyStoreMerge merged = MailArchive::mergeKeyStoreBackupOf(scratch.archive(), backup);
  EXPECT_EQ(merged.attachmentKeysLeftOut, 0);
  EXPECT_EQ(merged.attachmentKeys, 1);
  ASSERT_TRUE(merged.rebuilt);
  EXPECT_EQ(merged.rebuilt->keysUnreadable, 0);
  MailArchive archive(scratch.archive());
  EXPECT_EQ(archive.rawMessage(id), raw);
}

// A key-store repair stopped right after it set the damaged store aside leaves no store:
// the refusal names the file that still holds the keys, and merging it, as the refusal
// says, brings every message back.
TEST(DamagedArchive, AKeyRepairStoppedAfterSettingTheStoreAsideNamesTheKeptFile) {
  ScratchFolder scratch;
  const std::string raw = multipartMessage("Kept aside", base64Body(9000, 61));
  std::int64_t id = 0;
  {
    auto archive = createArchive(scratch.archive(), CompressionEffort::fast, true);
    id = archive->ingest(source(raw), makeFolder(*archive)).id;
    archive->close();
  }
  const std::string asideName = "content-keys.sqlite.damaged-2026-03-05T14-07-09Z";
  fs::rename(scratch.archive() / "keys/content-keys.sqlite", scratch.archive() / "keys" / asideName);
  try {
    MailArchive archive(scratch.archive());
    FAIL() << "opened for writing without its key store";
  } catch (const ArchiveError& e) {
    EXPECT_EQ(e.kind(), ArchiveError::Kind::keyStoreLost);
    EXPECT_NE(std::string(e.what()).find("set that store aside as keys/" + asideName), std::string::npos) << e.what();
  }
  const MailArchive::KeyStoreMerge merged =
      MailArchive::mergeKeyStoreBackupOf(scratch.archive(), scratch.archive() / "keys" / asideName);
  EXPECT_EQ(merged.messageKeys, 1);
  EXPECT_EQ(merged.attachmentKeys, 1);
  MailArchive archive(scratch.archive());
  EXPECT_EQ(archive.rawMessage(id), raw);
}

TEST(DamagedArchive, TemporaryFilesOfAKilledWriteGoAtTheNextWritableOpen) {
  ScratchFolder scratch;
  { auto created = createArchive(scratch.archive()); }
  const fs::path archiveFolder = scratch.archive();
  const std::vector<fs::path> leftovers = {archiveFolder / "archive.json.tmp-0123456789abcdef",
                                           archiveFolder / "chain/seals/00000009.seal.json.tmp-00000000deadbeef",
                                           archiveFolder / "keys/seal.key.tmp-fedcba9876543210"};
  const fs::path unrelated = archiveFolder / "keys/notes.tmp-1";
  for (const fs::path& file : leftovers) fileio::writeFileAtomically(file, "seed or manifest text", 0600);
  fileio::writeFileAtomically(unrelated, "kept", 0600);

  { MailArchive readOnly(archiveFolder, true); }
  for (const fs::path& file : leftovers) EXPECT_TRUE(fs::exists(file)) << "a read-only open removed " << file;
  { MailArchive writable(archiveFolder); }
  for (const fs::path& file : leftovers) EXPECT_FALSE(fs::exists(file)) << file;
  EXPECT_TRUE(fs::exists(unrelated));
}

TEST(DamagedArchive, ACatalogThatCannotBeOpenedIsRebuiltWithoutOpeningIt) {
  ScratchFolder scratch;
  std::vector<std::pair<std::int64_t, std::string>> stored;
  {
    auto archive = createArchive(scratch.archive());
    const std::int64_t folder = makeFolder(*archive);
    for (int i = 0; i < 4; ++i) {
      std::string raw = plainMessage("kept-" + std::to_string(i));
      stored.emplace_back(archive->ingest(source(raw), folder).id, raw);
    }
    archive->close();
  }
  // The first page (the database header) overwritten: SQLite refuses the file.
  {
    const fs::path catalog = scratch.archive() / "catalog.sqlite";
    std::string bytes = fileio::readFile(catalog);
    for (std::size_t i = 0; i < 100 && i < bytes.size(); ++i) bytes[i] = '\x5a';
    fileio::writeFileAtomically(catalog, bytes, 0644);
  }
  try {
    MailArchive{scratch.archive()};
    ADD_FAILURE() << "a damaged catalog opened";
  } catch (const ArchiveError& e) {
    EXPECT_EQ(e.kind(), ArchiveError::Kind::catalogDamaged);
  }

  MailArchive::RebuildProgress result = MailArchive::rebuildCatalogOf(scratch.archive());
  EXPECT_EQ(result.messages, 4);
  MailArchive archive(scratch.archive());
  for (const auto& [id, raw] : stored) EXPECT_EQ(archive.rawMessage(id), raw) << id;
  bool keptAside = false;
  for (const auto& entry : fs::directory_iterator(scratch.archive()))
    if (entry.path().filename().string().starts_with("catalog.sqlite.broken-")) keptAside = true;
  EXPECT_TRUE(keptAside) << "the damaged catalog was not kept";
}

TEST(DamagedArchive, ARebuildCountsAndJournalsRecoveryLinesItCannotRead) {
  ScratchFolder scratch;
  std::vector<std::pair<std::int64_t, std::string>> stored;
  {
    auto archive = createArchive(scratch.archive());
    const std::int64_t folder = makeFolder(*archive);
    for (int i = 0; i < 3; ++i) {
      std::string raw = plainMessage("line-" + std::to_string(i));
      stored.emplace_back(archive->ingest(source(raw), folder).id, raw);
    }
    archive->close();
  }
  // The middle message's line loses its offset, as one flipped byte can do.
  const fs::path index = scratch.archive() / "packs/00000001.idx";
  std::string lines = fileio::readFile(index);
  const std::size_t second = lines.find('\n', lines.find('\n') + 1) + 1;
  lines[lines.find('\t', second) + 1] = 'x';
  fileio::writeFileAtomically(index, lines, 0644);

  MailArchive archive(scratch.archive());
  MailArchive::RebuildProgress result = archive.rebuildCatalog();
  EXPECT_EQ(result.unreadableLines, 1);
  // The record the damaged line named is found from the pack's own record headers, and
  // counts among the messages restored.
  EXPECT_EQ(result.recoveredWithoutLine, 1);
  EXPECT_EQ(result.messages, 3);
  for (const auto& [id, raw] : stored) EXPECT_EQ(archive.rawMessage(id), raw);
  EXPECT_NE(joinedTexts(result.remarks).find("1 recovery-index lines were damaged"), std::string::npos)
      << joinedTexts(result.remarks);
  std::optional<AuditEntry> finished;
  for (const AuditEntry& e : journalEntries(archive))
    if (e.details.count("action") && e.details.at("action") == "rebuild finished") finished = e;
  ASSERT_TRUE(finished);
  EXPECT_EQ(finished->details.at("unreadable_lines"), "1");
  EXPECT_EQ(finished->details.at("recovered_without_line"), "1");
}

}  // namespace
}  // namespace vb
