#include "Compliance/Journal/AuditJournal.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>

#include "Foundation/Log.h"
#include "MailCore/LocalHostName.h"

namespace vb {

namespace {

constexpr std::int64_t recentLineLimit = 200000;

// The journal's size and whether it ends with a complete line, as a backwards walk saw them.
struct BackwardsWalk {
  std::int64_t size = 0;
  bool endsWithNewline = true;
};

// Calls `body` with each non-empty line of the file from its end towards its start until it
// returns false, reading a chunk at a time: a walk over the newest entries reads only as much
// of a long journal as it looks at. A missing file is empty; nullopt when the file cannot be
// read or shrinks under the walk. Lines appended during the walk are not seen.
std::optional<BackwardsWalk> walkBackwards(const std::filesystem::path& path,
                                           const std::function<bool(std::string_view)>& body) {
  // The first read is small, as the newest line usually is; each further one doubles.
  constexpr std::size_t firstChunkSize = 4 * 1024;
  constexpr std::size_t largestChunkSize = 64 * 1024;
  BackwardsWalk walk;
  fileio::FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd) return errno == ENOENT ? std::optional(walk) : std::nullopt;
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return std::nullopt;
  walk.size = static_cast<std::int64_t>(st.st_size);

  // `unexamined` holds the bytes from `start` up to the lines already walked; its first
  // line is incomplete while `start` is above 0.
  Bytes unexamined;
  std::int64_t start = walk.size;
  bool stopped = false;
  std::size_t chunkSize = firstChunkSize;
  try {
    while (start > 0 && !stopped) {
      const auto chunk = static_cast<std::size_t>(std::min<std::int64_t>(start, static_cast<std::int64_t>(chunkSize)));
      chunkSize = std::min(chunkSize * 2, largestChunkSize);
      Bytes bytes = fileio::readAt(fd.get(), start - static_cast<std::int64_t>(chunk), chunk, path.string());
      if (bytes.size() != chunk) return std::nullopt;
      if (start == walk.size) walk.endsWithNewline = bytes.back() == '\n';
      start -= static_cast<std::int64_t>(chunk);
      unexamined.insert(0, bytes);

      std::string_view window(unexamined);
      std::size_t firstComplete = 0;
      if (start > 0) {
        const std::size_t newline = window.find('\n');
        if (newline == std::string_view::npos) continue;
        firstComplete = newline + 1;
      }
      // The complete lines of the window, newest first.
      std::size_t end = window.size();
      while (end > firstComplete && !stopped) {
        if (window[end - 1] == '\n') {
          --end;
          continue;
        }
        const std::size_t newline = window.rfind('\n', end - 1);
        const std::size_t lineStart = newline == std::string_view::npos ? 0 : newline + 1;
        stopped = !body(window.substr(lineStart, end - lineStart));
        end = lineStart;
      }
      unexamined.resize(firstComplete);
    }
  } catch (const std::exception&) {
    return std::nullopt;
  }
  return walk;
}

}  // namespace

const std::string AuditJournal::genesisHash(64, '0');

AuditJournal::JournalError AuditJournal::JournalError::notWritable() {
  return JournalError(Kind::notWritable,
                      LocalizedMessage("This archive is kept where nothing can be written, so nothing can be "
                                       "recorded in its journal"));
}

std::string AuditJournal::defaultActor() { return currentUserName() + "@" + LocalHostName::current(); }

AuditJournal::AuditJournal(std::filesystem::path path, ActorProvider actor, bool writable)
    : AuditJournal(std::move(path), std::move(actor), writable, [](int fd, int operation) {
        return ::flock(fd, operation);
      }) {}

