/*
 * Spawns a program directly by its path, gathers both of its output streams through one pipe and
 * turns success and failure alike into a ProgramResult. The order matters: the parent gives up its
 * write end, drains the pipe to its end and only then reaps the child, whose wait status decides
 * the number returned.
 */
#include "ArchiveStore/Schedule/ProgramRunner.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "Foundation/Unicode.h"

extern char** environ;

namespace vb {

namespace {

ProgramResult startFailure(const std::string& program, int error) {
  return {-1, "cannot start " + program + ": " + std::strerror(error)};
}

}  // namespace

ProgramResult ProcessRunner::run(const std::string& program, const std::vector<std::string>& arguments) {
  int pipeFDs[2];
  // Close-on-exec keeps the two original pipe ends out of the child; the copies made by dup2 onto
  // its output streams do not inherit the flag and survive.
  if (::pipe2(pipeFDs, O_CLOEXEC) != 0) return startFailure(program, errno);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, pipeFDs[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, pipeFDs[1], STDERR_FILENO);

  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  pid_t pid = 0;
  // posix_spawn returns its error number instead of setting errno, so that value is passed on.
  const int spawnError = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeFDs[1]);
  if (spawnError != 0) {
    ::close(pipeFDs[0]);
    return startFailure(program, spawnError);
  }

  // End of file arrives only once every write end is closed; had the parent kept its own open,
  // this loop would never finish.
  std::string output;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(pipeFDs[0], buffer, sizeof buffer);
    if (n > 0) {
      output.append(buffer, static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      break;
    }
  }
  ::close(pipeFDs[0]);

  int waitStatus = 0;
  while (::waitpid(pid, &waitStatus, 0) < 0) {
    if (errno != EINTR) return {-1, unicode::repairUTF8(output)};
  }
  // A child ended by a signal has no exit code and gives -1, with the output it wrote until then.
  const int status = WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : -1;
  return {status, unicode::repairUTF8(output)};
}

}  // namespace vb
