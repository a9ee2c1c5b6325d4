#include "MailFormats/Export/Exporters.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>

#include "Foundation/ISO8601.h"
#include "Foundation/SHA256.h"
#include "Foundation/StrictNumber.h"
#include "Foundation/Unicode.h"
#include "MailCore/Address.h"
#include "MailCore/DateParser.h"
#include "MailFormats/Import/ImportSupport.h"
#include "MailFormats/Import/MboxReader.h"

namespace vb {

namespace {

// An export of mail is as private as the archive it came from: owner-only folders and files.
std::filesystem::path createDestination(std::filesystem::path destination) {
  fileio::createPrivateDirectories(destination);
  return destination;
}

// Creates destination/relative level by level, each only after the check that what stands
// there already is a real folder: a symbolic link left in the folder must not lead the
// export elsewhere, not even to create an empty folder there.
std::filesystem::path confinedFolder(const std::filesystem::path& destination, const std::filesystem::path& relative) {
  auto folder = destination;
  for (const auto& level : relative) {
    folder /= level;
    for (;;) {
      struct stat info {};
      if (::lstat(folder.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode)) break;
        throw fileio::IOError("cannot write to " + folder.string() + ": it leads outside the export folder");
      }
      if (errno != ENOENT) throw fileio::IOError("cannot open " + folder.string() + ": " + std::strerror(errno));
      if (::mkdir(folder.c_str(), fileio::privateFolderMode) == 0) break;
      if (errno != EEXIST) throw fileio::IOError("cannot create " + folder.string() + ": " + std::strerror(errno));
    }
  }
  if (!importsupport::resolvesInside(folder, std::filesystem::canonical(destination)))
    throw fileio::IOError("cannot write to " + folder.string() + ": it leads outside the export folder");
  return folder;
}

std::string weekdayAndMonthDate(Date date) {
  static constexpr const char* weekdays[] = {"Thu", "Fri", "Sat", "Sun", "Mon", "Tue", "Wed"};
  static constexpr const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  // Four-digit years only; anything else is written as the epoch.
  double seconds = std::floor(date.secondsSince1970);
  if (!std::isfinite(seconds) || seconds < -62135596800.0 || seconds > 253402300799.0) seconds = 0;
  std::string iso = iso8601::formatWholeSeconds(Date::fromSecondsSince1970(seconds));  // YYYY-MM-DDTHH:MM:SSZ
  auto days = static_cast<std::int64_t>(std::floor(seconds / 86400.0));
  int month = std::stoi(iso.substr(5, 2));
  int day = std::stoi(iso.substr(8, 2));
  return std::string(weekdays[((days % 7) + 7) % 7]) + " " + months[month - 1] + " " + std::to_string(day) + " " +
         iso.substr(11, 8) + " " + iso.substr(0, 4);
}

// Mailbox names come from servers: each level of the path is cleaned like a file name
// (ExportNaming::sanitised), so that none can hide a file, leave the folder or carry a
// control character; empty levels drop out and the rest are joined by ".".
std::string cleanedLevels(std::string_view mailboxPath) {
  std::string joined;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= mailboxPath.size(); ++i) {
    if (i < mailboxPath.size() && mailboxPath[i] != '/') continue;
    std::string level = ExportNaming::sanitised(mailboxPath.substr(start, i - start));
    start = i + 1;
    if (!level.empty()) joined += (joined.empty() ? "" : ".") + level;
  }
  return joined;
}

// A mailbox's file or folder name within the 255 bytes a Linux file system allows for one
// name: a longer one is cut between characters and ends in a short hash of the whole
// name, so that two long names sharing their start still get places of their own and a
// later export of the same mailbox finds the same name.
std::string withinNameLimit(const std::string& stem, std::string_view ending) {
  constexpr std::size_t nameLimit = 255, hashLength = 8;
  if (stem.size() + ending.size() <= nameLimit) return stem + std::string(ending);
  const std::string hash = sha256Hex(stem).substr(0, hashLength);
  const std::size_t room = nameLimit - ending.size() - 1 - hashLength;
  std::string kept;
  for (const std::string& character : unicode::graphemes(stem)) {
    if (kept.size() + character.size() > room) break;
    kept += character;
  }
  return kept + "~" + hash + std::string(ending);
}

