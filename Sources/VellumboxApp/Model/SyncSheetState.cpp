/*
 * Holds what the user enters in a three-step sheet (address, sign-in, mailboxes) and turns it into
 * a server, credentials and sync settings for one IMAP account. Editing the address recognises the
 * mail service and looks for saved tokens; confirm() runs the connection check, moves on a step,
 * or at the last step hands everything to start(). The connection report lives in the accounts
 * model and decides which steps open, so edits of the connection data clear it. Token, password
 * and DNS lookups run on the window's pool with copies of the fields, and their results are taken
 * back on the sheet's thread.
 */
#include "VellumboxApp/Model/SyncSheetState.h"

#include <QUrl>
#include <algorithm>
#include <charconv>

#include "IMAPKit/IMAPClient.h"
#include "IMAPKit/IMAPDiagnostics.h"
#include "SyncEngine/SignIn/OAuthMailAccount.h"
#include "VellumboxApp/Model/AccountTexts.h"
#include "VellumboxApp/Model/AccountsModel.h"
#include "VellumboxApp/Model/WindowContext.h"
#include "VellumboxApp/Model/BackgroundWork.h"
#include "VellumboxApp/Model/CollectionServices.h"
#include "VellumboxApp/Model/ComplianceDrafts.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Support/Branding.h"
#include "VellumboxApp/Support/Formatting.h"
#include "VellumboxApp/Support/Preferences.h"

namespace vb {

namespace {

// Milliseconds become fractional seconds, so 1500 ms is 1.5 s; momentOf() goes the other way and
// cuts off what is finer than a millisecond.
Date dateOf(const QDateTime& moment) {
  return Date::fromSecondsSince1970(static_cast<double>(moment.toMSecsSinceEpoch()) / 1000.0);
}

QDateTime momentOf(Date date) {
  return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(date.secondsSince1970 * 1000.0));
}

QString joined(const std::vector<std::string>& pieces) {
  QStringList list;
  for (const std::string& piece : pieces) list << qtext(piece);
  return list.join(QStringLiteral(", "));
}

// What deciding the credentials needs of the sheet, taken on the main thread so that the
// decision can run elsewhere and outlive the sheet.
struct CredentialRequest {
  std::string username;
  std::string password;
  // The address under which saved tokens were found; it may differ from the login name, and is
  // empty when none were found.
  std::string providerAddress;
  // Set once a sign-in in this sheet named its mailbox. It rules the password out without asking
  // for saved tokens first.
  bool gmailSignedIn = false;
};

// Saved tokens of the address (refreshed when about to expire), else the typed password
// as it stands, even empty. Throws what the OAuth sign-in throws.
IMAPCredentials resolvedCredentials(CollectionServices& services, const CredentialRequest& request) {
  // The two calls below ask by login name alone, so tokens known under another address have to be
  // filed for that name first.
  if (!request.providerAddress.empty()) services.oauth().alsoFile(request.providerAddress, request.username);
  if (!request.gmailSignedIn && !services.oauth().isSignedIn(request.username, true))
    return IMAPCredentials::password(request.username, request.password);
  return services.oauth().credentials(request.username, true);
}

struct ProviderSignIn {
  std::optional<MailOAuth::Provider> provider;
  std::string address;
  bool personal = false;
};

}  // namespace

// The leading null character keeps the tag apart from an account the user has really named "new".
const QString SyncSheetState::newAccountTag = QString(QChar(0)) + QStringLiteral("new");

// Turns a plain number into a step: 0, 1 and 2 are taken, while -1 or 3 gives nullopt instead of a
// value no switch here handles.
std::optional<SyncSheetState::Step> SyncSheetState::step(int rawValue) {
  if (rawValue < 0 || rawValue > 2) return std::nullopt;
  return static_cast<Step>(rawValue);
}

IMAPServer SyncSheetState::providerIMAPServer(MailOAuth::Provider provider) {
  IMAPServer server;
  server.host = std::string(MailOAuth::imapHost(provider));
  server.port = 993;
  server.useTLS = true;
  server.timeout = 60;
  return server;
}

SyncSheetState::SyncSheetState(AccountsModel& accounts, QObject* parent) : SyncSheetState(accounts, Options(), parent) {}

