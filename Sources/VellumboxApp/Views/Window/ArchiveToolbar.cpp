/*
 * Builds a window's toolbar and keeps its buttons, spaces and search field in step with the window
 * model. The constructor creates the buttons and the search field and wraps them in actions held
 * by id in own_, but places none of them; attachToColumns does that from the stored or default
 * list, through setItems, arranged and showItems. Separators are ToolbarSpace widgets that resize
 * themselves as the splitter columns move. Measuring waits for the next pass of the event loop, so
 * that it sees finished geometry, with a flag merging repeated requests. Model signals end in
 * update(), which sets enabled and checked states without touching the arrangement.
 */
#include "VellumboxApp/Views/Window/ArchiveToolbar.h"

#include <QActionGroup>
#include <QDir>
#include <QEvent>
#include <QResizeEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QSplitter>
#include <QStyle>
#include <QTimer>
#include <functional>
#include <utility>
#include <QToolButton>
#include <QWidgetAction>
#include <algorithm>


#include "VellumboxApp/Model/AccountsModel.h"
#include "VellumboxApp/Model/AppModel.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Model/ReadingModel.h"
#include "VellumboxApp/Model/SearchModel.h"
#include "VellumboxApp/Support/BootTiming.h"
#include "VellumboxApp/Support/FilterTexts.h"
#include "VellumboxApp/Support/ToolbarLayout.h"
#include "VellumboxApp/Support/WindowModelHelpers.h"
#include "VellumboxApp/Views/List/SearchToolbarField.h"
#include "VellumboxApp/Views/Window/SidebarSymbols.h"
#include "VellumboxApp/Views/Window/ToolbarCustomizeDialog.h"

namespace vb {

namespace {

// Maps a stored mode number to a Qt style; 1 and any number outside 2 and 3 give icon over text.
// displayMode() is the inverse, so both must change together when a mode is added.
Qt::ToolButtonStyle buttonStyle(int mode) {
  switch (mode) {
    case 2: return Qt::ToolButtonIconOnly;
    case 3: return Qt::ToolButtonTextOnly;
    default: return Qt::ToolButtonTextUnderIcon;
  }
}

// A space of the toolbar: fixed; flexible (taking its share of the room left); collapsed (a
// flexible space inside the sidebar's part, which the sidebar separator fills, or inside the
// message list's part, which the list separator widens to reach the list's end); the list
// separator's line; or the sidebar separator, as wide as the sidebar column reaches past it,
// so that what follows starts over the message list.
class ToolbarSpace final : public QWidget {
 public:
  enum class Kind { fixed, flexible, collapsed, line, sidebar };

  // `column` is the one whose end the sidebar separator or the line keeps to.
  ToolbarSpace(Kind kind, QWidget* column, QWidget* parent) : QWidget(parent), kind_(kind), column_(column) {
    // The sidebar separator and a collapsed space start at zero width and get their real width
    // later, from follow() and fill(). The line takes 9 pixels, so that the stroke at 9 / 2 = 4
    // has 4 pixels clear on either side.
    switch (kind) {
      case Kind::fixed: setFixedWidth(16); break;
      case Kind::flexible: setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred); break;
      case Kind::collapsed:
      case Kind::sidebar: setFixedWidth(0); break;
      case Kind::line: setFixedWidth(9); break;
    }
    // Only the two separators that track a column listen to it. Qt drops the filter when either
    // object is destroyed, and column_ is a QPointer, so neither has to outlive the other.
    if (column_ && (kind == Kind::sidebar || kind == Kind::line)) column_->installEventFilter(this);
  }

  // The collapsed space before the line that takes up what lies between them and the
  // column's end.
  void setFiller(ToolbarSpace* filler) { filler_ = filler; }

