/*
 * Edits the toolbar's items, their order and the display mode, with the toolbar itself holding the
 * state. Adding, removing and moving copy the toolbar's item list, change the copy, hand it to
 * setItems and call refresh, which reads the result back and refills both lists. Row n of shown_
 * therefore stands for item n of the toolbar, and the edits index by it. updateButtons tries a
 * removal or move on a copy first and enables the button only if the arranged result differs.
 * Changes apply at once, so Done only closes the dialog.
 */
#include "VellumboxApp/Views/Window/ToolbarCustomizeDialog.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Support/ToolbarLayout.h"
#include "VellumboxApp/Views/Window/ArchiveToolbar.h"

namespace vb {

namespace {

// The id is read from the user data; the row's text serves for display only.
std::string identifierOf(const QListWidgetItem* item) { return utf8(item->data(Qt::UserRole).toString()); }

void addRow(QListWidget* list, const std::string& id) {
  // Passing the list to the constructor appends the row and makes the list its owner, so clear()
  // deletes it.
  auto* row = new QListWidgetItem(ArchiveToolbar::itemTitle(id), list);
  row->setData(Qt::UserRole, qtext(id));
}

}  // namespace

// The toolbar is kept by reference and must outlive the dialog. The first refresh comes last
// because it fills both lists and, through updateButtons, touches all four edit buttons, which
// must exist by then.
ToolbarCustomizeDialog::ToolbarCustomizeDialog(ArchiveToolbar& toolbar, QWidget* parent)
    : QDialog(parent), toolbar_(toolbar) {
  setObjectName(QStringLiteral("ToolbarCustomizeDialog"));
  setWindowTitle(tr("Customize Toolbar"));
  setWindowModality(Qt::WindowModal);
  resize(560, 420);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(20, 20, 20, 20);
  column->setSpacing(12);
  auto* caption = new QLabel(tr("Add spaces and separators, remove items and change their order. The archive menu, "
                                "sorting and the search field keep their places."),
                             this);
  caption->setWordWrap(true);
  column->addWidget(caption);

  auto* lists = new QHBoxLayout;
  lists->setSpacing(12);
  // The returned layout has no owner until addLayout takes it.
  const auto titled = [this](const QString& title, QListWidget* list) {
    auto* box = new QVBoxLayout;
    box->setSpacing(4);
    auto* heading = new QLabel(title, this);
    QFont font = heading->font();
    font.setWeight(QFont::DemiBold);
    heading->setFont(font);
    box->addWidget(heading);
    box->addWidget(list, 1);
    return box;
  };
  shown_ = new QListWidget(this);
  shown_->setObjectName(QStringLiteral("toolbarItems"));
  palette_ = new QListWidget(this);
  palette_->setObjectName(QStringLiteral("palette"));
  lists->addLayout(titled(tr("In the toolbar"), shown_), 1);
  auto* buttons = new QVBoxLayout;
  buttons->addStretch(1);
  add_ = new QPushButton(tr("Add"), this);
  add_->setObjectName(QStringLiteral("addItem"));
  remove_ = new QPushButton(tr("Remove"), this);
  remove_->setObjectName(QStringLiteral("removeItem"));
  up_ = new QPushButton(tr("Move Up"), this);
  up_->setObjectName(QStringLiteral("moveUp"));
  down_ = new QPushButton(tr("Move Down"), this);
  down_->setObjectName(QStringLiteral("moveDown"));
  for (QPushButton* button : {add_, remove_, up_, down_}) {
    // In a dialog, an auto-default button becomes the default while it has focus; switching that
    // off leaves Return to Done.
    button->setAutoDefault(false);
    buttons->addWidget(button);
  }
  buttons->addStretch(1);
  lists->addLayout(buttons);
  lists->addLayout(titled(tr("Can be added"), palette_), 1);
  column->addLayout(lists, 1);

  auto* foot = new QHBoxLayout;
  foot->addWidget(new QLabel(tr("Show:"), this));
  mode_ = new QComboBox(this);
  mode_->setObjectName(QStringLiteral("displayMode"));
  // The numbers are the values displayMode and setDisplayMode exchange with the toolbar. The
  // lookup goes by them, so the entries can change order but not their numbers.
  mode_->addItem(tr("Icon and Text"), 1);
  mode_->addItem(tr("Icon Only"), 2);
  mode_->addItem(tr("Text Only"), 3);
  // findData gives -1 for a mode that is not listed; the box then shows the first entry.
  mode_->setCurrentIndex(std::max(0, mode_->findData(toolbar_.displayMode())));
  foot->addWidget(mode_);
  foot->addStretch(1);
  auto* reset = new QPushButton(tr("Use Default Set"), this);
  reset->setObjectName(QStringLiteral("defaultSet"));
  reset->setAutoDefault(false);
  auto* done = new QPushButton(tr("Done"), this);
  done->setObjectName(QStringLiteral("done"));
  done->setDefault(true);
  foot->addWidget(reset);
  foot->addWidget(done);
  column->addLayout(foot);

  connect(add_, &QPushButton::clicked, this, &ToolbarCustomizeDialog::addChosen);
  connect(palette_, &QListWidget::itemDoubleClicked, this, &ToolbarCustomizeDialog::addChosen);
  connect(remove_, &QPushButton::clicked, this, &ToolbarCustomizeDialog::removeChosen);
  connect(up_, &QPushButton::clicked, this, [this] { moveChosen(-1); });
  connect(down_, &QPushButton::clicked, this, [this] { moveChosen(1); });
  connect(shown_, &QListWidget::currentRowChanged, this, &ToolbarCustomizeDialog::updateButtons);
  connect(palette_, &QListWidget::currentRowChanged, this, &ToolbarCustomizeDialog::updateButtons);
  // activated is emitted only for a choice by the user, so setting the index in code never writes
  // a mode back to the toolbar.
  connect(mode_, &QComboBox::activated, this, [this] { toolbar_.setDisplayMode(mode_->currentData().toInt()); });
  connect(reset, &QPushButton::clicked, this, [this] {
    toolbar_.setItems(toolbarlayout::defaultItems());
    refresh(-1);
  });
  connect(done, &QPushButton::clicked, this, &QDialog::accept);
  refresh(-1);
}

// Refills both lists and makes selectRow current; -1 leaves no row chosen.
void ToolbarCustomizeDialog::refresh(int selectRow) {
  // Read back rather than passed in, so the rows show what the toolbar made of the change.
  const std::vector<std::string> items = toolbar_.items();
  shown_->clear();
  for (const std::string& id : items) addRow(shown_, id);
  palette_->clear();
  for (const std::string& id : toolbarlayout::ownItems())
    if (std::find(items.begin(), items.end(), id) == items.end()) addRow(palette_, id);
  // The two spaces are offered even when shown, as they may occur repeatedly; the list separator
  // is offered only while it is absent.
  addRow(palette_, std::string(toolbarlayout::space));
  addRow(palette_, std::string(toolbarlayout::flexibleSpace));
  if (std::find(items.begin(), items.end(), toolbarlayout::listSeparator()) == items.end())
    addRow(palette_, toolbarlayout::listSeparator());
  // Keeps the choice near a removed last row: if row 4 of five goes and four rows remain, row 3 is
  // chosen. An empty list gives -1.
  shown_->setCurrentRow(std::min(selectRow, shown_->count() - 1));
  // currentRowChanged is not emitted when the row stays the same, for instance at -1 before and
  // after, so the buttons are updated here as well.
  updateButtons();
}

void ToolbarCustomizeDialog::addChosen() {
  const QListWidgetItem* chosen = palette_->currentItem();
  if (!chosen) return;
  std::vector<std::string> items = toolbar_.items();
  const int after = shown_->currentRow();
  // With five items and row 1 chosen the new item goes to index 2; with no row chosen it goes to
  // index 5, the end. Choosing the new row afterwards makes the next addition follow it.
  const int at = after < 0 ? static_cast<int>(items.size()) : after + 1;
  items.insert(items.begin() + at, identifierOf(chosen));
  toolbar_.setItems(std::move(items));
  refresh(at);
}

void ToolbarCustomizeDialog::removeChosen() {
  const int row = shown_->currentRow();
  // The row is tested first because item(-1) is null and identifierOf dereferences its argument.
  if (row < 0 || identifierOf(shown_->item(row)) == toolbarlayout::sidebarSeparator) return;
  std::vector<std::string> items = toolbar_.items();
  items.erase(items.begin() + row);
  toolbar_.setItems(std::move(items));
  refresh(row);
}

void ToolbarCustomizeDialog::moveChosen(int by) {
  const int row = shown_->currentRow();
  std::vector<std::string> items = toolbar_.items();
  const int target = row + by;
  // Checked before indexing: row 0 moved by -1 gives target -1 and changes nothing.
  if (row < 0 || target < 0 || target >= static_cast<int>(items.size())) return;
  std::swap(items[static_cast<std::size_t>(row)], items[static_cast<std::size_t>(target)]);
  toolbar_.setItems(std::move(items));
  refresh(target);
}

void ToolbarCustomizeDialog::updateButtons() {
  // A change the toolbar would put back at once is not offered.
  const std::vector<std::string> items = toolbar_.items();
  const int row = shown_->currentRow();
  // Compares what the toolbar would make of the list with what it holds now, without setting
  // anything.
  const auto changes = [&](std::vector<std::string> changed) { return toolbar_.arranged(std::move(changed)) != items; };
  const auto moved = [&](int by) {
    const int target = row + by;
    if (row < 0 || target < 0 || target >= static_cast<int>(items.size())) return false;
    std::vector<std::string> changed = items;
    std::swap(changed[static_cast<std::size_t>(row)], changed[static_cast<std::size_t>(target)]);
    return changes(std::move(changed));
  };
  add_->setEnabled(palette_->currentItem() != nullptr);
  // The row comes from the list widget and the items from the toolbar, and this can run while the
  // two differ in length, so the index is checked against the items.
  bool removable = row >= 0 && row < static_cast<int>(items.size()) &&
                   items[static_cast<std::size_t>(row)] != toolbarlayout::sidebarSeparator;
  if (removable) {
    std::vector<std::string> changed = items;
    changed.erase(changed.begin() + row);
    removable = changes(std::move(changed));
  }
  remove_->setEnabled(removable);
  up_->setEnabled(moved(-1));
  down_->setEnabled(moved(1));
}

}  // namespace vb
