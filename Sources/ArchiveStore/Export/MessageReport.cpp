/*
 * Lays out archived messages as one plain-text report and supplies the words, size format and
 * length limits that the HTML page uses as well. text() chooses the words for the language once,
 * measures the captions for a common column, gathers the output as a list of lines and joins them
 * at the end. The field helpers cut long values and say so in the report's language. Nothing is
 * kept between calls, but header() reads the clock, so the same items give a different text later.
 */
#include "ArchiveStore/Export/MessageReport.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "Foundation/ISO8601.h"
#include "Foundation/Unicode.h"

namespace vb {

namespace {

// Pieces of `text` between line breaks: LF, VT, FF, CR, NEL, LINE SEPARATOR, PARAGRAPH
// SEPARATOR; CR LF counts as one.
std::vector<std::string_view> bodyLines(std::string_view text) {
  // The pieces are views into the caller's text, which has to outlive them. There is at least one
  // piece: empty text gives one empty line, and a break at the very end gives an empty last one.
  std::vector<std::string_view> lines;
  std::size_t start = 0, i = 0;
  while (i < text.size()) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    std::size_t breakLength = 0;
    // The breaks beyond ASCII are compared byte by byte in their UTF-8 form, two bytes for NEL and
    // three for the two separators. The bounds checks come first, so a sequence cut off at the end
    // counts as text.
    if (c >= 0x0A && c <= 0x0D)
      breakLength = (c == 0x0D && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
    else if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x85)
      breakLength = 2;
    else if (c == 0xE2 && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x80 &&
             (static_cast<unsigned char>(text[i + 2]) == 0xA8 || static_cast<unsigned char>(text[i + 2]) == 0xA9))
      breakLength = 3;
    if (breakLength == 0) {
      ++i;
      continue;
    }
    lines.push_back(text.substr(start, i - start));
    i += breakLength;
    start = i;
  }
  lines.push_back(text.substr(start));
  return lines;
}

// Counts characters as the reader sees them, not bytes, so accented captions line up: "Boîte"
// padded to 9 gets four spaces. A caption wider than the column is left as it is, since the
// unsigned difference would wrap around.
std::string padded(const std::string& caption, std::size_t width) {
  const std::size_t length = unicode::graphemeCount(caption);
  return caption + std::string(width > length ? width - length : 0, ' ');
}

}  // namespace

MessageReport::Words MessageReport::words(ReportLanguage language) {
  // Each list holds one text per language, in the order English, German, French, Italian, Spanish.
  // A text out of place would appear in the wrong language.
  auto pick = [language](std::initializer_list<std::string_view> texts) { return reportLanguage::pick(language, texts); };
  Words w;
  w.from = pick({"From", "Von", "De", "Da", "De"});
  w.to = pick({"To", "An", "À", "A", "Para"});
  w.date = pick({"Date", "Datum", "Date", "Data", "Fecha"});
  w.mailbox = pick({"Mailbox", "Postfach", "Boîte", "Casella", "Buzón"});
  // The caption used by text(); the HTML page takes the next one. They differ only in English and
  // German.
  w.attached = pick({"Attached", "Anhang", "Pièces jointes", "Allegati", "Adjuntos"});
  w.attachments = pick({"Attachments", "Anhänge", "Pièces jointes", "Allegati", "Adjuntos"});
  w.noSubject = pick({"(no subject)", "(kein Betreff)", "(sans objet)", "(nessun oggetto)", "(sin asunto)"});
  // Speaks of the digest above, so it may only be printed after the SHA-256 line, as text() does
  // at the end of a cut body.
  w.rest = pick({"\u2014 the rest of this message is not printed; it is held whole in the archive under the digest above",
                 "\u2014 der Rest dieser Nachricht ist nicht gedruckt; sie liegt vollständig im Archiv unter der "
                 "obigen Prüfsumme",
                 "\u2014 la suite de ce message n'est pas imprimée ; il est conservé en entier dans l'archive sous "
                 "l'empreinte ci-dessus",
                 "\u2014 il resto di questo messaggio non è stampato; è conservato integralmente nell'archivio con "
                 "l'impronta indicata sopra",
                 "\u2014 el resto de este mensaje no se imprime; se conserva íntegro en el archivo bajo la huella "
                 "indicada arriba"});
  // Names the digest without saying where it stands, because cut fields are also printed ahead of
  // it.
  w.restOfField =
      pick({"\u2014 the rest of this field is not printed; the message is held whole in the archive under its digest",
            "\u2014 der Rest dieses Feldes ist nicht gedruckt; die Nachricht liegt vollständig im Archiv unter ihrer "
            "Prüfsumme",
            "\u2014 la suite de ce champ n'est pas imprimée ; le message est conservé en entier dans l'archive sous son "
            "empreinte",
            "\u2014 il resto di questo campo non è stampato; il messaggio è conservato integralmente nell'archivio con la "
            "sua impronta",
            "\u2014 el resto de este campo no se imprime; el mensaje se conserva íntegro en el archivo bajo su huella"});
  w.provenance = pick(
      {"Each message is printed from the bytes held in the archive. The digest beside it identifies that record "
       "exactly, so any page of this document can be checked against the archive it came from.",
       "Jede Nachricht ist aus den im Archiv abgelegten Bytes gedruckt. Die Prüfsumme daneben bezeichnet genau "
       "diesen Datensatz, so dass jede Seite dieses Dokuments mit dem Archiv verglichen werden kann, aus dem sie "
       "stammt.",
       "Chaque message est imprimé à partir des octets conservés dans l'archive. L'empreinte qui l'accompagne "
       "identifie exactement cet enregistrement, de sorte que chaque page de ce document peut être vérifiée auprès "
       "de l'archive dont elle provient.",
       "Ogni messaggio è stampato dai byte conservati nell'archivio. L'impronta accanto identifica esattamente quel "
       "record, così ogni pagina di questo documento può essere verificata con l'archivio da cui proviene.",
       "Cada mensaje se imprime a partir de los bytes conservados en el archivo. La huella que lo acompaña "
       "identifica exactamente ese registro, de modo que cualquier página de este documento puede cotejarse con el "
       "archivo del que procede."});
  return w;
}

