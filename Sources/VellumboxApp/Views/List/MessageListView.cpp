/*
 * Shows the loaded messages in a list below a header with title, result count and search notes,
 * and lets them be selected, dragged and opened in a context menu. The window's set of selected
 * ids is the authority and can include messages that are not loaded; the list mirrors it in its
 * selection model and writes the user's changes back, with syncing_ stopping each direction from
 * setting off the other. Around a reset the list remembers and restores its scroll position. The
 * surrounding view recomputes its header and visible page in one refresh() whenever a model
 * reports a change.
 */
#include "VellumboxApp/Views/List/MessageListView.h"

#include <QContextMenuEvent>
#include <QDrag>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <unordered_set>
#include <utility>

#include "VellumboxApp/Model/DragExport.h"
#include "VellumboxApp/Model/ExportModel.h"
#include "VellumboxApp/Model/OrganisationModel.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Model/SearchModel.h"
#include "VellumboxApp/Support/Formatting.h"
#include "VellumboxApp/Support/SearchIndexTexts.h"
#include "VellumboxApp/Views/Common/DragShadow.h"
#include "VellumboxApp/Views/Compliance/ComplianceParts.h"
#include "VellumboxApp/Views/List/MessageContextMenu.h"
#include "VellumboxApp/Views/List/MessageListModel.h"
#include "VellumboxApp/Views/List/MessageRowDelegate.h"
#include "VellumboxApp/Views/Sheets/SheetForms.h"

namespace vb {

// Draws one card, or for a badge of two or more a tilted second card behind it and the count in a
// disc. Measures are in logical units: at scale 2 the pixmap has 208 × 160 pixels, but the painter
// still works in 104 × 80.
QPixmap messageDragPicture(std::optional<std::int64_t> badge, qreal scale) {
  QPixmap picture(QSize(104, 80) * scale);
  picture.setDevicePixelRatio(scale);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  // Paints a 64 × 40 card at its own origin and lets the transform place it. save() and restore()
  // keep the transform and opacity of one card from reaching the next thing drawn.
  const auto card = [&](const QTransform& place, qreal opacity, bool shadow) {
    painter.save();
    painter.setTransform(place);
    painter.setOpacity(opacity);
    if (shadow) paintDragShadow(painter, QRectF(0, 0, 64, 40), 2, 4, 0.18, 2);
    painter.setPen(QPen(QColor(0, 0, 0, 31), 1));
    painter.setBrush(Qt::white);
    // The half-unit inset centres the one-unit outline on whole units, so it stays within the 64 ×
    // 40 area.
    painter.drawRoundedRect(QRectF(0.5, 0.5, 63, 39), 2, 2);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgbF(0.58f, 0.73f, 0.88f));
    painter.drawRoundedRect(QRectF(64 - 5 - 11, 4, 11, 12), 1, 1);
    painter.setBrush(QColor(0, 0, 0, 51));
    const qreal widths[] = {22, 16, 28, 19};
    const qreal tops[] = {5, 8.5, 30, 33.5};
    for (int line = 0; line < 4; ++line) painter.drawRoundedRect(QRectF(5, tops[line], widths[line], 1.5), 0.75, 0.75);
    painter.restore();
  };
  const bool several = badge && *badge >= 2;
  if (several) {
    QTransform back;
    // Read from the last call to the first: the card's centre (32, 20) is moved to the origin,
    // turned there by 9 degrees counter-clockwise, and placed at (49, 25). That is 7 to the right
    // of and 5 above the centre of the front card, (42, 30). Without the last translation it would
    // turn about its corner.
    back.translate(10 + 32 + 7, 10 + 20 - 5);
    back.rotate(-9);
    back.translate(-32, -20);
    card(back, 0.85, false);
  }
  // Painted after the back card so that it covers it.
  card(QTransform::fromTranslate(10, 10), 1.0, true);
  if (several) {
    const QString count = QString::number(*badge);
    QFont font;
    font.setPixelSize(12);
    font.setWeight(QFont::DemiBold);
    painter.setFont(font);
    // At the minimum width of 21 the disc is a circle, since it is also 21 high with a radius of
    // 10.5. From 100 on, 8 units are added to the text's width, so a text 24 wide gets a disc of
    // 32.
    const int width = std::max(21, QFontMetrics(font).horizontalAdvance(count) + (*badge > 99 ? 8 : 0));
    const QRectF disc(2, 2, width, 21);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgbF(0.94f, 0.33f, 0.29f));
    painter.drawRoundedRect(disc, 10.5, 10.5);
    painter.setPen(Qt::white);
    painter.drawText(disc, Qt::AlignCenter, count);
  }
  return picture;
}

