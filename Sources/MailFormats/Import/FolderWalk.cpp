#include "MailFormats/Import/FolderWalk.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <set>
#include <utility>
#include <vector>

#include "MailFormats/Import/ImportSupport.h"

namespace vb {

namespace fs = std::filesystem;

namespace {

// One folder being listed: its sorted names and the next one to look at.
struct Frame {
  fs::path path;
  std::string relative;
  std::vector<std::string> names;
  std::size_t next = 0;
};

}  // namespace

bool FolderWalk::run(const Visit& visit, const FolderError& folderError) const {
  std::error_code ec;
  const fs::path canonicalRoot = fs::canonical(root_, ec);
  if (ec) {
    if (folderError) folderError(root_, ec.value());
    return true;
  }
  std::set<std::pair<dev_t, ino_t>> entered;
  importsupport::FilesMet files;
  std::vector<Frame> stack;
  // Lists a folder not entered before and puts it on the stack.
  auto enter = [&](const fs::path& path, const std::string& relative) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0 || !entered.insert({status.st_dev, status.st_ino}).second) return;
    Frame frame{path, relative, {}, 0};
    if (int error = listNames(path, frame.names); error != 0 && folderError) folderError(path, error);
    if (!frame.names.empty()) stack.push_back(std::move(frame));
  };
  enter(root_, std::string());
  while (!stack.empty()) {
    Frame& frame = stack.back();
    if (frame.next == frame.names.size()) {
      stack.pop_back();
      continue;
    }
    const std::string& name = frame.names[frame.next++];
    if (skipHidden_ && name.front() == '.') continue;
    Item item;
    item.path = frame.path / name;
    item.relative = frame.relative.empty() ? name : frame.relative + "/" + name;
    item.name = name;
    struct stat status {};
    if (::lstat(item.path.c_str(), &status) != 0) continue;
    if (S_ISLNK(status.st_mode)) {
      // A link counts as what it points at, and only when that lies inside the root.
      if (!importsupport::resolvesInside(item.path, canonicalRoot) || ::stat(item.path.c_str(), &status) != 0)
        continue;
    }
    item.isDirectory = S_ISDIR(status.st_mode);
    item.isRegularFile = S_ISREG(status.st_mode);
    if (item.isRegularFile && hardLinks_ == HardLinks::firstName && !files.firstTime(status)) continue;
    if (!visit(item)) return false;
    if (item.isDirectory) enter(item.path, item.relative);  // `frame` may dangle from here on
  }
  return true;
}

int FolderWalk::listNames(const fs::path& folder, std::vector<std::string>& names) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return errno;
  errno = 0;
  while (dirent* entry = ::readdir(dir)) {
    std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(std::move(name));
  }
  const int error = errno;
  ::closedir(dir);
  std::sort(names.begin(), names.end());
  return error;
}

}  // namespace vb
