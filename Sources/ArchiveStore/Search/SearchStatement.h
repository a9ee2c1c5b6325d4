#pragma once
// A SearchQuery as SQL over the catalog: the statement of one page of hits, the capped
// count, and the unpaged statement exports walk, with the values bound to their
// placeholders in order. Conditions for the query's own fields, the FTS5 match of its free
// text (a LIKE fallback over subject, participants and snippet without the index) and the
// compiled filter tree are joined with AND. The search itself runs these on the catalog.
#include <cstdint>
#include <string>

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

  // The page: every column of m plus "rank" (bm25 when ordered by relevance, else 0.0),
  // in the query's order, ending in "LIMIT ? OFFSET ?".
  std::string pageSQL() const;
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
  std::string body(bool ordered) const;  // FROM, joins and WHERE

  SQLFragment from_;
  SQLFragment joins_;
  SQLFragment conditions_;
  SQLFragment orderBy_;
  bool distinct_ = false;
  bool usesFullText_ = false;
  bool walksDateIndex_ = false;  // newest first: the page walks idx_message_sent
  bool ranked_ = false;  // ordered by relevance: the page's "rank" is bm25
  SQLParameters parameters_;
};

}  // namespace vb
