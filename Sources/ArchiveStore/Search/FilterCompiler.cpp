#include "ArchiveStore/Search/FilterCompiler.h"

#include <algorithm>
#include <cmath>

#include "ArchiveStore/Catalog/CJKBigrams.h"
#include "ArchiveStore/Search/SQLFragment.h"
#include "ArchiveStore/Search/SearchError.h"
#include "ArchiveStore/Search/SearchQueryParser.h"
#include "ArchiveStore/Search/SearchTokens.h"
#include "ArchiveStore/Search/SearchValues.h"
#include "Foundation/Unicode.h"
#include "MailFormats/Import/SourceMessage.h"

namespace vb {

namespace {

using F = FilterField;
using O = FilterOperator;
using Fragment = std::optional<SQLFragment>;

constexpr double secondsPerDay = 86400;

bool isNegating(O op) { return op == O::notContains || op == O::isNot; }

// "NOT " in front for the negating operators.
SQLFragment negatedIf(bool negate, SQLFragment fragment) {
  if (!negate) return fragment;
  SQLFragment result(SQLText("NOT "));
  result += fragment;
  return result;
}

// Keeps the parameter list as it was unless the step that created it succeeds.
class ParameterMark {
 public:
  explicit ParameterMark(SQLParameters& params) : params_(params), size_(params.size()) {}
  Fragment rollback() {
    params_.resize(size_, SQLBindable(std::nullopt));
    return std::nullopt;
  }

