#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

#include "Foundation/DER.h"
#include "Foundation/StrictBase64.h"
#include "Compliance/Journal/Timestamp.h"
#include "JournalTestSupport.h"
#include "Foundation/SHA256.h"

namespace vb {
namespace {

using testing::readText;
using testing::runCommand;
using testing::ScratchFolder;
using testing::writeText;

Bytes digestOf(std::string_view text) {
  auto d = sha256(text);
  return Bytes(reinterpret_cast<const char*>(d.data()), d.size());
}

const Bytes nonce = Bytes("\x01\x02\x03\x04\x05\x06\x07\x08", 8);

TEST(TimestampRequestTests, RequestBytes) {
  Bytes digest(32, '\x11');
  Bytes request = TimestampAuthority::request(digest, nonce, true);
  ASSERT_EQ(request.size(), 69u);
  EXPECT_EQ(hexEncode(request), "3043" "020101" "3031300d060960864801650304020105000420" + hexEncode(digest) +
                                    "0208" + hexEncode(nonce) + "0101ff");

  Bytes highNonce = "\x80" + nonce.substr(1);
  Bytes withHighNonce = TimestampAuthority::request(digest, highNonce, true);
  EXPECT_EQ(withHighNonce.size(), 70u);
  EXPECT_NE(hexEncode(withHighNonce).find("020900" + hexEncode(highNonce)), std::string::npos);

  Bytes withoutCert = TimestampAuthority::request(digest, nonce, false);
  EXPECT_EQ(withoutCert.size(), 66u);
  EXPECT_EQ(hexEncode(withoutCert.substr(0, 2)), "3040");
}

TEST(TimestampRequestTests, OpenSSLReadsTheRequest) {
  ScratchFolder scratch("tsq");
  Bytes digest = digestOf("seal signature");
  writeText(scratch.path() / "q.tsq", TimestampAuthority::request(digest, nonce, true));
  std::string text;
  ASSERT_EQ(runCommand("openssl ts -query -in '" + (scratch.path() / "q.tsq").string() + "' -text 2>&1", &text), 0)
      << text;
  EXPECT_NE(text.find("Hash Algorithm: sha256"), std::string::npos) << text;
  EXPECT_NE(text.find("Nonce: 0x0102030405060708"), std::string::npos) << text;
  EXPECT_NE(text.find("Certificate required: yes"), std::string::npos) << text;
}

Bytes statusOnlyReply(int status, std::optional<std::string> text) {
  Bytes info = DER::integer(static_cast<std::uint64_t>(status));
  if (text) info += DER::sequence({DER::encode(0x0C, *text)});
  return DER::sequence({DER::sequence({info})});
}

TEST(TimestampReplyTests, RepliesThatAreNotTokens) {
  Bytes digest = digestOf("x");
  auto errorOf = [&](const Bytes& reply) -> std::optional<TimestampError> {
    try {
      TimestampAuthority::readReply(reply, digest, "http://tsa.test/", nonce);
    } catch (const TimestampError& e) {
      return e;
    }
    return std::nullopt;
  };
  auto refused = errorOf(statusOnlyReply(2, std::string("Bad \xFF" "request")));
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->kind(), TimestampError::Kind::rejected);
  EXPECT_EQ(refused->status(), 2u);
  EXPECT_EQ(refused->message().text(),
            "The time-stamping authority refused the request (status 2): Bad \xEF\xBF\xBDrequest");
  auto bare = errorOf(statusOnlyReply(3, std::nullopt));
  ASSERT_TRUE(bare);
  EXPECT_EQ(bare->message().text(), "The time-stamping authority refused the request (status 3).");

