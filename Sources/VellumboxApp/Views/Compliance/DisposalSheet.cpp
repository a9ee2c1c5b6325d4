/*
 * Asks for the approval, the reason and a typed word before the reviewed messages are disposed of.
 * The figures come from the model's retention preview, and the fields write straight into draft_,
 * whose complete() governs the Dispose button. A click hands the three texts to the model and then
 * closes the dialog.
 */
#include "VellumboxApp/Views/Compliance/DisposalSheet.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "VellumboxApp/Model/ComplianceDrafts.h"
#include "VellumboxApp/Model/ComplianceModel.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Support/Formatting.h"
#include "VellumboxApp/Views/Compliance/ComplianceParts.h"
#include "VellumboxApp/Views/Sheets/SheetForms.h"

namespace vb {

DisposalSheet::DisposalSheet(ComplianceModel& model, DisposalDraft& draft, QWidget* parent)
    : QDialog(parent), model_(model), draft_(draft) {
  setObjectName(QStringLiteral("DisposalSheet"));
  setFixedWidth(width);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(20, 20, 20, 20);
  column->setSpacing(14);
  // The messages the disposal will take: those past their period, not held, whose content
  // a destroyed key makes unrecoverable.
  const std::optional<RetentionOutcome>& preview = model_.retentionPreview();
  // Without a preview the title counts 0 messages. The number is read once, while the dialog is
  // built, and nothing here follows a later change of the preview.
  const auto count = preview ? static_cast<std::int64_t>(preview->eligibleIDs.size()) : 0;
  QLabel* title = styledLabel(countedText("Dispose of %1 message", VB_TRANSLATE_N("Vellumbox", "Dispose of %1 messages"), count),
                              TextStyle::title3, false, this);
  title->setObjectName(QStringLiteral("title"));
  title->setFont(styledFont(font(), TextStyle::title3, QFont::DemiBold));
  column->addWidget(title);
  column->addWidget(styledLabel(
      tr("These are the messages you just reviewed, all past their retention period and none under a legal hold. "
         "Their content keys will be destroyed, which makes the bodies unrecoverable; the pack files and the audit "
         "chain are left untouched. Each message is re-checked at the moment of disposal, so anything placed under a "
         "hold since the review is skipped."),
      TextStyle::caption, true, this, true));
  // Names the messages the disposal cannot cover: destroying a key does nothing for content that
  // was never encrypted. The line is left out when there are none.
  if (preview && preview->unencryptedCount >= 1) {
    QLabel* kept =
        styledLabel(qtext(unencryptedNotDisposable(preview->unencryptedCount)), TextStyle::caption, false, this, true);
    kept->setObjectName(QStringLiteral("unencryptedKept"));
    colourText(kept, statuscolour::orange);
    column->addWidget(kept);
  }

  auto* form = new QFormLayout();
  // The pointer to member lets one lambda serve all three texts. A field starts with what the
  // draft already holds, and each change is stored before complete() is asked, so the button
  // reflects the letter just typed. dispose_ is created further down; that works because the
  // signal is connected after the initial text is set and first fires on a later change.
  const auto field = [this, form](const char* name, const QString& label, const QString& placeholder,
                                  QString DisposalDraft::*target) {
    auto* edit = new QLineEdit(draft_.*target, this);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setPlaceholderText(placeholder);
    connect(edit, &QLineEdit::textChanged, this, [this, target](const QString& typed) {
      draft_.*target = typed;
      dispose_->setEnabled(draft_.complete());
    });
    form->addRow(label, edit);
  };
  field("approvedBy", tr("Approved by"), QString(), &DisposalDraft::approvedBy);
  field("reason", tr("Reason"), tr("Annual disposal, approved by management on …"), &DisposalDraft::reason);
  field("confirmation", tr("Type %1 to confirm").arg(confirmationWord()), QString(),
        &DisposalDraft::confirmation);
  column->addLayout(form);

  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  auto* cancel = new QPushButton(tr("Cancel"), this);
  cancel->setObjectName(QStringLiteral("cancel"));
  dispose_ = new QPushButton(tr("Dispose"), this);
  dispose_->setObjectName(QStringLiteral("dispose"));
  markDestructive(dispose_);
  // Neither button answers Return: disposing takes a deliberate click.
  for (QPushButton* button : {cancel, dispose_}) {
    button->setAutoDefault(false);
    button->setDefault(false);
  }
  buttons->addWidget(cancel);
  buttons->addWidget(dispose_);
  column->addLayout(buttons);
  // Cancelling undoes nothing in the draft, as the typed text was stored there letter by letter.
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // The typed word travels with the call along with the approver and the reason. accept() comes
  // second, so the dialog closes only after disposeReviewed() has returned.
  connect(dispose_, &QPushButton::clicked, this, [this] {
    model_.disposeReviewed(draft_.approvedBy, draft_.reason, draft_.confirmation);
    accept();
  });
  // Sets the first state, which no signal would: a draft that is already complete opens with the
  // button enabled, an empty field in it is judged by complete().
  dispose_->setEnabled(draft_.complete());
}

}  // namespace vb
