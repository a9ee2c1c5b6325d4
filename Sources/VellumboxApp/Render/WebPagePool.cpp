#include "VellumboxApp/Render/WebPagePool.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageRanges>
#include <QPageSize>
#include <QPointer>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <QUrl>
#include <QUuid>
#include <QVariant>
#include <QWindow>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>
#include <QWebEngineView>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <deque>
#include <map>

#include "ArchiveStore/Export/WebPagePDF.h"
#include "VellumboxApp/Render/PageScripts.h"
#include "VellumboxApp/Render/WebEngineSandbox.h"

namespace vb {

namespace {

// Chromium prints in points: one CSS pixel is 0.75 of a unit of the captured PDF.
constexpr double unitsPerPixel = 0.75;
// Pixels printed below a page of one part beyond its measured height.
constexpr double printSlack = 120;

QString qText(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// Serves the one page each renderer holds, by its unguessable address.
class PageHandler final : public QWebEngineUrlSchemeHandler {
 public:
  explicit PageHandler(std::map<QString, QByteArray>& pages, QObject* parent)
      : QWebEngineUrlSchemeHandler(parent), pages_(pages) {}
  void requestStarted(QWebEngineUrlRequestJob* job) override {
    const auto found = pages_.find(job->requestUrl().toString());
    if (found == pages_.end()) return job->fail(QWebEngineUrlRequestJob::UrlNotFound);
    auto* body = new QBuffer(job);
    body->setData(found->second);
    job->reply(QByteArrayLiteral("text/html"), body);
  }

 private:
  std::map<QString, QByteArray>& pages_;
};

// Nothing reaches a page but its own address and data: URLs.
class OnlyOwnRequests final : public QWebEngineUrlRequestInterceptor {
 public:
  using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
  void interceptRequest(QWebEngineUrlRequestInfo& info) override {
    const QString scheme = info.requestUrl().scheme();
    if (scheme != QLatin1String(WebPagePool::scheme) && scheme != QLatin1String("data")) info.block(true);
  }
};

// A page that stays where it was loaded: links, refreshes and frames elsewhere are refused.
class StayingPage final : public QWebEnginePage {
 public:
  using QWebEnginePage::QWebEnginePage;
  QUrl loaded;

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override {
    return url == loaded || url.scheme() == QLatin1String("about");
  }
};

// Keeps a view drawn for paper off the screen. When the engine's drawing surface first
// needs the GPU, Qt makes the view's native window anew and maps it, whatever the view's
// attributes say: a blank window over the program's own, taking its clicks. Each new
// native window is taken down again at once; the view itself stays shown to the engine.
class StaysOffScreen final : public QObject {
 public:
  explicit StaysOffScreen(QWidget* view) : QObject(view), view_(view) {}

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::WinIdChange)
      QTimer::singleShot(0, this, [this] {
        if (QWindow* window = view_->windowHandle(); window && window->isVisible()) {
          view_->hide();
          view_->show();
        }
      });
    return false;
  }

 private:
  QWidget* view_;
};

std::vector<double> numbers(const QVariant& value) {
  std::vector<double> out;
  for (const QVariant& item : value.toList()) {
    bool ok = false;
    const double number = item.toDouble(&ok);
    if (ok && std::isfinite(number)) out.push_back(number);
  }
  return out;
}

}  // namespace

struct WebPagePool::Private {
  struct Request {
    std::string html;
    std::string footer;
    HtmlPdfRenderer::Completion done;
    std::uint64_t serial = 0;
  };

  struct Renderer {
    std::unique_ptr<QWebEngineView> view;  // made on first use; replaced after a time-out
    StayingPage* page = nullptr;
    std::optional<Request> current;
    QString address;
    QTimer watchdog;
    QElapsedTimer settling;
  };

  Settings settings;
  QObject context;  // GUI-thread receiver of queued work
  QWebEngineProfile* profile = nullptr;
  std::map<QString, QByteArray> pages;
  std::deque<Request> pending;
  std::vector<std::unique_ptr<Renderer>> renderers;
  std::uint64_t nextSerial = 1;
  std::atomic<std::int64_t> replaced = 0;
  QThreadPool sheetWork;

