/*
 * Edits the archive's collection schedule and shows how the job on this computer is doing. The
 * controls hold a draft, the model's schedule record holds the saved version, and loadedSchedule_
 * remembers what the controls were last filled with; comparing the three tells pending edits from
 * a record that changed elsewhere. Model and window signals lead to showSaved(), which refills the
 * controls unless edits are pending, or straight to update(), which derives visibility, button
 * states and status lines. Apply hands the draft to the model and then loads again, so the screen
 * shows what was really saved.
 */
#include "VellumboxApp/Views/Accounts/SyncScheduleView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>
#include <algorithm>

#include "VellumboxApp/Model/AccountsModel.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Support/Formatting.h"
#include "VellumboxApp/Views/Compliance/ComplianceParts.h"
#include "VellumboxApp/Views/Window/HelpWindow.h"

namespace vb {

namespace {

// Plain text is forced because one of these labels shows a recorded failure message, in which
// anything resembling markup should appear as written.
QLabel* caption(QWidget* parent, const char* name) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setWordWrap(true);
  label->setTextFormat(Qt::PlainText);
  QFont font = label->font();
  font.setPointSizeF(font.pointSizeF() * 0.9);
  label->setFont(font);
  return label;
}

// Colours the WindowText role, which a label draws its text with by default; a label given another
// role through setForegroundRole() would not show this colour.
void paint(QLabel* label, const QColor& colour) {
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, colour);
  label->setPalette(palette);
}

// In updateStatusLines() this colour also decides which symbol the job line gets.
const QColor warningColour(0xC2, 0x6A, 0x00);
const QColor failureColour(0xC0, 0x27, 0x1E);
const QColor successColour(0x2E, 0x7D, 0x32);

// A caption led by a symbol, in a row of its own: the caption is returned, the symbol's
// label put in `symbol`.
QLabel* symbolLine(QWidget* parent, const char* name, QLabel** symbol) {
  // Caption and symbol share this row, so callers show or hide both together through the caption's
  // parentWidget().
  auto* row = new QWidget(parent);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(6);
  *symbol = new QLabel(row);
  (*symbol)->setAlignment(Qt::AlignTop);
  layout->addWidget(*symbol, 0, Qt::AlignTop);
  QLabel* text = caption(row, name);
  layout->addWidget(text, 1);
  return text;
}

void showSymbol(QLabel* symbol, std::string_view name, const QColor& colour) {
  symbol->setPixmap(tintedSymbol(name, colour, 12, symbol));
}

}  // namespace

