#pragma once
// The formatted Markdown preview drawn by the web engine, locked down like the reading
// pane: its own off-the-record profile with JavaScript off, a request filter that lets
// nothing in from outside, the page's links held back and every navigation decided by the
// link policy (PaneNavigation). A jump to a place in the page scrolls there; a web or mail
// link opens only while links may open. The page draws no background of its own: the
// preview's shows through.
//
// This header keeps Qt WebEngine out of those who include it.
#include "VellumboxApp/Views/Previews/MarkdownPageView.h"

namespace vb::MarkdownWebView {

// The Markdown page view of the program (its MarkdownPageFactory). Needs the schemes of
// HtmlMessageView::registerSchemes.
MarkdownPageView* make(QWidget* parent);

}  // namespace vb::MarkdownWebView
