#pragma once
// Small pieces the archive sheets and overview screens share: captions in the secondary
// colour, a path on one line shortened in the middle, a section with a heading, and a
// text style scaled from the window's font.
#include <QLabel>
#include <QString>
#include <optional>

class QBoxLayout;
class QPushButton;
class QScrollArea;
class QGroupBox;
class QVBoxLayout;
class QWidget;

namespace vb {

enum class TextStyle { title, title3, headline, callout, caption, caption2 };

// The window font scaled for a style; `weight` overrides the style's own.
QFont styledFont(const QFont& base, TextStyle style, std::optional<QFont::Weight> weight = std::nullopt);
// The font with digits all of one width, so that a count changing in place does not
// jiggle: Qt 6.4 has no switch for a font's tabular figures, so the font is the system's
// fixed-width one, at the same size and weight.
QFont withMonospacedDigits(const QFont& base);
// The control sizes of a button: small ones take the caption font, large ones stand taller
// than the style's own button (the style knows one size only).
enum class ControlSize { small, large };
void setControlSize(QWidget* control, ControlSize size);
// A label in a style, in the secondary (dimmed) colour when asked; wrapping labels take
// every line they need.
QLabel* styledLabel(const QString& text, TextStyle style, bool secondary, QWidget* parent, bool wraps = false);
// Draws the label in the tertiary colour: a step fainter than the secondary one, for a line
// that says less than the line above it.
void makeTertiary(QLabel* label);
// Keeps every line of a wrapped label at whatever width it is given: a layout that places
// it narrower than it measured it for (an alignment, a squeezed pane) would cut lines off.
void keepAllLines(QLabel* label);
// The small busy mark that stands before a "…ing" text while work of unknown length runs.
QWidget* smallSpinner(QWidget* parent);
// A button in the accent colour, for the step a panel leads to. It never becomes the
// sheet's default button: Return still does what the sheet's confirm button does.
void makeProminent(QPushButton* button);
// A label of at most `lines` lines that shortens its text to the width it is given, in the
// middle (a path, an address) or at its end (a sentence); a text longer than one line wraps,
// inside a word where it must. The whole text is its tooltip.
class ElidedLabel : public QLabel {
 public:
  explicit ElidedLabel(QWidget* parent, int lines = 1, Qt::TextElideMode cut = Qt::ElideMiddle);
  void setFullText(const QString& text);
  const QString& fullText() const { return full_; }
  // As wide as the whole text; it shortens down to the minimum where a layout allows it.
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void refit();
  QString full_;
  int lines_;
  Qt::TextElideMode cut_;
};
// A chosen file or folder on one line (the absent text, dimmed, while none is chosen)
// with the "Choose…" button at its trailing edge.
class ChosenPathRow : public QWidget {
 public:
  ChosenPathRow(const QString& absentText, QWidget* parent);
  QPushButton* chooseButton() const { return choose_; }
  // A further button after the others.
  QPushButton* addButton(const QString& text);
  void setPath(const std::optional<QString>& path);

 private:
  QString absentText_;
  ElidedLabel* path_;
  QPushButton* choose_;
};
// A titled group (the heading may be empty) whose layout the caller fills.
QGroupBox* section(const QString& heading, QWidget* parent, QVBoxLayout** layout);
// Primary or secondary text colour for a label showing a chosen value or its absence.
void showAsChosen(QWidget* label, bool chosen);
// A frameless scroll area that scrolls `content` up and down only, its width following the area's.
QScrollArea* verticalScroller(QWidget* content, QWidget* parent);
// A vertical scroll area `height` points high holding `content`, for a sheet's form.
QWidget* formScroller(QWidget* content, int height, QWidget* parent);

}  // namespace vb