// Builds the controls with plain starting values, connects them and loads last. The order matters:
// load() ends in update(), which touches nearly all the widgets created here, and connecting late
// keeps the starting values from calling it too early.
SyncScheduleView::SyncScheduleView(AccountsModel& model, QWidget* parent) : QWidget(parent), model_(model) {
  setObjectName(QStringLiteral("SyncScheduleView"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);

  enabled_ = new QCheckBox(tr("Collect new mail automatically"), this);
  enabled_->setObjectName(QStringLiteral("enabled"));
  column->addWidget(enabled_);

  form_ = new QFormLayout();
  form_->setContentsMargins(24, 0, 0, 0);
  interval_ = new QComboBox(this);
  interval_->setObjectName(QStringLiteral("interval"));
  // The enum value travels as item data, so draft() and showSaved() depend neither on the order of
  // the entries nor on their translated text.
  interval_->addItem(tr("Hour"), static_cast<int>(SyncSchedule::Interval::hourly));
  interval_->addItem(tr("Day"), static_cast<int>(SyncSchedule::Interval::daily));
  interval_->addItem(tr("Week"), static_cast<int>(SyncSchedule::Interval::weekly));
  interval_->setCurrentIndex(1);
  form_->addRow(tr("Every"), interval_);
  time_ = new QTimeEdit(QTime::currentTime(), this);
  time_->setObjectName(QStringLiteral("time"));
  time_->setDisplayFormat(QStringLiteral("HH:mm"));
  form_->addRow(tr("At"), time_);
  weekday_ = new QComboBox(this);
  weekday_->setObjectName(QStringLiteral("weekday"));
  for (int day = 1; day <= 7; ++day) weekday_->addItem(weekdayName(day), day);
  // Days are numbered from Sunday as 1, so index 1 holds day 2, Monday.
  weekday_->setCurrentIndex(1);
  form_->addRow(tr("On"), weekday_);
  column->addLayout(form_);

  QLabel* explanation = caption(this, "scheduleNote");
  explanation->setText(tr("The collection runs on this computer whether or not Vellumbox is open, and a run that was "
                          "missed while the computer was asleep or off happens once it is back. Sign-ins that can "
                          "only be read with you present cannot be used unattended."));
  explanation->setForegroundRole(QPalette::PlaceholderText);
  column->addWidget(explanation);

  QLabel* lock = nullptr;
  readOnly_ = symbolLine(this, "readOnlyNotice", &lock);
  readOnly_->setText(tr("This archive is open for reading only, because another program has it. The schedule cannot "
                        "be changed from here."));
  readOnly_->setForegroundRole(QPalette::PlaceholderText);
  showSymbol(lock, "lock", readOnly_->palette().color(QPalette::PlaceholderText));
  column->addWidget(readOnly_->parentWidget());

  jobLine_ = symbolLine(this, "jobLine", &jobSymbol_);
  column->addWidget(jobLine_->parentWidget());
  runLine_ = symbolLine(this, "runLine", &runSymbol_);
  runLine_->setForegroundRole(QPalette::PlaceholderText);
  column->addWidget(runLine_->parentWidget());
  failure_ = caption(this, "runFailure");
  paint(failure_, failureColour);
  column->addWidget(failure_);
  grant_ = new QPushButton(tr("Grant keyring access…"), this);
  grant_->setObjectName(QStringLiteral("grant"));
  grant_->setToolTip(tr("Read each saved sign-in now, so the keyring asks while you are here rather than during a "
                        "scheduled run"));
  auto* grantRow = new QHBoxLayout();
  grantRow->addWidget(grant_);
  grantRow->addStretch(1);
  column->addLayout(grantRow);
  hasNotRun_ = caption(this, "hasNotRun");
  hasNotRun_->setText(tr("Has not run yet."));
  hasNotRun_->setForegroundRole(QPalette::PlaceholderText);
  column->addWidget(hasNotRun_);

  // The link has a line of its own, so that the buttons fit the column in every language.
  auto* helpRow = new QHBoxLayout();
  help_ = new QPushButton(tr("How this works…"), this);
  help_->setObjectName(QStringLiteral("howThisWorks"));
  help_->setFlat(true);
  help_->setCursor(Qt::PointingHandCursor);
  helpRow->addWidget(help_);
  helpRow->addStretch(1);
  column->addLayout(helpRow);
  auto* buttons = new QHBoxLayout();
  QLabel* notAppliedSymbol = nullptr;
  notApplied_ = symbolLine(this, "notApplied", &notAppliedSymbol);
  notApplied_->setText(tr("Not applied yet"));
  notApplied_->setWordWrap(false);
  paint(notApplied_, warningColour);
  showSymbol(notAppliedSymbol, "exclamationmark.circle", warningColour);
  buttons->addWidget(notApplied_->parentWidget());
  buttons->addStretch(1);
  runNow_ = new QPushButton(tr("Run Now"), this);
  runNow_->setObjectName(QStringLiteral("runNow"));
  runNow_->setToolTip(tr("Start the scheduled collection right away, the way the timer would"));
  buttons->addWidget(runNow_);
  apply_ = new QPushButton(tr("Apply"), this);
  apply_->setObjectName(QStringLiteral("apply"));
  apply_->setDefault(true);
  buttons->addWidget(apply_);
  column->addLayout(buttons);
  column->addStretch(1);

  connect(enabled_, &QCheckBox::toggled, this, &SyncScheduleView::update);
  connect(interval_, &QComboBox::currentIndexChanged, this, &SyncScheduleView::update);
  connect(time_, &QTimeEdit::timeChanged, this, &SyncScheduleView::update);
  connect(weekday_, &QComboBox::currentIndexChanged, this, &SyncScheduleView::update);
  connect(help_, &QPushButton::clicked, this, [] { HelpWindow::open(QStringLiteral("scheduled-collection")); });
  connect(runNow_, &QPushButton::clicked, this, [this] { model_.runScheduledCollectionNow(); });
  // The model is given the draft before the reload. If the record then equals it, nothing is
  // pending any more; if it does not, showSaved() finds the draft different from both the loaded
  // and the saved schedule, keeps the edits, and "Not applied yet" stays.
  connect(apply_, &QPushButton::clicked, this, [this] {
    model_.applySyncSchedule(draft());
    load();
  });
  connect(grant_, &QPushButton::clicked, this, [this] { model_.renewCredentialAccess(); });
  // The run records change when a run ends, which the status line then tells.
  for (auto signal : {&AccountsModel::agentStatusChanged, &AccountsModel::agentCollectsAnotherCopyChanged,
                      &AccountsModel::credentialsNeedGrantChanged})
    connect(&model_, signal, this, &SyncScheduleView::update);
  connect(&model_.window(), &WindowContext::openedReadOnlyChanged, this, &SyncScheduleView::update);
  // A changed status line makes the model read the record again, and scheduleRecordChanged below
  // then brings the new run times to the screen through showSaved().
  connect(&model_.window(), &WindowContext::statusLineChanged, &model_, &AccountsModel::loadScheduleRecord);
  connect(&model_, &AccountsModel::scheduleRecordChanged, this, &SyncScheduleView::showSaved);
  // Another archive in the window: its schedule, unless edits are pending.
  connect(&model_.window(), &WindowContext::archiveChanged, this, &SyncScheduleView::load);
  load();
}

// Return arrives here when the focused control has not used it up itself. With Apply disabled,
// because nothing is pending or the archive is read-only, the key goes on to the base class.
void SyncScheduleView::keyPressEvent(QKeyEvent* event) {
  // The screen is no dialog, so its default button does not answer Return by itself.
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && apply_->isEnabled()) {
    apply_->click();
    return;
  }
  QWidget::keyPressEvent(event);
}

