#include "VellumboxApp/Render/WebEngineOutput.h"

#include <QByteArray>
#include <QLoggingCategory>
#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstring>

namespace vb {

namespace {

QtMessageHandler passedOn = nullptr;

// A page's console line saying that its content policy kept something from loading: our
// pages refuse every remote load by that policy, so each refusal is the policy at work.
bool isContentPolicyRefusal(const QMessageLogContext& context, const QString& message) {
  return context.category != nullptr && std::strcmp(context.category, "js") == 0 &&
         message.startsWith(QStringLiteral("Refused to ")) && message.contains(QStringLiteral("Content Security Policy"));
}

void withoutEngineNotes(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  // The engine's own words on the sandbox; the application says it once in its own.
  if (message == QStringLiteral("Sandboxing disabled by user.")) return;
  if (isContentPolicyRefusal(context, message)) return;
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
