#pragma once
// A CSV or TSV attachment read for the table preview: its encoding chosen, its delimiter
// found (unless the caller names one), its rows and fields split by the double-quote
// rules of RFC 4180, at most 5000 rows kept, and its first row taken as a header when it
// holds only non-empty, non-numeric fields.
//
// Parsing works under the work meter the caller hands in: the decoded text, the lines
// scanned for the delimiter (four times, once per candidate) and every field and row kept
// are charged, at what they take on the heap. When it runs out, parsing stops with WorkMeter::Exhausted.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Foundation/Bytes.h"
#include "Foundation/WorkMeter.h"

namespace vb {

struct DelimitedText {
  using Row = std::vector<std::string>;

  static constexpr std::size_t rowLimit = 5000;
  // A field costs its string even when empty, so a table of one-digit numbers keeps some
  // sixteen times its size. The rows kept are few (rowLimit), so an ordinary table fits the
  // allowance; a file of far more fields a line than rows stops instead of filling the
  // memory with them.
  static constexpr WorkMeter::Budget workBudget{.factor = 4, .allowance = std::uint64_t{16} << 20};

  char32_t delimiter = U',';
  std::vector<Row> rows;            // data rows, the header row not among them
  std::optional<Row> headerRow;
  bool truncated = false;           // more than rowLimit rows were there (header included)
  std::string encoding;             // "UTF-8", "UTF-16", "Windows-1252" or "unknown"

  // The larger of the header's field count and the longest row's.
  std::size_t columnCount() const;
  const std::vector<Row>& bodyRows() const { return rows; }

  // Nothing when the decoded text is empty or holds no non-blank row. Throws only
  // WorkMeter::Exhausted.
  static std::optional<DelimitedText> parse(ByteView data, std::optional<char32_t> preferredDelimiter,
                                            WorkMeter& meter);
  // The one of ";", ",", tab, "|" found most consistently outside quotes in the first 20
  // lines; "," when none is found.
  static char32_t detectDelimiter(std::string_view text);
  // Rows of fields; stops once `limit` rows have been collected. Each field and row is
  // charged to `meter` as it is kept.
  static std::vector<Row> parseRows(std::string_view text, char32_t delimiter, std::size_t limit, WorkMeter& meter);

  friend bool operator==(const DelimitedText&, const DelimitedText&) = default;
};

}  // namespace vb
