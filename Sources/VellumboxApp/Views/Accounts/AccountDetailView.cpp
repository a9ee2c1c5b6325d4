/*
 * Shows the selected account in a tabbed pane and saves edits as they are made, without a save
 * button. Signals from the model lead to refresh, which finds the account's row and hands it to
 * the session; showDraft then fills the editable controls and showAccount the read-only ones.
 * Typing changes the session's draft, and leaving a field, pressing Return, switching a checkbox,
 * picking a date or removing a list entry calls save, which passes the draft to the model. A
 * shared quiet flag marks changes made by the code itself, so that filling the controls saves
 * nothing.
 */
#include "VellumboxApp/Views/Accounts/AccountDetailView.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "VellumboxApp/Model/AccountsModel.h"
#include "VellumboxApp/Model/OrganisationModel.h"
#include "VellumboxApp/Model/QtDate.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Support/Formatting.h"
#include "VellumboxApp/Support/Localisation.h"
#include "VellumboxApp/Views/Accounts/AccountsView.h"
#include "VellumboxApp/Views/Compliance/ComplianceParts.h"
#include "VellumboxApp/Views/Sheets/SheetForms.h"
#include "VellumboxApp/Views/Window/SidebarSymbols.h"

namespace vb {

namespace {

// The draft's text fields carry this property; the focus leaving one of them saves.
constexpr const char* draftField = "draftField";

// Fields made here take part in saving on focus loss, because the focus watch and focusedField
// both go by the property. A plain QLineEdit added to a tab would be passed over by both.
QLineEdit* field(const char* name, QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QString::fromLatin1(name));
  edit->setProperty(draftField, true);
  return edit;
}

QLabel* note(const QString& text, QWidget* parent, const char* name = "note") {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setWordWrap(true);
  label->setTextFormat(Qt::PlainText);
  QFont small = label->font();
  // Scales with the user's font instead of fixing a size: 13 points become 11, and 26 become 22.
  small.setPointSizeF(small.pointSizeF() * 11.0 / 13.0);
  label->setFont(small);
  label->setForegroundRole(QPalette::PlaceholderText);
  return label;
}

// A tab's form: labels on the left, controls on the right, at most 560 points wide.
QFormLayout* tabForm(QWidget* page) {
  auto* outer = new QHBoxLayout(page);
  outer->setContentsMargins(20, 20, 20, 20);
  auto* holder = new QWidget(page);
  holder->setMaximumWidth(560);
  auto* form = new QFormLayout(holder);
  form->setContentsMargins(0, 0, 0, 0);
  form->setLabelAlignment(Qt::AlignRight);
  form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
  outer->addStretch(1);
  outer->addWidget(holder, 0, Qt::AlignTop);
  // The holder is item 1, between the two stretches, and gets four of six shares. With 900 points
  // to divide that would be 600, so it stops at its maximum of 560 and the sides share the rest;
  // in a narrower pane it shrinks along.
  outer->setStretch(1, 4);
  outer->addStretch(1);
  return form;
}

QDateTime shown(Date date) { return qtDateTime(date); }

// The picked day with the draft date's own time of day, so an unchanged day saves back
// the date exactly as it was.
Date picked(const QDate& day, Date previous) {
  const QDateTime moved(day, shown(previous).time());
  // Dividing by 1000.0 keeps the fraction of a second: 1500 milliseconds become 1.5. A
  // whole-number division would shift the saved time although only the day was picked.
  return Date::fromSecondsSince1970(static_cast<double>(moved.toMSecsSinceEpoch()) / 1000.0);
}

QDateEdit* dayPicker(const char* name, QWidget* parent) {
  auto* picker = new QDateEdit(parent);
  picker->setObjectName(QString::fromLatin1(name));
  picker->setCalendarPopup(true);
  picker->setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat));
  return picker;
}

}  // namespace

// An editable list of mailbox names: one field per entry with a button that removes it,
// and "Add", which appends an empty entry with the focus in it.
class MailboxListEditor final : public QWidget {
  Q_DECLARE_TR_FUNCTIONS(Vellumbox)

