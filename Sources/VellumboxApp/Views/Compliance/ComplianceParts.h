#pragma once
// Pieces the compliance screens share: the three state colours, a symbol drawn in one of
// them, an empty state, a labelled value that can be selected and copied, a divider and a
// text coloured.
#include <QColor>
#include <QPixmap>
#include <string_view>

#include "VellumboxApp/Support/ComplianceTexts.h"

class QLabel;
class QPushButton;
class QWidget;

namespace vb {

namespace statuscolour {
inline const QColor green(0x2e, 0x8b, 0x3e);
inline const QColor orange(0xd0, 0x6a, 0x00);
inline const QColor red(0xc8, 0x2a, 0x2a);
}  // namespace statuscolour

// The colour of an action's tint; the secondary text colour of `widget` for the others.
QColor tintColour(AuditTint tint, const QWidget* widget);
// The symbol's silhouette in `colour`, `size` points square.
QPixmap tintedSymbol(std::string_view symbol, const QColor& colour, int size, const QWidget* widget);
// A label showing the tinted symbol.
QLabel* symbolLabel(std::string_view symbol, const QColor& colour, int size, QWidget* parent);
// `text` led by the symbol, both in `colour` (a warning's orange, a refusal's red): the symbol
// stands beside the text's first line however many lines the text wraps onto.
QWidget* ledBySymbol(std::string_view symbol, QLabel* text, const QColor& colour, int size, QWidget* parent);
void colourText(QWidget* widget, const QColor& colour);
// A button whose action destroys something (erasing, disposing): its label in red while it
// can be pressed, and marked "destructive" as the menus mark such items.
void markDestructive(QPushButton* button);
// The widget's text colour at `alpha`, written for a style sheet: the faint washes and
// outlines that read alike in light and dark themes.
QString textTone(const QWidget* widget, double alpha);
QWidget* divider(QWidget* parent);
// A panel for a screen with nothing to show yet: the symbol, the title and a line under it,
// centred in whatever room the panel gets.
QWidget* emptyState(std::string_view symbol, const QString& title, const QString& description, QWidget* parent);
// A caption over a value that can be selected and wraps, monospaced when asked.
QWidget* labelledValue(const QString& label, const QString& value, bool monospaced, QWidget* parent);

}  // namespace vb
