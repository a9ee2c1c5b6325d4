/*
 * Checks the SQL that SearchStatement builds by running it on a small catalog and comparing the
 * names of the messages that come back. Most tests go through run(), which takes the default page
 * as its reference and requires the alternative page forms, the counts and the export to agree
 * with it; hits() further requires the whole result to fit on one page. Queries are set field by
 * field or parsed from typed text, then built into a statement with testNow. The last test pins
 * the SQL text itself together with the order of the bound values, because values meet their
 * placeholders by position alone.
 */
#include <gtest/gtest.h>

#include <functional>
#include <numeric>

#include "ArchiveStore/Search/ArchiveSearch.h"
#include "ArchiveStore/Search/SearchError.h"
#include "ArchiveStore/Search/SearchQueryParser.h"
#include "ArchiveStore/Search/SearchStatement.h"
#include "Foundation/Unicode.h"
#include "SearchCatalogFixture.h"

using namespace vb;
using namespace vb::searchtest;

namespace {

using Order = std::vector<std::string>;
using F = FilterField;
using O = FilterOperator;

// The id can be random because the tests compare the messages a condition selects, not the
// conditions themselves.
FilterNode rule(F field, O op, std::string value) { return FilterCondition{UUID::random(), field, op, std::move(value)}; }

// The page keeps the order of the rows. The count ignores limit and offset, so it may exceed the
// page: 5 against 2 when the list is read in pages of two.
struct Outcome {
  Order page;
  std::int64_t count = 0;
  bool fullText = false;
};

// Runs one query in the different forms its statement offers. A new page or count form belongs in
// run(), so that every query in these tests is held against it.
class SearchStatementTest : public SearchCatalogTest {
 protected:
  // Returns the default page, its count and whether the index was used; the other forms are just
  // compared with these. The checks are EXPECTs, so after a mismatch the caller's own comparison
  // still runs and names the case.
  Outcome run(const SearchQuery& query, bool fts = true) {
    SearchStatement statement = SearchStatement::build(query, fts, true, testNow);
    Outcome outcome;
    outcome.fullText = statement.usesFullText();
    // The limit and offset are bound behind the values of the conditions, as the last two
    // placeholders of the page.
    for (const Row& row : catalog->db().query(statement.pageSQL(), statement.pageParameters(query.limit, query.offset)))
      outcome.page.push_back(nameOf(*row.integer("id")));
    // Offered for a text searched newest first over the whole archive, but not for a single
    // folder's page or a page ranked by relevance.
    if (statement.offersPageOrders()) {
      // Sorting the text's hits, or asking the index about each message the walk passes,
      // must give the very page the walk of the date index over the gathered hits gives.
      for (auto order : {SearchStatement::PageOrder::sortMatches, SearchStatement::PageOrder::probeEachCandidate}) {
        // Order is a vector, so the right messages in the wrong sequence fail here too.
        Order other;
        for (const Row& row :
             catalog->db().query(statement.pageSQL(order), statement.pageParameters(query.limit, query.offset)))
          other.push_back(nameOf(*row.integer("id")));
        EXPECT_EQ(other, outcome.page);
      }
      // So must the walk over the text's hits given by their ids.
      std::vector<std::int64_t> textHits;
      // front() relies on the match expression being the first bound value whenever page orders
      // are offered. The limit and offset of 0 are unused; the call serves only to get at that
      // value.
      for (const Row& row : catalog->db().query("SELECT rowid AS id FROM message_fts WHERE message_fts MATCH ?",
                                                {statement.pageParameters(0, 0).front()}))
        textHits.push_back(*row.integer("id"));
      Order given;
      // The ids go in just as the index gave them: in no promised order, and possibly with ids of
      // erased messages or of none at all. The statement has to sort and filter them itself.
      for (const Row& row : catalog->db().query(
               statement.pageSQL(SearchStatement::PageOrder::givenHits),
               SearchStatement::givenHitsParameters(statement.pageParameters(query.limit, query.offset), textHits)))
        given.push_back(nameOf(*row.integer("id")));
      EXPECT_EQ(given, outcome.page);
    }
    // Unlike the page orders above, this form is also offered for boolean queries with several
    // full-text terms.
    if (statement.offersProbingNewest()) {
      // Walking only the newest messages finds the leading part of the page, all of it but
      // the undated message once the walk passes every dated one.
      const std::int64_t dated = *catalog->db().scalar("SELECT COUNT(*) FROM message WHERE sent_at IS NOT NULL").intValue();
      // The walk's lower bound compares (sent_at, id) with the oldest message allowed. With a NULL
      // date that comparison is NULL, so the undated message can't appear and has to leave the
      // expected page as well.
      Order datedPage = outcome.page;
      std::erase(datedPage, "undated");
      // For 3 the bound is the third newest message, at offset 2. The count of dated messages
      // includes erased ones because the bound's subquery walks those too; leaving them out would
      // set the last bound too early.
      for (const std::int64_t newest : {std::int64_t{1}, std::int64_t{3}, dated}) {
        SCOPED_TRACE(newest);
        Order leading;
        for (const Row& row : catalog->db().query(
                 statement.pageSQL(SearchStatement::PageOrder::probeNewest),
                 SearchStatement::amongNewestParameters(statement.pageParameters(query.limit, query.offset), newest)))
          leading.push_back(nameOf(*row.integer("id")));
        // If the walk returned more than the page holds, the slice stops at the page's end and the
        // comparison fails on length instead of reading beyond it.
        const std::size_t shown = std::min(leading.size(), datedPage.size());
        EXPECT_EQ(leading, Order(datedPage.begin(), datedPage.begin() + static_cast<std::ptrdiff_t>(shown)));
        // Only a walk over every dated message has to be complete. A shorter one may end early,
        // even empty, and still be right.
        if (newest == dated) {
          EXPECT_EQ(leading, datedPage);
        }
      }
    }
    // The count has no placeholders for limit and offset, hence parameters() rather than
    // pageParameters().
    outcome.count = *catalog->db().scalar(statement.countSQL(), statement.parameters()).intValue();
    // Both orders take the same values as the default count, so they may change how the messages
    // are reached but not which placeholders there are.
    for (auto order : {SearchStatement::CountOrder::scanMessages, SearchStatement::CountOrder::scanIndex})
      EXPECT_EQ(*catalog->db().scalar(statement.countSQL(order), statement.parameters()).intValue(), outcome.count);
    Order exported;
    for (const Row& row : catalog->db().query(statement.exportSQL(), statement.parameters()))
      exported.push_back(nameOf(*row.integer("id")));
    // The export has no limit. It equals the page only when that starts at the first hit and has
    // room for all of them; with a limit of 2 and 5 hits there is nothing to compare.
    if (query.offset == 0 && query.limit >= outcome.count) {
      EXPECT_EQ(exported, outcome.page);
    }
    return outcome;
  }
  // For tests that care which messages are found, not in what order. The size is checked on the
  // page itself, before it turns into Names, and this needs the query's limit to be at least the
  // number of hits.
  Names hits(const SearchQuery& query, bool fts = true) {
    Outcome o = run(query, fts);
    EXPECT_EQ(o.count, static_cast<std::int64_t>(o.page.size()));
    return Names(o.page.begin(), o.page.end());
  }
  // Starts from a default query, so a case states just the conditions it is about.
  static SearchQuery with(const std::function<void(SearchQuery&)>& set) {
    SearchQuery q;
    set(q);
    return q;
  }
};

}  // namespace