AuditJournal::AuditJournal(std::filesystem::path path, ActorProvider actor, bool writable, LockFile lockFile)
    : path_(std::move(path)), actorProvider_(std::move(actor)), lockFile_(std::move(lockFile)) {
  if (!actorProvider_) actorProvider_ = [] { return defaultActor(); };
  if (writable) {
    std::error_code ec;
    auto folder = path_.parent_path();
    if (!folder.empty()) {
      std::filesystem::create_directories(folder, ec);
      if (ec) throw fileio::IOError("cannot create " + folder.string() + ": " + ec.message());
    }
    // The journal is created with mode 0600 from its first byte.
    int created = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (created >= 0) {
      ::close(created);
      // The new file's name must survive a crash as well as its first entries.
      try {
        fileio::fsyncDirectory(folder.empty() ? std::filesystem::path(".") : folder);
      } catch (const std::exception& e) {
        log::warning("journal", "the new journal's name may not survive a crash: " + std::string(e.what()));
      }
    }
  }
  // A journal that cannot be read opens as an empty chain for its readers; its first
  // append then finds the file longer than that and reads its end again.
  ScanResult s = scan(path_).value_or(ScanResult{genesisHash, 0, 0, true});
  head_ = s.head;
  count_ = s.count;
  knownLength_ = s.length;
  endsWithNewline_ = s.endsWithNewline;
  if (writable) {
    int fd = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0) throw fileio::IOError::fromErrno("cannot open the journal " + path_.string());
    fileio::FileDescriptor handle(fd);
    int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags | O_APPEND) != 0)
      throw fileio::IOError::fromErrno("cannot write the journal " + path_.string());
    handle_ = std::move(handle);
  }
}

AuditJournal::~AuditJournal() = default;

std::string AuditJournal::head() const {
  std::lock_guard guard(publishedMutex_);
  return head_;
}

std::int64_t AuditJournal::count() const {
  std::lock_guard guard(publishedMutex_);
  return count_;
}

void AuditJournal::setPublished(const std::string& head, std::int64_t count) {
  std::lock_guard guard(publishedMutex_);
  head_ = head;
  count_ = count;
}

std::optional<AuditJournal::ScanResult> AuditJournal::scan(const std::filesystem::path& path) {
  // Only the end of the file is read: the last readable entry is normally its last line,
  // so opening costs the same however long the archive's history is. Lines that do not
  // decode (a torn write, foreign text) make the walk read further back.
  ScanResult found{genesisHash, 0, 0, true};
  const auto walked = walkBackwards(path, [&](std::string_view line) {
    auto entry = AuditEntry::fromJSONLine(line);
    if (!entry) return true;
    found.head = entry->entryHash;
    found.count = entry->seq;
    return false;
  });
  if (!walked) return std::nullopt;
  found.length = walked->size;
  found.endsWithNewline = walked->endsWithNewline;
  return found;
}

AuditEntry AuditJournal::append(AuditAction action, std::optional<std::string> subject, AuditEntry::Details details,
                                std::optional<std::string> actor) {
  {
    std::lock_guard guard(lock_);
    if (held_) {
      AuditEntry provisional;
      provisional.timestamp = Date::now();
      provisional.action = action;
      provisional.actor = actor ? std::move(*actor) : actorProvider_();
      provisional.subject = subject;
      provisional.details = details;
      held_->push_back(HeldEntry{NewEntry{action, std::move(subject), std::move(details)}, provisional.actor});
      return provisional;
    }
  }
  std::vector<NewEntry> entries;
  entries.push_back(NewEntry{action, std::move(subject), std::move(details)});
  return std::move(appendGroup(std::move(entries), std::move(actor)).front());
}

void AuditJournal::appendAll(std::vector<NewEntry> entries) {
  if (entries.empty()) return;
  {
    std::lock_guard guard(lock_);
    if (held_) {
      const std::string actor = actorProvider_();
      for (NewEntry& entry : entries) held_->push_back(HeldEntry{std::move(entry), actor});
      return;
    }
  }
  appendGroup(std::move(entries), std::nullopt);
}

void AuditJournal::holdBack() {
  std::lock_guard guard(lock_);
  if (!held_) held_.emplace();
}

void AuditJournal::appendHeld() {
  std::vector<HeldEntry> held;
  {
    std::lock_guard guard(lock_);
    if (!held_) return;
    held = std::move(*held_);
    held_.reset();
  }
  // One group per run of entries under the same actor; most of the time that is one.
  for (std::size_t start = 0; start < held.size();) {
    std::size_t end = start;
    std::vector<NewEntry> run;
    while (end < held.size() && held[end].actor == held[start].actor) run.push_back(std::move(held[end++].entry));
    appendGroup(std::move(run), held[start].actor);
    start = end;
  }
}