 protected:
  // The space is created without a parent and gets the toolbar as one when its action is added, so
  // the line can install its filter on the toolbar only at ParentChange. Its own moves count too:
  // an item before it that changes width shifts it while the column stays put.
  bool event(QEvent* event) override {
    // The line also follows the toolbar's width: the room it may take comes from there.
    if (event->type() == QEvent::ParentChange && kind_ == Kind::line && parentWidget())
      parentWidget()->installEventFilter(this);
    if (event->type() == QEvent::Move || event->type() == QEvent::Show) follow();
    return QWidget::event(event);
  }
  // Serves both watched objects, the column and, for the line, the toolbar. It returns false so
  // that they still handle their events themselves.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Resize || event->type() == QEvent::Move || event->type() == QEvent::Show ||
        event->type() == QEvent::Hide)
      follow();
    return false;
  }
  void paintEvent(QPaintEvent*) override {
    if (kind_ != Kind::line) return;
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(width() / 2, 4, width() / 2, height() - 4);
  }

 private:
  // Brings a separator back to its column's end. The sidebar separator is resized at once, while
  // the line only schedules fill(), because its place depends on a layout that may still be under
  // way.
  void follow() {
    // A column that is hidden, gone or in another window than the toolbar gives no usable
    // position. The sidebar separator then shrinks to zero and the line keeps the place it has.
    const bool tracking = column_ && column_->isVisible() && window() == column_->window();
    const int columnEnd = tracking ? column_->mapTo(window(), QPoint(column_->width(), 0)).x() : 0;
    if (kind_ == Kind::sidebar) {
      // With the column ending at x = 240 and the separator starting at 90, the width becomes 150.
      // If the items before it already reach past 240 the difference is negative and the width is
      // 0.
      const int reach = tracking ? std::max(0, columnEnd - mapTo(window(), QPoint(0, 0)).x()) : 0;
      // Setting a width lays the toolbar out again and can bring further move events back here;
      // the comparison ends that cycle once the width is right.
      if (reach != width()) setFixedWidth(reach);
    } else if (kind_ == Kind::line && tracking && filler_ && !filling_) {
      // Measured once the toolbar has laid itself out anew, with the line where it now is.
      filling_ = true;
      // filling_ merges a burst of resize and move events into one measurement. The timer has this
      // widget as its context, so a space removed in the meantime is not called.
      QTimer::singleShot(0, this, [this] {
        filling_ = false;
        fill();
      });
    }
  }

  // Moves the line by resizing the collapsed space before it, since a toolbar offers no way to
  // position an item directly. The conditions are tested again because the column may have been
  // hidden or the filler deleted since follow() queued the call.
  void fill() {
    const bool tracking = column_ && column_->isVisible() && window() == column_->window();
    if (!tracking || !filler_) return;
    const int columnEnd = column_->mapTo(window(), QPoint(column_->width(), 0)).x();
    // The whole way to the column's end, whatever the items after the line would need: those
    // that no longer fit go into the toolbar's overflow menu.
    const int slack = columnEnd - mapTo(window(), QPoint(width() / 2, 0)).x();
    // Slack is measured from the middle of the line, where the stroke is painted. With the line at
    // 600, its middle at 604, a column end of 700 and a filler of 40, slack is 96 and the filler
    // becomes 136. A column end of 560 gives -44, and 40 - 44 is held at 0, so the line then stays
    // to the right of the column's end.
    const int filled = std::max(0, filler_->width() + slack);
    // Does nothing when the filler already fits, which lets the chain of layout, move event and
    // new measurement come to rest.
    if (filled != filler_->width()) {
      filler_->setFixedWidth(filled);
      // The room after the line changed with it.
      if (auto* bar = dynamic_cast<ArchiveToolbar*>(parentWidget())) bar->makeRoomForSearchField();
    }
  }

  Kind kind_;
  QPointer<QWidget> column_;
  QPointer<ToolbarSpace> filler_;
  bool filling_ = false;
};

// Runs `then` the next time the watched widget is shown, once.
class WhenShown final : public QObject {
 public:
  WhenShown(std::function<void()> then, QObject* parent) : QObject(parent), then_(std::move(then)) {}
  bool eventFilter(QObject*, QEvent* event) override {
    // Emptying then_ makes this a single shot even if a second show arrives before deleteLater()
    // takes effect. The timer's context is the parent, not this object, because this object may be
    // gone when the timer fires.
    if (event->type() == QEvent::Show && then_) {
      // After the show is through: a widget takes the focus only once it is visible.
      QTimer::singleShot(0, parent(), std::exchange(then_, {}));
      deleteLater();
    }
    return false;
  }

 private:
  std::function<void()> then_;
};

}  // namespace

