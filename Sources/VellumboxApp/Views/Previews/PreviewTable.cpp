/*
 * Shows an already parsed table in a read-only grid under a line with its size, delimiter and
 * encoding. The constructor moves the parsed data into the view, and a small model serves cells
 * straight from that member on request, so no widget or item is made per cell. The summary, the
 * header visibility and the closing note are worked out once from the same data, so they would not
 * follow a later change to it. After construction the only control left is the check box for row
 * numbers.
 */
#include "VellumboxApp/Views/Previews/PreviewTable.h"

#include <QAbstractTableModel>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Support/Formatting.h"
#include "VellumboxApp/Views/Compliance/ComplianceParts.h"
#include "VellumboxApp/Views/Reading/AttachmentStrip.h"

namespace vb {

namespace {

// Limits in pixels for the starting column widths, applied once in the view's constructor.
constexpr int narrowestColumn = 80 + 14;
constexpr int widestColumn = 260 + 14;

// Rows may be ragged: every field is looked up against its own row's length.
class TableModel final : public QAbstractTableModel {
 public:
  // Keeps a reference, not a copy: the caller's table has to stay in place, and its rows must not
  // change without the model announcing it to the grid.
  TableModel(const DelimitedText& table, QObject* parent) : QAbstractTableModel(parent), table_(table) {}

  int rowCount(const QModelIndex& parent) const override {
    // Cells have no children, so a valid parent gets 0, as Qt expects of a flat table.
    return parent.isValid() ? 0 : static_cast<int>(table_.rows.size());
  }
  int columnCount(const QModelIndex& parent) const override {
    return parent.isValid() ? 0 : static_cast<int>(table_.columnCount());
  }
  QVariant data(const QModelIndex& index, int role) const override {
    // The tooltip carries the same text as the cell, so a field elided in a narrow column can
    // still be read by hovering. Other roles get an empty variant, which leaves the look to the
    // grid.
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
    const auto& row = table_.rows[static_cast<std::size_t>(index.row())];
    const auto column = static_cast<std::size_t>(index.column());
    // With five columns, a row of three fields gives empty strings for columns 3 and 4. The row
    // number is not checked here, so the index has to lie within rowCount().
    return column < row.size() ? qtext(row[column]) : QString();
  }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
    // Sections count from 0 and the numbers shown from 1, so the first data row is 1 even when a
    // header row stands above it.
    if (orientation == Qt::Vertical) return QString::number(section + 1);
    const auto column = static_cast<std::size_t>(section);
    return table_.headerRow && column < table_.headerRow->size() ? qtext((*table_.headerRow)[column]) : QString();
  }

 private:
  const DelimitedText& table_;
};

// Scales the font the label starts with instead of setting a fixed size, so the captions keep
// their proportion to the application's font.
QLabel* caption(const QString& text, QWidget* parent, double scale) {
  auto* label = new QLabel(text, parent);
  QFont font = label->font();
  font.setPointSizeF(font.pointSizeF() * scale);
  label->setFont(font);
  return label;
}

}  // namespace

QString TablePreviewView::delimiterName(char32_t delimiter) {
  switch (delimiter) {
    case U';': return tr("semicolons");
    case U',': return tr("commas");
    case U'\t': return tr("tabs");
    case U'|': return tr("pipes");
    // The length of 1 is needed because a single code point has no terminator for fromUcs4 to stop
    // at.
    default: return QString::fromUcs4(&delimiter, 1);
  }
}

