#pragma once
// "Customize Toolbar…": the toolbar's items in their order beside the items that can be
// added — the window's own items not shown, the space, the flexible space and the list
// separator. Items are added after the chosen one, removed and moved; every change shows in
// the toolbar at once and is remembered for the next window. The display mode is chosen here
// too.
#include <QCoreApplication>
#include <QDialog>

class QComboBox;
class QListWidget;
class QPushButton;

namespace vb {

class ArchiveToolbar;

class ToolbarCustomizeDialog final : public QDialog {
  Q_DECLARE_TR_FUNCTIONS(Vellumbox)

 public:
  ToolbarCustomizeDialog(ArchiveToolbar& toolbar, QWidget* parent);

  QListWidget* shownItems() const { return shown_; }
  QListWidget* palette() const { return palette_; }

 private:
  void refresh(int selectRow);
  void addChosen();
  void removeChosen();
  void moveChosen(int by);
  void updateButtons();

  ArchiveToolbar& toolbar_;
  QListWidget* shown_;
  QListWidget* palette_;
  QPushButton* add_;
  QPushButton* remove_;
  QPushButton* up_;
  QPushButton* down_;
  QComboBox* mode_;
};

}  // namespace vb
