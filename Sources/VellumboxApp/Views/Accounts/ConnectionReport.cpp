/*
 * Shows the result of one connection test as a panel: the outcome and its reasons, then for a
 * successful test the facts and a folding mailbox list, and the warnings at the end. The
 * constructor builds it all once and copies the texts it needs out of the report, so the panel
 * does not depend on the report afterwards and another result needs another view. Which parts
 * appear follows from which optional fields of the report are filled. The button handlers read
 * openLink and onHelpRequested at the moment of the click, so a callback set after construction
 * still takes effect.
 */
#include "VellumboxApp/Views/Accounts/ConnectionReport.h"

#include <QCollator>
#include <QDesktopServices>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Support/Formatting.h"
#include "VellumboxApp/Support/Localisation.h"
#include "VellumboxApp/Views/Compliance/ComplianceParts.h"
#include "VellumboxApp/Views/Sheets/SheetForms.h"
#include "VellumboxApp/Views/Window/SidebarSymbols.h"

namespace vb {

namespace {

const QColor successColour(0x2E, 0x9D, 0x4A);
const QColor failureColour(0xD7, 0x26, 0x1E);
const QColor warningColour(0xC2, 0x6A, 0x00);

// IMAP treats the name INBOX without regard to case, so "Inbox" counts as well. The whole path is
// compared, so a mailbox below it such as "INBOX/Work" does not.
bool isInbox(const IMAPFolder& folder) { return qtext(folder.path).toUpper() == QLatin1String("INBOX"); }

// The outcome's symbol: a green disc with a check mark, or a red octagon with a cross.
QPixmap outcomeSymbol(bool succeeded, qreal scale) {
  // The drawing is laid out in an 18-point square, while the pixmap holds 18 times the scale in
  // pixels, 36 by 36 at scale 2. Setting the ratio before the painter opens lets all coordinates
  // below stay in points and keeps the symbol sharp on dense screens.
  const int size = 18;
  QPixmap picture(QSize(size, size) * scale);
  picture.setDevicePixelRatio(scale);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(succeeded ? successColour : failureColour);
  const QRectF box(1, 1, size - 2, size - 2);
  if (succeeded) {
    painter.drawEllipse(box);
  } else {
    QPolygonF octagon;
    for (int corner = 0; corner < 8; ++corner) {
      // Starting at 22.5 degrees puts flat edges at the top, bottom and sides; starting at 0 would
      // stand the shape on a corner. With centre (9, 9) and radius 8, corner 0 lands at about
      // (16.4, 12.1), and corners 1 and 2 share y at about 16.4, which is the bottom edge.
      const double angle = (22.5 + 45.0 * corner) * std::numbers::pi / 180.0;
      octagon << box.center() + QPointF(std::cos(angle), std::sin(angle)) * (box.width() / 2);
    }
    painter.drawPolygon(octagon);
  }
  painter.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  if (succeeded) {
    painter.drawPolyline(QPolygonF({QPointF(5.5, 9.5), QPointF(8, 12), QPointF(12.5, 6.5)}));
  } else {
    painter.drawLine(QPointF(6.5, 6.5), QPointF(11.5, 11.5));
    painter.drawLine(QPointF(11.5, 6.5), QPointF(6.5, 11.5));
  }
  return picture;
}

// Hands back the label it was given, as named does, so both can be wrapped around styledLabel in a
// single expression.
QLabel* selectable(QLabel* label) {
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return label;
}

QLabel* named(QLabel* label, const char* name) {
  label->setObjectName(QString::fromLatin1(name));
  return label;
}

}  // namespace

// Puts the inbox first and sorts the rest as people read names: numeric mode places "Archive 2"
// before "Archive 10", where a plain text comparison would do the reverse. It works on a copy and
// leaves the report's own order alone.
std::vector<IMAPFolder> ConnectionReportView::orderedFolders(const std::vector<IMAPFolder>& folders) {
  // The C locale compares code units and ignores numeric mode: sort as English then.
  QLocale locale;
  if (locale.language() == QLocale::C) locale = QLocale(QLocale::English);
  QCollator collator(locale);
  collator.setNumericMode(true);
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  std::vector<IMAPFolder> ordered = folders;
  // Paths that compare as equal, such as "Work" and "work", keep the order the report gave them.
  std::stable_sort(ordered.begin(), ordered.end(), [&](const IMAPFolder& a, const IMAPFolder& b) {
    // Decides only when exactly one of the two is the inbox. Two inbox spellings fall through to
    // the collator, so neither is put before the other by this rule and the ordering stays
    // consistent, as the sort requires.
    if (isInbox(a) != isInbox(b)) return isInbox(a);
    return collator.compare(qtext(a.path), qtext(b.path)) < 0;
  });
  return ordered;
}

ConnectionReportView::ConnectionReportView(const IMAPConnectionReport& report, QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("ConnectionReportView"));
  // The selector names this one object. A bare rule would pass on to the child widgets and give
  // the labels the background and rounded corners too, so the object name above and the selector
  // have to match.
  setStyleSheet(QStringLiteral("#ConnectionReportView { background: palette(alternate-base); border-radius: 8px; }"));
  // The link buttons call openLink without testing it, so it must hold something callable from the
  // start. onHelpRequested may stay empty: its button then does nothing.
  openLink = [](const QString& url) { QDesktopServices::openUrl(QUrl(url)); };
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(10, 10, 10, 10);
  column->setSpacing(8);

