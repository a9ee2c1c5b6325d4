// The account sheet's state: recognising the service from an address, the three steps and
// their readiness, the server built from the typed fields, the mailbox scope, the browser
// sign-in's refusals (against Tests/Integration/oauth-server.py), and the whole road of a
// new account against the Dovecot of Tests/Integration, with a password kept in the keyring
// of start-keyring.sh and with an OAuth sign-in whose token Dovecot checks (XOAUTH2).
#include <gmock/gmock.h>

#include <QUrl>
#include <fstream>

#include "ArchiveStore/Core/MailArchive.h"
#include "Compliance/Journal/AuditJournal.h"
#include "IMAPKitTests/DovecotSupport.h"
#include "SyncEngine/SignIn/SecretServiceStore.h"
#include "SyncEngineTests/SignIn/KeyringSupport.h"
#include "SyncEngineTests/SignIn/SignInTestSupport.h"
#include "VellumboxApp/Model/AccountsModel.h"
#include "VellumboxApp/Model/CollectionServices.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Model/SyncSheetState.h"
#include "VellumboxModelTests/ModelTestSupport.h"

namespace vb::testing {
namespace {

using ::testing::HasSubstr;
using Step = SyncSheetState::Step;
using Provider = MailOAuth::Provider;

// Builds one entry of a made-up listing. The noselect attribute is added in lower case; the
// listing tests below expect such a mailbox to be left out when the sheet ticks what was found.
IMAPFolder folder(const std::string& path, bool selectable = true) {
  IMAPFolder made{path, "/", {}, {}};
  if (!selectable) made.attributes.insert("\\noselect");
  return made;
}

// Makes the result of a connection check without a server. The folders go in whatever the outcome,
// while the failure text is set just for a failed check, so a successful report carries no reason.
IMAPConnectionReport report(bool succeeded, std::vector<IMAPFolder> folders = {}) {
  IMAPConnectionReport made;
  made.succeeded = succeeded;
  made.folders = std::move(folders);
  if (!succeeded) made.failure = "Authentication failed.";
  return made;
}

// Gives each test an open archive and a model whose accounts part the sheets are built on. The
// report of a connection check lives in that accounts part, not in the sheet, so several sheets in
// one test share it and a report set by the test reaches the sheet from there.
class SyncSheetTest : public ModelTest {
 protected:
  void SetUp() override {
    ::unsetenv("VELLUMBOX_GOOGLE_CLIENT_ID");
    ::unsetenv("VELLUMBOX_MICROSOFT_CLIENT_ID");
    folder_ = makeArchive("Office");
    model = makeModel();
    testing::openAndWait(*model, qpath(folder_));
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on to
    // dereference a missing archive.
    ASSERT_TRUE(model->archive());
  }
  // Environment variables and the shared CollectionServices belong to the process, not to the
  // fixture, so anything left here would reach the next test. SSL_CERT_FILE is set by the Dovecot
  // tests further down.
  void TearDown() override {
    ::unsetenv("VELLUMBOX_GOOGLE_CLIENT_ID");
    ::unsetenv("VELLUMBOX_MICROSOFT_CLIENT_ID");
    ::unsetenv("SSL_CERT_FILE");
    // Has to happen while the fixture still exists: the endpoints function installed by
    // useFakeProviders() captures this and reads the oauth member. TearDown runs before the
    // members are destroyed.
    CollectionServices::replace(nullptr);
  }
  // MX questions go to a port where nobody answers, and end quickly.
  static SyncSheetState::Options quiet() {
    SyncSheetState::Options options;
    options.dns.servers = "127.0.0.1:9";
    options.mxTimeout = 0.3;
    return options;
  }
  // Sign-ins against the fake OAuth server, with a test that plays the browser.
  void useFakeProviders(std::function<void(const std::string&)> openBrowser) {
    oauth = std::make_unique<FakeOAuthServer>();
    // A fatal assertion returns from this helper alone, not from the test that called it. Callers
    // therefore ask HasFatalFailure() before they start a sign-in.
    ASSERT_TRUE(oauth->running()) << "the fake OAuth server did not start";
    OAuthMailAccount::Environment signIns;
    signIns.clientID = [](Provider) { return std::optional<std::string>(FakeOAuthServer::clientID); };
    // The addresses are put together when a sign-in asks for them, from the running fake server.
    // The last two start empty: Google gets a user information address, Microsoft one for the
    // administrator's consent.
    signIns.endpoints = [this](Provider provider) {
      MailOAuth::Endpoints endpoints{oauth->base() + "/authorize", oauth->base() + "/token", std::nullopt, std::nullopt};
      if (provider == Provider::google) endpoints.userInformation = oauth->base() + "/userinfo";
      if (provider == Provider::microsoft)
        endpoints.administratorConsent = "https://login.example/organizations/v2.0/adminconsent";
      return endpoints;
    };
    signIns.openBrowser = std::move(openBrowser);
    signIns.signInTimeout = 20;
    signIns.receiver.language = "en";
    // The services are swapped as a whole, with the sign-in environment moved in last, so
    // everything in signIns must be filled in before this point. The password store is the real
    // Secret Service one; only the sign-in side is faked.
    CollectionServices::replace(std::make_shared<CollectionServices>(
        std::make_shared<SecretServiceStore>(), std::make_shared<ProcessRunner>(), JobScheduler::Locations{},
        JobScheduler::ProgramPaths{}, std::move(signIns)));
  }

