#include "VellumboxApp/Views/Previews/PreviewDocuments.h"

#include <QAction>
#include <QButtonGroup>
#include <QContextMenuEvent>
#include <QEvent>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QMenu>
#include <QMimeDatabase>
#include <QMouseEvent>
#include <QPalette>
#include <QPdfDocument>
#include <QPdfView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyle>
#include <QTextBrowser>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <poppler-qt6.h>
#include <vector>

#include "VellumboxApp/Model/PreviewKind.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Support/Formatting.h"
#include "VellumboxApp/Views/Common/Capsule.h"
#include "VellumboxApp/Views/Compliance/ComplianceParts.h"
#include "VellumboxApp/Views/Previews/AttachmentPreview.h"
#include "VellumboxApp/Views/Previews/MarkdownPageView.h"

namespace vb {

namespace {

struct Texts {
  Q_DECLARE_TR_FUNCTIONS(Vellumbox)
};

constexpr int imageMargin = 20;

QLabel* captionLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  QFont font = label->font();
  font.setPointSizeF(font.pointSizeF() * 0.85);
  label->setFont(font);
  label->setForegroundRole(QPalette::PlaceholderText);
  return label;
}

// The colours of a Markdown page, light or dark as the palette is.
struct PageColours {
  QString rule, code, muted, link;
  explicit PageColours(const QPalette& palette) {
    const bool dark = palette.color(QPalette::Base).lightness() < palette.color(QPalette::Text).lightness();
    rule = QLatin1String(dark ? "#48484a" : "#d2d2d7");
    code = QLatin1String(dark ? "rgba(255, 255, 255, 0.08)" : "rgba(0, 0, 0, 0.05)");
    muted = QLatin1String(dark ? "#a1a1a6" : "#6e6e73");
    link = QLatin1String(dark ? "#4da3ff" : "#0b62c4");
  }
};

// Draws Markdown pages where the program installed no web engine for them (the shell's
// tests): never loads anything — no network, no local file, no image.
// The page is written for a web engine; this widget reads a subset of HTML and CSS, so
// what the page's style sheet draws is said again in that subset: task boxes as the
// list's own check boxes, table borders and padding as table attributes, code and header
// cells on their background, and a quotation as a cell with its rule as left border.
class MarkdownPage : public QTextBrowser {
 public:
  MarkdownPage(bool opensLinks, QWidget* parent) : QTextBrowser(parent), opensLinks_(opensLinks) {
    setOpenLinks(false);
    setOpenExternalLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) { follow(url); });
  }
  QVariant loadResource(int, const QUrl&) override { return {}; }

  void showPage(const std::string& page) {
    const PageColours colours(palette());
    document()->setDefaultStyleSheet(
        QStringLiteral("table { border-collapse: collapse; border-style: solid; border-color: %1; margin-bottom: 12px; }"
                       "th { background-color: %2; }"
                       "code, pre { background-color: %2; }"
                       "td.quote { border-left-width: 3px; border-left-style: solid; border-left-color: %1; "
                       "padding-left: 12px; color: %3; }"
                       "a { color: %4; } .link, .picture { color: %3; }")
            .arg(colours.rule, colours.code, colours.muted, colours.link));
    QString html = qtext(page);
    // The writer's task boxes open the first paragraph of their item.
    for (const auto& [box, marker] : {std::pair{"<input type=\"checkbox\" class=\"task\" disabled checked>", "checked"},
                                      std::pair{"<input type=\"checkbox\" class=\"task\" disabled>", "unchecked"}})
      for (const QString& paragraph : {QStringLiteral("<p>"), QString()})
        html.replace(QStringLiteral("<li>") + paragraph + QLatin1String(box),
                     QStringLiteral("<li class=\"%1\">%2").arg(QLatin1String(marker), paragraph));
    static const QRegularExpression table(QStringLiteral("<table(?=[\\s>])"));
    html.replace(table, QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"6\""));
    // A quotation as a cell whose left border is its rule.
    static const QRegularExpression quote(QStringLiteral("<blockquote(\\s[^>]*)?>"));
    html.replace(quote, QStringLiteral("<table class=\"quote\" width=\"100%\" cellspacing=\"0\" cellpadding=\"0\">"
                                       "<tr><td class=\"quote\">"));
    html.replace(QLatin1String("</blockquote>"), QLatin1String("</td></tr></table>"));
    setHtml(html);
  }

 protected:
  // A link's menu keeps Qt's "Copy Link Location" (the link as the page wrote it) and, while
  // links may open, offers "Open Link", which goes where a click goes.
  void contextMenuEvent(QContextMenuEvent* event) override {
    const std::unique_ptr<QMenu> menu(createStandardContextMenu(event->pos()));
    const QString link = anchorAt(event->pos());
    if (!link.isEmpty() && opensLinks_) {
      auto* open = new QAction(Texts::tr("Open Link"), menu.get());
      connect(open, &QAction::triggered, this, [this, link] { follow(QUrl(link)); });
      menu->insertAction(menu->actions().value(0), open);
    }
    menu->exec(event->globalPos());
  }

 private:
  void follow(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    if (scheme.isEmpty() && url.path().isEmpty() && url.hasFragment()) {
      scrollToAnchor(url.fragment());
    } else if (opensLinks_ && (scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
                               scheme == QLatin1String("mailto"))) {
      handToDesktop(url);
    }
  }
  bool opensLinks_;
};

