// Verification of whole archives: a clean one passes, and each kind of damage done to its
// files fails the check that is about it, naming the damaged place, without stopping the
// other checks.
#include <gtest/gtest.h>

#include <fstream>

#include "ArchiveStore/Compliance/IntegrityVerifier.h"
#include "ArchiveStore/Storage/PackStore.h"
#include "Compliance/CheckNames.h"
#include "Foundation/SQLiteDatabase.h"
#include "MailArchiveTestSupport.h"

namespace vb {
namespace {

using namespace archivetest;
namespace fs = std::filesystem;
using Outcome = ComplianceReport::Check::Outcome;

const ComplianceReport::Check* findCheck(const ComplianceReport& report, std::string_view name) {
  for (const auto& check : report.checks())
    if (check.name() == name) return &check;
  return nullptr;
}

std::vector<std::string> namesOf(const ComplianceReport& report) {
  std::vector<std::string> names;
  for (const auto& check : report.checks()) names.push_back(check.name());
  return names;
}

// An archive of five messages over three packs, the first two sealed by rollovers.
void fillArchive(const fs::path& archiveFolder, const RetentionPolicy& policy) {
  disableTimestamps();
  { auto created = MailArchive::create(archiveFolder, "Test", policy, CompressionEffort::fast); }
  setManifestValue(archiveFolder, "maxPackBytes", 20000);
  MailArchive archive(archiveFolder);
  const std::int64_t folder = makeFolder(archive);
  for (int i = 0; i < 5; ++i) {
    auto outcome = archive.ingest(source(multipartMessage("m" + std::to_string(i), base64Body(9000, 10 + i))), folder);
    ASSERT_EQ(outcome.kind, IngestOutcome::Kind::stored) << outcome.error;
  }
  archive.sealNow();
  archive.close();
}

RetentionPolicy plainPolicy(std::set<ComplianceRegime> regimes = {ComplianceRegime::germanGoBD}, bool worm = false) {
  return RetentionPolicy(std::move(regimes), RetentionClass::businessCorrespondence(), RetentionClass::builtIn(), true,
                         worm, 1000);
}

void runOnCatalog(const fs::path& archive, const std::string& statement) {
  SQLiteDatabase db((archive / "catalog.sqlite").string(), false, false, "test");
  db.run(statement);
}

// Sealed files carry the immutable flag where the file system allows it; damage needs it off.
void makeWritable(const fs::path& file) {
  setImmutableFlag(file, false);
  fs::permissions(file, fs::perms::owner_write, fs::perm_options::add);
}

void flipByte(const fs::path& file, std::int64_t at) {
  Bytes bytes = fileio::readFile(file);
  bytes[static_cast<std::size_t>(at)] ^= 0x01;
  makeWritable(file);
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

void removeFile(const fs::path& file) {
  makeWritable(file);
  fs::remove(file);
}

TEST(IntegrityVerifier, ACleanArchivePassesEveryCheckAndJournalsTheVerification) {
  ScratchFolder scratch;
  fillArchive(scratch.archive(),
              plainPolicy({ComplianceRegime::germanGoBD, ComplianceRegime::euGDPR, ComplianceRegime::secRule17a4}));
  runOnCatalog(scratch.archive(), "INSERT INTO meta(key, value) VALUES('duplicate_copy_path', '/mnt/copy')");
  MailArchive archive(scratch.archive());
  std::vector<IntegrityProgress> seen;
  const ComplianceReport report = IntegrityVerifier(archive).verifyIntegrity(true, [&](const auto& p) { seen.push_back(p); });

  EXPECT_EQ(namesOf(report), (std::vector<std::string>{"Message provenance", "Audit chain",
                                                       "Journalled retention policy", "Chain seals", "Seal currency",
                                                       "Sealed pack digests", "Message content hashes", "Content keys",
                                                       "Erasure capability",
                                                       "Duplicate copy (SEC 17a-4(f)(3)(iii))", "Catalog database",
                                                       "Searchable index"}));
  for (const auto& check : report.checks()) EXPECT_EQ(check.outcome(), Outcome::passed) << check.name() << ": " << check.detail();
  EXPECT_EQ(findCheck(report, checkName::messageContentHashes)->finding(), Finding::messagesRehashed(5, 0));
  EXPECT_EQ(report.messageCount(), 5);
  EXPECT_EQ(report.regimeIdentifiers, (std::vector<std::string>{"de-gobd", "eu-gdpr", "us-sec-17a4"}));
  ASSERT_TRUE(report.latestSeal());
  EXPECT_EQ(report.chainHead(), archive.journal().head());
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.front().phase.text(), "Verifying the audit chain");
  EXPECT_EQ(seen.back(), (IntegrityProgress{5, 5, 0,
                                            {IntegrityPhaseKind::messages,
                                             LocalizedMessage("Re-reading and re-hashing every message")},
                                            false}));

  const auto last = archive.journal().recent(1);
  ASSERT_EQ(last.size(), 1u);
  EXPECT_EQ(last[0].action, AuditAction::integrityVerified);
  EXPECT_EQ(last[0].details, (AuditEntry::Details{{"deep", "yes"}, {"failed_checks", "0"}, {"outstanding_requirements", "0"}}));
  // The journal entry is not sealed by the verification itself.
  EXPECT_EQ(archive.sealer().allSeals().size(), report.latestSeal()->sealNumber);
}

TEST(IntegrityVerifier, EachDamageFailsItsCheckByNameAndTheOthersStillRun) {
  struct Damage {
    const char* what;
    std::function<void(const fs::path&)> apply;
    std::string_view check;
    std::string detail;
    bool sealCurrencyPresent = true;
  };
  const std::vector<Damage> damages = {
      {"a changed pack byte", [](const fs::path& a) { flipByte(a / "packs/00000001.pack", 200); },
       checkName::sealedPackDigests, "00000001.pack: digest changed"},
      {"a deleted sealed pack", [](const fs::path& a) { removeFile(a / "packs/00000001.pack"); },
       checkName::sealedPackDigests, "00000001.pack: digest changed"},
      {"a changed dictionary file",
       [](const fs::path& a) { flipByte(a / "dict/00001.dict", 10); },
       checkName::sealedPackDigests, "dict/00001.dict: does not match its recorded SHA-256"},
      {"a journal cut inside its last line",
       [](const fs::path& a) { fs::resize_file(a / "chain/journal.jsonl", fs::file_size(a / "chain/journal.jsonl") - 20); },
       checkName::auditChain, "", false},
      {"a journal cut back before its last seal",
       [](const fs::path& a) {
         // The last line journals the seal itself: the seal names the line before it.
         const Bytes text = fileio::readFile(a / "chain/journal.jsonl");
         const auto lastLine = text.rfind('\n', text.size() - 2);
         fs::resize_file(a / "chain/journal.jsonl", text.rfind('\n', lastLine - 1) + 1);
       },
       checkName::sealCurrency, "does not match journal entry"},
      {"a forged seal",
       [](const fs::path& a) {
         const fs::path seal = a / "chain/seals/00000002.seal.json";
         ChainSeal forged = ChainSeal::fromFileText(fileio::readFile(seal));
         forged.messageCount += 1;
         makeWritable(seal);
         std::ofstream(seal, std::ios::trunc) << forged.fileText();
       },
       checkName::chainSeals, "seal 2: signature does not verify"},
      {"a missing seal file", [](const fs::path& a) { removeFile(a / "chain/seals/00000001.seal.json"); },
       checkName::chainSeals, "seal 1: missing"},
      // Emptied, as a rebuild of it by an earlier version that never finished leaves it.
      {"a search index without the messages",
       [](const fs::path& a) {
         runOnCatalog(a, "INSERT INTO message_fts(message_fts) VALUES('delete-all')");
         runOnCatalog(a, "DELETE FROM meta WHERE key = 'search_index_format'");
       },
       checkName::searchableIndex, "index covers 0 messages"},
      {"a journal cut after its last seal",
       [](const fs::path& a) {
         // A message stored after the last seal, whose entries are then cut off.
         const std::uintmax_t sealed = fs::file_size(a / "chain/journal.jsonl");
         {
           MailArchive archive(a);
           archive.ingest(source(plainMessage("After the seal")), makeFolder(archive));
           archive.close();
         }
         fs::resize_file(a / "chain/journal.jsonl", sealed);
       },
       // Found by the catalog's marker of the journal's length before by what it holds.
       checkName::auditChain, "but the catalog has seen it reach entry"},
      {"the latest seal file removed", [](const fs::path& a) { removeFile(a / "chain/seals/00000002.seal.json"); },
       checkName::chainSeals, "seal 2: missing (the journal records it)"},
      {"a flipped byte in a recovery index", [](const fs::path& a) { flipByte(a / "packs/00000001.idx", 10); },
       checkName::messageContentHashes, "no recovery-index line names its record in 00000001.pack"},
      {"a catalog row pointing past its pack's end",
       [](const fs::path& a) { runOnCatalog(a, "UPDATE message SET pack_offset = 900000000 WHERE id = 2"); },
       checkName::messageContentHashes, "message 2: "},
  };
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.what);
    ScratchFolder scratch;
    fillArchive(scratch.archive(), plainPolicy());
    damage.apply(scratch.archive());
    MailArchive archive(scratch.archive());
    const ComplianceReport report = IntegrityVerifier(archive).verifyIntegrity(true);

