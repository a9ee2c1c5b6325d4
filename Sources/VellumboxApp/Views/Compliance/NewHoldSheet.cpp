/*
 * Builds the form for a new legal hold on top of a shared sheet frame. Each control writes its
 * value straight into a draft, and the confirm button is enabled or disabled from that draft after
 * each text edit. Confirming turns the draft into a hold and gives it to the model. Participants
 * and pinned messages can be preset by whatever started the sheet, so they are fetched from the
 * model before the fields that show them are made.
 */
#include "VellumboxApp/Views/Compliance/NewHoldSheet.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QVBoxLayout>

#include "VellumboxApp/Model/ComplianceModel.h"
#include "VellumboxApp/Model/HoldTerms.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Views/Sheets/SheetForms.h"

namespace vb {

namespace {

// Whole milliseconds in local time, anything finer is cut off: 1.5 seconds becomes 1500.
QDateTime moment(Date date) { return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(date.secondsSince1970 * 1000)); }

// The picked day at the time of day the draft's date had: the pickers show dates only.
Date withDay(Date previous, QDate day) {
  // The date is changed in local time, so the day is the one the user sees. With 12 March 14:30
  // and the 20th picked, the result is 20 March 14:30.
  QDateTime changed = moment(previous);
  changed.setDate(day);
  return Date::fromSecondsSince1970(static_cast<double>(changed.toMSecsSinceEpoch()) / 1000);
}

}  // namespace