// The links of a PDF under the pointer of its page view. Qt PDF draws the pages but knows
// no links, so poppler reads their areas, page by page as they are first pointed at. A
// click on a link to a page of the document scrolls there. A click on a web or mail link
// (http, https, mailto, in any case) hands it to the desktop when links may open; a click
// on any other link, or with links closed, is taken and goes nowhere: no program is
// started, no file opened.
class PdfLinks final : public QObject {
 public:
  PdfLinks(const QString& path, QPdfView* view, QPdfDocument* document, bool opensLinks)
      : QObject(view), view_(view), document_(document), opensLinks_(opensLinks), links_(Poppler::Document::load(path)) {
    view_->viewport()->setMouseTracking(true);
    view_->viewport()->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
      case QEvent::MouseMove: {
        const bool overLink = linkAt(static_cast<QMouseEvent*>(event)->position()) != nullptr;
        if (overLink) view_->viewport()->setCursor(Qt::PointingHandCursor);
        else view_->viewport()->unsetCursor();
        return false;
      }
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
        return linkAt(static_cast<QMouseEvent*>(event)->position()) != nullptr;
      case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const Link* link = linkAt(mouse->position());
        if (!link) return false;
        if (mouse->button() != Qt::LeftButton) return true;
        if (link->page) {
          scrollTo(*link->page, link->top);
          return true;
        }
        const QString scheme = link->url.scheme().toLower();
        if (opensLinks_ &&
            (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto")))
          handToDesktop(link->url);
        return true;
      }
      default:
        return false;
    }
  }

 private:
  struct Link {
    QRectF area;  // in parts of the page's width and height, from its top left
    QUrl url;     // empty for a link that leads anywhere but to an address
    std::optional<int> page;  // a page of this document (from 0) the link leads to
    qreal top = 0;            // where on that page, in parts of its height
  };

  // The pages as the view lays them out: fitted to the width inside the document margins,
  // one below the other with the page spacing, centred across; in document coordinates.
  std::vector<QRect> pageFrames() const {
    std::vector<QRect> frames;
    if (document_->status() != QPdfDocument::Status::Ready) return frames;
    const int pages = document_->pageCount();
    const QMargins margins = view_->documentMargins();
    const int viewportWidth = view_->viewport()->width();
    const qreal resolution = QGuiApplication::primaryScreen()->logicalDotsPerInch() / 72.0;
    std::vector<QSize> sizes;
    int widest = 0;
    for (int page = 0; page < pages; ++page) {
      QSize size = (document_->pagePointSize(page) * resolution).toSize();
      if (size.width() > 0) size *= qreal(viewportWidth - margins.left() - margins.right()) / qreal(size.width());
      widest = std::max(widest, size.width());
      sizes.push_back(size);
    }
    const int documentWidth = std::max(widest + margins.left() + margins.right(), viewportWidth);
    int top = margins.top();
    for (int page = 0; page < pages; ++page) {
      frames.emplace_back(QPoint((documentWidth - sizes[page].width()) / 2, top), sizes[page]);
      top += sizes[page].height() + view_->pageSpacing();
    }
    return frames;
  }

  // The link under a point of the viewport.
  const Link* linkAt(QPointF position) {
    if (!links_) return nullptr;
    const std::vector<QRect> frames = pageFrames();
    const QPointF at = position + QPointF(view_->horizontalScrollBar()->value(), view_->verticalScrollBar()->value());
    for (int page = 0; page < static_cast<int>(frames.size()); ++page) {
      const QRect& frame = frames[static_cast<std::size_t>(page)];
      if (at.y() < frame.top()) return nullptr;
      if (!frame.contains(at.toPoint()) || frame.isEmpty()) continue;
      const QPointF onPage((at.x() - frame.left()) / frame.width(), (at.y() - frame.top()) / frame.height());
      for (const Link& link : linksOf(page))
        if (link.area.contains(onPage)) return &link;
      return nullptr;
    }
    return nullptr;
  }

