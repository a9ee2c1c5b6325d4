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
#include <vector>

#include "ArchiveStore/Catalog/GermanFolding.h"
#include "ArchiveStore/Search/FilterNode.h"
#include "ArchiveStore/Search/SQLFragment.h"
#include "Foundation/Date.h"
#include "Foundation/SQLiteDatabase.h"

namespace vb {

struct CompiledFilter {
  std::string sql;        // a boolean expression over "m"
  SQLParameters params;   // one per "?" of sql, left to right
};

namespace FilterCompiler {

// Text rules compare human text (a subject, a name, an address, a mailbox or tag name, a
// header's value) by the spelling rule of GermanFolding, case and marks folded: "Subject
// contains Gruesse" finds "GRÜSSE", "Zurich" finds "Zürich". Identifiers (Message-ID,
// conversation, digest, attachment type) are compared as written, ASCII letters in any case.
// The test that `column` holds the typed text, which is the fragment's one "?".
SQLFragment spellingMatch(SQLText column, GermanFolding::SpellingPattern::Anchor anchor);

// A value typed in double quotes whose inner text is not blank: that inner text. Such a
// value of a text field is found where the field holds it by the spelling rule, and also
// where its words stand side by side in the field as a quoted phrase of the full text finds
// them, punctuation between them aside: subject "budget final" finds "Re: Budget, final
// version".
std::optional<std::string> quotedPhrase(std::string_view typed);
// The test that `column` holds the quoted value's inner text `phrase` in either way; its
// values are appended to params.
SQLFragment phraseOrSpelling(SQLText column, const std::string& phrase, SQLParameters& params);

// The messages whose fields may hold a typed text by the spelling rule, as the index of
// fields (Catalog's supportsFieldIndex) tells from the runs of three characters of the
// text's readings: a few candidates, each then tested by spellingMatch, in place of every
// message. The fragment's one "?" is fieldCandidates' text.
inline constexpr SQLText fieldHits = "m.id IN (SELECT rowid FROM message_field_fts WHERE message_field_fts MATCH ?)";
// The MATCH text for fieldHits over `columns` (columns of message_field_fts, separated by
// spaces); nothing where the index cannot narrow the search: a reading of the text shorter
// than three characters, or too many readings.
std::optional<std::string> fieldCandidates(std::string_view typed, std::string_view columns);
// For a `question` fieldCandidates made: each run of three it asks of every reading of the
// typed text, asked alone in the same columns. Each names every message the question names
// and maybe more; a rare one names few without reading the long lists of the common runs
// asked beside it (every address holds "exa" of example.com, few hold "org").
std::vector<std::string> fieldCandidatesOfOneRun(std::string_view question);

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
// With supportsFieldIndex, rules on the subject, the sender and the recipients narrow
// their messages through the index of fields first (fieldHits): only where every message
// the statement tests is in that index (not a message being stored).
std::optional<CompiledFilter> compile(const FilterNode& node, bool supportsFTS, bool supportsHeaderIndex,
                                      Date asOf, bool supportsFieldIndex = false);

// The node as SQL, unpruned, appending its values to params (which may already hold the
// caller's); nothing, with params unchanged, when the node yields nothing. Throws
// SearchError like compile.
std::optional<std::string> emit(const FilterNode& node, SQLParameters& params, bool supportsFTS,
                                bool supportsHeaderIndex, Date now, bool supportsFieldIndex = false);
// The same as an SQLFragment, for statements assembled from fragments.
std::optional<SQLFragment> emitFragment(const FilterNode& node, SQLParameters& params, bool supportsFTS,
                                        bool supportsHeaderIndex, Date now, bool supportsFieldIndex = false);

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
