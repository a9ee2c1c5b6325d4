#pragma once
// Draws one message of the message list: a top line with the sender and a run of small
// marks (unread, erased, the server's flags, attachments, the mailbox, size and date), the
// subject, and up to three lines of the body's snippet. The same layout answers tooltips,
// so every mark explains itself under the pointer. All rows are equally tall, which keeps
// scrolling through any number of rows cheap.
#include <QCache>
#include <QCoreApplication>
#include <QPixmap>
#include <QStyledItemDelegate>
#include <vector>

#include "VellumboxApp/Model/SearchModel.h"
#include "VellumboxApp/Support/PersonDisplay.h"

namespace vb {


class MessageRowDelegate final : public QStyledItemDelegate {
  Q_DECLARE_TR_FUNCTIONS(Vellumbox)

 public:
  struct Piece {
    enum class Kind { unread, sender, erased, flagged, answered, draft, deleted, attachment, mailbox, size, date, subject, snippet };
    Kind kind;
    QRect rect;
    QString text;
    QString help;
  };
  // What a row shows, apart from the message itself.
  struct Context {
    const CatalogMailboxes::Filing* filing = nullptr;  // absent: no unread dot, flag marks or mailbox mark
    bool showsMailbox = true;
    PersonDisplay personDisplay = PersonDisplay::name;
  };

  MessageRowDelegate(SearchModel& model, QObject* parent);

  // The pieces of a row drawn into `bounds` with `font` as the body font, in drawing order.
  static std::vector<Piece> pieces(const MessageRow& message, const Context& context, const QRect& bounds,
                                   const QFont& font);
  // The height of every row for the body font.
  static int rowHeight(const QFont& font);

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                 const QModelIndex& index) override;

 private:
  std::vector<Piece> piecesAt(const QStyleOptionViewItem& option, const QModelIndex& index) const;
  static void drawPieces(QPainter& painter, const std::vector<Piece>& shown, const QStyleOptionViewItem& option,
                         bool selected);

  SearchModel& model_;
  // Pictures of rows drawn lately, under a key naming everything they show. Our own cache
  // rather than the application's: that one keeps the key of every picture it ever held
  // until a timer clears them, and rehashing that growing table stalled a frame once the
  // list had scrolled past 8,192, 16,384, 32,768 … rows. Counted in pictures.
  mutable QCache<QString, QPixmap> pictures_;
};

}  // namespace vb