// Slot 1 gives "main", slot 3 gives "main.3". The result becomes the object name and, through it,
// the key of the stored item list, so a changed format would lose the arrangements already saved.
QString ArchiveToolbar::identifier(int toolbarSlot) {
  return toolbarSlot == 1 ? QStringLiteral("main") : QStringLiteral("main.") + QString::number(toolbarSlot);
}

ArchiveToolbar::ArchiveToolbar(AppModel& model, WindowActions actions, QWidget* parent)
    : QToolBar(parent), model_(model), actions_(std::move(actions)) {
  setObjectName(identifier(model_.toolbarSlot()));
  setWindowTitle(tr("Toolbar"));
  setMovable(false);
  setFloatable(false);
  setContextMenuPolicy(Qt::CustomContextMenu);
  connect(this, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { showCustomisation(mapToGlobal(at)); });
  const QStyle* look = style();

  // Created without text, because update() writes the archive's name into it. Its style is set
  // here for good: applyDisplayMode() leaves this button out, so the name stays readable in
  // icon-only mode.
  archive_ = addButton(QStringLiteral("archive"), QString(), sidebarSymbol("archivebox", look), QString());
  archive_->setPopupMode(QToolButton::InstantPopup);
  archive_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  auto* archiveMenu = new QMenu(archive_);
  // Filled each time it opens, so the recent archives and the path are those of that moment and no
  // signal has to keep the menu current.
  connect(archiveMenu, &QMenu::aboutToShow, this, [this, archiveMenu] { fillArchiveMenu(archiveMenu); });
  archive_->setMenu(archiveMenu);

  sort_ = addButton(QStringLiteral("view"), tr("Sort"), sidebarSymbol("arrow.up.arrow.down", look), QString());
  sort_->setPopupMode(QToolButton::InstantPopup);
  auto* sortMenu = new QMenu(sort_);
  auto* sortGroup = new QActionGroup(sortMenu);
  for (SearchQuery::Sort order : SearchQuery::allSorts) {
    QAction* entry = sortMenu->addAction(qtext(filtertext::sortLabel(order)));
    entry->setCheckable(true);
    entry->setData(static_cast<int>(order));
    sortGroup->addAction(entry);
    // triggered fires for a user's choice but not for setChecked(), so ticking the current order
    // when the menu opens does not start a reload.
    connect(entry, &QAction::triggered, this, [this, order] {
      model_.search().setSortOrder(order);
      model_.search().reloadMessages();
    });
  }
  connect(sortMenu, &QMenu::aboutToShow, this, [this, sortMenu] {
    for (QAction* entry : sortMenu->actions())
      entry->setChecked(entry->data().toInt() == static_cast<int>(model_.search().sortOrder()));
  });
  sort_->setMenu(sortMenu);

  sync_ = addButton(QStringLiteral("sync"), tr("Sync IMAP"), sidebarSymbol("arrow.triangle.2.circlepath", look),
                    tr("Collect new messages from an account already set up, or add one — the mailbox is opened "
                       "read-only"));
  // Splits the button: its main part calls syncPrimaryAction(), its arrow opens the menu of
  // accounts.
  sync_->setPopupMode(QToolButton::MenuButtonPopup);
  auto* syncMenu = new QMenu(sync_);
  connect(syncMenu, &QMenu::aboutToShow, this, [this, syncMenu] { fillSyncMenu(syncMenu); });
  sync_->setMenu(syncMenu);
  connect(sync_, &QToolButton::clicked, this, &ArchiveToolbar::syncPrimaryAction);

  import_ = addButton(QStringLiteral("import"), tr("Import"), sidebarSymbol("tray.and.arrow.down", look),
                      tr("Import into this archive from mbox, Maildir, Apple Mail, Thunderbird or .eml files"));
  connect(import_, &QToolButton::clicked, this, [this] { model_.setSheet(AppSheet::importSource); });
  export_ = addButton(QStringLiteral("export"), tr("Export"), sidebarSymbol("tray.and.arrow.up", look),
                      tr("Export the whole archive or the current view, with an index an auditor can read"));
  connect(export_, &QToolButton::clicked, this, [this] { model_.setSheet(AppSheet::exportMessages); });

  rendering_ = new QWidget(this);
  rendering_->setObjectName(QStringLiteral("rendering"));
  rendering_->setToolTip(tr("Switch between the formatted message and its plain text. Remote content never loads."));
  auto* segments = new QHBoxLayout(rendering_);
  segments->setContentsMargins(0, 0, 0, 0);
  segments->setSpacing(0);
  // An action group is exclusive by default, so checking one of the two segments unchecks the
  // other.
  auto* renderingGroup = new QActionGroup(rendering_);
  for (bool html : {true, false}) {
    auto* segment = new QToolButton(rendering_);
    QAction* choice = new QAction(html ? tr("Formatted") : tr("Plain Text"), renderingGroup);
    choice->setCheckable(true);
    choice->setIcon(sidebarSymbol(html ? "doc.richtext" : "text.alignleft", look));
    // Listening to triggered rather than toggled keeps update() from writing back to the model
    // when it sets the checked segment.
    connect(choice, &QAction::triggered, this, [this, html] { model_.reading().setShowHTML(html); });
    segment->setDefaultAction(choice);
    segments->addWidget(segment);
    (html ? formatted_ : plain_) = segment;
  }
  adopt("rendering", rendering_);

  headers_ = addButton(QStringLiteral("headers"), tr("All Headers"),
                       sidebarSymbol("text.line.first.and.arrowtriangle.forward", look),
                       tr("Show every header exactly as received"));
  headers_->setCheckable(true);
  // toggled also fires when update() changes the check mark, but the value sent back is then the
  // one just read from the model.
  connect(headers_, &QToolButton::toggled, this, [this](bool on) { model_.reading().setShowAllHeaders(on); });
  save_ = addButton(QStringLiteral("save"), tr("Save Message"), sidebarSymbol("arrow.down.doc", look),
                    tr("Save this one message as .eml, byte-for-byte as received"));
  connect(save_, &QToolButton::clicked, this, [this] { actions_.saveShownMessage(); });
  erase_ = addButton(QStringLiteral("erase"), tr("Erase"), sidebarSymbol("trash.slash", look),
                     tr("Erase this message's content by destroying its key (GDPR Art. 17)"));
  connect(erase_, &QToolButton::clicked, this, [this] { model_.reading().setEraseRequested(true); });

  search_ = new SearchToolbarField(model_.search(), model_.preferences(), this);
  adopt("search", search_);

  // Whatever changes in the archive, the accounts or the reading pane leads to the same update(),
  // which reads the state afresh; no handler needs to know what changed.
  for (auto signal : {&AppModel::archiveChanged, &AppModel::archiveNameChanged})
    connect(&model_, signal, this, &ArchiveToolbar::update);
  connect(&model_.accounts(), &AccountsModel::accountsChanged, this, &ArchiveToolbar::update);
  for (auto signal : {&ReadingModel::detailChanged, &ReadingModel::showHTMLChanged, &ReadingModel::showAllHeadersChanged})
    connect(&model_.reading(), signal, this, &ArchiveToolbar::update);
  // Icons and labels unless another mode was chosen in some window.
  int mode = 1;
  // A missing value, one of another type or a number outside 1 to 3, such as 7, leaves mode 1 in
  // place. The range is tested before the 64-bit number is narrowed to int.
  if (const auto stored = model_.preferences().value(prefkey::toolbarDisplayMode))
    if (const auto* chosen = std::get_if<std::int64_t>(&*stored); chosen && *chosen >= 1 && *chosen <= 3)
      mode = static_cast<int>(*chosen);
  // Set before toolButtonStyleChanged is connected, so that starting up does not write the
  // preference back. For the same reason applyDisplayMode() has to be called by hand here.
  setToolButtonStyle(buttonStyle(mode));
  applyDisplayMode();
  // The one place that reacts to a new style, whoever set it. The buttons take the new style
  // first, then the room for the search field is worked out again, and the mode is stored.
  connect(this, &QToolBar::toolButtonStyleChanged, this, [this](Qt::ToolButtonStyle) {
    applyDisplayMode();
    makeRoomForSearchField();
    model_.preferences().setValue(prefkey::toolbarDisplayMode, std::int64_t{displayMode()});
  });
  update();
}

