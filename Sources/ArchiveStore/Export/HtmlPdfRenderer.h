#pragma once
// What the application supplies to draw one printable HTML page as PDF: the engine has
// no web engine of its own.
//
// Threads: a web engine draws on one thread of its own (Qt WebEngine: the GUI thread), so
// drawing is asynchronous. render() may be called from any thread, that one included, and
// returns at once; the page is handed to `done` later, on a thread of the renderer's (the
// drawing thread, or a worker that finished the sheets). Only pdf(), which waits for the page, must not run on the drawing thread (the
// page could never be drawn while that thread waits): it refuses to, instead of hanging.
#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <vector>
#include <stdexcept>
#include <string>

#include "Foundation/Bytes.h"
#include "ArchiveStore/Export/PDFAttachments.h"
#include "Foundation/CancellationToken.h"

namespace vb {

// The PDF of one drawn page and, for each number of a place the page marked with
// data-pdf-anchor (an attachment name), the rectangles where it is drawn on the sheets.
struct RenderedPDF {
  RenderedPDF(Bytes data = {}, std::map<std::int64_t, std::vector<PDFArea>> anchors = {})
      : data(std::move(data)), anchors(std::move(anchors)) {}
  Bytes data;
  std::map<std::int64_t, std::vector<PDFArea>> anchors;
};

class HtmlPdfRenderer {
 public:
  using Completion = std::function<void(std::optional<RenderedPDF> pdf)>;

  // How long a renderer gives one page from its start to its capture (its watchdog), and
  // the longest wait of pdf() for one page: that and five seconds more. A page not drawn by
  // then counts as not drawable; the wait records nothing, since the renderer's watchdog
  // records a page that runs out of time, and one drawn later is dropped.
  static constexpr std::chrono::seconds pageTimeout{20};
  static constexpr std::chrono::seconds waitBeyondTimeout{5};

  virtual ~HtmlPdfRenderer() = default;

  // Starts drawing one self-contained page and returns without waiting. `done` is called
  // exactly once: with the PDF, or with nothing when the page cannot be drawn (the
  // renderer records why in WebPagePDF::failures()). The renderer keeps whatever it needs
  // until then; the caller may stop waiting earlier.
  virtual void render(const std::string& html, Completion done) = 0;
  // Whether the calling thread is the one the renderer draws on.
  virtual bool drawsOnCurrentThread() const = 0;

  // For workers: render() and wait for the page, at most pageTimeout and waitBeyondTimeout, or until `cancel`
  // is cancelled (nothing then). Throws std::logic_error on the drawing thread.
  std::optional<RenderedPDF> rendered(const std::string& html, const CancellationToken& cancel = {});
  // The PDF bytes of rendered().
  std::optional<Bytes> pdf(const std::string& html, const CancellationToken& cancel = {});
};

}  // namespace vb
