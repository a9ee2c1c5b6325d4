#pragma once
// The navigation column of an archive window. With an archive open it lists what the
// archive holds in fixed sections (library views, the transient "Viewing" row, smart
// folders, one block per account with its mailboxes, years, tags, compliance views), each
// with the counts the window model holds; choosing a row sets the model's selection, and
// every change of the selection, whoever made it, starts the loading the centre column
// needs. Without an archive it shows a start view with the recent archives.
//
// The view keeps no archive state and runs no query: it redraws from the model's
// properties whenever one of them changes.
#include <QCoreApplication>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "VellumboxApp/Model/AppModel.h"
#include "VellumboxApp/Model/OrganisationModel.h"

class QMenu;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace vb {

class SidebarView final : public QWidget {
  Q_DECLARE_TR_FUNCTIONS(Vellumbox)

 public:
  static constexpr int narrowest = 220;
  static constexpr int widest = 340;
  // The trailing inset of a count in a section header.
  static constexpr int headerTrailingInset = 15;

  // What a row of the list is; headers and the "New…" row select nothing.
  enum class RowKind {
    sectionHeader, library, transient, smartFolder, newSmartFolder, accountHeader, mailbox, year, tag, compliance
  };

  // The Viewing row: a selection that has no fixed row (an account's mail, a contact).
  struct Transient {
    SidebarSelection selection;
    std::string title;
    std::string icon;
  };

  // `chooseAndOpenArchive` shows the window's open panel (the start view's "Open Archive…").
  SidebarView(AppModel& model, std::function<void()> chooseAndOpenArchive, QWidget* parent);

  // The symbol of a mailbox, judged by its last path component alone.
  static std::string icon(const FolderRow& folder);
  std::optional<Transient> transientSelection() const;

  QTreeWidget* list() const { return list_; }
  QWidget* startView() const { return startView_; }
  // The row that selects `selection`, or null.
  QTreeWidgetItem* rowFor(const SidebarSelection& selection) const;
  // The header of the section titled `title` (an account's name for its block), or null.
  QTreeWidgetItem* sectionFor(const QString& title) const;
  RowKind kindOf(const QTreeWidgetItem* item) const;
  // The row's context menu, or null when it has none; the caller owns it.
  QMenu* contextMenuFor(QTreeWidgetItem* item);
  // Redraws the list now rather than with the next turn of the event loop.
  void rebuildNow();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Row {
    RowKind kind = RowKind::sectionHeader;
    std::optional<SidebarSelection> selection;
    int index = -1;  // into the copy of the model's list the row was made from
  };

  void scheduleRebuild();
  void rebuildList();
  void rebuildStartView();
  void showModelSelection();
  void rowChosen();
  // Starts what the new selection needs; nothing when it did not change.
  void answerSelection();
  void hoverSmartFolder(QTreeWidgetItem* item);
  QTreeWidgetItem* addSection(const QString& title);
  QTreeWidgetItem* addRow(QTreeWidgetItem* section, Row row, const QString& title, const QIcon& icon);
  void setCount(QTreeWidgetItem* item, std::int64_t count, bool attention = false);
  void exportRows(const SidebarSelection& selection);
  QMenu* accountMenu(const OrganisationModel::MailboxSection& section);
  QMenu* mailboxMenu(const FolderRow& folder, const AccountRow& account);
  QMenu* smartFolderMenu(const SmartFolder& folder);
  QMenu* tagMenu(const ArchiveTag& tag);

  AppModel& model_;
  std::function<void()> chooseAndOpenArchive_;
  QStackedWidget* pages_;
  QWidget* startView_;
  QTreeWidget* list_;
  // The model's lists as the rows were made from them.
  std::vector<SmartFolder> smartFolders_;
  std::vector<OrganisationModel::MailboxSection> sections_;
  std::vector<ArchiveTag> tags_;
  std::vector<std::pair<QTreeWidgetItem*, Row>> rows_;
  std::optional<std::string> hoveredSmartFolder_;
  std::optional<SidebarSelection> transientShown_;
  SidebarSelection answered_;
  bool rebuildPending_ = false;
  bool showingSelection_ = false;
  bool answering_ = false;
};

}  // namespace vb
