#include "VellumboxApp/Render/HtmlMessageView.h"

#include <QAbstractScrollArea>
#include <QChildEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>
#include <QWebEngineView>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <mutex>

#include "MailCore/HeldBackLinks.h"
#include "MailCore/RemoteContent.h"
#include "MailCore/URLParts.h"
#include "VellumboxApp/Model/BackgroundWork.h"
#include "VellumboxApp/Render/ArchivedContentView.h"
#include "VellumboxApp/Render/PageScripts.h"
#include "VellumboxApp/Support/BootTiming.h"

namespace vb::HtmlMessageView {

namespace {

using namespace archivedcontent;

// Added to the measured page, and the change that counts.
constexpr double heightSlack = 12;
constexpr double heightTolerance = 2;
// The engine draws the view into one texture of the view's size: past the largest a
// graphics driver makes (8,192 pixels on the smallest in use) the drawing fails and takes
// the program with it. A page taller than that scrolls inside a view of that height.
constexpr double tallestDrawnPixels = 8192;
// The second measurement catches pictures and fonts that arrived after the load.
constexpr int secondMeasurementMs = 250;

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
  if (from.empty()) return;
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

const char* const styleSheet = R"(:root { color-scheme: light; }
html, body { background: #ffffff; color: #1c1c1e; }
body { font: 14px -apple-system, "SF Pro Text", "Helvetica Neue", "Noto Sans", "DejaVu Sans", sans-serif; margin: 0; padding: 16px 22px; line-height: 1.45; word-wrap: break-word; overflow-wrap: anywhere; }
img { max-width: 100%; height: auto; }
table { max-width: 100%; }
/* Quoted replies bring their own 40 px indent; a thread of them would end as a narrow column. */
blockquote { border-left: 3px solid #c7c7cc; margin: 6px 0 6px 6px !important; padding-left: 12px !important; color: #6c6c70; }
blockquote blockquote blockquote blockquote { margin-left: 0 !important; padding-left: 8px !important; }
a { text-decoration: underline; color: #0b62c4; }
pre { white-space: pre-wrap; })";

// The inline pictures of the page being shown, by row id, "/" and Content-ID; replaced
// whole for every page, so a late request for the previous message finds nothing.
class InlineImageHandler final : public QWebEngineUrlSchemeHandler {
 public:
  using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;

  void setImages(std::int64_t messageID, std::shared_ptr<const std::map<std::string, InlineImage>> images) {
    const std::lock_guard<std::mutex> guard(lock_);
    prefix_ = std::to_string(messageID) + "/";
    images_ = std::move(images);
  }

  void requestStarted(QWebEngineUrlRequestJob* job) override {
    const QByteArray address = job->requestUrl().toEncoded();
    const std::size_t prefix = std::string_view(inlineScheme).size() + 1;
    const std::string key = address.size() > static_cast<qsizetype>(prefix)
                                ? url::percentDecoded(std::string_view(address.constData() + prefix,
                                                                       static_cast<std::size_t>(address.size()) - prefix))
                                      .value_or(std::string())
                                : std::string();
    std::shared_ptr<const std::map<std::string, InlineImage>> images;
    std::string shownPrefix;
    {
      const std::lock_guard<std::mutex> guard(lock_);
      images = images_;
      shownPrefix = prefix_;
    }
    const InlineImage* image = nullptr;
    if (images && key.starts_with(shownPrefix))
      if (const auto found = images->find(key.substr(shownPrefix.size())); found != images->end()) image = &found->second;
    if (!image) return job->fail(QWebEngineUrlRequestJob::UrlNotFound);
    job->reply(QByteArray::fromStdString(image->mimeType),
               new SharedBytes(images, image->data.data(), image->data.size(), job));
  }

 private:
  std::mutex lock_;
  std::string prefix_;
  std::shared_ptr<const std::map<std::string, InlineImage>> images_;
};

class WebMessageBodyView final : public MessageBodyView {
 public:
  explicit WebMessageBodyView(QWidget* parent) : MessageBodyView(parent) {
    static bool firstMade = false;
    if (!std::exchange(firstMade, true)) BootTiming::mark("reading pane web view created");
    setObjectName(QStringLiteral("HTMLMessageView"));
    const LockedDownProfile made = makeLockedDownProfile(this);
    profile_ = made.profile;
    pages_ = made.pages;
    filter_ = made.filter;
    images_ = new InlineImageHandler(profile_);
    profile_->installUrlSchemeHandler(QByteArray(inlineScheme), images_);

    view_ = new ArchivedContentWebView(/*forwardsPlainMenu=*/true, this);
    page_ = new ArchivedContentPage(profile_, view_);
    page_->setBackgroundColor(Qt::white);
    view_->setPage(page_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    // In the page's place when the engine could not draw it.
    failed_ = new QLabel(this);
    failed_->setObjectName(QStringLiteral("bodyNotDrawn"));
    failed_->setWordWrap(true);
    failed_->setTextFormat(Qt::PlainText);
    failed_->setContentsMargins(22, 16, 22, 16);
    failed_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    failed_->hide();
    layout->addWidget(failed_);
    // A renderer that ends (killed for its memory, or stopped by a fatal error while laying
    // out a huge page) leaves the page blank: the pane says so, and the body is loaded anew
    // when it is asked for again.
    connect(page_, &QWebEnginePage::renderProcessTerminated, this,
            [this](QWebEnginePage::RenderProcessTerminationStatus status, int) {
              if (status == QWebEnginePage::NormalTerminationStatus) return;
              notDrawn();
            });
    // The engine draws into a child it makes itself: its wheel events are watched there.
    view_->installEventFilter(this);
    for (QWidget* child : view_->findChildren<QWidget*>()) child->installEventFilter(this);

    page_->revealAnchor = [this](const std::string& name) { reveal(name); };
    // A link to a place in the page moves within it without asking: the pane scrolls there.
    connect(page_, &QWebEnginePage::urlChanged, this, [this](const QUrl& url) {
      if (url.hasFragment() && url.adjusted(QUrl::RemoveFragment) == page_->address)
        reveal(url.fragment(QUrl::FullyDecoded).toStdString());
    });
    connect(page_, &QWebEnginePage::loadFinished, this, [this](bool) {
      const QUrl loaded = page_->address;
      BootTiming::painted();
      BootTiming::reportTotals();
      page_->runJavaScript(qText(pagescripts::impossibleWidthsScript() + "(document.body)"),
                           QWebEngineScript::ApplicationWorld, [self = QPointer(this)](const QVariant&) {
                             if (self) self->measure();
                           });
      QTimer::singleShot(secondMeasurementMs, this, [this, loaded] {
        if (page_->address == loaded) measure();
      });
    });
  }

  // The page is as tall as its content and scrolls with the pane: a vertical gesture goes to
  // the pane, a sideways one (a wide table) stays with the page, decided at its start. A page
  // taller than the tallest view scrolls itself first, the pane once the page is at its end.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == view_ && event->type() == QEvent::ChildAdded) {
      if (auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child())) child->installEventFilter(this);
      return false;
    }
    if (event->type() != QEvent::Wheel) return false;
    QAbstractScrollArea* pane = nullptr;
    for (QWidget* above = parentWidget(); above && !pane; above = above->parentWidget())
      pane = qobject_cast<QAbstractScrollArea*>(above);
    if (!pane) return false;
    auto* wheel = static_cast<QWheelEvent*>(event);
    const QPoint delta = wheel->pixelDelta().isNull() ? wheel->angleDelta() : wheel->pixelDelta();
    if (wheel->phase() == Qt::ScrollBegin || wheel->phase() == Qt::NoScrollPhase)
      sideways_ = std::abs(delta.x()) > std::abs(delta.y());
    if (sideways_) return false;
    if (scrollsItself() && pageCanScroll(delta.y())) return false;
    QWheelEvent forwarded(pane->viewport()->mapFromGlobal(wheel->globalPosition()), wheel->globalPosition(),
                          wheel->pixelDelta(), wheel->angleDelta(), wheel->buttons(), wheel->modifiers(), wheel->phase(),
                          wheel->inverted(), wheel->source());
    QCoreApplication::sendEvent(pane->viewport(), &forwarded);
    return true;
  }

  ~WebMessageBodyView() override {
    delete view_;  // the page goes before its profile
  }

  void showMessage(const MessageBodyContent& content) override {
    page_->opensLinks = content.openLinksEnabled;
    // The web engine's sizes are CSS pixels of 1/96 inch.
    profile_->settings()->setFontSize(QWebEngineSettings::DefaultFontSize,
                                      static_cast<int>(std::lround(content.fontPointSize * 96.0 / 72.0)));
    const Asked asked{content.html, content.inlineImages, content.messageID, content.remoteContentEnabled};
    if (asked == asked_) return;
    asked_ = asked;
    if (failed_->isVisible()) {
      failed_->hide();
      view_->show();
    }
    // Cleaning, rewriting and comparing a page of tens of megabytes takes the better part of
    // a second: done off this thread, and a page equal to the one shown is not loaded again.
    const unsigned long long request = requests_.next();
    struct Built {
      Document document;
      bool unchanged = false;
    };
    runInBackground(
        *QThreadPool::globalInstance(), this,
        [content, shown = loadedPage_] {
          Built built{document(content)};
          built.unchanged = shown && *shown == built.document.page;
          return built;
        },
        [this, request, content](BackgroundOutcome<Built> outcome) {
          if (!requests_.isCurrent(request) || !outcome.succeeded()) return;
          Built& built = *outcome.value;
          if (built.unchanged && remoteContentEnabled_ == content.remoteContentEnabled) {
            // The pictures of the message read again, not those of the copy read before.
            images_->setImages(content.messageID, content.inlineImages);
            return;
          }
          load(content, std::make_shared<const std::string>(std::move(built.document.page)),
               std::move(built.document.linkDestinations));
        });
  }

 private:
  // What the pane asked to show last, known by the addresses of its page and pictures.
  struct Asked {
    std::shared_ptr<const std::string> html;
    std::shared_ptr<const std::map<std::string, InlineImage>> images;
    std::int64_t messageID = 0;
    bool remoteContentEnabled = false;
    friend bool operator==(const Asked&, const Asked&) = default;
  };

  void load(const MessageBodyContent& content, std::shared_ptr<const std::string> page,
            std::vector<std::string> linkDestinations) {
    images_->setImages(content.messageID, content.inlineImages);
    loadedPage_ = std::move(page);
    remoteContentEnabled_ = content.remoteContentEnabled;
    filter_->remoteContentEnabled = content.remoteContentEnabled;
    settledHeight_.reset();
    BootTiming::handoff(static_cast<std::int64_t>(loadedPage_->size()),
                        static_cast<std::int64_t>(content.inlineImages ? content.inlineImages->size() : 0));
    page_->show(*pages_, loadedPage_, std::move(linkDestinations));
  }

  // The page could not be drawn: a sentence with what to do in its place, and nothing kept
  // that would skip the same body when it is shown again.
  void notDrawn() {
    asked_ = {};
    loadedPage_.reset();
    settledHeight_.reset();
    requests_.next();
    view_->hide();
    failed_->setText(QCoreApplication::translate("Vellumbox", bodyNotDrawnText));
    failed_->show();
    if (onHeight) onHeight(failed_->heightForWidth(std::max(200, width())) + 8);
  }

  double tallestHeight() const { return std::floor(tallestDrawnPixels / std::max(1.0, devicePixelRatioF())); }
  bool scrollsItself() const { return page_->contentsSize().height() > height() + heightTolerance; }
  // Whether the page has room to move for a wheel turned by `delta` (positive: upwards).
  bool pageCanScroll(int delta) const {
    const double top = page_->scrollPosition().y();
    if (delta > 0) return top > 0;
    return top + height() < page_->contentsSize().height() - 1;
  }

  void measure() {
    page_->runJavaScript(
        // The body's own extent, and the foot of every block placed against the page rather
        // than the body, which lies outside it. Not the document's scroll height: that is
        // never less than the view, so a short message after a long one would keep the height.
        QStringLiteral("(function () {"
                       " var b = document.body;"
                       " if (!b) return document.documentElement ? document.documentElement.scrollHeight : 0;"
                       " var h = b.scrollHeight, all = b.getElementsByTagName('*');"
                       // Looking up the style of every element of a page of hundreds of
                       // thousands takes the renderer minutes: such a page is measured by its body.
                       " if (all.length > 20000) return h;"
                       " for (var i = 0; i < all.length; i++)"
                       "  if (getComputedStyle(all[i]).position === 'absolute')"
                       "   h = Math.max(h, all[i].getBoundingClientRect().bottom + window.scrollY);"
                       " return h; })()"),
        QWebEngineScript::ApplicationWorld, [self = QPointer(this)](const QVariant& answer) {
          if (!self) return;
          bool ok = false;
          const double measured = answer.toDouble(&ok);
          if (!ok || !(measured > 0)) return;
          const double height = std::min(measured + heightSlack, self->tallestHeight());
          if (self->settledHeight_ && std::abs(*self->settledHeight_ - height) < heightTolerance) return;
          self->settledHeight_ = height;
          if (self->onHeight) self->onHeight(static_cast<int>(std::ceil(height)));
        });
  }

  // The page is as tall as its content: the pane scrolls, not the page.
  void reveal(const std::string& name) {
    page_->findAnchor(name, scrollsItself(), [self = QPointer(this)](std::optional<double> top) {
      if (self && top && self->onAnchor) self->onAnchor(static_cast<int>(*top));
    });
  }

  QWebEngineProfile* profile_ = nullptr;
  InlineImageHandler* images_ = nullptr;
  PageHandler* pages_ = nullptr;
  ContentPolicyFilter* filter_ = nullptr;
  QWebEngineView* view_ = nullptr;
  ArchivedContentPage* page_ = nullptr;
  QLabel* failed_ = nullptr;
  Asked asked_;
  RequestGeneration requests_;
  std::shared_ptr<const std::string> loadedPage_;
  bool remoteContentEnabled_ = false;
  std::optional<double> settledHeight_;
  bool sideways_ = false;
};

}  // namespace

void registerSchemes() {
  for (const char* name : {inlineScheme, pageScheme, HeldBackLinks::scheme.data()}) {
    QWebEngineUrlScheme scheme{QByteArray(name)};
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme);
    QWebEngineUrlScheme::registerScheme(scheme);
  }
}

