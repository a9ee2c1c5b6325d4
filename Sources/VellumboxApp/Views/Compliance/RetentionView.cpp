/*
 * Shows the retention review held by the compliance model: the disposal setting, a verdict, a
 * summary and a tree of expired and held-back messages. The view keeps no result of its own;
 * changes in the model, the open archive or the organisation statistics all lead to rebuild(),
 * which replaces the upper panels and refills the tree. Showing the view starts a review only if
 * none is held, while the Review button asks for one at any time it is enabled. Expired rows carry
 * their texts and message id as item data, which the delegate paints and the context menu looks up
 * again in the current preview.
 */
#include "VellumboxApp/Views/Compliance/RetentionView.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QPainter>
#include <QProgressBar>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "VellumboxApp/Model/ComplianceModel.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Support/ComplianceTexts.h"
#include "VellumboxApp/Support/Formatting.h"
#include "VellumboxApp/Support/PersonDisplay.h"
#include "VellumboxApp/Support/SearchIndexTexts.h"
#include "VellumboxApp/Views/Compliance/ComplianceParts.h"
#include "VellumboxApp/Views/Compliance/DisposalSheet.h"
#include "VellumboxApp/Views/List/MessageContextMenu.h"
#include "VellumboxApp/Views/Sheets/SheetForms.h"
#include "VellumboxApp/Views/Window/SidebarSymbols.h"
#include "VellumboxApp/Model/OrganisationModel.h"

namespace vb {

namespace {

// The message id of an expired row. Headings and held-back rows leave it unset, which is how
// openMenu() tells that they have no menu.
constexpr int messageRole = Qt::UserRole + 1;
// Sender, sent date and class of an expired row, for the line under its subject.
constexpr int sentRole = Qt::UserRole + 2;
constexpr int summaryWidth = 520;

// Returns a copy of the policy, so it stays valid after the local manifest is gone. Without a
// manifest the result is empty and each caller chooses its own fallback.
std::optional<RetentionPolicy> openPolicy(const WindowContext& window) {
  if (const std::optional<ArchiveManifest> manifest = window.manifest()) return manifest->policy;
  return std::nullopt;
}

QString subjectText(const MessageRow& row) {
  return row.subject.empty() ? RetentionView::tr("(no subject)") : qtext(row.subject);
}

// Shared by the painted line and the accessible text so that both read the same; paint() also
// calls it with empty parts to measure what surrounds the sender and the class. The three values
// go in with a single arg() call, so a sender name that contains "%2" is not expanded again.
QString sentLine(const QString& sender, const QString& date, const QString& retentionClass) {
  return RetentionView::tr("%1 · sent %2 · %3").arg(sender, date, retentionClass);
}

// An expired row: the subject over a smaller, dimmed line of who sent it, when and under
// which class. Where the line is too long the sender gives way first, so the date and the
// class stay readable in every language.
class ExpiredRowDelegate final : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  // Rows without exactly three entries under sentRole, such as headings and held-back messages, go
  // to the standard painting. For the others the style draws the row itself and the two lines of
  // text are added on top.
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QStringList sent = index.data(sentRole).toStringList();
    if (sent.size() != 3) return QStyledItemDelegate::paint(painter, option, index);
    QStyleOptionViewItem row = option;
    initStyleOption(&row, index);
    // With the text cleared the style still draws background and selection, but not the subject,
    // which would otherwise appear twice.
    row.text.clear();
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &row, painter, widget);

    const bool selected = option.state.testFlag(QStyle::State_Selected);
    const QColor primary = option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
    QColor secondary = primary;
    secondary.setAlphaF(0.65f);
    const QFont subjectFont = styledFont(option.font, TextStyle::callout);
    const QFont lineFont = styledFont(option.font, TextStyle::caption2);
    const QFontMetrics subjectMetrics(subjectFont);
    const QFontMetrics lineMetrics(lineFont);
    // The same inset that Qt's common style leaves beside item text, so these lines start about
    // where those of ordinary rows do.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect text = option.rect.adjusted(margin, 0, -margin, 0);
    // Centres both lines as one block with a one-pixel gap. In a row 40 high with line heights 17
    // and 13 the offset is (40 - 17 - 1 - 13) / 2 = 4, and the second line starts at 4 + 17 + 1 =
    // 22.
    const int top = text.top() + (text.height() - subjectMetrics.height() - 1 - lineMetrics.height()) / 2;

