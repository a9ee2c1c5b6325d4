#include "ArchiveStore/Search/SearchStatement.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "ArchiveStore/Search/FilterCompiler.h"
#include "ArchiveStore/Search/SearchQueryParser.h"
#include "ArchiveStore/Search/SearchValues.h"
#include "Foundation/Unicode.h"

namespace vb {

namespace {

using Sort = SearchQuery::Sort;

constexpr SQLText fullTextRank = "bm25(message_fts, 8.0, 4.0, 1.0, 3.0)";
using FilterCompiler::fullTextHits;
using FilterCompiler::fullTextProbe;
constexpr SQLText unerased = "m.erased = 0";
// The ids as a JSON array: one value, so that the statement stays the same for any number.
constexpr SQLText givenHits = "m.id IN (SELECT value FROM json_each(?))";
// The messages from the newest down to the one at the offset "?" in the page's order, ties
// on the date broken by the id as the page breaks them. SQLite walks the date index down to
// that message and no further; there is none beyond the last message, nor when it has no
// date, and then nothing is walked at all.
constexpr SQLText amongNewest =
    "(m.sent_at, m.id) >= (SELECT sent_at, id FROM message INDEXED BY idx_message_sent"
    " ORDER BY sent_at DESC NULLS LAST, id DESC LIMIT 1 OFFSET ?)";
// fieldHits where the field's own test is asked of every message walked: true for every
// message (the MATCH text is never NULL), its value still bound where it stood.
constexpr SQLText everyMessageAsked = "(? IS NOT NULL)";

using Anchor = GermanFolding::SpellingPattern::Anchor;

// Where in the values of `sql` the placeholders that follow `preceding` stand. Every value
// binds to a "?" of the text, in order; the text is this program's own, whose quoted
// literals are skipped all the same.
std::vector<std::size_t> placeholdersAfter(std::string_view sql, std::string_view preceding) {
  std::vector<std::size_t> positions;
  std::size_t placeholder = 0;
  bool inLiteral = false;
  for (std::size_t i = 0; i < sql.size(); ++i) {
    if (sql[i] == '\'') inLiteral = !inLiteral;
    if (inLiteral || sql[i] != '?') continue;
    if (i >= preceding.size() && sql.substr(i - preceding.size(), preceding.size()) == preceding)
      positions.push_back(placeholder);
    ++placeholder;
  }
  return positions;
}

// The ids as a JSON array (a list of givenHits).
std::string idArray(const std::vector<std::int64_t>& ids) {
  std::string array = "[";
  for (const std::int64_t id : ids) (array += array.size() > 1 ? "," : "") += std::to_string(id);
  return array + "]";
}

// `sql` with the `field`th of the statement's own narrowed fields asked of given ids
// (givenHits) in place of the index of fields; they ask that index before any rule of the
// filter does.
std::string withGivenCandidates(std::string sql, std::size_t field) {
  const std::string_view hits = FilterCompiler::fieldHits.view();
  std::size_t at = sql.find(hits);
  for (std::size_t f = 0; f < field && at != std::string::npos; ++f) at = sql.find(hits, at + hits.size());
  if (at != std::string::npos) sql.replace(at, hits.size(), givenHits.view());
  return sql;
}

constexpr std::string_view fieldMatch = "message_field_fts MATCH ";

// The column holds the typed text by the spelling rule, case and marks folded.
SQLFragment holds(SQLText column) { return FilterCompiler::spellingMatch(column, Anchor::anywhere); }

// Either column holds it: the typed text is bound twice.
SQLFragment eitherHolds(SQLText first, SQLText second) {
  SQLFragment fragment(SQLText("("));
  fragment += holds(first);
  fragment += " OR ";
  fragment += holds(second);
  return fragment += ")";
}

// Whether a rule of the tree looks for words in the whole text, which the full-text index
// answers where it can be used.
bool asksForText(const FilterNode& node) {
  if (const FilterCondition* rule = node.rule()) return rule->field == FilterField::anyText;
  const std::vector<FilterNode>& children = node.group()->children;
  return std::any_of(children.begin(), children.end(), asksForText);
}

class Conditions {
 public:
  explicit Conditions(SQLParameters& params) : params_(params) {}

