/*
 * Builds the scheduling errors, pairing each kind with the sentence the user reads. Since the
 * constructor is private, code outside the class gets an error only through these factories. The
 * sentences also state what became of the job, so the moment of throwing has to match: those
 * saying that nothing was scheduled belong before any unit file is written, jobNotLoaded after.
 */
#include "ArchiveStore/Schedule/ScheduleError.h"

namespace vb {

ScheduleError ScheduleError::jobNotLoaded(const std::string& words) {
  // Without words from systemctl the shorter sentence is used; the longer one would otherwise read
  // "systemctl said: ." with nothing in between.
  if (words.empty())
    return ScheduleError(Kind::jobNotLoaded,
                         LocalizedMessage("The schedule was saved, but systemd would not start the timer that "
                                          "carries it out. Nothing will be collected automatically until it does."));
  return ScheduleError(Kind::jobNotLoaded,
                       LocalizedMessage("The schedule was saved, but systemd would not start the timer that carries "
                                        "it out — systemctl said: %@. Nothing will be collected automatically until "
                                        "it does.",
                                        words));
}

ScheduleError ScheduleError::invalidArchiveID(const std::string& archiveID) {
  return ScheduleError(Kind::invalidArchiveID,
                       LocalizedMessage("The archive ID “%@” cannot name a scheduled job: only letters, digits and "
                                        "hyphens can. Nothing was scheduled.",
                                        archiveID));
}

// The text lands between a colon and a full stop, so it should be a clause without closing
// punctuation of its own.
ScheduleError ScheduleError::invalidSchedule(const std::string& what) {
  return ScheduleError(Kind::invalidSchedule,
                       LocalizedMessage("The schedule cannot be carried out: %@. Nothing was scheduled; choose "
                                        "another time.",
                                        what));
}

ScheduleError ScheduleError::unsupportedPath(const std::string& path) {
  return ScheduleError(Kind::unsupportedPath,
                       LocalizedMessage("The path “%@” holds a line break or another control character, which a "
                                        "scheduled job cannot carry. Nothing was scheduled; rename the folder.",
                                        path));
}

// The message promises an untouched job, so this has to be thrown before the unit is rewritten.
ScheduleError ScheduleError::unreadableJob(const std::string& path) {
  return ScheduleError(Kind::unreadableJob,
                       LocalizedMessage("The scheduled job in “%@” has no command line that can be read. It was left "
                                        "unchanged; apply the schedule again to write a fresh one.",
                                        path));
}

}  // namespace vb
