// The reading pane's HTML body in the real web engine, against an HTTPS server on the
// loopback interface (its certificate made here with openssl and accepted for that server
// only): with remote content off nothing of a message reaches the server — pictures, style
// sheets, fonts, CSS pictures, srcset, prefetch, frames, refresh, form posts and clicked
// links; with it on, pictures and style sheets load and still nothing else does. Inline
// pictures come from the message; a hostile message runs nothing; a link's context menu
// keeps to the link policy.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QClipboard>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTest>
#include <QWebEngineCertificateError>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>
#include <functional>
#include <memory>
#include <set>
#include <signal.h>

#include "Foundation/FileIO.h"
#include "Support/RunCommand.h"
#include "Support/ScratchFolder.h"
#include "VellumboxApp/Model/BackgroundWork.h"
#include "VellumboxApp/Render/HtmlMessageView.h"
#include "VellumboxRenderTests/WebViewTesting.h"

namespace vb {
namespace {

using webtesting::copiedBy;
using webtesting::spinUntil;

QByteArray pngOfSize(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::red);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

// Answers every request and remembers the path of each one.
class ProbeServer {
 public:
  ProbeServer() {
    const std::string key = folder_.file("key.pem").string();
    const std::string certificate = folder_.file("certificate.pem").string();
    const int status = testing::runCommand("openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1"
                                           " -addext subjectAltName=IP:127.0.0.1 -keyout '" + key + "' -out '" +
                                           certificate + "' 2>/dev/null");
    EXPECT_EQ(status, 0) << "openssl could not make the test certificate";
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificate(QSslCertificate(QByteArray::fromStdString(fileio::readFile(certificate))));
    configuration.setPrivateKey(QSslKey(QByteArray::fromStdString(fileio::readFile(key)), QSsl::Rsa));
    server_.setSslConfiguration(configuration);
    QObject::connect(&server_, &QSslServer::pendingConnectionAvailable, &server_, [this] {
      while (QTcpSocket* socket = server_.nextPendingConnection()) serve(socket);
    });
    EXPECT_TRUE(server_.listen(QHostAddress::LocalHost, 0));
  }

  QString origin() const { return QStringLiteral("https://127.0.0.1:%1").arg(server_.serverPort()); }
  quint16 port() const { return server_.serverPort(); }
  const std::multiset<std::string>& requests() const { return requests_; }
  bool saw(const std::string& path) const { return requests_.count(path) > 0; }

 private:
  void serve(QTcpSocket* socket) {
    auto received = std::make_shared<QByteArray>();
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, received] {
      received->append(socket->readAll());
      if (!received->contains("\r\n\r\n")) return;
      const QList<QByteArray> requestLine = received->left(received->indexOf("\r\n")).split(' ');
      const QByteArray path = requestLine.value(1);
      requests_.insert(path.toStdString());
      QByteArray type = "text/plain";
      QByteArray body = "ok";
      if (path.endsWith(".png")) {
        type = "image/png";
        body = pngOfSize(30, 10);
      } else if (path.endsWith(".css")) {
        type = "text/css";
        body = "p { color: green; }";
      }
      socket->write("HTTP/1.1 200 OK\r\nContent-Type: " + type + "\r\nContent-Length: " + QByteArray::number(body.size()) +
                    "\r\nAccess-Control-Allow-Origin: *\r\nConnection: close\r\n\r\n" + body);
      socket->disconnectFromHost();
    });
    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
  }

  testing::ScratchFolder folder_{"probe-server"};
  QSslServer server_;
  std::multiset<std::string> requests_;
};

class HtmlMessageViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    HtmlMessageView::setLinkOpener([this](const QUrl& url) { opened.push_back(url.toString().toStdString()); });
    body.reset(HtmlMessageView::make(nullptr));
    body->resize(700, 480);
    body->onHeight = [this](int height) { heights.push_back(height); };
    page = body->findChild<QWebEngineView*>()->page();
    // The probe's own certificate, and only for the probe.
    QObject::connect(page, &QWebEnginePage::certificateError, page, [this](const QWebEngineCertificateError& error) {
      QWebEngineCertificateError answer = error;
      if (error.url().host() == QLatin1String("127.0.0.1") && error.url().port() == server.port())
        answer.acceptCertificate();
      else
        answer.rejectCertificate();
    });
    body->show();
  }

  void TearDown() override { HtmlMessageView::setLinkOpener({}); }

  // Shows the message and waits until its page is laid out.
  void show(const std::string& html, bool remote, bool links = true, std::map<std::string, InlineImage> images = {},
            std::int64_t id = 7) {
    const std::size_t before = heights.size();
    body->showMessage(MessageBodyContent{std::make_shared<const std::string>(html),
                                         std::make_shared<const std::map<std::string, InlineImage>>(std::move(images)), id,
                                         remote, links});
    ASSERT_TRUE(spinUntil([&] { return heights.size() > before; })) << "the page was not laid out";
  }

  QVariant evaluate(const QString& script) { return webtesting::evaluate(page, script); }

  // The body in a scrolling pane, as the reading pane holds it. The fixture owns the body:
  // it leaves the pane before the pane goes.
  struct InPane {
    QScrollArea pane;
    MessageBodyView* body = nullptr;
    ~InPane() { body->setParent(nullptr); }
  };
  std::unique_ptr<InPane> shownInPane() {
    auto held = std::make_unique<InPane>();
    held->body = body.get();
    held->pane.resize(700, 300);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    body->setParent(content);
    column->addWidget(body.get());
    held->pane.setWidget(content);
    held->pane.setWidgetResizable(true);
    held->pane.show();
    return held;
  }

  // A click of the mouse in the middle of the element, as a reader makes it.
  void click(const char* id, Qt::MouseButton button = Qt::LeftButton) {
    webtesting::clickOn(body->findChild<QWebEngineView*>(),
                        QStringLiteral("document.getElementById('%1')").arg(QLatin1String(id)), button);
  }

  // The body's own menu after a right click on the element, or none within a few seconds.
  QMenu* menuOn(const char* id) {
    click(id, Qt::RightButton);
    return webtesting::shownMenu(body.get());
  }

  // Requests reach the server in order per connection only; a picture loaded with remote
  // content on, after everything else was tried, is the sign that anything earlier had its
  // chance to arrive.
  void waitForSentinel() {
    show("<p>sentinel</p><img src=\"" + server.origin().toStdString() + "/sentinel.png\">", true);
    ASSERT_TRUE(spinUntil([&] { return server.saw("/sentinel.png"); }));
  }

  std::string hostileAndRemote() const {
    const std::string o = server.origin().toStdString();
    return "<link rel=\"stylesheet\" href=\"" + o + "/link.css\">"
           "<link rel=\"prefetch\" href=\"" + o + "/prefetch\">"
           "<style>@font-face { font-family: Probe; src: url(" + o + "/font.woff); }"
           " p { font-family: Probe; background: url(" + o + "/background.png); }"
           " @import url(" + o + "/import.css);</style>"
           "<meta http-equiv=\"refresh\" content=\"0; url=" + o + "/refresh\">"
           "<p>Hello</p><img src=\"" + o + "/picture.png\"><img srcset=\"" + o + "/srcset.png 2x\">"
           "<iframe src=\"" + o + "/frame\"></iframe>"
           "<form id=\"form\" method=\"post\" action=\"" + o + "/post\"><input name=\"a\" value=\"b\"></form>"
           "<a id=\"link\" href=\"" + o + "/click\">click</a>";
  }

  ProbeServer server;
  std::unique_ptr<MessageBodyView> body;
  QWebEnginePage* page = nullptr;
  std::vector<int> heights;
  std::vector<std::string> opened;
};

TEST_F(HtmlMessageViewTest, RemoteContentOffReachesNothing) {
  show(hostileAndRemote(), false);
  evaluate(QStringLiteral("document.getElementById('form').submit(); 1"));
  click("link");
  ASSERT_TRUE(spinUntil([&] { return !opened.empty(); }));
  // The clicked link went to the desktop, as the message wrote it, not to the page.
  EXPECT_EQ(opened, std::vector<std::string>{server.origin().toStdString() + "/click"});
  waitForSentinel();
  EXPECT_EQ(server.requests(), std::multiset<std::string>{"/sentinel.png"});
}

