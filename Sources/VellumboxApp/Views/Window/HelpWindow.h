#pragma once
// The help window: the help library's articles listed under their groups beside the page
// of the selected one, filtered by a search field. There is one per process; any window
// shows an article through HelpWindow::open (Application::showHelp). Escape closes it.
#include <QCoreApplication>
#include <QPointer>
#include <QWidget>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTreeWidget;
class QVBoxLayout;

namespace vb {

class HelpWindow final : public QWidget {
  Q_DECLARE_TR_FUNCTIONS(Vellumbox)

 public:
  static constexpr int defaultWidth = 900;
  static constexpr int defaultHeight = 620;

  explicit HelpWindow(QWidget* parent = nullptr);

  // Shows the one help window, creating it when there is none, brings it to the front and
  // takes the request: a non-empty `article` empties the search and selects that article,
  // even one that does not exist (the page then says nothing matches).
  static HelpWindow* open(const QString& article);
  // F1 in `window`, a window without the Help menu's own F1, shows the help window with the
  // article `article` names at that moment, or as it was when it names none.
  static void openWithF1(QWidget* window, std::function<QString()> article = {});
  void takeRequest(const QString& article);

  QString selection() const { return selection_; }
  void setQuery(const QString& query);
  void select(const QString& article);

 private:
  void rebuildList();
  void showPage();

  QString selection_;
  QLineEdit* search_ = nullptr;
  QTreeWidget* list_ = nullptr;
  QStackedWidget* pages_ = nullptr;
  QWidget* page_ = nullptr;
  QVBoxLayout* pageColumn_ = nullptr;
  bool rebuilding_ = false;
};

}  // namespace vb
