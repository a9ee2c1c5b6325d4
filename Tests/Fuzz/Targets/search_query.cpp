// A search text as a user types it: the simple language, its full-text expression and
// the boolean language.
#include "ArchiveStore/Search/BooleanQueryParser.h"
#include "ArchiveStore/Search/SearchError.h"
#include "ArchiveStore/Search/SearchQueryParser.h"
#include "Fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text = vb::fuzz::text(data, size);
  try {
    vb::SearchQueryParser::parse(text);
    vb::SearchQueryParser::ftsExpression(text);
  } catch (const vb::SearchError&) {
  }
  try {
    vb::BooleanQueryParser::parse(text);
  } catch (const vb::SearchError&) {
  }
  return 0;
}
