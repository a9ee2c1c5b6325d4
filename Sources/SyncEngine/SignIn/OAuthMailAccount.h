#pragma once
// The keeper of OAuth sign-ins: runs a sign-in through the user's browser and the
// loopback receiver, files every token set in the secret store under the mailbox
// address it belongs to (host "oauth.vellumbox", account = the address as given), and is
// the only source of IMAP credentials for an OAuth account, refreshing tokens that
// expire within a minute. Token sets are never cached in memory, logged or written
// anywhere but the secret store.
//
// One token set may be filed under several forms of an address (the provider's
// `email`, the address the user typed, the user name the server accepted); the set's
// `email` is the primary form and the only link between the forms.
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "IMAPKit/IMAPValues.h"
#include "SyncEngine/SignIn/LoopbackReceiver.h"
#include "SyncEngine/SignIn/MailOAuth.h"
#include "SyncEngine/SignIn/SecretStore.h"

namespace vb {

class OAuthMailAccount {
 public:
  static constexpr std::string_view secretHost = "oauth.vellumbox";

  // What a sign-in needs from the system around it. The defaults are the real ones;
  // tests replace the client identifiers, the endpoints and the browser.
  struct Environment {
    std::function<std::optional<std::string>(MailOAuth::Provider)> clientID = &MailOAuth::configuredClientID;
    std::function<MailOAuth::Endpoints(MailOAuth::Provider)> endpoints = &MailOAuth::endpoints;
    // Opens the authorisation address in the user's browser; must not block.
    std::function<void(const std::string& url)> openBrowser = &openInDefaultBrowser;
    // Brings the application and its archive window forward (the application's part).
    std::function<void()> bringForward;
    double signInTimeout = 300;
    // How long the browser page may go on polling the mailbox check.
    double pageLifetime = 600;
    LoopbackReceiver::Options receiver;
  };

  // Runs "xdg-open <url>" without a shell and without waiting for the browser.
  static void openInDefaultBrowser(const std::string& url);

  explicit OAuthMailAccount(SecretStore& store);
  OAuthMailAccount(SecretStore& store, Environment environment);
  ~OAuthMailAccount();
  OAuthMailAccount(const OAuthMailAccount&) = delete;
  OAuthMailAccount& operator=(const OAuthMailAccount&) = delete;

  // The providers with a client identifier, in MailOAuth::allProviders order.
  std::vector<MailOAuth::Provider> available() const;
  // The provider whose IMAP host this is, ignoring case.
  static std::optional<MailOAuth::Provider> provider(std::string_view imapHost);

  // Signs in through the browser and files the token set under its `email`; blocks until
  // the browser answers, the time-out passes or `cancel` is cancelled. `verify` checks
  // the new mailbox; its verdict is shown on the browser page and does not change the
  // result. Throws MailOAuth::Failure (notConfigured before anything listens, cancelled,
  // server — also "timed out" and "the reply did not match the request" —,
  // administratorConsentRequired, noRefreshToken), LoopbackReceiver::StartError,
  // MailOAuth::TransportError, or DecodingError for a token reply that is no JSON.
  MailOAuth::Tokens signIn(MailOAuth::Provider provider, const std::optional<std::string>& hint = std::nullopt,
                           const std::function<LoopbackReceiver::Verdict(const MailOAuth::Tokens&)>& verify = {},
                           const CancellationToken& cancel = {});

  // Fresh XOAUTH2 credentials for the address: the stored set, refreshed and filed again
  // when it expires within a minute. Throws MailOAuth::Failure (noRefreshToken when
  // nothing readable is stored, notConfigured, signInExpired, server),
  // MailOAuth::TransportError or DecodingError; after a failed refresh the stored set is
  // unchanged.
  IMAPCredentials credentials(const std::string& address, bool mayAsk);

  // The stored set; none when there is none, it cannot be read (without asking, when
  // `mayAsk` is false) or is not a token set.
  std::optional<MailOAuth::Tokens> load(const std::string& address, bool mayAsk);
  bool isSignedIn(const std::string& address, bool mayAsk) { return load(address, mayAsk).has_value(); }
  // An item is stored for the address; reads no secret, never asks.
  bool hasSavedSignIn(const std::string& address);
  std::optional<MailOAuth::Provider> providerSignedInAs(const std::string& address);
  bool isPersonalMicrosoft(const std::string& address);

  // Stores the set under the address (nothing for an empty address); failures ignored.
  void file(const MailOAuth::Tokens& tokens, const std::string& address);
  // Files the set stored under `address` also under `other`, unless `other` is empty or
  // equal ignoring case, or nothing is stored.
  void alsoFile(const std::string& address, const std::string& other);
  // Deletes the item of this address form.
  void signOut(const std::string& address);
  // Deletes the item of the address and, when its set can be read without asking, the
  // item of the set's primary form. Nothing is sent to the provider.
  void signOutEverywhere(const std::string& address);

 private:
  void saveEverywhere(const MailOAuth::Tokens& tokens, const std::string& address, bool mayAsk);
  MailOAuth client(MailOAuth::Provider provider) const;
  void bringForward() const;

  SecretStore& store_;
  Environment environment_;

  // Guards the receivers below.
  std::mutex receiversMutex_;
  // Each verified sign-in's receiver, kept until its page's time is up: a later sign-in must
  // not take the earlier page's check away.
  std::vector<std::shared_ptr<LoopbackReceiver>> lingering_;
};

}  // namespace vb
