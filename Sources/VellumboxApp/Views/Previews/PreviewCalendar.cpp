/*
 * Turns a parsed calendar into a scrollable page of plain-text labels: a banner for the message's
 * method, a card per event, then the counts and the writer. makeCalendarPreview lays out the page
 * and hands each event to eventCard, which stacks titled rows built by the small helpers above it.
 * Cards are made in batches from a shared copy of the events, and the scroll bar's signals ask for
 * the next batch. Wording taken from the calendar goes through text(), which fixes the label to
 * plain text, so markup in an event is shown as typed.
 */
#include "VellumboxApp/Views/Previews/PreviewCalendar.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <map>
#include <memory>
#include <string_view>

#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Support/Formatting.h"
#include "VellumboxApp/Views/Compliance/ComplianceParts.h"

namespace vb {

namespace {

// Gives these free functions a tr() with the context "Vellumbox", since none of them belongs to a
// QObject class.
struct Texts {
  Q_DECLARE_TR_FUNCTIONS(Vellumbox)
};

// An event of thousands of people shows this many and counts the rest: one row per person
// would keep the window busy for minutes.
constexpr std::size_t shownAttendees = 100;
constexpr std::size_t shownEvents = calendarPreviewCardLimit;
// Cards made at a time.
constexpr std::size_t eventsAtOnce = 4;

const QColor blue(0x0a, 0x64, 0xd8), red(0xd0, 0x2c, 0x2c), green(0x2a, 0x9a, 0x45), orange(0xe0, 0x7a, 0x10),
    purple(0x8e, 0x44, 0xad), grey(0x80, 0x80, 0x80);

// The format is set explicitly because a QLabel otherwise guesses, and a summary such as
// "<b>Lunch</b>" would be drawn as rich text. Word wrap is on by default here; a caller that needs
// a single line turns it off again.
QLabel* text(const QString& value, QWidget* parent, double pointSize, bool selectable = false) {
  auto* label = new QLabel(value, parent);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  QFont font = label->font();
  font.setPointSizeF(pointSize);
  label->setFont(font);
  if (selectable) label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return label;
}

// Takes the remainder, not the total: callers subtract what they have shown and call this only
// when something is left over.
QString andMore(std::size_t count) {
  return Texts::tr("… and %1 more").arg(qtext(FormatterCache::shared().count(static_cast<std::int64_t>(count))));
}

// A style sheet, not the palette: the card's own style sheet reaches every label inside it.
void colour(QWidget* widget, const QColor& colour) {
  // This replaces any style sheet the widget already had, so a label that needs more than a colour
  // sets a complete sheet of its own instead.
  widget->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name()));
}

// The value is upper-cased first, so "accepted" and "ACCEPTED" both give green. A missing status
// or one not listed here gives grey.
QColor statusColour(const std::optional<std::string>& status) {
  const QString value = qtext(status.value_or("")).toUpper();
  if (value == QLatin1String("ACCEPTED")) return green;
  if (value == QLatin1String("DECLINED")) return red;
  if (value == QLatin1String("TENTATIVE")) return orange;
  if (value == QLatin1String("DELEGATED")) return purple;
  return grey;
}

// The lookup needs the exact upper-case key. A method that is not in the table still gets a
// banner, with the grey calendar symbol and whatever calendarMethodText says for it.
QWidget* methodBanner(const std::string& method, QWidget* parent) {
  struct Look {
    QColor tint;
    const char* symbol;
  };
  static const std::map<std::string, Look> looks{{"REQUEST", {blue, "calendar.badge.plus"}},
                                                 {"CANCEL", {red, "calendar.badge.minus"}},
                                                 {"REPLY", {green, "arrowshape.turn.up.left"}},
                                                 {"COUNTER", {orange, "arrow.triangle.swap"}},
                                                 {"PUBLISH", {grey, "calendar"}}};
  const auto known = looks.find(method);
  const Look look = known != looks.end() ? known->second : Look{grey, "calendar"};
  auto* capsule = new QWidget(parent);
  capsule->setObjectName(QStringLiteral("methodCapsule"));
  capsule->setAttribute(Qt::WA_StyledBackground);
  // The object-name selector keeps the background off the labels inside the capsule. The alpha of
  // 31 is on the 0 to 255 scale, so the tint is about 12 percent opaque.
  capsule->setStyleSheet(QStringLiteral("QWidget#methodCapsule { background: rgba(%1, %2, %3, 31); border-radius: 11px; }")
                             .arg(look.tint.red())
                             .arg(look.tint.green())
                             .arg(look.tint.blue()));
  auto* row = new QHBoxLayout(capsule);
  row->setContentsMargins(10, 6, 10, 6);
  row->setSpacing(5);
  row->addWidget(symbolLabel(look.symbol, look.tint, 12, capsule));
  auto* banner = text(calendarMethodText(method), capsule, QLabel().font().pointSizeF() * 0.95);
  banner->setObjectName(QStringLiteral("methodBanner"));
  banner->setWordWrap(false);
  banner->setStyleSheet(QStringLiteral("QLabel { color: %1; font-weight: 500; }").arg(look.tint.name()));
  row->addWidget(banner);
  // Maximum keeps the capsule at the width of its one unwrapped line; otherwise the page's
  // vertical layout would stretch it across the whole page.
  capsule->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
  return capsule;
}

