// The saved sign-ins of the archive's IMAP accounts: whether an unattended run could read
// them, reading them once with the keyring allowed to ask, which OAuth sign-ins stopped
// working and signing in again, and the connection test of the account sheet. Every
// keyring read and server session runs off the main thread.
#include "IMAPKit/IMAPClient.h"
#include "SyncEngine/SignIn/MailOAuth.h"
#include "SyncEngine/Unattended/EngineCollection.h"
#include "VellumboxApp/Model/AccountTexts.h"
#include "VellumboxApp/Model/AccountsModel.h"
#include "VellumboxApp/Model/CollectionServices.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Support/Formatting.h"
#include "VellumboxApp/Support/Localisation.h"
#include "VellumboxApp/Support/BootTiming.h"

namespace vb {

namespace {

// The accounts' saved settings that can be collected, tested or restored to.
std::vector<std::pair<AccountRow, SyncSettings>> usableSettings(const std::vector<AccountRow>& accounts) {
  std::vector<std::pair<AccountRow, SyncSettings>> usable;
  for (const AccountRow& account : accounts) {
    if (!account.settings) continue;
    std::optional<SyncSettings> settings = SyncSettings::decoded(*account.settings);
    if (settings && !settings->host.empty()) usable.emplace_back(account, std::move(*settings));
  }
  return usable;
}

// Whether a saved sign-in exists that could not be read without asking. Items that need
// the user's presence count as readable: no grant would change them.
bool anyUnreadable(CollectionServices& services, const std::vector<AccountRow>& accounts) {
  for (const auto& [account, settings] : usableSettings(accounts)) {
    if (services.oauth().hasSavedSignIn(settings.username)) {
      if (!services.oauth().isSignedIn(settings.username, false)) return true;
    } else if (services.secrets().exists(settings.host, settings.username) &&
               !services.secrets().isProtected(settings.host, settings.username) &&
               !services.secrets().password(settings.host, settings.username, false)) {
      return true;
    }
  }
  return false;
}

struct Grant {
  std::int64_t readable = 0;
  std::vector<std::string> failures;  // "<account>: <why>"
  bool stillUnreadable = false;
};

}  // namespace

void AccountsModel::refreshCredentialReadability() {
  const std::shared_ptr<CollectionServices> services = CollectionServices::shared();
  runInBackground(
      window_.threadPool(), this, [services, accounts = imapAccounts()] { return anyUnreadable(*services, accounts); },
      [this](const BackgroundOutcome<bool>& outcome) { setCredentialsNeedGrant(outcome.succeeded() && *outcome.value); });
}

void AccountsModel::renewCredentialAccess() {
  if (!window_.archive()) return;
  window_.beginActivity(filledText(VB_TRANSLATE("Vellumbox", "Checking saved sign-ins")), true,
                        filledText(VB_TRANSLATE("Vellumbox", "The saved sign-ins could not be checked")));
  const std::shared_ptr<CollectionServices> services = CollectionServices::shared();
  runInBackground(
      window_.threadPool(), this,
      [services, accounts = imapAccounts()] {
        SecretStoreKeyring keyring(services->secrets());
        OAuthAccountSignIns signIns(services->oauth());
        SavedCredentials saved(keyring, signIns);
        Grant grant;
        for (const auto& [account, settings] : usableSettings(accounts)) {
          try {
            saved.credentials(settings, true);
            ++grant.readable;
          } catch (const std::exception& error) {
            grant.failures.push_back(account.name + ": " + utf8(failureText(error)));
          }
        }
        grant.stillUnreadable = anyUnreadable(*services, accounts);
        return grant;
      },
      [this](const BackgroundOutcome<Grant>& outcome) {
        // A check that broke off has counted nothing: saying "0 sign-ins can be read" would
        // tell a failure as success, and the flag keeps what was last known.
        if (!outcome.succeeded()) {
          window_.endActivity(filledText(VB_TRANSLATE("Vellumbox", "The saved sign-ins could not be checked")),
                              std::nullopt);
          return;
        }
        const Grant& grant = *outcome.value;
        setCredentialsNeedGrant(grant.stillUnreadable);
        QString summary;
        if (!grant.failures.empty()) {
          std::string joined;
          for (const std::string& failure : grant.failures) joined += (joined.empty() ? "" : "; ") + failure;
          summary = filledText(VB_TRANSLATE("Vellumbox", "Still not readable: %@"), {joined});
        } else if (grant.stillUnreadable) {
          summary = filledText(VB_TRANSLATE("Vellumbox",
                                            "Permission was given for now, but an unattended run still cannot read the "
                                            "sign-ins. Have the login keyring unlocked when you sign in to the computer."));
        } else {
          summary = filledText(VB_TRANSLATE("Vellumbox", "%@ sign-ins can be read — scheduled collection will work"),
                               {FormatterCache::shared().count(grant.readable)});
        }
        window_.endActivity(summary, std::nullopt);
      });
}

void AccountsModel::checkProviderSignIns() {
  std::vector<std::string> addresses;
  for (const AccountRow& account : imapAccounts())
    if (account.username && !account.username->empty()) addresses.push_back(*account.username);
  if (addresses.empty()) {
    setExpiredSignIns({});
    return;
  }
  const std::shared_ptr<CollectionServices> services = CollectionServices::shared();
  runInBackground(
      window_.threadPool(), this,
      [services, addresses] {
        return BootTiming::measure("checkProviderSignIns", [&] {
          std::set<std::string> expired;
          for (const std::string& address : addresses) {
            // Only saved OAuth sign-ins: a password account is never asked for here.
            if (!services->oauth().hasSavedSignIn(address) || !services->oauth().isSignedIn(address, true)) continue;
            try {
              services->oauth().credentials(address, true);
            } catch (const MailOAuth::Failure& failure) {
              if (failure.kind() == MailOAuth::Failure::Kind::signInExpired ||
                  failure.kind() == MailOAuth::Failure::Kind::noRefreshToken)
                expired.insert(address);
            } catch (const std::exception&) {
              // Network, server and keyring trouble says nothing about the sign-in itself.
            }
          }
          return expired;
        });
      },
      [this](const BackgroundOutcome<std::set<std::string>>& outcome) {
        if (outcome.succeeded()) setExpiredSignIns(*outcome.value);
      });
}

void AccountsModel::renewSignIn(const AccountRow& account) {
  if (!account.username || account.username->empty()) return;
  const std::string address = *account.username;
  const std::shared_ptr<CollectionServices> services = CollectionServices::shared();
  runInBackground(
      window_.threadPool(), this,
      [services, address] {
        std::optional<MailOAuth::Provider> provider = services->oauth().providerSignedInAs(address);
        if (!provider) provider = MailOAuth::provider(address);
        // Neither saved tokens nor a known provider: there is nobody to sign in at.
        if (!provider) return false;
        const MailOAuth::Tokens tokens = services->oauth().signIn(*provider, address);
        services->oauth().file(tokens, address);
        return true;
      },
      [this, address](const BackgroundOutcome<bool>& outcome) {
        try {
          if (!outcome.get()) return;
          std::set<std::string> expired = expiredSignIns_;
          expired.erase(address);
          setExpiredSignIns(std::move(expired));
        } catch (const MailOAuth::Failure& failure) {
          if (failure.kind() != MailOAuth::Failure::Kind::cancelled) window_.setErrorMessage(failureText(failure));
        } catch (const std::exception& error) {
          window_.setErrorMessage(failureText(error));
        }
      });
}

void AccountsModel::testConnection(const IMAPServer& server, const IMAPCredentials& credentials) {
  setIsTestingConnection(true);
  setConnectionReport(std::nullopt);
  runInBackground(
      window_.threadPool(), this, [server, credentials, cancel = window_.cancelFlag()] {
        return IMAPClient::probe(server, credentials, cancel);
      },
      [this](const BackgroundOutcome<IMAPConnectionReport>& outcome) {
        if (outcome.succeeded()) setConnectionReport(*outcome.value);
        setIsTestingConnection(false);
      });
}

void AccountsModel::clearConnectionReport() {
  setConnectionReport(std::nullopt);
  setIsTestingConnection(false);
}

}  // namespace vb
