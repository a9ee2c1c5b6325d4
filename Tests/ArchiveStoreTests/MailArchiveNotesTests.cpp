// Notes on messages: the catalog rows, their journal entries, and replaying those entries
// into a rebuilt catalog.
#include <gtest/gtest.h>

#include "ArchiveStore/Core/MailArchiveInternals.h"
#include "MailArchiveTestSupport.h"

namespace vb {
namespace {

using namespace archivetest;

// Fixture with two stored messages, alpha and beta, in one folder of a scratch archive. The tests
// change notes through the archive, then compare the catalog's rows with the journal. The two
// hashes are kept because a journal entry names its message by sha256 in `subject`, with the row
// id only among its details.
class NotesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    archive_ = createArchive(scratch_.archive());
    folder_ = makeFolder(*archive_);
    auto a = archive_->ingest(source(plainMessage("Alpha")), folder_);
    auto b = archive_->ingest(source(plainMessage("Beta")), folder_);
    // A fatal failure here ends SetUp and skips the test body, so the ids below belong to messages
    // that really were stored.
    ASSERT_EQ(a.kind, IngestOutcome::Kind::stored);
    ASSERT_EQ(b.kind, IngestOutcome::Kind::stored);
    alpha_ = a.id;
    beta_ = b.id;
    alphaHash_ = archive_->catalog().message(alpha_)->sha256;
    betaHash_ = archive_->catalog().message(beta_)->sha256;
  }

  // Keeps journal order, since the tests pick entries by position or take the last. Entries of
  // other actions are left out and don't disturb the counts.
  std::vector<AuditEntry> noteEntries() {
    std::vector<AuditEntry> out;
    for (const AuditEntry& e : journalEntries(*archive_))
      if (e.action == AuditAction::noteAdded || e.action == AuditAction::noteEdited ||
          e.action == AuditAction::noteRemoved)
        out.push_back(e);
    return out;
  }

  // Declared before `archive_`, hence destroyed after it: the archive is gone before its folder's
  // owner is.
  ScratchFolder scratch_;
  std::unique_ptr<MailArchive> archive_;
  std::int64_t folder_ = 0, alpha_ = 0, beta_ = 0;
  std::string alphaHash_, betaHash_;
};

TEST_F(NotesTest, AddEditRemoveAreStoredAndJournalled) {
  MessageNote note = archive_->addNote(alpha_, "  Call the client back.\n", "anna");
  EXPECT_EQ(note.body, "Call the client back.");
  EXPECT_EQ(note.messageID, alpha_);
  EXPECT_EQ(note.createdAt, note.updatedAt);
  auto stored = archive_->notes(alpha_);
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].id, note.id);
  EXPECT_EQ(stored[0].body, "Call the client back.");
  EXPECT_EQ(stored[0].author, "anna");

  archive_->editNote(note, "Call the client back.\n");  // same text once trimmed
  // An edit that changes nothing after trimming writes no entry, so the addition is still the only
  // one.
  EXPECT_EQ(noteEntries().size(), 1u);
  archive_->editNote(note, "Called. ");
  EXPECT_EQ(archive_->notes(alpha_)[0].body, "Called.");
  // Read again so that the removal gets the note as it now stands; its entry must carry "Called."
  // as `was`.
  MessageNote edited = archive_->notes(alpha_)[0];
  archive_->removeNote(edited);
  EXPECT_TRUE(archive_->notes(alpha_).empty());

  auto entries = noteEntries();
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].action, AuditAction::noteAdded);
  EXPECT_EQ(entries[0].subject, alphaHash_);
  EXPECT_EQ(entries[0].details, (AuditEntry::Details{{"author", "anna"},
                                                     {"note", "Call the client back."},
                                                     {"message_id", std::to_string(alpha_)}}));
  EXPECT_EQ(entries[1].action, AuditAction::noteEdited);
  EXPECT_EQ(entries[1].details, (AuditEntry::Details{{"author", "anna"},
                                                     {"was", "Call the client back."},
                                                     {"note", "Called."},
                                                     {"message_id", std::to_string(alpha_)}}));
  EXPECT_EQ(entries[2].action, AuditAction::noteRemoved);
  EXPECT_EQ(entries[2].details,
            (AuditEntry::Details{{"author", "anna"}, {"was", "Called."}, {"message_id", std::to_string(alpha_)}}));
}

TEST_F(NotesTest, Refusals) {
  try {
    // The no-break space counts as white space too, so trimming leaves nothing.
    archive_->addNote(alpha_, " \n\t\u00a0", "anna");
    FAIL();
  } catch (const NoteError& e) {
    EXPECT_EQ(e.kind(), NoteError::Kind::empty);
    EXPECT_STREQ(e.what(), "A note needs some text.");
  }
  MessageNote note = archive_->addNote(alpha_, "kept", "anna");
  EXPECT_THROW(archive_->editNote(note, "\n"), NoteError);
  try {
    // The text is acceptable, so only the unknown message id can cause this refusal, and it comes
    // as another exception type.
    archive_->addNote(9999, "text", "anna");
    FAIL();
  } catch (const ArchiveError& e) {
    EXPECT_EQ(e.kind(), ArchiveError::Kind::messageMissing);
  }
  // The three refused calls left no trace: one entry and the unchanged text, both from "kept".
  EXPECT_EQ(noteEntries().size(), 1u);
  EXPECT_EQ(archive_->notes(alpha_)[0].body, "kept");

  archive_->close();
  archive_.reset();
  MailArchive readOnly(scratch_.archive(), true);
  // All three calls have valid arguments, which leaves the read-only mode as the reason to refuse.
  // Each runs in its own try, so one refusal doesn't hide the next.
  for (auto attempt : std::vector<std::function<void()>>{[&] { readOnly.addNote(alpha_, "x", "anna"); },
                                                         [&] { readOnly.editNote(note, "y"); },
                                                         [&] { readOnly.removeNote(note); }}) {
    try {
      attempt();
      FAIL();
    } catch (const ArchiveError& e) {
      EXPECT_EQ(e.kind(), ArchiveError::Kind::readOnly);
    }
  }
  EXPECT_EQ(readOnly.notes(alpha_).size(), 1u);
}

