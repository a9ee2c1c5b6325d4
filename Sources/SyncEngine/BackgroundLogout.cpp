/*
 * Keeps at most one logout thread alive: a new hand-over and the destructor both join the previous
 * thread first, under the mutex.
 */
#include "SyncEngine/BackgroundLogout.h"

#include <system_error>

#include "Foundation/Log.h"

namespace vb {

BackgroundLogout::~BackgroundLogout() {
  std::lock_guard lock(mutex_);
  if (thread_.joinable()) thread_.join();
}

void BackgroundLogout::start(std::vector<std::unique_ptr<IMAPClient>> sessions) noexcept {
  std::lock_guard lock(mutex_);
  // Assigning to a std::thread that is still joinable would call std::terminate.
  if (thread_.joinable()) thread_.join();
  try {
    thread_ = std::thread([sessions = std::move(sessions)]() noexcept {
      for (const std::unique_ptr<IMAPClient>& session : sessions)
        if (session) session->logout();
    });
  } catch (const std::system_error& e) {
    log::warning("imap", std::string("logging out without a thread: ") + e.what());
  }
}

}  // namespace vb
