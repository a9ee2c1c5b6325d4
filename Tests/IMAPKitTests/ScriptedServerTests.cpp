// Framing and time-out behaviour against a scripted server on 127.0.0.1: cases a real
// server will not produce on demand.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <map>
#include <optional>
#include <thread>

#include "IMAPKit/IMAPClient.h"
#include "IMAPTestSupport.h"

namespace vb {
namespace {

// Accepts one connection and runs the script on it; the script reads lines with readLine
// and writes with say. Everything the client sent is kept in `received`.
class ScriptedServer {
 public:
  using Script = std::function<void(ScriptedServer&)>;
  explicit ScriptedServer(Script script) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener_, 1);
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this, script = std::move(script)] {
      fd_ = ::accept(listener_, nullptr, nullptr);
      if (fd_ < 0) return;
      try {
        script(*this);
      } catch (...) {
      }
      ::shutdown(fd_, SHUT_RDWR);
    });
  }
  ~ScriptedServer() {
    ::shutdown(listener_, SHUT_RDWR);
    if (thread_.joinable()) thread_.join();
    if (fd_ >= 0) ::close(fd_);
    ::close(listener_);
  }

  IMAPServer server(double timeout = 5) const { return {"127.0.0.1", port_, false, false, timeout}; }
  void say(std::string_view bytes) { offer(bytes); }
  // Whether all the bytes went out: false once the client has gone.
  bool offer(std::string_view bytes) {
    return ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
  }
  std::string readLine() {
    std::string line;
    char c;
    while (::recv(fd_, &c, 1, 0) == 1) {
      received += c;
      if (c == '\n') return line;
      if (c != '\r') line += c;
    }
    throw std::runtime_error("client went away");
  }
  std::string readBytes(std::size_t n) {
    std::string out(n, '\0');
    std::size_t got = 0;
    while (got < n) {
      ssize_t r = ::recv(fd_, out.data() + got, n - got, 0);
      if (r <= 0) throw std::runtime_error("client went away");
      got += static_cast<std::size_t>(r);
    }
    received += out;
    return out;
  }
  void waitForClose() {
    char c;
    while (::recv(fd_, &c, 1, 0) == 1) {
    }
  }

  std::string received;

 private:
  int listener_ = -1;
  int fd_ = -1;
  std::uint16_t port_ = 0;
  std::thread thread_;
};

constexpr std::string_view greeting = "* OK [CAPABILITY IMAP4rev1 AUTH=PLAIN] ready\r\n";

std::string tagOf(const std::string& line) { return line.substr(0, line.find(' ')); }

TEST(ScriptedServer, GreetingsAndCompletions) {
  {
    ScriptedServer s([](ScriptedServer& s) { s.say("* BYE too busy\r\n"); });
    IMAPClient client(s.server(), IMAPAccessMode::readOnly);
    auto e = testing::imapErrorOf([&] { client.connect(); });
    EXPECT_EQ(e.kind(), IMAPError::Kind::connectionFailed);
    EXPECT_EQ(client.greeting(), "* BYE too busy");
  }
  ScriptedServer s([](ScriptedServer& s) {
    s.say("* OK hi\n");  // no capabilities: the client asks, with the first tag
    auto line = s.readLine();
    s.say("* capability imap4rev1 auth=plain\r\n" + tagOf(line) + " ok done\r\n");
    line = s.readLine();
    s.say("* BYE in the middle\r\n" + tagOf(line) + " PREAUTH odd\r\n");
    line = s.readLine();
    s.say(tagOf(line) + " NO [ALERT] nope\r\n");
    s.waitForClose();
  });
  IMAPClient client(s.server(), IMAPAccessMode::readWrite);
  client.connect();
  EXPECT_TRUE(client.capabilities().contains("AUTH=PLAIN"));
  auto odd = testing::imapErrorOf([&] { client.executePublic("NOOP"); });
  EXPECT_EQ(odd.kind(), IMAPError::Kind::protocolViolation);
  EXPECT_EQ(odd.text(), "M0002 PREAUTH odd");
  auto no = testing::imapErrorOf([&] { client.executePublic("noop now"); });
  EXPECT_EQ(no.errorDescription(), "noop failed: M0003 NO [ALERT] nope");
  EXPECT_TRUE(s.received.starts_with("M0001 CAPABILITY\r\n"));
}

