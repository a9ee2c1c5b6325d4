#include "MailFormats/Import/MboxReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <memory>

#include "MailCore/DateParser.h"
#include "Foundation/FileIO.h"
#include "Foundation/StrictNumber.h"
#include "Foundation/WorkMeter.h"
#include "MailFormats/Import/ImportSupport.h"

namespace vb {

namespace {

namespace fs = std::filesystem;
using importsupport::headerField;
using importsupport::splitHeader;
using importsupport::trimmed;

constexpr std::size_t chunkSize = 1 << 20;

void removeAll(std::string& text, std::string_view what) {
  std::size_t pos;
  while ((pos = text.find(what)) != std::string::npos) text.erase(pos, what.size());
}

// Reads a file front to back in fixed chunks and hands out whole lines (through their LF,
// or to the end of the file for a last line without one) appended to a caller's buffer.
class ChunkedLineReader {
 public:
  ChunkedLineReader(const fs::path& path) : path_(path) {
    fd_.reset(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (!fd_) throw ImportError::unreadable(path.string());
    struct stat status {};
    if (::fstat(fd_.get(), &status) != 0 || !S_ISREG(status.st_mode)) throw ImportError::unreadable(path.string());
    ::posix_fadvise(fd_.get(), 0, 0, POSIX_FADV_SEQUENTIAL);
    buffer_ = std::make_unique<char[]>(chunkSize);
    size_ = static_cast<std::uint64_t>(status.st_size);
  }

  // File offset of the next byte to be handed out.
  std::uint64_t offset() const { return offset_; }
  std::uint64_t size() const { return size_; }

  // Up to `length` bytes from `at` on, without moving the reading position.
  Bytes peek(std::uint64_t at, std::size_t length) const {
    if (at >= size_) return {};
    try {
      return fileio::readAt(fd_.get(), static_cast<std::int64_t>(at), length, path_.string());
    } catch (const fileio::IOError&) {
      throw ImportError::unreadable(path_.string());
    }
  }

  // Appends the next `count` bytes, fewer only at the end of the file.
  void appendBytes(Bytes& out, std::uint64_t count) {
    while (count > 0) {
      if (pos_ == length_ && !refill()) return;
      const std::size_t take = static_cast<std::size_t>(std::min<std::uint64_t>(count, length_ - pos_));
      out.append(buffer_.get() + pos_, take);
      pos_ += take;
      offset_ += take;
      count -= take;
    }
  }

  // Reads past the next `count` bytes without keeping them, fewer only at the end of the file.
  void skipBytes(std::uint64_t count) {
    while (count > 0) {
      if (pos_ == length_ && !refill()) return;
      const std::size_t take = static_cast<std::size_t>(std::min<std::uint64_t>(count, length_ - pos_));
      pos_ += take;
      offset_ += take;
      count -= take;
    }
  }

  // Appends the next line to `out`, at most `keep` of its bytes and then its LF, reading
  // past the rest: a line longer than any message is never held. `length` is what the
  // line comes to in the file. False at the end of the file (nothing appended).
  bool appendLine(Bytes& out, std::uint64_t keep, std::uint64_t& length) {
    bool any = false;
    length = 0;
    while (true) {
      if (pos_ == length_ && !refill()) return any;
      const char* start = buffer_.get() + pos_;
      std::size_t available = length_ - pos_;
      const void* lf = std::memchr(start, '\n', available);
      std::size_t take = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - start) + 1 : available;
      const std::size_t kept = static_cast<std::size_t>(std::min<std::uint64_t>(take, keep > length ? keep - length : 0));
      out.append(start, kept);
      if (lf && kept < take) out.push_back('\n');
      length += take;
      pos_ += take;
      offset_ += take;
      any = true;
      if (lf) return true;
    }
  }

 private:
  bool refill() {
    pos_ = length_ = 0;
    while (true) {
      ssize_t n = ::read(fd_.get(), buffer_.get(), chunkSize);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) throw ImportError::unreadable(path_.string());
      length_ = static_cast<std::size_t>(n);
      return n > 0;
    }
  }