// Each case names the exact set of hits, so a condition that is dropped shows up as extra names
// and one that is too strict as absent ones. The erased message stays out unless includeErased is
// set.
TEST_F(SearchStatementTest, EveryFieldSelectsTheRightMessages) {
  struct Case {
    const char* what;
    SearchQuery query;
    Names expected;
  };
  // Some values look alike but act differently. A blank text sets no condition, while an empty
  // list of ids selects nothing. hasAttachment = false keeps only messages without one, yet
  // onLegalHold = false does not restrict at all and still lists the held report. A filter whose
  // one rule can't be used selects nothing, but a filter without rules selects everything. The
  // retention class is compared with its case, the digest without.
  const Case cases[] = {
      {"nothing", SearchQuery(), {"invoice", "report", "newsletter", "undated", "meeting"}},
      {"blank text", with([](SearchQuery& q) { q.text = " \t "; }), {"invoice", "report", "newsletter", "undated", "meeting"}},
      {"text", with([](SearchQuery& q) { q.text = "invoice"; }), {"invoice"}},
      {"folder id", with([&](SearchQuery& q) { q.folderID = inbox; }), {"invoice", "meeting"}},
      {"folder id and text", with([&](SearchQuery& q) {
         q.folderID = inbox;
         q.text = "agenda";
       }),
       {"meeting"}},
      {"folder id and its account", with([&](SearchQuery& q) {
         q.folderID = inbox;
         q.accountID = workAccount;
       }),
       {"invoice", "meeting"}},
      {"folder id and another account", with([&](SearchQuery& q) {
         // This account exists and owns the newsletter, so folder and account contradict each
         // other. The result must be empty; neither condition may override the other.
         q.folderID = inbox;
         q.accountID = workAccount + 1;
       }),
       {}},
      {"folder text", with([](SearchQuery& q) { q.folder = "i"; }), {"invoice", "report", "newsletter", "meeting"}},
      {"account", with([&](SearchQuery& q) { q.accountID = workAccount; }), {"invoice", "report", "meeting"}},
      {"account and folder", with([&](SearchQuery& q) {
         q.accountID = workAccount + 1;
         q.folder = "INBOX";
       }),
       {"newsletter"}},
      {"subject", with([](SearchQuery& q) { q.subject = "MEETING"; }), {"meeting"}},
      {"from address or name", with([](SearchQuery& q) { q.from = "ANNA"; }), {"invoice"}},
      {"from name", with([](SearchQuery& q) { q.from = "M\xC3\xBCller"; }), {"invoice"}},
      {"cc", with([](SearchQuery& q) { q.recipient = "carol"; }), {"invoice"}},
      {"participant", with([](SearchQuery& q) { q.participant = "BOB@"; }), {"invoice", "meeting"}},
      {"same instant", with([](SearchQuery& q) { q.dateFrom = q.dateTo = utc(2024, 3, 5); }), {}},
      {"date range", with([](SearchQuery& q) {
         // Newsletter is older than the range and meeting newer, so each bound cuts off one end.
         // Undated drops out because it has no date to compare.
         q.dateFrom = utc(2024, 3, 1);
         q.dateTo = utc(2024, 3, 8);
       }),
       {"invoice", "report"}},
      {"no attachment", with([](SearchQuery& q) { q.hasAttachment = false; }), {"report", "newsletter", "undated"}},
      {"file name", with([](SearchQuery& q) { q.filename = "agenda"; }), {"meeting"}},
      {"sizes", with([](SearchQuery& q) {
         // Report is larger than the upper bound and newsletter smaller than the lower one, so
         // both bounds are put to use.
         q.minSize = 1000;
         q.maxSize = 3000;
       }),
       {"invoice", "meeting"}},
      {"whole digest", with([](SearchQuery& q) { q.digest = unicode::uppercased(shaFor("report")); }), {"report"}},
      {"digest prefix", with([](SearchQuery& q) { q.digest = "7265"; }), {"report"}},
      {"retention", with([](SearchQuery& q) { q.retentionClass = "tax"; }), {"report"}},
      {"retention case", with([](SearchQuery& q) { q.retentionClass = "Tax"; }), {}},
      {"hold", with([](SearchQuery& q) { q.onLegalHold = true; }), {"report"}},
      {"no hold", with([](SearchQuery& q) { q.onLegalHold = false; }),
       {"invoice", "report", "newsletter", "undated", "meeting"}},
      {"expiring", with([](SearchQuery& q) { q.expiringBefore = utc(2031, 1, 1); }), {"report"}},
      {"no ids", with([](SearchQuery& q) { q.messageIDs = std::vector<std::int64_t>{}; }), {}},
      {"ids", with([&](SearchQuery& q) { q.messageIDs = std::vector<std::int64_t>{id("invoice"), id("erased")}; }),
       {"invoice"}},
      {"ids with erased", with([&](SearchQuery& q) {
         // Naming an erased message by its id is not enough to show it, as the case before proves;
         // includeErased alone decides.
         q.messageIDs = std::vector<std::int64_t>{id("invoice"), id("erased")};
         q.includeErased = true;
       }),
       {"invoice", "erased"}},
      {"erased filter", with([](SearchQuery& q) { q.filter = rule(F::isErased, O::isTrue, ""); }), {}},
      {"erased filter with erased", with([](SearchQuery& q) {
         // The filter asks for erased messages, but the statement still adds its own condition
         // against them until includeErased lifts it.
         q.filter = rule(F::isErased, O::isTrue, "");
         q.includeErased = true;
       }),
       {"erased"}},
      {"unusable filter", with([](SearchQuery& q) { q.filter = FilterNode::allOf({rule(F::size, O::isEqual, "big")}); }),
       {}},
      {"blank filter", with([](SearchQuery& q) { q.filter = FilterNode::allOf({rule(F::subject, O::contains, "")}); }),
       {}},
      {"ruleless filter", with([](SearchQuery& q) { q.filter = FilterNode::anyOf({}); }),
       {"invoice", "report", "newsletter", "undated", "meeting"}},
      {"filter with text and folder", with([&](SearchQuery& q) {
         // Folder, text and filter must all hold. The filter narrows the other two conditions and
         // does not replace them.
         q.folderID = archive;
         q.text = "figures";
         q.filter = rule(F::onLegalHold, O::isTrue, "");
       }),
       {"report"}},
  };
  for (const Case& c : cases) EXPECT_EQ(hits(c.query), c.expected) << c.what;
}