    // The view paints its cells with one painter, so the font and pen set here must be undone or
    // they would carry over into the next cell.
    painter->save();
    painter->setFont(subjectFont);
    painter->setPen(primary);
    painter->drawText(QRect(text.left(), top, text.width(), subjectMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                      subjectMetrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, text.width()));
    QString line = sentLine(sent[0], sent[1], sent[2]);
    if (lineMetrics.horizontalAdvance(line) > text.width()) {
      // The date stays whole; the sender and the class share what room is left, each getting
      // at least half of it.
      const int room = text.width() - lineMetrics.horizontalAdvance(sentLine({}, sent[1], {}));
      // With room for 200 and a class 60 wide, the sender may take 140 and the class stays whole.
      // With a class 150 wide the sender is limited to 100; if it needs only 70, the class gets
      // the remaining 130.
      const int senderRoom = std::max(room / 2, room - lineMetrics.horizontalAdvance(sent[2]));
      const QString sender = lineMetrics.elidedText(sent[0], Qt::ElideRight, senderRoom);
      const QString kind = lineMetrics.elidedText(sent[2], Qt::ElideRight, room - lineMetrics.horizontalAdvance(sender));
      // This last cut covers a row too narrow even for the date, where room is negative and
      // shortening the sender and the class is not enough.
      line = lineMetrics.elidedText(sentLine(sender, sent[1], kind), Qt::ElideRight, text.width());
    }
    painter->setFont(lineFont);
    painter->setPen(secondary);
    painter->drawText(QRect(text.left(), top + subjectMetrics.height() + 1, text.width(), lineMetrics.height()),
                      Qt::AlignLeft | Qt::AlignVCenter, line);
    painter->restore();
  }

  // Must use the same two fonts and the same gap as paint(). Line heights of 17 and 13 give 17 + 1
  // + 13 + 8 = 39, the extra 8 being the space that paint() splits above and below. The width can
  // be 0 because the first column stretches and does not size itself by its content.
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    if (index.data(sentRole).toStringList().size() != 3) return QStyledItemDelegate::sizeHint(option, index);
    const int height = QFontMetrics(styledFont(option.font, TextStyle::callout)).height() + 1 +
                       QFontMetrics(styledFont(option.font, TextStyle::caption2)).height() + 8;
    return {0, height};
  }
};

// A busy indicator of the small kind.
QProgressBar* spinner(QWidget* parent) {
  auto* bar = new QProgressBar(parent);
  // An empty range makes QProgressBar show continuous activity instead of a percentage.
  bar->setRange(0, 0);
  bar->setTextVisible(false);
  bar->setFixedSize(60, 8);
  return bar;
}

}  // namespace

