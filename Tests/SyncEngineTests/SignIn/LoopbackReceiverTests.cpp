/*
 * Talks to a LoopbackReceiver over real loopback sockets and checks both what the browser sees and
 * what the sign-in gets. In most tests a background task sits in wait() while the test thread
 * plays the browser, sends raw HTTP and reads the reply. The outcome of wait() is then compared
 * with the replies: a code, an error, "cancelled" or "timed out". Hooks and the expected state are
 * set before the wait starts, because another thread uses the receiver from then on. Tests that
 * need other options build their own receiver beside the fixture's.
 */
#include "SyncEngine/SignIn/LoopbackReceiver.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

#include "SignInTestSupport.h"

namespace vb {
namespace {

using namespace std::chrono_literals;
using testing::bodyOf;
using testing::converse;
using testing::getRequest;
using testing::statusLine;

// The language is fixed because the tests compare English page text. The 300 ms read time-out lets
// the half-sent request further down be dropped quickly.
LoopbackReceiver::Options englishQuick() {
  LoopbackReceiver::Options options;
  options.language = "en";
  options.readTimeout = 300ms;
  return options;
}

// The port is initialised from the receiver, so the receiver has to stay declared first.
class LoopbackReceiverTest : public ::testing::Test {
 protected:
  LoopbackReceiver receiver{englishQuick()};
  std::uint16_t port = receiver.port();

