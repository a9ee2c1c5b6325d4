/*
 * Builds the sidebar as two stacked pages: a start page while the model has no archive, and a
 * two-column tree of names and counts once it has one. Model signals lead to a deferred rebuild,
 * which makes the page's contents afresh from the model instead of patching rows. Each tree item
 * is paired in rows_ with its kind, its selection and an index into the lists fetched by the same
 * rebuild, and clicks, hovering and context menus look items up there. Selection runs both ways: a
 * chosen row is written to the model, and the model's change signal starts the matching load and
 * moves the highlight. The showingSelection_ and answering_ flags keep these two directions from
 * setting each other off.
 */
#include "VellumboxApp/Views/Window/SidebarView.h"

#include <QEvent>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

#include "VellumboxApp/Model/AccountsModel.h"
#include "VellumboxApp/Model/ComplianceModel.h"
#include "VellumboxApp/Model/OrganisationModel.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Model/SearchModel.h"
#include "VellumboxApp/Support/FilterTexts.h"
#include "VellumboxApp/Support/Formatting.h"
#include "VellumboxApp/Views/Compliance/AuditLogView.h"
#include "VellumboxApp/Views/Window/SidebarSymbols.h"
#include "VellumboxApp/Views/Reading/TagPalette.h"
#include "VellumboxApp/Views/Sheets/SheetForms.h"

namespace vb {

namespace {

// Set on column 0 of mailbox rows alone. Other rows have no value under this role, which reads as
// 0 and so gives no indent.
constexpr int depthRole = Qt::UserRole + 1;
// Pixels for each level of depth: a mailbox at depth 2 starts 20 pixels further right than one at
// depth 0.
constexpr int indentPerLevel = 10;

// Nested mailboxes are indented under their parents.
class DepthIndentDelegate final : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem indented(option);
    // Only the left edge moves, so a deep row has less width for its name, and the counts in
    // column 1 stay lined up whatever the depth.
    if (index.column() == 0) indented.rect.adjust(index.data(depthRole).toInt() * indentPerLevel, 0, 0, 0);
    QStyledItemDelegate::paint(painter, indented, index);
  }
};

// Marks counts that call for action: legal holds in force and expired sign-ins.
QColor attentionColour() { return QColor(0xE6, 0x7E, 0x00); }

// The circle is 8 pixels wide with 4 clear pixels on every side of the 16-pixel picture, so a
// tag's dot sits centred in the icon place.
QIcon dot(const QColor& colour) {
  QPixmap picture(16, 16);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(colour);
  painter.drawEllipse(QRectF(4, 4, 8, 8));
  return QIcon(picture);
}

// Scales the given font instead of fixing a size, so captions follow the desktop's font setting: a
// 10 point base gives 8.5 points.
QFont captionFont(const QFont& base) {
  QFont font = base;
  font.setPointSizeF(base.pointSizeF() * 0.85);
  return font;
}

// The symbol drawn `points` high in the middle of a row's icon place, which is larger.
QIcon smallSymbol(std::string_view name, int points, QSize place, const QStyle* style) {
  // A view whose icon size was never set reports an invalid size. The style's small icon size
  // stands in for it, as an invalid size would give an empty picture.
  if (!place.isValid()) place = QSize(style->pixelMetric(QStyle::PM_SmallIconSize), style->pixelMetric(QStyle::PM_SmallIconSize));
  QPixmap picture(place);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  // Whole-number division puts an odd remainder on the right and bottom: 9 points in a place of 16
  // start at 3 and leave 4 behind them.
  const QRect centre((place.width() - points) / 2, (place.height() - points) / 2, points, points);
  sidebarSymbol(name, style).paint(&painter, centre);
  painter.end();
  return QIcon(picture);
}

QString formattedCount(std::int64_t count) { return qtext(FormatterCache::shared().count(count)); }

// A disabled action serves as a line of information: it can be read in the menu but not triggered.
QAction* addNote(QMenu* menu, const QString& text) {
  QAction* note = menu->addAction(text);
  note->setEnabled(false);
  return note;
}

}  // namespace

