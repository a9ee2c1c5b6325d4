// Legal holds and the completeness check from the window. A hold keeps what its criteria
// match from erasure and disposal until it is released; the archive journals both.
#include "ArchiveStore/Core/MailArchive.h"
#include "VellumboxApp/Model/ArchiveSession.h"
#include "VellumboxApp/Model/ArchiveWork.h"
#include "VellumboxApp/Model/ComplianceModel.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Model/SessionCompliance.h"
#include "VellumboxApp/Support/Formatting.h"
#include "VellumboxApp/Support/Localisation.h"

namespace vb {

namespace {

Stamped<std::vector<LegalHold>> allHolds(MailArchive& archive, ArchiveSession::Generations& generations) {
  return stampedRead(generations, [&] { return archive.holds(false); });
}

void landHolds(WindowContext& window, const Stamped<std::vector<LegalHold>>& holds) {
  landRead(window, holds, [&window](const auto& value, std::uint64_t generation) {
    window.session()->compliance().setHolds(value, generation);
  });
}

}  // namespace

void ComplianceModel::placeHold(const LegalHold& hold) {
  const QString name = qtext(hold.name);  // `hold` may be one of `holds`, replaced below
  writeToArchive(
      window_, filledText(VB_TRANSLATE("Vellumbox", "Placing hold \"%@\"…"), {utf8(name)}),
      [hold, generations = sharedStateGenerations(window_)](MailArchive& archive, const ArchiveReader&) {
        const std::int64_t covered = archive.placeHold(hold);
        return std::pair{covered, allHolds(archive, *generations)};
      },
      [this, name](const BackgroundOutcome<std::pair<std::int64_t, Stamped<std::vector<LegalHold>>>>& outcome) {
        if (alertedFailure(window_, outcome,
                           filledText(VB_TRANSLATE("Vellumbox", "Hold \"%@\" was not placed"), {utf8(name)})))
          return;
        const std::int64_t covered = outcome.value->first;
        window_.setStatusLine(countedFilledText("Hold \"%@\" covers %@ message",
                                        VB_TRANSLATE_N("Vellumbox", "Hold \"%@\" covers %@ messages"), covered,
                                        {utf8(name), FormatterCache::shared().count(covered)}));
        const Stamped<std::vector<LegalHold>>& holds = outcome.value->second;
        landHolds(window_, holds);
        // Which messages the hold covers, or covered, the other windows read again.
        announceChange(window_, ArchiveChange{{}, {}, true, true, true, false});
      });
}

void ComplianceModel::releaseHold(const LegalHold& hold, const QString& reason) {
  // The hold may be one of `holds`, which the reload below replaces.
  const QString name = qtext(hold.name);
  writeToArchive(
      window_, filledText(VB_TRANSLATE("Vellumbox", "Releasing hold \"%@\"…"), {utf8(name)}),
      [id = hold.id, reason = utf8(reason), generations = sharedStateGenerations(window_)](MailArchive& archive,
                                                                                           const ArchiveReader&) {
        archive.releaseHold(id, reason);
        return allHolds(archive, *generations);
      },
      [this, name](const BackgroundOutcome<Stamped<std::vector<LegalHold>>>& outcome) {
        if (alertedFailure(window_, outcome)) return;
        landHolds(window_, *outcome.value);
        // Which messages the hold covers, or covered, the other windows read again.
        announceChange(window_, ArchiveChange{{}, {}, true, true, true, false});
        window_.setStatusLine(filledText(VB_TRANSLATE("Vellumbox", "Released hold \"%@\""), {utf8(name)}));
      });
}

void ComplianceModel::findGaps() {
  if (!window_.archive()) return;
  setFindingGaps(true);
  // An empty time zone is the computer's own.
  runOnArchive(
      window_, [](MailArchive& archive, const ArchiveReader&) { return archive.findGaps(GapOptions{}); },
      [this](const BackgroundOutcome<GapReport>& outcome) {
        // A failed check shows nothing and leaves no stale report behind.
        setGapReport(outcome.value);
        setFindingGaps(false);
      });
}

}  // namespace vb
