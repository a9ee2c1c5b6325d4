#pragma once
// Engine work of a window on the archive it shows: `work` runs on the window's thread pool
// with the archive and one of the session's read connections; `done` runs on the main
// thread with the outcome, unless the window is gone or shows another archive by then.
#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <chrono>
#include <cstdint>
#include <memory>
#include <utility>

#include "ArchiveStore/Core/ArchiveError.h"
#include "ArchiveStore/Core/ArchiveReader.h"
#include "ArchiveStore/Core/MailArchive.h"
#include "Compliance/Journal/AuditJournal.h"
#include "VellumboxApp/Model/ArchiveSession.h"
#include "VellumboxApp/Model/BackgroundWork.h"
#include "VellumboxApp/Model/WindowContext.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Support/Localisation.h"

namespace vb {

// Whether the window still shows `shown`, the archive a piece of its work started on.
inline bool stillShows(const WindowContext& model, const std::weak_ptr<MailArchive>& shown) {
  const std::shared_ptr<MailArchive>& current = model.archive();
  return current && current == shown.lock();
}

// Notes how many entries the archive's journal holds once a piece of work has ended,
// whether it returned or threw.
class JournalLengthAfterWork {
 public:
  JournalLengthAfterWork(const MailArchive& archive, std::int64_t& length) : archive_(archive), length_(length) {}
  ~JournalLengthAfterWork() { length_ = archive_.journal().count(); }
  JournalLengthAfterWork(const JournalLengthAfterWork&) = delete;
  JournalLengthAfterWork& operator=(const JournalLengthAfterWork&) = delete;

