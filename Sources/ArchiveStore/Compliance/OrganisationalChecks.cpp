/*
 * Builds the six findings of the Swiss regime from what the archive already holds: its seals, its
 * sync schedule, entries in the catalog's meta table and the program's own code signature. The
 * list is assembled by calling one method per check, and each returns a finished Check with name,
 * outcome, finding, legal authority and, unless it passed, a remedy. The methods share nothing but
 * the archive and the moment `now_`, so none depends on another having run. A separate static
 * helper looks only at the packs folder and needs no archive.
 */
#include "ArchiveStore/Compliance/OrganisationalChecks.h"

#include <algorithm>
#include <set>

#include "ArchiveStore/Catalog/Catalog.h"
#include "ArchiveStore/Core/MailArchive.h"
#include "Compliance/CheckNames.h"
#include "Compliance/CodeSignature.h"
#include "Compliance/Journal/Sealer.h"
#include "Foundation/ISO8601.h"

namespace vb {

namespace {

using Check = ComplianceReport::Check;
using Outcome = Check::Outcome;

// Keeps the first ten characters of the ISO 8601 text, so "2024-03-05T10:15:00Z" becomes
// "2024-03-05".
std::string calendarDate(Date date) { return iso8601::formatWholeSeconds(date).substr(0, 10); }

// An entry stored as empty text counts as absent, so a blanked fact can't pass a check.
std::optional<std::string> nonEmptyMeta(const Catalog& catalog, std::string_view key) {
  auto value = catalog.metaValue(std::string(key));
  if (!value || value->empty()) return std::nullopt;
  return value;
}

}  // namespace

std::vector<Check> OrganisationalChecks::swissOrganisationalChecks() const {
  return {trustedTimestamps(),         continuousCapture(),
          publisherIdentity(),         recordedFact("second_copy_location", true),
          recordedFact("verfahrensdokumentation", false), periodicControl()};
}

Check OrganisationalChecks::trustedTimestamps() const {
  static constexpr std::string_view authority = "GeBüV Art. 9 Abs. 1 lit. b Ziff. 2";
  const Sealer& sealer = archive_.sealer();
  const std::vector<ChainSeal> seals = sealer.allSeals();
  std::string remedy(checkRemedy::trustedTimestamps);
  // With an authority configured, the remedy names its address instead of the general advice; both
  // outstanding results below use it.
  if (auto url = sealer.timestampAuthority())
    remedy = checkRemedy::withValue(checkRemedy::authorityUnreachable, *url);
  // Has to come before the count: with no seals nothing would be missing, and the check would
  // pass.
  if (seals.empty())
    return Check(std::string(checkName::trustedTimestamps), Outcome::outstanding, Finding::noSealYet(),
                 std::string(authority), remedy);

  std::int64_t missing = 0;
  std::optional<std::string> lastFailure;
  std::set<std::string> issuers;
  for (const ChainSeal& seal : seals) {
    // An empty token counts as missing, like none at all. A token without a named authority still
    // counts as a stamp but adds no issuer.
    if (!seal.timestampToken || seal.timestampToken->empty()) ++missing;
    else if (seal.timestampAuthority) issuers.insert(*seal.timestampAuthority);
    if (seal.timestampFailure) lastFailure = seal.timestampFailure;
  }
  // One unstamped seal is enough: with three seals and one token absent, the finding reports 1 of
  // 3 and the check stays outstanding.
  if (missing > 0)
    return Check(std::string(checkName::trustedTimestamps), Outcome::outstanding,
                 Finding::timestampsMissing(missing, static_cast<std::int64_t>(seals.size()), lastFailure),
                 std::string(authority), remedy);
  std::string names;
  // The set has already sorted the issuers and dropped duplicates, so two seals stamped by "A" and
  // one by "B" give "A, B".
  for (const std::string& issuer : issuers) names += (names.empty() ? "" : ", ") + issuer;
  return Check(std::string(checkName::trustedTimestamps), Outcome::passed,
               Finding::timestampsOnAllSeals(static_cast<std::int64_t>(seals.size()), names), std::string(authority),
               std::nullopt);
}

// The one check here that can end as failed: a schedule that is switched on but not delivering is
// a fault, while one switched off is merely outstanding.
Check OrganisationalChecks::continuousCapture() const {
  static constexpr std::string_view authority = "OR Art. 957a Abs. 2 Ziff. 1";
  const SyncSchedule schedule = archive_.syncSchedule();
  if (!schedule.enabled)
    return Check(std::string(checkName::continuousCapture), Outcome::outstanding, Finding::captureManualOnly(),
                 std::string(authority), std::string(checkRemedy::continuousCapture));

  const std::optional<Date> lastSuccess = archive_.lastScheduledSuccess();
  if (lastSuccess && now_.secondsSince1970 - lastSuccess->secondsSince1970 < schedule.staleAfter())
    return Check(std::string(checkName::continuousCapture), Outcome::passed,
                 Finding::captureScheduled(schedule.summary(), calendarDate(*lastSuccess)), std::string(authority),
                 std::nullopt);
  // Stays empty when no scheduled run ever succeeded, which lets the finding tell "never" from
  // "too long ago".
  std::optional<std::string> success;
  if (lastSuccess) success = calendarDate(*lastSuccess);
  return Check(std::string(checkName::continuousCapture), Outcome::failed,
               Finding::captureScheduledButStale(schedule.summary(), success,
                                                 archive_.lastScheduledFailure()),
               std::string(authority), std::string(checkRemedy::captureFailing));
}

Check OrganisationalChecks::publisherIdentity() const {
  static constexpr std::string_view authority = "GeBüV Art. 4";
  const CodeSignature& signature = CodeSignature::current();
  // Only attributability decides the outcome; whether it is a distribution signature just goes
  // into the finding.
  if (signature.isAttributable())
    return Check(std::string(checkName::publisherIdentity), Outcome::passed,
                 Finding::publisherIdentified(signature.summary(), signature.isDistribution()), std::string(authority),
                 std::nullopt);
  return Check(std::string(checkName::publisherIdentity), Outcome::outstanding,
               Finding::publisherAnonymous(signature.summary()), std::string(authority),
               std::string(checkRemedy::publisherIdentity));
}

// `secondCopy` selects the name, authority, finding and remedy, while `meta` selects the entry
// read. Nothing ties the two together, so the caller must pass a matching pair.
Check OrganisationalChecks::recordedFact(std::string_view meta, bool secondCopy) const {
  const auto name = std::string(secondCopy ? checkName::secondCopy : checkName::procedure);
  const auto authority = std::string(secondCopy ? "GeBüV Art. 5" : "GeBüV Art. 4");
  if (auto value = nonEmptyMeta(archive_.catalog(), meta))
    return Check(name, Outcome::passed,
                 secondCopy ? Finding::secondCopyRecorded(*value) : Finding::procedureRecorded(*value), authority,
                 std::nullopt);
  return Check(name, Outcome::outstanding, secondCopy ? Finding::secondCopyMissing() : Finding::procedureMissing(),
               authority, std::string(secondCopy ? checkRemedy::secondCopy : checkRemedy::procedure));
}

Check OrganisationalChecks::periodicControl() const {
  static constexpr std::string_view authority = "GeBüV Art. 10 Abs. 1";
  const Catalog& catalog = archive_.catalog();
  std::optional<Date> when;
  if (auto text = catalog.metaValue("last_control_at")) when = iso8601::parseWholeSeconds(*text);
  // A dash stands in when no name was recorded; a missing name doesn't affect the outcome.
  const std::string by = catalog.metaValue("last_control_by").value_or("\u2014");
  if (!when)
    return Check(std::string(checkName::periodicControl), Outcome::outstanding, Finding::neverControlled(),
                 std::string(authority), std::string(checkRemedy::periodicControl));
  // Strictly less: a control exactly 365 days old is already overdue.
  if (now_.secondsSince1970 - when->secondsSince1970 < controlValidity)
    return Check(std::string(checkName::periodicControl), Outcome::passed, Finding::lastControl(calendarDate(*when), by),
                 std::string(authority), std::nullopt);
  return Check(std::string(checkName::periodicControl), Outcome::outstanding,
               Finding::controlOverdue(calendarDate(*when), by), std::string(authority),
               std::string(checkRemedy::periodicControl));
}

// Looks at the folder's direct entries only and stops at the first pack without an index. The
// index merely has to exist; its content isn't read.
bool OrganisationalChecks::recoveryIndexCoverage(const std::filesystem::path& packsFolder) {
  std::error_code error;
  std::filesystem::directory_iterator it(packsFolder, error);
  if (error) return true;
  for (; it != std::filesystem::directory_iterator(); it.increment(error)) {
    if (error) return true;
    const std::filesystem::path& pack = it->path();
    if (pack.extension() != ".pack") continue;
    std::filesystem::path index = pack;
    // Swaps the extension on a copy of the path, so "0001.pack" is looked up as "0001.idx".
    index.replace_extension(".idx");
    if (!std::filesystem::exists(index, error)) return false;
  }
  return true;
}

}  // namespace vb
