#pragma once
// PDFs written by cairo, as a renderer or another producer would hand them to the engine.
#include <cairo-pdf.h>
#include <cairo.h>

#include <string>

#include "Foundation/Bytes.h"

namespace vb::archivetest {

// A PDF of `pages` A4 pages, each showing the marker and its page number.
inline Bytes cairoPDF(int pages, const std::string& marker) {
  Bytes out;
  cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(
      [](void* closure, const unsigned char* data, unsigned int length) {
        static_cast<Bytes*>(closure)->append(reinterpret_cast<const char*>(data), length);
        return CAIRO_STATUS_SUCCESS;
      },
      &out, 595.28, 841.89);
  cairo_t* context = cairo_create(surface);
  for (int page = 0; page < pages; ++page) {
    cairo_move_to(context, 72, 72);
    cairo_show_text(context, (marker + " " + std::to_string(page + 1)).c_str());
    cairo_show_page(context);
  }
  cairo_destroy(context);
  cairo_surface_finish(surface);
  cairo_surface_destroy(surface);
  return out;
}

}  // namespace vb::archivetest