 public:
  MailboxListEditor(const char* prefix, QWidget* parent) : QWidget(parent), prefix_(QString::fromLatin1(prefix)) {
    setObjectName(prefix_ + QStringLiteral("List"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    rows_ = new QVBoxLayout;
    rows_->setSpacing(6);
    column->addLayout(rows_);
    add_ = new QToolButton(this);
    add_->setObjectName(prefix_ + QStringLiteral("Add"));
    add_->setText(tr("Add"));
    add_->setIcon(sidebarSymbol("plus", style()));
    add_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    add_->setAutoRaise(true);
    QFont small = add_->font();
    small.setPointSizeF(small.pointSizeF() * 11.0 / 13.0);
    add_->setFont(small);
    column->addWidget(add_, 0, Qt::AlignLeft);
    // The new entry goes into the bound list first and the rows are rebuilt from it, so there is
    // at least one field when back() is called. Nothing is saved yet; the empty entry waits in the
    // draft for the next save.
    connect(add_, &QToolButton::clicked, this, [this] {
      entries_->push_back(std::string());
      show(*entries_);
      fields_.back()->setFocus(Qt::OtherFocusReason);
    });
  }

  // The list edited; every change goes straight into it.
  void bind(std::vector<std::string>* entries) { entries_ = entries; }
  // Both callbacks must be set before show is first called: show calls quiet at once, and calling
  // an empty std::function throws.
  std::function<void()> onSave;
  std::function<void(bool)> quiet;

  // Rebuilds all the rows instead of patching them, because each row's handlers hold its index.
  // The fields are filled with setText, which does not emit textEdited, so the list being read is
  // not written to meanwhile.
  void show(const std::vector<std::string>& entries) {
    // Hiding a field that has the focus moves the focus away, which the pane would otherwise take
    // as the end of an edit and save in the middle of the rebuild.
    quiet(true);
    while (QLayoutItem* item = rows_->takeAt(0)) {
      // Later: the removed entry's own button may be the one being clicked.
      if (QLayout* row = item->layout())
        while (QLayoutItem* part = row->takeAt(0)) {
          if (QWidget* widget = part->widget()) {
            widget->hide();
            // The old widget lives on until the event loop deletes it. Without its name, a search
            // by object name finds the new row's widget and not this one.
            widget->setObjectName(QString());
            widget->deleteLater();
          }
          // Deleting a layout item leaves its widget alone, which is why the widget is dealt with
          // separately above. The row itself is a layout and also the item deleted after the inner
          // loop.
          delete part;
        }
      delete item;
    }
    fields_.clear();
    for (std::size_t index = 0; index < entries.size(); ++index) {
      auto* row = new QHBoxLayout;
      row->setSpacing(6);
      QLineEdit* edit = field("", this);
      edit->setObjectName(prefix_ + QString::number(index));
      edit->setText(qtext(entries[index]));
      connect(edit, &QLineEdit::textEdited, this, [this, index](const QString& text) {
        if (entries_ && index < entries_->size()) (*entries_)[index] = utf8(text);
      });
      connect(edit, &QLineEdit::returnPressed, this, [this] { onSave(); });
      auto* remove = new QToolButton(this);
      remove->setObjectName(prefix_ + QStringLiteral("Remove") + QString::number(index));
      remove->setIcon(sidebarSymbol("minus.circle", style()));
      remove->setAutoRaise(true);
      remove->setToolTip(tr("Remove this mailbox from the list"));
      remove->setAccessibleName(tr("Remove this mailbox from the list"));
      // With three entries, removing index 1 moves the third from 2 to 1, and the rebuild gives
      // its row the handlers for 1. The save has to follow show: show ends by switching quiet off,
      // and a save during quiet does nothing.
      connect(remove, &QToolButton::clicked, this, [this, index] {
        if (!entries_ || index >= entries_->size()) return;
        entries_->erase(entries_->begin() + static_cast<std::ptrdiff_t>(index));
        show(*entries_);
        onSave();
      });
      row->addWidget(edit, 1);
      row->addWidget(remove);
      // At once, so that a new entry can take the focus.
      edit->show();
      remove->show();
      rows_->addLayout(row);
      fields_.push_back(edit);
    }
    quiet(false);
  }

 private:
  QString prefix_;
  QVBoxLayout* rows_;
  QToolButton* add_;
  std::vector<QLineEdit*> fields_;
  std::vector<std::string>* entries_ = nullptr;
};

AccountDetailView::AccountDetailView(AccountsModel& model, const OrganisationModel& organisation, QWidget* parent)
    : QWidget(parent), model_(model), organisation_(organisation) {
  setObjectName(QStringLiteral("AccountDetailView"));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  stack_ = new QStackedWidget(this);
  outer->addWidget(stack_);
  empty_ = accountEmptyPanel(tr("No account selected"), tr("Choose one on the left, or add the first."), stack_);
  empty_->setObjectName(QStringLiteral("noAccountSelected"));
  stack_->addWidget(empty_);

  pane_ = new QWidget(stack_);
  pane_->setObjectName(QStringLiteral("accountPane"));
  auto* column = new QVBoxLayout(pane_);
  column->setContentsMargins(20, 20, 20, 20);
  column->setSpacing(12);
  tabs_ = new QTabBar(pane_);
  tabs_->setObjectName(QStringLiteral("tabs"));
  tabs_->setExpanding(false);
  tabs_->setDrawBase(false);
  tabs_->addTab(tr("Account Information"));
  tabs_->addTab(tr("Server Settings"));
  tabs_->addTab(tr("Mailboxes"));
  tabs_->addTab(tr("History"));
  tabs_->setMaximumWidth(560);
  column->addWidget(tabs_, 0, Qt::AlignHCenter);

  auto* card = new QFrame(pane_);
  card->setObjectName(QStringLiteral("card"));
  // The faintest fill of the text colour, outlined in the separator's tone.
  card->setStyleSheet(QStringLiteral("#card { border: 1px solid %1; border-radius: 8px; background: %2; }")
                          .arg(textTone(card, 0.12), textTone(card, 0.05)));
  auto* cardLayout = new QVBoxLayout(card);
  cardLayout->setContentsMargins(1, 1, 1, 1);
  auto* scroll = new QScrollArea(card);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  // An unfilled viewport lets the card's faint background show through; the stacked pages are left
  // unfilled for the same reason.
  scroll->viewport()->setAutoFillBackground(false);
  pages_ = new QStackedWidget(scroll);
  pages_->setAutoFillBackground(false);
  // The pages must be added in the order of the tabs above, since the current tab's index selects
  // the page directly. The Tab values are cast to and from the same index, so a new tab needs its
  // place in all three.
  pages_->addWidget(identityPage());
  pages_->addWidget(signInPage());
  pages_->addWidget(mailboxesPage());
  pages_->addWidget(historyPage());
  scroll->setWidget(pages_);
  cardLayout->addWidget(scroll);
  column->addWidget(card, 1);
  stack_->addWidget(pane_);

  connect(tabs_, &QTabBar::currentChanged, pages_, &QStackedWidget::setCurrentIndex);
  // The signal covers the whole application, so the handler checks that the field left is marked
  // as a draft field and lies inside this pane. Fields in other windows and dialogs do not trigger
  // a save here.
  focusWatch_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget*) {
    if (!quiet_ && old != nullptr && old->property(draftField).toBool() && isAncestorOf(old)) save();
  });
  // Account ids are per archive: a draft of the archive that was shown is dropped unsaved,
  // before anything could save it into the archive now shown under the same id.
  connect(&model_.window(), &WindowContext::archiveChanged, this, [this] {
    if (QWidget* editing = focusedField()) {
      quiet_ = true;
      editing->clearFocus();
      quiet_ = false;
    }
    session_.clear();
    // The model may still hold the rows of the previous archive at this moment. Until
    // accountsChanged arrives, refresh treats the selection as empty and shows the panel for no
    // account, even if the selected id exists in the old rows.
    accountsOfOtherArchive_ = true;
    refresh();
  });
  connect(&model_, &AccountsModel::accountsChanged, this, [this] {
    accountsOfOtherArchive_ = false;
    refresh();
  });
  connect(&model_, &AccountsModel::selectedAccountIDChanged, this, &AccountDetailView::refresh);
  connect(&model_, &AccountsModel::expiredSignInsChanged, this, &AccountDetailView::showAccount);
  connect(&model_, &AccountsModel::givenUpMessagesChanged, this, [this] {
    if (session_.account()) showGivenUp();
  });
  connect(&organisation_, &OrganisationModel::accountMessageCountsChanged, this,
          &AccountDetailView::showAccount);
  refresh();
}