  // Shows `page` from `top` (a part of its height) at the top of the view.
  void scrollTo(int page, qreal top) {
    const std::vector<QRect> frames = pageFrames();
    if (page < 0 || page >= static_cast<int>(frames.size())) return;
    const QRect& frame = frames[static_cast<std::size_t>(page)];
    view_->verticalScrollBar()->setValue(frame.top() + qRound(std::clamp(top, 0.0, 1.0) * frame.height()));
  }

  const std::vector<Link>& linksOf(int page) {
    const auto known = pages_.find(page);
    if (known != pages_.end()) return known->second;
    std::vector<Link>& links = pages_[page];
    if (const std::unique_ptr<Poppler::Page> read = links_->page(page))
      for (const std::unique_ptr<Poppler::Link>& link : read->links()) {
        Link found{link->linkArea().normalized(), {}, std::nullopt, 0};
        if (link->linkType() == Poppler::Link::Browse) {
          found.url = QUrl(static_cast<const Poppler::LinkBrowse&>(*link).url(), QUrl::StrictMode);
        } else if (link->linkType() == Poppler::Link::Goto) {
          // A link into another file leads nowhere here.
          const auto& jump = static_cast<const Poppler::LinkGoto&>(*link);
          const Poppler::LinkDestination destination = jump.destination();
          if (!jump.isExternal() && destination.pageNumber() >= 1) {
            found.page = destination.pageNumber() - 1;
            if (destination.isChangeTop()) found.top = destination.top();
          }
        }
        links.push_back(found);
      }
    return links;
  }

  QPdfView* view_;
  QPdfDocument* document_;
  bool opensLinks_;
  std::unique_ptr<Poppler::Document> links_;  // none for a file poppler cannot read
  std::map<int, std::vector<Link>> pages_;
};

}  // namespace

QWidget* makeEmptyPreview(const QString& title, const QString& description, QWidget* parent,
                          std::string_view symbol) {
  auto* page = new QWidget(parent);
  page->setObjectName(QStringLiteral("EmptyPreview"));
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(20, 20, 20, 20);
  layout->addStretch();
  auto* heading = new QLabel(title, page);
  if (!symbol.empty())
    layout->addWidget(symbolLabel(symbol, heading->palette().color(QPalette::PlaceholderText), 28, page), 0,
                      Qt::AlignHCenter);
  heading->setObjectName(QStringLiteral("emptyTitle"));
  QFont font = heading->font();
  font.setBold(true);
  font.setPointSizeF(font.pointSizeF() * 1.2);
  heading->setFont(font);
  heading->setAlignment(Qt::AlignCenter);
  auto* text = new QLabel(description, page);
  text->setObjectName(QStringLiteral("emptyDescription"));
  // Descriptions carry attachment names and read errors: shown as written, never as markup.
  text->setTextFormat(Qt::PlainText);
  text->setAlignment(Qt::AlignCenter);
  text->setWordWrap(true);
  text->setForegroundRole(QPalette::PlaceholderText);
  layout->addWidget(heading);
  layout->addWidget(text);
  layout->addStretch();
  return page;
}

QWidget* makePdfPreview(const QString& path, bool opensLinks, QWidget* parent) {
  auto* page = new QWidget(parent);
  page->setObjectName(QStringLiteral("PDFPreview"));
  // The document goes before its view: a view that outlives its document is fine, the other
  // way round the document's last signal reaches a view half torn down.
  auto* document = new QPdfDocument(page);
  auto* view = new QPdfView(page);
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(view);
  document->load(path);
  view->setDocument(document);
  view->setPageMode(QPdfView::PageMode::MultiPage);
  view->setZoomMode(QPdfView::ZoomMode::FitToWidth);
  view->setBackgroundRole(QPalette::Base);
  new PdfLinks(path, view, document, opensLinks);
  return page;
}

