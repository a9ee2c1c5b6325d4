#pragma once
// The English names of the twenty-one checks of a compliance report, and the English remedies
// of the six organisational checks. Producers use exactly these texts: the
// translations (ComplianceReport::Check::localisedName / localisedRemedy) are keyed by them.
#include <string>
#include <string_view>

namespace vb::checkName {

inline constexpr std::string_view auditChain = "Audit chain";
inline constexpr std::string_view signingKeyContinuity = "Signing key continuity";
inline constexpr std::string_view chainSeals = "Chain seals";
inline constexpr std::string_view messageProvenance = "Message provenance";
inline constexpr std::string_view sealCurrency = "Seal currency";
inline constexpr std::string_view sealedPackDigests = "Sealed pack digests";
inline constexpr std::string_view writeProtection = "Write protection on sealed packs";
inline constexpr std::string_view messageContentHashes = "Message content hashes";
inline constexpr std::string_view contentKeys = "Content keys";
inline constexpr std::string_view erasureCapability = "Erasure capability";
inline constexpr std::string_view duplicateCopy = "Duplicate copy (SEC 17a-4(f)(3)(iii))";
inline constexpr std::string_view storageLocation = "Storage location";
inline constexpr std::string_view searchableIndex = "Searchable index";
inline constexpr std::string_view catalogDatabase = "Catalog database";
inline constexpr std::string_view trustedTimestamps = "Trusted timestamps on seals";
inline constexpr std::string_view secondCopy = "Second copy recorded";
inline constexpr std::string_view procedure = "Verfahrensdokumentation";
inline constexpr std::string_view periodicControl = "Periodic control";
inline constexpr std::string_view publisherIdentity = "Publisher identity";
inline constexpr std::string_view continuousCapture = "Continuous capture";
inline constexpr std::string_view journalledPolicy = "Journalled retention policy";

}  // namespace vb::checkName

namespace vb::checkRemedy {

inline constexpr std::string_view periodicControl = "Run and record one: vellumbox control <archive> --by <name>";
// Linux checks no publisher signature at run time, so the remedy is a signed package whose
// identity the procedural documentation records.
inline constexpr std::string_view publisherIdentity =
    "Linux checks no publisher signature at run time: install the build from its publisher's signed package and "
    "record the package and its checksum in the Verfahrensdokumentation. A development or self-built build is fine "
    "for testing and is not something to hand an auditor.";
inline constexpr std::string_view continuousCapture =
    "Switch on automatic collection: vellumbox schedule <archive> --every daily --at 03:00";
inline constexpr std::string_view procedure =
    "Save the template (Retention Policy \u25b8 Organisation, or vellumbox procedure-template <file>), fill it in, keep "
    "it with the archive, and record where it is: vellumbox policy <archive> --procedure <path or reference>";
inline constexpr std::string_view secondCopy =
    "Keep a copy on separate media or off site, test restoring it, and record where it lives: vellumbox policy "
    "<archive> --second-copy <description>";
inline constexpr std::string_view trustedTimestamps =
    "Name a time-stamping authority so each seal carries an RFC 3161 token: vellumbox policy <archive> "
    "--timestamp-authority <url>";

// The remedies a check gives in place of its standard one when the standard one does not
// fit the case. "%1" stands for a value of the case; `withValue` puts it in.
inline constexpr std::string_view authorityUnreachable =
    "The authority at %1 could not be reached when these seals were written. Seal again once it is: vellumbox seal "
    "<archive>";
inline constexpr std::string_view captureFailing = "Check why the run is failing: vellumbox schedule <archive> --status";

std::string withValue(std::string_view remedy, std::string_view value);

}  // namespace vb::checkRemedy