SyncSheetState::SyncSheetState(AccountsModel& accounts, Options options, QObject* parent)
    : QObject(parent), accounts_(accounts), model_(accounts.window()), options_(std::move(options)) {
  excludeFilter = qtext(newAccountExcludedMailboxes(model_.preferences()));
  const QDateTime now = QDateTime::currentDateTime();
  // Goes back by the calendar, so 29 February becomes 28 February of the year before. Should Qt
  // find no valid moment there, the range starts at `now`.
  since = now.addYears(-1);
  if (!since.isValid()) since = now;
  before = now;
  connect(&accounts_, &AccountsModel::connectionReportChanged, this, &SyncSheetState::connectionReportChanged);
  connect(&accounts_, &AccountsModel::isTestingConnectionChanged, this, &SyncSheetState::changed);
}

SyncSheetState::~SyncSheetState() {
  // A browser sign-in still waiting has nobody left to report to.
  signInCancel_.cancel();
  password.fill(QChar(0));
}

// --- service recognition and steps ---

QString SyncSheetState::domain(const QString& address) {
  const QStringList pieces = address.split(QLatin1Char('@'), Qt::SkipEmptyParts);
  return pieces.isEmpty() ? QString() : pieces.back().toLower();
}

// The order is the precedence: the user's own choice, then what the address itself tells, then the
// answer of the mail exchanger lookup, and manual entry when none of them knows.
MailService SyncSheetState::service() const {
  if (serviceOverride) return *serviceOverride;
  if (std::optional<MailService> detected = MailService::detected(utf8(username))) return *detected;
  // A lookup's answer holds for the domain it asked about; once the address has moved to another
  // domain it is ignored.
  if (mxProvider && mxDomain == domain(username)) return MailService(*mxProvider);
  return MailService::manual();
}

void SyncSheetState::apply(const MailService& chosen) {
  accounts_.clearConnectionReport();
  // A service that names no server leaves host, port and TLS as they are.
  if (const auto server = chosen.server()) {
    host = qtext(server->first);
    port = QString::number(server->second);
    useTLS = true;
  }
  emit changed();
}

void SyncSheetState::chooseService(const MailService& chosen) {
  serviceOverride = chosen;
  overriddenForDomain = domain(username);
  apply(chosen);
}

void SyncSheetState::addressChanged(const QString& address) {
  username = address;
  const std::optional<IMAPConnectionReport>& report = accounts_.connectionReport();
  // connectionReportChanged() itself puts the name the server accepted into `username`. When that
  // same name comes back as an edit, the report that brought it has to survive.
  if (!(report && report->acceptedUsername && qtext(*report->acceptedUsername) == address))
    accounts_.clearConnectionReport();
  refreshProviderAccount();
  if (!overriddenForDomain.isEmpty() && overriddenForDomain != domain(address)) {
    serviceOverride.reset();
    overriddenForDomain.clear();
  }
  // Only an empty host is filled in, so a server the user typed or an account brought along is not
  // overwritten while the address is edited.
  if (host.isEmpty())
    if (const auto server = service().server()) {
      host = qtext(server->first);
      port = QString::number(server->second);
      useTLS = true;
    }
  lookUpExchangers(address);
  emit changed();
}

// Finds out in the background whether tokens are saved for this account. The task works on copies
// of both addresses, so `username` must be up to date before the call. If the task fails, the
// fields keep what they had.
void SyncSheetState::refreshProviderAccount() {
  const std::shared_ptr<CollectionServices> services = CollectionServices::shared();
  runInBackground(
      model_.threadPool(), this,
      [services, known = utf8(providerAddress), address = utf8(username)] {
        ProviderSignIn found;
        found.address = known;
        // The address already known is kept while its tokens last; only then is the typed one
        // tried. If neither is signed in, the address stays empty and the answer clears the
        // provider fields.
        if (found.address.empty() || !services->oauth().isSignedIn(found.address, true))
          found.address = services->oauth().isSignedIn(address, true) ? address : std::string();
        if (!found.address.empty()) {
          found.provider = services->oauth().providerSignedInAs(found.address);
          found.personal = services->oauth().isPersonalMicrosoft(found.address);
        }
        return found;
      },
      [this, asked = username](const BackgroundOutcome<ProviderSignIn>& outcome) {
        // A later edit of the address asked again; only the newest answer counts.
        if (!outcome.succeeded() || asked != username) return;
        providerAddress = qtext(outcome.value->address);
        providerAccount = outcome.value->provider;
        providerAccountIsPersonal = outcome.value->personal;
        emit changed();
      });
}

