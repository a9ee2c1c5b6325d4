#pragma once
// PDF documents of rendered pages: joining them page by page (libqpdf), checking that
// bytes handed back by a renderer are a PDF at all, and the process-wide tally of pages
// the browser engine did not draw. The rendering itself belongs to the application
// (HtmlPdfRenderer). This header is also compiled as C++17 (see the module's CMake file).
#include <cstdint>
#include <mutex>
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
