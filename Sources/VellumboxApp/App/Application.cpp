#include "VellumboxApp/App/Application.h"

#include <QApplication>
#include <QIcon>
#include <QTimer>
#include <cstdlib>
#include <memory>

#include "VellumboxApp/Model/InterfaceLanguage.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Support/BootTiming.h"
#include "VellumboxApp/Support/Branding.h"

namespace vb {

namespace {

bool set(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

void startWatchdog() {
  auto watchdog = std::make_shared<BootTiming::Watchdog>(8.0, Date::now());
  auto* timer = new QTimer(qApp);
  timer->setInterval(50);
  QObject::connect(timer, &QTimer::timeout, timer, [timer, watchdog] {
    if (!watchdog->tick(Date::now())) timer->deleteLater();
  });
  timer->start();
}

}  // namespace

bool displayAvailable() { return set("QT_QPA_PLATFORM") || set("DISPLAY") || set("WAYLAND_DISPLAY"); }

Application::Application(PreferenceStore& preferences) : preferences_(preferences) {
  QApplication::setApplicationName(qtext(Branding::productName));
  QApplication::setApplicationVersion(qtext(Branding::version()));
  QApplication::setOrganizationName(QStringLiteral("Brackenfield"));
  QApplication::setDesktopFileName(QStringLiteral("vellumbox"));
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/vellumbox.svg")));
  QApplication::setQuitOnLastWindowClosed(true);
  installInterfaceLanguage(preferences_);
}

ArchiveWindow* Application::openBlankWindow() {
  auto* window = new ArchiveWindow();
  window->show();
  QTimer::singleShot(0, window, [] {
    BootTiming::markOnce("applicationDidFinishLaunching");
    if (BootTiming::watchdogRequested()) startWatchdog();
  });
  return window;
}

}  // namespace vb
