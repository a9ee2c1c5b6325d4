/*
 * Draws the account list with its schedule section and button bar, and turns clicks, keys and menu
 * choices into calls on the window model. Neither accounts nor the selection are stored here: a
 * call goes to the model, and the model's change signals lead back into rebuildRows or
 * showSelection, which draw what the model then holds. rebuildRows replaces the rows and ends in
 * showSelection, so the tint and the buttons are brought up to date on both paths. Drawing and the
 * arrow keys share the order given by shownAccounts, so a key press moves to the neighbour seen on
 * screen.
 */
#include "VellumboxApp/Views/Accounts/AccountsView.h"

#include <QContextMenuEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "VellumboxApp/Model/AccountsModel.h"
#include "VellumboxApp/Model/OrganisationModel.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Support/Formatting.h"
#include "VellumboxApp/Support/Localisation.h"
#include "VellumboxApp/Views/Sheets/SheetForms.h"
#include "VellumboxApp/Views/Window/SidebarSymbols.h"
#include "VellumboxApp/Views/Accounts/SyncScheduleView.h"

namespace vb {

namespace {

// Shared by the imported and the never collected state, so the dot alone does not tell those two
// apart; the detail line does.
const QColor secondaryColour(0x8E, 0x8E, 0x93);
const QColor expiredColour(0xE6, 0x7E, 0x00);
const QColor onlineColour(0x34, 0xA8, 0x53);

QLabel* heading(const QString& text, const char* name, QWidget* parent) {
  auto* label = styledLabel(text, TextStyle::headline, false, parent);
  label->setObjectName(QString::fromLatin1(name));
  return label;
}

// One account's row: dot, name, state line and message count; a click selects it, a right
// click opens its menu and leaves the selection as it is.
class AccountRowView final : public QFrame {
 public:
  // The row is handed its finished state and count and does not watch the models, so a change
  // shows up only by building a new row. The object name carries the id, as in "account-7" for id
  // 7, and showSelection finds the row by that name.
  AccountRowView(const AccountRow& account, const AccountsView::AccountState& state, std::optional<std::int64_t> count,
                 std::function<void()> onSelect, std::function<void(const QPoint&)> onMenu, QWidget* parent)
      : QFrame(parent), onSelect_(std::move(onSelect)), onMenu_(std::move(onMenu)) {
    setObjectName(QStringLiteral("account-%1").arg(account.id));
    // setSelected tints the row through the palette's Window colour, which Qt paints behind a
    // child widget only when it fills its own background.
    setAutoFillBackground(true);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 2, 8, 2);
    row->setSpacing(9);
    auto* dot = new QLabel(this);
    dot->setObjectName(QStringLiteral("dot"));
    dot->setPixmap(accountStateDot(state.colour));
    // The label is aligned to the row's top, so the margin lowers the 8-point dot to stand beside
    // the name rather than above it.
    dot->setContentsMargins(0, 5, 0, 0);
    row->addWidget(dot, 0, Qt::AlignTop);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(2);
    auto* name = styledLabel(qtext(account.name), TextStyle::callout, false, this);
    name->setFont(styledFont(font(), TextStyle::callout, QFont::Medium));
    name->setObjectName(QStringLiteral("name"));
    lines->addWidget(name);
    // Two lines at most, whole lines from the top, the second cut with "…" when the text goes on.
    auto* detail = new ElidedLabel(this, 2, Qt::ElideRight);
    detail->setObjectName(QStringLiteral("detail"));
    detail->setFont(styledFont(font(), TextStyle::caption));
    detail->setForegroundRole(QPalette::PlaceholderText);
    detail->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    detail->setFullText(qtext(localised(state.detail)));
    lines->addWidget(detail);
    lines->addStretch(1);
    row->addLayout(lines, 1);
    // An unknown count and a count of zero look the same: both leave the number and its spacing
    // out.
    if (count && *count >= 1) {
      auto* number = styledLabel(qtext(FormatterCache::shared().count(*count)), TextStyle::caption, true, this);
      number->setObjectName(QStringLiteral("count"));
      number->setFont(withMonospacedDigits(number->font()));
      row->addSpacing(6);
      row->addWidget(number, 0, Qt::AlignTop);
    }
  }