  // The outcome, how far the test got and what went wrong.
  auto* outcome = new QHBoxLayout;
  outcome->setSpacing(8);
  auto* symbol = named(new QLabel(this), "outcomeSymbol");
  symbol->setPixmap(outcomeSymbol(report.succeeded, devicePixelRatioF()));
  // The picture carries no text, so the outcome is given to screen readers in words.
  symbol->setAccessibleName(report.succeeded ? tr("Signed in successfully") : tr("Could not sign in"));
  outcome->addWidget(symbol, 0, Qt::AlignTop);
  auto* lines = new QVBoxLayout;
  lines->setSpacing(3);
  const std::optional<IMAPDiagnostic>& diagnostic = report.diagnostic;
  // Success decides the title even when a diagnostic is present; the diagnostic's details are
  // still listed further down, since that block does not ask about success. A failure without a
  // diagnostic falls back to the general sentence.
  const QString title = report.succeeded ? tr("Signed in successfully")
                        : diagnostic     ? qtext(localised(diagnostic->summaryMessage))
                                         : tr("Could not sign in");
  QLabel* titleLabel = selectable(named(styledLabel(title, TextStyle::callout, false, this, true), "title"));
  titleLabel->setFont(styledFont(font(), TextStyle::callout, QFont::Medium));
  lines->addWidget(titleLabel);

  // Only a failed test lists its stages, to show how far it got. With TLS in use, a server that
  // was reached but a TLS step that was not completed gives a check mark for the first stage and
  // open circles for the other two.
  if (!report.succeeded) {
    auto* stages = new QWidget(this);
    stages->setObjectName(QStringLiteral("stages"));
    auto* row = new QHBoxLayout(stages);
    row->setContentsMargins(0, 1, 0, 0);
    row->setSpacing(10);
    const auto stage = [&](const QString& label, bool reached) {
      auto* mark = styledLabel((reached ? QStringLiteral("\u2714 ") : QStringLiteral("\u25CB ")) + label,
                               TextStyle::caption2, !reached, stages);
      mark->setObjectName(QStringLiteral("stage"));
      mark->setProperty("reached", reached);
      mark->setTextFormat(reached ? Qt::RichText : Qt::PlainText);
      // Replaces the plain text set above so that the check mark alone is green. This text is read
      // as HTML, hence the label is escaped; a stage not reached stays plain text and needs no
      // escaping.
      if (reached) mark->setText(QStringLiteral("<span style=\"color:%1\">\u2714</span> %2")
                                     .arg(successColour.name(), label.toHtmlEscaped()));
      row->addWidget(mark);
    };
    stage(tr("Reached server"), report.reachedServer);
    // An unencrypted connection has no TLS step, so the stage is left out rather than shown as not
    // reached.
    if (report.usesTLS) stage(tr("TLS"), report.completedTLS);
    stage(tr("Signed in"), report.authenticated);
    row->addStretch(1);
    lines->addWidget(stages);
  }

