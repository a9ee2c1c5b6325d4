/*
 * Fills and refreshes the strip at the window's foot. The constructor builds the widgets once and
 * connects signals of the model and its organisation part to update, which rereads the whole state
 * each time rather than tracking what changed. The offer to show a written file hangs on a
 * remembered status line: offerWrittenFile stores the path with the line of that moment, and
 * update hides the button as soon as the model's line differs. Clicks leave through the reveal and
 * copy callbacks or change the model's selection.
 */
#include "VellumboxApp/Views/Window/ArchiveStatusBar.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QStyle>
#include <QToolButton>

#include "VellumboxApp/Model/AppModel.h"
#include "VellumboxApp/Model/OrganisationModel.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Support/ComplianceTexts.h"
#include "VellumboxApp/Support/Formatting.h"
#include "VellumboxApp/Support/Localisation.h"
#include "VellumboxApp/Views/Compliance/ComplianceParts.h"
#include "VellumboxApp/Views/Window/ArchiveSummaryView.h"
#include "VellumboxApp/Views/Window/SidebarSymbols.h"

namespace vb {

namespace {

QString bytes(std::int64_t value) { return qtext(FormatterCache::shared().bytes(value)); }
// Stored size of the messages plus that of the blobs; both the tooltip and the saved figure rest
// on this sum.
std::int64_t recordBytes(const Catalog::Stats& stats) { return stats.storedBytes + stats.blobStoredBytes; }

// The status line of a window without an archive, which the bar shows translated.
[[maybe_unused]] constexpr const char* blankStatusLine =
    VB_TRANSLATE("Vellumbox", "Open or create an archive to begin.");

}  // namespace

// Fixed English fragments around figures in the interface locale, the parts by the keys the
// archive gives them: a summary that reads the same in a support request whatever the
// interface language, with a percentage that always has a full stop.
QString ArchiveStatusBar::diskHelp(const Catalog::Stats& stats, const std::optional<DiskUsage>& usage) {
  // Records as a percentage of the original size: 500 bytes kept for 2000 original give 25.0. With
  // no original bytes the ratio is set to 100, which avoids dividing by zero. QString::number
  // ignores the locale, which is what keeps the full stop.
  const std::int64_t records = recordBytes(stats);
  const double ratio = stats.originalBytes < 1 ? 100.0
                                               : static_cast<double>(records) / static_cast<double>(stats.originalBytes) * 100;
  QString text = qtext(FormatterCache::shared().count(stats.messages)) + QStringLiteral(" messages · ") +
                 bytes(records) + QStringLiteral(" of records, ") + QString::number(ratio, 'f', 1) +
                 QStringLiteral(" % of ") + bytes(stats.originalBytes) + QStringLiteral(" original");
  if (usage) {
    text += QStringLiteral("\n\nOn disk — ") + bytes(usage->total());
    for (const DiskUsage::Part& part : usage->parts)
      text += QStringLiteral("\n   ") + qtext(part.id) + QStringLiteral("  ") + bytes(part.bytes);
  }
  return text + QStringLiteral("\n\nClick to open the dashboard.");
}

// Call this after the status line announcing the file has been set, since the line as it reads now
// is what the offer is tied to. A second call replaces the first offer.
void ArchiveStatusBar::offerWrittenFile(const QString& path) {
  writtenFile_ = path;
  writtenFileStatus_ = model_.statusLine();
  update();
}

ArchiveStatusBar::ArchiveStatusBar(AppModel& model, std::function<void(const QString&)> reveal,
                                   std::function<void()> copyPath, QWidget* parent)
    : QWidget(parent), model_(model), reveal_(std::move(reveal)) {
  setObjectName(QStringLiteral("statusBar"));
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::AlternateBase);
  QFont caption = font();
  caption.setPointSizeF(caption.pointSizeF() * 0.9);
  setFont(caption);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(12, 6, 12, 6);
  row->setSpacing(10);

