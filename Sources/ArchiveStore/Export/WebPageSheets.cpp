// Sheet cutting of captured web pages: where each A4 sheet ends, what it draws of the tall
// captured pages, the footer stamped on every sheet and the click areas of marked places.
// The geometry is decided here; WebPagePDF.cpp draws with libqpdf, and the footer is set
// with pango (fallback fonts for any script) into a PDF laid over the sheets.
#include <cairo-pdf.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <numeric>
#include <thread>

#include "ArchiveStore/Export/PDFAttachments.h"
#include "ArchiveStore/Export/WebPagePDF.h"

namespace vb {

namespace {

// A number as a PDF content stream writes it, whatever the process locale says.
std::string number(double value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 4);
  // Four decimals are always written, so there is a point for the trimming to stop at: 12.5000
  // becomes 12.5, 3.0000 becomes 3, and -0.00001 goes from -0.0000 to 0.
  std::string text(buffer, result.ptr);
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  return text == "-0" ? "0" : text;
}

// Scales by a and d, then shifts by e and f. When several are written in a row, the last one acts
// on the coordinates first, so the chains below read from the sheet inwards.
std::string matrix(double a, double d, double e, double f) {
  return number(a) + " 0 0 " + number(d) + " " + number(e) + " " + number(f) + " cm\n";
}

// The clip stays in force until the enclosing Q, so callers put it inside a q/Q pair.
std::string clip(double x, double y, double width, double height) {
  return number(x) + " " + number(y) + " " + number(width) + " " + number(height) + " re W n\n";
}

struct Part {
  double width = 0, height = 0;  // pixels
  double offset = 0;             // pixels above it
  double x = 0, y = 0;           // the media box's lower left corner, in the part's units
};

// Draws the parts that reach into the band [top, bottom) of the page, in pixel space
// whose origin is the band's top left, y upwards.
std::string partsDrawn(const std::vector<Part>& parts, double top, double bottom, double unitsPerPixel) {
  std::string content;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const Part& part = parts[i];
    // A part that ends exactly at the top or starts exactly at the bottom of the band is left out.
    if (!(part.offset < bottom && part.offset + part.height > top)) continue;
    // The shift puts the part's lower edge in band space. With top 1000, a part at offset 800 and
    // 500 high gets -300, so it spans -300 to 200; the 200 above zero belong to the sheet before
    // and are hidden by the caller's clip. The number after /P is the part's place in the list.
    content += "q\n" + matrix(1, 1, 0, top - part.offset - part.height) + clip(0, 0, part.width, part.height) +
               matrix(1 / unitsPerPixel, 1 / unitsPerPixel, 0, 0) + matrix(1, 1, -part.x, -part.y) + "/P" +
               std::to_string(i) + " Do\nQ\n";
  }
  return content;
}

// The whole source on one sheet, its upper left corner on that of the printable area.
WebPagePDF::SheetDrawing centred(const std::vector<Part>& parts, double height, double scale, double unitsPerPixel) {
  // partsDrawn() draws downwards from y = 0, so the innermost shift by the height lifts the foot
  // of the source to zero before it is scaled and moved to the margin.
  return {WebPagePDF::sheetWidth, WebPagePDF::sheetHeight,
          "q\n" + matrix(1, 1, WebPagePDF::margin, WebPagePDF::sheetHeight - WebPagePDF::margin - height * scale) +
              matrix(scale, scale, 0, 0) + matrix(1, 1, 0, height) + partsDrawn(parts, 0, height, unitsPerPixel) +
              "Q\n"};
}

