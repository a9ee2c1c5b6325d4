// The JSON of tags and notes as exports and the journal carry them.
#include "ArchiveStore/Catalog/CatalogRows.h"
#include "Fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = vb::fuzz::text(data, size);
  for (auto dates : {vb::JSONDateForm::secondsSince1970, vb::JSONDateForm::iso8601}) {
    try {
      vb::ArchiveTag::fromJSON(text, dates).toJSON(dates);
    } catch (const vb::DecodingError&) {
    }
    try {
      vb::MessageNote::fromJSON(text, dates).toJSON(dates);
    } catch (const vb::DecodingError&) {
    }
  }
  return 0;
}
