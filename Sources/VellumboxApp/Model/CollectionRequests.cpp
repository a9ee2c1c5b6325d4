#include "VellumboxApp/Model/CollectionRequests.h"

#include <map>

#include "Foundation/Date.h"
#include "VellumboxApp/Model/OpenArchives.h"

namespace vb::CollectionRequests {

namespace {

constexpr double userRequestLifetime = 120.0;  // seconds

std::map<QString, Date>& userAskedForCollection() {
  static std::map<QString, Date> requests;
  return requests;
}

}  // namespace

void noteUserRequest(const QString& path) { userAskedForCollection()[canonicalArchivePath(path)] = Date::now(); }

bool takeUserRequest(const QString& path) {
  auto& requests = userAskedForCollection();
  const auto entry = requests.find(path);
  if (entry == requests.end()) return false;
  const double age = Date::now().secondsSince(entry->second);
  requests.erase(entry);
  return age < userRequestLifetime;
}

}  // namespace vb::CollectionRequests
