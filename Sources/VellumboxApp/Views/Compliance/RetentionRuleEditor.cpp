/*
 * Builds the form for one rule around a RuleDraft: the widgets are filled from the draft first and
 * then write each edit straight back into it. Nothing is collected from the widgets on saving, so
 * a new field needs its own handler or its edits are lost. Save is switched on and off by
 * draft_.saveDisabled(), and a click hands draft_.result() to the callback.
 */
#include "VellumboxApp/Views/Compliance/RetentionRuleEditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Views/Sheets/SheetForms.h"

namespace vb {

// The title comes from a temporary RuleDraft because the base class is constructed before draft_
// exists.
RetentionRuleEditor::RetentionRuleEditor(const RetentionRule& original, const std::vector<RetentionClass>& classes,
                                         std::function<void(const RetentionRule&)> onSave,
                                         std::function<void()> onCancel, QWidget* parent)
    : ValueEditor("RetentionRuleEditor", RuleDraft(original, classes).title(), 500, std::move(onCancel), parent),
      draft_(original, classes),
      onSave_(std::move(onSave)) {
  QVBoxLayout* column = this->column();

  auto* form = new QFormLayout();
  auto* name = new QLineEdit(qtext(draft_.rule.name), this);
  name->setObjectName(QStringLiteral("name"));
  name->setPlaceholderText(tr("Invoices from accounting"));
  form->addRow(tr("Name"), name);
  auto* retentionClass = new QComboBox(this);
  retentionClass->setObjectName(QStringLiteral("retentionClass"));
  for (const RetentionClass& offered : classes)
    retentionClass->addItem(RuleDraft::classRowText(offered), qtext(offered.identifier));
  // findData() gives -1 when the rule names a class that is not offered; the box then shows no
  // choice and the draft keeps its identifier until the user picks one. The handler is connected
  // further down, so filling the box does not touch the draft.
  retentionClass->setCurrentIndex(retentionClass->findData(qtext(draft_.rule.classIdentifier)));
  form->addRow(tr("Retention class"), retentionClass);
  column->addLayout(form);

  QVBoxLayout* criteria = nullptr;
  column->addWidget(section(tr("Matches when"), this, &criteria));
  auto* criteriaForm = new QFormLayout();
  // One helper serves the three text criteria: the member pointer says which draft string a field
  // shows and updates. The inner handler copies that pointer, as it outlives this constructor.
  const auto listField = [this, criteriaForm](const char* objectName, const QString& label, const QString& placeholder,
                                              QString RuleDraft::*target) {
    auto* field = new QLineEdit(draft_.*target, this);
    field->setObjectName(QString::fromLatin1(objectName));
    field->setPlaceholderText(placeholder);
    connect(field, &QLineEdit::textChanged, this, [this, target](const QString& text) { draft_.*target = text; });
    criteriaForm->addRow(label, field);
  };
  listField("folders", tr("Mailbox contains"), tr("comma separated"), &RuleDraft::folders);
  listField("participants", tr("Anyone involved matches"), tr("address or domain, comma separated"),
            &RuleDraft::participants);
  listField("subjects", tr("Subject contains"), tr("comma separated"), &RuleDraft::subjects);
  auto* attachment = new QCheckBox(tr("Has at least one attachment"), this);
  attachment->setObjectName(QStringLiteral("requiresAttachment"));
  attachment->setChecked(draft_.rule.requiresAttachment);
  criteriaForm->addRow(attachment);
  criteria->addLayout(criteriaForm);
  criteria->addWidget(styledLabel(tr("All the criteria you fill in must hold; within one field, any entry counts. A "
                                     "rule with nothing filled in matches nothing."),
                                  TextStyle::caption, true, this, true));

  QPushButton* save = addButtons();

  // The draft takes the new name before saveDisabled() is asked, since the answer comes from the
  // draft and not from the field.
  connect(name, &QLineEdit::textChanged, this, [this, save](const QString& text) {
    draft_.rule.name = utf8(text);
    save->setEnabled(!draft_.saveDisabled());
  });
  // Index -1 means no selection; without the check its empty data would wipe the class identifier.
  connect(retentionClass, &QComboBox::currentIndexChanged, this, [this, retentionClass](int index) {
    if (index >= 0) draft_.rule.classIdentifier = utf8(retentionClass->itemData(index).toString());
  });
  connect(attachment, &QCheckBox::toggled, this, [this](bool on) { draft_.rule.requiresAttachment = on; });
  connect(save, &QPushButton::clicked, this, [this] {
    if (!draft_.saveDisabled()) onSave_(draft_.result());
  });
  // The name was set before its handler was connected, so the button's first state has to be
  // worked out here.
  save->setEnabled(!draft_.saveDisabled());
}

}  // namespace vb
