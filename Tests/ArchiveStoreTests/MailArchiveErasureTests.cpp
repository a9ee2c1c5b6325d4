// Erasure by destroying a message's content key, proven from outside: no search finds the
// message, its key bytes are in no file of the key store, its record cannot be read.
#include <gtest/gtest.h>

#include <set>

#include "ArchiveStore/Search/SearchStatement.h"
#include "ArchiveStore/Storage/ContentKeyStore.h"
#include "Foundation/FileIO.h"
#include "Foundation/SQLiteDatabase.h"
#include "Foundation/TestPoint.h"
#include "RecordsManagementFixture.h"
#include "Support/ScratchFolder.h"
#include "Support/SmallDisk.h"

namespace vb {
namespace {

using namespace archivetest;
namespace fs = std::filesystem;

class ErasureTest : public RecordsManagementTest {
 protected:
  fs::path keyDatabase() const { return scratch_.archive() / "keys" / "content-keys.sqlite"; }

  // The wrapped key as the key store holds it, read through a connection of our own.
  Bytes wrappedKey(const std::string& table, const std::string& column, const SQLBindable& key) {
    SQLiteDatabase db(keyDatabase().string(), true, false, "test");
    return db.scalar("SELECT wrapped FROM " + table + " WHERE " + column + " = ?", {key}).dataValue().value_or("");
  }

  bool anyKeyFileHolds(const Bytes& needle) {
    for (const auto& entry : fs::directory_iterator(keyDatabase().parent_path()))
      if (entry.is_regular_file() && fileio::readFile(entry.path()).find(needle) != std::string::npos) return true;
    return false;
  }

  std::int64_t searchHits(const std::string& text) {
    SearchQuery query;
    query.text = text;
    query.includeErased = true;
    SearchStatement s = SearchStatement::build(query, archive_->catalog().supportsFTS(),
                                               archive_->catalog().supportsHeaderIndex(), Date::now());
    return archive_->catalog().selectValue(s.countSQL(), s.parameters()).intValue().value_or(-1);
  }

  // Makes the erasure register's first page unreadable, as a damaged disk block would.
  void damageErasureRegister() {
    SQLiteDatabase keys(keyDatabase().string(), false, false, "test");
    keys.execute("PRAGMA wal_checkpoint(TRUNCATE)");
    const std::int64_t pageSize = keys.scalar("PRAGMA page_size").intValue().value();
    const std::int64_t root = keys.scalar("SELECT rootpage FROM sqlite_master WHERE name = 'erasure'").intValue().value();
    Bytes bytes = fileio::readFile(keyDatabase());
    bytes[static_cast<std::size_t>((root - 1) * pageSize)] = '\x00';  // no valid page type
    fileio::writeFileAtomically(keyDatabase(), bytes, 0600);
  }