  fs::path path_;
  fileio::FileDescriptor fd_;
  std::unique_ptr<char[]> buffer_;
  std::size_t pos_ = 0, length_ = 0;
  std::uint64_t offset_ = 0;
  std::uint64_t size_ = 0;
};

bool isBlankLine(ByteView line) { return line == "\n" || line == "\r\n"; }

// A line that unquoting may shorten by its first ">": ">From ", ">>From ", ...
bool isQuotedFromLine(ByteView line) {
  const std::size_t quotes = std::min(line.find_first_not_of('>'), line.size());
  return quotes > 0 && line.substr(quotes).starts_with(MboxReader::fromMarker);
}

// Whether a From_ line, or a blank line and then one, or the end of the file lies where a
// Content-Length says the body ends: only then does the length frame the message.
bool framesAt(ByteView after) {
  if (after.empty() || after.starts_with(MboxReader::fromMarker)) return true;
  for (std::string_view blank : {"\n", "\r\n"})
    if (after.starts_with(blank)) {
      ByteView rest = after.substr(blank.size());
      return rest.empty() || rest.starts_with(MboxReader::fromMarker);
    }
  return false;
}

// A Content-Length header's value when it is a plain decimal number.
std::optional<std::uint64_t> contentLength(ByteView header) {
  auto value = headerField(header, "content-length");
  if (!value) return std::nullopt;
  std::string_view text = trimmed(*value);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  auto length = parseInteger<std::int64_t>(text);
  if (!length || *length < 0) return std::nullopt;
  return static_cast<std::uint64_t>(*length);
}

std::string defaultFolderPath(const fs::path& path) {
  std::string name = path.stem().string();
  if (name.empty() || name == "mbox") name = path.parent_path().filename().string();
  removeAll(name, ".mbox");
  return name;
}

// Whether the message being cut, of `seen` bytes so far with up to `removable` of them to
// be taken off, is larger than `limit` wherever it ends, read ahead from the reader's place
// (a line start) without moving it or keeping what it reads. Its end lies at the next line
// that begins with "From " at the earliest: a message that passes the limit before any
// such line is refused before it is read, and one that ends within it is read as ever.
bool provesTooLarge(const ChunkedLineReader& reader, std::uint64_t seen, std::uint64_t removable,
                    std::uint64_t limit) {
  // Enough of a line's start to tell a From_ line or a quoted one.
  constexpr std::size_t lineHead = 256;
  const std::uint64_t from = reader.offset();
  std::uint64_t at = from;
  bool lineStart = true;
  while (seen + (at - from) <= limit + removable) {
    const Bytes chunk = reader.peek(at, chunkSize);
    if (chunk.empty()) return false;
    const bool last = chunk.size() < chunkSize;
    std::size_t i = 0;
    while (i < chunk.size()) {
      if (lineStart) {
        if (!last && chunk.size() - i < lineHead) break;  // read again from this line
        std::size_t k = i;
        while (k < chunk.size() && chunk[k] == '>') ++k;
        if (chunk.compare(k, MboxReader::fromMarker.size(), MboxReader::fromMarker) == 0) {
          if (k == i) return false;
          ++removable;
        }
      }
      const void* lf = std::memchr(chunk.data() + i, '\n', chunk.size() - i);
      lineStart = lf != nullptr;
      i = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - chunk.data()) + 1 : chunk.size();
      if (seen + (at + i - from) > limit + removable) return true;
    }
    at += i;
    if (last && i == chunk.size()) return false;
  }
  return true;
}

}  // namespace

std::string_view MboxReader::rawValue(Variant variant) {
  switch (variant) {
    case Variant::automatic: return "auto";
    case Variant::mboxo: return "mboxo";
    case Variant::mboxrd: return "mboxrd";
    case Variant::mboxcl2: return "mboxcl2";
  }
  return {};
}

std::optional<MboxReader::Variant> MboxReader::variantFromRaw(std::string_view text) {
  for (Variant v : allVariants)
    if (rawValue(v) == text) return v;
  return std::nullopt;
}

