#pragma once
// Engine work of a window on the archive it shows: `work` runs on the window's thread pool
// with the archive and the window's read connection; `done` runs on the main thread with
// the outcome, unless the window is gone or shows another archive by then.
#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <chrono>
#include <memory>
#include <utility>

#include "ArchiveStore/Core/ArchiveError.h"
#include "ArchiveStore/Core/ArchiveReader.h"
#include "ArchiveStore/Core/MailArchive.h"
#include "VellumboxApp/Model/AppModel.h"
#include "VellumboxApp/Model/BackgroundWork.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Support/Localisation.h"

namespace vb {

template <class Work, class Done>
void runOnArchive(AppModel& model, Work work, Done done) {
  std::shared_ptr<MailArchive> archive = model.archive();
  std::shared_ptr<const ArchiveReader> reader = model.reader();
  if (!archive || !reader) return;
  runInBackground(
      model.threadPool(), &model,
      [archive, reader, work = std::move(work)]() mutable { return work(*archive, *reader); },
      // Only weakly: a hand-back still queued must not keep an archive the window let go of
      // (and its lock) open.
      [&model, shown = std::weak_ptr<MailArchive>(archive), done = std::move(done)](auto outcome) mutable {
        const std::shared_ptr<MailArchive> current = model.archive();
        if (!current || current != shown.lock()) return;
        done(std::move(outcome));
      });
}

// Shows the failure of a piece of work in the window's alert, in plain words; whether it
// failed.
template <class Outcome>
bool alertedFailure(AppModel& model, const Outcome& outcome) {
  if (outcome.succeeded()) return false;
  try {
    outcome.get();
  } catch (const std::exception& error) {
    model.setErrorMessage(qtext(localised(error)));
  } catch (...) {
    model.setErrorMessage(qtext(translated(VB_TRANSLATE("Vellumbox", "Something went wrong"))));
  }
  return true;
}

// How long a write from the window waits for the writer lock at one go. An import holds
// the lock for a whole batch; the write then says on the status line that it waits, and
// tries again until it gets its turn or the window lets go of the archive.
inline constexpr std::chrono::milliseconds windowWritePatience{250};

// "<what> — waiting for the running import", in the interface language.
QString waitingForImportStatus(const QString& what);

// A write of the window: `write(archive, reader)` runs on the pool, never on the main
// thread, and never waits for the writer lock for longer than windowWritePatience at a
// time. `doing` is the status line while it runs; `done` as for runOnArchive.
template <class Write, class Done>
void writeToArchive(AppModel& model, const QString& doing, Write write, Done done) {
  if (!model.archive()) return;
  const QString before = model.statusLine();
  model.setStatusLine(doing);
  const QPointer<AppModel> waiting(&model);
  runOnArchive(
      model,
      [write = std::move(write), waiting, doing, stop = model.archiveWork()](MailArchive& archive,
                                                                             const ArchiveReader& reader) mutable {
        for (bool told = false;;) {
          try {
            const MailArchive::WaitAtMost patience(windowWritePatience);
            return write(archive, reader);
          } catch (const ArchiveError& error) {
            if (error.kind() != ArchiveError::Kind::busy || stop.isCancelled()) throw;
            if (told) continue;
            told = true;
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [waiting, doing] {
                  if (waiting) waiting->setStatusLine(waitingForImportStatus(doing));
                },
                Qt::QueuedConnection);
          }
        }
      },
      [&model, doing, before, done = std::move(done)](auto outcome) mutable {
        // A failure is told by its alert; the status line goes back to what it said.
        const QString shown = model.statusLine();
        if (!outcome.succeeded() && (shown == doing || shown == waitingForImportStatus(doing)))
          model.setStatusLine(before);
        done(std::move(outcome));
      });
}

}  // namespace vb
