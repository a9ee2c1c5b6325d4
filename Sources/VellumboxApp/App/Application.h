#pragma once
// The application's start, shared by the program and its tests: the interface language of
// this run, the blank archive window, the start-up timeline.
#include <QPointer>

#include "VellumboxApp/Support/Preferences.h"
#include "VellumboxApp/Views/ArchiveWindow.h"

namespace vb {

class Application {
 public:
  // Needs a QApplication. Installs the stored interface language.
  explicit Application(PreferenceStore& preferences);
  // Opens and shows a blank archive window; the application quits when its last window
  // closes.
  ArchiveWindow* openBlankWindow();

 private:
  PreferenceStore& preferences_;
};

// Whether the environment names a display the toolkit can reach (an explicit platform,
// an X11 or a Wayland display).
bool displayAvailable();

}  // namespace vb
