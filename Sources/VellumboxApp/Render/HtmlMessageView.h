#pragma once
// The reading pane's HTML body, drawn by the web engine and kept off the network and away
// from scripts: an off-the-record profile of its own with JavaScript off, the message's
// connection hints removed and its links held back, a fixed wrapper whose content policy
// admits inline styles, data: pictures and fonts and the message's own inline pictures
// ("vb-inline:" + row id + "/" + Content-ID), a request filter that lets through only those
// and, when the user allowed remote content, https pictures, style sheets and fonts, and
// every navigation decided by the link policy (PaneNavigation). A link the policy lets out
// goes to the desktop (http, https, mailto) without a shell. A link's context menu copies
// the destination the message wrote and opens the link only where a click would.
//
// This header keeps Qt WebEngine out of those who include it.
#include <QUrl>
#include <functional>
#include <string>
#include <vector>

#include "VellumboxApp/Views/Reading/MessageBodyView.h"

namespace vb::HtmlMessageView {

inline constexpr const char* inlineScheme = "vb-inline";
// The page itself is served from this scheme, so that a message of any size loads.
inline constexpr const char* pageScheme = "vellumbox-message";

// Must run before the QApplication is made (the engine fixes its schemes then). The
// Markdown page view serves its page and holds back its links under the same schemes.
void registerSchemes();
// The body widget for the reading pane (the MessageBodyFactory of the program).
MessageBodyView* make(QWidget* parent);
// Starts the web engine once, on an empty page that is never shown, so that the first
// message the user opens does not wait for the engine to start; kept until the program quits.
void warmUp();

std::string contentSecurityPolicy(bool remoteContentEnabled);
struct Document {
  std::string page;
  std::vector<std::string> linkDestinations;  // by the number of a "vellumbox-link:<n>" link
};
// The page handed to the engine: the message's HTML cleaned, its "cid:" references pointed
// at the inline scheme and its links held back, inside the fixed wrapper.
Document document(const MessageBodyContent& content);

// Where a link the policy lets out of this body or a Markdown page goes; the desktop's
// handler unless replaced (tests).
void setLinkOpener(std::function<void(const QUrl&)> opener);

}  // namespace vb::HtmlMessageView
