#pragma once
// The scheduled collection that the archive's timer starts as
// `vellumbox-app --scheduled-sync <archive>`: without a window, the process collects every
// account of the archive once, prints what happened and exits with 0 or 1. When another
// process holds the archive open for writing, the run is handed to the running application
// over the session bus and this process waits until the archive records a new run.
#include <QString>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>

#include "Foundation/CancellationToken.h"
#include "SyncEngine/Unattended/ScheduledCollection.h"
#include "VellumboxApp/Model/CollectionServices.h"

namespace vb::HeadlessCollection {

struct Options {
  std::chrono::duration<double> handoffTimeout{900};
  std::chrono::duration<double> pollInterval{5};
};

// The archive path after the first "--scheduled-sync", made absolute; nothing without one
// (the application then starts as usual).
std::optional<std::string> requestedArchive(int argc, const char* const* argv);

// The whole run; its lines begin with "scheduled sync: ". Returns the exit status.
int run(const std::string& archivePath, const Options& options = {}, std::FILE* out = stdout,
        std::FILE* err = stderr);

// One unattended collection of the archive's accounts with the saved credentials, never
// asking anything, each account's scope with the settings' `choices`; the run is recorded
// in the archive. Throws what ScheduledCollection::run throws.
ScheduledCollection::Outcome collectUnattended(MailArchive& archive, const CancellationToken& cancel,
                                               const CollectionChoices& choices);

// In the running application, for a handed-over run: the first live window model whose
// archive is at `path` (both made canonical) runs its scheduled collection; nothing when no
// window has it open.
void collectInApp(const QString& path);

}  // namespace vb::HeadlessCollection
