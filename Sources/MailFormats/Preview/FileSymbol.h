#pragma once
// The symbol drawn beside an attachment or a container member: a name of the symbol set
// the interface draws, chosen from the file's extension, else its MIME type. Never fails.
#include <optional>
#include <string>
#include <string_view>

namespace vb {

struct FileSymbol {
  FileSymbol() = delete;

  // The extension (lower-cased) wins over the MIME type; "shippingbox" for winmail.dat;
  // "doc" when nothing matches.
  static std::string name(const std::optional<std::string>& filename, const std::optional<std::string>& mimeType);
  // Exact lookup of a lower-cased extension.
  static std::optional<std::string> byExtension(std::string_view extension);
  // The first of the ordered rules over a lower-cased MIME type (parameters included).
  static std::optional<std::string> byMIME(std::string_view mimeType);
};

}  // namespace vb
