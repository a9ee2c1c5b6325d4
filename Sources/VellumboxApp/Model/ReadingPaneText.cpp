/*
 * Turns one message's detail into the texts and small records the reading pane shows. The sender's
 * name, address and date come from the parsed header where it gives them and otherwise from the
 * stored row, so a message that could not be parsed still has something to show. The provenance
 * rows gather the stored-size and retention sentences with the mailbox history. Mailbox flags
 * first become badges, and each badge then becomes a label or a tooltip. The functions are
 * independent of one another's order and keep no state of their own; formatted counts and sizes
 * come from the shared formatter cache.
 */
#include "VellumboxApp/Model/ReadingPaneText.h"

#include <QString>
#include <QStringList>
#include <algorithm>
#include <chrono>
#include <map>

#include "MailCore/DateParser.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Support/DragFileNames.h"
#include "VellumboxApp/Support/Formatting.h"
#include "VellumboxApp/Support/Localisation.h"

namespace vb::readingpane {

namespace {

// The arguments fill the "%@" marks in order, so each call has to pass as many as its text holds.
std::string filled(const char* format, std::vector<std::string> arguments) {
  return localised(LocalizedMessage::withArguments(format, std::move(arguments)));
}

std::string bytes(std::int64_t value) { return FormatterCache::shared().bytes(value); }

// An empty list covers a message that was not parsed as well as a From header without addresses;
// both callers then fall back to the row.
std::vector<MailAddress> fromAddresses(const MessageDetail& detail) {
  if (!detail.parsed) return {};
  return AddressParser::parseList(detail.parsed->headers()["from"]);
}

std::string mailboxLine(const Catalog::Membership& membership) {
  return membership.account + " \u203A " + membership.folder;
}

// A date past what a calendar year can name (a damaged row) is shown as the nearest year
// that can.
int utcYear(Date date) {
  constexpr std::int64_t firstSecond = -62135596800;  // 0001-01-01T00:00:00Z
  constexpr std::int64_t lastSecond = 253402300799;   // 9999-12-31T23:59:59Z
  // Seconds that cannot be given as a whole number take the bound on their own side, judged by the
  // sign of the raw value.
  const std::int64_t whole =
      date.flooredSeconds().value_or(date.secondsSince1970 < 0 ? firstSecond : lastSecond);
  // Clamping comes before the calendar conversion, so 253402300800, one second past the last,
  // still counts as year 9999.
  const auto seconds = std::chrono::sys_seconds(std::chrono::seconds(std::clamp(whole, firstSecond, lastSecond)));
  // Flooring, not truncating, keeps times before 1970 in their own day: -1 second is 1969-12-31,
  // where rounding towards zero would name 1970.
  return static_cast<int>(std::chrono::year_month_day(std::chrono::floor<std::chrono::days>(seconds)).year());
}

}  // namespace

std::string senderName(const MessageDetail& detail) {
  const std::vector<MailAddress> from = fromAddresses(detail);
  if (!from.empty()) {
    // A display name that is present but empty counts as none, so the address is shown instead of
    // a blank.
    if (from.front().displayName && !from.front().displayName->empty()) return *from.front().displayName;
    return from.front().address;
  }
  return detail.row.displayFrom();
}

std::optional<std::string> senderAddress(const MessageDetail& detail) {
  const std::vector<MailAddress> from = fromAddresses(detail);
  // An empty address in the header does not hide the one in the row.
  if (!from.empty() && !from.front().address.empty()) return from.front().address;
  return detail.row.fromAddress;
}

std::optional<Date> shownDate(const MessageDetail& detail) {
  if (detail.parsed) {
    if (const std::optional<std::string> header = detail.parsed->headers()["date"])
      if (const std::optional<Date> date = MailDate::parse(*header)) return date;
  }
  // Reached without a parsed message, without a Date header, or when the header cannot be read as
  // a date. The row's date may be absent too.
  return detail.row.sentAt;
}

// A field that is not in the map gives a default Head, so a caller need not tell a missing header
// from an empty one.
AddressParser::Head recipients(const MessageDetail& detail, std::string_view field) {
  const auto found = detail.recipients.find(field);
  return found == detail.recipients.end() ? AddressParser::Head{} : found->second;
}

// Walks every line of every field even once a limit is reached, because the lines left out are
// counted exactly: a header of 1003 short lines shows 1000 and reports 3.
HeaderLines allHeaderLines(const ParsedMessage& parsed) {
  HeaderLines shown;
  std::size_t lines = 0;
  for (const HeaderField& field : parsed.headers().fields()) {
    const std::string_view value = field.rawValue;
    // A line break left inside a value (the parser joins folded lines) starts a line of its own.
    for (std::size_t start = 0;;) {
      const std::size_t end = value.find('\n', start);
      if (lines == allHeaderLinesShown || shown.text.size() >= allHeaderBytesShown) {
        ++shown.leftOut;
      } else {
        std::string_view piece =
            value.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        // Lines are split at the line feed alone, so a CRLF break leaves its carriage return at
        // the end of the piece.
        if (!piece.empty() && piece.back() == '\r') piece.remove_suffix(1);
        // Only the first piece of a field carries its name. The piece is shortened before it is
        // copied, so a value of many megabytes never becomes a string of that size here.
        const std::string line = (start == 0 ? field.name + ":" : std::string()) +
                                 std::string(piece.substr(0, std::min(piece.size(), allHeaderLineBytes)));
        // The room shrinks as the text fills up: with 65000 bytes already written, a line may take
        // 536 more instead of 4096.
        const std::size_t room =
            std::min(allHeaderLineBytes, allHeaderBytesShown - std::min(allHeaderBytesShown, shown.text.size()));
        if (lines > 0) shown.text += '\n';
        shown.text += line.size() > room ? cutToBytes(line, room) + "\u2026" : line;
        ++lines;
      }
      // The last piece has no line feed after it. An empty value also passes through once and
      // shows as its name and colon.
      if (end == std::string_view::npos) break;
      start = end + 1;
    }
  }
  return shown;
}

std::optional<FiledIn> filedIn(const MessageDetail& detail) {
  std::vector<const Catalog::Membership*> current;
  for (const Catalog::Membership& membership : detail.folders)
    if (membership.isCurrent()) current.push_back(&membership);
  // No label at all when every membership has ended; the code below relies on a first entry.
  if (current.empty()) return std::nullopt;
  FiledIn filed;
  // The last named piece of the path: "Archive/" is Archive; slashes alone stay whole.
  const std::string& first = current.front()->folder;
  // A view into the membership's own path, trimmed without copying: "Archive/2019/" becomes
  // "Archive/2019" and then "2019".
  std::string_view named = first;
  while (named.ends_with('/')) named.remove_suffix(1);
  if (named.empty()) named = first;
  else if (const std::size_t slash = named.rfind('/'); slash != std::string_view::npos) named.remove_prefix(slash + 1);
  filed.shown = named;
  // The number counts the mailboxes beyond the one named: three current ones give "2019 +2".
  if (current.size() >= 2) filed.shown += " +" + std::to_string(current.size() - 1);
  for (const Catalog::Membership* membership : current) {
    if (!filed.full.empty()) filed.full += '\n';
    filed.full += membership->folder;
  }
  return filed;
}

// With attachments the English text has the shape "30 KB of 90 KB original — 5 KB message, 25 KB
// in 2 attachments (10 KB shared with other messages)". Without a footprint, or with no attachment
// in it, only the first part appears, and its stored size comes from the row instead of the
// footprint.
std::string storedExplanation(const MessageDetail& detail) {
  const std::string original = bytes(detail.row.size);
  if (!detail.footprint || detail.footprint->attachmentCount < 1)
    return filled(VB_TRANSLATE("Vellumbox", "%@ of %@ original"), {bytes(detail.row.storedSize), original});
  const Catalog::StoredFootprint& footprint = *detail.footprint;
  std::string text = filled(VB_TRANSLATE("Vellumbox", "%@ of %@ original"), {bytes(footprint.total()), original});
  text += " \u2014 ";
  text += filled(VB_TRANSLATE("Vellumbox", "%@ message"), {bytes(footprint.record)});
  text += ", ";
  if (footprint.attachmentCount == 1)
    text += filled(VB_TRANSLATE("Vellumbox", "%@ in one attachment"), {bytes(footprint.attachments)});
  else
    text += filled(VB_TRANSLATE("Vellumbox", "%@ in %@ attachments"),
                   {bytes(footprint.attachments), FormatterCache::shared().count(footprint.attachmentCount)});
  // The note on sharing is left out when nothing is shared, so no zero is shown.
  if (footprint.sharedCount >= 1)
    text += " " + filled(VB_TRANSLATE("Vellumbox", "(%@ shared with other messages)"), {bytes(footprint.sharedBytes)});
  return text;
}

std::string remoteSummaryText(const RemoteContentSummary& summary) {
  std::vector<std::string> phrases;
  const std::int64_t images = summary.imageCount();
  const std::int64_t trackers = summary.trackerCount();
  // Whatever is neither image nor tracker: 7 references with 2 images and 1 tracker leave 4
  // others, which reads "2 remote images, one tracking pixel, 4 other references".
  const std::int64_t others = summary.count() - images - trackers;
  FormatterCache& format = FormatterCache::shared();
  if (images == 1) phrases.push_back(translated(VB_TRANSLATE("Vellumbox", "one remote image")));
  if (images > 1) phrases.push_back(filled(VB_TRANSLATE("Vellumbox", "%@ remote images"), {format.count(images)}));
  if (trackers == 1) phrases.push_back(translated(VB_TRANSLATE("Vellumbox", "one tracking pixel")));
  if (trackers > 1) phrases.push_back(filled(VB_TRANSLATE("Vellumbox", "%@ tracking pixels"), {format.count(trackers)}));
  if (others == 1) phrases.push_back(translated(VB_TRANSLATE("Vellumbox", "one other reference")));
  if (others > 1) phrases.push_back(filled(VB_TRANSLATE("Vellumbox", "%@ other references"), {format.count(others)}));
  // With nothing to list, the plain total stands in, so the sentence does not break off after its
  // colon.
  if (others < 1 && phrases.empty())
    phrases.push_back(filled(VB_TRANSLATE("Vellumbox", "%@ remote references"), {format.count(summary.count())}));
  std::string joined;
  for (const std::string& phrase : phrases) joined += (joined.empty() ? "" : ", ") + phrase;
  return filled(VB_TRANSLATE("Vellumbox", "Not loaded: %@"), {joined});
}

std::string retentionExplanation(const MessageDetail& detail, const RetentionPolicy* policy) {
  const MessageRow& row = detail.row;
  // The keep-until date is the one stored with the message. It is not worked out again here; the
  // policy only supplies the words that explain it.
  const std::string keepUntil = Format::retentionDate(row.expiresAt);
  // A null policy and a class the policy does not know both end up empty, so one check below
  // covers both, and past that check the policy pointer is known to be set.
  const std::optional<RetentionClass> retentionClass =
      policy ? policy->retentionClass(row.retentionClass) : std::nullopt;
  if (!retentionClass)
    return filled(VB_TRANSLATE("Vellumbox", "%@ \u2014 keep until %@"), {row.retentionClass, keepUntil});
  const std::int64_t count = policy->years(retentionClass);
  const std::string years = FormatterCache::shared().count(count);
  // The earlier of the two dates counts, so a sent date in the future cannot move the start: sent
  // 2031 and archived 2024 starts from 2024, sent 2019 and archived 2024 from 2019.
  const Date base = row.sentAt ? std::min(*row.sentAt, row.ingestedAt) : row.ingestedAt;
  const RetentionPolicy::PeriodStart start = policy->periodStart(base, retentionClass);
  std::string sentence;
  // Each basis needs its own sentence because each names a different start: a full date, a year
  // alone, or none. A basis added to the policy needs a case here, or the sentence stays empty.
  switch (start.basis) {
    case RetentionPolicy::PeriodBasis::financialYear:
      sentence = countedFill("%@ year from the end of the financial year on %@, so kept until %@",
                             VB_TRANSLATE_N("Vellumbox", "%@ years from the end of the financial year on %@, so kept until %@"),
                             count, {years, Format::retentionDate(start.date), keepUntil});
      break;
    case RetentionPolicy::PeriodBasis::calendarYear:
      sentence = countedFill("%@ year from the end of the calendar year %@, so kept until %@",
                             VB_TRANSLATE_N("Vellumbox", "%@ years from the end of the calendar year %@, so kept until %@"),
                             count, {years, std::to_string(utcYear(start.date)), keepUntil});
      break;
    case RetentionPolicy::PeriodBasis::messageDate:
      sentence = countedFill("%@ year, so kept until %@", VB_TRANSLATE_N("Vellumbox", "%@ years, so kept until %@"), count,
                             {years, keepUntil});
      break;
  }
  // The identifier as stored with the message, so it can be matched against the policy and the journal.
  return row.retentionClass + " \u2014 " + sentence;
}

// The first four rows are present for every message; the mailbox rows follow only when there is
// something to put in them.
std::vector<ProvenanceRow> provenanceRows(const MessageDetail& detail, const RetentionPolicy* policy) {
  std::vector<ProvenanceRow> rows;
  rows.push_back({translated(VB_TRANSLATE("Vellumbox", "SHA-256")), detail.row.sha256, true});
  rows.push_back({translated(VB_TRANSLATE("Vellumbox", "Stored")), storedExplanation(detail), false});
  rows.push_back({translated(VB_TRANSLATE("Vellumbox", "Archived")), Format::fullDate(detail.row.ingestedAt), false});
  rows.push_back({translated(VB_TRANSLATE("Vellumbox", "Retention")), retentionExplanation(detail, policy), false});
  std::string current;
  std::string past;
  // One pass sorts the memberships into current and ended ones, each list keeping the order of the
  // detail's folders.
  for (const Catalog::Membership& membership : detail.folders) {
    if (membership.isCurrent()) {
      current += (current.empty() ? "" : ", ") + mailboxLine(membership);
    } else {
      past += (past.empty() ? "" : ", ") +
              filled(VB_TRANSLATE("Vellumbox", "%@ until %@"), {mailboxLine(membership), Format::dateOnly(membership.removedAt)});
    }
  }
  if (!current.empty()) rows.push_back({translated(VB_TRANSLATE("Vellumbox", "Mailboxes")), current, false});
  if (!past.empty()) rows.push_back({translated(VB_TRANSLATE("Vellumbox", "Previously")), past, false});
  // Needs an ended membership as well as no current one: a message with no recorded mailbox at all
  // gets no note, since nothing says it ever left one.
  if (!past.empty() && current.empty())
    rows.push_back({translated(VB_TRANSLATE("Vellumbox", "Note")),
                    translated(VB_TRANSLATE("Vellumbox", "no longer in any mailbox on the server \u2014 kept here")), false});
  return rows;
}

// The conditions are tested independently, so several banners can stand together, such as a hold
// above a load error.
std::vector<Banner> banners(const MessageDetail& detail) {
  std::vector<Banner> shown;
  if (detail.onHold)
    shown.push_back({BannerKind::onHold, translated(VB_TRANSLATE(
                                             "Vellumbox",
                                             "Under an active legal hold \u2014 erasure and retention disposal are "
                                             "blocked"))});
  if (detail.row.erased)
    shown.push_back({BannerKind::erased,
                     translated(VB_TRANSLATE(
                         "Vellumbox", "This message was erased. Its content key has been destroyed; only metadata "
                                      "remains."))});
  if (detail.loadError) shown.push_back({BannerKind::loadError, *detail.loadError});
  // Takes a text already marked for translation and looks it up here. A count of zero adds
  // nothing; parts and addresses can each add a banner of the same kind.
  const auto unlisted = [&](const char* english, std::int64_t count) {
    if (count > 0)
      shown.push_back({BannerKind::partlyListed,
                       LocalizedMessage::fill(translated(english), {FormatterCache::shared().count(count)})});
  };
  unlisted(VB_TRANSLATE("Vellumbox", "Stored whole, but %@ of its parts are not listed: the message has more parts, "
                                     "or parts nested more deeply, than the archive lists of one message, so their "
                                     "attachments are not listed or searched."),
           detail.row.unlistedParts);
  unlisted(VB_TRANSLATE("Vellumbox", "Stored whole, but %@ of its addresses are not listed: the message has more than "
                                     "the archive lists of one message, so a search does not find them."),
           detail.row.unlistedAddresses);
  return shown;
}

std::vector<FlagBadge> flagBadges(const std::vector<Catalog::Membership>& memberships) {
  // Collects, for each flag, the folders whose current membership carries it, so a flag set in two
  // mailboxes becomes one badge naming both.
  std::map<MessageFlag, std::vector<std::string>> carriedIn;
  for (const Catalog::Membership& membership : memberships) {
    if (!membership.isCurrent()) continue;
    std::size_t start = 0;
    while (start < membership.flags.size()) {
      std::size_t end = membership.flags.find(' ', start);
      // The last word has no space after it; ending it at the string's length lets it be read like
      // the others, and the next start then lies past the end and stops the loop.
      if (end == std::string::npos) end = membership.flags.size();
      // Doubled or leading spaces give empty words, which are skipped, as are words that are no
      // known message flag.
      if (end > start)
        if (const auto flag = messageFlagFromIMAP(std::string_view(membership.flags).substr(start, end - start)))
          carriedIn[*flag].push_back(membership.folder);
      start = end + 1;
    }
  }
  std::vector<FlagBadge> badges;
  // This list, not the map's order, decides how the badges stand: flags "\Seen \Flagged" give
  // flagged first, then seen. A flag missing from it gets no badge.
  for (MessageFlag flag : {MessageFlag::flagged, MessageFlag::answered, MessageFlag::draft, MessageFlag::deleted,
                           MessageFlag::seen})
    if (const auto found = carriedIn.find(flag); found != carriedIn.end()) badges.push_back({flag, found->second});
  return badges;
}

std::string flagLabel(MessageFlag flag) {
  switch (flag) {
    case MessageFlag::flagged: return translated(VB_TRANSLATE("Vellumbox", "Flagged"));
    case MessageFlag::answered: return translated(VB_TRANSLATE("Vellumbox", "Answered"));
    case MessageFlag::draft: return translated(VB_TRANSLATE("Vellumbox", "Draft"));
    case MessageFlag::deleted: return translated(VB_TRANSLATE("Vellumbox", "Marked deleted"));
    case MessageFlag::seen: return translated(VB_TRANSLATE("Vellumbox", "Read"));
    case MessageFlag::recent: return translated(VB_TRANSLATE("Vellumbox", "Recent"));
  }
  // Reached only by a value outside the cases above.
  return {};
}

// Reads, for example, "Flagged in INBOX, Work", with the mailboxes in the order the badge holds
// them.
std::string flagTooltip(const FlagBadge& badge) {
  std::string mailboxes;
  for (const std::string& mailbox : badge.mailboxes) mailboxes += (mailboxes.empty() ? "" : ", ") + mailbox;
  return filled(VB_TRANSLATE("Vellumbox", "%@ in %@"), {flagLabel(badge.flag), mailboxes});
}

std::string initials(std::string_view name) {
  // Dropping empty parts means each word has a first character to take, even after doubled spaces.
  // "anna maria berg" gives "AM"; a name of spaces alone gives no words and ends as "?".
  const QStringList words = qtext(name).split(QLatin1Char(' '), Qt::SkipEmptyParts);
  QString letters;
  for (qsizetype index = 0; index < std::min<qsizetype>(2, words.size()); ++index) {
    const QString& word = words[index];
    // A letter outside the basic plane is two UTF-16 units.
    letters += word.left(word.front().isHighSurrogate() ? 2 : 1);
  }
  letters = letters.toUpper();
  return letters.isEmpty() ? std::string("?") : utf8(letters);
}

double fallbackHue(std::string_view name) {
  // FNV-1a: the same name keeps its colour from run to run.
  std::uint64_t hash = 14695981039346656037ULL;
  // Runs over the bytes as unsigned values, so letters outside ASCII hash alike whether plain char
  // is signed or not. Case counts: "Anna" and "anna" are hashed as different names.
  for (unsigned char c : name) {
    // The exclusive-or comes before the multiplication; swapping the two would give existing names
    // other colours.
    hash ^= c;
    hash *= 1099511628211ULL;
  }
  // The remainder is a whole degree from 0 to 359, so the result stays below 1; a remainder of 90
  // gives 0.25.
  return static_cast<double>(hash % 360) / 360.0;
}

std::optional<std::string> contactDomain(std::string_view address) {
  std::optional<std::string> last;
  std::size_t start = 0;
  // A start equal to the length is still allowed: it stands for the empty piece after a closing
  // "@", which is passed over.
  while (start <= address.size()) {
    std::size_t end = address.find('@', start);
    if (end == std::string_view::npos) end = address.size();
    if (end > start) last = std::string(address.substr(start, end - start));
    start = end + 1;
  }
  return last;
}

}  // namespace vb::readingpane
