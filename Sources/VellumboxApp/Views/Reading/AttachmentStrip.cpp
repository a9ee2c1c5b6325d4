/*
 * Lays out a message's attachments as a scrolling row of tiles and runs the dialogs, previews and
 * drags those tiles start. When the model's detail or archive changes, the strip drops its tiles,
 * gives each file a place with a width and a left edge, and makes widgets for the part of the row
 * in sight; scrolling and resizing repeat that last step. Edges, widths and made tiles share one
 * index, with unpacked files first and catalog attachments after them. A tile sends clicks and
 * keys through named actions, which its context menu lists too, and turns a press that moves far
 * enough into a drag. Tiles share ownership of the message detail, so their pointers into it
 * outlast the strip's move to another message.
 */
#include "VellumboxApp/Views/Reading/AttachmentStrip.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QDialog>
#include <QDrag>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QThreadPool>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

#include "VellumboxApp/Model/BackgroundWork.h"
#include "VellumboxApp/Model/DragExport.h"
#include "VellumboxApp/Model/PreviewSession.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Model/ReadingModel.h"
#include "VellumboxApp/Support/DragFileNames.h"
#include "VellumboxApp/Support/Formatting.h"
#include "VellumboxApp/Views/Common/DragShadow.h"
#include "VellumboxApp/Views/Compliance/ComplianceParts.h"
#include "VellumboxApp/Views/Reading/AttachmentInspector.h"
#include "VellumboxApp/Views/Previews/AttachmentPreview.h"
#include "VellumboxApp/Views/Previews/PreviewView.h"
#include "VellumboxApp/Views/Reading/MessageDetailView.h"
#include "VellumboxApp/Views/Sheets/SheetForms.h"
#include "VellumboxApp/Views/Window/SidebarSymbols.h"