// answered_ starts as the model's present selection, so a later report of that same selection
// loads nothing. The pages must exist before the closing rebuildNow, which fills one of them and
// brings it to the front.
SidebarView::SidebarView(AppModel& model, std::function<void()> chooseAndOpenArchive, QWidget* parent)
    : QWidget(parent),
      model_(model),
      chooseAndOpenArchive_(std::move(chooseAndOpenArchive)),
      answered_(model.selection()) {
  setObjectName(QStringLiteral("sidebar"));
  setMinimumWidth(narrowest);
  setMaximumWidth(widest);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  pages_ = new QStackedWidget(this);
  layout->addWidget(pages_);

  startView_ = new QWidget(pages_);
  startView_->setObjectName(QStringLiteral("sidebarStart"));
  // The layout is installed once and stays; rebuildStartView empties and refills it, and relies on
  // its being a QVBoxLayout.
  new QVBoxLayout(startView_);
  pages_->addWidget(startView_);

  list_ = new QTreeWidget(pages_);
  list_->setObjectName(QStringLiteral("sidebarList"));
  list_->setColumnCount(2);
  list_->setHeaderHidden(true);
  list_->setRootIsDecorated(false);
  list_->setIndentation(10);
  list_->setFrameShape(QFrame::NoFrame);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setTextElideMode(Qt::ElideMiddle);
  // Sections can't be folded by the user, which is why rebuildList has to open them itself.
  list_->setItemsExpandable(false);
  // Without tracking, itemEntered would come only while a mouse button is held, and the edit
  // button would not appear on plain hovering.
  list_->setMouseTracking(true);
  list_->setContextMenuPolicy(Qt::CustomContextMenu);
  // The view does not take ownership of its delegate, so the delegate is given the list as parent
  // to be deleted with it.
  list_->setItemDelegate(new DepthIndentDelegate(list_));
  list_->header()->setStretchLastSection(false);
  list_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  list_->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
  // itemEntered says nothing when the pointer leaves the list, so the viewport's Leave event is
  // watched to take the edit button away.
  list_->viewport()->installEventFilter(this);
  pages_->addWidget(list_);
  // Tab from the search field lands in the list.
  setFocusProxy(list_);

  connect(list_, &QTreeWidget::itemSelectionChanged, this, &SidebarView::rowChosen);
  connect(list_, &QTreeWidget::itemEntered, this, [this](QTreeWidgetItem* item) { hoverSmartFolder(item); });
  // The row for a new smart folder has no selection and can't be selected, so rowChosen never
  // hears of it. It is handled here, by click or by keyboard activation.
  const auto pressed = [this](QTreeWidgetItem* item) {
    if (kindOf(item) == RowKind::newSmartFolder) model_.organisation().newSmartFolder();
  };
  connect(list_, &QTreeWidget::itemClicked, this, pressed);
  connect(list_, &QTreeWidget::itemActivated, this, pressed);
  connect(list_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    // Empty space below the rows gives a null item, which matches no entry in rows_ and so opens
    // no menu.
    if (QMenu* menu = contextMenuFor(list_->itemAt(at))) {
      // The menus are children of the sidebar. Without this attribute each one opened would stay
      // in memory until the sidebar itself goes.
      menu->setAttribute(Qt::WA_DeleteOnClose);
      menu->popup(list_->viewport()->mapToGlobal(at));
    }
  });

  connect(&model_, &AppModel::archiveChanged, this, &SidebarView::scheduleRebuild);
  connect(&model_.organisation(), &OrganisationModel::foldersChanged, this, &SidebarView::scheduleRebuild);
  // These signals share one type, so a loop over member pointers can connect them. Several firing
  // together still cause one rebuild, because scheduleRebuild merges them.
  for (auto signal : {&AccountsModel::accountsChanged, &AccountsModel::expiredSignInsChanged})
    connect(&model_.accounts(), signal, this, &SidebarView::scheduleRebuild);
  for (auto signal : {&OrganisationModel::accountMessageCountsChanged, &OrganisationModel::smartFoldersChanged,
                      &OrganisationModel::smartFolderCountsChanged, &OrganisationModel::yearHistogramChanged,
                      &OrganisationModel::tagsChanged})
    connect(&model_.organisation(), signal, this, &SidebarView::scheduleRebuild);
  connect(&model_.compliance(), &ComplianceModel::holdsChanged, this, &SidebarView::scheduleRebuild);
  // The answer comes first because it may itself change the selection, and the steps after it must
  // see the final one.
  connect(&model_, &AppModel::selectionChanged, this, [this] {
    answerSelection();
    // The Viewing row comes and goes with the selection.
    const std::optional<Transient> transient = transientSelection();
    std::optional<SidebarSelection> wanted;
    if (transient) wanted = transient->selection;
    // Going from one mailbox to another leaves both sides empty and needs no rebuild. Choosing an
    // account or a contact, or leaving one, makes them differ. Until the rebuild has run,
    // showModelSelection finds no row for the new one and clears the highlight; rebuildList then
    // sets it.
    if (wanted != transientShown_) scheduleRebuild();
    showModelSelection();
  });
  rebuildNow();
}

