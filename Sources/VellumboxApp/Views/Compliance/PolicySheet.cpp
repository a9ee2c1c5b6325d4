/*
 * Edits a retention policy on a draft and hands it to the model only when it is saved. The tabs
 * are built once; after that, handlers change the draft and then call a refresh that sets
 * dependent texts, check marks and visibility and rebuilds the lists of classes and rules from it.
 * Classes and rules are edited in a separate dialog, of which one at most is open, and its result
 * goes back into the same draft. Cancelling therefore leaves the model's policy alone, while
 * applying rules to archived messages and writing the procedure template act at once.
 */
#include "VellumboxApp/Views/Compliance/PolicySheet.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "VellumboxApp/Model/ComplianceModel.h"
#include "VellumboxApp/Model/PolicyComparison.h"
#include "VellumboxApp/Model/PolicyDraft.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Support/ComplianceTexts.h"
#include "VellumboxApp/Support/Formatting.h"
#include "VellumboxApp/Support/Localisation.h"
#include "VellumboxApp/Views/Common/FilePanels.h"
#include "VellumboxApp/Views/Compliance/ComplianceParts.h"
#include "VellumboxApp/Views/Compliance/JournalledPolicyPanel.h"
#include "VellumboxApp/Views/Compliance/RetentionClassEditor.h"
#include "VellumboxApp/Views/Compliance/RetentionRuleEditor.h"
#include "VellumboxApp/Views/Sheets/SheetForms.h"
#include "VellumboxApp/Views/Window/SidebarSymbols.h"

