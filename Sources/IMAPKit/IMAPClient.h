#pragma once
// One IMAP4rev1 conversation with one server over one connection: greeting and
// capabilities, tagged commands one at a time, sign-in, mailboxes, UID search and fetch,
// append, and the connection test. Used from one worker thread at a time; every wait is
// bounded by the server's time-out and ends within a tenth of a second once the
// cancellation token is cancelled (IMAPError::cancelled).
//
// Commands carry the tags M0001, M0002, ... A read-only session refuses every command that
// could change a mailbox before anything is sent. Every operation throws IMAPError:
// commandFailed for a tagged NO or BAD, protocolViolation for any other completion, and
// the transport's errors unchanged (after which the session is out of step and is ended).
//
// All a command receives works under one work meter named after the server and the
// command (commandBudget; a body fetch has room for each of its messages at the largest
// size a literal may have), and each response within the reader's bound of its own. What
// a command keeps of its answer until it completes is charged at what it takes in memory,
// up to maximumKeptBytes; a body fetch hands each message over as its answer is whole and
// keeps nothing, and a search keeps only the numbers. So whatever a server sends, one
// session holds no more than maximumKeptBytes of kept responses beside the one response
// being read (IMAPResponseReader::maximumResponseCharge): under 512 MB; a message larger
// than a literal held in memory goes to a private temporary file while its answer is read,
// and is read back whole only when it is handed over. A server
// that sends more, or announces a literal a bound cannot hold, ends the session with
// protocolViolation carrying the meter's message; the responses of that command are
// dropped, so nothing half-received reaches the caller.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "IMAPKit/IMAPResponse.h"
#include "IMAPKit/IMAPTransport.h"
#include "IMAPKit/IMAPValues.h"

namespace vb {

struct IMAPConnectionReport;

class IMAPClient {
 public:
  struct AppendResult {
    std::optional<std::int64_t> uidValidity;
    std::optional<std::int64_t> uid;
    // The two numbers of an APPENDUID code in a tagged completion; both absent without it.
    static AppendResult parse(std::string_view completion);
  };
  struct Envelope {
    std::int64_t uid = 0;
    std::int64_t size = 0;
    std::optional<Date> internalDate;
    MessageFlagSet flags;
  };
  // Returns false to stop the fetch.
  using MessageSink = std::function<bool(IMAPMessage)>;
  // Told the UID of the message whose answer was refused, came too slowly or could not be
  // kept (see fetchMessages).
  using RefusalSink = std::function<void(std::int64_t uid)>;

  // The verbs a read-only session refuses: STORE, APPEND, EXPUNGE, COPY, MOVE, CREATE,
  // DELETE, RENAME, SUBSCRIBE, UNSUBSCRIBE, SETACL, DELETEACL, SETQUOTA, SETMETADATA, SELECT.
  static const std::set<std::string>& mutatingVerbs();
  // Most bytes of one sequence set a command sends: servers refuse longer lines (RFC 7162
  // asks clients to keep them within 8192 bytes), so a long scattered set goes out as
  // several commands.
  static constexpr std::size_t maximumSequenceSetBytes = 4000;
  // Most UIDs one sequence set read from a server may expand to.
  static constexpr std::size_t maximumExpandedUIDs = 10'000'000;
  // What one command may receive and keep, beside the messages of a body fetch: room for
  // the longest folder list or search answer a mailbox of millions of messages gives.
  static constexpr WorkMeter::Budget commandBudget{.factor = 1, .allowance = std::uint64_t{256} << 20};
  // What one command keeps of its answer until it completes, in bytes of memory.
  static constexpr std::uint64_t maximumKeptBytes = std::uint64_t{128} << 20;

  IMAPClient(IMAPServer server, IMAPAccessMode accessMode, CancellationToken cancel = {});
  virtual ~IMAPClient();
  IMAPClient(const IMAPClient&) = delete;
  IMAPClient& operator=(const IMAPClient&) = delete;

