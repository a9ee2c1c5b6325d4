#pragma once
// Why a collection schedule could not be turned into, or kept as, a systemd user timer.
#include <string>

#include "Foundation/LocalizedMessage.h"

namespace vb {

class ScheduleError : public TranslatableError {
 public:
  enum class Kind {
    jobNotLoaded,       // the unit files were written but systemd would not start the timer
    invalidArchiveID,   // an ID that cannot name a unit (only letters, digits and "-" can)
    invalidSchedule,    // an hour, minute or interval no timer can express
    unsupportedPath,    // a path holding a line break or other control character
    unreadableJob,      // an installed service unit without a command line
  };

  // "The schedule was saved, but systemd would not start the timer that carries it out[ —
  // systemctl said: <words>]. Nothing will be collected automatically until it does."
  static ScheduleError jobNotLoaded(const std::string& words);
  static ScheduleError invalidArchiveID(const std::string& archiveID);
  static ScheduleError invalidSchedule(const std::string& what);
  static ScheduleError unsupportedPath(const std::string& path);
  static ScheduleError unreadableJob(const std::string& path);

  Kind kind() const { return kind_; }

 private:
  ScheduleError(Kind kind, LocalizedMessage message) : TranslatableError(std::move(message)), kind_(kind) {}
  Kind kind_;
};

}  // namespace vb