// Units are decimal, with one digit after the point below 10 and none from there on: 1536 gives
// "1.5 KB" and 25000000 gives "25 MB". Terabytes are the last unit, so larger sizes just get a
// longer number.
std::string MessageReport::humanBytes(std::int64_t bytes) {
  if (bytes < 1000) return std::to_string(bytes) + " B";
  static constexpr std::array<const char*, 4> units{"KB", "MB", "GB", "TB"};
  double value = static_cast<double>(bytes) / 1000;
  std::size_t unit = 0;
  while (value >= 1000 && unit + 1 < units.size()) {
    value /= 1000;
    ++unit;
  }
  char buffer[64];
  // std::to_chars ignores the locale, so the decimal separator is a point in every language. The
  // largest 64-bit size has seven digits in terabytes and fits the buffer easily.
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, value < 10 ? 1 : 0);
  return std::string(buffer, result.ptr) + " " + units[unit];
}

// A missing name and one of nothing but white space are treated alike. The size is left out when
// it is zero or negative: " a.pdf " with 2048 bytes gives "a.pdf (2.0 KB)", with 0 bytes just
// "a.pdf".
std::string MessageReport::attachmentLine(const std::optional<std::string>& name, std::int64_t bytes) {
  std::string line = name ? unicode::trimmed(*name) : std::string();
  if (line.empty()) line = "(unnamed)";
  if (bytes > 0) line += " (" + humanBytes(bytes) + ")";
  return line;
}

std::string MessageReport::header(const Options& options, std::int64_t count) {
  const std::string noun = count == 1 ? reportLanguage::pick(options.language,
                                                             {"message", "Nachricht", "message", "messaggio", "mensaje"})
                                      : reportLanguage::pick(options.language, {"messages", "Nachrichten", "messages",
                                                                                "messaggi", "mensajes"});
  return options.archiveName + " \u00b7 " + std::to_string(count) + " " + noun + " \u00b7 " +
         iso8601::formatWholeSeconds(Date::now());
}

std::string MessageReport::shownField(const std::string& value, const Words& words) {
  std::string shown = unicode::prefixCharacters(value, maximumFieldCharacters);
  // The limit counts characters, but as the shown text is a prefix of the value, comparing byte
  // lengths is enough to tell whether something was cut.
  if (shown.size() < value.size()) shown += " \u2026 " + words.restOfField;
  return shown;
}