MessageList::MessageList(const MessageActionModels& models, QWidget* parent)
    : QListView(parent), models_(models), model_(models.search) {
  setObjectName(QStringLiteral("messageList"));
  rows_ = new MessageListModel(model_, this);
  delegate_ = new MessageRowDelegate(model_, this);
  setModel(rows_);
  setItemDelegate(delegate_);
  // Lets Qt measure one row and take that size for the whole list, so the delegate has to give all
  // rows the same height.
  setUniformItemSizes(true);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setDragEnabled(true);
  setDragDropMode(QAbstractItemView::DragOnly);
  setDefaultDropAction(Qt::CopyAction);
  // restorePlace() adds pixel distances to the scroll bar's value, which is right only while the
  // bar counts pixels.
  setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  setFrameShape(QFrame::NoFrame);
  setMouseTracking(true);
  setAccessibleName(tr("Messages"));
  // Has to come after setModel(), which gives the view a new selection model; a connection made
  // earlier would listen to the old one.
  connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { takeViewSelection(); });
  connect(rows_, &QAbstractItemModel::modelAboutToBeReset, this, [this] { rememberPlace(); });
  // The order matters: the scroll position is restored first, so that the request for more rows
  // looks at the rows really in view. The reset has emptied the view's selection, which is put
  // back from the window's ids.
  connect(rows_, &QAbstractItemModel::modelReset, this, [this] {
    restorePlace();
    showModelSelection();
    askForRowsInView();
  });
  // New rows may belong to messages that were selected before they were loaded, so the selection
  // is shown again. Asking once more covers a page too short to fill the viewport.
  connect(rows_, &QAbstractItemModel::rowsInserted, this, [this] {
    showModelSelection();
    askForRowsInView();
  });
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { askForRowsInView(); });
  connect(&model_.window(), &WindowContext::selectedMessageIDsChanged, this, [this] { showModelSelection(); });
  // Scrolls only when the newly shown message is among the loaded rows; otherwise the list stays
  // where it is.
  connect(&model_.window(), &WindowContext::selectedMessageIDChanged, this, [this] {
    if (const std::optional<std::int64_t> shown = model_.window().selectedMessageID()) {
      const int row = rows_->rowOf(*shown);
      if (row >= 0) scrollTo(rows_->index(row));
    }
  });
  showModelSelection();
}

void MessageList::askForRowsInView() {
  if (rows_->rowCount() == 0) return;
  // Only the rows nearest the end can ask for a page: the lowest row in view stands for all.
  QModelIndex lowest = indexAt(QPoint(1, viewport()->height() - 1));
  // No row lies at the bottom edge when the list is shorter than the viewport; the last row then
  // stands in.
  if (!lowest.isValid()) lowest = rows_->index(rows_->rowCount() - 1);
  if (const MessageRow* row = rows_->message(lowest.row())) model_.loadMoreIfNeeded(*row);
}

void MessageList::keyPressEvent(QKeyEvent* event) {
  if (!event->matches(QKeySequence::SelectAll)) return QListView::keyPressEvent(event);
  // The loaded rows at once; the rest of the list's messages when their ids are read. The
  // message being read stays in the reading pane, and the list where it is.
  selectAll();
  // Must follow selectAll(), which by way of takeViewSelection() sets the window's selection to
  // the loaded rows only and would cut a wider one back to them.
  model_.selectEveryMessage();
}

void MessageList::resizeEvent(QResizeEvent* event) {
  QListView::resizeEvent(event);
  // A taller viewport can reveal rows without moving the scroll bar, so valueChanged alone would
  // miss them.
  askForRowsInView();
}