namespace vb {

namespace {

constexpr int tileSpacing = 10;
constexpr int rowPaddingX = 22;
constexpr int rowPaddingY = 12;
// The layout of a tile leaves this much room at its top, paintEvent() draws the box into it, and
// tileWidths() uses its width as the least a place can have. A change here reaches all three.
constexpr QSize iconBox(52, 44);
// Both the elision limit of a tile's name and the width given to places not measured yet, so a
// long row shrinks rather than grows for its names once the real widths arrive.
constexpr int nameWidth = 88;
// How many tiles of a message have their width measured before the strip shows.
constexpr std::size_t measuredAtOnce = 64;

// One row of the lookup table: the symbol name is the key, compared whole, and the rest says where
// its picture comes from.
struct FileIcon {
  std::string_view symbol;
  const char* themeName;  // freedesktop icon naming
  // Kinds that few themes draw: the window's own symbol table draws them where the theme
  // has none, instead of the generic file picture.
  bool drawnWithoutTheme = false;
};

// Searched from the top by fileSymbolIcon(), which stops at the first match, so a symbol listed
// twice would use its earlier entry. Several symbols may share one theme name.
constexpr std::array fileIcons{
    FileIcon{"doc.richtext", "application-pdf"},
    FileIcon{"photo", "image-x-generic"},
    FileIcon{"shippingbox", "package-x-generic"},
    FileIcon{"tablecells", "x-office-spreadsheet"},
    FileIcon{"doc.text", "x-office-document"},
    FileIcon{"doc.plaintext", "text-x-generic"},
    FileIcon{"rectangle.on.rectangle", "x-office-presentation"},
    FileIcon{"envelope", "message-rfc822"},
    FileIcon{"calendar", "x-office-calendar"},
    FileIcon{"person.crop.rectangle", "x-office-address-book"},
    FileIcon{"waveform", "audio-x-generic"},
    FileIcon{"film", "video-x-generic"},
    FileIcon{"globe", "text-html"},
    FileIcon{"curlybraces", "text-x-script"},
    FileIcon{"chevron.left.forwardslash.chevron.right", "text-x-script"},
    FileIcon{"terminal", "application-x-executable"},
    FileIcon{"cylinder", "application-x-sqlite3"},
    FileIcon{"seal", "application-certificate"},
    FileIcon{"key", "dialog-password"},
    FileIcon{"externaldrive", "drive-harddisk"},
    FileIcon{"gearshape", "application-x-executable"},
    FileIcon{"textformat", "font-x-generic"},
    FileIcon{"book", "x-office-document"},
    FileIcon{"doc", "text-x-generic"},
    FileIcon{"doc.zipper", "package-x-generic"},
    FileIcon{"paperclip", "mail-attachment"},
    FileIcon{"paintpalette", "applications-graphics", true},
    FileIcon{"ruler", "applications-engineering", true},
    FileIcon{"cube", "x-office-drawing", true},
    FileIcon{"arrow.down.circle", "document-save", true},
    FileIcon{"map", "applications-geography", true},
    FileIcon{"point.3.connected.trianglepath.dotted", "applications-science", true},
};

// Components run from 0 to 1; the casts match the float parameters of QColor::fromRgbF.
QColor srgb(double red, double green, double blue) { return QColor::fromRgbF(float(red), float(green), float(blue)); }

// Makes a centred label owned by its parent. Font and palette are copied, changed and set back,
// because the widget hands them out as read-only values.
QLabel* text(const QString& content, int pointSize, const QColor& colour, QWidget* parent) {
  auto* label = new QLabel(content, parent);
  label->setTextFormat(Qt::PlainText);  // file names come from messages
  QFont font = label->font();
  font.setPointSize(pointSize);
  label->setFont(font);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, colour);
  label->setPalette(palette);
  label->setAlignment(Qt::AlignHCenter);
  return label;
}

// The sheet of a file unpacked from a TNEF attachment: what it is and where it came from,
// saving it from the bytes in memory, and its written copy shown by the preview that suits it.
// "Save…" of an unpacked file: written from the bytes the pane holds where the user chose,
// while the pane still shows its message. A failure is reported, so nobody believes a file
// is there that is not.
void saveEmbeddedFileAs(QWidget* parent, ReadingModel& model, std::int64_t messageID,
                        const MessageDetail::EmbeddedFile& file) {
  // The dialog is opened without blocking, so it outlives this call and deletes itself when
  // closed.
  auto* dialog = new QFileDialog(parent->window(), AttachmentStrip::tr("Save Attachment"));
  dialog->setObjectName(QStringLiteral("saveAttachment"));
  dialog->setOption(QFileDialog::DontUseNativeDialog);
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  dialog->selectFile(qtext(attachmentFileName(file.filename, "", 0)));
  dialog->setWindowModality(Qt::WindowModal);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  // Keeps the two ids and not the file: the reference passed in may be gone by the time the user
  // picks a path, and the model looks the bytes up by id then.
  QObject::connect(dialog, &QFileDialog::fileSelected, &model,
                   [&model, messageID, id = file.id](const QString& path) { model.saveHeldFile(messageID, id, path); });
  // Rejecting the dialog emits no fileSelected, so a dialog closed this way writes nothing.
  model.onErased(messageID, dialog, [dialog] { dialog->reject(); });
  dialog->open();
}

// Builds the sheet around a path that may be missing. Without a copy on disk the preview area
// shows a notice instead, while "Save…" still works, as it goes by the held bytes and not by the
// copy.
void showEmbeddedFile(QWidget* window, ReadingModel& model, std::int64_t messageID,
                      const MessageDetail::EmbeddedFile& file, std::optional<QString> copy) {
  auto* sheet = new QDialog(window);
  sheet->setObjectName(QStringLiteral("EmbeddedFileSheet"));
  sheet->setWindowTitle(qtext(file.filename));
  sheet->setWindowModality(Qt::WindowModal);
  sheet->setAttribute(Qt::WA_DeleteOnClose);
  sheet->resize(900, 660);
  auto* column = new QVBoxLayout(sheet);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* header = new QHBoxLayout;
  header->setContentsMargins(12, 12, 12, 12);
  header->setSpacing(10);
  header->addWidget(symbolLabel("shippingbox", statuscolour::orange, 20, sheet));
  auto* titles = new QVBoxLayout;
  titles->setSpacing(1);
  auto* name = new QLabel(qtext(file.filename), sheet);
  name->setTextFormat(Qt::PlainText);
  QFont nameFont = name->font();
  nameFont.setWeight(QFont::Medium);
  name->setFont(nameFont);
  titles->addWidget(name);
  QLabel* origin = styledLabel(AttachmentStrip::tr("Unpacked from %1 · %2 · %3")
                                   .arg(qtext(file.containerName),
                                        qtext(FormatterCache::shared().bytes(static_cast<std::int64_t>(file.data.size()))),
                                        qtext(file.mimeType)),
                               TextStyle::caption2, true, sheet);
  titles->addWidget(origin);
  // The titles take the spare width, which keeps both buttons at the right edge.
  header->addLayout(titles, 1);
  auto* save = new QPushButton(AttachmentStrip::tr("Save…"), sheet);
  save->setObjectName(QStringLiteral("save"));
  auto* done = new QPushButton(AttachmentStrip::tr("Done"), sheet);
  // Return in the sheet closes it rather than starting a save.
  done->setDefault(true);
  header->addWidget(save);
  header->addWidget(done);
  column->addLayout(header);
  auto* divider = new QFrame(sheet);
  divider->setFrameShape(QFrame::HLine);
  column->addWidget(divider);

  if (copy) {
    column->addWidget(new FilePreviewView(*copy, file.mimeType, 0, model.effectiveImagePolicy().openLinksEnabled, sheet), 1);
  } else {
    QWidget* unavailable = emptyState("exclamationmark.triangle", AttachmentStrip::tr("Cannot open this file"),
                                      AttachmentStrip::tr("It could not be written out for preview."), sheet);
    unavailable->setObjectName(QStringLiteral("unavailable"));
    column->addWidget(unavailable, 1);
  }

  QObject::connect(done, &QPushButton::clicked, sheet, &QDialog::accept);
  // The file is captured by value because the sheet stays open after this function returns, when
  // the caller's reference may no longer hold. The sheet is passed as parent, so the save dialog
  // is modal over the sheet and not over the main window.
  QObject::connect(save, &QPushButton::clicked, sheet,
                   [sheet, &model, messageID, file] { saveEmbeddedFileAs(sheet, model, messageID, file); });
  model.onErased(messageID, sheet, [sheet] { sheet->reject(); });
  // Returns at once; from here the sheet lives until it is accepted or rejected, and then deletes
  // itself.
  sheet->open();
}

}  // namespace

