/*
 * Chooses a preview for a file and reads what that preview will show. PreviewKind::read derives a
 * type from the MIME type or the file name, loads the bytes of files small enough, then runs its
 * tests in a fixed order, the first match winning. A calendar or table parser that gives up lets
 * the file fall through to the later tests, ending in text or bare facts. File contents kept in a
 * result come through readFileStart, which bounds each read, and a WorkMeter bounds the parsing of
 * messages, calendars and tables.
 */
#include "VellumboxApp/Model/PreviewKind.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QTimeZone>
#include <algorithm>
#include <array>
#include <chrono>
#include <string_view>

#include "Foundation/HelperProcess.h"
#include "Foundation/Unicode.h"
#include "MailCore/ByteScanner.h"
#include "MailCore/Charset.h"
#include "MailCore/DateParser.h"
#include "MailCore/HTMLText.h"
#include "MailCore/ParsedMessage.h"
#include "MailFormats/Attachments/Containers.h"
#include "MailFormats/Preview/MarkdownHTML.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Support/TextColumns.h"
#include "VellumboxApp/Support/DragFileNames.h"
#include "VellumboxApp/Support/Formatting.h"
#include "VellumboxApp/Support/HexBytes.h"

namespace vb {

namespace {

constexpr std::array<std::string_view, 5> markdownExtensions{"md", "markdown", "mdown", "mkd", "mkdn"};
constexpr std::array<std::string_view, 3> tableExtensions{"csv", "tsv", "tab"};
constexpr std::array<std::string_view, 10> textExtensions{"json", "xml", "log", "txt", "vcf",
                                                          "yml", "yaml", "html", "htm", "rtf"};

template <std::size_t N>
bool among(const std::array<std::string_view, N>& list, const std::string& value) {
  for (std::string_view entry : list)
    if (entry == value) return true;
  return false;
}

bool contains(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

// The content type from the MIME type, else from the extension; invalid when neither is known.
QMimeType contentType(const std::string& mimeType, const QString& fileName) {
  const QMimeDatabase database;
  QMimeType type = database.mimeTypeForName(qtext(mimeType));
  // The database's default type, application/octet-stream, counts as unknown in both tries: given
  // with "notes.json", it yields to the extension and the result is application/json.
  if (!type.isValid() || type.isDefault()) type = database.mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
  return type.isDefault() ? QMimeType() : type;
}

// U+0080…U+009F, written C2 80…C2 9F: the decoder's stand-ins for the bytes Windows-1252
// leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D).
bool holdsUndefinedBytes(std::string_view text) {
  // Writing the bound as at + 1 keeps it right for an empty text, where size() - 1 would wrap
  // round. C2 A0, the no-break space, is let through.
  for (std::size_t at = 0; at + 1 < text.size(); ++at)
    if (static_cast<unsigned char>(text[at]) == 0xC2 && static_cast<unsigned char>(text[at + 1]) < 0xA0) return true;
  return false;
}

// How many addresses or names of a list the preview shows.
constexpr std::size_t shownItems = 20;

// The items shown joined with ", ", then ", … +n" for the n more of `total`.
std::string shownItemsAndMore(const std::vector<std::string>& shown, std::size_t total) {
  std::string text;
  for (const std::string& item : shown) text += (text.empty() ? "" : ", ") + item;
  if (total > shown.size())
    text += ", \u2026 +" + FormatterCache::shared().count(static_cast<std::int64_t>(total - shown.size()));
  return text;
}

// The first addresses of a header field, and how many more it holds: a list of millions is
// counted, never kept.
std::string shownList(const ParsedMessage& message, std::string_view field) {
  const AddressParser::Head head = message.addressHead(field, shownItems);
  std::vector<std::string> shown;
  for (const MailAddress& address : head.first) shown.push_back(address.formatted());
  return shownItemsAndMore(shown, head.total);
}

}  // namespace

std::string nestedMessageText(const ParsedMessage& message, WorkMeter& meter) {
  std::string plain = message.plainTextBody(meter);
  // A plain part of no-break or ideographic spaces says nothing either.
  if (!unicode::trimmed(plain).empty()) return plain;
  if (const auto html = message.htmlBody(meter)) return HTMLText::strip(*html);
  return "(no text content)";
}

TextLines TextLines::split(const QString& text) {
  TextLines split;
  qsizetype start = 0;
  const qsizetype size = text.size();
  // The loop runs one step past the last character so that the end of the text closes the final
  // line: "a\n" gives "a" and an empty line, and an empty text gives one empty line.
  for (qsizetype at = 0; at <= size; ++at) {
    if (at < size && text[at] != QLatin1Char('\n') && text[at] != QLatin1Char('\r')) continue;
    split.lines.append(text.mid(start, at - start));
    split.widest = std::max(split.widest, columnOf(split.lines.back(), at - start));
    if (at + 1 < size && text[at] == QLatin1Char('\r') && text[at + 1] == QLatin1Char('\n')) ++at;
    start = at + 1;
  }
  return split;
}

std::pair<char32_t, qsizetype> TextLines::characterAt(QStringView line, qsizetype index) {
  // The index must lie inside the line. A surrogate without its partner comes back as its own
  // value with one unit, so a caller stepping by the units moves on.
  const QChar unit = line[index];
  if (unit.isHighSurrogate() && index + 1 < line.size() && line[index + 1].isLowSurrogate())
    return {QChar::surrogateToUcs4(unit, line[index + 1]), 2};
  return {unit.unicode(), 1};
}

qsizetype TextLines::columnOf(QStringView line, qsizetype index) {
  qsizetype column = 0;
  // A tab's width depends on where it starts, so the line is walked from its beginning. An index
  // between the halves of a surrogate pair counts the whole character.
  for (qsizetype at = 0; at < std::min(index, line.size());) {
    const auto [character, units] = characterAt(line, at);
    column = textcolumns::nextColumn(column, character);
    at += units;
  }
  return column;
}

qsizetype TextLines::indexAt(QStringView line, qsizetype column) {
  qsizetype reached = 0;
  for (qsizetype at = 0; at < line.size();) {
    const auto [character, units] = characterAt(line, at);
    const qsizetype next = textcolumns::nextColumn(reached, character);
    // This character spans the wanted edge; the nearer side wins and a tie goes to its start. For
    // a wide character over cells 4 to 6, column 5 is 1 away from either side, so the index before
    // it is returned.
    if (next > column) return column - reached <= next - column ? at : at + units;
    reached = next;
    at += units;
  }
  return line.size();
}

NestedMessagePreview NestedMessagePreview::read(Bytes data) {
  NestedMessagePreview preview;
  // The source and a copy of the header are taken first, because the data is moved into the
  // ParsedMessage below. A message that can't be split counts as header throughout.
  preview.source = TextLines::split(qtext(ByteView(data).substr(0, PreviewText::limit)));
  preview.sourceTruncated = data.size() > PreviewText::limit;
  const auto split = splitHeaderAndBody(data);
  Bytes header(split ? split->header : ByteView(data));
  WorkMeter reading("the attached message", data.size());
  // The meter can run out midway, for instance after the attachments were listed but before the
  // text was found, so the handler starts from a new preview instead of keeping half-filled
  // fields.
  try {
    readFields(ParsedMessage(std::move(data), reading), reading, preview);
  } catch (const WorkMeter::Exhausted&) {
    // A message whose parts take far more to read than its size still shows its header
    // fields, read from the header alone, and its source.
    preview = NestedMessagePreview{.subject = "(no subject)", .text = "(no text content)", .source = std::move(preview.source),
                                   .sourceTruncated = preview.sourceTruncated};
    // The first meter is spent, so the second attempt gets its own, sized from the header.
    WorkMeter headerReading("the attached message's header", header.size());
    try {
      readHeaderFields(ParsedMessage(std::move(header), headerReading), preview);
    } catch (const WorkMeter::Exhausted&) {
      // A header too costly on its own leaves the fallbacks above.
    }
  }
  preview.shownText = qtext(preview.text);
  return preview;
}

void NestedMessagePreview::readHeaderFields(const ParsedMessage& message, NestedMessagePreview& preview) {
  preview.subject = message.subject();
  if (preview.subject.empty()) preview.subject = "(no subject)";
  preview.from = shownList(message, "from");
  preview.to = shownList(message, "to");
  preview.cc = shownList(message, "cc");
  if (const auto date = message.date())
    preview.date = MailDate::format(*date, MailDate::TimeZone::named(utf8(QString::fromUtf8(QTimeZone::systemTimeZoneId()))));
  preview.messageID = message.messageID().value_or("");
}

void NestedMessagePreview::readFields(const ParsedMessage& message, WorkMeter& reading, NestedMessagePreview& preview) {
  readHeaderFields(message, preview);
  const auto attachments = message.attachments(reading);
  if (!attachments.empty()) {
    // The first names, and how many more: a message of thousands of parts gives one short line.
    std::vector<std::string> shown;
    // Goes on counting after the twentieth name, while attachmentCount includes unnamed
    // attachments: of 25 with 3 unnamed, 20 names are shown, then ", … +2".
    std::size_t named = 0;
    for (const AttachmentRef& attachment : attachments)
      if (attachment.filename && ++named <= shownItems) shown.push_back(*attachment.filename);
    preview.attachmentCount = attachments.size();
    preview.attachmentNames = shownItemsAndMore(shown, named);
  }
  preview.text = nestedMessageText(message, reading);
}

std::optional<std::pair<Bytes, bool>> readFileStart(const QString& path, std::int64_t limit) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  // One byte beyond the limit is asked for, so a longer file gives itself away: with a limit of 4,
  // five bytes read mean four are kept and the flag is true. An empty file is a success with no
  // bytes.
  const QByteArray start = file.read(limit + 1);
  if (start.isEmpty() && file.error() != QFileDevice::NoError) return std::nullopt;
  const bool longer = start.size() > limit;
  return std::make_pair(Bytes(start.constData(), static_cast<std::size_t>(longer ? limit : start.size())), longer);
}

bool mayRunAsProgram(const QString& path) {
  const QFileInfo info(path);
  if (info.suffix().compare(QLatin1String("desktop"), Qt::CaseInsensitive) == 0) return true;
  // Four bytes cover the longest of the three marks. The ELF mark is split into two literals
  // because its E would otherwise be read as another digit of the hex escape. An unreadable file
  // goes on to the type tests.
  if (const auto start = readFileStart(path, 4))
    if (start->first.starts_with("#!") || start->first.starts_with("\x7F" "ELF") || start->first.starts_with("MZ"))
      return true;
  static const std::array<const char*, 9> programs{
      "application/x-executable",  "application/x-sharedlib", "application/x-shellscript",
      "application/x-desktop",     "application/x-ms-dos-executable", "application/x-msdownload",
      "application/x-msi",         "application/java-archive", "application/vnd.microsoft.portable-executable"};
  const QMimeDatabase database;
  // The first lookup may weigh contents as well as the name, the second goes by the extension
  // alone; either one naming a program, or a type derived from one, is enough.
  for (const QMimeType& type : {database.mimeTypeForFile(info), database.mimeTypeForFile(info, QMimeDatabase::MatchExtension)})
    for (const char* program : programs)
      if (type.inherits(QLatin1String(program))) return true;
  return false;
}

PreviewKind PreviewKind::read(const QString& path, const std::string& mime) {
  const QFileInfo info(path);
  const std::string extension = utf8(info.suffix().toLower());
  const QMimeType type = contentType(mime, info.fileName());
  const auto conforms = [&](const char* family) { return type.isValid() && type.inherits(QLatin1String(family)); };

  std::optional<Bytes> bytes;
  // A file of exactly sniffLimit bytes is still read. The flag is checked as well because the file
  // may have grown since its size was taken, and the parsers must not get a partial file.
  if (!info.exists() || info.size() <= sniffLimit)
    if (auto start = readFileStart(path, sniffLimit); start && !start->second) bytes = std::move(start->first);

  PreviewKind result;
  const auto decided = [&](Kind kind) {
    result.kind = kind;
    return result;
  };
  // Moves the bytes out, so it may only be used in a return. The shared pointer lets copies of the
  // result share one buffer.
  const auto keepingBytes = [&](Kind kind) {
    result.bytes = std::make_shared<const Bytes>(std::move(*bytes));
    return decided(kind);
  };
  if (bytes && Containers::kind(*bytes, utf8(info.fileName())) != ContainerKind::unknown)
    return keepingBytes(Kind::container);
  if (mime == "application/pdf" || extension == "pdf" || conforms("application/pdf")) return decided(Kind::pdf);
  // A calendar or table that takes more work than its size accounts for is shown as the
  // text it is.
  if (bytes && (extension == "ics" || contains(mime, "calendar"))) {
    try {
      WorkMeter work(utf8(info.fileName()), bytes->size());
      result.calendar = ICalendar::parse(*bytes, static_cast<std::size_t>(calendarLimit), work);
    } catch (const WorkMeter::Exhausted&) {
      result.calendar.reset();
    }
    // A calendar without a result goes on to the later tests; with the MIME type text/calendar it
    // ends as text.
    if (result.calendar) return decided(Kind::calendar);
  }
  if (bytes && (extension == "eml" || mime == "message/rfc822")) {
    result.message = NestedMessagePreview::read(std::move(*bytes));
    return decided(Kind::message);
  }
  if (bytes && (among(tableExtensions, extension) || contains(mime, "csv") || contains(mime, "tab-separated"))) {
    try {
      WorkMeter work(utf8(info.fileName()), bytes->size(), DelimitedText::workBudget);
      // Only the tsv extension fixes the delimiter; for csv, tab or a match by MIME type the
      // parser is given none.
      const auto delimiter = extension == "tsv" ? std::optional<char32_t>(U'\t') : std::nullopt;
      result.table = DelimitedText::parse(*bytes, delimiter, work);
    } catch (const WorkMeter::Exhausted&) {
      result.table.reset();
    }
    if (result.table) return decided(Kind::table);
  }
  // Stands before the text test because some pictures are markup too: image/svg+xml derives from
  // application/xml, which that test accepts.
  if (mime.starts_with("image/") || (type.isValid() && type.name().startsWith(QLatin1String("image/"))))
    return decided(Kind::image);
  // Must precede the text test, which would take text/markdown by its prefix. The plain text is
  // stored too, so there is something to show when no page was made.
  if (among(markdownExtensions, extension) || mime == "text/markdown" || mime == "text/x-markdown") {
    result.text = PreviewText::read(path);
    result.markdown = MarkdownPreview::read(path);
    return decided(Kind::markdown);
  }
  // Doesn't depend on the bytes loaded above: PreviewText::read reads the start of the file
  // itself, so a log larger than sniffLimit still gets a text preview.
  if (mime.starts_with("text/") || conforms("text/plain") || conforms("application/json") ||
      conforms("application/xml") || among(textExtensions, extension)) {
    result.text = PreviewText::read(path);
    return decided(Kind::text);
  }
  return decided(Kind::facts);
}

std::string PreviewText::decode(ByteView bytes, bool cutShort) {
  if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) return MarkdownHTML::text(bytes, cutShort);
  // Only a cut text has its unfinished last character dropped; in a complete file such an ending
  // stays and fails the UTF-8 check.
  const ByteView whole = cutShort ? bytes.substr(0, MarkdownHTML::completeUTF8End(bytes)) : bytes;
  if (unicode::isValidUTF8(whole)) return std::string(whole);
  // Comes after UTF-8 because most UTF-8 text would also decode as Windows-1252, only to the wrong
  // characters. A file holding byte 0x81 is refused here and shown in hexadecimal.
  if (const auto windows = Charset::encoding("windows-1252"))
    if (auto text = Charset::decodeStrictly(bytes, *windows); text && !holdsUndefinedBytes(*text)) return *text;
  std::string hex;
  for (const std::string& byte : hexByteTexts(bytes)) hex += (hex.empty() ? "" : " ") + byte;
  return hex;
}

