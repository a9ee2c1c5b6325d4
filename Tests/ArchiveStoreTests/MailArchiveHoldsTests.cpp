// Legal holds placed on stored messages and applied to new ones, released one at a time.
#include <gtest/gtest.h>

#include "ArchiveStore/Search/HoldCoverage.h"
#include "Foundation/Unicode.h"
#include "RecordsManagementFixture.h"

namespace vb {
namespace {

using namespace archivetest;

using HoldsTest = RecordsManagementTest;

// Two holds overlap on one message, one reaching it by participant and one by its content hash.
// Releasing the first must leave the message held by the second. The rest follows what a release
// leaves behind: the stored hold, its journal entries, and what a repeated release or a
// reapplication does.
TEST_F(HoldsTest, AMessageStaysHeldUntilEveryHoldCoveringItIsReleased) {
  const std::int64_t alpha = store(plainMessage("Alpha"));  // to bob@example.com
  const std::int64_t other = store(mailBetween("zed@example.net", "yann@example.net", "Other"));
  HoldCriteria byBob;
  byBob.participants = {"Bob@Example.com"};
  EXPECT_EQ(archive_->placeHold(hold("H1", byBob)), 1);
  // The count is per hold: alpha is already held by H1 and still counts as 1 here.
  EXPECT_EQ(archive_->placeHold(hold("H2", pinning(row(alpha).sha256))), 1);
  EXPECT_TRUE(archive_->isUnderActiveHold(alpha));
  EXPECT_FALSE(archive_->isUnderActiveHold(other));

  const std::vector<AuditEntry> placed = entries(AuditAction::legalHoldPlaced);
  ASSERT_EQ(placed.size(), 2u);
  EXPECT_EQ(placed[0].subject, "H1");
  EXPECT_EQ(placed[0].details,
            (AuditEntry::Details{{"name", "Matter H1"},
                                 {"custodian", "legal"},
                                 {"reason", "litigation"},
                                 {"messages", "1"},
                                 {"criteria", R"({"folders":[],"participants":["Bob@Example.com"],)"
                                              R"("pinnedMessageHashes":[],"searchTerms":[]})"}}));

  archive_->releaseHold("H1", "settled");
  EXPECT_TRUE(archive_->isUnderActiveHold(alpha));
  archive_->releaseHold("H2", "settled");
  EXPECT_FALSE(archive_->isUnderActiveHold(alpha));
  // With true the list leaves out released holds; with false it includes them, so both are still
  // found there.
  EXPECT_TRUE(archive_->holds(true).empty());
  ASSERT_EQ(archive_->holds(false).size(), 2u);
  EXPECT_TRUE(archive_->holds(false)[0].releasedAt);
  // The hold keeps the reason it was placed for; "settled", the reason for the release, does not
  // overwrite it.
  EXPECT_EQ(archive_->holds(false)[0].reason, "litigation");

  const std::size_t released = entries(AuditAction::legalHoldReleased).size();
  EXPECT_EQ(released, 2u);
  // An unknown id is passed over without an error or a journal entry, unlike the second release of
  // H1 below, which is journalled again with its new reason.
  archive_->releaseHold("no such hold", "x");
  EXPECT_EQ(entries(AuditAction::legalHoldReleased).size(), released);
  archive_->releaseHold("H1", "released twice");
  EXPECT_EQ(entries(AuditAction::legalHoldReleased).back().details,
            (AuditEntry::Details{{"name", "Matter H1"}, {"reason", "released twice"}}));
  // Reapplying a released hold covers 0 messages and does not make it active again.
  EXPECT_EQ(archive_->reapplyHold(archive_->holds(false)[0]), 0);
  EXPECT_FALSE(archive_->isUnderActiveHold(alpha));
}

// The placement (over stored messages) and the ingest (over each new one) decide alike,
// blank entries counting as not set in both.
TEST_F(HoldsTest, StoredAndNewMessagesAreMatchedAlike) {
  struct Case {
    const char* name;
    HoldCriteria criteria;
    // Expected for both the message stored before the hold and the one arriving after it.
    bool coversQuarterly;
  };
  auto criteria = [](std::vector<std::string> participants, std::vector<std::string> folders,
                     std::vector<std::string> terms) {
    HoldCriteria c;
    c.participants = std::move(participants);
    c.folders = std::move(folders);
    c.searchTerms = std::move(terms);
    return c;
  };
  // Different kinds of criteria must match together: in the last case the term is found nowhere,
  // so the participant beside it cannot make the hold cover anything.
  const std::vector<Case> cases = {
      {"only blanks select nothing", criteria({" ", "\n"}, {"\t"}, {""}), false},
      {"a blank participant beside a term", criteria({" "}, {}, {"quarterly"}), true},
      {"a mailbox fragment", criteria({}, {"nbo"}, {}), true},
      {"another mailbox", criteria({}, {"Sent"}, {}), false},
      {"a participant and a term not in the text", criteria({"anna@example.org"}, {}, {"nowhere"}), false},
  };
  // The unrelated mail needs a mailbox of its own: the fragment "nbo" selects by mailbox alone, so
  // in the same mailbox as the quarterly mail it would be held too.
  const std::int64_t privateBox = makeFolder(*archive_, "Private");
  const std::int64_t stored = store(plainMessage("Quarterly report"));
  const std::int64_t unrelated = store(mailBetween("zed@example.net", "yann@example.net", "Lunch"), privateBox);
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The id also goes into the subjects below, such as "Quarterly numbers case1", so each round
    // stores new bytes instead of a duplicate of the last round's message.
    const std::string id = "case" + std::to_string(n++);
    archive_->placeHold(hold(id, c.criteria));
    const std::int64_t arriving = store(plainMessage("Quarterly numbers " + id));
    const std::int64_t other = store(mailBetween("zed@example.net", "yann@example.net", "Dinner " + id), privateBox);
    EXPECT_EQ(archive_->isUnderActiveHold(stored), c.coversQuarterly);
    EXPECT_EQ(archive_->isUnderActiveHold(arriving), c.coversQuarterly);
    EXPECT_FALSE(archive_->isUnderActiveHold(unrelated));
    EXPECT_FALSE(archive_->isUnderActiveHold(other));
    // The stored messages are shared by the rounds: a hold left active from "a mailbox fragment"
    // would still cover them in "another mailbox", which expects none.
    archive_->releaseHold(id, "next case");
  }
}

// A search term written as a field of the search box (from:, to:, subject:, any key of
// either search language) would be looked for as a word and hold nothing, where the search
// box finds the mail it names: placing or reapplying such a hold is refused, naming the term,
// and nothing is stored or journalled. Words that only look like one stay words.
TEST_F(HoldsTest, ASearchTermWrittenAsAFieldOfTheSearchIsRefused) {
  const std::int64_t black = store(mailBetween("fedor@example.ru", "box@example.org", "\xD1\x87\xD0\xB5\xD1\x80\xD0\xBD\xD1\x8B\xD0\xB9 re:budget 10:30"));
  const std::size_t placedBefore = entries(AuditAction::legalHoldPlaced).size();
  for (const std::string term : {"from:\xD1\x84\xD0\xB5\xD0\xB4\xD0\xBE\xD1\x80", "subject:\xD1\x87\xD0\xB5\xD1\x80\xD0\xBD\xD1\x8B\xD0\xB9",
                                 "to:box@example.org \xD1\x87\xD0\xB5\xD1\x80\xD0\xBD\xD1\x8B\xD0\xB9", " Betreff:\"x y\" ", "\xD1\x87\xD0\xB5\xD1\x80\xD0\xBD\xD1\x8B\xD0\xB9 -FROM:x",
                                 "(cc:bob)", "header:x-mailer", "is:held", "text:budget"}) {
    SCOPED_TRACE(term);
    HoldCriteria criteria;
    // "budget" is a valid term that occurs in the stored subject, so one field among the terms
    // must refuse the whole hold; dropping just that term would leave the message held.
    criteria.searchTerms = {"budget", term};
    try {
      archive_->placeHold(hold("F", criteria));
      // This records a failure without throwing, so the loop goes on to the remaining terms.
      ADD_FAILURE() << "placed";
    } catch (const holdcoverage::HoldTermError& refused) {
      // The term is quoted without its outer blanks, so " Betreff:\"x y\" " is looked for from the
      // B to the closing quote.
      EXPECT_NE(std::string(refused.what()).find("\u201C" + std::string(unicode::trimmed(term)) + "\u201D"), std::string::npos)
          << refused.what();
      EXPECT_NE(std::string(refused.what()).find("Participants"), std::string::npos);
      EXPECT_NE(std::string(refused.what()).find("Mailboxes"), std::string::npos);
    }
    EXPECT_THROW(archive_->reapplyHold(hold("F", criteria)), holdcoverage::HoldTermError);
  }
  // Released holds would be listed here too, so an empty list rules out a hold that was placed and
  // then withdrawn.
  EXPECT_TRUE(archive_->holds(false).empty());
  EXPECT_EQ(entries(AuditAction::legalHoldPlaced).size(), placedBefore);
  EXPECT_FALSE(archive_->isUnderActiveHold(black));

  // A colon inside a word, a key no search language knows, and a quoted phrase are words.
  HoldCriteria words;
  words.searchTerms = {"re:budget", "10:30", "\"from:x\"", "http://example.org"};
  EXPECT_EQ(archive_->placeHold(hold("W", words)), 1);
  EXPECT_TRUE(archive_->isUnderActiveHold(black));
}

TEST_F(HoldsTest, AnUnreadableHoldKeepsEverythingAndReadOnlyArchivesRefuse) {
  const std::int64_t id = store(plainMessage("Alpha"));
  // A hold whose criteria cannot be read might cover any message, so it counts as covering them,
  // although holds() does not list it.
  storeUnreadableHold();
  EXPECT_TRUE(archive_->isUnderActiveHold(id));
  EXPECT_TRUE(archive_->holds(false).empty());

  archive_->close();
  archive_.reset();
  MailArchive readOnly(scratch_.archive(), true);
  expectRefusal<ArchiveError>([&] { readOnly.placeHold(hold("H", pinning("x"))); }, ArchiveError::Kind::readOnly);
  expectRefusal<ArchiveError>([&] { readOnly.releaseHold("?", "x"); }, ArchiveError::Kind::readOnly);
  // Counted in the table itself because holds() leaves the unreadable hold out: the 1 is that row,
  // still present, with no row added for "H".
  EXPECT_EQ(readOnly.catalog().selectValue("SELECT COUNT(*) FROM hold").intValue(), 1);
}

}  // namespace
}  // namespace vb
