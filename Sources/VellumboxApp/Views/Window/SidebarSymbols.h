#pragma once
// The symbols the sidebar and the smart-folder editor name (the names smart folders store,
// "tray.full", "paperclip", …) drawn with the desktop's icon theme, or where the theme has
// none with the widget style's own pictures, and the simple strokes no style has (plus,
// minus, cross) drawn in code.
#include <QIcon>
#include <string_view>

class QStyle;

namespace vb {

QIcon sidebarSymbol(std::string_view name, const QStyle* style);

}  // namespace vb