TEST_F(NotesTest, ChangesToVanishedRowsAndMessagesAreStillJournalled) {
  // The row is deleted behind the archive's back while `note` still holds its message id. The edit
  // finds no row to change, yet is journalled under alpha's hash.
  MessageNote note = archive_->addNote(alpha_, "one", "anna");
  changeCatalogFile(scratch_.archive(),
                    [&](Catalog& catalog) { catalog.db().run("DELETE FROM message_note WHERE id = ?", {note.id}); });
  archive_->editNote(note, "two");
  EXPECT_EQ(noteEntries().back().action, AuditAction::noteEdited);
  EXPECT_EQ(noteEntries().back().subject, alphaHash_);

  MessageNote orphan = note;
  // No message has this id, so there is no hash to name and the entry's subject stays empty.
  orphan.messageID = 424242;
  archive_->removeNote(orphan);
  EXPECT_EQ(noteEntries().back().action, AuditAction::noteRemoved);
  EXPECT_EQ(noteEntries().back().subject, std::string());
}

TEST_F(NotesTest, RestoreReplaysTheJournal) {
  // Entries carry no note id, so an edit is tied to its note by the old text in `was`: "first"
  // becomes "second", then "third".
  archive_->addNote(alpha_, "first", "anna");
  archive_->editNote(archive_->notes(alpha_)[0], "second");
  archive_->editNote(archive_->notes(alpha_)[0], "third");
  archive_->addNote(alpha_, "same", "anna");
  archive_->addNote(alpha_, "same", "bob");
  for (const MessageNote& n : archive_->notes(alpha_))
    if (n.author == "bob") archive_->removeNote(n);  // the later of the two
  // Entries another writer of the journal left that do not describe a note fully.
  reopenAfter(archive_, [&](const std::filesystem::path& folder) {
    // Neither this edit nor the removal from beta below matches a note, so both must pass without
    // effect. The addition without an author is kept, under "unknown".
    appendToJournalFile(folder, AuditAction::noteEdited, alphaHash_, {{"was", "no such text"}, {"note", "ignored"}});
    appendToJournalFile(folder, AuditAction::noteAdded, alphaHash_, {{"note", "anonymous"}});
    appendToJournalFile(folder, AuditAction::noteAdded, alphaHash_, {{"author", "nobody"}});  // no text: ignored
    appendToJournalFile(folder, AuditAction::noteRemoved, betaHash_, {{"was", "never added"}});
  });
  archive_->addNote(beta_, "beta note", "anna");  // beta is missing from the rebuilt catalog

  std::map<std::string, Date> addedAt;
  // `emplace` keeps the first time seen for a text, and the `count` test skips the entry without a
  // note, on which `at` would throw.
  for (const AuditEntry& e : noteEntries())
    if (e.action == AuditAction::noteAdded && e.details.count("note")) addedAt.emplace(e.details.at("note"), e.timestamp);

  Catalog rebuilt(scratch_.path() / "rebuilt.sqlite", false);
  const std::int64_t newAlpha = 1;
  // Only alpha is entered, by its hash. The appended entries have no `message_id`, so the hash
  // alone must lead them to the new row.
  rebuilt.reserveMessage(newAlpha, alphaHash_, Date::now());
  // Four additions with text concern alpha ("first", "same" twice, "anonymous"); bob's removal
  // takes one away, which leaves 3. Edits don't add to the count, and beta's note has no message
  // to attach to.
  EXPECT_EQ(MailArchiveInternals(*archive_).restoreNotes(rebuilt), 3);

  auto notes = rebuilt.notes(newAlpha);
  ASSERT_EQ(notes.size(), 3u);
  std::map<std::string, MessageNote> byBody;
  for (const MessageNote& n : notes) byBody.emplace(n.body, n);
  ASSERT_EQ(byBody.count("third"), 1u);
  EXPECT_EQ(byBody["third"].author, "anna");
  EXPECT_EQ(byBody["third"].createdAt, addedAt.at("first"));
  // The replayed edits change the text but not the time: `updatedAt` stays at the moment of the
  // addition.
  EXPECT_EQ(byBody["third"].updatedAt, addedAt.at("first"));
  ASSERT_EQ(byBody.count("same"), 1u);
  EXPECT_EQ(byBody["same"].author, "anna");
  EXPECT_EQ(byBody["anonymous"].author, "unknown");
}

TEST_F(NotesTest, RestoreWithoutNoteEntriesInsertsNothing) {
  Catalog rebuilt(scratch_.path() / "rebuilt.sqlite", false);
  // Alpha is present, so the zero comes from the lack of note entries and not from a missing
  // message.
  rebuilt.reserveMessage(1, alphaHash_, Date::now());
  EXPECT_EQ(MailArchiveInternals(*archive_).restoreNotes(rebuilt), 0);
}

}  // namespace
}  // namespace vb