// Runs each text twice, with the index and without. The hits may differ: the index looks for words
// and their spellings, the other form for the typed characters in a row.
TEST_F(SearchStatementTest, FreeTextWithAndWithoutTheFullTextIndex) {
  struct Case {
    std::string text;
    Names fts;
    Names like;
    bool usesIndex;
  };
  // A text like % has no letter or digit and so gives the index no term. Both runs then use the
  // LIKE form, where % must be taken literally: it finds the two messages that contain the sign,
  // not all of them.
  const Case cases[] = {
      {"invoice", {"invoice"}, {"invoice"}, true},
      {"M\xC3\xBCller", {"newsletter"}, {}, true},
      {"and or", {}, {}, false},                       // no term: the LIKE form runs in both
      {"50%_off", {"invoice"}, {"invoice"}, true},
      {"%", {"invoice", "undated"}, {"invoice", "undated"}, false},
      {"\\", {"undated"}, {"undated"}, false},
      {"a\\b", {"newsletter", "undated"}, {"undated"}, true},  // the index reads the words a and b
      {"NEAR(a", {"newsletter"}, {}, true},
      {"col:x", {"newsletter"}, {}, true},
      {"^start", {"newsletter"}, {}, true},
      {"'); DROP TABLE message; --", {}, {}, true},
      {"\" OR 1=1 --", {}, {}, true},
      {"\xFF", {}, {}, false},
  };
  for (const Case& c : cases) {
    SearchQuery q;
    q.text = c.text;
    // run() instead of hits(), because the outcome's fullText flag is needed as well.
    Outcome indexed = run(q, true);
    EXPECT_EQ(Names(indexed.page.begin(), indexed.page.end()), c.fts) << c.text;
    EXPECT_EQ(indexed.fullText, c.usesIndex) << c.text;
    EXPECT_EQ(hits(q, false), c.like) << c.text;
  }
  // The length is given because a plain literal would end at the NUL and search for "a". The text
  // is set directly, without parse(), so building the statement has to refuse it on its own.
  SearchQuery nul;
  nul.text = std::string("a\0b", 3);
  EXPECT_THROW(run(nul), SearchError);
  // As many words as a search may hold, each with umlaut variants, still run.
  SearchQuery wordy;
  // The text is optional and must hold a string before the loop can append to it.
  wordy.text = "";
  // Exactly maximumTerms words; one more would be refused as tooManyTerms.
  for (std::size_t i = 0; i < SearchLimits::maximumTerms; ++i) *wordy.text += "W\xC3\xA4rter" + std::to_string(i) + " ";
  EXPECT_TRUE(run(wordy).page.empty());
  EXPECT_TRUE(hits(SearchQueryParser::parse(*wordy.text)).empty());
}

