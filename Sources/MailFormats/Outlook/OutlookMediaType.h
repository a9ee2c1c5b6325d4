#pragma once
// The media type of an Outlook attachment that carries none, guessed from its file name,
// so that an attachment of a given name gets the same type from every Outlook source.
#include <string>
#include <string_view>

namespace vb {

struct OutlookMediaType {
  // By the lower-cased extension after the last "." of the name; a name without a known
  // extension gives "application/octet-stream".
  static std::string forFilename(std::string_view filename);
};

}  // namespace vb
