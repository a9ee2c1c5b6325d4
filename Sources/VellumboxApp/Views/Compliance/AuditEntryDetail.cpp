/*
 * Builds the whole view of one audit entry in the constructor: a header that stays in place with
 * the icon, action, number and date, and below it a scrolling body with the actor, subject,
 * details and digests. The entry is read once and not kept, and no signal is connected, so a
 * widget goes on showing the entry it was made with and another entry needs a new widget. The
 * child widgets belong to this one through their Qt parents, so they are deleted with it.
 */
#include "VellumboxApp/Views/Compliance/AuditEntryDetail.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Support/AuditActionPresentation.h"
#include "VellumboxApp/Support/Formatting.h"
#include "VellumboxApp/Views/Common/SizedFont.h"
#include "VellumboxApp/Views/Compliance/ComplianceParts.h"
#include "VellumboxApp/Views/Sheets/SheetForms.h"

namespace vb {

namespace {

// Takes the ready caption label and replaces only its font, deriving the demi-bold one from the
// font the label already has.
QLabel* heading(const QString& text, QWidget* parent) {
  QLabel* label = styledLabel(text, TextStyle::caption, true, parent);
  label->setFont(styledFont(label->font(), TextStyle::caption, QFont::DemiBold));
  return label;
}

}  // namespace

AuditEntryDetail::AuditEntryDetail(const AuditEntry& entry, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("AuditEntryDetail"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  auto* header = new QHBoxLayout();
  header->setContentsMargins(16, 16, 16, 16);
  header->setSpacing(10);
  header->addWidget(symbolLabel(symbol(entry.action), tintColour(tint(entry.action), this), 26, this));
  auto* titles = new QVBoxLayout();
  titles->setSpacing(1);
  QLabel* title = styledLabel(qtext(label(entry.action)), TextStyle::headline, false, this);
  title->setObjectName(QStringLiteral("actionLabel"));
  titles->addWidget(title);
  auto* raw = new QLabel(qtext(rawValue(entry.action)), this);
  QFont rawFont = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  // The system's fixed font brings a size of its own, so the size is worked out from this widget's
  // font instead.
  rawFont.setPointSizeF(bodyRelative(font(), 10));
  raw->setFont(rawFont);
  colourText(raw, palette().color(QPalette::Disabled, QPalette::WindowText));
  titles->addWidget(raw);
  titles->addWidget(styledLabel(tr("Entry #%1 · %2").arg(entry.seq).arg(qtext(Format::fullDate(entry.timestamp))),
                                TextStyle::caption, true, this));
  header->addLayout(titles, 1);
  column->addLayout(header);
  column->addWidget(divider(this));

  auto* scroller = new QScrollArea(this);
  scroller->setFrameShape(QFrame::NoFrame);
  // The body follows the viewport's width, which lets long values such as digests wrap instead of
  // widening the page.
  scroller->setWidgetResizable(true);
  scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  auto* body = new QWidget(scroller);
  auto* sections = new QVBoxLayout(body);
  sections->setContentsMargins(18, 18, 18, 18);
  sections->setSpacing(14);
  sections->addWidget(labelledValue(tr("Who"), qtext(entry.actor), false, body));
  // A subject that is present but empty counts as missing: either way the row is left out, not
  // shown blank.
  if (entry.subject && !entry.subject->empty())
    sections->addWidget(labelledValue(tr("Subject"), qtext(*entry.subject), true, body));
  // The heading is made inside the check too, so an entry without details leaves no heading with
  // nothing below it.
  if (!entry.details.empty()) {
    auto* recorded = new QVBoxLayout();
    recorded->setSpacing(6);
    recorded->addWidget(heading(tr("Recorded with the entry"), body));
    for (const auto& [key, value] : auditentrytext::ordered(entry.details))
      recorded->addWidget(labelledValue(qtext(key), qtext(auditentrytext::readable(value)), true, body));
    sections->addLayout(recorded);
  }
  auto* chain = new QVBoxLayout();
  chain->setSpacing(6);
  chain->addWidget(heading(tr("Place in the chain"), body));
  chain->addWidget(labelledValue(tr("Digest of the entry before"), qtext(entry.previousHash), true, body));
  chain->addWidget(labelledValue(tr("Digest of this entry"), qtext(entry.entryHash), true, body));
  chain->addWidget(styledLabel(tr("Each entry is hashed together with the one before it, so altering or removing any "
                                  "entry changes the digest of every entry after it. That is what makes the chain "
                                  "evidence rather than a log."),
                               TextStyle::caption2, true, body, true));
  sections->addLayout(chain);
  // Takes the spare height when the sections are shorter than the viewport, so they stay together
  // at the top.
  sections->addStretch(1);
  // Handed over once its layout is in place, as QScrollArea expects; from here the scroll area
  // owns the body.
  scroller->setWidget(body);
  column->addWidget(scroller, 1);
}

}  // namespace vb
