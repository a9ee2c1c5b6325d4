#include "VellumboxApp/App/Application.h"

#include <QApplication>
#include <QDesktopServices>
#include <QIcon>
#include <QTimer>
#include <QWindow>
#include <QUrl>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "SyncEngine/SignIn/AppLink.h"
#include "VellumboxApp/Model/AppModel.h"
#include "VellumboxApp/Model/CollectionServices.h"
#include "VellumboxApp/Model/InterfaceLanguage.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Support/BootTiming.h"
#include "VellumboxApp/Support/Branding.h"
#include "VellumboxApp/Views/Settings/SenderImageSettings.h"
#include "VellumboxApp/Views/Window/HelpWindow.h"

namespace vb {

namespace {

bool set(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

// Each tick schedules the next once it has run, so a stalled GUI thread shows as one long
// gap rather than as ticks that a repeating timer would have dropped.
void scheduleTick(const std::shared_ptr<BootTiming::Watchdog>& watchdog) {
  QTimer::singleShot(50, qApp, [watchdog] {
    if (watchdog->tick(Date::now())) scheduleTick(watchdog);
  });
}

void startWatchdog() { scheduleTick(std::make_shared<BootTiming::Watchdog>(8.0, Date::now())); }

}  // namespace

bool displayAvailable() { return set("QT_QPA_PLATFORM") || set("DISPLAY") || set("WAYLAND_DISPLAY"); }

namespace {

struct HeldMessage {
  QtMsgType type;
  int line;
  QByteArray category, file, function;
  QString text;
};

QtMessageHandler handlerBeforeStart = nullptr;
std::vector<HeldMessage> messagesOfStart;

void refuseUnreachableDisplay(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type != QtFatalMsg) {
    messagesOfStart.push_back({type, context.line, context.category, context.file, context.function, text});
    return;
  }
  const std::string platform = set("QT_QPA_PLATFORM") ? std::getenv("QT_QPA_PLATFORM") : "";
  const std::string chosen = platform.empty() ? std::string() : " (QT_QPA_PLATFORM=" + platform + ")";
  // A platform Qt has no plugin for is the cause, whatever display the environment names.
  for (const HeldMessage& held : messagesOfStart) {
    // ("Could not load" is said of a plugin that is there but could not start: its display.)
    for (const char* said : {"Could not find the Qt platform plugin \""}) {
      const std::string text = held.text.toStdString();
      const std::size_t at = text.find(said);
      if (at == std::string::npos) continue;
      const std::size_t begin = at + std::strlen(said);
      const std::string name = text.substr(begin, text.find('"', begin) - begin);
      std::fprintf(stderr,
                   "vellumbox-app: the display platform \"%s\"%s cannot be used: Qt has no plugin for it here; the "
                   "command-line tool `vellumbox` works without one.\n",
                   name.c_str(), chosen.c_str());
      std::_Exit(1);
    }
  }
  // Otherwise the display of the platform tried could not be reached.
  const auto display = [](const char* name) {
    return set(name) ? std::string(name) + "=" + std::getenv(name) : std::string(name) + " (not set)";
  };
  const std::string named = platform.starts_with("wayland") ? display("WAYLAND_DISPLAY")
                            : platform.starts_with("xcb")   ? display("DISPLAY")
                            : !platform.empty()             ? "QT_QPA_PLATFORM=" + platform
                            : set("WAYLAND_DISPLAY")        ? display("WAYLAND_DISPLAY")
                                                            : display("DISPLAY");
  std::fprintf(stderr,
               "vellumbox-app: the display %s cannot be reached; the command-line tool `vellumbox` works "
               "without one.\n",
               named.c_str());
  std::_Exit(1);
}

}  // namespace

UnreachableDisplayRefusal::UnreachableDisplayRefusal() {
  handlerBeforeStart = qInstallMessageHandler(refuseUnreachableDisplay);
}

UnreachableDisplayRefusal::~UnreachableDisplayRefusal() {
  qInstallMessageHandler(handlerBeforeStart);
  for (const HeldMessage& held : messagesOfStart) {
    const auto text = [](const QByteArray& bytes) { return bytes.isNull() ? nullptr : bytes.constData(); };
    const QMessageLogContext context(text(held.file), held.line, text(held.function), text(held.category));
    qt_message_output(held.type, context, held.text);
  }
  messagesOfStart.clear();
}

Application::Application(PreferenceStore& preferences) : preferences_(preferences) {
  QApplication::setApplicationName(qtext(Branding::productName));
  QApplication::setApplicationVersion(qtext(Branding::version()));
  QApplication::setOrganizationName(QStringLiteral("Brackenfield"));
  QApplication::setDesktopFileName(QStringLiteral("vellumbox"));
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/vellumbox.svg")));
  QApplication::setQuitOnLastWindowClosed(true);
  installInterfaceLanguage(preferences_);
  // Start-up marks, each distinct one once per process. A Linux desktop has no separate
  // main window: the window with the focus is the key window.
  QObject::connect(qApp, &QGuiApplication::focusWindowChanged, qApp, [](QWindow* window) {
    if (window) BootTiming::markOnce("window key: " + utf8(window->title()));
  });
  QObject::connect(qApp, &QGuiApplication::applicationStateChanged, qApp, [](Qt::ApplicationState state) {
    if (state == Qt::ApplicationActive) BootTiming::markOnce("app active");
  });
  CollectionServices::useClientIDsOf(&preferences_);
  SenderImageSettings::mostRecentModel = [this]() -> ReadingModel* { return shared_ ? &shared_->reading() : nullptr; };
  onHelpRequested = [](const QString& article) { HelpWindow::open(article); };
  // Sign-in pages open in the desktop's own browser; the request comes from a worker thread.
  CollectionServices::openBrowserWith([](const std::string& url) {
    QMetaObject::invokeMethod(
        qApp, [link = qtext(url)] { QDesktopServices::openUrl(QUrl(link, QUrl::StrictMode)); }, Qt::QueuedConnection);
  });
  // The browser handing a sign-in back, or its page asking for the program, brings the
  // window forward; where the desktop refuses to hand over the focus, the window asks
  // for attention instead.
  CollectionServices::bringForwardWith([this] {
    QMetaObject::invokeMethod(
        qApp,
        [this] {
          if (ArchiveWindow* window = raiseWindow()) QApplication::alert(window);
        },
        Qt::QueuedConnection);
  });
}

Application::~Application() {
  CollectionServices::bringForwardWith(nullptr);
  CollectionServices::useClientIDsOf(nullptr);
  SenderImageSettings::mostRecentModel = nullptr;
}

ArchiveWindow* Application::openBlankWindow() {
  ArchiveWindow* window = openWindow(std::nullopt);
  QTimer::singleShot(0, window, [] {
    BootTiming::markOnce("applicationDidFinishLaunching");
    if (BootTiming::watchdogRequested()) startWatchdog();
  });
  return window;
}

ArchiveWindow* Application::openWindow(std::optional<ArchiveRef> reference) {
  auto* window = new ArchiveWindow(*this, std::move(reference));
  window->show();
  return window;
}

ArchiveWindow* Application::requestBlankWindow() {
  blankWindowRequested_.emplace();
  blankWindowRequested_->start();
  return openWindow(std::nullopt);
}

bool Application::consumeBlankWindowRequest() {
  if (!blankWindowRequested_ || blankWindowRequested_->elapsed() >= blankWindowRequestMilliseconds) return false;
  blankWindowRequested_.reset();
  return true;
}

void Application::openArchives(const QStringList& paths) {
  QStringList archives;
  bool focus = false;
  for (const QString& path : paths) {
    if (AppLink::isFocus(utf8(path))) {
      focus = true;
      continue;
    }
    // A shell completes a folder with a slash; the archive is the folder all the same.
    QString folder = path;
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/'))) folder.chop(1);
    archives << folder;
  }
  if (focus) raiseWindow();
  if (archives.isEmpty()) return;
  pending_ << archives;
  QTimer::singleShot(handOverDelayMilliseconds, &handOver_, [this] {
    // One window each: the window that most recently settled takes one only while it shows
    // nothing, never in place of the archive it shows or is opening.
    while (std::optional<QString> path = takePendingArchive()) {
      if (shared_ && !shared_->archive() && !shared_->isOpening())
        shared_->open(*path);
      else
        openWindow(ArchiveRef{utf8(QUrl::fromLocalFile(*path).toString()), 0});
    }
  });
}

ArchiveWindow* Application::raiseWindow() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* window = dynamic_cast<ArchiveWindow*>(widget);
    if (!window || !window->isVisible() || window->isMinimized()) continue;
    window->raise();
    window->activateWindow();
    return window;
  }
  return nullptr;
}

std::optional<QString> Application::takePendingArchive() {
  if (pending_.isEmpty()) return std::nullopt;
  return pending_.takeFirst();
}

AppModel* Application::shared() const { return shared_; }
void Application::setShared(AppModel* model) { shared_ = model; }

void Application::showHelp(const QString& article) const {
  if (onHelpRequested) onHelpRequested(article);
}

}  // namespace vb
