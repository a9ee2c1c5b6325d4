// The journal is the record of what the archive must keep. A catalog put back from before
// a hold, a release, an erasure or a reclassification, with or without its marker set by
// hand to the journal's end, keeps what the journal records; a journal cut at its end is
// found by every opening and verification, and nothing is erased, released, disposed of or sealed
// over it.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include <nlohmann/json.hpp>

#include "ArchiveStore/Compliance/ControlRecords.h"
#include "ArchiveStore/Compliance/IntegrityVerifier.h"
#include "ArchiveStore/Core/CatalogRebuild.h"
#include "ArchiveStore/Core/JournalFacts.h"
#include "CZlibShim/vbz.h"
#include "Foundation/SHA256.h"
#include "Compliance/CheckNames.h"
#include "Compliance/Journal/AuditJournal.h"
#include "Compliance/Journal/Sealer.h"
#include "Foundation/FileIO.h"
#include "Foundation/ISO8601.h"
#include "MailFormats/Import/SyntheticCorpus.h"
#include "RecordsManagementFixture.h"

namespace vb {
namespace {

using namespace archivetest;
namespace fs = std::filesystem;

constexpr const char* markerKey = "journal_erasures_seen";

ComplianceReport::Check checkIn(const ComplianceReport& report, std::string_view name) {
  for (const ComplianceReport::Check& check : report.checks())
    if (check.name() == name) return check;
  ADD_FAILURE() << "no check " << name;
  return report.checks().front();
}

std::vector<std::string> journalLines(const fs::path& journal);

// Public: the rows of the tables below reach into it.
class JournalHeldAgainst : public RecordsManagementTest {
 public:
  using RecordsManagementTest::hold;

 protected:
  // 20 messages: 6 in the mailbox "Legal", 14 in the inbox; all past their time by asOf.
  void SetUp() override {
    RecordsManagementTest::SetUp();
    const std::int64_t legalFolder = makeFolder(*archive_, "Legal");
    for (int i = 0; i < 6; ++i) legal_.push_back(store(plainMessage("Matter" + std::to_string(i)), legalFolder));
    for (int i = 0; i < 14; ++i) other_.push_back(store(plainMessage("Other" + std::to_string(i))));
  }

 public:
  static HoldCriteria legalMailbox() {
    HoldCriteria c;
    c.folders = {"Legal"};
    return c;
  }
  static DisposalApproval approval(std::vector<std::int64_t> ids) {
    return {std::move(ids), "Anna", "period over", "DISPOSE"};
  }
  static Date asOf() { return Date{4102444800}; }
  fs::path folder() const { return scratch_.archive(); }
  fs::path journalFile() const { return folder() / "chain" / "journal.jsonl"; }
  fs::path recordFile() const { return folder() / "chain" / "journal.checkpoint"; }
  // No record of the journal for any opening to read or write: a folder takes its place.
  void withoutRecord() const {
    fs::remove(recordFile());
    fs::create_directory(recordFile());
  }

  void close() {
    archive_->close();
    archive_.reset();
  }
  MailArchive& archive() { return *archive_; }

  // `change` run on the archive in a child process that is killed at `point`; the archive
  // is then opened again here.
  void killedDuring(const char* point, const std::function<void(MailArchive&)>& change) {
    close();
    EXPECT_TRUE(killedAt(point, [&] {
      MailArchive child(folder());
      change(child);
    })) << point << " was not reached";
    archive_ = std::make_unique<MailArchive>(folder());
  }

  // This archive's mail merged into a new archive under this policy, which then takes this
  // archive's place; legal_ and other_ name the merged messages.
  void mergedIntoNewArchive(const RetentionPolicy& policy) {
    std::vector<std::string> legal, other;
    for (std::int64_t id : legal_) legal.push_back(row(id).sha256);
    for (std::int64_t id : other_) other.push_back(row(id).sha256);
    const fs::path destination = scratch_.path() / "Destination.vellumbox";
    {
      auto into = MailArchive::create(destination, "Destination", policy, CompressionEffort::balanced);
      EXPECT_EQ(into->merge(*archive_, "clerk").messages, 20);
    }
    close();
    fs::rename(folder(), scratch_.path() / "Merged source.vellumbox");
    fs::rename(destination, folder());
    archive_ = std::make_unique<MailArchive>(folder());
    const auto ids = [&](const std::vector<std::string>& hashes) {
      std::vector<std::int64_t> found;
      for (const std::string& hash : hashes) found.push_back(archive_->catalog().messageID(hash).value_or(0));
      return found;
    };
    legal_ = ids(legal);
    other_ = ids(other);
  }

  ComplianceReport::Check verified(const std::string& name) {
    return checkIn(IntegrityVerifier(*archive_).verifyIntegrity(false), name);
  }

  std::string notices() const { return joinedLines(archive_->interruptedOperationNotices()); }

  // The closed archive's catalog rebuilt: with the catalog lost, by the rebuild that the
  // opening asks for; else by the opened archive. Open afterwards.
  void rebuilt(bool catalogLost) {
    if (catalogLost) {
      for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(folder() / (std::string("catalog.sqlite") + suffix));
      MailArchive::rebuildCatalogOf(folder());
      archive_ = std::make_unique<MailArchive>(folder());
    } else {
      archive_ = std::make_unique<MailArchive>(folder());
      archive_->rebuildCatalog();
    }
  }

  // Over a journal the opening found other than the archive's: no erasure, disposal, release or seal.
  void refusesWhatWouldLoseRecords(std::int64_t erased, const std::vector<std::int64_t>& disposed,
                                   const std::string& holdID) {
    for (const auto& refused : std::vector<std::function<void()>>{
             [&] { archive_->eraseMessage(erased, "GDPR Art. 17", "dpo"); },
             [&] { archive_->disposeApproved(approval(disposed), asOf()); },
             [&] { archive_->releaseHold(holdID, "settled"); },
             [&] { archive_->sealNow(); }})
      expectRefusal<ArchiveError>(refused, ArchiveError::Kind::journalDisagrees);
  }

