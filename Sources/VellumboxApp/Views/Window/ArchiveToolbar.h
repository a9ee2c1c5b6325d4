#pragma once
// The toolbar of an archive window: its ten items in a fixed order, each found by its
// identifier (the object name): archive, view, sync, import, export, rendering, headers,
// save, erase, search. Every enabled state and label follows the window's model; every
// action is one write to the model or one call of its operations. Icons and labels, icons
// only or labels only: the choice made in any window is the one the next window starts with.
#include <QCoreApplication>
#include <QToolBar>
#include <functional>

class QActionGroup;
class QToolButton;

namespace vb {

class AppModel;
class SearchToolbarField;

class ArchiveToolbar final : public QToolBar {
  Q_DECLARE_TR_FUNCTIONS(Vellumbox)

 public:
  // What only the window can do: ask for an archive or a file with its own dialogs,
  // show a folder in the file manager, copy a text.
  struct WindowActions {
    std::function<void()> chooseAndOpenArchive;
    std::function<void()> saveShownMessage;
    std::function<void(const QString& path)> reveal;
    std::function<void()> copyArchivePath;
  };

  static const QStringList& itemIdentifiers();
  // "main" for slot 1, "main.<n>" for any other.
  static QString identifier(int toolbarSlot);

  ArchiveToolbar(AppModel& model, WindowActions actions, QWidget* parent);
  SearchToolbarField* searchField() const { return search_; }
  // The menu of display modes and item visibility (also the toolbar's context menu).
  void showCustomisation(const QPoint& at);
  // The display mode stored for every window (1 icon and label, 2 icon only, 3 label only).
  void setDisplayMode(int mode);
  int displayMode() const;

 private:
  QToolButton* addButton(const QString& id, const QString& text, const QIcon& icon, const QString& help);
  void fillArchiveMenu(QMenu* menu);
  void fillSyncMenu(QMenu* menu);
  void syncPrimaryAction();
  void update();
  void applyDisplayMode();

  AppModel& model_;
  WindowActions actions_;
  QToolButton* archive_ = nullptr;
  QToolButton* sort_ = nullptr;
  QToolButton* sync_ = nullptr;
  QToolButton* import_ = nullptr;
  QToolButton* export_ = nullptr;
  QWidget* rendering_ = nullptr;
  QToolButton* formatted_ = nullptr;
  QToolButton* plain_ = nullptr;
  QToolButton* headers_ = nullptr;
  QToolButton* save_ = nullptr;
  QToolButton* erase_ = nullptr;
  SearchToolbarField* search_ = nullptr;
};

}  // namespace vb
