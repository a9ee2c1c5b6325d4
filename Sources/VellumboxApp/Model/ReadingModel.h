#pragma once
// The reading pane of one archive window: the detail of the message the list's selection
// shows, how it is shown (formatted or plain, all headers), its erasure, its attachments
// and its notes, and saving messages and attachments as files. The window's model owns
// it for the window's life; it reaches the open archive, the selection, the status line and
// the error alert through its WindowContext.
//
// Every property notifies its readers through its change signal on every write. Engine work
// runs on the window's thread pool and hands its result back to the main thread, where it
// is dropped when the window shows another archive by then, or when a newer request of the
// same kind replaced it.
//
// One class over several files, each with the operations of one concern:
//   state, the shown message and its erasure       ReadingModel.cpp
//   attachments                                    ReadingModelAttachments.cpp
//   notes beside a message                         ReadingModelNotes.cpp
//   saving messages as .eml files                  ReadingModelSaving.cpp
//   the archive's own internet settings            ReadingModelInternetAccess.cpp
#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "ArchiveStore/Catalog/Catalog.h"
#include "ArchiveStore/Catalog/CatalogRows.h"
#include "ArchiveStore/Search/SenderImagePolicy.h"
#include "VellumboxApp/Model/BackgroundWork.h"
#include "VellumboxApp/Model/WindowContext.h"

namespace vb {

class DragExport;
class DraggedFiles;
// The shown message, built off the main thread from the archive and its list row
// (MessageDetail.h).
struct MessageDetail;
// What the attachment inspector shows about a file and a picture (FileFacts.h, ImageMetadata.h).
struct FileFacts;
struct ImageMetadata;

class OrganisationModel;
class SearchModel;

class ReadingModel final : public QObject {
  Q_OBJECT

  Q_PROPERTY(std::shared_ptr<const MessageDetail> detail READ detail WRITE setDetail NOTIFY detailChanged)
  Q_PROPERTY(std::optional<MessageRow> loadingRow READ loadingRow WRITE setLoadingRow NOTIFY loadingRowChanged)
  Q_PROPERTY(bool showHTML READ showHTML WRITE setShowHTML NOTIFY showHTMLChanged)
  Q_PROPERTY(bool showAllHeaders READ showAllHeaders WRITE setShowAllHeaders NOTIFY showAllHeadersChanged)
  Q_PROPERTY(bool eraseRequested READ eraseRequested WRITE setEraseRequested NOTIFY eraseRequestedChanged)
  // The message whose erasure the pane asks to confirm.
  Q_PROPERTY(std::optional<std::int64_t> pendingErasure READ pendingErasure WRITE setPendingErasure NOTIFY pendingErasureChanged)

 public:
  // Needs the window's tags of the shown message and its message list, whose rows the
  // pane shows before their detail is read.
  ReadingModel(WindowContext& window, OrganisationModel& organisation, const SearchModel& search);
  ReadingModel(const ReadingModel&) = delete;
  ReadingModel& operator=(const ReadingModel&) = delete;

  // The window that shows this concern: its selection, status line, alert, sheets and activity.
  WindowContext& window() const { return window_; }

  const std::shared_ptr<const MessageDetail>& detail() const { return detail_; }
  void setDetail(std::shared_ptr<const MessageDetail> value);
  const std::optional<MessageRow>& loadingRow() const { return loadingRow_; }
  void setLoadingRow(std::optional<MessageRow> value);
  bool showHTML() const { return showHTML_; }
  void setShowHTML(bool value);
  bool showAllHeaders() const { return showAllHeaders_; }
  void setShowAllHeaders(bool value);
  bool eraseRequested() const { return eraseRequested_; }
  void setEraseRequested(bool value);
  const std::optional<std::int64_t>& pendingErasure() const { return pendingErasure_; }
  void setPendingErasure(std::optional<std::int64_t> value);

  // The shown message (ReadingModel.cpp). (Re)loads the detail of the window's
  // selectedMessageID off the main thread; a message of 4 MiB or more shows loadingRow
  // meanwhile.
  void loadDetail();
  static constexpr std::int64_t loadingStateBytes = 4194304;
  // Drops the detail load still running.
  void cancelDetail();
  bool shownMessageHasHTML() const;
  bool shownMessageErasable() const;
  // Erases the shown message, which the pane confirms first; the outcome shows in the
  // status line or the error alert.
  void eraseSelectedMessage(const QString& reason, const QString& requester);
  // Messages of the archive were erased, in this window or another: the pane lets go of
  // the shown one at once when it is among them (the reload that follows shows it erased),
  // and messagesErased tells the views that hold any of them.
  void forgetErased(const std::set<std::int64_t>& ids);
  // Calls `gone` once the message is erased, in this window or another, while `receiver`
  // lives: for a view that shows something of it, or holds its files.
  void onErased(std::int64_t messageID, QObject* receiver, std::function<void()> gone);
  // Notes beside messages changed, in this window or another: notesChanged for each.
  void notesChangedOn(const std::set<std::int64_t>& ids);
  // The policy for sender pictures, remote content and links in force for the open archive:
  // its own settings, else the application's standard, as its regimes allow.
  SenderImagePolicy effectiveImagePolicy() const;

