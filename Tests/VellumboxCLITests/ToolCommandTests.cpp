/*
 * Runs the command-line tool on archives built in a scratch folder and checks its exit status, its
 * two output streams and what it left on disk. A typical test creates an archive through the
 * library, closes it so that the tool can open it, damages or removes files directly, runs a
 * command, and then reopens the archive to see what survived. The statuses form a contract: 0 for
 * success, 1 for work that failed, 2 for a call that was refused, 130 for an interruption. Many
 * tests also count the line breaks on stderr, because an error has to be one plain line.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>

#include "ArchiveStore/Catalog/Catalog.h"
#include "ArchiveStore/Core/ArchiveManifest.h"
#include "ArchiveStore/Core/MailArchive.h"
#include "ArchiveStore/Export/ProcedureTemplate.h"
#include "Compliance/Journal/Timestamp.h"
#include "Foundation/FileIO.h"
#include "Foundation/SHA256.h"
#include "Foundation/SQLiteDatabase.h"
#include "Support/ScratchFolder.h"
#include "Support/SmallDisk.h"
#include "ToolArchive.h"
#include "ToolRun.h"

namespace vb {
namespace {

namespace fs = std::filesystem;
using clitest::runTool;


// Gives each test a scratch folder of its own. Several tests point archivePath elsewhere before
// they create the archive, and createArchive follows it.
class ToolTest : public ::testing::Test {
 protected:
  // Must stay above archivePath, whose initialiser reads the folder's path; members are
  // initialised in the order of declaration.
  testing::ScratchFolder folder{"vb-cli"};
  fs::path archivePath = folder.path() / "Mail.vellumbox";

  void createArchive() {
    clitest::createArchive(archivePath);
  }
  // Counts the files by their ending, so anything else in the folder is ignored. The iterator
  // throws if the seals folder does not exist.
  std::size_t sealFiles() const {
    auto files = fs::directory_iterator(archivePath / "chain" / "seals");
    return static_cast<std::size_t>(std::count_if(fs::begin(files), fs::end(files), [](const fs::directory_entry& e) {
      return e.path().string().ends_with(".seal.json");
    }));
  }
};

TEST_F(ToolTest, HelpAndUsageErrors) {
  struct Case {
    std::vector<std::string> arguments;
    int status;
    // An empty expectation here or for stderr demands nothing of that stream: find("") gives 0,
    // which is not npos.
    std::string stdoutHas;
    std::string stderrHas;
  };
  const std::vector<Case> cases{
      {{"--help"}, 0, "procedure-template", ""},
      {{"help", "seal"}, 0, "Usage: vellumbox seal <archive>", ""},
      {{"seal", "--help"}, 0, "Usage: vellumbox seal <archive>", ""},
      {{}, 2, "", "Usage: vellumbox <command>"},
      {{"--version"}, 0, "vellumbox 1.0 (archive format 7)", ""},
      {{"frobnicate"}, 2, "", "unknown command \"frobnicate\""},
      {{"seal"}, 2, "", "missing <archive>"},
      {{"seal", "a", "b"}, 2, "", "unexpected argument \"b\""},
      {{"seal", "--colour", "x"}, 2, "", "unknown option --colour"},
      {{"seal", "/nonexistent/archive"}, 2, "", "is not a folder"},
  };
  for (const Case& c : cases) {
    auto result = runTool(c.arguments);
    std::string label = c.arguments.empty() ? "(none)" : c.arguments[0];
    EXPECT_EQ(result.status, c.status) << label;
    EXPECT_NE(result.out.find(c.stdoutHas), std::string::npos) << label << ": " << result.out;
    EXPECT_NE(result.err.find(c.stderrHas), std::string::npos) << label << ": " << result.err;
    // Exactly one line break means a one-line message. The call without arguments is exempt, since
    // it prints the usage text.
    if (c.status != 0 && !c.arguments.empty()) {
      EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << "one line: " << result.err;
    }
  }
}

TEST_F(ToolTest, SealAddsASealAndRefusesAFolderThatIsNoArchive) {
  createArchive();
  // Compared as a difference, so the test does not depend on how many seals a new archive already
  // has.
  std::size_t before = sealFiles();
  auto result = runTool({"seal", archivePath.string()});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.out.find("Sealed the journal of Mail: seal"), std::string::npos) << result.out;
  EXPECT_EQ(sealFiles(), before + 1);

  // Over a journal whose last line (that seal's) was cut off it signs nothing, and says why.
  const fs::path journal = archivePath / "chain/journal.jsonl";
  std::string lines = fileio::readFile(journal);
  // The search starts at size - 2 to step over the final line break, and the + 1 keeps the one
  // before the last line. With "a\nb\n" it starts at 2, finds the break at 1 and erases from 2,
  // leaving "a\n". The journal still ends in a whole line, so what is missing is an entry and not
  // part of one.
  lines.erase(lines.rfind('\n', lines.size() - 2) + 1);
  fileio::writeFileAtomically(journal, lines);
  result = runTool({"seal", archivePath.string()});
  EXPECT_NE(result.status, 0);
  EXPECT_NE(result.err.find("Nothing is erased, released, disposed of or sealed"), std::string::npos) << result.err;
  // The first run's seal file is still there and the refused run added none.
  EXPECT_EQ(sealFiles(), before + 1);

  // An existing folder without an archive in it. The tool has to refuse it and also leave it
  // empty, not begin an archive there.
  fs::create_directory(folder.path() / "empty");
  result = runTool({"seal", (folder.path() / "empty").string()});
  EXPECT_EQ(result.status, 2);
  EXPECT_NE(result.err.find("is not a Vellumbox archive"), std::string::npos) << result.err;
  EXPECT_TRUE(fs::is_empty(folder.path() / "empty"));
}

// What the opening of an archive settled after a crash is told, one line on stderr: here
// the unfinished catalog a rebuild killed part-way leaves beside the old one.
TEST_F(ToolTest, AnOperationACrashInterruptedIsToldWhenTheArchiveOpens) {
  createArchive();
  // Plants the leftover by hand; its content is no database, so nothing could be recovered from
  // it.
  fileio::writeFileAtomically(archivePath / "catalog.sqlite.rebuilding", "unfinished");
  auto result = runTool({"seal", archivePath.string()});
  ASSERT_EQ(result.status, 0) << result.err;
  const std::string notice =
      "A catalog rebuild was interrupted before it finished; the archive keeps the catalog it had before.\n";
  EXPECT_NE(result.err.find(notice), std::string::npos) << result.err;
  // The first opening removes the leftover, which is why the second run has nothing to tell.
  EXPECT_FALSE(fs::exists(archivePath / "catalog.sqlite.rebuilding"));
  result = runTool({"seal", archivePath.string()});
  EXPECT_EQ(result.err.find(notice), std::string::npos) << result.err;

  // A search index rebuild that did not finish is told on every opening until it is done.
  SQLiteDatabase((archivePath / "catalog.sqlite").string(), false, false, "test")
      .run("INSERT INTO meta(key, value) VALUES('search_index_partial', '1')");
  // Sealing does not finish the index rebuild, so the mark in the catalog stays and the second
  // opening has to repeat the notice.
  for (int opening = 0; opening < 2; ++opening) {
    result = runTool({"seal", archivePath.string()});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.err.find("a rebuild of the search index did not finish: the index lacks messages"),
              std::string::npos)
        << result.err;
  }
}

// A catalog put back from before an import: the opening's notice advises the rebuild, which
// the tool's rebuild, running it, does not print first.
TEST_F(ToolTest, RebuildDoesNotFirstAdviseItself) {
  // Will hold the catalog as it was after the first message and before the second.
  const fs::path backup = folder.path() / "catalog-before.sqlite";
  createArchive();
  for (const char* subject : {"Before", "Later"}) {
    // Opened and closed once per message, so that the catalog is copied while no connection has it
    // open.
    MailArchive archive(archivePath);
    const std::int64_t account = archive.upsertAccount("work", "imap", std::nullopt, std::nullopt, std::nullopt);
    const SourceMessage message(std::string("From: a@example.org\r\nSubject: ") + subject + "\r\n\r\nBody\r\n",
                                "INBOX", {}, std::nullopt, std::nullopt, std::nullopt, MessageOrigin::received,
                                std::nullopt);
    ASSERT_EQ(archive.ingest(message, archive.upsertFolder(account, "INBOX")).kind, IngestOutcome::Kind::stored);
    archive.close();
    // Copies in the first round, when the backup does not exist yet. In the second round it does,
    // so the copy knows "Before" but not "Later".
    if (!fs::exists(backup)) fs::copy_file(archivePath / "catalog.sqlite", backup);
  }
  // The -wal and -shm files belong to the newer catalog and must go with it, or SQLite could apply
  // them to the file put in its place. Removing a file that is not there is no error.
  for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(archivePath.string() + "/catalog.sqlite" + suffix);
  fs::copy_file(backup, archivePath / "catalog.sqlite");

  auto result = runTool({"rebuild", archivePath.string()});
  ASSERT_EQ(result.status, 0) << result.out << result.err;
  // The finding itself is still told, namely that the journal records messages the catalog lacks.
  // The next check is that the advice to rebuild is left out.
  EXPECT_NE(result.err.find("stored message(s) the journal records"), std::string::npos) << result.err;
  EXPECT_EQ(result.err.find("Rebuild the catalog"), std::string::npos) << result.err;
  // Both messages come back although the catalog put in place knew one, so the count cannot come
  // from that catalog.
  EXPECT_NE(result.out.find(": 2 messages and 0 attachments restored"), std::string::npos) << result.out;
}

// An archive whose catalog is gone does not open, and its error names the repair that
// the tool runs: afterwards it opens with its messages.
TEST_F(ToolTest, RebuildRepairsAnArchiveThatNoLongerOpens) {
  // Kept outside the block, because the end of the test looks the message up by the digest of
  // these bytes and compares them with what the archive returns.
  const std::string raw = "From: a@example.org\r\nSubject: Kept\r\n\r\nBody\r\n";
  {
    createArchive();
    MailArchive archive(archivePath);
    const std::int64_t account = archive.upsertAccount("work", "imap", std::nullopt, std::nullopt, std::nullopt);
    const SourceMessage message(raw, "INBOX", {}, std::nullopt, std::nullopt, std::nullopt, MessageOrigin::received,
                                std::nullopt);
    ASSERT_EQ(archive.ingest(message, archive.upsertFolder(account, "INBOX")).kind, IngestOutcome::Kind::stored);
    // Filed twice: two recovery lines of one message.
    ASSERT_EQ(archive.ingest(message, archive.upsertFolder(account, "Saved")).kind, IngestOutcome::Kind::duplicate);
    archive.close();
  }
  // Removes the catalog with its side files, so that no part of it is left to open.
  for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(archivePath.string() + "/catalog.sqlite" + suffix);
  auto result = runTool({"seal", archivePath.string()});
  // Status 1 and not 2: the call is well formed and the folder is an archive, but it cannot be
  // opened.
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("run \u201Cvellumbox rebuild\u201D"), std::string::npos) << result.err;
  // Written when its search index had the layout before: the rebuilt index has this one's,
  // and the manifest says so at once, before an earlier version opens it again.
  const fs::path manifestFile = archivePath / "archive.json";
  ArchiveManifest manifest = ArchiveManifest::decode(fileio::readFile(manifestFile));
  // Set after the failed seal and just before the rebuild, so the rebuild is what has to raise it
  // to the current version.
  manifest.formatVersion = 3;
  fileio::writeFileAtomically(manifestFile, manifest.encode());

  result = runTool({"rebuild", archivePath.string()});
  ASSERT_EQ(result.status, 0) << result.err;
  // The message was filed in two folders but counts once.
  EXPECT_NE(result.out.find(": 1 message and 0 attachments restored"), std::string::npos) << result.out;
  EXPECT_EQ(ArchiveManifest::decode(fileio::readFile(manifestFile)).formatVersion,
            ArchiveManifest::currentFormatVersion);
  // What the open found, not its refusal: that advice is the repair running now.
  EXPECT_NE(result.err.find("the catalog is missing or empty: it is rebuilt from the pack files"), std::string::npos)
      << result.err;
  EXPECT_EQ(result.err.find("nothing was changed"), std::string::npos) << result.err;
  MailArchive archive(archivePath);
  const auto id = archive.catalog().messageID(sha256Hex(raw));
  // An assertion, because the next line dereferences the ID.
  ASSERT_TRUE(id);
  EXPECT_EQ(archive.rawMessage(*id), raw);
}

// A message whose content key or pack is lost is kept by the rebuild without its text,
// and the rebuild says how to get it back and fails: the repair is not complete.
TEST_F(ToolTest, ARebuildThatKeepsMessagesWithoutTheirTextFails) {
  // One way of losing data: what names it in the trace and in the archive's file name, apply does
  // the damage, and advice is the text the rebuild must print on stderr.
  struct Loss {
    const char* what;
    std::function<void(std::int64_t lost)> apply;
    std::string advice;
  };
  // The lambdas capture archivePath by reference, so each acts on the archive of its own round
  // although the path is set later, inside the loop.
  const std::vector<Loss> losses = {
      {"its content key",
       [&](std::int64_t lost) {
         SQLiteDatabase((archivePath / "keys/content-keys.sqlite").string(), false, false, "test")
             .run("DELETE FROM content_key WHERE message_id = ?", {lost});
       },
       "vellumbox merge-keys"},
      {"its pack", [&](std::int64_t) { fs::remove(archivePath / "packs/00000001.pack"); },
       "the pack file is missing"},
  };
  for (const Loss& loss : losses) {
    SCOPED_TRACE(loss.what);
    // substr(4) drops "its ", so the two archives are called "content key.vellumbox" and
    // "pack.vellumbox" and do not meet in the folder.
    archivePath = folder.path() / (std::string(loss.what).substr(4) + ".vellumbox");
    std::int64_t lost = 0;
    {
      TimestampDefaults::setAuthorities({});
      // Differs from the policy in ToolArchive.h in the fourth argument, true here. The first loss
      // deletes a row from the content key store, so the archive needs one.
      RetentionPolicy encrypted({ComplianceRegime::swissGeBueV}, RetentionClass::businessCorrespondence(),
                                RetentionClass::builtIn(), true, false, 1000);
      auto archive = MailArchive::create(archivePath, "Mail", encrypted, CompressionEffort::fast);
      const std::int64_t account = archive->upsertAccount("work", "imap", std::nullopt, std::nullopt, std::nullopt);
      const std::int64_t inbox = archive->upsertFolder(account, "INBOX");
      for (const char* subject : {"Lost", "Kept"}) {
        const SourceMessage message("From: a@example.org\r\nSubject: " + std::string(subject) + "\r\n\r\nBody\r\n",
                                    "INBOX", {}, std::nullopt, std::nullopt, std::nullopt, MessageOrigin::received,
                                    std::nullopt);
        const std::int64_t id = archive->ingest(message, inbox).id;
        // Zero means that no ID has been taken yet, so the first message, "Lost", is the one
        // remembered.
        if (!lost) lost = id;
      }
      archive->close();
    }
    // Done after the archive is closed, so the files change while nothing has them open.
    loss.apply(lost);

    auto result = runTool({"rebuild", archivePath.string()});
    EXPECT_EQ(result.status, 1) << result.out << result.err;
    // The total includes the message without its text. The failure shows in the status and the
    // advice, not in a smaller count.
    EXPECT_NE(result.out.find(": 2 messages"), std::string::npos) << result.out;
    EXPECT_NE(result.err.find(loss.advice), std::string::npos) << result.err;
    MailArchive archive(archivePath, true);
    EXPECT_EQ(archive.catalog().stats().messages, 2);
    // The message is still found under the ID it had before the rebuild.
    EXPECT_TRUE(archive.catalog().message(lost));
  }
}

// A message whose content key the key store lost (the newest one: the archive's own store
// still opens) is kept by the rebuild without its text, and the rebuild says how to get it
// back and fails: the repair is not complete. Doing what it says, merging a backup of the
// store, brings the key and the message's text back, and the tool says so.
TEST_F(ToolTest, ARebuildThatKeepsMessagesWithoutTheirKeyFailsAndAMergedBackupBringsThemBack) {
  std::int64_t lostKey = 0;
  const std::string lostRaw = "From: a@example.org\r\nSubject: Key lost\r\n\r\nBody\r\n";
  {
    TimestampDefaults::setAuthorities({});
    RetentionPolicy encrypted({ComplianceRegime::swissGeBueV}, RetentionClass::businessCorrespondence(),
                              RetentionClass::builtIn(), true, false, 1000);
    auto archive = MailArchive::create(archivePath, "Mail", encrypted, CompressionEffort::fast);
    const std::int64_t account = archive->upsertAccount("work", "imap", std::nullopt, std::nullopt, std::nullopt);
    const std::int64_t inbox = archive->upsertFolder(account, "INBOX");
    for (const std::string& raw : {std::string("From: a@example.org\r\nSubject: Kept\r\n\r\nBody\r\n"), lostRaw}) {
      const SourceMessage message(raw, "INBOX", {}, std::nullopt, std::nullopt, std::nullopt, MessageOrigin::received,
                                  std::nullopt);
      // Overwritten in each round, so it ends as the ID of the last message. The order of the list
      // above therefore decides which key is lost.
      lostKey = archive->ingest(message, inbox).id;
    }
    archive->close();
  }
  const fs::path backup = folder.path() / "content-keys-backup.sqlite";
  // Copied before the deletion, so the backup holds both keys. The merge at the end depends on
  // that.
  fs::copy_file(archivePath / "keys/content-keys.sqlite", backup);
  SQLiteDatabase((archivePath / "keys/content-keys.sqlite").string(), false, false, "test")
      .run("DELETE FROM content_key WHERE message_id = ?", {lostKey});

  auto result = runTool({"rebuild", archivePath.string()});
  EXPECT_EQ(result.status, 1) << result.out << result.err;
  EXPECT_NE(result.out.find(": 2 messages"), std::string::npos) << result.out;
  EXPECT_NE(result.err.find("merge a backup of this archive\u2019s key store"), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("vellumbox merge-keys"), std::string::npos) << result.err;
  {
    MailArchive archive(archivePath, true);
    EXPECT_EQ(archive.catalog().stats().messages, 2);
    // The entry is there but its subject is empty, because the subject could not be read without
    // the key.
    EXPECT_EQ(archive.catalog().message(lostKey)->subject, "");
  }

  // A backup that lacks the key too leaves the message unreadable: the merge says so and
  // fails, and claims nothing can be read again.
  const fs::path older = folder.path() / "content-keys-older.sqlite";
  // Made from the backup and then stripped of the same key, so the two stores offered for merging
  // differ in that key alone.
  fs::copy_file(backup, older);
  SQLiteDatabase(older.string(), false, false, "test").run("DELETE FROM content_key WHERE message_id = ?", {lostKey});
  // The merge that cannot help runs first, so the successful one after it also shows that the
  // failed attempt did not stand in the way.
  result = runTool({"merge-keys", archivePath.string(), older.string()});
  EXPECT_EQ(result.status, 1) << result.out << result.err;
  EXPECT_NE(result.err.find("1 message still cannot be read"), std::string::npos) << result.err;
  EXPECT_EQ(result.out.find("can be read again"), std::string::npos) << result.out;

  result = runTool({"merge-keys", archivePath.string(), backup.string()});
  EXPECT_EQ(result.status, 0) << result.out << result.err;
  // The backup holds two message keys, but the archive still has one of them, so one is counted as
  // added.
  EXPECT_NE(result.out.find("1 message key and 0 attachment keys added"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("1 message can be read again"), std::string::npos) << result.out;
  MailArchive archive(archivePath);
  EXPECT_EQ(archive.rawMessage(lostKey), lostRaw);
  // The subject is back without another rebuild, so the merge also brought the catalog entry up to
  // date.
  EXPECT_EQ(archive.catalog().message(lostKey)->subject, "Key lost");
}

// A rebuild that runs out of space leaves the catalog it found where it was, and says so
// in one line, without SQL: whether the disk is full from the start or fills on the way.
TEST_F(ToolTest, ARebuildOnAFullDiskKeepsTheCatalogAndSaysSoInOneLine) {
  // Bytes left free: none in the first round and 307,200 in the second, where the rebuild can
  // begin writing before it runs out.
  for (const off_t spare : {off_t{0}, off_t{300 * 1024}}) {
    SCOPED_TRACE(spare);
    testing::SmallDisk disk(folder.path() / ("disk-" + std::to_string(spare)));
    // Skipping returns from the test, so neither round is checked where the disk cannot be
    // mounted.
    if (!disk.mounted()) GTEST_SKIP() << "a small file system cannot be mounted here (it needs root)";
    archivePath = disk.path() / "Mail.vellumbox";
    createArchive();
    {
      MailArchive archive(archivePath);
      const std::int64_t account = archive.upsertAccount("work", "imap", std::nullopt, std::nullopt, std::nullopt);
      const std::int64_t inbox = archive.upsertFolder(account, "INBOX");
      // Words enough for the new catalog's search index to need more than the space left.
      for (int i = 0; i < 80; ++i) {
        std::string body;
        // Builds words such as "w217377" for i = 1 and w = 2 (7919 + 209458). Both factors are
        // prime and i stays below 80, so no two of the 96,000 words are alike and the search index
        // cannot save space on repeats. A line break follows each word whose w is a multiple of
        // 12, which keeps the lines short.
        for (int w = 0; w < 1200; ++w) body += "w" + std::to_string(i * 7919 + w * 104729) + (w % 12 ? " " : "\r\n");
        const SourceMessage message("From: a@example.org\r\nSubject: M" + std::to_string(i) + "\r\n\r\n" + body,
                                    "INBOX", {}, std::nullopt, std::nullopt, std::nullopt, MessageOrigin::received,
                                    std::nullopt);
        ASSERT_EQ(archive.ingest(message, inbox).kind, IngestOutcome::Kind::stored);
      }
      archive.close();
    }
    // Filled after the archive is complete and closed, so the rebuild is what meets the full disk.
    disk.fill(spare);
    auto result = runTool({"rebuild", archivePath.string()});
    EXPECT_EQ(result.status, 1) << result.out;
    // Tests the beginning of the text, so nothing may be printed before the reason.
    EXPECT_TRUE(result.err.starts_with("vellumbox rebuild: No space left on device")) << result.err;
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    EXPECT_LT(result.err.size(), 300u) << result.err;
    // The dot at the end matters: it matches leftovers such as catalog.sqlite.rebuilding, but not
    // the catalog itself or its -wal and -shm files.
    for (const auto& entry : fs::directory_iterator(archivePath))
      EXPECT_FALSE(entry.path().filename().string().starts_with("catalog.sqlite.")) << entry.path();
    // Frees the space again, so that the check below does not fail for want of room.
    fs::remove(disk.path() / "filler");
    MailArchive archive(archivePath, true);
    // The rebuild failed, so these 80 messages are read from the catalog it found.
    EXPECT_EQ(archive.catalog().stats().messages, 80);
  }
}

// A damaged catalog is named as such, with its repair, by every open: read-only (as the
// schedule's status opens it) as well as for writing; never SQLite's codes or SQL.
TEST_F(ToolTest, EveryOpenOfADamagedCatalogNamesTheDamageAndTheRebuild) {
  enum class Damage { halfTruncated, headerOverwritten, empty };
  for (const Damage damage : {Damage::halfTruncated, Damage::headerOverwritten, Damage::empty}) {
    SCOPED_TRACE(static_cast<int>(damage));
    // Each kind of damage gets an archive of its own, Mail-0 to Mail-2, so no round inherits the
    // repair of the one before.
    archivePath = folder.path() / ("Mail-" + std::to_string(static_cast<int>(damage)) + ".vellumbox");
    createArchive();
    {
      MailArchive archive(archivePath);
      const std::int64_t account = archive.upsertAccount("work", "imap", std::nullopt, std::nullopt, std::nullopt);
      const SourceMessage message("From: a@example.org\r\nSubject: Kept\r\n\r\nBody\r\n", "INBOX", {}, std::nullopt,
                                  std::nullopt, std::nullopt, MessageOrigin::received, std::nullopt);
      ASSERT_EQ(archive.ingest(message, archive.upsertFolder(account, "INBOX")).kind, IngestOutcome::Kind::stored);
      archive.close();
    }
    const fs::path catalog = archivePath / "catalog.sqlite";
    // Leaves the start of the file intact, so it still looks like a database although the pages of
    // the second half are gone.
    if (damage == Damage::halfTruncated) fs::resize_file(catalog, fs::file_size(catalog) / 2);
    // Overwrites the first 100 bytes, the length of SQLite's file header, and puts the rest back
    // unchanged.
    if (damage == Damage::headerOverwritten)
      fileio::writeFileAtomically(catalog, std::string(100, 'x') + fileio::readFile(catalog).substr(100));
    // SQLite takes a file of zero length for a new, empty database and reports no damage, so this
    // case has to be noticed in another way.
    if (damage == Damage::empty) fs::resize_file(catalog, 0);
    for (const std::vector<std::string>& call :
         {std::vector<std::string>{"schedule", archivePath.string(), "--status"}, {"seal", archivePath.string()}}) {
      auto result = runTool(call);
      EXPECT_EQ(result.status, 1) << call[0] << ": " << result.out;
      EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << call[0] << ": " << result.err;
      EXPECT_NE(result.err.find("\u201Cvellumbox rebuild\u201D"), std::string::npos) << call[0] << ": " << result.err;
      // An empty catalog need not be called damaged, but its message must still name the rebuild,
      // as checked above.
      if (damage != Damage::empty)
        EXPECT_NE(result.err.find("is damaged and cannot be read"), std::string::npos) << call[0] << ": " << result.err;
      // Fragments of SQLite's messages and of SQL that must not reach the user.
      for (const char* raw : {"code 14", "SELECT", "no such table", "malformed", "not a database"})
        EXPECT_EQ(result.err.find(raw), std::string::npos) << call[0] << ": " << result.err;
    }
    // Comes after both refused calls, so it also shows that they left enough behind for a full
    // repair: status 0 and the one message back.
    auto result = runTool({"rebuild", archivePath.string()});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(MailArchive(archivePath, true).catalog().stats().messages, 1);
  }
}

// Every file of a folder with its bytes' digest.
std::map<std::string, std::string> contents(const fs::path& root) {
  // Maps each relative path to a digest, so two maps are equal when the same files hold the same
  // bytes. A file added, removed or altered breaks the equality.
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root))
    if (entry.is_regular_file()) files[fs::relative(entry.path(), root).string()] = sha256Hex(fileio::readFile(entry.path()));
  return files;
}

// A mistyped call is refused before the archive is opened: not one byte of it changes and
// its lock is never taken.
TEST_F(ToolTest, RefusedCallsLeaveTheArchiveAsItWas) {
  createArchive();
  const std::string path = archivePath.string();
  // Each call has a single kind of mistake: an unknown option, a missing or blank value, a value
  // out of range such as 24:00, a password file that does not exist, or a report path that cannot
  // be written. The report to kept.pdf is refused because the file exists and --replace is not
  // given; the one to the pipe is refused in spite of --replace.
  const std::vector<std::vector<std::string>> refused{
      {"seal", path, "--now"},
      {"policy", path},
      {"policy", path, "--timestamp-authority", "ftp://tsa.example"},
      {"control", path},
      {"control", path, "--by", "Anna", "--language", "latin"},
      {"schedule", path, "--every", "daily", "--at", "24:00"},
      {"schedule", path, "--every", "weekly", "--on", "someday"},
      {"schedule", path, "--every", "fortnightly"},
      {"sync", path, "--password-file", (folder.path() / "missing").string()},
      {"migrate", "--archive", path, "--from-host", "127.0.0.1", "--from-plaintext", "--from-user", "a",
       "--from-password-file", (folder.path() / "missing").string(), "--to-host", "127.0.0.1", "--to-user", "b"},
      {"migrate", "--archive", path, "--batch-size", "0"},
      {"control", path, "--by", "   "},
      {"control", path, "--by", "Anna", "--report", (folder.path() / "missing" / "control.pdf").string()},
      {"control", path, "--by", "Anna", "--report", (folder.path() / "kept.pdf").string()},
      {"control", path, "--by", "Anna", "--report", ""},
      {"control", path, "--by", "Anna", "--report", "/proc"},
      {"control", path, "--by", "Anna", "--report", "/proc/control.pdf"},
      {"control", path, "--by", "Anna", "--replace", "--report", (folder.path() / "pipe").string()},
      {"control", path, "--by", "Anna", "--replace"},
  };
  // The table above merely names this path, so it is enough that the file exists before the first
  // call runs.
  fileio::writeFileAtomically(folder.path() / "kept.pdf", "an earlier report");
  // Opening a pipe for writing normally waits for a reader, so the tool has to recognise it by its
  // type and refuse without opening it.
  ASSERT_EQ(::mkfifo((folder.path() / "pipe").c_str(), 0600), 0);
  // Taken once and compared after each call, so the first failure names the call that changed
  // something.
  const auto before = contents(archivePath);
  for (const auto& call : refused) {
    auto result = runTool(call);
    EXPECT_EQ(result.status, 2) << call[0] << " " << call.back() << ": " << result.err;
    // The reason for the refusal has to fit on one line, without the usage text.
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    EXPECT_EQ(contents(archivePath), before) << call[0] << " " << call.back() << " changed the archive";
  }
  // The refused reports also left their targets alone: the earlier file has its text, the pipe is
  // still a pipe, and the missing folder was not created.
  EXPECT_EQ(fileio::readFile(folder.path() / "kept.pdf"), "an earlier report");
  EXPECT_TRUE(fs::is_fifo(folder.path() / "pipe"));
  EXPECT_FALSE(fs::exists(folder.path() / "missing"));

  // Servers that do not answer: the archive a migration would also fill is never opened.
  fileio::writeFileAtomically(folder.path() / "password", "secret\n", 0600);
  // A complete and valid call, with a password file that exists, so it passes the checks that stop
  // the calls above and fails at the connection to port 1 on this machine.
  const std::vector<std::string> closedPort{"--from-host", "127.0.0.1", "--from-port", "1", "--from-plaintext",
                                            "--from-user", "a", "--from-password-file",
                                            (folder.path() / "password").string(), "--to-host", "127.0.0.1",
                                            "--to-port", "1", "--to-plaintext", "--to-user", "b",
                                            "--to-password-file", (folder.path() / "password").string()};
  std::vector<std::string> migrate{"migrate", "--archive", path};
  migrate.insert(migrate.end(), closedPort.begin(), closedPort.end());
  auto result = runTool(migrate);
  // Status 1 sets this apart from the refusals with 2: the arguments were accepted and the work
  // failed.
  EXPECT_EQ(result.status, 1) << result.out << result.err;
  EXPECT_EQ(contents(archivePath), before) << "a migration that could not connect changed the archive";
}

// Ctrl-C or SIGTERM during a control ends it after the step in hand; nothing is recorded
// and the tool says so.
TEST_F(ToolTest, InterruptedControlRecordsNothingAndSaysCancelled) {
  createArchive();
  // The variable asks for the interruption at a named point of the control, so the test does not
  // have to time a signal from outside.
  auto result = runTool({"control", archivePath.string(), "--by", "Anna"},
                        {"VB_TEST_INTERRUPT_AT=control-progress:1"});
  // 130 is the shell's convention for a process ended by Ctrl-C: 128 plus signal number 2.
  EXPECT_EQ(result.status, 130) << result.out << result.err;
  EXPECT_EQ(result.err, "Cancelled.\n");
  EXPECT_EQ(result.out.find("recorded"), std::string::npos) << result.out;
  // Looks in the archive as well as at the output: the catalog must not name anyone as having
  // carried out a control.
  EXPECT_FALSE(MailArchive(archivePath, true).catalog().metaValue("last_control_by"));
}

TEST_F(ToolTest, ADamagedManifestIsOnePlainLine) {
  createArchive();
  // Begins like a manifest and breaks off in the middle, so reading it fails in the parser and not
  // for want of the file.
  fileio::writeFileAtomically(archivePath / "archive.json", "{\"name\": \"Mail\", oops");
  auto result = runTool({"seal", archivePath.string()});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("its archive.json is damaged"), std::string::npos) << result.err;
  EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
}

// A full disk says so in the user's words, in one line, without SQL or temporary names.
TEST_F(ToolTest, AFullDiskIsOneLineSayingSo) {
  testing::SmallDisk disk(folder.path() / "disk");
  if (!disk.mounted()) GTEST_SKIP() << "a small file system cannot be mounted here (it needs root)";
  archivePath = disk.path() / "Mail.vellumbox";
  createArchive();
  // Called without an amount, after the archive exists, so that the tool's own writes are what run
  // out of space.
  disk.fill();
  // Two commands that write in different ways. The value of 20,000 characters gives the policy
  // change a good deal to store.
  for (const std::vector<std::string>& call :
       {std::vector<std::string>{"seal", archivePath.string()},
        {"policy", archivePath.string(), "--second-copy", std::string(20000, 'x')}}) {
    auto result = runTool(call);
    EXPECT_EQ(result.status, 1) << call[0] << ": " << result.out;
    EXPECT_NE(result.err.find("No space left on device"), std::string::npos) << call[0] << ": " << result.err;
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    // Temporary file names and SQL are of no use to the reader. The words "damaged" and "restore"
    // are ruled out as well, because a full disk is no damage and must not send anyone to repair
    // the archive.
    EXPECT_EQ(result.err.find(".tmp-"), std::string::npos) << result.err;
    EXPECT_EQ(result.err.find("CREATE"), std::string::npos) << result.err;
    EXPECT_EQ(result.err.find("damaged"), std::string::npos) << result.err;
    EXPECT_EQ(result.err.find("restore"), std::string::npos) << result.err;
  }
}

TEST_F(ToolTest, ProcedureTemplateNeverReplacesAFile) {
  fs::path file = folder.path() / std::string(ProcedureTemplate::filename);
  auto result = runTool({"procedure-template", file.string()});
  ASSERT_EQ(result.status, 0) << result.err;
  // The written file has to equal the built-in template byte for byte.
  EXPECT_EQ(fileio::readFile(file), *ProcedureTemplate::text());

  // Other content takes the template's place, so that overwriting would show. With the template
  // still there, a second write would look like none.
  fileio::writeFileAtomically(file, "my own notes");
  result = runTool({"procedure-template", file.string()});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("There is already a file at " + file.string()), std::string::npos) << result.err;
  EXPECT_EQ(fileio::readFile(file), "my own notes");

  // Where no file can be, the tool says why, and never that a file is there.
  result = runTool({"procedure-template", (file / "inside.md").string()});
  // The path treats a regular file as a folder, so creating it fails with the system's "Not a
  // directory", and the tool must pass that reason on.
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("cannot create " + (file / "inside.md").string() + ": Not a directory"), std::string::npos)
      << result.err;
}

}  // namespace
}  // namespace vb
