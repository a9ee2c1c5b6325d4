/*
 * Keeps a side file of tab-separated lines, which lets pack records be listed again without the
 * pack. The constructor removes a torn last line; appendMessage and appendBlob build a line and
 * pass it to appendLine, which cuts the file back if the write fails. read gathers chunks into
 * complete lines and has readLine turn them into entries, so the column order there must match the
 * two append methods. Copies of a writer share one descriptor, so closing one ends appends through
 * the others.
 */
#include "ArchiveStore/Storage/RecoveryIndex.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <vector>

#include "Foundation/Log.h"
#include "Foundation/StrictNumber.h"
#include "Foundation/Unicode.h"

namespace vb {
namespace fs = std::filesystem;

namespace {

[[noreturn]] void throwErrno(const std::string& what, const fs::path& path) {
  throw fileio::IOError::fromErrno(what + " " + path.string());
}

// Decimal with an optional "+" or "-"; nothing else, within range.
std::optional<std::int64_t> parseSigned(std::string_view text) {
  // "+5" gives 5. "+-5" is refused here, because once the plus is removed the rest would pass as
  // -5.
  if (!text.empty() && text[0] == '+') {
    text.remove_prefix(1);
    if (text.empty() || text[0] == '-') return std::nullopt;
  }
  return parseInteger<std::int64_t>(text);
}

std::string formatWholeSeconds(double seconds) {
  // An infinity or NaN becomes an empty column, the same as a message without a date.
  if (!std::isfinite(seconds)) return "";
  // "%.0f": rounded to the nearest whole second, halves to even.
  return formatFixed(seconds, 0);
}

// Gives at least one field, even for an empty line, so f[0] in readLine always exists. Empty
// columns are kept: "m", tab, tab, "x" gives three fields. The views point into line, which must
// outlive them.
std::vector<std::string_view> splitTabs(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t tab = line.find('\t', start);
    if (tab == std::string_view::npos) {
      fields.push_back(line.substr(start));
      return fields;
    }
    fields.push_back(line.substr(start, tab - start));
    start = tab + 1;
  }
}

}  // namespace

fs::path RecoveryIndex::indexPath(const fs::path& packPath) {
  fs::path p = packPath;
  p.replace_extension("idx");
  return p;
}

RecoveryIndex::RecoveryIndex(const fs::path& packPath) : path_(indexPath(packPath)) {
  // Opened for reading too, because the check below reads the tail. O_APPEND puts later writes at
  // the current end, so they follow directly after a cut.
  fileio::FileDescriptor fd(::open(path_.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, fileio::openFileMode));
  if (!fd) throwErrno("cannot open", path_);
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) throwErrno("cannot stat", path_);
  if (st.st_size > 0) {
    // Find the last LF; whatever follows it is a line cut short.
    char last = 0;
    if (::pread(fd.get(), &last, 1, st.st_size - 1) != 1) throwErrno("cannot read", path_);
    if (last != '\n') {
      // The length to keep, just past the last LF. 0 also means "not found yet", which is
      // unambiguous because a found LF gives at least 1; a file without any LF is emptied.
      off_t keep = 0;
      std::vector<char> buffer(64 * 1024);
      // Searches backwards in blocks of 64 KiB. For 100000 bytes it reads 34464 to 100000 first,
      // then 0 to 34464 if no LF turned up.
      for (off_t end = st.st_size; end > 0 && keep == 0;) {
        const off_t begin = end > static_cast<off_t>(buffer.size()) ? end - static_cast<off_t>(buffer.size()) : 0;
        const auto n = static_cast<std::size_t>(end - begin);
        if (::pread(fd.get(), buffer.data(), n, begin) != static_cast<ssize_t>(n))
          throwErrno("cannot read", path_);
        for (std::size_t i = n; i > 0; --i)
          if (buffer[i - 1] == '\n') {
            keep = begin + static_cast<off_t>(i);
            break;
          }
        end = begin;
      }
      if (::ftruncate(fd.get(), keep) != 0) throwErrno("cannot cut back", path_);
    }
  }
  handle_ = std::make_shared<fileio::FileDescriptor>(std::move(fd));
}

