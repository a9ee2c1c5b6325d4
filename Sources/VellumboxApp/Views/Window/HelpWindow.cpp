/*
 * Builds the help window: a filtered tree of articles on one side, and on the other either the
 * page of the selected article or a panel saying nothing matches. selection_ holds the id of the
 * wanted article and ties the two sides together: a click in the tree, a request from another
 * window and the footer's link all write to it, and showPage looks the article up from it afresh.
 * A new query, or a selection made from code, goes through rebuildList, which refills the tree and
 * ends in showPage; a click in the tree goes straight to showPage.
 */
#include "VellumboxApp/Views/Window/HelpWindow.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QSplitter>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "VellumboxApp/Model/WindowContext.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Support/Branding.h"
#include "VellumboxApp/Support/HelpLibrary.h"
#include "VellumboxApp/Views/Common/FlowLayout.h"
#include "VellumboxApp/Views/Sheets/SheetForms.h"
#include "VellumboxApp/Views/Window/SidebarSymbols.h"

namespace vb {

namespace {

constexpr int pageMaximumWidth = 720;
constexpr int sidebarMinimumWidth = 240;

// Nests the tags from the inside out, code, then italic, then bold. A span "a<b" that is both
// literal and strong becomes <b><code>a&lt;b</code></b>.
QString paragraphHtml(const HelpParagraph& paragraph) {
  QString html;
  for (const HelpSpan& span : paragraph) {
    // Escaped before any tag is added: done later, it would turn the tags themselves into visible
    // text, and left out, a "<" in the help text would be read as markup.
    QString text = qtext(span.text).toHtmlEscaped();
    if (span.literal) text = QStringLiteral("<code>") + text + QStringLiteral("</code>");
    if (span.emphasis) text = QStringLiteral("<i>") + text + QStringLiteral("</i>");
    if (span.strong) text = QStringLiteral("<b>") + text + QStringLiteral("</b>");
    html += text;
  }
  // Runs of spaces between search examples stay as typed.
  return QStringLiteral("<span style=\"white-space: pre-wrap\">") + html + QStringLiteral("</span>");
}

QLabel* selectableLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setWordWrap(true);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  return label;
}

QLabel* secondaryLabel(const QString& text, QWidget* parent) {
  return styledLabel(text, TextStyle::callout, true, parent, true);
}

}  // namespace

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("HelpWindow"));
  setWindowTitle(tr("%1 Help").arg(qtext(Branding::productName)));
  setMinimumSize(820, 520);
  resize(defaultWidth, defaultHeight);

  auto* splitter = new QSplitter(this);
  auto* sidebar = new QWidget(splitter);
  sidebar->setMinimumWidth(sidebarMinimumWidth);
  auto* sidebarColumn = new QVBoxLayout(sidebar);
  sidebarColumn->setContentsMargins(8, 8, 0, 8);
  search_ = new QLineEdit(sidebar);
  search_->setObjectName(QStringLiteral("helpSearch"));
  search_->setPlaceholderText(tr("Search help"));
  search_->setClearButtonEnabled(true);
  list_ = new QTreeWidget(sidebar);
  list_->setObjectName(QStringLiteral("helpTopics"));
  list_->setHeaderHidden(true);
  list_->setRootIsDecorated(false);
  list_->setIndentation(8);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  sidebarColumn->addWidget(search_);
  sidebarColumn->addWidget(list_, 1);

  // showPage picks pages by number, so the order of the two addWidget calls on this stack matters:
  // the scrolled article is 0 and the nothing-matches panel is 1.
  pages_ = new QStackedWidget(splitter);
  auto* scroll = new QScrollArea(pages_);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setBackgroundRole(QPalette::Base);
  page_ = new QWidget(scroll);
  page_->setObjectName(QStringLiteral("helpPage"));
  page_->setBackgroundRole(QPalette::Base);
  page_->setAutoFillBackground(true);
  auto* pageRow = new QHBoxLayout(page_);
  pageRow->setContentsMargins(0, 0, 0, 0);
  // The text sits in a column of its own inside the page, so that lines stop growing at
  // pageMaximumWidth. In a wider window the stretch after the column takes up the rest, which
  // keeps the text at the leading edge.
  auto* column = new QWidget(page_);
  column->setMaximumWidth(pageMaximumWidth);
  pageColumn_ = new QVBoxLayout(column);
  pageColumn_->setContentsMargins(24, 24, 24, 24);
  pageColumn_->setSpacing(14);
  pageRow->addWidget(column, 1);
  pageRow->addStretch(0);
  scroll->setWidget(page_);
  pages_->addWidget(scroll);

  auto* empty = new QWidget(pages_);
  empty->setObjectName(QStringLiteral("helpNothingMatches"));
  empty->setBackgroundRole(QPalette::Base);
  empty->setAutoFillBackground(true);
  auto* emptyColumn = new QVBoxLayout(empty);
  emptyColumn->addStretch(1);
  auto* symbol = new QLabel(empty);
  symbol->setPixmap(sidebarSymbol("questionmark.circle", style()).pixmap(48, 48));
  symbol->setAlignment(Qt::AlignCenter);
  auto* emptyTitle = new QLabel(tr("Nothing matches"), empty);
  QFont titleFont = emptyTitle->font();
  titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
  titleFont.setBold(true);
  emptyTitle->setFont(titleFont);
  emptyTitle->setAlignment(Qt::AlignCenter);
  auto* emptyText = secondaryLabel(tr("No help page mentions that."), empty);
  emptyText->setAlignment(Qt::AlignCenter);
  for (QWidget* w : std::initializer_list<QWidget*>{symbol, emptyTitle, emptyText}) emptyColumn->addWidget(w);
  emptyColumn->addStretch(1);
  pages_->addWidget(empty);

  // Extra width goes to the page when the window grows, and the sidebar keeps its own. The
  // starting split of the 900 default is 300 for the sidebar and 600 for the page.
  splitter->setStretchFactor(1, 1);
  constexpr int sidebarWidth = 300;
  splitter->setSizes({sidebarWidth, defaultWidth - sidebarWidth});
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(splitter);

  connect(search_, &QLineEdit::textChanged, this, [this] { rebuildList(); });
  connect(list_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
    // The current item is null when the tree loses its last one, and during a refill the changes
    // come from the code and not from the reader; neither may touch selection_.
    if (rebuilding_ || item == nullptr) return;
    const QString id = item->data(0, Qt::UserRole).toString();
    // Group headings carry no id, so one that becomes current leaves the page as it is.
    if (id.isEmpty()) return;
    selection_ = id;
    showPage();
  });

  // Set before the first rebuildList, so that a window opened without a request starts on the
  // library's first article with its row highlighted.
  if (!HelpLibrary::articles().empty()) selection_ = qtext(HelpLibrary::articles().front().id);
  rebuildList();
}

