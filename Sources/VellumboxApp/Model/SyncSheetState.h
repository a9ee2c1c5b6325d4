#pragma once
// The working state of the account sheet, in which the user adds an IMAP account to the
// open archive (or takes up a saved one) and starts its first collection, in three steps:
// the address (with the mail service recognised from its domain or its MX hosts), the
// sign-in (a browser sign-in at Google or Microsoft, or a server and password) with the
// connection test, and the mailboxes and dates to collect.
//
// The state lives while the sheet is shown; the window model keeps what outlives it (the
// connection report, the collection). Every change emits changed(). Secret-store reads,
// browser sign-ins and DNS lookups run on the model's thread pool; their results come back
// to the main thread and are dropped when the sheet is gone. The typed password is never
// written anywhere but the secret store, and only when the collection starts.
#include <QDateTime>
#include <QObject>
#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "Foundation/CancellationToken.h"
#include "IMAPKit/IMAPConnectionReport.h"
#include "IMAPKit/IMAPValues.h"
#include "SyncEngine/SignIn/MailOAuth.h"
#include "SyncEngine/SignIn/MailService.h"
#include "SyncEngine/SyncSettings.h"
#include "SyncEngine/Unattended/MXLookup.h"

namespace vb {

class AccountsModel;
class WindowContext;

class SyncSheetState final : public QObject {
  Q_OBJECT

 public:
  enum class Step { address = 0, signIn = 1, mailboxes = 2 };
  static constexpr std::array allSteps{Step::address, Step::signIn, Step::mailboxes};
  static std::optional<Step> step(int rawValue);

  // A refused work or school sign-in: the administrator's approval page for this application.
  struct AdminConsent {
    MailOAuth::Provider provider = MailOAuth::Provider::microsoft;
    std::string link;
    friend bool operator==(const AdminConsent&, const AdminConsent&) = default;
  };

  // What the sheet reaches outside the window model; the defaults are the real ones.
  struct Options {
    // The provider's own IMAP server, which a browser sign-in fills in and checks.
    std::function<IMAPServer(MailOAuth::Provider)> providerServer = &providerIMAPServer;
    MXLookup::Options dns;
    double mxTimeout = 3.0;
  };
  static IMAPServer providerIMAPServer(MailOAuth::Provider provider);

  // The value of the account picker's "New account…" entry; no account is named so.
  static const QString newAccountTag;

  // For the window of `accounts`, which keeps the connection report and runs the collection.
  explicit SyncSheetState(AccountsModel& accounts, QObject* parent = nullptr);
  SyncSheetState(AccountsModel& accounts, Options options, QObject* parent = nullptr);
  ~SyncSheetState() override;

  AccountsModel& accounts() const { return accounts_; }

  // --- fields: read freely; write through set() or the operations below ---
  QString host;
  QString port = QStringLiteral("993");
  bool useTLS = true;
  QString username;
  QString password;
  QString accountName;
  QString folderFilter;
  QString excludeFilter;  // a new account starts with the mailboxes the settings skip
  bool sinceEnabled = false;
  QDateTime since;
  bool beforeEnabled = false;
  QDateTime before;
  std::set<std::string> selectedFolders;
  bool savePassword = true;
  QString selectedAccount;
  bool gmailSignedIn = false;
  std::optional<MailOAuth::Provider> providerAccount;
  bool providerAccountIsPersonal = false;
  QString providerAddress;
  std::optional<MailOAuth::Tokens> unnamedTokens;
  Step currentStep = Step::address;
  std::optional<MailService> serviceOverride;
  std::optional<MailOAuth::Provider> mxProvider;
  QString mxDomain;
  bool lookingUpMX = false;
  QString overriddenForDomain;
  bool signingInToGmail = false;
  std::optional<AdminConsent> adminConsent;
  bool adminLinkCopied = false;

  // Sets a field without a reaction of its own and announces the change.
  template <class Value>
  void set(Value SyncSheetState::*field, std::type_identity_t<Value> value) {
    if (this->*field == value) return;
    this->*field = std::move(value);
    emit changed();
  }

