#pragma once
// The application's start and its process-wide window state, shared by the program and
// its tests: the interface language of this run, the archive windows (one archive each),
// archives handed to the program that no window has taken yet, the "New Window" request,
// the window model that receives archives opened from outside, the start-up timeline.
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <optional>

#include "VellumboxApp/Support/ArchiveRef.h"
#include "VellumboxApp/Support/Preferences.h"
#include "VellumboxApp/Views/Window/ArchiveWindow.h"

namespace vb {

class AppModel;

class Application {
 public:
  // How long a "New Window" request keeps the next window blank.
  static constexpr qint64 blankWindowRequestMilliseconds = 3000;
  // Archives handed over wait this long for a window that is still settling.
  static constexpr int handOverDelayMilliseconds = 900;

  // Needs a QApplication. Installs the stored interface language.
  explicit Application(PreferenceStore& preferences);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;
  PreferenceStore& preferences() const { return preferences_; }

  // Opens and shows the first archive window; the application quits when its last window
  // closes.
  ArchiveWindow* openBlankWindow();
  // Opens and shows an archive window for `reference`, or one that decides for itself.
  ArchiveWindow* openWindow(std::optional<ArchiveRef> reference);
  // "New Window": a window that stays blank even while other windows show archives.
  ArchiveWindow* requestBlankWindow();
  // Whether a "New Window" request less than 3 seconds old waits; a request is used once.
  bool consumeBlankWindowRequest();

  // Archives handed to the program (a later start, the file manager, the command line),
  // each opened in a window of its own: one that settles within 0.9 seconds, the window
  // model that most recently settled while it shows nothing, or a new window. A path that
  // is no archive gets its window too, which says why it cannot open it. A focus link
  // among them ("vellumbox://focus", from the sign-in page) brings a window forward.
  void openArchives(const QStringList& paths);
  // Brings the first shown, not minimised archive window to the front and makes it the
  // active one; none when there is no such window.
  ArchiveWindow* raiseWindow();
  std::optional<QString> takePendingArchive();
  AppModel* shared() const;
  void setShared(AppModel* model);

  // The help window, when the application has one; `article` may be empty.
  std::function<void(const QString& article)> onHelpRequested;
  void showHelp(const QString& article) const;

 private:
  PreferenceStore& preferences_;
  QStringList pending_;
  std::optional<QElapsedTimer> blankWindowRequested_;
  QPointer<AppModel> shared_;
  // Ends the hand-over still waiting when the application goes.
  QObject handOver_;
};

// Whether the environment names a display the toolkit can reach (an explicit platform,
// an X11 or a Wayland display).
bool displayAvailable();

// Held while the QApplication is made. A display the environment names but that cannot be
// reached (a DISPLAY of an X server that is gone) makes the toolkit end the process with an
// abort, a core dump and advice to reinstall; while this is held, that ends in one line that
// names the display and the command-line tool instead, exit status 1. The toolkit's own
// messages of the start are held back until it has started, so a refusal is the only line.
class UnreachableDisplayRefusal {
 public:
  UnreachableDisplayRefusal();
  ~UnreachableDisplayRefusal();
  UnreachableDisplayRefusal(const UnreachableDisplayRefusal&) = delete;
  UnreachableDisplayRefusal& operator=(const UnreachableDisplayRefusal&) = delete;
};

}  // namespace vb