 private:
  const MailArchive& archive_;
  std::int64_t& length_;
};

// The journal's length as the work found it is handed to the session too, so that every
// view's audit log learns of the entries a write of any view added.
template <class Work, class Done>
void runOnArchiveReading(WindowContext& model, std::shared_ptr<const ArchiveReader> reader, Work work, Done done) {
  std::shared_ptr<MailArchive> archive = model.archive();
  if (!archive || !reader) return;
  const auto journalLength = std::make_shared<std::int64_t>(0);
  runInBackground(
      model.threadPool(), &model,
      [archive, reader, journalLength, work = std::move(work)]() mutable -> decltype(auto) {
        const JournalLengthAfterWork noted(*archive, *journalLength);
        return work(*archive, *reader);
      },
      // Only weakly: a hand-back still queued must not keep an archive the window let go of
      // (and its lock) open.
      [&model, shown = std::weak_ptr<MailArchive>(archive), journalLength, done = std::move(done)](auto outcome) mutable {
        if (!stillShows(model, shown)) return;
        const QPointer<WindowContext> window(&model);
        done(std::move(outcome));
        // After `done`: an audit log that this very work loaded is current already.
        if (window && stillShows(*window, shown)) window->session()->setJournalLength(*journalLength);
      });
}

// Tells every other view of the window's archive what a write of the window changed; the
// window itself reloads as its write says.
inline void announceChange(WindowContext& model, const ArchiveChange& change) {
  if (model.session()) model.session()->announce(change, &model);
}

// The clock that work on the pool stamps its reads of the session's shared state with
// (ArchiveSession::Generations); null while the window shows no archive, when no work runs.
inline std::shared_ptr<ArchiveSession::Generations> sharedStateGenerations(const WindowContext& model) {
  return model.session() ? model.session()->generations() : nullptr;
}

// What `read()` found under a generation of the session's shared state taken just before
// it starts, or why it failed.
template <class Read>
auto stampedRead(ArchiveSession::Generations& generations, Read read) -> Stamped<decltype(read())> {
  Stamped<decltype(read())> stamped{{}, generations.next(), std::nullopt};
  try {
    stamped.value = read();
  } catch (const std::exception& error) {
    stamped.failure = localised(error);
  }
  return stamped;
}

// Lands what a read of the shared state found through `land(value, generation)`. A read
// that failed lands nothing, so that no view shows an empty list or a zero for it, and
// its failure goes to the window's alert.
template <class Value, class Land>
void landRead(WindowContext& model, const Stamped<Value>& read, Land land) {
  if (read.failure) {
    model.setErrorMessage(qtext(*read.failure));
    return;
  }
  land(read.value, read.generation);
}

// Reads pages, the shown message, lists and settings on the session's main connection.
template <class Work, class Done>
void runOnArchive(WindowContext& model, Work work, Done done) {
  runOnArchiveReading(model, model.reader(), std::move(work), std::move(done));
}

// Counts and figures on the session's connection for them, so that no page or shown
// message ever waits behind a long count.
template <class Work, class Done>
void runFiguresOnArchive(WindowContext& model, Work work, Done done) {
  runOnArchiveReading(model, model.figuresReader(), std::move(work), std::move(done));
}

// Shows the failure of a piece of work in the window's alert, in plain words; whether it
// failed.
template <class Outcome>
bool alertedFailure(WindowContext& model, const Outcome& outcome) {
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

// The worker's side of a write of the window: runs a write with the bounded wait for the
// writer lock, and again while the writer is busy, until it gets its turn. The status line
// says once that the write waits. It gives up, throwing ArchiveError::busy and changing
// nothing, once the window lets go of the archive or its Cancel is pressed. Made on the
// main thread; called on the pool, where a copy of it serves one write after the other.
class PatientWrite {
 public:
  PatientWrite(WindowContext& model, QString doing)
      : model_(&model),
        shown_(model.archive()),
        doing_(std::move(doing)),
        stop_(model.archiveWork()),
        cancel_(model.waitingWrites()) {}

  template <class Write>
  auto operator()(Write&& write) -> decltype(write()) {
    for (;;) {
      try {
        const MailArchive::WaitAtMost patience(windowWritePatience);
        return write();
      } catch (const ArchiveError& error) {
        if (error.kind() != ArchiveError::Kind::busy || stop_.isCancelled() || cancel_.isCancelled()) throw;
        if (told_) continue;
        told_ = true;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [model = model_, shown = shown_, doing = doing_] {
              if (model && stillShows(*model, shown)) model->setStatusLine(waitingForImportStatus(doing));
            },
            Qt::QueuedConnection);
      }
    }
  }

 private:
  QPointer<WindowContext> model_;
  // The archive the write is for: the status says nothing about it once the window shows
  // another.
  std::weak_ptr<MailArchive> shown_;
  QString doing_;
  CancellationToken stop_;
  CancellationToken cancel_;
  bool told_ = false;
};

// The main thread's side of a write of the window that reports as writeToArchive's does:
// puts `doing` on the status line, and once the write has handed back its outcome, puts
// back what the status line said before, unless something newer has been said meanwhile.
// What the write did is for its caller to say then; a failure is told by its alert.
class WriteStatus {
 public:
  WriteStatus(WindowContext& model, QString doing) : doing_(std::move(doing)), before_(model.statusLine()) {
    model.setStatusLine(doing_);
  }
  void finished(WindowContext& model) const {
    const QString shown = model.statusLine();
    if (shown == doing_ || shown == waitingForImportStatus(doing_)) model.setStatusLine(before_);
  }

 private:
  QString doing_;
  QString before_;
};

// A write of the window: `write(archive, reader)` runs on the pool, never on the main
// thread, and never waits for the writer lock for longer than windowWritePatience at a
// time (PatientWrite). `doing` is the status line while it runs; `done` as for runOnArchive.
template <class Write, class Done>
void writeToArchive(WindowContext& model, const QString& doing, Write write, Done done) {
  if (!model.archive()) return;
  const WriteStatus status(model, doing);
  runOnArchive(
      model,
      [write = std::move(write), patient = PatientWrite(model, doing)](MailArchive& archive,
                                                                      const ArchiveReader& reader) mutable {
        return patient([&] { return write(archive, reader); });
      },
      [&model, status, done = std::move(done)](auto outcome) mutable {
        status.finished(model);
        done(std::move(outcome));
      });
}

}  // namespace vb