  // ---- The open archive's own choice on reaching the internet (ReadingModelInternetAccess.cpp).
  // Its stored settings; the default policy without an archive.
  SenderImagePolicy storedImagePolicy() const;
  // Whether the open archive's regimes require a name and a reason for settings that reach out.
  bool imagePolicyNeedsAuthorisation() const;
  // Stores the archive's own settings off the main thread (one audit entry) and says what
  // they mean in the status line; a failure goes to the error alert. `done` learns whether
  // they were stored. Nothing happens without an archive.
  void setSenderImagePolicy(bool gravatar, bool bimi, bool remoteContent, bool openLinks, bool followsAppDefault,
                            const QString& authorisedBy, const QString& reason, std::function<void(bool stored)> done);

  // ---- Attachments: the reading pane's strip and the attachment information panel
  // (ReadingModelAttachments.cpp).
  // Saves the decoded content where the window's file dialog chose; "Saved <name>".
  void saveAttachment(const AttachmentRow& attachment, const QString& path);
  // Writes the decoded content of `attachment` to `path` off the main thread and calls
  // `done` on `receiver`'s thread with the error in plain words, empty when it was written.
  // Nothing is called when the window let go of the archive meanwhile.
  void writeAttachmentCopy(const AttachmentRow& attachment, const QString& path, QObject* receiver,
                           std::function<void(const QString& error)> done);
  // Writes the file unpacked from a container, known by its `fileID` in the shown message
  // `messageID`, to `path`; a failure goes to the error alert. Nothing is written once the
  // pane no longer shows that message (it was erased meanwhile, or another is shown).
  void saveHeldFile(std::int64_t messageID, const std::string& fileID, const QString& path);
  // Reads what the decoded copy at `file` tells of itself (kind, one measurement, and the
  // picture metadata for images) off the main thread; `done` runs on `receiver`'s thread.
  void readAttachmentFacts(const QString& file, const std::string& mimeType, QObject* receiver,
                           std::function<void(const FileFacts&, const ImageMetadata&)> done);
  // Reads the other messages of the open archive that carry the same decoded content, at
  // most `limit`, off the main thread; `done` runs on `receiver`'s thread with them, and
  // not at all without an archive or when the catalog cannot tell.
  void messagesSharingAttachment(const AttachmentRow& attachment, std::int64_t carrier, std::int64_t limit,
                                 QObject* receiver,
                                 std::function<void(std::vector<Catalog::SharedAttachment>)> done) const;
  // The data of a drag of the attachment: its file in the window's drag folder, written on
  // the pool (DragExport.h); none without an archive.
  DraggedFiles* dragData(DragExport& exporter, const AttachmentRow& attachment) const;
  // The name of the symbol that stands for a file of this name and MIME type.
  static std::string fileSymbolName(const std::optional<std::string>& filename, std::string_view mimeType);

  // ---- Notes beside a message (ReadingModelNotes.cpp).
  // The notes of a message, oldest first; `done` runs on the main thread unless `receiver`
  // is gone by then. Notes that cannot be read go to the error alert, and `done` is not
  // called: the notes shown stay as they were.
  void loadNotes(std::int64_t messageID, QObject* receiver, std::function<void(std::vector<MessageNote>)> done);
  // Note changes, journalled by the archive under the login user; a failure goes to the
  // error alert and `done` runs only after a success.
  void addNote(std::int64_t messageID, const QString& body, QObject* receiver, std::function<void()> done);
  void editNote(const MessageNote& note, const QString& body, QObject* receiver, std::function<void()> done);
  void removeNote(const MessageNote& note, QObject* receiver, std::function<void()> done);
  // The person writing notes: the full name the account database gives, else the login name.
  static QString noteAuthorName();

  // ---- Saving messages (ReadingModelSaving.cpp); the window chose the paths.
  // Writes the archived bytes of the shown message to `path`; "Saved <name>".
  void saveSelectedMessageAsEML(const QString& path);
  // Writes the archived bytes of the rows as .eml files in the background: one row is
  // selected and saved into the file `destination` as above; several go into the folder
  // `destination`, each named after its subject (a name already used in the batch, whatever
  // its letter case, gets a number). The status line says how many were saved and where, or
  // how many failed.
  void saveMessagesAsEML(const std::vector<MessageRow>& rows, const QString& destination);

 signals:
  void detailChanged();
  void loadingRowChanged();
  void showHTMLChanged();
  void showAllHeadersChanged();
  void eraseRequestedChanged();
  void pendingErasureChanged();
  // Messages were erased: a view that shows one of them, or holds its files, lets go of it.
  void messagesErased(const std::set<std::int64_t>& ids);
  // The notes beside the message changed: a view that shows them reads them again.
  void notesChanged(std::int64_t messageID);

 private:
  WindowContext& window_;
  OrganisationModel& organisation_;
  const SearchModel& search_;

  std::shared_ptr<const MessageDetail> detail_{};
  std::optional<MessageRow> loadingRow_{};
  bool showHTML_ = true;
  bool showAllHeaders_ = false;
  bool eraseRequested_ = false;
  std::optional<std::int64_t> pendingErasure_{};

  // The detail load, one at a time.
  TaskHandle detailTask_;
};

}  // namespace vb