    const auto* check = findCheck(report, damage.check);
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->outcome(), Outcome::failed);
    EXPECT_NE(check->detail().find(damage.detail), std::string::npos) << check->detail();
    EXPECT_EQ(findCheck(report, checkName::sealCurrency) != nullptr, damage.sealCurrencyPresent);
    for (std::string_view always : {checkName::auditChain, checkName::chainSeals, checkName::sealedPackDigests,
                                    checkName::messageContentHashes, checkName::catalogDatabase,
                                    checkName::searchableIndex})
      EXPECT_NE(findCheck(report, always), nullptr) << always;
    const auto last = archive.journal().recent(1);
    ASSERT_EQ(last.size(), 1u);
    EXPECT_EQ(last[0].action, AuditAction::integrityFailed);
  }
}

TEST(IntegrityVerifier, DictionaryFilesThatCannotBeCheckedFailTheCheck) {
  ScratchFolder scratch;
  fillArchive(scratch.archive(), plainPolicy());
  MailArchive archive(scratch.archive());
  // Moved away under the open archive, the table cannot be read back by the check.
  runOnCatalog(scratch.archive(), "ALTER TABLE dictionary RENAME TO dictionary_away");
  const ComplianceReport report = IntegrityVerifier(archive).verifyIntegrity(false);
  const auto* check = findCheck(report, checkName::sealedPackDigests);
  ASSERT_NE(check, nullptr);
  EXPECT_EQ(check->outcome(), Outcome::failed);
  EXPECT_NE(check->detail().find("dictionary files: could not be checked"), std::string::npos) << check->detail();
}

