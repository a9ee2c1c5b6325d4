#pragma once
// Engine work of a window on the archive it shows: `work` runs on the window's thread pool
// with the archive and one of the session's read connections; `done` runs on the main
// thread with the outcome, unless the window is gone or shows another archive by then. What
// a write or job changed is announced to the other views of the archive even then.
#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "ArchiveStore/Core/ArchiveError.h"
#include "ArchiveStore/Core/ArchiveReader.h"
#include "ArchiveStore/Core/MailArchive.h"
#include "ArchiveStore/Search/UUID.h"
#include "Compliance/Journal/AuditJournal.h"
#include "VellumboxApp/Model/ArchiveSession.h"
#include "VellumboxApp/Model/SessionCompliance.h"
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

// Runs `work(archive, reader)` on the window's pool and hands its outcome to `done` on the
// main thread while the window still shows the archive the work started on, and otherwise
// to `orphaned(session, outcome)` with that archive's session, as long as the session and
// `receiver` are there (a hand-back to the window goes with it). The journal's
// length as the work found it is handed to the session too, so that every view's audit
// log learns of the entries a write of any view added.
template <class Work, class Done, class Orphaned>
void runOnArchiveHandingBack(WindowContext& model, QObject* receiver, Work work, Done done, Orphaned orphaned,
                             ReadConnection on) {
  std::shared_ptr<MailArchive> archive = model.archive();
  std::shared_ptr<const ArchiveReader> reader = on == ReadConnection::pages ? model.reader() : model.figuresReader();
  if (!archive || !reader || !model.session()) return;
  const auto journalLength = std::make_shared<std::int64_t>(0);
  runInBackground(
      model.threadPool(), receiver,
      [archive, reader, journalLength, work = std::move(work)]() mutable -> decltype(auto) {
        const JournalLengthAfterWork noted(*archive, *journalLength);
        return work(*archive, *reader);
      },
      // Only weakly: a hand-back still queued must not keep an archive the window let go of
      // (and its lock) open.
      [window = QPointer<WindowContext>(&model), session = QPointer<ArchiveSession>(model.session().get()),
       shown = std::weak_ptr<MailArchive>(archive), journalLength, done = std::move(done),
       orphaned = std::move(orphaned)](auto outcome) mutable {
        if (!window || !stillShows(*window, shown)) {
          if (!session) return;
          session->compliance().setJournalLength(*journalLength);
          orphaned(*session, outcome);
          return;
        }
        done(std::move(outcome));
        // After `done`: an audit log that this very work loaded is current already.
        if (session) session->compliance().setJournalLength(*journalLength);
      });
}

// The one way a window reads its archive (its writes go through writeToArchive): `work(archive,
// reader)` runs on the pool with the archive and the chosen read connection; what it found is
// dropped once the window is gone or shows another archive.
template <class Work, class Done>
void runOnArchive(WindowContext& model, Work work, Done done, ReadConnection on = ReadConnection::pages) {
  runOnArchiveHandingBack(model, &model, std::move(work), std::move(done), [](ArchiveSession&, const auto&) {}, on);
}

// What a write that succeeded after its window closed may have changed: anything, and the
// content of the messages its value says it erased.
template <class Outcome>
ArchiveChange changedByOrphanedWrite(const Outcome& outcome) {
  ArchiveChange change = ArchiveChange::everything();
  if constexpr (requires { outcome.value->erased; })
    change.erased.insert(outcome.value->erased.begin(), outcome.value->erased.end());
  return change;
}

// Runs a job of the window (an import, a collection, a compliance job) on the window's pool;
// `done` runs on the main thread with its outcome while the window still shows the archive
// the job began on. A job that goes on after its window closed or let go of the archive may
// still write (an import keeps what it has committed): once it ends, however it ends, the
// archive's session announces that it may have changed anything, so that the other views
// of the archive reload.
template <class Work, class Done>
void runArchiveJob(WindowContext& model, Work work, Done done) {
  const std::shared_ptr<ArchiveSession>& session = model.session();
  if (!session) return;
  runInBackground(
      model.threadPool(), session.get(), std::move(work),
      [window = QPointer<WindowContext>(&model), session = session.get(),
       shown = std::weak_ptr<MailArchive>(session->archive()), done = std::move(done)](auto outcome) mutable {
        // The session is the receiver: it is still there.
        if (window && stillShows(*window, shown))
          done(std::move(outcome));
        else
          session->announce(ArchiveChange::everything());
      });
}