  bool holds(const Renderer& r, std::uint64_t serial) const { return r.current && r.current->serial == serial; }

  void makeProfile() {
    // Off the record: nothing of any page is kept on disk.
    profile = new QWebEngineProfile(&context);
    profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    profile->installUrlSchemeHandler(QByteArray(scheme), new PageHandler(pages, profile));
    profile->setUrlRequestInterceptor(new OnlyOwnRequests(profile));
    QWebEngineSettings* s = profile->settings();
    s->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    s->setAttribute(QWebEngineSettings::AutoLoadImages, true);
    s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    s->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    s->setAttribute(QWebEngineSettings::PrintElementBackgrounds, true);
  }

  void makeView(Renderer& r) {
    if (!profile) makeProfile();
    r.view = std::make_unique<QWebEngineView>();
    r.page = new StayingPage(profile, r.view.get());
    r.view->setPage(r.page);
    // Laid out at the printable width, never shown on a screen, and no window that keeps
    // the program running: closing the last archive window still ends it.
    r.view->setAttribute(Qt::WA_DontShowOnScreen, true);
    r.view->setAttribute(Qt::WA_QuitOnClose, false);
    r.view->setContextMenuPolicy(Qt::NoContextMenu);
    r.view->installEventFilter(new StaysOffScreen(r.view.get()));
    r.view->resize(static_cast<int>(std::ceil(WebPagePDF::contentWidth)), 1123);
    QObject::connect(r.page, &QWebEnginePage::loadFinished, r.view.get(), [this, &r](bool) {
      // A failed load is drawn as far as it got.
      if (r.current) settle(r, r.current->serial);
    });
    // A page whose process crashed is not waited for until the time-out.
    QObject::connect(r.page, &QWebEnginePage::renderProcessTerminated, r.view.get(),
                     [this, &r](QWebEnginePage::RenderProcessTerminationStatus, int) {
                       if (r.current) replace(r, "the page's renderer process ended");
                     });
  }

  void makeRenderers() {
    if (!renderers.empty()) return;
    for (int i = 0; i < settings.width; ++i) {
      renderers.push_back(std::make_unique<Renderer>());
      Renderer& r = *renderers.back();
      r.watchdog.setSingleShot(true);
      QObject::connect(&r.watchdog, &QTimer::timeout, &context, [this, &r] { timedOut(r); });
    }
  }

  // One step of getting ready ahead of need; false when there is nothing left to do.
  bool prepareOneStep() {
    if (!profile) {
      makeProfile();
      return true;
    }
    makeRenderers();
    Renderer& first = *renderers.front();
    if (first.current) return false;
    if (!first.view) {
      makeView(first);
    } else if (!first.view->isVisible()) {
      first.view->show();
    } else {
      // The engine starts the page's own process on its first load, off this thread.
      if (first.page->url().isEmpty()) first.page->load(QUrl(QStringLiteral("about:blank")));
      return false;
    }
    return true;
  }

  void startNextIfIdle() {
    while (!pending.empty()) {
      makeRenderers();
      const auto idle = std::find_if(renderers.begin(), renderers.end(), [](const auto& r) { return !r->current; });
      if (idle == renderers.end()) return;
      Request request = std::move(pending.front());
      pending.pop_front();
      start(**idle, std::move(request));
    }
  }

  void start(Renderer& r, Request request) {
    if (!r.view) makeView(r);
    if (!r.view->isVisible()) r.view->show();
    r.address = QStringLiteral("%1://page/%2").arg(QLatin1String(scheme), QUuid::createUuid().toString(QUuid::WithoutBraces));
    pages[r.address] = QByteArray::fromStdString(request.html);
    r.current = std::move(request);
    r.watchdog.start(settings.pageTimeout);
    r.settling.invalidate();
    r.page->loaded = QUrl(r.address);
    r.page->load(r.page->loaded);
  }

  void run(Renderer& r, const std::string& script, std::function<void(const QVariant&)> then) {
    const std::uint64_t serial = r.current->serial;
    r.page->runJavaScript(qText(script), QWebEngineScript::ApplicationWorld,
                          [this, &r, serial, then = std::move(then)](const QVariant& answer) {
                            if (holds(r, serial)) then(answer);
                          });
  }

