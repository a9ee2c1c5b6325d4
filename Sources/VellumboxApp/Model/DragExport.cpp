/*
 * Offers messages and attachments as files for a drag that can begin before the files exist.
 * DragExport plans a path for each one, reuses what an earlier drag wrote and has the rest written
 * on the window's thread pool, while the drag gets its DraggedFiles at once. A drop that asks too
 * early waits in a nested event loop until setReady, Escape or a time limit ends the wait. The
 * maps of written files and the set of paths in progress are shared by the drags of one exporter,
 * and forgetMessages removes the files of given messages.
 */
#include "VellumboxApp/Model/DragExport.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMimeDatabase>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include "ArchiveStore/Catalog/Catalog.h"
#include "ArchiveStore/Core/MailArchive.h"
#include "Foundation/FileIO.h"
#include "Foundation/Log.h"
#include "VellumboxApp/Model/BackgroundWork.h"
#include "VellumboxApp/Model/EmlFiles.h"
#include "VellumboxApp/Model/MessageFiles.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Model/WindowContext.h"
#include "VellumboxApp/Support/DragFileNames.h"
#include "VellumboxApp/Support/Formatting.h"
#include "VellumboxApp/Support/Localisation.h"

namespace vb {

namespace {

const QString fileList = QStringLiteral("text/uri-list");

// The log's word on each file of a drag: its name when the drop carries it, the message
// that has none otherwise.
template <class Planned>
void noteDragged(const std::vector<Planned>& files, const std::set<QString>& carried) {
  for (const Planned& file : files) {
    if (carried.contains(file.path))
      log::info("drag", "dragging " + localPath(file.path).filename().string());
    else if (file.ofMessage)
      log::error("drag", "no file for message " + std::to_string(file.key.second));
  }
}

// While a drop waits for its files: the user's input is dropped, so that nothing changes
// under the drop, but Escape ends the wait.
class DropWait final : public QObject {
 public:
  // Installed on the application object, the filter sees events before the widgets they are meant
  // for, whichever window they go to.
  explicit DropWait(QEventLoop& waiting) : waiting_(waiting) { QCoreApplication::instance()->installEventFilter(this); }
  ~DropWait() override { QCoreApplication::instance()->removeEventFilter(this); }
  DropWait(const DropWait&) = delete;
  DropWait& operator=(const DropWait&) = delete;
  bool stopped() const { return stopped_; }

 protected:
  // Returning true swallows an event. Timers, repaints and posted calls take the default branch,
  // which the wait depends on: the progress text and the end of the writing arrive that way.
  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
      case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
          stopped_ = true;
          waiting_.quit();
        }
        return true;
      case QEvent::KeyRelease:
      case QEvent::ShortcutOverride:
      case QEvent::Shortcut:
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::Wheel:
      case QEvent::TouchBegin:
      case QEvent::TouchUpdate:
      case QEvent::TouchEnd:
      case QEvent::ContextMenu:
      // Closing is refused too, as the window must not go away underneath the nested loop.
      case QEvent::Close:
        return true;
      default:
        return false;
    }
  }

 private:
  // Held by reference, so the loop has to outlive this object; retrieveData declares the loop
  // first.
  QEventLoop& waiting_;
  bool stopped_ = false;
};

}  // namespace

// The addresses and the flag are set before the signal, because the loop it ends goes straight on
// to read both. An empty list is a valid result and ends the wait as well.
void DraggedFiles::setReady(const QList<QUrl>& files) {
  setUrls(files);
  ready_ = true;
  emit filesReady();
}

// The format is announced before there are any addresses; otherwise a target would turn the drag
// away while its files are still being written.
QStringList DraggedFiles::formats() const { return {fileList}; }

void DraggedFiles::showProgress(std::shared_ptr<const std::atomic<int>> written, int total,
                                std::function<void(std::optional<QString>)> say) {
  written_ = std::move(written);
  total_ = total;
  say_ = std::move(say);
}

