#include "SyncEngine/Unattended/MXLookup.h"

#include <ares.h>
#include <arpa/nameser.h>
#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <array>
#include <chrono>
#include <mutex>

namespace vb {

namespace {

// A DNS name holds at most 253 characters in text form.
constexpr std::size_t maximumDomainLength = 253;
// How long one wait for the resolver's sockets may last before the deadline is looked at again.
constexpr int pollSliceMilliseconds = 200;

constexpr std::array<std::string_view, 2> microsoftSuffixes{"mail.protection.outlook.com", "protection.outlook.com"};
constexpr std::array<std::string_view, 3> googleSuffixes{"google.com", "googlemail.com", "smtp.google.com"};

char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string normalizedName(std::string_view name) {
  std::string lower(name);
  std::transform(lower.begin(), lower.end(), lower.begin(), asciiLower);
  while (!lower.empty() && lower.back() == '.') lower.pop_back();
  return lower;
}

// On a label boundary: "notgoogle.com" is not under "google.com".
bool isUnder(std::string_view name, std::string_view suffix) {
  if (name == suffix) return true;
  return name.size() > suffix.size() && name.ends_with(suffix) && name[name.size() - suffix.size() - 1] == '.';
}

template <std::size_t N>
bool isUnderAny(std::string_view name, const std::array<std::string_view, N>& suffixes) {
  return std::any_of(suffixes.begin(), suffixes.end(), [&](std::string_view s) { return isUnder(name, s); });
}

struct Collector {
  std::vector<std::string> names;
  bool done = false;
};

void collectReply(void* arg, int status, int /*timeouts*/, unsigned char* answer, int length) {
  auto* collector = static_cast<Collector*>(arg);
  collector->done = true;
  if (status != ARES_SUCCESS || !answer || length <= 0) return;
  struct ares_mx_reply* records = nullptr;
  // c-ares follows the compression pointers of the reply and checks every length.
  if (ares_parse_mx_reply(answer, length, &records) != ARES_SUCCESS) return;
  for (auto* r = records; r; r = r->next) {
    if (!r->host) continue;
    std::string name = normalizedName(r->host);
    if (!name.empty()) collector->names.push_back(std::move(name));
  }
  ares_free_data(records);
}

void initializeLibraryOnce() {
  static std::once_flag once;
  std::call_once(once, [] { ares_library_init(ARES_LIB_INIT_ALL); });
}

}  // namespace

std::vector<std::string> MXLookup::exchangers(std::string_view domain, double timeout, const Options& options) {
  while (!domain.empty() && (domain.front() == ' ' || domain.front() == '\t')) domain.remove_prefix(1);
  while (!domain.empty() && (domain.back() == ' ' || domain.back() == '\t')) domain.remove_suffix(1);
  const std::string name = normalizedName(domain);
  if (name.find('.') == std::string::npos || name.front() == '.' || name.size() > maximumDomainLength) return {};
  for (char c : name)
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) return {};

  initializeLibraryOnce();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(std::max(timeout, 0.0));
  ares_options config{};
  config.timeout = std::max(1, static_cast<int>(std::min(timeout, 30.0) * 1000));
  config.tries = 2;
  ares_channel channel = nullptr;
  if (ares_init_options(&channel, &config, ARES_OPT_TIMEOUTMS | ARES_OPT_TRIES) != ARES_SUCCESS) return {};
  if (!options.servers.empty() && ares_set_servers_ports_csv(channel, options.servers.c_str()) != ARES_SUCCESS) {
    ares_destroy(channel);
    return {};
  }

  Collector collector;
  ares_query(channel, name.c_str(), ns_c_in, ns_t_mx, collectReply, &collector);
  while (!collector.done) {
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
    if (fds.empty()) break;
    const int wait = static_cast<int>(std::min<std::int64_t>(left.count(), pollSliceMilliseconds));
    const int ready = ::poll(fds.data(), fds.size(), wait);
    if (ready < 0 && errno != EINTR) break;
    for (const pollfd& p : fds) {
      const bool readable = p.revents & (POLLIN | POLLERR | POLLHUP);
      const bool writable = p.revents & POLLOUT;
      ares_process_fd(channel, readable ? p.fd : ARES_SOCKET_BAD, writable ? p.fd : ARES_SOCKET_BAD);
    }
    // Lets c-ares retry or give up on its own time-outs between replies.
    if (ready == 0) ares_process_fd(channel, ARES_SOCKET_BAD, ARES_SOCKET_BAD);
  }
  // Ends a query still waiting (its callback runs now, with ARES_EDESTRUCTION).
  ares_destroy(channel);
  return collector.names;
}

std::optional<MXLookup::Provider> MXLookup::provider(const std::vector<std::string>& exchangers) {
  for (const std::string& exchanger : exchangers) {
    const std::string name = normalizedName(exchanger);
    if (isUnderAny(name, microsoftSuffixes)) return Provider::microsoft;
    if (isUnderAny(name, googleSuffixes)) return Provider::google;
  }
  return std::nullopt;
}

std::optional<MXLookup::Provider> MXLookup::provider(std::string_view domain, double timeout, const Options& options) {
  return provider(exchangers(domain, timeout, options));
}

}  // namespace vb
