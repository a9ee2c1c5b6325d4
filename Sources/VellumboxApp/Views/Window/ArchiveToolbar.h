#pragma once
// The toolbar of an archive window: its ten items, each found by its identifier (the object
// name): archive, view, sync, import, export, rendering, headers, save, erase, search, with
// spaces, flexible spaces and separators between them. The user arranges them in "Customize
// Toolbar…"; the window keeps its groups in order (see ToolbarLayout.h) and the next window
// starts with the arrangement last chosen. Every enabled state and label follows the
// window's model; every action is one write to the model or one call of its operations.
// Icons and labels, icons only or labels only: the choice made in any window is the one the
// next window starts with.
#include <QCoreApplication>
#include <QToolBar>
#include <functional>
#include <map>
#include <string>
#include <vector>

class QActionGroup;
class QSplitter;
class QToolButton;
class QWidgetAction;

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

  // "main" for slot 1, "main.<n>" for any other.
  static QString identifier(int toolbarSlot);
  // What the customisation names an item by.
  static QString itemTitle(const std::string& identifier);
  // A line in the "toolbar" log category.
  static void note(const std::string& message);

  ArchiveToolbar(AppModel& model, WindowActions actions, QWidget* parent);
  SearchToolbarField* searchField() const { return search_; }
  // Shows the toolbar, with the search field put back at its end if the user took it out,
  // and gives the field the focus with its text selected; a field in the overflow menu gets
  // it once the opened menu shows it.
  void focusSearchField();
  // Shows the items the user last arranged, the sidebar's part of the toolbar as wide as the
  // sidebar column of `columns`.
  void attachToColumns(QSplitter* columns);
  // The items shown, in order, by identifier.
  std::vector<std::string> items() const;
  // Shows `items` (unknown identifiers and repeated own items left out), kept in the
  // window's order, and remembers them for the next window.
  void setItems(std::vector<std::string> items);
  // What setItems would show for `items`.
  std::vector<std::string> arranged(std::vector<std::string> items) const;
  // The display modes and "Customize Toolbar…" (the toolbar's context menu).
  void showCustomisation(const QPoint& at);
  // The dialog in which items are added, removed and ordered.
  void customize();
  // The display mode stored for every window (1 icon and label, 2 icon only, 3 label only).
  void setDisplayMode(int mode);
  int displayMode() const;
  // Makes room for the search field once the toolbar has laid itself out anew (its width,
  // or the columns its separators follow, changed): where the field would go into the
  // overflow menu for want of room (longer labels in another language, a narrower window),
  // the buttons before it show their icons without their labels, the last first, until it
  // stands in the toolbar. Only with icons and labels shown.
  void makeRoomForSearchField();
  // The buttons that show their icon alone to make that room.
  int buttonsWithoutLabels() const { return unlabelled_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QToolButton* addButton(const QString& id, const QString& text, const QIcon& icon, const QString& help);
  void adopt(const std::string& id, QWidget* widget);
  void showItems(const std::vector<std::string>& items);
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
  // The window's own items, in the toolbar or not.
  std::map<std::string, QWidgetAction*> own_;
  QSplitter* columns_ = nullptr;
  int unlabelled_ = 0;
  bool roomAsked_ = false;
};

}  // namespace vb
