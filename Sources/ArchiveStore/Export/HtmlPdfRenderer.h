#pragma once
// What the application supplies to draw one printable HTML page as PDF: the engine has
// no web engine of its own.
#include <optional>
#include <string>

#include "Foundation/Bytes.h"

namespace vb {

class HtmlPdfRenderer {
 public:
  virtual ~HtmlPdfRenderer() = default;
  // The PDF of one self-contained page, or nothing when the page cannot be drawn. Called
  // from a worker thread, once per page, in order; may block until the page is drawn.
  virtual std::optional<Bytes> pdf(const std::string& html) = 0;
};

}  // namespace vb