TEST(IntegrityVerifier, TwoChangedPacksAreBothNamedInPackOrder) {
  ScratchFolder scratch;
  fillArchive(scratch.archive(), plainPolicy());
  {
    MailArchive archive(scratch.archive());
    ASSERT_GE(archive.catalog().currentPackID(), 3) << "the fixture needs two sealed packs";
  }
  flipByte(scratch.archive() / "packs/00000002.pack", 100);
  removeFile(scratch.archive() / "packs/00000001.pack");
  MailArchive archive(scratch.archive());
  const ComplianceReport report = IntegrityVerifier(archive).verifyIntegrity(false);
  EXPECT_EQ(findCheck(report, checkName::sealedPackDigests)->finding(),
            Finding::packDigestFailures("00000001.pack: digest changed; 00000002.pack: digest changed"));
  EXPECT_EQ(findCheck(report, checkName::messageContentHashes), nullptr);
}

TEST(IntegrityVerifier, WriteProtectionCountsOnlyTheImmutableFlag) {
  ScratchFolder scratch;
  fillArchive(scratch.archive(), plainPolicy({ComplianceRegime::germanGoBD}, true));
  const fs::path pack = scratch.archive() / "packs/00000001.pack";
  if (!hasImmutableFlag(pack)) GTEST_SKIP() << "this file system or user cannot set the immutable flag";
  {
    MailArchive archive(scratch.archive());
    const auto report = IntegrityVerifier(archive).verifyIntegrity(false);
    const auto* check = findCheck(report, checkName::writeProtection);
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->outcome(), Outcome::passed);
    EXPECT_EQ(check->authority(), std::nullopt) << "the Swiss article is cited only under the Swiss ordinance";
  }
  // Read-only mode bits alone are not write protection: the owner can change them back.
  ASSERT_TRUE(setImmutableFlag(pack, false));
  fs::permissions(pack, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  MailArchive archive(scratch.archive());
  const auto report = IntegrityVerifier(archive).verifyIntegrity(false);
  const auto* check = findCheck(report, checkName::writeProtection);
  EXPECT_EQ(check->outcome(), Outcome::failed);
  EXPECT_EQ(check->finding(), Finding::packsWritable(1));
}