// Runs just before a reset, when the loaded rows are already the new ones. The top row is
// therefore looked up with idAt(), which still knows the old list. If the place is not to be kept,
// or the list is empty, no id is stored and restorePlace() does nothing.
void MessageList::rememberPlace() {
  topRow_.reset();
  if (!model_.keepingPlace()) return;
  const QModelIndex top = indexAt(QPoint(1, 1));
  topRow_ = rows_->idAt(top.row());
  if (topRow_) topRowOffset_ = visualRect(top).top();
}

// Puts the remembered message back at the same height. If its top was at -12 before, and after the
// reset it lies at 400 with the bar at 0, the bar goes to 0 + 400 + 12 = 412 and the row is at -12
// again. The exchange clears the id, so a place is used once; a message no longer listed leaves
// the position alone.
void MessageList::restorePlace() {
  const std::optional<std::int64_t> top = std::exchange(topRow_, std::nullopt);
  if (!top) return;
  const int row = rows_->rowOf(*top);
  if (row < 0) return;
  // The layout is otherwise done later, and both the row's rectangle and the bar's range depend on
  // it.
  doItemsLayout();
  verticalScrollBar()->setValue(verticalScrollBar()->value() + visualRect(rows_->index(row)).top() - topRowOffset_);
}

// Copies the window's selection into the view. The guard is needed because select() emits
// selectionChanged: takeViewSelection() would then write back only the loaded rows, and selected
// messages that are not loaded would be lost.
void MessageList::showModelSelection() {
  if (syncing_) return;
  syncing_ = true;
  const std::set<std::int64_t>& wanted = model_.window().selectedMessageIDs();
  QItemSelection selection;
  const int count = rows_->rowCount();
  for (int row = 0; row < count && !wanted.empty(); ++row)
    if (const MessageRow* message = rows_->message(row); message && wanted.count(message->id))
      selection.select(rows_->index(row), rows_->index(row));
  // One call replaces the old selection as a whole; an empty one clears it.
  selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
  if (const std::optional<std::int64_t> shown = model_.window().selectedMessageID()) {
    const int row = rows_->rowOf(*shown);
    // Scrolling to a newly shown message is the selection's own doing (selectedMessageID):
    // putting the current row back after a reload leaves the list where its user scrolled it.
    const bool scrolls = hasAutoScroll();
    setAutoScroll(false);
    // NoUpdate moves the current row without touching the selection just set.
    if (row >= 0) selectionModel()->setCurrentIndex(rows_->index(row), QItemSelectionModel::NoUpdate);
    setAutoScroll(scrolls);
  }
  syncing_ = false;
}

// Takes the user's selection over into the window. Only loaded rows can be part of it, so it
// replaces a selection that also held messages not loaded.
void MessageList::takeViewSelection() {
  if (syncing_) return;
  std::set<std::int64_t> ids;
  for (const QModelIndex& index : selectionModel()->selectedIndexes())
    if (const MessageRow* message = rows_->message(index.row())) ids.insert(message->id);
  if (ids == model_.window().selectedMessageIDs()) return;
  // Setting the ids makes the window announce the change, and the flag keeps showModelSelection()
  // from rebuilding the selection the user is just making.
  syncing_ = true;
  model_.window().setSelectedMessageIDs(std::move(ids));
  syncing_ = false;
}

DragExport& MessageList::dragExport() {
  // One folder per window, removed with the window.
  return DragExport::of(window());
}

// Gives null for a row outside the list. When the pressed row is part of a selection, the ids of
// targets without a loaded row are passed beside the rows.
QMimeData* MessageList::dragData(int row) {
  const MessageRow* pressed = rows_->message(row);
  if (!pressed) return nullptr;
  // The whole selection, also its messages the list has not loaded.
  SearchModel::LoadedRows targets = model_.loadedRows(model_.contextTargets(*pressed));
  return models_.exports.dragData(dragExport(), targets.rows, targets.unloaded);
}

void MessageList::startDrag(Qt::DropActions) {
  const QModelIndex pressed = currentIndex();
  const MessageRow* message = rows_->message(pressed.row());
  if (!message) return;
  // A copy, because the pointer leads into the search model's list and the row is needed again for
  // the badge after the drag data has been built.
  const MessageRow row = *message;
  QMimeData* data = dragData(pressed.row());
  if (!data) return;
  QPointer<QDrag> drag = new QDrag(this);
  // The drag takes ownership of the data.
  drag->setMimeData(data);
  const std::optional<std::int64_t> badge = model_.dragBadge(row);
  drag->setPixmap(messageDragPicture(badge, devicePixelRatioF()));
  // In logical units like the picture: the pointer holds the front card 10 units in from its top
  // left corner.
  drag->setHotSpot(QPoint(20, 20));
  // Copying is the only action offered, so a drop never asks the list to remove rows.
  drag->exec(Qt::CopyAction, Qt::CopyAction);
}