  // A tint of the highlight colour, so the state colours and the dimmed line stay legible.
  void setSelected(bool selected) {
    // The tint is derived from Highlight each time, not from the present Window colour, so
    // repeated calls do not add up. Alpha 56 of 255 covers about 22 percent; alpha 0 lets the
    // background behind the row show through.
    QPalette colours = palette();
    QColor tint = colours.color(QPalette::Highlight);
    tint.setAlpha(selected ? 56 : 0);
    colours.setColor(QPalette::Window, tint);
    setPalette(colours);
    setProperty("selected", selected);
  }

 protected:
  // The base handler still runs on this row after the callback, so selecting must not delete the
  // row. The selection signal is therefore wired to showSelection, which retints rows, and not to
  // rebuildRows, which deletes them.
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton) onSelect_();
    QFrame::mousePressEvent(event);
  }
  // Passes the screen position, which is what QMenu::popup expects.
  void contextMenuEvent(QContextMenuEvent* event) override { onMenu_(event->globalPos()); }

 private:
  std::function<void()> onSelect_;
  std::function<void(const QPoint&)> onMenu_;
};

// The button shows only an icon, so the help text also serves as its accessible name; without it a
// screen reader would have no words for the button.
QToolButton* barButton(const char* name, std::string_view symbol, const QString& help, QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setIcon(sidebarSymbol(symbol, parent->style()));
  button->setAutoRaise(true);
  button->setToolTip(help);
  button->setAccessibleName(help);
  button->setFixedSize(20, 18);
  return button;
}

}  // namespace

// A new QPixmap has undefined contents, so it is cleared to transparent first; otherwise the
// corners around the circle could show leftover pixels.
QPixmap accountStateDot(const QColor& colour) {
  QPixmap dot(8, 8);
  dot.fill(Qt::transparent);
  QPainter painter(&dot);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(colour);
  painter.drawEllipse(QRectF(0, 0, 8, 8));
  return dot;
}

// Equal stretches above and below keep the content in the vertical middle at whatever height the
// caller's layout gives. Only the symbol is aligned as a widget, which is harmless for a picture
// that does not wrap.
QWidget* accountEmptyPanel(const QString& title, const QString& description, QWidget* parent) {
  auto* panel = new QWidget(parent);
  // The wrapped texts fill the panel's width, centred within it: aligned as widgets, they
  // would be drawn narrower than their height is measured for and lose their last lines.
  auto* column = new QVBoxLayout(panel);
  column->setSpacing(8);
  column->addStretch(1);
  auto* symbol = new QLabel(panel);
  symbol->setPixmap(sidebarSymbol("at", panel->style()).pixmap(36, 36));
  symbol->setAlignment(Qt::AlignCenter);
  column->addWidget(symbol, 0, Qt::AlignHCenter);
  QLabel* heading = styledLabel(title, TextStyle::title3, false, panel, true);
  heading->setObjectName(QStringLiteral("emptyTitle"));
  heading->setFont(styledFont(panel->font(), TextStyle::title3, QFont::DemiBold));
  heading->setAlignment(Qt::AlignCenter);
  column->addWidget(heading);
  QLabel* body = styledLabel(description, TextStyle::callout, true, panel, true);
  body->setObjectName(QStringLiteral("emptyDescription"));
  body->setAlignment(Qt::AlignCenter);
  column->addWidget(body);
  column->addStretch(1);
  return panel;
}

