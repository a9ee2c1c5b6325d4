#include "MailFormats/Preview/DelimitedText.h"

#include <algorithm>
#include <array>

#include "Foundation/HeapCost.h"
#include "Foundation/Unicode.h"
#include "MailCore/Charset.h"
#include "MailFormats/Preview/FloatLiteral.h"

namespace vb {

namespace {

struct Decoded {
  std::string text;
  std::string encoding;
};

Decoded decode(ByteView data) {
  if (data.size() >= 3 && data.substr(0, 3) == "\xEF\xBB\xBF") data.remove_prefix(3);
  if (unicode::isValidUTF8(data)) return {std::string(data), "UTF-8"};
  if (auto utf16 = Charset::encoding("utf-16le"))
    if (auto text = Charset::decodeStrictly(data, *utf16); text && text->find('\n') != std::string::npos)
      return {std::move(*text), "UTF-16"};
  // Windows-1252 reads every byte (its undefined ones as the code points of the same
  // value), so the one-character-per-byte reading is never needed.
  return {Charset::decodeWindows1252(data), "Windows-1252"};
}

// Calls f with each character of the text, CR LF taken as two; stops when f returns false.
template <typename F>
void forEachCharacter(std::string_view text, F&& f) {
  unicode::forEachCharacterView(text, [&](std::string_view c) {
    if (c == "\r\n") return f(c.substr(0, 1)) && f(c.substr(1));
    return f(c);
  });
}

bool isWhitespaceOnly(std::string_view field) { return unicode::trimmed(field).empty(); }

// The bytes of the first `count` lines, as far as detectDelimiter() reads.
std::size_t firstLinesLength(std::string_view text, std::size_t count) {
  std::size_t end = 0;
  for (std::size_t line = 0; line < count && end < text.size(); ++line) {
    const std::size_t feed = text.find('\n', end);
    end = feed == std::string_view::npos ? text.size() : feed + 1;
  }
  return end;
}

bool readsAsNumber(std::string field) {
  std::replace(field.begin(), field.end(), ',', '.');
  return parseFloatLiteral(field).has_value();
}

}  // namespace

std::size_t DelimitedText::columnCount() const {
  std::size_t count = headerRow ? headerRow->size() : 0;
  for (const auto& row : rows) count = std::max(count, row.size());
  return count;
}

char32_t DelimitedText::detectDelimiter(std::string_view text) {
  std::vector<std::string_view> lines;
  for (std::size_t start = 0; start <= text.size() && lines.size() < 20;) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (!line.empty()) lines.push_back(line);
    start = end + 1;
  }
  constexpr std::array<char32_t, 4> candidates{U';', U',', U'\t', U'|'};
  char32_t best = U',';
  std::size_t bestScore = 0;
  for (char32_t candidate : candidates) {
    std::string encoded = unicode::encodeUTF8(candidate);
    std::vector<std::size_t> counts;
    for (auto line : lines) {
      std::size_t count = 0;
      bool quoted = false;
      forEachCharacter(line, [&](std::string_view c) {
        if (c == "\"") quoted = !quoted;
        else if (!quoted && c == encoded) ++count;
        return true;
      });
      counts.push_back(count);
    }
    if (counts.empty() || counts[0] == 0) continue;
    std::size_t score = counts[0] * static_cast<std::size_t>(std::count(counts.begin(), counts.end(), counts[0]));
    if (score > bestScore) {
      bestScore = score;
      best = candidate;
    }
  }
  return best;
}

std::vector<DelimitedText::Row> DelimitedText::parseRows(std::string_view text, char32_t delimiter,
                                                         std::size_t limit, WorkMeter& meter) {
  const std::string separator = unicode::encodeUTF8(delimiter);
  std::vector<Row> rows;
  Row fields;
  std::string field;
  bool quoted = false;
  // Each list is charged the block it grows into before it grows; rows are given the
  // length of the row before them, so a table of even rows keeps no spare room.
  std::size_t lastRowLength = 0;
  auto endField = [&] {
    if (fields.empty() && lastRowLength > 0) {
      meter.charge(heapcost::block(lastRowLength * sizeof(std::string)));
      fields.reserve(lastRowLength);
    }
    meter.charge(heapcost::growth(fields) + heapcost::of(field));
    fields.push_back(std::move(field));
    field.clear();
  };
  auto endRow = [&] {
    endField();
    if (!(fields.size() == 1 && fields[0].empty())) {
      meter.charge(heapcost::growth(rows));
      lastRowLength = fields.size();
      rows.push_back(std::move(fields));
    }
    fields = Row();
  };
  bool quoteInQuotes = false;  // a quote inside a quoted field: doubled, or the field's end
  forEachCharacter(text, [&](std::string_view c) {
    if (quoteInQuotes) {
      quoteInQuotes = false;
      if (c == "\"") {
        field += '"';
        return true;
      }
      quoted = false;  // the character is taken afresh outside quotes
    }
    if (quoted) {
      if (c == "\"") quoteInQuotes = true;
      else field += c;
    } else if (c == "\"" && field.empty()) {
      quoted = true;
    } else if (c == separator) {
      endField();
    } else if (c == "\n") {
      endRow();
    } else if (c != "\r") {
      field += c;
    }
    return rows.size() < limit;
  });
  if (rows.size() < limit && !(field.empty() && fields.empty())) endRow();
  return rows;
}

std::optional<DelimitedText> DelimitedText::parse(ByteView data, std::optional<char32_t> preferredDelimiter,
                                                  WorkMeter& meter) {
  auto decoded = decode(data);
  meter.charge(decoded.text.size());
  if (decoded.text.empty()) return std::nullopt;
  DelimitedText result;
  if (!preferredDelimiter) meter.charge(4 * firstLinesLength(decoded.text, 20));
  result.delimiter = preferredDelimiter.value_or(detectDelimiter(decoded.text));
  result.rows = parseRows(decoded.text, result.delimiter, rowLimit + 1, meter);
  result.encoding = std::move(decoded.encoding);
  if (result.rows.size() > rowLimit) {
    result.truncated = true;
    result.rows.resize(rowLimit);
  }
  if (result.rows.empty()) return std::nullopt;
  if (result.rows.size() >= 2) {
    const Row& first = result.rows.front();
    bool header = std::none_of(first.begin(), first.end(), [](const std::string& f) {
      return isWhitespaceOnly(f) || readsAsNumber(f);
    });
    if (header) {
      result.headerRow = std::move(result.rows.front());
      result.rows.erase(result.rows.begin());
    }
  }
  return result;
}

}  // namespace vb