  // --- service recognition and steps ---
  MailService service() const;
  static QString domain(const QString& address);
  void apply(const MailService& chosen);
  // The "Provider" picker: the chosen service holds while the address keeps its domain.
  void chooseService(const MailService& chosen);
  void addressChanged(const QString& address);
  void refreshProviderAccount();
  void lookUpExchangers(const QString& address);
  bool showsSignInSection() const;
  QString confirmTitle() const;
  void advance();
  void retreat();
  IMAPServer buildServer() const;
  std::uint16_t portNumber() const;
  QString suggestedAccountName() const;

  // --- the server and credentials panels' reactions ---
  void hostEdited(const QString& value);
  void tlsSwitched(bool on);
  void passwordEdited(const QString& value);
  // "Enter a server and password myself…" and "Sign in with … instead…".
  void switchToManual();
  void switchToProvider();

  // --- the address step's account picker ---
  void applyAccount(const QString& name);
  // When the sheet's content comes on screen: the account asked for, no stale report,
  // the saved sign-in of the address.
  void appear();
  void restoreLastAccount();

  // --- sign-in ---
  bool usesProviderSignIn() const;
  bool usesProviderAuth() const;
  bool checkFailed() const;
  // The provider whose browser sign-in the sign-in step offers now; none without one.
  std::optional<MailOAuth::Provider> offeredProvider() const;
  // Whether a provider's client identifier is configured in this build.
  static bool isConfigured(MailOAuth::Provider provider);
  void signIn(MailOAuth::Provider provider);
  void cancelSignIn();
  void signOutOfProvider();
  void forgetUnnamedSignIn();
  // Resolves the credentials to try (saved tokens or the typed password) and hands them to
  // `then` on the main thread; nothing reaches `then` when the OAuth credentials cannot be
  // had (the window's error alert says why).
  void resolveCredentials(std::function<void(IMAPCredentials)> then);
  void loadStoredPassword();
  // The mail that asks an administrator for approval ("mailto:" without recipient).
  static std::optional<QString> mailToAdministrator(const QString& link);
  // The Microsoft approval page for the loopback redirect; none without a client identifier.
  static std::optional<QString> approvalLink();
  // Microsoft's pages on turning IMAP on for an Outlook or Microsoft 365 mailbox: the help
  // article and the mailbox's own setting.
  static QString outlookIMAPHelpLink();
  static QString outlookIMAPSettingsLink();
  void dismissAdminConsent();
  void noteAdminLinkCopied();

  // --- readiness and the connection check ---
  bool addressLooksReady() const;
  bool canConnect() const;
  bool canAdd() const;
  bool isReachable(Step step) const;
  void goTo(Step step);
  bool confirmDisabled() const;
  // The frame's confirm: checks the connection, moves on, or starts the collection (then
  // true: the sheet closes).
  bool confirm();
  void runConnectionCheck();
  // The window model's report changed: a user name the server accepted instead replaces
  // the typed one, and a listing ticks every selectable mailbox when nothing is ticked.
  void connectionReportChanged();

  // --- mailbox scope and the start ---
  static bool everythingIsTicked(const std::set<std::string>& selected, const std::vector<IMAPFolder>& folders);
  bool datesExcludeEverything() const;
  // The settings the collection is started with: port as buildServer() reads it, dates only
  // when switched on, and the mailbox rule of the connection report's listing.
  SyncSettings settings() const;
  // Whether the scope names at least one mailbox: a listing with nothing ticked would
  // collect nothing, so the sheet cannot be confirmed then.
  bool scopeNamesMailboxes() const;
  void start();

 signals:
  void changed();

 private:
  void applyProviderServer(MailOAuth::Provider provider);
  void takeSignIn(const MailOAuth::Tokens& tokens, MailOAuth::Provider provider);

  AccountsModel& accounts_;
  WindowContext& model_;
  Options options_;
  CancellationToken signInCancel_;
  std::optional<std::string> lastAcceptedUsername_;
  std::size_t listedFolders_ = 0;
};

}  // namespace vb
