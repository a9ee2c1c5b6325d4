// The account sheet through its three steps: the address with a recognised provider and
// with a domain whose mail exchangers are asked, the sign-in by hand, with an app password,
// at a provider before and after signing in, with an administrator's approval to ask for,
// after a failed test, and the mailboxes with a listing and without one.
#include <QDialog>
#include <cstdlib>

#include "VellumboxApp/Model/AccountsModel.h"
#include "VellumboxApp/Model/AppModel.h"
#include "VellumboxApp/Tools/ScreenshotScenes.h"
#include "VellumboxApp/Views/Window/ArchiveWindow.h"
#include "VellumboxApp/Views/Accounts/SyncSheet.h"

namespace {

using vb::SyncSheetState;
using Step = SyncSheetState::Step;
using Provider = vb::MailOAuth::Provider;

// Fills in by hand the report of a test that went well, without contacting a server. The signed-in
// and mailboxes pictures hand it to the accounts model in place of a real result.
vb::IMAPConnectionReport workingReport() {
  vb::IMAPConnectionReport works;
  works.succeeded = works.reachedServer = works.completedTLS = works.authenticated = works.usesTLS = true;
  works.host = "imap.example.ch";
  works.port = 993;
  // Pairs a folder path with its special-use attribute. The doubled backslash is C++ escaping, so
  // the stored text has a single one, as in \sent.
  const std::pair<const char*, const char*> listed[] = {{"INBOX", ""},  {"Archive", "\\archive"}, {"Sent", "\\sent"},
                                                        {"Trash", "\\trash"}, {"Junk", "\\junk"},  {"Clients", ""},
                                                        {"Clients/Meyer AG", ""}};
  std::int64_t count = 4812;
  for (const auto& [path, use] : listed) {
    vb::IMAPFolder folder{path, "/", {}, {}};
    // The attribute is inserted just where the second string has a first character; other folders
    // keep an empty attribute set.
    if (*use != '\0') folder.attributes.insert(use);
    works.folders.push_back(folder);
    works.messageCounts[path] = count;
    // Gives falling, uneven counts by integer division: 4812, then 4812 / 3 + 17 = 1621, then 1621
    // / 3 + 17 = 557, down to 32 for the seventh folder. The added 17 keeps a count from reaching
    // zero.
    count = count / 3 + 17;
  }
  works.totalMessages = 7311;
  // Repeats the starting value of count, which the loop gives to INBOX as the first folder; change
  // the two together.
  works.inboxMessages = 4812;
  return works;
}

// The counterpart for a refused sign-in: the server was reached and TLS completed, while succeeded
// and authenticated are not set here and keep the report's defaults.
vb::IMAPConnectionReport refusedReport() {
  vb::IMAPConnectionReport refused;
  refused.usesTLS = refused.reachedServer = refused.completedTLS = true;
  refused.host = "imap.example.ch";
  refused.port = 993;
  // The values are matched to the members by position, so their order matters. The server's reply
  // is given twice, once inside a message and once as bare text.
  refused.diagnostic = vb::IMAPDiagnostic{
      vb::LocalizedMessage("Wrong username or password for %1$@ at %2$@.", "anna.meier@example.ch", "imap.example.ch"),
      vb::LocalizedMessage("The server replied: %@", "NO [AUTHENTICATIONFAILED] Authentication failed."),
      {vb::LocalizedMessage("Some servers want only the part before the @ as the username."),
       vb::LocalizedMessage("Check for a leading or trailing space in the password.")},
      "NO [AUTHENTICATIONFAILED] Authentication failed.",
      std::nullopt,
      std::nullopt,
      std::string("imap-sign-in")};
  return refused;
}

// Opens the sheet afresh, lets `prepare` bring it into the state to show, and draws it.
bool shootStep(vb::ScreenshotSession& session, const QString& name,
               const std::function<void(SyncSheetState&, vb::AppModel&)>& prepare) {
  vb::AppModel& model = session.window->model();
  // Asks the model for the sheet instead of constructing one, so the window presents it itself;
  // the pointer can be fetched once that has settled.
  model.accounts().beginAddAccount();
  vb::ScreenshotSession::settle();
  auto* sheet = dynamic_cast<vb::SyncSheet*>(session.window->shownSheet());
  // With no sheet, or one of another type, the cast gives null and the picture counts as failed
  // before prepare is called.
  if (sheet == nullptr) return false;
  // Links stay on screen instead of opening a browser.
  sheet->openLink = [](const QString&) {};
  prepare(sheet->state(), model);
  vb::ScreenshotSession::settle();
  const bool written = session.saveSheet(sheet, name);
  // Closing comes after saving and before the next call, so a following step begins with a new
  // sheet and not with the fields typed here.
  sheet->reject();
  // The report lives in the accounts model and outlasts the sheet. Without this, the refusal set
  // for one picture would still be in the model when the next sheet opens.
  model.accounts().clearConnectionReport();
  vb::ScreenshotSession::settle();
  return written;
}

// A manual account at a firm's own server, on the sign-in step.
void typeFirmAccount(SyncSheetState& sheet) {
  // The order follows the sheet: the address belongs to the first step, advance moves on, and then
  // the host and password of the sign-in step are filled in. Callers add their own changes
  // afterwards.
  sheet.addressChanged(QStringLiteral("anna.meier@example.ch"));
  sheet.advance();
  sheet.hostEdited(QStringLiteral("imap.example.ch"));
  sheet.passwordEdited(QStringLiteral("correct horse"));
}

bool shootAddAccount(vb::ScreenshotSession& session) {
  bool written = true;
  const char* configured = std::getenv("VELLUMBOX_GOOGLE_CLIENT_ID");
  // Copied into a string because the pointer from getenv may no longer be valid once the
  // environment is changed below. An absent variable and an empty one are both kept as an empty
  // string.
  const std::string keptClientID = configured ? configured : "";
  ::unsetenv("VELLUMBOX_GOOGLE_CLIENT_ID");
  // Runs with the Google client ID removed from the environment, as do the pictures up to the
  // failed sign-in.
  written &= shootStep(session, QStringLiteral("SyncSheet-address"),
                       [](SyncSheetState& sheet, vb::AppModel&) { sheet.addressChanged(QStringLiteral("anna.meier@gmail.com")); });
  written &= shootStep(session, QStringLiteral("SyncSheet-address-mx"), [](SyncSheetState& sheet, vb::AppModel&) {
    sheet.addressChanged(QStringLiteral("anna.meier@example.ch"));
    // The lookup of this machine ends at once: shown as it looks while the answer is awaited.
    vb::ScreenshotSession::settle();
    sheet.set(&SyncSheetState::lookingUpMX, true);
  });
  written &= shootStep(session, QStringLiteral("SyncSheet-signin-manual"),
                       [](SyncSheetState& sheet, vb::AppModel&) { typeFirmAccount(sheet); });
  written &= shootStep(session, QStringLiteral("SyncSheet-signin-nontls"), [](SyncSheetState& sheet, vb::AppModel&) {
    typeFirmAccount(sheet);
    sheet.tlsSwitched(false);
  });
  // Takes the same address and the same steps as the provider picture further down. The difference
  // is the client ID in the environment: absent here, set there.
  written &= shootStep(session, QStringLiteral("SyncSheet-signin-apppassword"), [](SyncSheetState& sheet, vb::AppModel&) {
    sheet.addressChanged(QStringLiteral("anna.meier@gmail.com"));
    sheet.advance();
  });
  written &= shootStep(session, QStringLiteral("SyncSheet-signin-testing"), [](SyncSheetState& sheet, vb::AppModel& model) {
    typeFirmAccount(sheet);
    // Sets the flag alone, without a call that starts a test, so the waiting state stays as it is
    // while the picture is drawn.
    model.accounts().setIsTestingConnection(true);
  });
  written &= shootStep(session, QStringLiteral("SyncSheet-signin-failed"), [](SyncSheetState& sheet, vb::AppModel& model) {
    typeFirmAccount(sheet);
    model.accounts().setConnectionReport(refusedReport());
  });

  ::setenv("VELLUMBOX_GOOGLE_CLIENT_ID", "screenshots", 1);
  ::setenv("VELLUMBOX_MICROSOFT_CLIENT_ID", "screenshots", 1);
  // From here to the approval picture both client IDs are set, so the sheet can offer the sign-in
  // at the provider for this address.
  written &= shootStep(session, QStringLiteral("SyncSheet-signin-provider"), [](SyncSheetState& sheet, vb::AppModel&) {
    sheet.addressChanged(QStringLiteral("anna.meier@gmail.com"));
    sheet.advance();
  });
  written &= shootStep(session, QStringLiteral("SyncSheet-signin-signedin"), [](SyncSheetState& sheet, vb::AppModel& model) {
    sheet.addressChanged(QStringLiteral("anna.meier@outlook.com"));
    sheet.advance();
    // The saved sign-in of the address is looked up first; the sign-in below comes after.
    vb::ScreenshotSession::settle();
    // The name mentions gmail, but the flag is set here for a Microsoft account; the provider
    // itself is given by providerAccount on the next line.
    sheet.set(&SyncSheetState::gmailSignedIn, true);
    sheet.set(&SyncSheetState::providerAccount, std::optional<Provider>(Provider::microsoft));
    sheet.set(&SyncSheetState::providerAddress, QStringLiteral("anna.meier@outlook.com"));
    sheet.set(&SyncSheetState::providerAccountIsPersonal, true);
    sheet.set(&SyncSheetState::accountName, QStringLiteral("anna.meier@outlook.com"));
    // The successful report completes the picture: the account is signed in and its connection has
    // been tested.
    model.accounts().setConnectionReport(workingReport());
  });
  written &= shootStep(session, QStringLiteral("SyncSheet-signin-approval"), [](SyncSheetState& sheet, vb::AppModel&) {
    sheet.addressChanged(QStringLiteral("anna.meier@example.ch"));
    // The service is chosen by hand before advance. The same address is used without a choice for
    // the manual pictures, where the sign-in step asks for a host and password.
    sheet.chooseService(vb::MailService(Provider::microsoft));
    sheet.advance();
    sheet.set(&SyncSheetState::adminConsent,
              std::optional<SyncSheetState::AdminConsent>(SyncSheetState::AdminConsent{
                  Provider::microsoft, "https://login.microsoftonline.com/organizations/v2.0/adminconsent?client_id="
                                       "screenshots&scope=https%3A%2F%2Foutlook.office.com%2FIMAP.AccessAsUser.All"
                                       "&redirect_uri=http%3A%2F%2Flocalhost"}));
  });
  ::unsetenv("VELLUMBOX_MICROSOFT_CLIENT_ID");
  // Puts the Google client ID back as it was found. A kept empty string leads to removal, so a
  // variable that was absent does not come back as an empty one.
  if (keptClientID.empty())
    ::unsetenv("VELLUMBOX_GOOGLE_CLIENT_ID");
  else
    ::setenv("VELLUMBOX_GOOGLE_CLIENT_ID", keptClientID.c_str(), 1);

  written &= shootStep(session, QStringLiteral("SyncSheet-mailboxes"), [](SyncSheetState& sheet, vb::AppModel& model) {
    typeFirmAccount(sheet);
    model.accounts().setConnectionReport(workingReport());
    // The four names must match paths in workingReport, which lists seven folders; the picture
    // thus shows chosen and unchosen mailboxes side by side.
    sheet.set(&SyncSheetState::selectedFolders, std::set<std::string>{"INBOX", "Archive", "Sent", "Clients/Meyer AG"});
    // The report and the choice are in place before this second advance, which leaves the sign-in
    // step that typeFirmAccount ended on.
    sheet.advance();
    sheet.set(&SyncSheetState::sinceEnabled, true);
  });
  written &= shootStep(session, QStringLiteral("SyncSheet-mailboxes-failed"), [](SyncSheetState& sheet, vb::AppModel& model) {
    typeFirmAccount(sheet);
    // Uses the refused report, which carries no folders, so the mailboxes step is drawn without a
    // listing.
    model.accounts().setConnectionReport(refusedReport());
    sheet.advance();
    sheet.set(&SyncSheetState::sinceEnabled, true);
    sheet.set(&SyncSheetState::beforeEnabled, true);
    // Takes over the date the sheet already holds for since, so both ends of the range show the
    // same day and no date has to be made up here.
    sheet.set(&SyncSheetState::before, sheet.since);
  });
  return written;
}

}  // namespace

// A const at namespace scope has internal linkage, so the name registered can recur in other scene
// files without a clash, even outside the unnamed namespace.
const bool registered = vb::registerScreenshotScene("AddAccount", shootAddAccount);