TEST_F(HtmlMessageViewTest, RemoteContentOnLoadsPicturesAndStylesOnly) {
  show(hostileAndRemote(), true, false);
  ASSERT_TRUE(spinUntil([&] { return server.saw("/picture.png") && server.saw("/link.css"); }));
  evaluate(QStringLiteral("document.getElementById('form').submit(); 1"));
  // Links may not open: the click is refused without a word, and nothing is followed.
  click("link");
  EXPECT_FALSE(spinUntil([&] { return !opened.empty(); }, 1500));
  waitForSentinel();
  for (const char* never : {"/prefetch", "/refresh", "/frame", "/post", "/click"}) EXPECT_FALSE(server.saw(never)) << never;
  EXPECT_TRUE(opened.empty());
}

TEST_F(HtmlMessageViewTest, InlinePicturesComeFromTheMessage) {
  const std::string png = pngOfSize(20, 20).toStdString();
  std::map<std::string, InlineImage> images{{"Part1@Example", {png, "image/png"}}, {"with space", {png, "image/png"}}};
  show("<img id=\"plain\" src=\"cid:Part1@Example\"><img id=\"quoted\" src=\"cid:%22Part1@Example%22\">"
       "<img id=\"capital\" src=\"CID:Part1@Example\"><img id=\"space\" src=\"cid:with space\">"
       "<img id=\"other\" src=\"vb-inline:8/Part1@Example\">",
       false, false, images);
  const QString widths = QStringLiteral(
      "['plain','quoted','capital','space','other'].map(function (id) {"
      " return document.getElementById(id).naturalWidth; }).join(',')");
  ASSERT_TRUE(spinUntil([&] { return evaluate(widths).toString().startsWith(QStringLiteral("20,20")); }));
  // A prefix in capitals stays as written, and another message's pictures are not served.
  EXPECT_EQ(evaluate(widths).toString(), QStringLiteral("20,20,0,20,0"));
}

// A refresh of the pane hands the body again: by the same address it is not read at all, as
// an equal copy (the message read again) it is compared off the window's thread and the page
// shown stays; another body or policy loads.
TEST_F(HtmlMessageViewTest, TheSameBodyAgainIsNotLoadedAgain) {
  show("<p id=\"text\">Once</p>", false);
  int loads = 0;
  QObject::connect(page, &QWebEnginePage::loadStarted, page, [&] { ++loads; });
  const auto html = std::make_shared<const std::string>("<p>Kept</p>");
  const auto images = std::make_shared<const std::map<std::string, InlineImage>>();
  body->showMessage(MessageBodyContent{html, images, 7, false, true});
  ASSERT_TRUE(spinUntil([&] { return loads == 1 && evaluate(QStringLiteral("document.body.innerText")) == "Kept"; }));
  body->showMessage(MessageBodyContent{html, images, 7, false, false});
  EXPECT_EQ(backgroundWorkOutstanding(), 0) << "the same body was made into a page again";
  body->showMessage(MessageBodyContent{std::make_shared<const std::string>(*html), images, 7, false, true});
  ASSERT_TRUE(spinUntil([&] { return backgroundWorkOutstanding() == 0; }));
  QTest::qWait(200);
  EXPECT_EQ(loads, 1) << "an equal body was loaded again";
  body->showMessage(MessageBodyContent{html, images, 7, true, true});
  EXPECT_TRUE(spinUntil([&] { return loads == 2; })) << "a changed policy did not load the page";
}

// A renderer that ends (here killed, as the system kills one for its memory) leaves no blank
// pane: a sentence says what to do, and the same body asked for again is drawn anew.
TEST_F(HtmlMessageViewTest, ARendererThatEndsIsSaidAndTheSameBodyIsDrawnAgain) {
  const auto html = std::make_shared<const std::string>("<p id=\"text\">Drawn</p>");
  const auto images = std::make_shared<const std::map<std::string, InlineImage>>();
  show(*html, false);
  body->showMessage(MessageBodyContent{html, images, 7, false, true});
  ASSERT_TRUE(spinUntil([&] { return evaluate(QStringLiteral("document.body.innerText")) == "Drawn"; }));
  auto* notice = body->findChild<QLabel*>(QStringLiteral("bodyNotDrawn"));
  ASSERT_TRUE(notice);
  EXPECT_FALSE(notice->isVisible());
  const qint64 renderer = page->renderProcessPid();
  ASSERT_GT(renderer, 0);
  ::kill(static_cast<pid_t>(renderer), SIGKILL);
  ASSERT_TRUE(spinUntil([&] { return notice->isVisible(); })) << "the pane said nothing";
  EXPECT_TRUE(notice->text().contains(QStringLiteral("Save Message"))) << notice->text().toStdString();
  EXPECT_FALSE(body->findChild<QWebEngineView*>()->isVisible());
  // Asked of the new renderer only once the page has loaded: the ended one answers nothing.
  bool loaded = false;
  QObject::connect(page, &QWebEnginePage::loadFinished, page, [&](bool ok) { loaded = ok; });
  body->showMessage(MessageBodyContent{html, images, 7, false, true});
  ASSERT_TRUE(spinUntil([&] { return loaded; })) << "the same body was not loaded again";
  EXPECT_FALSE(notice->isVisible());
  EXPECT_EQ(evaluate(QStringLiteral("document.body.innerText")), "Drawn");
}