  const std::set<std::string>& capabilities() const { return capabilities_; }
  const std::optional<std::string>& selected() const { return selected_; }
  const std::optional<IMAPMailboxStatus>& selectedStatus() const { return selectedStatus_; }
  const std::string& greeting() const { return greeting_; }
  const IMAPServer& server() const { return transport_.server(); }
  IMAPAccessMode accessMode() const { return accessMode_; }
  const std::optional<std::string>& acceptedUsername() const { return acceptedUsername_; }
  // True once a send or a read failed: the session is out of step with the server and
  // every later command fails with notConnected. A new session must be made.
  bool connectionLost() const { return transport_.isLost(); }
  // The connection was given up because the server sent too little to make progress
  // (IMAPTransport::minimumProgressBytes).
  bool connectionStalled() const { return transport_.isStalled(); }
  std::int64_t bytesReceived() const { return transport_.bytesReceived(); }
  std::int64_t bytesSent() const { return transport_.bytesSent(); }

  // Throws IMAPError::unsupported on a read-only session for a mutating verb (also after UID).
  void assertPermitted(std::string_view command) const;
  void setTraceHandler(IMAPTransport::TraceHandler handler);
  // For tests: the reader's literal limits made smaller.
  void setLiteralLimits(const IMAPResponseReader::Limits& limits) { reader_.setLimits(limits); }

  // Opens the connection and reads the greeting and capabilities. Throws the transport's
  // diagnosis, connectionFailed for a BYE greeting, and tlsRequired on a plain connection
  // to a server that offers STARTTLS (this client only speaks TLS from the first byte).
  virtual void connect();
  virtual void refreshCapabilities();
  // Signs in; a refusal is IMAPError::diagnosed. A password or user name with CR or LF goes
  // by AUTHENTICATE PLAIN, never inside LOGIN; one with NUL, and an XOAUTH2 user name with
  // 0x01, is refused with authenticationFailed before anything is sent. Every call here
  // that sends a secret first refuses a plain connection to another host (tlsRequired)
  // unless the server allows it.
  virtual void login(const IMAPCredentials& credentials);
  virtual void passwordLogin(const std::string& username, const std::string& password);
  virtual void authenticatePlain(const std::string& username, const std::string& password);
  virtual void authenticateXOAuth2(const std::string& username, const std::string& token,
                                   IMAPCredentials::AccountKind kind);
  // The user name to try after a token sign-in refused with AUTHENTICATED BUT NOT CONNECTED.
  static std::optional<std::string> retryAddress(const IMAPError& error, const IMAPCredentials& credentials);
  // Sends LOGOUT (failures ignored) and closes. Never throws.
  virtual void logout() noexcept;
  virtual void disconnect() noexcept;

  // LIST, with RETURN (SPECIAL-USE) where the server has it, except for an empty pattern
  // (the question for the hierarchy delimiter), which is always sent plain.
  virtual std::vector<IMAPFolder> listFolders(const std::string& reference, const std::string& pattern);
  // Every command that names a mailbox (SELECT, EXAMINE, STATUS, CREATE, APPEND) sends one
  // named as text modified UTF-7, and a listed one with the server's own bytes: a quoted
  // string where one can carry them, else a literal. A name with NUL, which IMAP cannot
  // carry at all, is refused with IMAPError::unsupported naming it, before anything is sent.
  //
  // EXAMINE when readOnly or on a read-only session; SELECT otherwise.
  virtual IMAPMailboxStatus select(const IMAPFolder& folder, bool readOnly);
  IMAPMailboxStatus select(const std::string& mailbox, bool readOnly) {
    return select(IMAPFolder::named(mailbox), readOnly);
  }
  // Counts from every STATUS answer to the one command, whatever mailbox it names (the
  // server may name it in another form); all 0 when there was none.
  virtual IMAPMailboxStatus status(const IMAPFolder& mailbox);
  IMAPMailboxStatus status(const std::string& mailbox) { return status(IMAPFolder::named(mailbox)); }
  // STATUS of many mailboxes, sent a few dozen at a time without waiting for each answer.
  // A mailbox the server refuses to describe, whose name has to wait for the server's
  // go-ahead to be sent, or whose answer names another mailbox, has none.
  std::vector<std::optional<IMAPMailboxStatus>> statuses(const std::vector<IMAPFolder>& mailboxes);
  // Refusals of the server are dropped; only the read-only guard and a name that cannot be
  // sent throw.
  virtual void createFolder(const IMAPFolder& mailbox);
  void createFolder(const std::string& mailbox) { createFolder(IMAPFolder::named(mailbox)); }

