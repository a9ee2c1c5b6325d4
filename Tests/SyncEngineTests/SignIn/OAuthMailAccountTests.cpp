/*
 * Runs whole sign-ins from the browser to the keyring. OAuthMailAccount hands a URL to the
 * openBrowser hook, a test browser follows it through the fake server back to the loopback
 * receiver, and the tokens are filed in a SecretServiceStore. Later tests load, refresh, copy and
 * remove such sets. Tests adjust the environment before they build an OAuthMailAccount from it,
 * and join the browser thread before they read what it recorded.
 */
#include "SyncEngine/SignIn/OAuthMailAccount.h"

#include <gtest/gtest.h>

#include <thread>

#include "KeyringSupport.h"
#include "MailCore/URLParts.h"
#include "SyncEngine/SignIn/AccountCredentials.h"
#include "SyncEngine/SignIn/SecretServiceStore.h"
#include "SignInTestSupport.h"

namespace vb {
namespace {

using Provider = MailOAuth::Provider;
using Tokens = MailOAuth::Tokens;
using Kind = MailOAuth::Failure::Kind;
using namespace std::chrono_literals;

class OAuthMailAccountTest : public ::testing::Test {
 protected:
  void SetUp() override {
    VB_REQUIRE_KEYRINGS(keyrings);
    ASSERT_TRUE(server.running()) << "the fake OAuth server did not start";
    // Both providers count as configured unless a test replaces this hook.
    environment.clientID = [](Provider) { return std::optional<std::string>(testing::FakeOAuthServer::clientID); };
    environment.endpoints = [this](Provider p) {
      MailOAuth::Endpoints e{server.base() + "/authorize", server.base() + "/token", std::nullopt, std::nullopt};
      // Only Google gets a user-information endpoint and only Microsoft an administrator consent
      // page; the refusal test relies on the second difference.
      if (p == Provider::google) e.userInformation = server.base() + "/userinfo";
      if (p == Provider::microsoft) e.administratorConsent = "https://login.example/organizations/v2.0/adminconsent";
      return e;
    };
    environment.openBrowser = [this](const std::string& url) { browser.open(url); };
    environment.bringForward = [this] { ++broughtForward; };
    // In seconds. It ends a sign-in whose browser never comes back, so that a broken test does not
    // hang.
    environment.signInTimeout = 20;
    environment.receiver.language = "en";
    environment.receiver.readTimeout = 2000ms;
  }
  void TearDown() override {
    // The keyring outlives the test process, so the addresses handed out by address() are cleared
    // here, whether or not the test passed.
    for (const auto& address : filed) store.remove(std::string(OAuthMailAccount::secretHost), address);
  }
  // An address no other test process uses, removed from the keyring afterwards.
  std::string address(const std::string& stem, const std::string& domain = "example.org") {
    // Keeps the unique part before the @ and swaps the domain. The stem matters too: "deny" and
    // "consent" make the fake server refuse.
    std::string a = testing::uniqueAccount(stem);
    a = a.substr(0, a.find('@')) + "@" + domain;
    filed.push_back(a);
    return a;
  }
  // Reads the item with a separate program, so the test does not rely on the store to confirm its
  // own writing. The time limit keeps a keyring that does not answer from blocking the run.
  std::string secretToolRead(const std::string& account) {
    std::string out;
    testing::runCommand("timeout 10 secret-tool lookup server oauth.vellumbox account '" + account +
                            "' protocol imaps 2>/dev/null",
                        &out);
    return out;
  }

