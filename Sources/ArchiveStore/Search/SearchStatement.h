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

#include "ArchiveStore/Search/SQLFragment.h"
#include "ArchiveStore/Search/SearchQuery.h"
#include "Foundation/Date.h"
#include "Foundation/SQLiteDatabase.h"

namespace vb {

class SearchStatement {
 public:
  // `now` is the moment the filter's "in the last N days" counts back from. Throws
  // SearchError when a text is too long or holds a NUL, or the filter is too large.
  static SearchStatement build(const SearchQuery& query, bool supportsFTS, bool supportsHeaderIndex, Date now);

  // How the newest-first page over free text finds its hits: walking the date index from
  // the newest message stops after one page, which is fast when the text is common; when it
  // is rare the walk passes nearly every message, and sorting the few hits is faster.
  enum class PageOrder { walkDateIndex, sortMatches };

  // The page: every column of m plus "rank" (bm25 when ordered by relevance, else 0.0),
  // in the query's order, ending in "LIMIT ? OFFSET ?". `order` matters only where the
  // statement offers both.
  std::string pageSQL(PageOrder order = PageOrder::walkDateIndex) const;
  // Whether the page may be sorted instead of walking the date index.
  bool offersPageOrders() const { return fullTextExpression_.has_value(); }
  // Where it may: a statement counting the free text's hits in the full-text index alone,
  // at most `bound` (column "n"), with its values.
  std::pair<std::string, SQLParameters> fullTextHitsProbe(std::int64_t bound) const;
  SQLParameters pageParameters(std::int64_t limit, std::int64_t offset) const;
  // One row with the column "n": the number of matches, at most SearchResult::countCap.
  std::string countSQL() const;
  // Every match, every column of m, in the query's order, without LIMIT.
  std::string exportSQL() const;
  // The values of countSQL and exportSQL: the mailbox join's first, then the conditions'.
  const SQLParameters& parameters() const { return parameters_; }
  // The free text is matched in message_fts.
  bool usesFullText() const { return usesFullText_; }

 private:
  SearchStatement() = default;
  std::string selectHead() const;  // "SELECT " and the distinct keyword
  std::string body(bool ordered, PageOrder order = PageOrder::walkDateIndex) const;  // FROM, joins and WHERE

  SQLFragment from_;
  SQLFragment joins_;
  SQLFragment conditions_;
  SQLFragment orderBy_;
  bool distinct_ = false;
  bool usesFullText_ = false;
  bool walksDateIndex_ = false;  // newest first: the page walks idx_message_sent
  bool ranked_ = false;  // ordered by relevance: the page's "rank" is bm25
  std::optional<std::string> fullTextExpression_;  // the free text's match, ANDed with the rest
  SQLParameters parameters_;
};

}  // namespace vb
