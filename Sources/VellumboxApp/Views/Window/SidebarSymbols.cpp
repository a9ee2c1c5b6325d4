/*
 * Turns a symbol's name into an icon. sidebarSymbol finds the name's row in a fixed table and
 * first tries the desktop's icon theme; where the theme lacks the icon, the row's fallback decides
 * between a standard picture of the widget style and a shape drawn here. Style pictures go through
 * standIn, which keeps them for the life of the process. Drawn shapes become a DrawnSymbol, an
 * icon engine that strokes the shape anew for the size and palette at hand. A name missing from
 * the table gives a folder.
 */
#include "VellumboxApp/Views/Window/SidebarSymbols.h"

#include <QGuiApplication>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPalette>
#include <QStyle>
#include <algorithm>
#include <array>
#include <variant>

namespace vb {

namespace {

// Pictures no widget style has (a plus, a minus, a cross): drawn here rather than stood in
// for by another picture.
enum class Drawn {
  // Each shape has its case in DrawnSymbol::paint, which has no default: a shape added here
  // without one would leave an empty icon.
  plus,
  plusCircle,
  plusOnRectangles,
  minus,
  minusCircle,
  xmark,
  arrowDownCircle,
  // File kinds the themes seldom draw
  palette,
  ruler,
  cube,
  map,
  connectedPoints,
};

// One row of the table. The name is a view, so it has to point at text that outlives the table, as
// the string literals below do.
struct Symbol {
  std::string_view name;
  const char* themeName;  // freedesktop icon naming
  // Used when the theme has no icon of that name. The two enums are distinct types, so the
  // constant written in a row settles which kind it holds.
  std::variant<QStyle::StandardPixmap, Drawn> fallback;
};

// Searched from the top, and the first row with the name wins, so a second row of the same name
// would never be reached. Rows may share a theme icon: "plus", "plus.circle" and
// "plus.rectangle.on.rectangle" all ask for list-add and look alike in a theme that has it,
// differing only in their drawn fallbacks.
constexpr std::array symbols{
    Symbol{"tray.full", "mail-inbox", QStyle::SP_DirHomeIcon},
    Symbol{"tray", "mail-inbox", QStyle::SP_DirHomeIcon},
    Symbol{"tray.2", "mail-folder-inbox", QStyle::SP_DirHomeIcon},
    Symbol{"paperclip", "mail-attachment", QStyle::SP_FileLinkIcon},
    Symbol{"person.2", "system-users", QStyle::SP_DirLinkIcon},
    Symbol{"doc.on.doc", "edit-copy", QStyle::SP_FileDialogDetailedView},
    Symbol{"doc", "text-x-generic", QStyle::SP_FileIcon},
    Symbol{"paperplane", "mail-send", QStyle::SP_ArrowRight},
    Symbol{"trash", "user-trash", QStyle::SP_TrashIcon},
    Symbol{"xmark.bin", "mail-mark-junk", QStyle::SP_DialogDiscardButton},
    Symbol{"archivebox", "package-x-generic", QStyle::SP_DriveHDIcon},
    Symbol{"folder", "folder", QStyle::SP_DirIcon},
    Symbol{"network", "network-server", QStyle::SP_DriveNetIcon},
    Symbol{"person.crop.circle", "avatar-default", QStyle::SP_DirHomeIcon},
    Symbol{"calendar", "x-office-calendar", QStyle::SP_FileDialogInfoView},
    Symbol{"checkmark.shield", "security-high", QStyle::SP_DialogApplyButton},
    Symbol{"list.bullet.rectangle", "view-list-bullet", QStyle::SP_FileDialogListView},
    Symbol{"hand.raised", "emblem-readonly", QStyle::SP_MessageBoxWarning},
    Symbol{"calendar.badge.clock", "appointment-soon", QStyle::SP_BrowserReload},
    Symbol{"at", "mail-message-new", QStyle::SP_DriveNetIcon},
    Symbol{"plus", "list-add", Drawn::plus},
    Symbol{"xmark", "window-close", Drawn::xmark},
    Symbol{"plus.circle", "list-add", Drawn::plusCircle},
    Symbol{"plus.rectangle.on.rectangle", "list-add", Drawn::plusOnRectangles},
    Symbol{"minus", "list-remove", Drawn::minus},
    Symbol{"minus.circle", "list-remove", Drawn::minusCircle},
    Symbol{"pencil", "document-edit", QStyle::SP_FileDialogContentsView},
    Symbol{"gearshape.2", "preferences-system", QStyle::SP_ComputerIcon},
    Symbol{"star", "starred", QStyle::SP_DialogYesButton},
    Symbol{"flag", "mail-mark-important", QStyle::SP_MessageBoxWarning},
    Symbol{"flag.fill", "mail-mark-important", QStyle::SP_MessageBoxWarning},
    Symbol{"bolt", "weather-storm", QStyle::SP_MediaSeekForward},
    Symbol{"tag", "tag", QStyle::SP_FileLinkIcon},
    Symbol{"folder.badge.gearshape", "folder-saved-search", QStyle::SP_DirLinkIcon},
    Symbol{"envelope.badge", "mail-unread", QStyle::SP_FileDialogInfoView},
    Symbol{"banknote", "x-office-spreadsheet", QStyle::SP_FileDialogDetailedView},
    Symbol{"doc.text.magnifyingglass", "edit-find", QStyle::SP_FileDialogContentsView},
    Symbol{"text.magnifyingglass", "edit-find", QStyle::SP_FileDialogContentsView},
    Symbol{"building.2", "network-workgroup", QStyle::SP_DriveNetIcon},
    Symbol{"key.horizontal", "dialog-password", QStyle::SP_MessageBoxInformation},
    Symbol{"bolt.horizontal.circle", "network-wired", QStyle::SP_DriveNetIcon},
    Symbol{"key", "dialog-password", QStyle::SP_MessageBoxInformation},
    Symbol{"person.badge.key", "system-users", QStyle::SP_DialogApplyButton},
    Symbol{"server.rack", "network-server", QStyle::SP_DriveNetIcon},
    Symbol{"switch.2", "preferences-system", QStyle::SP_ComputerIcon},
    Symbol{"questionmark.circle", "dialog-question", QStyle::SP_MessageBoxQuestion},
    Symbol{"questionmark.circle.fill", "dialog-question", QStyle::SP_MessageBoxQuestion},
    Symbol{"person.badge.shield.checkmark", "security-high", QStyle::SP_MessageBoxInformation},
    Symbol{"lock", "object-locked", QStyle::SP_MessageBoxWarning},
    Symbol{"exclamationmark.circle", "dialog-warning", QStyle::SP_MessageBoxWarning},
    Symbol{"exclamationmark.shield", "security-low", QStyle::SP_MessageBoxWarning},
    Symbol{"xmark.circle", "dialog-error", QStyle::SP_MessageBoxCritical},
    Symbol{"exclamationmark.triangle", "dialog-warning", QStyle::SP_MessageBoxWarning},
    Symbol{"checkmark.seal", "emblem-default", QStyle::SP_DialogApplyButton},
    // Journal actions and the compliance screens
    Symbol{"tray.and.arrow.down", "mail-receive", QStyle::SP_ArrowDown},
    Symbol{"lock.doc", "document-encrypt", QStyle::SP_FileIcon},
    Symbol{"magnifyingglass", "edit-find", QStyle::SP_FileDialogContentsView},
    Symbol{"eye", "document-open", QStyle::SP_FileDialogInfoView},
    Symbol{"square.and.arrow.up", "document-send", QStyle::SP_ArrowUp},
    Symbol{"square.and.arrow.down", "document-import", QStyle::SP_ArrowDown},
    Symbol{"note.text", "accessories-text-editor", QStyle::SP_FileDialogDetailedView},
    Symbol{"arrow.left.arrow.right", "view-refresh", QStyle::SP_BrowserReload},
    Symbol{"hand.raised.fill", "emblem-readonly", QStyle::SP_MessageBoxWarning},
    Symbol{"hand.raised.slash", "emblem-unreadable", QStyle::SP_DialogCancelButton},
    Symbol{"seal", "emblem-important", QStyle::SP_DialogApplyButton},
    Symbol{"clock.arrow.2.circlepath", "appointment-soon", QStyle::SP_BrowserReload},
    Symbol{"arrow.triangle.2.circlepath", "view-refresh", QStyle::SP_BrowserReload},
    Symbol{"exclamationmark.arrow.triangle.2.circlepath", "dialog-warning", QStyle::SP_MessageBoxWarning},
    Symbol{"slider.horizontal.3", "preferences-other", QStyle::SP_FileDialogDetailedView},
    Symbol{"line.3.horizontal.decrease.circle", "view-filter", QStyle::SP_FileDialogListView},
    Symbol{"envelope", "mail-message", QStyle::SP_FileDialogInfoView},
    Symbol{"envelope.open", "mail-read", QStyle::SP_FileDialogInfoView},
    Symbol{"internaldrive", "drive-harddisk", QStyle::SP_DriveHDIcon},
    Symbol{"checkmark", "object-select", QStyle::SP_DialogApplyButton},
    Symbol{"checkmark.circle", "emblem-default", QStyle::SP_DialogApplyButton},
    Symbol{"checkmark.circle.fill", "emblem-default", QStyle::SP_DialogApplyButton},
    Symbol{"checkmark.seal.fill", "emblem-default", QStyle::SP_DialogApplyButton},
    Symbol{"xmark.octagon.fill", "dialog-error", QStyle::SP_MessageBoxCritical},
    Symbol{"hourglass.circle.fill", "appointment-soon", QStyle::SP_BrowserReload},
    Symbol{"exclamationmark.triangle.fill", "dialog-warning", QStyle::SP_MessageBoxWarning},
    Symbol{"lock.shield.fill", "security-high", QStyle::SP_DialogApplyButton},
    Symbol{"lock.shield", "security-high", QStyle::SP_DialogApplyButton},
    Symbol{"trash.slash", "user-trash", QStyle::SP_TrashIcon},
    Symbol{"trash.slash.fill", "user-trash", QStyle::SP_TrashIcon},
    Symbol{"lock.slash", "security-low", QStyle::SP_MessageBoxCritical},
    // The window's toolbar
    Symbol{"arrow.up.arrow.down", "view-sort-descending", QStyle::SP_FileDialogDetailedView},
    Symbol{"tray.and.arrow.up", "document-export", QStyle::SP_ArrowUp},
    Symbol{"doc.richtext", "text-html", QStyle::SP_FileIcon},
    Symbol{"text.alignleft", "format-justify-left", QStyle::SP_FileDialogDetailedView},
    Symbol{"text.line.first.and.arrowtriangle.forward", "view-list-text", QStyle::SP_FileDialogInfoView},
    Symbol{"arrow.down.doc", "document-save", QStyle::SP_DialogSaveButton},
    Symbol{"square.and.pencil", "document-edit", QStyle::SP_FileDialogContentsView},
    Symbol{"arrow.clockwise", "view-refresh", QStyle::SP_BrowserReload},
    Symbol{"shippingbox.fill", "package-x-generic", QStyle::SP_DriveHDIcon},
    // The calendar preview
    Symbol{"calendar.badge.plus", "appointment-new", QStyle::SP_FileDialogInfoView},
    Symbol{"calendar.badge.minus", "appointment-missed", QStyle::SP_DialogCancelButton},
    Symbol{"arrowshape.turn.up.left", "mail-reply-sender", QStyle::SP_ArrowBack},
    Symbol{"arrow.triangle.swap", "view-refresh", QStyle::SP_BrowserReload},
    Symbol{"clock", "appointment-soon", QStyle::SP_BrowserReload},
    Symbol{"mappin.and.ellipse", "mark-location", QStyle::SP_DirHomeIcon},
    Symbol{"repeat", "media-playlist-repeat", QStyle::SP_BrowserReload},
    Symbol{"bell", "preferences-desktop-notification", QStyle::SP_MessageBoxInformation},
    Symbol{"link", "insert-link", QStyle::SP_FileLinkIcon},
    Symbol{"calendar.badge.exclamationmark", "appointment-missed", QStyle::SP_MessageBoxWarning},
    Symbol{"ellipsis.circle", "open-menu", QStyle::SP_ToolBarHorizontalExtensionButton},
    Symbol{"shield.lefthalf.filled", "security-medium", QStyle::SP_DialogApplyButton},
    Symbol{"building.columns", "network-workgroup", QStyle::SP_DriveNetIcon},
    Symbol{"chart.line.uptrend.xyaxis", "x-office-spreadsheet", QStyle::SP_FileDialogDetailedView},
    // The help window
    Symbol{"character.bubble", "preferences-desktop-locale", QStyle::SP_MessageBoxInformation},
    // The attachment preview
    Symbol{"chevron.left", "go-previous", QStyle::SP_ArrowLeft},
    Symbol{"chevron.right", "go-next", QStyle::SP_ArrowRight},
    Symbol{"chevron.down", "go-down", QStyle::SP_ArrowDown},
    Symbol{"arrow.down.circle", "document-save", Drawn::arrowDownCircle},
    Symbol{"arrow.up.forward.app", "document-open", QStyle::SP_DialogOpenButton},
    Symbol{"info.circle", "dialog-information", QStyle::SP_MessageBoxInformation},
    Symbol{"eye.slash", "view-hidden", QStyle::SP_MessageBoxInformation},
    Symbol{"photo", "image-x-generic", QStyle::SP_FileIcon},
    // File kinds of attachments and archive members
    Symbol{"shippingbox", "package-x-generic", QStyle::SP_DriveHDIcon},
    Symbol{"paintpalette", "applications-graphics", Drawn::palette},
    Symbol{"ruler", "applications-engineering", Drawn::ruler},
    Symbol{"cube", "x-office-drawing", Drawn::cube},
    Symbol{"map", "applications-geography", Drawn::map},
    Symbol{"point.3.connected.trianglepath.dotted", "applications-science", Drawn::connectedPoints},
    // The import sheet's source that is none of the known kinds
    Symbol{"questionmark.folder", "folder", QStyle::SP_MessageBoxQuestion},
};

// The style's icon for `which`. Styles read it afresh from image files on every call, which
// lists and menus with a symbol per row would pay each time: kept once made.
QIcon standIn(const QStyle* style, QStyle::StandardPixmap which) {
  // Entries are never dropped, but there can be no more than one for each pair of style and
  // picture. The table has no lock and counts on being used from the GUI thread, where icons and
  // styles belong.
  static QHash<QString, QIcon> made;
  // The style's name is part of the key, so that after a change of widget style its own pictures
  // are fetched and not those of the style before. The style is read here even when the icon is
  // already kept, so it must not be null.
  const QString key = style->name() + QLatin1Char('/') + QString::number(which);
  if (const auto found = made.constFind(key); found != made.constEnd()) return *found;
  return *made.insert(key, style->standardIcon(which));
}

// Strokes in the text colour at any size, bold as the symbols are at the small sizes they
// are shown at.
class DrawnSymbol final : public QIconEngine {
 public:
  explicit DrawnSymbol(Drawn shape) : shape_(shape) {}