TEST_F(HtmlMessageViewTest, HostileMessageRunsNothing) {
  show("<script>document.body.setAttribute('data-ran', 'script')</script>"
       "<img src=\"data:,broken\" onerror=\"document.body.setAttribute('data-ran', 'handler')\">"
       "<body onload=\"document.body.setAttribute('data-ran', 'onload')\">"
       "<a id=\"js\" href=\"javascript:document.body.setAttribute('data-ran', 'link')\">js</a>"
       "<iframe srcdoc=\"<script>parent.document.body.setAttribute('data-ran', 'frame')</script>\"></iframe>"
       "<svg><script>document.body.setAttribute('data-ran', 'svg')</script></svg>"
       "<a id=\"anchor\" href=\"#end\">down</a><p id=\"end\">end</p>",
       false, true);
  // A script address is no web link: it stays as written, and with scripts off a click on
  // it runs nothing, opens nothing and asks the pane for nothing.
  click("js");
  EXPECT_FALSE(spinUntil([&] { return !opened.empty(); }, 1500));
  EXPECT_TRUE(evaluate(QStringLiteral("document.body.getAttribute('data-ran')")).isNull());
  // The page stayed where it was; a jump inside it goes to the pane, which scrolls.
  EXPECT_EQ(evaluate(QStringLiteral("document.getElementById('end') !== null")).toBool(), true);
  std::vector<int> anchors;
  body->onAnchor = [&](int top) { anchors.push_back(top); };
  click("anchor");
  ASSERT_TRUE(spinUntil([&] { return !anchors.empty(); }, 10000));
  EXPECT_GT(anchors.front(), 0);
}

// A place named with a tab or a line feed is found all the same.
TEST_F(HtmlMessageViewTest, AnAnchorWithControlCharactersIsFound) {
  body->setFixedHeight(1600);  // the page does not scroll itself: the distance comes back
  std::vector<int> anchors;
  body->onAnchor = [&](int top) { anchors.push_back(top); };
  show("<a id=\"tab\" href=\"#a%09b\">tab</a> <a id=\"feed\" href=\"#c%0Ad\">feed</a>"
       "<div style=\"height:900px\"></div><p id=\"a&#9;b\">tab</p><p id=\"c&#10;d\">line feed</p>",
       false, true);
  for (const char* link : {"tab", "feed"}) {
    anchors.clear();
    click(link);
    ASSERT_TRUE(spinUntil([&] { return !anchors.empty(); }, 10000)) << link;
    EXPECT_GT(anchors.front(), 900) << link;
  }
  body->onAnchor = {};
}

TEST_F(HtmlMessageViewTest, VerticalWheelScrollsThePaneAroundThePage) {
  body->setFixedHeight(2000);
  const auto inPane = shownInPane();
  const QScrollArea& pane = inPane->pane;
  show("<p>" + std::string(200, 'x') + "</p>", false);
  QWidget* surface = body->findChild<QWebEngineView*>()->focusProxy();
  ASSERT_TRUE(surface);
  QWheelEvent down(QPointF(50, 50), surface->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -120), Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(surface, &down);
  EXPECT_GT(pane.verticalScrollBar()->value(), 0);
}

