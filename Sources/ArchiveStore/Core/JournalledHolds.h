#pragma once
// The legal holds as the journal's "hold.placed" and "hold.released" entries record them.
// The journal is the record of holds: a catalog rebuilt, or put back from an older copy,
// takes its holds from here.
#include <map>
#include <string>
#include <vector>

#include "Compliance/Journal/AuditEntry.h"
#include "Compliance/LegalHold.h"

namespace vb {

class AuditJournal;

class JournalledHolds {
 public:
  // Read from the whole journal.
  static JournalledHolds of(const AuditJournal& journal);

  // Takes in one entry; entries of other actions are passed over. Read in journal order.
  void read(const AuditEntry& entry);
  // Each hold as its last entry leaves it (releasedAt set when released), in the order of
  // their first placement. A hold whose criteria cannot be read has empty criteria.
  std::vector<LegalHold> inOrder() const;

 private:
  std::map<std::string, LegalHold> holds_;
  std::vector<std::string> order_;
};

}  // namespace vb