  std::int64_t refcount(std::int64_t blobID) {
    return archive_->catalog().selectValue("SELECT refcount FROM blob WHERE id = ?", {blobID}).intValue().value_or(-1);
  }
};

TEST_F(ErasureTest, TheErasedMessageCannotBeFoundReadOrDecrypted) {
  const std::int64_t id =
      store(multipartMessage("Quokkazebra merger", base64Body(9000, 11), "plan.pdf"));
  const std::int64_t other = store(plainMessage("Kept"));
  const std::string digest = row(id).sha256;
  ASSERT_EQ(searchHits("quokkazebra"), 1);
  const std::vector<AttachmentRow> attachments = archive_->catalog().attachments(id);
  ASSERT_EQ(attachments.size(), 1u);
  ASSERT_TRUE(attachments[0].blobID);
  const std::string blobHash = archive_->catalog().blobReferences(id).at(0).hash;
  const Bytes messageKey = wrappedKey("content_key", "message_id", id);
  const Bytes blobKey = wrappedKey("blob_key", "hash", blobHash);
  ASSERT_EQ(messageKey.size(), 60u);
  ASSERT_FALSE(blobKey.empty());
  ASSERT_TRUE(anyKeyFileHolds(messageKey));

  archive_->eraseMessage(id, "GDPR Art. 17", "Data protection officer");

  EXPECT_EQ(searchHits("quokkazebra"), 0);
  EXPECT_EQ(searchHits("merger"), 0);
  EXPECT_FALSE(anyKeyFileHolds(messageKey));
  EXPECT_FALSE(anyKeyFileHolds(blobKey));
  expectRefusal<ArchiveError>([&] { archive_->rawMessage(id); }, ArchiveError::Kind::erased);
  expectRefusal<ArchiveError>([&] { archive_->attachmentData(attachments[0]); }, ArchiveError::Kind::erased);
  EXPECT_EQ(archive_->rawMessage(other), plainMessage("Kept"));

  const MessageRow erased = row(id);
  EXPECT_TRUE(erased.erased);
  EXPECT_EQ(erased.subject, "[erased]");
  EXPECT_EQ(erased.participants, "");
  EXPECT_EQ(erased.erasureReason, "GDPR Art. 17");
  EXPECT_EQ(erased.sha256, digest);
  EXPECT_TRUE(archive_->keys().isErased(id));
  EXPECT_EQ(archive_->keys().erasures().back().requester, "Data protection officer");

  // The message is named before anything is destroyed, and the erasure confirmed after.
  const std::vector<AuditEntry> erasures = entries(AuditAction::messageErased);
  ASSERT_EQ(erasures.size(), 2u);
  EXPECT_EQ(erasures[0].subject, digest);
  EXPECT_EQ(erasures[0].details, (AuditEntry::Details{{"action", "erasure started"},
                                                       {"id", std::to_string(id)},
                                                       {"reason", "GDPR Art. 17"},
                                                       {"requester", "Data protection officer"},
                                                       {"method", "crypto-shredding (AES-256-GCM key destroyed)"}}));
  EXPECT_EQ(erasures[1].subject, digest);
  EXPECT_EQ(erasures[1].details, (AuditEntry::Details{{"id", std::to_string(id)},
                                                       {"reason", "GDPR Art. 17"},
                                                       {"requester", "Data protection officer"},
                                                       {"method", "crypto-shredding (AES-256-GCM key destroyed)"},
                                                       {"attachments_erased", "1"},
                                                       {"intent_seq", std::to_string(erasures[0].seq)}}));
  EXPECT_FALSE(archive_->catalog().metaValue("pending_erasure"));
  EXPECT_EQ(lastAction(), AuditAction::chainSealed);
}

TEST_F(ErasureTest, ASecondErasureIsRefusedAndNeverReleasesASharedBlobAgain) {
  const std::string attachment = base64Body(9000, 12);
  const std::int64_t first = store(multipartMessage("First", attachment));
  const std::int64_t second = store(multipartMessage("Second", attachment));
  const AttachmentRow kept = archive_->catalog().attachments(second).at(0);
  ASSERT_EQ(refcount(*kept.blobID), 2);

  archive_->eraseMessage(first, "request", "anna");
  EXPECT_EQ(entries(AuditAction::messageErased).back().details.at("attachments_erased"), "0");
  EXPECT_EQ(refcount(*kept.blobID), 1);

  // Without the refusal this would drop the count to 0 and destroy the key the second
  // message still needs.
  expectRefusal<ArchiveError>([&] { archive_->eraseMessage(first, "again", "anna"); }, ArchiveError::Kind::erased);
  expectRefusal<ArchiveError>([&] { archive_->shredContent(first, "again", "anna"); }, ArchiveError::Kind::erased);
  EXPECT_EQ(refcount(*kept.blobID), 1);
  EXPECT_EQ(entries(AuditAction::messageErased).size(), 2u);
  EXPECT_FALSE(archive_->attachmentData(kept).empty());

  EXPECT_EQ(archive_->shredContent(second, "last user", "anna"), 1);
  expectRefusal<ArchiveError>([&] { archive_->attachmentData(kept); }, ArchiveError::Kind::erased);
  // The attachment itself went with its last user.
  expectRefusal<ArchiveError>([&] { archive_->blobBytes(*kept.blobHash, 0); }, ArchiveError::Kind::blobErased);
}

// An erased message gives out no part of itself, also where its attachment's blob is still
// readable for another message, and also on a read-only opening of a catalog put back from
// before the erasure, which cannot be marked.
TEST_F(ErasureTest, AnErasedMessagesSharedAttachmentIsGivenOutOnNoRoad) {
  const std::string attachment = base64Body(9000, 41);
  const std::int64_t erased = store(multipartMessage("Erased", attachment, "plan.pdf"));
  const std::int64_t kept = store(multipartMessage("Kept", attachment, "plan.pdf"));
  const AttachmentRow erasedPart = archive_->catalog().attachments(erased).at(0);
  const AttachmentRow keptPart = archive_->catalog().attachments(kept).at(0);
  const fs::path catalogBefore = scratch_.path() / "catalog-before";
  reopenAfter(archive_, [&](const fs::path& folder) { fs::copy_file(folder / "catalog.sqlite", catalogBefore); });
  archive_->eraseMessage(erased, "GDPR Art. 17", "dpo");
  expectRefusal<ArchiveError>([&] { archive_->attachmentData(erasedPart); }, ArchiveError::Kind::erased);
  EXPECT_EQ(archive_->attachmentData(keptPart).size(), 9000u);

  archive_->close();
  archive_.reset();
  for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(scratch_.archive().string() + "/catalog.sqlite" + suffix);
  fs::copy_file(catalogBefore, scratch_.archive() / "catalog.sqlite");
  MailArchive readOnly(scratch_.archive(), true);
  ASSERT_FALSE(readOnly.catalog().message(erased)->erased);
  expectRefusal<ArchiveError>([&] { readOnly.rawMessage(erased); }, ArchiveError::Kind::erased);
  expectRefusal<ArchiveError>([&] { readOnly.attachmentData(erasedPart); }, ArchiveError::Kind::erased);
  EXPECT_EQ(readOnly.attachmentData(keptPart).size(), 9000u);
}

// A message kept without its text (its key missing after a rebuild) has no attachment rows,
// so nothing in the catalog says it shares an attachment with another: erasing that other
// message must not destroy the attachment's key. The key stays, named in the erasure's
// journal entry, until the message gets its text back or is erased too.
TEST_F(ErasureTest, AnAttachmentKeyAMessageKeptWithoutItsTextMayNeedOutlivesAnotherErasure) {
  const std::string attachment = base64Body(9000, 43);
  const std::string textlessRaw = multipartMessage("Kept without text", attachment, "plan.pdf");
  struct Then {
    const char* what;
    bool mergeTheKey;  // else the message kept without its text is erased too
  };
  for (const Then& then : {Then{"its key merged back", true}, Then{"erased too, still without its text", false}}) {
    SCOPED_TRACE(then.what);
    archive_->close();
    archive_.reset();
    ASSERT_EQ(testing::removeScratchTree(scratch_.archive()), std::vector<std::string>{});
    open(initialPolicy());
    const std::int64_t erased = store(multipartMessage("Erased", attachment, "plan.pdf"));
    const std::int64_t textless = store(textlessRaw);
    const std::string blobHash = archive_->catalog().blobReferences(textless).at(0).hash;
    const Bytes blobKey = wrappedKey("blob_key", "hash", blobHash);
    const fs::path backup = scratch_.path() / "keys-backup";
    fs::remove_all(backup);
    reopenAfter(archive_, [&](const fs::path& folder) {
      fs::copy(folder / "keys", backup);
      SQLiteDatabase(keyDatabase().string(), false, false, "test").run("DELETE FROM content_key WHERE message_id = ?",
                                                                      {textless});
    });
    ASSERT_EQ(archive_->rebuildCatalog().keysUnreadable, 1);
    ASSERT_EQ(row(textless).size, 0);

    archive_->eraseMessage(erased, "GDPR Art. 17", "dpo");
    EXPECT_FALSE(archive_->keys().wrappedForms({}, {blobHash}).empty());
    const AuditEntry confirmed = entries(AuditAction::messageErased).back();
    EXPECT_EQ(confirmed.details.at("attachments_erased"), "0");
    EXPECT_EQ(confirmed.details.at("attachment_keys_held_back"), blobHash);
    EXPECT_EQ(confirmed.details.at("attachment_keys_held_back_for"), std::to_string(textless));

    if (then.mergeTheKey) {
      const MailArchive::KeyStoreMerge merged = archive_->mergeKeyStoreBackup(backup / "content-keys.sqlite");
      EXPECT_EQ(merged.messageKeys, 1);
      EXPECT_EQ(merged.erasedLeftOut, 1);
      EXPECT_EQ(merged.attachmentKeysLeftOut, 0);
      EXPECT_EQ(merged.readableAgain, std::vector<std::int64_t>{textless});
      EXPECT_TRUE(merged.stillWithoutText.empty());
      EXPECT_EQ(archive_->rawMessage(textless), textlessRaw);
      EXPECT_EQ(archive_->attachmentData(archive_->catalog().attachments(textless).at(0)).size(), 9000u);
    } else {
      archive_->eraseMessage(textless, "GDPR Art. 17", "dpo");
      EXPECT_TRUE(archive_->keys().wrappedForms({}, {blobHash}).empty());
      EXPECT_FALSE(anyKeyFileHolds(blobKey));
      EXPECT_EQ(entries(AuditAction::messageErased).back().details.at("attachments_erased"), "1");
    }
  }
}

// The whole archive put back from a backup but its key store, which is newer: the
// register records erasures that neither the journal nor the catalog does. The writable
// opening says what it is, and records them, instead of leaving the messages to fail as
// damaged.
TEST_F(ErasureTest, AKeyStoreNewerThanAnArchivePutBackWholeIsNamedAndItsErasuresRecorded) {
  const std::int64_t erased = store(plainMessage("Erased later"));
  const std::int64_t kept = store(plainMessage("Kept"));
  // The backup taken before the erasure becomes the archive, with the newer key store.
  const fs::path putBack = scratch_.path() / "Put back.vellumbox";
  reopenAfter(archive_, [&](const fs::path& folder) { fs::copy(folder, putBack, fs::copy_options::recursive); });
  archive_->eraseMessage(erased, "GDPR Art. 17", "dpo");
  archive_->close();
  archive_.reset();
  fs::remove_all(putBack / "keys");
  fs::copy(scratch_.archive() / "keys", putBack / "keys");
  archive_ = std::make_unique<MailArchive>(putBack);
  const std::string notices = joinedLines(archive_->interruptedOperationNotices());
  EXPECT_NE(notices.find("The key store records the erasure of message(s) " + std::to_string(erased) +
                         ", which neither the journal nor the catalog records: the key store is newer"),
            std::string::npos)
      << notices;
  EXPECT_TRUE(row(erased).erased);
  expectRefusal<ArchiveError>([&] { archive_->rawMessage(erased); }, ArchiveError::Kind::erased);
  EXPECT_EQ(archive_->rawMessage(kept), plainMessage("Kept"));
  EXPECT_EQ(entries(AuditAction::messageErased).back().details.at("found_in"),
            "the erasure register of keys/content-keys.sqlite");
  // Recorded once: the next opening has nothing more to say.
  reopenAfter(archive_, [](const fs::path&) {});
  EXPECT_EQ(joinedLines(archive_->interruptedOperationNotices()).find("The key store records"), std::string::npos);
}

// A window reading the key store holds its files: the first erasure cannot remove its
// key's bytes. Those asked for after it are still recorded and done, each saying that it
// is not finished (the approved run's journal too), and once the reader has gone every one
// of them is finished.
TEST_F(ErasureTest, ErasuresBehindOneAReaderHeldUpAreEachRecordedAndAllFinishedAtTheNextOpen) {
  const std::int64_t first = store(plainMessage("First"));
  const std::int64_t second = store(plainMessage("Second"));
  const std::int64_t third = store(mailBetween("zed@example.net", "yann@example.net", "Third"));
  const std::int64_t kept = store(plainMessage("Kept"));
  std::vector<Bytes> keyBytes;
  for (std::int64_t id : {first, second, third}) keyBytes.push_back(wrappedKey("content_key", "message_id", id));
  archive_->setErasureReaderWait(std::chrono::milliseconds(100));

  auto reader = std::make_unique<SQLiteDatabase>(keyDatabase().string(), true, false, "window");
  reader->execute("BEGIN");
  reader->scalar("SELECT COUNT(*) FROM content_key");
  const auto notFinished = [](auto&& erase) {
    try {
      erase();
      ADD_FAILURE() << "an erasure whose key bytes remain was reported as done";
    } catch (const ArchiveError& e) {
      EXPECT_EQ(e.kind(), ArchiveError::Kind::erasureNotFinished);
      EXPECT_NE(std::string(e.what()).find("keys/content-keys.sqlite, which another window or program kept reading"),
                std::string::npos)
          << e.what();
    }
  };
  notFinished([&] { archive_->eraseMessage(first, "request", "dpo"); });
  notFinished([&] { archive_->eraseMessage(second, "request", "dpo"); });
  notFinished([&] { archive_->eraseApproved({{third}, "Anna", "Art. 17 request", "DISPOSE"}); });
  const AuditEntry::Details runEnd = entries(AuditAction::messageErased).back().details;
  EXPECT_EQ(runEnd.at("action"), "erasure not finished");
  EXPECT_EQ(runEnd.at("not_finished_ids"), std::to_string(third));
  for (std::int64_t id : {first, second, third}) {
    EXPECT_TRUE(row(id).erased) << id;
    EXPECT_TRUE(archive_->keys().isErased(id)) << id;
    expectRefusal<ArchiveError>([&] { archive_->rawMessage(id); }, ArchiveError::Kind::erased);
  }
  reader.reset();

  reopenAfter(archive_, [](const fs::path&) {});
  for (const Bytes& key : keyBytes) EXPECT_FALSE(anyKeyFileHolds(key));
  EXPECT_FALSE(archive_->catalog().metaValue("pending_erasure"));
  std::int64_t intents = 0;
  std::int64_t completed = 0;
  for (const AuditEntry& entry : entries(AuditAction::messageErased)) {
    const auto step = entry.details.find("action");
    if (step != entry.details.end() && (step->second == "erasure started" || step->second == "erasure batch")) ++intents;
    if (entry.details.count("completed_after_interruption")) ++completed;
  }
  EXPECT_EQ(intents, 3);
  EXPECT_EQ(completed, 3);
  EXPECT_EQ(archive_->rawMessage(kept), plainMessage("Kept"));
}

// A window holding a read transaction on the catalog keeps the erased message's former
// row in catalog.sqlite until it lets go: the erasure says it is not finished, stays
// pending, and is finished once the reader has gone; then no catalog file holds the text.
TEST_F(ErasureTest, AnErasureIsNotFinishedWhileACatalogReaderKeepsItsText) {
  const std::int64_t id = store(
      "From: anna@example.org\r\nTo: bob@example.com\r\nSubject: Quokkazebra merger\r\n"
      "Date: Tue, 14 Nov 2023 10:00:00 +0100\r\nMessage-ID: <b2@example.org>\r\n\r\nBody.\r\n");
  archive_->setErasureReaderWait(std::chrono::milliseconds(100));
  const fs::path catalogFile = scratch_.archive() / "catalog.sqlite";
  const auto catalogFilesHold = [&](const std::string& text) {
    for (const char* suffix : {"", "-wal"})
      if (fs::exists(catalogFile.string() + suffix) && fileio::readFile(catalogFile.string() + suffix).find(text) != std::string::npos)
        return true;
    return false;
  };
  {
    SQLiteDatabase reader(catalogFile.string(), true, false, "window");
    reader.execute("BEGIN");
    reader.scalar("SELECT COUNT(*) FROM message");
    try {
      archive_->eraseMessage(id, "request", "dpo");
      ADD_FAILURE() << "an erasure whose text is still in the catalog's files was reported as done";
    } catch (const ArchiveError& e) {
      EXPECT_EQ(e.kind(), ArchiveError::Kind::erasureNotFinished);
      EXPECT_NE(std::string(e.what()).find("catalog.sqlite"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(row(id).erased);
    EXPECT_TRUE(archive_->catalog().metaValue("pending_erasure"));
    EXPECT_EQ(entries(AuditAction::messageErased).back().details.at("action"), "erasure started");
    reader.execute("COMMIT");
  }
  archive_->close();
  EXPECT_FALSE(catalogFilesHold("Quokkazebra"));
  EXPECT_FALSE(archive_->catalog().metaValue("pending_erasure"));
  EXPECT_EQ(entries(AuditAction::messageErased).back().details.at("completed_after_interruption"), "true");
}

// A rebuild keeps the old catalog beside the new one, and a key-store repair keeps the
// damaged store aside (here intact copies stand in for it: their wrapped keys open with
// master.key all the same), in the folder keys or, where earlier versions moved it,
// beside the archive folder. An erasure reaches them all: afterwards no file in or beside
// the archive folder holds the message's subject, a word of its body or its keys' bytes,
// while the copies keep the keys of the messages not erased, and the report names them.
TEST_F(ErasureTest, AnErasureReachesEveryCopyTheArchiveKeeps) {
  const std::int64_t id = store(multipartMessage("Quokkazebra merger", base64Body(9000, 13), "plan.pdf"));
  const std::int64_t kept = store(plainMessage("Kept"));
  const Bytes messageKey = wrappedKey("content_key", "message_id", id);
  const Bytes blobKey = wrappedKey("blob_key", "hash", archive_->catalog().blobReferences(id).at(0).hash);
  const Bytes keptKey = wrappedKey("content_key", "message_id", kept);
  archive_->rebuildCatalog();
  const std::string damagedName = "content-keys.sqlite.damaged-2026-03-05T14-07-09Z";
  const fs::path inside = scratch_.archive() / "keys" / damagedName;
  const fs::path outside = scratch_.archive().parent_path() / (scratch_.archive().filename().string() + "." + damagedName);
  // Left beside the folder under the name it had before it was renamed.
  const fs::path renamed = scratch_.archive().parent_path() / ("Old.vellumbox." + damagedName);
  reopenAfter(archive_, [&](const fs::path& folder) {
    for (const fs::path& copy : {inside, outside, renamed}) fs::copy_file(folder / "keys/content-keys.sqlite", copy);
  });
  const auto filesHolding = [&](const std::vector<std::string>& needles) {
    std::vector<std::string> holding;
    for (const auto& entry : fs::recursive_directory_iterator(scratch_.archive().parent_path())) {
      if (!entry.is_regular_file()) continue;
      const Bytes bytes = fileio::readFile(entry.path());
      for (const std::string& needle : needles)
        if (bytes.find(needle) != std::string::npos) holding.push_back(entry.path().string() + " holds " + needle.substr(0, 12));
    }
    return holding;
  };
  const std::vector<std::string> traces{"Quokkazebra", "quokkazebra", messageKey, blobKey};
  ASSERT_FALSE(filesHolding(traces).empty());

  archive_->eraseMessage(id, "GDPR Art. 17", "dpo");

  EXPECT_EQ(filesHolding(traces), std::vector<std::string>{});
  for (const fs::path& copy : {inside, outside, renamed})
    EXPECT_NE(fileio::readFile(copy).find(keptKey), std::string::npos) << copy << " lost a key not erased";
  AuditEntry::Details report = entries(AuditAction::messageErased).back().details;
  EXPECT_TRUE(report["copies_removed"].starts_with("catalog.sqlite.broken-")) << report["copies_removed"];
  EXPECT_EQ(report["key_store_copies_cleared"], renamed.string() + ", keys/" + damagedName + ", " + outside.string());
  EXPECT_EQ(archive_->rawMessage(kept), plainMessage("Kept"));
}

// An earlier version moved a repaired key store's damaged file out beside the archive
// folder and named it in the erasure's journal entry. The folder moved to another parent
// since: the copy left behind is still reached and cleared where it was put. A copy whose
// folder is gone cannot be: the erasure is done in the archive but says it is not
// finished, and names the folder where such copies were left.
TEST_F(ErasureTest, AnErasureReachesTheCopiesAnEarlierVersionLeftBesideAFolderThatMovedSince) {
  const std::int64_t id = store(plainMessage("Quokkazebra merger"));
  const std::int64_t kept = store(plainMessage("Kept"));
  const Bytes messageKey = wrappedKey("content_key", "message_id", id);
  const Bytes keptKey = wrappedKey("content_key", "message_id", kept);
  const std::string name = scratch_.archive().filename().string() + ".content-keys.sqlite.damaged-2026-03-05T14-07-09Z";
  const fs::path leftBehind = scratch_.archive().parent_path() / name;
  const fs::path vanished =
      scratch_.path() / "gone" / (scratch_.archive().filename().string() + ".content-keys.sqlite.damaged-2026-01-02T03-04-05Z");
  const fs::path moved = scratch_.path() / "elsewhere" / scratch_.archive().filename();
  const fs::path foundLater = scratch_.path() / "found-later";
  archive_->close();
  archive_.reset();
  fs::copy_file(keyDatabase(), leftBehind);
  fs::copy_file(keyDatabase(), foundLater);
  appendToJournalFile(scratch_.archive(), AuditAction::messageErased, std::string(64, 'e'),
                      {{"id", "999"}, {"copies_moved_out_of_the_archive", leftBehind.string() + ", " + vanished.string()}});
  fs::create_directories(moved.parent_path());
  fs::rename(scratch_.archive(), moved);
  archive_ = std::make_unique<MailArchive>(moved);
  ASSERT_NE(fileio::readFile(leftBehind).find(messageKey), std::string::npos);

  try {
    archive_->eraseMessage(id, "GDPR Art. 17", "dpo");
    FAIL() << "an erasure that cannot reach every copy was called finished";
  } catch (const ArchiveError& e) {
    EXPECT_EQ(e.kind(), ArchiveError::Kind::erasureNotFinished);
    EXPECT_EQ(e.erasureHoldup(), ArchiveError::ErasureHoldup::copiesOutOfReach);
    EXPECT_NE(std::string(e.what()).find("in " + vanished.parent_path().string() + ", which is no longer there"),
              std::string::npos)
        << e.what();
  }
  EXPECT_EQ(fileio::readFile(leftBehind).find(messageKey), std::string::npos);
  EXPECT_NE(fileio::readFile(leftBehind).find(keptKey), std::string::npos);
  EXPECT_TRUE(row(id).erased);
  AuditEntry::Details report = entries(AuditAction::messageErased).back().details;
  EXPECT_EQ(report["intent_seq"].empty(), false) << "the erasure is confirmed";
  EXPECT_NE(report["key_store_copies_cleared"].find(leftBehind.string()), std::string::npos)
      << report["key_store_copies_cleared"];
  EXPECT_EQ(report["key_store_copies_out_of_reach"], vanished.parent_path().string());
  EXPECT_EQ(archive_->rawMessage(kept), plainMessage("Kept"));

  // The copy that was out of reach turns up and is moved into keys/, as the text asks: the
  // next opening clears it and says the erasure is finished, without waiting for another.
  const fs::path movedIn = moved / "keys" / vanished.filename();
  reopenAfter(archive_, [&](const fs::path&) { fs::copy_file(foundLater, movedIn); });
  EXPECT_EQ(fileio::readFile(movedIn).find(messageKey), std::string::npos);
  EXPECT_NE(fileio::readFile(movedIn).find(keptKey), std::string::npos);
  const std::string notices = joinedLines(archive_->interruptedOperationNotices());
  EXPECT_NE(notices.find("keys/" + vanished.filename().string()), std::string::npos) << notices;
  EXPECT_NE(notices.find("The erasures are finished"), std::string::npos) << notices;
  reopenAfter(archive_, [](const fs::path&) {});
  EXPECT_EQ(joinedLines(archive_->interruptedOperationNotices()).find("The erasures are finished"), std::string::npos);
}

// The journal is the record of an erasure: a key store restored from a backup taken before
// it (the remedy every key-store text advises), with or without a rebuild, or an erasure
// register that was damaged, never brings the message back. Keys found again are destroyed
// again, said and journalled, and the row stays erased.
TEST_F(ErasureTest, AConfirmedErasureStaysDoneWhateverKeyStoreComesBack) {
  const std::int64_t id = store(multipartMessage("Quokkazebra merger", base64Body(9000, 17), "plan.pdf"));
  const std::int64_t kept = store(plainMessage("Kept"));
  const Bytes messageKey = wrappedKey("content_key", "message_id", id);
  const Bytes blobKey = wrappedKey("blob_key", "hash", archive_->catalog().blobReferences(id).at(0).hash);
  const fs::path beforeErasure = scratch_.path() / "keys-before-erasure";
  reopenAfter(archive_, [&](const fs::path& folder) { fs::copy(folder / "keys", beforeErasure); });
  archive_->eraseMessage(id, "GDPR Art. 17", "dpo");
  const auto restoreKeys = [&](const fs::path& folder) {
    fs::remove_all(folder / "keys");
    fs::copy(beforeErasure, folder / "keys");
  };
  const auto expectErased = [&](const std::string& how) {
    SCOPED_TRACE(how);
    EXPECT_TRUE(row(id).erased);
    EXPECT_EQ(row(id).subject, "[erased]");
    expectRefusal<ArchiveError>([&] { archive_->rawMessage(id); }, ArchiveError::Kind::erased);
    EXPECT_FALSE(anyKeyFileHolds(messageKey));
    EXPECT_FALSE(anyKeyFileHolds(blobKey));
    EXPECT_EQ(archive_->rawMessage(kept), plainMessage("Kept"));
  };
  const auto erasedAgain = [&] {
    std::int64_t count = 0;
    for (const AuditEntry& entry : entries(AuditAction::messageErased))
      if (entry.details.count("action") && entry.details.at("action") == "erasure applied again") ++count;
    return count;
  };

  // Restored while the catalog stays: the open finds the key and destroys it again.
  reopenAfter(archive_, restoreKeys);
  expectErased("restored key store");
  EXPECT_EQ(erasedAgain(), 1);
  ASSERT_FALSE(archive_->interruptedOperationNotices().empty());
  EXPECT_NE(archive_->interruptedOperationNotices().back().find("destroyed again"), std::string::npos);

  // Restored with the catalog lost, so that only a rebuild (and the journal) can tell.
  archive_->close();
  archive_.reset();
  restoreKeys(scratch_.archive());
  for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(scratch_.archive().string() + "/catalog.sqlite" + suffix);
  const MailArchive::RebuildProgress rebuilt = MailArchive::rebuildCatalogOf(scratch_.archive());
  EXPECT_EQ(rebuilt.keysUnreadable, 0);
  EXPECT_NE(joinedTexts(rebuilt.remarks).find("destroyed again"), std::string::npos) << joinedTexts(rebuilt.remarks);
  archive_ = std::make_unique<MailArchive>(scratch_.archive());
  expectErased("restored key store and a rebuild");
  EXPECT_EQ(erasedAgain(), 2);

  // The register's page damaged: the rebuild's repair of the key store cannot read it.
  archive_->close();
  archive_.reset();
  damageErasureRegister();
  for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(scratch_.archive().string() + "/catalog.sqlite" + suffix);
  const MailArchive::RebuildProgress repaired = MailArchive::rebuildCatalogOf(scratch_.archive());
  EXPECT_EQ(repaired.keysUnreadable, 0) << joinedTexts(repaired.remarks);
  archive_ = std::make_unique<MailArchive>(scratch_.archive());
  expectErased("damaged erasure register");
}

// The journal is the record of erasures: an older copy of the catalog, or of everything
// but the journal, put back brings no erased message back. A read-only opening reads them
// as erased; a writable one erases them again, in catalog and key store, and says so.
TEST_F(ErasureTest, AnOlderCopyPutBackBringsNoJournalledErasureBack) {
  const std::int64_t requested = store(multipartMessage("Quokkazebra merger", base64Body(9000, 21), "plan.pdf"));
  const std::int64_t disposed = store(plainMessage("Past its time"));
  const std::int64_t kept = store(plainMessage("Kept"));
  const Bytes requestedKey = wrappedKey("content_key", "message_id", requested);
  const fs::path backup = scratch_.path() / "before-the-erasures";
  const auto copyAllButTheJournal = [](const fs::path& from, const fs::path& to) {
    fs::create_directories(to);
    for (const auto& entry : fs::directory_iterator(from))
      if (entry.path().filename() != "chain")
        fs::copy(entry.path(), to / entry.path().filename(),
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  };
  reopenAfter(archive_, [&](const fs::path& folder) { copyAllButTheJournal(folder, backup); });
  archive_->eraseMessage(requested, "GDPR Art. 17", "dpo");
  archive_->disposeApproved({{disposed}, "Anna", "period over", "DISPOSE"}, Date{4102444800});

  struct PutBack {
    const char* what;
    bool everything;
  };
  for (const PutBack& putBack : {PutBack{"the catalog", false}, PutBack{"everything but the journal", true}}) {
    SCOPED_TRACE(putBack.what);
    archive_->close();
    archive_.reset();
    const fs::path folder = scratch_.archive();
    for (const auto& entry : fs::directory_iterator(folder)) {
      const std::string name = entry.path().filename().string();
      if (putBack.everything ? name != "chain" : name.starts_with("catalog.sqlite")) fs::remove_all(entry.path());
    }
    if (putBack.everything)
      copyAllButTheJournal(backup, folder);
    else
      fs::copy(backup / "catalog.sqlite", folder / "catalog.sqlite");
    {
      MailArchive readOnly(folder, true);
      for (std::int64_t id : {requested, disposed})
        expectRefusal<ArchiveError>([&] { readOnly.rawMessage(id); }, ArchiveError::Kind::erased);
      EXPECT_EQ(readOnly.rawMessage(kept), plainMessage("Kept"));
    }
    archive_ = std::make_unique<MailArchive>(folder);
    for (std::int64_t id : {requested, disposed}) {
      EXPECT_TRUE(row(id).erased) << id;
      expectRefusal<ArchiveError>([&] { archive_->rawMessage(id); }, ArchiveError::Kind::erased);
    }
    EXPECT_FALSE(anyKeyFileHolds(requestedKey));
    EXPECT_EQ(archive_->rawMessage(kept), plainMessage("Kept"));
    ASSERT_FALSE(archive_->interruptedOperationNotices().empty());
    EXPECT_NE(archive_->interruptedOperationNotices().back().find("were erased again"), std::string::npos)
        << archive_->interruptedOperationNotices().back();
  }
}

// The erasure register holds nothing the journal does not record: a damaged one is built
// anew from it, by the next opening or rebuild, and erasures go on.
TEST_F(ErasureTest, ADamagedErasureRegisterIsBuiltAnewFromTheJournal) {
  const std::int64_t earlier = store(plainMessage("Earlier"));
  const std::int64_t later = store(plainMessage("Later"));
  archive_->eraseMessage(earlier, "GDPR Art. 17", "dpo");
  const auto registered = [&] {
    std::set<std::int64_t> ids;
    for (const ContentKeyStore::Erasure& erasure : archive_->keys().erasures()) ids.insert(erasure.messageID);
    return ids;
  };
  reopenAfter(archive_, [&](const fs::path&) { damageErasureRegister(); });
  const std::string notices = joinedLines(archive_->interruptedOperationNotices());
  EXPECT_NE(notices.find("erasure register"), std::string::npos) << notices;
  // Said once: a rebuild right after the opening that built it anew neither builds it nor says so again.
  const MailArchive::RebuildProgress afterOpening = archive_->rebuildCatalog();
  EXPECT_EQ(joinedTexts(afterOpening.remarks).find("erasure register"), std::string::npos)
      << joinedTexts(afterOpening.remarks);
  archive_->eraseMessage(later, "GDPR Art. 17", "dpo");
  EXPECT_EQ(registered(), (std::set<std::int64_t>{earlier, later}));
  EXPECT_TRUE(SQLiteDatabase(keyDatabase().string(), true, false, "test").integrityCheck(false).ok);

  archive_->close();
  archive_.reset();
  damageErasureRegister();
  const MailArchive::RebuildProgress rebuilt = MailArchive::rebuildCatalogOf(scratch_.archive());
  EXPECT_NE(joinedTexts(rebuilt.remarks).find("it was built anew from the journal (entries: 2)"), std::string::npos)
      << joinedTexts(rebuilt.remarks);
  archive_ = std::make_unique<MailArchive>(scratch_.archive());
  EXPECT_EQ(registered(), (std::set<std::int64_t>{earlier, later}));
  for (std::int64_t id : {earlier, later}) EXPECT_TRUE(row(id).erased) << id;
}

// A full disk stops an erasure part-way, whichever road runs it: it stays pending, says so
// in the user's words (never SQLite's text or statement) and is finished once there is room.
TEST(ErasureOnAFullDisk, StaysPendingSaysSoPlainlyAndIsFinishedWhenThereIsRoom) {
  testing::ScratchFolder scratch("vb-erasure-disk");
  testing::SmallDisk disk(scratch.path() / "disk");
  if (!disk.mounted()) GTEST_SKIP() << "a small file system cannot be mounted here (it needs root)";
  const fs::path folder = disk.path() / "Mail.vellumbox";
  // The disk fills at the named point: once the journal names the erasure, then at the
  // next open once the keys are gone and the catalog is still to be marked.
  const auto fillAt = [&](std::string point) {
    testpoint::setHandler([&disk, point](std::string_view reached) {
      if (reached == point) disk.fill();
    });
  };
  const auto plain = [](const std::string& text) {
    EXPECT_NE(text.find("the disk is full"), std::string::npos) << text;
    for (const char* internal : {"SQL", "COMMIT", "database or disk"})
      EXPECT_EQ(text.find(internal), std::string::npos) << text;
  };
  const auto closeAndFree = [&](std::unique_ptr<MailArchive>& archive) {
    testpoint::setHandler({});
    try {
      archive->close();
    } catch (const std::exception&) {
      // the disk is still full: what is pending stays recorded for the next open
    }
    archive.reset();
    fs::remove(disk.path() / "filler");
  };
  auto archive = createArchive(folder, CompressionEffort::fast, true);
  const std::int64_t erased = archive->ingest(source(plainMessage("Erased")), makeFolder(*archive)).id;
  const std::int64_t kept = archive->ingest(source(plainMessage("Kept")), makeFolder(*archive)).id;
  fillAt("erasure.journalled");
  expectRefusal<ArchiveError>([&] { archive->eraseMessage(erased, "GDPR Art. 17", "dpo"); },
                              ArchiveError::Kind::erasureNotFinished);
  closeAndFree(archive);

  fillAt("erasure.keys-destroyed");
  archive = std::make_unique<MailArchive>(folder);
  std::string notices;
  for (const std::string& notice : archive->interruptedOperationNotices()) notices += notice + "\n";
  plain(notices);
  closeAndFree(archive);

  archive = std::make_unique<MailArchive>(folder);
  EXPECT_TRUE(archive->catalog().message(erased)->erased);
  EXPECT_TRUE(archive->keys().isErased(erased));
  EXPECT_EQ(archive->rawMessage(kept), plainMessage("Kept"));
}

TEST_F(ErasureTest, HeldMissingAndUnprotectedMessagesAreRefusedWithNothingChanged) {
  const std::int64_t id = store(plainMessage("Held"));
  LegalHold hold;
  hold.id = "H1";
  hold.name = "Matter";
  hold.criteria.pinnedMessageHashes = {row(id).sha256};
  archive_->placeHold(hold);
  const auto before = snapshot(scratch_.archive() / "keys");
  const std::size_t journalled = journalEntries(*archive_).size();

  expectRefusal<ArchiveError>([&] { archive_->eraseMessage(id, "r", "q"); }, ArchiveError::Kind::onLegalHold);
  expectRefusal<ArchiveError>([&] { archive_->shredContent(id, "r", "q"); }, ArchiveError::Kind::onLegalHold);
  expectRefusal<ArchiveError>([&] { archive_->eraseMessage(4242, "r", "q"); }, ArchiveError::Kind::messageMissing);
  EXPECT_EQ(snapshot(scratch_.archive() / "keys"), before);
  EXPECT_EQ(journalEntries(*archive_).size(), journalled);
  EXPECT_FALSE(row(id).erased);
  try {
    archive_->eraseMessage(id, "r", "q");
  } catch (const ArchiveError& e) {
    EXPECT_EQ(std::string(e.what()), "Message " + std::to_string(id) + " is under an active legal hold");
  }

  archive_->releaseHold("H1", "matter closed");
  storeUnreadableHold();
  expectRefusal<ArchiveError>([&] { archive_->eraseMessage(id, "r", "q"); }, ArchiveError::Kind::onLegalHold);
  changeCatalogFile(archive_->folder(), [](Catalog& c) { c.db().run("DELETE FROM hold WHERE payload = 'garbled'"); });
  archive_->eraseMessage(id, "r", "q");
  EXPECT_TRUE(row(id).erased);
}

TEST_F(ErasureTest, NoErasureWithoutCryptoShreddingOrOnAReadOnlyArchive) {
  const std::int64_t plain = store(plainMessage("Stored in the clear"));
  {
    RetentionPolicy off = recordsPolicy();
    off.cryptoShreddingEnabled = false;
    archive_->updatePolicy(off, "test");
  }
  expectRefusal<ArchiveError>([&] { archive_->eraseMessage(plain, "r", "q"); }, ArchiveError::Kind::readOnly);

  // A record written while shredding was off has no key whose loss would hide it.
  const std::int64_t clear = store(plainMessage("Written while off"));
  archive_->updatePolicy(recordsPolicy(), "test");
  expectRefusal<DisposalRefusal>([&] { archive_->eraseMessage(clear, "r", "q"); },
                                 DisposalRefusal::Kind::shreddingUnavailable);
  EXPECT_FALSE(row(clear).erased);
  EXPECT_EQ(archive_->rawMessage(clear), plainMessage("Written while off"));

  archive_->close();
  archive_.reset();
  MailArchive readOnly(scratch_.archive(), true);
  expectRefusal<ArchiveError>([&] { readOnly.eraseMessage(plain, "r", "q"); }, ArchiveError::Kind::readOnly);
  expectRefusal<ArchiveError>([&] { readOnly.shredContent(plain, "r", "q"); }, ArchiveError::Kind::readOnly);
  // Every erasure review is journalled; one that could not be is not made.
  SearchQuery everyone;
  everyone.text = "clear";
  expectRefusal<ArchiveError>([&] { readOnly.reviewErasure(everyone, Date::now()); }, ArchiveError::Kind::readOnly);
}

}  // namespace
}  // namespace vb

namespace vb {
namespace {

using namespace archivetest;

using DataSubjectErasureTest = RecordsManagementTest;

TEST_F(DataSubjectErasureTest, TheReviewSortsThePersonsMessagesAndTheApprovalRetestsThem) {
  const std::int64_t live = store(plainMessage("Live"));
  const std::int64_t held = store(plainMessage("Held"));
  const std::int64_t erased = store(plainMessage("Erased"));
  const std::int64_t stranger = store(mailBetween("zed@example.net", "yann@example.net", "Stranger"));
  archive_->placeHold(hold("H", pinning(row(held).sha256)));
  archive_->eraseMessage(erased, "earlier request", "dpo");

  // The sender's address outlives an erasure (the participant list does not), so this
  // query finds the erased message too.
  SearchQuery query;
  query.from = "anna@example.org";
  query.limit = 1;  // a review covers every match
  const ErasureReview review = archive_->reviewErasure(query, Date::now());
  EXPECT_EQ(review.erasableIDs, std::vector<std::int64_t>{live});
  EXPECT_EQ(review.erasableCount, 1);
  EXPECT_EQ(review.heldBackCount, 1);
  EXPECT_EQ(review.alreadyErasedCount, 1);
  EXPECT_EQ(review.withinRetentionCount, 1);
  ASSERT_EQ(review.heldBack.size(), 1u);
  EXPECT_EQ(review.heldBack[0].id, held);
  EXPECT_EQ(entries(AuditAction::searchPerformed).back().details, (AuditEntry::Details{{"action", "review"},
                                                                                       {"matches", "1"},
                                                                                       {"held_back", "1"},
                                                                                       {"already_erased", "1"},
                                                                                       {"within_retention", "1"},
                                                                                       {"deleted", "0"}}));

  const DisposalApproval all{{live, held, erased, stranger + 100}, "Anna", "Art. 17 request", "DISPOSE"};
  EXPECT_EQ(archive_->eraseApproved(all), (DisposalResult{1, 1, 0, 1}));
  EXPECT_TRUE(row(live).erased);
  EXPECT_EQ(row(live).erasureReason, "data subject request approved by Anna: Art. 17 request");
  EXPECT_FALSE(row(held).erased);
  EXPECT_FALSE(row(stranger).erased);
  // The earlier erasure's two entries, then the approval, the batch with the ids it
  // destroys, its confirmation and the end of the run.
  const std::vector<AuditEntry> erasures = entries(AuditAction::messageErased);
  ASSERT_EQ(erasures.size(), 6u);
  EXPECT_EQ(erasures[2].details, (AuditEntry::Details{{"action", "erasure approved"},
                                                       {"approved_by", "Anna"},
                                                       {"reason", "Art. 17 request"},
                                                       {"approved_count", "4"}}));
  EXPECT_EQ(erasures[3].subject, "data subject request");
  EXPECT_EQ(erasures[3].details, (AuditEntry::Details{{"action", "erasure batch"},
                                                       {"approved_by", "Anna"},
                                                       {"messages", "1"},
                                                       {"message_ids", std::to_string(live)}}));
  EXPECT_EQ(erasures[4].details, (AuditEntry::Details{{"action", "erasure batch finished"},
                                                       {"approved_by", "Anna"},
                                                       {"erased", "1"},
                                                       {"attachments_erased", "0"},
                                                       {"intent_seq", std::to_string(erasures[3].seq)}}));
  EXPECT_EQ(erasures[5].details, (AuditEntry::Details{{"action", "erasure finished"},
                                                       {"approved_by", "Anna"},
                                                       {"erased", "1"},
                                                       {"skipped_on_hold", "1"},
                                                       {"skipped_already_erased", "1"}}));
  EXPECT_EQ(lastAction(), AuditAction::chainSealed);
}

TEST_F(DataSubjectErasureTest, AMessageStoredBeforeShreddingIsReviewedApartAndKeptByTheApproval) {
  archive_->updatePolicy(recordsPolicy(ComplianceRegime::swissGeBueV, false), "before");
  const std::int64_t early = store(plainMessage("Early"));
  archive_->updatePolicy(recordsPolicy(ComplianceRegime::euGDPR), "GDPR");
  const std::int64_t late = store(plainMessage("Late"));

  SearchQuery query;
  query.from = "anna@example.org";
  const ErasureReview review = archive_->reviewErasure(query, Date::now());
  EXPECT_EQ(review.erasableIDs, std::vector<std::int64_t>{late});
  EXPECT_EQ(review.unencryptedCount, 1);
  ASSERT_EQ(review.unencrypted.size(), 1u);
  EXPECT_EQ(review.unencrypted[0].id, early);
  EXPECT_EQ(entries(AuditAction::searchPerformed).back().details.at("stored_unencrypted"), "1");

  const DisposalResult result = archive_->eraseApproved({{early, late}, "Anna", "Art. 17 request", "DISPOSE"});
  EXPECT_EQ(result.erased, 1);
  EXPECT_EQ(result.unencryptedIDs, std::vector<std::int64_t>{early});
  EXPECT_TRUE(row(late).erased);
  EXPECT_EQ(archive_->rawMessage(early), plainMessage("Early"));
  const AuditEntry finished = entries(AuditAction::messageErased).back();
  EXPECT_EQ(finished.details.at("action"), "erasure finished");
  EXPECT_EQ(finished.details.at("skipped_unencrypted_ids"), std::to_string(early));
  // Erasing that one message alone is refused with its number and the reason.
  try {
    archive_->eraseMessage(early, "request", "dpo");
    ADD_FAILURE() << "erased a message without a key";
  } catch (const DisposalRefusal& refusal) {
    EXPECT_EQ(refusal.kind(), DisposalRefusal::Kind::shreddingUnavailable);
    EXPECT_NE(std::string(refusal.what()).find("Message " + std::to_string(early) + " was stored unencrypted"),
              std::string::npos)
        << refusal.what();
  }
}

TEST_F(DataSubjectErasureTest, ApprovalsAreRefusedBeforeAnythingIsWritten) {
  const std::int64_t id = store(plainMessage("Live"));
  const std::size_t journalled = journalEntries(*archive_).size();
  expectRefusal<DisposalRefusal>([&] { archive_->eraseApproved({{id}, "Anna", "r", "dispose"}); },
                                 DisposalRefusal::Kind::confirmationMismatch);
  expectRefusal<DisposalRefusal>([&] { archive_->eraseApproved({{id}, " ", " ", "DISPOSE"}); },
                                 DisposalRefusal::Kind::noApprover);
  expectRefusal<DisposalRefusal>([&] { archive_->eraseApproved({{}, "Anna", "r", "DISPOSE"}); },
                                 DisposalRefusal::Kind::nothingApproved);
  archive_->updatePolicy(recordsPolicy(ComplianceRegime::euGDPR, false), "off");
  expectRefusal<DisposalRefusal>([&] { archive_->eraseApproved({{id}, "Anna", "r", "DISPOSE"}); },
                                 DisposalRefusal::Kind::shreddingUnavailable);
  EXPECT_EQ(journalEntries(*archive_).size(), journalled + 1);  // the policy change only
  EXPECT_FALSE(row(id).erased);
}

}  // namespace
}  // namespace vb
