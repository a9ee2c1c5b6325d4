#pragma once
// The plain values that go into and come out of the IMAP client: where to connect, how to
// sign in, what a listing, an opening and a fetch give back, the explanation of a failed
// connection and the one error type of the client.
#include <array>
#include <cstdint>
#include <exception>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "Foundation/Bytes.h"
#include "Foundation/Date.h"
#include "Foundation/LocalizedMessage.h"
#include "MailFormats/Import/SourceMessage.h"

namespace vb {

// Where to connect. `timeout` (seconds) bounds the connect and every single read and write.
struct IMAPServer {
  std::string host;
  std::uint16_t port = 993;
  bool useTLS = true;
  // Any certificate is accepted; only together with useTLS. An explicit opt-in that callers
  // journal; nothing in the client turns it on by itself.
  bool allowUntrustedCertificate = false;
  double timeout = 30;
  // Signing in without TLS to a host other than this computer sends the password or token
  // where anyone on the way can read it: the client refuses it unless this is set, an
  // explicit opt-in of the user that callers journal like allowUntrustedCertificate.
  bool allowPlaintextToRemoteHost = false;

  // "host:port (TLS)" or "host:port (plaintext)".
  std::string description() const;
  // Whether the host is this computer: "localhost", an address in 127.0.0.0/8 or ::1.
  bool isLoopback() const;
};

struct IMAPCredentials {
  enum class AccountKind { unknown, personalMicrosoft, organisation };
  struct Method {
    enum class Kind { login, plain, xoauth2 };
    Kind kind = Kind::login;
    std::string secret;  // the password, or the OAuth 2.0 access token
    static Method login(std::string password) { return {Kind::login, std::move(password)}; }
    static Method plain(std::string password) { return {Kind::plain, std::move(password)}; }
    static Method xoauth2(std::string accessToken) { return {Kind::xoauth2, std::move(accessToken)}; }
  };

  IMAPCredentials(std::string username, Method method, AccountKind accountKind,
                  std::vector<std::string> alternateUsernames = {})
      : username_(std::move(username)),
        method_(std::move(method)),
        accountKind(accountKind),
        alternateUsernames(std::move(alternateUsernames)) {}
  // LOGIN with a password, kind unknown, no alternate user names.
  static IMAPCredentials password(std::string username, std::string password) {
    return IMAPCredentials(std::move(username), Method::login(std::move(password)), AccountKind::unknown);
  }

  const std::string& username() const { return username_; }
  const Method& method() const { return method_; }

 private:
  std::string username_;
  Method method_;

 public:
  AccountKind accountKind;
  std::vector<std::string> alternateUsernames;
};

enum class IMAPAccessMode { readOnly, readWrite };
// "read-only" or "read-write".
std::string_view label(IMAPAccessMode mode);

// One mailbox of a listing; attributes held lower-cased with their backslash.
struct IMAPFolder {
  std::string path;  // the name as text (ModifiedUTF7::textOf the wire name)
  std::string delimiter;
  std::set<std::string> attributes;
  // The name as the server listed it, which commands send unchanged; empty for a folder
  // not listed by a server, whose path is sent modified UTF-7.
  std::string wireName;

  // A mailbox a person or a caller names as text, not listed by a server.
  static IMAPFolder named(std::string path);
  // The bytes commands name the mailbox with: the listed name, else the path in modified UTF-7.
  std::string commandName() const;
  bool isSelectable() const;
  bool isInbox() const;
  // "all", "archive", "drafts", "flagged", "junk", "sent" or "trash", first match in that order.
  std::optional<std::string> specialUse() const;
  std::string displayName() const;

  friend bool operator==(const IMAPFolder&, const IMAPFolder&) = default;
  friend auto operator<=>(const IMAPFolder&, const IMAPFolder&) = default;
};

struct IMAPMailboxStatus {
  std::int64_t messages = 0;
  std::int64_t recent = 0;
  std::int64_t unseen = 0;
  std::int64_t uidNext = 0;
  std::int64_t uidValidity = 0;
  std::optional<std::int64_t> highestModSeq;
  bool readOnly = false;
  std::vector<std::string> permanentFlags;

