#pragma once
// Text shown whole, as written, wrapped at word boundaries (a word wider than the line is
// broken anywhere), selectable with the mouse and copied with Ctrl+C — for texts of any
// length: a message body of megabytes, a subject of hundreds of kilobytes. The widget is as
// tall as all its lines, but where its lines break is worked out off the window's thread
// (a short text at once), and a paint lays out only the lines in sight, each on its own.
// A resize keeps the lines it has, drawn as they were, until those of the new width are
// ready. Placed in a scroll area, the widget keeps the text at the top of the view in place
// when its lines change.
#include <QCache>
#include <QMargins>
#include <QString>
#include <QTextLayout>
#include <QWidget>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QScrollArea;

namespace vb {

// Where the lines of `text` start when wrapped to `width` in `font`, from its start until a
// line begins at or past `until` (the whole text with the default). Each LF ends a line and
// is not shown; an LF at the very end starts no line of its own. Stops early, with what it
// has, when `cancelled` turns true.
struct WrappedLines {
  std::vector<qsizetype> starts;
  qsizetype covered = 0;  // the text before this is in `starts`
};
WrappedLines wrapLines(const QString& text, const QFont& font, qreal width, qsizetype until = -1,
                       const std::atomic<bool>* cancelled = nullptr);

class WrappedTextView : public QWidget {
 public:
  explicit WrappedTextView(QWidget* parent = nullptr);
  ~WrappedTextView() override;

  void setText(QString text);
  const QString& text() const { return text_; }
  // Room around the text, and what is added to the font's line spacing.
  void setPadding(QMargins padding);
  QMargins padding() const { return padding_; }
  void setExtraLineSpacing(int pixels);

  QString selectedText() const;
  void selectAll();
  void copy() const;

  // The lines worked out so far (those of the text not reached yet are counted by estimate
  // in the height); how many characters the last paint drew, each line laid out on its own.
  std::size_t lineCount() const { return starts_.size(); }
  bool wrapsInBackground() const { return job_ != nullptr; }
  qsizetype paintedCharacters() const { return painted_; }
  // Told whenever the widget's height changes.
  std::function<void(int height)> onHeightChanged;
  // A text of more lines than the tallest widget can hold shows as many as fit and then, in
  // place of the last three, a blank line and the text this gives: how many lines it shows
  // and how many the text has (an estimate until `exact`). Without it such a text is cut off
  // at the bottom without a word.
  std::function<QString(std::size_t shown, std::size_t lines, bool exact)> stopNotice;
  // The lines that can be reached, and whether the text has more than those.
  std::size_t reachableLineCount() const;
  bool stopsShort() const;

  // The height of one line, its extra spacing included.
  int lineHeight() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  qreal contentWidth() const;
  int contentHeight() const;
  // How many lines the tallest widget holds.
  std::size_t lineRoom() const;
  void rewrap(bool keepLines);
  // Takes the lines worked out for `width`, and an estimate of how many the rest of the text makes.
  void adopt(WrappedLines lines, qreal width, std::size_t estimatedLines = 0);
  void cancelJob();
  // The text of line `index` as drawn (without its LF) and where it starts.
  qsizetype lineEnd(std::size_t index) const;
  QTextLayout* lineLayout(std::size_t index);
  qsizetype positionAt(const QPoint& point);
  void selectionChanged();

  QString text_;
  QMargins padding_;
  int extraSpacing_ = 0;
  // The lines of the text at wrapWidth_: starts_ covers the text before covered_; the rest
  // is counted as estimatedLines_ until its lines are known.
  std::vector<qsizetype> starts_;
  qsizetype covered_ = 0;
  std::size_t estimatedLines_ = 0;
  qreal wrapWidth_ = -1;
  int shownHeight_ = -1;
  // The wrap running for the current width: stopped through its flag when overtaken.
  std::shared_ptr<std::atomic<bool>> job_;
  QCache<std::size_t, QTextLayout> layouts_;
  qsizetype anchor_ = 0;
  qsizetype cursor_ = 0;
  bool selecting_ = false;
  qsizetype painted_ = 0;
};

// `view` in a frameless scroll area as tall as its text up to `lines` lines: a longer text
// (a subject of a hundred kilobytes) scrolls inside it, whole, and the area never grows past.
QScrollArea* boundedTextBox(WrappedTextView* view, int lines, QWidget* parent);

}  // namespace vb