// Looks for the stems anywhere in the lower-cased name and takes the first hit in table order, so
// the order of the table decides between two matches: "Archived Sent Items" gets "paperplane",
// since "sent" stands above "archiv". "Entwürfe" gets "doc" through "entw". A name with no stem
// gets "folder".
std::string SidebarView::icon(const FolderRow& folder) {
  static const std::array<std::pair<std::vector<std::string_view>, const char*>, 6> table{{
      {{"inbox", "posteingang"}, "tray"},
      {{"sent", "gesendet"}, "paperplane"},
      {{"draft", "entw"}, "doc"},
      {{"trash", "papierkorb", "gel"}, "trash"},
      {{"spam", "junk"}, "xmark.bin"},
      {{"archiv"}, "archivebox"},
  }};
  // Lower-casing is done on the Qt string, which knows letters outside ASCII, and the result goes
  // back to UTF-8 to be compared with the stems.
  const std::string name = utf8(qtext(folder.displayName()).toLower());
  for (const auto& [stems, symbol] : table)
    for (std::string_view stem : stems)
      if (name.find(stem) != std::string::npos) return symbol;
  return "folder";
}

// Accounts and contacts can be selected but have no lasting row: an account's header carries no
// selection. For these two kinds this gives what the Viewing row needs, and for others nothing.
std::optional<SidebarView::Transient> SidebarView::transientSelection() const {
  const SidebarSelection& selection = model_.selection();
  if (selection.kind == SidebarSelection::Kind::account) {
    const auto& accounts = model_.accounts().accounts();
    const auto account = std::find_if(accounts.begin(), accounts.end(),
                                      [&](const AccountRow& row) { return row.id == selection.number; });
    // The selected account may be gone from the list, for instance after a change of archive; then
    // there is no name to show and no Viewing row.
    if (account == accounts.end()) return std::nullopt;
    return Transient{selection, account->name, account->kind == "imap" ? "network" : "folder"};
  }
  if (selection.kind == SidebarSelection::Kind::contact)
    return Transient{selection, selection.text, "person.crop.circle"};
  return std::nullopt;
}

// Rows without a selection, such as headers, hold an empty optional and never match. The pointer
// is good until the next rebuild, which deletes the items.
QTreeWidgetItem* SidebarView::rowFor(const SidebarSelection& selection) const {
  for (const auto& [item, row] : rows_)
    if (row.selection == selection) return item;
  return nullptr;
}

// Compares the text as shown, so the title must be given already translated. With equal titles the
// topmost section is found.
QTreeWidgetItem* SidebarView::sectionFor(const QString& title) const {
  for (int index = 0; index < list_->topLevelItemCount(); ++index)
    if (list_->topLevelItem(index)->text(0) == title) return list_->topLevelItem(index);
  return nullptr;
}

// An item that rows_ doesn't know, a null one included, counts as a plain section header.
SidebarView::RowKind SidebarView::kindOf(const QTreeWidgetItem* item) const {
  for (const auto& [candidate, row] : rows_)
    if (candidate == item) return row.kind;
  return RowKind::sectionHeader;
}

// Signals arriving before the event loop turns share one rebuild. The timer tests the flag again
// because rebuildNow clears it, so a rebuild done directly in the meantime is not repeated.
void SidebarView::scheduleRebuild() {
  if (rebuildPending_) return;
  rebuildPending_ = true;
  // Later: the row that reported the change may be the one a rebuild replaces.
  QTimer::singleShot(0, this, [this] {
    if (rebuildPending_) rebuildNow();
  });
}

void SidebarView::rebuildNow() {
  rebuildPending_ = false;
  if (!model_.archive()) {
    rebuildStartView();
    pages_->setCurrentWidget(startView_);
    return;
  }
  rebuildList();
  pages_->setCurrentWidget(list_);
}

