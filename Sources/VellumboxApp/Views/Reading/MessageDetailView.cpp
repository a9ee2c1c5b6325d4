/*
 * Shows the chosen message, or a loading or empty page in its place, as three pages of one stack.
 * The model signals lead to refresh(), which picks the page; for a message, showMessage() builds
 * header and provenance anew, lets showBody() choose between HTML and plain text, and replaces the
 * notes only when another message comes. Sections are exchanged through replaceWidget(), so each
 * member pointer has to name a widget already in its layout. Clicks change the models or a view
 * flag, and the affected part is then built again.
 */
#include "VellumboxApp/Views/Reading/MessageDetailView.h"

#include <QApplication>
#include <QDrag>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QStyle>
#include <QStyleOption>
#include <QToolButton>
#include <QVBoxLayout>
#include <pwd.h>
#include <unistd.h>

#include "VellumboxApp/Model/AccountsModel.h"
#include "VellumboxApp/Model/ComplianceModel.h"
#include "VellumboxApp/Model/DragExport.h"
#include "VellumboxApp/Model/ExportModel.h"
#include "VellumboxApp/Model/MessageDetail.h"
#include "VellumboxApp/Model/OrganisationModel.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Model/ReadingModel.h"
#include "VellumboxApp/Model/ReadingPaneText.h"
#include "VellumboxApp/Model/SearchModel.h"
#include "VellumboxApp/Support/FilterTexts.h"
#include "VellumboxApp/Support/Formatting.h"
#include "VellumboxApp/Support/Preferences.h"
#include "VellumboxApp/Views/Common/Capsule.h"
#include "VellumboxApp/Views/Common/FlowLayout.h"
#include "VellumboxApp/Views/Common/SizedFont.h"
#include "VellumboxApp/Views/Common/WrappedTextView.h"
#include "VellumboxApp/Views/Compliance/ComplianceParts.h"
#include "VellumboxApp/Views/Window/SidebarSymbols.h"
#include "VellumboxApp/Views/Reading/AttachmentStrip.h"
#include "VellumboxApp/Views/List/MessageContextMenu.h"
#include "VellumboxApp/Views/List/MessageListView.h"
#include "VellumboxApp/Views/Reading/MessageBodyView.h"
#include "VellumboxApp/Views/Reading/MessageNotesView.h"
#include "VellumboxApp/Views/Sheets/SheetForms.h"
#include "VellumboxApp/Model/SenderImageService.h"

namespace vb {

namespace {

// One person in the header: a chip that opens the person's menu. While the pointer is over
// it, it is tinted with the accent and shows a chevron after the name, in room the chip
// keeps for it (its right padding) so that nothing moves.
class AddressToken final : public QToolButton {
 public:
  static constexpr int chevronSize = 9;
  static constexpr int chevronGap = 4;

  // The colour is for the hover chevron alone. Room for it has to come from whoever styles the
  // chip: contactChip() by right padding, senderLine() by the margin of its inner layout.
  AddressToken(const QColor& chevron, QWidget* parent) : QToolButton(parent), chevron_(chevron) {}

  // A label of several pieces is laid out inside the chip; the chip takes the room they need.
  QSize sizeHint() const override { return layout() ? layout()->sizeHint() : QToolButton::sizeHint(); }
  // A recipient chip has plain button text and no layout, so it falls back to the button's own
  // size. The sender chip has a layout and no text, and would come out far too small without this.
  QSize minimumSizeHint() const override { return layout() ? layout()->minimumSize() : QToolButton::minimumSizeHint(); }

 protected:
  // The chevron is painted by this class, so the change of state has to ask for a repaint itself.
  // The base class still gets the event for its own hover handling.
  void enterEvent(QEnterEvent* event) override {
    hovering_ = true;
    update();
    QToolButton::enterEvent(event);
  }
  void leaveEvent(QEvent* event) override {
    hovering_ = false;
    update();
    QToolButton::leaveEvent(event);
  }
  void paintEvent(QPaintEvent* event) override {
    QToolButton::paintEvent(event);
    if (!hovering_) return;
    QPainter painter(this);
    const QPixmap chevron = tintedSymbol("chevron.down", chevron_, chevronSize, this);
    // Drawn after the button, so that it lies on top of the hover tint. In a chip 120 wide and 25
    // high it stands at x = 120 - 6 - 9 = 105 and y = (25 - 9) / 2 = 8, within the reserved
    // padding.
    painter.drawPixmap(QPoint(width() - 6 - chevronSize, (height() - chevronSize) / 2), chevron);
  }