// Cairo hands over the PDF in pieces, in order, so each is added to the end of the buffer that the
// closure points to.
cairo_status_t appendTo(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<Bytes*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// One page per media box, each with the footer line of its page number.
Bytes footerPages(const std::vector<WebPagePDF::MediaBox>& boxes, const std::string& footer) {
  // Declared before the surface so that it outlives it: cairo may still write here when the
  // surface is finished or destroyed.
  Bytes buffer;
  std::unique_ptr<cairo_surface_t, void (*)(cairo_surface_t*)> surface(
      cairo_pdf_surface_create_for_stream(appendTo, &buffer, 595, 842), cairo_surface_destroy);
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return {};
  {
    std::unique_ptr<cairo_t, void (*)(cairo_t*)> context(cairo_create(surface.get()), cairo_destroy);
    std::unique_ptr<PangoLayout, void (*)(gpointer)> layout(pango_cairo_create_layout(context.get()), g_object_unref);
    // Helvetica's metrics from Nimbus Sans; pango falls back per character to a font that
    // has it, so archive names in any script print, with the font embedded.
    PangoFontDescription* font = pango_font_description_from_string("Nimbus Sans,Helvetica,DejaVu Sans");
    // An absolute size is in surface units, which are points here; a plain font size would first
    // be scaled by pango's resolution.
    pango_font_description_set_absolute_size(font, 6.5 * PANGO_SCALE);
    pango_layout_set_font_description(layout.get(), font);
    pango_font_description_free(font);
    const std::string count = std::to_string(boxes.size());
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      const WebPagePDF::MediaBox& box = boxes[i];
      // The overlay's coordinates are the page's: its page reaches from 0 to the box's far corner.
      cairo_pdf_surface_set_size(surface.get(), box.x + box.width, box.y + box.height);
      const std::string line = footer + " \u00B7 " + std::to_string(i + 1) + "/" + count;
      pango_layout_set_text(layout.get(), line.data(), static_cast<int>(line.size()));
      const double baseline = static_cast<double>(pango_layout_get_baseline(layout.get())) / PANGO_SCALE;
      cairo_set_source_rgba(context.get(), 0.55, 0.55, 0.55, 1);
      // Cairo counts y downwards and pango places the layout by its top, hence the subtracted
      // baseline. With box.y 10 and height 842 the overlay page is 852 high and the baseline lies
      // 820 down, which is 22 points above the box's lower edge.
      cairo_move_to(context.get(), box.x + WebPagePDF::margin, box.height - 22 - baseline);
      pango_cairo_show_layout(context.get(), layout.get());
      cairo_show_page(context.get());
    }
    // Errors stick to a cairo context, so one check after the loop covers the drawing of all
    // pages.
    if (cairo_status(context.get()) != CAIRO_STATUS_SUCCESS) return {};
  }
  // Finishing writes the rest of the PDF; before this call the buffer is incomplete. The context
  // and layout are already released by the inner scope.
  cairo_surface_finish(surface.get());
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return {};
  return buffer;
}

}  // namespace

// A whole number of at least 1 in the variable wins, capped at 16, and may carry one plus sign,
// which from_chars would not accept. Other text such as "0", "-3" or "4x" falls through to the
// processor count: 8 give 4, 12 or more give 6, and 0, meaning unknown, gives 2.
int WebPagePDF::width(const char* variable, unsigned processors) {
  if (variable && *variable) {
    std::string_view text(variable);
    if (text.front() == '+') text.remove_prefix(1);
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (!text.empty() && text.front() != '+' && error == std::errc() && end == text.data() + text.size() && value >= 1)
      return static_cast<int>(std::min<long long>(value, 16));
    // Too large to read is still a whole number above 16.
    if (error == std::errc::result_out_of_range && text.front() != '-') return 16;
  }
  if (processors > 11) return 6;
  return std::max(2, static_cast<int>(processors / 2));
}

int WebPagePDF::width() {
  // Worked out at the first call and kept, so later changes to the environment have no effect.
  static const int computed = width(std::getenv("VELLUMBOX_PDF_WIDTH"), std::thread::hardware_concurrency());
  return computed;
}

// Sorts the boxes by top and stores beside each the lowest bottom reached so far. Boxes 0 to 50
// and 10 to 20 give 50 and 50, so one binary search can tell whether some earlier box still
// reaches a place, even when boxes nest.
WebPagePDF::LineBoxes::LineBoxes(const std::vector<double>& tops, const std::vector<double>& bottoms) {
  std::vector<std::pair<double, double>> boxes;
  for (std::size_t i = 0; i < std::min(tops.size(), bottoms.size()); ++i) boxes.emplace_back(tops[i], bottoms[i]);
  std::stable_sort(boxes.begin(), boxes.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [top, bottom] : boxes) {
    tops_.push_back(top);
    bottoms_.push_back(bottom);
    deepest_.push_back(deepest_.empty() ? bottom : std::max(deepest_.back(), bottom));
  }
}

bool WebPagePDF::LineBoxes::contains(double y) const {
  const auto after = std::lower_bound(tops_.begin(), tops_.end(), y - 0.25);
  if (after == tops_.begin()) return false;
  return y + 0.25 < deepest_[static_cast<std::size_t>(after - tops_.begin()) - 1];
}

// Boxes must reach more than half a pixel into the band from a to b; an empty or reversed band
// overlaps nothing.
bool WebPagePDF::LineBoxes::overlaps(double a, double b) const {
  if (tops_.empty() || !(a < b)) return false;
  const auto after = std::lower_bound(tops_.begin(), tops_.end(), b - 0.5);
  if (after == tops_.begin()) return false;
  return a + 0.5 < deepest_[static_cast<std::size_t>(after - tops_.begin()) - 1];
}