MboxReader::MboxReader(fs::path path, std::optional<std::string> folderPath, Variant variant)
    : path_(std::move(path)), variant_(variant) {
  folderPath_ = folderPath ? std::move(*folderPath) : defaultFolderPath(path_);
}

std::string MboxReader::displayName() const { return "mbox: " + path_.filename().string(); }

bool MboxReader::beginsLikeMailbox(ByteView head) {
  if (head.starts_with(byteOrderMark)) head.remove_prefix(byteOrderMark.size());
  head.remove_prefix(std::min(head.find_first_not_of("\r\n"), head.size()));
  return head.starts_with(fromMarker);
}

void MboxReader::removeFraming(Bytes& message, ByteView fromLine) {
  const bool crlf = fromLine.ends_with("\r\n");
  const ByteView content = fromLine.substr(0, fromLine.size() - (crlf ? 2 : fromLine.ends_with("\n") ? 1 : 0));
  const std::string_view written = crlf ? "\r\n\n" : "\n\n";
  if (content.ends_with(noFinalLineBreakMark) && message.ends_with(written)) {
    message.resize(message.size() - written.size());
    return;
  }
  trimSeparatorLine(message);
}

void MboxReader::trimSeparatorLine(Bytes& message) {
  if (message.empty() || message.back() != '\n') return;
  std::size_t lastLine = message.size() - 1;
  if (lastLine > 0 && message[lastLine - 1] == '\r') --lastLine;
  if (lastLine > 0 && message[lastLine - 1] == '\n') message.resize(lastLine);
}

bool MboxReader::hasFromLineForm(ByteView line) {
  static constexpr std::string_view weekdays[] = {"Mon ", "Tue ", "Wed ", "Thu ", "Fri ", "Sat ", "Sun "};
  if (!line.starts_with(fromMarker)) return false;
  ByteView rest = line.substr(fromMarker.size());
  std::size_t senderEnd = rest.find_first_of(" \t\r\n");
  if (senderEnd == 0 || senderEnd == ByteView::npos) return false;
  ByteView date = rest.substr(senderEnd);
  date.remove_prefix(std::min(date.find_first_not_of(" \t"), date.size()));
  bool weekdayFirst = false;
  for (std::string_view weekday : weekdays) weekdayFirst = weekdayFirst || date.starts_with(weekday);
  return weekdayFirst && fromLineDate(line).has_value();
}

namespace {

// Whether a line begins with two or more ">" and "From ". mboxrd writes such a line for
// every body line that begins ">From ", ">>From " and so on, mboxo only where the message
// held one. A message whose only quoted lines are ">>>From " (a reply quoting a quoted
// line) is mboxrd too, or it would keep a ">" too many on each and not come back as the
// archive exported it.
bool hasRequotedFromLine(ByteView message) {
  static constexpr std::string_view quotedFrom = ">From ";
  for (std::size_t at = message.find(quotedFrom); at != ByteView::npos; at = message.find(quotedFrom, at + 1)) {
    // Each run of ">" before a match is walked once: the match ends it.
    std::size_t start = at;
    while (start > 0 && message[start - 1] == '>') --start;
    if (start < at && (start == 0 || message[start - 1] == '\n')) return true;
  }
  return false;
}

}  // namespace

MboxReader::Variant MboxReader::detectVariant(ByteView message, bool framedByLength) {
  if (framedByLength) return Variant::mboxcl2;
  if (hasRequotedFromLine(message)) return Variant::mboxrd;
  return Variant::mboxo;
}

void MboxReader::unescape(Bytes& message, Variant variant) {
  if (variant == Variant::mboxcl2 || variant == Variant::automatic) return;
  // Work in place: the output is never longer than the input.
  std::size_t read = 0, write = 0;
  const std::size_t size = message.size();
  while (read < size) {
    std::size_t lf = message.find('\n', read);
    std::size_t next = lf == Bytes::npos ? size : lf + 1;
    std::size_t k = 0;
    while (read + k < next && message[read + k] == '>') ++k;
    bool quotedFrom = k >= 1 && next - read >= k + 5 && message.compare(read + k, 5, fromMarker) == 0;
    bool drop = quotedFrom && (variant == Variant::mboxrd || k == 1);
    std::size_t from = drop ? read + 1 : read;
    if (write != from) std::memmove(message.data() + write, message.data() + from, next - from);
    write += next - from;
    read = next;
  }
  message.resize(write);
}

