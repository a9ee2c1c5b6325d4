#pragma once
// Engine work of a window on the archive it shows: `work` runs on the window's thread pool
// with the archive and the window's read connection; `done` runs on the main thread with
// the outcome, unless the window is gone or shows another archive by then.
#include <memory>
#include <utility>

#include "ArchiveStore/Core/ArchiveReader.h"
#include "ArchiveStore/Core/MailArchive.h"
#include "VellumboxApp/Model/AppModel.h"
#include "VellumboxApp/Model/BackgroundWork.h"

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

}  // namespace vb