void SyncSheetState::lookUpExchangers(const QString& address) {
  const QString wanted = domain(address);
  // Asks only for something like "example.org": "example" has no dot yet. A domain equal to the
  // one asked last is not asked again, even if that lookup failed or is still running.
  if (!wanted.contains(QLatin1Char('.')) || wanted == mxDomain) return;
  if (MailService::detected(utf8(address))) return;
  // Set before the task starts, because both the check for a repeated domain and the check in the
  // answer compare with it.
  mxDomain = wanted;
  mxProvider.reset();
  lookingUpMX = true;
  emit changed();
  runInBackground(
      model_.threadPool(), this,
      [name = utf8(wanted), timeout = options_.mxTimeout, dns = options_.dns] {
        return MXLookup::provider(MXLookup::exchangers(name, timeout, dns));
      },
      [this, wanted](const BackgroundOutcome<std::optional<MailOAuth::Provider>>& outcome) {
        // The user has typed another domain since. That domain's own lookup is the one to end
        // `lookingUpMX`, so this answer changes nothing.
        if (mxDomain != wanted) return;
        // A lookup that failed counts as one that found no provider, which leaves service() at
        // manual entry.
        mxProvider = outcome.succeeded() ? *outcome.value : std::nullopt;
        lookingUpMX = false;
        emit changed();
      });
}

bool SyncSheetState::showsSignInSection() const {
  // Tokens at hand or a pending administrator's consent keep the section visible even after the
  // user switched to a service without a provider sign-in.
  return providerAccount || unnamedTokens || adminConsent || service().oauthProvider();
}

QString SyncSheetState::confirmTitle() const {
  const std::optional<IMAPConnectionReport>& report = accounts_.connectionReport();
  switch (currentStep) {
    case Step::address:
      return filledText(VB_TRANSLATE("Vellumbox", "Continue"));
    case Step::signIn:
      // The titles follow confirm(): without a report the button starts the check, and with one,
      // even a failed one, it leads on to the mailboxes.
      if (!report) return filledText(VB_TRANSLATE("Vellumbox", "Check the Sign-In"));
      return report->succeeded ? filledText(VB_TRANSLATE("Vellumbox", "Continue"))
                               : filledText(VB_TRANSLATE("Vellumbox", "Continue Anyway"));
    case Step::mailboxes:
      return report && report->succeeded ? filledText(VB_TRANSLATE("Vellumbox", "Start Sync"))
                                         : filledText(VB_TRANSLATE("Vellumbox", "Add Without Collecting"));
  }
  return {};
}

// Moves on without asking whether the step is ready; confirm() has checked that before it calls.
// At the last step it does nothing, which keeps the number within the enum.
void SyncSheetState::advance() {
  if (currentStep == Step::mailboxes) return;
  currentStep = static_cast<Step>(static_cast<int>(currentStep) + 1);
  emit changed();
}

void SyncSheetState::retreat() {
  if (currentStep == Step::address) return;
  currentStep = static_cast<Step>(static_cast<int>(currentStep) - 1);
  emit changed();
}

// Takes the typed port only if the whole text is a number that fits 16 bits, with one leading "+"
// allowed: "+1993" gives 1993. Empty text, "99x", "-5" and "70000" fall back to the usual port,
// 993 with TLS and 143 without.
std::uint16_t SyncSheetState::portNumber() const {
  const std::string text = utf8(port);
  std::string_view digits = text;
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  std::uint16_t value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  const bool whole = !digits.empty() && digits.front() != '-' && error == std::errc() && end == digits.data() + digits.size();
  return whole ? value : static_cast<std::uint16_t>(useTLS ? 993 : 143);
}

IMAPServer SyncSheetState::buildServer() const {
  IMAPServer server;
  server.host = utf8(host);
  server.port = portNumber();
  server.useTLS = useTLS;
  server.allowUntrustedCertificate = false;
  server.timeout = 60;
  return server;
}

QString SyncSheetState::suggestedAccountName() const {
  if (username.isEmpty() || host.isEmpty()) return filledText(VB_TRANSLATE("Vellumbox", "IMAP account"));
  // The host is part of it also when the login is an address: the same address on a second
  // server is another account, and a name taken by the first would file its mail there.
  return username + QLatin1Char('@') + host;
}

// --- the server and credentials panels' reactions ---

void SyncSheetState::hostEdited(const QString& value) {
  host = value;
  accounts_.clearConnectionReport();
  emit changed();
}

void SyncSheetState::tlsSwitched(bool on) {
  // Being told the value it already has must not touch anything, or a port typed by hand would be
  // lost. A real switch does replace the port: 1993 becomes 143 when TLS goes off.
  if (useTLS == on) return;
  useTLS = on;
  port = on ? QStringLiteral("993") : QStringLiteral("143");
  accounts_.clearConnectionReport();
  emit changed();
}

