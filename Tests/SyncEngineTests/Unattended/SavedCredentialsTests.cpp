/*
 * Tests how SavedCredentials picks a secret for an account, or names the reason why it has none.
 * One in-memory Keyring serves as both the password keyring and the OAuth store, and each case
 * fills it afresh, asks for credentials without the user and compares the secret or the failure
 * kind. The keyring also logs the mayAsk flag of its reads, so the test can prove that no case
 * would have prompted anyone.
 */
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

#include "SyncEngine/Unattended/SavedCredentials.h"

namespace vb {
namespace {

// The keyring and the OAuth store are the secret store's; these stand-ins hold a few items
// in memory and say whether an item may be read without the user.
class Keyring final : public PasswordKeyring, public OAuthSignIns {
 public:
  struct Item {
    std::string secret;
    // When false, password() gives the secret only to a caller that may ask the user.
    bool readableUnattended = true;
    bool isProtected = false;
  };
  std::map<std::pair<std::string, std::string>, Item> items;
  std::vector<bool> asked;  // every mayAsk seen

  bool exists(const std::string& host, const std::string& account) override { return items.count({host, account}) > 0; }
  bool isProtected(const std::string& host, const std::string& account) override {
    auto it = items.find({host, account});
    return it != items.end() && it->second.isProtected;
  }
  // A locked item and a missing one both give nullopt here, so a caller needs exists() to tell
  // them apart. The flag is logged first, so failed reads count too.
  std::optional<std::string> password(const std::string& host, const std::string& account, bool mayAsk) override {
    asked.push_back(mayAsk);
    auto it = items.find({host, account});
    if (it == items.end() || (!mayAsk && !it->second.readableUnattended)) return std::nullopt;
    return it->second.secret;
  }
  std::string protectionName() const override { return "a fingerprint"; }

  // A type of its own, so that isMissingRefreshToken can tell this error from a revoked sign-in by
  // dynamic_cast.
  struct NoRefreshToken : std::runtime_error {
    NoRefreshToken() : std::runtime_error("no refresh token") {}
  };
  // Reads through password(), so a locked token item counts as having no tokens and the flag is
  // logged here as well.
  bool hasTokens(const std::string& address, bool mayAsk) override {
    return password(tokenHost, address, mayAsk).has_value();
  }
  // A stored "t1" becomes the access token "access-t1", while the stored text "revoked" acts as a
  // sign-in that the provider has withdrawn.
  IMAPCredentials credentials(const std::string& address, bool mayAsk) override {
    auto tokens = password(tokenHost, address, mayAsk);
    if (!tokens) throw NoRefreshToken();
    if (*tokens == "revoked") throw std::runtime_error("invalid_grant: the sign-in was revoked");
    return IMAPCredentials(address, IMAPCredentials::Method::xoauth2("access-" + *tokens),
                           IMAPCredentials::AccountKind::unknown);
  }
  bool isMissingRefreshToken(const std::exception& error) const override {
    return dynamic_cast<const NoRefreshToken*>(&error) != nullptr;
  }
};

TEST(SavedCredentials, EachWayOfHavingOrLackingASecretGivesItsAnswer) {
  using Failure = ScheduledCollectionFailure::Kind;
  struct Case {
    const char* what;
    std::map<std::pair<std::string, std::string>, Keyring::Item> items;
    std::optional<std::string> secret;  // the credentials' secret, or
    std::optional<Failure> failure;     // the failure, or neither: another error passed on
  };
  const std::string host = "imap.example.org", user = "anna@example.org";
  // Items are written as secret, readableUnattended, isProtected. The sealed password is readable
  // and still refused, so protection has to be checked separately. In the oauth case both secrets
  // exist and the token wins.
  const Case cases[] = {
      {"password", {{{host, user}, {"pw"}}}, "pw", std::nullopt},
      {"oauth", {{{"oauth.vellumbox", user}, {"t1"}}, {{host, user}, {"pw"}}}, "access-t1", std::nullopt},
      {"sealed password", {{{host, user}, {"pw", true, true}}}, std::nullopt, Failure::sealedPassword},
      {"locked password", {{{host, user}, {"pw", false}}}, std::nullopt, Failure::passwordUnreadable},
      {"no password", {}, std::nullopt, Failure::noPassword},
      {"locked token item", {{{"oauth.vellumbox", user}, {"t1", false}}}, std::nullopt, Failure::signInUnreadable},
      {"revoked sign-in", {{{"oauth.vellumbox", user}, {"revoked"}}}, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    Keyring keyring;
    keyring.items = c.items;
    SavedCredentials saved(keyring, keyring);
    SyncSettings settings;
    settings.host = host;
    settings.username = user;
    // Each branch also catches the wrong kind of result: credentials fail a case without a secret,
    // and a failure fails a case that has no kind.
    try {
      IMAPCredentials credentials = saved.credentials(settings, false);
      EXPECT_EQ(credentials.method().secret, c.secret) << c.what;
      EXPECT_EQ(credentials.username(), user) << c.what;
    } catch (const ScheduledCollectionFailure& e) {
      EXPECT_EQ(e.kind(), c.failure) << c.what;
    } catch (const std::exception& e) {
      EXPECT_FALSE(c.secret || c.failure) << c.what << ": " << e.what();
    }
    // Checks the logged flags, since a single true would mean that a scheduled run could have
    // stopped at a prompt.
    for (bool mayAsk : keyring.asked) EXPECT_FALSE(mayAsk) << c.what;
  }
  EXPECT_STREQ(ScheduledCollectionFailure::sealedPassword("a fingerprint").what(),
               "the password is sealed behind a fingerprint, which a scheduled run cannot unlock — save it without "
               "that to collect automatically");
}

}  // namespace
}  // namespace vb
