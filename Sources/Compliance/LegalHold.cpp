/*
 * Compares, hashes and tidies legal holds and their criteria, and sorts stored payloads into
 * readable holds and unreadable ones. Both halves end up in one HoldSet, whose holdsMessage
 * answers true as soon as the unreadable half has an entry. Equality and hashing walk the same
 * fields and have to stay in step, since equal values must give equal hashes.
 */
#include "Compliance/LegalHold.h"

#include "Compliance/CanonicalText.h"
#include "Foundation/Unicode.h"

namespace vb {

namespace {

using canonicaltext::combine;
using canonicaltext::combineText;
using canonicaltext::combineTexts;
using canonicaltext::textsEqual;

// The presence flag goes in first, so an absent date and one at 0 seconds since 1970 feed the seed
// differently.
void combineDate(std::size_t& seed, const std::optional<Date>& d) {
  combine(seed, d.has_value());
  if (d) combine(seed, std::hash<double>{}(d->secondsSince1970));
}

}  // namespace

bool HoldCriteria::isEmpty() const {
  return participants.empty() && folders.empty() && searchTerms.empty() && pinnedMessageHashes.empty() &&
         !dateFrom && !dateTo;
}

HoldCriteria HoldCriteria::withoutBlankEntries() const {
  auto kept = [](const std::vector<std::string>& values) {
    std::vector<std::string> out;
    for (const std::string& value : values)
      if (std::string t = unicode::trimmed(value); !t.empty()) out.push_back(std::move(t));
    return out;
  };
  // Starting from a full copy carries the dates and pinned digests over untouched. Folders {"
  // Inbox ", "  "} become {"Inbox"}; order and duplicates stay.
  HoldCriteria c = *this;
  c.participants = kept(participants);
  c.folders = kept(folders);
  c.searchTerms = kept(searchTerms);
  return c;
}

bool operator==(const HoldCriteria& a, const HoldCriteria& b) {
  return textsEqual(a.participants, b.participants) && textsEqual(a.folders, b.folders) &&
         a.dateFrom == b.dateFrom && a.dateTo == b.dateTo && textsEqual(a.searchTerms, b.searchTerms) &&
         textsEqual(a.pinnedMessageHashes, b.pinnedMessageHashes);
}

bool operator==(const LegalHold& a, const LegalHold& b) {
  return unicode::canonicallyEqual(a.id, b.id) && unicode::canonicallyEqual(a.name, b.name) &&
         unicode::canonicallyEqual(a.reason, b.reason) && unicode::canonicallyEqual(a.custodian, b.custodian) &&
         a.createdAt == b.createdAt && a.releasedAt == b.releasedAt && a.criteria == b.criteria;
}

HoldSet::HoldSet(std::vector<LegalHold> readable, std::vector<UnreadableHold> unreadable)
    : readable_(std::move(readable)), unreadable_(std::move(unreadable)) {}

HoldSet HoldSet::read(const std::vector<StoredHold>& stored, JSONDateForm dates) {
  std::vector<LegalHold> readable;
  std::vector<UnreadableHold> unreadable;
  for (const StoredHold& s : stored) {
    try {
      readable.push_back(LegalHold::fromPayload(s.payload, dates));
    } catch (const DecodingError& e) {
      // The payload yields no identifier here, so the one stored beside it is kept. Only
      // DecodingError is caught; any other exception ends the whole read.
      unreadable.push_back({s.id, e.what()});
    }
  }
  return HoldSet(std::move(readable), std::move(unreadable));
}

// Unreadable holds do not show up here, so an empty result does not prove that nothing is held;
// isComplete() tells the two apart.
std::vector<LegalHold> HoldSet::activeHolds() const {
  std::vector<LegalHold> active;
  for (const LegalHold& h : readable_)
    if (h.isActive()) active.push_back(h);
  return active;
}

}  // namespace vb

std::size_t std::hash<vb::HoldCriteria>::operator()(const vb::HoldCriteria& c) const noexcept {
  std::size_t seed = 0;
  vb::combineTexts(seed, c.participants);
  vb::combineTexts(seed, c.folders);
  vb::combineDate(seed, c.dateFrom);
  vb::combineDate(seed, c.dateTo);
  vb::combineTexts(seed, c.searchTerms);
  vb::combineTexts(seed, c.pinnedMessageHashes);
  return seed;
}

std::size_t std::hash<vb::LegalHold>::operator()(const vb::LegalHold& h) const noexcept {
  std::size_t seed = 0;
  vb::combineText(seed, h.id);
  vb::combineText(seed, h.name);
  vb::combineText(seed, h.reason);
  vb::combineText(seed, h.custodian);
  // createdAt converts to an optional that is always set.
  vb::combineDate(seed, h.createdAt);
  vb::combineDate(seed, h.releasedAt);
  vb::combine(seed, std::hash<vb::HoldCriteria>{}(h.criteria));
  return seed;
}