ImagePreview::ImagePreview(const QString& path, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("ImagePreview"));
  QImageReader reader(path);
  reader.setAutoTransform(true);
  image_ = reader.read();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  if (image_.isNull()) {
    QWidget* empty = makeEmptyPreview(tr("Not a readable image"),
                                      tr("The bytes were extracted, but they do not decode as an image."), this, "photo");
    empty->installEventFilter(this);
    layout->addWidget(empty);
  } else {
    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setAlignment(Qt::AlignCenter);
    picture_ = new QLabel(scroll_);
    picture_->setAlignment(Qt::AlignCenter);
    picture_->setContentsMargins(imageMargin, imageMargin, imageMargin, imageMargin);
    scroll_->setWidget(picture_);
    scroll_->viewport()->installEventFilter(this);
    picture_->installEventFilter(this);
    layout->addWidget(scroll_);
  }
  layOut();
}

void ImagePreview::toggle() {
  if (image_.isNull()) return;
  actualSize_ = !actualSize_;
  layOut();
}

void ImagePreview::layOut() {
  setToolTip(actualSize_ ? tr("Click to fit the window") : tr("Click to view at actual size"));
  if (!scroll_) return;
  scroll_->setWidgetResizable(!actualSize_);
  const Qt::ScrollBarPolicy bars = actualSize_ ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
  scroll_->setHorizontalScrollBarPolicy(bars);
  scroll_->setVerticalScrollBarPolicy(bars);
  if (actualSize_) {
    picture_->setPixmap(QPixmap::fromImage(image_));
    picture_->adjustSize();
    return;
  }
  const QSize room = scroll_->viewport()->size() - QSize(2 * imageMargin, 2 * imageMargin);
  if (room.width() > 0 && room.height() > 0)
    picture_->setPixmap(QPixmap::fromImage(image_.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

bool ImagePreview::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    toggle();
    return true;
  }
  if (event->type() == QEvent::Resize && scroll_ && watched == scroll_->viewport() && !actualSize_) layOut();
  return QWidget::eventFilter(watched, event);
}

// Keeps a note (a sibling of the view, so that it keeps the window's font) over the bottom
// centre of a scrolling view, `gap` points above the edge of what it shows, wherever a resize
// or a scroll bar coming and going moves that edge.
class BottomNote final : public QObject {
 public:
  BottomNote(QWidget* note, QAbstractScrollArea* view, int gap) : QObject(note), note_(note), view_(view), gap_(gap) {
    view->viewport()->installEventFilter(this);
    place();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Resize || event->type() == QEvent::Move) place();
    return QObject::eventFilter(watched, event);
  }

 private:
  void place() {
    note_->adjustSize();
    const QWidget* viewport = view_->viewport();
    const QRect shown(viewport->mapTo(note_->parentWidget(), QPoint(0, 0)), viewport->size());
    note_->move(shown.center().x() - note_->width() / 2, shown.bottom() + 1 - gap_ - note_->height());
    note_->raise();
  }

  QWidget* note_;
  QAbstractScrollArea* view_;
  int gap_;
};

QWidget* makeTextPreview(const PreviewText& loaded, QWidget* parent) {
  auto* page = new QWidget(parent);
  page->setObjectName(QStringLiteral("TextPreview"));
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* text = new QPlainTextEdit(page);
  text->setObjectName(QStringLiteral("previewText"));
  text->setReadOnly(true);
  text->setFrameShape(QFrame::NoFrame);
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setPointSize(10);
  text->setFont(font);
  text->document()->setDocumentMargin(14);
  text->setPlainText(qtext(loaded.text));
  layout->addWidget(text);
  if (loaded.truncated) {
    // On a translucent capsule floating over the text; the last lines can scroll up clear of it.
    QColor material = text->palette().color(QPalette::Window);
    material.setAlphaF(0.92f);
    auto* capsule = new Capsule(material, page);
    auto* inside = new QHBoxLayout(capsule);
    inside->setContentsMargins(4, 4, 4, 4);
    auto* note = captionLabel(Texts::tr("Showing the first 512 KB"), capsule);
    note->setObjectName(QStringLiteral("truncationNote"));
    inside->addWidget(note);
    new BottomNote(capsule, text, 6);
    text->setCenterOnScroll(true);
  }
  return page;
}

