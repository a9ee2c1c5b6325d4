// Converting a real archive into a new one with another compression effort: every live
// message read back byte for byte from the new archive, erased ones left behind, the
// entries in both journals, and the refusal of a destination that is already there.
#include <gtest/gtest.h>

#include <unistd.h>

#include "MailArchiveTestSupport.h"

namespace vb {
namespace {

using namespace archivetest;
namespace fs = std::filesystem;

// Converts a source archive into a new one and compares the two. SetUp() fills the source with 23
// live messages, files one of them in a second folder, erases one more and seals the journal;
// live_ and erased_ keep the raw texts, so a message can be looked up in either archive by its
// SHA-256. The tests then call convert() and read the result from its outcome, from the
// destination opened as an archive of its own, and from the journals. Tests that reopen the source
// or alter its files close and release source_ first.
class ConversionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    disableTimestamps();
    source_ = MailArchive::create(sourceFolder_.archive(), "Letters", policy(true), CompressionEffort::balanced);
    const std::int64_t inbox = makeFolder(*source_);
    const std::int64_t sent = makeFolder(*source_, "Sent");
    // The order counts, because tests pick by index: live_[1] is the message with an attachment
    // and live_[3] is "Series 0", the first one the loop adds. In the umlaut text the e is written
    // \x65, as a plain e right after \xBC would be read as part of that escape.
    live_ = {plainMessage("Plain"), multipartMessage("With attachment", base64Body(12000, 7)),
             plainMessage("Umlaut", "Gr\xC3\xBC\x65zi mitenand\r\n")};
    for (int i = 0; i < 20; ++i) live_.push_back(plainMessage("Series " + std::to_string(i)));
    for (const std::string& raw : live_)
      ASSERT_EQ(source_->ingest(source(raw), inbox).kind, IngestOutcome::Kind::stored);
    // The same text in a second folder adds no second message, and conversion must later report 23
    // messages and 0 duplicates in spite of it.
    ASSERT_EQ(source_->ingest(source(live_[0]), sent).kind, IngestOutcome::Kind::duplicate);
    erased_ = plainMessage("To be forgotten");
    const IngestOutcome gone = source_->ingest(source(erased_), inbox);
    ASSERT_EQ(gone.kind, IngestOutcome::Kind::stored);
    source_->eraseMessage(gone.id, "request of the data subject", "dpo");
    source_->sealNow();
  }

  // Nothing exists at this path until convert() creates it, as a destination that is already there
  // is refused.
  fs::path destination() const { return destinationFolder_.path() / "Converted.vellumbox"; }

  ScratchFolder sourceFolder_, destinationFolder_;
  std::unique_ptr<MailArchive> source_;
  std::vector<std::string> live_;
  std::string erased_;
};