 private:
  SQLParameters& params_;
  std::size_t size_;
};

using Anchor = GermanFolding::SpellingPattern::Anchor;

// Human text compared with what was typed by the spelling rule, case and marks folded; a
// quoted value that it contains also as words side by side.
Fragment textComparison(SQLText column, const std::string& typed, O op, SQLParameters& params) {
  if (op == O::contains || op == O::notContains)
    if (const std::optional<std::string> phrase = FilterCompiler::quotedPhrase(typed))
      return FilterCompiler::phraseOrSpelling(column, *phrase, params);
  Anchor anchor;
  switch (op) {
    case O::contains:
    case O::notContains: anchor = Anchor::anywhere; break;
    case O::isEqual:
    case O::isNot: anchor = Anchor::whole; break;
    case O::beginsWith: anchor = Anchor::start; break;
    case O::endsWith: anchor = Anchor::end; break;
    default: return std::nullopt;
  }
  params.emplace_back(searchvalue::searchable(typed));
  return FilterCompiler::spellingMatch(column, anchor);
}

// An identifier (a Message-ID, a digest, a MIME type) compared as written, ASCII letters in
// any case.
Fragment identifierComparison(SQLText column, const std::string& typed, O op, SQLParameters& params) {
  SQLFragment fragment(column);
  switch (op) {
    case O::contains:
    case O::notContains:
      params.emplace_back("%" + searchvalue::likeEscaped(typed) + "%");
      break;
    case O::isEqual:
    case O::isNot:
      params.emplace_back(typed);
      return fragment += " = ? COLLATE NOCASE";
    case O::beginsWith: params.emplace_back(searchvalue::likeEscaped(typed) + "%"); break;
    case O::endsWith: params.emplace_back("%" + searchvalue::likeEscaped(typed)); break;
    default: return std::nullopt;
  }
  return fragment += " LIKE ? ESCAPE '\\'";
}

bool isIdentifier(F field) {
  return field == F::messageID || field == F::threadKey || field == F::digest || field == F::attachmentType;
}

// The message column a text field compares, as stored (the spelling test reads NULL as
// empty text) and with NULL read as "" (for the other comparisons).
struct MessageColumn {
  SQLText stored;
  SQLText orEmpty;
  std::string_view indexed = {};  // its column in the index of fields, if it has one
};
std::optional<MessageColumn> messageColumn(F field) {
  switch (field) {
    case F::subject: return MessageColumn{"m.subject", "IFNULL(m.subject, '')", "subject"};
    case F::from: return MessageColumn{"m.from_addr", "IFNULL(m.from_addr, '')", "from_addr"};
    case F::fromName: return MessageColumn{"m.from_name", "IFNULL(m.from_name, '')", "from_name"};
    case F::fromDomain: return MessageColumn{"m.from_domain", "IFNULL(m.from_domain, '')"};
    case F::recipient: return MessageColumn{"m.to_addrs", "IFNULL(m.to_addrs, '')", "to_addrs"};
    case F::cc: return MessageColumn{"m.cc_addrs", "IFNULL(m.cc_addrs, '')", "cc_addrs"};
    case F::participant: return MessageColumn{"m.participants", "IFNULL(m.participants, '')", "participants"};
    case F::messageID: return MessageColumn{"m.message_id", "IFNULL(m.message_id, '')"};
    case F::threadKey: return MessageColumn{"m.thread_key", "IFNULL(m.thread_key, '')"};
    case F::digest: return MessageColumn{"m.sha256", "IFNULL(m.sha256, '')"};
    default: return std::nullopt;
  }
}

// A flag as the membership rows store it: "seen", "Seen" and "\SEEN" are "\Seen"; other
// keywords stay as typed.
std::string canonicalFlag(std::string_view raw) {
  const std::string flag(searchvalue::trimmedBlanks(raw));
  if (std::optional<MessageFlag> f = messageFlagFromIMAP(flag)) return std::string(rawValue(*f));
  if (flag.starts_with('\\')) return flag;
  if (std::optional<MessageFlag> f = messageFlagFromIMAP("\\" + flag)) return std::string(rawValue(*f));
  return flag;
}

struct HeaderRule {
  std::string name;
  std::optional<std::string> value;
};

HeaderRule splitHeaderRule(std::string_view raw) {
  const std::size_t colon = raw.find(':');
  HeaderRule rule{unicode::lowercased(searchvalue::trimmedBlanks(raw.substr(0, colon))), std::nullopt};
  if (colon != std::string_view::npos) {
    std::string_view value = searchvalue::trimmedBlanks(raw.substr(colon + 1));
    if (!value.empty()) rule.value = std::string(value);
  }
  return rule;
}

// EXISTS over a related table with one comparison, "NOT EXISTS" for the negating operators.
Fragment existsWith(SQLText head, SQLText column, const std::string& raw, O op, SQLParameters& params,
                    bool identifier = false) {
  ParameterMark mark(params);
  Fragment cmp = identifier ? identifierComparison(column, raw, op, params) : textComparison(column, raw, op, params);
  if (!cmp) return mark.rollback();
  SQLFragment fragment(head);
  fragment += *cmp;
  fragment += ")";
  return negatedIf(isNegating(op), std::move(fragment));
}

// A text comparison of a column the index of fields holds, narrowed to the messages that
// index names where it can: its MATCH text bound before the comparison's value.
template <typename Comparison>
Fragment narrowedByFields(std::string_view indexed, const std::string& raw, O op, SQLParameters& params,
                          bool supportsFieldIndex, Comparison comparison) {
  const bool comparesText = op == O::contains || op == O::notContains || op == O::isEqual || op == O::isNot ||
                            op == O::beginsWith || op == O::endsWith;
  // A quoted value's words may stand apart from each other in the field, where the runs of
  // the text as typed are not.
  const bool phrase = (op == O::contains || op == O::notContains) && FilterCompiler::quotedPhrase(raw);
  std::optional<std::string> candidates;
  if (supportsFieldIndex && comparesText && !phrase && !indexed.empty())
    candidates = FilterCompiler::fieldCandidates(searchvalue::searchable(raw), indexed);
  if (!candidates) return comparison();
  ParameterMark mark(params);
  params.emplace_back(std::move(*candidates));
  Fragment cmp = comparison();
  if (!cmp) return mark.rollback();
  SQLFragment fragment(SQLText("("));
  fragment += FilterCompiler::fieldHits;
  fragment += " AND ";
  fragment += *cmp;
  return fragment += ")";
}

Fragment emitText(const FilterCondition& rule, const std::string& raw, SQLParameters& params, bool supportsFTS,
                  bool supportsHeaderIndex, bool supportsFieldIndex) {
  const bool negate = isNegating(rule.op);
  switch (rule.field) {
    case F::anyText: {
      if (supportsFTS) {
        if (std::optional<std::string> expression = SearchQueryParser::ftsExpression(raw)) {
          params.emplace_back(std::move(*expression));
          return negatedIf(negate, SQLFragment(FilterCompiler::fullTextHits));
        }
      }
      // A quoted phrase is looked for as written, without its quotes. A message without a
      // snippet still "does not contain" the text: the test reads NULL as empty text.
      const std::string text = searchvalue::searchable(searchtokens::unquote(raw));
      for (int i = 0; i < 3; ++i) params.emplace_back(text);
      SQLFragment fragment(SQLText("("));
      fragment += FilterCompiler::spellingMatch("m.subject", Anchor::anywhere);
      fragment += " OR ";
      fragment += FilterCompiler::spellingMatch("m.participants", Anchor::anywhere);
      fragment += " OR ";
      fragment += FilterCompiler::spellingMatch("m.snippet", Anchor::anywhere);
      fragment += ")";
      return negatedIf(negate, std::move(fragment));
    }
    case F::attachmentName:
      return existsWith("EXISTS (SELECT 1 FROM attachment a WHERE a.message_id = m.id AND ", "a.filename", raw,
                        rule.op, params);
    case F::attachmentType:
      return existsWith("EXISTS (SELECT 1 FROM attachment a WHERE a.message_id = m.id AND ", "a.mime_type", raw,
                        rule.op, params, true);
    case F::tag:
      return existsWith(
          "EXISTS (SELECT 1 FROM message_tag mt JOIN tag t ON t.id = mt.tag_id WHERE mt.message_id = m.id AND ",
          "t.name", raw, rule.op, params);
    case F::folder:
      return existsWith(
          "EXISTS (SELECT 1 FROM message_folder mf JOIN folder fo ON fo.id = mf.folder_id"
          " WHERE mf.message_id = m.id AND ",
          "fo.path", raw, rule.op, params);
    case F::account:
      return existsWith(
          "EXISTS (SELECT 1 FROM message_folder mf JOIN folder fo ON fo.id = mf.folder_id"
          " JOIN account ac ON ac.id = fo.account_id WHERE mf.message_id = m.id AND ",
          "ac.name", raw, rule.op, params);
    case F::flag: {
      params.emplace_back("% " + searchvalue::likeEscaped(canonicalFlag(raw)) + " %");
      return negatedIf(negate, SQLFragment(SQLText("EXISTS (SELECT 1 FROM message_folder mf WHERE mf.message_id = m.id "
                                                   "AND ' ' || mf.flags || ' ' LIKE ? ESCAPE '\\')")));
    }
    case F::header: {
      if (!supportsHeaderIndex) return std::nullopt;
      HeaderRule header = splitHeaderRule(raw);
      if (header.name.empty()) return std::nullopt;
      ParameterMark mark(params);
      params.emplace_back(header.name);
      SQLFragment fragment(SQLText("EXISTS (SELECT 1 FROM message_header mh WHERE mh.message_id = m.id AND mh.name = ?"));
      if (header.value) {
        Fragment cmp = textComparison("mh.value", *header.value, rule.op, params);
        if (!cmp) return mark.rollback();
        fragment += " AND ";
        fragment += *cmp;
      }
      fragment += ")";
      return negatedIf(negate, std::move(fragment));
    }
    default: break;
  }
  const std::optional<MessageColumn> column = messageColumn(rule.field);
  if (!column) return std::nullopt;
  if (Fragment cmp = isIdentifier(rule.field)
                         ? identifierComparison(column->orEmpty, raw, rule.op, params)
                         : narrowedByFields(column->indexed, raw, rule.op, params, supportsFieldIndex,
                                            [&] { return textComparison(column->stored, raw, rule.op, params); })) {
    if (!negate) return cmp;
    SQLFragment fragment(SQLText("NOT ("));
    fragment += *cmp;
    fragment += ")";
    return fragment;
  }
  SQLFragment fragment(column->orEmpty);
  if (rule.op == O::isNotEmpty) return fragment += " <> ''";
  if (rule.op == O::isEmpty) return fragment += " = ''";
  return std::nullopt;
}

Fragment emitDate(const FilterCondition& rule, const std::string& raw, SQLParameters& params, Date now) {
  SQLText column = rule.field == F::sentDate ? SQLText("m.sent_at")
                   : rule.field == F::ingestedDate ? SQLText("m.ingested_at")
                                                   : SQLText("m.expires_at");
  SQLFragment fragment;
  switch (rule.op) {
    case O::isEmpty: return (fragment += column) += " IS NULL";
    case O::isNotEmpty: return (fragment += column) += " IS NOT NULL";
    case O::before:
    case O::after:
    case O::onDate: {
      std::optional<Date> d = FilterValue::date(raw);
      if (!d) return std::nullopt;
      ((fragment += "(") += column) += " IS NOT NULL AND ";
      fragment += column;
      params.emplace_back(*d);
      if (rule.op == O::before) return fragment += " < ?)";
      fragment += " >= ?";
      if (rule.op == O::onDate) {
        (fragment += " AND ") += column;
        fragment += " < ?";
        params.emplace_back(d->addingSeconds(secondsPerDay));
      }
      return fragment += ")";
    }
    case O::inLastDays:
    case O::notInLastDays: {
      std::optional<double> days = searchvalue::decimalNumber(raw);
      if (!days || !(*days > 0)) return std::nullopt;
      const double since = now.secondsSince1970 - *days * secondsPerDay;
      if (!std::isfinite(since)) return std::nullopt;
      if (rule.op == O::notInLastDays) fragment += "NOT ";
      ((fragment += "(") += column) += " IS NOT NULL AND ";
      (fragment += column) += " >= ?)";
      params.emplace_back(Date::fromSecondsSince1970(since));
      return fragment;
    }
    default: return std::nullopt;
  }
}

Fragment emitNumeric(const FilterCondition& rule, const std::string& raw, SQLParameters& params) {
  SQLFragment fragment(rule.field == F::size ? SQLText("m.size") : SQLText("m.attachment_count"));
  switch (rule.op) {
    case O::isEqual: fragment += " = ?"; break;
    case O::isNot: fragment += " <> ?"; break;
    case O::greaterThan: fragment += " > ?"; break;
    case O::lessThan: fragment += " < ?"; break;
    default: return std::nullopt;
  }
  std::optional<std::int64_t> number =
      rule.field == F::size ? FilterValue::size(raw) : searchvalue::wholeNumber(raw);
  if (!number) return std::nullopt;
  params.emplace_back(*number);
  return fragment;
}

Fragment emitBoolean(const FilterCondition& rule) {
  const bool wanted = rule.op != O::isFalse;
  switch (rule.field) {
    case F::hasAttachment:
      return SQLFragment(wanted ? SQLText("m.has_attachments = 1") : SQLText("m.has_attachments = 0"));
    case F::isErased: return SQLFragment(wanted ? SQLText("m.erased = 1") : SQLText("m.erased = 0"));
    default: {
      SQLFragment fragment;
      if (!wanted) fragment += "NOT ";
      fragment += "EXISTS (SELECT 1 FROM message_hold mh JOIN hold h ON h.id = mh.hold_id "
                  "WHERE mh.message_id = m.id AND h.released_at IS NULL)";
      return fragment;
    }
  }
}

Fragment emitRule(const FilterCondition& rule, SQLParameters& params, bool supportsFTS, bool supportsHeaderIndex,
                  Date now, bool supportsFieldIndex) {
  // A value that is not UTF-8 is searched for as its readable form, like typed text.
  const std::string raw = unicode::repairUTF8(searchvalue::trimmedSpace(rule.value));
  if (filteroperator::needsValue(rule.op) && raw.empty()) return std::nullopt;
  switch (rule.field) {
    case F::sentDate:
    case F::ingestedDate:
    case F::expiryDate: return emitDate(rule, raw, params, now);
    case F::size:
    case F::attachmentCount: return emitNumeric(rule, raw, params);
    case F::hasAttachment:
    case F::onLegalHold:
    case F::isErased: return emitBoolean(rule);
    case F::retentionClass: {
      params.emplace_back(unicode::lowercased(raw));
      return SQLFragment(rule.op == O::isNot ? SQLText("m.retention_class <> ?") : SQLText("m.retention_class = ?"));
    }
    default: return emitText(rule, raw, params, supportsFTS, supportsHeaderIndex, supportsFieldIndex);
  }
}

Fragment emitNode(const FilterNode& node, SQLParameters& params, bool supportsFTS, bool supportsHeaderIndex,
                  Date now, bool supportsFieldIndex) {
  if (const FilterCondition* rule = node.rule()) {
    ParameterMark mark(params);
    Fragment fragment = emitRule(*rule, params, supportsFTS, supportsHeaderIndex, now, supportsFieldIndex);
    return fragment ? fragment : mark.rollback();
  }
  const FilterNode::Group& group = *node.group();
  std::vector<SQLFragment> parts;
  for (const FilterNode& child : group.children)
    if (Fragment part = emitNode(child, params, supportsFTS, supportsHeaderIndex, now, supportsFieldIndex))
      parts.push_back(std::move(*part));
  if (parts.empty()) return std::nullopt;
  SQLFragment fragment(group.match == FilterNode::Match::none ? SQLText("NOT (") : SQLText("("));
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i) fragment += group.match == FilterNode::Match::all ? SQLText(" AND ") : SQLText(" OR ");
    fragment += parts[i];
  }
  return fragment += ")";
}

