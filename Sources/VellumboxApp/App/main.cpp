// vellumbox-app: the desktop application.
#include <QApplication>
#include <QTimer>
#include <QUrl>
#include <chrono>
#include <cstdio>
#include <optional>

#include "SyncEngine/SignIn/TimestampCredentials.h"
#include "VellumboxApp/App/Application.h"
#include "VellumboxApp/Model/AppModel.h"
#include "VellumboxApp/Model/BackgroundWork.h"
#include "VellumboxApp/Model/ExportModel.h"
#include "VellumboxApp/Model/HeadlessCollection.h"
#include "VellumboxApp/Model/RunningInstance.h"
#include "VellumboxApp/Model/SettingsStore.h"
#include "VellumboxApp/Render/HtmlMessageView.h"
#include "VellumboxApp/Render/MarkdownWebView.h"
#include "VellumboxApp/Render/WebEngineOutput.h"
#include "VellumboxApp/Render/WebEngineSandbox.h"
#include "VellumboxApp/Render/WebPagePool.h"
#include "VellumboxApp/Support/BootTiming.h"

int main(int argc, char** argv) {
  vb::BootTiming::start();
  vb::SecretStoreTimestampCredentials::useSecretService();
  // The archive's timer starts the program for a scheduled collection: no window, no display.
  if (const auto archive = vb::HeadlessCollection::requestedArchive(argc, argv))
    return vb::HeadlessCollection::run(*archive);
  if (!vb::displayAvailable()) {
    std::fputs("vellumbox-app: no display to show windows on (neither DISPLAY nor WAYLAND_DISPLAY is set); "
               "the command-line tool `vellumbox` works without one.\n",
               stderr);
    return 1;
  }
  // The web engine fixes its URL schemes when the application starts: message PDFs are
  // drawn from pages of this scheme, and the reading pane's messages from its own.
  vb::WebPagePool::registerScheme();
  vb::HtmlMessageView::registerSchemes();
  vb::setMessageBodyFactory(&vb::HtmlMessageView::make);
  vb::setMarkdownPageFactory(&vb::MarkdownWebView::make);
  vb::keepWebEngineOutputOffStderr();
  std::optional<vb::UnreachableDisplayRefusal> refusal(std::in_place);
  QApplication app(argc, argv);
  refusal.reset();
  // The web engine reads this when its first page is made, after the display is known to be
  // there: a refusal stays the only line.
  vb::turnOffWebSandboxForRoot();
  vb::RunningInstance instance;
  QStringList archives = QApplication::arguments().mid(1);
  archives.removeIf([](const QString& argument) { return argument.startsWith(QLatin1Char('-')); });
  // The desktop file hands over file URLs; the windows take paths.
  for (QString& argument : archives)
    if (argument.startsWith(QStringLiteral("file:"))) argument = QUrl(argument).toLocalFile();
  if (!instance.becomeTheRunningInstance(archives)) return 0;
  // Message PDFs of every window are drawn by one pool of off-screen pages.
  vb::WebPagePool pages;
  vb::ExportModel::pdfRenderer = [&pages](const std::string& footer) { return pages.renderer(footer); };
  vb::SettingsStore preferences;
  vb::Application application(preferences);
  application.openBlankWindow();
  QTimer::singleShot(0, qApp, &vb::HtmlMessageView::warmUp);
  // The first Print… finds its page renderer made.
  pages.prepareAheadOfNeed(std::chrono::milliseconds(500));
  application.openArchives(archives);
  QObject::connect(&instance, &vb::RunningInstance::archivesHandedOver,
                   [&application](const QStringList& paths) { application.openArchives(paths); });
  const int status = QApplication::exec();
  // Jobs that outlived their windows were told to stop at Quit; they end before the page
  // renderers they may still call go.
  vb::finishRetiredPools();
  return status;
}
