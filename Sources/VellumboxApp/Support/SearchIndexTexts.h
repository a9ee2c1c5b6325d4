#pragma once
// What a search cannot see, in the interface language, wherever words were looked for: the
// opening of an archive, the search status, a smart folder's preview and an export by query
// say it the same way.
#include <optional>
#include <string>

#include "ArchiveStore/Catalog/SearchIndexGap.h"

namespace vb::searchindextext {

// The sentence an opening tells of the archive's search index ("A rebuild of this
// archive's search index did not finish: …"); nothing for a whole index.
std::optional<std::string> notice(SearchIndexGap gap);

// The short form that follows a result shown from the index after " · " ("searching the
// messages indexed so far"); empty for a whole index.
std::string aside(SearchIndexGap gap);

// Beside messages an erasure or disposal review held back, where some of them may be held
// only because a hold's words cannot be looked for in the search index as it stands.
std::string heldForWords();

// What a search through the full-text index reads of each message, and what lies beyond
// its reach: the text after the first 1,048,576 characters, attachment text past its
// budget.
std::string fullTextReach();

}  // namespace vb::searchindextext
