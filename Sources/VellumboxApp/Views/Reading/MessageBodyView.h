#pragma once
// The HTML body of the reading pane as the pane sees it: a widget that shows one message's
// HTML under the content policy in force and tells the pane how tall the page is, where an
// anchor lies and which link it did not open. The web engine that draws it lives in Render/;
// the program installs its factory at start, so the shell and its tests build and run
// without the engine (the pane then shows the plain text).
#include <QWidget>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "VellumboxApp/Model/MessageDetail.h"
#include "VellumboxApp/Support/Localisation.h"

namespace vb {

// The pane's own items in the context menu of a link in the body; the web engine's other
// items keep the engine's titles.
inline constexpr const char* openLinkTitle = VB_TRANSLATE("Vellumbox", "Open Link");
inline constexpr const char* copyLinkTitle = VB_TRANSLATE("Vellumbox", "Copy Link");
// What the body says in place of a page the engine could not draw (its renderer ended).
inline constexpr const char* bodyNotDrawnText =
    VB_TRANSLATE("Vellumbox",
                 "The formatted text of this message could not be drawn: the web engine stopped while drawing it. "
                 "Save Message in the toolbar keeps the whole message as an .eml file, whose source any text editor "
                 "shows. Selecting the message again tries to draw it once more.");

// The page and its pictures are shared with the message they came from, never copied: a body
// of tens of megabytes is handed over on the window's thread at no cost, and the same body
// handed again is known by its address.
struct MessageBodyContent {
  std::shared_ptr<const std::string> html;
  std::shared_ptr<const std::map<std::string, InlineImage>> inlineImages;
  std::int64_t messageID = 0;
  bool remoteContentEnabled = false;
  bool openLinksEnabled = false;
  // The text size of a message that sets none itself, in points.
  double fontPointSize = 13;
};

class MessageBodyView : public QWidget {
 public:
  using QWidget::QWidget;
  // Loads the page only when its text changed; the link setting applies at once. The same
  // body again costs nothing; another body is made into a page off the window's thread.
  virtual void showMessage(const MessageBodyContent& content) = 0;

  // The height of the laid-out page in pixels, each time it settles anew.
  std::function<void(int height)> onHeight;
  // A jump to an anchor of the page: its distance from the top of the page.
  std::function<void(int top)> onAnchor;
};

using MessageBodyFactory = std::function<MessageBodyView*(QWidget* parent)>;
// Installed once, before the first window opens.
void setMessageBodyFactory(MessageBodyFactory factory);
const MessageBodyFactory& messageBodyFactory();
// With a factory installed, makes `window` compose its contents with OpenGL from its first
// showing, as the web engine's views need: a window switched over later, when its first
// HTML message is shown, is made anew, and a window manager then places it afresh. Called
// before the window is first shown.
void prepareWindowForMessageBodies(QWidget* window);

}  // namespace vb