void SidebarView::rebuildStartView() {
  QLayout* layout = startView_->layout();
  // Deleting a layout item leaves its widget alive, so both are deleted. The stretch at the end
  // has no widget, and deleting null does nothing.
  while (QLayoutItem* item = layout->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  layout->setContentsMargins(14, 8, 14, 8);
  layout->setSpacing(14);
  auto* title = new QLabel(tr("No archive open"), startView_);
  QFont headline = title->font();
  headline.setWeight(QFont::DemiBold);
  title->setFont(headline);
  layout->addWidget(title);
  auto* about = new QLabel(
      tr("An archive holds your mail in compressed, tamper-evident storage with a signed audit chain."), startView_);
  about->setWordWrap(true);
  about->setFont(captionFont(about->font()));
  about->setForegroundRole(QPalette::PlaceholderText);
  layout->addWidget(about);
  auto* create = new QPushButton(sidebarSymbol("plus", style()), tr("New Archive…"), startView_);
  create->setObjectName(QStringLiteral("newArchive"));
  connect(create, &QPushButton::clicked, this, [this] { model_.setSheet(AppSheet::newArchive); });
  layout->addWidget(create);
  auto* open = new QPushButton(sidebarSymbol("folder", style()), tr("Open Archive…"), startView_);
  open->setObjectName(QStringLiteral("openArchive"));
  connect(open, &QPushButton::clicked, this, [this] {
    // Calling an empty std::function would throw, so without a chooser the button does nothing.
    if (chooseAndOpenArchive_) chooseAndOpenArchive_();
  });
  layout->addWidget(open);
  const std::vector<QString> recent = AppModel::recentArchives(model_.preferences());
  if (!recent.empty()) {
    auto* divider = new QFrame(startView_);
    divider->setFrameShape(QFrame::HLine);
    divider->setForegroundRole(QPalette::Mid);
    layout->addWidget(divider);
    auto* caption = new QLabel(tr("Recent"), startView_);
    QFont font = captionFont(caption->font());
    font.setWeight(QFont::DemiBold);
    caption->setFont(font);
    caption->setForegroundRole(QPalette::PlaceholderText);
    layout->addWidget(caption);
    for (const QString& path : recent) {
      auto* link = new QPushButton(AppModel::recentArchiveTitle(path), startView_);
      link->setObjectName(QStringLiteral("recentArchive"));
      link->setFlat(true);
      link->setCursor(Qt::PointingHandCursor);
      link->setToolTip(path);
      link->setStyleSheet(QStringLiteral("QPushButton { color: palette(link); text-align: left; padding: 0; }"));
      // The path is captured by value, as the list it comes from ends with this method while the
      // button lives on.
      connect(link, &QPushButton::clicked, this, [this, path] { model_.open(path); });
      layout->addWidget(link);
    }
  }
  // addStretch belongs to box layouts, hence the cast to the type the constructor installed. The
  // stretch takes the spare height and keeps the contents at the top.
  static_cast<QVBoxLayout*>(layout)->addStretch(1);
}

// A header is enabled but not selectable, so clicking it leaves the selection alone. Its entry in
// rows_ starts out blank; account sections replace it straight after this call.
QTreeWidgetItem* SidebarView::addSection(const QString& title) {
  auto* header = new QTreeWidgetItem(list_, QStringList{title});
  header->setFlags(Qt::ItemIsEnabled);
  QFont font = captionFont(list_->font());
  font.setWeight(QFont::DemiBold);
  header->setFont(0, font);
  header->setForeground(0, list_->palette().brush(QPalette::PlaceholderText));
  header->setExpanded(true);
  rows_.push_back({header, Row{}});
  return header;
}

// Whether the row can be selected follows from its having a selection. The flags are set before
// the row is moved into rows_, since it must not be read after that.
QTreeWidgetItem* SidebarView::addRow(QTreeWidgetItem* section, Row row, const QString& title, const QIcon& icon) {
  auto* item = new QTreeWidgetItem(section, QStringList{title});
  item->setIcon(0, icon);
  item->setFlags(row.selection ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::ItemIsEnabled);
  rows_.push_back({item, std::move(row)});
  return item;
}

// Digits of equal width keep the right-aligned numbers in column under one another. With attention
// set, the colour alone changes.
void SidebarView::setCount(QTreeWidgetItem* item, std::int64_t count, bool attention) {
  item->setText(1, formattedCount(count));
  item->setFont(1, withMonospacedDigits(captionFont(list_->font())));
  item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
  item->setForeground(1, attention ? QBrush(attentionColour()) : list_->palette().brush(QPalette::PlaceholderText));
}

// Order matters here: the old items and all that refers to them go first, then the sections are
// added from top to bottom, and the highlight and scroll position come last, when the rows exist.
void SidebarView::rebuildList() {
  const int scrolled = list_->verticalScrollBar()->value();
  // Clearing drops the selected item and can report a changed selection. The flag makes rowChosen
  // ignore that, since the user chose nothing.
  showingSelection_ = true;
  list_->clear();
  showingSelection_ = false;
  // The entries point to items that clear() has just deleted, so they must go before anything
  // looks a row up.
  rows_.clear();
  // The edit button went with its row. Were the id kept, hovering over the same folder again would
  // look like no change and bring no button.
  hoveredSmartFolder_.reset();
  // Rows refer to these three lists by index, so the lists are replaced together with the rows and
  // not when the model signals a change.
  smartFolders_ = model_.organisation().smartFolders();
  sections_ = model_.organisation().mailboxSections();
  tags_ = model_.organisation().tags();
  using Kind = SidebarSelection::Kind;
  const QStyle* look = style();

  QTreeWidgetItem* library = addSection(tr("Library"));
  addRow(library, {RowKind::library, SidebarSelection::plain(Kind::allMail)}, tr("All Mail"),
         sidebarSymbol("tray.full", look));
  addRow(library, {RowKind::library, SidebarSelection::plain(Kind::attachments)}, tr("With Attachments"),
         sidebarSymbol("paperclip", look));
  addRow(library, {RowKind::library, SidebarSelection::plain(Kind::senders)}, tr("Senders"),
         sidebarSymbol("person.2", look));
  addRow(library, {RowKind::library, SidebarSelection::plain(Kind::duplicateFiles)}, tr("Duplicate Files"),
         sidebarSymbol("doc.on.doc", look));

  const std::optional<Transient> transient = transientSelection();
  // Records what the list is about to show, for the selection handler to compare with what it
  // should show.
  transientShown_.reset();
  if (transient) {
    transientShown_ = transient->selection;
    QTreeWidgetItem* row = addRow(addSection(tr("Viewing")), {RowKind::transient, transient->selection},
                                  qtext(transient->title), sidebarSymbol(transient->icon, look));
    row->setToolTip(0, qtext(transient->title));
  }

  QTreeWidgetItem* smart = addSection(tr("Smart Folders"));
  const auto& counts = model_.organisation().smartFolderCounts();
  for (std::size_t index = 0; index < smartFolders_.size(); ++index) {
    const SmartFolder& folder = smartFolders_[index];
    QTreeWidgetItem* row = addRow(smart, {RowKind::smartFolder, SidebarSelection::smartFolder(folder.id),
                                          static_cast<int>(index)},
                                  qtext(folder.name), sidebarSymbol(folder.icon, look));
    const auto count = counts.find(folder.id);
    // A folder that has not been counted keeps an empty count column, which is different from
    // showing zero.
    if (count == counts.end()) continue;
    row->setText(1, qtext(OrganisationModel::countText(count->second)));
    row->setFont(1, withMonospacedDigits(captionFont(list_->font())));
    row->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    QColor colour = list_->palette().color(QPalette::PlaceholderText);
    // A stale count stays readable but fainter: the colour keeps 45 percent of the opacity it had.
    if (count->second.isStale) colour.setAlphaF(colour.alphaF() * 0.45);
    row->setForeground(1, colour);
    // At 44 seconds the tooltip says "just now", from 45 on a relative time. A negative age, after
    // the clock was set back, also reads "just now".
    const double age = Date::now().secondsSince1970 - count->second.computedAt.secondsSince1970;
    const QString moment = age < 45 ? tr("just now")
                                    : qtext(FormatterCache::shared().relative(count->second.computedAt));
    row->setToolTip(1, count->second.isStale ? tr("Counted %1; the archive has changed since").arg(moment)
                                             : tr("Counted %1").arg(moment));
  }
  QTreeWidgetItem* create = addRow(smart, {RowKind::newSmartFolder, std::nullopt},
                                   smartFolders_.empty() ? tr("New Smart Folder…") : tr("New…"),
                                   sidebarSymbol("plus.circle", look));
  create->setForeground(0, list_->palette().brush(QPalette::PlaceholderText));

  for (std::size_t index = 0; index < sections_.size(); ++index) {
    const OrganisationModel::MailboxSection& section = sections_[index];
    QTreeWidgetItem* header = addSection(qtext(section.account.name));
    // addSection has just put the header's entry last, so back() is that entry. This must happen
    // before the first mailbox is added. The index leads the context menu to its section.
    rows_.back().second = Row{RowKind::accountHeader, std::nullopt, static_cast<int>(index)};
    header->setIcon(0, smallSymbol(section.account.kind == "imap" ? "network" : "folder", 9, list_->iconSize(), look));
    header->setToolTip(0, qtext(section.account.name));
    setCount(header, section.messageCount);
    for (const FolderRow& folder : section.folders) {
      QTreeWidgetItem* row = addRow(header, {RowKind::mailbox, SidebarSelection::folder(folder.id),
                                             static_cast<int>(index)},
                                    qtext(folder.displayName()), sidebarSymbol(icon(folder), look));
      // The tree itself is flat: every mailbox is a direct child of the account header, and the
      // delegate draws the nesting from this number.
      row->setData(0, depthRole, static_cast<int>(folder.depth()));
      // Both texts go into one arg call, so a name that happens to contain "%2" is not taken for a
      // placeholder.
      row->setToolTip(0, tr("%1 › %2").arg(qtext(section.account.name), qtext(folder.path)));
      setCount(row, folder.messageCount);
    }
  }

  if (!model_.organisation().yearHistogram().empty()) {
    QTreeWidgetItem* years = addSection(tr("Years"));
    const auto& histogram = model_.organisation().yearHistogram();
    // Walked from the back, so the last entry of the histogram becomes the top row.
    for (auto entry = histogram.rbegin(); entry != histogram.rend(); ++entry)
      setCount(addRow(years, {RowKind::year, SidebarSelection::timeline(entry->year)}, QString::number(entry->year),
                      sidebarSymbol("calendar", look)),
               entry->count);
  }

  if (!tags_.empty()) {
    QTreeWidgetItem* tagSection = addSection(tr("Tags"));
    for (std::size_t index = 0; index < tags_.size(); ++index)
      setCount(addRow(tagSection, {RowKind::tag, SidebarSelection::tag(tags_[index].id), static_cast<int>(index)},
                      qtext(tags_[index].name), dot(tagColour(tags_[index].colour, palette()))),
               tags_[index].messageCount);
  }

  QTreeWidgetItem* compliance = addSection(tr("Compliance"));
  addRow(compliance, {RowKind::compliance, SidebarSelection::plain(Kind::compliance)}, tr("Dashboard"),
         sidebarSymbol("checkmark.shield", look));
  addRow(compliance, {RowKind::compliance, SidebarSelection::plain(Kind::auditLog)}, tr("Audit Log"),
         sidebarSymbol("list.bullet.rectangle", look));
  QTreeWidgetItem* holds = addRow(compliance, {RowKind::compliance, SidebarSelection::plain(Kind::holds)},
                                  tr("Legal Holds"), sidebarSymbol("hand.raised", look));
  // A hold counts until it has a release time: of three holds with one released, the row shows 2.
  // With none in force it shows no number at all.
  const auto inForce = std::count_if(model_.compliance().holds().begin(), model_.compliance().holds().end(),
                                     [](const LegalHold& hold) { return !hold.releasedAt; });
  if (inForce > 0) setCount(holds, inForce, true);
  addRow(compliance, {RowKind::compliance, SidebarSelection::plain(Kind::retention)}, tr("Retention"),
         sidebarSymbol("calendar.badge.clock", look));
  QTreeWidgetItem* accounts = addRow(compliance, {RowKind::compliance, SidebarSelection::plain(Kind::accounts)},
                                     tr("Accounts"), sidebarSymbol("at", look));
  if (!model_.accounts().expiredSignIns().empty())
    setCount(accounts, static_cast<std::int64_t>(model_.accounts().expiredSignIns().size()), true);

  // Items start out folded and the user can't open them, so without this the rows under the
  // headers would stay hidden.
  list_->expandAll();
  showModelSelection();
  // Comes after the highlight is set, because making a row current can scroll to it. The scroll
  // bar limits the value to its range if the list has become shorter.
  list_->verticalScrollBar()->setValue(scrolled);
}

// The flag stops rowChosen from writing the highlight back to the model as if the user had picked
// it. A selection without a row leaves nothing highlighted.
void SidebarView::showModelSelection() {
  showingSelection_ = true;
  QTreeWidgetItem* row = rowFor(model_.selection());
  if (row != nullptr) {
    list_->setCurrentItem(row);
  } else {
    list_->clearSelection();
  }
  showingSelection_ = false;
}

// Writing to the model here fires selectionChanged while the loop is still walking rows_. That
// works because the handler merely schedules a rebuild; one done at once would empty rows_ under
// the loop.
void SidebarView::rowChosen() {
  if (showingSelection_) return;
  const QList<QTreeWidgetItem*> chosen = list_->selectedItems();
  if (chosen.isEmpty()) return;
  for (const auto& [item, row] : rows_)
    if (item == chosen.front() && row.selection && *row.selection != model_.selection())
      model_.setSelection(*row.selection);
}

void SidebarView::answerSelection() {
  // A copy, because the operations below may change the model's selection while this one is still
  // in use.
  const SidebarSelection selection = model_.selection();
  // The model reports every write; only a change starts anything. What the operations below
  // select themselves (a contact's address lower-cased) is part of the same answer.
  if (selection == answered_ || answering_) {
    answered_ = selection;
    return;
  }
  // Both are set before the switch, since an operation that selects something calls back into this
  // method. The inner call then just records the new selection and returns, so no second load
  // starts.
  answered_ = selection;
  answering_ = true;
  using Kind = SidebarSelection::Kind;
  switch (selection.kind) {
    case Kind::contact:
      model_.organisation().showContact(selection.text);
      break;
    case Kind::compliance:
      // An existing report is kept, so coming back to the dashboard does not verify again.
      if (!model_.compliance().report()) model_.compliance().runVerification(false);
      break;
    case Kind::auditLog: model_.compliance().loadAuditLog(AuditLogView::limit); break;
    case Kind::retention: model_.compliance().reviewRetention(false); break;
    default: model_.search().reloadMessages(); break;
  }
  // Takes in whatever the operation selected, so that a later report of that same selection counts
  // as already answered.
  answered_ = model_.selection();
  answering_ = false;
}

bool SidebarView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == list_->viewport() && event->type() == QEvent::Leave) hoverSmartFolder(nullptr);
  // The event is only observed, never swallowed, so the list still handles it.
  return QWidget::eventFilter(watched, event);
}

