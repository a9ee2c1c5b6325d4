/*
 * Edits the new tag directly in OrganisationModel: the field and the swatches write through its
 * setters, and confirming calls commitNewTag() without arguments because the model already holds
 * the values. The model's signals come back to the sheet, where refresh() works out the confirm
 * button and the notice. The class is local to this file, and callers get it as a plain QDialog.
 */
#include "VellumboxApp/Views/Sheets/NewTagSheet.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "VellumboxApp/Model/OrganisationModel.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Views/Common/ColourSwatches.h"
#include "VellumboxApp/Views/Reading/MessageTagsView.h"
#include "VellumboxApp/Views/Sheets/SheetChrome.h"

namespace vb {

namespace {

class NewTagSheet final : public SheetChrome {
  Q_DECLARE_TR_FUNCTIONS(Vellumbox)

 public:
  // The button title is settled here, once: no target or one gives "Add Tag", three give "Tag 3
  // Messages". The base arguments use the parameter because model_ is not yet initialised at that
  // point.
  NewTagSheet(OrganisationModel& model, QWidget* window)
      : SheetChrome(
            {tr("New tag"),
             tr("A tag is the archive's own word about a message — a matter, a case, a disclosure — kept apart "
                "from the flags the mail server gave it. Applying one is recorded in the audit chain."),
             model.taggingTargets().size() < 2
                 ? tr("Add Tag")
                 : tr("Tag %1 Messages").arg(static_cast<qlonglong>(model.taggingTargets().size())),
             [&model] { model.commitNewTag(); },
             {},
             {},
             true},
            window),
        model_(model) {
    setObjectName(QStringLiteral("NewTagSheet"));
    auto* form = new QFormLayout;
    auto* name = new QLineEdit(model_.newTagName(), this);
    name->setObjectName(QStringLiteral("tagName"));
    name->setPlaceholderText(tr("Orchard matter, disclosed March 2026, …"));
    form->addRow(tr("Name"), name);
    auto* swatches = new ColourSwatches(
        17, 8, [this](const QString& colour) { model_.setNewTagColour(colour); }, this);
    swatches->setChosen(model_.newTagColour());
    form->addRow(tr("Colour"), swatches);
    contentLayout()->addLayout(form);
    notice_ = new QLabel(tr("A tag with this name already exists; the messages will be added to it."), this);
    notice_->setObjectName(QStringLiteral("existingTagNotice"));
    notice_->setWordWrap(true);
    notice_->setForegroundRole(QPalette::PlaceholderText);
    QFont small = notice_->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    notice_->setFont(small);
    contentLayout()->addWidget(notice_);
    connect(name, &QLineEdit::textChanged, this,
            [this](const QString& text) { model_.setNewTagName(text); });
    connect(&model_, &OrganisationModel::newTagNameChanged, this, [this, name] {
      // Typing sets the model, whose signal returns here with the same text. Without the
      // comparison setText() would run on each keystroke and throw the cursor to the end of the
      // field.
      if (name->text() != model_.newTagName()) name->setText(model_.newTagName());
      refresh();
    });
    // The notice depends on the archive's tags as well as on the typed name, so it is worked out
    // again when they change.
    connect(&model_, &OrganisationModel::tagsChanged, this, [this] { refresh(); });
    refresh();
  }

 private:
  void refresh() {
    const QString& typed = model_.newTagName();
    // A name made only of blanks counts as empty here.
    setConfirmDisabled(trimmedOfBlanks(typed).isEmpty());
    bool taken = false;
    // "orchard" matches an existing "Orchard". A match only shows the notice and does not disable
    // confirming.
    for (const ArchiveTag& tag : model_.tags())
      if (qtext(tag.name).compare(typed, Qt::CaseInsensitive) == 0) {
        taken = true;
        break;
      }
    notice_->setVisible(taken);
  }

  OrganisationModel& model_;
  QLabel* notice_;
};

}  // namespace

QDialog* makeNewTagSheet(OrganisationModel& model, QWidget* window) { return new NewTagSheet(model, window); }

}  // namespace vb
