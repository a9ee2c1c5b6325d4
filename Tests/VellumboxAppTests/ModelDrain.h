#pragma once
// Runs a window model's background work and its hand-backs to the main thread until both
// are idle and no activity is left running.
#include <QCoreApplication>

#include "VellumboxApp/Model/AppModel.h"

namespace vb::testing {

inline void drain(AppModel& model) {
  for (int round = 0; round < 200; ++round) {
    model.threadPool().waitForDone();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents();
    if (model.threadPool().activeThreadCount() == 0 && !model.activity() && round > 3) return;
  }
}

}  // namespace vb::testing