// The id serves as the button's object name and as its key in own_, and so must be one that stored
// item lists use. A button without help text shows its label as the tooltip.
QToolButton* ArchiveToolbar::addButton(const QString& id, const QString& text, const QIcon& icon, const QString& help) {
  auto* button = new QToolButton(this);
  button->setObjectName(id);
  button->setText(text);
  button->setIcon(icon);
  button->setToolTip(help.isEmpty() ? text : help);
  adopt(utf8(id), button);
  return button;
}

// Wraps the widget in an action without adding it to the toolbar. The action owns the widget and
// belongs to the toolbar, so an item taken out by the user survives with its connections and can
// be added again by showItems().
void ArchiveToolbar::adopt(const std::string& id, QWidget* widget) {
  auto* item = new QWidgetAction(this);
  item->setObjectName(qtext(id));
  item->setDefaultWidget(widget);
  own_[id] = item;
}

QString ArchiveToolbar::itemTitle(const std::string& identifier) {
  // The map holds untranslated source strings and is built once; tr() runs at each call, so a
  // title follows the language in force at that time. An id missing from the map is returned as it
  // stands.
  static const std::map<std::string, const char*> titles{
      {"archive", QT_TRANSLATE_NOOP("Vellumbox", "Archive")},
      {"view", QT_TRANSLATE_NOOP("Vellumbox", "Sort")},
      {"sync", QT_TRANSLATE_NOOP("Vellumbox", "Sync IMAP")},
      {"import", QT_TRANSLATE_NOOP("Vellumbox", "Import")},
      {"export", QT_TRANSLATE_NOOP("Vellumbox", "Export")},
      {"rendering", QT_TRANSLATE_NOOP("Vellumbox", "Rendering")},
      {"headers", QT_TRANSLATE_NOOP("Vellumbox", "All Headers")},
      {"save", QT_TRANSLATE_NOOP("Vellumbox", "Save Message")},
      {"erase", QT_TRANSLATE_NOOP("Vellumbox", "Erase")},
      {"search", QT_TRANSLATE_NOOP("Vellumbox", "Search")},
      {std::string(toolbarlayout::space), QT_TRANSLATE_NOOP("Vellumbox", "Space")},
      {std::string(toolbarlayout::flexibleSpace), QT_TRANSLATE_NOOP("Vellumbox", "Flexible Space")},
      {toolbarlayout::listSeparator(), QT_TRANSLATE_NOOP("Vellumbox", "List Separator")},
      {std::string(toolbarlayout::sidebarSeparator), QT_TRANSLATE_NOOP("Vellumbox", "Sidebar")}};
  const auto found = titles.find(identifier);
  return found == titles.end() ? qtext(identifier) : tr(found->second);
}

