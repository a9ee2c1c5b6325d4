#pragma once
// The notes section under a message in the reading pane: a header explaining that notes and
// tags are stored beside the message, never in it; the message's tags; its notes, oldest
// first, each with its author, date and an edited marker; and the means to write, change,
// copy and remove a note. The archive journals every change; the section only shows what
// the window model reads for it.
#include <QCoreApplication>
#include <QWidget>
#include <optional>
#include <vector>

#include "VellumboxApp/Model/ReadingModel.h"

class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace vb {


class OrganisationModel;
class SearchModel;

class MessageNotesView final : public QWidget {
  Q_DECLARE_TR_FUNCTIONS(Vellumbox)

 public:
  // The message's tags are kept through `organisation` and shown through `search`.
  MessageNotesView(ReadingModel& model, OrganisationModel& organisation, SearchModel& search, std::int64_t messageID,
                   QWidget* parent);

  const std::vector<MessageNote>& notes() const { return notes_; }
  bool isWriting() const { return writing_; }
  const std::optional<MessageNote>& editing() const { return editing_; }

  // Reads the notes again and closes the composer (its text is dropped).
  void reload();
  void openComposer();
  // The composer's "Add": stores the text as typed (the archive trims it).
  void add();
  // "Edit…" on a note: the editor takes its place with the note's text.
  void beginEdit(const MessageNote& note);
  void commitEdit();
  void remove(const MessageNote& note);
  // The composer's and the editor's text fields (null while closed).
  QPlainTextEdit* composerField() const { return composerField_; }
  QPlainTextEdit* editorField() const { return editorField_; }

 private:
  void rebuild();
  QWidget* header();
  QWidget* noteRow(const MessageNote& note);
  QWidget* composer();
  QWidget* editor(const MessageNote& note);
  QPlainTextEdit* noteField(const QString& text, QWidget* parent);

  ReadingModel& model_;
  OrganisationModel& organisation_;
  SearchModel& search_;
  const std::int64_t messageID_;
  std::vector<MessageNote> notes_;
  bool writing_ = false;
  QString draft_;
  std::optional<MessageNote> editing_;
  QString editText_;
  QVBoxLayout* column_;
  QWidget* tags_;
  QWidget* body_ = nullptr;
  QPlainTextEdit* composerField_ = nullptr;
  QPlainTextEdit* editorField_ = nullptr;
};

// The edited marker's text, or nothing for a note never changed after it was written.
std::optional<QString> editedMarker(const MessageNote& note, Date now);

}  // namespace vb