  archive_ = new QToolButton(this);
  archive_->setObjectName(QStringLiteral("archiveButton"));
  archive_->setAutoRaise(true);
  archive_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  archive_->setIcon(sidebarSymbol("archivebox", style()));
  archive_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(archive_, &QToolButton::clicked, this, [this] {
    if (model_.archive()) reveal_(model_.archivePath());
  });
  // The menu can live on the stack because exec returns only after it has closed. The position
  // arrives in the button's coordinates and is mapped to the screen.
  connect(archive_, &QWidget::customContextMenuRequested, this, [this, copyPath](const QPoint& at) {
    QMenu menu(this);
    menu.addAction(tr("Show in File Manager"), this, [this] { reveal_(model_.archivePath()); });
    menu.addAction(tr("Copy Path"), this, copyPath);
    menu.exec(archive_->mapToGlobal(at));
  });
  readOnly_ = ledBySymbol("lock", new QLabel(tr("Read-only")), statuscolour::orange, 11, this);
  readOnly_->setObjectName(QStringLiteral("readOnlyBadge"));
  disposal_ = new QLabel(this);
  disposal_->setObjectName(QStringLiteral("disposal"));
  auto* line = new QFrame(this);
  line->setFrameShape(QFrame::VLine);
  line->setFixedHeight(12);
  divider_ = line;
  status_ = new QLabel(this);
  status_->setObjectName(QStringLiteral("statusLine"));
  status_->setForegroundRole(QPalette::PlaceholderText);
  // An ignored width hint keeps a long status line from widening the window; with the stretch
  // factor below, the label takes just the space left over.
  status_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  showWritten_ = new QToolButton(this);
  showWritten_->setObjectName(QStringLiteral("showWrittenFile"));
  showWritten_->setAutoRaise(true);
  showWritten_->setText(tr("Show in File Manager"));
  showWritten_->setVisible(false);
  connect(showWritten_, &QToolButton::clicked, this, [this] { reveal_(writtenFile_); });
  // A flat button holding a row of labels, so that the saved figure can be green.
  sizes_ = new QToolButton(this);
  sizes_->setObjectName(QStringLiteral("sizes"));
  sizes_->setAutoRaise(true);
  auto* figures = new QHBoxLayout(sizes_);
  figures->setContentsMargins(4, 1, 4, 1);
  figures->setSpacing(10);
  // Adds one label with an optional symbol to the button's row and returns it for update to fill.
  // The saved figure passes no symbol.
  const auto figure = [this, figures](const char* name, const char* symbol) {
    auto* pair = new QHBoxLayout();
    pair->setSpacing(3);
    auto* label = new QLabel(sizes_);
    label->setObjectName(QString::fromLatin1(name));
    label->setForegroundRole(QPalette::WindowText);  // not the button's text role
    if (symbol) {
      auto* picture = new QLabel(sizes_);
      picture->setPixmap(sidebarSymbol(symbol, style()).pixmap(QSize(14, 14), devicePixelRatioF()));
      pair->addWidget(picture);
    }
    pair->addWidget(label);
    figures->addLayout(pair);
    return label;
  };
  messageCount_ = figure("messageCount", "envelope");
  onDisk_ = figure("onDisk", "internaldrive");
  saved_ = figure("saved", nullptr);
  colourText(saved_, statuscolour::green);
  // The labels lie on top of the button and would take its clicks; letting mouse events through
  // makes the whole area one button. This has to follow the last figure call, as it reaches only
  // labels that exist.
  for (QLabel* label : sizes_->findChildren<QLabel*>()) label->setAttribute(Qt::WA_TransparentForMouseEvents);
  connect(sizes_, &QToolButton::clicked, this,
          [this] { model_.setSelection(SidebarSelection::plain(SidebarSelection::Kind::compliance)); });

  row->addWidget(archive_);
  row->addWidget(readOnly_);
  row->addWidget(disposal_);
  row->addWidget(divider_);
  row->addWidget(status_, 1);
  row->addWidget(showWritten_);
  row->addSpacing(12);
  row->addWidget(sizes_);