  void add(SQLText condition) {
    if (!text_.empty()) text_ += " AND ";
    text_ += condition;
  }
  void add(const SQLFragment& condition) {
    if (!text_.empty()) text_ += " AND ";
    text_ += condition;
  }
  template <typename... Values>
  void add(SQLText condition, Values&&... values) {
    add(condition);
    (params_.emplace_back(std::forward<Values>(values)), ...);
  }
  template <typename... Values>
  void add(const SQLFragment& condition, Values&&... values) {
    add(condition);
    (params_.emplace_back(std::forward<Values>(values)), ...);
  }
  // The conditions joined with AND, without "WHERE".
  const SQLFragment& text() const { return text_; }

 private:
  SQLParameters& params_;
  SQLFragment text_;
};

// Every order ends in the message id: rows that tie on the sort key would otherwise come
// back in whatever order SQLite's sorter leaves them, and a page could repeat or skip a
// message that the previous page showed.
SQLText orderClause(Sort sort, bool inOneFolder, bool fullText) {
  switch (sort) {
    case Sort::dateDescending:
      return inOneFolder ? SQLText("ORDER BY mf.sent_at DESC NULLS LAST, mf.message_id DESC")
                         : SQLText("ORDER BY m.sent_at DESC NULLS LAST, m.id DESC");
    case Sort::dateAscending:
      return inOneFolder ? SQLText("ORDER BY mf.sent_at ASC NULLS LAST, mf.message_id ASC")
                         : SQLText("ORDER BY m.sent_at ASC NULLS LAST, m.id ASC");
    case Sort::sizeDescending: return "ORDER BY m.size DESC, m.id DESC";
    case Sort::relevance:
      return fullText ? SQLText("ORDER BY bm25(message_fts, 8.0, 4.0, 1.0, 3.0) ASC, m.id DESC")
                      : SQLText("ORDER BY m.sent_at DESC, m.id DESC");
    case Sort::subject: return "ORDER BY m.subject_norm COLLATE NOCASE ASC, m.id DESC";
    case Sort::sender: return "ORDER BY m.from_addr COLLATE NOCASE ASC, m.id DESC";
    case Sort::recipient: return "ORDER BY m.to_addrs COLLATE NOCASE ASC, m.sent_at DESC, m.id DESC";
    case Sort::mailbox:
      return inOneFolder ? SQLText("ORDER BY mf.sent_at DESC NULLS LAST, mf.message_id DESC")
                         : SQLText("ORDER BY (SELECT MIN(f.path) FROM message_folder mf2\n"
                                   "            JOIN folder f ON f.id = mf2.folder_id\n"
                                   "           WHERE mf2.message_id = m.id AND mf2.removed_at IS NULL)\n"
                                   "         COLLATE NOCASE ASC NULLS LAST, m.sent_at DESC, m.id DESC");
    case Sort::attachmentCount: return "ORDER BY m.attachment_count DESC, m.size DESC, m.id DESC";
  }
  return "ORDER BY m.sent_at DESC NULLS LAST, m.id DESC";
}

}  // namespace

SearchStatement SearchStatement::build(const SearchQuery& query, bool supportsFTS, bool supportsHeaderIndex,
                                       Date now, bool supportsFieldIndex) {
  SearchStatement s;
  SQLParameters conditionParameters;
  Conditions where(conditionParameters);
  // A field typed as key:value holds the value (bound once per column tested), among the
  // messages the index of fields names for it where it can tell. `covering`: the index
  // that holds the field's columns newest first.
  std::string onlyField, onlyFieldIndex;  // the last narrowed field's condition and its index
  // A quoted value: each column holds it by the spelling rule or as words side by side,
  // among every message (its words may stand apart where the runs of the typed text do not).
  const auto phraseHolds = [&](std::initializer_list<SQLText> columns, const std::string& phrase) {
    SQLFragment test(SQLText("("));
    bool first = true;
    for (SQLText column : columns) {
      if (!std::exchange(first, false)) test += " OR ";
      test += FilterCompiler::phraseOrSpelling(column, phrase, conditionParameters);
    }
    where.add(test += ")");
  };
  const auto phraseOf = [](const std::optional<std::string>& value) {
    return value ? FilterCompiler::quotedPhrase(*value) : std::nullopt;
  };
  const auto fieldHolds = [&](std::string_view indexed, const SQLFragment& test, const std::string& typed,
                              int columns, std::string_view covering) {
    std::optional<std::string> candidates;
    if (supportsFieldIndex) candidates = FilterCompiler::fieldCandidates(typed, indexed);
    if (candidates) {
      SQLFragment narrowed(SQLText("("));
      narrowed += FilterCompiler::fieldHits;
      narrowed += " AND ";
      narrowed += test;
      narrowed += ")";
      s.fieldCandidates_.push_back(*candidates);
      onlyField = narrowed.text();
      onlyFieldIndex = covering;
      where.add(narrowed, std::move(*candidates));
    } else {
      where.add(test);
    }
    for (int i = 0; i < columns; ++i) conditionParameters.emplace_back(typed);
  };

  // Newest first over the whole archive, the usual page, walks the date index from the
  // newest message and tests each against the conditions, so that it stops after one page;
  // left to itself SQLite collects and sorts every match first, which costs as much as a
  // common word has hits. Conditions that name their messages find them faster by their
  // own index, and a mailbox's page walks that mailbox's rows.
  s.walksDateIndex_ = query.sort == Sort::dateDescending && !query.folderID && !query.folder && !query.accountID &&
                      !query.messageIDs && !query.digest;
  s.from_ = SQLFragment(SQLText("FROM message m"));
  if (query.text && !searchvalue::trimmedSpace(*query.text).empty()) {
    std::optional<std::string> expression;
    if (supportsFTS) expression = SearchQueryParser::ftsExpression(*query.text);
    if (expression && query.sort == Sort::relevance) {
      // Only a join with the full-text table can rank its hits.
      s.from_ = SQLFragment(SQLText("FROM message_fts JOIN message m ON m.id = message_fts.rowid"));
      where.add("message_fts MATCH ?", std::move(*expression));
      s.usesFullText_ = true;
      s.ranked_ = true;
    } else if (expression && s.walksDateIndex_) {
      // The first condition, added in the form the page asks for: its value comes first.
      s.fullTextExpression_ = *expression;
      conditionParameters.emplace_back(std::move(*expression));
      s.usesFullText_ = true;
    } else if (expression) {
      where.add(fullTextHits, std::move(*expression));
      s.usesFullText_ = true;
    } else {
      SQLFragment anywhere(SQLText("("));
      anywhere += holds("m.subject");
      anywhere += " OR ";
      anywhere += holds("m.participants");
      anywhere += " OR ";
      anywhere += holds("m.snippet");
      anywhere += ")";
      const std::string typed = searchvalue::searchable(*query.text);
      where.add(anywhere, typed, typed, typed);
      s.wordsWithoutIndex_ = !supportsFTS;
    }
  }

  bool joinedFolders = false;
  if (query.folderID) {
    s.joins_ += " JOIN message_folder mf ON mf.message_id = m.id AND mf.folder_id = ?";
    s.parameters_.emplace_back(*query.folderID);
    where.add("mf.removed_at IS NULL");
    // The account is the folder's: join it when both are asked for.
    if (query.accountID) {
      s.joins_ += " JOIN folder fo ON fo.id = mf.folder_id";
      joinedFolders = true;
    }
  } else if (query.folder || query.accountID) {
    s.joins_ += " JOIN message_folder mf ON mf.message_id = m.id JOIN folder fo ON fo.id = mf.folder_id";
    joinedFolders = true;
    if (const std::optional<std::string> phrase = phraseOf(query.folder))
      phraseHolds({"fo.path"}, *phrase);
    else if (query.folder)
      where.add(holds("fo.path"), searchvalue::searchable(*query.folder));
  }
  if (query.accountID && joinedFolders) where.add("fo.account_id = ?", *query.accountID);
  // Fields typed as key:value hold the value by the spelling rule: from:mueller finds
  // "Müller", subject:grüße finds "GRUESSE".
  // A quoted value also finds its words side by side: subject:"budget final" finds "Re:
  // Budget, final version".
  if (const std::optional<std::string> phrase = phraseOf(query.subject))
    phraseHolds({"m.subject"}, *phrase);
  else if (query.subject)
    fieldHolds("subject", holds("m.subject"), searchvalue::searchable(*query.subject), 1, "idx_message_subject_sent");
  if (const std::optional<std::string> phrase = phraseOf(query.from))
    phraseHolds({"m.from_addr", "m.from_name"}, *phrase);
  else if (query.from)
    fieldHolds("from_addr from_name", eitherHolds("m.from_addr", "m.from_name"), searchvalue::searchable(*query.from),
               2, "idx_message_from_sent");
  if (const std::optional<std::string> phrase = phraseOf(query.recipient))
    phraseHolds({"m.to_addrs", "m.cc_addrs"}, *phrase);
  else if (query.recipient)
    fieldHolds("to_addrs cc_addrs", eitherHolds("m.to_addrs", "m.cc_addrs"), searchvalue::searchable(*query.recipient),
               2, "idx_message_recipients_sent");
  // The participants are too long to be worth an index of their own.
  if (const std::optional<std::string> phrase = phraseOf(query.participant))
    phraseHolds({"m.participants"}, *phrase);
  else if (query.participant)
    fieldHolds("participants", holds("m.participants"), searchvalue::searchable(*query.participant), 1, "");
  if (query.dateFrom) where.add("m.sent_at >= ?", *query.dateFrom);
  if (query.dateTo) where.add("m.sent_at < ?", *query.dateTo);
  if (query.hasAttachment) where.add(*query.hasAttachment ? SQLText("m.has_attachments = 1") : SQLText("m.has_attachments = 0"));
  if (const std::optional<std::string> phrase = phraseOf(query.filename)) {
    SQLFragment named(SQLText("EXISTS (SELECT 1 FROM attachment a WHERE a.message_id = m.id AND "));
    named += FilterCompiler::phraseOrSpelling("a.filename", *phrase, conditionParameters);
    where.add(named += ")");
  } else if (query.filename) {
    SQLFragment named(SQLText("EXISTS (SELECT 1 FROM attachment a WHERE a.message_id = m.id AND "));
    named += holds("a.filename");
    where.add(named += ")", searchvalue::searchable(*query.filename));
  }
  if (query.minSize) where.add("m.size >= ?", *query.minSize);
  if (query.maxSize) where.add("m.size <= ?", *query.maxSize);
  if (query.digest) {
    const std::string digest = unicode::lowercased(unicode::repairUTF8(*query.digest));
    if (digest.size() == 64)
      where.add("m.sha256 = ?", digest);
    else if (!digest.empty())
      where.add("(m.sha256 >= ? AND m.sha256 < ?)", digest, digest + "g");
  }
  if (query.retentionClass) where.add("m.retention_class = ?", unicode::repairUTF8(*query.retentionClass));
  if (query.onLegalHold == true)
    where.add("EXISTS (SELECT 1 FROM message_hold mh JOIN hold h ON h.id = mh.hold_id "
              "WHERE mh.message_id = m.id AND h.released_at IS NULL)");
  if (query.expiringBefore) where.add("m.expires_at IS NOT NULL AND m.expires_at <= ?", *query.expiringBefore);
  if (query.messageIDs) {
    if (query.messageIDs->empty()) {
      where.add("0");
    } else {
      SQLFragment list(SQLText("m.id IN ("));
      for (std::size_t i = 0; i < query.messageIDs->size(); ++i) {
        if (i) list += ",";
        list.appendInteger((*query.messageIDs)[i]);
      }
      where.add(list += ")");
    }
  }
  if (!query.includeErased) where.add(unerased);
  if (query.filter) {
    std::optional<SQLFragment> compiled;
    const std::optional<FilterNode> pruned = query.filter->pruned();
    if (pruned)
      compiled = FilterCompiler::emitFragment(*pruned, conditionParameters, supportsFTS, supportsHeaderIndex, now,
                                              supportsFieldIndex);
    if (compiled) {
      where.add(*compiled);
      // The filter's SQL is made of this program's own literals only, so the table's name
      // stands there only where a free-text term of the boolean language is matched in it.
      if (compiled->text().find("message_fts") != std::string::npos) {
        s.usesFullText_ = true;
        s.filterMatchesFullText_ = true;
      } else if (!supportsFTS && asksForText(*pruned)) {
        s.wordsWithoutIndex_ = true;
      }
    } else if (query.filter->ruleCount() >= 1) {
      where.add("0");  // rules were given, none can be used: match nothing rather than everything
    }
  }

  s.conditions_ = where.text();
  const std::string& conditions = s.conditions_.text();
  if (s.fieldCandidates_.size() == 1 && s.joins_.empty() &&
      (conditions == onlyField || conditions == onlyField + " AND " + std::string(unerased.view())))
    s.fieldIndex_ = onlyFieldIndex;
  s.parameters_.insert(s.parameters_.end(), conditionParameters.begin(), conditionParameters.end());
  s.distinct_ = !query.folderID && !s.joins_.empty();
  s.orderBy_ = SQLFragment(orderClause(query.sort, query.folderID.has_value(), s.ranked_));
  return s;
}

std::string SearchStatement::selectHead() const { return distinct_ ? "SELECT DISTINCT " : "SELECT "; }

std::string SearchStatement::body(bool ordered, PageOrder order) const {
  // A count has no order to keep: it reads the table in its own order, not the date index's.
  // Sorting the matches must keep SQLite off the date index too, which it prefers for the
  // ORDER BY; the full-text hits are still looked up by rowid.
  const bool walkFieldIndex = ordered && order == PageOrder::walkFieldIndex && offersWalkingFieldIndex();
  std::string hint;
  if (walkFieldIndex)
    hint = " INDEXED BY " + fieldIndex_;
  else if (ordered && walksDateIndex_)
    hint = order == PageOrder::sortMatches && (fullTextExpression_ || !fieldCandidates_.empty())
               ? " NOT INDEXED"
               : " INDEXED BY idx_message_sent";
  const bool probeNewest = ordered && order == PageOrder::probeNewest && offersProbingNewest();
  SQLFragment fullText;
  if (fullTextExpression_) {
    if (ordered && order == PageOrder::givenHits)
      fullText = SQLFragment(givenHits);
    else
      fullText = SQLFragment(ordered && (order == PageOrder::probeEachCandidate || probeNewest) ? fullTextProbe
                                                                                                 : fullTextHits);
  }
  SQLFragment where;
  if (!fullText.empty()) (where += " WHERE ") += fullText;
  if (!conditions_.empty()) (where += fullText.empty() ? SQLText(" WHERE ") : SQLText(" AND ")) += conditions_;
  if (probeNewest || walkFieldIndex) (where += where.empty() ? SQLText(" WHERE ") : SQLText(" AND ")) += amongNewest;
  std::string sql = from_.text() + hint + joins_.text() + where.text();
  if (walkFieldIndex) {
    // The text is this program's own: the one narrowed field's candidates stand there once.
    const std::string_view hits = FilterCompiler::fieldHits.view();
    sql.replace(sql.find(hits), hits.size(), everyMessageAsked.view());
    // The field's index is ordered by the date and the id, as the page is: the message at
    // the offset is found there directly, where the date index alone sorts the messages of
    // each date by id on the way.
    constexpr std::string_view byDate = "FROM message INDEXED BY idx_message_sent";
    sql.replace(sql.find(byDate), byDate.size(), "FROM message INDEXED BY " + fieldIndex_);
  }
  // The boolean language's matches are probed too.
  return probeNewest ? FilterCompiler::probingEachMessage(std::move(sql)) : sql;
}

std::string SearchStatement::pageSQL(PageOrder order) const {
  const std::string rank = ranked_ ? ", " + std::string(fullTextRank.view()) + " AS rank" : ", 0.0 AS rank";
  return selectHead() + "m.*" + rank + " " + body(true, order) + " " + orderBy_.text() + " LIMIT ? OFFSET ?";
}

std::pair<std::string, SQLParameters> SearchStatement::fullTextHitsProbe(const std::string& expression,
                                                                        std::int64_t bound) {
  return {"SELECT COUNT(*) AS n FROM (SELECT rowid FROM message_fts WHERE message_fts MATCH ? LIMIT ?)",
          SQLParameters{expression, bound}};
}

std::pair<std::string, SQLParameters> SearchStatement::fieldCandidatesProbe(const std::string& match,
                                                                           std::int64_t bound, std::int64_t afterID) {
  return {"SELECT COUNT(*) AS n FROM (SELECT rowid FROM message_field_fts WHERE message_field_fts MATCH ? "
          "AND rowid > ? LIMIT ?)",
          SQLParameters{match, afterID, bound}};
}

std::vector<std::size_t> SearchStatement::fullTextValuePositions() const {
  if (ranked_) return {};
  return placeholdersAfter(pageSQL(), "message_fts MATCH ");
}

std::pair<std::string, SQLParameters> SearchStatement::fieldCandidatesList(const std::string& match, std::int64_t bound,
                                                                          bool newest) {
  // The index reads its lists backwards at some cost: only when the newest are asked for.
  return {newest ? "SELECT group_concat(rowid) AS ids FROM (SELECT rowid FROM message_field_fts WHERE "
                   "message_field_fts MATCH ? ORDER BY rowid DESC LIMIT ?)"
                 : "SELECT group_concat(rowid) AS ids FROM (SELECT rowid FROM message_field_fts WHERE "
                   "message_field_fts MATCH ? LIMIT ?)",
          SQLParameters{match, bound}};
}

std::string SearchStatement::givenCandidatesPageSQL(std::size_t field) const {
  return withGivenCandidates(pageSQL(PageOrder::sortMatches), field);
}

std::string SearchStatement::givenCandidatesCountSQL(std::size_t field) const {
  return withGivenCandidates(countSQL(), field);
}

SQLParameters SearchStatement::givenCandidatesParameters(SQLParameters values, std::size_t field,
                                                         const std::vector<std::int64_t>& ids) const {
  // As in withGivenCandidates, the statement's own fields come before the filter's.
  values.at(placeholdersAfter(pageSQL(), fieldMatch).at(field)) = SQLBindable(idArray(ids));
  return values;
}

SQLParameters SearchStatement::amongNewestParameters(SQLParameters values, std::int64_t newest) {
  values.insert(values.end() - 2, SQLBindable(std::max<std::int64_t>(newest, 1) - 1));
  return values;
}

SQLParameters SearchStatement::givenHitsParameters(SQLParameters values, const std::vector<std::int64_t>& hits) {
  values.at(0) = SQLBindable(idArray(hits));
  return values;
}

SQLParameters SearchStatement::pageParameters(std::int64_t limit, std::int64_t offset) const {
  SQLParameters params = parameters_;
  params.emplace_back(limit);
  params.emplace_back(offset);
  return params;
}

bool SearchStatement::asksOnlyErasureOfTextHits() const {
  return fullTextExpression_ && joins_.empty() && conditions_.text() == unerased.view();
}

std::string SearchStatement::countSQL(CountOrder order) const {
  std::string sql = "SELECT COUNT(*) AS n FROM (\n    " + selectHead() + "m.id " + body(false) + " LIMIT " +
                    std::to_string(SearchResult::countCap) + "\n)";
  if (order != CountOrder::lookUpHits) {
    // The unary "+" keeps SQLite from looking the hits up by rowid. The text is this
    // program's own: every full-text match of the free text and of the boolean language's
    // terms begins so, and every match in the index of fields.
    const std::string_view hits = order == CountOrder::scanFieldIndex
                                      ? std::string_view("m.id IN (SELECT rowid FROM message_field_fts WHERE")
                                      : std::string_view("m.id IN (SELECT rowid FROM message_fts WHERE");
    for (std::size_t at = sql.find(hits); at != std::string::npos; at = sql.find(hits, at + hits.size()))
      if (at == 0 || sql[at - 1] != '+') sql.insert(at++, 1, '+');
  }
  // SQLite would rather walk a partial index of the messages not erased, row by row.
  if ((order == CountOrder::scanFieldIndex || order == CountOrder::testFieldIndex) && !fieldIndex_.empty()) {
    constexpr std::string_view table = "FROM message m";
    sql.insert(sql.find(table) + table.size(), " INDEXED BY " + fieldIndex_);
  }
  if (order == CountOrder::testFieldIndex && !fieldIndex_.empty()) {
    // The text is this program's own: the one narrowed field's candidates stand there once.
    const std::string_view hits = FilterCompiler::fieldHits.view();
    sql.replace(sql.find(hits), hits.size(), everyMessageAsked.view());
  }
  if (order == CountOrder::scanIndex) {
    // The same truth for every row, never NULL: both columns are NOT NULL.
    const std::string_view byColumn = unerased.view();
    constexpr std::string_view byID = "+m.id IN (SELECT id FROM message WHERE erased = 0)";
    std::size_t at = 0;
    while ((at = sql.find(byColumn, at)) != std::string::npos) {
      const char before = at == 0 ? ' ' : sql[at - 1];
      if (std::isalnum(static_cast<unsigned char>(before)) || before == '_' || before == '.') {
        at += byColumn.size();
        continue;
      }
      sql.replace(at, byColumn.size(), byID);
      at += byID.size();
    }
  }
  return sql;
}

std::string SearchStatement::exportSQL() const { return selectHead() + "m.* " + body(true) + " " + orderBy_.text(); }

}  // namespace vb
