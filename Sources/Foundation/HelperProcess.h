#pragma once
// The small programs of this suite that read hostile bytes with a library that may crash,
// loop, swallow memory or abort (poppler for PDF text, cmark-gfm for Markdown): each runs
// in a process of its own, so that whatever the library does ends that process and never
// the import or the window that asked. The program is started without forking this
// (large) process, one per input, so calls from several threads are independent.
//
// A program is the one named by its environment variable (an absolute path; nothing else
// is tried when it is set), else the first found beside this executable, in
// ../libexec/vellumbox beside it, or where the build put it. When none is found, the log
// says once what was missing and what follows from it.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Foundation/Bytes.h"

namespace vb::helperprocess {

struct Program {
  std::string name;              // "vellumbox-pdftext"
  std::string overrideVariable;  // "VELLUMBOX_PDFTEXT"
  std::string buildPath;         // where this build put it
  std::string logCategory;
  std::string withoutIt;  // what follows when it is missing: "PDF attachments are stored without their text"
};

struct Finished {
  std::string output;
  // The program closed its output, or wrote `enoughOutput` bytes (it is killed then).
  bool outputEnded = false;
  std::optional<int> exitStatus;  // when it exited by itself
};

// Runs `program` with `arguments`, `input` on its standard input and its standard output
// read until it ends or holds `enoughOutput` bytes. It inherits no other descriptor, its
// standard error goes nowhere, and it starts with no blocked or ignored signal; it is
// killed when the time limit passes first. Nothing when it is missing or could not be
// started (the log says so once per program).
std::optional<Finished> run(const Program& program, const std::vector<std::string>& arguments, ByteView input,
                            std::chrono::milliseconds timeLimit, std::size_t enoughOutput);

// The programs' side: what each of them does before and around its library.
namespace inside {

// Lowers a resource limit (RLIMIT_CPU, RLIMIT_AS) to `value`, never raising it where the
// caller already set it lower.
bool lowerLimit(int resource, std::uint64_t value);
// Whether the address-space limit can hold: not under AddressSanitizer, whose shadow
// memory needs terabytes.
bool addressSpaceLimitWorks();
// The whole of `fd` (up to INT_MAX bytes); false when it cannot be read or is longer.
bool readAll(int fd, std::string& out);
bool writeAll(int fd, std::string_view bytes);
// A decimal count given as an argument.
std::optional<std::uint64_t> count(std::string_view text);

}  // namespace inside

}  // namespace vb::helperprocess
