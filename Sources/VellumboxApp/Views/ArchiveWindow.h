#pragma once
// An archive window. Until an archive is opened in it, it is the blank window: its title
// and its centre say "No archive".
#include <QCoreApplication>
#include <QMainWindow>

class QLabel;

namespace vb {

class ArchiveWindow final : public QMainWindow {
  // One context for every interface text: the English text alone is the key.
  Q_DECLARE_TR_FUNCTIONS(Vellumbox)

 public:
  static constexpr int minimumWidth = 1100;
  static constexpr int minimumHeight = 680;
  static constexpr int defaultWidth = 1400;
  static constexpr int defaultHeight = 880;

  explicit ArchiveWindow(QWidget* parent = nullptr);

 private:
  void buildMenus();
  void showAbout();
};

}  // namespace vb