// Tries the table first and ends at the style's file picture, so the caller gets an icon for
// unknown symbols too. "photo" asks the theme for "image-x-generic", "ruler" goes to
// sidebarSymbol(), and a name not in the table falls through to the last line.
QIcon fileSymbolIcon(std::string_view symbol, const QStyle* style) {
  for (const FileIcon& icon : fileIcons)
    if (icon.symbol == symbol) {
      if (icon.drawnWithoutTheme) return sidebarSymbol(symbol, style);
      // The second argument is what fromTheme() returns when the theme lacks the name.
      return QIcon::fromTheme(QString::fromLatin1(icon.themeName), style->standardIcon(QStyle::SP_FileIcon));
    }
  return style->standardIcon(QStyle::SP_FileIcon);
}

// Works in logical units and lets the pixmap's device pixel ratio do the scaling. Fonts, palette
// and style come from the source widget, so the card matches the window it is dragged from.
QPixmap attachmentDragPicture(std::string_view mimeType, const QString& name, std::int64_t size, const QWidget* source,
                              qreal scale) {
  constexpr int width = 220, marginX = 10, marginY = 7, symbolFrame = 22, gap = 9, shadow = 6;
  QFont nameFont = source->font();
  nameFont.setPixelSize(12);
  nameFont.setWeight(QFont::DemiBold);
  QFont sizeFont = source->font();
  sizeFont.setPixelSize(11);
  const QFontMetrics nameMetrics(nameFont), sizeMetrics(sizeFont);
  const int textHeight = nameMetrics.height() + 1 + sizeMetrics.height();
  // The taller of symbol and text sets the height: with text 30 high the card is 14 + 30 = 44,
  // with text 18 high it is 14 + 22 = 36.
  const int height = marginY * 2 + std::max(symbolFrame, textHeight);

  // The shadow needs room on both sides: 220 + 2 × 6 = 232 wide, which at a scale of 2 makes 464
  // device pixels. The ratio must be set before painting starts, or the coordinates below would be
  // taken as device pixels.
  QPixmap picture(QSize(width + 2 * shadow, height + 2 * shadow) * scale);
  picture.setDevicePixelRatio(scale);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF card(shadow, shadow, width, height);
  paintDragShadow(painter, card, 7, 5, 0.16, 2);
  painter.setPen(Qt::NoPen);
  const QPalette palette = source->palette();
  painter.setBrush(palette.color(QPalette::Base));
  painter.drawRoundedRect(card, 7, 7);
  QColor separator = palette.color(QPalette::Mid);
  separator.setAlphaF(0.7f);
  painter.setPen(QPen(separator, 0.5));
  painter.setBrush(Qt::NoBrush);
  // Moved in by half the pen's width of 0.5, so the outline stays within the card's edge.
  painter.drawRoundedRect(card.adjusted(0.25, 0.25, -0.25, -0.25), 7, 7);

  const QRect symbolBox(shadow + marginX, shadow + (height - symbolFrame) / 2, symbolFrame, symbolFrame);
  fileSymbolIcon(attachmentDragSymbol(mimeType), source->style()).paint(&painter, symbolBox.adjusted(2, 2, -2, -2));
  // QRect::right() is left + width - 1, hence the added 1. The box starts at 16 and is 22 wide, so
  // right() is 37 and the text starts at 47, which leaves 6 + 220 - 10 - 47 = 169 for it.
  const int textLeft = symbolBox.right() + 1 + gap;
  const int textWidth = shadow + width - marginX - textLeft;
  int top = shadow + (height - textHeight) / 2;
  painter.setPen(palette.color(QPalette::WindowText));
  painter.setFont(nameFont);
  painter.drawText(QRect(textLeft, top, textWidth, nameMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   nameMetrics.elidedText(name, Qt::ElideRight, textWidth));
  // Steps down by the same line height and gap of 1 that textHeight was summed from, so the two
  // lines stay centred together.
  top += nameMetrics.height() + 1;
  painter.setPen(palette.color(QPalette::PlaceholderText));
  painter.setFont(sizeFont);
  painter.drawText(QRect(textLeft, top, textWidth, sizeMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   qtext(FormatterCache::shared().bytes(size)));
  return picture;
}

// Opens the dialog and returns; the save happens later, if the user accepts a path.
void saveAttachmentAs(QWidget* parent, ReadingModel& model, const AttachmentRow& attachment) {
  auto* dialog = new QFileDialog(parent->window(), AttachmentStrip::tr("Save Attachment"));
  dialog->setObjectName(QStringLiteral("saveAttachment"));
  dialog->setOption(QFileDialog::DontUseNativeDialog);
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  // A name that can be written: cleaned and cut as every file made from an attachment is.
  dialog->selectFile(qtext(attachmentFileName(attachment.displayName(), extensionForMimeType(attachment.mimeType), 0)));
  dialog->setWindowModality(Qt::WindowModal);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  // The row is copied into the handler, since the caller's reference need not last as long as the
  // dialog. With the model as context object, the connection ends if the model is destroyed.
  QObject::connect(dialog, &QFileDialog::fileSelected, &model,
                   [&model, attachment](const QString& path) { model.saveAttachment(attachment, path); });
  dialog->open();
}

// Exactly one of position and embedded is expected: a position makes an attachment tile, and
// without one the constructor reads through embeddedFile(), which is null if embedded is empty
// too. The index must be valid in the detail given, as at() throws otherwise.
AttachmentTile::AttachmentTile(ReadingModel& model, std::shared_ptr<const MessageDetail> detail,
                               std::optional<std::size_t> position, std::optional<std::size_t> embedded, QWidget* parent)
    : QWidget(parent), model_(model), detail_(std::move(detail)), position_(position), embedded_(embedded) {
  setObjectName(QStringLiteral("attachmentTile"));
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::PointingHandCursor);
  const AttachmentRow* row = attachment();
  const MessageDetail::EmbeddedFile* file = embeddedFile();
  const std::string filename = row ? row->displayName() : file->filename;
  const std::string mimeType = row ? row->mimeType : file->mimeType;
  const std::int64_t size = row ? row->sizeDecoded : static_cast<std::int64_t>(file->data.size());
  // The symbol is chosen from the stored filename and the MIME type, not from displayName(), which
  // is what the label shows.
  icon_ = fileSymbolIcon(ReadingModel::fileSymbolName(row ? row->filename : std::optional<std::string>(file->filename), mimeType),
                         style());

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(5);
  // Empty space for the icon box, which is painted and not a child widget.
  column->addSpacing(iconBox.height());
  QLabel* name = text({}, 10, MessageDetailView::ink(), this);
  name->setObjectName(QStringLiteral("name"));
  // The label is made empty first so that the text can be cut with the metrics of the font it ends
  // up with. Cutting in the middle keeps the end of the name, and so its extension, readable.
  name->setText(name->fontMetrics().elidedText(qtext(filename), Qt::ElideMiddle, nameWidth));
  name->setMaximumWidth(nameWidth);
  QLabel* bytes = text(qtext(FormatterCache::shared().bytes(size)), 9, MessageDetailView::inkSecondary(), this);
  bytes->setObjectName(QStringLiteral("size"));
  column->addWidget(name, 0, Qt::AlignHCenter);
  column->addWidget(bytes, 0, Qt::AlignHCenter);
  setMinimumWidth(iconBox.width());

  const std::shared_ptr<const MessageDetail> shown = detail_;
  if (row) {
    setToolTip(tr("Preview %1 — or drag it out").arg(qtext(filename)));
    addAction("preview", tr("Preview"), [this] {
      if (onPreview) onPreview();
    });
    addAction("open", tr("Open With Default Application"), [this] {
      if (onOpen) onOpen();
    });
    // A raw pointer into the detail is enough here: the action is a child of the tile, and the
    // tile's detail_ keeps the row alive.
    addAction("save", tr("Save…"), [this, row] { saveAttachmentAs(this, model_, *row); });
    QAction* information = addAction("information", tr("Show Information"), [this, shown, position] {
      showAttachmentInformation(window(), model_, shown, *position);
    });
    information->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    information->setShortcutContext(Qt::WidgetShortcut);
  } else {
    setToolTip(tr("%1 — unpacked from %2").arg(qtext(file->filename), qtext(file->containerName)));
    // The copy is asked for when the action runs, not when the tile is built, so showing the strip
    // writes no files. An empty result leads to the sheet's notice.
    addAction("preview", tr("Preview"), [this, file] {
      showEmbeddedFile(window(), model_, detail_->row.id, *file,
                       DragExport::of(window()).file(model_.window().archivePath(), detail_->row.id, file->id,
                                                     file->filename, file->data));
    });
    addAction("save", tr("Save…"), [this, file] { saveEmbeddedFileAs(this, model_, detail_->row.id, *file); });
  }
}

// Null for an embedded-file tile; callers use that to tell the two kinds apart.
const AttachmentRow* AttachmentTile::attachment() const {
  return position_ ? &detail_->attachments.at(*position_) : nullptr;
}

const MessageDetail::EmbeddedFile* AttachmentTile::embeddedFile() const {
  return embedded_ ? &detail_->embeddedFiles.at(*embedded_) : nullptr;
}

// The tile owns the action and also lists it, so the order of these calls in the constructor is
// the order in the context menu. The object name is the key action() looks it up by, and so must
// be unique within a tile.
QAction* AttachmentTile::addAction(const char* name, const QString& label, std::function<void()> act) {
  auto* action = new QAction(label, this);
  action->setObjectName(QLatin1String(name));
  connect(action, &QAction::triggered, this, [act = std::move(act)] { act(); });
  QWidget::addAction(action);
  return action;
}

// Null for a name the tile has no action for, such as "open" on an embedded file. "preview" exists
// on both kinds, which lets the mouse and key handlers trigger it unchecked.
QAction* AttachmentTile::action(const char* name) const { return findChild<QAction*>(QLatin1String(name)); }

// The caller owns the result until it hands it to a QDrag. For an unpacked file the bytes are
// first written out, since a drop target receives a file URL and needs a real file behind it.
QMimeData* AttachmentTile::dragData() {
  if (const AttachmentRow* row = attachment()) return model_.dragData(DragExport::of(window()), *row);
  const MessageDetail::EmbeddedFile* embedded = embeddedFile();
  const std::optional<QString> file = DragExport::of(window()).file(model_.window().archivePath(), detail_->row.id,
                                                                    embedded->id, embedded->filename, embedded->data);
  if (!file) return nullptr;
  auto* data = new QMimeData;
  data->setUrls({QUrl::fromLocalFile(*file)});
  return data;
}

void AttachmentTile::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // With a height of 43 starting at 0.5, the box and its outline of width 1 fill the 44 the layout
  // keeps free, from 0 to 44. It is centred on the tile's width, which is more than the box when
  // the name is long.
  const QRectF box(QPointF((width() - iconBox.width()) / 2.0, 0.5), QSizeF(iconBox.width() - 1, iconBox.height() - 1));
  QPainterPath outline;
  outline.addRoundedRect(box, 6, 6);
  painter.fillPath(outline, srgb(0.96, 0.97, 0.99));
  // The outline is also the tile's focus mark.
  painter.setPen(QPen(hasFocus() ? palette().color(QPalette::Highlight) : MessageDetailView::hairline(), 1));
  painter.drawPath(outline);
  const QRect symbol(QPoint(0, 0), QSize(22, 22));
  icon_.paint(&painter, symbol.translated(box.center().toPoint() - symbol.center()));
  // The mark is 9 in size and sits 2 in from the box's lower right corner.
  if (embedded_) {
    // The mark of a file unpacked from a container.
    painter.drawPixmap(QPointF(box.right() - 2 - 9, box.bottom() - 2 - 9),
                       tintedSymbol("shippingbox.fill", QColor(255, 149, 0), 9, this));
  }
}

