/*
 * Keeps the text of a search box and the model's search text in step, and offers a menu with the
 * live-search switch and the recent searches. Typing goes to the model through fieldToModel() and
 * changes made elsewhere come back through modelToField(); lastPushedToModel_ keeps the way back
 * from overwriting newer typing. Return also submits the search and stores its text in the
 * preferences. The field holds no copy of that list: the menu reads it anew at each opening.
 */
#include "VellumboxApp/Views/List/SearchToolbarField.h"

#include <QAction>
#include <QMenu>
#include <QStyle>

#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Model/SearchModel.h"
#include "VellumboxApp/Support/Preferences.h"

namespace vb {

SearchToolbarField::SearchToolbarField(SearchModel& model, PreferenceStore& preferences, QWidget* parent)
    : QLineEdit(parent), model_(model), preferences_(preferences), menu_(new QMenu(this)) {
  setObjectName(QStringLiteral("search"));
  setPlaceholderText(tr("from:billing  subject:\"Rechnung\"  has:attachment  after:2023-01-01"));
  setClearButtonEnabled(true);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  setMinimumWidth(smallestFieldWidth);
  QAction* magnifier = addAction(QIcon::fromTheme(QStringLiteral("edit-find"),
                                                  style()->standardIcon(QStyle::SP_FileDialogContentsView)),
                                 QLineEdit::LeadingPosition);
  magnifier->setObjectName(QStringLiteral("searchMenu"));
  magnifier->setToolTip(tr("Search as You Type"));
  connect(magnifier, &QAction::triggered, this, [this] {
    rebuildMenu();
    menu_->popup(mapToGlobal(QPoint(0, height())));
  });

  // textEdited reports the person's edits but not setText(), so text arriving from the model is
  // not pushed straight back to it.
  connect(this, &QLineEdit::textEdited, this, &SearchToolbarField::fieldToModel);
  connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
    // The clear button changes the text without an edit.
    if (text.isEmpty() && !model_.searchText().isEmpty()) fieldToModel();
  });
  connect(this, &QLineEdit::returnPressed, this, &SearchToolbarField::submit);
  connect(&model_, &SearchModel::searchTextChanged, this, &SearchToolbarField::modelToField);
  modelToField();
}

QSize SearchToolbarField::sizeHint() const { return {fieldWidth, QLineEdit::sizeHint().height()}; }

QSize SearchToolbarField::minimumSizeHint() const { return {smallestFieldWidth, QLineEdit::sizeHint().height()}; }

// The text is noted before the model is told, because the model may announce the change during the
// call and modelToField() must then recognise its own push.
void SearchToolbarField::fieldToModel() {
  lastPushedToModel_ = text();
  model_.setSearchText(text());
}

// A field of nothing but spaces is still submitted, but it is not remembered.
void SearchToolbarField::submit() {
  fieldToModel();
  model_.submitSearch();
  if (!text().trimmed().isEmpty()) remember(text());
}

// Example: the model and the last push hold "ab" while the field already reads "abc"; the second
// check returns and "abc" stays. Until the first push the optional is empty and equals no text.
void SearchToolbarField::modelToField() {
  if (text() == model_.searchText()) return;
  // The model still holds what this field gave it last: the field's text is newer.
  if (lastPushedToModel_ == model_.searchText()) return;
  setText(model_.searchText());
  lastPushedToModel_ = model_.searchText();
}

void SearchToolbarField::toggleLiveSearch() {
  model_.setLiveSearch(!model_.liveSearch());
  preferences_.setValue(prefkey::liveSearch, model_.liveSearch());
  // Text already typed counts as an edit when the switch goes on, without waiting for another key
  // press.
  if (model_.liveSearch()) model_.searchTextEdited();
}

// A missing preference, or one of another type, gives an empty list.
QStringList SearchToolbarField::recentSearches() const {
  QStringList searches;
  if (const auto stored = preferences_.value(prefkey::recentSearches))
    if (const auto* list = std::get_if<std::vector<std::string>>(&*stored))
      for (const std::string& search : *list) searches << qtext(search);
  return searches;
}

// A repeated search moves to the front instead of appearing twice; the comparison is
// case-sensitive. With 10 stored, an eleventh different one pushes out the oldest.
void SearchToolbarField::remember(const QString& search) {
  QStringList searches = recentSearches();
  searches.removeAll(search);
  searches.prepend(search);
  std::vector<std::string> stored;
  for (const QString& entry : searches.mid(0, static_cast<qsizetype>(maximumRecents))) stored.push_back(utf8(entry));
  preferences_.setValue(prefkey::recentSearches, stored);
}

void SearchToolbarField::rebuildMenu() {
  menu_->clear();
  QAction* live = menu_->addAction(tr("Search as You Type"), this, &SearchToolbarField::toggleLiveSearch);
  live->setObjectName(QStringLiteral("liveSearch"));
  live->setCheckable(true);
  live->setChecked(model_.liveSearch());
  menu_->addSeparator();
  const QStringList searches = recentSearches();
  if (searches.isEmpty()) {
    menu_->addAction(tr("No Recent Searches"))->setEnabled(false);
    return;
  }
  menu_->addSection(tr("Recent Searches"));
  for (const QString& search : searches)
    menu_->addAction(search, this, [this, search] {
      // setText() raises no textEdited, so it is submit() that carries the text to the model.
      setText(search);
      submit();
    });
  menu_->addSeparator();
  menu_->addAction(tr("Clear Recent Searches"), this, [this] { preferences_.remove(prefkey::recentSearches); });
}

}  // namespace vb