 private:
  QColor chevron_;
  bool hovering_ = false;
};

constexpr int sidePadding = 22;
// A floor for the HTML body in pixels, applied wherever its height is set, so that a page
// reporting next to nothing still gets a visible area.
constexpr int smallestHTMLHeight = 120;
// The most lines of the subject the header shows at once.
constexpr int subjectLines = 6;
// Counted in UTF-16 units of the QString. It keeps a huge subject from being laid out in a
// word-wrapped label while the message is still being read.
constexpr qsizetype loadingSubjectLength = 1000;

// Yields #rrggbb without the alpha, so it suits opaque colours only; a translucent one has to be
// written into a style sheet as rgba().
QString colourName(const QColor& colour) { return colour.name(QColor::HexRgb); }

// Makes the labels for text taken from messages as well as for the pane's own. A size of 12
// becomes a font of 9 points. The colour goes into the palette, where senderLine() later reads it
// back.
QLabel* text(const QString& content, double pointSize, const QColor& colour, QWidget* parent,
             QFont::Weight weight = QFont::Normal) {
  auto* label = new QLabel(content, parent);
  QFont font = label->font();
  font.setPointSizeF(pointSize * 0.75);  // the Parts' sizes are in points of 1/96 inch
  font.setWeight(weight);
  label->setFont(font);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, colour);
  palette.setColor(QPalette::Text, colour);
  label->setPalette(palette);
  // Subjects, names and addresses come out of mail; as plain text, something like <b> is shown as
  // it was written instead of being interpreted.
  label->setTextFormat(Qt::PlainText);
  return label;
}

QWidget* rule(QWidget* parent, const QColor& colour = MessageDetailView::hairline()) {
  auto* line = new QWidget(parent);
  line->setFixedHeight(1);
  // A child widget does not paint its palette's window colour unless told to, and the line would
  // stay invisible without this.
  line->setAutoFillBackground(true);
  QPalette palette = line->palette();
  palette.setColor(QPalette::Window, colour);
  line->setPalette(palette);
  return line;
}

// Asks for the effective user of the process and turns to the environment only when the account
// has no entry. The result may be empty if USER is not set either. It is read once, at
// construction, and named as the requester of an erasure.
std::string loginName() {
  if (const passwd* user = getpwuid(geteuid()); user && user->pw_name) return user->pw_name;
  return utf8(qEnvironmentVariable("USER"));
}

// The sender's picture when there is none to show: a circle in a colour of the name, with
// its initials.
constexpr int senderPictureSide = 32;

// The pixmap is sized in device pixels but drawn on in logical ones: at a ratio of 2 it holds 64
// by 64 pixels and is still painted as 32 by 32. It has to be filled, since a new pixmap starts
// with undefined contents.
QPixmap clearSquare(qreal devicePixelRatio) {
  QPixmap picture(QSize(senderPictureSide, senderPictureSide) * devicePixelRatio);
  picture.setDevicePixelRatio(devicePixelRatio);
  picture.fill(Qt::transparent);
  return picture;
}

QPixmap fallbackPicture(const std::string& name, qreal devicePixelRatio) {
  constexpr int side = senderPictureSide;
  QPixmap picture = clearSquare(devicePixelRatio);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  // Only the hue depends on the name. Saturation and brightness are fixed, so the white initials
  // stand on a similarly strong colour for each sender.
  painter.setBrush(QColor::fromHsvF(static_cast<float>(readingpane::fallbackHue(name)), 0.42f, 0.72f));
  painter.drawEllipse(QRectF(0, 0, side, side));
  QFont font = QApplication::font();
  // Set in pixels, not points, because the circle is 32 pixels wide whatever the font resolution
  // of the screen.
  font.setPixelSize(12);
  font.setWeight(QFont::DemiBold);
  painter.setFont(font);
  painter.setPen(Qt::white);
  painter.drawText(QRectF(0, 0, side, side), Qt::AlignCenter, qtext(readingpane::initials(name)));
  return picture;
}

// A found picture filling the same circle as the fallback, its proportions kept (what
// overflows is cut), with a faint ring drawn inside the circle.
QPixmap senderPicture(const QImage& image, qreal devicePixelRatio) {
  constexpr int side = senderPictureSide;
  QPixmap picture = clearSquare(devicePixelRatio);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  const QRectF square(0, 0, side, side);
  QPainterPath circle;
  circle.addEllipse(square);
  painter.setClipPath(circle);
  // The shorter side is fitted to the circle and the longer one runs over: an image of 200 by 100
  // becomes 64 by 32 and is drawn from x = (32 - 64) / 2 = -16, so the clip takes 16 off either
  // side.
  QSizeF filled = QSizeF(image.size()).scaled(square.size(), Qt::KeepAspectRatioByExpanding);
  // A size without area leaves nothing to centre, so the plain square stands in for it.
  if (filled.isEmpty()) filled = square.size();
  painter.drawImage(QRectF(QPointF((side - filled.width()) / 2, (side - filled.height()) / 2), filled), image);
  painter.setClipping(false);
  painter.setPen(QPen(QColor::fromRgbF(0, 0, 0, 0.08f), 1));
  painter.setBrush(Qt::NoBrush);
  // A pen of width 1 covers half a pixel on either side of its path. Drawn from 0.5 to 31.5, the
  // ring fills 0 to 32 and is not cut at the pixmap's edge.
  painter.drawEllipse(square.adjusted(0.5, 0.5, -0.5, -0.5));
  return picture;
}

// The last two kinds leave the switch and share the red below it. With no default branch, a
// compiler can warn when a kind is added and not handled here.
QColor bannerTint(readingpane::BannerKind kind) {
  switch (kind) {
    case readingpane::BannerKind::onHold: return QColor(0xf0, 0x8a, 0x00);
    case readingpane::BannerKind::partlyListed: return QColor(0x0a, 0x64, 0xd8);
    case readingpane::BannerKind::erased:
    case readingpane::BannerKind::loadError: break;
  }
  return QColor(0xd7, 0x2c, 0x25);
}

const char* bannerSymbol(readingpane::BannerKind kind) {
  switch (kind) {
    case readingpane::BannerKind::onHold: return "hand.raised.fill";
    case readingpane::BannerKind::erased: return "trash.slash.fill";
    case readingpane::BannerKind::partlyListed: return "info.circle";
    case readingpane::BannerKind::loadError: break;
  }
  return "exclamationmark.triangle.fill";
}

// The two flags that call for no attention get the neutral ink. The return after the switch is
// there for a value outside the enumerators.
QColor flagColour(MessageFlag flag) {
  switch (flag) {
    case MessageFlag::flagged: return QColor(0xf0, 0x8a, 0x00);
    case MessageFlag::answered: return QColor(0x0a, 0x64, 0xd8);
    case MessageFlag::draft: return QColor(0x8e, 0x44, 0xad);
    case MessageFlag::deleted: return QColor(0xd7, 0x2c, 0x25);
    case MessageFlag::seen:
    case MessageFlag::recent: return MessageDetailView::inkSecondary();
  }
  return MessageDetailView::inkSecondary();
}

const char* flagSymbol(MessageFlag flag) {
  switch (flag) {
    case MessageFlag::flagged: return "flag.fill";
    case MessageFlag::answered: return "arrowshape.turn.up.left";
    case MessageFlag::draft: return "pencil";
    case MessageFlag::deleted: return "trash";
    case MessageFlag::seen: return "envelope.open";
    case MessageFlag::recent: break;
  }
  return "sparkles";
}

// Puts `fresh` into the exact place of `current` and lets the member follow, as it is passed by
// reference. If `current` is null, `fresh` is only remembered and enters no layout, which is why
// the constructor fills each of these places with an empty widget first.
void replaceWidget(QLayout* layout, QWidget*& current, QWidget* fresh) {
  if (current) {
    delete layout->replaceWidget(current, fresh);  // the old item is ours to delete
    // Later: the old part may be the sender of the click that replaces it.
    current->hide();
    current->deleteLater();
  }
  current = fresh;
}

}  // namespace

// The page's colours are fixed and do not follow the desktop's theme. Paper and ink belong
// together: with text colours from a dark theme, the words would be light on white.
QColor MessageDetailView::paper() { return Qt::white; }
QColor MessageDetailView::ink() { return QColor::fromRgbF(0.11f, 0.11f, 0.12f); }
QColor MessageDetailView::inkSecondary() { return QColor::fromRgbF(0.42f, 0.42f, 0.45f); }
QColor MessageDetailView::hairline() { return QColor::fromRgbF(0.87f, 0.87f, 0.88f); }

