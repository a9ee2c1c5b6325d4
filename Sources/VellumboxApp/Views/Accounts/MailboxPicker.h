#pragma once
// The checklist in which the user picks the mailboxes of a server that a collection takes:
// a filter field, "All" and "None", how many mailboxes (and messages, when the caller knows
// the counts) are ticked, and one row per selectable mailbox, indented by its depth in the
// hierarchy, in the order the caller gives. The ticked paths belong to the caller: the
// picker starts from setSelected() and reports every change through onSelectionChanged.
// Rows are drawn on demand, so a server with thousands of mailboxes costs little.
#include <QCoreApplication>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "VellumboxApp/Model/SyncSheetState.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace vb {

class MailboxPicker final : public QWidget {
  Q_DECLARE_TR_FUNCTIONS(Vellumbox)

 public:
  static constexpr int rowHeight = 22;
  static constexpr int maximumHeight = rowHeight * 12 + 12;

  MailboxPicker(std::vector<IMAPFolder> folders, std::map<std::string, std::int64_t> counts, QWidget* parent);

  // True when at least one folder is selectable and every selectable path is ticked;
  // ticked paths that are not among the folders do not matter.
  static bool everythingIsTicked(const std::set<std::string>& selected, const std::vector<IMAPFolder>& folders);
  // How deep a folder sits: the pieces of its path between delimiters, less one.
  static int depth(const IMAPFolder& folder);
  // The symbol of a folder's row ("tray", "paperplane", … "folder").
  static const char* symbolName(const IMAPFolder& folder);

  const std::set<std::string>& selected() const { return selected_; }
  void setSelected(std::set<std::string> selected);
  std::function<void(const std::set<std::string>&)> onSelectionChanged;

  // The paths of the rows shown, in order.
  std::vector<std::string> visiblePaths() const;

 private:
  void showRows();
  void showSummary();
  void change(std::set<std::string> selected);

  std::vector<IMAPFolder> folders_;
  std::map<std::string, std::int64_t> counts_;
  std::set<std::string> selected_;
  QLineEdit* filter_;
  QLabel* summary_;
  QListWidget* list_;
  QLabel* noMatch_;
  QWidget* box_;
};

}  // namespace vb
