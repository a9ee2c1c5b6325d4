// Merging one real archive into another: messages with their mailboxes, tags, notes and
// holds, the evidence under chain/imported, the journal, and the refusals.
#include <gtest/gtest.h>

#include <cmath>

#include "MailArchiveTestSupport.h"

namespace vb {
namespace {

using namespace archivetest;
namespace fs = std::filesystem;

// Gives each test two real archives on disk: a destination with mailboxes and one message of its
// own, and a source whose four messages cover the cases a merge must tell apart (in two mailboxes,
// already known to the destination, without a mailbox, erased). Tests merge source_ into
// destination_ and read the result back through the catalog, the journal and the files.
class MergeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    disableTimestamps();
    destination_ = MailArchive::create(destinationFolder_.archive(), "Destination", policy(), CompressionEffort::balanced);
    source_ = MailArchive::create(sourceFolder_.archive(), "Source", policy(), CompressionEffort::balanced);

    // The destination has a "Work" and a "Work (Source)" of its own, on other servers, and
    // already holds the message that the source keeps at home.
    destination_->upsertAccount("Work", "imap", "other.example", "zoe", std::nullopt);
    // With both "Work" and "Work (Source)" taken by accounts on other servers, the source's own
    // "Work" must end up under a third name, "Work (Source) 2".
    destination_->upsertAccount("Work (Source)", "imap", "third.example", "zoe", std::nullopt);
    std::int64_t mine = destination_->upsertAccount("Mine", "mbox", std::nullopt, std::nullopt, "/mail/mine");
    std::int64_t destinationInbox = destination_->upsertFolder(mine, "INBOX", "/");
    home_ = plainMessage("Home");
    ASSERT_EQ(destination_->ingest(source(home_), destinationInbox).kind, IngestOutcome::Kind::stored);

    std::int64_t work = source_->upsertAccount("Work", "imap", "imap.example.org", "anna", std::nullopt);
    std::int64_t home = source_->upsertAccount("Home", "mbox", std::nullopt, std::nullopt, "/mail/home");
    std::int64_t workInbox = source_->upsertFolder(work, "INBOX", "/");
    std::int64_t projects = source_->upsertFolder(work, "Projects", "/");
    std::int64_t homeInbox = source_->upsertFolder(home, "Letters", "/");

    project_ = multipartMessage("Project", base64Body(12000, 3));
    auto p = source_->ingest(source(project_), workInbox);
    ASSERT_EQ(p.kind, IngestOutcome::Kind::stored);
    projectID_ = p.id;
    // The second ingest stores nothing new but files the same message under Projects too, so a
    // merge has to carry two mailboxes for one message.
    ASSERT_EQ(source_->ingest(source(project_), projects).kind, IngestOutcome::Kind::duplicate);
    ASSERT_EQ(source_->ingest(source(home_), homeInbox).kind, IngestOutcome::Kind::stored);
    homeless_ = plainMessage("Homeless");
    auto h = source_->ingest(source(homeless_), homeInbox);
    auto erased = source_->ingest(source(plainMessage("Erased")), homeInbox);
    source_->addNote(projectID_, "Keep until the project ends.", "anna");

    // What the source archive's other owners (tags, holds, erasure) would have written.
    changeCatalogFile(sourceFolder_.archive(), [&](Catalog& there) {
      // Marks the message's only mailbox entry as removed, which leaves a stored message without a
      // current mailbox. The merge has to find a place for it.
      there.db().run("UPDATE message_folder SET removed_at = ? WHERE message_id = ?", {Date::now(), h.id});
      // The erased message keeps its catalog row: it counts towards the source's total of 4 but is
      // not there to be carried.
      there.markErased(erased.id, "test");
      Date now = Date::now();
      std::int64_t tag = there.upsertTag("Important", "red", now);
      there.applyTag(tag, projectID_, "anna", now);
      LegalHold active{"H-1", "Audit 2024", "tax audit", "Legal", Date{1700000000}, std::nullopt, HoldCriteria{}};
      LegalHold released{"H-2", "Old case", "closed", "Legal", Date{1600000000}, Date{1650000000}, HoldCriteria{}};
      there.saveHold(active);
      // H-2 has a release date and H-1 has none, so of the two only H-1 may reach the destination.
      there.saveHold(released);
      there.applyHold("H-1", {projectID_});
    });
  }

