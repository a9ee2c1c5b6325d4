/*
 * Builds a contact's header once, in the constructor, from the summary and folder list handed in,
 * so the picture, figures and mailbox capsules stay as first drawn. The static helpers derive the
 * initials, the colour and the period from that data. The menu is the part that changes: it is
 * filled at the end of construction and again whenever it is about to open. Its entries hand the
 * address, or a participant search term made from it, to the window, search and compliance models,
 * which do the actual work.
 */
#include "VellumboxApp/Views/List/ContactHeader.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QRegularExpression>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "VellumboxApp/Model/ComplianceModel.h"
#include "VellumboxApp/Model/OrganisationModel.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Model/SearchModel.h"
#include "VellumboxApp/Support/FilterTexts.h"
#include "VellumboxApp/Support/Formatting.h"
#include "VellumboxApp/Views/Sheets/SheetForms.h"
#include "VellumboxApp/Views/Window/SidebarSymbols.h"

namespace vb {

namespace {

// Folders are drawn in the order the caller passed them, and those past this limit get no capsule:
// nine folders give six capsules, four give four.
constexpr std::size_t shownMailboxes = 6;

// Draws at twice the logical size so the circle stays sharp on dense screens: the pixmap holds 68
// by 68 pixels, yet with a ratio of 2 the painter works in 34 by 34 units. The ratio has to be set
// before the painter opens, or the coordinates below would cover a quarter of the picture.
QPixmap avatar(const QString& initials, const QColor& fill, const QFont& base) {
  const qreal scale = 2;
  QPixmap picture(QSize(34, 34) * scale);
  picture.setDevicePixelRatio(scale);
  // A new pixmap has undefined content, so the corners outside the circle need clearing first.
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(fill);
  painter.drawEllipse(QRectF(0, 0, 34, 34));
  QFont font = base;
  // A pixel size replaces the widget font's own size, so the letters fit the fixed circle whatever
  // text size the application uses.
  font.setPixelSize(13);
  font.setWeight(QFont::DemiBold);
  painter.setFont(font);
  painter.setPen(Qt::white);
  painter.drawText(QRectF(0, 0, 34, 34), Qt::AlignCenter, initials);
  return picture;
}

}  // namespace

QString ContactHeaderView::initials(const Catalog::ContactSummary& summary) {
  const QString source = qtext(summary.displayName ? *summary.displayName : summary.address);
  static const QRegularExpression separators(QStringLiteral("[ .@]"));
  // Skipping empty parts means a leading blank or a doubled separator cannot put an empty piece
  // first and cost a letter.
  const QStringList pieces = source.split(separators, Qt::SkipEmptyParts);
  if (pieces.isEmpty()) return QStringLiteral("?");
  QString letters = pieces[0].left(1);
  if (pieces.size() > 1) letters += pieces[1].left(1);
  return letters.toUpper();
}

// Only the hue depends on the address; saturation and brightness are fixed so that all avatars
// look alike in strength behind white letters. The remainder keeps the hue from 0 up to but not
// including 1: a hash of 1000 leaves 280, a hue of about 0.78. std::hash may give other values in
// another build or run, so the colour should not be stored.
QColor ContactHeaderView::colour(const std::string& address) {
  const std::size_t hash = std::hash<std::string>{}(address);
  return QColor::fromHsvF(static_cast<float>(hash % 360) / 360.0f, 0.42f, 0.72f, 1.0f);
}

// The empty result is a signal to the constructor, which then leaves the period figure out instead
// of showing half a range.
QString ContactHeaderView::period(const Catalog::ContactSummary& summary) {
  if (!summary.firstSeen || !summary.lastSeen) return {};
  return qtext(Format::shortDate(summary.firstSeen) + " \u2013 " + Format::shortDate(summary.lastSeen));
}

// The summary is moved into the member, so the body has to read summary_ and not the parameter.
// The folders are read here and not kept. The three models are held by reference and must outlive
// the view, because menu entries use them later.
ContactHeaderView::ContactHeaderView(OrganisationModel& model, SearchModel& search, ComplianceModel& compliance,
                                     Catalog::ContactSummary summary,
                                     std::vector<OrganisationModel::ContactFolder> folders, QWidget* parent)
    : QFrame(parent), model_(model), search_(search), compliance_(compliance), summary_(std::move(summary)) {
  setObjectName(QStringLiteral("ContactHeaderView"));
  // Without this the frame would not paint its own Window colour and the shade set below would not
  // show. The factor 104 divides the brightness by 1.04, a slight darkening relative to the
  // current palette.
  setAutoFillBackground(true);
  QPalette shade = palette();
  shade.setColor(QPalette::Window, shade.color(QPalette::Window).darker(104));
  setPalette(shade);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(12, 10, 12, 10);
  column->setSpacing(8);

  auto* identity = new QHBoxLayout();
  identity->setSpacing(10);
  auto* picture = new QLabel(this);
  picture->setObjectName(QStringLiteral("avatar"));
  picture->setPixmap(avatar(initials(summary_), colour(summary_.address), font()));
  picture->setAccessibleName(initials(summary_));
  identity->addWidget(picture, 0, Qt::AlignTop);
  auto* names = new QVBoxLayout();
  names->setSpacing(2);
  auto* name = styledLabel(qtext(summary_.displayName ? *summary_.displayName : summary_.address),
                           TextStyle::headline, false, this);
  name->setObjectName(QStringLiteral("contactName"));
  names->addWidget(name);
  auto* address = styledLabel(qtext(summary_.address), TextStyle::caption, true, this);
  address->setTextInteractionFlags(Qt::TextSelectableByMouse);
  names->addWidget(address);
  identity->addLayout(names, 1);
  auto* menuButton = new QToolButton(this);
  menuButton->setObjectName(QStringLiteral("contactActions"));
  menuButton->setText(tr("Actions"));
  menuButton->setIcon(sidebarSymbol("ellipsis.circle", style()));
  menuButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  menuButton->setPopupMode(QToolButton::InstantPopup);
  menuButton->setAutoRaise(true);
  // QToolButton does not take ownership of a menu set on it, so the button is made the menu's
  // parent to have it deleted along with the button.
  actions_ = new QMenu(menuButton);
  menuButton->setMenu(actions_);
  // Refilling on each opening lets the entries follow the archive's current state, such as whether
  // it shreds content.
  connect(actions_, &QMenu::aboutToShow, this, &ContactHeaderView::fillActions);
  identity->addWidget(menuButton, 0, Qt::AlignTop);
  column->addLayout(identity);

  FormatterCache& format = FormatterCache::shared();
  auto* figures = new QHBoxLayout();
  figures->setSpacing(16);
  // Each figure is named after its English caption.
  std::vector<std::pair<QString, const char*>> cells{
      {qtext(format.count(summary_.total)), QT_TRANSLATE_NOOP("Vellumbox", "messages")},
      {qtext(format.count(summary_.fromThem)), QT_TRANSLATE_NOOP("Vellumbox", "from them")},
      {qtext(format.count(summary_.toThem)), QT_TRANSLATE_NOOP("Vellumbox", "to them")},
      {qtext(format.count(summary_.withAttachments)), QT_TRANSLATE_NOOP("Vellumbox", "with files")},
      {qtext(format.bytes(summary_.bytes)), QT_TRANSLATE_NOOP("Vellumbox", "total size")}};
  // The period joins the row only when both dates are known, so a contact has either five or six
  // figures.
  if (const QString span = period(summary_); !span.isEmpty())
    cells.emplace_back(span, QT_TRANSLATE_NOOP("Vellumbox", "period"));
  for (const auto& [value, label] : cells) {
    auto* cell = new QVBoxLayout();
    cell->setSpacing(0);
    QLabel* number = styledLabel(value, TextStyle::caption, false, this);
    number->setFont(withMonospacedDigits(styledFont(font(), TextStyle::caption, QFont::Medium)));
    // The untranslated caption goes into the object name, for example "figure-from them", so
    // looking a figure up works in any interface language.
    number->setObjectName(QStringLiteral("figure-") + QString::fromLatin1(label));
    cell->addWidget(number);
    // The table above merely marks its captions for translation; the lookup happens here.
    QLabel* caption = styledLabel(tr(label), TextStyle::caption2, true, this);
    QFont small = caption->font();
    small.setPointSizeF(font().pointSizeF() * 0.7);
    caption->setFont(small);
    cell->addWidget(caption);
    figures->addLayout(cell);
  }
  figures->addStretch(1);
  column->addLayout(figures);

  // With no folders the whole row is left out, including its icon, so no empty line remains.
  if (!folders.empty()) {
    auto* mailboxes = new QHBoxLayout();
    mailboxes->setSpacing(6);
    auto* icon = new QLabel(this);
    icon->setPixmap(sidebarSymbol("folder", style()).pixmap(12, 12));
    mailboxes->addWidget(icon);
    for (std::size_t index = 0; index < folders.size() && index < shownMailboxes; ++index) {
      QLabel* capsule = styledLabel(qtext(folders[index].path) + QLatin1Char(' ') +
                                        qtext(format.count(folders[index].count)),
                                    TextStyle::caption2, false, this);
      capsule->setObjectName(QStringLiteral("mailbox"));
      capsule->setStyleSheet(QStringLiteral("background: rgba(128,128,128,0.2); border-radius: 8px; padding: 2px 6px;"));
      mailboxes->addWidget(capsule);
    }
    mailboxes->addStretch(1);
    column->addLayout(mailboxes);
  }
  // Fills the menu once up front, so that actions() already returns a menu with entries before it
  // has been opened.
  fillActions();
}

// Clearing deletes the actions the menu owns together with their connections, so repeated filling
// does not pile up entries or make one click act twice. The lambdas copy the address and term
// because these locals are gone by the time an entry is chosen.
void ContactHeaderView::fillActions() {
  actions_->clear();
  const std::string address = summary_.address;
  const QString term = qtext(filtertext::searchTerm("participant", address));
  connect(actions_->addAction(tr("Copy Address")), &QAction::triggered, this,
          [this, address] { model_.window().copyToPasteboard(qtext(address), qtext(address)); });
  // The selection moves to all mail and the text is set before the reload, so that the reload runs
  // with both in place.
  connect(actions_->addAction(tr("Search Everywhere for This Address")), &QAction::triggered, this, [this, term] {
    model_.window().setSelection(SidebarSelection::plain(SidebarSelection::Kind::allMail));
    search_.setSearchText(term);
    search_.reloadMessages();
  });
  actions_->addSeparator();
  // The term is set before the sheet is opened; unlike the search entry, this one neither changes
  // the selection nor asks for a reload itself.
  connect(actions_->addAction(tr("Export This Correspondence…")), &QAction::triggered, this, [this, term] {
    search_.setSearchText(term);
    model_.window().setSheet(AppSheet::exportMessages);
  });
  // The sheet opens with its own defaults: which of the correspondence a hold should keep is
  // the user's to say there.
  connect(actions_->addAction(tr("Place a Legal Hold on This Correspondence…")), &QAction::triggered, this,
          [this] { model_.window().setSheet(AppSheet::newHold); });
  // The request is offered only for an archive that shreds content, and it passes the plain
  // address rather than the search term.
  if (model_.window().archiveShredsContent()) {
    actions_->addSeparator();
    connect(actions_->addAction(tr("Data Subject Request…")), &QAction::triggered, this,
            [this, address] { compliance_.requestErasureFor(qtext(address)); });
  }
}

}  // namespace vb
