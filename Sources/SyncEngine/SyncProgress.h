#pragma once
// The progress of a collection run while it goes, and its result.
#include <cstdint>
#include <string>
#include <vector>

#include "ArchiveStore/Core/ThroughputMeter.h"

namespace vb {

struct SyncProgress {
  std::string folder;                     // path of the mailbox being collected
  std::int64_t foldersDone = 0;           // mailboxes finished, failed and cancelled ones included
  std::int64_t foldersTotal = 0;          // mailboxes chosen for the run
  std::int64_t messagesInFolder = 0;      // messages of the current mailbox handed to the archive
  std::int64_t messagesTotalInFolder = 0; // UIDs to fetch in the current mailbox
  std::int64_t stored = 0;                // messages stored as new
  std::int64_t duplicates = 0;            // messages the archive already held
  std::int64_t failed = 0;                // messages the archive refused, plus one per failed mailbox
  std::int64_t bytesIn = 0;               // raw size of the messages stored as new
  std::int64_t bytesOut = 0;              // bytes written to the pack files during the run
  std::string note;                       // the latest remark for the user
  std::int64_t departed = 0;              // memberships found gone from the server's mailboxes
  std::int64_t returned = 0;              // memberships found back
  std::vector<std::string> failedFolders; // "path: reason" of each mailbox that failed, in order
  ThroughputMeter throughput = ThroughputMeter(Date::now());  // started when the value is made

  double messagesPerSecond() const { return throughput.messagesPerSecond(); }
  double bytesPerSecond() const { return throughput.bytesPerSecond(); }
  // Mailboxes done plus the share of the current one, over the mailboxes chosen; 0 before
  // the list is known, never above 1.
  double fraction() const;
};

}  // namespace vb