TEST_F(HtmlMessageViewTest, HeightFollowsTheContentBothWays) {
  // Sized as the reading pane sizes it: as tall as the page says.
  body->onHeight = [this](int height) {
    heights.push_back(height);
    body->setFixedHeight(height);
  };
  // The block lies outside the body's own box: measuring the body alone would cut it off.
  show("<p>short</p><div style=\"position:absolute; top:1500px; height:20px\">far down</div>", false);
  EXPECT_GE(heights.back(), 1520 + 12);
  // A short message after it is short again, and stays so once the view has followed it.
  show("<p>short</p>", false);
  QTest::qWait(600);
  EXPECT_LT(heights.back(), 200);
}

// A page taller than the engine can draw in one view asks for no taller a view than it can
// draw, and scrolls itself: a wheel turned over it moves the page, not the pane around it.
TEST_F(HtmlMessageViewTest, APageTallerThanCanBeDrawnScrollsItself) {
  body->onHeight = [this](int height) {
    heights.push_back(height);
    body->setFixedHeight(height);
  };
  const auto inPane = shownInPane();
  const QScrollArea& pane = inPane->pane;
  show("<div style=\"height:100000px\">tall</div>", false);
  EXPECT_LE(heights.back(), 8192);
  EXPECT_GT(heights.back(), 4000);
  ASSERT_TRUE(spinUntil([&] { return page->contentsSize().height() > 90000; }));
  QWidget* surface = body->findChild<QWebEngineView*>()->focusProxy();
  ASSERT_TRUE(surface);
  QWheelEvent down(QPointF(50, 50), surface->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -120), Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(surface, &down);
  EXPECT_TRUE(spinUntil([&] { return page->scrollPosition().y() > 0; }));
  EXPECT_EQ(pane.verticalScrollBar()->value(), 0);
}