// The tests run in order and the first match decides. An "imap" account that has a lastSync and
// whose user name is among the expired sign-ins comes out as expired, because that test stands
// before the one for online. An account without a user name skips the expired test.
AccountsView::AccountState AccountsView::state(const AccountRow& account, const AccountsModel& accounts) {
  using Kind = AccountState::Kind;
  if (account.kind != "imap")
    return {Kind::imported, secondaryColour, LocalizedMessage(VB_TRANSLATE("Vellumbox", "Imported from a file, not collected")),
            LocalizedMessage(VB_TRANSLATE("Vellumbox", "Imported"))};
  if (account.username && accounts.expiredSignIns().count(*account.username) != 0)
    return {Kind::expired, expiredColour, LocalizedMessage(VB_TRANSLATE("Vellumbox", "The saved sign-in has stopped working")),
            LocalizedMessage(VB_TRANSLATE("Vellumbox", "Sign-in expired"))};
  // The texts stay LocalizedMessage values here, and the row turns them into words. A missing host
  // gives an empty first part, so the line then starts at the separator.
  if (account.lastSync)
    return {Kind::online, onlineColour,
            LocalizedMessage(VB_TRANSLATE("Vellumbox", "%1$@ · last collected %2$@"), account.host.value_or(""),
                             Format::shortDate(account.lastSync)),
            LocalizedMessage(VB_TRANSLATE("Vellumbox", "Online"))};
  return {Kind::neverCollected, secondaryColour, LocalizedMessage(VB_TRANSLATE("Vellumbox", "Never collected")),
          LocalizedMessage(VB_TRANSLATE("Vellumbox", "Never collected"))};
}

// rebuildRows at the end uses the list, its layout, the empty panel and, through showSelection,
// the remove and collect buttons. These pointers have no value until assigned here, so that call
// has to stay behind all of them. Both models are held by reference and must outlive the view.
AccountsView::AccountsView(AccountsModel& model, const OrganisationModel& organisation, QWidget* parent)
    : QWidget(parent), model_(model), organisation_(organisation) {
  setObjectName(QStringLiteral("AccountsView"));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);

  auto* scroll = new QScrollArea(this);
  scroll->setObjectName(QStringLiteral("accountsScroll"));
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto* content = new QWidget(scroll);
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(20, 18, 20, 18);
  column->setSpacing(10);
  column->addWidget(heading(tr("Automatic collection"), "automaticCollectionHeading", content));
  schedule_ = new SyncScheduleView(model, content);
  column->addWidget(schedule_);
  column->addSpacing(8);
  column->addWidget(heading(tr("Accounts"), "accountsHeading", content));
  rows_ = new QWidget(content);
  rows_->setObjectName(QStringLiteral("accountList"));
  // A plain QWidget takes no keyboard focus by default. With this policy the list gets it by Tab
  // or click, and the arrow keys can reach it.
  rows_->setFocusPolicy(Qt::StrongFocus);
  rows_->setAccessibleName(tr("Accounts"));
  // The list is a plain QWidget with no key handler of its own to override, so the view listens to
  // its events through the filter.
  rows_->installEventFilter(this);
  rowsLayout_ = new QVBoxLayout(rows_);
  rowsLayout_->setContentsMargins(0, 0, 0, 0);
  rowsLayout_->setSpacing(0);
  column->addWidget(rows_);
  column->addStretch(1);
  scroll->setWidget(content);
  // With no account the invitation to add one stands over the middle of the list, which
  // keeps its schedule section beneath.
  auto* listArea = new QGridLayout();
  listArea->addWidget(scroll, 0, 0);
  // Shares grid cell (0, 0) with the scroll area. Being the later sibling it is stacked on top;
  // created before the scroll area it would lie beneath it.
  empty_ = new QWidget(this);
  empty_->setObjectName(QStringLiteral("noAccounts"));
  empty_->setMaximumWidth(360);
  auto* emptyColumn = new QVBoxLayout(empty_);
  emptyColumn->setContentsMargins(12, 0, 12, 0);
  emptyColumn->addWidget(accountEmptyPanel(
      tr("No accounts yet"), tr("Vellumbox collects from mailboxes you add here. Nothing on the server changes."), empty_));
  auto* addFirst = new QPushButton(tr("Add Account…"), empty_);
  addFirst->setObjectName(QStringLiteral("addFirstAccount"));
  makeProminent(addFirst);
  emptyColumn->addWidget(addFirst, 0, Qt::AlignHCenter);
  listArea->addWidget(empty_, 0, 0, Qt::AlignCenter);
  outer->addLayout(listArea, 1);

  auto* line = new QFrame(this);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  outer->addWidget(line);
  auto* bar = new QWidget(this);
  bar->setObjectName(QStringLiteral("accountBar"));
  bar->setBackgroundRole(QPalette::Window);
  bar->setAutoFillBackground(true);
  auto* barRow = new QHBoxLayout(bar);
  barRow->setContentsMargins(8, 5, 8, 5);
  barRow->setSpacing(2);
  QToolButton* add = barButton("addAccount", "plus", tr("Add an account"), bar);
  remove_ = barButton("removeAccount", "minus", tr("Remove the selected account"), bar);
  collect_ = barButton("collectAccount", "arrow.triangle.2.circlepath", tr("Collect new messages from the selected account"), bar);
  barRow->addWidget(add);
  barRow->addWidget(remove_);
  auto* separator = new QFrame(bar);
  separator->setFrameShape(QFrame::VLine);
  separator->setFixedHeight(14);
  barRow->addSpacing(4);
  barRow->addWidget(separator);
  barRow->addSpacing(4);
  barRow->addWidget(collect_);
  barRow->addStretch(1);
  outer->addWidget(bar);

  connect(addFirst, &QPushButton::clicked, this, [this] { model_.beginAddAccount(); });
  connect(add, &QToolButton::clicked, this, [this] { model_.beginAddAccount(); });
  // A click looks the account up again: the selection may have gone meanwhile.
  connect(remove_, &QToolButton::clicked, this, [this] {
    if (const std::optional<AccountRow> account = selectedAccount()) model_.beginRemoveAccount(*account);
  });
  connect(collect_, &QToolButton::clicked, this, [this] {
    if (const std::optional<AccountRow> account = selectedAccount()) model_.collect(*account);
  });
  // A row's state and count are fixed when it is built, so changes to accounts, expired sign-ins
  // or message counts need new rows. A moved selection needs only new tints and button states.
  connect(&model_, &AccountsModel::accountsChanged, this, &AccountsView::rebuildRows);
  connect(&model_, &AccountsModel::expiredSignInsChanged, this, &AccountsView::rebuildRows);
  connect(&organisation_, &OrganisationModel::accountMessageCountsChanged, this, &AccountsView::rebuildRows);
  connect(&model_, &AccountsModel::selectedAccountIDChanged, this, &AccountsView::showSelection);
  // The signals report later changes only, so the first fill is done by hand.
  rebuildRows();
}

