#pragma once
// The reading pane's row of attachment tiles: first the files unpacked from the message's
// TNEF attachments, then every attachment the catalog holds for it, each with its symbol,
// name and size. A tile previews its file on a click (Space or Return when focused), and
// offers opening it with the desktop's program, saving it, its information panel (Ctrl+I)
// and dragging it out as a real file. Shown only for messages with attachments; building it
// reads no attachment bytes.
#include <QCoreApplication>
#include <QIcon>
#include <QPixmap>
#include <QWidget>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "VellumboxApp/Model/MessageDetail.h"
#include "VellumboxApp/Model/ReadingModel.h"

class QAction;
class QMimeData;
class QScrollArea;
class QStyle;

namespace vb {


// The desktop's icon for a file symbol name ("photo", "doc.richtext", "shippingbox", …), or
// the style's file icon where the theme has none.
QIcon fileSymbolIcon(std::string_view symbol, const QStyle* style);

// The card that follows the pointer while an attachment is dragged out: the symbol of its
// MIME type, its name on one line and its size, 220 points wide plus room for its shadow.
QPixmap attachmentDragPicture(std::string_view mimeType, const QString& name, std::int64_t size, const QWidget* source,
                              qreal scale);

// "Save…" of an attachment: a window-modal save dialog over `parent`'s window named after
// the attachment; the model writes the bytes where the user chose.
void saveAttachmentAs(QWidget* parent, ReadingModel& model, const AttachmentRow& attachment);

// One tile. An attachment tile knows its position among the message's attachments; an
// embedded-file tile its file.
class AttachmentTile : public QWidget {
  Q_DECLARE_TR_FUNCTIONS(Vellumbox)

 public:
  AttachmentTile(ReadingModel& model, std::shared_ptr<const MessageDetail> detail, std::optional<std::size_t> position,
                 std::optional<std::size_t> embedded, QWidget* parent);

  // What a drag of the tile carries: the file written into the window's private drag
  // folder. Null when there is nothing to drop (no archive open, the file cannot be read
  // or written).
  QMimeData* dragData();
  // The tile's actions by object name: "preview", "open", "save", "information" (attachments)
  // or "preview", "save" (embedded files).
  QAction* action(const char* name) const;

  std::function<void()> onPreview;
  std::function<void()> onOpen;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  const AttachmentRow* attachment() const;
  const MessageDetail::EmbeddedFile* embeddedFile() const;
  QAction* addAction(const char* name, const QString& text, std::function<void()> act);

  ReadingModel& model_;
  std::shared_ptr<const MessageDetail> detail_;
  std::optional<std::size_t> position_;
  std::optional<std::size_t> embedded_;
  QPoint pressedAt_;
  bool pressed_ = false;
  QIcon icon_;
};

// The row of tiles. Each file has its place in the row from the start, but its tile is made
// only while it is in sight or near it, and goes again when scrolled far away: a message of
// ten thousand attachments costs a screenful of tiles.
class AttachmentStrip : public QWidget {
  Q_DECLARE_TR_FUNCTIONS(Vellumbox)

 public:
  AttachmentStrip(ReadingModel& model, QWidget* parent);

  // The tiles made now, in the row's order (embedded files first): those in sight and near it.
  std::vector<AttachmentTile*> tiles() const;
  // How many tiles the row holds, made or not.
  std::size_t tileCount() const { return lefts_.size(); }

  // What a tile's preview and "Open With Default Application" do; by default the preview
  // sheet over the window and the desktop's program. Tests put probes here.
  std::function<void(std::vector<AttachmentRow> attachments, std::size_t first)> previewAttachments;
  std::function<void(const AttachmentRow& attachment)> openAttachment;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void refresh();
  void fitHeight();
  // Makes the tiles in sight and near it, and lets go of those far away.
  void makeTilesInSight();
  AttachmentTile* makeTile(std::size_t index);
  // The width of the places from `from` up to `to`: the widest of the icon box, the name (up
  // to its greatest width) and the size. Runs on any thread.
  static std::vector<int> tileWidths(const MessageDetail& detail, const QFont& nameFont, const QFont& sizeFont,
                                     std::size_t from, std::size_t to);
  // Sets every place's left edge from the widths, and moves the tiles made to theirs.
  void placeTiles();

  ReadingModel& model_;
  std::shared_ptr<const MessageDetail> detail_;
  QScrollArea* scroll_ = nullptr;
  QWidget* row_ = nullptr;
  // The left edge and width of every tile's place in the row, embedded files first.
  std::vector<int> lefts_;
  std::vector<int> widths_;
  int tileHeight_ = 0;
  // Counts the strip's messages: measured widths of an earlier one are dropped.
  std::uint64_t measuring_ = 0;
  // The tiles made, by place.
  std::map<std::size_t, AttachmentTile*> tiles_;
};

}  // namespace vb