void SyncSheetState::passwordEdited(const QString& value) {
  // The same text again is no edit, so a report for this password stays.
  if (password == value) return;
  password = value;
  accounts_.clearConnectionReport();
  emit changed();
}

// Host, port and TLS stay as the recognised service filled them in, as a start for editing. The
// choice is tied to the domain, like one made in chooseService().
void SyncSheetState::switchToManual() {
  serviceOverride = MailService::manual();
  overriddenForDomain = domain(username);
  emit changed();
}

void SyncSheetState::switchToProvider() {
  serviceOverride.reset();
  overriddenForDomain.clear();
  emit changed();
}

// --- the address step's account picker ---

void SyncSheetState::applyAccount(const QString& name) {
  // A new account starts from empty fields and the exclusions set in the preferences, not from
  // what the account picked before had left behind.
  if (name == newAccountTag) {
    host.clear();
    username.clear();
    password.clear();
    accountName.clear();
    port = QStringLiteral("993");
    useTLS = true;
    folderFilter.clear();
    excludeFilter = qtext(newAccountExcludedMailboxes(model_.preferences()));
    sinceEnabled = false;
    accounts_.clearConnectionReport();
    emit changed();
    return;
  }
  if (!model_.archive()) return;
  const std::vector<AccountRow> accounts = accounts_.imapAccounts();
  const auto account =
      std::find_if(accounts.begin(), accounts.end(), [&](const AccountRow& row) { return qtext(row.name) == name; });
  if (account == accounts.end()) return;
  accountName = qtext(account->name);
  host = qtext(account->host.value_or(std::string()));
  username = qtext(account->username.value_or(std::string()));
  // The settings saved with the account win over the host and login of its row, which serve when
  // nothing was saved or it cannot be decoded.
  if (const std::optional<SyncSettings> saved =
          account->settings ? SyncSettings::decoded(*account->settings) : std::nullopt) {
    host = qtext(saved->host);
    username = qtext(saved->username);
    port = QString::number(saved->port);
    useTLS = saved->useTLS;
    folderFilter = joined(saved->includeFolders);
    excludeFilter = joined(saved->excludeFolders);
    sinceEnabled = saved->sinceEnabled;
    // An account saved without a start date leaves the date the sheet had, so switching the limit
    // on later still shows a usable one.
    if (saved->since) since = momentOf(*saved->since);
  }
  // Comes after the host and login are set, since the stored password is looked up by exactly
  // these two.
  loadStoredPassword();
  accounts_.clearConnectionReport();
  emit changed();
}

void SyncSheetState::appear() {
  // Has to come first: it fills in the login name that refreshProviderAccount() copies for its
  // lookup.
  restoreLastAccount();
  accounts_.clearConnectionReport();
  refreshProviderAccount();
}

void SyncSheetState::restoreLastAccount() {
  // Once something is selected, showing the sheet again keeps it and what was typed into it.
  if (!selectedAccount.isEmpty()) return;
  const std::optional<QString> editing = accounts_.editingAccountName();
  // The request to edit an account is used up here, so the next sheet opens on a new account
  // unless it is asked for again. If the named account no longer exists, this sheet does so too.
  accounts_.setEditingAccountName(std::nullopt);
  if (editing) {
    const std::vector<AccountRow> accounts = accounts_.imapAccounts();
    if (std::any_of(accounts.begin(), accounts.end(), [&](const AccountRow& row) { return qtext(row.name) == *editing; })) {
      selectedAccount = *editing;
      applyAccount(*editing);
      return;
    }
  }
  selectedAccount = newAccountTag;
  applyAccount(newAccountTag);
}

// --- sign-in ---

bool SyncSheetState::usesProviderSignIn() const { return providerAccount || gmailSignedIn || unnamedTokens; }

bool SyncSheetState::isConfigured(MailOAuth::Provider provider) {
  const std::vector<MailOAuth::Provider> available = CollectionServices::shared()->oauth().available();
  return std::find(available.begin(), available.end(), provider) != available.end();
}

// The provider is offered only if the service has one and the application is configured for it.
// Otherwise the sheet falls back to a password.
std::optional<MailOAuth::Provider> SyncSheetState::offeredProvider() const {
  const std::optional<MailOAuth::Provider> provider = service().oauthProvider();
  return provider && isConfigured(*provider) ? provider : std::nullopt;
}

bool SyncSheetState::usesProviderAuth() const { return usesProviderSignIn() || offeredProvider().has_value(); }

