/*
 * Maps each archive and message id to the paths that hold its content, with one lock around every
 * access. Entries come in through add and addCopy; removeErased deletes the files as well, while
 * forget only drops entries. Paths are compared as plain text, so callers must spell them alike.
 */
#include "VellumboxApp/Model/MessageFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <vector>

namespace vb {

namespace {

// Whether `path` is `root` or lies inside the folder `root`.
bool within(const QString& path, const QString& root) {
  // The slash test keeps "/tmp/ab" out of "/tmp/a", although the one text starts with the other.
  return path == root || (path.startsWith(root) && path.size() > root.size() && path.at(root.size()) == QLatin1Char('/'));
}

void removeFileOrFolder(const QString& path) {
  if (QFileInfo(path).isDir())
    QDir(path).removeRecursively();
  else
    QFile::remove(path);
}

}  // namespace

MessageFiles& MessageFiles::shared() {
  static MessageFiles files;
  return files;
}

void MessageFiles::add(const QString& archivePath, const std::set<std::int64_t>& ids, const QString& path) {
  if (archivePath.isEmpty() || path.isEmpty()) return;
  const std::lock_guard guard(lock_);
  for (std::int64_t id : ids) insertLocked(Key{archivePath, id}, path);
}

void MessageFiles::addCopy(const QString& original, const QString& copy) {
  if (original.isEmpty() || copy.isEmpty()) return;
  const std::lock_guard guard(lock_);
  // Collected first, because inserting while looping would change the map being walked.
  std::set<Key> keys;
  for (const auto& [key, path] : files_)
    if (within(original, path)) keys.insert(key);
  for (const Key& key : keys) insertLocked(key, copy);
}

// The caller holds lock_. A path already noted for the key is not added twice.
void MessageFiles::insertLocked(const Key& key, const QString& path) {
  const auto [first, last] = files_.equal_range(key);
  for (auto it = first; it != last; ++it)
    if (it->second == path) return;
  files_.emplace(key, path);
}

void MessageFiles::removeErased(const QString& archivePath, const std::set<std::int64_t>& ids) {
  const std::lock_guard guard(lock_);
  // The paths are copied out because erasing the entries destroys them.
  std::vector<QString> removed;
  for (std::int64_t id : ids) {
    const auto [first, last] = files_.equal_range(Key{archivePath, id});
    for (auto it = first; it != last; ++it) removed.push_back(it->second);
    files_.erase(first, last);
  }
  for (const QString& path : removed) removeFileOrFolder(path);
}

void MessageFiles::forget(const QString& path) {
  if (path.isEmpty()) return;
  const std::lock_guard guard(lock_);
  // The reverse of addCopy's test: here the known path must lie inside the given one.
  std::erase_if(files_, [&](const auto& entry) { return within(entry.second, path); });
}

}  // namespace vb
