/*
 * Shows the journal entries held by the model as a filtered, searchable list and tells the model
 * which one is chosen. Filter, search text and entries live in the model: the controls here write
 * to it and ask for a load, and its change signal resets AuditEntryRows, which hands rows to the
 * list in pages. That reset then leads to entriesReloaded, which updates the count and marks the
 * chosen entry again by its number, since row positions do not outlast a load. AuditRowDelegate
 * measures and paints the rows straight from the entries, and its two methods must agree on every
 * distance.
 */
#include "VellumboxApp/Views/Compliance/AuditLogView.h"

#include <QAction>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPainter>
#include <QTextLayout>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "VellumboxApp/Model/ComplianceModel.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Support/AuditActionPresentation.h"
#include "VellumboxApp/Support/ComplianceTexts.h"
#include "VellumboxApp/Support/Formatting.h"
#include "VellumboxApp/Views/Compliance/ComplianceParts.h"
#include "VellumboxApp/Views/Sheets/SheetForms.h"
#include "VellumboxApp/Views/Window/SidebarSymbols.h"

namespace vb {

namespace {

// Both sizeHint and paint build on these widths, so a change here moves the measured and the drawn
// row together. The other gaps are written out in each method and have to be changed in both.
constexpr int symbolWidth = 18;
constexpr int rowMargin = 4;

std::string_view categorySymbol(AuditActionCategory category) {
  switch (category) {
    case AuditActionCategory::mail: return "envelope";
    case AuditActionCategory::compliance: return "checkmark.shield";
    case AuditActionCategory::organisation: return "folder.badge.gearshape";
    case AuditActionCategory::integrity: return "seal";
  }
  return "seal";
}

// A filter holding neither a category nor an action stands for everything and gets the same icon
// as the first item of the filter menu.
std::string_view filterSymbol(const AuditFilter& filter) {
  if (const auto* category = std::get_if<AuditActionCategory>(&filter.value)) return categorySymbol(*category);
  if (const auto* action = std::get_if<AuditAction>(&filter.value)) return symbol(*action);
  return "line.3.horizontal.decrease.circle";
}

// The line heights are kept beside the fonts because sizeHint adds them up for each row; a
// labelLine of 0 means the set has not been made yet.
struct RowFonts {
  QFont base, label, small, mono;
  int labelLine = 0, smallLine = 0, monoLine = 0;
};

// The fonts of a row for the view's font, made once: every row of every frame asks.
const RowFonts& rowFonts(const QFont& base) {
  // One set is shared by all callers and rebuilt in place when the font differs, so a returned
  // reference must not be kept across a call with another font.
  static RowFonts fonts;
  if (fonts.labelLine == 0 || fonts.base != base) {
    fonts.base = base;
    fonts.label = styledFont(base, TextStyle::callout, QFont::Medium);
    fonts.small = styledFont(base, TextStyle::caption2);
    fonts.mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fonts.mono.setPointSizeF(fonts.small.pointSizeF());
    fonts.labelLine = QFontMetrics(fonts.label).lineSpacing();
    fonts.smallLine = QFontMetrics(fonts.small).lineSpacing();
    fonts.monoLine = QFontMetrics(fonts.mono).lineSpacing();
  }
  return fonts;
}

// `text` broken over at most `lines` lines of `width`, at word boundaries where it can,
// the last line elided.
QStringList brokenLines(const QString& text, const QFont& font, int width, int lines) {
  // With two lines allowed, a text whose first line ends after 18 characters gives those 18 as the
  // first piece and everything from position 18, elided, as the second. With one line allowed the
  // loop does not run and the whole text is elided. An empty text gives an empty list.
  QStringList broken;
  QTextLayout layout(text, font);
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  layout.beginLayout();
  int start = 0;
  while (broken.size() + 1 < lines && start < text.size()) {
    QTextLine line = layout.createLine();
    if (!line.isValid()) break;
    line.setLineWidth(width);
    // The rest fits on this line, so start is left where it is and the elision below adds the
    // text. Adding it here as well would show it twice.
    if (line.textStart() + line.textLength() >= text.size()) break;
    broken << text.mid(line.textStart(), line.textLength());
    start = line.textStart() + line.textLength();
  }
  layout.endLayout();
  if (start < text.size()) broken << QFontMetrics(font).elidedText(text.mid(start), Qt::ElideRight, width);
  return broken;
}

}  // namespace

// Keeps only a reference to the model and no copy of the entries, so the model has to outlive the
// rows.
AuditEntryRows::AuditEntryRows(ComplianceModel& model, QObject* parent) : QAbstractListModel(parent), model_(model) {
  connect(&model_, &ComplianceModel::auditEntriesChanged, this, &AuditEntryRows::reset);
  reset();
}

void AuditEntryRows::reset() {
  beginResetModel();
  // Starts again with one page: of 250 entries 100 rows are handed out, and scrolling brings 200
  // and then 250.
  shown_ = std::min<int>(pageSize, static_cast<int>(model_.auditEntries().size()));
  endResetModel();
}

// A flat list: only the invalid root index has rows, and an entry has no children.
int AuditEntryRows::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : shown_; }