  // Returns the destination's journal entries for one action, in journal order, which the tests
  // rely on when they index the result. The action policyChanged is shared with other operations,
  // a catalog rebuild for one, so for it only entries with the subject "merge" count.
  std::vector<AuditEntry> mergeEntries(AuditAction action) {
    std::vector<AuditEntry> out;
    for (const AuditEntry& e : journalEntries(*destination_))
      if (e.action == action && (action != AuditAction::policyChanged || e.subject == "merge")) out.push_back(e);
    return out;
  }

  // Finds the message by the digest of its raw bytes, since its id differs between archives, and
  // lists its mailboxes as "account:folder". The list is sorted so that expectations need not
  // depend on the catalog's order, and is empty when the message is not there.
  std::vector<std::string> mailboxesOf(const std::string& raw) {
    std::vector<std::string> out;
    auto id = destination_->catalog().messageID(sha256Hex(raw));
    if (!id) return out;
    for (const auto& m : destination_->catalog().membership(*id, false)) out.push_back(m.account + ":" + m.folder);
    std::sort(out.begin(), out.end());
    return out;
  }

  // Declared before the archives, and so destroyed after them: members go in reverse order, and
  // the folders must outlive the archives that work in them.
  ScratchFolder destinationFolder_, sourceFolder_;
  std::unique_ptr<MailArchive> destination_, source_;
  std::string home_, project_, homeless_;
  // An id of the source's catalog only. In the destination the same message has to be looked up by
  // its digest.
  std::int64_t projectID_ = 0;
};