  // Works in a square centred in the rectangle, and every shape takes its measures from that
  // square, so one set of proportions serves all sizes.
  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
    // In a rectangle 24 wide and 16 high the side is 16, and the square starts 4 in from the left.
    const qreal side = std::min(rect.width(), rect.height());
    // A seventh of the side, but no thinner than 1.5: a side of 16 gives about 2.3, and below 10.5
    // the lower limit takes over.
    const qreal width = std::max(1.5, side / 7);
    // A stroke lies half on each side of its path. Drawing in by half its width keeps the outer
    // half from being cut off at the icon's edge; for a side of 16 that leaves a square of about
    // 13.7.
    const qreal inset = width / 2;
    const QRectF area = QRectF(rect.x() + (rect.width() - side) / 2, rect.y() + (rect.height() - side) / 2, side, side)
                            .adjusted(inset, inset, -inset, -inset);
    // Disabled is the one mode that changes the colour; selected and active icons look like normal
    // ones. The palette is asked at each painting, so a new colour scheme needs no new icon.
    const QPalette::ColorGroup group = mode == QIcon::Disabled ? QPalette::Disabled : QPalette::Active;
    // The cases below change the brush, the pen and even the coordinate system. The restore at the
    // end undoes all of it for the caller's painter, so a case must leave by break and not by
    // return.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(QGuiApplication::palette().color(group, QPalette::WindowText), width, Qt::SolidLine,
                         Qt::RoundCap, Qt::RoundJoin));
    painter->setBrush(Qt::NoBrush);
    const auto bar = [&](const QRectF& within) {
      painter->drawLine(QPointF(within.left(), within.center().y()), QPointF(within.right(), within.center().y()));
    };
    const auto cross = [&](const QRectF& within) {
      bar(within);
      painter->drawLine(QPointF(within.center().x(), within.top()), QPointF(within.center().x(), within.bottom()));
    };
    // The part of a rectangle left when it is shrunk about its centre: width 14 and share 0.5 give
    // a margin of 3.5 and a width of 7. The margin comes from the width alone and is used for the
    // height too, which suits the squares passed in here.
    const auto inner = [&](const QRectF& within, qreal share) {
      const qreal margin = within.width() * (1 - share) / 2;
      return within.adjusted(margin, margin, -margin, -margin);
    };
    switch (shape_) {
      case Drawn::plus: cross(area); break;
      case Drawn::minus: bar(area); break;
      case Drawn::xmark: {
        // A diagonal is about 1.41 times the side of its square, so even at 0.85 the strokes are
        // some 1.2 times as long as those of the plus.
        const QRectF x = inner(area, 0.85);
        painter->drawLine(x.topLeft(), x.bottomRight());
        painter->drawLine(x.topRight(), x.bottomLeft());
        break;
      }
      case Drawn::plusCircle:
        painter->drawEllipse(area);
        // At half size the arms reach halfway from the centre to the circle and leave a clear ring
        // between them.
        cross(inner(area, 0.5));
        break;
      case Drawn::minusCircle:
        painter->drawEllipse(area);
        bar(inner(area, 0.5));
        break;
      case Drawn::plusOnRectangles: {
        // A rectangle with a plus, over the corner of another behind it.
        const qreal offset = area.width() / 4;
        // Both squares have three quarters of the area's side, the front one at the lower left,
        // the back one at the upper right. In an area of 12 the offset is 3, the front covers 0 to
        // 9 across and 3 to 12 down, and the back 3 to 12 across and 0 to 9 down.
        const QRectF front = area.adjusted(0, offset, -offset, 0);
        const QRectF back = area.adjusted(offset, 0, 0, -offset);
        const qreal corner = area.width() / 8;
        // Nothing is filled, so the front can't cover the back, and the hidden part has to be left
        // out of the line. In the area of 12 it runs from (3, 3) up to (3, 0), on to (12, 0), down
        // to (12, 9) and back to (9, 9), where the front's right edge is.
        painter->drawPolyline(QPolygonF{QPointF(back.left(), front.top()), back.topLeft(), back.topRight(),
                                        back.bottomRight(), QPointF(front.right(), back.bottom())});
        painter->drawRoundedRect(front, corner, corner);
        cross(inner(front, 0.5));
        break;
      }
      case Drawn::arrowDownCircle: {
        painter->drawEllipse(area);
        const QRectF arrow = inner(area, 0.5);
        painter->drawLine(QPointF(arrow.center().x(), arrow.top()), QPointF(arrow.center().x(), arrow.bottom()));
        // The head starts at half the height of the shaft and meets its lower end, so both wings
        // slope at 45 degrees.
        painter->drawPolyline(QPolygonF{QPointF(arrow.left(), arrow.center().y()),
                                        QPointF(arrow.center().x(), arrow.bottom()),
                                        QPointF(arrow.right(), arrow.center().y())});
        break;
      }
      case Drawn::palette: {
        // A round palette with paint spots and a notch for the thumb.
        painter->drawEllipse(area);
        // The radius of a paint spot, at least 1, which is what areas narrower than 14 get.
        const qreal spot = std::max(1.0, area.width() / 14);
        // The spots are filled and still outlined by the pen, so they come out larger than their
        // radius by half the stroke.
        painter->setBrush(painter->pen().color());
        for (const QPointF at : {QPointF(0.32, 0.35), QPointF(0.55, 0.25), QPointF(0.72, 0.45)})
          painter->drawEllipse(QPointF(area.left() + at.x() * area.width(), area.top() + at.y() * area.height()),
                               spot, spot);
        // Back to no filling before the notch, which is meant to be an open ring and would
        // otherwise be a fourth, bigger spot.
        painter->setBrush(Qt::NoBrush);
        painter->drawEllipse(QPointF(area.left() + 0.45 * area.width(), area.top() + 0.7 * area.height()),
                             area.width() / 9, area.width() / 9);
        break;
      }
      case Drawn::ruler: {
        // A slanted bar with marks along one edge.
        painter->translate(area.center());
        // From here on the middle of the area is the origin, and the x axis climbs to the right,
        // since a negative angle turns counterclockwise on a screen. That is why the bar below is
        // laid out evenly around zero.
        painter->rotate(-45);
        const qreal length = area.width() * 1.2;
        const qreal height = area.height() * 0.38;
        // Within this case the name bar means this rectangle and hides the line-drawing helper of
        // the same name.
        const QRectF bar(-length / 2, -height / 2, length, height);
        painter->drawRect(bar);
        // Four marks at the fifths of the length, none at the ends. Marks 1 and 3 reach over 0.55
        // of the height, 2 and 4 over 0.35.
        for (int mark = 1; mark < 5; ++mark) {
          const qreal x = bar.left() + mark * bar.width() / 5;
          painter->drawLine(QPointF(x, bar.top()), QPointF(x, bar.top() + height * (mark % 2 ? 0.55 : 0.35)));
        }
        break;
      }
      case Drawn::cube: {
        // An upright cube seen from above one corner: a hexagon with three edges to its middle.
        const QPointF c = area.center();
        const qreal r = area.width() / 2;
        // 0.866 is about half the square root of three, which makes the hexagon regular with a
        // corner at the top. For a radius of 7 the side corners lie about 6.06 to the left and
        // right of the centre and 3.5 above and below it.
        const qreal dx = r * 0.866;
        const QPointF top(c.x(), c.y() - r), upperRight(c.x() + dx, c.y() - r / 2), lowerRight(c.x() + dx, c.y() + r / 2),
            bottom(c.x(), c.y() + r), lowerLeft(c.x() - dx, c.y() + r / 2), upperLeft(c.x() - dx, c.y() - r / 2);
        painter->drawPolygon(QPolygonF{top, upperRight, lowerRight, bottom, lowerLeft, upperLeft});
        // These two edges and the one down to the bottom corner part the hexagon into the cube's
        // top, left and right faces.
        painter->drawPolyline(QPolygonF{upperLeft, c, upperRight});
        painter->drawLine(c, bottom);
        break;
      }
      case Drawn::map: {
        // A map folded in three, its panels alternately high and low.
        const qreal w = area.width() / 3;
        // How far the odd folds stand above the even ones. With an area 20 high the sheet runs
        // from 2.5 to 17.5 and the lift is 2: folds 0 and 2 go from 4.5 to 17.5, folds 1 and 3
        // from 2.5 to 15.5, each 13 long.
        const qreal lift = area.height() / 10;
        const QRectF sheet = area.adjusted(0, area.height() / 8, 0, -area.height() / 8);
        QPolygonF outline;
        for (int i = 0; i <= 3; ++i) outline << QPointF(sheet.left() + i * w, sheet.top() + (i % 2 ? 0 : lift));
        // The bottom edge is walked from right to left, so that the outline closes around the
        // sheet; in the same direction as the top it would cross itself.
        for (int i = 3; i >= 0; --i) outline << QPointF(sheet.left() + i * w, sheet.bottom() - (i % 2 ? lift : 0));
        painter->drawPolygon(outline);
        // The two inner folds use the same sums as the outline, which makes them end exactly on
        // its corners. A change to one has to be made to both.
        for (int i = 1; i < 3; ++i)
          painter->drawLine(QPointF(sheet.left() + i * w, sheet.top() + (i % 2 ? 0 : lift)),
                            QPointF(sheet.left() + i * w, sheet.bottom() - (i % 2 ? lift : 0)));
        break;
      }
      case Drawn::connectedPoints: {
        // Three points of a triangle joined by dotted lines.
        const qreal dot = area.width() / 8;
        // The centres are moved in by the radius of a point, so that the discs stay within the
        // area apart from their outline.
        const QPointF a(area.center().x(), area.top() + dot), b(area.right() - dot, area.bottom() - dot),
            c(area.left() + dot, area.bottom() - dot);
        QPen dotted = painter->pen();
        dotted.setStyle(Qt::DotLine);
        dotted.setWidthF(dotted.widthF() * 0.6);
        // Kept before the dotted pen is set, since the discs need the full, unbroken stroke again.
        const QPen solid = painter->pen();
        painter->setPen(dotted);
        painter->drawPolygon(QPolygonF{a, b, c});
        painter->setPen(solid);
        painter->setBrush(solid.color());
        // Drawn after the triangle, so that the discs cover the places where its dotted sides
        // meet.
        for (const QPointF& at : {a, b, c}) painter->drawEllipse(at, dot, dot);
        break;
      }
    }
    painter->restore();
  }
  // On a clear ground: the engine's own pixmap starts with whatever its memory held.
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    // The whole pixmap is the rectangle to paint in; a size that is not square gets the shape in
    // its middle with clear margins.
    paint(&painter, pixmap.rect(), mode, state);
    return pixmap;
  }
  // QIcon asks for a copy of its engine when a shared icon is about to be changed, and owns what
  // it gets. The shape is all there is to copy, as size, mode and colour come in at painting.
  QIconEngine* clone() const override { return new DrawnSymbol(shape_); }

 private:
  Drawn shape_;
};

}  // namespace

