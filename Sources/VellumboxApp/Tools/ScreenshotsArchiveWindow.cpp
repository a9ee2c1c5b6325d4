// The window's own chrome over the sample archive: each menu open, the activity banner, its
// alerts and the toolbar's customisation.
#include <QDialog>
#include <QMenu>
#include <QMenuBar>

#include "VellumboxApp/Model/AppModel.h"
#include "VellumboxApp/Support/Localisation.h"
#include "VellumboxApp/Support/WindowModelHelpers.h"
#include "VellumboxApp/Tools/ScreenshotScenes.h"
#include "VellumboxApp/Views/Window/ActivityBanner.h"
#include "VellumboxApp/Views/Window/ArchiveToolbar.h"
#include "VellumboxApp/Views/Window/ArchiveWindow.h"

namespace {

bool shootWindowChrome(vb::ScreenshotSession& session) {
  vb::ArchiveWindow* window = session.window;
  bool written = true;
  for (QAction* entry : window->menuBar()->actions()) {
    QMenu* menu = entry->menu();
    if (menu == nullptr) continue;
    const QPoint at = window->menuBar()->actionGeometry(entry).bottomLeft() + window->menuBar()->pos();
    menu->popup(window->mapToGlobal(at));
    vb::ScreenshotSession::settle();
    written &= session.saveOver(menu, at, QStringLiteral("ArchiveWindow-menu-") + menu->objectName());
    menu->hide();
  }

  vb::ActivityState activity;
  // An export a third of the way through, in the words the window uses for one.
  activity.title = vb::translated(VB_TRANSLATE("Vellumbox", "Building a portable export"));
  activity.detail = vb::exportDetail(1240, 3980, 48'000'000, 85, 3'300'000);
  activity.isIndeterminate = false;
  activity.fraction = 0.31;
  activity.canCancel = true;
  window->model().setActivity(activity);
  // The class has no meta-object of its own: found by its name.
  auto* banner = static_cast<vb::ActivityBanner*>(window->findChild<QWidget*>(QStringLiteral("ActivityBanner")));
  vb::ScreenshotSession::settle([banner] { return banner && !banner->isMoving(); });
  written &= session.write(window, QStringLiteral("ActivityBanner"));
  window->model().setActivity(std::nullopt);

  // A window-modal alert drawn where it opens, below the toolbar.
  const auto saveAlert = [&](const char* objectName, const QString& name) {
    vb::ScreenshotSession::settle();
    if (auto* alert = window->findChild<QDialog*>(QString::fromLatin1(objectName))) {
      written &= session.saveSheet(alert, name);
      alert->reject();
    }
    vb::ScreenshotSession::settle();
  };
  window->model().setConfirmRebuildCatalog(true);
  saveAlert("rebuildConfirmation", QStringLiteral("RebuildConfirmation"));
  window->model().setErrorTitle(QCoreApplication::translate("Vellumbox", "Could not open the archive"));
  window->model().setErrorMessage(
      QCoreApplication::translate("Vellumbox", "%1 cannot be read: its permissions do not allow it. They can be checked "
                                               "in the file manager under Properties ▸ Permissions.")
          .arg(QStringLiteral("/srv/mail/Old.vellumbox")));
  saveAlert("errorAlert", QStringLiteral("ErrorAlert"));

  // "Customize Toolbar…", with the toolbar's items beside what can be added.
  window->toolbar()->customize();
  saveAlert("ToolbarCustomizeDialog", QStringLiteral("ToolbarCustomizeDialog"));
  return written;
}

const bool registered = vb::registerScreenshotScene("ArchiveWindow", shootWindowChrome);

}  // namespace
