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

class PreferenceStore;
class SearchModel;

class SearchToolbarField final : public QLineEdit {
  Q_DECLARE_TR_FUNCTIONS(Vellumbox)

 public:
  // As wide as this where the toolbar has the room; narrower, down to the smallest width,
  // rather than going into the overflow menu beside a narrow reading pane.
  static constexpr int fieldWidth = 260;
  static constexpr int smallestFieldWidth = 120;
  static constexpr std::size_t maximumRecents = 10;

  // `preferences` keeps the recent searches and must outlive the field.
  SearchToolbarField(SearchModel& model, PreferenceStore& preferences, QWidget* parent);
  // The menu as it is when opened now.
  QMenu* menu() const { return menu_; }
  QStringList recentSearches() const;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 private:
  void fieldToModel();
  void submit();
  void modelToField();
  void toggleLiveSearch();
  void rebuildMenu();
  void remember(const QString& search);

  SearchModel& model_;
  PreferenceStore& preferences_;
  QMenu* menu_;
  // The last text on which field and model agreed.
  std::optional<QString> lastPushedToModel_;
};

}  // namespace vb
