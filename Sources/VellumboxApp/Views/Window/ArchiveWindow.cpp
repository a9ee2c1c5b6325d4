/*
 * Builds one archive window around an AppModel of its own and turns that model's state into views,
 * sheets and alerts. Construction lays out the views, then connects the model's callbacks and
 * signals to them; the first show defers to a settling step that picks the archive to open or
 * closes a surplus empty window. From then on control runs in a circle: views write to the model,
 * its signals call the present and choose methods here, and the dialogs those open write their
 * answer back to the model. The model is a member that the views hold by reference, so teardown
 * has to remove the views first. The sheet factories and the application's shared model are common
 * to all windows.
 */
#include "VellumboxApp/Views/Window/ArchiveWindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSplitter>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include "VellumboxApp/App/Application.h"
#include "VellumboxApp/Model/AccountsModel.h"
#include "VellumboxApp/Model/AppModel.h"
#include "VellumboxApp/Model/ArchiveSetupModel.h"
#include "VellumboxApp/Model/ComplianceModel.h"
#include "VellumboxApp/Model/ExportModel.h"
#include "VellumboxApp/Model/MessageDetail.h"
#include "VellumboxApp/Model/OpenArchives.h"
#include "VellumboxApp/Model/OrganisationModel.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Model/ReadingModel.h"
#include "VellumboxApp/Model/SearchModel.h"
#include "VellumboxApp/Support/DragFileNames.h"
#include "VellumboxApp/Views/Common/FilePanels.h"
#include "VellumboxApp/Views/Window/AboutDialog.h"
#include "VellumboxApp/Views/Window/ActivityBanner.h"
#include "VellumboxApp/Views/Window/ArchiveCommands.h"
#include "VellumboxApp/Views/Sheets/ArchiveOpenDialog.h"
#include "VellumboxApp/Views/Window/ArchiveStatusBar.h"
#include "VellumboxApp/Views/Window/ArchiveToolbar.h"
#include "VellumboxApp/Views/List/PrintMessages.h"
#include "VellumboxApp/Views/Reading/MessageBodyView.h"
#include "VellumboxApp/Views/Sheets/RestoreSheet.h"
#include "VellumboxApp/Views/Sheets/ConversionSheet.h"
#include "VellumboxApp/Views/Sheets/ExportSheet.h"
#include "VellumboxApp/Views/Sheets/ImportSheet.h"
#include "VellumboxApp/Views/Sheets/NewArchiveSheet.h"
#include "VellumboxApp/Views/Sheets/NewTagSheet.h"
#include "VellumboxApp/Views/List/SearchToolbarField.h"
#include "VellumboxApp/Views/Window/SidebarView.h"
#include "VellumboxApp/Views/Window/WindowColumns.h"
#include "VellumboxApp/Views/Sheets/SmartFolderSheet.h"
#include "VellumboxApp/Views/Accounts/SyncSheet.h"
#include "VellumboxApp/Views/Compliance/ControlReportSheet.h"
#include "VellumboxApp/Views/Compliance/ErasureRequestSheet.h"
#include "VellumboxApp/Views/Compliance/GapsSheet.h"
#include "VellumboxApp/Views/Compliance/NewHoldSheet.h"
#include "VellumboxApp/Views/Compliance/PolicySheet.h"
#include "VellumboxApp/Views/Compliance/RetentionView.h"

