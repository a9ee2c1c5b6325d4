/*
 * Shows an archive's key figures, accounts, storage settings and disk usage as one scrolling page
 * that is thrown away and built anew on each change. Most model signals queue a single rebuild for
 * the next turn of the event loop, which constructs a page, lets the section functions append to
 * its column and swaps it in. Sections other than the figures are left out when they have nothing
 * to show. Account buttons call commands supplied from outside and are disabled while these are
 * unset. Removing an account takes a separate path, from the model's signal to a confirmation and
 * back.
 */
#include "VellumboxApp/Views/Window/ArchiveSummaryView.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "VellumboxApp/Model/AccountsModel.h"
#include "VellumboxApp/Model/AppModel.h"
#include "VellumboxApp/Model/ArchiveSetupModel.h"
#include "VellumboxApp/Model/OrganisationModel.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Support/Formatting.h"
#include "VellumboxApp/Support/Localisation.h"
#include "VellumboxApp/Views/Compliance/ComplianceParts.h"
#include "VellumboxApp/Views/Settings/SenderImageSettings.h"
#include "VellumboxApp/Views/Sheets/SheetForms.h"
#include "VellumboxApp/Views/Window/SidebarSymbols.h"

namespace vb {

namespace {

QString count(std::int64_t value) { return qtext(FormatterCache::shared().count(value)); }
QString bytes(std::int64_t value) { return qtext(FormatterCache::shared().bytes(value)); }

QString decimal(double value) { return qtext(Format::decimal(value, 1)); }

QLabel* heading(const QString& text, QWidget* parent) { return styledLabel(text, TextStyle::headline, false, parent); }

// A row no wider than the summary's row width, its items from the leading edge.
QHBoxLayout* boundedRow(QVBoxLayout* column, QWidget* parent) {
  // The holder carries the width limit, because a layout cannot be given one. Callers get only the
  // row but can reach the holder through parentWidget, as the disk and attachment rows do for
  // their object names.
  auto* holder = new QWidget(parent);
  holder->setMaximumWidth(ArchiveSummaryView::rowWidth);
  auto* row = new QHBoxLayout(holder);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(8);
  column->addWidget(holder);
  return row;
}

QLabel* boundedText(const QString& text, QWidget* parent) {
  return styledLabel(text, TextStyle::caption2, true, parent, true);
}

QLabel* figure(const QString& text, bool medium, QWidget* parent) {
  QLabel* label = styledLabel(text, TextStyle::callout, false, parent);
  QFont font = withMonospacedDigits(label->font());
  if (medium) font.setWeight(QFont::Medium);
  label->setFont(font);
  return label;
}

}  // namespace

// Maps a part's id to its translated name. An id not listed here falls under Everything else, so a
// new kind of part still gets a row with a readable label.
QString ArchiveSummaryView::partName(const std::string& id) {
  if (id == "packs") return tr("Messages and attachments");
  if (id == "catalog") return tr("Database and search index");
  if (id == "chain") return tr("Audit chain and seals");
  if (id == "keys") return tr("Content keys");
  return tr("Everything else");
}

// Works out the saving and the sentence explaining it. For 1000 bytes of mail kept in 250 the
// ratio is 0.25: 75 percent saved, 25 percent of the original size, 4 times smaller. Without mail
// it returns early, before the division.
ArchiveSummaryView::SpaceSaved ArchiveSummaryView::spaceSaved(const Catalog::Stats& stats) {
  const std::int64_t mail = stats.originalBytes;
  const std::int64_t stored = stats.storedBytes + stats.blobStoredBytes;
  if (mail < 1) return {QStringLiteral("\u2014"), tr("Nothing is stored yet.")};
  const double ratio = static_cast<double>(stored) / static_cast<double>(mail);
  // The floor of 0.0001 keeps the last figure at 10000 or below, and finite when the stored size
  // is 0. Passing all four texts to one arg call replaces the markers in a single pass, so nothing
  // inside one text is taken for a marker.
  return {qtext(Format::percent((1 - ratio) * 100)),
          tr("%1 stored from %2 of mail \u2014 %3 of the original size, %4\u00d7 smaller")
              .arg(bytes(stored), bytes(mail), decimal(ratio * 100) + QStringLiteral("%"),
                   decimal(1 / std::max(ratio, 0.0001)))};
}

ArchiveSummaryView::ArchiveSummaryView(AppModel& model, QWidget* parent) : QScrollArea(parent), model_(model) {
  setObjectName(QStringLiteral("ArchiveSummaryView"));
  setWidgetResizable(true);
  setFrameShape(QFrame::NoFrame);
  // With the bar permanently there the viewport keeps its width whether the page is short or long,
  // so a rebuild cannot shift the layout sideways.
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // Many properties change together on a reload: one redraw after them.
  const auto later = [this] {
    // Any number of signals before the timer fires lead to one rebuild: of five changes in one
    // reload the first sets the flag and the other four return here.
    if (rebuildQueued_) return;
    rebuildQueued_ = true;
    QTimer::singleShot(0, this, [this] {
      // Cleared before the rebuild, so that a change signalled while it runs queues another one
      // instead of being lost. The timer is bound to this and does not fire after the view is
      // gone.
      rebuildQueued_ = false;
      rebuild();
    });
  };
  for (const auto signal : {&AppModel::archiveChanged, &AppModel::archiveNameChanged})
    connect(&model_, signal, this, later);
  connect(&model_.organisation(), &OrganisationModel::statsChanged, this, later);
  for (const auto signal : {&AccountsModel::accountsChanged, &AccountsModel::duplicateAccountGroupsChanged,
                            &AccountsModel::expiredSignInsChanged})
    connect(&model_.accounts(), signal, this, later);
  for (const auto signal : {&OrganisationModel::diskUsageChanged, &OrganisationModel::attachmentTypesChanged})
    connect(&model_.organisation(), signal, this, later);
  // Connected directly and not through the queue, since the confirmation is a dialog of its own
  // and no part of the page.
  connect(&model_.accounts(), &AccountsModel::removingAccountChanged, this, &ArchiveSummaryView::presentRemoval);
  rebuild();
}

// Rebuilds because the buttons read at construction whether their command is set; a page built
// earlier would leave them disabled.
void ArchiveSummaryView::setAccountCommands(AccountCommands commands) {
  commands_ = std::move(commands);
  rebuild();
}

// Builds the complete new page before touching the old one, then swaps the two. Widgets of a page
// must not be kept in members, as each call replaces them all.
void ArchiveSummaryView::rebuild() {
  auto* page = new QWidget(this);
  page->setObjectName(QStringLiteral("summaryPage"));
  // Every row and text at most the row width: the page itself is no wider.
  page->setMaximumWidth(rowWidth + 40);
  auto* column = new QVBoxLayout(page);
  // The side margins of 20 each are the 40 added to the page's maximum width, so the content keeps
  // the full row width. Change both together.
  column->setContentsMargins(20, 20, 20, 20);
  column->setSpacing(16);
  auto* title = styledLabel(model_.archiveName(), TextStyle::title, false, page);
  title->setObjectName(QStringLiteral("archiveTitle"));
  column->addWidget(title);
  if (model_.archive()) {
    auto* path = styledLabel(model_.archiveFolder(), TextStyle::caption, true, page);
    path->setObjectName(QStringLiteral("archivePath"));
    path->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(path);
  }
  addFigures(column, page);
  if (!model_.accounts().accounts().empty()) addAccounts(column, page);
  if (model_.archive()) addStorage(column, page);
  if (model_.organisation().diskUsage()) addDiskUsage(column, page);
  if (!model_.organisation().attachmentTypes().empty()) addAttachmentTypes(column, page);
  column->addStretch(1);
  // Read before the swap, because setting a new widget moves the bar back to the top. The value
  // put back afterwards is clamped to the range the bar has at that moment.
  const int scrolled = verticalScrollBar()->value();
  // Rebuilt also from a handler of one of the old page's controls: the old page goes later.
  if (QWidget* old = takeWidget()) old->deleteLater();
  setWidget(page);
  verticalScrollBar()->setValue(scrolled);
}

void ArchiveSummaryView::addFigures(QVBoxLayout* column, QWidget* page) {
  const Catalog::Stats& stats = model_.organisation().stats();
  const std::int64_t mail = stats.originalBytes;
  const std::int64_t stored = stats.storedBytes + stats.blobStoredBytes;
  const SpaceSaved saved = spaceSaved(stats);
  struct Cell {
    QString label, value, help, name;
  };
  // The order here is the order on screen, read row by row. The loop below runs to a fixed 9, so
  // adding or dropping an entry means changing that number as well.
  const Cell cells[] = {
      {tr("Messages"), count(stats.messages), {}, QStringLiteral("messages")},
      {tr("Attachments"), count(stats.attachments), {}, QStringLiteral("attachments")},
      {tr("Deduplicated blobs"), count(stats.blobs), {}, QStringLiteral("blobs")},
      {tr("Original"), bytes(mail), {}, QStringLiteral("original")},
      {tr("Stored"), bytes(stored), {}, QStringLiteral("stored")},
      {tr("Saved"), bytes(std::max<std::int64_t>(mail - stored, 0)), {}, QStringLiteral("saved")},
      {tr("Space saved"), saved.value, saved.help, QStringLiteral("spaceSaved")},
      {tr("Pack files"), count(stats.packs), {}, QStringLiteral("packs")},
      {tr("Erased"), count(stats.erased), {}, QStringLiteral("erased")},
  };
  auto* grid = new QGridLayout();
  grid->setHorizontalSpacing(18);
  grid->setVerticalSpacing(8);
  for (int index = 0; index < 9; ++index) {
    const Cell& cell = cells[index];
    auto* box = new QWidget(page);
    box->setObjectName(QStringLiteral("figure-") + cell.name);
    box->setMinimumWidth(120);
    box->setToolTip(cell.help);
    auto* stack = new QVBoxLayout(box);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(2);
    auto* value = styledLabel(cell.value, TextStyle::title3, false, box);
    value->setFont(withMonospacedDigits(value->font()));
    value->setObjectName(QStringLiteral("value"));
    stack->addWidget(value);
    stack->addWidget(styledLabel(cell.label, TextStyle::caption2, true, box));
    // Three to a row: index 5, the saved bytes, lands in row 1, column 2, which is the end of the
    // second row.
    grid->addWidget(box, index / 3, index % 3, Qt::AlignLeft);
  }
  // A fourth, empty column takes up the spare width, so the three real ones stay together at the
  // left.
  grid->setColumnStretch(3, 1);
  column->addLayout(grid);
}

void ArchiveSummaryView::addAccounts(QVBoxLayout* column, QWidget* page) {
  column->addWidget(divider(page));
  column->addWidget(heading(tr("Accounts"), page));
  const auto& groups = model_.accounts().duplicateAccountGroups();
  if (!groups.empty()) {
    auto* hint = new QFrame(page);
    hint->setObjectName(QStringLiteral("duplicateHint"));
    // Selecting by object name confines the background and rounding to this frame; a sheet without
    // a selector would apply to its children too.
    hint->setStyleSheet(QStringLiteral("#duplicateHint { background: rgba(249,115,22,0.1); border-radius: 6px; }"));
    hint->setMaximumWidth(rowWidth);
    auto* row = new QHBoxLayout(hint);
    row->setContentsMargins(8, 8, 8, 8);
    row->setSpacing(8);
    row->addWidget(symbolLabel("exclamationmark.triangle", statuscolour::orange, 16, hint));
    auto* texts = new QVBoxLayout();
    texts->setSpacing(1);
    texts->addWidget(styledLabel(groups.size() == 1
                                     ? tr("One mailbox is listed under more than one name")
                                     : tr("%1 mailboxes are listed under more than one name").arg(groups.size()),
                                 TextStyle::callout, false, hint));
    texts->addWidget(styledLabel(
        tr("Same server and user. Merging combines the listings; no message is added, removed or altered."),
        TextStyle::caption2, true, hint, true));
    row->addLayout(texts, 1);
    auto* merge = new QPushButton(tr("Merge"), hint);
    merge->setObjectName(QStringLiteral("merge"));
    // Clicking calls the command without another check, and an empty std::function throws, so the
    // button must stay disabled while none is set.
    merge->setEnabled(static_cast<bool>(commands_.mergeDuplicates));
    connect(merge, &QPushButton::clicked, this, [this] { commands_.mergeDuplicates(); });
    row->addWidget(merge);
    column->addWidget(hint, 0, Qt::AlignLeft);
  }
  for (const AccountRow& account : model_.accounts().accounts()) {
    QStringList detailParts;
    // Collects the host and the user name, skipping whichever is missing or empty, so the
    // separator appears only when both are there.
    for (const std::optional<std::string>& part : {account.host, account.username})
      if (part && !part->empty()) detailParts << qtext(*part);
    const QString detail = detailParts.join(QStringLiteral(" · "));
    auto* holder = new QWidget(page);
    holder->setObjectName(QStringLiteral("account-") + qtext(account.name));
    holder->setMaximumWidth(rowWidth);
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto* icon = new QLabel(holder);
    icon->setPixmap(sidebarSymbol(account.kind == "imap" ? "network" : "folder", style()).pixmap(16, 16));
    icon->setFixedWidth(16);
    row->addWidget(icon, 0, detail.isEmpty() ? Qt::AlignVCenter : Qt::AlignTop);
    auto* texts = new QVBoxLayout();
    texts->setSpacing(1);
    texts->addWidget(styledLabel(qtext(account.name), TextStyle::callout, false, holder));
    if (!detail.isEmpty()) {
      texts->addWidget(styledLabel(detail, TextStyle::caption2, true, holder));
    } else if (account.sourcePath && !account.sourcePath->empty()) {
      // Reached only when the account has neither host nor user name; the source path then takes
      // the second line.
      auto* path = new ElidedLabel(holder);
      path->setFont(styledFont(path->font(), TextStyle::caption2));
      path->setForegroundRole(QPalette::PlaceholderText);
      path->setFullText(qtext(*account.sourcePath));
      texts->addWidget(path);
    }
    row->addLayout(texts, 1);
    row->addSpacing(8);
    // Expired sign-ins are looked up by user name, so an account without one never counts as
    // expired. Expiry takes precedence over the last sync date in the space on the right.
    const bool expired = account.username && model_.accounts().expiredSignIns().count(*account.username) != 0;
    if (expired) {
      row->addWidget(ledBySymbol("exclamationmark.triangle.fill",
                                 styledLabel(tr("Sign-in expired"), TextStyle::caption2, false, holder),
                                 statuscolour::orange, 11, holder));
      auto* renew = new QPushButton(tr("Sign In Again…"), holder);
      renew->setObjectName(QStringLiteral("renewSignIn"));
      renew->setEnabled(static_cast<bool>(commands_.renewSignIn));
      // The account is captured by value: the loop's reference points into the model's list, which
      // may have changed by the time of the click.
      connect(renew, &QPushButton::clicked, this, [this, account] { commands_.renewSignIn(account); });
      row->addWidget(renew);
    } else if (account.lastSync) {
      row->addWidget(styledLabel(tr("synced %1").arg(qtext(Format::shortDate(account.lastSync))),
                                 TextStyle::caption2, true, holder));
    }
    holder->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(holder, &QWidget::customContextMenuRequested, this, [this, holder, account](const QPoint& at) {
      QMenu menu(holder);
      // Lists a command even when it is unset, but greyed out. The lambda may hold the menu by
      // reference, as it is used only within this handler, while the triggered connection keeps
      // its own copies of the command and the account.
      const auto add = [&](const QString& title, const std::function<void(const AccountRow&)>& command) {
        QAction* action = menu.addAction(title);
        action->setEnabled(static_cast<bool>(command));
        if (command) connect(action, &QAction::triggered, this, [command, account] { command(account); });
      };
      if (account.kind == "imap") add(tr("Edit Connection…"), commands_.edit);
      add(tr("Rename…"), commands_.rename);
      if (account.sourcePath && !account.sourcePath->empty())
        connect(menu.addAction(tr("Copy Source Path")), &QAction::triggered, this, [this, account] {
          model_.copyToPasteboard(qtext(*account.sourcePath), qtext(*account.sourcePath));
        });
      menu.addSeparator();
      add(tr("Remove…"), commands_.remove);
      menu.exec(holder->mapToGlobal(at));
    });
    column->addWidget(holder);
  }
}

void ArchiveSummaryView::addStorage(QVBoxLayout* column, QWidget* page) {
  const std::optional<ArchiveManifest> shown = model_.manifest();
  if (!shown) return;
  const ArchiveManifest& manifest = *shown;
  column->addWidget(divider(page));
  column->addWidget(heading(tr("Storage"), page));
  QHBoxLayout* row = boundedRow(column, page);
  auto* picker = new QComboBox(page);
  picker->setObjectName(QStringLiteral("compression"));
  picker->setAccessibleName(tr("Compression"));
  picker->setMaximumWidth(320);
  // Each entry carries its enum value as data, and the current one is found by that value, so
  // neither the order of the cases nor the translated texts matter to the selection.
  for (const CompressionEffort effort : compression_effort::allCases)
    picker->addItem(qtext(localised(message(effort))), static_cast<int>(effort));
  picker->setCurrentIndex(picker->findData(static_cast<int>(manifest.compressionEffort)));
  // activated fires for a choice by the user and not for setCurrentIndex, so building the page
  // does not write the setting. The picker belongs to the page that rebuild replaces, so it is
  // read before that call and not used after it.
  connect(picker, &QComboBox::activated, this, [this, picker] {
    model_.setup().setCompressionEffort(static_cast<CompressionEffort>(picker->currentData().toInt()));
    // A refused change shows the effort the manifest still holds.
    rebuild();
  });
  row->addWidget(picker);
  row->addStretch(1);
  column->addWidget(boundedText(qtext(localised(explanation(manifest.compressionEffort))), page));
  QLabel* applies = boundedText(
      tr("Applies to mail collected from now on. What is already stored keeps the compression it was written with — "
         "a pack is sealed and its digest is in the audit chain, so recompressing it would mean rewriting evidence."),
      page);
  applies->setEnabled(false);
  column->addWidget(applies);
  column->addWidget(divider(page));
  column->addWidget(heading(tr("Internet resources for %1").arg(qtext(manifest.name)), page));
  column->addWidget(boundedText(tr("Whether opening a message in this archive may fetch anything from other servers. "
                                   "Every archive starts on Standard, the app's own setting; what is set here instead "
                                   "is recorded in this archive's audit chain."),
                                page));
  column->addWidget(new SenderImageSettings(&model_.reading(), page));
}

// Expects the disk usage to be present, which rebuild checks, since the optional is dereferenced
// at once. The parts appear in the order the model gives them, followed by their total.
void ArchiveSummaryView::addDiskUsage(QVBoxLayout* column, QWidget* page) {
  const DiskUsage& usage = *model_.organisation().diskUsage();
  column->addWidget(divider(page));
  column->addWidget(heading(tr("On disk"), page));
  column->addWidget(boundedText(
      tr("What the file manager shows for this folder. \"Stored\" above counts the messages and attachments alone."),
      page));
  for (const DiskUsage::Part& part : usage.parts) {
    QHBoxLayout* row = boundedRow(column, page);
    row->parentWidget()->setObjectName(QStringLiteral("disk-") + qtext(part.id));
    row->parentWidget()->setToolTip(qtext(translated(part.purpose)));
    row->addWidget(styledLabel(partName(part.id), TextStyle::callout, false, page));
    if (part.rebuildable) {
      auto* badge = styledLabel(tr("rebuildable"), TextStyle::caption2, true, page);
      badge->setObjectName(QStringLiteral("rebuildable"));
      badge->setStyleSheet(QStringLiteral("background: rgba(128,128,128,0.18); border-radius: 7px; padding: 1px 5px;"));
      row->addWidget(badge);
    }
    row->addStretch(1);
    row->addWidget(figure(bytes(part.bytes), false, page));
  }
  QHBoxLayout* total = boundedRow(column, page);
  QLabel* totalLabel = styledLabel(tr("Total"), TextStyle::callout, false, page);
  totalLabel->setFont(styledFont(font(), TextStyle::callout, QFont::Medium));
  total->addWidget(totalLabel);
  total->addStretch(1);
  QLabel* totalBytes = figure(bytes(usage.total()), true, page);
  totalBytes->setObjectName(QStringLiteral("diskTotal"));
  total->addWidget(totalBytes);
}

// One row per type in the order the model supplies, with the file count beside the name and the
// bytes at the far end. Nothing is sorted or summed here.
void ArchiveSummaryView::addAttachmentTypes(QVBoxLayout* column, QWidget* page) {
  column->addWidget(divider(page));
  column->addWidget(heading(tr("Attachments by type"), page));
  for (const FileTypeBreakdown& type : model_.organisation().attachmentTypes()) {
    QHBoxLayout* row = boundedRow(column, page);
    row->parentWidget()->setObjectName(QStringLiteral("type-") + qtext(type.kind));
    QLabel* kind = styledLabel(qtext(type.kind), TextStyle::callout, false, page);
    QFont mono = kind->font();
    mono.setFamily(QStringLiteral("monospace"));
    kind->setFont(mono);
    row->addWidget(kind);
    row->addWidget(styledLabel(type.count == 1 ? tr("one file") : tr("%1 files").arg(count(type.count)),
                               TextStyle::caption2, true, page));
    row->addStretch(1);
    row->addWidget(figure(bytes(type.bytes), false, page));
  }
}

// Runs on each change of the account being removed and asks for confirmation when one is set. The
// removal's effect, also read from the model, decides the wording, so it has to be in place before
// the account is.
void ArchiveSummaryView::presentRemoval() {
  const std::optional<AccountRow>& removing = model_.accounts().removingAccount();
  // The flag keeps a second signal from stacking another dialog on an open one.
  if (!removing || removalShown_) return;
  removalShown_ = true;
  const QString name = qtext(removing->name);
  const bool keeps = model_.accounts().removalEffect() &&
                     model_.accounts().removalEffect()->kind == AccountManagement::AccountRemoval::Kind::keepsMessages;
  QString title, button, text;
  if (keeps) {
    title = tr("Stop collecting this account?");
    button = tr("Stop Collecting");
    // Count and name go in with one arg call, so a marker such as %1 within an account name is
    // left as it is.
    text = tr("%1 messages were collected under “%2” and all of them stay, with their mailboxes and their history — "
              "deleting archived mail is disposal, which is a different act with its own approval. What goes is the "
              "connection: the saved settings, the password in the keyring and any provider sign-in. Nothing will be "
              "collected from it again until it is set up afresh.")
               .arg(count(model_.accounts().removalEffect()->messages), name);
  } else {
    title = tr("Remove this account?");
    button = tr("Remove");
    text = tr("Nothing was ever collected under “%1”, so the entry goes and nothing else changes. The saved password "
              "and any provider sign-in are removed from this computer.")
               .arg(name);
  }
  auto* alert = new QMessageBox(QMessageBox::Warning, title, title, QMessageBox::NoButton, window());
  alert->setObjectName(QStringLiteral("removalConfirmation"));
  alert->setInformativeText(text);
  alert->setWindowModality(Qt::WindowModal);
  alert->setAttribute(Qt::WA_DeleteOnClose);
  // The button is kept to tell the answers apart later: clickedButton is compared with it, so
  // Cancel and Escape both leave the command uncalled.
  QPushButton* destructive = alert->addButton(button, QMessageBox::DestructiveRole);
  destructive->setEnabled(static_cast<bool>(commands_.confirmRemoval));
  alert->addButton(tr("Cancel"), QMessageBox::RejectRole);
  // The order matters. The flag goes first, so that a later request can open a dialog again; the
  // command runs before the account and the effect are cleared, so it can still read them from the
  // model. If clearing the account brings this method back, it returns at the empty optional.
  connect(alert, &QMessageBox::finished, this, [this, alert, destructive] {
    removalShown_ = false;
    if (alert->clickedButton() == destructive && commands_.confirmRemoval) commands_.confirmRemoval();
    model_.accounts().setRemovingAccount(std::nullopt);
    model_.accounts().setRemovalEffect(std::nullopt);
  });
  // Returns at once; the answer arrives through finished, and the dialog deletes itself on
  // closing.
  alert->open();
}

}  // namespace vb