  friend bool operator==(const IMAPMailboxStatus&, const IMAPMailboxStatus&) = default;
};

struct IMAPMessage {
  std::int64_t uid = 0;
  MessageFlagSet flags;
  std::vector<std::string> rawFlags;
  std::optional<Date> internalDate;
  std::int64_t size = 0;
  Bytes raw;
};

// The explanation of a failed connection or sign-in, as a user sees it.
struct IMAPDiagnostic {
  LocalizedMessage summaryMessage;
  std::optional<LocalizedMessage> detailMessage;
  std::vector<LocalizedMessage> hintMessages;
  std::string underlying;  // the untranslated technical cause
  std::optional<std::string> helpURL;
  std::optional<std::string> settingsURL;
  std::optional<std::string> helpArticle;

  std::string summary() const { return summaryMessage.text(); }
  std::optional<std::string> detail() const;
  std::vector<std::string> hints() const;
  // Summary, detail and "• hint" lines, empty lines dropped, joined by "\n".
  std::string combined() const;

  friend bool operator==(const IMAPDiagnostic&, const IMAPDiagnostic&) = default;
};

// The one error of the IMAP client. what() and message() hold the English message;
// errorDescription() is what a window shows (the whole diagnosis for `diagnosed`).
class IMAPError : public TranslatableError {
 public:
  enum class Kind {
    connectionFailed,
    diagnosed,
    timedOut,
    protocolViolation,
    commandFailed,
    authenticationFailed,
    tlsRequired,
    unsupported,
    notConnected,
    cancelled,
    messageTooLarge
  };

  static IMAPError connectionFailed(std::string text);
  static IMAPError diagnosed(IMAPDiagnostic diagnostic);
  static IMAPError timedOut(std::string text);
  static IMAPError protocolViolation(std::string text);
  static IMAPError commandFailed(std::string command, std::string response);
  static IMAPError authenticationFailed(std::string text);
  static IMAPError tlsRequired(std::string text);
  static IMAPError unsupported(std::string text);
  static IMAPError notConnected();
  static IMAPError cancelled();
  // A message whose answer announced more bytes than the archive takes in one message
  // (`limit`): refused before any of it is read, in the archive's words.
  static IMAPError messageTooLarge(std::uint64_t size, std::uint64_t limit);
  // Whether `error` is a client's report that its cancellation token ended what it was
  // doing: for the caller a cancel, never a failure.
  static bool isCancellation(const std::exception& error);
  // Whether `error` is the client's refusal of what a server sent (beyond a limit, or no
  // IMAP at all, or a message larger than the archive takes): asking again would only
  // repeat it.
  static bool isRefusal(const std::exception& error);
  // Whether `error` is a wait on the server that ran out (silence, or too little progress).
  static bool isTimeout(const std::exception& error);
  // Whether `error` is a server's refusal of a command because the mailbox it names does
  // not exist: the response code NONEXISTENT, or without a code the server's words for it
  // ("Mailbox doesn't exist", "does not exist", "no such mailbox").
  static bool isMissingMailbox(const std::exception& error);
  // A server's words as a message shows them: repaired to UTF-8 and cut after
  // shownServerCharacters characters, "…" marking the cut. text() keeps them whole.
  static constexpr std::size_t shownServerCharacters = 300;
  static std::string shownServerText(std::string_view text);

  Kind kind() const { return kind_; }
  // The carried text (the response for commandFailed); empty for cases without one.
  const std::string& text() const { return text_; }
  const std::string& command() const { return command_; }
  const std::optional<IMAPDiagnostic>& diagnostic() const { return diagnostic_; }
  std::string errorDescription() const;
  // errorDescription for a person reading a report: a refused command says only the
  // server's words ("EXAMINE failed: Mailbox was deleted under us"), without the tag,
  // the status word and a timing note such as "(0.065 + 0.000 + 0.064 secs)".
  std::string plainDescription() const;
  // Any error in one line for a person: an IMAP error as plainDescription gives it, any
  // other as errorLine does (a full disk in the user's words, never a catalog's SQL).
  static std::string lineFor(const std::exception& error);

 private:
  IMAPError(Kind kind, LocalizedMessage message) : TranslatableError(std::move(message)), kind_(kind) {}
  static IMAPError carrying(Kind kind, const char* format, std::string text);
  Kind kind_;
  std::string text_;
  std::string command_;
  std::optional<IMAPDiagnostic> diagnostic_;
};

}  // namespace vb
