// The IMAP client against a real Dovecot (see Tests/Integration/start-dovecot.sh).
#include <gtest/gtest.h>
#include <stdlib.h>

#include "DovecotSupport.h"
#include "IMAPKit/IMAPClient.h"
#include "IMAPTestSupport.h"
#include "IMAPKit/IMAPConnectionReport.h"

namespace vb {
namespace {

using testing::Dovecot;

class DovecotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::findDovecot(dovecot);
    if (IsSkipped() || HasFailure()) return;
    ::setenv("SSL_CERT_FILE", dovecot.endpoints.at("ca").c_str(), 1);
  }
  void TearDown() override { ::unsetenv("SSL_CERT_FILE"); }

  IMAPServer tls(std::string host = "localhost") const { return {std::move(host), dovecot.port("imaps"), true, false, 30}; }
  IMAPServer plain() const { return {"127.0.0.1", dovecot.port("plain"), false, false, 30}; }

  std::unique_ptr<IMAPClient> signedIn(IMAPAccessMode mode, const IMAPServer& server) {
    auto client = std::make_unique<IMAPClient>(server, mode);
    client->connect();
    client->login(IMAPCredentials::password("alice", "secret"));
    return client;
  }


  Dovecot dovecot;
};

TEST_F(DovecotTest, PasswordSignInOverTLSAndPlainAndItsTrace) {
  for (const IMAPServer& server : {tls(), plain()}) {
    SCOPED_TRACE(server.description());
    IMAPClient client(server, IMAPAccessMode::readOnly);
    std::vector<std::string> sent;
    client.setTraceHandler([&](std::string_view line, bool out) {
      if (out) sent.emplace_back(line);
    });
    client.connect();
    EXPECT_TRUE(client.greeting().starts_with("* OK"));
    client.login(IMAPCredentials::password("bob", "p\"w\\d"));
    EXPECT_EQ(client.acceptedUsername(), "bob");
    EXPECT_TRUE(client.capabilities().contains("IMAP4REV1"));
    bool sawLogin = false;
    for (const auto& line : sent) {
      EXPECT_EQ(line.find("p\\\"w"), std::string::npos) << line;
      if (line.find("LOGIN \"bob\" \"\u2022\u2022\u2022\u2022\u2022\u2022\"") != std::string::npos) sawLogin = true;
    }
    EXPECT_TRUE(sawLogin);
    EXPECT_TRUE(sent.front().starts_with("M0001 "));
    client.logout();
  }
}

TEST_F(DovecotTest, RefusedSignInsAreDiagnosed) {
  IMAPClient client(tls(), IMAPAccessMode::readOnly);
  client.connect();
  auto wrong = testing::imapErrorOf([&] { client.login(IMAPCredentials::password("alice", "nope")); });
  ASSERT_EQ(wrong.kind(), IMAPError::Kind::diagnosed);
  EXPECT_EQ(wrong.diagnostic()->summary(), "Wrong username or password for alice at localhost.");
  EXPECT_NE(wrong.diagnostic()->underlying.find("AUTHENTICATIONFAILED"), std::string::npos);

  // A password with a line break never goes inside LOGIN: it travels as AUTHENTICATE PLAIN.
  std::vector<std::string> sent;
  client.setTraceHandler([&](std::string_view line, bool out) {
    if (out) sent.emplace_back(line);
  });
  auto lineBreak = testing::imapErrorOf([&] { client.login(IMAPCredentials::password("alice", "sec\r\nret")); });
  EXPECT_EQ(lineBreak.kind(), IMAPError::Kind::diagnosed);
  ASSERT_FALSE(sent.empty());
  EXPECT_TRUE(sent[0].ends_with("AUTHENTICATE PLAIN")) << sent[0];
  for (const auto& line : sent) EXPECT_EQ(line.find("LOGIN"), std::string::npos);

  sent.clear();
  auto nul = testing::imapErrorOf([&] { client.login(IMAPCredentials::password("alice", std::string("a\0b", 3))); });
  EXPECT_EQ(nul.kind(), IMAPError::Kind::authenticationFailed);
  EXPECT_TRUE(sent.empty());
  // The session is still usable after refusals.
  client.login(IMAPCredentials::password("alice", "secret"));
  client.logout();
}