namespace vb {

namespace {

// The two conversions are each other's inverse for local paths: /srv/mail gains the file scheme in
// urlOf and comes back as /srv/mail from pathOf. References are compared by this URL text, so new
// ones should be made through urlOf. A URL that is not a local file gives an empty path.
QString pathOf(const ArchiveRef& reference) { return QUrl(qtext(reference.url)).toLocalFile(); }
std::string urlOf(const QString& path) { return utf8(QUrl::fromLocalFile(path).toString()); }

// A maximum of 0 leaves the width without an upper limit, as for the detail column; the centre
// column is held between 320 and 760. The pane comes without a layout, which buildLayout has to
// add before chooseColumns can put a view into it.
QWidget* column(const char* name, int minimum, int maximum, QWidget* parent) {
  auto* pane = new QWidget(parent);
  pane->setObjectName(QString::fromLatin1(name));
  pane->setMinimumWidth(minimum);
  if (maximum > 0) pane->setMaximumWidth(maximum);
  return pane;
}

// The title goes into the alert itself as well: on Linux the frame may not show it.
QMessageBox* alertBox(QMessageBox::Icon icon, const QString& title, const QString& message, QWidget* parent) {
  // The box starts without standard buttons, so each caller adds its own and decides which one
  // Enter and Esc stand for. Plain text keeps a title that carries a user's text, such as a tag
  // name with angle brackets, from being read as markup.
  auto* alert = new QMessageBox(icon, title, QString(), QMessageBox::NoButton, parent);
  alert->setTextFormat(Qt::PlainText);
  alert->setText(title);
  alert->setInformativeText(message);
  return alert;
}

}  // namespace

// One map for the whole process, built on the first call and returned by reference so that entries
// can be added or exchanged from outside. A factory only creates the dialog, with the window as
// its parent; presentSheet sets its modality and lifetime and opens it.
std::map<AppSheet, ArchiveWindow::SheetFactory>& ArchiveWindow::sheetFactories() {
  static std::map<AppSheet, SheetFactory> factories{
      {AppSheet::newArchive, [](AppModel& model, QWidget* window) { return new NewArchiveSheet(model.setup(), window); }},
      {AppSheet::importSource, [](AppModel& model, QWidget* window) { return new ImportSheet(model.setup(), window); }},
      {AppSheet::exportMessages, [](AppModel& model, QWidget* window) { return new ExportSheet(model.exports(), model.search(), model.organisation(), window); }},
      {AppSheet::convert, [](AppModel& model, QWidget* window) { return new ConvertSheet(model.setup(), window); }},
      {AppSheet::restore, [](AppModel& model, QWidget* parent) -> QDialog* { return new RestoreSheet(model.accounts(), parent); }},
      {AppSheet::controlReport, [](AppModel& model, QWidget* window) { return new ControlReportSheet(model.compliance(), window); }},
      {AppSheet::erasureRequest, [](AppModel& model, QWidget* window) { return new ErasureRequestSheet(model.compliance(), window); }},
      {AppSheet::gaps, [](AppModel& model, QWidget* window) { return new GapsSheet(model.compliance(), window); }},
      {AppSheet::newHold, [](AppModel& model, QWidget* window) { return new NewHoldSheet(model.compliance(), window); }},
      {AppSheet::policy, [](AppModel& model, QWidget* window) { return new PolicySheet(model.compliance(), window); }},
      {AppSheet::retention, [](AppModel& model, QWidget* window) { return new RetentionSheet(messageActions(model), window); }},
      {AppSheet::sync, [](AppModel& model, QWidget* window) { return new SyncSheet(model.accounts(), window); }},
      {AppSheet::newTag, [](AppModel& model, QWidget* window) { return makeNewTagSheet(model.organisation(), window); }},
  };
  return factories;
}

// The order of the calls matters: configure connects slots that use the widgets of buildLayout,
// and chooseColumns needs the panes and their layouts. The title and the columns are set by hand
// once, because the signals that keep them current report only later changes.
ArchiveWindow::ArchiveWindow(Application& application, std::optional<ArchiveRef> reference)
    : application_(application),
      model_(std::make_unique<AppModel>(application.preferences())),
      reference_(std::move(reference)) {
  setObjectName(QStringLiteral("ArchiveWindow"));
  // A closed window deletes itself, so a callback that can outlive it must hold a QPointer rather
  // than a bare `this`.
  setAttribute(Qt::WA_DeleteOnClose);
  setMinimumSize(minimumWidth, minimumHeight);
  resize(defaultWidth, defaultHeight);
  prepareWindowForMessageBodies(this);
  // The smart folder entry is added here and not in the map's initialiser. try_emplace leaves an
  // existing entry alone, so a second window changes nothing and a factory put there earlier stays
  // in force.
  sheetFactories().try_emplace(AppSheet::smartFolder, [](AppModel& model, QWidget* window) -> QDialog* {
    return new SmartFolderSheet(model.organisation(), window);
  });
  buildLayout();
  configure();
  updateTitle();
  chooseColumns();
}

// Left to Qt, the child widgets would go in the base class destructor, after model_ has already
// been destroyed, and would then hold a dangling reference. Only direct child dialogs are
// collected: one nested in another goes with its parent and would otherwise be deleted twice.
ArchiveWindow::~ArchiveWindow() {
  // The views go before the model they read: sheets and dialogs too, which some tell the
  // model as they close.
  qDeleteAll(findChildren<QDialog*>(Qt::FindDirectChildrenOnly));
  delete centralWidget();
  delete toolbar_;
  delete menuBar();
  // Cleared only while it still points to this model; another window may have made its own model
  // the shared one in the meantime, and that must stay.
  if (application_.shared() == model_.get()) application_.setShared(nullptr);
}

void ArchiveWindow::buildLayout() {
  // The braces fill WindowActions by position: open, save, reveal, copy the path. The lambdas run
  // only on a user's action, so they may name members that are still unset at this point.
  toolbar_ = new ArchiveToolbar(*model_,
                                {[this] { chooseAndOpenArchive(); }, [this] { saveShownMessage(); }, &reveal,
                                 [this] { model_->copyToPasteboard(model_->archivePath(), model_->archivePath()); }},
                                this);
  addToolBar(Qt::TopToolBarArea, toolbar_);
  setUnifiedTitleAndToolBarOnMac(true);

  auto* content = new QWidget(this);
  auto* stack = new QVBoxLayout(content);
  stack->setContentsMargins(0, 0, 0, 0);
  stack->setSpacing(0);
  splitter_ = new QSplitter(Qt::Horizontal, content);
  splitter_->setObjectName(QStringLiteral("splitView"));
  // Dragging a handle stops at a column's minimum width instead of folding the column away; the
  // sidebar is hidden only by its command.
  splitter_->setChildrenCollapsible(false);
  splitter_->addWidget(new SidebarView(*model_, [this] { chooseAndOpenArchive(); }, splitter_));
  centre_.pane = column("centerColumn", 320, 760, splitter_);
  new QVBoxLayout(centre_.pane);
  centre_.pane->layout()->setContentsMargins(0, 0, 0, 0);
  splitter_->addWidget(centre_.pane);
  QWidget* detail = column("detailColumn", 0, 0, splitter_);
  detail_.pane = detail;
  auto* detailLayout = new QVBoxLayout(detail);
  detailLayout->setContentsMargins(0, 0, 0, 0);
  splitter_->addWidget(detail);
  splitter_->setStretchFactor(2, 1);
  // The first two widths add up to the 690 taken off the default width, so the detail column gets
  // the rest: with a default of 1200 it would be 510. Only index 2 has a stretch factor, so width
  // gained later goes to the detail column first.
  splitter_->setSizes({260, 430, defaultWidth - 690});
  // Comes after the three columns are in the splitter and have their sizes, since the toolbar
  // aligns its sidebar part with the first of them.
  toolbar_->attachToColumns(splitter_);
  stack->addWidget(splitter_, 1);
  auto* line = new QFrame(content);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Plain);
  line->setForegroundRole(QPalette::Mid);
  stack->addWidget(line);
  statusBar_ = new ArchiveStatusBar(*model_, &reveal,
                                    [this] { model_->copyToPasteboard(model_->archivePath(), model_->archivePath()); }, content);
  stack->addWidget(statusBar_);
  setCentralWidget(content);
  // The banner is a child of the content but is not added to the stack here. Made after the
  // splitter and the status bar, it lies above them where they overlap.
  banner_ = new ActivityBanner(*model_, content);

