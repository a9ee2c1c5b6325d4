#pragma once
// The page cursor of plain reports drawn straight into a PDF: the A4 page, its margins and
// the current position from the top; wrapped text runs that are measured before they are
// drawn and never cut; a page break whenever the next box would reach below the limit,
// with the footer ("<producer>  ·  Page <n>") on every page; and the few row shapes reports
// need: a section heading with a rule, a caption–value row, a check row with its mark and
// verdict, and a signature block.
//
// Fonts: Helvetica metrics (Nimbus Sans on Linux), symbols such as the check marks from
// DejaVu Sans. Positions are points from the top left corner.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Compliance/ComplianceReport.h"
#include "Compliance/ReportLanguage.h"
#include "Foundation/Bytes.h"

typedef struct _cairo cairo_t;
typedef struct _PangoLayout PangoLayout;

namespace vb {

class ControlReportPage {
 public:
  static constexpr double pageWidth = 595.28;
  static constexpr double pageHeight = 841.89;
  static constexpr double margin = 56;
  static constexpr double contentWidth = pageWidth - 2 * margin;
  // The lowest position a box may reach.
  static constexpr double breakLimit = pageHeight - margin - 30;
  static constexpr double footerTop = pageHeight - margin + 14;

  // Draws into `context`, whose first page the report writer has begun; starts at the top
  // margin of page 1. The page neither owns nor closes the context. `producer` is the
  // footer's text before the page number.
  ControlReportPage(cairo_t* context, ReportLanguage language, std::string producer);

  // The bytes of one A4 PDF document (no information dictionary) that `drawPages` draws
  // from the top of page 1; the footer of the last page is drawn after it. Empty when no
  // PDF context could be made. Never throws what cairo reports; passes on what
  // `drawPages` throws.
  static Bytes document(ReportLanguage language, std::string producer,
                        const std::function<void(ControlReportPage&)>& drawPages);

  // A stretch of a flowing text (byte offsets into it) set in another style.
  struct Run {
    std::size_t begin = 0;
    std::size_t end = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    std::optional<std::uint32_t> colour;  // 0xRRGGBB; the text's grey without one
  };

  double y = margin;
  int pageNumber = 1;

  // A heading drawn upper-cased, with a rule under it.
  void section(std::string_view title);
  // A caption and its value, each wrapped in its own column; as tall as the taller one. A
  // value taller than a page goes on line by line over the following pages: nothing of a
  // long note is cut.
  void field(std::string_view caption, std::string_view value, double captionWidth);
  // One check: its mark, its name (with the authority in parentheses), the verdict word
  // on the right and the detail text under the name, continued over the following pages
  // when it is taller than one.
  void check(std::string_view name, std::string_view verdict, ComplianceReport::Check::Outcome outcome,
             std::string_view detail, const std::optional<std::string>& authority);
  // Lines for place and date and for the signature, with their captions.
  void signatureBlock(ReportLanguage language);
  // The footer of the current page; `y` is not changed.
  void footer();
  // A wrapped paragraph across the content width less `indent`, moved whole to the next
  // page when it does not fit there and continued line by line over the following pages
  // when it does not fit on any; `y` then stands 3 points below it.
  void paragraph(std::string_view text, double size, double grey, double indent = 0);
  // Breaks the page when a box of this height would reach below the limit.
  void ensure(double height);
  // Ends this page with its footer and begins the next one at the top margin.
  void newPage();
  // Sets a long text across the content width from `y` in whole lines, down to `bottom`
  // (points from the top edge) on each page, continuing on new pages; a page with less
  // than `minimumRoom` left is broken first. `y` then stands `gap` below the last line.
  void flow(std::string_view text, const std::vector<Run>& runs, double size, double grey, double bottom,
            double minimumRoom, double gap);

  // Draws a run with its top left corner at (x, top), wrapped to `width`; its height.
  double draw(std::string_view text, double x, double top, double size, double grey, double width, bool bold = false,
              double tracking = 0);
  // The height `draw` would give, without drawing.
  double measure(std::string_view text, double size, double width, bool bold = false, double tracking = 0) const;

  // "✓", "✗", "○".
  static std::string_view mark(ComplianceReport::Check::Outcome outcome);

 private:
  void rule(double from, double to, double at, double grey, double lineWidth);
  // Whether a box this tall fits between the top margin and the limit of a fresh page.
  static bool fitsOnAPage(double height);
  // Draws the lines of `layout` at x from `y` down to `bottom`, breaking pages between
  // lines (first when less than `minimumRoom` is left); `y` then stands below the last.
  void flowLines(PangoLayout* layout, double x, double grey, double bottom, double minimumRoom);
  // A text taller than a page, wrapped to `width` at x from `y` and continued over the
  // following pages down to the limit.
  void continued(std::string_view text, double x, double size, double grey, double width);

  cairo_t* context_;
  ReportLanguage language_;
  std::string producer_;
};

}  // namespace vb
