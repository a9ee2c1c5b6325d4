/*
 * Turns a filter tree into nested rows of controls and writes each edit straight back into that
 * tree. Editors are built once from the tree's present state; a group builds a rule editor or
 * another group editor for each child and passes on the same root, model and callback. Handlers
 * keep the node's id, not a pointer, since edits may move or remove nodes. They call the callback
 * last: false when the rows still fit, true when the owner has to rebuild them. The root is held
 * by reference and has to outlive the editors.
 */
#include "VellumboxApp/Views/Sheets/SmartFolderEditors.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <set>

#include "VellumboxApp/Model/AccountsModel.h"
#include "VellumboxApp/Model/OrganisationModel.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Support/FilterTexts.h"
#include "VellumboxApp/Views/Common/SizedFont.h"
#include "VellumboxApp/Views/Compliance/ComplianceParts.h"
#include "VellumboxApp/Views/Window/SidebarSymbols.h"
#include "VellumboxApp/Views/Window/SmartFolderTree.h"

namespace vb {

namespace {

QToolButton* symbolButton(const char* symbol, const QString& text, QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setAutoRaise(true);
  button->setIcon(sidebarSymbol(symbol, parent->style()));
  if (!text.isEmpty()) {
    button->setText(text);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  }
  return button;
}

// Only the first character is raised and the rest is lowered: "tax RECORDS" becomes "Tax records",
// and an empty text stays empty.
QString capitalised(const QString& text) { return text.left(1).toUpper() + text.mid(1).toLower(); }

}  // namespace

GroupEditor::GroupEditor(FilterNode::Group& root, UUID group, int depth, OrganisationModel& model, TreeChanged changed,
                         QWidget* parent)
    : QFrame(parent), depth_(depth) {
  setObjectName(QStringLiteral("GroupEditor"));
  const FilterNode::Group* shown = smartfoldertree::findGroup(root, group);
  auto* rows = new QVBoxLayout(this);
  rows->setContentsMargins(10, 10, 10, 10);
  rows->setSpacing(6);
  if (shown == nullptr) return;

  auto* header = new QHBoxLayout();
  header->setSpacing(6);
  auto* match = new QLabel(tr("Match"), this);
  auto* matchChoice = new QComboBox(this);
  matchChoice->setObjectName(QStringLiteral("match"));
  matchChoice->setFixedWidth(76);
  for (FilterNode::Match each : filtermatch::allCases) matchChoice->addItem(qtext(filtertext::matchLabel(each)));
  // The cast takes the enum's values to be the positions in allCases, the order in which the
  // entries were added; reordering either one alone would select the wrong entry.
  matchChoice->setCurrentIndex(static_cast<int>(shown->match));
  connect(matchChoice, &QComboBox::activated, this, [&root, group, changed](int index) {
    const FilterNode::Match chosen = filtermatch::allCases[static_cast<std::size_t>(index)];
    const FilterNode::Group* now = smartfoldertree::findGroup(root, group);
    // The signal also fires when the entry already on show is picked again; returning here keeps
    // that from being reported as a change. A group that has gone in the meantime is ignored as
    // well.
    if (now == nullptr || now->match == chosen) return;
    smartfoldertree::setMatch(root, group, chosen);
    changed(false);
  });
  auto* following = new QLabel(tr("of the following"), this);
  for (QLabel* label : {match, following}) {
    label->setForegroundRole(QPalette::PlaceholderText);
    label->setFont(sizedFont(label, 12 * 0.75));
  }
  header->addWidget(match);
  header->addWidget(matchChoice);
  header->addWidget(following);
  header->addStretch(1);
  rows->addLayout(header);

  for (const FilterNode& child : shown->children) {
    auto* row = new QHBoxLayout();
    row->setSpacing(6);
    // A child without a rule is a group, drawn by the same class one level deeper; the depth
    // passed on decides its shade and feeds the checks on nesting and removing.
    if (child.rule() != nullptr)
      row->addWidget(new RuleEditor(root, child.id(), model, changed, this), 1);
    else
      row->addWidget(new GroupEditor(root, child.id(), depth + 1, model, changed, this), 1);
    auto* remove = new QToolButton(this);
    remove->setAutoRaise(true);
    remove->setIcon(tintedSymbol("minus.circle", palette().color(QPalette::PlaceholderText), 16, this));
    remove->setObjectName(QStringLiteral("removeRow"));
    remove->setAccessibleName(tr("Remove"));
    // Worked out from the count at building time. It stays right because adding and removing both
    // report true, which asks for a rebuild.
    remove->setEnabled(smartfoldertree::canRemoveChild(depth, shown->children.size()));
    connect(remove, &QToolButton::clicked, this, [&root, group, id = child.id(), changed] {
      smartfoldertree::removeChild(root, group, id);
      changed(true);
    });
    // 3 above, level with the first line of the row beside it.
    auto* removePlace = new QVBoxLayout();
    removePlace->setContentsMargins(0, 3, 0, 0);
    removePlace->addWidget(remove);
    removePlace->addStretch(1);
    row->addLayout(removePlace);
    rows->addLayout(row);
  }

  auto* adding = new QHBoxLayout();
  adding->setSpacing(8);
  adding->setContentsMargins(0, 2, 0, 0);
  QToolButton* rule = symbolButton("plus", tr("Rule"), this);
  rule->setObjectName(QStringLiteral("addRule"));
  rule->setFont(sizedFont(rule, 11 * 0.75));
  connect(rule, &QToolButton::clicked, this, [&root, group, changed] {
    smartfoldertree::appendRule(root, group);
    changed(true);
  });
  adding->addWidget(rule);
  if (smartfoldertree::canNestGroup(depth)) {
    QToolButton* nested = symbolButton("plus.rectangle.on.rectangle", tr("Group"), this);
    nested->setObjectName(QStringLiteral("addGroup"));
    nested->setFont(sizedFont(nested, 11 * 0.75));
    nested->setToolTip(tr("A nested group, for combining an “any” inside an “all”"));
    connect(nested, &QToolButton::clicked, this, [&root, group, changed] {
      smartfoldertree::appendGroup(root, group);
      changed(true);
    });
    adding->addWidget(nested);
  }
  adding->addStretch(1);
  rows->addLayout(adding);
}

void GroupEditor::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath outline;
  // Half a pixel inside the edge, so that the one-pixel line lies on whole pixels and is not
  // clipped: a width of 100 gives an outline from 0.5 to 99.5.
  outline.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
  QColor fill = palette().color(QPalette::WindowText);
  fill.setAlphaF(depth_ == 0 ? 0.03 : 0.05);
  painter.fillPath(outline, fill);
  QColor stroke = palette().color(QPalette::WindowText);
  stroke.setAlphaF(0.1);
  painter.setPen(QPen(stroke, 1));
  painter.drawPath(outline);
  QFrame::paintEvent(event);
}