  // A diagnostic takes precedence: the report's own failure text is shown only when there is none.
  if (diagnostic) {
    // A missing detail and one with an empty format are treated alike, so no blank line is left
    // under the title.
    if (diagnostic->detailMessage && !diagnostic->detailMessage->format().empty())
      lines->addWidget(selectable(named(
          styledLabel(qtext(localised(*diagnostic->detailMessage)), TextStyle::caption, true, this, true), "detail")));
    for (const LocalizedMessage& hint : diagnostic->hintMessages) {
      auto* line = new QHBoxLayout;
      line->setSpacing(5);
      line->addWidget(styledLabel(QStringLiteral("\u21B3"), TextStyle::caption2, true, this), 0, Qt::AlignTop);
      line->addWidget(named(styledLabel(qtext(localised(hint)), TextStyle::caption, false, this, true), "hint"), 1);
      lines->addLayout(line);
    }
    // The row is made only when it will hold at least one button; an empty one would still add its
    // margin and spacing.
    if (diagnostic->helpArticle || diagnostic->helpURL || diagnostic->settingsURL) {
      auto* buttons = new QHBoxLayout;
      buttons->setContentsMargins(0, 3, 0, 0);
      buttons->setSpacing(8);
      // Adds to the row at once, so the order of the calls below is the order on screen. It
      // captures local variables by reference and may be used only while the constructor runs.
      const auto button = [&](const QString& label, const char* name) {
        auto* pressed = new QPushButton(label, this);
        pressed->setObjectName(QString::fromLatin1(name));
        pressed->setFont(styledFont(font(), TextStyle::caption));
        // The buttons share the row, each at least as wide as its title.
        pressed->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
        buttons->addWidget(pressed);
        return pressed;
      };
      // The handlers keep their own copy of the article or address, because a click comes long
      // after the constructor has returned and the report may be gone by then.
      if (diagnostic->helpArticle)
        connect(button(tr("What this means…"), "whatThisMeans"), &QPushButton::clicked, this,
                [this, article = qtext(*diagnostic->helpArticle)] {
                  if (onHelpRequested) onHelpRequested(article);
                });
      if (diagnostic->helpURL)
        connect(button(tr("Open the Provider's Instructions…"), "providerInstructions"), &QPushButton::clicked, this,
                [this, url = qtext(*diagnostic->helpURL)] { openLink(url); });
      if (diagnostic->settingsURL) {
        QPushButton* setting = button(tr("Open the Setting…"), "openSetting");
        makeProminent(setting);
        connect(setting, &QPushButton::clicked, this, [this, url = qtext(*diagnostic->settingsURL)] { openLink(url); });
      }
      lines->addLayout(buttons);
    }
    if (!diagnostic->underlying.empty()) {
      QLabel* raw = styledLabel(tr("Raw error: %1").arg(qtext(diagnostic->underlying)), TextStyle::caption2, true, this, true);
      raw->setForegroundRole(QPalette::PlaceholderText);
      lines->addWidget(selectable(named(raw, "rawError")));
    }
  } else if (report.failure) {
    lines->addWidget(
        selectable(named(styledLabel(qtext(*report.failure), TextStyle::caption, true, this, true), "failure")));
  }
  outcome->addLayout(lines, 1);
  column->addLayout(outcome);

