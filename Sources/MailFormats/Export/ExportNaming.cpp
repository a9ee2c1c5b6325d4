#include "MailFormats/Export/ExportNaming.h"

#include <unicode/uchar.h>
#include <unicode/ucal.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "Foundation/Unicode.h"

namespace vb {

namespace {

bool isHorizontalSpace(char32_t c) { return c == U'\t' || u_charType(static_cast<UChar32>(c)) == U_SPACE_SEPARATOR; }

bool isControl(char32_t c) {
  auto type = u_charType(static_cast<UChar32>(c));
  return type == U_CONTROL_CHAR || type == U_FORMAT_CHAR;
}

std::u32string trimHorizontal(std::u32string text) {
  std::size_t start = 0, end = text.size();
  while (start < end && isHorizontalSpace(text[start])) ++start;
  while (end > start && isHorizontalSpace(text[end - 1])) --end;
  return text.substr(start, end - start);
}

std::string toUTF8(const std::u32string& text) {
  std::string out;
  for (char32_t c : text) out += unicode::encodeUTF8(c);
  return out;
}

// Control characters become blanks and folder separators hyphens: the part of cleaning
// that the pattern's own text gets too.
std::u32string withoutSeparators(std::string_view text) {
  std::u32string out = unicode::decodeUTF8(text);
  for (char32_t& c : out) {
    if (isControl(c)) c = U' ';
    else if (c == U'/' || c == U':' || c == U'\\') c = U'-';
  }
  return out;
}

std::u32string withoutLeadingDots(std::u32string text) {
  // Dots and blanks are removed until neither leads, so " .x" cannot hide either.
  for (;;) {
    std::size_t dots = 0;
    while (dots < text.size() && text[dots] == U'.') ++dots;
    std::u32string next = trimHorizontal(text.substr(dots));
    if (next == text) return text;
    text = std::move(next);
  }
}

struct CalendarParts {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

CalendarParts calendarParts(Date date, const std::string& timeZone) {
  CalendarParts parts;
  double millis = std::floor(date.secondsSince1970) * 1000.0;
  if (!std::isfinite(millis)) return parts;
  std::u16string zone(timeZone.begin(), timeZone.end());
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<UCalendar, decltype(&ucal_close)> calendar(
      ucal_open(timeZone.empty() ? nullptr : zone.data(), timeZone.empty() ? 0 : static_cast<int32_t>(zone.size()),
                "en_US_POSIX", UCAL_GREGORIAN, &status),
      &ucal_close);
  if (U_FAILURE(status)) return parts;
  ucal_setMillis(calendar.get(), millis, &status);
  auto field = [&](UCalendarDateFields f) {
    UErrorCode s = U_ZERO_ERROR;
    int32_t value = ucal_get(calendar.get(), f, &s);
    return U_SUCCESS(s) ? value : 0;
  };
  if (U_FAILURE(status)) return parts;
  parts.year = field(UCAL_EXTENDED_YEAR);
  parts.month = field(UCAL_MONTH) + 1;
  parts.day = field(UCAL_DATE);
  parts.hour = field(UCAL_HOUR_OF_DAY);
  parts.minute = field(UCAL_MINUTE);
  parts.second = field(UCAL_SECOND);
  return parts;
}

std::string padded(int value, int width) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%0*d", width, value);
  return buffer;
}

}  // namespace

std::string_view ExportNaming::rawValue(Placeholder placeholder) {
  switch (placeholder) {
    case Placeholder::year: return "yyyy";
    case Placeholder::month: return "MM";
    case Placeholder::day: return "dd";
    case Placeholder::hour: return "HH";
    case Placeholder::minute: return "mm";
    case Placeholder::second: return "ss";
    case Placeholder::subject: return "subject";
    case Placeholder::from: return "from";
    case Placeholder::to: return "to";
    case Placeholder::folder: return "folder";
    case Placeholder::messageID: return "id";
    case Placeholder::sequence: return "seq";
  }
  return {};
}

std::optional<ExportNaming::Placeholder> ExportNaming::placeholderFromRaw(std::string_view text) {
  for (Placeholder p : allPlaceholders)
    if (rawValue(p) == text) return p;
  return std::nullopt;
}

std::string ExportNaming::token(Placeholder placeholder) { return "{" + std::string(rawValue(placeholder)) + "}"; }

std::string_view ExportNaming::explanation(Placeholder placeholder) {
  switch (placeholder) {
    case Placeholder::year: return "Year, four digits";
    case Placeholder::month: return "Month, 01\u201312";
    case Placeholder::day: return "Day, 01\u201331";
    case Placeholder::hour: return "Hour, 00\u201323";
    case Placeholder::minute: return "Minute, 00\u201359";
    case Placeholder::second: return "Second, 00\u201359";
    case Placeholder::subject: return "Subject, as received";
    case Placeholder::from: return "Sender's address";
    case Placeholder::to: return "First recipient's address";
    case Placeholder::folder: return "Mailbox the message was filed in";
    case Placeholder::messageID: return "First 16 characters of the message's hash";
    case Placeholder::sequence: return "Position in this export, from 1";
  }
  return {};
}

std::string ExportNaming::sanitised(std::string_view value) {
  return toUTF8(withoutLeadingDots(trimHorizontal(withoutSeparators(value))));
}

std::string ExportNaming::trimmed(std::string_view name) {
  std::string text = toUTF8(trimHorizontal(unicode::decodeUTF8(name)));
  auto characters = unicode::graphemes(text);
  if (characters.size() > maximumLength) characters.resize(maximumLength);
  std::size_t bytes = 0;
  for (const auto& c : characters) bytes += c.size();
  while (bytes > maximumLength && !characters.empty()) {
    bytes -= characters.back().size();
    characters.pop_back();
  }
  text.clear();
  for (const auto& c : characters) text += c;
  std::u32string finished = trimHorizontal(unicode::decodeUTF8(text));
  while (!finished.empty() && finished.back() == U'.') finished.pop_back();
  return finished.empty() ? std::string("message") : toUTF8(finished);
}

std::string ExportNaming::name(std::optional<Date> date, std::string_view subject, std::string_view from,
                               std::string_view to, std::string_view folder, std::string_view identifier,
                               std::int64_t sequence, const std::string& timeZone) const {
  CalendarParts parts;
  if (date) parts = calendarParts(*date, timeZone);
  auto value = [&](Placeholder p) -> std::string {
    switch (p) {
      case Placeholder::year: return padded(parts.year, 4);
      case Placeholder::month: return padded(parts.month, 2);
      case Placeholder::day: return padded(parts.day, 2);
      case Placeholder::hour: return padded(parts.hour, 2);
      case Placeholder::minute: return padded(parts.minute, 2);
      case Placeholder::second: return padded(parts.second, 2);
      case Placeholder::subject: return std::string(subject);
      case Placeholder::from: return std::string(from);
      case Placeholder::to: return std::string(to);
      case Placeholder::folder: return std::string(folder);
      case Placeholder::messageID: return std::string(identifier);
      case Placeholder::sequence: return std::to_string(sequence);
    }
    return {};
  };
  // One pass over the pattern: tokens are replaced by their cleaned values, every other
  // piece of the pattern loses its separators and control characters.
  std::string result;
  std::size_t literalStart = 0, i = 0;
  auto flushLiteral = [&](std::size_t end) {
    result += toUTF8(withoutSeparators(std::string_view(pattern).substr(literalStart, end - literalStart)));
  };
  while (i < pattern.size()) {
    if (pattern[i] == '{') {
      std::size_t close = pattern.find('}', i + 1);
      if (close != std::string::npos) {
        if (auto p = placeholderFromRaw(std::string_view(pattern).substr(i + 1, close - i - 1))) {
          flushLiteral(i);
          result += sanitised(value(*p));
          i = literalStart = close + 1;
          continue;
        }
      }
    }
    ++i;
  }
  flushLiteral(pattern.size());
  // A pattern that begins with a dot (or a value left empty before one) would hide the file.
  return trimmed(toUTF8(withoutLeadingDots(unicode::decodeUTF8(result))));
}

bool ExportNaming::distinguishesMessages() const {
  for (std::string_view t : {"{subject}", "{id}", "{seq}", "{ss}", "{mm}", "{HH}", "{dd}"})
    if (pattern.find(t) != std::string::npos) return true;
  return false;
}

std::string ExportNaming::folderPath(std::string_view mailboxPath) {
  std::string joined;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= mailboxPath.size(); ++i) {
    if (i < mailboxPath.size() && mailboxPath[i] != '/' && mailboxPath[i] != '\\') continue;
    std::string level = sanitised(mailboxPath.substr(start, i - start));
    start = i + 1;
    if (level.empty()) continue;
    if (!joined.empty()) joined += '/';
    joined += trimmed(level);
  }
  return joined.empty() ? std::string("INBOX") : joined;
}

std::string ExportNameAllocator::claim(std::string_view base, std::string_view extension) {
  std::string candidate = std::string(base) + "." + std::string(extension);
  for (int n = 2; taken.count(unicode::lowercased(candidate)) > 0; ++n) {
    std::string suffix = " (" + std::to_string(n) + ")";
    auto characters = unicode::graphemes(base);
    std::size_t bytes = base.size();
    while (!characters.empty() && bytes + suffix.size() > ExportNaming::maximumLength) {
      bytes -= characters.back().size();
      characters.pop_back();
    }
    std::string shortened;
    for (const auto& c : characters) shortened += c;
    candidate = toUTF8(trimHorizontal(unicode::decodeUTF8(shortened))) + suffix + "." + std::string(extension);
  }
  taken.insert(unicode::lowercased(candidate));
  return candidate;
}

}  // namespace vb
