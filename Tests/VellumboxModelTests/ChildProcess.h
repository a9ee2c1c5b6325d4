#pragma once
// The second processes of the model's tests are this test program started again with one
// of these arguments first: it then plays that part and exits instead of running tests.
#include <QCoreApplication>
#include <QProcess>
#include <QStringList>
#include <optional>

namespace vb::testing {

// Opens the archive for writing and holds it, printing "ready", until its input closes.
inline constexpr const char* holdArchiveMode = "--hold-archive";
// `vellumbox-app --scheduled-sync <archive>` with a hand-off time-out and poll interval (seconds).
inline constexpr const char* scheduledSyncMode = "--scheduled-sync-child";
// A second start of the application asked to open the given archives; exits 3 when it
// handed them to the running instance, 0 when it became the running instance itself.
inline constexpr const char* secondStartMode = "--second-start";

// Plays the part when the arguments name one; nothing otherwise.
std::optional<int> runChildMode(int argc, char** argv);

// Starts this program in `mode` with `arguments`.
inline void startChild(QProcess& process, const char* mode, const QStringList& arguments) {
  process.setProgram(QCoreApplication::applicationFilePath());
  process.setArguments(QStringList{QString::fromLatin1(mode)} + arguments);
  process.start();
}

}  // namespace vb::testing