// Tells every view of the window's archive, the window itself too, what a write of the
// window changed.
inline void announceChange(WindowContext& model, const ArchiveChange& change) {
  if (model.session()) model.session()->announce(change);
}

// The clock that work on the pool stamps its reads of the session's shared state with
// (ArchiveSession::Generations); null while the window shows no archive, when no work runs.
inline std::shared_ptr<ArchiveSession::Generations> sharedStateGenerations(const WindowContext& model) {
  return model.session() ? model.session()->generations() : nullptr;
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

// Shows the failure of a piece of work in the window's alert, in plain words, titled
// `title` (what did not happen) when given; whether it failed. A write the user cancelled
// has said so on the status line (writeToArchive) and raises no alert.
template <class Outcome>
bool alertedFailure(WindowContext& model, const Outcome& outcome, const std::optional<QString>& title = std::nullopt) {
  if (outcome.succeeded()) return false;
  if (title) model.setErrorTitle(title);
  try {
    outcome.get();
  } catch (const OperationCancelled& cancelled) {
    if (cancelled.kind != OperationCancelled::Kind::cancelled) model.setErrorMessage(qtext(localised(cancelled)));
  } catch (const std::exception& error) {
    model.setErrorMessage(qtext(localised(error)));
  } catch (...) {
    model.setErrorMessage(qtext(translated(VB_TRANSLATE("Vellumbox", "Something went wrong"))));
  }
  return true;
}

// Whether a piece of work ended because the user cancelled it.
template <class Outcome>
bool wasCancelled(const Outcome& outcome) {
  if (outcome.succeeded()) return false;
  try {
    outcome.get();
  } catch (const OperationCancelled& cancelled) {
    return cancelled.kind == OperationCancelled::Kind::cancelled;
  } catch (...) {
  }
  return false;
}

// How long a write from the window waits for the writer lock at one go. An import holds
// the lock for a whole batch; the write then says on the status line that it waits, and
// tries again until it gets its turn, the window lets go of the archive or its Cancel is
// pressed.
inline constexpr std::chrono::milliseconds windowWritePatience{250};

// "<what> — waiting for the running import", in the interface language.
QString waitingForImportStatus(const QString& what);
// "<what> — cancelled; nothing was changed", in the interface language.
QString cancelledWriteStatus(const QString& what);

// The worker's side of a write of the window (writeToArchive): runs a write with the
// bounded wait for the writer lock, and again while the writer is busy, until it gets its
// turn. Once it waits, the window says so on its status line and, unless a job of the
// window is in view already, in a banner whose Cancel stops the write. It gives up, throwing
// OperationCancelled and changing nothing, once the window lets go of the archive or its
// Cancel is pressed. Made on the main thread; called on the pool, where one write may try
// several writes with it, one after the other.
class PatientWrite {
 public:
  PatientWrite(WindowContext& model, QString doing, std::string bannerID)
      : model_(&model),
        shown_(model.archive()),
        doing_(std::move(doing)),
        bannerID_(std::move(bannerID)),
        stop_(model.archiveWork()),
        cancel_(model.waitingWrites()) {}

  template <class Write>
  auto operator()(Write&& write) -> decltype(write()) {
    for (;;) {
      if (stop_.isCancelled() || cancel_.isCancelled())
        throw OperationCancelled(OperationCancelled::Kind::cancelled);
      try {
        const MailArchive::WaitAtMost patience(windowWritePatience);
        return write();
      } catch (const ArchiveError& error) {
        if (error.kind() != ArchiveError::Kind::busy) throw;
        if (!told_) tellItWaits();
      }
    }
  }

 private:
  void tellItWaits() {
    told_ = true;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [model = model_, shown = shown_, doing = doing_, id = bannerID_] {
          if (!model || !stillShows(*model, shown)) return;
          const QString waiting = waitingForImportStatus(doing);
          model->setStatusLine(waiting);
          if (model->activity()) return;
          ActivityState banner;
          banner.id = id;
          banner.startedAt = Date::now();
          banner.title = utf8(waiting);
          banner.canCancel = true;
          banner.isWaitingWrite = true;
          model->setActivity(banner);
        },
        Qt::QueuedConnection);
  }

  QPointer<WindowContext> model_;
  // The archive the write is for: the window says nothing about it once it shows another.
  std::weak_ptr<MailArchive> shown_;
  QString doing_;
  std::string bannerID_;
  CancellationToken stop_;
  CancellationToken cancel_;
  bool told_ = false;
};

