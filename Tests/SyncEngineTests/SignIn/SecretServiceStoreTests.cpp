/*
 * Stores, reads, replaces and deletes passwords through the Secret Service store and compares the
 * answers with keyrings on separate session buses. Where the store's own word would not be enough,
 * a command-line client asks the same bus, so a mistake made alike in writing and reading still
 * shows. Items are found by host and account, and generated account names keep a test's items
 * apart from others in the open keyring. The two tests that need a different bus do their work
 * only when an environment variable is set, and otherwise pass the bus address on to a helper.
 */
#include "SyncEngine/SignIn/SecretServiceStore.h"

#include <gtest/gtest.h>

#include "KeyringSupport.h"
#include "Support/RunCommand.h"

namespace vb {
namespace {

using testing::Keyrings;

class SecretServiceStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { VB_REQUIRE_KEYRINGS(keyrings); }

  // What secret-tool, an independent client of the same service, reads for the item.
  std::string readWithSecretTool(const std::string& bus, const std::string& host, const std::string& account,
                                 int* status = nullptr) {
    std::string out;
    // The attributes server, account and protocol must match what the store writes, or the lookup
    // finds nothing. The values stand in single quotes for the shell, so they must not hold one
    // themselves. A lookup that hangs is ended after ten seconds with a non-zero status.
    int rc = testing::runCommand("DBUS_SESSION_BUS_ADDRESS='" + bus + "' timeout 10 secret-tool lookup server '" +
                                     host + "' account '" + account + "' protocol imaps 2>/dev/null",
                                 &out);
    if (status) *status = rc;
    return out;
  }

