// Legal holds reach new messages as they are stored. A hold's criteria are matched here
// against the message being committed; where the search engine can answer more (search
// terms over the whole index), this matcher errs towards holding: over-holding a message
// is the safe mistake, missing one is not.
#include "ArchiveStore/Catalog/Catalog.h"
#include "ArchiveStore/Core/MailArchive.h"
#include "MailCore/Unicode.h"

namespace vb {

namespace {

bool containsFolded(const std::string& haystack, const std::string& needle) {
  std::string n = unicode::caseFolded(unicode::trimmed(needle));
  if (n.empty()) return false;
  return unicode::caseFolded(haystack).find(n) != std::string::npos;
}

bool anyContained(const std::string& haystack, const std::vector<std::string>& needles) {
  for (const std::string& n : needles)
    if (containsFolded(haystack, n)) return true;
  return false;
}

// Every criterion that is set must hold; pinned digests cover a message on their own.
bool covers(const HoldCriteria& c, const PreparedMessage& m, const std::string& folder) {
  for (const std::string& pinned : c.pinnedMessageHashes)
    if (unicode::asciiLowercased(unicode::trimmed(pinned)) == m.hash) return true;
  bool anySet = !c.participants.empty() || !c.folders.empty() || !c.searchTerms.empty() || c.dateFrom || c.dateTo;
  if (!anySet) return false;
  if (!c.participants.empty() && !anyContained(m.envelope.participants, c.participants)) return false;
  if (!c.folders.empty()) {
    bool inFolder = false;
    for (const std::string& f : c.folders)
      if (unicode::caseFolded(unicode::trimmed(f)) == unicode::caseFolded(folder)) inFolder = true;
    if (!inFolder) return false;
  }
  if (c.dateFrom || c.dateTo) {
    if (!m.envelope.sentAt) return false;
    if (c.dateFrom && *m.envelope.sentAt < *c.dateFrom) return false;
    if (c.dateTo && *m.envelope.sentAt > *c.dateTo) return false;
  }
  if (!c.searchTerms.empty()) {
    std::string text = m.envelope.subject + "\n" + m.envelope.participants + "\n" + m.indexBody + "\n" +
                       m.attachmentNames + "\n" + m.attachmentText.text;
    if (!anyContained(text, c.searchTerms)) return false;
  }
  return true;
}

}  // namespace

void MailArchive::applyMatchingHolds(std::int64_t messageID, const PreparedMessage& prepared, std::int64_t folderID) {
  std::vector<LegalHold> active = catalog_->holds(true);
  if (active.empty()) return;
  const std::string folder = folderDescription(folderID).folder;
  for (const LegalHold& hold : active)
    if (covers(hold.criteria, prepared, folder)) catalog_->applyHold(hold.id, {messageID});
}

}  // namespace vb