  std::vector<std::int64_t> legal_, other_;
};

// Each case runs twice: with the record of the journal that the archive's earlier openings
// left beside it, and with none. The outcome is the same.
template <class Row>
class EitherWay : public JournalHeldAgainst, public ::testing::WithParamInterface<std::tuple<Row, bool>> {
 protected:
  void SetUp() override {
    JournalHeldAgainst::SetUp();
    if (!std::get<1>(this->GetParam())) withoutRecord();
  }
  const Row& param() const { return std::get<0>(this->GetParam()); }
};

template <class Row>
auto eitherWay(const std::vector<Row>& rows) {
  return ::testing::Combine(::testing::ValuesIn(rows), ::testing::Bool());
}

template <class Row>
std::string named(const ::testing::TestParamInfo<std::tuple<Row, bool>>& info, const std::string& name) {
  return name + (std::get<1>(info.param) ? "" : "WithoutRecord");
}

class Recorded : public EitherWay<bool> {};

INSTANTIATE_TEST_SUITE_P(Record, Recorded, eitherWay(std::vector<bool>{true}),
                         [](const ::testing::TestParamInfo<std::tuple<bool, bool>>& info) {
                           return std::get<1>(info.param) ? "WithRecord" : "WithoutRecord";
                         });

// --- A catalog put back from before a fact the journal records

struct PutBack {
  const char* fact;
  bool markerSetByHand;  // to the journal's end, as the current catalog's marker reads
  std::function<void(JournalHeldAgainst&, MailArchive&)> before;  // before the backup
  std::function<void(JournalHeldAgainst&, MailArchive&)> fact_;   // after it
  // What must be kept, checked on the writable opening of the put-back catalog.
  std::function<void(JournalHeldAgainst&, MailArchive&)> kept;
};

class CatalogPutBack : public EitherWay<PutBack> {};

TEST_P(CatalogPutBack, KeepsWhatTheJournalRecords) {
  const PutBack& row = param();
  if (row.before) row.before(*this, *archive_);
  const fs::path backup = scratch_.path() / "catalog-before.sqlite";
  reopenAfter(archive_, [&](const fs::path& f) { fs::copy_file(f / "catalog.sqlite", backup); });
  row.fact_(*this, *archive_);
  close();
  std::optional<std::string> currentMarker;
  changeCatalogFile(folder(), [&](Catalog& c) { currentMarker = c.metaValue(markerKey); });
  ASSERT_TRUE(currentMarker);
  for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(folder() / (std::string("catalog.sqlite") + suffix));
  fs::copy_file(backup, folder() / "catalog.sqlite");
  if (row.markerSetByHand) changeCatalogFile(folder(), [&](Catalog& c) { c.setMeta(markerKey, *currentMarker); });

  archive_ = std::make_unique<MailArchive>(folder());
  row.kept(*this, *archive_);
  // The catalog now shows what the journal records, and a second opening finds nothing to do.
  EXPECT_EQ(verified(std::string(checkName::auditChain)).outcome(), ComplianceReport::Check::Outcome::passed)
      << verified(std::string(checkName::auditChain)).detail();
}

void holdIsKept(JournalHeldAgainst& t, MailArchive& archive) {
  EXPECT_EQ(archive.holds(true).size(), 1u);
  expectRefusal<ArchiveError>([&] { archive.eraseMessage(t.legal_[0], "GDPR Art. 17", "dpo"); },
                              ArchiveError::Kind::onLegalHold);
  const DisposalResult disposed = archive.disposeApproved(JournalHeldAgainst::approval(t.legal_), JournalHeldAgainst::asOf());
  EXPECT_EQ(disposed.erased, 0);
  EXPECT_EQ(disposed.skippedOnHold, 6);
}

std::vector<PutBack> putBacks() {
  using T = JournalHeldAgainst;
  const auto placeHold = [](T&, MailArchive& a) { a.placeHold(T::hold("L", T::legalMailbox())); };
  std::vector<PutBack> rows;
  for (bool byHand : {false, true}) {
    rows.push_back({"hold", byHand, {}, placeHold, [](T& t, MailArchive& a) {
                      EXPECT_NE(joinedLines(a.interruptedOperationNotices()).find("placed again and cover 6 messages"),
                                std::string::npos)
                          << joinedLines(a.interruptedOperationNotices());
                      holdIsKept(t, a);
                    }});
    rows.push_back({"release", byHand, placeHold, [](T&, MailArchive& a) { a.releaseHold("L", "settled"); },
                    [](T& t, MailArchive& a) {
                      EXPECT_TRUE(a.holds(true).empty());
                      EXPECT_NE(joinedLines(a.interruptedOperationNotices()).find("they were released"),
                                std::string::npos);
                      a.eraseMessage(t.legal_[0], "GDPR Art. 17", "dpo");
                    }});
    rows.push_back({"erasure", byHand, {}, [](T& t, MailArchive& a) { a.eraseMessage(t.other_[0], "GDPR", "dpo"); },
                    [](T& t, MailArchive& a) {
                      expectRefusal<ArchiveError>([&] { a.rawMessage(t.other_[0]); }, ArchiveError::Kind::erased);
                    }});
    // The classes the journal says were recomputed: no disposal by the catalog's older ones
    // until they are recomputed again. (The marker guards erasures and holds only.)
    if (!byHand)
      rows.push_back({"reclassification", byHand, {}, [](T&, MailArchive& a) { a.reclassify(); },
                    [](T& t, MailArchive& a) {
                      expectRefusal<ArchiveError>([&] { a.disposeApproved(T::approval(t.other_), T::asOf()); },
                                                  ArchiveError::Kind::journalDisagrees);
                      a.reclassify();
                      EXPECT_EQ(a.disposeApproved(T::approval({t.other_[0]}), T::asOf()).erased, 1);
                    }});
  }
  return rows;
}

INSTANTIATE_TEST_SUITE_P(Facts, CatalogPutBack, eitherWay(putBacks()),
                         [](const ::testing::TestParamInfo<std::tuple<PutBack, bool>>& info) {
                           const PutBack& row = std::get<0>(info.param);
                           return named(info, std::string(row.fact) + (row.markerSetByHand ? "MarkerByHand" : ""));
                         });

// --- Classes and periods the archive gave after storing, with the catalog or archive.json put back or lost

// 2040-01-01: the inbox's ten years (to 2033) are over, thirty years (to 2053) are not.
Date midway() { return Date{2208988800}; }

RetentionPolicy withLegalClass(RetentionPolicy policy, const std::string& identifier) {
  policy.classes.push_back({identifier, "Legal, 30 years", 30, true});
  RetentionRule rule;
  rule.id = "legal";
  rule.name = "Legal mailbox";
  rule.classIdentifier = identifier;
  rule.folders = {"Legal"};
  policy.rules = {rule};
  return policy;
}

RetentionPolicy lengthened(RetentionPolicy policy) {
  policy.defaultClass.years = 30;
  for (RetentionClass& c : policy.classes) c.years = 30;
  return policy;
}

struct Retained {
  const char* name;
  std::function<void(JournalHeldAgainst&, MailArchive&)> given;  // what the archive gives
  std::vector<std::string> putBack;  // files saved before `given` and put back after it
  bool catalogLost;
  // The opening's notice, and whether disposal and recomputation wait for the policy to be saved again.
  const char* notice;
  bool policyRefused;
  // After the rebuild and, where refused, the policy saved again: the Legal messages' class
  // and keep-until year, and how many of the 20 messages a disposal as of 2040 erases.
  const char* legalClass;
  int legalUntil;
  std::int64_t erased;
  // Done to the folder after the files are put back.
  std::function<void(const fs::path&)> edited = {};
};

class RetainedThroughRebuild : public EitherWay<Retained> {
 protected:
  void expectLegalKept(const Retained& row) {
    for (std::int64_t id : legal_) {
      const MessageRow kept = this->row(id);
      EXPECT_EQ(kept.retentionClass, row.legalClass) << id;
      ASSERT_TRUE(kept.expiresAt);
      EXPECT_EQ(iso8601::formatWholeSeconds(*kept.expiresAt).substr(0, 4), std::to_string(row.legalUntil)) << id;
    }
  }
};

TEST_P(RetainedThroughRebuild, KeepsWhatTheArchiveLastGave) {
  const Retained& row = param();
  const fs::path saved = scratch_.path() / "saved";
  fs::create_directories(saved);
  reopenAfter(archive_, [&](const fs::path& f) {
    for (const std::string& name : row.putBack) fs::copy_file(f / name, saved / name);
  });
  row.given(*this, *archive_);
  const RetentionPolicy journalled = archive_->manifest().policy;
  close();
  for (const std::string& name : row.putBack) {
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(folder() / (name + suffix));
    fs::copy_file(saved / name, folder() / name);
  }
  if (row.edited) row.edited(folder());
  rebuilt(row.catalogLost);
  if (*row.notice) EXPECT_NE(notices().find(row.notice), std::string::npos) << notices();
  else EXPECT_EQ(notices(), "");
  // Verify and the control hold archive.json to the journal's policy as the opening does.
  EXPECT_EQ(verified(std::string(checkName::journalledPolicy)).passed(), !row.policyRefused)
      << verified(std::string(checkName::journalledPolicy)).detail();
  // Deep Verify holds each recovery line to the class its message was stored in: a class
  // given later is no damaged line.
  const ComplianceReport report = IntegrityVerifier(*archive_).verifyIntegrity(true);
  for (const ComplianceReport::Check& check : report.checks())
    if (check.name() == checkName::messageContentHashes || check.name() == checkName::auditChain)
      EXPECT_TRUE(check.passed()) << check.name() << ": " << check.detail();

  std::vector<std::int64_t> all = legal_;
  all.insert(all.end(), other_.begin(), other_.end());
  if (row.policyRefused) {
    // Refused on the policy archive.json was put back with, rebuilt catalog or not, until it
    // is saved again.
    expectRefusal<ArchiveError>([&] { archive_->disposeApproved(approval(all), midway()); },
                                ArchiveError::Kind::journalDisagrees);
    expectRefusal<ArchiveError>([&] { archive_->reclassify(); }, ArchiveError::Kind::journalDisagrees);
    expectRefusal<ArchiveError>([&] { archive_->recomputeRetentionDates(); }, ArchiveError::Kind::journalDisagrees);
    // A conversion passes on the journal's policy, not the one put back.
    const fs::path converted = scratch_.path() / "converted.vellumbox";
    archive_->convert(converted, CompressionEffort::balanced, std::nullopt, "auditor");
    EXPECT_EQ(MailArchive(converted, true).manifest().policy.toJSON(), journalled.toJSON());
    close();
    archive_ = std::make_unique<MailArchive>(folder());
    EXPECT_NE(notices().find(row.notice), std::string::npos) << notices();
    archive_->updatePolicy(journalled, "as the journal records it");
    EXPECT_TRUE(verified(std::string(checkName::journalledPolicy)).passed());
    archive_->recomputeRetentionDates();
  }
  expectLegalKept(row);
  EXPECT_EQ(archive_->disposeApproved(approval(all), midway()).erased, row.erased);
}

std::vector<Retained> retainedRows() {
  using T = JournalHeldAgainst;
  const auto reclassified = [](T&, MailArchive& a) {
    a.updatePolicy(withLegalClass(a.manifest().policy, "legal30"), "legal mail for 30 years");
    a.reclassify();
  };
  const auto lengthenedEverywhere = [](T&, MailArchive& a) {
    a.updatePolicy(lengthened(a.manifest().policy), "everything for 30 years");
    a.recomputeRetentionDates();
  };
  const char* policyNotice = "archive.json holds another retention policy than the one the journal last records";
  const auto notified = [](T& t, const char* notice) {
    EXPECT_NE(t.notices().find(notice), std::string::npos) << t.notices();
  };
  return {
      {"ReclassifiedThenRebuilt", reclassified, {}, false, "", false, "legal30", 2053, 14},
      {"ReclassifiedThenCatalogLost", reclassified, {}, true, "", false, "legal30", 2053, 14},
      // Killed after its entry, before its catalog commit: the opening completes it, and
      // the journal lists the moves for a rebuild without the catalog.
      {"ReclassificationKilledAfterItsEntryThenCatalogLost",
       [=](T& t, MailArchive& a) {
         a.updatePolicy(withLegalClass(a.manifest().policy, "legal30"), "legal mail for 30 years");
         t.killedDuring("retention.journalled", [](MailArchive& child) { child.reclassify(); });
         notified(t, "was interrupted after it was journalled; it has been completed: 6 message(s)");
         EXPECT_EQ(t.archive().reclassify().at("legal30"), 6);
       },
       {}, true, "", false, "legal30", 2053, 14},
      // Killed after its entry, before archive.json: the opening writes the journal's policy
      // to archive.json, and blames no backup.
      {"PolicySaveKilledAfterItsEntryThenCatalogLost",
       [=](T& t, MailArchive&) {
         t.killedDuring("policy.journalled", [](MailArchive& child) {
           child.updatePolicy(lengthened(child.manifest().policy), "everything for 30 years");
         });
         notified(t, "Saving the retention policy was interrupted after it was journalled; it has been completed");
         EXPECT_EQ(t.notices().find("put back from a backup"), std::string::npos) << t.notices();
         t.archive().recomputeRetentionDates();
       },
       {}, true, "", false, "business", 2053, 0},
      // A class the destination's policy lacks comes with its period in the merge's entry.
      {"MergedClassTheDestinationLacksThenCatalogLost",
       [](T& t, MailArchive& a) {
         const RetentionPolicy before = a.manifest().policy;
         a.updatePolicy(withLegalClass(before, "legal30"), "legal mail for 30 years");
         a.reclassify();
         t.mergedIntoNewArchive(recordsPolicy());
       },
       {}, true, "", false, "legal30", 2053, 14},
      {"PolicyLengthenedThenArchiveJsonPutBack", lengthenedEverywhere, {"archive.json"}, false, policyNotice, true,
       "business", 2053, 0},
      {"PolicyLengthenedThenArchiveJsonAndCatalogPutBack", lengthenedEverywhere, {"archive.json", "catalog.sqlite"},
       false, policyNotice, true, "business", 2053, 0},
      // The catalog's note of the last journalled policy set by hand to the journal's end and
      // the policy put back: the note does not silence the journal.
      {"PolicyLengthenedThenArchiveJsonPutBackAndCatalogNoteSetByHand", lengthenedEverywhere, {"archive.json"}, false,
       policyNotice, true, "business", 2053, 0,
       [](const fs::path& folder) {
         const std::vector<std::string> lines = journalLines(folder / "chain" / "journal.jsonl");
         const std::optional<AuditEntry> last = AuditEntry::fromJSONLine(lines.back());
         ASSERT_TRUE(last);
         const RetentionPolicy putBack = MailArchive(folder, true).manifest().policy;
         changeCatalogFile(folder, [&](Catalog& c) {
           c.setMeta("journalled_policy",
                     nlohmann::ordered_json{{"seq", last->seq}, {"hash", last->entryHash}, {"policy", putBack.toJSON()}}
                         .dump());
         });
       }},
      {"ClassRemovedWhileInUseThenCatalogLost",
       [](T&, MailArchive& a) {
         const RetentionPolicy before = a.manifest().policy;
         a.updatePolicy(withLegalClass(before, "long30"), "legal mail for 30 years");
         a.reclassify();
         a.updatePolicy(before, "the class is withdrawn");
       },
       {}, true, "", false, "long30", 2053, 14},
  };
}

INSTANTIATE_TEST_SUITE_P(Rows, RetainedThroughRebuild, eitherWay(retainedRows()),
                         [](const ::testing::TestParamInfo<std::tuple<Retained, bool>>& info) {
                           return named(info, std::get<0>(info.param).name);
                         });

// A journal written before its entries listed reclassified messages and carried the policy
// is still read: the replaced catalog's classes stand, nothing is held against archive.json,
// and without the catalog a message keeps the class it was stored in.
class EarlierJournal : public EitherWay<bool> {};

TEST_P(EarlierJournal, IsReadAsFarAsItGoes) {
  const bool catalogLost = param();
  archive_->updatePolicy(withLegalClass(archive_->manifest().policy, "legal30"), "legal mail for 30 years");
  archive_->reclassify();
  close();
  const fs::path earlier = scratch_.path() / "earlier.jsonl";
  {
    AuditJournal rewritten(earlier);
    AuditJournal(journalFile()).forEachEntry([&](const AuditEntry& entry) {
      AuditEntry::Details details = entry.details;
      std::erase_if(details, [](const auto& detail) { return detail.first == "policy" || detail.first.starts_with("moved"); });
      rewritten.append(entry.action, entry.subject, details, entry.actor);
      return true;
    });
  }
  fs::rename(earlier, journalFile());
  rebuilt(catalogLost);
  close();
  archive_ = std::make_unique<MailArchive>(folder());
  EXPECT_EQ(notices().find("archive.json"), std::string::npos) << notices();
  for (std::int64_t id : legal_) EXPECT_EQ(row(id).retentionClass, catalogLost ? "business" : "legal30") << id;
  for (std::int64_t id : other_) EXPECT_EQ(row(id).retentionClass, "business") << id;
}

INSTANTIATE_TEST_SUITE_P(Catalog, EarlierJournal, eitherWay(std::vector<bool>{false, true}),
                         [](const ::testing::TestParamInfo<std::tuple<bool, bool>>& info) {
                           return named(info, std::get<0>(info.param) ? "Lost" : "Replaced");
                         });

// A read-only opening cannot change the catalog, and honours the journal's holds all the same.
TEST_P(Recorded, AReadOnlyOpeningHonoursAHoldTheCatalogLacks) {
  const fs::path backup = scratch_.path() / "catalog-before.sqlite";
  reopenAfter(archive_, [&](const fs::path& f) { fs::copy_file(f / "catalog.sqlite", backup); });
  archive_->placeHold(hold("L", legalMailbox()));
  close();
  for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(folder() / (std::string("catalog.sqlite") + suffix));
  fs::copy_file(backup, folder() / "catalog.sqlite");
  MailArchive readOnly(folder(), true);
  EXPECT_TRUE(readOnly.isUnderActiveHold(legal_[0]));
  EXPECT_FALSE(readOnly.isUnderActiveHold(other_[0]));
}

// --- A journal cut at its end

struct Cut {
  const char* name;
  std::function<void(const fs::path& journal)> cut;
};

std::vector<std::string> journalLines(const fs::path& journal) {
  std::vector<std::string> lines;
  std::string text = fileio::readFile(journal);
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find('\n', at);
    lines.push_back(text.substr(at, end - at + 1));
    at = end == std::string::npos ? text.size() : end + 1;
  }
  return lines;
}

void keepFirst(const fs::path& journal, std::size_t lines) {
  std::string text;
  const std::vector<std::string> all = journalLines(journal);
  for (std::size_t i = 0; i < lines; ++i) text += all[i];
  fileio::writeFileAtomically(journal, text);
}

class CutJournal : public EitherWay<Cut> {};

TEST_P(CutJournal, IsFoundEverywhereAndNothingIsErasedDisposedOfOrSealedOverIt) {
  // Activity after a seal, then a last seal, as an archive in use has.
  for (int i = 0; i < 16; ++i) archive_->reviewRetention(asOf(), true);
  archive_->sealNow();
  close();
  ASSERT_NE(journalLines(journalFile()).back().find("\"chain.sealed\""), std::string::npos);
  param().cut(journalFile());

  for (int opening = 0; opening < 2; ++opening) {
    SCOPED_TRACE(opening == 0 ? "first opening" : "the next one: the cut is not forgotten");
    archive_ = std::make_unique<MailArchive>(folder());
    EXPECT_NE(notices().find("Nothing is erased, released, disposed of or sealed"), std::string::npos) << notices();
    expectRefusal<ArchiveError>([&] { archive_->eraseMessage(other_[0], "GDPR", "dpo"); },
                                ArchiveError::Kind::journalDisagrees);
    expectRefusal<ArchiveError>([&] { archive_->disposeApproved(approval(other_), asOf()); },
                                ArchiveError::Kind::journalDisagrees);
    expectRefusal<ArchiveError>([&] { archive_->sealNow(); }, ArchiveError::Kind::journalDisagrees);
    EXPECT_FALSE(row(other_[0]).erased);
    const ComplianceReport::Check chain = verified(std::string(checkName::auditChain));
    EXPECT_EQ(chain.outcome(), ComplianceReport::Check::Outcome::failed);
    ASSERT_TRUE(chain.finding());
    EXPECT_TRUE(chain.finding()->kind() == Finding::Kind::journalCut ||
                chain.finding()->kind() == Finding::Kind::journalReplaced)
        << chain.detail();
    close();
  }
  // A read-only opening verifies alike.
  MailArchive readOnly(folder(), true);
  const ComplianceReport report = IntegrityVerifier(readOnly).verifyIntegrity(false);
  for (const ComplianceReport::Check& check : report.checks())
    if (check.name() == checkName::auditChain) EXPECT_EQ(check.outcome(), ComplianceReport::Check::Outcome::failed);
}

std::vector<Cut> cuts() {
  std::vector<Cut> rows;
  for (std::size_t lines : {1, 2, 5, 16})
    rows.push_back({lines == 1 ? "LastSealLine" : "Lines", [lines](const fs::path& journal) {
                      keepFirst(journal, journalLines(journal).size() - lines);
                    }});
  rows[1].name = "TwoLines";
  rows[2].name = "FiveLines";
  rows[3].name = "SixteenLines";
  // Cut back and written on: as long as before, but not the same journal.
  rows.push_back({"CutAndWrittenOn", [](const fs::path& journal) {
                    keepFirst(journal, journalLines(journal).size() - 2);
                    const fs::path archive = journal.parent_path().parent_path();
                    for (int i = 0; i < 3; ++i) appendToJournalFile(archive, AuditAction::searchPerformed, "other");
                  }});
  return rows;
}

INSTANTIATE_TEST_SUITE_P(Cuts, CutJournal, eitherWay(cuts()),
                         [](const ::testing::TestParamInfo<std::tuple<Cut, bool>>& info) {
                           return named(info, std::get<0>(info.param).name);
                         });

// A seal file whose "chain.sealed" line was cut off is named as such, not as a bad signature.
TEST_P(Recorded, ASealWithoutItsJournalLineIsNamed) {
  archive_->sealNow();
  close();
  keepFirst(journalFile(), journalLines(journalFile()).size() - 1);
  archive_ = std::make_unique<MailArchive>(folder(), true);
  const ComplianceReport::Check seals = verified(std::string(checkName::chainSeals));
  EXPECT_EQ(seals.outcome(), ComplianceReport::Check::Outcome::failed);
  ASSERT_TRUE(seals.finding());
  EXPECT_EQ(seals.finding()->kind(), Finding::Kind::sealsFailChecks) << seals.detail();
  EXPECT_NE(seals.detail().find("interrupted between its file and its journal entry"), std::string::npos)
      << seals.detail();
}

// --- The folder put back from an older backup, under seal files that are newer

// The files a restore puts back; seal files and pack files newer than the backup stay.
struct FolderPutBack {
  const char* form;
  std::vector<const char*> files;
  bool keyStoreLive;  // the key store is not put back: it still records the erasure
};

class OlderFolder : public EitherWay<FolderPutBack> {};

TEST_P(OlderFolder, IsSeenAtTheOpeningAndNothingIsErasedReleasedOrSealedUntilRebuilt) {
  const FolderPutBack& form = param();
  archive_->placeHold(hold("Old", pinning(row(other_[5]).sha256)));
  archive_->sealNow();
  const fs::path backup = scratch_.path() / "backup";
  reopenAfter(archive_, [&](const fs::path& f) {
    for (const char* file : form.files)
      for (const char* suffix : {"", "-wal"})
        if (fs::is_regular_file(f / (std::string(file) + suffix))) {
          fs::create_directories((backup / file).parent_path());
          fs::copy_file(f / (std::string(file) + suffix), backup / (std::string(file) + suffix));
        }
  });
  // After the backup: a hold, an erasure, and seals that sign them.
  archive_->placeHold(hold("L", legalMailbox()));
  archive_->eraseMessage(other_[0], "GDPR Art. 17", "dpo");
  archive_->sealNow();
  close();
  for (const char* file : form.files) {
    for (const char* suffix : {"-wal", "-shm"}) fs::remove(folder() / (std::string(file) + suffix));
    for (const char* suffix : {"", "-wal"})
      if (fs::exists(backup / (std::string(file) + suffix)))
        fs::copy_file(backup / (std::string(file) + suffix), folder() / (std::string(file) + suffix),
                      fs::copy_options::overwrite_existing);
  }

  archive_ = std::make_unique<MailArchive>(folder());
  // Named by the seals, or by the marker of a catalog that saw the journal's newer end.
  EXPECT_NE(notices().find(form.keyStoreLive && form.files.size() == 1 ? "entries were removed from its end"
                                                                       : "sign the audit journal as reaching entry"),
            std::string::npos)
      << notices();
  if (form.keyStoreLive)
    expectRefusal<ArchiveError>([&] { archive_->rawMessage(other_[0]); }, ArchiveError::Kind::erased);
  refusesWhatWouldLoseRecords(legal_[0], legal_, "Old");
  EXPECT_FALSE(row(legal_[0]).erased);
  const ComplianceReport::Check seals = verified(std::string(checkName::chainSeals));
  EXPECT_EQ(seals.outcome(), ComplianceReport::Check::Outcome::failed);
  EXPECT_NE(seals.detail().find("past the journal's end"), std::string::npos) << seals.detail();
  const ComplianceReport control = ControlRecords(*archive_).recordControl("Anna", std::nullopt);
  EXPECT_EQ(checkIn(control, checkName::chainSeals).outcome(), ComplianceReport::Check::Outcome::failed);
  close();

  // The remedy named: the rebuild takes the journal as it is, and says which seals it left.
  CatalogRebuild::ofFolder(folder(), {});
  archive_ = std::make_unique<MailArchive>(folder());
  EXPECT_EQ(notices().find("sign the audit journal"), std::string::npos) << notices();
  archive_->sealNow();
  archive_->eraseMessage(other_[1], "GDPR Art. 17", "dpo");
  expectRefusal<ArchiveError>([&] { archive_->eraseMessage(other_[5], "GDPR Art. 17", "dpo"); },
                              ArchiveError::Kind::onLegalHold);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, OlderFolder,
    eitherWay(std::vector<FolderPutBack>{
        FolderPutBack{"WholeFolder",
                      {"archive.json", "catalog.sqlite", "chain/journal.jsonl", "keys/content-keys.sqlite"},
                      false},
        FolderPutBack{"CatalogJournalKeyStore", {"catalog.sqlite", "chain/journal.jsonl", "keys/content-keys.sqlite"}, false},
        FolderPutBack{"CatalogJournal", {"catalog.sqlite", "chain/journal.jsonl"}, true},
        // The journal's record of then: the seal made since is not in it, and is read.
        FolderPutBack{"CatalogJournalRecord", {"catalog.sqlite", "chain/journal.jsonl", "chain/journal.checkpoint"}, true},
        FolderPutBack{"JournalOnly", {"chain/journal.jsonl"}, true}}),
    [](const ::testing::TestParamInfo<std::tuple<FolderPutBack, bool>>& info) {
      return named(info, std::get<0>(info.param).form);
    });

// The folder put back and the seals made since removed with it: nothing witnesses the later
// journal, and the seals the record still lists are not held against the journal.
TEST_P(Recorded, RemovedSealFilesAreNotTakenFromTheRecord) {
  const fs::path backup = scratch_.path() / "backup";
  const fs::path seals = folder() / "chain" / "seals";
  std::set<fs::path> sealsThen;
  reopenAfter(archive_, [&](const fs::path& f) {
    fs::create_directories(backup / "chain");
    for (const char* file : {"catalog.sqlite", "chain/journal.jsonl"}) fs::copy_file(f / file, backup / file);
    for (const fs::directory_entry& seal : fs::directory_iterator(seals)) sealsThen.insert(seal.path());
  });
  archive_->placeHold(hold("L", legalMailbox()));
  archive_->sealNow();
  close();
  for (const char* file : {"catalog.sqlite", "chain/journal.jsonl"})
    fs::copy_file(backup / file, folder() / file, fs::copy_options::overwrite_existing);
  for (const char* suffix : {"-wal", "-shm"}) fs::remove(folder() / (std::string("catalog.sqlite") + suffix));
  vb::testing::clearImmutableFlags(seals);
  std::vector<fs::path> since;
  for (const fs::directory_entry& seal : fs::directory_iterator(seals))
    if (!sealsThen.count(seal.path())) since.push_back(seal.path());
  ASSERT_FALSE(since.empty());
  for (const fs::path& seal : since) fs::remove(seal);

  archive_ = std::make_unique<MailArchive>(folder());
  EXPECT_EQ(notices().find("sign the audit journal"), std::string::npos) << notices();
  EXPECT_FALSE(archive_->journalFoundCut()) << *archive_->journalFoundCut();
  archive_->eraseMessage(other_[0], "GDPR Art. 17", "dpo");
}

// --- Another journal in place of this one, or its entries added: nothing is erased on them

struct OtherJournal {
  const char* name;
  bool appended;        // its lines after this journal's, or in its place
  const char* notice;   // what the opening says was found
};

class ForeignJournal : public EitherWay<OtherJournal> {};

TEST_P(ForeignJournal, IsNamedAndNothingIsErasedOrReleasedOnItsEntries) {
  archive_->placeHold(hold("L", legalMailbox()));
  close();
  // Another archive with the same message ids, which released a hold of that id and
  // erased a message.
  const fs::path elsewhere = scratch_.path() / "elsewhere";
  std::size_t stored = 0;
  {
    std::unique_ptr<MailArchive> other = MailArchive::create(elsewhere, "Other", recordsPolicy(), CompressionEffort::fast);
    const std::int64_t legalFolder = makeFolder(*other, "Legal");
    const std::int64_t inbox = makeFolder(*other);
    for (int i = 0; i < 20; ++i)
      other->ingest(source(plainMessage("Elsewhere" + std::to_string(i))), i < 6 ? legalFolder : inbox);
    stored = journalLines(elsewhere / "chain" / "journal.jsonl").size();
    other->placeHold(hold("L", legalMailbox()));
    other->releaseHold("L", "settled");
    other->eraseMessage(other_[2], "GDPR Art. 17", "dpo");
    // And shortened every period to a year.
    RetentionPolicy shortened = other->manifest().policy;
    shortened.defaultClass.years = 1;
    for (RetentionClass& c : shortened.classes) c.years = 1;
    other->updatePolicy(shortened, "one year");
    for (int i = 0; i < 30; ++i) other->reviewRetention(asOf(), true);
    other->close();
  }
  const RetentionPolicy ours = MailArchive(folder(), true).manifest().policy;
  const std::vector<std::string> theirs = journalLines(elsewhere / "chain" / "journal.jsonl");
  std::string text = param().appended ? fileio::readFile(journalFile()) : std::string();
  for (std::size_t i = param().appended ? stored : 0; i < theirs.size(); ++i) text += theirs[i];
  fileio::writeFileAtomically(journalFile(), text);

  archive_ = std::make_unique<MailArchive>(folder());
  EXPECT_NE(notices().find(param().notice), std::string::npos) << notices();
  EXPECT_EQ(notices().find("were erased again"), std::string::npos) << notices();
  EXPECT_FALSE(row(other_[2]).erased);
  EXPECT_NO_THROW(archive_->rawMessage(other_[2]));
  EXPECT_EQ(archive_->holds(true).size(), 1u);
  refusesWhatWouldLoseRecords(other_[3], other_, "L");
  EXPECT_EQ(verified(std::string(checkName::auditChain)).outcome(), ComplianceReport::Check::Outcome::failed);
  // The other copy's policy is not the journal's: archive.json is not blamed, and a
  // conversion passes on this archive's own periods.
  EXPECT_EQ(notices().find("archive.json"), std::string::npos) << notices();
  const fs::path converted = scratch_.path() / "converted";
  archive_->convert(converted, CompressionEffort::fast, std::nullopt, "anna");
  EXPECT_EQ(MailArchive(converted, true).manifest().policy.toJSON(), ours.toJSON());

  // The rebuild the notice advises takes the journal as it is, but keeps what only the
  // other copy's entries would let go, and names it; so does every rebuild after it.
  for (int rebuild = 0; rebuild < 2; ++rebuild) {
    SCOPED_TRACE(rebuild == 0 ? "the advised rebuild" : "a later rebuild");
    close();
    archive_ = std::make_unique<MailArchive>(folder());
    const MailArchive::RebuildProgress result = archive_->rebuildCatalog();
    EXPECT_FALSE(row(other_[2]).erased);
    EXPECT_NO_THROW(archive_->rawMessage(other_[2]));
    EXPECT_EQ(archive_->holds(true).size(), 1u);
    EXPECT_EQ(result.keptAgainstEntriesSetAside, 2);
    std::string remarks;
    for (const auto& remark : result.remarks)
      if (remark.kind == MailArchive::RebuildProgress::NoteKind::entriesSetAside) remarks += remark.text();
    EXPECT_NE(remarks.find("message(s) " + std::to_string(other_[2])), std::string::npos) << remarks;
    EXPECT_NE(remarks.find("\u201CMatter L\u201D kept active"), std::string::npos) << remarks;
    close();
    archive_ = std::make_unique<MailArchive>(folder());
    EXPECT_FALSE(row(other_[2]).erased);
    EXPECT_EQ(archive_->holds(true).size(), 1u);
    EXPECT_THROW(archive_->eraseMessage(legal_[0], "GDPR Art. 17", "dpo"), ArchiveError);
    EXPECT_FALSE(row(legal_[0]).erased);
    EXPECT_EQ(archive_->manifest().policy.toJSON(), ours.toJSON());
  }
}

INSTANTIATE_TEST_SUITE_P(Journals, ForeignJournal,
                         eitherWay(std::vector<OtherJournal>{
                             {"Replaced", false, "not the one the catalog has seen"},
                             {"Spliced", true, "entries from elsewhere were added"}}),
                         [](const ::testing::TestParamInfo<std::tuple<OtherJournal, bool>>& info) {
                           return named(info, std::get<0>(info.param).name);
                         });

// The journal's checkpoint rewritten without the hold's entry (its checksum made anew, every
// entry's hash copied from the journal) under a catalog from before the hold: whatever the
// opening takes from it, no erasure, release or disposal does, and the checkpoint is named.
TEST_F(JournalHeldAgainst, ARewrittenCheckpointDecidesNoErasure) {
  const fs::path backup = scratch_.path() / "catalog-before.sqlite";
  reopenAfter(archive_, [&](const fs::path& f) { fs::copy_file(f / "catalog.sqlite", backup); });
  archive_->placeHold(hold("L", legalMailbox()));
  close();
  std::optional<JournalFacts> facts = JournalFacts::load(recordFile());
  ASSERT_TRUE(facts);
  std::erase_if(facts->entries, [](const AuditEntry& e) { return e.action == AuditAction::legalHoldPlaced; });
  facts->holds = {};
  for (const AuditEntry& entry : facts->entries) facts->holds.read(entry);
  for (const std::string& line : journalLines(journalFile()))
    if (const std::optional<AuditEntry> entry = AuditEntry::fromJSONLine(line)) facts->hashes[entry->seq] = entry->entryHash;
  facts->save(recordFile());
  for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(folder() / (std::string("catalog.sqlite") + suffix));
  fs::copy_file(backup, folder() / "catalog.sqlite");

  archive_ = std::make_unique<MailArchive>(folder());
  if (archive_->holds(true).empty()) {
    expectRefusal<ArchiveError>([&] { archive_->eraseMessage(legal_[0], "GDPR Art. 17", "dpo"); },
                                ArchiveError::Kind::journalDisagrees);
    expectRefusal<ArchiveError>([&] { archive_->disposeApproved(approval(legal_), asOf()); },
                                ArchiveError::Kind::journalDisagrees);
    const std::vector<AuditEntry> entries = journalEntries(*archive_);
    EXPECT_TRUE(std::any_of(entries.begin(), entries.end(), [](const AuditEntry& e) {
      return e.action == AuditAction::integrityFailed && e.subject == "journal.checkpoint" &&
             e.details.count("holds_the_catalog_lacks");
    }));
    close();
    archive_ = std::make_unique<MailArchive>(folder());
  }
  EXPECT_EQ(archive_->holds(true).size(), 1u);
  expectRefusal<ArchiveError>([&] { archive_->eraseMessage(legal_[0], "GDPR Art. 17", "dpo"); },
                              ArchiveError::Kind::onLegalHold);
  EXPECT_EQ(archive_->disposeApproved(approval(legal_), asOf()).erased, 0);
  for (std::int64_t id : legal_) EXPECT_FALSE(row(id).erased) << id;
}

// The folder put back under newer seal files, and one chained line written by hand saying
// those seals were settled by a rebuild: no seal of the archive's key signs it, so the
// opening still refuses everything that lets mail go, and seals nothing.
TEST_P(Recorded, AChainedLineSayingTheSealsAreSettledSettlesNothing) {
  archive_->placeHold(hold("Old", pinning(row(other_[5]).sha256)));
  archive_->sealNow();
  const fs::path backup = scratch_.path() / "backup";
  const fs::path seals = folder() / "chain" / "seals";
  std::set<fs::path> sealsThen;
  reopenAfter(archive_, [&](const fs::path& f) {
    fs::create_directories(backup / "chain");
    for (const char* file : {"catalog.sqlite", "chain/journal.jsonl"}) fs::copy_file(f / file, backup / file);
    for (const fs::directory_entry& seal : fs::directory_iterator(seals)) sealsThen.insert(seal.path());
  });
  archive_->placeHold(hold("L", legalMailbox()));
  archive_->eraseMessage(other_[0], "GDPR Art. 17", "dpo");
  archive_->sealNow();
  close();
  for (const char* suffix : {"-wal", "-shm"}) fs::remove(folder() / (std::string("catalog.sqlite") + suffix));
  for (const char* file : {"catalog.sqlite", "chain/journal.jsonl"})
    fs::copy_file(backup / file, folder() / file, fs::copy_options::overwrite_existing);
  std::string since;
  for (const fs::directory_entry& seal : fs::directory_iterator(seals))
    if (!sealsThen.count(seal.path()))
      since += (since.empty() ? "" : ",") + std::to_string(std::stoll(seal.path().filename().string().substr(0, 8)));
  ASSERT_FALSE(since.empty());
  appendToJournalFile(folder(), AuditAction::policyChanged, "catalog",
                      {{"action", "rebuild finished"}, {JournalFacts::sealsLeftBehindKey, since}});

  archive_ = std::make_unique<MailArchive>(folder());
  EXPECT_NE(notices().find("sign the audit journal as reaching entry"), std::string::npos) << notices();
  refusesWhatWouldLoseRecords(legal_[0], legal_, "Old");
  EXPECT_FALSE(row(legal_[0]).erased);
  EXPECT_EQ(checkIn(ControlRecords(*archive_).recordControl("Anna", std::nullopt), checkName::chainSeals).outcome(),
            ComplianceReport::Check::Outcome::failed);
  close();
  // The rebuild settles them under a seal of its own: the next opening takes the journal.
  archive_ = std::make_unique<MailArchive>(folder());
  archive_->rebuildCatalog();
  close();
  archive_ = std::make_unique<MailArchive>(folder());
  EXPECT_EQ(notices().find("sign the audit journal"), std::string::npos) << notices();
  archive_->sealNow();
  expectRefusal<ArchiveError>([&] { archive_->eraseMessage(other_[5], "GDPR Art. 17", "dpo"); },
                              ArchiveError::Kind::onLegalHold);
}

// A marker set by hand with the digest of the put-back catalog's own state skips nothing:
// the opening holds the catalog to the journal itself.
TEST_P(Recorded, AForgedMarkerDoesNotSkipAHoldOrAnErasure) {
  const fs::path backup = scratch_.path() / "catalog-before.sqlite";
  reopenAfter(archive_, [&](const fs::path& f) { fs::copy_file(f / "catalog.sqlite", backup); });
  archive_->placeHold(hold("L", legalMailbox()));
  archive_->eraseMessage(other_[0], "GDPR Art. 17", "dpo");
  close();
  const std::vector<std::string> lines = journalLines(journalFile());
  const std::optional<AuditEntry> last = AuditEntry::fromJSONLine(lines.back());
  ASSERT_TRUE(last);
  for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(folder() / (std::string("catalog.sqlite") + suffix));
  fs::copy_file(backup, folder() / "catalog.sqlite");
  // The state as the old catalog shows it: no erasure, no hold.
  changeCatalogFile(folder(), [&](Catalog& c) {
    c.setMeta(markerKey, nlohmann::json{{"seq", last->seq}, {"hash", last->entryHash},
                                        {"state", sha256Hex(std::string("erased\nholds"))}}.dump());
  });
  archive_ = std::make_unique<MailArchive>(folder());
  holdIsKept(*this, *archive_);
  expectRefusal<ArchiveError>([&] { archive_->rawMessage(other_[0]); }, ArchiveError::Kind::erased);
}

// A seal killed after its file and before its journal entry: said as such, its entry
// written by the next writable opening, and nothing refused for it.
TEST_P(Recorded, ASealKilledBeforeItsEntryIsCompletedByTheNextOpening) {
  archive_->sealNow();
  close();
  std::vector<std::string> lines = journalLines(journalFile());
  lines.pop_back();
  std::string text;
  for (const std::string& line : lines) text += line;
  fileio::writeFileAtomically(journalFile(), text);
  const std::optional<AuditEntry> last = AuditEntry::fromJSONLine(lines.back());
  ASSERT_TRUE(last);
  // The catalog saw the journal end where the kill left it.
  changeCatalogFile(folder(), [&](Catalog& c) {
    nlohmann::json marker = nlohmann::json::parse(c.metaValue(markerKey).value());
    marker["seq"] = last->seq;
    marker["hash"] = last->entryHash;
    c.setMeta(markerKey, marker.dump());
  });
  {
    archive_ = std::make_unique<MailArchive>(folder(), true);
    const ComplianceReport::Check seals = verified(std::string(checkName::chainSeals));
    EXPECT_NE(seals.detail().find("interrupted between its file and its journal entry"), std::string::npos)
        << seals.detail();
    archive_.reset();
  }
  archive_ = std::make_unique<MailArchive>(folder());
  EXPECT_NE(notices().find("interrupted between the seal file and its journal entry"), std::string::npos)
      << notices();
  EXPECT_EQ(verified(std::string(checkName::chainSeals)).outcome(), ComplianceReport::Check::Outcome::passed)
      << verified(std::string(checkName::chainSeals)).detail();
  EXPECT_EQ(verified(std::string(checkName::auditChain)).outcome(), ComplianceReport::Check::Outcome::passed);
  const ComplianceReport control = ControlRecords(*archive_).recordControl("Anna", std::nullopt);
  EXPECT_EQ(checkIn(control, checkName::chainSeals).outcome(), ComplianceReport::Check::Outcome::passed);
  archive_->eraseMessage(other_[0], "GDPR Art. 17", "dpo");
  archive_->sealNow();
  close();
  archive_ = std::make_unique<MailArchive>(folder());
  EXPECT_TRUE(archive_->interruptedOperationNotices().empty()) << notices();
}

// A catalog put back that lacks stored messages says so at the opening, with its remedy.
TEST_P(Recorded, ACatalogLackingStoredMessagesIsNamedAtTheOpening) {
  const fs::path backup = scratch_.path() / "catalog-before.sqlite";
  reopenAfter(archive_, [&](const fs::path& f) { fs::copy_file(f / "catalog.sqlite", backup); });
  for (int i = 0; i < 3; ++i) store(plainMessage("Later" + std::to_string(i)));
  close();
  for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(folder() / (std::string("catalog.sqlite") + suffix));
  fs::copy_file(backup, folder() / "catalog.sqlite");
  archive_ = std::make_unique<MailArchive>(folder());
  EXPECT_NE(notices().find("The catalog lacks 3 stored message(s)"), std::string::npos) << notices();
  EXPECT_NE(notices().find("Rebuild the catalog"), std::string::npos) << notices();
  close();
  CatalogRebuild::ofFolder(folder(), {});
  archive_ = std::make_unique<MailArchive>(folder());
  EXPECT_EQ(notices().find("The catalog lacks"), std::string::npos) << notices();
  EXPECT_EQ(archive_->catalog().stats().messages, 23);
}

// --- A source whose catalog lacks a hold its journal records, opened read-only, merged
// and converted: the hold comes along, an erasure does not undo itself.

TEST_P(Recorded, AReadOnlySourceCarriesTheHoldsItsJournalRecords) {
  const fs::path backup = scratch_.path() / "catalog-before.sqlite";
  archive_->eraseMessage(other_[0], "GDPR Art. 17", "dpo");
  reopenAfter(archive_, [&](const fs::path& f) { fs::copy_file(f / "catalog.sqlite", backup); });
  archive_->placeHold(hold("L", legalMailbox()));
  close();
  for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(folder() / (std::string("catalog.sqlite") + suffix));
  fs::copy_file(backup, folder() / "catalog.sqlite");
  MailArchive source(folder(), true);

  const fs::path merged = scratch_.path() / "merged";
  std::unique_ptr<MailArchive> into = MailArchive::create(merged, "Merged", recordsPolicy(), CompressionEffort::fast);
  const MailArchive::MergeOutcome outcome = into->merge(source, "anna");
  EXPECT_EQ(outcome.holds, 1);
  EXPECT_FALSE(outcome.sourceJournalFoundCut);
  const fs::path converted = scratch_.path() / "converted";
  EXPECT_EQ(source.convert(converted, CompressionEffort::fast, std::nullopt, "anna").holds, 1);
  MailArchive reopened(converted);
  for (MailArchive* result : {into.get(), &reopened}) {
    EXPECT_EQ(result->holds(true).size(), 1u);
    EXPECT_EQ(result->catalog().stats().messages, 19);  // the erased one does not come over
    const std::vector<std::int64_t> held = result->messageIDs(legalMailbox());
    ASSERT_EQ(held.size(), 6u);
    expectRefusal<ArchiveError>([&] { result->eraseMessage(held[0], "GDPR Art. 17", "dpo"); },
                                ArchiveError::Kind::onLegalHold);
  }
}

// A source whose journal the opening found cut is merged, and both records say so.
TEST_P(Recorded, ASourceWithACutJournalIsConvertedAndTheEntriesSaySo) {
  for (int i = 0; i < 4; ++i) archive_->reviewRetention(asOf(), true);
  close();
  keepFirst(journalFile(), journalLines(journalFile()).size() - 3);
  archive_ = std::make_unique<MailArchive>(folder());
  const MailArchive::ConversionOutcome outcome =
      archive_->convert(scratch_.path() / "converted", CompressionEffort::fast, std::nullopt, "anna");
  ASSERT_TRUE(outcome.sourceJournalFoundCut);
  EXPECT_NE(outcome.sourceJournalFoundCut->find("cut"), std::string::npos) << *outcome.sourceJournalFoundCut;
  EXPECT_EQ(outcome.messages, 20);
  const auto saysCut = [](const std::vector<AuditEntry>& found, const char* key) {
    return std::any_of(found.begin(), found.end(), [&](const AuditEntry& e) {
      return e.details.count(key) && e.details.at(key).find("found cut") != std::string::npos;
    });
  };
  EXPECT_TRUE(saysCut(journalEntries(*archive_), "from_journal"));
  MailArchive converted(scratch_.path() / "converted");
  EXPECT_TRUE(saysCut(journalEntries(converted), "from_journal"));
  EXPECT_TRUE(saysCut(journalEntries(converted), "source_journal"));
}

// The archive's own key made anew is a change of key, which Verify accepts; a seal signed
// with an outsider's key, and chained into the journal, is named.
TEST_P(Recorded, ASealOfAnOutsidersKeyIsNamedAndTheArchivesChangedKeyIsNot) {
  const std::string archiveID = archive_->manifest().archiveID;
  close();
  fs::remove(folder() / "keys" / "seal.key");
  archive_ = std::make_unique<MailArchive>(folder());
  archive_->sealNow();
  EXPECT_EQ(verified(std::string(checkName::chainSeals)).outcome(), ComplianceReport::Check::Outcome::passed)
      << verified(std::string(checkName::chainSeals)).detail();
  EXPECT_EQ(verified(std::string(checkName::signingKeyContinuity)).outcome(),
            ComplianceReport::Check::Outcome::passed);
  close();
  {
    AuditJournal journal(journalFile());
    Sealer outsider(archiveID, scratch_.path() / "outsider.key", folder() / "chain" / "seals");
    const ChainSeal seal = outsider.seal(journal.head(), journal.count(), 20);
    journal.append(AuditAction::chainSealed, std::to_string(seal.sealNumber),
                   {{"head", seal.chainHead},
                    {"entries", std::to_string(seal.entryCount)},
                    {"messages", "20"},
                    {"key", seal.publicKey.substr(0, 16)}});
  }
  archive_ = std::make_unique<MailArchive>(folder());
  const ComplianceReport::Check seals = verified(std::string(checkName::chainSeals));
  EXPECT_EQ(seals.outcome(), ComplianceReport::Check::Outcome::failed);
  EXPECT_NE(seals.detail().find("neither the archive's key"), std::string::npos) << seals.detail();
  EXPECT_EQ(verified(std::string(checkName::signingKeyContinuity)).outcome(),
            ComplianceReport::Check::Outcome::failed);
}

// --- The record of the journal: a shortcut to the answer the whole journal gives

// The catalog put back from `backup`, its marker set to the journal's end as the current
// catalog's reads: the opening then asks the record about no entry it lacks.
void catalogPutBackMarkedAtTheEnd(const fs::path& folder, const fs::path& backup) {
  std::optional<std::string> currentMarker;
  changeCatalogFile(folder, [&](Catalog& c) { currentMarker = c.metaValue(markerKey); });
  ASSERT_TRUE(currentMarker);
  for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(folder / (std::string("catalog.sqlite") + suffix));
  fs::copy_file(backup, folder / "catalog.sqlite");
  changeCatalogFile(folder, [&](Catalog& c) { c.setMeta(markerKey, *currentMarker); });
}

// The record's checksum: the CRC-32 of its body in hex.
std::string recordChecksum(const std::string& body) {
  char hex[9];
  std::snprintf(hex, sizeof hex, "%08x",
                vbz_crc32(0, reinterpret_cast<const std::uint8_t*>(body.data()), static_cast<std::uint32_t>(body.size())));
  return hex;
}

// The record without its "hold.placed" entry, the count of entries it states lowered to
// match; its checksum recomputed or left as it was, under the form number given. Form 2
// had no seal files.
void dropHoldFromRecord(const fs::path& record, int form, bool checksumRecomputed) {
  const std::string text = fileio::readFile(record);
  const std::size_t titleEnd = text.find('\n');
  const std::size_t headEnd = text.find('\n', titleEnd + 1);
  nlohmann::json head = nlohmann::json::parse(text.substr(titleEnd + 1, headEnd - titleEnd - 1));
  std::string body = head.dump();
  std::string rest = text.substr(headEnd + 1);
  const std::size_t hold = rest.find("\"hold.placed\"");
  ASSERT_NE(hold, std::string::npos);
  const std::size_t lineStart = rest.rfind('\n', hold) == std::string::npos ? 0 : rest.rfind('\n', hold) + 1;
  rest.erase(lineStart, rest.find('\n', hold) + 1 - lineStart);
  head["entries"] = head["entries"].get<int>() - 1;
  if (form == 2) {
    std::size_t sealLines = 0;
    for (int line = 0; line < head["entries"].get<int>(); ++line) sealLines = rest.find('\n', sealLines) + 1;
    std::size_t end = sealLines;
    for (int line = 0; line < head["seal_files"].get<int>(); ++line) end = rest.find('\n', end) + 1;
    rest.erase(sealLines, end - sealLines);
    head.erase("seal_files");
  }
  body = head.dump() + "\n" + rest;
  std::string title = text.substr(0, titleEnd);
  title = "vellumbox journal checkpoint " + std::to_string(form) + " " +
          (checksumRecomputed ? recordChecksum(body) : title.substr(title.rfind(' ') + 1));
  fileio::writeFileAtomically(record, title + "\n" + body);
}

struct Damage {
  const char* name;
  std::function<void(const fs::path& record)> damage;
};

class DamagedRecord : public JournalHeldAgainst, public ::testing::WithParamInterface<Damage> {};

// A record that is damaged, cut short, of an unknown form or not tied to this journal is
// passed over: the journal is read from its start, the hold the record would hide is
// placed again, and a new record is written.
TEST_P(DamagedRecord, IsPassedOverAndTheJournalReadFromItsStart) {
  const fs::path backup = scratch_.path() / "catalog-before.sqlite";
  reopenAfter(archive_, [&](const fs::path& f) { fs::copy_file(f / "catalog.sqlite", backup); });
  archive_->placeHold(hold("L", legalMailbox()));
  close();
  catalogPutBackMarkedAtTheEnd(folder(), backup);
  GetParam().damage(recordFile());

  archive_ = std::make_unique<MailArchive>(folder());
  EXPECT_NE(notices().find("placed again and cover 6 messages"), std::string::npos) << notices();
  holdIsKept(*this, *archive_);
  close();
  const std::optional<JournalFacts> rewritten = JournalFacts::load(recordFile());
  ASSERT_TRUE(rewritten);
  EXPECT_EQ(rewritten->verified->length, static_cast<std::int64_t>(fs::file_size(journalFile())));
}

INSTANTIATE_TEST_SUITE_P(
    Damages, DamagedRecord,
    ::testing::Values(
        Damage{"ChecksumNoLongerMatches", [](const fs::path& r) { dropHoldFromRecord(r, 4, false); }},
        Damage{"UnknownForm", [](const fs::path& r) { dropHoldFromRecord(r, 5, true); }},
        // Form 3 kept no entry with the seals it names as settled.
        Damage{"OlderFormWithoutSettlingEntries", [](const fs::path& r) { dropHoldFromRecord(r, 3, true); }},
        Damage{"OlderFormWithoutSealFiles", [](const fs::path& r) { dropHoldFromRecord(r, 2, true); }},
        Damage{"CutShort",
               [](const fs::path& r) {
                 dropHoldFromRecord(r, 4, true);
                 fs::resize_file(r, fs::file_size(r) - 3);
               }},
        Damage{"Empty", [](const fs::path& r) { fileio::writeFileAtomically(r, ""); }},
        Damage{"EndsWithinAnotherLine",
               [](const fs::path& r) {
                 dropHoldFromRecord(r, 4, true);
                 std::string text = fileio::readFile(r);
                 const std::size_t titleEnd = text.find('\n');
                 const std::size_t headEnd = text.find('\n', titleEnd + 1);
                 nlohmann::json head = nlohmann::json::parse(text.substr(titleEnd + 1, headEnd - titleEnd - 1));
                 head["length"] = head["length"].get<std::int64_t>() - 1;
                 const std::string body = head.dump() + text.substr(headEnd);
                 fileio::writeFileAtomically(r, "vellumbox journal checkpoint 4 " + recordChecksum(body) + "\n" + body);
               }}),
    [](const ::testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

// A record from before a hold, an erasure and a seal: the opening reads those entries after
// it and applies them to a catalog put back from then, as a reading from the start does.
TEST_P(Recorded, EntriesAfterTheRecordAreAppliedAsTheWholeJournalWouldApplyThem) {
  const bool withRecord = std::get<1>(GetParam());
  const fs::path backup = scratch_.path() / "catalog-before.sqlite";
  const fs::path earlierRecord = scratch_.path() / "record-before";
  reopenAfter(archive_, [&](const fs::path& f) {
    fs::copy_file(f / "catalog.sqlite", backup);
    if (withRecord) fs::copy_file(recordFile(), earlierRecord);
  });
  archive_->placeHold(hold("L", legalMailbox()));
  archive_->eraseMessage(other_[0], "GDPR Art. 17", "dpo");
  archive_->sealNow();
  close();
  for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(folder() / (std::string("catalog.sqlite") + suffix));
  fs::copy_file(backup, folder() / "catalog.sqlite");
  if (withRecord) fs::copy_file(earlierRecord, recordFile(), fs::copy_options::overwrite_existing);

  archive_ = std::make_unique<MailArchive>(folder());
  EXPECT_NE(notices().find("placed again and cover 6 messages"), std::string::npos) << notices();
  EXPECT_NE(notices().find("they were erased again"), std::string::npos) << notices();
  EXPECT_EQ(notices().find("seal"), std::string::npos) << notices();
  holdIsKept(*this, *archive_);
  expectRefusal<ArchiveError>([&] { archive_->rawMessage(other_[0]); }, ArchiveError::Kind::erased);
  EXPECT_EQ(verified(std::string(checkName::chainSeals)).outcome(), ComplianceReport::Check::Outcome::passed);
  archive_->sealNow();
}

// A read-only opening takes the record and reads only the entries after it: an entry
// altered inside what the record covers is left to Verify, which names it. It writes
// nothing, the record included.
TEST_F(JournalHeldAgainst, AReadOnlyOpeningReadsOnlyWhatFollowsTheRecordAndWritesNothing) {
  const fs::path backup = scratch_.path() / "catalog-before.sqlite";
  const fs::path earlierRecord = scratch_.path() / "record-before";
  reopenAfter(archive_, [&](const fs::path& f) {
    fs::copy_file(f / "catalog.sqlite", backup);
    fs::copy_file(recordFile(), earlierRecord);
  });
  archive_->placeHold(hold("L", legalMailbox()));
  close();
  for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(folder() / (std::string("catalog.sqlite") + suffix));
  fs::copy_file(backup, folder() / "catalog.sqlite");
  fs::copy_file(earlierRecord, recordFile(), fs::copy_options::overwrite_existing);
  std::string journal = fileio::readFile(journalFile());
  const std::size_t actor = journal.find("\"actor\":\"") + 9;
  journal[actor] = journal[actor] == 'x' ? 'y' : 'x';
  fileio::writeFileAtomically(journalFile(), journal);
  const std::string recordBefore = fileio::readFile(recordFile());

  archive_ = std::make_unique<MailArchive>(folder(), true);
  EXPECT_EQ(notices().find("does not verify"), std::string::npos) << notices();
  EXPECT_TRUE(archive_->isUnderActiveHold(legal_[0]));
  EXPECT_FALSE(archive_->isUnderActiveHold(other_[0]));
  const ComplianceReport::Check chain = verified(std::string(checkName::auditChain));
  EXPECT_EQ(chain.outcome(), ComplianceReport::Check::Outcome::failed) << chain.detail();
  close();
  EXPECT_EQ(fileio::readFile(recordFile()), recordBefore);
  EXPECT_EQ(fileio::readFile(journalFile()), journal);
}

// An opening reads only what the journal gained since some opening last read it: after an
// import, while the session that imported is still open and after it closed, a read-only
// opening takes up from the record. Whether it did shows in an entry altered within what
// the record covers, which only a reading from the journal's start notices; Verify names it
// either way.
TEST_F(JournalHeldAgainst, AReadOnlyOpeningAfterAnImportReadsOnlyWhatTheJournalGained) {
  const auto alterFirstActor = [&] {
    std::string journal = fileio::readFile(journalFile());
    const std::size_t actor = journal.find("\"actor\":\"") + 9;
    journal[actor] = journal[actor] == 'x' ? 'y' : 'x';
    fileio::writeFileAtomically(journalFile(), journal);
  };
  const auto readOnlyReadsFromTheRecord = [&](const char* when) {
    SCOPED_TRACE(when);
    MailArchive reader(folder(), true);
    EXPECT_EQ(joinedLines(reader.interruptedOperationNotices()).find("does not verify"), std::string::npos)
        << joinedLines(reader.interruptedOperationNotices());
    EXPECT_TRUE(reader.isUnderActiveHold(legal_[0]));
    reader.close();
  };
  archive_->placeHold(hold("L", legalMailbox()));
  reopenAfter(archive_, [](const fs::path&) {});
  MailArchive::IngestOptions options("Office", "synthetic", std::nullopt, std::nullopt, std::nullopt, std::nullopt);
  archive_->ingestAll(SyntheticCorpus::realisticMailbox(30, 3), options);
  // The record is brought up to the import's end; nothing else is written on reading.
  const std::optional<JournalFacts> record = JournalFacts::load(recordFile());
  ASSERT_TRUE(record);
  EXPECT_EQ(record->verified->length, static_cast<std::int64_t>(fs::file_size(journalFile())));
  alterFirstActor();
  readOnlyReadsFromTheRecord("while the importing session is open");
  close();
  readOnlyReadsFromTheRecord("after it closed");
  const ComplianceReport::Check chain = [&] {
    archive_ = std::make_unique<MailArchive>(folder(), true);
    return verified(std::string(checkName::auditChain));
  }();
  EXPECT_EQ(chain.outcome(), ComplianceReport::Check::Outcome::failed) << chain.detail();
}

// Read-only openings one after another, while the session that added entries stays open:
// each reads only what followed the last one's reading, which it keeps in the reader's own
// cache and never in the archive. An entry altered within what the first read is therefore
// left to Verify by the second.
TEST_F(JournalHeldAgainst, ReadOnlyOpeningsTakeUpFromTheLastOnesReading) {
  const char* before = std::getenv("XDG_CACHE_HOME");
  const std::optional<std::string> cacheBefore = before ? std::optional<std::string>(before) : std::nullopt;
  const fs::path cache = scratch_.path() / "cache";
  setenv("XDG_CACHE_HOME", cache.c_str(), 1);
  archive_->placeHold(hold("L", legalMailbox()));
  const std::string recordBefore = fileio::readFile(recordFile());
  {
    MailArchive first(folder(), true);
    EXPECT_EQ(joinedLines(first.interruptedOperationNotices()), "");
  }
  std::string journal = fileio::readFile(journalFile());
  const std::size_t placed = journal.find("\"hold.placed\"");
  ASSERT_NE(placed, std::string::npos);
  const std::size_t lineStart = journal.rfind('\n', placed) + 1;
  const std::size_t actor = journal.find("\"actor\":\"", lineStart) + 9;
  ASSERT_LT(actor, journal.find('\n', placed));
  journal[actor] = journal[actor] == 'x' ? 'y' : 'x';
  fileio::writeFileAtomically(journalFile(), journal);
  {
    MailArchive second(folder(), true);
    EXPECT_EQ(joinedLines(second.interruptedOperationNotices()).find("does not verify"), std::string::npos)
        << joinedLines(second.interruptedOperationNotices());
    EXPECT_TRUE(second.isUnderActiveHold(legal_[0]));
    const ComplianceReport::Check chain =
        checkIn(IntegrityVerifier(second).verifyIntegrity(false), checkName::auditChain);
    EXPECT_EQ(chain.outcome(), ComplianceReport::Check::Outcome::failed) << chain.detail();
  }
  EXPECT_EQ(fileio::readFile(recordFile()), recordBefore);
  std::size_t kept = 0;
  for (const fs::directory_entry& entry :
       fs::recursive_directory_iterator(cache / "ch.brackenfield.vellumbox" / "journal-records"))
    if (entry.is_regular_file()) {
      ++kept;
      EXPECT_EQ(fs::status(entry.path()).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    }
  EXPECT_EQ(kept, 1u);
  if (cacheBefore)
    setenv("XDG_CACHE_HOME", cacheBefore->c_str(), 1);
  else
    unsetenv("XDG_CACHE_HOME");
}

// Killed before its entry, a retention run or a policy save changed nothing: the opening
// says so and drops it, and the run or save done again journals what it changes.
TEST_F(JournalHeldAgainst, ARetentionRunOrPolicySaveKilledBeforeItsEntryChangesNothing) {
  const RetentionPolicy original = archive_->manifest().policy;
  const RetentionPolicy legal = withLegalClass(original, "legal30");
  killedDuring("policy.pending", [&](MailArchive& child) { child.updatePolicy(legal, "legal mail for 30 years"); });
  EXPECT_NE(notices().find("Saving the retention policy was interrupted before it was journalled; nothing changed"),
            std::string::npos)
      << notices();
  EXPECT_EQ(archive_->manifest().policy.toJSON(), original.toJSON());
  EXPECT_TRUE(verified(std::string(checkName::journalledPolicy)).passed());

  archive_->updatePolicy(legal, "legal mail for 30 years");
  const std::int64_t entriesBefore = static_cast<std::int64_t>(entries(AuditAction::retentionApplied).size());
  killedDuring("retention.pending", [](MailArchive& child) { child.reclassify(); });
  EXPECT_NE(notices().find("was interrupted before it was journalled; nothing changed"), std::string::npos)
      << notices();
  EXPECT_EQ(static_cast<std::int64_t>(entries(AuditAction::retentionApplied).size()), entriesBefore);
  for (std::int64_t id : legal_) EXPECT_EQ(row(id).retentionClass, "business") << id;
  archive_->reclassify();
  EXPECT_EQ(entries(AuditAction::retentionApplied).back().details.at("moved"), "6");
  for (std::int64_t id : legal_) EXPECT_EQ(row(id).retentionClass, "legal30") << id;
  close();
  archive_ = std::make_unique<MailArchive>(folder());
  EXPECT_EQ(notices(), "");
}

// A save over an archive.json put back from a backup journals the change from the policy
// the journal records: a shortening reads as one.
TEST_F(JournalHeldAgainst, ASaveOverARestoredPolicyJournalsItsChangeFromTheJournalsPolicy) {
  const fs::path saved = scratch_.path() / "archive.json";
  reopenAfter(archive_, [&](const fs::path& f) { fs::copy_file(f / "archive.json", saved); });
  archive_->updatePolicy(lengthened(archive_->manifest().policy), "everything for 30 years");
  close();
  fs::copy_file(saved, folder() / "archive.json", fs::copy_options::overwrite_existing);
  archive_ = std::make_unique<MailArchive>(folder());
  const ComplianceReport::Check check = verified(std::string(checkName::journalledPolicy));
  EXPECT_FALSE(check.passed());
  EXPECT_NE(check.detail().find("\u201Cbusiness\u201D 30 \u2192 10"), std::string::npos) << check.detail();

  archive_->updatePolicy(archive_->manifest().policy, "checked and saved again");
  const AuditEntry change = entries(AuditAction::policyChanged).back();
  EXPECT_EQ(change.details.at("from_years"), "30");
  EXPECT_EQ(change.details.at("to_years"), "10");
  EXPECT_TRUE(verified(std::string(checkName::journalledPolicy)).passed());
}

}  // namespace
}  // namespace vb