// A left press is just noted: whether it is a click or a drag is settled by the move or the
// release that follows.
void AttachmentTile::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  pressed_ = true;
  pressedAt_ = event->position().toPoint();
}

// Starts a drag once the pointer has gone the platform's distance, measured as |dx| + |dy|: with a
// distance of 10, a move by (4, 5) is still a click and one by (6, 5) is a drag.
void AttachmentTile::mouseMoveEvent(QMouseEvent* event) {
  if (!pressed_ || (event->position().toPoint() - pressedAt_).manhattanLength() < QApplication::startDragDistance())
    return;
  // Cleared before anything else, so the release after a drag does not open the preview, and a
  // drag that has no data is not tried again on each further move.
  pressed_ = false;
  QMimeData* data = dragData();
  if (!data) return;
  // QDrag takes over the data and is itself deleted by Qt when the drag is done.
  auto* drag = new QDrag(this);
  drag->setMimeData(data);
  const AttachmentRow* row = attachment();
  const MessageDetail::EmbeddedFile* file = embeddedFile();
  drag->setPixmap(attachmentDragPicture(row ? row->mimeType : file->mimeType,
                                        qtext(row ? row->displayName() : file->filename),
                                        row ? row->sizeDecoded : static_cast<std::int64_t>(file->data.size()), this,
                                        devicePixelRatioF()));
  // Measured from the pixmap's corner, shadow included, so the pointer rests 14 inside the card.
  drag->setHotSpot(QPoint(20, 20));
  // Runs until the drop or the cancel. Offering copy alone keeps a target from asking for a move.
  drag->exec(Qt::CopyAction, Qt::CopyAction);
}