TEST_F(SearchStatementTest, SaysWhetherTheBooleanLanguagesFreeTextUsedTheIndex) {
  // The window's status line says "full text" from this: it must hold for free text inside
  // the boolean language too, negated or beside field terms, and only there.
  struct Case {
    std::string text;
    Names expected;
    bool usesIndex;
  };
  // The flag follows the terms that really ask the index. Field terms such as from:bob do not, and
  // % yields no term, so the last two cases report false although the fifth and sixth texts are
  // boolean.
  const Case cases[] = {
      {"invoice", {"invoice"}, true},
      {"invoice OR agenda", {"invoice", "meeting"}, true},
      {"(invoice OR agenda) AND NOT from:bob", {"invoice"}, true},
      {"NOT invoice AND subject:report", {"report"}, true},
      {"from:bob OR subject:report", {"meeting", "report"}, false},
      {"% OR subject:report", {"invoice", "report", "undated"}, false},
  };
  for (const Case& c : cases) {
    Outcome indexed = run(SearchQueryParser::parse(c.text));
    EXPECT_EQ(Names(indexed.page.begin(), indexed.page.end()), c.expected) << c.text;
    EXPECT_EQ(indexed.fullText, c.usesIndex) << c.text;
    // With the index turned off the same texts must still run, and none may claim it was used.
    EXPECT_FALSE(run(SearchQueryParser::parse(c.text), false).fullText) << c.text;
  }
}

TEST_F(SearchStatementTest, CountsOnlyTheMessagesASearchShowsWhateverTheIndexHolds) {
  // Rows the full-text index may hold that no search shows: the erased message's text,
  // and text under ids no message has (any more).
  catalog->indexText(id("erased"), "Secret invoice", "anna@example.org", "secret invoice meeting", "");
  catalog->indexText(id("meeting") + 1000, "Invoice", "", "invoice meeting secret", "");
  // A count taken from the index alone would include this row and the one before; joining to the
  // message table is what drops them.
  catalog->indexText(-7, "Invoice", "", "invoice meeting secret", "");
  struct Case {
    std::string text;
    bool includeErased;
    Names expected;
  };
  // The word secret stands in the index rows of the erased message and of both ids without a
  // message. Even with includeErased the answer is therefore one message, not three. "meet" finds
  // the meeting because typed words match as prefixes.
  const Case cases[] = {
      {"invoice", false, {"invoice"}},
      {"meet", false, {"meeting"}},
      {"secret", false, {}},
      {"secret", true, {"erased"}},
      {"invoice meeting", true, {"erased"}},
      {"invoice OR agenda", false, {"invoice", "meeting"}},
      {"invoice AND NOT from:nobody", false, {"invoice"}},
  };
  for (const Case& c : cases) {
    SearchQuery query = SearchQueryParser::parse(c.text);
    query.includeErased = c.includeErased;
    EXPECT_EQ(hits(query), c.expected) << c.text;
    // Built again because hits() keeps its statement to itself. countRows must arrive at the
    // number that the SQL counts in run() gave.
    const SearchStatement statement = SearchStatement::build(query, true, true, testNow);
    EXPECT_EQ(ArchiveSearch::countRows(*catalog, statement), static_cast<std::int64_t>(c.expected.size())) << c.text;
  }
}