// Tab and LF separate fields and lines, so they must not stand raw inside a value. The backslash
// is doubled so that a literal backslash followed by "t" does not come back as a tab.
std::string RecoveryIndex::escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '\\') out += "\\\\";
    else if (c == '\t') out += "\\t";
    else if (c == '\n') out += "\\n";
    else out += c;
  }
  return out;
}

std::string RecoveryIndex::unescape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  bool pending = false;
  for (char c : text) {
    if (!pending) {
      if (c == '\\') pending = true;
      else out += c;
      continue;
    }
    // Any character other than t or n stands for itself, which also turns a doubled backslash into
    // one. A single backslash at the very end is dropped.
    out += c == 't' ? '\t' : c == 'n' ? '\n' : c;
    pending = false;
  }
  return out;
}

void RecoveryIndex::appendLine(const std::string& line) {
  // Also the case after close, or after a failed cut back below: the line is dropped without an
  // exception.
  if (!handle_ || !*handle_) return;
  const int fd = handle_->get();
  struct stat st {};
  // The size before the write is the point to cut back to. That holds only while nobody else
  // appends to the file during this call.
  if (::fstat(fd, &st) != 0) throwErrno("cannot stat", path_);
  std::string_view rest = line;
  while (!rest.empty()) {
    ssize_t k = ::write(fd, rest.data(), rest.size());
    if (k < 0 && errno == EINTR) continue;
    if (k <= 0) {
      // Saved first because ftruncate may overwrite errno; a write of 0 bytes sets none, so EIO
      // stands in. If the cut fails too, the descriptor is closed, so that no line can follow the
      // fragment.
      const int saved = k == 0 ? EIO : errno;
      // Never leave half a line for the next append to merge with.
      if (::ftruncate(fd, st.st_size) != 0) handle_->reset();
      errno = saved;
      throwErrno("cannot append to", path_);
    }
    rest.remove_prefix(static_cast<std::size_t>(k));
  }
}

void RecoveryIndex::appendMessage(std::int64_t offset, std::string_view hash,
                                  std::string_view folder, std::string_view account,
                                  std::optional<std::int64_t> uid, std::string_view flags,
                                  std::optional<Date> internalDate,
                                  std::string_view retentionClass,
                                  std::optional<std::int64_t> blockMember,
                                  std::optional<std::int64_t> messageID) {
  std::string line = "m\t";
  line += std::to_string(offset);
  line += '\t';
  // Written without escaping, so the hash must contain no tab or LF. The same holds for both
  // hashes in appendBlob.
  line += hash;
  line += '\t';
  line += escape(folder);
  line += '\t';
  line += escape(account);
  line += '\t';
  if (uid) line += std::to_string(*uid);
  line += '\t';
  line += escape(flags);
  line += '\t';
  if (internalDate) line += formatWholeSeconds(internalDate->secondsSince1970);
  line += '\t';
  line += escape(retentionClass);
  line += '\t';
  // The column is written even when empty, which keeps messageID at index 10 for readLine. Without
  // a messageID the line ends after ten fields.
  if (blockMember) line += std::to_string(*blockMember);
  if (messageID) {
    line += '\t';
    line += std::to_string(*messageID);
  }
  line += '\n';
  appendLine(line);
}

void RecoveryIndex::appendBlob(std::int64_t offset, std::string_view hash,
                               const std::optional<std::string>& contentHash,
                               std::int64_t encodedSize, const std::optional<std::string>& recipe) {
  std::string line = "b\t";
  line += std::to_string(offset);
  line += '\t';
  line += hash;
  line += '\t';
  // An absent value and an empty one both leave the column empty, and readLine gives both back as
  // absent. The recipe below behaves the same way.
  if (contentHash) line += *contentHash;
  line += '\t';
  line += std::to_string(encodedSize);
  line += '\t';
  if (recipe) line += escape(*recipe);
  line += '\n';
  appendLine(line);
}

void RecoveryIndex::synchronize() {
  if (handle_ && *handle_) ::fsync(handle_->get());
}

void RecoveryIndex::close() {
  // Closes the descriptor inside the shared object and keeps the pointer, so copies see it closed
  // while hasHandle stays true.
  if (handle_) handle_->reset();
}