bool SyncSheetState::checkFailed() const {
  return accounts_.connectionReport() && !accounts_.connectionReport()->succeeded;
}

void SyncSheetState::applyProviderServer(MailOAuth::Provider provider) {
  const IMAPServer server = options_.providerServer(provider);
  host = qtext(server.host);
  port = QString::number(server.port);
  useTLS = server.useTLS;
}

void SyncSheetState::signIn(MailOAuth::Provider provider) {
  signingInToGmail = true;
  // Each attempt gets a token of its own, so an earlier cancelSignIn() does not carry over. The
  // task takes a copy of it further down.
  signInCancel_ = CancellationToken();
  emit changed();
  const std::shared_ptr<CollectionServices> services = CollectionServices::shared();
  // Taken now because `verify` runs on a pool thread: it captures this copy and the services, but
  // nothing of the sheet, which may close meanwhile.
  const IMAPServer checkServer = options_.providerServer(provider);
  const std::optional<std::string> hint = utf8(username);
  // The check runs while the browser page waits for its verdict; its words are the page's.
  auto verify = [services, checkServer, provider](const MailOAuth::Tokens& tokens) {
    // Without an address there is nothing to log in with, so the page reports a failure. The
    // tokens are not lost: takeSignIn() keeps them until the user has typed the address.
    if (!tokens.email)
      return LoopbackReceiver::Verdict::cannotFetch(utf8(filledText(
          VB_TRANSLATE("Vellumbox", "%@ did not say which mailbox this is."), {std::string(MailOAuth::displayName(provider))})));
    std::optional<IMAPCredentials> credentials;
    try {
      credentials = services->oauth().credentials(*tokens.email, true);
    } catch (const std::exception&) {
      return LoopbackReceiver::Verdict::cannotFetch(
          utf8(filledText(VB_TRANSLATE("Vellumbox", "The sign-in could not be used."))));
    }
    const IMAPConnectionReport report = IMAPClient::probe(checkServer, *credentials);
    if (report.succeeded) {
      FormatterCache& format = FormatterCache::shared();
      return LoopbackReceiver::Verdict::connected(utf8(filledText(
          VB_TRANSLATE("Vellumbox", "%@ mailboxes, %@ messages."),
          {format.count(static_cast<std::int64_t>(report.folders.size())), format.count(report.totalMessages.value_or(0))})));
    }
    // The diagnostic's explanation is preferred to the raw failure text, which may itself be
    // absent and then leaves the reason empty.
    const std::string because = report.diagnostic ? localised(report.diagnostic->summaryMessage)
                                                  : report.failure.value_or(std::string());
    return LoopbackReceiver::Verdict::cannotFetch(because);
  };
  runInBackground(
      model_.threadPool(), this,
      [services, provider, hint, verify, cancel = signInCancel_] {
        return services->oauth().signIn(provider, hint, verify, cancel);
      },
      [this, provider](const BackgroundOutcome<MailOAuth::Tokens>& outcome) {
        // get() throws what the sign-in threw. A missing administrator's consent becomes state the
        // sheet can show, a cancellation stays silent, and other failures go to the window as an
        // error message.
        try {
          takeSignIn(outcome.get(), provider);
        } catch (const MailOAuth::Failure& failure) {
          if (failure.kind() == MailOAuth::Failure::Kind::administratorConsentRequired) {
            adminConsent = AdminConsent{failure.provider(), failure.text()};
            adminLinkCopied = false;
          } else if (failure.kind() != MailOAuth::Failure::Kind::cancelled) {
            model_.setErrorMessage(failureText(failure));
          }
        } catch (const std::exception& error) {
          model_.setErrorMessage(failureText(error));
        }
        // Stands after the handlers so that a sign-in that failed or was cancelled ends the
        // waiting state as well.
        signingInToGmail = false;
        emit changed();
      });
}

void SyncSheetState::takeSignIn(const MailOAuth::Tokens& tokens, MailOAuth::Provider provider) {
  applyProviderServer(provider);
  if (!tokens.email) {
    // Kept in memory only, under no address. resolveCredentials() or start() files them under the
    // login name typed later.
    unnamedTokens = tokens;
    accounts_.clearConnectionReport();
    return;
  }
  username = qtext(*tokens.email);
  password.clear();
  // A name the user has already given the account is not replaced by the address.
  if (accountName.isEmpty()) accountName = username;
  gmailSignedIn = true;
  unnamedTokens.reset();
  providerAccount = tokens.provider;
  providerAddress = username;
  providerAccountIsPersonal = tokens.isPersonalMicrosoftAccount();
  accounts_.clearConnectionReport();
  // Comes last, because the check copies the login, the provider address and `gmailSignedIn` as
  // they stand at this moment.
  runConnectionCheck();
}

