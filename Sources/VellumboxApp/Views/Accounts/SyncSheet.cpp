/*
 * Builds the three-step sheet that connects an IMAP mailbox: address, sign-in, then mailboxes and
 * dates. The controls write into a state object, whose change signal queues one refresh. That
 * refresh compares a string describing the form's shape with the last one and builds the form
 * again when they differ; live texts, step marks and the connection panel are updated in place.
 * The form is thrown away at each rebuild, so what the user enters has to be kept in the state,
 * and a value that decides which widgets exist has to be part of the shape. The connection panel
 * lives below the form on the same scrolling page and outlasts the rebuilds. Closing the sheet
 * clears the password fields and cancels a sign-in under way.
 */
#include "VellumboxApp/Views/Accounts/SyncSheet.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QDesktopServices>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QStyle>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

#include "VellumboxApp/Model/AccountsModel.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Support/Formatting.h"
#include "VellumboxApp/Support/Localisation.h"
#include "VellumboxApp/Views/Accounts/ConnectionReport.h"
#include "VellumboxApp/Views/Common/FlowLayout.h"
#include "VellumboxApp/Views/Compliance/ComplianceParts.h"
#include "VellumboxApp/Views/Window/HelpWindow.h"
#include "VellumboxApp/Views/Window/SidebarSymbols.h"
#include "VellumboxApp/Views/Accounts/MailboxPicker.h"
#include "VellumboxApp/Views/Sheets/SheetForms.h"