// Puts an edit button in the count column of the smart folder under the pointer, and takes it from
// the previous one. A null item or another kind of row just removes it.
void SidebarView::hoverSmartFolder(QTreeWidgetItem* item) {
  std::optional<std::string> hovered;
  const SmartFolder* folder = nullptr;
  for (const auto& [candidate, row] : rows_)
    if (candidate == item && row.kind == RowKind::smartFolder) {
      folder = &smartFolders_[static_cast<std::size_t>(row.index)];
      hovered = folder->id;
    }
  // Entering the other column of the same row reports the item again; comparing ids keeps the
  // button in place instead of making a new one.
  if (hovered == hoveredSmartFolder_) return;
  if (hoveredSmartFolder_)
    if (QTreeWidgetItem* previous = rowFor(SidebarSelection::smartFolder(*hoveredSmartFolder_)))
      list_->removeItemWidget(previous, 1);
  hoveredSmartFolder_ = hovered;
  if (folder == nullptr) return;
  auto* edit = new QToolButton(list_);
  edit->setObjectName(QStringLiteral("editSmartFolder"));
  edit->setAutoRaise(true);
  edit->setIcon(sidebarSymbol("pencil", style()));
  edit->setToolTip(tr("Edit this smart folder"));
  // The folder is copied into the handler, as the pointer leads into smartFolders_, which a
  // rebuild replaces.
  connect(edit, &QToolButton::clicked, this,
          [this, chosen = *folder] { model_.organisation().editSmartFolder(chosen); });
  // The list takes ownership of the button, and removing the item widget or clearing the list
  // disposes of it.
  list_->setItemWidget(item, 1, edit);
}