// The application outlives the pane: its focus signal must not reach a pane half gone.
AccountDetailView::~AccountDetailView() { disconnect(focusWatch_); }

AccountDetailView::Tab AccountDetailView::tab() const { return static_cast<Tab>(tabs_->currentIndex()); }

void AccountDetailView::setTab(Tab tab) { tabs_->setCurrentIndex(static_cast<int>(tab)); }

QWidget* AccountDetailView::identityPage() {
  auto* page = new QWidget(pages_);
  page->setObjectName(QStringLiteral("identityTab"));
  identityForm_ = tabForm(page);
  auto* status = new QHBoxLayout;
  status->setSpacing(6);
  statusText_ = new QLabel(page);
  statusText_->setObjectName(QStringLiteral("status"));
  statusDot_ = new QLabel(page);
  statusDot_->setObjectName(QStringLiteral("statusDot"));
  status->addWidget(statusText_);
  status->addWidget(statusDot_);
  status->addStretch(1);
  identityForm_->addRow(tr("Status"), status);
  label_ = field("label", page);
  identityForm_->addRow(tr("Account label"), label_);
  address_ = field("address", page);
  identityForm_->addRow(tr("Address"), address_);
  provider_ = new QLabel(page);
  provider_->setObjectName(QStringLiteral("provider"));
  provider_->setTextFormat(Qt::PlainText);
  identityForm_->addRow(tr("Provider"), provider_);
  importedFrom_ = new ElidedLabel(page);
  importedFrom_->setObjectName(QStringLiteral("importedFrom"));
  identityForm_->addRow(tr("Imported from"), importedFrom_);

  // textEdited reports typing only, not setText, so showDraft can fill the fields without writing
  // back into the draft. Typing alone does not save; that waits for Return or for the focus to
  // leave.
  connect(label_, &QLineEdit::textEdited, this, [this](const QString& text) { session_.draft().label = utf8(text); });
  connect(address_, &QLineEdit::textEdited, this, [this](const QString& text) { session_.draft().address = utf8(text); });
  connect(label_, &QLineEdit::returnPressed, this, &AccountDetailView::save);
  connect(address_, &QLineEdit::returnPressed, this, &AccountDetailView::save);
  return page;
}

