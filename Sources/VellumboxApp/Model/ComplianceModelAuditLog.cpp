// The audit log's entries for the window: the newest journal entries the filter and the
// search text admit. The journal is read on the window's thread pool: it is one file that
// grows with every action and may hold millions of entries.
#include <set>

#include "ArchiveStore/Core/MailArchive.h"
#include "Compliance/Journal/AuditJournal.h"
#include "VellumboxApp/Model/ArchiveSession.h"
#include "VellumboxApp/Model/ArchiveWork.h"
#include "VellumboxApp/Model/ComplianceModel.h"
#include "VellumboxApp/Model/QtText.h"

namespace vb {

namespace {

// What a search looks for in one entry; the actions whose label in the interface language
// holds the words are found on the main thread, where the translations live.
struct AuditSearch {
  QString words;
  std::set<AuditAction> labelled;

  bool admits(const AuditEntry& entry) const {
    if (words.isEmpty() || labelled.count(entry.action) != 0) return true;
    const auto holds = [this](std::string_view text) {
      return qtext(text).contains(words, Qt::CaseInsensitive);
    };
    if (holds(rawValue(entry.action)) || holds(entry.actor) || (entry.subject && holds(*entry.subject)) ||
        holds("#" + std::to_string(entry.seq)))
      return true;
    for (const auto& [key, value] : entry.details)
      if (holds(key) || holds(value)) return true;
    return false;
  }
};

// The entries a load found, and how many the journal held just before it read them.
struct AuditLog {
  std::vector<AuditEntry> entries;
  std::int64_t journalLength = 0;
};

std::vector<AuditEntry> admittedEntries(const AuditJournal& journal, const AuditFilter& filter,
                                        const AuditSearch& search, std::int64_t limit) {
  if (!search.words.isEmpty())
    return journal.recent(limit, [&](const AuditEntry& entry) { return filter.admits(entry.action) && search.admits(entry); });
  if (const auto* action = std::get_if<AuditAction>(&filter.value)) return journal.recent(limit, *action);
  if (!std::holds_alternative<AuditActionCategory>(filter.value)) return journal.recent(limit);
  // A category is picked out of the newest entries, so it looks no further back than
  // four times what it shows.
  std::vector<AuditEntry> admitted;
  for (AuditEntry& entry : journal.recent(4 * limit)) {
    if (static_cast<std::int64_t>(admitted.size()) == limit) break;
    if (filter.admits(entry.action)) admitted.push_back(std::move(entry));
  }
  return admitted;
}

}  // namespace

QString ComplianceModel::auditFilterLabel(const AuditFilter& filter) {
  if (const auto* category = std::get_if<AuditActionCategory>(&filter.value))
    return filledText(VB_TRANSLATE("Vellumbox", "All %@"), {label(*category)});
  if (const auto* action = std::get_if<AuditAction>(&filter.value)) return qtext(label(*action));
  return filledText(VB_TRANSLATE("Vellumbox", "Everything"));
}

void ComplianceModel::setAuditSearchText(QString value) {
  auditSearchText_ = std::move(value);
  emit auditSearchTextChanged();
}

void ComplianceModel::loadAuditLog(std::int64_t limit) {
  if (!window_.archive() || !window_.reader()) return;
  AuditSearch search{auditSearchText_.trimmed(), {}};
  if (!search.words.isEmpty())
    for (AuditAction action : auditaction::allCases)
      if (qtext(label(action)).contains(search.words, Qt::CaseInsensitive)) search.labelled.insert(action);
  const unsigned long long request = auditLoads_.next();
  auditLimit_ = limit;
  loadingAuditLog_ = true;
  emit loadingAuditLogChanged();
  runOnArchive(
      window_,
      [filter = auditFilter_, search = std::move(search), limit](MailArchive& archive, const ArchiveReader&) {
        const AuditJournal& journal = archive.journal();
        AuditLog log;
        log.journalLength = journal.count();
        log.entries = admittedEntries(journal, filter, search, limit);
        return log;
      },
      [this, request](BackgroundOutcome<AuditLog> outcome) {
        if (!auditLoads_.isCurrent(request)) return;
        loadingAuditLog_ = false;
        emit loadingAuditLogChanged();
        // An unreadable journal leaves the list as it was; the integrity check reports it.
        if (!outcome.value) return;
        shownJournalLength_ = outcome.value->journalLength;
        setAuditEntries(std::move(outcome.value->entries));
        window_.session()->compliance().setJournalLength(shownJournalLength_);
      });
}

}  // namespace vb
