#pragma once
// The one place where filter fields and operators get their SQL meaning: a filter tree
// becomes one boolean SQL expression over the message row "m" of the surrounding
// statement, with the values for its placeholders in order. Column names and SQL words
// come from fixed tables; every value from a rule is a bound parameter. A rule or group
// that cannot become SQL yields nothing and drops out of its group.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ArchiveStore/Search/FilterNode.h"
#include "ArchiveStore/Search/SQLFragment.h"
#include "Foundation/Date.h"
#include "Foundation/SQLiteDatabase.h"

namespace vb {

struct CompiledFilter {
  std::string sql;        // a boolean expression over "m"
  SQLParameters params;   // one per "?" of sql, left to right
};

// How text rules compare letters outside the full-text index.
//   ascii     SQLite's LIKE and NOCASE, which fold A-Z only: what searches, smart folders
//             and tag rules show users.
//   caseless  both sides reduced to their caseless key (unicode::caselessKey, the SQL
//             function casefold), so that "MÜLLER" contains "müller": for selections that
//             must never come out narrower than a case-insensitive reading, legal holds.
// Flags, header names and retention classes are compared the same way in both.
enum class TextCase { ascii, caseless };

namespace FilterCompiler {

// How a full-text value is matched: the message is among the value's hits in the index. A
// statement may find these matches by their text and ask the index about each message instead.
inline constexpr SQLText fullTextHits = "m.id IN (SELECT rowid FROM message_fts WHERE message_fts MATCH ?)";
// The same truth asked of the one message "m" (ids and rowids are never NULL, so it holds
// under NOT too): the index looks that message up instead of listing every hit first,
// which a statement that tests one message, or walks a few, would pay for on each run.
inline constexpr SQLText fullTextProbe = "EXISTS (SELECT 1 FROM message_fts WHERE message_fts MATCH ? AND rowid = m.id)";
// SQL this compiler wrote with every fullTextHits as fullTextProbe, each "?" where it stood.
std::string probingEachMessage(std::string sql);
// The same, asking the index of the one message CatalogMessages::indexAlone holds instead:
// for a test of that message as it is stored, whatever the size of the archive's index.
std::string probingNewMessage(std::string sql);

// The pruned tree as SQL; nothing when it prunes away or no rule can be used. `asOf` is
// the moment "in the last N days" counts back from. Throws SearchError when the pruned
// tree nests deeper than FilterNode::maximumDepth, its SQL nests brackets deeper than
// SearchLimits::maximumSQLNesting, it holds more than SearchLimits::maximumRules rules, or
// a value is too long or holds a NUL.
std::optional<CompiledFilter> compile(const FilterNode& node, bool supportsFTS, bool supportsHeaderIndex,
                                      Date asOf, TextCase textCase = TextCase::ascii);

// The node as SQL, unpruned, appending its values to params (which may already hold the
// caller's); nothing, with params unchanged, when the node yields nothing. Throws
// SearchError like compile.
std::optional<std::string> emit(const FilterNode& node, SQLParameters& params, bool supportsFTS,
                                bool supportsHeaderIndex, Date now, TextCase textCase = TextCase::ascii);
// The same as an SQLFragment, for statements assembled from fragments.
std::optional<SQLFragment> emitFragment(const FilterNode& node, SQLParameters& params, bool supportsFTS,
                                        bool supportsHeaderIndex, Date now, TextCase textCase = TextCase::ascii);

}  // namespace FilterCompiler

namespace FilterValue {

// Blanks trimmed, then the first of yyyy-MM-dd, dd.MM.yyyy, d.M.yyyy, yyyy/MM/dd,
// MM/dd/yyyy, yyyy-MM and yyyy that reads the whole text: its first instant in UTC.
std::optional<Date> date(std::string_view text);
// Lower-cased without spaces; a decimal number with gb, mb, kb, g, m, k or b (powers of
// 1,024), or a whole number of bytes. Nothing when unreadable or beyond 64 bits.
std::optional<std::int64_t> size(std::string_view text);

}  // namespace FilterValue

}  // namespace vb
