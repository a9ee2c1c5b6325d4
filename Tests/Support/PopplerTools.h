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

}  // namespace vb::testing
