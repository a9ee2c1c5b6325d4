/*
 * Pins what a person reads when a connection, a sign-in or a command fails. Failures are built by
 * hand, as a NetworkFailure or as the text of a server's reply, and IMAPDiagnostics or IMAPError
 * turns them into a summary, detail, hints and links that are compared with the expected ones.
 * Nothing is connected, so host names and ports matter only as text and as input for choosing
 * hints. Readable forms are trimmed and shortened, while the raw cause is kept whole beside them,
 * and several tests check both sides of that split.
 */
#include <gtest/gtest.h>
#include <netdb.h>

#include <cerrno>
#include <exception>
#include <stdexcept>

#include "Foundation/FileIO.h"
#include "Foundation/StrictBase64.h"
#include "IMAPKit/IMAPDiagnostics.h"

namespace vb {
namespace {

// The last two fields have the same values in every test here, so cases differ only in host, port
// and TLS.
IMAPServer server(std::string host, std::uint16_t port, bool tls) { return IMAPServer{std::move(host), port, tls, false, 30}; }

// The same failure appears with different servers because the hints depend on port and TLS
// together. A reset at 993 with TLS suggests 143 without it, and a reset at 143 without TLS
// suggests 993 with it.
TEST(IMAPDiagnostics, NetworkFailuresByMeaning) {
  struct Case {
    NetworkFailure failure;
    IMAPServer server;
    std::string summary;
    // Compared as a whole vector, so the order and number of hints are pinned along with their
    // words.
    std::vector<std::string> hints;
    // The technical cause: the symbolic errno name, "DNS " with the lookup code, or "TLS " with
    // the text given to NetworkFailure::tls. It also labels the row in a failure trace.
    std::string underlying;
  };
  // The EACCES rows get the general "Could not connect" summary, leaving just the hint about a
  // port that does not fit the TLS setting. The name lookup rows show how a suggestion is derived:
  // example.org and web.shop.example.org both lead to imap.example.org or mail.example.org, while
  // Mail.example.org, already a mail name in any letter case, gets advice to ask the provider
  // instead. The DNS codes are formatted from the EAI constants because their numbers differ
  // between systems.
  std::vector<Case> cases{
      {NetworkFailure::posix(ECONNREFUSED), server("h", 143, false), "Nothing is listening on port 143 at h.",
       {"Most providers only accept TLS on port 993.", "Check the port number — IMAP is 993 with TLS, or 143 without."},
       "ECONNREFUSED"},
      {NetworkFailure::posix(ECONNREFUSED), server("h", 993, true), "Nothing is listening on port 993 at h.",
       {"Check the port number — IMAP is 993 with TLS, or 143 without."}, "ECONNREFUSED"},
      {NetworkFailure::posix(ETIMEDOUT), server("h", 993, true), "No answer from h:993.",
       {"Check whether a firewall or VPN is filtering this port.", "Try the same host and port from another network."},
       "ETIMEDOUT"},
      {NetworkFailure::posix(ECONNRESET), server("h", 993, true), "h:993 closed the connection immediately.",
       {"The port may be plaintext IMAP rather than TLS — try port 143 with TLS off."}, "ECONNRESET"},
      {NetworkFailure::posix(ECONNRESET), server("h", 143, false), "h:143 closed the connection immediately.",
       {"The port may expect TLS — try port 993 with TLS on."}, "ECONNRESET"},
      {NetworkFailure::posix(EHOSTUNREACH), server("h", 993, true), "h cannot be reached from this network.",
       {"Check the network connection or the VPN.",
        "If the server is on a company network, it may only be reachable from inside it."},
       "EHOSTUNREACH"},
      {NetworkFailure::posix(EACCES), server("h", 1993, true), "Could not connect to h:1993.",
       {"TLS is on but the port is 1993; the standard TLS port for IMAP is 993."}, "EACCES"},
      {NetworkFailure::posix(EACCES), server("h", 993, false), "Could not connect to h:993.",
       {"Port 993 expects TLS, but TLS is switched off here."}, "EACCES"},
      {NetworkFailure::nameLookup(EAI_NONAME), server("example.org", 993, true), "No such host: example.org.",
       {"Check the spelling of the server name.", "Mail servers usually sit on their own name — try imap.example.org or mail.example.org.",
        "If this machine is offline or behind a captive portal, DNS will fail for everything."},
       "DNS " + std::to_string(EAI_NONAME)},
      {NetworkFailure::nameLookup(EAI_AGAIN), server("web.shop.example.org", 993, true),
       "Could not look up web.shop.example.org.",
       {"Check the spelling of the server name.", "Mail servers usually sit on their own name — try imap.example.org or mail.example.org.",
        "If this machine is offline or behind a captive portal, DNS will fail for everything."},
       "DNS " + std::to_string(EAI_AGAIN)},
      {NetworkFailure::nameLookup(EAI_NONAME), server("Mail.example.org", 993, true), "No such host: Mail.example.org.",
       {"Check the spelling of the server name.", "A mail server name is not always the website's — check it with your provider.",
        "If this machine is offline or behind a captive portal, DNS will fail for everything."},
       "DNS " + std::to_string(EAI_NONAME)},
      {NetworkFailure::tls(NetworkFailure::TLSProblem::hostNameMismatch, "62"), server("h", 993, true),
       "TLS could not be established with h.",
       {"Use the host name the certificate was issued for."}, "TLS 62"},
      {NetworkFailure::tls(NetworkFailure::TLSProblem::noHandshake, "wrong version number"), server("h", 143, true),
       "TLS could not be established with h.",
       {"Port 143 may be plaintext IMAP. Port 143 usually is; 993 is the TLS port."},
       "TLS wrong version number"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.underlying);
    auto d = IMAPDiagnostics::describe(c.failure, c.server);
    EXPECT_EQ(d.summary(), c.summary);
    EXPECT_EQ(d.hints(), c.hints);
    EXPECT_EQ(d.underlying, c.underlying);
    // The table requires a detail for each failure but leaves its wording open; the certificate
    // case below pins one in full.
    EXPECT_TRUE(d.detailMessage.has_value());
    // Help links and articles belong to advice about a mail provider, so a plain network failure
    // must bring none, whatever the host is.
    EXPECT_FALSE(d.helpURL || d.settingsURL || d.helpArticle);
  }
  // Kept out of the table because it pins the detail's text and just the number of hints. The
  // status text is inserted unchanged, so its own parentheses sit inside those of the sentence,
  // which is why two closing ones stand before the full stop.
  auto untrusted = IMAPDiagnostics::describe(
      NetworkFailure::tls(NetworkFailure::TLSProblem::certificateNotAccepted, "19 (self-signed certificate in chain)"),
      server("h", 993, true));
  EXPECT_EQ(untrusted.summary(), "TLS could not be established with h.");
  EXPECT_EQ(untrusted.detail(), "The server's certificate was not accepted (status 19 (self-signed certificate in chain)).");
  EXPECT_EQ(untrusted.hints().size(), 2u);
}

TEST(IMAPDiagnostics, WrongPasswordAtGmail) {
  // The user name "jane" has no domain and the account kind is unknown, so the host is the only
  // thing that can identify the provider here.
  auto d = IMAPDiagnostics::describeAuthentication("M0002 NO [AUTHENTICATIONFAILED] Invalid credentials\r\n",
                                                   server("imap.gmail.com", 993, true), "jane", std::nullopt,
                                                   IMAPCredentials::AccountKind::unknown);
  EXPECT_EQ(d.summaryMessage, LocalizedMessage("Wrong username or password for %1$@ at %2$@.", "jane", "imap.gmail.com"));
  // The provider's advice must come first, since the general hints do not help where a normal
  // password is refused outright. The second hint follows from "jane" lacking an @;
  // RejectionVariants shows the opposite advice for a full address.
  EXPECT_EQ(d.hints(), (std::vector<std::string>{
                           "Gmail requires an app password (with 2-step verification on) or OAuth — your normal "
                           "password will not work.",
                           "Some servers want the full address as the username, not just the local part.",
                           "Check for a leading or trailing space in the password."}));
  EXPECT_EQ(d.helpArticle, "gmail-sign-in");
  // The line ending is trimmed for display, while underlying on the next line keeps the reply
  // exactly as received, CRLF included.
  EXPECT_EQ(d.detail(), "The server replied: M0002 NO [AUTHENTICATIONFAILED] Invalid credentials");
  EXPECT_EQ(d.underlying, "M0002 NO [AUTHENTICATIONFAILED] Invalid credentials\r\n");
  EXPECT_FALSE(d.helpURL || d.settingsURL);
}

// A refused token is no wrong password, and a server's reason of any length stays one short line.
TEST(IMAPDiagnostics, RefusedTokenAndLongReasons) {
  // 32 characters of tag, status and code plus 3000 of filler, far more than the shown limit.
  const std::string reason = "M0001 NO [AUTHENTICATIONFAILED] " + std::string(3000, 'x');
  // The host and response code are those of the wrong-password test. The trailing method argument
  // alone has to turn the wording from a password to an access token.
  auto token = IMAPDiagnostics::describeAuthentication(reason, server("imap.gmail.com", 993, true), "jane@gmail.com",
                                                       std::nullopt, IMAPCredentials::AccountKind::unknown,
                                                       IMAPCredentials::Method::Kind::xoauth2);
  EXPECT_EQ(token.summary(), "imap.gmail.com rejected the access token for jane@gmail.com.");
  // combined() joins summary, detail and hints, so this one search also catches a password hint
  // that slipped in for a token.
  EXPECT_EQ(token.combined().find("password"), std::string::npos) << token.combined();
  // The 40 bytes of room cover the lead-in "The server replied: ", which is 20 bytes, and the
  // ellipsis, which takes 3 bytes in UTF-8 because size() counts bytes.
  EXPECT_LT(token.detail()->size(), IMAPError::shownServerCharacters + 40);
  EXPECT_TRUE(token.detail()->ends_with("x\u2026"));
  EXPECT_EQ(token.underlying, reason);

  const IMAPError failed = IMAPError::commandFailed("SELECT", "M0002 NO " + std::string(3000, 'y'));
  EXPECT_LT(std::string(failed.what()).size(), IMAPError::shownServerCharacters + 40);
  EXPECT_LT(failed.plainDescription().size(), IMAPError::shownServerCharacters + 40);
  // Shortening affects the displayed forms alone: the error still holds all 9 + 3000 characters of
  // the reply, so code that inspects text() sees everything.
  EXPECT_EQ(failed.text().size(), 3009u);
  EXPECT_EQ(IMAPError::connectionFailed("* BYE " + std::string(5, 'z')).errorDescription(), "Connection failed: * BYE zzzzz");
}

// Whatever ends a command of the tool or a mailbox of a run is one line for a person: a
// refused command without its tag and status word, a full disk in the system's words.
TEST(IMAPDiagnostics, EveryErrorIsOneLineForAPerson) {
  // exception_ptr lets errors of unrelated types share one table. In the first row the tag and
  // status are removed before the limit is counted, so exactly shownServerCharacters letters
  // remain before the ellipsis. The second keeps the bracketed code but loses the timing note and
  // full stop. In the third the blanks and line break collapse into one space and the escape byte
  // becomes the visible text \x1b. The fourth puts the system's reason first and the failed action
  // in parentheses.
  const std::vector<std::pair<std::exception_ptr, std::string>> cases{
      {std::make_exception_ptr(IMAPError::commandFailed("LIST", "M0003 NO " + std::string(400, 'b'))),
       "LIST failed: " + std::string(IMAPError::shownServerCharacters, 'b') + "\u2026"},
      {std::make_exception_ptr(IMAPError::commandFailed("EXAMINE", "M0004 NO [NONEXISTENT] Gone (0.001 + 0.000 secs).")),
       "EXAMINE failed: [NONEXISTENT] Gone"},
      {std::make_exception_ptr(IMAPError::connectionFailed("* BYE shutting down \r\n now\x1b")),
       "Connection failed: * BYE shutting down now\\x1b"},
      {std::make_exception_ptr(fileio::IOError("cannot write /a/b.pack: No space left on device", ENOSPC)),
       "No space left on device (cannot write /a/b.pack)"},
      {std::make_exception_ptr(std::runtime_error("first\nsecond")), "first second"},
  };
  for (const auto& [thrown, expected] : cases) {
    try {
      // Rethrowing and catching by reference keeps the dynamic type, which lineFor needs to tell
      // an IMAPError or IOError from any other std::exception.
      std::rethrow_exception(thrown);
    } catch (const std::exception& error) {
      EXPECT_EQ(IMAPError::lineFor(error), expected) << error.what();
    }
  }
}

TEST(IMAPDiagnostics, RejectionVariants) {
  auto h = server("mail.example.net", 993, true);
  auto both = IMAPDiagnostics::describeAuthentication("NO AUTHENTICATIONFAILED LOGINDISABLED", h, "a@b.c", std::nullopt,
                                                      IMAPCredentials::AccountKind::unknown);
  // The reply carries both codes, and LOGINDISABLED must win: if the server takes no password at
  // all, calling the password wrong would mislead.
  EXPECT_EQ(both.summary(), "mail.example.net does not accept plain password sign-in on this connection.");
  EXPECT_EQ(both.hints().front(), "The server disables password login on unencrypted connections. Use port 993 with TLS.");

  auto plain = IMAPDiagnostics::describeAuthentication("NO go away", h, "u@x.org", std::nullopt,
                                                       IMAPCredentials::AccountKind::unknown);
  // Without a code that says why, the summary only reports the rejection and does not blame the
  // password.
  EXPECT_EQ(plain.summaryMessage, LocalizedMessage("%1$@ rejected the sign-in for %2$@.", "mail.example.net", "u@x.org"));
  // The user name is a full address here, so the hint goes the other way from the one given for a
  // bare "jane".
  EXPECT_EQ(plain.hints().front(), "Some servers want only the part before the @ as the username.");
  EXPECT_FALSE(plain.helpArticle);

  // A known app-password provider of the user name brings its pages.
  auto yahoo = IMAPDiagnostics::describeAuthentication("NO [WEBALERT x]", h, "me@yahoo.com", std::nullopt,
                                                       IMAPCredentials::AccountKind::unknown);
  // The host is still mail.example.net, so the match comes from the user name's domain. Its advice
  // has to stand ahead of the general hints.
  EXPECT_EQ(yahoo.hints().front(), "This provider wants an app-specific password rather than your account password.");
  EXPECT_EQ(yahoo.helpURL, "https://help.yahoo.com/kb/SLN15241.html");
  EXPECT_EQ(yahoo.settingsURL, "https://login.yahoo.com/account/security");
  // A bare local part is looked up as a domain and matches nothing.
  EXPECT_FALSE(IMAPDiagnostics::describeAuthentication("NO", h, "yahoo", std::nullopt,
                                                       IMAPCredentials::AccountKind::unknown).helpURL);
}

TEST(IMAPDiagnostics, NoMailboxAfterSignIn) {
  auto h = server("outlook.office365.com", 993, true);
  // The reply is a NO, yet its text says that the sign-in itself worked. It must therefore not be
  // described as a wrong password.
  auto personal = IMAPDiagnostics::describeAuthentication("M0001 NO authenticated but not connected", h, "me@hotmail.com",
                                                          std::nullopt, IMAPCredentials::AccountKind::unknown);
  EXPECT_EQ(personal.summary(), "me@hotmail.com signed in at outlook.office365.com, but no mailbox opened.");
  EXPECT_EQ(personal.hints().size(), 3u);
  EXPECT_EQ(personal.helpURL, std::string(IMAPDiagnostics::outlookIMAPHelp));
  EXPECT_EQ(personal.settingsURL, std::string(IMAPDiagnostics::outlookIMAPSettings));
  EXPECT_EQ(personal.helpArticle, "outlook-no-mailbox");

  // The same address and host with upper-case text: the phrase is matched in any letter case, and
  // the stated account kind outweighs the hotmail.com domain.
  auto organisation = IMAPDiagnostics::describeAuthentication("NO AUTHENTICATED BUT NOT CONNECTED", h, "me@hotmail.com",
                                                              std::nullopt, IMAPCredentials::AccountKind::organisation);
  EXPECT_EQ(organisation.hints().size(), 5u);
  // The links lead to settings of a personal account, so an organisation's account gets more hints
  // and no links.
  EXPECT_FALSE(organisation.helpURL || organisation.settingsURL);
}

TEST(IMAPDiagnostics, SASLChallenge) {
  std::string json = R"({"status":"401","schemes":"bearer"})";
  // The challenge is passed as it arrives on the wire. The "+ " and the line ending have to be
  // removed before strict Base64 decoding, which would refuse them.
  auto decoded = IMAPDiagnostics::decodeSASLChallenge("+ " + strictbase64::encode(json) + "\r\n");
  EXPECT_EQ(decoded, json);
  // No challenge, an empty one, Base64 that does not hold JSON and text that is not Base64 all
  // give nullopt, so a caller has one case to handle and no undecoded text reaches the person.
  EXPECT_EQ(IMAPDiagnostics::decodeSASLChallenge(std::nullopt), std::nullopt);
  EXPECT_EQ(IMAPDiagnostics::decodeSASLChallenge("+ "), std::nullopt);
  EXPECT_EQ(IMAPDiagnostics::decodeSASLChallenge("+ " + strictbase64::encode("no json")), std::nullopt);
  EXPECT_EQ(IMAPDiagnostics::decodeSASLChallenge("+ not*base64"), std::nullopt);

  auto d = IMAPDiagnostics::describeAuthentication("M0001 NO failed", server("h", 993, true), "u", decoded,
                                                   IMAPCredentials::AccountKind::unknown);
  // The final reply is shown first and the challenge on a second line, although the challenge came
  // earlier, which is what "before that" tells the reader.
  EXPECT_EQ(d.detail(), "The server replied: M0001 NO failed\nAnd before that: " + json);
}

}  // namespace
}  // namespace vb
