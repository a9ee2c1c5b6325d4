#pragma once
// Explanations of failed connections and sign-ins, built from what the session saw: the
// network error of a connect (a POSIX error, a failed name look-up or a TLS failure) or
// the server's refusal of a sign-in. Pure functions; nothing here touches the network.
#include <optional>
#include <string>
#include <string_view>

#include "IMAPKit/IMAPValues.h"

namespace vb {

// Why a connect failed, classified by meaning from what Linux and OpenSSL report.
struct NetworkFailure {
  enum class Kind { posix, nameLookup, tls, other };
  enum class TLSProblem {
    hostNameMismatch,        // the certificate names another host
    certificateNotAccepted,  // unknown issuer, self-signed, expired, not yet valid, revoked
    noHandshake,             // the peer does not speak TLS, or no protocol version in common
    other
  };

  Kind kind = Kind::other;
  int code = 0;               // posix: errno; nameLookup: the getaddrinfo code
  TLSProblem tlsProblem = TLSProblem::other;
  std::string tlsStatus;      // tls: the verify or handshake code with OpenSSL's words for it
  std::string description;    // a readable description (strerror, gai_strerror, OpenSSL)

  static NetworkFailure posix(int errnoValue);
  static NetworkFailure nameLookup(int gaiCode);
  static NetworkFailure tls(TLSProblem problem, std::string status);
  static NetworkFailure other(std::string description);
};

namespace IMAPDiagnostics {

inline constexpr std::string_view outlookIMAPHelp =
    "https://support.microsoft.com/en-us/office/"
    "pop-imap-and-smtp-settings-for-outlook-com-d088b986-291d-42b8-9564-9c414e2aa040";
inline constexpr std::string_view outlookIMAPSettings =
    "https://outlook.live.com/mail/0/options/mail/accounts/popImap";

// The diagnosis of a failed network connection.
IMAPDiagnostic describe(const NetworkFailure& failure, const IMAPServer& server);

// The diagnosis of a refused sign-in. `response` is the server's tagged refusal as
// received; `challenge` the decoded XOAUTH2 error challenge, if any; `method` how the
// client signed in (a refused token is no wrong password).
IMAPDiagnostic describeAuthentication(std::string_view response, const IMAPServer& server,
                                      std::string_view username, const std::optional<std::string>& challenge,
                                      IMAPCredentials::AccountKind accountKind,
                                      IMAPCredentials::Method::Kind method = IMAPCredentials::Method::Kind::login);

// The JSON error object inside an XOAUTH2 continuation ("+ " and Base64), or none.
std::optional<std::string> decodeSASLChallenge(const std::optional<std::string>& challenge);

// Whether the address is at one of Microsoft's personal (consumer) mail domains.
bool personalOutlookAddress(std::string_view address);

}  // namespace IMAPDiagnostics

}  // namespace vb