// A click counts when the button comes up inside the tile; sliding off before letting go cancels
// it.
void AttachmentTile::mouseReleaseEvent(QMouseEvent* event) {
  if (pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
    action("preview")->trigger();
  pressed_ = false;
}

// Goes through the same action as a click. Other keys must reach the base class, or they would not
// be passed on to the parent.
void AttachmentTile::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
      action("preview")->trigger();
      return;
    default:
      QWidget::keyPressEvent(event);
  }
}

// The menu shows the tile's own QAction objects, so an entry chosen here runs the same handler as
// a click. popup() does not wait, hence the deletion on close.
void AttachmentTile::contextMenuEvent(QContextMenuEvent* event) {
  auto* menu = new QMenu(this);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->addActions(actions());
  menu->addSeparator();
  const QString note = attachment() ? qtext(attachment()->mimeType)
                                    : tr("Packed inside %1").arg(qtext(embeddedFile()->containerName));
  // A disabled entry serves as a caption: the MIME type, or the container the file came from.
  menu->addAction(note)->setEnabled(false);
  menu->popup(event->globalPos());
}

AttachmentStrip::AttachmentStrip(ReadingModel& model, QWidget* parent) : QWidget(parent), model_(model) {
  setObjectName(QStringLiteral("attachmentStrip"));
  // Both hooks are set before the first tile exists, and tiles call them through the strip at
  // click time, so replacing one later also affects tiles already made.
  previewAttachments = [this](std::vector<AttachmentRow> attachments, std::size_t first) {
    showAttachmentPreview(window(), model_, std::move(attachments), first);
  };
  openAttachment = [this](const AttachmentRow& attachment) { openWithDefaultApplication(window(), model_, attachment); };

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  scroll_ = new QScrollArea(this);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setWidgetResizable(true);
  scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_->viewport()->setAutoFillBackground(false);
  column->addWidget(scroll_);
  // Scrolling does nothing but this: tiles are made and dropped as their places come near or go
  // away.
  connect(scroll_->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { makeTilesInSight(); });
  auto* rule = new QFrame(this);
  rule->setFixedHeight(1);
  rule->setAutoFillBackground(true);
  QPalette palette = rule->palette();
  palette.setColor(QPalette::Window, MessageDetailView::hairline());
  rule->setPalette(palette);
  column->addWidget(rule);

  connect(&model_.window(), &WindowContext::archiveChanged, this, [this] { refresh(); });
  connect(&model_, &ReadingModel::detailChanged, this, [this] { refresh(); });
  // The window's copies of an erased message's files go with its content.
  connect(&model_, &ReadingModel::messagesErased, this, [this](const std::set<std::int64_t>& ids) {
    DragExport::of(window()).forgetMessages(model_.window().archivePath(), ids);
  });
  // Fills the row for a detail the model may already hold. It must come last, as it uses the
  // scroll area made above.
  refresh();
}

