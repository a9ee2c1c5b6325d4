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
// criteria left with nothing select nothing.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ArchiveStore/Search/FilterNode.h"
#include "Compliance/LegalHold.h"
#include "Foundation/Date.h"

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

// Whether the criteria select this one message (the same test as messageIDs). Throws
// like messageIDs.
bool selects(const HoldCriteria& criteria, std::int64_t messageID, const Catalog& catalog);
// The same test of the message being stored, whose words CatalogMessages::indexAlone holds:
// its full-text part is asked of those words alone.
bool selectsNewMessage(const HoldCriteria& criteria, std::int64_t messageID, const Catalog& catalog);

}  // namespace holdcoverage

}  // namespace vb
