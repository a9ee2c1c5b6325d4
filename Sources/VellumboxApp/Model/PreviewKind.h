#pragma once
// What preview fits a file on disk, decided once from the MIME type its caller knows, its
// extension, its size and, for files up to 64 MiB, its bytes: a container, calendar,
// attached message or table (these carry what was read), else a PDF, picture, Markdown or
// text file, else only its facts. The order of the tests matters: the bytes of an archive
// outrank any name or type, and PDF outranks calendar, message and table.
// Never fails; runs on any thread.
#include <QString>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Foundation/Bytes.h"
#include "MailFormats/Preview/DelimitedText.h"
#include "MailFormats/Preview/ICalendar.h"

namespace vb {

struct PreviewKind {
  enum class Kind { calendar, table, container, message, pdf, image, markdown, text, facts };

  // Files larger than this are never read to be classified.
  static constexpr std::int64_t sniffLimit = 67'108'864;

  Kind kind = Kind::facts;
  std::optional<ICalendar> calendar;        // with calendar
  std::optional<DelimitedText> table;       // with table
  std::shared_ptr<const Bytes> bytes;       // with container and message

  static PreviewKind read(const QString& path, const std::string& mimeType);
};

// The beginning of a text file as it is shown: at most `limit` bytes read, decoded as UTF-16
// when it starts with a byte-order mark, else UTF-8 (a character cut at the limit dropped),
// else Windows-1252 when that reads as text (no control characters but line and page
// breaks), else as hexadecimal bytes ("0a ff …").
struct PreviewText {
  static constexpr std::size_t limit = 524'288;

  std::string text;
  bool truncated = false;  // the file holds more than `limit` bytes

  static PreviewText read(const QString& path);
  static std::string decode(ByteView bytes, bool cutShort);
};

// Whether the file could run as a program when the desktop opens it: an ELF, Windows or
// script file (by its bytes or its type), or a .desktop entry.
bool mayRunAsProgram(const QString& path);

// At most `limit` bytes from the start of the file and whether there were more; nothing
// when it cannot be read.
std::optional<std::pair<Bytes, bool>> readFileStart(const QString& path, std::int64_t limit);

}  // namespace vb
