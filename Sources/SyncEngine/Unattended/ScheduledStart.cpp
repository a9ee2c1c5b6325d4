#include "SyncEngine/Unattended/ScheduledStart.h"

#include <chrono>
#include <thread>

#include "Foundation/Log.h"
#include "SyncEngine/Unattended/HandoffSignal.h"

namespace vb {

namespace {

constexpr const char* logCategory = "scheduled-collection";

struct RunRecord {
  std::optional<Date> run;
  std::optional<Date> success;
};

// Read without taking the write lock, which the other process holds.
RunRecord readRecord(const std::filesystem::path& archivePath) {
  MailArchive archive(archivePath, true);
  return {archive.lastScheduledRun(), archive.lastScheduledSuccess()};
}

}  // namespace

ScheduledStart::ScheduledStart(AccountCollection& collection, UnattendedSignIn& signIn, Options options)
    : collection_(collection), signIn_(signIn), options_(options) {}

int ScheduledStart::run(const std::filesystem::path& archivePath, const CancellationToken& cancel) {
  try {
    std::unique_ptr<MailArchive> archive;
    try {
      archive = std::make_unique<MailArchive>(archivePath);
    } catch (const ArchiveError& error) {
      if (error.kind() != ArchiveError::Kind::lockedByAnother) throw;
      return handOff(archivePath, cancel);
    }
    if (archive->isReadOnly()) {
      log::error(logCategory, archivePath.string() + ": the archive can only be read; nothing was collected");
      return 1;
    }
    const ScheduledCollection::Outcome outcome = ScheduledCollection(collection_, signIn_).run(*archive, cancel);
    archive->close();
    for (const std::string& line : outcome.report) log::info(logCategory, line);
    return outcome.succeeded() ? 0 : 1;
  } catch (const std::exception& error) {
    log::error(logCategory, archivePath.string() + ": " + error.what());
    return 1;
  }
}

int ScheduledStart::handOff(const std::filesystem::path& archivePath, const CancellationToken& cancel) {
  using Clock = std::chrono::steady_clock;
  const RunRecord before = readRecord(archivePath);
  HandoffSignal::post(archivePath.string());
  log::info(logCategory, archivePath.string() + ": handed over to the running application");

  const auto deadline = Clock::now() + std::chrono::duration<double>(options_.handoffTimeout);
  while (Clock::now() < deadline) {
    if (cancel.isCancelled()) return 1;
    std::this_thread::sleep_for(std::chrono::duration<double>(options_.pollInterval));
    const RunRecord now = readRecord(archivePath);
    if (now.run && now.run != before.run) return now.success == now.run ? 0 : 1;
  }
  log::error(logCategory, archivePath.string() + ": the running application recorded no run in time");
  return 1;
}

}  // namespace vb