// The reload is asked for outright because selecting what is already selected is taken as answered
// and loads nothing. The sheet comes last, when the selection it is opened for is in place.
void SidebarView::exportRows(const SidebarSelection& selection) {
  model_.setSelection(selection);
  model_.search().reloadMessages();
  model_.setSheet(AppSheet::exportMessages);
}

// Returns a new menu, or null where the row has none; the caller shows it and sees to its
// deletion. The index is used only for kinds whose rows were given one.
QMenu* SidebarView::contextMenuFor(QTreeWidgetItem* item) {
  for (const auto& [candidate, row] : rows_) {
    if (candidate != item) continue;
    const auto index = static_cast<std::size_t>(row.index);
    switch (row.kind) {
      case RowKind::accountHeader: return accountMenu(sections_[index]);
      case RowKind::mailbox:
        // A mailbox row's index names its account section, not the mailbox, so the folder is found
        // in that section by its id.
        for (const FolderRow& folder : sections_[index].folders)
          if (SidebarSelection::folder(folder.id) == row.selection)
            return mailboxMenu(folder, sections_[index].account);
        return nullptr;
      case RowKind::smartFolder: return smartFolderMenu(smartFolders_[index]);
      case RowKind::tag: return tagMenu(tags_[index]);
      default: return nullptr;
    }
  }
  return nullptr;
}