TEST_F(ConversionTest, NewArchiveHoldsEveryLiveMessageByteForByteAndBothJournalsRecordIt) {
  const std::string sourceID = source_->manifest().archiveID;
  // Taken before convert(), which appends an entry to this journal and so moves both the head and
  // the count.
  const std::string headBefore = source_->journal().head();
  const std::int64_t entriesBefore = source_->journal().count();
  std::pair<std::int64_t, std::int64_t> lastProgress;

  // Without a name of its own the new archive takes over the source's, "Letters". The callback
  // keeps just the latest report, whose first number must end at 23.
  const auto outcome = source_->convert(destination(), CompressionEffort::smallest, std::nullopt, "anna",
                                        [&](std::int64_t done, std::int64_t total) { lastProgress = {done, total}; });

  EXPECT_EQ(outcome.messages, static_cast<std::int64_t>(live_.size()));
  EXPECT_EQ(outcome.duplicates, 0);
  EXPECT_EQ(outcome.failed, 0);
  EXPECT_EQ(outcome.sourceArchiveID, sourceID);
  EXPECT_EQ(outcome.sourceChainHead, headBefore);
  EXPECT_EQ(outcome.destination, destination());
  ASSERT_TRUE(outcome.evidencePath);
  EXPECT_EQ(*outcome.evidencePath, destination() / "chain" / "imported" / sourceID);
  EXPECT_EQ(lastProgress.first, static_cast<std::int64_t>(live_.size()));

  // The new archive was let go of: it opens, and reads back what the open archive holds.
  MailArchive converted(destination());
  const ArchiveManifest manifest = converted.manifest();
  EXPECT_NE(manifest.archiveID, sourceID);
  EXPECT_EQ(manifest.name, "Letters");
  EXPECT_EQ(manifest.compressionEffort, CompressionEffort::smallest);
  EXPECT_EQ(manifest.policy.summary(), source_->manifest().policy.summary());
  EXPECT_TRUE(manifest.policy.cryptoShreddingEnabled);
  for (const std::string& raw : live_) {
    // Found by hash in both archives, so the check does not depend on a message having the same
    // row id in each.
    auto id = converted.catalog().messageID(sha256Hex(raw));
    ASSERT_TRUE(id) << raw.substr(0, 80);
    EXPECT_EQ(converted.rawMessage(*id), raw);
    EXPECT_EQ(converted.rawMessage(*id), source_->rawMessage(*source_->catalog().messageID(sha256Hex(raw))));
  }
  EXPECT_FALSE(converted.catalog().messageID(sha256Hex(erased_)));
  // Counts rows of every kind, so an erased message carried over as a mere marker would show up as
  // a 24th.
  EXPECT_EQ(converted.catalog().selectValue("SELECT COUNT(*) FROM message").intValue(),
            static_cast<std::int64_t>(live_.size()));

  const std::vector<AuditEntry> newEntries = journalEntries(converted);
  ASSERT_GE(newEntries.size(), 2u);
  EXPECT_EQ(newEntries.front().action, AuditAction::archiveCreated);
  // The seal comes last, which puts the conversion's entry second from the end. The size check
  // above keeps this unsigned index from wrapping below zero.
  const AuditEntry& conversion = newEntries[newEntries.size() - 2];
  EXPECT_EQ(conversion.action, AuditAction::policyChanged);
  EXPECT_EQ(conversion.subject, manifest.archiveID);
  // The journal's default actor stands on the entry, while the name passed to convert() goes into
  // the "by" detail.
  EXPECT_EQ(conversion.actor, AuditJournal::defaultActor());
  EXPECT_EQ(conversion.details, (AuditEntry::Details{{"action", "converted"},
                                                     {"from_archive", sourceID},
                                                     {"from_name", "Letters"},
                                                     {"from_head", headBefore},
                                                     {"from_compression", "balanced"},
                                                     {"to_compression", "smallest"},
                                                     {"messages", std::to_string(live_.size())},
                                                     {"by", "anna"}}));
  EXPECT_EQ(newEntries.back().action, AuditAction::chainSealed);
  EXPECT_TRUE(converted.journal().verify().ok);

  // The open archive got exactly one entry, unsealed.
  EXPECT_EQ(source_->journal().count(), entriesBefore + 1);
  const AuditEntry mark = journalEntries(*source_).back();
  EXPECT_EQ(mark.action, AuditAction::messageExported);
  EXPECT_EQ(mark.subject, sourceID);
  EXPECT_EQ(mark.details, (AuditEntry::Details{{"action", "converted"},
                                               {"to_archive", manifest.archiveID},
                                               {"to_compression", "smallest"},
                                               {"messages", std::to_string(live_.size())},
                                               {"by", "anna"}}));
  EXPECT_TRUE(source_->journal().verify().ok);
}

TEST_F(ConversionTest, ReadOnlyArchiveConvertsToTheSameEffortAndKeepsItsJournal) {
  source_->close();
  source_.reset();
  const fs::path journalFile = sourceFolder_.archive() / "chain" / "journal.jsonl";
  // Bytes are compared rather than entries, so any change to the journal file would be noticed.
  const Bytes journalBefore = fileio::readFile(journalFile);
  MailArchive readOnly(sourceFolder_.archive(), true);

  // The same effort on both sides is no reason to refuse: the messages are still copied into a new
  // archive. The source gets no entry about it, since it is open read-only, so the new journal
  // alone records the conversion.
  const auto outcome = readOnly.convert(destination(), CompressionEffort::balanced, "Copy", "auditor");

  EXPECT_EQ(outcome.messages, static_cast<std::int64_t>(live_.size()));
  EXPECT_EQ(fileio::readFile(journalFile), journalBefore);
  MailArchive converted(destination(), true);
  EXPECT_EQ(converted.manifest().name, "Copy");
  const std::vector<AuditEntry> entries = journalEntries(converted);
  ASSERT_GE(entries.size(), 2u);
  const AuditEntry& conversion = entries[entries.size() - 2];
  EXPECT_EQ(conversion.details.at("from_compression"), "balanced");
  EXPECT_EQ(conversion.details.at("to_compression"), "balanced");
  EXPECT_EQ(conversion.details.at("by"), "auditor");
}

