#pragma once
// A notification service on the tests' private bus that records what arrives, on a
// connection of its own so that the model's calls travel over the bus as on a desktop.
#include <QDBusConnection>
#include <QObject>
#include <QStringList>
#include <QVariantMap>
#include <vector>

namespace vb::testing {

class FakeNotifications final : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

 public:
  struct Notification {
    QString summary;
    QString body;
    QVariantMap hints;
  };

  FakeNotifications()
      : bus_(QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("fake-notifications"))) {
    bus_.registerObject(QStringLiteral("/org/freedesktop/Notifications"), this, QDBusConnection::ExportScriptableSlots);
    registered_ = bus_.registerService(QStringLiteral("org.freedesktop.Notifications"));
  }
  ~FakeNotifications() override {
    bus_.unregisterService(QStringLiteral("org.freedesktop.Notifications"));
    bus_.unregisterObject(QStringLiteral("/org/freedesktop/Notifications"));
    QDBusConnection::disconnectFromBus(QStringLiteral("fake-notifications"));
  }

  bool registered() const { return registered_; }
  std::vector<Notification> received;

 public slots:
  Q_SCRIPTABLE uint Notify(const QString&, uint, const QString&, const QString& summary, const QString& body,
                           const QStringList&, const QVariantMap& hints, int) {
    received.push_back({summary, body, hints});
    return static_cast<uint>(received.size());
  }

 private:
  QDBusConnection bus_;
  bool registered_ = false;
};

}  // namespace vb::testing
