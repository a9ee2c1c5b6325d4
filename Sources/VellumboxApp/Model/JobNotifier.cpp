/*
 * Decides whether an ended job is worth a desktop notification and, if so, sends a single Notify
 * call over the session bus without waiting for the reply.
 */
#include "VellumboxApp/Model/JobNotifier.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QStringList>
#include <QVariantMap>

namespace vb {

JobNotifier& JobNotifier::shared() {
  static JobNotifier notifier;
  return notifier;
}

void JobNotifier::finished(const QString& title, const QString& body, double seconds, bool failed,
                           bool applicationActive) {
  // A success after 25 seconds is announced only with the application in the background; a failure
  // after 2 seconds passes in either case.
  if (!failed && (seconds < worthAnnouncing || applicationActive)) return;
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return;
  QDBusMessage notify = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
      QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
  QVariantMap hints;
  hints.insert(QStringLiteral("desktop-entry"), QStringLiteral("vellumbox"));
  // Normal urgency either way, so a failure notice times out like any other; only a failure
  // plays the desktop's default sound.
  hints.insert(QStringLiteral("urgency"), QVariant::fromValue<uchar>(1));
  if (failed) hints.insert(QStringLiteral("sound-name"), QStringLiteral("dialog-error"));
  else hints.insert(QStringLiteral("suppress-sound"), true);
  // The order and types follow the Notify signature, hence the unsigned 0: it replaces no earlier
  // notification. The empty list means no action buttons, and -1 leaves the timeout to the
  // desktop.
  notify << QStringLiteral("Vellumbox") << 0u << QStringLiteral("vellumbox") << title << body << QStringList()
         << hints << -1;
  bus.asyncCall(notify);
}

}  // namespace vb
