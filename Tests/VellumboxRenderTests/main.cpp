// The renderers need a QApplication; its windows are drawn offscreen, by software.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "VellumboxApp/Render/WebPagePool.h"

// Chromium inside Qt WebEngine frees some of its own objects through a base of another
// size, which AddressSanitizer reports as a new-delete type mismatch; that check cannot be
// limited to one library, so it is off in this program only (every other test program of
// the sanitizer build keeps it).
extern "C" const char* __asan_default_options() { return "new_delete_type_mismatch=0"; }
// What Qt WebEngine leaves allocated at exit (its profile's internals) is its own, and
// fontconfig keeps its font lists until the process ends; any other leak is reported.
extern "C" const char* __lsan_default_suppressions() { return "leak:libQt6WebEngineCore.so\nleak:libfontconfig.so\n"; }

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  testing::InitGoogleTest(&argc, argv);
  vb::WebPagePool::registerScheme();
  vb::WebPagePool::prepareForHeadlessUse();
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