// For a file account 1, an IMAP account 2 and a file account 3 the result is 2, 1, 3. The two
// iterators come from separate calls, so accounts() has to return a reference to one and the same
// container.
std::vector<AccountRow> AccountsView::shownAccounts() const {
  std::vector<AccountRow> shown = model_.imapAccounts();
  std::copy_if(model_.accounts().begin(), model_.accounts().end(), std::back_inserter(shown),
               [](const AccountRow& account) { return account.kind != "imap"; });
  return shown;
}

// Searches afresh on each call, since the selected id can outlast its account: with id 5 selected
// and accounts 1 and 2 left, the result is none. The caller gets a copy, which stays valid if the
// model's list changes while it is being used.
std::optional<AccountRow> AccountsView::selectedAccount() const {
  if (!model_.selectedAccountID()) return std::nullopt;
  for (const AccountRow& account : model_.accounts())
    if (account.id == *model_.selectedAccountID()) return account;
  return std::nullopt;
}

// Each action holds its own copy of the account, so a choice acts on the account as it was when
// the menu was made, even if the rows were rebuilt while it stood open. The caller sees to the
// deletion of the menu.
QMenu* AccountsView::menuFor(const AccountRow& account, QWidget* parent) {
  auto* menu = new QMenu(parent);
  menu->setObjectName(QStringLiteral("accountMenu"));
  menu->addAction(tr("Collect Now"), this, [this, account] { model_.collect(account); });
  menu->addAction(tr("Edit Connection…"), this, [this, account] { model_.beginEditAccount(account); });
  menu->addAction(tr("Rename…"), this, [this, account] { model_.beginRenameAccount(account); });
  menu->addSeparator();
  QAction* remove = menu->addAction(tr("Remove…"), this, [this, account] { model_.beginRemoveAccount(account); });
  // Qt menus draw no destructive role; the item is marked as the message menu marks erasing.
  remove->setProperty("destructive", true);
  return menu;
}

