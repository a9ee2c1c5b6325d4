// vellumbox-pdftext: reads one PDF from standard input with poppler and writes the text
// of each page to standard output. The importer starts it for every PDF attachment, so a
// hostile file that crashes the library, loops or swallows memory ends only this small
// process, never the import (and the import never has to fork itself).
//
//   vellumbox-pdftext <maximum text bytes> <CPU seconds> <address-space bytes>
//
// Output: each page's text followed by a line feed; pages without text add nothing; no
// page is read once the maximum is written. Exit status: 0 opened (the output is
// complete), 3 not a PDF or locked by a password, 2 bad arguments, 1 anything else.
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <exception>
#include <memory>
#include <poppler/cpp/poppler-document.h>
#include <poppler/cpp/poppler-global.h>
#include <poppler/cpp/poppler-page.h>
#include <string>

#include "Foundation/HelperProcess.h"

namespace {

using namespace vb::helperprocess::inside;

constexpr int exitOpened = 0;
constexpr int exitFailed = 1;
constexpr int exitUsage = 2;
constexpr int exitNotAPdf = 3;

void quiet(const std::string&, void*) {}

int run(std::uint64_t maximumTextBytes) {
  std::string pdf;
  if (!readAll(STDIN_FILENO, pdf)) return exitFailed;
  poppler::set_debug_error_function(quiet, nullptr);
  std::unique_ptr<poppler::document> document(
      poppler::document::load_from_raw_data(pdf.data(), static_cast<int>(pdf.size())));
  if (!document || document->is_locked()) return exitNotAPdf;
  std::uint64_t written = 0;
  const int pages = document->pages();
  for (int i = 0; i < pages && written < maximumTextBytes; ++i) {
    std::unique_ptr<poppler::page> page(document->create_page(i));
    if (!page) continue;
    poppler::byte_array text = page->text().to_utf8();
    // The library ends every page with a form feed; a page without text adds nothing.
    while (!text.empty() && text.back() == '\f') text.pop_back();
    if (text.empty()) continue;
    text.push_back('\n');
    if (!writeAll(STDOUT_FILENO, std::string_view(text.data(), text.size()))) return exitFailed;
    written += text.size();
  }
  return exitOpened;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return exitUsage;
  const auto maximumTextBytes = count(argv[1]), cpuSeconds = count(argv[2]), addressSpaceBytes = count(argv[3]);
  if (!maximumTextBytes || !cpuSeconds || !addressSpaceBytes) return exitUsage;
  // The limits come first: nothing of the input is read before they hold.
  if (!lowerLimit(RLIMIT_CPU, *cpuSeconds)) return exitFailed;
  if (addressSpaceLimitWorks() && !lowerLimit(RLIMIT_AS, *addressSpaceBytes)) return exitFailed;
  try {
    return run(*maximumTextBytes);
  } catch (const std::exception&) {
    return exitFailed;  // out of memory under the limit, or the library gave up
  }
}