// Brackets inside each other in SQL text, quoted literals skipped.
int bracketNesting(const std::string& sql) {
  int depth = 0, deepest = 0;
  bool quoted = false;
  for (char c : sql) {
    if (c == '\'') quoted = !quoted;
    if (quoted) continue;
    if (c == '(') deepest = std::max(deepest, ++depth);
    if (c == ')') --depth;
  }
  return deepest;
}

void checkSize(const FilterNode& node) {
  if (node.depth() > FilterNode::maximumDepth) throw SearchError::nestedTooDeeply();
  const std::int64_t rules = node.ruleCount();
  if (rules > SearchLimits::maximumRules) throw SearchError::tooManyRules(rules);
}

std::string withHitsAsked(std::string sql, std::string_view probe) {
  const std::string_view hits = FilterCompiler::fullTextHits.view();
  for (std::size_t at = sql.find(hits); at != std::string::npos; at = sql.find(hits, at + probe.size()))
    sql.replace(at, hits.size(), probe);
  return sql;
}

}  // namespace

std::string FilterCompiler::probingEachMessage(std::string sql) {
  return withHitsAsked(std::move(sql), fullTextProbe.view());
}

std::string FilterCompiler::probingNewMessage(std::string sql) {
  return withHitsAsked(std::move(sql),
                       "EXISTS (SELECT 1 FROM message_alone_fts WHERE message_alone_fts MATCH ? AND rowid = m.id)");
}

