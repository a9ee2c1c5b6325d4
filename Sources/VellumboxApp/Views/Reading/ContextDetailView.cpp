/*
 * Fills the detail column for the compliance contexts. The signals connected in the constructor
 * all lead to rebuild(), which reads the sidebar's selection, builds a fresh widget for it and
 * swaps it into the one scroll area. The four section methods each put a Panel together and hand
 * back its widget; Panel wraps its rows and notes in Readable, which caps their width. The figures
 * are read from the two models at each rebuild and none are kept in the view, so a change in a
 * model shows only if its signal is connected here.
 */
#include "VellumboxApp/Views/Reading/ContextDetailView.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

#include "VellumboxApp/Model/ComplianceModel.h"
#include "VellumboxApp/Model/OrganisationModel.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Support/ComplianceTexts.h"
#include "VellumboxApp/Support/Formatting.h"
#include "VellumboxApp/Views/Compliance/AuditEntryDetail.h"
#include "VellumboxApp/Views/Common/SizedFont.h"
#include "VellumboxApp/Views/Compliance/ComplianceParts.h"
#include "VellumboxApp/Views/Sheets/SheetForms.h"

namespace vb {

namespace {

// Rows and notes of a panel stay within a width that reads as one line of sight, however
// wide the column: the readable width where the column has it, less where it has not,
// from the leading edge.
constexpr int readableWidth = 380;

// Holds one child and places it by hand instead of through a layout, so the width cap, the gap
// above and the wrapped height are all decided here. heightForWidth() and resizeEvent() must agree
// on the inset, or the last line of a note is cut off.
class Readable final : public QWidget {
 public:
  // Takes the content over as a child, so it is deleted together with this wrapper. The size
  // policy has to carry the height-for-width flag, as a box layout goes by the policy of an
  // ordinary widget when it decides whether to ask for a wrapped height.
  Readable(QWidget* content, int width, int insetAbove, QWidget* parent)
      : QWidget(parent), content_(content), inset_(insetAbove) {
    content->setParent(this);
    setMaximumWidth(width);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
  }
  // Asks for the whole width, so that a leading alignment does not narrow it to its content.
  QSize sizeHint() const override { return {maximumWidth(), heightForWidth(maximumWidth())}; }
  // Only the content's own minimum counts here, not the readable width, so a narrow column can
  // press the wrapper below its cap.
  QSize minimumSizeHint() const override { return content_->minimumSizeHint() + QSize(0, inset_); }
  bool hasHeightForWidth() const override { return true; }
  // Measured at the width it will have, not the column's: a wrapped note keeps every line.
  int heightForWidth(int width) const override {
    // A column 700 wide offers 700 to a note capped at 494, and the height is then measured for
    // 494. In a column of 300 it is measured for 300 and comes out taller.
    const int inner = std::min(width, maximumWidth());
    return inset_ + (content_->hasHeightForWidth() ? content_->heightForWidth(inner) : content_->sizeHint().height());
  }

 protected:
  // The content starts below the inset and loses that much height: a wrapper 40 high with an inset
  // of 4 gives it 36, the height that heightForWidth() counted for it.
  void resizeEvent(QResizeEvent*) override { content_->setGeometry(0, inset_, width(), height() - inset_); }

