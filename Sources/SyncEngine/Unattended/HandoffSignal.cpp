/*
 * Sends and receives the hand-off request as a D-Bus signal. Each post opens a private connection,
 * queues the signal, flushes and closes; a listener keeps one private connection for its lifetime
 * and subscribes with a match rule. Both sides build on the same path, interface and member
 * constants, which must agree for a request to arrive. Waiting alternates between emptying
 * libdbus's queue and reading the socket until the deadline.
 */
#include "SyncEngine/Unattended/HandoffSignal.h"

#include <dbus/dbus.h>

#include <chrono>

#include "Foundation/Unicode.h"

namespace vb {

namespace {

std::string matchRule() {
  return std::string("type='signal',path='") + HandoffSignal::objectPath + "',interface='" + HandoffSignal::interface +
         "',member='" + HandoffSignal::member + "'";
}

// Frees the error on every way out, including a throw. The text is returned as a copy, so it stays
// valid after the error is freed.
struct ErrorGuard {
  DBusError error;
  ErrorGuard() { dbus_error_init(&error); }
  ~ErrorGuard() { dbus_error_free(&error); }
  std::string text() const { return dbus_error_is_set(&error) ? error.message : "unknown error"; }
};

// A private connection of our own, so that closing it cannot disturb another user of the
// shared one; a lost bus must not end the process.
DBusConnection* openSessionBus() {
  ErrorGuard guard;
  DBusConnection* connection = dbus_bus_get_private(DBUS_BUS_SESSION, &guard.error);
  if (!connection) throw HandoffError::busUnavailable(guard.text());
  dbus_connection_set_exit_on_disconnect(connection, FALSE);
  return connection;
}

// A private connection must be closed explicitly before its last reference is dropped; unref alone
// is not allowed by libdbus.
void closeBus(DBusConnection* connection) {
  dbus_connection_close(connection);
  dbus_connection_unref(connection);
}

}  // namespace

HandoffError HandoffError::busUnavailable(const std::string& reason) {
  return HandoffError(Kind::busUnavailable,
                      LocalizedMessage("The running Vellumbox could not be reached over the session bus (%@). The "
                                       "scheduled run was not handed over.",
                                       reason));
}

HandoffError HandoffError::unsupportedPath(const std::string& path) {
  return HandoffError(Kind::unsupportedPath,
                      LocalizedMessage("The archive path “%@” is not valid UTF-8 and cannot be handed to the running "
                                       "Vellumbox.",
                                       unicode::repairUTF8(path)));
}

void HandoffSignal::post(const std::string& archivePath) {
  // libdbus refuses ill-formed strings by aborting the process: check first.
  if (!unicode::isValidUTF8(archivePath) || archivePath.find('\0') != std::string::npos)
    throw HandoffError::unsupportedPath(archivePath);
  DBusConnection* connection = openSessionBus();
  DBusMessage* message = dbus_message_new_signal(objectPath, interface, member);
  const char* path = archivePath.c_str();
  const bool built = message && dbus_message_append_args(message, DBUS_TYPE_STRING, &path, DBUS_TYPE_INVALID);
  // Sending only queues the message. The flush must come before the close, or the request could be
  // dropped unsent.
  const bool sent = built && dbus_connection_send(connection, message, nullptr);
  if (sent) dbus_connection_flush(connection);
  if (message) dbus_message_unref(message);
  closeBus(connection);
  // Thrown only here, after the message and connection are released, so that a failure leaks
  // neither.
  if (!sent) throw HandoffError::busUnavailable("out of memory");
}

struct HandoffListener::Connection {
  DBusConnection* bus = nullptr;
};

HandoffListener::HandoffListener() : connection_(std::make_unique<Connection>()) {
  connection_->bus = openSessionBus();
  ErrorGuard guard;
  // Passing an error makes this call wait for the bus's answer, so a refused rule shows up here
  // rather than as silence later.
  dbus_bus_add_match(connection_->bus, matchRule().c_str(), &guard.error);
  if (dbus_error_is_set(&guard.error)) {
    // The destructor does not run when the constructor throws, so the connection is closed by
    // hand.
    closeBus(connection_->bus);
    throw HandoffError::busUnavailable(guard.text());
  }
}

HandoffListener::~HandoffListener() { closeBus(connection_->bus); }

std::optional<std::string> HandoffListener::next(double timeout) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::duration<double>(timeout);
  while (true) {
    // Queued messages are taken before the deadline is looked at, so one read earlier is still
    // delivered when the time is up.
    while (DBusMessage* message = dbus_connection_pop_message(connection_->bus)) {
      std::optional<std::string> path;
      // Checked again despite the match rule, because the bus also sends a connection messages it
      // never subscribed to, such as NameAcquired.
      if (dbus_message_is_signal(message, HandoffSignal::interface, HandoffSignal::member) &&
          dbus_message_has_path(message, HandoffSignal::objectPath)) {
        const char* text = nullptr;
        ErrorGuard guard;
        if (dbus_message_get_args(message, &guard.error, DBUS_TYPE_STRING, &text, DBUS_TYPE_INVALID) && text)
          path = text;
      }
      // The text points into the message, so the path was copied before this release.
      dbus_message_unref(message);
      if (path) return path;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return std::nullopt;
    // Waits at most a second at a time: 2500 ms left becomes about 1000, 1000 and 500.
    if (!dbus_connection_read_write(connection_->bus, static_cast<int>(std::min<long long>(left, 1000))))
      return std::nullopt;  // disconnected
  }
}

}  // namespace vb