void SyncSheetState::cancelSignIn() { signInCancel_.cancel(); }

void SyncSheetState::signOutOfProvider() {
  const std::shared_ptr<CollectionServices> services = CollectionServices::shared();
  // The task copies both addresses here, before `providerAddress` is cleared below. Both are
  // signed out, since tokens may be filed under the login name as well as under the provider's
  // address.
  runInBackground(
      model_.threadPool(), this,
      [services, address = utf8(username), known = utf8(providerAddress)] {
        services->oauth().signOut(address);
        if (!known.empty()) services->oauth().signOut(known);
      },
      [](const BackgroundOutcome<void>&) {});
  gmailSignedIn = false;
  providerAccount.reset();
  providerAddress.clear();
  providerAccountIsPersonal = false;
  accounts_.clearConnectionReport();
  emit changed();
}

void SyncSheetState::forgetUnnamedSignIn() {
  unnamedTokens.reset();
  emit changed();
}

// Works out the credentials on the pool and hands them to `then` back on the sheet's thread. On
// failure `then` is not called and the window shows the error.
void SyncSheetState::resolveCredentials(std::function<void(IMAPCredentials)> then) {
  const std::shared_ptr<CollectionServices> services = CollectionServices::shared();
  std::optional<MailOAuth::Tokens> toFile;
  // Tokens whose provider named no mailbox belong to the address typed since.
  if (unnamedTokens && !username.isEmpty()) {
    toFile = unnamedTokens;
    providerAddress = username;
    providerAccount = unnamedTokens->provider;
    providerAccountIsPersonal = unnamedTokens->isPersonalMicrosoftAccount();
    unnamedTokens.reset();
    emit changed();
  }
  // Built after the block above, so that it carries the provider address just taken over from the
  // unnamed tokens.
  const CredentialRequest request{utf8(username), utf8(password), utf8(providerAddress), gmailSignedIn};
  runInBackground(
      model_.threadPool(), this,
      [services, request, toFile] {
        // Filing has to come before resolving, which looks for saved tokens under this login name
        // and would otherwise fall back to the password.
        if (toFile) services->oauth().file(*toFile, request.username);
        return resolvedCredentials(*services, request);
      },
      [this, then = std::move(then)](const BackgroundOutcome<IMAPCredentials>& outcome) {
        try {
          // An exception thrown by `then` itself is caught here too and shown like a failed
          // lookup.
          then(outcome.get());
        } catch (const std::exception& error) {
          model_.setErrorMessage(failureText(error));
        }
      });
}

void SyncSheetState::loadStoredPassword() {
  if (host.isEmpty() || username.isEmpty()) return;
  const std::shared_ptr<CollectionServices> services = CollectionServices::shared();
  runInBackground(
      model_.threadPool(), this,
      [services, server = utf8(host), account = utf8(username)] {
        return services->secrets().password(server, account, true).value_or(std::string());
      },
      [this, askedHost = host, askedUser = username](const BackgroundOutcome<std::string>& outcome) {
        // The user has moved to another server or login since; a password found for the old pair
        // must not end up beside the new one.
        if (askedHost != host || askedUser != username) return;
        password = outcome.succeeded() ? qtext(*outcome.value) : QString();
        emit changed();
      });
}

std::optional<QString> SyncSheetState::mailToAdministrator(const QString& link) {
  QUrl mail(QStringLiteral("mailto:"));
  if (!mail.isValid()) return std::nullopt;
  const QString body =
      filledText(VB_TRANSLATE("Vellumbox",
                              "Hello\n\nI would like to archive my mailbox with Vellumbox. The application has to be "
                              "approved once for our organisation before anyone can sign in.\n\nPlease open this link "
                              "and approve it:\n\n")) +
      link +
      filledText(VB_TRANSLATE("Vellumbox",
                              "\n\nVellumbox reads mailboxes and never writes to them. Microsoft offers no read-only "
                              "permission for IMAP, which is why the approval screen mentions write access.\n\nMore "
                              "about the application: ")) +
      QString::fromLatin1(Branding::websiteURL) + QLatin1Char('\n');
  // Encoded here, so that an "&" or "=" in the texts never splits the query.
  const QString subject = filledText(VB_TRANSLATE("Vellumbox", "Approval for Vellumbox"));
  // As an example, "A & B" in the body becomes "A%20%26%20B". In strict mode Qt refuses a wrongly
  // encoded query instead of repairing it, which the validity check after it turns into nullopt.
  mail.setQuery(QStringLiteral("subject=") + QString::fromLatin1(QUrl::toPercentEncoding(subject)) +
                    QStringLiteral("&body=") + QString::fromLatin1(QUrl::toPercentEncoding(body)),
                QUrl::StrictMode);
  if (!mail.isValid()) return std::nullopt;
  return mail.toString(QUrl::FullyEncoded);
}

