#include "VellumboxApp/Render/MarkdownWebView.h"

#include <QPointer>
#include <QVBoxLayout>
#include <memory>
#include <optional>

#include "MailCore/HeldBackLinks.h"
#include "VellumboxApp/Render/ArchivedContentView.h"

namespace vb::MarkdownWebView {

namespace {

using namespace archivedcontent;

class WebMarkdownPageView final : public MarkdownPageView {
 public:
  explicit WebMarkdownPageView(QWidget* parent) : MarkdownPageView(parent) {
    setObjectName(QStringLiteral("markdownPage"));
    const LockedDownProfile made = makeLockedDownProfile(this);
    profile_ = made.profile;
    pages_ = made.pages;
    view_ = new ArchivedContentWebView(/*forwardsPlainMenu=*/false, this);
    page_ = new ArchivedContentPage(profile_, view_);
    page_->setBackgroundColor(Qt::transparent);
    // A link to one of the page's places ("#name") moves the page there without asking the
    // policy. A jump the policy is asked about (a held-back link to "#name") moves the page
    // here, as it scrolls itself.
    page_->revealAnchor = [page = page_](const std::string& name) {
      page->findAnchor(name, /*scrollItself=*/true, [](std::optional<double>) {});
    };
    view_->setPage(page_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
  }

  ~WebMarkdownPageView() override {
    delete view_;  // the page goes before its profile
  }

  void showPage(const std::string& page, bool opensLinks) override {
    page_->opensLinks = opensLinks;
    if (loaded_ && *loaded_ == page) return;
    loaded_ = page;
    HeldBackLinks links(page);
    page_->show(*pages_, std::make_shared<const std::string>(links.html()), links.destinations());
  }

 private:
  QWebEngineProfile* profile_ = nullptr;
  PageHandler* pages_ = nullptr;
  QWebEngineView* view_ = nullptr;
  ArchivedContentPage* page_ = nullptr;
  std::optional<std::string> loaded_;
};

}  // namespace

MarkdownPageView* make(QWidget* parent) { return new WebMarkdownPageView(parent); }

}  // namespace vb::MarkdownWebView
