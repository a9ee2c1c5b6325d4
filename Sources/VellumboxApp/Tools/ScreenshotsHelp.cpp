// The help window: the first article, a search, and the vendor's page.
#include "VellumboxApp/Tools/ScreenshotScenes.h"
#include "VellumboxApp/Views/HelpWindow.h"

namespace {

bool shootHelp(vb::ScreenshotSession& session) {
  vb::HelpWindow help;
  help.show();
  vb::ScreenshotSession::settle();
  bool written = session.write(help.grab(), QStringLiteral("HelpWindow"));
  help.setQuery(QStringLiteral("imap"));
  help.select(QStringLiteral("searching"));
  vb::ScreenshotSession::settle();
  written &= session.write(help.grab(), QStringLiteral("HelpWindow-search"));
  help.takeRequest(QStringLiteral("brackenfield"));
  vb::ScreenshotSession::settle();
  written &= session.write(help.grab(), QStringLiteral("HelpWindow-vendor"));
  return written;
}

const bool registered = vb::registerScreenshotScene("Help", shootHelp);

}  // namespace