TEST_F(DovecotTest, AuthenticatePlainAndXOAuth2) {
  IMAPClient plainClient(tls(), IMAPAccessMode::readOnly);
  plainClient.connect();
  plainClient.authenticatePlain("alice", "secret");
  plainClient.logout();

  IMAPClient oauth(tls(), IMAPAccessMode::readOnly);
  oauth.connect();
  std::vector<std::string> sent;
  oauth.setTraceHandler([&](std::string_view line, bool out) {
    if (out) sent.emplace_back(line);
  });
  auto refused = testing::imapErrorOf([&] {
    oauth.login(IMAPCredentials("alice", IMAPCredentials::Method::xoauth2("bad-token"), IMAPCredentials::AccountKind::unknown));
  });
  ASSERT_EQ(refused.kind(), IMAPError::Kind::diagnosed);
  EXPECT_EQ(refused.errorDescription().find("password"), std::string::npos) << refused.errorDescription();
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent[0], "M0001 AUTHENTICATE XOAUTH2 \u2022\u2022\u2022\u2022\u2022\u2022");
  oauth.login(IMAPCredentials("alice", IMAPCredentials::Method::xoauth2("good-token"), IMAPCredentials::AccountKind::unknown));
  EXPECT_EQ(oauth.acceptedUsername(), "alice");
  EXPECT_EQ(testing::imapErrorOf([&] { oauth.authenticateXOAuth2("al\x01ice", "good-token", IMAPCredentials::AccountKind::unknown); }).kind(),
            IMAPError::Kind::authenticationFailed);
  oauth.logout();
}

TEST_F(DovecotTest, TLSFailuresAreDiagnosed) {
  // The certificate names localhost, not 127.0.0.1.
  auto mismatch = testing::imapErrorOf([&] { IMAPClient(tls("127.0.0.1"), IMAPAccessMode::readOnly).connect(); });
  ASSERT_EQ(mismatch.kind(), IMAPError::Kind::diagnosed);
  EXPECT_EQ(mismatch.diagnostic()->summary(), "TLS could not be established with 127.0.0.1.");
  EXPECT_EQ(mismatch.diagnostic()->hints(), std::vector<std::string>{"Use the host name the certificate was issued for."});

  // Only the explicit opt-in skips the checks.
  auto untrusted = tls("127.0.0.1");
  untrusted.allowUntrustedCertificate = true;
  IMAPClient accepted(untrusted, IMAPAccessMode::readOnly);
  accepted.connect();
  accepted.logout();

  // Without the test CA in the trust store the chain is not accepted.
  ::setenv("SSL_CERT_FILE", "/nonexistent", 1);
  auto unknownCA = testing::imapErrorOf([&] { IMAPClient(tls(), IMAPAccessMode::readOnly).connect(); });
  ASSERT_EQ(unknownCA.kind(), IMAPError::Kind::diagnosed);
  EXPECT_EQ(unknownCA.diagnostic()->hints().size(), 2u);
  EXPECT_NE(unknownCA.diagnostic()->detail()->find("was not accepted"), std::string::npos);

  // TLS spoken to a cleartext port.
  auto toPlain = plain();
  toPlain.useTLS = true;
  auto noHandshake = testing::imapErrorOf([&] { IMAPClient(toPlain, IMAPAccessMode::readOnly).connect(); });
  ASSERT_EQ(noHandshake.kind(), IMAPError::Kind::diagnosed);
  EXPECT_NE(noHandshake.diagnostic()->detail()->find("did not complete a TLS handshake"), std::string::npos)
      << noHandshake.errorDescription();
}