// One line per person: dot, name, address, role, reply. The dot and the reply text share one tint,
// so the reply can be read from either.
QWidget* personRow(const ICalendar::Person& person, QWidget* parent) {
  auto* row = new QWidget(parent);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(6);
  const QColor tint = statusColour(person.participationStatus);
  auto* dot = new QLabel(QStringLiteral("●"), row);
  colour(dot, tint);
  layout->addWidget(dot);
  // An empty name counts as no name. In the next line the condition groups as (named || address) ?
  // … : …, so "(unknown)" appears only when both are missing.
  const bool named = person.name && !person.name->empty();
  layout->addWidget(text(named || person.address ? qtext(person.display()) : Texts::tr("(unknown)"), row, 12));
  // The address is added only when it tells more than the name: a person whose name is simply the
  // address again gets it once.
  if (named && person.address && *person.address != *person.name) {
    auto* address = text(qtext(*person.address), row, 11, true);
    colour(address, grey);
    layout->addWidget(address);
  }
  if (const auto role = calendarRoleText(person)) {
    auto* badge = text(*role, row, 10);
    badge->setStyleSheet(QStringLiteral("QLabel { color: gray; background: rgba(128,128,128,40); border-radius: 7px; "
                                        "padding: 1px 5px; }"));
    layout->addWidget(badge);
  }
  if (const auto status = calendarStatusText(person)) {
    auto* label = text(*status, row, 10);
    colour(label, tint);
    layout->addWidget(label);
  }
  layout->addStretch();
  return row;
}

// A row with its symbol beside a title above its content.
void labelled(QVBoxLayout* card, const QString& title, std::string_view symbol, QWidget* content) {
  // Heading and symbol become siblings of the content, so callers create the content under the
  // card before calling this.
  QWidget* parent = content->parentWidget();
  auto* heading = text(title.toUpper(), parent, 10);
  QFont font = heading->font();
  font.setWeight(QFont::DemiBold);
  heading->setFont(font);
  colour(heading, grey);
  auto* row = new QHBoxLayout;
  row->setSpacing(8);
  QLabel* shown = symbolLabel(symbol, grey, 12, parent);
  // A fixed width lines the rows up whatever the symbol's own width: every heading begins 16 + 8 =
  // 24 pixels in from the card's margin.
  shown->setFixedWidth(16);
  row->addWidget(shown, 0, Qt::AlignTop);
  auto* column = new QVBoxLayout;
  column->setSpacing(2);
  column->addWidget(heading);
  column->addWidget(content);
  row->addLayout(column, 1);
  card->addLayout(row);
}

// Hands back two things: the widget as the result and its layout through the reference,
// overwriting the caller's pointer, so rows can be added at once.
QWidget* column(QWidget* parent, QVBoxLayout*& layout) {
  auto* widget = new QWidget(parent);
  layout = new QVBoxLayout(widget);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(4);
  return widget;
}

