// Reloading what the window shows of its archive: its message list here, and what every
// view of the archive shares (its lists, figures and settings) through the session, which
// reads it once for all of them. What a write in another window of the archive changed is
// reloaded too.
#include <QTimer>
#include <utility>

#include "VellumboxApp/Model/AppModel.h"
#include "VellumboxApp/Model/ArchiveSession.h"
#include "VellumboxApp/Model/ReadingModel.h"
#include "VellumboxApp/Model/SearchModel.h"

namespace vb {


void AppModel::refreshAllKeepingStatus(QString status) {
  setStatusLine(status);
  keptStatusLineVersion_ = statusLineVersion_;
  refreshAllThen([this, status = std::move(status), kept = ++keptStatuses_] {
    if (keptStatuses_ == kept) setStatusLine(status);
  });
}

void AppModel::refreshAllThen(std::function<void()> then) {
  if (!archive_ || !session_) return;
  // Everything a change announced until now asked to reload is read here.
  pendingChange_ = ArchiveChange{};
  session_->reload();
  refreshLists(std::move(then));
}

void AppModel::showChange(const ArchiveChange& change) {
  // Content erased leaves every window at once, the one that erased it too.
  if (!change.erased.empty()) {
    reading_->forgetErased(change.erased);
    search_->dropErased(change.erased);
  }
  if (change.notes) reading_->notesChangedOn(change.messages);
  // The window that wrote reloads what its write changed like every other window does: a
  // hold it placed shows on its own shown message too. A writer that refreshes its window
  // in full right after announcing drops this reload (refreshAllThen).
  pendingChange_.merge(change);
  if (changeReloadQueued_) return;
  changeReloadQueued_ = true;
  QTimer::singleShot(0, this, [this] {
    changeReloadQueued_ = false;
    reloadChanged();
  });
}

void AppModel::reloadChanged() {
  const ArchiveChange change = std::exchange(pendingChange_, ArchiveChange{});
  if (!session_ || !archive_ || change.empty()) return;
  // The list and the shown message are read again; what the views share the session
  // reloads by itself, once for all of them (ArchiveSession::announce).
  search_->reloadAfterChange();
}

void AppModel::reloadSettings() {
  if (session_) session_->reloadSettings();
}

void AppModel::refreshLists(std::function<void()> then) {
  if (archive_) search_->reloadShownRows(std::move(then));
}

}  // namespace vb
