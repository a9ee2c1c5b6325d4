#pragma once
// The off-screen web-page PDF renderers: a pool of Qt WebEngine views on the GUI thread
// that load printable pages, fit them to an A4 sheet, measure where they may be cut,
// capture them and cut them into A4 sheets with a footer (on worker threads), first in,
// first out. Pages come from the pool's own URL scheme; the page's scripts never run,
// nothing is fetched from anywhere but that scheme and data: URLs, and no navigation
// leaves the page. A page not captured within the time-out ends with nothing, its
// renderer is replaced by a new one, and the failure is recorded in WebPagePDF::failures().
//
// This header keeps Qt WebEngine out of those who include it.
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "ArchiveStore/Export/HtmlPdfRenderer.h"

namespace vb {

class WebPagePool {
 public:
  // The URL scheme of the pages, registered with the web engine by registerScheme().
  static constexpr const char* scheme = "vellumbox-page";
  // Must run before the QApplication is made (the engine fixes its schemes then).
  static void registerScheme();
  // For a process without a display or GPU (tests, benchmarks): the engine draws in
  // software, and, run as root, without the sandbox (turnOffWebSandboxForRoot()).
  // Call before the QApplication is made.
  static void prepareForHeadlessUse();

  struct Settings {
    int width = 0;                                 // renderers; 0 takes WebPagePDF::width()
    std::chrono::milliseconds pageTimeout{HtmlPdfRenderer::pageTimeout};  // from the start of a page to its capture
    std::chrono::milliseconds settleTimeout{5000};  // longest wait for pictures and fonts
  };

  // Made and used on the GUI thread of a running QApplication; the views are made on first
  // use, or ahead of it (prepareAheadOfNeed).
  WebPagePool();
  explicit WebPagePool(Settings settings);
  ~WebPagePool();
  WebPagePool(const WebPagePool&) = delete;
  WebPagePool& operator=(const WebPagePool&) = delete;

  // Makes the engine's profile and the first page's view now, one step at a time with
  // `between` from the end of one to the start of the next, so that the first print does
  // not hold the window while they are made. A page asked for meanwhile is not delayed.
  void prepareAheadOfNeed(std::chrono::milliseconds between);

  int width() const;
  // Queues one page; returns at once from any thread. `done` is called exactly once, on
  // a worker or the GUI thread, with the A4 sheets (the footer, " · " and "n/N" on each)
  // and the click areas of the anchors, or with nothing when the page was not drawn.
  void render(std::string html, std::string footer, HtmlPdfRenderer::Completion done);
  // Whether the calling thread is the one the views live on.
  bool drawsOnCurrentThread() const;
  // What the engine's exports and reports draw with: this pool, with this footer.
  std::unique_ptr<HtmlPdfRenderer> renderer(std::string footer);

  // Renderers replaced because their page ran out of time or its process ended.
  std::int64_t replacedRenderers() const;

  struct Private;

 private:
  std::unique_ptr<Private> d_;
};

}  // namespace vb