// Builds the frame that stays for the view's lifetime and connects the models. refresh() comes
// last, since it swaps parts that must already be in their layouts.
MessageDetailView::MessageDetailView(const MessageActionModels& models, QWidget* parent)
    : QWidget(parent), models_(models), model_(models.reading), eraseRequester_(loginName()) {
  setObjectName(QStringLiteral("MessageDetailView"));
  stack_ = new QStackedLayout(this);

  loading_ = new QWidget(this);
  loading_->setLayout(new QVBoxLayout);
  empty_ = new QWidget(this);
  empty_->setLayout(new QVBoxLayout);

  scroll_ = new QScrollArea(this);
  scroll_->setObjectName(QStringLiteral("messagePage"));
  scroll_->setWidgetResizable(true);
  scroll_->setFrameShape(QFrame::NoFrame);
  // A pane narrower than the header's sender line scrolls sideways rather than cut it off.
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  auto* page = new QWidget(scroll_);
  page->setAutoFillBackground(true);
  QPalette palette = page->palette();
  palette.setColor(QPalette::Window, paper());
  palette.setColor(QPalette::WindowText, ink());
  page->setPalette(palette);
  pageLayout_ = new QVBoxLayout(page);
  pageLayout_->setContentsMargins(0, 0, 0, 0);
  pageLayout_->setSpacing(0);
  // This widget, like those for provenance, notice and notes below, only holds the place in the
  // page until the first message is shown.
  header_ = new QWidget(page);
  provenance_ = new QWidget(page);
  // The attachment strip follows the shown message itself; it hides for messages without attachments.
  attachmentSlot_ = new AttachmentStrip(model_, page);
  notice_ = new QWidget(page);
  // A body of megabytes shows whole, but only its lines in sight are laid out.
  plainBody_ = new WrappedTextView(page);
  plainBody_->setObjectName(QStringLiteral("plainBody"));
  plainBody_->setPadding(QMargins(sidePadding, 16, sidePadding, 16));
  plainBody_->setExtraLineSpacing(2);
  plainBody_->setPalette(palette);
  plainBody_->setContextMenuPolicy(Qt::NoContextMenu);  // the page's message menu instead
  // Chooses the wording by `exact`: the total is stated as counted, or introduced with "about"
  // when it is an estimate.
  plainBody_->stopNotice = [](std::size_t shown, std::size_t lines, bool exact) {
    const QString first = qtext(FormatterCache::shared().count(static_cast<std::int64_t>(shown)));
    const QString all = qtext(FormatterCache::shared().count(static_cast<std::int64_t>(lines)));
    // Counted in rows on the screen, as the pane wraps the text: a wrapped line of the text
    // takes several, so they are not called lines of the text.
    return (exact ? tr("The pane shows the first %1 of the %2 rows this text fills on the screen. Save Message in "
                       "the toolbar keeps the whole message as an .eml file.")
                  : tr("The pane shows the first %1 of about %2 rows this text fills on the screen. Save Message in "
                       "the toolbar keeps the whole message as an .eml file."))
        .arg(first, all);
  };
  pageLayout_->addWidget(header_);
  pageLayout_->addWidget(rule(page));
  pageLayout_->addWidget(provenance_);
  pageLayout_->addWidget(rule(page));
  pageLayout_->addWidget(attachmentSlot_);
  pageLayout_->addWidget(notice_);
  // Without a factory there is no HTML widget, so the code that touches htmlBody_ outside this
  // block tests for it first, and messages are shown as plain text.
  if (const MessageBodyFactory& factory = messageBodyFactory()) {
    htmlBody_ = factory(page);
    htmlBody_->setFixedHeight(htmlHeight_);
    htmlBody_->onHeight = [this](int height) {
      // Giving the body a new height may make the page settle again and report once more. Ignoring
      // differences of up to 2 pixels ends that cycle: after 500, a report of 502 changes nothing,
      // while 503 is taken.
      if (std::abs(height - htmlHeight_) <= 2) return;
      // The reported height is kept as it is, and the floor applies only to the widget: a page of
      // 40 is remembered as 40 and shown at 120.
      htmlHeight_ = height;
      htmlBody_->setFixedHeight(std::max(smallestHTMLHeight, height));
    };
    // The anchor is measured from the top of the HTML page, but the scroll bar moves the whole
    // pane, so the body's own position is added: a body at 300 with an anchor at 500 scrolls to
    // 800. The scroll bar limits the value to its range.
    htmlBody_->onAnchor = [this](int top) { scroll_->verticalScrollBar()->setValue(htmlBody_->y() + top); };
    htmlBody_->hide();
    pageLayout_->addWidget(htmlBody_);
  }
  pageLayout_->addWidget(plainBody_);
  pageLayout_->addWidget(rule(page));
  notes_ = new QWidget(page);
  pageLayout_->addWidget(notes_);
  pageLayout_->addStretch(1);
  scroll_->setWidget(page);
  // The viewport's resize events are what eventFilter() uses to keep both bodies as wide as the
  // visible part of the pane.
  scroll_->viewport()->installEventFilter(this);
  // The whole page has the message's context menu, the same as its row in the list.
  page->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(page, &QWidget::customContextMenuRequested, this, [this, page](const QPoint& at) {
    // With no message held by the model there is no row to build a menu for, and the request is
    // dropped.
    if (!model_.detail()) return;
    auto* menu = new MessageContextMenu(models_, model_.detail()->row, this);
    // popup() returns while the menu is still open, so the menu has to delete itself on closing;
    // otherwise one would pile up with each right click.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(page->mapToGlobal(at));
  });

  stack_->addWidget(loading_);
  stack_->addWidget(empty_);
  stack_->addWidget(scroll_);

  // Another archive may show a message of the same id: its notes are others.
  connect(&model_.window(), &WindowContext::archiveChanged, this, [this] { shownRowID_ = -1; });
  // Qt calls receivers in the order they were connected. The reset of shownRowID_ above therefore
  // runs before this refresh, which then takes the message for another one and builds its notes
  // anew.
  for (auto signal : {&WindowContext::archiveChanged, &WindowContext::imagePolicyChanged})
    connect(&model_.window(), signal, this, [this] { refresh(); });
  connect(&models_.organisation, &OrganisationModel::statsChanged, this, [this] { refresh(); });
  for (auto signal : {&ReadingModel::detailChanged, &ReadingModel::loadingRowChanged, &ReadingModel::showHTMLChanged,
                      &ReadingModel::showAllHeadersChanged})
    connect(&model_, signal, this, [this] { refresh(); });
  // The empty page depends on whether the list holds any message, so it has to be reconsidered
  // when the list changes.
  connect(&models_.search, &SearchModel::messagesChanged, this, [this] { refresh(); });
  connect(&model_, &ReadingModel::pendingErasureChanged, this, [this] {
    // The signal also covers the clearing of the request, which the confirmation does when it
    // closes. The test keeps that from opening a second question.
    if (model_.pendingErasure()) askToErase();
  });
  connect(&model_, &ReadingModel::eraseRequestedChanged, this, [this] {
    if (!model_.eraseRequested()) return;
    // The request counts once. It is taken back before the question opens, and if that raises the
    // signal again, the test above ends the call.
    model_.setEraseRequested(false);
    askToErase();
  });
  refresh();
}

// A message being read comes before one already held, so the previous message does not stay in
// view under a new selection. Only the page that will be shown is built; the other two keep what
// they had.
void MessageDetailView::refresh() {
  if (model_.loadingRow()) {
    replaceWidget(stack_, loading_, loadingState());
    stack_->setCurrentWidget(loading_);
    return;
  }
  if (!model_.detail()) {
    // Forgets which detail the plain text came from. That also gives up this view's share in the
    // detail, which may hold a large body.
    plainShownFrom_.reset();
    replaceWidget(stack_, empty_, emptyState());
    stack_->setCurrentWidget(empty_);
    return;
  }
  showMessage(*model_.detail());
  stack_->setCurrentWidget(scroll_);
}

// Requires a loading row, which refresh() has tested. It uses the row alone, as the message's own
// content is not yet there.
QWidget* MessageDetailView::loadingState() {
  const MessageRow& row = *model_.loadingRow();
  auto* state = new QWidget(this);
  state->setObjectName(QStringLiteral("loadingState"));
  state->setAutoFillBackground(true);
  QPalette palette = state->palette();
  palette.setColor(QPalette::Window, paper());
  state->setPalette(palette);
  auto* column = new QVBoxLayout(state);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* titles = new QVBoxLayout;
  titles->setContentsMargins(sidePadding, 14, sidePadding, 14);
  titles->setSpacing(6);
  // The catalog's subject while the message is read: its start is enough to tell it by.
  QString title = row.subject.empty() ? tr("No subject") : qtext(row.subject);
  // A subject of 5000 units is cut to its first 1000 with an ellipsis after them; one of exactly
  // 1000 stays whole.
  if (title.size() > loadingSubjectLength) title = title.left(loadingSubjectLength) + QChar(0x2026);
  QLabel* subject = text(title, 15, ink(), state, QFont::DemiBold);
  subject->setWordWrap(true);
  titles->addWidget(subject);
  titles->addWidget(text(qtext(row.displayFrom()), 12, inkSecondary(), state));
  column->addLayout(titles);
  column->addWidget(rule(state));
  auto* reading = new QHBoxLayout;
  reading->setContentsMargins(sidePadding, 18, sidePadding, 18);
  reading->setSpacing(8);
  auto* busy = new QProgressBar(state);
  busy->setRange(0, 0);  // busy, without a fraction
  busy->setTextVisible(false);
  busy->setFixedSize(48, 8);
  reading->addWidget(busy);
  reading->addWidget(
      text(tr("Reading %1\u2026").arg(qtext(FormatterCache::shared().bytes(row.size))), 12, inkSecondary(), state));
  reading->addStretch(1);
  column->addLayout(reading);
  column->addStretch(1);
  return state;
}

