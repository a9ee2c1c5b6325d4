// The scratch-folder helper that tests and benchmarks clean up with: sealed files inside go,
// files outside that a link inside points to keep their flag.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "Support/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;
using vb::testing::ScratchFolder;

// Sets or clears one inode flag; false where the file system or the user cannot.
bool setFlag(const fs::path& file, int flag, bool on) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  int flags = 0;
  bool done = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  flags = on ? (flags | flag) : (flags & ~flag);
  done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  if (fd >= 0) ::close(fd);
  return done;
}

bool hasFlag(const fs::path& file, int flag) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  int flags = 0;
  const bool read = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  if (fd >= 0) ::close(fd);
  return read && (flags & flag);
}

}  // namespace

TEST(ScratchFolder, IsPrivateAndGoesWithItsImmutableFilesButTouchesNothingOutside) {
  ScratchFolder outside;
  const fs::path foreign = outside.write("foreign.seal.json", "{}");
  fs::path inner;
  {
    ScratchFolder scratch("topic");
    inner = scratch.path();
    EXPECT_EQ(inner.filename().string().rfind("vellumbox-topic-", 0), 0u) << inner;
    struct stat st {};
    ASSERT_EQ(::stat(inner.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    const fs::path sealed = scratch.write("seals/00000001.seal.json", "{}");
    if (!setFlag(sealed, FS_IMMUTABLE_FL, true) || !setFlag(foreign, FS_IMMUTABLE_FL, true))
      GTEST_SKIP() << "the immutable flag cannot be set here (needs root and a file system that has it)";
    fs::create_symlink(foreign, scratch / "link-to-foreign");
    fs::create_directory_symlink(outside.path(), scratch / "link-to-outside");
  }
  EXPECT_FALSE(fs::exists(inner));
  EXPECT_TRUE(fs::exists(foreign));
  EXPECT_TRUE(hasFlag(foreign, FS_IMMUTABLE_FL));

  // A flag the helper leaves alone stops the removal, and the helper says so.
  const fs::path stuck = vb::testing::makePrivateFolder("vellumbox-stuck");
  std::ofstream(stuck / "journal.log") << "x";
  ASSERT_TRUE(setFlag(stuck / "journal.log", FS_APPEND_FL, true));
  const std::vector<std::string> problems = vb::testing::removeScratchTree(stuck);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find(stuck.string()), std::string::npos) << problems[0];
  setFlag(stuck / "journal.log", FS_APPEND_FL, false);
  EXPECT_TRUE(vb::testing::removeScratchTree(stuck).empty());
  EXPECT_FALSE(fs::exists(stuck));
}