QVariant AuditEntryRows::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= shown_) return {};
  const AuditEntry& shown = entry(index.row());
  // The delegate paints from the entry itself; this text serves screen readers and the list's
  // search by typing.
  if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) return qtext(label(shown.action));
  if (role == entryRole) return QVariant::fromValue(shown.seq);
  return {};
}

bool AuditEntryRows::canFetchMore(const QModelIndex& parent) const {
  return !parent.isValid() && shown_ < static_cast<int>(model_.auditEntries().size());
}

void AuditEntryRows::fetchMore(const QModelIndex& parent) {
  if (!canFetchMore(parent)) return;
  // With 250 entries and 200 handed out this gives 50, announced as rows 200 to 249. The check
  // above ensures at least one, so the range is never empty. The count has to change between the
  // begin and end calls, as the view expects.
  const int more = std::min<int>(pageSize, static_cast<int>(model_.auditEntries().size()) - shown_);
  beginInsertRows({}, shown_, shown_ + more - 1);
  shown_ += more;
  endInsertRows();
}

// The row is not checked and must lie within the model's entries. The result refers to the model's
// own element, so copy it if it has to last beyond a reload.
const AuditEntry& AuditEntryRows::entry(int row) const { return model_.auditEntries()[static_cast<std::size_t>(row)]; }

// Looks only through the rows handed out so far. A result of -1 can also mean the entry is on a
// later page, which is why callers fetch more pages and ask again.
int AuditEntryRows::rowOf(std::int64_t seq) const {
  for (int row = 0; row < shown_; ++row)
    if (entry(row).seq == seq) return row;
  return -1;
}

// The width rows are drawn in: the list's, whatever width the option carries.
int AuditRowDelegate::rowWidth(const QStyleOptionViewItem& option) const {
  // The list is this delegate's parent, set when the view creates it; with any other parent the
  // option's rectangle decides.
  const auto* view = qobject_cast<const QAbstractItemView*>(parent());
  return view ? view->viewport()->width() : option.rect.width();
}

QSize AuditRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  // The cast is unchecked, here and in paint: the delegate works only on a list whose model is
  // AuditEntryRows itself, not a proxy around it.
  const auto* rows = static_cast<const AuditEntryRows*>(index.model());
  const AuditEntry& entry = rows->entry(index.row());
  const RowFonts& fonts = rowFonts(option.font);
  // Adds up the same steps paint takes downwards. With a label line of 16 and other lines of 13, a
  // plain row needs 16 + 2 + 13 and 8 of margins, 39 in all; a subject adds 15 and two lines of
  // details 28, which makes 82.
  int height = fonts.labelLine + 2 + fonts.smallLine;
  if (entry.subject && !entry.subject->empty()) height += 2 + fonts.monoLine;
  if (!entry.details.empty()) {
    // Two lines at most, one when the summary fits.
    const int width = std::max(rowWidth(option), 300) - symbolWidth - 10 - 2 * rowMargin - 8;
    const bool fits = QFontMetrics(fonts.small).horizontalAdvance(qtext(auditentrytext::summary(entry.details))) <= width;
    height += 2 + (fits ? 1 : 2) * fonts.smallLine;
  }
  // No wider than the list: a row as wide as the last one laid out grew past the
  // viewport once the vertical scroll bar took its room, and the list scrolled sideways.
  return {1, height + 2 * rowMargin};
}

void AuditRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QStyleOptionViewItem background = option;
  initStyleOption(&background, index);
  // initStyleOption has filled in the action's label from the model. It is cleared so the style
  // draws just the background and the selection, and the text is not painted twice.
  background.text.clear();
  const QWidget* widget = option.widget;
  widget->style()->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);

  const auto* rows = static_cast<const AuditEntryRows*>(index.model());
  const AuditEntry& entry = rows->entry(index.row());
  const RowFonts& fonts = rowFonts(option.font);
  const bool selected = option.state & QStyle::State_Selected;
  const QPalette& palette = option.palette;
  const QColor primary = palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
  // The two fainter colours are the primary one with less opacity, so they follow the switch to
  // the highlight colour in a selected row.
  QColor secondary = primary;
  secondary.setAlphaF(0.65f);
  QColor tertiary = primary;
  tertiary.setAlphaF(0.45f);

  painter->save();
  // Takes 8 from each side, and the symbol column with its gap takes 28 more: a row 400 wide
  // leaves 356 for text, the width sizeHint tests the details against.
  const QRect area = option.rect.adjusted(rowMargin + 4, rowMargin, -rowMargin - 4, -rowMargin);
  const QPixmap icon = tintedSymbol(symbol(entry.action), tintColour(tint(entry.action), widget), 14, widget);
  painter->drawPixmap(area.left() + (symbolWidth - 14) / 2, area.top() + 2, icon);

  QRect text = area.adjusted(symbolWidth + 10, 0, 0, 0);
  // Draws a text below what is already there and moves the top of the free area down by its lines
  // and a gap of 2. The order of the calls is therefore the order on screen.
  const auto line = [&](const QFont& font, const QColor& colour, const QString& shown, int lines) {
    const int spacing = QFontMetrics(font).lineSpacing();
    painter->setFont(font);
    painter->setPen(colour);
    for (const QString& piece : brokenLines(shown, font, text.width(), lines)) {
      // Unclipped: an underscore of a stored key lies below the line's box in small fonts.
      painter->drawText(QRect(text.left(), text.top(), text.width(), spacing),
                        Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, piece);
      text.setTop(text.top() + spacing);
    }
    text.setTop(text.top() + 2);
  };

  const QFontMetrics labelMetrics(fonts.label);
  const QString number = QStringLiteral("#") + QString::number(entry.seq);
  painter->setFont(fonts.small);
  painter->setPen(secondary);
  // The number is measured first and always drawn whole; the label is elided to what remains. With
  // 356 of text width and a number 30 wide, the label gets 318.
  const int numberWidth = QFontMetrics(fonts.small).horizontalAdvance(number);
  painter->drawText(QRect(text.right() - numberWidth, text.top(), numberWidth, labelMetrics.lineSpacing()),
                    Qt::AlignRight | Qt::AlignVCenter, number);
  painter->setFont(fonts.label);
  painter->setPen(primary);
  painter->drawText(QRect(text.left(), text.top(), text.width() - numberWidth - 8, labelMetrics.lineSpacing()),
                    Qt::AlignLeft | Qt::AlignVCenter,
                    labelMetrics.elidedText(qtext(label(entry.action)), Qt::ElideRight, text.width() - numberWidth - 8));
  text.setTop(text.top() + labelMetrics.lineSpacing() + 2);
  // Uses the view's tr because the delegate has no translation context of its own. Both values go
  // into one arg call, so a percent marker inside an actor's name is not taken for a place to
  // fill.
  line(fonts.small, secondary,
       AuditLogView::tr("%1 · %2").arg(qtext(Format::fullDate(entry.timestamp)), qtext(entry.actor)), 1);
  if (entry.subject && !entry.subject->empty()) line(fonts.mono, secondary, qtext(*entry.subject), 1);
  if (!entry.details.empty()) line(fonts.small, tertiary, qtext(auditentrytext::summary(entry.details)), 2);
  painter->restore();
}

