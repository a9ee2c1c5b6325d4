#include "Compliance/Journal/AuditAction.h"

namespace vb {

namespace {
constexpr std::array<std::string_view, 30> rawValues = {
    "archive.created",    "policy.changed",     "message.ingested",  "message.duplicate",
    "pack.sealed",        "search.performed",   "message.read",      "message.exported",
    "message.erased",     "retention.applied",  "tag.applied",       "tag.removed",
    "tag.deleted",        "note.added",         "note.edited",       "note.removed",
    "mailbox.membership", "smartfolder.saved",  "smartfolder.deleted", "hold.placed",
    "hold.released",      "integrity.verified", "integrity.failed",  "chain.sealed",
    "sync.scheduled",     "sync.incomplete",    "sync.started",      "sync.finished",
    "import.started",     "import.finished",
};
}  // namespace

std::string_view rawValue(AuditAction action) { return rawValues[static_cast<std::size_t>(action)]; }

std::optional<AuditAction> auditActionFromRaw(std::string_view text) {
  for (std::size_t i = 0; i < rawValues.size(); ++i)
    if (rawValues[i] == text) return static_cast<AuditAction>(i);
  return std::nullopt;
}

}  // namespace vb