namespace {

// skipped is an empty line, which is no damage; read counts only unreadable ones.
enum class LineReading { entry, skipped, unreadable };

// One complete line, without its line feed.
LineReading readLine(std::string_view raw, RecoveryIndex::Entry& e) {
  using Kind = RecoveryIndex::Kind;
  // The fields are views into this repaired copy, so it has to live until the entry has taken its
  // own strings.
  const std::string text = unicode::repairUTF8(raw);
  const std::vector<std::string_view> f = splitTabs(text);
  const std::optional<Kind> kind = RecoveryIndex::kindFromRaw(f[0]);
  // Asking for a third field here is also what makes reading f[2] below valid.
  const std::optional<std::int64_t> offset = f.size() > 2 ? parseSigned(f[1]) : std::nullopt;
  if (!kind || !offset) return text.empty() ? LineReading::skipped : LineReading::unreadable;
  e.kind = *kind;
  e.offset = *offset;
  e.hash = std::string(f[2]);
  if (*kind == Kind::message) {
    // Nine fields are enough: the block member and the message id are optional, and further
    // columns are ignored. A uid that does not parse is left absent and does not reject the line.
    if (f.size() < 9) return LineReading::unreadable;
    e.folder = RecoveryIndex::unescape(f[3]);
    e.account = RecoveryIndex::unescape(f[4]);
    e.uid = parseSigned(f[5]);
    e.flags = RecoveryIndex::unescape(f[6]);
    if (auto seconds = parseFiniteDouble(f[7])) e.internalDate = Date{*seconds};
    e.retentionClass = RecoveryIndex::unescape(f[8]);
    if (f.size() > 9) e.blockMember = parseSigned(f[9]);
    if (f.size() > 10) e.messageID = parseSigned(f[10]);
  } else {
    if (f.size() < 6) return LineReading::unreadable;
    if (!f[3].empty()) e.contentHash = std::string(f[3]);
    e.encodedSize = parseSigned(f[4]).value_or(0);
    if (!f[5].empty()) e.recipe = RecoveryIndex::unescape(f[5]);
  }
  return LineReading::entry;
}

}  // namespace

std::int64_t RecoveryIndex::read(const fs::path& packPath, const std::function<void(const Entry&)>& visit) {
  const fs::path path = indexPath(packPath);
  fileio::FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd) {
    if (errno != ENOENT) log::warning("archive", fileio::IOError::fromErrno("cannot open " + path.string()).what());
    return 0;
  }
  // Read a part at a time with plain reads, never mapped: a disk error then fails the read
  // instead of raising a bus error, and memory stays bounded by the longest line.
  constexpr std::size_t chunkSize = 1 << 20;
  std::int64_t unreadable = 0;
  Bytes pending;  // lines not yet complete
  std::int64_t at = 0;
  for (;;) {
    Bytes chunk;
    try {
      chunk = fileio::readAt(fd.get(), at, chunkSize, path.string());
    } catch (const fileio::IOError& e) {
      // Entries already visited stand; a partial line still in pending is dropped and not counted.
      log::warning("archive", std::string(e.what()) + "; the lines after byte " + std::to_string(at) + " are not read");
      return unreadable;
    }
    if (chunk.empty()) break;  // what is pending is a last line cut short
    at += static_cast<std::int64_t>(chunk.size());
    pending += chunk;
    std::size_t start = 0;
    for (std::size_t lf; (lf = pending.find('\n', start)) != Bytes::npos; start = lf + 1) {
      // A fresh entry for each line, so no optional value carries over from the line before. It
      // ends with this turn, so the visitor must copy what it wants to keep.
      Entry e;
      switch (readLine(std::string_view(pending).substr(start, lf - start), e)) {
        case LineReading::entry: visit(e); break;
        case LineReading::unreadable: ++unreadable; break;
        case LineReading::skipped: break;
      }
    }
    // Keeps the part after the last LF for the next chunk: of "ab", LF, "cd" the "cd" stays.
    // Erasing once per chunk avoids moving the buffer for every line.
    pending.erase(0, start);
  }
  return unreadable;
}

}  // namespace vb