// Asked for the file list before it is ready, this blocks its caller but keeps events running.
// Other formats, and a list that is ready, are answered at once.
QVariant DraggedFiles::retrieveData(const QString& mimeType, QMetaType type) const {
  if (!ready_ && mimeType == fileList) {
    QEventLoop waiting;
    connect(this, &DraggedFiles::filesReady, &waiting, &QEventLoop::quit);
    // With the loop as its context, the timer call lapses if the loop is gone before the time is
    // up.
    QTimer::singleShot(patience, &waiting, &QEventLoop::quit);
    const auto sayProgress = [this] {
      if (say_ && written_)
        say_(filledText(VB_TRANSLATE("Vellumbox", "Writing the dropped files: %@ of %@ — Esc stops the drop"),
                        {FormatterCache::shared().count(written_->load()), FormatterCache::shared().count(total_)}));
    };
    QTimer progress;
    connect(&progress, &QTimer::timeout, &waiting, sayProgress);
    progress.start(250);
    // Said once now, as the timer's first turn comes 250 ms later.
    sayProgress();
    DropWait wait(waiting);
    waiting.exec();
    if (say_) say_(std::nullopt);
    // The loop ends in the same way for finished files, Escape and the time limit, so the flag
    // decides whether there is something to hand over.
    if (!ready_) {
      log::warning("app", wait.stopped() ? "A drop was stopped before its files were written; it carries none"
                                         : "A drop came before its files were written; it carries none");
      return {};
    }
  }
  return QMimeData::retrieveData(mimeType, type);
}

DragExport::DragExport(QObject* parent) : QObject(parent) {}

DragExport::~DragExport() { MessageFiles::shared().forget(folder_.path()); }

// Takes down what an export needs from the window at the start, so that its later steps keep to
// the same archive and path whatever the window shows by then.
DragExport::Source DragExport::sourceOf(WindowContext& window) {
  auto before = std::make_shared<std::optional<QString>>();
  // Shared, so that copies of the callback agree on the one status line to put back.
  return Source{&window.threadPool(), window.archive(), window.archivePath(), window.archiveWork(),
                [window = QPointer<WindowContext>(&window), before](std::optional<QString> text) {
                  // The window may have gone while files were being written.
                  if (!window) return;
                  if (text) {
                    // Kept from the first text alone: with "12 messages" showing, "0 of 5" saves
                    // it, "1 of 5" does not overwrite it, and the closing nullopt brings "12
                    // messages" back.
                    if (!*before) *before = window->statusLine();
                    window->setStatusLine(*text);
                  } else if (*before) {
                    window->setStatusLine(**before);
                    before->reset();
                  }
                }};
}

// The exporter is a direct child of the window, made at first use and deleted with it, so
// successive drags from one window share its record of written files.
DragExport& DragExport::of(QObject* window) {
  auto* exporter = window->findChild<DragExport*>(QString(), Qt::FindDirectChildrenOnly);
  if (!exporter) exporter = new DragExport(window);
  return *exporter;
}

// A file known and on disk is used as it is. One known but neither on disk nor being written has
// been removed from outside, so its entry is dropped and it gets a new path like an unknown one.
DragExport::Planned DragExport::plan(std::map<Key, QString>& written, Key key, const std::string& name) {
  if (const auto known = written.find(key); known != written.end()) {
    if (QFileInfo::exists(known->second)) return Planned{key, known->second, true, {}};
    // Still being written for another drag: written again, which replaces it whole.
    if (writing_.contains(known->second)) return Planned{key, known->second, false, {}};
    written.erase(known);
  }
  // Paths still being written are passed along because their files may not be on disk yet.
  const QString path = folder_.freePath(name, writing_);
  written[key] = path;
  return Planned{std::move(key), path, false, {}};
}

std::vector<DragExport::Planned> DragExport::planMessages(const Source& source, const std::vector<MessageRow>& rows) {
  std::vector<Planned> files;
  for (const MessageRow& row : rows) {
    // An erased message has no content left to write.
    if (row.erased) continue;
    Planned file = plan(written_, Key{source.archivePath, row.id}, dragFileName(row.subject));
    file.ofMessage = true;
    // The row is copied into the closure, which runs later on the pool when the caller's list may
    // have changed.
    file.write = [row](MailArchive& archive, const QString& path) {
      return writeEmlFile(path, archive.rawMessage(row), row.sentAt);
    };
    files.push_back(std::move(file));
  }
  return files;
}

