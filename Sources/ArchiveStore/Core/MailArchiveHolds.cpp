// Legal holds reach new messages as they are stored. A hold's criteria are matched here
// against the message being committed. Where in doubt it holds: a hold whose stored form
// cannot be read covers the message, since over-holding is the safe mistake and missing
// a hold is not.
#include "ArchiveStore/Catalog/Catalog.h"
#include "ArchiveStore/Core/MailArchive.h"
#include "Foundation/SQLiteDatabase.h"
#include "Compliance/LegalHold.h"
#include "Foundation/Unicode.h"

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
  auto rows = catalog_->db().query("SELECT id, payload FROM hold WHERE released_at IS NULL ORDER BY created_at");
  if (rows.empty()) return;
  const std::string folder = folderDescriptionLocked(folderID).folder;
  for (const Row& row : rows) {
    auto id = row.string("id");
    if (!id) continue;
    bool applies = true;  // a hold whose payload cannot be read covers everything
    try {
      applies = covers(LegalHold::fromPayload(row.string("payload").value_or(""), JSONDateForm::secondsSince1970).criteria,
                       prepared, folder);
    } catch (const std::exception&) {
    }
    if (applies) catalog_->applyHold(*id, {messageID});
  }
}

}  // namespace vb