TEST_F(DovecotTest, StartTLSPortAndRefusedPort) {
  IMAPServer starttls{"127.0.0.1", dovecot.port("starttls"), false, false, 10};
  auto refused = testing::imapErrorOf([&] { IMAPClient(starttls, IMAPAccessMode::readOnly).connect(); });
  ASSERT_EQ(refused.kind(), IMAPError::Kind::tlsRequired);
  EXPECT_EQ(refused.errorDescription(),
            "127.0.0.1 offers STARTTLS on port " + std::to_string(starttls.port) +
                " but this client only does implicit TLS. Connect on port 993 with TLS enabled instead.");

  // A privileged port nothing listens on here.
  IMAPServer closed{"127.0.0.1", 1, false, false, 5};
  auto nothing = testing::imapErrorOf([&] { IMAPClient(closed, IMAPAccessMode::readOnly).connect(); });
  ASSERT_EQ(nothing.kind(), IMAPError::Kind::diagnosed);
  EXPECT_EQ(nothing.diagnostic()->summary(), "Nothing is listening on port 1 at 127.0.0.1.");
  EXPECT_EQ(nothing.diagnostic()->underlying, "ECONNREFUSED");

  auto noSuchHost = testing::imapErrorOf([&] { IMAPClient(IMAPServer{"no-such-host.invalid", 993, true, false, 5}, IMAPAccessMode::readOnly).connect(); });
  ASSERT_EQ(noSuchHost.kind(), IMAPError::Kind::diagnosed);
  EXPECT_TRUE(noSuchHost.diagnostic()->underlying.starts_with("DNS ")) << noSuchHost.errorDescription();
}

