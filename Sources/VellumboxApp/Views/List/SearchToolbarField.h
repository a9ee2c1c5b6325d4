#pragma once
// The search box of an archive window's toolbar. Its text and the model's search text
// follow each other both ways; typing searches after a short pause when "Search as You
// Type" is on, Return always searches at once and is remembered among the recent searches
// (at most 10, shared by every window and kept across starts). The menu behind the
// magnifier holds the live-search switch and the recent searches.
#include <QCoreApplication>
#include <QLineEdit>
#include <optional>

class QMenu;

namespace vb {

class AppModel;

class SearchToolbarField final : public QLineEdit {
  Q_DECLARE_TR_FUNCTIONS(Vellumbox)

 public:
  static constexpr int fieldWidth = 260;
  static constexpr std::size_t maximumRecents = 10;

  SearchToolbarField(AppModel& model, QWidget* parent);
  // The menu as it is when opened now.
  QMenu* menu() const { return menu_; }
  QStringList recentSearches() const;

 private:
  void fieldToModel();
  void submit();
  void modelToField();
  void toggleLiveSearch();
  void rebuildMenu();
  void remember(const QString& search);

  AppModel& model_;
  QMenu* menu_;
  // The last text on which field and model agreed.
  std::optional<QString> lastPushedToModel_;
};

}  // namespace vb
