#pragma once
// The display colour of a tag's stored colour name, for chips, swatches and the sidebar.
#include <QColor>
#include <QPalette>
#include <string_view>

namespace vb {

// The named hue for "red", "orange", "yellow", "green", "blue", "purple" and "pink"
// (exactly, with case); any other name, "grey" included, the palette's secondary text colour.
QColor tagColour(std::string_view name, const QPalette& palette = {});

}  // namespace vb