// A refused command leaves the session in step; an answer cut off half-way ends it, and the
// next command fails at once without a byte sent.
TEST(ScriptedServer, AConnectionCutOffMidAnswerEndsTheSession) {
  ScriptedServer s([](ScriptedServer& s) {
    s.say(greeting);
    auto line = s.readLine();
    s.say(tagOf(line) + " NO not now\r\n");
    line = s.readLine();
    s.say("* 1 FETCH (UID 1 BODY[] {10}\r\nabc");
  });
  IMAPClient client(s.server(), IMAPAccessMode::readOnly);
  client.connect();
  EXPECT_EQ(testing::imapErrorOf([&] { client.executePublic("NOOP"); }).kind(), IMAPError::Kind::commandFailed);
  EXPECT_FALSE(client.connectionLost());
  auto cut = testing::imapErrorOf([&] { client.executePublic("UID FETCH 1 BODY.PEEK[]"); });
  EXPECT_EQ(cut.kind(), IMAPError::Kind::connectionFailed);
  EXPECT_TRUE(client.connectionLost());
  const std::int64_t sent = client.bytesSent();
  EXPECT_EQ(testing::imapErrorOf([&] { client.executePublic("NOOP"); }).kind(), IMAPError::Kind::notConnected);
  EXPECT_EQ(client.bytesSent(), sent);
}

// A batch is asked for only once the sink has taken the one before it: a sink that stops
// leaves no later batch asked for, and a batch refused in the middle ends the fetch with
// the session still in step.
TEST(ScriptedServer, FetchAsksForABatchOnlyOnceTheSinkTookTheOneBefore) {
  const std::string body = "Subject: one\r\n\r\n" + std::string(70000, 'b') + "\r\n";
  const auto answerOne = [&](ScriptedServer& s, const std::string& command) {
    EXPECT_TRUE(command.ends_with("UID FETCH 1 (UID FLAGS INTERNALDATE RFC822.SIZE BODY.PEEK[])")) << command;
    // The literal arrives in pieces, cut inside the announcement and inside the bytes.
    const std::string answer = "* 1 FETCH (UID 1 FLAGS (\\Seen) BODY[] {" + std::to_string(body.size()) + "}\r\n" +
                               body + ")\r\n" + tagOf(command) + " OK done\r\n";
    for (std::size_t at = 0; at < answer.size(); at += 30000) {
      s.say(answer.substr(at, 30000));
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  };
  {
    ScriptedServer s([&](ScriptedServer& s) {
      s.say(greeting);
      answerOne(s, s.readLine());
      const auto second = s.readLine();
      EXPECT_TRUE(second.ends_with("UID FETCH 2 (UID FLAGS INTERNALDATE RFC822.SIZE BODY.PEEK[])")) << second;
      s.say(tagOf(second) + " NO [SERVERBUG] not now\r\n");
      const auto next = s.readLine();
      EXPECT_TRUE(next.ends_with(" NOOP")) << "nothing after the refused batch: " << next;
      s.say(tagOf(next) + " OK still here\r\n");
      s.waitForClose();
    });
    IMAPClient client(s.server(), IMAPAccessMode::readOnly);
    client.connect();
    std::vector<IMAPMessage> handed;
    auto refused = testing::imapErrorOf([&] {
      client.fetchMessages({1, 2, 3}, 1, [&](IMAPMessage m) {
        handed.push_back(std::move(m));
        return true;
      });
    });
    EXPECT_EQ(refused.kind(), IMAPError::Kind::commandFailed);
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed[0].uid, 1);
    EXPECT_EQ(handed[0].raw, body);
    EXPECT_EQ(handed[0].flags, MessageFlagSet{MessageFlag::seen});
    EXPECT_FALSE(client.connectionLost());
    EXPECT_NO_THROW(client.executePublic("NOOP"));
  }
  // A sink that stops at the first message of three batches: one UID FETCH in all.
  ScriptedServer s([&](ScriptedServer& s) {
    s.say(greeting);
    answerOne(s, s.readLine());
    const auto next = s.readLine();
    EXPECT_TRUE(next.ends_with(" NOOP")) << "nothing asked for after the stop: " << next;
    s.say(tagOf(next) + " OK still here\r\n");
    s.waitForClose();
  });
  IMAPClient client(s.server(), IMAPAccessMode::readOnly);
  client.connect();
  int handed = 0;
  client.fetchMessages({1, 2, 3}, 1, [&](IMAPMessage) { return ++handed < 1; });
  EXPECT_EQ(handed, 1);
  EXPECT_NO_THROW(client.executePublic("NOOP"));
}