QWidget* AccountDetailView::signInPage() {
  auto* page = new QWidget(pages_);
  page->setObjectName(QStringLiteral("signInTab"));
  QFormLayout* form = tabForm(page);
  host_ = field("host", page);
  form->addRow(tr("Host"), host_);
  port_ = field("port", page);
  port_->setFixedWidth(90);
  form->addRow(tr("Port"), port_);
  useTLS_ = new QCheckBox(tr("TLS"), page);
  useTLS_->setObjectName(QStringLiteral("useTLS"));
  form->addRow(tr("Encryption"), useTLS_);
  form->addRow(divider(page));
  signInNote_ = note(QString(), page, "signInNote");
  form->addRow(signInNote_);
  signInAgain_ = new QPushButton(tr("Sign In Again…"), page);
  signInAgain_->setObjectName(QStringLiteral("signInAgain"));
  editConnection_ = new QPushButton(tr("Edit Connection…"), page);
  editConnection_->setObjectName(QStringLiteral("editConnection"));
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(signInAgain_);
  buttons->addWidget(editConnection_);
  buttons->addStretch(1);
  form->addRow(buttons);

  connect(host_, &QLineEdit::textEdited, this, [this](const QString& text) { session_.draft().host = utf8(text); });
  connect(port_, &QLineEdit::textEdited, this, [this](const QString& text) { session_.draft().port = utf8(text); });
  connect(host_, &QLineEdit::returnPressed, this, &AccountDetailView::save);
  connect(port_, &QLineEdit::returnPressed, this, &AccountDetailView::save);
  // Unlike textEdited, toggled is also emitted when the code calls setChecked, so the quiet check
  // keeps showDraft from saving the account it is just showing.
  connect(useTLS_, &QCheckBox::toggled, this, [this](bool on) {
    if (quiet_) return;
    session_.draft().useTLS = on;
    save();
  });
  connect(signInAgain_, &QPushButton::clicked, this, [this] {
    if (session_.account()) model_.renewSignIn(*session_.account());
  });
  connect(editConnection_, &QPushButton::clicked, this, [this] {
    if (session_.account()) model_.beginEditAccount(*session_.account());
  });
  return page;
}

