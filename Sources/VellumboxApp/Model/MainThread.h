#pragma once
// The models live on the main thread and are written there only: a write from a worker
// would race with the views reading them. A setter calls this first; a write from another
// thread ends the program at once, where it happened, instead of corrupting a model.
#include <QObject>
#include <QThread>
#include <QtGlobal>

namespace vb {

inline void expectMainThread(const QObject& model) {
  if (QThread::currentThread() != model.thread())
    qFatal("%s was written from a thread it does not live on", model.metaObject()->className());
}

}  // namespace vb
