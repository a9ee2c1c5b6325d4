#pragma once
// The words of the compliance screens that need no widget: an audit entry written out (its
// details in reading order, JSON values laid out, the whole entry as aligned plain text),
// a hold's reason and what it covers, the two disposal policies in the interface language
// and the one-line verdict of a retention review.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ArchiveStore/Core/ComplianceReview.h"
#include "Compliance/Journal/AuditEntry.h"
#include "Compliance/LegalHold.h"
#include "Compliance/RetentionPolicy.h"

namespace vb {

// The colour an action's symbol is drawn in: sealing and a passed check calm, erasure and a
// new hold a warning, a failed check an alarm.
enum class AuditTint { secondary, green, orange, red };
AuditTint tint(AuditAction action);

namespace auditentrytext {

// The details in reading order: the keys that name the matter first ("name", "summary",
// "reason", …), every other key in code-point order, then "definition" and "criteria".
std::vector<std::pair<std::string, std::string>> ordered(const AuditEntry::Details& details);
// A JSON object or array laid out one member per line with sorted keys and escaped slashes;
// anything else, also JSON that does not parse, exactly as stored.
std::string readable(const std::string& value);
// The details on one line, as the journal holds them: "key=value" pairs in code-point order
// of the keys, joined by two spaces.
std::string summary(const AuditEntry::Details& details);
// The entry as aligned plain text for the clipboard: fixed labels in a column of 11
// characters, one line per detail, no final line break. The action's label is in the
// interface language and the date in its locale; the labels stay English.
std::string plainText(const AuditEntry& entry);

}  // namespace auditentrytext

// How a hold's reason reads: trimmed, or "No reason was given" for none and "not stated".
std::string holdReasonText(std::string_view reason);
// What a hold covers on one line ("participants: … · mailboxes: … · from … · 2 pinned
// messages"), "no criteria" when it names nothing.
std::string holdCriteriaSummary(const HoldCriteria& criteria);

// What a regime requires, in the interface language (the policy itself keeps the Swiss and
// German requirements in German, as their laws word them).
std::string regimeNotesText(ComplianceRegime regime);

// The disposal policy's name and what it means, in the interface language.
std::string disposalLabel(DisposalPolicy policy);
std::string disposalExplanation(DisposalPolicy policy);
// What the policy makes the archive do, one line per setting, in the interface language
// (the policy's reports keep its own English summary).
std::vector<std::string> policySummaryText(const RetentionPolicy& policy);
// The longer explanation the policy sheet gives under its choice, in the interface language.
std::string disposalChoiceExplanation(DisposalPolicy policy);

// The line under a retention review's verdict: what was examined, held back, and when the
// next message reaches the end of its period.
std::string retentionVerdictDetail(const RetentionOutcome& outcome);
// The status of a review a person asked for: how many messages passed their period and
// how many of them a legal hold keeps.
std::string retentionReviewNote(std::int64_t expired, std::int64_t heldBack);
// Why `count` messages past their period, stored unencrypted before crypto-shredding was
// turned on, cannot be disposed of.
std::string unencryptedNotDisposable(std::int64_t count);
// Why `count` messages of a data subject's review, stored unencrypted, cannot be erased.
std::string unencryptedNotErasable(std::int64_t count);

}  // namespace vb