// Builds one row in the order field, operator, value, and stops early where no more is needed:
// after an unknown id, an operator without a value or the retention class choice.
RuleEditor::RuleEditor(FilterNode::Group& root, UUID rule, OrganisationModel& model, TreeChanged changed, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("RuleEditor"));
  const FilterCondition* shown = smartfoldertree::findRule(root, rule);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(6);
  if (shown == nullptr) return;
  const FilterCondition condition = *shown;

  auto* field = new QPushButton(qtext(filtertext::fieldLabel(condition.field)), this);
  field->setObjectName(QStringLiteral("field"));
  field->setFixedWidth(168);
  field->setAutoDefault(false);
  field->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 3px 6px; }"));
  auto* fields = new QMenu(field);
  fields->setObjectName(QStringLiteral("fieldMenu"));
  for (const smartfoldertree::FieldSection& section : smartfoldertree::fieldSections()) {
    // A heading of its own: not every widget style draws the text of a menu section.
    if (!fields->isEmpty()) fields->addSeparator();
    QAction* heading = fields->addAction(qtext(translated(section.name)));
    heading->setEnabled(false);
    QFont bold = fields->font();
    bold.setWeight(QFont::DemiBold);
    heading->setFont(bold);
    for (FilterField each : section.fields)
      fields->addAction(qtext(filtertext::fieldLabel(each)), this, [&root, rule, each, changed] {
        // Another field can bring other operators and another value editor, so the row has to be
        // rebuilt.
        smartfoldertree::chooseField(root, rule, each);
        changed(true);
      });
  }
  field->setMenu(fields);
  row->addWidget(field);

  auto* op = new QComboBox(this);
  op->setObjectName(QStringLiteral("operator"));
  // As wide as the longest operator of the language, and alike in every row so the rows align.
  int widest = 0;
  for (FilterOperator each : filteroperator::allCases)
    widest = std::max(widest, op->fontMetrics().horizontalAdvance(qtext(filtertext::operatorLabel(each))));
  // With a widest text of 80 and a scroll bar extent of 16 the sum is 120, so the floor of 132
  // applies; a text of 150 gives 190.
  op->setFixedWidth(std::max(132, widest + op->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 24));
  const auto offered = filteroperator::available(filterfield::kind(condition.field));
  for (FilterOperator each : offered) op->addItem(qtext(filtertext::operatorLabel(each)));
  const auto current = std::find(offered.begin(), offered.end(), condition.op);
  // An operator that the field's kind does not offer shows as a blank box; building the row leaves
  // the tree's operator as it is.
  op->setCurrentIndex(current == offered.end() ? -1 : static_cast<int>(current - offered.begin()));
  // The handler has its own copy of offered, in the order of the entries, so the index finds the
  // operator picked. The report is true because the operator decides whether there is a value and
  // a unit.
  connect(op, &QComboBox::activated, this, [&root, rule, offered, changed](int index) {
    smartfoldertree::chooseOperator(root, rule, offered[static_cast<std::size_t>(index)]);
    changed(true);
  });
  row->addWidget(op);

  if (!filteroperator::needsValue(condition.op)) {
    row->addStretch(1);
    return;
  }
  if (condition.field == FilterField::retentionClass) {
    auto* choice = new QComboBox(this);
    choice->setObjectName(QStringLiteral("retentionClass"));
    const std::vector<std::string> classes = retentionClasses(model);
    // The label is capitalised for reading while the item data keeps the identifier as it is; the
    // handler writes the data, so the stored value does not pick up the changed letters.
    for (const std::string& identifier : classes) choice->addItem(capitalised(qtext(identifier)), qtext(identifier));
    // An empty value shows the first class until one is chosen; a value the archive has no
    // class for shows no entry.
    choice->setCurrentIndex(condition.value.empty() ? 0 : choice->findData(qtext(condition.value)));
    connect(choice, &QComboBox::activated, this, [&root, rule, choice, changed](int index) {
      smartfoldertree::setValue(root, rule, utf8(choice->itemData(index).toString()));
      changed(false);
    });
    row->addWidget(choice, 1);
    return;
  }
  auto* value = new QLineEdit(qtext(condition.value), this);
  value->setObjectName(QStringLiteral("value"));
  value->setPlaceholderText(qtext(translated(smartfoldertree::placeholder(condition.field, condition.op))));
  value->setClearButtonEnabled(false);
  // This signal fires for the user's edits, not for setText. The report is false, since a rebuild
  // at every keystroke would replace the field being typed in.
  connect(value, &QLineEdit::textEdited, this, [&root, rule, changed](const QString& text) {
    smartfoldertree::setValue(root, rule, utf8(text));
    changed(false);
  });
  row->addWidget(value, 1);
  if (condition.op == FilterOperator::inLastDays || condition.op == FilterOperator::notInLastDays) {
    // The number needs its unit once typed, when the placeholder that names it has gone.
    auto* unit = new QLabel(qtext(translated(VB_TRANSLATE("Vellumbox", "days"))), this);
    unit->setObjectName(QStringLiteral("unit"));
    unit->setVisible(!value->text().isEmpty());
    // Unlike textEdited, this signal also follows setText, so the unit keeps up with the field
    // however it is filled.
    connect(value, &QLineEdit::textChanged, unit, [unit](const QString& text) { unit->setVisible(!text.isEmpty()); });
    row->addWidget(unit);
  }
  const std::vector<std::string> offeredValues = suggestions(condition.field, model);
  if (offeredValues.empty()) return;
  auto* pick = new QToolButton(this);
  pick->setObjectName(QStringLiteral("suggestions"));
  pick->setAutoRaise(true);
  pick->setArrowType(Qt::DownArrow);
  pick->setPopupMode(QToolButton::InstantPopup);
  pick->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; }"));
  pick->setToolTip(tr("Choose one that is already in this archive"));
  auto* menu = new QMenu(pick);
  for (const std::string& suggestion : offeredValues)
    menu->addAction(qtext(suggestion), this, [&root, rule, value, suggestion, changed] {
      // setText raises no textEdited, so the tree has to be written here as well; otherwise the
      // field would show the suggestion while the tree kept the old value.
      value->setText(qtext(suggestion));
      smartfoldertree::setValue(root, rule, suggestion);
      changed(false);
    });
  pick->setMenu(menu);
  row->addWidget(pick);
}