namespace vb {

namespace {

using Step = SyncSheetState::Step;

// A provider has two names, and the sign-in texts use both: providerWord for who runs the sign-in
// page and serviceName for the mailbox that gets connected.
QString providerWord(MailOAuth::Provider provider) { return qtext(MailOAuth::displayName(provider)); }
QString serviceName(MailOAuth::Provider provider) { return qtext(MailOAuth::mailboxName(provider)); }

QString stepTitle(Step step) {
  switch (step) {
    case Step::address:
      return SyncSheet::tr("Address");
    case Step::signIn:
      return SyncSheet::tr("Sign-in");
    case Step::mailboxes:
      return SyncSheet::tr("Mailboxes");
  }
  // Not reached for the three steps above. With no default label a compiler can warn when a step
  // is added without a title.
  return {};
}

// One mark of the step indicator: a filled circle with the step's number (a check mark
// for a step already done) and the step's title.
class StepMark final : public QAbstractButton {
 public:
  StepMark(Step step, QWidget* parent) : QAbstractButton(parent), step_(step) {
    setCursor(Qt::PointingHandCursor);
    // Focus comes by the Tab key and not by a click, so pressing a mark does not by itself take
    // the cursor out of a field.
    setFocusPolicy(Qt::TabFocus);
  }
  // Called for each mark on every refresh, because moving to another step changes the look of more
  // than one. The title is set here and is empty before the first call, so updateGeometry is
  // needed to make the strip ask for sizeHint again.
  void present(Step current, bool reachable) {
    current_ = current;
    setEnabled(reachable);
    setText(stepTitle(step_));
    updateGeometry();
    update();
  }
  // The width is the circle (20), the gap (7), the title and 4 to spare: a title 60 wide gives 91
  // by 24. The title is measured in demi-bold even while it is drawn in normal weight, so the
  // strip does not shift when another step becomes current. The 27 in paintEvent is the same 20 +
  // 7.
  QSize sizeHint() const override {
    QFont font = styledFont(this->font(), TextStyle::callout, QFont::DemiBold);
    return {20 + 7 + QFontMetrics(font).horizontalAdvance(text()) + 4, 24};
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Done means earlier in the enumeration than the current step, not that the step's entries
    // were checked. With sign-in current, the address mark shows a check mark, sign-in a white 2
    // on the highlight colour and mailboxes a grey 3 on a faint circle. The order of the Step
    // values therefore has to match the order on screen.
    const bool done = step_ < current_;
    const bool isCurrent = step_ == current_;
    QColor fill = done ? QColor(52, 168, 83) : palette().color(QPalette::Highlight);
    if (!done && !isCurrent) {
      fill = palette().color(QPalette::PlaceholderText);
      fill.setAlphaF(0.18);
    }
    // Centred vertically: at the hinted height of 24 the circle starts at 2.
    const QRectF circle(0, (height() - 20) / 2.0, 20, 20);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawEllipse(circle);
    if (done) {
      // The check mark symbol, white, 10 points, centred on the circle.
      const QPixmap check = tintedSymbol("checkmark", Qt::white, 10, this);
      // On a dense display the pixmap holds more pixels than it covers in layout units. At a ratio
      // of 2, a symbol 20 pixels wide reports 10 here and is moved left by 5; the raw pixel width
      // would move it by 10 and off the centre.
      const QSizeF drawn = check.deviceIndependentSize();
      painter.drawPixmap(QPointF(circle.center().x() - drawn.width() / 2, circle.center().y() - drawn.height() / 2),
                         check);
    } else {
      painter.setFont(styledFont(font(), TextStyle::caption2, QFont::Bold));
      painter.setPen(isCurrent ? QColor(Qt::white) : palette().color(QPalette::PlaceholderText));
      // The enumeration counts from zero and people count from one, hence the + 1; the formatter
      // writes the number.
      painter.drawText(circle, Qt::AlignCenter,
                       qtext(FormatterCache::shared().count(static_cast<std::int64_t>(step_) + 1)));
    }
    QFont title = styledFont(font(), TextStyle::callout, isCurrent ? QFont::DemiBold : QFont::Normal);
    painter.setFont(title);
    QColor ink = palette().color(isCurrent ? QPalette::WindowText : QPalette::PlaceholderText);
    // A step that cannot be reached yet is disabled by present(), and its title is drawn at half
    // strength to show it.
    if (!isEnabled()) ink.setAlphaF(0.5);
    painter.setPen(ink);
    painter.drawText(QRectF(27, 0, width() - 27, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
    // QAbstractButton paints nothing of its own, so the focus frame has to be drawn here or
    // keyboard users could not see which mark they are on. The rectangle is one smaller on the
    // right and bottom to keep the line inside the widget.
    if (hasFocus()) {
      painter.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
      painter.setBrush(Qt::NoBrush);
      painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
  }

 private:
  Step step_;
  Step current_ = Step::address;
};

QLabel* caption(const QString& text, QWidget* parent, bool secondary = true) {
  return styledLabel(text, TextStyle::caption, secondary, parent, true);
}

// The named symbol drawn in `colour`, or in its own colours when `colour` is invalid.
QLabel* iconLabel(std::string_view symbol, const QColor& colour, QWidget* parent, int size = 18) {
  auto* icon = new QLabel(parent);
  icon->setPixmap(colour.isValid() ? tintedSymbol(symbol, colour, size, parent)
                                   : sidebarSymbol(symbol, parent->style()).pixmap(size, size));
  icon->setAlignment(Qt::AlignTop);
  return icon;
}

// A text led by a picture: the headings of the notes and panels, the warnings.
QWidget* pictureLed(const QPixmap& picture, QLabel* label, QWidget* parent) {
  auto* row = new QWidget(parent);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(6);
  auto* icon = new QLabel(row);
  icon->setPixmap(picture);
  // Aligned to the top, so the picture stays beside the first line when the text wraps.
  layout->addWidget(icon, 0, Qt::AlignTop);
  // The callers create the label under their own parent. From here it belongs to the row, so
  // hiding or deleting the row takes the text along, which refreshLiveTexts uses to hide the whole
  // date warning.
  label->setParent(row);
  layout->addWidget(label, 1);
  return row;
}

// The symbol drawn in `colour`.
QWidget* symbolLed(std::string_view symbol, const QColor& colour, QLabel* label, QWidget* parent) {
  return pictureLed(tintedSymbol(symbol, colour, 14, parent), label, parent);
}

// The symbol in its own colours.
QWidget* symbolCaption(std::string_view symbol, const QString& text, QWidget* parent) {
  return pictureLed(sidebarSymbol(symbol, parent->style()).pixmap(14, 14),
                    styledLabel(text, TextStyle::caption, false, parent, true), parent);
}

// An orange caption led by a warning triangle.
QWidget* warningLabel(std::string_view symbol, const QString& text, QWidget* parent) {
  QLabel* label = caption(text, parent, false);
  colourText(label, statuscolour::orange);
  return symbolLed(symbol, statuscolour::orange, label, parent);
}

// A tinted panel (the provider notes, the approval request).
QFrame* tintedPanel(const QColor& tint, int radius, QWidget* parent, QVBoxLayout** layout) {
  auto* panel = new QFrame(parent);
  // The style rule is tied to this name. Without the selector the background and rounded corners
  // would also be applied to the labels and buttons inside the panel.
  panel->setObjectName(QStringLiteral("tintedPanel"));
  // The alpha goes in as a fraction: a tint with alpha 20 becomes 20 / 255, about 0.078. A plain
  // %4 is written with a decimal point in every locale, as a style sheet needs; %L4 would not be.
  panel->setStyleSheet(QStringLiteral("#tintedPanel { background: rgba(%1, %2, %3, %4); border-radius: %5px; }")
                           .arg(tint.red())
                           .arg(tint.green())
                           .arg(tint.blue())
                           .arg(tint.alphaF())
                           .arg(radius));
  // The frame is returned for the caller to place, and this column is handed out through the last
  // argument for the caller to fill. What is added to the column becomes a child of the panel.
  auto* column = new QVBoxLayout(panel);
  column->setContentsMargins(10, 10, 10, 10);
  column->setSpacing(8);
  *layout = column;
  return panel;
}

// A push button dressed as a link, so it can be reached with Tab and takes its place in the order
// that rebuildForm sets up.
QPushButton* linkButton(const QString& title, QWidget* parent) {
  auto* button = new QPushButton(title, parent);
  button->setFlat(true);
  button->setCursor(Qt::PointingHandCursor);
  button->setFont(styledFont(button->font(), TextStyle::caption));
  QPalette link = button->palette();
  link.setColor(QPalette::ButtonText, link.color(QPalette::Link));
  button->setPalette(link);
  // Without padding and border the title starts at the same left edge as the captions around it.
  button->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 0; border: none; }"));
  return button;
}

// A row of a signed-in state: icon, texts, and a button at the trailing edge.
QHBoxLayout* stateRow(std::string_view symbol, const QColor& colour, QWidget* parent, QVBoxLayout** texts) {
  // The row has no parent yet, so the caller must add it to a layout. The text column takes the
  // spare width, which pushes a button appended afterwards to the trailing edge.
  auto* row = new QHBoxLayout();
  row->setSpacing(10);
  row->addWidget(iconLabel(symbol, colour, parent));
  auto* column = new QVBoxLayout();
  column->setSpacing(2);
  row->addLayout(column, 1);
  *texts = column;
  return row;
}

}  // namespace

// Creates the parts that last as long as the sheet: the step strip, the scrolling page and the
// connection panel. The form is missing until the first refresh() at the end, which builds it and
// inserts it above the panel.
SyncSheet::SyncSheet(AccountsModel& model, QWidget* parent, SyncSheetState::Options options)
    : SheetChrome({tr("Sync IMAP Account"),
                   tr("Messages are downloaded and archived. Nothing on the server changes: the mailbox is opened "
                      "with EXAMINE, bodies are fetched with BODY.PEEK so no message is marked as read, and the "
                      "connection refuses to send any command that would modify a mailbox."),
                   tr("Continue"), [this] {
                     // The sheet closes when confirm() returns true and otherwise stays open on
                     // whatever the state then describes. The base class is constructed before
                     // state_ exists, so these callbacks may be stored during its construction but
                     // must not be run there.
                     if (state_->confirm()) accept();
                   },
                   tr("Back"), [this] { state_->retreat(); }, false},
                  parent),
      state_(std::make_unique<SyncSheetState>(model, std::move(options))) {
  setObjectName(QStringLiteral("SyncSheet"));
  // The buttons that lead to an outside page call this member at the moment of the click, so
  // replacing it redirects them all. StrictMode makes a malformed address an invalid QUrl instead
  // of repairing it, which matters for long links with encoded parts.
  openLink = [](const QString& url) { QDesktopServices::openUrl(QUrl(url, QUrl::StrictMode)); };

  auto* content = contentLayout();
  content->setSpacing(10);
  stepStrip_ = new QWidget(this);
  stepStrip_->setObjectName(QStringLiteral("stepStrip"));
  auto* strip = new QHBoxLayout(stepStrip_);
  strip->setContentsMargins(0, 0, 0, 2);
  strip->setSpacing(0);
  for (Step step : SyncSheetState::allSteps) {
    auto* mark = new StepMark(step, stepStrip_);
    // refreshStepStrip looks the marks up by this name and casts the result to StepMark, so no
    // other button in the strip may carry such a name.
    mark->setObjectName(QStringLiteral("step%1").arg(static_cast<int>(step)));
    connect(mark, &QAbstractButton::clicked, this, [this, step] { state_->goTo(step); });
    strip->addWidget(mark);
    // A rule follows each mark except the last. The rules share the spare width equally, so the
    // marks spread over the whole strip.
    if (step != Step::mailboxes) {
      auto* rule = new QFrame(stepStrip_);
      rule->setFrameShape(QFrame::HLine);
      rule->setFixedHeight(1);
      rule->setStyleSheet(QStringLiteral("background: palette(mid); border: none;"));
      strip->addSpacing(10);
      strip->addWidget(rule, 1);
      strip->addSpacing(10);
    }
  }
  content->addWidget(stepStrip_);

  formScroll_ = new QScrollArea(this);
  formScroll_->setWidgetResizable(true);
  formScroll_->setFrameShape(QFrame::NoFrame);
  // The page takes the viewport's width, so long texts wrap instead of running out sideways.
  // fitHeight depends on this when it asks how tall the page is at that width.
  formScroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  content->addWidget(formScroll_, 1);
  // The form and, below it, the connection panel scroll together.
  page_ = new QWidget();
  pageLayout_ = new QVBoxLayout(page_);
  pageLayout_->setContentsMargins(0, 0, 6, 0);
  pageLayout_->setSpacing(12);
  // QScrollArea needs the page to have its layout before setWidget; widgets may join that layout
  // later, as the panel and each new form do. The scroll area owns the page from here on.
  formScroll_->setWidget(page_);

  // The panel is a sibling of the form and not part of it, so a test result and its scroll
  // position survive when the form is built again.
  panel_ = new QWidget(page_);
  panel_->setObjectName(QStringLiteral("connectionPanel"));
  auto* panelColumn = new QVBoxLayout(panel_);
  panelColumn->setContentsMargins(2, 0, 2, 0);
  panelColumn->setSpacing(8);
  auto* testRow = new QHBoxLayout();
  testRow->setSpacing(10);
  testButton_ = new QPushButton(sidebarSymbol("checkmark.shield", style()), tr("Test Connection"), panel_);
  testButton_->setObjectName(QStringLiteral("testConnection"));
  // Push buttons in a dialog are auto-default and answer Return while focused. Switching that off
  // leaves Return to the sheet's default button.
  testButton_->setAutoDefault(false);
  connect(testButton_, &QPushButton::clicked, this, [this] {
    // The conditions are asked again at the click because the button's enabled state is brought up
    // to date by a queued refresh. A second click arriving before that refresh would otherwise
    // start another check.
    if (state_->canConnect() && !state_->accounts().isTestingConnection()) state_->runConnectionCheck();
  });
  auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_T), this);
  // Goes through click() so the shortcut obeys the same conditions as the mouse. On the address
  // step the panel is hidden, which makes isVisible() false and leaves the shortcut without
  // effect.
  connect(shortcut, &QShortcut::activated, testButton_, [this] {
    if (testButton_->isVisible() && testButton_->isEnabled()) testButton_->click();
  });
  testRow->addWidget(testButton_);
  testing_ = new QProgressBar(panel_);
  // A range from 0 to 0 turns the bar into a busy indicator without a percentage, since the length
  // of the test is not known.
  testing_->setRange(0, 0);
  testing_->setMaximumSize(60, 10);
  testing_->setTextVisible(false);
  testRow->addWidget(testing_);
  testStatus_ = styledLabel(QString(), TextStyle::caption, true, panel_, true);
  testStatus_->setObjectName(QStringLiteral("testStatus"));
  testRow->addWidget(testStatus_, 1);
  panelColumn->addLayout(testRow);
  reportScroll_ = new QScrollArea(panel_);
  reportScroll_->setObjectName(QStringLiteral("reportScroll"));
  reportScroll_->setWidgetResizable(true);
  reportScroll_->setFrameShape(QFrame::NoFrame);
  // A long report scrolls inside its own area, so it cannot push the form out of reach.
  reportScroll_->setMaximumHeight(180);
  // With the bar shown at all times the report has the same width whether it overflows or not, and
  // its texts do not wrap anew when it grows past the limit.
  reportScroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  panelColumn->addWidget(reportScroll_);
  pageLayout_->addWidget(panel_);
  // Takes up the spare height, so the form and the panel stay together at the top of a tall sheet.
  pageLayout_->addStretch(1);

