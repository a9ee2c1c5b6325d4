#pragma once
// Opening and creating an archive off the main thread: the engine work that runs on the
// window's pool (recovery, migration, waiting for a lock another window lets go of), and
// what the window keeps of the one opening it has under way.
#include <QString>
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "ArchiveStore/Catalog/SearchIndexGap.h"
#include "ArchiveStore/Storage/CompressionEffort.h"
#include "Compliance/RetentionPolicy.h"
#include "Foundation/CancellationToken.h"
#include "VellumboxApp/Model/ArchiveSession.h"
#include "VellumboxApp/Model/BackgroundWork.h"

namespace vb {

class MailArchive;

// An archive opened or created on the pool with the views' read connections to it and its
// settings read through them, or why that failed.
struct OpenedArchive {
  std::shared_ptr<MailArchive> archive;
  ArchiveSession::Readers readers;
  ArchiveSession::Settings settings;
  // Another process writes to it: it was opened read-only, beside the registry.
  bool lockedElsewhere = false;
  std::optional<std::string> holder;
  // What searches by words cannot find through its search index, where a rebuild of the
  // index mends it (none where this SQLite has no full-text search at all).
  SearchIndexGap searchIndexGap = SearchIndexGap::none;
  // Set, and no archive, when it could not be opened.
  std::exception_ptr failure;
};

// Opens the archive folder at `target` for writing, or read-only when another process
// holds it; a lock held by one of our own processes (a window closing, a collection
// finishing) is waited for briefly unless `cancel` is cancelled. With `shared` (the
// archive as another window of this process has it open) only the readers are made.
// Never throws.
OpenedArchive openArchiveFolder(const QString& target, std::shared_ptr<MailArchive> shared,
                                const CancellationToken& cancel);
// Creates a new archive folder at `path`. Never throws.
OpenedArchive createArchiveFolder(const QString& path, const QString& name, const RetentionPolicy& policy,
                                  CompressionEffort effort);

// The one opening or creation a window has under way. A newer one, closing the window and
// the activity's Cancel make it stale: what it hands back then is closed and dropped.
struct PendingOpening {
  RequestGeneration requests;
  bool running = false;
  // The archive being opened, claimed by the window; empty for a creation.
  QString target;
  // The activity it shows; empty when another job's activity was already showing.
  std::string activityID;
  CancellationToken cancel;
};

}  // namespace vb