  // These actions too are matched by position, so a new one must go to the same place here as in
  // the type that receives them.
  commands_ = new ArchiveCommands(*model_,
                                  {[this] { application_.requestBlankWindow(); },
                                   [this] { chooseAndOpenArchive(); },
                                   [this] {
                                     // Index 0 is the sidebar because it was the first widget
                                     // added to the splitter; putting a column before it would
                                     // make this command hide the wrong one.
                                     QWidget* sidebar = splitter_->widget(0);
                                     sidebar->setVisible(!sidebar->isVisible());
                                   },
                                   [this] { toolbar_->setVisible(!toolbar_->isVisible()); },
                                   [this] { toolbar_->customize(); },
                                   [this](const QString& article) { application_.showHelp(article); },
                                   [this] { AboutDialog::showFor(this); },
                                   [this] { close(); }},
                                  menuBar());
  // Qt can only chain two widgets of the same window. A search field that the user's arrangement
  // leaves out of the toolbar may belong to no window or to another one, and the default order
  // then stays.
  if (toolbar_->searchField()->window() == this) setTabOrder(toolbar_->searchField(), splitter_->widget(0));

  // The desktop's Find key goes to the search box, shown again if the toolbar was hidden or
  // the box taken out of it.
  auto* find = new QAction(this);
  // The action belongs to the window itself and not to the toolbar, so the key still works while
  // the toolbar is hidden.
  find->setShortcut(QKeySequence::Find);
  connect(find, &QAction::triggered, toolbar_, &ArchiveToolbar::focusSearchField);
  addAction(find);
}