// The main thread's side of a write of the window: puts `doing` on the status line, and once
// the write has handed back its outcome, takes down its waiting banner and puts back what
// the status line said before, unless something newer has been said meanwhile; a write the
// user cancelled says so instead. What the write did is for its caller to say then; a
// failure is told by its alert.
class WriteStatus {
 public:
  WriteStatus(WindowContext& model, QString doing)
      : doing_(std::move(doing)), before_(model.statusLine()), bannerID_(UUID::random().uuidString()) {
    model.setStatusLine(doing_);
  }
  const QString& doing() const { return doing_; }
  const std::string& bannerID() const { return bannerID_; }
  template <class Outcome>
  void finished(WindowContext& model, const Outcome& outcome) const {
    if (model.activity() && model.activity()->id == bannerID_) model.setActivity(std::nullopt);
    if (wasCancelled(outcome)) {
      model.setStatusLine(cancelledWriteStatus(doing_));
      return;
    }
    const QString shown = model.statusLine();
    if (shown == doing_ || shown == waitingForImportStatus(doing_)) model.setStatusLine(before_);
  }

 private:
  QString doing_;
  QString before_;
  std::string bannerID_;
};

// The one way a window writes to its archive. `write` runs on the pool, never on the main
// thread, and never waits for the writer lock for longer than windowWritePatience at a time
// (PatientWrite): `write(archive, reader)` is tried again as a whole while the writer is
// busy; `write(archive, reader, patient)` runs once and passes each of its writes through
// `patient` itself, for work between writes that must not be repeated. `doing` is the
// status line while it runs. `done` runs as for runOnArchive, with the outcome; a write
// the user cancelled hands back OperationCancelled, having changed nothing. A write that
// succeeds after its window closed or let go of the archive is announced to the other
// views of the archive as `changeIfOrphaned`, by default as changedByOrphanedWrite says.
template <class Write, class Done>
void writeToArchive(WindowContext& model, const QString& doing, Write write, Done done,
                    std::optional<ArchiveChange> changeIfOrphaned = std::nullopt) {
  if (!model.archive() || !model.session()) return;
  const WriteStatus status(model, doing);
  runOnArchiveHandingBack(
      model, model.session().get(),
      [write = std::move(write), patient = PatientWrite(model, doing, status.bannerID())](
          MailArchive& archive, const ArchiveReader& reader) mutable {
        if constexpr (std::is_invocable_v<Write&, MailArchive&, const ArchiveReader&, PatientWrite&>)
          return write(archive, reader, patient);
        else
          return patient([&] { return write(archive, reader); });
      },
      [&model, status, done = std::move(done)](auto outcome) mutable {
        status.finished(model, outcome);
        done(std::move(outcome));
      },
      [changeIfOrphaned = std::move(changeIfOrphaned)](ArchiveSession& session, const auto& outcome) {
        if (outcome.succeeded()) session.announce(changeIfOrphaned.value_or(changedByOrphanedWrite(outcome)));
      },
      ReadConnection::pages);
}

}  // namespace vb
