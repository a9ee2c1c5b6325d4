/*
 * Builds the four menus of a window's menu bar once and then keeps their actions enabled or
 * disabled as the model changes. The fixed commands go through add, which creates the action,
 * wires its callback and files it with a rule; the Open Recent submenu registers its own menu
 * action instead. updateEnabling walks that shared list whenever the archive, the selection or the
 * smart folders change and whenever the File menu opens. Triggered actions either call a function
 * the window supplied or act on the model, often just by naming the sheet to show.
 */
#include "VellumboxApp/Views/Window/ArchiveCommands.h"

#include <QAction>
#include <QFileDialog>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>

#include "VellumboxApp/Model/AccountsModel.h"
#include "VellumboxApp/Model/AppModel.h"
#include "VellumboxApp/Model/ExportModel.h"
#include "VellumboxApp/Model/ComplianceModel.h"
#include "VellumboxApp/Model/OrganisationModel.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Support/Branding.h"
#include "VellumboxApp/Support/HelpLibrary.h"
#include "VellumboxApp/Views/Common/FilePanels.h"
#include "VellumboxApp/Views/Settings/SettingsWindow.h"

namespace vb {

// The object is a child of the menu bar and goes with it, as do the connections made here. The
// model is held by reference and has to outlive both.
ArchiveCommands::ArchiveCommands(AppModel& model, WindowActions actions, QMenuBar* bar)
    : QObject(bar), model_(model), actions_(std::move(actions)) {
  // Returns a ready callback for one sheet. The sheet is captured by value because the callback
  // runs long after this constructor has returned.
  const auto sheet = [this](AppSheet which) { return [this, which] { model_.setSheet(which); }; };

  QMenu* file = bar->addMenu(tr("&File"));
  add(file, "newArchive", tr("New Archive…"), Rule::always, sheet(AppSheet::newArchive),
      QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N));
  add(file, "newWindow", tr("New Window"), Rule::always, actions_.newWindow, QKeySequence(Qt::CTRL | Qt::Key_N));
  add(file, "newView", tr("New View of This Archive"), Rule::needsArchive, [this] { model_.openAdditionalView(); });
  openRecent_ = file->addMenu(tr("Open Recent"));
  openRecent_->setObjectName(QStringLiteral("openRecent"));
  openRecent_->menuAction()->setObjectName(QStringLiteral("openRecent"));
  // The submenu's own action joins the rules by hand, since add makes only plain items. That greys
  // out the whole submenu when the list is empty and puts it in commands() at its menu position.
  rules_.emplace_back(openRecent_->menuAction(), Rule::hasRecentArchives);
  connect(openRecent_, &QMenu::aboutToShow, this, &ArchiveCommands::fillOpenRecent);
  file->addSeparator();
  QAction* print = add(file, "print", tr("Print…"), Rule::needsArchive,
                       [this] { model_.exports().printMessages({}, true, true); }, QKeySequence(Qt::CTRL | Qt::Key_P));
  print->setToolTip(tr("A sorted, paginated document of the selected messages — or of everything this view shows — "
                       "with each message's digest beside it"));
  add(file, "saveAsPDF", tr("Save as PDF or Text…"), Rule::needsArchive, [this] { model_.exports().printMessages({}, true, false); });
  file->addSeparator();
  add(file, "openArchive", tr("Open Archive…"), Rule::always, actions_.chooseAndOpenArchive, QKeySequence(Qt::CTRL | Qt::Key_O));
  file->addSeparator();
  add(file, "settings", tr("Settings…"), Rule::always,
      [this, bar] { SettingsWindow::showFor(model_.preferences(), bar->window()); }, QKeySequence(Qt::CTRL | Qt::Key_Comma))
      ->setMenuRole(QAction::PreferencesRole);
  file->addSeparator();
  add(file, "closeWindow", tr("Close Window"), Rule::always, actions_.closeWindow, QKeySequence(Qt::CTRL | Qt::Key_W));
  // Closes the windows a person works in; when the last has closed the program ends. The
  // renderers' off-screen pages are no such windows and stay until then.
  add(
      file, "quit", tr("Quit"), Rule::always,
      [] {
        // A window that refuses to close ends the loop, so the program keeps running, but windows
        // closed before it stay closed. With three windows and a refusal by the second, the first
        // is gone and the third is never asked.
        for (QWidget* window : QApplication::topLevelWidgets())
          if (window->isVisible() && window->testAttribute(Qt::WA_QuitOnClose) && !window->close()) return;
      },
      QKeySequence(Qt::CTRL | Qt::Key_Q))
      ->setMenuRole(QAction::QuitRole);

