#pragma once
// Which messages a legal hold's criteria select, decided through the filter compiler as
// searches and smart folders are: participants, mailbox fragments and search terms each
// an any-of part, the sent-date bounds, and the pinned digests on their own. Two rules make
// the selection never narrower than the test a new message gets when it is stored
// (MailArchive::applyMatchingHolds), since for a hold covering too much is the safe
// mistake and covering too little is not:
//   - text is compared by the spelling rule (GermanFolding), case folded beyond ASCII, and
//     a search term counts as found when the full-text index finds it as a word or the
//     subject, participants or snippet hold it;
//   - the date bounds take in the whole first and last day in UTC; a message without a
//     Date header field has no date to bound and is never selected by them.
// Entries are trimmed and blank ones dropped first (HoldCriteria::withoutBlankEntries);
// criteria left with nothing select nothing. Words are found in the full-text index, which
// holds every message's words only while it is whole (Catalog::searchIndexGap): a
// selection by words is refused on any other (requireWholeIndexFor), and the test before a
// message is destroyed does not take an answer from it (mayCover).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ArchiveStore/Search/FilterNode.h"
#include "Compliance/LegalHold.h"
#include "Foundation/Date.h"
#include "Foundation/LocalizedMessage.h"

namespace vb {

class Catalog;

namespace holdcoverage {

// The sent times the criteria's date bounds let through: from the first instant of
// dateFrom's UTC day up to, not including, the first instant of the day after dateTo's.
// A bound that no calendar date can express is left open.
struct SentWindow {
  std::optional<Date> from;
  std::optional<Date> until;  // exclusive

  bool isSet() const { return from || until; }
  bool contains(Date sent) const;
};
SentWindow sentWindow(const HoldCriteria& criteria);

// The criteria (other than the pinned digests) as a filter tree: an all-of group over the
// participant, folder and search-term parts and the two date rules, in that order; nothing
// when none of them is set. The dates are written as "yyyy-MM-dd" in UTC.
std::optional<FilterNode> filter(const HoldCriteria& criteria);

// The digests a pinned entry is compared with: trimmed and in lower case, as the catalog
// stores them; blank entries dropped.
std::vector<std::string> pinnedDigests(const HoldCriteria& criteria);

// The ids of the catalog's messages the criteria select, ascending: the unerased messages
// the filter selects and the messages of the pinned digests, erased or not. No limit on
// the number: a hold never leaves out a message because there are many. Throws the
// catalog's SQLiteError and SearchError for criteria beyond the search's limits.
// `searched`, when given, receives the number of messages the criteria search selected.
std::vector<std::int64_t> messageIDs(const HoldCriteria& criteria, const Catalog& catalog,
                                     std::int64_t* searched = nullptr);

// Whether the criteria select messages by words (search terms that are not blank), which
// only a whole full-text index finds in every message that holds them.
bool selectsByWords(const HoldCriteria& criteria);
// Throws ArchiveError::holdNeedsWholeSearchIndex when the criteria select by words and the
// catalog's full-text index cannot find them in every message (Catalog::searchIndexGap):
// a selection now would leave messages out of the hold.
void requireWholeIndexFor(const HoldCriteria& criteria, const Catalog& catalog);

// A search term of a legal hold written as a field:value word of the search field (`term`,
// as typed): a hold looks for its terms as words in the whole text, where such a word
// stands in no message, so placed it would cover none of the mail the search field finds.
class HoldTermError : public TranslatableError {
 public:
  explicit HoldTermError(const std::string& term);
};

// Throws HoldTermError for the first search term that holds a word the search field reads
// as a field:value word (from:anna, to:x@y.org report). Placing and reapplying refuse them;
// holds already stored keep the terms they were placed with.
void requireWordsOnly(const HoldCriteria& criteria);

// Whether the criteria select this one message (the same test as messageIDs). Throws
// like messageIDs.
bool selects(const HoldCriteria& criteria, std::int64_t messageID, const Catalog& catalog);
// The test before a message is destroyed: selects, except that where the index cannot
// answer for the criteria's words, the message counts as selected whenever the rest of
// the criteria select it, since whether it holds the words cannot be known. Throws like
// messageIDs.
bool mayCover(const HoldCriteria& criteria, std::int64_t messageID, const Catalog& catalog);
// The same test of the message being stored, whose words CatalogMessages::indexAlone holds:
// its full-text part is asked of those words alone.
bool selectsNewMessage(const HoldCriteria& criteria, std::int64_t messageID, const Catalog& catalog);

}  // namespace holdcoverage

}  // namespace vb
