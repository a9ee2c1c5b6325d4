/*
 * Shows a server's selectable mailboxes as checkable rows and keeps the ticked paths in selected_,
 * the one state that rows and summary are derived from. showRows() rebuilds the list from
 * folders_, the filter text and selected_, storing path, depth, special use and count under item
 * roles that MailboxRowDelegate reads back when it paints. A click goes through the delegate to
 * the item's check state, and the list's itemChanged signal then brings it into selected_, the
 * summary and onSelectionChanged. "All" and "None" replace the whole set through change(), which
 * rebuilds the rows and reports; setSelected() rebuilds without reporting.
 */
#include "VellumboxApp/Views/Accounts/MailboxPicker.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Model/SyncSheetState.h"
#include "VellumboxApp/Support/Formatting.h"
#include "VellumboxApp/Views/Compliance/ComplianceParts.h"
#include "VellumboxApp/Views/Sheets/SheetForms.h"

namespace vb {

namespace {

// showRows() fills these and the delegate reads them. specialUseRole and countRole stay unset when
// there is nothing to show, which is how the delegate tells a missing count from a count of zero.
enum Role { pathRole = Qt::UserRole + 1, depthRole, specialUseRole, countRole };
// The width a row's icon is centred in.
constexpr int iconFrame = 15;

constexpr int indentPerLevel = 12;

// A row: checkbox and icon indented by depth, the path shortened in the middle, the
// special-use badge and the message count at the trailing edge.
class MailboxRowDelegate final : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  // A row is as wide as the list, whose long paths are shortened in the middle rather than
  // scrolled sideways, and takes its share of the height, the gap to the next one included:
  // the list the picker sizes for its rows holds them all without a scroll bar.
  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
    // The width of 0 leaves the row to take the list's own width. The height has to stay
    // rowHeight, because showRows() works out the box's height from the same constant.
    return {0, MailboxPicker::rowHeight};
  }

  // The base class draws checkbox, icon and path in a narrowed copy of the option; count and badge
  // then go into the strip left free, from right to left. trailingWidth() has to reserve at least
  // what is drawn here, or a long path would run under the badge.
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem left = option;
    initStyleOption(&left, index);
    // The tick alone marks a row, so neither a selection background nor a focus frame is drawn.
    left.state &= ~QStyle::State_Selected;
    left.state &= ~QStyle::State_HasFocus;
    left.textElideMode = Qt::ElideMiddle;
    const int trailing = trailingWidth(option, index);
    // A folder at depth 2 starts 24 pixels in; count and badge keep to the right edge at any depth
    // because they are placed from option.rect, not from this copy.
    left.rect.adjust(index.data(depthRole).toInt() * indentPerLevel, 0, -trailing, 0);
    QStyledItemDelegate::paint(painter, left, index);

