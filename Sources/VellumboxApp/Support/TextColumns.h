#pragma once
// Text in a grid of equal cells, as a monospaced view shows text as written: how many cells
// each character takes, so that a line of Chinese, or one with tabs, is as wide as it looks.
#include <cstdint>

namespace vb::textcolumns {

// Tab stops stand every this many cells.
inline constexpr std::int64_t tabStop = 8;

// Two cells for East Asian wide and fullwidth characters, none for combining marks and
// other characters of no width, one for every other character. A tab is not measured here:
// it reaches the next tab stop (nextColumn).
int cells(char32_t character);
// The column after `character` standing at `column`.
inline std::int64_t nextColumn(std::int64_t column, char32_t character) {
  return character == U'\t' ? (column / tabStop + 1) * tabStop : column + cells(character);
}

}  // namespace vb::textcolumns
