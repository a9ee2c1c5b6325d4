/*
 * Builds the legal holds screen as two stacked pages, an explanation for an archive without holds
 * and a scrolling list of them. Both pages are made once; after that the model's change signal
 * drives a full rebuild of the list and the choice of page. Nothing is edited in place: placing a
 * hold asks the window for the new-hold sheet, and releasing one goes through a dialog that hands
 * the hold and the typed reason to the model. The typed reason lives in the view and not in the
 * dialog, so it outlasts a cancelled attempt.
 */
#include "VellumboxApp/Views/Compliance/HoldsView.h"

#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "VellumboxApp/Model/ComplianceModel.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Support/ComplianceTexts.h"
#include "VellumboxApp/Support/Formatting.h"
#include "VellumboxApp/Views/Compliance/ComplianceParts.h"
#include "VellumboxApp/Views/Sheets/SheetForms.h"
#include "VellumboxApp/Views/Window/SidebarSymbols.h"

namespace vb {

// The stacked layout and the rows layout must both exist before the first showHolds(), which uses
// them without a check.
HoldsView::HoldsView(ComplianceModel& model, QWidget* parent) : QWidget(parent), model_(model) {
  setObjectName(QStringLiteral("HoldsView"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* header = new QHBoxLayout();
  header->setContentsMargins(10, 8, 10, 8);
  header->addWidget(styledLabel(tr("Legal Holds"), TextStyle::headline, false, this));
  header->addStretch(1);
  auto* newHold = new QPushButton(sidebarSymbol("plus", style()), tr("New Hold"), this);
  newHold->setObjectName(QStringLiteral("newHold"));
  connect(newHold, &QPushButton::clicked, this, [this] { model_.window().setSheet(AppSheet::newHold); });
  header->addWidget(newHold);
  column->addLayout(header);
  column->addWidget(divider(this));

  pages_ = new QStackedLayout();
  // The order of the two addWidget calls fixes the page numbers showHolds() relies on: the
  // explanation is 0, the list is 1.
  pages_->addWidget(emptyState());
  auto* list = new QWidget(this);
  rows_ = new QVBoxLayout(list);
  rows_->setContentsMargins(14, 10, 14, 10);
  rows_->setSpacing(8);
  listPage_ = verticalScroller(list, this);
  listPage_->setObjectName(QStringLiteral("holdList"));
  pages_->addWidget(listPage_);
  column->addLayout(pages_, 1);
  // The signal reports later changes only, so the direct call after it fills the screen with the
  // holds the model already has.
  connect(&model_, &ComplianceModel::holdsChanged, this, &HoldsView::showHolds);
  showHolds();
}

// Built once and never refreshed: its text depends on no hold. Its button opens the same sheet as
// the one in the header, so the first hold can be placed from either.
QWidget* HoldsView::emptyState() {
  auto* content = new QWidget(this);
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(24, 20, 24, 20);
  column->setSpacing(12);
  auto* heading = new QHBoxLayout();
  heading->addWidget(symbolLabel("hand.raised", palette().color(QPalette::WindowText), 20, content));
  QLabel* headingText = styledLabel(tr("Nothing is under legal hold"), TextStyle::title3, false, content);
  headingText->setFont(styledFont(font(), TextStyle::title3, QFont::DemiBold));
  heading->addWidget(headingText, 1);
  column->addLayout(heading);
  column->addWidget(styledLabel(tr("A hold freezes the messages it covers. While it is active they cannot be disposed "
                                   "of when their retention period ends, and an erasure request is refused for them — "
                                   "which is what Art. 17(3)(e) GDPR provides for."),
                                TextStyle::callout, true, content, true));
  auto* box = new QGroupBox(tr("What a hold covers"), content);
  auto* lines = new QVBoxLayout(box);
  // The bullet stands apart, so that a wrapped explanation runs on under its own first word.
  const auto bullet = [&](const QString& title, const QString& text) {
    auto* line = new QHBoxLayout();
    line->setSpacing(6);
    line->addWidget(styledLabel(QStringLiteral("•"), TextStyle::caption, true, box), 0, Qt::AlignTop);
    // The label is rich text, for the bold title, so both translated parts are escaped first. A
    // title such as "A & B" would otherwise be read as markup.
    QLabel* words = styledLabel(QStringLiteral("<span style=\"font-weight:600\">") + title.toHtmlEscaped() +
                                    QStringLiteral("</span> — ") + text.toHtmlEscaped(),
                                TextStyle::caption, false, box, true);
    words->setTextFormat(Qt::RichText);
    line->addWidget(words, 1);
    lines->addLayout(line);
  };
  bullet(tr("People"), tr("every message to, from or copying the addresses you name — a person usually has more "
                          "than one"));
  bullet(tr("Mailboxes"), tr("everything filed in the mailboxes you choose"));
  bullet(tr("Words"), tr("messages mentioning the terms you give"));
  bullet(tr("Named messages"), tr("specific messages, pinned individually"));
  lines->addWidget(styledLabel(tr("Give more than one kind and they narrow each other: these people, in this "
                                  "mailbox, about this matter."),
                               TextStyle::caption, true, box, true));
  column->addWidget(box);
  column->addWidget(styledLabel(tr("A hold is recorded in the audit chain when it is placed and again when it is "
                                   "released, with who placed it and why. Its criteria are recorded too, so it comes "
                                   "back unchanged if the catalog is ever rebuilt."),
                                TextStyle::caption, true, content, true));
  auto* place = new QPushButton(sidebarSymbol("plus", style()), tr("Place a Hold…"), content);
  place->setObjectName(QStringLiteral("placeHold"));
  place->setMinimumHeight(32);
  connect(place, &QPushButton::clicked, this, [this] { model_.window().setSheet(AppSheet::newHold); });
  column->addWidget(place, 0, Qt::AlignLeft);
  column->addStretch(1);
  QScrollArea* page = verticalScroller(content, this);
  page->setObjectName(QStringLiteral("noHolds"));
  return page;
}

// One row: symbol, name and release button or date on top, then custodian, reason and criteria.
// Whether the hold is active decides the symbol, its colour and the right-hand end, so a released
// hold offers no button. The row keeps no link to the hold, and a change shows only when
// showHolds() builds the row again.
QWidget* HoldsView::holdRow(const LegalHold& hold, QWidget* parent) {
  auto* row = new QWidget(parent);
  row->setObjectName(QStringLiteral("hold"));
  row->setMaximumWidth(620);
  auto* column = new QVBoxLayout(row);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(2);
  auto* top = new QHBoxLayout();
  const bool active = hold.isActive();
  top->addWidget(symbolLabel(active ? "hand.raised.fill" : "hand.raised.slash",
                             active ? statuscolour::orange : tintColour(AuditTint::secondary, row), 14, row));
  QLabel* name = styledLabel(qtext(hold.name), TextStyle::callout, false, row);
  name->setObjectName(QStringLiteral("name"));
  name->setFont(styledFont(font(), TextStyle::callout, QFont::Medium));
  top->addWidget(name);
  top->addStretch(1);
  if (active) {
    auto* release = new QPushButton(tr("Release"), row);
    release->setObjectName(QStringLiteral("release"));
    release->setFlat(true);
    release->setCursor(Qt::PointingHandCursor);
    colourText(release, palette().color(QPalette::Link));
    // The hold is captured by value. The reference passed in points into the model's vector, which
    // may have changed by the time the button is clicked.
    connect(release, &QPushButton::clicked, this, [this, hold] { beginRelease(hold); });
    top->addWidget(release);
  } else {
    top->addWidget(styledLabel(tr("released %1").arg(qtext(Format::shortDate(hold.releasedAt))), TextStyle::caption2,
                               true, row));
  }
  column->addLayout(top);
  column->addWidget(styledLabel(tr("Custodian %1 · placed %2").arg(qtext(hold.custodian), qtext(Format::fullDate(hold.createdAt))),
                                TextStyle::caption2, true, row));
  QLabel* reason = styledLabel(qtext(holdReasonText(hold.reason)), TextStyle::caption, hold.reason.empty(), row, true);
  reason->setObjectName(QStringLiteral("reason"));
  column->addWidget(reason);
  QLabel* covers = styledLabel(qtext(holdCriteriaSummary(hold.criteria)), TextStyle::caption2, true, row, true);
  covers->setObjectName(QStringLiteral("criteria"));
  makeTertiary(covers);
  column->addWidget(covers);
  return row;
}

// Empties the list and builds it again from the model. Three holds give six layout items: three
// rows, a divider before the second and the third, and a closing stretch that keeps the rows at
// the top.
void HoldsView::showHolds() {
  while (QLayoutItem* item = rows_->takeAt(0)) {
    // A layout item does not own its widget, so both are deleted. For the closing stretch widget()
    // is null, and deleting null does nothing. Rows can go at once because their Release button
    // only opens the dialog; the change to the model comes from the dialog's own button.
    delete item->widget();
    delete item;
  }
  const std::vector<LegalHold>& holds = model_.holds();
  pages_->setCurrentIndex(holds.empty() ? 0 : 1);
  // Rows and dividers get the list widget as parent, the one the layout is installed on.
  QWidget* list = rows_->parentWidget();
  for (std::size_t i = 0; i < holds.size(); ++i) {
    if (i > 0) rows_->addWidget(divider(list));
    rows_->addWidget(holdRow(holds[i], list));
  }
  rows_->addStretch(1);
}

void HoldsView::beginRelease(const LegalHold& hold) {
  // One release dialog at a time: a call while one is open is ignored, even for another hold. The
  // guarded pointer turns null by itself when the closed dialog is deleted, which lets the next
  // call through.
  if (releaseSheet_) return;
  auto* sheet = new QDialog(this);
  sheet->setObjectName(QStringLiteral("releaseSheet"));
  sheet->setWindowModality(Qt::WindowModal);
  sheet->setAttribute(Qt::WA_DeleteOnClose);
  sheet->setFixedWidth(460);
  auto* column = new QVBoxLayout(sheet);
  column->setContentsMargins(20, 20, 20, 20);
  column->setSpacing(10);
  column->addWidget(styledLabel(tr("Release “%1”").arg(qtext(hold.name)), TextStyle::headline, false, sheet));
  column->addWidget(styledLabel(tr("Releasing a hold is recorded in the audit chain. Messages it covered fall back "
                                   "under the normal retention schedule."),
                                TextStyle::caption, true, sheet, true));
  // Starts with what was typed before a cancel. The handler below stores each keystroke in the
  // view, since the line edit is destroyed with the dialog.
  auto* reason = new QLineEdit(releaseReason_, sheet);
  reason->setObjectName(QStringLiteral("reason"));
  reason->setPlaceholderText(tr("Matter closed, settlement signed, …"));
  reason->setAccessibleName(tr("Reason"));
  auto* reasonRow = new QHBoxLayout();
  reasonRow->addWidget(new QLabel(tr("Reason"), sheet));
  reasonRow->addWidget(reason, 1);
  column->addLayout(reasonRow);
  connect(reason, &QLineEdit::textChanged, this, [this](const QString& text) { releaseReason_ = text; });
  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  auto* cancel = new QPushButton(tr("Cancel"), sheet);
  cancel->setObjectName(QStringLiteral("cancel"));
  // Without this a focused Cancel would take over the Return key, which belongs to Release.
  cancel->setAutoDefault(false);
  auto* release = new QPushButton(tr("Release"), sheet);
  release->setObjectName(QStringLiteral("confirm"));
  release->setDefault(true);
  buttons->addWidget(cancel);
  buttons->addWidget(release);
  column->addLayout(buttons);
  connect(cancel, &QPushButton::clicked, sheet, &QDialog::reject);
  // The dialog is the connection's context, so the handler goes away with it, and the hold is
  // captured by value because the caller's reference need not last until the click. The reason is
  // cleared only after the model has been given it; the next release then starts with an empty
  // field.
  connect(release, &QPushButton::clicked, sheet, [this, sheet, hold] {
    model_.releaseHold(hold, releaseReason_);
    releaseReason_.clear();
    sheet->accept();
  });
  releaseSheet_ = sheet;
  // open() returns at once, so beginRelease() is over before the user answers. The result arrives
  // through the button handlers above.
  sheet->open();
}

}  // namespace vb
