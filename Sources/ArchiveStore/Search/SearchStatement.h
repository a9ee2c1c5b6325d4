#pragma once
// A SearchQuery as SQL over the catalog: the statement of one page of hits, the capped
// count, and the unpaged statement exports walk, with the values bound to their
// placeholders in order. Conditions for the query's own fields, the FTS5 match of its free
// text (a LIKE fallback over subject, participants and snippet without the index) and the
// compiled filter tree are joined with AND. The search itself runs these on the catalog.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ArchiveStore/Search/SQLFragment.h"
#include "ArchiveStore/Search/SearchQuery.h"
#include "Foundation/Date.h"
#include "Foundation/SQLiteDatabase.h"

namespace vb {

class SearchStatement {
 public:
  // `now` is the moment the filter's "in the last N days" counts back from; with
  // supportsFieldIndex, filters on fields ask the index of fields first (FilterCompiler).
  // Throws SearchError when a text is too long or holds a NUL, or the filter is too large.
  static SearchStatement build(const SearchQuery& query, bool supportsFTS, bool supportsHeaderIndex, Date now,
                               bool supportsFieldIndex = false);

  // How the newest-first page over free text finds its hits: walking the date index from
  // the newest message stops after one page, which is fast when the text is common; when it
  // is rare the walk passes nearly every message, and sorting the few hits is faster.
  // walkDateIndex gathers every hit of the text before the walk; probeEachCandidate asks
  // the full-text index about each message the walk passes instead, so that a page of a
  // common text costs the same however many hits it has. Only an expression of whole
  // terms can be probed cheaply: FTS5 gathers a prefix term's hits on every probe.
  // probeNewest asks the index about each message for every full-text match, the boolean
  // language's too, but walks only the newest messages: a rare condition beside common
  // words would otherwise have the walk probe every message. Its matches are exactly the
  // leading matches of the other orders; a full page of them is their page.
  // givenHits walks the date index over hits of the free text gathered beforehand, given
  // as their ids (givenHitsParameters): those among the newest messages, where gathering
  // every hit would cost more than the page needs.
  // walkFieldIndex walks the newest messages in the covering index of the one field the
  // statement asks about (fieldIndex), testing the field there without asking the index of
  // fields for candidates, and looks up only the rows of the page; like probeNewest it
  // walks only the newest messages, so that a rare value does not have it test them all.
  enum class PageOrder { walkDateIndex, probeEachCandidate, sortMatches, probeNewest, givenHits, walkFieldIndex };