void ArchiveToolbar::note(const std::string& message) { toolbarlayout::note(message); }

// Must run once the splitter has its columns: arranged() looks at their number, and showItems()
// hands the first two to the separators. columns_ is therefore set before setItems(). The toolbar
// is still empty at the first call, so the default list, too, is shown and stored.
void ArchiveToolbar::attachToColumns(QSplitter* columns) {
  columns_ = columns;
  note("window has a toolbar");
  std::vector<std::string> stored = readToolbarItems(model_.preferences(), utf8(objectName()));
  setItems(stored.empty() ? toolbarlayout::defaultItems() : std::move(stored));
  note("palette extended for toolbar " + utf8(objectName()));
}

// Reads the order back from the toolbar itself instead of keeping a second list. This relies on
// adopt() and showItems() naming every action with its item id.
std::vector<std::string> ArchiveToolbar::items() const {
  std::vector<std::string> shown;
  for (QAction* item : actions()) shown.push_back(utf8(item->objectName()));
  return shown;
}

// Rebuilds and stores only if the tidied list differs from what is shown, so setting the same
// arrangement again neither makes the widgets flicker nor writes a preference.
void ArchiveToolbar::setItems(std::vector<std::string> wanted) {
  const Date began = Date::now();
  const std::vector<std::string> kept = arranged(std::move(wanted));
  if (kept != items()) {
    showItems(kept);
    makeRoomForSearchField();
    model_.preferences().setValue(toolbarItemsKey(utf8(objectName())), kept);
  }
  BootTiming::accumulate("toolbar upkeep", began);
}

