#include "ArchiveStore/Search/HoldCoverage.h"

#include <cmath>
#include <set>

#include "ArchiveStore/Catalog/Catalog.h"
#include "ArchiveStore/Core/ArchiveError.h"
#include "ArchiveStore/Search/FilterCompiler.h"
#include "ArchiveStore/Search/SearchQueryParser.h"
#include "Foundation/ISO8601.h"
#include "Foundation/Unicode.h"

namespace vb::holdcoverage {

namespace {

constexpr double secondsPerDay = 86400;

// The UTC calendar day of `at` as "yyyy-MM-dd" and its first instant, when the filter's
// own date reading gives that instant back; nothing for a time no such text can express.
struct Day {
  std::string text;
  Date start;
};
std::optional<Day> dayOf(Date at) {
  if (!std::isfinite(at.secondsSince1970)) return std::nullopt;
  const Date start = Date::fromSecondsSince1970(std::floor(at.secondsSince1970 / secondsPerDay) * secondsPerDay);
  std::string text = iso8601::formatWholeSeconds(start).substr(0, 10);
  if (FilterValue::date(text) != start) return std::nullopt;
  return Day{std::move(text), start};
}

std::optional<Day> firstDay(const HoldCriteria& c) { return c.dateFrom ? dayOf(*c.dateFrom) : std::nullopt; }
// The day after the last one, which the filter's "before" leaves out.
std::optional<Day> dayAfterLast(const HoldCriteria& c) {
  return c.dateTo ? dayOf(c.dateTo->addingSeconds(secondsPerDay)) : std::nullopt;
}

FilterCondition rule(FilterField field, FilterOperator op, std::string value) {
  return FilterCondition{UUID::random(), field, op, std::move(value)};
}

// One rule for one value, an any-of group for several, nothing for none.
std::optional<FilterNode> anyOf(FilterField field, const std::vector<std::string>& values) {
  std::vector<FilterNode> rules;
  for (const std::string& value : values) rules.emplace_back(rule(field, FilterOperator::contains, value));
  if (rules.empty()) return std::nullopt;
  if (rules.size() == 1) return std::move(rules.front());
  return FilterNode::anyOf(std::move(rules));
}

// The filter as a boolean expression over "m", unerased messages only: once as the search
// compiles it and, when search terms may reach the full-text index, once more with the
// substring tests of subject, participants and snippet, either one selecting.
struct Selection {
  std::string sql;
  SQLParameters params;
};
std::optional<Selection> selection(const HoldCriteria& criteria, const Catalog& catalog) {
  const std::optional<FilterNode> tree = filter(criteria);
  if (!tree) return std::nullopt;
  const Date now = Date::now();
  std::optional<CompiledFilter> indexed =
      FilterCompiler::compile(*tree, catalog.supportsFTS(), catalog.supportsHeaderIndex(), now);
  if (!indexed) return std::nullopt;
  Selection s{"m.erased = 0 AND (" + indexed->sql, std::move(indexed->params)};
  if (catalog.supportsFTS() && !criteria.withoutBlankEntries().searchTerms.empty()) {
    if (std::optional<CompiledFilter> substrings =
            FilterCompiler::compile(*tree, false, catalog.supportsHeaderIndex(), now)) {
      s.sql += " OR " + substrings->sql;
      for (SQLBindable& p : substrings->params) s.params.push_back(std::move(p));
    }
  }
  s.sql += ")";
  // The sent date of a message without a Date header field is its mailbox's date, which
  // is no date of the message's own to bound.
  if ((criteria.dateFrom || criteria.dateTo) && catalog.supportsHeaderIndex())
    s.sql += " AND EXISTS (SELECT 1 FROM message_header h WHERE h.message_id = m.id AND h.name = 'date')";
  return s;
}

}  // namespace

bool SentWindow::contains(Date sent) const {
  if (from && sent < *from) return false;
  if (until && !(sent < *until)) return false;
  return true;
}

SentWindow sentWindow(const HoldCriteria& criteria) {
  SentWindow window;
  if (std::optional<Day> first = firstDay(criteria)) window.from = first->start;
  if (std::optional<Day> after = dayAfterLast(criteria)) window.until = after->start;
  return window;
}

std::optional<FilterNode> filter(const HoldCriteria& given) {
  const HoldCriteria criteria = given.withoutBlankEntries();
  std::vector<FilterNode> parts;
  for (std::optional<FilterNode> part : {anyOf(FilterField::participant, criteria.participants),
                                         anyOf(FilterField::folder, criteria.folders),
                                         anyOf(FilterField::anyText, criteria.searchTerms)})
    if (part) parts.push_back(std::move(*part));
  if (std::optional<Day> first = firstDay(criteria))
    parts.emplace_back(rule(FilterField::sentDate, FilterOperator::after, first->text));
  if (std::optional<Day> after = dayAfterLast(criteria))
    parts.emplace_back(rule(FilterField::sentDate, FilterOperator::before, after->text));
  // A date bound no calendar day can express is left open; the message must still have
  // a date, as it must for the test at ingest.
  if ((criteria.dateFrom || criteria.dateTo) && !firstDay(criteria) && !dayAfterLast(criteria))
    parts.emplace_back(rule(FilterField::sentDate, FilterOperator::isNotEmpty, ""));
  if (parts.empty()) return std::nullopt;
  if (parts.size() == 1) return std::move(parts.front());
  return FilterNode::allOf(std::move(parts));
}

std::vector<std::string> pinnedDigests(const HoldCriteria& criteria) {
  std::vector<std::string> digests;
  for (const std::string& pinned : criteria.pinnedMessageHashes)
    if (std::string digest = unicode::asciiLowercased(unicode::trimmed(pinned)); !digest.empty())
      digests.push_back(std::move(digest));
  return digests;
}

std::vector<std::int64_t> messageIDs(const HoldCriteria& criteria, const Catalog& catalog, std::int64_t* searched) {
  std::set<std::int64_t> ids;
  for (const std::string& digest : pinnedDigests(criteria))
    if (std::optional<std::int64_t> id = catalog.selectValue("SELECT id FROM message WHERE sha256 = ?", {digest}).intValue())
      ids.insert(*id);
  std::int64_t hits = 0;
  if (std::optional<Selection> s = selection(criteria, catalog))
    catalog.forEachSelected("SELECT m.id AS id FROM message m WHERE " + s->sql, s->params, [&](const Row& row) {
      if (std::optional<std::int64_t> id = row.integer("id")) {
        ids.insert(*id);
        ++hits;
      }
      return true;
    });
  if (searched) *searched = hits;
  return std::vector<std::int64_t>(ids.begin(), ids.end());
}

namespace {

bool selectsAsking(const HoldCriteria& criteria, std::int64_t messageID, const Catalog& catalog,
                   std::string (*probing)(std::string)) {
  const std::vector<std::string> digests = pinnedDigests(criteria);
  if (!digests.empty()) {
    const std::optional<std::string> digest =
        catalog.selectValue("SELECT sha256 FROM message WHERE id = ?", {messageID}).stringValue();
    for (const std::string& pinned : digests)
      if (digest == pinned) return true;
  }
  std::optional<Selection> s = selection(criteria, catalog);
  if (!s) return false;
  SQLParameters params{messageID};
  for (SQLBindable& p : s->params) params.push_back(std::move(p));
  return !catalog.select(probing("SELECT 1 FROM message m WHERE m.id = ? AND " + s->sql), params).empty();
}

}  // namespace

bool selectsByWords(const HoldCriteria& criteria) { return !criteria.withoutBlankEntries().searchTerms.empty(); }

void requireWholeIndexFor(const HoldCriteria& criteria, const Catalog& catalog) {
  if (selectsByWords(criteria) && catalog.searchIndexGap() != SearchIndexGap::none)
    throw ArchiveError::holdNeedsWholeSearchIndex();
}

HoldTermError::HoldTermError(const std::string& term)
    : TranslatableError(LocalizedMessage(
          "The search term \u201C%@\u201D names a field of the search (as in from:, to: or subject:), but a "
          "hold\u2019s search terms are words looked for in the whole text, so it would hold no message. Put "
          "addresses and names under Participants and mailboxes under Mailboxes, and only the words themselves "
          "under Search terms. Nothing was changed.",
          term)) {}

void requireWordsOnly(const HoldCriteria& criteria) {
  for (const std::string& term : criteria.withoutBlankEntries().searchTerms)
    if (SearchQueryParser::firstFieldWord(term)) throw HoldTermError(term);
}

bool selects(const HoldCriteria& criteria, std::int64_t messageID, const Catalog& catalog) {
  return selectsAsking(criteria, messageID, catalog, FilterCompiler::probingEachMessage);
}

bool mayCover(const HoldCriteria& criteria, std::int64_t messageID, const Catalog& catalog) {
  if (!selectsByWords(criteria) || catalog.searchIndexGap() == SearchIndexGap::none)
    return selects(criteria, messageID, catalog);
  HoldCriteria rest = criteria.withoutBlankEntries();
  rest.searchTerms.clear();
  // The words alone, or pinned digests beside them: any message may hold the words.
  if (rest.participants.empty() && rest.folders.empty() && !rest.dateFrom && !rest.dateTo) return true;
  return selects(rest, messageID, catalog);
}

bool selectsNewMessage(const HoldCriteria& criteria, std::int64_t messageID, const Catalog& catalog) {
  return selectsAsking(criteria, messageID, catalog, FilterCompiler::probingNewMessage);
}

}  // namespace vb::holdcoverage