  struct Case {
    Bytes reply;
    const char* detail;
  };
  const Case cases[] = {
      {"garbage", "not a DER sequence"},
      {DER::octetString("x"), "not a DER sequence"},
      {DER::sequence({DER::integer(0)}), "no status"},
      {DER::sequence({}), "no status"},
      {DER::sequence({DER::sequence({})}), "unreadable status"},
      {statusOnlyReply(0, std::nullopt), "granted but no token"},
      {DER::sequence({DER::sequence({DER::integer(0)}), DER::sequence({DER::integer(1)})}), "no TSTInfo in the token"},
  };
  for (const auto& c : cases) {
    auto e = errorOf(c.reply);
    ASSERT_TRUE(e) << c.detail;
    EXPECT_EQ(e->kind(), TimestampError::Kind::malformed);
    EXPECT_EQ(e->message().text(), std::string("The authority's reply could not be read: ") + c.detail + ".");
  }
}

// ---- against the throw-away authority -------------------------------------------

class TimestampAuthorityTests : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = testing::servicesFolder("tsa");
    if (!folder_) {
      if (testing::inTestScript()) FAIL() << "the time-stamp authority of scripts/test is not running";
      GTEST_SKIP() << "no test time-stamp authority: run through scripts/test (Tests/Integration/start-tsa.sh)";
    }
    port_ = readText(*folder_ / "port");
  }
  std::string url(const std::string& path) const { return "http://127.0.0.1:" + port_ + path; }

  // A reply made by `openssl ts -reply` for our own request bytes.
  Bytes opensslReply(const Bytes& request) {
    ScratchFolder scratch("tsr");
    writeText(scratch.path() / "q.tsq", request);
    // A serial file of its own, so that this never races with the running server.
    std::string config = readText(*folder_ / "tsa.cnf");
    auto at = config.find("serial = $dir/serial");
    EXPECT_NE(at, std::string::npos);
    if (at != std::string::npos) config.replace(at, 20, "serial = " + (scratch.path() / "serial").string());
    writeText(scratch.path() / "serial", "01\n");
    writeText(scratch.path() / "tsa.cnf", config);
    std::string out;
    EXPECT_EQ(runCommand("openssl ts -reply -config '" + (scratch.path() / "tsa.cnf").string() + "' -queryfile '" +
                             (scratch.path() / "q.tsq").string() + "' -out '" + (scratch.path() / "r.tsr").string() +
                             "' 2>&1",
                         &out),
              0)
        << out;
    return readText(scratch.path() / "r.tsr");
  }

  std::optional<std::filesystem::path> folder_;
  std::string port_;
};

TEST_F(TimestampAuthorityTests, GrantedReplyGivesAVerifiableToken) {
  Bytes digest = digestOf("a seal signature");
  TimestampAuthority authority(url("/tsr"));
  authority.timeout = 10;
  TimestampToken token = authority.stampSynchronously(digest);
  EXPECT_EQ(token.authority, url("/tsr"));
  EXPECT_EQ(token.digest, hexEncode(digest));
  ASSERT_TRUE(token.generatedAt);
  EXPECT_LT(std::abs(token.generatedAt->secondsSince1970 - Date::now().secondsSince1970), 120);

  // The kept token verifies with the standard tool against the test CA.
  ScratchFolder scratch("token");
  writeText(scratch.path() / "token.der", *strictbase64::decode(token.token));
  std::string out;
  EXPECT_EQ(runCommand("openssl ts -verify -token_in -in '" + (scratch.path() / "token.der").string() + "' -digest " +
                           token.digest + " -CAfile '" + (*folder_ / "ca.crt").string() + "' -untrusted '" +
                           (*folder_ / "tsa.crt").string() + "' 2>&1",
                       &out),
            0)
      << out;
  EXPECT_NE(out.find("Verification: OK"), std::string::npos) << out;
}

TEST_F(TimestampAuthorityTests, RepliesAreCheckedAgainstTheRequest) {
  Bytes digest = digestOf("signature");
  Bytes reply = opensslReply(TimestampAuthority::request(digest, nonce, true));
  TimestampToken token = TimestampAuthority::readReply(reply, digest, "a", nonce);
  EXPECT_EQ(token.digest, hexEncode(digest));
  // The same nonce with a leading zero byte is the same number.
  EXPECT_NO_THROW(TimestampAuthority::readReply(reply, digest, "a", Bytes(1, '\0') + nonce));
  EXPECT_NO_THROW(TimestampAuthority::readReply(reply, digest, "a", std::nullopt));
  try {
    TimestampAuthority::readReply(reply, digestOf("another"), "a", Bytes(8, '\x7f'));
    FAIL();
  } catch (const TimestampError& e) {
    EXPECT_EQ(e.kind(), TimestampError::Kind::imprintMismatch);  // before the nonce is looked at
  }
  try {
    TimestampAuthority::readReply(reply, digest, "a", Bytes(8, '\x7f'));
    FAIL();
  } catch (const TimestampError& e) {
    EXPECT_EQ(e.kind(), TimestampError::Kind::nonceMismatch);
  }
  // Status 1 (granted with modifications) is read like a granted reply.
  std::string h = hexEncode(reply);
  auto at = h.find("3003020100");
  ASSERT_NE(at, std::string::npos);
  h.replace(at, 10, "3003020101");
  Bytes modified;
  ASSERT_TRUE(hexDecode(h, modified));
  EXPECT_EQ(TimestampAuthority::readReply(modified, digest, "a", nonce), token);
}

