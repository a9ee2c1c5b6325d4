/*
 * Turns the state of an archive's search index into translated texts for the user. The functions
 * notice and aside switch over the same SearchIndexGap cases, one for a full sentence and the
 * other for a short clause, so a new case needs a text in both. The remaining two take no state:
 * their caller decides when the text applies.
 */
#include "VellumboxApp/Support/SearchIndexTexts.h"

#include "VellumboxApp/Support/Localisation.h"

namespace vb::searchindextext {

std::optional<std::string> notice(SearchIndexGap gap) {
  switch (gap) {
    case SearchIndexGap::none: return std::nullopt;
    case SearchIndexGap::partial:
      return translated(VB_TRANSLATE("Vellumbox", "A rebuild of this archive's search index did not finish: the index "
                                                  "lacks messages, and searches find only those indexed so far."));
    case SearchIndexGap::oldLayout:
      return translated(VB_TRANSLATE("Vellumbox",
                                     "The search index of this archive was written by an earlier version: searches may "
                                     "miss messages that hold a word in another spelling, and a quoted phrase may find "
                                     "messages whose words are not side by side."));
    case SearchIndexGap::unusable:
      return translated(VB_TRANSLATE("Vellumbox",
                                     "This version's SQLite cannot use the search index of this archive: searches look "
                                     "only at the subject, participants and preview of each message."));
  }
  // Reached only when gap holds a value outside the cases above. The switch has no default label,
  // so a compiler can warn about an enumerator that was left out.
  return std::nullopt;
}

std::string aside(SearchIndexGap gap) {
  switch (gap) {
    // An empty string rather than nullopt: a caller that joins this to a result has to test for it
    // before adding its " · ".
    case SearchIndexGap::none: return {};
    case SearchIndexGap::partial: return translated(VB_TRANSLATE("Vellumbox", "searching the messages indexed so far"));
    case SearchIndexGap::oldLayout:
      return translated(VB_TRANSLATE("Vellumbox", "an earlier version's search index: some spellings are missed"));
    case SearchIndexGap::unusable:
      return translated(
          VB_TRANSLATE("Vellumbox", "no full-text index: only subject, participants and preview are searched"));
  }
  return {};
}

// The menu path is spelled out inside the text, so renaming that command means changing this
// literal and its translations.
std::string heldForWords() {
  return translated(VB_TRANSLATE("Vellumbox",
                                 "Some may be held back only because a legal hold selects by words that the search "
                                 "index cannot find in every message yet. Rebuild the search index (Archive ▸ Rebuild "
                                 "Search Index), then review again."));
}

// Both limits are written into the literal, not taken from constants, so a change to what the
// index reads has to be repeated here.
std::string fullTextReach() {
  return translated(VB_TRANSLATE("Vellumbox",
                                 "Searched in the full-text index: the subject, the participants, the first 1,048,576 "
                                 "characters of each message's text and the first 4,194,304 bytes of its attachments' "
                                 "text (1,048,576 of one attachment). Words beyond these are not found."));
}

}  // namespace vb::searchindextext