QWidget* AccountDetailView::mailboxesPage() {
  auto* page = new QWidget(pages_);
  page->setObjectName(QStringLiteral("mailboxesTab"));
  QFormLayout* form = tabForm(page);
  include_ = new MailboxListEditor("include", page);
  exclude_ = new MailboxListEditor("exclude", page);
  // The editors share the pane's own quiet flag, so a rebuild of either list also silences the
  // focus watch and the other controls.
  for (MailboxListEditor* list : {include_, exclude_}) {
    list->onSave = [this] { save(); };
    list->quiet = [this](bool on) { quiet_ = on; };
  }
  form->addRow(tr("Only these mailboxes"), include_);
  form->addRow(tr("Skipped"), exclude_);
  form->addRow(note(tr("An empty first list collects every mailbox. Names are matched as the server spells them."), page));
  form->addRow(divider(page));

  // Builds one checkbox and date row for either bound. The widgets are handed back through the
  // pointer references, and the member pointers tell the handlers which pair of draft fields to
  // write, so both bounds follow the same rules.
  const auto bound = [&](QCheckBox*& toggle, QDateEdit*& picker, const char* toggleName, const char* pickerName,
                         bool AccountDraft::*enabled, Date AccountDraft::*date) {
    toggle = new QCheckBox(page);
    toggle->setObjectName(QString::fromLatin1(toggleName));
    picker = dayPicker(pickerName, page);
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(toggle);
    row->addWidget(picker);
    row->addStretch(1);
    QDateEdit* day = picker;
    connect(toggle, &QCheckBox::toggled, this, [this, day, enabled](bool on) {
      // This comes before the quiet check, so the picker follows its checkbox even when the code
      // switches it.
      day->setEnabled(on);
      if (quiet_) return;
      session_.draft().*enabled = on;
      save();
    });
    connect(picker, &QDateEdit::dateChanged, this, [this, date](const QDate& chosen) {
      if (quiet_) return;
      // The draft's present date goes in as the previous one for its time of day: a bound of 12
      // March 14:30 moved to the 15th becomes 15 March 14:30, not midnight.
      session_.draft().*date = picked(chosen, session_.draft().*date);
      save();
    });
    return row;
  };
  form->addRow(tr("Only after"), bound(sinceEnabled_, since_, "sinceEnabled", "since", &AccountDraft::sinceEnabled,
                                       &AccountDraft::since));
  sinceEnabled_->setAccessibleName(tr("Only after"));
  form->addRow(tr("Only before"), bound(beforeEnabled_, before_, "beforeEnabled", "before", &AccountDraft::beforeEnabled,
                                        &AccountDraft::before));
  beforeEnabled_->setAccessibleName(tr("Only before"));
  auto* choose = new QPushButton(tr("Choose Mailboxes…"), page);
  choose->setObjectName(QStringLiteral("chooseMailboxes"));
  auto* chooseRow = new QHBoxLayout;
  chooseRow->addWidget(choose);
  chooseRow->addStretch(1);
  form->addRow(QString(), chooseRow);
  connect(choose, &QPushButton::clicked, this, [this] {
    if (session_.account()) model_.beginEditAccount(*session_.account());
  });
  return page;
}

QWidget* AccountDetailView::historyPage() {
  auto* page = new QWidget(pages_);
  page->setObjectName(QStringLiteral("historyTab"));
  QFormLayout* form = tabForm(page);
  messageCount_ = new QLabel(page);
  messageCount_->setObjectName(QStringLiteral("messageCount"));
  messageCount_->setFont(withMonospacedDigits(messageCount_->font()));
  form->addRow(tr("Messages"), messageCount_);
  lastCollected_ = new QLabel(page);
  lastCollected_->setObjectName(QStringLiteral("lastCollected"));
  form->addRow(tr("Last collected"), lastCollected_);
  // Messages collections gave up on stay in view until the user asks for them again.
  givenUp_ = new QWidget(page);
  givenUp_->setObjectName(QStringLiteral("givenUp"));
  auto* givenUpLayout = new QVBoxLayout(givenUp_);
  givenUpLayout->setContentsMargins(0, 0, 0, 0);
  givenUpList_ = new QLabel(givenUp_);
  givenUpList_->setObjectName(QStringLiteral("givenUpList"));
  givenUpList_->setTextFormat(Qt::PlainText);
  givenUpList_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  givenUpList_->setWordWrap(true);
  givenUpLayout->addWidget(givenUpList_);
  askAgain_ = new QPushButton(tr("Ask Again Next Time"), givenUp_);
  askAgain_->setObjectName(QStringLiteral("askAgain"));
  auto* askRow = new QHBoxLayout;
  askRow->addWidget(askAgain_);
  askRow->addStretch(1);
  givenUpLayout->addLayout(askRow);
  form->addRow(tr("Not archived"), givenUp_);
  historyForm_ = form;
  connect(askAgain_, &QPushButton::clicked, this, [this] {
    if (session_.account()) model_.askAgainForGivenUp(*session_.account());
  });
  form->addRow(note(tr("Every collection is recorded in the audit chain with what it found, so this figure can be "
                       "checked against the journal rather than believed."),
                    page));
  auto* journal = new QPushButton(tr("Show in the Journal"), page);
  journal->setObjectName(QStringLiteral("showInJournal"));
  auto* row = new QHBoxLayout;
  row->addWidget(journal);
  row->addStretch(1);
  form->addRow(row);
  connect(journal, &QPushButton::clicked, this,
          [this] { model_.window().setSelection(SidebarSelection::plain(SidebarSelection::Kind::auditLog)); });
  return page;
}

