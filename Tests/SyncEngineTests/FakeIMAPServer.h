#pragma once
// A small IMAP server on 127.0.0.1 for what no real server holds: mailboxes whose names are
// not modified UTF-7, not UTF-8 or hold a NUL. It keeps its mailboxes under the exact
// name bytes a client sends or it lists (as literals, or as quoted strings for the names
// it is told to), takes names as quoted strings, atoms or literals, serves one connection
// at a time, and keeps every byte it received. Enough of IMAP4rev1 with UIDPLUS for
// listing, creating, selecting, asking the status of, searching, fetching and appending;
// anything else is answered OK. It can also answer as a hostile server does: a message's
// body, or a search, replaced by bytes of the test's choosing, or a body trickled.
#include <algorithm>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "IMAPKit/IMAPValues.h"

namespace vb::testing {

class FakeIMAPServer {
 public:
  using Mailboxes = std::map<std::string, std::vector<std::string>>;  // name bytes → messages, UID = index + 1

  explicit FakeIMAPServer(Mailboxes mailboxes, std::set<std::string> listedQuoted = {})
      : mailboxes_(std::move(mailboxes)), listedQuoted_(std::move(listedQuoted)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener_, 4);
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] {
      for (int fd; (fd = ::accept(listener_, nullptr, nullptr)) >= 0;) {
        try {
          serve(fd);
        } catch (const std::exception&) {
          // The client went away.
        }
        ::close(fd);
      }
    });
  }
  ~FakeIMAPServer() {
    ::shutdown(listener_, SHUT_RDWR);
    thread_.join();
    ::close(listener_);
  }
  FakeIMAPServer(const FakeIMAPServer&) = delete;
  FakeIMAPServer& operator=(const FakeIMAPServer&) = delete;

  IMAPServer server() const { return {"127.0.0.1", port_, false, false, 5}; }
  Mailboxes mailboxes() const {
    std::lock_guard lock(mutex_);
    return mailboxes_;
  }
  std::string received() const {
    std::lock_guard lock(mutex_);
    return received_;
  }
  // From now on the body of the message with this UID (in any mailbox) is answered with
  // `bytes` in place of its literal.
  void answerBodyWith(std::size_t uid, std::string bytes) {
    std::lock_guard lock(mutex_);
    bodyAnswers_[uid] = std::move(bytes);
  }
  // From now on the body of the message with this UID is sent one byte each `every`, as a
  // server that makes no progress but never falls silent; it stops once the client left.
  void trickleBody(std::size_t uid, std::chrono::milliseconds every) {
    std::lock_guard lock(mutex_);
    bodyTrickles_[uid] = every;
  }
  // From now on every sign-in is refused.
  void refuseSignIns() {
    std::lock_guard lock(mutex_);
    refuseSignIns_ = true;
  }
  // The next search is answered with `bytes`, then its usual answer.
  void answerSearchWith(std::string bytes) {
    std::lock_guard lock(mutex_);
    searchAnswer_ = std::move(bytes);
  }
  // From now on every command that starts with `prefix` (after its tag) is refused with
  // BAD, as a server refuses a line too long for it.
  void refuseCommands(std::string prefix) {
    std::lock_guard lock(mutex_);
    refusedCommands_.push_back(std::move(prefix));
  }
  // From now on mailboxes are listed with this hierarchy delimiter and, as Dovecot does with
  // one other than "/", a name holding "/" is refused.
  void separateWith(char delimiter) {
    std::lock_guard lock(mutex_);
    delimiter_ = delimiter;
  }

 private:
  static std::string literal(const std::string& bytes) { return "{" + std::to_string(bytes.size()) + "}\r\n" + bytes; }
  static std::string quoted(const std::string& bytes) {
    std::string out = "\"";
    for (char c : bytes) out += c == '"' || c == '\\' ? std::string{'\\', c} : std::string{c};
    return out + "\"";
  }
  std::string listed(const std::string& name) const { return listedQuoted_.contains(name) ? quoted(name) : literal(name); }

  // The UIDs of a sequence set as the client writes them ("1:3,5"); "n:*" goes to `last`.
  static std::set<std::size_t> uidsOf(const std::string& set, std::size_t last) {
    std::set<std::size_t> uids;
    for (std::size_t at = 0; at < set.size();) {
      const std::size_t end = std::min(set.find(',', at), set.size());
      const std::string item = set.substr(at, end - at);
      const std::size_t colon = item.find(':');
      const std::size_t first = std::stoul(item);
      const std::size_t to = colon == std::string::npos ? first
                             : item.substr(colon + 1) == "*" ? std::max(first, last)
                                                             : std::stoul(item.substr(colon + 1));
      for (std::size_t uid = first; uid <= to; ++uid) uids.insert(uid);
      at = end + 1;
    }
    return uids;
  }

  static std::string messageIDField(const std::string& message) {
    const std::size_t at = message.find("Message-ID:");
    return at == std::string::npos ? "" : message.substr(at, message.find("\r\n", at) + 2 - at);
  }

  // The arguments of a command as received, literals included: quoted strings without
  // their escapes, literals' bytes, atoms and parenthesised lists as written.
  static std::vector<std::string> arguments(const std::string& command) {
    std::vector<std::string> out;
    for (std::size_t at = 0; at < command.size();) {
      if (command[at] == ' ') {
        ++at;
        continue;
      }
      std::string value;
      if (command[at] == '"') {
        for (++at; at < command.size() && command[at] != '"'; ++at)
          value += command[at] == '\\' ? command[++at] : command[at];
        ++at;
      } else if (command[at] == '{') {
        const std::size_t start = command.find("}\r\n", at) + 3;
        const std::size_t size = std::stoul(command.substr(at + 1));
        value = command.substr(start, size);
        at = start + size;
      } else {
        const char end = command[at] == '(' ? ')' : ' ';
        while (at < command.size() && command[at] != end) value += command[at++];
        if (end == ')' && at < command.size()) value += command[at++];
      }
      out.push_back(std::move(value));
    }
    return out;
  }

  void serve(int fd) {
    const auto say = [fd](const std::string& bytes) { ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL); };
    const auto readBytes = [this, fd](std::size_t n) {
      std::string bytes(n, '\0');
      for (std::size_t got = 0; got < n;) {
        const ssize_t r = ::recv(fd, bytes.data() + got, n - got, 0);
        if (r <= 0) throw std::runtime_error("client went away");
        got += static_cast<std::size_t>(r);
      }
      std::lock_guard lock(mutex_);
      received_ += bytes;
      return bytes;
    };
    const auto readLine = [&] {
      std::string line;
      while (!line.ends_with("\r\n")) line += readBytes(1);
      return line.substr(0, line.size() - 2);
    };
    // A whole command: a literal is asked for with a go-ahead and kept as the client sent it.
    const auto readCommand = [&] {
      std::string command = readLine();
      while (command.ends_with("}")) {
        const std::size_t size = std::stoul(command.substr(command.rfind('{') + 1));
        if (!command.ends_with("+}")) say("+ go ahead\r\n");
        command += "\r\n" + readBytes(size) + readLine();
      }
      return command;
    };
    say("* OK [CAPABILITY IMAP4rev1 UIDPLUS] fake ready\r\n");
    std::string selected;
    for (;;) {
      const std::string line = readCommand();
      const std::size_t space = line.find(' ');
      const std::string tag = line.substr(0, space);
      const std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
      const std::vector<std::string> words = arguments(rest);
      std::lock_guard lock(mutex_);
      if (rest.starts_with("LOGOUT")) {
        say("* BYE\r\n" + tag + " OK bye\r\n");
        return;
      }
      if (refuseSignIns_ && (rest.starts_with("LOGIN") || rest.starts_with("AUTHENTICATE"))) {
        say(tag + " NO [AUTHENTICATIONFAILED] refused\r\n");
        continue;
      }
      if (std::any_of(refusedCommands_.begin(), refusedCommands_.end(),
                      [&](const std::string& prefix) { return rest.starts_with(prefix); })) {
        say(tag + " BAD Too long argument.\r\n");
        continue;
      }
      if (delimiter_ != '/' && words.size() > 1 && !rest.starts_with("LIST") &&
          words.at(1).find('/') != std::string::npos) {
        say(tag + " NO Name must not have '/' characters.\r\n");
        continue;
      }
      if (rest.starts_with("LIST") && words.size() > 2 && words[2].empty()) {
        say("* LIST (\\Noselect) \"" + std::string(1, delimiter_) + "\" \"\"\r\n");  // the hierarchy's root
      } else if (rest.starts_with("LIST")) {
        for (const auto& [name, messages] : mailboxes_)
          say("* LIST () \"" + std::string(1, delimiter_) + "\" " + listed(name) + "\r\n");
      } else if (rest.starts_with("CREATE")) {
        mailboxes_.try_emplace(words.at(1));
      } else if (rest.starts_with("SELECT") || rest.starts_with("EXAMINE") || rest.starts_with("STATUS")) {
        const auto found = mailboxes_.find(words.at(1));
        if (found == mailboxes_.end()) {
          say(tag + " NO no such mailbox\r\n");
          continue;
        }
        const std::string count = std::to_string(found->second.size());
        if (rest.starts_with("STATUS")) {
          say("* STATUS " + listed(found->first) + " (MESSAGES " + count + " UIDVALIDITY 7)\r\n");
        } else {
          selected = found->first;
          say("* " + count + " EXISTS\r\n* OK [UIDVALIDITY 7] ok\r\n");
        }
      } else if (rest.starts_with("UID SEARCH")) {
        const std::size_t count = mailboxes_[selected].size();
        const std::size_t floorAt = rest.find(" UID ", 10);
        const std::set<std::size_t> uids = uidsOf(
            floorAt == std::string::npos ? "1:*" : rest.substr(floorAt + 5, rest.find(' ', floorAt + 5) - floorAt - 5),
            count);
        std::string listed;
        for (std::size_t uid : uids)
          if (uid >= 1 && uid <= count) listed += " " + std::to_string(uid);
        say(std::exchange(searchAnswer_, {}) + "* SEARCH" + listed + "\r\n");
      } else if (rest.starts_with("UID FETCH")) {
        const std::vector<std::string>& messages = mailboxes_[selected];
        for (std::size_t uid : uidsOf(words.at(2), messages.size())) {
          if (uid < 1 || uid > messages.size()) continue;
          const std::string& message = messages[uid - 1];
          std::string items = "UID " + std::to_string(uid) + " FLAGS (\\Seen) INTERNALDATE \"14-Nov-2023 10:00:00 "
                              "+0100\" RFC822.SIZE " + std::to_string(message.size());
          if (rest.find("HEADER.FIELDS") != std::string::npos)
            items = "UID " + std::to_string(uid) + " BODY[HEADER.FIELDS (MESSAGE-ID)] " +
                    literal(messageIDField(message) + "\r\n");
          else if (rest.find("BODY.PEEK[]") != std::string::npos && bodyTrickles_.contains(uid)) {
            say("* " + std::to_string(uid) + " FETCH (" + items + " BODY[] {" + std::to_string(message.size()) +
                "}\r\n");
            for (char byte : message) {
              std::this_thread::sleep_for(bodyTrickles_.at(uid));
              if (::send(fd, &byte, 1, MSG_NOSIGNAL) != 1) throw std::runtime_error("client went away");
            }
            items.clear();
          } else if (rest.find("BODY.PEEK[]") != std::string::npos)
            items += " BODY[] " + (bodyAnswers_.contains(uid) ? bodyAnswers_.at(uid) : literal(message));
          say(items.empty() ? ")\r\n" : "* " + std::to_string(uid) + " FETCH (" + items + ")\r\n");
        }
      } else if (rest.starts_with("APPEND")) {
        const auto found = mailboxes_.find(words.at(1));
        if (found == mailboxes_.end()) {
          say(tag + " NO [TRYCREATE] no such mailbox\r\n");
          continue;
        }
        found->second.push_back(words.back());
        say(tag + " OK [APPENDUID 7 " + std::to_string(found->second.size()) + "] appended\r\n");
        continue;
      }
      say(tag + " OK done\r\n");
    }
  }

  mutable std::mutex mutex_;  // guards mailboxes_, received_ and the hostile answers
  Mailboxes mailboxes_;
  const std::set<std::string> listedQuoted_;
  std::string received_;
  std::map<std::size_t, std::string> bodyAnswers_;
  std::map<std::size_t, std::chrono::milliseconds> bodyTrickles_;
  std::string searchAnswer_;
  bool refuseSignIns_ = false;
  std::vector<std::string> refusedCommands_;
  char delimiter_ = '/';
  int listener_ = -1;
  std::uint16_t port_ = 0;
  std::thread thread_;  // last: it starts once the members above exist
};

}  // namespace vb::testing
