// Links held back behind the in-process scheme, and the destinations made URLs again.
#include "Fuzz/FuzzTarget.h"
#include "MailCore/HeldBackLinks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const vb::HeldBackLinks links(vb::fuzz::text(data, size));
  for (const std::string& destination : links.destinations()) vb::HeldBackLinks::url(destination);
  vb::HeldBackLinks::destination(vb::fuzz::text(data, size), links.destinations());
  return 0;
}
