#include "SyncEngine/Unattended/ScheduledStart.h"

#include <chrono>
#include <thread>

#include "Foundation/ErrorLine.h"
#include "SyncEngine/Unattended/HandoffSignal.h"
#include "SyncEngine/Unattended/ScheduledRunText.h"

namespace vb {

namespace {

// Read without taking the write lock, which the other process holds; nothing when the
// archive cannot be read.
std::optional<Date> lastScheduledRun(const std::filesystem::path& archivePath) {
  try {
    return MailArchive(archivePath, true).lastScheduledRun();
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

void say(const std::function<void(const std::string&)>& stream, const std::string& line) {
  if (stream) stream(line);
}

}  // namespace

ScheduledStart::ScheduledStart(AccountCollection& collection, UnattendedSignIn& signIn, Options options)
    : collection_(collection), signIn_(signIn), options_(options) {}

int ScheduledStart::run(const std::filesystem::path& archivePath, const CancellationToken& cancel,
                        const Output& output) {
  auto fail = [&](const std::string& line) {
    say(output.err, line);
    return 1;
  };
  // An empty path would otherwise be named in the failure as nothing at all.
  if (archivePath.empty()) return fail(scheduledrun::noArchiveNamed);
  try {
    std::unique_ptr<MailArchive> archive;
    try {
      archive = std::make_unique<MailArchive>(archivePath);
    } catch (const ArchiveError& error) {
      if (error.kind() != ArchiveError::Kind::lockedByAnother) throw;
      // The command-line tool listens for no hand-over: asking it would only wait.
      if (scheduledrun::heldByCommandLineTool(error.holder()))
        return fail(scheduledrun::anotherRunHolds(archivePath, *error.holder()));
      return handOff(archivePath, error.holder(), cancel, output);
    }
    if (archive->isReadOnly()) return fail(scheduledrun::readOnly(archivePath, archive->storage()));
    ScheduledCollection::Outcome outcome;
    try {
      outcome = ScheduledCollection(collection_, signIn_).run(*archive, cancel);
    } catch (const std::exception&) {
      archive->close();
      throw;
    }
    archive->close();
    // A run that handled no account has no account lines: its failure is said instead.
    for (const std::string& line : outcome.report.empty() ? outcome.failures : outcome.report)
      say(output.out, line);
    say(output.out, scheduledrun::summary(outcome));
    return outcome.succeeded() ? 0 : 1;
  } catch (const std::exception& error) {
    return fail(errorLine(error));
  }
}

int ScheduledStart::handOff(const std::filesystem::path& archivePath, const std::optional<std::string>& holder,
                            const CancellationToken& cancel, const Output& output) {
  using Clock = std::chrono::steady_clock;
  const std::optional<Date> before = lastScheduledRun(archivePath);
  HandoffSignal::post(archivePath.string());
  say(output.out, scheduledrun::handedOver(archivePath, holder));

  const auto deadline = Clock::now() + std::chrono::duration<double>(options_.handoffTimeout);
  while (Clock::now() < deadline) {
    if (cancel.isCancelled()) return 1;
    std::this_thread::sleep_for(std::chrono::duration<double>(options_.pollInterval));
    const std::optional<Date> now = lastScheduledRun(archivePath);
    if (now && now != before) {
      say(output.out, scheduledrun::runRecorded);
      return 0;
    }
  }
  say(output.err, scheduledrun::nothingRecorded(options_.handoffTimeout));
  return 1;
}

}  // namespace vb