// The map is sorted by place, which gives the row's order whatever order the tiles were made in.
std::vector<AttachmentTile*> AttachmentStrip::tiles() const {
  std::vector<AttachmentTile*> made;
  for (const auto& [index, tile] : tiles_) made.push_back(tile);
  return made;
}

// Starts over for the model's current detail, with a fresh row widget each time. The order
// matters: state of the previous message is cleared before placeTiles(), which would otherwise
// carry its scroll position over.
void AttachmentStrip::refresh() {
  detail_ = model_.detail();
  ++measuring_;  // widths still being measured are for the message before
  // Forgets the pointers only; the widgets are children of the old row and are deleted with it.
  tiles_.clear();
  lefts_.clear();
  widths_.clear();
  row_ = new QWidget;
  row_->setAutoFillBackground(false);
  // A TNEF attachment is itself a catalog attachment: its unpacked files only come with one.
  const bool shown = detail_ && !detail_->attachments.empty();
  if (shown) {
    QFont nameFont = font(), sizeFont = font();
    nameFont.setPointSize(10);
    sizeFont.setPointSize(9);
    tileHeight_ = iconBox.height() + 5 + QFontMetrics(nameFont).height() + 5 + QFontMetrics(sizeFont).height();
    // Each place is as wide as its tile's widest line. The first few are measured at once;
    // the others stand at the widest a tile can be until all are measured off the window's
    // thread: ten thousand names cost the window nothing.
    const std::size_t count = detail_->embeddedFiles.size() + detail_->attachments.size();
    widths_ = tileWidths(*detail_, nameFont, sizeFont, 0, std::min(count, measuredAtOnce));
    // Gives every remaining place a provisional width: of 200 files, 64 are measured and 136 start
    // at 88.
    widths_.resize(count, nameWidth);
    placeTiles();
    if (count > measuredAtOnce) {
      // The number is taken now and compared when the result comes back; a refresh() in between
      // has raised measuring_, so the numbers differ.
      const std::uint64_t generation = ++measuring_;
      // The work holds its own share of the detail and copies of the fonts, so it does not depend
      // on the strip's members while it runs. It measures from 0 again, and its result replaces
      // the whole list instead of being joined to the first part.
      runInBackground(
          *QThreadPool::globalInstance(), this,
          [detail = detail_, nameFont, sizeFont, count] { return tileWidths(*detail, nameFont, sizeFont, 0, count); },
          [this, generation](BackgroundOutcome<std::vector<int>> outcome) {
            // After a failure the provisional widths stay, and the row remains usable.
            if (generation != measuring_ || !outcome.succeeded()) return;
            widths_ = std::move(*outcome.value);
            placeTiles();
          });
    }
  } else {
    row_->setFixedSize(0, 0);
  }
  // The old tiles may be running the action that brought a new detail: they go later.
  if (QWidget* old = scroll_->takeWidget()) old->deleteLater();
  // The old row was taken out first because setWidget() deletes a widget it still holds at once.
  // The scroll area owns the new row from here on.
  scroll_->setWidget(row_);
  setVisible(shown);
  fitHeight();
  // Repeated after placeTiles(), since the row has now entered the scroll area and the position
  // may have changed. For a message without attachments it returns at once.
  makeTilesInSight();
}

