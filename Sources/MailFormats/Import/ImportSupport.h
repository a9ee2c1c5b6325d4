#pragma once
// Small helpers the mailbox readers share: finding the header block, looking up one
// header field, reading the date of an mbox separator line, and reading one file whole
// with an error text fit for the unreadable report.
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <string_view>
#include <vector>

#include "Foundation/Bytes.h"
#include "Foundation/Date.h"
#include "MailFormats/Import/MessageImporter.h"

namespace vb::importsupport {

// Where the header block ends: at the first CR LF CR LF, else the first LF LF.
struct HeaderSplit {
  std::size_t headerLength = 0;     // bytes before the separator
  std::size_t separatorLength = 0;  // 4 or 2
};
std::optional<HeaderSplit> splitHeader(ByteView message);

// The value of the first field called `name` (ASCII case-insensitive) in a header block,
// continuation lines unfolded, leading blanks removed. Lines without a colon are ignored.
std::optional<std::string> headerField(ByteView headerBlock, std::string_view name);

// Trims blanks and line breaks at both ends.
std::string_view trimmed(std::string_view text);

// A date as mbox separator lines and Date headers write it: "Thu Jan  1 00:00:00 2020"
// (asctime, optionally with a zone) or "Thu, 1 Jan 2020 00:00:00 +0000". Without a zone
// the time counts as UTC. Nothing for text it cannot read.
std::optional<Date> parseMailDate(std::string_view text);

// The system's description of an errno value ("Permission denied").
std::string errnoText(int error);

// A file's modification time.
Date modificationDate(const struct stat& status);

// Opens one regular file for reading. With followSymlink false a symbolic link is
// refused (O_NOFOLLOW). Never blocks on a FIFO or device. On failure returns the reason
// text (without the path); `status` is filled on success.
std::optional<std::string> openRegularFile(const std::filesystem::path& path, bool followSymlink, int& fd,
                                           struct stat& status);
// Appends up to `count` bytes of `fd` to `out` (fewer at the end of the file); the reason
// text on failure.
std::optional<std::string> readUpTo(int fd, std::size_t count, Bytes& out);
// Appends what is left to read of `fd` to `out` (room reserved for `expectedSize` bytes
// in all); the reason text on failure, also when the bytes do not fit into memory.
std::optional<std::string> readRest(int fd, Bytes& out, std::size_t expectedSize = 0);

// Reads the rest of the open file of one message (status from fstat) into `out`, which
// may hold its first bytes already. Nothing when it is read; otherwise the item to report,
// whole: for a file larger than `largest`, the refusal (SourceMessage::tooLargeToArchive
// naming `place`) with `place` and the start of the file read to name it (taken from
// `out`); for a file that cannot be read, "<place>: <reason>".
std::optional<MessageImporter::Unread> readMessageFile(int fd, const struct stat& status, std::int64_t largest,
                                                       const std::string& place, Bytes& out);

// Reads one regular file whole into `out`. With followSymlink false a symbolic link is
// refused (O_NOFOLLOW). Never blocks on a FIFO or device. On failure returns the reason
// text (without the path); `status` is filled on success.
std::optional<std::string> readRegularFile(const std::filesystem::path& path, bool followSymlink, Bytes& out,
                                           struct stat& status);

// The files a reader has met, by device and inode: a file met again under another name
// (a hard link, a symbolic link, a second manifest entry) is read only the first time,
// so that one file on disk cannot be handed on many times over.
class FilesMet {
 public:
  // Whether the file with this status was not met before; it counts as met from now on.
  bool firstTime(const struct stat& status) { return met_.insert({status.st_dev, status.st_ino}).second; }

 private:
  std::set<std::pair<dev_t, ino_t>> met_;
};

// A whole decimal number within 64 bits with an optional "+" or "-" sign ("12", "+7"):
// how MH message files and store version folders are named.
std::optional<std::int64_t> wholeDecimalNumber(std::string_view text);

// The components of a path made absolute, with "." and ".." resolved as text (links are
// not followed).
std::vector<std::string> pathComponents(const std::filesystem::path& path);

// Whether `path` resolves to a place inside `canonicalRoot` (itself canonical).
bool resolvesInside(const std::filesystem::path& path, const std::filesystem::path& canonicalRoot);

}  // namespace vb::importsupport