// A password typed into the address reaches the authority whole, whatever it holds, and
// the token names the address without it.
TEST_F(TimestampAuthorityTests, TypedPasswordsSignIn) {
  for (const std::string userInfo : {"stamper:s3cret%20pw", "stamper:Se,C/r@t:%zz"}) {
    TimestampAuthority authority("http://" + userInfo + "@127.0.0.1:" + port_ + "/auth");
    authority.timeout = 10;
    EXPECT_EQ(authority.url, url("/auth"));
    EXPECT_EQ(authority.stampSynchronously(digestOf("x")).authority, url("/auth")) << userInfo;
  }
}

TEST_F(TimestampAuthorityTests, FailingAuthorities) {
  Bytes digest = digestOf("x");
  struct Case {
    std::string url;
    double timeout;
    TimestampError::Kind kind;
    std::string message;  // a prefix of the message
  };
  const Case cases[] = {
      {url("/refuse"), 10, TimestampError::Kind::rejected,
       "The time-stamping authority refused the request (status 2): request refused for testing"},
      {url("/garbage"), 10, TimestampError::Kind::malformed,
       "The authority's reply could not be read: not a DER sequence."},
      {url("/slow"), 1, TimestampError::Kind::transport,
       "Could not reach the time-stamping authority: no reply within 1 seconds"},
      {url("/created"), 10, TimestampError::Kind::transport, "Could not reach the time-stamping authority: HTTP 201"},
      // A moved authority is followed to https only.
      {url("/redirect"), 10, TimestampError::Kind::transport,
       "Could not reach the time-stamping authority: redirected to " + url("/tsr") + ", which is not https"},
      {url("/auth"), 10, TimestampError::Kind::transport, "Could not reach the time-stamping authority: HTTP 401"},
      {url("/missing"), 10, TimestampError::Kind::transport, "Could not reach the time-stamping authority: HTTP 404"},
      {url("/huge"), 10, TimestampError::Kind::transport,
       "Could not reach the time-stamping authority: reply larger than"},
      {"http://127.0.0.1:1/tsr", 5, TimestampError::Kind::transport, "Could not reach the time-stamping authority: "},
      {"file:///etc/passwd", 5, TimestampError::Kind::transport, "Could not reach the time-stamping authority: "},
  };
  for (const auto& c : cases) {
    TimestampAuthority authority(c.url);
    authority.timeout = c.timeout;
    try {
      authority.stampSynchronously(digest);
      ADD_FAILURE() << c.url << " answered";
    } catch (const TimestampError& e) {
      EXPECT_EQ(e.kind(), c.kind) << c.url << ": " << e.what();
      EXPECT_EQ(e.message().text().rfind(c.message, 0), 0u) << c.url << ": " << e.what();
    }
  }

  // This server's https:// address meets a TLS handshake it cannot answer: failing there
  // shows that the redirect to https was taken.
  TimestampAuthority moved(url("/redirect-https"));
  moved.timeout = 10;
  try {
    moved.stampSynchronously(digest);
    ADD_FAILURE() << "answered";
  } catch (const TimestampError& e) {
    EXPECT_EQ(e.kind(), TimestampError::Kind::transport) << e.what();
    EXPECT_NE(e.message().text().find("SSL"), std::string::npos) << e.what();
  }
}

// ---- defaults and settings ----------------------------------------------------------

TEST(TimestampDefaultsTests, SettingText) {
  const std::vector<std::string> current = {"https://current.test/"};
  using TimestampDefaults::fromSetting;
  EXPECT_EQ(fromSetting(std::nullopt, current), current);
  EXPECT_TRUE(fromSetting(std::string(""), current).empty());
  EXPECT_TRUE(fromSetting(std::string("none"), current).empty());
  EXPECT_EQ(fromSetting(std::string(" https://a.test/tsr , not a url,http://b.test "), current),
            (std::vector<std::string>{"https://a.test/tsr", "http://b.test"}));
  EXPECT_EQ(fromSetting(std::string("nonsense, not a url"), current), TimestampDefaults::authorities());
  EXPECT_EQ(fromSetting(std::string("nonsense, ftp://tsa.test/x"), current), (std::vector<std::string>{"ftp://tsa.test/x"}));
  EXPECT_EQ(urlHost("https://Tsa.Example.com:8443/x"), "Tsa.Example.com");
}

