// The archive's legal holds and journal length as the views of it share them.
#include "VellumboxApp/Model/SessionCompliance.h"

#include <utility>

#include "ArchiveStore/Core/ArchiveReader.h"
#include "ArchiveStore/Core/MailArchive.h"
#include "VellumboxApp/Model/MainThread.h"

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
  runOnSession(
      session_, this,
      [generations = session_.generations()](MailArchive&, const ArchiveReader& reader) {
        return stampedRead(*generations, [&] { return reader.catalog().holds(false); });
      },
      [this](BackgroundOutcome<Stamped<std::vector<LegalHold>>> outcome) {
        if (!outcome.succeeded()) return;
        landLoaded(session_, *outcome.value,
                   [this](std::vector<LegalHold> value, std::uint64_t at) { setHolds(std::move(value), at); });
      });
}

}  // namespace vb
