/*
 * Builds the desktop's set of services on first use and hands it out unless a replacement has been
 * put in its place. The replacement and the two desktop callbacks are process-wide and share one
 * lock, held just long enough to read or swap them. Settings are turned into fetch limits and
 * client identifiers here as well.
 */
#include "VellumboxApp/Model/CollectionServices.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <mutex>
#include <utility>

#include "Foundation/Unicode.h"
#include "SyncEngine/SignIn/MailOAuth.h"
#include "SyncEngine/SignIn/SecretServiceStore.h"

namespace vb {

namespace {

// Guards the replaceable set below.
std::mutex servicesMutex;
std::shared_ptr<CollectionServices> replacement;
std::function<void(const std::string&)> desktopBrowser = &OAuthMailAccount::openInDefaultBrowser;
std::function<void()> desktopRaise;

}  // namespace

CollectionChoices CollectionChoices::of(const PreferenceStore& preferences) {
  // Clamped before the cast, since a stored -1 would otherwise turn into a huge unsigned size; 0
  // and -1 both give 1.
  return {static_cast<std::size_t>(std::clamp<std::int64_t>(readInteger(preferences, prefkey::defaultBatchSize), 1,
                                                            std::numeric_limits<std::uint32_t>::max())),
          readBool(preferences, prefkey::trackMailboxMoves)};
}

SyncScope CollectionChoices::applied(SyncScope saved) const {
  saved.batchSize = batchSize;
  // The settings can switch this off but not on: a scope saved with false stays false.
  saved.trackMailboxMoves = saved.trackMailboxMoves && trackMailboxMoves;
  return saved;
}

// `secrets` must not be null, as it is dereferenced here. Members are initialised in the order the
// class declares them, so secrets_ has to stay declared before oauth_.
CollectionServices::CollectionServices(std::shared_ptr<SecretStore> secrets, std::shared_ptr<ProgramRunner> programs,
                                       JobScheduler::Locations locations, JobScheduler::ProgramPaths program,
                                       OAuthMailAccount::Environment signIns)
    : secrets_(std::move(secrets)),
      programs_(std::move(programs)),
      locations_(std::move(locations)),
      program_(std::move(program)),
      oauth_(*secrets_, std::move(signIns)) {}

void CollectionServices::openBrowserWith(std::function<void(const std::string& url)> open) {
  std::lock_guard<std::mutex> lock(servicesMutex);
  desktopBrowser = std::move(open);
}

void CollectionServices::bringForwardWith(std::function<void()> raise) {
  std::lock_guard<std::mutex> lock(servicesMutex);
  desktopRaise = std::move(raise);
}

std::shared_ptr<CollectionServices> CollectionServices::desktop() {
  static const std::shared_ptr<CollectionServices> services = [] {
    OAuthMailAccount::Environment signIns;
    signIns.openBrowser = [](const std::string& url) {
      // Looked up at each sign-in, so a browser named after the set was built still counts. The
      // copy is called with the lock released: a slow callback holds nobody up, and one that calls
      // openBrowserWith() does not deadlock.
      std::function<void(const std::string&)> open;
      {
        std::lock_guard<std::mutex> lock(servicesMutex);
        open = desktopBrowser;
      }
      open(url);
    };
    signIns.bringForward = [] {
      std::function<void()> raise;
      {
        std::lock_guard<std::mutex> lock(servicesMutex);
        raise = desktopRaise;
      }
      if (raise) raise();
    };
    return std::make_shared<CollectionServices>(std::make_shared<SecretServiceStore>(), std::make_shared<ProcessRunner>(),
                                                JobScheduler::Locations::ofCurrentUser(),
                                                JobScheduler::ProgramPaths::ofRunningProgram(), std::move(signIns));
  }();
  return services;
}

void CollectionServices::useClientIDsOf(const PreferenceStore* preferences) {
  if (!preferences) {
    MailOAuth::setClientIDSource(nullptr);
    return;
  }
  // Holds the bare pointer and reads the setting at each call, so an edited identifier applies
  // without registering again. A blank one counts as none.
  MailOAuth::setClientIDSource([preferences](MailOAuth::Provider provider) -> std::optional<std::string> {
    const std::string id = unicode::trimmed(readString(
        *preferences, provider == MailOAuth::Provider::google ? prefkey::googleClientID : prefkey::microsoftClientID));
    if (id.empty()) return std::nullopt;
    return id;
  });
}

std::shared_ptr<CollectionServices> CollectionServices::shared() {
  {
    std::lock_guard<std::mutex> lock(servicesMutex);
    if (replacement) return replacement;
  }
  return desktop();
}

void CollectionServices::replace(std::shared_ptr<CollectionServices> services) {
  std::lock_guard<std::mutex> lock(servicesMutex);
  replacement = std::move(services);
}

}  // namespace vb
