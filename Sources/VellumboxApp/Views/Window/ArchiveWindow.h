#pragma once
// An archive window: one window model for the window's whole life, shown as a three-column
// split (sidebar, list, reading pane) above the status bar, with the menus, the toolbar,
// the activity banner over the top and the window's sheets and alerts, all driven by the
// model. The window decides once, when first shown, which archive it opens, and gives the
// archive back when it closes.
#include <QCoreApplication>
#include <QDialog>
#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "VellumboxApp/Support/ArchiveRef.h"
#include "VellumboxApp/Support/WindowModelHelpers.h"
#include "VellumboxApp/Views/Window/WindowColumns.h"

class QLabel;
class QSplitter;

namespace vb {

class Application;
class AppModel;
class ArchiveCommands;
class ArchiveStatusBar;
class ArchiveToolbar;
class ActivityBanner;

class ArchiveWindow final : public QMainWindow {
  // One context for every interface text: the English text alone is the key.
  Q_DECLARE_TR_FUNCTIONS(Vellumbox)

 public:
  static constexpr int minimumWidth = 1100;
  static constexpr int minimumHeight = 680;
  static constexpr int defaultWidth = 1400;
  static constexpr int defaultHeight = 880;

  // The sheet shown for a case of the model's `sheet`: a dialog made anew each time.
  using SheetFactory = std::function<QDialog*(AppModel& model, QWidget* window)>;
  // Filled by the sheets themselves; a case without one shows nothing.
  static std::map<AppSheet, SheetFactory>& sheetFactories();

  // A window for the archive of `reference`, or one that decides for itself.
  ArchiveWindow(Application& application, std::optional<ArchiveRef> reference);
  ~ArchiveWindow() override;

  AppModel& model() const { return *model_; }
  const std::optional<ArchiveRef>& reference() const { return reference_; }
  ArchiveToolbar* toolbar() const { return toolbar_; }
  ArchiveCommands* commands() const { return commands_; }
  QSplitter* splitter() const { return splitter_; }
  QDialog* shownSheet() const { return sheet_; }
  // Shows the file or folder selected in the desktop's file manager.
  static void reveal(const QString& path);
  // The views the centre and detail columns show now; null while no archive is open.
  QWidget* centreScreen() const { return centre_.view; }
  QWidget* detailScreen() const { return detail_.view; }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void buildLayout();
  void configure();
  // Which archive a window opened without one shows; `patient`: a blank window that looks
  // surplus waits once, briefly, for an archive or a request to arrive.
  void settle(bool patient);
  void updateTitle();
  // Fills the centre and detail columns for the model's selection.
  void chooseColumns();
  void presentSheet();
  void presentError();
  void presentRebuildConfirmation();
  void presentOpeningNotices();
  void presentTagPrompts();
  void presentAccountRename();
  // A window-modal prompt for a new name: `edited` gets the text as it is typed, `closed` whether
  // "Rename" closed it.
  void presentRenamePrompt(const QString& name, const QString& title, const QString& message, const QString& text,
                           std::function<void(const QString&)> edited, std::function<void(bool renamed)> closed);
  void chooseAndOpenArchive();
  void saveShownMessage();

  Application& application_;
  std::unique_ptr<AppModel> model_;
  std::optional<ArchiveRef> reference_;
  bool settled_ = false;
  QSplitter* splitter_ = nullptr;
  template <typename Screen>
  struct Column {
    QWidget* pane = nullptr;
    QWidget* view = nullptr;
    Screen shown{};
  };
  Column<CentreScreen> centre_;
  Column<DetailScreen> detail_;
  ArchiveToolbar* toolbar_ = nullptr;
  ArchiveCommands* commands_ = nullptr;
  ArchiveStatusBar* statusBar_ = nullptr;
  ActivityBanner* banner_ = nullptr;
  QPointer<QDialog> sheet_;
  bool errorShown_ = false;
};

}  // namespace vb
