/*
 * Lists the most frequent senders, one row widget for each, and turns a click or a menu command
 * into a new selection or search in the window. load() asks the model for the counts and its
 * callback hands them to show(), which replaces the whole list. The address stored under
 * Qt::UserRole is what the click handlers and the context menu work from, so a row without one
 * does nothing.
 */
#include "VellumboxApp/Views/List/SendersView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

#include "VellumboxApp/Model/OrganisationModel.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Model/SearchModel.h"
#include "VellumboxApp/Support/FilterTexts.h"
#include "VellumboxApp/Support/Formatting.h"
#include "VellumboxApp/Views/Sheets/SheetForms.h"

namespace vb {

SendersView::SendersView(OrganisationModel& model, SearchModel& search, QWidget* parent)
    : QListWidget(parent), model_(model), search_(search) {
  setObjectName(QStringLiteral("SendersView"));
  setFrameShape(QFrame::NoFrame);
  setContextMenuPolicy(Qt::CustomContextMenu);
  setUniformItemSizes(true);
  // Activation covers the keyboard, which itemClicked does not report; both lead to the same
  // command.
  connect(this, &QListWidget::itemActivated, this,
          [this](QListWidgetItem* item) { showAllMail(utf8(item->data(Qt::UserRole).toString())); });
  connect(this, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { showAllMail(utf8(item->data(Qt::UserRole).toString())); });
  connect(this, &QWidget::customContextMenuRequested, this, &SendersView::openMenu);
  // The list is emptied before loading because the answer comes later, and until then the old
  // archive's senders would stand under the new one.
  connect(&model_.window(), &WindowContext::archiveChanged, this, [this] {
    show({});
    load();
  });
  load();
}

void SendersView::load() {
  model_.loadTopSenders(
      limit, this, [this](std::vector<ArchiveBrowsing::SenderCount> senders, const QString& failure) {
        // This has to come first: show() clears the list and would take the failure row with it.
        show(std::move(senders));
        if (failure.isEmpty()) return;
        // Told in the list itself: an empty list would claim that nobody wrote.
        auto* item = new QListWidgetItem(tr("The senders could not be read: %1").arg(failure), this);
        // Without flags the row can be neither selected nor activated, and having no address it
        // gets no context menu either.
        item->setFlags(Qt::NoItemFlags);
        item->setToolTip(failure);
      });
}

void SendersView::show(std::vector<ArchiveBrowsing::SenderCount> senders) {
  senders_ = std::move(senders);
  clear();
  FormatterCache& format = FormatterCache::shared();
  for (const ArchiveBrowsing::SenderCount& sender : senders_) {
    auto* item = new QListWidgetItem(this);
    item->setData(Qt::UserRole, qtext(sender.address));
    auto* row = new QWidget(this);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(8, 3, 8, 3);
    auto* names = new QVBoxLayout();
    names->setSpacing(1);
    // A sender with a missing or empty name shows the address on both lines.
    names->addWidget(styledLabel(qtext(sender.name && !sender.name->empty() ? *sender.name : sender.address),
                                 TextStyle::callout, false, row));
    names->addWidget(styledLabel(qtext(sender.address), TextStyle::caption2, true, row));
    line->addLayout(names, 1);
    QLabel* messages = styledLabel(qtext(format.count(sender.count)), TextStyle::caption, false, row);
    // Each row has a layout of its own, so digits of equal width here and the fixed width of the
    // size column are what line the figures up from row to row.
    messages->setFont(withMonospacedDigits(messages->font()));
    line->addWidget(messages);
    QLabel* size = styledLabel(qtext(format.bytes(sender.bytes)), TextStyle::caption2, true, row);
    size->setFixedWidth(72);
    size->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    line->addWidget(size);
    // The item has no text to be measured by and does not take its size from the widget set on it,
    // so the row's own hint is passed on.
    item->setSizeHint(row->sizeHint());
    setItemWidget(item, row);
  }
}

void SendersView::openMenu(const QPoint& at) {
  QListWidgetItem* item = itemAt(at);
  if (item == nullptr || item->data(Qt::UserRole).toString().isEmpty()) return;
  // The address is copied out because the menu runs its own event loop: a change of archive
  // meanwhile clears the list and deletes the item.
  const std::string address = utf8(item->data(Qt::UserRole).toString());
  QMenu menu(this);
  connect(menu.addAction(tr("Show All Mail with This Contact")), &QAction::triggered, this,
          [this, address] { showAllMail(address); });
  connect(menu.addAction(tr("Only Messages They Sent")), &QAction::triggered, this,
          [this, address] { onlyMessagesTheySent(address); });
  menu.addSeparator();
  connect(menu.addAction(tr("Copy Address")), &QAction::triggered, this, [this, address] { copyAddress(address); });
  connect(menu.addAction(tr("Export This Correspondence…")), &QAction::triggered, this,
          [this, address] { exportCorrespondence(address); });
  // The position arrives in the viewport's coordinates, not those of the list with its frame.
  menu.exec(viewport()->mapToGlobal(at));
}

void SendersView::showAllMail(const std::string& address) {
  if (!address.empty()) model_.showContact(address);
}

// The selection goes to all mail first, so that the "from" search is not confined to the mailbox
// selected before; the reload then runs it at once.
void SendersView::onlyMessagesTheySent(const std::string& address) {
  model_.window().setSelection(SidebarSelection::plain(SidebarSelection::Kind::allMail));
  search_.setSearchText(qtext(filtertext::searchTerm("from", address)));
  search_.reloadMessages();
}

void SendersView::copyAddress(const std::string& address) {
  model_.window().copyToPasteboard(qtext(address), qtext(address));
}

// Uses the "participant" term where onlyMessagesTheySent() uses "from", and sets it before the
// export sheet is asked for.
void SendersView::exportCorrespondence(const std::string& address) {
  search_.setSearchText(qtext(filtertext::searchTerm("participant", address)));
  model_.window().setSheet(AppSheet::exportMessages);
}

}  // namespace vb
