/*
 * Speaks the client side of IMAP over one connection: it signs in, lists and opens mailboxes,
 * searches, fetches and appends. A command goes through sendCommand, which checks it against the
 * access mode, cuts it at its literals and tags it; awaitCompletion or collectTagged then reads
 * responses until the one with that tag arrives. All reading passes through readResponse, which
 * gives up the connection when a response cannot be finished. connect has to come first, because
 * it learns the capabilities, and these decide how literals are announced, which options a command
 * carries and how a password is sent. Once login succeeds, the capabilities are read afresh. Long
 * UID lists are split into batches, so that no command line grows without limit.
 */
#include "IMAPKit/IMAPClient.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <utility>

#include "Foundation/StrictBase64.h"
#include "Foundation/StrictNumber.h"
#include "Foundation/Unicode.h"
#include "IMAPKit/IMAPDiagnostics.h"
#include "IMAPKit/MailProviderProfile.h"
#include "IMAPKit/ModifiedUTF7.h"
#include "MailCore/DateParser.h"
#include "MailCore/Header.h"

namespace vb {

namespace {

// Indexed by tm_mon, which counts from 0. The protocol wants these English names whatever the
// locale, both in the dates written and in the ones read.
constexpr std::array<const char*, 12> monthNames{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

std::string asciiUpper(std::string_view text) {
  std::string out(text);
  // The cast to unsigned char is needed: std::toupper is undefined for negative values, and a byte
  // above 0x7F can be one where char is signed.
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

std::vector<std::string> words(std::string_view text) {
  std::vector<std::string> out;
  for (auto piece : nonEmptyPieces(text, ' ')) out.emplace_back(piece);
  return out;
}

// The words of a command's first line, which holds its verb: a literal after it (a message
// to append) is not cut into words.
std::vector<std::string> commandWords(std::string_view command) { return words(command.substr(0, command.find("\r\n"))); }

// A command as it goes out: its first piece is text; every later one begins with the bytes
// of the literal that the piece before announced at its end.
struct CommandPiece {
  // Both views point into the command handed to commandPieces, so that text must outlive the
  // pieces. The literal of the first piece is empty.
  std::string_view literal;
  std::string_view text;
};

// Follows the literal sizes through the command. "APPEND a {5}\r\nhello" gives two pieces: the
// text "APPEND a {5}", then the literal "hello" with an empty text. Line breaks inside a literal
// are never looked at, since the search goes on only behind its last byte.
std::vector<CommandPiece> commandPieces(std::string_view command) {
  std::vector<CommandPiece> pieces{{{}, command}};
  for (;;) {
    std::string_view& text = pieces.back().text;
    const std::size_t end = text.find("\r\n");
    if (end == std::string_view::npos) return pieces;
    // A line break is accepted only behind an announcement whose size fits into what follows;
    // otherwise an argument could begin a second command line. The subtraction cannot wrap,
    // because find matched both bytes of the CR LF.
    const std::optional<std::uint64_t> size = IMAPResponseReader::trailingLiteralSize(text.substr(0, end));
    if (!size || *size > text.size() - end - 2)
      throw IMAPError::unsupported("a line break cannot be sent inside a command");
    // Taken before text is cut and before push_back, which can move the vector's elements and
    // leave the reference text dangling. For the same reason each round looks up pieces.back()
    // anew.
    const std::string_view after = text.substr(end + 2);
    text = text.substr(0, end);
    pieces.push_back({after.substr(0, *size), after.substr(*size)});
  }
}

bool isTransportFailure(const IMAPError& e) {
  auto k = e.kind();
  return k == IMAPError::Kind::connectionFailed || k == IMAPError::Kind::timedOut || k == IMAPError::Kind::notConnected ||
         k == IMAPError::Kind::cancelled;
}

bool holdsAny(std::string_view text, std::string_view characters) {
  return text.find_first_of(characters) != std::string_view::npos;
}

// Goes through an IMAPToken so that numbers inside response codes and sets are read by the same
// rules as number tokens.
std::optional<std::int64_t> integer(std::string_view text) { return IMAPToken::atom(std::string(text)).intValue(); }

std::size_t digitsOf(std::int64_t n) { return std::to_string(n).size(); }

// Batches of at most batchSize UIDs, each also cut where its sequence set would pass
// maximumSequenceSetBytes. The length is counted over the runs as they come, which the
// sorted set written for the command can only shorten.
std::vector<std::vector<std::int64_t>> batches(const std::vector<std::int64_t>& uids, std::size_t batchSize) {
  std::vector<std::vector<std::int64_t>> out;
  batchSize = std::max<std::size_t>(batchSize, 1);
  std::vector<std::int64_t> current;
  std::size_t length = 0;
  bool inRun = false;  // the last UID continues a run of at least two
  for (std::int64_t uid : uids) {
    // INT64_MAX is ruled out first, because adding 1 to it would overflow a signed integer, which
    // is undefined.
    const bool continues = !current.empty() && current.back() != INT64_MAX && uid == current.back() + 1;
    // The characters this UID adds to the set. For 8, 9, 10, 12: "8" adds 1, ":9" adds 2, turning
    // ":9" into ":10" adds 1, and ",12" adds 3, which makes 7, the length of "8:10,12".
    std::size_t adds = 0;
    if (continues)
      adds = inRun ? digitsOf(uid) - std::min(digitsOf(uid), digitsOf(current.back())) : 1 + digitsOf(uid);
    else
      adds = (current.empty() ? 0 : 1) + digitsOf(uid);
    // The first UID of a batch is taken whatever its length, so no batch comes out empty. When a
    // cut falls inside a run, the new batch starts with the bare number and counts only its
    // digits.
    if (!current.empty() &&
        (current.size() >= batchSize || length + adds > IMAPClient::maximumSequenceSetBytes)) {
      out.push_back(std::move(current));
      // A vector that was moved from holds unspecified contents, so it is emptied before it is
      // used again.
      current.clear();
      length = digitsOf(uid);
      inRun = false;
      current.push_back(uid);
      continue;
    }
    length += adds;
    inRun = continues;
    current.push_back(uid);
  }
  if (!current.empty()) out.push_back(std::move(current));
  return out;
}

}  // namespace

// Upper-case verbs that assertPermitted refuses on a read-only connection. SELECT is among them
// because it opens a mailbox for writing; select sends EXAMINE instead when the connection is
// read-only, and that passes.
const std::set<std::string>& IMAPClient::mutatingVerbs() {
  static const std::set<std::string> verbs{"STORE",       "APPEND", "EXPUNGE",  "COPY",      "MOVE",
                                           "CREATE",      "DELETE", "RENAME",   "SUBSCRIBE", "UNSUBSCRIBE",
                                           "SETACL",      "DELETEACL", "SETQUOTA", "SETMETADATA", "SELECT"};
  return verbs;
}

IMAPClient::IMAPClient(IMAPServer server, IMAPAccessMode accessMode, CancellationToken cancel)
    : transport_(std::move(server), std::move(cancel)), reader_(transport_), accessMode_(accessMode) {}

IMAPClient::~IMAPClient() = default;

void IMAPClient::setTraceHandler(IMAPTransport::TraceHandler handler) { transport_.traceHandler = std::move(handler); }

// Judges a command by its verb in any letter case. Behind UID the second word counts, so "uid
// store 5 +FLAGS (\Seen)" is refused as STORE. A command without words has no verb to judge and
// passes.
void IMAPClient::assertPermitted(std::string_view command) const {
  if (accessMode_ == IMAPAccessMode::readWrite) return;
  auto w = commandWords(command);
  if (w.empty()) return;
  std::string verb = asciiUpper(w[0]);
  if (verb == "UID") verb = w.size() > 1 ? asciiUpper(w[1]) : "";
  if (mutatingVerbs().contains(verb))
    throw IMAPError::unsupported(verb + " would modify the mailbox; this connection is read-only");
}

// Counts up before writing, so each command gets a tag of its own: after 41 comes M0042. Above
// 9999 the number just grows longer, and 32 bytes hold even the longest one.
std::string IMAPClient::nextTag() {
  char tag[32];
  std::snprintf(tag, sizeof tag, "M%04lld", static_cast<long long>(++tagCounter_));
  return tag;
}

// Only the backslash and the double quote need an escape here: a"b becomes "a\"b". A line break or
// NUL has no form inside a quoted string, so such text throws, and callers that must send it need
// another way, as passwordLogin and mailboxArgument have.
std::string IMAPClient::quoted(std::string_view text) {
  // The length of 3 is given because a view made from the literal alone would end before the NUL
  // and never look for it.
  if (holdsAny(text, std::string_view("\r\n\0", 3)))
    throw IMAPError::unsupported("a line break or NUL cannot be sent inside a quoted string");
  std::string out = "\"";
  for (char c : text) {
    if (c == '\\' || c == '"') out += '\\';
    out += c;
  }
  return out + "\"";
}

// With the plus sign, as in "{12+}", the client may send the literal without waiting for the
// server. LITERAL+ permits that for any size, LITERAL- only up to 4096 bytes. sendCommand looks
// for the "+}" at the end of the piece to decide whether to wait.
std::string IMAPClient::literalAnnouncement(std::size_t size) const {
  const bool nonSynchronizing =
      capabilities_.contains("LITERAL+") || (capabilities_.contains("LITERAL-") && size <= 4096);
  return "{" + std::to_string(size) + (nonSynchronizing ? "+}\r\n" : "}\r\n");
}

// Gives the name as a quoted string where that can carry it, else as a literal. The result can
// therefore contain a line break and the raw name behind it, which commandPieces takes apart again
// when the command is sent.
std::string IMAPClient::mailboxArgument(const IMAPFolder& mailbox) const {
  const std::string name = mailbox.commandName();
  if (holdsAny(name, std::string_view("\0", 1))) {
    std::string shown;
    // The message shows the visible symbol for NUL in its place, so that the reader can see where
    // in the name it stands.
    for (char c : mailbox.path) shown += c == '\0' ? std::string("\u2400") : std::string(1, c);
    throw IMAPError::unsupported("the mailbox name \"" + shown + "\" holds a NUL character, which IMAP cannot send");
  }
  // The cast keeps the comparison meaningful: where char is signed, a byte above 0x7F is negative
  // and would never reach 0x80.
  const bool quotable = std::none_of(name.begin(), name.end(), [](char c) {
    return c == '\r' || c == '\n' || static_cast<unsigned char>(c) >= 0x80;
  });
  return quotable ? quoted(name) : literalAnnouncement(name.size()) + name;
}

// Sends a command and returns its tag without waiting for the result, which lets statuses have
// several commands under way. The check and the split come first, so a command that is refused or
// cannot be cut uses up no tag and sends nothing. Only the first line carries the tag; the later
// ones continue the same command.
std::string IMAPClient::sendCommand(std::string_view command, std::optional<std::string_view> secret) {
  assertPermitted(command);
  const std::vector<CommandPiece> pieces = commandPieces(command);
  std::string tag = nextTag();
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (i > 0) {
      // A piece ending in "+}" was announced as needing no permission. After any other
      // announcement the server must ask for the literal first, or it may refuse it.
      if (!pieces[i - 1].text.ends_with("+}")) awaitGoAhead(tag, command);
      transport_.send(pieces[i].literal);
      // Only the line ending after a message: no line of its own for the trace.
      if (pieces[i].text.empty()) {
        transport_.send(std::string_view("\r\n"));
        continue;
      }
    }
    transport_.sendLine(i == 0 ? tag + " " + std::string(pieces[i].text) : std::string(pieces[i].text), secret);
  }
  return tag;
}

// Reads until the server asks for the literal. A tagged answer instead means that it refused the
// command, and this is thrown before any byte of the literal goes out. Everything else read here
// is dropped, answers to other commands included, so a command that waits here must not be sent
// while others are unanswered.
void IMAPClient::awaitGoAhead(const std::string& tag, std::string_view command) {
  WorkMeter meter = commandMeter(command);
  for (;;) {
    IMAPResponse response = readResponse(meter);
    if (response.kind == IMAPResponse::Kind::continuation) return;
    if (response.isTagged(tag)) throw IMAPError::commandFailed(commandWords(command).at(0), response.rawText);
  }
}

std::vector<IMAPResponse> IMAPClient::execute(std::string_view command, std::optional<std::string> secret,
                                              std::vector<std::string> continuations,
                                              const std::function<void(const std::string&)>& onContinuation) {
  const std::string tag = sendCommand(command, secret);
  return awaitCompletion(tag, command, secret, continuations, onContinuation);
}

// For "uid fetch 1:5 (FLAGS)" this gives the host followed by ", UID FETCH". Of a command with
// words only the verb is used, so arguments such as a password stay out of the name.
std::string IMAPClient::meterName(std::string_view command) const {
  const auto w = commandWords(command);
  std::string verb = w.empty() ? std::string(command) : asciiUpper(w[0]);
  if (verb == "UID" && w.size() > 1) verb += " " + asciiUpper(w[1]);
  return server().host + ", " + verb;
}

// Each message body asked for adds the larger of the two reader limits to the room. A product too
// large for 64 bits is set to the maximum; wrapped around, it could come out tiny and end a large
// fetch at once.
WorkMeter IMAPClient::commandMeter(std::string_view command, std::uint64_t messages) const {
  const IMAPResponseReader::Limits& limits = reader_.limits();
  std::uint64_t room = 0;
  if (__builtin_mul_overflow(messages, std::max(limits.heldInMemory, limits.largestMessage), &room))
    room = UINT64_MAX;
  return WorkMeter(meterName(command), room, commandBudget);
}

// Reads until the response tagged with tag. A prompt gets the next entry of continuations. Any
// other response is first offered to take: true means it was dealt with and is not kept, false or
// no take puts it on the returned list. An exception from take ends the session, so a taker that
// wants the connection to live on must hold its error back, as fetchMessages does.
std::vector<IMAPResponse> IMAPClient::awaitCompletion(const std::string& tag, std::string_view command,
                                                      const std::optional<std::string>& secret,
                                                      const std::vector<std::string>& continuations,
                                                      const std::function<void(const std::string&)>& onContinuation,
                                                      std::uint64_t messages, const ResponseTaker& take) {
  WorkMeter meter = commandMeter(command, messages);
  // meter bounds the reading of the answer, this one bounds the list that is returned. With factor
  // 0 only the fixed allowance counts, and responses that take dealt with are not charged.
  WorkMeter kept(meterName(command), 0, {.factor = 0, .allowance = maximumKeptBytes});
  std::vector<IMAPResponse> responses;
  std::size_t nextContinuation = 0;
  for (;;) {
    IMAPResponse response = readResponse(meter, messages > 0);
    if (response.kind == IMAPResponse::Kind::continuation) {
      if (onContinuation) onContinuation(response.rawText);
      // Once the list is used up, a prompt is answered with an empty line. The server waits for
      // some line before it goes on, so sending none would leave both sides waiting.
      std::string answer = nextContinuation < continuations.size() ? continuations[nextContinuation++] : "";
      transport_.sendLine(answer, secret);
      continue;
    }
    if (!response.isTagged(tag)) {
      try {
        if (take && take(response)) continue;
      } catch (...) {
        // The rest of the answer is not read: the session is over.
        transport_.abandon();
        throw;
      }
      try {
        // The list keeps up to twice the room its responses take.
        kept.charge(response.memoryCost() + sizeof(IMAPResponse));
      } catch (const WorkMeter::Exhausted& spent) {
        // The rest of the answer is not read: the session is over.
        transport_.abandon();
        throw IMAPError::protocolViolation(spent.what());
      }
      responses.push_back(std::move(response));
      continue;
    }
    auto status = response.status();
    if (status == "OK") return responses;
    // After NO or BAD the answer has been read to its end and the connection stays usable, so
    // nothing is abandoned here. login and statuses rely on this when they carry on after a
    // refusal.
    if (status == "NO" || status == "BAD") {
      auto w = commandWords(command);
      throw IMAPError::commandFailed(w.empty() ? std::string(command) : w[0], response.rawText);
    }
    throw IMAPError::protocolViolation(response.rawText);
  }
}

// A response the reader could not finish leaves the stream out of step: the rest of it is
// still on its way. The session is then over.
IMAPResponse IMAPClient::readResponse(WorkMeter& meter, bool messageBodies) {
  try {
    return reader_.read(meter, messageBodies);
  } catch (const WorkMeter::Exhausted& spent) {
    // The spent budget becomes an IMAPError because that is what callers catch. Other exceptions
    // pass through below with their own type, by which fetchMessages recognises a file error.
    transport_.abandon();
    throw IMAPError::protocolViolation(spent.what());
  } catch (...) {
    transport_.abandon();
    throw;
  }
}

std::vector<IMAPResponse> IMAPClient::executePublic(std::string_view command) { return execute(command); }

// Returns the tagged response itself, which execute does not: append needs the code the server
// puts there. Responses without this tag are dropped, and any status but OK throws. The command
// text serves only to name the failure.
IMAPResponse IMAPClient::collectTagged(const std::string& tag, const std::string& command) {
  WorkMeter meter = commandMeter(command);
  for (;;) {
    IMAPResponse response = readResponse(meter);
    if (!response.isTagged(tag)) continue;
    if (response.status() == "OK") return response;
    throw IMAPError::commandFailed(command, response.rawText);
  }
}

void IMAPClient::connect() {
  transport_.connect();
  WorkMeter meter = commandMeter("greeting");
  IMAPResponse greeting = readResponse(meter);
  greeting_ = greeting.rawText;
  if (greeting.status() == "BYE") throw IMAPError::connectionFailed(greeting.rawText);
  // A greeting like "* OK [CAPABILITY IMAP4rev1 IDLE] ready" already lists the capabilities and
  // saves a round trip. Word 0 is CAPABILITY itself, so the loop starts at 1. Names are stored in
  // upper case, the form the lookups use.
  if (auto code = greeting.responseCode(); code && asciiUpper(*code).starts_with("CAPABILITY")) {
    auto w = words(*code);
    capabilities_.clear();
    for (std::size_t i = 1; i < w.size(); ++i) capabilities_.insert(asciiUpper(w[i]));
  }
  if (capabilities_.empty()) refreshCapabilities();
  const IMAPServer& s = server();
  // Unlike refuseSecretInTheClear, this makes no exception for a loopback host or for
  // allowPlaintextToRemoteHost.
  if (!s.useTLS && capabilities_.contains("STARTTLS"))
    throw IMAPError::tlsRequired(s.host + " offers STARTTLS on port " + std::to_string(s.port) +
                                 " but this client only does implicit TLS. Connect on port 993 with TLS enabled instead.");
}

void IMAPClient::refreshCapabilities() {
  for (const auto& response : execute("CAPABILITY")) {
    if (response.status() != "CAPABILITY") continue;
    // Collected apart and then put in place whole, so a capability the server no longer names
    // disappears. If no CAPABILITY response comes, the old set stays.
    std::set<std::string> found;
    for (std::size_t i = 1; i < response.tokens.size(); ++i)
      if (auto text = response.tokens[i].stringValue(); text && response.tokens[i].kind != IMAPToken::Kind::list)
        found.insert(asciiUpper(*text));
    capabilities_ = std::move(found);
  }
}

void IMAPClient::logout() noexcept {
  try {
    execute("LOGOUT");
  } catch (...) {
    // Logging out is a courtesy to the server; the connection is closed either way.
  }
  transport_.close();
}

void IMAPClient::disconnect() noexcept { transport_.close(); }

// Sign-in.

void IMAPClient::passwordLogin(const std::string& username, const std::string& password) {
  refuseSecretInTheClear(IMAPCredentials::Method::Kind::login);
  // LOGIN is out of the question when the server forbids it, and quoted would refuse a line break.
  // AUTHENTICATE PLAIN carries both values in base64, where a line break does no harm.
  if (capabilities_.contains("LOGINDISABLED") || holdsAny(username, "\r\n") || holdsAny(password, "\r\n")) {
    authenticatePlain(username, password);
    return;
  }
  std::string quotedPassword = quoted(password);
  try {
    // The secret is handed on as it stands in the command line, with escapes but without the outer
    // quotes: for the password a"b it is a\"b.
    execute("LOGIN " + quoted(username) + " " + quotedPassword, quotedPassword.substr(1, quotedPassword.size() - 2));
  } catch (const IMAPError& e) {
    // Only a refusal by the server becomes a diagnosis; a timeout or a lost connection goes out as
    // it is. login looks for the diagnosed kind before it tries another user name.
    if (e.kind() != IMAPError::Kind::commandFailed) throw;
    throw IMAPError::diagnosed(IMAPDiagnostics::describeAuthentication(e.text(), server(), username, std::nullopt,
                                                                       IMAPCredentials::AccountKind::unknown));
  }
}

void IMAPClient::authenticatePlain(const std::string& username, const std::string& password) {
  refuseSecretInTheClear(IMAPCredentials::Method::Kind::plain);
  std::string message;
  // SASL PLAIN has three fields with a NUL between them: whom to act as, user name, password. The
  // first is left empty, so the server derives it from the user name.
  message += '\0';
  message += username;
  message += '\0';
  message += password;
  std::string encoded = strictbase64::encode(message);
  try {
    // The credentials wait for the server's prompt and go out as the first continuation, so the
    // server need not accept them on the command line.
    execute("AUTHENTICATE PLAIN", encoded, {encoded});
  } catch (const IMAPError& e) {
    if (e.kind() != IMAPError::Kind::commandFailed) throw;
    throw IMAPError::diagnosed(IMAPDiagnostics::describeAuthentication(e.text(), server(), username, std::nullopt,
                                                                       IMAPCredentials::AccountKind::unknown));
  }
}

void IMAPClient::authenticateXOAuth2(const std::string& username, const std::string& token,
                                     IMAPCredentials::AccountKind kind) {
  refuseSecretInTheClear(IMAPCredentials::Method::Kind::xoauth2);
  // The byte 0x01 ends each field of the XOAUTH2 text, so a value containing it would be read as
  // further fields.
  if (holdsAny(username, "\x01") || holdsAny(token, "\x01"))
    throw IMAPError::authenticationFailed("the user name or token holds a character that XOAUTH2 cannot carry");
  std::string encoded = strictbase64::encode("user=" + username + "\x01" + "auth=Bearer " + token + "\x01\x01");
  std::optional<std::string> challenge;
  try {
    // When the token is refused, the server first sends its reason as a prompt and expects an
    // empty line before it gives the tagged NO. The one empty continuation supplies that line, and
    // the callback keeps the reason for the diagnosis.
    execute("AUTHENTICATE XOAUTH2 " + encoded, encoded, {""}, [&](const std::string& text) { challenge = text; });
  } catch (const IMAPError& e) {
    if (e.kind() != IMAPError::Kind::commandFailed) throw;
    throw IMAPError::diagnosed(IMAPDiagnostics::describeAuthentication(e.text(), server(), username,
                                                                       IMAPDiagnostics::decodeSASLChallenge(challenge),
                                                                       kind, IMAPCredentials::Method::Kind::xoauth2));
  }
}

// Picks the user name for a second XOAUTH2 try. Only one server text leads to one, the text saying
// that the sign-in passed but no mailbox was connected. The first alternate that is not empty and
// differs from the name already used, ignoring ASCII case, is returned; nullopt tells login to
// pass on the first error.
std::optional<std::string> IMAPClient::retryAddress(const IMAPError& error, const IMAPCredentials& credentials) {
  if (error.kind() != IMAPError::Kind::diagnosed || !error.diagnostic()) return std::nullopt;
  if (unicode::uppercased(error.diagnostic()->underlying).find("AUTHENTICATED BUT NOT CONNECTED") == std::string::npos)
    return std::nullopt;
  for (const auto& alternate : credentials.alternateUsernames)
    if (!alternate.empty() && !unicode::asciiEqualsIgnoringCase(alternate, credentials.username())) return alternate;
  return std::nullopt;
}

void IMAPClient::signInWithPassword(const std::string& username, const std::string& password) {
  // In SASL PLAIN a NUL separates the fields, and a quoted string cannot hold one, so neither way
  // of sending a password could carry such a value. The check runs before anything is sent.
  if (holdsAny(username, std::string_view("\0", 1)) || holdsAny(password, std::string_view("\0", 1)))
    throw IMAPError::authenticationFailed("the user name or password holds a NUL character, which cannot be sent");
  passwordLogin(username, password);
}

// login calls this up front, and each method that sends a secret calls it again, so one that is
// called directly is covered too. Without TLS only a loopback host or an explicit permission in
// the server settings gets past.
void IMAPClient::refuseSecretInTheClear(IMAPCredentials::Method::Kind method) const {
  const IMAPServer& where = server();
  if (!where.useTLS && !where.isLoopback() && !where.allowPlaintextToRemoteHost)
    throw IMAPError::tlsRequired("Signing in to " + where.host + " without TLS would send the " +
                                 (method == IMAPCredentials::Method::Kind::xoauth2 ? "access token" : "password") +
                                 " unencrypted; nothing was sent. Switch TLS on.");
}

void IMAPClient::login(const IMAPCredentials& credentials) {
  refuseSecretInTheClear(credentials.method().kind);
  const std::string& secret = credentials.method().secret;
  const std::string& username = credentials.username();
  std::string accepted = username;
  if (credentials.method().kind == IMAPCredentials::Method::Kind::xoauth2) {
    try {
      authenticateXOAuth2(username, secret, credentials.accountKind);
    } catch (const IMAPError& first) {
      // At most one other address is tried. If there is none, the first error goes on to the
      // caller; if the second try fails, its own error does.
      auto other = retryAddress(first, credentials);
      if (!other) throw;
      authenticateXOAuth2(*other, secret, credentials.accountKind);
      accepted = *other;
    }
  } else {
    try {
      signInWithPassword(username, secret);
    } catch (const IMAPError& first) {
      // The name is tried as given first. A second try needs a refusal by the server and a
      // provider profile that turns the name into a different one; repeating the same name would
      // only fail again.
      auto profile = MailProviderProfile::matching(username);
      std::string other = profile ? profile->username(username) : username;
      if (!profile || other == username || first.kind() != IMAPError::Kind::diagnosed) throw;
      signInWithPassword(other, secret);
      accepted = other;
    }
  }
  afterSignIn(accepted);
}

// Reads the capabilities again, switches on CONDSTORE and UTF8=ACCEPT and introduces the
// client. A refused ENABLE or ID changes nothing; a broken connection still fails.
void IMAPClient::afterSignIn(const std::string& username) {
  acceptedUsername_ = username;
  // A server may offer other capabilities after sign-in than before it, and the tests for ENABLE
  // and ID below need the new set.
  refreshCapabilities();
  auto optional = [this](const std::string& command) {
    try {
      execute(command);
    } catch (const IMAPError& e) {
      if (isTransportFailure(e)) throw;
    }
  };
  if (capabilities_.contains("ENABLE")) {
    std::string list;
    for (const char* extension : {"CONDSTORE", "UTF8=ACCEPT"})
      if (capabilities_.contains(extension)) list += std::string(list.empty() ? "" : " ") + extension;
    if (!list.empty()) optional("ENABLE " + list);
  }
  if (capabilities_.contains("ID")) optional(R"(ID ("name" "Vellumbox" "version" "1.0"))");
}

// Mailboxes.

std::vector<IMAPFolder> IMAPClient::listFolders(const std::string& reference, const std::string& pattern) {
  std::string command = "LIST " + quoted(reference) + " " + quoted(pattern);
  // An empty pattern asks only for the hierarchy delimiter: no mailbox comes back to carry
  // a special use, and servers leave that question unanswered when it has RETURN options.
  if (!pattern.empty() && capabilities_.contains("SPECIAL-USE")) command += " RETURN (SPECIAL-USE)";
  std::vector<IMAPFolder> folders;
  for (const auto& response : execute(command)) {
    // The tokens are the word LIST, the attributes, the delimiter and the name, so a usable answer
    // has at least four.
    if (response.status() != "LIST" || response.tokens.size() < 4) continue;
    const IMAPToken& attributes = response.tokens[1];
    const IMAPToken& delimiter = response.tokens[2];
    const IMAPToken& name = response.tokens[3];
    if (name.kind == IMAPToken::Kind::nilValue || name.kind == IMAPToken::Kind::list) continue;
    IMAPFolder folder;
    if (auto items = attributes.listValue())
      for (const auto& item : *items)
        if (item.kind != IMAPToken::Kind::list)
          if (auto text = item.stringValue()) folder.attributes.insert(unicode::asciiLowercased(*text));
    // Whatever yields no text here, such as NIL from a server without a hierarchy, ends up as "/",
    // so the delimiter of a listed folder is not empty.
    folder.delimiter = delimiter.kind == IMAPToken::Kind::list ? "" : delimiter.stringValue().value_or("");
    if (folder.delimiter.empty()) folder.delimiter = "/";
    // The bytes as sent, as a literal, a quoted string or an atom alike.
    folder.wireName = name.dataValue().value_or("");
    folder.path = ModifiedUTF7::textOf(folder.wireName);
    folders.push_back(std::move(folder));
  }
  return folders;
}

IMAPMailboxStatus IMAPClient::select(const IMAPFolder& folder, bool readOnly) {
  // EXAMINE is sent when the caller asks for it and also on a read-only connection, where
  // assertPermitted would refuse SELECT.
  bool examine = readOnly || accessMode_ == IMAPAccessMode::readOnly;
  std::string command = std::string(examine ? "EXAMINE " : "SELECT ") + mailboxArgument(folder);
  if (capabilities_.contains("CONDSTORE")) command += " (CONDSTORE)";
  auto responses = execute(command);
  IMAPMailboxStatus status;
  for (const auto& response : responses) {
    for (const auto& token : response.tokens) {
      // A response code is looked for as one atom with its brackets. "[UIDNEXT 4392]" loses them,
      // splits into UIDNEXT and 4392, and sets uidNext to 4392.
      if (token.kind != IMAPToken::Kind::atom || token.text.size() < 2 || token.text.front() != '[' ||
          token.text.back() != ']')
        continue;
      const std::string code = *token.stringValue();
      auto pieces = words(std::string_view(code).substr(1, code.size() - 2));
      if (pieces.empty()) break;
      std::string name = asciiUpper(pieces[0]);
      std::optional<std::int64_t> value = pieces.size() > 1 ? integer(pieces[1]) : std::nullopt;
      if (name == "UIDVALIDITY") status.uidValidity = value.value_or(0);
      else if (name == "UIDNEXT") status.uidNext = value.value_or(0);
      else if (name == "UNSEEN") status.unseen = value.value_or(0);
      else if (name == "HIGHESTMODSEQ") status.highestModSeq = value;
      else if (name == "PERMANENTFLAGS") {
        status.permanentFlags.clear();
        // The list was split at blanks, so its parentheses still cling to the outer flags:
        // "(\Seen" and "\*)" become "\Seen" and "\*". An empty list "()" leaves one empty entry.
        for (std::size_t i = 1; i < pieces.size(); ++i) {
          std::string_view flag = pieces[i];
          while (!flag.empty() && (flag.front() == '(' || flag.front() == ')')) flag.remove_prefix(1);
          while (!flag.empty() && (flag.back() == '(' || flag.back() == ')')) flag.remove_suffix(1);
          status.permanentFlags.emplace_back(flag);
        }
      }
      break;
    }
    // Here the number comes before the word: "* 172 EXISTS" has 172 as token 0 and sets messages.
    if (response.tokens.size() >= 2 && response.tokens[1].kind == IMAPToken::Kind::atom) {
      std::string word = asciiUpper(response.tokens[1].text);
      if (word == "EXISTS") status.messages = response.tokens[0].intValue().value_or(0);
      else if (word == "RECENT") status.recent = response.tokens[0].intValue().value_or(0);
    }
  }
  status.readOnly = readOnly;
  selected_ = folder.path;
  selectedStatus_ = status;
  return status;
}

namespace {

// Commands in flight at once: their answers fit any socket's buffers, so that neither side
// waits for the other to read.
constexpr std::size_t statusesInFlight = 32;

// Whether a STATUS answer's mailbox is the one the command named: the same bytes, except that
// INBOX is the same mailbox in any case.
bool namesMailbox(const IMAPResponse& response, const std::string& sentName) {
  if (response.tokens.size() < 3) return false;
  const std::optional<std::string> named = response.tokens[1].dataValue();
  if (!named) return false;
  if (*named == sentName) return true;
  return unicode::asciiLowercased(*named) == "inbox" && unicode::asciiLowercased(sentName) == "inbox";
}

// The counts of the STATUS answers among `responses`, later ones over earlier ones; none when
// no answer counted. With `onlyFor`, only answers naming that mailbox count: among pipelined
// commands an answer for another mailbox must not stand in for the one that was not given.
std::optional<IMAPMailboxStatus> statusFrom(const std::vector<IMAPResponse>& responses,
                                            const IMAPFolder* onlyFor = nullptr) {
  const std::string sentName = onlyFor ? onlyFor->commandName() : std::string();
  std::optional<IMAPMailboxStatus> found;
  for (const auto& response : responses) {
    if (response.status() != "STATUS" || (onlyFor && !namesMailbox(response, sentName))) continue;
    const auto* items = response.tokens.back().listValue();
    if (!items) continue;
    IMAPMailboxStatus& status = found ? *found : found.emplace();
    // Names and values alternate: for (MESSAGES 12 UNSEEN 3) the loop reads 12 at i = 0 and 3 at i
    // = 2. A last name without a value is left out.
    for (std::size_t i = 0; i + 1 < items->size(); i += 2) {
      auto name = (*items)[i].keyword();
      if (!name) continue;
      std::int64_t value = (*items)[i + 1].intValue().value_or(0);
      if (*name == "MESSAGES") status.messages = value;
      else if (*name == "UIDNEXT") status.uidNext = value;
      else if (*name == "UIDVALIDITY") status.uidValidity = value;
      else if (*name == "UNSEEN") status.unseen = value;
      else if (*name == "HIGHESTMODSEQ") status.highestModSeq = value;
    }
  }
  return found;
}

}  // namespace

// HIGHESTMODSEQ is asked for only where CONDSTORE is offered, since a server that does not know
// the item may reject the whole command.
std::string IMAPClient::statusCommand(const IMAPFolder& mailbox) const {
  return "STATUS " + mailboxArgument(mailbox) +
         (capabilities_.contains("CONDSTORE") ? " (MESSAGES UIDNEXT UIDVALIDITY UNSEEN HIGHESTMODSEQ)"
                                              : " (MESSAGES UIDNEXT UIDVALIDITY UNSEEN)");
}

// A mailbox the server refuses throws here, and an answer without counts gives a default status.
// statuses leaves nullopt in both cases.
IMAPMailboxStatus IMAPClient::status(const IMAPFolder& mailbox) {
  return statusFrom(execute(statusCommand(mailbox))).value_or(IMAPMailboxStatus{});
}

// The result has one entry per mailbox in the order given; nullopt marks one that could not be
// asked, was refused or got no answer under its name. Commands go out in windows of up to 32, so
// 70 mailboxes take windows of 32, 32 and 6, and each window is read to its end before the next is
// sent.
std::vector<std::optional<IMAPMailboxStatus>> IMAPClient::statuses(const std::vector<IMAPFolder>& mailboxes) {
  std::vector<std::optional<IMAPMailboxStatus>> found(mailboxes.size());
  struct Sent {
    std::size_t index;
    std::string command;
    std::string tag;
  };
  for (std::size_t start = 0; start < mailboxes.size(); start += statusesInFlight) {
    // Every command is made before the first is sent: one that cannot be made must not
    // leave answers unread behind it.
    std::vector<Sent> window;
    for (std::size_t i = start; i < std::min(mailboxes.size(), start + statusesInFlight); ++i) {
      std::string command;
      try {
        command = statusCommand(mailboxes[i]);
      } catch (const IMAPError&) {
        continue;
      }
      // A name sent as a literal without the plus sign would make sendCommand wait for a go-ahead,
      // and awaitGoAhead would drop the answers to the commands sent before it. Such a mailbox is
      // left as nullopt.
      if (command.find("}\r\n") != std::string::npos && command.find("+}\r\n") == std::string::npos) continue;
      window.push_back({i, std::move(command), {}});
    }
    for (Sent& sent : window) sent.tag = sendCommand(sent.command);
    for (const Sent& sent : window) {
      try {
        found[sent.index] = statusFrom(awaitCompletion(sent.tag, sent.command), &mailboxes[sent.index]);
      } catch (const IMAPError& e) {
        // A refusal concerns this one mailbox. The other answers of the window are still due and
        // must be read, so the loop goes on.
        if (e.kind() != IMAPError::Kind::commandFailed) throw;
      }
    }
  }
  return found;
}

void IMAPClient::createFolder(const IMAPFolder& mailbox) {
  // Checked here although execute checks it too: thrown from inside the try block, the refusal on
  // a read-only connection would be swallowed by the catch below.
  assertPermitted("CREATE");
  const std::string command = "CREATE " + mailboxArgument(mailbox);
  try {
    execute(command);
  } catch (const IMAPError& e) {
    if (e.kind() == IMAPError::Kind::cancelled) throw;
  }
}

// Search and fetch.

namespace {

// The calendar fields of a moment IMAP can write, in UTC or in the machine's time zone.
std::optional<std::tm> writableTime(Date date, bool local) {
  const std::optional<std::int64_t> whole = date.flooredSeconds();
  if (!whole) return std::nullopt;
  const std::time_t seconds = *whole;
  std::tm tm{};
  if (!(local ? localtime_r(&seconds, &tm) : gmtime_r(&seconds, &tm))) return std::nullopt;
  // tm_year counts from 1900, so the years 1 and 9999 are -1899 and 8099. Beyond them the
  // four-digit year of IMAP dates would not hold the value.
  if (tm.tm_year < 1 - 1900 || tm.tm_year > 9999 - 1900) return std::nullopt;
  return tm;
}

}  // namespace

// The day is taken in UTC, so a moment at 23:30 UTC on 5 March 2024 gives "05-Mar-2024" whatever
// zone the machine is in.
std::optional<std::string> IMAPClient::searchDate(Date date) {
  const std::optional<std::tm> fields = writableTime(date, false);
  if (!fields) return std::nullopt;
  const std::tm& tm = *fields;
  char text[32];
  std::snprintf(text, sizeof text, "%02d-%s-%04d", tm.tm_mday, monthNames[static_cast<std::size_t>(tm.tm_mon)],
                tm.tm_year + 1900);
  return text;
}

std::optional<std::string> IMAPClient::appendDate(Date date) {
  const std::optional<std::tm> fields = writableTime(date, true);
  if (!fields) return std::nullopt;
  const std::tm& tm = *fields;
  // tm_gmtoff is in seconds east of UTC. -12600 gives -210 minutes; the sign is noted before it is
  // removed, and 210 splits into 3 hours and 30 minutes, written "-0330".
  long offset = tm.tm_gmtoff / 60;
  char sign = offset < 0 ? '-' : '+';
  offset = std::labs(offset);
  char text[64];
  std::snprintf(text, sizeof text, "%02d-%s-%04d %02d:%02d:%02d %c%02ld%02ld", tm.tm_mday,
                monthNames[static_cast<std::size_t>(tm.tm_mon)], tm.tm_year + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec,
                sign, offset / 60, offset % 60);
  return text;
}

// Tries the exact INTERNALDATE form first and leaves anything else to the general mail date
// parser. Blanks are trimmed beforehand because IMAP pads a one-digit day with a space, which
// would spoil the positions counted from the first dash.
std::optional<Date> IMAPClient::parseInternalDate(std::string_view text) {
  std::string_view t = text;
  while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
  while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
  auto strict = [](std::string_view s) -> std::optional<Date> {
    // d[d]-Mon-yyyy HH:mm:ss +hhmm
    std::size_t dash = s.find('-');
    // From the first dash on, the form is 24 characters long, as in "-Mar-2024 10:00:00 +0100".
    // Testing the exact length also keeps every fixed position used below inside the text.
    if (dash == std::string_view::npos || dash < 1 || dash > 2 || s.size() != dash + 24) return std::nullopt;
    auto number = [&](std::size_t at, std::size_t length) { return parseInteger<int>(s.substr(at, length)); };
    auto day = number(0, dash);
    std::string_view month = s.substr(dash + 1, 3);
    std::size_t p = dash + 4;
    if (s[p] != '-' || s[p + 5] != ' ' || s[p + 8] != ':' || s[p + 11] != ':' || s[p + 14] != ' ') return std::nullopt;
    auto year = number(p + 1, 4), hour = number(p + 6, 2), minute = number(p + 9, 2), second = number(p + 12, 2);
    char sign = s[p + 15];
    auto zh = number(p + 16, 2), zm = number(p + 18, 2);
    int monthIndex = -1;
    for (int i = 0; i < 12; ++i)
      if (unicode::asciiEqualsIgnoringCase(month, monthNames[static_cast<std::size_t>(i)])) monthIndex = i;
    if (!day || !year || !hour || !minute || !second || !zh || !zm || monthIndex < 0 || (sign != '+' && sign != '-'))
      return std::nullopt;
    if (*hour > 23 || *minute > 59 || *second > 60 || *zm > 59 || *day < 1) return std::nullopt;
    std::tm tm{};
    tm.tm_year = *year - 1900;
    tm.tm_mon = monthIndex;
    tm.tm_mday = *day;
    tm.tm_hour = *hour;
    tm.tm_min = *minute;
    tm.tm_sec = *second;
    // timegm reads the fields as UTC and rewrites those out of range: 30 February 2024 comes back
    // as 1 March, which the comparison on the next line notices.
    std::time_t utc = timegm(&tm);
    if (tm.tm_mday != *day || tm.tm_mon != monthIndex) return std::nullopt;  // 30-Feb and the like
    // The zone says how far local time is ahead of UTC, so it is subtracted: "+0130" is 5400
    // seconds, and 10:00:00 +0130 becomes 08:30 UTC.
    int offset = (*zh * 60 + *zm) * 60 * (sign == '-' ? -1 : 1);
    return Date::fromSecondsSince1970(static_cast<double>(utc) - offset);
  };
  if (auto date = strict(t)) return date;
  return MailDate::parse(text);
}

// Sorts its own copy and joins neighbours: 7, 3, 4, 5, 9 becomes "3:5,7,9". A repeated UID is not
// the successor of itself, so it is written again rather than merged. An empty list gives an empty
// string, which is no valid set for a command.
std::string IMAPClient::compressSequenceSet(std::vector<std::int64_t> uids) {
  if (uids.empty()) return "";
  std::sort(uids.begin(), uids.end());
  std::string out;
  auto close = [&](std::int64_t first, std::int64_t last) {
    if (!out.empty()) out += ',';
    out += std::to_string(first);
    if (last != first) out += ":" + std::to_string(last);
  };
  std::int64_t first = uids[0], previous = uids[0];
  for (std::size_t i = 1; i < uids.size(); ++i) {
    if (previous != INT64_MAX && uids[i] == previous + 1) {
      previous = uids[i];
      continue;
    }
    close(first, previous);
    first = previous = uids[i];
  }
  close(first, previous);
  return out;
}

std::vector<std::int64_t> IMAPClient::expandSequenceSet(std::string_view set) {
  std::vector<std::int64_t> out;
  for (auto item : nonEmptyPieces(set, ',')) {
    std::vector<std::int64_t> numbers;
    for (auto piece : nonEmptyPieces(item, ':'))
      if (auto n = integer(piece)) numbers.push_back(*n);
    if (numbers.size() == 2 && numbers[1] >= numbers[0]) {
      // Compared before the range is written out, so a few characters such as "1:4000000000"
      // cannot fill the memory. The difference is one less than the count, hence >=: with room for
      // 3, 4:6 passes with 2 and 4:7 fails with 3. Unsigned arithmetic keeps the subtraction from
      // overflowing.
      if (static_cast<std::uint64_t>(numbers[1]) - static_cast<std::uint64_t>(numbers[0]) >=
          maximumExpandedUIDs - out.size())
        throw IMAPError::protocolViolation("the server listed more UIDs than a mailbox holds");
      // The loop stops on reaching the last UID instead of stepping past it, since that step would
      // overflow at INT64_MAX.
      for (std::int64_t uid = numbers[0];; ++uid) {
        out.push_back(uid);
        if (uid == numbers[1]) break;
      }
    } else if (!numbers.empty()) {
      if (out.size() >= maximumExpandedUIDs)
        throw IMAPError::protocolViolation("the server listed more UIDs than a mailbox holds");
      out.push_back(numbers[0]);
    }
  }
  return out;
}

std::vector<std::int64_t> IMAPClient::searchUIDs(std::optional<Date> since, std::optional<Date> before,
                                                 std::optional<std::int64_t> minimumUID) {
  // Criteria written side by side must all hold, as in "UID SEARCH SINCE 05-Mar-2024 UID 100:*".
  // SINCE takes in its own day, BEFORE leaves its day out.
  std::vector<std::string> criteria;
  for (const auto& [word, date] : {std::pair{"SINCE ", since}, std::pair{"BEFORE ", before}}) {
    if (!date) continue;
    const std::optional<std::string> text = searchDate(*date);
    if (!text) throw IMAPError::unsupported("a search date outside the years 1 to 9999 cannot be sent to a server");
    criteria.push_back(word + *text);
  }
  if (minimumUID) criteria.push_back("UID " + std::to_string(*minimumUID) + ":*");
  if (criteria.empty()) criteria.emplace_back("ALL");
  std::string command = "UID SEARCH";
  for (const auto& c : criteria) command += " " + c;
  return searchAnswer(command);
}

std::vector<std::int64_t> IMAPClient::stillHeld(const std::vector<std::int64_t>& uids) {
  if (uids.empty()) return {};
  std::vector<std::int64_t> held;
  // The batch limit equals the number of UIDs that searchAnswer accepts, so an answer naming each
  // UID asked about once stays within it.
  for (const std::vector<std::int64_t>& asked : batches(uids, maximumExpandedUIDs)) {
    std::vector<std::int64_t> answered = searchAnswer("UID SEARCH UID " + compressSequenceSet(asked));
    held.insert(held.end(), answered.begin(), answered.end());
  }
  std::sort(held.begin(), held.end());
  // Only what was asked about, each once: a server that adds others says nothing of them.
  const std::set<std::int64_t> asked(uids.begin(), uids.end());
  std::erase_if(held, [&](std::int64_t uid) { return !asked.contains(uid); });
  // unique removes only equal neighbours and so depends on the sort above.
  held.erase(std::unique(held.begin(), held.end()), held.end());
  return held;
}

std::vector<std::int64_t> IMAPClient::searchAnswer(const std::string& command) {
  // The numbers are taken as each answer arrives: an answer is kept no longer than that.
  std::vector<std::int64_t> uids;
  // Takes every response, also those that are no search results, so that awaitCompletion keeps
  // none. What it throws makes awaitCompletion end the session.
  const auto take = [&](IMAPResponse& response) {
    auto status = response.status();
    if (status == "SEARCH") {
      for (std::size_t i = 1; i < response.tokens.size(); ++i)
        if (auto n = response.tokens[i].intValue()) uids.push_back(*n);
    } else if (status == "ESEARCH") {
      // ESEARCH mixes single words with pairs, as in (TAG "M0007") UID ALL 4:6,9, so each
      // neighbouring pair is looked at rather than every second token. ALL followed by 4:6,9
      // yields 4, 5, 6 and 9.
      for (std::size_t i = 1; i + 1 < response.tokens.size(); ++i) {
        const auto& token = response.tokens[i];
        const auto& next = response.tokens[i + 1];
        bool textual = next.kind == IMAPToken::Kind::atom || next.kind == IMAPToken::Kind::quoted ||
                       next.kind == IMAPToken::Kind::literal;
        if (token.keyword() == "ALL" && textual)
          for (auto uid : expandSequenceSet(*next.stringValue())) uids.push_back(uid);
      }
    }
    // Tested after each response, so the numbers cannot pile up over many answers that are each
    // within the limit.
    if (uids.size() > maximumExpandedUIDs)
      throw IMAPError::protocolViolation("the server listed more UIDs than a mailbox holds");
    return true;
  };
  awaitCompletion(sendCommand(command), command, std::nullopt, {}, {}, 0, take);
  std::sort(uids.begin(), uids.end());
  return uids;
}

namespace {

struct FetchItems {
  // 0 stands for an answer that names no UID; real ones start at 1.
  std::int64_t uid = 0;
  std::optional<std::int64_t> size;
  std::optional<Date> internalDate;
  std::vector<std::string> rawFlags;
  std::optional<Bytes> body;
};

// In "* 12 FETCH (UID 40 ...)" the tokens are the sequence number, the word and the list; any
// other response gives nullptr. The overload for a response that may be changed exists so that
// readFetchItems can move a body out.
const std::vector<IMAPToken>* fetchList(const IMAPResponse& response) {
  if (response.tokens.size() < 3 || response.tokens[1].keyword() != "FETCH") return nullptr;
  return response.tokens[2].listValue();
}

std::vector<IMAPToken>* fetchList(IMAPResponse& response) {
  if (response.tokens.size() < 3 || response.tokens[1].keyword() != "FETCH") return nullptr;
  return response.tokens[2].kind == IMAPToken::Kind::list ? &response.tokens[2].items : nullptr;
}

std::optional<std::string> itemName(const IMAPToken& token) {
  if (token.kind == IMAPToken::Kind::list || token.kind == IMAPToken::Kind::nilValue) return std::nullopt;
  return asciiUpper(*token.stringValue());
}

// The body's bytes are moved out of the items, which are read once.
FetchItems readFetchItems(std::vector<IMAPToken>& items) {
  FetchItems out;
  // The step is chosen inside the loop: two places for a known item and its value, one for
  // anything else. In (UID 40 X-A 7 FLAGS (\Seen)) the unknown X-A and the 7 are passed singly,
  // and FLAGS is still found.
  for (std::size_t i = 0; i < items.size();) {
    auto name = itemName(items[i]);
    bool hasValue = i + 1 < items.size();
    if (name && (name->starts_with("BODY[") || name->starts_with("BODY.PEEK[") || *name == "RFC822")) {
      out.body = std::nullopt;
      if (hasValue && items[i + 1].spilled)
        out.body = items[i + 1].spilled->bytes();
      else if (hasValue && items[i + 1].dataValue())
        out.body = std::move(items[i + 1].text);
      i += 2;
      continue;
    }
    if (!name || !hasValue) {
      ++i;
      continue;
    }
    const IMAPToken& value = items[i + 1];
    if (*name == "UID") out.uid = value.intValue().value_or(0);
    else if (*name == "RFC822.SIZE") out.size = value.intValue().value_or(0);
    else if (*name == "INTERNALDATE") out.internalDate = IMAPClient::parseInternalDate(value.stringValue().value_or(""));
    else if (*name == "FLAGS") {
      out.rawFlags.clear();
      if (auto flags = value.listValue())
        for (const auto& flag : *flags)
          if (flag.kind != IMAPToken::Kind::list && flag.kind != IMAPToken::Kind::nilValue)
            out.rawFlags.push_back(*flag.stringValue());
    } else {
      ++i;
      continue;
    }
    i += 2;
  }
  return out;
}

// Flags without a MessageFlag counterpart are left out of this set; in a message they remain
// available in rawFlags.
MessageFlagSet systemFlags(const std::vector<std::string>& rawFlags) {
  MessageFlagSet flags;
  for (const auto& raw : rawFlags)
    if (auto flag = messageFlagFromIMAP(raw)) flags.insert(*flag);
  return flags;
}

// The message one FETCH answer carries, its body moved out of the answer; none for an
// answer that is no FETCH answer or has no body.
std::optional<IMAPMessage> messageOf(IMAPResponse& response) {
  auto* items = fetchList(response);
  if (!items) return std::nullopt;
  FetchItems f = readFetchItems(*items);
  // An empty body counts as no message, so fetchMessages does not mark its UID as answered.
  if (!f.body || f.body->empty()) return std::nullopt;
  IMAPMessage m;
  m.uid = f.uid;
  m.rawFlags = f.rawFlags;
  m.flags = systemFlags(f.rawFlags);
  m.internalDate = f.internalDate;
  // A size that is missing or 0 is replaced by the length of the body. This has to happen before
  // the body is moved out on the next line.
  m.size = f.size && *f.size != 0 ? *f.size : static_cast<std::int64_t>(f.body->size());
  m.raw = std::move(*f.body);
  return m;
}

// The UID that the beginning of a FETCH answer names, if it names one.
std::optional<std::int64_t> uidNamedIn(std::string_view unfinished) {
  try {
    // Has a meter of its own, because the one of the interrupted command may already be spent.
    WorkMeter meter("", unfinished.size());
    IMAPResponse partial = IMAPResponse::parse(unfinished, {}, meter);
    if (auto* items = fetchList(partial))
      if (const FetchItems f = readFetchItems(*items); f.uid > 0) return f.uid;
  } catch (const std::exception&) {
    // Too odd to tell.
  }
  return std::nullopt;
}

}  // namespace

std::vector<IMAPMessage> IMAPClient::parseFetchResponses(std::vector<IMAPResponse> responses) {
  std::vector<IMAPMessage> messages;
  for (auto& response : responses)
    if (auto message = messageOf(response)) messages.push_back(std::move(*message));
  return messages;
}

// Each message is handed over as soon as its answer is whole; nothing else of an answer is
// kept. The next batch is asked for only once the sink has taken every message of this one,
// so that a sink that stops, or a stop between two batches, leaves nothing fetched to be
// thrown away. Whatever ends the fetch early, the rest of the answer due is read to its
// end: the session stays in step.
void IMAPClient::fetchMessages(const std::vector<std::int64_t>& uids, std::size_t batchSize, const MessageSink& sink,
                               const RefusalSink& refused) {
  // Turns false once the sink returns false or throws. The answers still due for the current batch
  // are then read and dropped, and no further batch is requested.
  bool handing = true;
  std::exception_ptr sinkFailure;
  // Cleared so that a UID noted by an earlier fetch is not taken for a loss in this one.
  lostFetchOf_.reset();
  for (const std::vector<std::int64_t>& asked : batches(uids, batchSize)) {
    if (!handing) break;
    const std::string tag =
        sendCommand("UID FETCH " + compressSequenceSet(asked) + " (UID FLAGS INTERNALDATE RFC822.SIZE BODY.PEEK[])");
    std::set<std::int64_t> answered;
    const auto take = [&](IMAPResponse& response) {
      std::optional<IMAPMessage> message = messageOf(response);
      if (!message || !handing) return true;
      answered.insert(message->uid);
      try {
        handing = sink(std::move(*message));
      } catch (...) {
        // Held back rather than thrown: an exception leaving take would make awaitCompletion give
        // up the connection. It is thrown again at the end, after the tagged answer has been read.
        sinkFailure = std::current_exception();
        handing = false;
      }
      return true;
    };
    try {
      // The short command text serves for the meter's name and for errors. The number of UIDs
      // asked for sets the room for reading and tells the reader to expect message bodies.
      awaitCompletion(tag, "UID FETCH", std::nullopt, {}, {}, asked.size(), take);
    } catch (const std::exception& e) {
      // A refused answer, one that came too slowly, or one too large for memory that its
      // temporary file could not take (a full disk) ended the session: its message is
      // named, by the UID the answer began with when that is one asked for and not answered
      // yet, else as the first of the batch the server had not answered for. Silence ends a
      // message only when its answer had begun; before that it is the connection's.
      if (!connectionLost() || !handing || IMAPError::isCancellation(e)) throw;
      std::optional<std::int64_t> uid = uidNamedIn(reader_.unfinishedText());
      // A UID already answered, or one that was not asked for, cannot be the message that failed,
      // so the guess below takes over.
      if (uid && (answered.contains(*uid) || std::find(asked.begin(), asked.end(), *uid) == asked.end())) uid.reset();
      // Must be worked out before the fallback fills uid: only a UID read from the unfinished
      // answer shows that this answer had begun.
      const bool late = IMAPError::isTimeout(e) && (connectionStalled() || uid);
      if (!uid)
        for (std::int64_t candidate : asked)
          if (!answered.contains(candidate) && (!uid || candidate < *uid)) uid = candidate;
      const bool notKept = dynamic_cast<const fileio::IOError*>(&e) != nullptr;
      if (!IMAPError::isRefusal(e) && !late && !notKept) {
        // The server (or the network) ended the session while this message was asked for.
        if (!IMAPError::isTimeout(e)) lostFetchOf_ = uid;
        throw;
      }
      // The callback only learns which message was at fault; the error still goes to the caller,
      // since the session is over.
      if (uid && refused) refused(*uid);
      throw;
    }
  }
  if (sinkFailure) std::rethrow_exception(sinkFailure);
}

std::vector<IMAPClient::Envelope> IMAPClient::fetchEnvelopes(const std::vector<std::int64_t>& uids,
                                                             std::size_t batchSize) {
  std::vector<Envelope> envelopes;
  for (const auto& batch : batches(uids, batchSize)) {
    // Without bodies the answers are small enough to be returned as a list, so no sink is needed.
    // A size the server leaves out becomes 0.
    for (auto& response : execute("UID FETCH " + compressSequenceSet(batch) + " (UID FLAGS INTERNALDATE RFC822.SIZE)")) {
      auto* items = fetchList(response);
      if (!items) continue;
      FetchItems f = readFetchItems(*items);
      envelopes.push_back(Envelope{f.uid, f.size.value_or(0), f.internalDate, systemFlags(f.rawFlags)});
    }
  }
  return envelopes;
}

std::map<std::int64_t, std::string> IMAPClient::fetchMessageIDs(const std::vector<std::int64_t>& uids,
                                                                 std::size_t batchSize) {
  std::map<std::int64_t, std::string> ids;
  for (const auto& batch : batches(uids, batchSize)) {
    for (const auto& response :
         execute("UID FETCH " + compressSequenceSet(batch) + " (UID BODY.PEEK[HEADER.FIELDS (MESSAGE-ID)])")) {
      const auto* items = fetchList(response);
      if (!items) continue;
      std::int64_t uid = 0;
      std::optional<Bytes> header;
      for (std::size_t i = 0; i < items->size();) {
        auto name = itemName((*items)[i]);
        // The header arrives under a name beginning with "BODY[", though BODY.PEEK was asked for;
        // PEEK keeps the server from marking the message as seen.
        if (name && i + 1 < items->size() && (*name == "UID" || name->starts_with("BODY["))) {
          if (*name == "UID") uid = (*items)[i + 1].intValue().value_or(0);
          else header = (*items)[i + 1].dataValue();
          i += 2;
        } else {
          ++i;
        }
      }
      if (!header) continue;
      auto value = HeaderSet::parse(*header)["message-id"];
      if (!value) continue;
      std::string id = unicode::trimmed(*value);
      std::size_t start = id.find_first_not_of("<>"), end = id.find_last_not_of("<>");
      if (start == std::string::npos) continue;
      ids[uid] = id.substr(start, end - start + 1);
    }
  }
  return ids;
}

// Append.

IMAPClient::AppendResult IMAPClient::AppendResult::parse(std::string_view completion) {
  // Looks for the code in any letter case. asciiUpper changes bytes one for one, so a position
  // found in upper also holds in completion. "OK [APPENDUID 38505 3955] done" gives 38505 and
  // 3955; with fewer than two numbers the result is the default one.
  std::string upper = asciiUpper(completion);
  std::size_t at = upper.find("APPENDUID");
  if (at == std::string::npos) return {};
  std::string_view rest = completion.substr(at + 9);
  // Cut at the closing bracket, so that digits in the server's free text behind it are not taken
  // for a UID.
  rest = rest.substr(0, rest.find(']'));
  // A run of numerals of another script is one run that does not read as a number: it is
  // dropped whole rather than split around its foreign digits.
  std::vector<std::int64_t> numbers;
  std::string run;
  const auto endRun = [&] {
    if (run.empty()) return;
    if (auto n = parseInteger<std::int64_t>(run)) numbers.push_back(*n);
    run.clear();
  };
  unicode::forEachCharacterView(rest, [&](std::string_view character) {
    const std::u32string scalars = unicode::decodeUTF8(character);
    if (!scalars.empty() && unicode::isNumber(scalars.front()))
      run += character;
    else
      endRun();
    // Stops after the second number. The call of endRun after the walk is for a number that
    // reaches to the end of the text, with no other character behind it to close it.
    return numbers.size() < 2;
  });
  endRun();
  if (numbers.size() < 2) return {};
  return {numbers[0], numbers[1]};
}

IMAPClient::AppendResult IMAPClient::append(ByteView message, const IMAPFolder& mailbox, const MessageFlagSet& flags,
                                            std::optional<Date> internalDate) {
  // sendCommand checks this again, but here the refusal comes before the message is copied into
  // the command.
  assertPermitted("APPEND");
  std::string command = "APPEND " + mailboxArgument(mailbox);
  std::vector<std::string> flagTexts;
  // Only the server sets the recent flag, so it is not sent along.
  for (MessageFlag flag : flags)
    if (flag != MessageFlag::recent) flagTexts.emplace_back(rawValue(flag));
  std::sort(flagTexts.begin(), flagTexts.end());
  if (!flagTexts.empty()) {
    command += " (";
    for (std::size_t i = 0; i < flagTexts.size(); ++i) command += (i ? " " : "") + flagTexts[i];
    command += ")";
  }
  // A date IMAP cannot write is left out: the server then dates the message itself.
  if (const auto date = internalDate ? appendDate(*internalDate) : std::nullopt) command += " \"" + *date + "\"";
  // The announced size must be exactly that of the bytes appended next, because commandPieces
  // finds the end of the message by it. The line breaks inside the message then do not count as
  // the end of the command.
  command += " " + literalAnnouncement(message.size());
  command.append(message);
  const std::string tag = sendCommand(command);
  return AppendResult::parse(collectTagged(tag, "APPEND").rawText);
}

}  // namespace vb