// The confirm function is made before model_ and draft_ are constructed, because the base class
// comes first. It may run only once the constructor is through; it then reads the draft as it
// stands at that moment.
NewHoldSheet::NewHoldSheet(ComplianceModel& model, QWidget* parent)
    : SheetChrome({.title = tr("New Legal Hold"),
                   .subtitle = tr("While a hold is active, matching messages cannot be erased and are skipped by "
                                  "retention disposal — including GDPR erasure requests, which Art. 17(3) allows to "
                                  "be refused for legal claims."),
                   .confirmTitle = tr("Place Hold"),
                   .onConfirm = [this] { model_.placeHold(draft_.hold()); }},
                  parent),
      model_(model) {
  setObjectName(QStringLiteral("NewHoldSheet"));
  // Reads the draft afresh at each call. Either reason is enough to block: the draft's own rule or
  // a problem with the search terms.
  const auto cannotPlace = [this] { return draft_.confirmDisabled() || !holdTermsProblem(draft_.terms).isEmpty(); };
  // Makes a line edit tied to one text member of the draft. The initial text is set before the
  // connection, so building the form does not count as typing.
  const auto field = [this, cannotPlace](const char* name, const QString& text, const QString& placeholder,
                                         QString HoldDraft::*target) {
    auto* edit = new QLineEdit(text, this);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setPlaceholderText(placeholder);
    connect(edit, &QLineEdit::textChanged, this, [this, target, cannotPlace](const QString& typed) {
      // The draft is written first, because the check after it reads the draft and not the field.
      draft_.*target = typed;
      setConfirmDisabled(cannotPlace());
    });
    return edit;
  };

  // A form of fixed height, scrolling when its texts need more.
  auto* form = new QWidget(this);
  auto* column = new QVBoxLayout(form);
  column->setContentsMargins(0, 0, 6, 0);
  QVBoxLayout* matter = nullptr;
  column->addWidget(section(tr("Matter"), form, &matter));
  auto* matterForm = new QFormLayout();
  matterForm->addRow(tr("Name"), field("name", draft_.name, tr("Orchard Street tenancy dispute"), &HoldDraft::name));
  matterForm->addRow(tr("Reason"),
                     field("reason", draft_.reason, tr("Preservation notice of 12 March"), &HoldDraft::reason));
  matterForm->addRow(tr("Custodian"), field("custodian", draft_.custodian, QString(), &HoldDraft::custodian));
  matter->addLayout(matterForm);

  QVBoxLayout* scope = nullptr;
  column->addWidget(section(tr("Scope"), form, &scope));
  auto* scopeForm = new QFormLayout();
  // What the hold was started on must reach the draft before the participants field is built, as
  // that field takes its text from the draft once.
  HoldCriteria start = model_.takeHoldStart();
  draft_.pinnedMessageHashes = std::move(start.pinnedMessageHashes);
  draft_.participants = joinedList(start.participants);
  // The pinned messages appear as a count only, and the row is left out when there are none.
  if (!draft_.pinnedMessageHashes.empty()) {
    const auto pinned = static_cast<std::int64_t>(draft_.pinnedMessageHashes.size());
    auto* messages = new QLabel(
        countedText("%1 chosen message, held by name", VB_TRANSLATE_N("Vellumbox", "%1 chosen messages, held by name"),
                    pinned),
        this);
    messages->setObjectName(QStringLiteral("pinnedMessages"));
    scopeForm->addRow(tr("Messages"), messages);
  }
  scopeForm->addRow(tr("Participants"), field("participants", draft_.participants,
                                              tr("addresses or domains, comma separated"), &HoldDraft::participants));
  scopeForm->addRow(tr("Mailboxes"), field("folders", draft_.folders, tr("comma separated"), &HoldDraft::folders));
  QLineEdit* terms = field("terms", draft_.terms, tr("comma separated"), &HoldDraft::terms);
  scopeForm->addRow(tr("Search terms"), terms);
  // Terms the archive would refuse say so while they are typed, and Place Hold waits.
  auto* termsProblem = styledLabel(QString(), TextStyle::caption, true, this, true);
  termsProblem->setObjectName(QStringLiteral("termsProblem"));
  scopeForm->addRow(termsProblem);
  const auto showTermsProblem = [this, scopeForm, termsProblem] {
    const QString problem = holdTermsProblem(draft_.terms);
    termsProblem->setText(problem);
    // The whole row is hidden while there is no problem, so it leaves no gap in the form.
    scopeForm->setRowVisible(termsProblem, !problem.isEmpty());
  };
  // Qt runs handlers in the order they were connected. field() connected its own first, so the
  // draft already holds the new terms when this one reads them.
  connect(terms, &QLineEdit::textChanged, this, showTermsProblem);
  auto* limit = new QCheckBox(tr("Limit to a date range"), this);
  limit->setObjectName(QStringLiteral("useDateRange"));
  scopeForm->addRow(limit);
  auto* from = new QDateEdit(moment(draft_.from).date(), this);
  from->setObjectName(QStringLiteral("from"));
  auto* to = new QDateEdit(moment(draft_.to).date(), this);
  to->setObjectName(QStringLiteral("to"));
  // A hold's range names years in full.
  QString dayFormat = QLocale().dateFormat(QLocale::ShortFormat);
  // "dd.MM.yy" becomes "dd.MM.yyyy". The test comes first because replacing in a format that
  // already has four letters would double them to eight.
  if (!dayFormat.contains(QStringLiteral("yyyy"))) dayFormat.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
  for (QDateEdit* picker : {from, to}) {
    picker->setCalendarPopup(true);
    picker->setDisplayFormat(dayFormat);
  }
  scopeForm->addRow(tr("From", "date range"), from);
  scopeForm->addRow(tr("To", "date range"), to);
  scope->addLayout(scopeForm);
  column->addStretch(1);
  contentLayout()->addWidget(formScroller(form, 400, this));

  const auto showRange = [scopeForm, from, to](bool on) {
    scopeForm->setRowVisible(from, on);
    scopeForm->setRowVisible(to, on);
  };
  // Switching the range off hides the pickers but leaves both dates in the draft, so they are back
  // when it is switched on again.
  connect(limit, &QCheckBox::toggled, this, [this, showRange](bool on) {
    draft_.useDateRange = on;
    showRange(on);
  });
  connect(from, &QDateEdit::dateChanged, this, [this](QDate day) { draft_.from = withDay(draft_.from, day); });
  connect(to, &QDateEdit::dateChanged, this, [this](QDate day) { draft_.to = withDay(draft_.to, day); });
  // The handlers above answer changes only, so the starting state of the date rows, the terms
  // message and the button is set by hand.
  showRange(false);
  showTermsProblem();
  setConfirmDisabled(cannotPlace());
}


}  // namespace vb