// The search starts half a pixel early, so a line that begins just above y still counts as the
// next one.
std::optional<double> WebPagePDF::LineBoxes::nextTop(double y) const {
  const auto found = std::upper_bound(tops_.begin(), tops_.end(), y - 0.5);
  if (found == tops_.end()) return std::nullopt;
  return *found;
}

std::optional<double> WebPagePDF::LineBoxes::topOfLine(double y) const {
  // Tops ascend, so the first box that holds y has the smallest top.
  for (std::size_t i = 0; i < tops_.size() && tops_[i] < y - 0.25; ++i)
    if (bottoms_[i] > y + 0.25) return tops_[i];
  return std::nullopt;
}

// Offers one cut below each line, in order of the bottoms. With a bottom at 100, a next top at 106
// gives 103, and one at 130 gives 104, since the slack is capped at 4. A next line that already
// began at 95 gives 94, above both.
std::vector<double> WebPagePDF::cutsBetween(const std::vector<double>& lineTops, const std::vector<double>& bottoms) {
  std::vector<std::pair<double, double>> lines;
  for (std::size_t i = 0; i < std::min(lineTops.size(), bottoms.size()); ++i)
    lines.emplace_back(lineTops[i], bottoms[i]);
  std::stable_sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) {
    return a.second != b.second ? a.second < b.second : a.first < b.first;
  });
  std::vector<double> cuts;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const double bottom = lines[i].second;
    if (i + 1 == lines.size()) {
      cuts.push_back(std::round(bottom));
      break;
    }
    const double gap = lines[i + 1].first - bottom;
    cuts.push_back(std::floor(gap > 0 ? bottom + std::min(gap / 2, 4.0) : std::min(lines[i + 1].first - 1, bottom)));
  }
  return cuts;
}

// Splits the height into parts no taller than partLimit. Each part ends at the lowest cut in the
// second half of its reach that crosses no line, or at the limit itself if there is none. Were the
// limit 1000, cuts at 400, 700 and 900 would give 900; a lone cut at 400 would be passed over.
std::vector<double> WebPagePDF::partEdges(double height, const std::vector<double>& cuts,
                                          const LineBoxes& withoutCutting) {
  std::vector<double> edges{0};
  double start = 0;
  while (partLimit < height - start) {
    double end = start + partLimit;
    std::optional<double> best;
    for (double cut : cuts)
      if (cut > start + partLimit / 2 && cut <= start + partLimit && !withoutCutting.contains(cut))
        best = std::max(best.value_or(cut), cut);
    if (best) end = *best;
    end = std::floor(end);
    edges.push_back(end);
    start = end;
  }
  edges.push_back(height);
  return edges;
}

