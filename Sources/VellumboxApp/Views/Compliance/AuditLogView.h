#pragma once
// The audit log screen: the newest entries of the archive's journal under a filter menu
// (everything, a category or one action), a search field and the entry count, one row per
// entry. Choosing a row shows it in the window's detail column; a row's menu copies the
// entry as plain text or its digest. The window's model loads the entries off the main
// thread; the list takes them in pages as it is scrolled.
#include <QAbstractListModel>
#include <QCoreApplication>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QWidget>
#include <optional>

#include "VellumboxApp/Model/ComplianceModel.h"
#include "VellumboxApp/Support/WindowModelHelpers.h"

class QLabel;
class QLineEdit;
class QListView;
class QToolButton;

namespace vb {


// The model's entries as list rows, handed to the view a page at a time.
class AuditEntryRows final : public QAbstractListModel {
 public:
  static constexpr int pageSize = 100;
  static constexpr int entryRole = Qt::UserRole + 1;

  explicit AuditEntryRows(ComplianceModel& model, QObject* parent);
  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool canFetchMore(const QModelIndex& parent) const override;
  void fetchMore(const QModelIndex& parent) override;
  const AuditEntry& entry(int row) const;
  // The row of the entry with this number among those handed out, or -1.
  int rowOf(std::int64_t seq) const;

 private:
  void reset();
  ComplianceModel& model_;
  int shown_ = 0;
};

// Draws one entry: the tinted symbol, the action, "#seq", time and actor, the subject and
// the details on one line.
class AuditRowDelegate final : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  int rowWidth(const QStyleOptionViewItem& option) const;
};

class AuditLogView final : public QWidget {
  Q_DECLARE_TR_FUNCTIONS(Vellumbox)

 public:
  static constexpr std::int64_t limit = 500;

  explicit AuditLogView(ComplianceModel& model, QWidget* parent = nullptr);
  QListView* list() const { return list_; }
  AuditEntryRows* rows() const { return rows_; }
  std::optional<std::int64_t> selected() const { return selected_; }

  // "One entry", "12 entries"; "Newest 500 entries" when the list stopped at its limit.
  static QString countText(std::size_t count);
  // The row commands, also those of the context menu.
  void showDetails(const AuditEntry& entry);
  void copyEntry(const AuditEntry& entry);
  void copyDigest(const AuditEntry& entry);
  // Puts the filter in the model (the change reloads).
  void choose(const AuditFilter& filter);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void fillFilterMenu();
  void showFilter();
  void select(std::optional<std::int64_t> seq);
  void entriesReloaded();
  void openMenu(const QPoint& at);

  ComplianceModel& model_;
  QToolButton* filter_;
  QLineEdit* search_;
  QLabel* count_;
  QListView* list_;
  AuditEntryRows* rows_;
  QTimer searchDelay_;
  std::optional<std::int64_t> selected_;
  AuditFilter shownFilter_;
};

}  // namespace vb