QWidget* makeMarkdownPreview(const MarkdownPreview& converted, const PreviewText& written, bool opensLinks,
                             QWidget* parent) {
  auto* page = new QWidget(parent);
  page->setObjectName(QStringLiteral("MarkdownPreview"));
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* header = new QHBoxLayout;
  header->setContentsMargins(8, 8, 8, 8);
  header->setSpacing(0);
  auto* formatted = new QToolButton(page);
  formatted->setObjectName(QStringLiteral("formattedButton"));
  formatted->setText(Texts::tr("Formatted"));
  auto* asWritten = new QToolButton(page);
  asWritten->setObjectName(QStringLiteral("markdownButton"));
  asWritten->setText(QStringLiteral("Markdown"));
  auto* group = new QButtonGroup(page);
  for (QToolButton* button : {formatted, asWritten}) {
    button->setCheckable(true);
    button->setAutoRaise(false);
    group->addButton(button);
    header->addWidget(button);
  }
  formatted->setChecked(true);
  header->addStretch();
  auto* note = captionLabel(Texts::tr("Showing the first 512 KB"), page);
  note->setObjectName(QStringLiteral("truncationNote"));
  note->hide();
  header->addWidget(note);
  layout->addLayout(header);
  auto* rule = new QFrame(page);
  rule->setFrameShape(QFrame::HLine);
  rule->setFrameShadow(QFrame::Sunken);
  layout->addWidget(rule);

  auto* stack = new QStackedWidget(page);
  // The page draws no background of its own: this one shows through.
  stack->setBackgroundRole(QPalette::Base);
  stack->setAutoFillBackground(true);
  if (const MarkdownPageFactory& factory = markdownPageFactory()) {
    MarkdownPageView* view = factory(stack);
    stack->addWidget(view);
    if (converted.page) view->showPage(*converted.page, opensLinks);
  } else {
    auto* browser = new MarkdownPage(opensLinks, stack);
    browser->setObjectName(QStringLiteral("markdownPage"));
    browser->setFrameShape(QFrame::NoFrame);
    browser->document()->setDocumentMargin(14);
    stack->addWidget(browser);
    if (converted.page) browser->showPage(*converted.page);
  }
  stack->addWidget(makeTextPreview(written, stack));
  layout->addWidget(stack, 1);

  const bool hasPage = converted.page.has_value(), truncated = converted.truncated;
  const auto showWhatIsChosen = [stack, asWritten, note, hasPage, truncated] {
    const bool source = asWritten->isChecked();
    stack->setCurrentIndex(source || !hasPage ? 1 : 0);
    note->setVisible(!source && hasPage && truncated);
  };
  QObject::connect(group, &QButtonGroup::buttonToggled, page, [showWhatIsChosen](QAbstractButton*, bool on) {
    if (on) showWhatIsChosen();
  });
  showWhatIsChosen();
  return page;
}

QWidget* makeFileFacts(const QString& path, QWidget* parent) {
  const QFileInfo info(path);
  const QMimeType type = QMimeDatabase().mimeTypeForFile(info);
  auto* page = new QWidget(parent);
  page->setObjectName(QStringLiteral("FileFactsPreview"));
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(24, 24, 24, 24);
  layout->setSpacing(8);
  layout->addStretch();
  auto* symbol = new QLabel(page);
  const QIcon icon = QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName()));
  symbol->setPixmap((icon.isNull() ? page->style()->standardIcon(QStyle::SP_FileIcon) : icon).pixmap(64, 64));
  symbol->setAlignment(Qt::AlignCenter);
  layout->addWidget(symbol);
  auto* name = new QLabel(info.fileName(), page);
  name->setTextFormat(Qt::PlainText);
  QFont font = name->font();
  font.setBold(true);
  font.setPointSizeF(font.pointSizeF() * 1.15);
  name->setFont(font);
  name->setAlignment(Qt::AlignCenter);
  name->setTextInteractionFlags(Qt::TextSelectableByMouse);
  layout->addWidget(name);
  auto* facts = new QLabel(type.comment() + QStringLiteral(" · ") + qtext(FormatterCache::shared().bytes(info.size())) +
                               QStringLiteral(" · ") + type.name(),
                           page);
  facts->setObjectName(QStringLiteral("fileFacts"));
  facts->setAlignment(Qt::AlignCenter);
  facts->setForegroundRole(QPalette::PlaceholderText);
  layout->addWidget(facts);
  auto* explanation = new QLabel(
      Texts::tr("This kind of file has no preview here. The program your desktop uses for it can open a private copy."),
      page);
  explanation->setWordWrap(true);
  explanation->setAlignment(Qt::AlignCenter);
  layout->addWidget(explanation);
  auto* open = new QPushButton(Texts::tr("Open With Default Application"), page);
  open->setObjectName(QStringLiteral("openWithDefaultApplication"));
  QObject::connect(open, &QPushButton::clicked, page, [page, path] { openFileWithDefaultApplication(page->window(), path); });
  auto* row = new QHBoxLayout;
  row->addStretch();
  row->addWidget(open);
  row->addStretch();
  layout->addLayout(row);
  layout->addStretch();
  return page;
}

}  // namespace vb
