#include "Compliance/Finding.h"

#include <stdexcept>

#include "Foundation/Unicode.h"

namespace vb {

namespace {

using VT = Finding::ValueType;
using F = Finding::Field;

constexpr F I(std::string_view l) { return {l, VT::integer}; }
constexpr F T(std::string_view l) { return {l, VT::text}; }
constexpr F B(std::string_view l) { return {l, VT::boolean}; }
constexpr F O(std::string_view l) { return {l, VT::optionalText}; }

struct CaseInfo {
  std::string_view name;
  std::array<F, 3> fields;
  std::size_t fieldCount;
};

constexpr CaseInfo c0(std::string_view n) { return {n, {}, 0}; }
constexpr CaseInfo c1(std::string_view n, F a) { return {n, {a, F{}, F{}}, 1}; }
constexpr CaseInfo c2(std::string_view n, F a, F b) { return {n, {a, b, F{}}, 2}; }
constexpr CaseInfo c3(std::string_view n, F a, F b, F c) { return {n, {a, b, c}, 3}; }

constexpr std::array<CaseInfo, Finding::kindCount> cases{
    c1("chainIntact", I("entries")),
    c1("chainMalformed", I("at")),
    c2("chainSequenceGap", I("expected"), I("found")),
    c1("chainBreak", I("at")),
    c1("chainEntryModified", I("at")),
    c1("allMessagesAsReceived", I("count")),
    c3("someMessagesReconstructed", I("reconstructed"), I("of"), T("sources")),
    c0("noSealYet"),
    c2("sealsVerify", I("count"), I("entries")),
    c2("sealsFailVerification", I("bad"), I("of")),
    c2("signingKeys", I("keys"), I("seals")),
    c2("sealAnchored", I("entry"), I("added")),
    c1("sealNotAnchored", I("entry")),
    c0("packDigestsMatch"),
    c1("packDigestFailures", T("_0")),
    c0("noPackSealedYet"),
    c1("packsImmutable", I("_0")),
    c1("packsWritable", I("_0")),
    c2("messagesRehashed", I("checked"), I("deduplicated")),
    c2("messagesFailedRehash", I("failures"), I("checked")),
    c0("contentKeysOpen"),
    c0("contentKeysBroken"),
    c1("erasurePossible", I("erased")),
    c0("erasureImpossible"),
    c1("duplicateCopyConfigured", T("_0")),
    c0("duplicateCopyMissing"),
    c3("catalogDatabase", T("detail"), T("fileSystem"), B("recoverable")),
    c1("networkVolume", T("fileSystem")),
    c2("indexCovers", I("messages"), B("selectiveRemoval")),
    c0("indexUnavailable"),
    c2("timestampsOnAllSeals", I("count"), T("issuers")),
    c3("timestampsMissing", I("missing"), I("of"), O("lastFailure")),
    c1("secondCopyRecorded", T("_0")),
    c0("secondCopyMissing"),
    c1("procedureRecorded", T("_0")),
    c0("procedureMissing"),
    c2("lastControl", T("when"), T("by")),
    c2("controlOverdue", T("when"), T("by")),
    c0("neverControlled"),
    c0("captureManualOnly"),
    c2("captureScheduled", T("schedule"), T("lastSuccess")),
    c3("captureScheduledButStale", T("schedule"), O("lastSuccess"), O("failure")),
    c2("publisherIdentified", T("_0"), B("distribution")),
    c1("publisherAnonymous", T("_0")),
    c1("verbatim", T("_0")),
    c3("journalMissesCatalogState", I("messages"), I("holds"), I("erasures")),
    c3("catalogMissesJournalledState", I("messages"), I("holds"), I("erasures")),
    c2("recoveryLinesDiffer", I("lines"), I("checked")),
    c2("journalCut", I("recorded"), I("found")),
    c1("journalReplaced", I("at")),
    c2("sealFilesMissing", I("missing"), I("of")),
    c2("sealsFailChecks", I("bad"), I("of")),
    c0("erasureOff"),
    c1("messagesNotErasable", I("count")),
    c0("policyAsJournalled"),
    c1("policyNotJournalled", T("differences")),
    c0("policyNeverJournalled"),
};

const CaseInfo& info(Finding::Kind kind) { return cases[static_cast<std::size_t>(kind)]; }

bool valuesEqual(const Finding::Value& a, const Finding::Value& b) {
  if (a.index() != b.index()) return false;
  if (auto* s = std::get_if<std::string>(&a)) return unicode::canonicallyEqual(*s, std::get<std::string>(b));
  if (auto* o = std::get_if<std::optional<std::string>>(&a)) {
    const auto& p = std::get<std::optional<std::string>>(b);
    if (o->has_value() != p.has_value()) return false;
    return !o->has_value() || unicode::canonicallyEqual(**o, *p);
  }
  return a == b;
}

}  // namespace

std::string_view Finding::caseName(Kind kind) { return info(kind).name; }

std::optional<Finding::Kind> Finding::kindNamed(std::string_view name) {
  for (std::size_t i = 0; i < kindCount; ++i)
    if (cases[i].name == name) return static_cast<Kind>(i);
  return std::nullopt;
}

std::span<const Finding::Field> Finding::fields(Kind kind) {
  const CaseInfo& c = info(kind);
  return std::span<const Field>(c.fields.data(), c.fieldCount);
}

// --- construction

Finding Finding::chainIntact(std::int64_t entries) { return {Kind::chainIntact, {entries}}; }
Finding Finding::chainMalformed(std::int64_t at) { return {Kind::chainMalformed, {at}}; }
Finding Finding::chainSequenceGap(std::int64_t expected, std::int64_t found) {
  return {Kind::chainSequenceGap, {expected, found}};
}
Finding Finding::chainBreak(std::int64_t at) { return {Kind::chainBreak, {at}}; }
Finding Finding::chainEntryModified(std::int64_t at) { return {Kind::chainEntryModified, {at}}; }
Finding Finding::allMessagesAsReceived(std::int64_t count) { return {Kind::allMessagesAsReceived, {count}}; }
Finding Finding::someMessagesReconstructed(std::int64_t reconstructed, std::int64_t of, std::string sources) {
  return {Kind::someMessagesReconstructed, {reconstructed, of, std::move(sources)}};
}
Finding Finding::noSealYet() { return {Kind::noSealYet, {}}; }
Finding Finding::sealsVerify(std::int64_t count, std::int64_t entries) { return {Kind::sealsVerify, {count, entries}}; }
Finding Finding::sealsFailVerification(std::int64_t bad, std::int64_t of) {
  return {Kind::sealsFailVerification, {bad, of}};
}
Finding Finding::signingKeys(std::int64_t keys, std::int64_t seals) { return {Kind::signingKeys, {keys, seals}}; }
Finding Finding::sealAnchored(std::int64_t entry, std::int64_t added) { return {Kind::sealAnchored, {entry, added}}; }
Finding Finding::sealNotAnchored(std::int64_t entry) { return {Kind::sealNotAnchored, {entry}}; }
Finding Finding::packDigestsMatch() { return {Kind::packDigestsMatch, {}}; }
Finding Finding::packDigestFailures(std::string descriptions) {
  return {Kind::packDigestFailures, {std::move(descriptions)}};
}
Finding Finding::noPackSealedYet() { return {Kind::noPackSealedYet, {}}; }
Finding Finding::packsImmutable(std::int64_t count) { return {Kind::packsImmutable, {count}}; }
Finding Finding::packsWritable(std::int64_t count) { return {Kind::packsWritable, {count}}; }
Finding Finding::messagesRehashed(std::int64_t checked, std::int64_t deduplicated) {
  return {Kind::messagesRehashed, {checked, deduplicated}};
}
Finding Finding::messagesFailedRehash(std::int64_t failures, std::int64_t checked) {
  return {Kind::messagesFailedRehash, {failures, checked}};
}
Finding Finding::contentKeysOpen() { return {Kind::contentKeysOpen, {}}; }
Finding Finding::contentKeysBroken() { return {Kind::contentKeysBroken, {}}; }
Finding Finding::erasurePossible(std::int64_t erased) { return {Kind::erasurePossible, {erased}}; }
Finding Finding::erasureImpossible() { return {Kind::erasureImpossible, {}}; }
Finding Finding::duplicateCopyConfigured(std::string target) {
  return {Kind::duplicateCopyConfigured, {std::move(target)}};
}
Finding Finding::duplicateCopyMissing() { return {Kind::duplicateCopyMissing, {}}; }
Finding Finding::catalogDatabase(std::string detail, std::string fileSystem, bool recoverable) {
  return {Kind::catalogDatabase, {std::move(detail), std::move(fileSystem), recoverable}};
}
Finding Finding::networkVolume(std::string fileSystem) { return {Kind::networkVolume, {std::move(fileSystem)}}; }
Finding Finding::indexCovers(std::int64_t messages, bool selectiveRemoval) {
  return {Kind::indexCovers, {messages, selectiveRemoval}};
}
Finding Finding::indexUnavailable() { return {Kind::indexUnavailable, {}}; }
Finding Finding::timestampsOnAllSeals(std::int64_t count, std::string issuers) {
  return {Kind::timestampsOnAllSeals, {count, std::move(issuers)}};
}
Finding Finding::timestampsMissing(std::int64_t missing, std::int64_t of, std::optional<std::string> lastFailure) {
  return {Kind::timestampsMissing, {missing, of, std::move(lastFailure)}};
}
Finding Finding::secondCopyRecorded(std::string location) { return {Kind::secondCopyRecorded, {std::move(location)}}; }
Finding Finding::secondCopyMissing() { return {Kind::secondCopyMissing, {}}; }
Finding Finding::procedureRecorded(std::string reference) { return {Kind::procedureRecorded, {std::move(reference)}}; }
Finding Finding::procedureMissing() { return {Kind::procedureMissing, {}}; }
Finding Finding::lastControl(std::string when, std::string by) {
  return {Kind::lastControl, {std::move(when), std::move(by)}};
}
Finding Finding::controlOverdue(std::string when, std::string by) {
  return {Kind::controlOverdue, {std::move(when), std::move(by)}};
}
Finding Finding::neverControlled() { return {Kind::neverControlled, {}}; }
Finding Finding::captureManualOnly() { return {Kind::captureManualOnly, {}}; }
Finding Finding::captureScheduled(std::string schedule, std::string lastSuccess) {
  return {Kind::captureScheduled, {std::move(schedule), std::move(lastSuccess)}};
}
Finding Finding::captureScheduledButStale(std::string schedule, std::optional<std::string> lastSuccess,
                                          std::optional<std::string> failure) {
  return {Kind::captureScheduledButStale, {std::move(schedule), std::move(lastSuccess), std::move(failure)}};
}
Finding Finding::publisherIdentified(std::string summary, bool distribution) {
  return {Kind::publisherIdentified, {std::move(summary), distribution}};
}
Finding Finding::publisherAnonymous(std::string summary) { return {Kind::publisherAnonymous, {std::move(summary)}}; }
Finding Finding::verbatim(std::string text) { return {Kind::verbatim, {std::move(text)}}; }
Finding Finding::journalMissesCatalogState(std::int64_t messages, std::int64_t holds, std::int64_t erasures) {
  return {Kind::journalMissesCatalogState, {messages, holds, erasures}};
}
Finding Finding::policyAsJournalled() { return {Kind::policyAsJournalled, {}}; }
Finding Finding::policyNotJournalled(std::string differences) {
  return {Kind::policyNotJournalled, {std::move(differences)}};
}
Finding Finding::policyNeverJournalled() { return {Kind::policyNeverJournalled, {}}; }
Finding Finding::catalogMissesJournalledState(std::int64_t messages, std::int64_t holds, std::int64_t erasures) {
  return {Kind::catalogMissesJournalledState, {messages, holds, erasures}};
}
Finding Finding::recoveryLinesDiffer(std::int64_t lines, std::int64_t checked) {
  return {Kind::recoveryLinesDiffer, {lines, checked}};
}
Finding Finding::journalCut(std::int64_t recorded, std::int64_t found) { return {Kind::journalCut, {recorded, found}}; }
Finding Finding::journalReplaced(std::int64_t at) { return {Kind::journalReplaced, {at}}; }
Finding Finding::sealFilesMissing(std::int64_t missing, std::int64_t of) {
  return {Kind::sealFilesMissing, {missing, of}};
}
Finding Finding::sealsFailChecks(std::int64_t bad, std::int64_t of) { return {Kind::sealsFailChecks, {bad, of}}; }
Finding Finding::erasureOff() { return {Kind::erasureOff, {}}; }
Finding Finding::messagesNotErasable(std::int64_t count) { return {Kind::messagesNotErasable, {count}}; }

// --- values

const Finding::Value& Finding::valueFor(std::string_view label) const {
  auto f = fields(kind_);
  for (std::size_t i = 0; i < f.size(); ++i)
    if (f[i].label == label) return values_[i];
  throw std::invalid_argument("The finding " + std::string(caseName()) + " has no value \"" + std::string(label) + "\"");
}

std::int64_t Finding::integer(std::string_view label) const {
  if (auto* v = std::get_if<std::int64_t>(&valueFor(label))) return *v;
  throw std::invalid_argument("The value \"" + std::string(label) + "\" is not an integer");
}
const std::string& Finding::string(std::string_view label) const {
  if (auto* v = std::get_if<std::string>(&valueFor(label))) return *v;
  throw std::invalid_argument("The value \"" + std::string(label) + "\" is not a text");
}
bool Finding::boolean(std::string_view label) const {
  if (auto* v = std::get_if<bool>(&valueFor(label))) return *v;
  throw std::invalid_argument("The value \"" + std::string(label) + "\" is not a Boolean");
}
const std::optional<std::string>& Finding::optionalString(std::string_view label) const {
  if (auto* v = std::get_if<std::optional<std::string>>(&valueFor(label))) return *v;
  throw std::invalid_argument("The value \"" + std::string(label) + "\" is not an optional text");
}

bool operator==(const Finding& a, const Finding& b) {
  if (a.kind_ != b.kind_ || a.values_.size() != b.values_.size()) return false;
  for (std::size_t i = 0; i < a.values_.size(); ++i)
    if (!valuesEqual(a.values_[i], b.values_[i])) return false;
  return true;
}

}  // namespace vb

std::size_t std::hash<vb::Finding>::operator()(const vb::Finding& finding) const noexcept {
  auto combine = [](std::size_t& seed, std::size_t v) { seed ^= v + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2); };
  std::size_t seed = 0;
  combine(seed, static_cast<std::size_t>(finding.kind()));
  for (const auto& value : finding.values()) {
    std::visit(
        [&](const auto& v) {
          using V = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<V, std::string>) {
            combine(seed, std::hash<std::string>{}(vb::unicode::nfc(v)));
          } else if constexpr (std::is_same_v<V, std::optional<std::string>>) {
            combine(seed, v.has_value());
            if (v) combine(seed, std::hash<std::string>{}(vb::unicode::nfc(*v)));
          } else {
            combine(seed, std::hash<V>{}(v));
          }
        },
        value);
  }
  return seed;
}
