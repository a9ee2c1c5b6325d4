#include "MailFormats/Outlook/OutlookMediaType.h"

#include <array>
#include <utility>

#include "Foundation/Unicode.h"

namespace vb {

std::string OutlookMediaType::forFilename(std::string_view filename) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 15> types{{
      {"pdf", "application/pdf"},
      {"png", "image/png"},
      {"jpg", "image/jpeg"},
      {"jpeg", "image/jpeg"},
      {"gif", "image/gif"},
      {"txt", "text/plain"},
      {"html", "text/html"},
      {"htm", "text/html"},
      {"doc", "application/msword"},
      {"docx", "application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
      {"xls", "application/vnd.ms-excel"},
      {"xlsx", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
      {"zip", "application/zip"},
      {"ics", "text/calendar"},
      {"eml", "message/rfc822"},
  }};
  const auto slash = filename.find_last_of('/');
  const auto lastComponent = slash == std::string_view::npos ? filename : filename.substr(slash + 1);
  const auto dot = lastComponent.find_last_of('.');
  if (dot != std::string_view::npos) {
    const std::string extension = unicode::asciiLowercased(lastComponent.substr(dot + 1));
    for (const auto& [ext, type] : types) {
      if (ext == extension) return std::string(type);
    }
  }
  return "application/octet-stream";
}

}  // namespace vb
