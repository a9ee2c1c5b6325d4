// The reading pane over the sample archive: a plain message, an HTML message with remote
// pictures held back and its hosts listed, the provenance open, the notes at the page's end,
// each state banner and the erase confirmation, in the pane the window shows. The banners
// and the HTML page are drawn over a copy of a sample message's detail, so the sample
// archive itself never changes.
#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <cstdlib>

#include "ArchiveStore/Core/ArchiveError.h"
#include "Support/WebEngineSanitizerOptions.h"
#include "VellumboxApp/Support/Localisation.h"
#include "VellumboxApp/Model/AppModel.h"
#include "VellumboxApp/Model/MessageDetail.h"
#include "VellumboxApp/Model/ReadingModel.h"
#include "VellumboxApp/Model/SearchModel.h"
#include "VellumboxApp/Render/HtmlMessageView.h"
#include "VellumboxApp/Render/MarkdownWebView.h"
#include "VellumboxApp/Render/WebPagePool.h"
#include "VellumboxApp/Tools/ScreenshotScenes.h"
#include "VellumboxApp/Views/Window/ArchiveWindow.h"
#include "VellumboxApp/Views/Reading/MessageBodyView.h"

namespace {

// The HTML body and the Markdown page need the engine's schemes before the application
// starts: installed when the program loads, drawn in software without a display.
bool installWebEngine() {
  setenv("QT_QUICK_BACKEND", "software", 1);
  vb::WebPagePool::prepareForHeadlessUse();
  vb::HtmlMessageView::registerSchemes();
  vb::setMessageBodyFactory(&vb::HtmlMessageView::make);
  vb::setMarkdownPageFactory(&vb::MarkdownWebView::make);
  return true;
}
const bool webEngineInstalled = installWebEngine();

const char* const newsletter =
    "<table style=\"width:100%;border-collapse:collapse\"><tr><td style=\"background:#0b3d6e;color:#fff;padding:18px;"
    "font-size:20px\">Northwind Quarterly</td></tr><tr><td style=\"padding:14px 0\">"
    "<img src=\"https://cdn.northwind.example/banner.jpg\" alt=\"Spring banner\" width=\"560\" height=\"120\">"
    "<h2>Results for the first quarter</h2><p>Dear partners,</p><p>Revenue <b>grew by 12&nbsp;%</b> against last "
    "year. The full report is on <a href=\"https://northwind.example/report\">our investor pages</a>.</p>"
    "<blockquote>Can you send the figures for the Zurich office? — Anna</blockquote>"
    "<p>Kind regards,<br>Tom Berger</p><img src=\"https://track.mailer.example/open.gif\" width=\"1\" height=\"1\">"
    "</td></tr></table>";

bool shootReadingPane(vb::ScreenshotSession& session) {
  vb::ArchiveWindow* window = session.window;
  vb::AppModel& model = window->model();
  if (model.search().messages().empty()) return false;
  bool written = true;
  // The panes of the screens shown before were let go of, and go only when deferred deletions
  // are carried out, which this program's event handling never does: hidden, they would
  // still answer the model (one of them asking to erase), and the web engine draws no page
  // of a hidden pane.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QWidget* pane = nullptr;
  for (QWidget* candidate : window->findChildren<QWidget*>(QStringLiteral("MessageDetailView")))
    if (candidate->isVisible()) pane = candidate;
  if (!pane) return false;
  const auto shot = [&](const QString& name) { written &= session.write(pane, name); };

  const std::int64_t first = model.search().messages().front().id;
  model.setSelectedMessageIDs({first});
  vb::ScreenshotSession::settle([&] { return model.reading().detail() && model.reading().detail()->row.id == first; });
  if (!model.reading().detail()) return false;
  const vb::MessageDetail sample = *model.reading().detail();

  auto plain = std::make_shared<vb::MessageDetail>(sample);
  plain->html.reset();
  model.reading().setDetail(plain);
  vb::ScreenshotSession::settle();
  shot(QStringLiteral("ReadingPane-plain"));
  // The end of the page: the message's tags and notes under the body.
  if (auto* page = pane->findChild<QScrollArea*>(QStringLiteral("messagePage"))) {
    page->verticalScrollBar()->setValue(page->verticalScrollBar()->maximum());
    vb::ScreenshotSession::settle();
    shot(QStringLiteral("ReadingPane-notes"));
    page->verticalScrollBar()->setValue(0);
  }

  auto html = std::make_shared<vb::MessageDetail>(sample);
  html->html = newsletter;
  html->remoteContent = vb::RemoteContentScanner::scan(newsletter);
  model.reading().setDetail(html);
  auto* body = pane->findChild<QWidget*>(QStringLiteral("HTMLMessageView"));
  vb::ScreenshotSession::settle([&] { return body && body->height() != 480; });
  vb::ScreenshotSession::settle();
  shot(QStringLiteral("ReadingPane-html"));
  if (auto* hosts = pane->findChild<QPushButton*>(QStringLiteral("remoteHostsToggle"))) hosts->click();
  if (auto* provenance = pane->findChild<QToolButton*>(QStringLiteral("provenanceToggle"))) provenance->click();
  // The panel has opened once it is no longer held short.
  vb::ScreenshotSession::settle([&] {
    const auto* panel = pane->findChild<QWidget*>(QStringLiteral("provenancePanel"));
    return panel && panel->maximumHeight() == QWIDGETSIZE_MAX;
  });
  shot(QStringLiteral("ReadingPane-html-hosts-provenance"));
  if (auto* provenance = pane->findChild<QToolButton*>(QStringLiteral("provenanceToggle"))) provenance->click();

  const auto banner = [&](const QString& name, const std::function<void(vb::MessageDetail&)>& change) {
    auto detail = std::make_shared<vb::MessageDetail>(sample);
    detail->html.reset();
    change(*detail);
    model.reading().setDetail(detail);
    vb::ScreenshotSession::settle();
    shot(name);
  };
  banner(QStringLiteral("ReadingPane-banner-hold"), [](vb::MessageDetail& d) { d.onHold = true; });
  banner(QStringLiteral("ReadingPane-banner-erased"), [](vb::MessageDetail& d) {
    d.onHold = true;
    d.row.erased = true;
    d.parsed.reset();
    d.plainText.clear();
    d.shownPlainText.clear();
    d.loadError = vb::localised(vb::ArchiveError::erased(d.row.id));
  });
  banner(QStringLiteral("ReadingPane-banner-load-error"), [](vb::MessageDetail& d) {
    d.parsed.reset();
    d.plainText.clear();
    d.shownPlainText.clear();
    d.loadError = vb::localised(vb::ArchiveError::messageMissing(d.row.id));
  });

  model.reading().setEraseRequested(true);
  vb::ScreenshotSession::settle();
  if (auto* confirmation = pane->findChild<QMessageBox*>(QStringLiteral("eraseConfirmation"))) {
    written &= session.saveSheet(confirmation, QStringLiteral("ReadingPane-erase-confirmation"));
    confirmation->reject();
  } else {
    written = false;
  }
  vb::ScreenshotSession::settle();
  model.reading().setPendingErasure(std::nullopt);
  model.reading().loadDetail();
  return written && webEngineInstalled;
}

const bool registered = vb::registerScreenshotScene("ReadingPane", shootReadingPane);

}  // namespace
