/*
 * Shows what an archive can be proved to lack, and what merely looks unusual, from the GapReport
 * that the ComplianceModel holds. The sheet computes no findings: it asks the model for a check,
 * and the model's signals lead to showBody, which swaps the middle of the dialog between a busy
 * state, the report and a "not checked" note. report() turns one GapReport into a page of titled
 * boxes, certain findings before circumstantial ones. The small helpers above the class code give
 * labels, figures and boxes a common look.
 */
#include "VellumboxApp/Views/Compliance/GapsSheet.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "VellumboxApp/Model/ComplianceModel.h"
#include "VellumboxApp/Model/ComplianceDrafts.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Support/Formatting.h"
#include "VellumboxApp/Views/Compliance/ComplianceParts.h"
#include "VellumboxApp/Views/Sheets/SheetForms.h"

namespace vb {

namespace {

// For amounts, where the shared formatter's style is wanted; number() below is for values that
// must appear as bare digits.
QString count(std::int64_t value) { return qtext(FormatterCache::shared().count(value)); }
// Plain digits, without grouping.
QString number(long long value) { return QString::number(value); }
// Accepts an absent date, so callers pass on a report's dates without testing them; the formatter
// decides how a missing one reads.
QString day(const std::optional<Date>& date) { return qtext(Format::dateOnly(date)); }

// Changes one role in a copy of the palette, the one QLabel draws its text with, and leaves the
// rest alone.
void tint(QLabel* label, const QColor& colour) {
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, colour);
  label->setPalette(palette);
}

const QColor orange(0xd0, 0x6a, 0x00);
const QColor green(0x2e, 0x8b, 0x3e);

QLabel* line(const QString& text, QWidget* parent, bool secondary = false) {
  return styledLabel(text, TextStyle::callout, secondary, parent, true);
}

QLabel* headline(const QString& text, const QColor& colour, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  // Without this QLabel guesses the format from the content, and text that resembles markup would
  // be rendered as such.
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setFont(styledFont(label->font(), TextStyle::callout, QFont::Medium));
  tint(label, colour);
  return label;
}

// A line led by its symbol, both in the line's colour, added to `into`; the label is returned.
QLabel* symbolLed(std::string_view symbol, QLabel* label, const QColor& colour, QVBoxLayout* into, QWidget* parent) {
  into->addWidget(ledBySymbol(symbol, label, colour, 13, parent));
  return label;
}

// A titled box whose rows the caller adds.
QVBoxLayout* box(const QString& title, const char* name, QWidget* parent, QVBoxLayout* into, int spacing) {
  auto* group = new QGroupBox(title, parent);
  group->setObjectName(QString::fromLatin1(name));
  auto* column = new QVBoxLayout(group);
  column->setContentsMargins(8, 8, 8, 8);
  column->setSpacing(spacing);
  into->addWidget(group);
  return column;
}

// A value over its label.
QWidget* figure(const QString& label, const QString& value, QWidget* parent) {
  // The label comes first in the arguments although it is drawn below the value; both are strings,
  // so swapping them would compile unnoticed.
  auto* shown = new QWidget(parent);
  auto* column = new QVBoxLayout(shown);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(1);
  auto* number = new QLabel(value, shown);
  QFont font = styledFont(number->font(), TextStyle::title3, QFont::Medium);
  number->setFont(font);
  column->addWidget(number);
  column->addWidget(styledLabel(label, TextStyle::caption2, true, shown));
  return shown;
}

}  // namespace