TEST_F(SearchStatementTest, TypedTextsInBothLanguagesNeverReachSQLAsText) {
  // Hostile words in fields and in the boolean language: right hits, or a SearchError.
  struct Case {
    std::string text;
    Names expected;
  };
  const Case cases[] = {
      {"subject:\"50%_off\"", {"invoice"}},
      {"subject:'", {}},
      {"from:\"' OR 1=1 --\"", {}},
      {"in:% subject:_", {}},
      {"in:I subject:_", {"invoice"}},
      {"subject:\\ or subject:%", {"undated", "invoice"}},
      {"(subject:\"C:\\path\") or (x", {"newsletter"}},  // a quoted word keeps its brackets: free text
      {"NEAR(a or col:x", {"newsletter"}},
      {"flag:\"\\Seen' --\" or header:\"x-spam-flag: YES\"", {"invoice"}},
      {"subject:\xFF or subject:\"\xC3\"", {}},
      {"sha:7265 or sha256:'--", {"report"}},
  };
  for (const Case& c : cases) EXPECT_EQ(hits(SearchQueryParser::parse(c.text)), c.expected) << c.text;
}

TEST_F(SearchStatementTest, OrdersAndPages) {
  // Returns the default page for a sort. The second argument may be left out, and since calling an
  // empty std::function throws, it is tested first.
  auto order = [&](SearchQuery::Sort sort, const std::function<void(SearchQuery&)>& set = {}) {
    SearchQuery q;
    q.sort = sort;
    if (set) set(q);
    return run(q).page;
  };
  using S = SearchQuery::Sort;
  // Undated is last here and in ascending order too, because NULL dates are sorted last in both
  // directions.
  EXPECT_EQ(order(S::dateDescending), (Order{"meeting", "invoice", "report", "newsletter", "undated"}));
  EXPECT_EQ(order(S::dateAscending), (Order{"newsletter", "report", "invoice", "meeting", "undated"}));
  EXPECT_EQ(order(S::sizeDescending), (Order{"report", "meeting", "invoice", "newsletter", "undated"}));
  // Meeting lies in the inbox and in the archive, yet appears once in the list across mailboxes.
  EXPECT_EQ(order(S::mailbox), (Order{"meeting", "report", "invoice", "newsletter", "undated"}));
  // Report, newsletter and undated have no attachments, so they tie and follow one another by
  // date, newest first.
  EXPECT_EQ(order(S::attachmentCount), (Order{"meeting", "invoice", "report", "newsletter", "undated"}));
  EXPECT_EQ(order(S::dateDescending, [&](SearchQuery& q) { q.folderID = inbox; }), (Order{"meeting", "invoice"}));
  EXPECT_EQ(order(S::mailbox, [&](SearchQuery& q) { q.folderID = archive; }), (Order{"meeting", "report"}));
  EXPECT_EQ(order(S::relevance, [](SearchQuery& q) { q.text = "report"; }), Order{"report"});
  // Each sort must yield valid SQL with and without a text, in particular relevance, which has no
  // match to rank by when there is no text. The folder text adds its joins to every combination.
  for (S sort : SearchQuery::allSorts)
    for (bool withText : {false, true})
      EXPECT_NO_THROW(order(sort, [&](SearchQuery& q) {
        if (withText) q.text = "a";
        q.folder = "i";
      })) << rawValue(sort);

  // Pages of two put together give the whole list, each message once.
  Order paged;
  // Offsets 0, 2 and 4 give pages of two, two and one message, while the count stays at 5
  // throughout.
  for (std::int64_t offset = 0; offset < 6; offset += 2) {
    SearchQuery q;
    q.limit = 2;
    q.offset = offset;
    Outcome page = run(q);
    EXPECT_EQ(page.count, 5);
    paged.insert(paged.end(), page.page.begin(), page.page.end());
  }
  EXPECT_EQ(paged, order(S::dateDescending));
}