// Creates what lasts as long as the view: the header, the tree and the connections. The panels
// above the tree depend on the result and are made by rebuild(), which also runs once at the end
// so that the view is complete before its first showing.
RetentionView::RetentionView(const MessageActionModels& models, QWidget* parent)
    : QWidget(parent), models_(models), model_(models.compliance) {
  setObjectName(QStringLiteral("RetentionView"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* header = new QHBoxLayout();
  header->setContentsMargins(10, 8, 10, 8);
  header->setSpacing(8);
  header->addWidget(styledLabel(tr("Retention"), TextStyle::headline, false, this));
  header->addStretch(1);
  busy_ = spinner(this);
  busy_->setObjectName(QStringLiteral("reviewing"));
  header->addWidget(busy_);
  review_ = new QPushButton(tr("Review"), this);
  review_->setObjectName(QStringLiteral("review"));
  review_->setFont(styledFont(font(), TextStyle::caption));
  connect(review_, &QPushButton::clicked, this, [this] { model_.reviewRetention(false); });
  header->addWidget(review_);
  actions_ = new QToolButton(this);
  actions_->setObjectName(QStringLiteral("actions"));
  actions_->setText(tr("Actions"));
  actions_->setIcon(sidebarSymbol("ellipsis.circle", style()));
  actions_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  actions_->setPopupMode(QToolButton::InstantPopup);
  actions_->setAutoRaise(true);
  header->addWidget(actions_);
  column->addLayout(header);
  column->addWidget(divider(this));

  // A slot of its own for the panels, so that rebuild() can replace them and they still land
  // between the header and the tree.
  column_ = new QVBoxLayout();
  column_->setContentsMargins(0, 0, 0, 0);
  column_->setSpacing(0);
  column->addLayout(column_);
  messages_ = new QTreeWidget(this);
  messages_->setObjectName(QStringLiteral("reviewedMessages"));
  messages_->setFrameShape(QFrame::NoFrame);
  messages_->setColumnCount(2);
  messages_->setHeaderHidden(true);
  messages_->setRootIsDecorated(false);
  // Expired rows take two lines while headings and held-back rows take one; uniform heights would
  // give them all the height of a single row.
  messages_->setUniformRowHeights(false);
  messages_->setSelectionMode(QAbstractItemView::SingleSelection);
  messages_->setContextMenuPolicy(Qt::CustomContextMenu);
  // By default a tree stretches its last column; that must be off for the subject to take the
  // spare width and the expiry only what it needs.
  messages_->header()->setStretchLastSection(false);
  messages_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  messages_->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
  // The view does not take ownership of a delegate, so the tree is also made its parent.
  messages_->setItemDelegateForColumn(0, new ExpiredRowDelegate(messages_));
  connect(messages_, &QWidget::customContextMenuRequested, this, &RetentionView::openMenu);
  column->addWidget(messages_, 1);
  // Without message lists the panels sit at the top.
  column->addStretch(0);

  for (auto signal : {&ComplianceModel::retentionPreviewChanged, &ComplianceModel::reviewingRetentionChanged,
                      &ComplianceModel::retentionReviewNoteChanged})
    connect(&model_, signal, this, &RetentionView::rebuild);
  connect(&model_.window(), &WindowContext::archiveChanged, this, &RetentionView::rebuild);
  connect(&models_.organisation, &OrganisationModel::statsChanged, this, &RetentionView::rebuild);
  rebuild();
}

// Runs at every showing, not just the first.
void RetentionView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // A result already held stays until the user asks again or the model replaces it.
  if (!model_.retentionPreview()) model_.reviewRetention(true);
}

// Made anew at each rebuild because the entries follow the policy and the result. Disposal is
// offered only under manual approval; any other setting, or no open policy, gives a disabled line
// in its place.
void RetentionView::buildActions() {
  auto* menu = new QMenu(actions_);
  menu->setObjectName(QStringLiteral("actionsMenu"));
  connect(menu->addAction(tr("Edit Policy…")), &QAction::triggered, this,
          [this] { model_.window().setSheet(AppSheet::policy); });
  const std::optional<RetentionPolicy> policy = openPolicy(model_.window());
  if (policy && policy->disposalPolicy == DisposalPolicy::manualApproval) {
    QAction* dispose = menu->addAction(tr("Dispose Reviewed Messages…"));
    dispose->setObjectName(QStringLiteral("dispose"));
    // Needs a finished review that found at least one expired message; with no result, or a count
    // of 0, the entry is visible but greyed out.
    dispose->setEnabled(model_.retentionPreview() && model_.retentionPreview()->expiredCount > 0);
    connect(dispose, &QAction::triggered, this, &RetentionView::beginDisposal);
  } else {
    QAction* off = menu->addAction(tr("Disposal is off — this archive never deletes"));
    off->setObjectName(QStringLiteral("disposalOff"));
    off->setEnabled(false);
  }
  // setMenu() does not take ownership, so without this the replaced menus would pile up as
  // children of the button until it is destroyed. Deleting null, when no menu is set yet, does
  // nothing.
  delete actions_->menu();
  actions_->setMenu(menu);
}

QWidget* RetentionView::assurance(QWidget* parent) {
  const std::optional<RetentionPolicy> policy = openPolicy(model_.window());
  // The green lock needs an open policy that is set to report only.
  const bool reportOnly = policy && policy->disposalPolicy == DisposalPolicy::reportOnly;
  const DisposalPolicy shown = policy ? policy->disposalPolicy : DisposalPolicy::reportOnly;
  const QColor colour = reportOnly ? statuscolour::green : statuscolour::orange;
  auto* panel = new QWidget(parent);
  panel->setObjectName(QStringLiteral("assurance"));
  // A plain child widget does not paint its palette's window colour by itself; without this the
  // wash set below would not show.
  panel->setAutoFillBackground(true);
  QPalette palette = panel->palette();
  QColor wash = colour;
  wash.setAlphaF(0.08f);
  palette.setColor(QPalette::Window, wash);
  panel->setPalette(palette);
  auto* row = new QHBoxLayout(panel);
  row->setContentsMargins(10, 10, 10, 10);
  row->setSpacing(8);
  row->addWidget(symbolLabel(reportOnly ? "lock.shield.fill" : "hand.raised.fill", colour, 18, panel), 0, Qt::AlignTop);
  auto* texts = new QVBoxLayout();
  texts->setSpacing(2);
  QLabel* label = styledLabel(qtext(disposalLabel(shown)), TextStyle::callout, false, panel);
  label->setFont(styledFont(font(), TextStyle::callout, QFont::Medium));
  texts->addWidget(label);
  texts->addWidget(styledLabel(qtext(disposalExplanation(shown)), TextStyle::caption, true, panel, true));
  row->addLayout(texts, 1);
  return panel;
}

// Besides building the banner this updates shownNote_, the memory of which note was last drawn. It
// must therefore run just once per rebuild, or a change of note would be taken as already shown
// and not fade.
QWidget* RetentionView::verdict(const RetentionOutcome& outcome, QWidget* parent) {
  auto* banner = new QWidget(parent);
  banner->setObjectName(QStringLiteral("verdict"));
  auto* row = new QHBoxLayout(banner);
  row->setContentsMargins(12, 8, 12, 4);
  row->setSpacing(10);
  const bool expired = outcome.expiredCount >= 1;
  row->addWidget(symbolLabel(expired ? "calendar.badge.exclamationmark" : "checkmark.circle",
                             expired ? statuscolour::orange : statuscolour::green, 24, banner),
                 0, Qt::AlignTop);
  auto* lines = new QVBoxLayout();
  lines->setSpacing(3);
  QLabel* headline = styledLabel(
      expired ? countedText("%1 message has passed its retention period",
                                VB_TRANSLATE_N("Vellumbox", "%1 messages have passed their retention period"),
                                outcome.expiredCount)
              : tr("Nothing has passed its retention period"),
      TextStyle::headline, false, banner, true);
  headline->setObjectName(QStringLiteral("verdictTitle"));
  lines->addWidget(headline);
  QLabel* detail = styledLabel(qtext(retentionVerdictDetail(outcome)), TextStyle::caption, true, banner, true);
  detail->setObjectName(QStringLiteral("verdictDetail"));
  lines->addWidget(detail);
  QLabel* checked = styledLabel(tr("Checked at %1").arg(qtext(Format::clockTime(outcome.reviewedAt))),
                                TextStyle::caption2, true, banner);
  makeTertiary(checked);
  lines->addWidget(checked);
  // The note fades in as it comes and out as it goes.
  const std::optional<QString>& note = model_.retentionReviewNote();
  // When the note has just been cleared, the previous one is drawn once more so that it can fade
  // out. The next rebuild finds both empty and draws no line.
  const std::optional<QString> drawn = note ? note : shownNote_;
  if (drawn) {
    auto* noteRow = new QWidget(banner);
    auto* line = new QHBoxLayout(noteRow);
    line->setContentsMargins(0, 2, 0, 0);
    line->addWidget(symbolLabel("checkmark.circle.fill", statuscolour::green, 12, noteRow));
    QLabel* text = styledLabel(*drawn, TextStyle::caption, false, noteRow, true);
    text->setObjectName(QStringLiteral("reviewNote"));
    text->setFont(styledFont(font(), TextStyle::caption, QFont::Medium));
    colourText(text, statuscolour::green);
    line->addWidget(text, 1);
    lines->addWidget(noteRow);
    // Fades only on a change: from none to "A" it fades in, a rebuild with "A" still set draws it
    // at once, and from "A" to none it fades out. Without the test every rebuild would replay the
    // fade.
    if (note != shownNote_) {
      auto* opacity = new QGraphicsOpacityEffect(noteRow);
      noteRow->setGraphicsEffect(opacity);
      // Row, effect and animation hang together as parent and children, so a rebuild in the middle
      // of a fade removes them all with the old banner.
      auto* fade = new QPropertyAnimation(opacity, "opacity", noteRow);
      fade->setDuration(250);
      fade->setStartValue(note ? 0.0 : 1.0);
      fade->setEndValue(note ? 1.0 : 0.0);
      // At zero opacity the row would still take up its space in the layout; hiding it closes the
      // gap.
      if (!note) connect(fade, &QPropertyAnimation::finished, noteRow, &QWidget::hide);
      fade->start(QAbstractAnimation::DeleteWhenStopped);
    }
  }
  shownNote_ = note;
  row->addLayout(lines, 1);
  return banner;
}

// The counts and the time come from the outcome, the retention, class and rule rows from the
// policy open now. Without an open policy those three rows are left out.
QWidget* RetentionView::summary(const RetentionOutcome& outcome, QWidget* parent) {
  auto* box = new QWidget(parent);
  box->setObjectName(QStringLiteral("summary"));
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(12, 6, 12, 8);
  QLabel* title = styledLabel(tr("Summary"), TextStyle::caption, true, box);
  title->setFont(styledFont(font(), TextStyle::caption, QFont::DemiBold));
  column->addWidget(title);
  // Each row at most 520 wide: the caption on the value's first line, the value's lines
  // wrapping flush right.
  auto* form = new QVBoxLayout();
  form->setSpacing(4);
  FormatterCache& format = FormatterCache::shared();
  const auto row = [&](const QString& label, const QString& value) {
    auto* line = new QWidget(box);
    line->setMaximumWidth(summaryWidth);
    auto* pair = new QHBoxLayout(line);
    pair->setContentsMargins(0, 0, 0, 0);
    pair->setSpacing(12);
    QLabel* caption = new QLabel(label, line);
    caption->setForegroundRole(QPalette::PlaceholderText);
    pair->addWidget(caption, 0, Qt::AlignTop);
    // The expanding spacer takes up the spare width, which keeps the caption at the left edge and
    // pushes the value to the right one.
    pair->addSpacerItem(new QSpacerItem(8, 0, QSizePolicy::Expanding));
    QLabel* shown = new QLabel(value, line);
    // Values include class identifiers from the policy; as plain text, anything in them that looks
    // like markup is shown literally.
    shown->setTextFormat(Qt::PlainText);
    shown->setWordWrap(true);
    shown->setAlignment(Qt::AlignRight | Qt::AlignTop);
    keepAllLines(shown);
    pair->addWidget(shown, 0, Qt::AlignTop);
    form->addWidget(line);
  };
  row(tr("Past their retention period"), qtext(format.count(outcome.expiredCount)));
  row(tr("Held back by a legal hold"), qtext(format.count(outcome.heldBackCount)));
  if (const std::optional<RetentionPolicy> policy = openPolicy(model_.window())) {
    row(tr("Minimum retention"), qtext(Format::retentionCounting(*policy)));
    QStringList classes;
    for (const RetentionClass& kept : policy->classes) classes << qtext(kept.identifier);
    row(tr("Classes"), classes.join(QStringLiteral(", ")));
    row(tr("Rules"), policy->rules.empty() ? tr("none") : QString::number(policy->rules.size()));
  }
  row(tr("Checked"), qtext(Format::clockTime(outcome.reviewedAt)));
  column->addLayout(form);
  const std::optional<RetentionPolicy> policy = openPolicy(model_.window());
  // The note explains why some expired messages stay, which matters only where disposal is offered
  // at all, hence the same manual approval condition as in buildActions().
  if (outcome.unencryptedCount >= 1 && policy && policy->disposalPolicy == DisposalPolicy::manualApproval) {
    QLabel* why = styledLabel(qtext(unencryptedNotDisposable(outcome.unencryptedCount)), TextStyle::caption, false, box);
    why->setObjectName(QStringLiteral("unencryptedKept"));
    why->setWordWrap(true);
    why->setMaximumWidth(summaryWidth);
    colourText(why, statuscolour::orange);
    column->addWidget(why);
  }
  if (outcome.holdsAwaitSearchIndex) {
    QLabel* why = styledLabel(qtext(searchindextext::heldForWords()), TextStyle::caption, false, box);
    why->setObjectName(QStringLiteral("heldForWords"));
    why->setWordWrap(true);
    why->setMaximumWidth(summaryWidth);
    colourText(why, statuscolour::orange);
    column->addWidget(why);
  }
  return box;
}

// Replaces the whole tree. A section without messages gets no heading, so an outcome with neither
// kind leaves the tree empty and rebuild() hides it.
void RetentionView::fillMessages(const RetentionOutcome& outcome) {
  messages_->clear();
  // The item is created inside the tree first, because spanning and expanding are settings of the
  // view and have no effect on an item outside one.
  const auto section = [this](const QString& title, const char* name) {
    auto* item = new QTreeWidgetItem(messages_);
    item->setText(0, title);
    item->setData(0, Qt::AccessibleTextRole, QString::fromLatin1(name));
    item->setFirstColumnSpanned(true);
    // Enabled but not selectable, so a heading cannot become the selected row.
    item->setFlags(Qt::ItemIsEnabled);
    item->setFont(0, styledFont(font(), TextStyle::caption, QFont::DemiBold));
    item->setExpanded(true);
    return item;
  };
  const PersonDisplay display = currentPersonDisplay(model_.window().preferences());
  QColor secondary = palette().color(QPalette::Text);
  secondary.setAlphaF(0.65f);
  if (!outcome.expired.empty()) {
    // The outcome may carry fewer rows than it counted: 500 rows out of 1200 are announced as
    // "showing 500 of 1200", while 12 out of 12 get the plain title. The size is made signed to
    // compare with the count.
    const auto shown = static_cast<std::int64_t>(outcome.expired.size());
    QTreeWidgetItem* expired = section(
        shown < outcome.expiredCount
            ? tr("Past its period — showing %1 of %2").arg(shown).arg(qtext(FormatterCache::shared().count(outcome.expiredCount)))
            : tr("Past its period"),
        "expired");
    for (const MessageRow& row : outcome.expired) {
      // The subject over who sent it, when and under which class; the expiry at the side.
      auto* item = new QTreeWidgetItem(expired);
      item->setText(0, subjectText(row));
      // The order sender, date, class is what ExpiredRowDelegate reads by position, and having
      // exactly three entries is what makes it draw the second line.
      const QStringList sent{qtext(format(display, row.fromName, row.fromAddress)), qtext(Format::shortDate(row.sentAt)),
                             qtext(row.retentionClass)};
      item->setData(0, sentRole, sent);
      // The second line exists only in the delegate's painting, so it is added here for screen
      // readers, which would otherwise get the subject alone.
      item->setData(0, Qt::AccessibleTextRole, item->text(0) + QLatin1Char('\n') + sentLine(sent[0], sent[1], sent[2]));
      item->setText(1, tr("expired %1").arg(qtext(Format::retentionDate(row.expiresAt))));
      item->setData(0, messageRole, QVariant::fromValue(row.id));
      item->setForeground(1, secondary);
      // Digits of equal width keep the dates lined up from row to row.
      item->setFont(1, withMonospacedDigits(styledFont(font(), TextStyle::caption2)));
    }
    expired->setExpanded(true);
  }
  if (!outcome.heldBack.empty()) {
    QTreeWidgetItem* held = section(tr("Kept under a legal hold"), "heldBack");
    // Lists at most heldBackRows messages; the full number is in the summary. These rows get
    // neither a message id nor sent data, so they are painted the standard way and have no context
    // menu.
    for (std::size_t i = 0; i < outcome.heldBack.size() && i < heldBackRows; ++i) {
      auto* item = new QTreeWidgetItem(held);
      item->setText(0, subjectText(outcome.heldBack[i]));
      item->setFirstColumnSpanned(true);
    }
    held->setExpanded(true);
  }
}

// Brings everything in line with the model's present state and can be called at any time. The
// disposal panel is shown in either case; below it comes either the waiting line or the verdict
// and summary with the filled tree.
void RetentionView::rebuild() {
  busy_->setVisible(model_.reviewingRetention());
  review_->setEnabled(!model_.reviewingRetention());
  buildActions();
  // Deleting the widget also takes it out of column_ and destroys the panels inside it, so no
  // pointer to them may be kept across a rebuild.
  delete top_;
  top_ = new QWidget(this);
  auto* column = new QVBoxLayout(top_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(assurance(top_));
  const std::optional<RetentionOutcome>& outcome = model_.retentionPreview();
  if (!outcome) {
    auto* working = new QHBoxLayout();
    working->setContentsMargins(12, 6, 12, 6);
    working->setSpacing(10);
    working->addWidget(spinner(top_));
    working->addWidget(styledLabel(tr("Working out what has passed its statutory retention…"), TextStyle::callout,
                                   true, top_),
                       1);
    column->addLayout(working);
    // Rows of an earlier result must not stay behind once the model holds none.
    messages_->clear();
    messages_->hide();
  } else {
    column->addWidget(verdict(*outcome, top_));
    column->addWidget(divider(top_));
    column->addWidget(summary(*outcome, top_));
    fillMessages(*outcome);
    messages_->setVisible(messages_->topLevelItemCount() > 0);
  }
  column_->addWidget(top_);
}

// Does nothing while disposal_ still refers to a sheet, so a second one cannot be opened over it.
// Reason and confirmation are emptied before the draft is handed over, so that each disposal has
// to be justified and confirmed afresh.
void RetentionView::beginDisposal() {
  if (disposal_) return;
  draft_.reason.clear();
  draft_.confirmation.clear();
  auto* sheet = new DisposalSheet(model_, draft_, this);
  sheet->setWindowModality(Qt::WindowModal);
  sheet->setAttribute(Qt::WA_DeleteOnClose);
  disposal_ = sheet;
  // open() returns at once and the sheet deletes itself when closed; nothing after this call may
  // rely on a decision having been made.
  sheet->open();
}

// The position is in viewport coordinates, as scroll areas report it, which suits itemAt() and is
// why the viewport does the mapping to the screen.
void RetentionView::openMenu(const QPoint& at) {
  QTreeWidgetItem* item = messages_->itemAt(at);
  if (item == nullptr || !item->data(0, messageRole).isValid() || !model_.retentionPreview()) return;
  const std::int64_t id = item->data(0, messageRole).toLongLong();
  // The row is looked up by id in the preview held now, so an item whose message is no longer
  // among the expired ones opens no menu.
  for (const MessageRow& row : model_.retentionPreview()->expired)
    if (row.id == id) {
      MessageContextMenu menu(models_, row, this);
      menu.exec(messages_->viewport()->mapToGlobal(at));
      return;
    }
}

// Puts a RetentionView of its own into a sheet. As the view acts on being shown, opening the sheet
// starts a review when the model holds no result and otherwise presents the one already there.
RetentionSheet::RetentionSheet(const MessageActionModels& models, QWidget* parent)
    : SheetChrome({.title = tr("Retention"), .subtitle = {}, .confirmTitle = tr("Close"), .onConfirm = [] {}}, parent) {
  setObjectName(QStringLiteral("RetentionSheet"));
  // The review 400 high in the frame of the other sheets; what a longer language wraps onto
  // more lines scrolls rather than being cut.
  QScrollArea* review = verticalScroller(new RetentionView(models, this), this);
  review->setFixedHeight(400);
  contentLayout()->addWidget(review);
}

}  // namespace vb
