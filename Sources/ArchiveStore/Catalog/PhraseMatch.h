#pragma once
// A quoted phrase asked of one text by the rule the full-text index follows: both cut into
// words by the index's tokenizer, each word with the spellings the tokenizer puts at its
// place, Chinese, Japanese and Korean in pairs as the index and a query cut them, and the
// phrase's words looked for side by side, in order, punctuation between them aside
// ("budget final" stands in "Re: Budget, final version"). Filters on fields ask it for a
// value typed in quotes.
namespace vb {

class SQLiteDatabase;

namespace phrasematch {

// Registers the SQL function phrase_match(text, phrase, prefix) on the connection: 1 when
// the phrase's words stand in the text as described above, the last one as the beginning of
// a word when prefix is 1; 0 for a phrase without a word. The words are cut on a private
// connection of the function's own, so the function may run inside any statement of `db`.
// Throws SQLiteError.
void teach(SQLiteDatabase& db);

}  // namespace phrasematch

}  // namespace vb
