#pragma once
// PDFs read back with poppler's command-line tools (poppler-utils), as a reader that shares
// no code with ours would read them.
#include <filesystem>
#include <string>

#include "Support/RunCommand.h"

namespace vb::testing {

inline bool hasPopplerTools() { return runCommand("pdfinfo -v >/dev/null 2>&1") == 0; }

// The text of the document, or of one page (from 1).
inline std::string pdfText(const std::filesystem::path& pdf, int page = 0) {
  std::string out;
  const std::string pages = page ? " -f " + std::to_string(page) + " -l " + std::to_string(page) : "";
  runCommand("pdftotext -enc UTF-8" + pages + " '" + pdf.string() + "' - 2>/dev/null", &out);
  return out;
}

// The page count pdfinfo reports; 0 when it cannot read the file.
inline int pdfPageCount(const std::filesystem::path& pdf) {
  std::string info;
  runCommand("pdfinfo '" + pdf.string() + "' 2>/dev/null", &info);
  const auto at = info.find("Pages:");
  return at == std::string::npos ? 0 : std::stoi(info.substr(at + 6));
}

// How many pixels of one page, drawn by pdftoppm at `dpi`, satisfy `test(red, green, blue)`.
template <typename Test>
int pdfPixelCount(const std::filesystem::path& pdf, int page, int dpi, Test test) {
  std::string ppm;
  runCommand("pdftoppm -r " + std::to_string(dpi) + " -f " + std::to_string(page) + " -l " + std::to_string(page) +
                 " '" + pdf.string() + "' 2>/dev/null",
             &ppm);
  // "P6", width, height, "255", each followed by one white-space byte, then RGB triples.
  std::size_t at = 0;
  for (int field = 0; field < 4 && at != std::string::npos; ++field) at = ppm.find_first_of(" \n", at + 1);
  if (!ppm.starts_with("P6") || at == std::string::npos) return -1;
  int count = 0;
  for (std::size_t i = at + 1; i + 2 < ppm.size(); i += 3)
    count += test(static_cast<unsigned char>(ppm[i]), static_cast<unsigned char>(ppm[i + 1]),
                  static_cast<unsigned char>(ppm[i + 2]))
                 ? 1
                 : 0;
  return count;
}

}  // namespace vb::testing
