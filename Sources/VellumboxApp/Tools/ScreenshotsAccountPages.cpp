// The account pages over the sample archive: the account list with accounts of every state,
// each tab of the account detail pane, the mailbox picker, and the connection report of a
// test that worked and of one that failed.
#include <QVBoxLayout>

#include "VellumboxApp/Model/AccountsModel.h"
#include "VellumboxApp/Model/AppModel.h"
#include "VellumboxApp/Model/OrganisationModel.h"
#include "VellumboxApp/Model/SessionAccounts.h"
#include "VellumboxApp/Model/SessionOrganisation.h"
#include "VellumboxApp/Tools/ScreenshotScenes.h"
#include "VellumboxApp/Views/Accounts/AccountDetailView.h"
#include "VellumboxApp/Views/Accounts/AccountsView.h"
#include "VellumboxApp/Views/Window/ArchiveWindow.h"
#include "VellumboxApp/Views/Accounts/ConnectionReport.h"
#include "VellumboxApp/Views/Accounts/MailboxPicker.h"

namespace {

// Builds a row in memory only. An empty `host`, `user` or `lastSync` stays empty in the row, which
// is how the scene gets an account without a server or one that has never synchronised.
vb::AccountRow sampleAccount(std::int64_t id, const char* name, const char* kind, std::optional<std::string> host,
                             std::optional<std::string> user, std::optional<vb::Date> lastSync) {
  vb::AccountRow account;
  account.id = id;
  account.name = name;
  account.kind = kind;
  account.host = std::move(host);
  account.username = std::move(user);
  account.lastSync = lastSync;
  return account;
}

// Eleven mailboxes, some nested by "/" in the path and some with a special-use attribute. The
// picker and the successful connection report both use them.
std::vector<vb::IMAPFolder> sampleFolders() {
  const std::pair<const char*, const char*> listed[] = {
      {"INBOX", ""},           {"Archive", "\\archive"}, {"Drafts", "\\drafts"}, {"Sent", "\\sent"},
      {"Trash", "\\trash"},    {"Junk", "\\junk"},       {"Clients", ""},        {"Clients/Meyer AG", ""},
      {"Clients/Meyer AG/2024", ""}, {"Clients/Novak GmbH", ""}, {"Projects", ""}};
  std::vector<vb::IMAPFolder> folders;
  for (const auto& [path, use] : listed) {
    vb::IMAPFolder folder{path, "/", {}, {}};
    // An empty text means no special use; inserting it would give the folder an empty attribute.
    if (*use != '\0') folder.attributes.insert(use);
    folders.push_back(folder);
  }
  return folders;
}

// A standalone widget drawn at a width, on the window's background.
// Shows `counts` as the messages per account in every view of the archive.
void showAccountMessageCounts(vb::AppModel& model, std::map<std::int64_t, std::int64_t> counts) {
  vb::SessionOrganisation& shared = model.session()->organisation();
  // The whole set of counters is read, changed and stored again, so that the figures other than
  // `perAccount` keep their values.
  vb::SessionOrganisation::Counters counters = shared.counters();
  counters.perAccount = std::move(counts);
  shared.setCounters(std::move(counters));
}

// Draws `widget` in a temporary frame and returns whether the files were written. `setParent`
// hands the widget to the frame, which lives on the stack and deletes its children on return: pass
// a widget made with `new` and don't touch it afterwards. `width` includes the margins, so 520
// leaves the widget 488.
bool saveAlone(vb::ScreenshotSession& session, QWidget* widget, int width, const QString& name) {
  QWidget frame;
  auto* column = new QVBoxLayout(&frame);
  column->setContentsMargins(16, 16, 16, 16);
  widget->setParent(&frame);
  column->addWidget(widget);
  // The width is fixed first, so that `adjustSize` only has the height left to find.
  frame.setFixedWidth(width);
  frame.adjustSize();
  frame.show();
  // Layout and paint events have to run before the picture is taken.
  vb::ScreenshotSession::settle();
  const bool written = session.write(&frame, name);
  frame.hide();
  return written;
}

// Puts sample accounts into the open session, draws the account screens, puts the former state
// back and then draws the standalone widgets. Results are gathered with `&=`, which still
// evaluates its right side, so one failed picture doesn't stop the ones after it.
bool shootAccountPages(vb::ScreenshotSession& session) {
  vb::ArchiveWindow* window = session.window;
  vb::AppModel& model = window->model();
  bool written = true;

  // These are copies, taken before anything changes, because the setters below overwrite the
  // values that are restored later.
  const std::vector<vb::AccountRow> accounts = model.accounts().accounts();
  const auto counts = model.organisation().accountMessageCounts();
  const std::set<std::string> expired = model.accounts().expiredSignIns();
  const vb::SidebarSelection previous = model.selection();
  const vb::Date now = vb::Date::now();
  std::vector<vb::AccountRow> shown = accounts;
  // The samples differ in state: synchronised an hour ago, three days ago, never, and imported
  // from a local folder without a host. Their ids from 9001 up are what the counts and the
  // selection below refer to.
  shown.push_back(sampleAccount(9001, "Office", "imap", "imap.example.ch", "anna.meier@example.ch", now.addingSeconds(-3600)));
  shown.push_back(sampleAccount(9002, "Private", "imap", "imap.gmail.com", "anna.meier@gmail.com", now.addingSeconds(-86400 * 3)));
  shown.push_back(sampleAccount(9003, "Shared mailbox", "imap", "mail.example.ch", "info@example.ch", std::nullopt));
  vb::AccountRow imported = sampleAccount(9004, "Old Thunderbird", "thunderbird", std::nullopt, std::nullopt, std::nullopt);
  imported.sourcePath = "/home/anna/.thunderbird/k2l3.default-release/Mail/Local Folders/Archives.sbd";
  shown.push_back(imported);
  model.session()->accounts().setAccounts(shown);
  std::map<std::int64_t, std::int64_t> shownCounts = counts;
  // 9003 gets no entry, in keeping with an account that has never synchronised.
  shownCounts[9001] = 48213;
  shownCounts[9002] = 1207;
  shownCounts[9004] = 311;
  showAccountMessageCounts(model, shownCounts);
  // The address is the username of account 9002, so that is the sample account whose sign-in shows
  // as expired.
  model.accounts().setExpiredSignIns({"anna.meier@gmail.com"});
  // The accounts page has to be selected and settled before `detailScreen` is asked for below,
  // since the cast expects the account pane.
  model.setSelection(vb::SidebarSelection::plain(vb::SidebarSelection::Kind::accounts));
  model.accounts().setSelectedAccountID(9001);
  vb::ScreenshotSession::settle();
  written &= session.write(window, QStringLiteral("AccountsView-list"));

  // With another detail screen the cast gives null and the five pictures of the pane are left out.
  if (auto* detail = dynamic_cast<vb::AccountDetailView*>(window->detailScreen())) {
    const std::pair<vb::AccountDetailView::Tab, const char*> tabs[] = {
        {vb::AccountDetailView::Tab::identity, "AccountDetailView-information"},
        {vb::AccountDetailView::Tab::signIn, "AccountDetailView-server"},
        {vb::AccountDetailView::Tab::mailboxes, "AccountDetailView-mailboxes"},
        {vb::AccountDetailView::Tab::history, "AccountDetailView-history"}};
    for (const auto& [tab, name] : tabs) {
      detail->setTab(tab);
      // Each tab settles before it is drawn, as `setTab` may leave layout work queued.
      vb::ScreenshotSession::settle();
      written &= session.write(detail, QString::fromLatin1(name));
    }
    model.accounts().setSelectedAccountID(9004);
    // The loop ended on the history tab, so the same pane is switched back for the imported
    // account.
    detail->setTab(vb::AccountDetailView::Tab::identity);
    vb::ScreenshotSession::settle();
    written &= session.write(detail, QStringLiteral("AccountDetailView-imported"));
  }
  // An empty list brings up the page as it looks without accounts.
  model.session()->accounts().setAccounts({});
  vb::ScreenshotSession::settle();
  written &= session.write(window, QStringLiteral("AccountsView-empty"));

  // Later scenes draw the same window, so the archive's own accounts, counts, expired sign-ins and
  // sidebar selection return before this one goes on.
  model.session()->accounts().setAccounts(accounts);
  showAccountMessageCounts(model, counts);
  model.accounts().setExpiredSignIns(expired);
  model.setSelection(previous);
  vb::ScreenshotSession::settle();

  // Only four of the eleven mailboxes have a count, one of them 0, so the picture covers known,
  // zero and absent counts.
  auto* picker = new vb::MailboxPicker(sampleFolders(), {{"INBOX", 4812}, {"Archive", 12090}, {"Sent", 2231}, {"Trash", 0}},
                                       nullptr);
  // A nested mailbox is selected while its parent "Clients" is not.
  picker->setSelected({"INBOX", "Archive", "Sent", "Clients/Meyer AG"});
  written &= saveAlone(session, picker, 520, QStringLiteral("MailboxPicker"));

  vb::IMAPConnectionReport works;
  works.succeeded = works.reachedServer = works.completedTLS = works.authenticated = works.usesTLS = true;
  works.host = "imap.example.ch";
  works.port = 993;
  works.folders = sampleFolders();
  // The sum of the picker's counts: 4812 + 12090 + 2231 + 0 = 19133. Change them together to keep
  // the pictures consistent.
  works.totalMessages = 19133;
  works.inboxMessages = 4812;
  works.inboxUnseen = 37;
  auto* success = new vb::ConnectionReportView(works, nullptr);
  // Found by object name and switched by method name, so the view's inner class isn't needed here.
  // It has to happen before `saveAlone`, which deletes the view.
  if (auto* disclosure = success->findChild<QWidget*>(QStringLiteral("showMailboxes")))
    QMetaObject::invokeMethod(disclosure, "setChecked", Q_ARG(bool, true));
  written &= saveAlone(session, success, 520, QStringLiteral("ConnectionReportView-success"));

  vb::IMAPConnectionReport refused;
  refused.usesTLS = true;
  // The server was reached and TLS completed, but `authenticated` and `succeeded` are not set: the
  // attempt stops at the sign-in, which is what the diagnostic below describes.
  refused.reachedServer = refused.completedTLS = true;
  refused.host = "imap.example.ch";
  refused.port = 993;
  refused.diagnostic = vb::IMAPDiagnostic{
      vb::LocalizedMessage("Wrong username or password for %1$@ at %2$@.", "anna.meier@example.ch", "imap.example.ch"),
      vb::LocalizedMessage("The server replied: %@", "NO [AUTHENTICATIONFAILED] Authentication failed."),
      {vb::LocalizedMessage("Some servers want only the part before the @ as the username."),
       vb::LocalizedMessage("Check for a leading or trailing space in the password.")},
      "NO [AUTHENTICATIONFAILED] Authentication failed.",
      std::string("https://support.example.ch/imap"),
      std::string("https://account.example.ch/security"),
      std::string("imap-sign-in")};
  written &= saveAlone(session, new vb::ConnectionReportView(refused, nullptr), 640,
                       QStringLiteral("ConnectionReportView-failure"));
  return written;
}

// Initialising this constant registers the scene before `main` runs. The name decides its place in
// the order and must be unique, because `emplace` ignores a second scene of the same name.
const bool registered = vb::registerScreenshotScene("AccountPages", shootAccountPages);

}  // namespace
