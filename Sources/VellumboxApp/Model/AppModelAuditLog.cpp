// The audit log's entries for the window: the newest journal entries the filter admits.
#include "ArchiveStore/Core/MailArchive.h"
#include "Compliance/Journal/AuditJournal.h"
#include "VellumboxApp/Model/AppModel.h"
#include "VellumboxApp/Model/QtText.h"

namespace vb {

QString AppModel::auditFilterLabel(const AuditFilter& filter) {
  if (const auto* category = std::get_if<AuditActionCategory>(&filter.value))
    return QStringLiteral("All ") + qtext(std::string(rawValue(*category)));
  if (const auto* action = std::get_if<AuditAction>(&filter.value)) return qtext(std::string(englishLabel(*action)));
  return QStringLiteral("Everything");
}

void AppModel::loadAuditLog(std::int64_t limit) {
  if (!archive_) return;
  const AuditJournal& journal = archive_->journal();
  if (const auto* action = std::get_if<AuditAction>(&auditFilter_.value)) {
    setAuditEntries(journal.recent(limit, *action));
    return;
  }
  if (!std::holds_alternative<AuditActionCategory>(auditFilter_.value)) {
    setAuditEntries(journal.recent(limit));
    return;
  }
  // A category is picked out of the newest entries in memory, so it looks no further back
  // than four times what it shows.
  std::vector<AuditEntry> admitted;
  for (AuditEntry& entry : journal.recent(4 * limit)) {
    if (static_cast<std::int64_t>(admitted.size()) == limit) break;
    if (auditFilter_.admits(entry.action)) admitted.push_back(std::move(entry));
  }
  setAuditEntries(std::move(admitted));
}

}  // namespace vb