WebPagePDF::Paginated WebPagePDF::paginated(const std::vector<Bytes>& partData, const std::vector<double>& breakingAt,
                                            const std::vector<double>& orBetweenLines,
                                            const std::optional<LineBoxes>& withoutCutting,
                                            const std::optional<LineBoxes>& ink, double unitsPerPixel) {
  // The fallback when a part has no readable media box or the drawing fails: the first part as it
  // came, with no sheets, for which areas() finds nothing.
  const Paginated unchanged{partData.empty() ? Bytes() : partData.front(), {}};
  std::vector<Part> parts;
  double sourceWidth = 0, sourceHeight = 0;
  for (const Bytes& data : partData) {
    const std::optional<MediaBox> size = firstMediaBox(data);
    if (!size) return unchanged;
    parts.push_back({size->width / unitsPerPixel, size->height / unitsPerPixel, sourceHeight, size->x, size->y});
    sourceWidth = std::max(sourceWidth, parts.back().width);
    sourceHeight += parts.back().height;
  }
  if (parts.empty()) return unchanged;

  // A source wider than contentWidth shrinks to the printable width; a narrower one takes
  // contentWidth's scale and is not blown up to fill the sheet.
  double scale = printableWidth / std::max(sourceWidth, contentWidth);
  const double span = printableHeight / scale;
  std::vector<SheetDrawing> drawings;
  std::vector<Sheet> sheets;
  // A source up to 2 percent too tall is shrunk onto one sheet instead of leaving a sliver on a
  // second: with a span of 1000, a height of 1015 is fitted and 1030 is cut.
  if (span <= 1 || sourceHeight <= span || sourceHeight <= 1.02 * span) {
    if (!(span <= 1 || sourceHeight <= span)) scale = std::min(scale, printableHeight / sourceHeight);
    drawings.push_back(centred(parts, sourceHeight, scale, unitsPerPixel));
    sheets.push_back({0, sourceHeight, scale});
  } else if (sourceHeight - 0.5 > 0) {
    double top = 0;
    while (true) {
      const double limit = top + span;
      std::vector<double> candidates;
      // Both lists are pooled, so the lowest usable place wins whichever list it is from.
      // Requiring more than a pixel below top keeps the loop moving forward.
      for (const std::vector<double>* list : {&breakingAt, &orBetweenLines})
        for (double place : *list)
          if (place > top + 1 && place <= limit) candidates.push_back(place);
      std::sort(candidates.begin(), candidates.end());
      double place = limit;
      for (auto it = candidates.rbegin(); it != candidates.rend(); ++it)
        if (!withoutCutting || !withoutCutting->contains(*it)) {
          place = *it;
          break;
        }
      // Reached with a crossed line only if no candidate was usable and the limit runs through
      // text. The cut then moves to a pixel above that line, unless the line starts so near the
      // top of the sheet that nothing would be left.
      if (withoutCutting && withoutCutting->contains(place))
        if (const std::optional<double> lineTop = withoutCutting->topOfLine(place); lineTop && *lineTop - 1 > top + 1)
          place = *lineTop - 1;
      // Two pixels of slack are added but stop half a pixel short of the next line, and never go
      // above place. For place 500, a next top at 510 gives 502 and one at 501.5 gives 501.
      double cut = place + 2;
      if (withoutCutting)
        if (const std::optional<double> next = withoutCutting->nextTop(place))
          cut = std::max(place, std::min(place + 2, *next - 0.5));
      if (withoutCutting && withoutCutting->contains(cut))
        failures().record("a sheet was cut through a line of text at " + std::to_string(static_cast<long long>(cut)));
      // A band without ink yields no sheet, yet top still moves on, so neighbouring sheets need
      // not be adjacent in the source. Sheets and drawings are added together, which keeps a
      // sheet's index equal to its page's.
      if (!ink || ink->overlaps(top, cut)) {
        sheets.push_back({top, cut, scale});
        // The last cut may lie past the end of the source; from 1000 to a source height of 1200,
        // just 200 pixels are shown.
        const double visible = scale * (std::min(cut, sourceHeight) - top);
        drawings.push_back({sheetWidth, sheetHeight,
                            "q\n" + clip(margin, printableTop - visible, printableWidth, visible) +
                                matrix(1, 1, margin, printableTop) + matrix(scale, scale, 0, 0) +
                                partsDrawn(parts, top, cut, unitsPerPixel) + "Q\n"});
      }
      top = cut;
      if (!(cut < sourceHeight - 0.5)) break;
    }
  }
  Bytes pdf = drawnSheets(partData, drawings);
  // An empty result is a failure only if there was something to draw.
  if (pdf.empty() && !drawings.empty()) return unchanged;
  return {std::move(pdf), std::move(sheets)};
}

// Any step that fails hands back the PDF without footers, so stamping cannot lose the document.
// The boxes come from the finished PDF, which makes the numbering and the sizes follow its real
// pages.
Bytes WebPagePDF::stamped(const Bytes& pdf, const std::string& footer) {
  if (footer.empty()) return pdf;
  const std::optional<std::vector<MediaBox>> boxes = mediaBoxes(pdf);
  if (!boxes || boxes->empty()) return pdf;
  const Bytes footers = footerPages(*boxes, footer);
  if (footers.empty()) return pdf;
  return overlaid(pdf, footers).value_or(pdf);
}

// Turns pixel rectangles into areas on the sheets, in points with y upwards. An anchor across a
// cut gets one area per sheet: at scale 0.5, one from 1900 to 2100 over sheets 1000 to 2000 and
// 2000 to 3000 becomes two areas 50 high, the first 500 below printableTop at its foot, the second
// 50 below.
std::map<std::int64_t, std::vector<PDFArea>> WebPagePDF::areas(const std::vector<Anchor>& anchors,
                                                              const std::vector<Sheet>& sheets) {
  std::map<std::int64_t, std::vector<PDFArea>> areas;
  for (const Anchor& anchor : anchors) {
    for (std::size_t p = 0; p < sheets.size(); ++p) {
      const Sheet& sheet = sheets[p];
      const double from = std::max(anchor.top, sheet.top);
      const double to = std::min(anchor.top + anchor.height, sheet.bottom);
      if (!(from < to)) continue;
      areas[anchor.number].push_back(
          {static_cast<std::int64_t>(p),
           {margin + sheet.scale * anchor.left, printableTop - sheet.scale * (to - sheet.top),
            sheet.scale * anchor.width, sheet.scale * (to - from)}});
    }
  }
  return areas;
}

}  // namespace vb