// Connects the model to this window in two ways: callbacks for what the model must ask of a
// window, and signals for state that the window shows. The slots take no value from the signals;
// they read the model afresh and return when there is nothing to show, because the same signal
// also reports that a state was cleared.
void ArchiveWindow::configure() {
  AppModel& model = *model_;
  // View 0 stands for the ordinary view of an archive, and any other number for an additional one.
  // settle tells the two apart by this number when the new window opens its reference.
  model.openInNewWindow = [this](const QString& path) { application_.openWindow(ArchiveRef{urlOf(path), 0}); };
  model.openAnotherView = [this](const QString& path, std::int64_t view) {
    application_.openWindow(ArchiveRef{urlOf(path), view});
  };
  // Keeps the reference in step with the archive actually open. The view number carries over: a
  // window made for view 2 that opens another path becomes that path with view 2, and a window
  // that had no reference gets view 0.
  model.onArchiveOpened = [this](const QString& path) {
    ArchiveRef opened{urlOf(path), reference_ ? reference_->view : 0};
    if (reference_ != opened) reference_ = std::move(opened);
  };
  // Queued: the model asks while it is still at work in its own operation.
  model.requestClose = [this] { QTimer::singleShot(0, this, &QWidget::close); };
  model.isApplicationActive = [] { return QGuiApplication::applicationState() == Qt::ApplicationActive; };
  // Also called once the window has gone, for a report it began: the file manager shows it then.
  model.revealWrittenFile = [window = QPointer<ArchiveWindow>(this)](const QString& path) {
    if (window)
      window->statusBar_->offerWrittenFile(path);
    else
      reveal(path);
  };
  // Runs while the export waits for its answer. A cancelled dialog returns an empty value and
  // leaves the remembered folder as it was.
  model.exports().chooseReportDestination = [this] {
    const std::optional<QString> chosen =
        PrintMessages::chooseReportFile(this, filepanel::startPath(model_->preferences(), QStringLiteral("correspondence.pdf")));
    if (chosen) filepanel::remember(model_->preferences(), *chosen);
    return chosen;
  };
  // Printing can outlast the window, so each step below asks the QPointer again instead of relying
  // on the window that began it. With the window gone, the pages are written without a model and
  // failures appear in message boxes without a parent.
  model.exports().presentForPrinting = [window = QPointer<ArchiveWindow>(this)](const QString& pdf,
                                                                               std::optional<int> pages) {
    PrintMessages::printPDF(
        window, pdf, pages,
        [window, pdf](const ExportModel::PrintChoice& choice, const QString& into) {
          if (window) return window->model_->exports().printToFile(pdf, choice, into);
          ExportModel::printToFileWithoutWindow(pdf, choice, into, [into](bool written) {
            if (!written)
              QMessageBox::warning(nullptr, PrintMessages::tr("Print"),
                                   PrintMessages::tr("The printed pages could not be written to %1.").arg(into));
          });
        },
        [window](const QString& why) {
          // While the window lives, the reason becomes the model's error message and is shown by
          // presentError like any other; only otherwise does it need a box of its own.
          if (window) return window->model_->setErrorMessage(why);
          QMessageBox::warning(nullptr, PrintMessages::tr("Print"), why);
        });
  };
  model.setHostWindow([this] {
    // Only a minimised window is restored, to the size it had: a maximised or full-screen
    // one stays so.
    if (isMinimized()) setWindowState(windowState() & ~Qt::WindowMinimized);
    // Raising changes only the stacking order; activateWindow asks for the keyboard focus as well,
    // which the window system may refuse.
    raise();
    activateWindow();
  });

  connect(&model, &AppModel::archiveChanged, this, &ArchiveWindow::updateTitle);
  connect(&model, &AppModel::archiveChanged, this, &ArchiveWindow::chooseColumns);
  connect(&model, &AppModel::selectionChanged, this, &ArchiveWindow::chooseColumns);
  // The title follows at once, but sharing waits for the event loop, so it takes place after the
  // other receivers of this signal have run. With `this` as its context the timer is dropped if
  // the window goes first.
  connect(&model, &AppModel::archiveNameChanged, this, [this] {
    updateTitle();
    QTimer::singleShot(0, this, [this] { application_.setShared(model_.get()); });
  });
  // Both ends are the same search model: a change of the text is handled as an edit, whether it
  // came from the field or was set by code.
  connect(&model.search(), &SearchModel::searchTextChanged, &model.search(), &SearchModel::searchTextEdited);
  connect(&model, &AppModel::sheetChanged, this, &ArchiveWindow::presentSheet);
  connect(&model, &AppModel::errorMessageChanged, this, &ArchiveWindow::presentError);
  connect(&model, &AppModel::confirmRebuildCatalogChanged, this, &ArchiveWindow::presentRebuildConfirmation);
  connect(&model, &AppModel::openingNoticesChanged, this, &ArchiveWindow::presentOpeningNotices);
  // Both tag signals lead to one slot, which checks the two states separately.
  connect(&model.organisation(), &OrganisationModel::renamingTagChanged, this, &ArchiveWindow::presentTagPrompts);
  connect(&model.organisation(), &OrganisationModel::confirmDeleteTagChanged, this, &ArchiveWindow::presentTagPrompts);
  connect(&model.accounts(), &AccountsModel::renamingAccountChanged, this, &ArchiveWindow::presentAccountRename);
}

