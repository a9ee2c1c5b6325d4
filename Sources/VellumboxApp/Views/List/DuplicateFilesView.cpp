/*
 * Lists files whose content occurs more than once and, for the chosen one, the messages that carry
 * it. Loading stores the answer and redraws the list; choosing a row looks its file up by content
 * hash and starts a second load for the carriers pane. Both loads answer through callbacks, so the
 * drawing methods work purely from the stored state: the loading flag, the failure text, the
 * files, the selection and the carriers. Change that state first and redraw afterwards. Clicking a
 * carrier jumps to its message, and the context menu offers the hash and a search by file name.
 */
#include "VellumboxApp/Views/List/DuplicateFilesView.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>

#include "VellumboxApp/Model/OrganisationModel.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Model/SearchModel.h"
#include "VellumboxApp/Support/FilterTexts.h"
#include "VellumboxApp/Support/Formatting.h"
#include "VellumboxApp/Support/PersonDisplay.h"
#include "VellumboxApp/Views/Sheets/SheetForms.h"
#include "VellumboxApp/Views/Window/SidebarSymbols.h"

namespace vb {

namespace {

// These values are used as indexes into the stacked widget, so their order must match the order in
// which the constructor adds the pages: busy, empty, list, failed.
enum Page { loadingPage, emptyPage, listPage, failedPage };

QString bytes(std::int64_t value) { return qtext(FormatterCache::shared().bytes(value)); }

}  // namespace

// Counts the entries passed in, not their copies, and adds up what each one saves: two files
// saving 300 and 1200 bytes read as 2 files and 1500 bytes, formatted. An empty list gives zeros,
// but showList hides the label then.
QString DuplicateFilesView::summary(const std::vector<Catalog::DuplicateFile>& files) {
  std::int64_t saved = 0;
  for (const Catalog::DuplicateFile& file : files) saved += file.savedBytes();
  return tr("%1 files · %2 saved")
      .arg(qtext(FormatterCache::shared().count(static_cast<std::int64_t>(files.size()))), bytes(saved));
}

// Builds all four pages before connecting anything and loads last, because load redraws at once
// and that touches the list, the failure label and the carriers pane. Both models are kept by
// reference and must outlive the view.
DuplicateFilesView::DuplicateFilesView(OrganisationModel& model, SearchModel& search, QWidget* parent)
    : QWidget(parent), model_(model), search_(search) {
  setObjectName(QStringLiteral("DuplicateFilesView"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* header = new QHBoxLayout();
  header->setContentsMargins(10, 10, 10, 10);
  header->addWidget(styledLabel(tr("Duplicate Files"), TextStyle::headline, false, this));
  header->addStretch(1);
  summary_ = styledLabel(QString(), TextStyle::caption, true, this);
  summary_->setFont(withMonospacedDigits(summary_->font()));
  summary_->setObjectName(QStringLiteral("summary"));
  header->addWidget(summary_);
  auto* refresh = new QPushButton(tr("Refresh"), this);
  refresh->setObjectName(QStringLiteral("refresh"));
  header->addWidget(refresh);
  column->addLayout(header);
  auto* line = new QFrame(this);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  column->addWidget(line);

  content_ = new QStackedWidget(this);
  auto* busy = new QWidget(content_);
  auto* busyLayout = new QVBoxLayout(busy);
  auto* spinner = new QProgressBar(busy);
  // An empty range turns the bar into a moving busy indicator, as there is no progress to report.
  spinner->setRange(0, 0);
  spinner->setMaximumWidth(160);
  busyLayout->addWidget(spinner, 0, Qt::AlignCenter);
  content_->addWidget(busy);
  auto* empty = new QWidget(content_);
  empty->setObjectName(QStringLiteral("noDuplicates"));
  auto* emptyLayout = new QVBoxLayout(empty);
  emptyLayout->addStretch(1);
  auto* emptySymbol = new QLabel(empty);
  emptySymbol->setPixmap(sidebarSymbol("doc.on.doc", style()).pixmap(40, 40));
  emptySymbol->setAlignment(Qt::AlignCenter);
  emptyLayout->addWidget(emptySymbol);
  auto* emptyTitle = styledLabel(tr("No file appears twice"), TextStyle::title3, false, empty);
  emptyTitle->setAlignment(Qt::AlignCenter);
  auto* emptyText = styledLabel(tr("Every attachment in this archive is unique so far."), TextStyle::callout, true, empty);
  emptyText->setAlignment(Qt::AlignCenter);
  emptyLayout->addWidget(emptyTitle);
  emptyLayout->addWidget(emptyText);
  emptyLayout->addStretch(1);
  content_->addWidget(empty);
  auto* listPane = new QWidget(content_);
  auto* listLayout = new QVBoxLayout(listPane);
  listLayout->setContentsMargins(0, 0, 0, 0);
  files_ = new QListWidget(listPane);
  files_->setObjectName(QStringLiteral("files"));
  files_->setFrameShape(QFrame::NoFrame);
  // The list emits customContextMenuRequested only under this policy; openMenu depends on it.
  files_->setContextMenuPolicy(Qt::CustomContextMenu);
  listLayout->addWidget(files_, 1);
  carriersPane_ = new QWidget(listPane);
  carriersPane_->setObjectName(QStringLiteral("carriers"));
  auto* carriersLayout = new QVBoxLayout(carriersPane_);
  carriersLayout->setContentsMargins(0, 0, 0, 0);
  carriersLayout->setSpacing(4);
  auto* carriersLine = new QFrame(carriersPane_);
  carriersLine->setFrameShape(QFrame::HLine);
  carriersLine->setFrameShadow(QFrame::Sunken);
  carriersLayout->addWidget(carriersLine);
  carriersHeading_ = styledLabel(QString(), TextStyle::caption, true, carriersPane_);
  carriersHeading_->setFont(styledFont(font(), TextStyle::caption, QFont::DemiBold));
  carriersHeading_->setContentsMargins(12, 8, 12, 0);
  carriersLayout->addWidget(carriersHeading_);
  carrierList_ = new QListWidget(carriersPane_);
  carrierList_->setObjectName(QStringLiteral("carrierList"));
  carrierList_->setFixedHeight(190);
  carrierList_->setFrameShape(QFrame::NoFrame);
  carriersLayout->addWidget(carrierList_);
  listLayout->addWidget(carriersPane_);
  content_->addWidget(listPane);
  auto* failed = new QWidget(content_);
  failed->setObjectName(QStringLiteral("readFailed"));
  auto* failedLayout = new QVBoxLayout(failed);
  failedLayout->addStretch(1);
  auto* failedTitle = styledLabel(tr("The duplicate files could not be read"), TextStyle::title3, false, failed);
  failedTitle->setAlignment(Qt::AlignCenter);
  failure_ = styledLabel(QString(), TextStyle::callout, true, failed);
  failure_->setObjectName(QStringLiteral("failure"));
  // Shows the failure text literally; by default a label may take text that looks like markup for
  // rich text.
  failure_->setTextFormat(Qt::PlainText);
  failure_->setWordWrap(true);
  failure_->setAlignment(Qt::AlignCenter);
  failedLayout->addWidget(failedTitle);
  failedLayout->addWidget(failure_);
  failedLayout->addStretch(1);
  content_->addWidget(failed);
  column->addWidget(content_, 1);

  connect(refresh, &QPushButton::clicked, this, &DuplicateFilesView::load);
  // The item is null when the list loses its current row, which becomes an empty choice and so
  // closes the carriers pane. Rows are identified by the hash they store, not by position, so the
  // lookup does not rely on row order.
  connect(files_, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
    select(item ? std::optional(utf8(item->data(Qt::UserRole).toString())) : std::nullopt);
  });
  connect(files_, &QWidget::customContextMenuRequested, this, &DuplicateFilesView::openMenu);
  // Reacts to clicks rather than to the current row, so moving through the carriers with the arrow
  // keys does not leave this screen.
  connect(carrierList_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    model_.jumpToMessage(item->data(Qt::UserRole).toLongLong());
  });
  load();
}

// Runs at construction and on Refresh. It draws twice: once with the loading flag set, which
// brings up the busy page, and again when the answer arrives. Without an archive nothing is
// requested and the flag is cleared, so the busy page cannot stay up.
void DuplicateFilesView::load() {
  if (!model_.window().hasArchive()) {
    loading_ = false;
    showList();
    return;
  }
  loading_ = true;
  showList();
  model_.loadDuplicateFiles(200, this,
                                           [this](std::vector<Catalog::DuplicateFile> files, const QString& failure) {
                                             // All three values have to be in place before the
                                             // redraw, since together they decide the page.
                                             // Setting the failure text even when it is empty is
                                             // what lets a successful Refresh leave the failed
                                             // page.
                                             duplicates_ = std::move(files);
                                             failure_->setText(failure);
                                             loading_ = false;
                                             showList();
                                           });
}

// Keeps a copy of the matching file instead of a pointer, because a reload replaces the whole
// vector. A hash that matches nothing leaves no selection, and loadCarriers then just clears the
// pane.
void DuplicateFilesView::select(const std::optional<std::string>& contentHash) {
  selected_.reset();
  if (contentHash)
    for (const Catalog::DuplicateFile& file : duplicates_)
      if (file.contentHash == *contentHash) {
        selected_ = file;
        break;
      }
  loadCarriers();
}

// Empties and redraws the pane before asking, so the previous file's messages never stand under
// the new file's name while the answer is pending. The callback carries the hash it asked for: if
// file A is chosen and then B, a late answer for A no longer matches the selection and is dropped.
void DuplicateFilesView::loadCarriers() {
  carriers_.clear();
  showCarriers();
  if (!selected_) return;
  model_.loadAttachmentCarriers(
      selected_->contentHash, 50, this,
      [this, hash = selected_->contentHash](std::vector<Catalog::SharedAttachment> carriers, const QString& failure) {
        // Another file may have been chosen meanwhile.
        if (!selected_ || selected_->contentHash != hash) return;
        carriers_ = std::move(carriers);
        // A failure here goes to the window's error message and not to the failed page, so the
        // list of files stays usable.
        if (!failure.isEmpty()) model_.window().setErrorMessage(failure);
        showCarriers();
      });
}

// Rebuilds every row from duplicates_ and then the carriers pane, leaving the stored selection
// untouched.
void DuplicateFilesView::showList() {
  summary_->setVisible(!duplicates_.empty());
  summary_->setText(summary(duplicates_));
  // The order of the tests matters. Loading comes first because the failure text of an earlier
  // attempt is still set during a retry, and failure comes before empty so that a failed read is
  // not presented as an archive without duplicates.
  content_->setCurrentIndex(loading_                   ? loadingPage
                            : !failure_->text().isEmpty() ? failedPage
                            : duplicates_.empty()         ? emptyPage
                                                          : listPage);
  // Clearing the list and restoring the current row would otherwise emit currentItemChanged, whose
  // handler resets the selection and starts another carriers load in the middle of the rebuild.
  const QSignalBlocker quiet(files_);
  files_->clear();
  for (const Catalog::DuplicateFile& file : duplicates_) {
    auto* item = new QListWidgetItem(files_);
    // The hash is the row's key: the selection handler and the context menu both read it back to
    // find the file.
    item->setData(Qt::UserRole, qtext(file.contentHash));
    auto* row = new QWidget(files_);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(8, 2, 8, 2);
    line->setSpacing(10);
    auto* icon = new QLabel(row);
    icon->setPixmap(sidebarSymbol("doc.on.doc", style()).pixmap(16, 16));
    line->addWidget(icon);
    auto* names = new QVBoxLayout();
    names->setSpacing(1);
    names->addWidget(styledLabel(file.filename ? qtext(*file.filename) : tr("(unnamed)"),
                                 TextStyle::callout, false, row));
    // Both values go in with one arg call, so a percent sign followed by a digit in the MIME type
    // is not taken for a placeholder.
    names->addWidget(styledLabel(tr("%1 · %2").arg(qtext(file.mimeType), bytes(file.size)), TextStyle::caption2,
                                 true, row));
    line->addLayout(names, 1);
    auto* figures = new QVBoxLayout();
    figures->setSpacing(1);
    QLabel* copies = styledLabel(tr("%1× ").arg(file.messageCount), TextStyle::caption, false, row);
    copies->setFont(withMonospacedDigits(copies->font()));
    copies->setAlignment(Qt::AlignRight);
    QLabel* saves = styledLabel(tr("saves %1").arg(bytes(file.savedBytes())), TextStyle::caption2, false, row);
    saves->setAlignment(Qt::AlignRight);
    saves->setStyleSheet(QStringLiteral("color: #16a34a;"));
    figures->addWidget(copies);
    figures->addWidget(saves);
    line->addLayout(figures);
    // The list does not size a row by its widget, so the height has to be handed over or the two
    // lines of text would be cut off.
    item->setSizeHint(row->sizeHint());
    // The list takes ownership of the widget and deletes it with its item, which is why clearing
    // the list is enough at the next rebuild.
    files_->setItemWidget(item, row);
    // Puts the highlight back on the file chosen before the rebuild, matched by hash because its
    // position may have changed.
    if (selected_ && selected_->contentHash == file.contentHash) files_->setCurrentItem(item);
  }
  showCarriers();
}

// The pane needs both a selection and at least one carrier, so it stays hidden while carriers are
// loading. With no selection the method stops early and leaves the old rows in the hidden list;
// the next selection clears them.
void DuplicateFilesView::showCarriers() {
  carriersPane_->setVisible(selected_.has_value() && !carriers_.empty());
  if (!selected_) return;
  carriersHeading_->setText(
      tr("%1 appears in").arg(selected_->filename ? qtext(*selected_->filename) : tr("This file")));
  carrierList_->clear();
  // Read afresh at each redraw, so a changed preference for showing people takes effect the next
  // time the pane is drawn.
  const PersonDisplay display = currentPersonDisplay(model_.window().preferences());
  for (const Catalog::SharedAttachment& carrier : carriers_) {
    const MessageRow& message = carrier.message;
    auto* item = new QListWidgetItem(carrierList_);
    // The cast gives the variant the same type that the click handler reads back with toLongLong.
    item->setData(Qt::UserRole, static_cast<qlonglong>(message.id));
    auto* row = new QWidget(carrierList_);
    auto* lines = new QVBoxLayout(row);
    lines->setContentsMargins(8, 2, 8, 2);
    lines->setSpacing(1);
    lines->addWidget(styledLabel(message.subject.empty() ? tr("(no subject)") : qtext(message.subject),
                                 TextStyle::callout, false, row));
    lines->addWidget(styledLabel(qtext(format(display, message.fromName, message.fromAddress)), TextStyle::caption2,
                                 true, row));
    QLabel* date = styledLabel(qtext(Format::shortDate(message.sentAt)), TextStyle::caption2, true, row);
    date->setFont(withMonospacedDigits(date->font()));
    lines->addWidget(date);
    item->setSizeHint(row->sizeHint());
    carrierList_->setItemWidget(item, row);
  }
}

// Leaves this selection for all mail and sets the text before reloading, so that the reload sees
// both.
void DuplicateFilesView::searchForFileName(const std::string& name) {
  model_.window().setSelection(SidebarSelection::plain(SidebarSelection::Kind::allMail));
  search_.setSearchText(qtext(filtertext::searchTerm("filename", name)));
  search_.reloadMessages();
}

// The position arrives in the coordinates of the list's viewport, which suits itemAt directly and
// is why the viewport, not the list, maps it to the screen below. A click beneath the last row
// hits no item and opens no menu.
void DuplicateFilesView::openMenu(const QPoint& at) {
  QListWidgetItem* item = files_->itemAt(at);
  if (item == nullptr) return;
  const std::string hash = utf8(item->data(Qt::UserRole).toString());
  // The file is copied out of the vector, so the menu does not depend on the vector staying
  // unchanged while it is open.
  std::optional<Catalog::DuplicateFile> file;
  for (const Catalog::DuplicateFile& candidate : duplicates_)
    if (candidate.contentHash == hash) file = candidate;
  if (!file) return;
  QMenu menu(this);
  // Making a row current emits a change only if it was not current already, so select is also
  // called directly to load the carriers again for a row that is already highlighted.
  connect(menu.addAction(tr("Show Messages Carrying This File")), &QAction::triggered, this, [this, item, hash] {
    files_->setCurrentItem(item);
    select(hash);
  });
  connect(menu.addAction(tr("Copy SHA-256")), &QAction::triggered, this,
          [this, hash] { model_.window().copyToPasteboard(qtext(hash), QStringLiteral("digest")); });
  // A file without a name gets no such entry, as there would be nothing to search for.
  if (file->filename)
    connect(menu.addAction(tr("Search for This File Name")), &QAction::triggered, this,
            [this, name = *file->filename] { searchForFileName(name); });
  // This call blocks until the menu closes, so the menu can live on the stack, and the entries
  // must be connected before it.
  menu.exec(files_->viewport()->mapToGlobal(at));
}

}  // namespace vb
