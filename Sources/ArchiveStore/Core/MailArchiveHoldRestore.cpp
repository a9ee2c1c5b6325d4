// The messages a legal hold's criteria cover in a catalog: for holds looked up on the
// archive and for holds replayed into a rebuilt catalog.
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "ArchiveStore/Catalog/Catalog.h"
#include "ArchiveStore/Core/MailArchive.h"
#include "Foundation/SQLiteDatabase.h"
#include "Foundation/Unicode.h"

namespace vb {

namespace {

bool containsFolded(const std::string& foldedHaystack, const std::string& needle) {
  const std::string n = unicode::caseFolded(unicode::trimmed(needle));
  if (n.empty()) return false;
  return foldedHaystack.find(n) != std::string::npos;
}

bool anyContained(const std::string& haystack, const std::vector<std::string>& needles) {
  const std::string folded = unicode::caseFolded(haystack);
  for (const std::string& n : needles)
    if (containsFolded(folded, n)) return true;
  return false;
}

// An FTS5 query that matches the term as one phrase: inner quotes doubled.
std::string phrase(const std::string& term) {
  std::string out = "\"";
  for (char c : unicode::trimmed(term)) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
  return out;
}

}  // namespace

// The messages a hold's criteria cover in the given catalog: the same rules as for a new
// message (every criterion that is set must hold, pinned digests cover on their own), so
// that a hold restored after a rebuild covers what it covered before. Search terms are
// looked for in the full-text index and in subject and participants; where the two
// disagree the message is held, since over-holding is the safe mistake.
std::vector<std::int64_t> MailArchive::messagesCoveredBy(const HoldCriteria& given, Catalog& catalog) {
  const HoldCriteria criteria = given.withoutBlankEntries();
  std::set<std::int64_t> ids;
  for (const std::string& pinned : criteria.pinnedMessageHashes) {
    const std::string digest = unicode::asciiLowercased(unicode::trimmed(pinned));
    if (digest.empty()) continue;
    if (auto id = catalog.db().scalar("SELECT id FROM message WHERE sha256 = ?", {digest}).intValue()) ids.insert(*id);
  }

  const bool anySet = !criteria.participants.empty() || !criteria.folders.empty() ||
                      !criteria.searchTerms.empty() || criteria.dateFrom || criteria.dateTo;
  if (anySet) {
    std::unordered_map<std::int64_t, std::vector<std::string>> foldersOf;
    if (!criteria.folders.empty())
      catalog.db().forEachRow(
          "SELECT mf.message_id AS id, f.path AS path FROM message_folder mf JOIN folder f ON f.id = mf.folder_id "
          "WHERE mf.removed_at IS NULL",
          {}, [&](const Row& row) {
            if (auto id = row.integer("id")) foldersOf[*id].push_back(row.string("path").value_or(""));
            return true;
          });
    std::unordered_set<std::int64_t> textHits;
    if (!criteria.searchTerms.empty() && catalog.supportsFTS())
      for (const std::string& term : criteria.searchTerms) {
        if (unicode::trimmed(term).empty()) continue;
        catalog.db().forEachRow("SELECT rowid AS id FROM message_fts WHERE message_fts MATCH ?", {phrase(term)},
                                [&](const Row& row) {
                                  if (auto id = row.integer("id")) textHits.insert(*id);
                                  return true;
                                });
      }

    catalog.db().forEachRow(
        "SELECT id, participants, subject, snippet, sent_at FROM message WHERE erased = 0 AND pack_id IS NOT NULL", {},
        [&](const Row& row) {
          const std::optional<std::int64_t> id = row.integer("id");
          if (!id) return true;
          const std::string participants = row.string("participants").value_or("");
          if (!criteria.participants.empty() && !anyContained(participants, criteria.participants)) return true;
          if (!criteria.folders.empty()) {
            bool inFolder = false;
            if (auto it = foldersOf.find(*id); it != foldersOf.end())
              for (const std::string& path : it->second)
                if (anyContained(path, criteria.folders)) inFolder = true;
            if (!inFolder) return true;
          }
          if (criteria.dateFrom || criteria.dateTo) {
            const std::optional<Date> sent = row.date("sent_at");
            if (!sent) return true;
            if (criteria.dateFrom && *sent < *criteria.dateFrom) return true;
            if (criteria.dateTo && *sent > *criteria.dateTo) return true;
          }
          if (!criteria.searchTerms.empty() && !textHits.count(*id)) {
            std::string text = row.string("subject").value_or("") + "\n" + participants;
            if (!catalog.supportsFTS()) text += "\n" + row.string("snippet").value_or("");
            if (!anyContained(text, criteria.searchTerms)) return true;
          }
          ids.insert(*id);
          return true;
        });
  }
  return std::vector<std::int64_t>(ids.begin(), ids.end());
}

}  // namespace vb