// Qt sends a show event again whenever a hidden window returns, so the flag limits settling to the
// first one. The timer lets the show finish before an archive starts to open.
void ArchiveWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (settled_) return;
  settled_ = true;
  QTimer::singleShot(0, this, [this] { settle(true); });
}

// Decides what a newly shown window holds, in this order: a queued archive, nothing because it is
// surplus, its own reference, or the last archive if the preferences want that. `patient` is true
// on the first pass and allows one more try after 200 ms; the second pass closes a window that is
// still surplus.
void ArchiveWindow::settle(bool patient) {
  AppModel& model = *model_;
  if (!reference_ && !model.archive() && !model.isOpening()) {
    // Taking the archive removes it from the queue, so it goes to one window only. This model
    // becomes the shared one before it starts to open.
    if (std::optional<QString> queued = application_.takePendingArchive()) {
      application_.setShared(&model);
      model.open(*queued);
      return;
    }
    // This window's own model cannot count as the other one: the condition above has established
    // that it neither holds nor is opening an archive.
    const auto live = AppModel::live();
    const bool anotherHoldsAnArchive =
        std::any_of(live.begin(), live.end(), [&](const AppModel* other) { return other->archive() || other->isOpening(); });
    // The request for a blank window is used up only when it decides something, thanks to the
    // order of the two tests. Example: one window has an archive open and a second appears without
    // a reference. If the user asked for it, it stays empty; if not, it waits 200 ms for an
    // archive to be queued or opened in it, and then closes.
    if (anotherHoldsAnArchive && !application_.consumeBlankWindowRequest()) {
      if (patient)
        QTimer::singleShot(200, this, [this] { settle(false); });
      else
        close();
      return;
    }
  }
  application_.setShared(&model);
  if (reference_) {
    // Set ahead of open, so that the opening already knows whether it is for a further view of the
    // archive.
    model.setWantsAdditionalView(reference_->view != 0);
    model.open(pathOf(*reference_));
    return;
  }
  // An archive may have been opened in this window between its first show and this pass; reopening
  // the last one would replace it.
  if (model.archive() || model.isOpening()) return;
  if (reopensLastArchive(model.preferences())) model.reopenMostRecentArchive();
}

// The question is put only during an index rebuild, and both Enter and Esc keep the window.
// Otherwise the model closes straight away.
void ArchiveWindow::closeEvent(QCloseEvent* event) {
  // Closing (also by Quit) stops the job; a stopped index rebuild leaves searches short.
  if (model_->compliance().rebuildingSearchIndex() &&
      QMessageBox::question(this, tr("Stop rebuilding the search index?"),
                            tr("Closing the window stops the rebuild of the search index. Until it is rebuilt, "
                               "searches find only the messages indexed so far; the archive says so when it is "
                               "opened next."),
                            QMessageBox::Close | QMessageBox::Cancel, QMessageBox::Cancel) != QMessageBox::Close) {
    // An ignored event keeps the window open and also alive, since deletion on close follows only
    // an accepted close.
    event->ignore();
    return;
  }
  // The archive is closed here, while the views still exist, and not left to the destructor, which
  // runs later from the event loop.
  model_->close();
  QMainWindow::closeEvent(event);
}

// Serves both the change of archive and the change of its name, so the title may already be right.
// The name is read only while an archive is open.
void ArchiveWindow::updateTitle() {
  const bool open = model_->archive() != nullptr;
  const QString title = open ? model_->archiveName() : tr("No archive");
  if (windowTitle() != title) setWindowTitle(title);
}

// Sets the centre and the detail column independently from the kind of selection. A column whose
// screen stays the same keeps its view, with its scroll position and other state, so moving
// between two kinds that share a centre screen rebuilds at most the detail.
void ArchiveWindow::chooseColumns() {
  const SidebarSelection::Kind kind = model_->selection().kind;
  const auto fill = [&](auto& column, auto wanted, auto make) {
    // The null test is for the first call, when `shown` may by chance equal the wanted screen
    // although no view exists yet.
    if (column.view != nullptr && column.shown == wanted) return;
    // Later: the selection may have been set by the very view that goes.
    if (column.view != nullptr) {
      // Hidden at once, because the deferred deletion leaves the old view in the layout until the
      // event loop runs, and the two would share the column until then.
      column.view->hide();
      column.view->deleteLater();
    }
    column.view = make(wanted, *model_, column.pane);
    column.shown = wanted;
    column.pane->layout()->addWidget(column.view);
  };
  fill(centre_, centreScreenFor(kind), &makeCentreScreen);
  fill(detail_, detailScreenFor(kind), &makeDetailScreen);
}

