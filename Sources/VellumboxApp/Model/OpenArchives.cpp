/*
 * Three maps under the same canonical key hold the claims, the shared sessions and the raise
 * callbacks. Claims and session counts are independent: release undoes claim and also drops the
 * callback, while relinquish undoes one acquire. A window that has done both must therefore undo
 * both.
 */
#include "VellumboxApp/Model/OpenArchives.h"

#include <filesystem>
#include <system_error>

#include "ArchiveStore/Core/MailArchive.h"
#include "VellumboxApp/Model/ArchiveSession.h"

namespace vb {

QString canonicalArchivePath(const QString& path) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path.toStdString(), error);
  if (error) return path;
  // The weak form also accepts a path whose last parts do not exist, so a folder still to be
  // created gets a key too.
  const std::filesystem::path canonical = std::filesystem::weakly_canonical(absolute, error);
  if (error) return path;
  // Trailing slashes are cut so that "/a/b/" and "/a/b" share one key; a lone "/" stays.
  QString text = QString::fromStdString(canonical.string());
  while (text.size() > 1 && text.endsWith(QLatin1Char('/'))) text.chop(1);
  return text;
}

OpenArchives& OpenArchives::shared() {
  static OpenArchives registry;
  return registry;
}

bool OpenArchives::claim(const QString& path, Identity by) {
  // try_emplace leaves an existing claim untouched, so the comparison below sees the first
  // claimant.
  const auto [entry, inserted] = claims_.try_emplace(canonicalArchivePath(path), by);
  return inserted || entry->second == by;
}

OpenArchives::Identity OpenArchives::claimant(const QString& path) const {
  const auto entry = claims_.find(canonicalArchivePath(path));
  return entry == claims_.end() ? nullptr : entry->second;
}

bool OpenArchives::raiseWindow(const QString& path) {
  const auto entry = windows_.find(canonicalArchivePath(path));
  // An empty function counts as no callback.
  if (entry == windows_.end() || !entry->second) return false;
  // A copy: raising may run code that registers another callback.
  const std::function<void()> raise = entry->second;
  raise();
  return true;
}

void OpenArchives::setRaiseCallback(const QString& path, std::function<void()> raise) {
  windows_[canonicalArchivePath(path)] = std::move(raise);
}

std::shared_ptr<ArchiveSession> OpenArchives::acquire(const QString& path,
                                                      const std::function<std::shared_ptr<ArchiveSession>()>& open) {
  const QString key = canonicalArchivePath(path);
  if (const auto entry = shared_.find(key); entry != shared_.end()) {
    ++entry->second.windows;
    return entry->second.session;
  }
  // Runs before the map is touched, so an exception leaves no entry behind.
  std::shared_ptr<ArchiveSession> session = open();
  shared_[key] = Shared{session, 1};
  return session;
}

std::shared_ptr<MailArchive> OpenArchives::archiveOf(const QString& path) const {
  const auto entry = shared_.find(canonicalArchivePath(path));
  return entry == shared_.end() ? nullptr : entry->second.session->archive();
}

void OpenArchives::release(const QString& path, Identity by) {
  const QString key = canonicalArchivePath(path);
  const auto entry = claims_.find(key);
  // A window whose claim was refused cannot remove the holder's claim or callback this way.
  if (entry == claims_.end() || entry->second != by) return;
  claims_.erase(entry);
  windows_.erase(key);
}

void OpenArchives::relinquish(const QString& path) {
  const auto entry = shared_.find(canonicalArchivePath(path));
  if (entry == shared_.end()) return;
  // From 2 the count drops to 1 and the entry stays; from 1 it drops to 0 and the entry goes. The
  // session itself lives on while someone else still holds a pointer to it.
  if (--entry->second.windows < 1) shared_.erase(entry);
}

int OpenArchives::windowCount(const QString& path) const {
  const auto entry = shared_.find(canonicalArchivePath(path));
  return entry == shared_.end() ? 0 : entry->second.windows;
}

}  // namespace vb