// Gives nullopt unless a client ID is configured and the sign-in service lists the provider as
// available, so a caller can leave the link out.
std::optional<QString> SyncSheetState::approvalLink() {
  const std::optional<std::string> clientID = MailOAuth::configuredClientID(MailOAuth::Provider::microsoft);
  if (!clientID || !isConfigured(MailOAuth::Provider::microsoft)) return std::nullopt;
  const std::optional<std::string> link =
      MailOAuth(MailOAuth::Provider::microsoft, *clientID).administratorConsentURL("http://localhost");
  return link ? std::optional<QString>(qtext(*link)) : std::nullopt;
}

QString SyncSheetState::outlookIMAPHelpLink() { return qtext(IMAPDiagnostics::outlookIMAPHelp); }

QString SyncSheetState::outlookIMAPSettingsLink() { return qtext(IMAPDiagnostics::outlookIMAPSettings); }

void SyncSheetState::dismissAdminConsent() {
  adminConsent.reset();
  emit changed();
}

void SyncSheetState::noteAdminLinkCopied() {
  adminLinkCopied = true;
  emit changed();
}

// --- readiness and the connection check ---

bool SyncSheetState::addressLooksReady() const {
  const QStringList pieces = username.split(QLatin1Char('@'), Qt::SkipEmptyParts);
  return pieces.size() == 2 && !pieces[0].isEmpty() && pieces[1].contains(QLatin1Char('.'));
}

bool SyncSheetState::canConnect() const {
  // A provider sign-in stands in for the password, so an empty password does not block the check
  // then.
  return !host.isEmpty() && !username.isEmpty() && (!password.isEmpty() || usesProviderSignIn());
}

bool SyncSheetState::canAdd() const {
  // A report is enough, even one of a failed check: the user may go on without a working
  // connection, only not while a check is still running.
  return accounts_.connectionReport() && !accounts_.isTestingConnection();
}

bool SyncSheetState::isReachable(Step wanted) const {
  switch (wanted) {
    case Step::address:
      return true;
    case Step::signIn:
      return addressLooksReady();
    case Step::mailboxes:
      return addressLooksReady() && accounts_.connectionReport().has_value();
  }
  return false;
}

void SyncSheetState::goTo(Step wanted) {
  // A jump to a step obeys the same conditions as isReachable() reports, so a view cannot skip the
  // check by naming the last step.
  if (!isReachable(wanted) || currentStep == wanted) return;
  currentStep = wanted;
  emit changed();
}

bool SyncSheetState::confirmDisabled() const {
  switch (currentStep) {
    case Step::address:
      return !addressLooksReady();
    case Step::signIn:
      return !canConnect() || accounts_.isTestingConnection();
    case Step::mailboxes:
      return !canAdd() || !scopeNamesMailboxes();
  }
  return true;
}

// Returns true only when start() has been called, which tells the caller that the sheet is done.
// At the sign-in step the first press runs the check and stays; once a report is there, the next
// press moves on to the mailboxes.
bool SyncSheetState::confirm() {
  if (confirmDisabled()) return false;
  if (currentStep == Step::signIn && !accounts_.connectionReport()) {
    runConnectionCheck();
    return false;
  }
  if (currentStep == Step::mailboxes) {
    start();
    return true;
  }
  advance();
  return false;
}

void SyncSheetState::runConnectionCheck() {
  resolveCredentials(
      [this](IMAPCredentials credentials) { accounts_.testConnection(buildServer(), credentials); });
}