TEST_F(ConversionTest, WhatCannotBeCarriedOverIsCountedNamedAndJournalledInBothArchives) {
  // A tag no archive accepts (its name is blank) cannot be applied in the new archive.
  source_->close();
  source_.reset();
  const std::string tagged = live_[1];
  // Goes straight to the catalog, past the check an archive makes on tag names; that is how a
  // blank name gets in. The archive is closed for this and opened again afterwards.
  changeCatalogFile(sourceFolder_.archive(), [&](Catalog& there) {
    there.applyTag(there.upsertTag("  ", "blue", Date::now()), *there.messageID(sha256Hex(tagged)), "anna", Date::now());
  });
  source_ = std::make_unique<MailArchive>(sourceFolder_.archive());

  const auto outcome = source_->convert(destination(), CompressionEffort::smallest, std::nullopt, "anna");
  // All 23 messages are carried, the tagged one included; the tag alone is left behind and
  // counted.
  EXPECT_EQ(outcome.messages, static_cast<std::int64_t>(live_.size()));
  EXPECT_EQ(outcome.notCarried, 1);
  EXPECT_EQ(outcome.notCarriedItems,
            std::vector<std::string>{"tag \u201C  \u201D of message " + sha256Hex(tagged).substr(0, 12)});
  EXPECT_EQ(journalEntries(*source_).back().details.at("not_carried"), "1");
  MailArchive converted(destination(), true);
  bool named = false;
  for (const AuditEntry& e : journalEntries(converted)) {
    // Entries differ in their details, and at() throws for a key that is missing, so count() is
    // asked first.
    if (e.details.count("item") && e.details.at("item") == outcome.notCarriedItems.front()) named = true;
    if (e.details.count("action") && e.details.at("action") == "converted") {
      EXPECT_EQ(e.details.at("not_carried"), "1");
    }
  }
  EXPECT_TRUE(named);
}