// Asks the pane's own window and not the application, so a field being edited is still found while
// another window is active. The result is null if the focus is on something other than a draft
// field of this pane.
QWidget* AccountDetailView::focusedField() const {
  QWidget* focused = window()->focusWidget();
  return focused != nullptr && focused->property(draftField).toBool() && isAncestorOf(focused) ? focused : nullptr;
}

// Handles changed rows as well as a changed selection. The row is copied out of the model's list,
// and a selected id without a row ends at the empty panel just like no selection.
void AccountDetailView::refresh() {
  std::optional<AccountRow> account;
  if (model_.selectedAccountID() && !accountsOfOtherArchive_)
    for (const AccountRow& row : model_.accounts())
      if (row.id == *model_.selectedAccountID()) account = row;
  // True when there is no account to show, when none was shown, or when the ids differ. Going from
  // account 3 to 5 saves the open edit first; new data for account 3 leaves the focus and the edit
  // where they are.
  const bool another = !account || !session_.account() || session_.account()->id != account->id;
  if (another) {
    // The edit in progress belongs to the account it was made for: saved there before the
    // pane moves on, and the focus then leaving its field saves nothing more.
    if (QWidget* editing = focusedField()) {
      // The session still holds the old account and its draft here. Moving this below clear or
      // show would lose the edit or save it under the wrong account.
      save();
      quiet_ = true;
      editing->clearFocus();
      quiet_ = false;
    }
  }
  if (!account) {
    session_.clear();
    stack_->setCurrentWidget(empty_);
    return;
  }
  stack_->setCurrentWidget(pane_);
  // The editable fields are refilled only if the session says so, while the read-only parts are
  // redrawn every time the account's row comes in.
  if (session_.show(*account)) showDraft();
  showAccount();
}

void AccountDetailView::showDraft() {
  // setChecked and setDate emit the same signals as the user's clicks. Without quiet, the first
  // control filled could save a draft while the others still show the previous account.
  quiet_ = true;
  const AccountDraft& draft = session_.draft();
  label_->setText(qtext(draft.label));
  address_->setText(qtext(draft.address));
  host_->setText(qtext(draft.host));
  port_->setText(qtext(draft.port));
  useTLS_->setChecked(draft.useTLS);
  // The editors change the draft's own vectors in place, so they must be bound to them before the
  // rows are built and can be clicked.
  include_->bind(&session_.draft().include);
  exclude_->bind(&session_.draft().exclude);
  include_->show(draft.include);
  exclude_->show(draft.exclude);
  // Each list's show ends by setting quiet to false, whatever it was before, so it has to be
  // switched on again for the checkboxes and dates that follow.
  quiet_ = true;
  sinceEnabled_->setChecked(draft.sinceEnabled);
  // Set explicitly because toggled is emitted only on a change. If the box was already off and
  // stays off, its handler does not run, and a picker that is enabled from the start would remain
  // so.
  since_->setEnabled(draft.sinceEnabled);
  since_->setDate(shown(draft.since).date());
  beforeEnabled_->setChecked(draft.beforeEnabled);
  before_->setEnabled(draft.beforeEnabled);
  before_->setDate(shown(draft.before).date());
  quiet_ = false;
  showSignIn(std::nullopt);
  // Forgets the previous account's answer before asking again. Otherwise showAccount, which
  // refresh calls right after this, could describe the new account with it. Once the answer
  // arrives it is kept, so later redraws need not ask.
  providerSignIn_.reset();
  // Whether the account signs in at a provider is asked off the main thread; an answer
  // for an account no longer shown is dropped.
  const AccountRow account = *session_.account();
  model_.checkProviderSignIn(account, this, [this, id = account.id](bool signedIn) {
    if (!session_.account() || session_.account()->id != id) return;
    providerSignIn_ = signedIn;
    showSignIn(signedIn);
  });
}

