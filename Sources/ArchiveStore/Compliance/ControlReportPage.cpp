/*
 * Sets text on pages with Pango, draws it with cairo and collects the PDF in memory. document owns
 * the surface and the context, runs the caller's drawing on one page object and then closes the
 * last page. The cursor y, in points from the top, is shared by all blocks: measure, draw and rule
 * leave it alone, while the block methods advance it. A block that fits on a page is measured,
 * given room by ensure and drawn whole; a taller one goes through flowLines, which breaks between
 * lines.
 */
#include "ArchiveStore/Compliance/ControlReportPage.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <cmath>
#include <memory>

#include "ArchiveStore/Export/WebPagePDF.h"
#include "Foundation/Unicode.h"

namespace vb {

namespace {

// Helvetica's metrics come from Nimbus Sans; what it lacks (the check marks) from DejaVu Sans.
constexpr const char* fontFamilies = "Nimbus Sans,Helvetica,DejaVu Sans";

// A layout is a reference-counted GObject, so it is released by dropping the reference and not by
// delete.
struct LayoutDeleter {
  void operator()(PangoLayout* layout) const { g_object_unref(layout); }
};
using Layout = std::unique_ptr<PangoLayout, LayoutDeleter>;

// Both measure and draw build their layouts here, so equal arguments give equal heights. That is
// what lets a block reserve its room before it is drawn.
Layout makeLayout(cairo_t* context, std::string_view text, double size, double width, bool bold, double tracking) {
  Layout layout(pango_cairo_create_layout(context));
  PangoFontDescription* font = pango_font_description_from_string(fontFamilies);
  pango_font_description_set_weight(font, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  // An absolute size is taken in the surface's units, here points. A plain size would be scaled by
  // Pango's font resolution, which is 96 dpi by default, and would turn 9.5 into about 12.7.
  pango_font_description_set_absolute_size(font, size * PANGO_SCALE);
  pango_layout_set_font_description(layout.get(), font);
  // The layout keeps its own copy of the description, so this one is freed here.
  pango_font_description_free(font);
  if (tracking != 0) {
    PangoAttrList* attributes = pango_attr_list_new();
    pango_attr_list_insert(attributes, pango_attr_letter_spacing_new(static_cast<int>(tracking * PANGO_SCALE)));
    pango_layout_set_attributes(layout.get(), attributes);
    pango_attr_list_unref(attributes);
  }
  pango_layout_set_width(layout.get(), static_cast<int>(width * PANGO_SCALE));
  // Lines break between words, but a word wider than the column is split. Long hashes and paths
  // would otherwise run past the margin.
  pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD_CHAR);
  pango_layout_set_alignment(layout.get(), PANGO_ALIGN_LEFT);
  // The length is passed because a string_view need not end in a zero byte.
  pango_layout_set_text(layout.get(), text.data(), static_cast<int>(text.size()));
  return layout;
}

// cairo calls this for each piece of output; the closure is the buffer in document.
cairo_status_t appendTo(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<Bytes*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

struct SurfaceDeleter {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct ContextDeleter {
  void operator()(cairo_t* context) const { cairo_destroy(context); }
};

// Rounds up and adds a point, so 11.3 becomes 13 and following blocks do not touch. The logical
// extents are used, not the ink, so an empty text still takes the height of one line.
double heightOf(PangoLayout* layout) {
  PangoRectangle logical;
  pango_layout_get_extents(layout, nullptr, &logical);
  return std::ceil(static_cast<double>(logical.height) / PANGO_SCALE) + 1;
}

}  // namespace

ControlReportPage::ControlReportPage(cairo_t* context, ReportLanguage language, std::string producer)
    : context_(context), language_(language), producer_(std::move(producer)) {}

Bytes ControlReportPage::document(ReportLanguage language, std::string producer,
                                  const std::function<void(ControlReportPage&)>& drawPages) {
  // Declared before the surface and so destroyed after it: cairo may still write into the buffer
  // while the surface is being closed, on the early returns as well.
  Bytes buffer;
  std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface(
      cairo_pdf_surface_create_for_stream(appendTo, &buffer, pageWidth, pageHeight));
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return {};
  {
    // The inner scope releases the context before the surface is finished.
    std::unique_ptr<cairo_t, ContextDeleter> context(cairo_create(surface.get()));
    if (cairo_status(context.get()) != CAIRO_STATUS_SUCCESS) return {};
    ControlReportPage page(context.get(), language, std::move(producer));
    drawPages(page);
    // newPage writes the footer only of a page it leaves, so the last page gets its footer here.
    page.footer();
    cairo_show_page(context.get());
    // cairo's errors stick to the context, so one test after all the drawing catches a failure in
    // any earlier call.
    if (cairo_status(context.get()) != CAIRO_STATUS_SUCCESS) return {};
  }
  // The end of the PDF is written only now; until then the buffer holds an incomplete document.
  cairo_surface_finish(surface.get());
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return {};
  // cairo always writes an information dictionary (its own name, the creation time); the
  // report carries none.
  return WebPagePDF::withoutInformation(buffer).value_or(Bytes{});
}

double ControlReportPage::measure(std::string_view text, double size, double width, bool bold,
                                  double tracking) const {
  return heightOf(makeLayout(context_, text, size, width, bold, tracking).get());
}

// Neither breaks the page nor moves y; the caller does both with the returned height. The given
// top is the upper edge of the text and not its baseline.
double ControlReportPage::draw(std::string_view text, double x, double top, double size, double grey, double width,
                               bool bold, double tracking) {
  Layout layout = makeLayout(context_, text, size, width, bold, tracking);
  cairo_set_source_rgba(context_, grey, grey, grey, 1);
  cairo_move_to(context_, x, top);
  pango_cairo_show_layout(context_, layout.get());
  return heightOf(layout.get());
}

void ControlReportPage::rule(double from, double to, double at, double grey, double lineWidth) {
  cairo_set_source_rgba(context_, grey, grey, grey, 1);
  cairo_set_line_width(context_, lineWidth);
  cairo_move_to(context_, from, at);
  cairo_line_to(context_, to, at);
  cairo_stroke(context_);
}

void ControlReportPage::ensure(double height) {
  // A block that ends exactly on the limit still stays on this page.
  if (breakLimit < y + height) newPage();
}

void ControlReportPage::newPage() {
  // The footer has to come first: it belongs to the page being left and prints the number before
  // it is raised.
  footer();
  cairo_show_page(context_);
  ++pageNumber;
  y = margin;
}

void ControlReportPage::flow(std::string_view text, const std::vector<Run>& runs, double size, double grey,
                             double bottom, double minimumRoom, double gap) {
  // Empty text adds no gap either.
  if (text.empty()) return;
  Layout layout = makeLayout(context_, text, size, contentWidth, false, 0);
  PangoAttrList* attributes = pango_attr_list_new();
  for (const Run& run : runs) {
    const auto add = [&](PangoAttribute* attribute) {
      // Pango counts in bytes of the UTF-8 text, not in characters: a run over the whole of "élan"
      // goes from 0 to 5.
      attribute->start_index = static_cast<guint>(run.begin);
      attribute->end_index = static_cast<guint>(run.end);
      // The list takes ownership of the attribute, so it is not freed here.
      pango_attr_list_insert(attributes, attribute);
    };
    if (run.bold) add(pango_attr_weight_new(PANGO_WEIGHT_BOLD));
    if (run.italic) add(pango_attr_style_new(PANGO_STYLE_ITALIC));
    if (run.underline) add(pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
    if (run.colour) {
      // Pango takes 16 bits a channel: 0xAB becomes 0xABAB.
      const auto channel = [&](int shift) { return static_cast<guint16>(((*run.colour >> shift) & 0xFF) * 0x101); };
      // The colour is read as 0xRRGGBB: 0x102030 gives the channels 0x1010, 0x2020 and 0x3030.
      add(pango_attr_foreground_new(channel(16), channel(8), channel(0)));
    }
  }
  pango_layout_set_attributes(layout.get(), attributes);
  pango_attr_list_unref(attributes);
  flowLines(layout.get(), margin, grey, bottom, minimumRoom);
  y += gap;
}

// Draws as many whole lines as fit above bottom, starts a new page and goes on with the next line.
// With lines of 12 points and 40 points of room, three lines (36) are drawn and the fourth opens
// the next page. Afterwards y lies below the last line.
void ControlReportPage::flowLines(PangoLayout* layout, double x, double grey, double bottom, double minimumRoom) {
  // The top and bottom of every line, in points from the top of the layout.
  std::vector<std::pair<double, double>> lines;
  PangoLayoutIter* iter = pango_layout_get_iter(layout);
  do {
    PangoRectangle logical;
    pango_layout_iter_get_line_extents(iter, nullptr, &logical);
    lines.emplace_back(static_cast<double>(logical.y) / PANGO_SCALE,
                       static_cast<double>(logical.y + logical.height) / PANGO_SCALE);
  } while (pango_layout_iter_next_line(iter));
  pango_layout_iter_free(iter);

  std::size_t first = 0;
  while (first < lines.size()) {
    // Guards against an endless loop: at the top of a page a further page would offer no more
    // room, so something has to be drawn.
    const bool freshPage = y <= margin;
    const double room = bottom - y;
    if (room < minimumRoom && !freshPage) {
      newPage();
      continue;
    }
    const double top = lines[first].first;
    std::size_t end = first;
    while (end < lines.size() && lines[end].second - top <= room) ++end;
    if (end == first) {
      if (!freshPage) {
        newPage();
        continue;
      }
      end = first + 1;  // a line taller than a whole page is drawn, cut at the page's edge
    }
    const double height = lines[end - 1].second - top;
    cairo_save(context_);
    // Each pass paints the entire layout, shifted so that the first pending line lands on y. The
    // clip hides the lines of other pages; it spans the page's width and so cuts only above and
    // below.
    cairo_rectangle(context_, 0, y, pageWidth, std::min(height, bottom - y));
    cairo_clip(context_);
    cairo_set_source_rgba(context_, grey, grey, grey, 1);
    cairo_move_to(context_, x, y - top);
    pango_cairo_show_layout(context_, layout);
    // A clip can only shrink, so without restoring it the following text would stay hidden.
    cairo_restore(context_);
    y += std::ceil(height);
    first = end;
    if (first < lines.size()) newPage();
  }
}

bool ControlReportPage::fitsOnAPage(double height) { return height <= breakLimit - margin; }

// Starts at the cursor with no minimum room, so callers that need a caption or name beside the
// first line reserve that room beforehand.
void ControlReportPage::continued(std::string_view text, double x, double size, double grey, double width) {
  Layout layout = makeLayout(context_, text, size, width, false, 0);
  flowLines(layout.get(), x, grey, breakLimit, 0);
}

// Uses draw at a fixed height and leaves y alone. Calling ensure here could lead back into
// newPage, which calls this method.
void ControlReportPage::footer() {
  const std::string text = producer_ + "  \u00b7  " +
                           reportLanguage::pick(language_, {"Page", "Seite", "Page", "Pagina", "Página"}) + " " +
                           std::to_string(pageNumber);
  draw(text, margin, footerTop, 8, 0.55, contentWidth);
}

void ControlReportPage::paragraph(std::string_view text, double size, double grey, double indent) {
  // The indent is taken off the width, so the right edge stays at the margin.
  const double width = contentWidth - indent;
  const double height = measure(text, size, width);
  if (fitsOnAPage(height)) {
    ensure(height);
    draw(text, margin + indent, y, size, grey, width);
    y += height;
  } else {
    continued(text, margin + indent, size, grey, width);
  }
  y += 3;
}

void ControlReportPage::section(std::string_view title) {
  // Covers a heading of one line: with h at 13, the parts 6 + 13 + 3 + 8 add up to these 30
  // points.
  ensure(30);
  const double y0 = y;
  const double h = draw(unicode::uppercased(title), margin, y0 + 6, 9, 0.45, contentWidth, true, 1.2);
  const double y1 = y0 + 6 + h + 3;
  rule(margin, pageWidth - margin, y1, 0.82, 0.5);
  y = y1 + 8;
}

void ControlReportPage::field(std::string_view caption, std::string_view value, double captionWidth) {
  const double valueWidth = contentWidth - captionWidth;
  const double captionHeight = measure(caption, 9.5, captionWidth);
  // The taller of the two columns sets the row's height, so a wrapped caption does not run into
  // the next row.
  const double height = std::max(measure(value, 9.5, valueWidth), captionHeight);
  if (fitsOnAPage(height)) {
    ensure(height);
    draw(caption, margin, y, 9.5, 0.45, captionWidth);
    draw(value, margin + captionWidth, y, 9.5, 0.1, valueWidth);
    y += height;
  } else {
    // Beside its caption, the value goes on over the following pages line by line.
    ensure(captionHeight);
    // Drawn before the value, which may turn the page; the caption thus stays where the value
    // begins.
    draw(caption, margin, y, 9.5, 0.45, captionWidth);
    continued(value, margin + captionWidth, 9.5, 0.1, valueWidth);
  }
  y += 4;
}

void ControlReportPage::check(std::string_view name, std::string_view verdict,
                              ComplianceReport::Check::Outcome outcome, std::string_view detail,
                              const std::optional<std::string>& authority) {
  constexpr double indent = 16;
  constexpr double verdictWidth = 70;
  const double detailWidth = contentWidth - indent;
  const double detailHeight = measure(detail, 8.5, detailWidth);
  // A detail taller than a page starts under its name and goes on over the following pages.
  const bool fits = fitsOnAPage(detailHeight + 24);
  // Name and detail are kept together when they fit on one page. For a longer detail only the 24
  // points for the name are reserved.
  ensure(fits ? detailHeight + 24 : 24);
  // Zero is black, so marks that are not passed print darker and stand out.
  const double markGrey = outcome == ComplianceReport::Check::Outcome::passed ? 0.25 : 0.05;
  draw(mark(outcome), margin, y, 10, markGrey, 14, true);
  std::string title(name);
  if (authority) title += "   (" + *authority + ")";
  // The title wraps before the verdict's column, which takes the last 70 points up to the right
  // margin.
  const double nameHeight = draw(title, margin + indent, y, 9.5, 0.08, detailWidth - verdictWidth, true);
  draw(verdict, pageWidth - margin - verdictWidth, y, 9, 0.35, verdictWidth);
  y += nameHeight + 1;
  if (fits) {
    draw(detail, margin + indent, y, 8.5, 0.4, detailWidth);
    y += detailHeight;
  } else {
    continued(detail, margin + indent, 8.5, 0.4, detailWidth);
  }
  y += 7;
}

void ControlReportPage::signatureBlock(ReportLanguage language) {
  // Reserves more than the 46 points the cursor advances, so the lines do not end up squeezed
  // against the page's foot.
  ensure(120);
  const double y0 = y;
  // Two lines and the gap of 24 fill the width exactly: a width of 500 would give lines of 238,
  // the second starting at 262.
  const double half = contentWidth * 0.5 - 12;
  rule(margin, margin + half, y0 + 26, 0.35, 0.7);
  rule(margin + half + 24, margin + half + 24 + half, y0 + 26, 0.35, 0.7);
  const std::string placeAndDate = reportLanguage::pick(language, {"Place", "Ort", "Lieu", "Luogo", "Lugar"}) + ", " +
                                   reportLanguage::pick(language, {"Date", "Datum", "Date", "Data", "Fecha"});
  draw(placeAndDate, margin, y0 + 30, 8, 0.45, half);
  draw(reportLanguage::pick(language,
                            {"Signature of the responsible person", "Unterschrift der verantwortlichen Person",
                             "Signature de la personne responsable", "Firma della persona responsabile",
                             "Firma de la persona responsable"}),
       margin + half + 24, y0 + 30, 8, 0.45, half);
  y = y0 + 30 + 16;
}

// The outcomes differ in shape and not only in shade, so they stay distinct in a grey print: tick,
// cross and open circle. A value outside the enum gets the circle, as verdict gives it the
// outstanding word.
std::string_view ControlReportPage::mark(ComplianceReport::Check::Outcome outcome) {
  switch (outcome) {
    case ComplianceReport::Check::Outcome::passed:
      return "\u2713";
    case ComplianceReport::Check::Outcome::failed:
      return "\u2717";
    case ComplianceReport::Check::Outcome::outstanding:
      break;
  }
  return "\u25cb";
}

}  // namespace vb
