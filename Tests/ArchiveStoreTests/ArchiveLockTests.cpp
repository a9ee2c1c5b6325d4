/*
 * Exercises a lock that admits one writer to an archive folder, and the record of its holder kept
 * in a file named lock inside that folder. The tests follow the record from acquisition to
 * release, then check refusal within one process and between forked processes. Where processes are
 * involved, a pipe orders the steps: the parent goes on only once the child has written to it. The
 * shared probe refusalText tries for a lock that is already held and hands back the text of the
 * error.
 */
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "ArchiveStore/Core/ArchiveError.h"
#include "ArchiveStore/Storage/ArchiveLock.h"
#include "MailCore/LocalHostName.h"
#include "Support/ScratchFolder.h"

namespace vb {
namespace {

using Folder = testing::ScratchFolder;
using testing::readText;
using testing::writeText;

const std::string refusedPrefix = "This archive is already open for writing.";
const std::string refusedSuffix = " Close it there, or open a read-only copy to look without changing anything.";

// Leaving the try block destroys a lock that was wrongly granted, so the probe never keeps one.
// The test is then marked as failed and an empty text goes back to the caller's comparison.
std::string refusalText(const std::filesystem::path& archive) {
  try {
    ArchiveLock second(archive);
  } catch (const ArchiveError& e) {
    EXPECT_EQ(e.kind(), ArchiveError::Kind::lockedByAnother);
    return e.message().text();
  }
  ADD_FAILURE() << "the second lock was granted";
  return {};
}

TEST(ArchiveLockTests, LockWritesTheHolderAndReleaseEmptiesTheFile) {
  Folder folder;
  auto file = folder.path() / "lock";
  {
    ArchiveLock lock(folder.path());
    EXPECT_FALSE(lock.unsupported());
    EXPECT_FALSE(lock.unsupportedReason());
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // The umask can only be read by setting it, so it is set to 0 and put back at once. With a
    // mask of 077 the expected mode is 0644 & ~077 = 0600.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(st.st_mode & 0777, 0644u & ~mask);
    std::string record = readText(file);
    EXPECT_EQ(record.find_first_of(" \n"), std::string::npos) << record;
    auto holder = ArchiveLock::readHolder(file);
    ASSERT_TRUE(holder);
    EXPECT_EQ(holder->processID, ::getpid());
    EXPECT_EQ(holder->hostName, LocalHostName::current());
    EXPECT_EQ(holder->userName, currentUserName());
    EXPECT_FALSE(holder->application.empty());
    EXPECT_LT(std::abs(holder->acquiredAt.secondsSince1970 - Date::now().secondsSince1970), 60);
  }
  // Release keeps the file and only empties it; an empty file reads as having no holder.
  EXPECT_TRUE(std::filesystem::exists(file));
  EXPECT_EQ(std::filesystem::file_size(file), 0u);
  EXPECT_FALSE(ArchiveLock::readHolder(file));
}

TEST(ArchiveLockTests, SecondLockInTheSameProcessIsRefusedWithTheHolder) {
  Folder folder;
  ArchiveLock first(folder.path());
  std::string before = readText(folder.path() / "lock");
  auto holder = ArchiveLock::readHolder(folder.path() / "lock");
  ASSERT_TRUE(holder);
  EXPECT_EQ(refusalText(folder.path()), refusedPrefix + " It is open in " + holder->description() + "." + refusedSuffix);
  // A refused attempt must leave the holder's record as it was.
  EXPECT_EQ(readText(folder.path() / "lock"), before);

  // Without a readable record the refusal carries no holder text.
  for (const char* content : {"", "{\"processID\":1}", "not json"}) {
    // The first lock is still held, so overwriting its record changes only the wording of the
    // refusal and not the refusal itself. The second sample is valid JSON but lacks the other
    // keys.
    writeText(folder.path() / "lock", content);
    EXPECT_EQ(refusalText(folder.path()), refusedPrefix + refusedSuffix) << content;
    EXPECT_EQ(readText(folder.path() / "lock"), content);
  }
}

TEST(ArchiveLockTests, AnotherProcessHoldsTheLockUntilItIsKilled) {
  Folder folder;
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(ready[0]);
    try {
      ArchiveLock lock(folder.path());
      // The byte goes out only after the lock's constructor has returned, so the parent's read
      // proves that the lock is held.
      char ok = 'k';
      if (::write(ready[1], &ok, 1) != 1) ::_exit(2);
      for (;;) ::pause();
    } catch (...) {
      ::_exit(1);
    }
  }
  ::close(ready[1]);
  char signal = 0;
  ASSERT_EQ(::read(ready[0], &signal, 1), 1);
  ::close(ready[0]);