// Reads all the controls, including rows that update() has hidden, so an hourly schedule still
// carries the time and weekday last set.
SyncSchedule SyncScheduleView::draft() const {
  SyncSchedule schedule;
  schedule.enabled = enabled_->isChecked();
  schedule.interval = static_cast<SyncSchedule::Interval>(interval_->currentData().toInt());
  schedule.hour = time_->time().hour();
  schedule.minute = time_->time().minute();
  schedule.weekday = weekday_->currentData().toInt();
  return schedule;
}

// Falls back to the default schedule while there is no record. Callers for whom that difference
// matters also check scheduleRecord() or loaded_.
SyncSchedule SyncScheduleView::saved() const {
  const auto& record = model_.scheduleRecord();
  return record ? record->schedule : SyncSchedule::defaultSchedule();
}

// Until a record has filled the controls once, their starting values are not edits, so loaded_
// keeps them from counting as pending.
bool SyncScheduleView::changed() const { return loaded_ && draft() != saved(); }

// Takes days from Sunday (1) to Saturday (7) and brings other numbers into that range first: 1
// becomes Qt's 7, 2 becomes 1 for Monday, 7 becomes 6, and 0 is treated as Sunday.
QString SyncScheduleView::weekdayName(int weekday) {
  const int sundayFirst = std::clamp(weekday, 1, 7);
  // Qt counts from Monday (1) to Sunday (7).
  return QLocale().dayName(sundayFirst == 1 ? 7 : sundayFirst - 1, QLocale::LongFormat);
}

// Pads both parts to two digits, so hour 7 and minute 5 read "07:05". The hourly text leaves the
// clock out, just as the form hides the time for that interval.
QString SyncScheduleView::summaryText(const SyncSchedule& schedule) {
  const QString clock = QStringLiteral("%1:%2")
                            .arg(schedule.hour, 2, 10, QLatin1Char('0'))
                            .arg(schedule.minute, 2, 10, QLatin1Char('0'));
  switch (schedule.interval) {
    case SyncSchedule::Interval::hourly: return tr("every hour");
    case SyncSchedule::Interval::daily: return tr("every day at %1").arg(clock);
    case SyncSchedule::Interval::weekly: return tr("every %1 at %2").arg(weekdayName(schedule.weekday), clock);
  }
  return QString();
}

// Refreshes what update() reads before the controls are filled. showSaved() is called directly so
// that the screen is brought up to date whether or not loading the record signals a change.
void SyncScheduleView::load() {
  model_.refreshCredentialReadability();
  model_.refreshSyncAgentStatus();
  model_.loadScheduleRecord();
  showSaved();
}

// Say the controls were filled with 07:00. If the record moves to 08:00 and the user has touched
// nothing, the draft equals loadedSchedule_ and the controls follow. If the user has set 09:00,
// the draft matches neither and is kept. Once 09:00 is saved, the draft equals the saved schedule
// and loadedSchedule_ catches up. Without a record the controls are left as they are.
void SyncScheduleView::showSaved() {
  // Edits are pending while the controls differ both from the schedule they were filled with
  // and from the saved one.
  if (model_.scheduleRecord() && (!loaded_ || draft() == loadedSchedule_ || draft() == saved())) {
    const SyncSchedule schedule = saved();
    // Each setter would otherwise run update() on a half-filled form; the single call at the end
    // replaces them.
    const QSignalBlocker quietEnabled(enabled_), quietInterval(interval_), quietTime(time_), quietDay(weekday_);
    enabled_->setChecked(schedule.enabled);
    interval_->setCurrentIndex(interval_->findData(static_cast<int>(schedule.interval)));
    // findData() gives -1 for a weekday not in the list, which becomes the first entry, Sunday.
    weekday_->setCurrentIndex(std::max(0, weekday_->findData(schedule.weekday)));
    const QTime time(schedule.hour, schedule.minute);
    time_->setTime(time.isValid() ? time : QTime::currentTime());
    // Taken from the controls and not from the record, since they may hold something else, such as
    // the current time in place of an invalid one. Comparing with the raw record would then
    // mistake that substitute for the user's edit and block later refills.
    loadedSchedule_ = draft();
    loaded_ = true;
  }
  update();
}