// The section lies in sections_, which a rebuild can replace while the menu is open. The actions
// therefore capture their own copies of the id, name or account, never the reference. The other
// menus do the same.
QMenu* SidebarView::accountMenu(const OrganisationModel::MailboxSection& section) {
  auto* menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("accountMenu"));
  const AccountRow account = section.account;
  menu->addAction(tr("Show All Mail from This Account"), this, [this, id = account.id] {
    model_.setSelection(SidebarSelection::account(id));
    model_.search().reloadMessages();
  });
  menu->addAction(tr("Export This Account…"), this,
                  [this, id = account.id] { exportRows(SidebarSelection::account(id)); });
  menu->addAction(tr("New Smart Folder from This Account…"), this,
                  [this, name = account.name] { model_.organisation().newSmartFolderSeededWithAccount(name); });
  menu->addSeparator();
  menu->addAction(tr("Rename Account…"), this, [this, account] { model_.accounts().beginRenameAccount(account); });
  menu->addSeparator();
  addNote(menu, tr("%1 messages in %2 mailboxes")
                    .arg(formattedCount(section.messageCount),
                         formattedCount(static_cast<std::int64_t>(section.folders.size()))));
  return menu;
}

QMenu* SidebarView::mailboxMenu(const FolderRow& folder, const AccountRow& account) {
  auto* menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("mailboxMenu"));
  menu->addAction(tr("Export This Mailbox…"), this,
                  [this, id = folder.id] { exportRows(SidebarSelection::folder(id)); });
  menu->addAction(tr("Copy Mailbox Path"), this,
                  [this, path = qtext(folder.path)] { model_.copyToPasteboard(path, path); });
  menu->addSeparator();
  addNote(menu, tr("%1 › %2").arg(qtext(account.name), qtext(folder.path)));
  addNote(menu, countedText("%1 message", VB_TRANSLATE_N("Vellumbox", "%1 messages"), folder.messageCount));
  return menu;
}

