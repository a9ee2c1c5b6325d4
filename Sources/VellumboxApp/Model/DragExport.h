#pragma once
// Messages dragged out of a window become real .eml files that any drop target can take;
// attachments become files of their decoded content under their own names.
// Each window has one private drag folder, made at the first drag and removed with
// everything in it when the window goes. A message is written once and its file reused while it
// exists; erased messages, messages that cannot be read and empty attachments give no file.
//
// The archive is read on a pool, never on the main thread: a drag starts at once with the
// names of its files, which are written meanwhile, each moved into place whole. The target
// learns which files the drop carries only once they are all in place; a drop that comes
// sooner waits for them, the window going on meanwhile.
#include <QMimeData>
#include <QObject>
#include <QString>
#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "ArchiveStore/Catalog/CatalogRows.h"
#include "Foundation/CancellationToken.h"
#include "VellumboxApp/Model/PrivateFolder.h"

class QThreadPool;

namespace vb {

class MailArchive;
class WindowContext;

// The data of a drag whose files are still being written: its file list ("text/uri-list")
// is handed out once they are in place. Asked for before that (the drop target asks on the
// main thread and must have its answer there), it waits for them for at most `patience`,
// running the main thread's events; the window's status line tells how many are written,
// and Escape stops the wait. The user's other input is dropped meanwhile, so that nothing
// changes under the drop. A drop that outwaits it, or is stopped, carries no files.
class DraggedFiles final : public QMimeData {
  Q_OBJECT

 public:
  static constexpr std::chrono::seconds patience{30};

  bool isReady() const { return ready_; }
  // The files are in place (those of them that could be written).
  void setReady(const QList<QUrl>& files);
  // While the drop waits: `written` counts the files of `total` in place so far (kept up by
  // the work that writes them, on any thread), and `say` puts a text on the window's status
  // line, giving back what it said before when called with none.
  void showProgress(std::shared_ptr<const std::atomic<int>> written, int total,
                    std::function<void(std::optional<QString>)> say);
  QStringList formats() const override;

 signals:
  void filesReady();

 protected:
  QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

 private:
  bool ready_ = false;
  std::shared_ptr<const std::atomic<int>> written_;
  int total_ = 0;
  std::function<void(std::optional<QString>)> say_;
};

class DragExport final : public QObject {
  Q_OBJECT

 public:
  // The open archive a drag takes its files from, and the pool they are read and written on.
  struct Source {
    QThreadPool* pool = nullptr;
    std::shared_ptr<MailArchive> archive;
    // The archive's folder as the window was given it: files are known per archive by it.
    QString archivePath;
    // Cancelled when the window lets go of the archive: files not written yet are left out.
    CancellationToken stop;
    // Puts a text on the window's status line while a drop waits for the files; with
    // none, gives back what it said before.
    std::function<void(std::optional<QString>)> say;
  };

  explicit DragExport(QObject* parent = nullptr);
  ~DragExport() override;
  // The archive `window` shows, its pool, and its status line for a drop that waits.
  static Source sourceOf(WindowContext& window);
  // The exporter of the window `window`, made at first use and removed with it.
  static DragExport& of(QObject* window);

  // The data of a drag of `rows` and of the messages with the ids `unloaded` (selected but
  // not loaded in the list; their rows are read on the pool): the files with their archived
  // bytes. None when the drag folder cannot be made, or, without `unloaded`, when no row can
  // have a file (all of them erased).
  DraggedFiles* messages(const Source& source, const std::vector<MessageRow>& rows,
                         const std::vector<std::int64_t>& unloaded = {});
  // The data of a drag of the attachment: a file of its decoded content, under its display
  // name (given the extension of its MIME type when it has none). None when the drag folder
  // cannot be made.
  DraggedFiles* attachment(const Source& source, const AttachmentRow& attachment);
  // The file of a file unpacked from a container (a TNEF attachment), known by its `id`
  // within the message `messageID` of the archive at `archivePath`; written once while it
  // exists. None when it cannot be written.
  std::optional<QString> file(const QString& archivePath, std::int64_t messageID, const std::string& id,
                              const std::string& filename, const Bytes& data);
  // Removes the files of these messages of the archive at `archivePath` (they were erased):
  // their .eml files, their attachments' and the files unpacked from them.
  void forgetMessages(const QString& archivePath, const std::set<std::int64_t>& ids);
  // The drag folder; empty until the first file was asked for or when it could not be made.
  const QString& folder() const { return folder_.path(); }

 private:
  // A message's or an attachment's file, known by archive folder and id.
  using Key = std::pair<QString, std::int64_t>;
  // One file of a drag; `write` (on the pool) puts it at `path`, false when it gives none.
  struct Planned {
    Key key;
    QString path;
    bool inPlace = false;
    std::function<bool(MailArchive& archive, const QString& path)> write;
    bool ofMessage = false;  // a message's .eml, not an attachment
  };
  // The path of the file of `key` in `written`, or a free one for `name`.
  Planned plan(std::map<Key, QString>& written, Key key, const std::string& name);
  // The files of the messages of `rows` that can have one.
  std::vector<Planned> planMessages(const Source& source, const std::vector<MessageRow>& rows);
  // Hands out the files, in `data` when given (a drag whose rows were read first).
  DraggedFiles* start(const Source& source, std::map<Key, QString>& written, std::vector<Planned> files,
                      DraggedFiles* data = nullptr);

  PrivateFolder folder_{QStringLiteral("Vellumbox-Drag")};
  // Files written, or being written, by archive folder and message id.
  std::map<Key, QString> written_;
  // Attachment files written, or being written, by archive folder and attachment id.
  std::map<Key, QString> writtenAttachments_;
  // Paths given to files being written: no other file gets them meanwhile.
  std::set<QString> writing_;
  // The message of each attachment file, by archive folder and attachment id.
  std::map<Key, std::int64_t> attachmentMessages_;
  // Written unpacked files by archive folder, message id and their id within the message.
  std::map<std::tuple<QString, std::int64_t, std::string>, QString> writtenEmbedded_;
};

}  // namespace vb
