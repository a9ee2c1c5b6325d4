/*
 * Puts one DNS question to c-ares and drives its sockets with poll until a reply, a failure or the
 * caller's deadline. Each question has its own channel, so nothing but the one-time library set-up
 * is shared between calls. The reply handler runs synchronously inside the call, which is why
 * handlers may capture the caller's locals by reference. The TXT functions sit on top and turn the
 * raw reply into text.
 */
#include "SyncEngine/Unattended/DNSQuery.h"

#include <ares.h>
#include <arpa/nameser.h>
#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <vector>

#include "Foundation/Unicode.h"

namespace vb::DNSQuery {

namespace {

// How long one wait for the resolver's sockets may last before the deadline is looked at again.
constexpr int pollSliceMilliseconds = 200;

// Lives on the asking function's stack and is reached by c-ares through a bare pointer, so the
// channel must be destroyed before it goes out of scope.
struct Waiting {
  const ReplyHandler* reply;
  bool done = false;
  bool answered = false;
};

// Done is set for failures too, so that the wait ends at once; answered is set only for a
// successful, non-empty reply.
void receive(void* arg, int status, int /*timeouts*/, unsigned char* answer, int length) {
  auto* waiting = static_cast<Waiting*>(arg);
  waiting->done = true;
  if (status != ARES_SUCCESS || !answer || length <= 0) return;
  waiting->answered = true;
  (*waiting->reply)(answer, length);
}

void initializeLibraryOnce() {
  static std::once_flag once;
  std::call_once(once, [] { ares_library_init(ARES_LIB_INIT_ALL); });
}

}  // namespace

bool ask(const std::string& name, int type, double timeout, const std::string& servers, const ReplyHandler& reply) {
  initializeLibraryOnce();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(std::max(timeout, 0.0));
  ares_options config{};
  // The resolver's own time-out in milliseconds, kept between 1 and 30000: 2.5 s gives 2500, 60 s
  // gives 30000, and zero or a negative value gives 1.
  config.timeout = std::max(1, static_cast<int>(std::min(timeout, 30.0) * 1000));
  config.tries = 2;
  ares_channel channel = nullptr;
  if (ares_init_options(&channel, &config, ARES_OPT_TIMEOUTMS | ARES_OPT_TRIES) != ARES_SUCCESS) return false;
  if (!servers.empty() && ares_set_servers_ports_csv(channel, servers.c_str()) != ARES_SUCCESS) {
    ares_destroy(channel);
    return false;
  }

  Waiting waiting{&reply};
  ares_query(channel, name.c_str(), ns_c_in, type, receive, &waiting);
  while (!waiting.done) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    ares_socket_t sockets[ARES_GETSOCK_MAXNUM];
    const int bits = ares_getsock(channel, sockets, ARES_GETSOCK_MAXNUM);
    std::vector<pollfd> fds;
    for (int i = 0; i < ARES_GETSOCK_MAXNUM; ++i) {
      short events = 0;
      if (ARES_GETSOCK_READABLE(bits, i)) events |= POLLIN;
      if (ARES_GETSOCK_WRITABLE(bits, i)) events |= POLLOUT;
      if (events) fds.push_back({sockets[i], events, 0});
    }
    // With no socket to watch, poll could only sleep, so the wait ends here.
    if (fds.empty()) break;
    const int wait = static_cast<int>(std::min<std::int64_t>(left.count(), pollSliceMilliseconds));
    const int ready = ::poll(fds.data(), fds.size(), wait);
    if (ready < 0 && errno != EINTR) break;
    for (const pollfd& p : fds) {
      // Errors and hang-ups are passed on as readable, so that c-ares meets the failure itself
      // when it reads and can act on it.
      const bool readable = p.revents & (POLLIN | POLLERR | POLLHUP);
      const bool writable = p.revents & POLLOUT;
      ares_process_fd(channel, readable ? p.fd : ARES_SOCKET_BAD, writable ? p.fd : ARES_SOCKET_BAD);
    }
    // Lets c-ares retry or give up on its own time-outs between replies.
    if (ready == 0) ares_process_fd(channel, ARES_SOCKET_BAD, ARES_SOCKET_BAD);
  }
  // Ends a question still waiting (its callback runs now, with ARES_EDESTRUCTION).
  ares_destroy(channel);
  return waiting.answered;
}

std::optional<std::string> txt(const std::string& name, double timeout, const std::string& servers) {
  std::optional<std::string> text;
  ask(name, ns_t_txt, timeout, servers, [&](const unsigned char* answer, int length) { text = txtInReply(answer, length); });
  return text;
}

std::optional<std::string> txtInReply(const unsigned char* answer, int length) {
  struct ares_txt_ext* records = nullptr;
  // c-ares checks every length byte against the record's end.
  if (ares_parse_txt_reply_ext(answer, length, &records) != ARES_SUCCESS) return std::nullopt;
  if (records == nullptr) return std::nullopt;
  std::string joined;
  for (auto* piece = records; piece; piece = piece->next) {
    // The first piece also has record_start set, hence the exemption. Pieces "ab" and "cd" of one
    // record give "abcd"; a further piece that starts a record is left out.
    if (piece != records && piece->record_start) break;  // the next record
    // An empty character-string ends the text, as it ends a record's meaningful part.
    if (piece->length == 0) break;
    joined.append(reinterpret_cast<const char*>(piece->txt), piece->length);
  }
  ares_free_data(records);
  return unicode::repairUTF8(joined);
}

}  // namespace vb::DNSQuery
