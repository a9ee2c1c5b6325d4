/*
 * Turns what was typed into the compliance sheets into the records handed on, and back into text
 * for editing. Drafts copy their original on construction, the widgets change the draft's fields,
 * and result() or hold() builds a fresh value without touching the original. Comma-separated
 * fields pass through joinedList() on the way in and splitList() on the way out. The approval
 * tests share one trimming rule, so blanks alone never count as an approver or a reason.
 */
#include "VellumboxApp/Model/ComplianceDrafts.h"

#include <pwd.h>
#include <unistd.h>

#include <QCalendar>
#include <QDateTime>
#include <QUuid>
#include <array>
#include <charconv>
#include <cmath>

#include "ArchiveStore/Core/DisposalApproval.h"
#include "MailCore/LocalHostName.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Support/Formatting.h"
#include "VellumboxApp/Support/Localisation.h"

namespace vb {

namespace {

// The space separators include the no-break space. Line feeds are control characters and so not
// blank, which is why QString::trimmed() would not do here.
bool isBlank(QChar c) { return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space; }

}  // namespace

QString trimmedOfSpaces(const QString& text) {
  // For text of blanks alone `first` runs up to `last`, the second loop does not start, and the
  // result is empty.
  qsizetype first = 0;
  qsizetype last = text.size();
  while (first < last && isBlank(text[first])) ++first;
  while (last > first && isBlank(text[last - 1])) --last;
  return text.mid(first, last - first);
}

std::vector<std::string> splitList(const QString& text) {
  std::vector<std::string> entries;
  // Emptiness is tested twice: "Inbox, ,Sent," loses its last, empty piece in the split, but the
  // piece holding one blank is only found empty after trimming. The result is "Inbox" and "Sent".
  for (const QString& piece : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    const QString entry = trimmedOfSpaces(piece);
    if (!entry.isEmpty()) entries.push_back(utf8(entry));
  }
  return entries;
}

QString joinedList(const std::vector<std::string>& entries) {
  QStringList texts;
  for (const std::string& entry : entries) texts << qtext(entry);
  return texts.join(QStringLiteral(", "));
}

std::optional<QString> unlessEmpty(const QString& text) {
  if (text.isEmpty()) return std::nullopt;
  return text;
}

QString loginUserName() { return qtext(currentUserName()); }

QString fullUserName() {
  // The account's comment field holds several entries parted by commas, the full name first: "Full
  // Name,Room 5" gives "Full Name". The entry belongs to the C library and a later lookup may
  // overwrite it, so the text is copied at once.
  if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_gecos != nullptr) {
    const QString name = QString::fromLocal8Bit(entry->pw_gecos).section(QLatin1Char(','), 0, 0);
    if (!name.isEmpty()) return name;
  }
  return loginUserName();
}

QString confirmationWord() { return QLatin1String(DisposalApproval::requiredPhrase); }

// The review is tested first, as the count may only be read when there is one. The confirmation is
// compared case-sensitively after trimming.
bool ErasureDraft::canErase(const std::optional<ErasureReview>& review) const {
  return review && review->erasableCount >= 1 && !trimmedOfSpaces(approvedBy).isEmpty() &&
         !trimmedOfSpaces(reason).isEmpty() &&
         trimmedOfSpaces(confirmation) == QLatin1String(DisposalApproval::requiredPhrase);
}

bool DisposalDraft::complete() const {
  return !trimmedOfSpaces(approvedBy).isEmpty() && !trimmedOfSpaces(reason).isEmpty() &&
         trimmedOfSpaces(confirmation) == QLatin1String(DisposalApproval::requiredPhrase);
}

HoldDraft::HoldDraft(Date now) : to(now) {
  const QDateTime moment = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(now.secondsSince1970 * 1000));
  // Calendar years, not a fixed number of days: from 29 February 2024 this gives 28 February 2021.
  const QDateTime earlier = moment.addYears(-3);
  // If the earlier moment cannot be represented, the range starts and ends at `now`.
  from = earlier.isValid() ? Date::fromSecondsSince1970(static_cast<double>(earlier.toMSecsSinceEpoch()) / 1000) : now;
}