// Reads the account's row and leaves the draft's fields alone, so new message counts or an expired
// sign-in can redraw it while the user is typing.
void AccountDetailView::showAccount() {
  if (!session_.account()) return;
  const AccountRow& account = *session_.account();
  const AccountsView::AccountState state = AccountsView::state(account, model_);
  statusText_->setText(qtext(localised(state.label)));
  statusDot_->setPixmap(accountStateDot(state.colour));

  // A missing host and an empty one are treated alike, and the row is hidden. With a host, the
  // service's name is shown if the model knows one, and the bare host name if not.
  const bool hasHost = account.host && !account.host->empty();
  identityForm_->setRowVisible(provider_, hasHost);
  if (hasHost) {
    const std::optional<LocalizedMessage> service = AccountsModel::serviceName(account);
    provider_->setText(service ? qtext(localised(*service)) : qtext(*account.host));
  }
  const bool imported = account.sourcePath && !account.sourcePath->empty();
  identityForm_->setRowVisible(importedFrom_, imported);
  importedFrom_->setFullText(imported ? qtext(*account.sourcePath) : QString());

  // An account without an entry in the counts is shown with 0 messages.
  const auto count = organisation_.accountMessageCounts().find(account.id);
  messageCount_->setText(qtext(
      FormatterCache::shared().count(count == organisation_.accountMessageCounts().end() ? 0 : count->second)));
  lastCollected_->setText(account.lastSync ? qtext(Format::fullDate(account.lastSync)) : tr("never"));
  showGivenUp();
  showSignIn(providerSignIn_);
}

void AccountDetailView::showGivenUp() {
  const std::vector<Catalog::GivenUpUID>& givenUp = model_.givenUpMessages();
  // The row is hidden through the form so that its label goes with it. The list starts with the
  // explanation and adds one line per message, so two messages give two lines below it.
  historyForm_->setRowVisible(givenUp_, !givenUp.empty());
  QString text = tr("The server listed these messages and every collection failed to store them; collections no "
                    "longer ask for them.");
  for (const Catalog::GivenUpUID& message : givenUp) text += QLatin1Char('\n') + AccountsModel::givenUpLine(message);
  givenUpList_->setText(text);
}

// Needs an account in the session, as it is read without a check. An unknown answer counts as no
// provider, so the password text stands until the answer arrives. An account needs a user name to
// count as signed in at a provider, because expired sign-ins are looked up by that name.
void AccountDetailView::showSignIn(std::optional<bool> providerSignIn) {
  const AccountRow& account = *session_.account();
  const bool provider = providerSignIn.value_or(false) && account.username && !account.username->empty();
  const bool expired = provider && model_.expiredSignIns().contains(*account.username);
  signInNote_->setText(
      !provider ? tr("A password kept in the login keyring. Changing it is done at the sign-in step, where it can be "
                     "tried against the server.")
      : expired ? tr("The saved sign-in has stopped working. This happens when the password changes, when the "
                     "approval is withdrawn, or after a long spell unused.")
                : tr("Signed in at the provider — the archive renews its own access, so scheduled collection keeps "
                     "working."));
  // A password account offers Edit Connection, an expired provider sign-in offers Sign In Again,
  // and a working provider sign-in shows neither button.
  signInAgain_->setVisible(expired);
  editConnection_->setVisible(!provider);
}

// The edit handlers all save through here, so the quiet flag and the check for an account hold for
// each of them. The whole draft is passed on, not just the field that changed.
void AccountDetailView::save() {
  if (!quiet_ && session_.account()) model_.saveAccountDraft(*session_.account(), session_.draft());
}

}  // namespace vb
