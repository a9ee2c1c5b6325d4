#pragma once
// PDF documents of rendered pages: joining them page by page (libqpdf) and checking that
// bytes handed back by a renderer are a PDF at all. The rendering itself belongs to the
// application (HtmlPdfRenderer).
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Foundation/Bytes.h"

namespace vb {

class WebPagePDF {
 public:
  WebPagePDF() = delete;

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
  // The number of pages of a readable PDF; nothing for bytes that are not one. Never throws.
  static std::optional<std::int64_t> pageCount(const Bytes& document);
};

}  // namespace vb
