/*
 * Shows one archived document at a time in a web view and decides what that document may fetch,
 * open or copy. The page stores its bytes and a new address in the scheme handler, then asks the
 * engine to load that address; the handler answers from those bytes while the request filter
 * judges subresources. Navigations, including "Open Link" from the menu, pass through one policy
 * decision that loads, scrolls, opens outside or refuses. Address, bytes and link destinations
 * must be in place before the load starts, because the callbacks compare against them. Script
 * answers arrive later and are matched to the page that asked.
 */
#include "VellumboxApp/Render/ArchivedContentView.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QWebEngineContextMenuRequest>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestJob>
#include <nlohmann/json.hpp>

#include "MailCore/HeldBackLinks.h"
#include "MailCore/URLParts.h"
#include "VellumboxApp/Render/HtmlMessageView.h"
#include "VellumboxApp/Support/PaneNavigation.h"

namespace vb::archivedcontent {

namespace {

// Held-back links are decided before they load; should one get this far, it finds nothing.
class NothingHandler final : public QWebEngineUrlSchemeHandler {
 public:
  using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
  void requestStarted(QWebEngineUrlRequestJob* job) override { job->fail(QWebEngineUrlRequestJob::RequestDenied); }
};

// The text is the link exactly as written. A URL entry is added only when it parses with a scheme,
// so a relative "notes.html" goes out as text alone.
void copyLink(const std::string& written) {
  auto* data = new QMimeData;
  data->setText(qText(written));
  if (const std::optional<URLParts> parsed = HeldBackLinks::url(written); parsed && parsed->scheme)
    data->setUrls({QUrl::fromEncoded(QByteArray::fromStdString(parsed->text))});
  // The clipboard takes ownership of the data, so it is not deleted here.
  QGuiApplication::clipboard()->setMimeData(data);
}

// No separator first, last or beside another.
void tidySeparators(QMenu* menu) {
  QAction* previous = nullptr;
  // The loop runs over the list as returned before the first removal, so removing items does not
  // disturb it. For separator, A, separator, separator, B, separator: the first goes because
  // nothing precedes it, the fourth because its predecessor is a separator.
  for (QAction* item : menu->actions()) {
    if (item->isSeparator() && (!previous || previous->isSeparator())) {
      menu->removeAction(item);
      // `previous` stays on the last item kept, so a whole run of separators shrinks to one.
      continue;
    }
    previous = item;
  }
  // A trailing separator is only known as such once the loop has ended.
  if (previous && previous->isSeparator()) menu->removeAction(previous);
}

}  // namespace

// Returned by reference to one static function, so assigning to the result changes where later
// links go.
std::function<void(const QUrl&)>& linkOpener() {
  static std::function<void(const QUrl&)> opener = [](const QUrl& url) { QDesktopServices::openUrl(url); };
  return opener;
}

void PageHandler::requestStarted(QWebEngineUrlRequestJob* job) {
  // The fragment is dropped before comparing, so the address with "#part" still matches. An
  // address handed out for an earlier page no longer does and is answered as not found.
  if (!page || job->requestUrl().adjusted(QUrl::RemoveFragment) != address)
    return job->fail(QWebEngineUrlRequestJob::UrlNotFound);
  // The buffer holds a share of the page and is a child of the job: the bytes outlive a page
  // replaced during reading and are released with the job.
  job->reply(QByteArrayLiteral("text/html;charset=utf-8"), new SharedBytes(page, page->data(), page->size(), job));
}

void ContentPolicyFilter::interceptRequest(QWebEngineUrlRequestInfo& info) {
  const QString scheme = info.requestUrl().scheme();
  // These schemes skip the checks below. The held-back link scheme is not among them and, not
  // being https, ends up blocked.
  if (scheme == QLatin1String("data") || scheme == QLatin1String(HtmlMessageView::inlineScheme) ||
      scheme == QLatin1String(HtmlMessageView::pageScheme))
    return;
  const auto type = info.resourceType();
  const bool picturesStylesOrFonts = type == QWebEngineUrlRequestInfo::ResourceTypeImage ||
                                     type == QWebEngineUrlRequestInfo::ResourceTypeStylesheet ||
                                     type == QWebEngineUrlRequestInfo::ResourceTypeFontResource;
  // All four conditions must hold. With remote content on, an https picture passes, while an https
  // script or a plain http picture is blocked.
  const bool allowed = remoteContentEnabled && scheme == QLatin1String("https") && picturesStylesOrFonts &&
                       info.navigationType() != QWebEngineUrlRequestInfo::NavigationTypeFormSubmitted;
  if (!allowed) info.block(true);
}

LockedDownProfile makeLockedDownProfile(QObject* parent) {
  LockedDownProfile made;
  made.profile = new QWebEngineProfile(parent);
  made.profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
  made.profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
  // The profile does not take ownership of handlers or the interceptor; making them its children
  // ties their lifetime to it.
  made.pages = new PageHandler(made.profile);
  made.profile->installUrlSchemeHandler(QByteArray(HtmlMessageView::pageScheme), made.pages);
  made.profile->installUrlSchemeHandler(QByteArray(HeldBackLinks::scheme.data()), new NothingHandler(made.profile));
  made.filter = new ContentPolicyFilter(made.profile);
  made.profile->setUrlRequestInterceptor(made.filter);
  QWebEngineSettings* s = made.profile->settings();
  // This stops the document's own scripts. The scripts this program runs in the application world
  // still work, and link copying and anchor finding depend on that.
  s->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
  s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
  s->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
  s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
  s->setAttribute(QWebEngineSettings::LocalStorageEnabled, false);
  s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
  s->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
  s->setAttribute(QWebEngineSettings::AutoLoadIconsForPage, false);
  s->setAttribute(QWebEngineSettings::DnsPrefetchEnabled, false);
  s->setAttribute(QWebEngineSettings::WebGLEnabled, false);
  s->setAttribute(QWebEngineSettings::PdfViewerEnabled, false);
  s->setAttribute(QWebEngineSettings::NavigateOnDropEnabled, false);
  return made;
}

void ArchivedContentPage::show(PageHandler& pages, std::shared_ptr<const std::string> page,
                               std::vector<std::string> destinations) {
  linkDestinations = std::move(destinations);
  // The serial rises before use, so the first page ends in 1 and the next in 2. Equal content
  // shown twice still gets two addresses, which lets late answers be told apart.
  address = QUrl(QStringLiteral("%1:%2").arg(QLatin1String(HtmlMessageView::pageScheme)).arg(++serial_));
  pages.address = address;
  pages.page = std::move(page);
  // Set before the load, since the navigation request it causes reads this flag.
  awaitingLoad = true;
  load(address);
}

void ArchivedContentPage::writtenLinkAt(QPoint point, std::function<void(const std::optional<std::string>&)> done) {
  // View points become CSS pixels by dividing by the zoom: at 1.5, x = 300 asks the script about
  // 200. A zoom that is not positive counts as 1.
  const double zoom = zoomFactor() > 0 ? zoomFactor() : 1;
  // The element hit may be a picture or a span inside the link, so the search climbs to the
  // nearest enclosing one. SVG links may keep their address in the xlink attribute.
  runJavaScript(QStringLiteral("(function (x, y) {"
                               " var e = document.elementFromPoint(x, y);"
                               " e = e && e.closest ? e.closest('a, area') : null;"
                               " if (!e) return null;"
                               " return e.getAttribute('href') || e.getAttributeNS('http://www.w3.org/1999/xlink', 'href');"
                               " })(%1, %2)")
                    .arg(point.x() / zoom)
                    .arg(point.y() / zoom),
                QWebEngineScript::ApplicationWorld,
                [self = QPointer(this), shown = address, done = std::move(done)](const QVariant& answer) {
                  const QString read = answer.typeId() == QMetaType::QString ? answer.toString() : QString();
                  // `done` is called even when the page is gone, so the callback must not rely on
                  // it.
                  if (!self || self->address != shown || read.isEmpty()) return done(std::nullopt);
                  const std::string written = read.toStdString();
                  done(HeldBackLinks::destination(written, self->linkDestinations).value_or(written));
                });
}

void ArchivedContentPage::findAnchor(const std::string& name, bool scrollItself,
                                     std::function<void(std::optional<double> top)> done) {
  // A JSON string is a script's string literal: quotes, backslashes and control characters
  // (an id may hold a tab or a line feed) escaped.
  std::string quoted;
  try {
    quoted = nlohmann::json(name).dump();
  } catch (const nlohmann::json::exception&) {
    // `done` is not called on this path.
    return;
  }
  // An id wins over a name. Adding the scroll offset makes the result independent of scrolling:
  // 120 below the window's top with 300 scrolled gives 420. When the page scrolls itself, `done`
  // receives 0.
  runJavaScript(qText("(function (n) { var e = document.getElementById(n) || document.getElementsByName(n)[0];"
                      " if (!e) return null;"
                      " if (" + std::string(scrollItself ? "true" : "false") + ") { e.scrollIntoView(); return 0; }"
                      " return e.getBoundingClientRect().top + window.scrollY; })(" + quoted + ")"),
                QWebEngineScript::ApplicationWorld, [done = std::move(done)](const QVariant& answer) {
                  bool ok = false;
                  const double top = answer.toDouble(&ok);
                  // A missing place comes back as null, which is no number and so becomes an empty
                  // result.
                  done(ok ? std::optional<double>(top) : std::nullopt);
                });
}

bool ArchivedContentPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) {
  // The page's own address plays the part of the blank document the policy expects.
  std::optional<std::string> asked = url.toEncoded().toStdString();
  if (url.adjusted(QUrl::RemoveFragment) == address)
    asked = url.hasFragment() ? "about:blank#" + url.fragment(QUrl::FullyEncoded).toStdString() : "about:blank";
  // A frame asking for the page's own address must not pass for the main document, so the policy
  // sees the real address instead.
  if (!isMainFrame && asked == "about:blank") asked = url.toEncoded().toStdString();
  // Clicks and the awaited load count in the main frame alone.
  const PaneNavigation decision = PaneNavigation::decide(asked, type == NavigationTypeLinkClicked && isMainFrame,
                                                         awaitingLoad && isMainFrame, opensLinks, linkDestinations);
  switch (decision.kind) {
    case PaneNavigation::Kind::document:
      // The permission is used up by this load; a later navigation is judged without it.
      awaitingLoad = false;
      return true;
    case PaneNavigation::Kind::anchor:
      if (revealAnchor) revealAnchor(decision.target);
      // The engine's navigation is refused because the callback does the scrolling.
      return false;
    case PaneNavigation::Kind::browser:
      linkOpener()(QUrl::fromEncoded(QByteArray::fromStdString(decision.target)));
      return false;
    case PaneNavigation::Kind::refused:
      return false;
  }
  return false;
}

