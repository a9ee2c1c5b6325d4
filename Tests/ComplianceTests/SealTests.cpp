#include <sys/stat.h>

#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <thread>

#include "Compliance/Journal/AuditJournal.h"
#include "Compliance/Journal/ChainSeal.h"
#include "Compliance/Journal/Sealer.h"
#include "Foundation/StrictBase64.h"
#include "JournalTestSupport.h"
#include "Foundation/SHA256.h"

namespace vb {
namespace {

using testing::readText;
using testing::runCommand;
using testing::ScratchFolder;
using testing::writeText;

struct Archive {
  ScratchFolder scratch{"seal"};
  std::filesystem::path keyPath = scratch.path() / "keys" / "seal.key";
  std::filesystem::path seals = scratch.path() / "chain" / "seals";
  std::unique_ptr<Sealer> open() {
    auto sealer = std::make_unique<Sealer>("A-1", keyPath, seals);
    sealer->setTimestampAuthorities({});
    return sealer;
  }
};

mode_t modeOf(const std::filesystem::path& p) {
  struct stat st {};
  EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
  return st.st_mode & 0777;
}

TEST(SealerTests, FirstSealWritesKeyAndFileAndVerifies) {
  Archive archive;
  auto sealer = archive.open();
  EXPECT_EQ(sealer->nextSealNumber(), 1);
  EXPECT_TRUE(sealer->allSeals().empty());
  EXPECT_FALSE(sealer->latestSeal());
  EXPECT_TRUE(sealer->signingKeyHistory().empty());
  EXPECT_FALSE(sealer->keyWasRotated());
  EXPECT_EQ(modeOf(archive.keyPath), 0600u);
  EXPECT_EQ(std::filesystem::file_size(archive.keyPath), 32u);

  ChainSeal seal = sealer->seal(std::string(64, 'a'), 12, 5);
  EXPECT_EQ(seal.sealNumber, 1);
  EXPECT_EQ(seal.createdAt.secondsSince1970, std::floor(seal.createdAt.secondsSince1970));
  EXPECT_EQ(seal.algorithm, "Ed25519");
  EXPECT_EQ(seal.publicKey.size(), 44u);
  EXPECT_EQ(seal.signature.size(), 88u);
  EXPECT_EQ(seal.publicKey, sealer->publicKeyBase64());
  EXPECT_FALSE(seal.timestampToken || seal.timestampAuthority || seal.timestampedAt || seal.timestampFailure);
  EXPECT_TRUE(Sealer::verify(seal));

  auto file = archive.seals / "00000001.seal.json";
  std::string text = readText(file);
  EXPECT_EQ(text.find("timestamp"), std::string::npos);
  auto json = nlohmann::json::parse(text);
  EXPECT_EQ(json.size(), 8u);
  EXPECT_LT(text.find("\"algorithm\""), text.find("\"chainHead\""));
  EXPECT_LT(text.find("\"publicKey\""), text.find("\"signature\""));
  EXPECT_EQ(json["createdAt"].get<std::string>().size(), 20u);  // no fraction
  EXPECT_EQ(json["createdAt"].get<std::string>().back(), 'Z');
  ASSERT_EQ(sealer->allSeals().size(), 1u);
  EXPECT_EQ(sealer->allSeals()[0], seal);
  EXPECT_EQ(sealer->latestSeal(), seal);
  EXPECT_EQ(sealer->keyLocationDescription(), "key file in the archive");

  auto key = strictbase64::decode(seal.publicKey);
  ASSERT_TRUE(key);
  EXPECT_EQ(sealer->publicKeyFingerprint(), sha256Hex(*key));
  EXPECT_EQ(sealer->publicKeyFingerprint().size(), 64u);
}

TEST(SealerTests, SigningTextUsesWholeSeconds) {
  ChainSeal seal;
  seal.sealNumber = 3;
  seal.createdAt = Date{1700000000.75};
  seal.chainHead = "h";
  seal.entryCount = 10;
  seal.messageCount = -1;
  EXPECT_EQ(seal.signedPayload(), "seal=3\nts=1700000000\nhead=h\nentries=10\nmessages=-1\nalg=Ed25519");
}

TEST(SealerTests, ChangedSealsDoNotVerify) {
  Archive archive;
  auto sealer = archive.open();
  const ChainSeal seal = sealer->seal("head", 7, 3);
  ASSERT_TRUE(Sealer::verify(seal));
  EXPECT_TRUE(Sealer::verify(seal, seal.publicKey));
  EXPECT_FALSE(Sealer::verify(seal, std::string("AAAA")));

  std::map<std::string, std::function<void(ChainSeal&)>> breaking = {
      {"sealNumber", [](ChainSeal& s) { s.sealNumber += 1; }},
      {"createdAt", [](ChainSeal& s) { s.createdAt = s.createdAt.addingSeconds(1); }},
      {"chainHead", [](ChainSeal& s) { s.chainHead = "heaD"; }},
      {"entryCount", [](ChainSeal& s) { s.entryCount = 8; }},
      {"messageCount", [](ChainSeal& s) { s.messageCount = 4; }},
      {"algorithm", [](ChainSeal& s) { s.algorithm = "ed25519"; }},
      {"signature", [](ChainSeal& s) { s.signature[5] = s.signature[5] == 'A' ? 'B' : 'A'; }},
      {"signature base64", [](ChainSeal& s) { s.signature = "!" + s.signature.substr(1); }},
      {"public key length", [](ChainSeal& s) { s.publicKey = strictbase64::encode(Bytes(31, 'k')); }},
  };
  for (const auto& [name, change] : breaking) {
    ChainSeal changed = seal;
    change(changed);
    EXPECT_FALSE(Sealer::verify(changed)) << name;
  }
  ChainSeal stamped = seal;
  stamped.timestampToken = "x";
  stamped.timestampFailure = "y";
  stamped.timestampedAt = Date{5};
  EXPECT_TRUE(Sealer::verify(stamped));

  // A changed byte in the stored file: the file reads back as a seal that fails.
  auto file = archive.seals / "00000001.seal.json";
  testing::clearImmutableFlags(archive.scratch.path());
  ::chmod(file.c_str(), 0644);
  std::string text = readText(file);
  text.replace(text.find("\"entryCount\": 7"), 15, "\"entryCount\": 9");
  writeText(file, text);
  ASSERT_EQ(sealer->allSeals().size(), 1u);
  EXPECT_FALSE(Sealer::verify(sealer->allSeals()[0]));
}

TEST(SealerTests, SealVerifiesWithOpenSSL) {
  Archive archive;
  auto sealer = archive.open();
  ChainSeal seal = sealer->seal("0123abcd", 42, 17);
  // The public key as SubjectPublicKeyInfo (RFC 8410): fixed prefix + 32 raw bytes.
  Bytes spki;
  ASSERT_TRUE(hexDecode("302a300506032b6570032100", spki));
  spki += *strictbase64::decode(seal.publicKey);
  writeText(archive.scratch.path() / "pub.der", spki);
  writeText(archive.scratch.path() / "payload.txt", seal.signedPayload());
  writeText(archive.scratch.path() / "sig.bin", *strictbase64::decode(seal.signature));
  auto command = [&](const std::string& payloadFile) {
    return "openssl pkeyutl -verify -pubin -keyform DER -inkey '" + (archive.scratch.path() / "pub.der").string() +
           "' -rawin -in '" + (archive.scratch.path() / payloadFile).string() + "' -sigfile '" +
           (archive.scratch.path() / "sig.bin").string() + "' 2>&1";
  };
  std::string out;
  EXPECT_EQ(runCommand(command("payload.txt"), &out), 0) << out;
  EXPECT_NE(out.find("Signature Verified Successfully"), std::string::npos) << out;
  Bytes other = seal.signedPayload();
  other.back() = 'X';
  writeText(archive.scratch.path() / "other.txt", other);
  EXPECT_NE(runCommand(command("other.txt"), &out), 0) << out;
}

TEST(SealerTests, ARewrittenJournalNoLongerMatchesItsSeal) {
  Archive archive;
  auto journalURL = archive.scratch.path() / "chain" / "journal.jsonl";
  AuditJournal journal(journalURL, [] { return std::string("clerk"); });
  for (int i = 0; i < 3; ++i) journal.append(AuditAction::messageIngested, "m" + std::to_string(i));
  auto sealer = archive.open();
  ChainSeal seal = sealer->seal(journal.head(), journal.count(), 3);
  ASSERT_TRUE(Sealer::verify(seal));

  // A forger changes entry 2 and recomputes every hash after it: the chain verifies
  // again on its own, but its head is no longer the sealed one.
  auto entries = journal.allEntries(10);
  entries[1].subject = "forged";
  std::string previous = AuditJournal::genesisHash, text;
  for (auto& e : entries) {
    e.previousHash = previous;
    e.entryHash = e.computedHash();
    previous = e.entryHash;
    text += e.jsonLine() + "\n";
  }
  writeText(journalURL, text);
  AuditJournal reread(journalURL, {}, false);
  auto result = reread.verify();
  EXPECT_TRUE(result.ok);
  EXPECT_NE(result.head, seal.chainHead);
  EXPECT_EQ(result.entriesChecked, seal.entryCount);
}

TEST(SealerTests, NumberingReadingAndBrokenFiles) {
  Archive archive;
  auto sealer = archive.open();
  sealer->seal("h1", 1, 0);
  sealer->seal("h2", 2, 0);
  std::filesystem::copy_file(archive.seals / "00000002.seal.json", archive.seals / "00000005.seal.json");
  writeText(archive.seals / "00000003.seal.json", "{not json");
  writeText(archive.seals / "00000009.seal.json.bak", "{}");
  writeText(archive.seals / "notes.txt", "x");
  EXPECT_EQ(sealer->nextSealNumber(), 6);
  ChainSeal sixth = sealer->seal("h6", 6, 0);
  EXPECT_EQ(sixth.sealNumber, 6);
  auto all = sealer->allSeals();
  ASSERT_EQ(all.size(), 4u);
  EXPECT_EQ(all[0].chainHead, "h1");
  EXPECT_EQ(all[1].chainHead, "h2");
  EXPECT_EQ(all[2].chainHead, "h2");  // the copy in 00000005
  EXPECT_EQ(all[3].chainHead, "h6");
  EXPECT_EQ(sealer->signingKeyHistory().size(), 1u);

  // The check names what the listing leaves out: the unreadable file, the missing
  // number and the copy whose seal names another number.
  Sealer::SealFileCheck check = sealer->checkSealFiles();
  EXPECT_EQ(check.seals.size(), 4u);
  ASSERT_EQ(check.unreadable.size(), 1u);
  EXPECT_EQ(check.unreadable[0].fileName, "00000003.seal.json");
  EXPECT_EQ(check.missingNumbers, (std::vector<std::int64_t>{4}));
  EXPECT_EQ(check.misnumbered, (std::vector<std::string>{"00000005.seal.json"}));
  EXPECT_TRUE(check.badSignatures.empty());
  EXPECT_FALSE(check.clean());
}

// An earlier reading's seals stand in for their files while every one of those files is
// there; the files added since are read, and one gone has all of them read again.
TEST(SealerTests, ReadingThroughAnEarlierReading) {
  Archive archive;
  auto sealer = archive.open();
  sealer->seal("h1", 1, 0);
  sealer->seal("h2", 2, 0);
  writeText(archive.seals / "00000003.seal.json", "{not json");
  const Sealer::SealReading first = sealer->readSeals();
  EXPECT_EQ(first.byFile.size(), 2u);  // the unreadable file is read again each time
  sealer->seal("h4", 4, 0);
  Sealer::SealsByFile known = first.byFile;
  known.at(1).chainHead = "as recorded";
  const auto heads = [](const Sealer::SealReading& reading) {
    std::vector<std::string> heads;
    for (const ChainSeal& seal : reading.seals) heads.push_back(seal.chainHead);
    return heads;
  };

  const Sealer::SealReading again = sealer->readSeals(known);
  EXPECT_EQ(heads(again), (std::vector<std::string>{"as recorded", "h2", "h4"}));
  EXPECT_EQ(again.byFile.at(4).sealNumber, 4);

  vb::testing::clearImmutableFlags(archive.seals);
  std::filesystem::remove(archive.seals / "00000002.seal.json");
  const Sealer::SealReading afterRemoval = sealer->readSeals(known);
  EXPECT_EQ(heads(afterRemoval), (std::vector<std::string>{"h1", "h4"}));
  EXPECT_EQ(afterRemoval.byFile.size(), 2u);
}

TEST(SealerTests, ADamagedNewestSealIsReportedNotSkipped) {
  Archive archive;
  auto sealer = archive.open();
  sealer->seal("h1", 1, 0);
  sealer->seal("h2", 2, 0);
  EXPECT_TRUE(sealer->checkSealFiles().clean());
  const auto newest = archive.seals / "00000002.seal.json";
  vb::testing::clearImmutableFlags(archive.seals);
  std::string text = readText(newest);
  for (std::size_t at : {text.find("h2"), text.find('{')}) {
    std::string damaged = text;
    damaged[at] ^= 0x01;
    writeText(newest, damaged);
    Sealer::SealFileCheck check = sealer->checkSealFiles();
    EXPECT_FALSE(check.clean()) << at;
    EXPECT_EQ(check.unreadable.size() + check.badSignatures.size(), 1u) << at;
  }
}

TEST(SealerTests, ConcurrentSealersNeverShareANumber) {
  Archive archive;
  auto first = archive.open();
  auto second = archive.open();
  constexpr int perSealer = 8;
  std::thread a([&] {
    for (int i = 0; i < perSealer; ++i) first->seal("a", i, 0);
  });
  std::thread b([&] {
    for (int i = 0; i < perSealer; ++i) second->seal("b", i, 0);
  });
  a.join();
  b.join();
  auto all = first->allSeals();
  ASSERT_EQ(all.size(), 2u * perSealer);
  std::set<std::int64_t> numbers;
  for (const auto& s : all) {
    numbers.insert(s.sealNumber);
    EXPECT_TRUE(Sealer::verify(s));
  }
  EXPECT_EQ(numbers.size(), 2u * perSealer);
  EXPECT_EQ(*numbers.rbegin(), 2 * perSealer);
}

TEST(SealerTests, KeyFileThatIsPresentButUnusableIsNeverReplaced) {
  Archive archive;
  std::filesystem::create_directories(archive.keyPath.parent_path());
  writeText(archive.keyPath, Bytes(31, 'k'));
  auto sealer = archive.open();
  try {
    sealer->seal("h", 1, 1);
    FAIL() << "sealed with a broken key file";
  } catch (const SealError& e) {
    EXPECT_EQ(e.kind(), SealError::Kind::keyUnavailable);
    EXPECT_EQ(e.message().text(), "The archive signing key is not available");
  }
  EXPECT_EQ(readText(archive.keyPath), Bytes(31, 'k'));
  EXPECT_TRUE(sealer->allSeals().empty());
  EXPECT_FALSE(sealer->keyWasRotated());

  // A key file that cannot be read at all (here: a folder in its place).
  Archive other;
  std::filesystem::create_directories(other.keyPath);
  auto blocked = other.open();
  EXPECT_THROW(blocked->publicKeyBase64(), SealError);
  EXPECT_TRUE(std::filesystem::is_directory(other.keyPath));
}

TEST(SealerTests, DeletedKeyShowsAsRotation) {
  Archive archive;
  {
    auto sealer = archive.open();
    sealer->seal("h1", 1, 0);
    sealer->seal("h2", 2, 0);
  }
  std::filesystem::remove(archive.keyPath);
  auto sealer = archive.open();
  EXPECT_TRUE(sealer->keyWasRotated());
  ChainSeal third = sealer->seal("h3", 3, 0);
  EXPECT_FALSE(sealer->keyWasRotated());
  auto history = sealer->signingKeyHistory();
  ASSERT_EQ(history.size(), 2u);
  EXPECT_EQ(history[1], third.publicKey);
  for (const auto& s : sealer->allSeals()) EXPECT_TRUE(Sealer::verify(s));
}

class MemoryKeyStore : public SealKeyStore {
 public:
  std::map<std::pair<std::string, std::string>, Bytes> items;
  std::optional<Bytes> read(const std::string& service, const std::string& account) override {
    auto it = items.find({service, account});
    if (it == items.end()) return std::nullopt;
    return it->second;
  }
  bool store(const std::string& service, const std::string& account, ByteView data) override {
    items[{service, account}] = Bytes(data);
    return true;
  }
};

TEST(SealerTests, MovingAKeyOutOfTheKeyStore) {
  Archive archive;
  MemoryKeyStore store;
  EXPECT_FALSE(Sealer::migrateKeychainKeyToFile("A-1", archive.keyPath, nullptr));
  EXPECT_FALSE(Sealer::migrateKeychainKeyToFile("A-1", archive.keyPath, &store));
  EXPECT_FALSE(std::filesystem::exists(archive.keyPath));

  Bytes seed(32, '\x42');
  store.items[{Sealer::keyStoreService, "vellumbox.seal.A-1"}] = seed;
  EXPECT_TRUE(Sealer::migrateKeychainKeyToFile("A-1", archive.keyPath, &store));
  EXPECT_EQ(readText(archive.keyPath), seed);
  EXPECT_EQ(modeOf(archive.keyPath), 0600u);
  store.items[{Sealer::keyStoreService, "vellumbox.seal.A-1"}] = Bytes(32, '\x43');
  EXPECT_FALSE(Sealer::migrateKeychainKeyToFile("A-1", archive.keyPath, &store));
  EXPECT_EQ(readText(archive.keyPath), seed);
}

TEST(ChainSealTests, EmbeddedFormKeepsFieldOrderAndOptionalMembers) {
  ChainSeal seal;
  seal.sealNumber = 2;
  seal.createdAt = Date::fromReferenceDate(100);
  seal.chainHead = "h";
  seal.publicKey = "k";
  seal.signature = "s";
  seal.timestampFailure = "tsa.test: down";
  auto coding = ChainSeal::DateCoding::secondsSinceReferenceDate();
  auto json = seal.toJSON(coding);
  std::vector<std::string> keys;
  for (const auto& [key, value] : json.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"sealNumber", "createdAt", "chainHead", "entryCount", "messageCount",
                                            "publicKey", "signature", "algorithm", "timestampFailure"}));
  EXPECT_EQ(json["createdAt"].get<double>(), 100.0);
  EXPECT_EQ(ChainSeal::fromJSON(json, coding), seal);