void SyncSheetState::connectionReportChanged() {
  const std::optional<IMAPConnectionReport>& report = accounts_.connectionReport();
  const std::optional<std::string> accepted = report ? report->acceptedUsername : std::nullopt;
  // Acts only when the accepted name differs from the one seen last. A further notification with
  // the same name therefore does not undo what the user has typed since.
  if (accepted != lastAcceptedUsername_) {
    lastAcceptedUsername_ = accepted;
    // Only the name changes: the server took another form of the same address, so the
    // provider, the servers and the report the user has stay as they are.
    if (accepted && !accepted->empty() && qtext(*accepted) != username) username = qtext(*accepted);
  }
  const std::size_t listed = report ? report->folders.size() : 0;
  // Ticks every selectable mailbox when a list arrives and nothing is ticked. If the user unticks
  // all of 12 mailboxes, another notification with 12 leaves them unticked, while a list of 13
  // ticks all again.
  if (listed != 0 && listed != listedFolders_ && selectedFolders.empty())
    for (const IMAPFolder& folder : report->folders)
      if (folder.isSelectable()) selectedFolders.insert(folder.path);
  // A cleared report lists nothing and leaves the number alone, so checking again with a list of
  // the same length does not tick mailboxes the user had unticked.
  if (listed != 0) listedFolders_ = listed;
  emit changed();
}

// --- mailbox scope and the start ---

bool SyncSheetState::everythingIsTicked(const std::set<std::string>& selected, const std::vector<IMAPFolder>& folders) {
  // A list without a single selectable mailbox does not count as fully ticked, hence the flag
  // instead of a plain true at the end.
  bool any = false;
  for (const IMAPFolder& folder : folders) {
    if (!folder.isSelectable()) continue;
    any = true;
    if (!selected.contains(folder.path)) return false;
  }
  return any;
}

// Equal moments leave nothing between them, so they count as excluding everything too. With only
// one limit switched on there is no conflict.
bool SyncSheetState::datesExcludeEverything() const { return sinceEnabled && beforeEnabled && since >= before; }

SyncSettings SyncSheetState::settings() const {
  SyncSettings settings;
  settings.host = utf8(host);
  settings.port = portNumber();
  settings.useTLS = useTLS;
  settings.username = utf8(username);
  settings.sinceEnabled = sinceEnabled;
  if (sinceEnabled) settings.since = dateOf(since);
  settings.beforeEnabled = beforeEnabled;
  if (beforeEnabled) settings.before = dateOf(before);
  const std::optional<IMAPConnectionReport>& report = accounts_.connectionReport();
  // Without a list from the server the typed filters decide. With one, the ticks do: if all are
  // ticked no mailbox is named, and otherwise exactly the ticked ones are. No ticks at all would
  // also leave `exactFolders` empty and look like everything, which scopeNamesMailboxes() rules
  // out before start().
  if (!report || report->folders.empty()) {
    settings.includeFolders = splitList(folderFilter);
    settings.excludeFolders = splitList(excludeFilter);
  } else if (!everythingIsTicked(selectedFolders, report->folders)) {
    // A std::set is already in ascending byte order.
    settings.exactFolders.assign(selectedFolders.begin(), selectedFolders.end());
  }
  return settings;
}

// Demands at least one tick once the server has listed mailboxes. Before that there is nothing to
// tick, and the text filters apply.
bool SyncSheetState::scopeNamesMailboxes() const {
  const std::optional<IMAPConnectionReport>& report = accounts_.connectionReport();
  return !report || report->folders.empty() || !selectedFolders.empty();
}

void SyncSheetState::start() {
  const QString name = accountName.isEmpty() ? suggestedAccountName() : accountName;
  // Name, settings and credentials request are all copied before the task starts, because the
  // sheet may be gone when it runs.
  const SyncSettings chosen = settings();
  const std::shared_ptr<CollectionServices> services = CollectionServices::shared();
  std::optional<MailOAuth::Tokens> toFile;
  if (unnamedTokens && !username.isEmpty()) toFile = unnamedTokens;
  const CredentialRequest request{utf8(username), utf8(password), utf8(providerAddress), gmailSignedIn};
  // An empty password is never stored, so a provider sign-in with the option left on saves none.
  const bool keep = savePassword && !password.isEmpty();
  // The sheet closes now: the rest belongs to the window, which shows the collection.
  runInBackground(
      model_.threadPool(), &model_,
      [services, request, toFile, keep, server = utf8(host)] {
        // Saving and filing come before the credentials are resolved. If either throws, no sync
        // starts and the window shows the error.
        if (keep) services->secrets().save(request.password, server, request.username, false, true);
        if (toFile) services->oauth().file(*toFile, request.username);
        return resolvedCredentials(*services, request);
      },
      [model = &model_, accounts = &accounts_, name, chosen](const BackgroundOutcome<IMAPCredentials>& outcome) {
        try {
          accounts->syncIMAP(chosen.server(), outcome.get(), name, chosen.scope(), chosen);
        } catch (const std::exception& error) {
          model->setErrorMessage(failureText(error));
        }
      });
}

}  // namespace vb