    painter->save();
    const QFont small = styledFont(option.font, TextStyle::caption2);
    const QFont digits = withMonospacedDigits(small);
    int right = option.rect.right() - 4;
    const QVariant count = index.data(countRole);
    if (count.isValid()) {
      painter->setFont(digits);
      const QFontMetrics metrics(digits);
      const QString text = qtext(FormatterCache::shared().count(count.toLongLong()));
      QColor colour = option.palette.color(QPalette::PlaceholderText);
      // A known count of zero is still written, only fainter; a mailbox without a count gets no
      // number at all.
      if (count.toLongLong() == 0) colour.setAlphaF(0.55);  // tertiary
      painter->setPen(colour);
      const int width = metrics.horizontalAdvance(text);
      painter->drawText(QRect(right - width, option.rect.top(), width, option.rect.height()), Qt::AlignVCenter, text);
      right -= width + 6;
    }
    const QString special = index.data(specialUseRole).toString();
    if (!special.isEmpty()) {
      painter->setFont(small);
      const QFontMetrics metrics(small);
      // Four pixels of padding on either side of the text, inside the rounded ends.
      const int width = metrics.horizontalAdvance(special) + 8;
      const QRectF capsule(right - width, option.rect.center().y() - metrics.height() / 2.0, width, metrics.height());
      QColor fill = option.palette.color(QPalette::WindowText);
      fill.setAlphaF(0.07);
      painter->setRenderHint(QPainter::Antialiasing);
      painter->setPen(Qt::NoPen);
      painter->setBrush(fill);
      painter->drawRoundedRect(capsule, capsule.height() / 2, capsule.height() / 2);
      painter->setPen(option.palette.color(QPalette::PlaceholderText));
      painter->drawText(capsule, Qt::AlignCenter, special);
    }
    painter->restore();
  }

  // Handles the mouse itself and leaves other events, such as the space key, to the base class.
  // Setting the check state in the model makes the list emit itemChanged, and the picker's slot
  // does the rest, so nothing is reported from here.
  bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override {
    QStyleOptionViewItem shifted = option;
    shifted.rect.adjust(index.data(depthRole).toInt() * indentPerLevel, 0, 0, 0);
    // A click anywhere on the row's label ticks it, as on a checkbox's label.
    if (event->type() == QEvent::MouseButtonRelease) {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      // The test uses the shifted rectangle, so a release in the indent to the left of the
      // checkbox does not tick. Returning at once also keeps the base class from toggling the same
      // release a second time when it lands on the checkbox.
      if (mouse->button() == Qt::LeftButton && shifted.rect.contains(mouse->position().toPoint())) {
        const bool ticked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        return model->setData(index, ticked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
      }
    }
    // The press is consumed without effect, since the tick changes on release. A double click thus
    // toggles twice, once for each release.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) return true;
    return QStyledItemDelegate::editorEvent(event, model, shifted, index);
  }

 private:
  // Must be kept in step with paint(). With a count 30 wide and a badge text 40 wide this gives 8
  // + 36 + 54 = 98, while paint() uses 4 + 30 + 6 + 48 = 88, which leaves a gap of 10 after the
  // path.
  static int trailingWidth(const QStyleOptionViewItem& option, const QModelIndex& index) {
    const QFont small = styledFont(option.font, TextStyle::caption2);
    const QFontMetrics metrics(small);
    int width = 8;
    const QVariant count = index.data(countRole);
    if (count.isValid())
      width += QFontMetrics(withMonospacedDigits(small)).horizontalAdvance(qtext(FormatterCache::shared().count(count.toLongLong()))) + 6;
    const QString special = index.data(specialUseRole).toString();
    if (!special.isEmpty()) width += metrics.horizontalAdvance(special) + 14;
    return width;
  }
};

QPushButton* linkButton(const QString& title, const char* name, QWidget* parent) {
  auto* button = new QPushButton(title, parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setFlat(true);
  button->setCursor(Qt::PointingHandCursor);
  button->setFont(styledFont(parent->font(), TextStyle::caption));
  QPalette colours = button->palette();
  colours.setColor(QPalette::ButtonText, colours.color(QPalette::Link));
  button->setPalette(colours);
  return button;
}

}  // namespace