TEST_F(MergeTest, CarriesMessagesMailboxesTagsNotesHoldsAndEvidence) {
  std::vector<std::pair<std::int64_t, std::int64_t>> calls;
  auto outcome = destination_->merge(*source_, "auditor", [&](std::int64_t done, std::int64_t total) {
    calls.emplace_back(done, total);
  });
  const std::string otherID = source_->manifest().archiveID;

  // The two stored messages are the project and the homeless one. The duplicate is the message
  // from home, which the destination already had.
  EXPECT_EQ(outcome.messages, 2);
  EXPECT_EQ(outcome.duplicates, 1);
  EXPECT_EQ(outcome.failed, 0);
  // Matches the source's own accounts, Work and Home. The account "Source", made below for the
  // homeless message, is not part of this number.
  EXPECT_EQ(outcome.accounts, 2);
  EXPECT_EQ(outcome.holds, 1);
  EXPECT_EQ(outcome.heldMessages, 1);
  EXPECT_EQ(outcome.tags, 1);
  EXPECT_EQ(outcome.notes, 1);
  EXPECT_EQ(outcome.sourceArchiveID, otherID);
  // Compared after the merge, so it holds only if the merge left the source's journal as it was
  // when the head was taken.
  EXPECT_EQ(outcome.sourceChainHead, source_->journal().head());
  ASSERT_EQ(calls.size(), 3u);  // the erased message is not visited
  // The total includes the erased message and the count does not, so progress ends at 3 of 4; a
  // caller must not wait for the two to be equal.
  EXPECT_EQ(calls.back(), (std::pair<std::int64_t, std::int64_t>{3, 4}));

  // Messages, byte for byte, in the mailboxes made for them.
  for (const std::string& raw : {project_, homeless_, home_}) {
    auto id = destination_->catalog().messageID(sha256Hex(raw));
    ASSERT_TRUE(id);
    EXPECT_EQ(destination_->rawMessage(*id), raw);
  }
  EXPECT_EQ(mailboxesOf(project_),
            (std::vector<std::string>{"Work (Source) 2:INBOX", "Work (Source) 2:Projects"}));
  // With no current mailbox to recreate, the message goes to a folder "Imported" in an account
  // named after the source archive, of kind "merged".
  EXPECT_EQ(mailboxesOf(homeless_), (std::vector<std::string>{"Source:Imported"}));
  // A duplicate is not stored again, yet it gains the source's mailbox beside the one it already
  // had.
  EXPECT_EQ(mailboxesOf(home_), (std::vector<std::string>{"Home:Letters", "Mine:INBOX"}));
  EXPECT_EQ(destination_->catalog().selectValue("SELECT kind FROM account WHERE name = 'Source'").stringValue(),
            "merged");

  const std::int64_t project = *destination_->catalog().messageID(sha256Hex(project_));
  auto tags = destination_->catalog().tags(project);
  ASSERT_EQ(tags.size(), 1u);
  EXPECT_EQ(tags[0].name, "Important");
  EXPECT_EQ(tags[0].colour, "red");
  auto notes = destination_->notes(project);
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0].body, "Keep until the project ends.");
  // Equal times mean that a carried note does not look edited merely because it was copied.
  EXPECT_EQ(notes[0].updatedAt, notes[0].createdAt);
  EXPECT_EQ(destination_->catalog().holdIDs(project), (std::vector<std::string>{"H-1"}));
  EXPECT_EQ(destination_->catalog().holds(false).size(), 1u);  // the released hold stays behind

  // Evidence.
  ASSERT_TRUE(outcome.evidencePath);
  EXPECT_EQ(*outcome.evidencePath, destinationFolder_.archive() / "chain" / "imported" / otherID);
  EXPECT_EQ(fileio::readFile(*outcome.evidencePath / "chain-head.txt"), outcome.sourceChainHead + "\n");
  EXPECT_EQ(fileio::readFile(*outcome.evidencePath / "archive.json"),
            fileio::readFile(sourceFolder_.archive() / "archive.json"));
  EXPECT_TRUE(fs::is_directory(*outcome.evidencePath / "seals"));
  EXPECT_FALSE(fs::is_empty(*outcome.evidencePath / "seals"));
  // Only the first 200 characters are compared, enough to show that the copy begins with the
  // source's own entries.
  EXPECT_EQ(fileio::readFile(*outcome.evidencePath / "journal.jsonl").substr(0, 200),
            fileio::readFile(sourceFolder_.archive() / "chain" / "journal.jsonl").substr(0, 200));

  // Journal.
  auto merges = mergeEntries(AuditAction::policyChanged);
  // A merge with nothing left behind writes exactly two entries of its own, a start and a finish.
  ASSERT_EQ(merges.size(), 2u);
  EXPECT_EQ(merges[0].details.at("action"), "started");
  EXPECT_EQ(merges[0].details.at("source"), otherID);
  EXPECT_EQ(merges[0].details.at("source_name"), "Source");
  EXPECT_EQ(merges[0].details.at("source_messages"), "4");
  EXPECT_EQ(merges[0].details.at("evidence"), "chain/imported/" + otherID);
  EXPECT_EQ(merges[0].details.at("by"), "auditor");
  // The whole map is compared, so a further key would fail too: "not_carried", for one, appears
  // only when something was left behind.
  EXPECT_EQ(merges[1].details, (AuditEntry::Details{{"action", "finished"},
                                                   {"source", otherID},
                                                   {"stored", "2"},
                                                   {"duplicates", "1"},
                                                   {"failed", "0"},
                                                   {"holds", "1"},
                                                   {"held_messages", "1"},
                                                   {"tags", "1"},
                                                   {"notes", "1"},
                                                   {"cancelled", "no"},
                                                   {"by", "auditor"}}));
  auto placed = mergeEntries(AuditAction::legalHoldPlaced);
  ASSERT_EQ(placed.size(), 1u);
  EXPECT_EQ(placed[0].subject, "H-1");
  EXPECT_EQ(placed[0].details.at("origin"), "carried over with the merge from " + otherID);
  EXPECT_EQ(placed[0].details.at("messages"), "1");
  EXPECT_EQ(mergeEntries(AuditAction::noteAdded).size(), 1u);  // so a rebuild brings it back
  // The seal comes after the finishing entry, so that it covers the merge's own record.
  EXPECT_EQ(journalActions(*destination_).back(), "chain.sealed");
  EXPECT_TRUE(destination_->journal().verify().ok);
}

