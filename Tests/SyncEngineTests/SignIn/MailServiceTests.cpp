/*
 * Checks MailService, a choice of how to reach a mailbox: a provider's sign-in, a password profile
 * or manual entry. Identity, hashing and the displayed texts are compared with fixed values.
 * Detection from an address and the full list also depend on which client identifiers are set, so
 * those tests hold a ClientIDs guard while they run. The guard changes the environment of the
 * whole process, so such tests must not overlap with others in the same process.
 */
#include "SyncEngine/SignIn/MailService.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <unordered_set>

namespace vb {
namespace {

using Provider = MailOAuth::Provider;

// Sets or clears the providers' client identifiers for one test and restores the
// environment afterwards, so tests do not depend on the machine's settings.
class ClientIDs {
 public:
  // The old values are saved before either variable is changed. A false argument really clears the
  // variable, even if the machine has it set.
  ClientIDs(bool google, bool microsoft) {
    for (const char* name : {kGoogle, kMicrosoft})
      if (const char* value = std::getenv(name)) saved_.emplace_back(name, value);
    set(kGoogle, google);
    set(kMicrosoft, microsoft);
  }
  ~ClientIDs() {
    ::unsetenv(kGoogle);
    ::unsetenv(kMicrosoft);
    // Only variables that existed were saved. Both are cleared first, so one that was unset before
    // the test ends up unset again.
    for (const auto& [name, value] : saved_) ::setenv(name.c_str(), value.c_str(), 1);
  }

 private:
  static constexpr const char* kGoogle = "VELLUMBOX_GOOGLE_CLIENT_ID";
  static constexpr const char* kMicrosoft = "VELLUMBOX_MICROSOFT_CLIENT_ID";
  static void set(const char* name, bool on) {
    if (on)
      ::setenv(name, "test-client", 1);
    else
      ::unsetenv(name);
  }
  // Holds copies, because the text getenv() points to may change with the next setenv().
  std::vector<std::pair<std::string, std::string>> saved_;
};

std::vector<std::string> ids(const std::vector<MailService>& services) {
  std::vector<std::string> out;
  for (const auto& service : services) out.push_back(service.id());
  return out;
}

TEST(MailService, PropertiesOfEachKindOfChoice) {
  MailService google(Provider::google);
  EXPECT_EQ(google.id(), "oauth:google");
  EXPECT_EQ(google.name().text(), "Gmail");
  EXPECT_EQ(google.summary().text(), "Sign in on Google's own page. No password is entered here.");
  EXPECT_EQ(google.symbol(), "person.badge.key");
  EXPECT_EQ(google.server(), (std::pair<std::string, std::uint16_t>{"imap.gmail.com", 993}));
  EXPECT_EQ(MailService(Provider::microsoft).id(), "oauth:microsoft");

  // The optional from matching() is dereferenced unchecked, so the address must belong to a known
  // profile.
  auto bluewin = MailService(*MailProviderProfile::matching("a@bluewin.ch"));
  EXPECT_EQ(bluewin.id(), "profile:Bluewin");
  EXPECT_EQ(bluewin.symbol(), "key");
  EXPECT_EQ(bluewin.summary().text(), "Your ordinary mailbox password. The server is filled in below.");
  EXPECT_EQ(MailService(*MailProviderProfile::matching("a@icloud.com")).symbol(), "key.horizontal");

  auto proton = MailService(*MailProviderProfile::matching("a@proton.me"));
  EXPECT_FALSE(proton.server()) << "a profile without a host has no preset server";
  EXPECT_EQ(proton.summary().text(),
            "Reached only through the program Proton Mail provides for it, running on this computer.");

  auto manual = MailService::manual();
  EXPECT_EQ(manual.id(), "manual");
  EXPECT_EQ(manual.name().text(), "Another provider");
  EXPECT_EQ(manual.symbol(), "server.rack");
  EXPECT_FALSE(manual.server());
  EXPECT_TRUE(manual.isManual());
  EXPECT_FALSE(manual.oauthProvider());
  EXPECT_FALSE(manual.profile());
}

TEST(MailService, EqualChoicesHashAlike) {
  auto yahoo = *MailProviderProfile::matching("a@yahoo.com");
  std::unordered_set<MailService> set{MailService(yahoo), MailService(yahoo), MailService(Provider::google),
                                      MailService::manual(), MailService::manual()};
  // Five entries leave three, as the two Yahoo and the two manual choices collapse. Signing in
  // with Google and the Gmail password profile stay different choices.
  EXPECT_EQ(set.size(), 3u);
  EXPECT_EQ(MailService(yahoo), MailService(yahoo));
  EXPECT_NE(MailService(Provider::google), MailService(*MailProviderProfile::matching("a@gmail.com")));
}

TEST(MailService, RecognisesTheServiceFromAnAddress) {
  {
    ClientIDs none(false, false);
    EXPECT_FALSE(MailService::detected("no-at-sign.example"));
    EXPECT_EQ(MailService::detected("a@hotmail.com"), MailService(Provider::microsoft))
        << "a consumer address without a profile falls back to its sign-in, configured or not";
    // Without a client identifier Gmail is recognised as its password profile; with one, as below,
    // the sign-in wins.
    EXPECT_EQ(MailService::detected("a@gmail.com")->id(), "profile:Gmail");
    EXPECT_FALSE(MailService::detected("a@firm.example"));
  }
  // The first guard is gone by now, so this one saves the machine's own values.
  ClientIDs google(true, false);
  EXPECT_EQ(MailService::detected("A@GMail.com"), MailService(Provider::google));
}

TEST(MailService, TheListOffersConfiguredSignInsFirstAndDropsTheProfilesTheyCover) {
  {
    ClientIDs none(false, false);
    EXPECT_EQ(ids(MailService::all()), (std::vector<std::string>{"profile:iCloud", "profile:Gmail", "profile:Yahoo",
                                                                 "profile:Bluewin", "profile:Infomaniak",
                                                                 "profile:Proton Mail", "manual"}));
  }
  ClientIDs both(true, true);
  // Both sign-ins come first and the Gmail profile goes, so seven entries become eight: 7 + 2 - 1.
  // No profile in the list belongs to Microsoft, so nothing else is dropped.
  EXPECT_EQ(ids(MailService::all()),
            (std::vector<std::string>{"oauth:google", "oauth:microsoft", "profile:iCloud", "profile:Yahoo",
                                      "profile:Bluewin", "profile:Infomaniak", "profile:Proton Mail", "manual"}));
}

}  // namespace
}  // namespace vb
