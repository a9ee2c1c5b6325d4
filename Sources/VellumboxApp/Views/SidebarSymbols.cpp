/*
 * Turns a symbol name into an icon by searching a fixed table from the top, preferring the desktop
 * theme's picture and falling back on one from the widget style. An unlisted name gets the folder
 * icon, so a misspelt one shows up as a wrong picture and not as an error.
 */
#include "VellumboxApp/Views/SidebarSymbols.h"

#include <QStyle>
#include <array>

namespace vb {

namespace {

// One row of the table: the key, the theme icon to try first, and the style's picture for a theme
// that lacks it.
struct Symbol {
  std::string_view name;
  const char* themeName;  // freedesktop icon naming
  QStyle::StandardPixmap fallback;
};

// The first match wins, so a name should stand here once; theme icons may repeat, as "tray" and
// "tray.full" share one. The array takes its size from the rows, so a new row needs no count
// changed.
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
    Symbol{"archivebox", "folder-saved-search", QStyle::SP_DriveHDIcon},
    Symbol{"folder", "folder", QStyle::SP_DirIcon},
    Symbol{"network", "network-server", QStyle::SP_DriveNetIcon},
    Symbol{"person.crop.circle", "avatar-default", QStyle::SP_DirHomeIcon},
    Symbol{"calendar", "x-office-calendar", QStyle::SP_FileDialogInfoView},
    Symbol{"checkmark.shield", "security-high", QStyle::SP_DialogApplyButton},
    Symbol{"list.bullet.rectangle", "view-list-bullet", QStyle::SP_FileDialogListView},
    Symbol{"hand.raised", "emblem-readonly", QStyle::SP_MessageBoxWarning},
    Symbol{"calendar.badge.clock", "appointment-soon", QStyle::SP_BrowserReload},
    Symbol{"at", "mail-message-new", QStyle::SP_DriveNetIcon},
    Symbol{"plus", "list-add", QStyle::SP_FileDialogNewFolder},
    Symbol{"plus.circle", "list-add", QStyle::SP_FileDialogNewFolder},
    Symbol{"plus.rectangle.on.rectangle", "list-add", QStyle::SP_FileDialogNewFolder},
    Symbol{"minus.circle", "list-remove", QStyle::SP_DialogCloseButton},
    Symbol{"pencil", "document-edit", QStyle::SP_FileDialogContentsView},
    Symbol{"gearshape.2", "preferences-system", QStyle::SP_ComputerIcon},
    Symbol{"star", "starred", QStyle::SP_DialogYesButton},
    Symbol{"flag", "mail-mark-important", QStyle::SP_MessageBoxWarning},
    Symbol{"bolt", "weather-storm", QStyle::SP_MediaSeekForward},
    Symbol{"tag", "tag", QStyle::SP_FileLinkIcon},
    Symbol{"folder.badge.gearshape", "folder-saved-search", QStyle::SP_DirLinkIcon},
    Symbol{"envelope.badge", "mail-unread", QStyle::SP_FileDialogInfoView},
    Symbol{"banknote", "x-office-spreadsheet", QStyle::SP_FileDialogDetailedView},
    Symbol{"doc.text.magnifyingglass", "edit-find", QStyle::SP_FileDialogContentsView},
    Symbol{"building.2", "network-workgroup", QStyle::SP_DriveNetIcon},
    Symbol{"exclamationmark.triangle", "dialog-warning", QStyle::SP_MessageBoxWarning},
    Symbol{"checkmark.seal", "emblem-default", QStyle::SP_DialogApplyButton},
};

}  // namespace

// Names are compared whole: "plus.circle" does not stop at "plus". The fallback is an argument and
// so is fetched even when the theme has the icon, which means style must not be null.
QIcon sidebarSymbol(std::string_view name, const QStyle* style) {
  for (const Symbol& symbol : symbols)
    if (symbol.name == name)
      return QIcon::fromTheme(QString::fromLatin1(symbol.themeName), style->standardIcon(symbol.fallback));
  return QIcon::fromTheme(QStringLiteral("folder"), style->standardIcon(QStyle::SP_DirIcon));
}

}  // namespace vb