TEST_F(MergeTest, SecondMergeFindsDuplicatesAndFilesNewEvidenceWhenTheChainGrew) {
  auto first = destination_->merge(*source_, "auditor");
  auto again = destination_->merge(*source_, "auditor");
  EXPECT_EQ(again.messages, 0);
  EXPECT_EQ(again.duplicates, 3);
  EXPECT_EQ(again.notes, 0);  // nothing carried twice
  EXPECT_EQ(again.tags, 0);
  // Unlike notes and tags, which count what was newly added, this counts the messages the hold
  // covers, so it stays 1 on a rerun, while no second placing is journalled.
  EXPECT_EQ(again.heldMessages, 1);
  EXPECT_EQ(destination_->notes(*destination_->catalog().messageID(sha256Hex(project_))).size(), 1u);
  EXPECT_EQ(mergeEntries(AuditAction::legalHoldPlaced).size(), 1u);
  // The source's chain has not grown, so its head is the same and the evidence already filed is
  // used again.
  EXPECT_EQ(again.evidencePath, first.evidencePath);

  // Adding a note appends to the source's journal and moves its head, so the evidence from the
  // first merge no longer matches.
  source_->addNote(projectID_, "grown", "anna");
  auto third = destination_->merge(*source_, "auditor");
  const std::string otherID = source_->manifest().archiveID;
  const std::string head = source_->journal().head();
  ASSERT_TRUE(third.evidencePath);
  // The plain ID is taken by the older evidence, so the new folder adds the first 12 digits of the
  // new head and both copies remain.
  EXPECT_EQ(third.evidencePath->filename().string(), otherID + "-" + head.substr(0, 12));
  EXPECT_EQ(fileio::readFile(*third.evidencePath / "chain-head.txt"), head + "\n");
  // The last entry is the finish of the third merge; the evidence is named in start entries only.
  EXPECT_EQ(mergeEntries(AuditAction::policyChanged).back().details.count("evidence"), 0u);
  EXPECT_EQ(mergeEntries(AuditAction::policyChanged)[4].details.at("evidence"), "chain/imported/" + otherID);
  // Finished folders are named with an ID and perhaps some digits of the head, without a dot, so
  // their extension is empty.
  for (const auto& entry : fs::directory_iterator(destinationFolder_.archive() / "chain" / "imported"))
    EXPECT_EQ(entry.path().extension(), "") << entry.path();  // no copy left half-done
}

// A rerun carries no note twice and none back that was removed or edited here, however
// often the catalog was rebuilt between the runs; a rebuilt carried note keeps its time.
TEST_F(MergeTest, CarriedNotesStayAsTheyWereLeftAcrossRemovalsRebuildsAndReruns) {
  const MessageNote kept = source_->addNote(projectID_, "Check the invoice.", "bea");
  // The note from the set-up and the one just added.
  ASSERT_EQ(destination_->merge(*source_, "auditor").notes, 2);
  const std::int64_t here = *destination_->catalog().messageID(sha256Hex(project_));
  // Looks the message up anew on each call, so that the result does not depend on ids staying the
  // same across a rebuild.
  auto bodies = [&] {
    std::vector<std::string> out;
    for (const MessageNote& note : destination_->notes(*destination_->catalog().messageID(sha256Hex(project_))))
      out.push_back(note.body);
    return out;
  };
  for (const MessageNote& note : destination_->notes(here))
    if (note.body == "Keep until the project ends.") destination_->removeNote(note);

  // The rebuild restores notes from the journal, so the removal has to be recorded there or the
  // removed note would come back.
  destination_->rebuildCatalog();
  const std::vector<MessageNote> rebuilt = destination_->notes(*destination_->catalog().messageID(sha256Hex(project_)));
  ASSERT_EQ(rebuilt.size(), 1u);
  EXPECT_EQ(rebuilt[0].author, "bea");
  // The rebuilt time has whole seconds: a note made at 1700000000.75 comes back as 1700000000.
  // What matters is that it is the note's own time and not that of the merge or the rebuild.
  EXPECT_EQ(rebuilt[0].createdAt.secondsSince1970, std::floor(kept.createdAt.secondsSince1970));

  // Zero for two reasons: one note is still here, and the other was removed here and must stay
  // away.
  EXPECT_EQ(destination_->merge(*source_, "auditor").notes, 0);
  EXPECT_EQ(bodies(), std::vector<std::string>{"Check the invoice."});

  // After the edit the text differs from the source's, so comparing bodies would no longer
  // recognise the note as already carried.
  destination_->editNote(destination_->notes(*destination_->catalog().messageID(sha256Hex(project_)))[0],
                         "Invoice checked.");
  // Rebuilding between the edit and the rerun means that the link to the source's note must
  // survive in the journal, not just in the catalog.
  destination_->rebuildCatalog();
  EXPECT_EQ(destination_->merge(*source_, "auditor").notes, 0);
  EXPECT_EQ(bodies(), std::vector<std::string>{"Invoice checked."});
  destination_->rebuildCatalog();
  EXPECT_EQ(bodies(), std::vector<std::string>{"Invoice checked."});
}

