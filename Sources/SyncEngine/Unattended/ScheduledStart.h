#pragma once
// What the program does when the collection timer starts it with an archive's path: it
// collects the archive itself, or, when another process (the running application) holds
// the archive open, asks that process over the session bus to do the run and waits for
// the run's record to appear in the archive.
#include <filesystem>
#include <functional>

#include "SyncEngine/Unattended/ScheduledCollection.h"

namespace vb {

class ScheduledStart {
 public:
  struct Options {
    double handoffTimeout = 900;  // seconds to wait for a handed-over run
    double pollInterval = 1;      // seconds between looks at the archive's record
  };

  ScheduledStart(AccountCollection& collection, UnattendedSignIn& signIn, Options options);

  // The exit status: 0 when the run, own or handed over, succeeded; 1 when it failed, the
  // archive could not be opened, or a handed-over run left no record in time. Never throws.
  int run(const std::filesystem::path& archivePath, const CancellationToken& cancel = {});

 private:
  int handOff(const std::filesystem::path& archivePath, const CancellationToken& cancel);

  AccountCollection& collection_;
  UnattendedSignIn& signIn_;
  Options options_;
};

}  // namespace vb
