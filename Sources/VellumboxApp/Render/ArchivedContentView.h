#pragma once
// What every web view showing archived content is made of, the reading pane's HTML body and
// the Markdown preview alike: an off-the-record profile of its own with JavaScript off and a
// request filter in front of it, a page that hands every navigation to the link policy
// (PaneNavigation) and serves the one document it shows from a scheme of its own, and a view
// whose link menu copies the destination the document wrote and opens a link only where a
// click would. Only Render/*.cpp include this header: it brings Qt WebEngine with it.
#include <QBuffer>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineUrlSchemeHandler>
#include <QWebEngineView>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vb::archivedcontent {

inline QString qText(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Where a link the policy lets out goes; the desktop's handler unless replaced (tests).
std::function<void(const QUrl&)>& linkOpener();

// Hands the engine bytes held elsewhere without copying them; they stay alive while the
// engine reads them (on a thread of its own).
class SharedBytes final : public QBuffer {
 public:
  SharedBytes(std::shared_ptr<const void> owner, const char* data, std::size_t size, QObject* parent)
      : QBuffer(parent), owner_(std::move(owner)) {
    setData(QByteArray::fromRawData(data, static_cast<qsizetype>(size)));
  }

 private:
  std::shared_ptr<const void> owner_;
};

// Serves the one page the view shows, under the address it was handed, so that a page of
// any size loads.
class PageHandler final : public QWebEngineUrlSchemeHandler {
 public:
  using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
  QUrl address;
  std::shared_ptr<const std::string> page;

  void requestStarted(QWebEngineUrlRequestJob* job) override;
};

// The second guard behind the page's content policy: a request the policy would refuse
// never leaves, whatever the page is made of (<link>, CSS url(), srcset, forms, prefetch,
// refresh, frames). Only the page itself, data: and the inline pictures of a message pass,
// and https pictures, style sheets and fonts while remote content is enabled.
class ContentPolicyFilter final : public QWebEngineUrlRequestInterceptor {
 public:
  using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
  std::atomic<bool> remoteContentEnabled = false;

  void interceptRequest(QWebEngineUrlRequestInfo& info) override;
};

// Off the record (no storage name): no cookie, cache or storage outlives the view. Held-back
// links find nothing should one get past the policy; the filter is installed.
struct LockedDownProfile {
  QWebEngineProfile* profile = nullptr;
  PageHandler* pages = nullptr;
  ContentPolicyFilter* filter = nullptr;
};
LockedDownProfile makeLockedDownProfile(QObject* parent);

class ArchivedContentPage final : public QWebEnginePage {
 public:
  using QWebEnginePage::QWebEnginePage;
  QUrl address;  // of the page handed over last
  bool awaitingLoad = false;
  bool opensLinks = false;
  std::vector<std::string> linkDestinations;
  std::function<void(const std::string& name)> revealAnchor;

  // Shows `page` under a fresh address of `pages`, letting exactly its load through.
  void show(PageHandler& pages, std::shared_ptr<const std::string> page, std::vector<std::string> destinations);

  // Hands `done` the link at `point` of the view as the document wrote it: its attribute as
  // the page holds it, or for a held-back link the destination behind it. The address the
  // engine reports for a link will not do: it is read back as a URL, its escapes decoded
  // ("Hello%20there") and its scheme lower-cased. None when no link is there or another
  // page came in meanwhile.
  void writtenLinkAt(QPoint point, std::function<void(const std::optional<std::string>&)> done);

  // A link opened from its menu goes the way of a click on it.
  void openLink(const QUrl& link) { acceptNavigationRequest(link, NavigationTypeLinkClicked, true); }

  // Runs the script that finds the place `name` and either scrolls it into view (a page
  // that scrolls itself) or hands `done` its distance from the top of the page. A name
  // that is no UTF-8 text names nothing: nothing runs.
  void findAnchor(const std::string& name, bool scrollItself, std::function<void(std::optional<double> top)> done);

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;

 private:
  std::uint64_t serial_ = 0;
};

// The view's own menu. On a link: "Open Link" only while links may open, and "Copy Link"
// with the destination the document wrote; on a selection or a picture: the engine's items.
// Items that would open another window, download, save or navigate the page are left out:
// the policy refuses all of that anyway. Anywhere else the menu of the widget above opens
// when `forwardsPlainMenu`, else the engine's items left over, if any.
class ArchivedContentWebView final : public QWebEngineView {
 public:
  ArchivedContentWebView(bool forwardsPlainMenu, QWidget* parent)
      : QWebEngineView(parent), forwardsPlainMenu_(forwardsPlainMenu) {}

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  bool forwardsPlainMenu_;
};

}  // namespace vb::archivedcontent