  // wait() blocks, so it runs on a thread of its own. The future from std::async also blocks in
  // its destructor, so a test has to end the wait by a redirect, a cancel or the time-out, given
  // in seconds, before it can finish.
  std::future<LoopbackReceiver::Received> waitInBackground(double timeout = 10) {
    return std::async(std::launch::async, [this, timeout] { return receiver.wait(timeout); });
  }
  std::string get(const std::string& target) { return converse(port, getRequest(port, target)); }
};

TEST_F(LoopbackReceiverTest, RedirectURINamesTheLoopbackPortWithoutPath) {
  EXPECT_EQ(receiver.redirectURI(), "http://127.0.0.1:" + std::to_string(port));
  EXPECT_NE(port, 0);
}

TEST_F(LoopbackReceiverTest, CodeRedirectIsDeliveredOnceAndStatusFollowsTheVerdict) {
  auto result = waitInBackground();
  // In the query a plus sign means a space and %2B means a plus, so "a+b%2Bc" arrives as "a b+c".
  // Of two code items the first one counts.
  std::string answer = get("/?code=a+b%2Bc&state=xyz&code=ignored");
  EXPECT_EQ(statusLine(answer), "HTTP/1.1 200 OK");
  EXPECT_NE(answer.find("Checking the mailbox"), std::string::npos);
  auto received = result.get();
  EXPECT_EQ(received.code, "a b+c");
  EXPECT_EQ(received.state, "xyz");
  EXPECT_FALSE(received.error);

  // rfind(prefix, 0) == 0 tests how the body starts. The closing brace is left out of the prefix,
  // so further JSON members may follow.
  EXPECT_EQ(bodyOf(get("/status?poll=1")).rfind(R"({"state":"checking","detail":"")", 0), 0u);
  receiver.report(LoopbackReceiver::Verdict::connected("12 mailboxes"));
  EXPECT_EQ(bodyOf(get("/status")).rfind(R"({"state":"connected","detail":"12 mailboxes")", 0), 0u);
  // A later verdict replaces an earlier one, even after "connected"; the page shows whatever was
  // reported last.
  receiver.report(LoopbackReceiver::Verdict::cannotFetch("IMAP is off"));
  EXPECT_EQ(bodyOf(get("/status")).rfind(R"({"state":"failed","detail":"IMAP is off")", 0), 0u);

  // A second code is answered, delivers nothing, and the receiver keeps serving.
  EXPECT_EQ(statusLine(get("/?code=second&state=xyz")), "HTTP/1.1 200 OK");
  EXPECT_EQ(statusLine(get("/logo.svg")), "HTTP/1.1 200 OK");
}

TEST_F(LoopbackReceiverTest, AnswersFollowTheRouteTable) {
  auto result = waitInBackground();
  // Unknown paths and a root request without code or error get an empty 204, while requests
  // without a usable request line get 400. Paths are compared with regard to case.
  struct Case {
    std::string request;
    std::string status;
  } cases[] = {
      {getRequest(port, "/favicon.ico"), "HTTP/1.1 204 No Content"},
      {getRequest(port, "/?unrelated=1"), "HTTP/1.1 204 No Content"},
      {getRequest(port, "/STATUS"), "HTTP/1.1 204 No Content"},  // not the status route
      {"GET\r\nHost: 127.0.0.1:" + std::to_string(port) + "\r\n\r\n", "HTTP/1.1 400 Bad Request"},
      {"\r\n\r\n", "HTTP/1.1 400 Bad Request"},
      {getRequest(port, "/logo.svg"), "HTTP/1.1 200 OK"},
  };
  for (const auto& c : cases) EXPECT_EQ(statusLine(converse(port, c.request)), c.status) << c.request;
  EXPECT_EQ(statusLine(converse(port, "", true)), "HTTP/1.1 400 Bad Request") << "empty read";
  // None of the requests above ended the wait, so the test has to. Without the cancel, get() would
  // block for the rest of the 10 seconds and give "timed out".
  receiver.cancel();
  EXPECT_EQ(result.get().error, "cancelled");
}

TEST_F(LoopbackReceiverTest, ContentLengthCountsBytes) {
  LoopbackReceiver::Options options = englishQuick();
  options.language = "fr";
  // The language is part of the options passed at construction, so French needs a second receiver.
  LoopbackReceiver french(options);
  auto result = std::async(std::launch::async, [&] { return french.wait(10); });
  std::string answer = converse(french.port(), getRequest(french.port(), "/?code=c"));
  std::string body = bodyOf(answer);
  // The accented letter takes two bytes in UTF-8. A Content-Length that counted characters would
  // be smaller than body.size() and the browser would cut the page short.
  EXPECT_NE(body.find("V\u00e9rification"), std::string::npos);
  EXPECT_NE(answer.find("Content-Length: " + std::to_string(body.size()) + "\r\n"), std::string::npos);
  EXPECT_NE(answer.find("Cache-Control: no-store\r\n"), std::string::npos);
  result.get();
}

TEST_F(LoopbackReceiverTest, ErrorWithRetryShowsTryAgainAndKeepsWaiting) {
  std::vector<LoopbackReceiver::Received> asked;
  // Returning a URL turns the refusal into a "Try again" page and keeps wait() running; the error
  // is handed to this hook instead of ending the sign-in.
  receiver.retry = [&](const LoopbackReceiver::Received& r) -> std::optional<std::string> {
    asked.push_back(r);
    return "https://idp.example/auth?a=1&b=2";
  };
  auto result = waitInBackground();
  std::string page = bodyOf(get("/?error=access_denied&error_description=The+user+declined&state=s"));
  EXPECT_NE(page.find("The user declined"), std::string::npos);
  // The & of the URL must appear as &amp; inside the HTML attribute, so "a=1&b=2" is expected as
  // "a=1&amp;b=2".
  EXPECT_NE(page.find(R"(href="https://idp.example/auth?a=1&amp;b=2">Try again)"), std::string::npos);
  EXPECT_NE(page.find(R"(href="/close")"), std::string::npos);
  ASSERT_EQ(asked.size(), 1u);
  // errorText() joins code and description with a dash. With no description it is the bare code,
  // as the next test shows.
  EXPECT_EQ(asked[0].errorText(), "access_denied \u2014 The user declined");

  // The sign-in is still waiting: the next redirect brings the code.
  get("/?code=after-retry&state=s");
  EXPECT_EQ(result.get().code, "after-retry");
}

TEST_F(LoopbackReceiverTest, ErrorWithoutRetryIsTheResultAndStopsListening) {
  auto result = waitInBackground();
  std::string page = bodyOf(get("/?error=server_error"));
  EXPECT_NE(page.find("server_error"), std::string::npos) << "the code is the detail";
  EXPECT_EQ(page.find("Try again"), std::string::npos);
  auto received = result.get();
  EXPECT_EQ(received.error, "server_error");
  EXPECT_EQ(received.errorText(), "server_error");
  // wait() may return slightly before the port is closed, hence the pause. An empty answer from
  // get() means that nobody replied.
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(get("/status"), "") << "still listening";
}

// Both routes end the wait as "cancelled", but /close answers with a page, while /focus answers
// 204 and also calls onFocusRequested.
TEST_F(LoopbackReceiverTest, CloseAndFocusEndServing) {
  auto result = waitInBackground();
  std::string answer = get("/close");
  EXPECT_NE(answer.find("Sign-in cancelled"), std::string::npos);
  EXPECT_EQ(result.get().error, "cancelled");

  LoopbackReceiver other(englishQuick());
  int focused = 0;
  other.onFocusRequested = [&] { ++focused; };
  auto waiting = std::async(std::launch::async, [&] { return other.wait(10); });
  EXPECT_EQ(statusLine(converse(other.port(), getRequest(other.port(), "/focus"))), "HTTP/1.1 204 No Content");
  EXPECT_EQ(waiting.get().error, "cancelled");
  // The counter is a plain int, so it is read only after get() has seen the wait end.
  EXPECT_EQ(focused, 1);
}

TEST_F(LoopbackReceiverTest, CancelAndTimeOutEndTheWait) {
  // A cancel that comes before wait() is not lost: the later call gives "cancelled" and not "timed
  // out".
  receiver.cancel();
  EXPECT_EQ(receiver.wait(10).error, "cancelled");

  LoopbackReceiver quiet(englishQuick());
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(quiet.wait(0.2).error, "timed out");
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
  EXPECT_EQ(converse(quiet.port(), getRequest(quiet.port(), "/status")), "") << "listening after the time-out";
}

TEST_F(LoopbackReceiverTest, RequestsNamingAnotherHostChangeNothing) {
  auto result = waitInBackground();
  const std::string p = std::to_string(port);
  for (const std::string& hostLines : {std::string("Host: localhost:") + p + "\r\n", std::string("Host: evil.example\r\n"),
                                       std::string(""), "Host: 127.0.0.1:" + p + "\r\nHost: evil.example\r\n"}) {
    std::string answer = converse(port, "GET /?code=stolen HTTP/1.1\r\n" + hostLines + "\r\n");
    EXPECT_EQ(statusLine(answer), "HTTP/1.1 421 Misdirected Request") << hostLines;
  }
  // The header name is matched without regard to case, and blanks around its value are ignored.
  EXPECT_EQ(statusLine(converse(port, "GET /?code=real HTTP/1.1\r\nhOsT:  127.0.0.1:" + p + " \r\n\r\n")),
            "HTTP/1.1 200 OK");
  // wait() returns the first code delivered, so "real" also proves that the four "stolen" ones
  // were dropped.
  EXPECT_EQ(result.get().code, "real");
}

TEST_F(LoopbackReceiverTest, RedirectsWithAnotherStateChangeNothing) {
  receiver.expectState("right");
  receiver.retry = [](const LoopbackReceiver::Received&) { return std::optional<std::string>(); };
  auto result = waitInBackground();
  EXPECT_EQ(statusLine(get("/?code=forged&state=wrong")), "HTTP/1.1 400 Bad Request");
  // A missing state counts as a wrong one, and the next line shows that error redirects are
  // checked just like codes.
  EXPECT_EQ(statusLine(get("/?code=forged")), "HTTP/1.1 400 Bad Request");
  EXPECT_EQ(statusLine(get("/?error=access_denied&state=wrong")), "HTTP/1.1 400 Bad Request");
  // %zz is not a valid percent escape, so the target cannot be decoded and the request is refused
  // before its code matters.
  EXPECT_EQ(statusLine(get("/bad%zz?code=x")), "HTTP/1.1 400 Bad Request") << "unreadable target";
  EXPECT_EQ(statusLine(get("/?code=good&state=right")), "HTTP/1.1 200 OK");
  EXPECT_EQ(result.get().code, "good");
}

TEST_F(LoopbackReceiverTest, SlowAndOversizedRequestsDoNotHoldUpTheSignIn) {
  auto result = waitInBackground();
  // A client that sends half a request and then nothing is dropped after the read
  // time-out, and the next one is served.
  auto slow = std::async(std::launch::async, [&] { return converse(port, "GET /?code=slow HTTP/1.1\r\n"); });
  // Gives the half-sent request time to arrive first, so that /status really has to be served
  // beside it or after it.
  std::this_thread::sleep_for(50ms);
  auto started = std::chrono::steady_clock::now();
  std::string next = get("/status");
  EXPECT_EQ(statusLine(next), "HTTP/1.1 200 OK");
  EXPECT_LT(std::chrono::steady_clock::now() - started, 3s);
  EXPECT_EQ(statusLine(slow.get()), "HTTP/1.1 408 Request Timeout");

  std::string huge = "GET /?code=" + std::string(40'000, 'x') + " HTTP/1.1\r\nHost: 127.0.0.1:" +
                     std::to_string(port) + "\r\n\r\n";
  EXPECT_EQ(statusLine(converse(port, huge)), "HTTP/1.1 431 Request Header Fields Too Large");

  // wait_for(0ms) only polls. A time-out here means that neither the slow nor the huge request has
  // ended the wait.
  EXPECT_EQ(result.wait_for(0ms), std::future_status::timeout) << "something was delivered";
  receiver.cancel();
  EXPECT_EQ(result.get().error, "cancelled");
}

// Other local programs can open connections and send nothing, or only the start of a
// request, on more connections than there are slots, and come back at once each time one
// is dropped; the browser's redirect is still served at once and gets its page, long
// before any of them times out.
TEST(LoopbackReceiverIdle, IdleAndPartialConnectionsDoNotHoldUpTheRedirect) {
  const struct {
    std::string sent;
    bool comesBack;
  } cases[] = {{"", false}, {"GET /", false}, {"GET /", true}, {"GET /?code=x HTTP/1.1\r\n", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE("the other connections send \"" + c.sent + "\"" + (c.comesBack ? " and come back" : ""));
    LoopbackReceiver::Options options = englishQuick();
    // Both time-outs are longer than the 30 second wait and the 10 second limit below, so a
    // receiver that freed its slots only by timing out would fail the test.
    options.readTimeout = 60s;
    options.idleTimeout = 60s;
    LoopbackReceiver receiver(options);
    auto result = std::async(std::launch::async, [&] { return receiver.wait(30); });
    // Gives an open socket that the caller must close, or -1 if connecting or sending failed. A
    // partial send counts as a failure.
    auto connectAndSend = [&] {
      int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
      sockaddr_in address{};
      address.sin_family = AF_INET;
      address.sin_port = htons(receiver.port());
      address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
          ::send(fd, c.sent.data(), c.sent.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(c.sent.size())) {
        ::close(fd);
        return -1;
      }
      return fd;
    };
    std::vector<int> others;
    std::atomic<bool> stop = false;
    std::vector<std::thread> returning;
    // Either 8 more sockets than there are slots are opened and held, or 100 threads keep
    // reconnecting.
    for (std::size_t i = 0; i < (c.comesBack ? 100 : options.maximumConnections + 8); ++i) {
      if (!c.comesBack) {
        others.push_back(connectAndSend());
        ASSERT_GE(others.back(), 0);
        continue;
      }
      returning.emplace_back([&] {
        while (!stop) {
          const int fd = connectAndSend();
          char byte;
          if (fd >= 0) ::recv(fd, &byte, 1, 0);  // until the receiver drops it
          ::close(fd);
        }
      });
    }
    std::this_thread::sleep_for(100ms);  // every one of them has been taken in
    const auto started = std::chrono::steady_clock::now();
    std::string answer = converse(receiver.port(), getRequest(receiver.port(), "/?code=real&state=s"));
    EXPECT_EQ(statusLine(answer), "HTTP/1.1 200 OK");
    EXPECT_LT(std::chrono::steady_clock::now() - started, 10s);
    EXPECT_EQ(result.get().code, "real");
    // The receiver goes on serving after the code. Setting stop does not wake a thread blocked in
    // recv, so the receiver is cancelled before the threads are joined.
    receiver.cancel();
    stop = true;
    for (std::thread& thread : returning) thread.join();
    for (int fd : others) ::close(fd);
  }
}

}  // namespace
}  // namespace vb
