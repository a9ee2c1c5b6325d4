// The collection schedule of an archive and the record of its scheduled runs, kept in the
// catalog's meta table so that both travel with the archive. Their journal entries carry
// the exact values too, so that a rebuilt catalog gets them back.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "ArchiveStore/Catalog/Catalog.h"
#include "ArchiveStore/Core/MailArchive.h"
#include "Compliance/Journal/AuditJournal.h"
#include "Foundation/ISO8601.h"
#include "Foundation/Log.h"

namespace vb {

namespace {

constexpr const char* scheduleKey = "sync_schedule";
constexpr const char* lastRunKey = "last_scheduled_run";
constexpr const char* lastSuccessKey = "last_scheduled_success";
constexpr const char* lastFailureKey = "last_scheduled_failure";

// To the millisecond ("2025-03-04T09:15:00.250Z"): whoever waits for a run handed over
// tells it from one recorded earlier in the same second.
std::string timeText(Date date) {
  const double whole = std::floor(date.secondsSince1970);
  const int milliseconds = std::clamp(static_cast<int>((date.secondsSince1970 - whole) * 1000), 0, 999);
  char fraction[8];
  std::snprintf(fraction, sizeof fraction, ".%03dZ", milliseconds);
  std::string text = iso8601::formatWholeSeconds(Date{whole});
  return text.substr(0, text.size() - 1) + fraction;
}

// The time as timeText writes it, or in whole seconds as earlier versions did.
std::optional<Date> parsedTime(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  if (text->size() != 24 || (*text)[19] != '.' || (*text)[23] != 'Z') return iso8601::parseWholeSeconds(*text);
  int milliseconds = 0;
  const auto digits = std::string_view(*text).substr(20, 3);
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), milliseconds);
  if (error != std::errc() || end != digits.data() + digits.size() || digits.front() == '-') return std::nullopt;
  const std::optional<Date> whole = iso8601::parseWholeSeconds(text->substr(0, 19) + "Z");
  if (!whole) return std::nullopt;
  return Date{whole->secondsSince1970 + milliseconds / 1000.0};
}

std::optional<Date> metaTime(const Catalog& catalog, const char* key) { return parsedTime(catalog.metaValue(key)); }

std::optional<std::string> detailOf(const AuditEntry& entry, const char* key) {
  auto it = entry.details.find(key);
  if (it == entry.details.end()) return std::nullopt;
  return it->second;
}

// What a failed run leaves as its failure: never the empty text, which means success.
std::string failureText(const std::optional<std::string>& detail) {
  return detail && !detail->empty() ? *detail : "unknown";
}

// A kept time stands for an entry written without its exact time only when it is that
// entry's: a catalog older than the journal holds an earlier run.
constexpr double keptTimeTolerance = 60;

}  // namespace

// The readers of the archive's own connection hold no lock: they go through catalog(),
// which a rebuild swaps safely, never through catalog_, which it replaces.
SyncSchedule MailArchive::syncSchedule() const { return syncSchedule(catalog()); }

SyncSchedule MailArchive::syncSchedule(const Catalog& catalog) {
  if (auto text = catalog.metaValue(scheduleKey))
    if (auto schedule = SyncSchedule::decode(*text)) return *schedule;
  return SyncSchedule::defaultSchedule();
}

void MailArchive::setSyncSchedule(const SyncSchedule& schedule, const std::string& by) {
  if (isReadOnly()) throw ArchiveError::readOnly();
  WriterMutex::Guard writer(writerMutex_);
  catalog_->inTransaction([&] { catalog_->setMeta(scheduleKey, schedule.encoded()); });
  journal_->append(AuditAction::policyChanged, std::string("sync-schedule"),
                   {{"action", schedule.enabled ? "enabled" : "disabled"},
                    {"schedule", schedule.summary()},
                    {"by", by},
                    {"encoded", schedule.encoded()}});
}

std::optional<Date> MailArchive::lastScheduledRun() const { return lastScheduledRun(catalog()); }
std::optional<Date> MailArchive::lastScheduledRun(const Catalog& catalog) { return metaTime(catalog, lastRunKey); }

