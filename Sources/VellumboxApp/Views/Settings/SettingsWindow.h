#pragma once
// The application's settings: one window of six panes (General, Reading, Internet, Sync,
// New Archives, About). Every control edits an application preference and stores it the
// moment it changes; there is no Apply and no Cancel. Per-archive settings live in the
// archive and are not here.
#include <QCoreApplication>
#include <QDialog>
#include <set>
#include <string>

namespace vb {

class PreferenceStore;

class SettingsWindow final : public QDialog {
  Q_DECLARE_TR_FUNCTIONS(Vellumbox)

 public:
  static constexpr int fixedWidth = 580;
  static constexpr int fixedHeight = 640;

  SettingsWindow(PreferenceStore& preferences, QWidget* parent = nullptr);
  // Shows the one settings window of the process, raising it when it is already open.
  static void showFor(PreferenceStore& preferences, QWidget* parent);

  // The shared sample person of the Reading pane, in the chosen form.
  static QString sampleCorrespondent(const std::string& personDisplay);
  // The regimes named by a stored "defaultRegimes": its comma-separated pieces, trimmed.
  static std::set<std::string> selectedRegimes(const std::string& stored);
  // The stored "defaultRegimes" with one regime ticked or unticked: the set of its pieces,
  // sorted and joined with ",". Pieces that name no regime are kept.
  static std::string toggledRegimes(const std::string& stored, const std::string& regime, bool on);

 private:
  QWidget* generalPane();
  QWidget* readingPane();
  QWidget* internetPane();
  QWidget* syncPane();
  QWidget* newArchivesPane();
  QWidget* aboutPane();

  PreferenceStore& preferences_;
};

}  // namespace vb
