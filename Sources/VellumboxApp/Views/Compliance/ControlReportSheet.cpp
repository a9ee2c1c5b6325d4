/*
 * Collects who performs a control and on what occasion, and starts it. Each edit is copied at once
 * into draft_, which also decides whether the confirm button can be pressed. Confirming goes
 * through run(), which asks for a destination and passes the draft to the model; verifying,
 * recording and writing are the model's work.
 */
#include "VellumboxApp/Views/Compliance/ControlReportSheet.h"

#include <QAbstractTextDocumentLayout>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <algorithm>

#include "VellumboxApp/Model/ComplianceModel.h"
#include "VellumboxApp/Views/Common/FilePanels.h"
#include "VellumboxApp/Views/Sheets/SheetForms.h"

namespace vb {

namespace {

// A text field that grows with its text from one line to three and scrolls beyond them.
QPlainTextEdit* shortTextField(QWidget* parent) {
  // Tab moves on to the next field here, as in the single-line fields around it, instead of typing
  // a tab character.
  auto* field = new QPlainTextEdit(parent);
  field->setTabChangesFocus(true);
  const auto fit = [field] {
    const int line = field->fontMetrics().lineSpacing();
    // Lines as laid out at the field's width, a wrapped long line counting as many.
    const int lines = std::clamp(static_cast<int>(field->document()->size().height()), 1, 3);
    field->setFixedHeight(lines * line + 2 * static_cast<int>(field->document()->documentMargin()) + 4);
  };
  QObject::connect(field->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, field, fit);
  // The signal reports only later changes, so the starting height has to be set by hand.
  fit();
  return field;
}

}  // namespace

ControlReportSheet::ControlReportSheet(ComplianceModel& model, QWidget* parent)
    : SheetChrome({.title = tr("Control report"),
                   .subtitle = tr("A control is a person looking, on a date, and putting their name to what they "
                                  "found. The archive is verified in full, the result is recorded in the audit chain, "
                                  "and a dated report is written for signature."),
                   .confirmTitle = tr("Run and Write Report"),
                   .onConfirm = [this] { run(); }},
                  parent),
      model_(model) {
  setObjectName(QStringLiteral("ControlReportSheet"));
  // Held in a replaceable function so that run() does not depend on a file dialog. The dialog
  // returns an empty path when cancelled, which becomes nullopt, and only a path really chosen is
  // remembered as the next starting place.
  chooseDestination = [this](const QString& proposed) -> std::optional<QString> {
    const QString path = QFileDialog::getSaveFileName(
        this, tr("Control report"), filepanel::startPath(model_.window().preferences(), proposed), tr("PDF document (*.pdf)"));
    if (path.isEmpty()) return std::nullopt;
    filepanel::remember(model_.window().preferences(), path);
    return path;
  };

  QVBoxLayout* performer = nullptr;
  contentLayout()->addWidget(section(tr("Performed by"), this, &performer));
  auto* performerForm = new QFormLayout();
  auto* name = new QLineEdit(draft_.name, this);
  name->setObjectName(QStringLiteral("name"));
  performerForm->addRow(tr("Name"), name);
  auto* role = new QLineEdit(this);
  role->setObjectName(QStringLiteral("role"));
  role->setPlaceholderText(tr("Leiterin Finanzen, IT-Verantwortlicher, …"));
  performerForm->addRow(tr("Role"), role);
  performer->addLayout(performerForm);

  QVBoxLayout* noteSection = nullptr;
  contentLayout()->addWidget(section(tr("Note"), this, &noteSection));
  auto* noteForm = new QFormLayout();
  auto* note = shortTextField(this);
  note->setObjectName(QStringLiteral("note"));
  note->setPlaceholderText(tr("Jahreskontrolle 2026"));
  noteForm->addRow(tr("Occasion"), note);
  noteSection->addLayout(noteForm);

  contentLayout()->addWidget(styledLabel(
      tr("Every message is re-read and re-hashed, so this takes a while on a large archive. The report lists what "
         "passed, what failed, and what remains outstanding — the organisational duties no program can discharge "
         "for you."),
      TextStyle::caption, true, this, true));
  contentLayout()->addWidget(styledLabel(tr("The report's own digest goes into the audit chain, so the copy you sign "
                                            "can afterwards be shown to be the one that was produced."),
                                         TextStyle::caption, true, this, true));
  setMinimumHeight(320);

  // Only the name has a say in the confirm button here; the role and the note just update the
  // draft.
  connect(name, &QLineEdit::textChanged, this, [this](const QString& text) {
    draft_.name = text;
    setConfirmDisabled(draft_.confirmDisabled());
  });
  connect(role, &QLineEdit::textChanged, this, [this](const QString& text) { draft_.role = text; });
  connect(note, &QPlainTextEdit::textChanged, this, [this, note] { draft_.note = note->toPlainText(); });
  // No textChanged has come for the text the name field was created with, so the button's first
  // state is set from the draft directly.
  setConfirmDisabled(draft_.confirmDisabled());
}

// Without an open archive it stops before asking for a file. The proposed name is made from the
// moment of confirming, not from when the sheet was opened. A cancelled dialog ends the run with
// the draft untouched, so nothing has to be typed again while the sheet is open.
void ControlReportSheet::run() {
  if (!model_.window().hasArchive()) return;
  const std::optional<QString> path = chooseDestination(ComplianceModel::controlReportFileName(Date::now()));
  if (!path) return;
  model_.writeControlReport(*path, draft_.name, unlessEmpty(draft_.role), unlessEmpty(draft_.note));
}

}  // namespace vb
