// Notes beside a message: read from the window's catalog connection, changed through the
// archive, which trims the text and journals every change ("note.added", "note.edited",
// "note.removed") on behalf of the login user.
#include <QPointer>

#include "MailCore/LocalHostName.h"
#include "VellumboxApp/Model/ArchiveWork.h"
#include "VellumboxApp/Model/ComplianceDrafts.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Model/ReadingModel.h"
#include "VellumboxApp/Support/Localisation.h"

namespace vb {

namespace {

// Runs a change of the notes beside `messageID`, tells every window of the archive
// (ReadingModel::notesChanged) and hands a success to `done` while `receiver` lives; a
// failure goes to the window's error alert.
template <class Change>
void changeNote(WindowContext& model, std::int64_t messageID, QObject* receiver, Change change,
                std::function<void()> done) {
  writeToArchive(
      model, filledText(VB_TRANSLATE("Vellumbox", "Saving the note…")),
      [change = std::move(change)](MailArchive& archive, const ArchiveReader&) { change(archive); },
      [&model, messageID, guard = QPointer<QObject>(receiver), done = std::move(done)](const BackgroundOutcome<void>& outcome) {
        if (alertedFailure(model, outcome)) return;
        announceChange(model, ArchiveChange{{messageID}, {}, false, false, false, true});
        if (guard && done) done();
      });
}

}  // namespace

void ReadingModel::loadNotes(std::int64_t messageID, QObject* receiver,
                         std::function<void(std::vector<MessageNote>)> done) {
  if (!window_.archive()) {
    done({});
    return;
  }
  runOnArchive(
      window_,
      [messageID](MailArchive&, const ArchiveReader& reader) { return reader.catalog().notes(messageID); },
      [this, guard = QPointer<QObject>(receiver), done = std::move(done)](const BackgroundOutcome<std::vector<MessageNote>>& outcome) {
        if (!guard || alertedFailure(window_, outcome)) return;
        done(*outcome.value);
      });
}

void ReadingModel::addNote(std::int64_t messageID, const QString& body, QObject* receiver, std::function<void()> done) {
  changeNote(
      window_, messageID, receiver,
      [messageID, text = utf8(body)](MailArchive& archive) { archive.addNote(messageID, text, currentUserName()); },
      std::move(done));
}

void ReadingModel::editNote(const MessageNote& note, const QString& body, QObject* receiver, std::function<void()> done) {
  changeNote(
      window_, note.messageID, receiver, [note, text = utf8(body)](MailArchive& archive) { archive.editNote(note, text); }, std::move(done));
}

void ReadingModel::removeNote(const MessageNote& note, QObject* receiver, std::function<void()> done) {
  changeNote(window_, note.messageID, receiver, [note](MailArchive& archive) { archive.removeNote(note); }, std::move(done));
}

QString ReadingModel::noteAuthorName() { return fullUserName().trimmed(); }

}  // namespace vb