// Each call draws a new identifier, so calling this twice for one draft makes two different holds.
LegalHold HoldDraft::hold(Date now) const {
  LegalHold hold;
  hold.id = utf8(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
  hold.name = utf8(name);
  hold.reason = utf8(reason);
  hold.custodian = utf8(custodian);
  hold.createdAt = now;
  hold.criteria.participants = splitList(participants);
  hold.criteria.folders = splitList(folders);
  hold.criteria.searchTerms = splitList(terms);
  hold.criteria.pinnedMessageHashes = pinnedMessageHashes;
  // `from` and `to` are filled in from the start, so this flag alone decides whether the hold is
  // limited in time.
  if (useDateRange) {
    hold.criteria.dateFrom = from;
    hold.criteria.dateTo = to;
  }
  return hold;
}

ClassDraft::ClassDraft(const RetentionClass& original)
    : original(original),
      identifier(qtext(original.identifier)),
      label(qtext(original.label)),
      years(original.years),
      fromYearEnd(original.fromEndOfBusinessYear) {}

// Judged by the original, so the title does not change while an identifier is being typed.
QString ClassDraft::title() const {
  return qtext(translated(original.identifier.empty() ? VB_TRANSLATE("Vellumbox", "New Class")
                                                      : VB_TRANSLATE("Vellumbox", "Edit Class")));
}

QString ClassDraft::explanation() const {
  return qtext(translated(fromYearEnd ? VB_TRANSLATE("Vellumbox",
                                                     "Counted from the end of the year the message falls in: the "
                                                     "financial year under Swiss rules, the calendar year under German "
                                                     "ones. Where both apply, the later end counts.")
                                      : VB_TRANSLATE("Vellumbox", "The clock starts on the message's own date.")));
}

RetentionClass ClassDraft::result() const {
  return RetentionClass{utf8(trimmedOfSpaces(identifier)), utf8(label.isEmpty() ? identifier : label), years,
                        fromYearEnd};
}

RuleDraft::RuleDraft(const RetentionRule& original, const std::vector<RetentionClass>& classes)
    : original(original),
      rule(original),
      participants(joinedList(original.participants)),
      folders(joinedList(original.folders)),
      subjects(joinedList(original.subjectContains)) {
  // Preselects the first class for a rule that names none. Only the working copy changes; without
  // classes the identifier stays empty.
  if (rule.classIdentifier.empty() && !classes.empty()) rule.classIdentifier = classes.front().identifier;
}

QString RuleDraft::title() const {
  return qtext(translated(original.name.empty() ? VB_TRANSLATE("Vellumbox", "New Rule")
                                                : VB_TRANSLATE("Vellumbox", "Edit Rule")));
}

RetentionRule RuleDraft::result() const {
  // Starts from the working copy, so fields edited directly in `rule` are kept and just the three
  // lists are replaced.
  RetentionRule edited = rule;
  edited.participants = splitList(participants);
  edited.folders = splitList(folders);
  edited.subjectContains = splitList(subjects);
  return edited;
}

// The number of years goes in twice: once to choose singular or plural, once as formatted text.
QString RuleDraft::classRowText(const RetentionClass& retentionClass) {
  return countedFilledText("%@ — %@ year", VB_TRANSLATE_N("Vellumbox", "%@ — %@ years"), retentionClass.years,
                           {retentionClass.label, FormatterCache::shared().count(retentionClass.years)});
}

namespace gapTexts {

std::string countPhrase(const GapReport::UIDGap& gap) {
  const std::int64_t count = gap.count();
  return count == 1 ? std::string("message") : std::to_string(count) + " messages";
}

QString outgoingShare(const GapReport::DirectionSummary& direction) {
  // Added as floating-point numbers, so large counts cannot overflow. With 3 incoming and 1
  // outgoing the share is 1 / 4 * 100, shown as "25.0 %"; with no messages it is 0, which avoids
  // dividing by zero.
  const double total = static_cast<double>(direction.incoming) + static_cast<double>(direction.outgoing);
  const double share = total < 1 ? 0 : static_cast<double>(direction.outgoing) / total * 100;
  // Written without a locale, as the report's other figures are: always with a point.
  std::array<char, 400> text;
  // The largest double has 309 digits before the point, so 400 characters hold any finite value
  // with one decimal. to_chars writes no terminating zero, hence the length taken from `ptr`.
  const auto written = std::to_chars(text.data(), text.data() + text.size(), share, std::chars_format::fixed, 1);
  return QString::fromLatin1(text.data(), written.ptr - text.data()) + QStringLiteral(" %");
}

// 2.5 gives 3, where rounding halves to even would give 2.
long long rounded(double expectation) { return std::llround(expectation); }

}  // namespace gapTexts

}  // namespace vb