std::size_t MessageReport::attachmentsShown(const std::vector<std::string>& lines) {
  std::size_t shown = 0, characters = 0;
  for (const std::string& line : lines) {
    // The 2 stands for the comma and space before every name but the first, so names of 5 and 7
    // characters count as 14.
    characters += (shown == 0 ? 0 : 2) + unicode::graphemeCount(line);
    // Names are kept whole or left out. The first is counted even when it exceeds the limit alone,
    // so the result is zero only for an empty list.
    if (shown >= 1 && characters > maximumFieldCharacters) break;
    ++shown;
  }
  return shown;
}

std::string MessageReport::attachmentsField(const std::vector<std::string>& lines, const Words& words) {
  const std::size_t shown = attachmentsShown(lines);
  std::string joined;
  for (std::size_t i = 0; i < shown; ++i) joined += (i ? ", " : "") + lines[i];
  if (shown < lines.size()) return joined + " \u2026 " + words.restOfField;
  // With every name shown, only a single name longer than the limit can still be cut here.
  return shownField(joined, words);
}

std::string MessageReport::text(const std::vector<Item>& items, const Options& options) {
  const Words w = words(options.language);
  std::vector<std::string> lines;
  const std::string title = shownField(options.title, w);
  lines.push_back(title);
  // The underline follows the title as shown, after any cut, and has at least four signs even
  // under an empty title.
  lines.push_back(std::string(std::max<std::size_t>(4, unicode::graphemeCount(title)), '='));
  lines.push_back(header(options, static_cast<std::int64_t>(items.size())));
  lines.emplace_back();

  // Nine is the least width and leaves room for "SHA-256", which is not measured below. In French
  // "Pièces jointes" widens the column to 14.
  std::size_t width = 9;
  for (const std::string* caption : {&w.from, &w.to, &w.date, &w.mailbox, &w.attached})
    width = std::max(width, unicode::graphemeCount(*caption));
  const auto field = [&](const std::string& caption, const std::string& value) {
    lines.push_back("    " + padded(caption, width) + ": " + value);
  };

  std::size_t number = 0;
  for (const Item& item : items) {
    lines.push_back("[" + std::to_string(++number) + "] " +
                    (item.subject.empty() ? w.noSubject : shownField(item.subject, w)));
    field(w.from, shownField(item.from, w));
    field(w.to, shownField(item.to, w));
    field(w.date, item.date ? iso8601::formatWholeSeconds(*item.date) : "\u2014");
    field(w.mailbox, shownField(item.mailbox, w));
    if (!item.attachments.empty()) field(w.attached, attachmentsField(item.attachments, w));
    field("SHA-256", item.sha256);
    // An item without body text ends after its digest, with no blank line for the body and no note
    // about a cut.
    if (options.includeBodies && !item.body.empty()) {
      lines.emplace_back();
      const auto limit = static_cast<std::size_t>(options.maximumBodyCharacters);
      const std::string shown = unicode::prefixCharacters(item.body, limit);
      const bool cut = shown.size() < item.body.size();
      // The lines are views into the shown text, which stays alive through the loop. The indent
      // keeps a body line such as "[2]" from starting at the margin, where the numbered headings
      // stand.
      for (std::string_view line : bodyLines(shown)) lines.push_back("    " + std::string(line));
      if (cut) lines.push_back("    " + w.rest);
    }
    lines.emplace_back();
  }
  lines.push_back(w.provenance);

  std::string out;
  // Line feeds go between the lines only, so the text does not end in one.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) out += '\n';
    out += lines[i];
  }
  return out;
}

// The switch names each value and has no default, which lets a compiler warn when one is added.
// The last case leaves the switch so that the function still ends in a return.
std::string_view rawValue(MessageReport::ImageHandling handling) {
  switch (handling) {
    case MessageReport::ImageHandling::included:
      return "included";
    case MessageReport::ImageHandling::omitted:
      return "omitted";
    case MessageReport::ImageHandling::includingLinked:
      break;
  }
  return "includingLinked";
}

// Reads a name by comparing it with what rawValue() writes, so the two directions cannot drift
// apart. The match is exact, upper and lower case included, and other text gives no value. A new
// value must also be in allImageHandlings to be found.
template <>
std::optional<MessageReport::ImageHandling> fromRaw<MessageReport::ImageHandling>(std::string_view text) {
  for (MessageReport::ImageHandling handling : MessageReport::allImageHandlings)
    if (rawValue(handling) == text) return handling;
  return std::nullopt;
}

}  // namespace vb
