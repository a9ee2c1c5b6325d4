#pragma once
// The addresses of a header field as the reading pane and the attached-message preview tell
// them: the first few, and how many the field holds in all. The header set keeps a field's
// first MiB; a field longer than that is counted again over the message's own bytes, so
// that a list of millions of addresses gives its true count, not that of its first MiB.
// Runs off the window's thread: counting millions takes its time.
#include <cstddef>
#include <string_view>

#include "MailCore/Address.h"
#include "MailCore/ParsedMessage.h"

namespace vb {

AddressParser::Head addressHead(const ParsedMessage& message, std::string_view field, std::size_t limit);

}  // namespace vb
