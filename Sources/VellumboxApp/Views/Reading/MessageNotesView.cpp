/*
 * Shows one message's notes under its tags and lets the user write, edit, copy and remove them.
 * The state sits in plain fields: the notes last read, the note under edit, and the text typed so
 * far. Opening, closing or reading anything ends in rebuild(), which discards the old body and
 * lays out a new one from those fields. Changes to a note go to the reading model, whose callback
 * comes back through reload().
 */
#include "VellumboxApp/Views/Reading/MessageNotesView.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Model/ReadingModel.h"
#include "VellumboxApp/Model/ReadingPaneText.h"
#include "VellumboxApp/Support/Formatting.h"
#include "VellumboxApp/Views/Reading/MessageTagsView.h"
#include "VellumboxApp/Views/Common/SizedFont.h"
#include "VellumboxApp/Views/Compliance/ComplianceParts.h"
#include "VellumboxApp/Views/Sheets/SheetForms.h"

namespace vb {

namespace {

QLabel* label(const QString& text, qreal points, QFont::Weight weight, QPalette::ColorRole role, QWidget* parent) {
  auto* shown = new QLabel(text, parent);
  // QLabel otherwise guesses the format, and a note with HTML tags in it would be rendered instead
  // of shown as typed.
  shown->setTextFormat(Qt::PlainText);
  shown->setFont(sizedFont(parent, points, weight));
  shown->setForegroundRole(role);
  return shown;
}

// Return in a note's field presses the field's default button, as in a dialog, and does
// nothing while that button is disabled; Shift+Return writes a new line into the note.
class ReturnPressesDefault final : public QObject {
 public:
  // The filter is a child of the field and dies with it. The button has to live as long as the
  // field; the composer and the editor put both in one box.
  ReturnPressesDefault(QPushButton* button, QPlainTextEdit* field) : QObject(field), button_(button) {
    field->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
    // Shift is tested first, so a new line can be written even while the button is disabled.
    // textCursor() returns a copy, but inserting through it edits the document, replaces any
    // selection and emits textChanged, so the stored text follows.
    if (key->modifiers() & Qt::ShiftModifier)
      static_cast<QPlainTextEdit*>(watched)->textCursor().insertText(QStringLiteral("\n"));
    else if (button_->isEnabled())
      button_->click();
    // Consumed even when the button is disabled; otherwise the field would add a line of its own.
    return true;
  }

 private:
  QPushButton* button_;
};

// The round badge with an author's initials.
class InitialsBadge final : public QWidget {
 public:
  InitialsBadge(const QString& initials, QWidget* parent) : QWidget(parent), initials_(initials) {
    setObjectName(QStringLiteral("initials"));
    setAccessibleName(initials);
    setFixedSize(20, 20);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor accent = palette().color(QPalette::Highlight);
    accent.setAlphaF(0.75f);
    painter.setPen(Qt::NoPen);
    painter.setBrush(accent);
    painter.drawEllipse(rect());
    painter.setPen(Qt::white);
    painter.setFont(sizedFont(this, 7, QFont::DemiBold));
    painter.drawText(rect(), Qt::AlignCenter, initials_);
  }

 private:
  QString initials_;
};

// A note: its badge, author, date, edited marker and text; its context menu edits, copies
// or removes it.
class NoteRow final : public QWidget {
 public:
  NoteRow(std::function<void(QMenu&)> fillMenu, QWidget* parent) : QWidget(parent), fillMenu_(std::move(fillMenu)) {}

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override {
    QMenu menu(this);
    fillMenu_(menu);
    menu.exec(event->globalPos());
  }