  json["timestampToken"] = nullptr;
  EXPECT_FALSE(ChainSeal::fromJSON(json, coding).timestampToken);
  json.erase("signature");
  EXPECT_THROW(ChainSeal::fromJSON(json, coding), ChainSeal::DecodingError);
  EXPECT_THROW(ChainSeal::fromFileText("{\"sealNumber\": 1}"), ChainSeal::DecodingError);
  EXPECT_THROW(ChainSeal::fromFileText("[]"), ChainSeal::DecodingError);
  ChainSeal fromFile = ChainSeal::fromFileText(seal.fileText());
  EXPECT_EQ(fromFile, seal);
}

// ---- time stamps from the throw-away authority ----------------------------------

TEST(SealerTimestampTests, FirstAnsweringAuthorityIsKeptAndFailuresAreNamed) {
  auto folder = testing::servicesFolder("tsa");
  if (!folder) {
    if (testing::inTestScript()) FAIL() << "the time-stamp authority of scripts/test is not running";
    GTEST_SKIP() << "no test time-stamp authority: run through scripts/test (Tests/Integration/start-tsa.sh)";
  }
  std::string base = "http://127.0.0.1:" + readText(*folder / "port");
  Archive archive;
  auto sealer = archive.open();
  sealer->setTimestampTimeout(5);
  sealer->setTimestampAuthorities({"http://127.0.0.1:1/tsr", base + "/tsr"});
  ChainSeal stamped = sealer->seal("head", 1, 1);
  EXPECT_EQ(stamped.timestampAuthority, base + "/tsr");
  ASSERT_TRUE(stamped.timestampToken);
  EXPECT_TRUE(stamped.timestampedAt);
  EXPECT_FALSE(stamped.timestampFailure);
  EXPECT_EQ(sealer->allSeals().back(), stamped);
  // The token stamps SHA-256 of the raw signature bytes.
  std::string out;
  writeText(archive.scratch.path() / "token.der", *strictbase64::decode(*stamped.timestampToken));
  EXPECT_EQ(runCommand("openssl ts -verify -token_in -in '" + (archive.scratch.path() / "token.der").string() +
                           "' -digest " + sha256Hex(*strictbase64::decode(stamped.signature)) + " -CAfile '" +
                           (*folder / "ca.crt").string() + "' -untrusted '" + (*folder / "tsa.crt").string() +
                           "' 2>&1",
                       &out),
            0)
      << out;

  sealer->setTimestampAuthorities({base + "/refuse", base + "/garbage"});
  ChainSeal failed = sealer->seal("head", 2, 1);
  EXPECT_FALSE(failed.timestampToken || failed.timestampAuthority || failed.timestampedAt);
  ASSERT_TRUE(failed.timestampFailure);
  EXPECT_EQ(*failed.timestampFailure,
            "127.0.0.1: The time-stamping authority refused the request (status 2): request refused for testing; "
            "127.0.0.1: The authority's reply could not be read: not a DER sequence.");
  EXPECT_TRUE(Sealer::verify(failed));
}

}  // namespace
}  // namespace vb