// Asks in order: no archive, an archive without messages, then a list with something to pick. If
// the archive has mail but the list is empty, none of the three applies and the page stays blank.
QWidget* MessageDetailView::emptyState() {
  auto* state = new QWidget(this);
  state->setObjectName(QStringLiteral("emptyState"));
  auto* column = new QVBoxLayout(state);
  column->setSpacing(8);
  column->addStretch(1);
  // Texts take the pane's width up to a reading measure, centred between two equal gaps, and
  // wrap within it: centred by the layout's alignment instead, a label keeps the width of one
  // long line and is cut in a narrow pane.
  const auto centredText = [&](QLabel* label) {
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setMaximumWidth(360);
    auto* line = new QHBoxLayout;
    line->addStretch(1);
    // The label outweighs the gaps 100 to 1 until it reaches 360, and what is left then goes to
    // the gaps in equal parts. A pane 800 wide leaves about 220 on either side.
    line->addWidget(label, 100);
    line->addStretch(1);
    column->addLayout(line);
  };
  // Shared by the three cases. It captures by reference, so it must not be kept beyond this call.
  auto addTitle = [&](std::string_view symbol, const QString& title, const QString& description) {
    column->addWidget(symbolLabel(symbol, palette().color(QPalette::PlaceholderText), 36, state), 0, Qt::AlignHCenter);
    centredText(text(title, 17, palette().color(QPalette::WindowText), state, QFont::DemiBold));
    centredText(text(description, 13, palette().color(QPalette::PlaceholderText), state));
  };
  if (!model_.window().hasArchive()) {
    addTitle("archivebox", tr("No archive open"), tr("Create or open an archive to begin."));
  } else if (models_.organisation.stats().messages == 0) {
    addTitle("tray", tr("%1 is empty").arg(model_.window().archiveName()),
             tr("Bring mail in and it will be stored compressed, searchable, and byte-for-byte as received."));
    auto* sync = new QPushButton(sidebarSymbol("arrow.triangle.2.circlepath", style()), tr("Sync an IMAP Account\u2026"), state);
    auto* import = new QPushButton(sidebarSymbol("tray.and.arrow.down", style()), tr("Import Local Mail\u2026"), state);
    // Both 230 wide; a label longer than that in another language widens its button rather
    // than being cut.
    for (QPushButton* button : {sync, import}) {
      button->setMinimumWidth(230);
      setControlSize(button, ControlSize::large);
      column->addWidget(button, 0, Qt::AlignHCenter);
    }
    connect(sync, &QPushButton::clicked, this, [this] { models_.accounts.beginAddAccount(); });
    connect(import, &QPushButton::clicked, this, [this] { model_.window().setSheet(AppSheet::importSource); });
    column->addSpacing(4);
    centredText(text(tr("The mailbox is opened read-only \u2014 nothing on the server changes."), 11,
                     palette().color(QPalette::PlaceholderText), state));
  } else if (!models_.search.messages().empty()) {
    addTitle("envelope.open", tr("No message selected"), tr("Pick a message to read it."));
  }
  column->addStretch(1);
  return state;
}

// Runs for any refresh, also when the message is the one already shown. Header and provenance are
// cheap enough to build again, whereas the bodies decide for themselves whether to load, and the
// notes stay.
void MessageDetailView::showMessage(const MessageDetail& detail) {
  // Compared before shownRowID_ is overwritten below. The list of remote hosts closes for another
  // message, while showProvenance_ is left alone, so an opened provenance panel stays open from
  // one message to the next.
  const bool another = detail.row.id != shownRowID_;
  if (another) expandedRemoteHosts_ = false;
  shownRowID_ = detail.row.id;
  replaceWidget(pageLayout_, header_, header(detail));
  replaceWidget(pageLayout_, provenance_, provenanceSection(detail));
  showBody(detail);
  // The same message shown again keeps its notes section, and a note being written there.
  if (another) {
    replaceWidget(pageLayout_, notes_, new MessageNotesView(model_, models_.organisation, models_.search, detail.row.id, scroll_->widget()));
    // Another message is read from its top: hiding the parts replaced above can hand the
    // keyboard focus to the notes at the page's end, and the page would scroll there.
    scroll_->verticalScrollBar()->setValue(0);
  }
}

// Serves two watched objects, the scroll area's viewport and the subject in the header. Returning
// false lets the event go on to its widget; only the move that starts a drag is kept back.
bool MessageDetailView::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (watched == scroll_->viewport()) {
    // The body is laid out as wide as the pane shows it, also where a sender line wider
    // than the pane widens the page: only the header then scrolls sideways.
    if (type == QEvent::Resize) {
      const int width = static_cast<QResizeEvent*>(event)->size().width();
      // A maximum, not a fixed width: the bodies can still become narrower along with the pane.
      plainBody_->setMaximumWidth(width);
      if (htmlBody_) htmlBody_->setMaximumWidth(width);
    }
    return false;
  }
  // The subject is recognised by its object name because header() makes a new one at each refresh,
  // and a remembered pointer would go stale.
  if (watched->objectName() != QLatin1String("subject") ||
      (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease))
    return false;
  const auto* mouse = static_cast<QMouseEvent*>(event);
  if (type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
    // Only the position is noted and the press goes on to the subject. Whether it becomes a drag
    // is settled by the moves that follow.
    subjectPress_ = mouse->position().toPoint();
  } else if (type == QEvent::MouseMove && (mouse->buttons() & Qt::LeftButton) && subjectPress_ &&
             (mouse->position().toPoint() - *subjectPress_).manhattanLength() >= QApplication::startDragDistance()) {
    // Cleared before the drag begins, since the release that ends a drag may not reach the
    // subject, and the next move would then start another. With a start distance of 10, a move of
    // 6 across and 4 down is enough.
    subjectPress_.reset();
    dragMessageOut();
    return true;
  } else if (type == QEvent::MouseButtonRelease) {
    subjectPress_.reset();
  }
  return false;
}

void MessageDetailView::dragMessageOut() {
  if (!model_.detail()) return;
  // A copy, because events are still handled while the drag runs and the model may change its
  // detail meanwhile.
  const MessageRow row = model_.detail()->row;
  // With no archive (or nothing to write, as for an erased message) the drag carries nothing.
  QMimeData* data = nullptr;
  if (model_.window().hasArchive()) data = models_.exports.dragData(DragExport::of(window()), {row});
  if (!data) data = new QMimeData;
  QPointer<QDrag> drag = new QDrag(this);
  drag->setMimeData(data);
  drag->setPixmap(messageDragPicture(std::nullopt, devicePixelRatioF()));
  drag->setHotSpot(QPoint(20, 20));
  // Blocks until the drag has ended. Copy is the only action offered, so a target cannot ask for
  // the message to be moved.
  drag->exec(Qt::CopyAction, Qt::CopyAction);
}

double MessageDetailView::messageFontPoints() const {
  // Keeps the stored preference within 11 to 18 points for both bodies: a stored 30 gives 18, a
  // stored 4 gives 11.
  return std::clamp(readDouble(model_.window().preferences(), prefkey::messageFontSize), 11.0, 18.0);
}