// Shows what the model already holds and starts no load; showEvent does that. shownFilter_ begins
// as the model's filter, so only a later change counts as new.
AuditLogView::AuditLogView(ComplianceModel& model, QWidget* parent)
    : QWidget(parent), model_(model), shownFilter_(model.auditFilter()) {
  setObjectName(QStringLiteral("AuditLogView"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  auto* header = new QHBoxLayout();
  header->setContentsMargins(10, 10, 10, 10);
  filter_ = new QToolButton(this);
  filter_->setObjectName(QStringLiteral("filter"));
  filter_->setPopupMode(QToolButton::InstantPopup);
  filter_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  filter_->setMaximumWidth(260);
  filter_->setToolTip(tr("Which entries to show"));
  auto* menu = new QMenu(filter_);
  menu->setObjectName(QStringLiteral("filterMenu"));
  // Its items and their icons cost more than the rest of the screen: made when it first opens.
  connect(menu, &QMenu::aboutToShow, this, &AuditLogView::fillFilterMenu);
  filter_->setMenu(menu);
  header->addWidget(filter_);
  search_ = new QLineEdit(model_.auditSearchText(), this);
  search_->setObjectName(QStringLiteral("search"));
  search_->setPlaceholderText(tr("Search the journal"));
  search_->setClearButtonEnabled(true);
  search_->setMaximumWidth(260);
  header->addWidget(search_, 1);
  header->addStretch(1);
  count_ = styledLabel(QString(), TextStyle::caption, true, this);
  count_->setObjectName(QStringLiteral("count"));
  count_->setFont(withMonospacedDigits(count_->font()));
  header->addWidget(count_);
  column->addLayout(header);
  column->addWidget(divider(this));

  list_ = new QListView(this);
  list_->setObjectName(QStringLiteral("entries"));
  list_->setFrameShape(QFrame::NoFrame);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setContextMenuPolicy(Qt::CustomContextMenu);
  list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Rows are measured against the list's width, so a new width measures them again.
  list_->setResizeMode(QListView::Adjust);
  // Rows are measured a few at a time between events, the visible ones first.
  list_->setLayoutMode(QListView::Batched);
  list_->setBatchSize(20);
  // The view does not take ownership of a delegate, so the parent given here both deletes it and
  // lets rowWidth find the list.
  list_->setItemDelegate(new AuditRowDelegate(list_));
  rows_ = new AuditEntryRows(model_, list_);
  list_->setModel(rows_);
  column->addWidget(list_, 1);
  setFocusProxy(list_);

  // Passes on the entry's number rather than the index, because a reload may put the entry in
  // another row.
  connect(list_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
    select(current.isValid() ? std::optional(rows_->entry(current.row()).seq) : std::nullopt);
  });
  // Deselecting a row can leave it the current one, in which case currentChanged stays silent.
  // This catches the empty selection and clears the detail.
  connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
    if (list_->selectionModel()->selectedIndexes().isEmpty()) select(std::nullopt);
  });
  connect(list_, &QWidget::customContextMenuRequested, this, &AuditLogView::openMenu);
  // Connected after setModel, so the list and its selection model have dealt with the reset before
  // the chosen row is marked again.
  connect(rows_, &QAbstractItemModel::modelReset, this, &AuditLogView::entriesReloaded);
  connect(&model_, &ComplianceModel::auditFilterChanged, this, [this] {
    showFilter();
    // Only a change reloads: choosing the filter already set does nothing.
    if (model_.auditFilter() == shownFilter_) return;
    // Noted before the load begins, so a repeated signal for the same filter does not start a
    // second one.
    shownFilter_ = model_.auditFilter();
    model_.loadAuditLog(limit);
  });
  searchDelay_.setSingleShot(true);
  searchDelay_.setInterval(250);
  // Each edit starts the 250 ms again, so keys pressed at 0, 100 and 200 ms lead to one load at
  // about 450 ms.
  connect(search_, &QLineEdit::textEdited, this, [this] { searchDelay_.start(); });
  connect(search_, &QLineEdit::returnPressed, this, [this] {
    // Return searches at once; a timer left running would load the same text a second time.
    searchDelay_.stop();
    model_.setAuditSearchText(search_->text());
    model_.loadAuditLog(limit);
  });
  connect(&searchDelay_, &QTimer::timeout, this, [this] {
    model_.setAuditSearchText(search_->text());
    model_.loadAuditLog(limit);
  });
  showFilter();
  // The rows were filled before modelReset was connected, so the first count has to be set by
  // hand.
  entriesReloaded();
}

QString AuditLogView::countText(std::size_t count) {
  if (count == 1) return tr("One entry");
  const QString shown = qtext(FormatterCache::shared().count(static_cast<std::int64_t>(count)));
  // A list that reached its limit is the newest part of a longer journal, not all of it.
  if (count >= static_cast<std::size_t>(limit)) return tr("Newest %1 entries").arg(shown);
  return tr("%1 entries").arg(shown);
}

void AuditLogView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Each time the screen comes up it reads the journal anew.
  model_.loadAuditLog(limit);
}

void AuditLogView::fillFilterMenu() {
  QMenu* menu = filter_->menu();
  // Filled on the first opening and kept: later openings find the items there and must not add
  // them again.
  if (!menu->isEmpty()) return;
  // The filter is captured by value, because the action fires long after this call has returned.
  const auto item = [this, menu](const QString& text, std::string_view icon, AuditFilter filter) {
    QAction* action = menu->addAction(sidebarSymbol(icon, style()), text);
    connect(action, &QAction::triggered, this, [this, filter] { choose(filter); });
  };
  item(tr("Everything"), "line.3.horizontal.decrease.circle", AuditFilter{});
  menu->addSeparator();
  for (AuditActionCategory category : auditactioncategory::allCases) {
    item(tr("All %1").arg(qtext(label(category))), categorySymbol(category), AuditFilter{category});
    // Needs the vb:: prefix: inside a QWidget the bare name would find QWidget::actions.
    std::vector<AuditAction> actions = vb::actions(category);
    // By code points of the shown label, not by locale: the same order on every computer.
    std::stable_sort(actions.begin(), actions.end(),
                     [](AuditAction a, AuditAction b) { return label(a) < label(b); });
    for (AuditAction action : actions)
      item(tr("    %1").arg(qtext(label(action))), symbol(action), AuditFilter{action});
    menu->addSeparator();
  }
}

