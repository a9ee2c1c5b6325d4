#pragma once
// How the interface shows journal actions: a label and a symbol per action, and the four
// groups by which the audit log is filtered. The stored dotted names never reach a screen.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Compliance/Journal/AuditAction.h"

namespace vb {

enum class AuditActionCategory { mail, compliance, organisation, integrity };

namespace auditactioncategory {
inline constexpr std::array<AuditActionCategory, 4> allCases = {
    AuditActionCategory::mail, AuditActionCategory::compliance, AuditActionCategory::organisation,
    AuditActionCategory::integrity};
}

// "Mail", "Compliance", "Organisation", "Integrity": identity and shown name alike.
std::string_view rawValue(AuditActionCategory category);
// Exactly one of the four raw values (case-sensitive); nothing for any other text.
std::optional<AuditActionCategory> auditActionCategoryFromRaw(std::string_view text);
// The category's name in the interface language.
std::string label(AuditActionCategory category);
// Its actions in the declaration order of AuditAction.
std::vector<AuditAction> actions(AuditActionCategory category);

AuditActionCategory category(AuditAction action);
// The English label ("Message archived"), the key of the translation table.
std::string_view englishLabel(AuditAction action);
// The label in the interface language.
std::string label(AuditAction action);
// The name of the symbol shown beside the label ("tray.and.arrow.down"); the views map it
// to an icon of the same meaning.
std::string_view symbol(AuditAction action);

}  // namespace vb
