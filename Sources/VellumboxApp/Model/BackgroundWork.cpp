/*
 * Keeps thread pools alive in one static list until their work has ended, and supplies the token
 * that aboutToQuit cancels. retirePool adds a busy pool, and deleteIdlePools then renews its own
 * timer until the list is empty. Nothing locks the list, so its users must share one thread.
 */
#include "VellumboxApp/Model/BackgroundWork.h"

#include <QCoreApplication>
#include <QTimer>
#include <vector>

namespace vb {

namespace {

// Pools whose work outlived their window. Destroyed last of all at the process's end,
// each waiting for its work then.
std::vector<std::unique_ptr<QThreadPool>>& retiredPools() {
  static std::vector<std::unique_ptr<QThreadPool>> pools;
  return pools;
}

bool idle(QThreadPool& pool) { return pool.waitForDone(0); }

void deleteIdlePools() {
  std::vector<std::unique_ptr<QThreadPool>>& pools = retiredPools();
  std::erase_if(pools, [](const std::unique_ptr<QThreadPool>& pool) { return idle(*pool); });
  if (!pools.empty() && QCoreApplication::instance())
    QTimer::singleShot(500, QCoreApplication::instance(), deleteIdlePools);
}

}  // namespace

void retirePool(std::unique_ptr<QThreadPool> pool) {
  if (!pool || idle(*pool)) return;
  // Read before the push: a list that already holds pools has its timer running, and a second one
  // would start another chain of checks.
  const bool looking = !retiredPools().empty();
  retiredPools().push_back(std::move(pool));
  if (!looking && QCoreApplication::instance()) QTimer::singleShot(500, QCoreApplication::instance(), deleteIdlePools);
}

void finishRetiredPools() {
  for (const std::unique_ptr<QThreadPool>& pool : retiredPools()) pool->waitForDone();
  retiredPools().clear();
}

const CancellationToken& applicationQuits() {
  static const CancellationToken quits;
  static bool watching = false;
  // Without an application object the connection is left to a later call; the flag keeps it to one
  // connection.
  if (!watching && QCoreApplication::instance()) {
    watching = true;
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [] { quits.cancel(); });
  }
  return quits;
}

}  // namespace vb