// Drops ids it does not know and repeats of items that may occur once, keeping the first: sync,
// export, sync becomes sync, export. Both kinds of space may repeat. The separator and column
// rules come last, in enforce(), because they apply to the finished order.
std::vector<std::string> ArchiveToolbar::arranged(std::vector<std::string> wanted) const {
  std::vector<std::string> kept;
  const auto holds = [&kept](std::string_view id) { return std::find(kept.begin(), kept.end(), id) != kept.end(); };
  for (std::string& id : wanted) {
    const bool repeatable = id == toolbarlayout::space || id == toolbarlayout::flexibleSpace;
    const bool once = toolbarlayout::isOwnItem(id) || id == toolbarlayout::listSeparator() ||
                      id == toolbarlayout::sidebarSeparator;
    if (repeatable || (once && !holds(id))) kept.push_back(std::move(id));
  }
  // The sidebar's part is always there: the window has a sidebar column.
  if (!holds(toolbarlayout::sidebarSeparator)) kept.insert(kept.begin(), std::string(toolbarlayout::sidebarSeparator));
  toolbarlayout::enforce(kept, columns_ && columns_->count() >= 3);
  return kept;
}

// Takes everything out and adds it again in the new order. The list from actions() is a copy, so
// removing while looping is sound. Actions in own_ are kept for later use; spaces are made anew
// each time and the old ones deleted, together with their widgets, once control returns to the
// event loop.
void ArchiveToolbar::showItems(const std::vector<std::string>& shown) {
  for (QAction* item : actions()) {
    removeAction(item);
    if (own_.count(utf8(item->objectName())) == 0) item->deleteLater();
  }
  using Kind = ToolbarSpace::Kind;
  const auto column = [this](int index) { return columns_ && columns_->count() > index ? columns_->widget(index) : nullptr; };
  // Flexible spaces before the sidebar separator, and between it and the list separator,
  // are sized by those separators.
  enum class Part { sidebar, list, rest } part = Part::rest;
  // Without a sidebar separator in the list, everything counts as the rest, where flexible spaces
  // really stretch.
  if (std::find(shown.begin(), shown.end(), toolbarlayout::sidebarSeparator) != shown.end()) part = Part::sidebar;
  ToolbarSpace* filler = nullptr;
  for (const std::string& id : shown) {
    if (const auto found = own_.find(id); found != own_.end()) {
      addAction(found->second);
      continue;
    }
    ToolbarSpace* space = nullptr;
    if (id == toolbarlayout::sidebarSeparator) {
      space = new ToolbarSpace(Kind::sidebar, column(0), nullptr);
      part = Part::list;
    } else if (id == toolbarlayout::listSeparator()) {
      // The line tracks the second column only when it follows the sidebar separator; anywhere
      // else it gets no column and is a plain divider.
      space = new ToolbarSpace(Kind::line, part == Part::list ? column(1) : nullptr, nullptr);
      space->setFiller(filler);
      part = Part::rest;
    } else if (id == toolbarlayout::space) {
      space = new ToolbarSpace(Kind::fixed, nullptr, nullptr);
    } else {
      // For archive, flexible, sidebar separator, flexible, list separator, flexible, the first
      // two flexible spaces are collapsed and the last one stretches. The second becomes the
      // filler, as the first found in the list's part; further ones there stay at zero width. With
      // none there, the line has no filler and is not moved.
      space = new ToolbarSpace(part == Part::rest ? Kind::flexible : Kind::collapsed, nullptr, nullptr);
      if (part == Part::list && !filler) filler = space;
    }
    auto* item = new QWidgetAction(this);
    item->setObjectName(qtext(id));
    item->setDefaultWidget(space);
    addAction(item);
  }
}

