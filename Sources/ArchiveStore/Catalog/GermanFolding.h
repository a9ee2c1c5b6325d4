#pragma once
// Folding of umlauts, ß and the Nordic letters å, æ and ø into ae, oe, ue, ss and aa and
// back, so that words written either way find each other in searches. Text is taken as
// user-perceived characters compared under canonical equivalence (a decomposed ä is ä).
// Pure functions; safe from any thread.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vb::GermanFolding {

// True when the text holds at least one of ä ö ü ß Ä Ö Ü ẞ å Å æ Æ ø Ø.
bool needsExpansion(std::string_view text);
// Every such letter replaced by its two-letter spelling (Ä → Ae, ẞ → SS, å → aa);
// the text unchanged when there is none.
std::string expand(std::string_view text);
// The distinct expanded, lower-cased words (letters, digits, "-") that hold such a letter,
// at most `limit` of them (at least one), joined by single spaces; empty when none.
std::string indexVariants(std::string_view text, int limit);
// ae, oe, ue (and ss when includeSharpS) contracted to ä, ö, ü (ß), greedily from the left;
// absent when nothing changes.
std::optional<std::string> contract(std::string_view text, bool includeSharpS = true);
// At most two texts: the contraction without ß, then the one with ß, each only when it
// exists and differs from the text and from the entry before.
std::vector<std::string> contractions(std::string_view text);
// The text itself first, then its expansion, then its contractions, without repeats.
std::vector<std::string> queryVariants(std::string_view text);

}  // namespace vb::GermanFolding
