// Which messages a legal hold covers, decided through the search's filter compiler for
// stored messages and at ingest for new ones: never narrower than a case-insensitive
// reading of the criteria in any spelling of their words, the date bounds taking in whole days.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <functional>

#include "ArchiveStore/Catalog/Catalog.h"
#include "ArchiveStore/Search/ArchiveBrowsing.h"
#include "ArchiveStore/Search/HoldCoverage.h"
#include "RecordsManagementFixture.h"

namespace vb {
namespace {

using namespace archivetest;

// 2023-11-15 00:00:00 UTC, the day the matter's messages were sent.
constexpr double dayStart = 1700006400;

std::string matterMessage(const std::string& tag) {
  return "From: =?UTF-8?Q?J=C3=BCrg_M=C3=BCller?= <jm@beispiel.ch>\r\nTo: anna@example.org\r\n"
         "Subject: =?UTF-8?Q?=C3=84rger_mit_der_Lieferung?= " + tag +
         "\r\nDate: Wed, 15 Nov 2023 09:00:00 +0000\r\nMessage-ID: <" + tag +
         "@beispiel.ch>\r\n\r\nDie Zahlungsfrist ist abgelaufen.\r\n";
}

class HoldCoverageTest : public RecordsManagementTest {
 protected:
  bool linked(std::int64_t messageID, const std::string& holdID) {
    return archive_->catalog()
               .selectValue("SELECT COUNT(*) FROM message_hold WHERE message_id = ? AND hold_id = ?",
                            {messageID, holdID})
               .intValue() == 1;
  }
};

TEST_F(HoldCoverageTest, StoredAndArrivingMessagesAreCoveredAsTheCriteriaSay) {
  struct Case {
    const char* name;
    std::vector<std::string> participants, folders, terms;
    std::optional<double> from, to;
    bool covers;
  };
  const std::vector<Case> cases = {
      {"a participant in other letter case", {"MÜLLER"}, {}, {}, {}, {}, true},
      {"a decomposed umlaut", {"mu\u0308ller"}, {}, {}, {}, {}, true},
      {"a mailbox fragment in capitals", {}, {"GESCHÄFT"}, {}, {}, {}, true},
      {"a sharp s spelt out", {}, {"STRASSE"}, {}, {}, {}, true},
      {"a term inside a word of the body", {}, {}, {"UNGSFRIST"}, {}, {}, true},
      {"a term of the subject in capitals", {}, {}, {"ÄRGER"}, {}, {}, true},
      {"a term only the index finds, its umlaut written out", {}, {}, {"AERGER"}, {}, {}, true},
      {"a term without its umlaut's marks", {}, {}, {"ARGER"}, {}, {}, true},
      {"a participant spelt out", {"JUERG MUELLER"}, {}, {}, {}, {}, true},
      {"a letter spelt out is no bare letter", {}, {}, {"ZAHLUENGS"}, {}, {}, false},
      {"a word none of them holds", {}, {}, {"Rechnung"}, {}, {}, false},
      {"the last day is the day sent", {}, {}, {}, dayStart - 3 * 86400, dayStart, true},
      {"the first day is the day sent, late", {}, {}, {}, dayStart + 23 * 3600, {}, true},
      {"the day before ends the range", {}, {}, {}, dayStart - 3 * 86400, dayStart - 1, false},
      {"the day after starts the range", {}, {}, {}, dayStart + 86400, {}, false},
      {"every kind must hold", {"müller"}, {"Sent"}, {}, {}, {}, false},
      {"blanks mean nothing", {" ", "\n"}, {"\t"}, {"\u3000"}, {}, {}, false},
      {"another person", {"anderer@example.ch"}, {}, {}, {}, {}, false},
  };
  const std::int64_t matterBox = makeFolder(*archive_, "Geschäft/Straße");
  const std::int64_t stored = store(matterMessage("stored"), matterBox);
  const std::int64_t unrelated = store("From: zed@example.net\r\nTo: yann@example.net\r\nSubject: Lunch\r\n"
                                      "Date: Mon, 6 Jan 2020 12:00:00 +0000\r\nMessage-ID: <lunch@example.net>\r\n\r\n"
                                      "Soup?\r\n");
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string id = "case" + std::to_string(n++);
    HoldCriteria criteria;
    criteria.participants = c.participants;
    criteria.folders = c.folders;
    criteria.searchTerms = c.terms;
    if (c.from) criteria.dateFrom = Date{*c.from};
    if (c.to) criteria.dateTo = Date{*c.to};
    // The messages that arrived in earlier cases are like the stored one.
    EXPECT_EQ(archive_->placeHold(hold(id, criteria)), c.covers ? n : 0);
    EXPECT_EQ(linked(stored, id), c.covers);
    EXPECT_FALSE(linked(unrelated, id));
    const std::int64_t arriving = store(matterMessage(id), matterBox);
    EXPECT_EQ(linked(arriving, id), c.covers);
    EXPECT_EQ(archive_->isUnderActiveHold(stored), c.covers);
    archive_->releaseHold(id, "next case");
  }
}

// A message without a Date header field has no date of its own: the mailbox's date that
// stands in for its sorting never puts it under a date-bounded hold, stored or arriving.
// Placing and reapplying run the archive's search and journal it as every search is; a
// pinned digest in capitals or with blanks still pins its message, and runs no search.
TEST_F(HoldCoverageTest, DateBoundsNeedTheMessagesOwnDateAndTheSearchIsJournalled) {
  const auto undated = [](const std::string& tag) {
    return "From: jm@beispiel.ch\r\nTo: anna@example.org\r\nSubject: Undated " + tag + "\r\nMessage-ID: <" + tag +
           "@beispiel.ch>\r\n\r\nText.\r\n";
  };
  const std::int64_t stored = store(undated("stored"));  // its mailbox dates it 14 Nov 2023
  HoldCriteria dated;
  dated.dateFrom = Date{dayStart - 86400};
  dated.dateTo = Date{dayStart};
  const std::size_t searchesBefore = entries(AuditAction::searchPerformed).size();
  EXPECT_EQ(archive_->placeHold(hold("dated", dated)), 0);
  EXPECT_FALSE(archive_->isUnderActiveHold(stored));
  EXPECT_FALSE(linked(store(undated("arriving")), "dated"));
  EXPECT_TRUE(linked(store(matterMessage("dated")), "dated"));
  EXPECT_EQ(archive_->reapplyHold(hold("dated", dated)), 1);
  const std::vector<AuditEntry> searches = entries(AuditAction::searchPerformed);
  ASSERT_EQ(searches.size(), searchesBefore + 2);
  EXPECT_EQ(searches.back().subject, std::optional<std::string>("(filters only)"));
  EXPECT_EQ(searches.back().details.at("hits"), "1");

  std::string digest = row(stored).sha256;
  std::transform(digest.begin(), digest.end(), digest.begin(), [](unsigned char c) { return std::toupper(c); });
  HoldCriteria pinned;
  pinned.pinnedMessageHashes = {"  " + digest + "\n"};
  EXPECT_EQ(archive_->placeHold(hold("pinned", pinned)), 1);
  EXPECT_TRUE(archive_->isUnderActiveHold(stored));
  EXPECT_EQ(entries(AuditAction::searchPerformed).size(), searchesBefore + 2);
}

// Words in Greek, Cyrillic and Latin typed with any number of their marks, a ligature as
// its letters: a hold by them covers the messages that hold them whether it was placed
// before they arrived or after, and an approved erasure of every message skips each one.
TEST_F(HoldCoverageTest, AHoldByWordsCoversTheirMessagesHoweverTheirMarksAreTyped) {
  struct Case {
    const char* typed;
    std::vector<std::string> texts;  // the messages' texts it covers
  };
  const std::vector<Case> cases = {
      {"ευρωπαικη", {"Ευρωπαϊκή Ένωση", "ΕΥΡΩΠΑΪΚΗ ΕΝΩΣΗ"}},
      {"προυποθεση", {"προϋπόθεση", "ΠΡΟΫΠΟΘΕΣΗ"}},
      {"ονομα", {"το όνομά σου"}},
      {"черный", {"Чёрный кот", "Черный кот", "ЧЁРНЫЙ КОТ"}},
      {"\"καλημερα σας φιλε μου\"", {"Καλημέρα σας φίλε μου"}},
      {"αθηνα-πειραιας", {"Αθήνα-Πειραιάς"}},
      {"\uFB01nanzielle", {"Die finanzielle Lage", "Die \uFB01nanzielle Lage"}},
  };
  const auto mail = [](const std::string& text, const std::string& tag) {
    return "From: anna@example.org\r\nTo: bob@example.com\r\nSubject: " + tag +
           "\r\nDate: Wed, 15 Nov 2023 09:00:00 +0000\r\nMessage-ID: <" + tag +
           "@example.org>\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: 8bit\r\n\r\n" +
           text + "\r\n";
  };
  std::vector<std::int64_t> all{store(mail("Lunch?", "lunch"))};
  std::vector<std::pair<std::int64_t, std::string>> covered;  // message, hold
  const auto storeCovered = [&](const std::string& tag) {
    for (std::size_t k = 0; k < cases.size(); ++k)
      for (std::size_t t = 0; t < cases[k].texts.size(); ++t) {
        const std::int64_t id = store(mail(cases[k].texts[t], tag + std::to_string(k) + "-" + std::to_string(t)));
        all.push_back(id);
        covered.emplace_back(id, "H" + std::to_string(k));
      }
  };
  storeCovered("stored");
  for (std::size_t k = 0; k < cases.size(); ++k) {
    SCOPED_TRACE(cases[k].typed);
    HoldCriteria words;
    words.searchTerms = {cases[k].typed};
    EXPECT_EQ(archive_->placeHold(hold("H" + std::to_string(k), words)),
              static_cast<std::int64_t>(cases[k].texts.size()));
  }
  storeCovered("arrived");
  for (const auto& [id, holdID] : covered) {
    SCOPED_TRACE(row(id).subject);
    EXPECT_TRUE(linked(id, holdID));
    EXPECT_TRUE(archive_->isUnderActiveHold(id));
  }

  const DisposalResult result = archive_->eraseApproved({all, "Anna", "Art. 17 request", "DISPOSE"});
  EXPECT_EQ(result.erased, 1);
  EXPECT_EQ(result.skippedOnHold, static_cast<std::int64_t>(covered.size()));
  for (const auto& [id, holdID] : covered) EXPECT_FALSE(row(id).erased) << row(id).subject;
  EXPECT_TRUE(row(all.front()).erased);
}

// Words of other scripts, each typed in one form and stored in another that is canonically
// the same (conjoining jamo, a kana's voicing mark apart, alef with a combining madda,
// Vietnamese decomposed, U+0958 against क + nukta, U+FB2A against ש with its shin dot),
// standing in the subject, in the body past its first 800 characters or in an attachment's
// name: a hold by the word covers them whether placed before they arrived or after, and an
// approved erasure of every message skips each one. Words that differ from the hold's only
// by a mark of their script (a Devanagari vowel sign, a Thai vowel, a kana's voicing) are
// other words: the erasure takes them.
TEST_F(HoldCoverageTest, AHoldByWordsCoversEveryFormOfItsWordInEveryScriptWhereverItStands) {
  enum class Place { subject, deepBody, attachment };
  struct Text {
    std::string text;
    Place place;
  };
  struct Case {
    const char* typed;
    std::vector<Text> covered;
  };
  const std::vector<Case> cases = {
      {"\ud55c\uad6d\uc5b4",  // 한국어
       {{"\u1112\u1161\u11ab\u1100\u116e\u11a8\u110b\u1165 \u1107\u1169\u1100\u1169\u1109\u1165", Place::subject},
        {"\u1112\u1161\u11ab\u1100\u116e\u11a8\u110b\u1165 \u1107\u1169\u1100\u1169\u1109\u1165.pdf", Place::attachment},
        {"\ud55c\uad6d\uc5b4", Place::deepBody}}},
      {"\u304c\u3063\u3053\u3046",  // がっこう
       {{"\u304b\u3099\u3063\u3053\u3046", Place::subject},
        {"\u304b\u3099\u3063\u3053\u3046\u6848\u5185.pdf", Place::attachment}}},
      {"\u30d1\u30b9\u30ef\u30fc\u30c9", {{"\u30cf\u309a\u30b9\u30ef\u30fc\u30c8\u3099", Place::deepBody}}},  // パスワード
      {"\u0622\u0645\u064a\u0646", {{"\u0627\u0653\u0645\u064a\u0646", Place::subject}}},  // آمين
      {"Vi\u1ec7t", {{"Vie\u0323\u0302t Nam", Place::subject}}},
      {"\u0958\u093f\u0932\u093e", {{"\u0915\u093c\u093f\u0932\u093e", Place::deepBody}}},  // क़िला
      {"\ufb2a\u05d1\u05ea", {{"\u05e9\u05c1\u05d1\u05ea", Place::subject}}},          // שׁבת
      {"\u0915\u093e\u092e", {{"\u0915\u093e\u092e", Place::deepBody}}},                // काम
      {"\u0e01\u0e34\u0e19", {{"\u0e09\u0e31\u0e19\u0e01\u0e34\u0e19\u0e02\u0e49\u0e32\u0e27", Place::subject}}},  // กิน
      {"\u05e9\u05dc\u05d5\u05dd", {{"\u05e9\u05dc\u05d5\u05dd", Place::subject}}},      // שלום
  };
  // Each one word apart from a hold's by a mark of its script.
  const std::vector<Text> others = {
      {"\u0915\u094b\u092e\u0932", Place::deepBody},                                      // कोमल
      {"\u0e44\u0e1b\u0e14\u0e49\u0e27\u0e22\u0e01\u0e31\u0e19", Place::subject},          // ไปด้วยกัน
      {"\u304b\u3063\u3053\u3046", Place::subject},                                        // かっこう
      {"\u05e9\u05b8\u05c1\u05dc\u05d5\u05b9\u05dd", Place::subject},                      // שָׁלוֹם
  };
  const auto percentEncoded = [](const std::string& text) {
    std::string out;
    char buffer[4];
    for (unsigned char c : text) {
      if (std::isalnum(c) || c == '.') {
        out += static_cast<char>(c);
      } else {
        std::snprintf(buffer, sizeof buffer, "%%%02X", c);
        out += buffer;
      }
    }
    return out;
  };
  int serial = 0;
  const auto mail = [&](const Text& text) {
    const std::string tag = "m" + std::to_string(serial++);
    std::string head = "From: anna@example.org\r\nTo: bob@example.com\r\nDate: Wed, 15 Nov 2023 09:00:00 +0000\r\n"
                       "Message-ID: <" + tag + "@example.org>\r\nMIME-Version: 1.0\r\nSubject: " +
                       (text.place == Place::subject ? text.text : tag) + "\r\n";
    const std::string filler(900, 'x');
    const std::string body = text.place == Place::deepBody ? filler + "\r\n" + text.text : std::string("Hello");
    if (text.place != Place::attachment)
      return head + "Content-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: 8bit\r\n\r\n" + body + "\r\n";
    return head + "Content-Type: multipart/mixed; boundary=b\r\n\r\n--b\r\nContent-Type: text/plain\r\n\r\n" + body +
           "\r\n--b\r\nContent-Type: application/pdf\r\nContent-Disposition: attachment; filename*=UTF-8''" +
           percentEncoded(text.text) + "\r\nContent-Transfer-Encoding: base64\r\n\r\nJVBERi0xLjQK\r\n--b--\r\n";
  };
  std::vector<std::int64_t> all, unheld;
  std::vector<std::pair<std::int64_t, std::string>> covered;  // message, hold
  const auto storeAll = [&] {
    for (std::size_t k = 0; k < cases.size(); ++k)
      for (const Text& text : cases[k].covered) {
        const std::int64_t id = store(mail(text));
        all.push_back(id);
        covered.emplace_back(id, "H" + std::to_string(k));
      }
    for (const Text& text : others) {
      unheld.push_back(store(mail(text)));
      all.push_back(unheld.back());
    }
  };
  storeAll();
  for (std::size_t k = 0; k < cases.size(); ++k) {
    SCOPED_TRACE(cases[k].typed);
    HoldCriteria words;
    words.searchTerms = {cases[k].typed};
    EXPECT_EQ(archive_->placeHold(hold("H" + std::to_string(k), words)),
              static_cast<std::int64_t>(cases[k].covered.size()));
  }
  storeAll();
  for (const auto& [id, holdID] : covered) {
    SCOPED_TRACE(holdID + " " + row(id).subject);
    EXPECT_TRUE(linked(id, holdID));
    EXPECT_TRUE(archive_->isUnderActiveHold(id));
  }
  for (const std::int64_t id : unheld) EXPECT_FALSE(archive_->isUnderActiveHold(id)) << row(id).subject;

  const DisposalResult result = archive_->eraseApproved({all, "Anna", "Art. 17 request", "DISPOSE"});
  EXPECT_EQ(result.erased, static_cast<std::int64_t>(unheld.size()));
  EXPECT_EQ(result.skippedOnHold, static_cast<std::int64_t>(covered.size()));
  for (const auto& [id, holdID] : covered) EXPECT_FALSE(row(id).erased) << row(id).subject;
  for (const std::int64_t id : unheld) EXPECT_TRUE(row(id).erased) << row(id).subject;
}

TEST_F(HoldCoverageTest, AHeldMessageStaysHeldWhenItsLinkIsLost) {
  const std::int64_t matter = store(matterMessage("m"));
  const std::int64_t other = store(mailBetween("zed@example.net", "yann@example.net", "Lunch"));
  HoldCriteria byName;
  byName.participants = {"MÜLLER"};
  archive_->placeHold(hold("H", byName));
  changeCatalogFile(archive_->folder(), [](Catalog& c) { c.db().run("DELETE FROM message_hold"); });

  EXPECT_TRUE(archive_->isUnderActiveHold(matter));
  EXPECT_FALSE(archive_->isUnderActiveHold(other));
  expectRefusal<ArchiveError>([&] { archive_->eraseMessage(matter, "request", "Anna"); },
                              ArchiveError::Kind::onLegalHold);
  EXPECT_FALSE(row(matter).erased);
  archive_->eraseMessage(other, "request", "Anna");
  EXPECT_TRUE(row(other).erased);
}

// The ways a search index comes to miss words: a rebuild of it that stopped early, and the
// layout of an earlier version.
struct ShortIndex {
  const char* name;
  std::function<void(std::unique_ptr<MailArchive>&)> shorten;
};

class HoldByWordsTest : public HoldCoverageTest, public ::testing::WithParamInterface<ShortIndex> {};

// A hold by words is placed or applied only where the search index finds them in every
// message. Where it cannot, the hold keeps every message it may cover (its links being
// short, as an earlier version could leave them), and a rebuild of the index applies it
// again, after which the rest may go.
TEST_P(HoldByWordsTest, AHoldByWordsWaitsForAWholeSearchIndex) {
  const std::int64_t other = store(mailBetween("zed@example.net", "yann@example.net", "Lunch"));
  std::string body;
  for (int i = 0; i < 300; ++i) body += "filler words of a long thread ";
  const std::int64_t matter =
      store("From: anna@example.org\r\nTo: ops@example.org\r\nSubject: Outage\r\nDate: Wed, 15 Nov 2023 "
            "09:00:00 +0000\r\nMessage-ID: <outage@example.org>\r\n\r\n" + body + "the socket failed\r\n");
  HoldCriteria words;
  words.searchTerms = {"socket"};
  ASSERT_EQ(archive_->placeHold(hold("H", words)), 1);
  changeCatalogFile(archive_->folder(), [](Catalog& c) { c.db().run("DELETE FROM message_hold"); });
  GetParam().shorten(archive_);
  ASSERT_NE(archive_->catalog().searchIndexGap(), SearchIndexGap::none);

  expectRefusal<ArchiveError>([&] { archive_->placeHold(hold("H2", words)); },
                              ArchiveError::Kind::searchIndexIncomplete);
  expectRefusal<ArchiveError>([&] { archive_->reapplyHold(hold("H", words)); },
                              ArchiveError::Kind::searchIndexIncomplete);
  EXPECT_EQ(archive_->holds(false).size(), 1u);
  HoldCriteria byAddress;
  byAddress.participants = {"zed@example.net"};
  EXPECT_EQ(archive_->placeHold(hold("N", byAddress)), 1);
  archive_->releaseHold("N", "words aside, holds are placed as ever");

  EXPECT_TRUE(archive_->isUnderActiveHold(matter));
  EXPECT_TRUE(archive_->isUnderActiveHold(other));  // whether it holds the words is not known
  expectRefusal<ArchiveError>([&] { archive_->eraseMessage(matter, "request", "Anna"); },
                              ArchiveError::Kind::onLegalHold);
  const ErasureReview review = archive_->reviewErasure(SearchQuery{}, Date::now());
  EXPECT_EQ(review.heldBackCount, 2);
  EXPECT_TRUE(review.holdsAwaitSearchIndex);

  ArchiveBrowsing(*archive_).rebuildSearchIndex();
  EXPECT_TRUE(linked(matter, "H"));
  EXPECT_EQ(entries(AuditAction::integrityVerified).back().details.at("holds_applied_again"), "1");
  EXPECT_FALSE(archive_->isUnderActiveHold(other));
  archive_->eraseMessage(other, "request", "Yann");
  EXPECT_TRUE(row(other).erased);
  expectRefusal<ArchiveError>([&] { archive_->eraseMessage(matter, "request", "Anna"); },
                              ArchiveError::Kind::onLegalHold);
  EXPECT_FALSE(archive_->reviewErasure(SearchQuery{}, Date::now()).holdsAwaitSearchIndex);
}

INSTANTIATE_TEST_SUITE_P(
    ShortIndexes, HoldByWordsTest,
    ::testing::Values(
        // Stopped after its first message: the matter, stored later, is not in it.
        ShortIndex{"CancelledRebuild",
                   [](std::unique_ptr<MailArchive>& archive) {
                     CancellationToken cancel;
                     ArchiveBrowsing(*archive).rebuildSearchIndex([&](std::int64_t, std::int64_t) { cancel.cancel(); },
                                                                  cancel);
                   }},
        ShortIndex{"EarlierLayout",
                   [](std::unique_ptr<MailArchive>& archive) {
                     const std::filesystem::path folder = archive->folder();
                     archive.reset();
                     changeCatalogFile(folder, [](Catalog& c) { c.removeMeta("search_index_format"); });
                     archive = std::make_unique<MailArchive>(folder);
                   }}),
    [](const ::testing::TestParamInfo<ShortIndex>& info) { return std::string(info.param.name); });

TEST(HoldCoverage, TheFilterIsTheSearchOfTheCriteria) {
  HoldCriteria criteria;
  criteria.participants = {" anna ", ""};
  criteria.folders = {"Inbox", "Sent"};
  criteria.dateTo = Date{dayStart + 3600};
  EXPECT_EQ(holdcoverage::filter(criteria)->described(),
            "(Anyone in the message contains anna and (Mailbox contains Inbox or Mailbox contains Sent) and "
            "Date sent is before 2023-11-16)");
  EXPECT_FALSE(holdcoverage::filter(HoldCriteria{{" "}, {}, {}, {}, {"\n"}, {"abc"}}));
  EXPECT_EQ(holdcoverage::pinnedDigests(HoldCriteria{{}, {}, {}, {}, {}, {" ABC ", " "}}),
            std::vector<std::string>{"abc"});
}

}  // namespace
}  // namespace vb
