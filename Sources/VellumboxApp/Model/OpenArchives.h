#pragma once
// The process-wide registry of open archives: which window model claims each archive (so
// that a second window asking for it raises the first instead of opening it twice), the
// session of the open archive that several views of it share with the number of windows
// using it, and how to raise the window that shows it. Used on the main thread only; every operation
// first makes its path canonical.
#include <QString>
#include <functional>
#include <map>
#include <memory>

namespace vb {

class ArchiveSession;
class MailArchive;

// An archive folder's path made absolute with symbolic links resolved, the key under
// which the registry and the window models know an archive; as given when it cannot be
// resolved.
QString canonicalArchivePath(const QString& path);

class OpenArchives {
 public:
  using Identity = const void*;

  static OpenArchives& shared();

  // False when another identity holds the claim; otherwise records it for `by` (again).
  bool claim(const QString& path, Identity by);
  // The identity that claims the archive, or null.
  Identity claimant(const QString& path) const;
  // Calls the archive's raise callback when one is registered; false when there is none.
  bool raiseWindow(const QString& path);
  // Registers (replaces) the callback that raises the window showing the archive.
  void setRaiseCallback(const QString& path, std::function<void()> raise);
  // The session of the archive another window of this process has open, counting one more
  // window, or what `open` gives, recorded with one window. Throws what `open` throws,
  // recording nothing then.
  std::shared_ptr<ArchiveSession> acquire(const QString& path,
                                          const std::function<std::shared_ptr<ArchiveSession>()>& open);
  // The archive another window of this process has open, counting nothing; null when none has.
  std::shared_ptr<MailArchive> archiveOf(const QString& path) const;
  // When `by` claims the archive: removes the claim and the raise callback.
  void release(const QString& path, Identity by);
  // Counts one window less for the archive; at none the registry lets go of it.
  void relinquish(const QString& path);
  // The number of windows using the archive (0 when the registry does not hold it).
  int windowCount(const QString& path) const;

 private:
  struct Shared {
    std::shared_ptr<ArchiveSession> session;
    int windows = 0;
  };
  std::map<QString, Identity> claims_;
  std::map<QString, Shared> shared_;
  std::map<QString, std::function<void()>> windows_;
};

}  // namespace vb
