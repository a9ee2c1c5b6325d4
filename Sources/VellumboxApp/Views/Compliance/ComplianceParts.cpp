/*
 * Makes the small parts the compliance screens are put together from: tinted symbols, labelled
 * values, dividers, empty states and palette changes. tintedSymbol does the drawing, symbolLabel
 * puts its result in a label, and ledBySymbol and emptyState build on that label. Apart from the
 * pixmaps tintedSymbol remembers, nothing is kept between calls. Colours are read from a widget's
 * palette at the time of the call, and new widgets belong to the parent passed in.
 */
#include "VellumboxApp/Views/Compliance/ComplianceParts.h"

#include <QFontDatabase>
#include <QFrame>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "VellumboxApp/Views/Common/SizedFont.h"
#include "VellumboxApp/Views/Sheets/SheetForms.h"
#include "VellumboxApp/Views/Window/SidebarSymbols.h"

namespace vb {

// The secondary tint leaves the switch for the palette's disabled text colour, which is also the
// answer for a value outside the enumeration.
QColor tintColour(AuditTint tint, const QWidget* widget) {
  switch (tint) {
    case AuditTint::green: return statuscolour::green;
    case AuditTint::orange: return statuscolour::orange;
    case AuditTint::red: return statuscolour::red;
    case AuditTint::secondary: break;
  }
  return widget->palette().color(QPalette::Disabled, QPalette::WindowText);
}

QPixmap tintedSymbol(std::string_view symbol, const QColor& colour, int size, const QWidget* widget) {
  const qreal ratio = widget->devicePixelRatioF();
  // Rows of the audit log draw one per frame each: the theme is asked once per look.
  static QHash<QString, QPixmap> drawn;
  // Everything that varies between calls for a symbol goes into the key: opaque black at size 14
  // and ratio 2 ends in /4278190080/14/2. Another pixel ratio thus gets its own pixmap instead of
  // a scaled one.
  const QString key = QString::fromUtf8(symbol.data(), static_cast<qsizetype>(symbol.size())) + QLatin1Char('/') +
                      QString::number(colour.rgba()) + QLatin1Char('/') + QString::number(size) + QLatin1Char('/') +
                      QString::number(ratio);
  if (const auto found = drawn.constFind(key); found != drawn.constEnd()) return *found;
  QPixmap pixmap = sidebarSymbol(symbol, widget->style()).pixmap(QSize(size, size), ratio);
  QPainter painter(&pixmap);
  // SourceIn keeps the opacity of the pixels already drawn and takes only the colour from the
  // fill, so the symbol's shape remains and its surroundings stay transparent.
  painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
  painter.fillRect(pixmap.rect(), colour);
  // Ended here so the pixmap is no longer being painted on when it is stored and returned.
  painter.end();
  drawn.insert(key, pixmap);
  return pixmap;
}

QLabel* symbolLabel(std::string_view symbol, const QColor& colour, int size, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setPixmap(tintedSymbol(symbol, colour, size, parent));
  // Leaves one pixel free on each side: a symbol of 26 sits in a label of 28.
  label->setFixedSize(size + 2, size + 2);
  label->setAlignment(Qt::AlignCenter);
  return label;
}

QWidget* ledBySymbol(std::string_view symbol, QLabel* text, const QColor& colour, int size, QWidget* parent) {
  auto* row = new QWidget(parent);
  auto* line = new QHBoxLayout(row);
  line->setContentsMargins(0, 0, 0, 0);
  line->setSpacing(6);
  line->addWidget(symbolLabel(symbol, colour, size, row), 0, Qt::AlignTop);
  // The caller's label moves into the new row, which then owns it, and its colour is replaced by
  // the symbol's.
  text->setParent(row);
  colourText(text, colour);
  line->addWidget(text, 1);
  return row;
}

QWidget* emptyState(std::string_view symbol, const QString& title, const QString& description, QWidget* parent) {
  auto* panel = new QWidget(parent);
  auto* centre = new QVBoxLayout(panel);
  centre->setSpacing(6);
  centre->addStretch(1);
  QLabel* heading = styledLabel(title, TextStyle::title3, true, panel);
  // The symbol takes its colour from the heading, so the heading is made first although it stands
  // below the symbol.
  centre->addWidget(symbolLabel(symbol, heading->palette().color(heading->foregroundRole()), 28, panel), 0,
                    Qt::AlignHCenter);
  for (QLabel* line : {heading, styledLabel(description, TextStyle::caption, true, panel)}) {
    line->setAlignment(Qt::AlignCenter);
    centre->addWidget(line, 0, Qt::AlignHCenter);
  }
  centre->addStretch(1);
  return panel;
}

// Sets the colour for the disabled state too, since setColor without a group covers every group.
void colourText(QWidget* widget, const QColor& colour) {
  QPalette palette = widget->palette();
  // Labels draw in the window's text colour, text fields in Text and buttons in ButtonText.
  for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    palette.setColor(role, colour);
  widget->setPalette(palette);
}

void markDestructive(QPushButton* button) {
  button->setProperty("destructive", true);
  QPalette palette = button->palette();
  // A disabled button keeps the style's grey: red would say it can be pressed.
  for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
    palette.setColor(group, QPalette::ButtonText, statuscolour::red);
  button->setPalette(palette);
}

// Gives text such as rgba(0, 0, 0, 0.5) for black. It is a snapshot and has to be asked for again
// when the palette changes.
QString textTone(const QWidget* widget, double alpha) {
  const QColor text = widget->palette().color(QPalette::WindowText);
  return QStringLiteral("rgba(%1, %2, %3, %4)").arg(text.red()).arg(text.green()).arg(text.blue()).arg(alpha);
}

QWidget* divider(QWidget* parent) {
  auto* line = new QFrame(parent);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  return line;
}

QWidget* labelledValue(const QString& label, const QString& value, bool monospaced, QWidget* parent) {
  auto* field = new QWidget(parent);
  auto* column = new QVBoxLayout(field);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(1);
  column->addWidget(styledLabel(label, TextStyle::caption2, true, field));
  auto* shown = new QLabel(value, field);
  // Without this a label guesses the format, and a recorded value that looks like markup would be
  // rendered instead of shown as stored.
  shown->setTextFormat(Qt::PlainText);
  shown->setWordWrap(true);
  shown->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  QFont font = monospaced ? QFontDatabase::systemFont(QFontDatabase::FixedFont) : shown->font();
  // Sized from the label's own font in both cases, since the fixed font would otherwise keep the
  // system's size.
  font.setPointSizeF(bodyRelative(shown->font(), monospaced ? 12 : 13));
  shown->setFont(font);
  column->addWidget(shown);
  return field;
}

}  // namespace vb