TEST(IntegrityVerifier, AReadOnlyArchiveGetsItsReportAndItsJournalStaysAsItWas) {
  ScratchFolder scratch;
  fillArchive(scratch.archive(), plainPolicy());
  const Bytes journal = fileio::readFile(scratch.archive() / "chain/journal.jsonl");
  MailArchive archive(scratch.archive(), true);
  const auto report = IntegrityVerifier(archive).verifyIntegrity(true);
  EXPECT_TRUE(report.allPassed());
  EXPECT_EQ(fileio::readFile(scratch.archive() / "chain/journal.jsonl"), journal);
}

TEST(IntegrityVerifier, AMissingSigningKeyIsNotMadeAgainByTheVerification) {
  ScratchFolder scratch;
  fillArchive(scratch.archive(), plainPolicy());
  removeFile(scratch.archive() / "keys/seal.key");
  MailArchive archive(scratch.archive());
  const auto report = IntegrityVerifier(archive).verifyIntegrity(false);
  EXPECT_FALSE(fs::exists(scratch.archive() / "keys/seal.key"));
  EXPECT_FALSE(report.publicKeyFingerprint());
  EXPECT_EQ(findCheck(report, checkName::chainSeals)->outcome(), Outcome::passed);
}

// Seals the journal records are missing, not yet to be written.
TEST(IntegrityVerifier, AnArchiveWhoseSealsAreAllGoneHasNeitherKeyContinuityNorSealCurrency) {
  ScratchFolder scratch;
  fillArchive(scratch.archive(), plainPolicy());
  for (const auto& seal : fs::directory_iterator(scratch.archive() / "chain/seals")) removeFile(seal.path());
  MailArchive archive(scratch.archive());
  const auto report = IntegrityVerifier(archive).verifyIntegrity(false);
  const auto* seals = findCheck(report, checkName::chainSeals);
  // Missing, in its own words: no signature failed.
  EXPECT_EQ(seals->finding(), Finding::sealFilesMissing(2, 2));
  EXPECT_NE(seals->detail().find("seal 1: missing (the journal records it); seal 2: missing (the journal records it)"),
            std::string::npos)
      << seals->detail();
  EXPECT_EQ(findCheck(report, checkName::signingKeyContinuity), nullptr);
  EXPECT_EQ(findCheck(report, checkName::sealCurrency), nullptr);
}

// Erasure capability passes only where every live message can be erased, and names WORM
// media only where WORM is on.
TEST(IntegrityVerifier, ErasureCapabilityPassesOnlyWhereEveryLiveMessageCanBeErased) {
  struct Case {
    const char* what;
    bool shreddingAtFirst, shreddingLater, worm;
    Outcome outcome;
    Finding finding;
  };
  const std::vector<Case> cases{
      {"shredding on from the start", true, true, false, Outcome::passed, Finding::erasurePossible(0)},
      {"shredding off, WORM on", false, false, true, Outcome::failed, Finding::erasureImpossible()},
      {"shredding off, WORM off", false, false, false, Outcome::failed, Finding::erasureOff()},
      {"shredding turned on after three were stored", false, true, false, Outcome::failed,
       Finding::messagesNotErasable(3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchFolder scratch;
    disableTimestamps();
    auto archive = MailArchive::create(scratch.archive(), "Test", plainPolicy({ComplianceRegime::euGDPR}, c.worm),
                                       CompressionEffort::fast);
    const auto withShredding = [&](bool on) {
      return RetentionPolicy({ComplianceRegime::euGDPR}, RetentionClass::businessCorrespondence(),
                             RetentionClass::builtIn(), on, c.worm, 1000);
    };
    archive->updatePolicy(withShredding(c.shreddingAtFirst), "test");
    const std::int64_t folder = makeFolder(*archive);
    for (int i = 0; i < 3; ++i) archive->ingest(source(plainMessage("early" + std::to_string(i))), folder);
    archive->updatePolicy(withShredding(c.shreddingLater), "test");
    archive->ingest(source(plainMessage("later")), folder);
    const auto report = IntegrityVerifier(*archive).verifyIntegrity(false);
    const auto* check = findCheck(report, checkName::erasureCapability);
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->outcome(), c.outcome);
    EXPECT_EQ(check->finding(), c.finding) << check->detail();
  }
}

}  // namespace
}  // namespace vb