QMenu* SidebarView::smartFolderMenu(const SmartFolder& folder) {
  auto* menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("smartFolderMenu"));
  menu->addAction(tr("Edit…"), this, [this, folder] { model_.organisation().editSmartFolder(folder); });
  menu->addAction(tr("Update Count"), this, [this, folder] { model_.organisation().refreshSmartFolderCount(folder); });
  menu->addSeparator();
  menu->addAction(tr("Duplicate"), this, [this, folder] { model_.organisation().duplicateSmartFolder(folder); });
  menu->addAction(tr("Export These Messages…"), this,
                  [this, id = folder.id] { exportRows(SidebarSelection::smartFolder(id)); });
  menu->addAction(tr("Copy Rules"), this, [this, folder] {
    model_.copyToPasteboard(qtext(filtertext::described(folder.filter)), qtext(folder.name));
  });
  menu->addSeparator();
  QAction* remove =
      menu->addAction(tr("Delete"), this, [this, folder] { model_.organisation().deleteSmartFolder(folder); });
  remove->setObjectName(QStringLiteral("deleteSmartFolder"));
  menu->addSeparator();
  addNote(menu, qtext(filtertext::described(folder.filter)));
  const auto& counts = model_.organisation().smartFolderCounts();
  // A folder without a count gets no note on its number of messages.
  if (const auto count = counts.find(folder.id); count != counts.end()) {
    const QString amount =
        count->second.count == 1
            ? tr("One message")
            : tr("%1 messages", nullptr, static_cast<int>(std::min<std::int64_t>(count->second.count, INT_MAX)))
                  .arg(qtext(OrganisationModel::countText(count->second)));
    addNote(menu, amount + (count->second.isStale ? tr(" — count is out of date") : QString()));
  }
  return menu;
}

QMenu* SidebarView::tagMenu(const ArchiveTag& tag) {
  auto* menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("tagMenu"));
  menu->addAction(tr("Rename…"), this, [this, tag] { model_.organisation().beginRenameTag(tag); });
  menu->addAction(tr("New Smart Folder from This Tag…"), this,
                  [this, name = tag.name] { model_.organisation().newSmartFolderSeededWithTag(name); });
  menu->addSeparator();
  // Hands the tag to setConfirmDeleteTag, where the smart folder menu calls its delete directly.
  QAction* remove =
      menu->addAction(tr("Delete Tag"), this, [this, tag] { model_.organisation().setConfirmDeleteTag(tag); });
  remove->setObjectName(QStringLiteral("deleteTag"));
  return menu;
}

}  // namespace vb