// Makes the one visible sheet match the model's wish: the sheet on show is closed first, then the
// wanted one is created. It is called again when a sheet ends and the model's wish is cleared, and
// then finds nothing to do.
void ArchiveWindow::presentSheet() {
  // A reference and not a copy, so the test after the old sheet has closed sees the model's value
  // as it is then.
  const std::optional<AppSheet>& wanted = model_->sheet();
  if (sheet_) {
    QDialog* previous = sheet_;
    // Cleared before close, which emits finished: the handler below then sees that its sheet is no
    // longer the current one and leaves the model's new wish alone. In the other order, replacing
    // sheet A by B would reset the model and B would never appear.
    sheet_ = nullptr;
    previous->close();
    previous->deleteLater();
  }
  if (!wanted) return;
  const auto factory = sheetFactories().find(*wanted);
  if (factory == sheetFactories().end()) return;
  QDialog* sheet = factory->second(*model_, this);
  sheet->setWindowModality(Qt::WindowModal);
  sheet->setAttribute(Qt::WA_DeleteOnClose);
  sheet_ = sheet;
  // Runs for every way the dialog can end. sheet_ is cleared before the model, because setSheet
  // leads back into presentSheet, which must not close this dialog a second time.
  connect(sheet, &QDialog::finished, this, [this, sheet] {
    if (sheet_ != sheet) return;
    sheet_ = nullptr;
    model_->setSheet(std::nullopt);
  });
  sheet->open();
}

// Shows one error alert at a time; a signal that arrives while one is open adds no second.
// Everything the buttons need is copied first, because dismissing the error comes before the
// chosen action and clears the model's values.
void ArchiveWindow::presentError() {
  if (!model_->errorMessage() || errorShown_) return;
  errorShown_ = true;
  const QString message = *model_->errorMessage();
  const std::optional<QString> article = model_->errorHelpArticle();
  const std::optional<QString> rebuildable = model_->rebuildableArchive();
  const QString details = model_->errorDetails().value_or(QString());
  auto* alert = alertBox(QMessageBox::Warning, model_->errorTitle().value_or(tr("Something went wrong")), message, this);
  if (!details.isEmpty()) alert->setDetailedText(details);
  alert->setObjectName(QStringLiteral("errorAlert"));
  alert->setWindowModality(Qt::WindowModal);
  alert->setAttribute(Qt::WA_DeleteOnClose);
  QPushButton* ok = alert->addButton(tr("OK"), QMessageBox::AcceptRole);
  QPushButton* copy = alert->addButton(tr("Copy Details"), QMessageBox::ActionRole);
  QPushButton* explain = article ? alert->addButton(tr("What this means…"), QMessageBox::HelpRole) : nullptr;
  QPushButton* rebuild = rebuildable ? alert->addButton(tr("Rebuild Catalog"), QMessageBox::AcceptRole) : nullptr;
  alert->setDefaultButton(ok);
  // None of the buttons has the reject role, so Qt would find no button for Esc by itself, and the
  // alert could not be closed with that key.
  alert->setEscapeButton(ok);
  connect(alert, &QMessageBox::finished, this,
          [this, alert, copy, explain, rebuild, message, details, article, rebuildable] {
    // The flag and the old error are cleared before the action runs. An error raised by the
    // rebuild is therefore a new one, which gets its own alert and is not wiped by this dismissal.
    errorShown_ = false;
    const QAbstractButton* pressed = alert->clickedButton();
    model_->dismissError();
    if (pressed == copy)
      model_->copyToPasteboard(details.isEmpty() ? message : message + QStringLiteral("\n\n") + details,
                               tr("the error"));
    // The null test is needed because a button that was not offered is null too: with no button
    // pressed, the two nulls would be equal and an empty article would be read. The same holds for
    // the rebuild button.
    if (pressed != nullptr && pressed == explain) application_.showHelp(*article);
    if (pressed != nullptr && pressed == rebuild) model_->rebuildAndOpen(*rebuildable);
  });
  alert->open();
}