  if (report.succeeded) {
    FormatterCache& formatter = FormatterCache::shared();
    auto* facts = new QGridLayout;
    facts->setHorizontalSpacing(12);
    facts->setVerticalSpacing(3);
    // Each fact takes the row after those already in the grid, so a fact that is left out below
    // leaves no gap.
    const auto fact = [&](const QString& label, const QString& value, const char* name) {
      const int row = facts->rowCount();
      QLabel* left = styledLabel(label, TextStyle::caption, true, this);
      left->setFont(styledFont(font(), TextStyle::caption, QFont::DemiBold));
      facts->addWidget(left, row, 0, Qt::AlignRight | Qt::AlignTop);
      facts->addWidget(selectable(named(styledLabel(value, TextStyle::caption, false, this, true), name)), row, 1);
    };
    fact(tr("Server"),
         tr("%1:%2 · %3").arg(qtext(report.host), QString::number(report.port),
                              report.usesTLS ? tr("TLS") : tr("no encryption")),
         "serverValue");
    fact(tr("Access"),
         tr("%1 — EXAMINE and BODY.PEEK only, nothing is marked as read")
             .arg(report.accessMode == IMAPAccessMode::readOnly ? tr("read-only") : tr("read-write")),
         "accessValue");
    fact(tr("Mailboxes"), QString::number(report.folders.size()), "mailboxesValue");
    // The test is for a known number, not for a positive one: a total of 0 is still shown, an
    // unknown total drops the row.
    if (report.totalMessages)
      fact(tr("Messages"), tr("about %1 to archive").arg(qtext(formatter.count(*report.totalMessages))), "messagesValue");
    // With both numbers known the line reads like "12 messages, 3 unread". Without the unread
    // number countedText chooses between singular and plural, so 1 gives "1 message". An unread
    // number without a message count is not shown.
    if (report.inboxMessages)
      fact(QStringLiteral("INBOX"),
           report.inboxUnseen ? tr("%1 messages, %2 unread")
                                    .arg(qtext(formatter.count(*report.inboxMessages)), qtext(formatter.count(*report.inboxUnseen)))
                              : countedText("%1 message", VB_TRANSLATE_N("Vellumbox", "%1 messages"),
                                            *report.inboxMessages),
           "inboxValue");
    // Gives spare width to the values, so that long ones have room before they wrap, while the
    // labels keep their natural width.
    facts->setColumnStretch(1, 1);
    column->addLayout(facts);

    // With no mailboxes there is nothing to unfold, so the button is left out too; the fact above
    // still says 0.
    if (!report.folders.empty()) {
      auto* disclosure = new QToolButton(this);
      disclosure->setObjectName(QStringLiteral("showMailboxes"));
      disclosure->setText(tr("Show mailboxes"));
      disclosure->setFont(styledFont(font(), TextStyle::caption));
      disclosure->setCheckable(true);
      disclosure->setAutoRaise(true);
      disclosure->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
      disclosure->setArrowType(Qt::RightArrow);
      column->addWidget(disclosure);
      auto* list = new QWidget(this);
      list->setObjectName(QStringLiteral("mailboxList"));
      auto* rows = new QVBoxLayout(list);
      rows->setContentsMargins(2, 4, 0, 0);
      rows->setSpacing(2);
      // Sorted before the list is cut, so the entries dropped are the last in reading order and
      // not the last ones reported.
      const std::vector<IMAPFolder> ordered = orderedFolders(report.folders);
      // At most listedFolders rows are made, which bounds the number of widgets for a large
      // account. Three mailboxes beyond that limit give the closing line "… and 3 more".
      for (std::size_t index = 0; index < std::min(ordered.size(), listedFolders); ++index) {
        const IMAPFolder& folder = ordered[index];
        auto* row = new QHBoxLayout;
        row->setSpacing(5);
        auto* icon = new QLabel(list);
        icon->setPixmap(sidebarSymbol(isInbox(folder) ? "tray" : "folder", style()).pixmap(12, 12));
        icon->setFixedWidth(12);
        row->addWidget(icon);
        auto* path = new ElidedLabel(list);
        path->setObjectName(QStringLiteral("mailboxPath"));
        path->setFont(styledFont(font(), TextStyle::caption2));
        path->setFullText(qtext(folder.path));
        row->addWidget(path, 1);
        // A mailbox without a special use gets no label, and its path has the whole width.
        if (const std::optional<std::string> use = folder.specialUse())
          row->addWidget(named(styledLabel(qtext(*use), TextStyle::caption2, true, list), "specialUse"));
        rows->addLayout(row);
      }
      if (ordered.size() > listedFolders)
        rows->addWidget(named(styledLabel(tr("… and %1 more").arg(ordered.size() - listedFolders), TextStyle::caption2,
                                          true, list),
                              "moreMailboxes"));
      // The button starts unchecked and sends no toggled signal for that, so the hidden list and
      // the right arrow are set by hand to match. Later toggles only show or hide rows that
      // already exist.
      list->setVisible(false);
      column->addWidget(list);
      connect(disclosure, &QToolButton::toggled, this, [disclosure, list](bool shown) {
        disclosure->setArrowType(shown ? Qt::DownArrow : Qt::RightArrow);
        list->setVisible(shown);
      });
    }
  }

  // Warnings stand outside both branches, so they appear after a failed test as well as a
  // successful one, in the report's order.
  for (const std::string& warning : report.warnings)
    column->addWidget(ledBySymbol("exclamationmark.triangle",
                                  named(styledLabel(qtext(warning), TextStyle::caption, false, this, true), "warning"),
                                  warningColour, 12, this));
  // Height to spare goes below the report, not between its lines.
  column->addStretch(1);
}

}  // namespace vb
