/*
 * Opens or creates an archive and gathers what a window needs from it: the archive, then its
 * readers, then the settings read through them. Each step needs the one before. A lock held
 * elsewhere turns the opening into a read-only one, while other exceptions end up in the result's
 * failure field, so callers look there before they use the archive.
 */
#include "VellumboxApp/Model/ArchiveOpening.h"

#include <chrono>
#include <thread>

#include "ArchiveStore/Catalog/Catalog.h"
#include "ArchiveStore/Core/ArchiveError.h"
#include "ArchiveStore/Core/ArchiveReader.h"
#include "ArchiveStore/Core/MailArchive.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Support/BootTiming.h"

namespace vb {

namespace {

// Seven attempts have six pauses between them, so a lock that stays costs at most about 300 ms of
// sleeping on top of the attempts themselves.
constexpr int openAttempts = 7;
constexpr auto lockRetryPause = std::chrono::milliseconds(50);

// A lock that names no holder counts as not ours, so it is not waited for.
bool heldByVellumbox(const ArchiveError& error) {
  // The lock names the holding process as the kernel knows it ("vellumbox-app").
  return QString::fromStdString(error.holder().value_or(std::string()))
      .contains(QStringLiteral("vellumbox"), Qt::CaseInsensitive);
}

std::shared_ptr<MailArchive> openWaitingForOurs(const QString& path, const CancellationToken& cancel) {
  for (int attempt = 1;; ++attempt) {
    try {
      return std::make_shared<MailArchive>(utf8(path), false);
    } catch (const ArchiveError& error) {
      // One of these is enough to give up. The bare throw passes on the same error, whose kind and
      // holder openArchiveFolder reads. Cancelling is noticed only after a failed attempt, not
      // during the pause.
      if (error.kind() != ArchiveError::Kind::lockedByAnother || attempt >= openAttempts || !heldByVellumbox(error) ||
          cancel.isCancelled())
        throw;
      std::this_thread::sleep_for(lockRetryPause);
    }
  }
}

}  // namespace

OpenedArchive openArchiveFolder(const QString& target, std::shared_ptr<MailArchive> shared,
                                const CancellationToken& cancel) {
  OpenedArchive opened;
  try {
    // A shared archive is taken as it is: target and cancel play no part then.
    if (shared) {
      opened.archive = std::move(shared);
    } else {
      BootTiming::measure("MailArchive.open", [&] {
        try {
          opened.archive = openWaitingForOurs(target, cancel);
        } catch (const ArchiveError& error) {
          // A wait cut short by cancelling arrives here as a lock error too, and so still leads to
          // the read-only attempt.
          if (error.kind() != ArchiveError::Kind::lockedByAnother) throw;
          // Another process writes to it: reading is still possible.
          opened.lockedElsewhere = true;
          opened.holder = error.holder();
          // Should this fail as well, the outer handler records the error, and lockedElsewhere and
          // holder stay set beside it.
          opened.archive = std::make_shared<MailArchive>(utf8(target), true);
        }
      });
    }
    opened.readers = ArchiveSession::Readers::of(*opened.archive);
    opened.settings = ArchiveSession::Settings::readFrom(*opened.archive, *opened.readers.pages);
    if (const Catalog& catalog = opened.archive->catalog(); catalog.searchIndexNeedsRebuild())
      opened.searchIndexGap = catalog.searchIndexGap();
  } catch (...) {
    // The readers go before the archive they read through.
    opened.readers = {};
    // Lets go of this result's share only; a window that passed the archive in keeps its own.
    opened.archive.reset();
    opened.failure = std::current_exception();
  }
  return opened;
}

OpenedArchive createArchiveFolder(const QString& path, const QString& name, const RetentionPolicy& policy,
                                  CompressionEffort effort) {
  OpenedArchive created;
  try {
    created.archive = MailArchive::create(utf8(path), utf8(name), policy, effort);
    created.readers = ArchiveSession::Readers::of(*created.archive);
    created.settings = ArchiveSession::Settings::readFrom(*created.archive, *created.readers.pages);
  } catch (...) {
    created.readers = {};
    created.archive.reset();
    created.failure = std::current_exception();
  }
  return created;
}

}  // namespace vb