TEST_F(MergeTest, WhatCannotBeCarriedOverIsCountedNamedAndJournalled) {
  // A tag no archive accepts (its name is blank) cannot be applied here.
  changeCatalogFile(sourceFolder_.archive(), [&](Catalog& there) {
    there.applyTag(there.upsertTag("  ", "blue", Date::now()), projectID_, "anna", Date::now());
  });
  const auto outcome = destination_->merge(*source_, "auditor");
  // The refused tag does not stop the rest: "Important" is still carried over.
  EXPECT_EQ(outcome.tags, 1);
  EXPECT_EQ(outcome.notCarried, 1);
  ASSERT_EQ(outcome.notCarriedItems.size(), 1u);
  EXPECT_EQ(outcome.notCarriedItems[0], "tag \u201C  \u201D of message " + sha256Hex(project_).substr(0, 12));
  auto merges = mergeEntries(AuditAction::policyChanged);
  // Start, the item left behind, finish: the refusal is journalled between the usual two entries.
  ASSERT_EQ(merges.size(), 3u);
  EXPECT_EQ(merges[1].details.at("action"), "not carried over");
  EXPECT_EQ(merges[1].details.at("item"), outcome.notCarriedItems[0]);
  EXPECT_FALSE(merges[1].details.at("error").empty());
  EXPECT_EQ(merges[2].details.at("not_carried"), "1");
}

TEST_F(MergeTest, AHoldThatCannotBeCarriedOverStopsTheMergeBeforeAnythingIsWritten) {
  changeCatalogFile(sourceFolder_.archive(), [](Catalog& there) {
    // Written with plain SQL because the payload must be one that cannot be read as a hold. A null
    // released_at makes it count as active, so the merge may not pass over it.
    there.db().run("INSERT INTO hold(id, payload, created_at, released_at) VALUES('H-9', 'garbled', 0, NULL)");
  });
  const auto before = snapshot(destinationFolder_.archive());
  try {
    destination_->merge(*source_, "auditor");
    FAIL();
  } catch (const MergeError& e) {
    EXPECT_EQ(e.kind(), MergeError::Kind::holdNotCarried);
    EXPECT_NE(std::string(e.what()).find("(H-9)"), std::string::npos) << e.what();
  }
  auto now = snapshot(destinationFolder_.archive());
  auto expected = before;
  // SQLite's shared-memory file can change when a database is merely read, so it is left out on
  // both sides of the comparison.
  now.erase("catalog.sqlite-shm");
  expected.erase("catalog.sqlite-shm");
  EXPECT_EQ(now, expected);
}