// A right click on a link offers "Copy Link", which copies the destination the message
// wrote, and "Open Link" only while links may open; nothing that opens a window, downloads
// or navigates the page. A selection gets the engine's Copy; anywhere else the pane's own
// menu opens.
TEST_F(HtmlMessageViewTest, ContextMenuOfALinkKeepsToTheLinkPolicy) {
  const std::string written = "https://example.org/a b?q=1";
  const std::string html = "<p><a id=\"link\" href=\"" + written + "\">the offer</a></p>"
                           "<p id=\"words\">plain words</p><p id=\"other\">more words</p>";
  // The body inside a page whose menu is the message's, as in the reading pane.
  QWidget pane;
  pane.setContextMenuPolicy(Qt::CustomContextMenu);
  int paneMenus = 0;
  QObject::connect(&pane, &QWidget::customContextMenuRequested, [&paneMenus] { ++paneMenus; });
  body->setParent(&pane);
  const struct GiveBack {
    MessageBodyView* body;
    ~GiveBack() { body->setParent(nullptr); }
  } giveBack{body.get()};
  new QVBoxLayout(&pane);
  pane.layout()->addWidget(body.get());
  pane.resize(700, 480);
  pane.show();
  const auto titles = [](QMenu* menu) {
    QStringList names;
    for (QAction* item : menu->actions()) names << (item->isSeparator() ? QStringLiteral("|") : item->text());
    return names.join(QLatin1Char(','));
  };
  const QList<QWebEnginePage::WebAction> neverOffered = {
      QWebEnginePage::OpenLinkInThisWindow, QWebEnginePage::OpenLinkInNewWindow, QWebEnginePage::OpenLinkInNewTab,
      QWebEnginePage::CopyLinkToClipboard,  QWebEnginePage::DownloadLinkToDisk,  QWebEnginePage::Back,
      QWebEnginePage::Forward,              QWebEnginePage::Reload,              QWebEnginePage::SavePage,
      QWebEnginePage::ViewSource,           QWebEnginePage::InspectElement};

  for (const bool links : {false, true}) {
    show(html + (links ? "<p>links open</p>" : ""), false, links);
    QMenu* menu = menuOn("link");
    ASSERT_TRUE(menu) << "no menu on the link, links " << links;
    const QList<QAction*> items = menu->actions();
    ASSERT_FALSE(items.isEmpty());
    EXPECT_FALSE(items.front()->isSeparator()) << titles(menu).toStdString();
    EXPECT_FALSE(items.back()->isSeparator()) << titles(menu).toStdString();
    for (int i = 1; i < items.size(); ++i)
      EXPECT_FALSE(items[i]->isSeparator() && items[i - 1]->isSeparator()) << titles(menu).toStdString();
    for (const QWebEnginePage::WebAction left : neverOffered) EXPECT_FALSE(items.contains(page->action(left))) << left;
    auto* open = menu->findChild<QAction*>(QStringLiteral("openLink"));
    EXPECT_EQ(open != nullptr && items.contains(open), links) << titles(menu).toStdString();
    auto* copy = menu->findChild<QAction*>(QStringLiteral("copyLink"));
    ASSERT_TRUE(copy && items.contains(copy)) << titles(menu).toStdString();
    EXPECT_EQ(copy->text(), QStringLiteral("Copy Link"));
    const QMimeData* copied = copiedBy(copy);
    ASSERT_TRUE(copied);
    EXPECT_EQ(copied->text().toStdString(), written);
    ASSERT_EQ(copied->urls().size(), 1);
    EXPECT_EQ(copied->urls().front().toEncoded().toStdString(), "https://example.org/a%20b?q=1");
    if (open) {
      open->trigger();
      ASSERT_EQ(opened.size(), 1u);
      EXPECT_EQ(QUrl(QString::fromStdString(opened.front())), QUrl(QStringLiteral("https://example.org/a%20b?q=1")));
    }
    menu->close();
  }
  EXPECT_EQ(paneMenus, 0);

  evaluate(QStringLiteral("window.getSelection().selectAllChildren(document.getElementById('words'))"));
  QMenu* selection = menuOn("words");
  ASSERT_TRUE(selection);
  EXPECT_TRUE(selection->actions().contains(page->action(QWebEnginePage::Copy))) << titles(selection).toStdString();
  EXPECT_FALSE(selection->findChild<QAction*>(QStringLiteral("copyLink")));
  for (const QWebEnginePage::WebAction left : neverOffered)
    EXPECT_FALSE(selection->actions().contains(page->action(left))) << left;
  selection->close();

  evaluate(QStringLiteral("window.getSelection().removeAllRanges()"));
  click("other", Qt::RightButton);
  EXPECT_TRUE(spinUntil([&] { return paneMenus == 1; }, 5000));
  for (QMenu* menu : body->findChildren<QMenu*>(QStringLiteral("bodyMenu"))) EXPECT_FALSE(menu->isVisible());

  // A link the page keeps as written is copied as written, escapes and all.
  for (const std::string kept : {"mailto:a@b.example?subject=Hello%20there", "tel:+41%2044%20000"}) {
    show("<p><a id=\"kept\" href=\"" + kept + "\">write</a></p>", false, false);
    QMenu* menu = menuOn("kept");
    ASSERT_TRUE(menu) << kept;
    const QMimeData* copied = copiedBy(menu->findChild<QAction*>(QStringLiteral("copyLink")));
    ASSERT_TRUE(copied) << kept;
    EXPECT_EQ(copied->text().toStdString(), kept);
    menu->close();
  }
}

TEST(HtmlMessageDocument, WrapsTheMessageUnderThePolicyInForce) {
  const auto images = std::make_shared<const std::map<std::string, InlineImage>>(
      std::map<std::string, InlineImage>{{"a", {"x", "image/png"}}});
  const HtmlMessageView::Document off = HtmlMessageView::document(
      {std::make_shared<const std::string>("<a href=\"https://example.org/x\">x</a><img src=\"cid:a\">"), images, 42,
       false, false});
  EXPECT_NE(off.page.find("content=\"default-src 'none'; img-src data: vb-inline:; style-src 'unsafe-inline'; "
                          "font-src data:; form-action 'none';\""),
            std::string::npos);
  EXPECT_NE(off.page.find("src=\"vb-inline:42/a\""), std::string::npos);
  EXPECT_EQ(off.page.find("https://example.org"), std::string::npos);
  EXPECT_EQ(off.linkDestinations, std::vector<std::string>{"https://example.org/x"});
  const HtmlMessageView::Document on = HtmlMessageView::document({std::make_shared<const std::string>("<p>x</p>"), nullptr, 1, true, false});
  EXPECT_NE(on.page.find("img-src data: https: vb-inline:; style-src 'unsafe-inline' https:; font-src data: https:;"),
            std::string::npos);
}

}  // namespace
}  // namespace vb