// A search hands on every number the server answers, sorted: repeats stay, and nothing is
// dropped for lying below the floor asked for.
TEST(ScriptedServer, SearchAnswersAreHandedOnAsTheServerGaveThem) {
  const struct {
    std::optional<std::int64_t> floor;
    std::string command, answer;
    std::vector<std::int64_t> uids;
  } cases[] = {
      {std::nullopt, "UID SEARCH ALL", "* SEARCH 9 3 7\r\n* SEARCH\r\n", {3, 7, 9}},
      {4393, "UID SEARCH UID 4393:*", "* SEARCH 4392\r\n", {4392}},
      {std::nullopt, "UID SEARCH ALL", "* SEARCH 7 3 7\r\n* ESEARCH (TAG \"x\") UID ALL 1:3,7\r\n",
       {1, 2, 3, 3, 7, 7, 7}},
      {std::nullopt, "UID SEARCH ALL", "* ESEARCH (TAG \"x\") UID COUNT 4\r\n", {}},
  };
  ScriptedServer s([&](ScriptedServer& s) {
    s.say(greeting);
    for (const auto& c : cases) {
      const std::string line = s.readLine();
      EXPECT_EQ(line.substr(line.find(' ') + 1), c.command);
      s.say(c.answer + tagOf(line) + " OK done\r\n");
    }
    s.waitForClose();
  });
  IMAPClient client(s.server(), IMAPAccessMode::readOnly);
  client.connect();
  for (const auto& c : cases) EXPECT_EQ(client.searchUIDs(std::nullopt, std::nullopt, c.floor), c.uids) << c.answer;
}

// All one command receives works under one meter: a 40 MB message still comes whole, while
// an endless folder list ends the session with the meter's message naming the server and
// the command, once what the command keeps of it reaches its bound.
TEST(ScriptedServer, OneCommandsAnswerWorksUnderOneMeter) {
  const std::string large = "Subject: large\r\n\r\n" + std::string(40 << 20, 'l') + "\r\n";
  ScriptedServer endless([&](ScriptedServer& s) {
    s.say(greeting);
    auto line = s.readLine();
    s.say("* 1 FETCH (UID 1 BODY[] {" + std::to_string(large.size()) + "}\r\n" + large + ")\r\n" + tagOf(line) +
          " OK done\r\n");
    s.readLine();
    std::string folders;
    for (int i = 0; i < 100; ++i) folders += "* LIST () \"/\" " + std::string(2000, 'f') + std::to_string(i) + "\r\n";
    while (s.offer(folders)) {
    }
  });
  IMAPClient client(endless.server(), IMAPAccessMode::readOnly);
  client.connect();
  std::vector<IMAPMessage> handed;
  client.fetchMessages({1}, 1, [&](IMAPMessage m) {
    handed.push_back(std::move(m));
    return true;
  });
  ASSERT_EQ(handed.size(), 1u);
  EXPECT_EQ(handed[0].raw, large);
  auto list = testing::imapErrorOf([&] { client.listFolders("", "*"); });
  EXPECT_EQ(list.kind(), IMAPError::Kind::protocolViolation);
  EXPECT_TRUE(list.text().starts_with("127.0.0.1, LIST: stopped reading: it takes more than " +
                                      std::to_string(IMAPClient::maximumKeptBytes) + " bytes of work"))
      << list.text();
  EXPECT_TRUE(client.connectionLost());
}

