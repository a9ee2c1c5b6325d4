#pragma once
// FTS5 on one connection: reaching its interface, a tokenizer that cuts words by a rule
// the caller gives, and a tokenizer that stores and asks each word under every spelling a
// caller names for it, at the word's own place (FTS5's colocated tokens), so that a phrase
// finds its words standing together in any of their spellings. That tokenizer wraps
// another one, named with its arguments after its own name in a table's definition:
//   tokenize='<name> words'    or, in indexes of earlier formats,
//   tokenize='<name> unicode61 remove_diacritics 2'
// The wrapped tokenizer cuts the text as it always does, after the text was put in NFC or
// each character was replaced by what `reading` says it reads as (a character that reads as
// nothing is left out, so it never splits a word), in documents and queries alike; it cuts
// each spelling too, so that a spelling's case and marks are folded exactly as the text's
// own words are.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct fts5_api;

namespace vb::sqlitefulltext {

// FTS5's interface on the connection; nothing when the connection has no FTS5. Throws
// std::runtime_error when it cannot be asked (the schema cannot be read).
fts5_api* interfaceOf(sqlite3* connection);

// The other spellings of one word, given as it stands in the text; nothing added when it
// has none. Called for every word of every text, so it must be quick for the common word.
using Spellings = std::function<void(std::string_view word, std::vector<std::string>& spellings)>;

// What a character beyond ASCII reads as before the text is cut: nullptr when it reads as
// itself, an empty text when it is left out.
using Reading = const std::u32string* (*)(char32_t);

// Registers the spelling tokenizer `name` on the connection. False when the connection has
// no FTS5. Throws like interfaceOf. With `composed`, the text is put in NFC before it is
// read and cut (each word's place still told in the text as given); a null `reading` reads
// every character as itself.
bool installSpellingTokenizer(sqlite3* connection, const std::string& name, Spellings spellings, Reading reading,
                              bool composed = false);

// Receives one word of a text: its byte range in the text and the form the index holds;
// false stops the cut.
using WordSink = std::function<bool(std::size_t start, std::size_t end, std::string_view form)>;
// Cuts a text into its words, in order.
using WordCutter = std::function<void(std::string_view text, const WordSink& word)>;

// Registers the tokenizer `name`, which cuts texts and queries alike by `cut` (it takes no
// arguments). False when the connection has no FTS5. Throws like interfaceOf.
bool installWordTokenizer(sqlite3* connection, const std::string& name, WordCutter cut);

}  // namespace vb::sqlitefulltext
