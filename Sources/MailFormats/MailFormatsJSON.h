#pragma once
// The JSON parts of the mail formats that the module's other sources call; they are
// defined in MailFormatsJSON.cpp. Private to the MailFormats module.
#include <string_view>

#include "Foundation/JSONCoding.h"
#include "MailFormats/Import/PortableExportReader.h"

namespace vb {

// The manifest of a portable export from its text. Throws DecodingError when the text is
// no JSON, is larger than 1 GiB, or is not an object whose "messages" entries each hold a
// text "file" and "folder", an optional list of texts "flags" and an optional finite
// number "internalDate".
PortableExportReader::Manifest decodePortableExportManifest(std::string_view text);

}  // namespace vb