// Needs from <= to, and to no greater than the number of files, because the vectors are indexed
// unchecked. It touches no widget or member, which is what allows it off the window's thread. With
// 2 embedded files, indexes 0 and 1 are those and index 2 is attachments[0].
std::vector<int> AttachmentStrip::tileWidths(const MessageDetail& detail, const QFont& nameFont, const QFont& sizeFont,
                                             std::size_t from, std::size_t to) {
  const QFontMetrics nameMetrics(nameFont), sizeMetrics(sizeFont);
  std::vector<int> widths;
  widths.reserve(to - from);
  const std::size_t embedded = detail.embeddedFiles.size();
  for (std::size_t index = from; index < to; ++index) {
    const bool file = index < embedded;
    const std::string& name = file ? detail.embeddedFiles[index].filename : detail.attachments[index - embedded].displayName();
    const std::int64_t size = file ? static_cast<std::int64_t>(detail.embeddedFiles[index].data.size())
                                   : detail.attachments[index - embedded].sizeDecoded;
    // A name is never shown wider than nameWidth: its first characters tell whether it gets there.
    const QString shown = qtext(name.substr(0, 4 * nameWidth));
    // A name 120 wide counts as 88, so with a size line of 40 the place is 88; a name of 30 with
    // the same size line gets the icon box's 52.
    widths.push_back(std::max({iconBox.width(), std::min(nameWidth, nameMetrics.horizontalAdvance(shown)),
                               sizeMetrics.horizontalAdvance(qtext(FormatterCache::shared().bytes(size)))}));
  }
  return widths;
}

// Needs at least one width, as it reads back(); refresh() calls it only for a message with
// attachments. It serves the first layout as well as the move to measured widths.
void AttachmentStrip::placeTiles() {
  // The tile at the left edge of the view stays there when the places change under it.
  const int scrolled = scroll_->horizontalScrollBar()->value();
  // Counts the left edges at or before the scroll position; the last of them is the tile held.
  // With widths 88, 52, 88 the edges are 22, 120, 182; scrolled to 130, tile 1 is held with an
  // offset of 10. If the first width becomes 60, tile 1 moves to 92 and the view to 102.
  const auto atLeft = static_cast<std::size_t>(std::upper_bound(lefts_.begin(), lefts_.end(), scrolled) - lefts_.begin());
  const std::size_t held = atLeft > 0 ? atLeft - 1 : 0;
  // At the start of the row nothing is held, so it stays at the start. After refresh() there are
  // no old edges to hold to.
  const bool hold = !lefts_.empty() && scrolled > 0;
  const int offset = hold ? scrolled - lefts_[held] : 0;
  lefts_.resize(widths_.size());
  int left = rowPaddingX;
  for (std::size_t index = 0; index < widths_.size(); ++index) {
    lefts_[index] = left;
    left += widths_[index] + tileSpacing;
  }
  // The last edge already includes the left padding and the gaps, so just the last width and the
  // right padding are added: 182 + 88 + 22 = 292 for the row above.
  row_->setFixedSize(lefts_.back() + widths_.back() + rowPaddingX, tileHeight_ + 2 * rowPaddingY);
  for (const auto& [index, tile] : tiles_) tile->setGeometry(lefts_[index], rowPaddingY, widths_[index], tileHeight_);
  fitHeight();
  if (hold && held < lefts_.size()) scroll_->horizontalScrollBar()->setValue(lefts_[held] + offset);
  // Called even when the scroll value is unchanged and no signal came, since narrower places can
  // bring more tiles into sight.
  makeTilesInSight();
}

