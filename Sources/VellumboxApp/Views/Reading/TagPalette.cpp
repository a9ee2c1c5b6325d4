/*
 * Walks a fixed table of seven name and colour pairs, built once on the first call, and returns
 * the colour of the exact match; when there is none, the palette's placeholder colour answers.
 */
#include "VellumboxApp/Views/Reading/TagPalette.h"

#include <array>
#include <utility>

namespace vb {

QColor tagColour(std::string_view name, const QPalette& palette) {
  static const std::array<std::pair<std::string_view, QColor>, 7> hues{{
      {"red", QColor(255, 59, 48)},
      {"orange", QColor(255, 149, 0)},
      {"yellow", QColor(255, 204, 0)},
      {"green", QColor(52, 199, 89)},
      {"blue", QColor(0, 122, 255)},
      {"purple", QColor(175, 82, 222)},
      {"pink", QColor(255, 45, 85)},
  }};
  for (const auto& [hueName, colour] : hues)
    if (hueName == name) return colour;
  return palette.color(QPalette::PlaceholderText);
}

}  // namespace vb