 private:
  QWidget* content_;
  int inset_;
};

// A panel: its heading with a symbol, then rows of figures, notes and whatever else.
class Panel {
 public:
  // The panel's widget belongs to `parent` from the start, and the Panel object is merely a handle
  // for filling it. That is why the section methods can keep a Panel on the stack and return its
  // widget.
  Panel(const QString& title, std::string_view symbol, const char* name, QWidget* parent)
      : widget_(new QWidget(parent)), column_(new QVBoxLayout(widget_)) {
    widget_->setObjectName(QString::fromLatin1(name));
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(10);
    auto* heading = new QHBoxLayout();
    heading->setSpacing(8);
    heading->addWidget(symbolLabel(symbol, widget_->palette().color(QPalette::WindowText), 18, widget_));
    QLabel* text = styledLabel(title, TextStyle::title3, false, widget_);
    text->setFont(styledFont(widget_->font(), TextStyle::title3, QFont::DemiBold));
    heading->addWidget(text, 1);
    column_->addLayout(heading);
  }
  // Builds a line of its own for each figure: caption at the leading edge, value at the trailing
  // edge, the two aligned at the top so that a taller one does not shift the other.
  void row(const QString& label, const QString& value) {
    auto* line = new QWidget(widget_);
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    // Label and value at one size, so that their first lines share a baseline.
    QLabel* caption = styledLabel(label, TextStyle::callout, true, line);
    caption->setFont(sizedFont(widget_, bodyRelative(widget_->font(), 12)));
    layout->addWidget(caption, 0, Qt::AlignTop);
    // The expanding spacer takes up the surplus width of the line, which pushes the value to the
    // trailing edge of the readable width.
    layout->addSpacerItem(new QSpacerItem(8, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    QLabel* shown = styledLabel(value, TextStyle::callout, false, line);
    shown->setFont(withMonospacedDigits(sizedFont(widget_, bodyRelative(widget_->font(), 12), QFont::Medium)));
    shown->setAlignment(Qt::AlignRight | Qt::AlignTop);
    shown->setObjectName(QStringLiteral("value"));
    // The value labels of all rows share one object name; the accessible name, taken from the
    // caption, is what tells them apart.
    shown->setAccessibleName(label);
    layout->addWidget(shown, 0, Qt::AlignTop);
    column_->addWidget(new Readable(line, readableWidth, 0, widget_), 0, Qt::AlignLeft);
  }
  void note(const QString& text) {
    QLabel* words = styledLabel(text, TextStyle::caption, true, widget_, true);
    // Notes may run wider than rows: 380 * 13 / 10 is 494. The multiplication has to come first,
    // since 13 / 10 alone is 1 in whole numbers. The inset of 4 adds to the column's spacing of
    // 10.
    column_->addWidget(new Readable(words, readableWidth * 13 / 10, 4, widget_), 0, Qt::AlignLeft);
  }
  QVBoxLayout* column() const { return column_; }
  QWidget* widget() const { return widget_; }

 private:
  QWidget* widget_;
  QVBoxLayout* column_;
};

}  // namespace

// Both models are kept as references and must outlive the view. The closing rebuild() fills the
// column at once, without waiting for a first signal.
ContextDetailView::ContextDetailView(ComplianceModel& model, const OrganisationModel& organisation, QWidget* parent)
    : QWidget(parent), model_(model), organisation_(organisation) {
  setObjectName(QStringLiteral("ContextDetailView"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  scroller_ = new QScrollArea(this);
  scroller_->setFrameShape(QFrame::NoFrame);
  scroller_->setWidgetResizable(true);
  column->addWidget(scroller_);
  // A braced list takes one element type, so only signals whose pointer types match can share such
  // a loop. A new figure in a section needs its signal connected here too.
  for (auto signal : {&WindowContext::selectionChanged, &WindowContext::archiveChanged})
    connect(&model_.window(), signal, this, &ContextDetailView::rebuild);
  connect(&organisation_, &OrganisationModel::statsChanged, this, &ContextDetailView::rebuild);
  for (auto signal : {&OrganisationModel::heldMessageCountChanged, &OrganisationModel::expiredCountChanged})
    connect(&organisation_, signal, this, &ContextDetailView::rebuild);
  for (auto signal : {&ComplianceModel::selectedAuditEntryChanged, &ComplianceModel::auditEntriesChanged,
                      &ComplianceModel::holdsChanged})
    connect(&model_, signal, this, &ContextDetailView::rebuild);
  rebuild();
}

// Replaces the whole content each time and updates nothing in place. Whatever a section's widgets
// hold themselves is therefore lost at the next connected signal.
void ContextDetailView::rebuild() {
  using Kind = SidebarSelection::Kind;
  const Kind kind = model_.window().selection().kind;
  // An entry's detail brings its own scroll area and margins.
  if (kind == Kind::auditLog && model_.selectedAuditEntry()) {
    scroller_->setWidgetResizable(true);
    // takeWidget() hands ownership back to the caller, so the old content has to be deleted here.
    // On an empty scroll area it returns null, and deleting null does nothing.
    delete scroller_->takeWidget();
    scroller_->setWidget(new AuditEntryDetail(*model_.selectedAuditEntry(), scroller_));
    return;
  }
  auto* content = new QWidget(scroller_);
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(22, 22, 22, 22);
  column->setSpacing(14);
  switch (kind) {
    case Kind::auditLog: column->addWidget(auditLog(content)); break;
    case Kind::holds: column->addWidget(legalHolds(content)); break;
    case Kind::retention: column->addWidget(retention(content)); break;
    case Kind::senders: column->addWidget(senders(content)); break;
    // Other kinds of selection get a column with nothing but the stretch, so the panel of the
    // context before does not stay in view.
    default: break;
  }
  // Takes the height that is left over, so that a short panel stays at the top instead of being
  // spread over the column.
  column->addStretch(1);
  delete scroller_->takeWidget();
  scroller_->setWidget(content);
}

QWidget* ContextDetailView::auditLog(QWidget* parent) {
  Panel panel(tr("Audit chain"), "list.bullet.rectangle", "auditChainPanel", parent);
  const std::vector<AuditEntry>& entries = model_.auditEntries();
  FormatterCache& format = FormatterCache::shared();
  panel.row(tr("Entries shown"), qtext(format.count(static_cast<std::int64_t>(entries.size()))));
  // front() and back() are undefined on an empty vector, so the two date rows exist only when
  // there is an entry to date.
  if (!entries.empty()) {
    // Counts on the model listing entries newest first: the last one is shown as the oldest, the
    // first one as the newest.
    panel.row(tr("Oldest shown"), qtext(Format::shortDate(entries.back().timestamp)));
    panel.row(tr("Newest shown"), qtext(Format::shortDate(entries.front().timestamp)));
  }
  panel.note(tr("Every entry carries the digest of the one before it, so an entry cannot be altered or removed "
                "without breaking every entry after it. The chain lives outside the database and survives its loss."));
  auto* verify = new QPushButton(tr("Verify the chain now"), panel.widget());
  verify->setObjectName(QStringLiteral("verifyChain"));
  connect(verify, &QPushButton::clicked, this, [this] { model_.runVerification(false); });
  panel.column()->addSpacing(4);
  panel.column()->addWidget(verify, 0, Qt::AlignLeft);
  return panel.widget();
}

QWidget* ContextDetailView::legalHolds(QWidget* parent) {
  Panel panel(tr("Legal holds"), "hand.raised", "legalHoldsPanel", parent);
  // The active holds are copied out in the model's order, for the count and for the list further
  // down.
  std::vector<LegalHold> active;
  for (const LegalHold& hold : model_.holds())
    if (hold.isActive()) active.push_back(hold);
  FormatterCache& format = FormatterCache::shared();
  panel.row(tr("Active"), qtext(format.count(static_cast<std::int64_t>(active.size()))));
  // The active holds are a subset of all holds, so the unsigned subtraction cannot wrap around:
  // five holds with two active leave three released.
  panel.row(tr("Released"), qtext(format.count(static_cast<std::int64_t>(model_.holds().size() - active.size()))));
  panel.row(tr("Messages frozen"), qtext(format.count(organisation_.heldMessageCount())));
  if (active.empty()) {
    panel.note(tr("Nothing is frozen. Messages are disposable once their retention period ends and someone approves "
                  "it."));
    return panel.widget();
  }
  panel.note(tr("A message under an active hold cannot be disposed of and cannot be erased on request, whatever its "
                "retention period says. Releasing a hold is recorded in the audit chain like everything else."));
  for (const LegalHold& hold : active) {
    auto* entry = new QVBoxLayout();
    entry->setSpacing(1);
    entry->setContentsMargins(0, 2, 0, 0);
    QLabel* name = new QLabel(qtext(hold.name), panel.widget());
    // The name is data. Left to detect the format itself, a label could take a name containing
    // tags for rich text and swallow part of it.
    name->setTextFormat(Qt::PlainText);
    name->setFont(sizedFont(panel.widget(), bodyRelative(panel.widget()->font(), 12), QFont::Medium));
    entry->addWidget(name);
    // A hold without criteria freezes no message although it is active, so its line says so in red
    // in place of the reason.
    const bool coversNothing = hold.criteria.isEmpty();
    QLabel* under = styledLabel(coversNothing ? tr("covers nothing — no criteria recorded") : qtext(holdReasonText(hold.reason)),
                                TextStyle::caption2, !coversNothing, panel.widget(), true);
    under->setObjectName(QStringLiteral("holdLine"));
    if (coversNothing) colourText(under, statuscolour::red);
    entry->addWidget(under);
    panel.column()->addLayout(entry);
  }
  return panel.widget();
}

QWidget* ContextDetailView::retention(QWidget* parent) {
  Panel panel(tr("Retention"), "calendar.badge.clock", "retentionPanel", parent);
  // Without a manifest the two policy rows are left out, while the count of expired messages still
  // appears. The optional is a local copy, which keeps the `policy` reference valid inside the
  // block.
  if (const std::optional<ArchiveManifest> manifest = model_.window().manifest()) {
    const RetentionPolicy& policy = manifest->policy;
    panel.row(tr("Minimum period"), tr("%1 years").arg(policy.minimumYears()));
    // Two wordings cover the whole enum: whatever is not reportOnly reads as manual approval.
    panel.row(tr("On expiry"),
              policy.disposalPolicy == DisposalPolicy::reportOnly ? tr("report only") : tr("manual approval"));
  }
  panel.row(tr("Past their period"), qtext(FormatterCache::shared().count(organisation_.expiredCount())));
  panel.note(tr("An elapsed period is permission to dispose, not an instruction. Nothing is ever deleted "
                "automatically, in any configuration. Disposal takes a named approval and a typed confirmation, and "
                "each message is re-checked against its holds at that moment."));
  return panel.widget();
}

QWidget* ContextDetailView::senders(QWidget* parent) {
  Panel panel(tr("Senders"), "person.2", "sendersPanel", parent);
  panel.note(tr("Pick a sender to see everything they appear in — as the sender, a recipient or in copy."));
  return panel.widget();
}

}  // namespace vb
