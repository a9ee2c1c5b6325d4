#include "ArchiveStore/Export/HtmlPdfRenderer.h"

#include <condition_variable>
#include <memory>
#include <mutex>


namespace vb {

std::optional<Bytes> HtmlPdfRenderer::pdf(const std::string& html, const CancellationToken& cancel) {
  std::optional<RenderedPDF> page = rendered(html, cancel);
  if (!page) return std::nullopt;
  return std::move(page->data);
}

std::optional<RenderedPDF> HtmlPdfRenderer::rendered(const std::string& html, const CancellationToken& cancel) {
  if (drawsOnCurrentThread())
    throw std::logic_error("a page cannot be waited for on the thread that draws it; call render() there");
  // Shared with the completion, which may come after this wait has given up.
  struct Waiting {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    std::optional<RenderedPDF> pdf;
  };
  auto waiting = std::make_shared<Waiting>();
  render(html, [waiting](std::optional<RenderedPDF> pdf) {
    {
      std::lock_guard lock(waiting->mutex);
      waiting->pdf = std::move(pdf);
      waiting->finished = true;
    }
    waiting->done.notify_all();
  });
  const auto giveUpAt = std::chrono::steady_clock::now() + pageTimeout + waitBeyondTimeout;
  std::unique_lock lock(waiting->mutex);
  // In slices, so that a cancel is seen within a tenth of a second.
  while (!waiting->finished && !cancel.isCancelled() && std::chrono::steady_clock::now() < giveUpAt)
    waiting->done.wait_for(lock, std::chrono::milliseconds(100));
  if (!waiting->finished) return std::nullopt;
  return std::move(waiting->pdf);
}

}  // namespace vb