TEST_F(SearchStatementTest, CommonWordsNewestPageIsTheSameWhenIdsDoNotFollowDates) {
  // Messages stored in an order unrelated to their dates, as an archive put together from
  // sources imported out of order holds them: the newest messages' ids are scattered over
  // the whole archive. Two words each in many messages, fewer together, must still give
  // the very slice of the sorted matches, found among the newest messages' hits; so must a
  // phrase of them and two words common together too, which are found the usual way.
  // Messages tie on the date in pairs, and the newest hit of both words is erased.
  constexpr int count = 640;
  // rank[k] is the place by date of the k-th message stored; shuffling it separates the order of
  // ids from the order of dates.
  std::vector<int> rank(count);
  std::iota(rank.begin(), rank.end(), 0);
  // A fixed seed and a hand-written shuffle give the same archive on every platform; what
  // std::shuffle produces is left to the library.
  std::uint32_t seed = 20261216;
  for (int i = count - 1; i > 0; --i) {
    // The unsigned product wraps modulo 2^32 as intended. The shift drops the low bits, which
    // repeat quickly in such a generator, and the remainder keeps the index within 0 to i.
    seed = seed * 1103515245u + 12345u;
    std::swap(rank[static_cast<std::size_t>(i)], rank[(seed >> 8) % static_cast<std::uint32_t>(i + 1)]);
  }
  // One transaction spares a commit for each of the 640 messages.
  catalog->db().transaction([&] {
    for (int k = 0; k < count; ++k) {
      // Ranks 0 and 1 share minute 0, and ranks 638 and 639 share minute 319, which is 05:19.
      // Within a pair only the id decides the order.
      const int minute = rank[static_cast<std::size_t>(k)] / 2;
      // Of the 640 messages, 320 get alpha, 128 get beta and 64, every tenth, get both. The two
      // words then stand side by side, so the phrase matches the same 64.
      std::string body = "filler";
      if (k % 2 == 0) body += " alpha";
      if (k % 5 == 0) body += " beta";
      add("s" + std::to_string(k),
          {.subject = "Note", .fromAddress = "x@example.org", .participants = "x@example.org",
           .sentAt = utc(2024, 2, 1, minute / 60, minute % 60), .size = 100},
          body);
    }
  });
  // The same ordering as the page, id included, so the message erased is the one that would have
  // come first.
  catalog->markErased(*catalog->db()
                           .scalar("SELECT id FROM message WHERE id IN (SELECT rowid FROM message_fts WHERE "
                                   "message_fts MATCH 'alpha AND beta') ORDER BY sent_at DESC, id DESC LIMIT 1")
                           .intValue(),
                      "request");
  for (const std::string text : {"alpha beta", "beta alph", "\"alpha beta\"", "filler alpha"}) {
    // Built without a limit or offset, so one statement serves all the slices below.
    const SearchStatement statement = SearchStatement::build(SearchQueryParser::parse(text), true, true, testNow);
    Order sorted;
    // The export has the page's order but no limit, which makes it the reference from which the
    // slices are cut.
    for (const Row& row : catalog->db().query(statement.exportSQL(), statement.parameters()))
      sorted.push_back(nameOf(*row.integer("id")));
    // An ASSERT, since the slices below would run past the end of a shorter list. The furthest
    // ends at 50, and 63 of the 64 messages with both words are left after the erasure.
    ASSERT_GE(sorted.size(), 60u) << text;
    for (const auto& [limit, offset] : {std::pair{1, 0}, {6, 0}, {5, 3}, {10, 0}, {4, 16}, {50, 0}}) {
      SCOPED_TRACE(text + " " + std::to_string(limit) + "@" + std::to_string(offset));
      Order found;
      for (const Row& row : ArchiveSearch::pageRows(*catalog, statement, limit, offset))
        found.push_back(nameOf(*row.integer("id")));
      EXPECT_EQ(found, Order(sorted.begin() + offset, sorted.begin() + offset + limit));
    }
  }
}