QMenu* MessageList::contextMenuFor(int row) {
  const MessageRow* message = rows_->message(row);
  if (!message) return nullptr;
  auto* menu = new MessageContextMenu(models_, *message, this);
  // popup() returns while the menu is still open, so nobody is left to delete it; it deletes
  // itself on closing.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  return menu;
}

void MessageList::contextMenuEvent(QContextMenuEvent* event) {
  const QModelIndex index = indexAt(event->pos());
  // A click below the last row gives an invalid index with row -1, for which there is no menu.
  if (QMenu* menu = contextMenuFor(index.row())) menu->popup(event->globalPos());
}

MessageListView::MessageListView(const MessageActionModels& models, QWidget* parent)
    : QWidget(parent), models_(models), model_(models.search) {
  setObjectName(QStringLiteral("MessageListView"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  header_ = new QWidget(this);
  header_->setObjectName(QStringLiteral("resultHeader"));
  auto* bar = new QHBoxLayout(header_);
  bar->setContentsMargins(12, 8, 12, 8);
  bar->setSpacing(8);
  title_ = new QLabel(header_);
  title_->setObjectName(QStringLiteral("headline"));
  title_->setTextFormat(Qt::PlainText);
  QFont headlineFont = title_->font();
  headlineFont.setPointSizeF(headlineFont.pointSizeF() * 0.92);
  headlineFont.setWeight(QFont::DemiBold);
  title_->setFont(headlineFont);
  bar->addWidget(title_, 1);
  // What the search's words could not find, beside the count it qualifies.
  indexGap_ = new QLabel(header_);
  indexGap_->setObjectName(QStringLiteral("searchIndexGap"));
  auto* fullTextWords = new QLabel(tr("full text"));
  const QFont smaller = styledFont(fullTextWords->font(), TextStyle::caption2);
  fullTextWords->setFont(smaller);
  fullText_ = ledBySymbol("text.magnifyingglass", fullTextWords, palette().color(QPalette::PlaceholderText),
                          QFontMetrics(smaller).height() - 2, header_);
  fullText_->layout()->setSpacing(3);
  fullText_->setObjectName(QStringLiteral("fullTextMarker"));
  fullText_->setToolTip(qtext(searchindextext::fullTextReach()));
  indexGap_->setFont(smaller);
  colourText(indexGap_, statuscolour::orange);
  bar->addWidget(indexGap_);
  bar->addWidget(fullText_);
  result_ = new QLabel(header_);
  result_->setObjectName(QStringLiteral("resultText"));
  result_->setFont(withMonospacedDigits(styledFont(result_->font(), TextStyle::caption)));
  result_->setForegroundRole(QPalette::PlaceholderText);
  bar->addWidget(result_);
  column->addWidget(header_);
  auto* line = new QFrame(this);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Plain);
  line->setForegroundRole(QPalette::Mid);
  divider_ = line;
  column->addWidget(divider_);

  body_ = new QStackedWidget(this);
  list_ = new MessageList(models_, body_);
  nothing_ = new QLabel(tr("Nothing matches this view."), body_);
  nothing_->setObjectName(QStringLiteral("emptyState"));
  nothing_->setAlignment(Qt::AlignCenter);
  nothing_->setFont(styledFont(nothing_->font(), TextStyle::callout));
  nothing_->setForegroundRole(QPalette::PlaceholderText);
  auto* blank = new QWidget(body_);
  blank->setObjectName(QStringLiteral("blank"));
  // The order of these three calls fixes the page numbers refresh() uses: 0 the list, 1 the
  // "nothing matches" text, 2 the blank page.
  body_->addWidget(list_);
  body_->addWidget(nothing_);
  body_->addWidget(blank);
  column->addWidget(body_, 1);
  setFocusProxy(list_);

  // refresh() reads its whole state from the models each time, so the signals may arrive in any
  // order and need no handler of their own.
  for (auto change : {&WindowContext::archiveChanged, &WindowContext::selectionChanged})
    connect(&model_.window(), change, this, [this] { refresh(); });
  for (auto change : {&OrganisationModel::statsChanged, &OrganisationModel::foldersChanged})
    connect(&models_.organisation, change, this, [this] { refresh(); });
  for (auto change : {&SearchModel::messagesChanged, &SearchModel::totalMatchesChanged,
                      &SearchModel::totalIsExactChanged, &SearchModel::searchElapsedChanged,
                      &SearchModel::usedFullTextChanged, &SearchModel::indexGapChanged})
    connect(&model_, change, this, [this] { refresh(); });
  connect(&models_.organisation, &OrganisationModel::contactSummaryChanged, this, [this] { refresh(); });
  refresh();
}

// The view owns the header and deletes it when another is set. Do not pass the header it already
// holds, as that one is deleted first.
void MessageListView::setContactHeader(QWidget* header) {
  delete contactHeader_;
  delete contactDivider_;
  contactHeader_ = header;
  auto* line = new QFrame(this);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Plain);
  line->setForegroundRole(QPalette::Mid);
  contactDivider_ = line;
  auto* column = static_cast<QVBoxLayout*>(layout());
  // Both go in at position 0, so the one inserted last, the header, ends up above its divider.
  column->insertWidget(0, contactDivider_);
  column->insertWidget(0, contactHeader_);
  refresh();
}

