#pragma once
// The hand-off of a scheduled run to the running application: when the application holds
// the archive open, the timer's start of the program asks it over the D-Bus session bus to
// do the run. The request is a broadcast signal
//
//   path       /ch/vellumbox/Vellumbox
//   interface  ch.vellumbox.Vellumbox
//   member     collect
//   argument   the archive folder's path (string)
//
// The application starts a run only for a window whose archive is at that path, so a
// request names nothing it did not already hold open. The session bus reaches only the
// user's own processes.
#include <memory>
#include <optional>
#include <string>

#include "Foundation/LocalizedMessage.h"

namespace vb {

class HandoffError : public TranslatableError {
 public:
  enum class Kind { busUnavailable, unsupportedPath };
  static HandoffError busUnavailable(const std::string& reason);
  static HandoffError unsupportedPath(const std::string& path);
  Kind kind() const { return kind_; }

 private:
  HandoffError(Kind kind, LocalizedMessage message) : TranslatableError(std::move(message)), kind_(kind) {}
  Kind kind_;
};

struct HandoffSignal {
  static constexpr const char* objectPath = "/ch/vellumbox/Vellumbox";
  static constexpr const char* interface = "ch.vellumbox.Vellumbox";
  static constexpr const char* member = "collect";

  // Sends the request and waits until the bus has it. Throws HandoffError::busUnavailable
  // without a session bus, HandoffError::unsupportedPath for a path that is no UTF-8 text.
  static void post(const std::string& archivePath);
};

// Receives hand-off requests; the application keeps one for its whole run.
class HandoffListener {
 public:
  // Subscribes on the session bus. Throws HandoffError::busUnavailable.
  HandoffListener();
  ~HandoffListener();
  HandoffListener(const HandoffListener&) = delete;
  HandoffListener& operator=(const HandoffListener&) = delete;

  // The path of the next request, waiting up to `timeout` seconds; nothing when none came
  // or the bus went away. Other messages are passed over.
  std::optional<std::string> next(double timeout);

 private:
  struct Connection;
  std::unique_ptr<Connection> connection_;
};

}  // namespace vb
