/*
 * Keeps one process-wide table from archive path to the time of its latest request; noting writes
 * an entry and taking removes it, both under one lock.
 */
#include "VellumboxApp/Model/CollectionRequests.h"

#include <map>
#include <mutex>

#include "Foundation/Date.h"
#include "VellumboxApp/Model/OpenArchives.h"

namespace vb::CollectionRequests {

namespace {

constexpr double userRequestLifetime = 120.0;  // seconds

std::mutex requestsLock;

std::map<QString, Date>& userAskedForCollection() {
  static std::map<QString, Date> requests;
  return requests;
}

}  // namespace

void noteUserRequest(const QString& path) {
  // takeUserRequest() looks its argument up unchanged, so its caller must pass the canonical path.
  const QString key = canonicalArchivePath(path);
  const std::lock_guard<std::mutex> hold(requestsLock);
  userAskedForCollection()[key] = Date::now();
}

bool takeUserRequest(const QString& path) {
  const std::lock_guard<std::mutex> hold(requestsLock);
  auto& requests = userAskedForCollection();
  const auto entry = requests.find(path);
  if (entry == requests.end()) return false;
  const double age = Date::now().secondsSince(entry->second);
  // Erased before the age is judged, so an expired request is used up too.
  requests.erase(entry);
  return age < userRequestLifetime;
}

}  // namespace vb::CollectionRequests
