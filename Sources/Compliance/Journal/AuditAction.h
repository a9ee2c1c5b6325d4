#pragma once
// The closed vocabulary of recorded acts. The raw value is the only form in which an
// action is stored, compared, hashed or shown in files.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "Compliance/RawValue.h"

namespace vb {

enum class AuditAction : std::uint8_t {
  archiveCreated,
  policyChanged,
  messageIngested,
  messageDuplicate,
  packSealed,
  searchPerformed,
  messageRead,
  messageExported,
  messageErased,
  retentionApplied,
  tagApplied,
  tagRemoved,
  tagDeleted,
  noteAdded,
  noteEdited,
  noteRemoved,
  mailboxMembershipChanged,
  smartFolderSaved,
  smartFolderDeleted,
  legalHoldPlaced,
  legalHoldReleased,
  integrityVerified,
  integrityFailed,
  chainSealed,
  scheduledSync,
  syncIncomplete,
  syncStarted,
  syncFinished,
  importStarted,
  importFinished,
};

namespace auditaction {
inline constexpr std::array<AuditAction, 30> allCases = {
    AuditAction::archiveCreated,     AuditAction::policyChanged,
    AuditAction::messageIngested,    AuditAction::messageDuplicate,
    AuditAction::packSealed,         AuditAction::searchPerformed,
    AuditAction::messageRead,        AuditAction::messageExported,
    AuditAction::messageErased,      AuditAction::retentionApplied,
    AuditAction::tagApplied,         AuditAction::tagRemoved,
    AuditAction::tagDeleted,         AuditAction::noteAdded,
    AuditAction::noteEdited,         AuditAction::noteRemoved,
    AuditAction::mailboxMembershipChanged, AuditAction::smartFolderSaved,
    AuditAction::smartFolderDeleted, AuditAction::legalHoldPlaced,
    AuditAction::legalHoldReleased,  AuditAction::integrityVerified,
    AuditAction::integrityFailed,    AuditAction::chainSealed,
    AuditAction::scheduledSync,      AuditAction::syncIncomplete,
    AuditAction::syncStarted,        AuditAction::syncFinished,
    AuditAction::importStarted,      AuditAction::importFinished,
};
}  // namespace auditaction

// "archive.created", "message.ingested", …
std::string_view rawValue(AuditAction action);
// The case whose raw value equals `text` exactly (no trimming, no case folding).
std::optional<AuditAction> auditActionFromRaw(std::string_view text);
template <>
inline std::optional<AuditAction> fromRaw<AuditAction>(std::string_view text) {
  return auditActionFromRaw(text);
}
// False only for searchPerformed and messageRead.
constexpr bool isCritical(AuditAction action) {
  return action != AuditAction::searchPerformed && action != AuditAction::messageRead;
}

}  // namespace vb