// The parameter has been moved from once the body runs, so everything below has to read table_.
TablePreviewView::TablePreviewView(DelimitedText table, QWidget* parent) : QWidget(parent), table_(std::move(table)) {
  setObjectName(QStringLiteral("TablePreviewView"));
  setBackgroundRole(QPalette::Base);
  setAutoFillBackground(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  auto* summary = new QHBoxLayout;
  summary->setContentsMargins(8, 8, 8, 8);
  summary->setSpacing(10);
  auto* size = caption(tr("%1 rows · %2 columns")
                           .arg(qtext(FormatterCache::shared().count(static_cast<std::int64_t>(table_.rows.size()))))
                           .arg(table_.columnCount()),
                       this, 0.92);
  size->setObjectName(QStringLiteral("tableSize"));
  auto* symbol = new QLabel(this);
  const int symbolSize = size->fontMetrics().height();
  symbol->setPixmap(fileSymbolIcon("tablecells", style()).pixmap(symbolSize, symbolSize));
  auto* sized = new QHBoxLayout;
  sized->setSpacing(4);
  sized->addWidget(symbol);
  sized->addWidget(size);
  summary->addLayout(sized);
  // Both values go into one arg() call, so text in the first is not searched for the place marker
  // of the second.
  auto* separated =
      caption(tr("separated by %1 · %2").arg(delimiterName(table_.delimiter), qtext(table_.encoding)), this, 0.85);
  separated->setObjectName(QStringLiteral("tableDelimiter"));
  separated->setForegroundRole(QPalette::PlaceholderText);
  summary->addWidget(separated);
  summary->addStretch();
  auto* rowNumbers = new QCheckBox(tr("Row numbers"), this);
  rowNumbers->setObjectName(QStringLiteral("rowNumbers"));
  rowNumbers->setChecked(true);
  summary->addWidget(rowNumbers);
  layout->addLayout(summary);
  layout->addWidget(divider(this));

  grid_ = new QTableView(this);
  grid_->setObjectName(QStringLiteral("tableGrid"));
  // The model refers to the table_ member and belongs to the grid.
  grid_->setModel(new TableModel(table_, grid_));
  grid_->setAlternatingRowColors(true);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setWordWrap(false);
  grid_->setTextElideMode(Qt::ElideRight);
  grid_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  grid_->horizontalHeader()->setVisible(table_.headerRow.has_value());
  grid_->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  grid_->verticalHeader()->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // Rows share one fixed height, taken from the font, so none has to be measured for its content.
  grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 8);
  QFont numbers = grid_->verticalHeader()->font();
  numbers.setStyleHint(QFont::Monospace);
  numbers.setFamily(QStringLiteral("monospace"));
  grid_->verticalHeader()->setFont(numbers);
  grid_->verticalHeader()->setMinimumWidth(58);
  // Widths from the first rows only: measuring all 5,000 would hold up the window.
  grid_->horizontalHeader()->setResizeContentsPrecision(200);
  // Has to follow the precision set above, which limits how many rows this measures.
  grid_->resizeColumnsToContents();
  // A column measured at 30 pixels becomes 94 and one at 900 becomes 274, so a long field cannot
  // push the others out of sight. columnCount() can go without an argument because the call is
  // made through the base class, which declares the default.
  for (int column = 0; column < grid_->model()->columnCount(); ++column)
    grid_->setColumnWidth(column, std::clamp(grid_->columnWidth(column), narrowestColumn, widestColumn));
  // The box starts checked to match the header, which is visible from the start; only later
  // toggles reach it.
  connect(rowNumbers, &QCheckBox::toggled, grid_->verticalHeader(), &QHeaderView::setVisible);
  layout->addWidget(grid_, 1);

  if (table_.truncated) {
    auto* note = caption(tr("Showing the first %1 rows. Save the file to see the rest.")
                             .arg(qtext(FormatterCache::shared().count(static_cast<std::int64_t>(DelimitedText::rowLimit)))),
                         this, 0.85);
    note->setObjectName(QStringLiteral("truncationNote"));
    note->setForegroundRole(QPalette::PlaceholderText);
    note->setContentsMargins(6, 6, 6, 6);
    auto* rule = divider(this);
    rule->setObjectName(QStringLiteral("truncationDivider"));
    layout->addWidget(rule);
    layout->addWidget(note);
  }
}

}  // namespace vb
