#pragma once
// Text shown as written, in a monospaced font, one line per line and never wrapped: the
// source of an attached message. The lines come split already (TextLines, made off the
// window's thread); the view draws only the part of them in sight, each character in its
// cells of the font's width (two for a wide character; a tab reaches the next tab stop),
// so that half a megabyte on one line costs no more to show, scroll or resize than a
// screenful, and the end of the widest line can be scrolled to. Text can be selected with the mouse (Ctrl+A for all)
// and copied (Ctrl+C or the context menu).
#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QString>
#include <cstdint>

#include "VellumboxApp/Model/PreviewKind.h"

namespace vb {

class SourceTextView final : public QAbstractScrollArea {
  Q_DECLARE_TR_FUNCTIONS(Vellumbox)

 public:
  explicit SourceTextView(QWidget* parent = nullptr);

  void setLines(TextLines lines);
  const TextLines& lines() const { return lines_; }
  // The selected text, its lines joined with LF; empty without a selection.
  QString selectedText() const;
  void selectAll();
  void copy() const;
  // How many characters the last paint drew: never more than fit in the view.
  std::int64_t paintedCharacters() const { return paintedCharacters_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  struct Position {
    qsizetype line = 0;
    qsizetype column = 0;
    friend auto operator<=>(const Position&, const Position&) = default;
  };
  void updateScrollBars();
  Position positionAt(const QPoint& point) const;
  qreal cellWidth() const;
  int lineHeight() const;

  TextLines lines_;
  Position anchor_;
  Position cursor_;
  std::int64_t paintedCharacters_ = 0;
};

}  // namespace vb