// Compares whole statements as text, because a changed index hint or placeholder order may still
// return the right rows on a small catalog and would slip past the other tests.
TEST_F(SearchStatementTest, StatementShape) {
  SearchQuery q;
  q.text = "invoice";
  q.folderID = inbox;
  // The percent sign is bound as typed, without escaping, as spelling_match receives the value and
  // no LIKE pattern is made from it.
  q.subject = "50%";
  SearchStatement s = SearchStatement::build(q, true, true, testNow);
  // Ranked only when ordered by relevance; otherwise the full-text match is a set of ids.
  EXPECT_EQ(s.pageSQL(),
            "SELECT m.*, 0.0 AS rank FROM message m JOIN message_folder mf ON mf.message_id = m.id AND "
            "mf.folder_id = ? WHERE m.id IN (SELECT rowid FROM message_fts WHERE message_fts MATCH ?) AND "
            "mf.removed_at IS NULL AND spelling_match(m.subject, ?, 0) AND m.erased = 0 "
            "ORDER BY mf.sent_at DESC NULLS LAST, mf.message_id DESC LIMIT ? OFFSET ?");
  // The five values are folder, match expression, subject, limit 50 and offset 100.
  SQLParameters params = s.pageParameters(50, 100);
  ASSERT_EQ(params.size(), 5u);
  EXPECT_EQ(params[0].sqlValue().integerPayload(), inbox);  // the join's value first
  EXPECT_EQ(params[1].sqlValue().bytesPayload(), "\"invoice\"*");
  EXPECT_EQ(params[2].sqlValue().bytesPayload(), "50%");
  EXPECT_EQ(params[4].sqlValue().integerPayload(), 100);
  // The inner LIMIT stops the work on huge results, so a count of 50000 means at least that many.
  EXPECT_EQ(s.countSQL(),
            "SELECT COUNT(*) AS n FROM (\n    SELECT m.id FROM message m JOIN message_folder mf ON mf.message_id = "
            "m.id AND mf.folder_id = ? WHERE m.id IN (SELECT rowid FROM message_fts WHERE message_fts MATCH ?) AND "
            "mf.removed_at IS NULL AND spelling_match(m.subject, ?, 0) AND m.erased = 0 LIMIT 50000\n)");
  // bm25 works only in a full-text query on its own table, so message_fts moves into FROM. The
  // folder's placeholder still comes before the match. Better matches get smaller values, hence
  // ASC.
  q.sort = SearchQuery::Sort::relevance;
  EXPECT_EQ(SearchStatement::build(q, true, true, testNow).pageSQL(),
            "SELECT m.*, bm25(message_fts, 8.0, 4.0, 1.0, 3.0) AS rank FROM message_fts JOIN message m ON m.id = "
            "message_fts.rowid JOIN message_folder mf ON mf.message_id = m.id AND mf.folder_id = ? WHERE "
            "message_fts MATCH ? AND mf.removed_at IS NULL AND spelling_match(m.subject, ?, 0) AND m.erased = 0 "
            "ORDER BY bm25(message_fts, 8.0, 4.0, 1.0, 3.0) ASC, m.id DESC LIMIT ? OFFSET ?");

  // Newest first over the whole archive: the page walks the date index, the count does not.
  SearchQuery everywhere;
  // INDEXED BY is a demand, not a hint: SQLite reports an error if the statement can't use the
  // named index.
  everywhere.text = "invoice";
  SearchStatement newest = SearchStatement::build(everywhere, true, true, testNow);
  EXPECT_EQ(newest.pageSQL(),
            "SELECT m.*, 0.0 AS rank FROM message m INDEXED BY idx_message_sent WHERE m.id IN (SELECT rowid FROM "
            "message_fts WHERE message_fts MATCH ?) AND m.erased = 0 ORDER BY m.sent_at DESC NULLS LAST, m.id DESC "
            "LIMIT ? OFFSET ?");
  // A rare text may sort its hits instead; the probe counts them in the index alone.
  ASSERT_TRUE(newest.offersPageOrders());
  // NOT INDEXED rules out the date index but still lets SQLite look up messages by rowid.
  EXPECT_EQ(newest.pageSQL(SearchStatement::PageOrder::sortMatches),
            "SELECT m.*, 0.0 AS rank FROM message m NOT INDEXED WHERE m.id IN (SELECT rowid FROM "
            "message_fts WHERE message_fts MATCH ?) AND m.erased = 0 ORDER BY m.sent_at DESC NULLS LAST, m.id DESC "
            "LIMIT ? OFFSET ?");
  ASSERT_EQ(newest.fullTextExpression(), "\"invoice\"*");
  // The limit bounds the cost of the probe: it stops after 7 hits, so an answer of 7 means 7 or
  // more.
  const auto [probe, values] = SearchStatement::fullTextHitsProbe(*newest.fullTextExpression(), 7);
  EXPECT_EQ(probe, "SELECT COUNT(*) AS n FROM (SELECT rowid FROM message_fts WHERE message_fts MATCH ? LIMIT ?)");
  ASSERT_EQ(values.size(), 2u);
  EXPECT_EQ(values[0].sqlValue().bytesPayload(), "\"invoice\"*");
  EXPECT_EQ(values[1].sqlValue().integerPayload(), 7);
  // A common text asks the index about each message the walk passes, in an expression of
  // its own that matches the same messages.
  EXPECT_EQ(newest.pageSQL(SearchStatement::PageOrder::probeEachCandidate),
            "SELECT m.*, 0.0 AS rank FROM message m INDEXED BY idx_message_sent WHERE EXISTS (SELECT 1 FROM "
            "message_fts WHERE message_fts MATCH ? AND rowid = m.id) AND m.erased = 0 ORDER BY m.sent_at DESC "
            "NULLS LAST, m.id DESC LIMIT ? OFFSET ?");
  // With no join there is no value ahead of the match expression. In s the folder comes first,
  // which puts the expression at position 1.
  EXPECT_EQ(newest.fullTextValuePositions(), std::vector<std::size_t>{0});
  EXPECT_FALSE(s.offersPageOrders());  // a mailbox's page walks the mailbox
  SearchQuery ranked = everywhere;
  ranked.sort = SearchQuery::Sort::relevance;
  EXPECT_FALSE(SearchStatement::build(ranked, true, true, testNow).offersPageOrders());
  // The boolean language's terms may take another form too, but a ranked page's may not:
  // the form changes the rank.
  EXPECT_TRUE(SearchStatement::build(ranked, true, true, testNow).fullTextValuePositions().empty());
  // The question mark inside the subject is part of a value. It must not be taken for a
  // placeholder, which would shift the positions of the full-text values.
  SearchQuery boolean = SearchQueryParser::parse("(invoice OR report) AND NOT from:dave AND subject:\"a?b\"");
  boolean.folderID = inbox;
  const SearchStatement terms = SearchStatement::build(boolean, true, true, testNow);
  const SQLParameters termValues = terms.pageParameters(10, 0);
  std::vector<std::string> expressions;
  // Just the two free words are listed; from and subject are compared by functions on the
  // message's columns. at() throws if a position lies beyond the values.
  for (std::size_t position : terms.fullTextValuePositions()) expressions.push_back(termValues.at(position).sqlValue().bytesPayload());
  EXPECT_EQ(expressions, (std::vector<std::string>{"\"invoice\"*", "\"report\"*"}));
  // Newest first, a boolean query may ask the index about each message for each term too,
  // walking only down to the message at the offset it is given.
  boolean.folderID.reset();
  const SearchStatement everywhereTerms = SearchStatement::build(boolean, true, true, testNow);
  EXPECT_FALSE(terms.offersProbingNewest());
  EXPECT_FALSE(everywhereTerms.offersPageOrders());
  ASSERT_TRUE(everywhereTerms.offersProbingNewest());
  // Each free word gets an EXISTS of its own. The bound on (sent_at, id) brings one more
  // placeholder, after the conditions and before the limit.
  EXPECT_EQ(everywhereTerms.pageSQL(SearchStatement::PageOrder::probeNewest),
            "SELECT m.*, 0.0 AS rank FROM message m INDEXED BY idx_message_sent WHERE m.erased = 0 AND ((EXISTS "
            "(SELECT 1 FROM message_fts WHERE message_fts MATCH ? AND rowid = m.id) OR EXISTS (SELECT 1 FROM "
            "message_fts WHERE message_fts MATCH ? AND rowid = m.id)) AND NOT (spelling_match(m.from_addr, ?, 0)) "
            "AND (spelling_match(m.subject, ?, 0) OR phrase_match(m.subject, ?, ?))) AND (m.sent_at, m.id) >= "
            "(SELECT sent_at, id "
            "FROM message INDEXED BY idx_message_sent ORDER BY sent_at DESC NULLS LAST, id DESC LIMIT 1 OFFSET ?) "
            "ORDER BY m.sent_at DESC NULLS LAST, m.id DESC LIMIT ? OFFSET ?");
  // The values now end in 59, 10, 5: the bound's offset, then the limit and offset of the page.
  const SQLParameters newestValues = SearchStatement::amongNewestParameters(everywhereTerms.pageParameters(10, 5), 60);
  ASSERT_EQ(newestValues.size(), everywhereTerms.pageParameters(10, 5).size() + 1);
  EXPECT_EQ(newestValues[newestValues.size() - 3].sqlValue().integerPayload(), 59);  // the 60th message's offset
  EXPECT_EQ(newestValues[newestValues.size() - 2].sqlValue().integerPayload(), 10);
  // A count of common terms reads every message once instead of looking up each term's hits.
  const auto occurrences = [](const std::string& text, std::string_view part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
  };
  // The unary plus keeps SQLite from using m.id for a lookup, so it goes through the messages and
  // tests each one against the set of hits.
  const std::string scanning = terms.countSQL(SearchStatement::CountOrder::scanMessages);
  EXPECT_EQ(occurrences(terms.countSQL(), "+m.id"), 0u);
  EXPECT_EQ(occurrences(scanning, "+m.id IN (SELECT rowid FROM message_fts WHERE message_fts MATCH ?)"), 2u);
  // Two more characters, one plus for each of the two terms: nothing else in the statement may
  // differ.
  EXPECT_EQ(scanning.size(), terms.countSQL().size() + 2);
  // A common text's count reads the ids of the messages not erased instead of each hit's row.
  EXPECT_EQ(newest.countSQL(),
            "SELECT COUNT(*) AS n FROM (\n    SELECT m.id FROM message m WHERE m.id IN (SELECT rowid FROM message_fts "
            "WHERE message_fts MATCH ?) AND m.erased = 0 LIMIT 50000\n)");
  EXPECT_EQ(newest.countSQL(SearchStatement::CountOrder::scanMessages),
            "SELECT COUNT(*) AS n FROM (\n    SELECT m.id FROM message m WHERE +m.id IN (SELECT rowid FROM message_fts "
            "WHERE message_fts MATCH ?) AND m.erased = 0 LIMIT 50000\n)");
  // True here because erasure is the only condition besides the match; s also asks for a folder
  // and a subject.
  EXPECT_TRUE(newest.asksOnlyErasureOfTextHits());
  EXPECT_FALSE(s.asksOnlyErasureOfTextHits());

  // A folder text can match several folders that hold the same message, and the join then gives a
  // row for each. DISTINCT reduces them to one.
  SearchQuery byFolder;
  byFolder.folder = "x";
  EXPECT_EQ(SearchStatement::build(byFolder, false, false, testNow).exportSQL(),
            "SELECT DISTINCT m.* FROM message m JOIN message_folder mf ON mf.message_id = m.id JOIN folder fo ON "
            "fo.id = mf.folder_id WHERE spelling_match(fo.path, ?, 0) AND m.erased = 0 ORDER BY m.sent_at DESC NULLS "
            "LAST, m.id DESC");
}