  Keyrings keyrings;
};

TEST_F(SecretServiceStoreTest, StoresReadsReplacesAndDeletes) {
  SecretServiceStore store;
  const std::string account = testing::uniqueAccount("user");
  const std::string host = "imap.example.org";

  EXPECT_FALSE(store.exists(host, account));
  EXPECT_FALSE(store.password(host, account, false));

  // The ä takes two bytes in UTF-8, so equal text from both readers shows that a secret outside
  // ASCII passes unchanged.
  ASSERT_TRUE(store.save("first pässword", host, account, false, false));
  EXPECT_TRUE(store.exists(host, account));
  EXPECT_FALSE(store.isProtected(host, account));
  EXPECT_EQ(store.password(host, account, false), "first pässword");
  EXPECT_EQ(readWithSecretTool(keyrings.buses["open"], host, account), "first pässword");

  // Saving again under the same host and account must replace the secret: both readers have to
  // give the new text.
  ASSERT_TRUE(store.save("second", host, account, false, true));
  EXPECT_EQ(store.password(host, account, true), "second");
  EXPECT_EQ(readWithSecretTool(keyrings.buses["open"], host, account), "second");

  // An empty secret stores nothing and leaves the stored one alone.
  EXPECT_FALSE(store.save("", host, account, false, false));
  EXPECT_EQ(store.password(host, account, false), "second");

  store.remove(host, account);
  EXPECT_FALSE(store.exists(host, account));
  EXPECT_FALSE(store.password(host, account, true));
  // The text alone cannot tell a missing item from an empty secret, so the exit status is checked.
  // It starts at 0 so that only a failed lookup can satisfy the check.
  int status = 0;
  readWithSecretTool(keyrings.buses["open"], host, account, &status);
  EXPECT_NE(status, 0) << "secret-tool still finds the deleted item";
  store.remove(host, account);  // nothing there: no effect, no failure
}

TEST_F(SecretServiceStoreTest, ItemsDifferByHostAndAccount) {
  SecretServiceStore store;
  const std::string account = testing::uniqueAccount("same");
  // The second item differs from the first only in its host, the third only in its account. A
  // lookup or removal that ignored either one would hit the wrong item.
  ASSERT_TRUE(store.save("at-one", "one.example", account, false, false));
  ASSERT_TRUE(store.save("at-two", "two.example", account, false, false));
  ASSERT_TRUE(store.save("other-account", "one.example", account + ".x", false, false));
  EXPECT_EQ(store.password("one.example", account, false), "at-one");
  EXPECT_EQ(store.password("two.example", account, false), "at-two");
  store.remove("one.example", account);
  EXPECT_EQ(store.password("two.example", account, false), "at-two");
  EXPECT_EQ(store.password("one.example", account + ".x", false), "other-account");
  store.remove("two.example", account);
  store.remove("one.example", account + ".x");
}

TEST_F(SecretServiceStoreTest, AskingForProtectionWithoutBiometryStoresPlainly) {
  SecretServiceStore store;
  const std::string account = testing::uniqueAccount("bio");
  EXPECT_FALSE(store.biometricsAvailable());
  // The request for protection is dropped without failing the save, and isProtected reports how
  // the item was really stored.
  ASSERT_TRUE(store.save("guarded", "bio.example", account, true, false));
  EXPECT_FALSE(store.isProtected("bio.example", account));
  EXPECT_EQ(store.password("bio.example", account, false), "guarded");
  store.remove("bio.example", account);
}

TEST_F(SecretServiceStoreTest, SecretsThatAreNotTextReadAsAbsent) {
  const std::string account = testing::uniqueAccount("binary");
  // The shell's printf turns the octal escapes into the bytes FF FE, which cannot occur in UTF-8.
  // The item is written by secret-tool with the attributes the store looks for.
  ASSERT_EQ(testing::runCommand("printf '\\377\\376' | DBUS_SESSION_BUS_ADDRESS='" + keyrings.buses["open"] +
                                "' secret-tool store --label=binary server bin.example account '" + account +
                                "' protocol imaps"),
            0);
  SecretServiceStore store;
  // An existing item does not promise a readable password; callers have to handle both answers.
  EXPECT_TRUE(store.exists("bin.example", account));
  EXPECT_FALSE(store.password("bin.example", account, false));
  store.remove("bin.example", account);
}

// The locked keyring holds one item; reading it may only succeed by unlocking, which a
// read without prompts must never do. The keyring is still locked afterwards.
TEST_F(SecretServiceStoreTest, LockedKeyringReadsAsAbsentWithoutPrompting) {
  // Without the variable the test only starts the run on the locked bus and expects 0 from it; the
  // checks below belong to that run.
  if (!std::getenv(testing::kChildBusVariable)) {
    std::string output;
    EXPECT_EQ(testing::runOnBus(keyrings.buses["locked"], output), 0) << output;
    return;
  }
  SecretServiceStore store;
  EXPECT_TRUE(store.exists("locked.example", "alice"));
  EXPECT_FALSE(store.password("locked.example", "alice", false));
  // Neither replacing an item nor adding one may work while locked, and the failed save must leave
  // no item for bob behind.
  EXPECT_FALSE(store.save("replacement", "locked.example", "alice", false, false));
  EXPECT_FALSE(store.save("new", "locked.example", "bob", false, false));
  EXPECT_FALSE(store.exists("locked.example", "bob"));

  std::string out;
  // Asked last, after every call that might have unlocked the keyring, and put to the service
  // directly rather than through the store.
  testing::runCommand("DBUS_SESSION_BUS_ADDRESS='" + keyrings.buses["locked"] +
                          "' dbus-send --session --print-reply --dest=org.freedesktop.secrets "
                          "/org/freedesktop/secrets/collection/login org.freedesktop.DBus.Properties.Get "
                          "string:org.freedesktop.Secret.Collection string:Locked",
                      &out);
  EXPECT_NE(out.find("boolean true"), std::string::npos) << out;
}

// No Secret Service on the bus: nothing is stored anywhere else.
TEST_F(SecretServiceStoreTest, FailsWithoutFallbackWhenNoServiceAnswers) {
  if (!std::getenv(testing::kChildBusVariable)) {
    std::string output;
    // No socket exists at this path, so connecting to the bus fails.
    EXPECT_EQ(testing::runOnBus("unix:path=/nonexistent/vellumbox-bus", output), 0) << output;
    return;
  }
  SecretServiceStore store;
  // A missing service shows as false or an absent password, not as an exception, and password is
  // tried with both values of its last argument.
  EXPECT_FALSE(store.save("secret", "h.example", "a", false, true));
  EXPECT_FALSE(store.password("h.example", "a", true));
  EXPECT_FALSE(store.exists("h.example", "a"));
  store.remove("h.example", "a");
  EXPECT_FALSE(store.password("h.example", "a", false));
}

}  // namespace
}  // namespace vb
