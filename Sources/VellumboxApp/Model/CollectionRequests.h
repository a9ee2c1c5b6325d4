#pragma once
// Collections the user asked for from a window: when the scheduler then starts the archive's
// collection and hands it to the application, the run can tell it was asked for and need
// not wait for its minimum interval. A request is noted on the worker that starts the job,
// so both calls may come from any thread.
#include <QString>

namespace vb::CollectionRequests {

// The user asked, from a window, for the scheduled collection of the archive at `path`.
void noteUserRequest(const QString& path);
// True when a request for exactly `path` is pending and younger than 120 seconds; any
// request for it is consumed.
bool takeUserRequest(const QString& path);

}  // namespace vb::CollectionRequests
