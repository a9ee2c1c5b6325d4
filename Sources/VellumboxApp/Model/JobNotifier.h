#pragma once
// Tells the user, by a desktop notification (org.freedesktop.Notifications on the session
// bus), that a window's long job has ended: always when it failed, and when it succeeded
// only after 20 seconds or more while another application was the one in use.
#include <QString>

namespace vb {

class JobNotifier {
 public:
  static constexpr double worthAnnouncing = 20.0;  // seconds

  static JobNotifier& shared();

  // Never blocks and never fails: without a notification service nothing is shown.
  void finished(const QString& title, const QString& body, double seconds, bool failed, bool applicationActive);
};

}  // namespace vb