// Makes the field reachable however the toolbar stands: a hidden toolbar is shown, and a search
// item the user removed is appended at the end, which also stores it in the arrangement.
void ArchiveToolbar::focusSearchField() {
  setVisible(true);
  std::vector<std::string> shown = items();
  if (std::find(shown.begin(), shown.end(), toolbarlayout::searchItem) == shown.end()) {
    shown.emplace_back(toolbarlayout::searchItem);
    setItems(std::move(shown));
  }
  layout()->activate();  // placed and shown now, so that it can take the focus at once
  // Holds the field through a QPointer because the callback may run later, from a timer, after the
  // field is gone.
  const auto focus = [field = QPointer<SearchToolbarField>(search_)] {
    if (!field) return;
    field->setFocus(Qt::ShortcutFocusReason);
    field->selectAll();
  };
  if (search_->isVisible()) {
    focus();
    return;
  }
  // Gone into the overflow menu for want of room: the menu opens, and the field takes the
  // focus when it shows there.
  auto* more = findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
  if (!more || !more->isVisible()) return;
  // Installed before the click, since the click is what brings about the show event it waits for.
  search_->installEventFilter(new WhenShown(focus, search_));
  more->click();
}

void ArchiveToolbar::customize() {
  // The search by object name finds a dialog still open and raises it instead of stacking a second
  // one. WA_DeleteOnClose lets the next call create a fresh dialog after closing.
  if (auto* shown = findChild<QDialog*>(QStringLiteral("ToolbarCustomizeDialog"))) {
    shown->raise();
    return;
  }
  auto* dialog = new ToolbarCustomizeDialog(*this, this);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->open();
}

int ArchiveToolbar::displayMode() const {
  switch (toolButtonStyle()) {
    case Qt::ToolButtonIconOnly: return 2;
    case Qt::ToolButtonTextOnly: return 3;
    default: return 1;
  }
}

void ArchiveToolbar::applyDisplayMode() {
  // The toolbar styles only the buttons it makes itself; these are widgets of ours.
  for (QToolButton* button : {sort_, sync_, import_, export_, headers_, save_, erase_})
    button->setToolButtonStyle(toolButtonStyle());
}

// Only changes the toolbar's style; restyling the buttons and storing the mode follow from the
// signal connected in the constructor, which Qt does not emit if the style is unchanged.
void ArchiveToolbar::setDisplayMode(int mode) { setToolButtonStyle(buttonStyle(mode)); }

void ArchiveToolbar::resizeEvent(QResizeEvent* event) {
  QToolBar::resizeEvent(event);
  // Height is ignored because dropping labels can itself change the toolbar's height, and that
  // would ask for another round.
  if (event->size().width() != event->oldSize().width()) makeRoomForSearchField();
}

// Keeps the search field out of the overflow menu by turning labelled buttons into icons one at a
// time. Each round starts again from full labels, so a widened window gets them back.
void ArchiveToolbar::makeRoomForSearchField() {
  // Once the toolbar has laid out what changed: a separator's space follows its column later.
  if (std::exchange(roomAsked_, true)) return;
  QTimer::singleShot(0, this, [this] {
    roomAsked_ = false;
    const auto shows = [this](QWidget* widget) {
      return std::any_of(own_.begin(), own_.end(), [&](const auto& entry) {
        return entry.second->defaultWidget() == widget && actions().contains(entry.second);
      });
    };
    // The last of the labelled buttons gives up its label first.
    std::vector<QToolButton*> labelled;
    for (QToolButton* button : {erase_, save_, headers_, export_, import_, sync_})
      if (shows(button)) labelled.push_back(button);
    // Forces the layout through at once so that its outcome can be read: Qt hides a toolbar widget
    // that does not fit, and isHidden() on the field tells whether it was left out.
    const auto laidOut = [this] {
      layout()->invalidate();
      layout()->activate();
      return !search_->isHidden();
    };
    // Every button as the display mode has it, then as many without labels as the field needs.
    applyDisplayMode();
    unlabelled_ = 0;
    // Labels can be given up only in the mode with text under icons; a search field not in the
    // toolbar, or a toolbar not on screen, needs no room.
    if (toolButtonStyle() != Qt::ToolButtonTextUnderIcon || !shows(search_) || !isVisible()) return;
    // Tests before each step, so no label is lost without need. If the field fits once Erase and
    // Save Message are icons, the next test returns with unlabelled_ at 2. The call after the loop
    // lays out the last change when every button has lost its label.
    for (QToolButton* button : labelled) {
      if (laidOut()) return;
      button->setToolButtonStyle(Qt::ToolButtonIconOnly);
      ++unlabelled_;
    }
    laidOut();
  });
}

