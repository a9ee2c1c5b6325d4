#pragma once
// Logging out of sessions a run is done with, on a thread of its own, so that the run
// returns without waiting for a slow or silent server. The owner's end waits for the
// thread; each logout is bounded by its server's time-out. Runs on several threads may
// hand their sessions to one owner.
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "IMAPKit/IMAPClient.h"

namespace vb {

class BackgroundLogout {
 public:
  BackgroundLogout() = default;
  ~BackgroundLogout();
  BackgroundLogout(const BackgroundLogout&) = delete;
  BackgroundLogout& operator=(const BackgroundLogout&) = delete;

  // Logs out of each session in turn, once the logouts started before have ended. Without
  // a thread to spare the sessions are dropped, which closes their connections.
  void start(std::vector<std::unique_ptr<IMAPClient>> sessions) noexcept;

 private:
  std::mutex mutex_;  // guards thread_
  std::thread thread_;
};

}  // namespace vb
