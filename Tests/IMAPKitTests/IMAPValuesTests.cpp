/*
 * Tests the small types around the IMAP client: folders, servers, credentials, append results,
 * error texts, encoded folder names and provider profiles. They are pure values, so the tests
 * build one, call it and compare, often from a table with one edge case per row. The exception
 * uses a real but never connected IMAPClient, where the kind of error shows which check stopped a
 * sign-in. Errors come in a full form for diagnosis and a plain form for reports, and both are
 * pinned.
 */
#include <gtest/gtest.h>

#include <functional>

#include "IMAPKit/IMAPClient.h"
#include "IMAPKit/IMAPValues.h"
#include "IMAPKit/MailProviderProfile.h"
#include "IMAPKit/ModifiedUTF7.h"
#include "IMAPTestSupport.h"

namespace vb {
namespace {

TEST(IMAPFolder, SpecialUseSelectableAndInbox) {
  // The archive flag wins although the sent flag is listed first, so the choice follows a fixed
  // ranking and not the server's order. Lower-case flags are recognised.
  EXPECT_EQ((IMAPFolder{"A", "/", {"\\sent", "\\archive"}, {}}.specialUse()), "archive");
  IMAPFolder noselect{"X", "/", {"\\noselect"}, {}};
  EXPECT_FALSE(noselect.isSelectable());
  EXPECT_EQ(noselect.specialUse(), std::nullopt);
  EXPECT_FALSE((IMAPFolder{"X", "/", {"\\nonexistent"}, {}}.isSelectable()));
  EXPECT_TRUE((IMAPFolder{"Inbox", "/", {}, {}}.isInbox()));
  // A folder below the inbox is not the inbox: the whole path is compared, not its start.
  EXPECT_FALSE((IMAPFolder{"INBOX/Work", "/", {}, {}}.isInbox()));
  // Upper-cased by Unicode rules: a dotless i is an I.
  EXPECT_TRUE((IMAPFolder{"\u0131nbox", "/", {}, {}}.isInbox()));
}

TEST(IMAPValues, AppendUIDRuns) {
  // The first two readable numbers after APPENDUID become the validity and the UID. In "7
  // 3955:3960" the colon ends a number, so the UID is 3955, the start of the range. With fewer
  // than two numbers both fields stay empty, never just one. Digits outside the code, as in "done
  // 7 8", do not count, and a number too large for 64 bits is dropped like an unreadable one.
  const std::vector<std::tuple<std::string, std::optional<std::int64_t>, std::optional<std::int64_t>>> cases{
      {"M0012 OK [APPENDUID 38505 3955] APPEND completed", 38505, 3955},
      {"M1 OK [appenduid 7 3955:3960] done", 7, 3955},
      {"M1 OK [APPENDUID 7] done", std::nullopt, std::nullopt},
      {"M1 OK done 7 8", std::nullopt, std::nullopt},
      // Numerals of another script make a run that does not read: dropped whole, not split.
      {"M1 OK [APPENDUID 7 1\u0662 3] done", 7, 3},
      {"M1 OK [APPENDUID 7 \u0661\u0662] done", std::nullopt, std::nullopt},
      {"M1 OK [APPENDUID 99999999999999999999 7 8] done", 7, 8}};
  for (const auto& [completion, validity, uid] : cases) {
    const auto result = IMAPClient::AppendResult::parse(completion);
    EXPECT_EQ(result.uidValidity, validity) << completion;
    EXPECT_EQ(result.uid, uid) << completion;
  }
}

TEST(IMAPFolder, DisplayName) {
  // The name is the last non-empty part, so "a//b/" gives "b". With an empty delimiter, or when no
  // part is left as in "/", the whole path is the name. Only the first character of a delimiter
  // splits: "./" cuts "a.b/c" at the dot and leaves "b/c".
  std::vector<std::tuple<std::string, std::string, std::string>> cases{
      {"Archive/2024/Q1", "/", "Q1"}, {"Archive/2024/Q1", "", "Archive/2024/Q1"}, {"/", "/", "/"},
      {"a//b/", "/", "b"},           {"a.b/c", "./", "b/c"}};
  for (const auto& [path, delimiter, name] : cases)
    EXPECT_EQ((IMAPFolder{path, delimiter, {}, {}}.displayName()), name) << path << " " << delimiter;
}

// The password must not cross the network in the clear, whatever the caller's settings
// say: the client itself refuses before sending anything, unless the user opted in.
TEST(IMAPValues, PlaintextSignInToAnotherHostIsRefusedByTheClient) {
  for (const char* host : {"localhost", "127.0.0.1", "127.1.2.3", "::1", "[::1]"})
    EXPECT_TRUE((IMAPServer{host, 143, false, false, 30}.isLoopback())) << host;
  for (const char* host : {"mail.example.org", "128.0.0.1", "localhost.example.org", "10.0.0.1", ""})
    EXPECT_FALSE((IMAPServer{host, 143, false, false, 30}.isLoopback())) << host;

  // Every public way of sending a secret, not only login().
  const std::vector<std::pair<std::string, std::function<void(IMAPClient&)>>> signIns{
      {"login", [](IMAPClient& c) { c.login(IMAPCredentials::password("anna", "secret")); }},
      {"passwordLogin", [](IMAPClient& c) { c.passwordLogin("anna", "secret"); }},
      {"authenticatePlain", [](IMAPClient& c) { c.authenticatePlain("anna", "secret"); }},
      {"authenticateXOAuth2",
       [](IMAPClient& c) { c.authenticateXOAuth2("anna", "token", IMAPCredentials::AccountKind::unknown); }},
  };
  for (const auto& [name, signIn] : signIns) {
    // Returns the kind of error the sign-in ends in. If nothing is thrown it returns cancelled,
    // which no expectation below accepts, so a sign-in that went through would fail the test.
    auto kindOfLogin = [&signIn = signIn](const IMAPServer& server) {
      IMAPClient client(server, IMAPAccessMode::readOnly);  // never connected: nothing can be sent
      try {
        signIn(client);
      } catch (const IMAPError& error) {
        return error.kind();
      }
      return IMAPError::Kind::cancelled;
    };
    IMAPServer remote{"mail.example.org", 143, false, false, 30};
    // The client is not connected either, so tlsRequired shows that the plaintext check runs
    // before the connection check.
    EXPECT_EQ(kindOfLogin(remote), IMAPError::Kind::tlsRequired) << name;
    // A token is never called a password.
    IMAPClient unencrypted(remote, IMAPAccessMode::readOnly);
    const std::string refusal = testing::imapErrorOf([&signIn = signIn, &unencrypted] { signIn(unencrypted); }).what();
    EXPECT_NE(refusal.find(name == "authenticateXOAuth2" ? "the access token" : "the password"), std::string::npos)
        << refusal;
    remote.allowPlaintextToRemoteHost = true;
    // With the opt-in the same call gets past the plaintext check and stops at the missing
    // connection. The next two lines show that loopback and TLS need no opt-in.
    EXPECT_EQ(kindOfLogin(remote), IMAPError::Kind::notConnected) << name;
    EXPECT_EQ(kindOfLogin(IMAPServer{"127.0.0.1", 143, false, false, 30}), IMAPError::Kind::notConnected) << name;
    EXPECT_EQ(kindOfLogin(IMAPServer{"mail.example.org", 993, true, false, 30}), IMAPError::Kind::notConnected) << name;
  }
}

TEST(IMAPValues, ServerCredentialsStatusAndMode) {
  EXPECT_EQ((IMAPServer{"imap.example.org", 993, true, false, 30}.description()), "imap.example.org:993 (TLS)");
  EXPECT_EQ((IMAPServer{"h", 143, false, false, 30}.description()), "h:143 (plaintext)");
  auto c = IMAPCredentials::password("u", "p");
  EXPECT_EQ(c.method().kind, IMAPCredentials::Method::Kind::login);
  EXPECT_EQ(c.accountKind, IMAPCredentials::AccountKind::unknown);
  EXPECT_TRUE(c.alternateUsernames.empty());
  IMAPMailboxStatus s;
  // A default status equals one with every count at zero and the optional field empty, so no
  // member starts with an indeterminate value.
  EXPECT_EQ(s, (IMAPMailboxStatus{0, 0, 0, 0, 0, std::nullopt, false, {}}));
  EXPECT_EQ(label(IMAPAccessMode::readOnly), "read-only");
  EXPECT_EQ(label(IMAPAccessMode::readWrite), "read-write");
}

TEST(IMAPError, MessagesAndDescriptions) {
  EXPECT_EQ(IMAPError::notConnected().errorDescription(), "Not connected to the server");
  EXPECT_EQ(IMAPError::cancelled().message().arguments().size(), 0u);
  // The text is inserted as it stands: a percent sign in it must not be taken for a placeholder.
  EXPECT_EQ(IMAPError::tlsRequired("100% plain").errorDescription(), "100% plain");
  // The full form keeps the tag and status word, which the plain form in the table below removes.
  EXPECT_EQ(IMAPError::commandFailed("SELECT", "M0003 NO Mailbox does not exist").errorDescription(),
            "SELECT failed: M0003 NO Mailbox does not exist");
  // A report shows the server's words without tag, status and timing note.
  const std::vector<std::pair<std::string, std::string>> plain{
      {"M0013 NO Mailbox was deleted under us (0.065 + 0.000 + 0.064 secs)", "EXAMINE failed: Mailbox was deleted under us"},
      {"M0003 NO [NONEXISTENT] Mailbox doesn't exist.", "EXAMINE failed: [NONEXISTENT] Mailbox doesn't exist"},
      {"M0004 BAD Error in IMAP command (0.001 + 0.000 secs).", "EXAMINE failed: Error in IMAP command"},
      {"M0005 NO (maybe) not (secs)", "EXAMINE failed: (maybe) not (secs)"},
      {"M0006 NO", "EXAMINE failed: M0006 NO"},
  };
  // A closing parenthesis counts as a timing note only if it holds numbers, so "(secs)" stays.
  // "M0006 NO" has nothing after its status, so the whole line is shown and the message does not
  // end in an empty reason.
  for (const auto& [line, shown] : plain)
    EXPECT_EQ(IMAPError::commandFailed("EXAMINE", line).plainDescription(), shown) << line;
  EXPECT_EQ(IMAPError::timedOut("x").plainDescription(), "Timed out waiting for x");
  EXPECT_EQ(IMAPError::timedOut("x").errorDescription(), "Timed out waiting for x");
  EXPECT_EQ(IMAPError::connectionFailed("x").errorDescription(), "Connection failed: x");
  EXPECT_EQ(IMAPError::protocolViolation("x").errorDescription(), "The server sent something unexpected: x");
  EXPECT_EQ(IMAPError::unsupported("x").errorDescription(), "Unsupported: x");
  EXPECT_EQ(IMAPError::authenticationFailed("x").errorDescription(), "Authentication rejected: x");

  IMAPDiagnostic d{LocalizedMessage("Summary %@.", "A"), std::nullopt,
                   {LocalizedMessage("One"), LocalizedMessage("Two")}, "cause", std::nullopt, std::nullopt,
                   std::nullopt};
  // A missing detail leaves no blank line between the summary and the bullets.
  EXPECT_EQ(d.combined(), "Summary A.\n\u2022 One\n\u2022 Two");
  auto e = IMAPError::diagnosed(d);
  EXPECT_EQ(e.errorDescription(), d.combined());
  // message() is the summary alone, while errorDescription() carries the detail and hints too.
  EXPECT_EQ(e.message(), d.summaryMessage);
  d.detailMessage = LocalizedMessage("Seen.");
  // The detail was set after the first call, so combined() is worked out from the current fields
  // each time.
  EXPECT_EQ(d.combined(), "Summary A.\nSeen.\n\u2022 One\n\u2022 Two");
}

TEST(ModifiedUTF7, EncodesAndDecodes) {
  // Text outside printable ASCII becomes UTF-16 in Base64 between "&" and "-". For "ü", U+00FC
  // gives the bits 000000 001111 110000, which are "APw". The emoji becomes the surrogates D83D
  // DE00 and then "2D3eAA". Tab and newline are encoded as well, "/" is not, and a literal "&" is
  // written "&-". The last row shows that such an "&" has to close an encoded run before it.
  std::vector<std::pair<std::string, std::string>> roundTrips{
      {"Entwürfe", "Entw&APw-rfe"},
      {"日本語", "&ZeVnLIqe-"},
      {"Ordner/Übersicht", "Ordner/&ANw-bersicht"},
      {"Tab\there", "Tab&AAk-here"},
      {"\U0001F600", "&2D3eAA-"},
      {"A&B", "A&-B"},
      {"INBOX", "INBOX"},
      {"", ""},
      {"a\nb", "a&AAo-b"},
      {"&\U0001F600&é", "&-&2D3eAA-&-&AOk-"},
  };
  for (const auto& [text, wire] : roundTrips) {
    EXPECT_EQ(ModifiedUTF7::encode(text), wire) << text;
    EXPECT_EQ(ModifiedUTF7::decode(wire), text) << wire;
  }
}

TEST(ModifiedUTF7, DecodesLeniently) {
  // In "&Jjo--" the first hyphen closes the run and the second is text. A run cut off at the end
  // is still decoded, and a lone "&" there vanishes. "&AGE-" is accepted although the encoder
  // would write a plain "a". With "$" in a run the characters are kept as they are, but the
  // closing hyphen is dropped. "2D0" holds only D83D, half of a surrogate pair, so it becomes
  // U+FFFD.
  std::vector<std::pair<std::string, std::string>> cases{
      {"Hi Mom -&Jjo--!", "Hi Mom -\u263A-!"},
      {"&Jjo", "\u263A"},
      {"&AGE-", "a"},
      {"a&b$c-d", "a&b$cd"},
      {"abc&", "abc"},
      {"&2D0-", "\uFFFD"},
  };
  for (const auto& [wire, text] : cases) EXPECT_EQ(ModifiedUTF7::decode(wire), text) << wire;
}

TEST(MailProviderProfile, Matching) {
  ASSERT_EQ(MailProviderProfile::known().size(), 6u);
  EXPECT_EQ(MailProviderProfile::matching("Someone@GMAIL.com")->name, "Gmail");
  EXPECT_EQ(MailProviderProfile::matching("gmail.com")->name, "Gmail");
  // Lower-cased by Unicode rules: the Kelvin sign is a k.
  EXPECT_EQ(MailProviderProfile::matching("a@YAHOO.CO.U\u212A")->name, "Yahoo");
  // Domains must match exactly; a subdomain of a known provider gets no profile.
  EXPECT_EQ(MailProviderProfile::matching("a@mail.gmail.com"), std::nullopt);
  EXPECT_EQ(MailProviderProfile::matching("@@"), std::nullopt);
  EXPECT_EQ(MailProviderProfile::matching(""), std::nullopt);
  auto icloud = *MailProviderProfile::matching("x@icloud.com");
  // This profile signs in with the part before the @, whereas the Gmail one below keeps the full
  // address.
  EXPECT_EQ(icloud.username("jane@icloud.com"), "jane");
  // With nothing before the @, the first non-empty part is used, so the user name is never empty
  // here.
  EXPECT_EQ(icloud.username("@icloud.com"), "icloud.com");
  EXPECT_EQ(MailProviderProfile::matching("x@gmail.com")->username("x@gmail.com"), "x@gmail.com");
  auto proton = *MailProviderProfile::matching("x@proton.me");
  // A provider can be known without a server to connect to: host is empty and port is 0, so code
  // that fills in settings from a profile has to expect that.
  EXPECT_EQ(proton.host, "");
  EXPECT_EQ(proton.port, 0);
  EXPECT_FALSE(proton.requiresAppPassword());
  auto other = icloud;
  other.helpURL = "https://example.org/";
  // Equality covers the help link too, not just the name or host.
  EXPECT_NE(other, icloud);
  std::set<std::string> domains;
  // insert reports false for a domain already seen, in the same profile or another. With no domain
  // listed twice, a lookup does not depend on the order of the profiles.
  for (const auto& p : MailProviderProfile::known())
    for (const auto& d : p.domains) EXPECT_TRUE(domains.insert(d).second) << d;
}

}  // namespace
}  // namespace vb