// Always ends in an icon request, even for an unknown name. Where the theme has none of the icons,
// "trash" gives the style's waste bin, "plus.circle" the shape drawn here, and a name outside the
// table the style's folder.
QIcon sidebarSymbol(std::string_view name, const QStyle* style) {
  const auto symbol = std::find_if(symbols.begin(), symbols.end(), [&](const Symbol& s) { return s.name == name; });
  const QString themeName = QString::fromLatin1(symbol != symbols.end() ? symbol->themeName : "folder");
  // Asked beforehand because fromTheme gives an empty icon for a name the theme lacks, and a row
  // would then show a gap. This also puts the theme ahead of the drawn shapes.
  if (QIcon::hasThemeIcon(themeName)) return QIcon::fromTheme(themeName);
  // Has to come before the fallback is read: for an unknown name there is no row, and the iterator
  // points past the table's end.
  if (symbol == symbols.end()) return standIn(style, QStyle::SP_DirIcon);
  // The QIcon takes over the new engine and deletes it. Unlike the style's pictures these are not
  // kept, as making one reads no file.
  if (const Drawn* shape = std::get_if<Drawn>(&symbol->fallback)) return QIcon(new DrawnSymbol(*shape));
  // With a drawn shape ruled out just above, the variant can only hold a style picture, so this
  // get does not throw.
  return standIn(style, std::get<QStyle::StandardPixmap>(symbol->fallback));
}

}  // namespace vb