std::optional<Date> MailArchive::lastScheduledSuccess() const { return lastScheduledSuccess(catalog()); }
std::optional<Date> MailArchive::lastScheduledSuccess(const Catalog& catalog) { return metaTime(catalog, lastSuccessKey); }

std::optional<std::string> MailArchive::lastScheduledFailure() const { return lastScheduledFailure(catalog()); }
std::optional<std::string> MailArchive::lastScheduledFailure(const Catalog& catalog) {
  return catalog.metaValue(lastFailureKey);
}

// The meta keys commit together, then the journal entry follows: a journal that cannot be
// written still leaves the run's time visible to whoever waits for it.
void MailArchive::recordScheduledRun(bool succeeded, std::int64_t messages, const std::optional<std::string>& detail) {
  if (isReadOnly()) return;
  WriterMutex::Guard writer(writerMutex_);
  const std::string now = timeText(Date::now());
  catalog_->inTransaction([&] {
    catalog_->setMeta(lastRunKey, now);
    if (succeeded) {
      catalog_->setMeta(lastSuccessKey, now);
      catalog_->setMeta(lastFailureKey, "");
    } else {
      catalog_->setMeta(lastFailureKey, failureText(detail));
    }
  });
  journal_->append(AuditAction::scheduledSync, std::string("scheduled"),
                   {{"result", succeeded ? "ok" : "failed"},
                    {"messages", std::to_string(messages)},
                    {"detail", detail.value_or("")},
                    {"at", now}});
}

// Entries written before they carried the encoded schedule or the run's exact time give
// way to the replaced catalog's values where those tell of the same change or run;
// failing those, a run keeps its entry's time, while a schedule is never guessed from
// its summary.
void MailArchive::restoreScheduleRecord(Catalog& into, const std::map<std::string, std::string>& kept) const {
  std::optional<AuditEntry> setting;
  std::optional<AuditEntry> lastRun;
  std::optional<AuditEntry> lastSuccess;
  journal().forEachEntry([&](const AuditEntry& entry) {
    if (entry.action == AuditAction::policyChanged && entry.subject == "sync-schedule") {
      setting = entry;
    } else if (entry.action == AuditAction::scheduledSync) {
      lastRun = entry;
      if (detailOf(entry, "result") == "ok") lastSuccess = entry;
    }
    return true;
  });
  auto keptValue = [&](const char* key) -> std::optional<std::string> {
    auto it = kept.find(key);
    if (it == kept.end()) return std::nullopt;
    return it->second;
  };

  std::optional<SyncSchedule> schedule;
  if (setting)
    if (auto encoded = detailOf(*setting, "encoded")) schedule = SyncSchedule::decode(*encoded);
  // The kept schedule counts only when it is the one the latest entry names.
  if (!schedule)
    if (auto text = keptValue(scheduleKey))
      if (auto keptSchedule = SyncSchedule::decode(*text);
          keptSchedule && (!setting || detailOf(*setting, "schedule") == keptSchedule->summary()))
        schedule = keptSchedule;
  if (schedule)
    into.setMeta(scheduleKey, schedule->encoded());
  else if (setting)
    log::warning("archive", "the collection schedule (" + detailOf(*setting, "schedule").value_or("?") +
                                ") could not be restored: its journal entry does not carry it; set it again");

  auto runTime = [&](const std::optional<AuditEntry>& entry, const char* key) -> std::optional<std::string> {
    if (!entry) return keptValue(key);
    if (auto at = detailOf(*entry, "at"); at && parsedTime(at)) return at;
    const std::optional<std::string> keptText = keptValue(key);
    if (auto keptTime = parsedTime(keptText);
        keptTime && std::fabs(keptTime->secondsSince1970 - entry->timestamp.secondsSince1970) < keptTimeTolerance)
      return keptText;
    return timeText(entry->timestamp);
  };
  if (auto at = runTime(lastRun, lastRunKey)) into.setMeta(lastRunKey, *at);
  if (auto at = runTime(lastSuccess, lastSuccessKey)) into.setMeta(lastSuccessKey, *at);
  std::optional<std::string> failure = keptValue(lastFailureKey);
  if (lastRun) failure = detailOf(*lastRun, "result") == "ok" ? "" : failureText(detailOf(*lastRun, "detail"));
  if (failure) into.setMeta(lastFailureKey, *failure);
}

}  // namespace vb