  testing::Keyrings keyrings;
  testing::FakeOAuthServer server;
  SecretServiceStore store;
  OAuthMailAccount::Environment environment;
  testing::Browser browser;
  int broughtForward = 0;
  std::vector<std::string> filed;
};

TEST_F(OAuthMailAccountTest, SignInFilesTheTokensAndShowsTheCheckOnThePage) {
  OAuthMailAccount accounts(store, environment);
  const std::string me = address("personal", "outlook.com");
  std::string checkedFor;
  // The check gets the new tokens before signIn() returns, and its verdict is what the page shows.
  Tokens tokens = accounts.signIn(Provider::microsoft, me, [&](const Tokens& t) {
    checkedFor = *t.email;
    return LoopbackReceiver::Verdict::connected("3 mailboxes");
  });
  // The browser's thread writes landing and redirectURI, so it has to finish before they are read.
  browser.thread.join();
  EXPECT_EQ(browser.landing.status, 200);
  EXPECT_NE(browser.landing.body.find("Checking the mailbox"), std::string::npos);
  EXPECT_EQ(checkedFor, me);
  EXPECT_EQ(tokens.email, me);
  EXPECT_TRUE(tokens.isPersonalMicrosoftAccount());
  EXPECT_GE(broughtForward, 1);

  // The page still polls the verdict after the sign-in returned.
  auto status = testing::httpGet(browser.redirectURI + "/status");
  EXPECT_EQ(status.body.rfind(R"({"state":"connected","detail":"3 mailboxes")", 0), 0u) << status.body;

  // Filed in the keyring, readable by another client, and only there.
  std::string stored = secretToolRead(me);
  EXPECT_NE(stored.find(R"("provider":"microsoft")"), std::string::npos) << stored;
  EXPECT_NE(stored.find(tokens.accessToken), std::string::npos);
  EXPECT_TRUE(accounts.isSignedIn(me, false));
  EXPECT_EQ(accounts.providerSignedInAs(me), Provider::microsoft);
  EXPECT_TRUE(accounts.isPersonalMicrosoft(me));

  IMAPCredentials credentials = accounts.credentials(me, false);
  EXPECT_EQ(credentials.username(), me);
  EXPECT_EQ(credentials.method().kind, IMAPCredentials::Method::Kind::xoauth2);
  EXPECT_EQ(credentials.method().secret, tokens.accessToken) << "fresh tokens are used as they are";
  // The account kind follows from the tenant in the tokens, the same test that
  // isPersonalMicrosoft() reports.
  EXPECT_EQ(credentials.accountKind, IMAPCredentials::AccountKind::personalMicrosoft);
  EXPECT_EQ(credentials.alternateUsernames, std::vector<std::string>{me});

  // A second sign-in meanwhile leaves the first page its check.
  const std::string firstPage = browser.redirectURI;
  // This sign-in gets a receiver of its own at another address, while the first one still answers
  // for its page.
  accounts.signIn(Provider::microsoft, me, [](const Tokens&) { return LoopbackReceiver::Verdict::connected("1 mailbox"); });
  browser.thread.join();
  // If both addresses were equal, the loop below would ask the same page twice and prove nothing.
  ASSERT_NE(browser.redirectURI, firstPage);
  for (const auto& [page, detail] : {std::pair{firstPage, "3 mailboxes"}, {browser.redirectURI, "1 mailbox"}}) {
    status = testing::httpGet(page + "/status");
    EXPECT_NE(status.body.find(std::string(R"("detail":")") + detail + "\""), std::string::npos) << status.body;
  }
}

// Both providers refuse with the same words. Only Microsoft has a consent page to send an
// administrator to, so only there does the refusal become administratorConsentRequired; for Google
// it stays a server failure.
TEST_F(OAuthMailAccountTest, RefusalsEndTheSignInAsTheProviderAsks) {
  struct Case {
    Provider provider;
    std::string stem;
    Kind kind;
  } cases[] = {{Provider::microsoft, "consent", Kind::administratorConsentRequired},
               {Provider::google, "consent", Kind::server}};
  for (const auto& c : cases) {
    testing::Browser local;
    // The hook refers to this round's browser, so it is set anew in each round and before the
    // account object is built.
    environment.openBrowser = [&](const std::string& url) { local.open(url); };
    OAuthMailAccount accounts(store, environment);
    const std::string who = address(c.stem);
    try {
      accounts.signIn(c.provider, who);
      ADD_FAILURE() << "signed in";
    } catch (const MailOAuth::Failure& f) {
      EXPECT_EQ(f.kind(), c.kind);
      // When administrator consent is needed, text() holds the consent link and detail() the
      // provider's words. For a server failure detail() is empty and the words are in text().
      EXPECT_EQ(f.detail().empty() ? f.text() : f.detail(),
                "consent_required \u2014 AADSTS65001: an administrator must approve");
      if (c.kind == Kind::administratorConsentRequired) {
        EXPECT_NE(f.text().find("redirect_uri=http%3A%2F%2Flocalhost"), std::string::npos) << f.text();
      }
    }
    local.thread.join();
    EXPECT_FALSE(accounts.hasSavedSignIn(who));
  }
}

TEST_F(OAuthMailAccountTest, AnOrdinaryRefusalOffersTryAgainUntilTheUserGivesUp) {
  OAuthMailAccount accounts(store, environment);
  CancellationToken cancel;
  // Runs once the refusal page has arrived. An ordinary refusal leaves signIn() waiting for
  // another try, so only the cancel ends it, and the failure is cancelled and not the provider's
  // error.
  browser.then = [&](testing::Browser& b) {
    EXPECT_NE(b.landing.body.find("Try again"), std::string::npos);
    EXPECT_NE(b.landing.body.find("The user declined"), std::string::npos);
    std::this_thread::sleep_for(100ms);
    cancel.cancel();
  };
  try {
    accounts.signIn(Provider::google, address("deny"), {}, cancel);
    FAIL() << "signed in";
  } catch (const MailOAuth::Failure& f) {
    EXPECT_EQ(f.kind(), Kind::cancelled);
  }
}

TEST_F(OAuthMailAccountTest, ClosingThePageOrWaitingTooLongEndsTheSignIn) {
  // The user closes the sign-in on the page instead of signing in.
  environment.openBrowser = [&](const std::string& url) {
    std::string nowhere = url;  // learns the receiver, signs in nowhere
    // "/authorize" has 10 characters. Only the path changes; the query, which carries the
    // receiver's address, stays as it is, so the browser can still reach /close.
    nowhere.replace(nowhere.find("/authorize"), 10, "/nowhere");
    browser.open(nowhere);
  };
  browser.then = [](testing::Browser& b) { testing::httpGet(b.redirectURI + "/close"); };
  {
    OAuthMailAccount accounts(store, environment);
    try {
      accounts.signIn(Provider::google, std::nullopt);
      FAIL();
    } catch (const MailOAuth::Failure& f) {
      EXPECT_EQ(f.kind(), Kind::cancelled);
    }
  }
  browser.thread.join();

  // A browser that does nothing leaves the 0.3 second limit as the only way out. That is a server
  // failure with the text "timed out", whereas closing the page counts as cancelled.
  environment.openBrowser = [](const std::string&) {};
  environment.signInTimeout = 0.3;
  OAuthMailAccount accounts(store, environment);
  try {
    accounts.signIn(Provider::google, std::nullopt);
    FAIL();
  } catch (const MailOAuth::Failure& f) {
    EXPECT_EQ(f.kind(), Kind::server);
    EXPECT_EQ(f.text(), "timed out");
  }
}

TEST_F(OAuthMailAccountTest, WithoutAClientIDNothingListens) {
  environment.clientID = [](Provider p) {
    return p == Provider::google ? std::optional<std::string>("id") : std::nullopt;
  };
  OAuthMailAccount accounts(store, environment);
  EXPECT_EQ(accounts.available(), std::vector<Provider>{Provider::google});
  try {
    accounts.signIn(Provider::microsoft);
    FAIL();
  } catch (const MailOAuth::Failure& f) {
    EXPECT_EQ(f.kind(), Kind::notConfigured);
  }
  // The missing client ID is noticed before the browser is asked to open anything.
  EXPECT_FALSE(browser.opened);
}

TEST_F(OAuthMailAccountTest, ExpiringTokensAreRefreshedAndFiledUnderEveryKnownForm) {
  OAuthMailAccount accounts(store, environment);
  const std::string primary = address("primary", "gmail.com");
  // Stands for an address the user typed that differs from the one the provider reports.
  const std::string typed = address("typed");
  Tokens signedIn = accounts.signIn(Provider::google, primary);
  browser.thread.join();
  accounts.alsoFile(primary, typed);
  accounts.alsoFile(primary, "");  // nothing
  ASSERT_EQ(accounts.load(typed, false), signedIn);

  // Tokens that expire in two minutes are used unchanged.
  Tokens soon = signedIn;
  // 120 seconds is beyond the one-minute margin, so the stored access token is handed out without
  // a refresh.
  soon.expiresAt = Date::now().addingSeconds(120);
  accounts.file(soon, typed);
  EXPECT_EQ(accounts.credentials(typed, false).method().secret, signedIn.accessToken);

  // In 30 seconds: refreshed, and the new set replaces the asked form and the primary one.
  soon.expiresAt = Date::now().addingSeconds(30);
  accounts.file(soon, typed);
  // Only the typed form holds the set with 30 seconds left. After the refresh both forms hold the
  // new token, because the email in the set leads from the typed form to the primary one.
  std::string renewed = accounts.credentials(typed, false).method().secret;
  EXPECT_NE(renewed, signedIn.accessToken);
  EXPECT_EQ(accounts.load(typed, false)->accessToken, renewed);
  EXPECT_EQ(accounts.load(primary, false)->accessToken, renewed);
  EXPECT_FALSE(accounts.load(typed, false)->isExpired());

  // A refused refresh leaves the stored set as it was.
  Tokens revoked = *accounts.load(typed, false);
  revoked.refreshToken = "revoked";
  revoked.expiresAt = Date::now();
  accounts.file(revoked, typed);
  try {
    accounts.credentials(typed, false);
    FAIL();
  } catch (const MailOAuth::Failure& f) {
    EXPECT_EQ(f.kind(), Kind::signInExpired);
    // The failure names the primary address although the typed one was asked for, since the
    // address comes from the set.
    EXPECT_EQ(f.address(), primary);
  }
  // Nothing is deleted or overwritten when a refresh is refused.
  EXPECT_EQ(accounts.load(typed, false), revoked);
}

TEST_F(OAuthMailAccountTest, FormsAreFiledAndForgottenAsTheirLinkAllows) {
  OAuthMailAccount accounts(store, environment);
  const std::string primary = address("p");
  const std::string copy = address("c");
  Tokens t;
  t.provider = Provider::google;
  t.accessToken = "a";
  t.refreshToken = "r";
  t.expiresAt = Date::now().addingSeconds(3600);
  // The email is the link between the forms: a copy filed under another address still names the
  // primary one.
  t.email = primary;

  // Differing in case only is the same form.
  accounts.file(t, primary);
  std::string upper = primary;
  // toupper() is undefined for negative values, so the character is made unsigned first.
  for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  accounts.alsoFile(primary, upper);
  EXPECT_FALSE(accounts.hasSavedSignIn(upper));
  EXPECT_FALSE(accounts.hasSavedSignIn(""));

  // Under the primary form only the primary item goes; under a copy both go.
  accounts.alsoFile(primary, copy);
  // The link runs only from copy to primary. Signing out the primary form cannot find the copy,
  // while signing out the copy finds both.
  accounts.signOutEverywhere(primary);
  EXPECT_FALSE(accounts.hasSavedSignIn(primary));
  EXPECT_TRUE(accounts.hasSavedSignIn(copy));
  // The primary item was just removed, so it is filed again for the second half.
  accounts.file(t, primary);
  accounts.signOutEverywhere(copy);
  EXPECT_FALSE(accounts.hasSavedSignIn(copy));
  EXPECT_FALSE(accounts.hasSavedSignIn(primary));

  try {
    accounts.credentials(primary, true);
    FAIL();
  } catch (const MailOAuth::Failure& f) {
    // With no stored set left there is nothing to refresh, so the failure is noRefreshToken.
    EXPECT_EQ(f.kind(), Kind::noRefreshToken);
  }
}

TEST_F(OAuthMailAccountTest, AccountCredentialsComeFromTheStoreAndAreForgotten) {
  OAuthMailAccount accounts(store, environment);
  AccountCredentials credentials(store, accounts);
  const std::string user = address("imap-user");
  const std::string host = "imap.vellumbox-test.example";

  // With neither a password nor a sign-in on file, asking for credentials throws.
  EXPECT_THROW(credentials.credentials(host, user, false), CredentialsError);
  ASSERT_TRUE(credentials.savePassword("pa55", host, user, false, false));
  IMAPCredentials login = credentials.credentials(host, user, false);
  EXPECT_EQ(login.method().kind, IMAPCredentials::Method::Kind::login);
  EXPECT_EQ(login.method().secret, "pa55");

  Tokens t;
  t.provider = Provider::microsoft;
  t.accessToken = "oauth-access";
  t.refreshToken = "r";
  t.expiresAt = Date::now().addingSeconds(3600);
  accounts.file(t, user);
  // A filed sign-in wins over the password, which is still in the store.
  EXPECT_EQ(credentials.credentials(host, user, false).method().kind, IMAPCredentials::Method::Kind::xoauth2);

  credentials.forget(std::nullopt, std::nullopt);  // an imported account: nothing to delete
  EXPECT_TRUE(store.exists(host, user));
  credentials.forget(std::nullopt, user);  // no host: the password stays, the sign-in goes
  EXPECT_TRUE(store.exists(host, user));
  EXPECT_FALSE(accounts.hasSavedSignIn(user));
  // This also removes the test password. It is filed under the IMAP host, and TearDown() clears
  // only the sign-in items.
  credentials.forget(host, user);
  EXPECT_FALSE(store.exists(host, user));
}

}  // namespace
}  // namespace vb