  for (auto signal : {&AppModel::archiveChanged, &AppModel::openedReadOnlyChanged, &AppModel::statusLineChanged})
    connect(&model_, signal, this, &ArchiveStatusBar::update);
  connect(&model_.organisation(), &OrganisationModel::statsChanged, this, &ArchiveStatusBar::update);
  connect(&model_.organisation(), &OrganisationModel::diskUsageChanged, this, &ArchiveStatusBar::update);
  update();
}

// Hides QWidget::update within this class, so a plain repaint needs the qualified name. Everything
// shown is derived from the model and the stored offer, so it can be called at any time.
void ArchiveStatusBar::update() {
  const std::optional<ArchiveManifest> manifest = model_.manifest();
  archive_->setVisible(manifest.has_value());
  readOnly_->setVisible(manifest && model_.openedReadOnly());
  disposal_->setVisible(manifest.has_value());
  divider_->setVisible(manifest.has_value());
  if (manifest) {
    archive_->setText(qtext(manifest->name));
    archive_->setToolTip(tr("%1\n\nClick to show the archive in the file manager.").arg(model_.archivePath()));
    readOnly_->setToolTip(model_.readOnlyExplanation());
    const bool manual = manifest->policy.disposalPolicy == DisposalPolicy::manualApproval;
    disposal_->setText(manual ? tr("manual disposal") : tr("never deletes"));
    disposal_->setToolTip(qtext(disposalExplanation(manifest->policy.disposalPolicy)));
    // Only manual disposal gets a fixed colour. The empty style sheet clears it again, so that the
    // palette role set next shows.
    disposal_->setStyleSheet(manual ? QStringLiteral("color: #d9730d;") : QString());
    disposal_->setForegroundRole(QPalette::PlaceholderText);
  }
  // The model's own texts are English where they have a translation.
  status_->setText(QCoreApplication::translate("Vellumbox", utf8(model_.statusLine()).c_str()));
  showWritten_->setToolTip(writtenFile_);
  // Both tests are needed: a path must have been offered, and the line must still read as it did
  // then. Another status line hides the button but leaves the path stored, so should the same line
  // return, the button does too.
  showWritten_->setVisible(!writtenFile_.isEmpty() && model_.statusLine() == writtenFileStatus_);

  const Catalog::Stats& stats = model_.organisation().stats();
  sizes_->setVisible(stats.messages >= 1);
  const std::int64_t records = recordBytes(stats);
  // Goes negative when the records take more room than the original mail: 1000 original against
  // 1100 stored gives -100. The figure is hidden for anything below 1.
  const std::int64_t saved = stats.originalBytes - records;
  // Falls back to the records alone while no disk usage is known.
  const std::int64_t onDisk = model_.organisation().diskUsage() ? model_.organisation().diskUsage()->total() : records;
  messageCount_->setText(qtext(FormatterCache::shared().count(stats.messages)));
  onDisk_->setText(bytes(onDisk));
  saved_->setText(tr("saved %1").arg(bytes(saved)));
  saved_->setVisible(saved >= 1);
  // A screen reader gets one text for the whole button, built from the same figures; the saving is
  // added only when it is shown.
  QString spoken = countedText("%1 message", VB_TRANSLATE_N("Vellumbox", "%1 messages"), stats.messages) +
                   QStringLiteral(", ") + onDisk_->text();
  if (saved >= 1) spoken += QStringLiteral(", ") + saved_->text();
  sizes_->setAccessibleName(spoken);
  sizes_->setToolTip(diskHelp(stats, model_.organisation().diskUsage()));
  // A tool button sizes itself by its own text and icon, not by a layout placed in it, so the
  // minimum has to follow the labels after each change or they could be cut off.
  sizes_->setMinimumSize(sizes_->layout()->sizeHint());
}

}  // namespace vb
