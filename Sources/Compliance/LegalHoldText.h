#pragma once
// The stored texts of a legal hold, for callers that keep them without handling JSON: the
// hold's payload (the catalog's `hold.payload`) and its criteria as the "hold.placed"
// journal entry keeps them (compact JSON with sorted keys, from which a rebuilt catalog
// restores the hold). LegalHold::fromPayload reads a payload back.
#include <string>
#include <string_view>

#include "Compliance/LegalHold.h"

namespace vb {

std::string payloadText(const LegalHold& hold, JSONDateForm dates);
std::string journalText(const HoldCriteria& criteria, JSONDateForm dates);
// Throws DecodingError, also for text that is not JSON.
HoldCriteria holdCriteriaFromJournalText(std::string_view text, JSONDateForm dates);

}  // namespace vb