// Duplicates are dropped by identifier, keeping the first place. A default of B with classes A, B,
// C gives B, A, C, so the default leads without appearing twice.
std::vector<std::string> RuleEditor::retentionClasses(const OrganisationModel& model) {
  std::vector<std::string> identifiers;
  const auto add = [&](const RetentionClass& retention) {
    if (std::find(identifiers.begin(), identifiers.end(), retention.identifier) == identifiers.end())
      identifiers.push_back(retention.identifier);
  };
  if (const std::optional<ArchiveManifest> manifest = model.window().manifest()) {
    add(manifest->policy.defaultClass);
    for (const RetentionClass& retention : manifest->policy.classes) add(retention);
  } else {
    for (const RetentionClass& retention : RetentionClass::builtIn()) add(retention);
  }
  return identifiers;
}

std::vector<std::string> RuleEditor::suggestions(FilterField field, const OrganisationModel& model) {
  std::vector<std::string> offered;
  switch (field) {
    case FilterField::folder: {
      // Where folders share a display name the set keeps it once, and it sorts by character value,
      // so "Zeta" comes before "alpha". The cases that read accounts, tags and headers keep the
      // model's order, repeats included.
      std::set<std::string> names;
      for (const FolderRow& folder : model.folders()) names.insert(folder.displayName());
      offered.assign(names.begin(), names.end());
      break;
    }
    case FilterField::account:
      for (const AccountRow& account : model.accounts()) offered.push_back(account.name);
      break;
    case FilterField::tag:
      for (const ArchiveTag& tag : model.tags()) offered.push_back(tag.name);
      break;
    case FilterField::flag: offered = {"\\Seen", "\\Answered", "\\Flagged", "\\Draft", "\\Deleted"}; break;
    case FilterField::header:
      // A name such as List-Id is offered as "List-Id: ", ready for the value to be typed after
      // it.
      for (const std::string& name : model.headerNames()) offered.push_back(name + ": ");
      break;
    // An empty result makes the rule editor leave out the suggestions button.
    default: break;
  }
  return offered;
}

}  // namespace vb