// Folders keep the order they arrive in, and counts are looked up by path, so the map may lack
// some of them. Nothing is ticked until setSelected() is called.
MailboxPicker::MailboxPicker(std::vector<IMAPFolder> folders, std::map<std::string, std::int64_t> counts, QWidget* parent)
    : QWidget(parent), folders_(std::move(folders)), counts_(std::move(counts)) {
  setObjectName(QStringLiteral("MailboxPicker"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);

  auto* header = new QHBoxLayout;
  header->setSpacing(8);
  filter_ = new QLineEdit(this);
  filter_->setObjectName(QStringLiteral("filter"));
  filter_->setPlaceholderText(tr("Filter mailboxes"));
  filter_->setAccessibleName(tr("Filter"));
  filter_->setMaximumWidth(200);
  filter_->setFont(styledFont(font(), TextStyle::caption));
  header->addWidget(filter_);
  QPushButton* all = linkButton(tr("All"), "all", this);
  QPushButton* none = linkButton(tr("None"), "none", this);
  header->addWidget(all);
  header->addWidget(none);
  header->addStretch(1);
  summary_ = styledLabel(QString(), TextStyle::caption, true, this);
  summary_->setObjectName(QStringLiteral("summary"));
  summary_->setFont(withMonospacedDigits(summary_->font()));
  header->addWidget(summary_);
  column->addLayout(header);

  box_ = new QFrame(this);
  box_->setObjectName(QStringLiteral("mailboxBox"));
  // The rule is tied to the object name, so that the border and background do not spread to the
  // list and label inside the box.
  box_->setStyleSheet(QStringLiteral("#mailboxBox { border: 1px solid %1; border-radius: 6px; background: %2; }")
                          .arg(textTone(this, 0.10), textTone(this, 0.04)));
  auto* boxColumn = new QVBoxLayout(box_);
  // Inside the one-point border: the list's room is exactly its rows'.
  boxColumn->setContentsMargins(5, 5, 5, 5);
  boxColumn->setSpacing(0);
  list_ = new QListWidget(box_);
  list_->setObjectName(QStringLiteral("mailboxes"));
  list_->setFrameShape(QFrame::NoFrame);
  // The rows share one height, so the view need not measure thousands of them one by one.
  list_->setUniformItemSizes(true);
  list_->setSelectionMode(QAbstractItemView::NoSelection);
  list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  list_->setIconSize(QSize(iconFrame, iconFrame));
  // A long path is shortened in the middle, never scrolled sideways.
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list_->setItemDelegate(new MailboxRowDelegate(list_));
  // Lets the box's tinted background show through the list.
  list_->viewport()->setAutoFillBackground(false);
  list_->setAccessibleName(tr("Mailboxes"));
  boxColumn->addWidget(list_);
  noMatch_ = styledLabel(QString(), TextStyle::caption, true, box_);
  noMatch_->setObjectName(QStringLiteral("noMatch"));
  boxColumn->addWidget(noMatch_);
  column->addWidget(box_);

  connect(filter_, &QLineEdit::textChanged, this, &MailboxPicker::showRows);
  // Goes by folders_ and not by the rows shown, so a filter in force does not limit what gets
  // ticked; "None" likewise clears ticks on rows the filter hides.
  connect(all, &QPushButton::clicked, this, [this] {
    std::set<std::string> every;
    for (const IMAPFolder& folder : folders_)
      if (folder.isSelectable()) every.insert(folder.path);
    change(std::move(every));
  });
  connect(none, &QPushButton::clicked, this, [this] { change({}); });
  // Works on a copy and compares, because itemChanged also fires for data other than the check
  // state. selected_ is updated before the callback, so selected() already gives the new set
  // there. Only the summary is refreshed: showRows() would clear the list and delete the very item
  // whose signal is being handled.
  connect(list_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    const std::string path = utf8(item->data(pathRole).toString());
    std::set<std::string> selected = selected_;
    if (item->checkState() == Qt::Checked) selected.insert(path);
    else selected.erase(path);
    if (selected == selected_) return;
    selected_ = std::move(selected);
    showSummary();
    if (onSelectionChanged) onSelectionChanged(selected_);
  });
  // Has to come last, since it uses the filter, list, box and both labels.
  showRows();
}

bool MailboxPicker::everythingIsTicked(const std::set<std::string>& selected, const std::vector<IMAPFolder>& folders) {
  return SyncSheetState::everythingIsTicked(selected, folders);
}

// Empty pieces do not count, so leading, trailing and doubled delimiters add no depth: with "/" as
// delimiter, "Work/2024/May" has three pieces and depth 2, and "/Work//May/" has two and depth 1.
// Only the delimiter's first character is used; a folder without one, or with an empty path, is at
// depth 0.
int MailboxPicker::depth(const IMAPFolder& folder) {
  if (folder.delimiter.empty()) return 0;
  const char separator = folder.delimiter.front();
  int pieces = 0;
  std::size_t start = 0;
  while (start <= folder.path.size()) {
    std::size_t end = folder.path.find(separator, start);
    if (end == std::string::npos) end = folder.path.size();
    if (end > start) ++pieces;
    // Moves past the delimiter; after the last piece this is size + 1, which ends the loop.
    start = end + 1;
  }
  return pieces == 0 ? 0 : pieces - 1;
}