 private:
  std::function<void(QMenu&)> fillMenu_;
};

}  // namespace

std::optional<QString> editedMarker(const MessageNote& note, Date now) {
  if (!note.wasEdited()) return std::nullopt;
  // 44 seconds after the change this reads "edited just now"; from 45 on the formatter words it.
  // The text is fixed when the row is built and does not advance until the next rebuild.
  const QString when = now.secondsSince(note.updatedAt) < 45
                           ? QCoreApplication::translate("Vellumbox", "just now")
                           : qtext(FormatterCache::shared().relative(note.updatedAt, now));
  return QCoreApplication::translate("Vellumbox", "edited %1").arg(when);
}

MessageNotesView::MessageNotesView(ReadingModel& model, OrganisationModel& organisation, SearchModel& search,
                                   std::int64_t messageID, QWidget* parent)
    : QWidget(parent), model_(model), organisation_(organisation), search_(search), messageID_(messageID) {
  setObjectName(QStringLiteral("MessageNotesView"));
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(22, 12, 22, 12);
  column_->setSpacing(8);
  // Made once and moved from body to body by rebuild(), so it must exist before the first call.
  tags_ = new MessageTagsView(organisation_, search_, messageID_, this);
  // A note changed in this window or another of the archive: the notes are read again, and
  // a note being written or edited here stays as it is.
  connect(&model_, &ReadingModel::notesChanged, this, [this](std::int64_t id) {
    if (id != messageID_) return;
    model_.loadNotes(messageID_, this, [this](std::vector<MessageNote> notes) {
      notes_ = std::move(notes);
      rebuild();
    });
  });
  rebuild();
  reload();
}

// The composer stays as it is until the notes arrive. editing_ and editText_ are left alone, so an
// open editor survives a reload; commitEdit() therefore clears editing_ itself.
void MessageNotesView::reload() {
  model_.loadNotes(messageID_, this, [this](std::vector<MessageNote> notes) {
    notes_ = std::move(notes);
    writing_ = false;
    draft_.clear();
    rebuild();
  });
}

// draft_ is not cleared here, so a call while a note is being written keeps its text. The focus
// comes after rebuild(), which creates the field.
void MessageNotesView::openComposer() {
  writing_ = true;
  rebuild();
  if (composerField_) composerField_->setFocus();
}

void MessageNotesView::add() {
  if (!model_.window().hasArchive() || draft_.trimmed().isEmpty()) return;
  model_.addNote(messageID_, draft_, this, [this] {
    // Cleared before reload() rather than left to it: a rebuild while the notes are still being
    // read would otherwise show the stored text in the composer again.
    draft_.clear();
    writing_ = false;
    reload();
  });
}

void MessageNotesView::beginEdit(const MessageNote& note) {
  // There is one editing_, so starting on a second note moves the editor there and drops the first
  // note's unsaved text.
  editing_ = note;
  editText_ = qtext(note.body);
  rebuild();
  if (editorField_) editorField_->setFocus();
}

void MessageNotesView::commitEdit() {
  // Being public, this repeats the button's blank test, and it checks editing_ before
  // dereferencing it below.
  if (!model_.window().hasArchive() || !editing_ || editText_.trimmed().isEmpty()) return;
  model_.editNote(*editing_, editText_, this, [this] {
    editing_.reset();
    reload();
  });
}

void MessageNotesView::remove(const MessageNote& note) {
  if (!model_.window().hasArchive()) return;
  model_.removeNote(note, this, [this] { reload(); });
}

void MessageNotesView::rebuild() {
  // Both fields belong to the body being discarded. composer() and editor() set them again when
  // they are built, so null means closed.
  composerField_ = nullptr;
  editorField_ = nullptr;
  if (body_) {
    // Later: the click that asked for this may come from inside the old body.
    column_->removeWidget(body_);
    body_->hide();
    // Detached now although deleted later, so a search by object name under this view does not
    // find the old widgets beside the new.
    body_->setParent(nullptr);
    body_->deleteLater();
  }
  column_->removeWidget(tags_);
  body_ = new QWidget(this);
  auto* stack = new QVBoxLayout(body_);
  stack->setContentsMargins(0, 0, 0, 0);
  stack->setSpacing(8);
  stack->addWidget(header());
  // Adding the tag row here makes the new body its parent. This must happen before control returns
  // to the event loop: the old body still holds the row up to this line, and its deletion would
  // take the row with it.
  stack->addWidget(tags_);
  if (!notes_.empty()) {
    auto* list = new QVBoxLayout;
    list->setSpacing(6);
    // The note under edit is matched by id, not position, so the editor stays with its note when a
    // new read changes the list.
    for (const MessageNote& note : notes_)
      list->addWidget(editing_ && editing_->id == note.id ? editor(note) : noteRow(note));
    stack->addLayout(list);
  }
  // The ways to start a note exclude each other: with no notes it is the button below, with two
  // notes the plus in header(), and while writing neither is built.
  if (writing_) {
    stack->addWidget(composer());
  } else if (notes_.empty()) {
    auto* start = new QToolButton(body_);
    start->setObjectName(QStringLiteral("addNote"));
    start->setText(tr("Add a note"));
    start->setAutoRaise(true);
    start->setFont(sizedFont(this, 8.5));
    start->setForegroundRole(QPalette::PlaceholderText);
    start->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // The icon takes its size from the font, so setFont() has to come first.
    start->setIcon(tintedSymbol("square.and.pencil", start->palette().color(QPalette::PlaceholderText),
                                start->fontInfo().pixelSize(), start));
    connect(start, &QToolButton::clicked, this, [this] { openComposer(); });
    stack->addWidget(start, 0, Qt::AlignLeft);
  }
  column_->addWidget(body_);
}

QWidget* MessageNotesView::header() {
  auto* row = new QWidget(body_);
  row->setObjectName(QStringLiteral("notesHeader"));
  auto* line = new QHBoxLayout(row);
  line->setContentsMargins(0, 0, 0, 0);
  line->setSpacing(5);
  line->addWidget(label(tr("Annotations"), 8.5, QFont::Medium, QPalette::PlaceholderText, row));
  if (!notes_.empty()) {
    QLabel* count = label(qtext(FormatterCache::shared().count(static_cast<std::int64_t>(notes_.size()))), 7.5,
                          QFont::Normal, QPalette::PlaceholderText, row);
    count->setObjectName(QStringLiteral("noteCount"));
    count->setFont(withMonospacedDigits(count->font()));
    line->addWidget(count);
  }
  // The label has no text; its 7 point font only gives the pixel size for the symbol set next.
  QLabel* info = label(QString(), 7, QFont::Normal, QPalette::PlaceholderText, row);
  info->setPixmap(tintedSymbol("info.circle", info->palette().color(QPalette::PlaceholderText), info->fontInfo().pixelSize(),
                               info));
  info->setToolTip(tr("Tags and notes are stored beside the message, never in it — the archived bytes and their "
                      "digest stay exactly as received. Adding, changing or removing one is recorded in the audit "
                      "chain with who did it and when."));
  line->addWidget(info);
  line->addStretch(1);
  if (!notes_.empty() && !writing_) {
    auto* plus = new QToolButton(row);
    plus->setObjectName(QStringLiteral("addNotePlus"));
    plus->setAutoRaise(true);
    plus->setFont(sizedFont(this, 7, QFont::Bold));
    const int plusSize = plus->fontInfo().pixelSize();
    plus->setIcon(tintedSymbol("plus", plus->palette().color(QPalette::PlaceholderText), plusSize, plus));
    plus->setIconSize(QSize(plusSize, plusSize));
    plus->setToolTip(tr("Add a note"));
    plus->setAccessibleName(tr("Add a note"));
    connect(plus, &QToolButton::clicked, this, [this] { openComposer(); });
    line->addWidget(plus);
  }
  return row;
}

QWidget* MessageNotesView::noteRow(const MessageNote& note) {
  // The menu's actions hold their own copies of the note, because the element of notes_ behind the
  // reference is gone once the list is read again.
  auto* row = new NoteRow(
      [this, note](QMenu& menu) {
        menu.addAction(tr("Edit…"), this, [this, note] { beginEdit(note); });
        menu.addAction(tr("Copy"), this, [this, note] { model_.window().copyToPasteboard(qtext(note.body), tr("the note")); });
        menu.addSeparator();
        menu.addAction(tr("Remove"), this, [this, note] { remove(note); });
      },
      body_);
  row->setObjectName(QStringLiteral("note"));
  auto* line = new QHBoxLayout(row);
  line->setContentsMargins(0, 2, 0, 2);
  line->setSpacing(8);
  line->addWidget(new InitialsBadge(qtext(readingpane::initials(note.author)), row), 0, Qt::AlignTop);
  auto* text = new QVBoxLayout;
  text->setSpacing(2);
  auto* top = new QHBoxLayout;
  top->setSpacing(5);
  top->addWidget(label(qtext(note.author), 8.5, QFont::Medium, QPalette::WindowText, row));
  top->addWidget(label(qtext(Format::fullDate(note.createdAt)), 7.5, QFont::Normal, QPalette::PlaceholderText, row));
  if (const std::optional<QString> marker = editedMarker(note, Date::now())) {
    QLabel* edited = label(*marker, 7.5, QFont::Normal, QPalette::PlaceholderText, row);
    edited->setObjectName(QStringLiteral("editedMarker"));
    top->addWidget(edited);
  }
  top->addStretch(1);
  text->addLayout(top);
  QLabel* body = label(qtext(note.body), 9, QFont::Normal, QPalette::WindowText, row);
  body->setObjectName(QStringLiteral("noteBody"));
  body->setWordWrap(true);
  body->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  text->addWidget(body);
  line->addLayout(text, 1);
  return row;
}

QPlainTextEdit* MessageNotesView::noteField(const QString& text, QWidget* parent) {
  auto* field = new QPlainTextEdit(text, parent);
  field->setPlaceholderText(tr("Note"));
  field->setFont(sizedFont(this, 9));
  field->setTabChangesFocus(true);
  // Measured after setFont(). The field takes two to eight lines plus 16 pixels: with a line
  // spacing of 15, from 46 to 136 pixels.
  const int line = field->fontMetrics().lineSpacing();
  field->setMinimumHeight(2 * line + 16);
  field->setMaximumHeight(8 * line + 16);
  return field;
}

QWidget* MessageNotesView::composer() {
  auto* box = new QWidget(body_);
  box->setObjectName(QStringLiteral("composer"));
  auto* stack = new QVBoxLayout(box);
  stack->setContentsMargins(0, 0, 0, 0);
  stack->setSpacing(6);
  // Starts from draft_, so a rebuild in the middle of writing brings the typed text back.
  composerField_ = noteField(draft_, box);
  stack->addWidget(composerField_);
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(6);
  buttons->addWidget(label(ReadingModel::noteAuthorName() + QStringLiteral(" · ") + qtext(Format::clockTime(Date::now())), 7.5,
                           QFont::Normal, QPalette::PlaceholderText, box));
  buttons->addStretch(1);
  auto* cancel = new QPushButton(tr("Cancel"), box);
  cancel->setObjectName(QStringLiteral("cancelNote"));
  auto* add = new QPushButton(tr("Add"), box);
  add->setObjectName(QStringLiteral("addNoteConfirm"));
  add->setDefault(true);
  // Set by hand at first, because textChanged is connected only after the field has received its
  // text.
  add->setEnabled(!draft_.trimmed().isEmpty());
  buttons->addWidget(cancel);
  buttons->addWidget(add);
  stack->addLayout(buttons);
  connect(composerField_, &QPlainTextEdit::textChanged, this, [this, add] {
    // Stored at each change, since add() and rebuild() read draft_ and not the field.
    draft_ = composerField_->toPlainText();
    add->setEnabled(!draft_.trimmed().isEmpty());
  });
  connect(cancel, &QPushButton::clicked, this, [this] {
    writing_ = false;
    draft_.clear();
    rebuild();
  });
  connect(add, &QPushButton::clicked, this, [this] { this->add(); });
  // A default button answers Return by itself only in a dialog, and the text field would take the
  // key anyway, so the filter links the two.
  new ReturnPressesDefault(add, composerField_);
  return box;
}

// The note itself is not read: the text comes from editText_, which beginEdit() filled from the
// note's body, so what was typed since survives a rebuild.
QWidget* MessageNotesView::editor(const MessageNote&) {
  auto* box = new QWidget(body_);
  box->setObjectName(QStringLiteral("editor"));
  auto* stack = new QVBoxLayout(box);
  stack->setContentsMargins(0, 0, 0, 0);
  stack->setSpacing(6);
  editorField_ = noteField(editText_, box);
  stack->addWidget(editorField_);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  auto* cancel = new QPushButton(tr("Cancel"), box);
  cancel->setObjectName(QStringLiteral("cancelEdit"));
  auto* save = new QPushButton(tr("Save"), box);
  save->setObjectName(QStringLiteral("saveEdit"));
  save->setDefault(true);
  save->setEnabled(!editText_.trimmed().isEmpty());
  buttons->addWidget(cancel);
  buttons->addWidget(save);
  stack->addLayout(buttons);
  connect(editorField_, &QPlainTextEdit::textChanged, this, [this, save] {
    editText_ = editorField_->toPlainText();
    save->setEnabled(!editText_.trimmed().isEmpty());
  });
  connect(cancel, &QPushButton::clicked, this, [this] {
    // editText_ can keep its old value, as beginEdit() overwrites it before an editor is built
    // again.
    editing_.reset();
    rebuild();
  });
  connect(save, &QPushButton::clicked, this, [this] { commitEdit(); });
  new ReturnPressesDefault(save, editorField_);
  return box;
}

}  // namespace vb