// Called for a new message, for any refresh and when the host list is toggled. It must therefore
// leave a body that has not changed as it is.
void MessageDetailView::showBody(const MessageDetail& detail) {
  // HTML needs all four: the setting, an HTML part, some text in it, and an installed engine. If
  // one is lacking, the plain text is shown.
  const bool html = model_.showHTML() && detail.html && !detail.html->empty() && htmlBody_;
  const SenderImagePolicy policy = model_.effectiveImagePolicy();
  // The notice appears only when HTML is shown, the message refers to remote content and the
  // policy keeps that content out. Otherwise an empty widget takes the place, so that notice_
  // always has one in the layout.
  QWidget* fresh = html && !detail.remoteContent.isEmpty() && !policy.remoteContentEnabled ? remoteNotice(detail)
                                                                                         : new QWidget(this);
  if (fresh->objectName().isEmpty()) fresh->hide();
  replaceWidget(pageLayout_, notice_, fresh);
  if (html) {
    // Once HTML is shown, the plain view no longer counts as up to date, and switching back sets
    // its text again.
    plainShownFrom_.reset();
    // Until the new page reports its own height, the body keeps the last one known.
    htmlBody_->setFixedHeight(std::max(smallestHTMLHeight, htmlHeight_));
    // Handed over by address, shared with the detail it belongs to: the body view knows the
    // same body again without reading it, and a body of tens of megabytes is never copied here.
    const std::shared_ptr<const MessageDetail> current =
        model_.detail().get() == &detail ? model_.detail() : std::make_shared<const MessageDetail>(detail);
    using Images = std::map<std::string, InlineImage>;
    // Both pointers use the aliasing form of shared_ptr: they point at a member of the detail but
    // share ownership of the whole. The detail thus lives as long as the body view holds either of
    // them, even after the model has moved on.
    htmlBody_->showMessage(MessageBodyContent{std::shared_ptr<const std::string>(current, &*current->html),
                                              std::shared_ptr<const Images>(current, &current->inlineImages),
                                              detail.row.id, policy.remoteContentEnabled, policy.openLinksEnabled,
                                              messageFontPoints()});
    htmlBody_->show();
    plainBody_->hide();
  } else {
    if (htmlBody_) htmlBody_->hide();
    QFont font = plainBody_->font();
    font.setPointSizeF(messageFontPoints());
    plainBody_->setFont(font);
    // The same text again (the page is refreshed for other reasons) keeps its lines and
    // selection. It is told by the text it came from: the same detail, or another with equal bytes.
    const std::shared_ptr<const MessageDetail>& current = model_.detail();
    // The pointers are compared first, which costs nothing. The texts are compared only when the
    // detail is another object, for example after the same message was read again.
    const bool same = plainShownFrom_ && current &&
                      (plainShownFrom_ == current || plainShownFrom_->plainText == current->plainText);
    // Emptiness is judged by the full plain text, but what is shown is the detail's form of it
    // prepared for display.
    if (!same) plainBody_->setText(detail.plainText.empty() ? tr("(no text content)") : detail.shownPlainText);
    // Updated even when the text stayed: the older detail can then be released, and the next
    // refresh finds the same pointer and need not compare texts.
    plainShownFrom_ = current;
    plainBody_->show();
  }
}

// Builds the header from top to bottom: subject, sender with recipients and flags, banners, and
// the raw header lines if they are switched on. Nothing is carried over from the previous header,
// so a text selection in it does not survive a refresh.
QWidget* MessageDetailView::header(const MessageDetail& detail) {
  auto* block = new QWidget(this);
  block->setObjectName(QStringLiteral("messageHeader"));
  auto* column = new QVBoxLayout(block);
  column->setContentsMargins(sidePadding, 18, sidePadding, 14);
  column->setSpacing(10);

  // Whole, however long: a subject of many lines scrolls within a box of a few.
  auto* subject = new WrappedTextView(block);
  // eventFilter() goes by this name to tell the subject apart; renaming it would end dragging the
  // message out.
  subject->setObjectName(QStringLiteral("subject"));
  QFont subjectFont = subject->font();
  subjectFont.setPointSizeF(19 * 0.75);
  subjectFont.setWeight(QFont::DemiBold);
  subject->setFont(subjectFont);
  QPalette subjectPalette = subject->palette();
  subjectPalette.setColor(QPalette::WindowText, ink());
  subject->setPalette(subjectPalette);
  subject->setText(qtext(detail.subject()));
  subject->setContextMenuPolicy(Qt::NoContextMenu);
  subject->setToolTip(tr("Drag to save this message as .eml"));
  subject->installEventFilter(this);
  column->addWidget(boundedTextBox(subject, subjectLines, block));

  auto* senderRow = new QHBoxLayout;
  senderRow->setSpacing(10);
  auto* picture = new QLabel(block);
  picture->setObjectName(QStringLiteral("senderPicture"));
  // The initials are set first, so the place is filled whatever comes of the search. A found image
  // then replaces them and adds the address as a tooltip.
  picture->setPixmap(fallbackPicture(readingpane::senderName(detail), devicePixelRatioF()));
  if (const auto address = readingpane::senderAddress(detail))
    if (const auto found = senderImage(model_, qtext(*address))) {
      picture->setPixmap(senderPicture(*found, devicePixelRatioF()));
      picture->setToolTip(qtext(*address));
    }
  picture->setFixedSize(32, 32);
  senderRow->addWidget(picture, 0, Qt::AlignTop);
  auto* senderBlock = new QVBoxLayout;
  senderBlock->setSpacing(2);
  senderBlock->addWidget(senderLine(detail));
  // recipientLine() returns null for a field without addresses, and such a field gets no line at
  // all.
  for (const auto& [label, field] : {std::pair{tr("To:"), "to"}, {tr("Cc:"), "cc"}, {tr("Bcc:"), "bcc"}})
    if (QWidget* line = recipientLine(label, detail, field)) senderBlock->addWidget(line);
  const std::vector<readingpane::FlagBadge> badges = readingpane::flagBadges(detail.folders);
  if (!badges.empty()) {
    auto* flags = new QHBoxLayout;
    flags->setContentsMargins(0, 2, 0, 0);
    flags->addWidget(flagBadgeRow(badges, false, block));
    flags->addStretch(1);
    senderBlock->addLayout(flags);
  }
  senderRow->addLayout(senderBlock, 1);
  column->addLayout(senderRow);

  const std::vector<readingpane::Banner> banners = readingpane::banners(detail);
  // The banners stand closer to each other than the header's parts do.
  auto* bannerColumn = new QVBoxLayout;
  bannerColumn->setSpacing(6);
  for (const readingpane::Banner& banner : banners) {
    auto* frame = new QFrame(block);
    frame->setObjectName(QStringLiteral("banner"));
    const QColor tint = bannerTint(banner.kind);
    // The selector limits the style to the frame itself. Without it, the labels inside would
    // inherit the tinted background and the rounded corners as well.
    frame->setStyleSheet(QStringLiteral("#banner { background: rgba(%1,%2,%3,0.09); border-radius: 6px; }")
                             .arg(tint.red()).arg(tint.green()).arg(tint.blue()));
    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(8, 8, 8, 8);
    row->setSpacing(6);
    auto* icon = new QLabel(frame);
    icon->setPixmap(tintedSymbol(bannerSymbol(banner.kind), tint, 14, this));
    row->addWidget(icon, 0, Qt::AlignTop);
    QLabel* words = text(qtext(banner.text), 12, tint, frame);
    words->setObjectName(QStringLiteral("bannerText"));
    words->setWordWrap(true);
    row->addWidget(words, 1);
    bannerColumn->addWidget(frame);
  }
  // A layout belongs to nobody until it is added to another, so an unused one has to be deleted
  // here. Adding it empty would instead leave an extra gap of the column's spacing.
  if (!banners.empty()) column->addLayout(bannerColumn);
  else delete bannerColumn;

  if (model_.showAllHeaders() && detail.parsed) {
    auto* lines = new QPlainTextEdit(block);
    lines->setObjectName(QStringLiteral("allHeaders"));
    lines->setReadOnly(true);
    // Read off the window's thread and bounded: a header of millions of addresses shows its start.
    QString shown = qtext(detail.headerLines);
    // Says how many lines are missing, so that the excerpt is not taken for the complete header.
    if (detail.headerLinesLeftOut > 0)
      shown += QLatin1Char('\n') + countedText("\u2026 and %1 more line",
                                                VB_TRANSLATE_N("Vellumbox", "\u2026 and %1 more lines"),
                                                detail.headerLinesLeftOut);
    lines->setPlainText(shown);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPointSizeF(11 * 0.75);
    lines->setFont(mono);
    // Beyond this height the box scrolls within itself, and a long header does not push the body
    // out of reach.
    lines->setMaximumHeight(260);
    lines->setStyleSheet(QStringLiteral("QPlainTextEdit { background: rgb(247,247,250); color: %1; border: 1px solid %2;"
                                        " border-radius: 6px; padding: 10px; }")
                             .arg(colourName(inkSecondary()), colourName(hairline())));
    column->addWidget(lines);
  }
  return block;
}