  QMenu* view = bar->addMenu(tr("&View"));
  add(view, "toggleSidebar", tr("Hide Sidebar"), Rule::always, actions_.toggleSidebar,
      QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S));
  view->addSeparator();
  add(view, "toggleToolbar", tr("Show or Hide Toolbar"), Rule::always, actions_.toggleToolbar,
      QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T));
  add(view, "customizeToolbar", tr("Customize Toolbar…"), Rule::always, actions_.customizeToolbar);

  QMenu* archive = bar->addMenu(tr("&Archive"));
  add(archive, "collect", tr("Collect New Messages"), Rule::needsArchive, [this] { collectNewMessages(); },
      QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
  add(archive, "addAccount", tr("Add IMAP Account…"), Rule::needsArchive,
      [this] { model_.accounts().beginAddAccount(); });
  add(archive, "import", tr("Import Local Mail…"), Rule::needsArchive, sheet(AppSheet::importSource),
      QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_I));
  archive->addSeparator();
  add(archive, "export", tr("Export…"), Rule::needsArchive, sheet(AppSheet::exportMessages),
      QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E));
  add(archive, "convert", tr("Convert to Another Format…"), Rule::needsArchive, sheet(AppSheet::convert));
  archive->addSeparator();
  add(archive, "verify", tr("Verify Integrity"), Rule::needsArchive, [this] { model_.compliance().runVerification(false); });
  add(archive, "deepVerify", tr("Deep Verify (re-hash every message)"), Rule::needsArchive,
      [this] { model_.compliance().runVerification(true); });
  add(archive, "seal", tr("Seal Audit Chain Now"), Rule::needsArchive, [this] { model_.compliance().sealNow(); });
  add(archive, "controlReport", tr("Control Report…"), Rule::needsArchive, sheet(AppSheet::controlReport))
      ->setToolTip(tr("Run a control and write a dated report for signature (GeBüV Art. 10 Abs. 1)"));
  add(archive, "retentionReview", tr("Retention Review…"), Rule::needsArchive, sheet(AppSheet::retention));
  archive->addSeparator();
  add(archive, "findGaps", tr("Find Gaps…"), Rule::needsArchive, sheet(AppSheet::gaps))
      ->setToolTip(tr("Looks for mail the archive should hold and does not"));
  add(archive, "rebuildIndex", tr("Rebuild Search Index"), Rule::needsArchive,
      [this] { model_.compliance().rebuildSearchIndex(); });
  add(archive, "importKeys", tr("Import Keys from the Keyring…"), Rule::needsArchive, [this] { model_.compliance().adoptKeychainKeys(); })
      ->setToolTip(tr("Only needed for archives created before keys moved into the archive bundle"));
  add(archive, "mergeKeyStoreBackup", tr("Merge Key Store Backup…"), Rule::needsArchive, [this, bar] {
    chooseKeyStoreBackup(bar->window());
  })->setToolTip(tr("Adds the content keys a backup of keys/content-keys.sqlite holds that the archive lacks; "
                    "replaces none"));
  add(archive, "rebuildCatalog", tr("Rebuild Catalog from Pack Files…"), Rule::needsArchive,
      [this] { model_.setConfirmRebuildCatalog(true); })
      ->setToolTip(tr("Reconstructs the database from the messages themselves. Use it if the catalog is damaged."));
  archive->addSeparator();
  add(archive, "erasureRequest", tr("Data Subject Request…"), Rule::needsArchive, sheet(AppSheet::erasureRequest))
      ->setToolTip(tr("Review and, on approval, erase everything involving one person"));
  archive->addSeparator();
  add(archive, "newSmartFolder", tr("New Smart Folder…"), Rule::needsArchive,
      [this] { model_.organisation().newSmartFolder(); }, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_N));
  add(archive, "editSmartFolder", tr("Edit Smart Folder…"), Rule::smartFolderSelected,
      [this] {
        // The selection is asked for again at the click, because the enabled state is only as
        // fresh as the last signal and an empty optional must not be dereferenced.
        if (const auto folder = model_.organisation().selectedSmartFolder())
          model_.organisation().editSmartFolder(*folder);
      },
      QKeySequence(Qt::CTRL | Qt::Key_E));
  add(archive, "updateSmartFolderCounts", tr("Update All Smart Folder Counts"), Rule::needsArchive,
      [this] { model_.organisation().refreshSmartFolderCounts(true); });
  // Qt hides the tool tips of menu items unless told otherwise, so the explanations set above
  // would not appear without this. Help is not in the list, as none of its items sets one.
  for (QMenu* menu : {file, view, archive}) menu->setToolTipsVisible(true);

  QMenu* help = bar->addMenu(tr("&Help"));
  file->setObjectName(QStringLiteral("File"));
  view->setObjectName(QStringLiteral("View"));
  archive->setObjectName(QStringLiteral("Archive"));
  help->setObjectName(QStringLiteral("Help"));
  add(help, "help", tr("%1 Help").arg(qtext(Branding::productName)), Rule::always,
      [this] {
        // The article is worked out at the click from the current selection and from whether an
        // archive is open, so F1 follows what the window shows then.
        actions_.showHelp(qtext(HelpLibrary::articleFor(model_.selection(), model_.archive() != nullptr)));
      },
      QKeySequence(Qt::Key_F1));
  add(help, "support", tr("Support from ") + qtext(Branding::vendor) + QStringLiteral("…"), Rule::always,
      [this] { actions_.showHelp(QStringLiteral("brackenfield")); });
  add(help, "about", tr("About %1").arg(qtext(Branding::productName)), Rule::always, actions_.showAbout)
      ->setMenuRole(QAction::AboutRole);

  for (auto signal : {&AppModel::archiveChanged, &AppModel::selectionChanged})
    connect(&model_, signal, this, &ArchiveCommands::updateEnabling);
  connect(&model_.organisation(), &OrganisationModel::smartFoldersChanged, this, &ArchiveCommands::updateEnabling);
  // The recent archives are read again whenever the File menu opens.
  connect(file, &QMenu::aboutToShow, this, &ArchiveCommands::updateEnabling);
  updateEnabling();
}

