// Every window of these tests is drawn offscreen; the Qt tests share one QApplication.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

// Qt PDF's view keeps its scroller and its render thread until the process ends; any other
// leak is reported.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:QScroller::grabGesture\nleak:QPdfPageRenderer::setRenderMode\n";
}

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