// A sender fit for the separator line: one word of printable characters.
bool isSeparatorWord(std::string_view address) {
  if (address.empty()) return false;
  for (unsigned char c : address)
    if (c <= 0x20 || c == 0x7F) return false;
  return true;
}

void setModificationTime(const std::filesystem::path& file, Date date) {
  const std::optional<std::int64_t> seconds = date.flooredSeconds();
  if (!seconds) return;
  struct timespec times[2];
  times[0].tv_sec = times[1].tv_sec = *seconds;
  times[0].tv_nsec = times[1].tv_nsec = 0;
  ::utimensat(AT_FDCWD, file.c_str(), times, AT_SYMLINK_NOFOLLOW);  // a failure leaves the file's own time
}

}  // namespace

std::string_view rawValue(ExportFormat format) {
  switch (format) {
    case ExportFormat::mboxrd: return "mboxrd";
    case ExportFormat::maildir: return "maildir";
    case ExportFormat::eml: return "eml";
    case ExportFormat::pdf: return "pdf";
  }
  return {};
}

std::optional<ExportFormat> exportFormatFromRaw(std::string_view text) {
  for (ExportFormat f : exportformat::allCases)
    if (rawValue(f) == text) return f;
  return std::nullopt;
}

std::string_view label(ExportFormat format) {
  switch (format) {
    case ExportFormat::mboxrd: return "mbox (mboxrd)";
    case ExportFormat::maildir: return "Maildir";
    case ExportFormat::eml: return "Individual .eml files";
    case ExportFormat::pdf: return "Individual PDF files";
  }
  return {};
}

MboxExporter::MboxExporter(std::filesystem::path destination) : destination_(createDestination(std::move(destination))) {}

std::string MboxExporter::fileName(std::string_view mailboxPath) {
  std::string levels = cleanedLevels(mailboxPath);
  return withinNameLimit(levels.empty() ? std::string("INBOX") : levels, ".mbox");
}

Bytes MboxExporter::quote(ByteView message) {
  Bytes out;
  out.reserve(message.size() + 64);
  std::size_t start = 0;
  while (start < message.size()) {
    std::size_t newline = message.find('\n', start);
    std::size_t end = newline == ByteView::npos ? message.size() : newline + 1;
    ByteView line = message.substr(start, end - start);
    std::size_t marks = line.find_first_not_of('>');
    if (marks != ByteView::npos && line.substr(marks).starts_with("From ")) out.push_back('>');
    out.append(line);
    start = end;
  }
  return out;
}

std::string MboxExporter::separatorLine(ByteView raw, std::optional<Date> date) {
  ByteView header = raw;
  if (auto split = importsupport::splitHeader(raw)) header = raw.substr(0, split->headerLength);
  std::string sender = "MAILER-DAEMON";
  auto from = AddressParser::parseList(importsupport::headerField(header, "From"));
  if (!from.empty() && isSeparatorWord(from.front().address)) sender = from.front().address;
  if (!date) date = MailDate::parse(importsupport::headerField(header, "Date"));
  return "From " + sender + " " + weekdayAndMonthDate(date.value_or(Date{}));
}

std::string_view MboxExporter::lineEnd(ByteView raw) {
  const std::size_t lf = raw.find('\n');
  if (lf == ByteView::npos) return "\r\n";
  return lf > 0 && raw[lf - 1] == '\r' ? "\r\n" : "\n";
}

void MboxExporter::write(ByteView raw, const ExportedMessage& message) {
  std::string name = fileName(message.folder);
  auto found = files_.find(name);
  if (found == files_.end()) {
    // O_NOFOLLOW: a link planted under the mailbox's name is refused, not followed.
    auto path = destination_ / name;
    fileio::FileDescriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW,
                                   fileio::privateFileMode));
    if (!fd) throw fileio::IOError("cannot open " + path.string() + ": " + std::strerror(errno));
    found = files_.emplace(name, std::move(fd)).first;
  }
  // Every message is followed by a blank line, which our reader and other mail programs
  // take away again. It is a bare LF whatever the message's lines end with: readers that
  // split lines at LF alone (Python's mailbox) see no blank line in a CR LF one and would
  // leave it in the message. A message without a final line break needs a line break of its
  // own before that blank line; the mark on its separator line tells our reader to take both.
  const std::string_view end = lineEnd(raw);
  const bool endsWithLineBreak = raw.ends_with('\n');
  Bytes buffer = separatorLine(raw, message.date);
  if (!endsWithLineBreak) buffer += MboxReader::noFinalLineBreakMark;
  buffer += end;
  buffer += quote(raw);
  if (!endsWithLineBreak) buffer += end;
  buffer += '\n';
  int fd = found->second.get();
  struct stat before {};
  bool sized = ::fstat(fd, &before) == 0;
  try {
    fileio::writeAll(fd, buffer, (destination_ / name).string());
  } catch (...) {
    if (sized && ::ftruncate(fd, before.st_size) != 0) {
      // The partial message stays; the error below still reaches the caller.
    }
    throw;
  }
}

