#pragma once
// One established fact about an archive's integrity or compliance, with the numbers and
// names it is about: 57 kinds. A finding is neither good nor bad in itself; the check that
// carries it decides whether it passed, failed or is outstanding.
#include <array>
#include <cstddef>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "Foundation/JSONCoding.h"
#include "Compliance/ReportLanguage.h"

namespace vb {

class Finding {
 public:
  // Declaration order; the position is part of the hash.
  enum class Kind {
    chainIntact,
    chainMalformed,
    chainSequenceGap,
    chainBreak,
    chainEntryModified,
    allMessagesAsReceived,
    someMessagesReconstructed,
    noSealYet,
    sealsVerify,
    sealsFailVerification,
    signingKeys,
    sealAnchored,
    sealNotAnchored,
    packDigestsMatch,
    packDigestFailures,
    noPackSealedYet,
    packsImmutable,
    packsWritable,
    messagesRehashed,
    messagesFailedRehash,
    contentKeysOpen,
    contentKeysBroken,
    erasurePossible,
    erasureImpossible,
    duplicateCopyConfigured,
    duplicateCopyMissing,
    catalogDatabase,
    networkVolume,
    indexCovers,
    indexUnavailable,
    timestampsOnAllSeals,
    timestampsMissing,
    secondCopyRecorded,
    secondCopyMissing,
    procedureRecorded,
    procedureMissing,
    lastControl,
    controlOverdue,
    neverControlled,
    captureManualOnly,
    captureScheduled,
    captureScheduledButStale,
    publisherIdentified,
    publisherAnonymous,
    verbatim,
    journalMissesCatalogState,
    catalogMissesJournalledState,
    recoveryLinesDiffer,
    journalCut,
    journalReplaced,
    sealFilesMissing,
    sealsFailChecks,
    erasureOff,
    messagesNotErasable,
    policyAsJournalled,
    policyNotJournalled,
    policyNeverJournalled,
  };
  static constexpr std::size_t kindCount = 57;

  enum class ValueType { integer, text, boolean, optionalText };
  struct Field {
    std::string_view label;  // "_0" for the unlabelled value
    ValueType type;
  };
  using Value = std::variant<std::int64_t, std::string, bool, std::optional<std::string>>;

  // What SQLite's integrity check reports when it finds nothing wrong.
  static constexpr std::string_view databaseConsistent = "SQLite reports the database is consistent";

  // The case name ("chainIntact") and the values each kind carries, in order.
  static std::string_view caseName(Kind kind);
  static std::optional<Kind> kindNamed(std::string_view caseName);
  static std::span<const Field> fields(Kind kind);