namespace {

// The index of fields holds every run of three characters of what SpelledText::indexed makes
// of each field.
constexpr std::size_t indexedRun = 3;

// The question to the index of fields for a text that holds one of the readings: each
// reading asked as a few of its runs spread over it, its first and last among them, which
// narrow the search as well as all.
std::string anyReadingAsked(const std::vector<std::string>& readings) {
  constexpr std::size_t mostRunsAsked = 4;
  std::vector<std::vector<std::string>> asked;  // each reading's runs, quoted
  for (const std::string& reading : readings) {
    const std::u32string characters = unicode::decodeUTF8(reading);
    const std::size_t runs = characters.size() - indexedRun + 1;
    const std::size_t count = std::min(runs, mostRunsAsked);
    std::vector<std::string>& quotedRuns = asked.emplace_back();
    for (std::size_t k = 0; k < count; ++k) {
      const std::size_t at = count == 1 ? 0 : k * (runs - 1) / (count - 1);
      std::string quoted = "\"";
      for (std::size_t i = at; i < at + indexedRun; ++i) {
        const std::string character = unicode::encodeUTF8(characters[i]);
        quoted += character == "\"" ? "\"\"" : character;
      }
      quoted += "\"";
      if (std::find(quotedRuns.begin(), quotedRuns.end(), quoted) == quotedRuns.end()) quotedRuns.push_back(quoted);
    }
  }
  // Runs every reading asks for are asked once, beside the others of each reading: the
  // index reads each run's list of messages once however many readings share it.
  std::vector<std::string> shared;
  for (const std::string& quoted : asked.front())
    if (std::all_of(asked.begin(), asked.end(), [&](const std::vector<std::string>& runs) {
          return std::find(runs.begin(), runs.end(), quoted) != runs.end();
        }))
      shared.push_back(quoted);
  const auto allOf = [](const std::vector<std::string>& runs) {
    std::string all;
    for (const std::string& quoted : runs) (all += all.empty() ? "" : " AND ") += quoted;
    return all;
  };
  std::string any;
  bool anyReadingIsShared = false;
  for (std::vector<std::string>& runs : asked) {
    std::erase_if(runs, [&](const std::string& quoted) {
      return std::find(shared.begin(), shared.end(), quoted) != shared.end();
    });
    anyReadingIsShared |= runs.empty();
    (any += any.empty() ? "(" : " OR (") += allOf(runs) + ")";
  }
  std::string all = allOf(shared);
  if (!anyReadingIsShared) (all += all.empty() ? "" : " AND ") += "(" + any + ")";
  return all;
}

// A text with more readings than one question holds (each letter of the table at least
// doubles them: Übergrößenänderung, ÄÖÜÅ) asked as consecutive pieces of it, from its start,
// each the shortest one with few readings. A text that holds the typed text holds each
// piece, begun or ended inside a letter of the table perhaps, which its readings allow
// for: so every piece is asked, and the pieces found narrow the search however the rest
// of the text reads. Empty when no piece has few enough readings.
std::string piecesAsked(std::string_view typed) {
  constexpr std::size_t mostPieces = 4, mostReadingsOfAPiece = 32;
  const std::vector<std::string> characters = unicode::graphemes(typed);
  std::string all;
  std::size_t pieces = 0;
  for (std::size_t from = 0; from < characters.size() && pieces < mostPieces;) {
    std::string piece;
    std::optional<std::vector<std::string>> readings;
    while (from < characters.size() && !readings) {
      piece += characters[from++];
      readings = GermanFolding::SpellingPattern::indexedReadings(piece, indexedRun, mostReadingsOfAPiece);
    }
    if (!readings || readings->empty()) break;
    (all += all.empty() ? "(" : " AND (") += anyReadingAsked(*readings) + ")";
    ++pieces;
  }
  return all;
}

}  // namespace