void MboxExporter::finish() {
  for (auto& [name, fd] : files_) ::fsync(fd.get());
  files_.clear();
}

MaildirExporter::MaildirExporter(std::filesystem::path destination)
    : destination_(createDestination(std::move(destination))) {}

std::string MaildirExporter::folderName(std::string_view mailboxPath) {
  std::string levels = cleanedLevels(mailboxPath);
  if (levels.empty()) return {};
  std::string upper = levels;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper == "INBOX" ? std::string() : withinNameLimit("." + levels, "");
}

std::string MaildirExporter::flagLetters(const MessageFlagSet& flags) {
  std::string letters;
  if (flags.count(MessageFlag::draft)) letters += 'D';
  if (flags.count(MessageFlag::flagged)) letters += 'F';
  if (flags.count(MessageFlag::answered)) letters += 'R';
  if (flags.count(MessageFlag::seen)) letters += 'S';
  if (flags.count(MessageFlag::deleted)) letters += 'T';
  return letters;
}

void MaildirExporter::write(ByteView raw, const ExportedMessage& message) {
  std::filesystem::path mailbox = folderName(message.folder);
  std::filesystem::path cur;
  for (const char* sub : {"cur", "new", "tmp"}) {
    auto folder = confinedFolder(destination_, mailbox / sub);
    if (std::string_view(sub) == "cur") cur = folder;
  }
  const auto dated = message.date ? truncatedInteger<std::int64_t>(message.date->secondsSince1970) : std::nullopt;
  std::string seconds = std::to_string(dated.value_or(*Date::now().flooredSeconds()));
  std::string tail = ".vellumbox,S=" + std::to_string(raw.size()) + ":2," + flagLetters(message.flags);
  auto& counter = counters_[message.folder];
  // A name left by an earlier export is never replaced: the next counter is taken.
  for (;;) {
    ++counter;
    auto file = cur / (seconds + "." + std::to_string(counter) + tail);
    if (fileio::createFileExclusively(file, raw, fileio::privateFileMode)) {
      if (message.date) setModificationTime(file, *message.date);
      return;
    }
  }
}

EMLExporter::EMLExporter(std::filesystem::path destination, ExportNaming naming)
    : destination_(createDestination(std::move(destination))), naming_(std::move(naming)) {}

void EMLExporter::write(ByteView raw, const ExportedMessage& message) {
  std::string folder = ExportNaming::folderPath(message.folder);
  auto directory = confinedFolder(destination_, folder);
  std::int64_t count = ++counters_[folder];
  std::string identifier = unicode::prefixGraphemes(message.identifier, 16);
  std::int64_t sequence = message.sequence >= 1 ? message.sequence : count;
  std::string base = naming_.name(message.date, message.subject, message.from, message.to, folder, identifier, sequence);
  auto& allocator = allocators_[folder];
  // A file of an earlier export under the same name stays; the allocator's next counter is taken.
  while (!fileio::createFileExclusively(directory / allocator.claim(base, "eml"), raw, fileio::privateFileMode)) {
  }
}

ExportFormatError::ExportFormatError(Kind kind, ExportFormat format)
    : std::runtime_error("the " + std::string(rawValue(format)) + " export is built by the archive"),
      kind(kind),
      format(format) {}

std::unique_ptr<MessageExporter> ExporterFactory::make(ExportFormat format, const std::filesystem::path& destination,
                                                       const ExportNaming& naming) {
  switch (format) {
    case ExportFormat::mboxrd: return std::make_unique<MboxExporter>(destination);
    case ExportFormat::maildir: return std::make_unique<MaildirExporter>(destination);
    case ExportFormat::eml: return std::make_unique<EMLExporter>(destination, naming);
    case ExportFormat::pdf: break;
  }
  throw ExportFormatError(ExportFormatError::Kind::builtByTheArchive, format);
}

}  // namespace vb