void MboxReader::applyContentLength(Bytes& message) {
  auto split = splitHeader(message);
  if (!split) return;
  const std::optional<std::uint64_t> length = contentLength(ByteView(message).substr(0, split->headerLength));
  if (!length) return;
  std::size_t bodyStart = split->headerLength + split->separatorLength;
  std::size_t bodyLength = message.size() - bodyStart;
  if (*length >= bodyLength) return;
  std::size_t cut = bodyStart + static_cast<std::size_t>(*length);
  // When all that lies beyond the length is line breaks, the header counted the body
  // before its last line break became CR LF; cutting would leave a stray CR or take the
  // final line break away, so the message stays as it is.
  if (message.find_first_not_of("\r\n", cut) == Bytes::npos) return;
  message.resize(cut);
}

MessageFlagSet MboxReader::statusFlags(ByteView message) {
  MessageFlagSet flags;
  auto split = splitHeader(message);
  if (!split) return flags;
  ByteView header = message.substr(0, split->headerLength);
  std::string letters = headerField(header, "status").value_or("") + headerField(header, "x-status").value_or("");
  for (char c : letters) {
    switch (c) {
      case 'R':
      case 'O': flags.insert(MessageFlag::seen); break;
      case 'A': flags.insert(MessageFlag::answered); break;
      case 'F': flags.insert(MessageFlag::flagged); break;
      case 'D': flags.insert(MessageFlag::deleted); break;
      case 'T': flags.insert(MessageFlag::draft); break;
      default: break;
    }
  }
  if (auto mozilla = headerField(header, "x-mozilla-status")) {
    std::string_view hex = trimmed(*mozilla);
    bool valid = !hex.empty();
    for (char c : hex)
      if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) valid = false;
    std::uint32_t bits = 0;
    if (valid) {
      auto [end, ec] = std::from_chars(hex.data(), hex.data() + hex.size(), bits, 16);
      valid = ec == std::errc{} && end == hex.data() + hex.size() && bits <= 0xFFFF;
    }
    if (valid) {
      if (bits & 0x0001) flags.insert(MessageFlag::seen);
      if (bits & 0x0002) flags.insert(MessageFlag::answered);
      if (bits & 0x0004) flags.insert(MessageFlag::flagged);
      if (bits & 0x0008) flags.insert(MessageFlag::deleted);
    }
  }
  return flags;
}

std::optional<Date> MboxReader::fromLineDate(ByteView fromLine) {
  // The bytes are read one per character; only ASCII matters for the date itself.
  std::string_view text = trimmed(fromLine);
  if (text.substr(0, fromMarker.size()) == fromMarker) text.remove_prefix(fromMarker.size());
  if (text.ends_with(noFinalLineBreakMark)) text.remove_suffix(noFinalLineBreakMark.size());
  std::size_t space = text.find(' ');
  if (space == std::string_view::npos) return std::nullopt;
  std::string_view date = text.substr(space + 1);
  // The quick reader knows the separator-line forms (asctime, with or without a zone,
  // "remote from" trailers); whatever else a Date header may hold goes to the mail model.
  if (auto quick = importsupport::parseMailDate(date)) return quick;
  return MailDate::parse(date);
}

void MboxReader::forEachMessage(const Body& body) const { forEachMessage(body, [](const std::string&) {}); }

