/*
 * Runs the browser sign-in from start to stored token set, and later turns that set into IMAP
 * credentials. signIn() opens the provider's page, waits at a loopback receiver for the code,
 * redeems it and files the tokens in the secret store as JSON under a mailbox address.
 * credentials() loads them again, refreshes them when expired and writes the new set back. One set
 * may be filed under two addresses, the one the caller uses and the one the provider reported, so
 * saving and signing out have variants that look after both.
 */
#include "SyncEngine/SignIn/OAuthMailAccount.h"

#include <spawn.h>
#include <sys/wait.h>

#include <thread>

#include "Foundation/Unicode.h"

extern char** environ;

namespace vb {

namespace {

using Provider = MailOAuth::Provider;
using Tokens = MailOAuth::Tokens;

bool sameAddress(std::string_view a, std::string_view b) { return unicode::caseFolded(a) == unicode::caseFolded(b); }

// The other form of the address a set is filed under: its `email`, when that differs.
std::optional<std::string> alias(const Tokens& tokens, const std::string& address) {
  if (!tokens.email || tokens.email->empty() || sameAddress(*tokens.email, address)) return std::nullopt;
  return tokens.email;
}

}  // namespace

void OAuthMailAccount::openInDefaultBrowser(const std::string& url) {
  std::string program = "xdg-open";
  char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
  pid_t child = 0;
  // The address is passed as an argument of its own, with no shell in between, so the "&" between
  // its query parameters needs no quoting. A failed start returns silently.
  if (::posix_spawnp(&child, "xdg-open", nullptr, nullptr, argv, environ) != 0) return;
  // The child must be waited for or it stays behind as a zombie; a detached thread does so without
  // holding up the sign-in.
  std::thread([child] {
    int status = 0;
    ::waitpid(child, &status, 0);
  }).detach();
}

OAuthMailAccount::OAuthMailAccount(SecretStore& store) : OAuthMailAccount(store, Environment{}) {}

OAuthMailAccount::OAuthMailAccount(SecretStore& store, Environment environment)
    : store_(store), environment_(std::move(environment)) {}

OAuthMailAccount::~OAuthMailAccount() = default;

std::vector<Provider> OAuthMailAccount::available() const {
  std::vector<Provider> providers;
  for (Provider p : MailOAuth::allProviders)
    if (environment_.clientID(p)) providers.push_back(p);
  return providers;
}

std::optional<Provider> OAuthMailAccount::provider(std::string_view imapHost) {
  for (Provider p : MailOAuth::allProviders) {
    if (unicode::asciiEqualsIgnoringCase(MailOAuth::imapHost(p), imapHost)) return p;
  }
  return std::nullopt;
}

// Asks the environment for the client ID on every call, so a changed setting applies from the next
// sign-in or refresh on. Throws before any request when there is none.
MailOAuth OAuthMailAccount::client(Provider provider) const {
  auto clientID = environment_.clientID(provider);
  if (!clientID) throw MailOAuth::Failure::notConfigured(provider);
  return MailOAuth(provider, *clientID, environment_.endpoints(provider));
}

void OAuthMailAccount::bringForward() const {
  if (environment_.bringForward) environment_.bringForward();
}

Tokens OAuthMailAccount::signIn(Provider provider, const std::optional<std::string>& hint,
                                const std::function<LoopbackReceiver::Verdict(const Tokens&)>& verify,
                                const CancellationToken& cancel) {
  // Comes first, so a provider without a client ID fails before a receiver exists or a browser
  // opens.
  MailOAuth oauth = client(provider);
  // Every way out of here lets go of the receiver, which stops it unless it is kept for
  // the page below.
  auto receiver = std::make_shared<LoopbackReceiver>(environment_.receiver);

  // The verifier stays here until redeem(), while the state travels through the browser and back.
  // The redirect address must be the same in the authorisation request and in redeem(), hence one
  // variable for both.
  const std::string verifier = MailOAuth::verifier();
  const std::string state = MailOAuth::verifier();
  const std::string redirectURI = receiver->redirectURI();
  const std::string url = oauth.authorisationURL(redirectURI, state, verifier, hint);

  // The state and both callbacks are in place before the browser opens, since the reply can arrive
  // at any moment after that. The receiver may outlive this call in lingering_, so retry holds its
  // own copy of the address, and the focus callback needs this object to be alive.
  receiver->expectState(state);
  receiver->onFocusRequested = [this] { bringForward(); };
  // A refusal the user can get past offers the same address again; one that needs an
  // administrator, or a reply without an error, ends the sign-in.
  receiver->retry = [url](const LoopbackReceiver::Received& received) -> std::optional<std::string> {
    auto text = received.errorText();
    if (!text || MailOAuth::needsAdministratorConsent(*text)) return std::nullopt;
    return url;
  };

  environment_.openBrowser(url);
  LoopbackReceiver::Received reply = receiver->wait(environment_.signInTimeout, cancel);
  bringForward();

  // The user's own cancellation arrives as an error too and is picked out first, or it would be
  // reported as a failure of the server.
  if (reply.error == "cancelled") throw MailOAuth::Failure::cancelled();
  if (auto text = reply.errorText()) {
    // A provider without a consent address has no link to offer, so its refusal falls through to
    // the plain server failure.
    if (MailOAuth::needsAdministratorConsent(*text))
      if (auto link = oauth.administratorConsentURL("http://localhost"))
        throw MailOAuth::Failure::administratorConsentRequired(provider, *link, *text);
    throw MailOAuth::Failure::server(*text);
  }
  if (!reply.code) throw MailOAuth::Failure::cancelled();
  // Checked before redeem(), so a code that belongs to another request is never exchanged for
  // tokens.
  if (reply.state != state) throw MailOAuth::Failure::server("the reply did not match the request");

  Tokens tokens = oauth.redeem(*reply.code, verifier, redirectURI);
  // Filed before verify runs, so the set stays in the store whatever the verdict. When the
  // provider reported no address nothing is stored here, and the caller has only the returned
  // tokens.
  if (tokens.email) file(tokens, *tokens.email);

  if (verify) {
    // The browser page is still waiting for the verdict, so the receiver has to live on for
    // pageLifetime after this call returns. lingering_ keeps it alive; receivers that have stopped
    // are dropped at the next verified sign-in, which keeps the list short.
    receiver->report(verify(tokens));
    receiver->cancelAfter(environment_.pageLifetime);
    std::lock_guard lock(receiversMutex_);
    std::erase_if(lingering_, [](const auto& kept) { return kept->stopped(); });
    lingering_.push_back(receiver);
  } else {
    receiver->cancel();
  }
  return tokens;
}


IMAPCredentials OAuthMailAccount::credentials(const std::string& address, bool mayAsk) {
  auto tokens = load(address, mayAsk);
  // Both a missing entry and stored text that cannot be read as a token set end here, before any
  // request.
  if (!tokens) throw MailOAuth::Failure::noRefreshToken();
  MailOAuth oauth = client(tokens->provider);
  if (tokens->isExpired()) {
    tokens = oauth.refresh(*tokens);
    // Stored at once, so that the next call starts from the new set instead of refreshing the old
    // one again.
    saveEverywhere(*tokens, address, mayAsk);
  }
  std::vector<std::string> alternates;
  if (tokens->email) alternates.push_back(*tokens->email);
  return IMAPCredentials(address, IMAPCredentials::Method::xoauth2(tokens->accessToken),
                         tokens->isPersonalMicrosoftAccount() ? IMAPCredentials::AccountKind::personalMicrosoft
                                                              : IMAPCredentials::AccountKind::organisation,
                         std::move(alternates));
}

std::optional<Tokens> OAuthMailAccount::load(const std::string& address, bool mayAsk) {
  if (address.empty()) return std::nullopt;
  auto text = store_.password(std::string(secretHost), address, mayAsk);
  if (!text) return std::nullopt;
  return Tokens::fromJSON(*text);
}

bool OAuthMailAccount::hasSavedSignIn(const std::string& address) {
  return !address.empty() && store_.exists(std::string(secretHost), address);
}

std::optional<Provider> OAuthMailAccount::providerSignedInAs(const std::string& address) {
  auto tokens = load(address, true);
  if (!tokens) return std::nullopt;
  return tokens->provider;
}

bool OAuthMailAccount::isPersonalMicrosoft(const std::string& address) {
  auto tokens = load(address, true);
  return tokens && tokens->isPersonalMicrosoftAccount();
}

// Writes under this one address only; an empty address is ignored.
void OAuthMailAccount::file(const Tokens& tokens, const std::string& address) {
  if (address.empty()) return;
  store_.save(tokens.json(), std::string(secretHost), address, false, true);
}

void OAuthMailAccount::alsoFile(const std::string& address, const std::string& other) {
  // Addresses that differ only in case count as the same, so no second entry is made for them.
  if (other.empty() || sameAddress(address, other)) return;
  if (auto tokens = load(address, true)) file(*tokens, other);
}

void OAuthMailAccount::saveEverywhere(const Tokens& tokens, const std::string& address, bool mayAsk) {
  const std::string host(secretHost);
  store_.save(tokens.json(), host, address, false, mayAsk);
  // The primary form is brought up to date only when it is already filed.
  if (auto other = alias(tokens, address); other && store_.exists(host, *other))
    store_.save(tokens.json(), host, *other, false, mayAsk);
}

void OAuthMailAccount::signOut(const std::string& address) { store_.remove(std::string(secretHost), address); }

void OAuthMailAccount::signOutEverywhere(const std::string& address) {
  // Loaded before the removal, because the other address is known only from the stored set. When
  // nothing can be read without asking the user, only the entry under the given address is
  // removed.
  auto tokens = load(address, false);
  signOut(address);
  if (tokens)
    if (auto other = alias(*tokens, address)) signOut(*other);
}

}  // namespace vb