  // The UIDs the server answers for the dates and, with minimumUID, "UID n:*", ascending and
  // as answered: a UID answered twice is there twice, and "n:*" above every UID still
  // matches the highest one, which lies below n. Callers that need each UID once, or none
  // below the floor, sift them. Throws IMAPError::unsupported for a date searchDate()
  // cannot write, before anything is sent.
  virtual std::vector<std::int64_t> searchUIDs(std::optional<Date> since, std::optional<Date> before,
                                               std::optional<std::int64_t> minimumUID);
  // Which of these UIDs the selected mailbox still holds (UID SEARCH UID <set>, in as many
  // commands as the set's length takes), ascending: one another session expunged is
  // missing from the answer.
  std::vector<std::int64_t> stillHeld(const std::vector<std::int64_t>& uids);
  // Batches of batchSize UIDs with BODY.PEEK[]; each message goes to the sink as soon as its
  // answer is whole, and the next batch is asked for only after the sink took the last one,
  // so nothing is fetched ahead of it. A message over the reader's in-memory limit arrives
  // through a private temporary file (SpilledLiteral); one over the largest message the
  // archive takes is refused with IMAPError::messageTooLarge. The sink's exceptions pass
  // through once the answer asked for is read. An answer refused (beyond the reader's limits
  // or a meter, or too large), too slow (the connection stalled, or fell silent once the
  // message's answer had begun: IMAPError::timedOut) or not kept (its temporary file could
  // not be made or written: fileio::IOError) ends the session: `refused` is first
  // told the UID of its message (the one the answer named before it ended, else the lowest
  // of its batch not answered yet), then the error is thrown; the messages before it have
  // reached the sink.
  virtual void fetchMessages(const std::vector<std::int64_t>& uids, std::size_t batchSize, const MessageSink& sink,
                             const RefusalSink& refused = {});
  // After the last fetchMessages ended because the connection was lost (neither refused
  // nor too slow): the message it was asking for when that happened, named as a refused
  // one would be. None after any other ending.
  std::optional<std::int64_t> lostFetchOf() const { return lostFetchOf_; }
  virtual std::vector<Envelope> fetchEnvelopes(const std::vector<std::int64_t>& uids, std::size_t batchSize);
  std::map<std::int64_t, std::string> fetchMessageIDs(const std::vector<std::int64_t>& uids, std::size_t batchSize);
  virtual AppendResult append(ByteView message, const IMAPFolder& mailbox, const MessageFlagSet& flags,
                              std::optional<Date> internalDate);
  AppendResult append(ByteView message, const std::string& mailbox, const MessageFlagSet& flags,
                      std::optional<Date> internalDate) {
    return append(message, IMAPFolder::named(mailbox), flags, internalDate);
  }

  // One command as given (after the read-only guard); the untagged responses before its OK.
  virtual std::vector<IMAPResponse> executePublic(std::string_view command);
  // Reads up to the completion of `tag`; throws commandFailed(command, line) unless OK.
  virtual IMAPResponse collectTagged(const std::string& tag, const std::string& command);