void HelpWindow::openWithF1(QWidget* window, std::function<QString()> article) {
  // The shortcut is a child of the window and goes away with it. The function is moved into the
  // connection and asked at each press; without one, open gets an empty id, which takeRequest
  // ignores.
  connect(new QShortcut(QKeySequence(Qt::Key_F1), window), &QShortcut::activated, window,
          [article = std::move(article)] { open(article ? article() : QString()); });
}

HelpWindow* HelpWindow::open(const QString& article) {
  // The window deletes itself on closing, and the QPointer then turns null by itself, so the next
  // call makes a new window instead of touching the deleted one.
  static QPointer<HelpWindow> shown;
  if (!shown) {
    shown = new HelpWindow();
    shown->setAttribute(Qt::WA_DeleteOnClose);
  }
  shown->takeRequest(article);
  shown->show();
  shown->raise();
  shown->activateWindow();
  return shown;
}

// selection_ is set first because clearing a filled search field already triggers a rebuild
// through textChanged. The rebuild at the end is still needed: a field that was empty before sends
// no signal.
void HelpWindow::takeRequest(const QString& article) {
  if (article.isEmpty()) return;
  selection_ = article;
  setQuery(QString());
  rebuildList();
}

void HelpWindow::setQuery(const QString& query) { search_->setText(query); }

// Leaves the query alone, so the article can be shown while the filter keeps its row out of the
// tree.
void HelpWindow::select(const QString& article) {
  selection_ = article;
  rebuildList();
}

// Refills the tree for the present query and language. selection_ is read here but never changed,
// so an article that the query filters out keeps its page, and gets its highlight back once the
// query lets it through again.
void HelpWindow::rebuildList() {
  const ReportLanguage language = WindowContext::interfaceReportLanguage();
  const std::string query = utf8(search_->text());
  // Clearing the tree and setting its current item both send currentItemChanged. Without this flag
  // the handler could store the id of a passing row in selection_ before the loop has compared
  // against it.
  rebuilding_ = true;
  list_->clear();
  QTreeWidgetItem* selected = nullptr;
  for (HelpGroup group : allHelpGroups) {
    QTreeWidgetItem* section = nullptr;
    for (const HelpArticle& article : HelpLibrary::articles()) {
      if (article.group != group || !article.matches(query, language)) continue;
      // A heading is made at the first match in its group, so groups without a match do not
      // appear. The outer loop sets the order of the groups, and within one the articles keep the
      // library's order.
      if (section == nullptr) {
        section = new QTreeWidgetItem(list_, {qtext(helpGroupTitle(group, language))});
        // Enabled but not selectable: a heading can't be highlighted like an article.
        section->setFlags(Qt::ItemIsEnabled);
        QFont font = section->font(0);
        font.setBold(true);
        section->setFont(0, font);
        section->setForeground(0, palette().brush(QPalette::PlaceholderText));
      }
      auto* row = new QTreeWidgetItem(section, {qtext(article.title(language))});
      row->setData(0, Qt::UserRole, qtext(article.id));
      row->setToolTip(0, row->text(0));
      if (qtext(article.id) == selection_) selected = row;
    }
    if (section != nullptr) section->setExpanded(true);
  }
  list_->setCurrentItem(selected);
  if (selected == nullptr) list_->clearSelection();
  rebuilding_ = false;
  showPage();
}

