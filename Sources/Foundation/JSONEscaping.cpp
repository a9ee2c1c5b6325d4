#include "Foundation/JSONEscaping.h"

namespace vb {

std::string escapingSolidus(std::string_view compactJSON) {
  std::string escaped;
  escaped.reserve(compactJSON.size());
  for (char c : compactJSON) {
    if (c == '/') escaped += '\\';
    escaped += c;
  }
  return escaped;
}

}  // namespace vb
