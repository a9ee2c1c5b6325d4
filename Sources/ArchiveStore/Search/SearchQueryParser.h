#pragma once
// The keyword language of the search field: plain words and quoted phrases are free text,
// key:value words (English and German keys) fill the query's fields. A text that needs
// brackets, or-words, not-words or a key only the filter tree knows goes to the boolean
// language instead. Also builds the FTS5 expression for free text. Pure functions.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ArchiveStore/Search/SearchQuery.h"

namespace vb::SearchQueryParser {

// The query for a typed text. A word that is no key:value word becomes free text; sort,
// page, messageIDs and recordInJournal keep their defaults. Throws SearchError for a text
// beyond SearchLimits (too long, too many words, nested too deeply), one holding a NUL,
// and a key whose value is none of its values (before:2024-13-45, larger:10q, has:pdf).
SearchQuery parse(std::string_view text);

// The FTS5 MATCH expression for free text: every word a quoted phrase (inner quotes
// doubled) with "*" for a prefix match, every quoted phrase as typed (the index's
// tokenizer asks each word under all its spellings), joined by AND or by the operator
// words AND, OR and NOT the user typed between words. Outside quotes words are separated
// by any blank, the no-break space included.
// Words without a letter or digit are dropped. With columns (names of message_fts
// columns; other names are ignored), the expression is limited to them. Nothing when the
// text holds no term. Throws SearchError like parse.
std::optional<std::string> ftsExpression(std::string_view text, const std::vector<std::string>& columns = {});

// The parts of an FTS5 expression joined by AND outside quotes and brackets, each a view
// into `expression`; nothing when another operator stands there or a quote or bracket is
// left open.
std::vector<std::string_view> partsAskedAllOf(std::string_view expression);

// The first word of the text (words as the search field splits them) that the search field
// reads as a field:value word of either language (from:anna, subject:report, to:x@y.org),
// as typed; nothing when every word is plain text.
std::optional<std::string> firstFieldWord(std::string_view text);

}  // namespace vb::SearchQueryParser