std::optional<std::string> FilterCompiler::fieldCandidates(std::string_view typed, std::string_view columns) {
  constexpr std::size_t mostReadings = 16;
  const std::optional<std::vector<std::string>> readings =
      GermanFolding::SpellingPattern::indexedReadings(typed, indexedRun, mostReadings);
  const std::string question =
      readings && !readings->empty() ? anyReadingAsked(*readings) : piecesAsked(typed);
  if (question.empty()) return std::nullopt;
  return "{" + std::string(columns) + "} : (" + question + ")";
}

namespace {

// A part of a question that is one quoted run, its quotes doubled inside.
bool isOneQuotedRun(std::string_view part) {
  if (part.size() < 2 || part.front() != '"' || part.back() != '"') return false;
  for (std::size_t i = 1; i + 1 < part.size(); ++i)
    if (part[i] == '"' && part[++i] != '"') return false;
  return true;
}

}  // namespace

std::vector<std::string> FilterCompiler::fieldCandidatesOfOneRun(std::string_view question) {
  // The text is fieldCandidates' own: "{columns} : (" and the runs asked, then ")". Runs
  // every reading holds stand outside any OR, in brackets joined by AND at most.
  constexpr std::string_view opening = " : (";
  const std::size_t columnsEnd = question.find(opening);
  if (columnsEnd == std::string_view::npos || !question.ends_with(')')) return {};
  const std::string head(question.substr(0, columnsEnd + opening.size()));
  std::vector<std::string> questions;
  const auto collect = [&](const auto& self, std::string_view asked) -> void {
    for (const std::string_view part : SearchQueryParser::partsAskedAllOf(asked)) {
      if (isOneQuotedRun(part)) {
        std::string alone = head + std::string(part) + ")";
        if (std::find(questions.begin(), questions.end(), alone) == questions.end())
          questions.push_back(std::move(alone));
      } else if (part.size() >= 2 && part.front() == '(' && part.back() == ')') {
        self(self, part.substr(1, part.size() - 2));
      }
    }
  };
  collect(collect, question.substr(head.size(), question.size() - head.size() - 1));
  return questions;
}