// Builds the fixed frame of header, body slot and buttons, then shows whatever the model already
// knows. The middle is left to showBody so that later checks can replace it without touching the
// rest.
GapsSheet::GapsSheet(ComplianceModel& model, QWidget* parent) : QDialog(parent), model_(model) {
  setObjectName(QStringLiteral("GapsSheet"));
  setWindowTitle(tr("Completeness"));
  setFixedSize(740, 560);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* header = new QVBoxLayout();
  header->setContentsMargins(16, 16, 16, 16);
  header->setSpacing(4);
  header->addWidget(styledLabel(tr("Completeness"), TextStyle::title, false, this));
  header->addWidget(styledLabel(tr("An archive is judged on what is missing from it, not on what is in it. This "
                                   "separates what can be proved absent from what merely looks quiet."),
                                TextStyle::caption, true, this, true));
  column->addLayout(header);
  column->addWidget(divider(this));
  bodySlot_ = new QVBoxLayout();
  // The stretch gives the body all the spare height, which keeps the header and the buttons in
  // place whichever state is shown.
  column->addLayout(bodySlot_, 1);
  column->addWidget(divider(this));
  auto* buttons = new QHBoxLayout();
  buttons->setContentsMargins(16, 16, 16, 16);
  checkAgain_ = new QPushButton(tr("Check Again"), this);
  checkAgain_->setObjectName(QStringLiteral("checkAgain"));
  // Return belongs to Done, the default button below; an auto-default button would take it over on
  // getting the focus and start a new check.
  checkAgain_->setAutoDefault(false);
  auto* done = new QPushButton(tr("Done"), this);
  done->setObjectName(QStringLiteral("done"));
  done->setDefault(true);
  buttons->addWidget(checkAgain_);
  buttons->addStretch(1);
  buttons->addWidget(done);
  column->addLayout(buttons);

  connect(checkAgain_, &QPushButton::clicked, &model_, &ComplianceModel::findGaps);
  connect(done, &QPushButton::clicked, this, &QDialog::accept);
  // Both signals are needed: one tells that a report came or went, the other that a check began or
  // ended. They are connected before the first findGaps so that nothing it emits is missed.
  connect(&model_, &ComplianceModel::gapReportChanged, this, &GapsSheet::showBody);
  connect(&model_, &ComplianceModel::findingGapsChanged, this, &GapsSheet::showBody);
  // Opening the sheet starts a check only when the model has no report. An existing one is shown
  // as it is, and Check Again is the way to renew it.
  if (!model_.gapReport()) model_.findGaps();
  showBody();
}

// Replaces the body to match the model's state. A running check is tested first, so during a
// repeated check the earlier report is hidden rather than shown as if it were current.
void GapsSheet::showBody() {
  delete body_;
  // Disabled while a check runs, so a second one cannot be started from here; the rebuild at the
  // end of the check enables it again.
  checkAgain_->setEnabled(!model_.findingGaps());
  if (model_.findingGaps()) {
    body_ = new QWidget(this);
    body_->setObjectName(QStringLiteral("checking"));
    auto* centre = new QVBoxLayout(body_);
    centre->addStretch(1);
    auto* progress = new QProgressBar(body_);
    // An empty range makes the bar a busy indicator, since no progress figure is at hand.
    progress->setRange(0, 0);
    progress->setMaximumWidth(240);
    centre->addWidget(progress, 0, Qt::AlignHCenter);
    centre->addWidget(styledLabel(tr("Checking…"), TextStyle::callout, true, body_), 0, Qt::AlignHCenter);
    centre->addStretch(1);
  } else if (const std::optional<GapReport>& shown = model_.gapReport()) {
    auto* scroller = new QScrollArea(this);
    scroller->setObjectName(QStringLiteral("report"));
    scroller->setFrameShape(QFrame::NoFrame);
    // Makes the page follow the width of the view, so long lines wrap. With the horizontal bar
    // switched off, anything wider would be out of reach.
    scroller->setWidgetResizable(true);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The scroll area takes ownership of the page, which report() returns without a parent.
    // Deleting body_ later therefore removes the whole report.
    scroller->setWidget(report(*shown));
    body_ = scroller;
  } else {
    body_ = emptyState("magnifyingglass", tr("Not checked yet"),
                       tr("Run the check to see what, if anything, is missing."), this);
    body_->setObjectName(QStringLiteral("notChecked"));
  }
  bodySlot_->addWidget(body_);
}

