// vellumbox-markdown: reads a Markdown attachment's bytes from standard input and writes
// its preview page (MarkdownHTML) to standard output. The application starts it for every
// preview, so a text that makes cmark-gfm abort on a failed allocation, loop or swallow
// memory ends only this small process, never the window.
//
//   vellumbox-markdown <cut short: 0 or 1> <CPU seconds> <address-space bytes>
//
// "Cut short" says the bytes are only the first part of the file. Exit status: 0 the page
// was written whole, 2 bad arguments, 1 anything else.
#include <sys/resource.h>
#include <unistd.h>

#include <exception>
#include <string>

#include "Foundation/HelperProcess.h"
#include "MailFormats/Preview/MarkdownHTML.h"

namespace {

using namespace vb::helperprocess::inside;

constexpr int exitWritten = 0;
constexpr int exitFailed = 1;
constexpr int exitUsage = 2;

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return exitUsage;
  const auto cutShort = count(argv[1]), cpuSeconds = count(argv[2]), addressSpaceBytes = count(argv[3]);
  if (!cutShort || *cutShort > 1 || !cpuSeconds || !addressSpaceBytes) return exitUsage;
  // The limits come first: nothing of the input is read before they hold.
  if (!lowerLimit(RLIMIT_CPU, *cpuSeconds)) return exitFailed;
  if (addressSpaceLimitWorks() && !lowerLimit(RLIMIT_AS, *addressSpaceBytes)) return exitFailed;
  try {
    std::string bytes;
    if (!readAll(STDIN_FILENO, bytes)) return exitFailed;
    const auto page = vb::MarkdownHTML::page(vb::MarkdownHTML::text(bytes, *cutShort == 1));
    return page && writeAll(STDOUT_FILENO, *page) ? exitWritten : exitFailed;
  } catch (const std::exception&) {
    return exitFailed;  // out of memory under the limit
  }
}