std::optional<std::string> FilterCompiler::quotedPhrase(std::string_view typed) {
  std::string inner = searchtokens::unquote(typed);
  if (inner.size() == typed.size() || searchvalue::trimmedBlanks(inner).empty()) return std::nullopt;
  return inner;
}

SQLFragment FilterCompiler::phraseOrSpelling(SQLText column, const std::string& phrase, SQLParameters& params) {
  SQLFragment fragment(SQLText("("));
  fragment += spellingMatch(column, Anchor::anywhere);
  fragment += " OR phrase_match(";
  fragment += column;
  fragment += ", ?, ?))";
  params.emplace_back(searchvalue::searchable(phrase));
  params.emplace_back(phrase);
  // A phrase ending in Chinese, Japanese or Korean may go on in the text, as in the full text.
  params.emplace_back(std::int64_t{CJKBigrams::endsInPairedRun(phrase) ? 1 : 0});
  return fragment;
}

SQLFragment FilterCompiler::spellingMatch(SQLText column, GermanFolding::SpellingPattern::Anchor anchor) {
  SQLFragment fragment(SQLText("spelling_match("));
  fragment += column;
  fragment += ", ?, ";
  fragment.appendInteger(static_cast<std::int64_t>(anchor));
  return fragment += ")";
}

std::optional<CompiledFilter> FilterCompiler::compile(const FilterNode& node, bool supportsFTS,
                                                      bool supportsHeaderIndex, Date asOf, bool supportsFieldIndex) {
  std::optional<FilterNode> pruned = node.pruned();
  if (!pruned) return std::nullopt;
  CompiledFilter compiled;
  std::optional<std::string> sql =
      emit(*pruned, compiled.params, supportsFTS, supportsHeaderIndex, asOf, supportsFieldIndex);
  if (!sql) return std::nullopt;
  compiled.sql = std::move(*sql);
  return compiled;
}

