/*
 * Lays out and paints the rows of the message list, and answers their tooltips. piecesAt() finds
 * the message of a row and pieces() turns it into a list of texts and rectangles; painting and
 * tooltips both read that list, so help appears where its piece was drawn. paint() has
 * drawPieces() draw the list into a picture, which it keeps and reuses while its key stays the
 * same. Two pairs must be changed together: fontOf() has to return the font pieces() measured a
 * kind with, and rowHeight() has to add up the same parts that pieces() stacks.
 */
#include "VellumboxApp/Views/List/MessageRowDelegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QToolTip>
#include <algorithm>
#include <cmath>
#include <memory>

#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Model/SearchModel.h"
#include "VellumboxApp/Support/Formatting.h"
#include "VellumboxApp/Support/MessageSnippet.h"
#include "VellumboxApp/Views/Compliance/ComplianceParts.h"
#include "VellumboxApp/Views/Sheets/SheetForms.h"

namespace vb {

namespace {

using Kind = MessageRowDelegate::Piece::Kind;

constexpr int padding = 3;      // above and below the row, and between its lines
constexpr int sideMargin = 8;   // left and right of the row
constexpr int markSpacing = 6;  // between the items of the top line
// Shared by rowHeight(), the snippet's rectangle and drawSnippet(), so a change here makes every
// row taller or shorter.
constexpr int snippetLines = 3;

// Works on the size in points, so a 10 point body gives an 8.5 point caption at factor 0.85. The
// body font must have a point size: one set in pixels reports -1 here, and there is nothing to
// scale.
QFont scaled(const QFont& font, qreal factor, QFont::Weight weight = QFont::Normal) {
  QFont result = font;
  result.setPointSizeF(font.pointSizeF() * factor);
  result.setWeight(weight);
  return result;
}

QFont senderFont(const QFont& body) { return scaled(body, 1.0, QFont::Medium); }
QFont caption2Font(const QFont& body) { return scaled(body, 0.8); }
QFont captionFont(const QFont& body) { return scaled(body, 0.85); }
QFont calloutFont(const QFont& body) { return scaled(body, 0.95); }

// Sizes and dates keep their digits' width, so that the columns of a scrolled list line up.
QFont sizeFont(const QFont& body) { return withMonospacedDigits(caption2Font(body)); }
QFont dateFont(const QFont& body) { return withMonospacedDigits(captionFont(body)); }

// The tallest of the fonts that set the line's height. The size, the mailbox and the marks use the
// 0.8 font, which is smaller than these, so they are not asked.
int topLineHeight(const QFont& body) {
  return std::max({QFontMetrics(senderFont(body)).height(), QFontMetrics(captionFont(body)).height(),
                   QFontMetrics(dateFont(body)).height()});
}

QFont fontOf(Kind kind, const QFont& body) {
  switch (kind) {
    case Kind::sender: return senderFont(body);
    case Kind::date: return dateFont(body);
    case Kind::size: return sizeFont(body);
    case Kind::snippet: return captionFont(body);
    case Kind::subject: return calloutFont(body);
    // The erased mark and the mailbox have text in this font, and pieces() measures both with it.
    // The kinds drawn without text end up here too, where the font makes no difference.
    default: return caption2Font(body);
  }
}

// The marks drawn as pictures, since no font on every desktop has them.
void drawPicture(QPainter& painter, Kind kind, const QRectF& box, const QColor& colour) {
  // Pen, brush and antialiasing are put back at the end, so that the caller's next piece does not
  // inherit them.
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  QPen pen(colour, 1.1);
  pen.setCapStyle(Qt::RoundCap);
  pen.setJoinStyle(Qt::RoundJoin);
  painter.setPen(pen);
  // Without this the open paths would be filled with whatever brush was set last, such as that of
  // the unread dot.
  painter.setBrush(Qt::NoBrush);
  // The shapes are given in a unit square, scaled to the shorter side of the box and centred in
  // it. A box of 20 by 14 at the origin gives s = 14 and o = (3, 0), so at(0.5, 0.5) is (10, 7),
  // the middle of the box.
  const qreal s = std::min(box.width(), box.height());
  const QPointF o(box.center().x() - s / 2, box.center().y() - s / 2);
  const auto at = [&](qreal x, qreal y) { return o + QPointF(x * s, y * s); };
  if (kind == Kind::attachment) {
    // One continuous wire: down the right side, round the lower bend to x 0.32, up, over the wider
    // upper bend to x 0.74 and down again. Each arc's rectangle is chosen so that the arc begins
    // where the line before it ended; moving one point means moving the other.
    QPainterPath clip;
    clip.moveTo(at(0.62, 0.3));
    clip.lineTo(at(0.62, 0.78));
    clip.arcTo(QRectF(at(0.32, 0.63), QSizeF(0.3 * s, 0.3 * s)), 0, -180);
    clip.lineTo(at(0.32, 0.22));
    clip.arcTo(QRectF(at(0.32, 0.05), QSizeF(0.42 * s, 0.34 * s)), 180, -180);
    clip.lineTo(at(0.74, 0.72));
    painter.drawPath(clip);
  } else if (kind == Kind::mailbox) {
    QPainterPath tray;
    tray.moveTo(at(0.1, 0.45));
    tray.lineTo(at(0.1, 0.85));
    tray.lineTo(at(0.9, 0.85));
    tray.lineTo(at(0.9, 0.45));
    tray.moveTo(at(0.1, 0.45));
    tray.lineTo(at(0.35, 0.45));
    tray.lineTo(at(0.42, 0.6));
    tray.lineTo(at(0.58, 0.6));
    tray.lineTo(at(0.65, 0.45));
    tray.lineTo(at(0.9, 0.45));
    tray.moveTo(at(0.2, 0.45));
    tray.lineTo(at(0.28, 0.15));
    tray.lineTo(at(0.72, 0.15));
    tray.lineTo(at(0.8, 0.45));
    painter.drawPath(tray);
  } else if (kind == Kind::deleted || kind == Kind::erased) {
    QPainterPath can;
    can.moveTo(at(0.15, 0.25));
    can.lineTo(at(0.85, 0.25));
    can.moveTo(at(0.4, 0.25));
    can.lineTo(at(0.42, 0.12));
    can.lineTo(at(0.58, 0.12));
    can.lineTo(at(0.6, 0.25));
    can.moveTo(at(0.25, 0.25));
    can.lineTo(at(0.3, 0.9));
    can.lineTo(at(0.7, 0.9));
    can.lineTo(at(0.75, 0.25));
    // An erased message gets the same can as a deleted one, with a stroke across it.
    if (kind == Kind::erased) {
      can.moveTo(at(0.1, 0.95));
      can.lineTo(at(0.9, 0.05));
    }
    painter.drawPath(can);
  }
  painter.restore();
}

// The flag marks that are symbols of the application's table.
std::string_view symbolOf(Kind kind) {
  switch (kind) {
    case Kind::flagged: return "flag.fill";
    case Kind::answered: return "arrowshape.turn.up.left";
    case Kind::draft: return "pencil";
    default: return {};
  }
}

// Up to three wrapped lines, the last one cut with an ellipsis when the text goes on.
void drawSnippet(QPainter& painter, const QRect& rect, const QString& text) {
  // The wrapping uses the painter's current font, so the caller has to set it first.
  const QFontMetrics metrics(painter.font());
  QTextLayout layout(text, painter.font());
  layout.beginLayout();
  // Start and length of each wrapped line. The layout is used only to find the breaks; the text
  // itself is drawn with drawText() below.
  std::vector<std::pair<int, int>> lines;
  for (int line = 0; line < snippetLines; ++line) {
    QTextLine next = layout.createLine();
    if (!next.isValid()) break;
    next.setLineWidth(rect.width());
    lines.emplace_back(next.textStart(), next.textLength());
  }
  layout.endLayout();
  int baseline = rect.top() + metrics.ascent();
  for (std::size_t line = 0; line < lines.size(); ++line) {
    // The last line takes the whole rest of the text (-1) instead of its own wrapped part; only
    // then is it too long when more follows, and elidedText() adds the ellipsis. A text that ends
    // on its second line has no rest beyond that line and is drawn as it is.
    QString shown = text.mid(lines[line].first, line + 1 == lines.size() ? -1 : lines[line].second).trimmed();
    if (line + 1 == lines.size()) shown = metrics.elidedText(shown, Qt::ElideRight, rect.width());
    painter.drawText(QPoint(rect.left(), baseline), shown);
    baseline += metrics.lineSpacing();
  }
}

}  // namespace

MessageRowDelegate::MessageRowDelegate(SearchModel& model, QObject* parent) : QStyledItemDelegate(parent), model_(model) {}

// Room for three snippet lines is counted even when a message has no snippet, so the height
// depends on the font alone. With a top line of 16, a subject of 15 and a caption spacing of 14 it
// is 3 + 16 + 3 + 15 + 3 + 42 + 3 = 85; pieces() then puts the subject at 22 and the snippet at
// 40, ending 3 above the bottom.
int MessageRowDelegate::rowHeight(const QFont& font) {
  return padding + topLineHeight(font) + padding + QFontMetrics(calloutFont(font)).height() + padding +
         snippetLines * QFontMetrics(captionFont(font)).lineSpacing() + padding;
}

// Fills the top line from both ends: date and size from the right, the unread dot from the left,
// then the mailbox and the marks, and the sender gets what is left. The result runs from left to
// right along the top line, followed by the subject and the snippet. Texts are copied into the
// pieces, so they do not depend on the message or the context afterwards.
std::vector<MessageRowDelegate::Piece> MessageRowDelegate::pieces(const MessageRow& message, const Context& context,
                                                                  const QRect& bounds, const QFont& font) {
  std::vector<Piece> right;  // from the right edge leftwards
  std::vector<Piece> shown;
  const int lineTop = bounds.top() + padding;
  const int lineHeight = topLineHeight(font);
  const QFontMetrics small(caption2Font(font));
  const int markSize = small.height();
  int rightEdge = bounds.right() - sideMargin;
  // Places a piece so that its last pixel is on rightEdge, then moves the edge past it and the
  // gap. In a row of 300 starting at 0 the edge is 291; a date 50 wide covers 242 to 291, and the
  // next piece ends at 235, leaving 6 pixels between them.
  const auto placeRight = [&](Kind kind, int width, QString text, QString help) {
    right.push_back({kind, QRect(rightEdge - width + 1, lineTop, width, lineHeight), std::move(text), std::move(help)});
    rightEdge -= width + markSpacing;
  };

  const QString date = qtext(Format::shortDate(message.sentAt));
  placeRight(Kind::date, QFontMetrics(dateFont(font)).horizontalAdvance(date), date, {});
  const QString size = qtext(FormatterCache::shared().bytes(message.size));
  placeRight(Kind::size, QFontMetrics(sizeFont(font)).horizontalAdvance(size), size, tr("Size of the message as received"));

  // The mailbox mark gives way first when the line is too narrow; the sender keeps at least this.
  const int senderMinimum = 80;
  std::optional<Piece> mailbox;
  if (context.filing && context.showsMailbox) {
    const CatalogMailboxes::Filing& filing = *context.filing;
    const QString path = qtext(filing.name);
    // Only the last part of the path is shown, with the number of further mailboxes:
    // "Work/2019/Clients" with two others becomes "Clients +2". The full path goes into the help
    // text.
    QString text = path.section(QLatin1Char('/'), -1);
    if (filing.others > 0) text += QStringLiteral(" +") + QString::number(filing.others);
    const QString help =
        filing.others == 0 ? path
        : filing.others == 1
            ? tr("%1, and one other mailbox").arg(path)
            : tr("%1, and %2 other mailboxes").arg(path, qtext(FormatterCache::shared().count(filing.others)));
    mailbox = Piece{Kind::mailbox, {}, text, help};
  }
  // The flag marks and the attachment mark, left to right, between the space and the mailbox.
  std::vector<Piece> marks;
  // Only the widths of the marks are known at this point; placeRight() gives them their real
  // rectangles later, once the mailbox has taken its place to the right of them.
  int marksWidth = 0;
  if (context.filing) {
    const struct {
      const char* flag;
      Kind kind;
      const char* help;
    } flags[] = {
        {"\\Flagged", Kind::flagged, QT_TRANSLATE_NOOP("Vellumbox", "Flagged")},
        {"\\Answered", Kind::answered, QT_TRANSLATE_NOOP("Vellumbox", "Answered")},
        {"\\Draft", Kind::draft, QT_TRANSLATE_NOOP("Vellumbox", "Draft")},
        {"\\Deleted", Kind::deleted, QT_TRANSLATE_NOOP("Vellumbox", "Marked for deletion on the server")},
    };
    // The order of the table is the order of the marks on the line. The help texts are only marked
    // for translation there and are translated here, when a mark is made.
    for (const auto& flag : flags)
      if (context.filing->flags.count(flag.flag))
        marks.push_back({flag.kind, QRect(0, 0, markSize, 0), {}, QCoreApplication::translate("Vellumbox", flag.help)});
  }
  if (message.hasAttachments) marks.push_back({Kind::attachment, QRect(0, 0, markSize, 0), {}, {}});
  for (const Piece& mark : marks) marksWidth += mark.rect.width() + markSpacing;

  int leftEdge = bounds.left() + sideMargin;
  // A message without a known filing gets no dot, since nothing tells whether it was seen.
  if (context.filing && !context.filing->flags.count("\\Seen")) {
    shown.push_back({Kind::unread, QRect(leftEdge, lineTop + (lineHeight - 7) / 2, 7, 7), {}, tr("Unread")});
    leftEdge += 7 + markSpacing;
  }
  const QString erasedTitle = tr("erased");
  // Picture, a gap of 3 and the title. drawPieces() splits the rectangle the same way, so the two
  // have to agree.
  const int erasedWidth = message.erased ? markSize + 3 + small.horizontalAdvance(erasedTitle) : 0;
  if (mailbox) {
    // Room for the whole text, rounded up: eliding to its bare advance may cut it.
    const int wanted = markSize + 3 + static_cast<int>(std::ceil(QFontMetricsF(caption2Font(font)).horizontalAdvance(mailbox->text))) + 2;
    // What the mailbox may take while the marks, the erased mark and a sender of 80 still fit.
    // With the right edge at 200, the left at 8 and nothing else on the line, the room is 200 - 8
    // - 80 - 6 = 106; placing a mailbox that wide moves the edge to 88 and leaves the sender
    // exactly 80. The result can be negative on a narrow row.
    const int room = rightEdge - marksWidth - leftEdge - senderMinimum -
                     (message.erased ? erasedWidth + markSpacing : 0) - markSpacing;
    const int width = std::min(wanted, room);
    // With no space for text beside the picture the mailbox is dropped altogether, and its room
    // goes to the sender.
    if (width > markSize + 3) {
      mailbox->text = small.elidedText(mailbox->text, Qt::ElideMiddle, width - markSize - 3);
      placeRight(Kind::mailbox, width, mailbox->text, mailbox->help);
    }
  }
  // Backwards, because placeRight() moves leftwards and the marks were collected from left to
  // right.
  for (auto mark = marks.rbegin(); mark != marks.rend(); ++mark) placeRight(mark->kind, mark->rect.width(), mark->text, mark->help);
  const QFontMetrics senderMetrics(senderFont(font));
  const QString fullSender = qtext(format(context.personDisplay, message.fromName, message.fromAddress));
  // Never negative, but it can fall below the minimum of 80 once the mailbox is gone and the line
  // is still too narrow.
  const int senderRoom = std::max(0, rightEdge - leftEdge - (message.erased ? erasedWidth + markSpacing : 0));
  const QString sender = senderMetrics.elidedText(fullSender, Qt::ElideMiddle, senderRoom);
  // The rectangle is as narrow as the text shown, so that the erased mark follows the name
  // directly and the tooltip with the address covers only the name.
  const int senderWidth = std::min(senderRoom, senderMetrics.horizontalAdvance(sender));
  shown.push_back({Kind::sender, QRect(leftEdge, lineTop, senderWidth, lineHeight), sender,
                   qtext(message.fromAddress.value_or(std::string()))});
  leftEdge += senderWidth + markSpacing;
  if (message.erased) shown.push_back({Kind::erased, QRect(leftEdge, lineTop, erasedWidth, lineHeight), erasedTitle, {}});
  for (auto piece = right.rbegin(); piece != right.rend(); ++piece) shown.push_back(*piece);

  const int width = bounds.width() - 2 * sideMargin;
  int top = lineTop + lineHeight + padding;
  const QFontMetrics callout(calloutFont(font));
  const QString subject = message.subject.empty() ? tr("(no subject)") : qtext(message.subject);
  shown.push_back({Kind::subject, QRect(bounds.left() + sideMargin, top, width, callout.height()),
                   callout.elidedText(subject, Qt::ElideRight, width), {}});
  top += callout.height() + padding;
  if (message.snippet && !message.snippet->empty()) {
    const QFontMetrics caption(captionFont(font));
    shown.push_back({Kind::snippet, QRect(bounds.left() + sideMargin, top, width, snippetLines * caption.lineSpacing()),
                     qtext(oneLineSnippet(*message.snippet, 400)), {}});
  }
  return shown;
}

std::vector<MessageRowDelegate::Piece> MessageRowDelegate::piecesAt(const QStyleOptionViewItem& option,
                                                                    const QModelIndex& index) const {
  const std::vector<MessageRow>& rows = model_.messages();
  // The row number is looked up in the search model's own messages. A row beyond them gives no
  // pieces, so only its background is painted and it has no tooltip.
  if (index.row() < 0 || static_cast<std::size_t>(index.row()) >= rows.size()) return {};
  const MessageRow& message = rows[static_cast<std::size_t>(index.row())];
  Context context;
  const auto& filings = model_.mailboxOfMessage();
  // Points into the model's data and is used only until pieces() returns.
  if (const auto found = filings.find(message.id); found != filings.end()) context.filing = &found->second;
  context.showsMailbox = model_.window().selection().kind != SidebarSelection::Kind::folder;
  context.personDisplay = currentPersonDisplay(model_.window().preferences());
  return pieces(message, context, option.rect, option.font);
}

void MessageRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QStyleOptionViewItem background = option;
  initStyleOption(&background, index);
  // The style is to draw only the background and the selection; the item's own text would
  // otherwise show beneath the pieces.
  background.text.clear();
  const QWidget* widget = option.widget;
  QStyle* style = widget ? widget->style() : QApplication::style();
  style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);
  if (option.rect.isEmpty()) return;

  // Laying out a row's text is most of a frame's work while the list scrolls, and most rows
  // of a frame were on screen in the one before: a row is drawn once into a picture kept
  // under everything it shows (its pieces, their places, the colours, the font), and drawn
  // again from it for as long as nothing of that changes.
  const std::vector<Piece> shown = piecesAt(option, index);
  const bool selected = option.state & QStyle::State_Selected;
  const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
  // Places are taken relative to the row, so a row that has only scrolled finds its picture again:
  // a piece at 203 in a row starting at 200 counts as 3. Anything new that changes how a row looks
  // must be added to the key, or old pictures will go on being shown.
  QString key = QStringLiteral("vb-row/%1x%2@%3/%4/%5/%6")
                    .arg(option.rect.width())
                    .arg(option.rect.height())
                    .arg(ratio)
                    .arg(selected ? 1 : 0)
                    .arg(option.palette.cacheKey())
                    .arg(option.font.key());
  for (const Piece& piece : shown)
    key += QStringLiteral("|%1:%2,%3,%4,%5:")
               .arg(static_cast<int>(piece.kind))
               .arg(piece.rect.x() - option.rect.x())
               .arg(piece.rect.y() - option.rect.y())
               .arg(piece.rect.width())
               .arg(piece.rect.height()) +
           piece.text;
  // Room for three screens of rows: the one shown and one scrolled either way.
  const int rowsShown = option.widget ? option.widget->height() / std::max(1, option.rect.height()) + 1 : 0;
  // Each picture counts as 1. A list 1600 high with rows of 80 shows 21 and keeps up to 63; one
  // 800 high shows 11 and keeps the minimum of 48. The limit is set before the lookup because
  // lowering it can delete pictures, which would leave a pointer found earlier dangling.
  pictures_.setMaxCost(std::max(48, 3 * rowsShown));
  if (const QPixmap* kept = pictures_.object(key)) {
    painter->drawPixmap(option.rect.topLeft(), *kept);
    return;
  }
  // Made in device pixels, so that it stays sharp on a scaled screen: a row of 300 by 80 at ratio
  // 2 gets 600 by 160. Setting the ratio lets the drawing go on in the row's own units.
  auto picture = std::make_unique<QPixmap>(option.rect.size() * ratio);
  picture->setDevicePixelRatio(ratio);
  picture->fill(Qt::transparent);
  QPainter onPicture(picture.get());
  // The pieces carry the view's coordinates, while the picture begins at the row's corner.
  onPicture.translate(-option.rect.topLeft());
  drawPieces(onPicture, shown, option, selected);
  onPicture.end();
  painter->drawPixmap(option.rect.topLeft(), *picture);
  // Ownership passes to the cache, which may delete the picture at any later insertion, or at once
  // if it does not fit. That is why the painter is ended and the picture drawn to the screen
  // before this.
  pictures_.insert(key, picture.release());
}