  void settle(Renderer& r, std::uint64_t serial) {
    if (!holds(r, serial)) return;
    if (!r.settling.isValid()) r.settling.start();
    run(r, pagescripts::readinessProbe(), [this, &r, serial](const QVariant& answer) {
      bool ok = false;
      const double waiting = answer.toDouble(&ok);
      if (ok && waiting >= 1 && r.settling.elapsed() < settings.settleTimeout.count()) {
        QTimer::singleShot(50, r.view.get(), [this, &r, serial] { settle(r, serial); });
        return;
      }
      fit(r);
    });
  }

  void fit(Renderer& r) {
    run(r, pagescripts::fitPicturesScript(), [this, &r](const QVariant&) {
      run(r, pagescripts::fitScript(), [this, &r](const QVariant&) {
        run(r, pagescripts::breakScript(), [this, &r](const QVariant& answer) {
          std::map<std::string, std::vector<double>> lists;
          const QVariantMap map = answer.toMap();
          for (auto it = map.begin(); it != map.end(); ++it) lists[it.key().toStdString()] = numbers(it.value());
          capture(r, pagescripts::measurement(lists));
        });
      });
    });
  }

  void capture(Renderer& r, pagescripts::Measurement measurement) {
    // Chromium captures by printing: the page is laid out at the page width and cut into
    // pages no taller than partLimit, which the sheet cutter stacks again.
    double width = WebPagePDF::contentWidth;
    double height = r.page->contentsSize().height();
    if (measurement.documentSize) {
      width = std::max(measurement.documentSize->first, WebPagePDF::contentWidth);
      height = measurement.documentSize->second;
    }
    height = std::max(height, 1.0);
    const int parts = static_cast<int>(std::ceil(height / WebPagePDF::partLimit));
    // Printing moves a line that does not fit whole onto the next page: a page of one part
    // gets room to spare below, which is cut off again after printing.
    const double partHeight = parts > 1 ? WebPagePDF::partLimit : height + printSlack;
    const QPageLayout layout(QPageSize(QSizeF(width * unitsPerPixel, partHeight * unitsPerPixel), QPageSize::Point,
                                       QString(), QPageSize::ExactMatch),
                             QPageLayout::Portrait, QMarginsF());
    QPageRanges ranges;
    ranges.addRange(1, parts);
    const std::uint64_t serial = r.current->serial;
    // The page's own @page rule (the printable page asks for A4) would win over the layout.
    run(r, pagescripts::capturePageScript(width, partHeight), [this, &r, serial, layout, ranges,
                                                               measurement = std::move(measurement)](const QVariant&) mutable {
      print(r, serial, layout, ranges, std::move(measurement));
    });
  }

  void print(Renderer& r, std::uint64_t serial, const QPageLayout& layout, const QPageRanges& ranges,
             pagescripts::Measurement measurement) {
    r.page->printToPdf(
        [this, &r, serial, measurement = std::move(measurement), parts = ranges.lastPage()](const QByteArray& pdf) mutable {
          if (!holds(r, serial)) return;
          if (pdf.isEmpty()) return finish(r, "the engine returned an empty document");
          std::optional<Request> request = release(r);
          cut(std::move(*request), Bytes(pdf.constData(), static_cast<std::size_t>(pdf.size())),
              std::move(measurement), parts == 1);
        },
        layout, ranges);
  }

  // On a worker: sheets, footer and click areas; the renderer serves the next page meanwhile.
  void cut(Request request, Bytes captured, pagescripts::Measurement m, bool onePart) {
    sheetWork.start([request = std::move(request), captured = std::move(captured), m = std::move(m), onePart] {
      std::vector<Bytes> parts;
      if (onePart && m.documentSize)
        parts.push_back(WebPagePDF::withTopOfFirstPage(captured, m.documentSize->second * unitsPerPixel).value_or(captured));
      else
        parts = WebPagePDF::pages(captured).value_or(std::vector<Bytes>{captured});
      WebPagePDF::Paginated sheets =
          WebPagePDF::paginated(parts, m.breakingAt, m.orBetweenLines, m.withoutCutting, m.ink, unitsPerPixel);
      request.done(RenderedPDF(WebPagePDF::stamped(sheets.pdf, request.footer), WebPagePDF::areas(m.anchors, sheets.sheets)));
    });
  }

