#pragma once
// Files the application made from archived messages outside their archive and keeps for a
// while: reports handed to the printer, preview copies, copies handed to another program.
// Each is known by the archive and the messages whose content it holds, so that erasing one
// of them, in whichever window, removes the files at once; a copy made of such a file (or of
// a file inside such a folder) is known by the same messages. What is left goes with its
// owner's folder, at the latest when the program ends.
//
// Safe from any thread.
#include <QString>
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <utility>

namespace vb {

class MessageFiles {
 public:
  static MessageFiles& shared();

  // `path` (a file, or a folder with everything in it) holds content of the messages `ids`
  // of the archive at `archivePath`.
  void add(const QString& archivePath, const std::set<std::int64_t>& ids, const QString& path);
  // `copy` was made from `original`, or from a file inside the folder `original`: it holds
  // what the original holds. Nothing is noted for an original made from no message.
  void addCopy(const QString& original, const QString& copy);
  // These messages of the archive at `archivePath` were erased: their files and folders are
  // removed.
  void removeErased(const QString& archivePath, const std::set<std::int64_t>& ids);
  // The files at `path` or inside it went with their owner: they are no longer known.
  void forget(const QString& path);

 private:
  using Key = std::pair<QString, std::int64_t>;  // archive folder, message id
  void insertLocked(const Key& key, const QString& path);
  std::mutex lock_;
  // Guarded by lock_.
  std::multimap<Key, QString> files_;
};

}  // namespace vb
