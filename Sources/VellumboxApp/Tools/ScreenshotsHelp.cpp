// The help window (the first article, a search, the vendor's page) and the per-archive
// internet access panel (on Standard, and with own settings being edited).
#include <QCheckBox>
#include <QRadioButton>

#include "VellumboxApp/Model/AppModel.h"
#include "VellumboxApp/Tools/ScreenshotScenes.h"
#include "VellumboxApp/Views/Window/ArchiveWindow.h"
#include "VellumboxApp/Views/Window/HelpWindow.h"
#include "VellumboxApp/Views/Settings/SenderImageSettings.h"

namespace {

bool shootHelp(vb::ScreenshotSession& session) {
  // One window serves all three pictures, so each step starts from the state the last one left. It
  // is destroyed when the function returns.
  vb::HelpWindow help;
  help.show();
  vb::ScreenshotSession::settle();
  bool written = session.write(&help, QStringLiteral("HelpWindow"));
  help.setQuery(QStringLiteral("imap"));
  help.select(QStringLiteral("searching"));
  vb::ScreenshotSession::settle();
  written &= session.write(&help, QStringLiteral("HelpWindow-search"));
  help.takeRequest(QStringLiteral("brackenfield"));
  vb::ScreenshotSession::settle();
  written &= session.write(&help, QStringLiteral("HelpWindow-vendor"));
  return written;
}

bool shootInternetAccess(vb::ScreenshotSession& session) {
  vb::SenderImageSettings panel(&session.window->model().reading());
  // Only the width is meant to last. The height of 200 is provisional, until the shown panel can
  // report the height its contents need.
  panel.resize(560, 200);
  panel.show();
  vb::ScreenshotSession::settle();
  panel.resize(panel.width(), panel.sizeHint().height());
  vb::ScreenshotSession::settle();
  bool written = session.write(&panel, QStringLiteral("SenderImageSettings"));
  // The choice of own settings comes before the tick, and the settle after both lets the panel
  // adapt before it is measured again.
  panel.findChild<QRadioButton*>(QStringLiteral("ownSettings"))->setChecked(true);
  panel.findChild<QCheckBox*>(QStringLiteral("gravatar"))->setChecked(true);
  vb::ScreenshotSession::settle();
  // heightForWidth() gives a negative number when the layout's height does not depend on its
  // width; the size hint is used then. Otherwise the height is the one needed at the current
  // width, wrapped lines included.
  panel.resize(panel.width(), panel.heightForWidth(panel.width()) > 0 ? panel.heightForWidth(panel.width())
                                                                      : panel.sizeHint().height());
  vb::ScreenshotSession::settle();
  written &= session.write(&panel, QStringLiteral("SenderImageSettings-own"));
  return written;
}

const bool registered = vb::registerScreenshotScene("Help", shootHelp);
// A second scene from the same file, registered under its own name, separately from the help
// window.
const bool registeredPanel = vb::registerScreenshotScene("InternetAccessPanel", shootInternetAccess);

}  // namespace