namespace vb {

namespace {

const QColor orange(0xd0, 0x6a, 0x00);

// A flat button for use inside list rows. It is not auto-default, so that Return stays with Save
// even while the button has the focus.
QPushButton* linkButton(const QString& text, const char* name, QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setFlat(true);
  button->setAutoDefault(false);
  button->setCursor(Qt::PointingHandCursor);
  return button;
}

// The returned layout has no parent yet; the caller hands it to a column, which takes it over. The
// note gets all spare width, which pushes the button to the right edge.
QHBoxLayout* header(QLabel* note, QPushButton* add) {
  auto* row = new QHBoxLayout();
  row->setContentsMargins(10, 10, 10, 10);
  row->addWidget(note, 1);
  row->addWidget(add);
  return row;
}

}  // namespace

// The order matters: the draft is loaded first, because the tabs take starting texts from it, and
// refresh() comes last, because it uses widgets from each of the tabs.
PolicySheet::PolicySheet(ComplianceModel& model, QWidget* parent) : QDialog(parent), model_(model) {
  setObjectName(QStringLiteral("PolicySheet"));
  setWindowTitle(tr("Retention Policy"));
  setFixedWidth(640);
  model_.loadPolicyDraft(draft_);
  // Asking for the path is kept in a replaceable function, apart from saveTemplate(), which needs
  // only its answer: a path, or nothing when the user cancels.
  chooseTemplateDestination = [this](const QString& proposed) -> std::optional<QString> {
    // No title of our own: the panel's default one says what it does.
    const QString path = QFileDialog::getSaveFileName(this, QString(),
                                                      filepanel::startPath(model_.window().preferences(), proposed),
                                                      tr("Markdown (*.md)"));
    // The dialog reports a cancel as an empty path. It must return before the next line, so that
    // only a path really chosen is remembered as the starting place.
    if (path.isEmpty()) return std::nullopt;
    filepanel::remember(model_.window().preferences(), path);
    return path;
  };

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(22, 22, 22, 22);
  column->setSpacing(14);
  auto* heading = new QVBoxLayout();
  heading->setSpacing(4);
  heading->addWidget(styledLabel(tr("Retention Policy"), TextStyle::title, false, this));
  heading->addWidget(styledLabel(tr("Every change is written to the audit chain with the reason you give."),
                                 TextStyle::caption, true, this, true));
  column->addLayout(heading);
  // archive.json put back or edited: what the journal last recorded stands beside it, so
  // that a save does not shorten periods unseen.
  if (draft_.journalledPolicy)
    column->addWidget(new JournalledPolicyPanel(PolicyComparison::of(*draft_.journalledPolicy, draft_.policy),
                                                [this] {
                                                  // Replaces the draft's whole policy, so policy
                                                  // changes already made in this sheet are dropped.
                                                  // Nothing reaches the model yet: the sheet still has
                                                  // to be saved, with a reason.
                                                  draft_.policy = *draft_.journalledPolicy;
                                                  refresh();
                                                },
                                                this));

  tabs_ = new QTabWidget(this);
  tabs_->setObjectName(QStringLiteral("tabs"));
  tabs_->setFixedHeight(380);
  tabs_->addTab(disposalTab(), sidebarSymbol("trash.slash", style()), tr("Disposal"));
  tabs_->addTab(classesTab(), sidebarSymbol("tag", style()), tr("Classes"));
  tabs_->addTab(rulesTab(), sidebarSymbol("line.3.horizontal.decrease.circle", style()), tr("Rules"));
  tabs_->addTab(regimesTab(), sidebarSymbol("building.columns", style()), tr("Regimes"));
  tabs_->addTab(organisationTab(), sidebarSymbol("building.2", style()), tr("Organisation"));
  // The enum's values must follow the order of the addTab calls above, since they are cast to tab
  // indexes here and back again in the handler below. The tab is selected before that handler is
  // connected.
  tabs_->setCurrentIndex(static_cast<int>(draft_.tab));
  column->addWidget(tabs_);

  auto* reasonRow = new QFormLayout();
  auto* reason = new QLineEdit(this);
  reason->setObjectName(QStringLiteral("reason"));
  reason->setPlaceholderText(tr("required — goes into the audit chain"));
  reasonRow->addRow(tr("Why this change"), reason);
  column->addLayout(reasonRow);

  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  auto* cancel = new QPushButton(tr("Cancel"), this);
  cancel->setObjectName(QStringLiteral("cancel"));
  cancel->setAutoDefault(false);
  save_ = new QPushButton(tr("Save"), this);
  save_->setObjectName(QStringLiteral("save"));
  save_->setDefault(true);
  buttons->addWidget(cancel);
  buttons->addWidget(save_);
  column->addLayout(buttons);

  connect(tabs_, &QTabWidget::currentChanged, this,
          [this](int index) { draft_.tab = static_cast<PolicySheetTab>(index); });
  // The reason takes part in whether saving is allowed, so the button is checked again at each
  // keystroke.
  connect(reason, &QLineEdit::textChanged, this, [this](const QString& text) {
    draft_.reason = text;
    save_->setEnabled(!draft_.saveDisabled());
  });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(save_, &QPushButton::clicked, this, &PolicySheet::save);
  save_->setEnabled(!draft_.saveDisabled());
  refresh();
}

// Builds the choice of what happens to messages whose period has elapsed. The explanation is left
// empty and the warning is created regardless of the policy; refresh() fills the one and shows or
// hides the other.
QWidget* PolicySheet::disposalTab() {
  auto* page = new QWidget();
  auto* column = new QVBoxLayout(page);
  QVBoxLayout* rows = nullptr;
  column->addWidget(section(tr("Disposal"), page, &rows));
  rows->addWidget(new QLabel(tr("When a period has elapsed"), page));
  disposal_ = new QButtonGroup(page);
  for (const DisposalPolicy choice : allDisposalPolicies) {
    auto* option = new QRadioButton(qtext(disposalLabel(choice)), page);
    option->setObjectName(qtext(rawValue(choice)));
    // The enum value serves as the button's id. The click handler casts the id back to the policy,
    // and refresh() finds the button to check by the same number.
    disposal_->addButton(option, static_cast<int>(choice));
    rows->addWidget(option);
  }
  disposalExplanation_ = styledLabel(QString(), TextStyle::caption, true, page, true);
  disposalExplanation_->setObjectName(QStringLiteral("disposalExplanation"));
  rows->addWidget(disposalExplanation_);
  auto* footer = new QHBoxLayout();
  footer->setContentsMargins(0, 4, 0, 0);
  footer->setSpacing(6);
  QLabel* footerText = styledLabel(
      tr("There is no automatic or scheduled deletion in any setting. An elapsed period only ever means the "
             "archive is permitted to dispose — a person still has to review the list and confirm. Messages under a "
             "legal hold are refused either way."),
      TextStyle::caption, true, page, true);
  // Takes the colour the footer text is drawn in, so that symbol and text match.
  QLabel* lock = symbolLabel("lock.shield", footerText->palette().color(footerText->foregroundRole()), 12, page);
  lock->setObjectName(QStringLiteral("disposalLock"));
  footer->addWidget(lock, 0, Qt::AlignTop);
  footer->addWidget(footerText, 1);
  rows->addLayout(footer);
  QWidget* warning = ledBySymbol(
      "exclamationmark.triangle.fill",
      styledLabel(tr("This archive stores messages unencrypted, so there is no key to destroy and disposal will be "
                     "refused. Enable GDPR erasure under Regimes to make disposal possible for messages stored from "
                     "then on; those stored before stay as they are."),
                  TextStyle::caption, false, page, true),
      orange, 12, page);
  // A section of its own, without heading, shown only while the warning holds.
  QVBoxLayout* warningRows = nullptr;
  QGroupBox* warningSection = section(QString(), page, &warningRows);
  warningRows->addWidget(warning);
  warningSection->setObjectName(QStringLiteral("unencryptedWarning"));
  unencryptedWarning_ = warningSection;
  column->addWidget(warningSection);
  column->addStretch(1);
  // idClicked comes from the user's clicks only. When refresh() checks a button itself, this
  // handler does not run, so the two do not call each other in a loop.
  connect(disposal_, &QButtonGroup::idClicked, this, [this](int id) {
    draft_.policy.disposalPolicy = static_cast<DisposalPolicy>(id);
    refresh();
  });
  return verticalScroller(page, this);
}

// Only the frame of the tab: the note and the rows are filled by refreshClasses().
QWidget* PolicySheet::classesTab() {
  auto* page = new QWidget();
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  classesNote_ = styledLabel(QString(), TextStyle::caption, true, page, true);
  auto* add = new QPushButton(sidebarSymbol("plus", style()), tr("Add"), page);
  add->setObjectName(QStringLiteral("addClass"));
  add->setAutoDefault(false);
  column->addLayout(header(classesNote_, add));
  column->addWidget(divider(page));
  classes_ = new QListWidget(page);
  classes_->setObjectName(QStringLiteral("classes"));
  // Rows are not selectable, since everything that can be done with a class is done by the
  // controls inside its row.
  classes_->setSelectionMode(QAbstractItemView::NoSelection);
  column->addWidget(classes_, 1);
  // The new class exists only in the editor until it is saved there; cancelling the editor adds
  // nothing to the draft's list.
  connect(add, &QPushButton::clicked, this, [this] { editClass(draft_.newClass()); });
  return page;
}

// Builds both states of the tab, a placard for no rules and the list with its footer.
// refreshRules() picks between them, so the placard has to stay page 0 and the list page 1.
QWidget* PolicySheet::rulesTab() {
  auto* page = new QWidget();
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  rulesNote_ = styledLabel(QString(), TextStyle::caption, true, page, true);
  rulesNote_->setObjectName(QStringLiteral("rulesNote"));
  addRule_ = new QPushButton(sidebarSymbol("plus", style()), tr("Add"), page);
  addRule_->setObjectName(QStringLiteral("addRule"));
  addRule_->setAutoDefault(false);
  column->addLayout(header(rulesNote_, addRule_));
  column->addWidget(divider(page));
  rulesPages_ = new QStackedWidget(page);
  auto* placard = new QWidget(rulesPages_);
  placard->setObjectName(QStringLiteral("noRules"));
  auto* placardColumn = new QVBoxLayout(placard);
  placardColumn->addStretch(1);
  QLabel* placardTitle = styledLabel(tr("No rules"), TextStyle::title3, true, placard);
  placardColumn->addWidget(symbolLabel("line.3.horizontal.decrease.circle",
                                       placardTitle->palette().color(placardTitle->foregroundRole()), 28, placard),
                           0, Qt::AlignHCenter);
  noRulesText_ = styledLabel(QString(), TextStyle::caption, true, placard, true);
  noRulesText_->setObjectName(QStringLiteral("noRulesText"));
  for (QLabel* text : {placardTitle, noRulesText_}) {
    text->setAlignment(Qt::AlignCenter);
    placardColumn->addWidget(text);
  }
  placardColumn->addStretch(1);
  rulesPages_->addWidget(placard);
  rules_ = new QListWidget(rulesPages_);
  rules_->setObjectName(QStringLiteral("rules"));
  rules_->setSelectionMode(QAbstractItemView::SingleSelection);
  // Rules are reordered by dragging rows within the list. The order is part of the policy, because
  // the first rule that matches wins.
  rules_->setDragDropMode(QAbstractItemView::InternalMove);
  rules_->setDefaultDropAction(Qt::MoveAction);
  rulesPages_->addWidget(rules_);
  column->addWidget(rulesPages_, 1);
  // The footer, with the divider above it, only under a list of rules.
  rulesFooter_ = new QWidget(page);
  auto* footerColumn = new QVBoxLayout(rulesFooter_);
  footerColumn->setContentsMargins(0, 0, 0, 0);
  footerColumn->setSpacing(0);
  footerColumn->addWidget(divider(rulesFooter_));
  auto* footer = new QHBoxLayout();
  footerColumn->addLayout(footer);
  footer->setContentsMargins(8, 8, 8, 8);
  footer->addWidget(styledLabel(tr("Rules apply to new messages as they arrive."), TextStyle::caption2, true,
                                rulesFooter_));
  footer->addStretch(1);
  auto* apply = new QPushButton(tr("Apply to Archived Messages…"), rulesFooter_);
  apply->setObjectName(QStringLiteral("applyToArchived"));
  apply->setAutoDefault(false);
  apply->setToolTip(
      tr("Recomputes the class and keep-until date of messages already archived. Never deletes anything."));
  footer->addWidget(apply);
  column->addWidget(rulesFooter_);
  connect(addRule_, &QPushButton::clicked, this, [this] { editRule(draft_.newRule()); });
  // Goes straight to the model and passes no draft, so changes not yet saved in this sheet are not
  // handed over with it.
  connect(apply, &QPushButton::clicked, &model_, &ComplianceModel::reclassify);
  connect(rules_->model(), &QAbstractItemModel::rowsMoved, this,
          [this](const QModelIndex&, int start, int end, const QModelIndex&, int destination) {
            // The moved rows run from start to end, both included, and destination is the row they
            // go before, counted as the list stood before the move. Dragging the first of three
            // rules to the bottom gives start 0, end 0 and destination 3. The draft is updated at
            // once, so the later rebuild shows the new order.
            std::set<int> moved;
            for (int row = start; row <= end; ++row) moved.insert(row);
            draft_.moveRules(moved, destination);
            // The list is rebuilt once the view has finished its own move.
            QTimer::singleShot(0, this, [this] { refreshRules(); });
          });
  return page;
}

// Builds the regime check boxes and the sections that depend on them. The financial year and
// duplicate copy sections are always created, and refresh() shows each only while its regime is
// chosen.
QWidget* PolicySheet::regimesTab() {
  auto* page = new QWidget();
  auto* column = new QVBoxLayout(page);
  QVBoxLayout* regimes = nullptr;
  column->addWidget(section(tr("Regimes this archive must satisfy"), page, &regimes));
  const ReportLanguage language = WindowContext::interfaceReportLanguage();
  for (const ComplianceRegime regime : allComplianceRegimes) {
    auto* toggle = new QCheckBox(qtext(label(regime, language)), page);
    toggle->setObjectName(qtext(rawValue(regime)));
    regimes->addWidget(toggle);
    QLabel* note = styledLabel(qtext(regimeNotesText(regime)), TextStyle::caption2, true, page, true);
    note->setContentsMargins(24, 0, 0, 4);
    regimes->addWidget(note);
    // Kept with its regime so that refresh() can set each box from the policy.
    regimeToggles_.emplace_back(regime, toggle);
    // Connected to clicked, not toggled: refresh() sets these boxes itself, and that must not be
    // taken for a choice by the user. The refresh afterwards is needed because a regime also
    // decides which sections and effect lines are shown.
    connect(toggle, &QCheckBox::clicked, this, [this, regime](bool on) {
      draft_.setRegime(regime, on);
      refresh();
    });
  }

  QVBoxLayout* year = nullptr;
  financialYear_ = section(tr("Financial year"), page, &year);
  financialYear_->setObjectName(QStringLiteral("financialYear"));
  auto* monthRow = new QFormLayout();
  auto* month = new QComboBox(page);
  month->setObjectName(QStringLiteral("financialYearEndMonth"));
  for (int number = 1; number <= 12; ++number)
    month->addItem(qtext(FormatterCache::shared().standaloneMonthName(number)), number);
  // Months count from 1 and entries from 0, so December, 12, is entry 11. The entry is set before
  // the handler is connected; showing the effective month therefore does not write it into the
  // policy as if it had been chosen.
  month->setCurrentIndex(static_cast<int>(draft_.policy.effectiveFinancialYearEndMonth()) - 1);
  monthRow->addRow(tr("The financial year ends in"), month);
  year->addLayout(monthRow);
  year->addWidget(styledLabel(tr("Swiss periods run from the end of the financial year (OR Art. 958f Abs. 1). German "
                                 "periods run from the end of the calendar year whatever the financial year (AO §147 "
                                 "Abs. 4, HGB §257 Abs. 5); where both apply, the later end counts."),
                              TextStyle::caption, true, page, true));
  column->addWidget(financialYear_);
  connect(month, &QComboBox::currentIndexChanged, this, [this, month](int index) {
    // A combo box reports -1 when it has no current entry, and there is no month to read then.
    if (index < 0) return;
    draft_.policy.financialYearEndMonth = month->itemData(index).toInt();
    refresh();
  });

  // The section hands back its layout in effectLines_, which stays empty until refresh() writes
  // the policy's summary into it.
  QGroupBox* effect = section(tr("Effect"), page, &effectLines_);
  effect->setObjectName(QStringLiteral("effect"));
  column->addWidget(effect);

  QVBoxLayout* duplicate = nullptr;
  duplicateCopy_ = section(tr("Duplicate copy"), page, &duplicate);
  duplicateCopy_->setObjectName(QStringLiteral("duplicateCopy"));
  auto* pathRow = new QFormLayout();
  duplicatePath_ = new QLineEdit(draft_.duplicatePath, page);
  duplicatePath_->setObjectName(QStringLiteral("duplicatePath"));
  duplicatePath_->setPlaceholderText(QStringLiteral("/media/backup/mail-archive"));
  pathRow->addRow(tr("Where the second copy lives"), duplicatePath_);
  duplicate->addLayout(pathRow);
  duplicate->addWidget(styledLabel(tr("Rule 17a-4(f)(3)(iii) requires a duplicate stored separately from the original."),
                                   TextStyle::caption, true, page, true));
  column->addWidget(duplicateCopy_);
  // No refresh here: the path is a field of the draft beside the policy, and nothing else in the
  // sheet shows it.
  connect(duplicatePath_, &QLineEdit::textChanged, this, [this](const QString& text) { draft_.duplicatePath = text; });

  column->addWidget(styledLabel(tr("Saving works out the keep-until date of every archived message again. Shortening "
                                   "retention never deletes anything on its own — it only changes which messages "
                                   "appear in the retention review."),
                                TextStyle::caption, true, page, true));
  column->addStretch(1);
  return verticalScroller(page, this);
}

// Both locations are free text that goes into the draft as it is typed; nothing here looks whether
// such a place exists. The procedure field is kept as a member because saveTemplate() may fill it
// in.
QWidget* PolicySheet::organisationTab() {
  auto* page = new QWidget();
  auto* column = new QVBoxLayout(page);
  QVBoxLayout* second = nullptr;
  column->addWidget(section(tr("Second copy"), page, &second));
  auto* secondRow = new QFormLayout();
  auto* secondCopy = new QLineEdit(draft_.secondCopy, page);
  secondCopy->setObjectName(QStringLiteral("secondCopy"));
  secondCopy->setPlaceholderText(tr("Office NAS, restore tested 2026-09-01"));
  secondRow->addRow(tr("Location"), secondCopy);
  second->addLayout(secondRow);
  second->addWidget(styledLabel(tr("A copy on separate media or off site, with a restore that has been tried (GeBüV "
                                   "Art. 5). Vellumbox cannot check this; it records what you state, and the "
                                   "compliance report asks until it is stated."),
                                TextStyle::caption, true, page, true));

  QVBoxLayout* documentation = nullptr;
  column->addWidget(section(tr("Procedure documentation"), page, &documentation));
  auto* procedureRow = new QFormLayout();
  procedure_ = new QLineEdit(draft_.procedure, page);
  procedure_->setObjectName(QStringLiteral("procedure"));
  procedure_->setPlaceholderText(tr("Finance folder, Verfahrensdokumentation.md"));
  procedureRow->addRow(tr("Location"), procedure_);
  documentation->addLayout(procedureRow);
  auto* templateRow = new QHBoxLayout();
  auto* saveTemplate = new QPushButton(tr("Save Template…"), page);
  saveTemplate->setObjectName(QStringLiteral("saveTemplate"));
  saveTemplate->setAutoDefault(false);
  templateRow->addWidget(saveTemplate);
  templateRow->addStretch(1);
  documentation->addLayout(templateRow);
  documentation->addWidget(styledLabel(
      tr("The written procedure that GoBD Rz. 151 ff. ask for and GeBüV Art. 4 requires. The template describes what "
         "Vellumbox does; fill in the organisational parts and record where the finished document is kept. The "
         "template is in German."),
      TextStyle::caption, true, page, true));
  column->addStretch(1);
  connect(secondCopy, &QLineEdit::textChanged, this, [this](const QString& text) { draft_.secondCopy = text; });
  connect(procedure_, &QLineEdit::textChanged, this, [this](const QString& text) { draft_.procedure = text; });
  connect(saveTemplate, &QPushButton::clicked, this, &PolicySheet::saveTemplate);
  return verticalScroller(page, this);
}

// Brings the tabs in line with the draft after a change. It needs all tabs to be built, and it may
// be called from any handler that is not in the middle of a click on a list row, since it rebuilds
// both lists.
void PolicySheet::refresh() {
  const RetentionPolicy& policy = draft_.policy;
  // The policy's value must be one of those the disposal tab made a button for; for an unknown id
  // the group returns null.
  disposal_->button(static_cast<int>(policy.disposalPolicy))->setChecked(true);
  disposalExplanation_->setText(qtext(disposalChoiceExplanation(policy.disposalPolicy)));
  // Two conditions together: disposal by manual approval is chosen and crypto-shredding is off.
  // Choosing another disposal setting or turning erasure on hides the warning again.
  unencryptedWarning_->setVisible(policy.disposalPolicy == DisposalPolicy::manualApproval &&
                                  !policy.cryptoShreddingEnabled);
  for (const auto& [regime, toggle] : regimeToggles_) toggle->setChecked(policy.has(regime));
  financialYear_->setVisible(policy.has(ComplianceRegime::swissGeBueV));
  duplicateCopy_->setVisible(policy.has(ComplianceRegime::secRule17a4));
  // The summary can have a different number of lines each time, so the old labels are removed,
  // each with its layout item, before the new ones are added.
  while (QLayoutItem* item = effectLines_->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  for (const std::string& line : policySummaryText(policy))
    effectLines_->addWidget(styledLabel(qtext(line), TextStyle::caption, false, effectLines_->parentWidget(), true));
  refreshClasses();
  refreshRules();
}

// Rebuilds the whole list from the draft. The row handlers capture a copy of their class, because
// the draft's vector may change while the row is still there.
void PolicySheet::refreshClasses() {
  const RetentionPolicy& policy = draft_.policy;
  classesNote_->setText(tr("A class sets how long its messages are kept. The longest of the class and the statutory "
                           "minimum (%1 years) applies.")
                            .arg(policy.minimumYears()));
  classes_->clear();
  for (const RetentionClass& shown : policy.classes) {
    auto* row = new QWidget(classes_);
    row->setObjectName(qtext(shown.identifier));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(4, 2, 4, 2);
    const bool isDefault = draft_.isDefault(shown);
    auto* marker = new QRadioButton(row);
    marker->setObjectName(QStringLiteral("makeDefault"));
    marker->setChecked(isDefault);
    // The marker is not exclusive, so clicking one that is already on turns it off for a moment.
    // The refresh that follows the click sets all markers from the draft again.
    marker->setAutoExclusive(false);
    marker->setToolTip(tr("Use as the default class"));
    line->addWidget(marker);
    auto* texts = new QVBoxLayout();
    texts->setSpacing(1);
    // A class without a label is listed under its identifier, so the row is not left without a
    // heading.
    texts->addWidget(
        styledLabel(qtext(shown.label.empty() ? shown.identifier : shown.label), TextStyle::callout, false, row));
    // The number of years picks singular or plural and is also filled in as text. A class
    // "invoices" with 10 years from the end of the business year reads "invoices · 10 years from
    // the end of the year"; with 1 it says "year".
    texts->addWidget(styledLabel(
        countedFilledText("%@ · %@ year %@", VB_TRANSLATE_N("Vellumbox", "%@ · %@ years %@"), shown.years,
                          {shown.identifier, FormatterCache::shared().count(shown.years),
                           utf8(shown.fromEndOfBusinessYear ? tr("from the end of the year") : tr("from the message date"))}),
        TextStyle::caption2, true, row));
    line->addLayout(texts, 1);
    QPushButton* edit = linkButton(tr("Edit"), "edit", row);
    QPushButton* remove = linkButton(tr("Remove"), "remove", row);
    // The default class cannot be removed, because messages that match no rule fall back on it.
    // Another class has to be made the default first.
    remove->setEnabled(!isDefault);
    line->addWidget(edit);
    line->addWidget(remove);
    connect(marker, &QRadioButton::clicked, this, [this, shown] {
      draft_.makeDefault(shown);
      // The refresh replaces this very row, so it waits until the click has been dealt with. The
      // draft itself has already changed by then.
      QTimer::singleShot(0, this, [this] { refresh(); });
    });
    connect(edit, &QPushButton::clicked, this, [this, shown] { editClass(shown); });
    connect(remove, &QPushButton::clicked, this, [this, shown] {
      draft_.removeClass(shown);
      QTimer::singleShot(0, this, [this] { refresh(); });
    });
    auto* item = new QListWidgetItem(classes_);
    // The list does not take a row's height from the widget placed in it; without the hint the row
    // would be laid out as an empty text item.
    item->setSizeHint(row->sizeHint());
    classes_->setItemWidget(item, row);
  }
}

// Sets the notes, picks placard or list, and rebuilds the rows in the order in which the rules are
// checked. It runs by itself after a drag or a removal, where only the rules have changed.
void PolicySheet::refreshRules() {
  const RetentionPolicy& policy = draft_.policy;
  // Rules name their classes by identifier: that is what a rule stores and what its editor matches.
  const QString defaultClass = qtext(policy.defaultClass.identifier);
  rulesNote_->setText(
      tr("Rules are checked in order and the first match wins. Anything that matches nothing gets %1.").arg(defaultClass));
  noRulesText_->setText(tr("Every message gets the default class, %1.").arg(defaultClass));
  // A rule has to name a class, so none can be added while the policy has no classes.
  addRule_->setEnabled(!policy.classes.empty());
  rulesPages_->setCurrentIndex(policy.rules.empty() ? 0 : 1);
  rulesFooter_->setVisible(!policy.rules.empty());
  rules_->clear();
  for (const RetentionRule& shown : policy.rules) {
    auto* row = new QWidget(rules_);
    row->setObjectName(qtext(shown.id));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(4, 2, 4, 2);
    auto* enabled = new QCheckBox(row);
    enabled->setObjectName(QStringLiteral("enabled"));
    // Set before toggled is connected further down, so that filling the list does not write to the
    // draft.
    enabled->setChecked(draft_.ruleEnabled(shown.id));
    enabled->setAccessibleName(qtext(shown.name));
    line->addWidget(enabled, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout();
    texts->setSpacing(1);
    QLabel* title = styledLabel(
        tr("%1 → %2").arg(shown.name.empty() ? tr("(unnamed)") : qtext(shown.name),
                          qtext(shown.classIdentifier)),
        TextStyle::callout, false, row);
    title->setObjectName(QStringLiteral("ruleTitle"));
    texts->addWidget(title);
    texts->addWidget(styledLabel(qtext(shown.summary()), TextStyle::caption2, true, row, true));
    line->addLayout(texts, 1);
    QPushButton* edit = linkButton(tr("Edit"), "edit", row);
    QPushButton* remove = linkButton(tr("Remove"), "remove", row);
    line->addWidget(edit, 0, Qt::AlignTop);
    line->addWidget(remove, 0, Qt::AlignTop);
    // Enabling and removing go by the rule's id, not its row number, which a drag would change.
    const std::string id = shown.id;
    connect(enabled, &QCheckBox::toggled, this, [this, id](bool on) { draft_.setRuleEnabled(id, on); });
    connect(edit, &QPushButton::clicked, this, [this, shown] { editRule(shown); });
    connect(remove, &QPushButton::clicked, this, [this, id] {
      draft_.removeRule(id);
      QTimer::singleShot(0, this, [this] { refreshRules(); });
    });
    auto* item = new QListWidgetItem(rules_);
    item->setSizeHint(row->sizeHint());
    rules_->setItemWidget(item, row);
  }
}

// Opens the class editor on a copy, for a new class as well as an existing one. Any editor still
// open is closed first, without saving.
void PolicySheet::editClass(const RetentionClass& retentionClass) {
  closeEditor();
  editor_ = new RetentionClassEditor(
      retentionClass,
      [this, opened = retentionClass](const RetentionClass& saved) {
        // The draft gets the class both as it was opened and as it was saved, since the edited one
        // alone need not tell which entry it came from. The full refresh follows because classes
        // also appear in the notes on the rules tab.
        draft_.saveClass(opened, saved);
        closeEditor();
        refresh();
      },
      [this] { closeEditor(); }, this);
  editor_->open();
}

// Works like editClass(), with the policy's classes passed along for the editor to offer. A saved
// rule refreshes the list of rules only.
void PolicySheet::editRule(const RetentionRule& rule) {
  closeEditor();
  editor_ = new RetentionRuleEditor(
      rule, draft_.policy.classes,
      [this](const RetentionRule& saved) {
        draft_.saveRule(saved);
        closeEditor();
        refreshRules();
      },
      [this] { closeEditor(); }, this);
  editor_->open();
}

// Hides and drops the open editor, and does nothing when there is none. The editor's own callbacks
// call this, so it is still running at that moment: it is deleted later, from the event loop.
// Clearing the pointer at once lets a new editor be opened straight away.
void PolicySheet::closeEditor() {
  if (editor_ == nullptr) return;
  editor_->hide();
  editor_->deleteLater();
  editor_ = nullptr;
}

// Writes the procedure template to a place the user picks, moving a file already there to the
// Trash first. Each step that fails shows a message and ends the method, so a location is recorded
// only for a template that has been written.
void PolicySheet::saveTemplate() {
  const std::optional<QString> chosen = chooseTemplateDestination(procedureTemplateFileName());
  if (!chosen) return;
  // Qt's trash, finding no data folder to keep the Trash in, moves the file under the working
  // folder and calls that success: the folder is made first.
  const QString dataFolder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  // The tests run from left to right: with no earlier file nothing else is tried, and without a
  // data folder the move is not attempted. If either the folder or the move fails, the earlier
  // file is not written over.
  if (QFile earlier(*chosen); earlier.exists() && (!QDir().mkpath(dataFolder) || !earlier.moveToTrash())) {
    // A folder that could not be made leaves the file without an error of its own, and Qt's
    // text for that is "Unknown error": the plain sentence then.
    model_.window().setErrorMessage(earlier.error() == QFileDevice::NoError
                                        ? tr("%1 could not be moved to the Trash.").arg(*chosen)
                                        : tr("%1 could not be moved to the Trash: %2").arg(*chosen, earlier.errorString()));
    return;
  }
  // A returned text is the failure message; no value means the template was written.
  if (const std::optional<QString> failure = writeProcedureTemplate(*chosen)) {
    model_.window().setErrorMessage(*failure);
    return;
  }
  draft_.rememberTemplateAt(*chosen);
  // The draft may now hold a new location, which the field has to show. Setting it writes the same
  // text back through textChanged, which changes nothing; when both already agree the field is
  // left alone, cursor included.
  if (procedure_->text() != draft_.procedure) procedure_->setText(draft_.procedure);
  // Showing the written file is optional and skipped when the window has no function for it.
  if (model_.window().revealWrittenFile) model_.window().revealWrittenFile(*chosen);
}

// Checks the draft again, so the rule does not rest on the button's state alone. The model gets
// the whole draft, with reason and locations as well as the policy, before the sheet closes.
void PolicySheet::save() {
  if (draft_.saveDisabled()) return;
  model_.savePolicyDraft(draft_);
  accept();
}

}  // namespace vb