// Makes the chip for sender and recipients alike. It sets no text: recipientLine() adds one, while
// senderLine() lays labels into the chip. The widget starts as a child of this view and moves to
// the line whose layout takes it in.
QToolButton* MessageDetailView::contactChip(const std::string& name, const std::string& address, bool sender) {
  auto* chip = new AddressToken(inkSecondary(), this);
  chip->setObjectName(sender ? QStringLiteral("senderChip") : QStringLiteral("recipientChip"));
  chip->setAutoRaise(true);
  // A click opens the menu straight away, so the chip needs no click handler of its own.
  chip->setPopupMode(QToolButton::InstantPopup);
  chip->setToolButtonStyle(Qt::ToolButtonTextOnly);
  const QColor accent = palette().color(QPalette::Highlight);
  // Each arg() fills the lowest marker still open, so their order has to follow the numbers. The
  // last one, the right padding, comes to 6 + 4 + 9 = 19 pixels, of which the chevron and its gap
  // take 13.
  chip->setStyleSheet(QStringLiteral("QToolButton { color: %1; border: none; border-radius: 6px; padding: 2px %5px 2px 6px; }"
                                     "QToolButton:hover { background: rgba(%2, %3, %4, 0.16); }"
                                     "QToolButton::menu-indicator { image: none; width: 0; }")
                          .arg(colourName(inkSecondary()))
                          .arg(accent.red())
                          .arg(accent.green())
                          .arg(accent.blue())
                          .arg(6 + AddressToken::chevronGap + AddressToken::chevronSize));
  chip->setToolTip(tr("Show all mail with %1").arg(qtext(address)));
  // A person without an address has nothing to search for or copy. The chip stays as a label,
  // disabled and without a menu.
  chip->setEnabled(!address.empty());
  if (address.empty()) return chip;
  // The actions below run long after this call has returned, so they capture the address by value
  // and not the reference passed in.
  auto* menu = new QMenu(chip);
  menu->addAction(tr("Show All Mail with %1").arg(qtext(name)), this,
                  [this, address] { models_.organisation.showContact(address); });
  menu->addAction(tr("Copy Address"), this,
                  [this, address] { model_.window().copyToPasteboard(qtext(address), qtext(address)); });
  menu->addSeparator();
  menu->addAction(tr("Export This Correspondence\u2026"), this, [this, address] {
    // The search is narrowed to this person before the export sheet opens, so the sheet comes up
    // with that correspondence already searched for.
    models_.search.setSearchText(qtext(filtertext::searchTerm("participant", address)));
    model_.window().setSheet(AppSheet::exportMessages);
  });
  // A request for erasure is offered only where the archive destroys content; elsewhere the item
  // and its separator are left out.
  if (model_.window().archiveShredsContent()) {
    menu->addSeparator();
    menu->addAction(tr("Data Subject Request for %1\u2026").arg(qtext(address)), this,
                    [this, address] { models_.compliance.requestErasureFor(qtext(address)); });
  }
  if (const std::optional<std::string> domain = readingpane::contactDomain(address)) {
    menu->addAction(tr("Show All Mail with %1").arg(qtext(*domain)), this, [this, domain = *domain] {
      // The selection moves first, so that the search for the domain does not run within the
      // folder or context chosen before.
      model_.window().setSelection(SidebarSelection::plain(SidebarSelection::Kind::allMail));
      models_.search.setSearchText(qtext(filtertext::searchTerm("participant", domain)));
      models_.search.reloadMessages();
    });
  }
  chip->setMenu(menu);
  return chip;
}

QWidget* MessageDetailView::senderLine(const MessageDetail& detail) {
  auto* line = new QWidget(this);
  auto* row = new QHBoxLayout(line);
  // Offsets the chip's left padding of 6, so that the name itself lines up with the header's other
  // lines while the hover tint reaches a little further out.
  row->setContentsMargins(-6, 0, 0, 0);
  row->setSpacing(6);
  const std::string name = readingpane::senderName(detail);
  const std::string address = readingpane::senderAddress(detail).value_or("");
  // The chip's label is two texts of their own sizes and colours, standing on one baseline;
  // clicks pass through them to the chip.
  QToolButton* chip = contactChip(name, address, true);
  auto* pieces = new QHBoxLayout(chip);
  // Repeats the chip's style sheet padding, 6 on the left and 19 on the right, because a layout
  // inside the button does not follow that padding. The two places have to be changed together.
  pieces->setContentsMargins(6, 2, 6 + AddressToken::chevronGap + AddressToken::chevronSize, 2);
  pieces->setSpacing(6);
  QLabel* shownName = text(qtext(name), 13, ink(), chip, QFont::DemiBold);
  shownName->setObjectName(QStringLiteral("senderName"));
  pieces->addWidget(shownName, 0, Qt::AlignBottom);
  // Without an address only the name is laid in, and no empty pair of angle brackets appears.
  if (!address.empty()) {
    QLabel* shownAddress = text(QLatin1Char('<') + qtext(address) + QLatin1Char('>'), 12, inkSecondary(), chip);
    shownAddress->setObjectName(QStringLiteral("senderAddress"));
    pieces->addWidget(shownAddress, 0, Qt::AlignBottom);
  }
  for (QLabel* piece : chip->findChildren<QLabel*>()) {
    piece->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Inside the chip's style sheet a palette is not drawn: the colour goes by style sheet too.
    piece->setStyleSheet(QStringLiteral("color: %1;").arg(colourName(piece->palette().color(QPalette::WindowText))));
  }
  row->addWidget(chip);
  // Takes the spare width, so that folder and date stand at the trailing edge. The fixed 12 after
  // it remains as a gap when nothing is left to spare.
  row->addStretch(1);
  row->addSpacing(12);
  if (const auto filed = readingpane::filedIn(detail)) {
    auto* filedIn = new QWidget(line);
    filedIn->setObjectName(QStringLiteral("filedIn"));
    filedIn->setToolTip(qtext(filed->full));
    auto* filedRow = new QHBoxLayout(filedIn);
    filedRow->setContentsMargins(0, 0, 0, 0);
    filedRow->setSpacing(3);
    filedRow->addWidget(symbolLabel("tray", inkSecondary(), 9, filedIn));
    // Its whole width where the line has room; shortened in the middle first where the sender
    // and the date need it.
    auto* where = new ElidedLabel(filedIn);
    where->setObjectName(QStringLiteral("filedInText"));
    where->setFont(sizedFont(where, 11 * 0.75));
    QPalette shade = where->palette();
    shade.setColor(QPalette::WindowText, inkSecondary());
    where->setPalette(shade);
    where->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    where->setFullText(qtext(filed->shown));
    where->setToolTip(qtext(filed->full));
    filedRow->addWidget(where, 1);
    row->addWidget(filedIn, 0);
  }
  QLabel* date = text(qtext(Format::fullDate(readingpane::shownDate(detail))), 12, inkSecondary(), line);
  date->setObjectName(QStringLiteral("date"));
  row->addWidget(date);
  return line;
}