std::optional<SQLFragment> FilterCompiler::emitFragment(const FilterNode& node, SQLParameters& params,
                                                        bool supportsFTS, bool supportsHeaderIndex, Date now,
                                                        bool supportsFieldIndex) {
  checkSize(node);
  const std::size_t before = params.size();
  Fragment fragment = emitNode(node, params, supportsFTS, supportsHeaderIndex, now, supportsFieldIndex);
  if (fragment && bracketNesting(fragment->text()) > SearchLimits::maximumSQLNesting) {
    params.resize(before, SQLBindable(std::nullopt));
    throw SearchError::nestedTooDeeply();
  }
  return fragment;
}

std::optional<std::string> FilterCompiler::emit(const FilterNode& node, SQLParameters& params, bool supportsFTS,
                                                bool supportsHeaderIndex, Date now, bool supportsFieldIndex) {
  Fragment fragment = emitFragment(node, params, supportsFTS, supportsHeaderIndex, now, supportsFieldIndex);
  if (!fragment) return std::nullopt;
  return fragment->text();
}

namespace {
using searchvalue::DatePattern;
constexpr DatePattern filterDatePatterns[] = {
    DatePattern::yearMonthDay,        DatePattern::dayMonthYearDots, DatePattern::shortDayMonthYearDots,
    DatePattern::yearMonthDaySlashes, DatePattern::monthDayYearSlashes, DatePattern::yearMonth,
    DatePattern::year};
constexpr searchvalue::SizeSuffix filterSizeSuffixes[] = {{"gb", 1073741824}, {"mb", 1048576}, {"kb", 1024},
                                                          {"g", 1073741824},  {"m", 1048576},  {"k", 1024},
                                                          {"b", 1}};
}  // namespace

std::optional<Date> FilterValue::date(std::string_view text) {
  return searchvalue::date(searchvalue::trimmedBlanks(text), filterDatePatterns);
}

std::optional<std::int64_t> FilterValue::size(std::string_view text) {
  std::string compact;
  for (char c : unicode::lowercased(text))
    if (c != ' ') compact += c;
  return searchvalue::size(compact, filterSizeSuffixes);
}

}  // namespace vb