TEST_F(MergeTest, AnActiveHoldWithoutMessagesIsCarriedOverWithItsCriteria) {
  // This archive's own mail from the person the hold names is covered too.
  const std::string fromMueller = "From: Mueller <mueller@example.com>\r\nTo: zoe@other.example\r\nSubject: Offer\r\n"
                                  "Date: Wed, 15 Nov 2023 09:00:00 +0000\r\n\r\nBody.\r\n";
  // Stored before the merge and absent from the source, so only the hold's criteria, applied to
  // the destination's own mail, can reach it.
  const std::int64_t mine = destination_->ingest(source(fromMueller), makeFolder(*destination_, "Offers")).id;
  changeCatalogFile(sourceFolder_.archive(), [](Catalog& there) {
    HoldCriteria criteria;
    criteria.participants = {"mueller@example.com"};
    there.saveHold(LegalHold{"H-3", "Future mail", "pending suit", "Legal", Date{1700000000}, std::nullopt, criteria});
  });
  const auto outcome = destination_->merge(*source_, "auditor");
  EXPECT_EQ(outcome.holds, 2);
  // The project message under H-1 and the destination's own message from Mueller under H-3.
  EXPECT_EQ(outcome.heldMessages, 2);
  EXPECT_EQ(destination_->catalog().holdIDs(mine), std::vector<std::string>{"H-3"});
  auto placed = mergeEntries(AuditAction::legalHoldPlaced);
  // One entry for each of H-1 and H-3. H-1 has empty criteria, and its entry must record them all
  // the same.
  ASSERT_EQ(placed.size(), 2u);
  // The criteria are journalled, so that a rebuilt catalog restores what the hold covers.
  for (const AuditEntry& entry : placed) EXPECT_EQ(entry.details.count("criteria"), 1u) << *entry.subject;
  EXPECT_EQ(destination_->holds(true).size(), 2u);
}

TEST_F(MergeTest, RefusalsChangeNothing) {
  const auto before = snapshot(destinationFolder_.archive());
  // Takes a fresh snapshot on each call and compares it with the one from the start, so a change
  // made by an earlier refusal would show in the later checks too.
  auto unchanged = [&] {
    auto now = snapshot(destinationFolder_.archive());
    now.erase("catalog.sqlite-shm");
    auto expected = before;
    expected.erase("catalog.sqlite-shm");
    EXPECT_EQ(now, expected);
  };

  try {
    destination_->merge(*destination_, "auditor");
    FAIL();
  } catch (const MergeError& e) {
    EXPECT_EQ(e.kind(), MergeError::Kind::sameArchive);
    EXPECT_STREQ(e.what(),
                 "That is the same archive. Merging an archive into itself would double every message it holds.");
  }
  unchanged();

  // A copy of the source whose ID would climb out of chain/imported.
  source_->close();
  // The source is closed and let go first, because its manifest is now rewritten directly on disk.
  source_.reset();
  // A path that climbs, a name that is no UUID, and one with the length and dashes of a UUID whose
  // last character is a slash, so checking the length alone would not be enough.
  for (const std::string& badID : {std::string("../../../escape"), std::string("not-a-uuid"),
                                   std::string("12345678-1234-1234-1234-12345678901/")}) {
    SCOPED_TRACE(badID);
    ArchiveManifest m = ArchiveManifest::decode(fileio::readFile(sourceFolder_.archive() / "archive.json"));
    m.archiveID = badID;
    fileio::writeFileAtomically(sourceFolder_.archive() / "archive.json", m.encode());
    // Opening accepts the altered ID; it is the merge that has to refuse it before using it as a
    // folder name.
    MailArchive crafted(sourceFolder_.archive(), true);
    try {
      destination_->merge(crafted, "auditor");
      FAIL();
    } catch (const MergeError& e) {
      EXPECT_EQ(e.kind(), MergeError::Kind::invalidArchiveID);
    }
    unchanged();
  }
  // From chain/imported, three steps up lead out of the archive into the scratch folder that
  // contains it, which is where "escape" would have appeared.
  EXPECT_FALSE(fs::exists(destinationFolder_.path() / "escape"));

  destination_->close();
  destination_.reset();
  MailArchive readOnly(destinationFolder_.archive(), true);
  MailArchive other(sourceFolder_.archive(), true);
  try {
    // The other archive still has the last bad ID, so this also fixes the order of the checks: a
    // read-only destination is reported before the source's ID is.
    readOnly.merge(other, "auditor");
    FAIL();
  } catch (const ArchiveError& e) {
    EXPECT_EQ(e.kind(), ArchiveError::Kind::readOnly);
  }
}

}  // namespace
}  // namespace vb
