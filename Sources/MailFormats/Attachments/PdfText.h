#pragma once
// The plain text of a PDF, page by page in page order, read by poppler in a process of
// its own, the vellumbox-pdftext program: a hostile file that makes the library crash,
// loop or swallow memory ends that process (killed after a wall-clock limit, CPU- and
// address-space-limited) and never the import. The program is started without forking
// this (large) process, one per document, so calls from several threads are independent.
//
// The program is the one named by the environment variable VELLUMBOX_PDFTEXT (an absolute
// path; nothing else is tried when it is set), else the first found beside this executable,
// in ../libexec/vellumbox beside it, or where the build put it. When none is found, every
// PDF gives nothing and the log says once what was missing.
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

#include "Foundation/Bytes.h"

namespace vb::PdfText {

struct Limits {
  std::size_t maximumTextBytes = 1'048'576;  // no page is read once this much text is in
  std::chrono::milliseconds timeLimit{30'000};
  std::size_t memoryLimitBytes = std::size_t{1} << 30;  // not applied under AddressSanitizer
};

// Each page's text followed by a line feed; pages without text add nothing. Nothing
// when the bytes cannot be opened as a PDF (also when locked by a password), or the
// reader could not be found or started, or crashed or ran out of memory or time before
// it wrote any text; after that, the text it wrote.
std::optional<std::string> extract(ByteView pdf, const Limits& limits = {});

}  // namespace vb::PdfText