  connect(state_.get(), &SyncSheetState::changed, this, &SyncSheet::scheduleRefresh);
  connect(&state_->accounts(), &AccountsModel::connectionReportChanged, this, [this] {
    // Marks the report view as out of date. refreshConnectionPanel replaces the view when this
    // flag is down, so without this line an earlier result would stay on screen.
    reportShown_ = false;
    scheduleRefresh();
  });
  connect(&state_->accounts(), &AccountsModel::accountsChanged, this, &SyncSheet::scheduleRefresh);
  // The connections are made first, so a change that appear() causes is not missed. The direct
  // refresh() then builds the first form at once, without waiting for the event loop; a refresh
  // queued by appear() follows and leaves the form alone if its shape is still the same.
  state_->appear();
  refresh();
}

SyncSheet::~SyncSheet() = default;

// QDialog leads accept(), reject() and the window's close button through done(), so the cleaning
// up here covers each of these ways out. When the sheet is accepted, confirm() has already
// returned before the password is emptied.
void SyncSheet::done(int result) {
  // The typed password leaves with the sheet: nothing keeps it once the sheet is gone.
  for (QLineEdit* field : findChildren<QLineEdit*>())
    if (field->echoMode() == QLineEdit::Password) field->clear();
  // Clearing a field emits textChanged but not textEdited, and the password field is connected to
  // textEdited. The state's copy therefore has to be emptied separately.
  state_->set(&SyncSheetState::password, QString());
  state_->cancelSignIn();
  SheetChrome::done(result);
}

// Gathers the changes made during one event into a single refresh. If one handler changes the
// address, the host and the port, the first signal starts the timer and the other two return at
// the flag.
void SyncSheet::scheduleRefresh() {
  if (refreshPending_) return;
  refreshPending_ = true;
  QTimer::singleShot(0, this, [this] {
    // Lowered before refresh() runs, so a change raised during the refresh queues another one
    // instead of being lost.
    refreshPending_ = false;
    refresh();
  });
}

// Brings the whole sheet in line with the state. A rebuild has to come before refreshLiveTexts,
// because the labels that one fills are created by the rebuild.
void SyncSheet::refresh() {
  const SyncSheetState& state = *state_;
  setConfirmTitle(state.confirmTitle());
  setConfirmDisabled(state.confirmDisabled());
  setBackVisible(state.currentStep != Step::address);
  const QString shape = shapeOfForm();
  // The test for a missing form covers the first call, when there is nothing on the page yet
  // whatever the shape says.
  const bool reshaped = shape != formShape_ || !form_;
  if (reshaped) {
    formShape_ = shape;
    rebuildForm();
  }
  refreshLiveTexts();
  refreshStepStrip();
  // Kept in a variable because the call also updates the panel. Written into the condition below,
  // it would be skipped by || whenever the form had just been rebuilt.
  const bool reportChanged = refreshConnectionPanel();
  if (reshaped || reportChanged) {
    // As tall as the form needs, within reason; the rest scrolls. The layout keeps the
    // sheet at least as tall as its parts.
    // Measured once the new form has been laid out.
    QTimer::singleShot(0, this, &SyncSheet::fitHeight);
  }
}

// Everything the form shows apart from what the user types into it: when this changes the
// form is built again.
QString SyncSheet::shapeOfForm() const {
  const SyncSheetState& s = *state_;
  const std::optional<IMAPConnectionReport>& report = state_->accounts().connectionReport();
  QStringList parts;
  parts << QString::number(static_cast<int>(s.currentStep));
  switch (s.currentStep) {
    case Step::address:
      // The address counts through its domain and what is recognised from it, not letter by
      // letter, so typing in front of the @ need not rebuild the form. Typing in the domain
      // changes the shape with each letter, which is why rebuildForm has to put the focus and
      // cursor back.
      parts << QString::number(state_->accounts().imapAccounts().size()) << s.selectedAccount << qtext(s.service().id())
            << QString::number(s.serviceOverride.has_value()) << s.mxDomain << QString::number(s.lookingUpMX)
            << QString::number(s.mxProvider.has_value()) << QString::number(MailService::detected(utf8(s.username)).has_value())
            << SyncSheetState::domain(s.username);
      break;
    case Step::signIn:
      // The address can be compared whole, as this step has no field for it. Host, port and
      // password are typed in this step and are left out, or each key would rebuild the form. The
      // provider's value is replaced by -1 when nobody is signed in. TLS is included because its
      // warning comes and goes with it.
      parts << qtext(s.service().id()) << QString::number(s.usesProviderAuth()) << QString::number(s.showsSignInSection())
            << QString::number(s.providerAccount ? static_cast<int>(*s.providerAccount) : -1) << s.providerAddress
            << QString::number(s.providerAccountIsPersonal) << QString::number(s.unnamedTokens.has_value())
            << QString::number(s.signingInToGmail) << QString::number(s.adminConsent.has_value())
            << QString::number(s.adminLinkCopied) << QString::number(s.useTLS) << s.username << QString::number(s.checkFailed())
            << QString::number(s.username.contains(QLatin1Char('@')));
      break;
    case Step::mailboxes:
      // The ticked mailboxes and the chosen dates are left out: the picker and the date fields
      // show them on their own, and refreshLiveTexts updates the texts that depend on them. The
      // two date switches are included because each adds or removes a date field.
      parts << QString::number(report.has_value()) << QString::number(report && !report->succeeded)
            << QString::number(report ? report->folders.size() : 0) << QString::number(s.sinceEnabled)
            << QString::number(s.beforeEnabled);
      break;
  }
  // The separator is a control character that keeps neighbouring values apart. Joined without it,
  // "1" and "12" would give the same string as "11" and "2", and a needed rebuild would be missed.
  return parts.join(QLatin1Char('\x1f'));
}

// The sheet opens as tall as the form and the panel need, within reason; the user may make
// it smaller down to a height per step, and what does not fit scrolls. The frame's fixed
// width counts as a minimum size of its own, and wrapped texts count only through
// heightForWidth, so the heights are set here rather than left to the layout.
void SyncSheet::fitHeight() {
  // The form column of each step is at least this tall: the address step, the sign-in step
  // and the mailbox list each keep their place when the sheet moves between them.
  static constexpr int leastHeights[] = {300, 430, 470};
  // Indexed by the value of the step, so the list needs one height per step, in the order of the
  // enumeration.
  const int least = leastHeights[static_cast<int>(state_->currentStep)];
  // On the sign-in step a page 350 tall gets 430, one of 480 keeps 480 and one of 700 gets 520 and
  // scrolls. A page without wrapping text answers -1 and also ends at the least height. The inner
  // max keeps the upper limit from falling below the lower one, which std::clamp does not allow.
  const int wantedScroll = std::clamp(page_->heightForWidth(formScroll_->viewport()->width()), least, std::max(least, 520));
  // The sheet is measured twice. The first pass uses the wanted height of the scroll area and
  // gives the size to open at; the second uses the least height and gives the limit for shrinking.
  // On the mailbox step with a page 600 tall these are 520 and 470, so the user can take away 50.
  formScroll_->setMinimumHeight(wantedScroll);
  // The layout caches its sizes. Without activating it after each change of the minimum,
  // heightForWidth could answer for the previous one.
  layout()->activate();
  const int wanted = heightForWidth(SheetChrome::width);
  formScroll_->setMinimumHeight(least);
  layout()->activate();
  setMinimumHeight(heightForWidth(SheetChrome::width));
  resize(SheetChrome::width, std::max(wanted, minimumHeight()));
}

// Builds the new form completely, then deletes the old one, puts the new one in its place and
// restores the Tab order and the focus. Called by refresh() when the shape has changed.
void SyncSheet::rebuildForm() {
  // The field being typed in keeps its focus and cursor across the rebuild.
  QString focusName;
  int cursor = -1;
  // The field is remembered by its object name because the widget itself is deleted below. A line
  // edit that should keep its cursor across a rebuild therefore needs a name, the same in each
  // build and unique within the form.
  if (auto* focused = qobject_cast<QLineEdit*>(QApplication::focusWidget()); focused && form_ && form_->isAncestorOf(focused)) {
    focusName = focused->objectName();
    cursor = focused->cursorPosition();
  }
  // These point into the old form and are set by the mailbox step alone. Left as they are, they
  // would dangle on the other steps, where refreshLiveTexts relies on null to skip them.
  scopeExplanation_ = moveNote_ = nullptr;
  dateWarning_ = nullptr;
  auto* form = new QWidget();
  // The build functions receive this layout, and since it is installed on the form, parentWidget()
  // in them yields the form and not the page.
  auto* column = new QVBoxLayout(form);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(12);
  switch (state_->currentStep) {
    case Step::address:
      buildAddressStep(column);
      break;
    case Step::signIn:
      buildSignInStep(column);
      break;
    case Step::mailboxes:
      buildMailboxStep(column);
      break;
  }
  // Refreshes run after the event that caused them, so no signal of the old form is still
  // being delivered here.
  delete form_;
  // Position 0 is above the connection panel, which stays in the layout throughout.
  pageLayout_->insertWidget(0, form);
  form_ = form;
  // Tab goes from the step indicator through the form to the panel and the buttons, in the
  // order things are shown; a new form would otherwise come after the buttons.
  QWidget* previous = stepStrip_->findChildren<QAbstractButton*>().back();
  // Child widgets are listed in the order in which they joined their parent, so the order in which
  // the build functions add things also decides the Tab order. Labels and other widgets that take
  // no Tab focus are passed over.
  for (QWidget* field : form->findChildren<QWidget*>())
    if (field->focusPolicy() & Qt::TabFocus) {
      QWidget::setTabOrder(previous, field);
      previous = field;
    }
  // Continues the chain through the panel's button and the sheet's own buttons. A name that is not
  // found is skipped and the chain carries on from the previous widget.
  for (const char* name : {"testConnection", "back", "cancel", "confirm"})
    if (auto* button = findChild<QPushButton*>(QString::fromLatin1(name))) {
      QWidget::setTabOrder(previous, button);
      previous = button;
    }
  if (!focusName.isEmpty()) {
    if (auto* field = form->findChild<QLineEdit*>(focusName)) {
      field->setFocus();
      // The new field is filled from the state and may hold less text than the old one: a cursor
      // at 12 in a text that now has 9 characters goes to 9.
      field->setCursorPosition(std::min(cursor, static_cast<int>(field->text().size())));
    }
  } else if (shownStep_ != state_->currentStep || !QApplication::focusWidget() || !isAncestorOf(QApplication::focusWidget())) {
    // A new step starts with its first field to type in.
    if (auto* first = form->findChild<QLineEdit*>()) first->setFocus();
  }
  // Remembered so that a later rebuild of the same step does not move the focus to the first field
  // while a widget of the sheet still has it.
  shownStep_ = state_->currentStep;
}

// Builds the choice of a saved account, when there are any, and below it the address with the
// provider and a line on how the provider was recognised.
void SyncSheet::buildAddressStep(QVBoxLayout* form) {
  SyncSheetState& s = *state_;
  const std::vector<AccountRow> accounts = state_->accounts().imapAccounts();
  if (!accounts.empty()) {
    QVBoxLayout* layout = nullptr;
    form->addWidget(section(tr("Account"), form->parentWidget(), &layout));
    auto* rows = new QFormLayout();
    auto* picker = new QComboBox();
    picker->setObjectName(QStringLiteral("accountPicker"));
    // The name is both the label and the key, and findData below stops at the first match, so the
    // picker tells accounts apart by name.
    for (const AccountRow& account : accounts) picker->addItem(qtext(account.name), qtext(account.name));
    picker->insertSeparator(picker->count());
    // Carries a fixed tag as its data, so recognising this entry does not depend on the translated
    // label.
    picker->addItem(tr("New account\u2026"), SyncSheetState::newAccountTag);
    // A selection that matches no entry gives -1 and leaves the picker blank.
    picker->setCurrentIndex(picker->findData(s.selectedAccount));
    // The activated signal reports a choice by the user and not setCurrentIndex, so filling the
    // picker during a rebuild does not apply an account. With two accounts the separator sits at 2
    // and the new account entry at 3, which is why the handler reads the item's data and not its
    // position.
    connect(picker, &QComboBox::activated, this, [this, picker](int index) {
      const QString chosen = picker->itemData(index).toString();
      state_->set(&SyncSheetState::selectedAccount, chosen);
      // The rebuild this may lead to is queued by scheduleRefresh, so the picker still exists when
      // the handler ends.
      state_->applyAccount(chosen);
    });
    rows->addRow(tr("Account"), picker);
    layout->addLayout(rows);
    const auto match = std::find_if(accounts.begin(), accounts.end(),
                                    [&](const AccountRow& row) { return qtext(row.name) == s.selectedAccount; });
    // The entry for a new account matches no row, and an account without a last sync has nothing
    // to tell, so neither gets this line.
    if (match != accounts.end() && match->lastSync)
      layout->addWidget(caption(
          tr("Last synced %1 \u2014 only new messages will be fetched.").arg(qtext(Format::fullDate(match->lastSync))),
          form->parentWidget()));
  }

  QVBoxLayout* layout = nullptr;
  form->addWidget(section(tr("Mailbox"), form->parentWidget(), &layout));
  auto* rows = new QFormLayout();
  auto* address = new QLineEdit(s.username);
  address->setObjectName(QStringLiteral("address"));
  address->setPlaceholderText(QStringLiteral("anna.muster@company.ch"));
  // textEdited reports the user's typing alone. Filling the field from the state during a rebuild
  // therefore does not count as a new address.
  connect(address, &QLineEdit::textEdited, this, [this](const QString& text) { state_->addressChanged(text); });
  rows->addRow(tr("Email address"), address);
  auto* provider = new QComboBox();
  provider->setObjectName(QStringLiteral("provider"));
  const std::vector<MailService> services = MailService::all();
  const MailService current = s.service();
  for (std::size_t index = 0; index < services.size(); ++index) {
    provider->addItem(qtext(localised(services[index].name())), static_cast<int>(index));
    if (services[index] == current) provider->setCurrentIndex(static_cast<int>(index));
  }
  // A combo box selects its first entry as soon as one is added. A current service that is not in
  // the list would then appear as the first provider, so the selection is removed.
  if (std::find(services.begin(), services.end(), current) == services.end()) provider->setCurrentIndex(-1);
  // The list is captured by value, so the index refers to the same entries that filled the box
  // even after this function has returned.
  connect(provider, &QComboBox::activated, this, [this, services](int index) {
    if (index >= 0 && static_cast<std::size_t>(index) < services.size()) state_->chooseService(services[index]);
  });
  rows->addRow(tr("Provider"), provider);
  layout->addLayout(rows);

  auto* recognition = new QHBoxLayout();
  recognition->setSpacing(6);
  QWidget* host = form->parentWidget();
  recognition->addWidget(iconLabel(current.symbol(), host->palette().color(QPalette::PlaceholderText), host, 14), 0,
                         Qt::AlignTop);
  auto* lines = new QVBoxLayout();
  lines->setSpacing(2);
  lines->addWidget(caption(qtext(localised(current.summary())), form->parentWidget()));
  QString line;
  const QString domain = SyncSheetState::domain(s.username);
  // A provider chosen by hand silences both recognition lines. Otherwise the address comes first
  // and the MX records second, and these count just while they belong to the domain now typed: a
  // result for one domain is not shown after the user has changed to another, even though the
  // state still holds it.
  if (!s.serviceOverride && MailService::detected(utf8(s.username)))
    line = tr("Recognised from the address. Choose another if it is wrong.");
  else if (!s.serviceOverride && s.mxProvider && s.mxDomain == domain)
    line = tr("Recognised from the MX records of %1 \u2014 the servers that receive its mail. Choose another if it is "
              "wrong.")
               .arg(s.mxDomain);
  else if (s.lookingUpMX)
    line = tr("Asking %1 who receives its mail\u2026").arg(s.mxDomain);
  if (!line.isEmpty()) {
    QLabel* recognised = caption(line, host);
    recognised->setObjectName(QStringLiteral("recognition"));
    makeTertiary(recognised);
    lines->addWidget(recognised);
  }
  recognition->addLayout(lines, 1);
  layout->addLayout(recognition);
}

// The two tests are separate, so the provider section can stand above either kind of server form.
// The text about a missing client ID builds on this when it points to the fields below.
void SyncSheet::buildSignInStep(QVBoxLayout* form) {
  SyncSheetState& s = *state_;
  if (s.showsSignInSection()) buildProviderSection(form);
  if (s.usesProviderAuth())
    buildProviderServer(form);
  else
    buildManualServer(form);
}

// The first matching case decides: signed in with a known mailbox, signed in without a name, ready
// to sign in, or lacking a client ID. An existing sign-in is tested before the chosen service, so
// it stays visible with its Sign Out button even if the service names no provider. The approval
// request at the end is independent of these cases.
void SyncSheet::buildProviderSection(QVBoxLayout* form) {
  SyncSheetState& s = *state_;
  QWidget* host = form->parentWidget();
  QVBoxLayout* layout = nullptr;
  form->addWidget(section(tr("Sign in with a provider"), host, &layout));
  const std::optional<MailOAuth::Provider> serviceProvider = s.service().oauthProvider();
  if (s.providerAccount) {
    QVBoxLayout* texts = nullptr;
    // The sign-in can exist while the connection check has failed. The orange triangle keeps the
    // row from looking like a working connection in that case.
    QHBoxLayout* row =
        s.checkFailed() ? stateRow("exclamationmark.triangle.fill", statuscolour::orange, host, &texts)
                        : stateRow("checkmark.circle.fill", statuscolour::green, host, &texts);
    texts->addWidget(styledLabel(tr("Signed in to %1 as %2").arg(providerWord(*s.providerAccount), s.providerAddress),
                                 TextStyle::callout, false, host, true));
    // The comparison ignores case, so the same address in different spelling is not reported as
    // another mailbox. The line appears when one person's sign-in is used to collect a different
    // mailbox.
    if (!s.username.isEmpty() && s.username.compare(s.providerAddress, Qt::CaseInsensitive) != 0)
      texts->addWidget(caption(tr("Collecting the mailbox %1 with this sign-in.").arg(s.username), host, false));
    texts->addWidget(caption(tr("The archive renews its own access, so scheduled collection keeps working."), host));
    auto* signOut = new QPushButton(tr("Sign Out"), host);
    signOut->setObjectName(QStringLiteral("signOut"));
    connect(signOut, &QPushButton::clicked, this, [this] { state_->signOutOfProvider(); });
    row->addWidget(signOut, 0, Qt::AlignVCenter);
    layout->addLayout(row);
    if (s.providerAccountIsPersonal) {
      QVBoxLayout* note = nullptr;
      QColor accent = palette().color(QPalette::Highlight);
      accent.setAlphaF(0.07);
      layout->addWidget(tintedPanel(accent, 7, host, &note));
      note->addWidget(symbolCaption("switch.2",
                                    tr("A free Outlook.com mailbox answers IMAP only once it is switched on, under "
                                       "Settings, Mail, Forwarding and IMAP. The mailbox works in a browser either way, "
                                       "so this is easy to miss."),
                                    host));
      auto* buttons = new QHBoxLayout();
      buttons->setSpacing(8);
      auto* help = new QPushButton(tr("Open the Provider's Instructions\u2026"), host);
      connect(help, &QPushButton::clicked, this, [this] { openLink(SyncSheetState::outlookIMAPHelpLink()); });
      auto* setting = new QPushButton(tr("Open the Setting\u2026"), host);
      makeProminent(setting);
      connect(setting, &QPushButton::clicked, this, [this] { openLink(SyncSheetState::outlookIMAPSettingsLink()); });
      buttons->addWidget(help, 1);
      buttons->addWidget(setting, 1);
      note->addLayout(buttons);
    }
  } else if (s.unnamedTokens) {
    QVBoxLayout* texts = nullptr;
    QHBoxLayout* row = stateRow("questionmark.circle.fill", statuscolour::orange, host, &texts);
    texts->addWidget(styledLabel(tr("Signed in to %1, but it did not say which mailbox")
                                     .arg(providerWord(s.unnamedTokens->provider)),
                                 TextStyle::callout, false, host, true));
    texts->addWidget(caption(tr("Type the address below. The sign-in already made is kept and used for it."), host));
    auto* signOut = new QPushButton(tr("Sign Out"), host);
    // A sign-in without an address is dropped through a call of its own; signOutOfProvider()
    // serves the case above, where the account is known.
    connect(signOut, &QPushButton::clicked, this, [this] { state_->forgetUnnamedSignIn(); });
    row->addWidget(signOut, 0, Qt::AlignVCenter);
    layout->addLayout(row);
  } else if (serviceProvider && SyncSheetState::isConfigured(*serviceProvider)) {
    const MailOAuth::Provider provider = *serviceProvider;
    QVBoxLayout* texts = nullptr;
    // The invalid colour makes iconLabel draw the symbol in its own colours.
    QHBoxLayout* row = stateRow("envelope.badge", QColor(), host, &texts);
    texts->addWidget(styledLabel(tr("Sign in with %1").arg(providerWord(provider)), TextStyle::callout, false, host));
    texts->addWidget(caption(tr("Connects %1. The sign-in happens on %2's own page \u2014 this app never sees the "
                                "password, and the connection survives a password change.")
                                 .arg(serviceName(provider), providerWord(provider)),
                             host));
    // Despite its name the flag is tested for whichever provider is shown, Microsoft included.
    // While it is set, Cancel takes the place of Sign In, so no second sign-in can be started from
    // this row. The flag is part of the shape, so its change rebuilds the row.
    if (s.signingInToGmail) {
      auto* busy = new QProgressBar(host);
      busy->setRange(0, 0);
      busy->setMaximumSize(50, 10);
      busy->setTextVisible(false);
      row->addWidget(busy, 0, Qt::AlignVCenter);
      auto* cancel = new QPushButton(tr("Cancel"), host);
      cancel->setObjectName(QStringLiteral("cancelSignIn"));
      connect(cancel, &QPushButton::clicked, this, [this] { state_->cancelSignIn(); });
      row->addWidget(cancel, 0, Qt::AlignVCenter);
    } else {
      auto* signIn = new QPushButton(tr("Sign In\u2026"), host);
      signIn->setObjectName(QStringLiteral("signIn"));
      connect(signIn, &QPushButton::clicked, this, [this, provider] { state_->signIn(provider); });
      row->addWidget(signIn, 0, Qt::AlignVCenter);
    }
    layout->addLayout(row);
    // The approval hint is for Microsoft alone, and it is left out when no approval link can be
    // made.
    if (provider == MailOAuth::Provider::microsoft)
      if (const std::optional<QString> approval = SyncSheetState::approvalLink()) {
        layout->addSpacing(2);
        layout->addWidget(
            symbolCaption("building.2", tr("A work or school account usually has to be approved once"), host));
        layout->addWidget(caption(tr("Most %1 organisations do not let one person grant mailbox access for themselves. "
                                     "An administrator approves Vellumbox once and it then works for everybody. A "
                                     "personal account needs none of this.")
                                      .arg(QStringLiteral("Microsoft")),
                                  host));
        auto* links = new QHBoxLayout();
        QPushButton* page = linkButton(tr("Open the Approval Page\u2026"), host);
        connect(page, &QPushButton::clicked, this, [this, link = *approval] { openLink(link); });
        QPushButton* help = linkButton(tr("What an Administrator Has to Do\u2026"), host);
        connect(help, &QPushButton::clicked, this,
                [this] { openLink(qtext(MailOAuth::consentHelpURL(MailOAuth::Provider::microsoft))); });
        links->addWidget(page);
        links->addWidget(help);
        links->addStretch(1);
        layout->addLayout(links);
      }
  } else if (serviceProvider) {
    // What is missing, and where it goes.
    QLabel* missing = caption(tr("Signing in to %1 in the browser needs a client ID registered with %2, and none is "
                                 "set. Enter it in Settings under Sync, or use an app password with the fields below.")
                                  .arg(serviceName(*serviceProvider), providerWord(*serviceProvider)),
                              host);
    missing->setObjectName(QStringLiteral("clientIDMissing"));
    layout->addWidget(missing);
    QPushButton* howTo = linkButton(tr("How to Register a Client ID\u2026"), host);
    connect(howTo, &QPushButton::clicked, this, [] { HelpWindow::open(QStringLiteral("gmail-sign-in")); });
    layout->addWidget(howTo, 0, Qt::AlignLeft);
  }

  // Stands outside the chain above, because an approval request can be pending whichever of those
  // rows is shown.
  if (s.adminConsent) {
    const SyncSheetState::AdminConsent consent = *s.adminConsent;
    QVBoxLayout* panel = nullptr;
    layout->addWidget(tintedPanel(QColor(255, 149, 0, 20), 8, host, &panel));
    panel->addWidget(symbolLed("person.badge.shield.checkmark", statuscolour::orange,
                               styledLabel(tr("Your organisation has to approve Vellumbox once"), TextStyle::callout,
                                           false, host, true),
                               host));
    panel->addWidget(caption(tr("%1 does not let one person grant mailbox access for themselves. An administrator "
                                "opens the link below and approves it once, for everybody. After that this sign-in "
                                "works normally.")
                                 .arg(providerWord(consent.provider)),
                             host));
    // At most two lines, shortened in the middle: an address has no words to wrap at.
    auto* link = new ElidedLabel(host, 2);
    link->setObjectName(QStringLiteral("approvalLink"));
    QFont monospace = styledFont(link->font(), TextStyle::caption2);
    // The style hint lets Qt choose another fixed-width font where no family of this name is
    // installed.
    monospace.setFamily(QStringLiteral("monospace"));
    monospace.setStyleHint(QFont::Monospace);
    link->setFont(monospace);
    link->setForegroundRole(QPalette::PlaceholderText);
    link->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The label may show a shortened text, so the tooltip repeats the whole link and the buttons
    // below use the link itself, not what is displayed.
    link->setFullText(qtext(consent.link));
    link->setToolTip(qtext(consent.link));
    panel->addWidget(link);
    // Wraps onto a second line where the words are long.
    auto* buttons = new FlowLayout(8);
    // The button is left out when no mail address can be composed from the link; copying and
    // opening remain.
    if (const std::optional<QString> mail = SyncSheetState::mailToAdministrator(qtext(consent.link))) {
      auto* email = new QPushButton(tr("Email the Administrator\u2026"), host);
      makeProminent(email);
      connect(email, &QPushButton::clicked, this, [this, url = *mail] { openLink(url); });
      buttons->addWidget(email);
    }
    // The title changes by way of the state: noteAdminLinkCopied() is followed by a rebuild, as
    // adminLinkCopied is part of the shape, and the button is created again with the other title.
    auto* copy = new QPushButton(s.adminLinkCopied ? tr("Copied") : tr("Copy Link"), host);
    copy->setObjectName(QStringLiteral("copyLink"));
    connect(copy, &QPushButton::clicked, this, [this, text = qtext(consent.link)] {
      QApplication::clipboard()->setText(text);
      state_->noteAdminLinkCopied();
    });
    buttons->addWidget(copy);
    auto* open = new QPushButton(tr("Open Myself"), host);
    connect(open, &QPushButton::clicked, this, [this, url = qtext(consent.link)] { openLink(url); });
    buttons->addWidget(open);
    auto* dismiss = new QPushButton(tr("Dismiss"), host);
    connect(dismiss, &QPushButton::clicked, this, [this] { state_->dismissAdminConsent(); });
    buttons->addWidget(dismiss);
    // Refers to the button added last, so Dismiss has to stay at the end of the row.
    buttons->setLastAtTrailingEdge(true);
    panel->addLayout(buttons);
    panel->addWidget(styledLabel(
        tr("The link ends on a page that fails to load. The approval is recorded before that happens."),
        TextStyle::caption2, true, host, true));
  }
}

// Shows the host and port as plain labels, because with a provider's sign-in they follow from the
// service and are not typed. The account label is the one field to fill in here.
void SyncSheet::buildProviderServer(QVBoxLayout* form) {
  SyncSheetState& s = *state_;
  QWidget* host = form->parentWidget();
  QVBoxLayout* server = nullptr;
  form->addWidget(section(tr("Server"), host, &server));
  auto* rows = new QFormLayout();
  QLabel* hostValue = styledLabel(s.host, TextStyle::callout, true, host);
  hostValue->setObjectName(QStringLiteral("hostValue"));
  rows->addRow(tr("Host"), hostValue);
  // Both values go in with a single call, giving for example "993 · TLS".
  rows->addRow(tr("Port"), styledLabel(QStringLiteral("%1 \u00B7 %2").arg(s.port, s.useTLS ? QStringLiteral("TLS")
                                                                                         : QStringLiteral("no encryption")),
                                       TextStyle::callout, true, host));
  server->addLayout(rows);

  QVBoxLayout* credentials = nullptr;
  form->addWidget(section(tr("Credentials"), host, &credentials));
  const std::optional<MailOAuth::Provider> serviceProvider = s.service().oauthProvider();
  if (s.usesProviderSignIn()) {
    // The general wording covers a provider sign-in for which no account is known.
    const QString who = s.providerAccount ? providerWord(*s.providerAccount) : QStringLiteral("a provider");
    credentials->addWidget(caption(tr("Signed in with %1 \u2014 there is no password to enter. The connection uses a "
                                      "token the archive renews itself.")
                                       .arg(who),
                                   host));
  } else if (serviceProvider) {
    credentials->addWidget(
        caption(tr("No password is entered here. %1 refuses one for IMAP whatever it is.").arg(providerWord(*serviceProvider)),
                host));
    QPushButton* manual = linkButton(tr("Enter a server and password myself\u2026"), host);
    manual->setObjectName(QStringLiteral("enterManually"));
    // The way back is the "useProvider" link in buildManualServer.
    connect(manual, &QPushButton::clicked, this, [this] { state_->switchToManual(); });
    credentials->addWidget(manual);
  }
  auto* labelRows = new QFormLayout();
  addAccountLabel(labelRows);
  credentials->addLayout(labelRows);
}

// Each field is filled from the state and writes back on every edit. That is how an entered host,
// port or password survives a rebuild, such as the one caused by switching TLS.
void SyncSheet::buildManualServer(QVBoxLayout* form) {
  SyncSheetState& s = *state_;
  QWidget* parent = form->parentWidget();
  QVBoxLayout* server = nullptr;
  form->addWidget(section(tr("Server"), parent, &server));
  auto* rows = new QFormLayout();
  auto* host = new QLineEdit(s.host);
  host->setObjectName(QStringLiteral("host"));
  host->setPlaceholderText(QStringLiteral("imap.example.com"));
  connect(host, &QLineEdit::textEdited, this, [this](const QString& text) { state_->hostEdited(text); });
  rows->addRow(tr("Host"), host);
  auto* portRow = new QHBoxLayout();
  auto* port = new QLineEdit(s.port);
  port->setObjectName(QStringLiteral("port"));
  port->setFixedWidth(90);
  connect(port, &QLineEdit::textEdited, this, [this](const QString& text) { state_->set(&SyncSheetState::port, text); });
  portRow->addWidget(port);
  auto* tls = new QCheckBox(tr("TLS"));
  tls->setObjectName(QStringLiteral("tls"));
  // Set before the signal is connected, because toggled also fires for changes made by code. The
  // other way round, building the form could act as if the user had pressed the switch. The other
  // check boxes follow the same order.
  tls->setChecked(s.useTLS);
  connect(tls, &QCheckBox::toggled, this, [this](bool on) { state_->tlsSwitched(on); });
  portRow->addWidget(tls);
  portRow->addStretch(1);
  rows->addRow(tr("Port"), portRow);
  server->addLayout(rows);
  if (!s.useTLS)
    server->addWidget(warningLabel("exclamationmark.triangle.fill",
                                   tr("Without TLS your password and mail travel in the clear. Use port 993 unless "
                                      "this is a local test server."),
                                   parent));

  QVBoxLayout* credentials = nullptr;
  form->addWidget(section(tr("Credentials"), parent, &credentials));
  // A service without a profile, or one that takes the ordinary password, gets no note. Of the
  // remaining kinds of access, app passwords have their own text and anything else is described as
  // needing a Bridge, so a new kind of access would need a branch here.
  if (const std::optional<MailProviderProfile> profile = s.service().profile();
      profile && profile->access != MailProviderProfile::Access::password) {
    QVBoxLayout* note = nullptr;
    QColor accent = palette().color(QPalette::Highlight);
    accent.setAlphaF(0.07);
    credentials->addWidget(tintedPanel(accent, 7, parent, &note));
    const QString name = qtext(profile->name);
    if (profile->access == MailProviderProfile::Access::appPassword) {
      note->addWidget(
          symbolCaption("key.horizontal", tr("%1 does not accept your account password here").arg(name), parent));
      note->addWidget(caption(tr("Create an app password for Vellumbox and enter that below. Your account password "
                                 "will be refused however correct it is."),
                              parent));
    } else {
      note->addWidget(
          symbolCaption("bolt.horizontal.circle", tr("%1 has no IMAP server to connect to").arg(name), parent));
      note->addWidget(caption(tr("Mail is encrypted on %1's own machines, so it is handed to other programs only "
                                 "through their Bridge \u2014 a program running on this computer, on a paid plan. "
                                 "Install and start it, then enter the server, port and password Bridge itself shows.")
                                  .arg(name),
                              parent));
    }
    // An entry without an @ is already the short form, so there would be no second form to
    // mention.
    if (profile->usernameIsLocalPart && s.username.contains(QLatin1Char('@')))
      note->addWidget(caption(tr("%1 also signs in with the part before the @. Vellumbox tries %2 as well, so either "
                                 "form works here.")
                                  .arg(name, qtext(profile->username(utf8(s.username)))),
                              parent));
    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(8);
    // Each button depends on its own link in the profile. When both exist they share the width
    // equally; with one, it takes the whole row.
    if (profile->helpURL) {
      auto* help = new QPushButton(tr("Open the Provider's Instructions\u2026"), parent);
      connect(help, &QPushButton::clicked, this, [this, url = qtext(*profile->helpURL)] { openLink(url); });
      buttons->addWidget(help, 1);
    }
    if (profile->credentialURL) {
      auto* create = new QPushButton(tr("Create an App Password\u2026"), parent);
      makeProminent(create);
      connect(create, &QPushButton::clicked, this, [this, url = qtext(*profile->credentialURL)] { openLink(url); });
      buttons->addWidget(create, 1);
    }
    note->addLayout(buttons);
  }
  auto* credentialRows = new QFormLayout();
  auto* password = new QLineEdit(s.password);
  password->setObjectName(QStringLiteral("password"));
  // done() finds the fields to clear by this echo mode, so a field that holds a password has to
  // keep it.
  password->setEchoMode(QLineEdit::Password);
  connect(password, &QLineEdit::textEdited, this, [this](const QString& text) { state_->passwordEdited(text); });
  credentialRows->addRow(tr("Password"), password);
  auto* remember = new QCheckBox(tr("Remember password in the login keyring"));
  remember->setObjectName(QStringLiteral("savePassword"));
  remember->setChecked(s.savePassword);
  connect(remember, &QCheckBox::toggled, this,
          [this](bool on) { state_->set(&SyncSheetState::savePassword, on); });
  credentialRows->addRow(QString(), remember);
  // Judged by the address and not by the chosen service. Without a client ID the browser sign-in
  // could not begin, so the link is not offered then.
  if (const std::optional<MailOAuth::Provider> provider = MailOAuth::provider(utf8(s.username));
      provider && SyncSheetState::isConfigured(*provider)) {
    QPushButton* back = linkButton(tr("Sign in with %1 instead\u2026").arg(providerWord(*provider)), parent);
    back->setObjectName(QStringLiteral("useProvider"));
    connect(back, &QPushButton::clicked, this, [this] { state_->switchToProvider(); });
    credentialRows->addRow(QString(), back);
  }
  addAccountLabel(credentialRows);
  credentials->addLayout(credentialRows);
}

void SyncSheet::addAccountLabel(QFormLayout* rows) {
  auto* label = new QLineEdit(state_->accountName);
  label->setObjectName(QStringLiteral("accountLabel"));
  // The suggestion is a placeholder and not a value: accountName stays empty until the user types
  // a label.
  label->setPlaceholderText(state_->suggestedAccountName());
  connect(label, &QLineEdit::textEdited, this,
          [this](const QString& text) { state_->set(&SyncSheetState::accountName, text); });
  rows->addRow(tr("Account label"), label);
}

// Builds the notice about a failed check, the choice of mailboxes and the date range. With a
// folder list from the connection test the mailboxes are ticked in a picker; without one they are
// named in two text fields.
void SyncSheet::buildMailboxStep(QVBoxLayout* form) {
  SyncSheetState& s = *state_;
  QWidget* parent = form->parentWidget();
  const std::optional<IMAPConnectionReport>& report = state_->accounts().connectionReport();
  if (s.checkFailed()) {
    auto* notice = new QHBoxLayout();
    notice->setContentsMargins(0, 4, 0, 4);
    notice->setSpacing(8);
    notice->addWidget(iconLabel("exclamationmark.triangle.fill", statuscolour::orange, parent), 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout();
    texts->setSpacing(3);
    QLabel* headline = styledLabel(tr("The sign-in did not work."), TextStyle::callout, false, parent, true);
    QFont medium = headline->font();
    medium.setWeight(QFont::Medium);
    headline->setFont(medium);
    headline->setObjectName(QStringLiteral("failedCheckNotice"));
    texts->addWidget(headline);
    texts->addWidget(caption(tr("The account can still be saved \u2014 for a server that is down, or an approval still "
                                "to come. Nothing will be collected until the sign-in works, and no mailboxes can be "
                                "listed until then. The connection can be corrected later in Accounts."),
                             parent));
    notice->addLayout(texts, 1);
    form->addLayout(notice);
  }

  QVBoxLayout* mailboxes = nullptr;
  form->addWidget(section(tr("Mailboxes"), parent, &mailboxes));
  if (report && !report->folders.empty()) {
    auto* picker = new MailboxPicker(report->folders, report->messageCounts, parent);
    // The ticks are set before the callback is attached, so filling the picker cannot write to the
    // state.
    picker->setSelected(s.selectedFolders);
    picker->onSelectionChanged = [this](const std::set<std::string>& ticked) {
      state_->set(&SyncSheetState::selectedFolders, ticked);
    };
    mailboxes->addWidget(picker);
    // Left empty here. refresh() calls refreshLiveTexts right after the rebuild, and that fills in
    // the text for the current ticks.
    scopeExplanation_ = caption(QString(), parent);
    scopeExplanation_->setObjectName(QStringLiteral("scopeExplanation"));
    mailboxes->addWidget(scopeExplanation_);
  } else {
    mailboxes->addWidget(caption(tr("Test the connection to pick mailboxes from a list."), parent));
    auto* rows = new QFormLayout();
    auto* only = new QLineEdit(s.folderFilter);
    only->setObjectName(QStringLiteral("folderFilter"));
    only->setPlaceholderText(tr("comma separated, blank for all"));
    connect(only, &QLineEdit::textEdited, this,
            [this](const QString& text) { state_->set(&SyncSheetState::folderFilter, text); });
    rows->addRow(tr("Only these mailboxes"), only);
    auto* skip = new QLineEdit(s.excludeFilter);
    skip->setObjectName(QStringLiteral("excludeFilter"));
    connect(skip, &QLineEdit::textEdited, this,
            [this](const QString& text) { state_->set(&SyncSheetState::excludeFilter, text); });
    rows->addRow(tr("Skip mailboxes containing"), skip);
    mailboxes->addLayout(rows);
  }

  QVBoxLayout* dates = nullptr;
  form->addWidget(section(tr("Date range"), parent, &dates));
  // Taken once, so both date fields get the same upper limit.
  const QDateTime now = QDateTime::currentDateTime();
  // Adds a switch and, while it is on, the date field that belongs to it. Pointers to members let
  // the same code serve the start and the end of the range. The signal handlers copy those
  // pointers, because they run long after this call has ended. Turning a switch changes the shape,
  // and the rebuild that follows adds or removes the date field.
  auto addBound = [&](const QString& switchTitle, const QString& pickerTitle, bool SyncSheetState::*enabled,
                      QDateTime SyncSheetState::*moment, const QString& name) {
    auto* toggle = new QCheckBox(switchTitle, parent);
    toggle->setObjectName(name + QStringLiteral("Enabled"));
    toggle->setChecked(s.*enabled);
    connect(toggle, &QCheckBox::toggled, this, [this, enabled](bool on) { state_->set(enabled, on); });
    dates->addWidget(toggle);
    if (!(s.*enabled)) return;
    auto* rows = new QFormLayout();
    auto* picker = new QDateEdit(parent);
    picker->setDateTime(s.*moment);
    picker->setObjectName(name);
    picker->setCalendarPopup(true);
    // A day after today cannot be picked; the limit is the moment at which the form was built.
    picker->setMaximumDateTime(now);
    connect(picker, &QDateEdit::dateTimeChanged, this,
            [this, moment](const QDateTime& value) { state_->set(moment, value); });
    rows->addRow(pickerTitle, picker);
    dates->addLayout(rows);
  };
  addBound(tr("Only messages sent after"), tr("After"), &SyncSheetState::sinceEnabled, &SyncSheetState::since,
           QStringLiteral("since"));
  addBound(tr("Only messages sent before"), tr("Before"), &SyncSheetState::beforeEnabled, &SyncSheetState::before,
           QStringLiteral("before"));
  // Created whatever the dates are, and shown or hidden by refreshLiveTexts. A change of date is
  // not part of the shape, so the date field in use is not replaced under the user's hands.
  dateWarning_ = warningLabel("exclamationmark.triangle",
                              tr("The start date is not before the end date, so nothing would match."), parent);
  dates->addWidget(dateWarning_);
  moveNote_ = caption(tr("A date range also switches off move detection: a sync that only sees part of a mailbox cannot "
                         "tell what has left it."),
                      parent);
  dates->addWidget(moveNote_);
}

// Updates what depends on values the shape leaves out: the ticked mailboxes and the dates. On the
// other steps the three pointers are null and nothing happens.
void SyncSheet::refreshLiveTexts() {
  const SyncSheetState& s = *state_;
  const std::optional<IMAPConnectionReport>& report = state_->accounts().connectionReport();
  if (scopeExplanation_ && report) {
    // The two texts differ in what happens to mailboxes made later: with every mailbox ticked they
    // are collected too, with a selection they are not.
    if (SyncSheetState::everythingIsTicked(s.selectedFolders, report->folders))
      scopeExplanation_->setText(tr("Every mailbox is collected, including Junk and Trash \u2014 a genuine message that "
                                    "landed in Junk is exactly the one an archive must not quietly skip. Mailboxes made "
                                    "later are collected too, for as long as all of them are ticked."));
    else
      scopeExplanation_->setText(tr("Only the ticked mailboxes are collected. A mailbox made later is not among them: "
                                    "tick all of them to have whatever the account gains from now on collected as well."));
  }
  if (dateWarning_) dateWarning_->setVisible(s.datesExcludeEverything());
  if (moveNote_) moveNote_->setVisible(s.sinceEnabled || s.beforeEnabled);
}

void SyncSheet::refreshStepStrip() {
  // StepMark has no Q_OBJECT macro, so it cannot be searched for by its own type. The search is
  // for QAbstractButton, and the cast relies on the names given in the constructor.
  for (Step step : SyncSheetState::allSteps)
    if (auto* mark = static_cast<StepMark*>(
            stepStrip_->findChild<QAbstractButton*>(QStringLiteral("step%1").arg(static_cast<int>(step)))))
      mark->present(state_->currentStep, state_->isReachable(step));
}

// Updates the panel and returns whether the report view was replaced, which tells refresh() to
// measure the sheet again. The button, the busy bar and the status line are brought up to date on
// every call.
bool SyncSheet::refreshConnectionPanel() {
  const SyncSheetState& s = *state_;
  // On the address step there is no server or sign-in to test yet, so the whole panel is hidden.
  panel_->setVisible(s.currentStep != Step::address);
  const bool testing = state_->accounts().isTestingConnection();
  const std::optional<IMAPConnectionReport>& report = state_->accounts().connectionReport();
  testButton_->setEnabled(s.canConnect() && !testing);
  testing_->setVisible(testing);
  // A running test takes precedence over an earlier report. With a report and no test running the
  // line is empty, because the report below speaks for itself.
  if (testing)
    testStatus_->setText(tr("Signing in to %1\u2026").arg(s.host));
  else if (!report)
    testStatus_->setText(tr("Checks the password and lists the mailboxes. Changes nothing."));
  else
    testStatus_->clear();
  reportScroll_->setVisible(report.has_value());
  // The view is left alone until connectionReportChanged lowers the flag. Building it on every
  // refresh would throw the user's scroll position in the report back to the top.
  if (reportShown_) return false;
  reportShown_ = true;
  if (report) {
    auto* view = new ConnectionReportView(*report, reportScroll_);
    // The view receives a copy of the function as it is now, so replacing openLink later affects
    // its links only from the next report on.
    view->openLink = openLink;
    view->onHelpRequested = [](const QString& article) { HelpWindow::open(article); };
    // The scroll area takes ownership of the view and deletes the one it held before.
    reportScroll_->setWidget(view);
  } else {
    // takeWidget() gives the ownership back, so the old view has to be deleted here. It returns
    // null when there was no view, and deleting null does nothing.
    delete reportScroll_->takeWidget();
  }
  return true;
}

}  // namespace vb
