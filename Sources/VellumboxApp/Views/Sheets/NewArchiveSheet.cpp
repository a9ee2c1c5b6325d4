/*
 * Keeps one draft as the source for the whole form: the widgets write the user's input into it,
 * and update() then redraws what is derived from it, including whether the sheet can be confirmed.
 * The constructor fills the draft from the preferences before it creates the widgets, because they
 * take their starting state from it, and calls update() last, once the members that update()
 * touches exist. Confirming hands over the draft and reads no widget.
 */
#include "VellumboxApp/Views/Sheets/NewArchiveSheet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "VellumboxApp/Model/ArchiveSetupModel.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Support/ComplianceTexts.h"
#include "VellumboxApp/Support/Localisation.h"
#include "VellumboxApp/Support/Preferences.h"
#include "VellumboxApp/Views/Common/FilePanels.h"
#include "VellumboxApp/Views/Sheets/SheetForms.h"

namespace vb {

QString NewArchiveSheet::Draft::proposedFileName() const {
  // Copies the name first, since replace() changes the string it is called on and this method is
  // const. "Mail Archive" gives "Mail-Archive.vellumbox"; an empty name gives the bare extension,
  // but confirming is disabled then.
  return QString(name).replace(QLatin1Char(' '), QLatin1Char('-')) + QStringLiteral(".vellumbox");
}

std::optional<std::vector<std::string>> NewArchiveSheet::Draft::effect() const {
  // No value, rather than an empty list, is what makes update() hide the section.
  if (regimes.empty()) return std::nullopt;
  return policySummaryText(ArchiveSetupModel::newArchivePolicy(regimes, minimumYears));
}

NewArchiveSheet::NewArchiveSheet(ArchiveSetupModel& model, QWidget* parent)
    : SheetChrome({.title = tr("New Archive"),
                   .subtitle = tr("An archive stores mail in compressed, tamper-evident pack files with a signed audit chain."),
                   .confirmTitle = tr("Create"),
                   .onConfirm = [this] {
                     // The base class receives this lambda before draft_ and model_ are
                     // constructed, which works because it reads them only when it runs. The check
                     // keeps the optional from being dereferenced while empty.
                     if (draft_.location)
                       model_.createArchive(*draft_.location, draft_.name, draft_.regimes, draft_.effort,
                                            draft_.minimumYears);
                   }},
                  parent),
      model_(model) {
  setObjectName(QStringLiteral("NewArchiveSheet"));
  const PreferenceStore& preferences = model_.window().preferences();
  // Removes the regime that Draft starts with, so that the preferences alone decide. Values that
  // fromRaw() does not know are skipped; if none remains, the sheet opens with no regime ticked
  // and no effect shown.
  draft_.regimes.clear();
  for (const std::string& raw : readDefaultRegimes(preferences))
    if (const std::optional<ComplianceRegime> regime = fromRaw<ComplianceRegime>(raw)) draft_.regimes.insert(*regime);
  // Replaces the 10 years of Draft. The form has no field for it, so this value reaches effect()
  // and createArchive() unchanged.
  draft_.minimumYears = readInteger(preferences, prefkey::defaultRetentionYears);
  defaultFolder_ = qtext(readString(preferences, prefkey::defaultArchiveFolder));
  if (!defaultFolder_.isEmpty()) draft_.location = QDir(defaultFolder_).filePath(draft_.proposedFileName());
  auto* form = new QWidget(this);
  auto* column = new QVBoxLayout(form);
  column->setContentsMargins(0, 0, 6, 0);

  auto* fields = new QFormLayout();
  name_ = new QLineEdit(draft_.name, form);
  name_->setObjectName(QStringLiteral("name"));
  fields->addRow(tr("Name"), name_);
  column->addLayout(fields);
  location_ = new ChosenPathRow(tr("No location chosen"), form);
  location_->setObjectName(QStringLiteral("location"));
  QPushButton* choose = location_->chooseButton();
  column->addWidget(location_);

  QVBoxLayout* regimeRows = nullptr;
  column->addWidget(section(tr("Regimes this archive must satisfy"), form, &regimeRows));
  const ReportLanguage language = WindowContext::interfaceReportLanguage();
  for (const ComplianceRegime regime : allComplianceRegimes) {
    auto* toggle = new QCheckBox(qtext(label(regime, language)), form);
    toggle->setObjectName(qtext(rawValue(regime)));
    toggle->setFont(styledFont(toggle->font(), TextStyle::callout));
    toggle->setChecked(draft_.regimes.count(regime) != 0);
    // Connected after setChecked(), so that the starting state does not call update() while the
    // widgets further down are still uncreated. The regime is captured by value because the loop
    // variable changes.
    connect(toggle, &QCheckBox::toggled, this, [this, regime](bool on) {
      if (on)
        draft_.regimes.insert(regime);
      else
        draft_.regimes.erase(regime);
      update();
    });
    regimeRows->addWidget(toggle);
    auto* note = styledLabel(qtext(regimeNotesText(regime)), TextStyle::caption2, true, form, true);
    note->setContentsMargins(24, 0, 0, 4);
    regimeRows->addWidget(note);
  }

  QVBoxLayout* storage = nullptr;
  column->addWidget(section(tr("Storage"), form, &storage));
  auto* effortRow = new QFormLayout();
  effort_ = new QComboBox(form);
  effort_->setObjectName(QStringLiteral("compression"));
  // Sized by the sheet, not by its longest choice: German choices are wider than the sheet.
  effort_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  effort_->setMinimumContentsLength(16);
  for (const CompressionEffort effort : compression_effort::allCases)
    effort_->addItem(qtext(localised(message(effort))), static_cast<int>(effort));
  // Looks the effort up by the number stored with each entry, so the order of the entries does not
  // matter. The change signal is connected further down, which keeps this call from reaching
  // update() too early.
  effort_->setCurrentIndex(effort_->findData(static_cast<int>(draft_.effort)));
  effortRow->addRow(tr("Compression"), effort_);
  storage->addLayout(effortRow);
  effortExplanation_ = styledLabel(QString(), TextStyle::caption2, true, form, true);
  effortExplanation_->setObjectName(QStringLiteral("effortExplanation"));
  storage->addWidget(effortExplanation_);

  // update() empties the layout returned in effectLines_ on every run, so nothing permanent can be
  // added to it.
  effectSection_ = section(tr("Effect"), form, &effectLines_);
  effectSection_->setObjectName(QStringLiteral("effect"));
  column->addWidget(effectSection_);
  column->addStretch(1);
  contentLayout()->addWidget(formScroller(form, 420, this));

  connect(name_, &QLineEdit::textChanged, this, [this](const QString& text) {
    draft_.name = text;
    // Typing "Case 7" moves the location to "Case-7.vellumbox" in the default folder. Without such
    // a folder, or after an explicit choice, a new name leaves the location alone.
    if (!defaultFolder_.isEmpty() && !locationChosen_)
      draft_.location = QDir(defaultFolder_).filePath(draft_.proposedFileName());
    update();
  });
  connect(effort_, &QComboBox::currentIndexChanged, this, [this] {
    draft_.effort = static_cast<CompressionEffort>(effort_->currentData().toInt());
    update();
  });
  connect(choose, &QPushButton::clicked, this, &NewArchiveSheet::chooseLocation);
  setTabOrder(name_, choose);
  update();
}

void NewArchiveSheet::setLocation(const QString& path) {
  draft_.location = path;
  // Nothing sets this back, so the location stops following the name for as long as the sheet
  // lives.
  locationChosen_ = true;
  update();
}

void NewArchiveSheet::chooseLocation() {
  PreferenceStore& preferences = model_.window().preferences();
  QFileDialog panel(this, tr("Where should the archive live?"),
                    defaultFolder_.isEmpty() ? filepanel::startFolder(preferences) : defaultFolder_);
  panel.setAcceptMode(QFileDialog::AcceptSave);
  panel.setLabelText(QFileDialog::Accept, tr("Create"));
  panel.selectFile(draft_.proposedFileName());
  // A cancelled panel leaves the draft and locationChosen_ untouched, so the location goes on
  // following the name.
  if (panel.exec() != QDialog::Accepted || panel.selectedFiles().isEmpty()) return;
  filepanel::remember(preferences, panel.selectedFiles().constFirst());
  setLocation(panel.selectedFiles().constFirst());
}

void NewArchiveSheet::update() {
  location_->setPath(draft_.location);
  effortExplanation_->setText(qtext(localised(explanation(draft_.effort))));
  const std::optional<std::vector<std::string>> effect = draft_.effect();
  effectSection_->setVisible(effect.has_value());
  // takeAt(0) passes ownership of the item to the caller and moves the rest up, until it returns
  // null. A layout item does not own its widget, so both are deleted; otherwise the old lines
  // would stay behind as children of the section.
  while (QLayoutItem* item = effectLines_->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  if (effect)
    for (const std::string& line : *effect)
      effectLines_->addWidget(styledLabel(qtext(line), TextStyle::caption, false, effectSection_, true));
  setConfirmDisabled(draft_.confirmDisabled());
}

}  // namespace vb
