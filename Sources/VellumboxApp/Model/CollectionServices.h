#pragma once
// The outside services that a window's collection, sign-in, schedule and restore
// operations reach: the desktop's secret store (mail passwords and OAuth token sets), the
// OAuth sign-ins filed in it, and the systemd user manager that carries out the archive's
// collection schedule. One set per process, shared by all windows; a test puts its own set
// in place (a scheduler writing to a scratch folder through a stand-in for systemctl).
#include <functional>
#include <memory>
#include <string>

#include "ArchiveStore/Schedule/JobScheduler.h"
#include "ArchiveStore/Schedule/ProgramRunner.h"
#include "SyncEngine/BackgroundLogout.h"
#include "SyncEngine/SignIn/OAuthMailAccount.h"
#include "SyncEngine/SignIn/SecretStore.h"
#include "SyncEngine/SyncScope.h"
#include "VellumboxApp/Support/Preferences.h"

namespace vb {

// What the settings choose for every collection, from the window or on a schedule: how many
// messages are fetched at once, and whether moves between mailboxes are followed (only
// where the account's own scope follows them too).
struct CollectionChoices {
  std::size_t batchSize;
  bool trackMailboxMoves;

  static CollectionChoices of(const PreferenceStore& preferences);
  SyncScope applied(SyncScope saved) const;
};

class CollectionServices {
 public:
  // `signIns` says how browser sign-ins reach the browser and the provider.
  CollectionServices(std::shared_ptr<SecretStore> secrets, std::shared_ptr<ProgramRunner> programs,
                     JobScheduler::Locations locations, JobScheduler::ProgramPaths program,
                     OAuthMailAccount::Environment signIns = {});

  // The real services: the Secret Service on the session bus, `systemctl --user` and the
  // current user's unit folder, this program as what the jobs start, sign-ins in the
  // browser that openBrowserWith() named (xdg-open until then), the application brought
  // forward by what bringForwardWith() named.
  static std::shared_ptr<CollectionServices> desktop();
  // How the desktop services open a sign-in page; called once at start-up, before any
  // window uses the services. `open` is called from worker threads.
  static void openBrowserWith(std::function<void(const std::string& url)> open);
  // How the desktop services bring the application forward when the browser hands a
  // sign-in back or its page asks for the application; null does nothing. `raise` is
  // called from worker threads.
  static void bringForwardWith(std::function<void()> raise);
  // The set in use: the desktop's unless replaced.
  static std::shared_ptr<CollectionServices> shared();
  // Replaces the set in use; null goes back to the desktop's. Main thread, while no work
  // of a window uses the services.
  static void replace(std::shared_ptr<CollectionServices> services);
  // Browser sign-ins take their client identifiers from these settings when the environment
  // names none; null stops that. `preferences` must outlive every sign-in until then.
  static void useClientIDsOf(const PreferenceStore* preferences);

  // All may be used from any thread.
  SecretStore& secrets() { return *secrets_; }
  OAuthMailAccount& oauth() { return oauth_; }
  // A scheduler over the services' systemctl and unit folder.
  JobScheduler scheduler() { return JobScheduler(*programs_, locations_, program_); }
  // Where a job hands the mail-server sessions it is done with, so that it ends without
  // waiting for the server's goodbye.
  BackgroundLogout& logouts() { return logouts_; }

 private:
  std::shared_ptr<SecretStore> secrets_;
  std::shared_ptr<ProgramRunner> programs_;
  JobScheduler::Locations locations_;
  JobScheduler::ProgramPaths program_;
  OAuthMailAccount oauth_;
  BackgroundLogout logouts_;  // last: the sessions' logout ends before the rest goes
};

}  // namespace vb
