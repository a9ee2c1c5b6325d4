#include "VellumboxApp/Model/RunningInstance.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QFileInfo>

#include "SyncEngine/SignIn/AppLink.h"
#include "SyncEngine/Unattended/HandoffSignal.h"
#include "VellumboxApp/Model/HeadlessCollection.h"

namespace vb {

namespace {

QString text(const char* ascii) { return QString::fromLatin1(ascii); }

// A later start waits this long for the running instance to take its archives.
constexpr int handOverTimeoutMs = 5000;

}  // namespace

RunningInstance::RunningInstance(QObject* parent) : QObject(parent) {}

RunningInstance::~RunningInstance() {
  if (!registered_) return;
  QDBusConnection bus = QDBusConnection::sessionBus();
  bus.unregisterObject(text(HandoffSignal::objectPath));
  bus.unregisterService(text(serviceName));
}

bool RunningInstance::becomeTheRunningInstance(const QStringList& archivePaths) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return true;
  const auto reply = bus.interface()->registerService(text(serviceName), QDBusConnectionInterface::DontQueueService,
                                                      QDBusConnectionInterface::DontAllowReplacement);
  if (reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered) {
    registered_ = true;
    bus.registerObject(text(HandoffSignal::objectPath), this, QDBusConnection::ExportScriptableSlots);
    bus.connect(QString(), text(HandoffSignal::objectPath), text(HandoffSignal::interface),
                text(HandoffSignal::member), this, SLOT(collect(QString)));
    return true;
  }
  QStringList absolute;
  // The focus link is no path: it goes over as it came.
  for (const QString& path : archivePaths)
    absolute << (AppLink::isFocus(path.toStdString()) ? path : QFileInfo(path).absoluteFilePath());
  QDBusMessage call = QDBusMessage::createMethodCall(text(serviceName), text(HandoffSignal::objectPath),
                                                     text(HandoffSignal::interface), QStringLiteral("open"));
  call << absolute;
  const QDBusMessage answer = bus.call(call, QDBus::Block, handOverTimeoutMs);
  // The running instance did not answer (it hangs or is ending): this start carries on alone
  // rather than dropping what it was asked to open.
  return answer.type() == QDBusMessage::ErrorMessage;
}

void RunningInstance::open(const QStringList& archivePaths) { emit archivesHandedOver(archivePaths); }

void RunningInstance::collect(const QString& archivePath) { HeadlessCollection::collectInApp(archivePath); }

}  // namespace vb
