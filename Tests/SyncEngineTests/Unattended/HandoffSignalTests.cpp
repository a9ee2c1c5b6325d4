/*
 * Tests how a scheduled start hands its run over a D-Bus session bus to whoever holds the archive
 * open. The fixture starts one bus for the suite and publishes its address in the environment, and
 * its tests post paths, listen for them and let a ScheduledStart wait for the recorded result. The
 * last test stands outside the fixture and points the address at a bus that does not exist.
 */
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <thread>

#include "Compliance/Journal/Timestamp.h"
#include "Support/ScratchFolder.h"
#include "SyncEngine/Unattended/HandoffSignal.h"
#include "SyncEngine/Unattended/ScheduledStart.h"

namespace vb {
namespace {

// A private session bus for these tests: dbus-run-session starts a bus daemon, runs a
// shell that reports its PID and the bus address, and stops the daemon when that shell ends.
class SessionBus : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Both exec calls matter: the first lets pclose wait for dbus-run-session itself, and the
    // second lets sleep keep the PID that $$ printed, so the kill in the teardown ends it.
    pipe_ = ::popen("exec dbus-run-session -- /bin/sh -c 'echo $$; echo \"$DBUS_SESSION_BUS_ADDRESS\"; exec sleep 300'",
                    "r");
    ASSERT_NE(pipe_, nullptr);
    char pid[32] = {}, address[512] = {};
    // The lines are read in the order they are echoed, PID first. fgets blocks until they arrive,
    // so the bus is running before a test begins.
    if (!std::fgets(pid, sizeof pid, pipe_) || !std::fgets(address, sizeof address, pipe_)) {
      ::pclose(pipe_);
      pipe_ = nullptr;
      GTEST_FAIL() << "dbus-run-session did not start (Debian package dbus)";
    }
    shellPID_ = std::atoi(pid);
    std::string bus(address);
    while (!bus.empty() && bus.back() == '\n') bus.pop_back();
    ::setenv("DBUS_SESSION_BUS_ADDRESS", bus.c_str(), 1);
  }
  static void TearDownTestSuite() {
    // The kill comes first because pclose waits for the child, which would otherwise last until
    // the sleep runs out.
    if (shellPID_ > 0) ::kill(shellPID_, SIGTERM);
    if (pipe_) ::pclose(pipe_);
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
  }
  void SetUp() override {
    if (!pipe_) GTEST_SKIP() << "no session bus";
  }

  static inline FILE* pipe_ = nullptr;
  static inline pid_t shellPID_ = 0;
};

TEST_F(SessionBus, AListenerReceivesTheArchivePath) {
  // The listener exists before the poster starts, so the request cannot be sent while nobody is
  // there to receive it.
  HandoffListener listener;
  const std::string path = "/srv/mail/Firm “Main” 100%.vellumbox";
  std::thread poster([&] { HandoffSignal::post(path); });
  EXPECT_EQ(listener.next(10), path);
  poster.join();
  EXPECT_EQ(listener.next(0.2), std::nullopt);  // one request, one delivery
}

TEST_F(SessionBus, APathThatIsNoTextIsRefusedBeforeAnythingIsSent) {
  try {
    // FF and FE occur nowhere in UTF-8, and D-Bus strings must be UTF-8.
    HandoffSignal::post("/srv/\xFF\xFE.vellumbox");
    ADD_FAILURE();
  } catch (const HandoffError& e) {
    EXPECT_EQ(e.kind(), HandoffError::Kind::unsupportedPath);
  }
}

// Plays both the engine and the sign-in: it reports zero counts and throws nothing, so a run
// succeeds without a mail server.
class NothingToCollect final : public AccountCollection, public UnattendedSignIn {
 public:
  Counts collect(MailArchive&, const std::string&, const IMAPServer&, const IMAPCredentials&, const SyncSettings&,
                 const CancellationToken&, const Progress&) override {
    return {};
  }
  IMAPCredentials credentials(const SyncSettings& settings, bool) override {
    return IMAPCredentials::password(settings.username, "secret");
  }
};

// The application holds the archive open; the timer's start hands the run over and learns
// its result from the archive's record.
TEST_F(SessionBus, AStartThatFindsTheArchiveHeldHandsTheRunOverAndWaitsForItsRecord) {
  testing::ScratchFolder folder("handoff");
  TimestampDefaults::setAuthorities({});
  const auto path = folder / "Firm.vellumbox";
  auto held = MailArchive::create(path, "Firm",
                                  RetentionPolicy({ComplianceRegime::swissGeBueV}, RetentionClass::businessCorrespondence(),
                                                  RetentionClass::builtIn(), false, false, 1000),
                                  CompressionEffort::balanced);
  held->setSyncSchedule({true, SyncSchedule::Interval::hourly, 0, 0, 2}, "test");
  SyncSettings settings;
  settings.host = "imap.example.org";
  settings.username = "anna";
  // The account and its settings are needed because a run that finds no IMAP account is recorded
  // as failed.
  held->upsertAccount("work", "imap", settings.host, settings.username, std::nullopt);
  held->saveAccountSettings("work", settings.encoded());

  NothingToCollect engine;
  HandoffListener application;
  // This thread acts as the application: it takes the request and runs the collection on the
  // archive it already holds.
  std::thread window([&] {
    auto requested = application.next(10);
    if (requested == path.string()) ScheduledCollection(engine, engine).run(*held);
  });
  ScheduledStart start(engine, engine, {.handoffTimeout = 10, .pollInterval = 0.1});
  EXPECT_EQ(start.run(path), 0);
  window.join();
  EXPECT_EQ(held->lastScheduledFailure(), "");

  // Nobody answers: the start gives up after its time-out and reports failure.
  ScheduledStart impatient(engine, engine, {.handoffTimeout = 0.3, .pollInterval = 0.1});
  // The listener is still there, but nothing calls next() on it any more, so no new run gets
  // recorded.
  EXPECT_EQ(impatient.run(path), 1);
}

TEST(HandoffWithoutBus, PostingReportsTheMissingBus) {
  const char* saved = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  // Copied before setenv, which may invalidate the pointer that getenv returned.
  const std::string previous = saved ? saved : "";
  ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/vellumbox-bus", 1);
  try {
    HandoffSignal::post("/srv/a.vellumbox");
    ADD_FAILURE();
  } catch (const HandoffError& e) {
    EXPECT_EQ(e.kind(), HandoffError::Kind::busUnavailable);
  }
  if (saved)
    ::setenv("DBUS_SESSION_BUS_ADDRESS", previous.c_str(), 1);
  else
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
}

}  // namespace
}  // namespace vb
