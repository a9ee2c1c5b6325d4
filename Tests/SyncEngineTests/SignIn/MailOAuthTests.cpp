/*
 * Checks the OAuth client for Google and Microsoft mailboxes without contacting either. The first
 * tests need no server: they compare URLs, stored tokens, ID tokens and failure texts with fixed
 * values. Those on the fixture go through the real exchange with a fake server, where codeFor()
 * fetches a code from the authorisation URL, redeem() trades it for tokens and refresh() renews
 * them. The same verifier has to run through the first two steps, since the server compares it
 * with the challenge in the URL.
 */
#include "SyncEngine/SignIn/MailOAuth.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>

#include "Foundation/JSONCoding.h"
#include "Foundation/StrictBase64.h"
#include "SignInTestSupport.h"

namespace vb {
namespace {

using Provider = MailOAuth::Provider;
using Tokens = MailOAuth::Tokens;
using Kind = MailOAuth::Failure::Kind;

// The query items of a URL, in order.
std::vector<std::pair<std::string, std::string>> queryItems(const std::string& url) {
  std::vector<std::pair<std::string, std::string>> items;
  // Without a question mark find() gives npos, and npos + 1 wraps to 0, so the whole text is read
  // as the query.
  std::string query = url.substr(url.find('?') + 1);
  std::size_t start = 0;
  while (start <= query.size()) {
    std::size_t end = query.find('&', start);
    // For "a=1&b=2" the first round has end 3 and takes "a=1", then start is 4 and no & is left.
    // With end at npos, substr takes the rest, "b=2", and the loop must break because end + 1
    // would wrap to 0.
    std::string item = query.substr(start, end - start);
    std::size_t eq = item.find('=');
    // Values stay percent-encoded, so the tests can check the encoding itself.
    items.emplace_back(item.substr(0, eq), item.substr(eq + 1));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return items;
}

std::vector<std::string> names(const std::vector<std::pair<std::string, std::string>>& items) {
  std::vector<std::string> out;
  for (const auto& item : items) out.push_back(item.first);
  return out;
}

TEST(MailOAuth, RecognisesConsumerAddressesOnly) {
  struct Case {
    const char* address;
    std::optional<Provider> provider;
  } cases[] = {{"Someone@GMAIL.COM", Provider::google}, {"a@b@outlook.com", Provider::microsoft},
               {"hotmail.co.uk", Provider::microsoft},   {"", std::nullopt},
               {"@@", std::nullopt},                      {"boss@firm.ch", std::nullopt},
               {"x@live.de@", Provider::microsoft}};
  for (const auto& c : cases) EXPECT_EQ(MailOAuth::provider(c.address), c.provider) << c.address;
}

TEST(MailOAuth, VerifiersAreFreshAndChallengesAreS256) {
  std::string a = MailOAuth::verifier(), b = MailOAuth::verifier();
  EXPECT_NE(a, b);
  for (const auto& v : {a, b}) {
    // 86 characters is the length of 64 bytes in Base64 without padding: 63 bytes make 84
    // characters and the last byte makes 2. The alphabet checked below is the URL-safe one, and
    // the length lies within the 43 to 128 that PKCE allows.
    EXPECT_EQ(v.size(), 86u);
    EXPECT_EQ(v.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"), std::string::npos);
  }
  // RFC 7636, appendix B.
  EXPECT_EQ(MailOAuth::challenge("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk"),
            "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM");
}

TEST(MailOAuth, AuthorisationURLsCarryTheirItemsInOrder) {
  MailOAuth google(Provider::google, "client id");
  auto g = queryItems(google.authorisationURL("http://127.0.0.1:5000", "st", "ver", std::string("me@gmail.com")));
  EXPECT_EQ(names(g), (std::vector<std::string>{"client_id", "redirect_uri", "response_type", "scope", "code_challenge",
                                                "code_challenge_method", "state", "login_hint", "access_type", "prompt"}));
  // Spaces must be written as %20, not as a plus. Google can leave out the refresh token when
  // consent is not asked for again, and redeem() refuses a set without one, so dropping "consent"
  // here could break repeated sign-ins.
  EXPECT_EQ(g.back().second, "select_account%20consent");
  EXPECT_EQ(g[0].second, "client%20id");
  EXPECT_EQ(g[1].second, "http%3A%2F%2F127.0.0.1%3A5000");

  MailOAuth microsoft(Provider::microsoft, "cid");
  auto m = queryItems(microsoft.authorisationURL("http://127.0.0.1:1", "s", "v", std::string("no-at-sign")));
  EXPECT_EQ(names(m).back(), "prompt");
  EXPECT_EQ(m.back().second, "select_account");
  // Item 3 is the scope. Microsoft issues a refresh token only if offline_access is among the
  // scopes.
  EXPECT_EQ(m[3].second,
            "https%3A%2F%2Foutlook.office.com%2FIMAP.AccessAsUser.All%20offline_access%20openid%20email");
  for (const auto& [name, value] : m) EXPECT_EQ(value.find_first_of("+/: "), std::string::npos) << name;

  // Only Microsoft has an administrator consent page, so Google gives an empty optional.
  EXPECT_FALSE(google.administratorConsentURL("http://localhost"));
  auto consent = microsoft.administratorConsentURL("http://localhost");
  ASSERT_TRUE(consent);
  EXPECT_EQ(consent->rfind("https://login.microsoftonline.com/organizations/v2.0/adminconsent?client_id=cid&scope=", 0),
            0u);
  EXPECT_NE(consent->find("&redirect_uri=http%3A%2F%2Flocalhost"), std::string::npos);
}

TEST(MailOAuth, AdministratorConsentIsRecognisedInErrorTexts) {
  // The markers are found anywhere in the text and in either case. The bare word "consent" is not
  // enough, as the second loop shows.
  for (const char* text : {"AADSTS65001: The user or administrator has not consented", "x aadsts90094 y",
                           "Admin_Consent needed", "consent_required"})
    EXPECT_TRUE(MailOAuth::needsAdministratorConsent(text)) << text;
  for (const char* text : {"access_denied", "consent", ""}) EXPECT_FALSE(MailOAuth::needsAdministratorConsent(text));
}

TEST(MailOAuthTokens, ExpireOneMinuteEarlyAndKnowPersonalAccounts) {
  Date now = Date::now();
  Tokens t;
  // With a margin of 60 seconds, 59 seconds left count as expired and 61 do not. The margin keeps
  // a token from running out between the check and its use.
  t.expiresAt = now.addingSeconds(59);
  EXPECT_TRUE(t.isExpired(now));
  t.expiresAt = now.addingSeconds(61);
  EXPECT_FALSE(t.isExpired(now));

  t.provider = Provider::microsoft;
  t.tenantID = "9188040D-6C67-4C5B-B112-36A304B66DAD";
  EXPECT_TRUE(t.isPersonalMicrosoftAccount());
  t.tenantID = "another";
  EXPECT_FALSE(t.isPersonalMicrosoftAccount());
  // The tenant alone does not decide: the same identifier under Google is not a personal Microsoft
  // account.
  t.provider = Provider::google;
  t.tenantID = std::string(Tokens::personalMicrosoftTenant);
  EXPECT_FALSE(t.isPersonalMicrosoftAccount());
}

TEST(MailOAuthTokens, StoredJSONRoundTripsWithReferenceDates) {
  Tokens t;
  t.provider = Provider::microsoft;
  t.accessToken = "a/b";
  t.refreshToken = "r";
  // The time is stored as seconds since the reference date, not since 1970. A quarter is exact in
  // binary, so the value can be compared for equality after the round trip.
  t.expiresAt = Date::fromReferenceDate(789012345.25);
  t.email = "me@outlook.com";
  std::string text = t.json();
  // Slashes are written escaped, and an absent optional such as tenantID is left out of the text
  // altogether.
  EXPECT_NE(text.find(R"("accessToken":"a\/b")"), std::string::npos) << text;
  EXPECT_NE(text.find(R"("expiresAt":789012345.25)"), std::string::npos) << text;
  EXPECT_EQ(text.find("tenantID"), std::string::npos);
  EXPECT_EQ(Tokens::fromJSON(text), t);

  // A null and a missing key both mean absent, and unknown keys are ignored. The stored 1 becomes
  // 1 + referenceDateOffset when counted from 1970.
  auto minimal = Tokens::fromJSON(R"({"expiresAt":1,"provider":"google","accessToken":"x","email":null,"extra":[1]})");
  ASSERT_TRUE(minimal);
  EXPECT_FALSE(minimal->refreshToken);
  EXPECT_FALSE(minimal->email);
  EXPECT_EQ(minimal->expiresAt.secondsSince1970, 1 + Date::referenceDateOffset);

  // One bad member spoils the whole set: an unknown or missing provider, a number or text of the
  // wrong type, even in the optional email. The result is empty and nothing is thrown.
  for (const char* bad : {R"({"provider":"yahoo","accessToken":"x","expiresAt":1})",
                          R"({"accessToken":"x","expiresAt":1})", R"({"provider":"google","accessToken":1,"expiresAt":1})",
                          R"({"provider":"google","accessToken":"x","expiresAt":"1"})",
                          R"({"provider":"google","accessToken":"x","expiresAt":1,"email":7})", "[]", "not json", ""})
    EXPECT_FALSE(Tokens::fromJSON(bad)) << bad;
}

// Builds a token of two or three dot-separated pieces: header, claims and, if asked for, a
// placeholder for the signature.
std::string idToken(const nlohmann::json& claims, bool signature = true) {
  auto part = [](const std::string& text) {
    std::string b = strictbase64::encode(text);
    for (char& c : b) c = c == '+' ? '-' : c == '/' ? '_' : c;
    // Token pieces use URL-safe Base64 without padding. find_last_not_of gives the last real
    // character, so "YQ==" is cut to "YQ".
    b.erase(b.find_last_not_of('=') + 1);
    return b;
  };
  return part(R"({"alg":"none"})") + "." + part(claims.dump()) + (signature ? ".sig" : "");
}

TEST(MailOAuth, IDTokensGiveTheAddress) {
  EXPECT_EQ(MailOAuth::address(idToken({{"email", "a@x.org"}}, false)), "a@x.org");
  // An email claim without an @ is passed over in favour of preferred_username or upn. A claim
  // that is not a string, a missing claims piece or one that cannot be decoded gives no address.
  EXPECT_EQ(MailOAuth::address(idToken({{"email", "no-at"}, {"preferred_username", "p@x.org"}})), "p@x.org");
  EXPECT_EQ(MailOAuth::address(idToken({{"email", "no-at"}, {"upn", "u@x.org"}})), "u@x.org");
  EXPECT_FALSE(MailOAuth::address(idToken({{"email", 5}})));
  EXPECT_FALSE(MailOAuth::address(std::string("onlyonepiece")));
  EXPECT_FALSE(MailOAuth::address(std::string("a.!!!.c")));
  EXPECT_FALSE(MailOAuth::address(std::nullopt));
}

TEST(MailOAuth, FailureMessagesNameTheProviderButNeverTheDetail) {
  // what() is the text for the user and leaves out the provider's own words; those are read
  // through detail().
  auto expired = MailOAuth::Failure::signInExpired(Provider::microsoft, "", "invalid_grant \u2014 secret words");
  EXPECT_NE(std::string(expired.what()).find("for Microsoft 365 / Outlook.com has stopped"), std::string::npos);
  EXPECT_EQ(std::string(expired.what()).find("secret words"), std::string::npos);
  EXPECT_EQ(std::string(MailOAuth::Failure::notConfigured(Provider::google).what()),
            "No Google client ID is configured in this build, so Gmail sign-in is unavailable.");
}

// The token endpoint of the fake server; the user-information endpoint too for Google.
class MailOAuthServerTest : public ::testing::Test {
 protected:
  // A fatal failure in SetUp() makes the framework skip the test body, so no test runs against a
  // server that is not there.
  void SetUp() override { ASSERT_TRUE(server.running()) << "the fake OAuth server did not start"; }
  // The token path can be changed to make the fake server send another kind of reply.
  MailOAuth client(Provider provider, const std::string& tokenPath = "/token") {
    MailOAuth::Endpoints e{server.base() + "/authorize", server.base() + tokenPath, server.base() + "/userinfo",
                           std::nullopt};
    return MailOAuth(provider, testing::FakeOAuthServer::clientID, e);
  }
  // Plays the browser: the authorisation page redirects with a code for the hint.
  std::string codeFor(const MailOAuth& oauth, const std::string& verifier, const std::string& hint) {
    // Nothing has to listen on port 9: the redirect is not followed, and the code is read from its
    // Location header.
    auto reply = testing::httpGet(oauth.authorisationURL("http://127.0.0.1:9", "st", verifier, hint));
    EXPECT_EQ(reply.status, 302) << reply.body;
    auto items = queryItems(reply.location);
    for (const auto& [name, value] : items)
      if (name == "code") return value;
    // ADD_FAILURE() does not end the function, so an empty code is returned and the caller goes on
    // with it.
    ADD_FAILURE() << reply.location;
    return {};
  }
  testing::FakeOAuthServer server;
};

TEST_F(MailOAuthServerTest, RedeemsOnceAndRefreshes) {
  MailOAuth oauth = client(Provider::google);
  std::string verifier = MailOAuth::verifier();
  std::string code = codeFor(oauth, verifier, "user@gmail.com");
  Tokens tokens = oauth.redeem(code, verifier, "http://127.0.0.1:9");
  EXPECT_EQ(tokens.email, "user@gmail.com");
  EXPECT_TRUE(tokens.refreshToken);
  // The fake server grants an hour; 30 seconds of slack allow for a slow machine.
  EXPECT_NEAR(tokens.expiresAt.secondsSince(Date::now()), 3600, 30);
  EXPECT_EQ(tokens.tenantID, "0f0e0d0c-tenant-of-an-organisation");

  // Codes are single-use.
  try {
    oauth.redeem(code, verifier, "http://127.0.0.1:9");
    FAIL() << "a used code was redeemed again";
  } catch (const MailOAuth::Failure& f) {
    // The same invalid_grant is a server failure when a code is redeemed but signInExpired when a
    // token is refreshed, because only then is there an old sign-in to renew.
    EXPECT_EQ(f.kind(), Kind::server);
    EXPECT_EQ(f.text().rfind("invalid_grant \u2014 ", 0), 0u);
  }

  Tokens renewed = oauth.refresh(tokens);
  EXPECT_NE(renewed.accessToken, tokens.accessToken);
  EXPECT_EQ(renewed.refreshToken, tokens.refreshToken) << "a reply without a refresh token keeps the old one";
  EXPECT_EQ(renewed.email, tokens.email);

  // For this address the server issues a new refresh token on renewal, and that one has to replace
  // the old one.
  std::string rotating = codeFor(oauth, verifier, "rotate@gmail.com");
  Tokens r = oauth.redeem(rotating, verifier, "http://127.0.0.1:9");
  EXPECT_NE(oauth.refresh(r).refreshToken, r.refreshToken);
}

TEST_F(MailOAuthServerTest, RedemptionChecksTheVerifierAndKeepsOnlyRefreshableSets) {
  MailOAuth oauth = client(Provider::microsoft);
  std::string verifier = MailOAuth::verifier();
  std::string code = codeFor(oauth, verifier, "user@example.org");
  try {
    // A fresh verifier cannot match the challenge sent with the authorisation URL.
    oauth.redeem(code, MailOAuth::verifier(), "http://127.0.0.1:9");
    FAIL() << "a wrong verifier was accepted";
  } catch (const MailOAuth::Failure& f) {
    EXPECT_EQ(f.text(), "invalid_grant \u2014 PKCE verification failed");
  }
  std::string bare = codeFor(oauth, verifier, "norefresh@example.org");
  try {
    oauth.redeem(bare, verifier, "http://127.0.0.1:9");
    FAIL() << "a set without a refresh token was accepted";
  } catch (const MailOAuth::Failure& f) {
    // Without a refresh token the sign-in would end with its first access token, so the set is
    // refused at once.
    EXPECT_EQ(f.kind(), Kind::noRefreshToken);
  }
}

TEST_F(MailOAuthServerTest, RefreshFailuresAreTyped) {
  Tokens stale;
  stale.provider = Provider::google;
  stale.accessToken = "old";
  stale.refreshToken = "never-issued";
  stale.email = "who@gmail.com";
  try {
    client(Provider::google).refresh(stale);
    FAIL();
  } catch (const MailOAuth::Failure& f) {
    EXPECT_EQ(f.kind(), Kind::signInExpired);
    // The address in the failure comes from the stale set's email, so the user can be told which
    // mailbox needs a new sign-in.
    EXPECT_EQ(f.address(), "who@gmail.com");
    EXPECT_EQ(f.detail(), "invalid_grant \u2014 Token has been expired or revoked.");
  }
  try {
    // These two replies fail differently: the first as a server failure with a fixed text, the
    // second as a DecodingError. Callers have to be ready for both types.
    client(Provider::google, "/token-array").refresh(stale);
    FAIL();
  } catch (const MailOAuth::Failure& f) {
    EXPECT_EQ(f.kind(), Kind::server);
    EXPECT_EQ(f.text(), "unreadable reply");
  }
  EXPECT_THROW(client(Provider::google, "/token-html").refresh(stale), DecodingError);

  // Without a refresh token nothing is sent: the endpoint does not even exist.
  Tokens bare = stale;
  bare.refreshToken.reset();
  MailOAuth nowhere(Provider::google, "c", MailOAuth::Endpoints{"http://127.0.0.1:1/a", "http://127.0.0.1:1/t", {}, {}});
  try {
    nowhere.refresh(bare);
    FAIL();
  } catch (const MailOAuth::Failure& f) {
    EXPECT_EQ(f.kind(), Kind::noRefreshToken);
  }
  // Nothing answers on port 1, so trying to send ends in TransportError. Getting noRefreshToken
  // above therefore shows that the check comes before the network.
  EXPECT_THROW(nowhere.refresh(stale), MailOAuth::TransportError);
}

TEST_F(MailOAuthServerTest, UserInformationFillsAMissingAddress) {
  MailOAuth oauth = client(Provider::google);
  std::string verifier = MailOAuth::verifier();
  Tokens tokens = oauth.redeem(codeFor(oauth, verifier, "info@gmail.com"), verifier, "http://127.0.0.1:9");
  EXPECT_EQ(oauth.userInfoAddress(tokens.accessToken), "info@gmail.com");
  // A token the endpoint does not know gives no address and does not throw.
  EXPECT_FALSE(oauth.userInfoAddress("unknown-token"));
  // Microsoft has no user-information endpoint: no request, no address.
  EXPECT_FALSE(MailOAuth(Provider::microsoft, "c").userInfoAddress(tokens.accessToken));
}

}  // namespace
}  // namespace vb