// An answer beyond a limit ends the session at once, but only after the messages answered
// whole before it reached the sink; its own message is named, by the UID its answer began
// with, else as the first of the batch not answered yet.
TEST(ScriptedServer, ARefusedAnswerNamesItsMessageAfterTheOnesBeforeItWereHandedOver) {
  std::string manyPieces = "* 2 FETCH (UID 2 X-PIECES (";
  for (int i = 0; i < 16000; ++i) manyPieces += " {1}\r\nz";
  const struct {
    std::string name;
    std::string answer;  // after message 1's
    std::int64_t refused;
    IMAPError::Kind kind;
    std::string text;  // the start of the error's description
  } cases[] = {
      {"over the archive's largest message", "* 2 FETCH (UID 2 BODY[] {9223372036854775807}\r\nonly this", 2,
       IMAPError::Kind::messageTooLarge,
       "the message is 9223372036854775807 bytes, more than the 500 MB a message of the archive can hold"},
      {"2^64 bytes", "* 2 FETCH (UID 2 BODY[] {18446744073709551616}\r\n", 2, IMAPError::Kind::protocolViolation,
       "The server sent something unexpected: the server announced 18446744073709551616 bytes in one piece"},
      {"UID after the literal", "* 3 FETCH (BODY[] {524288001}\r\n", 2, IMAPError::Kind::messageTooLarge,
       "the message is 524288001 bytes"},
      {"too many pieces", manyPieces, 2, IMAPError::Kind::protocolViolation,
       "The server sent something unexpected: the server announced more data in one response than a mail server "
       "sends"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedServer s([&](ScriptedServer& s) {
      s.say(greeting);
      s.readLine();
      s.say("* 1 FETCH (UID 1 BODY[] {5}\r\nwhole)\r\n" + c.answer);
      s.waitForClose();
    });
    IMAPClient client(s.server(60), IMAPAccessMode::readOnly);
    client.connect();
    std::vector<std::int64_t> handed;
    std::vector<std::int64_t> refused;
    const auto started = std::chrono::steady_clock::now();
    auto e = testing::imapErrorOf([&] {
      client.fetchMessages(
          {1, 2, 3}, 3,
          [&](IMAPMessage m) {
            handed.push_back(m.uid);
            return true;
          },
          [&](std::int64_t uid) { refused.push_back(uid); });
    });
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    EXPECT_EQ(e.kind(), c.kind);
    EXPECT_TRUE(e.errorDescription().starts_with(c.text)) << e.errorDescription();
    EXPECT_EQ(handed, std::vector<std::int64_t>{1});
    EXPECT_EQ(refused, std::vector<std::int64_t>{c.refused});
    EXPECT_TRUE(client.connectionLost());
  }
}

// A message larger than a literal held in memory comes through a private temporary file,
// byte for byte, and leaves nothing behind; one larger than the archive's largest message is
// refused before it is read, in the archive's words. Elsewhere the in-memory limit stands.
TEST(ScriptedServer, ALiteralOverTheMemoryLimitGoesThroughAPrivateFile) {
  const std::filesystem::path scratch = std::filesystem::temp_directory_path() / ("vb-spill-" + std::to_string(::getpid()));
  std::filesystem::create_directories(scratch);
  const char* previous = std::getenv("TMPDIR");
  const std::string saved = previous ? previous : "";
  ::setenv("TMPDIR", scratch.c_str(), 1);
  std::string large;
  for (int i = 0; large.size() < 300; ++i) large += "line " + std::to_string(i) + "\r\n";
  std::size_t filesDuringRead = 0;
  ScriptedServer s([&](ScriptedServer& s) {
    s.say(greeting);
    s.readLine();
    s.say("* 1 FETCH (UID 1 BODY[] {5}\r\nsmall)\r\n* 2 FETCH (UID 2 BODY[] {" + std::to_string(large.size()) +
          "}\r\n" + large.substr(0, 100));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    for (const auto& entry : std::filesystem::directory_iterator(scratch)) filesDuringRead += entry.exists();
    s.say(large.substr(100) + ")\r\n* 3 FETCH (UID 3 BODY[] {1001}\r\n");
    s.waitForClose();
  });
  IMAPClient client(s.server(), IMAPAccessMode::readOnly);
  client.setLiteralLimits({64, 1000});
  client.connect();
  std::map<std::int64_t, std::string> handed;
  std::vector<std::int64_t> refused;
  const IMAPError e = testing::imapErrorOf([&] {
    client.fetchMessages(
        {1, 2, 3}, 3,
        [&](IMAPMessage m) {
          handed[m.uid] = m.raw;
          return true;
        },
        [&](std::int64_t uid) { refused.push_back(uid); });
  });
  EXPECT_EQ(handed, (std::map<std::int64_t, std::string>{{1, "small"}, {2, large}}));
  EXPECT_EQ(refused, std::vector<std::int64_t>{3});
  EXPECT_EQ(e.kind(), IMAPError::Kind::messageTooLarge);
  EXPECT_EQ(e.errorDescription(), "the message is 1001 bytes, more than the 1000 bytes a message of the archive can hold");
  EXPECT_EQ(filesDuringRead, 0u);  // the file's name and folder are gone while it is written
  EXPECT_TRUE(std::filesystem::is_empty(scratch));

  // Any other answer is held in memory, within the limit.
  ScriptedServer listing([&](ScriptedServer& s) {
    s.say(greeting);
    const std::string line = s.readLine();
    s.say("* LIST () \"/\" {65}\r\n" + std::string(65, 'x') + "\r\n" + tagOf(line) + " OK done\r\n");
    s.waitForClose();
  });
  IMAPClient lister(listing.server(), IMAPAccessMode::readOnly);
  lister.setLiteralLimits({64, 1000});
  lister.connect();
  const IMAPError tooLong = testing::imapErrorOf([&] { lister.listFolders("", "*"); });
  EXPECT_EQ(tooLong.text(), "the server announced 65 bytes in one piece");

  if (previous)
    ::setenv("TMPDIR", saved.c_str(), 1);
  else
    ::unsetenv("TMPDIR");
  std::filesystem::remove_all(scratch);
}

// Answers that carry no message are dropped as they arrive: a server answering a body fetch
// with endless flag updates costs work, not memory.
TEST(ScriptedServer, AnswersWithoutAMessageAreNotKept) {
  testing::AllocationPeak peak;
  ScriptedServer s([&](ScriptedServer& s) {
    s.say(greeting);
    const auto line = s.readLine();
    std::string flags;
    for (int i = 0; i < 10000; ++i) flags += "* 2 FETCH (FLAGS (\\Seen))\r\n";
    for (int chunk = 0; chunk < 10; ++chunk) {
      s.say(flags);
      peak.look();
    }
    s.say("* 3 FETCH (UID 3 BODY[] {5}\r\nthree)\r\n" + tagOf(line) + " OK done\r\n");
    s.waitForClose();
  });
  IMAPClient client(s.server(), IMAPAccessMode::readOnly);
  client.connect();
  std::vector<std::int64_t> handed;
  client.fetchMessages({2, 3}, 2, [&](IMAPMessage m) {
    handed.push_back(m.uid);
    peak.look();
    return true;
  });
  EXPECT_EQ(handed, std::vector<std::int64_t>{3});
  EXPECT_LT(peak.growth(), std::size_t{32} << 20);
}

TEST(ScriptedServer, SynchronizingAppendWaitsForTheGoAhead) {
  const std::string message(4097, 'm');
  ScriptedServer s([&](ScriptedServer& s) {
    s.say("* OK [CAPABILITY IMAP4rev1 LITERAL-] ready\r\n");
    auto line = s.readLine();  // 4097 bytes: synchronizing under LITERAL-
    EXPECT_TRUE(line.ends_with("{4097}")) << line;
    s.say("* 3 EXISTS\r\n+ go ahead\r\n");
    EXPECT_EQ(s.readBytes(message.size() + 2), message + "\r\n");
    s.say(tagOf(line) + " OK [appenduid 7 12] done\r\n");
    line = s.readLine();  // 4096 bytes: non-synchronizing
    EXPECT_TRUE(line.ends_with("{4096+}")) << line;
    s.readBytes(4096 + 2);
    s.say(tagOf(line) + " OK [APPENDUID 7] done\r\n");
    line = s.readLine();
    s.say(tagOf(line) + " NO [TRYCREATE] no such mailbox\r\n");
    s.waitForClose();
  });
  IMAPClient client(s.server(), IMAPAccessMode::readWrite);
  client.connect();
  auto result = client.append(message, "Entwürfe", {MessageFlag::seen, MessageFlag::recent, MessageFlag::flagged},
                              std::nullopt);
  EXPECT_EQ(result.uidValidity, 7);
  EXPECT_EQ(result.uid, 12);
  EXPECT_TRUE(s.received.starts_with("M0001 APPEND \"Entw&APw-rfe\" (\\Flagged \\Seen) {4097}\r\n"));
  auto second = client.append(std::string(4096, 'n'), "INBOX", {}, std::nullopt);
  EXPECT_FALSE(second.uid || second.uidValidity);
  auto refused = testing::imapErrorOf([&] { client.append(std::string(5000, 'x'), "Missing", {}, std::nullopt); });
  EXPECT_EQ(refused.kind(), IMAPError::Kind::commandFailed);
  EXPECT_EQ(refused.command(), "APPEND");
  // The refused message's bytes never went out.
  EXPECT_TRUE(s.received.ends_with("{5000}\r\n"));
}

TEST(ScriptedServer, LinesLimitsAndContinuations) {
  ScriptedServer s([](ScriptedServer& s) {
    s.say(greeting);
    auto line = s.readLine();
    s.say("+ first\r\n");
    s.readLine();
    s.say("+ second\r\n");
    s.readLine();
    s.say("* LIST () NIL \"\"\n* LIST (\\Noselect) \"/\" NIL\n* LSUB () \"/\" x\r\n" + tagOf(line) + " OK\r\n");
    line = s.readLine();
    s.say("* " + std::string(IMAPTransport::maximumLineBytes + 10, 'x'));
    s.waitForClose();
  });
  IMAPClient client(s.server(), IMAPAccessMode::readOnly);
  client.connect();
  auto folders = client.listFolders("", "*");
  ASSERT_EQ(folders.size(), 1u);
  EXPECT_EQ(folders[0].path, "");
  EXPECT_EQ(folders[0].delimiter, "/");
  EXPECT_NE(s.received.find("M0001 LIST \"\" \"*\"\r\n\r\n\r\n"), std::string::npos);  // empty answers
  auto tooLong = testing::imapErrorOf([&] { client.executePublic("NOOP"); });
  EXPECT_EQ(tooLong.kind(), IMAPError::Kind::protocolViolation);
  EXPECT_EQ(tooLong.text(), "the server sent a line without an end to it");
  EXPECT_EQ(testing::imapErrorOf([&] { client.listFolders("", "a\r\nb"); }).kind(), IMAPError::Kind::unsupported);
}

// A listed name goes back to the server as the bytes it sent, whatever form it was listed
// in and whatever decoding it would take; its text is the decoded form only where that
// encodes back to the same bytes. What a quoted string cannot carry goes as a literal, after
// the server's go-ahead unless it takes literals without one; a NUL cannot go at all.
TEST(ScriptedServer, ListedMailboxesAreNamedWithTheServersOwnBytes) {
  using namespace std::string_literals;
  const struct {
    std::string listed;  // the name in the LIST answer, as the server writes it
    std::string path;
    std::string sent;  // the name as EXAMINE and STATUS send it; "%" stands for the literal's announcement
  } names[] = {
      {"\"&bad-utf7&\"", "&bad-utf7&", "\"&bad-utf7&\""},
      {"\"Entw&APw-rfe\"", "Entw\u00fcrfe", "\"Entw&APw-rfe\""},
      {"R&D", "R&D", "\"R&D\""},
      {"\"caf\xE9\"", "caf\uFFFD", "%caf\xE9"},
      {"{4}\r\ncaf\xE9", "caf\uFFFD", "%caf\xE9"},
      {"\"a\\\"b\\\\c\"", "a\"b\\c", "\"a\\\"b\\\\c\""},
      {"{4}\r\na\r\nb", "a\r\nb", "%a\r\nb"},
      {"{7}\r\nnul\0bye"s, "nul\0bye"s, ""},
  };
  for (const bool literalPlus : {false, true}) {
    SCOPED_TRACE(literalPlus ? "LITERAL+" : "synchronizing literals");
    ScriptedServer s([&](ScriptedServer& s) {
      s.say(literalPlus ? "* OK [CAPABILITY IMAP4rev1 LITERAL+] ready\r\n" : greeting);
      auto line = s.readLine();
      for (const auto& name : names) s.say("* LIST () \"/\" " + name.listed + "\r\n");
      s.say(tagOf(line) + " OK\r\n");
      for (;;) {
        line = s.readLine();
        const std::string tag = tagOf(line);
        // A literal's bytes and the rest of its line come after the go-ahead.
        while (line.ends_with("}")) {
          const std::size_t size = std::stoul(line.substr(line.rfind('{') + 1));
          if (!line.ends_with("+}")) s.say("+ go ahead\r\n");
          s.readBytes(size);
          line = s.readLine();
        }
        s.say(tag + " OK done\r\n");
      }
    });
    IMAPClient client(s.server(), IMAPAccessMode::readOnly);
    client.connect();
    const std::vector<IMAPFolder> folders = client.listFolders("", "*");
    ASSERT_EQ(folders.size(), std::size(names));
    for (std::size_t i = 0; i < folders.size(); ++i) {
      const auto& name = names[i];
      SCOPED_TRACE(name.listed);
      EXPECT_EQ(folders[i].path, name.path);
      if (name.sent.empty()) {
        // A NUL cannot be sent at all: refused, naming the mailbox, before a byte goes out.
        for (const auto& refused : {testing::imapErrorOf([&] { client.select(folders[i], true); }),
                                    testing::imapErrorOf([&] { client.status(folders[i]); })}) {
          EXPECT_EQ(refused.kind(), IMAPError::Kind::unsupported);
          EXPECT_NE(refused.text().find("\"nul\u2400bye\""), std::string::npos) << refused.text();
        }
        continue;
      }
      std::string sent = name.sent;
      if (sent.starts_with('%'))
        sent = "{" + std::to_string(sent.size() - 1) + (literalPlus ? "+" : "") + "}\r\n" + sent.substr(1);
      const std::string before = s.received;
      client.select(folders[i], true);
      client.status(folders[i]);
      const std::string wire = s.received.substr(before.size());
      EXPECT_NE(wire.find(" EXAMINE " + sent + "\r\n"), std::string::npos) << wire;
      EXPECT_NE(wire.find(" STATUS " + sent + " (MESSAGES UIDNEXT UIDVALIDITY UNSEEN)\r\n"), std::string::npos) << wire;
      EXPECT_EQ(client.selected(), name.path);
    }
    client.select(IMAPFolder::named("Entw\u00fcrfe"), true);  // not listed: encoded
    EXPECT_TRUE(s.received.ends_with(" EXAMINE \"Entw&APw-rfe\"\r\n")) << s.received;
    EXPECT_EQ(s.received.find("nul"), std::string::npos);
    client.disconnect();
  }
}

// Pipelined STATUS answers count only for the mailbox they name: a swapped or foreign name
// leaves the mailbox asked about without a status, to be opened instead. The answer to a
// single STATUS counts whatever form of the name it gives.
TEST(ScriptedServer, AStatusAnswerCountsOnlyForTheMailboxItNamesWhenPipelined) {
  const struct {
    std::string asked;
    std::string answers;  // the untagged lines before the command's completion
    std::optional<std::int64_t> messages;
  } cases[] = {
      {"Sent", "* STATUS Drafts (MESSAGES 2 UIDNEXT 3 UIDVALIDITY 7 UNSEEN 0)\r\n", std::nullopt},
      {"Drafts", "* STATUS Sent (MESSAGES 1 UIDNEXT 2 UIDVALIDITY 7 UNSEEN 0)\r\n", std::nullopt},
      {"Archiv", "* STATUS \"Archive\" (MESSAGES 9 UIDNEXT 10 UIDVALIDITY 7 UNSEEN 0)\r\n", std::nullopt},
      {"Lists", "* STATUS Other (MESSAGES 8)\r\n* STATUS {5}\r\nLists (MESSAGES 5 UIDNEXT 6 UIDVALIDITY 7 UNSEEN 0)\r\n",
       5},
      {"INBOX", "* STATUS inbox (MESSAGES 4 UIDNEXT 5 UIDVALIDITY 7 UNSEEN 0)\r\n", 4},
      {"inbox.sub", "* STATUS INBOX.SUB (MESSAGES 6)\r\n", std::nullopt},
  };
  ScriptedServer s([&](ScriptedServer& s) {
    s.say(greeting);
    std::vector<std::string> tags;
    for (std::size_t i = 0; i < std::size(cases); ++i) tags.push_back(tagOf(s.readLine()));
    for (std::size_t i = 0; i < std::size(cases); ++i) s.say(cases[i].answers + tags[i] + " OK done\r\n");
    s.say("* STATUS \"inbox.sent\" (MESSAGES 7 UIDNEXT 8 UIDVALIDITY 9 UNSEEN 1)\r\n" + tagOf(s.readLine()) +
          " OK done\r\n");
    s.say("* STATUS \"Entw\u00fcrfe\" (MESSAGES 3 UIDNEXT 4 UIDVALIDITY 9 UNSEEN 0)\r\n" + tagOf(s.readLine()) +
          " OK done\r\n");
    s.waitForClose();
  });
  IMAPClient client(s.server(), IMAPAccessMode::readOnly);
  client.connect();
  std::vector<IMAPFolder> asked;
  for (const auto& c : cases) asked.push_back(IMAPFolder::named(c.asked));
  const auto found = client.statuses(asked);
  ASSERT_EQ(found.size(), std::size(cases));
  for (std::size_t i = 0; i < found.size(); ++i) {
    SCOPED_TRACE(cases[i].asked);
    EXPECT_EQ(found[i].has_value(), cases[i].messages.has_value());
    if (found[i] && cases[i].messages) EXPECT_EQ(found[i]->messages, *cases[i].messages);
  }
  EXPECT_EQ(client.status("INBOX.Sent").messages, 7);
  EXPECT_EQ(client.status("Entw\u00fcrfe").messages, 3);
}

TEST(ScriptedServer, SilenceTimesOutAndCancellationEndsTheWait) {
  {
    ScriptedServer s([](ScriptedServer& s) { s.waitForClose(); });
    IMAPClient client(s.server(0.5), IMAPAccessMode::readOnly);
    auto e = testing::imapErrorOf([&] { client.connect(); });
    EXPECT_EQ(e.kind(), IMAPError::Kind::timedOut);
    EXPECT_EQ(e.text(), "127.0.0.1 accepted the connection but sent nothing for 0 seconds");
  }
  {
    // A cancel before the connect, while it waits for the greeting, or while it waits on an
    // address that drops what it is sent, ends it at once with the cancellation.
    ScriptedServer silent([](ScriptedServer& s) { s.waitForClose(); });
    const std::pair<IMAPServer, int> cases[] = {
        {silent.server(60), 0}, {silent.server(60), 200}, {IMAPServer{"10.255.255.1", 993, false, false, 60}, 200}};
    for (const auto& [server, cancelAfterMs] : cases) {
      SCOPED_TRACE(server.host + " " + std::to_string(cancelAfterMs));
      CancellationToken cancel;
      if (cancelAfterMs == 0) cancel.cancel();
      IMAPClient client(server, IMAPAccessMode::readOnly, cancel);
      std::thread canceller([cancel, delay = std::chrono::milliseconds(cancelAfterMs)] {
        std::this_thread::sleep_for(delay);
        cancel.cancel();
      });
      auto started = std::chrono::steady_clock::now();
      auto e = testing::imapErrorOf([&] { client.connect(); });
      canceller.join();
      EXPECT_EQ(e.kind(), IMAPError::Kind::cancelled);
      EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    }
  }
  {
    ScriptedServer s([](ScriptedServer& s) { s.say("* OK [CAPABILITY IMAP4rev1] hi\r\n* 1 FETCH (BODY[] {10}\r\nshort"); });
    IMAPClient client(s.server(), IMAPAccessMode::readOnly);
    client.connect();
    auto e = testing::imapErrorOf([&] { client.executePublic("NOOP"); });
    EXPECT_EQ(e.kind(), IMAPError::Kind::connectionFailed);
    EXPECT_EQ(e.text(), "server closed the connection");
    client.logout();  // the server is gone: returns normally
    EXPECT_EQ(testing::imapErrorOf([&] { client.executePublic("NOOP"); }).kind(), IMAPError::Kind::notConnected);
  }
}

TEST(IMAPClientParsing, SequenceSetsAndFetchAnswers) {
  using namespace std::string_literals;
  EXPECT_EQ(IMAPClient::compressSequenceSet({5, 1, 2, 3, 9, 10}), "1:3,5,9:10");
  EXPECT_EQ(IMAPClient::compressSequenceSet({7, 7}), "7,7");
  EXPECT_EQ(IMAPClient::compressSequenceSet({}), "");
  EXPECT_EQ(IMAPClient::expandSequenceSet("1:3,7,5:3,4392:*,1:2:3,a,,3,3"),
            (std::vector<std::int64_t>{1, 2, 3, 7, 5, 4392, 1, 3, 3}));
  EXPECT_THROW(IMAPClient::expandSequenceSet("1:9000000000"), IMAPError);

  WorkMeter meter("imap.example.com, UID FETCH", 0);
  auto answer = IMAPResponse::parse(
      "* 12 FETCH (BODY[] \0 FLAGS (\\SEEN $Junk \\draft) UID 4401 INTERNALDATE \" 5-Mar-2024 10:00:00 +0100\" "
      "RFC822.SIZE 2048 MODSEQ (9))"s,
      {"raw"}, meter);
  auto flagsOnly = IMAPResponse::parse("* 13 FETCH (FLAGS (\\Seen) UID 9)", {}, meter);
  auto emptyBody = IMAPResponse::parse("* 14 FETCH (UID 10 BODY[] \0)"s, {""}, meter);
  auto messages = IMAPClient::parseFetchResponses({answer, flagsOnly, emptyBody});
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].uid, 4401);
  EXPECT_EQ(messages[0].size, 2048);
  EXPECT_EQ(messages[0].raw, "raw");
  EXPECT_EQ(messages[0].rawFlags, (std::vector<std::string>{"\\SEEN", "$Junk", "\\draft"}));
  EXPECT_EQ(messages[0].flags, (MessageFlagSet{MessageFlag::seen, MessageFlag::draft}));
  EXPECT_EQ(messages[0].internalDate, Date::fromSecondsSince1970(1709629200));  // 09:00 UTC

  EXPECT_EQ(IMAPClient::parseInternalDate("30-Feb-2024 10:00:00 +0000"), std::nullopt);
  EXPECT_EQ(IMAPClient::searchDate(Date::fromSecondsSince1970(1709253000)), "01-Mar-2024");
  EXPECT_EQ(IMAPClient::searchDate(Date::fromSecondsSince1970(1709249400)), "29-Feb-2024");
  const double inf = std::numeric_limits<double>::infinity();
  for (double seconds : {inf, -inf, std::nan(""), 1e300, -1e300, 253402300800.0 + 86400, -62135596800.0 - 86400}) {
    EXPECT_FALSE(IMAPClient::searchDate(Date{seconds})) << seconds;
    EXPECT_FALSE(IMAPClient::appendDate(Date{seconds})) << seconds;
  }
}

}  // namespace
}  // namespace vb
