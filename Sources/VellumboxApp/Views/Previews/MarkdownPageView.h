#pragma once
// A formatted Markdown page as the preview sees it: a widget that shows one page (made by
// the model, with its own content policy) and lets its links out only as the archive's link
// setting says. The web engine that draws it lives in Render/; the program installs its
// factory at start, so the shell and its tests build and run without the engine (the
// preview then draws the page with Qt's own rich text).
#include <QWidget>
#include <functional>
#include <string>

namespace vb {

class MarkdownPageView : public QWidget {
 public:
  using QWidget::QWidget;
  // Loads the page only when its text differs from the one shown, so the scroll position
  // survives the same page handed again; the link setting applies at once.
  virtual void showPage(const std::string& page, bool opensLinks) = 0;
};

using MarkdownPageFactory = std::function<MarkdownPageView*(QWidget* parent)>;
// Installed once, before the first window opens.
void setMarkdownPageFactory(MarkdownPageFactory factory);
const MarkdownPageFactory& markdownPageFactory();

}  // namespace vb