// Builds the page from top to bottom: coverage, proven gaps, direction of mail, things worth
// explaining, and a closing caveat. The labels keep their own text, so the page does not depend on
// the report once it is built. The caller must give the returned widget an owner.
QWidget* GapsSheet::report(const GapReport& report) {
  auto* page = new QWidget();
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(20, 20, 20, 20);
  column->setSpacing(18);

  QVBoxLayout* coverage = box(tr("Coverage"), "coverage", page, column, 4);
  auto* grid = new QGridLayout();
  grid->setHorizontalSpacing(20);
  grid->setVerticalSpacing(4);
  const GapReport::Coverage& covered = report.coverage;
  const QString rows[][2] = {
      {tr("Span"), tr("%1 to %2").arg(day(covered.firstMessage), day(covered.lastMessage))},
      {tr("Messages"), count(covered.messages)},
      {tr("Days with mail"), tr("%1 of %2").arg(number(covered.daysWithMail), number(covered.daysCovered))}};
  // The bound has to match the number of pairs above. The row number also goes into the object
  // name, giving coverage0 to coverage2.
  for (int row = 0; row < 3; ++row) {
    grid->addWidget(styledLabel(rows[row][0], TextStyle::callout, true, page), row, 0);
    QLabel* value = styledLabel(rows[row][1], TextStyle::callout, false, page);
    value->setObjectName(QStringLiteral("coverage%1").arg(row));
    grid->addWidget(value, row, 1);
  }
  // Column 2 holds nothing and takes the spare width, which keeps the values next to their labels.
  grid->setColumnStretch(2, 1);
  coverage->addLayout(grid);

  QVBoxLayout* proven = box(tr("Proven missing"), "proven", page, column, 8);
  if (!report.hasDeterministicFindings()) {
    symbolLed("checkmark.seal", headline(tr("Nothing is provably missing"), green, page), green, proven, page);
    proven->addWidget(styledLabel(tr("No mailbox has a gap in its numbering, and every archived reply's original is "
                                     "present. A server numbers messages in order and never reuses a number, so a "
                                     "hole would show a message that existed."),
                                  TextStyle::caption, true, page, true));
  } else {
    // The total comes from the report, not from the rows listed below, so it still covers gaps
    // that the row limit leaves out.
    QLabel* missing = symbolLed(
        "exclamationmark.triangle.fill",
        headline(tr("%1 messages the server had and this archive does not").arg(count(report.missingByUID())), orange,
                 page),
        orange, proven, page);
    missing->setObjectName(QStringLiteral("missingHeadline"));
    for (std::size_t index = 0; index < std::min(report.uidGaps.size(), uidGapRows); ++index) {
      const GapReport::UIDGap& gap = report.uidGaps[index];
      // Account and folder are filled in by a single arg() call. Chained calls would treat a "%2"
      // inside an account name as a place to fill.
      auto* where = new QLabel(tr("%1 › %2").arg(qtext(gap.account), qtext(gap.folder)), page);
      where->setObjectName(QStringLiteral("uidGap"));
      where->setFont(styledFont(where->font(), TextStyle::callout, QFont::Medium));
      proven->addWidget(where);
      // The ends of the gap are positions in the mailbox's numbering, not amounts, so they stay
      // ungrouped: 12345 reads as 12345.
      proven->addWidget(styledLabel(tr("%1 numbered %2–%3, between %4 and %5")
                                        .arg(qtext(gapTexts::countPhrase(gap)), number(gap.from), number(gap.to),
                                             day(gap.previousDate), day(gap.nextDate)),
                                    TextStyle::caption2, true, page));
    }
    if (!report.danglingReferences.empty()) {
      proven->addWidget(divider(page));
      // Takes the dialog's normal text colour instead of orange, which sets it apart from the
      // count of missing messages.
      QLabel* replies = headline(tr("%1 replies whose original is not here")
                                     .arg(count(static_cast<std::int64_t>(report.danglingReferences.size()))),
                                 palette().color(QPalette::WindowText), page);
      proven->addWidget(replies);
      for (std::size_t index = 0; index < std::min(report.danglingReferences.size(), danglingRows); ++index) {
        const GapReport::DanglingReference& reference = report.danglingReferences[index];
        // The stand-in is shown as stored, like the subjects beside it.
        QLabel* subject = styledLabel(reference.referencedBySubject.empty() ? QStringLiteral("(no subject)")
                                                                            : qtext(reference.referencedBySubject),
                                      TextStyle::callout, false, page);
        subject->setObjectName(QStringLiteral("danglingSubject"));
        proven->addWidget(subject);
        proven->addWidget(
            styledLabel(tr("replies to %1").arg(qtext(reference.messageID)), TextStyle::caption2, true, page));
      }
    }
  }

  QVBoxLayout* direction = box(tr("Incoming and outgoing"), "direction", page, column, 6);
  const GapReport::DirectionSummary& split = report.direction;
  // Without own addresses, zero outgoing mail would mean nothing. The figures, the warning and the
  // monthly anomalies are therefore all confined to the other branch.
  if (split.ownAddresses.empty()) {
    QLabel* unknown = line(tr("Cannot say — this archive holds no address for its own accounts, so incoming and "
                              "outgoing mail cannot be told apart."),
                           page, true);
    unknown->setObjectName(QStringLiteral("cannotSay"));
    direction->addWidget(unknown);
  } else {
    auto* figures = new QHBoxLayout();
    figures->setSpacing(14);
    figures->addWidget(figure(tr("Incoming"), count(split.incoming), page));
    figures->addWidget(figure(tr("Outgoing"), count(split.outgoing), page));
    QWidget* share = figure(tr("Outgoing share"), gapTexts::outgoingShare(split), page);
    share->setObjectName(QStringLiteral("outgoingShare"));
    figures->addWidget(share);
    figures->addStretch(1);
    direction->addLayout(figures);
    QLabel* own = styledLabel(
        tr("Own %1: %2")
            .arg(split.ownAddresses.size() == 1 ? QStringLiteral("address") : QStringLiteral("addresses"),
                 joinedList(split.ownAddresses)),
        TextStyle::caption, true, page, true);
    own->setObjectName(QStringLiteral("ownAddresses"));
    direction->addWidget(own);
    // Own addresses are known here, so a zero is a finding about the archive and not a lack of
    // information.
    if (split.outgoing == 0) {
      QLabel* none = symbolLed("exclamationmark.triangle.fill",
                               line(tr("No outgoing mail at all. If this account sends mail, its Sent mailbox was not "
                                       "archived — the commonest way an archive is incomplete."),
                                    page),
                               orange, direction, page);
      none->setObjectName(QStringLiteral("noOutgoing"));
    }
    for (std::size_t index = 0; index < std::min(report.directionAnomalies.size(), directionRows); ++index) {
      const GapReport::DirectionAnomaly& anomaly = report.directionAnomalies[index];
      // The expected value is rounded first, so the sentence compares whole messages; an expected
      // 41.8 would be given as a whole number beside the observed count.
      direction->addWidget(line(tr("%1 — %2 mail fell to %3 where about %4 is usual, while %5 came the other way")
                                    .arg(qtext(anomaly.month),
                                         qtext(GapReport::DirectionAnomaly::rawValue(anomaly.direction)),
                                         number(anomaly.observed), number(gapTexts::rounded(anomaly.expected)),
                                         number(anomaly.otherDirection)),
                                page));
    }
  }

  QVBoxLayout* worth = box(tr("Worth explaining"), "worthExplaining", page, column, 6);
  // Appears only if all three lists are empty; a single entry in one of them is enough to suppress
  // it.
  if (report.quietRuns.empty() && report.volumeAnomalies.empty() && report.accountSilences.empty()) {
    QLabel* calm = line(tr("Nothing stands out."), page, true);
    calm->setObjectName(QStringLiteral("nothingStandsOut"));
    worth->addWidget(calm);
  }
  // The limit applies to each of the three lists separately, so many quiet runs cannot crowd out
  // silent accounts or unusual days.
  for (std::size_t index = 0; index < std::min(report.quietRuns.size(), worthExplainingRows); ++index) {
    const GapReport::QuietRun& run = report.quietRuns[index];
    QLabel* quiet = line(tr("%1 to %2 — %3 working days with no mail, where about %4 a day is usual")
                             .arg(day(run.start), day(run.end), number(run.workingDays),
                                  number(gapTexts::rounded(run.expectedPerDay))),
                         page);
    quiet->setObjectName(QStringLiteral("quietRun"));
    worth->addWidget(quiet);
  }
  for (std::size_t index = 0; index < std::min(report.accountSilences.size(), worthExplainingRows); ++index) {
    const GapReport::AccountSilence& silence = report.accountSilences[index];
    // The dates bound the silence of one account, and the count of mail elsewhere is what makes it
    // notable: the archive was receiving, this mailbox was not.
    worth->addWidget(line(tr("%1 silent %2 to %3 while %4 messages arrived in other mailboxes")
                              .arg(qtext(silence.account), day(silence.start), day(silence.end),
                                   count(silence.otherAccountsMessages)),
                          page));
  }
  for (std::size_t index = 0; index < std::min(report.volumeAnomalies.size(), worthExplainingRows); ++index) {
    const GapReport::VolumeAnomaly& anomaly = report.volumeAnomalies[index];
    worth->addWidget(line(tr("%1 — %2 messages where about %3 is usual")
                              .arg(day(anomaly.day), number(anomaly.observed),
                                   number(gapTexts::rounded(anomaly.expected))),
                          page));
  }
  // Added whatever the findings are, so that the circumstantial entries above are not read as
  // proof of loss.
  column->addWidget(styledLabel(tr("Weekends are left out. Quiet periods have ordinary explanations — a closure, a "
                                   "holiday, a mailbox someone stopped using — and this check cannot tell those apart "
                                   "from anything else. It says where to look, not what happened."),
                                TextStyle::caption, true, page, true));
  // Takes up the height left over by a short report, so the boxes stay together at the top instead
  // of spreading out.
  column->addStretch(1);
  return page;
}

}  // namespace vb
