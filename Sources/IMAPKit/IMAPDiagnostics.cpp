#include "IMAPKit/IMAPDiagnostics.h"

#include <netdb.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "Foundation/StrictBase64.h"
#include "Foundation/Unicode.h"
#include "IMAPKit/MailProviderProfile.h"

namespace vb {

NetworkFailure NetworkFailure::posix(int errnoValue) {
  NetworkFailure f;
  f.kind = Kind::posix;
  f.code = errnoValue;
  f.description = std::strerror(errnoValue);
  return f;
}

NetworkFailure NetworkFailure::nameLookup(int gaiCode) {
  NetworkFailure f;
  f.kind = Kind::nameLookup;
  f.code = gaiCode;
  f.description = gai_strerror(gaiCode);
  return f;
}

NetworkFailure NetworkFailure::tls(TLSProblem problem, std::string status) {
  NetworkFailure f;
  f.kind = Kind::tls;
  f.tlsProblem = problem;
  f.description = "TLS " + status;
  f.tlsStatus = std::move(status);
  return f;
}

NetworkFailure NetworkFailure::other(std::string description) {
  NetworkFailure f;
  f.description = std::move(description);
  return f;
}

namespace IMAPDiagnostics {

namespace {

using Message = LocalizedMessage;

constexpr std::string_view outlookWebHost = "outlook.live.com";
constexpr std::string_view microsoftAccountHost = "account.microsoft.com";
constexpr std::string_view appleAccountHost = "appleid.apple.com";
constexpr std::string_view appleShortMailDomain = "me.com";

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

std::string endpoint(const IMAPServer& server) { return server.host + ":" + std::to_string(server.port); }

std::string errnoName(int code) {
  const char* name = strerrorname_np(code);
  return name ? name : std::to_string(code);
}

IMAPDiagnostic make(Message summary, std::optional<Message> detail, std::vector<Message> hints,
                    std::string underlying) {
  return IMAPDiagnostic{std::move(summary), std::move(detail), std::move(hints), std::move(underlying),
                        std::nullopt,       std::nullopt,      std::nullopt};
}

std::vector<Message> portHints(const IMAPServer& server) {
  if (!server.useTLS) {
    if (server.port == 993) return {Message("Port 993 expects TLS, but TLS is switched off here.")};
    return {Message("Most providers only accept TLS on port 993.")};
  }
  if (server.port == 993) return {};
  return {Message("TLS is on but the port is %@; the standard TLS port for IMAP is 993.", server.port)};
}

std::string baseDomain(std::string_view host) {
  auto labels = nonEmptyPieces(host, '.');
  if (labels.size() < 3) return std::string(host);
  return std::string(labels[labels.size() - 2]) + "." + std::string(labels.back());
}

Message suggestion(std::string_view host) {
  std::string lower = unicode::asciiLowercased(host);
  for (std::string_view prefix : {"imap.", "mail.", "mx.", "email.", "pop."})
    if (lower.starts_with(prefix))
      return Message("A mail server name is not always the website's — check it with your provider.");
  std::string base = baseDomain(host);
  return Message("Mail servers usually sit on their own name — try imap.%1$@ or mail.%2$@.", base, base);
}

// One summary for every TLS failure; the detail and the hints say why.
IMAPDiagnostic tlsDiagnostic(const NetworkFailure& failure, const IMAPServer& server) {
  const std::string& status = failure.tlsStatus;
  const Message summary("TLS could not be established with %@.", server.host);
  std::string underlying = "TLS " + status;
  switch (failure.tlsProblem) {
    case NetworkFailure::TLSProblem::hostNameMismatch:
      return make(summary, Message("The certificate's host name does not match %1$@ (status %2$@).", server.host, status),
                  {Message("Use the host name the certificate was issued for.")}, underlying);
    case NetworkFailure::TLSProblem::certificateNotAccepted:
      return make(summary, Message("The server's certificate was not accepted (status %@).", status),
                  {Message("The certificate may be self-signed, expired, or issued for a different host name."),
                   Message("If you know the server and accept the risk, retry with certificate validation switched off.")},
                  underlying);
    case NetworkFailure::TLSProblem::noHandshake:
      return make(summary, Message("The server did not complete a TLS handshake (status %@).", status),
                  {Message("Port %@ may be plaintext IMAP. Port 143 usually is; 993 is the TLS port.", server.port)},
                  underlying);
    case NetworkFailure::TLSProblem::other:
      break;
  }
  return make(summary, Message("TLS handshake failed (status %@).", status),
              {Message("If the server only offers STARTTLS on port 143, use port 993 instead — this client does not "
                       "upgrade a live connection.")},
              underlying);
}

IMAPDiagnostic posixDiagnostic(const NetworkFailure& failure, const IMAPServer& server) {
  switch (failure.code) {
    case ETIMEDOUT:
      return make(Message("No answer from %@.", endpoint(server)),
                  Message("The connection was opened but nothing came back before the timeout — typically a firewall "
                          "dropping the packets rather than refusing them."),
                  {Message("Check whether a firewall or VPN is filtering this port."),
                   Message("Try the same host and port from another network.")},
                  "ETIMEDOUT");
    case ECONNREFUSED: {
      auto hints = portHints(server);
      hints.emplace_back("Check the port number — IMAP is 993 with TLS, or 143 without.");
      return make(Message("Nothing is listening on port %1$@ at %2$@.", server.port, server.host),
                  Message("The host answered, but it refused the connection on that port."), hints, "ECONNREFUSED");
    }
    case ECONNRESET:
    case ECONNABORTED:
    case EPIPE:
      return make(Message("%@ closed the connection immediately.", endpoint(server)),
                  Message("Something answered but dropped the connection before the IMAP greeting."),
                  {server.useTLS ? Message("The port may be plaintext IMAP rather than TLS — try port 143 with TLS off.")
                                 : Message("The port may expect TLS — try port 993 with TLS on.")},
                  "ECONNRESET");
    case ENETDOWN:
    case ENETUNREACH:
    case EHOSTUNREACH:
    case EHOSTDOWN:
      return make(Message("%@ cannot be reached from this network.", server.host),
                  Message("There is no route to that host."),
                  {Message("Check the network connection or the VPN."),
                   Message("If the server is on a company network, it may only be reachable from inside it.")},
                  errnoName(failure.code));
    default:
      return make(Message("Could not connect to %@.", endpoint(server)), Message("%@", failure.description),
                  portHints(server), errnoName(failure.code));
  }
}

IMAPDiagnostic lookupDiagnostic(const NetworkFailure& failure, const IMAPServer& server) {
  std::vector<Message> hints{Message("Check the spelling of the server name."), suggestion(server.host),
                             Message("If this machine is offline or behind a captive portal, DNS will fail for everything.")};
  std::string underlying = "DNS " + std::to_string(failure.code);
  bool noSuchName = failure.code == EAI_NONAME || failure.code == EAI_NODATA || failure.code == EAI_ADDRFAMILY;
  if (noSuchName)
    return make(Message("No such host: %@.", server.host), Message("DNS has no address for that name."), hints,
                underlying);
  return make(Message("Could not look up %@.", server.host), Message("The DNS lookup failed (code %@).", failure.code),
              hints, underlying);
}

}  // namespace

bool personalOutlookAddress(std::string_view address) {
  static constexpr std::array<std::string_view, 10> domains{
      "outlook.com", "hotmail.com", "live.com",     "msn.com",   "passport.com",
      "outlook.de",  "hotmail.de",  "hotmail.co.uk", "live.co.uk", "hotmail.fr"};
  auto pieces = nonEmptyPieces(address, '@');
  std::string domain = unicode::lowercased(pieces.empty() ? address : pieces.back());
  if (domain.empty()) return false;
  for (std::string_view d : domains)
    if (d == domain) return true;
  return false;
}

IMAPDiagnostic describe(const NetworkFailure& failure, const IMAPServer& server) {
  switch (failure.kind) {
    case NetworkFailure::Kind::posix:
      return posixDiagnostic(failure, server);
    case NetworkFailure::Kind::nameLookup:
      return lookupDiagnostic(failure, server);
    case NetworkFailure::Kind::tls:
      return tlsDiagnostic(failure, server);
    case NetworkFailure::Kind::other:
      break;
  }
  return make(Message("Could not connect to %@.", endpoint(server)), Message("%@", failure.description),
              portHints(server), failure.description);
}

IMAPDiagnostic describeAuthentication(std::string_view response, const IMAPServer& server, std::string_view username,
                                      const std::optional<std::string>& challenge,
                                      IMAPCredentials::AccountKind accountKind, IMAPCredentials::Method::Kind method) {
  std::string trimmed = IMAPError::shownServerText(unicode::trimmed(response));
  std::string upper = unicode::uppercased(response);
  std::string lowerHost = unicode::asciiLowercased(server.host);
  IMAPDiagnostic d;
  d.detailMessage = challenge ? Message("The server replied: %1$@\nAnd before that: %2$@", trimmed,
                                        IMAPError::shownServerText(*challenge))
                              : Message("The server replied: %@", trimmed);
  d.underlying = std::string(response);

  if (contains(upper, "AUTHENTICATED BUT NOT CONNECTED")) {
    bool personal = accountKind == IMAPCredentials::AccountKind::personalMicrosoft ||
                    (accountKind == IMAPCredentials::AccountKind::unknown && personalOutlookAddress(username));
    d.summaryMessage = Message("%1$@ signed in at %2$@, but no mailbox opened.", username, server.host);
    d.helpArticle = "outlook-no-mailbox";
    if (personal) {
      d.hintMessages = {
          Message("Outlook.com ships with IMAP switched off. Turn it on at " + std::string(outlookWebHost) +
                  " under Settings, Mail, Forwarding and IMAP, with the switch called “Let devices and apps use "
                  "IMAP”, and save. The mailbox works normally in the browser either way, which is why this is easy "
                  "to miss."),
          Message("The sign-in itself worked, so this is not the password or the token."),
          Message("If IMAP is already on, the address is the other cause: an Outlook.com account can be signed in to "
                  "under one alias while the mailbox is filed under another, and Exchange attaches nothing when the "
                  "two disagree. The address Microsoft reports for this sign-in has already been tried. If neither "
                  "worked, the primary alias is listed at " +
                  std::string(microsoftAccountHost) +
                  "/names/manage — put that one in the address field on the account; the sign-in itself stays as it "
                  "is.")};
      d.helpURL = std::string(outlookIMAPHelp);
      d.settingsURL = std::string(outlookIMAPSettings);
    } else {
      d.hintMessages = {
          Message("The sign-in itself worked, so this is not the password or the token."),
          Message("Most often the account has no Exchange Online mailbox — check in the Microsoft 365 admin centre "
                  "that it holds a licence that includes Exchange Online."),
          Message("An alias gives this too. Use the account's primary address, which is the one the mailbox is filed "
                  "under."),
          Message("IMAP can be switched off for a single mailbox. An administrator turns it back on per user, or with "
                  "Set-CASMailbox -ImapEnabled $true."),
          Message("A shared mailbox is not signed in to directly: a licensed account signs in and the shared address "
                  "is entered as the mailbox to collect.")};
    }
    return d;
  }

  if (method == IMAPCredentials::Method::Kind::xoauth2) {
    d.summaryMessage = Message("%1$@ rejected the access token for %2$@.", server.host, username);
    d.hintMessages = {Message("The access token may have expired or been withdrawn: sign in with the provider again "
                              "in the account's settings."),
                      Message("The address must be the one of the account that signed in with the provider.")};
    return d;
  }

  d.summaryMessage = Message("%1$@ rejected the sign-in for %2$@.", server.host, username);
  for (std::string_view word : {"AUTHENTICATIONFAILED", "INVALID CREDENTIALS", "LOGIN FAILED", "AUTHENTICATION FAILED"})
    if (contains(upper, word)) {
      d.summaryMessage = Message("Wrong username or password for %1$@ at %2$@.", username, server.host);
      break;
    }
  if (contains(upper, "LOGINDISABLED")) {
    d.summaryMessage = Message("%@ does not accept plain password sign-in on this connection.", server.host);
    d.hintMessages.emplace_back("The server disables password login on unencrypted connections. Use port 993 with TLS.");
  }
  if (contains(upper, "WEBALERT") || contains(upper, "APPLICATION-SPECIFIC") || contains(upper, "APP PASSWORD"))
    d.hintMessages.emplace_back("This provider wants an app-specific password rather than your account password.");

  bool appleShortDomain = lowerHost == appleShortMailDomain || lowerHost.ends_with("." + std::string(appleShortMailDomain));
  if (contains(lowerHost, "gmail") || contains(lowerHost, "google"))
    d.hintMessages.emplace_back(
        "Gmail requires an app password (with 2-step verification on) or OAuth — your normal password will not work.");
  else if (contains(lowerHost, "icloud") || appleShortDomain)
    d.hintMessages.emplace_back("iCloud requires an app-specific password generated at " + std::string(appleAccountHost) +
                                ".");
  else if (contains(lowerHost, "outlook") || contains(lowerHost, "office365") || contains(lowerHost, "hotmail"))
    d.hintMessages.emplace_back(
        "Microsoft accounts usually need an app password, and many tenants disable basic authentication entirely.");
  else if (contains(lowerHost, "yahoo"))
    d.hintMessages.emplace_back("Yahoo requires an app password generated in account security settings.");

  if (contains(username, "@"))
    d.hintMessages.emplace_back("Some servers want only the part before the @ as the username.");
  else
    d.hintMessages.emplace_back("Some servers want the full address as the username, not just the local part.");
  d.hintMessages.emplace_back("Check for a leading or trailing space in the password.");

  if (contains(lowerHost, "gmail") || contains(lowerHost, "google"))
    d.helpArticle = "gmail-sign-in";
  else if (contains(lowerHost, "outlook") || contains(lowerHost, "office365") || contains(lowerHost, "hotmail"))
    d.helpArticle = "outlook-no-mailbox";

  auto profile = MailProviderProfile::matching(username);
  if (profile && profile->access == MailProviderProfile::Access::appPassword) {
    d.helpURL = profile->helpURL;
    d.settingsURL = profile->credentialURL;
  }
  return d;
}

std::optional<std::string> decodeSASLChallenge(const std::optional<std::string>& challenge) {
  if (!challenge) return std::nullopt;
  std::string text = unicode::trimmed(*challenge);
  if (text.starts_with("+")) {
    text.erase(0, 1);
    std::size_t start = text.find_first_not_of(" \t");
    std::size_t end = text.find_last_not_of(" \t");
    text = start == std::string::npos ? "" : text.substr(start, end - start + 1);
  }
  if (text.empty()) return std::nullopt;
  auto bytes = strictbase64::decode(text);
  if (!bytes || !unicode::isValidUTF8(*bytes)) return std::nullopt;
  if (bytes->find('{') == std::string::npos) return std::nullopt;
  return bytes;
}

}  // namespace IMAPDiagnostics

}  // namespace vb