// A message whose record is damaged on disk cannot be carried: merge and conversion
// store the rest, name it with its reason and count it in their journal entries.
TEST_F(ConversionTest, AMessageWhoseRecordIsDamagedIsNamedAndCountedByMergeAndConversion) {
  // Copied out while the archive is open: the row is needed after source_ is gone, both to damage
  // its record and to check what is reported about it.
  const MessageRow damaged = *source_->catalog().message(sha256Hex(live_[3]));
  source_->close();
  source_.reset();
  damageRecord(sourceFolder_.archive(), damaged);
  source_ = std::make_unique<MailArchive>(sourceFolder_.archive());
  // A fatal assertion in a lambda leaves the lambda alone, so a wrong count here does not stop the
  // checks that follow the call.
  const auto expectNamed = [&](const std::vector<MailArchive::MessageNotCarried>& failed) {
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].sourceRowID, damaged.id);
    EXPECT_EQ(failed[0].messageID, damaged.messageID);
    EXPECT_EQ(failed[0].subject, "Series 0");
    EXPECT_NE(failed[0].reason.find("unreadable: "), std::string::npos) << failed[0].reason;
  };
  // The entry of the merge that names it, and its count in the merge's last entry.
  const auto expectJournalled = [&](MailArchive& archive) {
    std::vector<AuditEntry> named;
    std::optional<AuditEntry> finished;
    for (const AuditEntry& e : journalEntries(archive)) {
      const auto action = e.details.find("action");
      // A conversion's new archive has entries under the subject "merge" too, which lets one check
      // serve both cases.
      if (e.subject != "merge" || action == e.details.end()) continue;
      if (action->second == "message not stored") named.push_back(e);
      if (action->second == "finished") finished = e;
    }
    ASSERT_EQ(named.size(), 1u);
    EXPECT_EQ(named[0].details.at("item"), "message " + damaged.sha256.substr(0, 12));
    EXPECT_EQ(named[0].details.at("source_message"), std::to_string(damaged.id));
    EXPECT_EQ(named[0].details.count("subject"), 0u) << "the journal keeps no subject";
    ASSERT_TRUE(finished);
    EXPECT_EQ(finished->details.at("failed"), "1");
  };
  const auto carried = static_cast<std::int64_t>(live_.size()) - 1;

  {
    SCOPED_TRACE("merge");
    ScratchFolder other;
    auto into = createArchive(other.archive());
    const auto merged = into->merge(*source_, "anna");
    EXPECT_EQ(merged.messages, carried);
    EXPECT_EQ(merged.failed, 1);
    expectNamed(merged.failedMessages);
    expectJournalled(*into);
  }
  {
    SCOPED_TRACE("conversion");
    const auto converted = source_->convert(destination(), CompressionEffort::smallest, std::nullopt, "anna");
    EXPECT_EQ(converted.messages, carried);
    EXPECT_EQ(converted.failed, 1);
    expectNamed(converted.failedMessages);
    // The loss must be counted in both journals: here in the source's last entry, below in the new
    // archive's entry before the seal.
    EXPECT_EQ(journalEntries(*source_).back().details.at("failed"), "1");
    MailArchive opened(destination(), true);
    expectJournalled(opened);
    const std::vector<AuditEntry> entries = journalEntries(opened);
    ASSERT_GE(entries.size(), 2u);
    EXPECT_EQ(entries[entries.size() - 2].details.at("failed"), "1");
    // The damaged message gets no row in the new archive, so nothing there claims to hold it.
    EXPECT_FALSE(opened.catalog().messageID(damaged.sha256));
  }
}

TEST_F(ConversionTest, AnythingAtTheDestinationIsRefusedAndNothingIsWritten) {
  const fs::path emptyFolder = destinationFolder_.path() / "Empty.vellumbox";
  fs::create_directory(emptyFolder);
  const fs::path file = destinationFolder_.path() / "notes.txt";
  fileio::writeFileAtomically(file, "mine");
  // The link's target does not exist. A check that follows links would find nothing here, and
  // writing through the link could create "nowhere" beside it.
  const fs::path danglingLink = destinationFolder_.path() / "Link.vellumbox";
  ASSERT_EQ(::symlink((destinationFolder_.path() / "nowhere").c_str(), danglingLink.c_str()), 0);
  // With the slash at the end, filename() of this path is empty, yet the refusal must still name
  // "Empty.vellumbox".
  const fs::path trailingSlash = destinationFolder_.path() / "Empty.vellumbox/";

  const std::int64_t entriesBefore = source_->journal().count();
  // Taken once the obstacles are in place, so the comparison after the loop shows that no attempt
  // changed them or left something beside them.
  const auto before = snapshot(destinationFolder_.path());
  for (const auto& [to, name] : std::vector<std::pair<fs::path, std::string>>{{emptyFolder, "Empty.vellumbox"},
                                                                              {file, "notes.txt"},
                                                                              {danglingLink, "Link.vellumbox"},
                                                                              {trailingSlash, "Empty.vellumbox"}}) {
    SCOPED_TRACE(to.string());
    try {
      source_->convert(to, CompressionEffort::fast, std::nullopt, "anna");
      FAIL() << "converted into something that was there";
    } catch (const ConversionError& e) {
      EXPECT_EQ(e.kind(), ConversionError::Kind::destinationExists);
      EXPECT_EQ(std::string(e.what()), name + " already exists. A conversion writes a new archive and never "
                                              "writes into one that is already there.");
    }
  }
  EXPECT_EQ(snapshot(destinationFolder_.path()), before);
  EXPECT_FALSE(fs::exists(destinationFolder_.path() / "nowhere"));
  EXPECT_EQ(source_->journal().count(), entriesBefore);
}

}  // namespace
}  // namespace vb