void MboxReader::forEachMessage(const Body& body, const Unreadable& unreadable) const {
  ChunkedLineReader reader(path_);
  const std::string originPath = path_.string();
  // Every line cut and every message finished (its dialect, quoting and flags looked
  // for) is charged to one meter for the file.
  WorkMeter work(originPath, reader.size());
  const auto limit = static_cast<std::uint64_t>(largestMessage());
  // What is kept of a message too large to hand on, for the report to name it by.
  constexpr std::size_t keptHead = std::size_t{64} << 10;

  struct Entry {
    Bytes message;  // only its head when `oversized`
    Bytes fromLine;
    std::uint64_t fromOffset = 0;
    bool framedByLength = false;
    bool oversized = false;
    std::uint64_t atLeast = 0;  // what the message comes to at least, when `oversized`
  };
  // A byte-order mark some editors put before the first line is no part of the file's mail.
  std::uint64_t firstLine = 0;
  if (reader.peek(0, byteOrderMark.size()) == byteOrderMark) {
    Bytes mark;
    reader.appendBytes(mark, byteOrderMark.size());
    firstLine = byteOrderMark.size();
  }
  Bytes pending;  // the message being cut, or the bytes before the first From_ line
  Bytes fromLine;
  std::uint64_t fromOffset = 0;
  bool inEntry = false;
  bool inHeader = false;
  bool framedByLength = false;
  bool previousIsBlank = false;
  // Where a Content-Length that framed the last body puts the next From_ line.
  std::optional<std::uint64_t> framedFromLine;
  std::int64_t handedOn = 0;
  // The size of the message being cut, and the bytes that unquoting and the framing may
  // still take off it: a message is refused as soon as it is larger than the archive holds
  // whatever they take, and from then on its lines are counted, not kept. The framing (the
  // blank line before the next From_ line, or the line break a writer added) is three
  // bytes at most.
  constexpr std::uint64_t framingBytes = 3;
  std::uint64_t seen = 0;
  std::uint64_t removable = 0;
  bool oversized = false;
  // An explicit mboxcl2 message may be cut to its Content-Length after it is read.
  bool mayBeCut = false;
  // Whether the message was measured ahead, which it is once it passes lookAheadFrom: a
  // quarter of the limit, and no more than the allowance a reader holds of a message.
  const std::uint64_t lookAheadFrom = std::min(std::uint64_t{16} << 20, limit / 4);
  bool lookedAhead = false;
  const auto overLimit = [&](std::uint64_t size) { return !mayBeCut && size > limit && size - limit > removable; };
  const auto keepOnlyTheHead = [&] {
    pending.resize(std::min(pending.size(), keptHead));
    // What the message took is given back at once, not held while its rest is read past.
    if (!oversized) pending.shrink_to_fit();
    oversized = true;
  };

  // Builds and hands on one entry; false when the walk must stop.
  auto finish = [&](Entry entry) -> bool {
    Bytes& message = entry.message;
    if (entry.fromLine.empty() || entry.fromLine.back() != '\n' || message.empty()) return true;
    if (entry.oversized) {
      unreadable(SourceMessage::tooLargeToArchive(originPath + ", message " + std::to_string(++handedOn), message,
                                                  entry.atLeast, true, largestMessage()));
      return true;
    }
    work.charge(message.size());
    removeFraming(message, entry.fromLine);
    // A Content-Length decides the dialect only where it framed the message: a stale one,
    // or one counted before the body's "From " lines were quoted, must not cut the body
    // or keep its quoting.
    const Variant dialect = variant_ == Variant::automatic ? detectVariant(message, entry.framedByLength) : variant_;
    unescape(message, dialect);
    if (dialect == Variant::mboxcl2) applyContentLength(message);
    MessageFlagSet flags = statusFlags(message);
    auto date = fromLineDate(entry.fromLine);
    SourceMessage m(std::move(message), folderPath_, std::move(flags), date, std::to_string(entry.fromOffset),
                    originPath, MessageOrigin::received, std::nullopt);
    m.ordinal = ++handedOn;
    return body(std::move(m));
  };
  const auto entryOf = [&] {
    return Entry{std::move(pending), std::move(fromLine), fromOffset, framedByLength, oversized,
                 seen - std::min(seen, removable)};
  };

  while (true) {
    const std::size_t lineStart = pending.size();
    const std::uint64_t lineOffset = reader.offset();
    // A line is kept as far as the message may still grow before it is too large, and at
    // least as far as telling a From_ line takes; the rest of it is only counted.
    const std::uint64_t room = mayBeCut ? UINT64_MAX : limit + removable + 1 - std::min(seen, limit + removable + 1);
    std::uint64_t fileLineLength = 0;
    if (!reader.appendLine(pending, std::max<std::uint64_t>(oversized ? 0 : room, keptHead), fileLineLength)) break;
    const std::size_t lineLength = pending.size() - lineStart;
    work.charge(fileLineLength + 1);
    const char* line = pending.data() + lineStart;
    bool startsWithMarker = lineLength >= fromMarker.size() && std::memcmp(line, fromMarker.data(), fromMarker.size()) == 0;
    // After a blank line any "From " line separates; elsewhere only one with a sender and
    // a date does, so that a body line that merely begins with the word stays in the body.
    bool isFromLine = startsWithMarker && (lineOffset == firstLine || previousIsBlank || lineOffset == framedFromLine ||
                                           hasFromLineForm(ByteView(line, lineLength)));
    previousIsBlank = isBlankLine(ByteView(line, lineLength));
    if (!isFromLine) {
      seen += fileLineLength;
      if (isQuotedFromLine(ByteView(line, lineLength))) ++removable;
      if (inHeader && previousIsBlank) {
        inHeader = false;
        const std::optional<std::uint64_t> length =
            variant_ == Variant::mboxcl2 || variant_ == Variant::automatic
                ? contentLength(ByteView(pending).substr(0, std::min(lineStart, pending.size())))
                : std::nullopt;
        mayBeCut = variant_ == Variant::mboxcl2 && length.has_value();
        // mboxcl2 does not quote "From " in bodies: its Content-Length, where it frames the
        // message, decides where the body ends.
        if (length) {
          const std::uint64_t end = reader.offset() + *length;
          if (*length <= reader.size() - std::min(reader.size(), reader.offset()) &&
              framesAt(reader.peek(end, 2 + fromMarker.size()))) {
            work.charge(*length);
            seen += *length;
            if (oversized || overLimit(seen)) {
              keepOnlyTheHead();
              reader.skipBytes(*length);
            } else {
              reader.appendBytes(pending, *length);
            }
            const std::uint64_t tail = std::min<std::uint64_t>(end, 3);
            const Bytes last = reader.peek(end - tail, static_cast<std::size_t>(tail));
            const Bytes after = reader.peek(end, 2);
            framedFromLine = end + (after.starts_with("\r\n") ? 2 : after.starts_with("\n") ? 1 : 0);
            framedByLength = true;
            previousIsBlank = *length == 0 || last.ends_with("\n\n") || last.ends_with("\n\r\n");
          }
        }
      }
      // A message grown large is measured ahead once: when it will not fit whatever
      // follows, the rest of it is read past now instead of held up to the limit.
      if (!oversized && !mayBeCut && !lookedAhead && seen > lookAheadFrom) {
        lookedAhead = true;
        if (provesTooLarge(reader, seen, removable, limit)) keepOnlyTheHead();
      }
      if (oversized || overLimit(seen)) keepOnlyTheHead();
      continue;
    }

    Bytes separator = pending.substr(lineStart);
    pending.resize(lineStart);
    if (inEntry) {
      Entry entry = entryOf();
      pending = Bytes();
      if (!finish(std::move(entry))) return;
    } else {
      pending = Bytes();  // bytes before the first From_ line belong to no message
    }
    fromLine = std::move(separator);
    fromOffset = lineOffset;
    inEntry = true;
    inHeader = true;
    framedByLength = false;
    seen = 0;
    removable = framingBytes;
    oversized = mayBeCut = lookedAhead = false;
  }

  if (inEntry) {
    finish(entryOf());
  } else if (oversized) {
    unreadable(SourceMessage::tooLargeToArchive(originPath, pending, seen + firstLine, true, largestMessage()));
  } else if (!pending.empty()) {
    // No From_ line at all: the whole file is one message, exactly as it is.
    if (firstLine > 0) pending.insert(0, byteOrderMark);
    SourceMessage whole(std::move(pending), folderPath_, {}, std::nullopt, "0", originPath, MessageOrigin::received,
                        std::nullopt);
    whole.ordinal = 1;
    body(std::move(whole));
  }
}

}  // namespace vb