  static std::string compressSequenceSet(std::vector<std::int64_t> uids);
  // Throws IMAPError::protocolViolation past maximumExpandedUIDs.
  static std::vector<std::int64_t> expandSequenceSet(std::string_view set);
  // The message bodies are moved out of the responses.
  static std::vector<IMAPMessage> parseFetchResponses(std::vector<IMAPResponse> responses);
  static std::optional<Date> parseInternalDate(std::string_view text);
  // "dd-MMM-yyyy" of the UTC day; "dd-MMM-yyyy HH:mm:ss +hhmm" in the machine's time zone.
  // Nothing for a date these cannot write: no whole second in 64 bits, or a year outside
  // 1 to 9999.
  static std::optional<std::string> searchDate(Date date);
  static std::optional<std::string> appendDate(Date date);
  // An IMAP quoted string. Throws IMAPError::unsupported for CR, LF or NUL, which no
  // quoted string can carry.
  static std::string quoted(std::string_view text);
  // The mailbox as a command's argument (see select).
  std::string mailboxArgument(const IMAPFolder& mailbox) const;
  std::string statusCommand(const IMAPFolder& mailbox) const;
  // "{n}" or, where the server takes it without a go-ahead (LITERAL+, or LITERAL- up to
  // 4096 bytes), "{n+}", then CR LF: the n bytes follow it in the command.
  std::string literalAnnouncement(std::size_t size) const;

  // The connection test: connect, sign in, list, count; never throws.
  static IMAPConnectionReport probe(const IMAPServer& server, const IMAPCredentials& credentials,
                                    CancellationToken cancel = {});

 private:
  // The UIDs a UID SEARCH command answers, ascending, repeats kept.
  std::vector<std::int64_t> searchAnswer(const std::string& command);
  std::vector<IMAPResponse> execute(std::string_view command, std::optional<std::string> secret = std::nullopt,
                                    std::vector<std::string> continuations = {},
                                    const std::function<void(const std::string&)>& onContinuation = {});
  // Sends `command` with a new tag (after the read-only guard); the tag. Literals in it, as
  // literalAnnouncement begins them, are sent after the server's go-ahead where the
  // announcement asks for one (so such a command never goes out while another's answer is
  // unread); a CR LF anywhere else is refused before anything is sent.
  std::string sendCommand(std::string_view command, std::optional<std::string_view> secret = std::nullopt);
  // Reads up to the continuation request of `tag`'s command; the responses before it are
  // dropped. Throws commandFailed when the command is refused instead.
  void awaitGoAhead(const std::string& tag, std::string_view command);
  // Given each untagged response as it arrives; true when it took what it needs from it,
  // so that the response is not kept.
  using ResponseTaker = std::function<bool(IMAPResponse&)>;
  // Reads up to the completion of `tag`, answering continuations in turn; the untagged
  // responses before an OK that `take` did not take. Throws commandFailed for NO or BAD,
  // protocolViolation (ending the session) when what it keeps passes maximumKeptBytes,
  // and what `take` throws (ending the session).
  std::vector<IMAPResponse> awaitCompletion(const std::string& tag, std::string_view command,
                                            const std::optional<std::string>& secret = std::nullopt,
                                            const std::vector<std::string>& continuations = {},
                                            const std::function<void(const std::string&)>& onContinuation = {},
                                            std::uint64_t messages = 0, const ResponseTaker& take = {});
  // What the meters of a command are called: the server and the command's verb.
  std::string meterName(std::string_view command) const;
  // The meter of one command (its verb, or "greeting"), with room for `messages` bodies.
  WorkMeter commandMeter(std::string_view command, std::uint64_t messages = 0) const;
  IMAPResponse readResponse(WorkMeter& meter, bool messageBodies = false);
  std::string nextTag();
  void afterSignIn(const std::string& username);
  void signInWithPassword(const std::string& username, const std::string& password);
  // Throws tlsRequired for a secret that would cross the network unencrypted.
  void refuseSecretInTheClear(IMAPCredentials::Method::Kind method) const;

  IMAPTransport transport_;
  IMAPResponseReader reader_;
  std::int64_t tagCounter_ = 0;
  std::set<std::string> capabilities_;
  std::optional<std::string> selected_;
  std::optional<IMAPMailboxStatus> selectedStatus_;
  std::string greeting_;
  IMAPAccessMode accessMode_;
  std::optional<std::string> acceptedUsername_;
  std::optional<std::int64_t> lostFetchOf_;
};

}  // namespace vb
