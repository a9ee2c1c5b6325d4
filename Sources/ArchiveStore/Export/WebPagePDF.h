#pragma once
// PDF documents of rendered pages: joining them page by page (libqpdf), checking that
// bytes handed back by a renderer are a PDF at all, and the process-wide tally of pages
// the browser engine did not draw. The rendering itself belongs to the application
// (HtmlPdfRenderer). This header is also compiled as C++17 (see the module's CMake file).
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Foundation/Bytes.h"

namespace vb {

struct PDFArea;

class WebPagePDF {
 public:
  WebPagePDF() = delete;

  // The A4 geometry of sheets cut from web pages: points for the sheet, CSS pixels at 96
  // per inch for the page, which is laid out at the printable width.
  static constexpr double sheetWidth = 595.28;
  static constexpr double sheetHeight = 841.89;
  static constexpr double margin = 51;
  static constexpr double printableWidth = sheetWidth - 2 * margin;    // 493.28 points
  static constexpr double printableHeight = sheetHeight - 2 * margin;  // 739.89 points
  static constexpr double printableTop = sheetHeight - margin;         // 790.89 from the bottom
  static constexpr double contentWidth = printableWidth * 4 / 3;       // 657.7066666666666 pixels
  static constexpr double contentHeight = printableHeight * 4 / 3;     // 986.52 pixels
  // The tallest single capture of a page, in pixels.
  static constexpr double partLimit = 14000;

  // How many pages are drawn at once: VELLUMBOX_PDF_WIDTH when it is a whole number of
  // at least 1 (at most 16), else half the processors (at least 2; 6 above 11 processors).
  static int width();
  // The same rule for a given variable text (absent: unset) and processor count.
  static int width(const char* variable, unsigned processors);

  // One finished sheet and the band of the page, in pixels from its top, that it shows.
  struct Sheet {
    double top = 0;
    double bottom = 0;  // the cut; may lie up to 2 pixels below the drawn content
    double scale = 0;   // points per pixel
    bool operator==(const Sheet& other) const {
      return top == other.top && bottom == other.bottom && scale == other.scale;
    }
  };

  // Vertical extents of text lines or pictures, sorted by top, with the running deepest
  // bottom, so that "does this edge cut through a box" is one binary search.
  class LineBoxes {
   public:
    LineBoxes() = default;
    // Paired element by element (the shorter list decides), sorted by top (stable).
    LineBoxes(const std::vector<double>& tops, const std::vector<double>& bottoms);
    bool isEmpty() const { return tops_.empty(); }
    // y lies inside some box by more than a quarter pixel on both sides.
    bool contains(double y) const;
    // Some box begins more than half a pixel above b and ends more than half a pixel below a.
    bool overlaps(double a, double b) const;
    // The first top greater than y − 0.5.
    std::optional<double> nextTop(double y) const;
    // The smallest top of the boxes that y lies inside.
    std::optional<double> topOfLine(double y) const;

   private:
    std::vector<double> tops_, bottoms_, deepest_;
  };

  // The places between text lines where a sheet may end: one per line, in line order.
  static std::vector<double> cutsBetween(const std::vector<double>& lineTops, const std::vector<double>& bottoms);
  // Where a page `height` pixels tall is split into captures of at most partLimit pixels.
  static std::vector<double> partEdges(double height, const std::vector<double>& cuts,
                                       const LineBoxes& withoutCutting);

  // The captured parts (page 1 of each, `unitsPerPixel` PDF units per pixel, stacked in
  // order) cut into A4 sheets at block edges or between lines, never through a line or a
  // picture that fits on a sheet, without sheets that hold no ink. A part that cannot be
  // read gives the first part unchanged and no sheets. Never throws.
  struct Paginated {
    Bytes pdf;
    std::vector<Sheet> sheets;
  };
  static Paginated paginated(const std::vector<Bytes>& parts, const std::vector<double>& breakingAt,
                             const std::vector<double>& orBetweenLines, const std::optional<LineBoxes>& withoutCutting,
                             const std::optional<LineBoxes>& ink, double unitsPerPixel = 1);
  // The footer, " · ", the page number, "/" and the page count on every page, 6.5 points
  // grey at (51, 22) from the page's lower left, in a font embedded into the PDF. The
  // input unchanged for an empty footer or a PDF that cannot be read. Never throws.
  static Bytes stamped(const Bytes& pdf, const std::string& footer);
  // A place the page marked (an attachment name), in pixels of the page.
  struct Anchor {
    std::int64_t number = 0;
    double left = 0, top = 0, width = 0, height = 0;
  };
  // The rectangles on the sheets where each marked place is drawn, by its number.
  static std::map<std::int64_t, std::vector<PDFArea>> areas(const std::vector<Anchor>& anchors,
                                                           const std::vector<Sheet>& sheets);