std::size_t AuditJournal::heldCount() const {
  std::lock_guard guard(lock_);
  return held_ ? held_->size() : 0;
}

void AuditJournal::forgetHeldFrom(std::size_t from) {
  std::lock_guard guard(lock_);
  if (held_ && from < held_->size()) held_->erase(held_->begin() + static_cast<std::ptrdiff_t>(from), held_->end());
}

void AuditJournal::dropHeld() {
  std::lock_guard guard(lock_);
  held_.reset();
}

std::vector<AuditEntry> AuditJournal::appendGroup(std::vector<NewEntry> entries, std::optional<std::string> actor) {
  std::lock_guard guard(lock_);
  if (!handle_) throw JournalError::notWritable();
  int fd = handle_.get();

  bool fileLocked = false;
  for (;;) {
    if (lockFile_(fd, LOCK_EX) == 0) {
      fileLocked = true;
      break;
    }
    if (errno != EINTR) break;  // go ahead without the file lock
  }
  struct Unlock {
    AuditJournal* journal;
    int fd;
    bool locked;
    ~Unlock() {
      if (locked) journal->lockFile_(fd, LOCK_UN);
    }
  } unlock{this, fd, fileLocked};

  // Work on copies: nothing of the in-memory state changes unless the append succeeds.
  std::string head;
  std::int64_t count;
  {
    std::lock_guard published(publishedMutex_);
    head = head_;
    count = count_;
  }
  std::int64_t knownLength = knownLength_;
  bool endsWithNewline = endsWithNewline_;

  // The size the file had before this write, when known for certain.
  std::optional<std::int64_t> sizeBefore;
  struct stat st {};
  if (::fstat(fd, &st) == 0) {
    auto size = static_cast<std::int64_t>(st.st_size);
    if (size != knownLength) {
      // Continuing from the genesis value after a file whose end could not be read would
      // start a second chain inside it, which verification then shows as a break.
      std::optional<ScanResult> s = scan(path_);
      if (!s || (s->length == 0 && size > 0))
        throw fileio::IOError("cannot read the end of the journal " + path_.string() +
                              ", so nothing was appended to it");
      head = s->head;
      count = s->count;
      knownLength = s->length;
      endsWithNewline = s->endsWithNewline;
    }
    if (knownLength == size) sizeBefore = size;
  }

  const std::string groupActor = actor ? std::move(*actor) : actorProvider_();
  std::vector<AuditEntry> written;
  written.reserve(entries.size());
  Bytes bytes;
  // Grown once rather than copied at every doubling of a long group's lines.
  bytes.reserve(entries.size() * 1024);
  // A line torn by a crash is closed first, so the new entry never merges with it.
  if (!endsWithNewline) bytes.push_back('\n');
  for (NewEntry& next : entries) {
    AuditEntry& entry = written.emplace_back();
    entry.seq = count + static_cast<std::int64_t>(written.size());
    entry.timestamp = Date::now();
    entry.action = next.action;
    entry.actor = groupActor;
    entry.subject = std::move(next.subject);
    entry.details = std::move(next.details);
    entry.previousHash = written.size() > 1 ? written[written.size() - 2].entryHash : head;
    entry.entryHash = entry.computedHash();
    try {
      bytes += entry.jsonLine();
    } catch (const std::exception& e) {
      throw fileio::IOError(std::string("cannot encode a journal entry: ") + e.what());
    }
    bytes.push_back('\n');
  }

  try {
    fileio::writeAll(fd, bytes, "the journal " + path_.string());
  } catch (...) {
    // Holding the file lock, nobody else wrote since the size check: cut a partial
    // line back off so that it never reaches a reader. When that fails the fragment
    // stays; the next append sees the size change, rescans and starts a new line.
    if (fileLocked && sizeBefore && ::fstat(fd, &st) == 0 && static_cast<std::int64_t>(st.st_size) > *sizeBefore) {
      if (::ftruncate(fd, static_cast<off_t>(*sizeBefore)) != 0) {
      }
    }
    throw;
  }
  if (!deferSync_ && ::fsync(fd) != 0)
    throw fileio::IOError::fromErrno("cannot synchronise the journal " + path_.string());

  knownLength_ = knownLength + static_cast<std::int64_t>(bytes.size());
  endsWithNewline_ = true;
  setPublished(written.back().entryHash, written.back().seq);
  return written;
}

