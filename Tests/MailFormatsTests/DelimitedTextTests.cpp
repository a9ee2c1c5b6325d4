#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "MailFormats/Preview/DelimitedText.h"
#include "MailFormats/Preview/FileSymbol.h"

namespace vb {
namespace {

using Rows = std::vector<DelimitedText::Row>;

std::unique_ptr<WorkMeter> meterFor(ByteView text) {
  return std::make_unique<WorkMeter>("the table", text.size(), DelimitedText::workBudget);
}

std::optional<DelimitedText> parseTable(ByteView data, std::optional<char32_t> delimiter) {
  return DelimitedText::parse(data, delimiter, *meterFor(data));
}

TEST(DelimitedText, DelimiterDetection) {
  const std::pair<std::string, char32_t> cases[] = {
      {"a;b;c\n1;2;3\n", U';'},
      {"a;b,c;d,e\n1;2,3;4,5\n", U';'},  // equal scores keep the earlier candidate
      {"a,b,c\n1,2,3\n4,5\n", U','},
      {"\"a,x\"\t\"b\"\t\"c\"\n\"1,2\"\t\"2\"\t\"3\"\n", U'\t'},
      {"a|b\n1|2\n", U'|'},
      {"one\ntwo\n", U','},
      {"a,b\n1;2;3\n", U','},
      {"", U','},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(DelimitedText::detectDelimiter(text), expected) << text;
}

TEST(DelimitedText, QuotesRowsAndBlankLines) {
  const std::pair<std::string, Rows> cases[] = {
      {"a,b\r\nc,d", {{"a", "b"}, {"c", "d"}}},
      {"\"x\"\"y\",\"\"\n", {{"x\"y", ""}}},
      {"\"\"\n\na,b\n", {{"a", "b"}}},
      {"ab\"c,d\n", {{"ab\"c", "d"}}},
      {"\"multi\nline\",x\ny\n", {{"multi\nline", "x"}, {"y"}}},
      {"\"q\"tail,z\n", {{"qtail", "z"}}},
      {"a\rb,c\n", {{"ab", "c"}}},
      {"\"open,never closed\nrest", {{"open,never closed\nrest"}}},
      {",\n", {{"", ""}}},
  };
  for (const auto& [text, rows] : cases)
    EXPECT_EQ(DelimitedText::parseRows(text, U',', 100, *meterFor(text)), rows) << text;
  EXPECT_EQ(DelimitedText::parseRows("1\n2\n3\n", U',', 2, *meterFor("1\n2\n3\n")), (Rows{{"1"}, {"2"}}));
}

TEST(DelimitedText, HeadersAndResults) {
  EXPECT_FALSE(parseTable("", std::nullopt));
  EXPECT_FALSE(parseTable("\n\r\n\n", std::nullopt));

  const std::pair<std::string, bool> headers[] = {
      {"Name,Town\nA,B\n", true},  {"Name, 5\nA,B\n", true},     {"Name,\nA,B\n", false}, {"Name, \nA,B\n", false},
      {"Name,5\nA,B\n", false},    {"Name,1,25\nA,B\n", false},   {"Name,NaN\nA,B\n", false}, {"Name,-inf\nA,B\n", false},
      {"Name,0x1p3\nA,B\n", false}, {"Name,1e5x\nA,B\n", true},
  };
  for (const auto& [text, isHeader] : headers)
    EXPECT_EQ(parseTable(text, U',')->headerRow.has_value(), isHeader) << text;

  auto one = parseTable("Name,Town", std::nullopt);
  ASSERT_TRUE(one);
  EXPECT_FALSE(one->headerRow);
  EXPECT_EQ(one->rows.size(), 1u);

  auto table = parseTable("h1\th2\th3\n1\t2\n1\t2\t3\t4\t5\n", U'\t');
  ASSERT_TRUE(table);
  EXPECT_EQ(table->delimiter, U'\t');
  EXPECT_EQ(table->columnCount(), 5u);
  EXPECT_EQ(table->bodyRows().size(), 2u);
  EXPECT_EQ(DelimitedText{}.columnCount(), 0u);
}

TEST(DelimitedText, RowLimit) {
  auto lines = [](int n) {
    std::string text;
    for (int i = 0; i < n; ++i) text += std::to_string(i) + ",x\n";
    return text;
  };
  auto exact = parseTable(lines(5000), std::nullopt);
  EXPECT_FALSE(exact->truncated);
  EXPECT_EQ(exact->rows.size(), 5000u);
  auto over = parseTable(lines(6000), std::nullopt);
  EXPECT_TRUE(over->truncated);
  EXPECT_EQ(over->rows.size(), 5000u);
  auto withHeader = parseTable("id,name\n" + lines(5000), std::nullopt);
  EXPECT_TRUE(withHeader->truncated);
  EXPECT_TRUE(withHeader->headerRow);
  EXPECT_EQ(withHeader->rows.size(), 4999u);
}

TEST(DelimitedText, Encodings) {
  auto bom = parseTable("\xEF\xBB\xBFh\xC3\xA9,b\n1,2\n", std::nullopt);
  EXPECT_EQ(bom->encoding, "UTF-8");
  EXPECT_EQ(bom->headerRow, (DelimitedText::Row{"h\u00E9", "b"}));

  std::string utf16 = "\xFF\xFE";
  for (char c : std::string("a;\xE9\n1;2\n")) {
    utf16.push_back(c);
    utf16.push_back('\0');
  }
  auto wide = parseTable(utf16, std::nullopt);
  ASSERT_TRUE(wide);
  EXPECT_EQ(wide->encoding, "UTF-16");
  EXPECT_EQ(wide->delimiter, U';');
  EXPECT_EQ(wide->rows.back(), (DelimitedText::Row{"1", "2"}));

  auto latin = parseTable("Stra\xDF" "e,Ort\nx,y\n", std::nullopt);
  EXPECT_EQ(latin->encoding, "Windows-1252");
  EXPECT_EQ(latin->headerRow->front(), "Stra\u00DFe");
}

TEST(FileSymbol, ExtensionWinsThenMIMEThenFallbacks) {
  using O = std::optional<std::string>;
  const std::tuple<O, O, std::string> cases[] = {
      {{}, {}, "doc"},
      {"photo.JPG", {}, "photo"},
      {"report.pdf", "application/octet-stream", "doc.richtext"},
      {"winmail.dat", "application/octet-stream", "shippingbox"},
      {"WINMAIL.DAT", {}, "shippingbox"},
      {"old-winmail.dat", {}, "doc"},
      {"notes", "text/plain", "doc.plaintext"},
      {"data.csv", "application/vnd.ms-excel", "tablecells"},
      {"slides.key", {}, "rectangle.on.rectangle"},
      {"id.pub", {}, "key"},
      {"archive.tar.gz", {}, "shippingbox"},
      {"dir.v2/README", {}, "doc"},
      {".bashrc", {}, "doc"},
      {{}, "application/pkcs7-signature", "seal"},
      {{}, "application/x-x509-ca-cert", "seal"},
      {"x.unknown", "application/ms-tnef", "shippingbox"},
      {{}, "Application/PDF", "doc.richtext"},
      {{}, "text/csv", "tablecells"},
      {{}, "text/html; charset=utf-8", "globe"},
      {{}, "image/svg+xml", "photo"},
      {{}, "application/vnd.openxmlformats-officedocument.wordprocessingml.document", "doc.text"},
      {{}, "application/vnd.openxmlformats-officedocument.presentationml.presentation", "rectangle.on.rectangle"},
      {{}, "application/xhtml+xml", "globe"},
      {{}, "application/octet-stream", "doc"},
  };
  for (const auto& [name, type, symbol] : cases) EXPECT_EQ(FileSymbol::name(name, type), symbol) << name.value_or("") << type.value_or("");
  EXPECT_FALSE(FileSymbol::byExtension(""));
  EXPECT_FALSE(FileSymbol::byExtension("PDF"));
}

}  // namespace
}  // namespace vb
