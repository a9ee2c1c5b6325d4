#pragma once
// Lets background work and its hand-backs to the main thread run until all is quiet: the
// pool idle, every posted event delivered and the test's own condition holding, twice in a
// row (a hand-back may start more work), or until the deadline has passed.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThreadPool>
#include <functional>

#include "VellumboxApp/Model/AppModel.h"

namespace vb::testing {

struct Settling {
  std::function<bool()> quiet = [] { return true; };
  // Views replace their parts with deleteLater: run those deletions too.
  bool deferredDeletes = false;
  int milliseconds = 20000;
};

// Whether it settled before the deadline.
inline bool settle(QThreadPool& pool, const Settling& how = {}) {
  const QDeadlineTimer deadline(how.milliseconds);
  for (int quietPasses = 0; quietPasses < 2;) {
    if (deadline.hasExpired()) return false;
    pool.waitForDone(10);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (how.deferredDeletes) QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    quietPasses = pool.activeThreadCount() == 0 && how.quiet() ? quietPasses + 1 : 0;
  }
  return true;
}

// A window model's work settled, and no activity left running.
inline bool drain(AppModel& model) { return settle(model.threadPool(), {[&model] { return !model.activity(); }}); }

}  // namespace vb::testing