void AuditJournal::beginBatch() {
  std::lock_guard guard(lock_);
  deferSync_ = true;
}

void AuditJournal::endBatch() {
  int fd;
  {
    std::lock_guard guard(lock_);
    deferSync_ = false;
    fd = handle_.get();
  }
  if (fd < 0) return;
  if (::fsync(fd) != 0) throw fileio::IOError::fromErrno("cannot synchronise the journal " + path_.string());
}

void AuditJournal::synchronize() {
  int fd;
  {
    std::lock_guard guard(lock_);
    fd = handle_.get();
  }
  if (fd >= 0) ::fsync(fd);
}

std::optional<Bytes> AuditJournal::readWholeFile() const {
  try {
    return fileio::readFileIfExists(path_);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

void AuditJournal::forEachLine(const std::function<bool(std::string_view)>& body) const {
  auto data = readWholeFile();
  if (!data) return;
  std::string_view rest(*data);
  while (!rest.empty()) {
    std::size_t newline = rest.find('\n');
    std::string_view line = rest.substr(0, newline);
    rest = newline == std::string_view::npos ? std::string_view() : rest.substr(newline + 1);
    if (line.empty()) continue;
    if (!body(line)) return;
  }
}

namespace {

enum class ChainFault { none, sequenceGap, chainBreak, entryModified };

// Whether the entry continues a chain that verified up to the entry before it.
ChainFault chainFault(const AuditEntry& entry, std::int64_t expectedSeq, const std::string& expectedPrevious) {
  if (entry.seq != expectedSeq) return ChainFault::sequenceGap;
  if (entry.previousHash != expectedPrevious) return ChainFault::chainBreak;
  const Bytes payload = AuditEntry::canonicalPayload(entry.seq, entry.timestamp, entry.action, entry.actor,
                                                     entry.subject, entry.details, entry.previousHash);
  if (AuditEntry::entryHashFor(expectedPrevious, payload) != entry.entryHash) return ChainFault::entryModified;
  return ChainFault::none;
}

}  // namespace

std::optional<std::int64_t> AuditJournal::forEachEntryVerifying(
    const std::function<void(const AuditEntry&, bool chainHolds)>& body) const {
  return forEachEntryVerifyingAfter(Prefix{}, body)->brokenAt;
}

namespace {

// The line that ends with the line feed at `length - 1`, without it; nullopt when there is
// no line feed there or the file cannot be read. Read backwards a chunk at a time.
std::optional<std::string> lineEndingAt(int fd, std::int64_t length, const std::string& what) {
  constexpr std::int64_t largestChunkSize = 1024 * 1024;
  if (length <= 0 || fileio::readAt(fd, length - 1, 1, what) != "\n") return std::nullopt;
  std::string line;
  std::int64_t start = length - 1;
  std::int64_t chunkSize = 4 * 1024;
  while (start > 0) {
    const std::int64_t chunk = std::min(start, chunkSize);
    chunkSize = std::min(chunkSize * 2, largestChunkSize);
    Bytes bytes = fileio::readAt(fd, start - chunk, static_cast<std::size_t>(chunk), what);
    if (static_cast<std::int64_t>(bytes.size()) != chunk) return std::nullopt;
    start -= chunk;
    if (const std::size_t newline = bytes.rfind('\n'); newline != Bytes::npos) {
      line.insert(0, bytes, newline + 1);
      break;
    }
    line.insert(0, bytes);
  }
  return line;
}

}  // namespace

std::optional<AuditJournal::VerifyingRead> AuditJournal::forEachEntryVerifyingAfter(
    const Prefix& from, const std::function<void(const AuditEntry&, bool chainHolds)>& body) const {
  VerifyingRead read;
  Bytes data;
  try {
    fileio::FileDescriptor fd(::open(path_.c_str(), O_RDONLY | O_CLOEXEC));
    // A journal that cannot be read holds no entries, as the whole reading finds it.
    if (!fd) return from.length == 0 ? std::optional(read) : std::nullopt;
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return from.length == 0 ? std::optional(read) : std::nullopt;
    const auto size = static_cast<std::int64_t>(st.st_size);
    if (size < from.length) return std::nullopt;
    if (from.length > 0) {
      const std::optional<std::string> line = lineEndingAt(fd.get(), from.length, path_.string());
      const std::optional<AuditEntry> entry = line ? AuditEntry::fromJSONLine(*line) : std::nullopt;
      if (!entry || entry->seq != from.end.seq || entry->entryHash != from.end.hash) return std::nullopt;
      // The bytes a verified reading hashed are as good as hashing them again, and spare a
      // fresh process loading the crypto library when nothing was added since.
      if (from.endLine.empty() ? entry->computedHash() != from.end.hash : *line != from.endLine)
        return std::nullopt;
    }
    data = fileio::readAt(fd.get(), from.length, static_cast<std::size_t>(size - from.length), path_.string());
    if (static_cast<std::int64_t>(data.size()) != size - from.length)
      return from.length == 0 ? std::optional(read) : std::nullopt;
  } catch (const std::exception&) {
    return from.length == 0 ? std::optional(read) : std::nullopt;
  }

  std::int64_t expectedSeq = from.end.seq + 1;
  std::string expectedPrevious = from.length == 0 ? genesisHash : from.end.hash;
  std::string_view lastLine;
  std::string_view rest(data);
  while (!rest.empty()) {
    const std::size_t newline = rest.find('\n');
    const std::string_view line = rest.substr(0, newline);
    rest = newline == std::string_view::npos ? std::string_view() : rest.substr(newline + 1);
    if (line.empty()) continue;
    lastLine = line;
    const std::optional<AuditEntry> entry = AuditEntry::fromJSONLine(line);
    if (!entry) {
      if (!read.brokenAt) read.brokenAt = expectedSeq;
      continue;
    }
    if (!read.brokenAt && chainFault(*entry, expectedSeq, expectedPrevious) != ChainFault::none)
      read.brokenAt = expectedSeq;
    if (!read.brokenAt) {
      expectedPrevious = entry->entryHash;
      ++expectedSeq;
    }
    body(*entry, !read.brokenAt);
  }
  if (!read.brokenAt && (data.empty() || data.back() == '\n'))
    read.verified = data.empty() ? from
                                 : Prefix{from.length + static_cast<std::int64_t>(data.size()),
                                          {expectedSeq - 1, expectedPrevious},
                                          std::string(lastLine)};
  return read;
}

AuditJournal::VerificationResult AuditJournal::verify() const {
  VerificationResult result;
  auto data = readWholeFile();
  if (!data) {
    result.ok = false;
    result.kind = VerificationResult::Kind::missingOrUnreadable;
    result.message = "Journal missing or unreadable";
    result.head = genesisHash;
    result.finding = Finding::verbatim(result.message);
    return result;
  }
  std::int64_t verified = 0;
  std::int64_t expectedSeq = 1;
  std::string expectedPrevious = genesisHash;
  bool failed = false;

  forEachLine([&](std::string_view line) {
    auto entry = AuditEntry::fromJSONLine(line);
    if (!entry) {
      result.kind = VerificationResult::Kind::malformed;
      result.firstBadSeq = expectedSeq;
      result.finding = Finding::chainMalformed(expectedSeq);
    } else if (const ChainFault fault = chainFault(*entry, expectedSeq, expectedPrevious);
               fault == ChainFault::sequenceGap) {
      result.kind = VerificationResult::Kind::sequenceGap;
      result.firstBadSeq = entry->seq;
      result.expectedSeq = expectedSeq;
      result.foundSeq = entry->seq;
      result.finding = Finding::chainSequenceGap(expectedSeq, entry->seq);
    } else if (fault == ChainFault::chainBreak) {
      result.kind = VerificationResult::Kind::chainBreak;
      result.firstBadSeq = entry->seq;
      result.finding = Finding::chainBreak(entry->seq);
    } else if (fault == ChainFault::entryModified) {
      result.kind = VerificationResult::Kind::entryModified;
      result.firstBadSeq = entry->seq;
      result.finding = Finding::chainEntryModified(entry->seq);
    } else {
      expectedPrevious = entry->entryHash;
      ++expectedSeq;
      ++verified;
      return true;
    }
    failed = true;
    return false;
  });

  result.entriesChecked = verified;
  result.head = expectedPrevious;
  if (failed) {
    result.ok = false;
    result.message = result.finding->english();
    return result;
  }
  result.ok = true;
  result.kind = VerificationResult::Kind::intact;
  result.finding = Finding::chainIntact(verified);
  result.message = result.finding->english();
  return result;
}

std::vector<AuditEntry> AuditJournal::recent(std::int64_t limit, std::optional<AuditAction> matching) const {
  return recent(limit, [&](const AuditEntry& entry) { return !matching || entry.action == *matching; });
}

std::vector<AuditEntry> AuditJournal::recent(std::int64_t limit,
                                             const std::function<bool(const AuditEntry&)>& admits) const {
  std::vector<AuditEntry> kept;
  if (limit <= 0) return kept;
  std::int64_t examined = 0;
  const auto walked = walkBackwards(path_, [&](std::string_view line) {
    ++examined;
    auto entry = AuditEntry::fromJSONLine(line);
    if (entry && admits(*entry)) kept.push_back(std::move(*entry));
    return static_cast<std::int64_t>(kept.size()) < limit && examined < recentLineLimit;
  });
  // An unreadable journal lists nothing rather than part of its end.
  if (!walked) kept.clear();
  return kept;
}

void AuditJournal::forEachEntry(const std::function<bool(const AuditEntry&)>& body) const {
  forEachLine([&](std::string_view line) {
    auto entry = AuditEntry::fromJSONLine(line);
    if (!entry) return true;
    return body(*entry);
  });
}

JournalPosition AuditJournal::position() const {
  std::lock_guard guard(publishedMutex_);
  return {count_, count_ == 0 ? std::string() : head_};
}

namespace {

// The top-level "seq" of a compact entry line without decoding it: the last "seq" key
// followed by a number (a detail named "seq" has a text value, and the members after
// "seq" hold no unescaped quote).
std::optional<std::int64_t> lineSeq(std::string_view line) {
  const std::size_t at = line.rfind("\"seq\":");
  if (at == std::string_view::npos) return std::nullopt;
  std::int64_t seq = 0;
  const char* begin = line.data() + at + 6;
  const auto [end, error] = std::from_chars(begin, line.data() + line.size(), seq);
  if (error != std::errc() || end == begin) return std::nullopt;
  return seq;
}

}  // namespace

bool AuditJournal::forEachEntryAfter(const JournalPosition& after, const std::vector<AuditAction>& actions,
                                     const std::function<void(const AuditEntry&)>& body) const {
  std::vector<std::string> markers;
  for (AuditAction action : actions) markers.push_back("\"action\":\"" + std::string(rawValue(action)) + "\"");
  std::vector<AuditEntry> found;  // newest first
  bool reached = after.seq == 0;
  const auto walked = walkBackwards(path_, [&](std::string_view line) {
    const std::optional<std::int64_t> seq = lineSeq(line);
    if (!seq) return true;  // not an entry
    if (*seq <= after.seq) {
      const std::optional<AuditEntry> entry = *seq == after.seq ? AuditEntry::fromJSONLine(line) : std::nullopt;
      reached = entry && entry->entryHash == after.hash;
      return false;
    }
    if (std::none_of(markers.begin(), markers.end(), [&](const std::string& m) { return line.find(m) != line.npos; }))
      return true;
    if (std::optional<AuditEntry> entry = AuditEntry::fromJSONLine(line);
        entry && std::find(actions.begin(), actions.end(), entry->action) != actions.end())
      found.push_back(std::move(*entry));
    return true;
  });
  if (!walked || !reached) return false;
  for (auto it = found.rbegin(); it != found.rend(); ++it) body(*it);
  return true;
}

std::vector<AuditEntry> AuditJournal::allEntries(std::int64_t limit) const {
  std::vector<AuditEntry> entries;
  forEachEntry([&](const AuditEntry& entry) {
    entries.push_back(entry);
    return static_cast<std::int64_t>(entries.size()) < limit;
  });
  return entries;
}

}  // namespace vb
