#include "VellumboxApp/Render/WebEngineOutput.h"

#include <QByteArray>
#include <QLoggingCategory>
#include <QString>
#include <QtGlobal>
#include <cstdio>

namespace vb {

namespace {

QtMessageHandler passedOn = nullptr;

void withoutEngineNotes(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  // The engine's own words on the sandbox; the application says it once in its own.
  if (message == QStringLiteral("Sandboxing disabled by user.")) return;
  if (passedOn != nullptr) {
    passedOn(type, context, message);
    return;
  }
  std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

}  // namespace

void keepWebEngineOutputOffStderr() {
  if (qEnvironmentVariableIsSet("VELLUMBOX_WEB_ENGINE_LOG")) return;
  if (!qEnvironmentVariableIsSet("QT_LOGGING_RULES"))
    QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.debug=false\nqt.webenginecontext.info=false"));
  const QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
  if (!flags.contains("--log-level") && !flags.contains("--enable-logging"))
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags + " --disable-logging --log-level=3");
  if (passedOn == nullptr) passedOn = qInstallMessageHandler(withoutEngineNotes);
}

}  // namespace vb
