#pragma once
// Lets background work and its hand-backs to the main thread run until all is quiet: no
// background work left to hand back its outcome, every event posted so far delivered, and
// the test's own condition holding; or until the deadline has passed.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThreadPool>
#include <functional>

#include "VellumboxApp/Model/AppModel.h"
#include "VellumboxApp/Model/BackgroundWork.h"

namespace vb::testing {

struct Settling {
  std::function<bool()> quiet = [] { return true; };
  // Views replace their parts with deleteLater: run those deletions too.
  bool deferredDeletes = false;
  int milliseconds = 20000;
};

// Whether it settled before the deadline. `pool` is waited on between passes.
inline bool settle(QThreadPool& pool, const Settling& how = {}) {
  const QDeadlineTimer deadline(how.milliseconds);
  for (;;) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (how.deferredDeletes) QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (backgroundWorkOutstanding() == 0 && how.quiet()) return true;
    if (deadline.hasExpired()) return false;
    pool.waitForDone(5);
  }
}

// A window model's work settled, and no activity left running.
inline bool drain(AppModel& model) { return settle(model.threadPool(), {[&model] { return !model.activity(); }}); }

// Runs the event loop until `done` holds or `milliseconds` pass; whether it holds.
template <class Condition>
bool processEventsUntil(Condition done, int milliseconds = 10000) {
  QDeadlineTimer deadline(milliseconds);
  while (!done() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  return done();
}

// Waits for the model's opening or creation of an archive (on its pool) to end, however it
// ends; false when it did not end in time.
// Events are delivered one pass at a time, so that the test sees the window as the opening
// left it, before the reads the opening started hand back.
inline bool waitForOpening(AppModel& model) {
  const QDeadlineTimer deadline(20000);
  while (model.isOpening() && !deadline.hasExpired()) {
    model.threadPool().waitForDone(5);
    QCoreApplication::processEvents();
  }
  return !model.isOpening();
}

// Opens the archive at `path` in the model and waits for the opening to end.
inline bool openAndWait(AppModel& model, const QString& path) {
  model.open(path);
  return waitForOpening(model);
}

}  // namespace vb::testing