void ArchivedContentWebView::contextMenuEvent(QContextMenuEvent* event) {
  const QWebEngineContextMenuRequest* request = lastContextMenuRequest();
  if (!request) return;
  const QUrl link = request->linkUrl();
  if (forwardsPlainMenu_ && link.isEmpty() && request->selectedText().isEmpty() &&
      request->mediaType() == QWebEngineContextMenuRequest::MediaTypeNone) {
    if (QWidget* above = parentWidget()) {
      QContextMenuEvent forwarded(QContextMenuEvent::Mouse, above->mapFromGlobal(event->globalPos()),
                                  event->globalPos());
      QCoreApplication::sendEvent(above, &forwarded);
    }
    return;
  }
  // The cast is unchecked: this view must be given an ArchivedContentPage.
  auto* shown = static_cast<ArchivedContentPage*>(page());
  QMenu* menu = createStandardContextMenu();
  menu->setObjectName(QStringLiteral("bodyMenu"));
  menu->setAttribute(Qt::WA_DeleteOnClose);
  for (const QWebEnginePage::WebAction left :
       {QWebEnginePage::OpenLinkInThisWindow, QWebEnginePage::OpenLinkInNewWindow, QWebEnginePage::OpenLinkInNewTab,
        QWebEnginePage::OpenLinkInNewBackgroundTab, QWebEnginePage::CopyLinkToClipboard,
        QWebEnginePage::DownloadLinkToDisk, QWebEnginePage::DownloadImageToDisk, QWebEnginePage::DownloadMediaToDisk,
        QWebEnginePage::Back, QWebEnginePage::Forward, QWebEnginePage::Stop, QWebEnginePage::Reload,
        QWebEnginePage::ReloadAndBypassCache, QWebEnginePage::SavePage, QWebEnginePage::ViewSource,
        QWebEnginePage::InspectElement})
    menu->removeAction(shown->action(left));
  // The engine's own words for these come from its translation files, which the system
  // carries for some languages only: our words, in every language.
  for (const auto& [kept, words] :
       {std::pair{QWebEnginePage::Copy, QT_TRANSLATE_NOOP("Vellumbox", "Copy")},
        std::pair{QWebEnginePage::SelectAll, QT_TRANSLATE_NOOP("Vellumbox", "Select All")},
        std::pair{QWebEnginePage::CopyImageToClipboard, QT_TRANSLATE_NOOP("Vellumbox", "Copy Image")},
        std::pair{QWebEnginePage::CopyImageUrlToClipboard, QT_TRANSLATE_NOOP("Vellumbox", "Copy Image Address")}})
    shown->action(kept)->setText(QCoreApplication::translate("Vellumbox", words));
  if (!link.isEmpty()) {
    // Null when the menu is empty; inserting before null appends, so the link items still get in.
    QAction* first = menu->actions().value(0);
    if (shown->opensLinks) {
      QAction* open = new QAction(QCoreApplication::translate("Vellumbox", openLinkTitle), menu);
      open->setObjectName(QStringLiteral("openLink"));
      // The guarded pointer covers a page deleted while the menu is open.
      connect(open, &QAction::triggered, this, [page = QPointer(shown), link] {
        if (page) page->openLink(link);
      });
      menu->insertAction(first, open);
    }
    QAction* copy = new QAction(QCoreApplication::translate("Vellumbox", copyLinkTitle), menu);
    copy->setObjectName(QStringLiteral("copyLink"));
    // The position is copied now, but the document is asked for the link only when the item is
    // chosen.
    connect(copy, &QAction::triggered, this, [page = QPointer(shown), at = request->position()] {
      if (!page) return QApplication::beep();
      page->writtenLinkAt(at, [](const std::optional<std::string>& written) {
        if (written) copyLink(*written);
        else QApplication::beep();
      });
    });
    menu->insertAction(first, copy);
    if (first) menu->insertSeparator(first);
  }
  // Runs last, since the removals above can leave separators without neighbours.
  tidySeparators(menu);
  if (menu->actions().isEmpty()) {
    // Delete-on-close cannot help a menu that never opens.
    delete menu;
    return;
  }
  // Returns at once, so the menu has to delete itself when closed.
  menu->popup(event->globalPos());
}

}  // namespace vb::archivedcontent