// Returns null when there is nothing to drag: no archive, no folder, or no file among loaded rows.
// With unloaded messages it returns before their rows are known, and an empty result then shows up
// as a drop without files.
DraggedFiles* DragExport::messages(const Source& source, const std::vector<MessageRow>& rows,
                                   const std::vector<std::int64_t>& unloaded) {
  if (!source.archive || !folder_.make()) return nullptr;
  if (unloaded.empty()) {
    std::vector<Planned> files = planMessages(source, rows);
    if (files.empty()) return nullptr;
    return start(source, written_, std::move(files));
  }
  // The rows of the messages the list has not loaded are read first, off the main thread;
  // their files are named and written once they are known. A drop waits for them all.
  auto* data = new DraggedFiles;
  // A provisional count until start() puts the real one in its place: 3 loaded and 40 unloaded
  // rows show as 0 of 43.
  data->showProgress(std::make_shared<std::atomic<int>>(0), static_cast<int>(rows.size() + unloaded.size()),
                     source.say);
  runInBackground(
      *source.pool, this,
      [archive = source.archive, stop = source.stop, unloaded] {
        std::vector<MessageRow> read;
        read.reserve(unloaded.size());
        for (std::int64_t id : unloaded) {
          if (stop.isCancelled()) break;
          if (std::optional<MessageRow> row = archive->catalog().message(id)) read.push_back(std::move(*row));
        }
        return read;
      },
      [this, source, rows, data = QPointer<DraggedFiles>(data)](BackgroundOutcome<std::vector<MessageRow>> outcome) {
        // With the drag object gone nobody can ask for the files, so none are planned.
        if (!data) return;
        // The loaded rows are kept even if reading the others failed; the drop then carries those
        // alone.
        std::vector<MessageRow> all = rows;
        if (outcome.succeeded())
          all.insert(all.end(), std::make_move_iterator(outcome.value->begin()),
                     std::make_move_iterator(outcome.value->end()));
        else
          log::warning("app", "The rows of dragged messages not loaded in the list could not be read");
        std::vector<Planned> files = planMessages(source, all);
        // Ready with nothing, so that a waiting drop ends now and does not sit out its time limit.
        if (files.empty()) return data->setReady({});
        start(source, written_, std::move(files), data);
      });
  return data;
}

DraggedFiles* DragExport::attachment(const Source& source, const AttachmentRow& attachment) {
  if (!source.archive || !folder_.make()) return nullptr;
  const QString suffix = QMimeDatabase().mimeTypeForName(qtext(attachment.mimeType)).preferredSuffix();
  // Attachment and message IDs may be equal numbers, which is why attachments are recorded in a
  // map of their own.
  const Key key{source.archivePath, attachment.id};
  // The key does not tell which message the attachment belongs to; forgetMessages looks it up
  // here.
  attachmentMessages_[key] = attachment.messageID;
  Planned file = plan(writtenAttachments_, key, attachmentFileName(attachment.displayName(), utf8(suffix), 0));
  file.write = [attachment](MailArchive& archive, const QString& path) {
    const Bytes bytes = archive.attachmentData(attachment);
    // Without bytes no file is made, and false leaves the attachment out of the drop.
    if (bytes.empty()) return false;
    fileio::writeFileAtomically(localPath(path), bytes);
    return true;
  };
  return start(source, writtenAttachments_, {std::move(file)});
}

