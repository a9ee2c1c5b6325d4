#include "MailFormats/Attachments/PdfText.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <vector>

#include "Foundation/FileIO.h"
#include "Foundation/Log.h"

namespace vb::PdfText {
namespace {

namespace fs = std::filesystem;
using fileio::FileDescriptor;

constexpr int exitOpened = 0;
constexpr const char* helperName = "vellumbox-pdftext";
constexpr const char* overrideVariable = "VELLUMBOX_PDFTEXT";
constexpr const char* logCategory = "import";

bool isExecutableFile(const fs::path& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// Without the reader, PDF attachments simply have no text; saying so once is enough.
void reportMissingOnce(const std::string& what) {
  static std::once_flag reported;
  std::call_once(reported, [&] { log::warning(logCategory, what + "; PDF attachments are stored without their text"); });
}

// Beside this executable (installed, or a tool in the build tree), in ../libexec/vellumbox
// beside it, then where this build put it. Looked up once: none of these move.
const std::optional<fs::path>& installedHelper() {
  static const std::optional<fs::path> found = []() -> std::optional<fs::path> {
    std::vector<fs::path> candidates;
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (!error) {
      candidates.push_back(self.parent_path() / helperName);
      candidates.push_back(self.parent_path().parent_path() / "libexec" / "vellumbox" / helperName);
    }
    candidates.emplace_back(VB_PDFTEXT_BUILD_PATH);
    for (const auto& candidate : candidates)
      if (isExecutableFile(candidate)) return candidate;
    return std::nullopt;
  }();
  return found;
}

// An explicit override wins and is not second-guessed: when it is wrong, nothing else is
// tried, so that a misconfiguration shows instead of another reader being used silently.
std::optional<fs::path> helperPath() {
  if (const char* override = std::getenv(overrideVariable)) {
    const fs::path path(override);
    if (path.is_absolute() && isExecutableFile(path)) return path;
    reportMissingOnce(std::string(overrideVariable) + " is not an absolute path to an executable file: " + override);
    return std::nullopt;
  }
  const auto& found = installedHelper();
  if (!found)
    reportMissingOnce(std::string(helperName) + " was found neither beside this program, nor in ../libexec/vellumbox, nor at " +
                      VB_PDFTEXT_BUILD_PATH);
  return found;
}

// The reader with the PDF's bytes on its standard input and its text on its standard
// output; it inherits no other descriptor (another thread's pipe kept open in it would
// keep that pipe from ending), its standard error goes nowhere, and it starts with no
// blocked or ignored signal, so that its CPU limit and a closed output end it.
struct Reader {
  pid_t pid = -1;
  FileDescriptor input;   // the parent's end of the reader's standard input
  FileDescriptor output;  // the parent's end of the reader's standard output
};

// In a process started with its standard descriptors closed, a new descriptor can be one
// of them, and moving one end onto 0 or 1 would then overwrite the other end.
int aboveStandardDescriptors(int fd) {
  if (fd > STDERR_FILENO) return fd;
  const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
  ::close(fd);
  return moved;
}

std::optional<Reader> startReader(const fs::path& helper, const Limits& limits) {
  // A socket, not a pipe, carries the input: sending with MSG_NOSIGNAL, a reader that
  // ends early cannot raise SIGPIPE in this process.
  int input[2], output[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, input) != 0) return std::nullopt;
  FileDescriptor parentInput(input[0]), childInput(aboveStandardDescriptors(input[1]));
  if (::pipe2(output, O_CLOEXEC) != 0) return std::nullopt;
  FileDescriptor parentOutput(output[0]), childOutput(aboveStandardDescriptors(output[1]));
  if (!childInput || !childOutput) return std::nullopt;

  const auto seconds = std::max<std::int64_t>(limits.timeLimit.count(), 0) / 1000 + 1;
  std::vector<std::string> arguments{helper.string(), std::to_string(limits.maximumTextBytes),
                                     std::to_string(seconds), std::to_string(limits.memoryLimitBytes)};
  std::vector<char*> argv;
  for (auto& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  if (::posix_spawn_file_actions_init(&actions) != 0) return std::nullopt;
  if (::posix_spawnattr_init(&attributes) != 0) {
    ::posix_spawn_file_actions_destroy(&actions);
    return std::nullopt;
  }
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  pid_t pid = -1;
  const bool prepared =
      ::posix_spawn_file_actions_adddup2(&actions, childInput.get(), STDIN_FILENO) == 0 &&
      ::posix_spawn_file_actions_adddup2(&actions, childOutput.get(), STDOUT_FILENO) == 0 &&
      ::posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0) == 0 &&
      ::posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1) == 0 &&
      ::posix_spawnattr_setsigmask(&attributes, &none) == 0 && ::posix_spawnattr_setsigdefault(&attributes, &all) == 0 &&
      ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF) == 0;
  const int spawned =
      prepared ? ::posix_spawn(&pid, helper.c_str(), &actions, &attributes, argv.data(), environ) : ENOMEM;
  ::posix_spawn_file_actions_destroy(&actions);
  ::posix_spawnattr_destroy(&attributes);
  if (spawned != 0) {
    reportMissingOnce("cannot start " + helper.string() + ": " + std::error_code(spawned, std::generic_category()).message());
    return std::nullopt;
  }
  return Reader{pid, std::move(parentInput), std::move(parentOutput)};
}