// Turns a place in the row into an index in one of the two lists. Embedded-file tiles get no
// hooks, as their actions do the work themselves.
AttachmentTile* AttachmentStrip::makeTile(std::size_t index) {
  const std::size_t embedded = detail_->embeddedFiles.size();
  if (index < embedded) return new AttachmentTile(model_, detail_, std::nullopt, index, row_);
  const std::size_t at = index - embedded;
  auto* tile = new AttachmentTile(model_, detail_, at, std::nullopt, row_);
  // Captures the detail along with the index, so the two belong together even if the strip shows
  // another message by the time the hook runs.
  tile->onPreview = [this, detail = detail_, at] {
    // Without an archive there is nothing to read the attachments from.
    if (model_.window().hasArchive()) previewAttachments(detail->attachments, at);
  };
  tile->onOpen = [this, detail = detail_, at] {
    if (model_.window().hasArchive()) openAttachment(detail->attachments.at(at));
  };
  return tile;
}

// Brings the set of made tiles in line with the scroll position. It can run again at any time:
// tiles still near are kept, with their focus and pressed state.
void AttachmentStrip::makeTilesInSight() {
  if (lefts_.empty()) return;
  // What is in sight, and as much again on either side, so that scrolling finds its tiles made.
  const int seen = std::max(scroll_->viewport()->width(), width());
  // Scrolled to 1000 with 500 in sight, tiles are kept from 500 to 2000.
  const int from = scroll_->horizontalScrollBar()->value() - seen;
  const int to = scroll_->horizontalScrollBar()->value() + 2 * seen;
  const auto first = static_cast<std::size_t>(std::upper_bound(lefts_.begin(), lefts_.end(), from) - lefts_.begin());
  // One step back, because the tile that starts before this point may reach past it.
  const std::size_t begin = first > 0 ? first - 1 : 0;
  // One past the last tile whose left edge is within reach, so the range is begin up to but not
  // including end.
  const auto end = static_cast<std::size_t>(std::upper_bound(lefts_.begin(), lefts_.end(), to) - lefts_.begin());
  for (auto it = tiles_.begin(); it != tiles_.end();) {
    if (it->first >= begin && it->first < end) {
      ++it;
      continue;
    }
    // Later: the tile may be running the action that scrolled the row.
    it->second->hide();
    it->second->deleteLater();
    // erase() returns the next entry, which keeps the loop valid while it removes.
    it = tiles_.erase(it);
  }
  bool made = false;
  for (std::size_t index = begin; index < end; ++index) {
    if (tiles_.count(index)) continue;
    AttachmentTile* tile = makeTile(index);
    tile->setGeometry(lefts_[index], rowPaddingY, widths_[index], tileHeight_);
    // A child added to a parent already on screen stays hidden until it is shown explicitly.
    tile->show();
    tiles_.emplace(index, tile);
    made = true;
  }
  // Dropping tiles leaves the order of the others intact, so the chain is rebuilt only after an
  // addition.
  if (!made) return;
  // Tab goes from tile to tile in the row's order, whenever each was made.
  QWidget* previous = nullptr;
  for (const auto& [index, tile] : tiles_) {
    if (previous) setTabOrder(previous, tile);
    previous = tile;
  }
}

void AttachmentStrip::fitHeight() {
  // A resize can arrive before the first refresh() has made a row.
  if (!row_) return;
  // The bar shows, below the tiles, only when they do not fit.
  const bool scrolls = row_->width() > width();
  // Set outright, not left to the scroll area, so that the bar's presence and the height computed
  // below agree.
  scroll_->setHorizontalScrollBarPolicy(scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  const int bar = scrolls ? scroll_->horizontalScrollBar()->sizeHint().height() : 0;
  // A row 108 high with a bar of 14 gives 122, and the tiles are not covered by the bar.
  scroll_->setFixedHeight(row_->height() + bar);
}

// A new width can change whether the bar is needed and how many tiles are in sight, so both are
// worked out again.
void AttachmentStrip::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  fitHeight();
  makeTilesInSight();
}

}  // namespace vb