  static Finding chainIntact(std::int64_t entries);
  static Finding chainMalformed(std::int64_t at);
  static Finding chainSequenceGap(std::int64_t expected, std::int64_t found);
  static Finding chainBreak(std::int64_t at);
  static Finding chainEntryModified(std::int64_t at);
  static Finding allMessagesAsReceived(std::int64_t count);
  static Finding someMessagesReconstructed(std::int64_t reconstructed, std::int64_t of, std::string sources);
  static Finding noSealYet();
  static Finding sealsVerify(std::int64_t count, std::int64_t entries);
  static Finding sealsFailVerification(std::int64_t bad, std::int64_t of);
  static Finding signingKeys(std::int64_t keys, std::int64_t seals);
  static Finding sealAnchored(std::int64_t entry, std::int64_t added);
  static Finding sealNotAnchored(std::int64_t entry);
  static Finding packDigestsMatch();
  static Finding packDigestFailures(std::string descriptions);
  static Finding noPackSealedYet();
  static Finding packsImmutable(std::int64_t count);
  static Finding packsWritable(std::int64_t count);
  static Finding messagesRehashed(std::int64_t checked, std::int64_t deduplicated);
  static Finding messagesFailedRehash(std::int64_t failures, std::int64_t checked);
  static Finding contentKeysOpen();
  static Finding contentKeysBroken();
  static Finding erasurePossible(std::int64_t erased);
  static Finding erasureImpossible();
  static Finding duplicateCopyConfigured(std::string target);
  static Finding duplicateCopyMissing();
  static Finding catalogDatabase(std::string detail, std::string fileSystem, bool recoverable);
  static Finding networkVolume(std::string fileSystem);
  static Finding indexCovers(std::int64_t messages, bool selectiveRemoval);
  static Finding indexUnavailable();
  static Finding timestampsOnAllSeals(std::int64_t count, std::string issuers);
  static Finding timestampsMissing(std::int64_t missing, std::int64_t of, std::optional<std::string> lastFailure);
  static Finding secondCopyRecorded(std::string location);
  static Finding secondCopyMissing();
  static Finding procedureRecorded(std::string reference);
  static Finding procedureMissing();
  static Finding lastControl(std::string when, std::string by);
  static Finding controlOverdue(std::string when, std::string by);
  static Finding neverControlled();
  static Finding captureManualOnly();
  static Finding captureScheduled(std::string schedule, std::string lastSuccess);
  static Finding captureScheduledButStale(std::string schedule, std::optional<std::string> lastSuccess,
                                          std::optional<std::string> failure);
  static Finding publisherIdentified(std::string summary, bool distribution);
  static Finding publisherAnonymous(std::string summary);
  static Finding verbatim(std::string text);
  // The catalog holds what the journal does not record (its end was cut off after the last
  // seal), and the journal records what the catalog does not hold (an older catalog).
  static Finding journalMissesCatalogState(std::int64_t messages, std::int64_t holds, std::int64_t erasures);
  static Finding catalogMissesJournalledState(std::int64_t messages, std::int64_t holds, std::int64_t erasures);
  // Recovery-index lines (or whole index files) that no longer say what the catalog and the
  // journal record, while the messages themselves read back intact.
  static Finding recoveryLinesDiffer(std::int64_t lines, std::int64_t checked);
  // The journal ends at `found`, before the entry `recorded` the catalog saw last; or its
  // entry `at` is not the one the catalog saw there.
  static Finding journalCut(std::int64_t recorded, std::int64_t found);
  static Finding journalReplaced(std::int64_t at);
  // Seal files that are missing (and nothing else wrong); seals failing any of their checks.
  static Finding sealFilesMissing(std::int64_t missing, std::int64_t of);
  static Finding sealsFailChecks(std::int64_t bad, std::int64_t of);
  // No erasure possible: crypto-shredding off where nothing forbids it (erasureImpossible
  // names WORM media); live messages stored unencrypted that cannot be erased.
  static Finding erasureOff();
  static Finding messagesNotErasable(std::int64_t count);
  // archive.json's retention policy held to the one the journal last records: the same;
  // another (what differs, as "\u201Cbusiness\u201D 30 \u2192 10"); none recorded (a
  // journal from before its entries carried the policy).
  static Finding policyAsJournalled();
  static Finding policyNotJournalled(std::string differences);
  static Finding policyNeverJournalled();

  Kind kind() const { return kind_; }
  std::string_view caseName() const { return caseName(kind_); }
  // The values in the order of fields(kind()).
  const std::vector<Value>& values() const { return values_; }
  // A value by its label; std::invalid_argument when this kind has no such value of that type.
  std::int64_t integer(std::string_view label) const;
  const std::string& string(std::string_view label) const;
  bool boolean(std::string_view label) const;
  const std::optional<std::string>& optionalString(std::string_view label) const;

  // The sentence in a report language, and in English.
  std::string text(ReportLanguage language) const;
  std::string english() const { return text(ReportLanguage::english); }

  // {"caseName":{label: value, …}}; an absent optional text is left out.
  nlohmann::ordered_json toJSON() const;
  // Exactly one member named after a case counts (others are ignored); its value must be an
  // object holding the case's values. Throws DecodingError.
  static Finding fromJSON(const nlohmann::ordered_json& value, const std::string& codingPath = {});

  // Same kind and equal values (texts under canonical equivalence; absent ≠ empty).
  friend bool operator==(const Finding& a, const Finding& b);

 private:
  Finding(Kind kind, std::vector<Value> values) : kind_(kind), values_(std::move(values)) {}
  const Value& valueFor(std::string_view label) const;

  Kind kind_;
  std::vector<Value> values_;
};

}  // namespace vb

template <>
struct std::hash<vb::Finding> {
  std::size_t operator()(const vb::Finding& finding) const noexcept;
};