void ArchiveWindow::presentOpeningNotices() {
  // Clearing the notices further down may bring this slot back while it is still running; the
  // empty list ends that second call.
  if (model_->openingNotices().isEmpty()) return;
  auto* alert = alertBox(QMessageBox::Information, tr("About the archive just opened"),
                         model_->openingNotices().join(QStringLiteral("\n\n")), this);
  alert->setObjectName(QStringLiteral("openingNotices"));
  alert->setWindowModality(Qt::WindowModal);
  alert->setAttribute(Qt::WA_DeleteOnClose);
  alert->addButton(tr("OK"), QMessageBox::AcceptRole);
  // archive.json disagrees with the journal: the sheet that settles it, showing both.
  QPushButton* checkPolicy = nullptr;
  if (model_->compliance().policyAwaitsCheck())
    checkPolicy = alert->addButton(tr("Check the Retention Policy…"), QMessageBox::ActionRole);
  // Listens for a click and not for the end of the dialog, so only the policy button itself leads
  // on to the check.
  connect(alert, &QMessageBox::buttonClicked, this, [this, checkPolicy](QAbstractButton* pressed) {
    if (checkPolicy != nullptr && pressed == checkPolicy) model_->compliance().openPolicyCheck();
  });
  // Taken once shown: a later opening brings its own.
  model_->setOpeningNotices({});
  alert->open();
}

void ArchiveWindow::presentRebuildConfirmation() {
  if (!model_->confirmRebuildCatalog()) return;
  QString text =
      tr("The database is an index, not the record of truth: the messages, keys and legal holds all live outside it. "
         "Rebuilding reconstructs it from the pack files and keeps the current database alongside as "
         "catalog.sqlite.broken-<date>. Nothing is deleted, but on a large archive this takes a while.");
  // Over a journal the opening refused, the rebuild sets entries aside: it says so first.
  if (model_->rebuildSetsJournalEntriesAside())
    text += QStringLiteral(" ") +
            tr("The audit journal is not the one this archive's catalog and seals last saw: the rebuild keeps every "
               "message and legal hold that only the journal's other entries would erase or release, and names them; "
               "it gives up what the catalog and newer seals showed beyond the journal.");
  auto* confirm = alertBox(QMessageBox::Question, tr("Rebuild the catalog from the pack files?"), text, this);
  confirm->setObjectName(QStringLiteral("rebuildConfirmation"));
  confirm->setWindowModality(Qt::WindowModal);
  confirm->setAttribute(Qt::WA_DeleteOnClose);
  QPushButton* rebuild = confirm->addButton(tr("Rebuild"), QMessageBox::AcceptRole);
  QPushButton* cancel = confirm->addButton(tr("Cancel"), QMessageBox::RejectRole);
  // Cancel is the default as well as the escape button, so a hasty Enter does not start a long
  // rebuild.
  confirm->setDefaultButton(cancel);
  confirm->setEscapeButton(cancel);
  connect(confirm, &QMessageBox::finished, this, [this, confirm, rebuild] {
    // The request is withdrawn whatever the answer, so that the same command can raise it again;
    // the rebuild starts only after that.
    model_->setConfirmRebuildCatalog(false);
    if (confirm->clickedButton() == rebuild) model_->rebuildCatalog();
  });
  confirm->open();
}

void ArchiveWindow::presentTagPrompts() {
  if (model_->organisation().renamingTag())
    presentRenamePrompt(
        QStringLiteral("renameTag"), tr("Rename tag"),
        tr("The tag keeps its messages. The change is recorded in the audit chain."),
        model_->organisation().renameTagText(),
        [this](const QString& name) { model_->organisation().setRenameTagText(name); },
        [this](bool renamed) {
          // The commit takes no argument and works on what the model holds, so it has to come
          // before the tag being renamed is cleared. A cancelled prompt only clears it.
          if (renamed) model_->organisation().commitRenameTag();
          model_->organisation().setRenamingTag(std::nullopt);
        });
  if (const std::optional<ArchiveTag> tag = model_->organisation().confirmDeleteTag()) {
    auto* confirm = alertBox(
        QMessageBox::Warning, tr("Delete the tag “%1”?").arg(qtext(tag->name)),
        tr("The tag is removed from every message that carries it. No message is deleted or altered, and the removal "
           "is recorded in the audit chain."),
        this);
    confirm->setObjectName(QStringLiteral("deleteTag"));
    confirm->setWindowModality(Qt::WindowModal);
    confirm->setAttribute(Qt::WA_DeleteOnClose);
    QPushButton* remove = confirm->addButton(tr("Delete Tag"), QMessageBox::DestructiveRole);
    QPushButton* cancel = confirm->addButton(tr("Cancel"), QMessageBox::RejectRole);
    confirm->setDefaultButton(cancel);
    confirm->setEscapeButton(cancel);
    connect(confirm, &QMessageBox::finished, this, [this, confirm, remove] {
      // The tag is read again from the model and not captured when the alert opened: if the model
      // has dropped the request in the meantime, nothing is deleted.
      if (confirm->clickedButton() == remove)
        if (const std::optional<ArchiveTag> still = model_->organisation().confirmDeleteTag())
          model_->organisation().deleteTag(*still);
      // Comes after the deletion, which still reads this value, and runs for Cancel too, so that
      // the next request counts as a change.
      model_->organisation().setConfirmDeleteTag(std::nullopt);
    });
    confirm->open();
  }
}

