#pragma once
// Merging another archive into an open one: accounts and mailboxes, every message that is
// not erased (through the ordinary ingest, so deduplicated, classified and journalled
// here, keeping its archived date, its mailbox's date and its origin), with its mailboxes,
// tags, notes and holds, and the other chain's evidence filed under chain/imported/<ID>. The other archive is only read; this archive is written only
// through its MergeWriter, which holds the writer lock for the whole merge.
#include <cstdint>
#include <functional>
#include <string>

#include "ArchiveStore/Core/MailArchive.h"

namespace vb {

class ArchiveMerge {
 public:
  explicit ArchiveMerge(MailArchive& archive) : archive_(archive) {}

  // The merge of `other` into the archive; progress: (messages visited, messages in the
  // other archive), on the caller's thread. A message that cannot be read or stored, and a
  // mailbox membership, tag or note that cannot be carried over, is counted, named in the
  // outcome and journalled, and the merge goes on. Throws ArchiveError::readOnly,
  // MergeError (sameArchive, invalidArchiveID, and holdNotCarried for a hold of the other
  // archive that cannot be read) before anything is written; MergeError::holdNotCarried
  // when a held message could not be stored here; and the first error of the evidence copy,
  // the journal, the account or hold rows or the seal; what was written before such an
  // error stays, journalled. `cancel` is polled before each message: a cancelled merge
  // stops there and ends as a whole one does (the holds of the messages carried, "finished"
  // with "cancelled" = "yes", the seal), outcome.cancelled. Each message arrives with its
  // holds, mailboxes, tags and notes in one transaction; a merge a crash interrupted is
  // journalled as such at the next opening (the person is told), and running it again adds
  // only what is missing: no message, note, tag or hold twice.
  MailArchive::MergeOutcome merge(MailArchive& other, const std::string& by,
                                  const std::function<void(std::int64_t, std::int64_t)>& progress = {},
                                  const CancellationToken& cancel = {});

 private:
  MailArchive& archive_;
};

}  // namespace vb
