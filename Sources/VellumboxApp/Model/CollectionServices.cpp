#include "VellumboxApp/Model/CollectionServices.h"

#include <mutex>
#include <utility>

#include "SyncEngine/SignIn/SecretServiceStore.h"

namespace vb {

namespace {

// Guards the replaceable set below.
std::mutex servicesMutex;
std::shared_ptr<CollectionServices> replacement;

}  // namespace

CollectionServices::CollectionServices(std::shared_ptr<SecretStore> secrets, std::shared_ptr<ProgramRunner> programs,
                                       JobScheduler::Locations locations, JobScheduler::ProgramPaths program)
    : secrets_(std::move(secrets)),
      programs_(std::move(programs)),
      locations_(std::move(locations)),
      program_(std::move(program)),
      oauth_(*secrets_) {}

std::shared_ptr<CollectionServices> CollectionServices::desktop() {
  static const std::shared_ptr<CollectionServices> services = std::make_shared<CollectionServices>(
      std::make_shared<SecretServiceStore>(), std::make_shared<ProcessRunner>(),
      JobScheduler::Locations::ofCurrentUser(), JobScheduler::ProgramPaths::ofRunningProgram());
  return services;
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