  std::string text = refusalText(folder.path());
  EXPECT_NE(text.find("(process " + std::to_string(child) + ") on "), std::string::npos) << text;

  // A holder that dies without releasing leaves its record, yet blocks nobody.
  ::kill(child, SIGKILL);
  // Waiting for the child's end matters: until then the kernel may not have closed its
  // descriptors, and the new lock below could still be refused.
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_EQ(ArchiveLock::readHolder(folder.path() / "lock")->processID, child);
  ArchiveLock taken(folder.path());
  EXPECT_EQ(ArchiveLock::readHolder(folder.path() / "lock")->processID, ::getpid());
}

TEST(ArchiveLockTests, ChildProcessesDoNotInheritTheLock) {
  // A holder starts a helper program and then dies without releasing. The helper must
  // not keep the archive locked: the lock's descriptor is closed on exec.
  Folder folder;
  int report[2];
  ASSERT_EQ(::pipe(report), 0);
  pid_t holder = ::fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    ::close(report[0]);
    try {
      ArchiveLock lock(folder.path());
      // The fork gives the helper a copy of the lock's descriptor, which stays open until exec
      // closes it.
      pid_t helper = ::fork();
      if (helper == 0) {
        ::close(report[1]);
        ::execl("/bin/sleep", "sleep", "30", static_cast<char*>(nullptr));
        ::_exit(127);
      }
      // Wait until the helper runs the new program, then report it and die.
      for (int i = 0; i < 500; ++i) {
        std::error_code ec;
        // Before exec this link names the test program, afterwards the sleep binary. The loop
        // gives up after 500 rounds of 10 ms, about 5 seconds, and goes on regardless.
        auto exe = std::filesystem::read_symlink("/proc/" + std::to_string(helper) + "/exe", ec).string();
        if (exe.find("sleep") != std::string::npos) break;
        ::usleep(10000);
      }
      if (::write(report[1], &helper, sizeof helper) != sizeof helper) ::_exit(2);
      ::_exit(0);  // no release: the kernel drops what this process held
    } catch (...) {
      ::_exit(1);
    }
  }
  ::close(report[1]);
  pid_t helper = 0;
  ASSERT_EQ(::read(report[0], &helper, sizeof helper), static_cast<ssize_t>(sizeof helper));
  ::close(report[0]);
  int status = 0;
  ::waitpid(holder, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  // The outcome is kept in a flag so that the helper is killed whether or not the lock was
  // granted.
  bool granted = false;
  try {
    ArchiveLock again(folder.path());
    granted = true;
  } catch (const ArchiveError&) {
  }
  ::kill(helper, SIGKILL);  // the helper is not our child; it is reaped by init
  EXPECT_TRUE(granted);
}

TEST(ArchiveLockTests, MissingFolderIsLockUnavailable) {
  Folder folder;
  try {
    ArchiveLock lock(folder.path() / "absent");
    FAIL() << "locked a missing folder";
  } catch (const ArchiveError& e) {
    EXPECT_EQ(e.kind(), ArchiveError::Kind::lockUnavailable);
    EXPECT_EQ(e.message().text(), std::string("The archive could not be locked: ") + std::strerror(ENOENT) +
                                      ". Archives on network shares often cannot be locked reliably \u2014 keep the "
                                      "archive on a local disk.");
  }
}

TEST(ArchiveLockTests, HolderRecordForm) {
  // The time has a fraction of .9 but is written as 22:13:20, so fractions are cut off and not
  // rounded; the record read back therefore holds 1700000000.
  ArchiveLock::Holder h{4711, "studio", "clerk", Date{1700000000.9}, "Archiver"};
  EXPECT_EQ(h.description(), "Archiver (process 4711) on studio, as clerk");
  std::string json = h.jsonText();
  EXPECT_NE(json.find("\"acquiredAt\":\"2023-11-14T22:13:20Z\""), std::string::npos) << json;
  EXPECT_NE(json.find("\"processID\":4711"), std::string::npos) << json;
  auto back = ArchiveLock::Holder::fromJSONText(json);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->acquiredAt, Date{1700000000});
  EXPECT_EQ(back->description(), h.description());
  // One field of the wrong type, or a date that cannot be read, rejects the whole record.
  EXPECT_FALSE(ArchiveLock::Holder::fromJSONText(
      R"({"processID":"1","hostName":"h","userName":"u","acquiredAt":"2023-11-14T22:13:20Z","application":"a"})"));
  EXPECT_FALSE(ArchiveLock::Holder::fromJSONText(
      R"({"processID":1,"hostName":"h","userName":"u","acquiredAt":"yesterday","application":"a"})"));
}

}  // namespace
}  // namespace vb
