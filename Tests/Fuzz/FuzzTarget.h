#pragma once
// What the fuzz targets share. A target is one file under Targets/ that defines the
// entry point below and hands the bytes to one reader of untrusted input. It catches
// only the errors the reader documents: anything else escaping, a crash, a hang or a
// sanitizer report is a fault to mend.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace vb::fuzz {

inline std::string_view text(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// The input up to its first line feed (a setting such as a charset label) and the rest;
// without a line feed the whole input is the rest.
inline std::pair<std::string_view, std::string_view> splitFirstLine(std::string_view input) {
  const std::size_t end = input.find('\n');
  if (end == std::string_view::npos) return {{}, input};
  return {input.substr(0, end), input.substr(end + 1)};
}

}  // namespace vb::fuzz