void MessageRowDelegate::drawPieces(QPainter& painter, const std::vector<Piece>& shown, const QStyleOptionViewItem& option,
                                    bool selected) {
  const QPalette& palette = option.palette;
  const QColor text = palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
  // On a selected row every piece uses the highlighted text colour, since the grey and the orange
  // are meant for the normal background.
  QColor secondary = text;
  if (!selected) secondary = palette.color(QPalette::PlaceholderText);
  const QColor orange = selected ? text : QColor(255, 149, 0);

  painter.setClipRect(option.rect);
  for (const Piece& piece : shown) {
    painter.setFont(fontOf(piece.kind, option.font));
    switch (piece.kind) {
      case Kind::unread:
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(selected ? text : palette.color(QPalette::Highlight));
        painter.drawEllipse(piece.rect);
        break;
      case Kind::sender:
      case Kind::subject:
        painter.setPen(text);
        painter.drawText(piece.rect, Qt::AlignLeft | Qt::AlignVCenter, piece.text);
        break;
      case Kind::erased: {
        // The same font height that pieces() used for the picture, so the title starts where room
        // was left for it.
        const int mark = QFontMetrics(painter.font()).height();
        drawPicture(painter, Kind::erased, QRectF(piece.rect.left(), piece.rect.top(), mark, piece.rect.height()), orange);
        painter.setPen(orange);
        painter.drawText(piece.rect.adjusted(mark + 3, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, piece.text);
        break;
      }
      case Kind::flagged:
      case Kind::answered:
      case Kind::draft: {
        // The symbol is made for a widget; without one the mark's place stays empty.
        if (!option.widget) break;
        const QPixmap symbol = tintedSymbol(symbolOf(piece.kind), piece.kind == Kind::flagged ? orange : secondary,
                                            piece.rect.width(), option.widget);
        // The pixmap's size is in device pixels and has to be divided by its ratio before
        // centring: 32 pixels at ratio 2 are drawn 16 wide, which in a mark of 20 leaves 2 on
        // either side.
        const QSizeF drawn = QSizeF(symbol.size()) / symbol.devicePixelRatio();
        painter.drawPixmap(QPointF(piece.rect.left() + (piece.rect.width() - drawn.width()) / 2,
                                   piece.rect.top() + (piece.rect.height() - drawn.height()) / 2),
                           symbol);
        break;
      }
      case Kind::deleted:
      case Kind::attachment: drawPicture(painter, piece.kind, piece.rect, secondary); break;
      case Kind::mailbox: {
        const int mark = QFontMetrics(painter.font()).height();
        drawPicture(painter, Kind::mailbox, QRectF(piece.rect.left(), piece.rect.top(), mark, piece.rect.height()),
                    secondary);
        painter.setPen(secondary);
        painter.drawText(piece.rect.adjusted(mark + 3, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, piece.text);
        break;
      }
      case Kind::size:
      case Kind::date:
        painter.setPen(secondary);
        painter.drawText(piece.rect, Qt::AlignRight | Qt::AlignVCenter, piece.text);
        break;
      case Kind::snippet:
        painter.setPen(secondary);
        drawSnippet(painter, piece.rect, piece.text);
        break;
    }
  }
}

QSize MessageRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
  // The width of 300 stands in while the view has not given the row a width yet.
  return {option.rect.width() > 0 ? option.rect.width() : 300, rowHeight(option.font)};
}

// Lays the row out again and shows the help of the piece under the pointer. Passing the piece's
// rectangle makes the tooltip go away when the pointer leaves that piece.
bool MessageRowDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) {
  if (event->type() != QEvent::ToolTip) return QStyledItemDelegate::helpEvent(event, view, option, index);
  for (const Piece& piece : piecesAt(option, index))
    if (piece.rect.contains(event->pos()) && !piece.help.isEmpty()) {
      QToolTip::showText(event->globalPos(), piece.help, view, piece.rect);
      return true;
    }
  // Between pieces, or over one without help, a tooltip still open from a neighbour is closed.
  // Returning true keeps the view from looking for another one.
  QToolTip::hideText();
  event->ignore();
  return true;
}

}  // namespace vb