// Builds the card from top to bottom. Optional fields add a row only when present, so the barest
// event still has a title, the "When" row, a rule and the footer block.
QWidget* eventCard(const ICalendar::Event& event, QWidget* parent) {
  auto* card = new QFrame(parent);
  card->setObjectName(QStringLiteral("eventCard"));
  // The selector names this one frame because QLabel is itself a QFrame: a plain QFrame rule would
  // draw the border around each label in the card too.
  card->setStyleSheet(QStringLiteral("QFrame#eventCard { background: palette(alternate-base); border-radius: 10px; "
                                     "border: 1px solid rgba(128,128,128,90); }"));
  auto* layout = new QVBoxLayout(card);
  layout->setContentsMargins(16, 16, 16, 16);
  layout->setSpacing(14);

  const QString summary = event.summary ? qtext(*event.summary) : Texts::tr("(untitled event)");
  auto* title = text(summary, card, QLabel().font().pointSizeF() * 1.3, true);
  title->setObjectName(QStringLiteral("eventTitle"));
  QFont font = title->font();
  font.setWeight(QFont::DemiBold);
  title->setFont(font);
  layout->addWidget(title);
  if (const auto said = calendarEventStatusText(event)) {
    auto* status = text(*said, card, 10);
    status->setObjectName(QStringLiteral("eventStatus"));
    QFont medium = status->font();
    medium.setWeight(QFont::Medium);
    status->setFont(medium);
    // Dereferencing event.status relies on calendarEventStatusText returning text only for an
    // event that has a status.
    colour(status, *event.status == "CANCELLED" ? red : orange);
    layout->addWidget(status);
  }

  QVBoxLayout* when = nullptr;
  QWidget* whenBlock = column(card, when);
  when->addWidget(text(calendarWhenText(event), whenBlock, 12, true));
  if (const auto duration = calendarDurationText(event)) {
    auto* line = text(*duration, whenBlock, 10);
    colour(line, grey);
    when->addWidget(line);
  }
  if (event.start && event.startTimeZone) {
    auto* zone = text(Texts::tr("Time zone %1").arg(qtext(*event.startTimeZone)), whenBlock, 9);
    colour(zone, grey);
    when->addWidget(zone);
  }
  labelled(layout, Texts::tr("When"), "clock", whenBlock);
  if (event.location && !event.location->empty())
    labelled(layout, Texts::tr("Where"), "mappin.and.ellipse", text(qtext(*event.location), card, 12, true));
  if (event.recurrenceRule)
    labelled(layout, Texts::tr("Repeats"), "repeat", text(calendarRecurrenceText(*event.recurrenceRule), card, 12));
  if (event.organizer) labelled(layout, Texts::tr("Organiser"), "person.crop.circle", personRow(*event.organizer, card));
  if (!event.attendees.empty()) {
    QVBoxLayout* people = nullptr;
    QWidget* list = column(card, people);
    int accepted = 0, tentative = 0, declined = 0;
    // The loop runs over the whole list although rows stop at shownAttendees, so the tally covers
    // everyone. With 150 attendees there are 100 rows, "… and 50 more", and a tally of all 150.
    for (std::size_t index = 0; index < event.attendees.size(); ++index) {
      const ICalendar::Person& person = event.attendees[index];
      if (index < shownAttendees) people->addWidget(personRow(person, list));
      const QString status = qtext(person.participationStatus.value_or("")).toUpper();
      accepted += status == QLatin1String("ACCEPTED");
      tentative += status == QLatin1String("TENTATIVE");
      declined += status == QLatin1String("DECLINED");
    }
    if (event.attendees.size() > shownAttendees) {
      auto* more = text(andMore(event.attendees.size() - shownAttendees), list, 11);
      colour(more, grey);
      people->addWidget(more);
    }
    // When nobody has accepted, declined or said maybe, the tally is left out altogether.
    if (accepted + tentative + declined > 0) {
      // The remainder, so it also takes in missing, delegated and unrecognised statuses. Ten
      // attendees with 4 accepted, 1 tentative and 2 declined leave 3.
      const auto noReply = static_cast<int>(event.attendees.size()) - accepted - tentative - declined;
      auto* tally = text(Texts::tr("%1 accepted · %2 tentative · %3 declined · %4 no reply")
                             .arg(accepted)
                             .arg(tentative)
                             .arg(declined)
                             .arg(noReply),
                         list, 9);
      tally->setObjectName(QStringLiteral("attendeeTally"));
      colour(tally, grey);
      people->addWidget(tally);
    }
    labelled(layout, Texts::tr("Attendees (%1)").arg(event.attendees.size()), "person.2", list);
  }
  if (!event.alarms.empty()) {
    QStringList lines;
    for (const ICalendar::Alarm& alarm : event.alarms) lines << calendarAlarmText(alarm);
    labelled(layout, Texts::tr("Reminder"), "bell", text(lines.join(QLatin1Char('\n')), card, 12));
  }
  // A description made only of spaces, tabs and line breaks is treated as absent; otherwise the
  // card would show a rule with nothing below it.
  if (event.description && event.description->find_first_not_of(" \t\r\n") != std::string::npos) {
    auto* rule = new QFrame(card);
    rule->setFrameShape(QFrame::HLine);
    layout->addWidget(rule);
    layout->addWidget(text(qtext(*event.description), card, 12, true));
  }
  if (event.url && !event.url->empty()) {
    // The address is text to select and copy; it is not made clickable.
    auto* link = text(qtext(*event.url), card, 11, true);
    link->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    labelled(layout, Texts::tr("Link"), "link", link);
  }

  QStringList footer;
  // Sequence 0 means the event was never revised, so numbering starts to show at "Revision 1".
  if (event.sequence && *event.sequence >= 1) footer << Texts::tr("Revision %1").arg(*event.sequence);
  if (event.timeStamp) footer << Texts::tr("Sent %1").arg(qtext(Format::fullDate(event.timeStamp)));
  if (event.transparency && *event.transparency == "TRANSPARENT") footer << Texts::tr("Shown as free");
  auto* rule = new QFrame(card);
  rule->setFrameShape(QFrame::HLine);
  layout->addWidget(rule);
  QVBoxLayout* foot = nullptr;
  QWidget* footBlock = column(card, foot);
  foot->setSpacing(2);
  if (!footer.isEmpty()) {
    auto* line = text(footer.join(QStringLiteral("    ")), footBlock, 9);
    line->setObjectName(QStringLiteral("eventFooter"));
    colour(line, grey);
    foot->addWidget(line);
  }
  if (event.uid) {
    auto* uid = text(qtext(*event.uid), footBlock, 9, true);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // The system's fixed font comes with a size of its own and replaces the one text() set, so the
    // small size is set again.
    mono.setPointSize(9);
    uid->setFont(mono);
    colour(uid, grey);
    foot->addWidget(uid);
  }
  layout->addWidget(footBlock);
  return card;
}

}  // namespace

