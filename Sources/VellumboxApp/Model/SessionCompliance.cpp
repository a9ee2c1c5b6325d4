// The archive's legal holds and journal length as the views of it share them.
#include "VellumboxApp/Model/SessionCompliance.h"

#include <utility>

#include "ArchiveStore/Core/ArchiveReader.h"
#include "ArchiveStore/Core/MailArchive.h"
#include "Compliance/Journal/AuditJournal.h"
#include "VellumboxApp/Model/MainThread.h"
#include "VellumboxApp/Support/BootTiming.h"

namespace vb {

SessionCompliance::SessionCompliance(ArchiveSession& session) : session_(session) {}

void SessionCompliance::setHolds(std::vector<LegalHold> holds, std::optional<std::uint64_t> generation) {
  expectMainThread(*this);
  if (holds_.land(std::move(holds), session_.generations()->orNext(generation))) emit holdsChanged();
}

void SessionCompliance::setJournalLength(std::int64_t length) {
  expectMainThread(*this);
  if (length <= journalLength_) return;
  journalLength_ = length;
  emit journalGrew();
}

void SessionCompliance::reload() {
  struct Read {
    Stamped<std::vector<LegalHold>> holds;
    std::int64_t journalLength = 0;
  };
  runOnSession(
      session_, this,
      [generations = session_.generations()](MailArchive& archive, const ArchiveReader& reader) {
        return Read{stampedRead(*generations,
                                [&] { return BootTiming::measure("holds", [&] { return reader.catalog().holds(false); }); }),
                    archive.journal().count()};
      },
      [this](BackgroundOutcome<Read> outcome) {
        if (!outcome.succeeded()) return;
        landLoaded(session_, outcome.value->holds,
                   [this](std::vector<LegalHold> value, std::uint64_t at) { setHolds(std::move(value), at); });
        // Work that ended unseen (a job whose window closed) may have journalled: an audit
        // log on screen reads the new entries.
        setJournalLength(outcome.value->journalLength);
      });
}

}  // namespace vb
