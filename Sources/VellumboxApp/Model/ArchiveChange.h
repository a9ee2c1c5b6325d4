#pragma once
// What one write changed in an archive: the session of the archive tells every view of it
// (ArchiveSession::announce), and each reloads what it shows of it.
#include <cstdint>
#include <set>

namespace vb {

// What one write changed in an archive, as its session tells every view of it.
struct ArchiveChange {
  // Messages whose tags, notes, hold or row changed.
  std::set<std::int64_t> messages;
  // Messages whose content was erased: no view may show it a moment longer.
  std::set<std::int64_t> erased;
  // Messages came or changed that nobody listed one by one (an import, a collection, a
  // hold over a search): every list and shown message is read again.
  bool anyMessage = false;
  // Tags, holds, accounts or mailboxes, beyond the messages above.
  bool organisation = false;
  // The totals and the sidebar's counts.
  bool counts = false;
  // Notes beside the messages above were added, edited or removed.
  bool notes = false;

  // Everything a job that wrote many messages may have changed.
  static ArchiveChange everything() { return {{}, {}, true, true, true, false}; }
  bool empty() const { return messages.empty() && erased.empty() && !anyMessage && !organisation && !counts; }
  void merge(const ArchiveChange& other);
};

}  // namespace vb