  // The page: every column of m plus "rank" (bm25 when ordered by relevance, else 0.0),
  // in the query's order, ending in "LIMIT ? OFFSET ?". `order` matters only where the
  // statement offers it (offersPageOrders, offersProbingNewest), and sortMatches also where
  // it has fieldCandidates.
  std::string pageSQL(PageOrder order = PageOrder::walkDateIndex) const;
  // Whether the page may be sorted or probed instead of walking the date index.
  bool offersPageOrders() const { return fullTextExpression_.has_value(); }
  // Whether the page may be found with PageOrder::probeNewest: it walks the date index and
  // its filter matches words in the full-text index.
  bool offersProbingNewest() const { return walksDateIndex_ && filterMatchesFullText_; }
  // Where the statement asks only that one field typed as key:value holds its value (and
  // that the message is not erased): the index of the catalog's schema that holds that
  // field newest first, which a page may walk (PageOrder::walkFieldIndex) and a count may
  // read (CountOrder::scanFieldIndex) in place of the message rows. Empty otherwise.
  const std::string& fieldIndex() const { return fieldIndex_; }
  // Whether the page may be found with PageOrder::walkFieldIndex: newest first over the whole
  // archive, with a fieldIndex.
  bool offersWalkingFieldIndex() const { return walksDateIndex_ && !fieldIndex_.empty(); }
  // The values of pageSQL(PageOrder::probeNewest) and pageSQL(PageOrder::walkFieldIndex):
  // the page's `values` (pageParameters, the full-text values possibly replaced) with the
  // number of newest messages it walks.
  static SQLParameters amongNewestParameters(SQLParameters values, std::int64_t newest);
  // The values of pageSQL(PageOrder::givenHits): the page's `values` with the free text's
  // expression, which stands first, replaced by the ids of messages it matches.
  static SQLParameters givenHitsParameters(SQLParameters values, const std::vector<std::int64_t>& hits);
  // Where it may: the free text's MATCH expression, which the page may replace by one
  // that matches the same messages.
  const std::optional<std::string>& fullTextExpression() const { return fullTextExpression_; }
  // A statement counting the hits of `expression` in the full-text index alone, at most
  // `bound` (column "n"), with its values.
  static std::pair<std::string, SQLParameters> fullTextHitsProbe(const std::string& expression, std::int64_t bound);
  // The MATCH texts of the index of fields that the statement's own field conditions (a
  // subject, sender, recipient or participant typed as key:value) narrow their messages by;
  // each is ANDed with every other condition, so any one of them bounds the matches.
  const std::vector<std::string>& fieldCandidates() const { return fieldCandidates_; }
  // Whether the page may sort the candidates of fieldCandidates (PageOrder::sortMatches)
  // instead of walking the date index.
  bool offersSortingFieldCandidates() const { return walksDateIndex_ && !fieldCandidates_.empty(); }
  // A statement counting the messages the index of fields names for `match`, at most
  // `bound` (column "n"), with its values; only those with an id above `afterID`.
  static std::pair<std::string, SQLParameters> fieldCandidatesProbe(const std::string& match, std::int64_t bound,
                                                                    std::int64_t afterID = 0);
  // A statement listing the ids of `bound` messages the index of fields names for `match`,
  // the newest or the oldest, separated by commas in one text (column "ids", NULL for
  // none), with its values.
  static std::pair<std::string, SQLParameters> fieldCandidatesList(const std::string& match, std::int64_t bound,
                                                                   bool newest);
  // The page sorting its matches (as PageOrder::sortMatches) and the count, where the
  // candidates of fieldCandidates()[field] are given as their ids (givenCandidatesParameters)
  // in place of that field's question to the index of fields, which was asked already. Any
  // ids that include every message holding the field's value give the same rows: each is
  // still tested by the spelling rule.
  std::string givenCandidatesPageSQL(std::size_t field) const;
  std::string givenCandidatesCountSQL(std::size_t field) const;
  // The page's or the count's `values` with the question of fieldCandidates()[field]
  // replaced by the ids of its candidates.
  SQLParameters givenCandidatesParameters(SQLParameters values, std::size_t field,
                                          const std::vector<std::int64_t>& ids) const;
  SQLParameters pageParameters(std::int64_t limit, std::int64_t offset) const;
  // Where in pageParameters the MATCH expressions of the page's full-text matches stand (the
  // free text's and the boolean language's terms'), the same in every order: the page may
  // replace each by one that matches the same messages. None when the page is ranked by
  // relevance, which the form of the expression changes.
  std::vector<std::size_t> fullTextValuePositions() const;
  // How a count meets its full-text hits: looking each hit's row up, fast while the hits
  // are few, or reading every message once and looking it up among the gathered hits,
  // which costs the same however many there are.
  // scanIndex is scanMessages with "not erased" asked by id among the ids of the messages
  // not erased, so that SQLite may read a smaller index that holds every other column the
  // count asks about instead of the message table.
  // scanFieldIndex reads the index that holds the field asked about (fieldIndex) whole
  // instead of looking up each candidate's row, meeting the candidates of the index of
  // fields by id; testFieldIndex reads it whole too and tests every entry's field, without
  // the candidates. Both only where the catalog has that index.
  enum class CountOrder { lookUpHits, scanMessages, scanIndex, scanFieldIndex, testFieldIndex };
  // One row with the column "n": the number of matches, at most SearchResult::countCap.
  // Every order counts the same rows; they differ only where the count has full-text matches.
  std::string countSQL(CountOrder order = CountOrder::lookUpHits) const;
  // Nothing is asked of the free text's hits but that they are not erased: a count then
  // reads only the small index of the ids of those not erased, and every message may be
  // on the page that the text matches.
  bool asksOnlyErasureOfTextHits() const;
  // Every match, every column of m, in the query's order, without LIMIT.
  std::string exportSQL() const;
  // The values of countSQL and exportSQL: the mailbox join's first, then the conditions'.
  const SQLParameters& parameters() const { return parameters_; }
  // The free text is matched in message_fts.
  bool usesFullText() const { return usesFullText_; }
  // Words are asked for (the free text or the filter's text rules) that the full-text
  // index would be asked about: through it, or, where the catalog cannot use it, in the
  // subject, participants and preview instead.
  bool searchesIndexedWords() const { return usesFullText_ || wordsWithoutIndex_; }

 private:
  SearchStatement() = default;
  std::string selectHead() const;  // "SELECT " and the distinct keyword
  std::string body(bool ordered, PageOrder order = PageOrder::walkDateIndex) const;  // FROM, joins and WHERE

  SQLFragment from_;
  SQLFragment joins_;
  SQLFragment conditions_;  // without the free text's match where the page may choose its form
  SQLFragment orderBy_;
  bool distinct_ = false;
  bool usesFullText_ = false;
  bool wordsWithoutIndex_ = false;  // words looked for without the index it cannot use
  bool walksDateIndex_ = false;  // newest first: the page walks idx_message_sent
  bool ranked_ = false;  // ordered by relevance: the page's "rank" is bm25
  bool filterMatchesFullText_ = false;  // the boolean language's words are matched in message_fts
  std::optional<std::string> fullTextExpression_;  // the free text's match, ANDed with the rest
  std::vector<std::string> fieldCandidates_;
  std::string fieldIndex_;
  SQLParameters parameters_;
};

}  // namespace vb
