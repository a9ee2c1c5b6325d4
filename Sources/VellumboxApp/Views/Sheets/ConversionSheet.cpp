/*
 * Collects a destination, a name and a compression effort, and hands them to
 * ArchiveSetupModel::convertArchive when the sheet is confirmed. The destination and effort are
 * kept in members, while the name is read from its field when needed. Changes to either member are
 * followed by update(), which refreshes the path row, the explanation and whether confirming is
 * possible. Confirming stays disabled until a destination has been set.
 */
#include "VellumboxApp/Views/Sheets/ConversionSheet.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <string_view>

#include "VellumboxApp/Model/ArchiveSetupModel.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Support/Localisation.h"
#include "VellumboxApp/Views/Common/FilePanels.h"
#include "VellumboxApp/Views/Sheets/SheetForms.h"
#include "VellumboxApp/Views/Window/SidebarSymbols.h"

namespace vb {

// Only blanks are replaced; other characters pass through. With the name "Old Mail" the result is
// "Old-Mail-kopie.vellumbox", and with an empty name the archive's name is treated the same way.
QString ConvertSheet::suggestedFileName(const QString& name, const QString& archiveName) {
  QString base = name.isEmpty() ? archiveName : name;
  return base.replace(QLatin1Char(' '), QLatin1Char('-')) + QStringLiteral("-kopie.vellumbox");
}

ConvertSheet::ConvertSheet(ArchiveSetupModel& model, QWidget* parent)
    : SheetChrome({.title = tr("Convert to Another Format"),
                   .subtitle = tr("Writes a second archive holding the same mail, compressed the way you choose. The original is "
                      "read and not changed — its compression cannot be, because its packs are sealed and their "
                      "digests are in the audit chain."),
                   .confirmTitle = tr("Convert"),
                   .onConfirm = [this] {
                     // The members are read when this runs, not when it is built, so the model
                     // gets the values as they stand on confirming. That also matters because the
                     // closure is created for the base class, before this class's own members are
                     // initialised.
                     if (destination_) model_.convertArchive(*destination_, effort_, name_->text());
                   }},
                  parent),
      model_(model) {
  setObjectName(QStringLiteral("ConvertSheet"));
  auto* form = new QWidget(this);
  auto* column = new QVBoxLayout(form);
  column->setContentsMargins(0, 0, 6, 0);

  QVBoxLayout* archiveRows = nullptr;
  column->addWidget(section(tr("New archive"), form, &archiveRows));
  destinationRow_ = new ChosenPathRow(tr("No location chosen"), form);
  destinationRow_->setObjectName(QStringLiteral("destination"));
  QPushButton* choose = destinationRow_->chooseButton();
  archiveRows->addWidget(destinationRow_);
  auto* nameForm = new QFormLayout();
  name_ = new QLineEdit(form);
  name_->setObjectName(QStringLiteral("name"));
  // A placeholder is not part of text(): if nothing is typed, the model receives an empty name and
  // not the one shown in grey.
  name_->setPlaceholderText(model_.window().archiveName());
  nameForm->addRow(tr("Name"), name_);
  archiveRows->addLayout(nameForm);

  QVBoxLayout* compression = nullptr;
  column->addWidget(section(tr("Compression"), form, &compression));
  auto* effortForm = new QFormLayout();
  // The choices are long sentences in some languages: the picker stands below its label, as
  // wide as the section, so that they show whole.
  effortForm->setRowWrapPolicy(QFormLayout::WrapAllRows);
  effortPicker_ = new QComboBox(form);
  effortPicker_->setObjectName(QStringLiteral("effort"));
  // Each entry carries its effort as item data, so reading the choice back does not depend on the
  // order of allCases.
  for (const CompressionEffort effort : compression_effort::allCases)
    effortPicker_->addItem(qtext(localised(message(effort))), static_cast<int>(effort));
  // This selection is made before currentIndexChanged is connected, so it does not reach update();
  // the call at the end of the constructor fills in the explanation.
  effortPicker_->setCurrentIndex(effortPicker_->findData(static_cast<int>(effort_)));
  // It takes the room the sheet has and shows them whole in its list, instead of widening
  // the sheet past its edge.
  effortPicker_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  // With the size policy above, the picker's minimum width follows from this number of characters
  // and not from its longest entry.
  effortPicker_->setMinimumContentsLength(16);
  effortPicker_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  effortForm->addRow(tr("Store records as"), effortPicker_);
  compression->addLayout(effortForm);
  explanation_ = styledLabel(QString(), TextStyle::caption, true, form, true);
  explanation_->setObjectName(QStringLiteral("effortExplanation"));
  compression->addWidget(explanation_);

  QVBoxLayout* carried = nullptr;
  column->addWidget(section(tr("What comes across"), form, &carried));
  // The number sign has no themed icon; it is drawn as the character it is.
  const std::pair<const char*, QString> items[] = {
      {"number", tr("Every message, byte for byte — the digests are unchanged, so the two archives can be compared record "
                    "by record")},
      {"tray.2", tr("Accounts, mailboxes and which mailboxes each message was in")},
      {"tag", tr("Tags, notes and legal holds")},
      {"seal", tr("The original's journal and seals, kept whole inside the new archive as evidence of where its contents "
                  "came from")}};
  for (const auto& [symbol, text] : items) {
    auto* row = new QHBoxLayout();
    // The string_view makes this a comparison of characters; comparing two const char* with ==
    // would compare addresses.
    const bool numberSign = std::string_view(symbol) == "number";
    auto* icon = styledLabel(numberSign ? QStringLiteral("#") : QString(), TextStyle::callout, true, form);
    if (!numberSign) icon->setPixmap(sidebarSymbol(symbol, style()).pixmap(16, 16));
    icon->setObjectName(QString::fromLatin1(symbol));
    // One fixed width for the number sign and the 16 pixel icons makes the texts of all rows start
    // at the same edge.
    icon->setFixedWidth(18);
    icon->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    row->addWidget(icon);
    row->addWidget(styledLabel(text, TextStyle::callout, false, form, true), 1);
    carried->addLayout(row);
  }
  carried->addWidget(styledLabel(
      tr("The original's audit chain is not continued in the copy. A chain is a sequence of entries hashed onto each "
         "other; carrying it over would be claiming that things which happened in one archive happened in the other. "
         "The new archive starts its own, and its first entries say what it was made from and at which chain head."),
      TextStyle::caption, true, form, true));
  // Takes up the spare height, so that the sections stay together at the top instead of spreading
  // out.
  column->addStretch(1);
  contentLayout()->addWidget(formScroller(form, 430, this));

  connect(choose, &QPushButton::clicked, this, &ConvertSheet::choose);
  // The effort must be stored before update() runs, because the explanation is looked up from
  // effort_.
  connect(effortPicker_, &QComboBox::currentIndexChanged, this, [this] {
    effort_ = static_cast<CompressionEffort>(effortPicker_->currentData().toInt());
    update();
  });
  // Each call links one pair, so the second starts where the first ended: choose button, name,
  // then picker.
  setTabOrder(choose, name_);
  setTabOrder(name_, effortPicker_);
  // Brings the sheet into its starting state: no destination, the explanation of the default
  // effort, and confirming disabled.
  update();
}

// The save panel's result also comes through here, so the path row and the confirm button follow
// each new destination.
void ConvertSheet::setDestination(const QString& path) {
  destination_ = path;
  update();
}

// Cancelling the panel returns early and keeps any destination chosen before. The typed name only
// feeds the proposed file name: editing it after a destination is chosen does not alter that
// destination, but the new text is still passed on as the name when converting.
void ConvertSheet::choose() {
  QFileDialog panel(this, tr("Where should the converted archive go?"), filepanel::startFolder(model_.window().preferences()));
  panel.setAcceptMode(QFileDialog::AcceptSave);
  panel.setLabelText(QFileDialog::Accept, tr("Convert"));
  panel.selectFile(suggestedFileName(name_->text(), model_.window().archiveName()));
  if (panel.exec() != QDialog::Accepted || panel.selectedFiles().isEmpty()) return;
  filepanel::remember(model_.window().preferences(), panel.selectedFiles().constFirst());
  setDestination(panel.selectedFiles().constFirst());
}

// Hides QWidget::update() within this class: a plain update() here refreshes the sheet's contents
// and does not merely schedule a repaint.
void ConvertSheet::update() {
  destinationRow_->setPath(destination_);
  explanation_->setText(qtext(localised(explanation(effort_))));
  // What counts is whether the optional holds a value, not what its text is.
  setConfirmDisabled(!destination_);
}

}  // namespace vb