// A user and password in an authority's address are sent, never recorded: the address
// that tokens and settings name is the one without them, and a setting that carries them
// is recorded only once they are kept elsewhere.
TEST(TimestampDefaultsTests, CredentialsInAnAddressAreSplitOffAndNeverRecordedWithoutAStore) {
  const TimestampAuthority authority("https://stamper:s3cret%20pw@tsa.example/tsr");
  EXPECT_EQ(authority.url, "https://tsa.example/tsr");
  EXPECT_EQ(authority.userInfo, "stamper:s3cret%20pw");
  EXPECT_FALSE(TimestampAuthority("https://tsa.example/tsr").userInfo);
  using TimestampDefaults::settingWithoutCredentials;
  EXPECT_EQ(settingWithoutCredentials("https://a.test/tsr, http://b.test", nullptr), "https://a.test/tsr, http://b.test");
  EXPECT_EQ(settingWithoutCredentials("https://a.test/tsr, https://u:p@b.test/", nullptr), std::nullopt);

  // A comma or a character libcurl refuses in the password: no part of it is an address.
  struct KeptStore : TimestampCredentialStore {
    std::map<std::string, std::string> kept;
    std::optional<std::string> userInfo(const std::string& address) override { return kept.at(address); }
    bool store(const std::string& address, const std::string& userInfo) override {
      kept[address] = userInfo;
      return true;
    }
  } store;
  EXPECT_EQ(settingWithoutCredentials("https://a.test/tsr, https://u:se,cret@b.test/x,http://c.test", &store),
            "https://a.test/tsr,https://b.test/x,http://c.test");
  EXPECT_EQ(store.kept, (std::map<std::string, std::string>{{"https://b.test/x", "u:se,cret"}}));
  EXPECT_EQ(TimestampDefaults::fromSetting(std::string("https://u:se,cret@b.test/x, http://c.test"), {}),
            (std::vector<std::string>{"https://u:se,cret@b.test/x", "http://c.test"}));
  const TimestampAuthority refused("https://u:se cret#1@b.test/x");
  EXPECT_EQ(refused.url, "https://b.test/x");
  EXPECT_EQ(refused.userInfo, "u:se cret#1");

  // Whatever the password holds, the address that may be shown or recorded holds none of it.
  for (const std::string password : {"SeCr,C3", "SeCr@C3", "SeCr:C3", "SeCr%C3", "SeCr/C3", "SeCr%2FC3", "Se,C/r@t:%C3", "Se@Cr,C3"}) {
    const std::string typed = "http://u3:" + password + "@tsa.test/x";
    const TimestampAuthority authority(typed);
    EXPECT_EQ(authority.url, "http://tsa.test/x") << password;
    EXPECT_EQ(authority.userInfo, "u3:" + password);
    store.kept.clear();
    EXPECT_EQ(settingWithoutCredentials("https://a.test/tsr," + typed + ", http://c.test", &store),
              "https://a.test/tsr,http://tsa.test/x,http://c.test")
        << password;
    EXPECT_EQ(store.kept, (std::map<std::string, std::string>{{"http://tsa.test/x", "u3:" + password}}));
  }
}

TEST(TimestampDefaultsTests, EnvironmentSwitchIsExactlyTheTextOne) {
  // The switch is read once per process, so each value is tried in a fresh process.
  if (std::getenv("VB_TIMESTAMP_CHILD")) {
    bool expectDisabled = std::string_view(std::getenv("VELLUMBOX_NO_TIMESTAMP")) == "1";
    EXPECT_EQ(TimestampDefaults::disabledByEnvironment(), expectDisabled);
    EXPECT_EQ(TimestampDefaults::authorities().empty(), expectDisabled);
    if (!expectDisabled) {
      EXPECT_EQ(TimestampDefaults::authorities(),
                (std::vector<std::string>{TimestampDefaults::swissSign, TimestampDefaults::digicert,
                                          TimestampDefaults::freeTSA}));
    }
    return;
  }
  for (const char* value : {"1", "true", "0"}) {
    std::string out;
    int status = runCommand(std::string("VB_TIMESTAMP_CHILD=1 VELLUMBOX_NO_TIMESTAMP=") + value +
                                " /proc/" + std::to_string(::getpid()) +
                                "/exe --gtest_filter=TimestampDefaultsTests.EnvironmentSwitchIsExactlyTheTextOne 2>&1",
                            &out);
    EXPECT_EQ(status, 0) << value << "\n" << out;
    EXPECT_NE(out.find("[  PASSED  ] 1 test"), std::string::npos) << value << "\n" << out;
  }
}

}  // namespace
}  // namespace vb
