#pragma once
// A layout that lines up its widgets from left to right and wraps them onto further lines
// when the width runs out, like words in a paragraph (WrappingRow). Every widget keeps its
// size hint; the layout's height follows its width.
#include <QLayout>
#include <QList>

#include "VellumboxApp/Support/WrappingRow.h"

namespace vb {

class FlowLayout final : public QLayout {
 public:
  // `spacing` separates neighbours on a line and consecutive lines; `measure` is the width the
  // layout asks for (its size hint's).
  explicit FlowLayout(int spacing, QWidget* parent = nullptr,
                      WrappingRow::Measure measure = WrappingRow::Measure::content);
  ~FlowLayout() override;

  void addItem(QLayoutItem* item) override;
  int count() const override { return static_cast<int>(items_.size()); }
  QLayoutItem* itemAt(int index) const override { return items_.value(index); }
  QLayoutItem* takeAt(int index) override;
  Qt::Orientations expandingDirections() const override { return {}; }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;
  QSize minimumSize() const override;
  void setGeometry(const QRect& rect) override;
  // Puts the last widget at the trailing edge of its line, as a row with a spacer before
  // its last button does.
  void setLastAtTrailingEdge(bool trailing) { lastAtTrailingEdge_ = trailing; }

 private:
  QList<QLayoutItem*> shownItems() const;
  static std::vector<WrappingRow::Size> itemSizes(const QList<QLayoutItem*>& items);

  WrappingRow row_;
  QList<QLayoutItem*> items_;
  bool lastAtTrailingEdge_ = false;
};

}  // namespace vb