// The inbox is recognised by its path in any case, and before its special use is looked at. A use
// without an entry in the table falls back to the plain folder.
const char* MailboxPicker::symbolName(const IMAPFolder& folder) {
  if (qtext(folder.path).toUpper() == QLatin1String("INBOX")) return "tray";
  const std::optional<std::string> use = folder.specialUse();
  if (!use) return "folder";
  static const std::map<std::string, const char*> symbols{
      {"sent", "paperplane"}, {"drafts", "doc"},   {"trash", "trash"}, {"junk", "xmark.bin"},
      {"archive", "archivebox"}, {"flagged", "flag"}, {"all", "tray.2"}};
  const auto found = symbols.find(*use);
  return found == symbols.end() ? "folder" : found->second;
}

void MailboxPicker::setSelected(std::set<std::string> selected) {
  selected_ = std::move(selected);
  showRows();
}

// The path for changes made by the user in bulk. setSelected() stays silent, so a caller can set
// the ticks without being called back.
void MailboxPicker::change(std::set<std::string> selected) {
  setSelected(std::move(selected));
  if (onSelectionChanged) onSelectionChanged(selected_);
}

std::vector<std::string> MailboxPicker::visiblePaths() const {
  std::vector<std::string> paths;
  for (int row = 0; row < list_->count(); ++row) paths.push_back(utf8(list_->item(row)->data(pathRole).toString()));
  return paths;
}

// Rebuilds the rows from scratch and leaves selected_ alone: a ticked mailbox hidden by the filter
// stays ticked and shows its tick again once it matches.
void MailboxPicker::showRows() {
  // Without this, setCheckState() would emit itemChanged before pathRole is set, and the slot
  // would change selected_ with a path it could not read.
  const QSignalBlocker quiet(list_);
  list_->clear();
  const QString filter = filter_->text();
  // Case is compared as the interface language folds it.
  const QLocale locale;
  const QString folded = locale.toLower(filter);
  const QColor secondary = tintColour(AuditTint::secondary, this);
  for (const IMAPFolder& folder : folders_) {
    if (!folder.isSelectable()) continue;
    const QString path = qtext(folder.path);
    // The filter matches anywhere in the whole path, so typing a parent's name also finds the
    // mailboxes below it.
    if (!filter.isEmpty() && !locale.toLower(path).contains(folded)) continue;
    auto* item = new QListWidgetItem(QIcon(tintedSymbol(symbolName(folder), secondary, iconFrame, this)), path, list_);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    item->setCheckState(selected_.contains(folder.path) ? Qt::Checked : Qt::Unchecked);
    item->setData(pathRole, path);
    item->setData(depthRole, depth(folder));
    item->setToolTip(path);
    if (const std::optional<std::string> use = folder.specialUse()) item->setData(specialUseRole, qtext(*use));
    if (const auto count = counts_.find(folder.path); count != counts_.end())
      item->setData(countRole, QVariant::fromValue<qlonglong>(count->second));
  }
  const int shown = list_->count();
  list_->setVisible(shown > 0);
  noMatch_->setVisible(shown == 0);
  noMatch_->setText(tr("No mailbox matches “%1”").arg(filter));
  // The 12 covers the border and margin, 1 + 5 at top and bottom. Three rows give 3 * 22 + 12 =
  // 78; from twelve rows on the height stays at 276 and the list scrolls. With no row, one row's
  // height is kept for the "no match" line.
  box_->setFixedHeight(std::min(maximumHeight, rowHeight * std::max(shown, 1) + 12));
  showSummary();
}

// Goes by selected_, including ticks the filter hides. Paths without a known count add nothing,
// and when the sum is below 1 the message part is left out, so a caller who gives no counts sees
// "2 of 9" alone.
void MailboxPicker::showSummary() {
  std::int64_t messages = 0;
  for (const std::string& path : selected_)
    if (const auto count = counts_.find(path); count != counts_.end()) messages += count->second;
  const auto selectable = std::count_if(folders_.begin(), folders_.end(), [](const IMAPFolder& f) { return f.isSelectable(); });
  FormatterCache& formatter = FormatterCache::shared();
  const QString ticked = qtext(formatter.count(static_cast<std::int64_t>(selected_.size())));
  const QString of = qtext(formatter.count(static_cast<std::int64_t>(selectable)));
  summary_->setText(messages < 1 ? tr("%1 of %2").arg(ticked, of)
                                 : tr("%1 of %2 · %3 messages").arg(ticked, of, qtext(formatter.count(messages))));
}

}  // namespace vb
