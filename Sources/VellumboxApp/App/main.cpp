// vellumbox-app: the desktop application.
#include <QApplication>
#include <cstdio>

#include "VellumboxApp/App/Application.h"
#include "VellumboxApp/Model/SettingsStore.h"
#include "VellumboxApp/Render/WebPagePool.h"
#include "VellumboxApp/Support/BootTiming.h"

int main(int argc, char** argv) {
  vb::BootTiming::start();
  if (!vb::displayAvailable()) {
    std::fputs("vellumbox-app: no display to show windows on (neither DISPLAY nor WAYLAND_DISPLAY is set); "
               "the command-line tool `vellumbox` works without one.\n",
               stderr);
    return 1;
  }
  // The web engine fixes its URL schemes when the application starts: message PDFs are
  // drawn from pages of this scheme.
  vb::WebPagePool::registerScheme();
  QApplication app(argc, argv);
  vb::SettingsStore preferences;
  vb::Application application(preferences);
  application.openBlankWindow();
  return QApplication::exec();
}