// Brings the whole screen in line with the controls and the model, without changing a control's
// value. It hides QWidget's function of the same name, so calling it in this class does not ask
// for a repaint.
void SyncScheduleView::update() {
  const bool on = enabled_->isChecked();
  const auto interval = static_cast<SyncSchedule::Interval>(interval_->currentData().toInt());
  form_->setRowVisible(interval_, on);
  form_->setRowVisible(time_, on && interval != SyncSchedule::Interval::hourly);
  form_->setRowVisible(weekday_, on && interval == SyncSchedule::Interval::weekly);
  readOnly_->parentWidget()->setVisible(model_.window().openedReadOnly());
  const bool pending = changed();
  notApplied_->parentWidget()->setVisible(pending);
  apply_->setEnabled(pending && !model_.window().openedReadOnly());
  // Running goes by the saved schedule, so it must exist and be enabled, with no edits waiting and
  // the job not belonging to another copy of the archive.
  runNow_->setEnabled(model_.scheduleRecord() && saved().enabled && !pending &&
                      !model_.agentCollectsAnotherCopy());
  updateStatusLines();
}

// The job line takes the first case that holds: another copy being collected comes before
// everything else, even without a record, and the job's own state counts only for an enabled,
// saved schedule whose status is known. In other cases the text stays empty and the row is hidden.
void SyncScheduleView::updateStatusLines() {
  const std::optional<AccountsModel::ScheduleRecord>& record = model_.scheduleRecord();
  const SyncSchedule schedule = saved();
  QString job;
  // Starts as a warning; only the case of an installed and loaded job changes it.
  QColor jobColour = warningColour;
  if (model_.agentCollectsAnotherCopy()) {
    job = tr("The job on this computer collects another copy of this archive, at %1, so this copy is not collected "
             "and “Run Now” is not available here. Applying the schedule here moves the job to this copy, and that "
             "one stops being collected.")
              .arg(*model_.agentCollectsAnotherCopy());
  } else if (record && schedule.enabled && model_.agentStatus()) {
    const JobScheduler::Status& status = *model_.agentStatus();
    if (!status.installed) {
      job = tr("The schedule is set in the archive, but this computer has no job for it yet. Apply to create one.");
    } else if (!status.loaded) {
      job = tr("The job exists but the timer is not active. Apply again to start it.");
    } else {
      job = tr("Scheduled on this computer — ") + summaryText(schedule);
      jobColour = palette().color(QPalette::PlaceholderText);
    }
  }
  jobLine_->setText(job);
  paint(jobLine_, jobColour);
  showSymbol(jobSymbol_, jobColour == warningColour ? "exclamationmark.triangle" : "clock.arrow.2.circlepath", jobColour);
  jobLine_->parentWidget()->setVisible(!job.isEmpty());

  const std::optional<Date> lastRun = record ? record->lastRun : std::nullopt;
  const std::optional<Date> lastSuccess = record ? record->lastSuccess : std::nullopt;
  // A run succeeded when the last success is not older than the last run. With both at 08:00 today
  // it did; with the last success yesterday, or none recorded, today's run counts as failed.
  const bool succeeded = lastRun && lastSuccess && !(*lastSuccess < *lastRun);
  runLine_->parentWidget()->setVisible(lastRun.has_value());
  if (lastRun) {
    const QString when = qtext(Format::fullDate(lastRun));
    runLine_->setText(succeeded ? tr("Last run %1 — succeeded").arg(when) : tr("Last run %1 — failed").arg(when));
    if (succeeded)
      showSymbol(runSymbol_, "checkmark.circle", successColour);
    else
      showSymbol(runSymbol_, "xmark.circle", failureColour);
  }
  // A failure text left in the record from an earlier run is ignored once a later run succeeds.
  // Reading through record is possible here because lastRun can have a value only if there is one.
  const std::optional<std::string> failure = lastRun && !succeeded ? record->lastFailure : std::nullopt;
  const bool showFailure = failure && !failure->empty();
  failure_->setText(showFailure ? qtext(*failure) : QString());
  failure_->setVisible(showFailure);
  // Offered only beside a failure text, so a sign-in that needs a grant does not by itself bring
  // up the button.
  grant_->setVisible(showFailure && model_.credentialsNeedGrant());
  // Needs a loaded record: without one, an absent last run would say nothing about whether the job
  // has run.
  hasNotRun_->setVisible(record && !lastRun && schedule.enabled);
}

}  // namespace vb