// Returns null when the field has no addresses, and the caller has to test for that. Otherwise it
// gives a wrapping line of the label, one chip per listed address and a count of the rest.
QWidget* MessageDetailView::recipientLine(const QString& label, const MessageDetail& detail, const char* field) {
  const AddressParser::Head addresses = readingpane::recipients(detail, field);
  if (addresses.first.empty()) return nullptr;
  auto* line = new QWidget(this);
  line->setObjectName(QStringLiteral("recipients-") + QString::fromLatin1(field));
  // Long addresses wrap onto further lines: in one line they would make the pane wider than
  // its window, cutting off the count of the others, the date and the notices below.
  auto* row = new FlowLayout(4, line);
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(text(label, 12, inkSecondary(), line));
  for (const MailAddress& address : addresses.first) {
    // The menu names the person by display name, or by address where there is none; the chip
    // itself shows the formatted form.
    QToolButton* chip = contactChip(address.displayName.value_or(address.address), address.address, false);
    chip->setText(qtext(address.formatted()));
    row->addWidget(chip);
  }
  // The list may hold only the beginning of a long field: with 20 addresses listed out of 250, the
  // line ends in "+230 more".
  if (addresses.total > addresses.first.size()) {
    QLabel* more = text(tr("+%1 more").arg(qtext(FormatterCache::shared().count(
                                                  static_cast<std::int64_t>(addresses.total - addresses.first.size())))),
                        12, inkSecondary(), line);
    more->setObjectName(QStringLiteral("moreRecipients"));
    row->addWidget(more);
  }
  return line;
}