// `written` has to be one of this object's own maps, since the completion below keeps a reference
// to it. Without `data` a new drag object is made; messages() passes the one it has already given
// out.
DraggedFiles* DragExport::start(const Source& source, std::map<Key, QString>& written, std::vector<Planned> files,
                                DraggedFiles* data) {
  if (!data) data = new DraggedFiles;
  QList<QUrl> inPlace;
  std::vector<Planned> missing;
  for (Planned& file : files) {
    if (file.inPlace)
      inPlace << QUrl::fromLocalFile(file.path);
    else
      missing.push_back(file);
  }
  if (missing.empty()) {
    std::set<QString> carried;
    for (const Planned& file : files) carried.insert(file.path);
    noteDragged(files, carried);
    data->setReady(inPlace);
    return data;
  }
  // Reserved before the work starts, so that a drag planned in the meantime sees these paths as
  // taken.
  for (const Planned& file : missing) writing_.insert(file.path);
  // Files already in place count as written: with 2 of 5 there, the text starts at 2 of 5.
  const auto writtenSoFar = std::make_shared<std::atomic<int>>(static_cast<int>(inPlace.size()));
  data->showProgress(writtenSoFar, static_cast<int>(files.size()), source.say);
  // Each file is written whole or not at all; one that gives none is left out of the drop.
  runInBackground(
      *source.pool, this,
      [archive = source.archive, stop = source.stop, missing, writtenSoFar]() {
        std::set<QString> done;
        for (const Planned& file : missing) {
          if (stop.isCancelled()) break;
          // Caught for each file, so one that fails does not cost the drop the rest.
          try {
            if (file.write(*archive, file.path)) done.insert(file.path);
          } catch (const std::exception& error) {
            log::warning("app", std::string("A dragged file could not be written: ") + error.what());
          }
          // Counts files dealt with, failed ones included, so that the count can reach the total.
          ++*writtenSoFar;
        }
        return done;
      },
      [this, &written, files = std::move(files), missing, data = QPointer<DraggedFiles>(data)](
          const BackgroundOutcome<std::set<QString>>& outcome) {
        // If the background work failed as a whole, its files are treated as not written.
        const std::set<QString> done = outcome.value.value_or(std::set<QString>{});
        for (const Planned& file : missing) {
          writing_.erase(file.path);
          if (done.contains(file.path)) continue;
          // The entry goes so that a later drag plans the file afresh, but not if it has come to
          // name another path by now.
          if (const auto entry = written.find(file.key); entry != written.end() && entry->second == file.path)
            written.erase(entry);
        }
        std::set<QString> carried;
        for (const Planned& file : files)
          if (file.inPlace || done.contains(file.path)) carried.insert(file.path);
        noteDragged(files, carried);
        // The bookkeeping above is needed even when the drag object is gone; the addresses below
        // are not.
        if (!data) return;
        QList<QUrl> urls;
        // Going through `files` keeps the order of the drag, whether a file was in place or newly
        // written.
        for (const Planned& file : files)
          if (carried.contains(file.path)) urls << QUrl::fromLocalFile(file.path);
        data->setReady(urls);
      });
  return data;
}

// Unlike the drags, this writes before it returns, from bytes the caller already has. It gives
// nullopt when the folder or the file cannot be made.
std::optional<QString> DragExport::file(const QString& archivePath, std::int64_t messageID, const std::string& id,
                                        const std::string& filename, const Bytes& data) {
  // Every message's first unpacked file has the same id: the message tells them apart.
  const auto key = std::make_tuple(archivePath, messageID, id);
  if (const auto known = writtenEmbedded_.find(key); known != writtenEmbedded_.end()) {
    if (QFileInfo::exists(known->second)) return known->second;
    writtenEmbedded_.erase(known);
  }
  if (!folder_.make()) return std::nullopt;
  // Equal names from two containers get two files: the second is numbered.
  const QString path = folder_.freePath(attachmentFileName(filename, "", 0), writing_);
  try {
    fileio::writeFileAtomically(localPath(path), data);
  } catch (const std::exception&) {
    return std::nullopt;
  }
  // Recorded after the write has succeeded, so a failure leaves no entry behind.
  writtenEmbedded_[key] = path;
  // Copies made of it (opened from its preview) go with the message too.
  MessageFiles::shared().add(archivePath, {messageID}, path);
  return path;
}

// Removes files and entries from the three maps alike; they differ in how a key leads to its
// message, which the predicate passed in works out.
void DragExport::forgetMessages(const QString& archivePath, const std::set<std::int64_t>& ids) {
  const auto removeWhere = [](auto& written, auto belongs) {
    for (auto entry = written.begin(); entry != written.end();) {
      if (!belongs(entry->first)) {
        ++entry;
        continue;
      }
      QFile::remove(entry->second);
      // erase() returns the next entry, so the loop advances by itself only past entries it keeps.
      entry = written.erase(entry);
    }
  };
  removeWhere(written_, [&](const Key& key) { return key.first == archivePath && ids.count(key.second); });
  removeWhere(writtenEmbedded_, [&](const auto& key) {
    return std::get<0>(key) == archivePath && ids.count(std::get<1>(key));
  });
  removeWhere(writtenAttachments_, [&](const Key& key) {
    const auto message = attachmentMessages_.find(key);
    return message != attachmentMessages_.end() && ids.count(message->second);
  });
}

}  // namespace vb