MarkdownPreview MarkdownPreview::read(const QString& path) {
  static const helperprocess::Program converter{"vellumbox-markdown", "VELLUMBOX_MARKDOWN", VB_MARKDOWN_BUILD_PATH,
                                                "preview", "Markdown attachments are shown as they are written"};
  MarkdownPreview result;
  if (auto start = readFileStart(path, static_cast<std::int64_t>(PreviewText::limit))) {
    result.truncated = start->second;
    // cmark-gfm calls abort() when an allocation fails: it runs in a process of its own.
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(timeLimit).count();
    // The program is told whether the text was cut, its time in whole seconds (10,000 ms becomes
    // 10) and its memory. Asking for largestPage + 1 bytes tells an oversized page from one that
    // just fits; the oversized one is dropped whole.
    auto finished = helperprocess::run(
        converter, {start->second ? "1" : "0", std::to_string(seconds), std::to_string(memoryLimitBytes)}, start->first,
        timeLimit, largestPage + 1);
    if (finished && finished->exitStatus == 0 && finished->output.size() <= largestPage)
      result.page = std::move(finished->output);
  }
  return result;
}

PreviewText PreviewText::read(const QString& path) {
  const auto start = readFileStart(path, static_cast<std::int64_t>(limit));
  if (!start) return {};
  return PreviewText{decode(start->first, start->second), start->second};
}

}  // namespace vb
