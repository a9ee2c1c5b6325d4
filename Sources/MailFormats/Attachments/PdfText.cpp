#include "MailFormats/Attachments/PdfText.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <poppler/cpp/poppler-document.h>
#include <poppler/cpp/poppler-global.h>
#include <poppler/cpp/poppler-page.h>

namespace vb::PdfText {
namespace {

constexpr int resultFd = 3;
constexpr int exitOpened = 0;
constexpr int exitNotAPdf = 3;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool addressSpaceLimitWorks = false;  // the sanitizer's shadow memory needs terabytes
#else
constexpr bool addressSpaceLimitWorks = true;
#endif

void quiet(const std::string&, void*) {}

bool writeAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

[[noreturn]] void runChild(ByteView pdf, const Limits& limits) {
  const rlim_t cpuSeconds = static_cast<rlim_t>(limits.timeLimit.count() / 1000 + 1);
  rlimit cpu{cpuSeconds, cpuSeconds};
  ::setrlimit(RLIMIT_CPU, &cpu);
  if (addressSpaceLimitWorks) {
    rlimit memory{limits.memoryLimitBytes, limits.memoryLimitBytes};
    ::setrlimit(RLIMIT_AS, &memory);
  }
  poppler::set_debug_error_function(quiet, nullptr);
  std::unique_ptr<poppler::document> document(
      poppler::document::load_from_raw_data(pdf.data(), static_cast<int>(pdf.size())));
  if (!document || document->is_locked()) ::_exit(exitNotAPdf);
  std::size_t written = 0;
  const int pages = document->pages();
  for (int i = 0; i < pages && written < limits.maximumTextBytes; ++i) {
    std::unique_ptr<poppler::page> page(document->create_page(i));
    if (!page) continue;
    poppler::byte_array text = page->text().to_utf8();
    // The library ends every page with a form feed; a page without text adds nothing.
    while (!text.empty() && text.back() == '\f') text.pop_back();
    if (text.empty()) continue;
    text.push_back('\n');
    if (!writeAll(resultFd, text.data(), text.size())) ::_exit(1);
    written += text.size();
  }
  ::_exit(exitOpened);
}

int millisecondsLeft(std::chrono::steady_clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  return left.count() < 0 ? 0 : static_cast<int>(left.count());
}

}  // namespace

std::optional<std::string> extract(ByteView pdf, const Limits& limits) {
  if (pdf.size() > static_cast<std::size_t>(INT32_MAX)) return std::nullopt;
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return std::nullopt;
  const pid_t pid = ::fork();
  if (pid < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    return std::nullopt;
  }
  if (pid == 0) {
    // Keep only the result pipe: descriptors that other threads had open at the fork
    // would otherwise keep their pipes from ending.
    if (fds[1] != resultFd) ::dup2(fds[1], resultFd);
    ::close_range(resultFd + 1, ~0U, 0);
    runChild(pdf, limits);
  }
  ::close(fds[1]);

  // The text is cut to its cap later; reading a little beyond it is enough.
  const std::size_t enough = limits.maximumTextBytes + 65536;
  const auto deadline = std::chrono::steady_clock::now() + limits.timeLimit;
  std::string text;
  bool complete = false;
  char buffer[65536];
  for (;;) {
    pollfd p{fds[0], POLLIN, 0};
    const int ready = ::poll(&p, 1, millisecondsLeft(deadline));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;  // out of time
    const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      complete = n == 0;
      break;
    }
    text.append(buffer, static_cast<std::size_t>(n));
    if (text.size() >= enough) {
      complete = true;  // the rest would be cut anyway
      break;
    }
  }
  ::close(fds[0]);
  if (!complete || text.size() >= enough) ::kill(pid, SIGKILL);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (text.size() >= enough) return text;
  if (!complete || !WIFEXITED(status) || WEXITSTATUS(status) != exitOpened) return std::nullopt;
  return text;
}

}  // namespace vb::PdfText
