#pragma once
// How much of a message's HTML a printed report draws: as much as of a plain text.
#include <cstddef>
#include <string>
#include <string_view>

namespace vb {

// The start of `html` up to `maximumCharacters` characters of its text (a run of white
// space and a character reference count as one; tags, comments, style and script do not)
// and at most `maximumBytes` bytes, cut between tags and never inside one; the elements
// left open are closed and `rest` follows as a paragraph of its own. `html` unchanged when
// it holds no more than that.
std::string printedHtml(std::string_view html, std::size_t maximumCharacters, std::size_t maximumBytes,
                        std::string_view rest);

}  // namespace vb
