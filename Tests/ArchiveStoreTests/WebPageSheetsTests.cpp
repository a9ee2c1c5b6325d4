// Sheet cutting of captured web pages: the geometry as pure functions, and real tall PDFs
// cut, stamped and read back with poppler.
#include <gtest/gtest.h>

#include <cairo-pdf.h>
#include <cairo.h>

#include "ArchiveStore/Export/PDFAttachments.h"
#include "ArchiveStore/Export/WebPagePDF.h"
#include "CairoPDF.h"
#include "Foundation/FileIO.h"
#include "Support/PopplerTools.h"
#include "Support/ScratchFolder.h"

namespace vb {
namespace {

namespace fs = std::filesystem;
using LineBoxes = WebPagePDF::LineBoxes;

// A captured page, one unit per pixel: "line <n>" set at each top (pixels from the top),
// 12 pixels high.
Bytes tallPage(double width, double height, const std::vector<double>& lineTops) {
  Bytes out;
  cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(
      [](void* closure, const unsigned char* data, unsigned int length) {
        static_cast<Bytes*>(closure)->append(reinterpret_cast<const char*>(data), length);
        return CAIRO_STATUS_SUCCESS;
      },
      &out, width, height);
  cairo_t* context = cairo_create(surface);
  cairo_set_font_size(context, 10);
  for (std::size_t i = 0; i < lineTops.size(); ++i) {
    cairo_move_to(context, 10, lineTops[i] + 10);
    cairo_show_text(context, ("line " + std::to_string(i + 1) + " end").c_str());
  }
  cairo_show_page(context);
  cairo_destroy(context);
  cairo_surface_finish(surface);
  cairo_surface_destroy(surface);
  return out;
}

std::string pageSize(const fs::path& pdf, int page) {
  std::string info;
  testing::runCommand("pdfinfo -f " + std::to_string(page) + " -l " + std::to_string(page) + " '" + pdf.string() + "'",
                      &info);
  const auto at = info.find_first_not_of(' ', info.find("size:") + 5);
  return at == std::string::npos ? "" : info.substr(at, info.find(" pts", at) - at);
}

TEST(WebPageSheets, CutsBetweenLinesAndPartEdges) {
  struct Cuts {
    std::vector<double> tops, bottoms, expected;
  };
  for (const Cuts& c : std::vector<Cuts>{{{10, 30}, {24, 44}, {27, 44}},
                                         {{10, 40}, {24, 54}, {28, 54}},
                                         {{10, 20}, {24, 34}, {19, 34}},
                                         {{10}, {24.5}, {25}},
                                         {{}, {}, {}}})
    EXPECT_EQ(WebPagePDF::cutsBetween(c.tops, c.bottoms), c.expected);

  EXPECT_EQ(WebPagePDF::partEdges(30000, {}, {}), (std::vector<double>{0, 14000, 28000, 30000}));
  EXPECT_EQ(WebPagePDF::partEdges(14000, {}, {}), (std::vector<double>{0, 14000}));
  EXPECT_EQ(WebPagePDF::partEdges(14000.5, {}, {}), (std::vector<double>{0, 14000, 14000.5}));
  EXPECT_EQ(WebPagePDF::partEdges(20000, {9000, 12000.7}, LineBoxes({11990}, {12010})),
            (std::vector<double>{0, 9000, 20000}));
}

TEST(WebPageSheets, LineBoxesAnswerWithAQuarterAndAHalfPixelOfSlack) {
  const LineBoxes boxes({100, 10, 40}, {200, 30, 50});
  EXPECT_TRUE(boxes.contains(150));
  EXPECT_FALSE(boxes.contains(10.2));
  EXPECT_FALSE(boxes.contains(35));
  EXPECT_TRUE(boxes.overlaps(0, 11));
  EXPECT_FALSE(boxes.overlaps(0, 10.4));
  EXPECT_FALSE(boxes.overlaps(49.6, 99));
  EXPECT_EQ(boxes.nextTop(35), 40);
  EXPECT_EQ(boxes.nextTop(300), std::nullopt);
  EXPECT_EQ(boxes.topOfLine(45), 40);
  EXPECT_EQ(boxes.topOfLine(35), std::nullopt);
  EXPECT_TRUE(LineBoxes().isEmpty());
}

TEST(WebPageSheets, TheWidthComesFromTheVariableOrTheProcessors) {
  struct Case {
    const char* variable;
    unsigned processors;
    int width;
  };
  for (const Case& c : std::vector<Case>{{"4", 8, 4},      {"40", 8, 16},     {"+5", 8, 5},  {"0", 8, 4},
                                         {"-3", 8, 4},     {"2.5", 8, 4},     {"four", 8, 4}, {"", 8, 4},
                                         {nullptr, 8, 4},  {nullptr, 2, 2},   {nullptr, 12, 6}, {nullptr, 1, 2},
                                         {"99999999999999999999", 8, 16}, {"++5", 8, 4}})
    EXPECT_EQ(WebPagePDF::width(c.variable, c.processors), c.width) << (c.variable ? c.variable : "(unset)");
}

TEST(WebPageSheets, ShortPagesFitOneSheet) {
  const double width = WebPagePDF::contentWidth;
  const auto sheetOf = [&](double height) {
    const auto pages = WebPagePDF::paginated({tallPage(width, height, {20})}, {}, {}, std::nullopt, std::nullopt);
    EXPECT_EQ(pages.sheets.size(), 1u) << height;
    return pages.sheets.empty() ? WebPagePDF::Sheet{} : pages.sheets.front();
  };
  const WebPagePDF::Sheet one = sheetOf(986);
  EXPECT_NEAR(one.scale, 0.75, 1e-4);
  EXPECT_NEAR(one.bottom, 986, 1e-3);
  // Within 1.02 of a sheet's span: shrunk onto one sheet.
  EXPECT_NEAR(sheetOf(1000).scale, 739.89 / 1000, 1e-6);
  // Wider pages are set smaller, so that a sheet shows more of them.
  const auto wide = WebPagePDF::paginated({tallPage(1400, 3000, {20})}, {}, {}, std::nullopt, std::nullopt);
  ASSERT_FALSE(wide.sheets.empty());
  EXPECT_DOUBLE_EQ(wide.sheets.front().scale, 493.28 / 1400);
  EXPECT_NEAR(wide.sheets.front().bottom, 739.89 / (493.28 / 1400) + 2, 0.01);
  // What is not a PDF comes back unchanged, without sheets.
  const auto broken = WebPagePDF::paginated({Bytes("not a pdf")}, {}, {}, std::nullopt, std::nullopt);
  EXPECT_EQ(broken.pdf, "not a pdf");
  EXPECT_TRUE(broken.sheets.empty());
}

TEST(WebPageSheets, TallPagesAreCutBetweenLinesAndEmptyBandsMakeNoSheet) {
  if (!testing::hasPopplerTools()) GTEST_SKIP() << "pdfinfo and pdftotext (poppler-utils) are not installed";
  // Lines every 30 pixels down to 1500, one line that straddles the first sheet's limit,
  // nothing from 1500 to 3200, then one last line.
  std::vector<double> tops;
  for (double top = 10; top < 1500; top += 30) tops.push_back(top == 970 ? 980 : top);
  tops.push_back(3200);
  std::vector<double> bottoms;
  for (double top : tops) bottoms.push_back(top + 12);
  std::vector<double> inkTops = tops, inkBottoms = bottoms;
  const auto pages = WebPagePDF::paginated({tallPage(WebPagePDF::contentWidth, 3300, tops)}, {0, 3300},
                                           WebPagePDF::cutsBetween(tops, bottoms), LineBoxes(tops, bottoms),
                                           LineBoxes(inkTops, inkBottoms));
  // The line from 980 to 992 straddles 986.52: the first sheet ends above it.
  ASSERT_GE(pages.sheets.size(), 2u);
  EXPECT_LT(pages.sheets[0].bottom, 980);
  for (const auto& sheet : pages.sheets) EXPECT_FALSE(LineBoxes(tops, bottoms).contains(sheet.bottom));
  // Bands of empty space below 1500 make no sheet: three sheets, not four.
  EXPECT_EQ(pages.sheets.size(), 3u);

  testing::ScratchFolder scratch;
  const fs::path file = scratch.path() / "sheets.pdf";
  fileio::writeFileAtomically(file, WebPagePDF::stamped(pages.pdf, "Archiv Zürich · Архив · 東京"));
  ASSERT_EQ(testing::pdfPageCount(file), 3);
  EXPECT_EQ(pageSize(file, 2), "595.28 x 841.89");
  // Every line is printed once, whole, on one sheet. (Each sheet draws the whole capture,
  // clipped to its band; text tools read what lies in the printable area.)
  std::string all;
  for (int page = 1; page <= 3; ++page) {
    std::string text;
    testing::runCommand("pdftotext -enc UTF-8 -f " + std::to_string(page) + " -l " + std::to_string(page) +
                            " -x 51 -y 51 -W 494 -H 740 '" + file.string() + "' -",
                        &text);
    all += text;
  }
  for (std::size_t i = 1; i <= tops.size(); ++i) {
    const std::string line = "line " + std::to_string(i) + " end";
    const auto at = all.find(line);
    EXPECT_NE(at, std::string::npos) << line;
    EXPECT_EQ(all.find(line, at + 1), std::string::npos) << line;
  }
  EXPECT_NE(testing::pdfText(file, 2).find("Archiv Zürich · Архив · 東京 · 2/3"), std::string::npos)
      << testing::pdfText(file, 2);
  std::string fonts;
  testing::runCommand("pdffonts '" + file.string() + "'", &fonts);
  EXPECT_EQ(fonts.find(" no "), std::string::npos) << "every font is embedded:\n" << fonts;
}

TEST(WebPageSheets, StampingLeavesWhatItCannotReadAndAnEmptyFooterAlone) {
  const Bytes five = archivetest::cairoPDF(5, "PAGE");
  EXPECT_EQ(WebPagePDF::stamped(five, ""), five);
  EXPECT_EQ(WebPagePDF::stamped(Bytes("junk"), "footer"), "junk");
  if (!testing::hasPopplerTools()) GTEST_SKIP() << "pdfinfo and pdftotext (poppler-utils) are not installed";
  testing::ScratchFolder scratch;
  const fs::path file = scratch.path() / "stamped.pdf";
  fileio::writeFileAtomically(file, WebPagePDF::stamped(five, "Vellumbox · Archive"));
  EXPECT_NE(testing::pdfText(file, 3).find("Vellumbox · Archive · 3/5"), std::string::npos);
  EXPECT_NE(testing::pdfText(file, 3).find("PAGE 3"), std::string::npos);
}

TEST(WebPageSheets, AnchorsBecomeAreasOnEverySheetTheyReach) {
  const std::vector<WebPagePDF::Sheet> sheets{{0, 986, 0.75}, {986, 1972, 0.75}};
  const auto areas = WebPagePDF::areas({{2, 10, 950, 100, 70}, {5, 0, 3000, 10, 10}}, sheets);
  ASSERT_EQ(areas.count(2), 1u);
  EXPECT_EQ(areas.count(5), 0u);
  const std::vector<PDFArea>& two = areas.at(2);
  ASSERT_EQ(two.size(), 2u);
  EXPECT_EQ(two[0].page, 0);
  EXPECT_DOUBLE_EQ(two[0].rect.x, 51 + 7.5);
  EXPECT_DOUBLE_EQ(two[0].rect.y, 790.89 - 0.75 * 986);
  EXPECT_DOUBLE_EQ(two[0].rect.height, 0.75 * 36);
  EXPECT_EQ(two[1].page, 1);
  EXPECT_DOUBLE_EQ(two[1].rect.y, 790.89 - 0.75 * 34);
  EXPECT_DOUBLE_EQ(two[1].rect.width, 75);
}

}  // namespace
}  // namespace vb
