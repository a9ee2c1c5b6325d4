#pragma once
// The menu bar of an archive window: File, View, Archive and Help. Archive commands act on
// this window's model and are enabled exactly while it has an archive open ("Edit Smart
// Folder…" while a smart folder is selected); the rest are always there. Each action is
// found by its object name.
#include <QCoreApplication>
#include <QKeySequence>
#include <QObject>
#include <functional>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;

namespace vb {

class AppModel;

class ArchiveCommands final : public QObject {
  Q_DECLARE_TR_FUNCTIONS(Vellumbox)

 public:
  // What the window and the application do for the menus.
  struct WindowActions {
    std::function<void()> newWindow;
    std::function<void()> chooseAndOpenArchive;
    std::function<void()> toggleSidebar;
    std::function<void()> toggleToolbar;
    std::function<void()> customizeToolbar;
    std::function<void(const QString& article)> showHelp;  // an empty article: the window as it was
    std::function<void()> showAbout;
    std::function<void()> closeWindow;
  };

  ArchiveCommands(AppModel& model, WindowActions actions, QMenuBar* bar);
  // Every command action of the menu bar, in menu order (separators left out).
  std::vector<QAction*> commands() const;
  QMenu* openRecentMenu() const { return openRecent_; }

 private:
  enum class Rule { always, needsArchive, hasRecentArchives, smartFolderSelected };
  QAction* add(QMenu* menu, const char* name, const QString& title, Rule rule, std::function<void()> action,
               const QKeySequence& shortcut = {});
  void fillOpenRecent();
  void updateEnabling();
  void collectNewMessages();
  // A file panel for a backup of the key store, whose choice the model merges.
  void chooseKeyStoreBackup(QWidget* window);

  AppModel& model_;
  WindowActions actions_;
  QMenu* openRecent_ = nullptr;
  std::vector<std::pair<QAction*, Rule>> rules_;
};

}  // namespace vb