// The scroll area belongs to `parent` and the page to the scroll area. `calendar` need not outlive
// the call, as the later batches read from a copy.
QWidget* makeCalendarPreview(const ICalendar& calendar, QWidget* parent) {
  auto* scroll = new QScrollArea(parent);
  scroll->setObjectName(QStringLiteral("ICSPreviewView"));
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto* page = new QWidget(scroll);
  page->setBackgroundRole(QPalette::Base);
  page->setAutoFillBackground(true);
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(20, 20, 20, 20);
  layout->setSpacing(18);
  if (calendar.method) layout->addWidget(methodBanner(*calendar.method, page));
  // The cards are made a few at a time, as the page is scrolled towards its end: a calendar of
  // many events shows its first ones at once.
  auto* cards = new QVBoxLayout;
  cards->setSpacing(layout->spacing());
  layout->addLayout(cards);
  // A copy cut to shownEvents, shared by the lambdas below, which run on scrolling long after this
  // function has returned. The min() keeps the end iterator inside a shorter list.
  auto events = std::make_shared<std::vector<ICalendar::Event>>(
      calendar.events.begin(), calendar.events.begin() + static_cast<std::ptrdiff_t>(std::min(calendar.events.size(), shownEvents)));
  // The number of widgets in `cards` is also the index of the next event: with 4 cards made, the
  // next call makes events 4 to 7. Nothing but event cards may go into that layout, or events
  // would be skipped.
  const auto addCards = [page, cards, events] {
    const auto made = static_cast<std::size_t>(cards->count());
    for (std::size_t index = made; index < events->size() && index < made + eventsAtOnce; ++index)
      cards->addWidget(eventCard((*events)[index], page));
  };
  addCards();
  QScrollBar* bar = scroll->verticalScrollBar();
  // "Near" means within one page of the bottom: with a maximum of 3000 and a page step of 600, the
  // next batch is made from 2400 on.
  const auto nearTheEnd = [bar, cards, events, addCards] {
    if (static_cast<std::size_t>(cards->count()) < events->size() && bar->value() >= bar->maximum() - bar->pageStep())
      addCards();
  };
  // `page` is the context object, so both connections end with it and the lambdas never run on a
  // destroyed layout.
  QObject::connect(bar, &QScrollBar::valueChanged, page, nearTheEnd);
  // New cards lengthen the page and change the range, which runs the check again. This also fills
  // a tall window: while the content does not reach a page past the view, batches follow without
  // any scrolling.
  QObject::connect(bar, &QScrollBar::rangeChanged, page, nearTheEnd);
  if (calendar.events.size() > shownEvents) {
    auto* more = text(andMore(calendar.events.size() - shownEvents), page, QLabel().font().pointSizeF());
    more->setObjectName(QStringLiteral("moreEvents"));
    colour(more, grey);
    layout->addWidget(more);
  }
  if (calendar.events.empty()) {
    auto* none = text(Texts::tr("This calendar file contains no events."), page, QLabel().font().pointSizeF());
    colour(none, grey);
    layout->addWidget(none);
  }
  if (calendar.productID) {
    auto* writer = text(Texts::tr("Written by %1").arg(qtext(*calendar.productID)), page, 8);
    colour(writer, grey);
    layout->addWidget(writer);
  }
  // Takes up the spare height, so a short calendar stays at the top instead of being spread over
  // the view.
  layout->addStretch();
  // Done after the page has its layout, as QScrollArea::setWidget requires; it also takes
  // ownership of the page.
  scroll->setWidget(page);
  return scroll;
}

}  // namespace vb