TEST_F(DovecotTest, MailboxesAppendSearchAndFetch) {
  std::string mailbox = testing::uniqueMailbox("Entwürfe");
  auto writer = signedIn(IMAPAccessMode::readWrite, tls());
  writer->createFolder(mailbox);
  writer->createFolder(mailbox);  // exists already: no error

  const Date march5 = Date::fromSecondsSince1970(1709632800);  // 2024-03-05 10:00:00 UTC
  std::vector<Bytes> bodies{
      "Message-ID: <one@test>\r\nSubject: one\r\n\r\nfirst\r\n",
      "Message-ID:\r\n <two@test>\r\nSubject: two\r\n\r\nsecond\r\n",
      "Subject: three\r\n\r\n" + Bytes(5000, 'x') + "\r\n",
  };
  std::vector<IMAPClient::AppendResult> appended;
  appended.push_back(writer->append(bodies[0], mailbox, {MessageFlag::seen, MessageFlag::recent}, march5));
  appended.push_back(writer->append(bodies[1], mailbox, {}, std::nullopt));
  appended.push_back(writer->append(bodies[2], mailbox, {MessageFlag::flagged, MessageFlag::answered}, march5));
  ASSERT_TRUE(appended[0].uid && appended[0].uidValidity);
  EXPECT_EQ(*appended[1].uid, *appended[0].uid + 1);
  writer->logout();

  auto reader = signedIn(IMAPAccessMode::readOnly, tls());
  auto folders = reader->listFolders("", "*");
  bool foundSent = false, foundMailbox = false;
  for (const auto& f : folders) {
    if (f.path == "Sent") foundSent = f.specialUse() == "sent";
    if (f.path == mailbox) foundMailbox = f.delimiter == "/";
  }
  EXPECT_TRUE(foundSent);
  EXPECT_TRUE(foundMailbox);
  EXPECT_EQ(testing::imapErrorOf([&] { reader->createFolder("Nope"); }).kind(), IMAPError::Kind::unsupported);

  auto status = reader->select(mailbox, false);
  EXPECT_EQ(status.messages, 3);
  EXPECT_EQ(status.uidValidity, *appended[0].uidValidity);
  EXPECT_EQ(status.uidNext, *appended[2].uid + 1);
  EXPECT_FALSE(status.readOnly);
  EXPECT_EQ(reader->selected(), mailbox);
  auto counts = reader->status(mailbox);
  EXPECT_EQ(counts.messages, 3);
  EXPECT_EQ(counts.unseen, 2);

  std::int64_t first = *appended[0].uid;
  EXPECT_EQ(reader->searchUIDs(std::nullopt, std::nullopt, std::nullopt),
            (std::vector<std::int64_t>{first, first + 1, first + 2}));
  EXPECT_EQ(reader->searchUIDs(std::nullopt, std::nullopt, first + 1), (std::vector<std::int64_t>{first + 1, first + 2}));
  // The server answers n:* above every UID with its highest one; the client hands that on
  // and leaves it to the caller.
  for (std::int64_t floor : {first + 3, first + 100})
    EXPECT_EQ(reader->searchUIDs(std::nullopt, std::nullopt, floor), std::vector<std::int64_t>{first + 2}) << floor;
  EXPECT_EQ(reader->searchUIDs(Date::fromSecondsSince1970(1709251200), Date::fromSecondsSince1970(1709856000), std::nullopt),
            (std::vector<std::int64_t>{first, first + 2}));

  std::vector<IMAPMessage> messages;
  reader->fetchMessages({first, first + 1, first + 2, first + 50}, 2, [&](IMAPMessage m) {
    messages.push_back(std::move(m));
    return true;
  });
  ASSERT_EQ(messages.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(messages[i].uid, first + static_cast<std::int64_t>(i));
    EXPECT_EQ(messages[i].raw, bodies[i]);
    EXPECT_EQ(messages[i].size, static_cast<std::int64_t>(bodies[i].size()));
  }
  for (auto& m : messages) m.flags.erase(MessageFlag::recent);  // the server's to give
  EXPECT_EQ(messages[0].flags, (MessageFlagSet{MessageFlag::seen}));
  EXPECT_EQ(messages[0].internalDate, march5);
  EXPECT_EQ(messages[2].flags, (MessageFlagSet{MessageFlag::answered, MessageFlag::flagged}));

  int handed = 0;
  reader->fetchMessages({first, first + 1, first + 2}, 1, [&](IMAPMessage) { return ++handed < 1; });
  EXPECT_EQ(handed, 1);

  auto envelopes = reader->fetchEnvelopes({first, first + 2}, 200);
  ASSERT_EQ(envelopes.size(), 2u);
  EXPECT_EQ(envelopes[1].size, static_cast<std::int64_t>(bodies[2].size()));
  auto ids = reader->fetchMessageIDs({first, first + 1, first + 2}, 200);
  EXPECT_EQ(ids, (std::map<std::int64_t, std::string>{{first, "one@test"}, {first + 1, "two@test"}}));

  // 12,000 scattered UIDs (a set of 66 KB, which Dovecot refuses as "Too long argument")
  // go out in several commands of a length every server takes.
  std::vector<std::int64_t> scattered{first, first + 2};
  for (std::int64_t n = 0; n < 12000; ++n) scattered.push_back(first + 100000 + 2 * n);
  std::vector<std::size_t> lengths;
  reader->setTraceHandler([&](std::string_view line, bool out) {
    if (out) lengths.push_back(line.size());
  });
  EXPECT_EQ(reader->stillHeld(scattered), (std::vector<std::int64_t>{first, first + 2}));
  std::vector<std::int64_t> fetched;
  reader->fetchMessages(scattered, 20000, [&](IMAPMessage m) {
    fetched.push_back(m.uid);
    return true;
  });
  EXPECT_EQ(fetched, (std::vector<std::int64_t>{first, first + 2}));
  EXPECT_GT(lengths.size(), 4u);
  for (std::size_t length : lengths) EXPECT_LE(length, 8192u);
  reader->setTraceHandler({});

  // Changes behind the session's back: expunge, move, new UIDVALIDITY.
  reader->logout();
  std::string archive = mailbox + "-moved";
  ASSERT_EQ(dovecot.doveadm("mailbox create -u alice '" + archive + "'"), 0);
  ASSERT_EQ(dovecot.doveadm("move -u alice '" + archive + "' mailbox '" + mailbox + "' uid " + std::to_string(first)), 0);
  ASSERT_EQ(dovecot.doveadm("expunge -u alice mailbox '" + mailbox + "' uid " + std::to_string(first + 1)), 0);
  ASSERT_EQ(dovecot.doveadm("mailbox update -u alice --uid-validity 77 '" + mailbox + "'"), 0);
  auto again = signedIn(IMAPAccessMode::readOnly, tls());
  auto after = again->select(mailbox, true);
  EXPECT_EQ(after.uidValidity, 77);
  EXPECT_EQ(after.messages, 1);
  EXPECT_TRUE(after.readOnly);
  EXPECT_EQ(again->searchUIDs(std::nullopt, std::nullopt, std::nullopt), (std::vector<std::int64_t>{first + 2}));
  EXPECT_EQ(again->status(archive).messages, 1);
  again->logout();
}

