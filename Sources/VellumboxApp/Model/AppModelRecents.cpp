// The recent archives: the paths under "recentArchives", newest first, never one twice.
#include <QFileInfo>
#include <filesystem>
#include <string>
#include <vector>

#include "VellumboxApp/Model/AppModel.h"
#include "VellumboxApp/Model/OpenArchives.h"
#include "VellumboxApp/Model/QtText.h"

namespace vb {

namespace {

// Nothing stored and a stored value of another type both give an empty list: get_if yields null
// for the latter instead of throwing.
std::vector<std::string> storedRecents(const PreferenceStore& preferences) {
  const auto stored = preferences.value(prefkey::recentArchives);
  if (!stored) return {};
  if (const auto* paths = std::get_if<std::vector<std::string>>(&*stored)) return *paths;
  return {};
}

}  // namespace

QString AppModel::recentArchiveTitle(const QString& path) { return QFileInfo(path).completeBaseName(); }

std::vector<QString> AppModel::recentArchives(const PreferenceStore& preferences) {
  std::vector<QString> existing;
  for (const std::string& path : storedRecents(preferences)) {
    std::error_code error;
    // With an error_code this check does not throw, and a path it cannot examine is left out like
    // a missing one. The stored list stays as it is.
    if (std::filesystem::exists(path, error)) existing.push_back(qtext(path));
  }
  return existing;
}

void AppModel::remember(PreferenceStore& preferences, const QString& path) {
  std::vector<std::string> paths = storedRecents(preferences);
  const std::string entry = utf8(path);
  // Removing the entry before putting it in front moves it instead of doubling it: b remembered
  // over a, b, c gives b, a, c.
  std::erase(paths, entry);
  paths.insert(paths.begin(), entry);
  if (paths.size() > recentArchivesLimit) paths.resize(recentArchivesLimit);
  preferences.setValue(prefkey::recentArchives, paths);
}

bool AppModel::forgetRecent(PreferenceStore& preferences, const QString& path) {
  std::vector<std::string> paths = storedRecents(preferences);
  // remember stores a path as it was given, so an entry may match either spelling.
  const std::string canonical = utf8(canonicalArchivePath(path));
  const std::string given = utf8(path);
  const bool known =
      std::erase_if(paths, [&](const std::string& entry) { return entry == canonical || entry == given; }) > 0;
  preferences.setValue(prefkey::recentArchives, paths);
  return known;
}

}  // namespace vb