// Gives the disclosure row and, only while showProvenance_ is set, the panel of archive facts
// below it. Opening and closing build the whole band anew, which also turns the chevron.
QWidget* MessageDetailView::provenanceSection(const MessageDetail& detail) {
  auto* band = new QWidget(this);
  band->setObjectName(QStringLiteral("provenance"));
  band->setAutoFillBackground(true);
  QPalette palette = band->palette();
  palette.setColor(QPalette::Window, QColor::fromRgbF(0.975f, 0.975f, 0.98f));
  band->setPalette(palette);
  auto* column = new QVBoxLayout(band);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* toggle = new QToolButton(band);
  toggle->setObjectName(QStringLiteral("provenanceToggle"));
  toggle->setAutoRaise(true);
  toggle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  // The chevron that says whether the panel is open, then the seal of the archive record.
  {
    constexpr int chevron = 9, seal = 10, gap = 5;
    const qreal ratio = devicePixelRatioF();
    // The icon is 9 + 5 + 10 = 24 wide and 10 high in logical pixels; at a ratio of 2 that makes
    // 48 by 20 device pixels, which keeps it sharp.
    QPixmap picture(QSize(chevron + gap + seal, seal) * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // A chevron pointing right, turned a quarter about its centre while the panel is open:
    // drawn, since the icon themes have no chevron that stays one when tinted.
    painter.save();
    // Moves the origin to the middle of the chevron's area, at 4.5 and 5, so that the quarter turn
    // leaves it in place. restore() undoes both before the seal is drawn.
    painter.translate(chevron / 2.0, seal / 2.0);
    if (showProvenance_) painter.rotate(90);
    painter.setPen(QPen(inkSecondary(), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(QPolygonF{QPointF(-1.5, -3.5), QPointF(2, 0), QPointF(-1.5, 3.5)});
    painter.restore();
    painter.drawPixmap(chevron + gap, 0, tintedSymbol("checkmark.seal", inkSecondary(), seal, this));
    // The painter has to let go of the pixmap before an icon is made from it.
    painter.end();
    toggle->setIcon(QIcon(picture));
    toggle->setIconSize(QSize(chevron + gap + seal, seal));
  }
  toggle->setText(tr("Provenance"));
  toggle->setFont(sizedFont(toggle, 11 * 0.75, QFont::Medium));
  toggle->setToolTip(tr("Show the archive record: hash, stored size, retention, mailboxes"));
  toggle->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  toggle->setStyleSheet(QStringLiteral("QToolButton { color: %1; border: none; padding: 7px %2px; text-align: left; }")
                            .arg(colourName(inkSecondary()))
                            .arg(sidePadding - 4));
  column->addWidget(toggle);
  connect(toggle, &QToolButton::clicked, this, [this] {
    // The flag changes even when no message is held, and then applies to the next one shown. The
    // clicked button is part of the band being replaced, which is why replaceWidget() deletes it
    // later and not at once.
    showProvenance_ = !showProvenance_;
    if (!model_.detail()) return;
    replaceWidget(pageLayout_, provenance_, provenanceSection(*model_.detail()));
    // The panel opens with a short ease-out, growing from the disclosure row down.
    if (auto* panel = provenance_->findChild<QWidget*>(QStringLiteral("provenancePanel"))) {
      // The panel owns the animation, so both go together if a refresh replaces the band halfway
      // through.
      auto* opening = new QPropertyAnimation(panel, "maximumHeight", panel);
      opening->setDuration(150);
      opening->setEasingCurve(QEasingCurve::OutCubic);
      opening->setStartValue(0);
      opening->setEndValue(panel->sizeHint().height());
      // The animated limit is lifted at the end. Left in place, it would cut off values that wrap
      // onto more lines when the pane becomes narrower.
      connect(opening, &QPropertyAnimation::finished, panel, [panel] { panel->setMaximumHeight(QWIDGETSIZE_MAX); });
      opening->start(QAbstractAnimation::DeleteWhenStopped);
    }
  });
  if (!showProvenance_) return band;

  auto* panel = new QWidget(band);
  panel->setObjectName(QStringLiteral("provenancePanel"));
  auto* panelColumn = new QVBoxLayout(panel);
  panelColumn->setContentsMargins(sidePadding, 14, sidePadding, 14);
  panelColumn->setSpacing(6);
  panelColumn->addWidget(text(tr("Provenance"), 11, inkSecondary(), panel, QFont::DemiBold));
  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(14);
  grid->setVerticalSpacing(3);
  // Points into the manifest held by the next local and stays null without one. Both have to last
  // until the rows have been made.
  const RetentionPolicy* policy = nullptr;
  const std::optional<ArchiveManifest> manifest = model_.window().manifest();
  if (manifest) policy = &manifest->policy;
  int line = 0;
  for (const readingpane::ProvenanceRow& entry : readingpane::provenanceRows(detail, policy)) {
    QLabel* label = text(qtext(entry.label), 11, inkSecondary(), panel, QFont::Medium);
    label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    QLabel* value = text(qtext(entry.value), 11, ink(), panel);
    value->setObjectName(QStringLiteral("provenanceValue"));
    value->setWordWrap(true);
    // Makes the values selectable, so that a hash can be copied from here.
    value->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    if (entry.monospaced) {
      QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
      mono.setPointSizeF(11 * 0.75);
      value->setFont(mono);
    }
    grid->addWidget(label, line, 0);
    grid->addWidget(value, line, 1);
    ++line;
  }
  grid->setColumnStretch(1, 1);
  panelColumn->addLayout(grid);
  column->addWidget(panel);
  return band;
}

// Built only when remote content was held back. The host list is part of the notice, so expanding
// it means building the notice again through showBody().
QWidget* MessageDetailView::remoteNotice(const MessageDetail& detail) {
  auto* notice = new QWidget(this);
  notice->setObjectName(QStringLiteral("remoteContentNotice"));
  notice->setAutoFillBackground(true);
  QPalette background = notice->palette();
  background.setColor(QPalette::Window, background.color(QPalette::Base));
  notice->setPalette(background);
  auto* outer = new QVBoxLayout(notice);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  auto* column = new QVBoxLayout;
  column->setContentsMargins(sidePadding, 8, sidePadding, 8);
  column->setSpacing(3);
  outer->addLayout(column);
  auto* row = new QHBoxLayout;
  row->setSpacing(6);
  auto* hidden = new QLabel(notice);
  hidden->setPixmap(tintedSymbol("eye.slash", inkSecondary(), 11, this));
  row->addWidget(hidden);
  QLabel* summary = text(qtext(readingpane::remoteSummaryText(detail.remoteContent)), 11, inkSecondary(), notice, QFont::Medium);
  summary->setObjectName(QStringLiteral("remoteSummary"));
  row->addWidget(summary);
  row->addStretch(1);
  const std::vector<std::string> hosts = detail.remoteContent.hosts();
  if (!hosts.empty()) {
    // The wording depends on the state and the number: "Hide" while open, otherwise "Show host"
    // for one and, say, "Show 3 hosts" for three.
    QString title = expandedRemoteHosts_ ? tr("Hide") : hosts.size() == 1 ? tr("Show host") : tr("Show %1 hosts").arg(hosts.size());
    auto* toggle = new QPushButton(title, notice);
    toggle->setObjectName(QStringLiteral("remoteHostsToggle"));
    toggle->setFlat(true);
    toggle->setCursor(Qt::PointingHandCursor);
    toggle->setFont(sizedFont(toggle, 11 * 0.75));
    toggle->setStyleSheet(QStringLiteral("QPushButton { color: palette(link); border: none; }"));
    connect(toggle, &QPushButton::clicked, this, [this] {
      // showBody() replaces this notice and the button with it. The HTML goes to the body view
      // under the same address, which it recognises, so the page is not loaded again.
      expandedRemoteHosts_ = !expandedRemoteHosts_;
      if (model_.detail()) showBody(*model_.detail());
    });
    row->addWidget(toggle);
  }
  column->addLayout(row);
  if (expandedRemoteHosts_ && !hosts.empty()) {
    QString list;
    for (const std::string& host : hosts) list += (list.isEmpty() ? QString() : QStringLiteral("\n")) + qtext(host);
    QLabel* hostList = text(list, 11, inkSecondary(), notice);
    hostList->setObjectName(QStringLiteral("remoteHosts"));
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPointSizeF(11 * 0.75);
    hostList->setFont(mono);
    hostList->setTextInteractionFlags(Qt::TextSelectableByMouse);
    hostList->setContentsMargins(0, 2, 0, 0);
    column->addWidget(hostList);
  }
  // Along the whole bottom edge: the primary text colour, faint.
  QColor faint = palette().color(QPalette::WindowText);
  faint.setAlphaF(0.08f);
  // The outer layout has no margins, so the line runs from edge to edge while the text above keeps
  // its side padding.
  outer->addWidget(rule(notice, faint));
  return notice;
}

// Does nothing without a message, while another is still being read, or when the question is
// already open. The first two keep the answer from applying to a message that is not the one in
// view.
void MessageDetailView::askToErase() {
  if (!model_.detail() || model_.loadingRow() || eraseConfirmation_) return;
  eraseConfirmation_ = new QMessageBox(QMessageBox::Warning, tr("Erase this message permanently?"),
                                       tr("Erase this message permanently?"), QMessageBox::NoButton, this);
  eraseConfirmation_->setObjectName(QStringLiteral("eraseConfirmation"));
  eraseConfirmation_->setWindowModality(Qt::WindowModal);
  eraseConfirmation_->setStyleSheet(QStringLiteral("QLabel#qt_msgbox_informativelabel { min-width: 380px; }"));
  eraseConfirmation_->setInformativeText(
      tr("The content key is destroyed, which makes the message body unrecoverable. The pack bytes and the audit chain "
         "stay untouched, so the archive's integrity proof still holds. Reason recorded: %1")
          .arg(QString::fromUtf8(defaultEraseReason)));
  QPushButton* erase = eraseConfirmation_->addButton(tr("Erase content"), QMessageBox::DestructiveRole);
  erase->setObjectName(QStringLiteral("eraseContent"));
  QPushButton* cancel = eraseConfirmation_->addButton(tr("Cancel"), QMessageBox::RejectRole);
  // Cancel answers both Return and Escape, so an absent-minded key press destroys nothing.
  eraseConfirmation_->setDefaultButton(cancel);
  eraseConfirmation_->setEscapeButton(cancel);
  connect(eraseConfirmation_, &QMessageBox::finished, this, [this, erase] {
    // Read while the dialog still exists. Closing it in any way other than the erase button counts
    // as a refusal.
    const bool confirmed = eraseConfirmation_->clickedButton() == erase;
    eraseConfirmation_->deleteLater();
    // Cleared so that the guard at the top lets the next question through; the dialog itself is
    // deleted later, as its own signal is still running.
    eraseConfirmation_ = nullptr;
    if (confirmed) model_.eraseSelectedMessage(QString::fromUtf8(defaultEraseReason), qtext(eraseRequester_));
    // Withdrawn after a refusal too, or the request would remain pending. The signal this raises
    // finds nothing pending and is ignored.
    model_.setPendingErasure(std::nullopt);
  });
  // Returns at once, unlike exec(); the answer arrives through the finished signal above.
  eraseConfirmation_->open();
}

// The compact form shows only the symbols, without fill, insets or words; the tooltip still
// explains each one. The full form, used in the header, adds the flag's label on a faint tint of
// its colour.
QWidget* MessageDetailView::flagBadgeRow(const std::vector<readingpane::FlagBadge>& badges, bool compact,
                                         QWidget* parent) {
  auto* row = new QWidget(parent);
  row->setObjectName(QStringLiteral("flagBadges"));
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(compact ? 4 : 6);
  for (const readingpane::FlagBadge& badge : badges) {
    const QColor colour = flagColour(badge.flag);
    QColor fill = colour;
    fill.setAlphaF(compact ? 0.0f : 0.12f);
    auto* label = new Capsule(fill, row);
    label->setObjectName(QStringLiteral("flagBadge"));
    label->setToolTip(qtext(readingpane::flagTooltip(badge)));
    auto* badgeRow = new QHBoxLayout(label);
    const int inset = compact ? 0 : 5;
    badgeRow->setContentsMargins(inset, compact ? 0 : 1, inset, compact ? 0 : 1);
    badgeRow->setSpacing(3);
    badgeRow->addWidget(symbolLabel(flagSymbol(badge.flag), colour, compact ? 8 : 10, label));
    if (!compact) badgeRow->addWidget(text(qtext(readingpane::flagLabel(badge.flag)), 11, colour, label));
    layout->addWidget(label, 0, Qt::AlignVCenter);
  }
  return row;
}

}  // namespace vb
