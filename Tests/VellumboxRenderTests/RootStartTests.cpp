// Started as root, as the README starts it, the application turns the web engine's sandbox
// off before its first web page; without that Chromium ends the whole process at the
// first web view. The engine's own report on itself, and the page's content policy at
// work, stay off stderr. The child process goes through the application's own preparation with
// no sandbox setting inherited from the tests.
#include <gtest/gtest.h>

#include <QApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTimer>
#include <QWebEngineView>
#include <unistd.h>

#include "RootStartChild.h"
#include "VellumboxApp/Render/WebEngineOutput.h"
#include "VellumboxApp/Render/WebEngineSandbox.h"

namespace vb {

int testing::runRootStartChild(int argc, char** argv) {
  turnOffWebSandboxForRoot();
  keepWebEngineOutputOffStderr();
  QApplication app(argc, argv);
  QWebEngineView view;
  // The console lines come after the load: a moment is left for them.
  QObject::connect(&view, &QWebEngineView::loadFinished, &app,
                   [&app](bool ok) { QTimer::singleShot(500, &app, [ok] { QCoreApplication::exit(ok ? 0 : 2); }); });
  QTimer::singleShot(60000, &app, [] { QCoreApplication::exit(3); });
  view.setHtml(QStringLiteral("<meta http-equiv=\"Content-Security-Policy\" content=\"img-src 'none'\">"
                              "<p>Vellumbox</p><img src=\"https://blocked.invalid/pixel.png\">"
                              "<script>console.error('a real error of the page')</script>"));
  view.show();
  return QApplication::exec();
}

namespace {

TEST(RootStart, TheWebEngineStartsAsRootWithOneLineSayingTheSandboxIsOff) {
  if (::geteuid() != 0) GTEST_SKIP() << "Chromium refuses its sandbox only for root";
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.remove(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"));
  environment.remove(QStringLiteral("QT_LOGGING_RULES"));
  environment.remove(QStringLiteral("VELLUMBOX_WEB_ENGINE_LOG"));
  environment.insert(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"), QStringLiteral("--disable-gpu"));
  QProcess child;
  child.setProcessEnvironment(environment);
  child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(testing::rootStartMode)});
  ASSERT_TRUE(child.waitForFinished(90000));
  const QString errors = QString::fromUtf8(child.readAllStandardError());
  EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << errors.toStdString();
  EXPECT_EQ(child.exitCode(), 0) << errors.toStdString();
  const QStringList said = errors.split(QLatin1Char('\n')).filter(QStringLiteral("running as root"));
  ASSERT_EQ(said.size(), 1) << errors.toStdString();
  EXPECT_TRUE(said.front().contains(QStringLiteral("sandbox"))) << errors.toStdString();
  // The engine's own report on itself stays off stderr.
  EXPECT_FALSE(errors.contains(QStringLiteral("qt.webenginecontext"))) << errors.toStdString();
  EXPECT_FALSE(errors.contains(QStringLiteral("Sandboxing disabled by user"))) << errors.toStdString();
  // A load the page's content policy refused is that policy at work; the page's errors still show.
  EXPECT_FALSE(errors.contains(QStringLiteral("Content Security Policy"))) << errors.toStdString();
  EXPECT_TRUE(errors.contains(QStringLiteral("a real error of the page"))) << errors.toStdString();
}

}  // namespace
}  // namespace vb
