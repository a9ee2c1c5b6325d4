#pragma once
// What preview fits a file on disk, decided once from the MIME type its caller knows, its
// extension, its size and, for files up to 64 MiB, its bytes: a container, calendar,
// attached message or table, else a PDF, picture, Markdown or text file, else only its
// facts. All but the PDF and the picture carry what was read, ready to be shown. The order
// of the tests matters: the bytes of an archive outrank any name or type, and PDF outranks
// calendar, message and table.
// Never fails; runs on any thread.
#include <QString>
#include <QStringList>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <string>

#include "Foundation/Bytes.h"
#include "Foundation/WorkMeter.h"
#include "MailFormats/Preview/DelimitedText.h"
#include "MailFormats/Preview/ICalendar.h"

namespace vb {

class ParsedMessage;

// A text as a view that does not wrap it shows it: split into its lines (at LF, CR LF or a
// lone CR, which are not kept) with the length of the longest, done where the text is read,
// off the window's thread, so that showing it lays out nothing.
struct TextLines {
  QStringList lines;
  qsizetype widest = 0;  // cells of the widest line, tabs and wide characters as they show

  static TextLines split(const QString& text);
  // Where the character at `index` of `line` begins, in cells of a monospaced grid (see
  // textcolumns: a tab reaches the next stop, a wide character takes two cells).
  static qsizetype columnOf(QStringView line, qsizetype index);
  // The character boundary nearest to the cell edge `column` (line.size() past its end).
  static qsizetype indexAt(QStringView line, qsizetype column);
  // The character of `line` at `index` and how many code units it takes (2 for a pair of
  // surrogates, else 1).
  static std::pair<char32_t, qsizetype> characterAt(QStringView line, qsizetype index);
  // The lines joined with LF.
  QString joined() const { return lines.join(QLatin1Char('\n')); }
};

// A message carried inside a message, as its preview shows it: every field display text,
// empty when the message has none.
struct NestedMessagePreview {
  std::string subject;  // "(no subject)" when it has none
  std::string from, to, cc;
  std::string date;  // in the system's time zone
  std::string messageID;
  std::size_t attachmentCount = 0;
  std::string attachmentNames;  // the first names joined with ", ", then ", … +n" for the n more
  std::string text;  // nestedMessageText(), whole
  // `text` as the window shows it, converted where the message is read: a body of many
  // megabytes would hold the window's thread up while it is converted.
  QString shownText;
  // The start of the message as written, at most PreviewText's limit, decoded as UTF-8 (a
  // sequence that is not UTF-8, or is cut at the limit, reads as U+FFFD).
  TextLines source;
  bool sourceTruncated = false;  // the message is longer than that

  // Read under a meter sized from the bytes; one that runs out keeps the header fields, read
  // from the header alone, and shows no text, no attachments line and the source.
  static NestedMessagePreview read(Bytes data);

 private:
  static void readHeaderFields(const ParsedMessage& message, NestedMessagePreview& preview);
  static void readFields(const ParsedMessage& message, WorkMeter& reading, NestedMessagePreview& preview);
};

// The text shown for an attached message: its plain body, else its HTML body as text, else
// "(no text content)". Throws WorkMeter::Exhausted.
std::string nestedMessageText(const ParsedMessage& message, WorkMeter& meter);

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

// A Markdown file as a formatted page (the engine's Markdown page, which loads nothing), from
// its first PreviewText::limit bytes; no page when the file cannot be read.
struct MarkdownPreview {
  // The page is made by the vellumbox-markdown program, within these limits.
  static constexpr std::chrono::milliseconds timeLimit{10'000};
  static constexpr std::size_t memoryLimitBytes = std::size_t{1} << 30;
  static constexpr std::size_t largestPage = std::size_t{64} << 20;

  std::optional<std::string> page;  // nothing when the program failed: the text is shown as written
  bool truncated = false;           // the file holds more than was read

  static MarkdownPreview read(const QString& path);
};

struct PreviewKind {
  enum class Kind { calendar, table, container, message, pdf, image, markdown, text, facts };

  // Files larger than this are never read to be classified.
  static constexpr std::int64_t sniffLimit = 67'108'864;
  // Calendars larger than this are shown as text: their events take some twenty times
  // the file's size once read.
  static constexpr std::int64_t calendarLimit = 8'388'608;

  Kind kind = Kind::facts;
  std::optional<ICalendar> calendar;        // with calendar
  std::optional<DelimitedText> table;       // with table
  std::shared_ptr<const Bytes> bytes;       // with container
  std::optional<NestedMessagePreview> message;  // with message
  std::optional<PreviewText> text;              // with text and markdown: the file as written
  std::optional<MarkdownPreview> markdown;      // with markdown

  static PreviewKind read(const QString& path, const std::string& mimeType);
};

// Whether the file could run as a program when the desktop opens it: an ELF, Windows or
// script file (by its bytes or its type), or a .desktop entry.
bool mayRunAsProgram(const QString& path);

// At most `limit` bytes from the start of the file and whether there were more; nothing
// when it cannot be read.
std::optional<std::pair<Bytes, bool>> readFileStart(const QString& path, std::int64_t limit);

}  // namespace vb
