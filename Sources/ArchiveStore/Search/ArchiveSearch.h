#pragma once
// Searching one open archive: a SearchQuery becomes one statement over the catalog (see
// SearchStatement), which is run for a page of hits and for the capped count of matches;
// a recorded, non-empty search is journalled as "search.performed". Searching changes
// nothing in the catalog and takes none of the archive's locks: the statements run on the
// catalog connection's own serialised queue, the journal serialises its appends.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ArchiveStore/Search/SearchQuery.h"
#include "Foundation/CancellationToken.h"
#include "Foundation/SQLiteDatabase.h"

namespace vb {

class Catalog;
class MailArchive;
class SearchStatement;

class ArchiveSearch {
 public:
  // Reads the archive's own catalog connection.
  explicit ArchiveSearch(MailArchive& archive);
  // Reads `catalog`, a connection of the archive's catalog of its own (ArchiveReader), so
  // that searching neither waits for the archive's writes nor sees them before they commit.
  ArchiveSearch(MailArchive& archive, const Catalog& catalog) : archive_(archive), catalog_(catalog) {}

  // How long a search may run before it is stopped, unless its caller says otherwise.
  static constexpr std::chrono::milliseconds defaultTimeLimit{10'000};

  // One page of the query's hits in its order, the number of matches up to
  // SearchResult::countCap, and whether the free text went through the full-text index.
  // Throws SearchError for a text or filter beyond SearchLimits or a negative page size or
  // offset, the catalog's SQLiteError (a busy or damaged catalog), and OperationCancelled
  // when `cancel` is cancelled or `timeLimit` passes while its statements run (nothing is
  // journalled then). A journal that cannot be written does not fail the search.
  //
  // With `Counting::later` only the page is read, so that a window can show it before the
  // count is known: totalMatches is then the page's own length, exact only when the page
  // starting at the first match came back short, and nothing is journalled; count() gives
  // the rest.
  enum class Counting { withPage, later };
  SearchResult search(const SearchQuery& query, const CancellationToken& cancel = {},
                      std::chrono::milliseconds timeLimit = defaultTimeLimit, Counting counting = Counting::withPage);
  // The capped count of the query's matches and whether it is exact; journals a recorded
  // search like search does. Throws like search.
  struct Count {
    std::int64_t total = 0;
    bool isExact = true;
  };
  Count count(const SearchQuery& query, const CancellationToken& cancel = {},
              std::chrono::milliseconds timeLimit = defaultTimeLimit);
  // The typed text read by SearchQueryParser::parse, with this page and order. Throws like
  // parse and search.
  SearchResult search(std::string_view text, std::int64_t limit, std::int64_t offset, SearchQuery::Sort sort);

  // The query as SQL over what this catalog offers now: its full-text index, its index of
  // header rows and, while it holds every stored message, its index of fields. Throws
  // SearchError like SearchStatement::build.
  static SearchStatement statementFor(const Catalog& catalog, const SearchQuery& query);

  // The rows of the statement's page, in the faster of its orders (SearchStatement::PageOrder).
  // Throws the catalog's SQLiteError.
  static std::vector<Row> pageRows(const Catalog& catalog, const SearchStatement& statement, std::int64_t limit,
                                   std::int64_t offset);

  // The statement's count (SearchStatement::countSQL) in the cheaper of its orders, its
  // full-text matches in the form pages use. Throws the catalog's SQLiteError.
  static std::int64_t countRows(const Catalog& catalog, const SearchStatement& statement);

  // The FTS5 MATCH expression with each prefix term ("word"*) replaced by the index's terms
  // that begin with it, which match the same messages without FTS5 gathering every hit of
  // the prefix first; nothing when a prefix stands for more than a few terms or more than
  // one token (a prefix phrase). wholeTerms: no phrase of several tokens is left, whose
  // test for one message costs as much as finding all its hits. Throws the catalog's
  // SQLiteError.
  struct ListedExpression {
    std::string expression;
    bool wholeTerms = true;
  };
  static std::optional<ListedExpression> prefixesListed(const Catalog& catalog, const std::string& expression);

  // The unpaged statement over every column of "m", in the query's order, with its values:
  // exports and reviews walk every match with it. Writes no journal entry. Throws
  // SearchError like search.
  struct Statement {
    std::string sql;
    SQLParameters params;
  };
  Statement exportQuery(const SearchQuery& query) const;

  // What the query's words cannot find in the full-text index as it stands
  // (SearchResult::indexGap): for those who walk the matches of exportQuery or matchingIDs
  // and show what they did with them. Throws SearchError like search.
  SearchIndexGap indexGap(const SearchQuery& query) const;

  // The ids of every match of the query, in its order, read through the unpaged statement
  // without holding the rows; journalled like a search with the number of ids. Throws
  // SearchError like search and the catalog's SQLiteError.
  std::vector<std::int64_t> matchingIDs(const SearchQuery& query);

  // The ids of every unerased message the filter tree selects, ascending; none when the
  // tree has no usable rule. Throws SearchError for a filter beyond SearchLimits and the
  // catalog's SQLiteError.
  std::vector<std::int64_t> messageIDs(const FilterNode& matching) const;

 private:
  // Puts each of the statement's full-text matches among `values` (its page's or its
  // count's) in prefixesListed's form where it has one. freeText: the free text's listed
  // form; wholeTerms: every match was listed as whole terms.
  struct ListedValues {
    std::optional<ListedExpression> freeText;
    bool wholeTerms = true;
  };
  static ListedValues listPrefixes(const Catalog& catalog, const SearchStatement& statement, SQLParameters& values);
  // The page found by walking only the newest messages and asking the index about each
  // (SearchStatement::PageOrder::probeNewest), when the statement offers it, every
  // full-text match is of whole common terms and the newest messages hold a full page.
  static std::optional<std::vector<Row>> pageAmongNewest(const Catalog& catalog, const SearchStatement& statement,
                                                         const SQLParameters& values, bool wholeTerms,
                                                         std::int64_t messages, std::int64_t limit,
                                                         std::int64_t offset);
  // The number of the free text's hits, counted up to one beyond `bound` once known.
  struct TextHits {
    std::int64_t bound = 0;
    std::optional<std::int64_t> counted;
  };
  // The page of a free text alone found among its hits in the newest messages only
  // (SearchStatement::PageOrder::givenHits), when the newest messages hold a full page and
  // their ids fall into a few runs or the text is of whole terms with at most
  // `textHits.bound` hits; `text` is the free text's, prefixes listed. Sets
  // `textHits.counted` when it gathered the hits.
  static std::optional<std::vector<Row>> pageAmongNewestHits(const Catalog& catalog, const SearchStatement& statement,
                                                             const SQLParameters& values, const ListedExpression& text,
                                                             std::int64_t messages, std::int64_t limit,
                                                             std::int64_t offset, TextHits& textHits);
  // The page of a statement with a fieldIndex found among the newest messages only, walking
  // that index (SearchStatement::PageOrder::walkFieldIndex), when the catalog has it and the
  // newest messages hold a full page; `newestCandidates` are the newest of its field's
  // candidates (FieldCandidates::ids), which tell that without asking the index again when
  // they are a page or more.
  static std::optional<std::vector<Row>> pageAmongNewestFields(const Catalog& catalog,
                                                               const SearchStatement& statement,
                                                               const SQLParameters& values,
                                                               const std::vector<std::int64_t>& newestCandidates,
                                                               std::int64_t messages, std::int64_t limit,
                                                               std::int64_t offset);
  // The candidates the index of fields names for the statement's fields (fieldCandidates),
  // listed up to one beyond a bound. fewOf: a field for which the index names at most that
  // many, for its value or for one run of three of it; ids are those, which hold every
  // message the field's value is in. Without such a field, ids are bound + 1 candidates of
  // the first field, the newest where `newest` is asked (which costs a little more).
  struct FieldCandidates {
    std::optional<std::size_t> fewOf;
    std::vector<std::int64_t> ids;
  };
  static FieldCandidates fieldCandidatesListed(const Catalog& catalog, const SearchStatement& statement,
                                               std::int64_t bound, bool newest);
  // Whether the catalog has the index `name`.
  static bool hasIndex(const Catalog& catalog, const std::string& name);
  // Whether the MATCH `expression` asks for two or more parts all at once (joined by AND),
  // each of them in more than `bound` messages.
  static bool eachPartCommon(const Catalog& catalog, const std::string& expression, std::int64_t bound);
  // Whether the plan of `sql` reads the messages "m" only through a covering index.
  static bool readsMessagesOnlyThroughAnIndex(const Catalog& catalog, const std::string& sql,
                                              const SQLParameters& values);
  // The number of messages not erased among the hits of the MATCH `expression`, at most
  // SearchResult::countCap; `highestID` is the highest message id.
  static std::int64_t countUnerasedHits(const Catalog& catalog, const std::string& expression,
                                        std::int64_t highestID);
  Count countMatches(const SearchStatement& statement, const CancellationToken& cancel,
                     std::chrono::milliseconds timeLimit) const;
  void journal(const SearchQuery& query, std::int64_t hits);

  MailArchive& archive_;
  const Catalog& catalog_;
};

}  // namespace vb
