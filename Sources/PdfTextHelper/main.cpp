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

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <poppler/cpp/poppler-document.h>
#include <poppler/cpp/poppler-global.h>
#include <poppler/cpp/poppler-page.h>
#include <string>
#include <string_view>

namespace {

constexpr int exitOpened = 0;
constexpr int exitFailed = 1;
constexpr int exitUsage = 2;
constexpr int exitNotAPdf = 3;

// g++ names AddressSanitizer with a macro; clang 14 only answers __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define VB_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VB_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(VB_ADDRESS_SANITIZER)
constexpr bool addressSpaceLimitWorks = false;  // the sanitizer's shadow memory needs terabytes
#else
constexpr bool addressSpaceLimitWorks = true;
#endif

void quiet(const std::string&, void*) {}

bool parseCount(std::string_view text, std::uint64_t& value) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end && !text.empty();
}

bool writeAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// The whole input, or nothing when it cannot be read or is larger than the library takes.
bool readAll(int fd, std::string& out) {
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    if (out.size() + static_cast<std::size_t>(n) > static_cast<std::size_t>(INT_MAX)) return false;
    out.append(buffer, static_cast<std::size_t>(n));
  }
}

// Lowers a limit to `value`, never raising it where the caller already set it lower.
bool limit(int resource, std::uint64_t value) {
  rlimit current{};
  if (::getrlimit(resource, &current) != 0) return false;
  const rlim_t wanted = value < current.rlim_max ? static_cast<rlim_t>(value) : current.rlim_max;
  rlimit lowered{wanted, wanted};
  return ::setrlimit(resource, &lowered) == 0;
}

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
    if (!writeAll(STDOUT_FILENO, text.data(), text.size())) return exitFailed;
    written += text.size();
  }
  return exitOpened;
}

}  // namespace

int main(int argc, char** argv) {
  std::uint64_t maximumTextBytes = 0, cpuSeconds = 0, addressSpaceBytes = 0;
  if (argc != 4 || !parseCount(argv[1], maximumTextBytes) || !parseCount(argv[2], cpuSeconds) ||
      !parseCount(argv[3], addressSpaceBytes))
    return exitUsage;
  // The limits come first: nothing of the input is read before they hold.
  if (!limit(RLIMIT_CPU, cpuSeconds)) return exitFailed;
  if (addressSpaceLimitWorks && !limit(RLIMIT_AS, addressSpaceBytes)) return exitFailed;
  try {
    return run(maximumTextBytes);
  } catch (const std::exception&) {
    return exitFailed;  // out of memory under the limit, or the library gave up
  }
}
