#pragma once
// The rows of the message list as an item model over the window model's loaded messages:
// it holds nothing but their ids (to tell an appended page from a new list), so the list
// never holds more than the pages the window model has loaded. The list view asks for the
// next page as rows come into view; Qt's fetchMore at the very end asks too.
#include <QAbstractListModel>
#include <cstdint>
#include <optional>
#include <vector>

#include "VellumboxApp/Model/SearchModel.h"

namespace vb {


class MessageListModel final : public QAbstractListModel {
 public:
  static constexpr int messageIDRole = Qt::UserRole + 1;

  MessageListModel(SearchModel& model, QObject* parent);

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool canFetchMore(const QModelIndex& parent) const override;
  void fetchMore(const QModelIndex& parent) override;

  // The message of a row; null outside the list.
  const MessageRow* message(int row) const;
  // The row of a message id; -1 when it is not listed.
  int rowOf(std::int64_t id) const;
  // The id a row stands for, as the view knows it: while the list is being replaced, the
  // id of the row still shown.
  std::optional<std::int64_t> idAt(int row) const;

 private:
  void follow();

  SearchModel& model_;
  std::vector<std::int64_t> ids_;
};

}  // namespace vb
