#pragma once
// What the keyword and the boolean search languages share: splitting a text into words
// at spaces outside double quotes, removing a value's enclosing quotes, and reading a
// field:value word's key. Characters are user-perceived characters, so a quote or a space
// followed by a combining mark is neither.
#include <string>
#include <string_view>
#include <vector>

namespace vb::searchtokens {

// Words separated by U+0020 outside double quotes; quotes stay in the words, an unclosed
// quote runs to the end. Throws SearchError when the text is too long, holds a NUL or
// has more than SearchLimits::maximumTerms words.
std::vector<std::string> splitPreservingQuotes(std::string_view text);
// Whether the byte at `at`, an ASCII quote or space, is a character of its own rather
// than part of one with a combining mark. `text` is at most SearchLimits::maximumTextLength
// bytes long (SearchError::checkSearchable).
bool standsAlone(std::string_view text, std::size_t at);
// A text of two or more characters that begins and ends with a double quote loses both;
// any other text is returned unchanged.
std::string unquote(std::string_view text);
// The key of a word as the key tables hold it: fully lower-cased and composed (NFC).
std::string normalisedKey(std::string_view key);

}  // namespace vb::searchtokens
