// The renderers need a QApplication; its windows are drawn offscreen, by software.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>
#include <cstring>

#include "RootStartChild.h"
#include "Support/WebEngineSanitizerOptions.h"
#include "VellumboxApp/Render/HtmlMessageView.h"
#include "VellumboxApp/Render/WebPagePool.h"

// Runs the GoogleTest suite, unless the first argument selects the child mode, whose result then
// becomes the exit code before any test setup.
int main(int argc, char** argv) {
  // Overwrites an inherited value; Qt reads it when QApplication is constructed.
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  if (argc > 1 && std::strcmp(argv[1], vb::testing::rootStartMode) == 0)
    return vb::testing::runRootStartChild(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  // Qt WebEngine requires custom URL schemes to be registered before the application object
  // exists.
  vb::WebPagePool::registerScheme();
  vb::HtmlMessageView::registerSchemes();
  vb::WebPagePool::prepareForHeadlessUse();
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
