#include "VellumboxApp/Support/TextColumns.h"

#include <unicode/uchar.h>

namespace vb::textcolumns {

int cells(char32_t character) {
  // Most text is in the scripts below Hangul Jamo, none of them wide.
  if (character >= 0x20 && character < 0x300) return 1;
  const auto c = static_cast<UChar32>(character);
  const auto category = static_cast<UCharCategory>(u_charType(c));
  if (category == U_NON_SPACING_MARK || category == U_ENCLOSING_MARK || category == U_FORMAT_CHAR ||
      character == 0x200B)
    return 0;
  const auto width = static_cast<UEastAsianWidth>(u_getIntPropertyValue(c, UCHAR_EAST_ASIAN_WIDTH));
  return width == U_EA_WIDE || width == U_EA_FULLWIDTH ? 2 : 1;
}

}  // namespace vb::textcolumns