  class Error : public std::runtime_error {
   public:
    enum class Kind { unreadableDocument, writeFailed };
    Error(Kind kind, const std::string& what) : std::runtime_error(what), kind_(kind) {}
    Kind kind() const { return kind_; }

   private:
    Kind kind_;
  };

  // One document of the documents' pages in list order. Empty documents are dropped; none
  // left gives empty bytes, one gives that document unchanged. Throws Error
  // (unreadableDocument) naming the position of a document that is not a readable PDF,
  // and Error (writeFailed) when the joined document cannot be written.
  static Bytes combined(const std::vector<Bytes>& documents);
  // How a document is read: strictly, so that a damaged one is refused rather than repaired
  // behind our back (what the renderers hand back), or repairing a damaged cross-reference
  // table as PDF readers do (a file a user holds, measured for display).
  enum class Reading { strict, repairing };
  // The number of pages of a readable PDF; nothing for bytes that are not one. Never throws.
  static std::optional<std::int64_t> pageCount(const Bytes& document, Reading reading = Reading::strict);

  // The drawing primitives of sheet cutting (WebPageSheets.h decides what goes where).
  // A page's media box, in the document's units; x and y are its lower left corner.
  struct MediaBox {
    double x = 0, y = 0, width = 0, height = 0;
  };
  // The media box of page 1 of a readable PDF; nothing when the bytes are not a PDF with
  // a first page. Never throws.
  static std::optional<MediaBox> firstMediaBox(const Bytes& document);
  // One sheet to draw: what a content stream does with the parts, which are named /P0,
  // /P1, … (page 1 of each part as a form XObject, in its own units).
  struct SheetDrawing {
    double width = 0, height = 0;  // the sheet's media box
    std::string content;           // the sheet's content stream
  };
  // A new PDF of these sheets; empty bytes when a part cannot be read or nothing can be
  // written. Never throws.
  static Bytes drawnSheets(const std::vector<Bytes>& parts, const std::vector<SheetDrawing>& sheets);
  // Every page of `document` with the page of the same position of `overlay` drawn over
  // it (pages beyond the overlay's stay as they are); nothing when either cannot be read
  // or written. Never throws.
  static std::optional<Bytes> overlaid(const Bytes& document, const Bytes& overlay);
  // The document with page 1's media box cut down to its top `height` units; nothing
  // when it cannot be read or written. Never throws.
  static std::optional<Bytes> withTopOfFirstPage(const Bytes& document, double height);
  // Every page of a readable PDF as a document of its own, in order; nothing for bytes
  // that are not a PDF. Never throws.
  static std::optional<std::vector<Bytes>> pages(const Bytes& document);
  // The document without its information dictionary (title, producer, dates); nothing
  // when it cannot be read or written. Never throws.
  static std::optional<Bytes> withoutInformation(const Bytes& document);
  // The media boxes of every page, in page order; nothing for bytes that are not a PDF.
  static std::optional<std::vector<MediaBox>> mediaBoxes(const Bytes& document);

  // Pages the browser engine did not draw (and sheets cut through a line of text), so that
  // a run over many pages can end with one sentence about them. Every record is also
  // written to the system log. Safe to use from any thread.
  class FailureLog {
   public:
    struct Tally {
      std::int64_t count = 0;
      std::vector<std::string> reasons;  // distinct, in the order first recorded, at most 5

      bool isEmpty() const { return count == 0; }
      // "2 pages could not be drawn by the browser engine and were set plainly: <reasons>";
      // empty when nothing was recorded.
      std::string sentence() const;
      bool operator==(const Tally& other) const { return count == other.count && reasons == other.reasons; }
    };

    void record(const std::string& reason);
    Tally snapshot() const;
    // The tally so far, which then starts again from nothing.
    Tally take();

   private:
    mutable std::mutex lock_;
    Tally tally_;
  };
  // The one tally of the process, made on first use.
  static FailureLog& failures();
};

}  // namespace vb
