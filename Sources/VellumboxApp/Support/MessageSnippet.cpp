/*
 * Passes text and limit on to collapsedForPreview, which does the shortening.
 */
#include "VellumboxApp/Support/MessageSnippet.h"

#include "MailCore/ByteScanner.h"

namespace vb {

std::string oneLineSnippet(std::string_view text, std::size_t limit) { return collapsedForPreview(text, limit); }

}  // namespace vb
