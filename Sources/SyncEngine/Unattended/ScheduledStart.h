#pragma once
// What the program does when the collection timer starts it with an archive's path: it
// collects the archive itself, or, when another process (the running application) holds
// the archive open, asks that process over the session bus to do the run and waits for
// the run's record to appear in the archive. An archive the command-line tool holds (most
// likely another collection) is named as such and not collected.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "SyncEngine/Unattended/ScheduledCollection.h"

namespace vb {

class ScheduledStart {
 public:
  struct Options {
    double handoffTimeout = 900;  // seconds to wait for a handed-over run
    double pollInterval = 1;      // seconds between looks at the archive's record
  };

  // Where the run's lines go: results to `out`, failures to `err`, in the words of
  // ScheduledRunText.h, an error in one line (errorLine): the command-line tool and the
  // application write the same lines.
  struct Output {
    std::function<void(const std::string&)> out;
    std::function<void(const std::string&)> err;
  };

  ScheduledStart(AccountCollection& collection, UnattendedSignIn& signIn, Options options);

  // The exit status: 0 when the own run had no failed account, or when a handed-over run
  // was recorded in time, whatever its outcome; 1 when an account failed, the archive
  // could not be opened for writing (a missing folder or one that is no archive too), or a
  // handed-over run left no record in time. With the
  // schedule off the own run collects nothing and succeeds. Never throws.
  int run(const std::filesystem::path& archivePath, const CancellationToken& cancel = {}, const Output& output = {});

 private:
  int handOff(const std::filesystem::path& archivePath, const std::optional<std::string>& holder,
              const CancellationToken& cancel, const Output& output);

  AccountCollection& collection_;
  UnattendedSignIn& signIn_;
  Options options_;
};

}  // namespace vb
