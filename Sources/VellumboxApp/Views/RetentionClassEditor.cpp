/*
 * Builds a form over draft_, a copy of the class passed in, which itself is not changed. Edits go
 * from the controls into the draft, and all but those of the label then run refresh, which derives
 * the years caption, the explanation and the state of Save from it. Save passes the draft's result
 * to onSave_; the Cancel callback goes to the base class.
 */
#include "VellumboxApp/Views/RetentionClassEditor.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Views/SheetForms.h"

namespace vb {

RetentionClassEditor::RetentionClassEditor(const RetentionClass& original,
                                           std::function<void(const RetentionClass&)> onSave,
                                           std::function<void()> onCancel, QWidget* parent)
    : ValueEditor("RetentionClassEditor", ClassDraft(original).title(), 460, std::move(onCancel), parent),
      draft_(original),
      onSave_(std::move(onSave)) {
  QVBoxLayout* column = this->column();

  auto* form = new QFormLayout();
  auto* identifier = new QLineEdit(draft_.identifier, this);
  identifier->setObjectName(QStringLiteral("identifier"));
  identifier->setPlaceholderText(tr("contract"));
  form->addRow(tr("Identifier"), identifier);
  auto* label = new QLineEdit(draft_.label, this);
  label->setObjectName(QStringLiteral("label"));
  label->setPlaceholderText(tr("Contract"));
  form->addRow(tr("Label"), label);
  auto* years = new QSpinBox(this);
  years->setObjectName(QStringLiteral("years"));
  years->setRange(0, static_cast<int>(ClassDraft::maximumYears));
  // Clamped while still 64 bits wide, so that narrowing to int cannot wrap: a stored -3 shows as
  // 0.
  years->setValue(static_cast<int>(std::clamp<std::int64_t>(draft_.years, 0, ClassDraft::maximumYears)));
  auto* yearsLabel = new QLabel(this);
  form->addRow(yearsLabel, years);
  auto* counted = new QComboBox(this);
  counted->setObjectName(QStringLiteral("countedFrom"));
  // The item's data holds the flag that the change handler reads back. setCurrentIndex below
  // relies on the end of the year being item 0.
  counted->addItem(tr("The end of the year"), true);
  counted->addItem(tr("The date of the message"), false);
  counted->setCurrentIndex(draft_.fromYearEnd ? 0 : 1);
  form->addRow(tr("Counted from"), counted);
  QLabel* explanation = styledLabel(draft_.explanation(), TextStyle::caption, true, this, true);
  explanation->setObjectName(QStringLiteral("explanation"));
  form->addRow(explanation);
  column->addLayout(form);

  QPushButton* save = addButtons();

  const auto refresh = [this, yearsLabel, explanation, save] {
    yearsLabel->setText(countedText("Keep for %1 year", VB_TRANSLATE_N("Vellumbox", "Keep for %1 years"), draft_.years));
    explanation->setText(draft_.explanation());
    save->setEnabled(!draft_.saveDisabled());
  };
  connect(identifier, &QLineEdit::textChanged, this, [this, refresh](const QString& text) {
    draft_.identifier = text;
    refresh();
  });
  connect(label, &QLineEdit::textChanged, this, [this](const QString& text) { draft_.label = text; });
  connect(years, &QSpinBox::valueChanged, this, [this, refresh](int value) {
    draft_.years = value;
    refresh();
  });
  connect(counted, &QComboBox::currentIndexChanged, this, [this, counted, refresh] {
    draft_.fromYearEnd = counted->currentData().toBool();
    refresh();
  });
  // The draft is tested again at the click, so one that may not be saved does not reach onSave_.
  connect(save, &QPushButton::clicked, this, [this] {
    if (!draft_.saveDisabled()) onSave_(draft_.result());
  });
  // Fills the years caption, empty until now, and sets Save for the draft as opened.
  refresh();
}

}  // namespace vb