QString MessageListView::headline() const {
  const SidebarSelection& selection = model_.window().selection();
  using Kind = SidebarSelection::Kind;
  switch (selection.kind) {
    case Kind::folder:
      // A folder that is not in the list, for example before the folders have been read, is titled
      // "Mailbox"; foldersChanged brings a refresh with the path.
      for (const FolderRow& folder : models_.organisation.folders())
        if (folder.id == selection.number) return qtext(folder.path);
      return tr("Mailbox");
    case Kind::contact: return qtext(selection.text);
    case Kind::timeline: return QString::number(selection.number);
    case Kind::allMail: return tr("All Mail");
    case Kind::attachments: return tr("With Attachments");
    default: return tr("Messages");
  }
}

// The elapsed time is in seconds and shown in whole milliseconds; a plus sign marks a total that
// may still grow. 120 matches, not exact, after 0.0347 s read "120+ · 35 ms".
QString MessageListView::resultText() const {
  return tr("%1%2 · %3 ms")
      .arg(qtext(FormatterCache::shared().count(model_.totalMatches())),
           model_.totalIsExact() ? QString() : QStringLiteral("+"),
           QString::number(model_.searchElapsed() * 1000, 'f', 0));
}

void MessageListView::refresh() {
  // The statistics of a large archive arrive after its first page: until then their count
  // is 0, and a list that has rows is not the list of an empty archive.
  const bool emptyArchive = model_.window().hasArchive() && models_.organisation.stats().messages == 0 && model_.messages().empty();
  header_->setVisible(!emptyArchive);
  if (contactHeader_) {
    // The contact header needs a contact selected in the sidebar and a summary already read; until
    // the summary arrives it stays hidden along with its divider.
    const bool contact = !emptyArchive && model_.window().selection().kind == SidebarSelection::Kind::contact &&
                         models_.organisation.contactSummary().has_value();
    contactHeader_->setVisible(contact);
    contactDivider_->setVisible(contact);
  }
  divider_->setVisible(!emptyArchive);
  title_->setText(headline());
  fullText_->setVisible(model_.usedFullText());
  indexGap_->setText(qtext(searchindextext::aside(model_.indexGap())));
  indexGap_->setToolTip(qtext(searchindextext::notice(model_.indexGap()).value_or(std::string())));
  indexGap_->setVisible(model_.indexGap() != SearchIndexGap::none);
  result_->setText(resultText());
  // The blank page is for an empty archive, or no archive and no rows. An archive with messages
  // but no rows for this view shows "Nothing matches this view."; as soon as there are rows, the
  // list is shown.
  if (emptyArchive || (model_.messages().empty() && !model_.window().hasArchive()))
    body_->setCurrentIndex(2);
  else
    body_->setCurrentIndex(model_.messages().empty() ? 1 : 0);
}

}  // namespace vb