void ArchiveWindow::presentAccountRename() {
  if (!model_->accounts().renamingAccount()) return;
  presentRenamePrompt(
      QStringLiteral("renameAccount"), tr("Rename account"),
      tr("The label only. Messages, mailboxes and history are untouched, and the change is recorded "
         "in the audit chain."),
      model_->accounts().renameAccountText(),
      [this](const QString& name) { model_->accounts().setRenameAccountText(name); },
      [this](bool renamed) {
        // As with tags, the commit reads the account and the new label from the model, so clearing
        // comes second.
        if (renamed) model_->accounts().commitRenameAccount();
        model_->accounts().setRenamingAccount(std::nullopt);
      });
}

// Shared by tags and accounts. `edited` gets the text at each change, which is why `closed` needs
// to say only whether the user confirmed.
void ArchiveWindow::presentRenamePrompt(const QString& name, const QString& title, const QString& message,
                                        const QString& text, std::function<void(const QString&)> edited,
                                        std::function<void(bool renamed)> closed) {
  auto* prompt = new QInputDialog(this);
  prompt->setObjectName(name);
  prompt->setWindowModality(Qt::WindowModal);
  prompt->setAttribute(Qt::WA_DeleteOnClose);
  prompt->setWindowTitle(title);
  // QInputDialog has a single label, so the title, the explanation and the field's name are joined
  // in it with blank lines between them.
  prompt->setLabelText(title + QStringLiteral("\n\n") + message + QStringLiteral("\n\n") + tr("Name"));
  // Set before the signal is connected, so the opening text is not sent back to the model as an
  // edit.
  prompt->setTextValue(text);
  prompt->setOkButtonText(tr("Rename"));
  prompt->setCancelButtonText(tr("Cancel"));
  // The model holds the text as it is typed.
  connect(prompt, &QInputDialog::textValueChanged, this, std::move(edited));
  connect(prompt, &QInputDialog::finished, this,
          [closed = std::move(closed)](int result) { closed(result == QDialog::Accepted); });
  prompt->open();
}

void ArchiveWindow::chooseAndOpenArchive() {
  auto* dialog = new ArchiveOpenDialog(model_->preferences(), this);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  // The choice is read in the handler because the dialog deletes itself once closed; open returns
  // at once and does not wait for an answer.
  connect(dialog, &QDialog::accepted, this, [this, dialog] {
    if (!dialog->chosen().isEmpty()) model_->openChosen(dialog->chosen());
  });
  dialog->open();
}

void ArchiveWindow::saveShownMessage() {
  // Null when no message is shown; the proposed name is then built from an empty subject.
  const std::shared_ptr<const MessageDetail>& shown = model_->reading().detail();
  const QString proposed = qtext(emlName(shown ? shown->row.subject : std::string()) + ".eml");
  auto* dialog = new QFileDialog(this, tr("Save Message"), filepanel::startPath(model_->preferences(), proposed),
                                 tr("E-mail message (*.eml)"));
  dialog->setOption(QFileDialog::DontUseNativeDialog);
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  // A name typed without a suffix gets one, so "letter" is saved as "letter.eml"; a name that has
  // a suffix keeps it.
  dialog->setDefaultSuffix(QStringLiteral("eml"));
  dialog->setWindowModality(Qt::WindowModal);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  connect(dialog, &QFileDialog::fileSelected, this, [this](const QString& path) {
    filepanel::remember(model_->preferences(), path);
    model_->reading().saveSelectedMessageAsEML(path);
  });
  dialog->open();
}

// A static function that touches no window, because a report can be finished, and its file shown,
// after the window that began it has gone. For the same reason the watcher belongs to the
// application and not to a window.
void ArchiveWindow::reveal(const QString& path) {
  // The desktop's file manager shows the folder selected; without one, its parent opens.
  QDBusMessage call = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
      QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
  call << QStringList{QUrl::fromLocalFile(path).toString()} << QString();
  // Asked without waiting: a file manager that is slow to answer must not hold up the window.
  auto* answer = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call, 2000),
                                             QCoreApplication::instance());
  QObject::connect(answer, &QDBusPendingCallWatcher::finished, answer, [answer, path] {
    // A missing file manager service, a refusal and no answer within 2000 ms all end up here as an
    // error. For /srv/mail/letters the folder /srv/mail is then opened, with nothing selected.
    if (answer->isError()) QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
    // Deferred because the watcher is still emitting the signal that runs this handler.
    answer->deleteLater();
  });
}

}  // namespace vb
