// The archive's collection schedule from a window: storing it in the archive together with
// the systemd user timer that carries it out, reading the timer's state and what the archive
// records of the schedule and its last run, and starting the job at once. systemctl runs off the main thread; the in-app run the job hands back is
// AccountsModelScheduledCollection.cpp.
#include "ArchiveStore/Core/MailArchive.h"
#include "MailCore/LocalHostName.h"
#include "VellumboxApp/Model/AccountTexts.h"
#include "VellumboxApp/Model/AccountsModel.h"
#include "VellumboxApp/Model/ArchiveWork.h"
#include "VellumboxApp/Model/CollectionRequests.h"
#include "VellumboxApp/Model/CollectionServices.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Support/Localisation.h"

namespace vb {

namespace {

struct Applied {
  std::optional<QString> status;
  std::optional<QString> error;
};

struct AgentState {
  JobScheduler::Status status;
  std::optional<std::string> anotherCopy;
};

struct Kickstart {
  std::optional<std::string> anotherCopy;  // nothing was started: the job collects that copy
  bool started = false;
};

}  // namespace

void AccountsModel::applySyncSchedule(const SyncSchedule& schedule) {
  if (!window_.archive()) return;
  const std::shared_ptr<CollectionServices> services = CollectionServices::shared();
  writeToArchive(
      window_, filledText(VB_TRANSLATE("Vellumbox", "Saving the collection schedule…")),
      [schedule, services](MailArchive& archive, const ArchiveReader&, PatientWrite& patient) {
        // Refused or cancelled, it is told by the outcome: nothing was changed then.
        patient([&] { archive.setSyncSchedule(schedule, currentUserName()); });
        Applied applied;
        JobScheduler scheduler = services->scheduler();
        const std::string archiveID = archive.manifest().archiveID;
        if (schedule.enabled) {
          try {
            scheduler.install(archiveID, archive.folder(), schedule);
            applied.status = filledText(VB_TRANSLATE("Vellumbox", "Automatic collection is on"));
          } catch (const std::exception& error) {
            // The archive never records a schedule that no job carries out.
            SyncSchedule off = schedule;
            off.enabled = false;
            try {
              // Waits as long as it takes: the archive holds the writer lock only briefly
              // between import batches, and this must not be given up.
              const MailArchive::WaitAtMost untilDone(std::nullopt);
              archive.setSyncSchedule(off, currentUserName());
            } catch (const std::exception&) {
              // The installation's failure is the one reported just below.
            }
            applied.error = failureText(error);
          }
        } else if (const auto other = scheduler.collectsAnotherCopy(archiveID, archive.folder())) {
          applied.status = filledText(VB_TRANSLATE("Vellumbox",
                                                   "Automatic collection is off for this copy. The job on this "
                                                   "computer collects the copy at %@ and was left as it is."),
                                      {*other});
        } else {
          scheduler.remove(archiveID, true);
          applied.status = filledText(VB_TRANSLATE("Vellumbox", "Automatic collection is off"));
        }
        return applied;
      },
      [this](const BackgroundOutcome<Applied>& outcome) {
        if (wasCancelled(outcome)) return;
        try {
          const Applied& applied = outcome.get();
          if (applied.error) window_.setErrorMessage(*applied.error);
          if (applied.status) window_.setStatusLine(*applied.status);
        } catch (const std::exception& error) {
          window_.setErrorMessage(failureText(error));
        }
        refreshSyncAgentStatus();
        window_.refreshAllKeepingStatus(window_.statusLine());
      });
}

void AccountsModel::refreshSyncAgentStatus() {
  if (!window_.archive()) {
    setAgentStatus(std::nullopt);
    setAgentCollectsAnotherCopy(std::nullopt);
    return;
  }
  const std::shared_ptr<CollectionServices> services = CollectionServices::shared();
  runOnArchive(
      window_,
      [services](MailArchive& archive, const ArchiveReader&) {
        JobScheduler scheduler = services->scheduler();
        const std::string archiveID = archive.manifest().archiveID;
        return AgentState{scheduler.status(archiveID), scheduler.collectsAnotherCopy(archiveID, archive.folder())};
      },
      [this](const BackgroundOutcome<AgentState>& outcome) {
        if (!outcome.succeeded()) return;
        setAgentStatus(outcome.value->status);
        setAgentCollectsAnotherCopy(outcome.value->anotherCopy ? std::optional<QString>(qtext(*outcome.value->anotherCopy))
                                                               : std::nullopt);
      });
}

void AccountsModel::runScheduledCollectionNow() {
  if (!window_.archive()) return;
  const std::shared_ptr<CollectionServices> services = CollectionServices::shared();
  const QString path = window_.archivePath();
  runOnArchive(
      window_,
      [services, path](MailArchive& archive, const ArchiveReader&) {
        JobScheduler scheduler = services->scheduler();
        const std::string archiveID = archive.manifest().archiveID;
        Kickstart kickstart;
        kickstart.anotherCopy = scheduler.collectsAnotherCopy(archiveID, archive.folder());
        if (kickstart.anotherCopy) return kickstart;
        // Noted before the job can start, so that its hand-off back to this window finds it;
        // a job that collects another copy starts nothing and leaves no request behind.
        CollectionRequests::noteUserRequest(path);
        kickstart.started = scheduler.kickstart(archiveID);
        return kickstart;
      },
      [this, path](const BackgroundOutcome<Kickstart>& outcome) {
        if (!outcome.succeeded()) return;
        const Kickstart& kickstart = *outcome.value;
        if (kickstart.anotherCopy) {
          window_.setErrorMessage(filledText(
              VB_TRANSLATE("Vellumbox",
                           "The scheduled job on this computer collects another copy of this archive, at %@, so it "
                           "was not started from here. Applying the schedule here moves the job to this copy, and "
                           "that one stops being collected."),
              {*kickstart.anotherCopy}));
          return;
        }
        if (!kickstart.started)
          window_.setErrorMessage(filledText(
              VB_TRANSLATE("Vellumbox", "The scheduled job could not be started. Apply the schedule again to reinstall it.")));
      });
}

void AccountsModel::loadScheduleRecord() {
  const unsigned long long generation = scheduleReads_.next();
  if (!window_.archive()) {
    setScheduleRecord(std::nullopt);
    return;
  }
  runOnArchive(
      window_,
      [](MailArchive&, const ArchiveReader& reader) {
        const Catalog& catalog = reader.catalog();
        return ScheduleRecord{MailArchive::syncSchedule(catalog), MailArchive::lastScheduledRun(catalog),
                              MailArchive::lastScheduledSuccess(catalog), MailArchive::lastScheduledFailure(catalog)};
      },
      [this, generation](const BackgroundOutcome<ScheduleRecord>& outcome) {
        // A record that cannot be read keeps what the window showed.
        if (scheduleReads_.isCurrent(generation) && outcome.succeeded()) setScheduleRecord(*outcome.value);
      });
}

}  // namespace vb
