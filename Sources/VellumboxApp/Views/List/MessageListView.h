#pragma once
// The centre column of an archive window for every sidebar selection that lists messages: a
// header bar with the selection's title, the number of matches and the time the search
// took, then the list of the search model's loaded messages, or an empty state. The list's
// selection is the window's selectedMessageIDs; rows are paged in as the list nears its end;
// each row has the message context menu and can be dragged out as an .eml file.
#include <QCoreApplication>
#include <QListView>
#include <QPixmap>
#include <QWidget>
#include <optional>

#include "VellumboxApp/Views/List/MessageActionModels.h"

class QLabel;
class QMimeData;
class QStackedWidget;

namespace vb {

class SearchModel;
class DragExport;
class MessageListModel;
class MessageRowDelegate;

// The card that follows the pointer while messages are dragged out: a small envelope,
// stacked with a second one and a red count badge when `badge` counts several.
QPixmap messageDragPicture(std::optional<std::int64_t> badge, qreal scale);

// The list itself: selection, context menu and drag-out of its rows.
class MessageList final : public QListView {
  Q_DECLARE_TR_FUNCTIONS(Vellumbox)

 public:
  MessageList(const MessageActionModels& models, QWidget* parent);
  MessageListModel* rows() const { return rows_; }
  // What a drag of the selected rows (or of `row` alone when it is not selected) carries:
  // their files, written on the pool; erased and unreadable messages give none. None when
  // no row can have a file.
  QMimeData* dragData(int row);
  // The drag folder of the window (made on the first drag).
  DragExport& dragExport();
  // The context menu of a row, as a right click opens it.
  QMenu* contextMenuFor(int row);

 protected:
  void startDrag(Qt::DropActions supportedActions) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  // Select All takes every message of the list, also those not loaded yet.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void showModelSelection();
  void takeViewSelection();
  // Tells the search model which rows came into view, so that it adds the next page before
  // the user reaches the last row.
  void askForRowsInView();
  // The row at the top of the list and how far above the top it starts, kept while the
  // same view is read again after a change, and put back where it was.
  void rememberPlace();
  void restorePlace();

  MessageActionModels models_;
  SearchModel& model_;
  MessageListModel* rows_;
  MessageRowDelegate* delegate_;
  bool syncing_ = false;
  std::optional<std::int64_t> topRow_;
  int topRowOffset_ = 0;
};

class MessageListView final : public QWidget {
  Q_DECLARE_TR_FUNCTIONS(Vellumbox)

 public:
  MessageListView(const MessageActionModels& models, QWidget* parent);
  MessageList* list() const { return list_; }
  // Puts a contact's header above the header bar; it shows while a contact is selected and
  // its summary has arrived. The view takes ownership.
  void setContactHeader(QWidget* header);
  // The header texts: the selection's title and "1,234 · 12 ms".
  QString headline() const;
  QString resultText() const;

 private:
  void refresh();

  MessageActionModels models_;
  SearchModel& model_;
  QWidget* contactHeader_ = nullptr;
  QWidget* contactDivider_ = nullptr;
  QWidget* header_;
  QWidget* divider_;
  QLabel* title_;
  QLabel* indexGap_;
  QWidget* fullText_;
  QLabel* result_;
  QStackedWidget* body_;
  MessageList* list_;
  QLabel* nothing_;
};

}  // namespace vb
