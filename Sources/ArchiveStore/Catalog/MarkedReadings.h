#pragma once
// The full-text index reads Latin letters without their marks, but keeps the marks of Greek
// and Cyrillic letters: "οδός" is stored as οδόσ, while "ΟΔΟΣ", written in capitals without
// its accent as Greek capitals are, is stored as οδοσ. Every other search path reads all
// letters without marks. So that the same typed text finds the same messages everywhere,
// without making stored indexes outdated, the query asks the index for each reading of
// the text that it may hold: without marks, and with a mark on one letter of a word (a
// Greek word carries one accent, a Cyrillic one a й or ё). Pure functions; safe from any
// thread.
#include <string>
#include <string_view>
#include <vector>

namespace vb::MarkedReadings {

// Most readings one text is asked under; a text that would have more is asked as typed
// and without marks only.
inline constexpr std::size_t maximumReadings = 32;

// The text itself first, then its other readings, lower-cased: its Greek and Cyrillic
// letters without marks, and in each word each of them in turn with each mark it can carry,
// in every mix of the words' readings. Only the text itself when it has no Greek or Cyrillic
// letter or is not UTF-8.
std::vector<std::string> readings(std::string_view text);

}  // namespace vb::MarkedReadings