MessageBodyView* make(QWidget* parent) { return new WebMessageBodyView(parent); }

void warmUp() {
  static QPointer<MessageBodyView> view;
  if (view) return;
  view = make(nullptr);
  MessageBodyContent empty;
  empty.html = std::make_shared<const std::string>("<html><body></body></html>");
  view->showMessage(empty);
  // Its page must be gone before the engine shuts down with the application.
  QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, [] { delete view.data(); });
}

std::string contentSecurityPolicy(bool remoteContentEnabled) {
  if (remoteContentEnabled)
    return "default-src 'none'; img-src data: https: vb-inline:; style-src 'unsafe-inline' https:; "
           "font-src data: https:; form-action 'none';";
  return "default-src 'none'; img-src data: vb-inline:; style-src 'unsafe-inline'; font-src data:; "
         "form-action 'none';";
}

Document document(const MessageBodyContent& content) {
  std::string html = content.html ? RemoteContentScanner::withoutConnectionHints(*content.html, content.remoteContentEnabled)
                                  : std::string();
  const std::string prefix = std::string(inlineScheme) + ":" + std::to_string(content.messageID) + "/";
  if (content.inlineImages)
    for (const auto& entry : *content.inlineImages) {
      const std::string& cid = entry.first;
      replaceAll(html, "cid:" + cid, prefix + cid);
      replaceAll(html, "cid:%22" + cid + "%22", prefix + cid);
    }
  const HeldBackLinks links(html);
  std::string page = "<!DOCTYPE html>\n<html><head>\n<meta charset=\"utf-8\">\n"
                     "<meta http-equiv=\"Content-Security-Policy\"\n      content=\"";
  page += contentSecurityPolicy(content.remoteContentEnabled);
  page += "\">\n<meta http-equiv=\"x-dns-prefetch-control\" content=\"off\">\n<style>\n";
  page += styleSheet;
  page += "\n</style>\n</head><body>";
  page += links.html();
  page += "</body></html>";
  return {std::move(page), links.destinations()};
}

void setLinkOpener(std::function<void(const QUrl&)> opener) { archivedcontent::linkOpener() = std::move(opener); }

}  // namespace vb::HtmlMessageView
