// The settings window, one picture per pane.
#include <QTabWidget>

#include "VellumboxApp/Model/AppModel.h"
#include "VellumboxApp/Tools/ScreenshotScenes.h"
#include "VellumboxApp/Views/Window/ArchiveWindow.h"
#include "VellumboxApp/Views/Settings/SettingsWindow.h"

namespace {

bool shootSettings(vb::ScreenshotSession& session) {
  vb::SettingsWindow settings(session.window->model().preferences());
  settings.show();
  auto* tabs = settings.findChild<QTabWidget*>(QStringLiteral("settingsTabs"));
  // A window without the tab widget counts as a failed scene: the loop is skipped and the result
  // stays false. Otherwise one failed picture makes the result false for good, while the panes
  // after it are still drawn and written.
  bool written = tabs != nullptr;
  for (int index = 0; tabs != nullptr && index < tabs->count(); ++index) {
    tabs->setCurrentIndex(index);
    vb::ScreenshotSession::settle();
    written &= session.write(&settings, QStringLiteral("SettingsWindow-") + tabs->widget(index)->objectName());
  }
  return written;
}

const bool registered = vb::registerScreenshotScene("Settings", shootSettings);

}  // namespace