  std::optional<Request> release(Renderer& r) {
    r.watchdog.stop();
    pages.erase(r.address);
    std::optional<Request> request = std::move(r.current);
    r.current.reset();
    startNextIfIdle();
    return request;
  }

  void finish(Renderer& r, const std::string& reason) {
    WebPagePDF::failures().record(reason);
    if (std::optional<Request> request = release(r)) request->done(std::nullopt);
  }

  void timedOut(Renderer& r) {
    if (!r.current) return;
    const auto limit = settings.pageTimeout.count();
    replace(r, "the page was not drawn within " +
                   (limit % 1000 == 0 ? std::to_string(limit / 1000) + " seconds" : std::to_string(limit) + " milliseconds"));
  }

  // A page that hangs or crashed may leave its view unusable: the next page gets a new one.
  void replace(Renderer& r, const std::string& reason) {
    r.view.release()->deleteLater();
    r.page = nullptr;
    ++replaced;
    finish(r, reason);
  }
};

void WebPagePool::registerScheme() {
  QWebEngineUrlScheme page{QByteArray(scheme)};
  page.setSyntax(QWebEngineUrlScheme::Syntax::Host);
  page.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::LocalScheme);
  QWebEngineUrlScheme::registerScheme(page);
}

void WebPagePool::prepareForHeadlessUse() {
  QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
  if (!flags.contains("--disable-gpu")) qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags + " --disable-gpu");
  turnOffWebSandboxForRoot();
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

void WebPagePool::prepareAheadOfNeed(std::chrono::milliseconds between) {
  QTimer::singleShot(between, &d_->context, [d = d_.get(), between, this] {
    if (d->prepareOneStep()) prepareAheadOfNeed(between);
  });
}

WebPagePool::WebPagePool() : WebPagePool(Settings()) {}

WebPagePool::WebPagePool(Settings settings) : d_(std::make_unique<Private>()) {
  if (settings.width < 1) settings.width = WebPagePDF::width();
  d_->settings = settings;
  d_->sheetWork.setMaxThreadCount(std::max(2, settings.width));
}

WebPagePool::~WebPagePool() {
  for (auto& pending : d_->pending) pending.done(std::nullopt);
  for (auto& r : d_->renderers) {
    r->watchdog.stop();
    if (r->current) r->current->done(std::nullopt);
    r->current.reset();
    r->view.reset();  // pages go before their profile
  }
  d_->sheetWork.waitForDone();
  delete d_->profile;
}

int WebPagePool::width() const { return d_->settings.width; }

void WebPagePool::render(std::string html, std::string footer, HtmlPdfRenderer::Completion done) {
  QMetaObject::invokeMethod(
      &d_->context,
      [d = d_.get(), html = std::move(html), footer = std::move(footer), done = std::move(done)]() mutable {
        d->pending.push_back({std::move(html), std::move(footer), std::move(done), d->nextSerial++});
        d->startNextIfIdle();
      },
      Qt::QueuedConnection);
}

bool WebPagePool::drawsOnCurrentThread() const { return QThread::currentThread() == d_->context.thread(); }

namespace {

class PoolRenderer final : public HtmlPdfRenderer {
 public:
  PoolRenderer(WebPagePool& pool, std::string footer) : pool_(pool), footer_(std::move(footer)) {}
  void render(const std::string& html, Completion done) override { pool_.render(html, footer_, std::move(done)); }
  bool drawsOnCurrentThread() const override { return pool_.drawsOnCurrentThread(); }

 private:
  WebPagePool& pool_;
  std::string footer_;
};

}  // namespace

std::unique_ptr<HtmlPdfRenderer> WebPagePool::renderer(std::string footer) {
  return std::make_unique<PoolRenderer>(*this, std::move(footer));
}

std::int64_t WebPagePool::replacedRenderers() const { return d_->replaced; }

}  // namespace vb