// Builds the page from nothing on each call, reading the interface language anew. An id the
// library does not know switches to the other panel and leaves the old page's widgets in place,
// out of sight, until the next article.
void HelpWindow::showPage() {
  const ReportLanguage language = WindowContext::interfaceReportLanguage();
  const HelpArticle* article = HelpLibrary::article(utf8(selection_));
  if (article == nullptr) {
    pages_->setCurrentIndex(1);
    return;
  }
  pages_->setCurrentIndex(0);
  // Later, not now: the footer's button that asked for this page is still in its signal.
  while (QLayoutItem* item = pageColumn_->takeAt(0)) {
    if (QWidget* widget = item->widget()) {
      // A widget waiting for deleteLater lives until control is back in the event loop, and would
      // be drawn among the new page's widgets if it were not hidden.
      widget->hide();
      widget->deleteLater();
    }
    // takeAt hands the item over, so it is deleted here. This also covers the stretch at the
    // page's end, which has no widget.
    delete item;
  }
  QWidget* column = pageColumn_->parentWidget();

  auto* title = selectableLabel(qtext(article->title(language)), column);
  title->setObjectName(QStringLiteral("helpTitle"));
  QFont titleFont = title->font();
  titleFont.setPointSizeF(titleFont.pointSizeF() * 1.5);
  titleFont.setWeight(QFont::DemiBold);
  title->setFont(titleFont);
  pageColumn_->addWidget(title);

  // English readers never get this note, even for an article without a body.
  if (language != ReportLanguage::english && !article->hasBody(language)) {
    auto* noteRow = new QWidget(column);
    auto* noteLine = new QHBoxLayout(noteRow);
    noteLine->setContentsMargins(0, 0, 0, 0);
    noteLine->setSpacing(6);
    auto* symbol = new QLabel(noteRow);
    symbol->setPixmap(sidebarSymbol("character.bubble", style()).pixmap(16, 16));
    noteLine->addWidget(symbol, 0, Qt::AlignTop);
    auto* note = secondaryLabel(tr("This page has not been written in your language yet, so it is shown in English."),
                                noteRow);
    note->setObjectName(QStringLiteral("helpFallbackNote"));
    noteLine->addWidget(note, 1);
    pageColumn_->addWidget(noteRow);
  }

  for (const HelpParagraph& paragraph : helpParagraphs(article->body(language))) {
    auto* text = selectableLabel(paragraphHtml(paragraph), column);
    text->setTextFormat(Qt::RichText);
    text->setObjectName(QStringLiteral("helpParagraph"));
    pageColumn_->addWidget(text);
  }

  auto* dividerRoom = new QWidget(column);
  auto* dividerColumn = new QVBoxLayout(dividerRoom);
  dividerColumn->setContentsMargins(0, 6, 0, 6);
  auto* divider = new QFrame(dividerRoom);
  divider->setFrameShape(QFrame::HLine);
  divider->setFrameShadow(QFrame::Sunken);
  dividerColumn->addWidget(divider);
  pageColumn_->addWidget(dividerRoom);

  auto* footer = new QWidget(column);
  // The question beside its link; the link moves under it only where a longer language
  // leaves no room, never past the column's edge.
  auto* footerRow = new FlowLayout(8, footer);
  footerRow->setContentsMargins(0, 0, 0, 0);
  QLabel* stuck = secondaryLabel(tr("Stuck on something this does not answer?"), footer);
  stuck->setWordWrap(false);
  footerRow->addWidget(stuck);
  // The link leads to the vendor's article, and on that article, where it would lead nowhere new,
  // out to the desktop's browser. The answer is copied into the click handler, which runs long
  // after this call.
  const bool vendorPage = article->id == "brackenfield";
  auto* link = new QPushButton(vendorPage ? QString::fromUtf8(Branding::website)
                                          : tr("Support from ") + qtext(Branding::vendor) + QStringLiteral("…"),
                               footer);
  link->setObjectName(QStringLiteral("helpFooterLink"));
  link->setFlat(true);
  link->setCursor(Qt::PointingHandCursor);
  link->setStyleSheet(QStringLiteral("QPushButton { color: palette(link); border: none; padding: 0; }"));
  connect(link, &QPushButton::clicked, this, [this, vendorPage] {
    if (vendorPage)
      QDesktopServices::openUrl(QUrl(QString::fromUtf8(Branding::supportURL)));
    else
      select(QStringLiteral("brackenfield"));
  });
  link->setFont(styledFont(link->font(), TextStyle::callout));
  footerRow->addWidget(link);
  pageColumn_->addWidget(footer);
  // Takes the spare height, so that a short article stays at the top instead of spreading over the
  // window.
  pageColumn_->addStretch(1);
}

}  // namespace vb
