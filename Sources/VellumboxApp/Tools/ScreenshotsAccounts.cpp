// Collection and restore over the sample archive: the collection banner with its progress
// and latest remark, the accounts screen with the schedule, and the restore sheet.
#include <QDialog>

#include "SyncEngine/SyncProgress.h"
#include "VellumboxApp/Model/AccountTexts.h"
#include "VellumboxApp/Model/AccountsModel.h"
#include "VellumboxApp/Model/AppModel.h"
#include "VellumboxApp/Model/SearchModel.h"
#include "VellumboxApp/Tools/ScreenshotScenes.h"
#include "VellumboxApp/Support/Localisation.h"
#include "VellumboxApp/Views/Accounts/AccountsView.h"
#include "VellumboxApp/Views/Window/ArchiveWindow.h"
#include "VellumboxApp/Views/Accounts/SyncScheduleView.h"
#include "VellumboxApp/Model/SessionAccounts.h"

namespace {

// Draws the collection banner, the accounts screen, the same window with the schedule being
// edited, and the restore sheet, by setting state on the window's model and saving what is then
// shown. The state is shared with the live window, so the activity, the selection and the account
// list are put back once their pictures are taken. After a change, settle runs before drawing, in
// places with a condition to wait for. Results are gathered with &=, which does not short-circuit,
// so a failed picture lowers the result but later ones are still attempted.
bool shootAccounts(vb::ScreenshotSession& session) {
  vb::ArchiveWindow* window = session.window;
  vb::AppModel& model = window->model();
  bool written = true;

  vb::ActivityState activity;
  activity.title = vb::utf8(vb::filledText(VB_TRANSLATE("Vellumbox", "Syncing %@"), {"Office"}));
  vb::SyncProgress progress;
  progress.folder = "INBOX";
  progress.stored = 1234;
  progress.duplicates = 12;
  progress.bytesIn = 48'200'000;
  progress.bytesOut = 21'700'000;
  // The detail has two lines, the progress figures first and the remark below, where INBOX fills
  // %1$@ and 5012 fills %2$@.
  activity.detail = vb::collectionProgressText(progress) + "\n" +
                    vb::localised(vb::LocalizedMessage("%1$@: resuming at UID %2$@", "INBOX", "5012"));
  activity.isIndeterminate = false;
  activity.fraction = 0.42;
  activity.canCancel = true;
  model.setActivity(activity);
  vb::ScreenshotSession::settle();
  written &= session.write(window, QStringLiteral("CollectionBanner"));
  // An empty optional takes the banner away, so it does not appear in the accounts pictures.
  model.setActivity(std::nullopt);

  // Held by value, because the model's own selection is overwritten on the next line.
  const vb::SidebarSelection previous = model.selection();
  model.setSelection(vb::SidebarSelection::plain(vb::SidebarSelection::Kind::accounts));
  vb::ScreenshotSession::settle();
  if (auto* accounts = dynamic_cast<vb::AccountsView*>(window->centreScreen())) {
    vb::SyncScheduleView* schedule = accounts->scheduleView();
    // The schedule record is awaited before the screen is drawn and before its controls are
    // changed below.
    vb::ScreenshotSession::settle([&] { return model.accounts().scheduleRecord().has_value(); });
    written &= session.save(accounts);
    // A schedule being edited: weekly, not applied yet.
    if (auto* enabled = schedule->findChild<QWidget*>(QStringLiteral("enabled")))
      QMetaObject::invokeMethod(enabled, "setChecked", Q_ARG(bool, true));
    // The control is found by object name and its slot called by name, so no concrete control type
    // is needed here; index 2 is the third entry, counting from zero.
    if (auto* interval = schedule->findChild<QWidget*>(QStringLiteral("interval")))
      QMetaObject::invokeMethod(interval, "setCurrentIndex", Q_ARG(int, 2));
    vb::ScreenshotSession::settle();
    written &= session.write(window, QStringLiteral("SyncScheduleView-editing"));
  }
  model.setSelection(previous);
  vb::ScreenshotSession::settle();

  // The sample has no IMAP account: one is shown for the sheet, as its picker lists them.
  const std::vector<vb::AccountRow> accounts = model.accounts().accounts();
  // Two copies are needed: this one gains the extra row, while the untouched one is what the
  // session gets back at the end.
  std::vector<vb::AccountRow> withIMAP = accounts;
  vb::AccountRow office;
  office.id = 9999;
  office.name = "Office";
  office.kind = "imap";
  withIMAP.push_back(office);
  // This has to come before beginRestore, so that the extra account is already listed when the
  // sheet opens.
  model.session()->accounts().setAccounts(withIMAP);
  const std::vector<vb::MessageRow>& listed = model.search().messages();
  // Takes at most three messages: a list of ten gives three, a list of two gives two, and an empty
  // list gives none, without stepping past the end.
  std::vector<vb::MessageRow> chosen(listed.begin(), listed.begin() + std::min<std::size_t>(3, listed.size()));
  model.accounts().beginRestore(chosen);
  vb::ScreenshotSession::settle([&] { return window->shownSheet() != nullptr; });
  if (QDialog* sheet = window->shownSheet()) {
    // The mailbox names are supplied by hand, and before the choice below, which names one of
    // them.
    model.accounts().setRestoreMailboxes({"Archive", "INBOX", "Sent", "Projects/2024"});
    model.accounts().setRestoreMailbox(QStringLiteral("Archive"));
    vb::ScreenshotSession::settle();
    written &= session.saveSheet(sheet, QStringLiteral("RestoreSheet"));
    // The sheet is closed before the account it shows is removed from the session again.
    sheet->reject();
    vb::ScreenshotSession::settle();
  }
  model.session()->accounts().setAccounts(accounts);
  return written;
}

// The initialiser does the work: registration happens during static initialisation, so nothing in
// this file calls shootAccounts directly.
const bool registered = vb::registerScreenshotScene("Accounts", shootAccounts);

}  // namespace
