#include "Foundation/HelperProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <set>
#include <system_error>

#include "Foundation/FileIO.h"
#include "Foundation/Log.h"
#include "Foundation/StrictNumber.h"

namespace vb::helperprocess {
namespace {

namespace fs = std::filesystem;
using fileio::FileDescriptor;

bool isExecutableFile(const fs::path& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// Without the program its inputs simply go unread; saying so once is enough.
void reportMissingOnce(const Program& program, const std::string& what) {
  static std::mutex reportedMutex;
  static std::set<std::string> reported;
  const std::lock_guard lock(reportedMutex);
  if (reported.insert(program.name).second) log::warning(program.logCategory, what + "; " + program.withoutIt);
}

// Beside this executable (installed, or a tool in the build tree), in ../libexec/vellumbox
// beside it, then where this build put it.
std::optional<fs::path> installed(const Program& program) {
  std::vector<fs::path> candidates;
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  if (!error) {
    candidates.push_back(self.parent_path() / program.name);
    candidates.push_back(self.parent_path().parent_path() / "libexec" / "vellumbox" / program.name);
  }
  candidates.emplace_back(program.buildPath);
  for (const auto& candidate : candidates)
    if (isExecutableFile(candidate)) return candidate;
  return std::nullopt;
}

struct Started {
  pid_t pid = -1;
  FileDescriptor input;   // the parent's end of the program's standard input
  FileDescriptor output;  // the parent's end of the program's standard output
};

// In a process started with its standard descriptors closed, a new descriptor can be one
// of them, and moving one end onto 0 or 1 would then overwrite the other end.
int aboveStandardDescriptors(int fd) {
  if (fd > STDERR_FILENO) return fd;
  const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
  ::close(fd);
  return moved;
}

// Another thread's pipe kept open in the program would keep that pipe from ending, and a
// blocked signal would keep its CPU limit or a closed output from ending it.
std::optional<Started> start(const Program& named, const fs::path& program, const std::vector<std::string>& arguments) {
  // A socket, not a pipe, carries the input: sending with MSG_NOSIGNAL, a program that
  // ends early cannot raise SIGPIPE in this process.
  int input[2], output[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, input) != 0) return std::nullopt;
  FileDescriptor parentInput(input[0]), childInput(aboveStandardDescriptors(input[1]));
  if (::pipe2(output, O_CLOEXEC) != 0) return std::nullopt;
  FileDescriptor parentOutput(output[0]), childOutput(aboveStandardDescriptors(output[1]));
  if (!childInput || !childOutput) return std::nullopt;

  std::vector<std::string> words{program.string()};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (auto& word : words) argv.push_back(word.data());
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
      prepared ? ::posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ) : ENOMEM;
  ::posix_spawn_file_actions_destroy(&actions);
  ::posix_spawnattr_destroy(&attributes);
  if (spawned != 0) {
    reportMissingOnce(named, "cannot start " + program.string() + ": " +
                                 std::error_code(spawned, std::generic_category()).message());
    return std::nullopt;
  }
  return Started{pid, std::move(parentInput), std::move(parentOutput)};
}

int millisecondsLeft(std::chrono::steady_clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  return left.count() < 0 ? 0 : static_cast<int>(std::min<std::int64_t>(left.count(), INT_MAX));
}

// An explicit override wins and is not second-guessed: when it is wrong, nothing else is
// tried, so that a misconfiguration shows instead of another program being used silently.
std::optional<fs::path> locate(const Program& program) {
  if (const char* override = std::getenv(program.overrideVariable.c_str())) {
    const fs::path path(override);
    if (path.is_absolute() && isExecutableFile(path)) return path;
    reportMissingOnce(program, program.overrideVariable + " is not an absolute path to an executable file: " + override);
    return std::nullopt;
  }
  auto found = installed(program);
  if (!found)
    reportMissingOnce(program, program.name + " was found neither beside this program, nor in ../libexec/vellumbox, nor at " +
                                   program.buildPath);
  return found;
}

}  // namespace

std::optional<Finished> run(const Program& program, const std::vector<std::string>& arguments, ByteView input,
                            std::chrono::milliseconds timeLimit, std::size_t enoughOutput) {
  const auto path = locate(program);
  if (!path) return std::nullopt;
  const auto deadline = std::chrono::steady_clock::now() + timeLimit;
  auto started = start(program, *path, arguments);
  if (!started) return std::nullopt;

  // The input goes in while the output comes out, both as far as each side allows, so
  // that neither waits on a full pipe of the other.
  Finished finished;
  std::size_t sent = 0;
  if (input.empty()) started->input.reset();
  char buffer[65536];
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd p[2]{{started->output.get(), POLLIN, 0}, {started->input.get(), POLLOUT, 0}};
    const int ready = ::poll(p, 2, millisecondsLeft(deadline));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;  // out of time
    if (p[1].revents != 0) {
      const ssize_t n =
          ::send(started->input.get(), input.data() + sent, input.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
      if (n >= 0) sent += static_cast<std::size_t>(n);
      // Closing ends the program's input; one that stopped reading says why in its exit.
      if (sent == input.size() || (n < 0 && errno != EINTR && errno != EAGAIN)) started->input.reset();
    }
    if (p[0].revents == 0) continue;
    const ssize_t n = ::read(started->output.get(), buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      finished.outputEnded = n == 0;
      break;
    }
    finished.output.append(buffer, static_cast<std::size_t>(n));
    if (finished.output.size() >= enoughOutput) {
      finished.outputEnded = true;
      break;
    }
  }
  started->input.reset();
  started->output.reset();
  const bool enough = finished.output.size() >= enoughOutput;
  if (!finished.outputEnded || enough) ::kill(started->pid, SIGKILL);
  int status = 0;
  while (::waitpid(started->pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (!enough && WIFEXITED(status)) finished.exitStatus = WEXITSTATUS(status);
  return finished;
}

namespace inside {

bool lowerLimit(int resource, std::uint64_t value) {
  rlimit current{};
  if (::getrlimit(resource, &current) != 0) return false;
  const rlim_t wanted = value < current.rlim_max ? static_cast<rlim_t>(value) : current.rlim_max;
  rlimit lowered{wanted, wanted};
  return ::setrlimit(resource, &lowered) == 0;
}

// g++ names AddressSanitizer with a macro; clang 14 only answers __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define VB_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VB_ADDRESS_SANITIZER 1
#endif
#endif
bool addressSpaceLimitWorks() {
#if defined(VB_ADDRESS_SANITIZER)
  return false;
#else
  return true;
#endif
}

bool readAll(int fd, std::string& out) {
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    if (out.size() + static_cast<std::size_t>(n) > static_cast<std::size_t>(INT_MAX)) return false;
    out.append(buffer, static_cast<std::size_t>(n));
  }
}

bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

std::optional<std::uint64_t> count(std::string_view text) { return parseInteger<std::uint64_t>(text); }

}  // namespace inside

}  // namespace vb::helperprocess