// Creates one item, connects it and records its rule, then returns it so that the caller can chain
// a tool tip or a menu role. Call it in display order, since the order of rules_ is what
// commands() reports.
QAction* ArchiveCommands::add(QMenu* menu, const char* name, const QString& title, Rule rule,
                              std::function<void()> action, const QKeySequence& shortcut) {
  QAction* item = menu->addAction(title);
  item->setObjectName(QString::fromLatin1(name));
  item->setShortcut(shortcut);
  // Shortcuts work in every part of the window, sheets excepted.
  item->setShortcutContext(Qt::WindowShortcut);
  // The callback is checked before the call: a window action may be left unset, and calling an
  // empty std::function throws. Such an item can be clicked but does nothing.
  connect(item, &QAction::triggered, this, [action = std::move(action)] {
    if (action) action();
  });
  rules_.emplace_back(item, rule);
  return item;
}

// rules_ was filled in menu order, so copying its actions is enough. The entries and Clear Menu
// inside Open Recent are not among them, because they come and go with each refill.
std::vector<QAction*> ArchiveCommands::commands() const {
  std::vector<QAction*> all;
  for (const auto& [action, rule] : rules_) all.push_back(action);
  return all;
}

// Runs each time the submenu is about to show. The old entries are dropped first, which deletes
// them since the submenu owns them, and the list is read afresh from the preferences.
void ArchiveCommands::fillOpenRecent() {
  openRecent_->clear();
  const std::vector<QString> recent = AppModel::recentArchives(model_.preferences());
  for (const QString& path : recent)
    openRecent_->addAction(AppModel::recentArchiveTitle(path), this, [this, path] { model_.open(path); });
  if (openRecent_->isEmpty()) return;
  openRecent_->addSeparator();
  openRecent_->addAction(tr("Clear Menu"), this, [this] {
    // Once the key is gone, updateEnabling reads the list again, so the submenu's state follows at
    // once rather than at the next opening of File.
    model_.preferences().remove(prefkey::recentArchives);
    updateEnabling();
  });
}

// Applies each action's rule from the model's present state, so it can run at any time and any
// number of times. A new Rule needs a case here: without one its actions would keep the state they
// had.
void ArchiveCommands::updateEnabling() {
  const bool open = model_.archive() != nullptr;
  for (const auto& [action, rule] : rules_) {
    switch (rule) {
      case Rule::always: action->setEnabled(true); break;
      case Rule::needsArchive: action->setEnabled(open); break;
      case Rule::hasRecentArchives: action->setEnabled(!AppModel::recentArchives(model_.preferences()).empty()); break;
      case Rule::smartFolderSelected:
        action->setEnabled(model_.organisation().selectedSmartFolder().has_value());
        break;
    }
  }
}

// Opens the panel and returns at once. The merge happens later in the fileSelected handler; a
// cancelled panel emits no such signal, so nothing is merged.
void ArchiveCommands::chooseKeyStoreBackup(QWidget* window) {
  auto* dialog = new QFileDialog(window, tr("Merge Key Store Backup"), filepanel::startFolder(model_.preferences()),
                                 tr("Key store (content-keys.sqlite*);;All files (*)"));
  // Set first, because Qt wants this option settled before other properties of the dialog are
  // changed.
  dialog->setOption(QFileDialog::DontUseNativeDialog);
  dialog->setFileMode(QFileDialog::ExistingFile);
  dialog->setAcceptMode(QFileDialog::AcceptOpen);
  dialog->setLabelText(QFileDialog::Accept, tr("Merge"));
  dialog->setWindowModality(Qt::WindowModal);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  connect(dialog, &QFileDialog::fileSelected, this, [this](const QString& path) {
    filepanel::remember(model_.preferences(), path);
    model_.mergeKeyStoreBackup(path);
  });
  dialog->open();
}

// Hands the first IMAP account of the model's list to collect. Without one there is nothing to
// collect from, so the command starts adding an account instead.
void ArchiveCommands::collectNewMessages() {
  const std::vector<AccountRow> accounts = model_.accounts().imapAccounts();
  if (accounts.empty())
    model_.accounts().beginAddAccount();
  else
    model_.accounts().collect(accounts.front());
}

}  // namespace vb