  std::filesystem::path folder_;
  std::unique_ptr<AppModel> model;
  std::unique_ptr<FakeOAuthServer> oauth;
};

TEST_F(SyncSheetTest, RecognisesTheServiceFromTheAddressOrAsksTheDomainsMailExchangers) {
  struct Case {
    const char* address;
    bool googleConfigured;
    std::string service;
    const char* host;
    const char* lookedUp;
  } cases[] = {
      {"anna@gmail.com", true, MailService(Provider::google).id(), "imap.gmail.com", ""},
      {"anna@gmail.com", false, MailService(*MailService::detected("x@gmail.com")->profile()).id(), "imap.gmail.com", ""},
      {"anna@bluewin.ch", false, MailService(*MailService::detected("x@bluewin.ch")->profile()).id(), "imaps.bluewin.ch", ""},
      {"anna@firm", false, MailService::manual().id(), "", ""},
      {"anna@firm.example", false, MailService::manual().id(), "", "firm.example"},
  };
  for (const Case& c : cases) {
    if (c.googleConfigured)
      ::setenv("VELLUMBOX_GOOGLE_CLIENT_ID", "vb-test-client", 1);
    else
      ::unsetenv("VELLUMBOX_GOOGLE_CLIENT_ID");
    // A new sheet for each row, made after the environment is set, so neither a host filled in nor
    // a lookup begun by the previous row can colour this one.
    SyncSheetState sheet(model->accounts(), quiet());
    sheet.addressChanged(QString::fromUtf8(c.address));
    EXPECT_EQ(sheet.service().id(), c.service) << c.address;
    EXPECT_EQ(sheet.host, QString::fromUtf8(c.host)) << c.address;
    EXPECT_EQ(sheet.mxDomain, QString::fromUtf8(c.lookedUp)) << c.address;
    // An empty lookedUp begins with the terminating zero, so this expects a running lookup exactly
    // in the rows that name a domain.
    EXPECT_EQ(sheet.lookingUpMX, *c.lookedUp != 0) << c.address;
    EXPECT_EQ(sheet.usesProviderAuth(), c.googleConfigured) << c.address;
    if (sheet.lookingUpMX) {
      // More typing in the same domain asks nothing new; the unanswered question ends.
      sheet.addressChanged(QStringLiteral("anna.muster@firm.example"));
      // The lookup is still open after the second address in the same domain. Once it ends without
      // an answer, no provider may be set.
      ASSERT_TRUE(processEventsUntil([&] { return !sheet.lookingUpMX; }));
      EXPECT_FALSE(sheet.mxProvider);
    }
  }
}

TEST_F(SyncSheetTest, AServiceChosenByHandHoldsWhileTheDomainStaysAndATypedHostIsKept) {
  SyncSheetState sheet(model->accounts(), quiet());
  sheet.addressChanged(QStringLiteral("anna@bluewin.ch"));
  sheet.chooseService(MailService::manual());
  EXPECT_TRUE(sheet.service().isManual());
  EXPECT_EQ(sheet.host, QStringLiteral("imaps.bluewin.ch")) << "the manual service has no server to fill in";
  sheet.addressChanged(QStringLiteral("bob@bluewin.ch"));
  EXPECT_TRUE(sheet.service().isManual());
  // From here on the host counts as typed. Without this edit the host would be one the sheet
  // filled in itself, which a newly recognised service may replace.
  sheet.hostEdited(QStringLiteral("mail.firm.example"));
  sheet.addressChanged(QStringLiteral("bob@gmail.com"));
  EXPECT_FALSE(sheet.serviceOverride);
  EXPECT_FALSE(sheet.service().isManual());
  EXPECT_EQ(sheet.host, QStringLiteral("mail.firm.example"));
}

TEST_F(SyncSheetTest, AnAddressIsReadyWithOneAtBetweenTwoPartsTheSecondWithADot) {
  const std::pair<const char*, bool> cases[] = {
      {"anna@firm.ch", true},   {"anna@firm", false},      {"@firm.ch", false},    {"a@b@c.ch", false},
      {"anna@@firm.ch", true},  {"anna@firm.ch@", true},   {" anna@firm.ch ", true}, {"", false},
  };
  SyncSheetState sheet(model->accounts(), quiet());
  for (const auto& [address, ready] : cases) {
    sheet.set(&SyncSheetState::username, QString::fromUtf8(address));
    EXPECT_EQ(sheet.addressLooksReady(), ready) << '"' << address << '"';
  }
}

// Text that is no usable port gives 993 with TLS and 143 without. The limits are narrow: +143 is
// read as 143, but a leading space, a negative number, letters and 65536, one more than 16 bits
// can hold, all fall back.
TEST_F(SyncSheetTest, ThePortFallsBackToTheDefaultOfTheEncryption) {
  const std::tuple<const char*, bool, std::uint16_t> cases[] = {
      {"", true, 993},   {"", false, 143},    {"1143", true, 1143}, {"+143", true, 143},
      {"65536", true, 993}, {"abc", false, 143}, {" 143", true, 993},  {"-1", true, 993},
  };
  SyncSheetState sheet(model->accounts(), quiet());
  sheet.hostEdited(QStringLiteral("mail.firm.example"));
  for (const auto& [port, tls, expected] : cases) {
    sheet.set(&SyncSheetState::useTLS, tls);
    sheet.set(&SyncSheetState::port, QString::fromUtf8(port));
    const IMAPServer server = sheet.buildServer();
    EXPECT_EQ(server.port, expected) << '"' << port << '"';
    EXPECT_EQ(server.useTLS, tls);
    // Neither value depends on the typed fields in these rows: the certificate check stays on and
    // the timeout is 60 for each combination of port and encryption.
    EXPECT_FALSE(server.allowUntrustedCertificate);
    EXPECT_EQ(server.timeout, 60);
  }
}

// Walks one sheet from the address to the mailboxes and back. The order matters, because each
// block starts from the fields and the step the previous one left. The button's title is checked
// along the way, as it tells what confirm() would do next.
TEST_F(SyncSheetTest, StepsMoveOnOnlyWhenWhatIsThereCanWork) {
  SyncSheetState sheet(model->accounts(), quiet());
  sheet.appear();
  EXPECT_EQ(sheet.selectedAccount, SyncSheetState::newAccountTag);
  EXPECT_EQ(sheet.confirmTitle(), QStringLiteral("Continue"));
  EXPECT_TRUE(sheet.confirmDisabled());
  sheet.addressChanged(QStringLiteral("anna@firm"));
  EXPECT_FALSE(sheet.isReachable(Step::signIn));
  sheet.addressChanged(QStringLiteral("anna@firm.example"));
  // False means that the sheet stays open, not that the step failed: the next line finds it on the
  // sign-in step. confirm() answers true once the mailboxes are confirmed, as the Dovecot tests
  // show.
  EXPECT_FALSE(sheet.confirm());
  EXPECT_EQ(sheet.currentStep, Step::signIn);

  // Sign-in: a host and a password are needed; the first confirm tests the connection.
  EXPECT_EQ(sheet.confirmTitle(), QStringLiteral("Check the Sign-In"));
  EXPECT_TRUE(sheet.confirmDisabled());
  EXPECT_EQ(sheet.suggestedAccountName(), QStringLiteral("IMAP account"));
  sheet.hostEdited(QStringLiteral("m"));
  sheet.hostEdited(QStringLiteral("mail.firm.example"));
  // Left to the suggestion, which follows the host as typed to the end; the same address on
  // another server is another account.
  EXPECT_EQ(sheet.accountName, QString());
  EXPECT_EQ(sheet.suggestedAccountName(), QStringLiteral("anna@firm.example@mail.firm.example"));
  sheet.username = QStringLiteral("anna");
  EXPECT_EQ(sheet.suggestedAccountName(), QStringLiteral("anna@mail.firm.example"));
  sheet.username = QStringLiteral("anna@firm.example");
  sheet.passwordEdited(QStringLiteral("pw"));
  EXPECT_FALSE(sheet.confirmDisabled());
  EXPECT_FALSE(sheet.isReachable(Step::mailboxes));
  // Switching the encryption also rewrites the port field, to 143 without TLS and back to 993 with
  // it.
  sheet.tlsSwitched(false);
  EXPECT_EQ(sheet.port, QStringLiteral("143"));
  sheet.tlsSwitched(true);
  EXPECT_EQ(sheet.port, QStringLiteral("993"));

  // A failed test still lets the account be added, without collecting.
  model->accounts().setConnectionReport(report(false));
  EXPECT_EQ(sheet.confirmTitle(), QStringLiteral("Continue Anyway"));
  EXPECT_TRUE(sheet.isReachable(Step::mailboxes));
  // With a report present, even a failed one, confirm() moves to the next step instead of testing
  // the connection again.
  sheet.confirm();
  EXPECT_EQ(sheet.currentStep, Step::mailboxes);
  EXPECT_EQ(sheet.confirmTitle(), QStringLiteral("Add Without Collecting"));
  EXPECT_TRUE(sheet.checkFailed());
  // A new report while the last step is showing changes the button at once, without leaving the
  // step. The advance() after it has nowhere to go and must leave the step as it is.
  model->accounts().setConnectionReport(report(true, {folder("INBOX")}));
  EXPECT_EQ(sheet.confirmTitle(), QStringLiteral("Start Sync"));
  sheet.advance();
  EXPECT_EQ(sheet.currentStep, Step::mailboxes);

  // An edit of the connection throws the report away: the mailboxes are out of reach again.
  sheet.goTo(Step::signIn);
  sheet.passwordEdited(QStringLiteral("pw2"));
  EXPECT_FALSE(model->accounts().connectionReport());
  // goTo() ignores a step that is not reachable. The edited password has removed the report, so
  // the sheet stays on the sign-in step.
  sheet.goTo(Step::mailboxes);
  EXPECT_EQ(sheet.currentStep, Step::signIn);
  // The first call goes back to the address; the second finds no earlier step and changes nothing.
  sheet.retreat();
  sheet.retreat();
  EXPECT_EQ(sheet.currentStep, Step::address);
}

// Only the name is replaced: a provider picked by hand for the typed address stays.
TEST_F(SyncSheetTest, TheUserNameTheServerAcceptedReplacesTheTypedOne) {
  // An address of an unknown domain with a service picked by hand: if the accepted name were
  // handled like a typed address, the pick and its host could be lost.
  SyncSheetState sheet(model->accounts(), quiet());
  sheet.addressChanged(QStringLiteral("anna@firm.example"));
  const MailService picked(*MailService::detected("x@gmail.com")->profile());
  sheet.chooseService(picked);
  int changes = 0;
  QObject::connect(&sheet, &SyncSheetState::changed, [&changes] { ++changes; });
  IMAPConnectionReport accepted = report(true, {folder("INBOX")});
  accepted.acceptedUsername = "anna";
  model->accounts().setConnectionReport(accepted);
  EXPECT_EQ(sheet.username, QStringLiteral("anna"));
  EXPECT_GE(changes, 1);
  EXPECT_TRUE(model->accounts().connectionReport()) << "the report stays for the name it accepted";
  EXPECT_EQ(sheet.service().id(), picked.id());
  EXPECT_EQ(sheet.host, QStringLiteral("imap.gmail.com"));
  // Typing is a different matter from the replacement above: a new address means the report no
  // longer describes this sign-in, so it is dropped.
  sheet.addressChanged(QStringLiteral("bob@firm.example"));
  EXPECT_FALSE(model->accounts().connectionReport());
}

// How listing and ticks become the folder rule. Without a listing the default exclusions apply.
// With all selectable mailboxes ticked no names are written, and neither the unselectable Archive
// nor the ticked but unlisted Gone changes that. Otherwise the ticks are written by name in sorted
// order, including INBOX/Old, which the listing lacks.
TEST_F(SyncSheetTest, TheMailboxRuleFollowsTheListingAndTheTicks) {
  const std::vector<IMAPFolder> listed{folder("INBOX"), folder("Sent"), folder("Archive", false)};
  struct Case {
    std::optional<std::vector<IMAPFolder>> listing;
    std::set<std::string> ticked;
    std::vector<std::string> include, exclude, exact;
    // Needed because the rule alone cannot tell the rows apart: everything ticked and nothing
    // ticked both give three empty lists. The disabled button keeps an empty choice from being
    // taken as the whole account.
    bool canConfirm;
  } cases[] = {
      {std::nullopt, {}, {}, {"Trash", "Junk", "Spam"}, {}, true},
      {listed, {"INBOX", "Sent"}, {}, {}, {}, true},
      {listed, {"Sent", "INBOX", "Gone"}, {}, {}, {}, true},
      {listed, {"Sent"}, {}, {}, {"Sent"}, true},
      {listed, {"Sent", "INBOX/Old"}, {}, {}, {"INBOX/Old", "Sent"}, true},
      {listed, {}, {}, {}, {}, false},
      {std::vector<IMAPFolder>{folder("Top", false)}, {}, {}, {}, {}, false},
  };
  for (const Case& c : cases) {
    SyncSheetState sheet(model->accounts(), quiet());
    sheet.addressChanged(QStringLiteral("anna@firm.example"));
    sheet.hostEdited(QStringLiteral("mail.firm.example"));
    sheet.passwordEdited(QStringLiteral("pw"));
    // The report comes after the edits above, since a password edit throws it away. A row without
    // a listing sets none, which also clears the report of the row before.
    model->accounts().setConnectionReport(c.listing ? std::optional(report(true, *c.listing)) : std::nullopt);
    // Set after the report, because a listing fills an empty selection by itself. In the rows with
    // nothing ticked this empties it again.
    sheet.set(&SyncSheetState::selectedFolders, c.ticked);
    sheet.goTo(Step::signIn);
    sheet.goTo(Step::mailboxes);
    const SyncSettings settings = sheet.settings();
    EXPECT_EQ(settings.includeFolders, c.include);
    EXPECT_EQ(settings.excludeFolders, c.exclude);
    EXPECT_EQ(settings.exactFolders, c.exact);
    // Without a listing the mailboxes step is out of reach and the sheet is still at the sign-in,
    // where the button answers a different question.
    if (c.listing) {
      EXPECT_EQ(sheet.confirmDisabled(), !c.canConfirm);
    }
  }
}

// Top cannot be selected but its child Top/Sub can, so the child is ticked without its parent. The
// second sheet shows the other half: one tick made beforehand, even for a mailbox the listing
// lacks, keeps the new listing from adding INBOX and Sent.
TEST_F(SyncSheetTest, AListingTicksEverySelectableMailboxUnlessSomethingIsTicked) {
  SyncSheetState sheet(model->accounts(), quiet());
  model->accounts().setConnectionReport(report(true, {folder("INBOX"), folder("Top", false), folder("Top/Sub")}));
  EXPECT_EQ(sheet.selectedFolders, (std::set<std::string>{"INBOX", "Top/Sub"}));
  SyncSheetState ticked(model->accounts(), quiet());
  ticked.set(&SyncSheetState::selectedFolders, std::set<std::string>{"Elsewhere"});
  model->accounts().setConnectionReport(report(true, {folder("INBOX"), folder("Sent")}));
  EXPECT_EQ(ticked.selectedFolders, std::set<std::string>{"Elsewhere"});
}

// The date fields hold their values while switched off, and settings() leaves them out until then.
// Equal bounds leave no message between them; 1,700,086,400 is 86,400 seconds later, one day, and
// opens the range again.
TEST_F(SyncSheetTest, DatesReachTheSettingsOnlyWhenSwitchedOn) {
  SyncSheetState sheet(model->accounts(), quiet());
  sheet.set(&SyncSheetState::since, QDateTime::fromSecsSinceEpoch(1'700'000'000));
  sheet.set(&SyncSheetState::before, QDateTime::fromSecsSinceEpoch(1'700'000'000));
  EXPECT_FALSE(sheet.settings().since);
  sheet.set(&SyncSheetState::sinceEnabled, true);
  sheet.set(&SyncSheetState::beforeEnabled, true);
  EXPECT_TRUE(sheet.datesExcludeEverything());
  sheet.set(&SyncSheetState::before, QDateTime::fromSecsSinceEpoch(1'700'086'400));
  EXPECT_FALSE(sheet.datesExcludeEverything());
  const SyncSettings settings = sheet.settings();
  EXPECT_EQ(settings.since->secondsSince1970, 1'700'000'000);
  EXPECT_EQ(settings.before->secondsSince1970, 1'700'086'400);
}

// Follows one sheet from a saved account to an empty new one, then checks what a new account takes
// from the preferences, and last how the account asked for is found by name.
TEST_F(SyncSheetTest, ASavedAccountFillsTheSheetAndANewOneEmptiesIt) {
  MailArchive& archive = *model->archive();
  // The account row says old.example and the settings saved under the same name say
  // mail.firm.example. The host check further down thus shows that the sheet is filled from the
  // settings.
  archive.upsertAccount("Work", "imap", "old.example", "anna@firm.example", std::nullopt);
  SyncSettings("mail.firm.example", 1143, true, "anna@firm.example", {"INBOX"}, {"Junk"}, true,
               Date::fromSecondsSince1970(1'600'000'000))
      .save(archive, "Work");
  // The archive was written to directly, so the model has to read it again, and drain() has to let
  // that finish, before the account shows up in the list.
  model->refreshAll();
  drain(*model);
  ASSERT_EQ(model->accounts().imapAccounts().size(), 1u);
  // Leaves the account's name with the accounts model for the next sheet. appear() picks it up and
  // clears it, so a sheet opened later does not land on the same account.
  model->accounts().beginEditAccount(model->accounts().imapAccounts().front());
  SyncSheetState sheet(model->accounts(), quiet());
  sheet.set(&SyncSheetState::selectedFolders, std::set<std::string>{"Kept"});
  sheet.appear();
  EXPECT_FALSE(model->accounts().editingAccountName());
  EXPECT_EQ(sheet.selectedAccount, QStringLiteral("Work"));
  EXPECT_EQ(sheet.host, QStringLiteral("mail.firm.example"));
  EXPECT_EQ(sheet.port, QStringLiteral("1143"));
  EXPECT_EQ(sheet.folderFilter, QStringLiteral("INBOX"));
  EXPECT_EQ(sheet.excludeFilter, QStringLiteral("Junk"));
  EXPECT_TRUE(sheet.sinceEnabled);
  EXPECT_EQ(sheet.since.toSecsSinceEpoch(), 1'600'000'000);
  sheet.applyAccount(SyncSheetState::newAccountTag);
  EXPECT_TRUE(sheet.host.isEmpty());
  EXPECT_TRUE(sheet.username.isEmpty());
  EXPECT_EQ(sheet.port, QStringLiteral("993"));
  EXPECT_EQ(sheet.excludeFilter, QStringLiteral("Trash, Junk, Spam"));
  EXPECT_FALSE(sheet.sinceEnabled);
  // Emptying the sheet stops short of the ticks: the selection made before appear() is still there
  // after both a saved and a new account were applied.
  EXPECT_EQ(sheet.selectedFolders, std::set<std::string>{"Kept"});
  // A new account skips what the settings say, and keeps Junk and Spam when they say so.
  preferences.setValue(prefkey::defaultExcludedMailboxes, std::string("Trash, junk, Drafts,Spam"));
  preferences.setValue(prefkey::archiveJunk, true);
  sheet.applyAccount(SyncSheetState::newAccountTag);
  // With junk mail archived, Junk and Spam are taken out of the list whatever their case, and the
  // rest is joined afresh: "Trash, junk, Drafts,Spam" becomes "Trash, Drafts".
  EXPECT_EQ(sheet.excludeFilter, QStringLiteral("Trash, Drafts"));
  preferences.setValue(prefkey::archiveJunk, false);
  // Without that preference the text is taken over letter for letter, uneven spacing included. The
  // sheet here has neither appeared nor had an account applied, so the constructor already fills
  // the filter.
  EXPECT_EQ(SyncSheetState(model->accounts(), quiet()).excludeFilter, QStringLiteral("Trash, junk, Drafts,Spam"));

  // The saved account is called Work. The lower-case name finds nothing, the sheet falls back to a
  // new account, and the request is used up all the same.
  model->accounts().setEditingAccountName(QStringLiteral("work"));
  SyncSheetState other(model->accounts(), quiet());
  other.appear();
  EXPECT_EQ(other.selectedAccount, SyncSheetState::newAccountTag) << "names match exactly";
  EXPECT_FALSE(model->accounts().editingAccountName());
}

// The link has an & of its own, which would end the body early if it went in as it is. It must be
// percent-encoded, so that the single & left is the one between subject and body, and decoding
// must give the link back whole.
TEST_F(SyncSheetTest, TheApprovalMailHasNoRecipientASubjectAndTheLink) {
  const QString link = QStringLiteral("https://login.example/adminconsent?client_id=a&scope=b");
  const std::optional<QString> mail = SyncSheetState::mailToAdministrator(link);
  ASSERT_TRUE(mail);
  const QUrl url(*mail);
  EXPECT_EQ(url.scheme(), QStringLiteral("mailto"));
  EXPECT_TRUE(url.path().isEmpty());
  EXPECT_TRUE(mail->startsWith(QStringLiteral("mailto:?subject=Approval%20for%20Vellumbox&body=Hello")));
  EXPECT_EQ(mail->count(QLatin1Char('&')), 1) << "the link's own & stays inside the body";
  EXPECT_TRUE(QUrl::fromPercentEncoding(mail->toUtf8()).contains(link));
}

// The browser sign-in's endings the user sees: an approval panel, nothing at all, or the
// window's error alert.
TEST_F(SyncSheetTest, ARefusedSignInShowsTheApprovalPanelTheAlertOrNothing) {
  Browser browser;
  useFakeProviders([&](const std::string& url) { browser.open(url); });
  if (HasFatalFailure()) return;
  struct Case {
    // The same stem runs with both providers, so the different endings come from the provider
    // alone: Microsoft has an address for the administrator's consent among its endpoints and gets
    // the panel, Google has none and gets the alert.
    Provider provider;
    const char* stem;
    bool approval;
    const char* alert;  // empty: none
  } cases[] = {
      {Provider::microsoft, "consent", true, ""},
      {Provider::google, "consent", false, "consent_required"},
  };
  for (const Case& c : cases) {
    // The error message belongs to the model, which all rows share. An alert left by an earlier
    // row would otherwise count for this one.
    model->dismissError();
    SyncSheetState sheet(model->accounts(), quiet());
    sheet.set(&SyncSheetState::username, QString::fromUtf8(c.stem) + QStringLiteral("@firm.example"));
    sheet.signIn(c.provider);
    // signIn() returns while the sign-in is still running. Despite its name the flag is raised for
    // Microsoft too, and its fall is what the test waits for.
    EXPECT_TRUE(sheet.signingInToGmail);
    ASSERT_TRUE(processEventsUntil([&] { return !sheet.signingInToGmail; }, 20000));
    // The browser's part runs in a thread of its own and has to be over before the next row uses
    // the same Browser.
    browser.thread.join();
    EXPECT_EQ(sheet.adminConsent.has_value(), c.approval);
    if (c.approval) {
      EXPECT_THAT(sheet.adminConsent->link, HasSubstr("redirect_uri=http%3A%2F%2Flocalhost"));
    }
    EXPECT_EQ(model->errorMessage().has_value(), *c.alert != 0);
    if (*c.alert) {
      EXPECT_THAT(model->errorMessage().value_or(QString()).toStdString(), HasSubstr(c.alert));
    }
    EXPECT_FALSE(sheet.usesProviderSignIn());
  }

  // The user gives up in the browser: the sheet says nothing.
  model->dismissError();
  SyncSheetState sheet(model->accounts(), quiet());
  sheet.set(&SyncSheetState::username, QStringLiteral("deny@firm.example"));
  // The sheet is the context object, so the cancellation runs in the sheet's thread. Called from
  // another thread, it waits in the event queue until processEventsUntil() turns the loop.
  browser.then = [&](Browser&) { QMetaObject::invokeMethod(&sheet, [&] { sheet.cancelSignIn(); }); };
  sheet.signIn(Provider::google);
  ASSERT_TRUE(processEventsUntil([&] { return !sheet.signingInToGmail; }, 20000));
  browser.thread.join();
  EXPECT_FALSE(model->errorMessage());
  EXPECT_FALSE(sheet.adminConsent);

  // A provider without a client identifier in this build cannot sign in at all.
  CollectionServices::replace(nullptr);
  // SetUp cleared the identifiers and the fake services are gone, so the sign-in has none to use.
  // It still has to end by itself, and the error has to name the provider.
  SyncSheetState unconfigured(model->accounts(), quiet());
  unconfigured.signIn(Provider::google);
  ASSERT_TRUE(processEventsUntil([&] { return !unconfigured.signingInToGmail; }));
  ASSERT_TRUE(model->errorMessage());
  EXPECT_THAT(model->errorMessage()->toStdString(), HasSubstr("Google"));
}

// Adds a real Dovecot to the fixture, for tests that run from typing the address to the finished
// collection. Each test must call useDovecot() first and return if it answers false.
class SyncSheetRoad : public SyncSheetTest {
 protected:
  // A skip or failure inside findDovecot() leaves that function only, so the state of the test is
  // asked for here and handed on as false. The certificate file then lets the client accept the
  // test server's TLS certificate; TearDown removes it.
  bool useDovecot() {
    findDovecot(dovecot);
    if (IsSkipped() || HasFailure()) return false;
    ::setenv("SSL_CERT_FILE", dovecot.endpoints.at("ca").c_str(), 1);
    return true;
  }
  // The mailbox of an address no other test process uses; Dovecot signs it in with the part
  // before the @ and keeps its mail under the whole address.
  std::string freshAddress(const std::string& local) {
    return local + "@sheet" + std::to_string(::getpid()) + ".example";
  }
  // Puts count messages into one mailbox through doveadm. The Message-ID is made of mailbox,
  // number and user, so INBOX, Sent and Trash of one address get no identifier twice.
  void deliver(const std::string& user, const std::string& mailbox, int count) {
    for (int n = 1; n <= count; ++n) {
      const auto file = scratch / "message.eml";
      // The stream is a temporary and closes at the end of this statement, so the whole message is
      // on disk before doveadm reads it. Truncating lets one file serve for each message.
      std::ofstream(file, std::ios::binary | std::ios::trunc)
          << "From: Anna <anna@example.org>\r\nTo: " << user << "\r\nSubject: Mail " << n
          << "\r\nDate: Tue, 14 Nov 2023 10:00:00 +0100\r\nMessage-ID: <" << mailbox << "." << n << "." << user
          << ">\r\n\r\nBody " << n << ".\r\n";
      ASSERT_EQ(dovecot.doveadm("save -u " + user + " -m '" + mailbox + "' < " + file.string()), 0);
    }
  }
  // Waits for a report to exist, not for a new one. An earlier report has to be gone first, as
  // after passwordEdited(); otherwise this returns at once with the old result.
  void awaitReport(SyncSheetState& sheet) {
    ASSERT_TRUE(processEventsUntil([&] { return model->accounts().connectionReport().has_value(); }, 30000));
    (void)sheet;
  }
  SyncSettings savedSettings(const std::string& account) {
    const std::optional<SyncSettings> saved = SyncSettings::load(*model->archive(), account);
    // An EXPECT, since the ASSERT macros need a function that returns nothing. Missing settings
    // mark the test as failed and the default settings let it run to its end.
    EXPECT_TRUE(saved);
    return saved.value_or(SyncSettings());
  }

  Dovecot dovecot;
};

// Three mailboxes hold four messages: two in INBOX, one in Sent and one in Trash. Trash is
// unticked before the start, so three new messages show that the choice reached the collection.
TEST_F(SyncSheetRoad, APasswordAccountIsCheckedScopedAndCollectedWithThePasswordInTheKeyring) {
  if (!useDovecot()) return;
  VB_RUN_ON_OPEN_KEYRING();
  const std::string address = freshAddress("collect20");
  deliver(address, "INBOX", 2);
  deliver(address, "Sent", 1);
  deliver(address, "Trash", 1);

  SyncSheetState sheet(model->accounts(), quiet());
  sheet.appear();
  sheet.addressChanged(qtext(address));
  ASSERT_TRUE(sheet.confirm() == false && sheet.currentStep == Step::signIn);
  sheet.hostEdited(QStringLiteral("localhost"));
  sheet.set(&SyncSheetState::port, QString::number(dovecot.port("imaps")));

  // A wrong password: the report says so, and the account could still be added.
  sheet.passwordEdited(QStringLiteral("wrong"));
  // No report exists yet, so this confirm() starts the connection check and does not change the
  // step.
  sheet.confirm();
  awaitReport(sheet);
  EXPECT_FALSE(model->accounts().connectionReport()->succeeded);
  EXPECT_EQ(sheet.confirmTitle(), QStringLiteral("Continue Anyway"));

  // The edit removes the failed report. That is why the button offers the check again, and why the
  // next awaitReport() waits for the new answer.
  sheet.passwordEdited(QStringLiteral("secret"));
  EXPECT_EQ(sheet.confirmTitle(), QStringLiteral("Check the Sign-In"));
  sheet.confirm();
  awaitReport(sheet);
  ASSERT_TRUE(model->accounts().connectionReport()->succeeded) << model->accounts().connectionReport()->summary();
  // The same call as before, now with a report: this time it goes on to the mailboxes.
  sheet.confirm();
  EXPECT_EQ(sheet.currentStep, Step::mailboxes);
  EXPECT_EQ(sheet.selectedFolders, (std::set<std::string>{"INBOX", "Sent", "Trash"}));
  std::set<std::string> ticked = sheet.selectedFolders;
  ticked.erase("Trash");
  sheet.set(&SyncSheetState::selectedFolders, ticked);
  EXPECT_EQ(sheet.confirmTitle(), QStringLiteral("Start Sync"));
  ASSERT_TRUE(sheet.confirm()) << "confirming the mailboxes closes the sheet";

  ASSERT_TRUE(processEventsUntil([&] { return model->statusLine().startsWith(QStringLiteral("Synced 3 new")); }, 30000))
      << model->statusLine().toStdString() << " / " << model->errorMessage().value_or(QString()).toStdString();
  // Named after the address and its server: the same address on another server is another account.
  const std::string name = address + "@localhost";
  const SyncSettings saved = savedSettings(name);
  // Leaving out Trash names the two other mailboxes instead of excluding one, as in the rule test
  // above.
  EXPECT_EQ(saved.exactFolders, (std::vector<std::string>{"INBOX", "Sent"}));
  EXPECT_EQ(SecretServiceStore().password("localhost", address, false), "secret");
  // The password is kept in the keyring only: not with the account, not in the journal.
  for (const AccountRow& account : model->accounts().accounts())
    if (account.settings) EXPECT_THAT(*account.settings, ::testing::Not(HasSubstr("secret")));
  for (const AuditEntry& entry : model->archive()->journal().recent(200))
    for (const auto& [key, value] : entry.details) EXPECT_THAT(value, ::testing::Not(HasSubstr("secret"))) << key;
  // The keyring is outside the scratch archive, so the entry has to be taken out by hand.
  SecretServiceStore().remove("localhost", address);
}

// The same road with a token in place of a password. The address ends in gmail.com so that Google
// is recognised, while providerServer sends the connection to the local Dovecot instead of
// imap.gmail.com.
TEST_F(SyncSheetRoad, ABrowserSignInIsCheckedWithItsTokenAndCollected) {
  if (!useDovecot()) return;
  VB_RUN_ON_OPEN_KEYRING();
  ::setenv("VELLUMBOX_GOOGLE_CLIENT_ID", FakeOAuthServer::clientID, 1);
  Browser browser;
  useFakeProviders([&](const std::string& url) { browser.open(url); });
  if (HasFatalFailure()) return;
  SyncSheetState::Options options = quiet();
  options.providerServer = [this](Provider) {
    IMAPServer server;
    server.host = "localhost";
    server.port = dovecot.port("imaps");
    server.timeout = 60;
    return server;
  };
  // Here the process number stands before the @, since the domain is fixed; it keeps the address
  // apart from those of other test processes.
  const std::string address = "sheet" + std::to_string(::getpid()) + "@gmail.com";
  deliver(address, "INBOX", 2);

  SyncSheetState sheet(model->accounts(), options);
  sheet.appear();
  sheet.addressChanged(qtext(address));
  EXPECT_EQ(sheet.service().oauthProvider(), Provider::google);
  sheet.confirm();
  ASSERT_EQ(sheet.currentStep, Step::signIn);
  EXPECT_TRUE(sheet.showsSignInSection());
  EXPECT_TRUE(sheet.usesProviderAuth());
  EXPECT_TRUE(sheet.confirmDisabled()) << "nothing to sign in with yet";

  sheet.signIn(Provider::google);
  ASSERT_TRUE(processEventsUntil([&] { return !sheet.signingInToGmail; }, 30000));
  browser.thread.join();
  EXPECT_EQ(browser.landing.status, 200);
  ASSERT_EQ(sheet.providerAccount, Provider::google) << model->errorMessage().value_or(QString()).toStdString();
  EXPECT_EQ(sheet.providerAddress, qtext(address));
  // The host comes from providerServer above. The account is named by the address alone, unlike
  // the password account, whose name ends in its server.
  EXPECT_EQ(sheet.host, QStringLiteral("localhost"));
  EXPECT_EQ(sheet.accountName, qtext(address));
  EXPECT_TRUE(sheet.password.isEmpty());
  // The check after the sign-in runs at once; Dovecot knows the new token only from now on.
  awaitReport(sheet);
  // A failure is the right answer at this point: the token was issued a moment ago and is not yet
  // in the list Dovecot checks.
  EXPECT_FALSE(model->accounts().connectionReport()->succeeded);
  const std::optional<MailOAuth::Tokens> tokens = CollectionServices::shared()->oauth().load(address, false);
  ASSERT_TRUE(tokens);
  // Adds a line with the token and its address to the tokens file beside the certificate.
  // Appending keeps the lines already there, and the temporary stream is closed before the next
  // check begins.
  std::ofstream(std::filesystem::path(dovecot.endpoints.at("ca")).parent_path() / "tokens", std::ios::app)
      << tokens->accessToken << " " << address << "\n";
  sheet.runConnectionCheck();
  // awaitReport() would not do here, as the failed report may still be standing. The wait is for
  // one that succeeded.
  ASSERT_TRUE(processEventsUntil(
      [&] { return model->accounts().connectionReport() && model->accounts().connectionReport()->succeeded; }, 30000));
  sheet.confirm();
  ASSERT_EQ(sheet.currentStep, Step::mailboxes);
  ASSERT_TRUE(sheet.confirm());
  ASSERT_TRUE(processEventsUntil([&] { return model->statusLine().startsWith(QStringLiteral("Synced 2 new")); }, 30000))
      << model->statusLine().toStdString() << " / " << model->errorMessage().value_or(QString()).toStdString();
  EXPECT_TRUE(savedSettings(address).exactFolders.empty()) << "every mailbox was ticked";
  EXPECT_FALSE(SecretServiceStore().password("localhost", address, false)) << "no password was saved";
  // Removes the sign-in kept for this address, as the password test does with its keyring entry.
  CollectionServices::shared()->oauth().signOut(address);
}

}  // namespace
}  // namespace vb::testing
