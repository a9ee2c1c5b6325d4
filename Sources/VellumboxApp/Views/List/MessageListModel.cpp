/*
 * Translates changes of the window model's loaded messages into the row signals a Qt view
 * understands. The ids kept here record what the view has been told; on each messagesChanged,
 * follow() compares them with the loaded rows and reports an appended page, changed contents or a
 * new list. Row counts and idAt() answer from the ids, texts and message() from the loaded rows,
 * so the two can differ until follow() has run.
 */
#include "VellumboxApp/Views/List/MessageListModel.h"

#include <QCoreApplication>
#include <algorithm>

#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Model/SearchModel.h"

namespace vb {

MessageListModel::MessageListModel(SearchModel& model, QObject* parent) : QAbstractListModel(parent), model_(model) {
  for (const MessageRow& row : model_.messages()) ids_.push_back(row.id);
  connect(&model_, &SearchModel::messagesChanged, this, [this] { follow(); });
  // Marks and labels live outside the rows: redraw when they change.
  const auto redraw = [this] {
    // An empty list has no first or last index to name, hence the check.
    if (!ids_.empty()) emit dataChanged(index(0), index(static_cast<int>(ids_.size()) - 1));
  };
  connect(&model_, &SearchModel::mailboxOfMessageChanged, this, redraw);
  connect(&model_.window(), &WindowContext::selectionChanged, this, redraw);
}

// With ids 5, 3, 9 held, loaded rows 5, 3, 9, 7, 2 are an append that inserts rows 3 to 4; 5, 3, 9
// again only redraws; 3, 9 resets the list. The first two keep the view's scroll position and
// selection, which a reset loses.
void MessageListModel::follow() {
  const std::vector<MessageRow>& rows = model_.messages();
  // The size test runs first and keeps std::equal from reading past the end of a shorter list.
  // When no ids are held yet, any non-empty list counts as an append starting at row 0.
  const bool appended = rows.size() > ids_.size() &&
                        std::equal(ids_.begin(), ids_.end(), rows.begin(),
                                   [](std::int64_t id, const MessageRow& row) { return id == row.id; });
  if (appended) {
    beginInsertRows({}, static_cast<int>(ids_.size()), static_cast<int>(rows.size()) - 1);
    for (std::size_t at = ids_.size(); at < rows.size(); ++at) ids_.push_back(rows[at].id);
    endInsertRows();
    return;
  }
  const bool same = rows.size() == ids_.size() &&
                    std::equal(ids_.begin(), ids_.end(), rows.begin(),
                               [](std::int64_t id, const MessageRow& row) { return id == row.id; });
  if (same) {
    // The same ids can still come with changed contents, so the rows are redrawn.
    if (!ids_.empty()) emit dataChanged(index(0), index(static_cast<int>(ids_.size()) - 1));
    return;
  }
  // The ids must still be the old ones when this signal goes out: the list view answers it by
  // asking idAt() for the row at its top.
  beginResetModel();
  ids_.clear();
  ids_.reserve(rows.size());
  for (const MessageRow& row : rows) ids_.push_back(row.id);
  endResetModel();
}

int MessageListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(ids_.size());
}

// The bounds are those of the loaded rows, not of the ids. The pointer leads into the window
// model's vector and must not be kept across a change of that list. An invalid index has row -1
// and so gives null.
const MessageRow* MessageListModel::message(int row) const {
  const std::vector<MessageRow>& rows = model_.messages();
  if (row < 0 || static_cast<std::size_t>(row) >= rows.size()) return nullptr;
  return &rows[static_cast<std::size_t>(row)];
}

int MessageListModel::rowOf(std::int64_t id) const {
  const auto found = std::find(ids_.begin(), ids_.end(), id);
  return found == ids_.end() ? -1 : static_cast<int>(found - ids_.begin());
}

std::optional<std::int64_t> MessageListModel::idAt(int row) const {
  if (row < 0 || static_cast<std::size_t>(row) >= ids_.size()) return std::nullopt;
  return ids_[static_cast<std::size_t>(row)];
}

QVariant MessageListModel::data(const QModelIndex& index, int role) const {
  const MessageRow* row = message(index.row());
  if (!row) return {};
  switch (role) {
    case messageIDRole: return QVariant::fromValue<qlonglong>(row->id);
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
      return qtext(row->displayFrom()) + QStringLiteral(" — ") +
             (row->subject.empty() ? QCoreApplication::translate("Vellumbox", "(no subject)") : qtext(row->subject));
    default: return {};
  }
}

Qt::ItemFlags MessageListModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemNeverHasChildren;
}

bool MessageListModel::canFetchMore(const QModelIndex& parent) const {
  // While the first page's count is still running the total is only the page's length and
  // not exact: the window model keeps a page asked for then until the count is in.
  const SearchModel& list = model_;
  // An inexact total keeps the list asking: with 200 rows loaded and a total of 200, more can be
  // fetched while the total is not exact, and no longer once it is.
  return !parent.isValid() && !ids_.empty() && !list.isLoadingMore() &&
         (static_cast<std::int64_t>(list.messages().size()) < list.totalMatches() || !list.totalIsExact());
}

void MessageListModel::fetchMore(const QModelIndex& parent) {
  if (canFetchMore(parent)) model_.loadMoreIfNeeded(model_.messages().back());
}

}  // namespace vb