void ArchiveToolbar::showCustomisation(const QPoint& at) {
  QMenu menu(this);
  const std::pair<int, QString> modes[] = {
      {1, tr("Icon and Text")}, {2, tr("Icon Only")}, {3, tr("Text Only")}};
  for (const auto& [mode, title] : modes) {
    // The copy mode = mode is needed because a lambda cannot capture a structured binding by name
    // before C++20.
    QAction* choice = menu.addAction(title, this, [this, mode = mode] { setDisplayMode(mode); });
    choice->setCheckable(true);
    choice->setChecked(displayMode() == mode);
  }
  menu.addSeparator();
  menu.addAction(tr("Customize Toolbar…"), this, &ArchiveToolbar::customize);
  menu.exec(at);
}

// Clears and refills the menu, so entries never pile up over several openings. Creating, opening
// and recent archives are offered without an open archive; the path and its commands need one.
void ArchiveToolbar::fillArchiveMenu(QMenu* menu) {
  menu->clear();
  menu->addAction(tr("New Archive…"), this, [this] { model_.setSheet(AppSheet::newArchive); });
  menu->addAction(tr("Open Archive…"), this, [this] { actions_.chooseAndOpenArchive(); });
  const std::vector<QString> recent = AppModel::recentArchives(model_.preferences());
  if (!recent.empty()) menu->addSeparator();
  for (const QString& path : recent)
    menu->addAction(AppModel::recentArchiveTitle(path), this, [this, path] { model_.open(path); });
  if (!model_.archive()) return;
  // A disabled entry, not a section heading: a heading does not widen the menu, and cut a
  // long path off.
  menu->addSeparator();
  menu->addAction(qtext(displayPath(utf8(model_.archivePath()), utf8(QDir::homePath()))))->setEnabled(false);
  menu->addAction(tr("Show in File Manager"), this, [this] {
    if (model_.archive()) actions_.reveal(model_.archivePath());
  });
  menu->addAction(tr("Copy Path"), this, [this] { actions_.copyArchivePath(); });
}

// Each entry captures its account by value, as the local list is gone by the time an entry is
// chosen.
void ArchiveToolbar::fillSyncMenu(QMenu* menu) {
  menu->clear();
  const std::vector<AccountRow> accounts = model_.accounts().imapAccounts();
  for (const AccountRow& account : accounts)
    menu->addAction(qtext(account.name), this, [this, account] { model_.accounts().collect(account); });
  if (!accounts.empty()) menu->addSeparator();
  menu->addAction(tr("Add Account…"), this, [this] { model_.accounts().beginAddAccount(); });
}

// Acts where there is nothing to choose: a single account is collected from, and with none the
// adding of one begins. With two or more, the account is picked from the menu.
void ArchiveToolbar::syncPrimaryAction() {
  const std::vector<AccountRow> accounts = model_.accounts().imapAccounts();
  if (accounts.size() == 1)
    model_.accounts().collect(accounts.front());
  else if (accounts.empty())
    model_.accounts().beginAddAccount();
}

// Sets every state from the model's current values, so it may be called at any time and any number
// of times. It hides QWidget::update(), so calling it on the toolbar refreshes states rather than
// asking for a repaint.
void ArchiveToolbar::update() {
  const bool open = model_.archive() != nullptr;
  const bool shown = model_.reading().detail() != nullptr;
  archive_->setText(open ? model_.archiveName() : tr("No archive"));
  for (QWidget* item : {static_cast<QWidget*>(sort_), static_cast<QWidget*>(sync_), static_cast<QWidget*>(import_),
                        static_cast<QWidget*>(export_), static_cast<QWidget*>(search_)})
    item->setEnabled(open);
  // Switching needs a message with an HTML part; for a plain one both segments are disabled,
  // though the check marks still show the stored choice.
  rendering_->setEnabled(shown && model_.reading().shownMessageHasHTML());
  formatted_->defaultAction()->setChecked(model_.reading().showHTML());
  plain_->defaultAction()->setChecked(!model_.reading().showHTML());
  headers_->setEnabled(shown);
  headers_->setChecked(model_.reading().showAllHeaders());
  save_->setEnabled(shown);
  // Erasing asks for the most: a shown message, an open archive and the reading model's consent
  // for that message.
  erase_->setEnabled(shown && open && model_.reading().shownMessageErasable());
}

}  // namespace vb