int millisecondsLeft(std::chrono::steady_clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  return left.count() < 0 ? 0 : static_cast<int>(std::min<std::int64_t>(left.count(), INT_MAX));
}

// Every PDF a reader can open holds the keyword of its objects, also one whose header or
// cross-reference table is lost and has to be rebuilt by scanning for them. Bytes without
// it (an attachment only named .pdf) are not worth starting a process for.
bool mayBePdf(ByteView bytes) { return bytes.find("obj") != ByteView::npos; }

}  // namespace

std::optional<std::string> extract(ByteView pdf, const Limits& limits) {
  if (pdf.size() > static_cast<std::size_t>(INT32_MAX) || !mayBePdf(pdf)) return std::nullopt;
  const auto helper = helperPath();
  if (!helper) return std::nullopt;
  const auto deadline = std::chrono::steady_clock::now() + limits.timeLimit;
  auto reader = startReader(*helper, limits);
  if (!reader) return std::nullopt;

  // The input goes in while the text comes out, both as far as each side allows, so that
  // neither waits on a full pipe of the other. The text is cut to its cap later; reading a
  // little beyond it is enough.
  const std::size_t enough = limits.maximumTextBytes + 65536;
  std::size_t sent = 0;
  if (pdf.empty()) reader->input.reset();
  std::string text;
  bool complete = false;
  char buffer[65536];
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd p[2]{{reader->output.get(), POLLIN, 0}, {reader->input.get(), POLLOUT, 0}};
    const int ready = ::poll(p, 2, millisecondsLeft(deadline));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;  // out of time
    if (p[1].revents != 0) {
      const ssize_t n =
          ::send(reader->input.get(), pdf.data() + sent, pdf.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
      if (n >= 0) sent += static_cast<std::size_t>(n);
      // Closing ends the reader's input; a reader that stopped reading says why in its exit.
      if (sent == pdf.size() || (n < 0 && errno != EINTR && errno != EAGAIN)) reader->input.reset();
    }
    if (p[0].revents == 0) continue;
    const ssize_t n = ::read(reader->output.get(), buffer, sizeof buffer);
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
  reader->input.reset();
  reader->output.reset();
  if (!complete || text.size() >= enough) ::kill(reader->pid, SIGKILL);
  int status = 0;
  while (::waitpid(reader->pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (text.size() >= enough) return text;
  if (!complete || !WIFEXITED(status) || WEXITSTATUS(status) != exitOpened) return std::nullopt;
  return text;
}

}  // namespace vb::PdfText