TEST_F(DovecotTest, ReadOnlySessionSendsNothingThatChangesAMailbox) {
  auto client = signedIn(IMAPAccessMode::readOnly, plain());
  std::vector<std::string> sent;
  client->setTraceHandler([&](std::string_view line, bool out) {
    if (out) sent.emplace_back(line);
  });
  for (const char* command : {"STORE 1 +FLAGS (\\Deleted)", "uid store 1 +FLAGS (\\Seen)", "UID COPY 1 X", "SELECT INBOX",
                              "CREATE X", "EXPUNGE"}) {
    auto e = testing::imapErrorOf([&] { client->executePublic(command); });
    EXPECT_EQ(e.kind(), IMAPError::Kind::unsupported) << command;
  }
  EXPECT_EQ(testing::imapErrorOf([&] { client->append("x", "INBOX", {}, std::nullopt); }).text(),
            "APPEND would modify the mailbox; this connection is read-only");
  EXPECT_TRUE(sent.empty());
  // SELECT asked of a read-only session goes out as EXAMINE.
  auto status = client->select("INBOX", false);
  EXPECT_FALSE(status.readOnly);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_NE(sent[0].find(" EXAMINE \"INBOX\""), std::string::npos) << sent[0];
  EXPECT_EQ(testing::imapErrorOf([&] { client->select(testing::uniqueMailbox("missing"), true); }).kind(), IMAPError::Kind::commandFailed);
  EXPECT_EQ(client->selected(), "INBOX");
  client->logout();
}

TEST_F(DovecotTest, ConnectionReport) {
  auto report = IMAPClient::probe(plain(), IMAPCredentials::password("alice", "secret"));
  EXPECT_TRUE(report.succeeded);
  EXPECT_TRUE(report.reachedServer && report.authenticated);
  EXPECT_FALSE(report.completedTLS);
  EXPECT_TRUE(report.inboxMessages.has_value());
  EXPECT_TRUE(report.totalMessages.has_value());
  EXPECT_EQ(report.warnings, std::vector<std::string>{
                                 "This connection is not encrypted. Use port 993 with TLS unless the server is on this machine."});
  EXPECT_TRUE(report.summary().starts_with("Signed in to 127.0.0.1. ")) << report.summary();
  EXPECT_TRUE(std::is_sorted(report.capabilities.begin(), report.capabilities.end()));

  auto wrong = IMAPClient::probe(tls(), IMAPCredentials::password("alice", "wrong"));
  EXPECT_TRUE(wrong.reachedServer && wrong.completedTLS);
  EXPECT_FALSE(wrong.authenticated || wrong.succeeded);
  EXPECT_FALSE(wrong.greeting.empty());
  ASSERT_TRUE(wrong.diagnostic.has_value());
  EXPECT_EQ(wrong.summary(), wrong.diagnostic->summary());
  EXPECT_TRUE(wrong.warnings.empty());

  auto unreachable = IMAPClient::probe(IMAPServer{"127.0.0.1", 1, true, false, 5}, IMAPCredentials::password("a", "b"));
  EXPECT_FALSE(unreachable.reachedServer || unreachable.completedTLS);
  EXPECT_EQ(unreachable.summary(), "Nothing is listening on port 1 at 127.0.0.1.");
}

}  // namespace
}  // namespace vb