void AccountsView::rebuildRows() {
  // takeAt hands over the layout item, and an item does not own its widget, so both are deleted.
  // The widget goes at once, not at the next turn of the event loop, so no rebuild may start from
  // inside a row's own event handler.
  while (QLayoutItem* item = rowsLayout_->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  const std::map<std::int64_t, std::int64_t>& counts = organisation_.accountMessageCounts();
  for (const AccountRow& account : shownAccounts()) {
    const auto count = counts.find(account.id);
    auto* row = new AccountRowView(
        account, state(account, model_), count == counts.end() ? std::nullopt : std::optional<std::int64_t>(count->second),
        [this, id = account.id] {
          // The focus goes to the list and not to the row, because the filter that reads the arrow
          // keys sits on the list.
          rows_->setFocus(Qt::MouseFocusReason);
          model_.setSelectedAccountID(id);
        },
        [this, account](const QPoint& at) {
          // The view is the menu's parent, not the row, so a rebuild while the menu is open does
          // not take the menu with it. popup returns at once, hence the menu deletes itself on
          // closing.
          QMenu* menu = menuFor(account, this);
          menu->setAttribute(Qt::WA_DeleteOnClose);
          menu->popup(at);
        },
        rows_);
    rowsLayout_->addWidget(row);
  }
  // Both tests ask the same question, so exactly one of list and invitation is set visible.
  rows_->setVisible(!model_.accounts().empty());
  empty_->setVisible(model_.accounts().empty());
  showSelection();
}

// Whole names are compared, so id 1 does not match "account-12"; without a selection each row
// loses its tint. AccountRowView declares no Q_OBJECT, so findChildren recognises it only as a
// QFrame: rows_ must have no other QFrame as a direct child. The search stays at direct children
// because the labels inside a row are QFrames too.
void AccountsView::showSelection() {
  const std::optional<std::int64_t> selected = model_.selectedAccountID();
  for (auto* row : rows_->findChildren<AccountRowView*>(Qt::FindDirectChildrenOnly))
    row->setSelected(selected && row->objectName() == QStringLiteral("account-%1").arg(*selected));
  // Asks for the account and not just for an id, so an id whose account is gone leaves both
  // buttons disabled.
  const bool any = selectedAccount().has_value();
  remove_->setEnabled(any);
  collect_->setEnabled(any);
}

// Returning true consumes the key press, so Up and Down do not also scroll the area around the
// list; other keys return false and take their usual way.
bool AccountsView::eventFilter(QObject* watched, QEvent* event) {
  if (watched != rows_ || event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
  const int key = static_cast<QKeyEvent*>(event)->key();
  if (key != Qt::Key_Up && key != Qt::Key_Down) return false;
  const std::vector<AccountRow> shown = shownAccounts();
  if (shown.empty()) return true;
  auto at = std::find_if(shown.begin(), shown.end(), [&](const AccountRow& account) {
    return model_.selectedAccountID() && account.id == *model_.selectedAccountID();
  });
  // With no selected row, Down starts at the first and Up at the last. At either end the selection
  // stays where it is and does not wrap round: of three rows, Down on the third selects the third
  // again.
  if (at == shown.end()) at = key == Qt::Key_Up ? shown.end() - 1 : shown.begin();
  else if (key == Qt::Key_Up && at != shown.begin()) --at;
  else if (key == Qt::Key_Down && at + 1 != shown.end()) ++at;
  model_.setSelectedAccountID(at->id);
  return true;
}

}  // namespace vb