// Reads the model rather than the clicked item, so the button is also right when the filter was
// set from elsewhere.
void AuditLogView::showFilter() {
  filter_->setText(ComplianceModel::auditFilterLabel(model_.auditFilter()));
  filter_->setIcon(sidebarSymbol(filterSymbol(model_.auditFilter()), style()));
}

// Starts no load itself; the handler of auditFilterChanged does, so each way of changing the
// filter takes the same path.
void AuditLogView::choose(const AuditFilter& filter) {
  if (filter == model_.auditFilter()) return;
  model_.setAuditFilter(filter);
}

// One click can raise both selection signals, and the first check lets just one change through.
// The search covers all the model's entries, not only the rows handed out; a number that is not
// found clears the model's selection.
void AuditLogView::select(std::optional<std::int64_t> seq) {
  if (seq == selected_) return;
  selected_ = seq;
  std::optional<AuditEntry> chosen;
  if (seq)
    for (const AuditEntry& entry : model_.auditEntries())
      if (entry.seq == *seq) {
        chosen = entry;
        break;
      }
  model_.setSelectedAuditEntry(chosen);
}

void AuditLogView::entriesReloaded() {
  count_->setText(countText(model_.auditEntries().size()));
  // A reload keeps the chosen entry in the detail column; the row is marked again when it
  // is still listed, without choosing anew.
  if (!selected_) return;
  // Pages are fetched until the entry has a row: the 230th of 500 needs two more pages after the
  // first 100. If it is no longer listed, every page ends up handed out, no row is marked and
  // selected_ stays as it was.
  const QSignalBlocker quiet(list_->selectionModel());
  while (rows_->rowOf(*selected_) < 0 && rows_->canFetchMore({})) rows_->fetchMore({});
  const int row = rows_->rowOf(*selected_);
  if (row >= 0) list_->selectionModel()->setCurrentIndex(rows_->index(row), QItemSelectionModel::ClearAndSelect);
}

void AuditLogView::showDetails(const AuditEntry& entry) {
  const AuditEntry chosen = entry;  // `entry` may be one of the model's, which stay as they are
  {
    const QSignalBlocker quiet(list_->selectionModel());
    while (rows_->rowOf(chosen.seq) < 0 && rows_->canFetchMore({})) rows_->fetchMore({});
    const int row = rows_->rowOf(chosen.seq);
    if (row >= 0) list_->selectionModel()->setCurrentIndex(rows_->index(row), QItemSelectionModel::ClearAndSelect);
  }
  // Goes past select on purpose of effect: the model is told even when this entry is already
  // chosen or has left the list since the menu opened.
  selected_ = chosen.seq;
  model_.setSelectedAuditEntry(chosen);
}

void AuditLogView::copyEntry(const AuditEntry& entry) {
  model_.window().copyToPasteboard(qtext(auditentrytext::plainText(entry)),
                          QStringLiteral("entry #") + QString::number(entry.seq));
}

void AuditLogView::copyDigest(const AuditEntry& entry) {
  model_.window().copyToPasteboard(qtext(entry.entryHash), qtext(entry.entryHash));
}

void AuditLogView::openMenu(const QPoint& at) {
  const QModelIndex index = list_->indexAt(at);
  if (!index.isValid()) return;
  // A copy, since exec runs an event loop in which a load may replace the model's entries while
  // the menu is open. The actions capture it by value for the same reason.
  const AuditEntry entry = rows_->entry(index.row());
  QMenu menu(this);
  connect(menu.addAction(tr("Show Details")), &QAction::triggered, this, [this, entry] { showDetails(entry); });
  connect(menu.addAction(tr("Copy Entry")), &QAction::triggered, this, [this, entry] { copyEntry(entry); });
  connect(menu.addAction(tr("Copy Digest")), &QAction::triggered, this, [this, entry] { copyDigest(entry); });
  // The point is in the viewport's coordinates, as indexAt above expects, so it is mapped from the
  // viewport and not from the list. exec returns when the menu closes, which lets the menu live on
  // the stack.
  menu.exec(list_->viewport()->mapToGlobal(at));
}

}  // namespace vb
