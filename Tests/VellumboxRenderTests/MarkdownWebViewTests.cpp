// The formatted Markdown preview in the real web engine: the page made from a Markdown file,
// its links held back and decided by the link policy, its own places reached by scrolling.
#include <gtest/gtest.h>

#include <QMenu>
#include <QMimeData>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <memory>
#include <string>
#include <vector>

#include "MailFormats/Preview/MarkdownHTML.h"
#include "VellumboxApp/Render/HtmlMessageView.h"
#include "VellumboxApp/Render/MarkdownWebView.h"
#include "VellumboxRenderTests/WebViewTesting.h"

namespace vb {
namespace {

using webtesting::spinUntil;

class MarkdownWebViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    HtmlMessageView::setLinkOpener([this](const QUrl& url) { opened.push_back(url.toEncoded().toStdString()); });
    view.reset(MarkdownWebView::make(nullptr));
    view->resize(600, 400);
    web = view->findChild<QWebEngineView*>();
    ASSERT_TRUE(web);
    QObject::connect(web->page(), &QWebEnginePage::loadStarted, web->page(), [this] { ++loads; });
    view->show();
  }
  void TearDown() override { HtmlMessageView::setLinkOpener({}); }

  // Shows the page made from `markdown` and waits until it is there.
  void show(const std::string& markdown, bool opensLinks) {
    const std::optional<std::string> page = MarkdownHTML::page(markdown);
    ASSERT_TRUE(page);
    view->showPage(*page, opensLinks);
    ASSERT_TRUE(spinUntil([&] {
      return evaluate(QStringLiteral("document.readyState === 'complete' && document.getElementById('top') !== null"))
          .toBool();
    }));
  }
  QVariant evaluate(const QString& script) { return webtesting::evaluate(web->page(), script); }
  static QString linkTitled(const char* text) {
    return QStringLiteral("Array.from(document.querySelectorAll('a')).find(function (a) {"
                          " return a.textContent === '%1'; })")
        .arg(QLatin1String(text));
  }

  std::unique_ptr<MarkdownPageView> view;
  QWebEngineView* web = nullptr;
  int loads = 0;
  std::vector<std::string> opened;
};

const std::string document = "# Top\n\n[to the end](#the-end) · [report](https://example.org/Report%20Q1) · "
                             "[write](mailto:office@example.org)\n\n" +
                             [] {
                               std::string filler;
                               for (int i = 0; i < 200; ++i) filler += "Paragraph " + std::to_string(i) + ".\n\n";
                               return filler;
                             }() +
                             "## The End\n\nLast words.\n";

// An in-page link moves the page to its heading, and the page shown stays the same one.
TEST_F(MarkdownWebViewTest, AnInPageLinkScrollsToItsHeading) {
  show(document, false);
  EXPECT_EQ(web->page()->scrollPosition().y(), 0);
  webtesting::clickOn(web, linkTitled("to the end"));
  ASSERT_TRUE(spinUntil([&] { return web->page()->scrollPosition().y() > 1000; }, 10000));
  EXPECT_TRUE(evaluate(QStringLiteral("document.getElementById('the-end') !== null")).toBool());
  EXPECT_EQ(loads, 1);
  EXPECT_TRUE(opened.empty());
}

// Web and mail links leave the application only while links may open.
TEST_F(MarkdownWebViewTest, WebLinksOpenOnlyWhenLinksMayOpen) {
  for (const bool opensLinks : {false, true}) {
    SCOPED_TRACE(opensLinks);
    opened.clear();
    show(document + (opensLinks ? "\nLinks open.\n" : ""), opensLinks);
    webtesting::clickOn(web, linkTitled("report"));
    webtesting::clickOn(web, linkTitled("write"));
    if (opensLinks) {
      ASSERT_TRUE(spinUntil([&] { return opened.size() == 2; }, 10000));
      EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/Report%20Q1", "mailto:office@example.org"}));
    } else {
      EXPECT_FALSE(spinUntil([&] { return !opened.empty(); }, 1500));
    }
    EXPECT_EQ(web->page()->scrollPosition().y(), 0) << "a link moved the page";
  }
}

// "Copy Link" copies the destination the file wrote, not the held-back form the page holds;
// "Open Link" is offered only while links may open.
TEST_F(MarkdownWebViewTest, CopyLinkCopiesTheWrittenDestination) {
  for (const bool opensLinks : {false, true}) {
    SCOPED_TRACE(opensLinks);
    show(document + (opensLinks ? "\nLinks open.\n" : ""), opensLinks);
    webtesting::clickOn(web, linkTitled("report"), Qt::RightButton);
    QMenu* menu = webtesting::shownMenu(view.get());
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->findChild<QAction*>(QStringLiteral("openLink")) != nullptr, opensLinks);
    const QMimeData* copied = webtesting::copiedBy(menu->findChild<QAction*>(QStringLiteral("copyLink")));
    ASSERT_TRUE(copied);
    EXPECT_EQ(copied->text().toStdString(), "https://example.org/Report%20Q1");
    ASSERT_EQ(copied->urls().size(), 1);
    EXPECT_EQ(copied->urls().front().toEncoded().toStdString(), "https://example.org/Report%20Q1");
    menu->close();
  }
  EXPECT_TRUE(opened.empty());
}

// The same page handed again keeps the page where the reader left it; another page loads.
TEST_F(MarkdownWebViewTest, TheSamePageAgainIsNotReloaded) {
  show(document, false);
  evaluate(QStringLiteral("window.scrollTo(0, 800); 1"));
  ASSERT_TRUE(spinUntil([&] { return web->page()->scrollPosition().y() > 0; }));
  view->showPage(*MarkdownHTML::page(document), true);
  QTest::qWait(300);
  EXPECT_EQ(loads, 1);
  EXPECT_GT(web->page()->scrollPosition().y(), 0);
  show("# Top\n\nAnother file.\n", false);
  EXPECT_EQ(loads, 2);
}

}  // namespace
}  // namespace vb
