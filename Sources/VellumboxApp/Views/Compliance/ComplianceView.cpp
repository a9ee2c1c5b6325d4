/*
 * Shows the compliance state of the open archive as one scrolling page under a fixed bar of tools.
 * The tools hand their work to the model and touch no part of the page; when a report, the archive
 * or the organisation's totals change, a signal leads to rebuild(), which makes a new page from
 * the current manifest and report and swaps it for the old one. The section builders keep no
 * pointer to what they make, so a value on the page changes only by another rebuild. The scroll
 * area outlives the pages, which lets the reading position carry over.
 */
#include "VellumboxApp/Views/Compliance/ComplianceView.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "VellumboxApp/Model/ComplianceModel.h"
#include "VellumboxApp/Model/ComplianceActions.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Support/Formatting.h"
#include "VellumboxApp/Views/Window/ActivityBanner.h"
#include "VellumboxApp/Views/Compliance/ComplianceParts.h"
#include "VellumboxApp/Views/Common/FlowLayout.h"
#include "VellumboxApp/Views/Sheets/SheetForms.h"
#include "VellumboxApp/Views/Window/SidebarSymbols.h"
#include "VellumboxApp/Model/OrganisationModel.h"

namespace vb {

namespace {

// Both views point at string literals in chip(), which last as long as the program. A Chip filled
// from a temporary string would be left pointing at freed text.
struct Chip {
  std::string_view text;
  std::string_view symbol;
};

// Maps a regime to its short name and symbol. The names are not passed through tr(), so a chip
// reads the same in whatever language the interface uses.
Chip chip(ComplianceRegime regime) {
  switch (regime) {
    case ComplianceRegime::swissGeBueV: return {"CH GeBüV", "building.columns"};
    case ComplianceRegime::germanGoBD: return {"DE GoBD", "doc.text.magnifyingglass"};
    case ComplianceRegime::euGDPR: return {"EU GDPR", "hand.raised"};
    case ComplianceRegime::secRule17a4: return {"SEC 17a-4", "chart.line.uptrend.xyaxis"};
  }
  // Reached for a value outside the four cases above: the chip is still drawn, with a seal and no
  // words. A regime added to the enum needs its own case or it ends up here.
  return {"", "seal"};
}

// A rounded panel washed with the text colour, as the check rows and the evidence sit on.
QWidget* card(QWidget* parent, double wash, int radius) {
  // The wash is the parent's text colour at low alpha, so it darkens a light theme and lightens a
  // dark one. HexArgb puts the alpha first: black text at 0.04 becomes #0a000000, since 0.04 of
  // 255 is about 10. The colour is computed once, when the card is made.
  auto* panel = new QWidget(parent);
  QColor colour = parent->palette().color(QPalette::WindowText);
  colour.setAlphaF(static_cast<float>(wash));
  panel->setAttribute(Qt::WA_StyledBackground);
  // The selector names the object, which keeps the background and the rounded corners off the
  // labels and buttons inside the card. It matches only while the object name set below is the
  // same word. The two-string arg() fills %1 and %2 together, and the radius then takes %3.
  panel->setStyleSheet(QStringLiteral("QWidget#%1 { background: %2; border-radius: %3px; }")
                           .arg(QStringLiteral("card"), colour.name(QColor::HexArgb))
                           .arg(radius));
  panel->setObjectName(QStringLiteral("card"));
  return panel;
}

// The 6 pixels above the text come on top of the column's own spacing, which sets a heading a
// little further from what precedes it than from the rows it introduces.
QLabel* sectionHeading(const QString& text, QWidget* parent) {
  QLabel* label = styledLabel(text, TextStyle::headline, false, parent);
  label->setContentsMargins(0, 6, 0, 0);
  return label;
}

}  // namespace

// Builds the parts that stay for the life of the view, the bar and the scroll area, and then draws
// the first page. `organisation` is needed only for its signal and is not stored; `model` is kept
// by reference and must outlive the view.
ComplianceView::ComplianceView(ComplianceModel& model, const OrganisationModel& organisation, QWidget* parent)
    : QWidget(parent), model_(model) {
  setObjectName(QStringLiteral("ComplianceView"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  // The tools wrap onto a second line where their words are long, instead of being cut.
  auto* tools = new QWidget(this);
  tools->setObjectName(QString::fromLatin1(ActivityBanner::screenToolsName));
  auto* bar = new FlowLayout(6, tools);
  bar->setContentsMargins(10, 6, 10, 6);
  // Makes one button and adds it to the bar. The object name is a fixed identifier apart from the
  // translated title, and an empty `help` leaves the tooltip unset. `act` is moved into the
  // connection, so the lambda lives as long as the connection does and may capture `this` but no
  // local of the constructor.
  const auto tool = [&](const char* name, const QString& title, std::string_view symbol, const QString& help,
                        std::function<void()> act) {
    auto* button = new QToolButton(this);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(title);
    button->setIcon(sidebarSymbol(symbol, style()));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(true);
    if (!help.isEmpty()) button->setToolTip(help);
    connect(button, &QToolButton::clicked, this, std::move(act));
    bar->addWidget(button);
  };
  // Verify and Deep Verify share one model call and differ in its flag alone: true asks for the
  // pass that the second button's tooltip describes. What they find reaches the page through
  // reportChanged and not through a return value.
  tool("verify", tr("Verify"), "checkmark.shield", QString(), [this] { model_.runVerification(false); });
  tool("deepVerify", tr("Deep Verify"), "shield.lefthalf.filled", tr("Re-read and re-hash every message"),
       [this] { model_.runVerification(true); });
  tool("sealNow", tr("Seal Now"), "seal", QString(), [this] { model_.sealNow(); });
  tool("policy", tr("Policy"), "slider.horizontal.3", QString(), [this] { model_.window().setSheet(AppSheet::policy); });
  column->addWidget(tools);
  column->addWidget(divider(this));
  scroller_ = new QScrollArea(this);
  scroller_->setFrameShape(QFrame::NoFrame);
  // The page is resized to the viewport's width, which is what makes its labels wrap; with the
  // horizontal bar switched off, anything that cannot shrink to that width would be cut at the
  // edge.
  scroller_->setWidgetResizable(true);
  scroller_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  column->addWidget(scroller_, 1);
  // Three sources feed the page: the report, the archive whose manifest the headline reads, and
  // the totals. rebuild() uses scroller_, so these connections and the first call come after the
  // scroll area exists.
  connect(&model_, &ComplianceModel::reportChanged, this, &ComplianceView::rebuild);
  connect(&model_.window(), &WindowContext::archiveChanged, this, &ComplianceView::rebuild);
  connect(&organisation, &OrganisationModel::statsChanged, this, &ComplianceView::rebuild);
  rebuild();
}

// Assembles the new page completely while the old one is still on show, then exchanges them. The
// headline appears with or without a report; the verdict, checks and evidence need one, and a
// placeholder stands in for all three without it.
void ComplianceView::rebuild() {
  auto* content = new QWidget(scroller_);
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(20, 20, 20, 20);
  column->setSpacing(12);
  column->addWidget(headline(content));
  if (const std::optional<ComplianceReport>& report = model_.report()) {
    column->addWidget(verdict(*report, content));
    column->addWidget(checks(*report, content));
    column->addWidget(evidence(*report, content));
  } else {
    auto* empty = new QWidget(content);
    empty->setObjectName(QStringLiteral("noReport"));
    auto* lines = new QVBoxLayout(empty);
    lines->setContentsMargins(0, 40, 0, 0);
    lines->addWidget(symbolLabel("checkmark.shield", tintColour(AuditTint::secondary, empty), 40, empty), 0,
                     Qt::AlignHCenter);
    QLabel* title = styledLabel(tr("No report yet"), TextStyle::title3, false, empty);
    title->setAlignment(Qt::AlignHCenter);
    lines->addWidget(title);
    QLabel* hint = styledLabel(tr("Run a verification to produce one."), TextStyle::callout, true, empty);
    hint->setAlignment(Qt::AlignHCenter);
    lines->addWidget(hint);
    column->addWidget(empty);
  }
  // Takes up the spare height when the page is shorter than the viewport, so that the sections
  // stay together at the top and are not spread out.
  column->addStretch(1);
  // The position has to be read before the old page is taken out, because the bar's range follows
  // the page. The first time there is no page and the view starts at 0. setValue() limits the
  // number to the new range: a position of 400 on a page that now scrolls only to 250 ends at 250.
  const int scrolled = scroller_->widget() ? scroller_->verticalScrollBar()->value() : 0;
  delete scroller_->takeWidget();
  scroller_->setWidget(content);
  scroller_->verticalScrollBar()->setValue(scrolled);
}

// Title, regime chips and policy facts. These come from the manifest and not from the report, so
// they show the policy as it stands now, even beside a report generated earlier.
QWidget* ComplianceView::headline(QWidget* parent) {
  auto* head = new QWidget(parent);
  auto* column = new QVBoxLayout(head);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  QLabel* title = styledLabel(tr("Compliance"), TextStyle::title, false, head);
  title->setFont(styledFont(font(), TextStyle::title, QFont::DemiBold));
  column->addWidget(title);
  const std::optional<ArchiveManifest> manifest = model_.window().manifest();
  // With no manifest the title stands alone; everything below reads the policy.
  if (!manifest) return head;
  const RetentionPolicy& policy = manifest->policy;
  // Copied into a vector to be sorted by raw value, which gives the chips a fixed order from one
  // rebuild to the next, whatever order the policy's own container yields.
  std::vector<ComplianceRegime> regimes(policy.regimes.begin(), policy.regimes.end());
  std::sort(regimes.begin(), regimes.end(),
            [](ComplianceRegime a, ComplianceRegime b) { return rawValue(a) < rawValue(b); });
  auto* chips = new QWidget(head);
  chips->setObjectName(QStringLiteral("regimes"));
  auto* flow = new FlowLayout(8, chips);
  flow->setContentsMargins(0, 0, 0, 0);
  const QColor accent = palette().color(QPalette::Highlight);
  QColor wash = accent;
  wash.setAlphaF(0.12f);
  for (ComplianceRegime regime : regimes) {
    const Chip shown = chip(regime);
    auto* capsule = new QWidget(chips);
    capsule->setObjectName(QStringLiteral("regime"));
    capsule->setAttribute(Qt::WA_StyledBackground);
    // The 8 is the layout's top and bottom margin of 4 each, and half the total as the radius
    // makes the ends round. A caption font 14 pixels high gives 14 + 8 = 22 and a radius of 11.
    // Change the margins and this sum together.
    const int height = QFontMetrics(styledFont(font(), TextStyle::caption)).height() + 8;
    capsule->setStyleSheet(QStringLiteral("QWidget#regime { background: %1; border-radius: %2px; }")
                               .arg(wash.name(QColor::HexArgb))
                               .arg(height / 2));
    auto* line = new QHBoxLayout(capsule);
    line->setContentsMargins(9, 4, 10, 4);
    line->setSpacing(5);
    line->addWidget(symbolLabel(shown.symbol, accent, 12, capsule));
    QLabel* text = styledLabel(qtext(shown.text), TextStyle::caption, false, capsule);
    text->setObjectName(QStringLiteral("regimeName"));
    line->addWidget(text);
    flow->addWidget(capsule);
  }
  column->addWidget(chips);
  const QStringList facts{
      tr("Minimum retention %1 years").arg(policy.minimumYears()),
      policy.wormEnforcement ? tr("write protection on") : tr("write protection off"),
      policy.cryptoShreddingEnabled ? tr("erasure possible by crypto-shredding") : tr("erasure not configured")};
  QLabel* line = styledLabel(facts.join(QStringLiteral(" · ")), TextStyle::caption, true, head, true);
  line->setObjectName(QStringLiteral("policyFacts"));
  column->addWidget(line);
  return head;
}

// Boils the report down to one colour, symbol and sentence, followed by the storage figures.
// Failures are counted from the checks themselves, while the outstanding number is the length of
// the report's own list.
QWidget* ComplianceView::verdict(const ComplianceReport& report, QWidget* parent) {
  const auto failed = static_cast<std::int64_t>(
      std::count_if(report.checks().begin(), report.checks().end(),
                    [](const ComplianceReport::Check& check) { return check.outcome() == ComplianceReport::Check::Outcome::failed; }));
  const auto outstanding = static_cast<std::int64_t>(report.outstanding().size());
  QColor colour = statuscolour::green;
  std::string_view symbol = "checkmark.seal.fill";
  QString title = tr("Everything checked is satisfied");
  // A failure outranks anything outstanding: with 2 failed and 3 outstanding the panel is red and
  // says "2 checks failed", and the 3 are not mentioned here. Green needs both counts at zero. The
  // singular has its own sentence because the other one carries a number.
  if (failed >= 1) {
    colour = statuscolour::red;
    symbol = "exclamationmark.triangle.fill";
    title = failed == 1 ? tr("One check failed") : tr("%1 checks failed").arg(failed);
  } else if (outstanding >= 1) {
    colour = statuscolour::orange;
    symbol = "checkmark.seal";
    title = outstanding == 1 ? tr("Technically sound · one requirement outstanding")
                             : tr("Technically sound · %1 requirements outstanding").arg(outstanding);
  }
  QWidget* panel = card(parent, 0.06, 12);
  auto* column = new QVBoxLayout(panel);
  column->setContentsMargins(14, 14, 14, 14);
  column->setSpacing(12);
  auto* top = new QHBoxLayout();
  top->setSpacing(12);
  top->addWidget(symbolLabel(symbol, colour, 34, panel), 0, Qt::AlignTop);
  auto* texts = new QVBoxLayout();
  texts->setSpacing(3);
  QLabel* heading = styledLabel(title, TextStyle::headline, false, panel, true);
  heading->setObjectName(QStringLiteral("verdictTitle"));
  texts->addWidget(heading);
  // Shown only together with the orange title. Beside a failure this line would suggest that what
  // is left is merely organisational.
  if (failed == 0 && outstanding >= 1)
    texts->addWidget(styledLabel(tr("The outstanding items are organisational. No program can satisfy them, and this "
                                    "one does not claim to."),
                                 TextStyle::caption, true, panel, true));
  texts->addWidget(styledLabel(tr("Generated %1").arg(qtext(Format::fullDate(report.generatedAt()))),
                               TextStyle::caption, true, panel));
  top->addLayout(texts, 1);
  column->addLayout(top);
  auto* figures = new QHBoxLayout();
  figures->setSpacing(28);
  // Stacks a number over its caption and adds the pair to the row. The object name goes on the
  // number, since the caption is translated text and can differ for the same figure.
  const auto figure = [&](const QString& value, const QString& caption, const char* name) {
    auto* pair = new QVBoxLayout();
    pair->setSpacing(1);
    QLabel* number = styledLabel(value, TextStyle::title3, false, panel);
    number->setObjectName(QString::fromLatin1(name));
    pair->addWidget(number);
    pair->addWidget(styledLabel(caption, TextStyle::caption2, true, panel));
    figures->addLayout(pair);
  };
  figure(qtext(FormatterCache::shared().count(report.messageCount())), tr("messages"), "messageCount");
  // An archive with no original bytes has no ratio, and the dash avoids dividing by zero.
  // Otherwise the cast makes the division a floating one: 300 bytes stored for 1200 original give
  // 25, where whole-number division would give 0.
  if (report.originalBytes() < 1)
    figure(QStringLiteral("\u2014"), tr("nothing stored yet"), "storageRatio");
  else
    figure(qtext(Format::percent(static_cast<double>(report.storedBytes()) / report.originalBytes() * 100)),
           tr("of original size"), "storageRatio");
  figures->addStretch(1);
  column->addLayout(figures);
  return panel;
}

// One card for each check, in the report's order: outcome symbol, name with its authority, detail,
// and then whatever helps to settle it. The language is fetched once, so the texts chosen by it
// agree within a page.
QWidget* ComplianceView::checks(const ComplianceReport& report, QWidget* parent) {
  auto* list = new QWidget(parent);
  list->setObjectName(QStringLiteral("checks"));
  auto* column = new QVBoxLayout(list);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);
  column->addWidget(sectionHeading(tr("Checks"), list));
  const ReportLanguage language = WindowContext::interfaceReportLanguage();
  using Outcome = ComplianceReport::Check::Outcome;
  for (const ComplianceReport::Check& check : report.checks()) {
    QWidget* row = card(list, 0.04, 8);
    // Carries the check's name as the report holds it, before translation, so a row can be
    // identified in any interface language.
    row->setProperty("check", qtext(check.name()));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(10, 8, 10, 8);
    line->setSpacing(10);
    const Outcome outcome = check.outcome();
    // Passed and failed are tested by name and any other outcome falls to the orange hourglass, so
    // a new outcome would look like one still waiting until it gets its own branch. The symbol and
    // colour chains must keep the same order of tests.
    line->addWidget(symbolLabel(outcome == Outcome::passed   ? "checkmark.circle.fill"
                                : outcome == Outcome::failed ? "xmark.octagon.fill"
                                                             : "hourglass.circle.fill",
                                outcome == Outcome::passed   ? statuscolour::green
                                : outcome == Outcome::failed ? statuscolour::red
                                                             : statuscolour::orange,
                                16, row),
                    0, Qt::AlignTop);
    auto* texts = new QVBoxLayout();
    texts->setSpacing(3);
    auto* nameLine = new QHBoxLayout();
    QLabel* name = styledLabel(qtext(ComplianceReport::Check::localisedName(check.name(), language)),
                               TextStyle::callout, false, row, true);
    name->setObjectName(QStringLiteral("checkName"));
    name->setFont(styledFont(font(), TextStyle::callout, QFont::Medium));
    nameLine->addWidget(name, 1);
    if (check.authority()) {
      QLabel* badge = styledLabel(qtext(*check.authority()), TextStyle::caption2, true, row);
      badge->setObjectName(QStringLiteral("authority"));
      QColor wash = palette().color(QPalette::WindowText);
      wash.setAlphaF(0.07f);
      badge->setStyleSheet(QStringLiteral("QLabel { background: %1; border-radius: 7px; padding: 1px 7px; }")
                               .arg(wash.name(QColor::HexArgb)));
      nameLine->addWidget(badge, 0, Qt::AlignTop);
    }
    texts->addLayout(nameLine);
    // A finding can be worded in the interface language; a check without one falls back to the
    // detail text stored with it, which is shown as it is.
    QLabel* detail = styledLabel(qtext(check.finding() ? check.finding()->text(language) : check.detail()),
                                 TextStyle::caption, true, row, true);
    detail->setObjectName(QStringLiteral("checkDetail"));
    texts->addWidget(detail);
    // The button needs two things: a check that has not passed and an action known for it. The
    // connection keeps its own copy of `perform`, because `action` and the loop's `check` are gone
    // by the time of a click.
    if (outcome != Outcome::passed)
      if (std::optional<ComplianceAction> action = complianceactions::actionFor(check)) {
        auto* button = new QPushButton(action->title, row);
        button->setObjectName(QStringLiteral("remedyButton"));
        connect(button, &QPushButton::clicked, this,
                [this, perform = action->perform] { perform(model_); });
        texts->addWidget(button, 0, Qt::AlignLeft);
      }
    // Independent of the button above: the remedy appears for any check that carries one, whatever
    // its outcome. It is plain, selectable, monospaced text, so it can be copied exactly and no
    // character in it is taken for markup.
    if (check.remedy()) {
      auto* remedy = new QLabel(qtext(ComplianceReport::Check::localisedRemedy(check.name(), *check.remedy(), language)), row);
      remedy->setObjectName(QStringLiteral("remedy"));
      remedy->setTextFormat(Qt::PlainText);
      remedy->setWordWrap(true);
      remedy->setTextInteractionFlags(Qt::TextSelectableByMouse);
      QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
      mono.setPointSizeF(styledFont(font(), TextStyle::caption).pointSizeF());
      remedy->setFont(mono);
      QColor ink = palette().color(QPalette::WindowText);
      ink.setAlphaF(0.75f);
      colourText(remedy, ink);
      texts->addWidget(remedy);
    }
    line->addLayout(texts, 1);
    column->addWidget(row);
  }
  return list;
}

QWidget* ComplianceView::evidence(const ComplianceReport& report, QWidget* parent) {
  auto* box = new QWidget(parent);
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);
  column->addWidget(sectionHeading(tr("Evidence"), box));
  QWidget* panel = card(box, 0.04, 8);
  auto* grid = new QGridLayout(panel);
  grid->setContentsMargins(12, 10, 12, 10);
  grid->setHorizontalSpacing(14);
  grid->setVerticalSpacing(6);
  grid->setColumnStretch(1, 1);
  // Adds a caption and its value as one grid line. `mono` decides more than the font: it selects a
  // read-only line edit over a wrapping label, and lets the value fill its column, as the edit
  // needs width to show a long digest while a label is aligned to the left.
  const auto row = [&](const QString& label, const QString& value, bool mono, const char* name) {
    QLabel* caption = styledLabel(label, TextStyle::caption, true, panel);
    caption->setFont(styledFont(font(), TextStyle::caption, QFont::DemiBold));
    QFont valueFont = mono ? QFontDatabase::systemFont(QFontDatabase::FixedFont) : font();
    valueFont.setPointSizeF(styledFont(font(), TextStyle::caption).pointSizeF());
    QWidget* shown = nullptr;
    if (mono) {
      // A digest has no place to break: it scrolls within its line and copies whole.
      auto* digest = new QLineEdit(value, panel);
      digest->setReadOnly(true);
      digest->setFrame(false);
      digest->setCursorPosition(0);
      digest->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
      shown = digest;
    } else {
      auto* text = new QLabel(value, panel);
      text->setTextFormat(Qt::PlainText);
      text->setWordWrap(true);
      shown = text;
    }
    shown->setObjectName(QString::fromLatin1(name));
    shown->setFont(valueFont);
    // A new grid already counts one row, so the first pair goes into row 1 and row 0 stays empty.
    // Later calls continue from there, and a skipped optional row leaves no gap.
    const int at = grid->rowCount();
    grid->addWidget(caption, at, 0, Qt::AlignLeft | Qt::AlignTop);
    grid->addWidget(shown, at, 1, mono ? Qt::AlignTop : Qt::AlignLeft | Qt::AlignTop);
  };
  row(tr("Chain head"), qtext(report.chainHead()), true, "chainHead");
  // The seal and the signing key are optional, and their lines are left out when absent. The holds
  // and the expiring count are shown even at zero, since none is an answer too.
  if (const std::optional<ChainSeal>& seal = report.latestSeal())
    row(tr("Latest seal"),
        tr("#%1 · %2 · %3 entries · %4")
            .arg(seal->sealNumber)
            .arg(qtext(Format::fullDate(seal->createdAt)))
            .arg(seal->entryCount)
            .arg(qtext(seal->algorithm)),
        false, "latestSeal");
  if (report.publicKeyFingerprint()) row(tr("Signing key"), qtext(*report.publicKeyFingerprint()), true, "signingKey");
  row(tr("Active holds"), QString::number(report.activeHolds().size()), false, "activeHolds");
  row(tr("Expiring ≤ 90 days"), qtext(FormatterCache::shared().count(report.expiringWithin90Days())), false,
      "expiring");
  column->addWidget(panel);
  column->addWidget(styledLabel(tr("An export carries this report, the full audit journal and every seal, so an "
                                   "examiner can verify the archive without this app."),
                                TextStyle::caption, true, box, true));
  return box;
}

}  // namespace vb
